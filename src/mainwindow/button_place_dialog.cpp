/*
 * Lets the user arrange the main window's tool bars: their side, rows, columns and gap, the five
 * layouts and the storage box for unused buttons. Modify_Toolbars opens the window and turns
 * customise mode on, and OKClick ends it. Most controls write straight into the core's settings
 * and then lay the main window out again, so a change shows at once and there is no cancel.
 * Handlers and refresh code share `updatingControls`: it is raised while controls are filled from
 * the settings, so that their click events are not taken for the user's.
 */
#include "mainwindow/button_place_dialog.h"

#include <string>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "mainwindow/toolbar_slots.h"
#include "mainwindow/toolbars.h"
#include "mainwindow/window_settings.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/stdctrls.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

namespace {
// Screen cursor numbers for the Move and Park tools; the pointer tool passes 0 instead.
constexpr int kCursorMove = 22, kCursorPark = 23;

// The check boxes: the setting each writes, and whether ticked means 1.
struct TPlaceBox {
  const char* name;
  int setting;
  // False where the caption says the opposite of the setting: "Place at top" ticked stores 0 in
  // kTbLowerAtBottom.
  bool tickedIsOne;
};
constexpr TPlaceBox kPlaceBoxes[] = {
    {"PlaceToolDock", kTbPaletteAtLeft, true},        {"PlaceUpperToolbar", kTbUpperAtBottom, true},
    {"PlaceLowerToolbar", kTbLowerAtBottom, false},   {"PlaceVerticalToolbar", kTbVerticalAtLeft, false},
    {"UseUpperToolbar", kTbShowUpper, true},          {"UseVerticalToolbar", kTbShowVertical, true},
};

// The radio families: name prefix, first and last number, the setting.
struct TRadioFamily {
  const char* prefix;
  // The number in a button's name is also the value stored. Build must create a button for each
  // number from first to last, since Wire uses the result of Find without a null check.
  int first, last, setting;
};
constexpr TRadioFamily kRadioFamilies[] = {
    {"UpperRow", 1, 5, kTbUpperRows}, {"LowerRow", 0, 5, kTbLowerRows}, {"VerticalColumn", 1, 3, kTbVerticalColumns},
    {"Gap", 0, 8, kTbGap}};

// The four default sets: show upper, show vertical, upper rows, lower rows,
// vertical columns, gap, popup rows, popup columns.
constexpr int kDefaultSets[4][8] = {
    {1, 1, 2, 2, 2, 3, 10, 10}, {0, 0, 2, 2, 2, 3, 10, 16}, {1, 0, 2, 1, 1, 4, 7, 8}, {0, 0, 2, 0, 2, 4, 9, 16}};
// Same order as the columns of kDefaultSets: column 5 is the gap, so the third set stores 4 in
// kTbGap.
constexpr int kDefaultSetSettings[8] = {kTbShowUpper,       kTbShowVertical, kTbUpperRows,  kTbLowerRows,
                                        kTbVerticalColumns, kTbGap,          kTbPopupRows,  kTbPopupColumns};
// The position here is the row in kDefaultSets and the number SetDefaults switches on, so the
// three must stay in step.
const char* const kDefaultButtons[4] = {"SetDefaultsSmall1", "SetDefaultsSmall2", "SetDefaultsLarge1",
                                        "SetDefaultsLarge2"};

// Numbered("Gap", 3) gives "Gap3", the control name used in Build.
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

// The order matters: Wire finds by name the controls that Build creates, and Form_Setup fills them
// last, with the guard raised.
TButtonPlaceDialog::TButtonPlaceDialog() : TForm(Application) {
  SetName("ButtonPlaceDialog");
  SetCaption("Button Placement");
  Build();
  Wire();
  Form_Setup();
}

// Tool bar buttons parked in the storage box belong to another owner, so they are moved out before
// the box goes away with this form.
TButtonPlaceDialog::~TButtonPlaceDialog() {
  if (!storage_) return;
  while (storage_->ControlCount() > 0) {
    // Taken from the end, so removing one does not shift the controls still to come.
    TControl* c = storage_->Controls(storage_->ControlCount() - 1);
    // Build puts none of the dialog's own controls in this box; meeting one ends the loop.
    if (c->Owner() == this) break;
    c->SetParent(Toolbar_Bar_Parent(kBarHidden));
    // If the hidden bar's parent left the control in this box, clearing the parent takes it out,
    // so the count falls on each pass and the loop ends.
    if (c->Parent() == storage_) c->SetParent(nullptr);
  }
}

// Each row gives kind, name, caption, hint, parent, then left, top, width and height. Radio
// buttons exclude one another within their parent, so each family needs a group box of its own.
// The names are what Wire, DisplaySetup and the tables above search for, so renaming a control
// here means renaming it there.
void TButtonPlaceDialog::Build() {
  SetBounds(0, 0, kDrawnWidth, kDrawnHeight);
  BuildControls(this, {
      {ckLabel, "Label4", "Note: A toolbar is available below the  'Tool Palette'", "", "", 8, 6, 400, 16},
      {ckGroupBox, "TbBtnStorage", "Storage", "The storage area contains buttons that can be placed in the toolbars",
       "", 8, 24, 740, 280},
      {ckCheckBox, "PlaceToolDock", "Place Tool Palette on left ", "If checked, place Tool Palette on left side of window",
       "", 8, 310, 180, 20},
      {ckCheckBox, "ToolbarAutoPark", "Auto Park Buttons", "If selected, send buttons to storage when row is deleted",
       "", 200, 310, 160, 20},
      {ckGroupBox, "UpperGroup", "Upper Toolbar", "", "", 8, 334, 180, 104},
      {ckCheckBox, "UseUpperToolbar", "Display", "If checked, display upper toolbar", "UpperGroup", 8, 18, 160, 20},
      {ckCheckBox, "PlaceUpperToolbar", "Place at bottom", "If checked, place upper toolbar at botom of window",
       "UpperGroup", 8, 40, 160, 20},
      {ckLabel, "UpperRowsLabel", "Rows", "", "UpperGroup", 8, 62, 40, 16},
      {ckRadioButton, "UpperRow1", "1", "If selected, upper toolbar will have 1 row for buttons", "UpperGroup", 8, 80, 32, 18},
      {ckRadioButton, "UpperRow2", "2", "If selected, upper toolbar will have 2 rows for buttons", "UpperGroup", 40, 80, 32, 18},
      {ckRadioButton, "UpperRow3", "3", "If selected, upper toolbar will have 3 rows for buttons", "UpperGroup", 72, 80, 32, 18},
      {ckRadioButton, "UpperRow4", "4", "If selected, upper toolbar will have 4 rows for buttons", "UpperGroup", 104, 80, 32, 18},
      {ckRadioButton, "UpperRow5", "5", "If selected, upper toolbar will have 5 rows for buttons", "UpperGroup", 136, 80, 32, 18},
      {ckGroupBox, "LowerGroup", "Lower Toolbar", "", "", 196, 334, 200, 104},
      {ckCheckBox, "PlaceLowerToolbar", "Place at top", "If checked, place lower toolbar at top of the window",
       "LowerGroup", 8, 18, 160, 20},
      {ckLabel, "LowerRowsLabel", "Rows", "", "LowerGroup", 8, 62, 40, 16},
      {ckRadioButton, "LowerRow0", "0", "If selected, lower toolbar will have no rows for buttons", "LowerGroup", 8, 80, 30, 18},
      {ckRadioButton, "LowerRow1", "1", "If selected, lower toolbar will have 1 row for buttons", "LowerGroup", 38, 80, 30, 18},
      {ckRadioButton, "LowerRow2", "2", "If selected, lower toolbar will have 2 rows for buttons", "LowerGroup", 68, 80, 30, 18},
      {ckRadioButton, "LowerRow3", "3", "If selected, lower toolbar will have 3 rows for buttons", "LowerGroup", 98, 80, 30, 18},
      {ckRadioButton, "LowerRow4", "4", "If selected, lower toolbar will have 4 rows for buttons", "LowerGroup", 128, 80, 30, 18},
      {ckRadioButton, "LowerRow5", "5", "If selected, lower toolbar will have 5 rows for buttons", "LowerGroup", 158, 80, 30, 18},
      {ckGroupBox, "VerticalGroup", "Vertical Toolbar", "", "", 404, 334, 150, 104},
      {ckCheckBox, "UseVerticalToolbar", "Display", "If checked, display vertical toolbar", "VerticalGroup", 8, 18, 130, 20},
      {ckCheckBox, "PlaceVerticalToolbar", "Place at right", "",
       "VerticalGroup", 8, 40, 130, 20},
      {ckLabel, "VerticalColumnsLabel", "Columns", "", "VerticalGroup", 8, 62, 60, 16},
      {ckRadioButton, "VerticalColumn1", "1", "If selected, vertical toolbar will have one column for buttons",
       "VerticalGroup", 8, 80, 32, 18},
      {ckRadioButton, "VerticalColumn2", "2", "If selected, vertical toolbar will have two columns for buttons",
       "VerticalGroup", 40, 80, 32, 18},
      {ckRadioButton, "VerticalColumn3", "3", "If selected, vertical toolbar will have three columns for buttons",
       "VerticalGroup", 72, 80, 32, 18},
      {ckGroupBox, "GapGroup", "Gap Between Buttons", "", "", 562, 334, 186, 104},
      {ckRadioButton, "Gap0", "0", "", "GapGroup", 8, 24, 34, 18},
      {ckRadioButton, "Gap1", "1", "", "GapGroup", 44, 24, 34, 18},
      {ckRadioButton, "Gap2", "2", "", "GapGroup", 80, 24, 34, 18},
      {ckRadioButton, "Gap3", "3", "", "GapGroup", 116, 24, 34, 18},
      {ckRadioButton, "Gap4", "4", "", "GapGroup", 152, 24, 30, 18},
      {ckRadioButton, "Gap5", "5", "", "GapGroup", 8, 52, 34, 18},
      {ckRadioButton, "Gap6", "6", "", "GapGroup", 44, 52, 34, 18},
      {ckRadioButton, "Gap7", "7", "", "GapGroup", 80, 52, 34, 18},
      {ckRadioButton, "Gap8", "8", "", "GapGroup", 116, 52, 34, 18},
      {ckGroupBox, "GroupBox1", "Layout", "", "", 8, 444, 180, 50},
      {ckRadioButton, "SwitchLayout0", "1", "", "GroupBox1", 8, 22, 32, 18},
      {ckRadioButton, "SwitchLayout1", "2", "", "GroupBox1", 40, 22, 32, 18},
      {ckRadioButton, "SwitchLayout2", "3", "", "GroupBox1", 72, 22, 32, 18},
      {ckRadioButton, "SwitchLayout3", "4", "", "GroupBox1", 104, 22, 32, 18},
      {ckRadioButton, "SwitchLayout4", "5", "", "GroupBox1", 136, 22, 32, 18},
      {ckGroupBox, "GroupBox2", "Default Layouts", "", "", 196, 444, 200, 84},
      {ckSpeedButton, "SetDefaultsSmall1", "Set Small 1", "Set toolbars to their default settings for a small window",
       "GroupBox2", 8, 20, 88, 26},
      {ckSpeedButton, "SetDefaultsSmall2", "Set Small 2", "Set toolbars to their default settings for a small window",
       "GroupBox2", 104, 20, 88, 26},
      {ckSpeedButton, "SetDefaultsLarge1", "Set Large 1", "Set toolbars to their default settings for a large window",
       "GroupBox2", 8, 50, 88, 26},
      {ckSpeedButton, "SetDefaultsLarge2", "Set Large 2", "Set toolbars to their default settings for a large window",
       "GroupBox2", 104, 50, 88, 26},
      {ckGroupBox, "GroupBox3", "Popup Toolbar", "", "", 404, 444, 150, 84},
      {ckLabel, "PopupRowsLabel", "Rows", "", "GroupBox3", 8, 24, 50, 16},
      {ckComboBox, "PopupRows", "", "", "GroupBox3", 70, 20, 70, 21},
      {ckLabel, "PopupColumnsLabel", "Columns", "", "GroupBox3", 8, 52, 60, 16},
      {ckComboBox, "PopupColumns", "", "", "GroupBox3", 70, 48, 70, 21},
      {ckGroupBox, "GroupBox4", "Layout Name", "", "", 562, 444, 186, 50},
      {ckEdit, "LayoutName", "", "", "GroupBox4", 8, 20, 170, 21},
      {ckSpeedButton, "ToolbarPointer", "", "Click this button to cancel 'Move' and 'Park' modes", "", 8, 540, 32, 32},
      {ckSpeedButton, "ToolbarMove", "Move", "Activate 'Move button to new location' mode", "", 48, 540, 70, 32},
      {ckSpeedButton, "ToolbarPark", "Park", "Activate 'Put button in storage' mode", "", 124, 540, 70, 32},
      {ckSpeedButton, "StoreAll", "Store All", "Put all buttons into storage", "", 200, 540, 90, 32},
      {ckSpeedButton, "StoreHidden", "Store Hidden", "Put hidden buttons into storage", "", 296, 540, 100, 32},
      {ckSpeedButton, "OK", "", "Accept all changes and close this dialog box", "", 660, 540, 40, 32},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 708, 540, 40, 32},
  });
  // Kept as a member because the destructor and the storage click need it.
  storage_ = Find<TGroupBox>("TbBtnStorage");
  for (const char* combo : {"PopupRows", "PopupColumns"}) {
    auto* c = Find<TComboBox>(combo);
    // The items run from 1 to 30, so an item's index is its value minus one: 10 rows is index 9.
    for (int i = 1; i <= 30; ++i) c->Items()->Add(std::to_string(i).c_str());
    c->SetItemIndex(-1);
  }
}

