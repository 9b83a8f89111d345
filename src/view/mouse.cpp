// The mouse in the view, after the main window has taken the camera drags
// and picks of its own: the pick tools and their drag box, the rotation
// preview of the edit modes, a left drag that turns the camera, and the
// drawing tools of the two-dimensional elevation view.
#include <algorithm>
#include <cmath>

#include "app/dialogs_part.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "render/render_part.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {

// These are the values held in demDrawTool. The numbers 4 and 7 have no name here and match no
// tool test below.
enum DemTool { kPointer = 0, kFreeform = 1, kLine = 2, kRectangle = 3, kEllipse = 5, kPolygon = 6, kBorderFill = 8,
               kSurfaceFill = 9 };

// The tools that are drawn by dragging. The pointer and the two fills do their work at the press
// and are left out.
bool ShapeTool(int t) { return t == kFreeform || t == kLine || t == kRectangle || t == kEllipse || t == kPolygon; }

}  // namespace

namespace {
// All four edges count as inside. Without an elevation view the answer is false, which stops every
// tool but the pointer.
bool InBlit(const tag_DEM_VIEW* d, int x, int y) {
  return d && x >= d->blitLeft && x <= d->blitRight && y >= d->blitTop && y <= d->blitBottom;
}
}  // namespace

// A press of the elevation drawing tools: left with the elevation pen, right with index 0.
static void DemPress(TViewBase* view, TVexaBase* v, tag_OBJECT_DATA* m, int x, int y, bool left) {
  // The stage decides what a press means: 2 is a fill or a further polygon corner, 1 starts a
  // shape, and what is left goes to the pointer's own actions.
  const int pen = left ? m->demPen : 0;
  const tag_DEM_VIEW* d = m->demView;
  if (m->demDrawTool != kPointer && !InBlit(d, x, y)) return;
  TMy_Bitmap* app = view->appTBM;
  TMy_Bitmap* back = view->backTBM;
  if (m->demDrawStage == 2) {
    if (m->demDrawTool == kBorderFill || m->demDrawTool == kSurfaceFill) {
      // The undo copy has to be taken before the fill changes any pixel.
      view->Blit_DEM_back2undo();
      view->SetCanvasBrush(pen, 1, app);
      view->SetCanvasBrush(pen, 1, back);
      if (back && m->demDrawTool == kSurfaceFill) {
        const uint32_t under = back->GetPixel(x, y);
        // The fill needs a palette index, but the pixel is read as a colour, so the map is
        // searched for the first entry that packs to the same value: bytes 0x10, 0x20, 0x30 give
        // 0x302010. If no entry matches, nothing is filled.
        for (int i = 0; i < 256; ++i) {
          const uint8_t* c = v->demColorMap[i];
          if ((c[0] | c[1] << 8 | uint32_t(c[2]) << 16) != under) continue;
          back->FloodFill(x, y, view->CanvasColor(i, back), fsSurface);
          view->Blit_dem_back2main();
          break;
        }
      } else if (back) {
        // Here the fill spreads until it meets the pen's colour, whereas the surface fill above
        // spreads over pixels of the colour under the mouse.
        back->FloodFill(x, y, view->CanvasColor(pen, back), fsBorder);
        view->Blit_dem_back2main();
      }
      // A fill does not set viewMouseActive, so RightMouseUp may return before its own erase; the
      // right fill therefore finishes here.
      if (!left) view->Erase_Pens_From_DEM();
    } else if (m->demDrawTool == kPolygon) {
      v->View().viewMouseActive = 1;
      if (left) {
        m->demDrawPrev[0] = m->demDrawCur[0], m->demDrawPrev[1] = m->demDrawCur[1];
        m->demDrawCur[0] = x, m->demDrawCur[1] = y;
        if (app) {
          app->MoveTo(m->demDrawPrev[0], m->demDrawPrev[1]);
          app->LineTo(x, y);
        }
      } else {
        m->demRightDrawing = 1;
        m->demDrawCur[0] = x, m->demDrawCur[1] = y;
      }
    }
    return;
  }
  if (m->demDrawStage == 1 && ShapeTool(m->demDrawTool)) {
    view->Blit_DEM_back2undo();
    v->View().viewMouseActive = 1;
    if (!left) m->demRightDrawing = 1;
    // Start stays at the press so that a polygon can be closed, prev is the fixed end of the
    // current piece, and cur follows the mouse.
    m->demDrawStart[0] = m->demDrawPrev[0] = m->demDrawCur[0] = x;
    m->demDrawStart[1] = m->demDrawPrev[1] = m->demDrawCur[1] = y;
    // The preview is drawn on one bitmap and the finished shape on the other, so both get the same
    // pen and brush.
    for (TMy_Bitmap* b : {app, back}) {
      view->SetCanvasPen(pen, b);
      view->SetCanvasBrush(pen, m->demDrawFilled, b);
    }
    auto dot = [x, y](TMy_Bitmap* b) {
      if (!b) return;
      b->MoveTo(x, y);
      b->LineTo(x + 1, y);
    };
    TPathPoints* path = v->lassoPath;
    switch (m->demDrawTool) {
      case kFreeform:
        dot(app);
        if (path) {
          path->Flush();
          path->Add(x, y, 0, 0, 0);
        }
        // When a brush is being picked up, the outline is kept off the back bitmap and appears
        // only in the preview.
        if (!m->demBrushPickup) dot(back);
        break;
      case kLine: dot(app); break;
      case kPolygon:
        dot(app);
        // From now on presses take the stage 2 branch above, until ClosePolygon sets the stage
        // back to 1.
        m->demDrawStage = 2;
        // Corners are collected only when something will use them: a filled polygon or a brush
        // pickup with the left button.
        if (path && (m->demDrawFilled || (left && m->demBrushPickup))) {
          path->Flush();
          path->Add(x, y, 0, 0, 0);
        }
        break;
      case kRectangle:
        if (app) app->Rectangle(x, y, x, y);
        break;
      case kEllipse:
        if (app) app->Ellipse(x, y, x, y);
        break;
      default: break;
    }
    return;
  }
  if (m->demDrawTool == kPointer && left) {
    if (m->demLakeState && InBlit(d, x, y)) {
      view->Make_DEM_Lake(x, y);
    } else if (m->demBrushState == 2) {
      view->Add_demBrush_To_DEM(x, y);
      // LeftMouseUp returns at once in this brush state, so the flag stays set after the release
      // and MouseMove goes on carrying the brush.
      v->View().viewMouseActive = 1;
    } else if (m->currentGrid && m->currentGrid->regionState >= 2) {
      v->View().Set_DEM_Region_Boundary(x, y, 1);
    }
  }
}

