// Messages, the status bar and the other calls the core makes into the window side.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/dialog_globals.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/vcl/screen.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"

int TVexaBase::aka_MessageBox(const char* text, const char* title, int code) {
  bool yesNo = (code & 4) != 0;
  if (!text || !title) return yesNo ? 7 : 1;
  // Callers may build the text in msgText itself: never copy a buffer onto itself.
  if (text != msgText) {
    std::memmove(msgText, text, std::min(std::strlen(text), sizeof msgText - 1));
    msgText[std::min(std::strlen(text), sizeof msgText - 1)] = 0;
  }
  msgText[sizeof msgText - 1] = 0;
  if (title != msgTitle) {
    size_t n = std::min(std::strlen(title), sizeof msgTitle - 1);
    std::memmove(msgTitle, title, n);
    msgTitle[n] = 0;
  }
  msgTitle[sizeof msgTitle - 1] = 0;
  msgStyle = yesNo ? 4 : 0;
  msgNoDisplayAgain = 0;
  // A batch's quiet runs say on stderr what they left out or changed; the
  // batch keeps it for its closing box too, as Multi Open and the clip-map
  // save do. Failures the batch and Multi Open report themselves.
  const bool note = (code & 0xF0) == MB_ICONINFORMATION;
  const int keep = Commands().batchRunning ? TCommandsPart::kKeepNotes : Commands().keepSaid;
  if ((quietMode || unattendedRun) && !yesNo && (keep == TCommandsPart::kKeepAll || (keep && note)))
    Commands().batchProblems.notes.push_back(msgText);
  int confirmed = Do_MsgBoxDlg(0);
  if (yesNo) return confirmed == 1 ? 6 : 7;
  return 1;
}

bool TVexaBase::Ask_Unless_Silenced(const char* text, const char* title, int& askAgain) {
  if (!askAgain) return true;
  my_strcpy(msgText, sizeof msgText, text ? text : "");
  my_strcpy(msgTitle, sizeof msgTitle, title ? title : "");
  msgStyle = 4;
  msgNoDisplayAgain = 0;
  const bool yes = Do_MsgBoxDlg(1) == 1;
  if (msgNoDisplayAgain) askAgain = 0;
  return yes;
}

int TVexaBase::Do_MsgBoxDlg(int showNoDisplayBox) {
  // Quiet and unattended runs never wait for an answer: the text goes to
  // stderr and the box takes its default (OK, or No).
  if (quietMode || unattendedRun) {
    std::fprintf(stderr, "%s: %s\n", msgTitle, msgText);
    my_strcpy(quietMessage, sizeof quietMessage, msgText);
    return msgStyle == 4 ? 0 : 1;
  }
  // A box opened while another one waits must not take the outer box's
  // wrapper with it: the outer one is restored afterwards.
  WMsgBoxDialog* outer = MsgBoxDlg;
  WMsgBoxDialog* box = nullptr;
  try {
    box = NewWrapper<WMsgBoxDialog>(showNoDisplayBox);
  } catch (...) {
    MsgBoxDlg = outer;
    return 0;
  }
  MsgBoxDlg = box;
  int result = box->ShowModal();
  delete box;
  MsgBoxDlg = outer;
  return result;
}

void TVexaBase::Display_OutOfMemory_Msg(const char* name, unsigned int byteCount) {
  // A quiet run gets the same text on stderr (the box never waits there).
  // Memory that runs out while a file is read names the file first.
  char text[520];
  my_sprintf(text, sizeof text, "%s%sAllocating: %s\nByte Count: %u\n\nMemory could NOT be allocated.",
             Read_Budget().Open() ? inputPath : "", Read_Budget().Open() && inputPath[0] ? "\n" : "", name ? name : "",
             byteCount);
  aka_MessageBox(text, "Operation Aborted", MB_ICONWARNING);
}

void TVexaBase::Display_OutOfMemory_Msg64(const char* name, uint64_t byteCount) {
  Display_OutOfMemory_Msg(name, byteCount > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(byteCount));
}

void TVexaBase::Show_OS_LastError_Message(const char* title) {
  int code = errno;
  if (quietMode) return;
  VexaUi()->MessageBox(std::strerror(code), title ? title : "", MB_OK);
}

void TVexaBase::SetStatusbarText(const char* text) {
  if (statusHeld > 0) return;
  SetStatusbarText_Held(text);
}

void TVexaBase::SetStatusbarText_Held(const char* text) {
  char line[600] = {};
  if (text) {
    if (multiOpenActive)
      my_sprintf(line, sizeof line, "(File %d of %d) %s", multiOpenFileNumber, multiOpenFileCount, text);
    else
      my_sprintf(line, sizeof line, "%s", text);
  }
  VexaUi()->StatusText(line);
  // Shown at once: long passes report steps before they return to the loop.
  // A text that follows the last one shown within a frame's time waits for
  // the next cancel poll or the loop, which paint it: a read of thousands
  // of small layers would otherwise paint the bar thousands of times.
  using Clock = std::chrono::steady_clock;
  static Clock::time_point lastShown;
  const Clock::time_point now = Clock::now();
  if (MainForm && now - lastShown >= std::chrono::milliseconds(30)) {
    MainForm->Update();
    lastShown = Clock::now();
  }
}

void TVexaBase::Display_InMsg1(const char* text) { SetStatusbarText(text); }
void TVexaBase::Display_InMsg0() {}
void TVexaBase::Display_OutMsg1(const char* text) {
  char line[600] = {};
  if (text) my_sprintf(line, sizeof line, "%s", text);
  VexaUi()->StatusText(line);
  if (MainForm) MainForm->Update();
}

