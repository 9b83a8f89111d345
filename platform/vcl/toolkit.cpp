// FLTK widgets that mirror the control models, and the display's events
// turned into messages. Only this file sees FLTK and X11.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Tree.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Spinner.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/filename.H>
#include <FL/Fl_Tooltip.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include "platform/gl/display.h"
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/vcl/buttons.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/filebox.h"
#include "platform/vcl/fontmetrics.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/glhost.h"
#include "platform/vcl/list_popup.h"
#include "platform/vcl/menu_bar.h"
#include "platform/vcl/menu_highlight.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/plain_label.h"
#include "platform/gl/gl_panel.h"
#define VEXA_SCREEN_AS_FUNCTION  // X11 has a type named Screen
#include "platform/vcl/screen.h"
#include "platform/vcl/view.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/messages.h"

namespace vclview {
namespace {

bool g_open = false;
bool g_tried = false;
bool g_polling = false;   // a cancel poll is moving events into the queue
std::unordered_map<const Fl_Widget*, TControl*> g_owner;

// ---- look --------------------------------------------------------------------

Fl_Color to_fl(TColor c, Fl_Color fallback) {
  switch (c) {
    case clBtnFace: return FL_BACKGROUND_COLOR;
    case clWindow: return FL_BACKGROUND2_COLOR;
    case clWindowText: return FL_FOREGROUND_COLOR;
    case clDefault: case clNone: return fallback;
    default: break;
  }
  if (c < 0) return fallback;
  return fl_rgb_color(uchar(c & 0xFF), uchar((c >> 8) & 0xFF), uchar((c >> 16) & 0xFF));
}

// The toolkit's font slots of each family hold the faces fontmetrics.h
// measures (see setup_fonts).
Fl_Font fl_base(TFontFamily family) {
  return family == ffMono ? FL_COURIER : family == ffSerif ? FL_TIMES : FL_HELVETICA;
}

Fl_Font fl_face(TFont& f) {
  TFontFace face = FaceOf(f);
  return fl_base(face.family) + (face.bold ? FL_BOLD : 0) + (face.italic ? FL_ITALIC : 0);
}

int fl_px(TFont& f) { return FaceOf(f).px; }

// Every control draws its text in a DejaVu face at the size FaceOf gives,
// unhinted, so that widths scale with the size and the headless measure
// matches; the toolkit's own boxes and tips use the default font's size.
void setup_fonts() {
  static const char kNoHinting[] =
      "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
      "<match target=\"font\"><edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit></match>"
      "</fontconfig>";
  FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kNoHinting), FcFalse);
  // The toolkit keeps the name pointers (regular, bold, italic, bold
  // italic) and reads them again when a GL window closes, which can be at
  // exit: plain arrays outlive every destructor.
  static char names[3][4][64];
  static const char kStyle[4] = {' ', 'B', 'I', 'P'};
  for (TFontFamily fam : {ffSans, ffSerif, ffMono})
    for (int st = 0; st < 4; ++st) {
      std::snprintf(names[fam][st], sizeof names[fam][st], "%c%s", kStyle[st], FamilyName(fam));
      Fl::set_font(fl_base(fam) + (st & 1 ? FL_BOLD : 0) + (st & 2 ? FL_ITALIC : 0), names[fam][st]);
    }
  TFont standard;
  FL_NORMAL_SIZE = fl_px(standard);
  Fl_Tooltip::font(fl_face(standard));
  Fl_Tooltip::size(fl_px(standard));
  fl_message_font(fl_face(standard), fl_px(standard));
}

// A toolkit image as packed RGB rows (grey images give grey RGB).
bool rgb_rows(const Fl_RGB_Image& img, std::vector<unsigned char>& rgb, int& w, int& h) {
  if (img.w() <= 0 || img.h() <= 0 || img.d() < 1 || !img.data() || !img.data()[0]) return false;
  w = img.w();
  h = img.h();
  int d = img.d(), ld = img.ld() ? img.ld() : w * d;
  const uchar* src = reinterpret_cast<const uchar*>(img.data()[0]);
  rgb.resize(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k)
        rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] = src[y * ld + x * d + (d >= 3 ? k : 0)];
  return true;
}

// ---- views -------------------------------------------------------------------

Fl_Group* container_of(TControl* c);
void sync_tree(TControl* c);
TControl* owner_of(Fl_Widget* w);
class InPlaceEdit;
bool is_in_place_edit(Fl_Widget* w);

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
    const int to = int(static_cast<Fl_Scrollbar*>(bar)->value());
    if (horizontal) {
      offsetX += to - xposition();
      scroll_to(to, yposition());
    } else {
      offsetY += to - yposition();
      scroll_to(xposition(), to);
    }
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
  void clip_window(Fl_Window* w) {
    if (!w->shown() || !fl_display) return;
    int vx = x(), vy = y(), vw = w_inner(), vh = h_inner();
    const int left = std::max(vx, w->x()), top = std::max(vy, w->y());
    const int right = std::min(vx + vw, w->x() + w->w()), bottom = std::min(vy + vh, w->y() + w->h());
    XRectangle r{short(left - w->x()), short(top - w->y()), (unsigned short)(std::max(0, right - left)),
                 (unsigned short)(std::max(0, bottom - top))};
    if (r.x == 0 && r.y == 0 && r.width == w->w() && r.height == w->h())
      XShapeCombineMask(fl_display, fl_xid(w), ShapeBounding, 0, 0, None, ShapeSet);
    else
      XShapeCombineRectangles(fl_display, fl_xid(w), ShapeBounding, 0, 0, &r, 1, ShapeSet, Unsorted);
  }
  // The client's width and height less the scroll bars shown.
  int w_inner() const { return w() - (scrollbar.visible() ? scrollbar.w() : 0); }
  int h_inner() const { return h() - (hscrollbar.visible() ? hscrollbar.h() : 0); }
};

// Where the parent's client area starts, in window coordinates.
void client_origin(TControl* parent, int& x, int& y) {
  x = y = 0;
  if (!parent || !parent->View()) return;
  Fl_Group* g = container_of(parent);
  if (!g) return;
  // Inside a window of its own, places count from that window.
  x = g->as_window() ? 0 : g->x();
  y = g->as_window() ? 0 : g->y();
  if (auto* s = dynamic_cast<FormScroll*>(g)) {
    x -= s->offsetX;
    y -= s->offsetY;
  }
}

// A standard button without caption or picture shows its standard caption.
String shown_caption(TControl* c) {
  const String& caption = c->Caption();
  if (!caption.IsEmpty() || (c->Kind() != ckButton && c->Kind() != ckSpeedButton)) return caption;
  if (c->Kind() == ckSpeedButton && !static_cast<TSpeedButton*>(c)->Glyph().Empty()) return caption;
  return StandardCaption(ButtonKindOf(c->Name()));
}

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
    w_->resize(x + c_->Left(), y + c_->Top(), c_->Width(), c_->Height());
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

// Widget callbacks report user picks as CN_SELECT, the path simulated picks take.
void notify_select(TControl* c, int value) {
  MSG m{HWND(c), CN_SELECT, WPARAM(intptr_t(value)), 0, 0};
  Application->Dispatch(m);
}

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

// A panel's window of its own: above its sibling windows (an OpenGL panel)
// whenever it is shown.
class OwnPanelWindow : public Fl_Double_Window {
public:
  OwnPanelWindow() : Fl_Double_Window(0, 0, 1, 1) {}
  void show() override {
    // Last among its siblings too, so clicks find it before the windows
    // it lies over.
    if (Fl_Group* g = parent())
      if (g->find(this) != g->children() - 1) {
        g->remove(this);
        g->add(this);
      }
    Fl_Double_Window::show();
    if (shown() && parent()) XRaiseWindow(fl_display, fl_xid(this));
  }
};

class GroupView : public WidgetView {
public:
  GroupView(TControl* c, Fl_Group* g) : WidgetView(c, g) { g->resizable(nullptr); g->end(); }
  void syncState() override {
    auto* g = static_cast<Fl_Group*>(w_);
    g->color(to_fl(c_->Color(), FL_BACKGROUND_COLOR));
    switch (c_->Kind()) {
      case ckPanel: {
        auto* p = static_cast<TPanel*>(c_);
        g->box(p->BevelOuter() == bvRaised ? FL_UP_BOX : p->BevelOuter() == bvLowered ? FL_DOWN_BOX : FL_FLAT_BOX);
        g->align(FL_ALIGN_INSIDE | (p->Alignment() == taLeftJustify ? FL_ALIGN_LEFT
                                    : p->Alignment() == taRightJustify ? FL_ALIGN_RIGHT : FL_ALIGN_CENTER));
        break;
      }
      case ckGroupBox:
        g->box(FL_NO_BOX);  // FrameGroup draws the frame and caption
        g->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
        break;
      case ckStatusBar:
        g->box(FL_THIN_DOWN_BOX);
        g->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
        if (c_->Caption().IsEmpty()) g->copy_label(" ");
        break;
      default:
        g->box(FL_FLAT_BOX);
        break;
    }
  }
};

// A form's client: scrolls when AutoScroll is on. Top-level forms sit in a
// host window; docked ones sit in their parent's group.
class FormView;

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

std::unordered_set<HostWindow*> g_hosts;
void apply_cursor(HostWindow* h);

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

void HostWindow::resize(int x, int y, int w, int h) {
  Fl_Double_Window::resize(x, y, w, h);
  if (syncing || !view_) return;
  int mh = view_->menuHeight();
  view_->widget()->resize(0, mh, w, std::max(1, h - mh));
  for (int i = 0; i < children(); ++i)
    if (auto* bar = dynamic_cast<Fl_Menu_Bar*>(child(i))) bar->resize(0, 0, w, mh);
  view_->form()->UserMovedOrResized(x, y, w, h);
  for (int i = 0; i < view_->form()->ControlCount(); ++i) sync_tree(view_->form()->Controls(i));
}

void HostWindow::show() {
  if (shown()) Fl_Double_Window::show();
  else WithViewVisual([this] { Fl_Double_Window::show(); });
  apply_cursor(this);
}

int HostWindow::handle(int e) {
  // Only drops look at the form: other events also come while it is being freed.
  bool drop = e == FL_DND_ENTER || e == FL_DND_DRAG || e == FL_DND_LEAVE || e == FL_DND_RELEASE || e == FL_PASTE;
  TForm* f = drop && view_ ? view_->form() : nullptr;
  bool accepts = f && f->AcceptFiles();
  switch (e) {
    case FL_DND_ENTER: case FL_DND_DRAG:
      // The window itself takes the drop, so the paste that follows comes here.
      if (accepts) {
        if (Fl::belowmouse() != this) Fl::belowmouse(this);
        return 1;
      }
      break;
    case FL_DND_LEAVE: case FL_DND_RELEASE:
      if (accepts) return 1;
      break;
    case FL_PASTE:
      if (accepts) {
        std::vector<std::string> paths = DecodeFileUriList(std::string(Fl::event_text(), size_t(Fl::event_length())));
        if (!paths.empty()) PostMessageA(f->Handle(), WM_DROPFILES, WPARAM(MakeDropHandle(paths)), 0);
        return 1;
      }
      break;
    default:
      break;
  }
  return Fl_Double_Window::handle(e);
}

Fl_Cursor fl_cursor_of(TCursor c) {
  switch (c) {
    case crNone: return FL_CURSOR_NONE;
    case crArrow: return FL_CURSOR_ARROW;
    case crCross: return FL_CURSOR_CROSS;
    case crIBeam: return FL_CURSOR_INSERT;
    case crSizeWE: return FL_CURSOR_WE;
    case crHourGlass: return FL_CURSOR_WAIT;
    case crHelp: return FL_CURSOR_HELP;
    case crHandPoint: return FL_CURSOR_HAND;
    case crSizeAll: return FL_CURSOR_MOVE;
    default: return FL_CURSOR_DEFAULT;
  }
}

bool g_pointerHidden = false;

// The screen's cursor when set, else the form's own.
void apply_cursor(HostWindow* h) {
  if (!h->shown()) return;
  TCursor c = TheScreen()->Cursor();
  if (c == crDefault && h->view_) c = h->view_->form()->Cursor();
  if (g_pointerHidden) {
    h->cursor(FL_CURSOR_NONE);
    return;
  }
  h->applied = c;
  if (const TCursorPicture* pic = c > 0 ? TheScreen()->CursorPicture(c) : nullptr) {
    Fl_RGB_Image img(pic->Rgba.data(), pic->Width, pic->Height, 4);
    h->cursor(&img, pic->HotX, pic->HotY);
    return;
  }
  h->cursor(fl_cursor_of(c));
}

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

class LabelView : public WidgetView {
public:
  explicit LabelView(TLabel* l) : WidgetView(l, new LabelBox) {}
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* l = static_cast<TLabel*>(c_);
    std::string text;
    for (const String& line : l->WrappedLines()) {
      if (!text.empty()) text += '\n';
      text += line.str();
    }
    w_->copy_label(text.c_str());
    w_->box(l->Color() == clNone ? FL_NO_BOX : FL_FLAT_BOX);
    w_->color(to_fl(l->Color(), FL_BACKGROUND_COLOR));
    w_->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP |
              (l->Alignment() == taCenter ? 0 : l->Alignment() == taRightJustify ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT));
  }
};

// A one-line text box. A triple click selects its whole text, as desktop
// toolkits do (the toolkit's own stops at a word): a value typed then
// replaces the one there.
class TextBoxInput : public Fl_Input {
public:
  TextBoxInput() : Fl_Input(0, 0, 1, 1) {}
  int handle(int e) override {
    const bool third = e == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() >= 2;
    const int r = Fl_Input::handle(e);
    if (third) position(size(), 0);
    return r;
  }
};

