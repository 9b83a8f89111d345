// The pointer, the screen's monitors and the cursors.
#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>


#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"

namespace vclview {
using namespace tk;

// Gives 0, 0 while g_open is false, so the caller still reads set values.
void PointerPos(int& x, int& y) {
  x = y = 0;
  if (g_open) Fl::get_mouse(x, y);
}

void WarpPointer(int x, int y) {
  if (!g_open) return;
  // With the root window as destination, x and y count from the screen's corner, not from a
  // window.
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
  // Leaves the three outputs as they were, so the caller must set them beforehand.
  if (!g_open || !fl_visual) return;
  palette = fl_visual->c_class == PseudoColor || fl_visual->c_class == GrayScale;
  bitsPixel = fl_visual->depth;
  mapSize = palette ? fl_visual->colormap_size : 0;
}

void MonitorRects(int i, int& bl, int& bt, int& br, int& bb, int& wl, int& wt, int& wr, int& wb) {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, i);
  // Right and bottom lie one past the last pixel: x 1920 with w 1280 gives br 3200.
  bl = x; bt = y; br = x + w; bb = y + h;
  Fl::screen_work_area(x, y, w, h, i);
  wl = x; wt = y; wr = x + w; wb = y + h;
}

void InstallScreenCalls() {
  // Static, because SetScreenCalls gets its address, not a copy.
  static const ScreenCalls calls{PointerPos, WarpPointer, HidePointer, ApplyScreenCursor,
                                 MonitorCount, DisplayCaps, MonitorRects, FrameExtents};
  SetScreenCalls(&calls);
}

}  // namespace vclview
