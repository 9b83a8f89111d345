// Whether this process may talk to a display at all.
#pragma once

// The conversion and thumbnail runs work without any display: once marked
// headless, nothing in the program may open one.
void SetHeadlessProcess(bool headless);
bool IsHeadlessProcess();

// True when a display can be opened now (never in a headless process). The
// toolkit ends the process when its display fails to open, so ask first.
bool CanOpenDisplay();
