// The grid output protocol: a writer that meets an elevation grid lets these
// operations stream the grid's vertices, edges, faces and texture
// coordinates in its own syntax, sampled at the write step, without ever
// building a mesh. The output file kind picks the syntax; a kind not
// handled here writes nothing. This file holds the walk, the vertices and
// the texture coordinates; rwdem_output_faces.cpp the edges and faces.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/grid_output_bytes.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/byte_writer.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"

// Turns the current grid's clipped region and write step into a Grid_Walk, then visits its sample
// points row by row to emit vertices or texture coordinates. Both passes and the trueSpace size
// count take their points from the same walk, so a vertex's number is j * Co + k wherever it is
// used. Points pass through the output scaling, are formatted into v.lineBuffer or packed as
// binary, and go to the stream. Failures are shared through v.errorCount and v.lastWriteResult.
// The step and the recorded output size must be set in v before a pass starts.
bool Make_Grid_Walk(TVexaBase& v, Grid_Walk* w) {
  const tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || !g->Holds_Grid()) return false;
  w->g = g;
  // The region is clipped to the grid, so one that hangs over an edge still works. One that lies
  // wholly outside comes out with E < W or N < S and is refused below without counting an error,
  // as is a step of zero, which would otherwise divide by zero.
  w->W = std::max(0, g->regionWest);
  w->E = std::min(g->columns - 1, g->regionEast);
  w->S = std::max(0, g->regionSouth);
  w->N = std::min(g->rows - 1, g->regionNorth);
  w->s = v.demWriteStep;
  if (w->E < w->W || w->N < w->S || w->s <= 0) return false;
  const int64_t Wd = w->E - w->W + 1, Hd = w->N - w->S + 1;
  // One sample per step plus one more, with the division rounded up so that the far edge is
  // included. Ten columns at step 4 give (4 + 10 - 2) / 4 + 1 = 4 samples, nine give 3, and a
  // single column gives 1.
  w->Co = (w->s + Wd - 2) / w->s + 1;
  w->Ro = (w->s + Hd - 2) / w->s + 1;
  // The counts must equal those already recorded for this output, or the vertices would disagree
  // with sizes and indexes based on them. The product is held to INT_MAX because the edge and face
  // writers narrow vertex indexes to int. Unlike the refusals above, this one counts an error,
  // which stops the write.
  if (w->Co != v.TerrainFormats().demOutColumns || w->Ro != v.TerrainFormats().demOutRows || w->Co * w->Ro > INT_MAX) {
    ++v.errorCount;
    return false;
  }
  const tag_DXF_LAYER* layer = g->proxyLayer;
  w->uv = v.set.out.uvOut && layer && layer->origLD.textureName[0];
  return true;
}

// The scaled point starts as a copy, so whatever the scaling leaves alone keeps the grid's value.
tag_FVECTOR Grid_Scaled_Point(TVexaBase& v, const Grid_Walk& w, int64_t row, int64_t col) {
  const tag_FVECTOR p = w.Point(row, col);
  tag_FVECTOR s = p;
  v.Io().Scale_FVector_By_OutFactor(&s, &p);
  return s;
}

// The bytes go out as they are, so the byte order named here has no effect. The length must not be
// negative, since the cast would make it huge. Callers that check the result take a value below
// zero as failure.
int64_t Grid_Direct(TVexaBase& v, uint64_t stream, const void* data, int64_t length) {
  TByteWriter(v, stream, TByteWriter::kLittleEndian).Bytes(data, size_t(length));
  return v.lastWriteResult;
}

const char* Grid_Line_End(const TVexaBase& v) { return v.lineEnd ? v.lineEnd : "\r\n"; }

