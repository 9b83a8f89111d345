// The software wireframe: every shown chunk as lines, with the grid, the
// stage, the object box, the axis glyphs and the picked points.
#include <algorithm>
#include <cmath>
#include <vector>

#include "avatars/avatars_part.h"
#include "geometry/geometry_part.h"
#include "meshops/tool_settings.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "view/glyph.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

// Corners 0 to 3 run round one face and 4 to 7 round the opposite one in the same order, so the
// last four pairs join i to i + 4. A corner array in any other order would come out with crossed
// lines.
constexpr int kWireBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// An origin far outside the view starts its walk a step short of the edge
// instead of stepping all the way there.
double FirstStep(int64_t origin, int64_t edge, double step) {
  // Up to four steps away the result is 0 and the caller walks from the origin itself. Further off
  // the offset stops two steps short: origin 1000, edge 0 and step 10 give k = -100, then -98 * 10
  // = -980, so the walk starts at 20. The caller's loops still have to finish the approach.
  double k = std::floor(double(edge - origin) / step);
  return std::fabs(k) > 4 ? (k + (k > 0 ? -2 : 2)) * step : 0.0;
}

// The empty braces zero the fields that are not set here, the mark among them.
tag_FVECTOR Vertex(double x, double y, double z) {
  tag_FVECTOR v{};
  v.x = x, v.y = y, v.z = z;
  return v;
}

}  // namespace

// The pen is not a parameter: callers put it in currentPen first. The matrix decides whether the
// corners are taken in the layer's space or the model's.
void TViewBase::Draw_Box_Edges(const tag_FVECTOR corners[8], const double m[4][4]) {
  for (const auto& e : kWireBoxEdges) Draw_CheckLine(&corners[e[0]], &corners[e[1]], m);
}

