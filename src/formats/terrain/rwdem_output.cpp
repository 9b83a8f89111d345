// The grid output protocol: a writer that meets an elevation grid lets these
// operations stream the grid's vertices, edges, faces and texture
// coordinates in its own syntax, sampled at the write step, without ever
// building a mesh. The output file kind picks the syntax; a kind not
// handled here writes nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/vexabase.h"
#include "formats/mesh/mesh_common.h"
#include "formats/terrain/rwdem.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {

// The sampled grid: output column k is grid column min(W + k s, E), output
// row j grid row min(S + j s, N); the last ones are always E and N.
struct Walk {
  const tag_SANM_DATA* g = nullptr;
  int64_t W = 0, E = 0, S = 0, N = 0, s = 1;
  int64_t Co = 0, Ro = 0;
  bool uv = false;
  int64_t Col(int64_t k) const { return std::min(W + k * s, E); }
  int64_t Row(int64_t j) const { return std::min(S + j * s, N); }
  float U(int64_t c) const {
    const int64_t d = int64_t(g->textureSizeU) - 1;
    return d > 0 ? float(double(c + g->textureOffsetU) / double(d)) : 0.0f;
  }
  float V(int64_t r) const {
    const int64_t d = int64_t(g->textureSizeV) - 1;
    return d > 0 ? float(double(r + g->textureOffsetV) / double(d)) : 0.0f;
  }
};

// The walk over the current grid at the core's write step. False (nothing
// to write) without heights or cells; a write-step record that no longer
// matches the grid is counted as an error, so that the writer whose header
// carries those counts does not report success.
bool Make_Walk(TVexaBase& v, Walk* w) {
  const tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || !g->heights || g->rows <= 0 || g->columns <= 0) return false;
  if (g->side < std::max(g->rows, g->columns) || g->heightCount < int64_t(g->side) * g->side) return false;
  w->g = g;
  w->W = std::max(0, g->regionWest);
  w->E = std::min(g->columns - 1, g->regionEast);
  w->S = std::max(0, g->regionSouth);
  w->N = std::min(g->rows - 1, g->regionNorth);
  w->s = v.demWriteStep;
  if (w->E < w->W || w->N < w->S || w->s <= 0) return false;
  const int64_t Wd = w->E - w->W + 1, Hd = w->N - w->S + 1;
  w->Co = (w->s + Wd - 2) / w->s + 1;
  w->Ro = (w->s + Hd - 2) / w->s + 1;
  if (w->Co != v.demOutColumns || w->Ro != v.demOutRows || w->Co * w->Ro > INT_MAX) {
    ++v.errorCount;
    return false;
  }
  const tag_DXF_LAYER* layer = g->proxyLayer;
  w->uv = v.uvOut && layer && layer->origLD.textureName[0];
  return true;
}

// A grid point at its place in the model, then scaled for output.
tag_FVECTOR Scaled_Point(TVexaBase& v, const Walk& w, int64_t row, int64_t col) {
  tag_FVECTOR p{};
  p.x = double(col) * w.g->xSpacing;
  p.y = double(row) * w.g->ySpacing;
  p.z = double(w.g->heights[row * w.g->side + col]);
  tag_FVECTOR s = p;
  v.Scale_FVector_By_OutFactor(&s, &p);
  return s;
}

int32_t Trunc_Int32(double d) {
  if (!std::isfinite(d)) return 0;
  return int32_t(std::trunc(std::clamp(d, -2147483648.0, 2147483647.0)));
}

void Put_LE_Float(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int k = 0; k < 4; ++k) p[k] = uint8_t((u >> (8 * k)) & 0xFF);
}

void Put_BE32(uint8_t* p, int64_t value) {
  const uint32_t u = uint32_t(value);
  for (int k = 0; k < 4; ++k) p[k] = uint8_t((u >> (24 - 8 * k)) & 0xFF);
}

// Writes text straight to the stream; a failure is counted.
int64_t Direct(TVexaBase& v, uint64_t stream, const void* data, int64_t length) {
  v.lastWriteResult = v.MyFileWrite(stream, data, length);
  if (v.lastWriteResult < 0) ++v.errorCount;
  return v.lastWriteResult;
}
}  // namespace

// ---- vertices ----