// Offers the press to one owner, the first that matches: surface tools, layer adjusting, pick
// tools, the camera, then the elevation tools. viewMouseActive starts as 1 and is cleared wherever
// the press leaves nothing to drag, because MouseMove and LeftMouseUp act only while it is set.
void TViewBase::LeftMouseDown(int x, int y) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || m->displayLayerCount <= 0) return;
  v->View().softPaletteMode = m->demActive ? 2 : 0;
  v->View().viewMouseActive = 1;
  lastMouseX = x, lastMouseY = y;
  const int tri = m->triangleToolMode;
  const bool inView =
      x >= v->View().viewLeft && x <= v->View().viewRight && y >= v->View().viewTop && y <= v->View().viewBottom;
  if (v->AreaUi(m).alignMode == 1 || tri == kTriangleToolCopy || tri == kTriangleToolDelete ||
      tri == kTriangleToolFracture || tri == kTriangleToolRelocate) {
    v->Meshops().Reset_Surfaces(x, y);
    v->View().viewMouseActive = 0;
  } else if (m->toolMode >= kToolAdjustLayers && m->toolMode <= kToolAdjustScale) {
    v->View().viewMouseActive = 0;
  } else if (m->pickTool > 0 && (m->pickTool == 1 || !v->ctrlHeld)) {
    // With Ctrl held only pick tool 1 gets here; the others pass on to the camera drag.
    bool boxStarted = false;
    if (inView) {
      if (m->pickState && m->snapState) {
        v->View().Find_Snap_Vertex(x, y);
      } else if (m->pickTool == 6) {
        v->View().MainForm_OGL_Find_Tape_Measure_Point();
      } else if (m->pickTool == 4) {
        if (!m->pickState)
          v->View().Find_Vertex(x, y, 0);
        else
          v->View().Add_Bevel_Edge(x, y);
      } else if (m->pickTool == 2 && m->pickState == 1 && m->dragBoxState == 0) {
        v->View().Find_Bevel_Edge(x, y);
      } else if (m->dragBoxState == 1) {
        // Both corners begin at the press. Nothing is picked yet; LeftMouseUp does that when the
        // box is complete.
        m->dragBoxX1 = m->dragBoxX2 = dragStartX = x;
        m->dragBoxY1 = m->dragBoxY2 = dragStartY = y;
        v->View().dragBoxActive = 1;
        boxStarted = true;
        // The pen is needed only where MouseMove draws the box itself; in the OpenGL view it
        // redraws the scene instead.
        if (!m->openGLViewShown) SetCanvasPen(7, appTBM);
      } else {
        v->View().Find_Vertex(x, y, 0);
      }
    }
    // Only an open box or a vertex being moved needs the coming moves. pickState is read after the
    // pick above, which may have changed it.
    v->View().viewMouseActive = boxStarted || (m->pickTool == 3 && m->pickState) ? 1 : 0;
  } else if ((m->demActive == 0 || m->demActive == 1) && inView) {
    if (!v->shiftHeld) {
      v->View().rotateAxis = 0;
      v->MainWindow().MainForm_StartRotateCamera(0, 0, nullptr);
    }
  } else if (m->demActive == 2) {
    // Cleared first, because DemPress sets it again for those actions that go on with a drag.
    v->View().viewMouseActive = 0;
    DemPress(this, v, m, x, y, true);
  }
}