// Paints from back to front in backTBM: grid and stage, ghost outline, part boxes, chunks, then
// the object box and the axes. Later lines cover earlier ones, so moving a step changes what stays
// visible. Nothing reaches the window until Blit_back2main.
void TViewBase::Soft_Draw_Wireframe() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  // These exits, and the one for a null backTBM, come before the busy cursor is set, so they have
  // no cursor to restore.
  if (v->set.view.drawingSuspended || !m->drawDXF || !m->viewOpen || m->demActive || m->openGLViewShown) return;
  v->errorCount = 0;
  v->viewAbort = 0;
  if (!backTBM) return;
  v->SetCursor_ScreenBusy();
  v->View().softPaletteMode = 0;
  if (m->avMode < kAvPlaying) Set_Dwg_Dib_Colors();
  Calculate_Projections();
  // An abort here leaves before Clear_backTBM, so the back buffer keeps its last picture. Both
  // flags are cleared and the cursor is put back, because the end of the method is not reached.
  if (v->viewAbort) {
    v->errorCount = v->viewAbort = 0;
    v->SetCursor_ScreenDefault();
    return;
  }
  Clear_backTBM();
  if (m->currentViewScale && m->currentViewScale->gridOn) Soft_Show_Grid();
  if (v->set.view.useStage && m->avMode != kAvJoints) Soft_Draw_Stage();
  if (m->toolMode == kToolBevels && m->useGhostOutline && m->Ghost_Outline())
    Draw_Wireline(m->Ghost_Outline(), v->drawPens[penGhost]);
  // Copies the selection into the vertices' own marks. Soft_Draw_Points later skips marked
  // vertices in its plain pass and plots the selected ones with the penMulti pen, so this must run
  // before it. The loop stops at the smaller of the two counts.
  if (m->pickState && m->pointMarkersValid && m->markerChunk && m->pointMarkers) {
    tag_DXF_DATA* c = m->markerChunk;
    for (int i = 0; i < c->vertexCount && i < m->pointMarkerCount; ++i)
      if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) p->mark = m->pointMarkers[i].selected;
  }
  const int* pens = v->drawPens;
  // An avatar's parts as their boxes, turned with the part, before their shapes.
  const int avWireKind = m->avMode ? v->Avatars().avWireKind : 0;
  // Kind 1 shows the boxes alone, since the chunk loop below then starts from null. Any other
  // nonzero kind draws the boxes first and the shapes over them.
  if (avWireKind) {
    currentPen = pens[penAvBBox];
    std::vector<const tag_DXF_LAYER*> boxed;  // each part once, whatever its chunks
    for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) {
      if (!c->vertexs || !Displayable(c) || std::find(boxed.begin(), boxed.end(), c->layer) != boxed.end()) continue;
      boxed.push_back(c->layer);
      Draw_Box_Edges(c->layer->boxCorners, c->layer->layerMatrix);
    }
  }
  // The abort flag is tested before each chunk and CheckViewAbort runs after each, so a long
  // drawing can stop between chunks but not inside one.
  for (tag_DXF_DATA* c = avWireKind == 1 ? nullptr : m->drawDXF; c && !v->viewAbort; c = c->next) {
    if (c->vertexs && Displayable(c)) {
      int pen = 0;
      // The pen chosen here counts just in join and pick mode. Otherwise pen stays 0 and
      // Draw_Wireline works out its own.
      if (m->joinMode) {
        pen = c == m->joinChunk1 ? pens[penJoin1] : c == m->joinChunk2 ? pens[penJoin2] : pens[penJoin3];
      } else if (m->pickTool) {
        // After the loop drawnChunk holds the last chunk that was drawn in pick mode.
        m->drawnChunk = c;
        pen = c->layer == m->editLayer ? pens[penLines] : 7;
      }
      Draw_Wireline(c, pen);
    }
    v->Model().CheckViewAbort();
  }
  // The edit and move layers are drawn a second time so that their lines lie over those of the
  // other layers, with the move layer on top. The 0 passed as pen is replaced inside Draw_Wireline
  // by the target or move pen.
  if (!m->joinMode && !m->pickTool && m->layerAdjustMode) {
    for (tag_DXF_LAYER* layer : {m->editLayer, m->moveLayer}) {
      if (!layer || !layer->display) continue;
      For_Layer_Chunks_In(m, m->drawDXF, layer, [&](tag_DXF_DATA* c) {
        // Returning leaves this one callback, not the walk: after an abort the remaining chunks
        // are still visited, but nothing is drawn for them.
        if (v->viewAbort) return;
        if (c->vertexs && Displayable(c)) Draw_Wireline(c, 0);
        v->Model().CheckViewAbort();
      });
    }
  }
  // The tool test is a range, so it relies on the order of the tool constants: a new one placed
  // between kToolNone and kToolAdjustScale would show the box as well.
  if (v->set.view.showObjectBox && m->toolMode >= kToolNone && m->toolMode <= kToolAdjustScale && !m->joinMode && !m->pickTool &&
      !v->AreaUi(m).alignMode && !m->triangleToolMode && !m->avMode) {
    currentPen = pens[penObjectBBox];
    // While adjusting, the box comes from the adjusted corners, in step with the vertices that
    // Draw_Wireline scales on the fly.
    Draw_Box_Edges(AdjustMode() ? m->adjustedBoxCorners : m->modelCorners, v->Geometry().viewMatrix);
  }
  if (v->set.view.objectPivotSet && v->set.view.showObjectAxes) Draw_Object_Axes();
  if (v->set.view.viewAxes) Soft_Draw_View_Axes();
  // The points go into backTBM and so must be drawn before the blit. The joint marker goes
  // straight into appTBM and is drawn after it, or the blit could cover it.
  if (m->pickTool) {
    Soft_Draw_Points();
    Blit_back2main();
    v->View().MainForm_SoftImage_Update();
  } else {
    Blit_back2main();
    if (v->View().showAvatarJoints) Soft_Draw_Joint();
    v->View().MainForm_SoftImage_Update();
  }
  // From kAvPlaying upwards the flags are left as they are, so an abort is still visible to the
  // code that runs after this method.
  if (v->viewAbort && m->avMode < kAvPlaying) v->errorCount = v->viewAbort = 0;
  currentPen = 0;
  v->SetCursor_ScreenDefault();
}

