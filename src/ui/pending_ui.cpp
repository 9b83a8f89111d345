// Stand-ins for what the interface framework calls in subsystems that have
// not landed: each keeps its name and call so its owner only replaces the
// body (and deletes its declaration in ui/vexabase_ui.inc). Nothing is done;
// the window side hears of the call as an event.
#include "app/ui_bridge.h"
#include "app/vexabase.h"

namespace {
void event(const char* what) { VexaUi()->Event(what); }
}  // namespace

// Editing tools.
void TVexaBase::Update_Vertex_Slide(double) { event("Update_Vertex_Slide"); }
void TVexaBase::Determine_World_Rotate_Angles(double, double, double) { event("Determine_World_Rotate_Angles"); }
void TVexaBase::Adjust_Translation_Deltas(double&, double&, double&) { event("Adjust_Translation_Deltas"); }

