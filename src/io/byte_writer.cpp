/*
 * Puts runs of zeros into whichever sink the writer has, grows the string or vector behind it, and
 * sends stream output through the core, where a failure is counted rather than returned.
 */
#include "io/byte_writer.h"

#include "app/vexabase.h"
#include "io/io_part.h"

void TByteWriter::Zeros(size_t n) {
  switch (sink_) {
    case kString: string_->append(n, '\0'); return;
    case kVector: vector_->resize(vector_->size() + n); return;
    case kPlace:
      if (n > size_ - at_) return Run_Short();
      std::memset(place_ + at_, 0, n);
      at_ += n;
      return;
    case kStream: {
      static const uint8_t kZeros[256] = {};
      // 600 zeros, for example, go out as 256, 256 and 88.
      for (size_t left = n; left > 0;) {
        const size_t k = left < sizeof kZeros ? left : sizeof kZeros;
        Bytes(kZeros, k);
        left -= k;
      }
      return;
    }
    case kCount: at_ += n; return;
  }
}

void TByteWriter::Append(const void* bytes, size_t n) {
  if (sink_ == kString) {
    string_->append(static_cast<const char*>(bytes), n);
    return;
  }
  // Grown, then copied: g++ 12 misreads a range insert into an empty vector.
  const size_t at = vector_->size();
  vector_->resize(at + n);
  if (n) std::memcpy(vector_->data() + at, bytes, n);
}

void TByteWriter::Write(const void* bytes, size_t n) {
  if ((core_->lastWriteResult = core_->Io().MyFileWrite(stream_, bytes, int64_t(n))) < 0) ++core_->errorCount;
  // Moves on after a failed write too, so Size() counts the bytes handed over.
  at_ += n;
}