// Settles the pen, draws the layer's box if asked, then shows the chunk in one of three ways:
// quads without their diagonals, the edge list, or single pixels for a chunk that has vertices but
// no edges.
void TViewBase::Draw_Wireline(tag_DXF_DATA* chunk, int pen) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const int* pens = v->drawPens;
  // Outside join and pick mode the pen argument is overwritten. When adjusting, the layer decides
  // between target, move and others; otherwise the chunk's own pen wins, then the layer's original
  // colour, then 0.
  if (!m->joinMode && !m->pickTool) {
    if (m->layerAdjustMode || AdjustMode())
      pen = chunk->layer && chunk->layer == m->editLayer   ? pens[penTarget]
            : chunk->layer && chunk->layer == m->moveLayer ? pens[penMove]
                                                           : pens[penOthers];
    else
      pen = chunk->pen ? chunk->pen : chunk->layer ? chunk->layer->origLD.colorNumber : 0;
  }
  currentPen = pen;
  SetCanvasPen(pen, backTBM);
  const double (*mat)[4] = ChunkMatrix(chunk);
  // Mode 1 draws the box in the chunk's pen and stops. Mode 2 draws it in the avatar box pen, then
  // puts the chunk's pen back for the shape that follows.
  if (v->View().avatarBoxMode && chunk->layer) {
    if (v->View().avatarBoxMode == 2) currentPen = pens[penAvBBox];
    Draw_Box_Edges(chunk->layer->boxCorners, mat);
    if (v->View().avatarBoxMode == 1) return;
    currentPen = pen;
  }
  // A chunk without a layer is drawn unscaled, since the adjustment needs the layer.
  const bool adjust = AdjustMode() && chunk->layer;
  // Scales a copy so that the stored vertex keeps its position while the user is still adjusting.
  // The result may point into the caller's copy, which therefore has to outlive its use; a null
  // vertex is handed back as null.
  auto corner = [&](tag_FVECTOR* p, tag_FVECTOR& copy) -> tag_FVECTOR* {
    if (!p || !adjust) return p;
    copy = *p;
    Adjust_Vertex_For_Scale(&copy, chunk->layer);
    return &copy;
  };
  auto segment = [&](tag_FVECTOR* a, tag_FVECTOR* b) {
    tag_FVECTOR ca, cb;
    Draw_CheckLine(corner(a, ca), corner(b, cb), mat);
  };
  // Each quad is drawn from the face whose quadPart is 1, and the other faces are passed over, so
  // shared sides are not drawn twice for one quad. With hiddenWireframe set, the visible flag of
  // that first face decides for the whole quad.
  if (!m->joinMode && !m->pickTool && v->set.tools.showQuads && chunk->quadCount) {
    for (int i = 0; i < chunk->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(chunk->faces, i);
      if (!f || f->quadPart != 1 || (v->set.view.hiddenWireframe && !f->visible)) continue;
      tag_FVECTOR* p[3];
      for (int k = 0; k < 3; ++k) p[k] = Get_Vertex(chunk->vertexs, f->verts[k]);
      if (!p[0] || !p[1] || !p[2]) continue;
      segment(p[0], p[1]);
      segment(p[1], p[2]);
      // quadMate counts from 1, so a value of 5 means face index 4, and 0 or a value past
      // faceCount means no mate.
      tag_CONNECT* partner =
          f->quadMate >= 1 && f->quadMate <= chunk->faceCount ? Get_Connect(chunk->faces, f->quadMate - 1) : nullptr;
      // With corners A, B, C here and D as the mate's middle vertex, the lines are A-B, B-C, C-D
      // and D-A, and C-A is left out. Without a mate C-A closes the triangle. The range is tested
      // again so that a mate that cannot be fetched does not bring the diagonal in.
      if (f->quadMate >= 1 && f->quadMate <= chunk->faceCount) {
        // The shared diagonal is never drawn.
        if (tag_FVECTOR* fourth = partner ? Get_Vertex(chunk->vertexs, partner->verts[1]) : nullptr) {
          segment(p[2], fourth);
          segment(fourth, p[0]);
        }
      } else {
        segment(p[2], p[0]);
      }
    }
  } else if (chunk->edges) {
    for (int i = 0; i < chunk->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(chunk->edges, i);
      if (!e || (v->set.view.hiddenWireframe && !e->visible)) continue;
      tag_FVECTOR* a = Get_Vertex(chunk->vertexs, e->startVertex);
      tag_FVECTOR* b = Get_Vertex(chunk->vertexs, e->endVertex);
      if (!a || !b) continue;
      // The highlight needs the bevel or outline tool with both pickTool and pickState at 2.
      // currentPen is set back straight after the segment, or the following edges would take the
      // pick colour too.
      const bool picked = (m->toolMode == kToolBevels || m->toolMode == kToolOutlines) && m->pickTool == 2 &&
                          m->pickState == 2 && i == m->pickedEdge;
      if (picked) currentPen = pens[penPick];
      segment(a, b);
      if (picked) currentPen = pen;
    }
  } else if (chunk->vertexs) {
    // No edges to join, so each vertex becomes one pixel holding the pen number itself, written
    // straight into the row.
    for (int i = 0; i < chunk->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
      if (!p) continue;
      tag_FVECTOR copy;
      tag_SVECTOR s{};
      v->Geometry().Matrix_Point_Multiply(corner(p, copy), &s, mat);
      // Points with ty at or below 0 are dropped, and the strict comparisons leave the view's
      // border pixels alone.
      if (s.ty > 0 && s.sx > v->View().viewLeft && s.sx < v->View().viewRight && s.sy > v->View().viewTop &&
          s.sy < v->View().viewBottom)
        if (uint8_t* row = Row(s.sy); row && s.sx < backWidth) row[s.sx] = uint8_t(currentPen);
    }
  }
}

