// The old LightWave object writer (FORM LWOB, "LightWave 1 (original)"):
// all points in one PNTS chunk, the surface names, all polygons with their
// surface numbers, and one SURF chunk per surface. Every size is counted by
// the routine that then writes the bytes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lw_geometry.h"
#include "formats/lightwave/lw_out.h"
#include "formats/lightwave/rwlw.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "model/model_part.h"
#include "model/mystring.h"

namespace {
// Points and polygons both walk the groups in this order. Polygons refer to points by their
// position in the file, so changing the order in one pass alone would make them point at the wrong
// vertices.
constexpr Lw_Kind kLwobOrder[] = {Lw_Kind::kMesh, Lw_Kind::kLines, Lw_Kind::kOutline, Lw_Kind::kCloud};
// Point numbers are written as 16-bit words, so the largest allowed count gives a last point
// number of 65529, which still fits.
constexpr int64_t kLwobLimit = 65530;

// Fixed point with 256 as one, fraction cut off: 0.5 gives 128 and 1.0 gives 256. Clamping comes
// before the cast because converting an out-of-range double to uint16_t is undefined; NaN and
// infinity become 0.
uint16_t Fraction_256(float f) {
  const double x = std::isfinite(f) ? double(f) * 256.0 : 0.0;
  return uint16_t(std::clamp(x, 0.0, 65535.0));
}

// The inverse of Lwob_Glossiness in the reader, in four steps only: 0.5 is written as 256 and
// reads back as 0.6.
uint16_t Glossiness_Word(float g) { return g <= 0.2f ? 16 : g <= 0.4f ? 64 : g <= 0.6f ? 256 : 1024; }

// All points, group by group and layer by layer.
void Lwob_Points(const Lw_Geometry& g, Lw_Out& out) {
  tag_OBJECT_DATA* m = g.v.currentModel;
  for (Lw_Kind kind : kLwobOrder)
    for (tag_DXF_LAYER* l = m->firstLayer; l && out.Good(); l = l->next) {
      if (!l->display) continue;
      if (kind == Lw_Kind::kCloud && g.Colour_Layer(l)) {
        if (g.clouds)
          for (int k = 0; k < g.Colour_Count(l); ++k) g.Point(out, g.Colour_Point(l, k));
      } else {
        g.Chunks_Of_Kind(l, kind, [&](tag_DXF_DATA* c) { g.Points(out, c); });
      }
      // The counting pass never polls for a cancel; only the pass that writes bytes does.
      if (!out.Counting()) g.v.Model().CheckCancelAbort();
    }
}

// All polygons in the order of the points; returns the polygons that count
// against the format's limit (closed outlines do not).
int64_t Lwob_Polygons(const Lw_Geometry& g, Lw_Out& out) {
  tag_OBJECT_DATA* m = g.v.currentModel;
  int64_t base = 0, limited = 0;
  for (Lw_Kind kind : kLwobOrder)
    for (tag_DXF_LAYER* l = m->firstLayer; l && out.Good(); l = l->next) {
      if (!l->display) continue;
      const uint32_t surface = uint32_t(l->lwSurfaceNumber);
      // The indices in idx are local to the chunk and at is the file number of its first point:
      // with at 100, local index 2 is written as 102. While sizes are counted the surface numbers
      // are not assigned yet, which does not matter because each takes two bytes whatever its
      // value.
      auto polygon = [&](int n, const uint32_t* idx, int64_t at) {
        out.U2(uint32_t(n));
        for (int k = 0; k < n; ++k) out.U2(uint32_t(at + idx[Lw_Geometry::Written_Point(kind, n, k)]));
        out.U2(surface);
        if (kind != Lw_Kind::kOutline) ++limited;
      };
      if (kind == Lw_Kind::kCloud && g.Colour_Layer(l)) {
        // Lwob_Points leaves these points out under the same condition, so base must not move here
        // either.
        if (!g.clouds) continue;
        const int n = g.Colour_Count(l);
        for (int k = 0; k < n; ++k) {
          const uint32_t one = uint32_t(k);
          polygon(1, &one, base);
        }
        base += n;
      } else {
        g.Chunks_Of_Kind(l, kind, [&](tag_DXF_DATA* c) {
          g.Polygons(c, kind, [&](int n, const uint32_t* idx, const tag_CONNECT*, const tag_CONNECT*, int32_t) {
            polygon(n, idx, base);
          });
          // Advances by the whole chunk, including vertices no polygon uses, to stay in step with
          // the points written for it.
          base += c->vertexCount;
        });
      }
      if (!out.Counting()) g.v.Model().CheckCancelAbort();
    }
  return limited;
}

// A layer gets a surface when something of it is written.
bool Gets_Surface(const Lw_Geometry& g, tag_DXF_LAYER* l) {
  if (!l->display) return false;
  if (g.Colour_Layer(l)) return true;
  bool any = false;
  g.Chunks(l, [&](tag_DXF_DATA* c) { any = any || g.Writes(Lw_Geometry::Kind_Of(c)); });
  return any;
}

// Runs once to count and once to write. What it emits depends only on the layer, so the layer must
// not change between the two runs or the chunk size would be wrong.
void Lwob_Surf_Body(TVexaBase& v, Lw_Out& out, tag_DXF_LAYER* l) {
  const tag_LAYERDATA& ld = l->origLD;
  out.S0(l->outName);
  out.Sub("COLR", 4);
  for (int k = 0; k < 3; ++k) out.U1(uint8_t(my_change_float_to_256_int(ld.colorRGB[k])));
  // COLR holds four bytes; the reader takes the three colours and skips this one.
  out.U1(0);
  // These bits are the ones ReadChunk_LWOB_SURF tests, so a change here needs the same change
  // there.
  uint32_t flags = 0;
  if (ld.lwLuminous) flags |= 1;
  if (ld.lwOutline) flags |= 2;
  if (ld.lwSmoothing) flags |= 4;
  if (ld.lwColorHighlights) flags |= 8;
  if (ld.lwColorFilter) flags |= 16;
  if (ld.lwSharpTerminator) flags |= 128;
  if (ld.twoSided) flags |= 256;
  out.Sub("FLAG", 2);
  out.U2(flags);
  out.Sub("DIFF", 2);
  out.U2(Fraction_256(ld.diffuse1));
  // Glossiness goes out only together with a specular value; without one, both sub-chunks are left
  // out.
  if (ld.specular1 > 0) {
    out.Sub("SPEC", 2);
    out.U2(Fraction_256(ld.specular1));
    out.Sub("GLOS", 2);
    out.U2(Glossiness_Word(ld.glossiness));
  }
  if (ld.reflection1 > 0) {
    out.Sub("REFL", 2);
    out.U2(Fraction_256(ld.reflection1));
  }
  if (ld.transparency1 > 0) {
    out.Sub("TRAN", 2);
    out.U2(Fraction_256(ld.transparency1));
  }
  if (std::fabs(double(ld.refraction) - 1.0) > 0.000001) {
    out.Sub("RIND", 4);
    out.F4(ld.refraction);
  }
  (void)v;
}

int64_t Lwob_Surf_Size(TVexaBase& v, tag_DXF_LAYER* l) {
  // Stream 0 makes Lw_Out count bytes instead of writing them.
  Lw_Out count(v, 0);
  Lwob_Surf_Body(v, count, l);
  return count.Bytes();
}
}  // namespace

