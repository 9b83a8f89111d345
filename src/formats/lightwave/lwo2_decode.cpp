// One LWO2 polygon list becomes mesh, line and point-cloud chunks: each
// polygon goes through the LightWave polygon builder with its surface's
// texture coordinates, colours and normals staged on the work vertices
// (per-polygon VMAD values only while that polygon is built); the work
// data is then split into one group of chunks per surface tag.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "formats/lightwave/lw_polygons.h"
#include "formats/lightwave/rwlw.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "geometry/pf_take.h"
#include "layers/layers_part.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {
// A map record can be used when its index arrays and values exist.
template <class R>
bool Usable(const R* r) {
  // The requires tests look at the record type at compile time, so one template serves the six map
  // kinds: polygonIndex is asked for only where the type has it (the VMAD kinds), and then the one
  // value array the type carries decides.
  if (!r || !r->pointIndex) return false;
  if constexpr (requires { r->polygonIndex; })
    if (!r->polygonIndex) return false;
  if constexpr (requires { r->texel; }) return r->texel != nullptr;
  if constexpr (requires { r->rgba; }) return r->rgba != nullptr;
  if constexpr (requires { r->normal; }) return r->normal != nullptr;
  return false;
}

// Matches on name and layer number together, because two layers may hold maps of the same name
// whose point indices mean different points. The comparison is case-sensitive, the first match
// wins, records without a name are passed over, and a null list gives null.
template <class R>
R* Find_Map(R* list, int capacity, const char* name, uint32_t layerNumber) {
  for (int i = 0; list && i < capacity; ++i)
    if (list[i].mapName && list[i].layerNumber == layerNumber && std::strcmp(list[i].mapName, name) == 0)
      return &list[i];
  return nullptr;
}
// The first map of the kind read for the layer.
template <class R>
const R* Find_Layer_Map(const R* list, int capacity, uint32_t layerNumber) {
  // The name plays no part here, so with two maps of a kind on one layer the one earlier in the
  // list is used.
  for (int i = 0; list && i < capacity; ++i)
    if (list[i].layerNumber == layerNumber) return &list[i];
  return nullptr;
}

// Tests components, not length: (0.00005, 0, 0) counts as zero, (0, 0.001, 0) does not.
bool Zero_Normal(const float n[3]) {
  return std::fabs(n[0]) < 0.0001f && std::fabs(n[1]) < 0.0001f && std::fabs(n[2]) < 0.0001f;
}
}  // namespace

// Has to run again for each layer, before its lists are decoded, since the result depends on
// layer_.layerNumber. The pointers go into the map lists and own nothing.
void TRwlw::Set_SurfData_Map_Pointers() {
  for (int i = 0; surfData_ && i < surfCount_; ++i) {
    tag_LW_SURFDATA& s = surfData_[i];
    // Cleared first, so a surface that has no map on this layer does not keep the pointer found
    // for the layer before.
    s.vmapTxuv = nullptr;
    s.vmadTxuv = nullptr;
    s.vmapRgb = s.vmapRgba = nullptr;
    s.vmadRgb = s.vmadRgba = nullptr;
    const uint32_t layer = layer_.layerNumber;
    if (s.hasTexture && s.blokName) {
      s.vmapTxuv = Find_Map(vmapTxuv_.list, vmapTxuv_.capacity, s.blokName, layer);
      s.vmadTxuv = Find_Map(vmadTxuv_.list, vmadTxuv_.capacity, s.blokName, layer);
    }
    if (s.nameRgb) {
      s.vmapRgb = Find_Map(vmapRgb_.list, vmapRgb_.capacity, s.nameRgb, layer);
      s.vmadRgb = Find_Map(vmadRgb_.list, vmadRgb_.capacity, s.nameRgb, layer);
    }
    if (s.nameRgba) {
      s.vmapRgba = Find_Map(vmapRgba_.list, vmapRgba_.capacity, s.nameRgba, layer);
      s.vmadRgba = Find_Map(vmadRgba_.list, vmadRgba_.capacity, s.nameRgba, layer);
    }
  }
}

// Frees the per-polygon arrays of one list and leaves polygonData alone, which lies inside the
// input buffer. An index outside the lists is ignored.
void TRwlw::Free_PtagSurfData(int index) {
  if (!pols2List_ || index < 0 || index >= pols2Count_) return;
  tag_LWO2_POLS_LIST& list = pols2List_[index];
  Model_Free(list.ptagSurface);
  Model_Free(list.cloudData);
  list.ptagSurface = list.cloudData = nullptr;
}

