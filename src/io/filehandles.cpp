// File handles, whole-file input buffers and the text line reader.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/find_either.h"
#include "io/format_table.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/staged_files.h"
#include "io/staging.h"
#include "io/write_plan.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "platform/rtl/filestream.h"

namespace {
TFileStream* Stream(uint64_t handle) { return reinterpret_cast<TFileStream*>(static_cast<uintptr_t>(handle)); }
bool HasData(const tag_INMEM_BUFFER* b) { return b && b->base; }

// How far the quick look for a line's end goes before the general path
// takes over.
constexpr int64_t kViewBlockLimit = 128;

// Bytes readable at the cursor without a refill.
int64_t Held_After_Cursor(const tag_INMEM_BUFFER* b) {
  if (!b->windowStream) return b->size - b->position;
  return b->windowStart + b->windowBytes - b->position;
}

// A spent window refilled from the current position; the bytes it now
// holds. A file that ends early (it shrank since it was measured) ends
// there, as a whole-file load would.
int64_t Refill_Window(tag_INMEM_BUFFER* b) {
  TFileStream* s = Stream(b->windowStream);
  const int64_t want = std::min(b->windowRoom, b->size - b->position);
  int64_t got = s->Seek(b->position, soBeginning) == b->position ? s->Read(b->base, want) : 0;
  if (got < 0) got = 0;
  b->windowStart = b->position;
  b->windowBytes = got;
  b->cursor = b->base;
  if (got == 0) b->size = b->position;
  return got;
}

// Bytes readable at the cursor; a window spent before the file's end is
// refilled first. Small, to be inlined where it runs once a line.
inline int64_t Window_Ready(tag_INMEM_BUFFER* b) {
  if (b->position >= b->size) return 0;
  const int64_t held = Held_After_Cursor(b);
  return held > 0 || !b->windowStream ? held : Refill_Window(b);
}

// Moves a buffer's cursor to `target` (0..size); a window outside it is
// refilled there on the next read.
void Buffer_Move_To(tag_INMEM_BUFFER* b, int64_t target) {
  b->position = target;
  if (!b->windowStream) {
    b->cursor = b->base + target;
  } else if (target >= b->windowStart && target <= b->windowStart + b->windowBytes) {
    b->cursor = b->base + (target - b->windowStart);
  } else {
    b->windowStart = target;
    b->windowBytes = 0;
    b->cursor = b->base;
  }
}

// The first `want` bytes of the file into a new buffer; the count read, or
// -1 when no memory could be had (the buffer is then empty).
int64_t Load_From_Start(uint64_t handle, tag_INMEM_BUFFER* buffer, int64_t want) {
  Model_Free(buffer->base);
  *buffer = {};
  auto* bytes = static_cast<uint8_t*>(Model_Calloc(uint64_t(want), 1));
  if (!bytes) return -1;
  Stream(handle)->Seek(0, soBeginning);
  const int64_t got = Stream(handle)->Read(bytes, want);
  if (got <= 0) {
    Model_Free(bytes);
    return got;
  }
  // Only the bytes that arrived count: a file that shrank since its size was
  // taken must not leave unread memory to parse.
  buffer->base = buffer->cursor = bytes;
  buffer->size = got;
  buffer->position = 0;
  return got;
}
}  // namespace

bool Open_Read_Window(uint64_t handle, tag_INMEM_BUFFER* buffer, int64_t size, int64_t room) {
  if (!buffer) return false;
  Model_Free(buffer->base);
  *buffer = {};
  if (!handle || size < 1 || room < 1) return false;
  room = std::min(room, size);
  auto* bytes = static_cast<uint8_t*>(Model_Calloc(uint64_t(room), 1));
  if (!bytes) return false;
  buffer->base = buffer->cursor = bytes;
  buffer->size = size;
  buffer->windowStream = handle;
  buffer->windowRoom = room;
  return true;
}

TIoPart::TIoPart(TVexaBase& core) : core(core), stagedFiles(*new TStagedFiles), savedFiles(*new TSavedFiles) {}

TIoPart::~TIoPart() {
  delete &stagedFiles;
  delete &savedFiles;
}

