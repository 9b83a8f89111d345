// Points, polygon lists and vertex maps of an LWO2 or LXO file, read from
// the whole-file buffer. Points are copied out; a polygon list stays in the
// buffer, its words turned to host order once.
#include <algorithm>
#include <cstring>

#include "app/vexabase.h"
#include "formats/lightwave/lightwave_part.h"
#include "formats/lightwave/lw_input.h"
#include "formats/lightwave/lw_polygons.h"
#include "io/io_part.h"
#include "model/memory.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

// ---- points ---------------------------------------------------------------------------------------

void TLightwavePart::ReadChunk_LWO_PNTS(uint64_t, tag_INMEM_BUFFER* buffer, int modo) {
  if (!buffer || !buffer->base) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // The chunk never reaches past the data, so neither does the count.
  const int64_t n = int64_t(core.Io().chunkSize) / 12;
  if (n > INT32_MAX) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg64("polyVertexs", Model_ByteCount(n, sizeof(tag_POYNT)));
    return;
  }
  // An array that is large enough is used again. Otherwise the wanted size goes into
  // polyVertexCount first, because the allocator is given no size of its own. With no array yet, a
  // 24-byte chunk asks for 10000 points, and the count is set to the real 2 further down.
  if (!m->polyVertexs || n > m->polyVertexSize) {
    core.Storage().Free_polyVertexs();
    m->polyVertexCount = int(std::max<int64_t>(n, 10000));
    core.Storage().Alloc_polyVertexs();
  }
  int64_t size = 0;
  // The body is taken before the error test, so the buffer stands past this chunk even when the
  // allocation failed. Bytes beyond the last whole point are passed over too: a body of 30 bytes
  // gives 2 points and leaves 6 unread.
  const uint8_t* body = Take_Chunk_Body(core, buffer, &size);
  if (core.errorCount || !m->polyVertexs) return;
  m->polyVertexCount = int(n);
  tag_POYNT* out = m->polyVertexs;
  TByteReader in = Lw_Numbers(body, size);
  for (int64_t i = 0; i < n; ++i) {
    // Each read moves the reader on, so the three must stay in file order. Outside a Modo file,
    // the point 1, 2, 3 is stored as 1, 3, 2.
    const double x = in.Finite_F32(), y = in.Finite_F32(), z = in.Finite_F32();
    // LightWave's second axis is up; a Modo file keeps its axes until its transforms.
    out[i] = modo ? tag_POYNT{x, y, z} : tag_POYNT{x, z, y};
  }
}

// ---- polygon lists -------------------------------------------------------------------------------

void TLightwavePart::ReadChunk_LWO2_POLS(uint64_t stream, tag_INMEM_BUFFER* buffer, tag_LWO2_POLS_LIST* list) {
  if (!buffer || !buffer->base) return;
  // Without a list the chunk is still passed over, so the next read starts behind it.
  if (!list) {
    core.Io().SkipChunk_Data(stream, buffer);
    return;
  }
  *list = tag_LWO2_POLS_LIST{};
  int64_t size = 0;
  uint8_t* body = Take_Chunk_Body(core, buffer, &size);
  // Chunk bodies start on even offsets of the buffer, so the words are aligned.
  auto* words = reinterpret_cast<uint16_t*>(body);
  // An odd last byte makes no word: a size of 7 gives 3 words.
  const int64_t count = size / 2;
  TByteReader in = Lw_Numbers(body, size);
  // Reader and writer share the same bytes. This works because word i is read whole before it is
  // overwritten, and the reader is then already past it. A second run over the same body would
  // swap the words back on a little-endian machine.
  for (int64_t i = 0; i < count; ++i) words[i] = in.U16();
  // The list only borrows these words, so it must not be used after the file buffer is gone.
  list->polygonData = words;
  list->dataSize = uint32_t(size);
  Lw_Polygon_Walk walk{words, count};
  int64_t edges = 0, triangles = 0;
  while (!walk.Done()) {
    const int c = walk.Count();
    // A polygon without points ends the walk and counts as an error, while the totals of the
    // polygons before it are kept. The count is the low ten bits of the word, so a word with only
    // flag bits set ends here too.
    if (c == 0) {
      ++core.errorCount;
      break;
    }
    // Counted before its points are looked at, so a last polygon cut off by the end of the data is
    // included.
    ++list->polygonCount;
    if (c == 1) {
      ++list->pointPolygonCount;
    } else if (c == 2) {
      ++list->linePolygonCount;
      ++edges;
    } else {
      // Only polygons of three or more points raise the maximum; points and lines leave it alone.
      list->maxVertexCount = std::max(list->maxVertexCount, c);
      // A quad has its 4 sides and one diagonal. Larger polygons get a generous figure: 5 points
      // give 12, though cutting them into 3 triangles needs only 7 edges.
      edges += c == 3 ? 3 : c == 4 ? 5 : 2 * int64_t(c) + 2;
      triangles += c - 2;
    }
    // A point index takes one or two words, so the next polygon can only be found by walking over
    // each index of this one.
    walk.Skip_Points(c);
  }
  // The body's bytes bound both sums far below the 32-bit range.
  list->edgeEstimate = int32_t(std::min<int64_t>(edges, INT32_MAX));
  list->triangleCount = int32_t(std::min<int64_t>(triangles, INT32_MAX));
}

