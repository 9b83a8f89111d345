// Regions and bodies: the outline wireframe of an anonymous block (lines,
// arcs, circles, polylines, each a piece of the block's one chunk) is
// chained into closed loops and, when the loops lie in one plane, filled
// around its holes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "geometry/geometry_part.h"
#include "geometry/polygon_chunk.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

namespace {

constexpr double kSameVertex = 0.001;  // identical outlines of two blocks
constexpr double kSnap = 0.1;          // end points of open pieces
constexpr double kChain = 0.000001;    // pieces that follow each other
// Pieces one block may chain: the chaining compares pieces pairwise.
constexpr int kMostPieces = 5000;
// Pieces times polyline vertices up to which outlines of the blocks are
// given one vertex order: each pair of equal counts is compared vertex by vertex.
constexpr int64_t kMostDirectionWork = 50'000'000;

// Tests each axis by itself and strictly, so the reach is a cube: with t = 0.1, offsets of 0.09 on
// all three axes pass although the points are about 0.156 apart. A NaN coordinate never matches.
bool Within(const tag_FVECTOR& a, const tag_FVECTOR& b, double t) {
  return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t && std::fabs(a.z - b.z) < t;
}

// One piece of a wireframe: the chunk's own arrays or a partial mesh.
struct Piece {
  // The pointers lead to the owner's own fields, so a write through them changes the chunk or
  // mesh. faces and faceCount are copies taken when the Piece was made and do not follow later
  // changes.
  int* entity;
  int32_t* vertexCount;
  int32_t* edgeCount;
  tag_FVECTORS** vertexs;
  tag_EDGES** edges;
  tag_CONNECTS* faces;
  int faceCount;
};
Piece Of(tag_DXF_DATA* c) {
  return {&c->entityType, &c->vertexCount, &c->edgeCount, &c->vertexs, &c->edges, c->faces,
          c->faceCount};
}
Piece Of(tag_DXF_MESH* p) {
  return {&p->entityType, &p->vertexCount, &p->edgeCount, &p->vertexs, &p->edges, p->faces,
          p->faceCount};
}

// A block whose one chunk is an outline wireframe.
bool Qualifies(const tag_DXF_BLOCK* b) {
  // The missing faces are part of the test, so a block whose chunk has been filled no longer
  // qualifies.
  const tag_DXF_DATA* c = b->firstDXF;
  return b->name[0] == '*' && b->defined == 1 && c && !c->next && c->vertexs && c->vertexCount > 0 && c->edges &&
         c->edgeCount > 0 && !c->faces;
}

// The chunk itself counts as one piece: with three partial meshes the result is 4.
int64_t Piece_Count(const tag_DXF_DATA* c) {
  int64_t n = 1;
  for (const tag_DXF_MESH* p = c->dxfMesh; p; p = p->next) ++n;
  return n;
}

}  // namespace

// Looks only at the last edge, so the edges must run in drawing order with indexes local to the
// piece: a square ends with 3 to 0. Missing or empty edges count as open.
bool TRwdxf::Piece_Closed(tag_EDGES* edges, int edgeCount) {
  const tag_EDGE* e = edges && edgeCount > 0 ? Get_Edge(edges, edgeCount - 1) : nullptr;
  return e && e->endVertex == 0;
}

// ---- the walk over the blocks ---------------------------------------------------------------

void TRwdxf::Build_Regions_Bodies() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const auto vertices = Switch_For(v.set.tools.removeDuplicateVerticesOnMerge, 1);
  const auto faces = Switch_For(v.set.tools.removeDuplicateFacesOnMerge, 1);
  // Has to come before the thinning, because outlines are compared only when their vertex counts
  // are equal.
  Check_Polyline_Direction_Regions_Bodies();
  for (tag_DXF_BLOCK* b = m->firstBlock; b && v.errorCount == 0; b = b->next) {
    if (!Qualifies(b)) continue;
    v.Model().CheckCancelAbort();
    // An abort leaves the blocks not yet reached as outlines.
    if (v.viewAbort) break;
    tag_DXF_DATA* c = b->firstDXF;
    if (Piece_Count(c) > kMostPieces) continue;
    Reduce_Outlines_Regions_Bodies(c);
    // Runs on the thinned pieces and before assembly, which chains only ends that all but
    // coincide.
    Check_End_Vertices_Regions_Bodies(c);
    if (v.errorCount) break;
    if (c->dxfMesh)
      Assemble_Regions_Bodies(c);
    else if (c->edgeCount > 2 && !c->faces)
      Do_Region(c, 1);
  }
}

