// The layer and the face under the pointer in the triangle tools and the
// align mode, found by projecting the faces the view shows with the view's
// own matrices. A selection pass drew every face of the layer one by one
// through the selection buffer: seconds, and memory each time, for a
// million faces.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/vexabase.h"
#include "model/paged_at.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "view/view_settings.h"

namespace {
// How far from the pointer, in pixels either way, a face still counts when
// none lies under it: as the selection pass's region of 3 x 3 pixels.
constexpr double kNearPixels = 1.5;

struct TFacePick {
  tag_DXF_LAYER* layer = nullptr;
  tag_DXF_DATA* chunk = nullptr;
  int face = -1;
  double depth = 2;
  bool under = false;  // under the pointer, not only near it
};

// The nearest point of segment ab to p, as its parameter along ab.
double Along(double ax, double ay, double bx, double by, double px, double py) {
  const double dx = bx - ax, dy = by - ay, d = dx * dx + dy * dy;
  if (d <= 0) return 0;
  const double t = ((px - ax) * dx + (py - ay) * dy) / d;
  return t < 0 ? 0 : t > 1 ? 1 : t;
}

// Window x, y and depth of a point in clip coordinates.
void To_Window(const double c[4], const GLint vp[4], double out[3]) {
  out[0] = vp[0] + vp[2] * (c[0] / c[3] + 1) / 2;
  out[1] = vp[1] + vp[3] * (c[1] / c[3] + 1) / 2;
  out[2] = (c[2] / c[3] + 1) / 2;
}

// The part of a triangle given in clip coordinates that lies in front of
// the near plane (z >= -w), as it is drawn, in window coordinates: at most
// four corners, in the triangle's order.
int Front_Part(const double clip[3][4], const GLint vp[4], double out[4][3]) {
  int n = 0;
  for (int k = 0; k < 3; ++k) {
    const double* a = clip[k];
    const double* b = clip[(k + 1) % 3];
    const double da = a[2] + a[3], db = b[2] + b[3];
    if (da >= 0) To_Window(a, vp, out[n++]);
    if ((da >= 0) != (db >= 0)) {
      const double t = da / (da - db);
      double p[4];
      for (int j = 0; j < 4; ++j) p[j] = a[j] + t * (b[j] - a[j]);
      To_Window(p, vp, out[n++]);
    }
  }
  return n;
}
}  // namespace

