// The menu bar by the keyboard, with real key events through the X server
// (the test command runs under Xvfb with a window manager): Alt+letter,
// F10 and Alt alone, letters inside an open menu, and the keys the program
// itself takes. Skips when no display or no test extension is there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/menu_highlight.h"
#include "platform/vcl/view.h"
#include "platform/xtest/xtest_input.h"
#include "tests/platform/vcl/display_fixture.h"

namespace {

// File (Open, Options, -, Exit), Edit (Undo, Redo), View (a hidden row,
// Grid, Zoom > In, Out), a greyed Tools and a Help the program marks itself,
// over a box to type into. The form takes Alt+H and F5 for itself.
class MenuKeys : public DisplayTest {
protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    if (!hand_.Ready()) GTEST_SKIP() << "the X server has no test extension";
    form_.SetBounds(60, 60, 420, 240);
    menu_ = new TMainMenu(&form_);
    TMenuItem* file = item(menu_->Items(), "File");
    item(file, "Open"), item(file, "Options"), item(file, "-"), item(file, "Exit");
    TMenuItem* edit = item(menu_->Items(), "Edit");
    item(edit, "Undo"), item(edit, "Redo");
    TMenuItem* view = item(menu_->Items(), "View");
    item(view, "Grid in view")->SetVisible(false);
    item(view, "Grid");
    TMenuItem* zoom = item(view, "Zoom");
    item(zoom, "In"), item(zoom, "Out");
    item(menu_->Items(), "Tools")->SetEnabled(false);
    item(item(menu_->Items(), "&Help"), "About");
    form_.SetMenu(menu_);
    BuildControls(&form_, {{ckEdit, "Box", "", "", "", 20, 20, 200, 24}});
    box_ = form_.Find<TEdit>("Box");
    form_.KeyPreview = true;
    form_.OnKeyDown = [this](TObject*, WORD& key, TShiftState s) {
      keys_.push_back(key);
      if ((key == 'H' && s.Contains(ssAlt)) || key == VK_F5) key = 0;
    };
    form_.Show();
    settle_a_while();
    ASSERT_TRUE(click_box());  // the window has the X focus
    keys_.clear();
  }
  void TearDown() override {
    hand_.Hold(xtest::kNone);
    vclview::CloseMenusAfter(0);  // no closer left armed for a later test
    settle_a_while(0.05);
    DisplayTest::TearDown();
  }
  TMenuItem* item(TMenuItem* parent, const char* caption) {
    auto* i = new TMenuItem(&form_);
    i->SetCaption(caption);
    i->OnClick = [this, caption](TObject*) { picked_.push_back(caption); };
    parent->Add(i);
    return i;
  }
  TMenuItem* find(const char* caption) const {
    for (const TMenuRow& r : menu_->Rows())
      if (r.item && r.item->Caption() == caption) return r.item;
    return nullptr;
  }
  static void settle_a_while(double seconds = 0.25) {
    const double end = TApplication::Now() + seconds;
    while (TApplication::Now() < end) {
      Application->ProcessMessages();
      vclview::DisplayWait(0.01);
    }
  }
  // The key, then `inside` 0.2 s later from within the menu it opened; the
  // row highlighted there is returned. The loop runs until the menus close;
  // one still open after three seconds is closed and fails the test.
  std::string key_then(const char* key, int modifiers, const std::function<void()>& inside) {
    vclview::CloseMenusAfter(3.0);
    auto seen = std::make_shared<std::string>();
    vclview::RunAfter(0.2, [this, seen, inside] {
      TMenuItem* lit = MenuHighlight(menu_);
      *seen = vclview::InputGrabbed() ? (lit ? lit->Caption().str() : "(none)") : "(no menu opened)";
      if (inside) inside();
    });
    hand_.Key(key, modifiers);
    for (int i = 0; i < 80 && (seen->empty() || vclview::InputGrabbed()); ++i) settle_a_while(0.05);
    settle_a_while(0.1);
    EXPECT_FALSE(vclview::MenuForcedClosed()) << key << ": the menu stayed open";
    return *seen;
  }
  // A key that should open no menu (one it opens closes after 3 s).
  void key(const char* name, int modifiers = xtest::kNone) {
    vclview::CloseMenusAfter(3.0);
    hand_.Key(name, modifiers);
    settle_a_while(0.1);
    EXPECT_FALSE(vclview::MenuForcedClosed()) << name << " opened a menu";
  }
  int bar_mode() { return vclview::MenuKeyboardTitle(&form_); }
  bool click_box() {
    int sx = 0, sy = 0;
    if (!vclview::ScreenPoint(box_, 10, 10, sx, sy)) return false;
    hand_.MoveTo(sx, sy);
    hand_.Press(xtest::kLeft);
    hand_.Release(xtest::kLeft);
    settle_a_while();
    return true;
  }

