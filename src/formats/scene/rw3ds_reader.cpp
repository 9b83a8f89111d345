// 3D Studio reading: the content test, the read entry, the binary chunk
// parse with its materials, and the division of a mesh by material.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/scene/rw3ds.h"
#include "formats/scene/rw3ds_bytes.h"
#include "geometry/geometry_part.h"
#include "geometry/shared_edges.h"
#include "geometry/weld_vertices.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/tool_settings.h"
#include "model/given_names.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/texture_paths.h"

TRw3ds* rw3ds = nullptr;

using namespace tds;

TRw3ds::TRw3ds(TVexaBase* core) : vexa_(core) {}

TRw3ds::~TRw3ds() { Free_3DS_Materials(); }

void TRw3ds::Progress(const uint8_t* at) {
  if (base_ && inBuf_.base && at >= base_ && at <= base_ + inBuf_.size) {
    inBuf_.position = at - base_;
    inBuf_.cursor = inBuf_.base + inBuf_.position;
  }
  Mesh_Progress(*vexa_, stream_, inBuf_.base ? &inBuf_ : nullptr);
}

// The binary parse never looks back: the bytes of objects already read go
// back to the system, so that the file held whole does not add to the
// model's peak.
void TRw3ds::Drop_Read(const uint8_t* at) {
  if (!base_) return;  // a streamed read holds one chunk at a time
  // The first object is read again should it stay alone.
  if (firstJoined_) at = std::min(at, firstSpan_.p);
  if (base_ && at >= base_) readBehind_.Upto(uint64_t(at - base_));
}

// ---- content test ----------------------------------------------------------------------

int TRw3ds::Is_It_3DStudio(uint64_t stream) {
  TVexaBase& v = *vexa_;
  if (!stream) return 0;
  v.Io().MyFileRewind(stream, nullptr);
  char head[4096];
  const int64_t got = v.Io().MyFileRead(stream, head, int64_t(sizeof head), nullptr);
  v.Io().MyFileRewind(stream, nullptr);
  if (got <= 0) return 0;
  return Looks_Like_3DS(reinterpret_cast<const uint8_t*>(head), got) != 0;
}

// ---- read entry ------------------------------------------------------------------------

void TRw3ds::Read_3DS_File(const char* path) {
  TVexaBase& v = *vexa_;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKind3ds)) return;
  stream_ = file.Handle();
  objectCount_ = 0;
  nextMaterial_ = 0;
  const char* slash = std::strrchr(path, '/');
  readFolder_.assign(path, slash ? size_t(slash - path + 1) : 0);
  materialsSeen_ = 0;
  nodes_.clear();
  divided_.clear();
  base_ = nullptr;
  firstJoined_ = nullptr;
  fileAt_ = -1;
  // The chunk form is read a chunk at a time: the file's bytes never come
  // into memory whole, and the pages of one object serve the next.
  uint8_t head[4096];
  const int64_t headBytes = std::min<int64_t>(file.Size(), int64_t(sizeof head));
  if (headBytes > 0 && Read_At(0, head, headBytes) && Looks_Like_3DS(head, headBytes) == 2) {
    Stream_3DS_Binary_File(file.Size());
  } else {
    // Anything else is parsed whole in memory.
    if (!file.Load_Whole("3DS: file")) return;
    const uint8_t* data = file.Bytes();
    const int64_t size = file.Byte_Count();
    base_ = data;
    // Steps well below an object's bytes, which go as soon as they are parsed.
    readBehind_.Start(data, uint64_t(size > 0 ? size : 0));
    if (Looks_Like_3DS(data, size) == 2)
      Read_3DS_Binary_File(data, size);
    else
      Read_3DS_ASCII_File(data, size);
  }
  // The model's only object: as the file gives it.
  if (firstJoined_) Unjoin_First_Object(firstJoined_);
  std::vector<uint8_t>().swap(chunkBytes_);
  fileAt_ = -1;
  // The objects' scratch leaves free pages in the heap: given back, the
  // steps after the read start from the model alone.
  ::malloc_trim(0);
  base_ = nullptr;
  readBehind_.Start(nullptr, 0);
  file.Close();
  Free_3DS_Materials();
  After_Parse();
  nodes_.clear();
  divided_.clear();
  bool points = false;
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c && !points; c = c->next) points = c->vertexCount > 0;
  if (!points && v.errorCount == 0) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", path, "The file holds no object with points.");
    v.aka_MessageBox(text, "Reading 3D Studio File", MB_ICONWARNING);
    ++v.errorCount;
  }
  Mesh_InMsg(v, ".");
}

// ---- binary parse ----------------------------------------------------------------------

void TRw3ds::Read_3DS_Binary_File(const uint8_t* data, int64_t size) {
  TVexaBase& v = *vexa_;
  if (size < 6) return;
  // The outer chunk's own length, cut to the file: a longer claim reads what is there.
  const int64_t outerLength = std::min<int64_t>(Numbers(data, 6).I32_At(2), size);
  if (outerLength < 6) return;
  tag_TDS_SPAN level{data + 6, outerLength - 6};
  Chunk c;
  while (!v.errorCount && Next(level, &c)) {
    switch (c.id) {
      case 0x3D3D: Read_3DS_Editor(c.body); break;
      case 0xB000: Read_3DS_Keyframes(c.body); break;
      case 0x4000: Read_3DS_Object_Block(c.body); break;
      default: break;  // the version and anything unknown
    }
  }
}