// ---- overlays ------------------------------------------------------------------------------------

void TViewBase::Soft_Show_Grid() {
  // Marks every grid crossing with a small plus. The projected origin gives the starting pixel and
  // the spacing in pixels gives the step.
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_VIEW_SCALE* vs = m->currentViewScale;
  if (!Ready() || !vs || !vs->gridOn || !m->currentCamera || !backTBM) return;
  const uint32_t colour = CanvasColor(v->drawPens[penGrid], backTBM);
  tag_SVECTOR o{};
  o.x = vs->gridOrigin[0], o.y = vs->gridOrigin[1], o.z = vs->gridOrigin[2];
  v->Geometry().Matrix_SPoint_Multiply(&o, v->Geometry().viewMatrix);
  // Stored before the spacing test, so the projected origin is up to date even when the grid is
  // too dense to be drawn.
  vs->projectedGridOrigin[0] = o.tx;
  vs->projectedGridOrigin[1] = o.tz;
  const double d = m->currentCamera->cameraDistance;
  // Spacing in pixels at the camera's distance: a spacing of 10 at distance 100 with a scale of
  // 500 gives 10 / 100 * 500 = 50.
  const double dy = vs->gridSpacing / d * vs->scaleY, dx = vs->gridSpacing / d * vs->scaleX;
  // Written as a negated comparison so that a NaN step also leaves here; it would pass a plain dy
  // < 10 test and reach the loops.
  if (!(dy >= 10) || !(dx >= 10)) return;
  // Steps of 10 pixels or more keep these loops to the size of the view.
  double u = FirstStep(o.sy, v->View().viewTop, dy), w = FirstStep(o.sx, v->View().viewLeft, dx);
  // u and w keep the exact offset from the origin, and each pixel is floored from them afresh, so
  // rounding does not add up: a step of 10.5 gives 0, 10, 21, 31. The four loops first step back
  // to the edge or before it, then forward to the first crossing at or past it.
  int64_t y = o.sy + int64_t(std::floor(u)), x0 = o.sx + int64_t(std::floor(w));
  while (y > v->View().viewTop) u -= dy, y = o.sy + int64_t(std::floor(u));
  while (y < v->View().viewTop) u += dy, y = o.sy + int64_t(std::floor(u));
  while (x0 > v->View().viewLeft) w -= dx, x0 = o.sx + int64_t(std::floor(w));
  while (x0 < v->View().viewLeft) w += dx, x0 = o.sx + int64_t(std::floor(w));
  for (; y < v->View().viewBottom; u += dy, y = o.sy + int64_t(std::floor(u))) {
    // Every row starts again from the same left offset, so w itself must stay unchanged.
    double w2 = w;
    for (int64_t x = x0; x < v->View().viewRight; w2 += dx, x = o.sx + int64_t(std::floor(w2))) {
      const int px = int(x), py = int(y);
      // Five pixels make the plus: the crossing and its four direct neighbours.
      backTBM->SetPixel(px, py - 1, colour);
      backTBM->SetPixel(px - 1, py, colour);
      backTBM->SetPixel(px, py, colour);
      backTBM->SetPixel(px + 1, py, colour);
      backTBM->SetPixel(px, py + 1, colour);
    }
  }
}

