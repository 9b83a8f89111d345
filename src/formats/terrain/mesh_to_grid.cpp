// Meshes to a grid: a regular grid laid over the displayed meshes' extent in
// x and y, each point given the height of the highest face above it. The
// grid is written as XYZ points, added as a point cloud, or replaces the
// model as an elevation grid or as a new mesh; a replacement is built
// complete beside the model, so a failure leaves the model as it was.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/terrain/grid_mesh.h"
#include "formats/terrain/grid_settings.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/layer_chains.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
constexpr double kFlat = 0.0001;  // coordinates this close are one
constexpr double kApart = 1e-12;  // heights further apart than this differ

bool Takes_Part(const tag_DXF_DATA* c) {
  return c->vertexs && c->edges && c->faces && c->layer && c->layer->display;
}

// x on the line through a and b at height y.
double X_At(const tag_FVECTOR& a, const tag_FVECTOR& b, double y) {
  return a.x - (a.x - b.x) * (a.y - y) / (a.y - b.y);
}

enum Shape { kNone, kWallY, kWallX, kFlatBottom, kFlatTop, kMiddleLeft, kMiddleRight };

// Puts the corners counter-clockwise in the xy plane from the top one (the
// upper-left of a flat top); faces standing on a line along y or x are walls.
Shape Order_Corners(const tag_FVECTOR& A, const tag_FVECTOR& B, const tag_FVECTOR& C, const tag_FVECTOR* P[3]) {
  auto set = [&](const tag_FVECTOR& p0, const tag_FVECTOR& p1, const tag_FVECTOR& p2) {
    P[0] = &p0, P[1] = &p1, P[2] = &p2;
  };
  const double xA = A.x, xB = B.x, xC = C.x, yA = A.y, yB = B.y, yC = C.y;
  set(A, B, C);
  if (std::fabs(xA - xB) < kFlat && std::fabs(xB - xC) < kFlat) return kWallY;
  if (std::fabs(yA - yB) < kFlat && std::fabs(yA - yC) > kApart) {
    if (yA > yC)
      xA > xB ? set(B, C, A) : set(A, C, B);
    else
      xA > xB ? set(C, B, A) : set(C, A, B);
  } else if (std::fabs(yA - yC) < kFlat && std::fabs(yA - yB) > kApart) {
    if (yA > yB)
      xA > xC ? set(C, B, A) : set(A, B, C);
    else
      xA > xC ? set(B, C, A) : set(B, A, C);
  } else if (std::fabs(yB - yC) < kFlat && std::fabs(yB - yA) > kApart) {
    if (yB > yA)
      xB > xC ? set(C, A, B) : set(B, A, C);
    else
      xB > xC ? set(A, C, B) : set(A, B, C);
  } else if (yA > yB && yA > yC && std::fabs(yB - yC) > kApart) {
    if (yC > yB)
      X_At(A, B, yC) > xC ? set(A, C, B) : set(A, B, C);
    else
      X_At(A, C, yB) > xB ? set(A, B, C) : set(A, C, B);
  } else if (yB > yA && yB > yC && std::fabs(yC - yA) > kApart) {
    if (yC > yA)
      X_At(B, A, yC) > xC ? set(B, C, A) : set(B, A, C);
    else
      X_At(B, C, yA) > xA ? set(B, A, C) : set(B, C, A);
  } else if (yC > yB && yC > yA && std::fabs(yB - yA) > kApart) {
    if (yB > yA)
      X_At(C, A, yB) > xB ? set(C, B, A) : set(C, A, B);
    else
      X_At(C, B, yA) > xA ? set(C, A, B) : set(C, B, A);
  } else if (std::fabs(yA - yB) < kFlat && std::fabs(yB - yC) < kFlat) {
    return kWallX;
  }
  return kNone;  // the shape is found from the ordered corners
}

