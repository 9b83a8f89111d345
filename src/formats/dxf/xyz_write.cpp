// The XYZ writers: every vertex of the visible layers as a headerless point
// file (text, optionally with colours, or binary numbers), and the current
// grid at the write step as an XYZ Mesh with or without its header.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/grid_output_bytes.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/dxf/xyz_format.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/paged.h"

namespace {
// Largest difference per axis at which two vertices still count as the same point. It is absolute
// and applies to model coordinates, before any output scaling.
constexpr double kSame = 1e-9;

// One point as binary numbers in the output byte order and width.
bool Write_Binary_Point(TVexaBase& v, uint64_t stream, const double (&p)[3]) {
  // A non-zero xyzByteOrder selects big endian. A point takes 24 bytes as doubles or 12 as floats.
  TByteWriter out(v, stream, v.set.out.xyzByteOrder ? TByteWriter::kBigEndian : TByteWriter::kLittleEndian);
  if (v.set.out.xyzNumberType) {
    out.Array(p, 3);
  } else {
    const float f[3] = {my_double_to_float(p[0]), my_double_to_float(p[1]), my_double_to_float(p[2])};
    out.Array(f, 3);
  }
  // The error count is tested too, so an error counted earlier also makes this point report
  // failure.
  return v.lastWriteResult >= 0 && !v.errorCount;
}

// Sends the text without its terminating zero, so each caller supplies its own line end.
bool Write_Xyz_Line(TVexaBase& v, uint64_t stream, const char* text) {
  return Grid_Direct(v, stream, text, int64_t(std::strlen(text))) >= 0 && !v.errorCount;
}

// The chunks of a layer that the model writer takes, in list order, until
// `each` says stop.
template <class F>
void For_Taken_Chunks(TVexaBase& v, tag_DXF_DATA* first, tag_DXF_LAYER* layer, F&& each) {
  // The lambda returns nothing to the walk, so after a stop this flag makes it pass over the
  // remaining chunks without calling `each`.
  bool going = true;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (going && c->vertexs && c->vertexCount > 0) going = each(c);
  });
}
}  // namespace

