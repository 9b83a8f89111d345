// Whether this process may talk to a display at all.
#pragma once

// The conversion and thumbnail runs work without any display: once marked
// headless, nothing in the program may open one.
void SetHeadlessProcess(bool headless);
bool IsHeadlessProcess();

// True when the toolkit's display is open, opening it now if need be (never
// in a headless process). The toolkit ends the process when it fails to open
// a display itself, so every window goes through this first.
bool EnsureDisplayOpen();

// An X connection to $DISPLAY, tried a few times before giving up; null
// when there is none.
typedef struct _XDisplay Display;
Display* ConnectDisplayRetrying();
