// The two key-frame dialogs the scene writers show before they write an
// avatar's animation: "Write Key Frames to DirectX File" and "Write Key
// Frames to MTX File". Both edit core settings only and have no Cancel:
// closing the window otherwise keeps the edits' settings as they were.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TDirectxAnimDialog : public TVexaDialog<IDirectxAnimDialog> {
public:
  explicit TDirectxAnimDialog(TComponent* owner);
  void Form_Setup();
  void OKClick();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};

class TMtxAnimDialog : public TVexaDialog<IMtxAnimDialog> {
public:
  explicit TMtxAnimDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  void OKClick();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