// ---- vertex maps ---------------------------------------------------------------------------------

namespace {
// One map reader for every kind: VMAD entries carry a polygon index, and
// every entry carries `values` floats.
template <class R, class V, int kValues, bool kVmad>
void Read_Map(TVexaBase& v, tag_INMEM_BUFFER* buffer, R* list, V* R::*valuesField, const char* valuesLabel,
              float alpha) {
  // The name points into the file buffer and is not copied, so it lives no longer than that
  // buffer. It has to be taken first, since the entries begin right behind it.
  list->mapName = Take_S0_Text(v, buffer);
  list->entryCount = 0;
  if (v.Io().chunkSize == 0) return;
  uint8_t* const start = buffer->cursor;
  const int64_t startPosition = buffer->position;
  const uint32_t startSize = v.Io().chunkSize;
  constexpr uint32_t kValueBytes = 4 * kValues;

  // Counting sweep.
  int64_t entries = 0;
  // An entry is counted before its values are checked, so one that is cut off still gets a slot.
  // With two floats and 2-byte indexes a VMAP entry takes 10 bytes: 25 bytes give two whole
  // entries and a third with only its index.
  while (v.Io().chunkSize > 0) {
    v.Lightwave().Read_LWO2_VX_Integer(0, buffer);
    if constexpr (kVmad)
      if (v.Io().chunkSize > 0) v.Lightwave().Read_LWO2_VX_Integer(0, buffer);
    ++entries;
    if (v.Io().chunkSize < kValueBytes) break;
    v.Lightwave().Skip_LW_Bytes(buffer, kValueBytes);
  }
  // Passing over the remainder here leaves the buffer behind the entries even if an allocation
  // below fails.
  v.Lightwave().Skip_LW_Bytes(buffer, v.Io().chunkSize);
  // Entries are at least two bytes each, so the count fits the chunk.
  list->pointIndex = v.Storage().Alloc_Counted<uint32_t>(entries, "Index Array");
  if constexpr (kVmad)
    if (!v.errorCount) list->polygonIndex = v.Storage().Alloc_Counted<uint32_t>(entries, "Polygon Index Array");
  if (!v.errorCount) list->*valuesField = v.Storage().Alloc_Counted<V>(entries, valuesLabel);
  // Arrays made before the failure stay in the list with entryCount at 0, and Free_Map_List
  // releases them later.
  if (v.errorCount) return;

  // Filling sweep, from the remembered place.
  buffer->cursor = start;
  // Cursor, position and chunk size must go back together. Take_Chunk_Bytes tests the last two,
  // and with the size still at the end of the first sweep it would refuse every entry.
  buffer->position = startPosition;
  v.Io().chunkSize = startSize;
  for (int64_t j = 0; j < entries; ++j) {
    list->pointIndex[j] = v.Lightwave().Read_LWO2_VX_Integer(0, buffer);
    if constexpr (kVmad)
      if (v.Io().chunkSize > 0) list->polygonIndex[j] = v.Lightwave().Read_LWO2_VX_Integer(0, buffer);
    // Set before the values are taken, so an entry without them is counted as well.
    list->entryCount = int32_t(j + 1);
    // An entry whose values are cut off keeps its index and zero values.
    const uint8_t* p = Take_Chunk_Bytes(v, buffer, kValueBytes);
    if (!p) break;
    TByteReader in = Lw_Numbers(p, kValueBytes);
    // Each value record is filled as a plain run of floats, so V must hold at least kValues of
    // them.
    float* out = reinterpret_cast<float*>(&(list->*valuesField)[j]);
    for (int k = 0; k < kValues; ++k) out[k] = in.Finite_F32();
    // Three colour floats in a four-float record get the caller's alpha. With four floats read,
    // the file's own fourth value stands and the argument goes unused.
    if constexpr (sizeof(V) == 4 * sizeof(float) && kValues == 3) out[3] = alpha;
    // Chosen by size, not by type: another value type as large as a texel would be checked as one
    // too.
    if constexpr (sizeof(V) == sizeof(tag_FTEXEL)) {
      auto* t = reinterpret_cast<tag_FTEXEL*>(out);
      v.Textures().Check_Texel_For_NAN(t);
    }
  }
  v.Lightwave().Skip_LW_Bytes(buffer, v.Io().chunkSize);
}

// False means there is nothing to read, for two reasons: without a buffer nothing is touched,
// while without a list the chunk is passed over.
template <class R>
bool Usable_Call(TVexaBase& v, uint64_t stream, tag_INMEM_BUFFER* buffer, R* list) {
  if (!buffer || !buffer->base) return false;
  if (!list) {
    v.Io().SkipChunk_Data(stream, buffer);
    return false;
  }
  return true;
}

using Rgba = float[4];
using Xyz = float[3];
}  // namespace

