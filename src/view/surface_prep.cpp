// Per-frame view data of faces and colours for the software surfaces: which
// faces can be seen and which way they face, how bright they are, the order
// in which their corners are scanned, and the shade ramps in the palette.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

// Prepares one frame's face data before the software surfaces are filled.
// Calculate_Surface_Maximums drives it: shade ramps first, then the faces' inView and visible
// flags, then their drawOrder codes, and for hidden wireframe the edges' visibility, which depends
// on those flags. Calculate_Projections has to run earlier because it calculates the camera
// matrix. FaceShade is called later, per face, and reads the ramps through shadeTable. The light
// below is about 1 long, so its product with a unit normal has a size of about 0 to 1.
constexpr double kLight[3] = {-0.18, 0.9514, -0.25};

// The unit normal of three projected corners, in view coordinates.
void ViewNormal(const tag_SVECTOR s[3], double n[3]) {
  const double a[3] = {s[2].tx - s[0].tx, s[2].ty - s[0].ty, s[2].tz - s[0].tz};
  const double b[3] = {s[1].tx - s[0].tx, s[1].ty - s[0].ty, s[1].tz - s[0].tz};
  n[0] = a[1] * b[2] - a[2] * b[1], n[1] = a[2] * b[0] - a[0] * b[2], n[2] = a[0] * b[1] - a[1] * b[0];
  UnitVector(&n[0], &n[1], &n[2]);
}

// Order code of three screen points: A the top corner (the left one of a flat
// top), B the end of the first edge of the left chain, C the other corner.
int OrderCode(int x0, int y0, int x1, int y1, int x2, int y2, int old) {
  // The codes as corners A-B-C: 0 is 0-1-2, 1 is 0-2-1, 2 is 1-2-0, 3 is 1-0-2, 4 is 2-0-1 and 5
  // is 2-1-0.
  if (x0 == x1 && x1 == x2) {
    if (y0 < y1 && y0 < y2) return y1 >= y2 ? 1 : 0;
    if (y1 < y0 && y1 < y2) return y0 < y2 ? 3 : 2;
    if (y2 < y0 && y2 < y1) return y0 >= y1 ? 5 : 4;
    if (y0 == y1 && y0 != y2) return y0 < y2 ? 1 : 5;
    if (y0 == y2 && y0 != y1) return y0 >= y1 ? 2 : 0;
    if (y1 == y2 && y1 != y0) return y1 < y0 ? 3 : 0;
    return old;
  }
  // Column of edge a-b at row y. The product can exceed signed 64 bits, hence the wider type.
  // Equal rows are returned before the first use, so ya - yb is not 0.
  auto xi = [](int64_t xa, int64_t ya, int64_t xb, int64_t yb, int64_t y) {
    return xa - int64_t(__int128(xa - xb) * (ya - y) / (ya - yb));
  };
  if (y0 == y1 && y1 == y2) {
    if (x0 < x1 && x0 < x2) return x1 >= x2 ? 1 : 0;
    if (x1 < x0 && x1 < x2) return x0 < x2 ? 3 : 2;
    return x0 >= x1 ? 5 : 4;
  }
  if (y0 == y1) return y0 < y2 ? (x1 < x0 ? 2 : 1) : (x1 < x0 ? 5 : 4);
  if (y0 == y2) return y0 < y1 ? (x2 < x0 ? 5 : 0) : (x2 >= x0 ? 3 : 2);
  if (y1 == y2) return y1 < y0 ? (x2 < x1 ? 4 : 3) : (x2 < x1 ? 1 : 0);
  // From here the three rows differ, and the middle corner is compared with the long edge: left of
  // it, it is B, else C. For (0,0), (-4,2), (3,6) the long edge is at column 1 on row 2; corner 1
  // lies left, giving code 0.
  if (y0 < y1 && y0 < y2) {
    if (y2 < y1) return x2 < xi(x0, y0, x1, y1, y2) ? 1 : 0;
    return x1 >= xi(x0, y0, x2, y2, y1) ? 1 : 0;
  }
  if (y1 < y0 && y1 < y2) {
    if (y2 < y0) return x2 >= xi(x1, y1, x0, y0, y2) ? 3 : 2;
    return x0 < xi(x1, y1, x2, y2, y0) ? 3 : 2;
  }
  if (y1 < y0) return x1 < xi(x2, y2, x0, y0, y1) ? 5 : 4;
  return x0 >= xi(x2, y2, x1, y1, y0) ? 5 : 4;
}

}  // namespace

