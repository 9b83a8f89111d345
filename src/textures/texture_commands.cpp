// The commands of the texture tools' runs: a picture of the view, the
// thumbnail batch and the clip-map objects.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "render/render_part.h"
#include "textures/textures_part.h"

void TCommandsPart::Cm_File_Save_View_As_Bitmap() {
  if (!Cm_Gate(kCmd_File_Save_View_As_Bitmap)) return;
  if (core.currentModel->firstDXF && core.Dialogs().Do_ThumbnailDlg()) {
    core.Dialogs().aka_UpdateWindow();
    core.Render().Write_Thumbnail_Image(0);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Make_Clip_Map_Object() {
  if (!Cm_Gate(kCmd_Make_Clip_Map_Object)) return;
  core.Textures().Make_Clip_Map_Object();
}

void TCommandsPart::Cm_Batch_Create_Thumbnails() {
  if (!Cm_Gate(kCmd_Batch_Create_Thumbnails)) return;
  core.Render().Batch_Create_Thumbnails();
}
