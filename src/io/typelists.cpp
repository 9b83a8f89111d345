// The input and output type lists the user sees, in their fixed display
// order, limited to the enabled types.
#include <cstring>

#include "app/vexabase.h"
#include "io/formattables.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {
constexpr const char* kPicturePatterns = "*.bmp;*.gif;*.iff;*.jpg;*.jpeg;*.png;*.tga;*.tif";

// Input types by display row; row 31 holds no type.
constexpr int kInputRows[56] = {25, 6,  42, 24, 12, 43, 44, 17, 18, 49, 37, 46, 32, 0,  1,  29, 56, 52, 15,
                                16, 2,  50, 54, 22, 3,  39, 27, 35, 51, 45, 41, -1, 53, 21, 23, 48, 10, 5,
                                40, 33, 9,  47, 7,  13, 14, 30, 36, 4,  11, 19, 8,  38, 55, 34, 20, 31};
constexpr int kNeverListedInputs[] = {32, 50, 41, 33, 38};

enum Condition { kAlways, kGridOnly, kNotGridOrAll };
struct OutputRow {
  int type;
  const char* fixedPattern;
  Condition when;
};
constexpr OutputRow kOutputRows[] = {
    {26, nullptr, kAlways},   {27, nullptr, kAlways},  {9, "*.asc", kAlways},    {8, nullptr, kAlways},
    {38, nullptr, kGridOnly}, {43, nullptr, kAlways},  {41, nullptr, kAlways},   {31, nullptr, kAlways},
    {32, nullptr, kAlways},   {0, nullptr, kAlways},   {46, nullptr, kAlways},   {1, nullptr, kAlways},
    {2, nullptr, kAlways},    {44, nullptr, kAlways},  {23, nullptr, kAlways},   {4, nullptr, kAlways},
    {5, nullptr, kAlways},    {30, nullptr, kAlways},  {45, nullptr, kAlways},   {37, nullptr, kAlways},
    {21, nullptr, kAlways},   {22, nullptr, kAlways},  {24, nullptr, kAlways},   {42, nullptr, kAlways},
    {15, nullptr, kGridOnly}, {7, nullptr, kAlways},   {33, nullptr, kAlways},   {13, nullptr, kAlways},
    {14, nullptr, kAlways},   {11, "*.coa", kAlways},  {10, nullptr, kAlways},   {3, nullptr, kAlways},
    {6, nullptr, kAlways},    {28, nullptr, kAlways},  {16, nullptr, kGridOnly}, {19, nullptr, kAlways},
    {20, nullptr, kAlways},   {12, nullptr, kAlways},  {35, nullptr, kAlways},   {48, nullptr, kAlways},
    {34, nullptr, kAlways},   {40, nullptr, kNotGridOrAll}, {36, "*.zgl", kAlways}};
}  // namespace

const char* Input_Type_Pattern(const TVexaBase& core, int inputType) {
  if (Is_One_Of(inputType, {kInBitmapTo3d, kInBitmapToDem})) return kPicturePatterns;
  int kind = Input_Type_Kind(inputType);
  return kind >= 0 ? core.openPatterns[kind] : "";
}

void TVexaBase::Set_inTypeLabels() {
  for (int t = 0; t < kInputTypes; ++t) inTypeEnabled[t] = useImportList ? inTypeShown[t] : 1;
  for (int t : kNeverListedInputs) inTypeEnabled[t] = 0;
  int n = 0;
  for (int row = 0; row < 56; ++row) {
    int t = kInputRows[row];
    if (t < 0 || !inTypeEnabled[t]) continue;
    inRowIndex[row] = n;
    inComboTypes[n] = t;
    my_sprintf(inDisplayLabels[n], sizeof inDisplayLabels[n], "%s (%s)", typeLabels[t], Input_Type_Pattern(*this, t));
    ++n;
  }
  if (n == 0) {
    inTypeEnabled[0] = inTypeShown[0] = 1;
    inRowIndex[13] = 0;
    inComboTypes[0] = 0;
    my_sprintf(inDisplayLabels[0], sizeof inDisplayLabels[0], "%s (%s)", typeLabels[0], Input_Type_Pattern(*this, 0));
    n = 1;
  }
  inLabelCount = n;
  inDisplayLabels[n][0] = 0;
}

void TVexaBase::Set_outTypeLabels(int showXyzOnDem) {
  for (int t = 0; t < kOutputTypes; ++t) outTypeEnabled[t] = useExportList ? outTypeShown[t] : 1;
  const bool grid = currentModel->demActive != 0;
  int n = 0;
  auto add = [&](int t, const char* pattern) {
    const char* label = typeLabels[58 + t];
    my_sprintf(outDisplayLabels[n], sizeof outDisplayLabels[n], "%s (%s)", label, pattern);
    my_sprintf(outTypeFilters[n], sizeof outTypeFilters[n], "|%s (%s)|%s", label, pattern, pattern);
    outComboTypes[n] = t;
    ++n;
  };
  for (const OutputRow& row : kOutputRows) {
    if (!outTypeEnabled[row.type]) continue;
    if (row.when == kGridOnly && !grid) continue;
    if (row.when == kNotGridOrAll && grid && !showXyzOnDem) continue;
    add(row.type, row.fixedPattern ? row.fixedPattern : savePatterns[Output_Type_Kind(row.type)]);
  }
  if (n == 0) {
    outTypeEnabled[2] = outTypeShown[2] = 1;
    add(2, savePatterns[1]);
  }
  outLabelCount = n;
  outDisplayLabels[n][0] = 0;
  outTypeFilters[n][0] = 0;
}