// Count bytes at `at` of the file; false when they could not all be read.
bool TRw3ds::Read_At(int64_t at, void* to, int64_t count) {
  TVexaBase& v = *vexa_;
  if (at != fileAt_ && v.Io().MyFileSeek(stream_, at, 0, nullptr) != at) {
    fileAt_ = -1;
    return false;
  }
  const bool whole = v.Io().MyFileRead(stream_, to, count, nullptr) == count;
  fileAt_ = whole ? at + count : -1;
  return whole;
}

// Next over the file: the next sub-chunk of the level [at, at + left), as
// Next takes it from bytes in memory, or false at the level's end.
bool TRw3ds::Next_In_File(int64_t* at, int64_t* left, uint16_t* id, int64_t* bodyAt, int64_t* bodyLength) {
  uint8_t h[6];
  if (*left < 6 || !Read_At(*at, h, 6)) return false;
  TByteReader head = Numbers(h, 6);
  const uint16_t chunkId = head.U16();
  const int64_t length = head.I32();
  if (length < 6 || length > *left) {
    *left = 0;
    return false;
  }
  *id = chunkId;
  *bodyAt = *at + 6;
  *bodyLength = length - 6;
  *at += length;
  *left -= length;
  return true;
}

// A chunk's body in memory, in the buffer the chunks share. False when it
// could not be read, or held (then counted and said).
bool TRw3ds::Hold_Chunk(int64_t at, int64_t length, tag_TDS_SPAN* body) {
  TVexaBase& v = *vexa_;
  try {
    if (chunkBytes_.size() < uint64_t(length)) chunkBytes_.resize(size_t(length));
  } catch (const std::bad_alloc&) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("3DS: file", uint64_t(length));
    return false;
  }
  if (length > 0 && !Read_At(at, chunkBytes_.data(), length)) return false;
  *body = {chunkBytes_.data(), length};
  return true;
}

void TRw3ds::Stream_3DS_Binary_File(int64_t size) {
  TVexaBase& v = *vexa_;
  uint8_t h[6];
  if (size < 6 || !Read_At(0, h, 6)) return;
  // The outer chunk's own length, cut to the file: a longer claim reads what is there.
  const int64_t outerLength = std::min<int64_t>(Numbers(h, 6).I32_At(2), size);
  if (outerLength < 6) return;
  int64_t at = 6, left = outerLength - 6, bodyAt = 0, length = 0;
  uint16_t id = 0;
  tag_TDS_SPAN body;
  while (!v.errorCount && Next_In_File(&at, &left, &id, &bodyAt, &length)) {
    switch (id) {
      case 0x3D3D: Stream_3DS_Editor(bodyAt, length); break;
      case 0xB000:
        if (Hold_Chunk(bodyAt, length, &body)) Read_3DS_Keyframes(body);
        break;
      case 0x4000: Stream_3DS_Object_Block(bodyAt, length); break;
      default: break;  // the version and anything unknown
    }
  }
}

void TRw3ds::Stream_3DS_Editor(int64_t at, int64_t left) {
  TVexaBase& v = *vexa_;
  int64_t bodyAt = 0, length = 0;
  uint16_t id = 0;
  tag_TDS_SPAN body;
  while (!v.errorCount && Next_In_File(&at, &left, &id, &bodyAt, &length)) {
    if (id == 0xAFFF) {
      if (Hold_Chunk(bodyAt, length, &body)) Read_3DS_Material(body);
    } else if (id == 0x4000) {
      Stream_3DS_Object_Block(bodyAt, length);
    }
  }
}

void TRw3ds::Stream_3DS_Object_Block(int64_t at, int64_t length) {
  TVexaBase& v = *vexa_;
  objectName_.clear();
  // The name, then the sub-chunks after its zero (none without one).
  uint8_t bytes[4096];
  int64_t done = 0, nameEnd = length;
  while (done < length && nameEnd == length) {
    const int64_t k = std::min<int64_t>(length - done, int64_t(sizeof bytes));
    if (!Read_At(at + done, bytes, k)) return;
    const void* zero = std::memchr(bytes, 0, size_t(k));
    const int64_t upTo = zero ? static_cast<const uint8_t*>(zero) - bytes : k;
    // A name past a few thousand bytes is no name: the part read is kept.
    if (objectName_.size() < 4096) objectName_.append(reinterpret_cast<const char*>(bytes), size_t(upTo));
    if (zero) nameEnd = done + upTo + 1;
    done += k;
  }
  int64_t subAt = at + nameEnd, left = length - nameEnd, bodyAt = 0, bodyLength = 0;
  uint16_t id = 0;
  // Lights (0x4600) and cameras (0x4700) leave nothing in the model.
  while (!v.errorCount && Next_In_File(&subAt, &left, &id, &bodyAt, &bodyLength))
    if (id == 0x4100) Stream_3DS_Polygon_Object(bodyAt, bodyLength);
}

void TRw3ds::Read_3DS_Editor(tag_TDS_SPAN level) {
  TVexaBase& v = *vexa_;
  Chunk c;
  while (!v.errorCount && Next(level, &c)) {
    if (c.id == 0xAFFF)
      Read_3DS_Material(c.body);
    else if (c.id == 0x4000)
      Read_3DS_Object_Block(c.body);
  }
}

