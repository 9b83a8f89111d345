// The toolbar button placement window ("Button Placement"): the settings of
// the current toolbar layout, the move, park and store tools, the default
// sets and the layout's name. One instance lives for the whole run; it shows
// inside the main window while the toolbars are customised.
#pragma once

#include "platform/vcl/forms.h"

class TGroupBox;
class TVexaBase;

class TButtonPlaceDialog : public TForm {
public:
  TButtonPlaceDialog();
  // The size it is drawn at; a small main window shrinks it.
  static constexpr int kDrawnWidth = 760, kDrawnHeight = 590;
  // Stored controls belong to the main form: they leave the storage box
  // before it goes.
  ~TButtonPlaceDialog() override;

  void Set_Parent(TWinControl* parent) { SetParent(parent); }
  TWinControl* Get_Parent() const { return Parent(); }
  // The storage area, bar 0 of the layouts.
  TGroupBox* Storage() const { return storage_; }

  void Form_Setup();
  void DisplaySetup();
  void Set_All_Radio_Buttons();
  void Set_Layout_Radio_Buttons();
  void AssignFont();
  void SetButtonLook();
  void Set_Control_Colors() {}
  // Shows the control's topic while context help is on.
  void DoContextSensitiveHelp(int topic);
  void ContextHelpClick(TObject* sender);
  void GetCurrentToolbarName();
  void DoResize();
  void DoSwitchSetup(int layout);
  void SetUpperRows(int rows);
  void SetLowerRows(int rows);
  void SetVerticalColumns(int columns);
  void SetGap(int gap);
  void SetDefaults(int which);
  void OKClick();

  int updatingControls = 0;

private:
  void Build();
  void Wire();
  void FormShow();
  // True when a click of a check box, radio button or combo box must do nothing.
  bool Idle() const;
  void Check(const char* name, bool on);
  TGroupBox* storage_ = nullptr;
};

// "Modify Toolbars ...": opens the placement window inside the main window
// and turns customising on.
void Modify_Toolbars(TVexaBase& core);
