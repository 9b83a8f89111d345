// A real form on a display (the test command runs under Xvfb). Skips when
// no display can be opened.
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/view.h"
#include "tests/platform/vcl/demo_form.h"

namespace {

constexpr unsigned kXkEscape = 0xff1b;

class Display : public ::testing::Test {
protected:
  void SetUp() override {
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    Application->ResetForTests();
  }
  void TearDown() override { Application->ResetForTests(); }
  // Lets the display deliver what is pending.
  static void settle() {
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
  }
};

TEST_F(Display, ShownFormMirrorsTheModelAndTakesClicksByBothPaths) {
  TDemoDialog form(nullptr);
  form.Show();
  settle();
  ASSERT_TRUE(vclview::WindowShown(&form));
  std::vector<std::pair<UINT, HWND>> seen;
  Application->OnMessage = [&](MSG& m, bool&) {
    if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) seen.push_back({m.message, m.hwnd});
  };
  int clicks = 0;
  form.Smooth()->OnClick = [&](TObject*) { ++clicks; };

  // Simulated: through the queue, the hook and the control.
  Simulate::Click(form.Smooth());
  EXPECT_TRUE(form.Smooth()->Checked());
  EXPECT_EQ(vclview::WidgetValue(form.Smooth()), 1);
  // Real X events: the display's path ends in the same place.
  ASSERT_TRUE(vclview::SendDisplayClick(form.Smooth()));
  settle();
  EXPECT_FALSE(form.Smooth()->Checked());
  EXPECT_EQ(vclview::WidgetValue(form.Smooth()), 0);
  EXPECT_EQ(clicks, 2);
  HWND box = HWND(form.Smooth());
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, HWND>>{
                      {WM_LBUTTONDOWN, box}, {WM_LBUTTONUP, box}, {WM_LBUTTONDOWN, box}, {WM_LBUTTONUP, box}}));

  // Code-set state shows in the widgets.
  form.Pages()->SetActivePageIndex(1);
  form.Layers()->SetItemIndex(2);
  form.Speed()->SetPosition(7);
  EXPECT_EQ(vclview::WidgetValue(form.Pages()), 1);
  EXPECT_EQ(vclview::WidgetValue(form.Layers()), 2);
  EXPECT_EQ(vclview::WidgetValue(form.Speed()), 7);
}

TEST_F(Display, CancelPollQueuesDisplayInputWithoutRunningHandlers) {
  TDemoDialog form(nullptr);
  form.Show();
  settle();
  int closeQueries = 0;
  form.OnCloseQuery = [&](TObject*, bool& can) { ++closeQueries; can = false; };
  int clicks = 0;
  form.Smooth()->OnClick = [&](TObject*) { ++clicks; };

  // The user clicks, presses Esc and the close button while work runs.
  ASSERT_TRUE(vclview::SendDisplayClick(form.Smooth()));
  ASSERT_TRUE(vclview::SendDisplayKey(&form, kXkEscape));
  ASSERT_TRUE(vclview::SendDisplayClose(&form));
  PollResult r = poll_for_cancel();
  EXPECT_TRUE(r.esc);
  EXPECT_TRUE(r.closeOrQuit);
  EXPECT_GE(r.dropped, 3);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(closeQueries, 0);

  settle();  // the loop handles the close request left queued
  EXPECT_EQ(closeQueries, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(form.Smooth()->Checked());
}

TEST_F(Display, ModalRunAndDockingOnScreen) {
  TDemoDialog form(nullptr);
  TTimer* answer = new TTimer(&form);
  answer->SetInterval(30);
  answer->OnTimer = [&](TObject*) {
    answer->SetEnabled(false);
    Simulate::Click(form.Smooth());
    Simulate::Click(form.OK());
  };
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(form.Smooth()->Checked());
  settle();
  EXPECT_FALSE(vclview::WindowShown(&form));

  TForm host(nullptr);
  host.SetBounds(50, 50, 500, 400);
  auto* panel = new TPanel(&host);
  panel->SetParent(&host);
  panel->SetBounds(10, 10, 420, 320);
  host.Show();
  form.SetBorderStyle(bsNone);
  form.SetParent(panel);
  form.SetBounds(3, 2, 360, 300);
  form.Show();
  settle();
  EXPECT_EQ(vclview::WidgetParentOwner(&form), panel);
  ASSERT_TRUE(vclview::SendDisplayClick(form.Smooth()));
  settle();
  EXPECT_FALSE(form.Smooth()->Checked());
  form.SetParent(nullptr);
  settle();
  EXPECT_TRUE(vclview::WindowShown(&form));
  EXPECT_EQ(vclview::WidgetValue(form.Smooth()), 0);
}

}  // namespace
