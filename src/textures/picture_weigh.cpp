// Pictures weighed from their headers against the program's picture limits
// and the read's budget, and brought to the format their output needs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "io/byte_reader.h"
#include "io/read_budget.h"
#include "model/mystring.h"
#include "textures/pictures.h"
#include "ui/my_bitmap.h"

namespace {
constexpr int64_t kMiB = int64_t(1) << 20;
int copiesPerPixel = 0;

// The same picture is read again for each use (the texture check, the
// view, each writer): what is said of it is said once a read.
bool First_Said(const char* path) {
  static std::set<std::string> said;
  static int64_t read = -1;
  if (read != Read_Budget().Reads()) {
    said.clear();
    read = Read_Budget().Reads();
  }
  return said.insert(path ? path : "").second;
}

void Say(TVexaBase& core, const char* path, const char* reason, const char* outcome) {
  if (!First_Said(path)) return;
  char text[600];
  std::snprintf(text, sizeof text, "%s\n%s\n%s", path ? path : "", reason, outcome);
  core.aka_MessageBox(text, "Read File", MB_ICONWARNING);
}

// The pixels of a picture held at `bytesPerPixel`, rows padded as the
// program's pictures are.
int64_t Held_Bytes(int64_t width, int64_t height, int bytesPerPixel) {
  const int64_t row = Budget_Times(width, bytesPerPixel);
  return Budget_Times(row > INT64_MAX - 3 ? row : (row + 3) / 4 * 4, height);
}

// Whether a picture of this size fits the program's limits at
// `bytesPerPixel`; the reason is said when not.
bool Within_Limits(TVexaBase& core, const char* path, int64_t width, int64_t height, int bytesPerPixel,
                   const char* outcome) {
  char reason[300];
  const int64_t held = Held_Bytes(width, height, bytesPerPixel);
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    std::snprintf(reason, sizeof reason, "The picture of %lld x %lld pixels is larger than a picture may be: %d pixels "
                  "a side at most.", (long long)width, (long long)height, kMaxPictureSide);
  } else if (uint64_t(held) > kMaxPictureBytes) {
    std::snprintf(reason, sizeof reason, "The picture of %lld x %lld pixels would hold about %lld MB as %d-bit colour; "
                  "a picture may hold %lld MB at most.", (long long)width, (long long)height,
                  (long long)(held / kMiB), 8 * bytesPerPixel, (long long)(kMaxPictureBytes / kMiB));
  } else {
    return true;
  }
  Say(core, path, reason, outcome);
  return false;
}
}  // namespace

TPictureCopies::TPictureCopies(int bytesPerPixel) : outer_(copiesPerPixel) { copiesPerPixel += bytesPerPixel; }
TPictureCopies::~TPictureCopies() { copiesPerPixel = outer_; }

bool Picture_Weigh(TVexaBase& core, const char* path, int64_t width, int64_t height, int bytesPerPixel, int64_t bytes) {
  if (width <= 0 || height <= 0) return false;
  static const char kOutcome[] = "The picture is not read.";
  if (!Within_Limits(core, path, width, height, bytesPerPixel, kOutcome)) return false;
  bytes = Budget_Plus(bytes, Budget_Times(Budget_Times(width, height), copiesPerPixel));
  if (Read_Budget().Fits(bytes)) return true;
  if (!First_Said(path)) return false;
  char what[160];
  std::snprintf(what, sizeof what, "The picture of %lld x %lld pixels", (long long)width, (long long)height);
  Read_Budget_Say_Refused(core, path ? path : "", bytes, what, kOutcome);
  return false;
}

void Picture_Refused(TVexaBase& core, const char* path, const char* reason) {
  Say(core, path, reason, "The picture is not read.");
}

void Picture_Samples_Narrowed(TVexaBase& core, const char* path) {
  Say(core, path, "The picture holds 16-bit samples and the conversion 8 bits a pixel:",
      "each sample was taken at its upper 8 bits, so its heights and layers tell apart 256 levels, not 65536.");
}

