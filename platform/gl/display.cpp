#include "platform/gl/display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
bool g_headless = false;

// A request that failed (a window another program destroyed, say) is
// reported and the program goes on, as the toolkit does on a display it
// opens itself; Xlib's own handler would end the process in the middle of
// whatever it was doing, its work unsaved.
int Report_Protocol_Error(Display* display, XErrorEvent* e) {
  char what[128] = {}, request[128] = {}, code[32];
  XGetErrorText(display, e->error_code, what, sizeof what);
  std::snprintf(code, sizeof code, "%d", e->request_code);
  XGetErrorDatabaseText(display, "XRequest", code, code, request, sizeof request);
  std::fprintf(stderr, "X error: %s in %s on 0x%lx\n", what, request, e->resourceid);
  return 0;
}
}  // namespace

void SetHeadlessProcess(bool headless) { g_headless = headless; }
bool IsHeadlessProcess() { return g_headless; }

Display* ConnectDisplayRetrying() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  // A busy server can refuse a connection for a moment; a few tries with a
  // growing pause tell that apart from a display that isn't there.
  int pauseMs = 50;
  for (int attempt = 0;; ++attempt) {
    if (Display* d = XOpenDisplay(nullptr)) {
      XSetErrorHandler(Report_Protocol_Error);
      return d;
    }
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
