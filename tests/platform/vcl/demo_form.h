// A small dialog built from a table, shared by the headless and the display tests.
#pragma once

#include "platform/vcl/vcl.h"

class TDemoDialog : public TForm {
public:
  explicit TDemoDialog(TComponent* owner) : TForm(owner) {
    SetCaption("Demo");
    SetBounds(100, 100, 360, 300);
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
