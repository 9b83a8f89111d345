// The Save With Options dialog as data: which check box, radio group and
// list edits which core setting, the rows of the options column for each
// output type, the format page of each type and the help topic of each
// control. The dialog's code walks these tables; nothing else names them.
#pragma once

#include <span>

#include "app/vexabase.h"
#include "view/forms/form_text.h"

namespace exportdlg {

using Setting = int32_t TSettings::*;

// A check box and its setting: the whole setting (bit 0: 1 ticked, 0 not) or
// one bit of it. `atClose` boxes have no click handler; their page's getter
// reads them when the dialog is left.
struct TCheckRow {
  const char* name;
  const char* caption;
  const char* parent;  // "" for the options column
  Setting setting;
  int bit;
  int atClose;
};
extern const std::span<const TCheckRow> kChecks;

// A group of radio buttons on one container: button i stores i; a value out
// of range shows the last button (`keepOther`: leaves every button alone).
struct TRadioRow {
  const char* container;
  const char* names;     // blank separated, in value order
  const char* captions;  // '|' separated
  Setting setting;
  int keepOther;
};
extern const std::span<const TRadioRow> kRadios;

// A drop-down list: its items, its setting and its slot among the remembered
// indexes of the dialog.
struct TComboRow {
  const char* name;
  const char* parent;
  const char* items;  // '\n' separated
  Setting setting;
  int slot;
  const char* caption = nullptr;  // the label to its left, if any
};
extern const std::span<const TComboRow> kCombos;
enum { kSlotExport = 0, kSlotCopyFormat = 1, kSlotCount = 12 };

// Rows of the options column for some output types: rows separated by ',',
// controls of one row by '+', "-" an empty row, "F3" the three file rows,
// "TEX" the texture rows and "VN" the vertex-normals row.
struct TLayoutRow {
  int first, second;  // the output types that share the layout (the same type twice for one)
  const char* rows;
};
const char* Layout_Of(int outputType);

// The format page shown for an output type; null for none.
const char* Page_Of(int outputType);
extern const char* const kFormatPages[13];

// Controls with their own help topic, and the speed buttons' topics.
extern const THelpRow kHelp[];
extern const int kHelpCount;
struct THelpButton {
  const char* name;
  int helpModeTopic;
  int topic;  // 0: the button acts outside help mode
};
int Button_Topic(const char* name, bool helpMode);

// Formats of copied pictures, by code (the codes are the item indexes).
extern const char* const kCopyTextureFormats[4];

}  // namespace exportdlg