// ---- one vertex order for identical outlines --------------------------------------------------

int TRwdxf::Do_Polyline_Direction_Check(int n, tag_FVECTORS* a, tag_FVECTORS* b, int closed) {
  // Both arrays must hold n vertices. On a match b takes over a's coordinates and order and the
  // result is 1; otherwise b is untouched.
  if (n < 3 || !a || !b) return 0;
  auto same = [&](int i, int j) {
    const tag_FVECTOR* p = Get_Vertex(a, i);
    const tag_FVECTOR* q = Get_Vertex(b, j);
    return p && q && Within(*p, *q, kSameVertex);
  };
  auto all = [&](auto partner) {
    for (int i = 0; i < n; ++i)
      if (!same(i, partner(i))) return false;
    return true;
  };
  // Three pairings are tried. For n = 4 the first pairs 0, 1, 2, 3 with 0, 3, 2, 1, a closed
  // outline run backwards from the same start; vertex 0 is set apart because n - 0 would be past
  // the end. The second is the same order, the third 3, 2, 1, 0.
  const bool match = (closed && all([&](int i) { return i == 0 ? 0 : n - i; })) || all([](int i) { return i; }) ||
                     all([&](int i) { return n - 1 - i; });
  if (!match) return 0;
  // Even an outline already in the same order is copied, which removes differences below the
  // tolerance. The edges go by index and still join neighbours, so they need no change.
  for (int i = 0; i < n; ++i) Copy_Vertex(b, i, a, i);
  return 1;
}

void TRwdxf::Polyline_Direction_Check(tag_DXF_BLOCK* from, int n, tag_FVECTORS* run, int closed) {
  TVexaBase& v = *vexa_;
  if (!from || n <= 2 || !run) return;
  for (tag_DXF_BLOCK* b = v.currentModel->firstBlock; b; b = b->next) {
    if (b == from || !Qualifies(b)) continue;
    // Passes over pieces of another type, vertex count or closedness, and those already settled.
    auto compare = [&](Piece p, const void* key) {
      if (*p.entity != kDxfPolyline || *p.vertexCount != n || !*p.vertexs || !*p.edges ||
          directionCompared_.count(key) || Piece_Closed(*p.edges, *p.edgeCount) != (closed != 0))
        return;
      // A matched outline is recorded at once, so it is neither rewritten by a later one nor used
      // as a pattern itself.
      if (Do_Polyline_Direction_Check(n, run, *p.vertexs, closed)) directionCompared_.insert(key);
    };
    compare(Of(b->firstDXF), b->firstDXF);
    for (tag_DXF_MESH* p = b->firstDXF->dxfMesh; p; p = p->next) compare(Of(p), p);
  }
}

