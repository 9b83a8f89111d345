// The grid record's upkeep that every grid reader shares: header reset,
// height range, the proxy layer and chunk, and the no-data fill.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "formats/kit/mesh_common.h"
#include "formats/terrain/rwdem.h"
#include "io/io_settings.h"
#include "io/read_budget.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/given_names.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/vcl/message_box_codes.h"

namespace {
// The landscape program's own colours, which a grid starts with.
constexpr int32_t kLandscapeColors[12] = {0xF0F0F0, 0x6090D0, 0xE0E0E0, 0x707070, 0xB0B0B0, 0x202020,
                                          0x608040, 0x102000, 0x40557B, 0x10254B, 0xB0A090, 0x201000};
constexpr uint16_t kColorBands16[6] = {2, 0, 8, 4, 12, 0};
constexpr uint16_t kColorBands32[6] = {2, 0, 16, 8, 24, 0};
constexpr uint16_t kColorMap16[16] = {0x235, 0xDDE, 0x9BD, 0x457, 0x110, 0x230, 0x453, 0x674,
                                      0x210, 0x432, 0x654, 0x987, 0x111, 0x444, 0x777, 0xAAA};
constexpr uint16_t kColorMap32[32] = {0x235, 0xDDE, 0x9BD, 0x7AD, 0x69D, 0x346, 0x457, 0x568, 0x110, 0x110, 0x220,
                                      0x230, 0x341, 0x453, 0x563, 0x674, 0x210, 0x321, 0x432, 0x543, 0x654, 0x765,
                                      0x876, 0x987, 0x222, 0x333, 0x444, 0x555, 0x666, 0x777, 0x888, 0x999};
constexpr int32_t kVistaPalette[33] = {0x909090, 0x9F9F9F, 0x606070, 0x606060, 0, 0, 0, 0, 0, 0x3A3A73, 0x505090,
                                       0x306020, 0x406030, 0x506030, 0x506040, 0x908060, 0x908070, 0x908060,
                                       0x908070, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0x9A9595, 0x959A95,
                                       0x95959A, 0x989898, 0x908050, 0x313173, 0x424273, 0x525294, 0x6868A8,
                                       0x8080C0};
}  // namespace

void TRwdem::Set_SANM_Defaults() {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g) return;
  g->inputType = v.set.io.inputType;
  my_strcpy(g->filePath, sizeof g->filePath, v.inputPath);
  g->holeFill = kHoleFillNeighbours;
  g->headerValueA = 0;
  g->headerWordA = 0;
  g->headerWordB = 1;
  g->headerWordC = 0;
  g->fileUtmX = g->fileUtmY = 0;
  g->utmX = g->utmY = 0;
  g->cornerX = g->cornerY = g->cornerUnitsPerSpacing = 0;
  g->cornerKind = 0;
  std::memcpy(g->landscapeColors, kLandscapeColors, sizeof kLandscapeColors);
  std::memcpy(g->colorBands16, kColorBands16, sizeof kColorBands16);
  std::memcpy(g->colorBands32, kColorBands32, sizeof kColorBands32);
  std::memcpy(g->colorMap16, kColorMap16, sizeof kColorMap16);
  std::memcpy(g->colorMap32, kColorMap32, sizeof kColorMap32);
  std::memcpy(g->vistaPalette, kVistaPalette, sizeof kVistaPalette);
}

namespace {
// Lowest and highest height of rows s..n, columns w..e: of the real cells,
// or of every cell when `holesToo` (a range of holes alone has no other).
struct THeightRange {
  double lo = 0, hi = 0;
  bool seen = false;
};
THeightRange Height_Range(const tag_SANM_DATA& g, int64_t w, int64_t e, int64_t s, int64_t n, bool holesToo) {
  THeightRange k;
  for (int64_t r = std::max<int64_t>(s, 0); r <= n && r < g.rows; ++r)
    for (int64_t c = std::max<int64_t>(w, 0); c <= e && c < g.columns; ++c) {
      if (!holesToo && g.Hole(r, c)) continue;
      const double h = g.Height(r, c);
      k.lo = k.seen ? std::min(k.lo, h) : h;
      k.hi = k.seen ? std::max(k.hi, h) : h;
      k.seen = true;
    }
  return k;
}
THeightRange Real_Height_Range(const tag_SANM_DATA& g, int64_t w, int64_t e, int64_t s, int64_t n) {
  const THeightRange k = Height_Range(g, w, e, s, n, false);
  return k.seen ? k : Height_Range(g, w, e, s, n, true);
}
}  // namespace

