// Welds a triangle soup of a regular grid: every triangle brings its own three
// vertices and edges, as a reader of a format without shared vertices makes
// them. Reports the time of the weld and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// side x side squares, two triangles each.
tag_DXF_DATA* Make_Soup(TVexaBase* core, int side) {
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  int tris = 2 * side * side;
  c->vertexCount = c->edgeCount = 3 * tris;
  c->faceCount = tris;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  int t = 0;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      for (int half = 0; half < 2; ++half, ++t) {
        double corners[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}};
        tag_CONNECT* f = Get_Connect(c->faces, t);
        for (int k = 0; k < 3; ++k) {
          tag_FVECTOR* v = Get_Vertex(c->vertexs, 3 * t + k);
          int vi = i + int(corners[half][k][0]), vj = j + int(corners[half][k][1]);
          v->x = vi * 0.01;
          v->y = vj * 0.01;
          v->z = 0.001 * ((vi * 7 + vj * 3) % 11);
          tag_EDGE* e = Get_Edge(c->edges, 3 * t + k);
          e->startVertex = 3 * t + k;
          e->endVertex = 3 * t + (k + 1) % 3;
          f->verts[k] = 3 * t + k;
          f->edges[k] = 3 * t + k;
        }
        f->quadPart = 1;
      }
  return c;
}

void BM_WeldSoup(benchmark::State& state) {
  int side = int(state.range(0));
  TVexaBase* core = new TVexaBase;
  int vertices = 0, faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tag_DXF_DATA* chunk = Make_Soup(core, side);
    state.ResumeTiming();
    core->Geometry().Remove_Duplicates(chunk, 0, 1);
    state.PauseTiming();
    vertices = chunk->vertexCount;
    faces = chunk->faceCount;
    core->currentModel->firstDXF = core->Storage().Free_One_DXF_Data(chunk, core->currentModel->firstDXF);
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["triangles"] = 2.0 * side * side;
  state.counters["welded_vertices"] = vertices;  // (side + 1)^2 expected
  state.counters["faces_after"] = faces;
  state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
  core->Close_vexabase();
  delete core;
  vexa = nullptr;
}

// 708 x 708 squares: 1,002,528 triangles.
BENCHMARK(BM_WeldSoup)->Arg(100)->Arg(708)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
