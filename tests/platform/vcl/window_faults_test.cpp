// Faults a user met in real windows, each pinned on a display (the test
// command runs under Xvfb): page controls that walked on tab clicks, clicks
// that missed what was drawn, caption-less buttons, modal forms without a
// way out, menus that let input through. Skips when no display opens.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/vcl/filebox.h"
#include "platform/vcl/view.h"
#include "platform/xtest/xtest_input.h"
#include "tests/platform/vcl/display_fixture.h"

namespace {

constexpr unsigned kEscapeKey = 0xff1b, kReturnKey = 0xff0d;

class WindowFaults : public DisplayTest {
protected:
  // Lets the display map the window and answer what is queued.
  static void settle_a_while() {
    const double end = TApplication::Now() + 0.2;
    while (TApplication::Now() < end) {
      Application->ProcessMessages();
      vclview::DisplayWait(0.01);
    }
  }
};

// A window hung in the toolkit's read of its wake-up pipe: a loop nested in
// the same round (a menu opened by a click) had taken the wake-up the round's
// select had seen. Once the display is open, no pipe the program reads can
// block it.
TEST_F(WindowFaults, NoPipeTheLoopReadsCanBlockIt) {
  int pipes = 0;
  for (int fd = 3; fd < 1024; ++fd) {
    const int flags = fcntl(fd, F_GETFL);
    struct stat st {};
    if (flags == -1 || fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || (flags & O_ACCMODE) != O_RDONLY) continue;
    ++pipes;
    EXPECT_NE(flags & O_NONBLOCK, 0) << "pipe " << fd << " is read blocking";
  }
  EXPECT_GT(pipes, 0) << "the loop's wake-up pipe was not found";
}

// Runs the form modally; `act` runs once its window shows. A form still
// open two seconds later is cancelled and counts as stuck.
int run_modal(TForm& form, const std::function<void()>& act, bool* stuck = nullptr) {
  TTimer timer(nullptr);
  timer.SetInterval(40);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    if (ticks == 4) act();
    if (ticks == 50) {
      if (stuck) *stuck = true;
      form.SetModalResult(mrCancel);
    }
  };
  return form.ShowModal();
}

TEST_F(WindowFaults, TabClicksLeaveThePageControlInPlace) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 420, 320);
  // One page control on the form itself, one inside a panel and a frame.
  BuildControls(&form, {
      {ckPageControl, "Pages", "", "", "", 8, 8, 400, 130},
      {ckTabSheet, "First", "First", "", "Pages"},
      {ckTabSheet, "Second", "Second", "", "Pages"},
      {ckTabSheet, "Third", "Third", "", "Pages"},
      {ckButton, "Go", "Go", "", "First", 8, 8, 80, 25},
      {ckCheckBox, "Keep", "Keep", "", "Second", 8, 8, 80, 17},
      {ckEdit, "Name", "", "", "Third", 8, 8, 120, 21},
      {ckPanel, "Outer", "", "", "", 10, 144, 400, 166},
      {ckGroupBox, "Frame", "Frame", "", "Outer", 6, 8, 386, 150},
      {ckPageControl, "Inner", "", "", "Frame", 8, 20, 368, 120},
      {ckTabSheet, "InnerA", "A", "", "Inner"},
      {ckTabSheet, "InnerB", "B", "", "Inner"},
  });
  auto* pages = form.Find<TPageControl>("Pages");
  auto* inner = form.Find<TPageControl>("Inner");
  form.Show();
  settle_a_while();
  const auto before = vclview::DrawnPlaces(&form);
  for (int round = 0; round < 3; ++round)
    for (int tab : {1, 2, 0}) {
      ASSERT_TRUE(vclview::SendDisplayTabClick(pages, tab));
      ASSERT_TRUE(vclview::SendDisplayTabClick(inner, tab % 2));
      settle_a_while();
      EXPECT_EQ(pages->ActivePageIndex(), tab);
      EXPECT_EQ(inner->ActivePageIndex(), tab % 2);
    }
  // Every control, shown or on a hidden page, is where it was drawn first.
  const auto after = vclview::DrawnPlaces(&form);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i].second, before[i].second) << after[i].first->Name().str();
  EXPECT_TRUE(vclview::LayoutFaults(&form).empty());
}

