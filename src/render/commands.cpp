// The command that opens the background dialog and the bridges the value
// buttons use to reach it.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "render/render_part.h"
#include "ui/wrappers.h"

void TVexaBase::Cm_Viewer_Edit_Background() {
  if (!Cm_Gate(1651, 108, true)) return;
  if (currentModel->avMode != 10 && Dialogs().Do_BackgroundDlg()) {
    backgroundChanged = 1;
    if (currentModel->openGLViewShown)
      Render().MainForm_OGL_RenderScene();
    else
      Draw_Mesh();
  }
  MainForm_UpdateMenuItems();
}

