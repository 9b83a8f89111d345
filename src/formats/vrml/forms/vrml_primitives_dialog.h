// "VRML Primitives": the sides of the cone and cylinder, the density of the
// sphere and the three crease angles that the VRML reader gives them.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this form for the dialog's runner.
void Register_VrmlPrimitives_Form();

class TVrmlPrimitivesDialog : public TVexaDialog<IVrmlPrimitivesDialog> {
public:
  explicit TVrmlPrimitivesDialog(TComponent* owner);
  void Form_Setup();
  void SetCreaseAngles();
  // False after naming a box that holds no angle from 0 to pi.
  bool GetCreaseAngles();
  void Set_All_Radio_Buttons();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
};