// The range comes from the real cells: a hole's fill is no height.
void TRwdem::Check_DEM_Min_Max() {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || !g->heights || g->rows <= 0 || g->columns <= 0) return;
  // Every edit ends here: the holes take their fill from the heights as they now are.
  Refill_Holes(*g);
  const THeightRange all = Real_Height_Range(*g, 0, g->columns - 1, 0, g->rows - 1);
  const bool whole = g->regionWest <= 0 && g->regionSouth <= 0 && g->regionEast >= g->columns - 1 &&
                     g->regionNorth >= g->rows - 1;
  const THeightRange region =
      whole ? all : Real_Height_Range(*g, g->regionWest, g->regionEast, g->regionSouth, g->regionNorth);
  const double lo = all.lo, hi = all.hi, rlo = region.lo, rhi = region.hi;
  g->minimum = lo;
  g->maximum = hi;
  g->regionMinimum = rlo;
  g->regionMaximum = rhi;
  g->flipSum = ((hi - lo) / 2 + lo) * 2;
  if (v.currentModel->firstDXF) {
    Set_SANM_DXF_Data_Vertexs(g);
    v.Geometry().Calculate_dwgDXF_Min_Max();
    v.Geometry().Set_objCenterPoint();
  }
}

void TRwdem::Scale_DEM() {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || !g->heights || !(v.demScaleFactor > 0)) return;
  const float f = my_double_to_float(v.demScaleFactor);
  for (int64_t r = 0; r < g->rows; ++r) {
    float* row = g->heights + r * g->side;
    for (int64_t c = 0; c < g->columns; ++c) row[c] *= f;
  }
  Check_DEM_Min_Max();
}

void TRwdem::Set_SANM_DXF_Data_Vertexs(tag_SANM_DATA* g) {
  if (!g || !g->proxyChunk || !g->proxyChunk->vertexs) return;
  const double dx = g->xSpacing, dy = g->ySpacing;
  const double x[4] = {dx * g->regionWest, dx * g->regionEast, dx * g->regionWest, dx * g->regionEast};
  const double y[4] = {dy * g->regionSouth, dy * g->regionSouth, dy * g->regionNorth, dy * g->regionNorth};
  const double z[4] = {g->minimum, g->minimum, g->minimum, g->maximum};
  for (int i = 0; i < 4 && i < g->proxyChunk->vertexCount; ++i)
    if (tag_FVECTOR* p = Get_Vertex(g->proxyChunk->vertexs, i)) {
      p->x = x[i];
      p->y = y[i];
      p->z = z[i];
    }
}

void TRwdem::Create_SANM_DXF_Data(int unique) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_SANM_DATA* g = m ? m->currentGrid : nullptr;
  if (!g || !g->heights) return;
  // The grid's name as the file gives it, else its file's.
  std::string base;
  if (g->name[0]) {
    base = g->name;
  } else if (v.inputPath[0]) {
    char drive[3], dir[256], name[256], ext[256];
    if (my_fnsplit(v.inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext))
      base.assign(name, std::min<size_t>(std::strlen(name), 63));
  }
  if (base.empty()) base = "Landscape";
  std::string wanted = base;
  if (unique)
    for (int n = 1; v.Layers().Layer_Bearing(Layer_Name_For(wanted).c_str()); ++n)
      wanted = base + "_" + std::to_string(n);
  if (tag_DXF_LAYER* l = v.Layers().Find_Layer_Given(kLayerByName, wanted)) {
    l->origLD.colorNumber = 7;
    l->used = l->display = 1;
    tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, l);
    if (!c) {
      v.Layers().Free_One_Layer(l, kDeleteLayerNode);
    } else {
      g->proxyChunk = c;
      g->proxyLayer = l;
      c->layer = l;
      c->vertexCount = 4;
      c->edgeCount = 5;
      c->faceCount = 2;
      v.Storage().Alloc_Vertexs(c);
      v.Storage().Alloc_Edges(c);
      v.Storage().Alloc_Connects(c);
      if (v.errorCount == 0) {
        Set_SANM_DXF_Data_Vertexs(g);
        static const int kEdges[5][2] = {{1, 0}, {0, 2}, {2, 3}, {3, 1}, {2, 1}};
        for (int e = 0; e < 5; ++e) Mesh_Edge(c, e, kEdges[e][0], kEdges[e][1]);
        Mesh_Face(c, 0, 0, 1, 4, 1, 0, 2);
        Mesh_Face(c, 1, 2, 3, 4, 2, 3, 1);
      }
    }
  }
  // Raised once the heights exist: a failure above was counted, and the
  // read's after-step discards the work area.
  m->demActive = 1;
}