Shape Face_Shape(const tag_FVECTOR* const P[3], double c) {
  const double x0 = P[0]->x, x1 = P[1]->x, x2 = P[2]->x, y0 = P[0]->y, y1 = P[1]->y, y2 = P[2]->y;
  if ((std::fabs(y0 - y1) < kFlat && std::fabs(y1 - y2) < kFlat) ||
      (std::fabs(x0 - x1) < kFlat && std::fabs(x1 - x2) < kFlat) || std::fabs(c) < kFlat)
    return kNone;
  if (std::fabs(y1 - y2) < kFlat) return kFlatBottom;
  if (std::fabs(y0 - y2) < kFlat) return kFlatTop;
  return y1 > y2 ? kMiddleLeft : kMiddleRight;
}

// The left and right x of the face at height py.
void Span_At(Shape shape, const tag_FVECTOR* const P[3], double py, double* left, double* right) {
  const tag_FVECTOR &p0 = *P[0], &p1 = *P[1], &p2 = *P[2];
  switch (shape) {
    case kFlatBottom:
      if (std::fabs(p1.y - py) < kFlat)
        *left = p1.x, *right = p2.x;
      else
        *left = X_At(p0, p1, py), *right = X_At(p0, p2, py);
      break;
    case kFlatTop:
      if (std::fabs(p0.y - py) < kFlat)
        *left = p0.x, *right = p2.x;
      else
        *left = X_At(p0, p1, py), *right = X_At(p1, p2, py);
      break;
    case kMiddleLeft:
      *left = py > p1.y ? X_At(p0, p1, py) : X_At(p1, p2, py);
      *right = X_At(p0, p2, py);
      break;
    default:
      *left = X_At(p0, p1, py);
      *right = py > p2.y ? X_At(p0, p2, py) : X_At(p1, p2, py);
      break;
  }
}

// The height of a wall's edges where the point's coordinate t (y for a
// wall along y, x for one along x) crosses them.
// True when an edge stands over the point.
template <class Coordinate>
bool Raise_By_Wall(const tag_FVECTOR* const P[3], double t, Coordinate at, double* z) {
  static const int kEdges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  bool over = false;
  for (const auto& e : kEdges) {
    const tag_FVECTOR &a = *P[e[0]], &b = *P[e[1]];
    const double ta = at(a), tb = at(b);
    if (t < std::min(ta, tb) || t > std::max(ta, tb) || std::fabs(ta - tb) <= 0.001) continue;
    const double h = a.z - (a.z - b.z) * (ta - t) / (ta - tb);
    if (h > *z) *z = h;
    over = true;
  }
  return over;
}

// The model's chunks and layers, taken out of the work area while their
// replacement is built in it and put back when that fails.
class THeldModel {
public:
  explicit THeldModel(TVexaBase& v) : v_(v), m_(v.currentModel) {
    list_ = Set_Main_List_Aside(m_);
    firstLayer_ = m_->firstLayer, lastLayer_ = m_->lastLayer;
    chunks_ = m_->dxfCount, layers_ = m_->layerCount;
    m_->firstLayer = m_->lastLayer = nullptr;
    m_->dxfCount = m_->layerCount = 0;
  }
  THeldModel(const THeldModel&) = delete;
  THeldModel& operator=(const THeldModel&) = delete;

  // Frees what was built and puts the model back.
  void Restore() {
    tag_SANM_DATA* g = m_->currentGrid;
    if (g && (m_->demActive || g->heights)) {
      g->proxyChunk = nullptr;
      g->proxyLayer = nullptr;
      rwdem->Free_SANM_Data(g);
    }
    m_->demActive = 0;
    while (m_->firstDXF) m_->firstDXF = v_.Storage().Free_One_DXF_Data(m_->firstDXF, m_->firstDXF);
    while (m_->firstLayer) v_.Layers().Free_One_Layer(m_->firstLayer, kDeleteLayerNode);
    Put_Back();
  }

