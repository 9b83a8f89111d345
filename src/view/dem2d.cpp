// The elevation grid in the software view: flat, one cell per pixel,
// coloured by height through the elevation palette, with a frame, scrolling
// and one undo step; and the polygons of the grid drawn in 3D.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "geometry/geometry_part.h"
#include "model/storage_part.h"
#include "render/render_settings.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

constexpr double kNoData = -32767.0;
// This pen lies just past 243, the highest pen a height can get, so holes never share a colour
// with terrain. It is also the background of the map and of the work bitmaps.
constexpr int kNoDataPen = 244;

// Both ends count: 3 to 7 is 5 cells. Reversed bounds give zero or less, which the callers have to
// allow for.
int CellCount(int from, int to) { return to - from + 1; }

}  // namespace

// ---- layout of the two-dimensional view ------------------------------------------------------

void TViewPart::aka_Get_demViewSize_N_M() {
  // The scroll bars are the main window's; without it they take no room.
  demViewCols = std::max(viewAreaWidth - 15, 0);
  demViewRows = std::max(viewAreaHeight - 15, 0);
}

void TViewPart::Set_DEM_2D_Borders_saLive() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DEM_VIEW* d = m->demView;
  const tag_SANM_DATA* g = m->currentGrid;
  if (!d || !g) return;
  const int w = std::min(CellCount(g->regionWest, g->regionEast), demViewCols);
  const int h = std::min(CellCount(g->regionSouth, g->regionNorth), demViewRows);
  // The margin of 5 leaves room for the frame, which Draw_DEM_Outline widens outwards by up to 5
  // pixels. With clipLeft 0 and 100 visible columns the outline runs from 5 to 106 and the map
  // inside it from 6 to 105.
  d->outlineLeft = clipLeft + 5;
  d->outlineTop = clipTop + 5;
  d->outlineRight = d->outlineLeft + w + 1;
  d->outlineBottom = d->outlineTop + h + 1;
  d->blitLeft = d->outlineLeft + 1;
  d->blitTop = d->outlineTop + 1;
  d->blitRight = d->outlineRight - 1;
  d->blitBottom = d->outlineBottom - 1;
}

void TViewPart::Set_DEM_BlitSize_saLive() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DEM_VIEW* d = m->demView;
  const tag_SANM_DATA* g = m->currentGrid;
  if (!d || !g) return;
  // The size is the smaller of region and view, as for the borders, but held at 0 so that a
  // reversed region copies nothing.
  d->blitWidth = std::max(std::min(CellCount(g->regionWest, g->regionEast), demViewCols), 0);
  d->blitHeight = std::max(std::min(CellCount(g->regionSouth, g->regionNorth), demViewRows), 0);
}

// ---- colour scale and colour map ---------------------------------------------------------------

void TViewBase::Set_DEM_2D_HeightStep() {
  const tag_SANM_DATA* g = Area()->currentGrid;
  if (!g) return;
  double low = g->minimum, high = g->maximum;
  if (low < 0) {
    // Depths share four steps: a minimum of -400 gives steps of 100, and the land scale then
    // starts at 0.
    demBelowStep = std::fabs(low) / 4;
    low = 0;
  } else {
    demBelowStep = 1;
  }
  if (core->set.render.demVariableColorRange) {
    // A flat grid, or one wholly below zero, would give a step of zero or less; a range of 10
    // keeps the division valid.
    if (high <= low) high = low + 10;
  } else {
    // The fixed range gives one height the same pen in every grid.
    low = 0, high = 8900;
  }
  demLowHeight = low;
  // In the fixed range a step is about 37.4, so a height of 1000 falls in step 26 and Get_demPen
  // answers 31.
  demHeightStep = (high - low) / 238;
}

int TViewBase::Get_demPen(double h) {
  // Heights come from files: no-data, NaN and huge values get a defined pen.
  if (std::isnan(h) || std::fabs(h - kNoData) < 1e-12) return kNoDataPen;
  if (h < 0) {
    // With steps of 100, -50 gives pen 4, -250 pen 2 and -400 pen 0; anything deeper stays at 0.
    double k = demBelowStep > 0 ? std::trunc(h / demBelowStep) + 4 : 0;
    return k < 0 || std::isnan(k) ? 0 : int(std::min(k, 4.0));
  }
  if (std::fabs(h) < 0.001) return 4;
  double k = demHeightStep > 0 ? std::trunc((h - demLowHeight) / demHeightStep) + 5 : 5;
  // Written as a negated comparison so that a NaN, which compares false, is caught too and never
  // reaches the conversion to int.
  if (!(k < 244)) return 243;
  return int(std::max(k, 0.0));
}

