// Polygons as the readers collect them become boundary edges and triangles
// in the poly-face work arrays, and from there one mesh chunk per layer.
#include <climits>
#include <cmath>
#include <new>
#include <type_traits>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"
#include "geometry/polygon_divide_steps.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {

// The tolerance holds per axis, a box around the point rather than a distance; a difference equal
// to it still matches.
bool Same_Point(const tag_POYNT& a, const tag_POYNT& b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Totals come from counts in files: they saturate instead of wrapping, so an
// impossible size fails as an allocation.
void Add_Saturated(int* total, int64_t add) {
  int64_t t = int64_t(*total) + add;
  *total = t > INT_MAX ? INT_MAX : int(t);
}

// First corner position of point index p, or -1.
int Corner_Of(const tag_LW_COMMON* polygon, int p) {
  // A lookup table is used when one is held for this polygon; kNoTable, unlike -1, means nothing
  // was decided, and the corners are searched in order.
  const int held = vexa_divide::FirstCorners::Find(polygon, p);
  if (held != vexa_divide::FirstCorners::kNoTable) return held;
  for (int j = 0; j < polygon->pointCount; ++j)
    if (int(polygon->points[j]) == p) return j;
  return -1;
}

}  // namespace

// Adds the room one polygon needs to the running totals and, as a side effect, raises
// lws.maxPoints to the longest polygon seen, which Decode_LW_Faces relies on when it allocates
// lws.
void TGeometryPart::Sum_LW_Edges_Faces(tag_LW_COMMON* polygon, int* edges, int* faces) {
  if (!polygon || !edges || !faces) return;
  int n = polygon->pointCount;
  tag_LW_SPECIAL& lws = core.currentModel->lws;
  if (uint32_t(n) > uint32_t(lws.maxPoints)) lws.maxPoints = n;
  if (n < 0) return;
  if (n < 3 || polygon->edgesOnly) {
    Add_Saturated(edges, n);
    return;
  }
  // Three sides, or four sides and a diagonal, or an upper bound: six corners reserve 14 edges,
  // though a plain ring of six triangulates into 9, and give 4 faces.
  Add_Saturated(edges, n == 3 ? 3 : n == 4 ? 5 : 2 * int64_t(n) + 2);
  Add_Saturated(faces, n - 2);
}

// For the kinds that break out, the edge's surface is not touched here; Set_Extras_LW_Triangle
// later gives the edges of a triangle the surface of the face.
void TGeometryPart::Set_Extras_LW_Edge(tag_LW_COMMON* polygon, tag_EDGE* edge) {
  if (!polygon || !edge) return;
  switch (core.importFileKind) {
    case kKindVrml: edge->surface = core.vrmlFaceColor; break;
    case kKindTrueSpace:
    case kKindObj:
    case kKindRwx:
    case kKindMayaRtg: break;
    default:
      edge->surface = polygon->surface;
  }
}

