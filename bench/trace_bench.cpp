// Bitmap to 3D on photographs: a grey picture of 512 x 512 and 1024 x 1024
// pixels whose 256 levels wander as a photograph's do (broad shading with a
// grain over it, so every level makes thousands of small regions) traced
// into outlines. The target: a 1024 x 1024 photograph traces in under one
// second. "outlines" is the tracing with its holes joined, as the picture
// is read; "solids" adds the faces and the extrusion of the stored
// settings, as a run without the window makes them. "file" reads a picture
// file and traces it with the stored settings, as Bitmap to 3D does: the
// one VEXA_TRACE_PICTURE names, else the corpus's 2048 x 1024 map of the
// earth, whose land is one outline holding about 2,000 holes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/vexabase.h"
#include "bench_scratch.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "model/model_part.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

namespace {

// Broad waves of light and shade, and a grain of a few levels.
void Draw_Photo(TVexaBase& core, int side) {
  core.Storage().Alloc_inputMap8(side, side, 0, 0);
  tag_INPUTMAP8& map = core.input8Picture;
  std::mt19937 grain(7);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double u = double(x) / side, v = double(y) / side;
      const double shade = 0.5 + 0.25 * std::sin(7 * u + 3 * v) + 0.15 * std::cos(11 * v - 5 * u * v) +
                           0.1 * std::sin(23 * (u + v));
      const int level = int(shade * 255) + noise(grain);
      map.pixels[size_t(y) * size_t(map.rowBytes) + size_t(x)] = uint8_t(level < 0 ? 0 : level > 255 ? 255 : level);
    }
}

void Trace(benchmark::State& state, bool solids) {
  const int side = int(state.range(0));
  TVexaBase core;
  core.quietMode = 1;
  core.Extrude().addFaces = core.Extrude().bitmapExtrude = solids ? 1 : 0;
  int64_t outlines = 0, faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench_scratch::Clear_Model(core);
    Draw_Photo(core, side);
    core.errorCount = 0;
    state.ResumeTiming();
    tmold->Make_Outline_From_Bitmap();
    state.PauseTiming();
    outlines = faces = 0;
    for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) ++outlines, faces += c->faceCount;
    for (tag_DXF_DATA* c = core.currentModel->extrudeDXF; c; c = c->next) ++outlines;
    core.Storage().Free_inputMap8();
    state.ResumeTiming();
  }
  state.counters["chunks"] = double(outlines);
  state.counters["faces"] = double(faces);
  state.counters["errors"] = core.errorCount;
  core.Close_vexabase();
  vexa = nullptr;
}

// The picture read and traced: range(0) 1 adds the faces and the extrusion.
void BM_TracePictureFile(benchmark::State& state) {
  const char* named = std::getenv("VEXA_TRACE_PICTURE");
  const std::string path =
      named ? named : std::string(VEXA_CORPUS_DIR) + "/assimp-test-models/LWO/LWO2/MappingModes/earthSpherical.jpg";
  if (!std::filesystem::is_regular_file(path)) {
    state.SkipWithError(("no picture at " + path).c_str());
    return;
  }
  TVexaBase core;
  core.quietMode = 1;
  core.Extrude().addFaces = core.Extrude().bitmapExtrude = int(state.range(0));
  int64_t chunks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench_scratch::Clear_Model(core);
    core.errorCount = 0;
    state.ResumeTiming();
    core.Textures().Read_inputMap8_File(path.c_str());
    state.PauseTiming();
    chunks = 0;
    for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) ++chunks;
    state.ResumeTiming();
  }
  state.counters["chunks"] = double(chunks);
  state.counters["errors"] = core.errorCount;
  core.Close_vexabase();
  vexa = nullptr;
}

void BM_TracePhotoOutlines(benchmark::State& state) { Trace(state, false); }
void BM_TracePhotoSolids(benchmark::State& state) { Trace(state, true); }
BENCHMARK(BM_TracePhotoOutlines)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TracePhotoSolids)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TracePictureFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
