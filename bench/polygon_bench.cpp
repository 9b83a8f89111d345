// The polygon builder on one big ring: convex, star, comb and a circle whose
// corners were written with six decimals, from 1,000 to 1,000,000 corners.
// "per_corner" is the time per corner and should stay flat as rings grow.
// Then faces of 65,535 corners (LightWave LWOB) and 100,000 corners (OBJ,
// VideoScape, VRML) read whole through the converter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "bench_convert.h"
#include "bench_scratch.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "tests/geometry/ring_shapes.h"

namespace {

// The comb takes a smaller parameter than the corner count (n = 1000 passes 332), so a caller
// should take the number of corners from the returned ring and not from n.
std::vector<tag_POYNT> Ring(int shape, int n) {
  switch (shape) {
    case 0: return ring_shapes::Star(n, 1, 1);
    case 1: return ring_shapes::Star(n, 0.6, 1);
    case 2: return ring_shapes::Comb((n - 3) / 3);
    default: return ring_shapes::Circle_Six_Decimals(n);
  }
}

// Indexed by the same shape number as the cases of Ring, so the order of both has to match.
const char* const kShapes[] = {"convex", "star", "comb", "circle 6 decimals"};

// Fills the intake points and the work arrays as a polygon reader does,
// emits the ring as one polygon and times the division.
void BM_Ring(benchmark::State& state) {
  const int shape = int(state.range(0));
  const std::vector<tag_POYNT> pts = Ring(shape, int(state.range(1)));
  const int n = int(pts.size());
  std::vector<uint32_t> corners(pts.size());
  for (int i = 0; i < n; ++i) corners[size_t(i)] = uint32_t(i);
  TVexaBase core;
  core.quietMode = 1;
  tag_OBJECT_DATA* m = core.currentModel;
  int faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    m->polyVertexCount = n;
    core.Storage().Alloc_polyVertexs();
    for (int i = 0; i < n; ++i) m->polyVertexs[i] = pts[size_t(i)];
    // A simple ring of n corners divides into n - 2 triangles with n sides and n - 3 diagonals, 2n
    // - 3 edges in all, so 2n + 2 leaves five spare. For n = 1000 that is 998 faces and room for
    // 2002 edges.
    m->pfVertexCount = n;
    m->pfEdgeCount = 2 * n + 2;
    m->pfFaceCount = n - 2;
    core.Storage().Alloc_PF_Vertexs();
    core.Storage().Alloc_PF_Edges();
    core.Storage().Alloc_PF_Connects();
    // The counts of emitted edges and faces restart at zero, so the face count read after the call
    // belongs to this iteration alone.
    m->runEdgeCount = m->runFaceCount = 0;
    m->lws.maxPoints = n;
    m->lws.maxEdges = 2 * n + 2;
    core.Storage().Alloc_LW_Special();
    // The reader made and filled these before: their pages are in place.
    for (int i = 0; i < n; ++i) {
      tag_FVECTOR* v = Get_Vertex(m->pfVertices, i);
      v->x = float(pts[size_t(i)].x), v->y = float(pts[size_t(i)].y), v->z = 0;
      // There are two faces fewer than corners, so the index is held at the last face, n - 3. With
      // n = 1000, passes 998 and 999 touch face 997 again instead of running past the end.
      Get_Connect(m->pfFaces, std::min(i, n - 3))->work = 0;
    }
    for (int i = 0; i < 2 * n + 2; ++i) Get_Edge(m->pfEdges, i)->work = 0;
    // These lengths are in step with maxPoints and maxEdges above; a change to either limit has to
    // be carried over here.
    std::memset(m->lws.vv, 0, size_t(n) * sizeof(tag_POYNT));
    std::memset(m->lws.lwData, 0, size_t(2 * n + 2) * sizeof(tag_LW_DATA));
    std::memset(m->lws.maskArray, 0, size_t(5 * n + 1) * sizeof(int32_t));
    tag_LW_COMMON polygon{};
    // The polygon points into corners and owns nothing, so the vector has to outlive the call.
    polygon.points = corners.data();
    polygon.pointCount = n;
    polygon.sharedPoints = 1;
    state.ResumeTiming();
    core.Geometry().Examine_LW_Surface(&polygon, 0);
    state.PauseTiming();
    faces = m->runFaceCount;
    // The builder was handed the array itself, so the plain order 0 to n - 1 is put back for the
    // next iteration.
    for (int i = 0; i < n; ++i) corners[size_t(i)] = uint32_t(i);
    core.Storage().Free_LW_Special();
    core.Storage().Clear_PF_Data();
    core.Storage().Free_polyVertexs();
    state.ResumeTiming();
  }
  // Checks the face count of the last iteration; a full division gives n - 2.
  if (faces != n - 2) state.SkipWithError("triangles missing");
  state.SetLabel(kShapes[shape]);
  state.counters["corners"] = n;
  // The flags multiply n by the iterations, divide by the time and invert the result, which leaves
  // time per corner: 2 ms for a ring of 1000 shows as 2 microseconds.
  state.counters["per_corner"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  core.Close_vexabase();
}

// Argument order matters: BM_Ring reads the shape from range(0) and the size from range(1).
void Ring_Sizes(benchmark::internal::Benchmark* b) {
  for (int shape = 0; shape < 4; ++shape)
    for (int n : {1000, 10000, 100000, 1000000}) b->Args({shape, n});
}

// ---- big faces through the converter -----------------------------------------------------

std::string Put(const std::string& name, const std::string& bytes) {
  const std::string path = bench_scratch::Folder() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

std::vector<tag_POYNT> Circle(int n) { return ring_shapes::Circle_Six_Decimals(n); }

// OBJ numbers its vertices from 1, so the face runs from 1 to n, unlike the zero-based faces of
// the other writers.
std::string Obj(int n) {
  std::string s;
  for (const tag_POYNT& p : Circle(n)) s += "v " + Number(p.x) + " " + Number(p.y) + " 0\n";
  s += "f";
  for (int i = 1; i <= n; ++i) s += " " + std::to_string(i);
  return s + "\n";
}

std::string VideoScape(int n) {
  std::string s = "3DG1\n" + std::to_string(n) + "\n";
  for (const tag_POYNT& p : Circle(n)) s += Number(p.x) + " " + Number(p.y) + " 0\n";
  s += std::to_string(n);
  for (int i = 0; i < n; ++i) s += " " + std::to_string(i);
  return s + " 7\n";
}

// The -1 after the last index ends the face.
std::string Vrml(int n) {
  std::string s = "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [\n";
  for (const tag_POYNT& p : Circle(n)) s += Number(p.x) + " " + Number(p.y) + " 0,\n";
  s += "] }\ncoordIndex [";
  for (int i = 0; i < n; ++i) s += " " + std::to_string(i);
  return s + " -1 ] } }\n";
}

// Big-endian words of an old LightWave object.
struct Be {
  std::string s;
  // Keeps the low 16 bits, high byte first: 0x1234 becomes the bytes 12 34. U4 relies on this to
  // write its upper half before its lower.
  void U2(uint32_t w) {
    s.push_back(char(w >> 8));
    s.push_back(char(w));
  }
  void U4(uint32_t w) {
    U2(w >> 16);
    U2(w & 0xFFFF);
  }
  void F4(float f) {
    uint32_t u;
    // Copies the bit pattern, so the float is stored as its IEEE bits and not converted to an
    // integer.
    std::memcpy(&u, &f, 4);
    U4(u);
  }
  // The id must have four characters, and the size written leaves out the eight header bytes. No
  // pad byte is added, so a body needs an even length, as the three here have: 12n, 8 and 2n + 4
  // bytes.
  void Chunk(const char* id, const std::string& body) {
    s.append(id, 4);
    U4(uint32_t(body.size()));
    s += body;
  }
};

std::string Lwob(int n) {
  Be points, names, pols, body, form;
  for (const tag_POYNT& p : Circle(n)) {
    points.F4(float(p.x));
    points.F4(float(p.y));
    points.F4(0);
  }
  // The explicit length keeps the closing null, which a plain C string constructor would drop, and
  // makes the name an even eight bytes.
  names.s = std::string("Default\0", 8);
  // The corner count is a 16-bit field, so 65,535 is the largest face this writer can hold; its
  // indexes then end at 65,534.
  pols.U2(uint32_t(n));
  for (int i = 0; i < n; ++i) pols.U2(uint32_t(i));
  pols.U2(1);
  body.Chunk("PNTS", points.s);
  body.Chunk("SRFS", names.s);
  body.Chunk("POLS", pols.s);
  form.s = "FORM";
  // The FORM size covers the four bytes of LWOB as well as the chunks. For n = 65,535 the chunks
  // take 917,526 bytes, so 917,530 is written.
  form.U4(uint32_t(body.s.size() + 4));
  return form.s + "LWOB" + body.s;
}

// The file is made and written before Convert receives the state, so that work stays outside the
// timed loop.
void BM_ReadBigFace(benchmark::State& state, const char* name, std::string (*make)(int), int n) {
  bench_convert::Convert(state, Put(name, make(n)), "-", 0);
}

}  // namespace

BENCHMARK(BM_Ring)->Apply(Ring_Sizes)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ReadBigFace, lwob_65535, "big.lwo", Lwob, 65535)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ReadBigFace, obj_100000, "big.obj", Obj, 100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ReadBigFace, videoscape_100000, "big.geo", VideoScape, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ReadBigFace, vrml_100000, "big.wrl", Vrml, 100000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
