// Triangle intersection search and repair: every place where an edge of the
// model crosses a triangle (or ends on one) becomes a point of that triangle
// and of the faces that share the edge; the triangles so met are cut into
// smaller ones through their points, and the deletion welds them in.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "meshops/pair_map.h"
#include "meshops/work_list.h"
#include "model/chunk_walks.h"
#include "model/model_part.h"
#include "model/msort.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

namespace {
// Both limits are compared per axis in model units. The search uses the tight one to decide
// whether a point falls on a corner or the end of a side. Recorded points merge within the wide
// one: two points 5e-7 apart in x are different to the search but count as one point of a face.
constexpr double kSearchSame = 1e-9;
constexpr double kPointSame = 1e-6;
// Faces between two looks at the Esc key.
constexpr int kPollEvery = 4096;

// This tests a box rather than a distance: each axis must differ by strictly less than the
// tolerance. A NaN coordinate makes the comparison false, so such a point matches nothing.
bool Same(const tag_POYNT& a, const tag_POYNT& b, double tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}
bool Same(const tag_INTERSECT_DATA* d, const tag_POYNT& p, double tolerance) {
  return Same(tag_POYNT{d->x, d->y, d->z}, p, tolerance);
}

tag_POYNT Point_Of(const tag_FVECTOR* v) { return {v->x, v->y, v->z}; }

// A uniform grid over the edges' boxes: each cell lists the edges whose box
// reaches into it. Edges spanning very many cells are kept apart and met by
// every query.
class TEdgeGrid {
public:
  // The constructor first measures the edges, then picks a cell size, then files edge numbers into
  // cells. The grid keeps only array positions, so the caller's edge array must keep its order for
  // as long as query results are used with it. Positions are stored as int32_t, which bounds
  // count.
  TEdgeGrid(const tag_CHECK_EDGE_INTERSECT* edges, int64_t count) {
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    double extent = 0;
    int64_t used = 0;
    for (int64_t i = 0; i < count; ++i) {
      const tag_CHECK_EDGE_INTERSECT& e = edges[i];
      // Edges without length and edges with infinite or NaN bounds must not shape the grid, since
      // one of them could spoil the bounds or the average cell size.
      if (e.vertex1 == e.vertex2 || !Finite(e)) continue;
      const double b[6] = {e.minX, e.maxX, e.minY, e.maxY, e.minZ, e.maxZ};
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], b[2 * a]), hi[a] = std::max(hi[a], b[2 * a + 1]);
      extent += (e.maxX - e.minX) + (e.maxY - e.minY) + (e.maxZ - e.minZ);
      ++used;
    }
    // Here start_ stays empty, which Query takes as the sign that there are no cells to visit.
    if (used == 0) return;
    // Cells about the size of an average edge, at most about two per edge.
    double cell = extent / (3.0 * double(used));
    const double span = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    // The average is zero when all measured edges have boxes of no size. The overall span, or 1
    // when that is zero too, keeps the divisions by the cell size valid.
    if (!(cell > 0)) cell = span > 0 ? span : 1.0;
    // A factor of 1.26 is close to the cube root of two, so a round roughly halves the cells of a
    // full 3D grid. With 100 edges the limit is 264 cells: a span of 10 on each axis and cell 1
    // gives 1331 cells, then 512, 343 and 125, where the loop stops.
    for (;;) {
      int64_t cells = 1;
      for (int a = 0; a < 3; ++a) {
        n_[a] = std::max<int64_t>(1, int64_t((hi[a] - lo[a]) / cell) + 1);
        cells *= n_[a];
      }
      if (cells <= 2 * used + 64) break;
      cell *= 1.26;
    }
    for (int a = 0; a < 3; ++a) lo_[a] = lo[a];
    cell_ = cell;
    const int64_t cells = n_[0] * n_[1] * n_[2];
    // The cell lists lie end to end in items_. Cell c owns the entries from start_[c] up to, but
    // not including, start_[c + 1]. The extra element gives the last cell an end as well.
    start_.assign(size_t(cells) + 1, 0);
    // Two passes: count, then fill.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int64_t> fill;
      if (pass == 1) {
        // Counts were stored one place ahead, so a running sum turns them into starting positions:
        // counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5. The copy in fill then
        // advances as entries are written, while start_ keeps the starts.
        for (int64_t c = 0; c < cells; ++c) start_[size_t(c) + 1] += start_[size_t(c)];
        items_.resize(size_t(start_[size_t(cells)]));
        fill.assign(start_.begin(), start_.end() - 1);
      }
      for (int64_t i = 0; i < count; ++i) {
        // Both passes must skip and divert exactly the same edges. If the second pass filed an
        // edge that the first had not counted, it would write into the next cell's entries.
        const tag_CHECK_EDGE_INTERSECT& e = edges[i];
        if (e.vertex1 == e.vertex2) continue;
        int64_t r[6];
        if (!Finite(e) || !Range(e.minX, e.maxX, e.minY, e.maxY, e.minZ, e.maxZ, r) ||
            (r[1] - r[0] + 1) * (r[3] - r[2] + 1) * (r[5] - r[4] + 1) > kLongEdgeCells) {
          // Only the first pass records these edges, otherwise they would be listed twice.
          if (pass == 0) wide_.push_back(int32_t(i));
          continue;
        }
        for (int64_t z = r[4]; z <= r[5]; ++z)
          for (int64_t y = r[2]; y <= r[3]; ++y)
            for (int64_t x = r[0]; x <= r[1]; ++x) {
              // Cells are numbered with x running fastest, then y, then z. In a grid of 4 by 3 by
              // 2 cells, x = 1, y = 2, z = 1 gives (1 * 3 + 2) * 4 + 1 = 21. Query has to use the
              // same formula.
              const int64_t c = (z * n_[1] + y) * n_[0] + x;
              if (pass == 0)
                ++start_[size_t(c) + 1];
              else
                items_[size_t(fill[size_t(c)]++)] = int32_t(i);
            }
      }
    }
  }

  // Every edge whose box may overlap the given box, in ascending array order, each once.
  void Query(const tag_CHECK_POLYGON_INTERSECT& f, std::vector<int32_t>* out, std::vector<uint32_t>* stamp,
             uint32_t mark) const {
    // An edge can sit in several of the visited cells. Its stamp holds the mark of the last query
    // that took it, so repeats are dropped without clearing the array between queries. The caller
    // supplies one stamp per edge, initially zero, and a new nonzero mark for each query.
    out->clear();
    auto take = [&](int32_t e) {
      if ((*stamp)[size_t(e)] == mark) return;
      (*stamp)[size_t(e)] = mark;
      out->push_back(e);
    };
    for (int32_t e : wide_) take(e);
    int64_t r[6];
    if (!start_.empty() && Range(f.minX, f.maxX, f.minY, f.maxY, f.minZ, f.maxZ, r))
      for (int64_t z = r[4]; z <= r[5]; ++z)
        for (int64_t y = r[2]; y <= r[3]; ++y)
          for (int64_t x = r[0]; x <= r[1]; ++x) {
            const int64_t c = (z * n_[1] + y) * n_[0] + x;
            for (int64_t k = start_[size_t(c)]; k < start_[size_t(c) + 1]; ++k) take(items_[size_t(k)]);
          }
    // Cells deliver edges in cell order. Sorting restores array order, the order in which the
    // pairwise search also visits edges. This matters because the first of several nearly equal
    // points is the one that gets recorded.
    std::sort(out->begin(), out->end());
  }

