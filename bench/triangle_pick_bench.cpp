// A triangle pick: a click of Triangle Delete and of Align on the OpenGL
// view finds the triangle of the tool's layer under the pointer. Off screen
// at 1280 x 1024 on a generated one-layer sheet of 100,000 and 1,000,000
// triangles, the CPU time of the pick alone (the layer and the face under
// the pointer; target: 100 ms at 1,000,000), of the whole Triangle Delete
// click with the redraw it asks for, and the resident memory ten more
// clicks add (target: none).
#include <cstdio>
#include <fstream>
#include <string>

#include "mainwindow/mainwindow_part.h"
#include "model/paged.h"
#include "model/triangle_tools.h"
#include "render/render_part.h"
#include "render/vexaogl.h"
#include "sheet_model.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

double Resident_MB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

struct TClicks {
  double pickMs = 0, alignPickMs = 0, clickMs = 0, grownMB = 0;
  int picked = 0, selected = 0;
};

TClicks Click(int triangles, int clicks) {
  const TSheet sheet = MakeSheet(triangles);
  TSheetView view(kWidth, kHeight, sheet, 1);
  TVexaBase* core = view.core;
  tag_OBJECT_DATA* m = core->currentModel;
  // Triangle Delete on the sheet's layer, as its command starts it.
  m->triangleToolMode = kTriangleToolDelete;
  m->triangleLayer = m->editLayer = m->firstLayer;
  m->displayListsDirty = 1;
  core->lightsDirty = 1;
  core->Render().MainForm_OGL_RenderScene();
  TClicks out;
  auto at = [&](int i, int* x, int* y) { *x = 300 + (i * 37) % (kWidth - 600), *y = 300 + (i * 23) % (kHeight - 600); };
  auto pick = [&](int x, int y) {
    core->Render().oglPickFlag = 1;
    core->Render().MainForm_OGL_Pick_Object(x, y);
    core->Render().oglPickFlag = 2;
    m->pickedChunk = nullptr, m->pickedFace = -1;
    core->Render().MainForm_OGL_Pick_Object(x, y);
    core->Render().oglPickFlag = 0;
    return m->pickedChunk != nullptr;
  };
  // The pick alone: the layer under the pointer, then its face.
  for (int i = 0; i < clicks; ++i) {
    int x, y;
    at(i, &x, &y);
    const double cpu = Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID);
    out.picked += pick(x, y);
    out.pickMs += (Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000.0 / clicks;
  }
  // The whole click as the view makes it, the redraw included; and what the
  // last of three rounds of clicks leaves held beyond the round before.
  double held = 0;
  for (int round = 0; round < 3; ++round) {
    const double cpu = Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < clicks; ++i) {
      int x, y;
      at(round * clicks + i, &x, &y);
      core->MainWindow().MainForm_TriSpecial_Reset_Surfaces(x, y);
    }
    if (round == 0) out.clickMs = (Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000.0 / clicks;
    out.grownMB = Resident_MB() - held;
    held = Resident_MB();
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; i < c->faceCount; ++i) out.selected += Get_Connect(c->faces, i)->triStateFlag == 1;
  // The same pick in Align.
  m->triangleToolMode = kTriangleToolNone;
  core->AreaUi(m).alignMode = 1;
  m->alignLayer = m->firstLayer;
  for (int i = 0; i < clicks; ++i) {
    int x, y;
    at(i, &x, &y);
    const double start = Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID);
    pick(x, y);
    out.alignPickMs += (Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID) - start) * 1000.0 / clicks;
  }
  core->AreaUi(m).alignMode = 0;
  return out;
}

}  // namespace

int main() {
  std::printf("%-12s %8s %8s %16s %18s %18s %14s %10s\n", "triangles", "clicks", "picked", "CPU ms/pick",
              "CPU ms/align pick", "CPU ms/click+draw", "MB per 10 more", "selected");
  for (const int triangles : {100000, 1000000}) {
    const int clicks = 10;
    const TClicks r = Click(triangles, clicks);
    std::printf("%-12d %8d %8d %16.2f %18.2f %18.2f %14.1f %10d\n", triangles, clicks, r.picked, r.pickMs,
                r.alignPickMs, r.clickMs, r.grownMB, r.selected);
  }
  return 0;
}
