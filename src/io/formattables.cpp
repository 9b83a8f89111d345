// The core's label list (input and output type labels from the format table,
// then the option word lists) and the default patterns of every file kind.
#include <cstring>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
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
// Counts the input labels and their null (kOutputLabelBase), the output labels, their null and
// every word-list entry, nulls included. Init_Labels writes exactly this many entries without a
// bounds check, so a word added without raising kTypeLabelCount stops the build here.
static_assert(kOutputLabelBase + kOutputTypes + 1 + sizeof kWordLists / sizeof kWordLists[0] == kTypeLabelCount);

}  // namespace

// Null means either a kind out of range or a row without a dialog name; the range test comes first
// because Kind_Row requires a kind in range.
const char* File_Kind_Dialog_Name(int kind) {
  return kind >= 0 && kind < kFileKinds ? Kind_Row(kind).dialogName : nullptr;
}

// Builds the defaults from the kind rows, then copies them over the current patterns, so a call
// discards whatever patterns were set before.
void TVexaBase::Init_FileExtensions() {
  std::memset(Io().defaultOpenPatterns, 0, sizeof Io().defaultOpenPatterns);
  std::memset(Io().defaultSavePatterns, 0, sizeof Io().defaultSavePatterns);
  std::memset(Io().defaultAttributePatterns, 0, sizeof Io().defaultAttributePatterns);
  for (int k = 0; k < kFileKinds; ++k) {
    my_strcpy(Io().defaultOpenPatterns[k], sizeof Io().defaultOpenPatterns[k], Kind_Row(k).openPattern);
    my_strcpy(Io().defaultSavePatterns[k], sizeof Io().defaultSavePatterns[k], Kind_Row(k).savePattern);
  }
  my_strcpy(Io().defaultAttributePatterns[0], sizeof Io().defaultAttributePatterns[0], "*.iob");
  my_strcpy(Io().defaultAttributePatterns[1], sizeof Io().defaultAttributePatterns[1], "*.lwo");
  // The sizes are those of the destinations, so each default array must have the same dimensions
  // as its current one.
  std::memcpy(Io().openPatterns, Io().defaultOpenPatterns, sizeof Io().openPatterns);
  std::memcpy(Io().savePatterns, Io().defaultSavePatterns, sizeof Io().savePatterns);
  std::memcpy(Io().attributePatterns, Io().defaultAttributePatterns, sizeof Io().attributePatterns);
}

void TVexaBase::Init_Labels() {
  // The core's construction enables every type and empties the list maps
  // before the labels are made.
  std::memset(Io().inTypeEnabled, 1, sizeof Io().inTypeEnabled);
  // memset fills bytes, so an entry reads as 1 only while these flags are one byte wide.
  std::memset(Io().inTypeShown, 1, sizeof Io().inTypeShown);
  std::memset(Io().outTypeEnabled, 1, sizeof Io().outTypeEnabled);
  std::memset(Io().outTypeShown, 1, sizeof Io().outTypeShown);
  std::memset(Io().inComboTypes, 0, sizeof Io().inComboTypes);
  std::memset(Io().outComboTypes, 0, sizeof Io().outComboTypes);
  std::memset(Io().inRowIndex, 0, sizeof Io().inRowIndex);
  Io().inLabelCount = Io().outLabelCount = 0;

  std::memset(Io().inDisplayLabels, 0, sizeof Io().inDisplayLabels);
  std::memset(Io().outDisplayLabels, 0, sizeof Io().outDisplayLabels);
  std::memset(Io().outTypeFilters, 0, sizeof Io().outTypeFilters);
  // One index runs through all the parts: output type t lands at kInputTypes + 1 + t, which is
  // kOutputLabelBase + t. The entries are pointers, not copies of the text.
  int n = 0;
  for (int t = 0; t < kInputTypes; ++t) Io().typeLabels[n++] = Input_Row(t).label;
  Io().typeLabels[n++] = nullptr;
  for (int t = 0; t < kOutputTypes; ++t) Io().typeLabels[n++] = Output_Row(t).label;
  Io().typeLabels[n++] = nullptr;
  // The nulls between the lists are copied too, so each list keeps its end: "None" comes seven
  // entries after "um".
  for (const char* word : kWordLists) Io().typeLabels[n++] = word;
}
