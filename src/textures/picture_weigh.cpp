// Pictures weighed from their headers against the program's picture limits
// and the read's budget, and brought to the format their output needs.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "app/vexabase.h"
#include "io/byte_reader.h"
#include "io/read_budget.h"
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

bool Picture_Set_Format(TVexaBase& core, const char* path, TMy_Bitmap* picture, int pixelFormat) {
  if (!picture || picture->GetEmpty()) return false;
  if (picture->SetPixelFormat(pixelFormat)) return true;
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

// A field past the bytes given reads as 0, which is no size.
bool Picture_Header_Size(const uint8_t* b, size_t n, int64_t* width, int64_t* height) {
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
  if (starts("II*\0", 4) || starts("MM\0*", 4)) {
    TByteReader& t = b[0] == 'I' ? le : be;
    const size_t ifd = t.U32_At(4);
    if (t.Short() || ifd + 2 > n) return false;
    int64_t w = 0, h = 0;
    for (size_t i = 0, count = t.U16_At(ifd); i < count && ifd + 2 + 12 * i + 12 <= n; ++i) {
      const size_t e = ifd + 2 + 12 * i;
      const uint32_t tag = t.U16_At(e), type = t.U16_At(e + 2);
      const int64_t value = type == 3 ? t.U16_At(e + 8) : type == 4 ? t.U32_At(e + 8) : 0;
      if (tag == 256) w = value;
      if (tag == 257) h = value;
    }
    return give(w, h);
  }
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
