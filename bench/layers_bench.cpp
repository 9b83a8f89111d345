// The layer palette and tree on a model of 5,000 layers: a generated OBJ with
// 5,000 groups of one triangle each, each with a material of its own (one
// layer per material), is opened (read, after-read steps, the
// layer list and tree windows filled), every layer is unticked and ticked
// again, and every layer is renamed through the name page's commit. Each
// figure is the wall time of the whole step; the target is under 1 s each.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/conversion.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/forms/layer_forms.h"
#include "layers/layer_pages.h"
#include "layers/layers_part.h"
#include "mainwindow/forms_ui.h"
#include "platform/vcl/forms.h"

namespace {
constexpr int kLayers = 5000;

double Seconds_Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Write_Model(const std::string& folder) {
  const std::string path = folder + "/layers5000.obj";
  std::ofstream out(path);
  for (int i = 0; i < kLayers; ++i) {
    out << "g part" << i << "\nusemtl part" << i << "\n";
    out << "v " << i << " 0 0\nv " << i + 1 << " 0 0\nv " << i << " 1 0\n";
    out << "f -3 -2 -1\n";
  }
  return path;
}
}  // namespace

int main() {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("vexa_bench_layers_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  const std::string path = Write_Model(folder);
  TFormsUi ui;
  SetVexaUi(&ui);
  // VEXA_BENCH_NO_WINDOWS=1 reads without the layer windows, for comparison.
  const bool windows = !std::getenv("VEXA_BENCH_NO_WINDOWS");
  if (windows) Register_Layer_Forms();
  auto* core = new TVexaBase;
  std::string totals, error;

  auto start = std::chrono::steady_clock::now();
  if (Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error) != 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  core->Layers().LayerTreeDlg_SetLayersList();
  core->Layers().LayerTreeDlg_Build_LayersTree();
  const double open = Seconds_Since(start);

  start = std::chrono::steady_clock::now();
  core->Dialogs().LayerTreeDlg_UncheckLayersList();
  core->Dialogs().LayerTreeDlg_CheckLayersList();
  const double ticks = Seconds_Since(start);

  start = std::chrono::steady_clock::now();
  int renamed = 0;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) {
    std::string name = std::string("renamed.") + l->name;
    renamed += Commit_Layer_Name(*core, l, name) == TNameCommit::Renamed;
  }
  const double rename = Seconds_Since(start);

  std::printf("%s\n", totals.c_str());
  std::printf("%-28s %10s\n", "step (5,000 layers)", "seconds");
  std::printf("%-28s %10.3f\n", "open", open);
  std::printf("%-28s %10.3f\n", "untick and tick all", ticks);
  std::printf("%-28s %10.3f  (%d renamed)\n", "rename each", rename, renamed);
  core->Close_vexabase();
  delete core;
  vexa = nullptr;
  std::filesystem::remove_all(folder);
  return 0;
}
