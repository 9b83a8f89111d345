// Messages, the status bar and the other calls the core makes into the window side.
#include <cstdio>
#include <cstring>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "model/mystring.h"

int TVexaBase::aka_MessageBox(const char* text, const char* title, int code) {
  bool yesNo = (code & 4) != 0;
  if (!text || !title) return yesNo ? 7 : 1;
  my_strncpy(msgText, sizeof msgText, text, sizeof msgText - 1);
  msgText[sizeof msgText - 1] = 0;
  my_strncpy(msgTitle, sizeof msgTitle, title, sizeof msgTitle - 1);
  msgTitle[sizeof msgTitle - 1] = 0;
  msgStyle = yesNo ? 4 : 0;
  int answer = VexaUi()->MessageBox(msgText, msgTitle, msgStyle);
  if (yesNo) return answer == 6 ? 6 : 7;
  return 1;
}

void TVexaBase::Display_OutOfMemory_Msg(const char* name, unsigned int byteCount) {
  if (quietMode) return;
  char text[520];
  my_sprintf(text, sizeof text, "Allocating: %s\nByte Count: %u\n\nMemory could NOT be allocated.", name ? name : "",
             byteCount);
  aka_MessageBox(text, "Operation Aborted", 48);
}

void TVexaBase::Display_OutOfMemory_Msg64(const char* name, uint64_t byteCount) {
  Display_OutOfMemory_Msg(name, byteCount > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(byteCount));
}

void TVexaBase::SetStatusbarText(const char* text) {
  char line[600] = {};
  if (text) {
    if (multiOpenActive)
      my_sprintf(line, sizeof line, "(File %d of %d) %s", multiOpenFileNumber, multiOpenFileCount, text);
    else
      my_sprintf(line, sizeof line, "%s", text);
  }
  VexaUi()->StatusText(line);
}

int TVexaBase::Get_Monitor_Data(HWND window, tag_MONITOR_DATA* record) {
  if (!window || !record) return 0;
  if (!VexaUi()->MonitorData(window, record)) return 0;
  return (record->width != 0 && record->height != 0) ? 1 : 0;
}

void TVexaBase::Alloc_LayerTreeDlg() {
  try {
    currentModel->layerTreeDlg = VexaUi()->CreateLayerTreeDialog();
  } catch (...) {
    currentModel->layerTreeDlg = nullptr;
  }
}

void TVexaBase::Free_LayerTreeDlg() {
  delete currentModel->layerTreeDlg;
  currentModel->layerTreeDlg = nullptr;
}

void TVexaBase::LayerTreeDlg_LayersTree_DeleteLayerNode(tag_DXF_LAYER*, int) {
  if (currentModel->layerTreeDlg) VexaUi()->Event("LayerTreeDlg_LayersTree_DeleteLayerNode");
}

void TVexaBase::MainForm_OGL_Free_DisplayList(tag_DXF_LAYER*) { VexaUi()->Event("MainForm_OGL_Free_DisplayList"); }

void TVexaBase::aka_Free_IFF_Extrude(tag_IFF_EXTRUSION* record) {
  if (tmold) tmold->Free_IFF_Extrude(record);
}

void TVexaBase::aka_Free_DXF_Specials(tag_DXF_DATA* chunk) {
  if (rwdxf) rwdxf->Free_DXF_Specials(chunk);
}

void TVexaBase::aka_Clear_DXF_Header_Table() {
  if (rwdxf) rwdxf->Clear_DXF_Header_Table();
}
