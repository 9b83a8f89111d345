// The view controller's edits of the current grid as a whole: flips,
// quarter turns, smoothing, the pens, the lake marking and the resize.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "geometry/geometry_part.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"
#include "terrain/grid_ops.h"
#include "terrain/terrain_tools_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
constexpr int kLakePen = 255;
constexpr int kNoDataPenIndex = 244;
constexpr int kFirstDrawPen = 245;

// Whether the map's pixel holds palette entry `index`. An 8-bit map holds
// indexes: those are compared, so that a height band of a pen's colour is
// no pen; any other picture holds colours.
bool Map_Pixel_Is(TViewBase& view, const TMy_Bitmap* map, int x, int y, int index) {
  if (map->GetPixelFormat() == pf8bit) {
    const uint8_t* row = x >= 0 && x < map->GetWidth() ? map->GetScanLine(y) : nullptr;
    return row && row[x] == index;
  }
  return map->GetPixel(x, y) == uint32_t(view.Get_TColor(index));
}

// The grid the whole-grid edits may change: a view open on a grid with heights.
tag_SANM_DATA* Editable_Grid(TVexaBase* v) {
  tag_OBJECT_DATA* m = v->currentModel;
  if (!m || !m->viewOpen || !m->demActive || !m->currentGrid || !m->currentGrid->heights) return nullptr;
  return m->currentGrid;
}

// The resized grid's no-data cells from the old grid's, copied as its
// heights are (an added edge repeats the old edge's).
void Resize_NoData_Cells(TVexaBase& v, const tag_SANM_DATA& old, int oldSide, int rows, int columns,
                         const TGridResize& plan) {
  tag_SANM_DATA* g = v.currentModel->currentGrid;
  float* holes = rwdem->NoData_Cells();
  if (!holes) return;
  Grid_Resize_Copy(old.noData, oldSide, rows, columns, holes, g->side, plan);
  g->noDataCount = 0;
  for (int64_t i = 0; i < g->heightCount; ++i) g->noDataCount += holes[i] != 0 ? 1 : 0;
  if (g->noDataCount == 0) rwdem->Free_NoData_Cells(g);
}
}  // namespace

// After a whole-grid edit: range, colour map, the map redrawn.
static void Grid_Edit_Finish(TViewBase* view, TVexaBase* v) {
  if (rwdem) rwdem->Check_DEM_Min_Max();
  view->Fill_DEM_2D_Bitmap();
  v->TerrainTools().Draw_DEM_Region();
  v->SetCursor_ScreenDefault();
}

void TViewBase::Flip_DEM_UD() {
  tag_SANM_DATA* g = Editable_Grid(core);
  if (!g) return;
  core->SetCursor_ScreenBusy();
  Grid_Record_Flip_Heights(*g);
  Grid_Edit_Finish(this, core);
}

void TViewBase::Flip_DEM_NS() {
  tag_SANM_DATA* g = Editable_Grid(core);
  if (!g) return;
  core->SetCursor_ScreenBusy();
  Grid_Record_Flip_NS(*g);
  Grid_Edit_Finish(this, core);
}

void TViewBase::Flip_DEM_WE() {
  tag_SANM_DATA* g = Editable_Grid(core);
  if (!g) return;
  core->SetCursor_ScreenBusy();
  Grid_Record_Flip_WE(*g);
  Grid_Edit_Finish(this, core);
}

void TViewBase::Rotate_DEM(int counterClockwise) {
  tag_SANM_DATA* g = Editable_Grid(core);
  if (!g) return;
  core->SetCursor_ScreenBusy();
  if (tag_DEM_VIEW* d = Area()->demView) d->scrollX = d->scrollY = 0;
  if (!Grid_Record_Rotate(*g, counterClockwise)) {
    core->SetCursor_ScreenDefault();
    core->Display_OutOfMemory_Msg64("float Array", uint64_t(g->rows) * uint64_t(g->columns) * sizeof(float));
    return;
  }
  // The map takes the turned grid's shape.
  if (g->demMap8 && (g->demMapHeight != g->rows || g->demMapWidth < g->columns)) {
    core->Storage().Free_demMap8(g);
    Allocate_demMap_saLive();
  }
  Grid_Edit_Finish(this, core);
}

