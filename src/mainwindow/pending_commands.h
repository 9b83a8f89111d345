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

// 1 when the avatar page can serve the work area: a mesh, not a grid, no
// extrusion, no align, triangle or edit tool and no tool page to reopen.
int Okay_For_AvDlg(TVexaBase& core, int area);

struct TPendingMenuState {
};
TPendingMenuState& Pending_Menu_State();
