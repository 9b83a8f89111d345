// "Extrude Text": what it shows of the text settings, the rules between its
// boxes, the curve buttons and what OK takes from the number boxes.
#include <gtest/gtest.h>

#include <string>

#include "app/vexabase.h"
#include "extrude/forms/truetext_dialog.h"
#include "extrude/rttf.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "support/form_clicks.h"

namespace {
struct TrueTextDialogTest : DialogTest {
  tag_TTF_TEXT_SETTINGS& t() { return rttf->text; }
};

TEST_F(TrueTextDialogTest, OpensWithTextInTheChosenMode) {
  for (int wide : {0, 1}) {
    t() = tag_TTF_TEXT_SETTINGS{};
    t().TwoByteUnicode = wide;
    t().TextDepth = 0;
    t().TextHeight = 3;
    TTrueTextDialog d(nullptr);
    EXPECT_EQ(Text(d, "TextEdit"), "Text");
    EXPECT_EQ(d.Find<TEdit>("TextEdit")->ReadOnly(), wide == 1);
    EXPECT_EQ(t().UnicodeText, wide ? u"Text" : u"");
    EXPECT_EQ(t().TextEdit, wide ? "" : "Text");
    EXPECT_EQ(Text(d, "TextDepth"), "0.3");
    EXPECT_EQ(Text(d, "FontName"), "Times New Roman");
    EXPECT_EQ(Text(d, "Points"), "3");
  }
}

TEST_F(TrueTextDialogTest, BoxesKeepTheirRules) {
  TTrueTextDialog d(nullptr);
  d.Show();
  auto on = [&](const char* box) { return d.Find<TCheckBox>(box)->Checked(); };
  Click(d, "Join");  // off
  EXPECT_EQ(t().Join + t().Face + t().Extrude, 0);
  EXPECT_FALSE(on("Face") || on("Extrude"));
  Click(d, "Face");
  EXPECT_TRUE(on("Join") && on("Face") && !on("Extrude"));
  Click(d, "Face");
  Click(d, "Extrude");
  EXPECT_EQ(t().Join + t().Face + t().Extrude, 3);
  Click(d, "MultipleLayers");
  EXPECT_EQ(t().MultipleLayers, 1);
  // A core needs a stencil, and no stencil means no core.
  Click(d, "PlusCore");
  EXPECT_TRUE(on("CreateStencil") && on("PlusCore"));
  EXPECT_EQ(t().CreateStencil + t().PlusCore, 2);
  Click(d, "CreateStencil");
  EXPECT_FALSE(on("CreateStencil") || on("PlusCore"));
  EXPECT_EQ(t().CreateStencil + t().PlusCore, 0);
}

TEST_F(TrueTextDialogTest, CurveButtonsStayInRange) {
  t().Points = 3;
  TTrueTextDialog d(nullptr);
  d.Show();
  Click(d, "PointsDown");
  EXPECT_EQ(t().Points, 3);
  for (int i = 0; i < 100; ++i) Click(d, "PointsUp");
  EXPECT_EQ(t().Points, 64);
  EXPECT_EQ(Text(d, "Points"), "64");
}

TEST_F(TrueTextDialogTest, OkTakesNumbersAndText) {
  const struct {
    const char *height, *depth, *border;
    double h, d, b;
  } cases[] = {{"2", "0,5", "1.5", 2, 0.5, 1.5}, {"2,5", "0.25", "0.1", 2.5, 0.25, 0.1}};
  for (const auto& c : cases) {
    t() = tag_TTF_TEXT_SETTINGS{};
    TTrueTextDialog d(nullptr);
    d.Show();
    d.Find<TEdit>("TextHeight")->SetText(c.height);
    d.Find<TEdit>("TextDepth")->SetText(c.depth);
    d.Find<TEdit>("TextBorder")->SetText(c.border);
    d.Find<TEdit>("TextEdit")->SetText("Caf\xC3\xA9");
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_EQ(t().TextHeight, c.h) << c.height;
    EXPECT_EQ(t().TextDepth, c.d) << c.depth;
    EXPECT_EQ(t().TextBorder, c.b) << c.border;
    EXPECT_EQ(t().TextEdit, "Caf\xE9");  // 8-bit codes, as the font's map takes them
  }
}

// A height or depth of "2,5", "abc", 0 or -2 built text 1.0 high and 0.1
// deep, and one of 1e400 as 1.0, without a word: OK names the box and stays
// open, and the text keeps its size.
TEST_F(TrueTextDialogTest, OkNamesAHeightOrDepthThatIsNoNumberAboveZero) {
  const struct {
    const char *box, *text, *said;
  } cases[] = {{"TextHeight", "abc", "the height (\"abc\") is not one number"},
               {"TextHeight", "0", "the height (\"0\") is out of range: type a number above 0"},
               {"TextHeight", "1e400", "the height (\"1e400\") is too large to hold"},
               {"TextDepth", "-2", "the depth (\"-2\") is out of range"},
               {"TextBorder", "", "the text border is empty"}};
  for (const auto& c : cases) {
    t() = tag_TTF_TEXT_SETTINGS{};
    t().TextHeight = 3, t().TextDepth = 0.3;
    TTrueTextDialog d(nullptr);
    d.Show();
    d.Find<TEdit>(c.box)->UserTextChanged(c.text);
    ui.messages.clear();
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrNone) << c.box;
    ASSERT_EQ(ui.messages.size(), 1u) << c.box;
    EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(t().TextHeight, 3);
    EXPECT_EQ(t().TextDepth, 0.3);
  }
}

