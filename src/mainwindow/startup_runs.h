// The runs the command line asks for without a window: the silent
// conversion of one file and the batch of thumbnails. Both answer with the
// process's exit status and write their messages to stderr.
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

// Input types whose models the silent conversion writes.
bool NoShow_Writes_Input_Type(int inputType);

// The output name: the output folder of the preferred output kind (else the
// current folder), the input's base name, the extension of that kind's save
// pattern. False when the result does not fit the core's path buffer.
bool NoShow_Output_Path(const TVexaBase& core, const std::string& input, std::string* output);

// Reads `input` and writes it as the preferences' output type. 0 when the
// file was written, 1 otherwise (an empty name is a path that was too long).
int Run_NoShow(TVexaBase& core, const std::string& input);

// The size of the view area a window placed as stored would have.
void Stored_View_Area(const TVexaBase& core, int* width, int* height);

// Renders the thumbnails the options ask for into an off-screen view. The
// user's own thumbnail settings are put back afterwards. 0 when the options
// were valid and the batch ran, 1 otherwise.
int Run_Thumbnails(TVexaBase& core, const std::vector<std::string>& args);
