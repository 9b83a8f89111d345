// Stand-ins for what the menus and buttons call whose owners have not
// landed: the commands of the command table's PENDING rows, the avatar
// page's work-area test, and the state those tools would keep in the core.
#pragma once

#include "mainwindow/command_table.h"

#define VEXA_CM_DECLARE_PENDING(name, params, topic, slot, caption) void name params;
#define VEXA_CM_DECLARE_DONE(name, params, topic, slot, caption)
VEXA_CM_COMMANDS(VEXA_CM_DECLARE_DONE, VEXA_CM_DECLARE_PENDING)
#undef VEXA_CM_DECLARE_PENDING
#undef VEXA_CM_DECLARE_DONE

// Until the avatar page lands every work area may be chosen.
int Okay_For_AvDlg(TVexaBase& core, int area);

struct TPendingMenuState {
  int extrudeMouseActive = 0;  // the mouse extrusion runs
  int pickingGhostOutline = 0;
  int bevelGridShown = 0, bevelGridSnap = 0;
  // Switches of the current bevel set.
  int bevelUpperFaces = 0, bevelUpperBevels = 0, bevelLowerFaces = 0, bevelLowerBevels = 0, bevelDivide = 0,
      bevelGhostOutline = 0;
};
TPendingMenuState& Pending_Menu_State();