void TRw3ds::Read_3DS_Material(tag_TDS_SPAN level) {
  materialsSeen_ = 1;
  tag_TDS_MATERIAL* m = nullptr;
  Chunk c;
  while (Next(level, &c)) {
    if (c.id == 0xA000) {
      char name[80];
      Take_String(&c.body, name, sizeof name);
      m = Find_3DS_Material(name, 0);
      continue;
    }
    if (!m) continue;  // properties before a name have no record to go to
    const bool flag = c.body.left == 0;
    switch (c.id) {
      case 0xA010: Read_3DS_Color(c.body, m->ambient); break;
      case 0xA020: Read_3DS_Color(c.body, m->diffuse); break;
      case 0xA030: Read_3DS_Color(c.body, m->specular); break;
      case 0xA040: m->shininess = Read_3DS_Percentage(c.body); break;
      case 0xA050: m->transparency = Read_3DS_Percentage(c.body); break;
      case 0xA052: m->falloff = Read_3DS_Percentage(c.body); break;
      case 0xA053: m->blur = Read_3DS_Percentage(c.body); break;
      case 0xA240: if (flag) m->useFalloff = 1; break;
      case 0xA250: if (flag) m->useBlur = 1; break;
      case 0xA082: if (flag) m->decal = 1; break;
      case 0xA081: if (flag) m->twoSided = 1; break;
      case 0xA080: if (flag) m->selfIllum = 1; break;
      case 0xA083: if (flag) m->additive = 1; break;
      case 0xA200: Read_3DS_Map(c.body, m->texture); break;
      case 0xA210: Read_3DS_Map(c.body, m->mask); break;
      case 0xA204: Read_3DS_Map(c.body, m->specularMap); break;
      case 0xA220:
      case 0xA230: {
        char dropped[80];
        Read_3DS_Map(c.body, dropped);
        break;
      }
      default: break;
    }
  }
}

void TRw3ds::Read_3DS_Map(tag_TDS_SPAN level, char* name) {
  Chunk c;
  while (Next(level, &c))
    if (c.id == 0xA300) Take_String(&c.body, name, 80);
}

void TRw3ds::Read_3DS_Color(tag_TDS_SPAN level, float rgb[3]) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  if (level.left < 9) return;
  Chunk c;
  while (Next(level, &c)) {
    if (c.id == 0x0010 && c.body.left == 12) {
      TByteReader r = Numbers(c.body);
      for (int k = 0; k < 3; ++k) rgb[k] = r.F32();
      TGeometryPart::Check_Float3_For_NAN(rgb);
    } else if (c.id == 0x0011 && c.body.left == 3) {
      for (int k = 0; k < 3; ++k) rgb[k] = float(c.body.p[k]) / 255.0f;
    }
  }
}

float TRw3ds::Read_3DS_Percentage(tag_TDS_SPAN level) {
  if (level.left < 8) return 0;
  Chunk c;
  if (!Next(level, &c)) return 0;
  if (c.id == 0x0030 && c.body.left == 2) return float(Numbers(c.body).I16()) / 100.0f;
  if (c.id == 0x0031 && c.body.left == 4) {
    float f[3] = {Numbers(c.body).F32(), 0, 0};
    TGeometryPart::Check_Float3_For_NAN(f);
    return f[0];
  }
  return 0;
}

tag_TDS_MATERIAL* TRw3ds::Find_3DS_Material(const char* name, int lookup) {
  if (!name) name = "";
  if (lookup == 1) {
    // A material's name holds 16 characters: names are told apart by those.
    const std::string_view wanted(name, std::min<size_t>(std::strlen(name), 16));
    TNameMatch<tag_TDS_MATERIAL*> named(wanted);
    for (tag_TDS_MATERIAL* m = materials_; m; m = m->next)
      if (named.Offer(std::string_view(m->name, std::min<size_t>(std::strlen(m->name), 16)), m)) break;
    if (tag_TDS_MATERIAL* m = named.Best()) return m;
  }
  auto* m = new (std::nothrow) tag_TDS_MATERIAL();
  if (!m) return nullptr;
  m->number = nextMaterial_++;
  my_strncpy(m->name, sizeof m->name, name, 16);
  if (lastMaterial_)
    lastMaterial_->next = m;
  else
    materials_ = m;
  lastMaterial_ = m;
  return m;
}

void TRw3ds::Free_3DS_Materials() {
  while (materials_) {
    tag_TDS_MATERIAL* next = materials_->next;
    delete materials_;
    materials_ = next;
  }
  lastMaterial_ = nullptr;
  nextMaterial_ = 0;
}

// ---- objects ---------------------------------------------------------------------------

void TRw3ds::Read_3DS_Object_Block(tag_TDS_SPAN level) {
  TVexaBase& v = *vexa_;
  objectName_ = Take_String(&level);
  Chunk c;
  while (!v.errorCount && Next(level, &c)) {
    // Lights (0x4600) and cameras (0x4700) leave nothing in the model.
    if (c.id == 0x4100) Read_3DS_Polygon_Object(c.body);
  }
  Drop_Read(level.p);
}

