/*
 * Builds a modal FLTK window from a text, a title and button labels, waits in the toolkit's event
 * loop until that window is hidden, and returns the index of the chosen button. The constructor
 * fills and lays out the whole window, so Run only shows it and waits. The callbacks record an
 * answer and hide the window, which ends the wait. The static g_shown names the latest box built;
 * the free functions at the end reach it from outside to read its state or to send it a key or a
 * close request.
 */
#include "platform/vcl/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/vcl/filebox.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/message_text.h"
#include "platform/vcl/message_text_display.h"
#include "platform/vcl/plain_label.h"
#include "platform/vcl/view.h"

namespace vclview {
namespace {

constexpr int kMargin = 10, kIcon = 50, kButtonHeight = 25, kButtonGap = 10;

// The work area less the window manager's frame round a window.
TBoxArea Room() {
  TBoxArea r;
  Fl::screen_work_area(r.x, r.y, r.w, r.h);
  int fl = 0, ft = 0, fr = 0, fb = 0;
  FrameExtents(fl, ft, fr, fb);
  r.x += fl, r.y += ft;
  // Both sides of the frame come off the size, so a width of 1920 with frames of 4 and 4 leaves
  // 1912. The floor of 1 keeps the area from being empty or negative.
  r.w = std::max(1, r.w - fl - fr), r.h = std::max(1, r.h - ft - fb);
  return r;
}

class MessageBox {
public:
  MessageBox(const std::string& text, const std::string& title, const std::vector<std::string>& labels, bool question)
      : win_(0, 0, 100, 100), icon_(kMargin, kMargin, kIcon, kIcon), labels_(labels) {
    win_.copy_label(title.c_str());
    icon_.box(FL_THIN_UP_BOX);
    icon_.labeltype(kPlainLabel);
    icon_.labelfont(FL_TIMES_BOLD);
    icon_.labelsize(34);
    icon_.color(FL_WHITE);
    icon_.labelcolor(FL_BLUE);
    icon_.label(question ? "?" : "i");
    text_.Show_Text(text, fl_message_font_, font_size());
    // An empty list still gets one button, so buttons_ is never empty and index 0 is always an
    // answer.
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
    // Needs buttons_ filled, since the window's width depends on the measured labels.
    Lay_Out(text);
    g_shown = this;
  }
  ~MessageBox() {
    // A box built later may have taken the pointer over; its entry must stay.
    if (g_shown == this) g_shown = nullptr;
  }

  int Run() {
    // FLTK wants the modal state set before the window is shown.
    win_.set_modal();
    win_.show();
    while (win_.shown()) Fl::wait();
    return answer_;
  }

  void State(MessageBoxState& out) const {
    out.x = win_.x(), out.y = win_.y(), out.w = win_.w(), out.h = win_.h();
    out.textX = text_.x(), out.textY = text_.y(), out.textW = text_.w(), out.textH = text_.h();
    out.lines = fit_.lines;
    out.lineHeight = fit_.lineHeight;
    out.scrolls = fit_.scrolls;
    out.text = text_.Text();
  }
  Fl_Window& Window() { return win_; }

  // Set last in the constructor and cleared by the destructor. It can name a box that is not on
  // the screen yet or is already hidden, which is why ShownMessageBox also tests shown().
  static inline MessageBox* g_shown = nullptr;

private:
  static int font_size() { return fl_message_size_ > 0 ? fl_message_size_ : FL_NORMAL_SIZE; }

  // The text as wide as its longest line, up to what reads well and what the
  // screen holds; as tall as its lines as they wrap there, up to the room
  // left under the screen's top, then scrolling. The buttons go under it.
  void Lay_Out(const std::string& text) {
    const TBoxArea room = Room();
    std::vector<int> buttonW;
    int buttonsW = 0;
    for (Fl_Button* b : buttons_) {
      // fl_width measures in the current font, so each button's own font is selected first.
      fl_font(b->labelfont(), b->labelsize());
      buttonW.push_back(std::max(90, int(fl_width(b->label())) + 24));
      buttonsW += buttonW.back() + (buttonsW ? kButtonGap : 0);
    }
    const int textLeft = 2 * kMargin + kIcon;
    TTextRoom fitRoom;
    fitRoom.wrapWidth = fitRoom.mostWidth = std::min(kMostMessageWidth, room.w - textLeft - kMargin);
    // The three margins stand above the text, between text and buttons, and under the buttons. A
    // room 600 high leaves the text 545, and 10 + 545 + 10 + 25 + 10 is 600 again.
    fitRoom.roomHeight = room.h - 3 * kMargin - kButtonHeight;
    TFont message;  // the toolkit's message font is the standard one
    fit_ = Fit_Text(text, message, fitRoom);
    text_.Place(textLeft, kMargin, fit_);
    // The buttons stay clear of the icon even under a short text: a height of 20 gives max(60, 30)
    // + 10 = 70.
    const int below = std::max(kMargin + kIcon, kMargin + fit_.height) + kMargin;
    const int w = std::min(room.w, std::max(textLeft + fit_.width + kMargin, buttonsW + 2 * kMargin));
    const int h = std::min(room.h, below + kButtonHeight + kMargin);
    // Buttons are placed from the right edge inwards. With w = 400 and two buttons 90 wide, the
    // first lands at 300 and the second at 200.
    int right = w - kMargin;
    for (size_t i = 0; i < buttons_.size(); ++i) {
      right -= buttonW[i];
      buttons_[i]->resize(right, below, buttonW[i], kButtonHeight);
      right -= kButtonGap;
    }
    // Over the main window's middle, else the screen's, inside the room.
    TBoxArea over;
    if (!Application || !Application->MainForm || !WindowRect(Application->MainForm, over.x, over.y, over.w, over.h))
      over = TBoxArea{};
    int x = 0, y = 0;
    Place_Message(w, h, over, room, x, y);
    // An FLTK window without a resizable() widget leaves its children in place when it changes
    // size, so the positions set above hold.
    win_.resize(x, y, w, h);
  }

  void Pressed(Fl_Widget* w) {
    for (size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i] == w) answer_ = int(i);
    win_.hide();
  }

  // Must stay ahead of the other widgets: constructing it opens it as FLTK's current group, which
  // makes icon_, text_ and the new buttons its children. Members are destroyed in reverse, so
  // icon_ and text_ leave the group before the window deletes what remains.
  Fl_Double_Window win_;
  Fl_Box icon_;
  MessageTextDisplay text_;
  std::vector<std::string> labels_;
  std::vector<Fl_Button*> buttons_;  // children of the window, which frees them
  int answer_ = 0;
  TTextFit fit_;
};

}  // namespace

int RunMessageBox(const std::string& text, const std::string& title, const std::vector<std::string>& buttons,
                  bool question) {
  // With a group still open, the new window would become its child instead of a top-level window.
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
