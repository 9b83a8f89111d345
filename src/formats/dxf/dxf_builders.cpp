// Object coordinates and the straight-edged builders: LINE, POINT,
// 3DFACE, TRACE and SOLID.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

namespace {
// One spare array of each kind, shared by the whole program. Dxf_Keep_Arrays moves a finished
// chunk's small arrays in, and Dxf_Alloc hands them to a later chunk with the same counts. A
// filled slot owns its array until it is taken or Dxf_Free_Kept_Arrays runs.
struct Kept_Arrays {
  tag_FVECTORS* vertices = nullptr;
  tag_EDGES* edges = nullptr;
  tag_CONNECTS* faces = nullptr;
} gKept;

// Arrays of one small block with nothing beside their elements.
template <class A>
bool Keepable(const A* a, int count) {
  // The block must hold exactly count elements on a single page, because Take later matches on
  // blockCount alone and clears only that many elements.
  if (!a || !a->block || a->blockCount != count || a->pageCount != 1 || count > A::kPageSize || count > 64)
    return false;
  // Side data would survive the clearing in Take and show up in the next entity, so an array that
  // carries any is refused.
  if constexpr (std::is_same_v<A, tag_FVECTORS>) return !a->aux && !a->auxRefused;
  if constexpr (std::is_same_v<A, tag_CONNECTS>) return !a->extras && !a->colours;
  return true;
}

// Moves ownership only when the slot is empty. Otherwise the array stays with the chunk, whose
// owner still has to release it.
template <class A>
void Keep(A*& array, A*& slot, int count) {
  if (!slot && Keepable(array, count)) slot = array, array = nullptr;
}

// Does nothing unless the chunk has no array yet and the kept one matches count exactly: a kept
// block of 4 vertices does not serve a request for 3.
template <class A>
void Take(A*& array, int32_t& size, A*& slot, int64_t count) {
  if (count <= 0 || array || !slot || slot->blockCount != count) return;
  // Builders write only some fields of an element, so what the last entity left in the others has
  // to be cleared here.
  std::memset(slot->block, 0, size_t(count) * sizeof(typename A::Element));
  array = slot;
  size = int32_t(count);
  slot = nullptr;
}
}  // namespace

void Dxf_Keep_Arrays(tag_DXF_DATA* c) {
  if (!c) return;
  Keep(c->vertexs, gKept.vertices, c->vertexCount);
  Keep(c->edges, gKept.edges, c->edgeCount);
  Keep(c->faces, gKept.faces, c->faceCount);
}

// Clearing the slots afterwards stops a later Dxf_Alloc from handing out a released array.
void Dxf_Free_Kept_Arrays(TVexaBase& v) {
  v.Storage().Free_Vertex_Array(gKept.vertices);
  v.Storage().Free_Edge_Array(gKept.edges);
  v.Storage().Free_Connect_Array(gKept.faces);
  gKept = {};
}