class EditView : public WidgetView {
public:
  EditView(TEdit* e, Fl_Input* in) : WidgetView(e, in) {
    in->when(FL_WHEN_CHANGED);
    in->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it == g_owner.end()) return;
      static_cast<TEdit*>(it->second)->UserTextChanged(static_cast<Fl_Input*>(w)->value());
    });
  }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* e = static_cast<TEdit*>(c_);
    auto* in = static_cast<Fl_Input*>(w_);
    if (e->Caption().str() != in->value()) {
      in->value(e->Caption().c_str());
      // A text the program puts in a box shows from its start, as an edit
      // control's does on Windows, with the focus in the box or not: a long
      // number shows its leading digits, not its last ones.
      in->position(0, 0);
    }
    in->readonly(e->ReadOnly());
    TFont& f = *e->Font();
    in->textfont(fl_face(f));
    in->textsize(fl_px(f));
    in->textcolor(to_fl(f.Color(), FL_FOREGROUND_COLOR));
    in->color(to_fl(e->Color(), FL_BACKGROUND2_COLOR));
    // The box takes the toolkit's focus back only within its own window: a
    // window the window manager focused since (a floating window opened
    // again) keeps the keys.
    Fl_Widget* has = Fl::focus();
    if (e->Focused() && has != in && in->visible_r() && (!has || has->top_window() == in->top_window()))
      in->take_focus();
  }
};

class ButtonView : public WidgetView {
public:
  ButtonView(TControl* c, Fl_Button* b) : WidgetView(c, b) { b->when(0); }
  void syncState() override {
    auto* b = static_cast<Fl_Button*>(w_);
    if (c_->Kind() == ckCheckBox) b->value(static_cast<TCheckBox*>(c_)->Checked());
    if (c_->Kind() == ckRadioButton) b->value(static_cast<TRadioButton*>(c_)->Checked());
    if (c_->Kind() != ckButton) b->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  }
};

class RadioGroupView : public WidgetView {
public:
  explicit RadioGroupView(TRadioGroup* r) : WidgetView(r, new FrameGroup) {
    group()->end();
    group()->resizable(nullptr);
  }
  Fl_Group* group() const { return static_cast<Fl_Group*>(w_); }
  void syncState() override {
    auto* r = static_cast<TRadioGroup*>(c_);
    Fl_Group* g = group();
    g->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    std::vector<std::string> items;
    for (int i = 0; i < r->Items()->Count(); ++i) items.push_back(r->Items()->Strings(i).str());
    if (items != items_) {
      g->clear();
      items_ = items;
      for (size_t i = 0; i < items.size(); ++i) {
        auto* b = new Fl_Round_Button(0, 0, 1, 1);
        b->labeltype(kPlainLabel);
        b->copy_label(items[i].c_str());
        b->when(FL_WHEN_CHANGED);
        b->callback([](Fl_Widget* w, void* index) {
          auto it = g_owner.find(w->parent());
          if (it != g_owner.end()) notify_select(it->second, int(intptr_t(index)));
        }, reinterpret_cast<void*>(intptr_t(i)));
        g->add(b);
      }
      Fl_Group::current(nullptr);
    }
    int cols = std::max(1, r->Columns());
    int n = g->children();
    int rows = std::max(1, (n + cols - 1) / cols);
    // The buttons share the room below the caption evenly.
    fl_font(g->labelfont(), g->labelsize());
    int top = fl_height() + 2, rowH = std::max(1, (g->h() - top - 4) / rows), colW = std::max(1, (g->w() - 16) / cols);
    for (int i = 0; i < n; ++i) {
      auto* b = static_cast<Fl_Button*>(g->child(i));
      int bh = std::min(rowH, fl_height() + 6);
      b->resize(g->x() + 8 + (i / rows) * colW, g->y() + top + (i % rows) * rowH + (rowH - bh) / 2, colW, bh);
      b->value(i == r->ItemIndex());
      b->labelfont(w_->labelfont());
      b->labelsize(w_->labelsize());
    }
  }

private:
  std::vector<std::string> items_;
};

// Menu arrays whose texts point into the view's own strings.
void build_menu(std::vector<std::string>& texts, std::vector<Fl_Menu_Item>& menu, TStrings* items) {
  texts.clear();
  for (int i = 0; i < items->Count(); ++i) texts.push_back(items->Strings(i).str());
  menu.assign(texts.size() + 1, Fl_Menu_Item{});
  for (size_t i = 0; i < texts.size(); ++i) {
    menu[i].text = texts[i].c_str();
    menu[i].labeltype_ = kPlainLabel;
  }
}

bool same_items(const std::vector<std::string>& texts, TStrings* items) {
  if (int(texts.size()) != items->Count()) return false;
  for (int i = 0; i < items->Count(); ++i)
    if (texts[size_t(i)] != items->Strings(i).str()) return false;
  return true;
}

class ComboView : public WidgetView {
public:
  explicit ComboView(TComboBox* cb)
      : WidgetView(cb, cb->Style() == csDropDownList ? static_cast<Fl_Widget*>(new ListChoice)
                                                     : static_cast<Fl_Widget*>(new ListInputChoice)) {
    list_ = cb->Style() == csDropDownList;
    if (!list_) static_cast<Fl_Group*>(w_)->end();
    Fl_Group::current(nullptr);
    w_->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it == g_owner.end()) return;
      auto* cb = static_cast<TComboBox*>(it->second);
      if (auto* ch = dynamic_cast<Fl_Choice*>(w)) {
        notify_select(cb, ch->value());
        return;
      }
      auto* ic = static_cast<Fl_Input_Choice*>(w);
      const Fl_Menu_Item* picked = ic->menubutton()->mvalue();
      int index = picked ? ic->menubutton()->value() : -1;
      if (index >= 0 && index < cb->Items()->Count() && cb->Items()->Strings(index).str() == ic->value() &&
          index != cb->ItemIndex())
        notify_select(cb, index);
      else
        cb->UserTextChanged(ic->value());
    });
  }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* cb = static_cast<TComboBox*>(c_);
    if (!same_items(texts_, cb->Items())) {
      build_menu(texts_, menu_, cb->Items());
      if (list_) static_cast<Fl_Choice*>(w_)->menu(menu_.data());
      else static_cast<Fl_Input_Choice*>(w_)->menubutton()->menu(menu_.data());
    }
    if (list_) {
      auto* ch = static_cast<Fl_Choice*>(w_);
      if (cb->ItemIndex() >= 0) ch->value(cb->ItemIndex());
      else ch->value(static_cast<const Fl_Menu_Item*>(nullptr));
      ch->textfont(fl_face(*cb->Font()));
      ch->textsize(fl_px(*cb->Font()));
    } else {
      auto* ic = static_cast<Fl_Input_Choice*>(w_);
      ic->textfont(fl_face(*cb->Font()));
      ic->textsize(fl_px(*cb->Font()));
      ic->menubutton()->textfont(fl_face(*cb->Font()));
      ic->menubutton()->textsize(fl_px(*cb->Font()));
      if (cb->Caption().str() != ic->value()) ic->value(cb->Caption().c_str());
      if (cb->ItemIndex() >= 0) ic->menubutton()->value(cb->ItemIndex());
    }
  }

private:
  bool list_;
  std::vector<std::string> texts_;
  std::vector<Fl_Menu_Item> menu_;
};

class ListView : public WidgetView {
public:
  explicit ListView(TListBox* lb) : WidgetView(lb, new Fl_Hold_Browser(0, 0, 1, 1)) {
    browser()->end();
    browser()->format_char(0);
    Fl_Group::current(nullptr);
    w_->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it != g_owner.end()) notify_select(it->second, static_cast<Fl_Hold_Browser*>(w)->value() - 1);
    });
  }
  Fl_Hold_Browser* browser() const { return static_cast<Fl_Hold_Browser*>(w_); }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* lb = static_cast<TListBox*>(c_);
    if (!same_items(texts_, lb->Items())) {
      texts_.clear();
      browser()->clear();
      for (int i = 0; i < lb->Items()->Count(); ++i) {
        texts_.push_back(lb->Items()->Strings(i).str());
        browser()->add(texts_.back().c_str());
      }
    }
    browser()->value(lb->ItemIndex() + 1);
    browser()->textfont(fl_face(*lb->Font()));
    browser()->textsize(fl_px(*lb->Font()));
  }

private:
  std::vector<std::string> texts_;
};

class TabsView : public WidgetView {
public:
  explicit TabsView(TPageControl* pc) : WidgetView(pc, new Fl_Tabs(0, 0, 1, 1)) {
    tabs()->end();
    tabs()->resizable(nullptr);
    Fl_Group::current(nullptr);
    w_->when(FL_WHEN_CHANGED);
    w_->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it == g_owner.end()) return;
      auto own = g_owner.find(static_cast<Fl_Tabs*>(w)->value());
      if (own == g_owner.end()) return;
      notify_select(it->second, static_cast<TTabSheet*>(own->second)->PageIndex());
      // The handler may have chosen another page (or kept the old one).
      if (TControl::IsLive(it->second)) it->second->Changed();
    });
  }
  Fl_Tabs* tabs() const { return static_cast<Fl_Tabs*>(w_); }
  bool showsCaption() const override { return false; }
  void syncState() override;
};

class SheetView : public GroupView {
public:
  // A page without a tab is taken out of the tabs and kept by its view.
  explicit SheetView(TTabSheet* s) : GroupView(s, new Fl_Group(0, 0, 1, 1)) {}
};

void TabsView::syncState() {
  auto* pc = static_cast<TPageControl*>(c_);
  Fl_Tabs* t = tabs();
  // Pages with a tab sit in the tabs in page order; the others are taken out.
  int pos = 0;
  for (int i = 0; i < pc->PageCount(); ++i) {
    TTabSheet* p = pc->Pages(i);
    auto* v = dynamic_cast<SheetView*>(p->View());
    if (!v) continue;
    Fl_Widget* sw = v->widget();
    if (p->TabVisible()) {
      if (sw->parent() != t || t->find(sw) != pos) t->insert(*sw, pos);
      ++pos;
    } else if (sw->parent() == t) {
      t->remove(sw);
    }
  }
  Fl_Group::current(nullptr);
  if (TTabSheet* a = pc->ActivePage())
    if (auto* v = dynamic_cast<SheetView*>(a->View())) t->value(v->widget());
  t->selection_color(FL_BACKGROUND_COLOR);
}

class PositionView : public WidgetView {
public:
  explicit PositionView(TPositionControl* p)
      : WidgetView(p, p->Kind() == ckScrollBar ? static_cast<Fl_Widget*>(new Fl_Scrollbar(0, 0, 1, 1))
                                              : static_cast<Fl_Widget*>(new Fl_Slider(0, 0, 1, 1))) {
    w_->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it != g_owner.end()) notify_select(it->second, int(static_cast<Fl_Valuator*>(w)->value()));
    });
  }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* p = static_cast<TPositionControl*>(c_);
    bool vertical = p->Orientation() == trVertical;
    if (auto* sb = dynamic_cast<Fl_Scrollbar*>(w_)) {
      vertical = c_->Height() > c_->Width();
      sb->type(vertical ? FL_VERTICAL : FL_HORIZONTAL);
      int page = std::max(1, static_cast<TScrollBar*>(p)->PageSize);
      sb->value(p->Position(), page, p->Min(), p->Max() - p->Min() + page);
      sb->linesize(std::max(1, p->SmallChange));
    } else {
      auto* s = static_cast<Fl_Slider*>(w_);
      s->type(vertical ? FL_VERT_NICE_SLIDER : FL_HOR_NICE_SLIDER);
      s->bounds(p->Min(), p->Max());
      s->step(1);
      s->value(p->Position());
    }
  }
};

class ImageBox : public Fl_Box {
public:
  explicit ImageBox(TImage* img) : Fl_Box(0, 0, 1, 1), img_(img) {}
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    if (img_->Color() != clNone) fl_rectf(x(), y(), w(), h(), to_fl(img_->Color(), FL_BACKGROUND_COLOR));
    if (!img_->Pixels().empty())
      fl_draw_image(img_->Pixels().data(), x(), y(), std::min(w(), img_->PictureWidth()),
                    std::min(h(), img_->PictureHeight()), 3, img_->PictureWidth() * 3);
    fl_pop_clip();
  }

private:
  TImage* img_;
};

class ImageView : public WidgetView {
public:
  explicit ImageView(TImage* i) : WidgetView(i, new ImageBox(i)) {}
  bool showsCaption() const override { return false; }
};

// ---- speed buttons -----------------------------------------------------------

// A speed button that shows only its standard word (a picture button
// without its picture) keeps its edges when flat: flat, it reads as text.
bool shows_standard_word(TSpeedButton* b) {
  return b->Caption().IsEmpty() && b->Glyph().Empty() && ButtonKindOf(b->Name()) != bkCustom;
}

