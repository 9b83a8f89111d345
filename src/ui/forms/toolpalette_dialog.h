// The empty borderless form that hosts the docked tool pages and the layer
// tree window inside the main window.
#pragma once

#include "ui/vexa_dialog.h"

class TToolPaletteDialog : public TVexaDialog<IToolPaletteDialog> {
public:
  explicit TToolPaletteDialog(TComponent* owner);
  void Form_Setup();
  void AssignFont() override;
  void Set_Control_Colors() {}
};
