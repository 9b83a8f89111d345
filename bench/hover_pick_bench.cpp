// The hover pick: every mouse move over the OpenGL view asks the renderer
// which layer lies under the pointer and names it in the status bar. Off
// screen at 1280 x 1024 on a generated two-layer sheet of 100,000 and
// 1,000,000 triangles, the CPU time per move (the machine may be shared, so
// wall time says little).
#include <time.h>

#include <cstdio>

#include "mainwindow/mainwindow_part.h"
#include "render/render_part.h"
#include "sheet_model.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// CPU milliseconds per move; `hits` counts the moves that named a layer.
double MsPerMove(int triangles, int moves, int* hits) {
  TSheetView view(kWidth, kHeight, MakeSheet(triangles), 2);
  TVexaBase* core = view.core;
  tag_OBJECT_DATA* m = core->currentModel;
  m->displayListsDirty = 1;
  core->lightsDirty = 1;
  core->Render().MainForm_OGL_RenderScene();  // lists built, as after a read
  *hits = 0;
  const double start = CpuSeconds();
  for (int i = 0; i < moves; ++i) {
    // A sweep across the middle of the view, a few pixels per move.
    const int x = 200 + (i * 7) % (kWidth - 400), y = 300 + (i * 3) % (kHeight - 600);
    m->pickLayer = nullptr;
    core->MainWindow().MainForm_FormMouseMove(x, y);
    if (m->pickLayer) ++*hits;
  }
  return (CpuSeconds() - start) * 1000.0 / moves;
}

}  // namespace

int main() {
  std::printf("%-12s %8s %14s %8s\n", "triangles", "moves", "CPU ms/move", "hits");
  for (int triangles : {100000, 1000000}) {
    const int moves = triangles >= 1000000 ? 10 : 40;
    int hits = 0;
    const double ms = MsPerMove(triangles, moves, &hits);
    std::printf("%-12d %8d %14.2f %8d\n", triangles, moves, ms, hits);
  }
  return 0;
}