void TRwdxf::Check_Polyline_Direction_Regions_Bodies() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  // The set holds addresses, which mean something only while the pieces live, so it is emptied
  // before and after the pass.
  directionCompared_.clear();
  // Totals for the work limit: 5000 pieces with 10,000 polyline vertices give exactly 50,000,000
  // and are still compared. Over the limit the outlines keep their own orders.
  int64_t pieces = 0, vertices = 0;
  auto add = [&](Piece p) {
    ++pieces;
    if (*p.entity == kDxfPolyline && *p.vertexCount > 2) vertices += *p.vertexCount;
  };
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    if (!Qualifies(b)) continue;
    add(Of(b->firstDXF));
    for (tag_DXF_MESH* p = b->firstDXF->dxfMesh; p; p = p->next) add(Of(p));
  }
  // Every outline is compared with every other one.
  if (pieces > kMostPieces || pieces * vertices > kMostDirectionWork) return;
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    if (!Qualifies(b)) continue;
    auto check = [&](Piece p, const void* key) {
      if (*p.entity != kDxfPolyline || *p.vertexCount <= 2 || !*p.vertexs || !*p.edges ||
          directionCompared_.count(key))
        return;
      Polyline_Direction_Check(b, *p.vertexCount, *p.vertexs, Piece_Closed(*p.edges, *p.edgeCount));
      // Recorded after its own comparisons, so no later outline rewrites it: the first one in list
      // order sets the pattern.
      directionCompared_.insert(key);
    };
    check(Of(b->firstDXF), b->firstDXF);
    for (tag_DXF_MESH* p = b->firstDXF->dxfMesh; p; p = p->next) check(Of(p), p);
  }
  directionCompared_.clear();
}

// ---- thinning and snapping ------------------------------------------------------------------

void TRwdxf::Reduce_Outlines_Regions_Bodies(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  if (c->entityType == kDxfPolyline && c->vertexCount > 2) Reduce_Outline_Points(c, 0);
  for (tag_DXF_MESH* p = c->dxfMesh; p && v.errorCount == 0; p = p->next) {
    if (p->entityType != kDxfPolyline || p->vertexCount <= 2) continue;
    // Reduce_Outline_Points works on a chunk, so the partial mesh lends its arrays to a temporary
    // one.
    tag_DXF_DATA t{};
    t.layer = c->layer;
    t.vertexs = p->vertexs, t.vertexCount = p->vertexCount, t.vertexSize = p->vertexSize;
    t.edges = p->edges, t.edgeCount = p->edgeCount, t.edgeSize = p->edgeSize;
    Reduce_Outline_Points(&t, 0);
    // Pointers, counts and sizes are all taken back, because the call can change any of them and
    // the mesh must not keep stale ones.
    p->vertexs = t.vertexs, p->vertexCount = t.vertexCount, p->vertexSize = t.vertexSize;
    p->edges = t.edges, p->edgeCount = t.edgeCount, p->edgeSize = t.edgeSize;
  }
}

void TRwdxf::Check_End_Vertices_Regions_Bodies(tag_DXF_DATA* c) {
  if (!c->dxfMesh) return;
  // A closed outline has as many edges as vertices, an open one does not: an arc of 10 points has
  // 9 edges.
  auto open = [](Piece p) { return *p.vertexCount > 0 && *p.vertexs && *p.vertexCount != *p.edgeCount; };
  auto first = [&](Piece p) { return Get_Vertex(*p.vertexs, 0); };
  auto last = [&](Piece p) { return Get_Vertex(*p.vertexs, *p.vertexCount - 1); };
  // Copies the target exactly, so ends that lay up to 0.1 apart on an axis become equal and pass
  // the far tighter chaining test.
  auto snap = [](tag_FVECTOR* a, const tag_FVECTOR* target) {
    if (a && target && Within(*a, *target, kSnap)) a->x = target->x, a->y = target->y, a->z = target->z;
  };
  // Moves only q. Each end is tried against the first vertex of the fixed piece, then, from
  // wherever it now lies, against the last.
  auto snapEnds = [&](Piece q, Piece to) {
    for (tag_FVECTOR* end : {first(q), last(q)}) {
      snap(end, first(to));
      snap(end, last(to));
    }
  };
  if (open(Of(c)))
    for (tag_DXF_MESH* q = c->dxfMesh; q; q = q->next)
      if (open(Of(q))) snapEnds(Of(q), Of(c));
  // Earlier pieces act as the fixed ones and later pieces move to them, so the result depends on
  // list order.
  for (tag_DXF_MESH* p = c->dxfMesh; p && p->next; p = p->next) {
    if (!open(Of(p))) continue;
    for (tag_DXF_MESH* q = p->next; q; q = q->next)
      if (open(Of(q))) snapEnds(Of(q), Of(p));
  }
}