  // The built replacement takes the model's place; the model is freed.
  void Replace() {
    const tag_MAIN_LIST_ASIDE built = Set_Main_List_Aside(m_);
    tag_DXF_LAYER *firstLayer = m_->firstLayer, *lastLayer = m_->lastLayer;
    const int chunks = m_->dxfCount, layers = m_->layerCount, grid = m_->demActive;
    m_->firstLayer = m_->lastLayer = nullptr;
    m_->demActive = 0;  // the new grid is not the model's to free
    Put_Back();
    v_.Free_Object_Data_Memory();
    m_->firstDXF = built.first;
    Layer_Chains_Changed(m_);
    m_->firstLayer = firstLayer, m_->lastLayer = lastLayer;
    m_->dxfCount = chunks, m_->layerCount = layers;
    m_->demActive = grid;
  }

private:
  void Put_Back() {
    Put_Main_List_Back(m_, list_);
    m_->firstLayer = firstLayer_, m_->lastLayer = lastLayer_;
    m_->dxfCount = chunks_, m_->layerCount = layers_;
  }

  TVexaBase& v_;
  tag_OBJECT_DATA* m_;
  tag_MAIN_LIST_ASIDE list_;
  tag_DXF_LAYER *firstLayer_, *lastLayer_;
  int chunks_, layers_;
};
}  // namespace

// ---- dropping low faces ----

void TTerrainFormatsPart::Drop_Faces_Below_Elevation(tag_DXF_DATA* chunk, double elevation) {
  const int mode = demDropMode;
  if (!chunk || mode == 0 || !chunk->faces || !chunk->vertexs) return;
  const auto vertex = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  const auto face = Paged_At<tag_CONNECTS>{chunk->faces, chunk->faceCount}.Now();
  const auto edge = Paged_At<tag_EDGES>{chunk->edges, chunk->edgeCount}.Now();
  auto low = [&](int index) {
    const tag_FVECTOR* p = vertex(index);
    return p && (mode == 1 ? std::fabs(p->z) < 0.01 : p->z <= elevation);
  };
  int dropped = 0;
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = face(i);
    if (!f || !low(f->verts[0]) || !low(f->verts[1]) || !low(f->verts[2])) continue;
    for (int k = 0; k < 3; ++k) f->edges[k] = f->verts[k] = 0;
    ++dropped;
  }
  if (dropped == 0) return;
  for (int i = 0; i < chunk->edgeCount; ++i)
    if (tag_EDGE* e = edge(i)) e->work = -1;
  for (int i = 0; i < chunk->faceCount; ++i) {
    const tag_CONNECT* f = face(i);
    if (!f || (f->edges[0] == 0 && f->edges[1] == 0 && f->edges[2] == 0)) continue;
    for (int k = 0; k < 3; ++k)
      if (tag_EDGE* e = edge(f->edges[k])) e->work = 1;
  }
  for (int i = 0; i < chunk->edgeCount; ++i)
    if (tag_EDGE* e = edge(i); e && e->work < 0) e->startVertex = e->endVertex = 0;
  if (mode == 2)
    for (int i = 0; i < chunk->vertexCount; ++i)
      if (tag_FVECTOR* p = vertex(i); p && p->z < elevation) p->z = elevation;
  core.Geometry().Check_Range_Edges_Faces(chunk);
}

// ---- extent and size ----

void TTerrainFormatsPart::Get_Mesh_To_Dem_Size() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer || !m->firstDXF || m->demActive) return;
  m2dMinX = m2dMinY = m2dMinZ = m2dMaxX = m2dMaxY = m2dMaxZ = 0;
  bool first = true;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!Takes_Part(c)) continue;
    const auto vertex = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = vertex(i);
      if (!p) continue;
      if (first) {
        m2dMinX = m2dMaxX = p->x, m2dMinY = m2dMaxY = p->y, m2dMinZ = m2dMaxZ = p->z;
        first = false;
        continue;
      }
      m2dMinX = std::min(m2dMinX, p->x), m2dMaxX = std::max(m2dMaxX, p->x);
      m2dMinY = std::min(m2dMinY, p->y), m2dMaxY = std::max(m2dMaxY, p->y);
      m2dMinZ = std::min(m2dMinZ, p->z), m2dMaxZ = std::max(m2dMaxZ, p->z);
    }
  }
  m2dSizeX = std::fabs(m2dMaxX - m2dMinX);
  m2dSizeY = std::fabs(m2dMaxY - m2dMinY);
  m2dSizeZ = std::fabs(m2dMaxZ - m2dMinZ);
}

