// The staged copies a save writes: each file a writer names during a save
// is written beside its target and takes its place when the save succeeds.
#pragma once

#include <string>

class TVexaBase;

// The name a writer writes for `path`: during a save its staged copy (made
// now when `creating` and there is none; *madeHere then says so), else the
// path itself. Empty when no staged copy can be made.
std::string Write_Name_For(TVexaBase& v, const char* path, bool creating, bool* madeHere);
