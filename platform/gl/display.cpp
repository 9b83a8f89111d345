#include "platform/gl/display.h"

#include <X11/Xlib.h>

namespace {
bool g_headless = false;
}

void SetHeadlessProcess(bool headless) { g_headless = headless; }
bool IsHeadlessProcess() { return g_headless; }

bool CanOpenDisplay() {
  if (g_headless) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}
