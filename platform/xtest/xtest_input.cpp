/*
 * Drives the pointer and keyboard through the XTEST extension and finds windows on the screen by
 * title. Input goes over an Xlib connection opened in the constructor; window searches use a
 * second, XCB connection that Walk_Ready opens at first need. If the display or the extension is
 * not available, display_ stays null and the public calls do nothing or report nothing found. Hold
 * keeps track of the modifiers this object has pressed, and Key and Type build on it to change
 * them for one stroke and put them back. Built without XTEST, the same methods are empty stubs.
 */
#include "platform/xtest/xtest_input.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#if VEXA_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif

namespace xtest {

#if VEXA_HAVE_XTEST
namespace {
Display* Dpy(void* d) { return static_cast<Display*>(d); }
xcb_connection_t* Conn(void* c) { return static_cast<xcb_connection_t*>(c); }
}  // namespace

TInput::TInput() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
    XCloseDisplay(d);
    return;
  }
  // Events of this connection must not wait behind another client's grab.
  XTestGrabControl(d, True);
  display_ = d;
}

TInput::~TInput() {
  if (!display_) return;
  // Modifiers still held are released and the release is synced before the connection closes, so
  // that no key stays pressed for the programs that go on running.
  Hold(kNone);
  Sync();
  XCloseDisplay(Dpy(display_));
  if (walk_) xcb_disconnect(Conn(walk_));
}

void TInput::MoveTo(int x, int y) {
  if (!display_) return;
  // Screen -1 means the screen the pointer is on; x and y are absolute positions in its root
  // window.
  XTestFakeMotionEvent(Dpy(display_), -1, x, y, CurrentTime);
  Sync();
}

void TInput::Press(Button b) {
  if (!display_) return;
  XTestFakeButtonEvent(Dpy(display_), unsigned(b), True, CurrentTime);
  Sync();
}

void TInput::Release(Button b) {
  if (!display_) return;
  XTestFakeButtonEvent(Dpy(display_), unsigned(b), False, CurrentTime);
  Sync();
}

// Does not test display_, so callers must have done so. Code 0 means that no key carries the
// symbol, and nothing is sent.
void TInput::SendKey(unsigned code, bool down) {
  if (code) XTestFakeKeyEvent(Dpy(display_), code, down ? True : False, CurrentTime);
}

// Sets the whole modifier state rather than adding to it, sending events only for the bits that
// differ from held_. From kShift to kCtrl it releases Shift and presses Ctrl. held_ knows only
// what was sent from here, not what a user holds on a real keyboard.
void TInput::Hold(int modifiers) {
  if (!display_) return;
  Display* d = Dpy(display_);
  const struct {
    int bit;
    KeySym sym;
  } keys[] = {{kShift, XK_Shift_L}, {kCtrl, XK_Control_L}, {kAlt, XK_Alt_L}};
  for (const auto& k : keys)
    if ((modifiers & k.bit) != (held_ & k.bit)) SendKey(XKeysymToKeycode(d, k.sym), (modifiers & k.bit) != 0);
  held_ = modifiers;
  Sync();
}

void TInput::Key(const char* keyName, int modifiers) {
  if (!display_ || !keyName) return;
  const KeySym sym = XStringToKeysym(keyName);
  const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(Dpy(display_), sym);
  // An unknown key name returns before any modifier is touched.
  if (!code) return;
  const int was = held_;
  // The modifiers asked for are added to those already held, and the earlier set comes back after
  // the stroke.
  Hold(was | modifiers);
  SendKey(code, true);
  SendKey(code, false);
  Hold(was);
}

void TInput::Type(const std::string& text) {
  if (!display_) return;
  Display* d = Dpy(display_);
  for (unsigned char ch : text) {
    // Only printable ASCII is typed; line ends, tabs and the bytes of UTF-8 sequences are skipped,
    // so Enter has to go through Key.
    if (ch < 0x20 || ch > 0x7e) continue;
    const KeySym sym = KeySym(ch);  // Latin-1 keysyms are the characters
    const unsigned code = XKeysymToKeycode(d, sym);
    if (!code) continue;
    // The key needs Shift when its unshifted symbol is not the one wanted: the key for 'A' gives
    // 'a' at level 0, so Shift is pressed. For 'a' itself Shift is let go even if the caller holds
    // it, while Ctrl and Alt stay as they are.
    const bool shifted = XkbKeycodeToKeysym(d, static_cast<::KeyCode>(code), 0, 0) != sym;
    const int was = held_;
    Hold(shifted ? (was | kShift) : (was & ~kShift));
    SendKey(code, true);
    SendKey(code, false);
    Hold(was);
  }
}

void TInput::Sync() {
  // Waits until the server has processed the requests, not until the program under the pointer has
  // reacted to them. False keeps the events already received.
  if (display_) XSync(Dpy(display_), False);
}