// True when a handler must leave the settings alone: there is no core, the click asks for help, or
// the code itself is filling the controls. Handlers that pass this test may use `vexa` without
// checking it again.
bool TButtonPlaceDialog::Idle() const { return !vexa || vexa->helpMode || updatingControls; }

void TButtonPlaceDialog::Wire() {
  // Speed buttons show their topic in context-help mode and do nothing else.
  auto button = [this](const char* name, int topic, std::function<void()> act) {
    // The topic and the action are copied into the handler, which outlives Wire. The core is
    // tested at click time, so the actions run with a valid `vexa`.
    Find<TSpeedButton>(name)->OnClick = [this, topic, act](TObject*) {
      if (!vexa) return;
      if (vexa->helpMode) {
        DoContextSensitiveHelp(topic);
        return;
      }
      act();
    };
  };
  for (int i = 0; i < 4; ++i) button(kDefaultButtons[i], 1106, [this, i] { SetDefaults(i); });
  // Picking a tool also forgets a button already picked up (-1 means none), so a half-done move
  // does not carry over into the new mode. Mode 0 is none, 1 is move and 2 is park.
  auto tool = [](int mode, int cursor) {
    vexa->customiseTool = mode;
    vexa->movingButtonSlot = -1;
    vexa->SetCursor_Screen(cursor);
  };
  button("ToolbarPointer", 1107, [tool] { tool(0, 0); });
  button("ToolbarMove", 1109, [tool] { tool(1, kCursorMove); });
  button("ToolbarPark", 1108, [tool] { tool(2, kCursorPark); });
  // Goes over the bars from upper to popup. The last argument, 1 here and 0 for StoreHidden,
  // separates storing all buttons from storing just the hidden ones.
  button("StoreAll", 1177, [this] {
    if (!updatingControls)
      for (int bar = kBarUpper; bar <= kBarPopup; ++bar) Remove_tbButtons(*vexa, bar, 1);
  });
  button("StoreHidden", 1178, [this] {
    if (!updatingControls)
      for (int bar = kBarUpper; bar <= kBarPopup; ++bar) Remove_tbButtons(*vexa, bar, 0);
  });
  button("OK", kTopicOk, [this] { OKClick(); });
  // Bound directly and not through `button`, because this click must still act in help mode: it is
  // what ends it.
  Find<TSpeedButton>("ContextHelp")->OnClick = [this](TObject* sender) { ContextHelpClick(sender); };

  // A click on the storage box ends a move, but only with the Move tool active and a button
  // already picked up; slot 0 is a valid slot, hence the >= test.
  storage_->OnClick = [](TObject*) {
    if (vexa && !vexa->helpMode && vexa->customiseTool == 1 && vexa->movingButtonSlot >= 0) End_tbButtonMove(*vexa, 0);
  };
  for (const TPlaceBox& b : kPlaceBoxes) {
    auto* box = Find<TCheckBox>(b.name);
    box->OnClick = [this, b, box](TObject*) {
      if (Idle()) return;
      // The box state is compared with tickedIsOne: for PlaceLowerToolbar, ticked gives true ==
      // false, so 0 is stored, and unticked gives 1.
      Tb_Setting(*vexa, b.setting) = box->Checked() == b.tickedIsOne ? 1 : 0;
      DoResize();
    };
  }
  auto* autoPark = Find<TCheckBox>("ToolbarAutoPark");
  // Needs no layout pass: the flag takes effect at the next change of rows or columns. Idle() is
  // not asked, as a click event raised while DisplaySetup fills the box would just store the state
  // shown.
  autoPark->OnClick = [autoPark](TObject*) {
    if (vexa && !vexa->helpMode) vexa->set.win.toolbarAutoPark = autoPark->Checked() ? 1 : 0;
  };
  for (const TRadioFamily& f : kRadioFamilies)
    for (int n = f.first; n <= f.last; ++n)
      Find<TRadioButton>(Numbered(f.prefix, n).c_str())->OnClick = [this, f, n](TObject*) {
        // Also stops a button that the code ticks itself from starting another resize.
        if (Idle()) return;
        switch (f.setting) {
          case kTbUpperRows: SetUpperRows(n); break;
          case kTbLowerRows: SetLowerRows(n); break;
          case kTbVerticalColumns: SetVerticalColumns(n); break;
          // The gap is the one family left in the table; a new family needs its own case, or its
          // number would be stored as the gap.
          default: SetGap(n); break;
        }
      };
  // Layouts count from 0 in the settings while the captions show 1 to 5.
  for (int L = 0; L < 5; ++L)
    Find<TRadioButton>(Numbered("SwitchLayout", L).c_str())->OnClick = [this, L](TObject*) { DoSwitchSetup(L); };
  for (int p : {kTbPopupRows, kTbPopupColumns}) {
    auto* combo = Find<TComboBox>(p == kTbPopupRows ? "PopupRows" : "PopupColumns");
    combo->OnChange = [this, p, combo](TObject*) {
      // An index below 0 means nothing is selected, and would otherwise be stored as a size of 0.
      if (Idle() || combo->ItemIndex() < 0) return;
      Tb_Setting(*vexa, p) = combo->ItemIndex() + 1;
      // Only the popup's size depends on these two, so the main window is not laid out again.
      Set_tbPopup_Sizes(*vexa);
    };
  }
  auto* name = Find<TEdit>("LayoutName");
  // Focus is taken by hand on the press. The click then puts the caret at the start and a double
  // click selects the whole name; in help mode all three do nothing.
  name->OnMouseDown = [name](TObject*, TMouseButton, TShiftState, int, int) {
    if (vexa && !vexa->helpMode && !name->Focused()) name->SetFocus();
  };
  name->OnDblClick = [name](TObject*) {
    if (vexa && !vexa->helpMode) name->SelectAll();
  };
  name->OnClick = [name](TObject*) {
    if (vexa && !vexa->helpMode) name->SetSelStart(0);
  };
  OnShow = [this](TObject*) { FormShow(); };
}