void TViewBase::Allocate_demMap_saLive() {
  tag_OBJECT_DATA* m = Area();
  tag_SANM_DATA* g = m->currentGrid;
  tag_DEM_VIEW* d = m->demView;
  if (!g || !d) return;
  // The borders are renewed even when the map exists already, since the region or the view size
  // may have changed; the scroll position is reset only with a new map.
  core->View().Set_DEM_2D_Borders_saLive();
  if (g->demMap8) return;
  if (g->rows <= 0 || g->columns <= 0) return;
  // Rows are rounded up to a multiple of 16: 100 columns take 112 bytes, 96 stay 96.
  d->mapRowLength = ((g->columns - 1) / 16 + 1) * 16;
  d->scrollX = d->scrollY = 0;
  core->Storage().Alloc_demMap8(g, d->mapRowLength, g->rows);
}

void TViewBase::Fill_DEM_2D_Bitmap() {
  tag_SANM_DATA* g = Area()->currentGrid;
  if (!g || !g->demMap8) return;
  core->SetStatusbarText("Fill DEM 2D bitmap");
  Set_DEM_2D_HeightStep();
  // The whole map is filled first, padding included, so cells without a height read as no data.
  for (int r = 0; r < g->demMapHeight; ++r) std::memset(g->demMap8 + int64_t(r) * g->demMapRowBytes, kNoDataPen, size_t(g->demMapRowBytes));
  const int rows = std::min(g->rows, g->demMapHeight), cols = std::min(g->columns, g->demMapRowBytes);
  for (int r = 0; r < rows && g->heights; ++r) {
    // Grid rows are stored upside down: in a map of 100 rows, grid row 0 goes to map row 99.
    // Blit_2D_DEM relies on this order.
    uint8_t* line = g->demMap8 + int64_t(g->demMapHeight - 1 - r) * g->demMapRowBytes;
    for (int c = 0; c < cols && c < g->side; ++c) line[c] = uint8_t(g->Hole(r, c) ? kNoDataPen : Get_demPen(g->Height(r, c)));
  }
  core->SetStatusbarText(nullptr);
}

// ---- work bitmaps ---------------------------------------------------------------------------

namespace {
void MakeWorkBitmap(TViewBase* view, TMy_Bitmap*& bitmap, int width, int height) {
  // A bitmap of the right size is kept with its contents. In every other case the old one is
  // deleted, and the pointer ends up null if the size is empty or the new one fails, which the
  // drawing methods test for.
  if (bitmap && bitmap->GetWidth() == width && bitmap->GetHeight() == height) return;
  delete bitmap;
  bitmap = nullptr;
  if (width <= 0 || height <= 0) return;
  bitmap = new (std::nothrow) TMy_Bitmap(1);
  if (!bitmap) return;
  bitmap->CreateBitmap(width, height, pf8bit, bmDIB);
  // A failed creation shows in the size, so the size is compared before any scan line is written.
  if (bitmap->GetWidth() != width || bitmap->GetHeight() != height) {
    delete bitmap;
    bitmap = nullptr;
    return;
  }
  view->Set_DEM_Dib_Colors(bitmap);
  for (int y = 0; y < height; ++y) std::memset(bitmap->GetScanLine(y), kNoDataPen, size_t(width));
}
}  // namespace

void TViewBase::Create_DEM_PassBitmap() {
  // The size comes from demViewCols and demViewRows, so aka_Get_demViewSize_N_M must have run for
  // the present view.
  MakeWorkBitmap(this, demPassBitmap, core->View().demViewCols, core->View().demViewRows);
  core->View().softPaletteMode = 2;
}
void TViewBase::Delete_DEM_PassBitmap() {
  delete demPassBitmap;
  demPassBitmap = nullptr;
}
void TViewBase::Create_DEM_UndoBitmap() {
  MakeWorkBitmap(this, demUndoBitmap, core->View().demViewCols, core->View().demViewRows);
}
void TViewBase::Delete_DEM_UndoBitmap() {
  delete demUndoBitmap;
  demUndoBitmap = nullptr;
}

