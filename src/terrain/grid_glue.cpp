// The core's side of the elevation view: the 2D map's pixel-to-cell rule,
// the read-out under the mouse, the region and texture window, the 3D
// drawing of the grid and the forwarders to the view and the pages.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/terrain/rwdem.h"
#include "geometry/geometry_part.h"
#include "model/model_part.h"
#include "render/render_part.h"
#include "terrain/terrain_tools_part.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_records.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {
// The codes double as regionState values: 2 to 5 name the side the next boundary goes to, 1 is a
// region that was set, 0 none. Their order matters too, since Clear_DEM_Region_Boundary takes a
// code up to kRegionEastSide as a west or east side.
constexpr int kRegionWestSide = 2, kRegionEastSide = 3, kRegionSouthSide = 4, kRegionNorthSide = 5;
// A region is at least 12 cells wide and high.
constexpr int kRegionGap = 10, kRegionSetterGap = 15;
}  // namespace

TTerrainToolsPart::TTerrainToolsPart(TVexaBase& core) : core(core) {}

// The map shows one cell per pixel, and blitLeft shows column regionWest + scrollX. With blitLeft
// 8, regionWest 20 and scrollX 5, pixel 10 is column 27. The result is not clamped, so a pixel
// beside the grid gives a column below 0 or past the last; callers must test the range before they
// index heights.
int TTerrainToolsPart::Get_demX(int x) {
  const tag_OBJECT_DATA* m = core.currentModel;
  if (!m->currentGrid || !m->demView) return -1;
  return x - m->demView->blitLeft + m->currentGrid->regionWest + m->demView->scrollX;
}

// Rows count northwards while pixels count downwards, so y is subtracted. With blitBottom 99,
// blitHeight 100, regionNorth 199 and no scroll, pixel 0 is row 199 and pixel 99 is row 100; a
// scrollY of 5 makes them 194 and 95. Not clamped either.
int TTerrainToolsPart::Get_demY(int y) {
  const tag_OBJECT_DATA* m = core.currentModel;
  if (!m->currentGrid || !m->demView) return -1;
  const tag_DEM_VIEW* d = m->demView;
  return d->blitBottom - y + m->currentGrid->regionNorth + 1 - d->blitHeight - d->scrollY;
}

void TViewPart::ShowDemPosition(int x, int y) {
  const tag_OBJECT_DATA* m = core.currentModel;
  const tag_SANM_DATA* g = m->currentGrid;
  const tag_DEM_VIEW* d = m->demView;
  if (!g || !d) return;
  std::string east, north, height;
  // The outline itself counts as outside. There the three texts stay empty, which blanks the
  // read-out.
  if (x > d->outlineLeft && x < d->outlineRight && y > d->outlineTop && y < d->outlineBottom) {
    const int c = core.TerrainTools().Get_demX(x), r = core.TerrainTools().Get_demY(y);
    // The heights pointer and the range are settled here once; both Height and Hole below are
    // reached only when this holds.
    const bool on = g->heights && c >= 0 && r >= 0 && c < g->columns && r < g->rows;
    const double h = on ? g->Height(r, c) : 0.0;
    // Distances are measured from the grid's first column and row, not from cornerX and cornerY:
    // column 12 at a spacing of 30 reads 360.
    east = core.FormatCommaFloat(core.set.look.dropZerosDisplay, 2, c * g->xSpacing).c_str();
    north = core.FormatCommaFloat(core.set.look.dropZerosDisplay, 2, r * g->ySpacing).c_str();
    // A hole's stored height is only its fill, never shown as a height.
    height = on && g->Hole(r, c) ? "NoData" : core.FormatCommaFloat(core.set.look.dropZerosDisplay, 6, h).c_str();
  }
  // The lake page takes the read-out while it is open, even if the elevation page is open as well.
  if (MakeLakeDlg)
    MakeLakeDlg->SetText(east.c_str(), north.c_str(), height.c_str());
  else if (DemDlg)
    DemDlg->Set_ENH_Text(east.c_str(), north.c_str(), height.c_str());
}

// ---- the region ---------------------------------------------------------------------------------

namespace {
// A side set or cleared: the region is shown again with its new range.
void Dem_Region_Side_Set(TVexaBase& v, tag_SANM_DATA& g) {
  v.SetCursor_WindowDefault();
  // State 1 ends the picking of a side: Set_DEM_Region_Boundary ignores calls while the state is
  // below 2.
  g.regionState = 1;
  v.SetCursor_ScreenBusy();
  v.TerrainTools().aka_Check_DEM_Min_Max();
  v.TerrainTools().Draw_DEM_Region();
  v.SetCursor_ScreenDefault();
  v.TerrainTools().DemDlg_UpdateMenuItems();
}
}  // namespace

