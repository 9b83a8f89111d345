// The commands of the grid conversions. The File menu's "Convert Bitmap To
// XYZ ...": a picture is read into the 8-bit input map in its XYZ mode, which
// hands it to the XYZ writer of the extrusion engine; the work area stays
// empty. Then a grid to a mesh, a mesh to a grid, and contour lines to a grid.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

void TCommandsPart::Cm_Convert_Bitmap_To_XYZ() {
  if (!Cm_Gate(kCmd_Convert_Bitmap_To_XYZ)) return;
  if (core.currentModel->firstDXF) return;
  core.Free_Object_Data_Memory();
  core.errorCount = 0;
  core.viewAbort = 0;
  const char* remembered = core.Io().inFolders[kKindPicture];
  if (remembered[0] && core.Io().MyFileExists(remembered)) my_strcpy(core.inputPath, sizeof core.inputPath, remembered);
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, folder[260] = {};
  my_fnsplit(core.inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  my_sprintf(folder, sizeof folder, "%s%s", drive, dir);
  char filter[1024];
  core.Textures().Set_Texture_Read_Filter(filter, sizeof filter, 3);
  if (core.Dialogs().Do_OpenFileDlg(0x1000 | 0x800, filter, 1, folder, core.inputPath, nullptr) &&
      my_strcpy(core.inputPath, sizeof core.inputPath, core.fileDlgName.c_str())) {
    my_strcpy(core.Io().inFolders[kKindPicture], sizeof core.Io().inFolders[kKindPicture], core.inputPath);
    TKeepValues kept;
    kept.Set(core.Textures().bitmapConvertMode, 2);
    core.Textures().Read_inputMap8_File(core.inputPath);
  }
  core.Free_Object_Data_Memory();
  core.errorCount = 0;
  core.viewAbort = 0;
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Dem_Convert_To_3D() {
  if (!Cm_Gate(kCmd_Dem_Convert_To_3D)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->demActive || !m->firstDXF || !m->viewOpen) return;
  // No writer is asked while the grid is converted.
  {
    TKeepValues kept;
    kept.Set(core.exportFileKind, kKindDxf);
    kept.Set(core.set.out.outputType, kOutDxf);
    core.TerrainFormats().Convert_DEM_To_3D();
  }
  // The work area now holds a mesh: the grid's menus and buttons go.
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Convert_Mesh_To_Dem() {
  if (!Cm_Gate(kCmd_Tools_Convert_Mesh_To_Dem)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m && m->firstDXF && !m->demActive) {
    core.Dialogs().Close_Special_Modules();
    if (core.quietMode || core.unattendedRun) {
      // Quiet runs never ask: the grid follows the settings as they stand.
      core.TerrainFormats().Get_Mesh_To_Dem_Size();
      if (core.TerrainFormats().Calculate_Mesh_To_Dem_Data()) core.TerrainFormats().Convert_Mesh_To_Dem();
    } else if (core.Dialogs().Do_MeshToDemDlg()) {
      core.TerrainFormats().Convert_Mesh_To_Dem();
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Convert_Contour_Lines_To_Dem() {
  if (!Cm_Gate(kCmd_Tools_Convert_Contour_Lines_To_Dem)) return;
  if (core.currentModel->firstDXF && !core.currentModel->demActive) {
    core.Dialogs().Close_Special_Modules();
    core.TerrainFormats().aka_Convert_Contour_Lines_To_Dem();
  }
  core.MainForm_UpdateMenuItems();
}
