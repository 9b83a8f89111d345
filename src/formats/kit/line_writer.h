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

// Prints into `to`: at most size - 1 characters and the ending zero. The
// length kept.
size_t Print_Text(char* to, size_t size, const char* format, va_list args);

// Prints into the core's line buffer, keeping `room` bytes free for a line
// end appended to it afterwards.
void Print_Line(TVexaBase& v, size_t room, const char* format, va_list args);

// The formatted-line routine of the text writers. A writer holds one under
// the name its code calls, Line(stream, level, format, ...), and says how it
// puts a line out: the routine prints the line into the core's line buffer,
// keeping `room` bytes for the line end the put may add, then has the put
// write it at `level` with the writer's indent. Once the writer has stopped
// (by default: a write failed or an error was counted) nothing is printed
// or put. True while the writer goes on.
class TLineRoutine {
 public:
  using Put = void (*)(void* writer, uint64_t stream, int level);
  using Stopped = bool (*)(const void* writer, const TVexaBase& v);
  static bool On_Failure(const void*, const TVexaBase& v) { return Write_Failed(v); }
  static bool Never(const void*, const TVexaBase&) { return false; }

  // `core` is where the writer keeps its core.
  TLineRoutine(void* writer, TVexaBase* const* core, size_t room, Put put, Stopped stopped = On_Failure)
      : writer_(writer), core_(core), room_(room), put_(put), stopped_(stopped) {}
  TLineRoutine(const TLineRoutine&) = delete;
  TLineRoutine& operator=(const TLineRoutine&) = delete;

  bool operator()(uint64_t stream, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
  // The routine for an entry of the writer's own, with the arguments va_start gave it.
  static bool Put_Line(TVexaBase& v, void* writer, size_t room, Put put, Stopped stopped, uint64_t stream, int level,
                       const char* format, va_list args);

 private:
  void* writer_;
  TVexaBase* const* core_;
  size_t room_;
  Put put_;
  Stopped stopped_;
};

// Writes `count` copies of `fill`, at most 256; nothing (and the last
// result kept) for 0 or less. Keeps lastWriteResult and returns it.
int64_t Write_Indent(TVexaBase& v, uint64_t stream, int count, char fill);

// Writes the core's line buffer with `end` appended to it first (none when
// null). Keeps lastWriteResult and returns it.
int64_t Write_Line_Buffer(TVexaBase& v, uint64_t stream, const char* end);
