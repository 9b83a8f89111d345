// "Convert Layer Color To UV and Texture": the picture type, chart size,
// white and merge options and the picture's folder and name of the colour
// chart. Every change goes straight into the work area's options; Cancel
// only skips the conversion.
#pragma once

#include <string>

#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TConvertLayerColorDialog : public TVexaDialog<IConvertLayerColorDialog> {
public:
  explicit TConvertLayerColorDialog(TComponent* owner);

  void Form_Setup();
  void Display_Texture_FileName();
  void Set_All_Radio_Buttons();
  void TextureBrowseClick();
  int ContextSensitiveHelp(int message, HWND window) override;

  // The picture's path in parts; the extension keeps its dot.
  std::string folder, name, extension;
  bool settingUp = false;
  int designHeight = 0, designWidth = 0;
  tag_MONITOR_DATA monitorData = {};

private:
  bool Blocked(int topic);
};
