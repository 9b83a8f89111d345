// The Measure tool page: switches measuring on, off, into pause and into
// continue; shows the current location, V1, V2, their deltas and distance,
// the obstruction vertex and the observer; runs swap, obstruction, clip and
// observer; and edits how the measurement is drawn. It keeps no state of its
// own: everything lives in the work area and the core.
#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "ui/vexa_dialog.h"

class TVexaBase;
struct tag_MESH_SLOT;

class TMeasureDialog : public TVexaDialog<IMeasureDialog> {
public:
  explicit TMeasureDialog(TComponent* owner);
  // Gone with the program's close too: the view does not measure without it.
  ~TMeasureDialog() override;

  void Form_Setup();
  void Display_Rubberband_Data(int kind) override;
  void Display_Locations0();
  void Display_Locations1();
  void Display_Locations2();
  void Display_LocationsObstruction();
  void Display_LocationsObserver();
  void Do_RGB_Panel(int index);
  void Pick_Color(int index);
  void RenderScene();
  void Set_All_Radio_Buttons() override {}
  void AssignFont() override;
  void SetButtonLook() override;
  void UpdateButtonStates() override;
  void DoLeaveForm() override;
  void DoContextSensitiveHelp(int topic);
  int ContextSensitiveHelp(int message, HWND window) override;
  // Placement on showing and after a move (design size kept as the limit).
  void FormShow();
  void WMExitSizeMove();
  void FormResize();

  int designHeight = 0, designWidth = 0;
  int keepMessage = 0;

private:
  TVexaBase* core() const;
  template <class T>
  T* C(const char* name) const {
    return Find<T>(name);
  }
  void SetNumber(const char* edit, double value);
  void SetSlotFields(const char* prefix, const tag_MESH_SLOT* slot, bool withLayer);
  // A size typed: line, point, obstruction point, observer line, observer
  // point, obstruction skip distance.
  void TakeSize(int i, double value);
  void UseObserverClick();
  void MeasureRadio(int mode);
  void RecordMonitor();
  int monitor_[7] = {};
};
