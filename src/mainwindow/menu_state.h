// The state of the main window's menu items and toolbar controls, computed
// from the core after each command and at idle: which are available (greyed
// or hidden by the two ghosting preferences), checked or down. The refresh
// reads flags and sets properties, nothing else.
#pragma once

#include <functional>

class TVexaBase;
class TMenuItem;
class TControl;
struct TMenuConditions;

// How the refresh finds the window's controls: menu items by name, toolbar
// controls by name (null while the control is not built).
struct TMainControls {
  std::function<TMenuItem*(const char*)> item;
  std::function<TControl*(const char*)> control;
};

enum TStateControl { kItem, kButton };
enum TStateRule {
  kSwitch,           // greyed or hidden by the control's own switch
  kSwitchByButtons,  // a menu item that follows the button switch
  kSwitchGLHide,     // as kSwitch; greyed items also hide while OpenGL shows
  kHide,             // shown or hidden whatever the switches
  kHidePlus,         // shown and enabled, or hidden
  kDisable,          // enabled or greyed, never hidden
  kBoth,             // shown and enabled, or as kSwitch
  kGrantOnly,        // only ever made available
  kWithdrawOnly,     // only ever made unavailable
  kMarkOnly,         // only the check mark or down state
  kTopMenu,          // File, Prefs, Layers, Help: never withdrawn
  kLightsItem,       // "Adjust Lights and Materials ..."
  kViewerBar4,       // the separator two groups share
  kFraction,         // the four material fractions
};

struct TMenuStateRow {
  const char* name;
  TStateControl control;
  TStateRule rule;
  bool (*available)(const TMenuConditions& c);  // null: the rule needs none
  int (*mark)(const TMenuConditions& c);        // null none; -1 leaves it
};

// The rows of the refresh: the item and button states of the command table's
// rows (commands/command_rows.inc), then those of the toolbar controls that
// run no command.
const TMenuStateRow* Menu_State_Table(int* count);

// The item blocks: every row of the table against the conditions.
void Apply_Menu_States(const TMenuConditions& c, const TMainControls& controls);

// The whole refresh of the main form. `contextHelpClick` is the main form's
// context-help button handler and `placeDialogHelpClick` that of the button
// placement dialog (either may be empty); F1 requests run them.
struct TMenuRefreshHooks {
  std::function<void()> contextHelpClick;
  std::function<void()> placeDialogHelpClick;
};
void Update_Main_Menu_Items(const TMainControls& controls, const TMenuRefreshHooks& hooks);

// The current work area's button goes down and its Work Area item is checked.
void Set_WorkArea_Document_Down(TVexaBase& core, const TMainControls& controls);

class IVexaAppForm;
// The lookups of a main form: its menu items by name and its toolbar controls.
TMainControls Form_Controls(IVexaAppForm& form);