// Two floats an entry. The alpha argument has no effect on texels, as it goes only into four-float
// records.
void TLightwavePart::ReadChunk_LWO2_VMAP_TXUV(uint64_t stream, tag_INMEM_BUFFER* buffer,
                                              tag_LWO2_VMAP_TXUV_LIST* list) {
  if (Usable_Call(core, stream, buffer, list))
    Read_Map<tag_LWO2_VMAP_TXUV_LIST, tag_FTEXEL, 2, false>(core, buffer, list, &tag_LWO2_VMAP_TXUV_LIST::texel,
                                                            "Texel Array", 0);
}
void TLightwavePart::ReadChunk_LWO2_VMAD_TXUV(uint64_t stream, tag_INMEM_BUFFER* buffer,
                                              tag_LWO2_VMAD_TXUV_LIST* list) {
  if (Usable_Call(core, stream, buffer, list))
    Read_Map<tag_LWO2_VMAD_TXUV_LIST, tag_FTEXEL, 2, true>(core, buffer, list, &tag_LWO2_VMAD_TXUV_LIST::texel,
                                                           "Texel Array", 0);
}
// Three floats are read into a four-float record, and alpha is set to 1.0 so that RGB and RGBA
// maps share one layout.
void TLightwavePart::ReadChunk_LWO2_VMAP_RGB(uint64_t stream, tag_INMEM_BUFFER* buffer,
                                             tag_LWO2_VMAP_COLOR_LIST* list) {
  if (Usable_Call(core, stream, buffer, list))
    Read_Map<tag_LWO2_VMAP_COLOR_LIST, Rgba, 3, false>(core, buffer, list, &tag_LWO2_VMAP_COLOR_LIST::rgba,
                                                       "RGBA Array", 1.0f);
}
void TLightwavePart::ReadChunk_LWO2_VMAD_RGB(uint64_t stream, tag_INMEM_BUFFER* buffer,
                                             tag_LWO2_VMAD_COLOR_LIST* list) {
  if (Usable_Call(core, stream, buffer, list))
    Read_Map<tag_LWO2_VMAD_COLOR_LIST, Rgba, 3, true>(core, buffer, list, &tag_LWO2_VMAD_COLOR_LIST::rgba, "RGBA Array",
                                                      1.0f);
}
// All four floats come from the file.
void TLightwavePart::ReadChunk_LWO2_VMAP_RGBA(uint64_t stream, tag_INMEM_BUFFER* buffer,
                                              tag_LWO2_VMAP_COLOR_LIST* list) {
  if (Usable_Call(core, stream, buffer, list))
    Read_Map<tag_LWO2_VMAP_COLOR_LIST, Rgba, 4, false>(core, buffer, list, &tag_LWO2_VMAP_COLOR_LIST::rgba,
                                                       "RGBA Array", 1.0f);
}
void TLightwavePart::ReadChunk_LWO2_VMAD_RGBA(uint64_t stream, tag_INMEM_BUFFER* buffer,
                                              tag_LWO2_VMAD_COLOR_LIST* list) {
  if (Usable_Call(core, stream, buffer, list))
    Read_Map<tag_LWO2_VMAD_COLOR_LIST, Rgba, 4, true>(core, buffer, list, &tag_LWO2_VMAD_COLOR_LIST::rgba, "RGBA Array",
                                                      1.0f);
}
// Normals keep the order of the file; unlike the points above, their axes are not exchanged here.
void TLightwavePart::ReadChunk_LWO2_VMAP_NORM(uint64_t stream, tag_INMEM_BUFFER* buffer,
                                              tag_LWO2_VMAP_NORM_LIST* list) {
  if (Usable_Call(core, stream, buffer, list))
    Read_Map<tag_LWO2_VMAP_NORM_LIST, Xyz, 3, false>(core, buffer, list, &tag_LWO2_VMAP_NORM_LIST::normal,
                                                     "VNormal Array", 0);
}
void TLightwavePart::ReadChunk_LWO2_VMAD_NORM(uint64_t stream, tag_INMEM_BUFFER* buffer,
                                              tag_LWO2_VMAD_NORM_LIST* list) {
  if (Usable_Call(core, stream, buffer, list))
    Read_Map<tag_LWO2_VMAD_NORM_LIST, Xyz, 3, true>(core, buffer, list, &tag_LWO2_VMAD_NORM_LIST::normal,
                                                    "VNormal Array", 0);
}