// The guard stays up for the whole first filling. Without a core the three calls return at once
// and the controls keep the state Build gave them.
void TButtonPlaceDialog::Form_Setup() {
  updatingControls = 1;
  DisplaySetup();
  AssignFont();
  SetButtonLook();
  updatingControls = 0;
}

void TButtonPlaceDialog::Check(const char* name, bool on) {
  if (auto* box = Find<TCheckBox>(name)) box->SetChecked(on);
}

// Fills the controls from the settings, never the other way: updatingControls is raised first, so
// handlers that ask Idle() ignore the changes made here.
void TButtonPlaceDialog::DisplaySetup() {
  if (!vexa) return;
  TKeepValues kept;
  kept.Set(updatingControls, 1);
  for (const TPlaceBox& b : kPlaceBoxes) {
    const int v = Tb_Setting(*vexa, b.setting);
    // The display boxes tick on any non-zero value, the placement boxes on their exact value.
    const bool show = b.setting == kTbShowUpper || b.setting == kTbShowVertical;
    // With a stored 2, a display box is ticked but a placement box is not. "Place at top" is
    // ticked just for 0.
    Check(b.name, show ? v != 0 : v == (b.tickedIsOne ? 1 : 0));
  }
  Check("ToolbarAutoPark", vexa->set.win.toolbarAutoPark != 0);
  Set_All_Radio_Buttons();
  // Value minus one is the index, so a stored 0 gives -1 and shows no selection.
  Find<TComboBox>("PopupRows")->SetItemIndex(Tb_Setting(*vexa, kTbPopupRows) - 1);
  Find<TComboBox>("PopupColumns")->SetItemIndex(Tb_Setting(*vexa, kTbPopupColumns) - 1);
  // A layout outside 0 to 4 falls back to the first, which keeps the name lookup within range.
  const int L = vexa->set.win.tbLayout >= 0 && vexa->set.win.tbLayout <= 4 ? vexa->set.win.tbLayout : 0;
  Find<TEdit>("LayoutName")->SetText(vexa->toolbarLayoutNames[L].c_str());
}

