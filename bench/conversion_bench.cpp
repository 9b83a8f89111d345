// Whole conversions as users run them: the read through the read dispatch,
// the after-read pipeline (weld included) and the write through the save
// dispatch, on generated grids of about a million triangles.
// VEXA_BENCH_SIDE overrides the grid side (708: 1,002,528 triangles).
// bench/vs_peer.sh runs the same conversions against the peer converter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "bench_convert.h"
#include "bench_scratch.h"
#include "conversion_inputs.h"

namespace {

int Side() {
  static const int side = [] {
    const char* e = std::getenv("VEXA_BENCH_SIDE");
    int v = e ? std::atoi(e) : 0;
    return v >= 2 && v <= 4000 ? v : 708;
  }();
  return side;
}

// Each input is generated once, on first use.
std::string Input(const char* name) {
  std::string path = bench_scratch::Folder() + "/" + name;
  if (std::filesystem::exists(path)) return path;
  const int side = Side();
  const std::string n = name;
  if (n == "grid.stl") bench_inputs::StlGrid(path, side);
  if (n == "grid.obj") bench_inputs::ObjGrid(path, side);
  if (n == "grid.wrl") bench_inputs::WrlGrid(path, side);
  if (n == "groups.obj") bench_inputs::ObjGroups(path, 50, 128, int(82.0 * side * side / (708.0 * 708.0) + 0.5));
  if (n == "pictures.obj") bench_inputs::ObjMissingPictures(path, 20000);
  if (n == "cased/pictures.obj" && std::filesystem::create_directories(bench_scratch::Folder() + "/cased"))
    bench_inputs::ObjPicturesInOtherCase(path, 20000);
  return path;
}

// Output types: 12 Wavefront OBJ, 14 binary STL.
void Convert(benchmark::State& state, const char* input, const char* output, int type) {
  bench_convert::Convert(state, Input(input), bench_scratch::Folder() + "/" + output, type);
}

void BM_StlGridToObj(benchmark::State& state) { Convert(state, "grid.stl", "out.obj", 12); }
void BM_ObjToStl(benchmark::State& state) { Convert(state, "grid.obj", "out.stl", 14); }
void BM_StlToStl(benchmark::State& state) { Convert(state, "grid.stl", "out2.stl", 14); }
void BM_ObjGroupsTexelsNormalsToStl(benchmark::State& state) { Convert(state, "groups.obj", "out3.stl", 14); }
void BM_WrlGridToObj(benchmark::State& state) { Convert(state, "grid.wrl", "out4.obj", 12); }
// 20,000 layers, each naming its own picture that is not there: read in
// under two seconds (the texture list and the search were quadratic).
void BM_ObjMissingPicturesRead(benchmark::State& state) {
  bench_convert::Convert(state, Input("pictures.obj"), "-", 0);
}

// 20,000 layers naming their pictures in another letter case than the
// folder of 20,000 holds them: each folder is read once (the reader and the
// search read it again for each picture).
void BM_ObjPicturesInOtherCaseRead(benchmark::State& state) {
  bench_convert::Convert(state, Input("cased/pictures.obj"), "-", 0);
}

}  // namespace

BENCHMARK(BM_StlGridToObj)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjToStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StlToStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjGroupsTexelsNormalsToStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WrlGridToObj)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjMissingPicturesRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjPicturesInOtherCaseRead)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
