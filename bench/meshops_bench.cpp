// Whole-mesh tools on large meshes: the watertight check and the intersection
// search at 250k, 1M and 4M triangles (their growth should stay near
// n log n), a polygon reduction of a 1M-triangle mesh to 10% of its
// vertices, and "Preset All Layers" aligning the normals of a 1M-triangle
// mesh of mixed windings (target: under 2 s), and the zero-area removal on
// an open 1M-triangle sheet, wavy and flat, with every triangle below the
// minimum (target: a few seconds; the sheet keeps its area, a textured one
// its texture places). With
// meshoptimizer installed, its simplifier on the same mesh runs beside it
// for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

#if __has_include(<meshoptimizer.h>) && defined(VEXA_HAVE_MESHOPT)
#include <meshoptimizer.h>
#define VEXA_COMPARE_MESHOPT 1
#endif

namespace {
// A closed, bumpy sheet: a grid of side x side squares folded into a tube
// and capped would be costly to build; a terrain grid plus its mirror below,
// joined along the border, is closed and easy: side x side squares on top,
// the same below, and the border walls.
tag_DXF_DATA* Make_Closed_Grid(TVexaBase* core, tag_DXF_LAYER* layer, int side, double zOffset) {
  const int n = side + 1;
  const int top = n * n;
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, layer);
  c->layer = layer;
  c->vertexCount = 2 * top;
  const int64_t squares = int64_t(side) * side;
  const int64_t walls = 4 * int64_t(side);
  c->faceCount = int(4 * squares + 2 * walls);
  c->edgeCount = int(2 * (3 * squares + 2 * side) + 3 * walls);
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  for (int s = 0; s < 2; ++s)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        tag_FVECTOR* v = Get_Vertex(c->vertexs, s * top + j * n + i);
        v->x = i * 0.01, v->y = j * 0.01;
        const double bump = 0.002 * std::sin(i * 0.3) * std::cos(j * 0.2);
        v->z = zOffset + (s == 0 ? 0.05 + bump : -0.05 - bump);
      }
  // Edges are made as faces need them, through a per-vertex-pair lookup that
  // stays small: each vertex's neighbours in the grid.
  std::vector<int> edgeTo;  // (vertex, direction) -> edge
  edgeTo.assign(size_t(2 * top) * 8, -1);
  int edges = 0, faces = 0;
  auto edge = [&](int a, int b) {
    const int lo = std::min(a, b), hi = std::max(a, b);
    // The pair's direction from lo: a grid neighbour, or across to the
    // sheet below (straight, or one step aside along a wall).
    const int d = hi - lo;
    const int code = d == 1 ? 0 : d == n ? 1 : d == n + 1 ? 2 : d == top ? 3 : d == top + 1 ? 4
                     : d == top - 1 ? 5 : d == top + n ? 6 : 7;
    int& e = edgeTo[size_t(lo) * 8 + size_t(code)];
    if (e < 0) {
      e = edges++;
      tag_EDGE* r = Get_Edge(c->edges, e);
      r->startVertex = a, r->endVertex = b;
    }
    return e;
  };
  auto face = [&](int a, int b, int d) {
    tag_CONNECT* f = Get_Connect(c->faces, faces++);
    f->verts[0] = a, f->verts[1] = b, f->verts[2] = d;
    f->edges[0] = edge(a, b), f->edges[1] = edge(b, d), f->edges[2] = edge(d, a);
  };
  for (int s = 0; s < 2; ++s)
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        const int p = s * top + j * n + i;
        if (s == 0) {
          face(p, p + 1, p + n + 1);
          face(p, p + n + 1, p + n);
        } else {
          face(p, p + n + 1, p + 1);
          face(p, p + n, p + n + 1);
        }
      }
  // The border walls join each border edge of the top to its twin below.
  auto wall = [&](int a, int b) {
    face(a, a + top, b);
    face(b, a + top, b + top);
  };
  for (int i = 0; i < side; ++i) {
    wall(i + 1, i);
    wall(side * n + i, side * n + i + 1);
    wall(i * n, (i + 1) * n);
    wall((i + 1) * n + side, i * n + side);
  }
  c->faceCount = faces;
  c->edgeCount = edges;
  return c;
}

int Side_For(int64_t triangles) { return int(std::sqrt(double(triangles) / 4.0)); }

