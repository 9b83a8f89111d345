// A vertex pick: a click of the vertex editor on the OpenGL view finds the
// nearest vertex of the edited layer under the pointer. Off screen at
// 1280 x 1024 on a generated one-layer sheet of 100,000 and 1,000,000
// triangles with their edges, the CPU time of the pick (target: 50 ms at
// 1,000,000) and of the whole click with the redraw of the edited layer.
// Each pick first drops the last one (its redraw is not timed), so every
// pick sets up the markers and the table of edges at each vertex afresh.
#include <cstdio>
#include <utility>

#include "edit/edit_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "render/render_part.h"
#include "render/vexaogl.h"
#include "sheet_model.h"
#include "view/view_part.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

struct TClicks {
  double pickMs = 0, clickMs = 0, nudgeMs = 0, frameMs = 0, nudgeWallMs = 0, frameWallMs = 0;
  double inPlaceMs = 0, afreshMs = 0;  // the lists alone after a nudge
  int picked = 0;
};

// The sheet's grid edges: right, up and the cell diagonal of every cell.
void Add_Grid_Edges(TVexaBase* core, const TSheet& s) {
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  core->Storage().Free_Edge_Array(c->edges);
  c->edges = nullptr;
  c->edgeCount = s.rows * s.columns * 3;
  core->Storage().Alloc_Edges(c);
  int n = 0;
  for (int r = 0; r < s.rows; ++r)
    for (int col = 0; col < s.columns; ++col) {
      const int a = r * (s.columns + 1) + col, b = a + 1, d = a + s.columns + 1, e = d + 1;
      for (auto [p, q] : {std::pair{a, b}, std::pair{a, d}, std::pair{a, e}}) {
        tag_EDGE* edge = Get_Edge(c->edges, n++);
        edge->startVertex = p, edge->endVertex = q;
      }
    }
}

TClicks Click(int triangles, int clicks) {
  const TSheet sheet = MakeSheet(triangles);
  TSheetView view(kWidth, kHeight, sheet, 1);
  TVexaBase* core = view.core;
  tag_OBJECT_DATA* m = core->currentModel;
  Add_Grid_Edges(core, sheet);
  m->displayListsDirty = 1;
  core->lightsDirty = 1;
  core->Render().MainForm_OGL_RenderScene();
  m->toolMode = 10;
  m->pickTool = 1;
  m->editLayer = m->firstLayer;
  TClicks out;
  // The pick alone: the layer under the pointer, the vertex search and the
  // new pick's markers, without the redraw that follows.
  for (int i = 0; i < clicks; ++i) {
    const int x = 300 + (i * 37) % (kWidth - 600), y = 300 + (i * 23) % (kHeight - 600);
    // Dropping the pick redraws, as it does in the window; that is not the
    // pick's time, and leaves the display lists as the next click finds them.
    core->View().Cancel_Pick_Vertex();
    const double cpu = Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID);
    core->Render().oglPickFlag = 1;
    core->Render().MainForm_OGL_Pick_Object(x, y);
    core->Render().oglPickFlag = 0;
    if (core->Edit().Find_First_Vertex(x - 4, y - 4, x + 4, y + 4, true, m->pickLayer == m->editLayer)) ++out.picked;
    out.pickMs += (Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000.0;
  }
  // The whole click as the view makes it, redraw of the edited layer included.
  const int drawn = clicks < 4 ? clicks : 4;
  const double cpu = Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID);
  for (int i = 0; i < drawn; ++i) {
    const int x = 300 + (i * 37) % (kWidth - 600), y = 300 + (i * 23) % (kHeight - 600);
    core->View().Find_Vertex(x, y, 0);
  }
  out.clickMs = (Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000.0 / drawn;
  out.pickMs /= clicks;
  // A nudge of the picked vertex, as the palette's X, Y and Z buttons and a
  // drag step make it: the move and the redraw it asks for; and a redraw
  // alone, which every nudge pays too.
  if (m->pickedVertex) {
    constexpr int kNudges = 5;
    const double nudge = Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID), nudgeWall = Clock_Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < kNudges; ++i) {
      m->moveDeltaX = m->moveDeltaY = 0.0;
      m->moveDeltaZ = 0.001;
      core->View().Update_Move_Vertex();
    }
    out.nudgeMs = (Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID) - nudge) * 1000.0 / kNudges;
    out.nudgeWallMs = (Clock_Seconds(CLOCK_MONOTONIC) - nudgeWall) * 1000.0 / kNudges;
    const double frame = Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID), frameWall = Clock_Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < kNudges; ++i) core->View().Draw_Mesh();
    out.frameMs = (Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID) - frame) * 1000.0 / kNudges;
    out.frameWallMs = (Clock_Seconds(CLOCK_MONOTONIC) - frameWall) * 1000.0 / kNudges;
    // The lists alone, without the frame: following the moved vertex in
    // place, and built afresh as every nudge did before.
    tag_DXF_DATA* c = m->editChunk;
    const int picked = core->Edit().VertexEdit().pickedIndex;
    auto lists = [&](bool inPlace) {
      m->pickedVertex->z += 0.001;
      if (inPlace && !vexaogl->Note_Vertices_Moved(m->editLayer, c, {picked})) std::fprintf(stderr, "not followed\n");
      m->editLayer->listDirty = inPlace ? 3 : 1;
      m->displayListsDirty = 2;
      vexaogl->MakeCurrentForDrawing();
      const double cpu = Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID);
      vexaogl->Create_DisplayLists();
      return (Clock_Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000.0;
    };
    for (int i = 0; i < kNudges; ++i) out.afreshMs += lists(false) / kNudges;
    for (int i = 0; i < kNudges; ++i) out.inPlaceMs += lists(true) / kNudges;
  }
  return out;
}

}  // namespace


int main() {
  std::printf("%-12s %8s %14s %16s %8s\n", "triangles", "clicks", "CPU ms/pick", "CPU ms/click+draw", "picked");
  TClicks r[2];
  const int sizes[2] = {100000, 1000000};
  for (int i = 0; i < 2; ++i) {
    const int clicks = sizes[i] >= 1000000 ? 3 : 10;
    r[i] = Click(sizes[i], clicks);
    std::printf("%-12d %8d %14.2f %16.2f %8d\n", sizes[i], clicks, r[i].pickMs, r[i].clickMs, r[i].picked);
  }
  // A nudge as the user gets it (the move, the lists, the frame), a frame
  // alone, and the lists alone: in place, and built afresh.
  std::printf("\n%-12s %14s %14s %14s %14s %16s %16s\n", "triangles", "CPU ms/nudge", "wall ms/nudge",
              "CPU ms/frame", "wall ms/frame", "CPU ms lists", "CPU ms afresh");
  for (int i = 0; i < 2; ++i)
    std::printf("%-12d %14.2f %14.2f %14.2f %14.2f %16.2f %16.2f\n", sizes[i], r[i].nudgeMs, r[i].nudgeWallMs,
                r[i].frameMs, r[i].frameWallMs, r[i].inPlaceMs, r[i].afreshMs);
  return 0;
}
