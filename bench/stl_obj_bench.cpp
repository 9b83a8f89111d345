// Reading a one-million-facet binary STL and writing OBJ (with its MTL
// library), each step alone; whole conversions are in conversion_bench.cpp.
// The input is generated once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "bench_scratch.h"
#include "strip_stl.h"
#include "formats/mesh/rwstl.h"
#include "formats/mesh/rwwft.h"

namespace {
using bench_scratch::MakeStl;

void BM_ReadBinaryStl(benchmark::State& state) {
  std::string in = MakeStl();
  TVexaBase core;
  core.quietMode = 1;
  for (auto _ : state) {
    rwstl->Read_STL_File(in.c_str());
    state.PauseTiming();
    bench_scratch::Clear_Model(core);
    state.ResumeTiming();
  }
  core.Close_vexabase();
}

// The OBJ writer alone, on the model read once.
void BM_WriteObj(benchmark::State& state) {
  std::string in = MakeStl();
  std::string out = bench_scratch::Folder() + "/out.obj";
  TVexaBase core;
  core.quietMode = 1;
  rwstl->Read_STL_File(in.c_str());
  for (auto _ : state) rwwft->Write_WFT_File(out.c_str(), core.currentModel->firstDXF);
  bench_scratch::Clear_Model(core);
  core.Close_vexabase();
}
}  // namespace

BENCHMARK(BM_ReadBinaryStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteObj)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
