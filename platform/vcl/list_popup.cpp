/*
 * Shows a drop-down list in its own borderless window and runs a nested event loop until a row is
 * picked or the list is dismissed. ListChoice and ListInputChoice turn an opening click or key
 * into a call of Run_List_Popup, which measures the texts, places the window by the box and waits
 * while ListWindow's handlers set its result. The index comes back, -1 for no pick, and the
 * calling widget then stores it and runs its callback. g_shown marks the one list open at a time
 * and lets ShownListPopup describe it.
 */
#include "platform/vcl/list_popup.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/vcl/view.h"
#include "platform/win32/messages.h"

TListPlace Place_List(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh, int count, int rowHeight,
                      int textWidth) {
  TListPlace p;
  rowHeight = std::max(1, rowHeight);
  // With at least one row the clamp below has valid bounds even for an empty list.
  count = std::max(1, count);
  const int border = 2;  // one pixel above and below the rows
  p.rows = std::clamp((ah - border) / rowHeight, 1, count);
  p.h = p.rows * rowHeight + border;
  p.w = std::max(bw, textWidth + (p.rows < count ? kListScrollBarWidth : 0) + border);
  p.w = std::min(p.w, aw);
  // Below the box when it fits there, else above it, else as low as it goes.
  if (by + bh + p.h <= ay + ah) p.y = by + bh;
  else if (by - p.h >= ay) p.y = by - p.h;
  else p.y = ay + ah - p.h;
  // The inner max keeps the upper bound from falling below the lower one when the area is smaller
  // than the list; the top left corner then wins.
  p.y = std::clamp(p.y, ay, std::max(ay, ay + ah - p.h));
  p.x = std::clamp(bx, ax, std::max(ax, ax + aw - p.w));
  return p;
}

namespace {

class ListWindow;
ListWindow* g_shown = nullptr;

class ListWindow : public Fl_Menu_Window {
public:
  ListWindow(const TListPlace& at, const std::vector<std::string>& items, int current, int font, int size, int rowH)
      : Fl_Menu_Window(at.x, at.y, at.w, at.h), items_(items), font_(font), size_(size), rowH_(rowH),
        rows_(at.rows), current_(current), bar_(at.w - 1 - kListScrollBarWidth, 1, kListScrollBarWidth, at.h - 2) {
    // The base constructor made this window the current group, so bar_ has already joined it as a
    // child; end() keeps widgets made later from joining too.
    end();
    // Not framed or placed by the window manager: it lies where it is put.
    set_override();
    clear_border();
    bar_.type(FL_VERTICAL);
    bar_.linesize(1);
    bar_.callback([](Fl_Widget* w, void* self) {
      auto* list = static_cast<ListWindow*>(self);
      list->top_ = static_cast<Fl_Scrollbar*>(w)->value();
      list->redraw();
    }, this);
    if (rows_ >= int(items_.size())) bar_.hide();
    // The highlighted row starts in the middle of what shows.
    Scroll_To(current_ - rows_ / 2);
  }

  bool done = false;
  // Stays -1 unless Close is given a row, so a list ended from outside counts as dismissed.
  int picked = -1;

  void State(vclview::ListPopupState& s) const {
    s.x = x(), s.y = y(), s.w = w(), s.h = h();
    s.rows = rows_, s.count = int(items_.size()), s.top = top_, s.current = current_;
  }

  int handle(int e) override {
    switch (e) {
      case FL_PUSH:
        if (!Inside()) return Close(-1);
        if (On_Bar()) return Fl_Menu_Window::handle(e);
        pressed_ = true;
        Highlight(Row_At(Fl::event_y()));
        return 1;
      case FL_DRAG:
      case FL_MOVE:
        // A drag that began on the scroll bar stays with it, even when the pointer strays over the
        // rows.
        if (Fl::pushed() == &bar_) return Fl_Menu_Window::handle(e);
        if (Inside() && !On_Bar()) {
          if (e == FL_DRAG) dragged_ = true;
          Highlight(Row_At(Fl::event_y()));
        }
        return 1;
      case FL_RELEASE:
        if (Fl::pushed() == &bar_) return Fl_Menu_Window::handle(e);
        // The release of the click that opened the list picks nothing; one
        // after a press or a drag in the list picks the row under it.
        if ((pressed_ || dragged_) && Inside() && !On_Bar()) {
          const int row = Row_At(Fl::event_y());
          if (row >= 0) return Close(row);
        }
        return 1;
      case FL_MOUSEWHEEL:
        // The wheel moves the view three rows a notch and leaves the highlight where it is,
        // possibly out of sight.
        Scroll_To(top_ + 3 * Fl::event_dy());
        return 1;
      case FL_KEYBOARD:
      case FL_SHORTCUT:
        return Key(Fl::event_key());
      default:
        return Fl_Menu_Window::handle(e);
    }
  }

