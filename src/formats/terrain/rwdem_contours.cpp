// Contour lines to an elevation grid: a square grid laid over the line
// chunks, heights interpolated between where the lines cross each row, then
// each column, the two passes averaged. The grid is built beside the model
// and replaces it only once it is complete: a refused dialog, a failed
// allocation or Esc leaves the model as it was.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "view/view_part.h"

namespace {
constexpr double kEps = 1e-12;

struct TContourLines {
  std::vector<tag_CONTOUR_POINT> vertices;  // moved by the offsets
  std::vector<std::pair<int, int>> edges;   // into `vertices`
};

bool Is_Line_Chunk(const tag_DXF_DATA* c) {
  return c->edgeCount > 0 && c->edges && c->faceCount == 0 && (!c->layer || c->layer->display);
}

int Compare_pointListX(const void* a, const void* b) {
  const auto* p = *static_cast<const tag_CONTOUR_POINT* const*>(a);
  const auto* q = *static_cast<const tag_CONTOUR_POINT* const*>(b);
  if (!p || !q || std::fabs(p->x - q->x) < kEps) return 0;
  return p->x < q->x ? -1 : 1;
}
int Compare_pointListY(const void* a, const void* b) {
  const auto* p = *static_cast<const tag_CONTOUR_POINT* const*>(a);
  const auto* q = *static_cast<const tag_CONTOUR_POINT* const*>(b);
  if (!p || !q || std::fabs(p->y - q->y) < kEps) return 0;
  return p->y < q->y ? -1 : 1;
}

// Columns (or rows) over an extent at spacing d: one more when the extent
// reaches past the last whole step. 0 when the count is no size at all.
int64_t Grid_Count(double extent, double d) {
  const double n = std::trunc(extent / d) + 1;
  if (!std::isfinite(n) || n > double(INT32_MAX)) return 0;
  int64_t count = std::max<int64_t>(int64_t(n), 1);
  if (extent > double(count - 1) * d) ++count;
  return count;
}
}  // namespace

void Sort_pointListX(void* items, int count, int size) {
  if (items && count > 1) std::qsort(items, size_t(count), size_t(size), Compare_pointListX);
}
void Sort_pointListY(void* items, int count, int size) {
  if (items && count > 1) std::qsort(items, size_t(count), size_t(size), Compare_pointListY);
}

void TRwdem::Alloc_pointList() {
  if (pointList || pointListCapacity <= 0) return;
  pointList = new (std::nothrow) tag_CONTOUR_POINT[size_t(pointListCapacity)];
  if (!pointList) ++vexa_->errorCount;
  pointListCount = 0;
}

void TRwdem::Resize_pointList() {
  auto* grown = new (std::nothrow) tag_CONTOUR_POINT[size_t(pointListCapacity) + 100];
  if (!grown) {
    ++vexa_->errorCount;
    return;
  }
  std::copy(pointList, pointList + pointListCount, grown);
  delete[] pointList;
  pointList = grown;
  pointListCapacity += 100;
}

void TRwdem::Free_pointList() {
  delete[] pointList;
  pointList = nullptr;
  pointListCount = 0;
}

bool TRwdem::Add_Contour_Point(double x, double y, double z) {
  if (pointListCount >= pointListCapacity) Resize_pointList();
  if (pointListCount >= pointListCapacity) return false;
  pointList[pointListCount++] = {x, y, z};
  return true;
}