const TIoPart::StagedFile* TIoPart::Staged_File(const char* path) const {
  if (!path) return nullptr;
  for (const StagedFile& s : stagedFiles)
    if (s.asked == path) return &s;
  return nullptr;
}

void TIoPart::Finish_Staged_Files(int keep) {
  for (const StagedFile& s : stagedFiles) {
    if (keep && ReplaceFileWith(UnicodeString(s.staged.c_str()), UnicodeString(s.target.c_str()))) {
      Note_Written(core, s.target);
      continue;
    }
    DeleteFile(UnicodeString(s.staged.c_str()));
    if (keep) {
      char text[520];
      my_sprintf(text, sizeof text, "%s\n%s", s.target.c_str(), "File could NOT be replaced");
      core.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
      ++core.errorCount;
    }
  }
  stagedFiles.clear();
}

std::string Write_Name_For(TVexaBase& v, const char* path, bool creating, bool* madeHere) {
  *madeHere = false;
  // A file this save writes is its staged copy until the save ends.
  if (const TIoPart::StagedFile* s = v.Io().Staged_File(path)) return s->staged;
  if (!v.Io().watchOutputOpen || v.Io().stagingPaused || !creating) return path;
  const TFileKind kind = FileKindOf(UnicodeString(path));
  if (kind != fkNone && kind != fkRegular) return path;  // devices and pipes are written in place
  UnicodeString target = ReplaceTarget(UnicodeString(path));
  UnicodeString staged = CreateFileBeside(target);
  if (staged.IsEmpty()) return "";  // no folder, or no right to write in it
  v.Io().stagedFiles.push_back({path, target.str(), staged.str()});
  *madeHere = true;
  return staged.str();
}

uint64_t TIoPart::MyFileOpen(const char* path, int mode) {
  if (!path) return 0;
  uint16_t streamMode;
  switch (mode) {
    case 0:
    case 2: streamMode = fmCreate; break;
    case 1:
      if (!MyFileExists(path)) return 0;
      streamMode = fmOpenRead | fmShareDenyNone;
      break;
    case 3: streamMode = fmOpenReadWrite; break;
    default: return 0;
  }
  const bool isOutput = watchOutputOpen && mode != 1 && std::strcmp(path, core.outputPath) == 0;
  if (isOutput) outputOpenTried = 1;
  bool madeHere = false;
  const std::string name = Write_Name_For(core, path, mode == 0 || mode == 2, &madeHere);
  if (name.empty()) return 0;
  try {
    // A staged file just made is empty: not truncated again, its close does
    // not force out what was written, as the system does for a file
    // truncated and rewritten (the rename over a target still does).
    auto* stream = new TFileStream(UnicodeString(name.c_str()), madeHere ? uint16_t(fmOpenReadWrite) : streamMode);
    if (isOutput) outputOpenedBySave = 1;
    // A staged file is noted once it takes its target's place.
    if (mode != 1 && name == path) Note_Written(core, path);
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(stream));
  } catch (...) {
    if (madeHere) {
      DeleteFile(UnicodeString(name.c_str()));
      stagedFiles.pop_back();
    }
    return 0;
  }
}

int TIoPart::MyFileExists(const char* path) {
  if (Staged_File(path)) return 1;
  return path && FileExists(UnicodeString(path)) ? 1 : 0;
}

uint64_t TIoPart::MyFile_OpenWrite(const char* path) {
  // Whatever a writer names, a run never writes over a file it read or
  // wrote before.
  const std::string touched = Staged_File(path) ? std::string() : Run_Touches(core, path ? path : "");
  if (!touched.empty()) {
    std::string text = std::string(path) + "\n" + touched + ": it was not written.";
    text[std::strlen(path) + 1] = char(std::toupper(static_cast<unsigned char>(text[std::strlen(path) + 1])));
    core.aka_MessageBox(text.c_str(), "Write File", MB_ICONWARNING);
    return 0;
  }
  uint64_t handle = MyFileOpen(path, MyFileExists(path) ? 2 : 0);
  if (!handle) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", path ? path : "", "File could NOT be opened");
    core.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
    if (clipMapSaving) {
      my_sprintf(text, sizeof text, "%s\n%s", path ? path : "", "Can NOT write to this disk.");
      core.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
      ++openWriteFailures;
    }
  }
  return handle;
}

