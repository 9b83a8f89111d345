// The software surfaces: every shown face filled and shaded, line chunks and
// point clouds drawn, hidden surfaces removed with a one-row depth buffer
// (scan-line path) or a full-screen one.
#include <algorithm>
#include <cmath>

#include "geometry/geometry_part.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "view/glyph.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

// Draws a whole software frame into the back bitmap and hands it to the window. Soft_Draw_Surfaces
// prepares projections, palette and slope tables, and Surface_PrePass sets backState, the flag by
// which both drawing paths pick their faces. If a full-screen depth buffer exists, chunks are
// drawn one after another; otherwise Scan_Line_Path works row by row with a sorted item list. Both
// end with the object box tested against the same depths as the mesh. The snap markers are plotted
// separately, straight into the bitmap.
constexpr double kFar = 1.79e308;
// The kind tells which type a scan item's element pointer is cast back to, so it must match the
// pointer stored with it.
enum ItemKind { kFace = 0, kEdge = 1, kPoint = 2 };
constexpr int kSurfaceBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// Corners A, B, C of each order code.

}  // namespace

// View x per unit of depth at a column. Outside the table the same formula is worked out directly:
// with centre 400 and scale 800, column 600 gives 0.25. Without a usable scale the result is 0.
double TViewBase::ColumnSlope(int c) const {
  if (columnBuffer && c >= 0 && c < backWidth) return columnBuffer[c];
  const tag_VIEW_SCALE* vs = Area()->currentViewScale;
  return vs && vs->scaleX != 0 ? (c - core->Geometry().viewCentreX) / vs->scaleX : 0.0;
}

// The sign is turned round against ColumnSlope because rows count downwards while view z counts
// upwards.
double TViewBase::RowSlope(int r) const {
  if (rowBuffer && r >= 0 && r < backHeight) return rowBuffer[r];
  const tag_VIEW_SCALE* vs = Area()->currentViewScale;
  return vs && vs->scaleY != 0 ? (core->Geometry().viewCentreY - r) / vs->scaleY : 0.0;
}

void TViewBase::Soft_Draw_Surfaces() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (v->set.view.drawingSuspended || !m->viewOpen || !m->drawDXF || m->openGLViewShown || !backTBM) return;
  v->errorCount = 0;
  v->viewAbort = 0;
  // The order matters: the matrix comes first, then the cache of projected corners, then the face
  // flags and ramps. From here every way out has to drop the cache, as the abort branch does.
  Calculate_Projections();
  Build_Projection_Cache();
  Calculate_Surface_Maximums();
  if (v->viewAbort) {
    Drop_Projection_Cache();
    return;
  }
  v->SetCursor_ScreenBusy();
  // The editing modes draw with the drawing palette, the rest with the shade ramps. These were
  // just rebuilt by Calculate_Surface_Maximums, so they are loaded again each frame, except from
  // kAvPlaying upwards, where the palette stays as it is.
  if (v->AreaUi(m).alignMode || m->triangleToolMode || m->layerAdjustMode || AdjustMode()) {
    if (v->View().softPaletteMode != 0) Set_Dwg_Dib_Colors();
    v->View().softPaletteMode = 0;
  } else if (m->avMode < kAvPlaying) {
    Set_Shade_Dib_Colors();
    v->View().softPaletteMode = 1;
  }
  m->pickTool = 0;
  if (tag_VIEW_SCALE* vs = m->currentViewScale; vs && vs->scaleX != 0) {
    vs->inverseScaleX = 1.0 / vs->scaleX;
    vs->leftSlope = (2.0 * v->View().viewLeft - v->Geometry().viewCentreX) / vs->scaleX;
  }
  // Reads the inView flags of Calculate_Surface_Maximums and must finish before either drawing
  // path reads backState.
  Surface_PrePass();
  // The tables are refilled for the current scale and centre before anything is drawn; ColumnSlope
  // and RowSlope would otherwise return the previous view's values.
  if (const tag_VIEW_SCALE* vs = m->currentViewScale; vs && vs->scaleX != 0 && vs->scaleY != 0) {
    if (columnBuffer)
      for (int c = 0; c < backWidth; ++c) columnBuffer[c] = (c - v->Geometry().viewCentreX) / vs->scaleX;
    if (rowBuffer)
      for (int r = 0; r < backHeight; ++r) rowBuffer[r] = (v->Geometry().viewCentreY - r) / vs->scaleY;
  }
  GetOutputViewBoundingBox();
  Clear_backTBM();
  if (!m->demActive && v->set.view.useStage && m->avMode != kAvJoints) Soft_Draw_Stage();
  if (!depthBuffer)
    Scan_Line_Path();
  else
    Depth_Buffer_Path();
  Drop_Projection_Cache();
  if (v->set.view.viewAxes) Soft_Draw_View_Axes();
  Blit_back2main();
  if (v->View().showAvatarJoints) Soft_Draw_Joint();
  // Comes after the blit because the window's image is filled from the picture that the display
  // bitmap borrows, not from the back bitmap.
  v->View().MainForm_SoftImage_Update();
  v->SetCursor_ScreenDefault();
}

