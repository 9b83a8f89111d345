// The batch conversion against the same reads and writes done one by one:
// 1,000 small generated models (OBJ, ASCII and binary STL) to Wavefront.
// Prints files per second of both and the batch's own cost per file
// ((batch time - direct time) / files); the target is under 5 ms.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "bench_scratch.h"
#include "io/iotypes.h"
#include "model/model_part.h"

namespace {
namespace fs = std::filesystem;
constexpr int kFiles = 1000;
constexpr int kRounds = 3;

// A box of 8 corners and 12 triangles, moved by i so no two files match.
void Box(int i, float v[8][3]) {
  for (int k = 0; k < 8; ++k) {
    v[k][0] = float(i) + float(k & 1);
    v[k][1] = float((k >> 1) & 1) * (1.0f + 0.01f * float(i % 7));
    v[k][2] = float((k >> 2) & 1);
  }
}
const int kTris[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                          {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};

void Write_Obj(const std::string& path, int i) {
  float v[8][3];
  Box(i, v);
  std::ofstream f(path);
  f << "o box" << i << "\n";
  for (auto& p : v) f << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << "\n";
  for (auto& t : kTris) f << "f " << t[0] + 1 << ' ' << t[1] + 1 << ' ' << t[2] + 1 << "\n";
}

void Write_Stl(const std::string& path, int i, bool binary) {
  float v[8][3];
  Box(i, v);
  if (!binary) {
    std::ofstream f(path);
    f << "solid box\n";
    for (auto& t : kTris) {
      f << " facet normal 0 0 0\n  outer loop\n";
      for (int k : t) f << "   vertex " << v[k][0] << ' ' << v[k][1] << ' ' << v[k][2] << "\n";
      f << "  endloop\n endfacet\n";
    }
    f << "endsolid box\n";
    return;
  }
  std::vector<char> bytes(84 + 12 * 50, 0);
  const uint32_t count = 12;
  std::memcpy(bytes.data() + 80, &count, 4);
  for (int t = 0; t < 12; ++t)
    for (int k = 0; k < 3; ++k) std::memcpy(bytes.data() + 84 + t * 50 + 12 + 12 * k, v[kTris[t][k]], 12);
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> Make_Inputs(const std::string& dir) {
  fs::create_directories(dir);
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, i % 3 == 0 ? "m%04d.obj" : "s%04d.stl", i);
    const std::string path = dir + "/" + name;
    if (i % 3 == 0)
      Write_Obj(path, i);
    else
      Write_Stl(path, i, i % 3 == 2);
    paths.push_back(path);
  }
  return paths;
}

double Seconds_Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The batch command as the dialog's OK starts it, over both patterns.
double Batch_Run(const std::string& in, const std::string& out) {
  TVexaBase core;
  const auto start = std::chrono::steady_clock::now();
  std::string report;
  const int status = Vexa_Batch(core, out.c_str(), kOutObj, {in + "/*.obj", in + "/*.stl"}, 1, &report);
  const double t = Seconds_Since(start);
  if (status != 0 || report != "written=" + std::to_string(kFiles))
    std::fprintf(stderr, "batch: %s (status %d)\n", report.c_str(), status);
  core.Close_vexabase();
  vexa = nullptr;
  return t;
}

// The same reads and writes, one file after the other on one core.
double Direct_Run(const std::vector<std::string>& inputs, const std::string& out) {
  TVexaBase core;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& in : inputs) {
    const std::string target = out + "/" + fs::path(in).stem().string() + ".obj";
    std::string error;
    if (Vexa_Convert(core, in.c_str(), target.c_str(), kOutObj, nullptr, &error) != 0)
      std::fprintf(stderr, "direct: %s\n", error.c_str());
    core.Model().Clear_Memory();
  }
  const double t = Seconds_Since(start);
  core.Close_vexabase();
  vexa = nullptr;
  return t;
}
}  // namespace

int main() {
  const std::string root = bench_scratch::Folder();
  const std::string in = root + "/in", batchOut = root + "/batch", directOut = root + "/direct";
  const std::vector<std::string> inputs = Make_Inputs(in);
  fs::create_directories(batchOut);
  fs::create_directories(directOut);
  // Best of a few rounds each, alternating so both see the same disk cache.
  double batch = 1e30, direct = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    batch = std::min(batch, Batch_Run(in, batchOut));
    direct = std::min(direct, Direct_Run(inputs, directOut));
  }
  const double overheadMs = (batch - direct) * 1000.0 / kFiles;
  std::printf("files: %d (OBJ, ASCII STL, binary STL) to Wavefront\n", kFiles);
  std::printf("batch:  %8.3f s  %8.1f files/s\n", batch, kFiles / batch);
  std::printf("direct: %8.3f s  %8.1f files/s\n", direct, kFiles / direct);
  std::printf("batch overhead per file: %.3f ms (target under 5 ms): %s\n", overheadMs,
              overheadMs < 5.0 ? "met" : "MISSED");
  std::error_code ec;
  if (!std::getenv("VEXA_BENCH_KEEP")) fs::remove_all(root, ec);
  return 0;
}
