// The memory GL library (OSMesa), loaded on first use instead of linked.
//
// It brings a compiler with it (LLVM and a dozen more libraries, some 60 MB
// resident), which a conversion never needs. The program defines the GL entry
// points itself (gl_entry.cpp) and forwards each one to the library's, which
// dispatch through Mesa's shared current-context table and so reach memory
// contexts and Mesa's window contexts alike; the window-system library's own
// entry points reach window contexts only.
#pragma once

#include <string>

// Loads the library once. False, with the reason in *error, when it can't.
bool GLLibraryLoad(std::string* error);
// A symbol of the loaded library; null when it is not loaded or lacks `name`.
void* GLLibrarySymbol(const char* name);
// True when a GL call from anywhere in the process, the GLU and toolkit
// libraries included, lands on the program's own entry points.
bool GLEntryPointsAreOurs();
