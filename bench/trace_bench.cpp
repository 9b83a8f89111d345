// Bitmap to 3D on photographs: a grey picture of 512 x 512 and 1024 x 1024
// pixels whose 256 levels wander as a photograph's do (broad shading with a
// grain over it, so every level makes thousands of small regions) traced
// into outlines. "outlines" is the tracing with its holes joined, as the
// picture is read; "solids" adds the faces and the extrusion of the stored
// settings, as a run without the window makes them. "file" reads a picture
// file and traces it with the stored settings, as Bitmap to 3D does: the
// one VEXA_TRACE_PICTURE names, else the corpus's 2048 x 1024 map of the
// earth, whose land is one outline holding about 2,000 holes.
// "conversion" is the whole of it as a quiet run makes it, from the picture
// file to the model that would be shown, with the dialog's defaults (joined,
// faced, extruded): the photograph written as a BMP or a JPEG file (range(1)
// 0 or 1), or the earth map. It reports the CPU seconds and the peak memory
// of the process during the conversion, the part of the picture that no top
// cap covers (gap) and that two cover (overlap), in per cent, and a digest
// of the model made (see Model_Digest).
// Targets: the 1024 x 1024 photograph's conversion under 6 s of CPU and
// 2.2 GB with no gap or overlap but its untraced pixels', the earth map's
// under 7 s. bench/window_trace.py takes the same picture through the
// window.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "bench_scratch.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "model/model_part.h"
#include "io/iotypes.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "photo_input.h"
#include "textures/textures_part.h"

namespace {

void Draw_Photo(TVexaBase& core, int side) {
  core.Storage().Alloc_inputMap8(side, side, 0, 0);
  tag_INPUTMAP8& map = core.input8Picture;
  const std::vector<uint8_t> levels = bench_inputs::Photo_Levels(side);
  for (int y = 0; y < side; ++y)
    std::memcpy(map.pixels + size_t(y) * size_t(map.rowBytes), levels.data() + size_t(y) * size_t(side), size_t(side));
}

using bench_scratch::Reset_Peak;
using bench_scratch::Status_kB;

// A digest of everything the model holds that a writer or a later step
// could read: the layers in order, and every chunk of the main list and of
// the held outlines with all its records' values (pointers by the layer
// they name). Equal digests show a change left the traced model as it was.
uint64_t Model_Digest(TVexaBase& core) {
  uint64_t h = 1469598103934665603u;
  auto add = [&](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211u;
  };
  auto num = [&](auto v) { add(&v, sizeof v); };
  auto name = [&](const tag_DXF_LAYER* l) { l ? add(l->name, std::strlen(l->name) + 1) : num(0); };
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) name(l);
  for (tag_DXF_DATA* list : {m->firstDXF, m->extrudeDXF})
    for (tag_DXF_DATA* c = list; c; c = c->next) {
      name(c->layer);
      for (int32_t v : {c->entityType, c->pen, c->interiorMark, c->hasNormals, c->vertexCount, c->edgeCount, c->faceCount,
                        c->triangleCount, c->quadCount, c->quadEdgeCount})
        num(v);
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        num(v->work), num(v->mark), num(v->x), num(v->y), num(v->z), num(v->u), num(v->v);
      }
      for (int i = 0; i < c->edgeCount; ++i) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        num(e->work), num(e->startVertex), num(e->endVertex), num(e->imagineFlag), num(e->visible), num(e->mark);
        num(e->seenInView), num(e->surface);
      }
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        add(f->edges, sizeof f->edges), add(f->verts, sizeof f->verts);
        num(f->work), num(f->quadMate), num(f->surface), num(f->groupKey), num(f->tag), name(f->owner);
        for (uint8_t b : {f->quadPart, f->backState, f->drawOrder, f->inView, f->visible, f->uvFlag, f->vColorFlag,
                          f->triStateFlag, f->divideMark, f->bentFlag})
          num(b);
        num(f->extrudePart);
      }
    }
  return h;
}