// ---- no-data fill ----

namespace {
bool Is_NoData(float h, float x) { return std::fabs(double(h - x)) < 1e-6; }

// Fills the missing cells of one line of n cells, cell k at index
// first + k * stride: a leading run takes the first height, an inner run is
// interpolated, a trailing run takes the last height. `missing(i)` tells
// whether cell i still waits for its fill, `filled(i)` that it has it.
template <class Missing, class Filled>
void Fill_Line(float* h, int64_t first, int64_t n, int64_t stride, const Missing& missing, const Filled& filled) {
  auto at = [&](int64_t k) { return first + k * stride; };
  int64_t b = -1;
  for (int64_t m = 0; m < n; ++m) {
    if (missing(at(m))) continue;
    const float hm = h[at(m)];
    if (b < 0) {
      for (int64_t d = 0; d < m; ++d) h[at(d)] = hm, filled(at(d));
    } else if (m - b > 1) {
      const double hb = h[at(b)];
      const double slope = (double(hm) - hb) / double(m - b);
      for (int64_t d = b + 1; d < m; ++d) h[at(d)] = my_double_to_float(hb + slope * double(d - b)), filled(at(d));
    }
    b = m;
  }
  if (b >= 0)
    for (int64_t d = b + 1; d < n; ++d) h[at(d)] = h[at(b)], filled(at(d));
}

template <class Missing>
int64_t Missing_Count(int64_t first, int64_t n, int64_t stride, const Missing& missing) {
  int64_t k = 0;
  for (int64_t i = 0; i < n; ++i) k += missing(first + i * stride) ? 1 : 0;
  return k;
}

// The fill of a grid's missing cells from their neighbours: rows first (row
// 0 whenever it has data at all, other rows only when fewer than a fifth of
// their cells are missing), then columns likewise; what is left takes the
// lowest height with data (0 when there is none).
template <class Missing, class Filled>
void Fill_From_Neighbours(float* h, int64_t R, int64_t C, int64_t S, const Missing& missing, const Filled& filled) {
  for (int64_t r = 0; r < R; ++r) {
    const int64_t n = Missing_Count(r * S, C, 1, missing);
    if (n > 0 && (r == 0 ? n < C : n < C / 5)) Fill_Line(h, r * S, C, 1, missing, filled);
  }
  for (int64_t c = 0; c < C; ++c) {
    const int64_t n = Missing_Count(c, R, S, missing);
    if (n > 0 && n < R / 5) Fill_Line(h, c, R, S, missing, filled);
  }
  bool any = false;
  float lowest = 0;
  for (int64_t r = 0; r < R; ++r)
    for (int64_t c = 0; c < C; ++c)
      if (!missing(r * S + c) && (!any || h[r * S + c] < lowest)) lowest = h[r * S + c], any = true;
  for (int64_t r = 0; r < R; ++r)
    for (int64_t c = 0; c < C; ++c)
      if (missing(r * S + c)) h[r * S + c] = lowest, filled(r * S + c);
}
}  // namespace

