// Toolbar layouts: the slots bound to the main form's controls, the built-in
// arrangements, placing every control from the current layout and the
// occupancy grids.
#include "app/prefs_part.h"
#include "mainwindow/toolbars.h"

#include <algorithm>
#include <iterator>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/toolbar_slots.h"
#include "mainwindow/window_settings.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "ui/main_form.h"

namespace {
// One set serves all five layouts, because controls and widths do not change with the layout;
// where a control sits is in the tbButtons records.
TToolbarSlot g_slots[kToolbarSlotCount];
// One occupancy grid per layout, each holding the runs of bars 0 to 5 one after another.
// Set_tbBtnLocations rebuilds the current layout's grid from the records.
int32_t g_useSpots[5][kTbGridCells];

// An index outside 0 to 4 falls back to layout 0, so a bad stored value cannot index past the five
// layouts.
int Layout_Index(int layout) { return layout >= 0 && layout <= 4 ? layout : 0; }
}  // namespace

TToolbarSlot* Toolbar_Slots() { return g_slots; }

TWinControl* Toolbar_Bar_Parent(int bar) {
  if (bar == kBarStorage) return ButtonPlaceOrigDlg ? ButtonPlaceOrigDlg->Storage() : nullptr;
  TForm* form = VexaAppForm ? VexaAppForm->Form() : nullptr;
  if (!form) return nullptr;
  // The hidden bar is handled before the grid lookup, because kBarGrids has no entry for bar 6.
  if (bar == kBarHidden) return form->Find<TWinControl>("ToolbarObsolete");
  if (bar < kBarStorage || bar > kBarPopup) return nullptr;
  return form->Find<TWinControl>(kBarGrids[bar].panel);
}

TControl* Toolbar_Slot_Control(int slot) {
  if (slot < 0 || slot >= kToolbarSlotCount) return nullptr;
  const TToolbarSlot& s = g_slots[slot];
  if (s.button && s.edit) return nullptr;
  if (s.button) return s.button;
  return s.edit;
}

int32_t& Tb_Setting(TVexaBase& core, int p) {
  // The five layouts' values of one setting lie side by side: kTbGap (9) of layout 2 is entry 9 *
  // 5 + 2 = 47. The caller gets a reference, so assigning to it changes the setting itself.
  return *core.tbParams[std::clamp(p, 0, kTbSettingCount - 1) * 5 + Layout_Index(core.set.win.tbLayout)];
}

int32_t* Tb_Grid(TVexaBase& core, int bar) {
  if (bar < kBarStorage || bar > kBarPopup) return nullptr;
  // The pointer belongs to the layout current at the time of the call; fetch it again after
  // tbLayout changes.
  return &g_useSpots[Layout_Index(core.set.win.tbLayout)][kBarGrids[bar].first];
}

void TVexaBase::Init_tbBtnLocations() {
  // A new core never inherits the controls of a window that has gone.
  for (TToolbarSlot& s : g_slots) s = {};
  if (!VexaAppForm) return;
  // This wipes all five layouts: each record becomes storage, row 0, column 0. Real placements
  // have to be filled in after this call.
  for (int L = 0; L < 5; ++L)
    for (auto& record : Prefs().tbButtons[L]) record[0] = record[1] = record[2] = 0;
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    TToolbarSlot& s = g_slots[slot];
    TControl* c = VexaAppForm->ToolbarControl(kToolbarSlotDefs[slot].name);
    // A control that is missing or of the other kind casts to null; the slot then stays unbound
    // and the placing code skips it.
    if (kToolbarSlotDefs[slot].edit)
      s.edit = dynamic_cast<TEdit*>(c);
    else
      s.button = dynamic_cast<TSpeedButton*>(c);
    const bool measured = slot == kSlotContextHelp1 || slot == kSlotCameraDistance || slot == kSlotCameraFieldOfView;
    // Rounds the width up to whole cells: 28 pixels give 55 / 28 = 1, 29 give 2, 60 give 3. Slots
    // that are not measured keep the width of one cell.
    if (measured && c) s.width = std::max(1, (c->Width() + 27) / kToolbarCell);
  }
}