// The work of one DecodeChunk_LWO2_POLS call. Everything it makes goes on
// every way out (Clean_Up).
struct TRwlw::PolsDecode {
  // First and last entry of each polygon in one VMAD record.
  struct Ranges {
    // Both hold entry indices into the VMAD record, one slot per polygon of the list; -1 in first
    // means that the polygon has no values of its own.
    std::vector<int32_t> first, last;
    bool Make(int polygons) {
      try {
        first.assign(size_t(polygons), -1);
        last.assign(size_t(polygons), -1);
        return true;
      } catch (...) {
        return false;
      }
    }
    template <class R>
    void Build(const R* r) {
      // The same two arrays are reused for one record after another, so the marks of the previous
      // record have to go first.
      std::fill(first.begin(), first.end(), -1);
      std::fill(last.begin(), last.end(), -1);
      const int64_t n = int64_t(first.size());
      for (int32_t e = 0; e < r->entryCount; ++e) {
        // Widened to 64 bits so that a huge unsigned index stays positive and fails the upper
        // bound instead of turning negative. Entries for polygons outside the list are skipped.
        const int64_t p = r->polygonIndex[e];
        if (p < 0 || p >= n) continue;
        // With polygon indices 4, 4, 7, 4 this gives first[4] = 0 and last[4] = 3. Each then
        // visits entries 0 and 1 for polygon 4 and stops at the 7, so entry 3 is not used.
        if (first[size_t(p)] < 0) first[size_t(p)] = e;
        last[size_t(p)] = e;
      }
    }
    // Entries of polygon p: the first unbroken run of them.
    template <class R, class F>
    void Each(const R* r, int p, F f) const {
      if (p < 0 || size_t(p) >= first.size()) return;
      // A polygon without entries has first = -1, which ends the loop before it starts.
      for (int32_t e = first[size_t(p)]; e >= 0 && e <= last[size_t(p)] && e < r->entryCount; ++e) {
        if (r->polygonIndex[e] != uint32_t(p)) break;
        f(e);
      }
    }
  };

  // Values a per-polygon override replaced, per work vertex.
  struct Saved {
    // Kept as float although the vertex triples are double; the VMAP normals staged there were
    // float to begin with, so they come back unchanged.
    float normal[3];
    float u, v;
    float rgba[4];
  };

  TRwlw& rw;
  TVexaBase& v;
  tag_OBJECT_DATA* m;
  tag_LWO2_POLS_LIST& list;
  const Paged_At<tag_FVECTORS> V{m->pfVertices, m->pfVertexCount};
  tag_LW_COMMON polygon{};
  std::vector<Saved> saved = {};
  Ranges txuvRanges = {}, rgbaRanges = {}, normRanges = {};
  bool haveTxuvRanges = false, haveRgbaRanges = false, haveNormRanges = false;
  bool wantUv = false, wantColour = false, wantNormals = false;
  const tag_LWO2_VMAP_NORM_LIST* normVmap = nullptr;
  const tag_LWO2_VMAD_NORM_LIST* normVmad = nullptr;
  // One-vertex polygons, noted for the point clouds.
  std::vector<uint8_t> isPoint = {};

  // Called after success and after a failure in any stage. By then Hand_Over_Work_Data has set
  // pfVertices to null if it gave the points away, so Clear_PF_Data does not find them there.
  void Clean_Up() {
    v.lwoVertexTexture = 0;
    m->rgbaFlag = 0;
    m->vertexNormalsInVertices = 0;
    v.Storage().Free_lwc_Points32(polygon.points);
    v.Storage().Clear_PF_Data();
    v.Storage().Free_LW_Special();
    v.Storage().Free_rgbaList();
  }
  // Tags are 1-based, so tag 1 is tagsList_[0]. Tag 0 and numbers past the end give null, as does
  // a tag without a surface.
  tag_LW_SURFDATA* Tag_Surface(uint32_t t) const {
    return t >= 1 && t <= uint32_t(rw.tagsCount_) ? rw.tagsList_[t - 1].surface : nullptr;
  }
  bool Make_Ranges(Ranges& r, const char* label) {
    // The 8 bytes per polygon in the message are the two 32-bit arrays of Ranges.
    if (r.Make(list.polygonCount)) return true;
    v.errorCount = 1;
    v.Display_OutOfMemory_Msg64(label, Model_ByteCount(list.polygonCount, 8));
    return false;
  }
  bool Alloc_Work();
  bool Alloc_Maps();
  void Normal_Ranges();
  bool Fill_Vertices();
  void Decode_Tag(int t, int& e);
  void Build_Polygon(int p, const tag_LWO2_VMAD_TXUV_LIST* txuvVmad, const tag_LWO2_VMAD_COLOR_LIST* colourVmad,
                     int& e);
};

