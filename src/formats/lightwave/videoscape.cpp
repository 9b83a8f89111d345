// VideoScape text objects ("3DG1"): points, then polygons of point numbers
// and a colour number; one layer per colour read, coloured from the
// VideoScape palette; the writer gives every polygon its layer's colour.
// Also the closed-outline writers that VideoScape shares with the LightWave
// forms.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lw_geometry.h"
#include "formats/lightwave/lw_ids.h"
#include "formats/lightwave/lw_out.h"
#include "formats/lightwave/rwlw.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"

namespace {
// Reads a VideoScape text object into the model and writes one back. Reading goes from the point
// list to a linked list of polygons, whose colour numbers are then turned into layers before the
// common face decoder takes over. The token reader reports through the shared line buffer and
// last-read-character state, so a caller must use a token before asking for the next. Writing
// counts points and polygons before it opens the file, then writes the points first and passes a
// running point base through the polygon writers, which must follow the order of the points.
constexpr int kVsLimit = 30000;
constexpr int kVsFaceColours = 48;  // colours 48 to 63 give edges only

// A whole number of a token; too large or too small saturates, no digits gives 0.
int Vs_Int(const char* token) {
  errno = 0;
  // Parsed in 64 bits and then clamped: "5000000000" becomes 2147483647 instead of wrapping round
  // to some other count or colour.
  const long long n = std::strtoll(token, nullptr, 10);
  return int(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// Gives 0 without a memory buffer, so callers test for the buffer before they use this as a limit.
int64_t Bytes_Left(const tag_INMEM_BUFFER& b) { return b.base ? b.size - b.position : 0; }
}  // namespace

// Leaves the stream behind the header; a reader has to rewind first.
int TRwlw::Is_It_VideoScape(uint64_t stream) {
  TVexaBase& v = *vexa_;
  v.Io().MyFileRewind(stream, nullptr);
  v.Io().ReadChunk_Header(stream, nullptr);
  return v.lastReadCount > 0 && v.Io().chunkID == kId3DG1 ? 1 : 0;
}

// Reads one token rather than a whole line: a space, a line end or the end of the data finishes
// it. The text goes to v.lineBuffer and its length is returned. v.lastReadChar is 13 after a
// normal read and -1 at the end of the data, where the last token may still be in the buffer. The
// line "3 0 1 2 7" takes five calls.
int64_t TRwlw::Read_VS_Line(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER& b = vsInputBuffer_;
  char* token = v.lineBuffer;
  int64_t n = 0;
  bool afterCR = false;
  v.lastReadChar = 0;
  token[0] = 0;
  for (;;) {
    int byte;
    if (b.base) {
      if (b.position >= b.size) {
        v.lastReadChar = -1;
        break;
      }
      // Cursor and position describe the same place and must move together.
      byte = *b.cursor++;
      ++b.position;
    } else {
      uint8_t c;
      if (v.Io().MyFileRead(stream, &c, 1, nullptr) != 1) {
        v.lastReadChar = -1;
        break;
      }
      byte = c;
    }
    v.lastReadChar = 13;
    // Leading spaces are skipped; a space after text ends the token and is consumed with it.
    if (byte == ' ') {
      if (n) break;
      afterCR = false;
      continue;
    }
    if (byte == '\n') {
      if (afterCR) {
        afterCR = false;
        continue;
      }
      break;
    }
    if (byte == '\r') {
      // A line feed right after belongs to this line end: take it now.
      if (b.base && b.position < b.size && *b.cursor == '\n') {
        ++b.cursor;
        ++b.position;
      }
      break;
    }
    afterCR = false;
    token[n++] = char(byte);
    // Stops short of the 32768 bytes that other reads allow for this buffer, which leaves room for
    // the ending zero. The -1 makes callers stop as they do at the end of the data.
    if (n >= 32758) {
      if (!v.quietMode) v.aka_MessageBox("Line is too long for buffer", "Read ASCII", MB_OK);
      v.lastReadChar = -1;
      break;
    }
  }
  token[n] = 0;
  return n;
}

void TRwlw::Read_VS_Points(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_INMEM_BUFFER* b = vsInputBuffer_.base ? &vsInputBuffer_ : nullptr;
  v.Io().Read_Ascii_Line(stream, v.lineBuffer, 32768, b);
  int n = Vs_Int(v.lineBuffer);
  // Every point needs a line of its own: a count beyond the bytes left names points that are not there.
  if (b) n = int(std::min<int64_t>(n, Bytes_Left(vsInputBuffer_)));
  // Returns without a message; Read_VS_File raises the error when polyVertexCount is not positive.
  if (n <= 0) return;
  // The allocation takes no count, so the model's count has to be set first.
  m->polyVertexCount = n;
  v.Storage().Alloc_polyVertexs();
  if (!m->polyVertexs) return;
  for (int i = 0; i < n && v.errorCount == 0; ++i) {
    v.Io().Read_Ascii_Line(stream, v.lineBuffer, 32768, b);
    // Coordinates missing from a short line stay 0.
    double xyz[3] = {};
    char* save = nullptr;
    char* piece = my_strtok(v.lineBuffer, " ", &save);
    for (int k = 0; k < 3 && piece; ++k, piece = my_strtok(nullptr, " ", &save)) xyz[k] = my_atof_d(piece);
    // The second and third coordinates change places: the line "1 2 3" is stored as (1, 3, 2).
    m->polyVertexs[i] = tag_POYNT{xyz[0], xyz[2], xyz[1]};
  }
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), b);
}