void TViewBase::Surface_PrePass() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) {
    if (!c->faces || c->faceCount <= 0) continue;
    const bool shown = Displayable(c);
    // Tests inView and not visible, so faces turned away also get 1 here. A face whose three
    // vertex numbers are all 0 is left out.
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i))
        f->backState = shown && f->inView && (f->verts[0] || f->verts[1] || f->verts[2]) ? 1 : 0;
    if (v->AreaUi(m).alignMode || v->set.view.cullBackFaces) Check_BackFace(c);
  }
}

// Applies the faces' limits to a loose edge: touching the border counts as outside, and both ends
// must lie beyond nearDepth. The start row is stored even when the answer is false, but not when
// an end vertex is missing.
bool TViewBase::EdgeShown(const tag_DXF_DATA* c, const tag_EDGE* e, bool adjust, int* topRow) {
  TVexaBase* v = core;
  tag_FVECTOR* pa = Get_Vertex(c->vertexs, e->startVertex);
  tag_FVECTOR* pb = Get_Vertex(c->vertexs, e->endVertex);
  if (!pa || !pb) return false;
  tag_SVECTOR a{}, b{};
  ProjectCorner(c, e->startVertex, pa, &a);
  ProjectCorner(c, e->endVertex, pb, &b);
  if (topRow) *topRow = std::min(a.sy, b.sy);
  return !(std::max(a.sx, b.sx) <= v->View().viewLeft || std::min(a.sx, b.sx) >= v->View().viewRight ||
           std::max(a.sy, b.sy) <= v->View().viewTop || std::min(a.sy, b.sy) >= v->View().viewBottom ||
           !(a.ty > nearDepth && b.ty > nearDepth) || !std::isfinite(a.tx + a.tz + b.tx + b.tz) ||
           (!adjust && pa == pb));
}

