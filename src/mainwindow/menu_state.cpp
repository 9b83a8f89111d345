/*
 * Applies one snapshot of the core's conditions to the main window's menu items and toolbar
 * controls. Update_Main_Menu_Items serves a pending F1 request first, then reads the conditions
 * and hands them to Apply_Menu_States, which looks up each table row's control by name and lets
 * Apply_Rule set its properties. Rules write only the properties they name, so whatever a branch
 * leaves alone keeps its value from an earlier refresh.
 */
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/menu_state.h"

#include <string>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "mainwindow/menu_conditions.h"
#include "mainwindow/avatar_page_area.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/forms.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "view/view_settings.h"

namespace {
// A menu item or a toolbar control behind the two properties the rules set.
struct Target {
  TMenuItem* item = nullptr;
  TControl* control = nullptr;
  // Exactly one pointer is expected to be set: with both null the control branch would dereference
  // null, which Apply_Menu_States prevents by skipping names it cannot find.
  void Enabled(bool v) const { item ? item->SetEnabled(v) : control->SetEnabled(v); }
  void Visible(bool v) const { item ? item->SetVisible(v) : control->SetVisible(v); }
  void Mark(bool v) const {
    if (item) item->SetChecked(v);
    else if (auto* b = dynamic_cast<TSpeedButton*>(control)) b->SetDown(v);
  }
};

// With its switch on an unavailable control is greyed, with it off hidden;
// the other property was made neutral when the switch changed.
void Switch(const Target& t, bool ghosted, bool available) {
  if (ghosted) t.Enabled(available);
  else t.Visible(available);
}

void Apply_Rule(const TMenuStateRow& row, const Target& t, const TMenuConditions& c) {
  // An item follows the menu switch and a button the button switch; a kSwitchByButtons row is an
  // item that takes the button switch instead.
  const bool ghosted = row.control == kItem && row.rule != kSwitchByButtons ? c.GhostMenus : c.GhostButtons;
  const bool a = row.available ? row.available(c) : true;
  switch (row.rule) {
    case kSwitch:
    case kSwitchByButtons: Switch(t, ghosted, a); break;
    case kSwitchGLHide:
      if (a) {
        // An earlier refresh may have hidden the item while OpenGL showed, and under ghosting
        // Switch writes only Enabled, so it has to be shown again here.
        if (ghosted) t.Visible(true);
        Switch(t, ghosted, true);
      } else if (!ghosted) {
        t.Visible(false);
      } else {
        t.Enabled(false);
        if (c.OGL) t.Visible(false);
      }
      break;
    case kHide: t.Visible(a); break;
    case kHidePlus:
      t.Visible(a);
      if (a) t.Enabled(true);
      break;
    case kDisable:
      t.Enabled(a);
      if (a) t.Visible(true);
      break;
    case kBoth:
      if (a) {
        t.Enabled(true);
        t.Visible(true);
      } else {
        Switch(t, ghosted, false);
      }
      break;
    case kGrantOnly:
      if (a) Switch(t, ghosted, true);
      break;
    case kWithdrawOnly:
      // Does nothing while the condition holds, so another row or the neutral reset has to make
      // the control available again.
      if (!a) Switch(t, ghosted, false);
      break;
    case kMarkOnly: break;
    case kTopMenu:
      if (!ghosted) t.Visible(true);
      else if (!c.Playing) t.Enabled(true);
      break;
    case kLightsItem:
      if (c.GLReady) {
        t.Enabled(true);
        t.Visible(true);
      } else if (ghosted && c.OGL) {
        t.Enabled(false);
      } else {
        t.Visible(false);
      }
      break;
    case kViewerBar4:
      if (ghosted) {
        t.Enabled(c.SoftReady);
        // Under ghosting the separator can stay visible but greyed: with a model, no playback, no
        // Dem2D and no OGL it shows even if SoftReady is false.
        t.Visible(c.SoftReady || (!c.Playing && c.Model && !c.Dem2D && !c.OGL));
      } else {
        t.Visible(c.SoftReady);
        if (!c.Playing && c.Model && !c.Dem2D) t.Enabled(true);
      }
      break;
    case kFraction:
      t.Visible(c.GLReady);
      if (c.GLReady) t.Enabled(!c.RwxMat);
      break;
  }
  if (row.mark) {
    // Three outcomes: -1 leaves the mark as it is, 0 clears it, and a positive value sets it.
    const int mark = row.mark(c);
    if (mark >= 0) t.Mark(mark != 0);
  }
}
}  // namespace