void TRwdxf::Write_XYZ_File(const char* path, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Cleared first because the write helpers read both fields, and a leftover failure would end
  // this export at its first point.
  v.lastWriteResult = 0;
  v.errorCount = 0;
  if (!path || !*path || !m) return;
  // Number the vertices taken, layer by layer.
  std::vector<tag_FVECTOR*> taken;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display)
      For_Taken_Chunks(v, firstChunk, l, [&](tag_DXF_DATA* c) {
        // The number is the size before the push, so it runs on across chunks and layers: after
        // three vertices numbered 0 to 2 the next gets 3. The write loop below relies on `work`,
        // so nothing in between may reuse it.
        for (int i = 0; i < c->vertexCount; ++i)
          if (tag_FVECTOR* q = Get_Vertex(c->vertexs, i)) q->work = int32_t(taken.size()), taken.push_back(q);
        return true;
      });
  if (taken.empty()) {
    // Nothing to write is no success.
    v.Io().Report_Write_Problem("The model holds no visible vertex.\nNothing was written.", "Write XYZ File");
    // This happens before the file is opened, so nothing at the path is touched.
    ++v.errorCount;
    return;
  }
  if (v.set.out.xyzRemoveDuplicates) {
    // Equal points sort next to each other in numbering order; all but the first are left out.
    std::vector<tag_FVECTOR*> sorted(taken);
    std::sort(sorted.begin(), sorted.end(), [](const tag_FVECTOR* a, const tag_FVECTOR* b) {
      if (std::fabs(a->x - b->x) > kSame) return a->x < b->x;
      if (std::fabs(a->y - b->y) > kSame) return a->y < b->y;
      if (std::fabs(a->z - b->z) > kSame) return a->z < b->z;
      // The tie-break puts the earliest vertex at the head of its group, and that one is kept: of
      // equal points numbered 4 and 9, number 9 is dropped.
      return a->work < b->work;
    });
    // Each point is compared with the head of its group, not with its neighbour, so a group cannot
    // creep along a chain. With x at 0, 0.8e-9 and 1.6e-9, numbered in that order, the second is
    // dropped and the third starts a new group.
    for (size_t k = 0; k + 1 < sorted.size();) {
      size_t j = k + 1;
      for (; j < sorted.size(); ++j) {
        tag_FVECTOR* q = sorted[j];
        if (std::fabs(q->x - sorted[k]->x) > kSame || std::fabs(q->y - sorted[k]->y) > kSame ||
            std::fabs(q->z - sorted[k]->z) > kSame)
          break;
        // A negative number marks the vertex as left out; the write loop skips it.
        q->work = -1;
      }
      k = j;
    }
  }
  TExportScope out(v);
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing XYZ File");
  v.Io().Set_vertOutFormatStr();
  // Binary output carries neither prefixes nor colours, whatever those settings say.
  const bool binary = v.set.out.xyzFormat != 0, prefix = v.set.out.xyzPrefix != 0, plusRgb = v.set.out.xyzPlusRgb != 0 && !binary;
  // Per-corner face colours go to their vertices through one shared array.
  std::vector<tag_CLOUD_COLOR_RGB> cornerColours;
  if (plusRgb) {
    // Sized for the largest chunk that can use corner colours, so one allocation serves them all.
    int most = 0;
    for (tag_DXF_DATA* c = firstChunk; c; c = c->next)
      if (c->layer && c->layer->display && c->layer->hasVertexColors && c->faces) most = std::max(most, c->vertexCount);
    cornerColours.assign(size_t(most), tag_CLOUD_COLOR_RGB{});
  }
  // The longest line fits: six fields of at most 63 characters make 378, and six letters, five
  // spaces, the line end and the terminating zero bring it to 392.
  char x[64], y[64], z[64], line[400];
  bool ok = true;
  // Returning false from the lambda ends only the chunks of one layer; `ok` ends the layers as
  // well.
  for (tag_DXF_LAYER* l = m->firstLayer; l && ok; l = l->next) {
    if (!l->display) continue;
    const float* diffuse = l->origLD.diffuseRGB;
    For_Taken_Chunks(v, firstChunk, l, [&](tag_DXF_DATA* c) {
      const bool corners = plusRgb && l->hasVertexColors && c->faces && !cornerColours.empty();
      if (corners)
        for (int i = 0; i < c->faceCount; ++i)
          if (const tag_CONNECT* f = Get_Connect(c->faces, i)) {
            const tag_FACE_EXTRA& e = Face_Extra(c->faces, i);
            // A vertex shared by several faces keeps the colour from the last of them: if faces 2
            // and 9 both use it, face 9 wins. Indices outside the array are ignored.
            for (int k = 0; k < 3; ++k)
              if (f->verts[k] >= 0 && size_t(f->verts[k]) < cornerColours.size())
                cornerColours[size_t(f->verts[k])] = {e.colors[k][0], e.colors[k][1], e.colors[k][2], 7};
          }
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
        if (!q || q->work < 0) continue;
        tag_FVECTOR s = {};
        // Scaling comes before the axis exchange, so the factors apply to the model's own axes.
        v.Io().Scale_FVector_By_OutFactor(&s, q);
        double p[3] = {s.x, s.y, s.z};
        xyz::To_File_Axes(v.set.out.xyzAxisSystem, &p[1], &p[2]);
        if (binary) {
          if (!(ok = Write_Binary_Point(v, stream, p))) return false;
          continue;
        }
        v.Io().FormatOutFloat(x, sizeof x, v.vertOutFormatStr, p[0]);
        v.Io().FormatOutFloat(y, sizeof y, v.vertOutFormatStr, p[1]);
        v.Io().FormatOutFloat(z, sizeof z, v.vertOutFormatStr, p[2]);
        if (!plusRgb) {
          my_sprintf(line, sizeof line, prefix ? "X%s Y%s Z%s\r\n" : "%s %s %s\r\n", x, y, z);
        } else {
          float rgb[3] = {diffuse[0], diffuse[1], diffuse[2]};
          // The vertex's own cloud colour comes first, then its corner colour, and without either
          // the layer's diffuse colour stays. A vertex beyond cloudColorCount falls through to the
          // corner colour.
          const tag_CLOUD_COLOR_RGB* k = c->cloudColors && i < c->cloudColorCount ? Get_Cloud_Color(c->cloudColors, i)
                                         : corners && size_t(i) < cornerColours.size() ? &cornerColours[size_t(i)]
                                                                                       : nullptr;
          if (k) rgb[0] = k->r, rgb[1] = k->g, rgb[2] = k->b;
          char r[64], g[64], b[64];
          char* channels[3] = {r, g, b};
          for (int n = 0; n < 3; ++n) {
            if (v.set.out.xyzRgbAsInteger)
              my_sprintf(channels[n], 64, "%d", my_change_float_to_256_int(rgb[n]));
            else
              v.Io().FormatOutFloat(channels[n], 64, v.vertOutFormatStr, double(rgb[n]));
          }
          my_sprintf(line, sizeof line, prefix ? "X%s Y%s Z%s R%s G%s B%s\r\n" : "%s %s %s %s %s %s\r\n", x, y, z, r, g, b);
        }
        if (!(ok = Write_Xyz_Line(v, stream, line))) return false;
      }
      return true;
    });
  }
  // The model takes the new name only when every point was written; a failed export keeps the old
  // one.
  if (ok) my_strcpy(m->saveName, sizeof m->saveName, path);
  out.Close();
  v.Display_OutMsg1(".");
}