// Goes over the same text twice: pass 0 counts the polygons and checks their counts, then the list
// is allocated and pass 1 fills it. Both passes must consume the same tokens, or the records would
// not match the count.
void TRwlw::Read_VS_Faces(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_INMEM_BUFFER& b = vsInputBuffer_;
  // Taken right behind the points, as the place both passes start from.
  const int64_t start = v.Io().MyFileTell(stream, b.base ? &b : nullptr);
  int64_t polygons = 0;
  int64_t numbersRead = 0, reported = 499;
  // A count that the bytes left cannot hold names numbers that are not there.
  auto countOk = [&](int n) {
    // Each number needs at least one byte, so the bytes left bound a count before it sizes an
    // allocation. A plain stream gets only the test for a positive count.
    if (n <= 0) return false;
    return !b.base || n <= Bytes_Left(b);
  };
  for (int pass = 0; pass < 2 && v.errorCount == 0; ++pass) {
    v.Io().MyFileSeek(stream, start, 0, b.base ? &b : nullptr);
    tag_LW_FACE* record = m->lwFaces;
    Read_VS_Line(stream);
    while (v.lastReadChar >= 0 && (pass == 0 || record) && v.errorCount == 0) {
      if (v.lineBuffer[0]) {
        const int n = Vs_Int(v.lineBuffer);
        if (!countOk(n)) {
          ++v.errorCount;
          break;
        }
        if (pass == 0) {
          ++polygons;
        } else {
          record->common.pointCount = n;
          record->common.points = v.Storage().Alloc_lwc_Points32(n);
          if (!record->common.points) break;
        }
        // Point numbers, then the colour; reading ends where the data ends.
        auto numbers = [&](tag_LW_COMMON* into, int count) {
          // With a null target the numbers are read and dropped, which keeps pass 0 in step with
          // pass 1.
          for (int k = 0; k < count && v.lastReadChar >= 0; ++k) {
            Read_VS_Line(stream);
            if (into) into->points[k] = uint32_t(Vs_Int(v.lineBuffer));
            ++numbersRead;
          }
        };
        numbers(pass ? &record->common : nullptr, n);
        Read_VS_Line(stream);
        int colour = Vs_Int(v.lineBuffer);
        // A negative colour announces detail polygons: their number, then each with its own points
        // and colour. In "4 0 1 2 3 -5 1 3 4 5 6 7" the face has points 0 to 3 and colour 5, and
        // its one detail has points 4, 5, 6 and colour 7. The stored surfaces are 6 and 8.
        if (colour < 0) {
          Read_VS_Line(stream);
          const int details = Vs_Int(v.lineBuffer);
          if (!countOk(details)) {
            ++v.errorCount;
            break;
          }
          tag_LW_DETAIL* d = nullptr;
          if (pass == 1) {
            record->detailCount = details;
            record->details = d = v.Storage().Alloc_LW_Detail(details);
            if (!d) break;
          }
          for (int k = 0; k < details && v.errorCount == 0 && v.lastReadChar >= 0; ++k) {
            Read_VS_Line(stream);
            const int dn = Vs_Int(v.lineBuffer);
            if (!countOk(dn)) {
              ++v.errorCount;
              break;
            }
            if (d) {
              d->common.pointCount = dn;
              d->common.points = v.Storage().Alloc_lwc_Points32(dn);
              if (!d->common.points) break;
            }
            numbers(d ? &d->common : nullptr, dn);
            Read_VS_Line(stream);
            if (d) {
              // The lower bound of -INT_MAX is there because the absolute value of INT_MIN does
              // not fit an int. The mask folds the colour into 0 to 63, so -70 becomes 6 and
              // surface 7.
              d->common.surface = (std::abs(std::max(Vs_Int(v.lineBuffer), -INT_MAX)) & 63) + 1;
              d = d->next;
            }
          }
          // The breaks above leave only the detail loop; this one carries an error out of the
          // polygon loop.
          if (v.errorCount) break;
          // Negating INT_MIN would overflow, so it becomes INT_MAX.
          colour = colour == INT_MIN ? INT_MAX : -colour;
        }
        // Surfaces count from 1 here; Make_VS_Layers takes the 1 off again to get the colour.
        if (pass == 1) record->common.surface = (colour & 63) + 1;
        // Reports after about every 500 point numbers, not after every polygon.
        if (numbersRead > reported) {
          reported = numbersRead + 499;
          v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), b.base ? &b : nullptr);
        }
        if (pass == 1) record = record->next;
      }
      // Passes over empty tokens, such as those of blank lines or a space before a line end, up to
      // the next polygon's count.
      do {
        Read_VS_Line(stream);
      } while (!v.lineBuffer[0] && v.lastReadChar >= 0);
    }
    if (pass == 0 && v.errorCount == 0) {
      // Without polygons, or with more than an int can count, pass 1 is not run.
      if (polygons <= 0 || polygons > INT_MAX) break;
      v.Storage().Alloc_All_LW_Faces(int(polygons));
      if (!m->lwFaces) break;
    }
  }
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), b.base ? &b : nullptr);
}