// ---- drawing and scrolling --------------------------------------------------------------------

void TViewBase::Soft_Draw_DEM_2D() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (v->set.view.drawingSuspended || !Ready() || !m->currentGrid || !m->currentGrid->demMap8) return;
  Set_DEM_2D_HeightStep();
  v->errorCount = 0;
  v->viewAbort = 0;
  // The colour bands may have changed since the view was set up: every
  // picture of the map takes the colour table as it is now.
  for (TMy_Bitmap* b : {appTBM, backTBM, demPassBitmap, demUndoBitmap})
    if (b) Set_DEM_Dib_Colors(b);
  // The order matters: clearing would wipe the frame and the map, and the undo picture is copied
  // from backTBM, which must hold the new map by then.
  Soft_Clear_View();
  Draw_DEM_Outline();
  Blit_2D_DEM(appTBM);
  Blit_2D_DEM(backTBM);
  Blit_DEM_back2undo();
  if (m->demBrushState == 2)
    Move_demBrush(lastMouseX, lastMouseY);
  else
    v->View().MainForm_Show_demScrollbars();
  // Clearing the view showed it empty; the map drawn since must be shown too.
  v->View().MainForm_SoftImage_Refresh();
}

void TViewBase::Draw_DEM_Outline() {
  tag_OBJECT_DATA* m = Area();
  const tag_DEM_VIEW* d = m->demView;
  if (!appTBM || !backTBM || !d || core->set.view.drawingSuspended || !Ready()) return;
  for (TMy_Bitmap* b : {appTBM, backTBM}) {
    for (int i = 0; i < 6; ++i) {
      // Six nested rectangles make the frame, each a pixel further out: the inner four in the
      // area's pen, the outer two in pen 0.
      SetCanvasPen(i < 4 ? m->demPen : 0, b);
      const int l = d->outlineLeft - i, t = d->outlineTop - i, r = d->outlineRight + i, bo = d->outlineBottom + i;
      b->MoveTo(l, t);
      b->LineTo(r, t);
      b->LineTo(r, bo);
      b->LineTo(l, bo);
      b->LineTo(l, t);
    }
  }
}

void TViewBase::Blit_2D_DEM(TMy_Bitmap* target) {
  tag_OBJECT_DATA* m = Area();
  const tag_SANM_DATA* g = m->currentGrid;
  const tag_DEM_VIEW* d = m->demView;
  if (!target || !demPassBitmap || !g || !g->demMap8 || !d) return;
  const int w = std::min(d->blitWidth, demPassBitmap->GetWidth()), h = std::min(d->blitHeight, demPassBitmap->GetHeight());
  for (int i = 0; i < h; ++i) {
    uint8_t* out = demPassBitmap->GetScanLine(i);
    // The top line shows regionNorth: with 100 map rows, regionNorth 79 and no scroll this is row
    // 20, where the fill put grid row 79. A larger scrollY moves towards lower grid rows.
    const int64_t mapRow = int64_t(g->demMapHeight) - g->regionNorth - 1 + d->scrollY + i;
    const int64_t col = int64_t(g->regionWest) + d->scrollX;
    // The region comes from grid data: rows and columns outside the map read as no data.
    for (int c = 0; c < w; ++c) {
      const int64_t mc = col + c;
      out[c] = mapRow >= 0 && mapRow < g->demMapHeight && mc >= 0 && mc < g->demMapRowBytes
                   ? g->demMap8[mapRow * g->demMapRowBytes + mc]
                   : uint8_t(kNoDataPen);
    }
  }
  target->CopyRect(RECT{d->blitLeft, d->blitTop, d->blitLeft + w, d->blitTop + h}, demPassBitmap, RECT{0, 0, w, h});
}