void TViewBase::Soft_Draw_Stage() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || m->demActive || m->avMode == kAvJoints || !v->set.view.useStage) return;
  {
    // The camera matrix is worked out with avMode switched to kAvNone, so the stage does not
    // follow a pose. The inner block ends the switch before avMode is read again for the stage
    // height.
    const auto unposed = Switch_For(m->avMode, kAvNone);
    v->Geometry().Matrix_Calculate(kCameraView);
  }
  currentPen = 7;
  SetCanvasPen(7, backTBM);
  // From kAvFrame upwards the stage lies at the model's lowest z, otherwise at height 0.
  const double h = m->avMode >= kAvFrame ? m->modelMin[2] : 0.0;
  // Has to come before the sizes are read, as the spacing is a divisor in all the cell counts
  // below.
  v->View().Check_Stage_Parameters();
  const double s = v->set.view.stageGridSpacing;
  // Without an origin of its own the stage is centred on the world origin.
  const double ox = v->set.view.stageOriginSpecified ? v->set.view.stageOriginX : 0.5 * v->set.view.stageWidth;
  const double oy = v->set.view.stageOriginSpecified ? v->set.view.stageOriginY : 0.5 * v->set.view.stageDepth;
  // Whole cells are counted on each side of the origin, so a grid line passes through it. A width
  // of 100 with spacing 10 and no set origin gives 5 cells left and 5 right, from -50 to 50.
  const int nLeft = my_draw_double_to_int(ox / s), nNear = my_draw_double_to_int(oy / s);
  const int nRight = my_draw_double_to_int((v->set.view.stageWidth - ox) / s);
  const int nFar = my_draw_double_to_int((v->set.view.stageDepth - oy) / s);
  const double x0 = -nLeft * s, x1 = nRight * s, y0 = -nNear * s, y1 = nFar * s;
  // One line more than there are cells: 10 cells need 11 lines, hence the <=.
  for (int i = 0; i <= nLeft + nRight; ++i) {
    tag_FVECTOR a = Vertex(x0 + i * s, y0, h), b = Vertex(x0 + i * s, y1, h);
    Draw_CheckLine(&a, &b, v->Geometry().viewMatrix);
  }
  for (int j = 0; j <= nNear + nFar; ++j) {
    tag_FVECTOR a = Vertex(x0, y0 + j * s, h), b = Vertex(x1, y0 + j * s, h);
    Draw_CheckLine(&a, &b, v->Geometry().viewMatrix);
  }
}

// Takes the 34 points as 17 separate lines, 0-1, 2-3 and so on. It reads just sx and sy, so the
// caller must have projected the points already.
void TViewBase::Glyph_Segments(const tag_SVECTOR points[34]) {
  if (!backTBM) return;
  SetCanvasPen(1, backTBM);
  for (int i = 0; i < 34; i += 2) {
    backTBM->MoveTo(points[i].sx, points[i].sy);
    backTBM->LineTo(points[i + 1].sx, points[i + 1].sy);
  }
}

