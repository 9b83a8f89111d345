// A tool page's real form docked into the real tool palette through the
// forms layer (the test command runs under Xvfb). Skips when no display
// can be opened.
#include <gtest/gtest.h>

#include <memory>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"
#include "support/fake_ui.h"
#include "ui/form_registry.h"
#include "ui/vexa_dialog.h"
#include "ui/wrappers.h"

// Declared by hand because no header carries it. The definition in dock_typing.cpp must keep this
// exact signature, or the test program will not link.
void TypeInto(TEdit* edit, const char* text);

namespace {
// A tool page's form: the ghost page with one edit box.
struct GhostPage : TVexaDialog<IGhostDialog> {
  GhostPage() : TVexaDialog(nullptr) {
    SetCaption("Pick Ghost Outline");
    SetBounds(0, 0, 240, 160);
    edit = new TEdit(this);
    edit->SetParent(this);
  }
  // These overrides do nothing, so the page takes no step of its own to close when it is told to
  // leave. Whether it stays open is then up to the core alone.
  int ContextSensitiveHelp(int, HWND) override { return -1; }
  void Set_All_Radio_Buttons() override {}
  void AssignFont() override {}
  void SetButtonLook() override {}
  void DoLeaveForm() override {}
  TEdit* edit;
};

// The real tool palette, the ghost page above, nothing else.
struct FormsUi : FakeUi {
  IVexaForm* CreateForm(const char* name, int arg) override {
    // Comparing through std::string matches the characters, not the pointers. Each request builds
    // a new page, so a changed pointer in the test below means the page was rebuilt.
    if (std::string(name) == "GhostDlg") return static_cast<IGhostDialog*>(new GhostPage);
    return MakeRegisteredForm(name, arg);
  }
};

struct Dock : ::testing::Test {
  void SetUp() override {
    // GTEST_SKIP returns from SetUp with ui and core still null. TearDown runs all the same, which
    // is why it tests core before using it.
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    Application->ResetForTests();
    ui = std::make_unique<FormsUi>();
    core = std::make_unique<TVexaBase>();
  }
  void TearDown() override {
    if (core) {
      // The dialogs are closed while the core and the user interface still exist. The interface
      // object is made before the core and released after it.
      core->Close_Modeless_Dialogs();
      core->Close_vexabase();
      core.reset();
      vexa = nullptr;
    }
    ui.reset();
    Application->ResetForTests();
  }
  static void settle() {
    // Handling one message can queue others, so a single pass may not be enough. The fixed count
    // keeps a steady stream of messages from hanging the test.
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
  }
  std::unique_ptr<FormsUi> ui;
  std::unique_ptr<TVexaBase> core;
};
}  // namespace

TEST_F(Dock, ToolPageStaysDockedWithItsStateAcrossWorkAreaSwitches) {
  core->Dialogs().Open_AlwaysOn_Dialogs();
  ASSERT_NE(ToolPaletteDlg, nullptr);
  auto* palette = dynamic_cast<TForm*>(ToolPaletteDlg->Get_Handle());
  ASSERT_NE(palette, nullptr);
  palette->Show();
  core->Dialogs().Open_Special_Page(7);
  ASSERT_NE(GhostDlg, nullptr);
  auto* page = static_cast<GhostPage*>(GhostDlg->Form());
  settle();
  EXPECT_EQ(page->Parent(), palette);
  // Docking is checked twice: by the parent the form reports and by the owner of the widget that
  // holds it.
  EXPECT_EQ(vclview::WidgetParentOwner(page), palette);
  EXPECT_EQ(page->Left(), 3);
  EXPECT_EQ(page->Top(), 2);
  EXPECT_TRUE(page->Visible());

  TypeInto(page->edit, "12.5");
  settle();
  ASSERT_EQ(page->edit->Text(), "12.5");

  // Area 3 tests leaving the first work area, and 0 tests coming back to it.
  for (int area : {3, 0}) {
    core->Commands().Cm_Switch_WorkArea(area);
    settle();
    EXPECT_EQ(core->currentModel, &core->workAreas[area]);
    // The null test turns a closed page into a failed comparison rather than a crash. ASSERT stops
    // here because the lines below use page, which would be stale if the page had been replaced.
    ASSERT_EQ(GhostDlg != nullptr ? static_cast<GhostPage*>(GhostDlg->Form()) : nullptr, page) << "area " << area;
    EXPECT_EQ(page->Parent(), palette);
    EXPECT_EQ(vclview::WidgetParentOwner(page), palette);
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(page->edit->Text(), "12.5");
  }
}
