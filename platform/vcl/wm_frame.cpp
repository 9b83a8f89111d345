// The frame the window manager draws around a top-level window. The forms
// place and size their client areas; a client placed at the work area's top
// would have its title bar above the screen, and one as tall as the work area
// would lose its bottom rows, unless the frame is taken off first.
#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <chrono>
#include <thread>

#include "platform/vcl/view.h"

namespace vclview {
namespace {
bool g_asked = false;
long g_frame[4] = {0, 0, 0, 0};  // left, right, top, bottom, as the manager reports them

bool Read_Extents(Window w, Atom extents) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool read = false;
  if (XGetWindowProperty(fl_display, w, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success && data) {
    if (format == 32 && count == 4) {
      const long* v = reinterpret_cast<const long*>(data);
      for (int i = 0; i < 4; ++i) g_frame[i] = v[i] >= 0 && v[i] < 200 ? v[i] : 0;
      read = true;
    }
    XFree(data);
  }
  return read;
}

// Asks the manager what frame it would give a new window (an unmapped one
// made for the question); a manager that does not answer within a moment
// gives none.
void Ask_Manager() {
  if (WindowManagerName().empty()) return;
  Display* d = fl_display;
  const Window root = RootWindow(d, fl_screen);
  const Window probe = XCreateSimpleWindow(d, root, 0, 0, 100, 100, 0, 0, 0);
  XSelectInput(d, probe, PropertyChangeMask);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = probe;
  ev.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  ev.xclient.format = 32;
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(d);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) {
    XEvent got;
    if (XCheckTypedWindowEvent(d, probe, PropertyNotify, &got) && got.xproperty.atom == extents) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Read_Extents(probe, extents);
  XDestroyWindow(d, probe);
  XFlush(d);
}
}  // namespace

void FrameExtents(int& left, int& top, int& right, int& bottom) {
  left = top = right = bottom = 0;
  if (!DisplayOpen() || !fl_display) return;
  if (!g_asked) {
    g_asked = true;
    Ask_Manager();
  }
  left = int(g_frame[0]), right = int(g_frame[1]), top = int(g_frame[2]), bottom = int(g_frame[3]);
}

}  // namespace vclview
