// The grid output protocol, second half: the edge list of the formats that
// store edges, and the faces, two triangles or one quad per output cell.
//
// Output cell (j, k) has the output vertices a = j Co + k, b = a + 1,
// c = a + Co, d = c + 1 and the grid corners A (south-west), B, C, D
// (north-east). A cell is the two triangles that share its diagonal b-c,
// as the grid's mesh is: a quad is written so that its readers' split (from
// the first corner to the third) is that diagonal. Edges run row by row: a row's Co - 1 row edges, then (but
// for the last row) each column edge followed by the cell's diagonal from
// c to b.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "app/vexabase.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/grid_output_bytes.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/output_settings.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/flat_normal.h"
#include "io/byte_writer.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {
// Edge indexes of cell (j, k) in the full edge list, and in the Maya list
// that leaves the diagonals out.
struct Cell_Edges {
  int64_t rowJ, colK, diagonal, colK1, rowJ1;
};
Cell_Edges Full_Cell_Edges(int64_t Co, int64_t j, int64_t k) {
  const int64_t R = j * (3 * Co - 2);
  return {R + k, R + Co - 1 + 2 * k, R + Co + 2 * k, R + Co + 2 * k + 1, R + (3 * Co - 2) + k};
}
Cell_Edges Maya_Cell_Edges(int64_t Co, int64_t j, int64_t k) {
  const int64_t R = j * (2 * Co - 1);
  return {R + k, R + Co - 1 + k, -1, R + Co + k, R + (2 * Co - 1) + k};
}

// A trueSpace text face: its head line, then (vertex, texture vertex) per corner.
constexpr char kTsFaceHead[] = "\nFace verts 3 flags 0 mat 0";
constexpr char kTsFaceCorners[] = "\n<%lld,%lld> <%lld,%lld> <%lld,%lld>";

int64_t Decimal_Digits(int64_t n) {
  int64_t d = 1;
  for (; n >= 10; n /= 10) ++d;
  return d;
}
}  // namespace

int64_t TS_Grid_Face_Text_Bytes(const Grid_Walk& w, bool texels) {
  // Each face: the head line and the corner line less its six "%lld".
  constexpr int64_t kFixed = int64_t(sizeof kTsFaceHead - 1) + int64_t(sizeof kTsFaceCorners - 1) - 6 * 4;
  int64_t bytes = 0;
  for (int64_t j = 0; j + 1 < w.Ro; ++j)
    for (int64_t k = 0; k + 1 < w.Co; ++k) {
      const int64_t a = j * w.Co + k, b = a + 1, c = (j + 1) * w.Co + k, d = c + 1;
      // (a, b, c) and (b, d, c): each vertex index, and its texture index
      // again, or the shared texture vertex 0.
      const int64_t digits = 2 * Decimal_Digits(c) + Decimal_Digits(b) + Decimal_Digits(a) + Decimal_Digits(b) +
                             Decimal_Digits(d);
      bytes += 2 * kFixed + digits + (texels ? digits : 6);
    }
  return bytes;
}

// ---- edges ----

void TRwdem::Write_Edges_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Grid_Walk w;
  if (!stream || !Make_Grid_Walk(v, &w)) return;
  const int kind = v.exportFileKind;
  if (!Kind_Writes(kind, kWriteGridEdges)) return;
  const bool wide = v.set.out.outputType == kOutImagine2;
  int64_t counted = 0;
  // Every edge is counted, the Maya diagonals included, up to the step record's count.
  auto edge = [&](int64_t a, int64_t b, bool diagonal) {
    if (counted++ >= v.TerrainFormats().demOutEdgeCount) return false;
    switch (kind) {
      case kKindMayaMa:
        if (!diagonal) v.TerrainFormats().aka_Write_MA_Edge(stream, int(a), int(b));
        break;
      default:
        if (wide || kind == kKindSculpt) {
          const int32_t ends[2] = {int32_t(a), int32_t(b)};
          TByteWriter(v, stream, TByteWriter::kBigEndian).Array(ends, 2);
        } else {
          const uint16_t ends[2] = {uint16_t(a), uint16_t(b)};
          TByteWriter(v, stream, TByteWriter::kBigEndian).Array(ends, 2);
        }
        break;
    }
    return v.errorCount == 0;
  };
  for (int64_t j = 0; j < w.Ro; ++j) {
    const int64_t base = j * w.Co;
    for (int64_t k = 0; k + 1 < w.Co; ++k)
      if (!edge(base + k, base + k + 1, false)) return;
    if (j + 1 == w.Ro) break;
    for (int64_t k = 0; k < w.Co; ++k) {
      const int64_t a = base + k;
      if (!edge(a, a + w.Co, false)) return;
      if (k + 1 < w.Co && !edge(a + w.Co, a + 1, true)) return;
    }
  }
}