// Sets the three counts and gives the chunk arrays to match. The result is false when errorCount
// is nonzero at the end, even from an earlier error, so a builder must return at once and write
// nothing.
bool Dxf_Alloc(TVexaBase& v, tag_DXF_DATA* c, int64_t vertices, int64_t edges, int64_t faces, bool edgesAsMade) {
  // Counts arrive as 64-bit so that a caller's product can be tested before it is narrowed. On
  // refusal the chunk's counts are left as they were.
  if (vertices > INT32_MAX || edges > INT32_MAX || faces > INT32_MAX || vertices < 0 || edges < 0 || faces < 0) {
    Dxf_Error(v, "DXF: an entity is too large to hold.");
    return false;
  }
  c->vertexCount = int32_t(vertices);
  c->edgeCount = int32_t(edges);
  c->faceCount = int32_t(faces);
  // Kept arrays of these counts stand in for new ones; the Alloc calls
  // leave an array in place.
  Take(c->vertexs, c->vertexSize, gKept.vertices, vertices);
  // With edgesAsMade the edge array is assigned afresh below, which would drop a kept one placed
  // here.
  if (!edgesAsMade) Take(c->edges, c->edgeSize, gKept.edges, edges);
  Take(c->faces, c->faceSize, gKept.faces, faces);
  v.Storage().Alloc_Vertexs(c);
  // Every vertex asked for is written: its pages come in one call, as the
  // edges' and faces' do, instead of a fault each.
  if (v.errorCount == 0 && c->vertexs) Model_Populate(c->vertexs->block, uint64_t(vertices) * sizeof(tag_FVECTOR));
  if (v.errorCount == 0 && edgesAsMade && edges > 0) {
    c->edges = v.Storage().Alloc_Edge_Array(c->edgeCount);
    c->edgeSize = c->edges ? c->edgeCount : 0;
    // Keeps the count in step with the missing array, so loops over edgeCount do not run.
    if (!c->edges) c->edgeCount = 0;
  } else if (v.errorCount == 0) {
    v.Storage().Alloc_Edges(c);
  }
  if (v.errorCount == 0) v.Storage().Alloc_Connects(c);
  return v.errorCount == 0;
}

void Dxf_Vertex(tag_DXF_DATA* c, int i, double x, double y, double z) {
  if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) p->x = x, p->y = y, p->z = z;
}

void Dxf_Edge(tag_DXF_DATA* c, int i, int a, int b) {
  if (tag_EDGE* e = Get_Edge(c->edges, i)) e->startVertex = a, e->endVertex = b;
}

// Edge k joins corner k to the next one, wrapping at the end. In Do_Line face 0 has edges 1, 0, 4
// and corners 3, 1, 0: edge 1 joins 1 and 3, edge 0 joins 0 and 1, edge 4 joins 0 and 3. Keep both
// lists in step when changing a winding.
void Dxf_Face(tag_DXF_DATA* c, int i, int e0, int e1, int e2, int v0, int v1, int v2, int mark,
              int partner) {
  tag_CONNECT* f = Get_Connect(c->faces, i);
  if (!f) return;
  f->edges[0] = e0, f->edges[1] = e1, f->edges[2] = e2;
  f->verts[0] = v0, f->verts[1] = v1, f->verts[2] = v2;
  f->quadPart = uint8_t(mark);
  f->quadMate = partner;
}

// Marks consecutive faces as the two halves of a quad. quadMate counts from one: with first = 2
// and k = 1, face 4 gets mate 6 and face 5 gets mate 5, meaning each other. Run it after Dxf_Face,
// which overwrites both fields.
void Dxf_Pair_Quads(tag_DXF_DATA* c, int first, int pairs) {
  for (int k = 0; k < pairs; ++k) {
    const int a = first + 2 * k;
    if (tag_CONNECT* f = Get_Connect(c->faces, a)) f->quadPart = 1, f->quadMate = a + 2;
    if (tag_CONNECT* f = Get_Connect(c->faces, a + 1)) f->quadPart = 2, f->quadMate = a + 1;
  }
}

// ---- object coordinates ------------------------------------------------------------------