// ---- assembly -------------------------------------------------------------------------------

// Numbers the pieces by the outline they belong to: closed pieces first,
// then chains grown forward from each piece's last vertex.
void TRwdxf::Number_Outlines(tag_DXF_MESH* list) {
  int number = 1;
  for (tag_DXF_MESH* p = list; p; p = p->next) {
    // A mark of 0 means not yet placed, -1 unusable, and a positive number names the outline.
    p->mark = 0;
    if (p->vertexCount < 2 || !p->vertexs || !p->edges || p->edgeCount <= 0 || p->faces) p->mark = -1;
  }
  for (tag_DXF_MESH* p = list; p; p = p->next)
    if (p->mark == 0 && p->edgeCount > 1 && Piece_Closed(p->edges, p->edgeCount)) p->mark = number++;
  for (tag_DXF_MESH* p = list; p; p = p->next) {
    if (p->mark != 0) continue;
    // A copy, because the end moves on as the chain grows while the first piece must keep its
    // vertex.
    tag_FVECTOR end = *Get_Vertex(p->vertexs, p->vertexCount - 1);
    p->mark = number;
    for (tag_DXF_MESH* r = list; r;) {
      if (r->mark != 0) {
        r = r->next;
        continue;
      }
      const tag_FVECTOR* a = Get_Vertex(r->vertexs, 0);
      const tag_FVECTOR* b = Get_Vertex(r->vertexs, r->vertexCount - 1);
      const bool forward = a && Within(*a, end, kChain);
      if (!forward && !(b && Within(*b, end, kChain))) {
        r = r->next;
        continue;
      }
      // Reversing the vertices is enough: the edges join neighbouring indexes and still do so
      // afterwards.
      if (!forward)
        for (int i = 0, j = r->vertexCount - 1; i < j; ++i, --j) std::swap(*Get_Vertex(r->vertexs, i), *Get_Vertex(r->vertexs, j));
      r->mark = number;
      end = *Get_Vertex(r->vertexs, r->vertexCount - 1);
      // A piece passed over before may fit the new end, so the search starts again at the head.
      // With A from 0 to 1, B from 2 to 3 and C from 2 to 1, A skips B, takes C reversed and then
      // finds B. Each restart has marked one more piece, so the loop ends.
      r = list;
    }
    // A chain gets its number whether or not it came back to its start; closure is judged later,
    // on the welded edges.
    ++number;
  }
}

