// The core's label list (input and output type labels from the format table,
// then the option word lists) and the default patterns of every file kind.
#include <cstring>

#include "app/vexabase.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {
// Option word lists, each ended by null, in their order behind the type labels.
const char* const kWordLists[] = {
    "um", "mm", "cm", "m", "mil", "inch", nullptr,
    "None", "Inverse", "Inverse Square", nullptr,
    "Millimeters", "Centimeters", "Meters", "Kilometers", "Inches", "Feet", "Miles", nullptr,
    "International", "American", nullptr,
    "Seconds", "Minutes", "Hours", nullptr,
    "millimeter", "centimeter", "meter", "kilometer", "inch", "foot", "yard", "mile", nullptr,
    "degree", "radian", nullptr,
    "hour", "min", "sec", "millisec", "game (15 fps)", "film (24 fps)", "pal (25 fps)", "ntsc (30 fps)",
    "show (48 fps)", "palf (50 fps)", "ntscf (60 fps)", nullptr};
static_assert(kOutputLabelBase + kOutputTypes + 1 + sizeof kWordLists / sizeof kWordLists[0] == kTypeLabelCount);

}  // namespace

const char* File_Kind_Dialog_Name(int kind) {
  return kind >= 0 && kind < kFileKinds ? Kind_Row(kind).dialogName : nullptr;
}

void TVexaBase::Init_FileExtensions() {
  std::memset(defaultOpenPatterns, 0, sizeof defaultOpenPatterns);
  std::memset(defaultSavePatterns, 0, sizeof defaultSavePatterns);
  std::memset(defaultAttributePatterns, 0, sizeof defaultAttributePatterns);
  for (int k = 0; k < kFileKinds; ++k) {
    my_strcpy(defaultOpenPatterns[k], sizeof defaultOpenPatterns[k], Kind_Row(k).openPattern);
    my_strcpy(defaultSavePatterns[k], sizeof defaultSavePatterns[k], Kind_Row(k).savePattern);
  }
  my_strcpy(defaultAttributePatterns[0], sizeof defaultAttributePatterns[0], "*.iob");
  my_strcpy(defaultAttributePatterns[1], sizeof defaultAttributePatterns[1], "*.lwo");
  std::memcpy(openPatterns, defaultOpenPatterns, sizeof openPatterns);
  std::memcpy(savePatterns, defaultSavePatterns, sizeof savePatterns);
  std::memcpy(attributePatterns, defaultAttributePatterns, sizeof attributePatterns);
}

void TVexaBase::Init_Labels() {
  // The core's construction enables every type and empties the list maps
  // before the labels are made.
  std::memset(inTypeEnabled, 1, sizeof inTypeEnabled);
  std::memset(inTypeShown, 1, sizeof inTypeShown);
  std::memset(outTypeEnabled, 1, sizeof outTypeEnabled);
  std::memset(outTypeShown, 1, sizeof outTypeShown);
  std::memset(inComboTypes, 0, sizeof inComboTypes);
  std::memset(outComboTypes, 0, sizeof outComboTypes);
  std::memset(inRowIndex, 0, sizeof inRowIndex);
  inLabelCount = outLabelCount = 0;

  std::memset(inDisplayLabels, 0, sizeof inDisplayLabels);
  std::memset(outDisplayLabels, 0, sizeof outDisplayLabels);
  std::memset(outTypeFilters, 0, sizeof outTypeFilters);
  int n = 0;
  for (int t = 0; t < kInputTypes; ++t) typeLabels[n++] = Input_Row(t).label;
  typeLabels[n++] = nullptr;
  for (int t = 0; t < kOutputTypes; ++t) typeLabels[n++] = Output_Row(t).label;
  typeLabels[n++] = nullptr;
  for (const char* word : kWordLists) typeLabels[n++] = word;
}