TEST_F(TrueTextDialogTest, CancelKeepsTheHeight) {
  t().TextHeight = 5;
  TTrueTextDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("TextHeight")->SetText("7");
  Click(d, "Cancel");
  EXPECT_EQ(t().TextHeight, 5);
}

// A typed character outside 8-bit codes was built as the font's "?", and a
// text past 255 characters was cut to 255, both without a word. The text is
// taken whole, through the font's 16-bit map where it needs it; a character
// no font's map holds is named and the dialog stays open. Clear + Paste
// takes the clipboard's text the same way.
TEST_F(TrueTextDialogTest, TypedTextIsTakenAsTyped) {
  const std::string long300(300, 'x');
  const struct {
    const char* what;
    std::string typed;
    bool paste, taken;
    std::string narrow;
    std::u16string wide;
    const char* said;  // the character a refusal names
  } cases[] = {
      {"8-bit", "Caf\xC3\xA9", false, true, "Caf\xE9", u"", ""},
      {"a euro sign", "A\xE2\x82\xAC" "B", false, true, "", u"A\u20ACB", ""},
      {"an omega", "A\xCE\xA9" "B", false, true, "", u"A\u03A9B", ""},
      {"300 letters", long300, false, true, long300, u"", ""},
      {"beyond 16-bit codes", "A\xF0\x9F\x98\x80" "B", false, false, "Text", u"", "\xF0\x9F\x98\x80 (U+1F600)"},
      // The default font (Liberation Serif here) has no check mark: it built nothing, without a word.
      {"a character the font lacks", "A\xE2\x9C\x93" "B", false, false, "Text", u"", "\xE2\x9C\x93 (U+2713)"},
      {"a euro sign pasted", "A\xE2\x82\xAC" "B", true, true, "", u"A\u20ACB", ""},
      {"300 letters pasted", long300, true, true, long300, u"", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    t() = tag_TTF_TEXT_SETTINGS{};
    ui.messages.clear();
    TTrueTextDialog d(nullptr);
    d.Show();
    if (k.paste) {
      Clipboard()->SetAsText(k.typed.c_str());
      Click(d, "ClearPaste");
    } else {
      d.Find<TEdit>("TextEdit")->SetText(k.typed.c_str());
    }
    EXPECT_EQ(Text(d, "TextEdit"), k.typed);
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult() == mrOk, k.taken);
    EXPECT_EQ(t().TextEdit, k.narrow);
    EXPECT_EQ(t().UnicodeText, k.wide);
    if (k.taken) {
      EXPECT_TRUE(ui.messages.empty());
      // Shown as typed at the next opening.
      TTrueTextDialog again(nullptr);
      EXPECT_EQ(Text(again, "TextEdit"), k.typed);
      continue;
    }
    EXPECT_EQ(ui.messages.size(), 1u);
    if (!ui.messages.empty()) {
      EXPECT_NE(ui.messages[0].text.find(k.said), std::string::npos) << ui.messages[0].text;
    }
  }
}
}  // namespace