// Also puts the marks back after a click in help mode, which moves a radio button's mark although
// its handler stores nothing. The families are ticked before the guard is raised below, so a
// caller must already have updatingControls or help mode on.
void TButtonPlaceDialog::Set_All_Radio_Buttons() {
  if (!vexa) return;
  for (const TRadioFamily& f : kRadioFamilies) {
    const int v = Tb_Setting(*vexa, f.setting);
    // A value outside the family's range has no button, so the marks stay as they were.
    if (v >= f.first && v <= f.last) Find<TRadioButton>(Numbered(f.prefix, v).c_str())->SetChecked(true);
  }
  TKeepValues kept;
  kept.Set(updatingControls, 1);
  Set_Layout_Radio_Buttons();
}

void TButtonPlaceDialog::Set_Layout_Radio_Buttons() {
  if (vexa && vexa->set.win.tbLayout >= 0 && vexa->set.win.tbLayout <= 4)
    Find<TRadioButton>(Numbered("SwitchLayout", vexa->set.win.tbLayout).c_str())->SetChecked(true);
}

// Font and button look are read again at each showing, so settings changed since the dialog was
// built are picked up.
void TButtonPlaceDialog::FormShow() {
  if (!vexa) return;
  AssignFont();
  SetButtonLook();
  updatingControls = 1;
  // An out-of-range layout marks the first button here, whereas Set_Layout_Radio_Buttons would
  // leave the marks alone.
  const int L = vexa->set.win.tbLayout >= 1 && vexa->set.win.tbLayout <= 4 ? vexa->set.win.tbLayout : 0;
  Find<TRadioButton>(Numbered("SwitchLayout", L).c_str())->SetChecked(true);
  DisplaySetup();
  updatingControls = 0;
  Show_tbPopup(*vexa);
  // Comes after the popup is shown, so that the popup does not cover the dialog.
  BringToFront();
}

