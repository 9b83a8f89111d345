// Process-wide run-time settings.
#pragma once

#include <string>

// Numbers are parsed and printed with '.' everywhere: LC_NUMERIC stays "C"
// while the rest of the locale follows the user. Floating-point exceptions
// stay masked for the whole process. Call once at the start of main().
void InitProcessRuntime();

// The program switches the SSE control word around OpenGL calls (0x1F80 all
// masked, 0x1900 its own setting with invalid, divide and overflow trapping).
// On Linux a trap ends the process, so every exception stays masked: the
// requested word is only remembered and given back by GetMXCSR.
void SetMXCSR(unsigned word);
unsigned GetMXCSR();

// The folder of this program's executable, with a trailing '/'; empty when it
// cannot be found. Programs and files that come with ours are taken from
// there, never from the current folder.
std::string ProgramFolder();
