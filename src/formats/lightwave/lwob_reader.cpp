// The old LightWave object reader (FORM LWOB): one layer per surface name,
// the points, and the polygons with their detail polygons handed to the
// LightWave polygon builder; single-point polygons become point clouds,
// two-point ones lines.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/lightwave/lightwave_part.h"
#include "formats/lightwave/lw_ids.h"
#include "formats/lightwave/lw_input.h"
#include "formats/lightwave/lw_material.h"
#include "formats/lightwave/lw_polygons.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/given_names.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
constexpr int32_t kSurfacePending = 1;  // a SURF chunk is still to come for the layer

// A zero-ended name of the current chunk, read byte by byte: at most 79
// characters are kept, the rest of a longer name is read past. Returns the
// bytes read, the zero included.
// A zero-ended name as the file gives it; the bytes taken, its zero among them.
int64_t Take_Name(TVexaBase& v, tag_INMEM_BUFFER* b, std::string* name) {
  int64_t count = 0;
  uint8_t byte = 1;
  name->clear();
  while (v.Lightwave().Take_LW_U1(b, &byte)) {
    ++count;
    if (byte == 0) break;
    name->push_back(char(byte));
  }
  return count;
}

float Lwob_Glossiness(uint16_t value) {
  return value <= 16 ? 0.2f : value <= 64 ? 0.4f : value <= 256 ? 0.6f : 0.8f;
}
}  // namespace

void TRwlw::Read_LWOB(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  surfaceLayers_.clear();
  surfaceNames_.clear();
  v.Io().MyFileRewind(stream, b);
  v.Lightwave().ReadChunk_LW_Header(stream, b);
  if (v.lastReadCount <= 0 || b->size - b->position < 4) return;
  b->cursor += 4;
  b->position += 4;
  void* progress = reinterpret_cast<void*>(uintptr_t(stream));
  v.Lightwave().ReadChunk_LW_Header(stream, b);
  while (v.lastReadCount > 0) {
    switch (v.Io().chunkID) {
      case kIdPNTS:
        v.Lightwave().ReadChunk_LWO_PNTS(stream, b, 0);
        v.DisplayPercentRead_CheckAbort(progress, b);
        break;
      case kIdSRFS:
        ReadChunk_LWOB_SRFS(stream);
        v.DisplayPercentRead_CheckAbort(progress, b);
        break;
      case kIdPOLS: ReadChunk_LWOB_POLS(stream); break;
      case kIdSURF: ReadChunk_LWOB_SURF(stream); break;
      default: break;
    }
    v.Io().SkipChunk_Data(stream, b);
    if (v.errorCount) return;
    v.Lightwave().ReadChunk_LW_Header(stream, b);
  }
  if (!m->polyVertexs || m->polyVertexCount <= 0 || !m->firstLayer) ++v.errorCount;
  if (v.errorCount) return;

  // Every polygon's 16-bit numbers into one 32-bit array, in list order.
  int64_t total = 0;
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    total += f->common.pointCount;
    for (tag_LW_DETAIL* d = f->details; d; d = d->next) total += d->common.pointCount;
  }
  if (total == 0) {
    ++v.errorCount;
    return;
  }
  pointsBuffer_ = static_cast<uint32_t*>(Model_Calloc(uint64_t(total), sizeof(uint32_t)));
  if (!pointsBuffer_) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("LWOB pointsBuffer", Model_ByteCount(total, 4));
    return;
  }
  pointsBufferCount_ = uint32_t(total);
  uint32_t* next = pointsBuffer_;
  auto widen = [&](tag_LW_COMMON& c) {
    for (int k = 0; k < c.pointCount; ++k) next[k] = c.points16[k];
    c.points = next;
    c.points16 = nullptr;
    next += c.pointCount;
  };
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    widen(f->common);
    for (tag_LW_DETAIL* d = f->details; d; d = d->next) widen(d->common);
  }

  // Layers and flags by surface number; a number out of range is surface 1.
  auto place = [&](tag_LW_COMMON& c, tag_DXF_LAYER** layer) {
    int s = c.surface;
    if (s < 1 || s >= m->layersListCount) s = 1;
    *layer = m->layersList && s < m->layersListCount ? m->layersList[s] : nullptr;
    if (!*layer) {
      ++v.errorCount;
      return;
    }
    if ((*layer)->origLD.lwOutline || c.pointCount < 3) c.edgesOnly = 1;
    if (!c.edgesOnly && c.points) Lw_Quad_From_Second(c.points, c.pointCount);
  };
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
    place(f->common, &f->layer);
    for (tag_LW_DETAIL* d = f->details; d; d = d->next) place(d->common, &d->layer);
  }
  if (v.errorCount) return;

  // Single-point polygons become one point cloud per layer.
  while (!v.errorCount) {
    tag_DXF_LAYER* layer = nullptr;
    int count = 0;
    for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
      if (f->common.pointCount != 1) continue;
      if (!layer) layer = f->layer;
      if (f->layer == layer) ++count;
    }
    if (!layer) break;
    if (tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr)) {
      c->vertexCount = count;
      v.Storage().Alloc_Vertexs(c);
      if (!v.errorCount) {
        c->layer = layer;
        layer->used = layer->display = 1;
        int i = 0;
        for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
          if (f->common.pointCount != 1 || f->layer != layer) continue;
          const uint32_t p = f->common.points[0];
          tag_FVECTOR* to = Get_Vertex(c->vertexs, i++);
          // A point number past the points leaves that vertex at the origin.
          if (to && p < uint32_t(m->polyVertexCount)) {
            to->x = m->polyVertexs[p].x;
            to->y = m->polyVertexs[p].y;
            to->z = m->polyVertexs[p].z;
          }
        }
      }
    }
    for (tag_LW_FACE* f = m->lwFaces; f;) {
      tag_LW_FACE* after = f->next;
      if (f->common.pointCount == 1 && f->layer == layer) v.Storage().Bypass_One_LW_Face(f);
      f = after;
    }
  }
  if (!v.errorCount && m->lwFaces) Take_LW_Line_Polygons();
  if (!v.errorCount && m->lwFaces) v.Geometry().Decode_LW_Faces();
}

