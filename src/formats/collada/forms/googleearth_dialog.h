// "Output For Google Earth": the placement settings of the current work
// area as the KMZ writer is about to store them. Latitudes and longitudes
// are edited as degrees, minutes and seconds with a hemisphere button; OK
// writes everything back into the record, Cancel leaves it as it was.
#pragma once

#include "formats/collada/ge_dms.h"
#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TTypedBoxes;

// Makes the window side build this form for the dialog's runner.
void Register_GoogleEarthOut_Form();

class TGoogleEarthOutDialog : public TVexaDialog<IGoogleEarthOutDialog> {
public:
  explicit TGoogleEarthOutDialog(TComponent* owner);

  void Form_Setup();
  void Display_LookAt_Latitude_Longitude();
  void Display_Model_Latitude_Longitude();
  void Display_Latitude_Longitude_Signs();
  void Set_All_Radio_Buttons();
  void OKClick();
  void CancelClick();
  void CopyLatitudeLongitudeClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);

  // The working copy of the numbers shown.
  tag_DMS lookAtLatitude, lookAtLongitude, modelLatitude, modelLongitude;
  int lookAtAltitudeMode = 1, modelAltitudeMode = 1;
  double lookAtAltitude = 0, lookAtHeading = 0, lookAtTilt = 0, lookAtRange = 0;
  double modelAltitude = 0, modelHeading = 0, modelTilt = 0, modelRoll = 0;
  double modelScale[3] = {1, 1, 1};

  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};

private:
  void Display_DMS(const char* prefix, const tag_DMS& dms);
  void Declare_Boxes();
  // The degrees, minutes and seconds typed; those refused stay as they were.
  void Get_DMS(TTypedBoxes& typed, const char* prefix, tag_DMS* dms);
  void Show_Number(const char* edit, double value);
  void SignClick(tag_DMS* angle, int topic);
};