void TViewBase::Calculate_Projections() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  v->Geometry().Matrix_Calculate(kCameraView);
  auto clearMarks = [v](tag_DXF_DATA* c) {
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) p->mark = 0;
  };
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next)
    if (c->vertexs) clearMarks(c);
  if (m->toolMode == kToolBevels && m->Ghost_Outline() && m->Ghost_Outline()->vertexs) clearMarks(m->Ghost_Outline());
  if (v->set.view.hiddenWireframe) Calculate_Surface_Maximums();
  v->SetStatusbarText(nullptr);
}

void TViewBase::Calculate_Surface_Maximums() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  Set_Shade_Colors();
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) Set_Surface_Maximums(c);
  Sort_Surfaces();
  if (!v->set.view.hiddenWireframe) return;
  // Needs the visible flags set above. Edges of a chunk with faces start hidden and one visible
  // face is enough to show them, so outline edges shared with a face turned away remain.
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) {
    if (!c->edges) continue;
    const bool faces = c->faces && c->faceCount > 0;
    for (int i = 0; i < c->edgeCount; ++i)
      if (tag_EDGE* e = Get_Edge(c->edges, i)) e->visible = faces ? 0 : 1;
    if (!faces) continue;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f || !f->visible) continue;
      for (int k = 0; k < 3; ++k)
        if (tag_EDGE* e = Get_Edge(c->edges, f->edges[k])) e->visible = 1;
    }
  }
}

void TViewBase::Set_Shade_Colors() {
  TVexaBase* v = core;
  for (int i = 0; i < 256; ++i) shadeTable[i].used = 0, shadeTable[i].alias = i;
  for (tag_DXF_DATA* c = Area()->drawDXF; c; c = c->next) {
    if (c->pen < 0 || c->pen > 255) c->pen = 0;
    if (c->layer) v->Model().Check_LayerData_ColorNumber(&c->layer->origLD);
    // FaceShade repeats this choice of pen, then layer colour, then 0; both must change together,
    // or faces would look up a colour that was not marked as used here.
    int index = c->pen ? c->pen : c->layer ? c->layer->origLD.colorNumber : 0;
    shadeTable[index].used = 1;
  }
  const uint8_t(*map)[3] = v->colorMap;
  // Colours with equal RGB share one ramp. An alias points to the lowest such number, whose own
  // alias is itself, so FaceShade needs a single hop.
  for (int i = 1; i <= 254; ++i) {
    if (!shadeTable[i].used || shadeTable[i].alias != i) continue;
    for (int j = i + 1; j <= 255; ++j)
      if (shadeTable[j].used && shadeTable[j].alias == j && std::memcmp(map[i], map[j], 3) == 0)
        shadeTable[j].alias = i;
  }
  int n = 3;
  for (int i = 1; i <= 255; ++i) {
    ShadeEntry& e = shadeTable[i];
    if (!e.used || e.alias != i) continue;
    const uint8_t* rgb = map[i];
    const int top = std::max({rgb[0], rgb[1], rgb[2]});
    // One entry per 16 levels of the brightest channel, 1 to 12 in all: 100 gives 116 >> 4 = 7,
    // running from 100 down to 4, and 255 gives 16, cut to 12.
    e.rampCount = std::min((top + 16) >> 4, 12);
    if (n + e.rampCount - 1 >= 256) {
      // No room left in the palette: the colour borrows the first ramp, so its
      // faces still get defined palette entries.
      e.rampStart = 3;
      // n stays put, so a later, shorter ramp may still fit: with n at 255, a one-entry ramp does.
      continue;
    }
    for (int k = 0; k < e.rampCount; ++k)
      for (int ch = 0; ch < 3; ++ch) shadeColors[n + e.rampCount - 1 - k][ch] = uint8_t(std::max(0, rgb[ch] - 16 * k));
    e.rampStart = n;
    n += e.rampCount;
  }
}