void TIoPart::MyFileClose(uint64_t handle) { delete Stream(handle); }

void TIoPart::MyFileRewind(uint64_t handle, tag_INMEM_BUFFER* buffer) {
  if (HasData(buffer)) {
    Buffer_Move_To(buffer, 0);
  } else if (handle) {
    Stream(handle)->Seek(0, soBeginning);
  }
}

int64_t TIoPart::MyFileTell(uint64_t handle, tag_INMEM_BUFFER* buffer) {
  if (HasData(buffer)) return buffer->position;
  if (!handle) return 0;
  return std::max<int64_t>(0, Stream(handle)->Position());
}

int64_t TIoPart::MyFileSeek(uint64_t handle, int64_t offset, int origin, tag_INMEM_BUFFER* buffer) {
  if (origin != 0 && origin != 1) return 0;
  int64_t size, pos;
  if (HasData(buffer)) {
    size = buffer->size;
    pos = buffer->position;
  } else if (handle) {
    size = std::max<int64_t>(0, Stream(handle)->Size());
    pos = std::max<int64_t>(0, Stream(handle)->Position());
  } else {
    return 0;
  }
  int64_t target;
  if (origin == 0) {
    // A negative offset from a damaged file never moves before the start.
    target = std::clamp<int64_t>(offset, 0, size);
  } else {
    int64_t step = std::clamp<int64_t>(offset, -pos, std::max<int64_t>(0, size - pos));
    target = pos + step;
    offset = step;
  }
  if (HasData(buffer)) {
    Buffer_Move_To(buffer, target);
    return origin == 0 ? target : offset;
  }
  return Stream(handle)->Seek(target, soBeginning);
}

int64_t TIoPart::GetFileSize(uint64_t handle, tag_INMEM_BUFFER*) {
  if (!handle) return 0;
  TFileStream* s = Stream(handle);
  int64_t size = std::max<int64_t>(0, s->Size());
  s->Seek(0, soBeginning);
  return size;
}

int64_t TIoPart::MyFileRead(uint64_t handle, void* destination, int64_t count, tag_INMEM_BUFFER* buffer) {
  if (!destination || count <= 0) return 0;
  if (HasData(buffer)) {
    auto* to = static_cast<uint8_t*>(destination);
    int64_t done = 0;
    while (done < count) {
      const int64_t n = std::min(count - done, Window_Ready(buffer));
      if (n <= 0) break;
      std::memcpy(to + done, buffer->cursor, size_t(n));
      buffer->cursor += n;
      buffer->position += n;
      done += n;
    }
    return done;
  }
  if (!handle) return 0;
  return Stream(handle)->Read(destination, count);
}

int64_t TIoPart::MyFileWrite(uint64_t handle, const void* data, int64_t count) {
  if (!handle) return 0;
  if (core.outFileBuffer && core.outFileBufferActive) return CopyTo_outFileBuffer(handle, data, count);
  if (!data || count <= 0) return 0;
  int64_t n = Stream(handle)->Write(data, count);
  // A short write (disk full, I/O error) is a failed write.
  if (n == count) return n;
  if (watchOutputOpen) ++outputWriteFailures;
  return -1;
}

bool TIoPart::InMem_Position(const tag_INMEM_BUFFER* buffer, int64_t* position) {
  if (!HasData(buffer) || !position) return false;
  *position = buffer->position;
  return true;
}

int64_t TIoPart::Handle_Position(void* handle) {
  return MyFileTell(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)), nullptr);
}

void TIoPart::Alloc_readMemBuffer(uint64_t handle, tag_INMEM_BUFFER* buffer) {
  if (!handle || !buffer) return;
  int64_t want = buffer->size;
  if (want < 1) return;
  const int64_t got = Load_From_Start(handle, buffer, want);
  if (got >= 0) core.lastReadCount = got;
}

