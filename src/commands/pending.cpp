// Stand-ins for the batch's steps whose owners have not landed: each says
// that the step was not done, so a batch never looks as if it had done it.
#include <cstdio>

#include "app/vexabase.h"
#include "commands/pending.h"

namespace {
void Not_Done(TVexaBase& core, const char* step) {
  char text[200];
  std::snprintf(text, sizeof text, "%s is not available yet; the step was skipped.", step);
  core.aka_MessageBox(text, "Batch Convert", 48);
}
}  // namespace

void TVexaBase::Object_DoRotation(int, double, int) { Not_Done(*this, "Rotating the object"); }

void Build_TrueType_Text(TVexaBase& core) {
  core.aka_MessageBox("Building 3D text is not available yet.", "New Text", 48);
}