// Names go out in layer-list order, the order in which Write_LW1_File numbered the layers, so the
// n-th name is surface n. The reader rebuilds its table from that position.
void TRwlw::Write_LW_SRFS(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Lw_Out out(v, stream);
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && out.Good(); l = l->next)
    if (l->lwSurfaceNumber > 0) out.S0(l->outName);
}

void TRwlw::Write_LW_SURF(uint64_t stream) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && v.errorCount == 0; l = l->next) {
    if (l->lwSurfaceNumber <= 0) continue;
    Lw_Out out(v, stream);
    // The size given excludes the chunk's own 8-byte header, which Write_LW1_File adds when it
    // sums the surfaces.
    out.Chunk("SURF", Lwob_Surf_Size(v, l));
    Lwob_Surf_Body(v, out, l);
    out.Flush();
    v.Model().CheckCancelAbort();
  }
}

void TRwlw::Write_LW1_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.errorCount = 0;
  v.lastWriteResult = 0;
  if (!path || !*path || !first) return;
  TExportScope scope(v);
  scope.Set(v.exportFileKind, int(kKindLightWave));
  const Lw_Geometry g{v, first, v.set.out.quadFace != 0, v.set.out.saveLines != 0, v.set.out.savePointCloud != 0, cloudColorOutput_ != 0};
  const bool grid = m->demActive && m->currentGrid && m->currentGrid->proxyLayer;

  // Sizes.
  int64_t points = 0, polygons = 0, pnts = 0, pols = 0;
  if (grid) {
    // The output counts below are read after this question; a refusal ends the write before any
    // file is opened.
    if (!v.TerrainFormats().Ask_DEM_Write_Step()) return;
    points = v.TerrainFormats().demOutVertexCount;
    polygons = v.TerrainFormats().demOutFaceCount / 2;
    pnts = 12 * points;
    // Twelve bytes are six 16-bit words: a count, four point numbers and a surface number. The
    // face count is halved to match.
    pols = 12 * polygons;
    m->currentGrid->proxyLayer->display = 1;
    if ((points > v.tdddMaximums[v.maxIndexFlag][1] || polygons > v.tdddMaximums[v.maxIndexFlag][3]) && !v.quietMode)
      v.aka_MessageBox("DEM is too large.\nFile will be bad", "Write File", MB_OK);
  } else {
    Lw_Out countPoints(v, 0), countPolygons(v, 0);
    Lwob_Points(g, countPoints);
    polygons = Lwob_Polygons(g, countPolygons);
    pnts = countPoints.Bytes();
    // A point is three 4-byte floats, so 1200 bytes are 100 points.
    points = pnts / 12;
    pols = countPolygons.Bytes();
  }
  int64_t srfs = 0, surfs = 0;
  int surfaces = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    const bool gets = grid ? l == m->currentGrid->proxyLayer : Gets_Surface(g, l);
    // Numbers start at 1 and 0 marks a layer without a surface. They must be set before the
    // polygons are really written, and Write_LW_SRFS and Write_LW_SURF pick their layers by them.
    l->lwSurfaceNumber = gets ? ++surfaces : 0;
    if (!gets) continue;
    srfs += Lw_Out::S0_Size(l->outName);
    surfs += Lwob_Surf_Size(v, l) + 8;
  }
  // The 28 is 4 bytes for the LWOB id plus 8-byte headers for PNTS, SRFS and POLS. The SURF
  // headers are already in surfs.
  const int64_t form = pnts + srfs + pols + surfs + 28;

  // Checked before the file is opened, so a refusal leaves an existing file at that path
  // untouched. Exactly 65530 still passes.
  if (points > kLwobLimit || polygons > kLwobLimit) {
    char text[1200];
    my_sprintf(text, sizeof text,
               "%s\nToo Many Vertices or Faces\nThe file would hold %lld vertices and %lld faces; a LightWave object "
               "holds at most %lld of each.",
               path, (long long)points, (long long)polygons, (long long)kLwobLimit);
    // Quiet runs hear of the refusal too, but are never asked.
    if (!v.quietMode && !v.set.out.writeOneLayerPerFile) {
      my_strcat(text, sizeof text, "\n\nSave one layer per file?");
      // Yes only sets oneLayerPerFile; this call still counts an error and returns without
      // writing.
      if (v.aka_MessageBox(text, "Write File", MB_YESNO | MB_ICONQUESTION) == IDYES) oneLayerPerFile = 1;
    } else {
      my_strcat(text, sizeof text, "\nNothing was written.");
      v.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
    }
    ++v.errorCount;
  }
  v.Model().CheckCancelAbort();
  if (v.errorCount) return;
  if (!scope.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = scope.Handle();
  v.Display_OutMsg1("Writing LightWave File");
  {
    Lw_Out out(v, stream);
    out.Chunk("FORM", form);
    out.Id("LWOB");
    out.Chunk("PNTS", pnts);
    // The terrain writer gets the bare stream, so the buffered headers must reach the file first.
    // The flushes after SRFS and POLS serve the same purpose.
    out.Flush();
    if (grid) {
      v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
    } else {
      Lwob_Points(g, out);
    }
    out.Chunk("SRFS", srfs);
    out.Flush();
    v.Model().CheckCancelAbort();
    if (v.errorCount == 0) Write_LW_SRFS(stream);
    out.Chunk("POLS", pols);
    out.Flush();
    v.Model().CheckCancelAbort();
    if (v.errorCount == 0) {
      if (grid) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
      else
        Lwob_Polygons(g, out);
    }
    // Write_LW_SURF uses an Lw_Out of its own, so the last polygons must be out before it starts.
    out.Flush();
  }
  v.Model().CheckCancelAbort();
  if (v.errorCount == 0) Write_LW_SURF(stream);
  // The model takes the new name only after a write without errors; a failed or cancelled one
  // keeps the old name.
  if (v.errorCount == 0 && v.lastWriteResult >= 0) my_strcpy(m->saveName, sizeof m->saveName, path);
  scope.Close();
  v.Display_OutMsg1(".");
}