void TViewBase::MouseMove(int x, int y) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_VIEW_CAMERA* c = m->currentCamera;
  if (!Ready() || m->displayLayerCount <= 0 || !c) return;
  lastMouseX = x, lastMouseY = y;
  // Stands before the viewMouseActive test, so the position is also shown while no button is down.
  if (m->demActive == 2) v->View().ShowDemPosition(x, y);
  if (!v->View().viewMouseActive || v->AreaUi(m).alignMode == 1 || m->triangleToolMode) return;
  if (m->toolMode && (!v->ctrlHeld || (v->View().dragBoxActive && m->pickTool == 1))) {
    if (v->View().dragBoxActive) {
      // No new position means no redraw of the box.
      if (x == dragStartX && y == dragStartY) return;
      // Copying the back bitmap over the main one removes the previous box before the next is
      // drawn.
      if (!m->openGLViewShown) Blit_back2main();
      m->dragBoxX2 = dragStartX = x;
      m->dragBoxY2 = dragStartY = y;
      if (m->openGLViewShown) {
        v->Render().MainForm_OGL_RenderScene();
      } else if (appTBM) {
        appTBM->MoveTo(m->dragBoxX1, m->dragBoxY1);
        appTBM->LineTo(x, m->dragBoxY1);
        appTBM->LineTo(x, y);
        appTBM->LineTo(m->dragBoxX1, y);
        appTBM->LineTo(m->dragBoxX1, m->dragBoxY1);
        v->View().MainForm_SoftImage_Update();
      }
    } else if (m->pickTool == 0) {
      const double s = c->rotateSpeed;
      const int t = m->toolMode;
      if ((t >= kToolAdjustLayers && t <= kToolAdjustScale) || t == kToolModifyQuads || t == kToolEditVertices) {
        // Moving up turns by a positive angle: from y 100 to 90 at speed 0.5 gives 5. Sideways
        // movement goes to Z with the left button alone and to Y when RightMouseDown has raised
        // viewMouseActive to 2.
        c->rotateX = (dragStartY - y) * s;
        c->rotateY = c->rotateZ = 0.0;
        (v->View().viewMouseActive == 1 ? c->rotateZ : c->rotateY) = (x - dragStartX) * s;
      } else {
        c->rotateX = c->rotateZ = 0.0;
        c->rotateY = (x - dragStartX) * s;
      }
      // The start moves along, so each event holds only the step since the last one. LeftMouseUp
      // takes over the rotations when the drag ends.
      dragStartX = x, dragStartY = y;
      Draw_FastPolygons();
    } else if (m->pickTool == 3 && m->pickState) {
      m->moveDeltaX = m->moveDeltaY = m->moveDeltaZ = 0.0;
      // Pixels since the last event become model units: 4 pixels at 0.25 units each move the
      // vertex by 1.0.
      m->moveDeltaX = (x - v->View().vertexDragX) * m->unitsPerPixelX;
      // Screen y grows downward, hence the reversed difference. It goes to Y for bevels, outlines
      // and a right drag, otherwise to Z.
      const double d = (v->View().vertexDragY - y) * m->unitsPerPixelY;
      (m->toolMode == kToolBevels || m->toolMode == kToolOutlines || v->View().rightDragging ? m->moveDeltaY
                                                                                             : m->moveDeltaZ) = d;
      v->View().vertexDragX = x, v->View().vertexDragY = y;
      v->View().Update_Move_Vertex();
    }
    return;
  }
  if (m->demActive != 2) return;
  if (m->demBrushState == 2) {
    Move_demBrush(x, y);
    return;
  }
  const tag_DEM_VIEW* d = m->demView;
  if (!d || !ShapeTool(m->demDrawTool)) return;
  // The mouse may leave the elevation image during a drag; the shape then stops at its edge. With
  // blitRight 500 an x of 620 is taken as 500.
  x = std::clamp(x, d->blitLeft, d->blitRight);
  y = std::clamp(y, d->blitTop, d->blitBottom);
  if (m->demDrawTool == kFreeform) {
    // Freeform joins each step to the one before, so prev advances. The other tools keep prev
    // fixed and redraw the whole piece, which is why their last preview must be erased first.
    m->demDrawPrev[0] = m->demDrawCur[0], m->demDrawPrev[1] = m->demDrawCur[1];
  } else {
    Blit_dem_back2main();  // erase the rubber band
  }
  m->demDrawCur[0] = x, m->demDrawCur[1] = y;
  const int px = m->demDrawPrev[0], py = m->demDrawPrev[1];
  if (!appTBM) return;
  switch (m->demDrawTool) {
    case kFreeform:
      appTBM->MoveTo(px, py);
      appTBM->LineTo(x, y);
      if (v->lassoPath) v->lassoPath->Add(x, y, 0, 0, 0);
      if (!m->demBrushPickup && backTBM) {
        backTBM->MoveTo(px, py);
        backTBM->LineTo(x, y);
      }
      break;
    case kLine:
    case kPolygon:
      appTBM->MoveTo(px, py);
      appTBM->LineTo(x, y);
      break;
    case kRectangle: appTBM->Rectangle(px, py, x, y); break;
    case kEllipse: appTBM->Ellipse(px, py, x, y); break;
    default: break;
  }
  v->View().MainForm_SoftImage_Update();
}