class SpeedBox : public Fl_Widget {
public:
  explicit SpeedBox(TSpeedButton* b) : Fl_Widget(0, 0, 1, 1), b_(b) {}
  void setGlyph(const TGlyph& g) {
    img_.reset();
    grey_.reset();
    if (g.Empty()) return;
    rgba_ = g.Rgba;
    greyRgba_ = g.Greyed;
    img_ = std::make_unique<Fl_RGB_Image>(rgba_.data(), g.Width, g.Height, 4);
    if (!greyRgba_.empty()) grey_ = std::make_unique<Fl_RGB_Image>(greyRgba_.data(), g.Width, g.Height, 4);
  }
  void draw() override {
    bool pressed = b_->ShowsPressed();
    const bool flat = b_->Flat() && !shows_standard_word(b_);
    Fl_Boxtype bt = flat ? (pressed ? FL_THIN_DOWN_BOX : FL_FLAT_BOX) : (pressed ? FL_DOWN_BOX : FL_UP_BOX);
    Fl_Color bg = b_->Down() ? fl_lighter(FL_BACKGROUND_COLOR) : FL_BACKGROUND_COLOR;
    draw_box(bt, x(), y(), w(), h(), bg);
    int off = pressed ? 1 : 0;
    Fl_RGB_Image* pic = active_r() ? img_.get() : (grey_ ? grey_.get() : img_.get());
    const char* text = label() ? label() : "";
    fl_font(labelfont(), labelsize());
    int tw = *text ? int(fl_width(text)) : 0;
    int pw = pic ? pic->w() : 0;
    int gap = (pw && tw) ? 4 : 0;
    int left = x() + (w() - pw - gap - tw) / 2 + off;
    // A picture as tall as the button may cover its edge.
    fl_push_clip(x(), y(), w(), h());
    if (pic) pic->draw(left, y() + (h() - pic->h()) / 2 + off);
    if (tw) {
      fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
      fl_draw(text, left + pw + gap, y() + off, tw + 2, h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }
    fl_pop_clip();
  }

private:
  TSpeedButton* b_;
  std::vector<uint8_t> rgba_, greyRgba_;
  std::unique_ptr<Fl_RGB_Image> img_, grey_;
};

class SpeedButtonView : public WidgetView {
public:
  explicit SpeedButtonView(TSpeedButton* b) : WidgetView(b, new SpeedBox(b)) {}
  void syncState() override { static_cast<SpeedBox*>(w_)->setGlyph(static_cast<TSpeedButton*>(c_)->Glyph()); }
};

// Pictures of an image list as toolkit images. Each keeps its own copy of
// the pixels, and the pictures are made again when the list's pixels differ
// from the copies: a list made later at a freed list's address must not show
// (or read) the old one's pictures.
struct TListImageCopy {
  std::vector<uint8_t> pixels;
  std::unique_ptr<Fl_RGB_Image> image;
};

Fl_RGB_Image* list_image(TImageList* list, int index) {
  static std::unordered_map<const TImageList*, std::vector<TListImageCopy>> cache;
  if (!list || index < 0 || index >= list->Count()) return nullptr;
  auto& v = cache[list];
  bool same = int(v.size()) == list->Count();
  for (size_t i = 0; same && i < v.size(); ++i) same = v[i].pixels == list->Image(int(i));
  if (!same) {
    v.clear();
    for (int i = 0; i < list->Count(); ++i) {
      TListImageCopy c;
      c.pixels = list->Image(i);
      c.image = std::make_unique<Fl_RGB_Image>(c.pixels.data(), list->Width, list->Height, 4);
      v.push_back(std::move(c));
    }
  }
  return v[size_t(index)].image.get();
}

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

bool is_in_place_edit(Fl_Widget* w) { return dynamic_cast<InPlaceEdit*>(w) != nullptr; }

// Trees and lists on screen: the model takes clicks and keys; the widget
// keeps its scroll bars and the wheel.
bool on_bar(Fl_Widget* bar) { return bar && bar->visible() && Fl::event_inside(bar); }

class TreeWidget : public Fl_Tree {
public:
  TreeWidget() : Fl_Tree(0, 0, 1, 1) {}
  int handle(int e) override {
    if (e == FL_PUSH || e == FL_DRAG || e == FL_RELEASE) {
      if (!on_bar(_vscroll) && Fl::pushed() != _vscroll) return 0;
    } else if (e == FL_KEYBOARD) {
      return 0;
    }
    return Fl_Tree::handle(e);
  }
};

class TreeView : public WidgetView {
public:
  explicit TreeView(TTreeView* t) : WidgetView(t, new TreeWidget) {
    tree()->end();
    tree()->showroot(0);
    tree()->selectmode(FL_TREE_SELECT_SINGLE);
    Fl_Group::current(nullptr);
  }
  ~TreeView() override { dropEditor(); }
  Fl_Tree* tree() const { return static_cast<Fl_Tree*>(w_); }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* t = static_cast<TTreeView*>(c_);
    Fl_Font face = fl_face(*t->Font());
    int px = fl_px(*t->Font());
    if (face != tree()->item_labelfont() || px != tree()->item_labelsize()) {
      tree()->item_labelfont(face);
      tree()->item_labelsize(px);
      built_ = ~uint64_t(0);
    }
    if (t->Items()->Version() != built_) rebuild(t);
    tree()->connectorwidth(std::max(8, t->Indent()));
    tree()->connectorstyle(t->ShowLines() ? FL_TREE_CONNECTOR_DOTTED : FL_TREE_CONNECTOR_NONE);
    if (!t->ShowButtons()) {
      tree()->openicon(nullptr);
      tree()->showcollapse(0);
    } else {
      tree()->showcollapse(1);
    }
    Fl_Tree_Item* sel = nullptr;
    for (auto& [node, item] : items_)
      if (node == t->Selected()) sel = item;
    if (sel) tree()->select_only(sel, 0);
    else tree()->deselect_all(nullptr, 0);
    syncEditor(t);
  }
  bool HitTest(int x, int y, void*& what, unsigned& hit) const override {
    auto* t = static_cast<TTreeView*>(c_);
    // Item places are known once the tree has been drawn.
    Fl_Tree_Item* first = tree()->root() ? tree()->next(tree()->root()) : nullptr;
    if (!w_->visible_r() || !first || first->h() <= 0 || t->Items()->Version() != built_) return false;
    int wx = w_->x() + x, wy = w_->y() + y;
    what = nullptr;
    for (Fl_Tree_Item* i = tree()->first(); i; i = tree()->next(i)) {
      if (i == tree()->root() || !i->visible_r()) continue;
      if (wy < i->y() || wy >= i->y() + i->h()) continue;
      what = i->user_data();
      int iconW = i->usericon() ? i->usericon()->w() : 0;
      int iconLeft = stateLeft(i);
      int textLeft = textLeftOf(i);
      if (wx < iconLeft) {
        bool button = t->ShowButtons() && i->has_children() && wx >= iconLeft - tree()->usericonmarginleft() - 16;
        hit = button ? htOnButton : htOnIndent;
      } else if (wx < textLeft) {
        hit = iconW ? (htOnItem | htOnStateIcon) : (htOnItem | htOnLabel);
      } else if (wx < textLeft + std::max(textWidth(i), 8)) {
        hit = htOnItem | htOnLabel;
      } else {
        hit = htOnRight;
      }
      return true;
    }
    hit = htNowhere;
    return true;
  }

private:
  // Where the state picture and the text are drawn. Before the toolkit's
  // 1.3.3 ABI an item's label_x() is the left of its whole background, the
  // picture included; from it on, label_x() is past the picture.
  int stateLeft(Fl_Tree_Item* i) const {
    int iconW = i->usericon() ? i->usericon()->w() : 0;
#if FLTK_ABI_VERSION >= 10303
    return i->label_x() - tree()->labelmarginleft() - iconW;
#else
    return i->label_x() + (iconW ? tree()->usericonmarginleft() : 0);
#endif
  }
  int textLeftOf(Fl_Tree_Item* i) const {
#if FLTK_ABI_VERSION >= 10303
    return i->label_x();
#else
    int iconW = i->usericon() ? i->usericon()->w() : 0;
    return stateLeft(i) + iconW + tree()->labelmarginleft();
#endif
  }
  int textWidth(Fl_Tree_Item* i) const {
#if FLTK_ABI_VERSION >= 10303
    return i->label_w();
#else
    return i->label_w() - (textLeftOf(i) - i->label_x());
#endif
  }
  void rebuild(TTreeView* t) {
    built_ = t->Items()->Version();
    if (tree()->root()) tree()->clear_children(tree()->root());
    items_.clear();
    for (TTreeNode* n = t->Items()->GetFirstNode(); n; n = n->GetNext()) {
      Fl_Tree_Item* parent = tree()->root();
      if (n->Parent()) {
        auto p = items_.find(n->Parent());
        parent = p == items_.end() ? nullptr : p->second;
      }
      if (!parent) continue;
      Fl_Tree_Item* it = tree()->add(parent, n->Text().c_str());
      if (!it) continue;
      it->label(n->Text().c_str());
      it->user_data(n);
      it->usericon(n->StateIndex() >= 0 ? list_image(t->StateImages, n->StateIndex()) : nullptr);
      items_[n] = it;
    }
    for (auto& [node, item] : items_) node->Expanded() ? item->open() : item->close();
    tree()->redraw();
  }
  void syncEditor(TTreeView* t) {
    if (!t->IsEditing()) {
      dropEditor();
      return;
    }
    if (editor_) return;
    auto found = items_.find(t->EditingNode());
    if (found == items_.end()) return;
    Fl_Tree_Item* it = found->second;
    Fl_Window* win = w_->window();
    if (!win) return;
    TTreeView* model = t;
    editor_ = new InPlaceEdit([this, model](const char* text, bool cancel) {
      editor_ = nullptr;
      if (TControl::IsLive(model)) model->EndEdit(text, cancel);
    });
    int left = textLeftOf(it);
    editor_->resize(left, it->y(), std::max(80, w_->x() + w_->w() - left - 2), it->h());
    editor_->value(t->EditingNode()->Text().c_str());
    editor_->textfont(fl_face(*t->Font()));
    editor_->textsize(fl_px(*t->Font()));
    win->add(editor_);
    Fl_Group::current(nullptr);
    editor_->take_focus();
    editor_->position(0, editor_->size());
    win->redraw();
  }
  void dropEditor() {
    if (!editor_) return;
    editor_->active_ = false;
    Fl::delete_widget(editor_);
    editor_ = nullptr;
  }
  uint64_t built_ = ~uint64_t(0);
  std::unordered_map<TTreeNode*, Fl_Tree_Item*> items_;
  InPlaceEdit* editor_ = nullptr;
};

class ItemBrowser : public Fl_Hold_Browser {
public:
  ItemBrowser() : Fl_Hold_Browser(0, 0, 1, 1) {}
  int handle(int e) override {
    if (e == FL_PUSH || e == FL_DRAG || e == FL_RELEASE) {
      if (!on_bar(&scrollbar) && !on_bar(&hscrollbar) && Fl::pushed() != &scrollbar && Fl::pushed() != &hscrollbar)
        return 0;
    } else if (e == FL_KEYBOARD) {
      return 0;
    }
    return Fl_Hold_Browser::handle(e);
  }
  int lineAt(int wy) {
    void* it = find_item(wy);
    return it ? lineno(it) - 1 : -1;
  }
  int lineTop(int index) {
    void* it = find_line(index + 1);
    if (!it) return -1;
    int X, Y, W, H;
    bbox(X, Y, W, H);
    for (void* i = top(); i && Y < y() + h(); i = item_next(i)) {
      if (i == it) return Y;
      Y += item_height(i);
    }
    return -1;
  }
};

class ListItemsView : public WidgetView {
public:
  explicit ListItemsView(TListView* lv) : WidgetView(lv, new ItemBrowser) {
    browser()->end();
    browser()->format_char(0);
    Fl_Group::current(nullptr);
  }
  ~ListItemsView() override {
    if (editor_) {
      editor_->active_ = false;
      Fl::delete_widget(editor_);
    }
  }
  ItemBrowser* browser() const { return static_cast<ItemBrowser*>(w_); }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* lv = static_cast<TListView*>(c_);
    ItemBrowser* b = browser();
    if (lv->Items()->Version() != built_) {
      built_ = lv->Items()->Version();
      b->clear();
      for (int i = 0; i < lv->Items()->Count(); ++i) {
        TListItem* it = lv->Items()->Item(i);
        b->add(it->Caption().c_str(), it);
        if (Fl_RGB_Image* img = list_image(lv->StateImages, it->StateIndex())) b->icon(i + 1, img);
      }
    }
    b->textfont(fl_face(*lv->Font()));
    b->textsize(fl_px(*lv->Font()));
    b->value(lv->ItemIndex() + 1);
    if (!lv->IsEditing() && editor_) {
      editor_->active_ = false;
      Fl::delete_widget(editor_);
      editor_ = nullptr;
    } else if (lv->IsEditing() && !editor_ && w_->window()) {
      int index = lv->EditingItem()->Index();
      int top = b->lineTop(index);
      if (top < 0) return;
      TListView* model = lv;
      editor_ = new InPlaceEdit([this, model](const char* text, bool cancel) {
        editor_ = nullptr;
        if (TControl::IsLive(model)) model->EndEdit(text, cancel);
      });
      int left = w_->x() + lv->EditingItem()->Position().x + 4;
      editor_->resize(left, top, std::max(80, w_->x() + w_->w() - left - 4), TListView::RowHeight + 2);
      editor_->value(lv->EditingItem()->Caption().c_str());
      editor_->textfont(fl_face(*lv->Font()));
      editor_->textsize(fl_px(*lv->Font()));
      w_->window()->add(editor_);
      Fl_Group::current(nullptr);
      editor_->take_focus();
    }
  }
  bool RowAt(int y, int& row) const override {
    row = browser()->lineAt(w_->y() + y);
    return true;
  }