namespace tds {
struct MeshParts {
  std::vector<float> xyz;
  std::vector<float> uv;
  std::vector<uint16_t> corners;  // A, B, C per file face
  struct Group {
    char name[56];
    std::vector<uint16_t> faces;
  };
  std::vector<Group> groups;
  bool hasAxes = false;
  double axes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
}  // namespace tds

namespace {

// Counts from the file are bounded by the bytes their entries need.
int64_t Bounded(tag_TDS_SPAN* s, int64_t entryBytes) {
  if (s->left < 2) return 0;
  const int64_t n = Numbers(*s).U16();
  s->p += 2;
  s->left -= 2;
  return std::min<int64_t>(n, s->left / entryBytes);
}

// Positions from the file's bytes, a value that is no number made zero.
// `to` may hold the bytes themselves.
void Take_Positions(const uint8_t* bytes, int64_t count, float* to) {
  if (count <= 0 || !Numbers(bytes, 4 * count).Array(to, size_t(count))) return;
  for (int64_t i = 0; i < count; ++i) to[i] = std::isfinite(to[i]) ? to[i] : 0.0f;
}

// One sub-chunk of a mesh into its parts.
void Parse_Mesh_Chunk(uint16_t id, tag_TDS_SPAN b, MeshParts* out) {
  switch (id) {
    case 0x4110: {
      const int64_t n = Bounded(&b, 12);
      out->xyz.resize(size_t(3 * n));
      Take_Positions(b.p, 3 * n, out->xyz.data());
      break;
    }
    case 0x4140: {
      const int64_t n = Bounded(&b, 8);
      out->uv.resize(size_t(2 * n));
      Numbers(b).Array(out->uv.data(), size_t(2 * n));
      for (float& f : out->uv)
        if (my_is_float_nan_or_infinite(f) || std::fabs(double(f)) < double(1e-6f)) f = 0;
      // Negative coordinates are shifted up by whole tiles.
      for (int axis = 0; axis < 2 && n > 0; ++axis) {
        float low = out->uv[size_t(axis)];
        for (int64_t i = 0; i < n; ++i) low = std::min(low, out->uv[size_t(2 * i + axis)]);
        if (low < 0) {
          const float shift = float(std::floor(std::fabs(double(low)) + 0.9999));
          for (int64_t i = 0; i < n; ++i) out->uv[size_t(2 * i + axis)] += shift;
        }
      }
      break;
    }
    case 0x4160:
      if (b.left == 48) {
        float f[12];
        TByteReader r = Numbers(b);
        for (float& x : f) x = r.F32();
        for (int k = 0; k < 4; ++k) TGeometryPart::Check_Float3_For_NAN(f + 3 * k);
        // Axes and origin become the matrix's columns.
        for (int col = 0; col < 4; ++col)
          for (int row = 0; row < 3; ++row) out->axes[row][col] = f[3 * col + row];
        out->hasAxes = true;
      }
      break;
    case 0x4120: {
      const int64_t m = Bounded(&b, 8);
      out->corners.resize(size_t(3 * m));
      // Each face is three corners and its flags, taken a block at a time.
      TByteReader r = Numbers(b);
      uint16_t words[4 * 256];
      for (int64_t i = 0; i < m;) {
        const int64_t block = std::min<int64_t>(m - i, 256);
        r.Array(words, size_t(4 * block));
        for (int64_t j = 0; j < block; ++j, ++i)
          for (int k = 0; k < 3; ++k) out->corners[size_t(3 * i + k)] = words[4 * j + k];
      }
      tag_TDS_SPAN subs{b.p + 8 * m, b.left - 8 * m};
      Chunk g;
      while (m > 0 && Next(subs, &g)) {
        if (g.id != 0x4130) continue;
        MeshParts::Group group{};
        Take_String(&g.body, group.name, sizeof group.name);
        const int64_t k = Bounded(&g.body, 2);
        group.faces.resize(size_t(k));
        TByteReader faces = Numbers(g.body);
        for (int64_t i = 0; i < k; ++i) group.faces[size_t(i)] = faces.U16();
        out->groups.push_back(std::move(group));
      }
      break;
    }
    default: break;
  }
}

void Parse_Mesh(tag_TDS_SPAN level, MeshParts* out) {
  Chunk c;
  while (Next(level, &c)) Parse_Mesh_Chunk(c.id, c.body, out);
}

// Faces whose corners lie beyond the vertex list are dropped, before the
// weld: each file face's number in the object, or -1. Returns the faces kept.
int Tds_Kept_Faces(const MeshParts& parts, std::vector<int>* modelFace) {
  const size_t n = parts.xyz.size() / 3;
  modelFace->assign(parts.corners.size() / 3, -1);
  int faces = 0;
  for (size_t i = 0; i < modelFace->size(); ++i) {
    const uint16_t* abc = &parts.corners[3 * i];
    if (abc[0] < n && abc[1] < n && abc[2] < n) (*modelFace)[i] = faces++;
  }
  return faces;
}

// The file's positions, or those of the vertices `firstOf` names, into a new
// vertex array of the chunk. False when it could not be had.
bool Tds_Fill_Vertices(TVexaBase& v, tag_DXF_DATA* c, const MeshParts& parts,
                       const std::vector<int32_t>* firstOf) {
  c->vertexCount = firstOf ? int(firstOf->size()) : int(parts.xyz.size() / 3);
  v.Storage().Alloc_Vertexs(c);
  if (v.errorCount || !c->vertexs) return false;
  for (int i = 0; i < c->vertexCount; ++i) {
    const size_t at = 3 * size_t(firstOf ? (*firstOf)[size_t(i)] : i);
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    p->x = parts.xyz[at];
    p->y = parts.xyz[at + 1];
    p->z = parts.xyz[at + 2];
  }
  return true;
}

// Edges that neighbouring faces share are made once, as the after-read weld
// would join them; the object then holds about half the edges. Three edge
// numbers per kept face go to faceEdges; `vertexOf` (when not empty) gives
// each file vertex's number in the object. False when the edge table's
// buckets could not be had.
bool Tds_Share_Edges(const std::vector<uint16_t>& corners, const std::vector<int>& modelFace, int faces,
                     const std::vector<int32_t>& vertexOf, Shared_Edges* edges, std::vector<int32_t>* faceEdges) {
  if (!edges->Start(uint64_t(faces), uint64_t(faces))) return false;
  faceEdges->assign(3 * size_t(faces), 0);
  auto at = [&](int i) { return vertexOf.empty() ? i : vertexOf[size_t(i)]; };
  for (size_t i = 0; i < modelFace.size(); ++i) {
    const int k = modelFace[i];
    if (k < 0) continue;
    const int p = at(corners[3 * i + 2]), q = at(corners[3 * i + 1]), r = at(corners[3 * i]);
    int32_t* e = &(*faceEdges)[3 * size_t(k)];
    e[0] = edges->Index(p, q);
    e[1] = edges->Index(q, r);
    e[2] = edges->Index(r, p);
  }
  edges->Drop_Buckets();
  return true;
}

// Files that give every face corner a vertex of its own (a third of them
// needed) are joined here, at exactly equal positions, instead of by the weld
// after the read: the vertices the faces use are numbered by their first file
// vertex at each position, the weld's own choice, so the model comes out the
// same. `vertexOf` gets each used file vertex's number and `firstOf` each
// number's file vertex. False when joining is no help or would leave a face
// with two corners at one vertex (the weld treats those differently before
// it joins).
bool Tds_Join_Positions(const MeshParts& parts, const std::vector<int>& modelFace, std::vector<int32_t>* vertexOf,
                        std::vector<int32_t>* firstOf) {
  const std::vector<float>& xyz = parts.xyz;
  const std::vector<uint16_t>& corners = parts.corners;
  const size_t n = xyz.size() / 3;
  // File vertex numbers fit 16 bits, all ones free for an empty slot.
  constexpr uint16_t kEmpty = 0xFFFF;
  if (n > kEmpty) return false;
  vertexOf->assign(n, -1);
  for (size_t i = 0; i < modelFace.size(); ++i)
    if (modelFace[i] >= 0)
      for (int k = 0; k < 3; ++k) (*vertexOf)[corners[3 * i + size_t(k)]] = 0;
  size_t slots = 64;
  while (slots < 2 * n) slots *= 2;
  std::vector<uint16_t> table(slots, kEmpty);  // the first file vertex at a position
  firstOf->clear();
  auto bits = [](float f) { return uint64_t(std::bit_cast<uint32_t>(f + 0.0f)); };
  for (size_t i = 0; i < n; ++i) {
    if ((*vertexOf)[i] < 0) continue;
    const float* p = &xyz[3 * i];
    size_t s = Position_Mix((bits(p[0]) | bits(p[1]) << 32) ^ Position_Mix(bits(p[2]))) & (slots - 1);
    for (;; s = (s + 1) & (slots - 1)) {
      const uint16_t f = table[s];
      if (f == kEmpty) {
        table[s] = uint16_t(i);
        (*vertexOf)[i] = int32_t(firstOf->size());
        firstOf->push_back(int32_t(i));
        break;
      }
      const float* q = &xyz[3 * size_t(f)];
      if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) {
        (*vertexOf)[i] = (*vertexOf)[size_t(f)];
        break;
      }
    }
  }
  if (2 * firstOf->size() > n) return false;
  for (size_t i = 0; i < modelFace.size(); ++i) {
    if (modelFace[i] < 0) continue;
    const int32_t a = (*vertexOf)[corners[3 * i]], b = (*vertexOf)[corners[3 * i + 1]],
                  c = (*vertexOf)[corners[3 * i + 2]];
    if (a == b || b == c || a == c) return false;
  }
  return true;
}
}  // namespace