void TViewBase::Soft_Draw_View_Axes() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const tag_VIEW_CAMERA* c = m->currentCamera;
  if (!Ready() || !v->set.view.viewAxes || m->demActive == 2 || m->openGLViewShown || !c) return;
  double t[4][4], rz[4][4], rx[4][4], ry[4][4], mm[4][4];
  // The arrows get the camera's rotation but not its position, so the glyph shows directions
  // wherever the camera stands. The translation is multiplied in last and moves them 200 along the
  // depth axis, away from a zero ty. mm is both operand and result here, which Matrix_Multiply has
  // to allow.
  TGeometryPart::Init_Set_Matrix_Translate(t, 0, 200, 0);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(rz, c->rotateZ, kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Rotate_X(rx, c->rotateX, kRotateStandard);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(ry, c->rotateY, kRotateStandard);
  TGeometryPart::Matrix_Multiply(mm, rx, rz);
  TGeometryPart::Matrix_Multiply(mm, ry, mm);
  TGeometryPart::Matrix_Multiply(mm, t, mm);
  const tag_VIEW_SCALE* vs = m->currentViewScale;
  // Without a view scale both factors are 0 and the glyph shrinks to a single spot.
  const double sx = vs ? vs->scaleX : 0, sy = vs ? vs->scaleY : 0;
  for (int i = 0; i < 34; ++i) {
    tag_SVECTOR& p = v->View().viewAxesPoints[i];
    p.x = kDefaultArrows[i][0], p.y = kDefaultArrows[i][1], p.z = kDefaultArrows[i][2];
    TGeometryPart::Transform_SVector(&p, mm);
    if (p.ty != 0) {
      // Puts the glyph's centre 50 pixels in from the left and 50 up from twice viewCentreY: with
      // a centre of 300 that is row 550.
      p.sx = my_draw_double_to_int(p.tx / p.ty * sx + 50);
      p.sy = my_draw_double_to_int(2.0 * v->Geometry().viewCentreY - 50 - p.tz / p.ty * sy);
    } else {
      // A zero depth cannot be divided by, so the point is pushed 10000 pixels away instead.
      p.sx = my_draw_double_to_int(p.tx) + 10000;
      p.sy = my_draw_double_to_int(p.tz) + 10000;
    }
  }
  Glyph_Segments(v->View().viewAxesPoints);
}

// Builds the glyph in model space first, scaled to the model and moved to the pivot, and projects
// it in a second pass.
void TViewBase::Draw_Object_Axes() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || !v->set.view.objectPivotSet || !v->set.view.showObjectAxes) return;
  const double f = Get_fastArrow_Factor();
  for (int i = 0; i < 34; ++i) {
    const double* e = v->View().objectAxesExtension;
    // Points 0 to 9 stretch by the first extension, 10 to 21 by the second and 22 to 33 by the
    // third, each along its own coordinate.
    const double ext[3] = {i < 10 ? e[0] : 0.0, i >= 10 && i < 22 ? e[1] : 0.0, i >= 22 ? e[2] : 0.0};
    tag_SVECTOR& p = v->View().objectAxesPoints[i];
    double* src[3] = {&p.x, &p.y, &p.z};
    for (int k = 0; k < 3; ++k) {
      // The extension is added to positive coordinates alone, so the tip moves out and the base
      // stays. With g = 14, ext = 6, f = 0.5 and an origin of 100 the result is 110; with g = 0 it
      // is 100.
      double g = kDefaultArrows[i][k];
      *src[k] = (g + (g > 0 ? ext[k] : 0.0)) * f + v->Geometry().objectAxesOrigin[k];
    }
  }
  // With the OpenGL view shown the points keep their model coordinates, and the projection and the
  // drawing are left out.
  if (m->openGLViewShown) return;
  const tag_VIEW_SCALE* vs = m->currentViewScale;
  const double sx = vs ? vs->scaleX : 0, sy = vs ? vs->scaleY : 0;
  for (tag_SVECTOR& p : v->View().objectAxesPoints) {
    TGeometryPart::Transform_SVector(&p, v->Geometry().viewMatrix);
    if (p.ty != 0) {
      p.sx = my_draw_double_to_int(p.tx / p.ty * sx + v->Geometry().viewCentreX);
      p.sy = my_draw_double_to_int(v->Geometry().viewCentreY - p.tz / p.ty * sy);
    } else {
      p.sx = my_draw_double_to_int(p.tx) + 10000;
      p.sy = my_draw_double_to_int(p.tz) + 10000;
    }
  }
  Glyph_Segments(v->View().objectAxesPoints);
}