// The work arrays of the list; false when one could not be made.
bool TRwlw::PolsDecode::Alloc_Work() {
  // The allocation calls take no sizes, so the counts must stand in the model before them. After
  // one failure the later calls are skipped, and errorCount tells the result.
  m->pfVertexCount = m->polyVertexCount;
  m->pfEdgeCount = list.edgeEstimate;
  m->pfFaceCount = list.triangleCount;
  v.Storage().Alloc_PF_Vertexs();
  if (!v.errorCount) v.Storage().Alloc_PF_Edges();
  if (!v.errorCount) v.Storage().Alloc_PF_Connects();
  return !v.errorCount;
}

// The colour list, the per-polygon ranges of the VMADs in use and the saved
// values; false when one could not be made.
bool TRwlw::PolsDecode::Alloc_Maps() {
  // Only tags in use are asked, and only maps that Set_SurfData_Map_Pointers found on this layer
  // count, so a list without maps pays for none of the arrays below.
  for (int t = 0; t < rw.tagsCount_; ++t) {
    const tag_LW_SURFDATA* s = rw.tagsList_[t].used ? rw.tagsList_[t].surface : nullptr;
    if (!s) continue;
    wantUv = wantUv || (s->hasTexture && (s->vmapTxuv || s->vmadTxuv));
    wantColour = wantColour || (s->hasRgb && (s->vmapRgb || s->vmadRgb)) ||
                 (s->hasRgba && (s->vmapRgba || s->vmadRgba));
  }
  if (wantColour) {
    // One colour per work vertex: rgbaCount is set before the allocation, and a list still held
    // from earlier is released before its count is overwritten.
    v.Storage().Free_rgbaList();
    m->rgbaCount = m->pfVertexCount;
    v.Storage().Alloc_rgbaList();
  }
  // Per-polygon lists only when some polygon's surface has a VMAD of the kind.
  auto anyPolygon = [&](auto test) {
    // Stops at the first polygon that passes the test. A map that belongs to a surface no polygon
    // of this list uses therefore costs no ranges.
    if (!list.ptagSurface || !rw.surfData_) return false;
    for (int p = 0; p < list.polygonCount; ++p)
      if (const tag_LW_SURFDATA* s = Tag_Surface(list.ptagSurface[p]); s && test(s)) return true;
    return false;
  };
  if (!v.errorCount && wantUv && rw.vmadTxuv_.list &&
      anyPolygon([](const tag_LW_SURFDATA* s) { return s->hasTexture && s->vmadTxuv; }))
    haveTxuvRanges = Make_Ranges(txuvRanges, "txuvIndexList");
  if (!v.errorCount && wantColour && (rw.vmadRgb_.list || rw.vmadRgba_.list) &&
      anyPolygon([](const tag_LW_SURFDATA* s) { return (s->hasRgb && s->vmadRgb) || (s->hasRgba && s->vmadRgba); }))
    haveRgbaRanges = Make_Ranges(rgbaRanges, "rgbaIndexList");
  Normal_Ranges();
  // Build_Polygon writes to saved only when a ranges flag is set, and each of those flags implies
  // one of these three wants, so saved has a slot for every work vertex whenever it is indexed.
  if (!v.errorCount && (wantUv || wantColour || wantNormals)) {
    try {
      saved.assign(size_t(m->pfVertexCount), Saved{});
    } catch (...) {
      ++v.errorCount;
    }
  }
  return !v.errorCount;
}

