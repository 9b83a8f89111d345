// Customising the current layout (pick, drop, park, send to storage), the
// popup toolbar and the layout-selection panel.
#include <algorithm>
#include <string>

#include "app/dialog_globals.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/toolbar_slots.h"
#include "mainwindow/toolbars.h"
#include "mainwindow/window_settings.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/screen.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {
// The first cursor shows while a button is held for moving, the second returns once it has been
// dropped and another can be picked.
constexpr int kCursorPicked = 19, kCursorMoveButton = 22;

// Keeps the index into the five layouts of `tbButtons` in range: 3 stays 3, while -1 or 7 becomes
// 0.
int Layout_Slot(int layout) { return layout >= 0 && layout <= 4 ? layout : 0; }

// Null until the application's form exists; Form_Control passes that on as a null control, so
// callers test the result.
TForm* Main_Form() { return VexaAppForm ? VexaAppForm->Form() : nullptr; }
TControl* Form_Control(const char* name) {
  TForm* f = Main_Form();
  return f ? f->Find<TControl>(name) : nullptr;
}

// Centred on the mouse and held inside the main form's client area.
void Place_At_Mouse(TControl* panel) {
  TForm* f = Main_Form();
  if (!f || !panel) return;
  POINT mouse{};
  GetCursorPos(&mouse);
  // Turns screen coordinates into client ones. The height that is not client area is taken to lie
  // above it: with Top 100, Height 700 and ClientHeight 660 the client area begins at y 140.
  const int x = mouse.x - f->Left(), y = mouse.y - (f->Top() + f->Height() - f->ClientHeight());
  // Pushes a panel back from the far edge: 950 with size 314 and limit 1200 would end at 1264, so
  // it becomes 886.
  auto clamp = [](int v, int size, int limit) { return v < 0 ? 0 : v + size > limit ? limit - size : v; };
  panel->SetLeft(clamp(x - panel->Width() / 2, panel->Width(), f->ClientWidth()));
  panel->SetTop(clamp(y - panel->Height() / 2, panel->Height(), f->ClientHeight()));
}
}  // namespace

// Moves a control to the first free storage cell, searched row by row. Returns false with nothing
// changed when storage is full.
bool Park_tbButton(TVexaBase& core, int slot) {
  int32_t* storage = Tb_Grid(core, kBarStorage);
  const int cells = kBarGrids[kBarStorage].rows * kBarGrids[kBarStorage].columns;
  const int free = int(std::find(storage, storage + cells, 0) - storage);
  if (free >= cells) return false;
  int32_t* r = core.Prefs().tbButtons[Layout_Slot(core.set.win.tbLayout)][slot];
  // The old cells are released while the record still names them; once it is overwritten, the
  // place they came from is lost.
  ToggleUseSpot_tbButtons(core, slot, GetUseSpot_tbButtons(core, slot), 0);
  r[0] = kBarStorage;
  // The cell index splits into row and column: with 20 columns, cell 45 is row 2, column 5.
  r[1] = free / kBarGrids[kBarStorage].columns;
  r[2] = free % kBarGrids[kBarStorage].columns;
  ToggleUseSpot_tbButtons(core, slot, free, 1);
  Place_tbButton(core, slot);
  return true;
}

// Handles a click on a control while customising. Tool 1 only remembers the slot and leaves record
// and grid alone until End_tbButtonMove; tool 2 sends the control to storage at once.
void Start_tbButtonMove(TVexaBase& core, int slot) {
  if (slot < 0 || slot >= kToolbarSlotCount) return;
  if (core.customiseTool == 1) {
    core.movingButtonSlot = slot;
    core.SetCursor_Screen(kCursorPicked);
    return;
  }
  // A control already in storage is left there, or each click would shift it to another cell.
  if (core.customiseTool == 2 && core.Prefs().tbButtons[Layout_Slot(core.set.win.tbLayout)][slot][0] != kBarStorage)
    Park_tbButton(core, slot);
  core.movingButtonSlot = -1;
}