void TRwlw::ReadChunk_LWOB_SRFS(uint64_t) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  while (v.Io().chunkSize > 0) {
    std::string name;
    Take_Name(v, b, &name);
    if (name.empty()) continue;  // a pad byte
    // A surface named twice is a layer of its own, numbered.
    std::string number, free = v.Layers().Numbered_Given(name, number);
    bool found = !v.Layers().Given_Taken(free);
    for (int n = 1; !found && n <= 99; ++n) {
      char digits[16];
      my_sprintf(digits, sizeof digits, "_%03d", n);
      number = digits;
      free = v.Layers().Numbered_Given(name, number);
      found = !v.Layers().Given_Taken(free);
    }
    if (!found) continue;
    tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kLayerByName, free);
    if (!layer) return;
    layer->used = layer->display = 1;
    layer->outputIndex = kSurfacePending;
    try {
      surfaceLayers_.push_back(layer);
      surfaceNames_.push_back(name + number);
    } catch (...) {
      ++v.errorCount;
      return;
    }
  }
  // Surface n is the layer made for the n-th name; the table is built
  // before the sort, so the numbers keep the file's order.
  Fill_Surface_Table();
  if (!v.errorCount) {
    v.Layers().SortLayers(kSortShowUsed);
    v.Storage().Set_layerPtrs();
  }
}

void TRwlw::Fill_Surface_Table() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.Storage().Free_layersList();
  if (surfaceLayers_.empty()) return;
  m->layersListCount = int(surfaceLayers_.size()) + 1;
  m->layersList = v.Storage().Alloc_Counted<tag_DXF_LAYER*>(m->layersListCount, "layersList");
  if (!m->layersList) {
    m->layersListCount = 0;
    return;
  }
  for (size_t i = 0; i < surfaceLayers_.size(); ++i) m->layersList[i + 1] = surfaceLayers_[i];
}

void TRwlw::ReadChunk_LWOB_POLS(uint64_t) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int64_t size = 0;
  uint8_t* body = Take_Chunk_Body(v, &inputBuffer_, &size);
  // Swapped once, in place: the polygon records point into these words.
  auto* w = reinterpret_cast<uint16_t*>(body);
  const int64_t n = size / 2;
  TByteReader in = Lw_Numbers(body, size);
  for (int64_t i = 0; i < n; ++i) w[i] = in.U16();

  // The end of the polygon at word i (details included), or -1 when the
  // body ends inside it or a count is 0.
  auto polygonEnd = [&](int64_t i, bool* zero) -> int64_t {
    *zero = false;
    if (i >= n) return -1;
    const int64_t count = w[i];
    if (count == 0) {
      *zero = true;
      return -1;
    }
    i += 1 + count;
    if (i >= n) return -1;
    const int16_t surface = int16_t(w[i++]);
    if (surface >= 0) return i;
    if (i >= n) return -1;
    const int64_t details = w[i++];
    if (details == 0) {
      *zero = true;
      return -1;
    }
    for (int64_t d = 0; d < details; ++d) {
      if (i >= n) return -1;
      const int64_t c = w[i];
      if (c == 0) {
        *zero = true;
        return -1;
      }
      i += 2 + c;
      if (i > n) return -1;
    }
    return i;
  };
  int count = 0;
  bool zero = false;
  for (int64_t i = 0; i < n;) {
    const int64_t end = polygonEnd(i, &zero);
    if (end < 0) break;
    ++count;
    i = end;
  }
  if (zero) ++v.errorCount;
  if (v.errorCount) return;
  if (m->lwFaces) v.Storage().Free_All_LW_Faces();
  v.Storage().Alloc_All_LW_Faces(count);
  if (!m->lwFaces) return;

  // Only polygons that end inside the body are kept; one cut short is dropped.
  auto fill = [&](tag_LW_COMMON& c, int64_t& i) {
    c.pointCount = w[i];
    c.points16 = &w[i + 1];
    c.sharedPoints = 1;
    i += 1 + c.pointCount;
    const int16_t surface = int16_t(w[i++]);
    c.surface = surface < 0 ? -surface : surface;
    return surface;
  };
  int64_t i = 0;
  for (tag_LW_FACE* f = m->lwFaces; f && !v.errorCount; f = f->next) {
    const int16_t surface = fill(f->common, i);
    if (surface >= 0) continue;
    const int details = w[i++];
    f->details = v.Storage().Alloc_LW_Detail(details);
    if (!f->details) return;
    f->detailCount = details;
    for (tag_LW_DETAIL* d = f->details; d; d = d->next) fill(d->common, i);
  }
}