namespace {
// Where the lines meet the grid line at `level` (a row's y, or a column's x
// when `columns`): vertices on it, edges lying along it at every grid step
// strictly between their ends, and edges crossing it.
template <class Add>
bool Gather_Crossings(const TContourLines& lines, bool columns, double level, double d, int64_t steps, Add add) {
  // Along: the coordinate the grid line keeps; across: the one it runs in.
  auto along = [columns](const tag_CONTOUR_POINT& p) { return columns ? p.x : p.y; };
  auto across = [columns](const tag_CONTOUR_POINT& p) { return columns ? p.y : p.x; };
  auto put = [&](double u, double z) { return columns ? add(level, u, z) : add(u, level, z); };
  for (const tag_CONTOUR_POINT& p : lines.vertices)
    if (std::fabs(along(p) - level) < kEps && !put(across(p), p.z)) return false;
  for (const auto& [ia, ib] : lines.edges) {
    const tag_CONTOUR_POINT &a = lines.vertices[size_t(ia)], &b = lines.vertices[size_t(ib)];
    const double wa = along(a), wb = along(b), ua = across(a), ub = across(b);
    if (std::fabs(wa - wb) < kEps) {
      if (std::fabs(ua - ub) < kEps || std::fabs(wa - level) >= kEps) continue;
      const tag_CONTOUR_POINT& lo = ua < ub ? a : b;
      const tag_CONTOUR_POINT& hi = ua < ub ? b : a;
      const double uLo = across(lo), uHi = across(hi);
      const int64_t first = std::max<int64_t>(0, int64_t(std::floor(uLo / d)));
      const int64_t last = std::min<int64_t>(steps - 1, int64_t(std::ceil(uHi / d)));
      for (int64_t i = first; i <= last; ++i) {
        const double u = double(i) * d;
        if (u <= uLo || u >= uHi) continue;
        const double z = std::fabs(lo.z - hi.z) < kEps ? lo.z : lo.z + (u - uLo) * (hi.z - lo.z) / (uHi - uLo);
        if (!put(u, z)) return false;
      }
    } else if (level > std::min(wa, wb) && level < std::max(wa, wb)) {
      const double t = (level - wa) / (wb - wa);
      const double u = std::fabs(ua - ub) < kEps ? (wa < wb ? ua : ub) : ua + t * (ub - ua);
      if (!put(u, a.z + t * (b.z - a.z))) return false;
    }
  }
  return true;
}

// Walks the grid steps u = i * d along one sorted line of points and hands
// each step its height: the first point's before it, the last point's past
// it, linear between neighbours.
template <class Set>
void Walk_Points(const std::vector<const tag_CONTOUR_POINT*>& s, bool columns, int64_t steps, double d, Set set) {
  const size_t n = s.size();
  if (n == 0) return;
  auto U = [columns](const tag_CONTOUR_POINT* p) { return columns ? p->y : p->x; };
  size_t left = 0, right = n > 1 ? 1 : 0;
  for (int64_t i = 0; i < steps; ++i) {
    const double u = double(i) * d;
    for (;;) {
      const double uL = U(s[left]), uR = U(s[right]);
      if (u < uL + kEps) {
        set(i, s[left]->z);
      } else if (right + 1 >= n && u > uR - kEps) {
        set(i, s[right]->z);
      } else if (u > uR) {
        left = right++;
        continue;
      } else {
        const double span = uR - uL;
        set(i, span < kEps ? s[right]->z : s[left]->z + (u - uL) * (s[right]->z - s[left]->z) / span);
      }
      break;
    }
  }
}
}  // namespace

void TTerrainFormatsPart::aka_Convert_Contour_Lines_To_Dem() {
  if (rwdem) rwdem->Convert_Contour_Lines_To_Dem();
}

