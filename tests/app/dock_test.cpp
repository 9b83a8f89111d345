// A tool page's real form docked into the real tool palette through the
// forms layer (the test command runs under Xvfb). Skips when no display
// can be opened.
#include <gtest/gtest.h>

#include <memory>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"
#include "support/fake_ui.h"
#include "ui/wrappers.h"

void TypeInto(TEdit* edit, const char* text);

namespace {
// The window side of a page: a form holding one edit box.
struct FormPage : TVexaForm {
  explicit FormPage(const char* name) : form(new TForm(nullptr)) {
    form->SetCaption(name);
    form->SetBounds(0, 0, 240, 160);
    edit = new TEdit(form.get());
    edit->SetParent(form.get());
  }
  void Show() override { form->Show(); }
  void Hide() override { form->Hide(); }
  void Set_Parent(HWND p) override { form->SetParent(static_cast<TWinControl*>(p)); }
  HWND Get_Handle() override { return form->Handle(); }
  void Set_Position(int l, int t) override { form->SetBounds(l, t, form->Width(), form->Height()); }
  std::unique_ptr<TForm> form;
  TEdit* edit;
};

struct FormsUi : FakeUi {
  TVexaForm* CreateForm(const char* name) override { return new FormPage(name); }
};

struct Dock : ::testing::Test {
  void SetUp() override {
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    Application->ResetForTests();
    ui = std::make_unique<FormsUi>();
    core = std::make_unique<TVexaBase>();
  }
  void TearDown() override {
    if (core) {
      core->Close_Modeless_Dialogs();
      core->Close_vexabase();
      core.reset();
      vexa = nullptr;
    }
    ui.reset();
    Application->ResetForTests();
  }
  static void settle() {
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
  }
  static FormPage* Page(WDialog* w) { return static_cast<FormPage*>(w->Form()); }
  std::unique_ptr<FormsUi> ui;
  std::unique_ptr<TVexaBase> core;
};
}  // namespace

TEST_F(Dock, ToolPageStaysDockedWithItsStateAcrossWorkAreaSwitches) {
  core->Open_AlwaysOn_Dialogs();
  ASSERT_NE(ToolPaletteDlg, nullptr);
  TForm* palette = Page(ToolPaletteDlg)->form.get();
  palette->Show();
  core->Open_Special_Page(7);
  ASSERT_NE(GhostDlg, nullptr);
  FormPage* page = Page(GhostDlg);
  settle();
  EXPECT_EQ(page->form->Parent(), palette);
  EXPECT_EQ(vclview::WidgetParentOwner(page->form.get()), palette);
  EXPECT_EQ(page->form->Left(), 3);
  EXPECT_EQ(page->form->Top(), 2);
  EXPECT_TRUE(page->form->Visible());

  TypeInto(page->edit, "12.5");
  settle();
  ASSERT_EQ(page->edit->Text(), "12.5");

  for (int area : {3, 0}) {
    core->Cm_Switch_WorkArea(area);
    settle();
    EXPECT_EQ(core->currentModel, &core->workAreas[area]);
    ASSERT_EQ(GhostDlg != nullptr ? Page(GhostDlg) : nullptr, page) << "area " << area;
    EXPECT_EQ(page->form->Parent(), palette);
    EXPECT_EQ(vclview::WidgetParentOwner(page->form.get()), palette);
    EXPECT_TRUE(page->form->Visible());
    EXPECT_EQ(page->edit->Text(), "12.5");
  }
}