// Drops the picked control on the cell of `bar` under the mouse. On each early return the slot
// stays picked, so the user can click again elsewhere.
void End_tbButtonMove(TVexaBase& core, int bar) {
  if (!Main_Form() || core.customiseTool != 1 || core.movingButtonSlot < 0 || core.movingButtonSlot >= kToolbarSlotCount) return;
  if (bar < kBarStorage || bar > kBarPopup) return;
  TWinControl* target = Toolbar_Bar_Parent(bar);
  if (!target) return;
  POINT mouse{};
  GetCursorPos(&mouse);
  int ox = 0, oy = 0;
  target->ClientOrigin(ox, oy);
  const int pitch = Tb_Setting(core, kTbGap) + kToolbarCell;
  const int dx = mouse.x - ox - 4, dy = mouse.y - oy - (bar == kBarStorage ? 16 : 4);
  // Tested before dividing, because integer division rounds towards zero and a click just left of
  // or above the cells would count as column or row 0.
  if (dx < 0 || dy < 0) return;
  const TBarGrid& g = kBarGrids[bar];
  // With a pitch of 30, a `dx` of 95 gives column 3.
  const int row = dy / pitch, column = dx / pitch;
  if (row >= g.rows || column >= g.columns) return;
  const int slot = core.movingButtonSlot;
  int32_t* r = core.Prefs().tbButtons[Layout_Slot(core.set.win.tbLayout)][slot];
  // The control's own cells do not stand in its way; every cell it would
  // cover must be free and on the row, or two controls would share cells.
  ToggleUseSpot_tbButtons(core, slot, GetUseSpot_tbButtons(core, slot), 0);
  const int width = std::max(1, Toolbar_Slots()[slot].width);
  const int32_t* grid = Tb_Grid(core, bar);
  // A control four cells wide dropped at column 57 of a 60-column bar would need 61 and is
  // refused.
  bool fits = column + width <= g.columns;
  for (int i = 0; fits && i < width; ++i) fits = grid[row * g.columns + column + i] == 0;
  if (!fits) {
    // The record has not changed yet, so this claims the old cells again.
    ToggleUseSpot_tbButtons(core, slot, GetUseSpot_tbButtons(core, slot), 1);
    return;
  }
  // The record must change before the next line, which works out the cells to claim from it.
  r[0] = bar, r[1] = row, r[2] = column;
  ToggleUseSpot_tbButtons(core, slot, GetUseSpot_tbButtons(core, slot), 1);
  Place_tbButton(core, slot);
  core.movingButtonSlot = -1;
  core.SetCursor_Screen(kCursorMoveButton);
}

// Parks the controls of `bar` that no longer fit its size, or all of them when `all` is set.
// Park_tbButton's result is not used: with storage full, a control stays where it is.
void Remove_tbButtons(TVexaBase& core, int bar, int all) {
  if (!Main_Form() || !ButtonPlaceOrigDlg) return;
  int limit;
  switch (bar) {
    case kBarUpper: limit = Tb_Setting(core, kTbUpperRows); break;
    case kBarLower: limit = Tb_Setting(core, kTbLowerRows); break;
    case kBarVertical: limit = Tb_Setting(core, kTbVerticalColumns); break;
    case kBarPalette:
    case kBarPopup: limit = 30; break;
    default: return;
  }
  // With a limit of 0 the test below becomes "greater than -1", which every row or column passes.
  if (all) limit = 0;
  const int pitch = Tb_Setting(core, kTbGap) + kToolbarCell;
  auto size = [](const char* name, bool height) {
    TControl* c = Form_Control(name);
    return c ? (height ? c->Height() : c->Width()) : 0;
  };
  int fit;
  switch (bar) {
    // Undoes the sum in Set_tbPopup_Sizes: rows * pitch + 4, less 4, divided by the pitch gives
    // the rows again.
    case kBarPopup: fit = (size("ToolbarPopup", true) - 4) / pitch; break;
    case kBarPalette: fit = (size("ToolbarVertical2", true) - 4) / pitch; break;
    case kBarVertical: fit = (size("ToolbarVertical1", true) - 8) / pitch; break;
    default: fit = (size("ToolbarUpper", false) - 8) / pitch; break;  // both horizontal bars are as wide
  }
  const bool horizontal = bar == kBarUpper || bar == kBarLower;
  const int32_t(*records)[3] = core.Prefs().tbButtons[Layout_Slot(core.set.win.tbLayout)];
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    if (records[slot][0] != bar) continue;
    const int row = records[slot][1], column = records[slot][2];
    // The setting limits rows on a horizontal bar and columns on an upright one; the measured
    // length limits the other direction. With limit 2 and fit 20 on the upper bar, row 1, column
    // 19 stays, while row 2 or column 20 goes.
    const bool goes = horizontal ? (row > limit - 1 || column > fit - 1) : (column > limit - 1 || row > fit - 1);
    if (goes) Park_tbButton(core, slot);
  }
}