void TRwdem::Convert_Contour_Lines_To_Dem() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_SANM_DATA* g = m ? m->currentGrid : nullptr;
  if (!g || !m->firstDXF || m->demActive) return;
  v.errorCount = 0;
  v.viewAbort = 0;

  // The lines, copied out: the model is not touched until the grid is made.
  TContourLines lines;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  try {
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (!Is_Line_Chunk(c) || !c->vertexs) continue;
      const int base = int(lines.vertices.size());
      for (int i = 0; i < c->vertexCount; ++i)
        if (const tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) {
          const double q[3] = {p->x, p->y, p->z};
          for (int k = 0; k < 3; ++k) {
            lo[k] = lines.vertices.empty() ? q[k] : std::min(lo[k], q[k]);
            hi[k] = lines.vertices.empty() ? q[k] : std::max(hi[k], q[k]);
          }
          lines.vertices.push_back({p->x, p->y, p->z});
        }
      const int count = int(lines.vertices.size()) - base;
      for (int i = 0; i < c->edgeCount; ++i)
        if (const tag_EDGE* e = Get_Edge(c->edges, i))
          if (e->startVertex >= 0 && e->startVertex < count && e->endVertex >= 0 && e->endVertex < count)
            lines.edges.push_back({base + e->startVertex, base + e->endVertex});
    }
  } catch (const std::bad_alloc&) {
    v.Display_OutOfMemory_Msg("Contour Lines", 0);
    return;
  }
  if (lines.edges.empty()) {
    v.aka_MessageBox("Conversion Aborted: No 2D lines", "Convert Countour Lines", MB_ICONINFORMATION);
    return;
  }
  v.TerrainFormats().contourWidth = std::fabs(hi[0] - lo[0]);
  v.TerrainFormats().contourDepth = std::fabs(hi[1] - lo[1]);
  v.TerrainFormats().contourMinZ = lo[2];
  v.TerrainFormats().contourMaxZ = hi[2];
  // Whole-number offsets put the lowest x and y just below the grid's origin.
  const double X0 = std::ceil(lo[0]), Y0 = std::ceil(lo[1]);
  for (tag_CONTOUR_POINT& p : lines.vertices) p.x -= X0, p.y -= Y0;
  const double W = hi[0] - X0, D = hi[1] - Y0;

  if (!Reader_Dialog(&TDialogsPart::Do_DemDistanceDlg)) return;
  double d = v.TerrainFormats().contourSampleDistance;
  if (!(d > 0) || !std::isfinite(d)) d = v.TerrainFormats().contourSampleDistance = 30.0;
  v.SetCursor_ScreenBusy();
  auto give_up = [&] {
    Free_pointList();
    Free_SANM_Data(g);
    v.errorCount = 0;
    v.viewAbort = 0;
    v.SetStatusbarText(".");
    v.SetCursor_ScreenDefault();
  };
  const int64_t C = Grid_Count(W, d), R = Grid_Count(D, d);
  if (C == 0 || R == 0) {
    const double bytes = std::max(W, d) / d * (std::max(D, d) / d) * sizeof(float);
    v.Display_OutOfMemory_Msg64("float Array", bytes < 1.8e19 ? uint64_t(bytes) : UINT64_MAX);
    return give_up();
  }
  Free_pointList();
  pointListCapacity = 100;
  Alloc_pointList();
  if (v.errorCount || !Setup_Grid(C, R, d, d)) return give_up();
  g->originX = X0;
  g->originY = Y0;
  const int64_t S = g->side;
  float* h = g->heights;
  for (int64_t r = 0; r < R; ++r)
    std::fill(h + r * S, h + r * S + C, my_double_to_float(v.TerrainFormats().contourMinZ - 1));

  std::vector<const tag_CONTOUR_POINT*> sorted;
  auto add = [this](double x, double y, double z) { return Add_Contour_Point(x, y, z); };
  char text[64];
  // Rows, then columns; a column's heights are averaged with the rows'.
  for (int pass = 0; pass < 2; ++pass) {
    const bool columns = pass == 1;
    const int64_t lineCount = columns ? C : R, steps = columns ? R : C;
    double level = 0;
    for (int64_t j = 0; j < lineCount; ++j) {
      if (columns) level = double(j) * d;
      pointListCount = 0;
      if (!Gather_Crossings(lines, columns, level, d, steps, add)) return give_up();
      try {
        sorted.resize(size_t(pointListCount));
      } catch (const std::bad_alloc&) {
        return give_up();
      }
      for (int k = 0; k < pointListCount; ++k) sorted[size_t(k)] = &pointList[k];
      (columns ? Sort_pointListY : Sort_pointListX)(sorted.data(), pointListCount, int(sizeof sorted[0]));
      if (columns)
        Walk_Points(sorted, true, steps, d, [&](int64_t r, double z) {
          float& cell = h[r * S + j];
          cell = my_double_to_float(0.5 * (double(cell) + z));
        });
      else
        Walk_Points(sorted, false, steps, d, [&](int64_t c, double z) { h[j * S + c] = my_double_to_float(z); });
      if (!columns) level += d;
      if ((j + 1) % 30 == 0) {
        my_sprintf(text, sizeof text, "Scan Pass: %d of %d", int(j + 1), int(lineCount));
        v.SetStatusbarText(text);
      }
      v.Model().CheckCancelAbort();
      if (v.errorCount) return give_up();  // Esc: nothing is kept
    }
  }
  Free_pointList();
  std::vector<const tag_CONTOUR_POINT*>().swap(sorted);

  // The grid is complete: it replaces the model.
  v.View().aka_Close_Viewer(1);
  v.Free_Object_Data_Memory();
  Check_DEM_Min_Max();
  Create_SANM_DXF_Data(1);
  if (!m->demActive || !g->proxyChunk) {
    Free_SANM_Data(g);
    v.errorCount = 0;
  }
  // Set up as a read grid is, whatever file was read last.
  {
    TKeepValues kept;
    kept.Set(v.importFileKind, kKindArcInfoGrid);
    v.Model().After_Read_Setup();
  }
  if (m->layerTreeDlg) v.Layers().LayerTreeDlg_SetLayersList();
  m->viewSetupState = 0;
  v.View().aka_Open_Viewer();
  v.View().aka_View_3D();
  v.SetStatusbarText(".");
  v.SetCursor_ScreenDefault();
}
