// The main window's toolbars: the controls bound to the 111 slots, the
// occupancy grids, customising (pick, drop, park, store), the popup toolbar
// and the layout panel. Layout records and settings live in the core
// (tbButtons, the tb settings, tbLayout); what only the window needs lives
// here.
#pragma once

#include <cstdint>

#include "mainwindow/layout.h"

class TControl;
class TEdit;
class TForm;
class TSpeedButton;
class TVexaBase;
class TWinControl;

struct TToolbarSlot {
  TSpeedButton* button = nullptr;
  TEdit* edit = nullptr;
  int width = 1;  // cells along the row, at least 1
};
// The 111 slots; their controls and widths are the same in all layouts.
TToolbarSlot* Toolbar_Slots();
// Cells of bars 0 to 5 of one layout, one run per bar (storage 140, upper
// 300, lower 300, vertical 150, palette 240, popup 900).
constexpr int kTbGridCells = 2030;

// The current layout's cells of `bar` (0 to 5); null for any other bar.
int32_t* Tb_Grid(TVexaBase& core, int bar);
// Setting p (0 to 11, in the stored order) of the current layout.
int32_t& Tb_Setting(TVexaBase& core, int p);
int GetUseSpot_tbButtons(TVexaBase& core, int slot);
int ToggleUseSpot_tbButtons(TVexaBase& core, int slot, int spot, int value);
// Puts the slot's control on its bar's parent at its record's cell.
void Place_tbButton(TVexaBase& core, int slot);

void Start_tbButtonMove(TVexaBase& core, int slot);
void End_tbButtonMove(TVexaBase& core, int bar);
void Remove_tbButtons(TVexaBase& core, int bar, int all);
// Sends the slot's control to the first free storage cell; false when full.
bool Park_tbButton(TVexaBase& core, int slot);
int Get_tbPopup_Visibility();
void Set_tbPopup_Sizes(TVexaBase& core);
void Show_tbPopup(TVexaBase& core);
void Hide_tbPopup(TVexaBase& core);
void Show_ToolbarSetupPanel(TVexaBase& core);
bool Hide_ToolbarSetupPanel(TVexaBase& core);  // false: it was not shown
void Select_Toolbar_Layout(TVexaBase& core, int index);

// The parent of controls on `bar`: the storage box of the placement window
// (0), a bar panel of the main form (1 to 5), the hidden panel (6); null when
// it does not exist.
TWinControl* Toolbar_Bar_Parent(int bar);
// The slot's control: its button, else its edit; null when neither or both
// are bound.
TControl* Toolbar_Slot_Control(int slot);
// Makes the 111 toolbar controls and the popup, layout and hidden panels on
// the main form, and wires the panels' clicks.
void Build_Toolbar_Controls(TForm* form);
// The toolbar control named, null for any other name.
TControl* Find_Toolbar_Control(TForm* form, const char* name);
// The current layout's bar settings for the window's layout.
TToolbarLayout Current_Toolbar_Layout(TVexaBase& core);
// After a re-layout: the placement window over the view, the popup toolbar
// hidden unless customising, and sized from the layout.
void Place_Toolbar_Floaters(TVexaBase& core, const TMainLayout& layout, int clientWidth, int clientHeight);