void TIoPart::Alloc_headMemBuffer(uint64_t handle, tag_INMEM_BUFFER* buffer, int64_t limit) {
  if (!handle || !buffer || limit < 1) return;
  const int64_t want = std::min(limit, std::max<int64_t>(0, Stream(handle)->Size()));
  if (want >= 1) Load_From_Start(handle, buffer, want);
}

void TIoPart::Free_readMemBuffer(tag_INMEM_BUFFER* buffer) {
  if (!buffer) return;
  Model_Free(buffer->base);
  *buffer = {};
}

// The LF of a CR LF pair left by the last line is skipped before the next
// line, so that the line after it takes the in-buffer runs too.
void TIoPart::Skip_Paired_LF(tag_INMEM_BUFFER* buffer) {
  if (HasData(buffer) && !identifyingFile && lineEndedByCR && lastLineByte == 13 && Window_Ready(buffer) > 0 &&
      *buffer->cursor == 10) {
    ++buffer->cursor;
    ++buffer->position;
    lineEndedByCR = 0;
    lastLineByte = 10;
  }
}

const char* TIoPart::Take_Window_Line(tag_INMEM_BUFFER* buffer, const char* p, int64_t k, const char** end) {
  const uint8_t stop = uint8_t(p[k]);
  buffer->cursor += k + 1;  // p is the cursor
  buffer->position += k + 1;
  lineEndedByCR = stop == 13;
  lastLineByte = stop;
  core.lastReadCount = k;
  core.lastReadChar = k > 0 ? 13 : stop;
  *end = p + k;
  return p;
}

// A line whose end lies in the buffer's window, well inside the line's
// room, is taken where it stands: [return, *end), consumed as the byte loop
// would consume it. Null for any other line, of which nothing is consumed
// but the LF of a CR LF pair before it.
const char* TIoPart::Line_In_Window(tag_INMEM_BUFFER* buffer, int lineSize, const char** end) {
  if (!HasData(buffer) || identifyingFile || lineSize < 60) return nullptr;
  Skip_Paired_LF(buffer);
  const int64_t run = std::min<int64_t>(Window_Ready(buffer), lineSize - 51);
  if (run <= 0) return nullptr;
  const char* p = reinterpret_cast<const char*>(buffer->cursor);
  const void* lf = std::memchr(p, 10, size_t(run));
  const int64_t k0 = lf ? static_cast<const char*>(lf) - p : run;
  const void* cr = std::memchr(p, 13, size_t(k0));
  const int64_t k = cr ? static_cast<const char*>(cr) - p : k0;
  if (k >= run) return nullptr;
  return Take_Window_Line(buffer, p, k, end);
}

namespace {
// Kept out of line, so that the quick path saves no registers for it.
[[gnu::noinline]] const char* View_Any_Line(TIoPart& io, uint64_t handle, char* line, int lineSize,
                                            tag_INMEM_BUFFER* buffer, const char** end) {
  if (line)
    if (const char* p = io.Line_In_Window(buffer, lineSize, end)) return p;
  io.Read_Ascii_Line_Bytes(handle, line, lineSize, buffer);
  *end = line ? line + io.core.lastReadCount : nullptr;
  return line;
}
}  // namespace

const char* TIoPart::Read_Ascii_Line_View(uint64_t handle, char* line, int lineSize, tag_INMEM_BUFFER* buffer,
                                          const char** end) {
  // Most lines are short and lie well inside the window: they are found a
  // block of 16 bytes at a time, all inside the bytes held, with one look
  // for either line end. Anything else takes the general path below. The
  // room asked for keeps every line found so well inside the line's room
  // that the general path would take it in one run too.
  if (line && HasData(buffer) && !identifyingFile && lineSize >= 67 + kViewBlockLimit) {
    uint8_t* c = buffer->cursor;
    int64_t held = buffer->position < buffer->size ? Held_After_Cursor(buffer) : 0;
    if (lineEndedByCR && held > 0 && lastLineByte == 13 && *c == 10) {
      buffer->cursor = ++c;
      ++buffer->position;
      --held;
      lineEndedByCR = 0;
      lastLineByte = 10;
    }
    const char* p = reinterpret_cast<const char*>(c);
    for (int64_t i = 0; i < kViewBlockLimit && held - i >= 16; i += 16)
      if (const unsigned m = Either_Bits16(p + i, 10, 13)) return Take_Window_Line(buffer, p, i + __builtin_ctz(m), end);
  }
  return View_Any_Line(*this, handle, line, lineSize, buffer, end);
}

