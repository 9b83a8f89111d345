#include "platform/xtest/xtest_input.h"

#include <chrono>
#include <thread>

#if VEXA_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace xtest {

#if VEXA_HAVE_XTEST
namespace {
Display* Dpy(void* d) { return static_cast<Display*>(d); }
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
  Hold(kNone);
  Sync();
  XCloseDisplay(Dpy(display_));
}

void TInput::MoveTo(int x, int y) {
  if (!display_) return;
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

void TInput::SendKey(unsigned code, bool down) {
  if (code) XTestFakeKeyEvent(Dpy(display_), code, down ? True : False, CurrentTime);
}

void TInput::Hold(int modifiers) {
  if (!display_) return;
  Display* d = Dpy(display_);
  const struct {
    int bit;
    KeySym sym;
  } keys[] = {{kShift, XK_Shift_L}, {kCtrl, XK_Control_L}};
  for (const auto& k : keys)
    if ((modifiers & k.bit) != (held_ & k.bit)) SendKey(XKeysymToKeycode(d, k.sym), (modifiers & k.bit) != 0);
  held_ = modifiers;
  Sync();
}

void TInput::Key(const char* keyName, int modifiers) {
  if (!display_ || !keyName) return;
  const KeySym sym = XStringToKeysym(keyName);
  const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(Dpy(display_), sym);
  if (!code) return;
  const int was = held_;
  Hold(was | modifiers);
  SendKey(code, true);
  SendKey(code, false);
  Hold(was);
}

void TInput::Type(const std::string& text) {
  if (!display_) return;
  Display* d = Dpy(display_);
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch > 0x7e) continue;
    const KeySym sym = KeySym(ch);  // Latin-1 keysyms are the characters
    const unsigned code = XKeysymToKeycode(d, sym);
    if (!code) continue;
    const bool shifted = XkbKeycodeToKeysym(d, static_cast<::KeyCode>(code), 0, 0) != sym;
    const int was = held_;
    Hold(shifted ? (was | kShift) : (was & ~kShift));
    SendKey(code, true);
    SendKey(code, false);
    Hold(was);
  }
}

void TInput::Sync() {
  if (display_) XSync(Dpy(display_), False);
}

namespace {
// A viewable window under `w` (itself included) whose name is `title`.
Window Named_Window(Display* d, Window w, const std::string& title) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
    char* name = nullptr;
    const bool same = XFetchName(d, w, &name) && name && title == name;
    if (name) XFree(name);
    if (same) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) {
    for (unsigned i = count; i-- > 0 && !found;) found = Named_Window(d, children[i], title);
    if (children) XFree(children);
  }
  return found;
}
}  // namespace

bool TInput::Find_Window(const std::string& title, double seconds, int& x, int& y, int& w, int& h) {
  if (!display_) return false;
  Display* d = Dpy(display_);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (Window found = Named_Window(d, DefaultRootWindow(d), title)) {
      XWindowAttributes a;
      Window child = 0;
      if (XGetWindowAttributes(d, found, &a) &&
          XTranslateCoordinates(d, found, DefaultRootWindow(d), 0, 0, &x, &y, &child)) {
        w = a.width, h = a.height;
        return true;
      }
    }
    if (std::chrono::steady_clock::now() > end) return false;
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

#endif

}  // namespace xtest