// Parse_Mesh over the file: the positions, most of an object's bytes, go
// straight to their list; the other parts are held a chunk at a time.
void TRw3ds::Stream_Mesh(int64_t at, int64_t left, MeshParts* out) {
  int64_t bodyAt = 0, length = 0;
  uint16_t id = 0;
  tag_TDS_SPAN body;
  while (Next_In_File(&at, &left, &id, &bodyAt, &length)) {
    if (id == 0x4110 && length >= 2) {
      uint8_t count[2];
      if (!Read_At(bodyAt, count, 2)) return;
      const int64_t n = std::min<int64_t>(Numbers(count, 2).U16(), (length - 2) / 12);
      out->xyz.resize(size_t(3 * n));
      float* xyz = out->xyz.data();
      if (n > 0 && !Read_At(bodyAt + 2, xyz, 12 * n)) {
        out->xyz.clear();
        return;
      }
      Take_Positions(reinterpret_cast<const uint8_t*>(xyz), 3 * n, xyz);
    } else if (id == 0x4110 || id == 0x4120 || id == 0x4140 || id == 0x4160) {
      if (!Hold_Chunk(bodyAt, length, &body)) return;
      Parse_Mesh_Chunk(id, body, out);
    }
  }
}

void TRw3ds::Read_3DS_Polygon_Object(tag_TDS_SPAN level) {
  TVexaBase& v = *vexa_;
  MeshParts parts;
  try {
    Parse_Mesh(level, &parts);
  } catch (const std::bad_alloc&) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("3DS: mesh", uint64_t(level.left));
    return;
  }
  if (++objectCount_ % 11 == 0) Progress(level.p);
  // Parsed, the object's bytes are not read again (the first object's may be).
  if (v.currentModel->firstDXF) Drop_Read(level.p + level.left);
  if (Make_3DS_Polygon_Object(parts)) firstSpan_ = level;
}

