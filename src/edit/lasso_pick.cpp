// The lasso: a closed loop dragged in the OpenGL view. The loop is drawn once
// into a byte mask over its box, so the inside test is one look-up per
// vertex; visibility comes from one read-back of the renderer's pick pass,
// in which each face of the picked layer carries its own colour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/flat_normal.h"
#include "geometry/math_types.h"
#include "meshops/meshops_part.h"
#include "model/layer_chains.h"
#include "model/lists.h"
#include "model/paged.h"
#include "model/records.h"
#include "render/render_part.h"
#include "view/view_part.h"

namespace {
// Turns the stored lasso path into edits on one layer of the current model. Do_Lasso_Pick draws
// the path into the mask, projects the vertices of each chunk it takes and sets their work flag to
// 1 inside the loop, else 0. Vertex modes then mark or pick points from those flags; face modes
// want all corners flagged and the face's own colour found in the read-back. The mask has to be
// finished before the first vertex is tested. The mask and the colour buffer share one box and one
// row order, so one cell index serves both.
constexpr uint8_t kInside = 0, kOutline = 1, kOutside = 3;
// Applies to each side by itself: a loop 5 pixels wide and 200 high picks nothing.
constexpr int kSmallestBox = 6;
constexpr double kFacingAway = 0.0001;
constexpr double kDepthTolerance = 0.001;
constexpr int kPickFirst = 0, kPickAnywhere = 2, kPickErase = 3;

// Column 0 is minX and row 0 is maxY, so rows run towards smaller y. With minX 10 and maxY 50,
// pixel (12, 47) is column 2, row 3. At checks no range; Cell does.
struct LassoMask {
  int minX = 0, maxY = 0, width = 0, height = 0;
  std::vector<uint8_t> cells;
  uint8_t& At(int c, int r) { return cells[size_t(r) * size_t(width) + size_t(c)]; }
  // Screen pixel (x, y) to mask cell; false outside the box.
  bool Cell(int x, int y, int* c, int* r) const {
    *c = x - minX, *r = maxY - y;
    return *c >= 0 && *c < width && *r >= 0 && *r < height;
  }
  bool Inside(int x, int y) const {
    int c, r;
    // A pixel under the drawn line holds kOutline, so a vertex there does not count as inside.
    return Cell(x, y, &c, &r) && cells[size_t(r) * size_t(width) + size_t(c)] == kInside;
  }
};

// Steps along the longer axis, one cell a step, so the line has no gap for the fill to run
// through. Both ends must lie within the mask, as nothing is clipped.
void Draw_Lasso_Segment(LassoMask& mask, int c0, int r0, int c1, int r1) {
  if (c0 > c1) std::swap(c0, c1), std::swap(r0, r1);
  if (c0 == c1 && r0 == r1) {
    mask.At(c0, r0) = kOutline;
  } else if (c0 == c1) {
    for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r) mask.At(c0, r) = kOutline;
  } else if (r0 == r1) {
    for (int c = c0; c <= c1; ++c) mask.At(c, r0) = kOutline;
  } else if (c1 - c0 >= std::abs(r1 - r0)) {
    // Integer division drops the fraction, yet both ends come out exact. From (0, 0) to (4, 2),
    // column 3 gives 0 - (6 / -4) = 1 and column 4 gives 2.
    for (int c = c0; c <= c1; ++c) mask.At(c, r0 - (r0 - r1) * (c0 - c) / (c0 - c1)) = kOutline;
  } else {
    for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r) mask.At(c0 - (c0 - c1) * (r0 - r) / (r0 - r1), r) = kOutline;
  }
}

// Every cell off the outline that the box's border reaches, a column or a row
// at a time, is outside; what stays 0 is inside.
void Mark_Lasso_Outside(LassoMask& mask) {
  std::vector<std::pair<int, int>> todo;
  auto reach = [&](int c, int r) {
    if (c < 0 || r < 0 || c >= mask.width || r >= mask.height || mask.At(c, r) != kInside) return;
    // Marked before it is queued, so a cell enters the list at most once and the list cannot
    // outgrow the mask.
    mask.At(c, r) = kOutside;
    todo.emplace_back(c, r);
  };
  // The loop touches all four sides of its box and can cut the outside into separate pockets;
  // starting from one corner would leave the others counted as inside.
  for (int c = 0; c < mask.width; ++c) reach(c, 0), reach(c, mask.height - 1);
  for (int r = 0; r < mask.height; ++r) reach(0, r), reach(mask.width - 1, r);
  while (!todo.empty()) {
    const auto [c, r] = todo.back();
    todo.pop_back();
    // Four neighbours only: a diagonal step would slip between two outline cells that meet at
    // their corners.
    reach(c - 1, r), reach(c, r + 1), reach(c + 1, r), reach(c, r - 1);
  }
}