private:
  uint64_t built_ = ~uint64_t(0);
  InPlaceEdit* editor_ = nullptr;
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

WidgetView* make_view(TControl* c) {
  switch (c->Kind()) {
    case ckForm: return new FormView(static_cast<TForm*>(c));
    case ckPanel: {
      if (static_cast<TPanel*>(c)->OwnWindow()) return new GroupView(c, new OwnPanelWindow);
      // As a window would, a panel shows its controls only inside itself.
      auto* g = new Fl_Group(0, 0, 1, 1);
      g->clip_children(1);
      return new GroupView(c, g);
    }
    case ckStatusBar: return new GroupView(c, new Fl_Group(0, 0, 1, 1));
    case ckGroupBox: return new GroupView(c, new FrameGroup);
    case ckTabSheet: return new SheetView(static_cast<TTabSheet*>(c));
    case ckLabel: return new LabelView(static_cast<TLabel*>(c));
    case ckEdit: return new EditView(static_cast<TEdit*>(c), new TextBoxInput);
    case ckMemo: return new EditView(static_cast<TEdit*>(c), new Fl_Multiline_Input(0, 0, 1, 1));
    case ckButton: return new ButtonView(c, new Fl_Button(0, 0, 1, 1));
    case ckCheckBox: return new ButtonView(c, new Fl_Check_Button(0, 0, 1, 1));
    case ckRadioButton: return new ButtonView(c, new Fl_Round_Button(0, 0, 1, 1));
    case ckRadioGroup: return new RadioGroupView(static_cast<TRadioGroup*>(c));
    case ckComboBox: return new ComboView(static_cast<TComboBox*>(c));
    case ckListBox: return new ListView(static_cast<TListBox*>(c));
    case ckPageControl: return new TabsView(static_cast<TPageControl*>(c));
    case ckTrackBar: case ckScrollBar: return new PositionView(static_cast<TPositionControl*>(c));
    case ckImage: return new ImageView(static_cast<TImage*>(c));
    case ckSpeedButton: return new SpeedButtonView(static_cast<TSpeedButton*>(c));
    case ckTreeView: return new TreeView(static_cast<TTreeView*>(c));
    case ckListView: return new ListItemsView(static_cast<TListView*>(c));
    case ckGLPanel:
      return new GLHostView(static_cast<TGLHostPanel*>(c), std::make_unique<TGLPanel>(nullptr, 0, 0, 1, 1));
    case ckControl: break;
  }
  return new WidgetView(c, new Fl_Box(0, 0, 1, 1));
}

Fl_Group* container_of(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c ? c->View() : nullptr);
  if (!v) return nullptr;
  switch (c->Kind()) {
    case ckForm: case ckPanel: case ckGroupBox: case ckTabSheet: case ckPageControl: case ckStatusBar:
      return static_cast<Fl_Group*>(v->widget());
    default:
      return nullptr;
  }
}

// Makes widgets for c and everything below it, inside the parent's group.
void realize(TControl* c) {
  if (!c->View()) {
    WidgetView* v = make_view(c);
    c->SetView(v);
    if (c->Parent())
      if (Fl_Group* g = container_of(c->Parent())) g->add(v->widget());
    Fl_Group::current(nullptr);
  }
  c->View()->Sync();
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) realize(w->Controls(i));
  if (c->Kind() == ckPageControl) c->View()->Sync();  // pages exist now
}

void sync_tree(TControl* c) {
  if (!c->View()) return;
  c->View()->Sync();
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) sync_tree(w->Controls(i));
}

void collect_views(TControl* c, std::vector<TControl*>& out) {
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) collect_views(w->Controls(i), out);
  if (c->View()) out.push_back(c);
}

// ---- events to messages ------------------------------------------------------

TControl* owner_of(Fl_Widget* w) {
  for (; w; w = w->parent()) {
    auto it = g_owner.find(w);
    if (it != g_owner.end()) return it->second;
  }
  return nullptr;
}

// A hidden GL panel keeps its window (unmapped, with its rendering context)
// and the toolkit still counts it as shown: input passes it by.
bool takes_input(Fl_Widget* c) {
  if (!c->visible()) return false;
  const TControl* o = c->as_window() ? owner_of(c) : nullptr;
  return !o || o->Kind() != ckGLPanel || o->Visible();
}

Fl_Widget* deepest(Fl_Group* g, int x, int y) {
  for (int i = g->children() - 1; i >= 0; --i) {
    Fl_Widget* c = g->child(i);
    if (!takes_input(c) || x < c->x() || y < c->y() || x >= c->x() + c->w() || y >= c->y() + c->h()) continue;
    // Inside a window of its own, places count from that window's corner.
    const bool own = c->as_window() != nullptr;
    if (Fl_Group* cg = c->as_group())
      if (Fl_Widget* d = deepest(cg, own ? x - c->x() : x, own ? y - c->y() : y)) return d;
    return c;
  }
  return nullptr;
}

// Where the control's own coordinates start, in those of window win, which
// reported the event: the toolkit reports the events of a window inside
// another (a GL panel, a panel of its own) to the outer one.
void widget_origin(TControl* c, Fl_Window* win, int& x, int& y) {
  x = y = 0;
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return;
  Fl_Widget* w = v->widget();
  if (c->Kind() == ckForm && !c->Parent()) {
    y = w->y();
    return;
  }
  Fl_Window* inner = w->as_window();
  if (!inner) {
    x = w->x();
    y = w->y();
    inner = w->window();
  }
  for (Fl_Window* o = inner; o && o != win && o->parent(); o = o->window()) {
    x += o->x();
    y += o->y();
  }
}

WORD vk_of(int key) {
  if (key >= 'a' && key <= 'z') return WORD(key - 'a' + 'A');
  if ((key >= '0' && key <= '9') || key == ' ') return WORD(key);
  if (key >= FL_F + 1 && key <= FL_F + 24) return WORD(VK_F1 + key - FL_F - 1);
  if (key >= FL_KP + '0' && key <= FL_KP + '9') return WORD(VK_NUMPAD0 + key - FL_KP - '0');
  switch (key) {
    case FL_Escape: return VK_ESCAPE;
    case FL_BackSpace: return VK_BACK;
    case FL_Tab: return VK_TAB;
    case FL_Enter: case FL_KP_Enter: return VK_RETURN;
    case FL_Shift_L: case FL_Shift_R: return VK_SHIFT;
    case FL_Control_L: case FL_Control_R: return VK_CONTROL;
    case FL_Alt_L: case FL_Alt_R: return VK_MENU;
    case FL_Left: return VK_LEFT;
    case FL_Up: return VK_UP;
    case FL_Right: return VK_RIGHT;
    case FL_Down: return VK_DOWN;
    case FL_Page_Up: return VK_PRIOR;
    case FL_Page_Down: return VK_NEXT;
    case FL_Home: return VK_HOME;
    case FL_End: return VK_END;
    case FL_Insert: return VK_INSERT;
    case FL_Delete: return VK_DELETE;
    case FL_KP + '*': return VK_MULTIPLY;
    case FL_KP + '+': return VK_ADD;
    case FL_KP + '-': return VK_SUBTRACT;
    case FL_KP + '.': return VK_DECIMAL;
    case FL_KP + '/': return VK_DIVIDE;
    case ';': return 0xBA;
    case '=': return 0xBB;
    case ',': return 0xBC;
    case '-': return 0xBD;
    case '.': return 0xBE;
    case '/': return 0xBF;
    case '`': return 0xC0;
    case '[': return 0xDB;
    case '\\': return 0xDC;
    case ']': return 0xDD;
    case '\'': return 0xDE;
    default: return 0;
  }
}

// A message for the control: delivered at once normally, queued while a
// cancel poll runs. True when the widget must not see the event too.
bool deliver(MSG m) {
  if (g_polling) {
    PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
    return true;
  }
  return Application->Dispatch(m, true);
}

// An open menu (the toolkit grabs the pointer and keys for it) takes all
// input until it closes, and a box of the toolkit's own that runs modally
// (message, file, colour and font boxes) keeps it from the other windows:
// the toolkit routes those events itself.
bool toolkit_routes(int e, Fl_Window* win) {
  if (e == FL_CLOSE || e == FL_DND_ENTER || e == FL_DND_DRAG || e == FL_DND_LEAVE || e == FL_DND_RELEASE ||
      e == FL_PASTE)
    return false;
  if (Fl::grab()) return true;
  Fl_Window* modal = Fl::modal();
  return modal && !g_owner.count(modal) && (!win || win->top_window() != modal);
}

// The control that has the toolkit's focus becomes the focused one, as a
// click or a key moved it there.
void follow_focus() {
  if (auto* fc = dynamic_cast<TWinControl*>(owner_of(Fl::focus())))
    if (fc->Kind() != ckForm) Application->SetFocused(fc);
}

// A wheel step the program left to the window's default handling scrolls
// the nearest window around the pointer that scrolls that way.
constexpr int kWheelStepPixels = 40;

bool scroll_form_by_wheel(TControl* c, int dx, int dy) {
  for (; c; c = c->Parent()) {
    auto* f = dynamic_cast<TForm*>(c);
    if (!f) continue;
    const TScrollRange range = dy ? f->VertScrollBar() : f->HorzScrollBar();
    if (!range.Range) continue;
    int limitX = 0, limitY = 0;
    f->ScrollLimits(limitX, limitY);
    const int to = std::clamp(range.Position + kWheelStepPixels * (dy ? dy : dx), 0, dy ? limitY : limitX);
    if (to == range.Position) continue;
    if (dy)
      f->SetVertScrollPosition(to);
    else
      f->SetHorzScrollPosition(to);
    return true;
  }
  return false;
}

// The wheel goes to the program first; what it leaves reaches a control of
// the toolkit's own under the pointer (a list scrolls itself), else the
// window that scrolls.
int wheel_event(const MSG& m, TControl* target, Fl_Window* win) {
  const int dx = Fl::event_dx(), dy = Fl::event_dy();
  if (!target) {
    deliver(m);
    return Fl::handle_(FL_MOUSEWHEEL, win);
  }
  const bool used = deliver(m);
  if (g_polling || !Application->LastReachedDefault() || !TControl::IsLive(target)) return 1;
  if (!used && Fl::handle_(FL_MOUSEWHEEL, win)) return 1;
  scroll_form_by_wheel(target, dx, dy);
  return 1;
}

// The server sends the keys to the window that has its focus. Where the
// toolkit's focus lies in another window (taken back there since by a box
// of that window), the keys still belong to this one, and so does the focus.
void take_keys_into(Fl_Window* win) {
  Fl_Window* top = win ? win->top_window() : nullptr;
  Fl_Widget* focus = Fl::focus();
  if (!top || Fl::grab() || (Fl::modal() && Fl::modal() != top) || (focus && focus->top_window() == top)) return;
  if (!top->take_focus()) Fl::focus(top);
  follow_focus();
}

