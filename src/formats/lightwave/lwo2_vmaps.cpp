// Texture coordinates, vertex colours and vertex normals as LWO2 vertex
// maps: one value per point (VMAP), and the corners whose value differs from
// their point's (VMAD), corners visited in the order of the polygons.
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lightwave_settings.h"
#include "formats/lightwave/lwo2_writer.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "model/paged.h"

namespace {
// A difference of exactly the tolerance still counts as equal.
constexpr float kTolerance = 1e-6f;

// The corner values of a written polygon: its face's three corners and, for
// a quad, the partner's second corner. The values are copied into `held`,
// which `out` points into.
template <int N, class Get>
void Corners(int n, const tag_CONNECTS* faces, const tag_CONNECT* face, const tag_CONNECT* mate, Get get,
             tag_FACE_EXTRA (&held)[2], const float* out[4]) {
  // `held` must live as long as `out` is read. For a quad the four values are the face's corners
  // 0, 1, 2 and the partner's corner 1, the order in which the polygon's point indices come; for a
  // triangle out[3] stays unset.
  held[0] = Face_Extra(faces, face);
  for (int k = 0; k < 3; ++k) out[k] = get(held[0], k);
  if (n == 4 && mate) {
    held[1] = Face_Extra(faces, mate);
    out[3] = get(held[1], 1);
  }
}

template <int N>
bool Differs(const float* a, const float* b, int compared) {
  // 0.5 against 0.500002 differs, while a difference that is no number compares as false and so
  // counts as equal.
  for (int k = 0; k < compared; ++k)
    if (std::fabs(a[k] - b[k]) > kTolerance) return true;
  return false;
}

// These return pointers into the record they are given, not copies, so the record must outlive
// them.
const float* Uv_Of(const tag_FACE_EXTRA& f, int k) { return f.uv[k]; }
const float* Colour_Of(const tag_FACE_EXTRA& f, int k) { return f.colors[k]; }
const float* Normal_Of(const tag_FACE_EXTRA& f, int k) { return f.normals[k]; }
}  // namespace

// Answers from what Build_Maps recorded, so it is false before that has run and for a grid, which
// has no such maps. The output settings are already part of the flags.
bool Lw2Writer::Layer_Has_Map(tag_DXF_LAYER* layer, Lw_Map kind) const {
  bool has = false;
  g.Chunks_Of_Kind(layer, Lw_Kind::kMesh, [&](tag_DXF_DATA* c) {
    auto it = maps.find(c);
    if (it == maps.end()) return;
    has = has || (kind == Lw_Map::kUv ? it->second.hasUv : kind == Lw_Map::kColour ? it->second.hasColour
                                                                                     : it->second.hasNormal);
  });
  return has;
}

