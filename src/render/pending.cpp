// Stand-ins for services of other subsystems that the renderer calls and
// whose owners have not landed in this tree. Each keeps its name and call;
// none pretends to have done its work.
#include <string>

#include "app/vexabase.h"

// The main window's filmstrip timer.
void TVexaBase::StartFilmstripTimer() { VexaUi()->Event("StartFilmstripTimer"); }