// Sets the font name alone, not the size. Where the core has no such font, the controls keep
// theirs.
void TButtonPlaceDialog::AssignFont() {
  if (!vexa) return;
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
  if (vexa->accentFont)
    for (const char* name : {"SetDefaultsSmall1", "SetDefaultsSmall2", "SetDefaultsLarge1", "SetDefaultsLarge2",
                             "ToolbarMove", "ToolbarPark", "StoreAll", "StoreHidden"})
      Find<TSpeedButton>(name)->Font()->SetName(vexa->accentFont->name);
}

// Flat is the reverse of the edge setting. The image setting covers OK and ContextHelp; the rest
// follow the text setting, ToolbarPointer included, though it has no caption.
void TButtonPlaceDialog::SetButtonLook() {
  if (!vexa) return;
  for (const char* name : {"OK", "ContextHelp"}) Find<TSpeedButton>(name)->SetFlat(!vexa->set.look.imageButtonEdges);
  for (const char* name : {"SetDefaultsSmall1", "SetDefaultsSmall2", "SetDefaultsLarge1", "SetDefaultsLarge2",
                           "ToolbarPointer", "ToolbarMove", "ToolbarPark", "StoreAll", "StoreHidden"})
    Find<TSpeedButton>(name)->SetFlat(!vexa->set.look.textButtonEdges);
}

void TButtonPlaceDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa || !vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// The first click starts help mode and the next one ends it.
void TButtonPlaceDialog::ContextHelpClick(TObject*) {
  if (!vexa) return;
  if (!vexa->helpMode) {
    vexa->Ui().StartContextHelp();
    return;
  }
  // Done while help mode is still on, so the radio handlers ignore the marks being put back.
  Set_All_Radio_Buttons();
  vexa->Ui().StopContextHelp();
  vexa->Dialogs().AvatarDlg_UpdateButtonStates();
  vexa->MainForm_UpdateMenuItems();
}

// Stores the edited name under the current layout, so it has to run before tbLayout changes. An
// empty field gets a default: index 2 becomes "Layout 3".
void TButtonPlaceDialog::GetCurrentToolbarName() {
  if (!vexa) return;
  const int L = vexa->set.win.tbLayout >= 0 && vexa->set.win.tbLayout <= 4 ? vexa->set.win.tbLayout : 0;
  const String text = Find<TEdit>("LayoutName")->Text();
  if (text.str().empty()) {
    char name[32];
    my_sprintf(name, sizeof name, "Layout %d", L + 1);
    vexa->toolbarLayoutNames[L] = name;
  } else {
    vexa->toolbarLayoutNames[L] = text.c_str();
  }
}