int dispatch_event(int e, Fl_Window* win) {
  const bool altTap = NoteInputForMenus(e);
  if (toolkit_routes(e, win)) {
    if (!g_polling && MenuGrabKey(e, vk_of(Fl::event_key()), altTap)) return 1;
    return Fl::handle_(e, win);
  }
  switch (e) {
    case FL_CLOSE: {
      // While a window is modal the others stay open.
      if (Fl::grab() || (Fl::modal() && win != Fl::modal())) return 1;
      TControl* f = owner_of(win);
      if (auto* form = dynamic_cast<TForm*>(f))
        if ((form->BorderIcons() & biSystemMenu) || form->Modal()) deliver(MSG{form->Handle(), WM_CLOSE, 0, 0, 0});
      // The toolkit's own boxes (file, colour, message) close as their
      // Cancel does.
      if (!f && win) return Fl::handle_(e, win);
      return 1;
    }
    case FL_LEAVE:
      if (!g_polling && win && !win->parent()) Application->SetHintControl(nullptr);
      return Fl::handle_(e, win);
    case FL_PUSH: case FL_RELEASE: case FL_DRAG: case FL_MOVE: case FL_MOUSEWHEEL: {
      if (!win) return Fl::handle_(e, win);
      // A scrolling form's own scroll bars are the toolkit's: pressed, they
      // keep the drag to its release.
      auto formBar = [](Fl_Widget* w) { return w && dynamic_cast<Fl_Scrollbar*>(w) && dynamic_cast<FormScroll*>(w->parent()); };
      if (((e == FL_DRAG || e == FL_RELEASE) && formBar(Fl::pushed())) ||
          (e == FL_PUSH && formBar(deepest(win, Fl::event_x(), Fl::event_y()))))
        return Fl::handle_(e, win);
      int ex = Fl::event_x(), ey = Fl::event_y();
      // The pressed control keeps the mouse until the release, wherever it
      // goes (moves with a button held come as FL_MOVE: the toolkit never
      // saw the press, the control took it).
      TControl* target = nullptr;
      Fl_Widget* hit = nullptr;
      if (e == FL_DRAG || e == FL_RELEASE || (e == FL_MOVE && (Fl::event_state() & FL_BUTTONS)))
        target = Application->Capture();
      if (!target) {
        hit = deepest(win, ex, ey);
        if (dynamic_cast<Fl_Menu_Bar*>(hit) || dynamic_cast<InPlaceEdit*>(hit)) return Fl::handle_(e, win);
        // A press elsewhere ends an in-place edit with what was typed.
        if (e == FL_PUSH)
          if (auto* ed = dynamic_cast<InPlaceEdit*>(Fl::focus())) ed->finish(false);
        target = owner_of(hit ? hit : win);
        // The tip shown for the control is set in its font.
        if (target && e == FL_MOVE) {
          Fl_Tooltip::font(fl_face(*target->Font()));
          Fl_Tooltip::size(fl_px(*target->Font()));
        }
      }
      int ox, oy;
      if (target) widget_origin(target, win, ox, oy);
      else ox = oy = 0;
      if (target && target->Kind() == ckForm) {
        TScrollRange h = static_cast<TForm*>(target)->HorzScrollBar(), v = static_cast<TForm*>(target)->VertScrollBar();
        ox -= h.Position;
        oy -= v.Position;
      }
      int state = Fl::event_state();
      WPARAM keys = 0;
      if (state & FL_SHIFT) keys |= MK_SHIFT;
      if (state & FL_CTRL) keys |= MK_CONTROL;
      if (state & FL_BUTTON1) keys |= MK_LBUTTON;
      if (state & FL_BUTTON2) keys |= MK_MBUTTON;
      if (state & FL_BUTTON3) keys |= MK_RBUTTON;
      MSG m{HWND(target), 0, keys, MAKELPARAM(ex - ox, ey - oy), 0};
      int button = Fl::event_button();
      if (e == FL_PUSH) {
        m.message = button == 3 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
        if (Fl::event_clicks() > 0)
          m.message = button == 3 ? WM_RBUTTONDBLCLK : button == 2 ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
      } else if (e == FL_RELEASE) {
        m.message = button == 3 ? WM_RBUTTONUP : button == 2 ? WM_MBUTTONUP : WM_LBUTTONUP;
      } else if (e == FL_MOUSEWHEEL) {
        bool horizontal = Fl::event_dx() != 0 && Fl::event_dy() == 0;
        int delta = -(horizontal ? Fl::event_dx() : Fl::event_dy()) * 120;
        m.message = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
        m.wParam = keys | (WPARAM(uint16_t(int16_t(delta))) << 16);
        m.lParam = MAKELPARAM(Fl::event_x_root(), Fl::event_y_root());
      } else {
        m.message = WM_MOUSEMOVE;
      }
      // The toolkit shows a control's tip when the pointer rests on it; the
      // moves a control takes never reach the toolkit, so it is told here.
      if (e == FL_MOVE) Fl_Tooltip::enter(hit);
      else if (e == FL_PUSH || e == FL_MOUSEWHEEL) Fl_Tooltip::enter(nullptr);
      if (e == FL_MOUSEWHEEL) return wheel_event(m, target, win);
      if (deliver(m)) return 1;
      int r = Fl::handle_(e, win);
      if (e == FL_PUSH) follow_focus();
      return r;
    }
    case FL_KEYDOWN: case FL_KEYUP: {
      WORD vk = vk_of(Fl::event_key());
      // A menu bar in keyboard mode takes its window's keys.
      if (MenuBarWidget* kb = g_polling ? nullptr : MenuBarWidget::keyboard()) {
        if (MenuBarOf(win) != kb) MenuBarWidget::leaveKeyboard();
        else if (kb->keyboardKey(e, vk, altTap)) return 1;
      }
      take_keys_into(win);
      if (is_in_place_edit(Fl::focus())) return Fl::handle_(e, win);
      TControl* target = owner_of(Fl::focus());
      if (!target || !dynamic_cast<TWinControl*>(target)) target = owner_of(win);
      if (!target) return Fl::handle_(e, win);
      int state = Fl::event_state();
      LPARAM bits = 1;
      if (state & FL_SHIFT) bits |= KF_SHIFT_BIT;
      if (state & FL_CTRL) bits |= KF_CTRL_BIT;
      if (state & FL_ALT) bits |= KF_ALT_BIT;
      // Alt itself and F10 come as system keys, as keys with Alt do.
      bool sys = ((state & FL_ALT) || vk == VK_MENU || vk == VK_F10) && !(state & FL_CTRL);
      bool down = e == FL_KEYDOWN;
      UINT msgNo = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      if (!down) bits |= LPARAM(3) << 30;
      if (vk) {
        Fl_Widget_Tracker windowAlive(win);
        const bool used = deliver(MSG{HWND(target), msgNo, vk, bits, 0});
        // What the program left to the window's default handling reaches
        // the menu bar: Alt+letter, F10 and Alt alone.
        const bool toDefault = !g_polling && windowAlive.exists() && Application->LastReachedDefault();
        if (MenuBarWidget* bar = toDefault ? MenuBarOf(win) : nullptr)
          if (bar->windowKey(e, vk, state, altTap, toDefault)) return 1;
        if (used) return 1;
      }
      if (down) {
        int ch = -1;
        const char* text = Fl::event_text();
        if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB) ch = vk;
        else if (Fl::event_length() == 1 && static_cast<unsigned char>(text[0]) < 0x80) ch = text[0];
        if (ch >= 0 && TControl::IsLive(target) && deliver(MSG{HWND(target), WM_CHAR, WPARAM(ch), bits, 0})) return 1;
      }
      // Tab and the arrows move the toolkit's focus: the form's follows, so
      // that the box left hears of it.
      const int r = Fl::handle_(e, win);
      if (down) follow_focus();
      return r;
    }
    default:
      return Fl::handle_(e, win);
  }
}

// The cancel poll's pump: pending display events become queued messages;
// nothing is dispatched to handlers, no timer or idle runs. Each look costs
// round trips to the server and a long pass polls once per item, so the
// display is looked at once in 2 ms at most.
void pump() {
  static double last = -1;
  const double now = TApplication::Now();
  if (now >= last && now - last < 0.002) return;
  last = now;
  bool was = g_polling;
  g_polling = true;
  Fl::check();
  g_polling = was;
}

}  // namespace

void InstallScreenCalls();

namespace {
void draw_plain_label(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(Fl_Color(label->color));
  fl_draw(label->value, x, y, w, h, align, label->image, 0);
}

void measure_plain_label(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  fl_measure(label->value, w, h, 0);
  if (label->image) {
    w = std::max(w, label->image->w());
    h += label->image->h();
  }
}
}  // namespace

void InstallPlainLabel() { Fl::set_labeltype(kPlainLabel, draw_plain_label, measure_plain_label); }

bool OpenDisplay() {
  if (g_tried) return g_open;
  g_tried = true;
  // A GL window may have opened the toolkit's display already.
  Display* d = fl_display ? fl_display : ConnectDisplayRetrying();
  if (!d) return false;
  setup_fonts();
  InstallMenuLook();
  InstallPlainLabel();
  if (!fl_display) fl_open_display(d);
  Fl::event_dispatch(dispatch_event);
  Fl::lock();  // lets other threads wake the loop with Fl::awake
  SetMessagePump(pump);
  SetMessageWaker([] { Fl::awake(static_cast<void*>(nullptr)); });
  g_open = true;
  InstallScreenCalls();
  return true;
}

bool DisplayOpen() { return g_open; }

void RealizeForm(TForm* form) {
  if (!g_open) return;
  if (!form->View() && !form->Visible()) return;
  if (form->Parent() && !form->Parent()->View()) return;
  realize(form);
  if (!form->Parent()) {
    auto* v = static_cast<FormView*>(form->View());
    v->Sync();
    Fl::flush();
  }
}

void Reparented(TControl* c) {
  if (!g_open) return;
  TWinControl* p = c->Parent();
  if (!p) {
    if (c->Kind() == ckForm && c->View()) {
      sync_tree(c);  // back into its own window
      return;
    }
    if (c->View()) DestroyView(c);
    return;
  }
  Fl_Group* g = container_of(p);
  if (!g) {
    if (c->View()) DestroyView(c);
    return;
  }
  if (c->View()) {
    auto* v = static_cast<WidgetView*>(c->View());
    g->add(v->widget());
    Fl_Group::current(nullptr);
    sync_tree(c);
    if (p->Kind() == ckPageControl) p->View()->Sync();
  } else {
    realize(c);
    if (p->Kind() == ckPageControl) p->View()->Sync();
  }
  g->redraw();
}

void DestroyView(TControl* c) {
  std::vector<TControl*> all;
  collect_views(c, all);
  // Take every mirrored widget out of its group first, so that freeing one
  // group never frees a widget another view still holds.
  for (TControl* x : all) {
    Fl_Widget* w = static_cast<WidgetView*>(x->View())->widget();
    if (Fl_Group* g = w->parent()) g->remove(w);
  }
  for (TControl* x : all) {
    View* v = x->View();
    x->SetView(nullptr);
    delete v;
  }
}

TGLPanel* GLPanelOf(const TControl* c) {
  auto* v = c ? dynamic_cast<GLHostView*>(c->View()) : nullptr;
  return v ? v->panel() : nullptr;
}

void SetModal(TForm* form, bool modal) {
  auto* v = dynamic_cast<FormView*>(form->View());
  if (!v || modal) return;
  // FLTK keeps a window modal for good; the next showing gets a new window.
  v->dropHost();
  if (form->Visible() && !form->Parent()) v->Sync();
}

namespace {
// The window manager's maximised switch (EWMH): both directions or neither.
void send_maximised(HostWindow* h, bool on) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = fl_xid(h);
  ev.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = on ? 1 : 0;  // add or remove
  ev.xclient.data.l[1] = long(XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  ev.xclient.data.l[2] = long(XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  ev.xclient.data.l[3] = 1;  // from an application
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(fl_display);
}

// Reads a property of 32-bit items; empty when the window has none.
std::vector<long> window_property(HostWindow* h, const char* name, Atom type) {
  std::vector<long> out;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, fl_xid(h), XInternAtom(fl_display, name, False), 0, 64, False, type, &actual,
                         &format, &count, &after, &data) == Success && data) {
    if (format == 32) out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
  }
  return out;
}
}  // namespace

void ApplyWindowState(TForm* form, int state) {
  auto* v = dynamic_cast<FormView*>(form->View());
  HostWindow* h = v ? v->existingHost() : nullptr;
  if (!h || !h->shown()) return;  // the first showing applies it
  if (state == wsMinimized) {
    h->iconize();
    return;
  }
  if (!h->visible()) h->show();  // back from the icon
  send_maximised(h, state == wsMaximized);
}

int ShownWindowState(TForm* form, int requested) {
  auto* v = dynamic_cast<FormView*>(form->View());
  HostWindow* h = v ? v->existingHost() : nullptr;
  if (!h || !h->shown()) return requested;
  Atom wmState = XInternAtom(fl_display, "WM_STATE", False);
  std::vector<long> st = window_property(h, "WM_STATE", wmState);
  if (!st.empty() && st[0] == IconicState) return wsMinimized;
  if (!st.empty() && st[0] == NormalState && requested == wsMinimized) return wsNormal;  // restored by the user
  Atom vert = XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  Atom horz = XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  int maxed = 0;
  for (long a : window_property(h, "_NET_WM_STATE", XA_ATOM)) maxed += (Atom(a) == vert) + (Atom(a) == horz);
  if (maxed == 2) return wsMaximized;
  return requested;
}

void DisplayCheck() {
  if (g_open) Fl::check();
}

void DisplayWait(double seconds) {
  if (g_open) Fl::wait(seconds);
}

int MeasureText(TFont& font, const char* text) {
  fl_font(fl_face(font), fl_px(font));
  return int(fl_width(text) + 0.5);
}

int FontHeight(TFont& font) {
  fl_font(fl_face(font), fl_px(font));
  return fl_height();
}

// ---- test hooks --------------------------------------------------------------

namespace {

Fl_Window* window_of(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  return v ? v->widget()->window() ? v->widget()->window() : v->widget()->as_window() : nullptr;
}

}  // namespace

bool WindowShown(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form->View());
  return v && !form->Parent() && v->host()->shown() && v->host()->visible();
}

int WidgetValue(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return -2;
  Fl_Widget* w = v->widget();
  if (auto* b = dynamic_cast<Fl_Button*>(w)) return b->value();
  if (auto* ch = dynamic_cast<Fl_Choice*>(w)) return ch->value();
  if (auto* ic = dynamic_cast<Fl_Input_Choice*>(w)) return ic->menubutton()->value();
  if (auto* br = dynamic_cast<Fl_Hold_Browser*>(w)) return br->value() - 1;
  if (auto* val = dynamic_cast<Fl_Valuator*>(w)) return int(val->value());
  if (auto* in = dynamic_cast<Fl_Input*>(w)) return in->position();
  if (auto* t = dynamic_cast<Fl_Tabs*>(w)) {
    auto it = g_owner.find(t->value());
    return it == g_owner.end() ? -1 : static_cast<TTabSheet*>(it->second)->PageIndex();
  }
  return -1;
}

TControl* WidgetParentOwner(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  return v ? owner_of(v->widget()->parent()) : nullptr;
}

namespace {
// Left press and release at (x, y) of the window, as the X server sends them.
bool send_click(Fl_Window* win, int x, int y) {
  if (!win || !win->shown()) return false;
  XEvent ev{};
  ev.xbutton.display = fl_display;
  ev.xbutton.window = fl_xid(win);
  ev.xbutton.root = RootWindow(fl_display, fl_screen);
  ev.xbutton.x = x;
  ev.xbutton.y = y;
  ev.xbutton.x_root = win->x() + x;
  ev.xbutton.y_root = win->y() + y;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  ev.xbutton.time = CurrentTime;
  ev.type = ButtonPress;
  XSendEvent(fl_display, ev.xbutton.window, True, ButtonPressMask, &ev);
  ev.type = ButtonRelease;
  ev.xbutton.state = Button1Mask;
  XSendEvent(fl_display, ev.xbutton.window, True, ButtonReleaseMask, &ev);
  XSync(fl_display, False);
  return true;
}
}  // namespace

