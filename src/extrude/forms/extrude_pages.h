// Two tool pages docked in the tool palette: "Join Polylines" (step red and
// blue outlines, join them, face them, save them) and "Pick Ghost Outline"
// (the outline shown behind the bevel profiles). Both only forward to the core.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TJoinDialog : public TVexaDialog<IJoinDialog> {
public:
  explicit TJoinDialog(TComponent* owner);
  ~TJoinDialog() override;
  void Form_Setup();
  void AssignFont() override;
  void SetButtonLook() override;
  void PageClose() override;
};

class TGhostDialog : public TVexaDialog<IGhostDialog> {
public:
  explicit TGhostDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  void DoLeaveForm() override;
  void LayersComboClick();
  int ContextSensitiveHelp(int message, HWND window) override;

  int layerIndex = -1;
};
