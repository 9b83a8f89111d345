// A small dialog built from a table, shared by the headless and the display tests.
#pragma once

#include "platform/vcl/vcl.h"

// Builds a dialog with one or more of each common control from a table, and gives tests a typed
// way to reach them by name. The constructor hands the table to BuildControls and then sets what
// the table has no column for, the results and the Cancel role of the two buttons. Separately,
// poll_for_cancel lets a test act like long-running work that checks for a cancel request without
// dispatching messages.
class TDemoDialog : public TForm {
public:
  explicit TDemoDialog(TComponent* owner) : TForm(owner) {
    SetCaption("Demo");
    SetBounds(100, 100, 360, 300);
    // Positions are relative to the parent: Fast at 4, 4 in Options at 8, 30 lies at 12, 34 on the
    // form. The tab sheets give no bounds because the page control places them. List items are
    // split at the newlines.
    BuildControls(this, {
        {ckCheckBox, "Smooth", "Smooth", "Smooth|Smooth the mesh", "", 8, 8, 120, 17},
        {ckPanel, "Options", "", "", "", 8, 30, 200, 60},
        {ckRadioButton, "Fast", "Fast", "", "Options", 4, 4, 80, 17},
        {ckRadioButton, "Fine", "Fine", "", "Options", 4, 24, 80, 17},
        {ckRadioGroup, "PickMode", "Pick Mode", "", "", 8, 96, 160, 80, "Single Vertex\nDrag Box\nLasso"},
        {ckComboBox, "Layers", "", "", "", 180, 96, 140, 21, "Layer 1\nLayer 2\nLayer 3"},
        {ckEdit, "Step", "1", "Step|Step of a drag", "", 180, 124, 80, 21},
        {ckTrackBar, "Speed", "", "", "", 180, 150, 160, 30},
        {ckPageControl, "Pages", "", "", "", 8, 184, 340, 70},
        {ckTabSheet, "General", "General", "", "Pages"},
        {ckTabSheet, "Action", "Action", "", "Pages"},
        {ckCheckBox, "Loop", "Loop", "", "Action", 4, 4, 80, 17},
        {ckButton, "OKButton", "OK", "", "", 200, 262, 70, 25},
        {ckButton, "CancelButton", "Cancel", "", "", 280, 262, 70, 25},
    });
    Find<TButton>("OKButton")->ModalResult = mrOk;
    Find<TButton>("CancelButton")->ModalResult = mrCancel;
    // Lets Esc press this button, so a modal run ends with mrCancel.
    Find<TButton>("CancelButton")->Cancel = true;
  }
  TCheckBox* Smooth() const { return Find<TCheckBox>("Smooth"); }
  TRadioButton* Fast() const { return Find<TRadioButton>("Fast"); }
  TRadioButton* Fine() const { return Find<TRadioButton>("Fine"); }
  TRadioGroup* PickMode() const { return Find<TRadioGroup>("PickMode"); }
  TComboBox* Layers() const { return Find<TComboBox>("Layers"); }
  TEdit* Step() const { return Find<TEdit>("Step"); }
  TTrackBar* Speed() const { return Find<TTrackBar>("Speed"); }
  TPageControl* Pages() const { return Find<TPageControl>("Pages"); }
  TButton* OK() const { return Find<TButton>("OKButton"); }
};

// What a long operation does between steps: look at the queue without
// dispatching; Esc, close and quit stop the work; pending input is dropped;
// the close request stays for the loop.
struct PollResult {
  bool esc = false, closeOrQuit = false;
  int dropped = 0;
};

inline PollResult poll_for_cancel() {
  PollResult r;
  // The low word flags what has newly arrived, so a poll with nothing new returns here with an
  // empty result.
  if (!(GetQueueStatus(QS_ALLINPUT) & 0xFFFF)) return r;
  MSG m;
  // PM_NOREMOVE keeps the request queued, so the main loop can still handle it after the work
  // stops.
  r.closeOrQuit = PeekMessageA(&m, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) ||
                  PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
  // The limit of 1000 is shared with the mouse loop below, so a steady stream of input cannot hold
  // the poll forever.
  while (r.dropped < 1000 && PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) r.esc = true;
    ++r.dropped;
  }
  while (r.dropped < 1000 && PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) ++r.dropped;
  return r;
}