void TRwdxf::Write_DEM_To_XYZ_File(const char* path) {
  TVexaBase& v = *vexa_;
  TExportScope out(v);
  Grid_Walk w;
  if (!Open_Grid_Write(v, out, path, kStepForXyz, &w)) return;
  const uint64_t stream = out.Handle();
  const bool binary = v.set.out.xyzFormat != 0, big = v.set.out.xyzByteOrder != 0, isDouble = v.set.out.xyzNumberType != 0;
  // Keeps the value usable as an index into the axis tables below: 7 becomes 2 and -1 becomes 0.
  const int axis = std::clamp(v.set.out.xyzAxisSystem, 0, 2);
  v.Display_OutMsg1(binary ? "Writing XYZ Binary File" : "Writing XYZ ASCII File");
  // Six decimals, or as many as the spacing needs to come back exact (a
  // geographic grid's 1/1200 of a degree); heights keep six. Zero is "0".
  const double stepX = std::fabs(v.outputScale[0] * double(w.s) * w.g->xSpacing);
  // Written neighbours lie w.s cells apart and are scaled, so a spacing of 10 with step 3 and
  // scale 0.5 gives 15. The sign of a mirroring scale does not matter here.
  const double stepY = std::fabs(v.outputScale[1] * double(w.s) * w.g->ySpacing);
  char place[40], height[40];
  // Both plan axes share one pattern, with the larger of the two decimal counts.
  TIoPart::Build_Out_Pattern(place, sizeof place, v.set.out.dropZerosOut,
                             std::max(Exact_Decimals(stepX, 6), Exact_Decimals(stepY, 6)));
  TIoPart::Build_Out_Pattern(height, sizeof height, v.set.out.dropZerosOut, 6);
  // The file's second and third columns, after the axis system's exchange.
  const bool heightSecond = axis == 1 || axis == 2;
  if (v.set.out.xyzWriteHeader) {
    if (binary) {
      // The text line in a field of 24 bytes, then tag, size and value
      // of each entry; the data's tag and size end the header.
      char line[24] = {};
      // The last two characters give byte order and number width: M8 means big-endian doubles, I4
      // little-endian floats.
      my_sprintf(line, sizeof line, "%s %s %s %c%c", xyz::kMagic, xyz::kVersion, xyz::kKindWords[0], big ? 'M' : 'I',
                 isDouble ? '8' : '4');
      std::string head;
      // This `out` hides the export scope of the same name. It collects the header in memory, so
      // that it goes out in a single write.
      TByteWriter out(head, big ? TByteWriter::kBigEndian : TByteWriter::kLittleEndian);
      out.Field(line, sizeof line);
      const uint32_t entries[4][2] = {{xyz::kTagRows, uint32_t(v.TerrainFormats().demOutRows)},
                                      {xyz::kTagCols, uint32_t(v.TerrainFormats().demOutColumns)},
                                      {xyz::kTagOrder, xyz::kByRow},
                                      {xyz::kTagAxis, xyz::kAxisValues[axis]}};
      for (const auto& entry : entries) {
        out.U32(entry[0]);
        // The size of the value in bytes. Four entries of 12 bytes, the 24-byte line and the
        // closing 8 bytes put the first point at offset 80.
        out.U32(4);
        out.U32(entry[1]);
      }
      out.U32(xyz::kTagData);
      out.U32(0);
      if (Grid_Direct(v, stream, head.data(), int64_t(head.size())) < 0 || v.errorCount) return;
    } else {
      char text[300];
      my_sprintf(text, sizeof text, "%s %s %s A\r\nRows %d\r\nColumns %d\r\nOrder By_Row\r\nAxisSystem  %s\r\nData\r\n",
                 xyz::kMagic, xyz::kVersion, xyz::kKindWords[0], v.TerrainFormats().demOutRows,
                 v.TerrainFormats().demOutColumns, xyz::kAxisWords[axis]);
      if (!Write_Xyz_Line(v, stream, text)) return;
    }
  }
  // Points are free to be missing, so a hole is left out; a headed file
  // promises every row and column, so there it carries its fill.
  const bool holesOut = !v.set.out.xyzWriteHeader;
  // Stays zero without a header, since holes are then skipped before the count.
  int64_t filled = 0;
  char x[64], y[64], z[64], line[300];
  // Rows must stay the outer loop, because the header declares the order as by row.
  for (int64_t j = 0; j < w.Ro; ++j)
    for (int64_t k = 0; k < w.Co; ++k) {
      if (w.Hole(w.Row(j), w.Col(k))) {
        if (holesOut) continue;
        ++filled;
      }
      const tag_FVECTOR q = w.Point(w.Row(j), w.Col(k));
      double p[3] = {v.outputScale[0] * q.x, v.outputScale[1] * q.y, v.outputScale[2] * q.z};
      xyz::To_File_Axes(axis, &p[1], &p[2]);
      if (binary) {
        if (!Write_Binary_Point(v, stream, p)) return;
        continue;
      }
      v.Io().FormatOutFloat(x, sizeof x, place, p[0]);
      // The number pattern follows the height: with axis system 1 or 2 it sits in the second
      // column, and the third takes the plan pattern.
      v.Io().FormatOutFloat(y, sizeof y, heightSecond ? height : place, p[1]);
      v.Io().FormatOutFloat(z, sizeof z, heightSecond ? place : height, p[2]);
      my_sprintf(line, sizeof line, v.set.out.xyzPrefix ? "X%s Y%s Z%s\r\n" : "%s %s %s\r\n", x, y, z);
      if (!Write_Xyz_Line(v, stream, line)) return;
    }
  out.Close();
  v.Display_OutMsg1(".");
  Say_Filled_Cells(v, path, filled, "Write XYZ File");
}