namespace {
void Unit(tag_DVECTOR& a) {
  const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  // A zero vector stays zero instead of being divided by its length.
  if (l > 0) a.x /= l, a.y /= l, a.z /= l;
}
tag_DVECTOR Cross(const tag_DVECTOR& a, const tag_DVECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
}  // namespace

// Derives the X and Y axes from the extrusion alone, by DXF's arbitrary axis rule, and normalises
// zAxis in place. An extrusion of (0,0,1) gives X (1,0,0) and Y (0,1,0); (0,0,-1) gives X (-1,0,0)
// and Y (0,1,0).
void TRwdxf::Get_Extrusion_X_Y_Axes(tag_DVECTOR* xAxis, tag_DVECTOR* yAxis, tag_DVECTOR* zAxis) {
  if (!xAxis || !yAxis || !zAxis) return;
  Unit(*zAxis);
  const double limit = 1.0 / 64.0;
  // The helper must not be nearly parallel to Z or the cross product would shrink towards zero, so
  // world Y replaces world Z when the extrusion is close to vertical.
  const tag_DVECTOR w = std::fabs(zAxis->x) < limit && std::fabs(zAxis->y) < limit ? tag_DVECTOR{0, 1, 0}
                                                                                    : tag_DVECTOR{0, 0, 1};
  *xAxis = Cross(w, *zAxis);
  Unit(*xAxis);
  *yAxis = Cross(*zAxis, *xAxis);
  Unit(*yAxis);
}

// Turns the chunk from object to world coordinates in place, so it must run once per chunk and
// after everything that relies on local axes. With extrusion (0,0,-1) the point (1,2,3) becomes
// (-1,2,-3).
void TRwdxf::RotateExtrusion(tag_DXF_DATA* c, int withReferencePoints) {
  if (!c) return;
  TVexaBase& v = *vexa_;
  tag_DVECTOR n = v.currentModel->dxfCommon.extrusion;
  tag_DVECTOR x{1, 0, 0}, y{0, 1, 0};
  Get_Extrusion_X_Y_Axes(&x, &y, &n);
  auto turn = [&](double& px, double& py, double& pz) {
    // The inputs are references that get overwritten below, so all three are copied first.
    const double a = px, b = py, d = pz;
    px = a * x.x + b * y.x + d * n.x;
    py = a * x.y + b * y.y + d * n.y;
    pz = a * x.z + b * y.z + d * n.z;
  };
  for (int i = 0; i < c->vertexCount; ++i)
    if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) turn(p->x, p->y, p->z);
  // Zero reference points stay zero: a chunk without them needs no block.
  if (withReferencePoints && c->extra) {
    turn(c->extra->entityParams[0], c->extra->entityParams[1], c->extra->entityParams[2]);
    turn(c->extra->entityParams[3], c->extra->entityParams[4], c->extra->entityParams[5]);
  }
  if (tag_DXF_TEXT* t = c->text) {
    for (double* vec : {t->insertion, t->xAxis, t->yAxis, t->extrusion}) {
      turn(vec[0], vec[1], vec[2]);
      // Clears rounding residue, so a component that should vanish after the turn compares equal
      // to zero.
      for (int k = 0; k < 3; ++k)
        if (std::fabs(vec[k]) < 1e-6) vec[k] = 0;
    }
  }
}

// ---- builders -------------------------------------------------------------------------------

namespace {
bool Thick(const tag_DXF_COMMON& c) { return std::fabs(c.thickness) > 1e-9; }
// LINE and POINT are not passed through RotateExtrusion, so the extrusion direction enters through
// this offset instead.
tag_DXF_POINT3 Offset(const tag_DXF_COMMON& c) {
  if (!c.extrusionSet) return {0, 0, c.thickness};
  return {c.thickness * c.extrusion.x, c.thickness * c.extrusion.y, c.thickness * c.extrusion.z};
}
bool Same(const tag_DXF_POINT3& a, const tag_DXF_POINT3& b) {
  return std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12 && std::fabs(a.z - b.z) < 1e-12;
}
void Put(tag_DXF_DATA* c, int i, const tag_DXF_POINT3& p) { Dxf_Vertex(c, i, p.x, p.y, p.z); }
}  // namespace