bool TVexaOGL::Face_Pick_By_Projection(int kind, int x, int y) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const bool align = vexa_->AreaUi(m).alignMode != 0;
  if ((kind != 1 && kind != 2) || !(align || m->triangleToolMode) || m->demActive || vexa_->set.view.measureMode ||
      (kind == 2 && !m->pickLayer))
    return false;
  GetDisplayMatrices();
  double mvp[16];
  MultiplyMatrices4by4OpenGL_DOUBLE(mvp, projectionMatrix, modelviewMatrix);
  const double px = x + 0.5, py = viewport[3] - y - 0.5;
  // Faces hidden by a tool or held for undo unshown are not drawn: they cannot be picked.
  const int tool = m->triangleToolMode;
  const bool undoShown = tool == kTriangleToolDelete && vexa_->set.render.showTriDeleteUndo;
  auto shown = [&](const tag_CONNECT* f) {
    if (align) return true;
    return f->triStateFlag != 4 && ((f->triStateFlag != 2 && f->triStateFlag != 3) || undoShown);
  };
  TFacePick best;
  std::vector<double>& screen = pickScreen;
  // Face i of chunk c, or a part of it, as triangle q on the screen: taken
  // when it lies under the pointer (or near it while none does) nearer than
  // the best so far.
  auto consider = [&](const double* const q[3], tag_DXF_LAYER* layer, tag_DXF_DATA* c, int i) {
    const double lx = std::min({q[0][0], q[1][0], q[2][0]}), hx = std::max({q[0][0], q[1][0], q[2][0]});
    const double ly = std::min({q[0][1], q[1][1], q[2][1]}), hy = std::max({q[0][1], q[1][1], q[2][1]});
    if (px < lx - kNearPixels || px > hx + kNearPixels || py < ly - kNearPixels || py > hy + kNearPixels) return;
    const double area = (q[1][0] - q[0][0]) * (q[2][1] - q[0][1]) - (q[2][0] - q[0][0]) * (q[1][1] - q[0][1]);
    // Seen edge on; or turned away while the view culls (its front faces turn clockwise).
    if (std::fabs(area) < 1e-12 || (cullFaceOn && area > 0)) return;
    const double w0 = ((q[1][0] - px) * (q[2][1] - py) - (q[2][0] - px) * (q[1][1] - py)) / area;
    const double w1 = ((q[2][0] - px) * (q[0][1] - py) - (q[0][0] - px) * (q[2][1] - py)) / area;
    const double w2 = 1 - w0 - w1;
    const bool under = w0 >= 0 && w1 >= 0 && w2 >= 0;
    double depth;
    if (under) {
      depth = w0 * q[0][2] + w1 * q[1][2] + w2 * q[2][2];
    } else {
      if (best.under) return;
      // The nearest point of its sides, within the region either way.
      double nearest = 1e300;
      depth = 2;
      for (int k = 0; k < 3; ++k) {
        const double* a = q[k];
        const double* b = q[(k + 1) % 3];
        const double t = Along(a[0], a[1], b[0], b[1], px, py);
        const double sx = a[0] + t * (b[0] - a[0]), sy = a[1] + t * (b[1] - a[1]);
        const double d = std::max(std::fabs(sx - px), std::fabs(sy - py));
        if (d < nearest) nearest = d, depth = a[2] + t * (b[2] - a[2]);
      }
      if (nearest > kNearPixels) return;
    }
    if (depth < 0 || depth > 1) return;
    if ((under && !best.under) || depth < best.depth) best = {layer, c, i, depth, under};
  };
  auto walk = [&](tag_DXF_LAYER* layer) {
    ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
      if (!c->faces || c->faceCount <= 0 || !c->vertexs || c->vertexCount <= 0) return;
      // Each corner in window coordinates once: x, y, depth, and w > 0.
      screen.resize(size_t(c->vertexCount) * 4);
      const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
      // As the lists send a corner: x, z, -y.
      auto clip = [&](const tag_FVECTOR* v, double out[4]) {
        const double gx = v->x, gy = v->z, gz = -v->y;
        for (int r = 0; r < 4; ++r) out[r] = mvp[r] * gx + mvp[4 + r] * gy + mvp[8 + r] * gz + mvp[12 + r];
      };
      for (int i = 0; i < c->vertexCount; ++i) {
        double at[4];
        clip(P(i), at);
        double* s = &screen[size_t(i) * 4];
        s[3] = at[3] > 1e-12 ? 1 : 0;
        if (s[3]) To_Window(at, viewport, s);
      }
      const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = F(i);
        if (!f || !shown(f)) continue;
        const double* q[3];
        bool ok = true, front = true;
        for (int k = 0; k < 3 && ok; ++k) {
          const int v = f->verts[k];
          ok = v >= 0 && v < c->vertexCount;
          if (ok) q[k] = &screen[size_t(v) * 4], front = front && q[k][3] != 0;
        }
        if (!ok) continue;
        if (front) {
          consider(q, layer, c, i);
          continue;
        }
        // A face reaching behind the eye is drawn cut at the near plane: its part in front counts.
        double corners[3][4], part[4][3];
        for (int k = 0; k < 3; ++k) clip(P(f->verts[k]), corners[k]);
        const int n = Front_Part(corners, viewport, part);
        for (int k = 1; k + 1 < n; ++k) {
          const double* fan[3] = {part[0], part[k], part[k + 1]};
          consider(fan, layer, c, i);
        }
      }
    });
  };
  if (kind == 2) {
    walk(m->pickLayer);
  } else {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->display && (align || l->meshFaceTotal)) walk(l);
  }
  // The room stays for the next pick; a very large one goes.
  if (screen.capacity() > (size_t(1) << 24)) std::vector<double>().swap(screen);
  if (!best.chunk) return true;
  if (kind == 1) {
    m->pickLayer = best.layer;
    Calc_foundVertex(int(px), int(py), best.depth);
  } else {
    m->pickedChunk = best.chunk;
    m->pickedFace = best.face;
  }
  return true;
}
