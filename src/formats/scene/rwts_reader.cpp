// trueSpace reading: the content test, the read entry, chunk headers of both
// forms and the material pass with its merge.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/scene/rwts.h"
#include "formats/scene/rwts_text.h"
#include "formats/scene/scene_settings.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"

// Recognises a trueSpace file and reads it in two passes over the same bytes. The first pass
// gathers materials and hidden marks into lists, which are merged on request and then indexed; the
// second starts again behind the file header and reads the meshes. The binary and ASCII forms have
// walks of their own but fill the same lists, and the signature picks the walk. The walks and the
// steps after them are gated by the shared error count, so an error counted in one keeps the later
// ones from running.
TRwts* rwts = nullptr;

using namespace ts_text;

TRwts::TRwts(TVexaBase* core) : vexa_(core) {}

TRwts::~TRwts() = default;

void TRwts::Close() {}

namespace {

// Both signatures are 18 characters long, the length used in the comparisons, and differ only in
// the B or A after the version.
constexpr char kBinarySignature[] = "Caligari V00.01BLH";
constexpr char kAsciiSignature[] = "Caligari V00.01ALH";

}  // namespace

// A NaN kept here would upset CompareMaterials: it is neither near nor below another number, so
// two materials would each sort after the other.
float TRwts::Finite(float f) { return my_is_float_nan_or_infinite(f) ? 0.0f : f; }

bool TRwts::Is_Mesh(const tag_TS_CHUNK& h) {
  return std::strncmp(h.type, "PolH", 4) == 0 && h.major == 0 &&
         (h.minor == 2 || h.minor == 4 || h.minor == 6 || h.minor == 8);
}

bool TRwts::Is_End(const tag_TS_CHUNK& h) {
  // Three letters are compared because the binary type is "END " with a blank, while the word
  // split of an ASCII line leaves "END".
  return std::strncmp(h.type, "END", 3) == 0 && h.major == 1 && h.minor == 0;
}

bool TRwts::Floats(Cursor& c, float* out, int n) {
  if (n < 0) return false;
  // The length is tested for the whole run before the first number is read, so `out` stays
  // untouched when the data is short.
  if (!c.Has(4 * uint64_t(n))) return c.Skip(4 * uint64_t(n));  // runs short
  for (int k = 0; k < n; ++k) out[k] = Finite(c.F32());
  return true;
}

// ---- content test ----------------------------------------------------------------------

int TRwts::Is_It_trueSpace(uint64_t stream) {
  TVexaBase& v = *vexa_;
  if (!stream) return 0;
  v.Io().MyFileRewind(stream, nullptr);
  // One byte more than is read, so the text ends in a zero even after a full read.
  char head[33] = {};
  const int64_t got = v.Io().MyFileRead(stream, head, 32, nullptr);
  // Rewound again so that whoever uses the stream next starts at its first byte.
  v.Io().MyFileRewind(stream, nullptr);
  // Covers a failed read as well as a file too short for a signature.
  if (got < 18) return 0;
  return my_strnicmp(head, kBinarySignature, 18) == 0 || my_strnicmp(head, kAsciiSignature, 18) == 0;
}

// ---- read entry ------------------------------------------------------------------------

void TRwts::Warn(const char* text) {
  // One message per file: damage tends to repeat from chunk to chunk. The flag is cleared in
  // Read_TS_File, and a damage message also keeps the later one about left-out faces from showing.
  if (warned_) return;
  warned_ = true;
  vexa_->aka_MessageBox(text, "Read trueSpace File", MB_ICONWARNING);
}

