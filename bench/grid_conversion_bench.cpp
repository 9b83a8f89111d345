// The conversions between meshes and grids as users run them: a terrain mesh
// of about 1,000,000 triangles made a 1,000 x 1,000 elevation grid
// ("Convert Mesh to Landscape"), and a 4,000 x 4,000 grid made a mesh
// ("Convert to 3D") at the step the program picks for it after a read
// (every 8th cell) and at every 2nd cell. Each reports the peak memory of
// the process so far. VEXA_BENCH_GRID_SIDE overrides the grid's side.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/vexabase.h"
#include "bench_scratch.h"
#include "formats/terrain/grid_settings.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
std::string Peak() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return " peak=" + std::to_string(u.ru_maxrss / 1024) + "MB";
}

TVexaBase* New_Core() {
  auto* core = new TVexaBase;
  core->quietMode = core->unattendedRun = 1;
  return core;
}
void Delete_Core(TVexaBase* core) {
  core->Close_vexabase();
  delete core;
  vexa = nullptr;
}

double Terrain(double x, double y) { return 50 + 40 * std::sin(x * 0.013) * std::cos(y * 0.017); }

// An n x n vertex terrain mesh over 0..999 in x and y: 2 (n - 1)^2 triangles.
void Make_Terrain_Mesh(TVexaBase& v, int n) {
  tag_OBJECT_DATA* m = v.currentModel;
  std::snprintf(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "terrain");
  tag_DXF_LAYER* l = v.Layers().Find_Layer(1);
  l->used = l->display = 1;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(1, nullptr, l);
  c->layer = l;
  c->vertexCount = n * n;
  c->edgeCount = (n - 1) * n * 2 + (n - 1) * (n - 1);
  c->faceCount = 2 * (n - 1) * (n - 1);
  v.Storage().Alloc_Vertexs(c);
  v.Storage().Alloc_Edges(c);
  v.Storage().Alloc_Connects(c);
  const double d = 999.0 / (n - 1);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, j * n + i);
      p->x = i * d, p->y = j * d, p->z = Terrain(p->x, p->y);
    }
  int f = 0;
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const int a = j * n + i, b = a + 1, cc = a + n, dd = cc + 1;
      const int t[2][3] = {{a, b, dd}, {a, dd, cc}};
      for (const auto& k : t) {
        tag_CONNECT* face = Get_Connect(c->faces, f++);
        for (int q = 0; q < 3; ++q) face->verts[q] = k[q], face->edges[q] = 0;
      }
    }
}

void BM_MeshToGrid(benchmark::State& state) {
  int64_t triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TVexaBase* core = New_Core();
    Make_Terrain_Mesh(*core, 708);
    triangles = core->currentModel->firstDXF->faceCount;
    core->meshToDem[0] = core->meshToDem[1] = 1.0;  // 1,000 x 1,000 points
    core->set.grid.meshToDemConvert = 1;
    state.ResumeTiming();
    core->TerrainFormats().Get_Mesh_To_Dem_Size();
    if (!core->TerrainFormats().Calculate_Mesh_To_Dem_Data()) state.SkipWithError("no grid");
    core->TerrainFormats().Convert_Mesh_To_Dem();
    state.PauseTiming();
    const tag_SANM_DATA* g = core->currentModel->currentGrid;
    if (!core->currentModel->demActive || g->columns != 1000 || g->rows != 1000) state.SkipWithError("no grid made");
    Delete_Core(core);
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(triangles) + " triangles" + Peak());
}

void BM_GridToMesh(benchmark::State& state) {
  const char* e = std::getenv("VEXA_BENCH_GRID_SIDE");
  const int side = e && std::atoi(e) > 1 ? std::atoi(e) : 4000;
  const int step = int(state.range(0));
  int64_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TVexaBase* core = New_Core();
    tag_OBJECT_DATA* m = core->currentModel;
    if (!rwdem->Setup_Grid(side, side, 30, 30)) state.SkipWithError("no grid");
    tag_SANM_DATA* g = m->currentGrid;
    for (int64_t r = 0; r < side; ++r)
      for (int64_t c = 0; c < side; ++c) g->heights[r * g->side + c] = float(Terrain(double(c), double(r)));
    rwdem->Check_DEM_Min_Max();
    rwdem->Create_SANM_DXF_Data(1);
    core->Model().After_Read_Setup();  // as after a read: the step is picked here
    if (step != 8) core->demStepIndex = step == 1 ? 0 : step == 2 ? 1 : 2;
    state.ResumeTiming();
    core->TerrainFormats().Convert_DEM_To_3D();
    state.PauseTiming();
    if (m->demActive || !m->firstDXF) state.SkipWithError("no mesh made");
    faces = m->firstDXF ? m->firstDXF->faceCount : 0;
    Delete_Core(core);
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(side) + "x" + std::to_string(side) + " step " + std::to_string(step) + ": " +
                 std::to_string(faces) + " triangles" + Peak());
}
}  // namespace

BENCHMARK(BM_MeshToGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridToMesh)->Arg(8)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