bool SendDisplayClick(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return false;
  Fl_Widget* w = v->widget();
  return send_click(window_of(c), w->x() + w->w() / 2, w->y() + w->h() / 2);
}

bool SendDisplayKey(TForm* form, unsigned keysym) { return SendWindowKey(window_of(form), keysym); }

bool SendWindowKey(Fl_Window* win, unsigned keysym) {
  if (!win || !win->shown()) return false;
  XEvent ev{};
  ev.xkey.display = fl_display;
  ev.xkey.window = fl_xid(win);
  ev.xkey.root = RootWindow(fl_display, fl_screen);
  ev.xkey.keycode = XKeysymToKeycode(fl_display, keysym);
  ev.xkey.same_screen = True;
  ev.xkey.x = ev.xkey.y = 5;
  ev.type = KeyPress;
  XSendEvent(fl_display, ev.xkey.window, True, KeyPressMask, &ev);
  ev.type = KeyRelease;
  XSendEvent(fl_display, ev.xkey.window, True, KeyReleaseMask, &ev);
  XSync(fl_display, False);
  return true;
}

bool SendDisplayClose(TForm* form) {
  Fl_Window* win = window_of(form);
  if (!win || !win->shown()) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.display = fl_display;
  ev.xclient.window = fl_xid(win);
  ev.xclient.message_type = XInternAtom(fl_display, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(XInternAtom(fl_display, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(fl_display, ev.xclient.window, False, NoEventMask, &ev);
  XSync(fl_display, False);
  return true;
}

// ---- pointer, screen, cursors ------------------------------------------------

void PointerPos(int& x, int& y) {
  x = y = 0;
  if (g_open) Fl::get_mouse(x, y);
}

void WarpPointer(int x, int y) {
  if (!g_open) return;
  XWarpPointer(fl_display, None, RootWindow(fl_display, fl_screen), 0, 0, 0, 0, x, y);
  XFlush(fl_display);
}

void HidePointer(bool hidden) {
  g_pointerHidden = hidden;
  for (HostWindow* h : g_hosts) apply_cursor(h);
}

void ApplyScreenCursor() {
  if (!g_open) return;
  for (HostWindow* h : g_hosts) apply_cursor(h);
  Fl::flush();
}

int MonitorCount() { return g_open ? Fl::screen_count() : 0; }

void DisplayCaps(bool& palette, int& bitsPixel, int& mapSize) {
  if (!g_open || !fl_visual) return;
  palette = fl_visual->c_class == PseudoColor || fl_visual->c_class == GrayScale;
  bitsPixel = fl_visual->depth;
  mapSize = palette ? fl_visual->colormap_size : 0;
}

void MonitorRects(int i, int& bl, int& bt, int& br, int& bb, int& wl, int& wt, int& wr, int& wb) {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, i);
  bl = x; bt = y; br = x + w; bb = y + h;
  Fl::screen_work_area(x, y, w, h, i);
  wl = x; wt = y; wr = x + w; wb = y + h;
}

void InstallScreenCalls() {
  static const ScreenCalls calls{PointerPos, WarpPointer, HidePointer, ApplyScreenCursor,
                                 MonitorCount, DisplayCaps, MonitorRects, FrameExtents};
  SetScreenCalls(&calls);
}

// ---- clipboard ---------------------------------------------------------------

namespace {

Window g_clipOwner = 0;

// Receives what a paste delivers.
class PasteSink : public Fl_Widget {
public:
  PasteSink() : Fl_Widget(0, 0, 1, 1) {}
  void draw() override {}
  int handle(int e) override {
    if (e != FL_PASTE) return 0;
    got = true;
    if (Fl::event_clipboard_type() == Fl::clipboard_image) {
      auto* img = static_cast<Fl_RGB_Image*>(Fl::event_clipboard());
      if (img && img->d() >= 3) rgb_rows(*img, rgb, w, h);
      delete img;
    } else {
      text.assign(Fl::event_text(), size_t(Fl::event_length()));
    }
    return 1;
  }
  bool got = false;
  std::string text;
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
};

// The clipboard answers through the loop; wait for it at most a second.
// Input meanwhile is queued for later, not handled inside the read.
bool paste_into(PasteSink& sink, const char* type) {
  bool was = g_polling;
  g_polling = true;
  Fl::paste(sink, 1, type);
  double end = TApplication::Now() + 1.0;
  while (!sink.got && TApplication::Now() < end) Fl::wait(0.05);
  g_polling = was;
  return sink.got;
}

}  // namespace

bool ClipboardHasText() { return g_open && Fl::clipboard_contains(Fl::clipboard_plain_text); }
bool ClipboardHasImage() { return g_open && Fl::clipboard_contains(Fl::clipboard_image); }

bool ClipboardText(std::string& out) {
  if (!g_open || !ClipboardHasText()) return false;
  PasteSink sink;
  if (!paste_into(sink, Fl::clipboard_plain_text)) return false;
  out = sink.text;
  return true;
}

// The toolkit takes the clipboard at once; its owner window tells later
// whether another program took it since.
void note_clip_owner() { g_clipOwner = XGetSelectionOwner(fl_display, XInternAtom(fl_display, "CLIPBOARD", False)); }

void ClipboardSetText(const std::string& text) {
  if (!g_open) return;
  Fl::copy(text.data(), int(text.size()), 1, Fl::clipboard_plain_text);
  note_clip_owner();
}

bool ClipboardImage(std::vector<unsigned char>& rgb, int& w, int& h) {
  if (!g_open || !ClipboardHasImage()) return false;
  PasteSink sink;
  if (!paste_into(sink, Fl::clipboard_image) || sink.rgb.empty()) return false;
  rgb = std::move(sink.rgb);
  w = sink.w;
  h = sink.h;
  return true;
}

void ClipboardSetImage(const std::vector<unsigned char>& rgb, int w, int h) {
  if (!g_open) return;
  Fl::copy_image(rgb.data(), w, h, 1);
  note_clip_owner();
}

bool ClipboardOwned() {
  if (!g_open) return true;
  return g_clipOwner != 0 && XGetSelectionOwner(fl_display, XInternAtom(fl_display, "CLIPBOARD", False)) == g_clipOwner;
}

// ---- dialog boxes ------------------------------------------------------------

namespace {

Fl_Color fl_of_colorref(TColor c) { return fl_rgb_color(uchar(c & 0xFF), uchar((c >> 8) & 0xFF), uchar((c >> 16) & 0xFF)); }

// Runs a window of our own modally until it is hidden.
void run_window(Fl_Window& w) {
  w.set_modal();
  w.show();
  // A session end (SIGTERM) cancels the box: the program ends in its own loop.
  while (w.shown() && !SessionEndRequested()) Fl::wait(0.1);
  w.hide();
}

// Where a box opens when its caller names no folder: the current folder, as
// the system's box does. Left to itself the chooser may show recent files,
// a view that drops a typed path.
std::string Start_Folder(const std::string& asked) {
  if (!asked.empty()) return asked;
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string("/") : here.string();
}

class DisplayDialogBoxes : public IDialogServices {
public:
  bool OpenFile(const TFileDialogRequest& req, TFileDialogResult& out) override { return RunFileBox(req, out, false); }
  bool SaveFile(const TFileDialogRequest& req, TFileDialogResult& out) override { return RunFileBox(req, out, true); }
  bool BrowseFolder(const std::string& start, const std::string& title, std::string& folder) override {
    Fl_Native_File_Chooser fc;
    fc.type(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
    if (!title.empty()) fc.title(title.c_str());
    fc.directory(Start_Folder(start).c_str());
    if (fc.show() != 0 || !fc.filename() || !*fc.filename()) return false;
    folder = fc.filename();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return true;
  }
  bool PickColor(TColor& colour, std::array<TColor, 16>& custom) override;
  bool PickFont(TFontChoice& font, int minSize, int maxSize) override;
  int MessageBox(const std::string& text, const std::string& caption, UINT flags) override {
    switch (flags & MB_TYPEMASK) {
      case MB_OKCANCEL: return RunMessageBox(text, caption, {"Cancel", "OK"}, true) == 1 ? IDOK : IDCANCEL;
      case MB_YESNO: return RunMessageBox(text, caption, {"No", "Yes"}, true) == 1 ? IDYES : IDNO;
      case MB_YESNOCANCEL: {
        const int r = RunMessageBox(text, caption, {"Cancel", "Yes", "No"}, true);
        return r == 1 ? IDYES : r == 2 ? IDNO : IDCANCEL;
      }
      case MB_RETRYCANCEL:
        return RunMessageBox(text, caption, {"Cancel", "Retry"}, true) == 1 ? IDRETRY : IDCANCEL;
      default: RunMessageBox(text, caption, {"OK"}, false); return IDOK;
    }
  }
};

bool DisplayDialogBoxes::PickColor(TColor& colour, std::array<TColor, 16>& custom) {
  Fl_Double_Window win(420, 330, "Color");
  Fl_Color_Chooser chooser(10, 10, 400, 190);
  auto rgb_of = [](TColor c, double& r, double& g, double& b) {
    r = (c & 0xFF) / 255.0;
    g = ((c >> 8) & 0xFF) / 255.0;
    b = ((c >> 16) & 0xFF) / 255.0;
  };
  double r, g, b;
  rgb_of(colour, r, g, b);
  chooser.rgb(r, g, b);
  std::array<TColor, 16> slots = custom;
  std::array<Fl_Button*, 16> swatch{};
  struct Ctx { Fl_Color_Chooser* ch; std::array<TColor, 16>* slots; std::array<Fl_Button*, 16>* sw; int next = 0; bool ok = false; };
  Ctx ctx{&chooser, &slots, &swatch};
  for (int i = 0; i < 16; ++i) {
    auto* bt = new Fl_Button(10 + (i % 8) * 50, 210 + (i / 8) * 28, 46, 24);
    bt->box(FL_BORDER_BOX);
    bt->color(fl_of_colorref(slots[size_t(i)]));
    bt->callback([](Fl_Widget* w, void* p) {
      auto* c = static_cast<Ctx*>(p);
      for (int k = 0; k < 16; ++k)
        if ((*c->sw)[size_t(k)] == w) {
          TColor v = (*c->slots)[size_t(k)];
          c->ch->rgb((v & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, ((v >> 16) & 0xFF) / 255.0);
        }
    }, &ctx);
    swatch[size_t(i)] = bt;
  }
  Fl_Button add(10, 292, 190, 26, "Add to Custom Colors");
  add.callback([](Fl_Widget*, void* p) {
    auto* c = static_cast<Ctx*>(p);
    TColor v = TColor(int(c->ch->r() * 255 + 0.5) | int(c->ch->g() * 255 + 0.5) << 8 | int(c->ch->b() * 255 + 0.5) << 16);
    (*c->slots)[size_t(c->next)] = v;
    (*c->sw)[size_t(c->next)]->color(fl_of_colorref(v));
    (*c->sw)[size_t(c->next)]->redraw();
    c->next = (c->next + 1) % 16;
  }, &ctx);
  Fl_Button ok(250, 292, 75, 26, "OK"), cancel(335, 292, 75, 26, "Cancel");
  ok.callback([](Fl_Widget* w, void* p) { static_cast<Ctx*>(p)->ok = true; w->window()->hide(); }, &ctx);
  cancel.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
  win.end();
  run_window(win);
  custom = slots;  // custom colours stay also after Cancel, as the system's do
  if (!ctx.ok) return false;
  colour = TColor(int(chooser.r() * 255 + 0.5) | int(chooser.g() * 255 + 0.5) << 8 | int(chooser.b() * 255 + 0.5) << 16);
  return true;
}

bool DisplayDialogBoxes::PickFont(TFontChoice& font, int minSize, int maxSize) {
  static std::vector<std::string> families = TrueTypeFamilies(SystemFontFolders());
  Fl_Double_Window win(360, 330, "Font");
  Fl_Hold_Browser list(10, 10, 340, 240);
  int selected = 0;
  for (size_t i = 0; i < families.size(); ++i) {
    list.add(families[i].c_str());
    if (SameText(families[i], font.Name)) selected = int(i) + 1;
  }
  if (selected) list.value(selected);
  Fl_Spinner size(50, 260, 60, 24, "Size");
  size.range(minSize > 0 ? minSize : 1, maxSize > 0 ? maxSize : 200);
  size.value(std::clamp(font.Size, int(size.minimum()), int(size.maximum())));
  Fl_Check_Button bold(130, 260, 70, 24, "Bold"), italic(200, 260, 70, 24, "Italic");
  bold.value((font.Style & fsBold) != 0);
  italic.value((font.Style & fsItalic) != 0);
  bool ok = false;
  Fl_Button okb(190, 296, 75, 26, "OK"), cancel(275, 296, 75, 26, "Cancel");
  okb.callback([](Fl_Widget* w, void* p) { *static_cast<bool*>(p) = true; w->window()->hide(); }, &ok);
  cancel.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
  win.end();
  run_window(win);
  if (!ok || list.value() < 1) return false;
  font.Name = families[size_t(list.value() - 1)];
  font.Size = int(size.value());
  font.Style = (bold.value() ? unsigned(fsBold) : 0u) | (italic.value() ? unsigned(fsItalic) : 0u);
  return true;
}

}  // namespace

IDialogServices* DisplayDialogs() {
  static DisplayDialogBoxes boxes;
  return g_open ? &boxes : nullptr;
}

// ---- more test hooks ---------------------------------------------------------

namespace {
// A press in the control's middle, moves by (dx, dy) in steps and a release
// there, with `button` (1 left, 2 middle, 3 right) and Ctrl when asked; with
// `warp` the pointer itself goes along, for code that reads where it is.
bool send_drag(TControl* c, int dx, int dy, int button, bool ctrl, bool warp) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  Fl_Window* win = window_of(c);
  if (!v || !win || !win->shown()) return false;
  Fl_Widget* w = v->widget();
  int x0 = w->x() + w->w() / 2, y0 = w->y() + w->h() / 2;
  const unsigned held = (button == 3 ? Button3Mask : button == 2 ? Button2Mask : Button1Mask) | (ctrl ? ControlMask : 0);
  // Each event is handled before the next is sent, as with a hand on the
  // mouse (the toolkit folds motion that queues up).
  auto send = [&](int type, int x, int y, unsigned state) {
    if (warp) {
      XWarpPointer(fl_display, None, fl_xid(win), 0, 0, 0, 0, x, y);
      XSync(fl_display, False);
      for (int i = 0; i < 3; ++i) Fl::wait(0.01);
    }
    XEvent ev{};
    ev.type = type;
    if (type == MotionNotify) {
      ev.xmotion.display = fl_display;
      ev.xmotion.window = fl_xid(win);
      ev.xmotion.root = RootWindow(fl_display, fl_screen);
      ev.xmotion.same_screen = True;
      ev.xmotion.state = state;
      ev.xmotion.x = x;
      ev.xmotion.y = y;
      ev.xmotion.x_root = win->x() + x;
      ev.xmotion.y_root = win->y() + y;
    } else {
      ev.xbutton.display = fl_display;
      ev.xbutton.window = fl_xid(win);
      ev.xbutton.root = RootWindow(fl_display, fl_screen);
      ev.xbutton.same_screen = True;
      ev.xbutton.button = unsigned(button);
      ev.xbutton.state = state;
      ev.xbutton.x = x;
      ev.xbutton.y = y;
      ev.xbutton.x_root = win->x() + x;
      ev.xbutton.y_root = win->y() + y;
    }
    long mask = type == ButtonPress ? ButtonPressMask : type == ButtonRelease ? ButtonReleaseMask : PointerMotionMask;
    XSendEvent(fl_display, fl_xid(win), True, mask, &ev);
    XSync(fl_display, False);
    for (int i = 0; i < 3; ++i) Fl::wait(0.01);
  };
  if (button == 0) {  // the pointer only comes to rest there
    send(MotionNotify, x0, y0, 0);
    return true;
  }
  send(ButtonPress, x0, y0, ctrl ? ControlMask : 0);
  for (int step = 1; step <= 4; ++step) send(MotionNotify, x0 + dx * step / 4, y0 + dy * step / 4, held);
  send(ButtonRelease, x0 + dx, y0 + dy, held);
  return true;
}
}  // namespace

bool SendDisplayDrag(TControl* c, int dx, int dy) { return send_drag(c, dx, dy, 1, false, false); }

bool SendDisplayPointerDrag(TControl* c, int dx, int dy, int button, bool ctrl) {
  return send_drag(c, dx, dy, button, ctrl, true);
}

bool SendDisplayHover(TControl* c) { return send_drag(c, 0, 0, 0, false, false); }

std::string PendingTip() {
  Fl_Widget* w = Fl_Tooltip::enabled() ? Fl_Tooltip::current() : nullptr;
  return w && w->tooltip() ? w->tooltip() : "";
}

bool SendDisplayDrop(TForm* form, const char* uriList) {
  Fl_Window* win = window_of(form);
  if (!win || !win->shown() || !uriList) return false;
  // What the toolkit's drag and drop does when the target window is one of
  // ours: the dragged text in the selection, enter, drag and release over
  // the window, then a paste into the widget that took the drop.
  Fl::copy(uriList, int(std::strlen(uriList)), 0);
  Fl::e_x = win->w() / 2;
  Fl::e_y = win->h() / 2;
  Fl::e_x_root = win->x() + Fl::e_x;
  Fl::e_y_root = win->y() + Fl::e_y;
  if (!Fl::handle(FL_DND_ENTER, win)) return true;  // refused: nothing dropped
  Fl::handle(FL_DND_DRAG, win);
  if (Fl::handle(FL_DND_RELEASE, win) && Fl::belowmouse()) Fl::paste(*Fl::belowmouse(), 0);
  return true;
}

TCursor WindowCursor(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form->View());
  return v ? v->host()->applied : crDefault;
}

int MenuRebuilds(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form->View());
  return v ? v->MenuRebuilds() : -1;
}

bool CaptureForm(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h) {
  auto* v = dynamic_cast<FormView*>(form->View());
  if (!v || form->Parent() || !v->host()->shown()) return false;
  Fl_Window* win = v->host();
  Fl::flush();
  Fl_Image_Surface surface(win->w(), win->h());
  Fl_Surface_Device* was = Fl_Surface_Device::surface();
  surface.set_current();
  surface.draw(win);
  Fl_RGB_Image* img = surface.image();
  was->set_current();
  bool ok = img && rgb_rows(*img, rgb, w, h);
  delete img;
  return ok;
}

namespace {
// The window's area as drawn: from the window itself, or from the screen
// (the root window) at the window's place.
bool capture_window(TForm* form, bool fromScreen, std::vector<unsigned char>& rgb, int& w, int& h) {
  auto* v = dynamic_cast<FormView*>(form->View());
  if (!v || form->Parent() || !v->host()->shown()) return false;
  Fl_Window* win = v->host();
  Fl::flush();
  XSync(fl_display, False);
  Window source = fl_xid(win), child = 0;
  int left = 0, top = 0;
  w = win->w(), h = win->h();
  if (fromScreen) {
    source = RootWindow(fl_display, fl_screen);
    if (!XTranslateCoordinates(fl_display, fl_xid(win), source, 0, 0, &left, &top, &child)) return false;
    left = std::max(0, left), top = std::max(0, top);
    w = std::min(w, DisplayWidth(fl_display, fl_screen) - left);
    h = std::min(h, DisplayHeight(fl_display, fl_screen) - top);
    if (w <= 0 || h <= 0) return false;
  }
  XImage* img = XGetImage(fl_display, source, left, top, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (!img) return false;
  rgb.resize(size_t(w) * size_t(h) * 3);
  auto channel = [](unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) mask >>= 1, ++shift;
    return int(((pixel >> shift) & mask) * 255 / mask);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      unsigned char* out = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
      out[0] = static_cast<unsigned char>(channel(p, img->red_mask));
      out[1] = static_cast<unsigned char>(channel(p, img->green_mask));
      out[2] = static_cast<unsigned char>(channel(p, img->blue_mask));
    }
  XDestroyImage(img);
  return true;
}
}  // namespace

bool CaptureShown(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h) {
  return capture_window(form, false, rgb, w, h);
}

bool CaptureScreenOver(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h) {
  return capture_window(form, true, rgb, w, h);
}

bool ClickShown(TForm* form, int x, int y) {
  auto* v = dynamic_cast<FormView*>(form->View());
  if (!v || form->Parent() || !v->host()->shown()) return false;
  Fl_Window* win = v->host();
  for (int e : {FL_PUSH, FL_RELEASE}) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = win->x_root() + x;
    Fl::e_y_root = win->y_root() + y;
    Fl::e_keysym = FL_Button + 1;
    Fl::e_state = e == FL_PUSH ? FL_BUTTON1 : 0;
    Fl::e_clicks = 0;
    Fl::e_is_click = e == FL_RELEASE;
    Fl::handle(e, win);
  }
  return true;
}

