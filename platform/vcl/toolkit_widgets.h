// What the toolkit's own files share: the widgets other files reach into
// (a form's client and host window, frames, labels, the in-place editor, the
// OpenGL host), the state of the display, and the steps between files.
// Only the toolkit's files include it: it names FLTK and X11.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/gl/gl_panel.h"
#include "platform/vcl/fontmetrics.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/glhost.h"
#include "platform/vcl/menu_bar.h"
#include "platform/vcl/menu_highlight.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/plain_label.h"
#include "platform/vcl/view.h"
#include "platform/win32/messages.h"

namespace vclview::tk {

extern bool g_open;
extern bool g_tried;
extern bool g_polling;  // a cancel poll is moving events into the queue
extern std::unordered_map<const Fl_Widget*, TControl*> g_owner;

// Look (toolkit_look.cpp).
Fl_Color to_fl(TColor c, Fl_Color fallback);
Fl_Font fl_face(TFont& f);
int fl_px(TFont& f);
void setup_fonts();
bool rgb_rows(const Fl_RGB_Image& img, std::vector<unsigned char>& rgb, int& w, int& h);

// Views (toolkit_views.cpp, toolkit_speed_buttons.cpp).
class WidgetView;
class FormView;
class HostWindow;
Fl_Group* container_of(TControl* c);
void sync_tree(TControl* c);
bool is_in_place_edit(Fl_Widget* w);
void client_origin(TControl* parent, int& x, int& y);
// Whether the control's form keeps it in sight, and how far it then lies
// from the place the form's scroll alone gives it.
bool kept_shift(TControl* c, int& shift);
// The form's controls kept in sight placed again after the toolkit scrolled
// it; their widgets, shown, for the windows inside it to keep clear of.
class FormScroll;
void place_kept(FormScroll* s);
// How far the form's controls let it scroll (TForm::ScrollLimits).
void scroll_limits(FormScroll* s, int& x, int& y);
std::vector<Fl_Widget*> kept_widgets(FormScroll* s);
String shown_caption(TControl* c);
extern std::unordered_set<HostWindow*> g_hosts;
extern bool g_pointerHidden;
void apply_cursor(HostWindow* h);
// The widgets of the controls toolkit_views.cpp draws; nullptr for the others.
WidgetView* make_widget_view(TControl* c);
void realize(TControl* c);
void collect_views(TControl* c, std::vector<TControl*>& out);

// Events (toolkit_events.cpp).
TControl* owner_of(Fl_Widget* w);
int dispatch_event(int e, Fl_Window* win);
void pump();
std::vector<long> window_property(HostWindow* h, const char* name, Atom type);

// Test hooks (toolkit_test_hooks.cpp).
bool send_click(Fl_Window* win, int x, int y);
Fl_Window* window_of(TControl* c);
int tab_strip(Fl_Tabs* t);

// A form's client. How far the user scrolled is kept here: the toolkit's
// own position is measured from the leftmost and topmost child as last
// drawn, so a client whose controls start at (8, 8) reads as scrolled by
// (-8, -8) although it is not.
class FormScroll : public Fl_Scroll {
public:
  FormScroll(int w, int h) : Fl_Scroll(0, 0, w, h) {
    scrollbar_size(TForm::kScrollBarSize);
    hscrollbar.callback([](Fl_Widget* bar, void*) { static_cast<FormScroll*>(bar->parent())->scrolled(bar, true); });
    scrollbar.callback([](Fl_Widget* bar, void*) { static_cast<FormScroll*>(bar->parent())->scrolled(bar, false); });
  }
  int offsetX = 0, offsetY = 0;
  // While its window is resized the form lays itself out again: its kept
  // controls stay at their own places until the layout is done, so that no
  // window is shaped around a bar on its way (each shape draws the view).
  bool keptHeld = false;
  void resize(int x, int y, int w, int h) override {
    Fl_Scroll::resize(x, y, w, h);
    Clip_Windows();
  }
  // A window of its own inside the client (the OpenGL view) is drawn by the
  // X server over everything of its parent window, the menu bar and the
  // scroll bars included: it shows only where the client shows.
  // The menu bar above is drawn whole again too: a window of its own that
  // moved over it and away leaves it to be drawn.
  void Clip_Windows() {
    clip_windows(this);
    if (Fl_Group* host = parent())
      for (int i = 0; i < host->children(); ++i)
        if (dynamic_cast<Fl_Menu_Bar*>(host->child(i))) host->child(i)->redraw();
  }

private:
  void scrolled(Fl_Widget* bar, bool horizontal) {
    auto* slider = static_cast<Fl_Scrollbar*>(bar);
    int to = int(slider->value());
    // The toolkit's range reaches its hidden widgets too: the client scrolls
    // no farther than the form's shown controls, as the program scrolls it.
    int limitX, limitY;
    scroll_limits(this, limitX, limitY);
    const int from = horizontal ? xposition() : yposition();
    int& offset = horizontal ? offsetX : offsetY;
    const int at = std::clamp(offset + to - from, 0, std::max(0, horizontal ? limitX : limitY));
    if (at != offset + to - from) slider->value(to = from + at - offset);
    offset = at;
    if (horizontal)
      scroll_to(to, yposition());
    else
      scroll_to(xposition(), to);
    place_kept(this);
    Clip_Windows();
  }
  void clip_windows(Fl_Group* g) {
    for (int i = 0; i < g->children(); ++i) {
      Fl_Widget* c = g->child(i);
      if (Fl_Window* w = c->as_window()) {
        clip_window(w);
      } else if (Fl_Group* inner = c->as_group()) {
        if (c != &scrollbar && c != &hscrollbar) clip_windows(inner);
      }
    }
  }
  // The window shows where it lies in the client, less the bars kept in
  // sight over it.
  void clip_window(Fl_Window* w) {
    if (!w->shown() || !fl_display) return;
    int vx = x(), vy = y(), vw = w_inner(), vh = h_inner();
    const int left = std::max(vx, w->x()), top = std::max(vy, w->y());
    const int right = std::min(vx + vw, w->x() + w->w()), bottom = std::min(vy + vh, w->y() + w->h());
    std::vector<XRectangle> shown{{short(left - w->x()), short(top - w->y()), (unsigned short)(std::max(0, right - left)),
                                   (unsigned short)(std::max(0, bottom - top))}};
    // A panel's window of its own floats over everything; the view lies under them.
    const TControl* owner = owner_of(w);
    if (!owner || owner->Kind() != ckPanel)
      for (Fl_Widget* k : kept_widgets(this)) Cut_Out(shown, k->x() - w->x(), k->y() - w->y(), k->w(), k->h());
    const XRectangle& r = shown.front();
    if (shown.size() == 1 && r.x == 0 && r.y == 0 && r.width == w->w() && r.height == w->h())
      XShapeCombineMask(fl_display, fl_xid(w), ShapeBounding, 0, 0, None, ShapeSet);
    else
      XShapeCombineRectangles(fl_display, fl_xid(w), ShapeBounding, 0, 0, shown.data(), int(shown.size()), ShapeSet,
                              Unsorted);
  }
  // The rectangles less the box (x, y, w, h): each one it meets becomes the
  // parts of it above, below, left and right of the box.
  static void Cut_Out(std::vector<XRectangle>& rects, int x, int y, int w, int h) {
    std::vector<XRectangle> out;
    for (const XRectangle& r : rects) {
      const int l = r.x, t = r.y, rr = r.x + r.width, b = r.y + r.height;
      if (x >= rr || x + w <= l || y >= b || y + h <= t) {
        out.push_back(r);
        continue;
      }
      auto add = [&](int al, int at, int ar, int ab) {
        if (ar > al && ab > at) out.push_back({short(al), short(at), (unsigned short)(ar - al), (unsigned short)(ab - at)});
      };
      add(l, t, rr, y);
      add(l, y + h, rr, b);
      add(l, std::max(t, y), x, std::min(b, y + h));
      add(x + w, std::max(t, y), rr, std::min(b, y + h));
    }
    // A window wholly covered shows nothing: an empty shape hides it.
    if (out.empty()) out.push_back({0, 0, 0, 0});
    rects.swap(out);
  }
  // The client's width and height less the scroll bars shown.
  int w_inner() const { return w() - (scrollbar.visible() ? scrollbar.w() : 0); }
  int h_inner() const { return h() - (hscrollbar.visible() ? hscrollbar.h() : 0); }
};

class WidgetView : public View {
public:
  WidgetView(TControl* c, Fl_Widget* w) : c_(c), w_(w) {
    g_owner[w] = c;
    w->labeltype(kPlainLabel);
    Fl_Group::current(nullptr);
  }
  ~WidgetView() override {
    g_owner.erase(w_);
    delete w_;
  }
  Fl_Widget* widget() const { return w_; }
  void Sync() override {
    syncBounds();
    syncLook();
    syncState();
    w_->redraw();
  }
  // Paints what is waiting to be painted, as a window's update does; a
  // control whose look changed has asked for its own redraw already.
  void Flush() override { Fl::flush(); }
  void Raise() override {
    if (Fl_Group* g = w_->parent()) {
      g->remove(w_);
      g->add(w_);
      g->redraw();
    }
    // A window of its own goes above its sibling windows.
    if (Fl_Window* own = w_->as_window())
      if (own->parent() && own->shown()) XRaiseWindow(fl_display, fl_xid(own));
  }
  virtual void syncBounds() {
    int x, y;
    client_origin(c_->Parent(), x, y);
    int shift = 0;
    const bool kept = kept_shift(c_, shift);
    const int wasY = w_->y();
    w_->resize(x + c_->Left(), y + c_->Top() + shift, c_->Width(), c_->Height());
    if (kept && shift) keepOnTop();
    // The windows it moved over or away from show again where it is not.
    if (auto* s = kept && w_->y() != wasY ? dynamic_cast<FormScroll*>(w_->parent()) : nullptr) s->Clip_Windows();
    clipInScroll();
  }
  virtual bool showsCaption() const { return true; }
  void syncLook() {
    TFont& f = *c_->Font();
    if (showsCaption()) w_->copy_label(shown_caption(c_).c_str());
    w_->labelfont(fl_face(f));
    w_->labelsize(fl_px(f));
    w_->labelcolor(to_fl(f.Color(), FL_FOREGROUND_COLOR));
    String tip = c_->ShowHint ? GetShortHint(c_->Hint()) : String();
    // The tip on show reads the widget's own copy: it is replaced only when
    // it changes, and then the tip shown goes first.
    const char* shown = w_->tooltip();
    if (tip.IsEmpty() ? shown != nullptr : !shown || std::strcmp(shown, tip.c_str()) != 0) {
      if (Fl_Tooltip::current() == w_) Fl_Tooltip::exit(w_);
      w_->copy_tooltip(tip.IsEmpty() ? nullptr : tip.c_str());
    }
    if (c_->Kind() != ckTabSheet) c_->Visible() ? w_->show() : w_->hide();
    c_->Enabled() ? w_->activate() : w_->deactivate();
    clipInScroll();
  }
  virtual void syncState() {}
  // A control kept in sight lies over what scrolls under it: drawn last,
  // and first to take a click.
  void keepOnTop() {
    auto* g = dynamic_cast<FormScroll*>(w_->parent());
    if (!g) return;
    for (int i = g->children() - 1; i >= 0; --i) {
      Fl_Widget* c = g->child(i);
      if (c == w_) return;
      if (c != &g->scrollbar && c != &g->hscrollbar) break;
    }
    g->remove(w_);
    g->add(w_);
    g->redraw();
  }
  // A window of its own (the OpenGL view) that moved or showed in a
  // scrolling client is clipped to it again: else, scrolled up, it covers
  // the menu bar.
  void clipInScroll() {
    Fl_Window* own = w_->as_window();
    if (!own || !own->shown()) return;
    for (Fl_Group* g = w_->parent(); g; g = g->parent())
      if (auto* scroll = dynamic_cast<FormScroll*>(g)) {
        scroll->Clip_Windows();
        return;
      }
  }

protected:
  TControl* c_;
  Fl_Widget* w_;
};

// Group boxes and radio groups: the frame's top line runs through the
// caption's middle and is broken behind it.
class FrameGroup : public Fl_Group {
public:
  FrameGroup() : Fl_Group(0, 0, 1, 1) {}
  static constexpr int kCaptionLeft = 8;
  int frameTop() const {
    fl_font(labelfont(), labelsize());
    return y() + fl_height() / 2;
  }
  void captionBox(int& X, int& Y, int& W, int& H) const {
    fl_font(labelfont(), labelsize());
    X = x() + kCaptionLeft;
    Y = y();
    W = label() && *label() ? int(fl_width(label()) + 0.5) : 0;
    H = fl_height();
  }
  void draw() override {
    if (damage() & ~FL_DAMAGE_CHILD) {
      fl_rectf(x(), y(), w(), h(), color());
      int top = frameTop();
      draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), color());
      int X, Y, W, H;
      captionBox(X, Y, W, H);
      if (W > 0) {
        W = std::min(W, w() - 2 * kCaptionLeft);
        fl_rectf(X - 2, Y, W + 4, H, color());
        fl_push_clip(X, Y, W, H);
        draw_label(X, Y, W, H, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
        fl_pop_clip();
      }
    }
    draw_children();
  }
};

