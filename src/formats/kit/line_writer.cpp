/*
 * Text is formatted with a bounded print into the core's line buffer, then sent to the stream, and
 * the result is left in lastWriteResult, which together with errorCount decides whether a writer
 * goes on. The batch goes round the line buffer and fills a large block instead, either its own or
 * the shared output buffer.
 */
#include "formats/kit/line_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/line_batch.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"

bool Write_Failed(const TVexaBase& v) { return v.lastWriteResult < 0 || v.errorCount != 0; }

size_t Print_Text(char* to, size_t size, const char* format, va_list args) {
  if (size == 0) return 0;
  const int n = std::vsnprintf(to, size, format, args);
  // vsnprintf returns the length the full text would have, or a negative number on failure. With a
  // size of 10, a text of 25 characters gives 9, and a failure gives 0.
  return size_t(std::clamp(n, 0, int(size) - 1));
}

void Print_Line(TVexaBase& v, size_t room, const char* format, va_list args) {
  std::vsnprintf(v.lineBuffer, sizeof v.lineBuffer - room, format, args);
}

bool TLineRoutine::operator()(uint64_t stream, int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool goesOn = Put_Line(**core_, writer_, room_, put_, stopped_, stream, level, format, args);
  va_end(args);
  return goesOn;
}

bool TLineRoutine::Put_Line(TVexaBase& v, void* writer, size_t room, Put put, Stopped stopped, uint64_t stream,
                            int level, const char* format, va_list args) {
  // Tested before printing, so the line buffer is left as it was once the writer has stopped, and
  // again after the put, so that the caller learns at once of a failure in this very line.
  if (stopped(writer, v)) return false;
  Print_Line(v, room, format, args);
  put(writer, stream, level);
  return !stopped(writer, v);
}

int64_t Write_Indent(TVexaBase& v, uint64_t stream, int count, char fill) {
  if (count <= 0) return v.lastWriteResult;
  char text[256];
  const int n = std::min(count, int(sizeof text));
  std::memset(text, fill, size_t(n));
  v.lastWriteResult = v.Io().MyFileWrite(stream, text, n);
  return v.lastWriteResult;
}

int64_t Write_Line_Buffer(TVexaBase& v, uint64_t stream, const char* end) {
  if (end) my_strcat(v.lineBuffer, sizeof v.lineBuffer, end);
  v.lastWriteResult = v.Io().MyFileWrite(stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
  return v.lastWriteResult;
}

TLineBatch::TLineBatch(TVexaBase& v, uint64_t stream)
    : v_(v), io_(v.Io()), stream_(stream), end_(v.lineEnd), endLength_(std::strlen(v.lineEnd)) {
  if (stream && v.outFileBuffer && v.outFileBufferActive && v.set.out.outputType != kOutZgl &&
      v.outFileBufferSize > int(2 * kSlack)) {
    text_ = reinterpret_cast<char*>(v.outFileBuffer);
    used_ = size_t(v.outFileBufferUsed);
    // The limit lies 1024 bytes before the end, so a line begun just below it still fits; EndLine
    // tests the limit only after a line is complete.
    limit_ = size_t(v.outFileBufferSize) - kSlack;
    // Earlier writes may leave less than the slack free.
    if (used_ >= limit_) Flush();
  } else {
    own_.reset(new char[kSize + kSlack]);
    text_ = own_.get();
    limit_ = kSize;
  }
}

TLineBatch::~TLineBatch() {
  if (own_) Flush();
  else v_.outFileBufferUsed = int(used_);  // the tail stays for the writes that follow
}

void TLineBatch::Flush() {
  if (!used_) return;
  if (own_) {
    v_.lastWriteResult = io_.MyFileWrite(stream_, text_, int64_t(used_));
  } else {
    // Until now only the batch knew how far the buffer was filled, so the count is handed over
    // before the core's flush uses it. It includes bytes that were waiting when the batch began.
    v_.outFileBufferUsed = int(used_);
    io_.Flush_outFileBuffer(stream_, 1);
    // As a write of the batch leaves it; a failed one is in errorCount.
    v_.lastWriteResult = int64_t(used_);
  }
  used_ = 0;
}