void TRwdem::Replace_DEM_NoData(float x) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || !g->heights || g->rows <= 0 || g->columns <= 0) return;
  const int64_t R = g->rows, C = g->columns, S = g->side;
  float* h = g->heights;
  auto isNoData = [&](int64_t i) { return Is_NoData(h[i], x); };
  int64_t total = 0;
  for (int64_t r = 0; r < R; ++r) total += Missing_Count(r * S, C, 1, isNoData);
  if (total == 0) return;
  // The grid remembers its holes: the fill is for the mesh and the view, and
  // is made again from them after every edit.
  if (float* holes = NoData_Cells()) {
    for (int64_t r = 0; r < R; ++r)
      for (int64_t c = 0; c < C; ++c)
        if (isNoData(r * S + c) && !holes[r * S + c]) {
          holes[r * S + c] = 1;
          ++g->noDataCount;
        }
    Refill_Holes(*g);
    return;
  }
  Fill_From_Neighbours(h, R, C, S, isNoData, [](int64_t) {});
}

void TRwdem::Refill_Holes(tag_SANM_DATA& g) {
  if (!g.Holds_Grid() || !g.noData || g.noDataCount <= 0) return;
  const int64_t R = g.rows, C = g.columns, S = g.side;
  float* h = g.heights;
  float* holes = g.noData;
  if (g.holeFill == kHoleFillNeighbours) {
    // A hole that has its fill is marked -1 until the fill is done.
    Fill_From_Neighbours(
        h, R, C, S, [holes](int64_t i) { return holes[i] > 0; }, [holes](int64_t i) { holes[i] = -1; });
    for (int64_t r = 0; r < R; ++r)
      for (int64_t c = 0; c < C; ++c)
        if (holes[r * S + c] != 0) holes[r * S + c] = 1;
    return;
  }
  float fill = 0;
  if (g.holeFill == kHoleFillLowest) {
    bool any = false;
    for (int64_t r = 0; r < R; ++r)
      for (int64_t c = 0; c < C; ++c)
        if (!holes[r * S + c] && (!any || h[r * S + c] < fill)) fill = h[r * S + c], any = true;
  }
  for (int64_t r = 0; r < R; ++r)
    for (int64_t c = 0; c < C; ++c)
      if (holes[r * S + c]) h[r * S + c] = fill;
}

float* TRwdem::NoData_Cells() {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || !g->heights || g->heightCount <= 0 || g->heightCount > INT32_MAX) return nullptr;
  if (g->noData) return g->noData;
  // The map of holes is as large as the heights: a read weighs it as it does them.
  if (Read_Budget().Open() &&
      !Read_Budget_Take_Bytes(v, g->heightCount, sizeof(float), "The no-data cells of this elevation grid"))
    return nullptr;
  g->noData = v.Storage().Alloc_floatArray(int(g->heightCount));
  g->noDataCount = 0;
  if (g->noData) std::fill_n(g->noData, g->heightCount, 0.0f);
  return g->noData;
}

std::string TRwdem::Holes_Line(bool atZero) const {
  const tag_SANM_DATA* g = vexa_->currentModel ? vexa_->currentModel->currentGrid : nullptr;
  if (!g || !g->heights || !g->noData || g->noDataCount <= 0) return {};
  // A grid of holes only has no neighbour to fill from: the fill is 0.
  const bool allHoles = g->noDataCount >= int64_t(g->rows) * g->columns;
  return std::to_string(g->noDataCount) + (g->noDataCount == 1 ? " cell holds" : " cells hold") +
         " no height in the file: the mesh and the view show " + (g->noDataCount == 1 ? "it" : "them") +
         (atZero || allHoles ? " at 0" : " filled from their neighbours") + ", and an ArcInfo grid written keeps " +
         (g->noDataCount == 1 ? "it as a hole." : "them as holes.");
}

void TRwdem::Say_Read_Changes(const std::string& lines, const char* title) {
  TVexaBase& v = *vexa_;
  if (lines.empty() || v.errorCount) return;
  v.aka_MessageBox((std::string(v.inputPath) + lines).c_str(), title, MB_ICONWARNING);
}

bool TRwdem::Spacing_Spans(double spacing, int64_t count) {
  return std::isfinite(spacing) && spacing > 0 && spacing * double(std::max<int64_t>(count, 1)) <= FLT_MAX;
}

std::string TRwdem::Unused_Spacing_Line(const char* name, double value, const char* source, int64_t count,
                                        const char* lines, const std::string& taken) {
  char line[400];
  my_sprintf(line, sizeof line, "\nThe %s %.10g of %s is no spacing of its %lld %s: they were taken %s.", name, value,
             source, static_cast<long long>(count), lines, taken.c_str());
  return line;
}