TEST_F(WindowFaults, AClickLandsOnTheControlDrawnThere) {
  TForm form(nullptr);
  form.SetBounds(80, 80, 300, 150);
  BuildControls(&form, {
      {ckLabel, "Title", "Title", "", "", 20, 20, 260, 20},
      {ckButton, "OKButton", "OK", "", "", 110, 90, 80, 26},
  });
  int clicks = 0;
  form.Find<TButton>("OKButton")->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  settle_a_while();
  vclview::DrawnLook ok;
  ASSERT_TRUE(vclview::Look(form.Find<TButton>("OKButton"), ok));
  // Just inside each edge hits; 20 px off does not.
  for (auto [x, y, hits] : {std::tuple{ok.x + 2, ok.y + 2, 1}, {ok.x + ok.w - 3, ok.y + ok.h - 3, 1},
                            {ok.x + ok.w / 2, ok.y - 20, 0}, {ok.x + ok.w / 2, ok.y + ok.h + 20, 0}}) {
    clicks = 0;
    ASSERT_TRUE(vclview::SendDisplayClickAt(&form, x, y));
    settle_a_while();
    EXPECT_EQ(clicks, hits) << x << "," << y;
  }
}

TEST_F(WindowFaults, ButtonsWithoutCaptionShowTheStandardOneOrAPicture) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 480, 120);
  SetButtonPictureSource([](TSpeedButton& b) {
    if (b.Name() != "Pictured") return false;
    std::vector<uint8_t> rgb(16 * 16 * 3, 90);
    b.SetGlyph(rgb.data(), 16, 16, 16 * 3);
    return true;
  });
  BuildControls(&form, {
      {ckSpeedButton, "OK", "", "", "", 8, 8, 60, 30},
      {ckSpeedButton, "Cancel", "", "", "", 72, 8, 60, 30},
      {ckSpeedButton, "Help", "", "", "", 136, 8, 60, 30},
      {ckSpeedButton, "Close", "", "", "", 200, 8, 60, 30},
      {ckButton, "Yes", "", "", "", 264, 8, 60, 30},
      {ckButton, "No", "", "", "", 328, 8, 60, 30},
      {ckSpeedButton, "Pictured", "", "", "", 392, 8, 40, 30},
      {ckSpeedButton, "Blank", "", "", "", 8, 50, 40, 30},
  });
  SetButtonPictureSource(nullptr);
  form.Show();
  settle();
  // Only the button that is neither standard nor pictured is reported.
  const std::vector<std::string> faults = vclview::LayoutFaults(&form);
  ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
  EXPECT_NE(faults[0].find("Blank"), std::string::npos) << faults[0];
  EXPECT_FALSE(form.Find<TSpeedButton>("Pictured")->Glyph().Empty());
  EXPECT_EQ(form.Find<TSpeedButton>("OK")->Caption(), "");  // the model keeps what the form said
}

// A dialog as the program builds them: no border icons, picture-less speed
// buttons, an edit box with the focus.
class TBareDialog : public TForm {
public:
  explicit TBareDialog(bool buttons) : TForm(nullptr) {
    SetBounds(100, 100, 300, 140);
    SetBorderIcons(0);
    BuildControls(this, {{ckEdit, "Value", "", "", "", 10, 10, 120, 21}});
    if (buttons) {
      BuildControls(this, {{ckSpeedButton, "OK", "", "", "", 60, 80, 60, 30},
                           {ckSpeedButton, "Cancel", "", "", "", 130, 80, 60, 30}});
      Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { ++okClicks, SetModalResult(mrOk); };
      Find<TSpeedButton>("Cancel")->OnClick = [this](TObject*) { ++cancelClicks, SetModalResult(mrCancel); };
    }
    OnShow = [this](TObject*) { Find<TEdit>("Value")->SetFocus(); };
  }
  int okClicks = 0, cancelClicks = 0;
};