int TTerrainFormatsPart::Calculate_Mesh_To_Dem_Data() {
  const double sx = core.meshToDem[0], sy = core.meshToDem[1];
  auto fail = [&] {
    m2dColumns = m2dRows = m2dVertexCount = m2dEdgeCount = m2dTriangleCount = 0;
    m2dNewSizeX = m2dNewSizeY = m2dLastSpacingX = m2dLastSpacingY = 0.0;
    return 0;
  };
  if (!(sx > 0) || !(sy > 0)) return fail();
  const double W = std::fabs(m2dMaxX - m2dMinX), D = std::fabs(m2dMaxY - m2dMinY);
  const double nx = std::trunc(W / sx) + 1, ny = std::trunc(D / sy) + 1;
  // Counts are 32-bit: a spacing that makes more points, edges or triangles
  // than that fails like one that makes too few.
  if (!(nx >= 2) || !(ny >= 2) || nx > INT_MAX || ny > INT_MAX) return fail();
  const int64_t C = int64_t(nx), R = int64_t(ny);
  if (C * R > INT_MAX || Grid_Mesh_Edges(C, R) > INT_MAX || Grid_Mesh_Faces(C, R) > INT_MAX) return fail();
  m2dColumns = int(C);
  m2dRows = int(R);
  m2dVertexCount = int(C * R);
  m2dNewSizeX = double(C - 1) * sx;
  m2dNewSizeY = double(R - 1) * sy;
  m2dRestX = core.set.grid.meshToDemStretchX ? W - m2dNewSizeX : 0;
  m2dRestY = core.set.grid.meshToDemStretchY ? D - m2dNewSizeY : 0;
  m2dNewSizeX += m2dRestX;
  m2dNewSizeY += m2dRestY;
  m2dLastSpacingX = sx + m2dRestX;
  m2dLastSpacingY = sy + m2dRestY;
  m2dEdgeCount = int(Grid_Mesh_Edges(C, R));
  m2dTriangleCount = int(Grid_Mesh_Faces(C, R));
  return 1;
}

// ---- the conversion ----

namespace {
// Raises every grid point under the face to the face's height there, and
// marks it as under a face in `covered`.
void Sample_Face(const TVexaBase& v, tag_FVECTOR* grid, uint8_t* covered, const tag_FVECTOR& A,
                 const tag_FVECTOR& B, const tag_FVECTOR& C) {
  const int columns = v.TerrainFormats().m2dColumns, rows = v.TerrainFormats().m2dRows;
  const double sx = v.meshToDem[0], sy = v.meshToDem[1];
  const double tminX = std::min({A.x, B.x, C.x}), tmaxX = std::max({A.x, B.x, C.x});
  const double tminY = std::min({A.y, B.y, C.y}), tmaxY = std::max({A.y, B.y, C.y});
  tag_SVECTOR s[3] = {};
  const tag_FVECTOR* corners[3] = {&A, &B, &C};
  for (int k = 0; k < 3; ++k) s[k].tx = corners[k]->x, s[k].ty = corners[k]->y, s[k].tz = corners[k]->z;
  tag_PLANE_EQ plane{};
  TGeometryPart::Get_Plane_Equation(&s[0], &s[1], &s[2], &plane);
  const tag_FVECTOR* P[3];
  Shape shape = Order_Corners(A, B, C, P);
  if (shape == kNone) shape = Face_Shape(P, plane.c);
  if (shape == kNone) return;
  // One spacing wider than the face on each side; the range is cut to the grid.
  auto range = [](double lo, double hi, double origin, double spacing, int count, int64_t* first, int64_t* end) {
    const double a = std::trunc((lo - origin) / spacing - 1), b = std::trunc((hi - origin) / spacing + 1);
    *first = a > 0 ? int64_t(std::min(a, double(count))) : 0;
    *end = b < count ? int64_t(std::max(b, 0.0)) : count;
  };
  int64_t c0, c1, r0, r1;
  range(tminX, tmaxX, v.TerrainFormats().m2dMinX, sx, columns, &c0, &c1);
  range(tminY, tmaxY, v.TerrainFormats().m2dMinY, sy, rows, &r0, &r1);
  for (int64_t j = r0; j < r1; ++j) {
    const double py = v.TerrainFormats().m2dMinY + double(j) * sy + (j == rows - 1 ? v.TerrainFormats().m2dRestY : 0);
    if (py < tminY || py > tmaxY) continue;
    double left = 0, right = 0;
    const bool wall = shape == kWallX || shape == kWallY;
    if (!wall) Span_At(shape, P, py, &left, &right);
    tag_FVECTOR* row = grid + j * columns;
    for (int64_t i = c0; i < c1; ++i) {
      const double px =
          v.TerrainFormats().m2dMinX + double(i) * sx + (i == columns - 1 ? v.TerrainFormats().m2dRestX : 0);
      if (px < tminX || px > tmaxX) continue;
      double& z = row[i].z;
      bool over = false;
      if (shape == kWallY) {
        over = Raise_By_Wall(P, py, [](const tag_FVECTOR& p) { return p.y; }, &z);
      } else if (shape == kWallX) {
        over = Raise_By_Wall(P, px, [](const tag_FVECTOR& p) { return p.x; }, &z);
      } else if (left <= px && px <= right) {
        const double h = (plane.a * px + plane.b * py + plane.d) / -plane.c;
        if (h > z) z = h;
        over = true;
      }
      if (over) covered[j * columns + i] = 1;
    }
  }
}
}  // namespace

