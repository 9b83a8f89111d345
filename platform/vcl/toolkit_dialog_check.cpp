// The dialog check: controls that overlap, leave their container or cut
// their text, and lists that open off the screen.
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/filebox.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/list_popup.h"
#include "platform/vcl/menu_bar.h"
#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"

namespace vclview {
using namespace tk;

namespace {

// Walks a form's controls as the toolkit has laid them out and reports, as text, what overlaps,
// sticks out or is cut off. LayoutFaults starts audit, which recurses through the containers and
// asks text_fault and list_fault about a control. The other public functions act on a running form
// as a user or window manager would: clicks, menus closed by a timer, close requests, and
// questions to the X server about place and focus. Most of these reach the window through
// shown_host, so they give their "no" answer until the form is shown. CloseMenusAfter and
// MenuForcedClosed share g_menuForced.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  // Shared edges count as inside here but not as an overlap below: a box at x 10 neither leaves a
  // 0..20 parent at 20 nor overlaps a neighbour that ends at 10.
  bool contains(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  bool overlaps(const Box& o) const { return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h; }
  std::string text() const {
    return "(" + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h) + ")";
  }
};

Box box_of(const Fl_Widget* w) { return {w->x(), w->y(), w->w(), w->h()}; }

// Null for a null control, for one without a view and for a view that is no WidgetView; callers
// must test the result.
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
    // A group at y 100, 80 high, with a caption 16 high from y 100 leaves y 116 and height 62: the
    // area ends 2 px above the bottom edge, as it keeps 2 px off each side.
    b = {b.x + 2, Y + H, b.w - 4, b.h - (Y + H - b.y) - 2};
  } else if (auto* t = dynamic_cast<Fl_Tabs*>(g)) {
    // Positive when the tabs lie on top, negative when they lie below, 0 for no strip. Tabs below
    // only shorten the area: -24 turns a height of 200 into 176.
    int strip = tab_strip(t);
    if (strip > 0) b = {b.x, b.y + strip, b.w, b.h - strip};
    else if (strip < 0) b.h += strip;
  } else if (parent->Kind() == ckForm) {
    // The area moves with the scrolled content and keeps its size: at offsetY 30 it starts 30 px
    // higher.
    auto* s = static_cast<FormScroll*>(g);
    b.x -= s->offsetX;
    b.y -= s->offsetY;
  }
  return b;
}

// Leaves the given font as the toolkit's current one. The width is rounded up, 41.2 to 42, so a
// fraction of a pixel too much still counts.
int text_width(Fl_Font font, int size, const char* text) {
  fl_font(font, size);
  return int(fl_width(text) + 0.999);
}

// True for null and empty text too; only spaces count as blank, not tabs.
bool blank(const char* text) {
  for (; text && *text; ++text)
    if (*text != ' ') return false;
  return true;
}

