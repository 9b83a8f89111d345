// A message's text as a box shows it: as wide as its longest line up to a
// width that reads at a glance and that the screen holds, wrapped there (a
// word too long for a line breaks inside it), scrolling when taller than the
// room, and selectable, so an address in it can be copied to a browser. The
// display's message box and the program's own message dialog both lay their
// text out through it.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/stdctrls.h"

// The text's lines at `width`: words go on a line while they fit; a word
// wider than a line breaks between its characters (never inside one's bytes).
std::vector<std::string> Wrap_Text_Lines(const std::string& text, TFont& font, int width);

// A text's box: its outer size, its lines as wrapped there, and whether a
// scroll bar shows the rest.
struct TTextFit {
  int width = 0, height = 0;
  int lines = 0, lineHeight = 0;
  bool scrolls = false;
};
// How a text's box may be sized: lines wrap at `wrapWidth`; a word wider
// than that widens the box up to `mostWidth` and breaks past it; the box is
// as wide as its longest line so wrapped, never narrower than `leastWidth`,
// and as tall as its lines up to `roomHeight`, then it scrolls.
struct TTextRoom {
  int leastWidth = 60, wrapWidth = 560, mostWidth = 560, roomHeight = 1 << 20;
};
TTextFit Fit_Text(const std::string& text, TFont& font, const TTextRoom& room);

// A line of text no longer than this reads at a glance; longer lines wrap.
constexpr int kMostMessageWidth = 560;
// The box's own margins left and right of the text, and above and below.
constexpr int kMessageSidePad = 8, kMessageEndPad = 2;

// The text control of a message: read-only, wrapped, selectable, drawn flat
// on its parent's colour.
class TMessageText : public TMemo {
public:
  explicit TMessageText(TComponent* owner);
  // Sizes the control to its text (Fit_Text), its place kept.
  void Fit(const TTextRoom& room);
  const TTextFit& Fitted() const { return fit_; }

private:
  TTextFit fit_;
};

// An area of the screen.
struct TBoxArea {
  int x = 0, y = 0, w = 0, h = 0;
};
// Where a box of w x h opens: centred on `over` (when it has an area, else
// on `room`) with its left and top edges inside it, so its caption can be
// reached, and inside `room` as far as it fits.
void Place_Message(int w, int h, const TBoxArea& over, const TBoxArea& room, int& x, int& y);