// The layer's normal maps: a VMAP for every polygon, a VMAD per polygon.
void TRwlw::PolsDecode::Normal_Ranges() {
  // Normal maps belong to the layer, not to a surface, so the VMAD ranges are built once here for
  // the whole list. Texture and colour ranges are rebuilt in Decode_Tag because their map changes
  // with the surface.
  if (!v.errorCount && (rw.vmapNorm_.list || rw.vmadNorm_.list) && list.ptagSurface && rw.surfData_) {
    normVmap = Find_Layer_Map(rw.vmapNorm_.list, rw.vmapNorm_.capacity, rw.layer_.layerNumber);
    normVmad = Find_Layer_Map(rw.vmadNorm_.list, rw.vmadNorm_.capacity, rw.layer_.layerNumber);
    if (!Usable(normVmap)) normVmap = nullptr;
    if (!Usable(normVmad)) normVmad = nullptr;
    wantNormals = normVmap != nullptr;
    if (normVmap || normVmad) {
      if (!Make_Ranges(normRanges, "normIndexList")) {
        // Without ranges both maps are dropped, so no later step half-applies normals. Make_Ranges
        // has already counted the error.
        normVmap = nullptr;
        normVmad = nullptr;
        wantNormals = false;
      } else if (normVmad) {
        haveNormRanges = true;
        wantNormals = true;
        normRanges.Build(normVmad);
      }
    }
  }
}

// The layer's points as work vertices, with the VMAP normals; false when the
// work could not go on.
bool TRwlw::PolsDecode::Fill_Vertices() {
  for (int i = 0; i < m->pfVertexCount; ++i) {
    tag_FVECTOR* p = V(i);
    p->x = m->polyVertexs[i].x;
    p->y = m->polyVertexs[i].y;
    p->z = m->polyVertexs[i].z;
  }
  v.Storage().Alloc_LW_Special();
  if (v.errorCount) return false;
  // Placeholders until Decode_Tag sets the real tag and points for each polygon it builds.
  polygon.surface = 1;
  polygon.edgesOnly = 0;
  polygon.uvIndexes = nullptr;

  if (normVmap && wantNormals) {
    // Split_By_Tags reads this flag later to set hasNormals on the chunks.
    m->vertexNormalsInVertices = 1;
    for (int32_t e = 0; e < normVmap->entryCount; ++e)
      if (normVmap->pointIndex[e] < uint32_t(m->pfVertexCount) && V(int(normVmap->pointIndex[e]))) {
        // Normals are kept beside the vertices, not in them. A null return means there is no place
        // to write, and the list is given up.
        double* normal = Vertex_Aux_Set(m->pfVertices, int(normVmap->pointIndex[e]));
        if (!normal) return false;
        for (int k = 0; k < 3; ++k) normal[k] = normVmap->normal[e][k];
      }
  }

  // Point index 0 is valid, so a 0 in cloudData cannot say whether a polygon named a point.
  // isPoint records that separately, one byte per polygon.
  if (list.cloudData) {
    try {
      isPoint.assign(size_t(list.polygonCount), 0);
    } catch (...) {
      ++v.errorCount;
      return false;
    }
  }
  return true;
}