// What of the control's own text does not fit, "" when all does.
std::string text_fault(TControl* c, Fl_Widget* w) {
  // Returns the first fault found. Kinds that break out of the switch share the one-line height
  // check at the end; those that return have made their own checks or need none.
  const char* label = w->label() ? w->label() : "";
  fl_font(w->labelfont(), w->labelsize());
  // Read before any text_width call below can select another font.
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
      // The mark takes the font size plus 4 px: at size 12 a 50 px caption needs 66.
      int need = blank(label) ? 0 : w->labelsize() + 4 + text_width(w->labelfont(), w->labelsize(), label);
      if (need > w->w()) return wide(need, w->w());
      break;
    }
    case ckButton: {
      // The box's borders on both sides take their share of the width.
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
      // The caption must keep its left inset on the right side as well, so the inset is taken off
      // twice.
      if (W > w->w() - 2 * FrameGroup::kCaptionLeft) return wide(W, w->w() - 2 * FrameGroup::kCaptionLeft);
      if (c->Kind() == ckRadioGroup) {
        // The items are child widgets of the frame, so they are measured here with their own
        // fonts. Sideways only the item's own width counts; downwards its place is held against
        // the frame's bottom.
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
      // Three tabs with 40 px captions need 3 * 52 = 156 px on top of the box's left border.
      int need = Fl::box_dx(t->box());
      for (int i = 0; i < t->children(); ++i) {
        Fl_Widget* o = t->child(i);
        // A width of 0 going in asks for the text unwrapped.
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
  // Reached by check boxes, radio buttons, buttons, speed buttons and captioned panels whose width
  // was enough.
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
  // Without items there is no list to place, and without a shown window no screen position to
  // place it from.
  if (items.empty() || !w->window() || !w->window()->shown()) return "";
  const TListPlace at = List_Popup_Place(box, items, font, size);
  const int bx = w->window()->x_root() + w->x(), by = w->window()->y_root() + w->y();
  int ax, ay, aw, ah;
  // The screen is the one holding the control's top left corner, so a list is held against that
  // screen even if it would fit on a neighbouring one.
  Fl::screen_work_area(ax, ay, aw, ah, Fl::screen_num(bx, by));
  if (at.x < ax || at.y < ay || at.x + at.w > ax + aw || at.y + at.h > ay + ah || at.rows < 1)
    return "its list (" + std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(at.w) + "x" +
           std::to_string(at.h) + ") reaches past the screen";
  return "";
}

// Appends to out in tree order: a control's own faults come before those of its children. A parent
// that is hidden or has no container ends its branch without a word.
void audit(TControl* parent, const std::string& formName, std::vector<std::string>& out) {
  auto* pw = dynamic_cast<TWinControl*>(parent);
  Fl_Group* g = container_of(parent);
  if (!pw || !g || !g->visible_r()) return;
  Box client = client_box(parent, g);
  // On a form that scrolls by itself a control may lie beyond the visible area, so only the
  // containment check is dropped; the others still run.
  bool scrolls = parent->Kind() == ckForm && static_cast<TForm*>(parent)->AutoScroll();
  // Siblings already checked. Comparing each new control with these alone reports a pair once,
  // under the later control.
  std::vector<std::pair<TControl*, Box>> shown;
  for (int i = 0; i < pw->ControlCount(); ++i) {
    TControl* c = pw->Controls(i);
    Fl_Widget* w = widget_of(c);
    // A GL panel counts by its own Visible flag even where its widget is not visible to the
    // toolkit.
    if (!w || !c->Showing() || !(w->visible_r() || (c->Kind() == ckGLPanel && c->Visible()))) continue;
    const std::string who = formName + "." + name_of(c);
    Box b = box_of(w);
    // A control kept in sight lies over what scrolls under it on purpose:
    // its own place is checked.
    if (int shift = 0; kept_shift(c, shift)) b.y -= shift;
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
    // Added only after the comparison, or the control would overlap itself.
    shown.push_back({c, b});
    // The recursion starts a list of its own, so controls in different containers are never
    // compared.
    audit(c, formName, out);
  }
}

// Takes hidden controls too, parents before children, and goes on below a control that has no
// widget itself.
void collect_places(TControl* c, std::vector<std::pair<TControl*, std::array<int, 4>>>& out) {
  if (Fl_Widget* w = widget_of(c)) out.push_back({c, {w->x(), w->y(), w->w(), w->h()}});
  if (auto* wc = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < wc->ControlCount(); ++i) collect_places(wc->Controls(i), out);
}

// Uses existingHost, and answers null for a null form, a form without a host window and one whose
// window is not shown.
HostWindow* shown_host(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form ? form->View() : nullptr);
  HostWindow* h = v ? v->existingHost() : nullptr;
  return h && h->shown() ? h : nullptr;
}
}  // namespace

// The form must not be null. An empty list also comes back for a form that has no view or is not
// visible, so show the form before trusting it.
std::vector<std::string> LayoutFaults(TForm* form) {
  std::vector<std::string> out;
  if (!form->View()) return out;
  audit(form, name_of(form), out);
  return out;
}

// Places are the toolkit's own, counted from the window a widget lies in, not from its parent
// control.
std::vector<std::pair<TControl*, std::array<int, 4>>> DrawnPlaces(TForm* form) {
  std::vector<std::pair<TControl*, std::array<int, 4>>> out;
  collect_places(form, out);
  return out;
}

// The index counts the toolkit's tab children from 0. False means that no click was tried or that
// send_click refused it.
bool SendDisplayTabClick(TControl* pageControl, int visibleIndex) {
  auto* t = dynamic_cast<Fl_Tabs*>(widget_of(pageControl));
  if (!t || visibleIndex < 0 || visibleIndex >= t->children()) return false;
  int strip = tab_strip(t);
  if (strip == 0) return false;
  // The middle of the strip: with tabs below, a 200 px control and a strip of -24 give 188 px from
  // its top.
  int y = strip > 0 ? t->y() + strip / 2 : t->y() + t->h() + strip / 2;
  Fl_Widget* want = t->child(visibleIndex);
  // Asks the toolkit which tab lies at each point rather than computing widths. Both x and x + 4
  // must hit the wanted tab, so the click at x + 2 stays clear of its edges.
  for (int x = t->x() + 2; x < t->x() + t->w(); x += 2)
    if (t->which(x, y) == want && t->which(x + 4, y) == want) return send_click(t->window(), x + 2, y);
  return false;
}

bool SendDisplayClickAt(TForm* form, int x, int y) { return send_click(shown_host(form), x, y); }

bool InputGrabbed() { return g_open && Fl::grab() != nullptr; }