void TRwlw::ReadChunk_LWOB_SURF(uint64_t) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  std::string name;
  const int64_t read = Take_Name(v, b, &name);
  if (read & 1) v.Lightwave().Skip_LW_Bytes(b, 1);
  // The layer of the same name, else one still waiting whose name begins with it.
  TNameMatch<tag_DXF_LAYER*> named(name);
  for (size_t k = 0; k < surfaceNames_.size(); ++k)
    if (named.Offer(surfaceNames_[k], surfaceLayers_[k])) break;
  tag_DXF_LAYER* layer = named.Best();
  for (size_t k = 0; !layer && k < surfaceNames_.size(); ++k) {
    tag_DXF_LAYER* l = surfaceLayers_[k];
    if (l->outputIndex == kSurfacePending && my_strnicmp(surfaceNames_[k].c_str(), name.c_str(), name.size()) == 0)
      layer = l;
  }
  if (!layer) return;
  layer->outputIndex = 0;
  tag_LAYERDATA* ld = &layer->origLD;
  uint32_t id = 0;
  uint16_t size = 0;
  while (v.Io().chunkSize > 0 && !v.errorCount && v.Lightwave().Take_LW_U4(b, &id) && v.Lightwave().Take_LW_U2(b, &size)) {
    const uint32_t outer = v.Io().chunkSize;
    const uint32_t body = std::min<uint32_t>(size, outer);
    v.Io().chunkSize = body;
    uint16_t word = 0;
    float f = 0;
    if (id == kIdCOLR) {
      uint8_t rgb[3] = {};
      for (uint8_t& c : rgb) v.Lightwave().Take_LW_U1(b, &c);
      for (int k = 0; k < 3; ++k) ld->colorRGB[k] = my_change_256_int_to_float(rgb[k]);
    } else if (id == Lw_Id("FLAG")) {
      if (v.Lightwave().Take_LW_U2(b, &word)) {
        ld->lwLuminous = word & 1 ? 1 : 0;
        ld->lwOutline = word & 2 ? 1 : 0;
        ld->lwSmoothing = word & 4 ? 1 : 0;
        ld->lwColorHighlights = word & 8 ? 1 : 0;
        ld->lwColorFilter = word & 16 ? 1 : 0;
        ld->lwSharpTerminator = word & 128 ? 1 : 0;
        ld->twoSided = word & 256 ? 1 : 0;
      }
    } else if (id == Lw_Id("DIFF")) {
      if (v.Lightwave().Take_LW_U2(b, &word)) v.Materials().Set_Layer_Attribute_diffuse1(ld, float(word) / 256.0f);
    } else if (id == Lw_Id("SPEC")) {
      if (v.Lightwave().Take_LW_U2(b, &word)) v.Materials().Set_Layer_Attribute_specular1(ld, float(word) / 256.0f);
    } else if (id == Lw_Id("GLOS")) {
      if (v.Lightwave().Take_LW_U2(b, &word)) ld->glossiness = Lwob_Glossiness(word);
    } else if (id == Lw_Id("REFL")) {
      if (v.Lightwave().Take_LW_U2(b, &word)) v.Materials().Set_Layer_Attribute_reflection1(ld, float(word) / 256.0f);
    } else if (id == Lw_Id("TRAN")) {
      if (v.Lightwave().Take_LW_U2(b, &word)) v.Materials().Set_Layer_Attribute_transparency1(ld, float(word) / 256.0f);
    } else if (id == Lw_Id("RIND")) {
      if (v.Lightwave().Take_LW_F4(b, &f)) Lw_Set_Refraction(ld, f);
    }
    // The rest of the sub-chunk and its pad byte.
    v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
    v.Io().chunkSize = outer - body;
    if (size & 1) v.Lightwave().Skip_LW_Bytes(b, 1);
  }
  // The derived colours follow a COLR that came after DIFF or SPEC.
  v.Materials().Set_Layer_Attribute_diffuse1(ld, ld->diffuse1);
  v.Materials().Set_Layer_Attribute_specular1(ld, ld->specular1);
}