private:
  static constexpr int64_t kLongEdgeCells = 4096;
  static bool Finite(const tag_CHECK_EDGE_INTERSECT& e) {
    return std::isfinite(e.minX) && std::isfinite(e.maxX) && std::isfinite(e.minY) && std::isfinite(e.maxY) &&
           std::isfinite(e.minZ) && std::isfinite(e.maxZ);
  }
  // The cell range of a box, clamped to the grid; false when it misses the grid.
  bool Range(double x0, double x1, double y0, double y1, double z0, double z1, int64_t* r) const {
    const double b[6] = {x0, x1, y0, y1, z0, z1};
    for (int a = 0; a < 3; ++a) {
      // Written as a negation so that a NaN bound is refused along with a reversed box.
      if (!(b[2 * a] <= b[2 * a + 1])) return false;
      // Cell positions stay in double until they have been checked and clamped, because converting
      // a huge double to int64_t is undefined. With origin 0, cell size 2 and 5 cells, a box from
      // 3 to 100 gives 1 and 50, and the range becomes 1 to 4.
      const double u0 = std::floor((b[2 * a] - lo_[a]) / cell_), u1 = std::floor((b[2 * a + 1] - lo_[a]) / cell_);
      if (u1 < 0 || u0 > double(n_[a] - 1)) return false;
      r[2 * a] = u0 < 0 ? 0 : int64_t(u0);
      r[2 * a + 1] = u1 > double(n_[a] - 1) ? n_[a] - 1 : int64_t(u1);
    }
    return true;
  }

  double lo_[3] = {}, cell_ = 1;
  int64_t n_[3] = {1, 1, 1};
  std::vector<int64_t> start_;
  std::vector<int32_t> items_;
  std::vector<int32_t> wide_;
};
}  // namespace

// ---- records ------------------------------------------------------------------------------

// Per run: records by (chunk, face), and the faces of each edge by chunk.
struct TMeshopsPart::tag_INTERSECT_INDEX {
  // Sorted by address, because Chunk_Number finds a chunk by binary search. The position found is
  // the chunk's number, both in the keys of records and as the place in edgeFaces, so the list
  // must be complete and sorted before either is filled.
  std::vector<tag_DXF_DATA*> chunks;
  TPairMap records{1024};
  // The map stores positions in this vector. The pointers are borrowed: the records belong to the
  // model's intersectedPolygons list and are freed through it.
  std::vector<tag_INTERSECTED_POLYGON*> byNumber;
  struct EdgeFaces {
    // The faces that use edge e are faces[start[e]] up to, but not including, faces[start[e + 1]],
    // so start has one element more than the chunk has edges.
    std::vector<int> start, faces;
  };
  std::vector<EdgeFaces> edgeFaces;

  // A chunk that is not in the list would get the position of its successor, or the list's size,
  // instead of an error. Ask only for chunks that were entered.
  uint32_t Chunk_Number(const tag_DXF_DATA* c) const {
    return uint32_t(std::lower_bound(chunks.begin(), chunks.end(), c) - chunks.begin());
  }
  tag_INTERSECTED_POLYGON* Find(const tag_DXF_DATA* c, int face) const {
    const int64_t n = records.Find(Chunk_Number(c), uint32_t(face));
    return n < 0 ? nullptr : byNumber[size_t(n)];
  }
  void Add(tag_INTERSECTED_POLYGON* r) {
    // The size is read before the push, so it is exactly the position the record is about to take.
    records.Insert(Chunk_Number(r->check.dxfData), uint32_t(r->check.faceIndex), int64_t(byNumber.size()));
    byNumber.push_back(r);
  }
};


