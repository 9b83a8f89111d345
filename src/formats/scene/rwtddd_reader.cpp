// Imagine object reading: the content test, the read entry, one layer and
// chunk per object, the remembered parent axis, and the division of an
// object by its per-face colours.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/scene/rwtddd.h"
#include "formats/scene/scene_settings.h"
#include "geometry/geometry_part.h"
#include "io/byte_reader.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

TRwtddd* rwtddd = nullptr;

namespace {
// Packs the four letters with the first one highest, so the result equals a big-endian 32-bit read
// of the file: "FORM" gives 0x464F524D.
constexpr uint32_t Id(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}

TByteReader Numbers(const tag_TDDD_SPAN& s) { return TByteReader(s.p, size_t(s.left), TByteReader::kBigEndian); }

// The body points into the bytes of the level and owns nothing, so it is valid only as long as the
// file's buffer is.
struct TdddChunk {
  uint32_t id = 0;
  tag_TDDD_SPAN body{nullptr, 0};
};

// Takes the next chunk header and its data from the level; the data is cut
// to what the level holds, and the pad byte of an odd size is passed over.
// An object's DESC header is taken alone: its sub-chunks follow as chunks of
// the level, and its children after them.
bool Next(tag_TDDD_SPAN& level, TdddChunk* c) {
  // Fewer than 8 bytes can't hold a header; the rest is dropped so that loops testing level.left
  // end as well.
  if (level.left < 8) {
    level.left = 0;
    return false;
  }
  TByteReader head = Numbers(level);
  c->id = head.U32();
  const int64_t size = head.U32();
  level.p += 8;
  level.left -= 8;
  if (c->id == Id("DESC")) {
    c->body = {level.p, 0};
    return true;
  }
  // A size of 5 with 20 bytes left gives 5 bytes of data and a step of 6; with only 3 left, both
  // become 3. The step is therefore never longer than the level, whatever size the header claims.
  const int64_t data = std::min(size, level.left);
  c->body = {level.p, data};
  const int64_t skip = std::min(size + (size & 1), level.left);
  level.p += skip;
  level.left -= skip;
  return true;
}

// A count that opens a list: 16 or 32 bits, then limited to the entries of
// `entry` bytes that the chunk's data really holds.
int32_t Count(tag_TDDD_SPAN* s, bool wide, int64_t entry) {
  // Moves the span past the count, so a reader made earlier from the same span still stands on the
  // count itself. A 16-bit count of 100 in a 26-byte chunk of 12-byte entries returns (26 - 2) /
  // 12 = 2, which keeps the list loops inside the data.
  const int64_t head = wide ? 4 : 2;
  if (s->left < head) return 0;
  TByteReader r = Numbers(*s);
  const int64_t n = wide ? r.U32() : r.U16();
  s->p += head;
  s->left -= head;
  return int32_t(std::min<int64_t>(n, s->left / entry));
}

float Byte_Fraction(uint8_t b) { return b / 255.0f; }

void To_Bytes(const float rgb[3], uint8_t out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = uint8_t(my_change_float_to_256_int(rgb[k]));
}
}  // namespace

TRwtddd::TRwtddd(TVexaBase* core) : vexa_(core) {}

// Reports on every 1000th call, when the counter passes 999, and then starts again from 0. The
// counter is a member, so it carries on from one file to the next.
void TRwtddd::Progress() {
  if (++objectCounter_ > progressInterval_) {
    objectCounter_ = 0;
    Mesh_Progress(*vexa_, stream_, inBuf_.base ? &inBuf_ : nullptr);
  }
}

// Rewinds first, so the answer doesn't depend on where the stream stood, and leaves the stream 12
// bytes in. The form size in bytes 4 to 7 is not checked.
int TRwtddd::Is_It_Imagine(uint64_t stream) {
  TVexaBase& v = *vexa_;
  if (!stream) return 0;
  v.Io().MyFileRewind(stream, nullptr);
  uint8_t head[12];
  if (v.Io().MyFileRead(stream, head, 12, nullptr) != 12) return 0;
  TByteReader r(head, sizeof head, TByteReader::kBigEndian);
  return r.U32_At(0) == Id("FORM") && r.U32_At(8) == Id("TDDD");
}