TEST_F(WindowFaults, EscapeReturnAndTheCloseBoxEndAModalDialog) {
  struct Case {
    const char* what;
    bool buttons;
    std::function<bool(TForm&)> act;
    int result, ok, cancel;
  };
  const Case cases[] = {
      {"Escape", true, [](TForm& f) { return vclview::SendDisplayKey(&f, kEscapeKey); }, mrCancel, 0, 1},
      {"Return", true, [](TForm& f) { return vclview::SendDisplayKey(&f, kReturnKey); }, mrOk, 1, 0},
      {"close box", true, [](TForm& f) { return vclview::SendDisplayClose(&f); }, mrCancel, 0, 1},
      {"Escape, no buttons", false, [](TForm& f) { return vclview::SendDisplayKey(&f, kEscapeKey); }, mrCancel, 0, 0},
      {"close box, no buttons", false, [](TForm& f) { return vclview::SendDisplayClose(&f); }, mrCancel, 0, 0},
  };
  for (const Case& c : cases) {
    TBareDialog form(c.buttons);
    bool stuck = false, sent = false;
    int result = run_modal(form, [&] { sent = c.act(form); }, &stuck);
    EXPECT_TRUE(sent) << c.what;
    EXPECT_FALSE(stuck) << c.what << " did not end the dialog";
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(form.okClicks, c.ok) << c.what;
    EXPECT_EQ(form.cancelClicks, c.cancel) << c.what;
  }
}

// Dialogs never placed used to open at the screen's corner, over the main
// window's menu.
TEST_F(WindowFaults, AnUnplacedDialogOpensOverTheMainWindowsMiddle) {
  TForm main(nullptr), dialog(nullptr);
  main.SetBounds(300, 200, 600, 400);
  dialog.SetBounds(0, 0, 200, 100);
  Application->MainForm = &main;
  main.Show();
  settle_a_while();
  dialog.Show();
  settle_a_while();
  int mx, my, mw, mh, x, y, w, h;
  ASSERT_TRUE(vclview::WindowRect(&main, mx, my, mw, mh));
  ASSERT_TRUE(vclview::WindowRect(&dialog, x, y, w, h));
  EXPECT_NEAR(x + w / 2, mx + mw / 2, 2);
  EXPECT_NEAR(y + h / 2, my + mh / 2, 2);
  EXPECT_EQ(dialog.Left(), x);  // the model knows where it went
  Application->MainForm = nullptr;
}

TEST_F(WindowFaults, AnOpenMenuTakesAllInputAndEscapeClosesIt) {
  TForm form(nullptr);
  form.SetBounds(50, 50, 400, 300);
  TMenuItem* open = file_open_menu(form).second;
  BuildControls(&form, {{ckCheckBox, "Flag", "Flag", "", "", 20, 60, 100, 17}});
  auto* flag = form.Find<TCheckBox>("Flag");
  int picked = 0;
  open->OnClick = [&](TObject*) { ++picked; };
  form.Show();
  settle_a_while();
  int mx = 0, my = 0;
  ASSERT_TRUE(vclview::MenuTitlePlace(&form, 0, mx, my));
  vclview::DrawnLook box;
  ASSERT_TRUE(vclview::Look(flag, box));
  auto wait_closed = [&] {
    settle_a_while();
    for (int i = 0; i < 100 && vclview::InputGrabbed(); ++i) settle_a_while();
  };

  // A click on a control while the menu is open closes the menu only.
  vclview::CloseMenusAfter(1.5);
  ASSERT_TRUE(vclview::SendDisplayClickAt(&form, mx, my));
  ASSERT_TRUE(vclview::SendDisplayClickAt(&form, box.x + 6, box.y + box.h / 2));
  settle();
  wait_closed();
  EXPECT_FALSE(vclview::MenuForcedClosed()) << "the click did not close the menu";
  EXPECT_FALSE(flag->Checked()) << "the click went through the open menu";

  // Escape closes it; then input reaches the window again.
  vclview::CloseMenusAfter(1.5);
  ASSERT_TRUE(vclview::SendDisplayClickAt(&form, mx, my));
  ASSERT_TRUE(vclview::SendDisplayKey(&form, kEscapeKey));
  settle();
  wait_closed();
  EXPECT_FALSE(vclview::MenuForcedClosed()) << "Escape did not close the menu";
  EXPECT_FALSE(vclview::InputGrabbed());
  ASSERT_TRUE(vclview::SendDisplayClickAt(&form, box.x + 6, box.y + box.h / 2));
  settle_a_while();
  EXPECT_TRUE(flag->Checked());
  EXPECT_EQ(picked, 0);
}

}  // namespace

