// Speed buttons, the pointer seam, context-help routing and toolbars, with no display.
#include <gtest/gtest.h>

#include "platform/vcl/vcl.h"

namespace {

class SpeedButtons : public ::testing::Test {
protected:
  void SetUp() override { Application->ResetForTests(); }
  void TearDown() override {
    Application->ResetForTests();
    SetPointerDevice(nullptr);
  }
};

struct Bar {
  TForm form{nullptr};
  TPanel* panel;
  TSpeedButton* b[3];
  std::vector<std::string> clicks;
  Bar(int group, bool allUp) {
    form.SetBounds(0, 0, 300, 100);
    panel = new TPanel(&form);
    panel->SetParent(&form);
    for (int i = 0; i < 3; ++i) {
      b[i] = new TSpeedButton(&form);
      b[i]->SetName("B" + std::to_string(i));
      b[i]->SetParent(panel);
      b[i]->SetBounds(i * 25, 0, 23, 22);
      b[i]->SetGroupIndex(group);
      b[i]->OnClick = [this, i](TObject*) { clicks.push_back("B" + std::to_string(i)); };
    }
    b[0]->SetAllowAllUp(allUp);  // spreads to the group
    form.Show();
  }
  std::string downs() const {
    std::string s;
    for (TSpeedButton* x : b) s += x->Down() ? '1' : '0';
    return s;
  }
};

TEST_F(SpeedButtons, GroupsKeepAtMostOneDownAndAllUpOnlyWhenAllowed) {
  struct Case {
    bool allUp;
    std::vector<int> clicks;
    const char* downs;
  } cases[] = {
      {false, {0}, "100"},
      {false, {0, 1}, "010"},
      {false, {1, 1}, "010"},  // the down button of a strict group stays down
      {true, {1, 1}, "000"},   // all up allowed: the second click raises it
      {true, {2, 0}, "100"},
  };
  for (const Case& c : cases) {
    Bar bar(7, c.allUp);
    for (int i : c.clicks) Simulate::Click(bar.b[i]);
    EXPECT_EQ(bar.downs(), c.downs) << "allUp " << c.allUp;
    EXPECT_EQ(bar.clicks.size(), c.clicks.size()) << "every click runs OnClick";
  }
}

TEST_F(SpeedButtons, DownFromCodeRunsNothingAndFollowsTheGroupRules) {
  Bar bar(3, false);
  bar.b[1]->SetDown(true);
  EXPECT_EQ(bar.downs(), "010");
  bar.b[2]->SetDown(true);
  EXPECT_EQ(bar.downs(), "001");
  bar.b[2]->SetDown(false);  // refused: the group may not be all up
  EXPECT_EQ(bar.downs(), "001");
  EXPECT_TRUE(bar.clicks.empty());

  Bar plain(0, false);
  plain.b[0]->SetDown(true);  // without a group a button never stays down
  Simulate::Click(plain.b[0]);
  EXPECT_EQ(plain.downs(), "000");
  EXPECT_EQ(plain.clicks, std::vector<std::string>{"B0"});

  // Groups are per parent: the same index on another panel is another group.
  auto* other = new TPanel(&bar.form);
  other->SetParent(&bar.form);
  auto* x = new TSpeedButton(&bar.form);
  x->SetParent(other);
  x->SetGroupIndex(3);
  x->SetDown(true);
  EXPECT_EQ(bar.downs(), "001");
}

TEST_F(SpeedButtons, PressedButtonKeepsTheMouseOutsideAndReleaseOutsideIsNoClick) {
  Bar bar(0, false);
  TSpeedButton* b = bar.b[1];
  std::vector<std::string> log;
  b->OnMouseDown = [&](TObject*, TMouseButton btn, TShiftState s, int x, int y) {
    log.push_back("down " + std::to_string(int(btn)) + " " + std::to_string(s.bits) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  };
  b->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y) + (b->ShowsPressed() ? " pressed" : " up"));
  };
  b->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  Simulate::Drag(b, 5, 6, {{10, 6}, {300, -40}, {-80, 500}}, TShiftState(ssShift));
  EXPECT_EQ(log, (std::vector<std::string>{"down 0 " + std::to_string(ssShift | ssLeft) + " 5,6", "move 10,6 pressed",
                                           "move 300,-40 up", "move -80,500 up", "up -80,500"}));
  EXPECT_TRUE(bar.clicks.empty());
  EXPECT_EQ(Application->Capture(), nullptr);
  // Back over it before the release: a click.
  Simulate::Drag(b, 5, 6, {{400, 6}, {8, 8}});
  EXPECT_EQ(bar.clicks, std::vector<std::string>{"B1"});

  // Right button: events with the button, no click.
  Simulate::MouseDown(b, mbRight, 3, 4);
  Simulate::MouseUp(b, mbRight, 3, 4);
  EXPECT_EQ(log.back(), "up 3,4");
  EXPECT_EQ(bar.clicks.size(), 1u);
}

