// Forms, modal runs, the application loop and cancel polling, with no display.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "tests/platform/vcl/demo_form.h"

namespace {

class Forms : public ::testing::Test {
protected:
  void SetUp() override { Application->ResetForTests(); }
  void TearDown() override { Application->ResetForTests(); }
};

TEST_F(Forms, NoControlModelOpensTheDisplay) {
  TDemoDialog form(nullptr);
  form.Show();
  Simulate::Click(form.Smooth());
  EXPECT_FALSE(Application->HasDisplay());
  EXPECT_EQ(form.View(), nullptr);
  EXPECT_EQ(form.Smooth()->View(), nullptr);
}

TEST_F(Forms, ModalScriptAnswersByClassName) {
  TDemoDialog form(nullptr);
  int shows = 0;
  form.OnShow = [&](TObject*) { ++shows; };
  Application->SetModalScript("TDemoDialog", [](TForm& f) {
    auto& d = static_cast<TDemoDialog&>(f);
    EXPECT_TRUE(d.Visible());
    Simulate::Click(d.Smooth());
    Simulate::Click(d.OK());  // sets the modal result; 0 keeps it
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(form.Smooth()->Checked());
  EXPECT_FALSE(form.Visible());

  Application->SetModalScript("TDemoDialog", [](TForm&) { return mrCancel; });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(shows, 2);  // OnShow on every showing
}

TEST_F(Forms, ModalLoopRunsQueuedInputAndCloseQueryCanRefuse) {
  TDemoDialog form(nullptr);
  int queries = 0;
  form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
  // What the user will do: OK (refused by the query), tick, OK again.
  PostMessageA(HWND(form.OK()), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageA(HWND(form.OK()), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PostMessageA(HWND(form.Smooth()), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageA(HWND(form.Smooth()), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PostMessageA(HWND(form.OK()), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageA(HWND(form.OK()), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(queries, 2);
  EXPECT_TRUE(form.Smooth()->Checked());

  // The close box and Esc (cancel button) give a non-OK result; with
  // nothing left to answer it, a modal run ends cancelled, never hangs.
  PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.ShowModal(), mrCancel);
  PostMessageA(HWND(form.Step()), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(Forms, MessageHookSeesInputFirstAlsoInsideModalLoops) {
  TDemoDialog form(nullptr);
  TForm other(nullptr);
  auto* otherBox = new TCheckBox(&other);
  otherBox->SetParent(&other);
  other.Show();
  std::vector<char> typed;
  form.Step()->OnKeyPress = [&](TObject*, char& k) { typed.push_back(k); };
  std::vector<UINT> seen;
  Application->OnMessage = [&](MSG& m, bool& handled) {
    seen.push_back(m.message);
    if ((m.message == WM_KEYDOWN || m.message == WM_CHAR) && m.wParam == 'x') handled = true;  // key blocking
  };
  PostMessageA(HWND(form.Step()), WM_CHAR, 'x', 1);
  PostMessageA(HWND(form.Step()), WM_CHAR, 'y', 1);
  PostMessageA(HWND(otherBox), WM_LBUTTONDOWN, MK_LBUTTON, 0);  // other windows get no input
  PostMessageA(HWND(otherBox), WM_LBUTTONUP, 0, 0);
  PostMessageA(HWND(form.OK()), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageA(HWND(form.OK()), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(typed, std::vector<char>{'y'});
  EXPECT_EQ(form.Step()->Text(), "1y");
  EXPECT_FALSE(otherBox->Checked());
  EXPECT_EQ(seen, (std::vector<UINT>{WM_CHAR, WM_CHAR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(Forms, DockingKeepsStateAndHandlers) {
  TForm host(nullptr);
  auto* panel = new TPanel(&host);
  panel->SetParent(&host);
  TDemoDialog page(nullptr);
  int clicks = 0;
  page.Smooth()->OnClick = [&](TObject*) { ++clicks; };
  page.Smooth()->SetChecked(true);
  page.Step()->SetText("42");

  page.SetBorderStyle(bsNone);
  page.SetParent(panel);
  page.SetBounds(3, 2, 300, 200);
  page.Show();
  host.Show();
  EXPECT_EQ(page.Parent(), panel);
  EXPECT_TRUE(page.Smooth()->Showing());
  Simulate::Click(page.Smooth());
  EXPECT_FALSE(page.Smooth()->Checked());
  EXPECT_EQ(clicks, 2);

  page.SetParent(nullptr);  // a window of its own again
  EXPECT_EQ(panel->ControlCount(), 0);
  EXPECT_EQ(page.Step()->Text(), "42");
  Simulate::Click(page.Smooth());
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(page.Smooth()->Checked());
  // Docked pages hide when their host hides.
  page.SetParent(panel);
  host.Hide();
  EXPECT_FALSE(page.Smooth()->Showing());
  page.SetParent(nullptr);
}

TEST_F(Forms, ShortcutsReachTheOutermostFormBeforeTheFocusedControl) {
  TForm host(nullptr);
  auto* panel = new TPanel(&host);
  panel->SetParent(&host);
  TDemoDialog page(nullptr);
  page.SetBorderStyle(bsNone);
  page.SetParent(panel);
  page.Show();
  host.Show();
  std::vector<WORD> shortcuts, keyDowns;
  host.OnShortCut = [&](TWMKey& key, bool& handled) {
    shortcuts.push_back(key.CharCode);
    handled = key.CharCode == 'W';
  };
  page.OnShortCut = [&](TWMKey&, bool& handled) { handled = true; };  // docked: never asked
  page.Step()->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keyDowns.push_back(key); };
  PostMessageA(HWND(page.Step()), WM_KEYDOWN, 'W', 1);
  PostMessageA(HWND(page.Step()), WM_KEYDOWN, 'E', 1);
  PostMessageA(HWND(page.Step()), WM_SYSKEYDOWN, 'W', 1);
  PostMessageA(HWND(page.Step()), WM_KEYUP, 'W', 1);
  Application->ProcessMessages();
  EXPECT_EQ(shortcuts, (std::vector<WORD>{'W', 'E', 'W'}));
  EXPECT_EQ(keyDowns, std::vector<WORD>{'E'});
  page.SetParent(nullptr);
}

TEST_F(Forms, WindowStatesKeepTheNormalPlacement) {
  TForm form(nullptr);
  form.SetBounds(100, 50, 640, 480);
  const TRect work = Screen->MonitorFromWindow(&form).WorkareaRect;
  form.SetWindowState(wsMaximized);
  EXPECT_EQ(form.WindowState(), wsMaximized);
  EXPECT_EQ(form.Left(), work.Left);
  EXPECT_EQ(form.Width(), work.Width());
  EXPECT_EQ(form.Height(), work.Height());
  form.SetWindowState(wsMinimized);  // from maximised: the normal place is still the first one
  EXPECT_EQ(form.WindowState(), wsMinimized);
  EXPECT_EQ(form.Width(), work.Width());
  form.SetWindowState(wsNormal);
  EXPECT_EQ(form.WindowState(), wsNormal);
  EXPECT_EQ(form.Left(), 100);
  EXPECT_EQ(form.Top(), 50);
  EXPECT_EQ(form.Width(), 640);
  EXPECT_EQ(form.Height(), 480);
  // Minimised and back keeps the bounds.
  form.SetWindowState(wsMinimized);
  EXPECT_EQ(form.Width(), 640);
  form.SetWindowState(wsNormal);
  EXPECT_EQ(form.Left(), 100);
}

TEST_F(Forms, CloseAsksTheQueryAndHidesOrFrees) {
  TDemoDialog form(nullptr);
  form.Show();
  bool allow = false;
  form.OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  Simulate::CloseBox(&form);
  EXPECT_TRUE(form.Visible());
  allow = true;
  Simulate::CloseBox(&form);
  EXPECT_FALSE(form.Visible());

  // No close box: the window's close request does nothing.
  form.Show();
  form.SetBorderIcons(0);
  Simulate::CloseBox(&form);
  EXPECT_TRUE(form.Visible());

  auto* freed = new TDemoDialog(Application);
  freed->Show();
  freed->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  freed->Close();
  EXPECT_TRUE(TControl::IsLive(freed));  // released once its messages are done
  Application->ProcessMessages();
  EXPECT_FALSE(TControl::IsLive(freed));

  // Closing the main form ends the application.
  Application->MainForm = &form;
  form.Close();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Forms, IdleRunsOncePerEmptiedQueueAndTimersTickThroughTheLoop) {
  TForm form(nullptr);
  int idles = 0, ticks = 0;
  TTimer* timer = new TTimer(&form);
  timer->SetInterval(20);
  timer->OnTimer = [&](TObject*) {
    ++ticks;
    Application->ProcessMessages();  // a tick never runs inside itself
    if (ticks == 3) Application->Terminate(18);
  };
  Application->OnIdle = [&](TObject*, bool&) {
    if (++idles == 1)
      for (int i = 0; i < 5; ++i) PostMessageA(nullptr, WM_USER, 0, 0);
  };
  double start = TApplication::Now();
  EXPECT_EQ(Application->Run(), 18);
  double took = TApplication::Now() - start;
  EXPECT_EQ(ticks, 3);
  // Once at the start, once after the five messages, once after each tick
  // but the last (one less when a slow start lets the first tick come
  // first): never spinning while waiting for the timer.
  EXPECT_GE(idles, 3);
  EXPECT_LE(idles, 4);
  EXPECT_GE(took, 0.04);

  timer->SetEnabled(false);
  Application->ResetTerminated();
  PostQuitMessage(7);
  EXPECT_EQ(Application->Run(), 7);
  EXPECT_EQ(ticks, 3);
}

class TLinkForm : public TForm {
public:
  using TForm::TForm;
  std::atomic<int> got{0};
  void WndProc(MSG& m) override {
    if (m.message == WM_USER + 2) {
      got += int(m.wParam);
      if (got == 6) Application->Terminate(0);
      return;
    }
    TForm::WndProc(m);
  }
};

TEST_F(Forms, MessagesPostedFromAnotherThreadWakeTheLoop) {
  TLinkForm form(nullptr);
  std::thread helper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (int i = 1; i <= 3; ++i) TApplication::PostMessage(form.Handle(), WM_USER + 2, WPARAM(i), 0);
  });
  Application->Run();
  helper.join();
  EXPECT_EQ(form.got, 6);
}

TEST_F(Forms, CancelPollingSwallowsQueuedClicksReportsEscAndKeepsTheClose) {
  TDemoDialog form(nullptr);
  form.Show();
  int closeQueries = 0;
  form.OnCloseQuery = [&](TObject*, bool& can) { ++closeQueries; can = false; };
  int ticks = 0, idles = 0;
  TTimer* t = new TTimer(&form);
  t->SetInterval(1);
  t->OnTimer = [&](TObject*) { ++ticks; };
  Application->OnIdle = [&](TObject*, bool&) { ++idles; };
  std::this_thread::sleep_for(std::chrono::milliseconds(5));

  // During the work: a click on the box, Esc, and the close button.
  PostMessageA(HWND(form.Smooth()), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageA(HWND(form.Smooth()), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PostMessageA(HWND(form.Step()), WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageA(HWND(form.Step()), WM_CHAR, VK_ESCAPE, 1);
  PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  PollResult r = poll_for_cancel();
  EXPECT_TRUE(r.esc);
  EXPECT_TRUE(r.closeOrQuit);
  EXPECT_EQ(r.dropped, 4);
  EXPECT_EQ(ticks + idles, 0);  // polling ran no timer and no idle

  Application->ProcessMessages();  // back in the loop
  EXPECT_FALSE(form.Smooth()->Checked());
  EXPECT_EQ(closeQueries, 1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(Forms, EndOfMoveComesOnceAfterTheStepsStop) {
  TDemoDialog form(nullptr);
  form.Show();
  int ends = 0, resizes = 0;
  form.OnExitSizeMove = [&](TObject*) {
    ++ends;
    Application->Terminate(0);
  };
  form.OnResize = [&](TObject*) { ++resizes; };
  for (int i = 1; i <= 5; ++i) form.UserMovedOrResized(100 + i, 100, 360 + i, 300);
  Application->Run();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(resizes, 5);
  EXPECT_EQ(form.Left(), 105);
}

TEST_F(Forms, AutoScrollCoversTheDesignedSize) {
  TDemoDialog form(nullptr);
  form.SetAutoScroll(true);
  form.SetBounds(0, 0, 200, 150);
  EXPECT_EQ(form.HorzScrollBar().Range, 350);  // page control reaches x 348, buttons 350
  EXPECT_EQ(form.VertScrollBar().Range, 287);
  // Scrolled to its end, the last row shows above the other bar.
  form.SetVertScrollPosition(1000);
  EXPECT_EQ(form.VertScrollBar().Position, 287 - (150 - TForm::kScrollBarSize));
  form.SetBounds(0, 0, 400, 300);
  EXPECT_EQ(form.HorzScrollBar().Range, 0);
  EXPECT_EQ(form.VertScrollBar().Position, 0);
}

// A program that exits without leaving its loop still closes its main form
// while the forms made after it are alive, as the normal shutdown does.
TEST_F(Forms, AnApplicationEndingClosesItsMainFormFirst) {
  struct TWatched : TForm {
    bool* gone;
    TWatched(TComponent* owner, bool* g) : TForm(owner), gone(g) {}
    ~TWatched() override { *gone = true; }
  };
  struct TMain : TForm {
    bool* otherGone;
    bool* result;
    TMain(TComponent* owner, bool* o, bool* r) : TForm(owner), otherGone(o), result(r) {}
    ~TMain() override { *result = *otherGone; }
  };
  bool otherGone = false, otherGoneAtMainClose = true;
  {
    TApplication app;
    app.MainForm = new TMain(&app, &otherGone, &otherGoneAtMainClose);
    new TWatched(&app, &otherGone);
  }
  EXPECT_TRUE(otherGone);
  EXPECT_FALSE(otherGoneAtMainClose);
}

}  // namespace