// Rows one by one with a one-row depth buffer. Items join the active list on
// the row where they start and leave it once finished, so a row costs only
// the items that cross it; within a row they keep the drawing order (chunk
// list, then element index), which decides ties.
void TViewBase::Scan_Line_Path() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!yBuffer || !yFarBuffer) return;
  const int top = v->View().clipTop, bottom = std::min(v->Geometry().clipBottom, backHeight);
  const bool adjust = AdjustMode();
  scanItems_.clear();
  // Each item with the row where it starts; a point is drawn on its own row only.
  std::vector<int32_t>& start = itemRows_;
  start.clear();
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) {
    if (!c->layer || !c->layer->display) continue;
    if (c->faces && c->faceCount > 0) {
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        if (!f || !f->backState) continue;
        tag_SVECTOR A{}, B, C;
        FaceCorners(c, f, &A, &B, &C);
        // The shade is worked out once per face here and reused on every row it crosses.
        scanItems_.push_back({c, f, i, kFace, 0, uint8_t(FaceShade(c, f))});
        start.push_back(A.sy);
      }
    } else if (c->edges && Displayable(c)) {
      for (int i = 0; i < c->edgeCount; ++i) {
        tag_EDGE* e = Get_Edge(c->edges, i);
        int row = 0;
        if (!e || !EdgeShown(c, e, adjust, &row)) continue;
        scanItems_.push_back({c, e, i, kEdge, 1, 0});
        start.push_back(row);
      }
    }
    if (c->vertexs && !c->edges)
      for (int i = 0; i < c->vertexCount; ++i)
        if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) {
          p->work = 1;
          // The adjustment is made on a copy, so the stored vertex keeps its coordinates.
          tag_FVECTOR copy = *p;
          if (adjust) Adjust_Vertex_For_Scale(&copy, c->layer);
          tag_SVECTOR s{};
          v->Geometry().Matrix_Point_Multiply(&copy, &s, LineMatrix(c));
          scanItems_.push_back({c, p, i, kPoint, 0, 0});
          // Points outside the rows get bottom as their start, which puts them in the last bucket,
          // and the row loop never reads that one.
          start.push_back(s.sy > top && s.sy < bottom ? s.sy : bottom);
        }
  }
  // Counting sort by start row.
  const int rows = std::max(bottom - top, 0);
  // Items starting above the view join on its first row. Starts 1, 0, 1 over two rows turn the
  // counts into offsets 0, 1, 3, 3, and startOrder_ becomes 1, 0, 2. Equal rows keep their item
  // order, which the merge below relies on.
  rowStart_.assign(size_t(rows) + 2, 0);
  for (size_t k = 0; k < scanItems_.size(); ++k) {
    int r = start[k];
    r = r < top ? 0 : r >= bottom ? rows : r - top;
    start[k] = r;
    ++rowStart_[size_t(r) + 1];
  }
  for (int r = 0; r <= rows; ++r) rowStart_[size_t(r) + 1] += rowStart_[size_t(r)];
  startOrder_.assign(scanItems_.size(), 0);
  fill_.assign(rowStart_.begin(), rowStart_.end() - 1);
  for (size_t k = 0; k < scanItems_.size(); ++k) startOrder_[size_t(fill_[size_t(start[k])]++)] = int32_t(k);
  active_.clear();
  // An abort is polled for about twenty times per full height: 600 rows give every 30th. After a
  // break the caller still shows the rows finished so far.
  const int interval = backHeight / 20;
  int nextPoll = top + interval;
  const int width = std::min({v->Geometry().viewWidth, yBufferSize, backWidth});
  for (int row = top; row < bottom; ++row) {
    std::copy(yFarBuffer, yFarBuffer + std::max(width, 0), yBuffer);
    if (uint8_t* line = Row(row)) std::fill(line, line + backWidth, uint8_t(0));
    const int r = row - top;
    merged_.clear();
    // Both ranges are sorted by item number, and survivors are pushed back in merged order, so
    // active_ stays sorted for the next row.
    std::merge(active_.begin(), active_.end(), startOrder_.begin() + rowStart_[size_t(r)],
               startOrder_.begin() + rowStart_[size_t(r) + 1], std::back_inserter(merged_));
    active_.clear();
    for (int32_t k : merged_) {
      ScanItem& it = scanItems_[size_t(k)];
      if (it.kind == kFace) {
        tag_CONNECT* f = static_cast<tag_CONNECT*>(it.element);
        Draw_Triangle(it.chunk, f, row, it.shade);
        // backState doubles as the face's live flag during the scan: once it is 0 after a row, the
        // face is not carried on. That is why Surface_PrePass has to set it anew for each frame.
        if (f->backState) active_.push_back(k);
      } else if (it.kind == kEdge) {
        Draw_Edge(it.chunk, static_cast<tag_EDGE*>(it.element), row, &it.live);
        if (it.live) active_.push_back(k);
      } else {
        Draw_FullCloud(it.chunk, it.index, row);
      }
    }
    // Drawn before the next row resets yBuffer, so the box is tested against this row's depths.
    Object_Box_Row(row, false);
    if (row == nextPoll) {
      nextPoll += interval;
      v->Model().CheckViewAbort();
      if (v->viewAbort) break;
    }
  }
}

void TViewBase::Depth_Buffer_Path() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  // The count is formed in 64 bits so that a large bitmap cannot overflow int.
  std::fill(depthBuffer, depthBuffer + int64_t(backWidth) * backHeight, kFar);
  const bool adjust = AdjustMode();
  for (tag_DXF_DATA* c = m->drawDXF; c && !v->viewAbort; c = c->next) {
    if (!c->layer || !c->layer->display) continue;
    if (c->faces && c->faceCount > 0) {
      for (int i = 0; i < c->faceCount; ++i)
        if (tag_CONNECT* f = Get_Connect(c->faces, i); f && f->backState) Draw_FullTriangle(c, f, v->View().clipTop);
    } else if (c->edges && Displayable(c)) {
      for (int i = 0; i < c->edgeCount; ++i) {
        tag_EDGE* e = Get_Edge(c->edges, i);
        if (!e || !EdgeShown(c, e, adjust, nullptr)) continue;
        if (adjust) {
          tag_FVECTOR* a = Get_Vertex(c->vertexs, e->startVertex);
          tag_FVECTOR* b = Get_Vertex(c->vertexs, e->endVertex);
          if (!a || !b) continue;
          // In adjust mode the ends are moved on work copies and the pen tells the edited layer
          // from the others. The layer is taken off workChunk afterwards so that no pointer to it
          // stays behind.
          workVertices[0] = *a;
          workVertices[1] = *b;
          Adjust_Vertex_For_Scale(&workVertices[0], c->layer);
          Adjust_Vertex_For_Scale(&workVertices[1], c->layer);
          workChunk.layer = c->layer;
          workChunk.pen = c->layer == m->editLayer ? v->drawPens[penTarget] : v->drawPens[penOthers];
          uint8_t live = 1;
          Draw_FullEdge_Ends(&workChunk, &workVertices[0], &workVertices[1], v->View().clipTop, &live);
          workChunk.layer = nullptr;
        } else {
          Draw_FullEdge(c, e, v->View().clipTop);
        }
      }
    }
    if (c->vertexs && !c->edges) Draw_FullCloud(c, 0, v->View().clipTop);
    v->Model().CheckViewAbort();
  }
  Object_Box_Row(v->View().clipTop, true);
}