// Returns null on failure and raises errorCount. Fix_Intersecting_Triangles looks at that count
// after the search, so a single lost point discards the whole result before the model is cut.
tag_INTERSECT_DATA* TMeshopsPart::Alloc_Intersect_Data() {
  tag_INTERSECT_DATA* d = Model_New<tag_INTERSECT_DATA>(1);
  if (!d) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg("Intersect Data", unsigned(sizeof(tag_INTERSECT_DATA)));
  }
  return d;
}

void TMeshopsPart::Free_Intersect_Data(tag_INTERSECT_DATA* d) { Model_Free(d); }

tag_INTERSECTED_POLYGON* TMeshopsPart::Alloc_Intersected_Polygon() {
  tag_INTERSECTED_POLYGON* r = nullptr;
  // A true result from Model_InjectFailure skips the allocation and leads into the same error path
  // as a failed new. The exception is caught here, so callers only have to test for null.
  if (!Model_InjectFailure()) try {
      r = new tag_INTERSECTED_POLYGON;
    } catch (...) {
      r = nullptr;
    }
  if (!r) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg("Intersected Polygon", unsigned(sizeof(tag_INTERSECTED_POLYGON)));
  }
  return r;
}

void TMeshopsPart::Free_Intersected_Polygon(tag_INTERSECTED_POLYGON* r) {
  if (!r) return;
  // The record owns its points, so they are released one by one before the list holding their
  // pointers is cleared. Records come from new and points from Model_New, which is why the two are
  // freed differently.
  for (int i = 0; i < r->points.GetCount(); ++i) Free_Intersect_Data(static_cast<tag_INTERSECT_DATA*>(r->points.GetItem(i)));
  r->points.Clear();
  delete r;
}

void TMeshopsPart::Free_All_Intersected_Polygons() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_INTERSECTED_POLYGON* r = m->intersectedPolygons; r;) {
    tag_INTERSECTED_POLYGON* next = r->next;
    Free_Intersected_Polygon(r);
    r = next;
  }
  m->intersectedPolygons = nullptr;
  // The index holds pointers to the records just freed, so it has to go with them. With a null
  // index, Add_Intersection_Point falls back to scanning faces and the record list.
  delete intersectIndex;
  intersectIndex = nullptr;
}

int TMeshopsPart::Fill_Check_Edge_Intersect_Data(tag_CHECK_EDGE_INTERSECT* e) {
  // All checks come before the first write, so a result of 0 leaves the record as it was. The end
  // points are copied, which lets the search work without going back to the vertex arrays.
  if (!e || !e->dxfData || !e->edgeRecord) return 0;
  tag_DXF_DATA* c = e->dxfData;
  const int a = e->edgeRecord->startVertex, b = e->edgeRecord->endVertex;
  const tag_FVECTOR* p = a >= 0 && a < c->vertexCount ? Get_Vertex(c->vertexs, a) : nullptr;
  const tag_FVECTOR* q = b >= 0 && b < c->vertexCount ? Get_Vertex(c->vertexs, b) : nullptr;
  if (!p || !q) return 0;
  e->vertex1 = a, e->vertex2 = b;
  e->point1 = Point_Of(p), e->point2 = Point_Of(q);
  e->minX = std::min(p->x, q->x), e->maxX = std::max(p->x, q->x);
  e->minY = std::min(p->y, q->y), e->maxY = std::max(p->y, q->y);
  e->minZ = std::min(p->z, q->z), e->maxZ = std::max(p->z, q->z);
  return 1;
}

int TMeshopsPart::Fill_Check_Polygon_Intersect_Data(tag_CHECK_POLYGON_INTERSECT* t) {
  // As with edges, nothing is written when a corner is out of range. The copied corners are used
  // again when the face is cut, so the cut starts from the same coordinates the search saw.
  if (!t || !t->dxfData || !t->faceRecord) return 0;
  tag_DXF_DATA* c = t->dxfData;
  const tag_FVECTOR* v[3];
  for (int k = 0; k < 3; ++k) {
    const int i = t->faceRecord->verts[k];
    v[k] = i >= 0 && i < c->vertexCount ? Get_Vertex(c->vertexs, i) : nullptr;
    if (!v[k]) return 0;
  }
  t->vertex1 = t->faceRecord->verts[0], t->vertex2 = t->faceRecord->verts[1], t->vertex3 = t->faceRecord->verts[2];
  t->point1 = Point_Of(v[0]), t->point2 = Point_Of(v[1]), t->point3 = Point_Of(v[2]);
  t->minX = std::min({v[0]->x, v[1]->x, v[2]->x}), t->maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
  t->minY = std::min({v[0]->y, v[1]->y, v[2]->y}), t->maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
  t->minZ = std::min({v[0]->z, v[1]->z, v[2]->z}), t->maxZ = std::max({v[0]->z, v[1]->z, v[2]->z});
  // The centre and the normal together describe the triangle's plane for the crossing test in the
  // search.
  t->center = {(v[0]->x + v[1]->x + v[2]->x) / 3, (v[0]->y + v[1]->y + v[2]->y) / 3, (v[0]->z + v[1]->z + v[2]->z) / 3};
  t->normal = core.Geometry().Get_DNormal(v[0], v[1], v[2]);
  return 1;
}

// ---- the search -----------------------------------------------------------------------------