void TRwdxf::Assemble_Regions_Bodies(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  if (!c->vertexs || !c->edges || c->faces || !c->dxfMesh) return;
  if (Piece_Count(c) > kMostPieces) return;
  // The chunk's own piece joins the list at its head.
  tag_DXF_MESH* own = v.Model().Alloc_DXF_Mesh();
  // Nothing has been moved yet, so a failed allocation leaves the chunk as it was.
  if (!own) return;
  own->entityType = c->entityType;
  // The arc centre and axis point go along with the piece, for Body_Of_Loops to read.
  std::memcpy(own->entityParams, Chunk_Extra(c).entityParams, sizeof own->entityParams);
  own->vertexs = c->vertexs, own->vertexCount = c->vertexCount, own->vertexSize = c->vertexSize;
  own->edges = c->edges, own->edgeCount = c->edgeCount, own->edgeSize = c->edgeSize;
  own->next = c->dxfMesh;
  tag_DXF_MESH* list = own;
  // The list now owns the arrays. The chunk's pointers are cleared so that they are not freed
  // through it a second time.
  c->dxfMesh = nullptr;
  c->vertexs = nullptr, c->vertexCount = c->vertexSize = 0;
  c->edges = nullptr, c->edgeCount = c->edgeSize = 0;
  c->entityType = 0;
  // Frees the pieces on every way out from here on, and not before Body_Of_Loops has finished with
  // the list.
  struct FreeList {
    TVexaBase& v;
    tag_DXF_MESH* list;
    ~FreeList() {
      for (tag_DXF_MESH* p = list; p;) {
        tag_DXF_MESH* n = p->next;
        v.Storage().Free_DXF_Mesh(p);
        p = n;
      }
    }
  } freeList{v, list};

  Number_Outlines(list);

  // Summed in 64 bits so that the limit is tested before the totals are cut down to int.
  int64_t V = 0, E = 0;
  for (tag_DXF_MESH* p = list; p; p = p->next)
    if (p->mark > 0) V += p->vertexCount, E += p->edgeCount;
  if (V <= 0 || E <= 0 || V > INT32_MAX || E > INT32_MAX) return;
  tag_FVECTORS* vs = v.Storage().Alloc_Vertex_Array(int(V));
  tag_EDGES* es = vs ? v.Storage().Alloc_Edge_Array(int(E)) : nullptr;
  if (!es) {
    v.Storage().Free_Vertex_Array(vs);
    return;
  }
  int atV = 0, atE = 0;
  for (tag_DXF_MESH* p = list; p; p = p->next) {
    if (p->mark <= 0) continue;
    // Each piece counts its vertices from 0, so its edges move up by the vertices already placed:
    // after a piece of four, edge 0 to 1 becomes 4 to 5. The shift is made in the piece itself, so
    // Piece_Closed no longer holds for the list after this.
    for (int i = 0; i < p->edgeCount; ++i)
      if (tag_EDGE* e = Get_Edge(p->edges, i)) e->startVertex += atV, e->endVertex += atV;
    v.Storage().Do_PET_memcpy(0, p->vertexCount, atV, 0, vs, p->vertexs);
    v.Storage().Do_PET_memcpy(1, p->edgeCount, atE, 0, es, p->edges);
    atV += p->vertexCount, atE += p->edgeCount;
  }
  c->vertexs = vs, c->vertexCount = c->vertexSize = int(V);
  c->edges = es, c->edgeCount = c->edgeSize = int(E);

  // Chained pieces still have separate vertices where they meet. The weld joins them, and without
  // it the tracing below, which goes by index, would find every chain open.
  if (v.errorCount == 0) v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  if (v.errorCount || c->edgeCount <= 2 || !c->vertexs || !c->edges || c->faces) return;
  const int k = Check_Outlines_Regions_Bodies(c);
  // Without clean closed loops the chunk stays the welded wireframe.
  if (k == 0) return;
  tag_PLANE_EQ plane{};
  if (v.Geometry().Are_Verts_In_Same_Plane(c->vertexCount, c->vertexs, 0, 0.01, &plane))
    Do_Region(c, k);
  else
    Body_Of_Loops(c, list, k);
}

