// The extrusion engine on one outline of 100,000 points with four bevel
// steps that move the rings in and out: a filled closed outline whose top
// lies over its base, the same with the top left inset (its cap is then
// triangulated afresh), and an open line. The target is under one second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/vexabase.h"
#include "extrude/tmold.h"
#include "model/mystring.h"

namespace {
constexpr int kPoints = 100000;

struct TExtrudeModel {
  TVexaBase core;
  TExtrudeModel(bool faced, bool insetTop) {
    core.quietMode = 1;
    tag_OBJECT_DATA* m = core.currentModel;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Outline");
    tag_DXF_LAYER* layer = core.Find_Layer(1);
    layer->used = layer->display = 1;
    tag_DXF_DATA* c = core.Alloc_DXF_Data(1, nullptr, nullptr);
    c->layer = layer;
    const int V = kPoints;
    // A wavy ring 1000 units across, or the same points as an open line.
    c->vertexCount = V;
    c->edgeCount = faced ? V + (V - 3) : V - 1;
    c->faceCount = faced ? V - 2 : 0;
    core.Alloc_Vertexs(c);
    core.Alloc_Edges(c);
    if (faced) core.Alloc_Connects(c);
    for (int i = 0; i < V; ++i) {
      const double a = 2 * M_PI * i / V, r = 500 + 5 * std::sin(40 * a);
      tag_FVECTOR* p = core.Get_Vertex(c->vertexs, i);
      p->x = faced ? r * std::cos(a) : i * 0.01;
      p->y = faced ? r * std::sin(a) : 5 * std::sin(i * 0.01);
    }
    for (int i = 0; i < (faced ? V : V - 1); ++i) {
      tag_EDGE* e = core.Get_Edge(c->edges, i);
      e->startVertex = i, e->endVertex = (i + 1) % V;
    }
    // A fan from vertex 0: diagonal k joins 0 and k + 2.
    for (int k = 0; faced && k < V - 3; ++k) {
      tag_EDGE* e = core.Get_Edge(c->edges, V + k);
      e->startVertex = 0, e->endVertex = k + 2;
    }
    for (int f = 0; faced && f < V - 2; ++f) {
      tag_CONNECT* face = core.Get_Connect(c->faces, f);
      face->edges[0] = f == 0 ? 0 : V + f - 1;
      face->edges[1] = f + 1;
      face->edges[2] = f == V - 3 ? V - 1 : V + f;
      face->verts[0] = 0, face->verts[1] = f + 1, face->verts[2] = f + 2;
    }
    m->extrudeDXF = c;
    m->firstDXF = nullptr;
    m->OutlinesHeld = 1;
    tag_IFF_EXTRUSION* s = &m->extrusionSettings[0];
    s->TotalBevels = 6;
    tmold->AllocInside_IFF_Extrude(s);
    // In and out again: the rings are inset, the top lies over the base.
    for (int k = 1; k <= 4; ++k) s->StepWidth[k] = k % 2 ? 0.5 : -0.5, s->StepHeight[k] = 1;
    if (insetTop) s->StepWidth[4] = 0;  // a net inset at the top: its cap is divided afresh
    s->UpperBevels = 1;
    s->UpperCount = 4;
  }
  ~TExtrudeModel() {
    core.Close_vexabase();
    vexa = nullptr;
  }
};

void Extrude(benchmark::State& state, bool faced, bool insetTop) {
  TExtrudeModel model(faced, insetTop);
  for (auto _ : state) {
    model.core.aka_Perform_Extrusion();
    benchmark::DoNotOptimize(model.core.currentModel->firstDXF);
  }
  const tag_DXF_DATA* c = model.core.currentModel->firstDXF;
  state.counters["faces"] = c ? c->faceCount : 0;
  state.counters["errors"] = model.core.errorCount;
}

void BM_FilledOutline(benchmark::State& state) { Extrude(state, true, false); }
void BM_FilledOutlineInsetTop(benchmark::State& state) { Extrude(state, true, true); }
void BM_OpenLine(benchmark::State& state) { Extrude(state, false, true); }
BENCHMARK(BM_FilledOutline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilledOutlineInsetTop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenLine)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