// Without thickness the result is one edge. With it, the line is swept into a wall of two
// triangles sharing edge 4, the diagonal from 0 to 3.
void TRwdxf::Do_Line(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  c.meshKind = 0;
  if (!chunk || c.int60) return;
  if (!Thick(c)) {
    if (!Dxf_Alloc(v, chunk, 2, 1, 0)) return;
    Put(chunk, 0, c.points[0]);
    Put(chunk, 1, c.points[1]);
    Dxf_Edge(chunk, 0, 0, 1);
    return;
  }
  // A negative thickness would flip the wall's facing. Swapping the ends cancels that: a line
  // along +X faces +Y for thickness 1 and for -1.
  if (c.thickness < 0) std::swap(c.points[0], c.points[1]);
  const tag_DXF_POINT3 o = Offset(c);
  c.points[2] = {c.points[0].x + o.x, c.points[0].y + o.y, c.points[0].z + o.z};
  c.points[3] = {c.points[1].x + o.x, c.points[1].y + o.y, c.points[1].z + o.z};
  chunk->quadCount = 1;
  if (!Dxf_Alloc(v, chunk, 4, 5, 2)) return;
  for (int i = 0; i < 4; ++i) Put(chunk, i, c.points[i]);
  const int e[5][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {0, 3}};
  for (int i = 0; i < 5; ++i) Dxf_Edge(chunk, i, e[i][0], e[i][1]);
  Dxf_Face(chunk, 0, 1, 0, 4, 3, 1, 0, 1, 2);
  Dxf_Face(chunk, 1, 3, 2, 4, 0, 2, 3, 2, 1);
}

// A thick point becomes an edge and takes no part in the cloud passes. For the others, pass 1 only
// counts, pass 2 fills dxfPointArray, and any other value builds a chunk of one vertex. The array
// has to be provided between the passes.
void TRwdxf::Do_Point(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_COMMON& c = m->dxfCommon;
  c.meshKind = 0;
  if (!chunk || c.int60) return;
  if (Thick(c)) {
    const tag_DXF_POINT3 o = Offset(c);
    c.points[1] = {c.points[0].x + o.x, c.points[0].y + o.y, c.points[0].z + o.z};
    if (!Dxf_Alloc(v, chunk, 2, 1, 0)) return;
    Put(chunk, 0, c.points[0]);
    Put(chunk, 1, c.points[1]);
    Dxf_Edge(chunk, 0, 0, 1);
    return;
  }
  if (m->dxfPointCloudPass == 1) {
    if (m->dxfPointTotal < INT32_MAX) ++m->dxfPointTotal;
    return;
  }
  if (m->dxfPointCloudPass == 2) {
    // The total from pass 1 bounds the writes of pass 2; points beyond it are dropped.
    if (pointCount < m->dxfPointTotal) {
      if (tag_FVECTOR* p = Get_Vertex(m->dxfPointArray, pointCount))
        p->x = c.points[0].x, p->y = c.points[0].y, p->z = c.points[0].z;
      ++pointCount;
    }
    return;
  }
  if (!Dxf_Alloc(v, chunk, 1, 0, 0)) return;
  Put(chunk, 0, c.points[0]);
}

// Corners run round the outline as 0, 1, 2, 3, unlike TRACE and SOLID, so the split is along 0 to
// 2. Faces are wound against the corner order. Thickness and rotation play no part here.
void TRwdxf::Do_3DFace(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  c.meshKind = 0;
  if (!chunk || c.int60) return;
  // A fourth corner equal to the third means a triangle.
  if (Same(c.points[2], c.points[3])) {
    if (!Dxf_Alloc(v, chunk, 3, 3, 1)) return;
    for (int i = 0; i < 3; ++i) Put(chunk, i, c.points[i]);
    Dxf_Edge(chunk, 0, 0, 1);
    Dxf_Edge(chunk, 1, 1, 2);
    Dxf_Edge(chunk, 2, 2, 0);
    Dxf_Face(chunk, 0, 2, 1, 0, 0, 2, 1);
    return;
  }
  chunk->quadCount = 1;
  if (!Dxf_Alloc(v, chunk, 4, 5, 2)) return;
  for (int i = 0; i < 4; ++i) Put(chunk, i, c.points[i]);
  const int e[5][2] = {{0, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 2}};
  for (int i = 0; i < 5; ++i) Dxf_Edge(chunk, i, e[i][0], e[i][1]);
  Dxf_Face(chunk, 0, 0, 1, 4, 0, 3, 2, 1, 2);
  Dxf_Face(chunk, 1, 2, 3, 4, 2, 1, 0, 2, 1);
}