int Get_tbPopup_Visibility() {
  TControl* popup = Form_Control("ToolbarPopup");
  return popup && popup->Visible() ? 1 : 0;
}

void Set_tbPopup_Sizes(TVexaBase& core) {
  TControl* popup = Form_Control("ToolbarPopup");
  if (!popup) return;
  const int pitch = Tb_Setting(core, kTbGap) + kToolbarCell;
  popup->SetBounds(popup->Left(), popup->Top(), Tb_Setting(core, kTbPopupColumns) * pitch + 4,
                   Tb_Setting(core, kTbPopupRows) * pitch + 4);
}

// Whether any control of the current layout sits on the popup toolbar.
static bool Popup_Holds_Buttons(TControl* popup) {
  auto* bar = dynamic_cast<TWinControl*>(popup);
  // Visible children are what counts; a null `bar` ends the loop at once and gives false.
  for (int i = 0; bar && i < bar->ControlCount(); ++i)
    if (bar->Controls(i)->Visible()) return true;
  return false;
}

void Show_tbPopup(TVexaBase& core) {
  TControl* popup = Form_Control("ToolbarPopup");
  if (!ButtonPlaceOrigDlg || !popup) return;
  // An empty popup toolbar would show as a grey box; while the toolbars are
  // customised it is shown to take buttons.
  if (!ButtonPlaceOrigDlg->Visible() && !Popup_Holds_Buttons(popup)) {
    core.SetStatusbarText("This toolbar layout has no popup toolbar: F3 picks one that has.");
    return;
  }
  // In normal use the popup opens at the mouse. During customising it goes near the image's
  // corner, or keeps its last position if there is no such image.
  if (!ButtonPlaceOrigDlg->Visible()) {
    Place_At_Mouse(popup);
  } else if (MainForm && MainForm->Does_SoftImage_Exist()) {
    TControl* image = VexaAppForm->SoftImage();
    popup->SetLeft(image->Left() + 20);
    popup->SetTop(image->Top() + 20);
  }
  popup->Show();
  popup->BringToFront();
}

// Does nothing when the popup is already hidden, which spares a needless rendering of the view.
void Hide_tbPopup(TVexaBase& core) {
  TControl* popup = Form_Control("ToolbarPopup");
  if (!popup || !popup->Visible()) return;
  popup->Hide();
  core.View().Render_View();
}

// Works as a toggle: a second call closes the panel.
void Show_ToolbarSetupPanel(TVexaBase& core) {
  TControl* panel = Form_Control("ToolbarSetupPanel");
  if (!panel) return;
  if (panel->Visible()) {
    Hide_ToolbarSetupPanel(core);
    return;
  }
  Place_At_Mouse(panel);
  // Captions are set at each opening, so the buttons show the current layout names in place of the
  // "Layout 1" texts they were built with.
  for (int i = 0; i < 5; ++i)
    if (TControl* b = Form_Control(("SelectToolbarSetup" + std::to_string(i)).c_str()))
      b->SetCaption(core.toolbarLayoutNames[i].c_str());
  panel->Show();
  panel->BringToFront();
}

// Returns true only if the panel was open and has now been closed.
bool Hide_ToolbarSetupPanel(TVexaBase& core) {
  TControl* panel = Form_Control("ToolbarSetupPanel");
  if (!panel || !panel->Visible()) return false;
  panel->Hide();
  core.View().Render_View();
  return true;
}

// Switches to layout `index`, with 0 for a number out of range. The number is stored first because
// Set_tbBtnLocations gets no index of its own. The panel is hidden last, which also renders the
// view if it was open.
void Select_Toolbar_Layout(TVexaBase& core, int index) {
  core.set.win.tbLayout = index >= 0 && index <= 4 ? index : 0;
  core.Set_tbBtnLocations();
  if (MainForm) MainForm->FormResize();
  Hide_ToolbarSetupPanel(core);
}
