// Stand-ins for what the model core calls in subsystems that have not landed
// in this tree: each keeps its name and call so that its owner only replaces
// the body (and deletes the declaration in pending_members.inc). Calls into
// the windows and the view are reported to the window side as events.
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "model/pending_bitmap.h"

namespace {
void event(const char* what) { VexaUi()->Event(what); }
}  // namespace

// ---- editing tools, extrusion, textures, formats -------------------------------------------
