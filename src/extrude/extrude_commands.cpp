// The menu commands that open the extrusion dialogs and pages.
#include "app/vexabase.h"
#include "model/records.h"
#include "ui/wrappers.h"

void TVexaBase::Cm_Tools_Extrude_Keyboard() {
  if (!Cm_Gate(168, 27)) return;
  tag_OBJECT_DATA* m = currentModel;
  const bool editing = m->toolMode == 0 || m->toolMode == tag_OBJECT_DATA::kBevelView ||
                       m->toolMode == tag_OBJECT_DATA::kOutlineView;
  if (m->firstDXF && m->OutlinesHeld && !m->demActive && editing && !m->triangleToolMode && !m->joinMode &&
      !m->ExtrudeDialogOpen) {
    Do_ExtrudeDlg();
    m->ExtrudeDialogOpen = 0;
    aka_UpdateWindow();
    Post_Extrude_Dialog();
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Post_Extrude_Dialog() {
  tag_OBJECT_DATA* m = currentModel;
  // "Show Bevels" and "Show Outlines" leave the view on the profiles or the
  // outlines; otherwise the view shows the model as the dialog left it.
  if (m->toolMode == tag_OBJECT_DATA::kBevelView || m->toolMode == tag_OBJECT_DATA::kOutlineView) {
    Draw_Mesh();
    return;
  }
  if (!m->firstDXF) return;
  aka_Close_Viewer(0);
  aka_Open_Viewer();
  aka_View_3D();
}

void TVexaBase::Cm_Tools_Join_Polylines() {
  if (!Cm_Gate(173, 26)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->firstDXF && m->joinDXF && !m->demActive && m->toolMode == 0 && !m->triangleToolMode) Open_Special_Page(5);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Tools_Extrude_Psuedo_2D_Surface() {
  if (!Cm_Gate(14, 29, true)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->firstDXF && !m->demActive && !m->OutlinesHeld) {
    Close_Special_Modules();
    Open_Special_Page(20);
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Pick_Ghost_Outline() {
  if (!Cm_Gate(187, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->toolMode != tag_OBJECT_DATA::kBevelView) return;
  Open_Special_Page(7);
  if (!GhostDlg) return;
  m->GhostPicking = 1;
  // The profiles as edited so far go into the set before the outlines are shown.
  Stop_Show_Bevels_Outlines();
  m->toolMode = m->pickTool = 0;
  Show_Bevels_Outlines(1);
  MainForm_UpdateMenuItems();
}