// Gives a new triangle its surface, texture places, colours and normals. Its verts and edges must
// be set already, since the values are found through them.
void TGeometryPart::Set_Extras_LW_Triangle(tag_LW_COMMON* polygon, tag_CONNECT* face) {
  if (!polygon || !face) return;
  tag_OBJECT_DATA* m = core.currentModel;
  int kind = core.importFileKind;
  const Paged_At<tag_FVECTORS> V{m->pfVertices, m->pfVertexCount};
  if (Kind_Reads(kind, kReadCornerUv) || core.lwoVertexTexture) {
    face->surface = 0;
    if (kind == kKindVrml) face->surface = core.vrmlFaceColor;
    if (kind == kKindRwx) face->tag = int32_t(polygon->tag);
    if (kind == kKindTrueSpace) face->owner = m->trueSpaceLayer;
    if (kind == kKindObj || core.lwoVertexTexture) face->surface = polygon->surface;
    tag_FVECTOR* c[3] = {V(face->verts[0]), V(face->verts[1]), V(face->verts[2])};
    // The marks are set by Examine_LW_Surface for corners that have coordinates; one unmarked
    // corner leaves the whole triangle without them.
    if (c[0] && c[1] && c[2] && c[0]->mark && c[1]->mark && c[2]->mark) {
      face->uvFlag = 1;
      // Corners without texture places (all +0) are what an array without
      // corner values reads already.
      bool zero = true;
      for (int k = 0; k < 3; ++k) zero = zero && vexa_geom::Positive_Zero(c[k]->u) && vexa_geom::Positive_Zero(c[k]->v);
      if (!zero || Has_Face_Extras(m->pfFaces))
        if (tag_FACE_CORNERS* x = Face_Extra_Set(m->pfFaces, face))
          for (int k = 0; k < 3; ++k) {
            x->uv[k][0] = c[k]->u;
            x->uv[k][1] = c[k]->v;
          }
    }
  } else {
    face->surface = polygon->surface;
  }
  for (int k = 0; k < 3; ++k) {
    // An edge shared by two triangles ends up with the surface of the one handled last.
    int ei = face->edges[k];
    if (tag_EDGE* e = Paged_At<tag_EDGES>{m->pfEdges, m->pfEdgeCount}(ei)) e->surface = face->surface;
  }
  if (!polygon->points) return;
  if (m->rgbaList && m->rgbaFlag) {
    for (int k = 0; k < 3; ++k) {
      int j = Corner_Of(polygon, face->verts[k]);
      if (j < 0) continue;
      // Depending on the file kind the colour list runs by vertex or by position in the polygon:
      // for corners 7, 9, 4, vertex 9 reads entry 9 or entry 1.
      int entry = Kind_Reads(kind, kReadColorsByVertex) ? face->verts[k] : j;
      // A colour index beyond the list leaves the corner without a colour.
      if (entry < 0 || entry >= m->rgbaCount) continue;
      const tag_RGBA& c = m->rgbaList[entry];
      face->vColorFlag = 1;
      if (tag_FACE_COLOURS* x = Face_Colours_Set(m->pfFaces, face)) {
        (*x)[k][0] = c.r;
        (*x)[k][1] = c.g;
        (*x)[k][2] = c.b;
        (*x)[k][3] = c.a;
      }
    }
  }
  if (m->vertexNormalsInVertices && kind == kKindModo) {
    for (int k = 0; k < 3; ++k) {
      if (Corner_Of(polygon, face->verts[k]) < 0) continue;
      if (V(face->verts[k]))
        if (tag_FACE_CORNERS* x = Face_Extra_Set(m->pfFaces, face)) {
          const tag_VERTEX_AUX normal = Vertex_Aux(m->pfVertices, face->verts[k]);
          for (int j = 0; j < 3; ++j) x->normals[k][j] = my_double_to_float(normal.v[j]);
        }
    }
  }
}

void TGeometryPart::Set_Vnormals_LW_Triangle(tag_LW_COMMON* polygon, tag_CONNECT* face) {
  tag_LW_SPECIAL& lws = core.currentModel->lws;
  if (!polygon || !face || !lws.vnormals || !polygon->points) return;
  tag_FACE_CORNERS* x = nullptr;
  for (int k = 0; k < 3; ++k) {
    // Normals are held by position in the polygon, so each vertex is traced back to its corner.
    // The face's extra record is requested only when the first corner is found.
    int j = Corner_Of(polygon, face->verts[k]);
    if (j < 0 || uint32_t(j) >= uint32_t(lws.maxPoints)) continue;
    if (!x && !(x = Face_Extra_Set(core.currentModel->pfFaces, face))) return;
    for (int i = 0; i < 3; ++i) x->normals[k][i] = lws.vnormals[j][i];
  }
}