namespace {
// The finished shape on the back bitmap (line, rectangle, ellipse) or the
// next edge of a polygon; true when the polygon goes on.
bool FinishShape(TViewBase* view, TVexaBase* v, tag_OBJECT_DATA* m, bool left) {
  TMy_Bitmap* back = view->backTBM;
  const int* prev = m->demDrawPrev;
  const int* cur = m->demDrawCur;
  switch (m->demDrawTool) {
    case kLine:
      if (back) {
        back->MoveTo(prev[0], prev[1]);
        back->LineTo(cur[0], cur[1]);
      }
      return false;
    case kRectangle:
    case kEllipse:
      // With a left pickup the shape only marks the area for the brush, so it is not drawn on the
      // back bitmap.
      if (left && m->demBrushPickup) {
        view->Pickup_demBrush();
      } else if (back) {
        if (m->demDrawTool == kRectangle)
          back->Rectangle(prev[0], prev[1], cur[0], cur[1]);
        else
          back->Ellipse(prev[0], prev[1], cur[0], cur[1]);
      }
      return false;
    case kPolygon:
      if (back) {
        back->MoveTo(prev[0], prev[1]);
        back->LineTo(cur[0], cur[1]);
      }
      if (v->lassoPath && (m->demDrawFilled || (left && m->demBrushPickup))) v->lassoPath->Add(cur[0], cur[1], 0, 0, 0);
      // The finished corner becomes the fixed end from which MouseMove stretches the next edge.
      m->demDrawPrev[0] = cur[0], m->demDrawPrev[1] = cur[1];
      m->demDrawStage = 2;
      // Both release handlers clear this flag before calling here. Setting it again lets the next
      // edge follow the mouse with no button held.
      v->View().viewMouseActive = 1;
      return true;
    default: return false;
  }
}
}  // namespace

