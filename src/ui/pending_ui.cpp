// Stand-ins for what the interface framework calls in subsystems that have
// not landed: each keeps its name and call so its owner only replaces the
// body (and deletes its declaration in ui/vexabase_ui.inc). Nothing is done;
// the window side hears of the call as an event.
#include "app/vexabase.h"

namespace {
void event(const char* what) { VexaUi()->Event(what); }
}  // namespace

// View control: roaming camera moves (0: nothing moved).
int TVexaBase::Move_Roaming_AheadBack(double) { return event("Move_Roaming_AheadBack"), 0; }
int TVexaBase::Move_Roaming_RightLeft(double) { return event("Move_Roaming_RightLeft"), 0; }
int TVexaBase::Move_Roaming_Turn(double) { return event("Move_Roaming_Turn"), 0; }
int TVexaBase::Move_Roaming_UpDown(double) { return event("Move_Roaming_UpDown"), 0; }
int TVexaBase::Move_Roaming_Look_Up_Down(double) { return event("Move_Roaming_Look_Up_Down"), 0; }

// Editing tools.
void TVexaBase::Update_Vertex_Slide(double) { event("Update_Vertex_Slide"); }
void TVexaBase::Determine_World_Rotate_Angles(double, double, double) { event("Determine_World_Rotate_Angles"); }
void TVexaBase::Adjust_Translation_Deltas(double&, double&, double&) { event("Adjust_Translation_Deltas"); }
void TVexaBase::Stop_Move_Vertex() { event("Stop_Move_Vertex"); }

// Main window: the OpenGL scene.
void TVexaBase::MainForm_OGL_RenderScene() { event("MainForm_OGL_RenderScene"); }