void TRwtddd::Set_Indices_Refraction(float value, int which, tag_LAYERDATA* material) {
  if (!material) return;
  if (!(value >= 1.0f)) value = 1.0f;  // NaN too
  if (value > 3.55f) value = 3.55f;
  // The edited copy sits in the layer beside the material.
  if (which == 0) {
    material->refraction = value;
    return;
  }
  // The layer is found by the address of its origLD, so `material` must be the very record inside
  // a layer of the current model; a copy matches nothing and leaves every layer as it was.
  for (tag_DXF_LAYER* l = vexa_->currentModel->firstLayer; l; l = l->next)
    if (&l->origLD == material) l->tempLD.refraction = value;
}

// ---- read entry ------------------------------------------------------------------------

void TRwtddd::Read_TDDD_File(const char* path) {
  // The read goes in stages: all objects are parsed into chunks, every chunk's indexes are made
  // sound, chunks with face colours are divided, and last the layer names and pens are settled. An
  // error in any stage ends in the discard at the bottom.
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindImagine)) return;
  const uint8_t* data = file.Bytes();
  const int64_t size = file.Byte_Count();
  stream_ = file.Handle();
  // An "Add" keeps the layers that were there; a failure takes only the new ones.
  tag_DXF_LAYER* lastKept = m->lastLayer;
  base_ = data;
  // The form header takes 12 bytes: the form id, its size and its type.
  tag_TDDD_SPAN level{data + 12, size - 12};
  TdddChunk c;
  // Chunks ahead of the first OBJ are passed over. At OBJ the bytes that Next stepped across are
  // added back, so the level runs from the start of its data to the end of the file and the size
  // in the OBJ header sets no bound.
  while (!v.errorCount && Next(level, &c)) {
    if (c.id != Id("OBJ ")) continue;
    // Everything after the first OBJ header is read as object chunks.
    level = {c.body.p, level.left + (level.p - c.body.p)};
    Read_TDDD_Objects(level);
    break;
  }
  Mesh_Progress(v, stream_, inBuf_.base ? &inBuf_ : nullptr);
  base_ = nullptr;
  file.Close();

  if (v.errorCount == 0 && m->firstDXF) {
    // The chunk pointers are collected first, so the loops below don't depend on the linked list
    // staying the same while Divide_Imagine_Object works on the model.
    std::vector<tag_DXF_DATA*> chunks;
    try {
      for (tag_DXF_DATA* k = m->firstDXF; k; k = k->next) chunks.push_back(k);
    } catch (const std::bad_alloc&) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("dxfList", uint64_t(v.currentModel->dxfCount) * sizeof(void*));
    }
    // All chunks are made sound before any is divided, because the division follows faces to edges
    // and edges to points.
    for (tag_DXF_DATA* k : chunks) Sound_Chunk(k);
    for (size_t i = 0; i < chunks.size() && v.errorCount == 0; ++i) Divide_Imagine_Object(chunks[i]);
  }
  if (!m->firstDXF) {
    if (v.errorCount == 0)
      Refuse_Read(v, path, "The file holds no object.", "Reading Imagine File");
    else
      ++v.errorCount;
  } else if (v.errorCount == 0) {
    v.Layers().Fix_Duplicate_Layer_Names();
    for (tag_DXF_DATA* k = m->firstDXF; k; k = k->next)
      if (k->layer && k->vertexCount > 0) k->layer->used = 1;
    v.Model().Set_DXF_Pens_After_Read();
  }
  if (v.errorCount) Mesh_Discard_Failed_Read(v, lastKept);
  Mesh_InMsg(v, ".");
}

// Looks at the id before taking the chunk, because an OBJ must be entered by its header alone
// while Next would step over its contents. For a DESC, Next takes only the header, and
// Read_TDDD_Object then moves this same level forward, so the loop goes on right behind the object
// it read.
void TRwtddd::Read_TDDD_Objects(tag_TDDD_SPAN level) {
  TVexaBase& v = *vexa_;
  TdddChunk c;
  while (!v.errorCount && level.left >= 8) {
    const uint32_t id = Numbers(level).U32();
    if (id == Id("OBJ ")) {  // its contents are read at this level
      level.p += 8;
      level.left -= 8;
      continue;
    }
    Next(level, &c);
    if (id != Id("DESC")) continue;  // the closing TOBJ chunks among them
    tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
    if (chunk) Read_TDDD_Object(&level, chunk);
  }
}