void TViewBase::Smooth_DEM() {
  tag_SANM_DATA* g = Editable_Grid(core);
  if (!g) return;
  core->errorCount = 0;
  core->viewAbort = 0;
  core->SetCursor_ScreenBusy();
  Grid_Record_Smooth(*g);
  if (rwdem) rwdem->Check_DEM_Min_Max();
  Fill_DEM_2D_Bitmap();
  core->View().Draw_DEM();
  core->SetCursor_ScreenDefault();
}

// ---- pens -----------------------------------------------------------------------------------------

void TViewBase::Add_Pens_To_DEM() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_SANM_DATA* g = m->currentGrid;
  const tag_DEM_VIEW* d = m->demView;
  if (!appTBM || !backTBM || !g || !g->heights || !d) return;
  v->errorCount = 0;
  v->viewAbort = 0;
  v->SetCursor_ScreenBusy();
  v->TerrainTools().DemDlg_GetDemAddHeights();
  const uint32_t empty = CanvasColor(kNoDataPenIndex, backTBM);
  for (int y = d->blitTop; y <= d->blitBottom; ++y) {
    for (int x = d->blitLeft; x <= d->blitRight; ++x) {
      for (int k = 0; k < 10; ++k) {
        if (!Map_Pixel_Is(*this, backTBM, x, y, kFirstDrawPen + k)) continue;
        const int c = v->TerrainTools().Get_demX(x), r = v->TerrainTools().Get_demY(y);
        // One pixel is one cell; a pixel off the grid changes nothing.
        if (c >= 0 && c < g->columns && r >= 0 && r < g->rows && !g->Hole(r, c))
          g->Height(r, c) += float(v->demAddHeightPens[k]);
        backTBM->SetPixel(x, y, empty);
        appTBM->SetPixel(x, y, empty);
        break;
      }
    }
    if (y >= d->blitTop + 10 && (y - d->blitTop) % 10 == 0) v->View().MainForm_SoftImage_Update();
  }
  if (rwdem) rwdem->Check_DEM_Min_Max();
  Fill_DEM_2D_Bitmap();
  Soft_Draw_DEM_2D();
  v->SetCursor_ScreenDefault();
}

void TViewBase::Erase_Pens_From_DEM() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const tag_SANM_DATA* g = m->currentGrid;
  const tag_DEM_VIEW* d = m->demView;
  if (!appTBM || !backTBM || !g || !d) return;
  v->errorCount = 0;
  v->viewAbort = 0;
  v->SetCursor_ScreenBusy();
  Set_DEM_2D_HeightStep();
  for (int y = d->blitTop; y <= d->blitBottom; ++y)
    for (int x = d->blitLeft; x <= d->blitRight; ++x) {
      if (!Map_Pixel_Is(*this, backTBM, x, y, 0)) continue;
      const int c = v->TerrainTools().Get_demX(x), r = v->TerrainTools().Get_demY(y);
      // Off the grid and on a hole the map shows no height.
      const double h = g->heights && c >= 0 && c < g->columns && r >= 0 && r < g->rows && !g->Hole(r, c)
                           ? g->Height(r, c)
                           : -32767.0;
      const uint32_t colour = CanvasColor(Get_demPen(h), backTBM);
      backTBM->SetPixel(x, y, colour);
      appTBM->SetPixel(x, y, colour);
    }
  Blit_dem_back2main();
  v->SetCursor_ScreenDefault();
}

void TViewBase::DrawFill_demPath() {
  tag_OBJECT_DATA* m = Area();
  TPathPoints* path = core->lassoPath;
  if (!m->demDrawFilled || !appTBM || !backTBM || !path || path->count <= 0) return;
  std::vector<POINT> points(size_t(path->count));
  for (int i = 0; i < path->count; ++i) points[size_t(i)] = POINT{path->GetX(i), path->GetY(i)};
  backTBM->Polygon(points.data(), int(points.size()) - 1);
  Blit_dem_back2main();
}

// ---- lakes ------------------------------------------------------------------------------------------

