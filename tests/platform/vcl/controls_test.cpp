// Control rules and the user path, with no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/errors.h"
#include "platform/vcl/message_text.h"
#include "tests/platform/vcl/demo_form.h"

namespace {

// Drives the demo dialog and the text and placement helpers through calls and simulated input,
// with no window on a display. SetUp builds a new TDemoDialog for each test between two resets of
// the shared Application, and handlers made by logger append to one log, so a test can check which
// events fired and in what order. One group of tests sets state from code and another sends input
// through Simulate, because some controls report a change in the second case and stay silent in
// the first. The later tests build their own labels, fonts and boxes and compare them with
// measured text or with positions worked out by hand.
class Controls : public ::testing::Test {
protected:
  void SetUp() override {
    Application->ResetForTests();
    form = std::make_unique<TDemoDialog>(nullptr);
  }
  void TearDown() override {
    // The form goes first: log is declared after form and would be destroyed before it, so a
    // handler fired during the form's destruction would append to a dead vector.
    form.reset();
    Application->ResetForTests();
  }
  // Records "name" for each event fired.
  TNotifyEvent logger(const char* name) {
    // Keeps the pointer and not a copy of the text, so name must outlive the handler; string
    // literals do.
    return [this, name](TObject*) { log.push_back(name); };
  }
  std::unique_ptr<TDemoDialog> form;
  std::vector<std::string> log;
};

TEST_F(Controls, TableBuildsNamedControlsWithParents) {
  EXPECT_EQ(form->Fast()->Parent(), form->Find<TPanel>("Options"));
  EXPECT_EQ(form->Smooth()->Parent(), form.get());
  EXPECT_EQ(form->PickMode()->Items()->Count(), 3);
  EXPECT_EQ(form->Step()->Text(), "1");
  EXPECT_EQ(form->Pages()->PageCount(), 2);
  EXPECT_EQ(form->Find<TCheckBox>("LOOP")->Parent(), form->Pages()->Pages(1));  // names ignore case
  EXPECT_EQ(form->ClassName(), "TDemoDialog");

  TForm other(nullptr);
  // "a" after "A" is a duplicate because names ignore case. The next check uses the unused name
  // "B", so its exception can come only from the parent that does not exist.
  EXPECT_THROW(BuildControls(&other, {{ckEdit, "A"}, {ckEdit, "a"}}), Exception);
  EXPECT_THROW(BuildControls(&other, {{ckEdit, "B", "", "", "NoSuchPanel"}}), Exception);
}

TEST_F(Controls, CodeSetStateFiresOnlyWhereTheVclDoes) {
  form->Smooth()->OnClick = logger("smooth");
  form->Fast()->OnClick = logger("fast");
  form->Fine()->OnClick = logger("fine");
  form->PickMode()->OnClick = logger("pick");
  form->Layers()->OnChange = logger("layers");
  form->Pages()->OnChange = logger("pages");
  form->Speed()->OnChange = logger("speed");
  form->Step()->OnChange = logger("step");

  form->Smooth()->SetChecked(true);   // fires
  form->Smooth()->SetChecked(true);   // same state: nothing
  form->Fast()->SetChecked(true);     // fires
  form->Fine()->SetChecked(true);     // fires; Fast goes off quietly
  // Unlike the combo box and the page control below, setting the index of a radio group from code
  // does raise its event, and again only when the index changes.
  form->PickMode()->SetItemIndex(1);  // runs the group's click
  form->PickMode()->SetItemIndex(1);
  form->Layers()->SetItemIndex(2);    // silent
  form->Pages()->SetActivePageIndex(1);  // silent
  form->Speed()->SetPosition(5);      // fires
  form->Speed()->SetPosition(5);
  // The position goes from 5 to the clamped 10, which is a real change, so "speed" is logged a
  // second time.
  form->Speed()->SetPosition(99);     // clamped to 10, fires
  form->Step()->SetText("2");         // fires
  form->Step()->SetText("2");

  // Thirteen calls leave seven entries. The repeats add nothing, and "layers" and "pages" are
  // absent although both handlers are set.
  EXPECT_EQ(log, (std::vector<std::string>{"smooth", "fast", "fine", "pick", "speed", "speed", "step"}));
  EXPECT_FALSE(form->Fast()->Checked());
  EXPECT_EQ(form->Layers()->Text(), "Layer 3");
  EXPECT_EQ(form->Speed()->Position(), 10);
}

TEST_F(Controls, UserInputGoesThroughTheSameRules) {
  form->Show();
  form->Smooth()->OnClick = logger("smooth");
  form->Layers()->OnChange = logger("layers");
  form->Pages()->OnChange = logger("pages");
  form->PickMode()->OnClick = logger("pick");

  Simulate::Click(form->Smooth());
  EXPECT_TRUE(form->Smooth()->Checked());
  // Here the combo box does fire OnChange; the same selection made with SetItemIndex is silent.
  Simulate::SelectItem(form->Layers(), 1);
  EXPECT_EQ(form->Layers()->ItemIndex(), 1);
  Simulate::SelectItem(form->PickMode(), 2);
  Simulate::SelectTab(form->Pages(), 1);
  EXPECT_EQ(form->Pages()->ActivePageIndex(), 1);
  Simulate::SelectTab(form->Pages(), 1);  // the shown tab: no change
  EXPECT_EQ(log, (std::vector<std::string>{"smooth", "layers", "pick", "pages"}));

  // A tab handler may send the user back to another page.
  form->Pages()->OnChange = [this](TObject*) { form->Pages()->SetActivePageIndex(1); };
  // Page 1 is showing, so choosing tab 0 is a change and runs the handler, which puts page 1 back.
  // The handler does not call itself again because SetActivePageIndex raises no OnChange.
  Simulate::SelectTab(form->Pages(), 0);
  EXPECT_EQ(form->Pages()->ActivePageIndex(), 1);

  // Controls that are hidden, disabled or on a hidden page take no input.
  form->Smooth()->SetEnabled(false);
  // The box was checked by the first click, so a click that got through would uncheck it.
  Simulate::Click(form->Smooth());
  EXPECT_TRUE(form->Smooth()->Checked());
  auto* loop = form->Find<TCheckBox>("Loop");
  // Loop sits on the Action page, index 1, so showing page 0 hides it while the box itself stays
  // enabled.
  form->Pages()->SetActivePageIndex(0);
  Simulate::Click(loop);
  EXPECT_FALSE(loop->Checked());
}

TEST_F(Controls, EditKeyPressCanSwallowOrReplaceKeys) {
  form->Show();
  TEdit* e = form->Step();
  std::vector<int> pressed;
  int enters = 0;
  e->OnKeyPress = [&](TObject*, char& key) {
    // The key is recorded before the handler changes it, which is why pressed holds ',' while the
    // text ends up with '.'.
    pressed.push_back(key);
    if (key == 13) {
      ++enters;
      key = 0;  // acts on Enter and keeps the edit from getting it
    }
    if (key == ',') key = '.';
  };
  e->SetText("");
  Simulate::TypeText(e, "1,5");
  Simulate::PressKey(e, VK_RETURN);
  EXPECT_EQ(e->Text(), "1.5");
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(pressed, (std::vector<int>{'1', ',', '5', 13}));
  Simulate::PressKey(e, VK_BACK);
  EXPECT_EQ(e->Text(), "1.");
  e->SetReadOnly(true);
  Simulate::TypeText(e, "7");
  EXPECT_EQ(e->Text(), "1.");

  // Key preview: the form sees keys before the focused control.
  std::vector<std::string> order;
  form->KeyPreview = true;
  // F2 passes the form and reaches the edit; F1 is set to 0 by the form and stops there. That
  // gives "form", "edit", "form".
  form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { order.push_back("form"); if (key == VK_F1) key = 0; };
  e->OnKeyDown = [&](TObject*, WORD&, TShiftState) { order.push_back("edit"); };
  Simulate::PressKey(e, VK_F2);
  Simulate::PressKey(e, VK_F1);
  EXPECT_EQ(order, (std::vector<std::string>{"form", "edit", "form"}));
}

TEST_F(Controls, HiddenTabKeepsItsPageAndStateAndTheActivePageMoves) {
  TPageControl* pc = form->Pages();
  TTabSheet* action = pc->Pages(1);
  auto* loop = form->Find<TCheckBox>("Loop");
  loop->SetChecked(true);
  pc->SetActivePage(action);
  // Hiding the tab of the active page has to move the choice to a page that still has a tab, here
  // index 0. The sheet and its controls live on, so Loop is still checked when the tab returns.
  action->SetTabVisible(false);
  EXPECT_EQ(pc->ActivePageIndex(), 0);
  EXPECT_EQ(pc->VisibleIndexOf(action), -1);
  pc->SetActivePage(action);  // no tab, cannot be chosen
  EXPECT_EQ(pc->ActivePageIndex(), 0);
  action->SetTabVisible(true);
  pc->SetActivePage(action);
  EXPECT_EQ(pc->ActivePage(), action);
  EXPECT_TRUE(loop->Checked());
}

// The table gives pages no place of their own; filling the whole page
// control put them over the tab strip.
TEST_F(Controls, PagesFillThePageControlBelowTheTabsWhateverTheyAreGiven) {
  TPageControl* pc = form->Pages();
  // The client area leaves 4 pixels at the left, right and bottom and kTabHeight at the top. A
  // control 340 wide gives pages 332 wide. The loop covers both pages, so the one not showing must
  // be laid out too.
  auto expect_client = [&](int w, int h) {
    for (int i = 0; i < pc->PageCount(); ++i) {
      TTabSheet* p = pc->Pages(i);
      EXPECT_EQ(p->Left(), 4);
      EXPECT_EQ(p->Top(), TPageControl::kTabHeight);
      EXPECT_EQ(p->Width(), w - 8);
      EXPECT_EQ(p->Height(), h - TPageControl::kTabHeight - 4);
    }
  };
  expect_client(340, 70);
  // Bounds set on a page do not stick; the page control's layout wins.
  pc->Pages(0)->SetBounds(0, 0, 500, 500);
  expect_client(340, 70);
  pc->SetBounds(8, 184, 300, 120);
  expect_client(300, 120);
}

TEST_F(Controls, ComboUpdateBracketsHoldChangesBack) {
  TComboBox* cb = form->Layers();
  int changes = 0;
  // The handler already installed on the list is saved in inner before the assignment replaces it,
  // and is called on, so whoever listened before still hears of changes.
  cb->Items()->OnChange = [&, inner = cb->Items()->OnChange] { ++changes; inner(); };
  cb->SetItemIndex(2);
  cb->Items()->BeginUpdate();
  cb->Items()->Clear();
  cb->Items()->BeginUpdate();
  for (int i = 0; i < 5; ++i) cb->Items()->Add("L" + std::to_string(i));
  // Brackets nest: this closes the inner one, so the count stays 0 until the outer EndUpdate. One
  // Clear and five Adds then arrive as a single change.
  cb->Items()->EndUpdate();
  EXPECT_EQ(changes, 0);
  cb->Items()->EndUpdate();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(cb->Items()->Count(), 5);
  // With five items the valid indexes are 0 to 4; 7 selects nothing and is not clamped to the last
  // item.
  cb->SetItemIndex(7);  // out of range: none
  EXPECT_EQ(cb->ItemIndex(), -1);
}

TEST_F(Controls, LabelWrapsAtWordsAndMeasuresWithoutADisplay) {
  TLabel label(nullptr);
  label.SetWidth(60);
  label.SetWordWrap(true);
  label.SetCaption("one two three fourfivesixseven");
  // The long word widens the label and the rest wraps at that width.
  std::vector<String> lines = label.WrappedLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "one two three");
  EXPECT_EQ(lines[1], "fourfivesixseven");
  EXPECT_EQ(label.Width(), TextWidth(*label.Font(), "fourfivesixseven"));
  EXPECT_EQ(label.Height(), int(lines.size()) * TextHeight(*label.Font()));
  // Without wrapping the caption is one line again, and the height follows with no further call
  // from the test.
  label.SetWordWrap(false);
  EXPECT_EQ(label.Height(), TextHeight(*label.Font()));
}