void TRw3ds::Stream_3DS_Polygon_Object(int64_t at, int64_t left) {
  TVexaBase& v = *vexa_;
  MeshParts parts;
  try {
    Stream_Mesh(at, left, &parts);
  } catch (const std::bad_alloc&) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("3DS: mesh", uint64_t(left));
    return;
  }
  if (++objectCount_ % 11 == 0) Progress(nullptr);
  // The held bytes are parsed: their room goes to the object's own tables.
  std::vector<uint8_t>().swap(chunkBytes_);
  if (Make_3DS_Polygon_Object(parts)) {
    firstSpan_ = {};
    firstAt_ = at;
    firstLeft_ = left;
  }
}

// The chunk of the mesh's parts in the model. True when it was kept joined
// as the first object (it may be read again).
bool TRw3ds::Make_3DS_Polygon_Object(MeshParts& parts) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount) return false;
  const int n = int(parts.xyz.size() / 3);
  if (n == 0) return false;  // an object without vertices has nothing to show
  std::vector<int> modelFace;
  const int faces = Tds_Kept_Faces(parts, &modelFace);
  if (objectName_.empty()) objectName_ = v.defaultObjectName;
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, objectName_);
  if (!layer) return false;
  std::vector<int32_t> numbers(size_t(faces), 0);
  for (const MeshParts::Group& g : parts.groups) {
    tag_TDS_MATERIAL* rec = Find_3DS_Material(g.name, 1);
    if (!rec) continue;
    for (uint16_t index : g.faces)
      if (index < modelFace.size() && modelFace[index] >= 0) numbers[size_t(modelFace[index])] = rec->number;
  }
  // Joined only where the weld after the read joins this object's vertices
  // on their own: some object comes besides it (one alone is not welded),
  // its layer holds no other (a shared layer is welded as one), the faces
  // stay together (a division by material keeps each part's vertices in the
  // order of its own faces) and nothing moves them before the weld.
  const bool oneMaterial = !materials_ || std::adjacent_find(numbers.begin(), numbers.end(),
                                                             std::not_equal_to<int32_t>()) == numbers.end();
  const bool joinable = faces > 0 && !m->joinDXF && !layer->used && oneMaterial && v.set.tools.removeDuplicateVerticesOnMerge &&
                        !m->dxfExtrude && m->dxfToDxfMode == 0 && !(std::fabs(v.inputScale - 1.0) > 1e-06);
  // The first object was read joined in the hope of a second: it stays so
  // only when this one comes in a layer of its own.
  if (tag_DXF_DATA* f = firstJoined_) {
    const bool keep = !layer->used && m->firstDXF == f && !f->next;
    if (!keep) Unjoin_First_Object(f);
    firstJoined_ = nullptr;
  }
  if (v.errorCount) return false;
  const bool first = !m->firstDXF;
  std::vector<int32_t> vertexOf, firstOf;
  bool joined = false;
  try {
    joined = joinable && Tds_Join_Positions(parts, modelFace, &vertexOf, &firstOf);
  } catch (const std::bad_alloc&) {
    joined = false;
  }
  // A join given up half way must leave no numbers behind: the edges below
  // would name joined vertices the object does not hold.
  if (!joined) {
    std::vector<int32_t>().swap(vertexOf);
    std::vector<int32_t>().swap(firstOf);
  }
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return false;
  c->layer = layer;
  layer->used = layer->display = 1;
  std::memcpy(layer->layerMatrix, parts.axes, sizeof parts.axes);
  auto fill = [&] { return Tds_Fill_Vertices(v, c, parts, joined ? &firstOf : nullptr); };
  if (!fill()) {
    if (!v.errorCount) ++v.errorCount;
    return false;
  }
  if (joined) {
    // The weld settles distinct positions by position alone unless some lie
    // within its tolerance in ways only its full sort decides: then the file's
    // own vertices go in as they are.
    const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
    bool noMemory = false;
    if (!Weld_Settles_By_Position(c->vertexs, c->vertexCount, tolerance, &noMemory, true)) {
      v.Storage().Free_Vertex_Array(c->vertexs);
      c->vertexs = nullptr;
      c->vertexCount = c->vertexSize = 0;
      joined = false;
      vertexOf.clear();
      if (!fill()) {
        if (!v.errorCount) ++v.errorCount;
        return false;
      }
    }
  }
  m->runVertexCount = c->vertexCount;
  // The vertices hold the positions now: their copy gives room to the edges.
  std::vector<float>().swap(parts.xyz);
  std::vector<int32_t>().swap(firstOf);
  Shared_Edges edges;
  std::vector<int32_t> faceEdges;
  bool edgesMade = true;
  try {
    if (faces > 0) edgesMade = Tds_Share_Edges(parts.corners, modelFace, faces, vertexOf, &edges, &faceEdges);
  } catch (const std::bad_alloc&) {
    edgesMade = false;
  }
  if (!edgesMade) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("3DS: edges", 3 * uint64_t(faces) * sizeof(Shared_Edges::Edge));
    return false;
  }
  if (faces > 0 && !v.errorCount) {
    c->edgeCount = int(edges.Count());
    c->faceCount = faces;
    v.Storage().Alloc_Edges(c);
    if (!v.errorCount) v.Storage().Alloc_Connects(c);
  }
  if (v.errorCount || (faces > 0 && (!c->edges || !c->faces))) {
    if (!v.errorCount) ++v.errorCount;
    return false;
  }
  for (size_t i = 0; i < edges.Count(); ++i) Mesh_Edge(c, int(i), edges[i].a, edges[i].b);
  m->runEdgeCount = int(edges.Count());
  const int uvCount = int(parts.uv.size() / 2);
  auto at = [&](int i) { return joined ? vertexOf[size_t(i)] : i; };
  for (size_t i = 0; i < modelFace.size(); ++i) {
    const int k = modelFace[i];
    if (k < 0) continue;
    const int a = parts.corners[3 * i], b = parts.corners[3 * i + 1], cc = parts.corners[3 * i + 2];
    const int32_t* e = &faceEdges[3 * size_t(k)];
    tag_CONNECT* f = Mesh_Face(c, k, e[0], e[1], e[2], at(cc), at(b), at(a));
    if (f && uvCount > 0) {
      const int corner[3] = {cc, b, a};
      // A corner beyond the mapping list gets (0, 0).
      if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, k))
        for (int s = 0; s < 3; ++s)
          if (corner[s] < uvCount) {
            x->uv[s][0] = parts.uv[size_t(2 * corner[s])];
            x->uv[s][1] = parts.uv[size_t(2 * corner[s] + 1)];
          }
      f->uvFlag = 1;
    }
    m->runFaceCount += 1;
  }
  if (uvCount > 0 && faces > 0) layer->hasTexels = 1;
  if (faces == 0) return false;
  const bool keptJoined = first && joined && m->firstDXF == c;
  if (keptJoined) firstJoined_ = c;
  if (materials_) Divide_3DS_Object(c, numbers);
  return keptJoined;
}

