// "Cameras": the modeless, stay-on-top window that lists the current work
// area's cameras (entry 0 the work area's own camera, then the roaming
// cameras), designs one of them (eye, centre, up, field of view, axis locks
// and ranges), chooses the camera in use and its zoom lock, and walks it
// with five press-and-drag buttons.
#pragma once

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TCamerasDialog : public TVexaDialog<ICamerasDialog> {
public:
  explicit TCamerasDialog(TComponent* owner);

  void Form_Setup();
  void Display_Total_Cameras();
  void Set_DesignCameraID_List();
  void Set_ActiveCameraID_List();
  void Display_Design_Axis_Lock_Parameters();
  void Display_Design_FOV();
  void Display_Design_Roaming_Parameters();
  void Get_Design_Roaming_Data(int camera, int shown);
  void Set_Design_Axis_Lock_Parameters();
  void Set_Design_FOV();
  void Set_Design_Roaming_Parameters();
  // Get All and Set All.
  void GetAll();
  void SetAll();
  void RenderScene();
  void DoLeaveForm() override;
  void Set_All_Radio_Buttons() override {}
  void UpdateButtonStates() override {}
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  void SetSpecialButton(TSpeedButton* button, int id);
  // Step i (0 ahead/back .. 4 look up/down): shows the core's step, reads the edit into it.
  void Display_Step(int i);
  void FormShow();
  void FormResize();
  void WMExitSizeMove();

  int designCameraIndex = 0;
  int activeCameraIndex = 0;
  int getFromCameraId = 0;
  int asDisplayed = 0;
  double designEye[3] = {}, designCenter[3] = {};
  double designUp[3] = {0, 1, 0};  // renderer axes
  double designFov = 0;
  int axisLock[3] = {}, axisConstrain[3] = {};
  double constrainRange[3][2] = {};
  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};

private:
  std::string Number(double v) const;
  // The design boxes, each set on the camera as soon as it is taken.
  void Declare_Design_Boxes();
};
