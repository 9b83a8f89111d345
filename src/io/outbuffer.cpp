// The one shared output buffer every writer streams through, with deflate
// for ZGL output, and the inflate of ZGL files for the XGL reader.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "platform/rtl/filestream.h"

namespace {
// Level 3 deflates an XGL text for about half what writing the text costs,
// within a fifth of the size level 9 reaches at ten times the time.
constexpr int kZglLevel = 3;

TFileStream* Out_Stream(uint64_t handle) { return reinterpret_cast<TFileStream*>(static_cast<uintptr_t>(handle)); }

// Writes what the buffer holds to the file; a file that did not take every
// byte is truncated: it is counted, so the save deletes it instead of
// reporting it saved.
void Write_outFileBuffer(TIoPart& io, uint64_t handle) {
  TVexaBase& core = io.core;
  const int64_t n = core.outFileBufferUsed;
  core.outFileBufferUsed = 0;
  if (n <= 0 || !handle) return;
  if (Out_Stream(handle)->Write(core.outFileBuffer, n) != n) {
    core.lastWriteResult = -1;
    ++core.errorCount;
    if (io.watchOutputOpen) ++io.outputWriteFailures;
  }
}

// Runs `step` on the deflate stream (a deflate, a change of its settings)
// until it has given all its output, gathered in the output buffer.
// `finishing`: the stream is being ended. False after a deflate error.
bool Drain_Deflate(TIoPart& io, uint64_t handle, bool finishing, const std::function<int(z_stream*)>& step) {
  TVexaBase& core = io.core;
  std::vector<uint8_t> area(kDeflateStageSize);
  z_stream* z = io.zStream;
  const int capacity = core.outFileBufferSize;
  for (;;) {
    z->next_out = area.data();
    z->avail_out = uInt(area.size());
    const int r = step(z);
    if (r < 0 && r != Z_BUF_ERROR) {
      core.outFileBufferUsed = 0;
      core.lastWriteResult = -1;
      ++core.errorCount;
      return false;
    }
    const int produced = int(area.size() - z->avail_out);
    if (produced > 0) {
      // Compressed output never overruns the buffer: write it out first.
      if (core.outFileBufferUsed + produced > capacity) Write_outFileBuffer(io, handle);
      std::memcpy(core.outFileBuffer + core.outFileBufferUsed, area.data(), size_t(produced));
      core.outFileBufferUsed += produced;
    }
    if (finishing) {
      if (r == Z_STREAM_END || (produced == 0 && r != Z_OK)) return true;
    } else if (z->avail_out != 0) {
      return true;
    }
  }
}
}  // namespace

void TIoPart::Start_outFileBuffer() {
  if (core.outFileBufferActive) {
    // A stray earlier writer; in a silent run this must never block.
    if (!core.quietMode) {
      core.msgStyle = 0;
      core.msgNoDisplayAgain = 0;
      core.aka_MessageBox("Output File Buffer is already in use.", "Output File Buffer", MB_ICONINFORMATION);
    }
  }
  if (core.outFileBuffer) {
    core.outFileBufferUsed = 0;
    zStageCount = 0;
    core.outFileBufferActive = 1;
  }
}

