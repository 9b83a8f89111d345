// The File menu's "Convert Bitmap To XYZ ...": a picture is read into the
// 8-bit input map in its XYZ mode, which hands it to the XYZ writer of the
// extrusion engine. The work area stays empty.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

void TVexaBase::Cm_Convert_Bitmap_To_XYZ() {
  if (!Cm_Gate(1451, -1)) return;
  if (currentModel->firstDXF) return;
  Free_Object_Data_Memory();
  errorCount = 0;
  viewAbort = 0;
  const char* remembered = inFolders[kKindPicture];
  if (remembered[0] && Io().MyFileExists(remembered)) my_strcpy(inputPath, sizeof inputPath, remembered);
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, folder[260] = {};
  my_fnsplit(inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  my_sprintf(folder, sizeof folder, "%s%s", drive, dir);
  char filter[1024];
  Textures().Set_Texture_Read_Filter(filter, sizeof filter, 3);
  if (Dialogs().Do_OpenFileDlg(0x1000 | 0x800, filter, 1, folder, inputPath, nullptr) &&
      my_strcpy(inputPath, sizeof inputPath, fileDlgName.c_str())) {
    my_strcpy(inFolders[kKindPicture], sizeof inFolders[kKindPicture], inputPath);
    TKeepValues kept;
    kept.Set(Textures().bitmapConvertMode, 2);
    Textures().Read_inputMap8_File(inputPath);
  }
  Free_Object_Data_Memory();
  errorCount = 0;
  viewAbort = 0;
  MainForm_UpdateMenuItems();
}
