// The extrusion engine on one outline of 100,000 points with four bevel
// steps that move the rings in and out: a filled closed outline whose top
// lies over its base, and an open line; the target is under one second.
// Beside them, filled outlines whose top is left inset, so that the top cap
// is triangulated afresh by the polygon builder. Last, reading a bevel file
// (".bvl"): the largest set the reader takes (10,000 steps a profile, as the
// program saves it) and a file of the largest size it reads, whose profile
// holds a million steps of which the set keeps its 10,000. The target: under
// 0.5 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

struct TExtrudeModel {
  TVexaBase core;
  TExtrudeModel(int points, bool faced, bool insetTop) {
    core.quietMode = 1;
    tag_OBJECT_DATA* m = core.currentModel;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Outline");
    tag_DXF_LAYER* layer = core.Layers().Find_Layer(1);
    layer->used = layer->display = 1;
    tag_DXF_DATA* c = core.Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    c->layer = layer;
    const int V = points;
    // A ring 1000 units across, or a wavy open line.
    c->vertexCount = V;
    c->edgeCount = faced ? V + (V - 3) : V - 1;
    c->faceCount = faced ? V - 2 : 0;
    core.Storage().Alloc_Vertexs(c);
    core.Storage().Alloc_Edges(c);
    if (faced) core.Storage().Alloc_Connects(c);
    for (int i = 0; i < V; ++i) {
      const double a = 2 * M_PI * i / V, r = 500;
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      p->x = faced ? r * std::cos(a) : i * 0.01;
      p->y = faced ? r * std::sin(a) : 5 * std::sin(i * 0.01);
    }
    for (int i = 0; i < (faced ? V : V - 1); ++i) {
      tag_EDGE* e = Get_Edge(c->edges, i);
      e->startVertex = i, e->endVertex = (i + 1) % V;
    }
    // Filled as a strip that zigzags across the ring: z = 0, V-1, 1, V-2, ...;
    // triangle k is z[k], z[k+1], z[k+2] and no vertex has many neighbours.
    if (faced) {
      std::vector<int> z(static_cast<size_t>(V));
      for (int k = 0, lo = 0, hi = V - 1; k < V; ++k) z[size_t(k)] = k % 2 ? hi-- : lo++;
      auto side = [&](int a, int b) { return (a + 1) % V == b ? a : b; };
      auto across = [&](int k) {  // the edge z[k] - z[k+1]: a side at both ends, else a diagonal
        const int a = std::min(z[size_t(k)], z[size_t(k + 1)]), b = std::max(z[size_t(k)], z[size_t(k + 1)]);
        return k == 0 ? V - 1 : k == V - 2 ? side(a, b) : V + k - 1;
      };
      for (int k = 1; k <= V - 3; ++k) {
        tag_EDGE* e = Get_Edge(c->edges, V + k - 1);
        e->startVertex = z[size_t(k)], e->endVertex = z[size_t(k + 1)];
      }
      for (int k = 0; k < V - 2; ++k) {
        tag_CONNECT* face = Get_Connect(c->faces, k);
        const int a = z[size_t(k)], b = z[size_t(k + 1)], d = z[size_t(k + 2)];
        face->edges[0] = across(k);
        face->edges[1] = across(k + 1);
        face->edges[2] = (a + 1) % V == d ? a : d;
        face->verts[0] = a, face->verts[1] = b, face->verts[2] = d;
      }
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
  TExtrudeModel model(int(state.range(0)), faced, insetTop);
  for (auto _ : state) {
    model.core.Extrude().aka_Perform_Extrusion();
    benchmark::DoNotOptimize(model.core.currentModel->firstDXF);
  }
  const tag_DXF_DATA* c = model.core.currentModel->firstDXF;
  state.counters["faces"] = c ? c->faceCount : 0;
  state.counters["errors"] = model.core.errorCount;
}

void BM_FilledOutline(benchmark::State& state) { Extrude(state, true, false); }
void BM_FilledOutlineInsetTop(benchmark::State& state) { Extrude(state, true, true); }
void BM_OpenLine(benchmark::State& state) { Extrude(state, false, true); }
BENCHMARK(BM_FilledOutline)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenLine)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The new top cap is divided by the polygon builder, whose time grows faster
// than the outline: smaller outlines show the trend.
BENCHMARK(BM_FilledOutlineInsetTop)->Arg(1000)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

void BM_Bevel_File_Read(benchmark::State& state) {
  constexpr int kSteps = 10000;
  const bool huge = state.range(0) != 0;
  TVexaBase core;
  core.quietMode = 1;
  tag_IFF_EXTRUSION* s = &core.currentModel->extrusionSettings[0];
  s->TotalBevels = kSteps;
  tmold->AllocInside_IFF_Extrude(s);
  for (int k = 1; k <= 2 * kSteps && s->StepWidth; ++k) s->StepWidth[k] = 0.01 * k, s->StepHeight[k] = 0.02;
  char name[] = "/tmp/vexa_bvl_bench_XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  bool made = fd >= 0 && core.Extrude().Save_Bevel_File(name, s);
  if (made && huge) {
    std::string out;
    auto u32 = [&](uint32_t v) {
      for (int k = 3; k >= 0; --k) out += char(uint8_t(v >> (8 * k)));
    };
    constexpr uint32_t kMany = 1000000;
    for (const char* four : {"VEXA", "\0\0\0\1", "BVLS", "BVLT"}) out.append(four, 4);
    u32(4), u32(kSteps);
    out += "BVLU";
    u32(16 * kMany);
    const double step = 0.25;
    uint64_t bits;
    std::memcpy(&bits, &step, 8);
    for (uint32_t k = 0; k < 2 * kMany; ++k) u32(uint32_t(bits >> 32)), u32(uint32_t(bits));
    FILE* f = std::fopen(name, "wb");
    made = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f) std::fclose(f);
  }
  if (!made) state.SkipWithError("no bevel file was made");
  for (auto _ : state)
    if (made && !core.Extrude().Load_Bevel_File(name, s)) state.SkipWithError("the bevel file was not read");
  std::remove(name);
  state.SetLabel(huge ? "16 MB, 1,000,000 steps" : "10,000 steps a profile");
  core.Close_vexabase();
  vexa = nullptr;
}
BENCHMARK(BM_Bevel_File_Read)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
