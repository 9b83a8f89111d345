#include "platform/gl/display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
bool g_headless = false;
}

void SetHeadlessProcess(bool headless) { g_headless = headless; }
bool IsHeadlessProcess() { return g_headless; }

Display* ConnectDisplayRetrying() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  // A busy server can refuse a connection for a moment; a few tries with a
  // growing pause tell that apart from a display that isn't there.
  int pauseMs = 50;
  for (int attempt = 0;; ++attempt) {
    if (Display* d = XOpenDisplay(nullptr)) return d;
    if (attempt == 4) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    pauseMs *= 2;
  }
}

bool EnsureDisplayOpen() {
  if (g_headless) return false;
  if (fl_display) return true;
  // The connection that answered is the one handed to the toolkit: checking
  // with one and letting the toolkit open another could fail in between, and
  // the toolkit ends the process then.
  Display* display = ConnectDisplayRetrying();
  if (!display) return false;
  fl_open_display(display);
  return true;
}