void TRwlw::Read_VS_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TReadScope file(v, path, &vsInputBuffer_);
  if (!file.Enter(kKindVideoScape)) return;
  const uint64_t stream = file.Handle();
  v.importFileKind = kKindVideoScape;
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  // Marks where the new layers begin, so that a failed read can discard those and keep the earlier
  // ones.
  tag_DXF_LAYER* lastKept = m->lastLayer;
  surfaceLayers_.clear();
  tag_INMEM_BUFFER* b = vsInputBuffer_.base ? &vsInputBuffer_ : nullptr;
  v.Io().MyFileRewind(stream, b);
  v.Io().ReadChunk_Header(stream, b);
  if (v.Io().chunkID == kId3DG1) {
    // The header read has moved past the start. Rewinding and reading the first line as text puts
    // the next read at the point count.
    v.Io().MyFileRewind(stream, b);
    v.Io().Read_Ascii_Line(stream, v.lineBuffer, 32768, b);
    Read_VS_Points(stream);
    if (v.errorCount == 0) Read_VS_Faces(stream);
  } else {
    ++v.errorCount;
  }
  file.Close();
  // A file without points fails here, even though Read_VS_Points gave no error of its own.
  if (m->polyVertexCount <= 0) ++v.errorCount;
  if (v.errorCount == 0) Make_VS_Layers();
  // The points and polygons are only working data and are freed after success and failure alike,
  // once Make_VS_Layers is done with them.
  v.Storage().Free_polyVertexs();
  // Every polygon may have been taken out of the list, not its block.
  if (m->lwFaces || m->lwFacesBlock) v.Storage().Free_All_LW_Faces();
  if (v.errorCount) Mesh_Discard_Failed_Read(v, lastKept);
  v.Storage().Clear_PF_Data();
  if (m->firstDXF) {
    v.Model().Set_DXF_Pens_After_Read();
    v.Meshops().Check_AllFaces_Edge_Vertex_Order(m->firstDXF);
  }
}