bool Picture_Set_Format(TVexaBase& core, const char* path, TMy_Bitmap* picture, int pixelFormat) {
  if (!picture || picture->GetEmpty()) return false;
  TPictureProgress progress(core, path, picture->GetWidth(), picture->GetHeight(), "Converting");
  if (picture->SetPixelFormat(pixelFormat, [&](int row) { return progress.Row(row); })) return true;
  // Stopped by Esc or a request to close: nothing to say.
  if (progress.Stopped()) return false;
  if (pixelFormat != pf8bit && pixelFormat != pf24bit && pixelFormat != pf32bit) return false;
  static const char kOutcome[] = "The picture is left out.";
  const int64_t width = picture->GetWidth(), height = picture->GetHeight();
  const int bytesPerPixel = pixelFormat == pf32bit ? 4 : pixelFormat == pf24bit ? 3 : 1;
  if (!Within_Limits(core, path, width, height, bytesPerPixel, kOutcome)) return false;
  char reason[300];
  std::snprintf(reason, sizeof reason, "Memory could NOT be allocated to make the picture of %lld x %lld pixels %d-bit "
                "colour.", (long long)width, (long long)height, 8 * bytesPerPixel);
  Say(core, path, reason, kOutcome);
  return false;
}

bool Picture_True_Colour(TVexaBase& core, const char* path, TMy_Bitmap* picture) {
  if (!picture || picture->GetEmpty()) return false;
  const int format = picture->GetPixelFormat();
  return format == pf24bit || format == pf32bit || Picture_Set_Format(core, path, picture, pf24bit);
}

namespace {
// The bytes [at, at + k) of a picture whose first `n` are `b`: from them when
// they hold them, else through `more`; fewer (none) where the file ends.
std::vector<uint8_t> Picture_Bytes_At(const uint8_t* b, size_t n, const TPictureBytesAt& more, uint64_t at, size_t k) {
  std::vector<uint8_t> bytes;
  if (at <= n) {
    bytes.assign(b + at, b + at + std::min<uint64_t>(k, n - at));
    if (bytes.size() == k || !more) return bytes;
  } else if (!more) {
    return bytes;
  }
  bytes.resize(k);
  bytes.resize(more(at, bytes.data(), k));
  return bytes;
}

// A side of a TIFF as libtiff reads it: one value of any integer type, in
// the entry's field or, when it does not fit there, where the field says.
// Any other type or count, or a value out of libtiff's range, is no side.
int64_t Tiff_Side(TByteReader& t, size_t e, bool big, const uint8_t* b, size_t n, const TPictureBytesAt& more,
                  TByteReader::Order order) {
  const uint32_t type = t.U16_At(e + 2);
  const uint64_t count = big ? t.U64_At(e + 4) : t.U32_At(e + 4);
  const size_t field = e + (big ? 12 : 8);
  if (count != 1) return 0;
  int64_t v = 0;
  switch (type) {
    case 1: v = t.U8_At(field); break;  // BYTE
    case 6: v = int8_t(t.U8_At(field)); break;  // SBYTE
    case 3: v = t.U16_At(field); break;  // SHORT
    case 8: v = t.I16_At(field); break;  // SSHORT
    case 4: case 13: v = t.U32_At(field); break;  // LONG, IFD
    case 9: v = t.I32_At(field); break;  // SLONG
    case 16: case 17: case 18: {  // LONG8, SLONG8, IFD8
      uint64_t u = 0;
      if (big) {
        u = t.U64_At(field);
      } else {
        const std::vector<uint8_t> at = Picture_Bytes_At(b, n, more, t.U32_At(field), 8);
        TByteReader r(at.data(), at.size(), order);
        u = r.U64_At(0);
        if (r.Short()) return 0;
      }
      // A negative SLONG8 reads past the range too.
      if (u > uint64_t(UINT32_MAX)) return 0;
      v = int64_t(u);
      break;
    }
    default: return 0;
  }
  return v > 0 && v <= int64_t(UINT32_MAX) ? v : 0;
}

// The size in the first directory of a TIFF (classic or BigTIFF, either byte
// order), read where its offset says: libtiff writes it after the image
// data, past any head a caller reads. Only whole entries are read; libtiff
// takes no directory of more entries than this, and of a tag given twice
// keeps the first.
bool Tiff_Header_Size(const uint8_t* b, size_t n, const TPictureBytesAt& more, int64_t* width, int64_t* height) {
  constexpr uint64_t kMaxEntries = 4096;
  const TByteReader::Order order = b[0] == 'I' ? TByteReader::kLittleEndian : TByteReader::kBigEndian;
  TByteReader head(b, n, order);
  const bool big = head.U16_At(2) == 43;
  const uint64_t directory = big ? head.U64_At(8) : head.U32_At(4);
  if (head.Short() || (big && (head.U16_At(4) != 8 || head.U16_At(6) != 0))) return false;
  const size_t countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12;
  const std::vector<uint8_t> countField = Picture_Bytes_At(b, n, more, directory, countBytes);
  TByteReader c(countField.data(), countField.size(), order);
  const uint64_t count = std::min(big ? c.U64_At(0) : c.U16_At(0), kMaxEntries);
  if (c.Short() || directory > UINT64_MAX - countBytes) return false;
  const std::vector<uint8_t> entries =
      Picture_Bytes_At(b, n, more, directory + countBytes, size_t(count) * entryBytes);
  TByteReader t(entries.data(), entries.size(), order);
  int64_t w = 0, h = 0;
  bool wSeen = false, hSeen = false;
  for (size_t e = 0; e + entryBytes <= entries.size(); e += entryBytes) {
    const uint32_t tag = t.U16_At(e);
    bool* seen = tag == 256 ? &wSeen : tag == 257 ? &hSeen : nullptr;
    if (!seen || *seen) continue;
    *seen = true;
    (tag == 256 ? w : h) = Tiff_Side(t, e, big, b, n, more, order);
  }
  *width = w, *height = h;
  return w > 0 && h > 0;
}
}  // namespace