std::string TRwdem::Left_Over_Line(int64_t count, const char* unit, const std::string& size) {
  if (count <= 0) return {};
  return "\nThe file holds " + std::to_string(count) + " " + unit + (count == 1 ? "" : "s") + " past " + size + ": " +
         (count == 1 ? "it was" : "they were") + " left out.";
}

std::string TRwdem::Usable_Spacings(const TGivenSpacing& x, const TGivenSpacing& y, int64_t columns, int64_t rows,
                                    double fallback, double* dx, double* dy) {
  const bool xOk = Spacing_Spans(x.metres, columns), yOk = Spacing_Spans(y.metres, rows);
  *dx = xOk ? x.metres : fallback;
  *dy = yOk ? y.metres : fallback;
  char taken[80];
  my_sprintf(taken, sizeof taken, "%.10g apart", fallback);
  // One value for both axes that is no spacing is said once.
  if (!xOk && !yOk && std::strcmp(x.name, y.name) == 0 &&
      (x.given == y.given || (std::isnan(x.given) && std::isnan(y.given))))
    return Unused_Spacing_Line(x.name, x.given, "the header", columns, ("x " + std::to_string(rows) + " cells").c_str(),
                               taken);
  std::string said;
  if (!xOk) said += Unused_Spacing_Line(x.name, x.given, "the header", columns, "columns", taken);
  if (!yOk) said += Unused_Spacing_Line(y.name, y.given, "the header", rows, "rows", taken);
  return said;
}

void TRwdem::Free_NoData_Cells(tag_SANM_DATA* g) {
  if (!g) return;
  if (g->noData) vexa_->Storage().Free_floatArray(g->noData);
  g->noData = nullptr;
  g->noDataCount = 0;
}

// ---- the steps every grid reader shares ----

bool TRwdem::Setup_Grid(int64_t columns, int64_t rows, double dx, double dy) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g) return false;
  Set_SANM_Defaults();
  Free_NoData_Cells(g);
  // Sizes beyond 32 bits never reach the record: they are no grid.
  if (columns <= 0 || rows <= 0 || columns > INT32_MAX || rows > INT32_MAX) {
    ++v.errorCount;
    return false;
  }
  g->columns = int32_t(columns);
  g->rows = int32_t(rows);
  g->regionWest = g->savedWest = 0;
  g->regionEast = g->savedEast = g->columns - 1;
  g->regionSouth = g->savedSouth = 0;
  g->regionNorth = g->savedNorth = g->rows - 1;
  g->xSpacing = dx;
  g->ySpacing = dy;
  g->textureSizeU = g->columns;
  g->textureSizeV = g->rows;
  g->textureOffsetU = g->textureOffsetV = 0;
  g->originX = g->originY = 0;
  Alloc_demHeights();
  return g->heights != nullptr;
}

void TRwdem::Finish_Grid(bool noDataFill, float noData) {
  TVexaBase& v = *vexa_;
  if (noDataFill) Replace_DEM_NoData(noData);
  if (v.errorCount == 0) Check_DEM_Min_Max();
  if (v.errorCount == 0) Create_SANM_DXF_Data(1);
  // A grid that never got its layer is no grid: nothing of it stays.
  if (v.errorCount && !v.currentModel->demActive) Free_SANM_Data(v.currentModel->currentGrid);
}

void TRwdem::Set_Grid_Place(int kind, double x, double y, double unitsPerSpacing) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || (kind != 1 && kind != 2) || !std::isfinite(x) || !std::isfinite(y) || !(unitsPerSpacing > 0) ||
      !std::isfinite(unitsPerSpacing))
    return;
  g->cornerKind = kind;
  g->cornerX = x;
  g->cornerY = y;
  g->cornerUnitsPerSpacing = unitsPerSpacing;
}

int TRwdem::Reader_Dialog(int (TDialogsPart::*runner)()) {
  TVexaBase& v = *vexa_;
  const int answer = v.quietMode || v.unattendedRun ? 1 : (v.Dialogs().*runner)();
  // Answered: the read takes the work area held for the question.
  if (answer) v.Io().Begin_Building();
  return answer;
}