// ---- faces ----

namespace {
// Imagine and Maya list faces by their edges: two per cell.
void Write_Edge_Faces_From_DEM(TVexaBase& v, const Grid_Walk& w, uint64_t stream) {
  const int kind = v.exportFileKind;
  int64_t faces = 0;
  for (int64_t j = 0; j + 1 < w.Ro; ++j)
    for (int64_t k = 0; k + 1 < w.Co; ++k) {
      if (faces >= v.TerrainFormats().demOutFaceCount) return;
      if (kind == kKindImagine) {
        const Cell_Edges e = Full_Cell_Edges(w.Co, j, k);
        const int64_t tri[2][3] = {{e.colK, e.diagonal, e.rowJ}, {e.diagonal, e.rowJ1, e.colK1}};
        for (const auto& t : tri) {
          if (v.set.out.outputType == kOutImagine2) {
            const int32_t edges[3] = {int32_t(t[0]), int32_t(t[1]), int32_t(t[2])};
            TByteWriter(v, stream, TByteWriter::kBigEndian).Array(edges, 3);
          } else {
            const uint16_t edges[3] = {uint16_t(t[0]), uint16_t(t[1]), uint16_t(t[2])};
            TByteWriter(v, stream, TByteWriter::kBigEndian).Array(edges, 3);
          }
          if (v.errorCount) return;
        }
      } else {
        const Cell_Edges e = Maya_Cell_Edges(w.Co, j, k);
        const int first[3] = {int(e.rowJ), int(e.colK), 0};
        const int second[3] = {int(e.rowJ1), int(e.colK1), 0};
        v.TerrainFormats().aka_Write_MA_Face(stream, 4, nullptr, first, second, w.uv ? 1 : 0);
      }
      faces += 2;
      if (v.errorCount) return;
    }
}

// One output cell: its output vertices a, b, c, d and the grid rows and
// columns of its corners.
struct Grid_Cell {
  int64_t a, b, c, d;
  int64_t rowA, rowC, colA, colB;
  long long A1() const { return a + 1; }
  long long B1() const { return b + 1; }
  long long C1() const { return c + 1; }
  long long D1() const { return d + 1; }
};

// The faces of the formats that list corners, cell by cell; it keeps what
// the cells share (face numbers, the lowest STL coordinate).
class Grid_Corner_Faces {
 public:
  Grid_Corner_Faces(TVexaBase& v, const Grid_Walk& w, uint64_t stream, char (*numText)[40])
      : v_(v), w_(w), stream_(stream), numText_(numText), kind_(v.exportFileKind), type_(v.set.out.outputType) {
    tag_OBJECT_DATA* m = v.currentModel;
    layer_ = w.g->proxyLayer;
    if (!layer_ && m->firstDXF) layer_ = m->firstDXF->layer;
    firstLayer_ = m->firstLayer;
    firstLayerName_ = m->firstLayer ? m->firstLayer->outName : "0";
    lw1_ = kind_ == kKindLightWave && type_ == kOutLightWave1;
    // Sculpt: every face carries the grid layer's colour and surface code.
    if (layer_) {
      for (int k = 0; k < 3; ++k) sculptTail_[k] = uint8_t(my_change_float_to_256_int(layer_->origLD.diffuseRGB[k]));
      sculptTail_[3] = uint8_t((layer_->origLD.smooth ? 0x80 : 0) | (layer_->origLD.scTexture & 0x7F));
    }
  }

  // False once a write failed.
  bool Write(const Grid_Cell& cell);
  // What follows the last face: the STL coordinate warning, OBJ's face count.
  void Finish();

 private:
  template <class... T>
  void Text(const char* format, T... values) {
    my_sprintf(v_.lineBuffer, sizeof v_.lineBuffer, format, values...);
  }
  void Dxf(const Grid_Cell& q);
  void LightWave(const Grid_Cell& q);
  void Sculpt_Face(int64_t a, int64_t b, int64_t c);
  void ThreeDs(const Grid_Cell& q);
  void TrueSpace(const Grid_Cell& q);
  bool Stl(const Grid_Cell& q);
  bool Stl_Line(const char* indent, const char* text);
  bool Stl_Facet(const tag_FVECTOR& p0, const tag_FVECTOR& p1, const tag_FVECTOR& p2);
  void Lightscape(const Grid_Cell& q);
  void Normals_Or_Quads(const Grid_Cell& q);
  void Xgl(const Grid_Cell& q);

