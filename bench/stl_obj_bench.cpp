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
#include "formats/mesh/rwstl.h"
#include "formats/mesh/rwwft.h"

namespace {
// VEXA_BENCH_FACETS overrides the count (smaller runs for profilers).
uint32_t Facets() {
  static const uint32_t n = [] {
    const char* e = std::getenv("VEXA_BENCH_FACETS");
    long v = e ? std::atol(e) : 0;
    return v > 0 ? uint32_t(v) : uint32_t(1000000);
  }();
  return n;
}

// A strip of unit squares on a 1000-wide grid, two facets each.
std::string MakeStl() {
  std::string path = bench_scratch::Folder() + "/in.stl";
  if (std::filesystem::exists(path)) return path;
  const uint32_t kFacets = Facets();
  std::vector<uint8_t> bytes(84 + size_t(kFacets) * 50, 0);
  std::memcpy(bytes.data(), "bench solid", 11);
  std::memcpy(bytes.data() + 80, &kFacets, 4);
  for (uint32_t t = 0; t < kFacets; ++t) {
    float x = float((t / 2) % 1000), y = float((t / 2) / 1000), z = 0.25f * float(t % 7);
    const float p[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
    float rec[12] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) {
      rec[3 + 3 * k] = x + p[t & 1][k][0];
      rec[4 + 3 * k] = y + p[t & 1][k][1];
      rec[5 + 3 * k] = z;
    }
    std::memcpy(bytes.data() + 84 + size_t(t) * 50, rec, 48);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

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
