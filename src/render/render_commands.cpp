// The command that opens the background dialog and the bridges the value
// buttons use to reach it.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "render/render_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

void TCommandsPart::Cm_Viewer_Edit_Background() {
  if (!Cm_Gate(kCmd_Viewer_Edit_Background)) return;
  if (core.currentModel->avMode != kAvPlaying && core.Dialogs().Do_BackgroundDlg()) {
    core.backgroundChanged = 1;
    if (core.currentModel->openGLViewShown)
      core.Render().MainForm_OGL_RenderScene();
    else
      core.View().Draw_Mesh();
  }
  core.MainForm_UpdateMenuItems();
}

