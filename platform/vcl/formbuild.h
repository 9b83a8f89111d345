// Forms from tables: one row per control, in creation order, so a dialog's
// control list reads like its description and tests find controls by name.
#pragma once

#include <functional>
#include <initializer_list>

#include "platform/vcl/forms.h"

class TSpeedButton;

struct TControlDef {
  TControlKind kind;
  const char* name;
  const char* caption = "";
  const char* hint = "";    // "short|long"
  const char* parent = "";  // a control named earlier; "" = the form
  int left = 0, top = 0;
  int width = 0, height = 0;  // 0 keeps the kind's default size
  const char* items = "";     // lines for radio groups, combo and list boxes
};

// Makes a control of the kind, owned by owner (no parent yet).
TControl* CreateControl(TControlKind kind, TComponent* owner);
// Creates the rows' controls on the form, owned by it. A row whose parent
// is not found, or whose name is taken, raises Exception.
void BuildControls(TForm* form, std::initializer_list<TControlDef> rows);

// A speed button row without a caption and not a standard button
// (stdctrls.h) gets the picture the program gives for its name. The source
// returns false when it has none.
using TButtonPictureSource = std::function<bool(TSpeedButton& button)>;
void SetButtonPictureSource(TButtonPictureSource source);
