// Stand-ins for steps whose owners have not landed: each says that the step
// was not done, so nothing looks as if it had been done.
#include "app/vexabase.h"
#include "commands/pending.h"

void Build_TrueType_Text(TVexaBase& core) {
  core.aka_MessageBox("Building 3D text is not available yet.", "New Text", 48);
}