void TViewBase::LeftMouseUp(int x, int y) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  // A brush in state 2 must keep viewMouseActive through the release, so nothing is cleared here.
  if (!Ready() || m->displayLayerCount <= 0 || m->demBrushState == 2) return;
  lastMouseX = x, lastMouseY = y;
  if (!v->View().viewMouseActive) return;
  v->View().viewMouseActive = 0;
  if (m->toolMode && m->pickState && m->pickTool == 3) {
    v->View().Stop_Move_Vertex();
  } else if (m->toolMode && v->View().dragBoxActive) {
    // The flag is dropped before the redraw, so the view is refreshed with the box already ended.
    v->View().dragBoxActive = 0;
    if (m->openGLViewShown)
      v->Render().MainForm_OGL_RenderScene();
    else
      Blit_back2main();
    // A box that did not move becomes 4 x 4 pixels around the press.
    for (auto [a, b] : {std::pair{&m->dragBoxX1, &m->dragBoxX2}, std::pair{&m->dragBoxY1, &m->dragBoxY2}}) {
      // An unmoved press at 100 becomes 98 to 102, and a box dragged from 120 back to 80 is turned
      // into 80 to 120, so the picks below get the smaller value first.
      if (*a == *b)
        *a -= 2, *b += 2;
      else if (*a > *b)
        std::swap(*a, *b);
    }
    // Kept from before the picks because Find_Vertex may change it; the tests below need to know
    // whether this box made the first pick.
    const int before = m->pickState;
    if (m->pickTool == 2) {
      if (!before) v->View().Find_Vertex(x, y, 0);
      v->View().Find_Bevel_Edge(x, y);
    } else {
      v->View().Find_Vertex(x, y, 0);
      // In boxSelectMode 2 the box is used a second time, but only if the first call has just
      // turned pickState on.
      if (m->pickState && !before && m->dragBoxState == 1 && m->boxSelectMode == 2) v->View().Find_Vertex(x, y, 0);
    }
  } else if (m->demActive == 2) {
    if (m->demDrawTool == kFreeform) {
      // A pickup goes before a fill, so a filled outline drawn for a brush is not filled into the
      // image.
      if (m->demBrushPickup)
        Pickup_demBrush();
      else if (m->demDrawFilled)
        DrawFill_demPath();
    } else {
      FinishShape(this, v, m, true);
    }
  } else if (!v->shiftHeld && (m->toolMode == kToolNone || m->pickTool == 0 || v->ctrlHeld)) {
    // The preview's rotations must be taken over before the full render, which would otherwise not
    // show what the drag reached.
    v->View().Get_Rotations_From_Fast();
    v->View().Render_View();
    if (v->AreaUi(m).alignMode) v->AreaUi(m).alignMode = 99;
    if (m->avMode >= kAvPlaying) v->Dialogs().AvatarDlg_StartAvTimer();
  }
}

