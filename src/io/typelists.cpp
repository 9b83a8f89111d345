// The input and output type lists the user sees, in their fixed display
// order, limited to the enabled types.
#include <algorithm>
#include <cstring>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {
// Offered for the two bitmap inputs, which take a picture of several formats, so no single kind's
// open pattern would cover them.
constexpr const char* kPicturePatterns = "*.bmp;*.gif;*.iff;*.jpg;*.jpeg;*.png;*.tga;*.tif";

}  // namespace

// The bitmap types are tested before the kind lookup, so they get the picture list whatever kind
// their row holds. A type out of range, or one whose row has a negative kind, yields an empty
// string rather than null, so the result can go straight into a "%s".
const char* Input_Type_Pattern(const TVexaBase& core, int inputType) {
  if (Is_One_Of(inputType, {kInBitmapTo3d, kInBitmapToDem})) return kPicturePatterns;
  int kind = Input_Type_Kind(inputType);
  return kind >= 0 ? core.Io().openPatterns[kind] : "";
}

void TIoPart::Set_inTypeLabels() {
  for (int t = 0; t < kInputTypes; ++t) inTypeEnabled[t] = core.set.io.useImportList ? inTypeShown[t] : 1;
  // A second pass, so that kNeverListed wins both over the user's own list and over the setting
  // that enables all types.
  for (int t = 0; t < kInputTypes; ++t)
    if (Input_Row(t).flags & kNeverListed) inTypeEnabled[t] = 0;
  const int* byRow = Input_Types_By_Row();
  int n = 0;
  for (int row = 0; row < kInputListRows; ++row) {
    int t = byRow[row];
    if (t < 0 || !inTypeEnabled[t]) continue;
    // Translates a table row to its place in the shortened list, while inComboTypes goes from that
    // place to the type. With types in rows 0 and 2 enabled and row 1 disabled, row 2 gets index
    // 1.
    inRowIndex[row] = n;
    inComboTypes[n] = t;
    my_sprintf(inDisplayLabels[n], sizeof inDisplayLabels[n], "%s (%s)", typeLabels[t], Input_Type_Pattern(core, t));
    ++n;
  }
  // The list must not be empty. DXF is switched on in the user's choices too, so a later call that
  // uses the import list finds it there.
  if (n == 0) {
    inTypeEnabled[kInDxf] = inTypeShown[kInDxf] = 1;
    inRowIndex[Input_Row(kInDxf).listRow] = 0;
    inComboTypes[0] = kInDxf;
    my_sprintf(inDisplayLabels[0], sizeof inDisplayLabels[0], "%s (%s)", typeLabels[kInDxf],
               Input_Type_Pattern(core, kInDxf));
    n = 1;
  }
  inLabelCount = n;
  // An empty label marks the end, so the label array needs one slot more than the number of types
  // listed.
  inDisplayLabels[n][0] = 0;
}

void TIoPart::Set_outTypeLabels(int showXyzOnDem) {
  for (int t = 0; t < kOutputTypes; ++t) outTypeEnabled[t] = core.set.io.useExportList ? outTypeShown[t] : 1;
  const bool grid = core.currentModel->demActive != 0;
  int n = 0;
  // Labels, filters and types share the index n and must be filled together. A label "Foo" with
  // pattern "*.foo" gives the filter piece "|Foo (*.foo)|*.foo", where the leading bar separates
  // it from what precedes it.
  auto add = [&](int t, const char* pattern) {
    const char* label = Output_Type_Label(core, t);
    my_sprintf(outDisplayLabels[n], sizeof outDisplayLabels[n], "%s (%s)", label, pattern);
    my_sprintf(core.Io().outTypeFilters[n], sizeof core.Io().outTypeFilters[n], "|%s (%s)|%s", label, pattern, pattern);
    outComboTypes[n] = t;
    ++n;
  };
  for (const int* t = Output_Types_In_Save_Box(); *t >= 0; ++t) {
    const tag_OUTPUT_ROW& row = Output_Row(*t);
    if (!outTypeEnabled[*t]) continue;
    if (row.shown == kShownGridOnly && !grid) continue;
    // With a grid loaded these types drop out, unless the caller passes showXyzOnDem to keep them.
    if (row.shown == kShownUnlessGrid && grid && !showXyzOnDem) continue;
    add(*t, Output_Type_Pattern(core, *t));
  }
  if (n == 0) {
    outTypeEnabled[kOutImagine2] = outTypeShown[kOutImagine2] = 1;
    add(kOutImagine2, Output_Type_Pattern(core, kOutImagine2));
  }
  outLabelCount = n;
  outDisplayLabels[n][0] = 0;
  core.Io().outTypeFilters[n][0] = 0;
}

// Chooses among the types now listed, so Set_outTypeLabels must have run for the current model
// first. Returns -1 when the input type is out of range or no listed type shares its kind.
int TIoPart::Own_Output_Type() {
  const tag_OBJECT_DATA* m = core.currentModel;
  auto listed = [this](int type) { return std::find(outComboTypes, outComboTypes + outLabelCount, type) != outComboTypes + outLabelCount; };
  // The form the model was read as, where the reader knows it.
  if (m->readAsType >= 0 && m->readAsType < kOutputTypes && listed(m->readAsType)) return m->readAsType;
  const int input = core.AreaUi(m).areaInputType;
  if (input < 0 || input >= kInputTypes) return -1;
  const int kind = Input_Row(input).kind;
  char drive[3], dir[256], name[256], ext[256];
  my_fnsplit(core.AreaUi(m).areaInputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  // Of the types of its kind, one of its extension, the current form before an older one.
  int best = -1, bestScore = -1;
  for (int i = 0; i < outLabelCount; ++i) {
    const int t = outComboTypes[i];
    if (Output_Row(t).kind != kind) continue;
    const char* pattern = Output_Type_Pattern(core, t);
    const char* dot = pattern ? std::strrchr(pattern, '.') : nullptr;
    // A matching extension counts 2 and a current form 1, so an older form with the right
    // extension (2) beats a current one with another extension (1). On a tie the type listed first
    // stays, and starting from -1 lets even a score of 0 be chosen.
    const int score = (ext[0] && dot && my_stricmp(dot, ext) == 0 ? 2 : 0) + (Output_Row(t).flags & kOlderForm ? 0 : 1);
    if (score > bestScore) best = t, bestScore = score;
  }
  return best;
}