// ---- one object --------------------------------------------------------------------------

void TRwtddd::Read_TDDD_Object(tag_TDDD_SPAN* level, tag_DXF_DATA* chunk) {
  // One call reads an object and follows nested DESC headers downwards, one chunk for each, until
  // the first TOBJ. The remaining TOBJ chunks of that chain, and any sibling that comes after it,
  // are met by the loop in Read_TDDD_Objects.
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  char* name = m->dxfCommon.currentLayerName;
  const size_t nameSize = sizeof m->dxfCommon.currentLayerName;
  double position[3] = {}, xAxis[3] = {}, yAxis[3] = {}, zAxis[3] = {}, size[3] = {};
  tag_LAYERDATA* material = nullptr;
  // The name buffer is shared by the whole model; emptying it makes Set_TDDD_Layer use the default
  // name when colours arrive before any NAME.
  name[0] = 0;
  // Takes 12 bytes for each vector, which is why POSI and SIZE are tested for 12 bytes and AXIS,
  // with three vectors, for 36.
  auto lvector = [](TByteReader& in, double out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = TGeometryPart::Imagine_Int32_To_Double(in.I32());
  };
  auto ensureMaterial = [&] {
    if (!material) material = Set_TDDD_Layer(chunk);
  };
  TdddChunk c;
  while (chunk && !v.errorCount && Next(*level, &c)) {
    tag_TDDD_SPAN b = c.body;
    const uint8_t* p = b.p;
    TByteReader r = Numbers(b);
    const uint32_t id = c.id;
    if (id == Id("TOBJ")) break;
    if (id == Id("NAME")) {
      // One byte of the buffer is held back for the closing zero.
      const size_t n = size_t(std::min<int64_t>(b.left, int64_t(nameSize) - 1));
      std::memcpy(name, p, n);
      name[n] = 0;  // a name without its zero byte is cut to the buffer
      material = Set_TDDD_Layer(chunk);
    } else if (id == Id("POSI") && b.left >= 12) {
      lvector(r, position);
    } else if (id == Id("AXIS") && b.left >= 36) {
      lvector(r, xAxis);
      lvector(r, yAxis);
      lvector(r, zAxis);
    } else if (id == Id("SIZE") && b.left >= 12) {
      lvector(r, size);
    } else if (id == Id("PNTS") || id == Id("PNT2")) {
      // PNT2 differs from PNTS only in its 32-bit count; the coordinates take 12 bytes a point in
      // both.
      const int32_t n = Count(&b, id == Id("PNT2"), 12);
      if (chunk->vertexs) continue;  // a second list would orphan the first one's indexes
      chunk->vertexCount = n;
      v.Storage().Alloc_Vertexs(chunk);
      // Count has moved the span past the count, so the reader is made anew; the old one would
      // take the count's bytes for coordinates.
      r = Numbers(b);
      for (int i = 0; i < chunk->vertexCount && chunk->vertexs; ++i) {
        tag_FVECTOR* q = Get_Vertex(chunk->vertexs, i);
        double xyz[3];
        lvector(r, xyz);
        q->x = xyz[0], q->y = xyz[1], q->z = xyz[2];
        TGeometryPart::Check_FVector_For_NAN(q);
      }
    } else if (id == Id("EDGE") || id == Id("EDG2")) {
      const bool wide = id == Id("EDG2");
      const int32_t n = Count(&b, wide, wide ? 8 : 4);
      if (chunk->edges) continue;
      chunk->edgeCount = n;
      v.Storage().Alloc_Edges(chunk);
      // With 8 points the highest index is 7, so an index of 9 becomes 7 and a negative one from a
      // wide list becomes 0. Without points `top` stays 0, not -1, which keeps the range given to
      // std::clamp valid.
      const int32_t top = std::max(chunk->vertexCount - 1, 0);
      r = Numbers(b);
      for (int i = 0; i < chunk->edgeCount && chunk->edges; ++i) {
        tag_EDGE* e = Get_Edge(chunk->edges, i);
        const int64_t a = wide ? r.I32() : r.U16();
        const int64_t z = wide ? r.I32() : r.U16();
        e->startVertex = int32_t(std::clamp<int64_t>(a, 0, top));
        e->endVertex = int32_t(std::clamp<int64_t>(z, 0, top));
      }
    } else if (id == Id("EFLG") || id == Id("EFL2")) {
      const int32_t n = Count(&b, id == Id("EFL2"), 1);
      // Only the top bit of each flag byte is kept. Flags that come before their edge list find an
      // edgeCount of 0 and are dropped.
      for (int i = 0; i < n && i < chunk->edgeCount && chunk->edges; ++i)
        Get_Edge(chunk->edges, i)->imagineFlag = uint8_t(b.p[i] >> 7);
    } else if (id == Id("FACE") || id == Id("FAC2")) {
      const bool wide = id == Id("FAC2");
      const int32_t n = Count(&b, wide, wide ? 12 : 6);
      if (chunk->faces) continue;
      chunk->faceCount = n;
      v.Storage().Alloc_Connects(chunk);
      const int32_t top = std::max(chunk->edgeCount - 1, 0);
      r = Numbers(b);
      for (int i = 0; i < chunk->faceCount && chunk->faces; ++i) {
        tag_CONNECT* f = Get_Connect(chunk->faces, i);
        // A face holds the numbers of three edges, not of its corner points; the corners are
        // worked out later, before a division.
        for (int k = 0; k < 3; ++k) {
          const int64_t e = wide ? r.I32() : r.U16();
          f->edges[k] = int32_t(std::clamp<int64_t>(e, 0, top));
        }
      }
    } else if (id == Id("COLR") || id == Id("REFL") || id == Id("TRAN") || id == Id("SPC1")) {
      ensureMaterial();
      if (!material || b.left < 4) continue;
      // The first of the four bytes is passed over; red, green and blue are bytes 1 to 3.
      float rgb[3] = {Byte_Fraction(p[1]), Byte_Fraction(p[2]), Byte_Fraction(p[3])};
      if (id == Id("COLR")) v.Materials().Set_Layer_Attribute_diffuseRGB(material, rgb);
      if (id == Id("REFL")) v.Materials().Set_Layer_Attribute_reflectionRGB(material, rgb);
      if (id == Id("TRAN")) v.Materials().Set_Layer_Attribute_transparencyRGB(material, rgb);
      if (id == Id("SPC1")) v.Materials().Set_Layer_Attribute_specularRGB(material, rgb);
    } else if (id == Id("CLST") || id == Id("CLS2") || id == Id("RLST") || id == Id("RLS2") || id == Id("TLST") ||
               id == Id("TLS2")) {
      // The id itself tells the layout: its last letter is '2' for a 32-bit count, and its first
      // letter picks the colour, reflection or filter list. "RLS2" is thus a wide reflection list.
      const bool wide = (id & 0xFF) == '2';
      const int32_t n = Count(&b, wide, 3);
      const char kind = char(id >> 24);
      // Looks the pointer up afresh at each call, since it is used both before the allocation, to
      // refuse a second list, and after it, to see whether there is memory to copy into.
      auto held = [&] {
        const tag_CHUNK_EXTRA& x = Chunk_Extra(chunk);
        return kind == 'C' ? x.faceRGB : kind == 'R' ? x.faceReflect : x.faceFilter;
      };
      // A list that does not cover the faces exactly is skipped whole.
      if (held() || n != chunk->faceCount || n <= 0) continue;
      if (kind == 'C') v.Storage().Alloc_faceRGB(chunk);
      else if (kind == 'R') v.Storage().Alloc_faceReflect(chunk);
      else v.Storage().Alloc_faceFilter(chunk);
      if (v.errorCount || !held()) continue;
      std::memcpy(held(), b.p, size_t(3 * int64_t(n)));
    } else if (id == Id("PRP1")) {
      ensureMaterial();
      if (!material || b.left < 8) continue;
      material->dithering = Byte_Fraction(p[0]);
      material->hardness = Byte_Fraction(p[1]);
      material->roughness = Byte_Fraction(p[2]);
      material->shininess = Byte_Fraction(p[3]);
      // The byte holds hundredths above 1.0: 33 gives 1.33, and the largest value, 255, gives
      // 3.55, just the upper limit of Set_Indices_Refraction.
      Set_Indices_Refraction((p[4] + 100) / 100.0f, 0, material);
      material->iobQuickdraw = p[5] != 0;
      material->smooth = p[6] != 0;
      material->iobGenlock = p[7] != 0;
    } else if (id == Id("SPEC")) {
      ensureMaterial();
      if (!material || b.left < 2) continue;
      const int32_t packed = p[0] * 273;
      float rgb[3] = {Byte_Fraction(uint8_t(packed / 65536)), Byte_Fraction(uint8_t((packed / 256) % 256)),
                      Byte_Fraction(uint8_t(packed % 256))};
      v.Materials().Set_Layer_Attribute_specularRGB(material, rgb);
      material->hardness = Byte_Fraction(p[1]);
    } else if (id == Id("PRP0")) {
      ensureMaterial();
      if (!material || b.left < 6) continue;
      material->dithering = Byte_Fraction(p[0]);
      material->roughness = Byte_Fraction(p[1]);
      // Here a zero byte turns smoothing on, the reverse of PRP1, where a byte other than zero
      // does.
      material->smooth = p[3] == 0;
      material->shininess = p[4] ? 1.0f : 0.0f;
      material->iobQuickdraw = p[5] != 0;
    } else if (id == Id("MTTR")) {
      if (!material || b.left < 2) continue;  // never makes a layer
      static const float kTypes[4] = {1.0f, 1.33f, 1.67f, 2.0f};
      // Types 0 to 3 take a fixed index from the table; any other type reads the second byte as
      // hundredths above 1.0, so 50 gives 1.5.
      Set_Indices_Refraction(p[0] < 4 ? kTypes[p[0]] : p[1] / 100.0f + 1.0f, 0, material);
    } else if (id == Id("DESC")) {
      // A child: its own chunk; the material and axes carry on until its
      // own chunks replace them.
      CheckParentAxis(chunk, position, xAxis, yAxis, zAxis, size);
      chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
      // A failed allocation must count as an error even if the storage counted none; otherwise the
      // loop would end on the null chunk and the read would pass as complete.
      if (!chunk && !v.errorCount) ++v.errorCount;
    }
  }
  // The last chunk of the chain has no child to trigger this call, so it is made here; a null
  // chunk is turned away inside.
  CheckParentAxis(chunk, position, xAxis, yAxis, zAxis, size);
  Progress();
}

