// The avatar page's work-area test. Every command of the command table is
// built; a PENDING row would need its stand-in declared and defined here.
#pragma once

class TVexaBase;

// 1 when the avatar page can serve the work area: a mesh, not a grid, no
// extrusion, no align, triangle or edit tool and no tool page to reopen.
int Okay_For_AvDlg(TVexaBase& core, int area);