void TViewBase::Set_Surface_Maximums(tag_DXF_DATA* chunk) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!chunk || m->openGLViewShown || !chunk->faces || chunk->faceCount <= 0) return;
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    if (!f) continue;
    tag_FVECTOR* p[3];
    tag_SVECTOR s[3];
    if (!ProjectFace(chunk, f, p, s)) continue;
    const int maxX = std::max({s[0].sx, s[1].sx, s[2].sx}), minX = std::min({s[0].sx, s[1].sx, s[2].sx});
    const int maxY = std::max({s[0].sy, s[1].sy, s[2].sy}), minY = std::min({s[0].sy, s[1].sy, s[2].sy});
    // A corner that does not project to a finite point (NaN in the file) keeps the face out.
    bool finite = true;
    for (const tag_SVECTOR& q : s) finite = finite && std::isfinite(q.tx) && std::isfinite(q.ty) && std::isfinite(q.tz);
    // Faces are not clipped at the near depth: one corner at or before it drops the whole face. A
    // face that only touches the view's border is out too.
    if (!finite || p[0] == p[1] || p[1] == p[2] || p[0] == p[2] || maxX <= v->View().viewLeft ||
        minX >= v->View().viewRight || maxY <= v->View().viewTop || minY >= v->View().viewBottom ||
        !(s[0].ty > nearDepth && s[1].ty > nearDepth && s[2].ty > nearDepth)) {
      f->inView = 0;
      f->visible = 0;
      continue;
    }
    f->inView = 1;
    if (!m->parallelView) {
      double q[3][2];
      for (int k = 0; k < 3; ++k) q[k][0] = s[k].tx / s[k].ty, q[k][1] = s[k].tz / s[k].ty;
      // y of (P2' - P0') x (P1' - P0') on the divided coordinates (x, z).
      const double ax = q[2][0] - q[0][0], az = q[2][1] - q[0][1], bx = q[1][0] - q[0][0], bz = q[1][1] - q[0][1];
      // View rays spread in perspective, so facing is judged after the divide by depth. Corners
      // (0,0), (0,1), (1,0) give 0 * 0 - 1 * 1 = -1, which is visible; zero area is not.
      f->visible = az * bx - ax * bz < 0 ? 1 : 0;
    } else {
      double n[3];
      ViewNormal(s, n);
      f->visible = n[1] < 0 ? 1 : 0;
    }
  }
}

int TViewBase::FaceShade(const tag_DXF_DATA* chunk, const tag_CONNECT* face) {
  tag_FVECTOR* p[3];
  tag_SVECTOR s[3];
  if (!chunk || !face || !ProjectFace(chunk, face, p, s)) return 0;
  double n[3];
  ViewNormal(s, n);
  const double lit = std::fabs(n[0] * kLight[0] + n[1] * kLight[1] + n[2] * kLight[2]);
  if (core->View().greyPaint) return 3 + std::min(19, std::max(0, int(lit * 19)));
  int level = std::min(11, std::max(0, int(lit * 11)));
  const int c = chunk->pen ? chunk->pen : chunk->layer ? chunk->layer->origLD.colorNumber : 0;
  const ShadeEntry& r = shadeTable[std::clamp(shadeTable[std::clamp(c, 0, 255)].alias, 0, 255)];
  // Short ramps line up with the bright end: with 7 entries, level 11 becomes 6, the full colour,
  // and levels 5 and below all become 0, the darkest.
  level = std::max(0, level - (12 - r.rampCount));
  return std::clamp(r.rampStart + level, 0, 255);
}

// No list is reordered here; each face only gets its corner order code.
void TViewBase::Sort_Surfaces() {
  for (tag_DXF_DATA* c = Area()->drawDXF; c; c = c->next) Arrange_Surface(c);
}

void TViewBase::Arrange_Surface(tag_DXF_DATA* chunk) {
  if (!chunk || Area()->openGLViewShown || !chunk->faces || !chunk->vertexs || chunk->faceCount <= 0) return;
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    if (!f) continue;
    tag_FVECTOR* p[3];
    tag_SVECTOR s[3];
    if (!ProjectFace(chunk, f, p, s)) continue;
    if (!AdjustMode() && (p[0] == p[1] || p[1] == p[2] || p[0] == p[2])) continue;
    // The old code is passed in because it is kept when all three corners fall on one pixel.
    f->drawOrder = uint8_t(OrderCode(s[0].sx, s[0].sy, s[1].sx, s[1].sy, s[2].sx, s[2].sy, f->drawOrder));
  }
}
