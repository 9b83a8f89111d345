// Whether the avatar page can serve the work area: one test shared by the
// menu enabling, the click handlers and the avatar page itself.
#pragma once

class TVexaBase;

// 1 when the avatar page can serve the work area: a mesh, not a grid, no
// extrusion, no align, triangle or edit tool and no tool page to reopen.
int Okay_For_AvDlg(TVexaBase& core, int area);

