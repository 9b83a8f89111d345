// The start of the core for every run, and the batch of thumbnails the
// command line asks for without a window, which answers with the process's
// exit status and writes its messages to stderr. The silent conversion of
// one file is app/conversion.h's.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TVexaBase;
struct TThumbnailOptions;

// A new core with the stored preferences loaded and the import and export
// choices that follow from them; null when there is not the memory for it.
// `prepare` runs between the making and the loading. The cursor stays as it
// is while `startupMode` is not zero.
TVexaBase* Start_Core(int startupMode, const std::function<void(TVexaBase&)>& prepare = {});

// The size of the view area a window placed as stored would have.
void Stored_View_Area(const TVexaBase& core, int* width, int* height);

// Renders the thumbnails the options ask for into an off-screen view. The
// user's own thumbnail settings are put back afterwards. 0 when the options
// were valid and the batch ran, 1 otherwise.
int Run_Thumbnails(TVexaBase& core, const std::vector<std::string>& args);