// Every polygon of surface tag t, with the tag's maps staged on the work vertices.
void TRwlw::PolsDecode::Decode_Tag(int t, int& e) {
  const tag_LW_SURFDATA* s = rw.tagsList_[t - 1].surface;
  v.lwoVertexTexture = 0;
  m->rgbaFlag = 0;
  // mark is 1 on vertices that received texture coordinates. It is cleared per tag so that
  // coordinates staged for the previous surface do not pass for this one's.
  for (int i = 0; i < m->pfVertexCount; ++i) V(i)->mark = 0;

  const tag_LWO2_VMAD_TXUV_LIST* txuvVmad = nullptr;
  if (s && s->hasTexture) {
    if (const tag_LWO2_VMAP_TXUV_LIST* map = Usable(s->vmapTxuv) ? s->vmapTxuv : nullptr) {
      // The VMAP goes on the vertices for the whole tag. VMAD values replace it later, one polygon
      // at a time. Entries for points beyond the layer's are ignored.
      v.lwoVertexTexture = 1;
      for (int32_t k = 0; k < map->entryCount; ++k)
        if (map->pointIndex[k] < uint32_t(m->pfVertexCount)) {
          tag_FVECTOR* p = V(int(map->pointIndex[k]));
          p->mark = 1;
          p->u = map->texel[k].u;
          p->v = map->texel[k].v;
        }
    }
    if (Usable(s->vmadTxuv) && haveTxuvRanges) {
      txuvVmad = s->vmadTxuv;
      txuvRanges.Build(txuvVmad);
    }
  }
  const tag_LWO2_VMAP_COLOR_LIST* colourVmap = nullptr;
  const tag_LWO2_VMAD_COLOR_LIST* colourVmad = nullptr;
  if (s) {
    // RGB goes before RGBA. If either RGB map is usable the RGBA maps are not looked at, even when
    // the RGB side has only a VMAD; RGBA serves surfaces with no usable RGB map.
    const bool rgb = s->hasRgb && (Usable(s->vmapRgb) || Usable(s->vmadRgb));
    if (rgb) {
      colourVmap = Usable(s->vmapRgb) ? s->vmapRgb : nullptr;
      colourVmad = Usable(s->vmadRgb) ? s->vmadRgb : nullptr;
    } else if (s->hasRgba) {
      colourVmap = Usable(s->vmapRgba) ? s->vmapRgba : nullptr;
      colourVmad = Usable(s->vmadRgba) ? s->vmadRgba : nullptr;
    }
    // Colours are dropped if the colour list was not made or is longer than the vertices, because
    // list and vertices are indexed by the same point number.
    if (!m->rgbaList || m->rgbaCount > m->pfVertexCount) colourVmap = nullptr, colourVmad = nullptr;
  }
  if (colourVmap) {
    m->rgbaFlag = 1;
    for (int32_t k = 0; k < colourVmap->entryCount; ++k)
      if (colourVmap->pointIndex[k] < uint32_t(m->rgbaCount))
        std::memcpy(&m->rgbaList[colourVmap->pointIndex[k]], colourVmap->rgba[k], sizeof(tag_RGBA));
  }
  // Without ranges the VMAD is dropped, so Build_Polygon can take a non-null colourVmad as a
  // promise that rgbaRanges describes it.
  if (colourVmad && haveRgbaRanges)
    rgbaRanges.Build(colourVmad);
  else
    colourVmad = nullptr;

  // The walk counts 16-bit words and dataSize is in bytes, so 10 bytes make 5 words. The list is
  // walked from its start once per tag in use, and p is the polygon's number in that order, the
  // same number that ptagSurface and the VMAD records use.
  Lw_Polygon_Walk walk{list.polygonData, int64_t(list.dataSize / 2)};
  for (int p = 0; !walk.Done(); ++p) {
    const int c = walk.Count();
    // A zero vertex count is taken as damaged data: the error is counted and the walk ends, which
    // makes DecodeChunk_LWO2_POLS give the list up.
    if (c == 0) {
      ++v.errorCount;
      break;
    }
    // The points are read even when the polygon belongs to another tag, since that is what moves
    // the walk to the next one. The tag test must stay below this loop. got stays under c when the
    // data ends early.
    int got = 0;
    while (got < c && walk.Point(&polygon.points[got])) ++got;
    if (p >= list.polygonCount || !list.ptagSurface || list.ptagSurface[p] != uint32_t(t)) continue;
    // One-vertex polygons are only noted here; Split_By_Tags turns them into point clouds. They
    // never reach the polygon builder.
    if (c == 1) {
      if (list.cloudData && got == 1) {
        list.cloudData[p] = polygon.points[0];
        isPoint[size_t(p)] = 1;
      }
      continue;
    }
    polygon.pointCount = got;
    Lw_Quad_From_Second(polygon.points, got);
    polygon.surface = t;
    // A polygon needs at least two points (two make a line) and must pass the check against the
    // vertex count before anything is staged for it.
    if (got < 2 || !TGeometryPart::LW_Polygon_Points_Valid(&polygon, m->pfVertexCount)) continue;
    Build_Polygon(p, txuvVmad, colourVmad, e);
  }
}