// Loops that do not lie in one plane: a curved body when one outline's box
// holds all the others, a cylinder wall when none holds another.
void TRwdxf::Body_Of_Loops(tag_DXF_DATA* c, tag_DXF_MESH* list, int k) {
  TVexaBase& v = *vexa_;
  struct Box {
    // Starts inverted, so that the first vertex sets both limits.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    int holds = 0;
  };
  // The axis of a curved body: the centre of the first arc (or first
  // planar polyline) and the second's, or the first's axis point.
  tag_POYNT axis[2]{};
  // The parameters are triples: place 0 is the centre, place 1 a point on the axis.
  auto point = [](const double* params, int at) {
    return tag_POYNT{params[3 * at], params[3 * at + 1], params[3 * at + 2]};
  };
  {
    int arcs = 0;
    // The default axis, from any outline: the centres of the first two arcs or, with just one, its
    // centre and axis point. It is kept when the enclosing outline below offers no arc or planar
    // polyline.
    for (tag_DXF_MESH* p = list; p; p = p->next)
      if (p->entityType == kDxfArc && arcs < 2) {
        axis[arcs] = point(p->entityParams, 0);
        if (arcs == 0) axis[1] = point(p->entityParams, 1);
        ++arcs;
      }
  }
  // Outline numbers start at 1, so box 0 stays unused.
  std::vector<Box> boxes(size_t(k) + 1);
  for (tag_DXF_MESH* p = list; p; p = p->next) {
    // The pieces were numbered before the loops were traced, so a number can lie above k; such a
    // piece has no box.
    if (p->mark < 1 || p->mark > k) continue;
    Box& b = boxes[size_t(p->mark)];
    for (int i = 0; i < p->vertexCount; ++i) {
      const tag_FVECTOR* q = Get_Vertex(p->vertexs, i);
      const double xyz[3] = {q->x, q->y, q->z};
      for (int a = 0; a < 3; ++a) b.lo[a] = std::min(b.lo[a], xyz[a]), b.hi[a] = std::max(b.hi[a], xyz[a]);
    }
  }
  // A margin of one unit, whatever the size.
  for (int p = 1; p <= k; ++p)
    for (int q = 1; q <= k; ++q) {
      if (p == q) continue;
      const Box &a = boxes[size_t(p)], &b = boxes[size_t(q)];
      bool inside = true;
      // With the margin, a box from 0 to 10 holds one from -0.9 to 10.9, so two boxes of nearly
      // the same place and size hold each other.
      for (int i = 0; i < 3; ++i) inside = inside && a.lo[i] > b.lo[i] - 1 && a.hi[i] < b.hi[i] + 1;
      if (inside) ++boxes[size_t(q)].holds;
    }
  int curve = 0;
  // The first outline whose box holds the k - 1 others is taken. A single loop needs to hold none,
  // so k = 1 always goes this way.
  for (int n = 1; n <= k && !curve; ++n)
    if (boxes[size_t(n)].holds == k - 1) curve = n;
  if (curve) {
    int taken = 0;
    // Takes the first two pieces offered. The first also fills in its axis point as the second
    // end, which a second piece then replaces with its centre.
    auto take = [&](tag_DXF_MESH* p) {
      if (taken >= 2) return;
      axis[taken] = point(p->entityParams, 0);
      if (taken == 0) axis[1] = point(p->entityParams, 1);
      ++taken;
    };
    bool arcs = false;
    for (tag_DXF_MESH* p = list; p; p = p->next)
      if (p->mark == curve && p->entityType == kDxfArc) arcs = true, take(p);
    if (!arcs)
      for (tag_DXF_MESH* p = list; p; p = p->next) {
        // Reached only when the enclosing outline has no arc: its planar polylines then stand in
        // for arcs.
        tag_PLANE_EQ plane{};
        if (p->mark != curve || p->entityType != kDxfPolyline ||
            !v.Geometry().Are_Verts_In_Same_Plane(p->vertexCount, p->vertexs, 0, 0.01, &plane))
          continue;
        tag_POYNT centre, axisPoint;
        Get_Arc_Center(p->vertexCount, p->vertexs, &plane, &centre, &axisPoint);
        // Stored in the layout arcs use, so that take reads both kinds in the same way.
        p->entityParams[0] = centre.x, p->entityParams[1] = centre.y, p->entityParams[2] = centre.z;
        p->entityParams[3] = axisPoint.x, p->entityParams[4] = axisPoint.y, p->entityParams[5] = axisPoint.z;
        take(p);
      }
    Do_Body_Curve(c, axis, k);
    return;
  }
  if (k < 2) return;
  // Loops of which some hold others, but none holds all, are neither shape and stay lines.
  for (int n = 1; n <= k; ++n)
    if (boxes[size_t(n)].holds) return;
  if (k == 2)
    Do_Body_Cylinder(c);
  else
    Do_Body_Cylinder_With_Holes(c, k);
}

