// Small files that used to take minutes: a face of 3,000 corners naming three
// points over and over, a convex face of 30,000 corners, 20,000 prototype
// instances, and refusing a 500 MB file of unknown kind. Each target: under a
// second in a release build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/vexabase.h"
#include "bench_scratch.h"
#include "formats/mesh/rwrwx.h"
#include "formats/mesh/rwwft.h"
#include "io/io_part.h"

namespace {
std::string Put(const std::string& name, const std::string& text) {
  std::string path = bench_scratch::Folder() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

// Reads the file with `read` once per iteration into a core of its own.
template <class Read>
void Read_Loop(benchmark::State& state, int fileKind, Read read) {
  TVexaBase core;
  core.quietMode = 1;
  core.importFileKind = fileKind;  // long lines split as the read dispatch has them
  for (auto _ : state) {
    read();
    state.PauseTiming();
    bench_scratch::Clear_Model(core);
    state.ResumeTiming();
  }
  core.Close_vexabase();
}

void Read_Obj(benchmark::State& state, const std::string& path) {
  Read_Loop(state, 7, [&] { rwwft->Read_WFT_File(path.c_str()); });
}

void BM_ObjFaceRepeatingThreeCorners(benchmark::State& state) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
  for (int i = 0; i < 1000; ++i) text += " 1 2 3";
  Read_Obj(state, Put("repeated.obj", text + "\n"));
}

void BM_ObjConvexFace30000(benchmark::State& state) {
  const int n = 30000;
  std::ostringstream s;
  s.precision(17);
  for (int i = 0; i < n; ++i) s << "v " << std::cos(2 * M_PI * i / n) << " " << std::sin(2 * M_PI * i / n) << " 0\n";
  s << "f";
  for (int i = 1; i <= n; ++i) s << " " << i;
  Read_Obj(state, Put("convex.obj", s.str() + "\n"));
}

void BM_RwxPrototypeInstances20000(benchmark::State& state) {
  std::string text = "ModelBegin\nProtoBegin box\nVertex 0 0 0\nVertex 1 0 0\nVertex 0 1 0\nTriangle 1 2 3\n"
                     "ProtoEnd\nClumpBegin\n";
  for (int i = 0; i < 20000; ++i) text += "ProtoInstance box\n";
  const std::string path = Put("instances.rwx", text + "ClumpEnd\nModelEnd\n");
  Read_Loop(state, 20, [&] { rwrwx->Read_RWX_File(path.c_str()); });
}

void BM_RefuseUnknown500MB(benchmark::State& state) {
  const std::string path = Put("cloud.qqq", "12.5 3.25 7.0 255 0 0\n");
  if (::truncate(path.c_str(), 500ll << 20) != 0) state.SkipWithError("no sparse file");
  TVexaBase core;
  core.quietMode = 1;
  core.unattendedRun = 1;
  for (auto _ : state) {
    std::snprintf(core.inputPath, sizeof core.inputPath, "%s", path.c_str());
    benchmark::DoNotOptimize(core.Io().Universal_File_Indentifier());
  }
  core.Close_vexabase();
}
}  // namespace

BENCHMARK(BM_ObjFaceRepeatingThreeCorners)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjConvexFace30000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RwxPrototypeInstances20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RefuseUnknown500MB)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