void TMeshopsPart::Add_Intersection_Point(tag_POYNT* P, tag_INTERSECTED_POLYGON* R, int side,
                                       tag_CHECK_EDGE_INTERSECT* E) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!P || !R || !R->check.dxfData || !E || !E->dxfData) return;
  // Appends a point unless the face already has one within kPointSame on all axes. The earlier
  // point is kept with its own side value, so the order in which points arrive decides which of
  // two close ones survives.
  auto append = [&](tag_INTERSECTED_POLYGON* r, int s) {
    for (int i = 0; i < r->points.GetCount(); ++i)
      if (Same(static_cast<tag_INTERSECT_DATA*>(r->points.GetItem(i)), *P, kPointSame)) return;
    tag_INTERSECT_DATA* d = Alloc_Intersect_Data();
    if (!d) return;
    *d = {s, P->x, P->y, P->z};
    r->points.Add(d);
  };
  append(R, side);
  // At an end of the edge, the faces sharing it already have a corner there, so only R needs the
  // point.
  if (Same(*P, E->point1, kPointSame) || Same(*P, E->point2, kPointSame)) return;
  // The point lies inside the edge: every face that uses the edge is cut there too.
  tag_DXF_DATA* c = E->dxfData;
  tag_INTERSECT_INDEX* index = intersectIndex;
  std::vector<int> scan;
  const int* first = nullptr;
  const int* last = nullptr;
  if (index) {
    // The index narrows the work to the faces of this one edge. Without it, all faces of the chunk
    // are listed and the edge test in the loop below picks out the right ones.
    const auto& ef = index->edgeFaces[index->Chunk_Number(c)];
    if (!ef.start.empty() && E->edgeIndex >= 0 && E->edgeIndex < int(ef.start.size()) - 1) {
      first = ef.faces.data() + ef.start[size_t(E->edgeIndex)];
      last = ef.faces.data() + ef.start[size_t(E->edgeIndex) + 1];
    }
  } else {
    for (int f = 0; f < c->faceCount; ++f) scan.push_back(f);
    first = scan.data(), last = scan.data() + scan.size();
  }
  for (const int* it = first; it && it != last; ++it) {
    const int f = *it;
    if (c == R->check.dxfData && f == R->check.faceIndex) continue;
    tag_CONNECT* face = Get_Connect(c->faces, f);
    if (!face || (face->edges[0] != E->edgeIndex && face->edges[1] != E->edgeIndex && face->edges[2] != E->edgeIndex))
      continue;
    tag_INTERSECTED_POLYGON* r = index ? index->Find(c, f) : nullptr;
    if (!index)
      for (tag_INTERSECTED_POLYGON* x = m->intersectedPolygons; x && !r; x = x->next)
        if (x->check.dxfData == c && x->check.faceIndex == f) r = x;
    // A neighbour without a record gets one here, even if the search has not reached that face
    // yet. Find_Triangle_Intersections therefore looks for an existing record before starting on a
    // face, so that one face does not end up with two.
    if (!r) {
      tag_CHECK_POLYGON_INTERSECT check{};
      check.dxfData = c, check.faceRecord = face, check.faceIndex = f;
      if (!Fill_Check_Polygon_Intersect_Data(&check)) continue;
      r = Alloc_Intersected_Polygon();
      if (!r) continue;
      r->check = check;
      r->next = m->intersectedPolygons;
      m->intersectedPolygons = r;
      if (index) index->Add(r);
    }
    append(r, 0);
  }
}