void TTerrainToolsPart::aka_Check_DEM_Min_Max() {
  if (rwdem) rwdem->Check_DEM_Min_Max();
}

void TTerrainToolsPart::aka_Scale_DEM() {
  const tag_SANM_DATA* g = core.currentModel->currentGrid;
  // Written as a negated comparison so that a NaN factor is refused along with zero and negative
  // ones.
  if (!rwdem || !g || !g->heights || !(core.demScaleFactor > 0)) return;
  core.Commands().Cm_DemBrush_Clear();
  rwdem->Scale_DEM();
}

// Zeroing viewSetupState between closing and opening makes the viewer set itself up anew instead
// of keeping the former setup.
void TTerrainToolsPart::Refit_DEM_View() {
  core.View().aka_Close_Viewer(0);
  core.currentModel->viewSetupState = 0;
  core.View().aka_Open_Viewer();
  core.View().aka_View_3D();
}

// Moves the one side that regionState names, to a map pixel or, with pixels 0, to a cell. Both
// coordinates must lie on the grid although only one is used, so callers pass 0 for the other. A
// refused position returns before anything changes, leaving the side still to be picked.
void TViewPart::Set_DEM_Region_Boundary(int a, int b, int pixels) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_SANM_DATA* g = m->currentGrid;
  tag_DEM_VIEW* d = m->demView;
  if (!g || g->regionState < 2) return;
  const int column = pixels ? core.TerrainTools().Get_demX(a) : a, row = pixels ? core.TerrainTools().Get_demY(b) : b;
  if (column < 0 || column >= g->columns || row < 0 || row >= g->rows) return;
  // Worked on as copies because there may be no view; only the axis of the moved side is reset.
  int scrollX = d ? d->scrollX : 0, scrollY = d ? d->scrollY : 0;
  switch (g->regionState) {
    case kRegionWestSide:
      // Measured against the saved opposite side, as the working one may span the whole grid. With
      // savedEast 100, column 90 is refused and 89 accepted, which leaves columns 89 to 100,
      // twelve in all.
      if (column >= g->savedEast - kRegionGap) return;
      g->regionWest = g->savedWest = column;
      scrollX = 0;
      break;
    case kRegionEastSide:
      if (column <= g->savedWest + kRegionGap) return;
      g->regionEast = g->savedEast = column;
      scrollX = 0;
      break;
    case kRegionSouthSide:
      if (row >= g->savedNorth - kRegionGap) return;
      g->regionSouth = g->savedSouth = row;
      scrollY = 0;
      break;
    case kRegionNorthSide:
      if (row <= g->savedSouth + kRegionGap) return;
      g->regionNorth = g->savedNorth = row;
      scrollY = 0;
      break;
    default: return;
  }
  if (d) d->scrollX = scrollX, d->scrollY = scrollY;
  Dem_Region_Side_Set(core, *g);
}

// A value too close to the east side is moved away rather than refused: with savedEast 100, 95
// becomes 85. regionState must be set before the call, since Set_DEM_Region_Boundary reads the
// side from it.
void TTerrainToolsPart::Set_DEM_Region_West(int v) {
  tag_SANM_DATA* g = core.currentModel->currentGrid;
  if (!g) return;
  if (v >= g->savedEast - kRegionGap) v = g->savedEast - kRegionSetterGap;
  g->regionState = kRegionWestSide;
  core.View().Set_DEM_Region_Boundary(std::max(v, 0), 0, 0);
}
void TTerrainToolsPart::Set_DEM_Region_East(int v) {
  tag_SANM_DATA* g = core.currentModel->currentGrid;
  if (!g) return;
  if (v <= g->savedWest + kRegionGap) v = g->savedWest + kRegionSetterGap;
  // Clamped after the push away from the west side, which can itself run past the last column.
  if (v >= g->columns) v = g->columns - 1;
  g->regionState = kRegionEastSide;
  core.View().Set_DEM_Region_Boundary(v, 0, 0);
}
// Works as the west setter does, on rows; column 0 is passed only to satisfy the range test.
void TTerrainToolsPart::Set_DEM_Region_South(int v) {
  tag_SANM_DATA* g = core.currentModel->currentGrid;
  if (!g) return;
  if (v >= g->savedNorth - kRegionGap) v = g->savedNorth - kRegionSetterGap;
  g->regionState = kRegionSouthSide;
  core.View().Set_DEM_Region_Boundary(0, std::max(v, 0), 0);
}
void TTerrainToolsPart::Set_DEM_Region_North(int v) {
  tag_SANM_DATA* g = core.currentModel->currentGrid;
  if (!g) return;
  if (v <= g->savedSouth + kRegionGap) v = g->savedSouth + kRegionSetterGap;
  if (v >= g->rows) v = g->rows - 1;
  g->regionState = kRegionNorthSide;
  core.View().Set_DEM_Region_Boundary(0, v, 0);
}