// Sends lineBuffer up to its terminating null and adds no line end, so the text must already hold
// one where the format needs it.
int64_t Grid_Direct_Line(TVexaBase& v, uint64_t stream) {
  return Grid_Direct(v, stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
}

namespace {
// One trueSpace text vertex line; the writer measures the same lines.
constexpr char kTsVertexText[] = "\n%.6f %.6f %.6f";

// The RenderWare vertex line: position, texture coordinates, a pending
// prelight colour and the vertex label, each when it applies.
void Rwx_Vertex_Line(TVexaBase& v, const char* x, const char* y, const char* z, const char* u, const char* w) {
  // This starts the line afresh; the later parts are appended, so their order here is their order
  // in the output.
  my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "Vertex %s %s %s", x, y, z);
  char part[200];
  if (u) {
    my_sprintf(part, sizeof part, " UV %s %s", u, w);
    my_strcat(v.lineBuffer, sizeof v.lineBuffer, part);
  }
  // The pending flag is cleared on use, so the colour goes on one vertex only, the next one
  // written after it was set.
  if (v.Io().rwxPrelightPending) {
    v.Io().rwxPrelightPending = 0;
    my_sprintf(part, sizeof part, " %s %s %s %s", v.set.out.noRwxSpecialChar ? "prelight" : "#! prelight",
               v.Io().rwxPrelightText[0], v.Io().rwxPrelightText[1], v.Io().rwxPrelightText[2]);
    my_strcat(v.lineBuffer, sizeof v.lineBuffer, part);
  }
  // The counter lives in v.Io() and not in the walk, so labels carry on from the value it holds.
  // It is raised before printing: a count of 0 gives #1.
  if (v.set.out.rwxVertexLabel) {
    my_sprintf(part, sizeof part, " #%d", ++v.Io().rwxVertexLabelCount);
    my_strcat(v.lineBuffer, sizeof v.lineBuffer, part);
  }
}
}  // namespace

// ---- vertices ----