// Turns the colours in use into layers and renumbers the polygons' surfaces without gaps. With
// only colours 3 and 10 in use, those become surfaces 1 and 2.
void TRwlw::Make_VS_Layers() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  bool used[64] = {};
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    used[(f->common.surface - 1) & 63] = true;
    for (tag_LW_DETAIL* d = f->details; d; d = d->next) used[(d->common.surface - 1) & 63] = true;
  }
  int number[64] = {};
  std::vector<int> colours;
  for (int k = 0; k < 64; ++k) {
    if (!used[k]) continue;
    // Find_Layer is told only to search by name, so the name has to be in currentLayerName before
    // the call.
    my_sprintf(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "%s_%02d",
               v.defaultObjectName[0] ? v.defaultObjectName : "Object", k);
    tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName);
    if (!layer) break;
    layer->used = layer->display = 1;
    surfaceLayers_.push_back(layer);
    colours.push_back(k);
    // The size after the push is the 1-based surface number, so surface n belongs to
    // surfaceLayers_[n - 1].
    number[k] = int(colours.size());
  }
  // Replaces the colour-based surface by the new number, so it may run only once per polygon.
  // Colours from 48 up, and polygons with fewer than three points, are marked as edges only.
  auto give = [&](tag_LW_COMMON& c) {
    const int k = (c.surface - 1) & 63;
    c.surface = number[k];
    if (k >= kVsFaceColours || c.pointCount < 3) c.edgesOnly = 1;
  };
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    give(f->common);
    for (tag_LW_DETAIL* d = f->details; d; d = d->next) give(d->common);
  }
  Fill_Surface_Table();
  if (v.errorCount) return;
  v.Layers().SortLayers(kSortShowUsed);
  v.Storage().Set_layerPtrs();
  if (v.errorCount) return;
  // A surface number of 0 or beyond the list gives a null layer instead of an index out of range.
  auto layerOf = [&](int s) { return s >= 1 && s < m->layersListCount ? m->layersList[s] : nullptr; };
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    f->layer = layerOf(f->common.surface);
    for (tag_LW_DETAIL* d = f->details; d; d = d->next) d->layer = layerOf(d->common.surface);
  }
  for (size_t i = 0; i < surfaceLayers_.size(); ++i) {
    // `colours` and surfaceLayers_ were filled side by side, so one index fits both.
    const int k = colours[i];
    tag_DXF_LAYER* layer = surfaceLayers_[i];
    // Keeps the colour number on the layer, from where WriteEdges_GE_LW_Polygon puts it back into
    // a file.
    layer->origLD.vsColor = int16_t(k);
    float rgb[3];
    for (int c = 0; c < 3; ++c) rgb[c] = my_change_256_int_to_float(v.vsColorMap[k][c]);
    v.Materials().Set_Layer_Attribute_diffuseRGB(&layer->origLD, rgb);
  }
  // Has to come before the face decoder: polygons that make no face are taken out as lines first.
  Take_LW_Line_Polygons();
  if (!v.errorCount) v.Geometry().Decode_LW_Faces();
}

// ---- closed outlines ------------------------------------------------------------------------------

void TRwlw::WritePoints_GE_LW_Polygon(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  const Lw_Geometry g{v, first, false, false, false, false};
  // Visits layers and outline chunks in the same order as WriteAllEdges_GE_LW_Polygon; the point
  // numbers written there depend on it.
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && v.errorCount == 0; l = l->next) {
    if (!l->display) continue;
    g.Chunks_Of_Kind(l, Lw_Kind::kOutline, [&](tag_DXF_DATA* c) {
      if (v.errorCount == 0) v.Io().WritePoints(stream, c, 0, 0);
    });
    v.Model().CheckCancelAbort();
  }
}

// Returns the base moved past the points of the outlines written, ready for a following writer.
int TRwlw::WriteAllEdges_GE_LW_Polygon(uint64_t stream, tag_DXF_DATA* first, int base) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && v.errorCount == 0; l = l->next) {
    if (l->display) base = WriteEdges_GE_LW_Polygon(stream, first, l, base);
    v.Model().CheckCancelAbort();
  }
  return base;
}

// Writes each outline chunk as one polygon over its own consecutive points. With base 10, four
// vertices and colour 7, the VideoScape line is "4 10 11 12 13 7" and the base moves on to 14.
int TRwlw::WriteEdges_GE_LW_Polygon(uint64_t stream, tag_DXF_DATA* first, tag_DXF_LAYER* layer, int base) {
  TVexaBase& v = *vexa_;
  if (!first || !layer || v.errorCount) return base;
  const Lw_Geometry g{v, first, false, false, false, false};
  const bool lwob = v.set.out.outputType == kOutLightWave1;
  g.Chunks_Of_Kind(layer, Lw_Kind::kOutline, [&](tag_DXF_DATA* c) {
    if (v.errorCount) return;
    const int n = c->vertexCount;
    if (v.exportFileKind == kKindVideoScape) {
      std::string line = std::to_string(n);
      for (int i = 0; i < n; ++i) line += " " + std::to_string(base + i);
      line += " " + std::to_string(layer->origLD.vsColor) + "\n";
      v.lastWriteResult = v.Io().MyFileWrite(stream, line.data(), int64_t(line.size()));
      if (v.lastWriteResult < 0) ++v.errorCount;
    } else {
      Lw_Out out(v, stream);
      out.U2(uint32_t(n));
      // LWOB has two-byte point numbers, LWO2 the variable-length form. Only the LWOB record ends
      // with a surface number.
      for (int i = 0; i < n; ++i) lwob ? out.U2(uint32_t(base + i)) : out.VX(uint32_t(base + i));
      if (lwob) out.U2(uint32_t(layer->lwSurfaceNumber));
    }
    base += n;
  });
  return base;
}