void TViewBase::Update_demScroll() {
  tag_OBJECT_DATA* m = Area();
  // Scrolling changes neither the layout nor the frame, so just the map picture is copied again,
  // without clearing the view.
  if (m->demActive != 2) return;
  Blit_2D_DEM(appTBM);
  Blit_2D_DEM(backTBM);
  Blit_DEM_back2undo();
  if (m->demBrushState == 2) Move_demBrush(lastMouseX, lastMouseY);
}

void TViewBase::Blit_DEM_back2undo() {
  const tag_DEM_VIEW* d = Area()->demView;
  if (!demUndoBitmap || !backTBM || !d) return;
  demUndoBitmap->CopyRect(RECT{0, 0, d->blitWidth, d->blitHeight}, backTBM,
                          RECT{d->blitLeft, d->blitTop, d->blitLeft + d->blitWidth, d->blitTop + d->blitHeight});
}

void TViewBase::Swap_DEM_Bitmaps() {
  const tag_DEM_VIEW* d = Area()->demView;
  if (!demUndoBitmap || !backTBM || !appTBM || !d) return;
  const RECT picture{d->blitLeft, d->blitTop, d->blitLeft + d->blitWidth, d->blitTop + d->blitHeight};
  const RECT origin{0, 0, d->blitWidth, d->blitHeight};
  // The undo picture goes to backTBM first and is then replaced by the picture still in appTBM.
  // Done the other way round, the undo step would be lost; done in this order, a second call
  // brings the first picture back.
  backTBM->CopyRect(picture, demUndoBitmap, origin);
  demUndoBitmap->CopyRect(origin, appTBM, picture);
  Blit_dem_back2main();
  // The map on screen is the display bitmap's picture: it must be shown again.
  core->View().MainForm_SoftImage_Update();
  core->View().MainForm_Show_demScrollbars();
}

void TViewBase::Get_demWriteStep() {
  static constexpr int kSteps[4] = {1, 2, 4, 8};
  // Index 4 stands for the picked step; any other index outside the table leaves demWriteStep
  // unchanged.
  const int i = core->demStepIndex;
  if (i >= 0 && i < 4)
    core->demWriteStep = kSteps[i];
  else if (i == 4)
    core->demWriteStep = core->demPickedStep;
}

// ---- the grid's polygons in 3D --------------------------------------------------------------

void TViewBase::Soft_Draw_DEM_Polygons(int count, const tag_DEM_DRAW_POINT* firstRow,
                                       const tag_DEM_DRAW_POINT* secondRow) {
  if (core->set.view.drawingSuspended || !Ready() || !firstRow || !secondRow || !backTBM) return;
  Set_DEM_2D_HeightStep();
  for (int i = 0; i + 1 < count; ++i) {
    // The corners go round the quad, along the first row and back along the second, so that
    // consecutive corners form its edges. A row of 5 points makes 4 quads.
    const tag_DEM_DRAW_POINT* q[4] = {&firstRow[i], &firstRow[i + 1], &secondRow[i + 1], &secondRow[i]};
    // A quad with one corner whose ty is not positive is left out whole, not cut.
    if (q[0]->point.ty > 0 && q[1]->point.ty > 0 && q[2]->point.ty > 0 && q[3]->point.ty > 0) DEM_Quad(q);
  }
}

