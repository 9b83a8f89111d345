// The command that opens the background dialog and the bridges the value
// buttons use to reach it.
#include "app/vexabase.h"
#include "render/render_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

void TVexaBase::Cm_Viewer_Edit_Background() {
  if (!Cm_Gate(1651, 108, true)) return;
  if (currentModel->avMode != 10 && Do_BackgroundDlg()) {
    backgroundChanged = 1;
    if (currentModel->openGLViewShown)
      Render().MainForm_OGL_RenderScene();
    else
      View().Draw_Mesh();
  }
  MainForm_UpdateMenuItems();
}