void TViewBase::Make_DEM_Lake(int x, int y) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_SANM_DATA* g = m->currentGrid;
  if (m->demLakeState < 1 || !g || !g->heights) return;
  v->SetCursor_ScreenBusy();
  v->TerrainTools().DemDlg_GetDemAddHeights();
  v->errorCount = 0;
  v->viewAbort = 0;
  TTerrainToolsPart& t = v->TerrainTools();
  const int64_t cells = int64_t(g->columns) * g->rows;
  if (!t.lakeMarks && cells > 0 && cells <= INT32_MAX) {
    t.lakeMarks = v->Storage().Alloc_int8Array(int(cells));
    if (t.lakeMarks) std::memset(t.lakeMarks, 0, size_t(cells));
  }
  if (t.lakeMarks) {
    const int c = t.Get_demX(x), r = t.Get_demY(y);
    if (c >= 0 && c < g->columns && r >= 0 && r < g->rows) {
      t.lakeLevel = g->heights[int64_t(r) * g->side + c];
      Grid_Mark_Lake(g->heights, g->side, g->rows, g->columns, c, r, reinterpret_cast<int8_t*>(t.lakeMarks),
                     t.lakeLevel, g->demMap8, g->demMapHeight, g->demMapRowBytes, uint8_t(kLakePen));
    }
    Blit_2D_DEM(appTBM);
    Blit_2D_DEM(backTBM);
    v->View().MainForm_SoftImage_Update();
    m->demLakeState = 2;
  } else {
    m->demLakeState = 0;
  }
  v->SetCursor_ScreenDefault();
  v->SetCursor_Window(21);
}

void TTerrainToolsPart::Keep_DEM_Lake() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_SANM_DATA* g = m->currentGrid;
  // The marks were made for the grid's size; a grid changed since has none.
  if (lakeMarks && g && g->heights) {
    const float level = lakeLevel + demLakeOffset;
    for (int64_t r = 0; r < g->rows; ++r)
      for (int64_t c = 0; c < g->columns; ++c)
        if (lakeMarks[r * g->columns + c]) g->heights[r * g->side + c] = level;
  }
  if (rwdem) rwdem->Check_DEM_Min_Max();
  core.View().aka_Fill_DEM_2D_Bitmap();
  core.View().Draw_DEM();
  DemDlg_DisplayDemDimensions();
  m->demLakeState = 0;
  core.SetCursor_ScreenDefault();
  core.SetCursor_WindowDefault();
  if (MakeLakeDlg) core.MainWindow().makeLakeDlgCloseRequest = 1;  // a request without the page would close the next one
}

void TTerrainToolsPart::Drop_DEM_Lake() {
  core.View().aka_Fill_DEM_2D_Bitmap();
  core.View().Draw_DEM();
  core.currentModel->demLakeState = 0;
  core.SetCursor_ScreenDefault();
  core.SetCursor_WindowDefault();
  if (MakeLakeDlg) core.MainWindow().makeLakeDlgCloseRequest = 1;  // a request without the page would close the next one
}

// ---- resize ----------------------------------------------------------------------------------------