// Shared last step of the changes: the main window is laid out first, then the popup is shown, and
// the dialog comes back to the front.
void TButtonPlaceDialog::DoResize() {
  if (!vexa) return;
  if (MainForm) MainForm->FormResize();
  Show_tbPopup(*vexa);
  BringToFront();
}

void TButtonPlaceDialog::DoSwitchSetup(int layout) {
  if (Idle()) return;
  // The name field still belongs to the old layout, so it is saved before the switch; DisplaySetup
  // then overwrites it with the new layout's name.
  GetCurrentToolbarName();
  vexa->set.win.tbLayout = layout;
  updatingControls = 1;
  DisplaySetup();
  updatingControls = 0;
  // Button locations are worked out for the new layout before DoResize lays the window out.
  vexa->Set_tbBtnLocations();
  DoResize();
}

// Called from a handler that has passed Idle(), hence no null check. The new count is stored
// before parking, so buttons are judged against the rows that remain: going from 4 to 2 sends
// those of the lost rows to storage when auto park is on.
void TButtonPlaceDialog::SetUpperRows(int rows) {
  Tb_Setting(*vexa, kTbUpperRows) = rows;
  if (vexa->set.win.toolbarAutoPark) Remove_tbButtons(*vexa, kBarUpper, 0);
  DoResize();
}