void TIoPart::Read_Ascii_Line(uint64_t handle, char* line, int lineSize, tag_INMEM_BUFFER* buffer) {
  const char* end = nullptr;
  const char* p = Read_Ascii_Line_View(handle, line, lineSize, buffer, &end);
  if (p == line) return;  // read into the line already
  const size_t n = size_t(end - p);
  std::memcpy(line, p, n);
  line[n] = 0;
  line[lineSize - 1] = 0;
}

// Any line: from a stream without a buffer, across refills, too long for
// the room, or for a content test.
void TIoPart::Read_Ascii_Line_Bytes(uint64_t handle, char* line, int lineSize, tag_INMEM_BUFFER* buffer) {
  core.lastReadChar = 0;
  core.lastReadCount = 0;
  if (!line || lineSize < 60) {
    core.lastReadChar = -1;
    return;
  }
  line[0] = 0;
  line[lineSize - 1] = 0;
  int n = 0;
  // Stores into the line may alias the part, so the byte loop counts
  // through a reference of its own rather than reloading `core` per byte.
  int64_t& readCount = core.lastReadCount;
  const bool splitKind = Kind_Reads(core.importFileKind, kReadLongLinesSplit);
  bool tooLong = false;
  Skip_Paired_LF(buffer);
  // Plain bytes well inside the line's room go in runs, one per stretch of
  // the buffer; line ends and lines near the room's end take the
  // byte-by-byte path below.
  while (HasData(buffer)) {
    const int64_t run = std::min<int64_t>(Window_Ready(buffer), lineSize - 51 - n);
    if (run <= 0) break;
    const uint8_t* p = buffer->cursor;
    const void* lf = std::memchr(p, 10, size_t(run));
    int64_t k = lf ? static_cast<const uint8_t*>(lf) - p : run;
    if (const void* cr = std::memchr(p, 13, size_t(k))) k = static_cast<const uint8_t*>(cr) - p;
    if (k > 0) {
      std::memcpy(line + n, p, size_t(k));
      n += int(k);
      buffer->cursor += k;
      buffer->position += k;
      lastLineByte = p[k - 1];
    }
    if (k < run) break;
  }
  for (;;) {
    int value;
    if (HasData(buffer)) {
      if (Window_Ready(buffer) > 0) {
        value = *buffer->cursor++;
        ++buffer->position;
      } else {
        value = -1;
      }
    } else {
      uint8_t byte;
      value = (handle && Stream(handle)->Read(&byte, 1) == 1) ? byte : -1;
    }
    // A zero byte ends what a content test reads: text holds none, and
    // reading a large binary file on, byte by byte, in search of a line end
    // would take minutes.
    if (value == 0 && identifyingFile) value = -1;
    readCount = value < 0 ? 0 : 1;
    if (n > lineSize - 50 && splitKind && (value == ' ' || value == ',' || value == ';')) {
      if (core.importFileKind == kKindObj && (n == 0 || line[n - 1] != '\\')) line[n++] = '\\';
      value = 13;
    }
    bool complete = false;
    if (value == 13) {
      lineEndedByCR = 1;
      complete = true;
    } else if (value == 10) {
      if (lineEndedByCR && lastLineByte == 13) {
        lineEndedByCR = 0;
      } else {
        lineEndedByCR = 0;
        complete = true;
      }
    } else if (value == -1) {
      complete = true;
    } else {
      line[n++] = char(value);
    }
    lastLineByte = uint8_t(value);
    if (complete) {
      if (n == 0) core.lastReadChar = value;
      break;
    }
    if (n >= lineSize - 10) {
      if (identifyingFile) break;
      core.aka_MessageBox("Line is too long for buffer", "Read ASCII", MB_OK);
      tooLong = true;
      break;
    }
  }
  line[n] = 0;
  core.lastReadCount = n;
  if (n > 0) core.lastReadChar = 13;
  if (tooLong) core.lastReadChar = -1;
}