namespace {
// One grid vertex in the syntax of the export kind; false for a kind that
// writes no vertices. n numbers the 3D Studio and 3D Metafile vertices.
bool Write_Grid_Vertex(TVexaBase& v, const Grid_Walk& w, uint64_t stream, char (*numText)[40], tag_FVECTOR s, float u,
                       float tv, int64_t* n, int64_t* objCount) {
  const int kind = v.exportFileKind;
  const int type = v.set.out.outputType;
  // Each slot has its own 40-byte buffer, so several results can be arguments of one my_sprintf.
  // Two calls in the same statement must not share a slot, or both would print the later number.
  auto num = [&](int slot, const char* pattern, double value) {
    v.Io().FormatOutFloat(numText[slot], 40, pattern, value);
    return numText[slot];
  };
  const char* vp = v.vertOutFormatStr;
  const char* tp = v.uvOutFormatStr;
  switch (kind) {
    case kKindDxf:
      v.Io().aka_Write_DXF_String(stream, 0, "VERTEX");
      v.Io().aka_Write_DXF_Name(stream, 8, v.currentModel->firstLayer ? v.currentModel->firstLayer->outName : "0");
      v.Io().aka_Write_DXF_Float(stream, 10, s.x);
      v.Io().aka_Write_DXF_Float(stream, 20, s.y);
      v.Io().aka_Write_DXF_Float(stream, 30, s.z);
      // 192 is 128 + 64, the DXF flags for a polyface mesh vertex that holds a position; the face
      // records that follow carry 128 alone.
      v.Io().aka_Write_DXF_Int(stream, 70, 192);
      break;
    case kKindImagine: {
      const double held[3] = {s.x, s.y, s.z};
      int32_t l[3];
      v.Io().pointsMoved.Imagine_Fixed(held, l);
      TByteWriter(v, stream, TByteWriter::kBigEndian).Array(l, 3);
      break;
    }
    case kKindLightWave:
    case kKindModo: {
      // Height goes second because these formats have Y up. Swapping y and z without a sign change
      // also mirrors the axes, which suits LightWave's left-handed space.
      const float f[3] = {my_double_to_float(s.x), my_double_to_float(s.z), my_double_to_float(s.y)};
      TByteWriter(v, stream, TByteWriter::kBigEndian).Array(f, 3);
      break;
    }
    case kKindVideoScape:
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%.*f %.*f %.*f\n", 4, s.x, 4, s.z, 4, s.y);
      Grid_Direct_Line(v, stream);
      break;
    case kKindSculpt: {
      const double held[3] = {s.x, s.y, s.z};
      int32_t l[3];
      v.Io().pointsMoved.Whole_Units(held, l);
      TByteWriter(v, stream, TByteWriter::kBigEndian).Array(l, 3);
      break;
    }
    case kKind3ds:
      if (type == kOut3dsAscii) {
        my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "Vertex %lld:  X: %.6f     Y: %.6f     Z: %.6f\r\n",
                   static_cast<long long>(*n), s.x, s.y, s.z);
        Grid_Direct_Line(v, stream);
      } else {
        v.Io().aka_Write_3DS_Float3(stream, my_double_to_float(s.x), my_double_to_float(s.y), my_double_to_float(s.z));
      }
      // The number advances in the binary form too, though only the text form prints it. It starts
      // at 0, matching the zero-based corners of the 3DS faces.
      ++*n;
      break;
    case kKindTrueSpace:
      if (type == kOutTrueSpace) {
        const float f[3] = {my_double_to_float(s.x), my_double_to_float(s.y), my_double_to_float(s.z)};
        TByteWriter(v, stream, TByteWriter::kLittleEndian).Array(f, 3);
      } else {
        my_sprintf(v.lineBuffer, sizeof v.lineBuffer, kTsVertexText, s.x, s.y, s.z);
        Grid_Direct_Line(v, stream);
      }
      break;
    case kKindObj:
      // Y becomes up by a rotation, so (1, 2, 3) is written as 1 3 -2 and the handedness is kept.
      // A companion save leaves y positive instead, which mirrors the model.
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "v %s %s %s", num(0, vp, s.x), num(1, vp, s.z),
                 num(2, vp, v.companionSave ? s.y : -s.y));
      v.Io().aka_Write_WFT_Buffer(stream, 0);
      ++*objCount;
      break;
    case kKindVrml:
    case kKindOpenInventor:
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%s %s %s,", num(0, vp, s.x), num(1, vp, s.z), num(2, vp, -s.y));
      if (kind == kKindVrml) v.Io().aka_Write_VRML_Buffer(stream, v.TerrainFormats().demOutIndent, 1);
      else v.Io().aka_Write_Open_Inventor_Buffer(stream, v.TerrainFormats().demOutIndent);
      break;
    case kKindX3d:
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%s %s %s,", num(0, vp, s.x), num(1, vp, s.z), num(2, vp, -s.y));
      v.Io().aka_Write_X3D_Buffer(stream, v.TerrainFormats().demOutIndent);
      break;
    case kKindPov:
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "<%s, %s, %s>,", num(0, vp, s.x), num(1, vp, s.z),
                 num(2, vp, s.y));
      v.Io().aka_Write_POV_Buffer(stream, 2);
      break;
    case kKindRealiMation: {
      const float f[3] = {my_double_to_float(s.x), my_double_to_float(s.z), my_double_to_float(s.y)};
      TByteWriter(v, stream, TByteWriter::kLittleEndian).Array(f, 3);
      break;
    }
    case kKindRwx:
      // The second texture coordinate is flipped to 1 - tv here and for XAML, whereas STK, COLLADA
      // and Kerkythea receive tv unflipped.
      if (w.uv)
        Rwx_Vertex_Line(v, num(0, vp, s.x), num(1, vp, s.z), num(2, vp, -s.y), num(3, tp, u),
                        num(4, tp, 1.0 - double(tv)));
      else
        Rwx_Vertex_Line(v, num(0, vp, s.x), num(1, vp, s.z), num(2, vp, -s.y), nullptr, nullptr);
      v.Io().aka_Write_RWX_Buffer(stream, v.TerrainFormats().demOutIndent);
      break;
    case kKind3dmf:
      if (type == kOut3dmfAscii) {
        my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%.6f %.6f %.6f #%lld", s.x, s.z, -s.y,
                   static_cast<long long>(*n));
        v.TerrainFormats().aka_Write_3DMF_Buffer(stream, v.TerrainFormats().demOutIndent);
      } else {
        const float f[3] = {my_double_to_float(s.x), my_double_to_float(s.z), my_double_to_float(-s.y)};
        TByteWriter(v, stream, TByteWriter::kBigEndian).Array(f, 3);
      }
      ++*n;
      break;
    case kKindMayaMa: v.TerrainFormats().aka_Write_MA_Vertex(stream, &s); break;
    case kKindDirectX: v.TerrainFormats().aka_Write_DirectX_Vertex(stream, &s); break;
    case kKindXsi: v.TerrainFormats().aka_Write_XSI_Vertex(stream, &s); break;
    case kKindXgl: v.TerrainFormats().aka_Write_XGL_Vertex(stream, &s); break;
    case kKindCollada: v.TerrainFormats().aka_Write_DAE_Vertex(stream, &s, u, tv); break;
    case kKindStk:
      if (w.uv)
        my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%s %s %s %s %s", num(0, vp, s.x), num(1, vp, s.y),
                   num(2, vp, s.z), num(3, tp, u), num(4, tp, tv));
      else
        my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%s %s %s", num(0, vp, s.x), num(1, vp, s.y),
                   num(2, vp, s.z));
      v.TerrainFormats().aka_Write_STK_Buffer(stream, 3);
      break;
    case kKindCableMod: v.TerrainFormats().aka_Write_CableMod_Vertex(stream, &s); break;
    case kKindKerkythea: v.TerrainFormats().aka_Write_Kerkythea_Vertex(stream, &s, u, tv); break;
    case kKindXaml: v.TerrainFormats().aka_Write_XAML_Vertex(stream, &s, u, 1.0f - tv); break;
    // The caller stops at the first false, so a kind without a case leaves the stream untouched.
    default: return false;
  }
  return true;
}
}  // namespace