  xtest::TInput hand_;
  TForm form_{nullptr};
  TMainMenu* menu_ = nullptr;
  TEdit* box_ = nullptr;
  std::vector<std::string> picked_;
  std::vector<WORD> keys_;
};

TEST_F(MenuKeys, HotkeysAreDrawnAndMatchedWhileCaptionsStayAsSet) {
  EXPECT_EQ(find("Options")->ShownCaption(), "O&ptions");
  EXPECT_EQ(find("Exit")->ShownCaption(), "&Exit");
  EXPECT_EQ(find("Zoom")->ShownCaption(), "&Zoom");
  EXPECT_EQ(find("Options")->Caption(), "Options");
  // Alt+letter opens its title at the first row; a row's letter picks it,
  // in either case and past a hidden row above it.
  EXPECT_EQ(key_then("f", xtest::kAlt, [this] { hand_.Key("p"); }), "Open");
  EXPECT_EQ(key_then("e", xtest::kAlt, [this] { hand_.Key("r", xtest::kShift); }), "Undo");
  std::string zoomLit;
  EXPECT_EQ(key_then("v", xtest::kAlt,
                     [&] {
                       hand_.Key("z");
                       vclview::RunAfter(0.3, [&] {
                         if (TMenuItem* lit = MenuHighlight(menu_)) zoomLit = lit->Caption().str();
                         hand_.Key("o");
                       });
                     }),
            "Grid");
  EXPECT_EQ(zoomLit, "Zoom") << "the letter of a submenu lit another row";
  EXPECT_EQ(key_then("f", xtest::kAlt, [this] { hand_.Key("Return"); }), "Open");
  EXPECT_EQ(picked_, (std::vector<std::string>{"Options", "Redo", "Out", "Open"}));
  EXPECT_EQ(box_->Text(), "") << "a menu's letters went into the box";

  // No title of that letter, a greyed title, and an Alt+H the program takes
  // for itself: nothing opens and nothing is typed.
  keys_.clear();
  for (const char* k : {"q", "t", "h"}) EXPECT_EQ(key_then(k, xtest::kAlt, nullptr), "(no menu opened)") << k;
  EXPECT_EQ(keys_, (std::vector<WORD>{VK_MENU, 'Q', VK_MENU, 'T', VK_MENU, 'H'}));
  EXPECT_EQ(bar_mode(), -1);
  // The program's own keys still reach it; typing still reaches the box.
  keys_.clear();
  key("F5");
  key("s", xtest::kCtrl);
  key("a");
  EXPECT_EQ(box_->Text(), "a");
  EXPECT_EQ(keys_, (std::vector<WORD>{VK_F5, VK_CONTROL, 'S', 'A'}));
  EXPECT_EQ(picked_.size(), 4u);
}

TEST_F(MenuKeys, F10AndAltAlonePutTheBarInKeyboardMode) {
  key("F10");
  EXPECT_EQ(bar_mode(), 0);
  key("Right");
  EXPECT_EQ(bar_mode(), 1);
  key("Left"), key("Left");
  EXPECT_EQ(bar_mode(), 4) << "Left from the first title goes round to the last";
  key("Right"), key("Right"), key("Right"), key("Right"), key("Down");
  EXPECT_EQ(bar_mode(), 3) << "a greyed title opened or left the mode";
  key("Left"), key("Left");
  // Down opens the highlighted title at its first row; Escape goes back to
  // the title, Escape again leaves, and typing reaches the box again.
  EXPECT_EQ(key_then("Down", xtest::kNone, [this] { hand_.Key("Escape"); }), "Undo");
  EXPECT_EQ(bar_mode(), 1);
  key("Escape");
  EXPECT_EQ(bar_mode(), -1);
  key("a");
  EXPECT_EQ(box_->Text(), "a");

  // Alt pressed and let go alone toggles the mode; a letter there opens its
  // title without Alt; F10 inside an open menu leaves it all.
  key("Alt_L");
  EXPECT_EQ(bar_mode(), 0);
  EXPECT_EQ(key_then("e", xtest::kNone, [this] { hand_.Key("F10"); }), "Undo");
  EXPECT_EQ(bar_mode(), -1);
  key("Alt_L");
  EXPECT_EQ(bar_mode(), 0);
  key("Alt_L");
  EXPECT_EQ(bar_mode(), -1);
  // Alt with another key between is no tap; a click leaves the mode.
  hand_.Hold(xtest::kAlt);
  key("Shift_L");
  hand_.Hold(xtest::kNone);
  settle_a_while(0.15);
  EXPECT_EQ(bar_mode(), -1);
  key("F10");
  ASSERT_EQ(bar_mode(), 0);
  ASSERT_TRUE(click_box());
  EXPECT_EQ(bar_mode(), -1);
  EXPECT_EQ(box_->Text(), "a");
  EXPECT_TRUE(picked_.empty());
}

}  // namespace