void TViewBase::Adjust_DEM_Size() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_SANM_DATA* g = m->currentGrid;
  // Without heights there is nothing to carry over (the view may be open on no grid).
  if (!g || !g->heights || g->rows <= 0 || g->columns <= 0 || !rwdem) return;
  const int R = g->rows, C = g->columns, oldSide = g->side;
  const double xs = g->xSpacing, ys = g->ySpacing;
  const TTerrainToolsPart& t = v->TerrainTools();
  const double W = t.demNewWest, E = t.demNewEast, S = t.demNewSouth, N = t.demNewNorth;
  if (Grid_Resize_Unchanged(R, C, xs, ys, W, E, S, N)) return;
  if (Grid_Resize_Too_Small(xs, ys, W, E, S, N)) {
    v->aka_MessageBox("The grid was not resized: its new edges must lie at least 10 spacings apart west to east "
                      "and south to north, the east and north edges 10 spacings or more from its first column "
                      "and row.",
                      "Adjust Size", MB_ICONINFORMATION);
    return;
  }
  const TGridResize plan = Grid_Resize_Plan(R, C, xs, ys, W, E, S, N);
  if (plan.newRows <= 0 || plan.newColumns <= 0) return;
  v->SetCursor_ScreenBusy();
  auto keptDemActive = Keep_For(m->demActive);
  Save_DEM_CameraData();
  // The proxy goes with every reference to it: the views draw from drawDXF
  // and the layer chains, and the new proxy is made before the view opens.
  auto dropProxy = [&] {
    if (g->proxyChunk && m->firstDXF)
      m->firstDXF = v->Storage().Free_One_DXF_Data(g->proxyChunk, m->firstDXF);
    else if (g->proxyChunk)
      v->Storage().Free_DXF_Data(g->proxyChunk);
    g->proxyChunk = nullptr;
    m->firstDXF = m->drawDXF = nullptr;
  };
  dropProxy();
  const tag_SANM_DATA old = *g;
  const tag_DEM_VIEW oldView = m->demView ? *m->demView : tag_DEM_VIEW{};
  g->heights = nullptr;
  g->noData = nullptr;
  g->noDataCount = 0;
  g->demMap8 = nullptr;
  g->demMapWidth = g->demMapHeight = g->demMapRowBytes = g->demMapByteCount = 0;
  v->errorCount = 0;
  v->viewAbort = 0;
  g->columns = plan.newColumns;
  g->rows = plan.newRows;
  g->regionWest = g->savedWest = 0;
  g->regionEast = g->savedEast = plan.newColumns - 1;
  g->regionSouth = g->savedSouth = 0;
  g->regionNorth = g->savedNorth = plan.newRows - 1;
  g->regionState = 0;
  // A texture window that was the whole grid stays the whole grid; one the
  // user set stays as it was set.
  if (old.textureSizeU == C && old.textureSizeV == R && old.textureOffsetU == 0 && old.textureOffsetV == 0) {
    g->textureSizeU = plan.newColumns;
    g->textureSizeV = plan.newRows;
  }
  // A place a file gave moves with the grid's first column and row.
  if (g->cornerKind) {
    g->cornerX += plan.removeWest * xs * g->cornerUnitsPerSpacing;
    g->cornerY += plan.removeSouth * ys * g->cornerUnitsPerSpacing;
  }
  rwdem->Alloc_demHeights();
  if (g->heights) {
    Grid_Resize_Copy(old.heights, oldSide, R, C, g->heights, g->side, plan);
    if (old.noData) Resize_NoData_Cells(*v, old, oldSide, R, C, plan);
    if (v->errorCount == 0) rwdem->Check_DEM_Min_Max();
    if (v->errorCount == 0) rwdem->Create_SANM_DXF_Data(0);
    if (v->errorCount == 0) {
      tag_SANM_DATA oldMap = old;
      v->Storage().Free_demMap8(&oldMap);
      v->Storage().Free_floatArray(old.heights);
      if (old.noData) v->Storage().Free_floatArray(old.noData);
    }
  } else if (v->errorCount == 0) {
    ++v->errorCount;
  }
  if (v->errorCount) {
    v->errorCount = 0;
    v->viewAbort = 0;
    dropProxy();
    if (g->heights) v->Storage().Free_floatArray(g->heights);
    rwdem->Free_NoData_Cells(g);
    v->Storage().Free_demMap8(g);
    *g = old;
    g->proxyChunk = nullptr;
    if (m->demView) *m->demView = oldView;
    rwdem->Check_DEM_Min_Max();
    rwdem->Create_SANM_DXF_Data(0);
  }
  if (m->demActive == 2) v->View().MainForm_Hide_demScrollbars();
  m->firstDXF = m->drawDXF = g->proxyChunk;
  v->Storage().Put_firstDXF_In_Layers();
  v->Geometry().Calculate_dwgDXF_Min_Max();
  Allocate_demMap_saLive();
  keptDemActive.Restore();
  m->viewOpen = 0;
  m->viewSetupState = 0;
  View_3D();
  v->TerrainTools().DemDlg_UpdateMenuItems();
  v->SetCursor_ScreenDefault();
}
