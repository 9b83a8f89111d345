// The message text's widget on a real display (the test command runs under
// Xvfb). It sees the toolkit, whose X11 headers name a type Screen: the
// file compiles alone.
#define VEXA_SCREEN_AS_FUNCTION
#include <FL/fl_ask.H>
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/message_text.h"
#include "platform/vcl/message_text_display.h"
#include "tests/platform/vcl/display_fixture.h"

namespace {

using MessageTextDisplayTest = DisplayTest;

// The widget that draws a message wraps it into the lines its box was sized
// for: none hidden below the box, no empty line left under the text.
TEST_F(MessageTextDisplayTest, MessageTextWidgetWrapsIntoTheLinesItsBoxWasSizedFor) {
  TFont font;
  std::string sentence, address = "https://www.example.org/";
  while (sentence.size() < 300) sentence += "the program that opens web pages ended ";
  while (address.size() < 300) address += "part-of-a-long-path/";
  const struct {
    std::string text;
    TTextRoom room;
  } cases[] = {
      {"Done.", {}},
      {"first\n\nsecond", {}},
      {"two lines\nand an empty one\n", {}},
      {sentence, {}},
      {sentence + "\n\nOpen this address:\n" + address, {}},
      {sentence, {60, 285, 285, 1 << 20}},
      {"a " + address + " b", {60, 285, 900, 1 << 20}},
  };
  Fl_Group::current(nullptr);
  for (const auto& c : cases) {
    const TTextFit fit = Fit_Text(c.text, font, c.room);
    vclview::MessageTextDisplay shown;
    shown.Show_Text(c.text, fl_message_font_, FL_NORMAL_SIZE);  // the standard font, as the box shows it
    shown.Place(0, 0, fit);
    EXPECT_EQ(shown.Wrapped_Lines(), fit.lines) << c.text.substr(0, 40);
    EXPECT_EQ(shown.Text(), c.text);
  }
}

}  // namespace