// One polygon: its own VMAD values are staged, the polygon is built, and
// the values are put back.
void TRwlw::PolsDecode::Build_Polygon(int p, const tag_LWO2_VMAD_TXUV_LIST* txuvVmad,
                                      const tag_LWO2_VMAD_COLOR_LIST* colourVmad, int& e) {
  // Values for this polygon alone: staged now, put back after it is built.
  if (txuvVmad) {
    // Take a point on a texture seam with u = 1.0 from the VMAP and u = 0.0 for polygon 5 in the
    // VMAD. Polygon 5 is built with 0.0, then 1.0 is put back, so polygon 6 sharing the point
    // still sees 1.0.
    v.lwoVertexTexture = 1;
    txuvRanges.Each(txuvVmad, p, [&](int32_t k) {
      const uint32_t i = txuvVmad->pointIndex[k];
      if (i >= uint32_t(m->pfVertexCount)) return;
      tag_FVECTOR* q = V(int(i));
      saved[i].u = q->u;
      saved[i].v = q->v;
      q->mark = 1;
      q->u = txuvVmad->texel[k].u;
      q->v = txuvVmad->texel[k].v;
    });
  }
  // True only if this polygon has colour entries. p is below polygonCount here, as Decode_Tag
  // checked, so the direct index into first holds.
  bool colours = colourVmad && m->rgbaList && rgbaRanges.first[size_t(p)] >= 0;
  if (colours) {
    m->rgbaFlag = 1;
    rgbaRanges.Each(colourVmad, p, [&](int32_t k) {
      const uint32_t i = colourVmad->pointIndex[k];
      // Checked against both counts because i indexes saved, sized by vertices, as well as
      // rgbaList.
      if (i >= uint32_t(m->pfVertexCount) || i >= uint32_t(m->rgbaCount)) return;
      std::memcpy(saved[i].rgba, &m->rgbaList[i], sizeof saved[i].rgba);
      std::memcpy(&m->rgbaList[i], colourVmad->rgba[k], sizeof(tag_RGBA));
    });
  }
  // The vertices' triples are made once, for the first polygon that has
  // normals of its own (a failure is said and counted there).
  const bool normals = haveNormRanges && normVmad &&
                       (Has_Vertex_Aux(m->pfVertices) || (!v.errorCount && Vertex_Aux_Set(m->pfVertices, 0)));
  if (normals) {
    normRanges.Each(normVmad, p, [&](int32_t k) {
      const uint32_t i = normVmad->pointIndex[k];
      if (i >= uint32_t(m->pfVertexCount)) return;
      double* normal = V(int(i)) ? Vertex_Aux_Set(m->pfVertices, int(i)) : nullptr;
      if (!normal) return;
      for (int j = 0; j < 3; ++j) saved[i].normal[j] = float(normal[j]), normal[j] = normVmad->normal[k][j];
    });
  }
  // Must run between staging and restoring: this is the only moment when the work vertices hold
  // the polygon's own values.
  e = v.Geometry().Examine_LW_Surface(&polygon, e);
  // Restoring walks the same entries as staging did, so it touches exactly the vertices whose
  // values were saved, and skips the same out-of-range points.
  if (txuvVmad)
    txuvRanges.Each(txuvVmad, p, [&](int32_t k) {
      const uint32_t i = txuvVmad->pointIndex[k];
      if (i >= uint32_t(m->pfVertexCount)) return;
      V(int(i))->u = saved[i].u;
      V(int(i))->v = saved[i].v;
    });
  if (colours)
    rgbaRanges.Each(colourVmad, p, [&](int32_t k) {
      const uint32_t i = colourVmad->pointIndex[k];
      if (i < uint32_t(m->pfVertexCount) && i < uint32_t(m->rgbaCount))
        std::memcpy(&m->rgbaList[i], saved[i].rgba, sizeof saved[i].rgba);
    });
  if (normals)
    normRanges.Each(normVmad, p, [&](int32_t k) {
      const uint32_t i = normVmad->pointIndex[k];
      if (i >= uint32_t(m->pfVertexCount) || !V(int(i))) return;
      if (double* normal = Vertex_Aux_Set(m->pfVertices, int(i)))
        for (int j = 0; j < 3; ++j) normal[j] = saved[i].normal[j];
    });
}