// Makes the layer for a chunk from the shared name buffer and returns the material inside that
// layer, which the layer owns. A chunk gets a layer only once: if it has one already, or if
// Find_Layer gives none, the result is null and callers must test for it.
tag_LAYERDATA* TRwtddd::Set_TDDD_Layer(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!chunk || chunk->layer) return nullptr;
  char* name = m->dxfCommon.currentLayerName;
  if (!name[0]) {
    // Only the first byte was cleared: the rest may hold the last object's name.
    my_strncpy(name, sizeof m->dxfCommon.currentLayerName, v.defaultObjectName[0] ? v.defaultObjectName : "Object", 10);
    name[10] = 0;
  }
  tag_DXF_LAYER* l = v.Layers().Find_Layer(kNewLayer);  // cleans the name; equal names are settled after the read
  if (!l) return nullptr;
  chunk->layer = l;
  l->used = 1;
  l->display = 1;
  // The name is used up here, so a later call with no NAME chunk before it falls back to the
  // default.
  name[0] = 0;
  return &l->origLD;
}

// Remembers the model's first object as the parent axis when it carries no geometry, and clears
// that memory when it does. It has to run after the object's own sub-chunks and before `chunk`
// moves on to a child, since the geometry test and the colours need them read. Calls for any other
// chunk, or one without a layer, change nothing.
void TRwtddd::CheckParentAxis(tag_DXF_DATA* chunk, const double position[3], const double xAxis[3],
                              const double yAxis[3], const double zAxis[3], const double size[3]) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount || !chunk || !chunk->layer || chunk != m->firstDXF) return;
  tag_IMAGINE_PARENT& p = m->imagineParent;
  if (chunk->vertexs || chunk->edges || chunk->faces) {
    p.valid = 0;
    v.set.scene.useOriginalImagineParent = 0;
    return;
  }
  p.valid = 1;
  v.set.scene.useOriginalImagineParent = 1;
  my_strcpy(p.name, sizeof p.name, chunk->layer->name);
  // The lengths come from the destination fields because the array parameters are plain pointers,
  // whose sizeof would be that of a pointer.
  std::memcpy(p.position, position, sizeof p.position);
  std::memcpy(p.xAxis, xAxis, sizeof p.xAxis);
  std::memcpy(p.yAxis, yAxis, sizeof p.yAxis);
  std::memcpy(p.zAxis, zAxis, sizeof p.zAxis);
  std::memcpy(p.size, size, sizeof p.size);
  const tag_LAYERDATA& ld = chunk->layer->origLD;
  To_Bytes(ld.diffuseRGB, p.color);
  To_Bytes(ld.reflectionRGB, p.reflect);
  To_Bytes(ld.transparencyRGB, p.filter);
}