// The first corner to reach a point sets the point's value; later corners that disagree are only
// counted here, and VMAD finds them again by the same comparison.
void Lw2Writer::Build_Maps() {
  // With RGB output alpha is not written, so corners that differ in alpha alone must not count, or
  // VMAD would repeat the point's own colour.
  const int compareColour = v.set.lwo.vertexRgbOut ? 3 : 4;
  for (tag_DXF_DATA* c = g.list; c; c = c->next) {
    if (Lw_Geometry::Kind_Of(c) != Lw_Kind::kMesh) continue;
    bool uv = false, colour = false;
    // One flagged face is enough to give the whole chunk a map; the scan stops once both kinds are
    // found.
    for (int i = 0; i < c->faceCount && (!uv || !colour); ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      uv = uv || f->uvFlag;
      colour = colour || f->vColorFlag;
    }
    uv = uv && v.set.out.uvOut;
    colour = colour && v.set.out.vertexColorsOut;
    // A chunk without an entry in `maps` is read everywhere as having no maps.
    if (!uv && !colour && !normals) continue;
    Lw_Chunk_Maps* cm = nullptr;
    try {
      cm = &maps[c];
      if (uv) cm->uv.entries.assign(size_t(c->vertexCount), {});
      if (colour) cm->colour.entries.assign(size_t(c->vertexCount), {});
      if (normals) cm->normal.entries.assign(size_t(c->vertexCount), {});
    } catch (...) {
      // The raised error count is what makes Write_LW2_LXO_File stop after this return.
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("vertex maps", uint64_t(c->vertexCount) * 32);
      return;
    }
    // Set only after all the arrays exist, so a chunk whose allocation failed does not claim maps.
    cm->hasUv = uv;
    cm->hasColour = colour;
    cm->hasNormal = normals;
    auto visit = [&](auto& map, const float* const* corners, int n, const uint32_t* idx, int compared) {
      constexpr int N = int(sizeof map.entries[0].value / sizeof(float));
      for (int k = 0; k < n; ++k) {
        // For a point whose corners bring u = 0, 0 and 1, the first sets 0, the second agrees and
        // the third raises `differing` to 1, which becomes one VMAD entry.
        auto& e = map.entries[idx[k]];
        if (!e.set) {
          std::memcpy(e.value, corners[k], sizeof e.value);
          e.set = true;
        } else if (Differs<N>(e.value, corners[k], compared)) {
          ++map.differing;
        }
      }
    };
    // VMAD walks the polygons through the same call, so both see the same corners and partners.
    g.Polygons(c, Lw_Kind::kMesh,
               [&](int n, const uint32_t* idx, const tag_CONNECT* face, const tag_CONNECT* mate, int32_t) {
                 const float* corners[4];
                 tag_FACE_EXTRA held[2];
                 if (uv) {
                   Corners<2>(n, c->faces, face, mate, Uv_Of, held, corners);
                   visit(cm->uv, corners, n, idx, 2);
                 }
                 if (colour) {
                   Corners<4>(n, c->faces, face, mate, Colour_Of, held, corners);
                   visit(cm->colour, corners, n, idx, compareColour);
                 }
                 if (normals) {
                   Corners<3>(n, c->faces, face, mate, Normal_Of, held, corners);
                   visit(cm->normal, corners, n, idx, 3);
                 }
               });
  }
}

namespace {
// One map value as written: u, v; r, g, b (a); a normal as x, z, -y, after
// the output factors.
void Values(Lw_Out& out, Lw_Map kind, const float* value, bool rgb, const TIoPart& io) {
  switch (kind) {
    case Lw_Map::kUv:
      out.F4(value[0]);
      out.F4(value[1]);
      break;
    case Lw_Map::kColour:
      for (int k = 0; k < (rgb ? 3 : 4); ++k) out.F4(value[k]);
      break;
    case Lw_Map::kNormal: {
      // The scaling works in place, so it gets a copy and the stored map value stays as it was.
      float n[3] = {value[0], value[1], value[2]};
      io.Scale_Normal_By_OutFactor(n);
      // The axes are turned for the file: a scaled normal of (0, 1, 0) is written as 0, 0, -1.
      out.F4(n[0]);
      out.F4(n[2]);
      out.F4(-n[1]);
      break;
    }
  }
}
}  // namespace

