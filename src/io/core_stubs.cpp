// Stand-ins for methods of the core and the model that the read path calls
// and whose owners have not landed them yet. Each keeps its place in the
// call order; its owner replaces it.
#include <string>

#include "app/vexabase.h"

void TVexaBase::Post_Read_Processing() {}
void TVexaBase::aka_UpdateWindow() {}
void TVexaBase::Close_Special_Modules() {}

// The open box through the window side; keeps the chosen path and filter index.
int TVexaBase::Do_OpenFileDlg(int, const char* filter, int filterIndex, const char*, const char*, const char* title) {
  std::string path;
  int index = filterIndex;
  if (!VexaUi()->OpenFileBox(title ? title : "", filter ? filter : "", &index, &path)) return 0;
  fileDlgName = path.c_str();
  fileDlgFilterIndex = index;
  return 1;
}
