// The main form's input events, its key panels, its fonts and the look of
// its buttons. The view's mouse and the form's keys go to the core, with
// the core's Shift and Ctrl flags refreshed from every event first.
#include <string>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "mainwindow/app_form.h"
#include "mainwindow/mainwindow_part.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/menus.h"
#include "ui/forms/form_fit.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

// The mouse handlers go on whichever view is passed, while the form's own key, shortcut and move
// handlers are attached only when that view is the soft image. Wiring another view therefore
// leaves the form's handlers alone.
void TVexaAppForm::Wire_Input(TControl* view) {
  if (!view) return;
  view->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseDown(b, s, x, y); };
  view->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { FormMouseMove(s, x, y); };
  view->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
  view->OnDblClick = [](TObject*) {
    if (vexa) vexa->MainWindow().MainForm_FormMouseDoubleClick();
  };
  if (view != SoftImage()) {
    view->OnMouseEnter = [this](TObject*) { mouseOverView = 1; };
    view->OnMouseLeave = [this](TObject*) {
      // During mouse look the pointer may leave the view without clearing the flag, so
      // FormShortCut goes on telling the core that the pointer is over the view.
      if (vexa && !vexa->AreaUi().mouseLook) mouseOverView = 0;
    };
    return;
  }
  OnExitSizeMove = [this](TObject*) { WMExitSizeMove(); };
  OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState s) { FormKeyDown(key, s); };
  OnKeyUp = [this](TObject*, WORD& key, TShiftState s) { FormKeyUp(key, s); };
  OnShortCut = [this](TWMKey& key, bool& handled) { FormShortCut(key, handled); };
}

void TVexaAppForm::AppMessage(MSG& message, bool& handled) {
  if (!vexa) return;
  vexa->MainWindow().MainForm_AppMessage(message, handled);
}

// Passes on the key code and the pointer flag kept by the enter and leave handlers. The core
// answers through the handled reference.
void TVexaAppForm::FormShortCut(TWMKey& message, bool& handled) {
  if (vexa) vexa->MainWindow().MainForm_FormShortCut(message.CharCode, handled, mouseOverView);
}

void TVexaAppForm::FormMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!vexa) return;
  // The core's mouse handlers take no shift argument, so the two flags have to be right before
  // they are called.
  Set_ShiftCtrl(shift);
  vexa->MainWindow().MainForm_FormMouseDown(int(button), x, y);
  // The IPC client gets the raw shift bits, not the two flags.
  vexa->Ui().IPC_Client_FormMouseDown(int(button), int(shift.bits), x, y);
  // The platform's right double click arrives as a press marked double;
  // the hook has noted which button it was.
  if (button == mbRight && shift.Contains(ssDouble) && vexa) vexa->MainWindow().MainForm_FormMouseDoubleClick();
}

void TVexaAppForm::FormMouseMove(TShiftState shift, int x, int y) {
  if (!vexa) return;
  Set_ShiftCtrl(shift);
  vexa->MainWindow().MainForm_FormMouseMove(x, y);
  vexa->Ui().IPC_Client_MakeCurrent();
  vexa->Ui().IPC_Client_FormMouseMove(int(shift.bits), x, y);
}

void TVexaAppForm::FormMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!vexa) return;
  Set_ShiftCtrl(shift);
  vexa->MainWindow().MainForm_FormMouseUp(int(button), x, y);
}

namespace {
// A key event of the form: the modifiers first, then the core, which may change the key.
void Form_Key(TVexaAppForm& form, WORD& key, TShiftState shift, void (TMainWindowPart::*route)(unsigned short&)) {
  if (!vexa) return;
  form.Set_ShiftCtrl(shift);
  // The route takes an unsigned short by reference, so the key goes through a local and is copied
  // back. Without the copy back, a key the core changed or cleared would still reach the form as
  // it was pressed.
  unsigned short k = key;
  (vexa->MainWindow().*route)(k);
  key = k;
}
}  // namespace

void TVexaAppForm::FormKeyDown(WORD& key, TShiftState shift) {
  Form_Key(*this, key, shift, &TMainWindowPart::MainForm_FormKeyDown);
}

void TVexaAppForm::FormKeyUp(WORD& key, TShiftState shift) { Form_Key(*this, key, shift, &TMainWindowPart::MainForm_FormKeyUp); }

// Stores each modifier as 1 or 0 and then refreshes what is displayed. Mouse moves come through
// here as well, so the work done in Display_ShiftCtrl is repeated for each of them.
void TVexaAppForm::Set_ShiftCtrl(TShiftState shift) {
  if (!vexa) return;
  vexa->shiftHeld = shift.Contains(ssShift) ? 1 : 0;
  vexa->ctrlHeld = shift.Contains(ssCtrl) ? 1 : 0;
  Display_ShiftCtrl();
}

