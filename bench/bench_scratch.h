// What every benchmark program shares: a scratch folder of its own for the
// run, emptying a core between iterations, and a main that removes the folder
// (VEXA_BENCH_KEEP leaves it for a look at the files).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/storage_part.h"

namespace bench_scratch {

inline const std::string& Folder() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vexa_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

// Frees every chunk and layer of the current model.
inline void Clear_Model(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  while (m->firstDXF) m->firstDXF = v.Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
  v.Layers().Free_All_Layers();
  v.Layers().LayerTreeDlg_LayersTree_Clear();  // its nodes pointed at the layers just freed
}

// A field of /proc/self/status in kB (VmRSS:, VmHWM:), and the peak reset
// to the resident size now.
inline long Status_kB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}
inline void Reset_Peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

inline int Run_All(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (!std::getenv("VEXA_BENCH_KEEP")) std::filesystem::remove_all(Folder(), ec);
  return 0;
}

}  // namespace bench_scratch
