// Meshing of point files: an XYZ grid as one grid mesh, and a probe scan
// (passes along X at a constant Y) zipped row pair by row pair into strips
// of triangles; then the holes of a double-Z scan and the no-data points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
constexpr double kRowTolerance = 0.0005;
constexpr double kSameX = 1e-12;
constexpr double kNoStep = 1e-6;
constexpr double kNoDataTolerance = 1e-6;
constexpr const char* kXyzMeshTitle = "Convert XYZ file to 3D";

tag_DXF_LAYER* Object_Layer(TVexaBase& v, bool firstWhenAny) {
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_LAYER* layer = firstWhenAny ? m->firstLayer : nullptr;
  if (!layer) {
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName,
              v.defaultObjectName[0] ? v.defaultObjectName : "Object");
    layer = v.Layers().Find_Layer(kLayerByName);
  }
  if (layer) layer->used = layer->display = 1;
  return layer;
}
}  // namespace

void TRwdxf::Convert_XYZ_To_3D() {
  TVexaBase& v = *vexa_;
  v.SetStatusbarText("Converting XYZ to 3D Object");
  const int M = v.TerrainFormats().xyzUsedRows, N = v.TerrainFormats().xyzUsedColumns;
  if (xyzGrid.empty() || M < 1 || N < 1 || xyzGrid.size() < size_t(M) * size_t(N) * 3) {
    ++v.errorCount;
    return;
  }
  tag_DXF_LAYER* layer = Object_Layer(v, false);
  tag_DXF_DATA* c = layer ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer) : nullptr;
  if (!c) {
    if (!v.errorCount) ++v.errorCount;
    return;
  }
  c->layer = layer;
  // A single row or column has no cells: its points stay as they are.
  if (M >= 2 && N >= 2) {
    if (!SetMeshCounts(c, M, N, 0)) return;
    if (!Dxf_Alloc(v, c, c->vertexCount, c->edgeCount, c->faceCount)) return;
  } else if (!Dxf_Alloc(v, c, int64_t(M) * N, 0, 0)) {
    return;
  }
  for (int i = 0; i < M * N; ++i) Dxf_Vertex(c, i, xyzGrid[size_t(i) * 3], xyzGrid[size_t(i) * 3 + 1], xyzGrid[size_t(i) * 3 + 2]);
  if (M >= 2 && N >= 2) Set_Edges_Faces(c, M, N, 0);
  xyzGrid.clear();
  xyzGrid.shrink_to_fit();
  xyzMeshReading = 0;
}

void TRwdxf::Delete_First_PointCloud_Vertex() {
  if (xyzScan.size() > 2) xyzScan.erase(xyzScan.begin());
}

int TRwdxf::Is_PointCloud_Bad() {
  std::vector<tag_SCAN_POINT>& p = xyzScan;
  if (p.empty()) return 0;
  if (p.size() < 4) {
    pointCloudMessage = "Too few sample points";
    return 1;
  }
  if (p.size() > 4) {
    const bool onePass = std::fabs(p[1].x - p[2].x) > kSameX && std::fabs(p[1].y - p[2].y) <= kRowTolerance;
    const bool offPass = std::fabs(p[0].x - p[1].x) <= kSameX || std::fabs(p[0].y - p[1].y) > kRowTolerance;
    if (onePass && offPass) Delete_First_PointCloud_Vertex();
  }
  if (std::fabs(p[0].x - p[1].x) <= kSameX) {
    pointCloudMessage = "X coordinate the same for the first two points";
    if (std::fabs(p[0].y - p[1].y) <= kSameX) return 2;
    // Perhaps scanned by columns: equal runs of one X each.
    const size_t n = p.size();
    size_t L = 0, columns = 0, i = 0;
    bool even = true;
    while (i < n) {
      size_t j = i + 1;
      while (j < n && std::fabs(p[j].x - p[i].x) <= kSameX) ++j;
      if (columns == 0) L = j - i;
      else if (j - i != L) even = false;
      ++columns;
      i = j;
      if (!even) break;
    }
    if (!even || columns < 2 || columns * L != n) return 2;
    std::vector<tag_SCAN_POINT> rows(n);
    for (size_t k = 0; k < n; ++k) rows[k] = p[(k % columns) * L + k / columns];
    if (std::fabs(rows[0].x - rows[1].x) > kSameX && std::fabs(rows[0].y - rows[1].y) <= kRowTolerance) {
      p.swap(rows);
      pointCloudMessage = nullptr;
      return 0;
    }
    return 2;
  }
  if (std::fabs(p[0].y - p[1].y) > kRowTolerance) {
    pointCloudMessage = "Sample scan pass is NOT at a constant Y position";
    return 3;
  }
  return 0;
}