// Does nothing on a null stream or a refused walk. Kinds that carry texture coordinates inside the
// vertex get them here, not from the separate coordinate pass.
void TRwdem::Write_Vertexs_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Grid_Walk w;
  if (!stream || !Make_Grid_Walk(v, &w)) return;
  const int kind = v.exportFileKind;
  const int type = v.set.out.outputType;
  // VRML 2.0 and X3D may write the grid as heights alone, north row first.
  const bool heightsOnly = (kind == kKindVrml && type == kOutVrml2 && v.set.out.vrmlElevationGrid) ||
                           (kind == kKindX3d && v.set.out.x3dElevationGrid);
  int64_t n = 0;         // running vertex number (also the heights on the current line)
  int64_t objCount = 0;  // Wavefront vertices written
  // A counted error ends the walk: nothing written after a failure is of use.
  for (int64_t j = 0; j < w.Ro && v.errorCount == 0; ++j) {
    // An elevation grid's rows run towards increasing z. As the output z is -y, the northmost row
    // has the smallest z and must come first.
    const int64_t row = heightsOnly ? w.Row(w.Ro - 1 - j) : w.Row(j);
    for (int64_t k = 0; k < w.Co && v.errorCount == 0; ++k) {
      const int64_t col = w.Col(k);
      tag_FVECTOR s = Grid_Scaled_Point(v, w, row, col);
      const float u = w.uv ? w.U(col) : 0.0f, tv = w.uv ? w.V(row) : 0.0f;
      if (heightsOnly) {
        // n is 0 only at the start of a line of heights, so the indent is written once per line,
        // two blanks a level.
        if (n == 0 && !v.set.out.noIndent)
          for (int i = 0; i < v.TerrainFormats().demOutIndent && i < 200 && v.errorCount == 0; ++i)
            Grid_Direct(v, stream, "  ", 2);
        v.Io().FormatOutFloat(numText_[2], sizeof numText_[2], v.vertOutFormatStr, s.z);
        my_sprintf(v.lineBuffer, sizeof v.lineBuffer, " %s,", numText_[2]);
        Grid_Direct_Line(v, stream);
        // Eight heights fill a line. Twenty heights make lines of 8, 8 and 4, and the last, left
        // open with n at 4, is ended after the loops; sixteen leave n at 0 and need no extra line
        // end.
        if (++n == 8) {
          n = 0;
          Grid_Direct(v, stream, Grid_Line_End(v), int64_t(std::strlen(Grid_Line_End(v))));
        }
        continue;
      }
      if (!Write_Grid_Vertex(v, w, stream, numText_, s, u, tv, &n, &objCount)) return;
    }
  }
  if (v.errorCount) return;
  if (kind == kKindObj && objCount > 0) {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# %lld vertices", static_cast<long long>(objCount));
    v.Io().aka_Write_WFT_Buffer(stream, 0);
  }
  if (heightsOnly && n != 0) Grid_Direct(v, stream, Grid_Line_End(v), int64_t(std::strlen(Grid_Line_End(v))));
}

