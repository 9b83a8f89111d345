#include "platform/vcl/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/vcl/filebox.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/plain_label.h"
#include "platform/vcl/view.h"

namespace vclview {
namespace {

constexpr int kMargin = 10, kIcon = 50, kButtonHeight = 25, kButtonGap = 10;
// A line of text no longer than this reads at a glance; longer lines wrap.
constexpr int kMostTextWidth = 560;
// The text box's own margins left and right of the text, and above and below.
constexpr int kTextSidePad = 8, kTextEndPad = 2;

struct TRoom {
  int x = 0, y = 0, w = 1, h = 1;
};

// The work area less the window manager's frame round a window.
TRoom Room() {
  TRoom r;
  Fl::screen_work_area(r.x, r.y, r.w, r.h);
  int fl = 0, ft = 0, fr = 0, fb = 0;
  FrameExtents(fl, ft, fr, fb);
  r.x += fl, r.y += ft;
  r.w = std::max(1, r.w - fl - fr), r.h = std::max(1, r.h - ft - fb);
  return r;
}

class MessageBox {
public:
  MessageBox(const std::string& text, const std::string& title, const std::vector<std::string>& labels, bool question)
      : win_(0, 0, 100, 100), icon_(kMargin, kMargin, kIcon, kIcon), text_(0, 0, 10, 10), labels_(labels) {
    win_.copy_label(title.c_str());
    icon_.box(FL_THIN_UP_BOX);
    icon_.labeltype(kPlainLabel);
    icon_.labelfont(FL_TIMES_BOLD);
    icon_.labelsize(34);
    icon_.color(FL_WHITE);
    icon_.labelcolor(FL_BLUE);
    icon_.label(question ? "?" : "i");
    buffer_.text(text.c_str());
    text_.buffer(&buffer_);
    text_.box(FL_FLAT_BOX);
    text_.color(FL_BACKGROUND_COLOR);
    text_.textfont(fl_message_font_);
    text_.textsize(font_size());
    text_.wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
    if (labels_.empty()) labels_.push_back("OK");
    const int answer = labels_.size() > 1 ? 1 : 0;
    for (size_t i = 0; i < labels_.size(); ++i) {
      Fl_Button* b = int(i) == answer ? new Fl_Return_Button(0, 0, 10, 10) : new Fl_Button(0, 0, 10, 10);
      b->labeltype(kPlainLabel);
      b->copy_label(labels_[i].c_str());
      b->callback([](Fl_Widget* w, void* p) { static_cast<MessageBox*>(p)->Pressed(w); }, this);
      buttons_.push_back(b);
    }
    win_.end();
    // Escape and the close box give the first button's answer.
    win_.callback([](Fl_Widget* w, void* p) {
      static_cast<MessageBox*>(p)->answer_ = 0;
      w->hide();
    }, this);
    Lay_Out(text);
    g_shown = this;
  }
  ~MessageBox() {
    if (g_shown == this) g_shown = nullptr;
  }

  int Run() {
    win_.set_modal();
    win_.show();
    while (win_.shown()) Fl::wait();
    return answer_;
  }

  void State(MessageBoxState& out) const {
    out.x = win_.x(), out.y = win_.y(), out.w = win_.w(), out.h = win_.h();
    out.textX = text_.x(), out.textY = text_.y(), out.textW = text_.w(), out.textH = text_.h();
    out.lines = lines_;
    out.lineHeight = lineHeight_;
    out.scrolls = scrolls_;
    char* all = buffer_.text();
    out.text = all ? all : "";
    free(all);
  }
  Fl_Window& Window() { return win_; }

  static inline MessageBox* g_shown = nullptr;

private:
  static int font_size() { return fl_message_size_ > 0 ? fl_message_size_ : FL_NORMAL_SIZE; }