int64_t TIoPart::CopyTo_outFileBuffer(uint64_t handle, const void* data, int64_t count) {
  if (!core.outFileBuffer || !core.outFileBufferActive || !data || count <= 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (core.set.out.outputType == kOutZgl) {
    // Without a deflate stream nothing can be compressed: a failed write, not
    // an empty file reported as saved.
    if (!core.deflateBuffer || !zStream) {
      core.lastWriteResult = -1;
      return -1;
    }
    // Larger writes go through in stage-sized pieces rather than overrunning it.
    int64_t left = count;
    while (left > 0) {
      if (zStageCount >= kDeflateStageSize) Flush_outFileBuffer(handle, 1);
      int64_t piece = std::min<int64_t>(left, kDeflateStageSize - zStageCount);
      std::memcpy(core.deflateBuffer + zStageCount, bytes, size_t(piece));
      zStageCount += int(piece);
      bytes += piece;
      left -= piece;
    }
    return count;
  }
  const int64_t capacity = core.outFileBufferSize;
  if (count <= capacity) {
    Flush_outFileBuffer(handle, core.outFileBufferUsed + count > capacity ? 1 : 0);
    std::memcpy(core.outFileBuffer + core.outFileBufferUsed, bytes, size_t(count));
    core.outFileBufferUsed += int(count);
    return count;
  }
  int64_t left = count;
  while (left > 0) {
    Flush_outFileBuffer(handle, 1);
    int64_t piece = left > capacity ? capacity - 10 : left;
    std::memcpy(core.outFileBuffer, bytes, size_t(piece));
    core.outFileBufferUsed = int(piece);
    bytes += piece;
    left -= piece;
  }
  return count;
}

void TIoPart::Flush_outFileBuffer(uint64_t handle, int mode) {
  if (!core.outFileBuffer || !core.outFileBufferActive) return;
  const int capacity = core.outFileBufferSize;
  if (core.set.out.outputType == kOutZgl && core.deflateBuffer && zStream && (zStageCount != 0 || mode == 2)) {
    core.outFileBufferUsed = 0;
    zStream->next_in = core.deflateBuffer;
    zStream->avail_in = uInt(zStageCount);
    Drain_Deflate(*this, handle, mode == 2, [mode](z_stream* z) { return deflate(z, mode == 2 ? Z_FINISH : Z_NO_FLUSH); });
    zStageCount = 0;
  }
  if (core.outFileBufferUsed == 0) return;
  if (mode == 0 && core.outFileBufferUsed <= capacity - 300) return;
  Write_outFileBuffer(*this, handle);
}

void TIoPart::Z_Deflate_Runs(uint64_t handle, bool runs) {
  if (core.set.out.outputType != kOutZgl || !zStream || !core.outFileBuffer || !core.outFileBufferActive) return;
  // What waits is deflated as it was meant to be first.
  Flush_outFileBuffer(handle, 1);
  zStream->avail_in = 0;
  Drain_Deflate(*this, handle, false,
                [runs](z_stream* z) { return deflateParams(z, kZglLevel, runs ? Z_RLE : Z_DEFAULT_STRATEGY); });
  // The next flush starts the buffer afresh.
  Write_outFileBuffer(*this, handle);
}

void TIoPart::Flush_Stop_outFileBuffer(uint64_t handle) {
  if (core.outFileBuffer && core.outFileBufferActive)
    Flush_outFileBuffer(handle, core.set.out.outputType == kOutZgl ? 2 : 1);
  else
    core.outFileBufferUsed = 0;
  core.outFileBufferActive = 0;
}

int TIoPart::Z_InitializeDeflate() {
  if (core.deflateBuffer) core.deflateBuffer[0] = 0;
  zStageCount = 0;
  if (zStream) Z_UnInitializeDeflate();
  zStream = new (std::nothrow) z_stream{};
  if (!zStream) return 0;
  if (deflateInit(zStream, kZglLevel) != Z_OK) {
    delete zStream;
    zStream = nullptr;
    return 0;
  }
  zStream->avail_in = 0;
  return 1;
}

int TIoPart::Z_UnInitializeDeflate() {
  if (!zStream) return Z_STREAM_ERROR;
  int r = deflateEnd(zStream);
  delete zStream;
  zStream = nullptr;
  return r;
}

int64_t TIoPart::Read_ZGL_File(uint64_t handle, int copy, int64_t destinationSize, void* destination) {
  if (!core.deflateBuffer || !core.outFileBuffer || !handle) return 0;
  core.deflateBuffer[0] = 0;
  zStageCount = 0;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return 0;
  const bool copying = copy && destination && destinationSize > 0;
  auto* out = static_cast<uint8_t*>(destination);
  int64_t remaining = GetFileSize(handle, nullptr);
  int64_t total = 0;
  for (;;) {
    if (z.avail_in == 0) {
      int64_t want = std::min<int64_t>(core.outFileBufferSize, remaining);
      if (want <= 0) break;
      core.lastReadCount = MyFileRead(handle, core.outFileBuffer, want, nullptr);
      if (core.lastReadCount <= 0) break;
      remaining -= core.lastReadCount;
      z.next_in = core.outFileBuffer;
      z.avail_in = uInt(core.lastReadCount);
      if (core.lastReadCount < want) remaining = 0;
    }
    z.next_out = core.deflateBuffer;
    z.avail_out = kDeflateStageSize;
    int r = inflate(&z, Z_NO_FLUSH);
    // Z_NEED_DICT is positive and makes no progress: a stream asking for a
    // preset dictionary ends here like a broken one.
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) break;
    int64_t piece = kDeflateStageSize - z.avail_out;
    if (!copying) {
      total += piece;
    } else if (total + piece <= destinationSize) {
      std::memcpy(out + total, core.deflateBuffer, size_t(piece));
      total += piece;
    }
    if (r == Z_STREAM_END) break;
    if (r == Z_BUF_ERROR && z.avail_in == 0 && remaining <= 0) break;
  }
  if (inflateEnd(&z) == Z_STREAM_ERROR) return 0;
  return total;
}
