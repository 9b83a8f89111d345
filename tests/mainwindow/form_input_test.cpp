// The main form's own input side without a display: the key panels, the
// fonts, the button look, the work-area marks and the message hook it
// installs.
#include <gtest/gtest.h>

#include <string>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "mainwindow/app_form.h"
#include "mainwindow/mainwindow_part.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/menus.h"
#include "support/fake_ui.h"
#include "support/files.h"
#include "headless_window.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "view/view_part.h"

namespace {

class FormInput : public HeadlessWindow {
protected:
  std::string Panel(const char* name) { return form->Find<TPanel>(name)->Caption().c_str(); }
};

TEST_F(FormInput, KeyPanelsFollowEveryEventAndAltNeedsTheHook) {
  TShiftState shiftAlt;
  shiftAlt << ssShift << ssAlt;
  form->FormMouseDown(mbLeft, shiftAlt, 5, 5);
  EXPECT_EQ(Panel("ShiftPanel"), "Shift");
  EXPECT_EQ(Panel("CtrlPanel"), "");
  EXPECT_EQ(Panel("AltPanel"), "");  // Alt comes only from the message hook
  form->FormMouseMove(TShiftState(ssCtrl), 6, 6);
  EXPECT_EQ(Panel("ShiftPanel"), "");
  EXPECT_EQ(Panel("CtrlPanel"), "Ctrl");
  EXPECT_EQ(vexa->ctrlHeld, 1);
  // The hook is installed; without a model Alt sets nothing.
  ASSERT_TRUE(Application->OnMessage);
  MSG alt{form->Handle(), WM_KEYDOWN, VK_MENU, 0, 0};
  bool handled = false;
  Application->OnMessage(alt, handled);
  EXPECT_EQ(vexa->View().altHeld, 0);
}

TEST_F(FormInput, ButtonLookFontsAndWorkAreaMarks) {
  auto* a = new TSpeedButton(form);
  auto* b = new TSpeedButton(form);
  vexa->set.look.tbButtonEdges = 1;
  RotateDlg = NewWrapper<WRotateDialog>();
  form->SetButtonLook();
  EXPECT_FALSE(a->Flat());
  EXPECT_FALSE(b->Flat());
  EXPECT_EQ(ui.forms["RotateDlg"]->calls.back().first, "SetButtonLook");
  vexa->set.look.tbButtonEdges = 0;
  form->SetButtonLook();
  EXPECT_TRUE(a->Flat());
  delete RotateDlg;
  RotateDlg = nullptr;

  // The dialog font becomes the form's; a button font without a platform
  // font leaves the applied flag unset.
  vexa->dialogFont->SetName("Courier New");
  TFont* kept = vexa->accentFont->font;
  vexa->accentFont->font = nullptr;
  vexa->MainWindow().mainFormFontsApplied = 0;
  form->AssignFont();
  EXPECT_EQ(std::string(form->Font()->Name().c_str()), "Courier New");
  EXPECT_EQ(vexa->MainWindow().mainFormFontsApplied, 0);
  vexa->accentFont->font = kept;
  form->AssignFont();
  EXPECT_EQ(vexa->MainWindow().mainFormFontsApplied, 1);

  // The main menu's "Work Area n" items.
  TMenuItem* items[3];
  for (int i = 0; i < 3; ++i) {
    items[i] = form->Find<TMenuItem>(("WorkArea" + std::to_string(i + 1)).c_str());
    ASSERT_NE(items[i], nullptr);
  }
  const int areas = vexa->workAreaCount;
  vexa->workAreaCount = 3;
  vexa->currentModel = &vexa->workAreas[1];
  form->Set_WorkArea_Document_Down();
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_FALSE(items[2]->Checked());
  vexa->currentModel = &vexa->workAreas[0];
  vexa->workAreaCount = areas;
}

}  // namespace