namespace {
// Error and reply of one request, freed together.
template <typename Reply>
struct TAnswer {
  Reply* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  TAnswer() = default;
  // XCB hands over malloc'ed memory that the destructor frees, so a copy would free it twice.
  TAnswer(const TAnswer&) = delete;
  TAnswer& operator=(const TAnswer&) = delete;
  ~TAnswer() {
    free(reply);
    free(error);
  }
};

bool Has_Title(xcb_connection_t* c, xcb_window_t w, const std::string& title) {
  TAnswer<xcb_get_property_reply_t> name;
  name.reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), &name.error);
  // A window without a name answers with format 0 and is turned down here too.
  if (!name.reply || name.reply->format != 8) return false;
  const auto* text = static_cast<const char*>(xcb_get_property_value(name.reply));
  return std::string(text, size_t(xcb_get_property_value_length(name.reply))) == title;
}

// A viewable window under `w` (itself included) whose name is `title`. A
// window that is not viewable has no viewable children, so its branch ends.
// Windows the program destroys meanwhile answer with an error, skipped.
xcb_window_t Named_Window(xcb_connection_t* c, xcb_window_t w, const std::string& title) {
  {
    // The inner block frees this answer before the recursion goes deeper.
    TAnswer<xcb_get_window_attributes_reply_t> a;
    a.reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &a.error);
    if (!a.reply || a.reply->map_state != XCB_MAP_STATE_VIEWABLE) return 0;
  }
  if (Has_Title(c, w, title)) return w;
  TAnswer<xcb_query_tree_reply_t> tree;
  tree.reply = xcb_query_tree_reply(c, xcb_query_tree(c, w), &tree.error);
  if (!tree.reply) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree.reply);
  // The server lists children from bottom to top, so walking backwards finds the topmost match
  // first.
  for (int i = xcb_query_tree_children_length(tree.reply); i-- > 0;)
    if (xcb_window_t found = Named_Window(c, children[i], title)) return found;
  return 0;
}
}  // namespace

// The walk asks about windows the program may destroy at any moment. It runs
// in XCB on a connection of its own, where such an error comes back with the
// reply: through Xlib it would reach the process-wide error handler, which
// the program's toolkit (GDK) may have made fatal.
bool TInput::Walk_Ready() {
  if (!display_) return false;
  if (walk_) return true;
  int screen = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen);
  // xcb_connect returns an object even on failure, and it must be disconnected all the same. walk_
  // stays null then, so the next call tries again.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
  // Steps to the display's default screen; the rem test stops at the last root, so roots.data
  // stays valid below.
  for (int i = 0; i < screen && roots.rem > 1; ++i) xcb_screen_next(&roots);
  walk_ = c;
  root_ = roots.data->root;
  return true;
}

// Counts the root's direct children that are viewable and override-redirect, meaning that the
// window manager leaves them alone, as menus and tips usually are. A failed query also gives 0.
int TInput::Popups_Shown() {
  if (!Walk_Ready()) return 0;
  xcb_connection_t* c = Conn(walk_);
  TAnswer<xcb_query_tree_reply_t> tree;
  tree.reply = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(root_)), &tree.error);
  if (!tree.reply) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree.reply);
  int shown = 0;
  for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i) {
    TAnswer<xcb_get_window_attributes_reply_t> a;
    a.reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), &a.error);
    if (a.reply && a.reply->map_state == XCB_MAP_STATE_VIEWABLE && a.reply->override_redirect) ++shown;
  }
  return shown;
}

// Searches at least once, even with seconds at 0, then about every 50 ms until the time is up. The
// position is that of the window's own origin on the root, without any frame around it. The
// outputs are written only on success.
bool TInput::Find_Window(const std::string& title, double seconds, int& x, int& y, int& w, int& h) {
  if (!Walk_Ready()) return false;
  xcb_connection_t* c = Conn(walk_);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (xcb_window_t found = Named_Window(c, xcb_window_t(root_), title)) {
      TAnswer<xcb_get_geometry_reply_t> size;
      TAnswer<xcb_translate_coordinates_reply_t> place;
      // Both requests go out before either reply is awaited, which saves a round trip.
      const auto sizeAsked = xcb_get_geometry(c, found);
      const auto placeAsked = xcb_translate_coordinates(c, found, xcb_window_t(root_), 0, 0);
      size.reply = xcb_get_geometry_reply(c, sizeAsked, &size.error);
      place.reply = xcb_translate_coordinates_reply(c, placeAsked, &place.error);
      // A window destroyed since the search leaves a reply null; the loop then goes on looking
      // instead of failing.
      if (size.reply && place.reply) {
        x = place.reply->dst_x, y = place.reply->dst_y;
        w = size.reply->width, h = size.reply->height;
        return true;
      }
    }
    // A broken connection ends the wait early, as no later search could succeed.
    if (xcb_connection_has_error(c) || std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

#else

TInput::TInput() = default;
TInput::~TInput() = default;
void TInput::MoveTo(int, int) {}
void TInput::Press(Button) {}
void TInput::Release(Button) {}
void TInput::Hold(int) {}
void TInput::Key(const char*, int) {}
void TInput::Type(const std::string&) {}
void TInput::Sync() {}
void TInput::SendKey(unsigned, bool) {}
bool TInput::Find_Window(const std::string&, double, int&, int&, int&, int&) { return false; }
int TInput::Popups_Shown() { return 0; }
bool TInput::Walk_Ready() { return false; }

#endif

}  // namespace xtest