// Returns the number of closed loops, or 0 when the edges do not split cleanly into them. On
// success both arrays are rewritten so that each loop is one consecutive run. A 0 may leave edges
// swapped or turned round, but no vertex moved, so the drawing looks the same.
int TRwdxf::Check_Outlines_Regions_Bodies(tag_DXF_DATA* c) {
  if (!c || !c->vertexs || !c->edges || c->faces || c->edgeCount <= 2 || c->vertexCount <= 0) return 0;
  const int n = c->edgeCount, nv = c->vertexCount;
  std::vector<tag_EDGE*> edges(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    edges[size_t(i)] = Get_Edge(c->edges, i);
    const tag_EDGE* e = edges[size_t(i)];
    // The indexes are used below to address other arrays, so one out of range ends the check here.
    if (!e || e->startVertex < 0 || e->endVertex < 0 || e->startVertex >= nv || e->endVertex >= nv) return 0;
  }
  // Edges by the vertices they touch, so that the next edge of a loop is
  // found without a scan over the rest.
  std::vector<std::set<int>> touching(static_cast<size_t>(nv));
  for (int i = 0; i < n; ++i) {
    touching[size_t(edges[size_t(i)]->startVertex)].insert(i);
    touching[size_t(edges[size_t(i)]->endVertex)].insert(i);
  }
  // An edge is filed under both its ends. It must be taken out before its contents change and put
  // back afterwards, or the sets would name the wrong vertices.
  auto forget = [&](int at) {
    touching[size_t(edges[size_t(at)]->startVertex)].erase(at);
    touching[size_t(edges[size_t(at)]->endVertex)].erase(at);
  };
  auto remember = [&](int at) {
    touching[size_t(edges[size_t(at)]->startVertex)].insert(at);
    touching[size_t(edges[size_t(at)]->endVertex)].insert(at);
  };
  std::vector<int> loopStart(size_t(n), 0);  // place of the first edge of each edge's loop
  int loops = 1, startEdge = 0;
  // b is the vertex the loop began at, a the moving end; the loop is closed when they meet.
  int b = edges[0]->startVertex, a = edges[0]->endVertex;
  forget(0);
  for (int i = 1; i < n; ++i) {
    if (a == b) {
      // The loop has closed: the next edge starts another.
      forget(i);
      b = edges[size_t(i)]->startVertex, a = edges[size_t(i)]->endVertex;
      startEdge = i;
      loopStart[size_t(i)] = i;
      ++loops;
      continue;
    }
    loopStart[size_t(i)] = startEdge;
    tag_EDGE* e = edges[size_t(i)];
    if (e->startVertex != a && e->endVertex != a) {
      auto& at = touching[size_t(a)];
      // Finds the lowest later edge that touches the moving end. With edges 0-1, 2-3, 1-2, 3-0 the
      // end after the first is 1, so at i = 1 the third is swapped in; the order becomes 0-1, 1-2,
      // 2-3, 3-0.
      auto j = at.upper_bound(i);
      // No unused edge goes on from here: the chain is open.
      if (j == at.end()) return 0;
      const int found = *j;
      forget(i);
      forget(found);
      std::swap(*edges[size_t(i)], *edges[size_t(found)]);
      remember(found);
      remember(i);
      e = edges[size_t(i)];
    }
    forget(i);
    // Turned so that every edge runs from start to end along the trace, which the renumbering
    // below relies on.
    if (e->startVertex != a) std::swap(e->startVertex, e->endVertex);
    a = e->endVertex;
  }
  // Loops that share a vertex have more edges than vertices: they stay lines.
  if (a != b || n != nv) return 0;
  // Each loop's vertices become one consecutive run, in traced order.
  std::vector<tag_POYNT> saved(static_cast<size_t>(nv));
  // The vertices are reordered in place, so all positions are saved before the first is
  // overwritten.
  for (int i = 0; i < nv; ++i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    saved[size_t(i)] = {p->x, p->y, p->z};
  }
  for (int i = 0; i < n; ++i) {
    tag_EDGE* e = edges[size_t(i)];
    if (i < nv) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      const tag_POYNT& s = saved[size_t(e->startVertex)];
      p->x = s.x, p->y = s.y, p->z = s.z;
    }
    // An edge closes its loop when it is the last of all or when the next one begins a loop of its
    // own.
    const bool closes = i + 1 == n || loopStart[size_t(i + 1)] == i + 1;
    e->startVertex = i;
    // For loops of four and three edges, edge 3 runs back to vertex 0 and edge 6 back to vertex 4.
    e->endVertex = closes ? loopStart[size_t(i)] : i + 1;
  }
  return loops;
}