// Sizes the arrows so that 14 glyph units span 15 percent of the model's longest side: a side of
// 280 gives a factor of 3, and 14 * 3 = 42. An empty or inverted box gives 0.
double TViewBase::Get_fastArrow_Factor() {
  const tag_OBJECT_DATA* m = Area();
  double e = 0;
  for (int k = 0; k < 3; ++k) e = std::max(e, m->modelMax[k] - m->modelMin[k]);
  return e * 0.15 / 14.0;
}

// Plots in layers: the edit layer's unmarked vertices, then the selected ones, then the found
// vertex and the snap target, so that the more important marks end on top.
void TViewBase::Soft_Draw_Points() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready()) return;
  Calculate_Projections();
  // Leaves viewAbort set; Soft_Draw_Wireframe goes on to blit and clears it at its end.
  if (v->viewAbort) return;
  // With edges true the border pixels count as inside. Picked and selected points use that, plain
  // vertices do not.
  auto inView = [v](const tag_SVECTOR& s, bool edges) {
    if (edges)
      return s.sx >= v->View().viewLeft && s.sx <= v->View().viewRight && s.sy >= v->View().viewTop &&
             s.sy <= v->View().viewBottom;
    return s.sx > v->View().viewLeft && s.sx < v->View().viewRight && s.sy > v->View().viewTop &&
           s.sy < v->View().viewBottom;
  };
  tag_DXF_LAYER* edit = m->editLayer;
  For_Layer_Chunks_In(m, m->drawDXF, edit, [&](tag_DXF_DATA* c) {
    if (!c->vertexs || !Displayable(c)) return;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      if (!p) continue;
      tag_SVECTOR s{};
      v->Geometry().Matrix_Point_Multiply(p, &s, v->Geometry().viewMatrix);
      // Marked vertices are left to the selection pass below, which gives them another pen.
      if (inView(s, false) && s.ty > 0 && p->mark == 0) Plot_Point(s.sx, s.sy, v->drawPens[penPoints]);
    }
  });
  if (m->pickState) {
    if (m->pointMarkersValid && m->markerChunk && m->pointMarkers) {
      tag_DXF_DATA* c = m->markerChunk;
      for (int i = 0; i < c->vertexCount && i < m->pointMarkerCount; ++i) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        if (!p || !m->pointMarkers[i].selected) continue;
        tag_SVECTOR s{};
        v->Geometry().Matrix_Point_Multiply(p, &s, v->Geometry().viewMatrix);
        if (inView(s, true) && s.ty > 0) Plot_Point(s.sx, s.sy, v->drawPens[penMulti]);
      }
    }
    // The snap target counts once snapState reaches 2; before that its slot is null and is
    // skipped, as is a found vertex that is not there.
    const tag_FVECTOR* marks[2] = {m->foundVertex, m->snapState == 2 ? &m->snapTarget : nullptr};
    for (const tag_FVECTOR* p : marks) {
      if (!p) continue;
      tag_SVECTOR s{};
      v->Geometry().Matrix_Point_Multiply(p, &s, v->Geometry().viewMatrix);
      if (inView(s, true) && s.ty > 0)
        Plot_Point(s.sx, s.sy, p == m->foundVertex ? v->drawPens[penPick] : v->drawPens[penMulti]);
    }
  }
  // The page's "Show Other Vertices" offers the other layers' vertices as targets.
  if ((m->snapState || m->pickTool == 5) && m->showOtherVertices) Soft_Show_Other_Snap_Vertices();
}

