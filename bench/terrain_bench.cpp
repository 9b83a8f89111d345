// Elevation grids and point clouds as users convert them: a generated
// 4,000 x 4,000 ArcInfo grid read, and read then written as OBJ through the
// grid output; a generated LAS cloud (point format 2) read through the read
// dispatch (after-read pipeline included) and by the reader alone, and the
// same points as a headerless XYZ text read as a point cloud both ways.
// VEXA_BENCH_GRID_SIDE and VEXA_BENCH_LAS_POINTS override the sizes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/vexabase.h"
#include "bench_convert.h"
#include "bench_scratch.h"
#include "formats/dxf/rwdxf.h"
#include "formats/terrain/rwlas.h"
#include "io/io_settings.h"
#include "io/iotypes.h"

namespace {
int64_t Env(const char* name, int64_t fallback) {
  const char* e = std::getenv(name);
  const long long v = e ? std::atoll(e) : 0;
  return v > 1 ? v : fallback;
}

const std::string& Folder() { return bench_scratch::Folder(); }

std::string ArcInfo_Grid() {
  const std::string path = Folder() + "/grid.asc";
  if (std::filesystem::exists(path)) return path;
  const int64_t side = Env("VEXA_BENCH_GRID_SIDE", 4000);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fprintf(f, "ncols %lld\nnrows %lld\nxllcorner 0\nyllcorner 0\ncellsize 30\nNODATA_value -9999\n",
               (long long)side, (long long)side);
  std::string line;
  char number[32];
  for (int64_t r = 0; r < side; ++r) {
    line.clear();
    for (int64_t c = 0; c < side; ++c) {
      std::snprintf(number, sizeof number, "%s%.2f", c ? " " : "", 500 + 300 * std::sin(r * 0.01) * std::cos(c * 0.013));
      line += number;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), f);
  }
  std::fclose(f);
  return path;
}

// Writes the n points of the generated cloud (x, y, z in hundredths) as
// `record` appends them, in blocks of about 4 MB, and closes the file.
template <class Record>
void Write_Cloud(FILE* f, int64_t n, Record record) {
  std::string block;
  for (int64_t i = 0; i < n; ++i) {
    const int32_t p[3] = {int32_t(i % 10000) * 50, int32_t(i / 10000) * 50, int32_t((i * 7919) % 100000)};
    record(i, p, block);
    if (block.size() > (1 << 22)) {
      std::fwrite(block.data(), 1, block.size(), f);
      block.clear();
    }
  }
  std::fwrite(block.data(), 1, block.size(), f);
  std::fclose(f);
}

std::string Las_Cloud() {
  const std::string path = Folder() + "/cloud.las";
  if (std::filesystem::exists(path)) return path;
  const int64_t n = Env("VEXA_BENCH_LAS_POINTS", 10000000);
  uint8_t h[227] = {};
  std::memcpy(h, "LASF", 4);
  h[24] = 1;
  h[25] = 2;
  const uint16_t hs = 227, rl = 26;
  const uint32_t off = 227, count = uint32_t(n);
  std::memcpy(h + 94, &hs, 2);
  std::memcpy(h + 96, &off, 4);
  h[104] = 2;
  std::memcpy(h + 105, &rl, 2);
  std::memcpy(h + 107, &count, 4);
  const double scale[6] = {0.01, 0.01, 0.01, 0, 0, 0};
  std::memcpy(h + 131, scale, 48);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(h, 1, sizeof h, f);
  uint8_t rec[26] = {};
  Write_Cloud(f, n, [&](int64_t i, const int32_t p[3], std::string& block) {
    const uint16_t rgb[3] = {uint16_t(i * 13), uint16_t(i * 29), uint16_t(i * 71)};
    std::memcpy(rec, p, 12);
    std::memcpy(rec + 20, rgb, 6);
    block.append(reinterpret_cast<char*>(rec), sizeof rec);
  });
  return path;
}

// The LAS cloud's points as a headerless XYZ text file, one point a line.
std::string Xyz_Cloud() {
  const std::string path = Folder() + "/cloud.xyz";
  if (std::filesystem::exists(path)) return path;
  const int64_t n = Env("VEXA_BENCH_LAS_POINTS", 10000000);
  FILE* f = std::fopen(path.c_str(), "wb");
  char line[96];
  Write_Cloud(f, n, [&](int64_t, const int32_t p[3], std::string& block) {
    block.append(line, size_t(std::snprintf(line, sizeof line, "%.2f %.2f %.2f\n", p[0] * 0.01, p[1] * 0.01, p[2] * 0.01)));
  });
  return path;
}

std::string Peak() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return " peak=" + std::to_string(u.ru_maxrss / 1024) + "MB";
}

void Convert(benchmark::State& state, const std::string& in, const char* output, int type, int inputType) {
  bench_convert::Convert(state, in, std::string(output) == "-" ? "-" : Folder() + "/" + output, type, inputType, Peak);
}

void BM_ArcInfoRead(benchmark::State& state) { Convert(state, ArcInfo_Grid(), "-", 0, kInArcInfoGrid); }
void BM_ArcInfoToObj(benchmark::State& state) { Convert(state, ArcInfo_Grid(), "grid.obj", kOutObj, kInArcInfoGrid); }
void BM_LasReadWithPipeline(benchmark::State& state) { Convert(state, Las_Cloud(), "-", 0, -1); }
void BM_XyzNoMeshReadWithPipeline(benchmark::State& state) { Convert(state, Xyz_Cloud(), "-", 0, kInXyzNoMesh); }
// One reader on its own, without the read dispatch and its after-read pipeline.
template <class Read>
void Reader_Alone(benchmark::State& state, const std::string& in, Read read) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* core = new TVexaBase;
    core->quietMode = core->unattendedRun = 1;
    state.ResumeTiming();
    read(*core, in.c_str());
    state.PauseTiming();
    if (core->errorCount) state.SkipWithError("read failed");
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
    state.ResumeTiming();
  }
  state.SetLabel(Peak());
}
void BM_LasReaderAlone(benchmark::State& state) {
  Reader_Alone(state, Las_Cloud(), [](TVexaBase&, const char* in) { rwlas->Read_LAS_File(in); });
}
void BM_XyzNoMeshReaderAlone(benchmark::State& state) {
  Reader_Alone(state, Xyz_Cloud(), [](TVexaBase& core, const char* in) {
    core.set.io.inputType = kInXyzNoMesh;
    rwdxf->Read_XYZ_No_Mesh_File(in);
  });
}
}  // namespace

BENCHMARK(BM_ArcInfoRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArcInfoToObj)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LasReadWithPipeline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LasReaderAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_XyzNoMeshReadWithPipeline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_XyzNoMeshReaderAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