TEST_F(SpeedButtons, GlyphTakesTheCornerColourAsTransparentAndHasAGreyTwin) {
  TSpeedButton b(nullptr);
  // 2x2: bottom-left is the transparent colour (magenta), one red pixel.
  const uint8_t rgb[] = {255, 0, 0, 255, 0, 255, 255, 0, 255, 255, 0, 255};
  b.SetGlyph(rgb, 2, 2, 6);
  ASSERT_EQ(b.Glyph().Width, 2);
  EXPECT_EQ(b.Glyph().Rgba[3], 255);   // red stays
  EXPECT_EQ(b.Glyph().Rgba[7], 0);     // magenta is clear
  EXPECT_EQ(b.Glyph().Greyed[0], b.Glyph().Greyed[1]);
  EXPECT_EQ(b.Glyph().Greyed[3], 255);
  EXPECT_EQ(b.Glyph().Greyed[7], 0);
  // Greyed, black and white lie close together: a white picture looks
  // greyed too.
  const uint8_t blackWhite[] = {0, 0, 0, 255, 255, 255, 1, 2, 3, 1, 2, 3};
  b.SetGlyph(blackWhite, 2, 2, 6);
  EXPECT_LT(b.Glyph().Greyed[4] - b.Glyph().Greyed[0], 80);
  // Two glyphs side by side: the right one is the disabled picture.
  const uint8_t two[] = {1, 2, 3, 9, 9, 9, 7, 7, 7, 7, 7, 7};
  b.SetGlyph(two, 2, 2, 6, 2);
  EXPECT_EQ(b.Glyph().Width, 1);
  EXPECT_EQ(b.Glyph().Greyed[0], 9);
  b.SetGlyph(rgb, 2, 2, 3);  // stride too small: refused
  EXPECT_TRUE(b.Glyph().Empty());
}

// A value button as the dialogs build it: travel in screen x while held,
// the pointer put back at the press point on release.
class FakePointer : public IPointerDevice {
public:
  int x = 0, y = 0;
  bool hidden = false;
  std::vector<POINT> warps;
  void GetPos(int& ox, int& oy) override { ox = x; oy = y; }
  void SetPos(int nx, int ny) override { x = nx; y = ny; warps.push_back({nx, ny}); }
  void SetHidden(bool h) override { hidden = h; }
};

TEST_F(SpeedButtons, PressAndDragMeasuresScreenTravelAndWarpsBack) {
  FakePointer fake;
  SetPointerDevice(&fake);
  Bar bar(0, false);
  TSpeedButton* b = bar.b[0];
  POINT press{}, last{};
  double value = 1.0;
  b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    GetCursorPos(&press);
    last = press;
    ShowCursor(false);
  };
  b->OnMouseMove = [&](TObject*, TShiftState, int, int) {
    POINT p;
    GetCursorPos(&p);
    value += (p.x - last.x) * 0.01;
    last = p;
  };
  b->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
    ReleaseCapture();
    SetCursorPos(press.x, press.y);
    ShowCursor(true);
  };
  fake.x = 500;
  fake.y = 300;
  Simulate::MouseDown(b, mbLeft, 5, 5);
  EXPECT_TRUE(fake.hidden);
  fake.x = 507;
  Simulate::MouseMove(b, 12, 5);
  EXPECT_NEAR(value, 1.07, 1e-12);
  fake.x = 900;  // far outside the button
  Simulate::MouseMove(b, 405, 5);
  Simulate::MouseUp(b, mbLeft, 405, 5);
  EXPECT_NEAR(value, 5.0, 1e-12);
  EXPECT_EQ(fake.x, 500);
  EXPECT_EQ(fake.warps.size(), 1u);
  EXPECT_FALSE(fake.hidden);
  EXPECT_EQ(Application->Capture(), nullptr);

  SetPointerDevice(nullptr);  // headless default remembers where it was put
  SetCursorPos(12, 34);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 34);
}