namespace {
// A GeoGratis scan in degrees becomes metres east and north of its lowest
// corner; a scan already past the degree ranges is left as it is.
void Scan_Degrees_To_Metres(std::vector<tag_SCAN_POINT>& p) {
  double lonLow = p[0].x, lonHigh = p[0].x, latLow = p[0].y, latHigh = p[0].y;
  for (const tag_SCAN_POINT& q : p) {
    lonLow = std::min(lonLow, q.x), lonHigh = std::max(lonHigh, q.x);
    latLow = std::min(latLow, q.y), latHigh = std::max(latHigh, q.y);
  }
  if (lonLow >= -180 && lonHigh <= 180 && latLow >= -90 && latHigh <= 90)
    for (tag_SCAN_POINT& q : p) {
      const double x = TGeometryPart::Calculate_geoDistance(q.y, lonLow, q.y, q.x);
      q.y = TGeometryPart::Calculate_geoDistance(latLow, lonLow, q.y, lonLow);
      q.x = x;
    }
}

// The first point of each row (runs of points within the tolerance of the
// run's first Y), then the point count; a row stepping both ways is put in
// X order.
std::vector<int> Scan_Rows(std::vector<tag_SCAN_POINT>& p) {
  const int64_t n = int64_t(p.size());
  std::vector<int> rows;
  rows.push_back(0);
  double rowY = p[0].y;
  for (int64_t i = 1; i < n; ++i)
    if (std::fabs(p[i].y - rowY) > kRowTolerance) rows.push_back(int(i)), rowY = p[i].y;
  rows.push_back(int(n));
  const int rowCount = int(rows.size()) - 1;
  for (int r = 0; r < rowCount; ++r) {
    bool forward = false, backward = false;
    for (int i = rows[r] + 1; i < rows[r + 1]; ++i) {
      const double d = p[i].x - p[i - 1].x;
      if (std::fabs(d) < kNoStep) continue;
      (d > 0 ? forward : backward) = true;
    }
    if (forward && backward)
      std::stable_sort(p.begin() + rows[r], p.begin() + rows[r + 1],
                       [](const tag_SCAN_POINT& a, const tag_SCAN_POINT& b) { return a.x < b.x - 1e-9; });
  }
  return rows;
}

// The spacing of the longest measured row; the last row is never measured.
// Measured once the rows are in X order.
// A row of k points has k - 1 steps (k steps would make the two-point rows'
// own cells count as gaps).
double Scan_Row_Spacing(const std::vector<tag_SCAN_POINT>& p, const std::vector<int>& rows) {
  const int rowCount = int(rows.size()) - 1;
  double spacing = 0;
  int64_t best = 0;
  for (int r = 0; r + 1 < rowCount; ++r) {
    const int a = rows[r], b = rows[r + 1], k = b - a;
    double s = 0;
    int64_t weight = 0;
    if (r == 0 && k >= 2) s = std::fabs(p[b - 1].x - p[a].x) / (k - 1), weight = k + 1;
    if (r > 0 && k >= 3) s = std::fabs(p[b - 1].x - p[a + 1].x) / (k - 1), weight = k;
    if (weight > best && s > 0) spacing = s, best = weight;
  }
  return spacing;
}

// Serpentine: even rows ascending, odd rows descending.
void Scan_Serpentine(std::vector<tag_SCAN_POINT>& p, const std::vector<int>& rows) {
  const int rowCount = int(rows.size()) - 1;
  bool ascending = true;
  for (int r = 0; r < rowCount; ++r) {
    const int a = rows[r], b = rows[r + 1] - 1;
    const bool isAscending = p[a].x < p[b].x;
    if (isAscending != ascending) std::reverse(p.begin() + a, p.begin() + b + 1);
    ascending = !ascending;
  }
}

// Strips between neighbouring rows, starting where row r ends and r + 1
// begins; returns the faces made.
int64_t Zip_Scan_Strips(TVexaBase& v, tag_DXF_DATA* c, const std::vector<int>& rows, int64_t edgeCount,
                        int64_t faceCount) {
  const int rowCount = int(rows.size()) - 1;
  const int64_t n = rows.back();
  auto X = [&](int64_t i) { return Get_Vertex(c->vertexs, int(i))->x; };
  int64_t e = 0, f = 0;
  for (int r = 0; r + 1 < rowCount && !v.errorCount && c->faces; ++r) {
    if (e + 3 > edgeCount || f >= faceCount) break;
    int64_t A = rows[r + 1] - 2, B = A + 1, C = rows[r + 1];
    const int64_t S = rows[r], E = rows[r + 2];
    if (A < S) continue;  // a row of one point makes no strip
    // Row r ascending: its last point lies past its first (A is S itself in a row of two).
    const int D = X(B) > X(S) ? -1 : 1;
    int64_t e0 = e, e1 = e + 1, e2 = e + 2;
    e += 3;
    for (;;) {
      A = std::clamp<int64_t>(A, 0, n - 1), B = std::clamp<int64_t>(B, 0, n - 1), C = std::clamp<int64_t>(C, 0, n - 1);
      Dxf_Edge(c, int(e0), int(A), int(C));
      Dxf_Edge(c, int(e1), int(C), int(B));
      Dxf_Edge(c, int(e2), int(B), int(A));
      bool rowAdvances;
      if (D == -1) {
        Dxf_Face(c, int(f), int(e0), int(e1), int(e2), int(A), int(C), int(B));
        rowAdvances = X(A) >= X(C);
      } else {
        Dxf_Face(c, int(f), int(e2), int(e1), int(e0), int(A), int(B), int(C));
        rowAdvances = X(C) >= X(A);
      }
      ++f;
      if (rowAdvances) {
        B = A, --A;
        e1 = e0, e0 = e, e2 = e + 1;
      } else {
        B = C, ++C;
        e2 = e0, e0 = e, e1 = e + 1;
      }
      e += 2;
      if (v.errorCount || A < S || C >= E || e + 2 > edgeCount || f >= faceCount) break;
    }
  }
  return f;
}

// Triangles that bridge a gap in a row; without a spacing there is no limit.
void Drop_Scan_Gap_Faces(TVexaBase& v, tag_DXF_DATA* c, int64_t faces, double spacing) {
  const double limit = 2 * spacing;
  if (!(limit > 0)) return;
  auto X = [&](int64_t i) { return Get_Vertex(c->vertexs, int(i))->x; };
  for (int64_t i = 0; i < faces; ++i) {
    tag_CONNECT* face = Get_Connect(c->faces, int(i));
    if (!face) continue;
    const double x0 = X(face->verts[0]), x1 = X(face->verts[1]), x2 = X(face->verts[2]);
    if (std::fabs(x0 - x1) >= limit || std::fabs(x1 - x2) >= limit || std::fabs(x0 - x2) >= limit)
      v.Geometry().Mark_As_Bad_Face(face, c->faces, c->faceCount);
  }
}
}  // namespace