namespace {
// The sampled grid as a headerless XYZ point file under a name the save box gives.
void Write_Grid_Xyz(TVexaBase& v, const tag_FVECTOR* grid, int count) {
  TKeepValues kept;
  kept.Set(v.set.out.outputType, kOutXyz);
  kept.Set(v.exportFileKind, kKindXyz);
  const bool named = v.Io().Get_outFileName() != 0;
  bool complete = true;
  if (named) {
    TExportScope out(v);
    if (out.Open(v.outputPath)) {
      v.Display_OutMsg1("Writing XYZ File");
      v.Io().Set_vertOutFormatStr();
      const char* gap = v.set.grid.meshToDemXyzSeparator ? "\t" : " ";
      const bool binary = v.set.out.xyzFormat != 0, big = v.set.out.xyzByteOrder != 0, wide = v.set.out.xyzNumberType != 0;
      const int axis = v.set.out.xyzAxisSystem;
      v.lastWriteResult = 0;
      for (int i = 0; i < count && complete; ++i) {
        tag_FVECTOR s = grid[i];
        v.Io().Scale_FVector_By_OutFactor(&s, &grid[i]);
        const double q[3] = {s.x, axis == 1 || axis == 2 ? s.z : s.y,
                             axis == 1 ? s.y : axis == 2 ? -s.y : s.z};
        if (binary) {
          TByteWriter bytes(v, out.Handle(), big ? TByteWriter::kBigEndian : TByteWriter::kLittleEndian);
          if (wide) {
            bytes.Array(q, 3);
          } else {
            const float f[3] = {my_double_to_float(q[0]), my_double_to_float(q[1]), my_double_to_float(q[2])};
            bytes.Array(f, 3);
          }
        } else {
          char n[3][64], line[240];
          for (int k = 0; k < 3; ++k) v.Io().FormatOutFloat(n[k], sizeof n[k], v.vertOutFormatStr, q[k]);
          my_sprintf(line, sizeof line, v.set.out.xyzPrefix ? "X%s%sY%s%sZ%s\r\n" : "%s%s%s%s%s\r\n", n[0], gap, n[1], gap,
                     n[2]);
          v.lastWriteResult = v.Io().MyFileWrite(out.Handle(), line, int64_t(std::strlen(line)));
        }
        complete = v.lastWriteResult >= 0 && v.errorCount == 0;
      }
      out.Close();
    } else {
      complete = false;
    }
  }
  // The conversion goes on after a failed file; the user hears of it.
  if (named && !complete)
    v.aka_MessageBox("The XYZ file could not be written completely.", "Write XYZ File", MB_ICONWARNING);
  v.errorCount = 0;
  v.viewAbort = 0;
  v.SetStatusbarText(".");
}
}  // namespace