// A message's text: every line fits its box, nothing is lost (a word too
// long for any line breaks between whole characters), and a text taller
// than its room scrolls.
TEST_F(Controls, MessageTextWrapsBreaksLongWordsAndScrolls) {
  TFont font;
  // Limits in the cases are fractions or multiples of this measured width, so they hold whatever
  // the font's exact glyph widths are.
  const int word = TextWidth(font, "abcdefghijklmnopqrstuvwxyz");
  std::string accents;
  for (int i = 0; i < 60; ++i) accents += "\xC3\xA9";  // "é" sixty times
  const struct {
    const char* what;
    std::string text;
    // The numbers are the least width, the width at which lines normally wrap, the most width and
    // the height. A word wider than the second number but within the third widens the box; one
    // wider than the third is broken.
    TTextRoom room;
    int lines;  // 0: more than one, not counted
    int width;  // 0: not checked
    bool scrolls;
  } cases[] = {
      {"short", "Done.", {60, 285, 285, 1000}, 1, 60 + kMessageSidePad, false},
      {"wraps at words", "one two three four five six seven eight nine ten", {60, 100, 100, 1000}, 0, 0, false},
      {"a word wider than a line widens the box", "a abcdefghijklmnopqrstuvwxyz b", {10, word / 2, 2 * word, 1000},
       3, word + kMessageSidePad, false},
      {"a word past the most width breaks", "abcdefghijklmnopqrstuvwxyz", {10, word / 3, word / 3, 1000}, 0, 0, false},
      {"two-byte characters break whole", accents, {10, 50, 50, 1000}, 0, 0, false},
      {"paragraphs and an empty line", "first\n\nsecond", {60, 285, 285, 1000}, 3, 0, false},
      {"taller than the room scrolls", "a\nb\nc\nd\ne\nf", {60, 285, 285, 3 * TextHeight(font)}, 6, 0, true},
  };
  // Wrapping drops spaces and newlines at the breaks, so both sides are compared without them; any
  // other lost or doubled character still shows.
  auto letters = [](std::string t) {
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\n'; }), t.end());
    return t;
  };
  for (const auto& c : cases) {
    const TTextFit fit = Fit_Text(c.text, font, c.room);
    // The returned width includes the side padding, so it is taken off before wrapping again. Both
    // functions must then agree on the number of lines.
    const std::vector<std::string> lines = Wrap_Text_Lines(c.text, font, fit.width - kMessageSidePad);
    EXPECT_EQ(fit.lines, int(lines.size())) << c.what;
    if (c.lines) {
      EXPECT_EQ(fit.lines, c.lines) << c.what;
    } else {
      EXPECT_GT(fit.lines, 1) << c.what;
    }
    if (c.width) {
      EXPECT_EQ(fit.width, c.width) << c.what;
    }
    EXPECT_LE(fit.width - kMessageSidePad, std::max(c.room.leastWidth, c.room.mostWidth)) << c.what;
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(TextWidth(font, String(line)), fit.width - kMessageSidePad) << c.what << ": " << line;
      if (!line.empty()) {
        // UTF-8 continuation bytes have the top bits 10. A line starting with one, such as 0xA9 of
        // "é", would mean a character was cut in two.
        EXPECT_NE(static_cast<unsigned char>(line[0]) & 0xC0, 0x80) << c.what;
      }
      joined += line;
    }
    EXPECT_EQ(letters(joined), letters(c.text)) << c.what;
    EXPECT_EQ(fit.scrolls, c.scrolls) << c.what;
    // A scrolling text takes exactly the room's height; otherwise the height is the lines plus the
    // end padding.
    EXPECT_EQ(fit.height, c.scrolls ? c.room.roomHeight : fit.lines * fit.lineHeight + kMessageEndPad) << c.what;
  }
}