// Puts one side back to the grid's edge, in the working and the saved range alike. The state
// becomes 1 afterwards, even when the last narrowed side was cleared.
void TTerrainToolsPart::Clear_DEM_Region_Boundary(int side) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_SANM_DATA* g = m->currentGrid;
  tag_DEM_VIEW* d = m->demView;
  if (!g || g->regionState == 0) return;
  switch (side) {
    case kRegionWestSide: g->regionWest = g->savedWest = 0; break;
    case kRegionEastSide: g->regionEast = g->savedEast = g->columns - 1; break;
    case kRegionSouthSide: g->regionSouth = g->savedSouth = 0; break;
    case kRegionNorthSide: g->regionNorth = g->savedNorth = g->rows - 1; break;
    default: return;
  }
  if (d) (side <= kRegionEastSide ? d->scrollX : d->scrollY) = 0;
  Dem_Region_Side_Set(core, *g);
}

// Only reads regionState: non-zero brings the saved sides back, zero shows the whole grid. The
// saved sides are left alone in both cases, so the region can return later.
void TTerrainToolsPart::DEM_Region_Switch() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_SANM_DATA* g = m->currentGrid;
  if (!g) return;
  if (g->regionState) {
    g->regionWest = g->savedWest, g->regionEast = g->savedEast;
    g->regionSouth = g->savedSouth, g->regionNorth = g->savedNorth;
  } else {
    g->regionWest = 0, g->regionEast = g->columns - 1;
    g->regionSouth = 0, g->regionNorth = g->rows - 1;
  }
  // An offset into the former range could point outside the new one.
  if (m->demView) m->demView->scrollX = m->demView->scrollY = 0;
  core.SetCursor_ScreenBusy();
  aka_Check_DEM_Min_Max();
  Draw_DEM_Region();
  core.SetCursor_ScreenDefault();
}

// Does nothing while a measurement is under way or no view is open, so callers may change the grid
// first and call this regardless.
void TTerrainToolsPart::Draw_DEM_Region() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->viewOpen || core.set.view.measureMode == kMeasureOn || core.set.view.measureMode == kMeasureContinue) return;
  // Keep this order: the extent, centre and viewpoint are refreshed after the vertices are
  // rewritten, and the map's size and borders before it is drawn.
  if (rwdem && m->currentGrid) rwdem->Set_SANM_DXF_Data_Vertexs(m->currentGrid);
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.Geometry().Set_viewpoint();
  core.View().Set_DEM_BlitSize_saLive();
  core.View().Set_DEM_2D_Borders_saLive();
  core.View().Draw_DEM();
}

namespace {
// One side of the texture window: `set` changes the grid, then the map and the page follow.
template <class F>
void Dem_Texture_Window(TVexaBase& v, F set) {
  tag_SANM_DATA* g = v.currentModel->currentGrid;
  // Without a grid the change is dropped and neither the map nor the page is refreshed.
  if (!g) return;
  set(*g);
  v.TerrainTools().Draw_DEM_Region();
  v.TerrainTools().DemDlg_UpdateMenuItems();
}
}  // namespace

