// Stand-ins generated from the command table: each runs the command frame
// (help topic in help mode, slot pick while the toolbars are customised,
// popup toolbar hidden), then says in the status bar that the command is not
// available yet.
#include "mainwindow/pending_commands.h"

#include <string>

#include "app/vexabase.h"

namespace {
void Not_Available(TVexaBase& core, const char* caption) {
  const std::string text = std::string(caption) + ": not available yet";
  core.SetStatusbarText(text.c_str());
}
}  // namespace

#define VEXA_CM_STAND_IN(name, params, topic, slot, caption) \
  void name params {                                         \
    if (core.Cm_Gate(topic, slot, true)) Not_Available(core, caption); \
  }
#define VEXA_CM_BUILT(name, params, topic, slot, caption)
VEXA_CM_COMMANDS(VEXA_CM_BUILT, VEXA_CM_STAND_IN)
#undef VEXA_CM_STAND_IN
#undef VEXA_CM_BUILT

int Okay_For_AvDlg(TVexaBase& core, int area) {
  if (area < 0 || area >= core.workAreaCount) return 0;
  const tag_OBJECT_DATA* m = &core.workAreas[area];
  const TVexaBase::tag_AREA_UI& a = core.areaUi[area];
  // A mesh with no other tool at work in it, and no tool page waiting to reopen.
  if (!m->firstDXF || m->demActive || m->extrudeDXF || a.alignMode || m->triangleToolMode || m->toolMode) return 0;
  return !(a.reopenRotate || a.reopenScale || a.reopenLayerDelete || a.reopenLayerName || a.reopenTransfer ||
           a.reopenObject || a.reopenCreateUV);
}

TPendingMenuState& Pending_Menu_State() {
  static TPendingMenuState state;
  return state;
}