// Sets x and y, in the window's coordinates, only when it returns true.
bool MenuTitlePlace(TForm* form, int index, int& x, int& y) {
  HostWindow* h = shown_host(form);
  if (!h) return false;
  for (int i = 0; i < h->children(); ++i)
    if (auto* bar = dynamic_cast<Fl_Menu_Bar*>(h->child(i))) {
      // Titles sit side by side from the bar's left, as the toolkit draws them.
      int left = bar->x() + 6, n = 0;
      // next() steps over a submenu's entries, so n counts titles and not menu items.
      for (const Fl_Menu_Item* m = bar->menu(); m && m->text; m = m->next(), ++n) {
        // Titles measuring 24 and 30 px take 40 and 46: the second starts 46 px from the bar's
        // left and its centre is at 69.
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

// Runs as a toolkit timeout. With no grab when it fires there is no menu to close, and the flag
// stays false.
void force_close_menu(void*) {
  if (!Fl::grab()) return;
  // Emptied before the call, so one probe runs at most once; it runs while the menu is still open.
  if (auto probe = std::exchange(g_whileMenuOpen, nullptr)) probe();
  g_menuForced = true;
  // The menu reads the key from here, so it is set before the event is sent. handle_ goes straight
  // to the toolkit, past the installed dispatch function.
  Fl::e_keysym = FL_Escape;
  Fl::handle_(FL_KEYBOARD, Fl::grab());
}
}  // namespace

// Returns at once; call it before opening the menu. A second call replaces the pending timeout and
// probe and clears the flag, so MenuForcedClosed speaks of the latest call.
void CloseMenusAfter(double seconds, std::function<void()> whileOpen) {
  if (!g_open) return;
  g_menuForced = false;
  g_whileMenuOpen = std::move(whileOpen);
  Fl::remove_timeout(force_close_menu);
  Fl::add_timeout(seconds, force_close_menu);
}

bool MenuForcedClosed() { return g_menuForced; }

// A timeout carries one pointer, so the action moves to the heap and the callback frees it after
// the run, even if it throws. Calls add up here; none replaces an earlier one.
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
  // The toolkit takes the name first and the pattern second, the reverse of this function.
  return fl_filename_match(fileName.c_str(), pattern.c_str()) != 0;
}

std::string WindowManagerName() {
  if (!g_open) return "";
  // Two steps, as EWMH lays down: the root window names a check window, and that window carries
  // the manager's name. "" means no manager was found, "?" one without a readable name.
  Window root = RootWindow(fl_display, fl_screen);
  Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window wm = 0;
  if (XGetWindowProperty(fl_display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success && data) {
    // Xlib hands over 32-bit items as longs, so the item is read as a whole Window.
    if (count == 1) wm = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  if (!wm) return "";
  std::string name;
  Atom utf8 = XInternAtom(fl_display, "UTF8_STRING", False);
  // The earlier buffer is freed by now; the pointer must not survive into the next test.
  data = nullptr;
  // The length counts 32-bit units: 64 of them allow 256 bytes of name.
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
  // A manager that does not publish the property gives an empty list, and so false.
  for (long a : window_property(h, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
    if (Atom(a) == close) return true;
  return false;
}

bool SendWindowManagerClose(TForm* form) { return SendWindowClose(shown_host(form)); }

// Asks the window manager to close the window, as a taskbar would. True means only that the
// request was sent; the window may stay open.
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
  // Without the flush the request could wait in Xlib's buffer.
  XFlush(fl_display);
  return true;
}

bool WindowPlaced(TForm* form) {
  HostWindow* h = shown_host(form);
  // Only a form in a window of its own can be placed by the manager.
  if (!h || !h->visible() || form->Parent()) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(fl_display, fl_xid(h), &a) || a.map_state != IsViewable) return false;
  Window root = RootWindow(fl_display, fl_screen), child = 0;
  int x = 0, y = 0;
  // Where the server has the window's corner now. Until the toolkit has handled the move event its
  // own x and y differ, so false can mean "not yet" and the caller may ask again.
  if (!XTranslateCoordinates(fl_display, fl_xid(h), root, 0, 0, &x, &y, &child)) return false;
  // The window manager's move reaches the toolkit as an event of its own.
  return x == h->x() && y == h->y();
}

int ListTopRow(TControl* list) {
  auto* v = list ? dynamic_cast<WidgetView*>(list->View()) : nullptr;
  // The toolkit counts lines from 1, so topline 1 becomes row 0; -1 is left for a control that is
  // no browser.
  if (auto* b = v ? dynamic_cast<Fl_Browser*>(v->widget()) : nullptr) return b->topline() - 1;
  return -1;
}

bool WindowHasFocus(TForm* form) {
  HostWindow* h = shown_host(form);
  if (!h) return false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(fl_display, &focus, &revert);
  // Compares with the form's own window only: focus in a window nested inside it gives false.
  return focus == fl_xid(h);
}

// The toolkit's record of the place, not the server's; the outputs stay untouched on false.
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
  // For a widget at 20,30 the point 5,5 becomes 25,35 in its window; a widget that is a window
  // already counts from its own corner.
  if (win != w) x += w->x(), y += w->y();
  Window child = 0;
  return XTranslateCoordinates(fl_display, fl_xid(win), RootWindow(fl_display, fl_screen), x, y, &screenX, &screenY,
                               &child) != 0;
}

}  // namespace vclview