void TRwdxf::Convert_PointCloud_To_3D() {
  TVexaBase& v = *vexa_;
  scanChunk_ = nullptr;
  if (v.errorCount || xyzScan.empty()) return;
  std::vector<tag_SCAN_POINT>& p = xyzScan;
  if (v.importFileKind == kKindGeoGratis) Scan_Degrees_To_Metres(p);
  v.SetStatusbarText("Converting Point Cloud To 3D Mesh");
  pointCloudMessage = nullptr;
  auto refuse = [&] {
    ++v.errorCount;
    if (pointCloudMessage) {
      if (v.quietMode || v.unattendedRun) {
        char text[520];
        my_sprintf(text, sizeof text, "%s\n%s", v.inputPath, pointCloudMessage);
        v.aka_MessageBox(text, kXyzMeshTitle, MB_ICONINFORMATION);
      } else {
        v.aka_MessageBox(pointCloudMessage, kXyzMeshTitle, MB_ICONINFORMATION);
      }
    }
  };
  if (Is_PointCloud_Bad()) return refuse();
  // Passes recorded from high Y to low Y are turned around.
  for (size_t i = 1; i < p.size(); ++i)
    if (std::fabs(p[i].y - p[0].y) > kRowTolerance) {
      if (p[i].y < p[0].y) {
        std::reverse(p.begin(), p.end());
        if (Is_PointCloud_Bad()) return refuse();
      }
      break;
    }
  const int64_t n = int64_t(p.size());
  if (n > INT32_MAX) return refuse();

  const std::vector<int> rows = Scan_Rows(p);
  const int rowCount = int(rows.size()) - 1;
  const double spacing = Scan_Row_Spacing(p, rows);
  tag_DXF_LAYER* layer = Object_Layer(v, true);
  tag_DXF_DATA* c = layer ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer) : nullptr;
  if (!c) {
    pointCloudMessage = "Not enough memory";
    return refuse();
  }
  c->layer = layer;
  Scan_Serpentine(p, rows);
  int64_t edgeCount = 0, faceCount = 0;
  for (int r = 0; r + 1 < rowCount; ++r) {
    const int64_t k = rows[r + 2] - rows[r];
    // A strip takes three edges, then two per face, also after its last face.
    edgeCount += 2 * k + 2;
    faceCount += std::max<int64_t>(k - 2, 0);
  }
  if (!Dxf_Alloc(v, c, n, edgeCount, faceCount)) return;
  // A lower Z goes beside its vertex; the chunk keeps a block of them only
  // for a scan that has one.
  for (int64_t i = 0; i < n; ++i)
    if (tag_FVECTOR* q = Get_Vertex(c->vertexs, int(i))) {
      const tag_SCAN_POINT& s = p[size_t(i)];
      q->x = s.x, q->y = s.y, q->z = s.z;
      if (s.lowerZ == 0 && !std::signbit(s.lowerZ)) continue;
      double* lower = Vertex_Aux_Set(c->vertexs, int(i));
      if (!lower) return;
      lower[2] = s.lowerZ;
    }
  std::vector<tag_SCAN_POINT>().swap(xyzScan);
  scanChunk_ = c;

  const int64_t faces = Zip_Scan_Strips(v, c, rows, edgeCount, faceCount);
  Drop_Scan_Gap_Faces(v, c, faces, spacing);
  v.Geometry().Remove_Duplicates(c, kWeldExact, kDropFreeEdges);
  v.skipWeldOnce = 1;
}

