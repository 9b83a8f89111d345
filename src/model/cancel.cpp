// Cancel polling: long operations look at the queue without dispatching
// anything, stop on Esc or a quit or close request, and drop piled-up input.
#include "app/vexabase.h"
#include "model/model_part.h"
#include "model/upcalls.h"
#include "platform/win32/messages.h"

namespace {
// Both peeks use PM_NOREMOVE, so a quit or close message stays queued for the code that handles it
// later.
bool quitOrCloseWaiting() {
  if (SessionEndRequested()) return true;
  if (!GetQueueStatus(QS_POSTMESSAGE)) return false;
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) ||
         PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE);
}
}  // namespace

// Stops when the queue is empty, after 1000 messages, or when the same message comes twice in a
// row. WM_PAINT stays queued while its window has an invalid area, even with PM_REMOVE, so without
// the repeat test it would use up all the rounds.
void TModelPart::Clear_All_Messages() {
  MSG msg;
  UINT previous = 0;
  for (int i = 0; i < 1000; ++i) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    if (msg.message == previous) break;
    previous = msg.message;
  }
}

void TModelPart::CheckCancelAbort() {
  if (quitOrCloseWaiting()) {
    core.errorCount = 1;
    ++cancelsSeen;
    upcall::Mark_Cancel_Seen(core);
    if (core.currentModel->currentViewer) core.currentModel->currentViewer->abortRequest = 1;
    // Leaves before Clear_All_Messages, which could remove the very WM_QUIT or WM_CLOSE just seen.
    return;
  }
  MSG msg;
  while (GetInputState() > 0) {
    if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_UNICHAR, PM_REMOVE) && msg.wParam == VK_ESCAPE) {
      core.errorCount = 1;
      ++cancelsSeen;
      upcall::Mark_Cancel_Seen(core);
    }
  }
  Clear_All_Messages();
}

void TModelPart::CheckViewAbort() {
  if (quitOrCloseWaiting()) {
    core.errorCount = 1;
    core.viewAbort = 1;
    if (core.currentModel->currentViewer) core.currentModel->currentViewer->abortRequest = 1;
    return;
  }
  MSG msg;
  if (GetInputState() > 0) {
    while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_UNICHAR, PM_REMOVE)) {
      // Esc sets viewAbort here and leaves errorCount alone, unlike a quit or close request.
      if (msg.wParam == VK_ESCAPE) {
        core.viewAbort = 1;
        if (core.currentModel->avMode == kAvPlaying && core.currentModel->currentViewer)
          core.currentModel->currentViewer->abortRequest = 1;
      }
    }
  }
  // The last release of each button outlives the drop; a window that saw the press would otherwise
  // not learn that the button went up.
  MSG left{}, middle{}, right{};
  bool haveLeft = false, haveMiddle = false, haveRight = false;
  while (PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEHWHEEL, PM_REMOVE)) {
    if (msg.message == WM_LBUTTONUP) left = msg, haveLeft = true;
    if (msg.message == WM_MBUTTONUP) middle = msg, haveMiddle = true;
    if (msg.message == WM_RBUTTONUP) right = msg, haveRight = true;
  }
  Clear_All_Messages();
  // Posted only now, because Clear_All_Messages would take them off the queue again.
  if (haveLeft) PostMessageA(left.hwnd, left.message, left.wParam, left.lParam);
  if (haveMiddle) PostMessageA(middle.hwnd, middle.message, middle.wParam, middle.lParam);
  if (haveRight) PostMessageA(right.hwnd, right.message, right.wParam, right.lParam);
}
