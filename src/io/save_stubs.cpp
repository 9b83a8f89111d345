// Stand-ins for steps of other subsystems that the save calls, until their
// owners land them: the save box and the message dialog through the window
// side, and steps that do nothing yet.
#include <cstdio>
#include <string>

#include "app/vexabase.h"

int TVexaBase::Do_MySaveFileDlg(uint32_t, const char* filter, int filterIndex, const char*, const char* fileName,
                                const char* title) {
  std::string path = fileName ? fileName : "";
  int index = filterIndex;
  if (!VexaUi()->SaveFileBox(title ? title : "", filter ? filter : "", &index, &path)) return 0;
  fileDlgName = path.c_str();
  fileDlgFilterIndex = index;
  return 1;
}

// 1 for Yes or OK. Silent runs never wait: the text goes to stderr and the
// box takes No.
int TVexaBase::Do_MsgBoxDlg(int) {
  if (quietMode || unattendedRun) {
    std::fprintf(stderr, "%s: %s\n", msgTitle, msgText);
    return msgStyle == 4 ? 0 : 1;
  }
  int answer = VexaUi()->MessageBox(msgText, msgTitle, msgStyle);
  return msgStyle == 4 ? (answer == 6 ? 1 : 0) : 1;
}

void TVexaBase::Check_Split_DXF_Data() {}
void TVexaBase::Setup_Polygon_Reduce_Save_Legacy(int) {}
void TVexaBase::Cleanup_Polygon_Reduce_Save_Legacy() {}
void TVexaBase::Copy_Textures_On_Save() {}
void TVexaBase::Write_OutScaleFactor() {}