// Decodes one list into chunks. Expects ptagSurface, the map pointers and the tag layers to be
// ready, as Process_LWO2_LXOB_Data arranges. Lists up to polsDone_ are refused, so none is decoded
// twice.
void TRwlw::DecodeChunk_LWO2_POLS(int index, int tagsInUse) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount || !tagsList_ || !m->polyVertexs || m->polyVertexCount <= 0 || !pols2List_ || index < 0 ||
      index >= pols2Count_ || index <= polsDone_)
    return;
  tag_LWO2_POLS_LIST& list = pols2List_[index];
  if (!list.polygonData) return;

  v.lwoVertexTexture = 0;
  m->rgbaFlag = 0;
  m->vertexNormalsInVertices = 0;
  v.Storage().Clear_PF_Data();
  PolsDecode work{*this, v, m, list};
  tag_LW_SPECIAL& lws = m->lws;
  // Gives the point buffer and the work limits a nonzero size when no vertex count was recorded
  // for the list.
  if (list.maxVertexCount == 0) list.maxVertexCount = 3;
  lws.maxPoints = list.maxVertexCount;
  lws.maxEdges = list.edgeEstimate;
  lws.maxFaces = list.triangleCount;
  work.polygon.points = v.Storage().Alloc_lwc_Points32(list.maxVertexCount);
  // Nothing but the empty work record exists yet, so this way out needs no Clean_Up.
  if (!work.polygon.points) return;

  // The order matters: Alloc_Maps sizes its arrays by the pfVertexCount that Alloc_Work sets, and
  // Fill_Vertices stages the normal map that Alloc_Maps chose.
  if (!work.Alloc_Work() || !work.Alloc_Maps() || !work.Fill_Vertices()) return work.Clean_Up();

  m->runEdgeCount = m->runFaceCount = 0;
  // quadsDivided keeps counting across lists; the value before this list tells Turn_Folded_Quads
  // where this list's quads begin.
  const int64_t quadsBefore = v.Geometry().quadsDivided;
  // Carries the builder's return value from one polygon to the next, across tags as well, so it
  // must not be reset per tag.
  int e = 0;
  for (int t = 1; t <= tagsCount_ && !v.errorCount; ++t)
    if (tagsList_[t - 1].used) work.Decode_Tag(t, e);
  if (!v.errorCount) v.Geometry().Turn_Folded_Quads(0, quadsBefore);
  v.lwoVertexTexture = 0;
  m->rgbaFlag = 0;
  if (v.errorCount) return work.Clean_Up();
  v.Geometry().Remove_Bad_pfData();
  // With no tag in use Decode_Tag never ran and there are no faces to split; only the points are
  // passed on.
  if (tagsInUse)
    Split_By_Tags(list, work.isPoint);
  else
    Hand_Over_Work_Data();
  work.Clean_Up();
}

void TRwlw::Split_By_Tags(const tag_LWO2_POLS_LIST& list, const std::vector<uint8_t>& isPoint) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Takes the tag by reference and repairs it: with 3 tags, a surface of 0 or 9 becomes 1. For
  // edges and faces the repair is stored in the work data, for cloud points only in a local copy.
  auto layerOf = [&](int32_t& t) {
    if (t < 1 || t > tagsCount_) t = 1;
    return tagsList_[t - 1].layer;
  };
  // Only one-vertex polygons name cloud points; every other polygon's slot is empty.
  std::vector<tag_DXF_LAYER*> cloudLayers, edgeLayers;
  try {
    if (list.cloudData) {
      cloudLayers.assign(size_t(list.polygonCount), nullptr);
      for (int p = 0; p < list.polygonCount; ++p)
        if (isPoint[size_t(p)]) {
          int32_t t = int32_t(list.ptagSurface[p]);
          cloudLayers[size_t(p)] = layerOf(t);
        }
    }
    // Without line polygons in the list edgeLayers stays empty, and the edges of ordinary faces
    // are not put out as lines.
    if (m->pfEdges && list.linePolygonCount) {
      edgeLayers.assign(size_t(m->pfEdgeCount), nullptr);
      const Paged_At<tag_EDGES> E{m->pfEdges, m->pfEdgeCount};
      for (int i = 0; i < m->pfEdgeCount; ++i) edgeLayers[size_t(i)] = layerOf(E(i)->surface);
    }
  } catch (...) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64(list.cloudData ? "cloudSurfPtr" : "edgeSurfPtr",
                                Model_ByteCount(std::max(list.polygonCount, m->pfEdgeCount), sizeof(void*)));
    return;
  }
  const Paged_At<tag_CONNECTS> F{m->pfFaces, m->pfFaceCount};
  // Owners are set for all faces before the first chunk is made, since the loop below deals the
  // same faces out to one tag after another.
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = F(i);
    f->owner = layerOf(f->surface);
  }
  for (int t = 0; t < tagsCount_ && !v.errorCount; ++t) {
    tag_DXF_LAYER* layer = tagsList_[t].used ? tagsList_[t].layer : nullptr;
    if (!layer) continue;
    char text[120];
    my_sprintf(text, sizeof text, "Putting entities on layer  %s.", layer->name);
    v.SetStatusbarText(text);
    if (!cloudLayers.empty())
      v.Geometry().Set_SurfaceCloud_pfData(layer, reinterpret_cast<int*>(list.cloudData), cloudLayers.data(),
                                           list.polygonCount);
    if (!edgeLayers.empty() && m->pfEdges) v.Geometry().Set_Surface2D_pfData(layer, edgeLayers.data());
    if (m->pfFaces && !v.errorCount) {
      tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
      if (!chunk) break;
      chunk->layer = layer;
      layer->used = layer->display = 1;
      chunk->hasNormals = m->vertexNormalsInVertices ? 1 : 0;
      // With no points or lines left for other tags, the work arrays need no copy.
      if (!cloudLayers.empty() || !edgeLayers.empty() || !Take_Whole_Surface3D_pfData(v, chunk, layer))
        v.Geometry().Set_Surface3D_pfData(chunk, layer, 0, 0);
      if (chunk->faceCount > 0) {
        // One coloured face is enough to mark the layer, so the search ends there, or before it
        // starts if an earlier chunk marked the layer.
        for (int i = 0; i < chunk->faceCount && !layer->hasVertexColors; ++i)
          if (Get_Connect(chunk->faces, i)->vColorFlag) layer->hasVertexColors = 1;
        if (chunk->hasNormals) Repair_Zero_Normals(chunk);
      } else {
        // A tag without faces leaves no empty chunk behind.
        m->firstDXF = v.Storage().Free_One_DXF_Data(chunk, m->firstDXF);
      }
    }
    v.SetStatusbarText(nullptr);
  }
}