void TMeshopsPart::Find_Triangle_Intersections(const TToolStatus& status) {
  // The search fills the model's intersectedPolygons list and leaves intersectIndex in place for
  // its owner to free. It first indexes faces by edge, then gathers all edges into one array with
  // a grid over it, and finally tests each face against the edges near it.
  tag_OBJECT_DATA* m = core.currentModel;
  std::vector<tag_DXF_DATA*> meshes;
  int64_t N = 0, faceTotal = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (Is_Mesh_Chunk(c)) meshes.push_back(c), N += c->edgeCount, faceTotal += c->faceCount;
  if (N == 0) return;
  // A large mesh takes seconds: the search says how far it is.
  auto progress = [&](int64_t faces) {
    std::snprintf(core.msgText, sizeof core.msgText, "Finding Intersecting Triangles: %3d %% complete",
                  int(faceTotal > 0 ? faces * 100 / faceTotal : 0));
    status(core.msgText);
  };
  progress(0);
  TWorkList<tag_CHECK_EDGE_INTERSECT> edges(N);
  if (!edges) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg64("Edge Intersect Array", Model_ByteCount(N, sizeof(tag_CHECK_EDGE_INTERSECT)));
    return;
  }
  delete intersectIndex;
  intersectIndex = new tag_INTERSECT_INDEX;
  tag_INTERSECT_INDEX& index = *intersectIndex;
  index.chunks = meshes;
  // Only this copy is sorted by address. The meshes list keeps the model's chunk order, which
  // fixes the order of the edge array and of the faces searched.
  std::sort(index.chunks.begin(), index.chunks.end());
  index.edgeFaces.resize(meshes.size());
  for (tag_DXF_DATA* c : meshes) {
    auto& ef = index.edgeFaces[index.Chunk_Number(c)];
    ef.start.assign(size_t(c->edgeCount) + 1, 0);
    // Runs the same walk twice, once to count and once to fill, so both agree on which entries are
    // valid. A face with edges 5, 5, 7 is reported once for edge 5 and once for edge 7.
    auto each = [&](auto g) {
      for (int f = 0; f < c->faceCount; ++f) {
        const tag_CONNECT* face = Get_Connect(c->faces, f);
        for (int k = 0; k < 3; ++k) {
          const int e = face->edges[k];
          // A face names an edge once, however many sides carry it.
          if (e < 0 || e >= c->edgeCount || (k > 0 && face->edges[0] == e) || (k > 1 && face->edges[1] == e)) continue;
          g(e, f);
        }
      }
    };
    each([&](int e, int) { ++ef.start[size_t(e) + 1]; });
    for (int e = 0; e < c->edgeCount; ++e) ef.start[size_t(e) + 1] += ef.start[size_t(e)];
    ef.faces.resize(size_t(ef.start[size_t(c->edgeCount)]));
    std::vector<int> fill(ef.start.begin(), ef.start.end() - 1);
    each([&](int e, int f) { ef.faces[size_t(fill[size_t(e)]++)] = f; });
  }

  int64_t n = 0;
  for (tag_DXF_DATA* c : meshes)
    for (int i = 0; i < c->edgeCount; ++i, ++n) {
      tag_CHECK_EDGE_INTERSECT& e = edges[n];
      e.dxfData = c, e.edgeRecord = Get_Edge(c->edges, i), e.edgeIndex = i;
      if (!Fill_Check_Edge_Intersect_Data(&e)) {
        // A broken edge takes the rest of its chunk's edges out of the search.
        e = {};
        // Each chunk owns edgeCount consecutive slots, so the jump must land on the first slot of
        // the next chunk. If edge 4 of 10 fails, n grows by 6; the break skips the loop's own
        // increment.
        n += c->edgeCount - i;
        break;
      }
    }
  const TEdgeGrid grid(edges.get(), N);
  std::vector<int32_t> candidates;
  std::vector<uint32_t> stamp(size_t(N), 0);
  uint32_t mark = 0;
  int64_t polled = 0;

  for (tag_DXF_DATA* C : meshes)
    for (int k = 0; k < C->faceCount; ++k) {
      if (++polled % kPollEvery == 0) {
        if (polled % (16 * kPollEvery) == 0) progress(polled);
        core.Model().CheckCancelAbort();
        // This stops the search after a cancel and equally after a failed allocation. The points
        // found so far stay in the list for the caller to discard.
        if (core.errorCount) return;
      }
      tag_CONNECT* F = Get_Connect(C->faces, k);
      // The face may already have a record, made when an edge it shares with an earlier face was
      // cut.
      tag_INTERSECTED_POLYGON* current = index.Find(C, k);
      tag_CHECK_POLYGON_INTERSECT check{};
      if (current) {
        check = current->check;
      } else {
        check.dxfData = C, check.faceRecord = F, check.faceIndex = k;
        if (!Fill_Check_Polygon_Intersect_Data(&check)) continue;
      }
      const tag_POYNT T[3] = {check.point1, check.point2, check.point3};
      // The record is created with the first point, so faces that nothing touches never enter the
      // list. After a failed allocation current stays null and the next point tries again.
      auto add = [&](tag_POYNT P, int side, tag_CHECK_EDGE_INTERSECT* E) {
        if (!current) {
          current = Alloc_Intersected_Polygon();
          if (!current) return;
          current->check = check;
          current->next = m->intersectedPolygons;
          m->intersectedPolygons = current;
          index.Add(current);
        }
        Add_Intersection_Point(&P, current, side, E);
      };
      if (intersectPairwise) {
        candidates.resize(size_t(N));
        for (int64_t i = 0; i < N; ++i) candidates[size_t(i)] = int32_t(i);
      } else {
        grid.Query(check, &candidates, &stamp, ++mark);
      }
      for (int32_t ei : candidates) {
        tag_CHECK_EDGE_INTERSECT* E = &edges[ei];
        if (E->vertex1 == E->vertex2) continue;
        // An edge that shares a corner with the triangle skips the crossing tests, which would
        // mainly find that corner again. Its other end can still lie on the triangle, so the end
        // point test further down includes it.
        const bool adjacent = E->dxfData == C && (E->vertex1 == check.vertex1 || E->vertex1 == check.vertex2 ||
                                                  E->vertex1 == check.vertex3 || E->vertex2 == check.vertex1 ||
                                                  E->vertex2 == check.vertex2 || E->vertex2 == check.vertex3);
        auto onCorner = [&](const tag_POYNT& q) {
          return Same(q, T[0], kSearchSame) || Same(q, T[1], kSearchSame) || Same(q, T[2], kSearchSame);
        };
        // Edges whose two ends both coincide with corners are left out, even when they use other
        // vertices or belong to another chunk, because they run along a side. The box limits are
        // inclusive, so boxes that merely touch still count.
        const bool candidate = !adjacent && !(onCorner(E->point1) && onCorner(E->point2)) && E->minX <= check.maxX &&
                               E->maxX >= check.minX && E->minY <= check.maxY && E->maxY >= check.minY &&
                               E->minZ <= check.maxZ && E->maxZ >= check.minZ;
        if (candidate) {
          // Crossings with the three sides come first, so that a point on a side is recorded with
          // its side number 0 to 2. The plane test may find the same point again with side 3, and
          // the duplicate check then drops it.
          for (int s = 0; s < 3; ++s) {
            const int ai = F->edges[s];
            const tag_EDGE* side = ai >= 0 && ai < C->edgeCount ? Get_Edge(C->edges, ai) : nullptr;
            if (!side) continue;
            const int va = side->startVertex, vb = side->endVertex;
            const tag_FVECTOR* A = va >= 0 && va < C->vertexCount ? Get_Vertex(C->vertexs, va) : nullptr;
            const tag_FVECTOR* B = vb >= 0 && vb < C->vertexCount ? Get_Vertex(C->vertexs, vb) : nullptr;
            if (!A || !B) continue;
            const tag_POYNT pa = Point_Of(A), pb = Point_Of(B);
            tag_POYNT P;
            double ua, ub;
            if (core.Geometry().Do_Two_Lines_Intersect(&E->point1, &E->point2, &pa, &pb, &P, &ua, &ub) &&
                !Same(P, pa, kSearchSame) && !Same(P, pb, kSearchSame))
              add(P, s, E);
          }
          tag_POYNT P;
          double t = 0;
          // A return of 0 means the line meets the plane, and t between 0 and 1 keeps the meeting
          // point within the edge. The point must then also lie inside the triangle, since the
          // plane extends beyond it.
          if (core.Geometry().plane_line_intersection(&E->point1, &E->point2, &check.center, &check.normal, &P, &t) == 0 && t >= 0 &&
              t <= 1 && core.Geometry().Is_Point_In_Triangle(&P, &T[0], &T[1], &T[2]))
            add(P, 3, E);
        }
        // Catches edges that end on the triangle, including those lying in its plane. An end on a
        // corner is skipped because there is nothing to cut at a point the triangle already has.
        if (adjacent || candidate)
          for (const tag_POYNT& Q : {E->point1, E->point2})
            if (!onCorner(Q) && core.Geometry().Is_Point_In_Triangle(&Q, &T[0], &T[1], &T[2])) add(Q, 3, E);
      }
    }
}

