// Calls the view makes into subsystems that have not landed in this tree:
// the main window, the OpenGL renderer, the editing tools and the camera
// commands. Each keeps its name and call so that its
// owner replaces only the body; until then it reports itself to the window
// side as an event and does nothing else.
#include "app/ui_bridge.h"
#include "view/viewbase.h"

namespace {
void event(const char* what) { VexaUi()->Event(what); }
}  // namespace

// ---- main window ------------------------------------------------------------------------------------
void TVexaBase::MainForm_OGL_Find_Tape_Measure_Point() {}

// ---- editing tools and surface picks ------------------------------------------------------------
void TVexaBase::Find_Bevel_Edge(int, int) { event("Find_Bevel_Edge"); }
void TVexaBase::Add_Bevel_Edge(int, int) { event("Add_Bevel_Edge"); }

// ---- camera and view commands of the keypad ----------------------------------------------------