// The window is at least the grid; the offset keeps the grid inside it.
void TTerrainToolsPart::Set_DEM_Texture_SizeU(int n) {
  Dem_Texture_Window(core, [n](tag_SANM_DATA& g) { g.textureSizeU = std::max(n, g.columns); });
}
void TTerrainToolsPart::Set_DEM_Texture_SizeV(int n) {
  Dem_Texture_Window(core, [n](tag_SANM_DATA& g) { g.textureSizeV = std::max(n, g.rows); });
}
void TTerrainToolsPart::Set_DEM_Texture_OffsetU(int n) {
  Dem_Texture_Window(core, [n](tag_SANM_DATA& g) {
    // The outer max comes last so that a window smaller than the grid, whose difference is
    // negative, still gives 0. With a window of 256 over 200 columns, an offset of 80 becomes 56.
    g.textureOffsetU = std::max(std::min(n, g.textureSizeU - g.columns), 0);
  });
}
void TTerrainToolsPart::Set_DEM_Texture_OffsetV(int n) {
  Dem_Texture_Window(core, [n](tag_SANM_DATA& g) {
    g.textureOffsetV = std::max(std::min(n, g.textureSizeV - g.rows), 0);
  });
}

// ---- 3D drawing -------------------------------------------------------------------------------------

void TViewPart::Draw_DEM_3D() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->viewOpen) return;
  if (m->openGLViewShown)
    core.Render().MainForm_OGL_RenderScene();
  else
    core.TerrainTools().Soft_Draw_DEM_3D();
}

// Paints the grid as strips between neighbouring sampled rows, from far to near, into the back
// bitmap and copies it to the screen at the end. Just two rows of transformed points are held at a
// time.
void TTerrainToolsPart::Soft_Draw_DEM_3D() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_SANM_DATA* g = m->currentGrid;
  if (core.set.view.drawingSuspended || !m->viewOpen || !g || !g->heights || g->rows <= 0 || g->columns <= 0) return;
  if (!viewbase || !viewbase->backTBM || !viewbase->appTBM) return;
  // Cleared so that an abort left from an earlier drawing does not stop this one at the first
  // test.
  core.errorCount = 0;
  core.viewAbort = 0;
  viewbase->Clear_backTBM();
  viewbase->Set_DEM_Dib_Colors(viewbase->backTBM);
  core.View().softPaletteMode = 2;
  core.View().aka_Calculate_Projections();
  core.View().MainForm_Hide_demScrollbars();
  if (core.viewAbort) return;
  // The region is cut to the grid because fill indexes heights without a test of its own.
  const int W = std::max(g->regionWest, 0), E = std::min(g->regionEast, g->columns - 1);
  const int S = std::max(g->regionSouth, 0), N = std::min(g->regionNorth, g->rows - 1);
  if (E < W || N < S) return;
  // At least 1: the step is a divisor below and also advances the row loop, which would never end
  // with 0.
  const int step = std::max(core.View().aka_Get_demWriteStep(), 1);
  // Columns 0 to 10 at step 3 give 4 points: 0, 3, 6 and 9. Columns beyond the last whole step are
  // not drawn.
  const int count = (E - W) / step + 1;
  std::vector<tag_DEM_DRAW_POINT> rows[2];
  rows[0].assign(size_t(count), tag_DEM_DRAW_POINT{});
  rows[1].assign(size_t(count), tag_DEM_DRAW_POINT{});
  // Far rows first: the nearer strips paint over them.
  const bool reverse = core.Geometry().viewMatrix[1][1] > -0.0001;
  auto fill = [&](std::vector<tag_DEM_DRAW_POINT>& row, int r, double y) {
    for (int i = 0; i < count; ++i) {
      const int c = W + i * step;
      tag_DEM_DRAW_POINT& p = row[size_t(i)];
      p = {};
      p.point.x = c * g->xSpacing;
      p.point.y = y;
      p.point.z = g->heights[int64_t(r) * g->side + c];
      // The colour map is stored north row first, so with a height of 100 grid row 0 is map row
      // 99. A cell the map doesn't cover takes 244, the no-data pen's index.
      const int64_t mapRow = int64_t(g->demMapHeight) - 1 - r;
      p.paletteIndex = g->demMap8 && mapRow >= 0 && mapRow < g->demMapHeight && c < g->demMapRowBytes
                           ? g->demMap8[mapRow * g->demMapRowBytes + c]
                           : 244;
      // Transformed in place, so the grid coordinates must be complete before this.
      core.Geometry().Matrix_SPoint_Multiply(&p.point, core.Geometry().viewMatrix);
    }
  };
  // Drawing starts at the northern row when reversed, else at the southern one; this first row has
  // no strip yet and only fills a buffer.
  int prev = 0, row = reverse ? N : S;
  double y = row * g->ySpacing;
  fill(rows[prev], row, y);
  // The abort check runs about ten times over a full grid: 500 rows give an interval of 50. A grid
  // of 10 rows or fewer never reaches it.
  const int interval = g->rows > 10 ? g->rows / 10 : 10;
  int check = interval;
  // Counts the strips in both directions, but is the row itself only when drawing northwards: from
  // 0 to 10 at step 3 that draws rows 1, 4, 7 and 10 after row 0.
  for (int t = S + 1; t <= N; t += step) {
    if (reverse) {
      row = std::max(row - step, 0);
      y -= step * g->ySpacing;
    } else {
      row = t;
      y = t * g->ySpacing;
    }
    fill(rows[1 - prev], row, y);
    const auto& older = rows[prev];
    const auto& newer = rows[1 - prev];
    // The southern row goes first in either direction, so the polygons keep the same corner order.
    if (reverse)
      viewbase->Soft_Draw_DEM_Polygons(count, newer.data(), older.data());
    else
      viewbase->Soft_Draw_DEM_Polygons(count, older.data(), newer.data());
    // The buffers trade roles without copying; the next fill overwrites the older row.
    prev = 1 - prev;
    if (t > check) {
      check += interval;
      core.Model().CheckViewAbort();
      // Leaves only the loop, so the strips painted so far are still shown.
      if (core.viewAbort) break;
    }
  }
  core.View().aka_Blit_back2main();
}

