// Texture coordinates by projection on a rippled sheet of 1,000,000
// triangles in one layer: planar from every side (the page's default sides),
// planar from the front alone (corners no side sees inherit from their
// neighbours), cylindrical and spherical (both make smooth normals first).
// Smooth normals of the whole sheet at the hard and the soft angle, the
// first step of both curved projections, run alone. Reading a UV projection
// file (".auv") of 5,000 layers into a model of those 5,000 layers. The
// target: each under 0.5 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "sheet_model.h"
#include "textures/textures_part.h"

namespace {

constexpr int kTriangles = 1000000;

struct TUvSheet {
  TUvSheet() {
    core = new TVexaBase;
    core->quietMode = 1;
    Load_Sheet(core, MakeSheet(kTriangles), 1);
    layer = core->currentModel->firstLayer;
  }
  ~TUvSheet() {
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
  TVexaBase* core;
  tag_DXF_LAYER* layer;
};

TUvSheet& Sheet() {
  static TUvSheet sheet;
  return sheet;
}

// First: it makes a core of its own, before the sheet's.
void BM_Auv_Read(benchmark::State& state) {
  constexpr int kLayers = 5000;
  auto* core = new TVexaBase;
  core->quietMode = 1;
  tag_OBJECT_DATA* m = core->currentModel;
  for (int i = 0; i < kLayers; ++i) {
    std::snprintf(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Part %05d", i);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = 1, l->textureRotation = float(i % 360), l->planarFlags = 0x02;
  }
  char name[] = "/tmp/vexa_auv_bench_XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  if (fd < 0 || !core->Textures().Save_Auv_File(name)) state.SkipWithError("no UV projection file was made");
  for (auto _ : state)
    if (!core->Textures().Read_Auv_File(name)) state.SkipWithError("the UV projection file was not read");
  std::remove(name);
  state.SetLabel(std::to_string(kLayers) + " layers");
  core->Close_vexabase();
  delete core;
  vexa = nullptr;
}
BENCHMARK(BM_Auv_Read)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Uv_Projection(benchmark::State& state) {
  TUvSheet& s = Sheet();
  const int kind = int(state.range(0));
  for (auto _ : state) {
    int done = 0;
    switch (kind) {
      case 0: s.layer->planarFlags = 0xFE, done = s.core->Textures().Create_Planar_UV_Coordinates(s.layer); break;
      case 1: s.layer->planarFlags = 0x02, done = s.core->Textures().Create_Planar_UV_Coordinates(s.layer); break;
      case 2: done = s.core->Textures().Create_Cylindrical_UV_Coordinates(s.layer); break;
      default: done = s.core->Textures().Create_Spherical_UV_Coordinates(s.layer); break;
    }
    if (!done) state.SkipWithError("the projection failed");
  }
  static const char* const kNames[4] = {"planar, every side", "planar, front alone", "cylindrical", "spherical"};
  state.SetLabel(kNames[kind]);
}
BENCHMARK(BM_Uv_Projection)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Smooth_Normals(benchmark::State& state) {
  TUvSheet& s = Sheet();
  const bool soft = state.range(0) != 0;
  for (auto _ : state) s.core->Meshops().Calculate_Smooth_Normals(s.layer, soft ? s.core->set.tools.softAngle : s.core->set.tools.hardAngle);
  state.SetLabel(soft ? "soft angle" : "hard angle");
}
BENCHMARK(BM_Smooth_Normals)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);


}  // namespace

BENCHMARK_MAIN();