namespace {
// Corners 0 to 3 are the lower ring and 4 to 7 the upper, corner i + 4 above corner i. The outline
// runs 0, 1, 3, 2. The first five edges are the lower ring and its diagonal, so a flat SOLID uses
// them alone.
const int kE1[18][2] = {{0, 1}, {1, 3}, {2, 3}, {2, 0}, {0, 3}, {4, 5}, {5, 7}, {6, 7}, {6, 4},
                        {4, 7}, {0, 4}, {2, 6}, {0, 6}, {1, 5}, {3, 7}, {1, 7}, {0, 5}, {2, 7}};
const int kE2[12][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {4, 0}, {2, 5}, {2, 3}, {2, 4}};
// Each row holds three edges, then three corners, in Dxf_Face's order. Rows come in pairs that
// form one quad, as Dxf_Pair_Quads expects.
const int kTraceThick[12][6] = {{0, 1, 4, 0, 1, 3}, {2, 3, 4, 3, 2, 0},   {6, 5, 9, 7, 5, 4},   {8, 7, 9, 4, 6, 7},
                                {8, 10, 12, 6, 4, 0}, {3, 11, 12, 0, 2, 6}, {13, 6, 15, 1, 5, 7}, {14, 1, 15, 7, 3, 1},
                                {13, 0, 16, 5, 1, 0}, {10, 5, 16, 0, 4, 5}, {7, 11, 17, 7, 6, 2}, {2, 14, 17, 2, 3, 7}};
// The same triangles as kTraceThick, row by row, wound the other way.
const int kSolidThick[12][6] = {{1, 0, 4, 3, 1, 0},   {3, 2, 4, 0, 2, 3},   {5, 6, 9, 4, 5, 7},   {7, 8, 9, 7, 6, 4},
                                {10, 8, 12, 0, 4, 6}, {11, 3, 12, 6, 2, 0}, {6, 13, 15, 7, 5, 1}, {1, 14, 15, 1, 3, 7},
                                {0, 13, 16, 0, 1, 5}, {5, 10, 16, 5, 4, 0}, {11, 7, 17, 2, 6, 7}, {14, 2, 17, 7, 3, 2}};
// The two caps come first and are single triangles; the three walls follow as pairs, so quad
// pairing starts at face 2.
const int kSolidTriThick[8][6] = {{2, 1, 0, 0, 2, 1}, {5, 4, 3, 3, 4, 5}, {0, 7, 8, 0, 1, 4}, {3, 6, 8, 4, 3, 0},
                                  {2, 6, 10, 2, 0, 3}, {5, 9, 10, 3, 5, 2}, {7, 1, 11, 4, 1, 2}, {9, 4, 11, 2, 5, 4}};
}  // namespace

