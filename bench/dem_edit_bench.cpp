// The elevation editor's whole-grid commands as users run them on a
// 4,000 x 4,000 grid shown as the 2D map: Flip North South, Flip Up Down,
// Rotate Clockwise, Smooth Cliffs and Adjust Size (ten cells cut from the
// west), each with the height range and the colour map redone afterwards.
// Target: each under 0.5 s. VEXA_BENCH_GRID_SIDE overrides the side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/terrain/rwdem.h"
#include "model/storage_part.h"
#include "terrain/terrain_tools_part.h"
#include "view/view_part.h"

namespace {
struct TDemBenchCore {
  TVexaBase* core = nullptr;
  explicit TDemBenchCore(int side) {
    core = new TVexaBase;
    core->quietMode = core->unattendedRun = 1;
    tag_OBJECT_DATA* m = core->currentModel;
    if (!rwdem->Setup_Grid(side, side, 30, 30)) return;
    tag_SANM_DATA* g = m->currentGrid;
    for (int64_t r = 0; r < side; ++r)
      for (int64_t c = 0; c < side; ++c)
        g->heights[r * g->side + c] = float(500 + 300 * std::sin(r * 0.01) * std::cos(c * 0.013));
    rwdem->Check_DEM_Min_Max();
    rwdem->Create_SANM_DXF_Data(1);
    core->Storage().Alloc_demMap8(g, (side + 15) / 16 * 16, side);
    m->viewOpen = 1;
    m->demActive = 2;
  }
  ~TDemBenchCore() {
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
};

int Side() {
  const char* e = std::getenv("VEXA_BENCH_GRID_SIDE");
  return e && std::atoi(e) > 1 ? std::atoi(e) : 4000;
}

void Run(benchmark::State& state, const std::function<void(TVexaBase&)>& command) {
  TDemBenchCore bench(Side());
  if (!bench.core->currentModel->currentGrid->heights) state.SkipWithError("no grid");
  for (auto _ : state) command(*bench.core);
  const tag_SANM_DATA* g = bench.core->currentModel->currentGrid;
  state.SetLabel(std::to_string(g->columns) + "x" + std::to_string(g->rows));
}

void BM_FlipNorthSouth(benchmark::State& s) { Run(s, [](TVexaBase& v) { v.Commands().Cm_Dem_Flip_North_South(); }); }
void BM_FlipUpDown(benchmark::State& s) { Run(s, [](TVexaBase& v) { v.Commands().Cm_Dem_Flip_Up_Down(); }); }
void BM_RotateClockwise(benchmark::State& s) { Run(s, [](TVexaBase& v) { v.Commands().Cm_Dem_Rotate_Clockwise(); }); }
void BM_SmoothCliffs(benchmark::State& s) { Run(s, [](TVexaBase& v) { v.Commands().Cm_Dem_Smooth_Cliffs(); }); }
void BM_AdjustSize(benchmark::State& s) {
  Run(s, [](TVexaBase& v) {
    const tag_SANM_DATA* g = v.currentModel->currentGrid;
    v.TerrainTools().demNewWest = 10 * g->xSpacing;
    v.TerrainTools().demNewEast = (g->columns - 1) * g->xSpacing;
    v.TerrainTools().demNewSouth = 0;
    v.TerrainTools().demNewNorth = (g->rows - 1) * g->ySpacing;
    v.View().aka_Adjust_DEM_Size();
  });
}
}  // namespace

BENCHMARK(BM_FlipNorthSouth)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_FlipUpDown)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RotateClockwise)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SmoothCliffs)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_AdjustSize)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_MAIN();