// ---- the lists of map records ---------------------------------------------------------------------

namespace {
// A count of zero or less gives null without raising an error, so null alone does not mean that
// memory ran out.
template <class R>
R* Alloc_Map_List(TVexaBase& v, int count, const char* label) {
  if (count <= 0) return nullptr;
  return v.Storage().Alloc_Counted<R>(count, label);
}

// The requires tests drop the lines for arrays a record type lacks, so one routine serves every
// kind. The count must be the one the list was allocated with, since each record's arrays are
// released. The map name is left alone because it belongs to the file buffer.
template <class R>
void Free_Map_List(R* list, int count) {
  if (!list) return;
  for (int i = 0; i < count; ++i) {
    Model_Free(list[i].pointIndex);
    if constexpr (requires { list[i].polygonIndex; }) Model_Free(list[i].polygonIndex);
    if constexpr (requires { list[i].texel; }) Model_Free(list[i].texel);
    if constexpr (requires { list[i].rgba; }) Model_Free(list[i].rgba);
    if constexpr (requires { list[i].normal; }) Model_Free(list[i].normal);
  }
  // The records go last, as the loop still reads the array pointers from them.
  Model_Free(list);
}
}  // namespace

tag_LWO2_VMAP_TXUV_LIST* TLightwavePart::Alloc_Vmap_Txuv(int n) {
  return Alloc_Map_List<tag_LWO2_VMAP_TXUV_LIST>(core, n, "Vmap_Txuv");
}
tag_LWO2_VMAD_TXUV_LIST* TLightwavePart::Alloc_Vmad_Txuv(int n) {
  return Alloc_Map_List<tag_LWO2_VMAD_TXUV_LIST>(core, n, "Vmad_Txuv");
}
// RGB and RGBA lists have the same record type; only the label handed to the allocator differs.
tag_LWO2_VMAP_COLOR_LIST* TLightwavePart::Alloc_Vmap_RGB(int n) {
  return Alloc_Map_List<tag_LWO2_VMAP_COLOR_LIST>(core, n, "Vmap_RGB");
}
tag_LWO2_VMAD_COLOR_LIST* TLightwavePart::Alloc_Vmad_RGB(int n) {
  return Alloc_Map_List<tag_LWO2_VMAD_COLOR_LIST>(core, n, "Vmad_RGB");
}
tag_LWO2_VMAP_COLOR_LIST* TLightwavePart::Alloc_Vmap_RGBA(int n) {
  return Alloc_Map_List<tag_LWO2_VMAP_COLOR_LIST>(core, n, "Vmap_RGBA");
}
tag_LWO2_VMAD_COLOR_LIST* TLightwavePart::Alloc_Vmad_RGBA(int n) {
  return Alloc_Map_List<tag_LWO2_VMAD_COLOR_LIST>(core, n, "Vmad_RGBA");
}
tag_LWO2_VMAP_NORM_LIST* TLightwavePart::Alloc_Vmap_Norm(int n) {
  return Alloc_Map_List<tag_LWO2_VMAP_NORM_LIST>(core, n, "Vmap_Norm");
}
tag_LWO2_VMAD_NORM_LIST* TLightwavePart::Alloc_Vmad_Norm(int n) {
  return Alloc_Map_List<tag_LWO2_VMAD_NORM_LIST>(core, n, "Vmad_Norm");
}

// The pointer comes by value, so the caller's own copy still holds the old address afterwards and
// must not be used or freed again.
void TLightwavePart::Free_VmapTxuvList(tag_LWO2_VMAP_TXUV_LIST* list, int n) { Free_Map_List(list, n); }
void TLightwavePart::Free_VmadTxuvList(tag_LWO2_VMAD_TXUV_LIST* list, int n) { Free_Map_List(list, n); }
void TLightwavePart::Free_VmapListRgb(tag_LWO2_VMAP_COLOR_LIST* list, int n) { Free_Map_List(list, n); }
void TLightwavePart::Free_VmadListRgb(tag_LWO2_VMAD_COLOR_LIST* list, int n) { Free_Map_List(list, n); }
void TLightwavePart::Free_VmapListRgba(tag_LWO2_VMAP_COLOR_LIST* list, int n) { Free_Map_List(list, n); }
void TLightwavePart::Free_VmadListRgba(tag_LWO2_VMAD_COLOR_LIST* list, int n) { Free_Map_List(list, n); }
void TLightwavePart::Free_VmapListNorm(tag_LWO2_VMAP_NORM_LIST* list, int n) { Free_Map_List(list, n); }
void TLightwavePart::Free_VmadListNorm(tag_LWO2_VMAD_NORM_LIST* list, int n) { Free_Map_List(list, n); }