void TTerrainFormatsPart::Write_XYZ_To_DXF(uint64_t stream) {
  if (rwdxf) rwdxf->Write_XYZ_To_DXF(stream);
}

void TRwdxf::Write_XYZ_To_DXF(uint64_t stream) {
  TVexaBase& v = *vexa_;
  const int M = v.TerrainFormats().xyzUsedRows, N = v.TerrainFormats().xyzUsedColumns;
  // The signs are checked first because a negative count would turn huge as size_t. A mesh of 3 by
  // 4 needs 36 values.
  if (M < 1 || N < 1 || xyzGrid.size() < size_t(M) * size_t(N) * 3) return;
  auto good = [&v] { return v.errorCount == 0 && v.lastWriteResult >= 0; };
  Write_DXF_String(stream, 0, "POLYLINE");
  Write_DXF_Name(stream, 8, "XYZ");
  // Tells the reader that VERTEX entities follow, up to the SEQEND.
  Write_DXF_Int(stream, 66, 1);
  for (int code : {10, 20, 30}) Write_DXF_Float(stream, code, 0.0);
  Write_DXF_Int(stream, 70, 16);  // a 3D polygon mesh
  Write_DXF_Int(stream, 71, M);
  Write_DXF_Int(stream, 72, N);
  // N runs fastest: with N = 4, vertex 5 is row 1, column 1, and reads values 15 to 17.
  for (size_t i = 0; i < size_t(M) * size_t(N) && good(); ++i) {
    Write_DXF_String(stream, 0, "VERTEX");
    Write_DXF_Name(stream, 8, "XYZ");
    // Group codes 10, 20 and 30 carry x, y and z.
    for (int k = 0; k < 3; ++k) Write_DXF_Float(stream, 10 * (k + 1), xyzGrid[i * 3 + size_t(k)]);
    Write_DXF_Int(stream, 70, 64);  // a polygon-mesh vertex
  }
  if (!good()) return;
  Write_DXF_String(stream, 0, "SEQEND");
  Write_DXF_Name(stream, 8, "XYZ");
}