// Turns one polygon into edges from index e on, then into faces, and returns the next free edge
// index, which the caller passes in with the next polygon. Texture places and normals are laid out
// first, because the triangle helpers read them from the vertices and lws.
int TGeometryPart::Examine_LW_Surface(tag_LW_COMMON* polygon, int e) {
  if (!polygon) return e;
  tag_OBJECT_DATA* m = core.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  const int n = polygon->pointCount;
  const uint32_t* pts = polygon->points;
  const Paged_At<tag_FVECTORS> V{m->pfVertices, m->pfVertexCount};

  // The corners given coordinates, unmarked again on the way out: a few
  // in place, a long polygon in a list (this runs once per polygon read).
  tag_FVECTOR* few[8];
  std::vector<tag_FVECTOR*> many;
  int markedCount = 0;
  auto marked = [&](int k) { return k < 8 ? few[k] : many[size_t(k - 8)]; };
  if (core.importFileKind == kKindObj && core.objUvList && polygon->uvIndexes && pts) {
    vexa_geom::Block_List_At uvAt(core.objUvList);
    for (int k = 0; k < n; ++k) {
      tag_FVECTOR* v = V(int(pts[k]));
      tag_UV_ITEM* item = uvAt(int(polygon->uvIndexes[k]));
      if (!v || !item) continue;
      if (markedCount >= 8) {
        try {
          many.push_back(v);
        } catch (const std::bad_alloc&) {
          // Its mark could not be undone: leave the corner without coordinates.
          continue;
        }
      } else {
        few[markedCount] = v;
      }
      ++markedCount;
      v->mark = 1;
      v->u = item->u;
      v->v = item->v;
    }
  }
  if (core.importFileKind == kKindObj && core.objNormalList && polygon->normalIndexes && lws.vnormals) {
    vexa_geom::Block_List_At normalAt(core.objNormalList);
    for (int k = 0; k < n && uint32_t(k) < uint32_t(lws.maxPoints); ++k)
      if (tag_VNORM_ITEM* item = normalAt(int(polygon->normalIndexes[k]))) {
        lws.vnormals[k][0] = item->x;
        lws.vnormals[k][1] = item->y;
        lws.vnormals[k][2] = item->z;
      }
  }
  // Every return after the marking has to go through here: a mark left behind would hand this
  // polygon's coordinates to a later polygon that uses the same vertex.
  auto done = [&](int result) {
    for (int k = 0; k < markedCount; ++k) marked(k)->mark = 0;
    return result;
  };
  if (!(e >= 0 && e < m->pfEdgeCount && n > 1 && pts)) return done(e);

  int ring[3] = {-1, -1, -1};
  for (int k = 0; k < n; ++k) {
    // When the edge array is full the polygon ends here with the edges made so far and no face.
    if (m->pfEdgeCount <= e) return done(e);
    if (tag_EDGE* edge = Paged_At<tag_EDGES>{m->pfEdges, m->pfEdgeCount}(e)) {
      edge->startVertex = int32_t(pts[k]);
      // The last edge closes the ring: corners 5, 7, 9 give 5-7, 7-9 and 9-5.
      edge->endVertex = int32_t(pts[k + 1 < n ? k + 1 : 0]);
      Set_Extras_LW_Edge(polygon, edge);
    }
    // Keeps the last three edge indexes; for a triangle these are its sides in order.
    ring[0] = ring[1];
    ring[1] = ring[2];
    ring[2] = e;
    ++e;
    ++m->runEdgeCount;
    // Two corners are a single line; going on would add it again backwards.
    if (n == 2) return done(e);
  }
  tag_CONNECT* face = m->runFaceCount >= 0 && m->runFaceCount < m->pfFaceCount
                          ? Paged_At<tag_CONNECTS>{m->pfFaces, m->pfFaceCount}(m->runFaceCount)
                          : nullptr;
  if (!polygon->edgesOnly && n > 2 && face) {
    if (n == 3) {
      const Paged_At<tag_EDGES> E{m->pfEdges, m->pfEdgeCount};
      tag_EDGE* first = E(ring[0]);
      tag_EDGE* second = E(ring[1]);
      for (int k = 0; k < 3; ++k) face->edges[k] = ring[k];
      vexa_geom::Corners_From_Two_Edges(first->startVertex, first->endVertex, second->startVertex, second->endVertex,
                                        face->verts);
      if (lws.vnormals) Set_Vnormals_LW_Triangle(polygon, face);
      Set_Extras_LW_Triangle(polygon, face);
      ++m->runFaceCount;
    } else if (n == 4) {
      e = Divide_LW_Rectangle(polygon, e);
    } else {
      e = Divide_LW_Surface(polygon, e, 0);
    }
  }
  return done(e);
}

bool TGeometryPart::LW_Polygon_Points_Valid(const tag_LW_COMMON* polygon, int64_t pointCount) {
  if (!polygon || (polygon->pointCount > 0 && !polygon->points)) return false;
  // Indexes are widened to 64 bits, so one above the int range compares as large and not as
  // negative. A polygon without corners passes.
  for (int k = 0; k < polygon->pointCount; ++k)
    if (int64_t(polygon->points[k]) >= pointCount) return false;
  return true;
}

