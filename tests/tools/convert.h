// One conversion as vexa_convert runs it: read INPUT through the read
// dispatch, report the model totals, write OUTPUT through the save dispatch.
#pragma once

#include <string>

class TVexaBase;

// `output` "-" only reads. Returns 0 on success; otherwise `error` says why.
// `totals` receives "layers=N vertices=N edges=N faces=N" after a good read.
int Vexa_Convert(TVexaBase& core, const char* input, const char* output, int outputType, std::string* totals,
                 std::string* error);

// The save half alone, for a model the core already holds.
int Vexa_Save(TVexaBase& core, const char* output, int outputType, std::string* error);