namespace {
// Lays the grid over the meshes' extent and raises each point to the highest
// face above it, into the samples, marking in `covered` the points under a
// face; false (said, the samples freed) when no copy of the grid could be made.
bool Sample_Mesh_To_Dem_Grid(TVexaBase& v, tag_OBJECT_DATA* m, tag_FVECTORS* samples, std::vector<uint8_t>* covered) {
  const double sx = v.meshToDem[0], sy = v.meshToDem[1];
  // A grid made in one block is indexed directly; otherwise it is sampled
  // from a copy in one piece.
  const int C = v.TerrainFormats().m2dColumns, R = v.TerrainFormats().m2dRows,
            count = v.TerrainFormats().m2dVertexCount;
  const bool direct = samples->block && samples->blockCount >= count;
  tag_FVECTOR* grid = direct ? static_cast<tag_FVECTOR*>(samples->block) : nullptr;
  std::vector<tag_FVECTOR> copy;
  try {
    covered->assign(size_t(count), 0);
    if (!grid) copy.resize(size_t(count));
  } catch (...) {
    v.Storage().Free_Vertex_Array(samples);
    v.Display_OutOfMemory_Msg64("Vertex Array", uint64_t(count) * sizeof(tag_FVECTOR));
    return false;
  }
  if (!grid) grid = copy.data();
  // Each sample's place in the grid, from 0 to 1 across, beside it.
  for (int j = 0; j < R; ++j)
    for (int i = 0; i < C; ++i) {
      const int at = j * C + i;
      tag_FVECTOR& p = grid[at];
      p.x = v.TerrainFormats().m2dMinX + double(i) * sx + (i == C - 1 ? v.TerrainFormats().m2dRestX : 0);
      p.y = v.TerrainFormats().m2dMinY + double(j) * sy + (j == R - 1 ? v.TerrainFormats().m2dRestY : 0);
      p.z = v.TerrainFormats().m2dMinZ;
      double* place = Vertex_Aux_Set(samples, at);
      if (!place) {
        v.Storage().Free_Vertex_Array(samples);
        return false;
      }
      place[0] = double(i) / double(C - 1);
      place[1] = double(j) / double(R - 1);
    }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!Takes_Part(c)) continue;
    const auto vertex = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    const auto face = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
    for (int f = 0; f < c->faceCount; ++f) {
      const tag_CONNECT* t = face(f);
      if (!t) continue;
      const int a = t->verts[0], b = t->verts[1], d = t->verts[2];
      const tag_FVECTOR *A = vertex(a), *B = vertex(b), *D = vertex(d);
      if (!A || !B || !D || a == b || b == d || a == d) continue;
      Sample_Face(v, grid, covered->data(), *A, *B, *D);
    }
  }
  if (!direct)
    for (int i = 0; i < count; ++i) *Get_Vertex(samples, i) = grid[i];
  return true;
}

// The samples as an XYZ file, from one block or through a copy in one piece.
void Write_Mesh_To_Dem_Xyz(TVexaBase& v, tag_FVECTORS* samples) {
  const int count = v.TerrainFormats().m2dVertexCount;
  if (samples->block && samples->blockCount >= count) {
    Write_Grid_Xyz(v, static_cast<const tag_FVECTOR*>(samples->block), count);
    return;
  }
  std::vector<tag_FVECTOR> points;
  try {
    points.resize(size_t(count));
    for (int i = 0; i < count; ++i) points[size_t(i)] = *Get_Vertex(samples, i);
    Write_Grid_Xyz(v, points.data(), count);
  } catch (...) {
    v.Display_OutOfMemory_Msg64("XYZ File", uint64_t(count) * sizeof(tag_FVECTOR));
  }
}