// Draws the outline clipped to the view, closes it along the side columns, then fills each row
// between its outermost pixels of the quad's colour.
void TViewBase::DEM_Quad(const tag_DEM_DRAW_POINT* const q[4]) {
  const TVexaBase* v = core;
  const int64_t L = v->View().clipLeft, T = v->View().clipTop, R = std::min(v->Geometry().clipRight, backWidth - 1),
                B = std::min(v->Geometry().clipBottom, backHeight - 1);
  // The quad gets one pen, the whole-number mean of its corners: 10, 11, 11 and 12 give 11.
  const uint8_t color = uint8_t((q[0]->paletteIndex + q[1]->paletteIndex + q[2]->paletteIndex + q[3]->paletteIndex) / 4);
  int64_t x[4], y[4];
  for (int k = 0; k < 4; ++k) x[k] = q[k]->point.sx, y[k] = q[k]->point.sy;
  auto put = [&](int64_t px, int64_t py) {
    if (px >= L && px <= R && py >= T && py <= B)
      if (uint8_t* row = Row(int(py))) row[px] = color;
  };
  if (x[0] == x[1] && x[1] == x[2] && x[2] == x[3] && y[0] == y[1] && y[1] == y[2] && y[2] == y[3]) {
    put(x[0], y[0]);
    return;
  }
  const int64_t minX = *std::min_element(x, x + 4), maxX = *std::max_element(x, x + 4);
  const int64_t minY = *std::min_element(y, y + 4), maxY = *std::max_element(y, y + 4);
  // The comparisons are strict, so a quad that merely touches the clip border is dropped.
  if (!(maxX > L && minX < R && maxY > T && minY < B)) return;
  // Rows where the outline reaches the left and right clip columns, and
  // whether it runs past the top and bottom clip rows.
  int64_t leftLo = B + 1, leftHi = T - 1, rightLo = B + 1, rightHi = T - 1;
  bool touchTop = false, touchBottom = false;
  auto note = [&](int64_t px, int64_t py) {
    if (py < T) touchTop = true;
    if (py > B) touchBottom = true;
    // Rows beyond the clip area count as its first or last row, which keeps the side spans inside
    // the bitmap.
    const int64_t cy = std::clamp(py, T, B);
    if (px <= L) leftLo = std::min(leftLo, cy), leftHi = std::max(leftHi, cy);
    if (px >= R) rightLo = std::min(rightLo, cy), rightHi = std::max(rightHi, cy);
  };
  for (int k = 0; k < 4; ++k) {
    const int64_t x1 = x[k], y1 = y[k], x2 = x[(k + 1) % 4], y2 = y[(k + 1) % 4];
    note(x1, y1);
    note(x2, y2);
    // Stepping along the longer direction leaves no gaps in the edge. Starting at the clip border
    // bounds the loop by the view size, however far away the corners lie.
    if (std::llabs(x1 - x2) >= std::llabs(y1 - y2)) {
      // Equal x here means equal y as well; the edge is a single point, already noted, and would
      // divide by zero.
      if (x1 == x2) continue;
      for (int64_t px = std::max(std::min(x1, x2), L), e = std::min(std::max(x1, x2), R); px <= e; ++px) {
        // The product is formed in 128 bits so that far corners can't overflow it. From (0, 0) to
        // (10, 5), px 4 gives 0 - 20 / -10 = 2.
        const int64_t py = y1 - int64_t(__int128(y1 - y2) * (x1 - px) / (x1 - x2));
        note(px, py);
        put(px, py);
      }
    } else {
      for (int64_t py = std::max(std::min(y1, y2), T), e = std::min(std::max(y1, y2), B); py <= e; ++py) {
        const int64_t px = x1 - int64_t(__int128(x1 - x2) * (y1 - py) / (y1 - y2));
        note(px, py);
        put(px, py);
      }
    }
  }
  // Keep the outline closed where it leaves through the side columns.
  auto closeColumn = [&](int64_t column, int64_t lo, int64_t hi, bool past) {
    // The spans start out reversed, so a side the outline never reached draws nothing.
    if (lo > hi) return;
    // An outline that also left over the top is closed up to the first clip row, and below
    // likewise down to the last.
    if (touchTop && past && minY < T) lo = T;
    if (touchBottom && past && maxY > B) hi = B;
    for (int64_t py = lo; py <= hi; ++py) put(column, py);
  };
  // Without these columns a row of a quad cut by the side of the view could hold one edge pixel
  // only, and the fill below would have nothing to span.
  closeColumn(L, leftLo, leftHi, minX < L);
  closeColumn(R, rightLo, rightHi, maxX > R);
  if (v->set.render.demWireframe) return;
  for (int64_t py = std::max(minY, T), e = std::min(maxY, B); py <= e; ++py) {
    uint8_t* row = Row(int(py));
    if (!row) continue;
    int64_t first = -1, last = -1;
    for (int64_t px = std::max(minX, L), end = std::min(maxX, R); px <= end; ++px)
      if (row[px] == color) {
        if (first < 0) first = px;
        last = px;
      }
    // In a row without the colour, first is still -1 and the loop doesn't run.
    for (int64_t px = first; first >= 0 && px <= last; ++px) row[px] = color;
  }
}