// One near-zero corner normal is enough to replace all three corners with the triangle's flat
// normal; triangles with three good normals are left as they are.
void TRwlw::Repair_Zero_Normals(tag_DXF_DATA* chunk) {
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    const tag_FACE_EXTRA& x = Face_Extra(chunk->faces, i);
    if (!Zero_Normal(x.normals[0]) && !Zero_Normal(x.normals[1]) && !Zero_Normal(x.normals[2])) continue;
    // The fallback when a corner index lies outside the chunk. Through the axis change at the end,
    // (0, 1, 0) is stored as (0, 0, -1).
    float n[3] = {0, 1, 0};
    tag_FVECTOR corner[3];
    bool all = true;
    for (int k = 0; k < 3; ++k) {
      tag_FVECTOR* p = f->verts[k] >= 0 && f->verts[k] < chunk->vertexCount ? Get_Vertex(chunk->vertexs, f->verts[k])
                                                                               : nullptr;
      if (!p) {
        all = false;
        break;
      }
      corner[k] = *p;
      // y and z change places before the normal is taken, and the result is written back as (x, z,
      // -y). The two steps belong together: changing one alone turns the repaired normals.
      corner[k].y = p->z;
      corner[k].z = p->y;
    }
    if (all) {
      const tag_FNORMAL g = Get_Normal(&corner[0], &corner[1], &corner[2]);
      n[0] = g.x, n[1] = g.y, n[2] = g.z;
    }
    tag_FACE_CORNERS* out = Face_Extra_Set(chunk->faces, i);
    if (!out) continue;
    for (auto& c : out->normals) {
      c[0] = n[0];
      c[1] = n[2];
      c[2] = -n[1];
    }
  }
}

void TRwlw::Hand_Over_Work_Data() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
  // The points still belong to the work data here, and the caller's Clean_Up deals with them.
  if (!chunk) return;
  tag_DXF_LAYER* layer = nullptr;
  if (!layer_.layerName.empty()) {
    layer = v.Layers().Find_Layer_Given(kLayerByName, layer_.layerName);
  } else {
    layer = m->firstLayer;
  }
  chunk->layer = layer;
  if (layer) {
    layer->used = layer->display = 1;
    layer->modoItemId = layer_.layerItemId;
    for (int k = 0; k < 3; ++k) layer->position[k] = layer_.pivot[k];
  }
  // No polygon of the list was built, so its work edges and faces hold
  // nothing valid: the chunk takes the points alone.
  chunk->vertexs = m->pfVertices;
  chunk->vertexCount = m->pfVertexCount;
  chunk->vertexSize = m->pfVertexSize;
  // The vertices now belong to the chunk. The work data must forget them before Clean_Up runs, or
  // two owners would hold the same memory.
  m->pfVertices = nullptr;
  m->pfVertexCount = m->pfVertexSize = 0;
  if (!chunk->vertexs) m->firstDXF = v.Storage().Free_One_DXF_Data(chunk, m->firstDXF);
}