// The first object, read joined, given back a vertex for every file vertex,
// read again from its bytes: no second object came in a layer of its own.
// Only its vertices and edges change; its faces keep their order.
void TRw3ds::Unjoin_First_Object(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  firstJoined_ = nullptr;
  if (v.errorCount) return;  // a failed read keeps nothing
  tag_FVECTORS* joinedVertices = c->vertexs;
  const int joinedCount = c->vertexCount;
  try {
    MeshParts parts;
    if (firstSpan_.p)
      Parse_Mesh(firstSpan_, &parts);
    else
      Stream_Mesh(firstAt_, firstLeft_, &parts);
    std::vector<int> modelFace;
    const int faces = Tds_Kept_Faces(parts, &modelFace);
    if (faces != c->faceCount || !c->faces) return;
    Shared_Edges edges;
    std::vector<int32_t> faceEdges;
    if (!Tds_Share_Edges(parts.corners, modelFace, faces, {}, &edges, &faceEdges)) throw std::bad_alloc();
    tag_EDGES* ownEdges = v.Storage().Alloc_Edge_Array(int(edges.Count()));
    if (!ownEdges) throw std::bad_alloc();
    c->vertexs = nullptr;
    if (!Tds_Fill_Vertices(v, c, parts, nullptr)) {
      v.Storage().Free_Edge_Array(ownEdges);
      if (c->vertexs) v.Storage().Free_Vertex_Array(c->vertexs);
      c->vertexs = joinedVertices;
      c->vertexCount = c->vertexSize = joinedCount;
      throw std::bad_alloc();
    }
    v.Storage().Free_Vertex_Array(joinedVertices);
    v.Storage().Free_Edge_Array(c->edges);
    c->edges = ownEdges;
    c->edgeCount = c->edgeSize = int(edges.Count());
    for (int i = 0; i < c->edgeCount; ++i) Mesh_Edge(c, i, edges[size_t(i)].a, edges[size_t(i)].b);
    for (size_t i = 0; i < modelFace.size(); ++i) {
      const int k = modelFace[i];
      if (k < 0) continue;
      const int32_t* e = &faceEdges[3 * size_t(k)];
      Mesh_Face(c, k, e[0], e[1], e[2], parts.corners[3 * i + 2], parts.corners[3 * i + 1], parts.corners[3 * i]);
    }
  } catch (const std::bad_alloc&) {
    if (!v.errorCount) ++v.errorCount;
    v.Display_OutOfMemory_Msg64("3DS: mesh", 3 * uint64_t(c->faceCount) * sizeof(tag_FVECTOR));
  }
}