// Marks the edit layer's pivot, taken through that layer's own matrix so that it follows the
// part's pose.
void TViewBase::Soft_Draw_Joint() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_DXF_LAYER* target = m->editLayer;
  if (!Ready() || !v->View().showAvatarJoints || !backTBM || !target) return;
  tag_FVECTOR pivot = Vertex(target->position[0], target->position[1], target->position[2]);
  tag_SVECTOR s{};
  v->Geometry().Matrix_Point_Multiply(&pivot, &s, target->layerMatrix);
  if (s.ty <= 0 || s.sx < v->View().viewLeft || s.sx > v->View().viewRight || s.sy < v->View().viewTop ||
      s.sy > v->View().viewBottom)
    return;
  if (!appTBM) return;
  SetCanvasBrush(v->drawPens[penAvJoint], 1, appTBM);
  // The right and bottom of a RECT are exclusive by convention, so this is a 3 by 3 square: sx =
  // 100 covers 99 to 101.
  appTBM->FillRect(RECT{s.sx - 1, s.sy - 1, s.sx + 2, s.sy + 2});
}

// Resets hidden faces whose backState is 1, to 2 in align mode and to 0 otherwise. Visible faces
// and other states are left as they are.
void TViewBase::Check_BackFace(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->faces) return;
  const uint8_t state = core->AreaUi(Area()).alignMode ? 2 : 0;
  for (int i = 0; i < chunk->faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(chunk->faces, i); f && !f->visible && f->backState == 1) f->backState = state;
}

// Collects the bounds of the displayed layers' vertices, projects the eight corners of that box,
// and derives from them how many view units one pixel covers.
void TViewBase::GetOutputViewBoundingBox() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  // Until a vertex has been seen the first one sets both bounds, so the zeros do not widen the
  // box. With no vertex at all, every corner stays at the origin.
  bool started = false;
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) {
    if (!c->layer || !c->layer->display || !Get_Vertex(c->vertexs, 0)) continue;
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      if (!p) continue;
      const double q[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) {
        if (!started || q[k] < lo[k]) lo[k] = q[k];
        if (!started || q[k] > hi[k]) hi[k] = q[k];
      }
      started = true;
    }
  }
  // Same corner order as the edge table at the top: the low z face first, then the high one.
  const double xs[8] = {lo[0], hi[0], hi[0], lo[0], lo[0], hi[0], hi[0], lo[0]};
  const double ys[8] = {lo[1], lo[1], hi[1], hi[1], lo[1], lo[1], hi[1], hi[1]};
  const double zs[8] = {lo[2], lo[2], lo[2], lo[2], hi[2], hi[2], hi[2], hi[2]};
  double tx[2] = {0, 0}, tz[2] = {0, 0};
  int sx[2] = {0, 0}, sy[2] = {0, 0};
  for (int i = 0; i < 8; ++i) {
    tag_SVECTOR& s = outputViewBox[i];
    s = {};
    s.x = xs[i], s.y = ys[i], s.z = zs[i];
    v->Geometry().Matrix_SPoint_Multiply(&s, v->Geometry().viewMatrix);
    // Corner 0 sets every extreme, for the same reason as above.
    if (i == 0 || s.tx < tx[0]) tx[0] = s.tx;
    if (i == 0 || s.tx > tx[1]) tx[1] = s.tx;
    if (i == 0 || s.tz < tz[0]) tz[0] = s.tz;
    if (i == 0 || s.tz > tz[1]) tz[1] = s.tz;
    if (i == 0 || s.sx < sx[0]) sx[0] = s.sx;
    if (i == 0 || s.sx > sx[1]) sx[1] = s.sx;
    if (i == 0 || s.sy < sy[0]) sy[0] = s.sy;
    if (i == 0 || s.sy > sy[1]) sy[1] = s.sy;
  }
  // Widened to double before subtracting, as the difference of two far-off int pixels could
  // overflow.
  const double rangeX = double(sx[1]) - sx[0], rangeY = double(sy[1]) - sy[0];
  // A width of 10 units across 200 pixels gives 0.05. A box that projects to no width or no height
  // gives 0 instead of a division by zero.
  outputUnitsPerPixelX = rangeX != 0 ? (tx[1] - tx[0]) / rangeX : 0.0;
  outputUnitsPerPixelY = rangeY != 0 ? (tz[1] - tz[0]) / rangeY : 0.0;
}
