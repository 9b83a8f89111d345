// The after-read pipeline on a large model built in memory as a reader
// builds it (one million triangles, every corner its own vertex), against
// the cost of building that model.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
// The product of these three constants is the triangle count both for the chunks built and for the
// items reported, so a change to one keeps the two in step.
constexpr int kLayers = 10;
constexpr int kChunksPerLayer = 4;
constexpr int kTrianglesPerChunk = 25000;  // 10 x 4 x 25,000 = 1,000,000

// Appends to the core's current model, so a caller has to clear it before building again. Layers
// are named downwards: l = 0 makes Layer_10 and l = 9 makes Layer_01, so their names arrive in
// reverse order.
void buildModel(TVexaBase* core) {
  tag_OBJECT_DATA* m = core->currentModel;
  for (int l = 0; l < kLayers; ++l) {
    std::snprintf(m->dxfCommon.currentLayerName, 80, "Layer_%02d", kLayers - l);
    // The lookup is given no name, so currentLayerName has to be filled in first.
    tag_DXF_LAYER* layer = core->Layers().Find_Layer(0);
    layer->used = 1;
    layer->origLD.colorNumber = l + 1;
    for (int k = 0; k < kChunksPerLayer; ++k) {
      tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
      c->layer = layer;
      c->pen = k;
      // The counts go in before the three Alloc calls, which are handed nothing but the chunk.
      // With 25,000 triangles that is 75,000 vertices and 75,000 edges.
      c->vertexCount = c->edgeCount = kTrianglesPerChunk * 3;
      c->faceCount = kTrianglesPerChunk;
      core->Storage().Alloc_Vertexs(c);
      core->Storage().Alloc_Edges(c);
      core->Storage().Alloc_Connects(c);
      for (int t = 0; t < kTrianglesPerChunk; ++t) {
        tag_CONNECT* f = Get_Connect(c->faces, t);
        f->quadPart = 1;
        // Pairs of triangles form unit squares on a strip.
        double x = (t / 2) % 500, y = (t / 2) / 500 + 100.0 * k, z = l;
        const double p[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
        for (int corner = 0; corner < 3; ++corner) {
          int i = t * 3 + corner;
          tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
          v->x = x + p[t & 1][corner][0];
          v->y = y + p[t & 1][corner][1];
          v->z = z;
          tag_EDGE* e = Get_Edge(c->edges, i);
          e->startVertex = i;
          // The modulo closes the triangle: for t = 4 the corners are 12, 13 and 14, and the edge
          // starting at 14 ends at 12.
          e->endVertex = t * 3 + (corner + 1) % 3;
          f->edges[corner] = i;
          f->verts[corner] = i;
        }
      }
    }
  }
}

struct Core {
  Core() {
    core = new TVexaBase;
    core->errorCount = 0;
    core->importFileKind = 7;
  }
  ~Core() {
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
  TVexaBase* core;
};

void BM_BuildModel(benchmark::State& state) {
  Core c;
  for (auto _ : state) {
    buildModel(c.core);
    state.PauseTiming();
    // Clearing off the clock gives the next iteration an empty model, so its build costs the same
    // as the first.
    c.core->Model().Clear_Memory();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kLayers) * kChunksPerLayer * kTrianglesPerChunk);
}

void BM_AfterReadSetup(benchmark::State& state) {
  Core c;
  for (auto _ : state) {
    state.PauseTiming();
    buildModel(c.core);
    state.ResumeTiming();
    c.core->Model().After_Read_Setup();
    state.PauseTiming();
    c.core->Model().Clear_Memory();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kLayers) * kChunksPerLayer * kTrianglesPerChunk);
}

void BM_ClearMemory(benchmark::State& state) {
  Core c;
  for (auto _ : state) {
    state.PauseTiming();
    buildModel(c.core);
    state.ResumeTiming();
    // Only this call is timed; the model it frees is built afresh for each iteration while the
    // clock is stopped.
    c.core->Model().Clear_Memory();
  }
}
}  // namespace

// The counts are fixed because the library would otherwise choose them from the timed part alone
// and repeat the long untimed builds many times.
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AfterReadSetup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClearMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
