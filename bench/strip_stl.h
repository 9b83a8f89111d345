// The generated input of the million-facet benchmarks: a binary STL strip
// of unit squares, written once per run into the scratch folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_scratch.h"

namespace bench_scratch {
// VEXA_BENCH_FACETS overrides the count (smaller runs for profilers).
inline uint32_t Facets() {
  static const uint32_t n = [] {
    const char* e = std::getenv("VEXA_BENCH_FACETS");
    long v = e ? std::atol(e) : 0;
    return v > 0 ? uint32_t(v) : uint32_t(1000000);
  }();
  return n;
}

// A strip of unit squares on a 1000-wide grid, two facets each.
inline std::string MakeStl() {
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

}  // namespace bench_scratch