class HostWindow : public Fl_Double_Window {
public:
  HostWindow(FormView* v, int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h), view_(v) {}
  void resize(int x, int y, int w, int h) override;
  int handle(int e) override;
  void show() override;
  FormView* view_;
  bool syncing = false;
  TCursor applied = crDefault;  // the cursor last put on the window
};

class FormView : public WidgetView {
public:
  explicit FormView(TForm* f) : WidgetView(f, new FormScroll(std::max(1, f->Width()), std::max(1, f->Height()))) {
    scroll()->end();
    scroll()->resizable(nullptr);
    scroll()->type(0);
  }
  ~FormView() override {
    if (TMainMenu::IsLive(menu_)) menu_->OnChange = nullptr;
    dropHost();
  }
  TForm* form() const { return static_cast<TForm*>(c_); }
  FormScroll* scroll() const { return static_cast<FormScroll*>(w_); }
  bool showsCaption() const override { return false; }
  void ScrollPos(int& x, int& y) const override {
    x = scroll()->offsetX;
    y = scroll()->offsetY;
  }
  void Raise() override {
    if (host_ && host_->shown() && !form()->Parent()) host_->show();
    else WidgetView::Raise();
  }
  HostWindow* host() {
    if (!host_) {
      TForm* f = form();
      int x = f->Left(), y = f->Top();
      place(f, x, y);
      host_ = new HostWindow(this, x, y, std::max(1, f->Width()), std::max(1, f->Height()));
      host_->end();
      host_->resizable(nullptr);
      host_->callback([](Fl_Widget*, void*) {});  // closing goes through WM_CLOSE
      if (f->BorderStyle() == bsNone) host_->border(0);
      if (f->FormStyle() == fsStayOnTop) host_->set_non_modal();
      if (f->Modal()) host_->set_modal();
      g_owner[host_] = f;
      g_hosts.insert(host_);
      Fl_Group::current(nullptr);
      if (x != f->Left() || y != f->Top()) {
        host_->syncing = true;
        f->SetBounds(x, y, f->Width(), f->Height());
        host_->syncing = false;
      }
    }
    return host_;
  }
  // Centred forms, and dialogs never placed (still at the screen's corner,
  // where they would cover the main window's menu), go over the main window
  // or the screen's middle; every window stays inside the work area.
  static void place(TForm* f, int& x, int& y) {
    TForm* main = Application->MainForm;
    bool unplaced = f->Position == poDesigned && x == 0 && y == 0 && main && main != f;
    if (f->Position != poScreenCenter && f->Position != poMainFormCenter && !unplaced) return;
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh, 0);
    auto* mv = main && main != f && f->Position != poScreenCenter ? dynamic_cast<FormView*>(main->View()) : nullptr;
    HostWindow* mh = mv ? mv->existingHost() : nullptr;
    if (mh && mh->shown()) {
      Fl::screen_work_area(sx, sy, sw, sh, Fl::screen_num(mh->x(), mh->y(), mh->w(), mh->h()));
      x = mh->x() + (mh->w() - f->Width()) / 2;
      y = mh->y() + (mh->h() - f->Height()) / 2;
    } else {
      x = sx + (sw - f->Width()) / 2;
      y = sy + (sh - f->Height()) / 2;
    }
    // Inside the work area with the frame round it.
    int fl, ft, fr, fb;
    FrameExtents(fl, ft, fr, fb);
    x = std::max(sx + fl, std::min(x, sx + sw - fr - f->Width()));
    y = std::max(sy + ft, std::min(y, sy + sh - fb - f->Height()));
  }
  void dropHost() {
    if (!host_) return;
    host_->view_ = nullptr;
    g_owner.erase(host_);
    g_hosts.erase(host_);
    if (w_->parent() == host_) host_->remove(w_);
    if (bar_) {
      host_->remove(bar_);
      delete bar_;
      bar_ = nullptr;
    }
    delete host_;
    host_ = nullptr;
  }
  int menuHeight() const { return form()->Menu() && !form()->Parent() ? TForm::kMenuBarHeight : 0; }
  // The menu bar mirrors the menu's rows: rebuilt when its structure
  // changed, patched in place otherwise.
  void syncMenu(bool structure) {
    TMainMenu* m = form()->Menu();
    if (!host_ || !m || form()->Parent()) {
      if (bar_) bar_->hide();
      return;
    }
    if (m != menu_) {
      menu_ = m;
      structure = true;
      m->OnChange = [this](bool st) { syncMenu(st); };
    }
    if (!bar_) {
      bar_ = new MenuBarWidget;
      host_->add(bar_);
      Fl_Group::current(nullptr);
      bar_->onHighlight = [this](const char* text) { highlight(text); };
      bar_->callback([](Fl_Widget* w, void*) {
        auto* bar = static_cast<MenuBarWidget*>(w);
        const Fl_Menu_Item* picked = bar->mvalue();
        TControl* f = owner_of(w->window());
        // The menu closed before the command runs: its status text stays.
        bar->onHighlight(nullptr);
        if (!picked || !f) return;
        MSG m{HWND(f), WM_COMMAND, WPARAM(uintptr_t(picked->user_data())), 0, 0};
        Application->Dispatch(m);
      });
    }
    bar_->resize(0, 0, host_->w(), TForm::kMenuBarHeight);
    // One face for every row: a menu of hundreds of items is synced on each
    // change of an item's state.
    const Fl_Font face = fl_face(*form()->Font());
    const int px = fl_px(*form()->Font());
    bar_->textfont(face);
    bar_->textsize(px);
    bar_->show();
    const std::vector<TMenuRow>& rows = m->Rows();
    if (structure || items_.size() != rows.size() + 1) {
      bar_->menu(nullptr);
      items_.assign(rows.size() + 1, Fl_Menu_Item{});
      texts_.assign(rows.size(), std::string());
      order_.assign(rows.size(), 0);
      ++rebuilds_;
    }
    FillMenuItems(rows, face, px, items_, texts_, order_);
    if (structure || bar_->menu() != items_.data()) bar_->menu(items_.data());
    bar_->redraw();
  }
  int MenuRebuilds() const { return rebuilds_; }
  // The item whose label is `text` is drawn highlighted; null: none is.
  void highlight(const char* text) {
    auto* f = TControl::IsLive(c_) ? dynamic_cast<TForm*>(c_) : nullptr;
    TMainMenu* m = f ? f->Menu() : nullptr;
    if (!m || m != menu_) return;
    TMenuItem* item = nullptr;
    const std::vector<TMenuRow>& rows = m->Rows();
    for (size_t i = 0; text && i < order_.size() && i < items_.size(); ++i)
      if (items_[i].text == text && order_[i] < rows.size()) item = rows[order_[i]].item;
    // A title is redrawn highlighted while its menu is open (on any expose
    // too): only the items under it say what is highlighted.
    if (item && item->Parent() == m->Items()) return;
    SetMenuHighlight(m, item);
  }
  void syncBounds() override {
    TForm* f = form();
    if (f->Parent()) {
      WidgetView::syncBounds();
    } else {
      HostWindow* h = host();
      if (w_->parent() != h) h->add(w_);
      h->syncing = true;
      if (h->x() != f->Left() || h->y() != f->Top() || h->w() != f->Width() || h->h() != f->Height())
        h->resize(f->Left(), f->Top(), std::max(1, f->Width()), std::max(1, f->Height()));
      h->syncing = false;
      int mh = menuHeight();
      w_->resize(0, mh, std::max(1, f->Width()), std::max(1, f->Height() - mh));
    }
    FormScroll* s = scroll();
    const int wasX = s->offsetX, wasY = s->offsetY;
    int x, y;
    if (f->TakeScrollRequest(x, y)) s->offsetX = x, s->offsetY = y;
    clampScroll();
    if (s->offsetX != wasX || s->offsetY != wasY) {
      for (int i = 0; i < f->ControlCount(); ++i) sync_tree(f->Controls(i));
      s->Clip_Windows();
    }
  }
  // No scrolling past the controls' extent (none at all without AutoScroll);
  // the controls follow a changed offset.
  void clampScroll() {
    TForm* f = form();
    FormScroll* s = scroll();
    int limitX = 0, limitY = 0;
    f->ScrollLimits(limitX, limitY);
    const int x = std::clamp(s->offsetX, 0, limitX);
    const int y = std::clamp(s->offsetY, 0, limitY);
    if (x == s->offsetX && y == s->offsetY) return;
    s->offsetX = x;
    s->offsetY = y;
    for (int i = 0; i < f->ControlCount(); ++i) sync_tree(f->Controls(i));
  }
  void syncState() override {
    TForm* f = form();
    scroll()->type(f->AutoScroll() ? Fl_Scroll::BOTH : 0);
    scroll()->box(FL_FLAT_BOX);
    scroll()->color(to_fl(f->Color(), FL_BACKGROUND_COLOR));
    TScrollRange hs = f->HorzScrollBar(), vs = f->VertScrollBar();
    (void)hs;
    (void)vs;
    if (f->Parent()) {
      if (host_ && host_->shown()) host_->hide();
      return;
    }
    HostWindow* h = host();
    syncMenu(false);
    syncSizeRange();
    h->copy_label(f->Caption().c_str());
    h->color(to_fl(f->Color(), FL_BACKGROUND_COLOR));
    w_->show();
    if (f->Visible() && !h->shown()) {
      // A window that starts minimised is mapped iconic.
      if (f->RequestedWindowState() == wsMinimized) h->iconize();
      else h->show();
      applyWindowHints();
      if (f->RequestedWindowState() == wsMaximized) ApplyWindowState(f, wsMaximized);
    } else if (!f->Visible() && h->shown()) {
      h->hide();
    }
  }
  // Without constraints the window keeps its size (no resizable widget);
  // with them the window manager may resize and maximise it.
  void syncSizeRange() {
    const TSizeConstraints& c = form()->Constraints();
    const bool sizeable = form()->BorderStyle() == bsSizeable || form()->BorderStyle() == bsSizeToolWin;
    if (!sizeable || (c.MinWidth <= 0 && c.MinHeight <= 0)) return;
    const int range[4] = {std::max(1, c.MinWidth), std::max(1, c.MinHeight), std::max(0, c.MaxWidth),
                          std::max(0, c.MaxHeight)};
    if (std::equal(range, range + 4, sizeRange_)) return;
    std::copy(range, range + 4, sizeRange_);
    host_->size_range(range[0], range[1], range[2], range[3]);
  }
  // The window manager's close button goes when the form has no border
  // icons; a modal form keeps it, as its way out.
  void applyWindowHints() {
    if (!host_ || !host_->shown() || (form()->BorderIcons() & biSystemMenu) || form()->Modal()) return;
    // Motif hints: the functions field lists what the window may do; with
    // MWM_FUNC_ALL (1) set it lists the exceptions instead (close, 32).
    long hints[5] = {1, 1 | 32, 0, 0, 0};
    Atom a = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, fl_xid(host_), a, a, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
  }

  HostWindow* existingHost() const { return host_; }

