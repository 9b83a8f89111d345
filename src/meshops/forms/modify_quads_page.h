// The window of the "Modify Quads" tool page, docked in the tool palette: it
// shows the values of the page's logic (TModifyQuadsDialog) in its controls,
// hands typed text back before every action and runs the logic's handlers.
#pragma once

#include "meshops/forms/modify_quads.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// Makes the window side build this page for "Modify Quads".
void Register_ModifyQuads_Form();

class TModifyQuadsPage : public TVexaDialog<IModifyQuadsDialog> {
public:
  explicit TModifyQuadsPage(TComponent* owner);

  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  void PageClose() override;
  void UpdateButtonStates() override;
  void ReplaceLayer() override;
  void SetLayersComboBox() override;
  void ClearLayersComboBox() override;
  void ShowVertexValues() override;
  void ClearVertexValues() override;
  void Set_Total_Polygons() override;
  void Show_Quad_Bend_Degrees() override;
  void Show_Bent_Count() override;
  void DoVertexTranslation() override;
  void Set_ModeTriangle_Checked(int on) override;
  void Set_ModeQuad_Checked(int on) override;
  void Set_ModeVertex_Checked(int on) override;
  void Do_MakePlanar() override;
  void Do_FreeQuad() override;
  void Do_PolygonHide() override;

  TModifyQuadsDialog& Logic() { return logic_; }

private:
  // Typed text into the logic, `action`, then every value back into the controls.
  template <class F>
  void Act(F action) {
    Take_Edits();
    action();
    Show_Values();
  }
  void Take_Edits();
  void Show_Values();
  void Build();
  void Wire();
  // A radio button set from outside: on runs its click, off only clears it.
  void Set_Mode(const char* name, bool on, void (TModifyQuadsDialog::*click)());

  TModifyQuadsDialog logic_;
  // Set while the controls are filled, so that the clicks that setting a
  // check box or radio button fires do not act.
  bool showing_ = false;
};