// The samples as a point cloud in the layer "DEM_PointCloud"; true when the
// cloud took them.
bool Add_Mesh_To_Dem_Cloud(TVexaBase& v, tag_OBJECT_DATA* m, tag_FVECTORS* samples) {
  const int count = v.TerrainFormats().m2dVertexCount;
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "DEM_PointCloud");
  tag_DXF_LAYER* existing = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !existing; l = l->next)
    if (my_stricmp(l->name, "DEM_PointCloud") == 0) existing = l;
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName);
  tag_DXF_DATA* cloud = v.errorCount == 0 && layer ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer) : nullptr;
  if (!cloud) {
    if (layer && layer != existing) v.Layers().Free_One_Layer(layer, kDeleteLayerNode);
    return false;
  }
  cloud->vertexCount = cloud->vertexSize = count;
  cloud->vertexs = samples;
  layer->used = layer->display = 1;
  cloud->layer = layer;
  m->drawDXF = m->firstDXF;
  v.Storage().Put_firstDXF_In_Layers();
  if (m->layerTreeDlg && !existing) {
    v.Layers().LayerTreeDlg_LayersTree_Add(nullptr, layer->name);
    v.Layers().LayerTreeDlg_LayersTree_SetData(layer);
    v.Layers().SortLayers(kSortOnly);
    v.Layers().LayerTreeDlg_SetLayersList();
  }
  v.Storage().Get_Layer_Totals(m->firstDXF);
  m->displayListsDirty = 1;
  v.View().Draw_Mesh();
  return true;
}

// The current grid made from the samples (errors counted): a point under no
// face is a hole, its height only the fill; the grid lies where the meshes did.
void Build_Mesh_To_Dem_Elevation_Grid(TVexaBase& v, tag_OBJECT_DATA* m, tag_FVECTORS* samples,
                                      const std::vector<uint8_t>& covered) {
  const int C = v.TerrainFormats().m2dColumns, R = v.TerrainFormats().m2dRows;
  m->currentGrid = &m->demMain;
  tag_SANM_DATA* g = m->currentGrid;
  if (rwdem && rwdem->Setup_Grid(C, R, v.meshToDem[0], v.meshToDem[1])) {
    const bool anyHole = std::find(covered.begin(), covered.end(), 0) != covered.end();
    float* holes = anyHole ? rwdem->NoData_Cells() : nullptr;
    g->holeFill = kHoleFillLowest;
    if (anyHole && !holes) ++v.errorCount;
    for (int j = 0; j < R && v.errorCount == 0; ++j)
      for (int i = 0; i < C; ++i) {
        g->Height(j, i) = my_double_to_float(Get_Vertex(samples, j * C + i)->z);
        if (holes && !covered[size_t(j) * size_t(C) + size_t(i)]) {
          holes[g->Cell(j, i)] = 1;
          ++g->noDataCount;
        }
      }
    g->originX = v.TerrainFormats().m2dMinX;
    g->originY = v.TerrainFormats().m2dMinY;
    // The first post is the lower-left cell's centre, in the mesh's own units.
    rwdem->Set_Grid_Place(1, g->originX, g->originY, 1.0);
    if (v.errorCount == 0) rwdem->Check_DEM_Min_Max();
    if (v.errorCount == 0) rwdem->Create_SANM_DXF_Data(1);
    if (!g->proxyChunk) ++v.errorCount;
  } else {
    ++v.errorCount;
  }
}

// A grid mesh chunk on the samples, in a layer of the given name, extruded
// as chosen (errors counted); true when the chunk took the samples.
bool Build_Mesh_To_Dem_Mesh(TVexaBase& v, tag_OBJECT_DATA* m, tag_FVECTORS* samples, const char* name) {
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name);
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName);
  tag_DXF_DATA* mesh = v.errorCount == 0 && layer ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer) : nullptr;
  if (!mesh) {
    ++v.errorCount;
    return false;
  }
  layer->used = layer->display = 1;
  mesh->layer = layer;
  mesh->vertexCount = mesh->vertexSize = v.TerrainFormats().m2dVertexCount;
  mesh->vertexs = samples;
  mesh->edgeCount = v.TerrainFormats().m2dEdgeCount;
  mesh->faceCount = v.TerrainFormats().m2dTriangleCount;
  v.Storage().Alloc_Edges(mesh);
  if (v.errorCount == 0) v.Storage().Alloc_Connects(mesh);
  if (v.errorCount == 0) Fill_Grid_Mesh(mesh, v.TerrainFormats().m2dColumns, v.TerrainFormats().m2dRows);
  if (v.set.grid.meshToDemDropFaces && v.errorCount == 0)
    v.TerrainFormats().Drop_Faces_Below_Elevation(mesh, v.TerrainFormats().m2dDropElevation);
  v.meshToDem[2] = std::fabs(v.meshToDem[2]);
  if (v.errorCount == 0)
    v.Meshops().Do_Extrude_Mesh(mesh, v.set.grid.meshToDemAddBase, v.meshToDem[2], v.set.grid.meshToDemAddUV, 0, Status_Line(v));
  return true;
}