private:
  HostWindow* host_ = nullptr;
  MenuBarWidget* bar_ = nullptr;
  TMainMenu* menu_ = nullptr;
  std::vector<Fl_Menu_Item> items_;
  std::vector<std::string> texts_;  // the items' texts (see MenuItemText)
  std::vector<size_t> order_;       // the menu row of each item
  int rebuilds_ = 0;
  int sizeRange_[4] = {0, 0, 0, 0};
};

// A label's text starts at its edge, as measured: no inset.
class LabelBox : public Fl_Box {
public:
  LabelBox() : Fl_Box(0, 0, 1, 1) {}
  // Where the text goes: its measured extent placed by the alignment.
  void textBox(int& X, int& Y, int& W, int& H) const {
    fl_font(labelfont(), labelsize());
    W = H = 0;
    if (label() && *label()) fl_measure(label(), W, H, 0);
    Fl_Align a = align();
    X = (a & FL_ALIGN_RIGHT) ? x() + w() - W : (a & FL_ALIGN_LEFT) ? x() : x() + (w() - W) / 2;
    Y = y();
  }
  void draw() override {
    draw_box();
    int X, Y, W, H;
    textBox(X, Y, W, H);
    fl_push_clip(x(), y(), w(), h());
    draw_label(X, Y, W, H, align());
    fl_pop_clip();
  }
};