// ---- the layer of crossing points and the cutting --------------------------------------------

void TMeshopsPart::Debug_Create_Intersection_Vertices_Layer() {
  tag_OBJECT_DATA* m = core.currentModel;
  int64_t S = 0;
  // Points are counted per face, so a crossing recorded in three faces becomes three vertices of
  // the layer. The total has to fit the chunk's int vertex count.
  for (tag_INTERSECTED_POLYGON* r = m->intersectedPolygons; r; r = r->next) S += r->points.GetCount();
  if (S == 0 || S > INT32_MAX) return;
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Intersection_Vertices");
  Check_For_Illegal_Characters(m->dxfCommon.currentLayerName);
  tag_DXF_LAYER* layer = core.Layers().Find_Layer(kNewLayer);
  if (!layer) return;
  tag_DXF_DATA* c = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) {
    core.Layers().Free_One_Layer(layer, kDeleteLayerNode);
    return;
  }
  layer->origLD.colorNumber = 7;
  layer->used = layer->display = 1;
  c->layer = layer;
  // The count is set before Alloc_Vertexs, which is handed nothing but the chunk.
  c->vertexCount = int(S);
  core.Storage().Alloc_Vertexs(c);
  if (!c->vertexs) {
    // Undoes the steps in reverse: the chunk goes first, because it refers to the layer, and the
    // list head is replaced by the one returned.
    m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF);
    core.Layers().Free_One_Layer(layer, kDeleteLayerNode);
    return;
  }
  int n = 0;
  for (tag_INTERSECTED_POLYGON* r = m->intersectedPolygons; r; r = r->next)
    for (int i = 0; i < r->points.GetCount(); ++i) {
      const auto* d = static_cast<tag_INTERSECT_DATA*>(r->points.GetItem(i));
      tag_FVECTOR* v = Get_Vertex(c->vertexs, n++);
      v->x = d->x, v->y = d->y, v->z = d->z;
    }
}

// The arguments point to record pointers, as in a qsort callback. Records are ordered by flag,
// then x, then y, and a difference within kPointSame counts as equal: (1.0000005, 2) sorts before
// (1, 3) because the x values tie. z is ignored, since the points have been turned into the XY
// plane.
int TMeshopsPart::IXYZCompare(const void* a, const void* b) {
  const tag_IXYZ* p = a ? *static_cast<const tag_IXYZ* const*>(a) : nullptr;
  const tag_IXYZ* q = b ? *static_cast<const tag_IXYZ* const*>(b) : nullptr;
  if (!p || !q) return 0;
  if (p->flag != q->flag) return p->flag < q->flag ? -1 : 1;
  if (std::fabs(p->x - q->x) > kPointSame) return p->x < q->x ? -1 : 1;
  if (std::fabs(p->y - q->y) <= kPointSame) return 0;
  return p->y < q->y ? -1 : 1;
}