// The tops' cover of a picture of w x h pixels (one unit a pixel, as the
// conversion's defaults make it): 2 x 2 points a pixel, each
// counted under the top caps (faces whose corners all lie at the model's
// greatest height) that hold it; the points under none and under more than
// one, in per cent of all.
// A size of 0 takes the model's: the picture's bottom-left corner is the origin.
void Top_Cover(TVexaBase& core, int w, int h, double* gap, double* overlap) {
  double top = -HUGE_VAL, right = 0, high = 0;
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      top = std::max(top, p->z), right = std::max(right, p->x), high = std::max(high, p->y);
    }
  if (w <= 0 || h <= 0) w = int(std::lround(right)), h = int(std::lround(high));
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> under(size_t(w) * size_t(h) * 4, 0);
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      const tag_FVECTOR* p[3] = {Get_Vertex(c->vertexs, f->verts[0]), Get_Vertex(c->vertexs, f->verts[1]),
                                 Get_Vertex(c->vertexs, f->verts[2])};
      if (p[0]->z != top || p[1]->z != top || p[2]->z != top) continue;
      auto side = [&](int a, double x, double y) {
        const tag_FVECTOR *u = p[a], *v = p[(a + 1) % 3];
        return (v->x - u->x) * (y - u->y) - (v->y - u->y) * (x - u->x);
      };
      const int x0 = std::max(0, int(std::floor(2 * std::min({p[0]->x, p[1]->x, p[2]->x}))));
      const int x1 = std::min(2 * w - 1, int(std::ceil(2 * std::max({p[0]->x, p[1]->x, p[2]->x}))));
      const int y0 = std::max(0, int(std::floor(2 * std::min({p[0]->y, p[1]->y, p[2]->y}))));
      const int y1 = std::min(2 * h - 1, int(std::ceil(2 * std::max({p[0]->y, p[1]->y, p[2]->y}))));
      for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx) {
          // Off the pixel grid's lines: no point lies on a side.
          const double x = (sx + 0.5137) / 2, y = (sy + 0.4771) / 2;
          const double a = side(0, x, y), b = side(1, x, y), d = side(2, x, y);
          uint8_t& n = under[size_t(sy) * size_t(2 * w) + size_t(sx)];
          if (((a > 0 && b > 0 && d > 0) || (a < 0 && b < 0 && d < 0)) && n < 255) ++n;
        }
    }
  int64_t none = 0, more = 0;
  for (uint8_t n : under) none += n == 0, more += n > 1 ? n - 1 : 0;
  *gap = 100.0 * double(none) / double(under.size());
  *overlap = 100.0 * double(more) / double(under.size());
}

double Cpu_Seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

std::string Earth_Map() {
  const char* named = std::getenv("VEXA_TRACE_PICTURE");
  return named ? named : std::string(VEXA_CORPUS_DIR) + "/assimp-test-models/LWO/LWO2/MappingModes/earthSpherical.jpg";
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
  const std::string path = Earth_Map();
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

// The whole conversion of a picture file: range(0) is the photograph's
// side, or 0 for the earth map; range(1) 1 writes the photograph as a JPEG.
void BM_TracePictureConversion(benchmark::State& state) {
  const int side = int(state.range(0));
  const bool jpeg = state.range(1) != 0;
  const std::string path =
      side ? bench_scratch::Folder() + "/photo" + std::to_string(side) + (jpeg ? ".jpg" : ".bmp") : Earth_Map();
  if (side && !(jpeg ? bench_inputs::PhotoJpeg(path, side) : bench_inputs::PhotoBmp(path, side))) {
    state.SkipWithError("cannot write the photograph");
    return;
  }
  if (!std::filesystem::is_regular_file(path)) {
    state.SkipWithError(("no picture at " + path).c_str());
    return;
  }
  std::string totals, error;
  long peak = 0;
  double cpu = 0, gap = 0, overlap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto core = std::make_unique<TVexaBase>();
    core->quietMode = 1;
    Reset_Peak();
    const double cpuBefore = Cpu_Seconds();
    state.ResumeTiming();
    if (Vexa_Convert(*core, path.c_str(), "-", kOutStlBinary, &totals, &error, kInBitmapTo3d) != 0)
      state.SkipWithError(error.c_str());
    state.PauseTiming();
    cpu = Cpu_Seconds() - cpuBefore;
    peak = std::max(peak, Status_kB("VmHWM:"));
    Top_Cover(*core, side, side, &gap, &overlap);
    int64_t faces = 0, layers = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) faces += c->faceCount;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) ++layers;
    state.counters["faces"] = double(faces);
    state.counters["layers"] = double(layers);
    char digest[32];
    std::snprintf(digest, sizeof digest, "model %016llx", static_cast<unsigned long long>(Model_Digest(*core)));
    state.SetLabel(digest);
    core->Close_vexabase();
    core.reset();
    vexa = nullptr;
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = double(peak) / 1024;
  state.counters["cpu_s"] = cpu;
  state.counters["gap_pct"] = gap;
  state.counters["overlap_pct"] = overlap;
}

void BM_TracePhotoOutlines(benchmark::State& state) { Trace(state, false); }
void BM_TracePhotoSolids(benchmark::State& state) { Trace(state, true); }
BENCHMARK(BM_TracePhotoOutlines)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TracePhotoSolids)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TracePictureFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TracePictureConversion)
    ->Args({512, 0})
    ->Args({1024, 0})
    ->Args({512, 1})
    ->Args({1024, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
}  // namespace

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