// A field past the bytes given reads as 0, which is no size.
bool Picture_Header_Size(const uint8_t* b, size_t n, int64_t* width, int64_t* height) {
  return Picture_Header_Size(b, n, {}, width, height);
}

bool Picture_Header_Size(const uint8_t* b, size_t n, const TPictureBytesAt& more, int64_t* width, int64_t* height) {
  TByteReader be(b, n, TByteReader::kBigEndian), le(b, n, TByteReader::kLittleEndian);
  auto starts = [&](const char* mark, size_t k) { return n >= k && std::memcmp(b, mark, k) == 0; };
  auto give = [&](int64_t w, int64_t h) {
    *width = w, *height = h;
    return w > 0 && h > 0;
  };
  if (starts("\x89PNG\r\n\x1a\n", 8)) {
    if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    return give(be.U32_At(16), be.U32_At(20));
  }
  if (starts("GIF8", 4)) return n >= 10 && give(le.U16_At(6), le.U16_At(8));
  if (starts("BM", 2)) {
    if (n < 26) return false;
    if (le.U32_At(14) == 12) return give(le.U16_At(18), le.U16_At(20));
    const int64_t h = le.I32_At(22);
    return give(le.I32_At(18), h < 0 ? -h : h);
  }
  if (starts("\xFF\xD8", 2)) {
    // Segments up to the frame header, which holds the size.
    for (size_t at = 2; at + 9 <= n;) {
      if (b[at] != 0xFF) return false;
      const uint8_t marker = b[at + 1];
      if (marker == 0xFF) {
        ++at;
        continue;
      }
      const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) return give(be.U16_At(at + 7), be.U16_At(at + 5));
      at += 2 + be.U16_At(at + 2);
    }
    return false;
  }
  if (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4))
    return Tiff_Header_Size(b, n, more, width, height);
  if (starts("FORM", 4)) {
    for (size_t at = 12; at + 12 <= n;) {
      const uint32_t size = be.U32_At(at + 4);
      if (std::memcmp(b + at, "BMHD", 4) == 0) return give(be.U16_At(at + 8), be.U16_At(at + 10));
      at += 8 + size + (size & 1);
    }
    return false;
  }
  return Picture_Bytes(b, n) && give(le.U16_At(12), le.U16_At(14));
}

bool Picture_File_Header_Size(const char* path, int64_t* width, int64_t* height) {
  *width = *height = 0;
  FILE* f = path ? my_fopen(path, "rb") : nullptr;
  if (!f) return false;
  uint8_t head[64 * 1024];
  const size_t n = std::fread(head, 1, sizeof head, f);
  const bool sized = Picture_Header_Size(head, n, [f](uint64_t at, uint8_t* to, size_t k) -> size_t {
    if (at > uint64_t(INT64_MAX) || fseeko(f, off_t(at), SEEK_SET) != 0) return 0;
    return std::fread(to, 1, k, f);
  }, width, height);
  std::fclose(f);
  return sized;
}
