// Raw writes of the grid output and the terrain writers.
#pragma once

#include <cstdint>

class TVexaBase;

// Writes straight to the stream (through the shared buffer while it runs);
// a failure is counted, so the save dispatch sees it.
int64_t Grid_Direct(TVexaBase& v, uint64_t stream, const void* data, int64_t length);
// The core's line buffer, as it stands.
int64_t Grid_Direct_Line(TVexaBase& v, uint64_t stream);
// The output line ending.
const char* Grid_Line_End(const TVexaBase& v);