// The pick pass walks the layer's chunks in this order; face codes run on
// from chunk to chunk so that every face of the layer has its own.
template <class F>
void For_Lasso_Chunks(tag_OBJECT_DATA* m, tag_DXF_LAYER* layer, F f) {
  For_Layer_Chunks_In(m, m->drawDXF, layer, f);
}

bool Lasso_Triangle_Tool(int tool) {
  return tool == kTriangleToolCopy || tool == kTriangleToolDelete || tool == kTriangleToolFracture ||
         tool == kTriangleToolRelocate;
}
}  // namespace

void TEditPart::Do_Lasso_Pick() {
  Core_Trace("Do_Lasso_Pick");
  tag_OBJECT_DATA* m = core.currentModel;
  TPathPoints* path = core.lassoPath;
  // The path has to end on its first point, since no closing segment is drawn below. Four points
  // are then the least for a triangle.
  if (!m->openGLViewShown || !path || path->count < 4 || !m->firstDXF || !m->viewOpen || m->demActive) return;
  const int editMode = m->toolMode;
  const bool align = core.AreaUi().alignMode && m->alignLayer;
  const bool triangles = !align && Lasso_Triangle_Tool(m->triangleToolMode) && m->triangleLayer;
  const bool vertices =
      !align && !triangles && (editMode == kToolVertexColours || editMode == kToolCloudDelete) && m->editLayer;
  // Alignment comes before the triangle tools, and these before the vertex modes; with none of
  // them active there is no layer and nothing happens.
  tag_DXF_LAYER* layer = align ? m->alignLayer : triangles ? m->triangleLayer : vertices ? m->editLayer : nullptr;
  if (!layer) return;

  LassoMask mask;
  int maxX = path->GetX(0), minY = path->GetY(0);
  mask.minX = maxX, mask.maxY = minY;
  for (int i = 1; i < path->count; ++i) {
    mask.minX = std::min(mask.minX, path->GetX(i)), maxX = std::max(maxX, path->GetX(i));
    minY = std::min(minY, path->GetY(i)), mask.maxY = std::max(mask.maxY, path->GetY(i));
  }
  mask.width = maxX - mask.minX + 1, mask.height = mask.maxY - minY + 1;
  if (mask.width < kSmallestBox || mask.height < kSmallestBox) return;
  try {
    mask.cells.assign(size_t(mask.width) * size_t(mask.height), kInside);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int i = 1; i < path->count; ++i)
    Draw_Lasso_Segment(mask, path->GetX(i - 1) - mask.minX, mask.maxY - path->GetY(i - 1),
                       path->GetX(i) - mask.minX, mask.maxY - path->GetY(i));
  Mark_Lasso_Outside(mask);

  core.Render().MainForm_OGL_GetMatrices();
  const bool faces = align || triangles;
  // Both walks over the chunks use this one test, so the buffer sized in the first is long enough
  // for each chunk of the second.
  auto taken = [&](const tag_DXF_DATA* c) {
    if (!c->vertexs || c->vertexCount <= 0) return false;
    if (faces) return c->faces != nullptr && c->faceCount > 0;
    if (editMode == kToolVertexColours) return true;
    return !c->edges && !c->faces;  // point clouds in the cloud-vertex page
  };
  int most = 0;
  For_Lasso_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (taken(c)) most = std::max(most, c->vertexCount);
  });
  if (most == 0) return;
  std::vector<tag_SVECTOR> points;
  std::vector<uint8_t> colours;
  try {
    points.resize(size_t(most));
    if (faces) colours.resize(size_t(mask.width) * size_t(mask.height) * 4);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (faces)
    core.Render().MainForm_OGL_ReadColorBuffer(mask.minX, core.View().viewAreaHeight - mask.maxY - 1, mask.width, mask.height,
                                               colours.data(), 1);
  // Red is the high byte: (1, 2, 3) reads as 66051. Off the box the answer is -1, which matches no
  // face.
  auto code_at = [&](int x, int y) -> int64_t {
    int c, r;
    if (!mask.Cell(x, y, &c, &r)) return -1;
    const uint8_t* p = &colours[(size_t(r) * size_t(mask.width) + size_t(c)) * 4];
    return int64_t(p[0]) * 65536 + p[1] * 256 + p[2];
  };

  const int pickType = core.AreaUi().vertexPickType;
  bool vertexChange = false;
  int64_t codeBase = 0;
  For_Lasso_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    const int64_t base = codeBase;
    // Advanced before the chunk can be skipped, to stay in step with the pick pass. Chunks of 10
    // and 4 faces have codes 1 to 10 and 11 to 14.
    if (c->faces && c->faceCount > 0) codeBase += c->faceCount;
    if (!taken(c)) return;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      tag_SVECTOR& s = points[size_t(i)];
      s = {};
      core.Render().MainForm_OGL_MatrixPointMultiply(v, &s);
      v->work = mask.Inside(s.sx, s.sy) ? 1 : 0;
    }
    if (vertices) {
      if (m->pickTool != 1) return;
      int best = -1;
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        const tag_SVECTOR& s = points[size_t(i)];
        // ty serves as the depth; the negated test also drops a value that is no number.
        if (v->work != 1 || !(s.ty > 0)) continue;
        if (pickType == kPickAnywhere || pickType == kPickErase) {
          if (m->pointMarkers && i < m->pointMarkerCount) m->pointMarkers[i].selected = pickType == kPickAnywhere;
        } else if (pickType == kPickFirst) {
          // When picking on the edited layer itself, only points at the depth already picked
          // qualify: with pickDepth 5, a point at 5.0005 stays and one at 5.002 goes.
          if (m->pickLayer == m->editLayer && std::fabs(s.ty - m->pickDepth) > kDepthTolerance) continue;
          if (best < 0 || s.ty < points[size_t(best)].ty) best = i;
        }
      }
      if (pickType == kPickAnywhere || pickType == kPickErase) {
        After_Find_Vertex_Reset_Count(c);
        vertexChange = true;
      } else if (pickType == kPickFirst && best >= 0) {
        Set_First_Find_Vertex(c, best, Get_Vertex(c->vertexs, best));
        vertexChange = true;
      }
      return;
    }
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      int corner[4], n = 3;
      bool whole = true;
      for (int k = 0; k < 3 && whole; ++k) {
        corner[k] = f->verts[k];
        whole = corner[k] >= 0 && corner[k] < c->vertexCount && Get_Vertex(c->vertexs, corner[k])->work == 1;
      }
      if (!whole || f->quadPart == 2) continue;
      // quadMate counts from 1. The mate's second corner is taken as the one the two halves do not
      // share; without a usable mate the face is tested as a plain triangle.
      if (f->quadPart == 1 && f->quadMate >= 1 && f->quadMate <= c->faceCount) {
        const int fourth = Get_Connect(c->faces, f->quadMate - 1)->verts[1];
        if (fourth < 0 || fourth >= c->vertexCount || Get_Vertex(c->vertexs, fourth)->work != 1) continue;
        corner[n++] = fourth;
      }
      int cx = 0, cy = 0;
      for (int k = 0; k < n; ++k) cx += points[size_t(corner[k])].sx, cy += points[size_t(corner[k])].sy;
      cx /= n, cy /= n;
      // Adding 1 keeps code 0 from belonging to a face.
      const int64_t code = base + i + 1;
      bool seen = code_at(cx, cy) == code;
      for (int k = 0; k < n && !seen; ++k) {
        const tag_SVECTOR& s = points[size_t(corner[k])];
        seen = code_at((cx + s.sx) / 2, (cy + s.sy) / 2) == code;
      }
      // Last tries, two thirds of the way to each corner, for a face covered at its middle. With
      // cx 30 and a corner at 60, the tries fall at 30, 45 and 50.
      for (int k = 0; k < n && !seen; ++k) {
        const tag_SVECTOR& s = points[size_t(corner[k])];
        seen = code_at(cx - 2 * (cx - s.sx) / 3, cy - 2 * (cy - s.sy) / 3) == code;
      }
      if (!seen) continue;
      if (align) {
        const tag_SVECTOR &a = points[size_t(corner[0])], &b = points[size_t(corner[1])],
                          &d = points[size_t(corner[2])];
        const double ux = d.tx - a.tx, uy = d.ty - a.ty, uz = d.tz - a.tz;
        const double vx = b.tx - a.tx, vy = b.ty - a.ty, vz = b.tz - a.tz;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        // Unit length makes the limit one of tilt, whatever the size of the face.
        UnitVector(&nx, &ny, &nz);
        if (ny > kFacingAway) core.Meshops().Reverse_Triangle(f, c, kReverseTurn, kSetEdgeDirections);
      } else {
        TriSpecial_Reset_One(i, c);
      }
    }
  });
  layer->listDirty = 1;
  m->displayListsDirty = 2;
  if (vertexChange) {
    Show_Pick_Count();
    core.View().Draw_Mesh();
  }
}
