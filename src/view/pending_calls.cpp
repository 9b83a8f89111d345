// Calls the view makes into subsystems that have not landed in this tree:
// the main window, the OpenGL renderer, the elevation tools, the editing
// tools and the camera commands. Each keeps its name and call so that its
// owner replaces only the body; until then it reports itself to the window
// side as an event and does nothing else.
#include "app/ui_bridge.h"
#include "view/viewbase.h"

namespace {
void event(const char* what) { VexaUi()->Event(what); }
}  // namespace

// ---- main window ------------------------------------------------------------------------------------
void TVexaBase::MainForm_OGL_Find_Tape_Measure_Point() {}
void TVexaBase::MainForm_Show_demScrollbars() { event("MainForm_Show_demScrollbars"); }
void TVexaBase::MainForm_Hide_demScrollbars() { event("MainForm_Hide_demScrollbars"); }
void TVexaBase::MainForm_Set_demHScroll_Position(int) { event("MainForm_Set_demHScroll_Position"); }
void TVexaBase::MainForm_Set_demVScroll_Position(int) { event("MainForm_Set_demVScroll_Position"); }

// ---- elevation tools ----------------------------------------------------------------------------------
void TVexaBase::Draw_DEM_3D() { event("Draw_DEM_3D"); }
void TVexaBase::ShowDemPosition(int, int) { event("ShowDemPosition"); }
void TVexaBase::Set_DEM_Region_Boundary(int, int, int) { event("Set_DEM_Region_Boundary"); }
void TVexaBase::DemDlg_SelectDemAddColor() { event("DemDlg_SelectDemAddColor"); }
void TViewBase::Delete_demBrush() {}
void TViewBase::Adjust_DEM_Size() { event("Adjust_DEM_Size"); }
void TViewBase::Move_demBrush(int, int) { event("Move_demBrush"); }
void TViewBase::Make_DEM_Lake(int, int) { event("Make_DEM_Lake"); }
void TViewBase::Add_demBrush_To_DEM(int, int) { event("Add_demBrush_To_DEM"); }
void TViewBase::Pickup_demBrush() { event("Pickup_demBrush"); }
void TViewBase::DrawFill_demPath() { event("DrawFill_demPath"); }
void TViewBase::Erase_Pens_From_DEM() { event("Erase_Pens_From_DEM"); }

// ---- editing tools and surface picks ------------------------------------------------------------
void TVexaBase::Find_Bevel_Edge(int, int) { event("Find_Bevel_Edge"); }
void TVexaBase::Add_Bevel_Edge(int, int) { event("Add_Bevel_Edge"); }

// ---- camera and view commands of the keypad ----------------------------------------------------
