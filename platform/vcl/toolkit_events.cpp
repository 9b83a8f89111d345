// The display's events turned into messages, and the display itself:
// opening it, forms shown and freed, window states.
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/gl/display.h"
#include "platform/gl/gl_panel.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menu_bar.h"
#include "platform/vcl/plain_label.h"
#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/messages.h"

namespace vclview {
using namespace tk;

namespace tk {

TControl* owner_of(Fl_Widget* w) {
  for (; w; w = w->parent()) {
    auto it = g_owner.find(w);
    if (it != g_owner.end()) return it->second;
  }
  return nullptr;
}
}  // namespace tk

namespace {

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
}  // namespace

namespace tk {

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
}  // namespace tk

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

// The descriptors open now, so that the ones a later call opens are known.
std::vector<int> Open_Descriptors() {
  std::vector<int> open;
  for (int fd = 0; fd < 1024; ++fd)
    if (fcntl(fd, F_GETFD) != -1) open.push_back(fd);
  return open;
}

// The toolkit reads its wake-up pipe with a blocking read whenever its last
// select saw it readable. A loop nested in a callback of the same round (a
// menu opened by a click, a modal box) may have taken the wake-up already,
// and the read then waited for ever: the window hung. The pipe's read end,
// opened by Fl::lock, is made non-blocking, so an empty read ends the round.
void Unblock_Wake_Pipe(const std::vector<int>& before) {
  for (int fd : Open_Descriptors()) {
    if (std::find(before.begin(), before.end(), fd) != before.end()) continue;
    struct stat st {};
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || (flags & O_ACCMODE) != O_RDONLY) continue;
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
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
  const std::vector<int> before = Open_Descriptors();
  Fl::lock();  // lets other threads wake the loop with Fl::awake
  Unblock_Wake_Pipe(before);
  SetMessagePump(pump);
  SetMessageWaker([] { Fl::awake(static_cast<void*>(nullptr)); });
  // A session end requested by a signal wakes the wait; the loop then acts on it.
  if (SessionEndWakeFd() >= 0) Fl::add_fd(SessionEndWakeFd(), FL_READ, [](int, void*) { DrainSessionEndWake(); });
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
}  // namespace

namespace tk {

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
}  // namespace tk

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

}  // namespace vclview