// Measures without writing, by giving snprintf no buffer. It must keep the same points, scaling
// and format as the text vertex writer, or the size would not match the text. The point (1, 2, 3)
// takes 27 bytes: the line feed, three numbers of 8 and two blanks. A failed format counts as 0.
int64_t TS_Grid_Vertex_Text_Bytes(TVexaBase& v, const Grid_Walk& w) {
  int64_t bytes = 0;
  for (int64_t j = 0; j < w.Ro; ++j)
    for (int64_t k = 0; k < w.Co; ++k) {
      const tag_FVECTOR s = Grid_Scaled_Point(v, w, w.Row(j), w.Col(k));
      bytes += std::max(0, std::snprintf(nullptr, 0, kTsVertexText, s.x, s.y, s.z));
    }
  return bytes;
}

// ---- texture coordinates ----

void TRwdem::Write_UVs_From_DEM(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Grid_Walk w;
  if (!stream || !Make_Grid_Walk(v, &w)) return;
  const int kind = v.exportFileKind;
  if (!Kind_Writes(kind, kWriteGridUv)) return;
  if (kind == kKind3ds && v.set.out.outputType == kOut3dsAscii) return;
  // Dividing by size - 1 puts the last texel column at exactly 1: with 5 columns du is 0.25, and
  // column 4 at offset 0 gives 1.0. A size of 1 or less gives 0 instead of a division by zero.
  const float du = w.g->textureSizeU > 1 ? 1.0f / float(w.g->textureSizeU - 1) : 0.0f;
  const float dv = w.g->textureSizeV > 1 ? 1.0f / float(w.g->textureSizeV - 1) : 0.0f;
  int index = 0;
  for (int64_t j = 0; j < w.Ro; ++j)
    for (int64_t k = 0; k < w.Co; ++k) {
      const float uv[2] = {float(w.Col(k) + w.g->textureOffsetU) * du, float(w.Row(j) + w.g->textureOffsetV) * dv};
      switch (kind) {
        case kKindLightWave:
        // The running index equals the vertex number j * Co + k, which ties each coordinate pair
        // to its point.
        case kKindModo: v.TerrainFormats().aka_Write_LWO2_UV_From_DEM(stream, uv, index++); break;
        case kKind3ds:
          v.TerrainFormats().aka_Write_3DS_Float1(stream, uv[0]);
          v.TerrainFormats().aka_Write_3DS_Float1(stream, uv[1]);
          break;
        case kKindObj: v.TerrainFormats().aka_Write_WFT_UV_From_DEM(stream, uv); break;
        case kKindVrml: v.TerrainFormats().aka_Write_VRML_UV_From_DEM(stream, uv); break;
        case kKindPov: v.TerrainFormats().aka_Write_POV_UV_From_DEM(stream, uv); break;
        case kKindXsi: v.TerrainFormats().aka_Write_XSI_UV_From_DEM(stream, uv); break;
        case kKindX3d: v.TerrainFormats().aka_Write_X3D_UV_From_DEM(stream, uv); break;
        default: return;
      }
      if (Write_Failed(v)) return;
    }
}