void TRwts::Read_TS_File(const char* path) {
  TVexaBase& v = *vexa_;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindTrueSpace)) return;
  const uint8_t* data = file.Bytes();
  const int64_t size = file.Byte_Count();

  // The object outlives one read, so whatever the last file left in the lists, names and counters
  // goes before the first chunk is met.
  meshCounter_ = 0;
  v.currentModel->layerCount = 0;
  ids_.clear();
  materials_.clear();
  hiddens_.clear();
  matlayersStack_.clear();
  materialIndex_.clear();
  layerNames_.clear();
  nextSuffix_.clear();
  layerNamesKnown_ = false;
  objectName_.clear();
  nameNumber_ = 0;
  currentLayer_ = nullptr;
  droppedFaces_ = 0;
  warned_ = false;

  TKeepValues kept;
  kept.Set(v.importFileKind, kKindTrueSpace);  // the polygon builder's rules for this format

  const Cursor whole(data, size_t(size), Cursor::kLittleEndian);
  progressData_ = data, progressSize_ = size, progressAt_ = 0;
  // Whatever does not carry the binary signature is walked as ASCII.
  binary_ = size >= 18 && my_strnicmp(reinterpret_cast<const char*>(data), kBinarySignature, 18) == 0;
  try {
    v.Model().CheckCancelAbort();
    Cursor c = whole;
    // The file header takes 32 bytes; a shorter file puts the cursor at its end, and the walks
    // then find nothing.
    c.Seek(std::min<int64_t>(32, size));
    // The material pass takes its cursor by value, so `c` still stands behind the file header when
    // the mesh pass begins.
    if (!v.errorCount) binary_ ? Read_TS_Mat1_Binary(c) : Read_TS_Mat1_ASCII(c);
    // Merging needs the complete list, and comes before the index is made so that the index can
    // see the merge marks.
    if (v.set.scene.mergeTsInMaterials && !v.errorCount) MergeMaterials();
    Index_Materials();
    avatarState_ = 0;
    axesSwap_ = false;
    orientationArmed_ = false;
    v.Model().CheckCancelAbort();
    Mesh_InMsg(v, "Reading Meshes");
    if (!v.errorCount) binary_ ? Read_TS_PolH_Binary(c) : Read_TS_PolH_ASCII(c);
  } catch (const std::bad_alloc&) {
    // Counting the error leads to the branch below that frees the object data instead of finishing
    // a half-read model.
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("trueSpace: mesh", uint64_t(size));
  }
  file.Close();
  Mesh_InMsg(v, ".");
  if (droppedFaces_ && !v.errorCount) {
    char text[160];
    std::snprintf(text, sizeof text, "%d faces name vertices that are not there; they were left out.", droppedFaces_);
    Warn(text);
  }
  if (v.errorCount) {
    v.Free_Object_Data_Memory();
  } else {
    Finish_Read();
    // The count is asked again before each step, since the step before may have failed.
    if (!v.errorCount) Avatar_Step();
    if (!v.errorCount) Build_Hierarchy();
    if (!v.errorCount) Texture_Step();
  }
  ids_.clear();
  materials_.clear();
  hiddens_.clear();
  matlayersStack_.clear();
  materialIndex_.clear();
  layerNames_.clear();
  nextSuffix_.clear();
  Mesh_InMsg(v, ".");
}

// ---- chunk headers ---------------------------------------------------------------------

