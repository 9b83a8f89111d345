// The software view on a generated terrain of 1,000,000 triangles in a
// 1280 x 1024 view: the wireframe, and the shaded surfaces by the scan-line
// and the full-screen depth-buffer paths. Reports the time of each drawing
// (projection and surface preparation included, as a redraw does them) and
// the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {

// Times three ways of redrawing one generated terrain. Each benchmark opens its own core through
// Open_Terrain, repeats a single draw call in the timed loop, then reports and closes, so building
// the mesh and opening the view stay outside the measured time. The two surface benchmarks make
// the same paint call and differ only in the depth buffer allocated beforehand.
constexpr int kColumns = 1000, kRows = 500;  // two triangles per cell: 1,000,000
constexpr int kWidth = 1280, kHeight = 1024;

// Builds the grid as one chunk whose triangles share vertices and edges: 1001 * 501 = 501,501
// vertices over 10 x 5 units, with heights within 0.3 of zero.
void Make_Terrain(TVexaBase* core) {
  tag_OBJECT_DATA* m = core->currentModel;
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "terrain");
  tag_DXF_LAYER* layer = core->Layers().Find_Layer(0);
  layer->used = layer->display = 1;
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, layer);
  c->layer = layer;
  const int across = kColumns + 1;
  c->vertexCount = across * (kRows + 1);
  // Edges: along rows, along columns, one diagonal per cell.
  const int rowEdges = kColumns * (kRows + 1), columnEdges = across * kRows;
  // The counts are stored before the Alloc calls, which get nothing but the chunk. Here 501,000 +
  // 500,500 + 500,000 = 1,501,500 edges.
  c->edgeCount = rowEdges + columnEdges + kColumns * kRows;
  c->faceCount = 2 * kColumns * kRows;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  for (int r = 0; r <= kRows; ++r)
    for (int k = 0; k <= kColumns; ++k) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, r * across + k);
      v->x = k * 0.01;
      v->y = r * 0.01;
      v->z = 0.3 * std::sin(k * 0.02) * std::cos(r * 0.03);
    }
  auto vertex = [&](int r, int k) { return r * across + k; };
  auto setEdge = [&](int i, int a, int b) {
    tag_EDGE* e = Get_Edge(c->edges, i);
    e->startVertex = a, e->endVertex = b;
  };
  // Edge indices form three consecutive blocks: row edges from 0, column edges from rowEdges,
  // diagonals from rowEdges + columnEdges. The face loop recomputes indices from this layout, so
  // both must change together.
  for (int r = 0; r <= kRows; ++r)
    for (int k = 0; k < kColumns; ++k) setEdge(r * kColumns + k, vertex(r, k), vertex(r, k + 1));
  for (int r = 0; r < kRows; ++r)
    for (int k = 0; k <= kColumns; ++k) setEdge(rowEdges + r * across + k, vertex(r, k), vertex(r + 1, k));
  for (int r = 0; r < kRows; ++r)
    for (int k = 0; k < kColumns; ++k) {
      // For r = 1, k = 2: cell 1002, bottom 1002, top 2002, left 502003, right 502004, diagonal
      // 1002502, and faces 2004 and 2005.
      const int cell = r * kColumns + k, diagonal = rowEdges + columnEdges + cell;
      setEdge(diagonal, vertex(r, k), vertex(r + 1, k + 1));
      const int bottom = r * kColumns + k, top = (r + 1) * kColumns + k;
      // A row of cells has kColumns + 1 column edges, so left + 1 stays in the same row even at
      // the last cell.
      const int left = rowEdges + r * across + k, right = left + 1;
      tag_CONNECT* f = Get_Connect(c->faces, 2 * cell);
      f->verts[0] = vertex(r, k), f->verts[1] = vertex(r, k + 1), f->verts[2] = vertex(r + 1, k + 1);
      // Edge i joins corner i to the next corner, wrapping at the end. Both triangles run
      // counter-clockwise seen from +z.
      f->edges[0] = bottom, f->edges[1] = right, f->edges[2] = diagonal;
      f = Get_Connect(c->faces, 2 * cell + 1);
      f->verts[0] = vertex(r, k), f->verts[1] = vertex(r + 1, k + 1), f->verts[2] = vertex(r + 1, k);
      f->edges[0] = diagonal, f->edges[1] = top, f->edges[2] = left;
    }
}

// A core with the terrain in an open software view, looked at from above at an angle.
TVexaBase* Open_Terrain() {
  TVexaBase* core = new TVexaBase;
  Make_Terrain(core);
  core->Geometry().Calculate_dwgDXF_Min_Max();
  core->Geometry().SetObjectBoundingBox();
  core->Geometry().Set_objCenterPoint();
  core->Geometry().SetBoundingBoxAllLayers(core->currentModel->firstDXF);
  core->Layers().Count_displayLayers();
  core->screenWidth = kWidth;
  core->View().aka_Alloc_yBuffer();
  core->View().viewAreaWidth = kWidth;
  core->View().viewAreaHeight = kHeight;
  core->View().aka_Open_Viewer();
  core->View().aka_View_3D();
  tag_VIEW_CAMERA* cam = core->currentModel->currentCamera;
  cam->rotateX = 40, cam->rotateZ = 20;
  // This scales the distance the camera already holds, so it has to follow the calls that set up
  // the view.
  cam->cameraDistance *= 0.7;
  return core;
}

// On Linux ru_maxrss is in KiB and is the high-water mark of the whole process, so a later
// benchmark's figure includes the peaks of earlier ones.
void Report(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["triangles"] = 2.0 * kColumns * kRows;
  state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void Close(TVexaBase* core) {
  core->Close_vexabase();
  delete core;
  // The global is cleared so that the next benchmark does not start with a pointer to a deleted
  // core.
  vexa = nullptr;
}

void BM_Wireframe(benchmark::State& state) {
  TVexaBase* core = Open_Terrain();
  for (auto _ : state) core->View().Draw_Mesh();
  Report(state);
  Close(core);
}

void BM_SurfacesScanLine(benchmark::State& state) {
  TVexaBase* core = Open_Terrain();
  for (auto _ : state) core->View().aka_PaintSolid();
  Report(state);
  Close(core);
}

void BM_SurfacesDepthBuffer(benchmark::State& state) {
  TVexaBase* core = Open_Terrain();
  core->View().aka_Alloc_depthBuffer();
  for (auto _ : state) core->View().aka_PaintSolid();
  Report(state);
  Close(core);
}

BENCHMARK(BM_Wireframe)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SurfacesScanLine)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SurfacesDepthBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Stands outside the unnamed namespace because the main it defines must be the program's global
// entry point.
BENCHMARK_MAIN();