// ---- division by material --------------------------------------------------------------

// Beside the model unless the name says otherwise, so that a file written
// elsewhere can still name it.
void TRw3ds::Keep_Specular_Map(tag_LAYERDATA* ld, const char* name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  const bool rooted = path[0] == '/' || (path.size() > 1 && path[1] == ':');
  if (!rooted && Is_Host_Folder(readFolder_.c_str())) {
    const size_t cut = path.rfind('/') + 1;  // 0 without a folder
    path = Absolute_Folder(readFolder_ + path.substr(0, cut)) + path.substr(cut);
  }
  if (!my_strcpy(ld->specularMap, sizeof ld->specularMap, path.c_str())) my_strcpy(ld->specularMap, sizeof ld->specularMap, name);
}

void TRw3ds::SetLayer_From_3DSMaterial(tag_DXF_LAYER* layer, const tag_TDS_MATERIAL* t) {
  TVexaBase& v = *vexa_;
  if (!layer || !t) return;
  tag_LAYERDATA* ld = &layer->origLD;
  float rgb[3];
  std::memcpy(rgb, t->ambient, sizeof rgb);
  v.Materials().Set_Layer_Attribute_ambientRGB(ld, rgb);
  std::memcpy(rgb, t->diffuse, sizeof rgb);
  v.Materials().Set_Layer_Attribute_diffuseRGB(ld, rgb);
  std::memcpy(rgb, t->specular, sizeof rgb);
  v.Materials().Set_Layer_Attribute_specularRGB(ld, rgb);
  ld->shininess = t->shininess;
  v.Materials().Set_Layer_Attribute_transparency1(ld, t->transparency);
  ld->useTransparencyFalloff = uint8_t(t->useFalloff != 0);
  ld->falloffIn = uint8_t(t->falloff < 0);
  ld->transparencyFalloff = std::fabs(t->falloff);
  ld->useReflectionBlur = uint8_t(t->useBlur != 0);
  ld->reflectionBlur = t->blur;
  ld->decal = uint8_t(t->decal != 0);
  ld->twoSided = t->twoSided;
  ld->selfIlluminated = uint8_t(t->selfIllum != 0);
  ld->additive = uint8_t(t->additive != 0);
  if (t->texture[0]) v.Materials().Set_Layer_Attribute_TextureName(ld, t->texture);
  if (t->mask[0]) v.Materials().Set_Layer_Attribute_MaskName(ld, t->mask);
  if (t->specularMap[0]) Keep_Specular_Map(ld, t->specularMap);
  layer->tempLD = layer->origLD;
}

void TRw3ds::Divide_3DS_Object(tag_DXF_DATA* chunk, const std::vector<int32_t>& numbers) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!materials_ || !chunk || !chunk->faces || chunk->faceCount <= 0 || !chunk->layer) return;
  if (numbers.size() < size_t(chunk->faceCount)) return;
  auto record = [&](int32_t number) -> tag_TDS_MATERIAL* {
    for (tag_TDS_MATERIAL* t = materials_; t; t = t->next)
      if (t->number == number) return t;
    return nullptr;
  };
  if (!record(numbers[0])) return;
  tag_DXF_LAYER* own = chunk->layer;
  std::vector<int32_t> distinct(numbers.begin(), numbers.begin() + chunk->faceCount);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.size() == 1) {
    SetLayer_From_3DSMaterial(own, record(numbers[0]));
    return;
  }
  const size_t changes = distinct.size() - 1;
  const int width = changes < 10 ? 1 : changes < 100 ? 2 : changes < 1000 ? 3 : changes < 10000 ? 4 : changes < 100000 ? 5 : 6;
  std::vector<tag_DXF_LAYER*> of(distinct.size(), own);
  char ownName[80];
  my_strcpy(ownName, sizeof ownName, own->name);
  for (size_t k = 1; k < distinct.size(); ++k) {
    my_sprintf(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "%s_%0*d", ownName, width,
               int(k));
    tag_DXF_LAYER* extra = v.Layers().Find_Layer(kNewLayer);
    if (!extra) return;  // the chunk stays whole
    extra->parent = own;
    divided_.push_back({extra, own});
    extra->origLD.colorNumber = 7;
    extra->tempLD = extra->origLD;
    extra->used = extra->display = 1;
    std::memcpy(extra->layerMatrix, own->layerMatrix, sizeof extra->layerMatrix);
    if (tag_TDS_MATERIAL* t = record(distinct[k])) SetLayer_From_3DSMaterial(extra, t);
    of[k] = extra;
  }
  SetLayer_From_3DSMaterial(own, record(distinct[0]));
  for (int i = 0; i < chunk->faceCount; ++i) {
    const size_t k = size_t(std::lower_bound(distinct.begin(), distinct.end(), numbers[size_t(i)]) - distinct.begin());
    Get_Connect(chunk->faces, i)->owner = of[k];
  }
  v.Geometry().Divide_DXF_Data(chunk);
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (std::find(of.begin(), of.end(), c->layer) != of.end())
      for (int i = 0; c->faces && i < c->faceCount; ++i) Get_Connect(c->faces, i)->owner = nullptr;
}