int TMeshopsPart::Retopo_Intersected_Polygons() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.errorCount = 0;
  int M = 0;
  // The work arrays are sized once for the face with the most points and reused for all others.
  // Each face adds its own three corners to its points, hence the M + 3.
  for (tag_INTERSECTED_POLYGON* r = m->intersectedPolygons; r; r = r->next) M = std::max(M, r->points.GetCount());
  if (M == 0) return 0;
  TWorkList<tag_POYNT> points(M + 3), turned(M + 3);
  if (!points || !turned) {
    core.Display_OutOfMemory_Msg64("Intersect Retopo Verts Array", Model_ByteCount(M + 3, sizeof(tag_POYNT)));
    return 0;
  }
  TWorkList<tag_IXYZ*> pointers(M + 6);
  if (!pointers) {
    core.Display_OutOfMemory_Msg64("Intersect Retopo IXYZ Array", Model_ByteCount(M + 6, sizeof(tag_IXYZ*)));
    return 0;
  }
  TWorkList<tag_IXYZ> records(M + 6);
  if (!records) {
    core.Display_OutOfMemory_Msg64("Intersect Retopo IXYZ struct", Model_ByteCount(M + 6, sizeof(tag_IXYZ)));
    return 0;
  }
  // Room for every triangle the insertion can hold at once.
  TWorkList<tag_ITRIANGLE> triangles(4 * (M + 6));
  if (!triangles) {
    core.Display_OutOfMemory_Msg64("Intersect Retopo ITriangle Array", Model_ByteCount(4 * (M + 6), sizeof(tag_ITRIANGLE)));
    return 0;
  }
  int result = 0;
  for (tag_INTERSECTED_POLYGON* r = m->intersectedPolygons; r && !core.errorCount; r = r->next) {
    const int n = r->points.GetCount();
    tag_DXF_DATA* C = r->check.dxfData;
    if (n < 1 || !C) continue;
    // The face is looked up again by number, because cutting an earlier face of the same chunk may
    // have moved the array and left the stored pointer stale.
    tag_CONNECT* F = r->check.faceIndex >= 0 && r->check.faceIndex < C->faceCount
                         ? Get_Connect(C->faces, r->check.faceIndex)
                         : nullptr;
    r->check.faceRecord = F;
    if (!F) continue;
    const int nv = n + 3;
    points[0] = r->check.point1, points[1] = r->check.point2, points[2] = r->check.point3;
    for (int i = 0; i < n; ++i) {
      const auto* d = static_cast<tag_INTERSECT_DATA*>(r->points.GetItem(i));
      points[3 + i] = {d->x, d->y, d->z};
    }
    // Only the copy is turned. The triangulation needs flat coordinates, while the new vertices
    // are written from the unturned points and so pick up no rounding from the rotation.
    std::copy(points.begin(), points.begin() + nv, turned.begin());
    Revolve_Triangle_To_XY_Plane(turned.get(), nv);
    // Sorting the previous face shuffled these pointers, so they are reset each time. Each record
    // carries its number in points, which is how a sorted position is traced back later.
    for (int i = 0; i < M + 6; ++i) pointers[i] = &records[i];
    for (int i = 0; i < nv; ++i) records[i] = {i, 1, turned[i].x, turned[i].y, turned[i].z};
    Merge_Sort(pointers.get(), size_t(nv), [](tag_IXYZ* a, tag_IXYZ* b) { return IXYZCompare(&a, &b); });
    int t = 0;
    // A face is cut only by a whole triangulation; otherwise it stays as it was.
    if (Retopo_Triangulate(nv, pointers.get(), triangles.get(), &t) != 0 || t == 0) continue;
    // Small requests are rounded up to 30 so that a run of lightly cut faces does not expand the
    // arrays each time: 5 becomes 30, while 40 stays 40.
    auto grow = [](int needed) { return needed <= 30 ? 30 : needed; };
    if ((C->vertexCount + nv > C->vertexSize && !core.Storage().Expand_Vertexs(C, grow(nv))) ||
        (C->edgeCount + 3 * t > C->edgeSize && !core.Storage().Expand_Edges(C, grow(3 * t))) ||
        (C->faceCount + t > C->faceSize && !core.Storage().Expand_Connects(C, grow(t)))) {
      ++core.errorCount;
      break;
    }
    // The arrays may have moved.
    F = Get_Connect(C->faces, r->check.faceIndex);
    // The face and its extras are copied by value, so the values the new faces inherit do not
    // depend on what is written to the arrays afterwards.
    const tag_CONNECT original = *F;
    // Without values in the array every new corner's would be zero.
    const bool extras = Has_Face_Extras(C->faces);
    const tag_FACE_EXTRA originalX = Face_Extra(C->faces, r->check.faceIndex);
    const bool brokeQuad = F->quadPart != 0;
    if (brokeQuad) {
      // quadMate is the partner's face number plus one, with 0 for none. Cutting one half ends the
      // pair, so both halves lose the link and are marked as parts of a broken quad.
      if (F->quadMate >= 1 && F->quadMate <= C->faceCount)
        if (tag_CONNECT* mate = Get_Connect(C->faces, F->quadMate - 1)) mate->quadMate = 0, mate->quadPart = 1;
      F->quadMate = 0;
      F->quadPart = 1;
    }
    int Vb = C->vertexCount, Eb = C->edgeCount, Fb = C->faceCount;
    // The counts grow only after all three expansions have succeeded, so a failed one leaves the
    // chunk with its old contents. The old counts become the write positions for the new elements.
    C->vertexCount += nv, C->edgeCount += 3 * t, C->faceCount += t;
    for (int j = 0; j < nv; ++j) {
      tag_FVECTOR* v = Get_Vertex(C->vertexs, Vb + j);
      v->x = points[j].x, v->y = points[j].y, v->z = points[j].z;
    }
    // Corner attributes of the new faces come from the cut face, by where
    // each new corner lies in it.
    auto weights = [&](const tag_POYNT& p, double w[3]) {
      // Computes barycentric weights, which sum to 1. With corners (0,0,0), (4,0,0), (0,2,0) and p
      // = (1,1,0), den is 16 * 4 = 64, w[1] = 4 * 4 / 64 = 0.25, w[2] = 16 * 2 / 64 = 0.5 and w[0]
      // = 0.25.
      const tag_POYNT &a = points[0], &b = points[1], &c = points[2];
      const double e0[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e1[3] = {c.x - a.x, c.y - a.y, c.z - a.z},
                   ep[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
      auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
      const double d00 = dot(e0, e0), d01 = dot(e0, e1), d11 = dot(e1, e1), d20 = dot(ep, e0), d21 = dot(ep, e1);
      const double den = d00 * d11 - d01 * d01;
      // A triangle without area has no usable weights, so the first corner's values are taken. The
      // negated test covers a NaN as well.
      if (!(std::fabs(den) > 0)) {
        w[0] = 1, w[1] = w[2] = 0;
        return;
      }
      w[1] = (d11 * d20 - d01 * d21) / den;
      w[2] = (d00 * d21 - d01 * d20) / den;
      w[0] = 1 - w[1] - w[2];
    };
    for (int k = 0; k < t; ++k) {
      const tag_ITRIANGLE& tri = triangles[k];
      // The triangles name positions in the sorted pointer array. The index stored there leads
      // back to the order of points, which is also the order of the new vertices: 0 to 2 are the
      // old corners, 3 and up the crossing points.
      const int j[3] = {pointers[tri.p1]->index, pointers[tri.p2]->index, pointers[tri.p3]->index};
      // Each triangle gets three edges of its own, so neighbouring triangles share vertices but
      // not yet edges. That is why 3 * t edges were reserved.
      for (int s = 0; s < 3; ++s) {
        tag_EDGE* e = Get_Edge(C->edges, Eb + s);
        e->startVertex = Vb + j[s];
        e->endVertex = Vb + j[(s + 1) % 3];
      }
      tag_CONNECT* g = Get_Connect(C->faces, Fb);
      *g = tag_CONNECT{};
      tag_FACE_EXTRA made{};
      tag_FACE_EXTRA* x = extras ? &made : nullptr;
      for (int s = 0; s < 3; ++s) {
        g->verts[s] = Vb + j[s];
        g->edges[s] = Eb + s;
        if (!x) continue;
        double w[3];
        weights(points[j[s]], w);
        for (int a = 0; a < 2; ++a)
          x->uv[s][a] = float(w[0] * originalX.uv[0][a] + w[1] * originalX.uv[1][a] + w[2] * originalX.uv[2][a]);
        double nrm[3];
        for (int a = 0; a < 3; ++a)
          nrm[a] = w[0] * originalX.normals[0][a] + w[1] * originalX.normals[1][a] + w[2] * originalX.normals[2][a];
        // A weighted mix of differing unit normals comes out shorter than one, so it is scaled
        // back to unit length.
        UnitVector(&nrm[0], &nrm[1], &nrm[2]);
        for (int a = 0; a < 3; ++a) x->normals[s][a] = float(nrm[a]);
        for (int a = 0; a < 4; ++a)
          x->colors[s][a] =
              float(w[0] * originalX.colors[0][a] + w[1] * originalX.colors[1][a] + w[2] * originalX.colors[2][a]);
      }
      if (x && !Face_Extra_Put(C->faces, Fb, made)) ++core.errorCount;
      g->uvFlag = original.uvFlag;
      g->vColorFlag = original.vColorFlag;
      g->surface = original.surface;
      if (brokeQuad) g->quadPart = 1;
      Eb += 3;
      ++Fb;
    }
    // Only a face whose replacement is written waits for the deletion.
    F->divideMark = 1;
    ++result;
  }
  return result;
}

void TMeshopsPart::Delete_Divide_Marked_Triangles() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer || !m->firstDXF) return;
  bool any = false;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!Is_Mesh_Chunk(c)) continue;
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i); f->divideMark) {
        // The private divideMark becomes the flag value the deletion is started with, and is
        // cleared so that a later run does not pick the face up again. All chunks are marked
        // before the single call, which is skipped when no face was cut.
        f->triStateFlag = 2;
        f->divideMark = 0;
        any = true;
      }
  }
  if (any) upcall::Delete_Triangles(core);
}