// The number in the name picks the arrangement, not the layout written: with layout 1 current, the
// tb3 variant overwrites the records of layout 1. The controls stay put until Set_tbBtnLocations
// runs.
void TVexaBase::FillDefaults_tb0_BtnLocations() { Fill_Default_Arrangement(0, Prefs().tbButtons[Layout_Index(set.win.tbLayout)]); }
void TVexaBase::FillDefaults_tb1_BtnLocations() { Fill_Default_Arrangement(1, Prefs().tbButtons[Layout_Index(set.win.tbLayout)]); }
void TVexaBase::FillDefaults_tb2_BtnLocations() { Fill_Default_Arrangement(2, Prefs().tbButtons[Layout_Index(set.win.tbLayout)]); }
void TVexaBase::FillDefaults_tb3_BtnLocations() { Fill_Default_Arrangement(3, Prefs().tbButtons[Layout_Index(set.win.tbLayout)]); }
void TVexaBase::FillDefaults_tb4_BtnLocations() { Fill_Default_Arrangement(4, Prefs().tbButtons[Layout_Index(set.win.tbLayout)]); }

void Place_tbButton(TVexaBase& core, int slot) {
  TControl* c = Toolbar_Slot_Control(slot);
  if (!c) return;
  const int32_t* r = core.Prefs().tbButtons[Layout_Index(core.set.win.tbLayout)][slot];
  // With a gap of 2 the pitch is 30, so row 1, column 3 lands at x 94 and y 34, or y 46 in a boxed
  // parent.
  const int pitch = Tb_Setting(core, kTbGap) + kToolbarCell;
  const bool boxed = r[0] == kBarStorage || r[0] == kBarHidden;  // room for the group box's caption
  // The parent goes first because the bounds below are relative to it.
  if (TWinControl* parent = Toolbar_Bar_Parent(r[0])) c->SetParent(parent);
  c->SetBounds(r[2] * pitch + 4, r[1] * pitch + (boxed ? 16 : 4), c->Width(), c->Height());
}

// Works in two passes over the current layout: the first packs and places the controls, the second
// rebuilds the occupancy grid. The grid has to wait, since packing changes the records it is built
// from.
void TVexaBase::Set_tbBtnLocations() {
  if (!VexaAppForm) return;
  if (TWinControl* hidden = Toolbar_Bar_Parent(kBarHidden)) hidden->Hide();
  int32_t(*records)[3] = Prefs().tbButtons[Layout_Index(set.win.tbLayout)];
  // Storage and the hidden panel are packed again in slot order every time.
  int running[2][2] = {};  // [storage, hidden][row, column]
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    // An unbound slot takes no room, so the packed controls close up over it.
    if (!Toolbar_Slot_Control(slot)) continue;
    int32_t* r = records[slot];
    if (r[0] == kBarStorage || r[0] == kBarHidden) {
      int* at = running[r[0] == kBarHidden ? 1 : 0];
      r[1] = at[0];
      r[2] = at[1];
      at[1] += g_slots[slot].width;
      // The hidden panel borrows the column count of storage, having no grid of its own. The row
      // changes once the running column reaches that count.
      if (at[1] >= kBarGrids[kBarStorage].columns) at[0] += 1, at[1] = 0;
    } else if (r[0] > kBarPopup) {
      // A code above 6 names no bar, so its control stays where it is.
      continue;
    }
    Place_tbButton(*this, slot);
  }
  // The grids of the other four layouts are left as they are.
  std::fill(std::begin(g_useSpots[Layout_Index(set.win.tbLayout)]), std::end(g_useSpots[Layout_Index(set.win.tbLayout)]), 0);
  for (int slot = 0; slot < kToolbarSlotCount; ++slot)
    if (records[slot][0] != kBarHidden) ToggleUseSpot_tbButtons(*this, slot, GetUseSpot_tbButtons(*this, slot), 1);
}