  void draw() override {
    fl_draw_box(FL_BORDER_BOX, 0, 0, w(), h(), FL_BACKGROUND2_COLOR);
    const int listW = w() - 2 - (bar_.visible() ? kListScrollBarWidth : 0);
    fl_font(font_, size_);
    fl_push_clip(1, 1, listW, h() - 2);
    for (int r = 0; r < rows_ && top_ + r < int(items_.size()); ++r) {
      const int i = top_ + r, y = 1 + r * rowH_;
      const bool lit = i == current_;
      if (lit) fl_rectf(1, y, listW, rowH_, FL_SELECTION_COLOR);
      fl_color(lit ? fl_contrast(FL_FOREGROUND_COLOR, FL_SELECTION_COLOR) : FL_FOREGROUND_COLOR);
      // The final 0 turns off the toolkit's symbol drawing, so an item containing @ shows as plain
      // text.
      fl_draw(items_[size_t(i)].c_str(), 4, y, listW - 6, rowH_, FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP,
              nullptr, 0);
    }
    fl_pop_clip();
    // This draw replaces the group's own, so the bar has to be drawn here, after the clip that
    // covers just the rows is gone.
    if (bar_.visible()) draw_child(bar_);
  }

private:
  bool Inside() const {
    const int ex = Fl::event_x(), ey = Fl::event_y();
    return ex >= 0 && ey >= 0 && ex < w() && ey < h();
  }
  bool On_Bar() const { return bar_.visible() && Fl::event_x() >= bar_.x(); }
  // Maps a window y to an item index, or -1 on the border or past the last item. With rowH_ 18 and
  // top_ 10, y 40 gives 39 / 18 = 2, hence item 12. The test for ey < 1 is needed because -1 / 18
  // truncates to 0 and would pass for the first row.
  int Row_At(int ey) const {
    const int r = (ey - 1) / rowH_;
    if (ey < 1 || r >= rows_) return -1;
    const int i = top_ + r;
    return i < int(items_.size()) ? i : -1;
  }
  void Highlight(int i) {
    // A -1 from Row_At is ignored, so the last highlighted row stays lit while the pointer is on
    // the border.
    if (i < 0 || i == current_) return;
    current_ = i;
    redraw();
  }
  void Scroll_To(int top) {
    top_ = std::clamp(top, 0, std::max(0, int(items_.size()) - rows_));
    // Setting the value does not run the bar's callback, so the two cannot call each other in a
    // loop.
    bar_.value(top_, rows_, 0, int(items_.size()));
    redraw();
  }
  // Moves the highlight and keeps it in sight.
  void Step(int to) {
    if (items_.empty()) return;
    // Stops at either end instead of wrapping, so the page keys may overshoot freely. With 10 rows
    // shown from 0, stepping to item 10 scrolls top_ to 1.
    current_ = std::clamp(to, 0, int(items_.size()) - 1);
    if (current_ < top_) Scroll_To(current_);
    else if (current_ >= top_ + rows_) Scroll_To(current_ - rows_ + 1);
    redraw();
  }
  int Key(int key) {
    switch (key) {
      case FL_Escape:
      case FL_Tab: return Close(-1);
      case FL_Enter:
      case FL_KP_Enter:
      // With nothing highlighted current_ is -1, and accepting is the same as dismissing.
      case ' ': return Close(current_);
      case FL_Up: Step(current_ < 0 ? 0 : current_ - 1); return 1;
      case FL_Down: Step(current_ + 1); return 1;
      case FL_Page_Up: Step(current_ - rows_); return 1;
      case FL_Page_Down: Step(current_ + rows_); return 1;
      case FL_Home: Step(0); return 1;
      case FL_End: Step(int(items_.size()) - 1); return 1;
      default: return 1;  // the list holds the keys while it is open
    }
  }
  // Just records the result; the loop in Run_List_Popup sees done and takes the window down. The 1
  // tells the toolkit the event was used, so handlers can return this call directly.
  int Close(int pick) {
    picked = pick;
    done = true;
    return 1;
  }

  std::vector<std::string> items_;
  int font_, size_, rowH_, rows_;
  int top_ = 0, current_;
  bool pressed_ = false, dragged_ = false;
  Fl_Scrollbar bar_;
};

void Measure(const std::vector<std::string>& items, int font, int size, int& rowH, int& textW) {
  fl_font(font, size);
  // Placing the list and drawing it both rely on this height; if they differed, the rows would not
  // fill the window exactly.
  rowH = fl_height() + 2;
  textW = 0;
  for (const std::string& s : items) textW = std::max(textW, int(fl_width(s.c_str())) + 10);
}
}  // namespace