namespace {

int line_height(Fl_Font font, int size) {
  fl_font(font, size);
  return fl_height();
}

// Where the toolkit puts the tabs: a strip at the top when the pages lie
// below it, at the bottom when they lie above (the toolkit's own rule).
int tab_strip(Fl_Tabs* t) {
  int top = t->h(), bottom = t->y();
  for (int i = 0; i < t->children(); ++i) {
    Fl_Widget* o = t->child(i);
    top = std::min(top, o->y() - t->y());
    bottom = std::max(bottom, o->y() + o->h());
  }
  bottom = t->y() + t->h() - bottom;
  if (bottom > top) return bottom <= 0 ? 0 : -bottom;
  return top <= 0 ? 0 : top;
}

}  // namespace

bool Look(TControl* c, DrawnLook& out) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return false;
  Fl_Widget* w = v->widget();
  out = DrawnLook{};
  out.x = w->x();
  out.y = w->y();
  out.w = w->w();
  out.h = w->h();
  out.textHeight = line_height(w->labelfont(), w->labelsize());
  if (auto* l = dynamic_cast<LabelBox*>(w)) {
    l->textBox(out.textX, out.textY, out.textW, out.textH);
  } else if (auto* g = dynamic_cast<FrameGroup*>(w)) {
    g->captionBox(out.textX, out.textY, out.textW, out.textH);
    out.frameTop = g->frameTop();
  }
  if (auto* in = dynamic_cast<Fl_Input*>(w)) out.textHeight = line_height(in->textfont(), in->textsize());
  if (auto* ch = dynamic_cast<Fl_Choice*>(w)) out.textHeight = line_height(ch->textfont(), ch->textsize());
  if (auto* ic = dynamic_cast<Fl_Input_Choice*>(w)) out.textHeight = line_height(ic->textfont(), ic->textsize());
  if (auto* br = dynamic_cast<Fl_Browser*>(w)) {
    out.textHeight = line_height(br->textfont(), br->textsize());
    for (int i = 0; i < br->size(); ++i) out.itemHeights.push_back(out.textHeight);
  }
  if (auto* t = dynamic_cast<Fl_Tree*>(w))
    for (Fl_Tree_Item* i = t->first(); i; i = t->next(i))
      if (i != t->root()) out.itemHeights.push_back(line_height(i->labelfont(), i->labelsize()));
  if (auto* t = dynamic_cast<Fl_Tabs*>(w)) out.tabStrip = tab_strip(t);
  if (c->Kind() == ckRadioGroup)
    for (int i = 0; i < static_cast<Fl_Group*>(w)->children(); ++i) {
      Fl_Widget* b = static_cast<Fl_Group*>(w)->child(i);
      out.itemHeights.push_back(line_height(b->labelfont(), b->labelsize()));
    }
  if (c->Kind() == ckForm && w->window())
    for (int i = 0; i < w->window()->children(); ++i)
      if (auto* bar = dynamic_cast<Fl_Menu_Bar*>(w->window()->child(i))) {
        out.textHeight = line_height(bar->textfont(), bar->textsize());
        for (const Fl_Menu_Item* m = bar->menu(); m && m < bar->menu() + bar->size(); ++m)
          if (m->label()) out.itemHeights.push_back(line_height(m->labelfont(), m->labelsize()));
      }
  return true;
}

// ---- the dialog check ----------------------------------------------------------

namespace {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  bool overlaps(const Box& o) const { return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h; }
  std::string text() const {
    return "(" + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h) + ")";
  }
};

Box box_of(const Fl_Widget* w) { return {w->x(), w->y(), w->w(), w->h()}; }

Fl_Widget* widget_of(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c ? c->View() : nullptr);
  return v ? v->widget() : nullptr;
}

std::string name_of(TControl* c) { return c->Name().IsEmpty() ? c->ClassName().str() : c->Name().str(); }

// Where a container's children may lie: below a group box's caption, below
// a page control's tabs, the whole of the others.
Box client_box(TControl* parent, Fl_Group* g) {
  Box b = box_of(g);
  if (auto* fg = dynamic_cast<FrameGroup*>(g)) {
    int X, Y, W, H;
    fg->captionBox(X, Y, W, H);
    b = {b.x + 2, Y + H, b.w - 4, b.h - (Y + H - b.y) - 2};
  } else if (auto* t = dynamic_cast<Fl_Tabs*>(g)) {
    int strip = tab_strip(t);
    if (strip > 0) b = {b.x, b.y + strip, b.w, b.h - strip};
    else if (strip < 0) b.h += strip;
  } else if (parent->Kind() == ckForm) {
    auto* s = static_cast<FormScroll*>(g);
    b.x -= s->offsetX;
    b.y -= s->offsetY;
  }
  return b;
}

int text_width(Fl_Font font, int size, const char* text) {
  fl_font(font, size);
  return int(fl_width(text) + 0.999);
}

bool blank(const char* text) {
  for (; text && *text; ++text)
    if (*text != ' ') return false;
  return true;
}