namespace {

// Whether a binary chunk header can begin at `at` of the file: four
// letters, digits or blanks of a type and small versions.
bool Ts_Header_Shape(const uint8_t* data, int64_t size, int64_t at) {
  // A header is 20 bytes: type 4, major 2, minor 2, id 4, parent 4 and size 4.
  if (at < 0 || size - at < 20) return false;
  const uint8_t* t = data + at;
  auto letter = [](uint8_t ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
  auto name = [&](uint8_t ch) { return letter(ch) || (ch >= '0' && ch <= '9') || ch == ' '; };
  // The first character must be a letter; the others may be digits or blanks, as in "Mat1" and
  // "END ".
  if (!letter(t[0]) || !name(t[1]) || !name(t[2]) || !name(t[3])) return false;
  TByteReader r(t + 4, 4, TByteReader::kLittleEndian);
  const int16_t major = r.I16(), minor = r.I16();
  return major >= 0 && major < 100 && minor >= 0 && minor < 100;
}

// Where a size cannot be right the next chunk is looked for: a header whose
// own size ends at the file's end or at another header.
int64_t Ts_Next_Header(const uint8_t* data, int64_t size, int64_t from) {
  for (int64_t at = std::max<int64_t>(from, 0); size - at >= 20; ++at) {
    if (!Ts_Header_Shape(data, size, at)) continue;
    TByteReader r(data + at + 16, 4, TByteReader::kLittleEndian);
    // Worked out in 64 bits, so a huge size cannot wrap. A header at 100 with size 50 ends at 170:
    // it is taken if the file has 170 bytes or another header shape stands at 170.
    const int64_t bytes = r.I32(), end = at + 20 + bytes;
    if (bytes >= 0 && end <= size && (end == size || Ts_Header_Shape(data, size, end))) return at;
  }
  return -1;
}

}  // namespace

void TRwts::Say_Damaged(int64_t at, bool found) {
  char text[200];
  std::snprintf(text, sizeof text,
                found ? "The file is damaged after byte %lld: a chunk gives a size that cannot be right. The chunks "
                        "after it were found by their headers."
                      : "The file is damaged after byte %lld: no whole chunk follows. What comes before that was read.",
                static_cast<long long>(at));
  Warn(text);
}

bool TRwts::Read_Binary_Header(Cursor& c, tag_TS_CHUNK* h, Cursor* body) {
  // Fewer bytes than a header end the walk quietly, without a damage message.
  if (c.Left() < 20) return false;
  const uint8_t* data = c.Data();
  const int64_t size = int64_t(c.Size());
  int64_t at = int64_t(c.At());
  // Where a size was wrong the walk stands inside a chunk: the next header on
  // from there is taken, or the walk ends.
  if (!Ts_Header_Shape(data, size, at)) {
    // The search starts one byte on, because the shape test has just failed at `at` itself.
    const int64_t next = Ts_Next_Header(data, size, at + 1);
    Say_Damaged(at, next >= 0);
    if (next < 0) return false;
    at = next;
    c.Seek(uint64_t(at));
  }
  c.Bytes(h->type, 4);
  h->type[4] = 0;
  h->major = c.I16();
  h->minor = c.I16();
  h->id = c.I32();
  h->parent = c.I32();
  const int64_t written = c.I32(), left = int64_t(c.Left());
  // The size is right when the next chunk begins where it ends, or the file does.
  int64_t bytes = written;
  // A size equal to what is left is right by itself: the file ends there. A smaller one must lead
  // to another header, and a negative or larger one is wrong at once.
  if (written < 0 || written > left || (written < left && !Ts_Header_Shape(data, size, at + 20 + written))) {
    const int64_t next = Ts_Next_Header(data, size, at + 20);
    if (next >= 0) {
      Say_Damaged(at + 20, true);
      // With this header at 100 and the next at 180, the data is 180 - 100 - 20 = 60 bytes. If no
      // header is found but the written size fits, that size stands and the next call deals with
      // what follows.
      bytes = next - at - 20;
    } else if (written < 0 || written > left) {
      Say_Damaged(at + 20, false);
      bytes = left;
    }
  }
  // Holds the corrected size, which may differ from the one in the file.
  h->size = bytes;
  *body = c.Take(uint64_t(bytes));
  return true;
}

// A line ends at CR LF, LF or CR alone.
bool TRwts::Next_Line(Cursor& c, std::string* line) {
  // False means the end of the data only; an empty line gives true with empty text, so callers
  // must test for words themselves.
  if (c.Left() == 0) return false;
  const uint8_t* start = c.Here();
  const uint8_t* stop = start + c.Left();
  const uint8_t* p = start;
  while (p < stop && *p != '\n' && *p != '\r') ++p;
  line->assign(reinterpret_cast<const char*>(start), size_t(p - start));
  // CR and then LF are passed in this order, so a CR LF pair counts as one line end and yields no
  // extra empty line.
  if (p < stop && *p == '\r') ++p;
  if (p < stop && *p == '\n') ++p;
  c.Skip(size_t(p - start));
  return true;
}

bool TRwts::Is_Ascii_Header(const std::string& line) {
  Words w(line);
  // "PolH V0.08 Id 5 Parent 1 Size 400" splits into eight words, with the keywords at 2, 4 and 6
  // and their values between.
  return w.Count() >= 8 && w[1][0] == 'V' && w.Is(2, "Id") && w.Is(4, "Parent") && w.Is(6, "Size");
}

// Passes over an ASCII chunk's data by its Size, but never over the next
// chunk's header: a Size that runs on would take whole meshes with it.
void TRwts::Skip_Ascii_Chunk(Cursor& c, int64_t size) {
  // A negative size counts as zero and a large one is cut to what is left, so `end` stays within
  // the file.
  const size_t from = c.At(), end = from + size_t(std::min<uint64_t>(c.Left(), uint64_t(std::max<int64_t>(size, 0))));
  const uint8_t* data = c.Data();
  const size_t total = c.Size();
  std::string line;
  for (size_t at = from; at < end;) {
    const uint8_t* p = data + at;
    // Counted to the file's end, not the chunk's, so a header line that begins just before `end`
    // is still seen whole.
    const size_t n = total - at;
    // A header's type is four characters and a blank, then its version (END
    // has two blanks): only such lines are split.
    if (n > 6 && p[4] == ' ' && (p[5] == 'V' || (p[5] == ' ' && p[6] == 'V'))) {
      Cursor here = c;
      here.Seek(at);
      if (Next_Line(here, &line) && Is_Ascii_Header(line)) {
        Say_Damaged(int64_t(from), true);
        // Left at the start of the header line, so the caller's next Next_Line returns it.
        c.Seek(at);
        return;
      }
    }
    // On to the next line: CR LF, LF or CR alone ends one.
    size_t k = 0;
    while (k < n && p[k] != '\n' && p[k] != '\r') ++k;
    if (k < n && p[k] == '\r') ++k;
    if (k < n && p[k] == '\n') ++k;
    if (k >= n) break;
    at += k;
  }
  c.Seek(end);
}

bool TRwts::Read_Ascii_Header(const std::string& line, tag_TS_CHUNK* h) {
  Words w(line);
  if (w.Count() == 0) return false;
  *h = tag_TS_CHUNK{};
  my_strncpy(h->type, sizeof h->type, w[0], 4);
  for (size_t i = 1; i < w.Count(); ++i) {
    const char* t = w[i];
    if (t[0] == 'V') {
      char* end = nullptr;
      // Base 10 is given so that a leading zero does not mean octal: "V0.08" gives major 0, then
      // minor 8 from the text after the point.
      h->major = int16_t(std::strtol(t + 1, &end, 10));
      if (end && *end == '.') h->minor = int16_t(std::strtol(end + 1, nullptr, 10));
    } else if (i + 1 < w.Count() && std::strcmp(t, "Id") == 0) {
      h->id = int32_t(std::strtol(w[++i], nullptr, 10));
    } else if (i + 1 < w.Count() && std::strcmp(t, "Parent") == 0) {
      h->parent = int32_t(std::strtol(w[++i], nullptr, 10));
    } else if (i + 1 < w.Count() && std::strcmp(t, "Size") == 0) {
      // The written Size counts the line feed before the next header. A Size
      // past any file only means "to the end"; held far below the limit so
      // that a position plus it cannot overflow.
      const int64_t size = std::strtoll(w[++i], nullptr, 10);
      // In a file from this program's writer, 100 bytes of data have Size 101, and 100 is kept.
      // Next_Line has already taken the line feed that opens the data, so these cover the other 99
      // bytes and the line feed before the next header.
      h->size = size > 0 ? std::min<int64_t>(size - 1, int64_t(1) << 48) : 0;
    }
  }
  return true;
}

// ---- material pass ---------------------------------------------------------------------

namespace {

bool Is(const tag_TS_CHUNK& h, const char* type, int major, int minor) {
  return std::strncmp(h.type, type, 4) == 0 && h.major == major && h.minor == minor;
}

}  // namespace

int64_t TRwts::Walk_Mat1_Records(Cursor body, tag_MAT_LIST_TS* m) {
  // Passes over the sub-records and returns the position where they stop. With a null `m` it only
  // measures; the cursor is a copy, so the caller's does not move and must be set from the result.
  while (body.Left() >= 2) {
    const uint8_t* t = body.Here();
    // A record opens with five bytes: letter, colon, flags and a 16-bit length. Anything else ends
    // the walk.
    if (!((t[0] == 'e' || t[0] == 'b' || t[0] == 't') && t[1] == ':' && body.Left() >= 5)) break;
    body.Skip(2);
    const uint8_t flags = body.U8();
    const int64_t length = std::max<int64_t>(0, body.I16());
    if (t[0] == 't') {
      const size_t keep = size_t(std::min<int64_t>(length, int64_t(body.Left())));
      if (m) {
        m->textureFlags = flags;
        m->texture.assign(reinterpret_cast<const char*>(body.Here()), keep);
        // Cuts the name at its first zero byte, should the stored length count one or more.
        m->texture.resize(std::strlen(m->texture.c_str()));
      }
      body.Skip(keep);
      if (m && body.Left() >= 16) {
        // Read through a copy, so the one skip below serves a whole and a cut-off block alike.
        // When cut off, offset and repeats keep the values they had.
        Cursor r = body;
        for (int k = 0; k < 2; ++k) m->offset[k] = Finite(r.F32());
        for (int k = 0; k < 2; ++k) m->repeats[k] = Finite(r.F32());
      }
      body.Skip(std::min<size_t>(body.Left(), 16));
    } else {
      // A "b" record has 20 bytes beyond its stated length: length 8 passes over 28. An "e" record
      // has none.
      body.Skip(std::min<uint64_t>(body.Left(), uint64_t(length) + (t[0] == 'b' ? 20 : 0)));
    }
  }
  return int64_t(body.At());
}

void TRwts::Read_TS_Mat1_Binary(Cursor c) {
  TVexaBase& v = *vexa_;
  // The parent of the last mesh met. Materials follow their mesh in the file, so this ties them to
  // its group; it stays 0 until a mesh comes.
  int32_t groupKey = 0;
  tag_TS_CHUNK h;
  Cursor body;
  while (!v.errorCount && Read_Binary_Header(c, &h, &body)) {
    if (Is_Mesh(h)) {
      groupKey = h.parent;
    } else if (std::strncmp(h.type, "Mat1", 4) == 0 && h.major == 0 && h.minor >= 5 && h.minor <= 8) {
      // The fixed part is 37 bytes: number 2, three single bytes, and eight floats of 4.
      if (body.Left() < 37) continue;
      tag_MAT_LIST_TS m;
      m.ownerId = h.parent;
      m.groupKey = groupKey;
      m.number = body.I16();
      m.shader = body.I8(), m.facet = body.I8(), m.facetAngle = body.I8();
      float f[8];
      for (float& x : f) x = Finite(body.F32());
      std::copy(f, f + 3, m.rgb);
      m.alpha = f[3], m.ka = f[4], m.ks = f[5], m.exp = f[6], m.ior = f[7];
      // V0.08 may hold four more bytes before the sub-records, or none:
      // trueSpace itself writes a texture record at once.
      if (h.minor == 8 && Walk_Mat1_Records(body, nullptr) != int64_t(body.Size()))
        body.Skip(std::min<size_t>(body.Left(), 4));
      // For V0.08 the measuring walk decides where records begin. A 33-byte texture record right
      // after the fixed 37 ends at the body's size of 70, so nothing is skipped; with four bytes
      // between, the walk stops at 37 of 74 and they are passed first.
      body.Seek(uint64_t(Walk_Mat1_Records(body, &m)));
      materials_.push_back(std::move(m));
    } else if (Is(h, "Hidn", 0, 1)) {
      tag_TS_HIDDEN hidden{h.id, h.parent, 0};
      if (body.Left() >= 2) hidden.flags = body.U16();
      hiddens_.push_back(hidden);
    } else if (Is_End(h)) {
      break;
    }
  }
}

void TRwts::Read_TS_Mat1_ASCII(Cursor c) {
  TVexaBase& v = *vexa_;
  int32_t groupKey = 0;
  std::string line;
  bool handedBack = false;
  while (!v.errorCount && (handedBack || Next_Line(c, &line))) {
    handedBack = false;
    Words w(line);
    // Lines of other chunks are passed one at a time here, without trusting their Size.
    if (w.Count() == 0 || !(w.Is(0, "PolH") || w.Is(0, "Mat1") || w.Is(0, "Hidn") || w.Is(0, "END"))) continue;
    tag_TS_CHUNK h;
    Read_Ascii_Header(line, &h);
    if (Is_Mesh(h)) {
      groupKey = h.parent;
      Skip_Ascii_Chunk(c, h.size);
    } else if (std::strncmp(h.type, "Mat1", 4) == 0 && h.major == 0 && h.minor >= 5 && h.minor <= 8) {
      // Later versions keep the lines of V0.05 and add chunks of their own after them.
      tag_MAT_LIST_TS m;
      m.ownerId = h.parent;
      m.groupKey = groupKey;
      // Six lines at most: mat#, shader, rgb, alpha, texture and offset. Fewer are fine, since the
      // first unknown line is handed back to the outer loop, which would otherwise lose a header.
      for (int n = 0; n < 6 && Next_Line(c, &line); ++n) {
        // The comma splits too, so "rgb 0.5,0.25,1" gives the numbers as words 1 to 3.
        Words t(line, " ,");
        if (t.Count() == 0) continue;
        if (t.Is(0, "mat#")) {
          m.number = int16_t(t.Int(1));
        } else if (t.Is(0, "shader:")) {
          m.shader = m.facet = 0;
        } else if (t.Is(0, "rgb")) {
          for (int k = 0; k < 3; ++k) m.rgb[k] = Finite(t.Float(1 + k));
        } else if (t.Is(0, "alpha")) {
          m.alpha = Finite(t.Float(1));
          // Name and value pairs may come in any order; the bound leaves room for a value after
          // the name.
          for (size_t k = 2; k + 1 < t.Count(); ++k) {
            float* to = t.Is(k, "ka") ? &m.ka : t.Is(k, "ks") ? &m.ks : t.Is(k, "exp") ? &m.exp
                                                  : t.Is(k, "ior") ? &m.ior : nullptr;
            if (to) *to = Finite(t.Float(++k));
          }
        } else if (t.Is(0, "texture:")) {
          // Split again without the comma, which may be part of a file name.
          Words p(line);
          m.texture = p.Count() > 1 ? p[1] : "";
        } else if (t.Is(0, "offset")) {
          m.offset[0] = Finite(t.Float(1)), m.offset[1] = Finite(t.Float(2));
          // The flags stand at word 6 after "repeats" and its two numbers, or at word 3 without
          // them.
          size_t k = 3;
          if (t.Is(k, "repeats")) {
            m.repeats[0] = Finite(t.Float(k + 1)), m.repeats[1] = Finite(t.Float(k + 2));
            k += 3;
          }
          if (t.Is(k, "flags")) m.textureFlags = uint8_t(t.Int(k + 1));
        } else {
          handedBack = true;  // the next header, perhaps
          break;
        }
      }
      materials_.push_back(std::move(m));
    } else if (Is(h, "Hidn", 0, 1)) {
      tag_TS_HIDDEN hidden{h.id, h.parent, 0};
      if (Next_Line(c, &line)) {
        Words t(line);
        if (t.Is(0, "Hidden")) hidden.flags = uint16_t(t.Int(1));
      }
      hiddens_.push_back(hidden);
    } else if (Is_End(h)) {
      break;
    } else {
      // Reached by meshes, materials and hidden marks of versions not read here, such as Mat1
      // V0.04.
      Skip_Ascii_Chunk(c, h.size);
    }
  }
}

// ---- material merge --------------------------------------------------------------------

int TRwts::CompareMaterials(const tag_MAT_LIST_TS& a, const tag_MAT_LIST_TS& b) {
  // Numbers closer than 0.000001 count as equal, so rounding in the text form does not keep
  // duplicates apart.
  auto f = [](float x, float y) { return std::fabs(double(x) - double(y)) < 0.000001 ? 0 : x < y ? -1 : 1; };
  if (!a.texture.empty() && !b.texture.empty()) {
    const int d = my_stricmp(a.texture.c_str(), b.texture.c_str());
    if (d) return d < 0 ? -1 : 1;
  }
  for (int k = 0; k < 3; ++k)
    if (int d = f(a.rgb[k], b.rgb[k])) return d;
  if (a.shader != b.shader) return a.shader < b.shader ? -1 : 1;
  if (a.facet != b.facet) return a.facet < b.facet ? -1 : 1;
  if (a.facetAngle != b.facetAngle) return a.facetAngle < b.facetAngle ? -1 : 1;
  const float av[5] = {a.alpha, a.ka, a.ks, a.exp, a.ior}, bv[5] = {b.alpha, b.ka, b.ks, b.exp, b.ior};
  for (int k = 0; k < 5; ++k)
    if (int d = f(av[k], bv[k])) return d;
  if (a.textureFlags != b.textureFlags) return a.textureFlags < b.textureFlags ? -1 : 1;
  for (int k = 0; k < 2; ++k)
    if (int d = f(a.offset[k], b.offset[k])) return d;
  for (int k = 0; k < 2; ++k)
    if (int d = f(a.repeats[k], b.repeats[k])) return d;
  return 0;
}

void TRwts::MergeMaterials() {
  if (materials_.size() < 2) return;
  vexa_->SetStatusbarText("Checking for Duplicate Materials");
  // Materials are compared within one group, or within one object where there is no group.
  auto key = [&](int i) { return materials_[size_t(i)].groupKey ? materials_[size_t(i)].groupKey
                                                                 : materials_[size_t(i)].ownerId; };
  // Indexes are sorted, not the materials: `merged` refers to places in the list, which must keep
  // its file order.
  std::vector<int> order(materials_.size());
  std::iota(order.begin(), order.end(), 0);
  // A tolerance comparison is not a strict order; a stable merge sort keeps file order among near-equals.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (key(a) != key(b)) return key(a) < key(b);
    return CompareMaterials(materials_[size_t(a)], materials_[size_t(b)]) < 0;
  });
  for (size_t i = 0; i < order.size();) {
    const int first = order[i];
    size_t j = i + 1;
    // Key 0 means neither group nor owner, so such a material is left alone. The others are
    // compared with the first of the run, not their neighbour, so small steps cannot add up: of 0,
    // 0.0000008 and 0.0000016 the third starts a new run.
    if (key(first) != 0)
      for (; j < order.size() && key(order[j]) == key(first) &&
             CompareMaterials(materials_[size_t(first)], materials_[size_t(order[j])]) == 0;
           ++j)
        materials_[size_t(order[j])].merged = first;
    i = j;
  }
  vexa_->SetStatusbarText(".");
}
