/*
 * Reads dropped files one after another through the core's single input path. Each path is put in
 * place first, because the identifier takes no path of its own, and the old path comes back when
 * the file is not known or the present work may not be replaced. A file that passes is read and,
 * if a model results, shown in a reopened viewer.
 */
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "mainwindow/app_form.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "view/view_part.h"

void Drop_Files(TVexaBase& core, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    // A path exactly as long as the buffer is refused too, since the closing zero needs a byte.
    if (file.size() >= sizeof core.inputPath) {
      core.aka_MessageBox("A dropped file's path is too long and was skipped.", "Open", MB_ICONWARNING);
      continue;
    }
    char kept[sizeof core.inputPath];
    my_strcpy(kept, sizeof kept, core.inputPath);
    const int keptType = core.set.io.inputType;
    my_strcpy(core.inputPath, sizeof core.inputPath, file.c_str());
    // The identifier tells the user itself when it does not know the file.
    if (core.Io().Universal_File_Indentifier() < 1) {
      my_strcpy(core.inputPath, sizeof core.inputPath, kept);
      continue;
    }
    // A refusal here ends the whole drop, not just this file.
    if (core.currentModel->firstDXF && !core.Model().May_Replace_Work()) {
      my_strcpy(core.inputPath, sizeof core.inputPath, kept);
      break;
    }
    core.Io().Clear_For_Read(core.importFileKind, kept, keptType);
    core.SetCursor_WindowDefault();
    core.errorCount = 0;
    core.viewAbort = 0;
    core.inputFolder[0] = core.inputFileName[0] = core.inputFormatLabel[0] = 0;
    core.Io().Do_Read_Files();
    if (core.currentModel->firstDXF) {
      core.View().aka_Close_Viewer(1);
      core.View().aka_Open_Viewer();
      core.View().aka_View_3D();
    }
  }
  core.MainForm_UpdateMenuItems();
}