namespace {
// The polygon's closing edge, back to its first point, on both bitmaps.
void ClosePolygon(TViewBase* view, tag_OBJECT_DATA* m) {
  // Back at stage 1, the next press begins a new polygon instead of adding a corner.
  m->demDrawStage = 1;
  m->demDrawCur[0] = m->demDrawStart[0], m->demDrawCur[1] = m->demDrawStart[1];
  // The edge goes to both bitmaps so that the preview and the lasting image agree.
  for (TMy_Bitmap* b : {view->appTBM, view->backTBM})
    if (b) {
      b->MoveTo(m->demDrawPrev[0], m->demDrawPrev[1]);
      b->LineTo(m->demDrawStart[0], m->demDrawStart[1]);
    }
}
}  // namespace

// Ends a polygon that is still open. The test on viewMouseActive holds because FinishShape leaves
// it set between corners.
void TViewBase::LeftMouseDoubleClick() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || m->displayLayerCount <= 0) return;
  if (m->demActive != 2 || m->demDrawTool != kPolygon || !v->View().viewMouseActive || v->AreaUi(m).alignMode == 1 ||
      m->triangleToolMode || m->demBrushState == 2)
    return;
  // With the flag cleared, a release that arrives after the double click is ignored by LeftMouseUp
  // and adds no further corner.
  v->View().viewMouseActive = 0;
  ClosePolygon(this, m);
  if (m->demDrawFilled) DrawFill_demPath();
  if (m->demBrushPickup) {
    Blit_2D_DEM(backTBM);
    Pickup_demBrush();
  }
  Blit_dem_back2main();
}

void TViewBase::RightMouseDown(int x, int y) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || m->displayLayerCount <= 0 || m->demBrushState == 2) return;
  lastMouseX = x, lastMouseY = y;
  if (m->demActive == 2) {
    // Brushes are picked up with the left button only, so a right press does nothing in that mode.
    if (!m->demBrushPickup) DemPress(this, v, m, x, y, false);
  } else if (v->View().viewMouseActive == 1) {
    // The value 2 means that the right button joined a left drag; MouseMove then turns about
    // another axis. A right press on its own changes nothing outside the elevation view.
    v->View().viewMouseActive = 2;
  }
}

void TViewBase::RightMouseUp(int x, int y) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || m->displayLayerCount <= 0 || !v->View().viewMouseActive) return;
  if (m->demActive != 2) {
    // The right button has left the drag, so the value goes back to the plain left drag.
    v->View().viewMouseActive = 1;
    return;
  }
  if (m->demBrushPickup) return;
  v->View().viewMouseActive = 0;
  lastMouseX = x, lastMouseY = y;
  bool goesOn = false;
  if (m->demDrawTool == kFreeform) {
    if (m->demDrawFilled) DrawFill_demPath();
  } else {
    goesOn = FinishShape(this, v, m, false);
  }
  // While a polygon goes on, the pens and the right-drawing mark are kept; RightMouseDoubleClick
  // clears them when it is closed.
  if (!goesOn) {
    Erase_Pens_From_DEM();
    m->demRightDrawing = 0;
  }
}

void TViewBase::RightMouseDoubleClick() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || m->displayLayerCount <= 0) return;
  if (m->demActive != 2 || m->demDrawTool != kPolygon || !v->View().viewMouseActive || v->AreaUi(m).alignMode == 1 ||
      m->triangleToolMode || m->demBrushState == 2 || m->demBrushPickup)
    return;
  v->View().viewMouseActive = 0;
  m->demRightDrawing = 0;
  ClosePolygon(this, m);
  TPathPoints* path = v->lassoPath;
  // Polygon gets count - 1 points, so a path of 5 passes 4. The test for more than one point keeps
  // that number above zero.
  if (m->demDrawFilled && path && backTBM && path->count > 1) {
    std::vector<POINT> points(size_t(path->count));
    for (int i = 0; i < path->count; ++i) points[size_t(i)] = POINT{path->GetX(i), path->GetY(i)};
    backTBM->Polygon(points.data(), path->count - 1);
    Blit_dem_back2main();
  }
  // Comes last, after the outline and any filled area have been drawn with the right button's pen.
  Erase_Pens_From_DEM();
}

// A press of the tape-measure pick does nothing here: distances are measured
// on the Measure page.
void TViewPart::MainForm_OGL_Find_Tape_Measure_Point() {}