// Indexes are clamped as they are read, but a list may come before the list
// it points into; these checks hold whatever the order was.
void TRwtddd::Sound_Chunk(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  // The counts fall in a chain: no points means no edges, and no edges means no faces. The loops
  // below therefore run only when count - 1 is at least 0, as std::clamp needs.
  if (c->vertexCount <= 0 || !c->vertexs) c->edgeCount = 0;
  if (c->edgeCount <= 0 || !c->edges) c->faceCount = 0;
  for (int i = 0; i < c->edgeCount; ++i) {
    tag_EDGE* e = Get_Edge(c->edges, i);
    e->startVertex = std::clamp(e->startVertex, 0, c->vertexCount - 1);
    e->endVertex = std::clamp(e->endVertex, 0, c->vertexCount - 1);
  }
  for (int i = 0; i < c->faceCount; ++i)
    for (int32_t& e : Get_Connect(c->faces, i)->edges) e = std::clamp(e, 0, c->edgeCount - 1);
  // The colour lists are indexed by face number, so without faces they have nothing to refer to.
  if (c->faceCount == 0) {
    v.Storage().Free_faceRGB(c);
    v.Storage().Free_faceReflect(c);
    v.Storage().Free_faceFilter(c);
  }
}

// ---- division by face colours --------------------------------------------------------------

