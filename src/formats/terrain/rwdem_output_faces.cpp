// The grid output protocol, second half: the edge list of the formats that
// store edges, and the faces, two triangles or one quad per output cell.
//
// Output cell (j, k) has the output vertices a = j Co + k, b = a + 1,
// c = a + Co, d = c + 1 and the grid corners A (south-west), B, C, D
// (north-east). Edges run row by row: a row's Co - 1 row edges, then (but
// for the last row) each column edge followed by the cell's diagonal from
// c to b.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "app/vexabase.h"
#include "formats/mesh/mesh_common.h"
#include "formats/terrain/grid_output_bytes.h"
#include "formats/terrain/grid_walk.h"
#include "formats/terrain/rwdem.h"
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

bool Failed(const TVexaBase& v) { return v.errorCount != 0 || v.lastWriteResult < 0; }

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
  if (!Is_One_Of(kind, {kKindImagine, kKindSculpt, kKindMayaMa})) return;
  const bool wide = v.outputType == kOutImagine2;
  int64_t counted = 0;
  // Every edge is counted, the Maya diagonals included, up to the step record's count.
  auto edge = [&](int64_t a, int64_t b, bool diagonal) {
    if (counted++ >= v.demOutEdgeCount) return false;
    switch (kind) {
      case kKindMayaMa:
        if (!diagonal) v.aka_Write_MA_Edge(stream, int(a), int(b));
        break;
      case kKindSculpt:
        v.chunkLong[0] = int32_t(a);
        v.chunkLong[1] = int32_t(b);
        v.WriteChunk_Long2(stream);
        break;
      default:
        if (wide) {
          v.chunkLong[0] = int32_t(a);
          v.chunkLong[1] = int32_t(b);
          v.WriteChunk_Long2(stream);
        } else {
          v.chunkEdge[0] = uint16_t(a);
          v.chunkEdge[1] = uint16_t(b);
          v.WriteChunk_Edge(stream);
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

void TRwdem::Write_Faces_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Grid_Walk w;
  if (!Make_Grid_Walk(v, &w)) return;
  const int kind = v.exportFileKind;
  const int type = v.outputType;
  const bool lw1 = kind == kKindLightWave && type == kOutLightWave1;
  const bool lw2 = (kind == kKindLightWave || kind == kKindModo) && !lw1;
  // Only LightWave 2 and MODO measure with a null stream.
  if (!stream && !lw2) return;
  tag_OBJECT_DATA* m = v.currentModel;
  const tag_DXF_LAYER* layer = w.g->proxyLayer;
  if (!layer && m->firstDXF) layer = m->firstDXF->layer;
  const char* firstLayerName = m->firstLayer ? m->firstLayer->outName : "0";

  // ---- edge-based faces: Imagine and Maya ----
  if (kind == kKindImagine || kind == kKindMayaMa) {
    int64_t faces = 0;
    for (int64_t j = 0; j + 1 < w.Ro; ++j)
      for (int64_t k = 0; k + 1 < w.Co; ++k) {
        if (faces >= v.demOutFaceCount) return;
        if (kind == kKindImagine) {
          const Cell_Edges e = Full_Cell_Edges(w.Co, j, k);
          const int64_t tri[2][3] = {{e.colK, e.diagonal, e.rowJ}, {e.diagonal, e.rowJ1, e.colK1}};
          for (const auto& t : tri) {
            if (type == kOutImagine2) {
              for (int q = 0; q < 3; ++q) v.chunkLong[q] = int32_t(t[q]);
              v.WriteChunk_Long3(stream);
            } else {
              for (int q = 0; q < 3; ++q) v.chunkFace[q] = uint16_t(t[q]);
              v.WriteChunk_Face(stream);
            }
            if (v.errorCount) return;
          }
        } else {
          const Cell_Edges e = Maya_Cell_Edges(w.Co, j, k);
          const int first[3] = {int(e.rowJ), int(e.colK), 0};
          const int second[3] = {int(e.rowJ1), int(e.colK1), 0};
          v.aka_Write_MA_Face(stream, 4, nullptr, first, second, w.uv ? 1 : 0);
        }
        faces += 2;
        if (v.errorCount) return;
      }
    return;
  }
  if (!Is_One_Of(kind, {kKindDxf, kKindLightWave, kKindModo, kKindVideoScape, kKindSculpt, kKind3ds, kKindTrueSpace,
                        kKindObj, kKindStl, kKindVrml, kKindPov, kKindRealiMation, kKindLightscape, kKindRwx,
                        kKind3dmf, kKindDirectX, kKindXsi, kKindXgl, kKindX3d, kKindOpenInventor, kKindCollada,
                        kKindStk, kKindCableMod, kKindKerkythea, kKindXaml}))
    return;

  // Sculpt: every face carries the grid layer's colour and surface code.
  uint8_t sculptTail[4] = {0, 0, 0, 0};
  if (layer) {
    for (int k = 0; k < 3; ++k) sculptTail[k] = uint8_t(my_change_float_to_256_int(layer->origLD.diffuseRGB[k]));
    sculptTail[3] = uint8_t((layer->origLD.smooth ? 0x80 : 0) | (layer->origLD.scTexture & 0x7F));
  }
  auto sculptFace = [&](int64_t a, int64_t b, int64_t c) {
    uint8_t rec[16];
    Put_BE32(rec, a);
    Put_BE32(rec + 4, b);
    Put_BE32(rec + 8, c);
    std::memcpy(rec + 12, sculptTail, 4);
    Grid_Direct(v, stream, rec, 16);
  };

  // StereoLithography: one facet of three scaled corners.
  const bool stlAscii = type == kOutStlAscii;
  double lowest = std::numeric_limits<double>::infinity();
  auto stlLine = [&](const char* indent, const char* text) {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%s%s%s", v.noIndent ? "" : indent, text, Grid_Line_End(v));
    return Grid_Direct_Line(v, stream) >= 0;
  };
  auto stlFacet = [&](const tag_FVECTOR& p0, const tag_FVECTOR& p1, const tag_FVECTOR& p2) {
    const double ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    const double bx = p2.x - p0.x, by = p2.y - p0.y, bz = p2.z - p0.z;
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    v.UnitVector(&nx, &ny, &nz);
    const tag_FVECTOR* corners[3] = {&p0, &p1, &p2};
    if (stlAscii) {
      char text[200];
      const char* pat = v.normOutFormatStr;
      v.FormatOutFloat(numText_[0], 40, pat, nx);
      v.FormatOutFloat(numText_[1], 40, pat, nz);
      v.FormatOutFloat(numText_[2], 40, pat, -ny);
      my_sprintf(text, sizeof text, "facet normal %s %s %s", numText_[0], numText_[1], numText_[2]);
      if (!stlLine("  ", text) || !stlLine("    ", "outer loop")) return false;
      for (const tag_FVECTOR* p : corners) {
        v.FormatOutFloat(numText_[0], 40, v.vertOutFormatStr, p->x);
        v.FormatOutFloat(numText_[1], 40, v.vertOutFormatStr, p->z);
        v.FormatOutFloat(numText_[2], 40, v.vertOutFormatStr, -p->y);
        my_sprintf(text, sizeof text, "vertex %s %s %s", numText_[0], numText_[1], numText_[2]);
        if (!stlLine("      ", text)) return false;
      }
      return stlLine("    ", "endloop") && stlLine("  ", "endfacet");
    }
    uint8_t rec[50];
    Put_LE_Float(rec, my_double_to_float(nx));
    Put_LE_Float(rec + 4, my_double_to_float(nz));
    Put_LE_Float(rec + 8, my_double_to_float(-ny));
    for (int i = 0; i < 3; ++i) {
      Put_LE_Float(rec + 12 + 12 * i, my_double_to_float(corners[i]->x));
      Put_LE_Float(rec + 16 + 12 * i, my_double_to_float(corners[i]->z));
      Put_LE_Float(rec + 20 + 12 * i, my_double_to_float(-corners[i]->y));
    }
    rec[48] = rec[49] = 0;
    return Grid_Direct(v, stream, rec, 50) >= 0;
  };

  // LightWave 2 and MODO: an index above 65279 takes four bytes led by 0xFF.
  auto lwIndex = [&](uint8_t* p, int64_t index) {
    if (index <= 65279) {
      Put_BE16(p, index);
      return 2;
    }
    Put_BE32(p, 0xFF000000LL | (index & 0xFFFFFF));
    return 4;
  };

  auto dxfCorner = [&](int slot, const tag_FVECTOR& p) {
    v.aka_Write_DXF_Float(stream, 10 + slot, p.x);
    v.aka_Write_DXF_Float(stream, 20 + slot, p.y);
    v.aka_Write_DXF_Float(stream, 30 + slot, p.z);
    return v.errorCount == 0;
  };

  auto text = [&](const char* format, auto... values) { my_sprintf(v.lineBuffer, sizeof v.lineBuffer, format, values...); };

  int64_t faces = 0, faceLabel = 0;
  bool ended = false;
  for (int64_t j = 0; j + 1 < w.Ro && !ended; ++j) {
    const int64_t rowA = w.Row(j), rowC = w.Row(j + 1);
    for (int64_t k = 0; k + 1 < w.Co && !ended; ++k) {
      const int64_t colA = w.Col(k), colB = w.Col(k + 1);
      const int64_t a = j * w.Co + k, b = a + 1, c = (j + 1) * w.Co + k, d = c + 1;
      const long long A1 = a + 1, B1 = b + 1, C1 = c + 1, D1 = d + 1;
      switch (kind) {
        case kKindDxf:
          if (v.dxfFaceEntity == 0) {
            v.aka_Write_DXF_String(stream, 0, "VERTEX");
            v.aka_Write_DXF_Name(stream, 8, firstLayerName);
            for (int q = 0; q < 3; ++q) v.aka_Write_DXF_Float(stream, 10 * (q + 1), 0.0);
            v.aka_Write_DXF_Int(stream, 70, 128);
            const long long order[4] = {v.lightscapeFaces ? A1 : C1, v.lightscapeFaces ? B1 : D1,
                                        v.lightscapeFaces ? D1 : B1, v.lightscapeFaces ? C1 : A1};
            for (int q = 0; q < 4; ++q) v.aka_Write_DXF_Int(stream, 71 + q, int(order[q]));
          } else {
            const tag_FVECTOR pA = Grid_Scaled_Point(v, w, rowA, colA), pB = Grid_Scaled_Point(v, w, rowA, colB);
            const tag_FVECTOR pC = Grid_Scaled_Point(v, w, rowC, colA), pD = Grid_Scaled_Point(v, w, rowC, colB);
            v.aka_Write_DXF_String(stream, 0, "3DFACE");
            v.aka_Write_DXF_Name(stream, 8, firstLayerName);
            const tag_FVECTOR* order[4] = {&pC, &pD, &pB, &pA};
            const tag_FVECTOR* lsOrder[4] = {&pA, &pB, &pD, &pC};
            for (int q = 0; q < 4 && v.errorCount == 0; ++q)
              dxfCorner(q, *(v.lightscapeFaces ? lsOrder[q] : order[q]));
          }
          break;
        case kKindLightWave:
        case kKindModo:
          if (lw1) {
            uint8_t rec[12];
            Put_BE16(rec, 4);
            Put_BE16(rec + 2, c);
            Put_BE16(rec + 4, d);
            Put_BE16(rec + 6, b);
            Put_BE16(rec + 8, a);
            Put_BE16(rec + 10, layer ? layer->lwSurfaceNumber : 1);
            Grid_Direct(v, stream, rec, 12);
          } else {
            uint8_t rec[18];
            int n = 2;
            Put_BE16(rec, 4);
            for (int64_t index : {c, d, b, a}) n += lwIndex(rec + n, index);
            if (stream)
              Grid_Direct(v, stream, rec, n);
            else
              v.lwChunkSize += n;
          }
          break;
        case kKindVideoScape:
          text("4 %lld %lld %lld %lld %d\n", (long long)c, (long long)d, (long long)b, (long long)a,
               layer ? int(layer->origLD.vsColor) : 0);
          Grid_Direct_Line(v, stream);
          break;
        case kKindSculpt:
          sculptFace(c, b, a);
          if (!Failed(v)) sculptFace(c, d, b);
          break;
        case kKind3ds:
          if (type == kOut3dsAscii) {
            text("Face %lld:    A: %lld B: %lld C: %lld AB:1 BC:1 CA:1\r\n", faceLabel++, (long long)a, (long long)b,
                 (long long)c);
            if (Grid_Direct_Line(v, stream) < 0) break;
            text("Face %lld:    A: %lld B: %lld C: %lld AB:1 BC:1 CA:1\r\n", faceLabel++, (long long)b, (long long)d,
                 (long long)c);
            Grid_Direct_Line(v, stream);
          } else {
            uint8_t rec[16];
            const int64_t corners[6] = {a, b, c, b, d, c};
            for (int t = 0; t < 2; ++t) {
              for (int q = 0; q < 3; ++q) Put_LE16(rec + 8 * t + 2 * q, corners[3 * t + q]);
              Put_LE16(rec + 8 * t + 6, 7);
            }
            Grid_Direct(v, stream, rec, 16);
          }
          break;
        case kKindTrueSpace: {
          // Corners in the model's order, as the writer's mesh faces are, so
          // the ground faces up when read back.
          const int64_t tri[2][3] = {{a, b, c}, {b, d, c}};
          // Without the grid's coordinates every corner names the one texture vertex.
          const bool texels = v.uvOut != 0;
          for (const auto& t : tri) {
            if (Failed(v)) break;
            if (type == kOutTrueSpace) {
              uint8_t rec[29] = {};
              Put_LE16(rec + 1, 3);
              Put_LE16(rec + 3, 0);
              for (int q = 0; q < 3; ++q) {
                Put_LE32(rec + 5 + 8 * q, t[q]);
                Put_LE32(rec + 9 + 8 * q, texels ? t[q] : 0);
              }
              Grid_Direct(v, stream, rec, 29);
            } else {
              my_strcpy(v.lineBuffer, sizeof v.lineBuffer, kTsFaceHead);
              if (Grid_Direct_Line(v, stream) < 0) break;
              text(kTsFaceCorners, (long long)t[0], (long long)(texels ? t[0] : 0), (long long)t[1],
                   (long long)(texels ? t[1] : 0), (long long)t[2], (long long)(texels ? t[2] : 0));
              Grid_Direct_Line(v, stream);
            }
          }
          break;
        }
        case kKindObj:
          if (w.uv)
            text("f %lld/%lld %lld/%lld %lld/%lld %lld/%lld", A1, A1, B1, B1, D1, D1, C1, C1);
          else
            text("f %lld %lld %lld %lld", A1, B1, D1, C1);
          v.aka_Write_WFT_Buffer(stream, 0);
          ++faces;
          break;
        case kKindStl: {
          const tag_FVECTOR pA = Grid_Scaled_Point(v, w, rowA, colA), pB = Grid_Scaled_Point(v, w, rowA, colB);
          const tag_FVECTOR pC = Grid_Scaled_Point(v, w, rowC, colA), pD = Grid_Scaled_Point(v, w, rowC, colB);
          for (const tag_FVECTOR* p : {&pA, &pB, &pC, &pD}) lowest = std::min({lowest, p->x, p->y, p->z});
          if (!stlFacet(pC, pA, pB) || !stlFacet(pC, pB, pD)) ended = true;
          break;
        }
        case kKindVrml:
          text("%lld, %lld, %lld, %lld, -1,", (long long)a, (long long)b, (long long)d, (long long)c);
          v.aka_Write_VRML_Buffer(stream, v.demOutIndent, 1);
          break;
        case kKindX3d:
        case kKindOpenInventor:
          text("%lld, %lld, %lld, %lld, -1,", (long long)a, (long long)b, (long long)d, (long long)c);
          if (kind == kKindX3d)
            v.aka_Write_X3D_Buffer(stream, v.demOutIndent);
          else
            v.aka_Write_Open_Inventor_Buffer(stream, v.demOutIndent);
          break;
        case kKindPov:
          text("<%lld, %lld, %lld>,", (long long)c, (long long)b, (long long)a);
          if (v.aka_Write_POV_Buffer(stream, 2) < 0) break;
          text("<%lld, %lld, %lld>,", (long long)c, (long long)d, (long long)b);
          v.aka_Write_POV_Buffer(stream, 2);
          break;
        case kKindRealiMation: {
          const int64_t tri[2][3] = {{c, b, a}, {c, d, b}};
          for (const auto& t : tri) {
            if (Failed(v)) break;
            Put_LE32(v.rbsFaceRecord + 8, t[0]);
            Put_LE32(v.rbsFaceRecord + 32, t[1]);
            Put_LE32(v.rbsFaceRecord + 56, t[2]);
            Grid_Direct(v, stream, v.rbsFaceRecord, sizeof v.rbsFaceRecord);
          }
          break;
        }
        case kKindLightscape: {
          tag_FVECTOR pA = w.Point(rowA, colA), pB = w.Point(rowA, colB);
          tag_FVECTOR pC = w.Point(rowC, colA), pD = w.Point(rowC, colB);
          if (w.uv) {
            const std::pair<tag_FVECTOR*, std::pair<int64_t, int64_t>> corners[4] = {
                {&pA, {rowA, colA}}, {&pB, {rowA, colB}}, {&pC, {rowC, colA}}, {&pD, {rowC, colB}}};
            for (const auto& [p, at] : corners) {
              p->mark = 1;
              p->u = w.U(at.second);
              p->v = w.V(at.first);
            }
          }
          v.Write_LP_Entity(stream, &pC, &pD, &pB, &pA, m->firstLayer);
          break;
        }
        case kKindRwx:
          text("Quad %lld %lld %lld %lld", A1, B1, D1, C1);
          v.aka_Write_RWX_Buffer(stream, v.demOutIndent);
          break;
        case kKind3dmf:
          // A 3D Metafile lists corners the other way round from the model,
          // as the mesh faces of the same file do.
          if (type == kOut3dmfAscii) {
            text("3 %lld %lld %lld #%lld", (long long)c, (long long)b, (long long)a, faceLabel++);
            v.aka_Write_3DMF_Buffer(stream, v.demOutIndent);
            if (Failed(v)) break;
            text("3 %lld %lld %lld #%lld", (long long)c, (long long)d, (long long)b, faceLabel++);
            v.aka_Write_3DMF_Buffer(stream, v.demOutIndent);
          } else {
            for (int64_t value : {int64_t(3), c, b, a, int64_t(3), c, d, b}) {
              v.chunkULong = uint32_t(value);
              v.WriteChunk_ULong(stream);
              if (v.errorCount) break;
            }
          }
          break;
        case kKindDirectX: {
          const int quad[4] = {int(c), int(d), int(b), int(a)};
          v.aka_Write_DirectX_Quad(stream, quad);
          break;
        }
        case kKindXsi:
        case kKindCollada:
        case kKindKerkythea: {
          if (v.demNormalsPass) {
            if (kind == kKindKerkythea) break;
            tag_FVECTOR pA = w.Point(rowA, colA), pB = w.Point(rowA, colB), pC = w.Point(rowC, colA);
            const tag_FNORMAL normal = v.Get_Normal(&pC, &pB, &pA);
            if (kind == kKindXsi)
              v.aka_Write_XSI_Normal(stream, &normal);
            else
              v.aka_Write_DAE_Normal(stream, &normal);
            break;
          }
          if (kind == kKindKerkythea) {
            const int first[3] = {int(a), int(b), int(d)}, second[3] = {int(d), int(c), int(a)};
            v.aka_Write_Kerkythea_Face(stream, first);
            if (!Failed(v)) v.aka_Write_Kerkythea_Face(stream, second);
            break;
          }
          const int quad[4] = {int(a), int(b), int(d), int(c)};
          if (kind == kKindXsi)
            v.aka_Write_XSI_Quad(stream, quad);
          else
            v.aka_Write_DAE_Quad(stream, quad);
          break;
        }
        case kKindXgl: {
          const int uv = w.uv ? 1 : 0;
          const tag_FTEXEL tA{w.U(colA), 1.0f - w.V(rowA)}, tB{w.U(colB), 1.0f - w.V(rowA)};
          const tag_FTEXEL tC{w.U(colA), 1.0f - w.V(rowC)}, tD{w.U(colB), 1.0f - w.V(rowC)};
          int first[3] = {int(a), int(b), int(c)};
          tag_FTEXEL firstTc[3] = {tA, tB, tC};
          v.aka_Write_XGL_Face(stream, first, uv, firstTc);
          if (Failed(v)) break;
          int second[3] = {int(b), int(d), int(c)};
          tag_FTEXEL secondTc[3] = {tB, tD, tC};
          v.aka_Write_XGL_Face(stream, second, uv, secondTc);
          break;
        }
        case kKindStk:
          text("3 %lld %lld %lld", (long long)a, (long long)b, (long long)c);
          if (v.aka_Write_STK_Buffer(stream, 3) < 0) break;
          text("3 %lld %lld %lld", (long long)b, (long long)d, (long long)c);
          v.aka_Write_STK_Buffer(stream, 3);
          break;
        case kKindCableMod: {
          const int first[3] = {int(c), int(b), int(a)}, second[3] = {int(c), int(d), int(b)};
          v.aka_Write_CableMod_Face(stream, first);
          if (!Failed(v)) v.aka_Write_CableMod_Face(stream, second);
          break;
        }
        case kKindXaml: {
          const int first[3] = {int(a), int(b), int(c)}, second[3] = {int(b), int(d), int(c)};
          v.aka_Write_XAML_Face(stream, first);
          if (!Failed(v)) v.aka_Write_XAML_Face(stream, second);
          break;
        }
        default: break;
      }
      if (Failed(v)) ended = true;
    }
  }
  if (ended) return;
  if (kind == kKindStl && lowest <= 0.0 && Mesh_StlCoordinateWarning(v))
    Mesh_Warning(v,
                 "At least one coordinate is <= 0.0\nThis may cause problems when the object is made in the "
                 "StereoLithography Apparatus or Printer.",
                 "Write STL File", &Mesh_StlCoordinateWarning(v));
  if (kind == kKindObj && faces > 0) {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# %lld faces", static_cast<long long>(faces));
    v.aka_Write_WFT_Buffer(stream, 0);
  }
}
