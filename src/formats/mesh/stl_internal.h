// Shared pieces of the STL reader's and writer's source files.
#pragma once

#include <bit>
#include <cstdint>

#include "formats/kit/mesh_common.h"
#include "formats/mesh/rwstl.h"
#include "geometry/position_hash.h"
#include "model/paged.h"
#include "model/records.h"

// The bytes of a binary facet record.
constexpr int kStlFacetBytes = 50;

// A binary file's corners are floats: their bits hash in one mix, not the
// three a double position takes. -0 and +0 are one place.
inline uint32_t Float_Corner_Hash(float x, float y, float z) {
  auto bits = [](float f) { return uint64_t(std::bit_cast<uint32_t>(f + 0.0f)); };
  return uint32_t(Position_Mix((bits(x) << 32 | bits(y)) ^ bits(z) * 0x9E3779B97F4A7C15ull));
}

// Both readers count their lines (a binary file its facets) and show the
// progress: once a line, kept inline.
inline void TRwstl::Count_Line(uint64_t stream) {
  if (++lineCount_ > progressInterval_) {
    lineCount_ = 0;
    Mesh_Progress(*vexa_, stream, &inBuf_);
  }
}

// Once a corner: inlined where the readers put their corners.
[[gnu::always_inline]] inline void TRwstl::Put_Vertex(double x, double y, double z, uint32_t hash) {
  tag_DXF_DATA* c = chunk_;
  if (!c || stored_ >= 3 * c->faceCount) return;
  // A facet makes at most three new vertices.
  vertexPages_.Reach(uint64_t(share_ ? distinct_ + 3 : stored_ + 1) * sizeof(tag_FVECTOR));
  if (!share_) {
    if (tag_FVECTOR* vx = Get_Vertex(c->vertexs, stored_)) {
      vx->x = x;
      vx->y = y;
      vx->z = z;
    }
    ++stored_;
    return;
  }
  const int k = stored_ % 3;
  double* p = pending_.p[k];
  p[0] = x, p[1] = y, p[2] = z;
  pending_.hash[k] = hash;
  if (++stored_ % 3 == 0) Put_Facet();
}

inline uint32_t TRwstl::Corner_Hash(double x, double y, double z) const {
  return floatCorners_ ? Float_Corner_Hash(float(x), float(y), float(z)) : Position_Hash(x, y, z);
}

inline void TRwstl::Put_Vertex(double x, double y, double z) { Put_Vertex(x, y, z, share_ ? Corner_Hash(x, y, z) : 0); }

inline void TRwstl::Put_Facet() {
  stored_ -= 3;
  Put_Facet(pending_);
}
