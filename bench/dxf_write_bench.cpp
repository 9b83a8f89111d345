// Writing a one-million-triangle model as DXF, as 3D faces and as one
// polyface mesh per layer; the model is read once from a generated STL.
// Reports each write's time and the peak memory above the model held.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "bench_scratch.h"
#include "formats/kit/output_settings.h"
#include "strip_stl.h"
#include "formats/dxf/rwdxf.h"
#include "formats/mesh/rwstl.h"
#include "io/iotypes.h"

namespace {
using bench_scratch::MakeStl;

using bench_scratch::Reset_Peak;
using bench_scratch::Status_kB;

void Write(benchmark::State& state, int faceEntity) {
  const std::string in = MakeStl(), out = bench_scratch::Folder() + "/out.dxf";
  TVexaBase core;
  core.quietMode = 1;
  rwstl->Read_STL_File(in.c_str());
  core.set.out.outputType = kOutDxf;
  core.Set_exportFlag();
  core.set.out.dxfFaceEntity = faceEntity;
  for (double& s : core.outputScale) s = 1;
  long held = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    held = Status_kB("VmRSS:");
    Reset_Peak();
    state.ResumeTiming();
    rwdxf->Write_DXF_File(out.c_str(), core.currentModel->firstDXF);
    state.PauseTiming();
    peak = std::max(peak, Status_kB("VmHWM:"));
    state.ResumeTiming();
  }
  state.counters["model_MB"] = double(held) / 1024;
  state.counters["peak_over_model_pct"] = held ? 100.0 * double(peak - held) / double(held) : 0;
  state.counters["file_MB"] = double(std::filesystem::file_size(out)) / 1048576;
  if (core.errorCount) state.SkipWithError("the write failed");
  bench_scratch::Clear_Model(core);
  core.Close_vexabase();
}
void BM_Write3DFaces(benchmark::State& state) { Write(state, 1); }
void BM_WritePolyface(benchmark::State& state) { Write(state, 0); }
}  // namespace

BENCHMARK(BM_Write3DFaces)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WritePolyface)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