// A box opens centred on the main window, its left and top edges inside it,
// and wholly on the screen where it fits.
TEST_F(Controls, MessageBoxPlaceKeepsCaptionAndButtonsReachable) {
  const TBoxArea screen{0, 0, 1280, 1000}, main{100, 50, 800, 600};
  // The limits apply in order. A box 800 high would centre at 50 + (600 - 800) / 2 = -50, so it
  // takes the window's top, 50. At 990 high, 50 would end at 1040 on a screen of 1000, so it moves
  // up to 10. At 1500 wide, fitting the right edge would give 1280 - 1500 = -220, so the left edge
  // stops at 0.
  const struct {
    const char* what;
    int w, h;
    TBoxArea over;
    int x, y;
  } cases[] = {
      {"centred on the main window", 400, 100, main, 100 + 200, 50 + 250},
      {"taller than the main window: its top edge", 400, 800, main, 300, 50},
      {"taller than the screen below the window: kept on it", 400, 990, main, 300, 10},
      {"wider than the screen", 1500, 100, main, 0, 300},
      {"no main window: the screen's middle", 400, 100, TBoxArea{}, 440, 450},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a coordinate that is never written fails the check.
    int x = -1, y = -1;
    Place_Message(c.w, c.h, c.over, screen, x, y);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
}

TEST_F(Controls, HintsReportTheLongPartAndMessagesToFreedControlsAreDropped) {
  form->Show();
  std::vector<std::string> hints;
  Application->OnHint = [&](TObject*) { hints.push_back(GetLongHint(Application->Hint).str()); };
  Simulate::Hover(form->Smooth());
  Simulate::Hover(form->Step());
  Simulate::Hover(form->Step());
  // Three hovers give two hints, because hovering the same control again reports nothing new.
  EXPECT_EQ(hints, (std::vector<std::string>{"Smooth the mesh", "Step of a drag"}));
  EXPECT_EQ(GetShortHint("Step|Step of a drag"), "Step");
  EXPECT_EQ(GetLongHint("plain"), "plain");

  TCheckBox* gone = form->Smooth();
  // The window handle is the control's own address, and posting only queues the message, so the
  // delete happens while the queue still names the control.
  PostMessageA(HWND(gone), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  delete gone;
  Application->ProcessMessages();  // must not touch the freed control
  // The form must have let go of the deleted control, or it would destroy it a second time in
  // TearDown.
  EXPECT_EQ(form->FindComponent("Smooth"), nullptr);
}

}  // namespace