// ---- filling ----------------------------------------------------------------------------------

void TRwdxf::Do_Region(tag_DXF_DATA* c, int loops) {
  TVexaBase& v = *vexa_;
  if (!c || c->vertexCount > kLargestRegion || c->vertexCount <= 0 || !c->vertexs || !c->edges ||
      c->edgeCount <= 0 || c->faces || loops < 1)
    return;
  const int V = c->vertexCount;
  // A lone triangle is already its own face, made of edges 0, 1, 2 and vertices 0, 1, 2, and needs
  // no division.
  if (V == 3 && c->edgeCount == 3 && loops == 1) {
    c->faceCount = 1;
    v.Storage().Alloc_Connects(c);
    if (!c->faces) return;
    Dxf_Face(c, 0, 0, 1, 2, 0, 1, 2);
    Settle_Lone_Triangles(v, c);
    return;
  }
  // The room grows with the number of loops: an outline of four vertices with a hole of four gives
  // 8 + 2 * 2 = 12.
  const int b = V + 2 * loops;
  TDivideSize size;
  size.Add(b);
  const int E = int(size.edges);
  // The old edges are set aside and not freed until the division has succeeded, since they are
  // what a failure goes back to.
  tag_EDGES* oldEdges = c->edges;
  const int oldCount = c->edgeCount, oldSize = c->edgeSize;
  tag_EDGES* edges = v.Storage().Alloc_Edge_Array(E);
  c->faceCount = int(size.faces);
  c->faces = edges ? v.Storage().Alloc_Connect_Array(c->faceCount) : nullptr;
  // The chunk still has its old edges here, so only the new array and the face counts need
  // undoing.
  if (!edges || !c->faces) {
    v.Storage().Free_Edge_Array(edges);
    c->faceCount = c->faceSize = 0;
    return;
  }
  c->faceSize = c->faceCount;
  // The outline's edges go first, so they keep their indexes in the larger array.
  v.Storage().Do_PET_memcpy(1, oldCount, 0, 0, edges, oldEdges);
  c->edges = edges, c->edgeCount = c->edgeSize = E;
  bool done = false;
  {
    // The inner block ends the divider's life before the chunk's arrays are freed or replaced
    // below. Positions are looked up by vertex index through the callback.
    TPolygonDivider divider(v, c, b + 2, -1, [&](int i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      return tag_POYNT{p->x, p->y, p->z};
    });
    if (divider.Ready()) {
      tag_LW_COMMON& polygon = divider.Polygon();
      polygon.pointCount = V;
      // The vertices already stand in loop order, so each polygon point simply names the vertex of
      // the same index.
      for (int i = 0; i < V; ++i) polygon.points[i] = uint32_t(i);
      // Marks where this region's faces begin, so that only those get the chunk's layer as owner.
      const int first = v.currentModel->runFaceCount;
      divider.Divide_Loops();
      for (int f = first; f < v.currentModel->runFaceCount; ++f)
        if (tag_CONNECT* face = Get_Connect(v.currentModel->pfFaces, f)) face->owner = c->layer;
      done = divider.Finish();
    }
  }
  if (!done || c->faceCount == 0 || !c->edges) {
    // Nothing filled: the outline keeps its own edges.
    v.Storage().Free_Connects(c);
    // Frees the new, larger array; the old one then goes back in with its own count and size.
    v.Storage().Free_Edges(c);
    c->faceCount = c->faceSize = 0;
    c->edges = oldEdges, c->edgeCount = oldCount, c->edgeSize = oldSize;
    return;
  }
  // The new array holds its own copy of the outline's edges, so the old one can go now.
  v.Storage().Free_Edge_Array(oldEdges);
  Settle_Lone_Triangles(v, c);
}