// ---- writing ----------------------------------------------------------------------------------------

void TRwlw::Write_VS_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !first) return;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  v.Meshops().Check_Split_DXF_Data(first);
  if (v.errorCount) return;
  TExportScope scope(v);
  // Needed before any polygon is written, since the shared outline writer chooses the text form by
  // this kind.
  scope.Set(v.exportFileKind, int(kKindVideoScape));
  const bool grid = m->demActive && m->currentGrid;
  int64_t points = 0, polygons = 0;
  if (grid) {
    if (!v.TerrainFormats().Ask_DEM_Write_Step()) return;
    points = v.TerrainFormats().demOutVertexCount;
    polygons = v.TerrainFormats().demOutFaceCount / 2;
    if ((points > v.tdddMaximums[v.maxIndexFlag][1] || polygons > v.tdddMaximums[v.maxIndexFlag][3]) && !v.quietMode)
      v.aka_MessageBox("DEM is too large.\nFile will be bad", "Write File", MB_OK);
  } else {
    // The count has to mirror what the writers put out, because the point total goes into the
    // file's head: displayed layers only, and lines only when they are to be saved.
    for (tag_DXF_DATA* c = first; c; c = c->next) {
      if (!c->layer || !c->layer->display) continue;
      switch (Lw_Geometry::Kind_Of(c)) {
        case Lw_Kind::kMesh:
          polygons += c->faceCount;
          points += c->vertexCount;
          break;
        case Lw_Kind::kLines:
          if (!v.set.out.saveLines) break;
          polygons += c->edgeCount;
          points += c->vertexCount;
          break;
        case Lw_Kind::kOutline:
          // An outline is a single polygon however many vertices it has.
          polygons += 1;
          points += c->vertexCount;
          break;
        default: break;
      }
    }
  }
  // Quiet runs hear of the refusal too: without a word it looks like success.
  auto tooMany = [&](const char* what, const char* label, int64_t count) {
    char text[1200];
    my_sprintf(text, sizeof text, "%s\n%s\n%s = %lld; a VideoScape file holds at most %d.\nNothing was written.", path,
               what, label, static_cast<long long>(count), kVsLimit);
    v.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
    v.errorCount = 1;
  };
  // Both limits are tested before leaving, so a file over both gets both messages. This happens
  // before the file is opened.
  if (points > kVsLimit) tooMany("Too Many Points", "Points", points);
  if (polygons > kVsLimit) tooMany("Too Many Faces", "Faces", polygons);
  if (v.errorCount) return;
  if (!scope.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = scope.Handle();
  v.Display_OutMsg1("Writing VideoScape File");
  char head[40];
  my_sprintf(head, sizeof head, "3DG1\n%lld\n", static_cast<long long>(points));
  v.lastWriteResult = v.Io().MyFileWrite(stream, head, int64_t(std::strlen(head)));
  if (v.lastWriteResult < 0) ++v.errorCount;
  if (v.lastWriteResult >= 0 && v.errorCount == 0) {
    if (grid) {
      v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
      if (v.errorCount == 0) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    } else {
      v.Io().WriteAllPoints(stream, first);
      // Outline points follow the other points, so the outline polygons also come last, with the
      // base that the face and edge writers return.
      if (v.errorCount == 0) WritePoints_GE_LW_Polygon(stream, first);
      int base = 0;
      if (v.errorCount == 0) base = v.Io().WriteAllFaces(stream, first, base);
      if (v.errorCount == 0) base = v.Io().WriteAll2DEdges(stream, first, base);
      if (v.errorCount == 0) WriteAllEdges_GE_LW_Polygon(stream, first, base);
    }
    // The model takes the new file name only after a write without errors.
    if (v.lastWriteResult >= 0 && v.errorCount == 0) my_strcpy(m->saveName, sizeof m->saveName, path);
  }
  scope.Close();
  v.Display_OutMsg1(".");
}
