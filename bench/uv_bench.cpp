// Texture coordinates by projection on a rippled sheet of 1,000,000
// triangles in one layer: planar from every side (the page's default sides),
// planar from the front alone (corners no side sees inherit from their
// neighbours), cylindrical and spherical (both make smooth normals first).
// The target: planar or spherical under 0.5 s.
#include <benchmark/benchmark.h>

#include "app/vexabase.h"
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

}  // namespace

BENCHMARK_MAIN();