class HelpForm : public TForm {
public:
  explicit HelpForm(TComponent* o) : TForm(o) {}
  std::vector<std::pair<int, HWND>> asked;
  HWND known = nullptr;
  int ContextSensitiveHelp(int message, HWND window) override {
    asked.push_back({message, window});
    return window == known ? 42 : -1;
  }
};

TEST_F(SpeedButtons, HelpModeRoutesMouseMessagesWithTheWindowedControl) {
  HelpForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  BuildControls(&form, {{ckPanel, "Tools", "", "", "", 0, 0, 200, 60},
                        {ckSpeedButton, "Pick", "", "", "Tools", 4, 4, 23, 22},
                        {ckCheckBox, "Smooth", "Smooth", "", "", 0, 80, 100, 17},
                        {ckLabel, "Note", "Note", "", "", 0, 120, 50, 13}});
  form.Show();
  auto* pick = form.Find<TSpeedButton>("Pick");
  auto* smooth = form.Find<TCheckBox>("Smooth");
  auto* tools = form.Find<TPanel>("Tools");
  int pickClicks = 0;
  pick->OnClick = [&](TObject*) { ++pickClicks; };
  form.known = smooth->Handle();
  Application->ContextHelpMode = true;

  Simulate::Click(smooth);  // recognised: discarded, the box keeps its state
  EXPECT_FALSE(smooth->Checked());
  ASSERT_GE(form.asked.size(), 3u);
  EXPECT_EQ(form.asked[1], (std::pair<int, HWND>{WM_LBUTTONDOWN, smooth->Handle()}));
  EXPECT_EQ(form.asked[2], (std::pair<int, HWND>{WM_LBUTTONUP, smooth->Handle()}));

  // A speed button has no window: the panel is asked, and the button's own
  // handler gets the click (it shows its topic itself).
  form.asked.clear();
  Simulate::Click(pick);
  EXPECT_EQ(form.asked.back(), (std::pair<int, HWND>{WM_LBUTTONUP, tools->Handle()}));
  EXPECT_EQ(pickClicks, 1);
  EXPECT_EQ(WindowOf(form.Find<TLabel>("Note")), &form);

  Application->ContextHelpMode = false;
  form.asked.clear();
  Simulate::Click(smooth);
  EXPECT_TRUE(form.asked.empty());
  EXPECT_TRUE(smooth->Checked());
}

TEST_F(SpeedButtons, ToolbarButtonsMoveBetweenPanelsWithTheirState) {
  Bar bar(5, true);
  auto* lower = new TPanel(&bar.form);
  lower->SetParent(&bar.form);
  bar.b[0]->SetDown(true);
  bar.b[0]->SetParent(lower);
  bar.b[0]->SetBounds(40, 2, 23, 22);
  EXPECT_TRUE(bar.b[0]->Down());
  EXPECT_EQ(bar.panel->ControlCount(), 2);
  EXPECT_EQ(lower->Controls(0), bar.b[0]);
  // It left its group with its old panel.
  bar.b[1]->SetDown(true);
  EXPECT_EQ(bar.downs(), "110");
  Simulate::Click(bar.b[0]);  // all up allowed: comes up
  EXPECT_EQ(bar.downs(), "010");
}

}  // namespace