// A drop-down list of more items than the screen holds opened as the
// toolkit's menu, running off the screen's edges, and took neither the wheel
// nor (reliably) the arrow keys. It opens inside the screen, scrolls by the
// wheel, walks by the arrow keys and takes its pick from Return, all through
// the X server.
TEST_F(WindowFaults, ALongDropDownListScrollsInsideTheScreen) {
  xtest::TInput hand;
  if (!hand.Ready()) GTEST_SKIP() << "the X server has no test extension";
  // A menu closer an earlier test left armed would close the list.
  vclview::CloseMenusAfter(0);
  settle_a_while();
  TForm form(nullptr);
  form.SetBounds(60, 40, 300, 120);
  BuildControls(&form, {{ckComboBox, "Types", "", "", "", 10, 10, 200, 24}});
  auto* combo = form.Find<TComboBox>("Types");
  combo->SetStyle(csDropDownList);
  std::string items;
  for (int i = 0; i < 300; ++i) items += "Item " + std::to_string(i) + "\n";
  combo->Items()->SetText(items.c_str());
  combo->SetItemIndex(250);
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  form.Show();
  settle_a_while();
  int sx = 0, sy = 0;
  ASSERT_TRUE(vclview::ScreenPoint(combo, combo->Width() / 2, combo->Height() / 2, sx, sy));
  // What the list shows, read every tick of its own loop.
  std::vector<vclview::ListPopupState> seen;
  std::function<void()> look = [&] {
    vclview::ListPopupState s;
    if (vclview::ShownListPopup(s)) seen.push_back(s);
    vclview::AfterSeconds(0.03, look);
  };
  vclview::AfterSeconds(0.03, look);
  std::thread user([&] {
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    hand.MoveTo(sx, sy);
    hand.Press(xtest::kLeft);
    hand.Release(xtest::kLeft);
    pause();
    for (int i = 0; i < 2; ++i) {  // the wheel, over the list
      hand.Press(xtest::Button(5));
      hand.Release(xtest::Button(5));
    }
    pause();
    hand.Key("Down");
    hand.Key("Down");
    pause();
    hand.Key("Return");
  });
  const double end = TApplication::Now() + 5;
  while (TApplication::Now() < end && !(changes && !vclview::InputGrabbed())) {
    Application->ProcessMessages();
    vclview::DisplayWait(0.01);
  }
  user.join();
  look = [] {};
  settle_a_while();  // the last look runs, and leaves nothing behind
  ASSERT_FALSE(seen.empty()) << "the list did not open";
  const vclview::ListPopupState& first = seen.front();
  EXPECT_EQ(first.count, 300);
  EXPECT_LT(first.rows, 300) << "it does not scroll";
  EXPECT_TRUE(first.x >= 0 && first.y >= 0 && first.x + first.w <= Screen->Width() &&
              first.y + first.h <= Screen->Height())
      << first.x << "," << first.y << " " << first.w << "x" << first.h;
  EXPECT_TRUE(first.top <= 250 && 250 < first.top + first.rows) << "the chosen item is not in sight";
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return s.top > first.top; }))
      << "the wheel does not scroll it";
  EXPECT_EQ(combo->ItemIndex(), 252) << "the arrow keys and Return did not pick";
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(vclview::InputGrabbed());
}

// A box too narrow for the number the program put in it showed its last
// digits ("9523162842" for -1.7999999523162842): it shows the start, with the
// focus in the box (as a window manager gives it to a new window's first
// box) or elsewhere.
TEST_F(WindowFaults, ANumberPutInANarrowBoxShowsFromItsStart) {
  for (const char* focused : {"X", "Other"}) {
    TForm form(nullptr);
    form.SetBounds(60, 40, 200, 80);
    BuildControls(&form, {{ckEdit, "X", "", "", "", 10, 10, 70, 21}, {ckEdit, "Other", "", "", "", 10, 40, 70, 21}});
    form.Show();
    settle_a_while();
    form.Find<TEdit>(focused)->SetFocus();
    settle_a_while();
    auto* box = form.Find<TEdit>("X");
    box->SetText("-1.7999999523162842");
    settle_a_while();
    EXPECT_EQ(vclview::WidgetValue(box), 0) << "the box shows the number's end; focus in " << focused;
  }
}