  // The text as wide as its longest line, up to what reads well and what the
  // screen holds; as tall as its lines as they wrap there, up to the room
  // left under the screen's top, then scrolling. The buttons go under it.
  void Lay_Out(const std::string& text) {
    const TRoom room = Room();
    fl_font(fl_message_font_, font_size());
    lineHeight_ = fl_height();
    int widest = 0;
    for (size_t start = 0; start <= text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      widest = std::max(widest, int(fl_width(text.c_str() + start, int(end - start)) + 0.999));
      start = end + 1;
    }
    std::vector<int> buttonW;
    int buttonsW = 0;
    for (Fl_Button* b : buttons_) {
      fl_font(b->labelfont(), b->labelsize());
      buttonW.push_back(std::max(90, int(fl_width(b->label())) + 24));
      buttonsW += buttonW.back() + (buttonsW ? kButtonGap : 0);
    }
    const int textLeft = 2 * kMargin + kIcon;
    const int roomForText = room.w - textLeft - kMargin;
    const int textW = std::max(60, std::min({widest, kMostTextWidth, roomForText})) + kTextSidePad;
    const int roomForLines = room.h - 3 * kMargin - kButtonHeight - kTextEndPad;
    // Lines as the text box wraps them at that width (no scroll bar yet).
    text_.scrollbar_width(0);
    text_.resize(textLeft, kMargin, textW, std::max(lineHeight_, roomForLines));
    lines_ = text_.count_lines(0, buffer_.length(), true) + 1;
    int textH = lines_ * lineHeight_ + kTextEndPad;
    scrolls_ = textH > roomForLines;
    if (scrolls_) {
      textH = std::max(lineHeight_, roomForLines);
      text_.scrollbar_width(Fl::scrollbar_size());
    }
    text_.resize(textLeft, kMargin, textW, textH);
    const int below = std::max(kMargin + kIcon, kMargin + textH) + kMargin;
    const int w = std::min(room.w, std::max(textLeft + textW + kMargin, buttonsW + 2 * kMargin));
    const int h = std::min(room.h, below + kButtonHeight + kMargin);
    int right = w - kMargin;
    for (size_t i = 0; i < buttons_.size(); ++i) {
      right -= buttonW[i];
      buttons_[i]->resize(right, below, buttonW[i], kButtonHeight);
      right -= kButtonGap;
    }
    // Over the main window's middle, else the screen's, inside the room.
    int x = room.x + (room.w - w) / 2, y = room.y + (room.h - h) / 2;
    int mx, my, mw, mh;
    if (Application && Application->MainForm && WindowRect(Application->MainForm, mx, my, mw, mh))
      x = mx + (mw - w) / 2, y = my + (mh - h) / 2;
    x = std::clamp(x, room.x, std::max(room.x, room.x + room.w - w));
    y = std::clamp(y, room.y, std::max(room.y, room.y + room.h - h));
    win_.resize(x, y, w, h);
  }

  void Pressed(Fl_Widget* w) {
    for (size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i] == w) answer_ = int(i);
    win_.hide();
  }

  Fl_Text_Buffer buffer_;  // outlives the text box that shows it
  Fl_Double_Window win_;
  Fl_Box icon_;
  Fl_Text_Display text_;
  std::vector<std::string> labels_;
  std::vector<Fl_Button*> buttons_;  // children of the window, which frees them
  int answer_ = 0;
  int lines_ = 0, lineHeight_ = 0;
  bool scrolls_ = false;
};

}  // namespace

int RunMessageBox(const std::string& text, const std::string& title, const std::vector<std::string>& buttons,
                  bool question) {
  Fl_Group::current(nullptr);
  MessageBox box(text, title, buttons, question);
  return box.Run();
}

bool ShownMessageBox(MessageBoxState& out) {
  if (!MessageBox::g_shown || !MessageBox::g_shown->Window().shown()) return false;
  MessageBox::g_shown->State(out);
  return true;
}

bool MessageBoxKey(unsigned keysym) {
  return MessageBox::g_shown && SendWindowKey(&MessageBox::g_shown->Window(), keysym);
}

bool MessageBoxClose() { return MessageBox::g_shown && SendWindowClose(&MessageBox::g_shown->Window()); }

}  // namespace vclview
