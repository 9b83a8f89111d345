// The Options dialog as data: each check box with its setting, the number
// edits with their fallbacks and limits, the text-mode groups, the font
// edits, the buttons that open other settings dialogs and the help map.
#pragma once

#include <span>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "ui/forms/number_boxes.h"
#include "view/forms/form_text.h"

namespace prefoptions {

// The pages, in tab order; the dialog opens on "General".
extern const char* const kPages[8];
enum { kGeneralPage = 2 };

// A check box: its setting is 1 when ticked, 0 when not. `font` boxes are
// the dialog font's styles, applied while the dialog is open.
struct TCheckRow {
  const char* name;
  const char* caption;
  const char* parent;  // a page or a group
  int32_t TSettings::*setting;
  int font;
};
extern const std::span<const TCheckRow> kChecks;

// A number edit and how OK corrects it: text that is no number gives the
// fallback; `absolute` drops the sign; then the limits apply (NaN: none).
struct TNumberRow {
  const char* name;
  const char* label;
  const char* parent;
  double* (*field)(TVexaBase&);  // null for the integer settings
  int32_t TSettings::*intField;
  TNumberRange range;
  int decimals;  // shown with this many; -1 an integer
};
extern const std::span<const TNumberRow> kNumbers;

// The two text-mode groups: buttons store 0, 1 and 2.
struct TTextModeRow {
  const char* group;
  const char* names[3];
  int32_t TSettings::*setting;
  int topic;
};
extern const TTextModeRow kTextModes[2];

// Font-name edits with their chooser buttons; an empty edit keeps the
// family's fallback.
struct TFontNameRow {
  const char* edit;
  const char* label;
  const char* button;
  const char* parent;
  TMy_AnsiString TVexaBase::*setting;
  const char* fallback;
  int topic;  // of the chooser in help mode
};
extern const TFontNameRow kFontNames[4];

// Buttons that run another settings command.
struct TLaunchRow {
  const char* name;
  const char* caption;
  const char* page;
  void (TCommandsPart::*command)();
};
extern const TLaunchRow kLaunches[9];

// The reset buttons: setting, default, help topic.
struct TResetRow {
  const char* name;
  const char* number;  // the edit it rewrites
  double value;
  int topic;
};
extern const TResetRow kResets[4];

extern const THelpRow kHelp[];
extern const int kHelpCount;

}  // namespace prefoptions
