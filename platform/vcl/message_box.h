// The display's message box: a window of our own rather than the toolkit's,
// which grew as wide as the text's longest line and left its button off a
// small screen. The text wraps to fit the screen (a word too long for a line
// breaks inside it), scrolls when it is taller than the screen, and can be
// selected and copied, so an address in it can be taken to a browser.
#pragma once

#include <string>
#include <vector>

namespace vclview {

// Runs the box modally and returns the index of the button pressed. The
// buttons stand right to left in the order given; the first is the answer
// of Escape and of the window's close box, the second (or the only one) the
// answer of Return.
int RunMessageBox(const std::string& text, const std::string& title, const std::vector<std::string>& buttons,
                  bool question);

// The box now shown, for tests: its window's frame-less place on the
// screen, its text's place in the window, and how the text falls.
struct MessageBoxState {
  int x = 0, y = 0, w = 0, h = 0;
  int textX = 0, textY = 0, textW = 0, textH = 0;
  int lines = 0;         // the text's lines as wrapped
  int lineHeight = 0;
  bool scrolls = false;  // taller than the room: a scroll bar shows the rest
  std::string text;
};
bool ShownMessageBox(MessageBoxState& out);
// A key pressed in the shown box, through the display server.
bool MessageBoxKey(unsigned keysym);
// The window manager asked to close the shown box, as its close box does.
bool MessageBoxClose();

}  // namespace vclview