struct Core {
  TVexaBase* core = new TVexaBase;
  ~Core() {
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
  tag_DXF_LAYER* Layer(const char* name) {
    std::snprintf(core->currentModel->dxfCommon.currentLayerName, 80, "%s", name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = l->display = 1;
    return l;
  }
};

void BM_WatertightCheck(benchmark::State& state) {
  Core k;
  tag_DXF_DATA* c = Make_Closed_Grid(k.core, k.Layer("Grid"), Side_For(state.range(0)), 0);
  int result = 0;
  for (auto _ : state) result = k.core->Meshops().Check_For_Watertight_Meshes();
  state.counters["triangles"] = c->faceCount;
  state.counters["result"] = result;
  state.SetComplexityN(c->faceCount);
}

// Two closed sheets crossing at a slant: the search meets every triangle.
void BM_IntersectionSearch(benchmark::State& state) {
  Core k;
  const int side = Side_For(state.range(0) / 2);
  tag_DXF_DATA* a = Make_Closed_Grid(k.core, k.Layer("A"), side, 0);
  tag_DXF_DATA* b = Make_Closed_Grid(k.core, k.Layer("B"), side, 0.03);
  // Tilt the second sheet so that it passes through the first.
  for (int i = 0; i < b->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(b->vertexs, i);
    v->z += (v->x - side * 0.005) * 0.2;
  }
  int64_t crossed = 0;
  for (auto _ : state) {
    k.core->Meshops().Find_Triangle_Intersections();
    state.PauseTiming();
    crossed = 0;
    for (tag_INTERSECTED_POLYGON* r = k.core->currentModel->intersectedPolygons; r; r = r->next) ++crossed;
    k.core->Meshops().Free_All_Intersected_Polygons();
    state.ResumeTiming();
  }
  state.counters["triangles"] = double(a->faceCount + b->faceCount);
  state.counters["crossed"] = double(crossed);
  state.SetComplexityN(a->faceCount + b->faceCount);
}

void Texture_Sheet(tag_DXF_DATA* c);

// The user's path: start (ordering every vertex), a target of 10% of the
// vertices, OK (the reduced mesh written into the model); range 1: with
// texture places, which keep each collapse within its chart.
void BM_ReducePolygons(benchmark::State& state) {
  int64_t kept = 0, triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Core k;
    tag_DXF_DATA* c = Make_Closed_Grid(k.core, k.Layer("Grid"), Side_For(state.range(0)), 0);
    if (state.range(1)) Texture_Sheet(c);
    triangles = c->faceCount;
    k.core->Storage().Put_firstDXF_In_Layers();
    state.ResumeTiming();
    k.core->Meshops().Start_Polygon_Reduce_Legacy();
    c->layer->reduceValues[0] = c->vertexCount / 10;
    k.core->Meshops().Stop_Polygon_Reduce_Legacy(1);
    state.PauseTiming();
    kept = c->faceCount;
    state.ResumeTiming();
  }
  state.counters["triangles"] = double(triangles);
  state.counters["kept"] = double(kept);
}

// The align mode's "Preset All Layers" as an unattended run takes it: every
// third triangle turned beforehand, the whole mesh aligned.
void BM_AlignNormals(benchmark::State& state) {
  Core k;
  tag_DXF_DATA* c = Make_Closed_Grid(k.core, k.Layer("Grid"), Side_For(state.range(0)), 0);
  k.core->Storage().Put_firstDXF_In_Layers();
  k.core->unattendedRun = 1;
  k.core->Commands().Cm_Align_Start_Stop();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < c->faceCount; i += 3) k.core->Meshops().Reverse_Triangle(Get_Connect(c->faces, i), c, 1, 0);
    state.ResumeTiming();
    k.core->Commands().Cm_Align_Preset_All();
  }
  double volume = 0;
  k.core->Meshops().Calculate_Mesh_Volume(&volume);
  state.counters["triangles"] = double(c->faceCount);
  state.counters["volume"] = volume;
}

// An open sheet of side x side cells, two triangles each, 100 units wide;
// wavy when `wave` is not 0.
tag_DXF_DATA* Make_Sheet(TVexaBase* core, tag_DXF_LAYER* layer, int side, double wave) {
  const int n = side + 1;
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, layer);
  c->layer = layer;
  c->vertexCount = n * n;
  c->faceCount = 2 * side * side;
  c->edgeCount = 3 * side * side + 2 * side;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  const double cell = 100.0 / side;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, j * n + i);
      v->x = i * cell, v->y = j * cell, v->z = wave * std::sin(i * cell * 0.3) * std::cos(j * cell * 0.2);
    }
  // Edges: per cell its bottom, its left and its diagonal; then the top row
  // and the right column.
  auto bottom = [&](int i, int j) { return j < side ? 3 * (j * side + i) : 3 * side * side + i; };
  auto left = [&](int i, int j) { return i < side ? 3 * (j * side + i) + 1 : 3 * side * side + side + j; };
  auto diagonal = [&](int i, int j) { return 3 * (j * side + i) + 2; };
  auto edge = [&](int e, int a, int b) {
    tag_EDGE* r = Get_Edge(c->edges, e);
    r->startVertex = a, r->endVertex = b;
  };
  int faces = 0;
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const int p = j * n + i;
      edge(bottom(i, j), p, p + 1);
      edge(left(i, j), p, p + n);
      edge(diagonal(i, j), p, p + n + 1);
      tag_CONNECT* f = Get_Connect(c->faces, faces++);
      f->verts[0] = p, f->verts[1] = p + 1, f->verts[2] = p + n + 1;
      f->edges[0] = bottom(i, j), f->edges[1] = left(i + 1, j), f->edges[2] = diagonal(i, j);
      tag_CONNECT* g = Get_Connect(c->faces, faces++);
      g->verts[0] = p, g->verts[1] = p + n + 1, g->verts[2] = p + n;
      g->edges[0] = diagonal(i, j), g->edges[1] = bottom(i, j + 1), g->edges[2] = left(i, j);
    }
  for (int i = 0; i < side; ++i) edge(bottom(i, side), side * n + i, side * n + i + 1);
  for (int j = 0; j < side; ++j) edge(left(side, j), j * n + side, (j + 1) * n + side);
  return c;
}

