// The camera controls on the main form's toolbars: seven press-and-drag
// buttons, the distance and field-of-view edits and the three angle panels.
#pragma once

#include "platform/vcl/controls.h"

class TForm;
class TVexaBase;

// Hooks the controls' mouse and key events (the controls exist already).
void Wire_Camera_Controls(TForm* form);

// The handlers, callable without the events.
void Camera_Button_MouseDown(TForm* form, const char* name, TMouseButton button);
void FieldOfViewCamera_MouseMove();
void FieldOfViewCamera_MouseUp();
void Camera_Edit_Click(const char* name);
// The camera takes a distance or field of view typed into its box.
void Take_Camera_Value(const char* name, double value);
// Writes the camera's angles into MsgXR, MsgYR and MsgZR.
void Update_Rotation_Messages(TForm* form);