namespace {
std::string Numbered_Name(const char* stem, int n) { return stem + std::to_string(n); }
}  // namespace

// Gives the form the dialog font and the named toolbar buttons the accent font. When there is no
// accent font the method returns early, and mainFormFontsApplied keeps its earlier value although
// the recolour was already asked for.
void TVexaAppForm::AssignFont() {
  if (!vexa) return;
  vexa->MainWindow().workAreaRecolour = 1;
  if (vexa->dialogFont && vexa->dialogFont->font) Font()->Assign(*vexa->dialogFont->font);
  const TMy_Font* buttons = vexa->accentFont;
  if (!buttons || !buttons->font) return;
  // A name with no control on the toolbar is skipped.
  auto give = [&](const std::string& name) {
    if (TControl* c = ToolbarControl(name.c_str())) c->Font()->Assign(*buttons->font);
  };
  // The setup buttons are numbered from 0 to 4, but the area buttons from 1 to 12.
  for (int i = 0; i < 5; ++i) give(Numbered_Name("SelectToolbarSetup", i));
  for (int i = 1; i <= 12; ++i) give(Numbered_Name("Area", i));
  vexa->MainWindow().mainFormFontsApplied = 1;
}

void TVexaAppForm::SetButtonLook() {
  if (!vexa) return;
  // The setting asks for edges and flat is its opposite, so a zero tbButtonEdges gives flat
  // buttons.
  const bool flat = !vexa->set.look.tbButtonEdges;
  // Every speed button the form owns, wherever its bar put it.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(Components(i))) b->SetFlat(flat);
// A dialog whose global is null is passed over. The loop above reaches just the form's own
// components, so a dialog has to be named in this list to follow the setting.
#define VEXA_LOOK(dlg) \
  if (dlg) dlg->SetButtonLook();
  VEXA_LOOK(ImportDlg) VEXA_LOOK(LayerEditDlg) VEXA_LOOK(DemDlg) VEXA_LOOK(RotateDlg) VEXA_LOOK(ScaleDlg)
  VEXA_LOOK(JoinDlg) VEXA_LOOK(SlideDlg) VEXA_LOOK(SnapDlg) VEXA_LOOK(GhostDlg) VEXA_LOOK(MakeLakeDlg)
  VEXA_LOOK(LayerNameDlg) VEXA_LOOK(LayerReplacementNamesDlg) VEXA_LOOK(TransferDlg) VEXA_LOOK(LayerDeleteDlg)
  VEXA_LOOK(ModifyQuadsDlg) VEXA_LOOK(ObjectDlg) VEXA_LOOK(AvatarDlg) VEXA_LOOK(ExtrudeStlPlaneDlg)
  VEXA_LOOK(OglLightsDlg) VEXA_LOOK(AddTriangleDlg) VEXA_LOOK(VertexColorsDlg) VEXA_LOOK(DeleteCloudVertsDlg)
  VEXA_LOOK(MeasureDlg) VEXA_LOOK(CamerasDlg)
#undef VEXA_LOOK
}

void TVexaAppForm::Set_WorkArea_Document_Down() {
  if (!vexa) return;
  // The names built below stop at 12, as in AssignFont, however many work areas are open.
  const int count = std::min(vexa->workAreaCount, 12);
  for (int i = 0; i < count; ++i) {
    // The current area is found by its address. With workAreas[2] current, i is 2 and the button
    // Area3 goes down.
    if (vexa->currentModel != &vexa->workAreas[i]) continue;
    if (auto* b = dynamic_cast<TSpeedButton*>(ToolbarControl(Numbered_Name("Area", i + 1).c_str()))) b->SetDown(true);
    break;
  }
  // Each item in the range is written, checked or not, so the mark of the area just left is
  // cleared.
  for (int i = 0; i < count; ++i)
    if (TMenuItem* item = Find<TMenuItem>(Numbered_Name("WorkArea", i + 1).c_str()))
      item->SetChecked(vexa->currentModel == &vexa->workAreas[i]);
}

void TVexaAppForm::WndProc(MSG& msg) {
  // This message ends here and does not reach the base form; the rest take the usual way.
  if (msg.message == WM_USER + 2) {
    if (vexa) vexa->Ui().IPC_Client_UpdateStatusBar(msg);
    return;
  }
  TForm::WndProc(msg);
}

void TVexaAppForm::WMExitSizeMove() {
  // The window's own size stands for its design: only another monitor refits it.
  if (vexa) Refit_Form_After_Move(*vexa, this, monitorData_, Height(), Width());
}