  TVexaBase& v_;
  const Grid_Walk& w_;
  const uint64_t stream_;
  char (*numText_)[40];
  const int kind_, type_;
  const tag_DXF_LAYER* layer_ = nullptr;
  tag_DXF_LAYER* firstLayer_ = nullptr;
  const char* firstLayerName_ = "0";
  bool lw1_ = false;
  uint8_t sculptTail_[4] = {0, 0, 0, 0};
  double lowest_ = std::numeric_limits<double>::infinity();
  int64_t faces_ = 0, faceLabel_ = 0;
};

void Grid_Corner_Faces::Dxf(const Grid_Cell& q) {
  if (v_.set.out.dxfFaceEntity == 0) {
    v_.Io().aka_Write_DXF_String(stream_, 0, "VERTEX");
    v_.Io().aka_Write_DXF_Name(stream_, 8, firstLayerName_);
    for (int i = 0; i < 3; ++i) v_.Io().aka_Write_DXF_Float(stream_, 10 * (i + 1), 0.0);
    v_.Io().aka_Write_DXF_Int(stream_, 70, 128);
    const bool ls = v_.set.out.lightscapeFaces;
    const long long order[4] = {q.C1(), ls ? q.A1() : q.D1(), q.B1(), ls ? q.D1() : q.A1()};
    for (int i = 0; i < 4; ++i) v_.Io().aka_Write_DXF_Int(stream_, 71 + i, int(order[i]));
    return;
  }
  const tag_FVECTOR pA = Grid_Scaled_Point(v_, w_, q.rowA, q.colA), pB = Grid_Scaled_Point(v_, w_, q.rowA, q.colB);
  const tag_FVECTOR pC = Grid_Scaled_Point(v_, w_, q.rowC, q.colA), pD = Grid_Scaled_Point(v_, w_, q.rowC, q.colB);
  v_.Io().aka_Write_DXF_String(stream_, 0, "3DFACE");
  v_.Io().aka_Write_DXF_Name(stream_, 8, firstLayerName_);
  const tag_FVECTOR* order[4] = {&pC, &pD, &pB, &pA};
  const tag_FVECTOR* lsOrder[4] = {&pC, &pA, &pB, &pD};
  for (int i = 0; i < 4 && v_.errorCount == 0; ++i) {
    const tag_FVECTOR& p = *(v_.set.out.lightscapeFaces ? lsOrder[i] : order[i]);
    v_.Io().aka_Write_DXF_Float(stream_, 10 + i, p.x);
    v_.Io().aka_Write_DXF_Float(stream_, 20 + i, p.y);
    v_.Io().aka_Write_DXF_Float(stream_, 30 + i, p.z);
  }
}

void Grid_Corner_Faces::LightWave(const Grid_Cell& q) {
  if (lw1_) {
    // From the fourth corner: LightWave's readers take the corners the other
    // way round and split from their first to their third.
    const uint16_t rec[6] = {4, uint16_t(q.a), uint16_t(q.c), uint16_t(q.d), uint16_t(q.b),
                             uint16_t(layer_ ? layer_->lwSurfaceNumber : 1)};
    TByteWriter(v_, stream_, TByteWriter::kBigEndian).Array(rec, 6);
    return;
  }
  // LightWave 2 and MODO: an index above 65279 takes four bytes led by 0xFF.
  uint8_t rec[18];
  TByteWriter r(rec, sizeof rec, TByteWriter::kBigEndian);
  r.U16(4);
  for (int64_t index : {q.a, q.c, q.d, q.b}) {
    if (index <= 65279)
      r.U16(uint16_t(index));
    else
      r.U32(uint32_t(0xFF000000LL | (index & 0xFFFFFF)));
  }
  // A null stream only measures.
  if (stream_)
    Grid_Direct(v_, stream_, rec, int64_t(r.Size()));
  else v_.TerrainFormats().lwChunkSize += int64_t(r.Size());
}

void Grid_Corner_Faces::Sculpt_Face(int64_t a, int64_t b, int64_t c) {
  uint8_t rec[16];
  TByteWriter r(rec, sizeof rec, TByteWriter::kBigEndian);
  const int32_t corners[3] = {int32_t(a), int32_t(b), int32_t(c)};
  r.Array(corners, 3);
  r.Bytes(sculptTail_, 4);
  Grid_Direct(v_, stream_, rec, 16);
}

void Grid_Corner_Faces::ThreeDs(const Grid_Cell& q) {
  if (type_ == kOut3dsAscii) {
    Text("Face %lld:    A: %lld B: %lld C: %lld AB:1 BC:1 CA:1\r\n", faceLabel_++, (long long)q.a, (long long)q.b,
         (long long)q.c);
    if (Grid_Direct_Line(v_, stream_) < 0) return;
    Text("Face %lld:    A: %lld B: %lld C: %lld AB:1 BC:1 CA:1\r\n", faceLabel_++, (long long)q.b, (long long)q.d,
         (long long)q.c);
    Grid_Direct_Line(v_, stream_);
    return;
  }
  // Two triangles, each its corners and the edge flags 7.
  const uint16_t rec[8] = {uint16_t(q.a), uint16_t(q.b), uint16_t(q.c), 7,
                           uint16_t(q.b), uint16_t(q.d), uint16_t(q.c), 7};
  TByteWriter(v_, stream_, TByteWriter::kLittleEndian).Array(rec, 8);
}

void Grid_Corner_Faces::TrueSpace(const Grid_Cell& q) {
  // Corners in the model's order (the cell is a-c-b and b-c-d), as the
  // writer's mesh faces are, so the ground faces up when read back.
  const int64_t tri[2][3] = {{q.a, q.c, q.b}, {q.b, q.c, q.d}};
  // Without the grid's coordinates every corner names the one texture vertex.
  const bool texels = v_.set.out.uvOut != 0;
  for (const auto& t : tri) {
    if (Write_Failed(v_)) break;
    if (type_ == kOutTrueSpace) {
      uint8_t rec[29];
      TByteWriter r(rec, sizeof rec, TByteWriter::kLittleEndian);
      r.U8(0);
      r.U16(3);
      r.U16(0);
      for (int i = 0; i < 3; ++i) {
        r.U32(uint32_t(t[i]));
        r.U32(uint32_t(texels ? t[i] : 0));
      }
      Grid_Direct(v_, stream_, rec, 29);
    } else {
      my_strcpy(v_.lineBuffer, sizeof v_.lineBuffer, kTsFaceHead);
      if (Grid_Direct_Line(v_, stream_) < 0) break;
      Text(kTsFaceCorners, (long long)t[0], (long long)(texels ? t[0] : 0), (long long)t[1],
           (long long)(texels ? t[1] : 0), (long long)t[2], (long long)(texels ? t[2] : 0));
      Grid_Direct_Line(v_, stream_);
    }
  }
}

bool Grid_Corner_Faces::Stl_Line(const char* indent, const char* text) {
  my_sprintf(v_.lineBuffer, sizeof v_.lineBuffer, "%s%s%s", v_.set.out.noIndent ? "" : indent, text, Grid_Line_End(v_));
  return Grid_Direct_Line(v_, stream_) >= 0;
}

// StereoLithography: one facet of three scaled corners.
bool Grid_Corner_Faces::Stl_Facet(const tag_FVECTOR& p0, const tag_FVECTOR& p1, const tag_FVECTOR& p2) {
  const double ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
  const double bx = p2.x - p0.x, by = p2.y - p0.y, bz = p2.z - p0.z;
  double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
  UnitVector(&nx, &ny, &nz);
  const tag_FVECTOR* corners[3] = {&p0, &p1, &p2};
  if (type_ == kOutStlAscii) {
    char text[200];
    const char* pat = v_.normOutFormatStr;
    v_.Io().FormatOutFloat(numText_[0], 40, pat, nx);
    v_.Io().FormatOutFloat(numText_[1], 40, pat, nz);
    v_.Io().FormatOutFloat(numText_[2], 40, pat, -ny);
    my_sprintf(text, sizeof text, "facet normal %s %s %s", numText_[0], numText_[1], numText_[2]);
    if (!Stl_Line("  ", text) || !Stl_Line("    ", "outer loop")) return false;
    for (const tag_FVECTOR* p : corners) {
      v_.Io().FormatOutFloat(numText_[0], 40, v_.vertOutFormatStr, p->x);
      v_.Io().FormatOutFloat(numText_[1], 40, v_.vertOutFormatStr, p->z);
      v_.Io().FormatOutFloat(numText_[2], 40, v_.vertOutFormatStr, -p->y);
      my_sprintf(text, sizeof text, "vertex %s %s %s", numText_[0], numText_[1], numText_[2]);
      if (!Stl_Line("      ", text)) return false;
    }
    return Stl_Line("    ", "endloop") && Stl_Line("  ", "endfacet");
  }
  uint8_t rec[50];
  TByteWriter r(rec, sizeof rec, TByteWriter::kLittleEndian);
  r.F32(my_double_to_float(nx));
  r.F32(my_double_to_float(nz));
  r.F32(my_double_to_float(-ny));
  for (const tag_FVECTOR* p : corners) {
    r.F32(my_double_to_float(p->x));
    r.F32(my_double_to_float(p->z));
    r.F32(my_double_to_float(-p->y));
  }
  r.U16(0);  // no attributes
  return Grid_Direct(v_, stream_, rec, 50) >= 0;
}

bool Grid_Corner_Faces::Stl(const Grid_Cell& q) {
  const tag_FVECTOR pA = Grid_Scaled_Point(v_, w_, q.rowA, q.colA), pB = Grid_Scaled_Point(v_, w_, q.rowA, q.colB);
  const tag_FVECTOR pC = Grid_Scaled_Point(v_, w_, q.rowC, q.colA), pD = Grid_Scaled_Point(v_, w_, q.rowC, q.colB);
  for (const tag_FVECTOR* p : {&pA, &pB, &pC, &pD}) lowest_ = std::min({lowest_, p->x, p->y, p->z});
  return Stl_Facet(pC, pA, pB) && Stl_Facet(pC, pB, pD);
}

void Grid_Corner_Faces::Lightscape(const Grid_Cell& q) {
  tag_FVECTOR pA = w_.Point(q.rowA, q.colA), pB = w_.Point(q.rowA, q.colB);
  tag_FVECTOR pC = w_.Point(q.rowC, q.colA), pD = w_.Point(q.rowC, q.colB);
  if (w_.uv) {
    const std::pair<tag_FVECTOR*, std::pair<int64_t, int64_t>> corners[4] = {
        {&pA, {q.rowA, q.colA}}, {&pB, {q.rowA, q.colB}}, {&pC, {q.rowC, q.colA}}, {&pD, {q.rowC, q.colB}}};
    for (const auto& [p, at] : corners) {
      p->mark = 1;
      p->u = w_.U(at.second);
      p->v = w_.V(at.first);
    }
  }
  v_.Io().Write_LP_Entity(stream_, &pC, &pD, &pB, &pA, firstLayer_);
}

// XSI, COLLADA and Kerkythea: the normals pass writes one normal per cell,
// the faces pass its quad (two triangles for Kerkythea).
void Grid_Corner_Faces::Normals_Or_Quads(const Grid_Cell& q) {
  if (v_.TerrainFormats().demNormalsPass) {
    if (kind_ == kKindKerkythea) return;
    tag_FVECTOR pA = w_.Point(q.rowA, q.colA), pB = w_.Point(q.rowA, q.colB), pC = w_.Point(q.rowC, q.colA);
    const tag_FNORMAL normal = Get_Normal(&pC, &pB, &pA);
    if (kind_ == kKindXsi) v_.TerrainFormats().aka_Write_XSI_Normal(stream_, &normal);
    else v_.TerrainFormats().aka_Write_DAE_Normal(stream_, &normal);
    return;
  }
  if (kind_ == kKindKerkythea) {
    const int first[3] = {int(q.b), int(q.d), int(q.c)}, second[3] = {int(q.c), int(q.a), int(q.b)};
    v_.TerrainFormats().aka_Write_Kerkythea_Face(stream_, first);
    if (!Write_Failed(v_)) v_.TerrainFormats().aka_Write_Kerkythea_Face(stream_, second);
    return;
  }
  const int quad[4] = {int(q.b), int(q.d), int(q.c), int(q.a)};
  if (kind_ == kKindXsi) v_.TerrainFormats().aka_Write_XSI_Quad(stream_, quad);
  else v_.TerrainFormats().aka_Write_DAE_Quad(stream_, quad);
}

void Grid_Corner_Faces::Xgl(const Grid_Cell& q) {
  const int uv = w_.uv ? 1 : 0;
  const tag_FTEXEL tA{w_.U(q.colA), 1.0f - w_.V(q.rowA)}, tB{w_.U(q.colB), 1.0f - w_.V(q.rowA)};
  const tag_FTEXEL tC{w_.U(q.colA), 1.0f - w_.V(q.rowC)}, tD{w_.U(q.colB), 1.0f - w_.V(q.rowC)};
  int first[3] = {int(q.a), int(q.b), int(q.c)};
  tag_FTEXEL firstTc[3] = {tA, tB, tC};
  v_.TerrainFormats().aka_Write_XGL_Face(stream_, first, uv, firstTc);
  if (Write_Failed(v_)) return;
  int second[3] = {int(q.b), int(q.d), int(q.c)};
  tag_FTEXEL secondTc[3] = {tB, tD, tC};
  v_.TerrainFormats().aka_Write_XGL_Face(stream_, second, uv, secondTc);
}

bool Grid_Corner_Faces::Write(const Grid_Cell& q) {
  const long long a = q.a, b = q.b, c = q.c, d = q.d;
  switch (kind_) {
    case kKindDxf: Dxf(q); break;
    case kKindLightWave:
    case kKindModo: LightWave(q); break;
    case kKindVideoScape:
      Text("4 %lld %lld %lld %lld %d\n", c, d, b, a, layer_ ? int(layer_->origLD.vsColor) : 0);
      Grid_Direct_Line(v_, stream_);
      break;
    case kKindSculpt:
      Sculpt_Face(c, b, a);
      if (!Write_Failed(v_)) Sculpt_Face(c, d, b);
      break;
    case kKind3ds: ThreeDs(q); break;
    case kKindTrueSpace: TrueSpace(q); break;
    case kKindObj:
      if (w_.uv)
        Text("f %lld/%lld %lld/%lld %lld/%lld %lld/%lld", q.B1(), q.B1(), q.D1(), q.D1(), q.C1(), q.C1(), q.A1(),
             q.A1());
      else
        Text("f %lld %lld %lld %lld", q.B1(), q.D1(), q.C1(), q.A1());
      v_.Io().aka_Write_WFT_Buffer(stream_, 0);
      ++faces_;
      break;
    case kKindStl:
      if (!Stl(q)) return false;
      break;
    case kKindVrml:
      Text("%lld, %lld, %lld, %lld, -1,", b, d, c, a);
      v_.Io().aka_Write_VRML_Buffer(stream_, v_.TerrainFormats().demOutIndent, 1);
      break;
    case kKindX3d:
    case kKindOpenInventor:
      Text("%lld, %lld, %lld, %lld, -1,", b, d, c, a);
      if (kind_ == kKindX3d) v_.Io().aka_Write_X3D_Buffer(stream_, v_.TerrainFormats().demOutIndent);
      else v_.Io().aka_Write_Open_Inventor_Buffer(stream_, v_.TerrainFormats().demOutIndent);
      break;
    case kKindPov:
      Text("<%lld, %lld, %lld>,", c, b, a);
      if (v_.Io().aka_Write_POV_Buffer(stream_, 2) < 0) break;
      Text("<%lld, %lld, %lld>,", c, d, b);
      v_.Io().aka_Write_POV_Buffer(stream_, 2);
      break;
    case kKindRealiMation: {
      const int64_t tri[2][3] = {{c, b, a}, {c, d, b}};
      for (const auto& t : tri) {
        if (Write_Failed(v_)) break;
        TByteWriter r(v_.TerrainFormats().rbsFaceRecord, sizeof v_.TerrainFormats().rbsFaceRecord,
                      TByteWriter::kLittleEndian);
        for (int k = 0; k < 3; ++k) r.U32_At(8 + 24 * size_t(k), uint32_t(t[k]));
        Grid_Direct(v_, stream_, v_.TerrainFormats().rbsFaceRecord, sizeof v_.TerrainFormats().rbsFaceRecord);
      }
      break;
    }
    case kKindLightscape: Lightscape(q); break;
    case kKindRwx:
      Text("Quad %lld %lld %lld %lld", q.A1(), q.B1(), q.D1(), q.C1());
      v_.Io().aka_Write_RWX_Buffer(stream_, v_.TerrainFormats().demOutIndent);
      break;
    case kKind3dmf:
      // A 3D Metafile lists corners the other way round from the model
      // (whose cell is a-c-b and b-c-d), as the mesh faces of the same file do.
      if (type_ == kOut3dmfAscii) {
        Text("3 %lld %lld %lld #%lld", a, b, c, faceLabel_++);
        v_.TerrainFormats().aka_Write_3DMF_Buffer(stream_, v_.TerrainFormats().demOutIndent);
        if (Write_Failed(v_)) break;
        Text("3 %lld %lld %lld #%lld", b, d, c, faceLabel_++);
        v_.TerrainFormats().aka_Write_3DMF_Buffer(stream_, v_.TerrainFormats().demOutIndent);
      } else {
        for (int64_t value : {int64_t(3), q.a, q.b, q.c, int64_t(3), q.b, q.d, q.c}) {
          TByteWriter(v_, stream_, TByteWriter::kBigEndian).U32(uint32_t(value));
          if (v_.errorCount) break;
        }
      }
      break;
    case kKindDirectX: {
      // From the fourth corner, as the mesh faces (readers take them the other way round).
      const int quad[4] = {int(a), int(c), int(d), int(b)};
      v_.TerrainFormats().aka_Write_DirectX_Quad(stream_, quad);
      break;
    }
    case kKindXsi:
    case kKindCollada:
    case kKindKerkythea: Normals_Or_Quads(q); break;
    case kKindXgl: Xgl(q); break;
    case kKindStk:
      Text("3 %lld %lld %lld", a, b, c);
      if (v_.TerrainFormats().aka_Write_STK_Buffer(stream_, 3) < 0) break;
      Text("3 %lld %lld %lld", b, d, c);
      v_.TerrainFormats().aka_Write_STK_Buffer(stream_, 3);
      break;
    case kKindCableMod: {
      const int first[3] = {int(c), int(b), int(a)}, second[3] = {int(c), int(d), int(b)};
      v_.TerrainFormats().aka_Write_CableMod_Face(stream_, first);
      if (!Write_Failed(v_)) v_.TerrainFormats().aka_Write_CableMod_Face(stream_, second);
      break;
    }
    case kKindXaml: {
      const int first[3] = {int(a), int(b), int(c)}, second[3] = {int(b), int(d), int(c)};
      v_.TerrainFormats().aka_Write_XAML_Face(stream_, first);
      if (!Write_Failed(v_)) v_.TerrainFormats().aka_Write_XAML_Face(stream_, second);
      break;
    }
    default: break;
  }
  return !Write_Failed(v_);
}

void Grid_Corner_Faces::Finish() {
  if (kind_ == kKindStl && lowest_ <= 0.0 && Mesh_StlCoordinateWarning(v_))
    Mesh_Warning(v_,
                 "At least one coordinate is <= 0.0\nThis may cause problems when the object is made in the "
                 "StereoLithography Apparatus or Printer.",
                 "Write STL File", &Mesh_StlCoordinateWarning(v_));
  if (kind_ == kKindObj && faces_ > 0) {
    my_sprintf(v_.lineBuffer, sizeof v_.lineBuffer, "# %lld faces", static_cast<long long>(faces_));
    v_.Io().aka_Write_WFT_Buffer(stream_, 0);
  }
}
}  // namespace

void TRwdem::Write_Faces_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Grid_Walk w;
  if (!Make_Grid_Walk(v, &w)) return;
  const int kind = v.exportFileKind;
  const bool lw1 = kind == kKindLightWave && v.set.out.outputType == kOutLightWave1;
  const bool lw2 = (kind == kKindLightWave || kind == kKindModo) && !lw1;
  // Only LightWave 2 and MODO measure with a null stream.
  if (!stream && !lw2) return;
  if (kind == kKindImagine || kind == kKindMayaMa) {
    Write_Edge_Faces_From_DEM(v, w, stream);
    return;
  }
  if (!Kind_Writes(kind, kWriteGridFaces)) return;

  Grid_Corner_Faces faces(v, w, stream, numText_);
  for (int64_t j = 0; j + 1 < w.Ro; ++j) {
    const int64_t rowA = w.Row(j), rowC = w.Row(j + 1);
    for (int64_t k = 0; k + 1 < w.Co; ++k) {
      const int64_t a = j * w.Co + k, c = (j + 1) * w.Co + k;
      if (!faces.Write({a, a + 1, c, c + 1, rowA, rowC, w.Col(k), w.Col(k + 1)})) return;
    }
  }
  faces.Finish();
}