void TRwdxf::Create_DoubleZ_Holes() {
  TVexaBase& v = *vexa_;
  tag_DXF_DATA* c = scanChunk_;
  if (!c || v.errorCount || !c->vertexs || !c->edges || !c->faces || xyzRead_.dataKind != 2) return;
  std::vector<uint8_t> same(size_t(c->vertexCount), 0);
  int marked = 0;
  for (int i = 0; i < c->vertexCount; ++i)
    if (const tag_FVECTOR* q = Get_Vertex(c->vertexs, i); q && q->z == Vertex_Aux(c->vertexs, i).v[2])
      same[size_t(i)] = 1, ++marked;
  if (marked < 3) return;
  auto is_same = [&](int k) { return k < 0 || k >= c->vertexCount || same[size_t(k)]; };
  bool cleared = false;
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* face = Get_Connect(c->faces, i);
    if (face && is_same(face->verts[0]) && is_same(face->verts[1]) && is_same(face->verts[2])) {
      v.Geometry().Mark_As_Bad_Face(face, c->faces, c->faceCount);
      cleared = true;
    }
  }
  if (cleared) v.Move_Bad_Connects_Down(c);
}

void TRwdxf::Fix_NoData_Triangles() {
  TVexaBase& v = *vexa_;
  tag_DXF_DATA* c = scanChunk_;
  if (!c || v.errorCount || !c->vertexs || !c->edges || !c->faces || !xyzRead_.useNoData) return;
  const int n = c->vertexCount;
  auto V = [&](int i) { return Get_Vertex(c->vertexs, i); };
  auto noData = [&](double z) { return std::fabs(z - xyzRead_.noData) < kNoDataTolerance; };
  bool any = false;
  for (int i = 0; i < n && !any; ++i) any = noData(V(i)->z);
  if (!any) return;
  v.SetStatusbarText("Fixing NoData Triangles");
  if (xyzRead_.noDataReplaceMode == 0) {
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* face = Get_Connect(c->faces, i);
      if (!face) continue;
      bool touches = false;
      for (int k = 0; k < 3; ++k)
        if (face->verts[k] >= 0 && face->verts[k] < n && noData(V(face->verts[k])->z)) touches = true;
      if (!touches) continue;
      for (int k = 0; k < 3; ++k)
        if (tag_EDGE* edge = Get_Edge(c->edges, face->edges[k]))
          if ((edge->startVertex >= 0 && edge->startVertex < n && noData(V(edge->startVertex)->z)) ||
              (edge->endVertex >= 0 && edge->endVertex < n && noData(V(edge->endVertex)->z)))
            edge->startVertex = edge->endVertex = 0;
      v.Geometry().Mark_As_Bad_Face(face, c->faces, c->faceCount);
    }
    v.Move_Bad_Connects_Down(c);
    v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
    return;
  }
  double R = v.TerrainFormats().xyzNoDataReplaceValue;
  if (xyzRead_.noDataReplaceMode == 1) {
    bool found = false;
    R = 0;
    for (int i = 0; i < n; ++i)
      if (!noData(V(i)->z) && (!found || V(i)->z < R)) R = V(i)->z, found = true;
  }
  auto valid = [&](int i) { return !noData(V(i)->z); };
  for (int j = 0; j < n; ++j) {
    tag_FVECTOR* q = V(j);
    if (!noData(q->z)) continue;
    const bool hasP = j > 0, hasN = j + 1 < n;
    auto sameRow = [&](int i) { return std::fabs(V(i)->y - q->y) < kNoDataTolerance; };
    // The first Qd (d = 2..8) past N with a valid Z, on the row when asked.
    auto further = [&](bool rowTest) {
      for (int d = 2; d <= 8 && j + d < n; ++d)
        if ((!rowTest || sameRow(j + d)) && valid(j + d)) return j + d;
      return -1;
    };
    auto fill = [&](int to, double z) {
      for (int i = j; i < to; ++i) V(i)->z = z;
    };
    if (!hasP && hasN) {
      if (valid(j + 1)) q->z = V(j + 1)->z;
      else if (int d = further(false); d >= 0) fill(d, V(d)->z);
      else q->z = R;
    } else if (hasP && !hasN && sameRow(j - 1) && valid(j - 1)) {
      q->z = V(j - 1)->z;
    } else if (hasP && hasN && sameRow(j + 1) && !sameRow(j - 1)) {
      if (valid(j + 1)) q->z = V(j + 1)->z;
      else if (int d = further(true); d >= 0) fill(d, V(d)->z);
      else q->z = R;
    } else if (hasP && hasN && !sameRow(j + 1) && sameRow(j - 1) && valid(j - 1)) {
      q->z = V(j - 1)->z;
    } else if (hasP && hasN && sameRow(j + 1) && sameRow(j - 1) && valid(j - 1)) {
      const double zp = V(j - 1)->z;
      if (valid(j + 1)) {
        q->z = (zp + V(j + 1)->z) / 2;
      } else if (int d = further(true); d >= 0) {
        const double h = (V(d)->z - zp) / double(d - j + 1);
        double z = zp;
        for (int i = j; i < d; ++i) V(i)->z = (z += h);
      } else {
        q->z = zp;
      }
    } else {
      q->z = R;
    }
  }
}
