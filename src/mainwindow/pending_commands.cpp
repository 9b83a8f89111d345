// Stand-ins for the commands whose owners have not landed, generated from
// the command table: each runs the command frame (help topic in help mode,
// slot pick while the toolbars are customised, popup toolbar hidden), then
// says in the status bar that the command is not available yet.
#include <string>

#include "app/vexabase.h"

namespace {
void Not_Available(TVexaBase& core, const char* caption) {
  const std::string text = std::string(caption) + ": not available yet";
  core.SetStatusbarText(text.c_str());
}
}  // namespace

#define VEXA_CM_STAND_IN(name, params, topic, slot, caption) \
  void TVexaBase::name params {                              \
    if (Cm_Gate(topic, slot, true)) Not_Available(*this, caption); \
  }
#define VEXA_CM_BUILT(name, params, topic, slot, caption)
VEXA_CM_COMMANDS(VEXA_CM_BUILT, VEXA_CM_STAND_IN)
#undef VEXA_CM_STAND_IN
#undef VEXA_CM_BUILT

void TVexaBase::Select_Toolbar_Layout(int) {
  if (!helpMode && !customiseMode) Not_Available(*this, "Toolbar layouts");
}

void TVexaBase::End_tbButtonMove(int) { Not_Available(*this, "Moving toolbar buttons"); }

// Until the avatar page lands every work area may be chosen.
int TVexaBase::Okay_For_AvDlg(int) { return 1; }