void TVexaBase::DisplayPercentRead_CheckAbort(void* handle, tag_INMEM_BUFFER* buffer) {
  Model().CheckCancelAbort();
  int64_t step = inputFileSize / 100;
  if (step < 1) step = 1;
  // Positions are 64-bit: files over 2 GB still show a sensible percentage.
  int64_t position = 0;
  if (!(buffer && Io().InMem_Position(buffer, &position)) && handle) position = Io().Handle_Position(handle);
  int64_t percent = position / step;
  if (percent > 100) percent = 100;
  if (percent < 0) percent = 0;
  currentModel->readProgress = int(percent);
  my_sprintf(msgText, sizeof msgText, "Percent Read: %d", int(percent));
  SetStatusbarText(msgText);
}

void TVexaBase::Display_Msg_PercentRead_CheckAbort(int done, int total) {
  Model().CheckCancelAbort();
  int step = total / 100;
  if (step < 1) return;
  int percent = done / step;
  if (percent > 100) percent = 100;
  my_sprintf(msgText, sizeof msgText, "Percent Read: %d", percent);
  SetStatusbarText(msgText);
}

void TVexaBase::Display_Msg_DxfCount() {
  my_sprintf(msgText, sizeof msgText, "Total Entities Created: %d", currentModel->dxfCount);
  SetStatusbarText(msgText);
}

void TVexaBase::Display_Camera_Settings() {
  const tag_VIEW_CAMERA* cam = currentModel->currentCamera;
  if (!MainForm || !cam) return;
  Core_Trace("Display_Camera_Settings");
  MainForm->Update_RotationMessages();
  MainForm->Set_CameraDistance_Text(FormatShowFloat(set.look.dropZerosDisplay, 6, cam->cameraDistance).c_str());
  MainForm->Set_CameraFieldOfView_Text(FormatShowFloat(set.look.dropZerosDisplay, 1, cam->fieldOfView).c_str());
}

void TVexaBase::SetCursor_Screen(int id) {
  if (cursorLocked) return;
  screenCursor = int16_t(id);
  Core_Trace("SetCursor_Screen");
  // While it is not the default it stands over every window's own cursor.
  Screen->SetCursor(id);
}
void TVexaBase::SetCursor_ScreenBusy() { SetCursor_Screen(-11); }
void TVexaBase::SetCursor_ScreenDefault() { SetCursor_Screen(0); }
void TVexaBase::SetCursor_Window(int id) {
  if (cursorLocked) return;
  windowCursor = id;
  Core_Trace("SetCursor_Window");
  if (!MainForm) return;
  MainForm->SetCursor(id);
  if (MainForm->Does_OglPanel_Exist()) MainForm->Set_OglPanel_Cursor(id);
}

void TVexaBase::SetCursor_WindowDefault() {
  const tag_OBJECT_DATA* m = currentModel;
  const tag_AREA_UI& a = AreaUi(m);
  static const int kVertex[6] = {31, 32, 33, 34, 35, 36}, kDrag[6] = {43, 44, 45, 46, 47, 48};
  int pick = a.vertexPickType;
  bool pickKnown = pick >= 0 && pick <= 5;
  int id = 0;
  if (m->toolMode >= kToolEditVertices && m->toolMode <= kToolOutlines) {
    switch (m->pickTool) {
      case 1:
        if (a.rotateGroupOn) id = 37;
        else if (a.scaleGroupOn) id = 38;
        else if (a.edgeSlideType) id = 39;
        else if (a.vertexSnapState) id = 40;
        else id = pickKnown ? kVertex[pick] : 0;
        break;
      case 2: id = a.edgeSlideType ? 39 : 42; break;
      case 3: id = pickKnown ? kDrag[pick] : 0; break;
      case 4: id = 41; break;
      case 6: id = 50; break;
      default: id = 0; break;
    }
  } else if (m->toolMode == kToolModifyQuads) {
    id = m->pickTool == 7 ? 28 : m->pickTool == 8 ? 29 : m->pickTool == 1 ? 30 : 0;
  }
  SetCursor_Window(id);
}

void TVexaBase::MyCursor_Hide() {}
void TVexaBase::MyCursor_Show() {}

void TVexaBase::Alloc_LayerTreeDlg() {
  try {
    currentModel->layerTreeDlg = NewWrapper<WLayerTreeDialog>();
  } catch (...) {
    currentModel->layerTreeDlg = nullptr;
  }
}

void TVexaBase::Free_LayerTreeDlg() {
  delete currentModel->layerTreeDlg;
  currentModel->layerTreeDlg = nullptr;
}

void TVexaBase::LayerTreeDlg_LayersTree_DeleteLayerNode(tag_DXF_LAYER* layer, int flag) {
  Layers().LayerTree_DeleteLayerNode(layer, flag);
}


void TVexaBase::aka_Free_IFF_Extrude(tag_IFF_EXTRUSION* record) {
  if (tmold) tmold->Free_IFF_Extrude(record);
}

void TVexaBase::aka_Free_DXF_Specials(tag_DXF_DATA* chunk) {
  if (rwdxf) rwdxf->Free_DXF_Specials(chunk);
}

void TVexaBase::aka_Clear_DXF_Header_Table() {
  if (rwdxf) rwdxf->Clear_DXF_Header_Table();
}