// Returns the number of faces cut, or -1 when there is no model or the user cancelled. The search
// only collects points; faces are changed after it has finished without error, and the old ones
// are deleted last.
int TMeshopsPart::Fix_Intersecting_Triangles(const TToolStatus& status) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF) return -1;
  core.errorCount = core.viewAbort = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!Is_Mesh_Chunk(c)) continue;
    // All work values are cleared first, then set to 1 on edges that a face uses. Clearing the
    // face flags keeps marks left by other tools apart from those set for the deletion.
    for (int i = 0; i < c->edgeCount; ++i) Get_Edge(c->edges, i)->work = 0;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int e : f->edges)
        if (e >= 0 && e < c->edgeCount) Get_Edge(c->edges, e)->work = 1;
      f->work = 0, f->triStateFlag = 0, f->divideMark = 0;
    }
  }
  if (m->intersectedPolygons) Free_All_Intersected_Polygons();
  int count = 0;
  Find_Triangle_Intersections(status);
  status(nullptr);
  // This has to be worked out before the block below resets the counters and the abort request it
  // depends on.
  const bool cancelled = core.errorCount != 0 && core.viewAbort == 0 && m->currentViewer && m->currentViewer->abortRequest;
  if (core.errorCount) {
    // Cancelled or out of memory: the model stays as it was.
    Free_All_Intersected_Polygons();
    core.errorCount = core.viewAbort = 0;
    if (m->currentViewer) m->currentViewer->abortRequest = 0;
    if (cancelled) return -1;
  } else if (m->intersectedPolygons) {
    // Both the point layer and the cutting read the records, so these are freed only afterwards.
    Debug_Create_Intersection_Vertices_Layer();
    count = Retopo_Intersected_Polygons();
    Free_All_Intersected_Polygons();
  }
  core.errorCount = 0;
  if (count > 0) {
    Delete_Divide_Marked_Triangles();
    core.Storage().Put_firstDXF_In_Layers();
    core.Model().Remove_Unused_Layers(kDeleteLayerNode);
    core.Storage().Free_layerPtrs();
    core.Layers().SortLayers(kSortShowUsed);
    core.Storage().Set_layerPtrs();
    core.Layers().LayerTreeDlg_SetLayersList();
    Check_For_Quads_After_Read();
    core.Storage().Get_Layer_Totals(m->firstDXF);
    core.Layers().Count_displayLayers();
    // Set from the current list head at the end, because the deletion and layer clean-up above may
    // have changed which chunk comes first.
    m->drawDXF = m->firstDXF;
  }
  // The picks hold direct pointers to a chunk and its vertices. Cutting can move those arrays, so
  // the picks are dropped, also when nothing was cut.
  m->pickTool = 0;
  m->pickCount = 0;
  m->pickedChunk = nullptr;
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = 0;
  if (count > 0) {
    m->displayListsDirty = 1;
    upcall::Draw_Mesh(core);
  }
  return count;
}