double Sheet_Area(tag_DXF_DATA* c) {
  double sum = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    sum += TGeometryPart::Get_Triangle_Area(Get_Vertex(c->vertexs, f->verts[0]), Get_Vertex(c->vertexs, f->verts[1]),
                                            Get_Vertex(c->vertexs, f->verts[2]));
  }
  return sum;
}

// Texture places u = x, v = y over the sheet, a pair per corner, and the
// corners that carry another after a tool.
void Texture_Sheet(tag_DXF_DATA* c) {
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    f->uvFlag = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
      x->uv[k][0] = float(v->x / 100), x->uv[k][1] = float(v->y / 100);
    }
  }
}
int64_t Slid_Corners(tag_DXF_DATA* c) {
  int64_t off = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
      off += std::fabs(x.uv[k][0] - v->x / 100) > 1e-5 || std::fabs(x.uv[k][1] - v->y / 100) > 1e-5;
    }
  }
  return off;
}

// Remove Triangles With Zero Area on a 1,002,528-triangle sheet with a
// minimum five times the area of every triangle; range 0: wavy (nothing may
// go), 1: flat, 2: flat with a minimum beyond any area (the sheet ends as
// its two corner triangles), 3: flat with texture places.
void BM_ZeroAreaSheet(benchmark::State& state) {
  int64_t triangles = 0, left = 0, slid = 0;
  double before = 0, after = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Core k;
    tag_DXF_DATA* c = Make_Sheet(k.core, k.Layer("Sheet"), 708, state.range(0) == 0 ? 2.0 : 0.0);
    k.core->Storage().Put_firstDXF_In_Layers();
    triangles = c->faceCount;
    before = Sheet_Area(c);
    if (state.range(0) == 3) Texture_Sheet(c);
    state.ResumeTiming();
    k.core->Meshops().Remove_Triangles_With_Zero_Area({state.range(0) == 2 ? 1e9 : 0.05});
    state.PauseTiming();
    left = slid = 0;
    after = 0;
    for (tag_DXF_DATA* q = k.core->currentModel->firstDXF; q; q = q->next) {
      left += q->faceCount, after += Sheet_Area(q);
      if (state.range(0) == 3) slid += Slid_Corners(q);
    }
    state.ResumeTiming();
  }
  state.counters["triangles"] = double(triangles);
  state.counters["left"] = double(left);
  state.counters["area before"] = before;
  state.counters["area after"] = after;
  state.counters["slid corners"] = double(slid);
}

#ifdef VEXA_COMPARE_MESHOPT
void BM_MeshoptSimplify(benchmark::State& state) {
  Core k;
  tag_DXF_DATA* c = Make_Closed_Grid(k.core, k.Layer("Grid"), Side_For(state.range(0)), 0);
  std::vector<float> positions;
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    positions.insert(positions.end(), {float(v->x), float(v->y), float(v->z)});
  }
  std::vector<unsigned> indices;
  for (int i = 0; i < c->faceCount; ++i)
    for (int v : Get_Connect(c->faces, i)->verts) indices.push_back(unsigned(v));
  std::vector<unsigned> out(indices.size());
  size_t kept = 0;
  for (auto _ : state)
    kept = meshopt_simplify(out.data(), indices.data(), indices.size(), positions.data(), size_t(c->vertexCount),
                            3 * sizeof(float), indices.size() / 10, 1e-2f);
  state.counters["triangles"] = double(c->faceCount);
  state.counters["kept"] = double(kept / 3);
}
BENCHMARK(BM_MeshoptSimplify)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
#endif
}  // namespace

BENCHMARK(BM_WatertightCheck)->Arg(250000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_IntersectionSearch)->Arg(250000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReducePolygons)->Args({1 << 20, 0})->Args({1 << 20, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AlignNormals)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZeroAreaSheet)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