// What of the control's own text does not fit, "" when all does.
std::string text_fault(TControl* c, Fl_Widget* w) {
  const char* label = w->label() ? w->label() : "";
  fl_font(w->labelfont(), w->labelsize());
  const int lineH = fl_height();
  auto wide = [&](int need, int room) {
    return "\"" + std::string(label) + "\" needs " + std::to_string(need) + " px, has " + std::to_string(room);
  };
  switch (c->Kind()) {
    case ckLabel: {
      int X, Y, W, H;
      static_cast<LabelBox*>(w)->textBox(X, Y, W, H);
      if (W > w->w()) return wide(W, w->w());
      if (H > w->h()) return "\"" + std::string(label) + "\" is " + std::to_string(H) + " px high, has " + std::to_string(w->h());
      return "";
    }
    case ckCheckBox: case ckRadioButton: {
      int need = blank(label) ? 0 : w->labelsize() + 4 + text_width(w->labelfont(), w->labelsize(), label);
      if (need > w->w()) return wide(need, w->w());
      break;
    }
    case ckButton: {
      int need = text_width(w->labelfont(), w->labelsize(), label) + Fl::box_dw(w->box());
      if (need > w->w()) return wide(need, w->w());
      break;
    }
    case ckSpeedButton: {
      auto* b = static_cast<TSpeedButton*>(c);
      int tw = blank(label) ? 0 : text_width(w->labelfont(), w->labelsize(), label);
      int pw = b->Glyph().Width, ph = b->Glyph().Height;
      // A picture may meet the edge; a caption keeps a pixel off it.
      int need = pw + tw + (pw && tw ? 4 : 0) + (tw ? 2 : 0);
      if (need > w->w()) return wide(need, w->w());
      if (ph > w->h()) return "picture of " + std::to_string(ph) + " px in " + std::to_string(w->h());
      break;
    }
    case ckPanel: {
      if (blank(label)) return "";
      int need = text_width(w->labelfont(), w->labelsize(), label) + Fl::box_dw(w->box());
      if (need > w->w()) return wide(need, w->w());
      break;
    }
    case ckGroupBox: case ckRadioGroup: {
      int X, Y, W, H;
      static_cast<FrameGroup*>(w)->captionBox(X, Y, W, H);
      if (W > w->w() - 2 * FrameGroup::kCaptionLeft) return wide(W, w->w() - 2 * FrameGroup::kCaptionLeft);
      if (c->Kind() == ckRadioGroup) {
        auto* g = static_cast<Fl_Group*>(w);
        for (int i = 0; i < g->children(); ++i) {
          Fl_Widget* b = g->child(i);
          const char* item = b->label() ? b->label() : "";
          int need = b->labelsize() + 4 + text_width(b->labelfont(), b->labelsize(), item);
          if (need > b->w()) return "item \"" + std::string(item) + "\" needs " + std::to_string(need) + " px, has " + std::to_string(b->w());
          if (b->y() + b->h() > g->y() + g->h()) return "item \"" + std::string(item) + "\" below the frame";
        }
      }
      return "";
    }
    case ckPageControl: {
      // The toolkit squeezes tabs that do not fit side by side.
      auto* t = static_cast<Fl_Tabs*>(w);
      int need = Fl::box_dx(t->box());
      for (int i = 0; i < t->children(); ++i) {
        Fl_Widget* o = t->child(i);
        int tw = 0, th = 0;
        o->measure_label(tw, th);
        need += tw + 10 + 2;
      }
      if (need > w->w()) return "tabs need " + std::to_string(need) + " px, have " + std::to_string(w->w());
      return "";
    }
    default:
      return "";
  }
  if (!blank(label) && lineH > w->h()) return "\"" + std::string(label) + "\" is " + std::to_string(lineH) + " px high, has " + std::to_string(w->h());
  return "";
}

// A drop-down list opens inside the work area of its screen, all its items
// shown or scrolling; the toolkit's own menu does neither.
std::string list_fault(Fl_Widget* w) {
  Fl_Widget* box = w;
  const Fl_Menu_Item* menu = nullptr;
  int font = 0, size = 0;
  if (auto* ch = dynamic_cast<ListChoice*>(w)) {
    menu = ch->menu(), font = ch->textfont(), size = ch->textsize();
  } else if (auto* ic = dynamic_cast<ListInputChoice*>(w)) {
    menu = ic->menubutton()->menu(), font = ic->textfont(), size = ic->textsize();
  } else {
    return "its list is the toolkit's menu, which neither keeps to the screen nor scrolls";
  }
  const std::vector<std::string> items = Menu_Texts(menu);
  if (items.empty() || !w->window() || !w->window()->shown()) return "";
  const TListPlace at = List_Popup_Place(box, items, font, size);
  const int bx = w->window()->x_root() + w->x(), by = w->window()->y_root() + w->y();
  int ax, ay, aw, ah;
  Fl::screen_work_area(ax, ay, aw, ah, Fl::screen_num(bx, by));
  if (at.x < ax || at.y < ay || at.x + at.w > ax + aw || at.y + at.h > ay + ah || at.rows < 1)
    return "its list (" + std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(at.w) + "x" +
           std::to_string(at.h) + ") reaches past the screen";
  return "";
}

void audit(TControl* parent, const std::string& formName, std::vector<std::string>& out) {
  auto* pw = dynamic_cast<TWinControl*>(parent);
  Fl_Group* g = container_of(parent);
  if (!pw || !g || !g->visible_r()) return;
  Box client = client_box(parent, g);
  bool scrolls = parent->Kind() == ckForm && static_cast<TForm*>(parent)->AutoScroll();
  std::vector<std::pair<TControl*, Box>> shown;
  for (int i = 0; i < pw->ControlCount(); ++i) {
    TControl* c = pw->Controls(i);
    Fl_Widget* w = widget_of(c);
    if (!w || !c->Showing() || !(w->visible_r() || (c->Kind() == ckGLPanel && c->Visible()))) continue;
    const std::string who = formName + "." + name_of(c);
    Box b = box_of(w);
    if (c->Kind() == ckGLPanel) {  // a window of its own: its place is in the parent's window
      int x, y;
      client_origin(parent, x, y);
      b = {x + c->Left(), y + c->Top(), c->Width(), c->Height()};
    }
    if (!scrolls && !client.contains(b))
      out.push_back(who + " " + b.text() + " is not inside " + name_of(parent) + "'s client area " + client.text());
    if (c->Kind() == ckButton || c->Kind() == ckSpeedButton) {
      bool picture = c->Kind() == ckSpeedButton && !static_cast<TSpeedButton*>(c)->Glyph().Empty();
      if (blank(w->label()) && !picture) out.push_back(who + " is a button with neither caption nor picture");
    }
    std::string t = text_fault(c, w);
    if (!t.empty()) out.push_back(who + ": " + t);
    if (c->Kind() == ckComboBox) {
      const std::string l = list_fault(w);
      if (!l.empty()) out.push_back(who + ": " + l);
    }
    // A page docked over another (the layer tree over the layer page's
    // sheet) lies there on purpose.
    for (auto& [o, ob] : shown)
      if (ob.overlaps(b) && !(c->Kind() == ckForm && o->Kind() == ckForm)) out.push_back(who + " " + b.text() + " overlaps " + name_of(o) + " " + ob.text());
    shown.push_back({c, b});
    audit(c, formName, out);
  }
}

void collect_places(TControl* c, std::vector<std::pair<TControl*, std::array<int, 4>>>& out) {
  if (Fl_Widget* w = widget_of(c)) out.push_back({c, {w->x(), w->y(), w->w(), w->h()}});
  if (auto* wc = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < wc->ControlCount(); ++i) collect_places(wc->Controls(i), out);
}

HostWindow* shown_host(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form ? form->View() : nullptr);
  HostWindow* h = v ? v->existingHost() : nullptr;
  return h && h->shown() ? h : nullptr;
}

}  // namespace

std::vector<std::string> LayoutFaults(TForm* form) {
  std::vector<std::string> out;
  if (!form->View()) return out;
  audit(form, name_of(form), out);
  return out;
}

std::vector<std::pair<TControl*, std::array<int, 4>>> DrawnPlaces(TForm* form) {
  std::vector<std::pair<TControl*, std::array<int, 4>>> out;
  collect_places(form, out);
  return out;
}

bool SendDisplayTabClick(TControl* pageControl, int visibleIndex) {
  auto* t = dynamic_cast<Fl_Tabs*>(widget_of(pageControl));
  if (!t || visibleIndex < 0 || visibleIndex >= t->children()) return false;
  int strip = tab_strip(t);
  if (strip == 0) return false;
  int y = strip > 0 ? t->y() + strip / 2 : t->y() + t->h() + strip / 2;
  Fl_Widget* want = t->child(visibleIndex);
  for (int x = t->x() + 2; x < t->x() + t->w(); x += 2)
    if (t->which(x, y) == want && t->which(x + 4, y) == want) return send_click(t->window(), x + 2, y);
  return false;
}

bool SendDisplayClickAt(TForm* form, int x, int y) { return send_click(shown_host(form), x, y); }

bool InputGrabbed() { return g_open && Fl::grab() != nullptr; }

bool MenuTitlePlace(TForm* form, int index, int& x, int& y) {
  HostWindow* h = shown_host(form);
  if (!h) return false;
  for (int i = 0; i < h->children(); ++i)
    if (auto* bar = dynamic_cast<Fl_Menu_Bar*>(h->child(i))) {
      // Titles sit side by side from the bar's left, as the toolkit draws them.
      int left = bar->x() + 6, n = 0;
      for (const Fl_Menu_Item* m = bar->menu(); m && m->text; m = m->next(), ++n) {
        int w = m->measure(nullptr, bar) + 16;
        if (m->visible() && n == index) {
          x = left + w / 2;
          y = bar->y() + bar->h() / 2;
          return true;
        }
        if (m->visible()) left += w;
      }
    }
  return false;
}

int MenuKeyboardTitle(TForm* form) {
  MenuBarWidget* bar = MenuBarOf(shown_host(form));
  return bar ? bar->keyboardTitle() : -1;
}

namespace {
bool g_menuForced = false;
std::function<void()> g_whileMenuOpen;

void force_close_menu(void*) {
  if (!Fl::grab()) return;
  if (auto probe = std::exchange(g_whileMenuOpen, nullptr)) probe();
  g_menuForced = true;
  Fl::e_keysym = FL_Escape;
  Fl::handle_(FL_KEYBOARD, Fl::grab());
}
}  // namespace

void CloseMenusAfter(double seconds, std::function<void()> whileOpen) {
  if (!g_open) return;
  g_menuForced = false;
  g_whileMenuOpen = std::move(whileOpen);
  Fl::remove_timeout(force_close_menu);
  Fl::add_timeout(seconds, force_close_menu);
}

bool MenuForcedClosed() { return g_menuForced; }

void RunAfter(double seconds, std::function<void()> action) {
  if (!g_open || !action) return;
  Fl::add_timeout(
      seconds,
      [](void* held) {
        const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(held));
        (*run)();
      },
      new std::function<void()>(std::move(action)));
}

bool ToolkitPatternMatches(const std::string& pattern, const std::string& fileName) {
  return fl_filename_match(fileName.c_str(), pattern.c_str()) != 0;
}

std::string WindowManagerName() {
  if (!g_open) return "";
  Window root = RootWindow(fl_display, fl_screen);
  Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window wm = 0;
  if (XGetWindowProperty(fl_display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success && data) {
    if (count == 1) wm = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  if (!wm) return "";
  std::string name;
  Atom utf8 = XInternAtom(fl_display, "UTF8_STRING", False);
  data = nullptr;
  if (XGetWindowProperty(fl_display, wm, XInternAtom(fl_display, "_NET_WM_NAME", False), 0, 64, False, utf8, &type,
                         &format, &count, &after, &data) == Success && data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name.empty() ? "?" : name;
}

bool WindowCanClose(TForm* form) {
  HostWindow* h = shown_host(form);
  if (!h) return false;
  Atom close = XInternAtom(fl_display, "_NET_WM_ACTION_CLOSE", False);
  for (long a : window_property(h, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
    if (Atom(a) == close) return true;
  return false;
}

bool SendWindowManagerClose(TForm* form) { return SendWindowClose(shown_host(form)); }

bool SendWindowClose(Fl_Window* win) {
  if (!win || !win->shown()) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = fl_xid(win);
  ev.xclient.message_type = XInternAtom(fl_display, "_NET_CLOSE_WINDOW", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = CurrentTime;
  ev.xclient.data.l[1] = 2;  // from a pager or a user's tool
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &ev);
  XFlush(fl_display);
  return true;
}

bool WindowPlaced(TForm* form) {
  HostWindow* h = shown_host(form);
  if (!h || !h->visible() || form->Parent()) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(fl_display, fl_xid(h), &a) || a.map_state != IsViewable) return false;
  Window root = RootWindow(fl_display, fl_screen), child = 0;
  int x = 0, y = 0;
  if (!XTranslateCoordinates(fl_display, fl_xid(h), root, 0, 0, &x, &y, &child)) return false;
  // The window manager's move reaches the toolkit as an event of its own.
  return x == h->x() && y == h->y();
}

int ListTopRow(TControl* list) {
  auto* v = list ? dynamic_cast<WidgetView*>(list->View()) : nullptr;
  if (auto* b = v ? dynamic_cast<Fl_Browser*>(v->widget()) : nullptr) return b->topline() - 1;
  return -1;
}

bool WindowHasFocus(TForm* form) {
  HostWindow* h = shown_host(form);
  if (!h) return false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(fl_display, &focus, &revert);
  return focus == fl_xid(h);
}

bool WindowRect(TForm* form, int& x, int& y, int& w, int& h) {
  HostWindow* win = shown_host(form);
  if (!win) return false;
  x = win->x();
  y = win->y();
  w = win->w();
  h = win->h();
  return true;
}

bool ScreenPoint(TControl* c, int x, int y, int& screenX, int& screenY) {
  auto* v = c ? dynamic_cast<WidgetView*>(c->View()) : nullptr;
  if (!v || !g_open) return false;
  Fl_Widget* w = v->widget();
  // A window widget is its own window; any other lies in its window's frame.
  Fl_Window* win = w->as_window() ? w->as_window() : w->window();
  if (!win || !win->shown()) return false;
  if (win != w) x += w->x(), y += w->y();
  Window child = 0;
  return XTranslateCoordinates(fl_display, fl_xid(win), RootWindow(fl_display, fl_screen), x, y, &screenX, &screenY,
                               &child) != 0;
}

}  // namespace vclview