// Numbers the cells row by row: row 2, column 3 on a bar of 10 columns is 23. A bad slot or a bar
// without a grid also gives 0, the number of the first cell, so the result alone does not tell
// them apart.
int GetUseSpot_tbButtons(TVexaBase& core, int slot) {
  if (slot < 0 || slot >= kToolbarSlotCount) return 0;
  const int32_t* r = core.Prefs().tbButtons[Layout_Index(core.set.win.tbLayout)][slot];
  if (r[0] < kBarStorage || r[0] > kBarPopup) return 0;
  return r[1] * kBarGrids[r[0]].columns + r[2];
}

// Writes `value` rather than flipping the cells: 1 marks them used, 0 frees them. The result is 0
// on every path and carries no news.
int ToggleUseSpot_tbButtons(TVexaBase& core, int slot, int spot, int value) {
  if (slot < 0 || slot >= kToolbarSlotCount) return 0;
  const int bar = core.Prefs().tbButtons[Layout_Index(core.set.win.tbLayout)][slot][0];
  int32_t* grid = Tb_Grid(core, bar);
  if (!grid) return 0;
  const int columns = kBarGrids[bar].columns, cells = columns * kBarGrids[bar].rows;
  if (spot < 0 || spot >= cells) return 0;
  // A wide control is marked only up to the end of its first cell's row.
  const int rowEnd = (spot / columns + 1) * columns;
  // On a bar of 10 columns a control 3 cells wide at spot 8 marks 8 and 9 and stops, so it does
  // not claim the start of the next row.
  for (int i = spot; i < spot + std::max(1, g_slots[slot].width) && i < rowEnd; ++i) grid[i] = value;
  return 0;
}

// Returns a copy, so later changes to the settings need a new call. The popup's rows and columns
// are not part of it.
TToolbarLayout Current_Toolbar_Layout(TVexaBase& core) {
  TToolbarLayout tb;
  tb.paletteAtLeft = Tb_Setting(core, kTbPaletteAtLeft);
  tb.upperAtBottom = Tb_Setting(core, kTbUpperAtBottom);
  tb.lowerAtBottom = Tb_Setting(core, kTbLowerAtBottom);
  tb.verticalAtLeft = Tb_Setting(core, kTbVerticalAtLeft);
  tb.showUpper = Tb_Setting(core, kTbShowUpper);
  tb.showVertical = Tb_Setting(core, kTbShowVertical);
  tb.upperRows = Tb_Setting(core, kTbUpperRows);
  tb.lowerRows = Tb_Setting(core, kTbLowerRows);
  tb.verticalColumns = Tb_Setting(core, kTbVerticalColumns);
  tb.gap = Tb_Setting(core, kTbGap);
  return tb;
}

void Place_Toolbar_Floaters(TVexaBase& core, const TMainLayout& layout, int clientWidth, int clientHeight) {
  if (TButtonPlaceDialog* d = ButtonPlaceOrigDlg) {
    // Shrunk for a small window, it gets its whole size back in a large one.
    d->SetWidth(clientWidth < 700 ? clientWidth - 200 : TButtonPlaceDialog::kDrawnWidth);
    // Below 700 pixels the dialog is 100 lower than the client area, and 200 narrower in the width
    // above: 650 by 650 gives 450 by 550.
    d->SetHeight(clientHeight < 700 ? clientHeight - 100 : TButtonPlaceDialog::kDrawnHeight);
    // Docked in its host, the host takes the window's place and size.
    TWinControl* host = d->Parent();
    if (host && host->Name() == "ToolbarPlaceHost") {
      host->SetBounds(layout.view.left + 10, layout.view.top + 10, d->Width(), d->Height());
      d->SetBounds(0, 0, d->Width(), d->Height());
      // The host is shown and hidden with the dialog, so that no empty host covers the view.
      host->SetVisible(d->Visible());
    } else {
      d->SetTop(layout.view.top + 10);
      d->SetLeft(layout.view.left + 10);
    }
    if (!d->Visible())
      if (TWinControl* popup = Toolbar_Bar_Parent(kBarPopup)) popup->Hide();
  }
  Set_tbPopup_Sizes(core);
}