void TRwdem::Write_Vertexs_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Walk w;
  if (!stream || !Make_Walk(v, &w)) return;
  const int kind = v.exportFileKind;
  auto num = [&](int slot, const char* pattern, double value) {
    v.FormatOutFloat(numText_[slot], sizeof numText_[slot], pattern, value);
    return numText_[slot];
  };
  int64_t written = 0;
  // A counted error ends the walk: nothing written after a failure is of use.
  for (int64_t j = 0; j < w.Ro && v.errorCount == 0; ++j) {
    const int64_t row = w.Row(j);
    for (int64_t k = 0; k < w.Co && v.errorCount == 0; ++k) {
      const int64_t col = w.Col(k);
      tag_FVECTOR s = Scaled_Point(v, w, row, col);
      switch (kind) {
        case kKindSculpt:
          v.chunkLong[0] = Trunc_Int32(s.x);
          v.chunkLong[1] = Trunc_Int32(s.y);
          v.chunkLong[2] = Trunc_Int32(s.z);
          v.WriteChunk_Long3(stream);
          break;
        case kKindObj:
          my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "v %s %s %s", num(0, v.vertOutFormatStr, s.x),
                     num(1, v.vertOutFormatStr, s.z), num(2, v.vertOutFormatStr, v.viewpointWriting ? s.y : -s.y));
          v.aka_Write_WFT_Buffer(stream, 0);
          ++written;
          break;
        case kKindRwx: {
          my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "Vertex %s %s %s", num(0, v.vertOutFormatStr, s.x),
                     num(1, v.vertOutFormatStr, s.z), num(2, v.vertOutFormatStr, -s.y));
          char part[200];
          if (w.uv) {
            my_sprintf(part, sizeof part, " UV %s %s", num(3, v.uvOutFormatStr, w.U(col)),
                       num(4, v.uvOutFormatStr, 1.0 - double(w.V(row))));
            my_strcat(v.lineBuffer, sizeof v.lineBuffer, part);
          }
          if (v.rwxPrelightPending) {
            v.rwxPrelightPending = 0;
            my_sprintf(part, sizeof part, " %s %s %s %s", v.noRwxSpecialChar ? "prelight" : "#! prelight",
                       v.rwxPrelightText[0], v.rwxPrelightText[1], v.rwxPrelightText[2]);
            my_strcat(v.lineBuffer, sizeof v.lineBuffer, part);
          }
          if (v.rwxVertexLabel) {
            my_sprintf(part, sizeof part, " #%d", ++v.rwxVertexLabelCount);
            my_strcat(v.lineBuffer, sizeof v.lineBuffer, part);
          }
          v.aka_Write_RWX_Buffer(stream, v.demOutIndent);
          break;
        }
        case kKindXgl: v.aka_Write_XGL_Vertex(stream, &s); break;
        default: return;
      }
    }
  }
  if (v.errorCount == 0 && kind == kKindObj && written > 0) {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# %lld vertices", static_cast<long long>(written));
    v.aka_Write_WFT_Buffer(stream, 0);
  }
}

// ---- texture coordinates ----

void TRwdem::Write_UVs_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Walk w;
  if (!stream || !Make_Walk(v, &w)) return;
  if (v.exportFileKind != kKindObj) return;
  for (int64_t j = 0; j < w.Ro; ++j)
    for (int64_t k = 0; k < w.Co; ++k) {
      const float uv[2] = {w.U(w.Col(k)), w.V(w.Row(j))};
      v.aka_Write_WFT_UV_From_DEM(stream, uv);
      if (v.lastWriteResult < 0 || v.errorCount) return;
    }
}

// ---- edges ----

void TRwdem::Write_Edges_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Walk w;
  if (!stream || !Make_Walk(v, &w)) return;
  if (v.exportFileKind != kKindSculpt) return;
  auto edge = [&](int64_t a, int64_t b) {
    v.chunkLong[0] = int32_t(a);
    v.chunkLong[1] = int32_t(b);
    v.WriteChunk_Long2(stream);
    return v.errorCount == 0;
  };
  // Per output row: its row edges, then (but for the last row) each column
  // edge followed by the cell's diagonal from north-west to south-east.
  for (int64_t j = 0; j < w.Ro; ++j) {
    const int64_t base = j * w.Co;
    for (int64_t k = 0; k + 1 < w.Co; ++k)
      if (!edge(base + k, base + k + 1)) return;
    if (j + 1 == w.Ro) break;
    for (int64_t k = 0; k < w.Co; ++k) {
      const int64_t a = base + k;
      if (!edge(a, a + w.Co)) return;
      if (k + 1 < w.Co && !edge(a + w.Co, a + 1)) return;
    }
  }
}