void Apply_Menu_States(const TMenuConditions& c, const TMainControls& controls) {
  int count = 0;
  const TMenuStateRow* rows = Menu_State_Table(&count);
  for (int i = 0; i < count; ++i) {
    Target t;
    // An empty lookup function counts as a control not found, so a caller may supply only one of
    // the two.
    if (rows[i].control == kItem) t.item = controls.item ? controls.item(rows[i].name) : nullptr;
    else t.control = controls.control ? controls.control(rows[i].name) : nullptr;
    if (t.item || t.control) Apply_Rule(rows[i], t, c);
  }
}

void Set_WorkArea_Document_Down(TVexaBase& core, const TMainControls& controls) {
  // The index is zero-based while the names count from 1: with currentModel at workAreas + 2,
  // current is 2 and k = 3 matches, giving Area3 and WorkArea3.
  const int current = int(core.currentModel - core.workAreas);
  for (int k = 1; k <= 12; ++k) {
    const std::string n = std::to_string(k);
    if (auto* b = dynamic_cast<TSpeedButton*>(controls.control ? controls.control(("Area" + n).c_str()) : nullptr))
      if (k - 1 == current) b->SetDown(true);
    if (TMenuItem* item = controls.item ? controls.item(("WorkArea" + n).c_str()) : nullptr)
      item->SetChecked(k - 1 == current);
  }
}

void Update_Main_Menu_Items(const TMainControls& controls, const TMenuRefreshHooks& hooks) {
  if (!ToolPaletteDlg || !vexa || vexa->MainWindow().noMenuUpdate) return;
  TVexaBase& core = *vexa;
  if (core.MainWindow().f1HelpRequest) {
    // Cleared only after the handler returns: a nested refresh from the
    // handler sees the request still set and runs it once more.
    if (core.customiseMode) {
      if (ButtonPlaceOrigDlg && hooks.placeDialogHelpClick) hooks.placeDialogHelpClick();
    } else if (hooks.contextHelpClick) {
      hooks.contextHelpClick();
    }
    // The handler may have left vexa null, and core refers to the same object, so the global is
    // tested before anything else is touched.
    if (!vexa) return;
    vexa->MainWindow().f1HelpRequest = 0;
    vexa->MainWindow().f1ShiftRequest = 0;
  }
  // In customise mode a help request is still served, but no state is refreshed.
  if (core.customiseMode) return;
  if (auto* help = dynamic_cast<TSpeedButton*>(controls.control ? controls.control("ContextHelp1") : nullptr))
    help->SetDown(core.helpMode != 0);
  Set_WorkArea_Document_Down(core, controls);
  // A rotation display with none of its three choices shows the bounding box.
  if ((core.set.view.rotationDisplay & 7) == 0) core.set.view.rotationDisplay = 1;
  // Read after the help handler and the rotation default, so that changes they make to the core
  // are already in place.
  const TMenuConditions c = Read_Menu_Conditions(core);
  Apply_Menu_States(c, controls);
  if (LayerEditDlg) LayerEditDlg->UpdateMenuItems();
  if (c.Model && c.Dem && c.Viewer && DemDlg) DemDlg->UpdateMenuItems();
  // A one-shot request: the flag is cleared and the twelve captions are recoloured, red where the
  // area's firstDXF is set, black where it is not.
  if (core.MainWindow().workAreaRecolour) {
    core.MainWindow().workAreaRecolour = 0;
    for (int k = 1; k <= 12; ++k)
      if (TControl* b = controls.control ? controls.control(("Area" + std::to_string(k)).c_str()) : nullptr)
        b->Font()->SetColor(core.workAreas[k - 1].firstDXF ? clRed : clBlack);
  }
}

// The lookups keep a pointer to the form, so the form must outlive the returned TMainControls.
TMainControls Form_Controls(IVexaAppForm& form) {
  IVexaAppForm* f = &form;
  return {[f](const char* name) { return f->Form() ? f->Form()->Find<TMenuItem>(name) : nullptr; },
          [f](const char* name) { return f->ToolbarControl(name); }};
}