namespace {
// Nine plain bytes without padding, so memcmp can both order and compare two faces.
struct FaceMaterial {
  uint8_t bytes[9];  // colour, reflection, filter
};
}  // namespace

// Gives every face a nine-byte key of its three colours, sorts the face numbers by key and assigns
// one layer to each run of equal keys through the face's owner. The first run stays in the chunk's
// own layer. Geometry is divided only if there is more than one run.
void TRwtddd::Divide_Imagine_Object(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const tag_CHUNK_EXTRA& own = Chunk_Extra(chunk);
  if (!chunk || !chunk->faces || !chunk->layer || (!own.faceRGB && !own.faceReflect && !own.faceFilter)) return;
  const int n = chunk->faceCount;
  if (n <= 0) return;
  std::vector<FaceMaterial> table;
  std::vector<int> order;
  try {
    table.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("tdddMaterials", uint64_t(n) * sizeof(FaceMaterial));
    return;
  }
  const tag_LAYERDATA& layerData = chunk->layer->origLD;
  uint8_t fallback[3][3];
  To_Bytes(layerData.diffuseRGB, fallback[0]);
  To_Bytes(layerData.reflectionRGB, fallback[1]);
  To_Bytes(layerData.transparencyRGB, fallback[2]);
  const uint8_t* lists[3] = {own.faceRGB, own.faceReflect, own.faceFilter};
  for (int i = 0; i < n; ++i) {
    Get_Connect(chunk->faces, i)->work = i;
    // Each list holds three bytes a face, so face 5 starts at byte 15. Where a list is missing,
    // all faces get the layer's own colour, and equal bytes can't split them.
    for (int k = 0; k < 3; ++k)
      std::memcpy(table[size_t(i)].bytes + 3 * k, lists[k] ? lists[k] + 3 * int64_t(i) : fallback[k], 3);
  }
  try {
    order.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    v.Display_OutOfMemory_Msg64("tdddMaterialList", uint64_t(n) * sizeof(void*));
    return;
  }
  // Face numbers are sorted, not the faces, so the chunk's face order is untouched. std::sort may
  // shuffle equal keys, which does no harm because faces with equal keys get the same layer.
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  auto less = [&](int a, int b) { return std::memcmp(table[size_t(a)].bytes, table[size_t(b)].bytes, 9) < 0; };
  std::sort(order.begin(), order.end(), less);

  // Counts the changes of key, not the groups: 0 means one colour throughout, and the value is
  // also the highest number a new layer gets.
  int runs = 0;
  for (int i = 1; i < n; ++i)
    if (std::memcmp(table[size_t(order[size_t(i)])].bytes, table[size_t(order[size_t(i - 1)])].bytes, 9) != 0) ++runs;
  // The width is the digit count of the highest number, used for zero padding: 12 changes on a
  // layer "Wing" give "Wing_01" to "Wing_12".
  const int width = runs < 10 ? 1 : runs < 100 ? 2 : runs < 1000 ? 3 : runs < 10000 ? 4 : runs < 100000 ? 5 : 6;

  auto colours = [&](tag_LAYERDATA* ld, const uint8_t* bytes) {
    float rgb[3][3];
    for (int k = 0; k < 9; ++k) rgb[k / 3][k % 3] = Byte_Fraction(bytes[k]);
    v.Materials().Set_Layer_Attribute_diffuseRGB(ld, rgb[0]);
    v.Materials().Set_Layer_Attribute_reflectionRGB(ld, rgb[1]);
    v.Materials().Set_Layer_Attribute_transparencyRGB(ld, rgb[2]);
  };
  tag_DXF_LAYER* base = chunk->layer;
  tag_DXF_LAYER* current = base;
  // The lowest key goes to the existing layer, even when all faces share it. The fallback colours
  // were copied out before this, so the change can't reach them.
  colours(&base->origLD, table[size_t(order[0])].bytes);
  int run = 0;
  bool failed = false;
  char baseName[80];
  my_strcpy(baseName, sizeof baseName, base->name);
  for (int i = 0; i < n && !failed; ++i) {
    const FaceMaterial& e = table[size_t(order[size_t(i)])];
    if (i > 0 && std::memcmp(e.bytes, table[size_t(order[size_t(i - 1)])].bytes, 9) != 0) {
      ++run;
      my_sprintf(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "%s_%0*d", baseName, width, run);
      tag_DXF_LAYER* l = v.Layers().Find_Layer(kNewLayer);
      if (!l) {
        failed = true;
        break;
      }
      // A new layer starts as a copy of the base layer's materials, so hardness, refraction and
      // the like carry over and only the three colours are set apart.
      l->origLD = base->origLD;
      l->tempLD = base->tempLD;
      colours(&l->origLD, e.bytes);
      l->used = l->display = 1;
      current = l;
    }
    Get_Connect(chunk->faces, order[size_t(i)])->owner = current;
  }
  // Faces given to new layers before the failure are released again, so no chunk is left half
  // divided; its colour lists are kept.
  if (failed) {
    for (int i = 0; i < n; ++i) Get_Connect(chunk->faces, i)->owner = nullptr;
    return;
  }
  // The colours now live in the layers, and the lists, ordered by the old face numbers, would no
  // longer fit once the faces are moved.
  v.Storage().Free_faceRGB(chunk);
  v.Storage().Free_faceReflect(chunk);
  v.Storage().Free_faceFilter(chunk);
  if (runs > 0) {
    v.Model().Set_Points_In_Connects(chunk);  // the division moves faces by their corners
    v.Geometry().Divide_DXF_Data(chunk);
  }
}