// The floating editor of in-place renames: Enter or leaving it ends the
// edit, Esc cancels it.
class InPlaceEdit : public Fl_Input {
public:
  explicit InPlaceEdit(std::function<void(const char*, bool)> done) : Fl_Input(0, 0, 1, 1), done_(std::move(done)) {}
  int handle(int e) override {
    if (e == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      finish(false);
      return 1;
    }
    if (e == FL_KEYBOARD && Fl::event_key() == FL_Escape) {
      finish(true);
      return 1;
    }
    if (e == FL_UNFOCUS) {
      int r = Fl_Input::handle(e);
      finish(false);
      return r;
    }
    return Fl_Input::handle(e);
  }
  void finish(bool cancel) {
    if (!active_) return;
    active_ = false;
    std::string text = value();
    Fl::delete_widget(this);
    done_(text.c_str(), cancel);
  }
  bool active_ = true;

private:
  std::function<void(const char*, bool)> done_;
};

// The OpenGL window of a GL host panel. The window keeps its context while
// the panel is hidden: it is unmapped, never hidden through the toolkit.
class GLHostView : public WidgetView {
public:
  GLHostView(TGLHostPanel* p, std::unique_ptr<TGLPanel> gl)
      : WidgetView(p, static_cast<Fl_Widget*>(gl->Widget())), gl_(std::move(gl)) {
    gl_->SetPaintHandler([p] {
      if (TControl::IsLive(p)) p->Paint();
    });
    gl_->SetShowAgainHandler([p] { return TControl::IsLive(p) && p->ShowAgain(); });
  }
  ~GLHostView() override {
    g_owner.erase(w_);
    w_ = nullptr;  // the GL panel frees its own window
    gl_.reset();
  }
  void Sync() override {
    syncBounds();
    gl_->SetVisible(c_->Visible());
    for (Fl_Group* g = w_->parent(); g; g = g->parent())
      if (auto* scroll = dynamic_cast<FormScroll*>(g)) {
        scroll->Clip_Windows();
        break;
      }
  }
  void Flush() override {
    if (c_->Visible()) w_->redraw();
  }
  TGLPanel* panel() const { return gl_.get(); }

private:
  std::unique_ptr<TGLPanel> gl_;
};

}  // namespace vclview::tk