// Builds in local coordinates with thickness along Z, settles the winding, and rotates last.
void TRwdxf::Trace_Solid(tag_DXF_DATA* chunk, bool trace) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  c.meshKind = 0;
  if (!chunk || c.int60) return;
  // Only SOLID collapses to a triangle; a TRACE with a repeated last corner remains a quad.
  const bool triangle = !trace && Same(c.points[2], c.points[3]);
  const int corners = triangle ? 3 : 4;
  const bool thick = Thick(c);
  c.int72 = corners;
  c.int71 = thick ? 2 : 1;
  if (trace) c.polylineFlags = 0;
  if (!thick) {
    if (triangle) {
      if (!Dxf_Alloc(v, chunk, 3, 3, 1)) return;
      for (int i = 0; i < 3; ++i) Put(chunk, i, c.points[i]);
      for (int i = 0; i < 3; ++i) Dxf_Edge(chunk, i, kE2[i][0], kE2[i][1]);
      Dxf_Face(chunk, 0, 0, 1, 2, 0, 1, 2);
    } else {
      chunk->quadCount = 1;
      if (!Dxf_Alloc(v, chunk, 4, 5, 2)) return;
      for (int i = 0; i < 4; ++i) Put(chunk, i, c.points[i]);
      if (trace) {
        const int e[5][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {0, 3}};
        for (int i = 0; i < 5; ++i) Dxf_Edge(chunk, i, e[i][0], e[i][1]);
        Dxf_Face(chunk, 0, 1, 0, 4, 3, 1, 0);
        Dxf_Face(chunk, 1, 3, 2, 4, 0, 2, 3);
      } else {
        for (int i = 0; i < 5; ++i) Dxf_Edge(chunk, i, kE1[i][0], kE1[i][1]);
        Dxf_Face(chunk, 0, 0, 1, 4, 0, 1, 3);
        Dxf_Face(chunk, 1, 2, 3, 4, 3, 2, 0);
      }
      Dxf_Pair_Quads(chunk, 0, 1);
    }
  } else {
    const int vertices = 2 * corners;
    const int edges = triangle ? 12 : 18, faces = triangle ? 8 : 12;
    chunk->quadCount = triangle ? 3 : 6;
    chunk->triangleCount = triangle ? 2 : 0;
    if (!Dxf_Alloc(v, chunk, vertices, edges, faces)) return;
    const double t = c.thickness;
    for (int i = 0; i < corners; ++i) {
      const tag_DXF_POINT3& p = c.points[i];
      // The first ring is the lower one for either sign: z = 5 with thickness -2 puts it at 3 and
      // the second at 5. The sign therefore never turns the body inside out.
      Dxf_Vertex(chunk, i, p.x, p.y, t < 0 ? p.z + t : p.z);
      Dxf_Vertex(chunk, i + corners, p.x, p.y, t < 0 ? p.z : p.z + t);
    }
    const int(*e)[2] = triangle ? kE2 : kE1;
    for (int i = 0; i < edges; ++i) Dxf_Edge(chunk, i, e[i][0], e[i][1]);
    const int(*f)[6] = triangle ? kSolidTriThick : trace ? kTraceThick : kSolidThick;
    for (int i = 0; i < faces; ++i) Dxf_Face(chunk, i, f[i][0], f[i][1], f[i][2], f[i][3], f[i][4], f[i][5]);
    Dxf_Pair_Quads(chunk, triangle ? 2 : 0, triangle ? 3 : 6);
  }
  tag_FVECTOR* a = Get_Vertex(chunk->vertexs, 0);
  tag_FVECTOR* b = Get_Vertex(chunk->vertexs, 1);
  tag_FVECTOR* d = Get_Vertex(chunk->vertexs, 2);
  if (a && b && d) {
    // (v2 - v0) x (v1 - v0): its z sign says which way the corners run.
    const double ux = d->x - a->x, uy = d->y - a->y, wx = b->x - a->x, wy = b->y - a->y;
    // Corners (0,0), (1,0), (0,1) give 0*0 - 1*1 = -1, a counter-clockwise outline. TRACE and
    // SOLID faces start out wound oppositely, hence the opposite tests below. Zero leaves the
    // faces as built.
    const double nz = ux * wy - uy * wx;
    if ((trace && nz > 0) || (!trace && nz < 0)) v.Meshops().Align_Reverse_Triangles(chunk);
  }
  // Has to follow the winding test, which looks only at local x and y.
  if (c.extrusionSet) RotateExtrusion(chunk, 0);
}

void TRwdxf::Do_Trace(tag_DXF_DATA* chunk) { Trace_Solid(chunk, true); }
void TRwdxf::Do_Solid(tag_DXF_DATA* chunk) { Trace_Solid(chunk, false); }
