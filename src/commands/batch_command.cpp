// File > Batch: the "Batch Convert" dialog, then the run over its list.
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "model/memory.h"
#include "model/mystring.h"

int TVexaBase::Add_Batch_Path(const char* path) {
  if (!path || !path[0]) return 0;
  tag_MY_FILE_PATH** tail = &batchPaths;
  for (; *tail; tail = &(*tail)->next)
    if (my_stricmp((*tail)->path, path) == 0) return 0;
  auto* node = Model_New<tag_MY_FILE_PATH>(1);
  if (!node) return 0;
  // A path that does not fit is refused whole, never listed cut.
  if (!my_strcpy(node->path, sizeof node->path, path)) {
    Model_Free(node);
    return 0;
  }
  *tail = node;
  return 1;
}

void TVexaBase::Run_Batch_Conversion() {
  unattendedRun = 1;
  quietMode = 1;
  inputType = 0;
  currentModel->dxfToDxfMode = 0;
  Set_importFlag();
  adjustCenterPoint = 0;
  holdCenterPoint = 0;
  Set_exportFlag();
  Set_maxIndexFlag();
  Do_Batch_Read();
  unattendedRun = 0;
  quietMode = 0;
}

void TVexaBase::Cm_File_Batch() {
  if (!Cm_Gate(410, 2)) return;
  errorCount = 0;
  viewAbort = 0;
  if (Dialogs().Do_BatchDlg() > 0) {
    Run_Batch_Conversion();
    // The files that could not be converted, once at the end rather than a
    // box per file that would stop the run.
    if (!batchProblems.empty()) {
      std::string text = "These files could not be converted:";
      for (const std::string& p : batchProblems) text += "\n" + p;
      if (text.size() > 519) text.replace(516, std::string::npos, "...");
      aka_MessageBox(text.c_str(), "Batch Convert", 48);
    }
  }
  MainForm_UpdateMenuItems();
}
