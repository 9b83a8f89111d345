// The avatar page's work-area test, which the menus and the work-area
// buttons ask.
#include "mainwindow/avatar_page_area.h"

#include "app/vexabase.h"

int Okay_For_AvDlg(TVexaBase& core, int area) {
  if (area < 0 || area >= core.workAreaCount) return 0;
  const tag_OBJECT_DATA* m = &core.workAreas[area];
  const TVexaBase::tag_AREA_UI& a = core.areaUi[area];
  // A mesh with no other tool at work in it, and no tool page waiting to reopen.
  if (!m->firstDXF || m->demActive || m->extrudeDXF || a.alignMode || m->triangleToolMode || m->toolMode) return 0;
  return !(a.reopenRotate || a.reopenScale || a.reopenLayerDelete || a.reopenLayerName || a.reopenTransfer ||
           a.reopenObject || a.reopenCreateUV);
}

