// Binary STL: blocks of an 80-byte header, a facet count and 50-byte facet
// records, read through a small window, each facet decoded a few ahead of
// its use.
#include "formats/mesh/rwstl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/mesh/stl_internal.h"
#include "io/byte_reader.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/names.h"

namespace {
constexpr uint64_t kWindowFacets = 1024;  // 50 KB: kept in the caches while its facets are read
constexpr uint64_t kFacetsAhead = 4;

// The name of a block from its 80-byte header, up to its first zero byte;
// trailing blanks, '_' and '-' dropped, first character kept.
std::string HeaderName(const uint8_t* header, const char* fallback) {
  const char* text = reinterpret_cast<const char*>(header);
  size_t n = 0;
  while (n < 80 && text[n]) ++n;
  if (n < 2) return fallback;
  while (n > 1 && (text[n - 1] == ' ' || text[n - 1] == '_' || text[n - 1] == '-')) --n;
  return std::string(text, n);
}
}  // namespace

void TRwstl::Read_Binary(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Without a memory copy the stream's own size bounds the facet counts.
  int64_t fileSize = inBuf_.base ? inBuf_.size : v.inputFileSize;
  std::vector<uint8_t> window;
  try {
    window.resize(kWindowFacets * kStlFacetBytes);
  } catch (const std::bad_alloc&) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("STL: facets", kWindowFacets * kStlFacetBytes);
    return;
  }
  // A facet's corners y up, a NaN or infinity read as 0; when shared, their
  // hashes too, and their table slots asked for.
  auto decode = [this](const uint8_t* facet, Corners* out) {
    TByteReader in(facet, kStlFacetBytes, TByteReader::kLittleEndian);
    in.Skip(12);  // the normal
    for (int k = 0; k < 3; ++k) {
      float xyz[3] = {in.F32(), in.F32(), in.F32()};
      for (float& x : xyz)
        if (!std::isfinite(x)) x = 0.0f;
      double* q = out->p[k];
      q[0] = xyz[0], q[1] = -xyz[2], q[2] = xyz[1];
      if (!share_) continue;
      out->hash[k] = Float_Corner_Hash(xyz[0], -xyz[2], xyz[1]);
      positions_.Prefetch_Hash(out->hash[k]);
    }
  };
  constexpr uint64_t kAhead = 8;  // more than kFacetsAhead
  Corners ahead[kAhead];
  for (;;) {
    uint8_t header[80];
    if (v.Io().MyFileRead(stream, header, 80, &inBuf_) <= 0) return;
    solidName_ = HeaderName(header, v.defaultObjectName);
    uint8_t countBytes[4];
    if (v.Io().MyFileRead(stream, countBytes, 4, &inBuf_) < 4) return;
    uint64_t n = TByteReader(countBytes, sizeof countBytes, TByteReader::kLittleEndian).U32();
    // A count larger than the bytes left describes facets that are not
    // there: such a block is no STL block, and reading ends before it.
    int64_t left = fileSize - v.Io().MyFileTell(stream, &inBuf_);
    uint64_t present = left > 0 ? uint64_t(left) / kStlFacetBytes : 0;
    if (n > present) return;
    tag_DXF_DATA* c = Create_DXF_Data(int(n));
    if (!c) return;
    m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
    Begin_Vertices(c);
    // Every way out of the block ends its vertices.
    struct EndVertices {
      TRwstl* reader;
      ~EndVertices() { reader->End_Block_Vertices(); }
    } endVertices{this};
    for (uint64_t i = 0; i < n;) {
      const uint64_t want = std::min<uint64_t>(n - i, kWindowFacets);
      const int64_t got = v.Io().MyFileRead(stream, window.data(), int64_t(want) * kStlFacetBytes, &inBuf_);
      const uint64_t whole = got > 0 ? uint64_t(got) / kStlFacetBytes : 0;
      // Facets are decoded a few ahead of their use: a new position's
      // table slot is a miss at any size that matters, asked for when its
      // facet is decoded, it comes while the facets before it are put.
      for (uint64_t f = 0; f < std::min(whole, kFacetsAhead); ++f) decode(window.data() + f * kStlFacetBytes, &ahead[f]);
      for (uint64_t f = 0; f < whole; ++f) {
        if (f + kFacetsAhead < whole)
          decode(window.data() + (f + kFacetsAhead) * kStlFacetBytes, &ahead[(f + kFacetsAhead) % kAhead]);
        const Corners& corners = ahead[f % kAhead];
        if (share_)
          Put_Facet(corners);
        else
          for (int k = 0; k < 3; ++k) Put_Vertex(corners.p[k][0], corners.p[k][1], corners.p[k][2]);
        m->runVertexCount += 3;
        m->runEdgeCount += 3;
        m->runFaceCount += 1;
        Count_Line(stream);
      }
      // A read that ends inside a facet ends the reading.
      if (whole < want) return;
      i += whole;
    }
    if (v.errorCount) return;
  }
}
