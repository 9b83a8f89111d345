// The widget that shows a message's text (message_text.h): wrapped at its
// width as Fit_Text wrapped it, selectable (Ctrl+C copies), flat on the
// window's colour, with a scroll bar only when the text was fitted to scroll.
// The display's message box and the message text control both draw with it.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <cstdlib>
#include <string>

#include "platform/vcl/message_text.h"

namespace vclview {

class MessageTextDisplay : public Fl_Text_Display {
public:
  MessageTextDisplay() : Fl_Text_Display(0, 0, 10, 10) {
    buffer(&buffer_);
    box(FL_FLAT_BOX);
    color(FL_BACKGROUND_COLOR);
    wrap_mode(WRAP_AT_BOUNDS, 0);
    scrollbar_width(0);
  }
  // The buffer goes after the display has let go of it.
  ~MessageTextDisplay() override { buffer(nullptr); }
  void Show_Text(const std::string& text, Fl_Font font, int size) {
    char* shown = buffer_.text();
    if (!shown || text != shown) buffer_.text(text.c_str());
    std::free(shown);
    textfont(font);
    textsize(size);
  }
  // The place and size Fit_Text gave; the scroll bar shows only when the
  // text is taller than its room.
  void Place(int x, int y, const TTextFit& fit) {
    scrollbar_width(fit.scrolls ? Fl::scrollbar_size() : 0);
    resize(x, y, fit.width, fit.height);
  }
  std::string Text() const {
    char* all = buffer_.text();
    std::string out = all ? all : "";
    std::free(all);
    return out;
  }
  // The lines as the widget wraps them, for checks against Fit_Text: the
  // count takes in the last line unless it is empty.
  int Wrapped_Lines() {
    const int n = buffer_.length();
    return count_lines(0, n, true) + (n == 0 || buffer_.char_at(n - 1) == '\n' ? 1 : 0);
  }

private:
  mutable Fl_Text_Buffer buffer_;
};

}  // namespace vclview