namespace {
// Coincident neighbours in a polygon: of every run only the last corner
// stays, the per-corner lists following their corners.
void Drop_Coincident_LW_Corners(TVexaBase& core) {
  tag_OBJECT_DATA* m = core.currentModel;
  auto pointOf = [&](uint32_t i, tag_POYNT* p) {
    if (!m->polyVertexs || i >= uint32_t(m->polyVertexCount)) return false;
    *p = m->polyVertexs[i];
    return true;
  };
  // A point that cannot be read coincides with nothing, so its corner is kept.
  auto coincide = [&](uint32_t a, uint32_t b) {
    tag_POYNT pa, pb;
    return pointOf(a, &pa) && pointOf(b, &pb) && Same_Point(pa, pb, 1e-12);
  };

  // Coincident neighbours: of every run only the last corner stays.
  bool anyPair = false;
  int longest = 0;
  // Runs over all faces even after a pair is found, because longest sizes the keep list that the
  // rewrite below uses for every polygon.
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    tag_LW_COMMON& c = f->common;
    if (c.pointCount > longest) longest = c.pointCount;
    for (int k = 1; !anyPair && c.points && c.pointCount > 2 && k < c.pointCount; ++k)
      anyPair = coincide(c.points[k], c.points[k - 1]);
  }
  if (anyPair) {
    std::vector<uint8_t> keep;
    try {
      keep.resize(size_t(longest));
    } catch (...) {
      keep.clear();
    }
    // keep is empty when its allocation failed; all polygons then stay as they are.
    for (tag_LW_FACE* f = m->lwFaces; f && !keep.empty(); f = f->next) {
      tag_LW_COMMON& c = f->common;
      int n = c.pointCount;
      if (n <= 2 || !c.points) continue;
      std::fill(keep.begin(), keep.begin() + n, 1);
      int ref = 0, kept = n;
      for (int k = 1; k < n; ++k) {
        // Each corner is compared with the one before it and the earlier one goes: points P, P, P,
        // Q lose positions 0 and 1, leaving P, Q.
        if (coincide(c.points[k], c.points[ref])) {
          keep[size_t(k - 1)] = 0;
          --kept;
        }
        ref = k;
      }
      if (kept == n) continue;
      uint32_t* fresh = core.Storage().Alloc_lwc_Points32(kept);
      if (!fresh) continue;
      int j = 0;
      for (int k = 0; k < n; ++k) {
        if (!keep[size_t(k)]) continue;
        // j never passes k, so the per-corner lists can be closed up in place; only the points go
        // to a new array.
        fresh[j] = c.points[k];
        // The per-corner lists follow their corners.
        if (c.uvIndexes) c.uvIndexes[j] = c.uvIndexes[k];
        if (c.normalIndexes) c.normalIndexes[j] = c.normalIndexes[k];
        ++j;
      }
      // A shared list is not this polygon's to free; from here on the polygon has one of its own.
      if (c.sharedPoints)
        c.sharedPoints = 0;
      else
        core.Storage().Free_lwc_Points32(c.points);
      c.points = fresh;
      c.pointCount = kept;
    }
  }
}

// Polygons of fewer than two corners go, and with duplicate removal on, a
// polygon that repeats its predecessor backwards on the same surface.
void Drop_Short_And_Twin_LW_Faces(TVexaBase& core) {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_LW_FACE* f = m->lwFaces; f;) {
    // Read before the face may be taken out of the list.
    tag_LW_FACE* next = f->next;
    if (f->common.pointCount < 2) core.Storage().Bypass_One_LW_Face(f);
    f = next;
  }
  if (core.set.tools.removeDuplicateFacesOnMerge) {
    for (tag_LW_FACE* f = m->lwFaces; f && f->next;) {
      tag_LW_COMMON& a = f->common;
      tag_LW_COMMON& b = f->next->common;
      bool twin = a.pointCount == b.pointCount && a.surface == b.surface && a.points && b.points;
      // Only the exact reverse counts: 1, 2, 3 followed by 3, 2, 1 matches, followed by 2, 1, 3 it
      // does not. After a removal f stays, so its new neighbour is compared with it too.
      for (int k = 0; twin && k < a.pointCount; ++k) twin = b.points[k] == a.points[a.pointCount - 1 - k];
      if (twin)
        core.Storage().Bypass_One_LW_Face(f->next);
      else
        f = f->next;
    }
  }
}
}  // namespace