// The model replaced by the grid, built beside it: on failure the model is
// put back as it was. True when a new mesh took the samples.
bool Replace_Model_By_Mesh_To_Dem(TVexaBase& v, tag_OBJECT_DATA* m, tag_FVECTORS* samples,
                                  const std::vector<uint8_t>& covered) {
  char name[80] = {};
  if (m->firstLayer && !m->firstLayer->next && m->firstLayer->name[0])
    my_strncpy(name, sizeof name, m->firstLayer->name, 79);
  else
    my_strcpy(name, sizeof name, v.defaultObjectName);
  v.View().aka_Close_Viewer(1);
  THeldModel held(v);
  bool handed = false;
  if (v.set.grid.meshToDemConvert == 1)
    Build_Mesh_To_Dem_Elevation_Grid(v, m, samples, covered);
  else
    handed = Build_Mesh_To_Dem_Mesh(v, m, samples, name);
  if (v.errorCount || !m->firstDXF) {
    // The samples went with the chunk that held them.
    held.Restore();
    v.errorCount = 0;
    v.View().aka_Open_Viewer();
  } else {
    held.Replace();
    // Set up as a read grid is, whatever file the meshes came from: its
    // scaling and point setting were done when they were read.
    {
      const auto kind = Switch_For(v.importFileKind, kKindArcInfoGrid);
      v.Model().After_Read_Setup();
    }
    v.View().aka_Open_Viewer();
    v.View().aka_View_3D();
  }
  return handed;
}
}  // namespace

namespace {
// Once for the conversion: the points no face covers keep the lowest height
// as a stand-in (a hole of the elevation grid).
void Say_Points_Under_No_Face(TVexaBase& v, const std::vector<uint8_t>& covered) {
  const auto bare = std::count(covered.begin(), covered.end(), 0);
  if (bare == 0) return;
  char text[200];
  my_sprintf(text, sizeof text, bare == 1 ? "%lld grid point lies under no face." : "%lld grid points lie under no face.",
             static_cast<long long>(bare));
  v.aka_MessageBox(text, "Convert Mesh To Landscape \\ Terrain", MB_OK | MB_ICONINFORMATION);
}
}  // namespace

void TTerrainFormatsPart::Convert_Mesh_To_Dem() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer || !m->firstDXF || m->demActive) return;
  core.errorCount = 0;
  core.viewAbort = 0;
  const double sx = core.meshToDem[0], sy = core.meshToDem[1];
  if (m2dColumns < 2 || m2dRows < 2 || !(sx > 0) || !(sy > 0) ||
      int64_t(m2dColumns) * m2dRows != int64_t(m2dVertexCount))
    return;
  tag_FVECTORS* samples = core.Storage().Alloc_Vertex_Array(m2dVertexCount);
  if (!samples) {
    core.errorCount = 0;
    return;
  }
  std::vector<uint8_t> covered;
  if (!Sample_Mesh_To_Dem_Grid(core, m, samples, &covered)) {
    core.errorCount = 0;
    return;
  }
  Say_Points_Under_No_Face(core, covered);
  if (core.set.grid.meshToDemWriteXyz) Write_Mesh_To_Dem_Xyz(core, samples);
  bool handed = false;
  if (core.set.grid.meshToDemConvert == 0 && core.set.grid.meshToDemAddPointCloud) handed = Add_Mesh_To_Dem_Cloud(core, m, samples);
  else if (core.set.grid.meshToDemConvert != 0) handed = Replace_Model_By_Mesh_To_Dem(core, m, samples, covered);
  if (!handed) core.Storage().Free_Vertex_Array(samples);
  core.errorCount = 0;
  core.viewAbort = 0;
}