// Unlike the upper bar, this one accepts 0 rows.
void TButtonPlaceDialog::SetLowerRows(int rows) {
  Tb_Setting(*vexa, kTbLowerRows) = rows;
  if (vexa->set.win.toolbarAutoPark) Remove_tbButtons(*vexa, kBarLower, 0);
  DoResize();
}

void TButtonPlaceDialog::SetVerticalColumns(int columns) {
  Tb_Setting(*vexa, kTbVerticalColumns) = columns;
  if (vexa->set.win.toolbarAutoPark) Remove_tbButtons(*vexa, kBarVertical, 0);
  DoResize();
}

// A gap moves buttons without removing rows, so nothing is parked, but the locations must be
// worked out again before the resize.
void TButtonPlaceDialog::SetGap(int gap) {
  Tb_Setting(*vexa, kTbGap) = gap;
  vexa->Set_tbBtnLocations();
  DoResize();
}

// `which` must be 0 to 3. For 2 the upper bar is shown and the vertical one hidden, with 2 upper
// rows, 1 lower row, 1 column, gap 4 and a popup of 7 by 8. The four placement settings are left
// as they are.
void TButtonPlaceDialog::SetDefaults(int which) {
  for (int i = 0; i < 8; ++i) Tb_Setting(*vexa, kDefaultSetSettings[i]) = kDefaultSets[which][i];
  switch (which) {
    case 0: vexa->FillDefaults_tb0_BtnLocations(); break;
    case 1: vexa->FillDefaults_tb1_BtnLocations(); break;
    case 2: vexa->FillDefaults_tb2_BtnLocations(); break;
    default: vexa->FillDefaults_tb3_BtnLocations(); break;
  }
  // Shows the new values in the controls; the handlers stay quiet, so the set just stored is not
  // changed again.
  DisplaySetup();
  vexa->Set_tbBtnLocations();
  DoResize();
}

// The settings were stored as they were clicked, so what is left is to save the layout name, drop
// the tool and any picked-up button, and leave customise mode.
void TButtonPlaceDialog::OKClick() {
  GetCurrentToolbarName();
  vexa->customiseMode = 0;
  vexa->customiseTool = 0;
  vexa->movingButtonSlot = -1;
  vexa->SetCursor_ScreenDefault();
  Hide_tbPopup(*vexa);
  Hide();
  // The name test matters: without a host panel the dialog sits on the main form itself, and
  // hiding that parent would hide the whole window.
  if (Parent() && Parent()->Name() == "ToolbarPlaceHost") Parent()->Hide();
  // Runs after customiseMode is cleared, so the refresh no longer sees the customising state.
  vexa->MainForm_UpdateMenuItems();
}

void Modify_Toolbars(TVexaBase& core) {
  // Does nothing when the command gate refuses or the dialog does not exist.
  if (!core.Commands().Cm_Gate(kCmd_Modify_Toolbars) || !ButtonPlaceOrigDlg) return;
  core.customiseMode = 1;
  core.customiseTool = 0;
  core.movingButtonSlot = -1;
  // The window shows over the view inside a host panel of the main form.
  if (!ButtonPlaceOrigDlg->Get_Parent() && VexaAppForm && VexaAppForm->Form()) {
    TForm* main = VexaAppForm->Form();
    TWinControl* host = main->Find<TWinControl>("ToolbarPlaceHost");
    // Without the host panel the main form serves as parent. A dialog that already has a parent
    // keeps it.
    ButtonPlaceOrigDlg->Set_Parent(host ? host : main);
  }
  ButtonPlaceOrigDlg->Show();
  if (VexaAppForm) VexaAppForm->FormResize();
  for (int slot = 0; slot < kToolbarSlotCount; ++slot)
    if (TControl* c = Toolbar_Slot_Control(slot)) {
      // Buttons that are normally greyed or hidden must be seen and clicked to be moved or parked.
      // Slots without a control are skipped.
      c->SetEnabled(true);
      c->SetVisible(true);
    }
  if (VexaAppForm) VexaAppForm->UpdateMenuItems();
}