// ---- forwarders -------------------------------------------------------------------------------------

void TViewPart::MainForm_Show_demScrollbars() {
  // The forwarders test their form or page first, so core code can call them when it is not there
  // and nothing happens.
  if (MainForm) MainForm->Show_demScrollbars();
}
void TViewPart::MainForm_Hide_demScrollbars() {
  if (MainForm) MainForm->Hide_demScrollbars();
}
void TViewPart::MainForm_Set_demHScroll_Position(int position) {
  if (MainForm) MainForm->Set_demHScroll_Position(position);
}
void TViewPart::MainForm_Set_demVScroll_Position(int position) {
  if (MainForm) MainForm->Set_demVScroll_Position(position);
}

void TTerrainToolsPart::aka_Draw_DEM_Outline() {
  if (viewbase) viewbase->Draw_DEM_Outline();
}

void TTerrainToolsPart::DemDlg_UpdateMenuItems() {
  if (DemDlg) DemDlg->UpdateMenuItems();
}
void TTerrainToolsPart::DemDlg_ShowDemName(int spare) {
  if (DemDlg) DemDlg->ShowDemName(spare);
}
void TTerrainToolsPart::DemDlg_DisplayDemDimensions() {
  if (DemDlg) DemDlg->DisplayDemDimensions();
}
void TTerrainToolsPart::DemDlg_GetDemAddHeights() {
  // Without the page, demAddHeightPens keeps its former values, and those are what the pen edit
  // then adds.
  if (DemDlg) DemDlg->GetDemAddHeights();
}
void TViewPart::DemDlg_SelectDemAddColor() {
  if (DemDlg) DemDlg->SelectDemAddColor();
}

// params and args are passed with their own parentheses, so they paste straight in as the
// signature and the call. Rotate_DEM becomes aka_Rotate_DEM(int counterClockwise), calling
// viewbase->Rotate_DEM(counterClockwise) if there is a viewbase.
#define VEXA_TERRAIN_VIEW_FORWARD(name, params, args) \
  void TTerrainToolsPart::aka_##name params {                 \
    if (viewbase) viewbase->name args;                \
  }
// Each name here needs a matching aka_ declaration in TTerrainToolsPart and a method of the same
// name on the view.
VEXA_TERRAIN_VIEW_FORWARD(Flip_DEM_UD, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Flip_DEM_NS, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Flip_DEM_WE, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Rotate_DEM, (int counterClockwise), (counterClockwise))
VEXA_TERRAIN_VIEW_FORWARD(Smooth_DEM, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Load_Spare_DEM, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Clear_Spare_DEM, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Swap_DEM, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Add_Pens_To_DEM, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Smooth_demBrush, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Load_demBrush, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Delete_demBrush, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Park_demBrush, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Use_demBrush, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Copy_demBrush, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Paste_demBrush, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Move_demBrush, (int x, int y), (x, y))
VEXA_TERRAIN_VIEW_FORWARD(Flip_demBrush_UD, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Flip_demBrush_NS, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Flip_demBrush_WE, (), ())
VEXA_TERRAIN_VIEW_FORWARD(Rotate_demBrush, (int counterClockwise), (counterClockwise))
#undef VEXA_TERRAIN_VIEW_FORWARD