// Writes just the entries; type, dimension and name come from the caller, which is why Size_Pass
// adds their bytes to what it counts here.
void Lw2Writer::VMAP(Lw_Out& out, const tag_LW2_OUT_LAYER& r, Lw_Map kind) const {
  if (grid) {
    // The grid's own texture map, one entry per sampled point.
    if (kind != Lw_Map::kUv || !v.set.out.uvOut || !r.layer->origLD.textureDir[0]) return;
    // The grid output writes straight to the stream, so what is still buffered has to go first.
    out.Flush();
    if (out.Counting()) {
      // An entry is the point's index and two floats: 10 bytes up to point 65279, 12 from 65280
      // on.
      for (int64_t p = 0; p < r.meshPointCount; ++p) out.Raw(nullptr, Lw_Out::VX_Size(uint32_t(p)) + 8);
    } else {
      v.TerrainFormats().aka_Write_UVs_From_DEM(out.Stream());
    }
    return;
  }
  const bool rgb = v.set.lwo.vertexRgbOut != 0;
  int64_t base = 0;
  g.Chunks_Of_Kind(r.layer, Lw_Kind::kMesh, [&](tag_DXF_DATA* c) {
    auto it = maps.find(c);
    if (it != maps.end()) {
      const Lw_Chunk_Maps& cm = it->second;
      auto write = [&](const auto& map) {
        // Every point of the chunk gets an entry, including one that no polygon corner has set.
        for (size_t i = 0; i < map.entries.size(); ++i) {
          out.VX(uint32_t(base + int64_t(i)));
          Values(out, kind, map.entries[i].value, rgb, v.Io());
        }
      };
      if (kind == Lw_Map::kUv && cm.hasUv) write(cm.uv);
      if (kind == Lw_Map::kColour && cm.hasColour) write(cm.colour);
      if (kind == Lw_Map::kNormal && cm.hasNormal) write(cm.normal);
    }
    // Chunks without this map still move the base, as their points are in PNTS too. With chunks of
    // 100 and 50 points and a map on the second only, the first entry is for point 100.
    base += c->vertexCount;
  });
}

void Lw2Writer::VMAD(Lw_Out& out, const tag_LW2_OUT_LAYER& r, Lw_Map kind) const {
  // A grid has one value per sampled point, so no corner can differ.
  if (grid) return;
  const bool rgb = v.set.lwo.vertexRgbOut != 0;
  const int compareColour = rgb ? 3 : 4;
  int64_t base = 0, polygon = 0;
  g.Chunks_Of_Kind(r.layer, Lw_Kind::kMesh, [&](tag_DXF_DATA* c) {
    auto it = maps.find(c);
    const Lw_Chunk_Maps* cm = it != maps.end() ? &it->second : nullptr;
    // With nothing counted as differing, the corner comparison is skipped for the whole chunk.
    const bool has = cm && (kind == Lw_Map::kUv ? cm->hasUv && cm->uv.differing
                            : kind == Lw_Map::kColour ? cm->hasColour && cm->colour.differing
                                                      : cm->hasNormal && cm->normal.differing);
    g.Polygons(c, Lw_Kind::kMesh,
               [&](int n, const uint32_t* idx, const tag_CONNECT* face, const tag_CONNECT* mate, int32_t) {
                 if (has) {
                   const float* corners[4];
                   tag_FACE_EXTRA held[2];
                   const float* point[4];
                   int compared = 2;
                   if (kind == Lw_Map::kUv) {
                     Corners<2>(n, c->faces, face, mate, Uv_Of, held, corners);
                     for (int k = 0; k < n; ++k) point[k] = cm->uv.entries[idx[k]].value;
                   } else if (kind == Lw_Map::kColour) {
                     Corners<4>(n, c->faces, face, mate, Colour_Of, held, corners);
                     for (int k = 0; k < n; ++k) point[k] = cm->colour.entries[idx[k]].value;
                     compared = compareColour;
                   } else {
                     Corners<3>(n, c->faces, face, mate, Normal_Of, held, corners);
                     for (int k = 0; k < n; ++k) point[k] = cm->normal.entries[idx[k]].value;
                     compared = 3;
                   }
                   for (int k = 0; k < n; ++k) {
                     // Must be the test Build_Maps counted with; a stricter one there would let
                     // this chunk be skipped although corners differ.
                     if (!Differs<4>(point[k], corners[k], compared)) continue;
                     out.VX(uint32_t(base + idx[k]));
                     out.VX(uint32_t(polygon));
                     Values(out, kind, corners[k], rgb, v.Io());
                   }
                 }
                 // Counted for chunks without the map as well. The number is the polygon's place
                 // in POLS, which holds because mesh polygons come first there.
                 ++polygon;
               });
    base += c->vertexCount;
  });
}