// Drops invalid and superfluous polygons, totals the needs of each layer, then builds one layer at
// a time in the work arrays and hands it over as a chunk. Polygons are cleaned before they are
// counted, so that the totals fit the corners that are divided.
void TGeometryPart::Decode_LW_Faces() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  // A polygon naming a point that is not there is dropped: it gives neither
  // edges nor faces.
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    if (!LW_Polygon_Points_Valid(&f->common, m->polyVertexCount)) f->common.pointCount = 0;
    for (tag_LW_DETAIL* d = f->details; d; d = d->next)
      if (!LW_Polygon_Points_Valid(&d->common, m->polyVertexCount)) d->common.pointCount = 0;
  }
  Drop_Coincident_LW_Corners(core);
  Drop_Short_And_Twin_LW_Faces(core);
  core.Model().CheckCancelAbort();

  struct Entry {
    tag_DXF_LAYER* layer;
    int edges, faces;
  };
  std::vector<Entry> table;
  try {
    table.assign(size_t(m->layersListCount > 0 ? m->layersListCount : 0), Entry{nullptr, 0, 0});
  } catch (...) {
    return;
  }
  if (table.empty() || !m->layersList) return;
  // Reset because Sum_LW_Edges_Faces and the comparisons below only raise these values.
  lws.maxPoints = lws.maxEdges = lws.maxFaces = 0;
  bool details = false;
  // Index 0 is left out here and in the build loop.
  for (int l = 1; l < m->layersListCount; ++l) {
    Entry& t = table[size_t(l)];
    t.layer = m->layersList[l];
    for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
      for (tag_LW_DETAIL* d = f->details; d; d = d->next) {
        details = true;
        if (d->layer == t.layer) Sum_LW_Edges_Faces(&d->common, &t.edges, &t.faces);
      }
      if (f->layer == t.layer) Sum_LW_Edges_Faces(&f->common, &t.edges, &t.faces);
    }
    // One lws serves every layer, so it is sized for the greatest need.
    if (uint32_t(t.edges) > uint32_t(lws.maxEdges)) lws.maxEdges = t.edges;
    if (uint32_t(t.faces) > uint32_t(lws.maxFaces)) lws.maxFaces = t.faces;
  }
  bool objNormals = core.importFileKind == kKindObj && core.objNormalList;
  if (objNormals) lws.wantVnormals = 1;
  if (!core.errorCount) core.Storage().Alloc_LW_Special();

  // Pass 0 builds the faces, pass 1 the details, which go into chunks of their own.
  for (int pass = 0; pass < (details ? 2 : 1) && !core.errorCount; ++pass) {
    for (int l = 1; l < m->layersListCount && !core.errorCount; ++l) {
      Entry& t = table[size_t(l)];
      core.Model().CheckCancelAbort();
      if (core.errorCount) break;
      m->pfVertexCount = m->polyVertexCount;
      core.Storage().Alloc_PF_Vertexs();
      // These totals cover faces and details together, so they are an upper bound for either pass.
      m->pfEdgeCount = t.edges;
      m->pfFaceCount = t.faces;
      if (!core.errorCount) core.Storage().Alloc_PF_Edges();
      if (!core.errorCount) core.Storage().Alloc_PF_Connects();
      if (!core.errorCount && m->pfEdges) {
        // All points are copied afresh for each layer, so corners keep indexing by their number in
        // polyVertexs.
        for (int i = 0; i < m->polyVertexCount; ++i)
          if (tag_FVECTOR* v = Get_Vertex(m->pfVertices, i)) {
            v->x = m->polyVertexs[i].x;
            v->y = m->polyVertexs[i].y;
            v->z = m->polyVertexs[i].z;
          }
        m->runEdgeCount = m->runFaceCount = 0;
        const int64_t quadsBefore = quadsDivided;
        int e = 0;
        for (tag_LW_FACE* f = m->lwFaces; f && !core.errorCount; f = f->next) {
          if (pass == 0) {
            if (f->layer == t.layer) e = Examine_LW_Surface(&f->common, e);
          } else {
            for (tag_LW_DETAIL* d = f->details; d && !core.errorCount; d = d->next)
              if (d->layer == t.layer) e = Examine_LW_Surface(&d->common, e);
          }
        }
        Turn_Folded_Quads(0, quadsBefore);
        if (m->pfVertexCount && m->pfEdgeCount && !core.errorCount) {
          tag_DXF_DATA* chunk =
              m->pfFaceCount ? core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr) : nullptr;
          pfData_To_No_3D("NO_KEEP_3D");
          if (chunk && m->pfFaces && m->pfFaceCount) {
            chunk->layer = t.layer;
            if (pass == 1) chunk->entityType = 9018;
            if (objNormals) chunk->hasNormals = 1;
            if (!core.errorCount) {
              // The work faces carry the layer index as their key, the same number that
              // Set_Surface3D_pfData is given below.
              for (int i = 0; i < m->pfFaceCount; ++i)
                if (tag_CONNECT* face = Get_Connect(m->pfFaces, i)) face->groupKey = l;
              Set_Surface3D_pfData(chunk, nullptr, 1, l);
            }
          }
          // A chunk that ended up without vertices or edges is taken out of the model's list
          // again.
          if (chunk && (!chunk->vertexs || !chunk->edges)) m->firstDXF = core.Storage().Free_One_DXF_Data(chunk, m->firstDXF);
        }
      }
      // Freed after each layer, also when an error was counted, since the next turn allocates them
      // anew.
      core.Storage().Free_PF_Vertexs();
      core.Storage().Free_PF_Edges();
      core.Storage().Free_PF_Connects();
    }
  }
  core.Storage().Free_LW_Special();
  core.Storage().Clear_PF_Data();
}