// ---- faces ----

void TRwdem::Write_Faces_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Walk w;
  if (!stream || !Make_Walk(v, &w)) return;
  const int kind = v.exportFileKind;
  if (!Is_One_Of(kind, {kKindSculpt, kKindObj, kKindStl, kKindRwx, kKindXgl})) return;
  const tag_DXF_LAYER* layer = w.g->proxyLayer;
  if (!layer && v.currentModel->firstDXF) layer = v.currentModel->firstDXF->layer;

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
    Direct(v, stream, rec, 16);
  };

  // StereoLithography: one facet of three scaled corners.
  const bool stlAscii = v.outputType == kOutStlAscii;
  double lowest = std::numeric_limits<double>::infinity();
  auto stlLine = [&](const char* indent, const char* text) {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%s%s%s", v.noIndent ? "" : indent, text,
               v.lineEnd ? v.lineEnd : "\r\n");
    return Direct(v, stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer))) >= 0;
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
    return Direct(v, stream, rec, 50) >= 0;
  };

  int64_t faces = 0;
  bool ended = false;
  for (int64_t j = 0; j + 1 < w.Ro && !ended; ++j) {
    const int64_t rowA = w.Row(j), rowC = w.Row(j + 1);
    for (int64_t k = 0; k + 1 < w.Co && !ended; ++k) {
      const int64_t colA = w.Col(k), colB = w.Col(k + 1);
      const int64_t a = j * w.Co + k, b = a + 1, c = (j + 1) * w.Co + k, d = c + 1;
      switch (kind) {
        case kKindSculpt:
          sculptFace(c, b, a);
          sculptFace(c, d, b);
          break;
        case kKindObj: {
          const long long A = a + 1, B = b + 1, C = c + 1, D = d + 1;
          if (w.uv)
            my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "f %lld/%lld %lld/%lld %lld/%lld %lld/%lld", A, A, B, B, D,
                       D, C, C);
          else
            my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "f %lld %lld %lld %lld", A, B, D, C);
          v.aka_Write_WFT_Buffer(stream, 0);
          ++faces;
          break;
        }
        case kKindStl: {
          const tag_FVECTOR pA = Scaled_Point(v, w, rowA, colA), pB = Scaled_Point(v, w, rowA, colB);
          const tag_FVECTOR pC = Scaled_Point(v, w, rowC, colA), pD = Scaled_Point(v, w, rowC, colB);
          for (const tag_FVECTOR* p : {&pA, &pB, &pC, &pD}) lowest = std::min({lowest, p->x, p->y, p->z});
          if (!stlFacet(pC, pA, pB) || !stlFacet(pC, pB, pD)) ended = true;
          break;
        }
        case kKindRwx:
          my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "Quad %lld %lld %lld %lld", static_cast<long long>(a + 1),
                     static_cast<long long>(b + 1), static_cast<long long>(d + 1), static_cast<long long>(c + 1));
          v.aka_Write_RWX_Buffer(stream, v.demOutIndent);
          break;
        case kKindXgl: {
          const int uv = w.uv ? 1 : 0;
          const tag_FTEXEL tA{w.U(colA), 1.0f - w.V(rowA)}, tB{w.U(colB), 1.0f - w.V(rowA)};
          const tag_FTEXEL tC{w.U(colA), 1.0f - w.V(rowC)}, tD{w.U(colB), 1.0f - w.V(rowC)};
          int first[3] = {int(a), int(b), int(c)};
          tag_FTEXEL firstTc[3] = {tA, tB, tC};
          v.aka_Write_XGL_Face(stream, first, uv, firstTc);
          if (v.lastWriteResult < 0 || v.errorCount) break;
          int second[3] = {int(b), int(d), int(c)};
          tag_FTEXEL secondTc[3] = {tB, tD, tC};
          v.aka_Write_XGL_Face(stream, second, uv, secondTc);
          break;
        }
        default: break;
      }
      if (v.errorCount || v.lastWriteResult < 0) ended = true;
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
