// Sliver and needle triangles below a minimum area: the vertex opposite the
// shortest edge moves onto the nearer end of that edge, and the weld then
// drops the triangles that became degenerate.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "model/chunk_walks.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

namespace {
constexpr double kSmallestArea = 1e-15;
constexpr double kCoincide = 1e-12;

bool Coincide(const tag_FVECTOR* a, const tag_FVECTOR* b) {
  return std::fabs(a->x - b->x) < kCoincide && std::fabs(a->y - b->y) < kCoincide && std::fabs(a->z - b->z) < kCoincide;
}
double Distance(const tag_FVECTOR* a, const tag_FVECTOR* b) {
  return std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y) + (a->z - b->z) * (a->z - b->z));
}
void Move_Onto(tag_FVECTOR* v, const tag_FVECTOR* to) { v->x = to->x, v->y = to->y, v->z = to->z; }
}  // namespace

int TMeshopsPart::Remove_Triangles_With_Zero_Area() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.Dialogs().Do_ZeroAreaDlg() != 1) return 0;
  const double threshold = std::max(kSmallestArea, core.zeroAreaThreshold);
  int total = 0;
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    int here = 0;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      tag_FVECTOR* v[3];
      bool whole = true;
      for (int k = 0; k < 3; ++k) {
        const int vi = f->verts[k];
        v[k] = vi >= 0 && vi < c->vertexCount ? Get_Vertex(c->vertexs, vi) : nullptr;
        whole = whole && v[k];
      }
      if (!whole || Coincide(v[0], v[1]) || Coincide(v[0], v[2]) || Coincide(v[1], v[2])) continue;
      if (!(core.Geometry().Get_Triangle_Area(v[0], v[1], v[2]) < threshold)) continue;
      const double a = Distance(v[1], v[0]), b = Distance(v[2], v[1]), cc = Distance(v[0], v[2]);
      if (a < b && a < cc)
        Move_Onto(v[2], b < cc ? v[1] : v[0]);
      else if (b < a && b < cc)
        Move_Onto(v[0], a < cc ? v[1] : v[2]);
      else if (cc < a && cc < b)
        Move_Onto(v[1], a < b ? v[0] : v[2]);
      else
        continue;  // no strictly shortest edge
      ++here;
    }
    if (!here) return;
    total += here;
    core.Geometry().Remove_Duplicates(c, 0, 1);
  });
  std::snprintf(core.msgText, sizeof core.msgText, "Triangles Removed: %d", total);
  core.aka_MessageBox(core.msgText, "No Area Triangles", 0);
  if (total) {
    core.Storage().Get_Layer_Totals(m->firstDXF);
    m->displayListsDirty = 1;
    upcall::Draw_Mesh(core);
  }
  return total;
}