// The object box, as loose edges through the work chunk: one row of the
// scan-line path, or whole with the full-screen buffer.
void TViewBase::Object_Box_Row(int row, bool fullBuffer) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!v->set.view.showObjectBox || m->toolMode < kToolNone || m->toolMode > kToolAdjustScale || m->joinMode ||
      v->AreaUi(m).alignMode || m->triangleToolMode || m->avMode)
    return;
  currentPen = v->drawPens[penObjectBBox];
  SetCanvasPen(currentPen, backTBM);
  const tag_FVECTOR* corners = AdjustMode() ? m->adjustedBoxCorners : m->modelCorners;
  workChunk.pen = v->drawPens[penObjectBBox];
  workChunk.layer = nullptr;
  for (const auto& e : kSurfaceBoxEdges) {
    workVertices[0] = corners[e[0]];
    workVertices[1] = corners[e[1]];
    // live starts at 1 for each edge and its result is dropped, so the scan-line path offers all
    // twelve edges again on every row.
    uint8_t live = 1;
    if (fullBuffer)
      Draw_FullEdge_Ends(&workChunk, &workVertices[0], &workVertices[1], row, &live);
    else
      Draw_Edge_Ends(&workChunk, &workVertices[0], &workVertices[1], row, &live);
  }
}

// Fills a block of 3 by 3 pixels without a depth test, clipping pixel by pixel: at x = 0 only
// columns 0 and 1 are written.
void TViewBase::Plot_Point(int x, int y, int paletteIndex) {
  TVexaBase* v = core;
  if (!backTBM || !Ready()) return;
  for (int yy = y - 1; yy <= y + 1; ++yy) {
    if (yy < v->View().viewTop || yy > v->View().viewBottom || yy < 0 || yy >= backHeight) continue;
    uint8_t* row = Row(yy);
    if (!row) continue;
    for (int xx = x - 1; xx <= x + 1; ++xx)
      if (xx >= v->View().viewLeft && xx <= v->View().viewRight && xx >= 0 && xx < backWidth)
        row[xx] = uint8_t(paletteIndex);
  }
}

void TViewBase::Soft_Show_Other_Snap_Vertices() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || m->openGLViewShown) return;
  auto mark = [&](const tag_FVECTOR* p, int pen) {
    tag_SVECTOR s{};
    v->Geometry().Matrix_Point_Multiply(p, &s, v->Geometry().viewMatrix);
    if (s.sx >= v->View().viewLeft && s.sx <= v->View().viewRight && s.sy >= v->View().viewTop &&
        s.sy <= v->View().viewBottom && s.ty > 0)
      Plot_Point(s.sx, s.sy, pen);
  };
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) {
    if (c == m->markerChunk || !c->vertexs || !Displayable(c)) continue;
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) mark(p, v->drawPens[penPoints]);
  }
  // Marked last, so the snap target's pen covers a plain vertex mark on the same pixels.
  if (m->snapState >= 2) mark(&m->snapTarget, v->drawPens[penMulti]);
}

// Reloads only the model coordinates of the arrow points, and only while the OpenGL view is shown;
// their projected fields are left alone.
void TViewBase::Get_View_Axes() {
  if (!Area()->openGLViewShown) return;
  for (int i = 0; i < 34; ++i) {
    tag_SVECTOR& p = core->View().viewAxesPoints[i];
    p.x = kDefaultArrows[i][0], p.y = kDefaultArrows[i][1], p.z = kDefaultArrows[i][2];
  }
}