TListPlace List_Popup_Place(Fl_Widget* box, const std::vector<std::string>& items, int font, int size) {
  Fl_Window* win = box ? box->window() : nullptr;
  if (!win || !win->shown()) return {};
  int rowH = 0, textW = 0;
  Measure(items, font, size, rowH, textW);
  // The box's position is relative to its window, while the work area and the popup use screen
  // coordinates. The monitor is the one under the box's top left corner.
  const int bx = win->x_root() + box->x(), by = win->y_root() + box->y();
  int ax, ay, aw, ah;
  Fl::screen_work_area(ax, ay, aw, ah, Fl::screen_num(bx, by));
  return Place_List(ax, ay, aw, ah, bx, by, box->w(), box->h(), int(items.size()), rowH, textW);
}

int Run_List_Popup(Fl_Widget* box, const std::vector<std::string>& items, int current, int font, int size) {
  // The loop below delivers events, so a handler may ask for a second list while one is open; it
  // gets -1 at once.
  if (items.empty() || g_shown) return -1;
  const TListPlace at = List_Popup_Place(box, items, font, size);
  if (at.w <= 0) return -1;
  int rowH = 0, textW = 0;
  Measure(items, font, size, rowH, textW);
  // Without this the new window would become a child of whatever group is being built at the
  // moment.
  Fl_Group::current(nullptr);
  ListWindow list(at, items, current, font, size, rowH);
  list.show();
  Fl::grab(&list);
  // The keys come to the list whatever window had the focus (the toolkit's
  // grab uses the time of the last event, which a grab since may have passed).
  XGrabKeyboard(fl_display, fl_xid(&list), True, GrabModeAsync, GrabModeAsync, CurrentTime);
  // Points at a local object, so it must be cleared before this function returns.
  g_shown = &list;
  // A session end (SIGTERM) closes the list: the program ends in its own loop.
  while (!list.done && list.shown() && !SessionEndRequested()) Fl::wait(0.1);
  g_shown = nullptr;
  Fl::grab(nullptr);
  list.hide();
  return list.picked;
}

namespace vclview {
// Leaves `out` untouched when no list is showing.
bool ShownListPopup(ListPopupState& out) {
  if (!g_shown || !g_shown->shown()) return false;
  g_shown->State(out);
  return true;
}
}  // namespace vclview

// Stops at the first entry without text, so index i here is also item i of the menu. A null menu
// gives an empty list.
std::vector<std::string> Menu_Texts(const Fl_Menu_Item* m) {
  std::vector<std::string> out;
  for (int i = 0; m && m[i].text; ++i) out.push_back(m[i].text);
  return out;
}

int ListChoice::handle(int e) {
  const bool opens = (e == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) ||
                     (e == FL_KEYBOARD && Fl::event_key() == ' ' && !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT)));
  if (!opens || !menu() || !menu()->text) return Fl_Choice::handle(e);
  if (Fl::visible_focus()) Fl::focus(this);
  // The nested loop can run code that deletes this widget, so no member may be touched afterwards
  // until the tracker confirms it still exists.
  Fl_Widget_Tracker alive(this);
  const int i = Run_List_Popup(this, Menu_Texts(menu()), value(), textfont(), textsize());
  // Picking the value already set changes nothing and runs no callback.
  if (alive.exists() && i >= 0 && i != value()) {
    redraw();
    set_changed();
    picked(&menu()[i]);
  }
  return 1;
}

// Takes over just the left press on the arrow button of a non-empty menu; typing and clicks in the
// text field keep the toolkit's behaviour.
int ListInputChoice::handle(int e) {
  Fl_Menu_Button* button = menubutton();
  const bool onButton = Fl::event_inside(button);
  if (e != FL_PUSH || Fl::event_button() != FL_LEFT_MOUSE || !onButton || !button->menu() || !button->menu()->text)
    return Fl_Input_Choice::handle(e);
  Fl_Widget_Tracker alive(this);
  const std::vector<std::string> texts = Menu_Texts(button->menu());
  const int i = Run_List_Popup(this, texts, button->value(), textfont(), textsize());
  // Unlike ListChoice, picking the same row again counts, because the text may have been edited
  // since and is to be replaced by the item's.
  if (alive.exists() && i >= 0) {
    button->value(i);
    value(texts[size_t(i)].c_str());
    input()->set_changed();
    set_changed();
    // Comes last, once button, text and changed flags agree, since the callback may read them.
    do_callback();
  }
  return 1;
}

