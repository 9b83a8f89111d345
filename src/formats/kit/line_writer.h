// Text output of the writers: a line printed into the core's line buffer,
// then written after its indent and with its line end. What differs between
// formats (indent steps, caps, line ends) stays with each writer: it is
// what their files hold.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

class TVexaBase;

// A write returned an error or an error was counted: a writer writes no more.
bool Write_Failed(const TVexaBase& v);

// Prints into the core's line buffer, keeping `room` bytes free for a line
// end appended to it afterwards.
void Print_Line(TVexaBase& v, size_t room, const char* format, va_list args);

// Writes `count` copies of `fill`, at most 256; nothing (and the last
// result kept) for 0 or less. Keeps lastWriteResult and returns it.
int64_t Write_Indent(TVexaBase& v, uint64_t stream, int count, char fill);

// Writes the core's line buffer with `end` appended to it first (none when
// null). Keeps lastWriteResult and returns it.
int64_t Write_Line_Buffer(TVexaBase& v, uint64_t stream, const char* end);
