// Reading RealiMation databases: materials become layers, objects become
// blocks (one chunk per material and kind), groups are flattened, and the
// instances of the first view (or all of them) are placed into the model.
#include "formats/render/rwrbs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/render/render_limits.h"
#include "geometry/polygon_chunk.h"
#include "io/byte_reader.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"

TRwrbs* rwrbs = nullptr;

namespace {
// Group flattening passes: groups that contain each other never finish.
constexpr int kMaxFlattenPasses = 100;
// Bytes of one polygon corner: the vertex number and five floats.
constexpr int64_t kCornerBytes = 24;
// Longest text kept; a longer one is consumed but cut.
constexpr size_t kLongestText = 32767;

// Infinities and NaN become 0, so one broken number cannot spread through the matrix products into
// the vertices.
float Finite(float f) { return std::isfinite(f) ? f : 0.0f; }
}  // namespace

namespace {
constexpr char kRealiMationTitle[] = "Read RealiMation";
}  // namespace

// ---- the cursor -----------------------------------------------------------------------------

// Four bytes at the cursor, or the end of the input.
bool TRwrbs::Word(uint32_t* out) {
  if (TByteReader(data_ + at_, size_t(size_ - at_), TByteReader::kLittleEndian).U32(out)) {
    at_ += 4;
    return true;
  }
  // Moving to the end makes the following reads fail too, so callers can chain reads with && and
  // give up at the first false.
  ended_ = true;
  at_ = size_;
  return false;
}

// A failed read leaves *out as it was, so a caller still has its starting value. F32 keeps to the
// same rule.
bool TRwrbs::I32(int32_t* out) {
  uint32_t w = 0;
  if (!Word(&w)) return false;
  *out = int32_t(w);
  return true;
}

bool TRwrbs::F32(float* out) {
  uint32_t w = 0;
  if (!Word(&w)) return false;
  float f;
  // The bits are copied, not converted: the file holds floats as four little-endian bytes.
  std::memcpy(&f, &w, 4);
  *out = Finite(f);
  return true;
}

// Passes over bytes that are not needed. The test compares with what is left instead of adding to
// at_, so a huge number cannot overflow. A negative number, such as a negative count times an item
// size, ends the input as well.
bool TRwrbs::Skip(int64_t bytes) {
  if (bytes < 0 || size_ - at_ < bytes) {
    ended_ = true;
    at_ = size_;
    return false;
  }
  at_ += bytes;
  return true;
}

// A count of items of at least `bytesEach` bytes that the rest of the file
// cannot hold is refused: it would only ask for memory the data never fills.
bool TRwrbs::Enough(int64_t count, int64_t bytesEach) {
  if (count < 0) {
    Refuse_Read(*vexa_, nullptr, "RealiMation: a record gives a negative count; the file is damaged.",
                kRealiMationTitle);
    return false;
  }
  // Dividing the bytes left avoids a product that could overflow. With 100 bytes left and 12 for
  // each item, 8 items pass and 9 are refused.
  if (count > (size_ - at_) / std::max<int64_t>(bytesEach, 1)) {
    Refuse_Read(*vexa_, nullptr,
                "RealiMation: a record counts more data than the file holds; the file is cut short or damaged.",
                kRealiMationTitle);
    return false;
  }
  return true;
}

// A text: skip to the opening quote, then take characters; a quote ends the
// text only once length - 1 characters were taken (length 0: the next quote).
bool TRwrbs::Read_RBS_Name(int32_t length) {
  text_.clear();
  while (at_ < size_ && data_[at_] != '"') ++at_;
  if (at_ >= size_) {
    ended_ = true;
    return false;
  }
  ++at_;
  int64_t taken = 0;
  while (at_ < size_) {
    const char ch = char(data_[at_++]);
    // The length is one more than the number of characters, which lets a text contain quotes. For
    // length 5 and the text a"bc, the inner quote arrives with taken = 1 and is kept; the quote
    // after c arrives with taken = 4 and ends the text.
    if (ch == '"' && (length == 0 || taken >= int64_t(length) - 1)) return true;
    if (text_.size() < kLongestText) text_.push_back(ch);
    ++taken;
  }
  ended_ = true;
  return false;
}

// Judges by the first 512 bytes and passes over leading line ends, as Read_RBS_File does. Too few
// bytes for the signature give 0. The stream is rewound before the test but not after it.
int TRwrbs::Is_It_RealiMation(uint64_t stream) {
  TVexaBase& v = *vexa_;
  char head[512] = {};
  v.Io().MyFileRewind(stream, nullptr);
  const int64_t got = v.Io().MyFileRead(stream, head, sizeof head, nullptr);
  int64_t at = 0;
  while (at < got && (head[at] == '\r' || head[at] == '\n')) ++at;
  if (got - at < kRbsSignatureLength) return 0;
  return my_strnicmp(head + at, kRbsSignature, kRbsSignatureLength) == 0 ? 1 : 0;
}

// ---- records --------------------------------------------------------------------------------

void TRwrbs::Skip_Record(const std::string& k) {
  // Steps over a record that is not turned into model data. The byte counts matter, because the
  // main loop looks for the next quote, and a byte with that value inside binary data would pass
  // for the start of a keyword. An unknown keyword consumes nothing here and leaves it to that
  // search to find the next one.
  int32_t id = 0, length = 0, n = 0;
  auto id_and_name = [&] { return I32(&id) && I32(&length) && Read_RBS_Name(length); };
  if (k == "IMAGE") {
    int32_t f = 0;
    if (!id_and_name() || !I32(&f)) return;
    // A value other than 0 is the length of a text that follows. With 0 the data is in the record
    // itself, and its size comes from the first and third of four numbers.
    if (f != 0) {
      if (!Read_RBS_Name(f)) return;
    } else {
      int32_t h[4];
      for (int32_t& w : h)
        if (!I32(&w)) return;
      // Multiplied in 64 bits: 50000 * 50000 = 2500000000 would not fit in an int32_t.
      if (!Skip(int64_t(h[0]) * h[2] + 16)) return;
    }
    Skip(76);
  } else if (k == "PATH") {
    int32_t h[4];
    if (!id_and_name()) return;
    for (int32_t& w : h)
      if (!I32(&w)) return;
    Skip(int64_t(h[2]) * 64);
  } else if (k == "LIGHT") {
    if (!id_and_name() || !Skip(56) || !I32(&n)) return;
    Skip(int64_t(n) * 8 + 8);
  } else if (k == "LIGHTING") {
    if (!id_and_name() || !Skip(44) || !I32(&n)) return;
    Skip(int64_t(n) * 4);
  } else if (k == "CAMERA") {
    if (id_and_name()) Skip(76);
  } else if (k == "PROPERTIES") {
    if (!Skip(4) || !I32(&n)) return;
    for (int32_t i = 0; i < n && !ended_; ++i) {
      int32_t kind = 0;
      if (!I32(&kind) || !I32(&length)) return;
      // Only these three kinds carry a text, and then only if the length is not 0; for the others
      // the two numbers are the whole entry.
      if ((kind == 1001 || kind == 1002 || kind == 1003) && length != 0) Read_RBS_Name(length);
    }
  }
}

// Reads one material, puts its attributes on the layer found by its name and keeps the id for
// Build_Object. The 11 floats are used in order: three for the colour, three emissive, then
// ambient, diffuse, specular, shininess and transparency.
void TRwrbs::Read_Material() {
  TVexaBase& v = *vexa_;
  int32_t id = 0, words = 0, unused = 0, length = 0;
  float f[11];
  if (!I32(&id)) return;
  for (float& x : f)
    if (!F32(&x)) return;
  if (!I32(&words) || !Skip(int64_t(words) * 4) || !I32(&unused) || !I32(&length)) return;
  std::string name;
  if (length != 0) {
    if (!Read_RBS_Name(length)) return;
    name = text_;
  } else {
    char numbered[96];
    // An unnamed material is called after at most 10 characters of the default name and its id: a
    // default of Object and id 7 give Object_007.
    my_sprintf(numbered, sizeof numbered, "%.10s_%03d", v.defaultObjectName, id);
    name = numbered;
  }
  ++names_;
  tag_RBS_MATERIAL record;
  record.id = id;
  record.layer = v.Layers().Find_Layer_Given(kLayerByName, name);
  if (tag_DXF_LAYER* l = record.layer) {
    tag_LAYERDATA* ld = &l->origLD;
    // Clamped so that the pen search below works with colour parts from 0 to 1.
    for (int k = 0; k < 3; ++k) ld->colorRGB[k] = std::clamp(f[k], 0.0f, 1.0f);
    ld->colorNumber = v.Model().Find_DXF_Pen(ld->colorRGB[0], ld->colorRGB[1], ld->colorRGB[2], 0);
    v.Materials().Set_Layer_Attribute_emissiveRGB(ld, f + 3);
    v.Materials().Set_Layer_Attribute_ambient1(ld, f[6]);
    v.Materials().Set_Layer_Attribute_diffuse1(ld, f[7]);
    v.Materials().Set_Layer_Attribute_specular1(ld, f[8]);
    // A file value of 50 becomes a shininess of 2.
    ld->shininess = f[9] / 25.0f;
    v.Materials().Set_Layer_Attribute_transparency1(ld, f[10]);
  }
  // Kept even without a layer, so that the id can still be found; the chunk code deals with a null
  // layer.
  materials_.push_back(record);
}

// An instance lists objects and the matrix that places them. It is stored only when the matrix is
// complete, so a file that ends halfway leaves no half-filled placement behind.
void TRwrbs::Read_Instance() {
  int32_t id = 0, length = 0, first = 0, n = 0;
  if (!I32(&id) || !I32(&length) || !Read_RBS_Name(length) || !I32(&first) || !I32(&n)) return;
  // Each reference is an id and 16 bytes; the matrix and trailer follow.
  if (!Enough(n, 20)) return;
  tag_RBS_INSTANCE record;
  record.id = id;
  record.objects.resize(size_t(n));
  for (int32_t& object : record.objects)
    if (!I32(&object) || !Skip(16)) return;
  for (auto& row : record.matrix)
    for (float& x : row)
      if (!F32(&x)) return;
  instances_.push_back(std::move(record));
  // Comes after the instance is stored, so a trailer that is cut short does not lose it.
  Skip(36);
}

// Keeps the instance ids of the first view that lists any. A view with n = 0 does not count, and
// later views are stepped over.
void TRwrbs::Read_View() {
  int32_t id = 0, length = 0, n = 0;
  if (!I32(&id) || !I32(&length) || !Read_RBS_Name(length) || !Skip(56) || !I32(&n)) return;
  if (!Enough(n, 4)) return;
  if (n == 0) return;
  if (viewTaken_) {
    Skip(int64_t(n) * 4);
    return;
  }
  std::vector<int32_t> ids(static_cast<size_t>(n));
  for (int32_t& x : ids)
    if (!I32(&x)) return;
  // Taken over only when all ids were read. A list cut short leaves viewTaken_ false, and
  // Resolve_And_Place then places the instances without a view.
  topLevel_ = std::move(ids);
  viewTaken_ = true;
}

// Reads one object into a block of its own. Its vertices and polygons go to Build_Object at once,
// while the ids of nested instances are kept for Resolve_And_Place, since those instances may come
// later in the file.
void TRwrbs::Read_Object() {
  TVexaBase& v = *vexa_;
  int32_t id = 0, length = 0, V = 0;
  if (!I32(&id) || !I32(&length)) return;
  tag_DXF_BLOCK* block = v.Storage().Alloc_DXF_Block();
  if (!block) return;
  // Listed before the rest is read, so an object cut short by the end of the file keeps its block
  // and whatever was built in it.
  objects_.push_back(tag_RBS_OBJECT{id, block, {}});
  if (length != 0) {
    if (!Read_RBS_Name(length)) return;
    my_strncpy(block->name, sizeof block->name, text_.c_str(), 79);
  } else {
    // names_ counts materials and objects together, so after 4 of them an unnamed object becomes
    // OBJ_5.
    my_sprintf(block->name, sizeof block->name, "OBJ_%d", names_ + 1);
  }
  ++names_;
  Check_For_Illegal_Characters(block->name);
  if (!I32(&V)) return;
  // Checked before the vector below is sized; 12 bytes are the three floats of a vertex.
  if (!Enough(V, 12)) return;
  if (V > 0) {
    std::vector<double> points(size_t(V) * 3);
    for (double& x : points) {
      float f;
      if (!F32(&f)) return;
      x = f;
    }
    int32_t P = 0;
    if (!I32(&P)) return;
    // A polygon is at least its material, its corner count and its trailer.
    if (!Enough(P, 12)) return;
    // Flat polygons: material, corner count, then the corners (room for
    // triangles; the counts above are bounded by the file's size).
    std::vector<int32_t> polygons;
    polygons.reserve(size_t(P) * 5);
    for (int32_t i = 0; i < P; ++i) {
      int32_t material = 0, n = 0, trailer = 0;
      if (!I32(&material) || !I32(&n)) return;
      if (n < 0 || !Enough(n, kCornerBytes)) return;
      // Marks where this polygon starts in the flat array. Material 7 with corners 0, 1 and 2 is
      // stored as 7 3 0 1 2, so the next polygon starts 5 places on. Code that walks the array
      // steps by 2 plus the corner count.
      const size_t at = polygons.size();
      polygons.push_back(material);
      polygons.push_back(n);
      bool inside = true;
      for (int32_t k = 0; k < n; ++k) {
        int32_t corner = 0;
        if (!I32(&corner) || !Skip(20)) return;
        polygons.push_back(corner);
        // A bad corner does not stop the loop: the remaining corners have to be consumed to keep
        // the cursor in step with the file.
        inside = inside && corner >= 0 && corner < V;
      }
      if (!I32(&trailer)) return;
      // Corners outside the object, and polygons of one corner, make nothing.
      if (!inside || n < 2) polygons.resize(at);
    }
    v.Model().CheckCancelAbort();
    // A cancel is turned into an error, which stops the read loop and keeps anything from being
    // placed.
    if (v.viewAbort && !v.errorCount) ++v.errorCount;
    if (v.errorCount) return;
    Build_Object(block, points, polygons);
    if (v.errorCount) return;
  }
  int32_t A = 0, B = 0;
  // Two counted lists follow. The first is stepped over; the second holds the ids of the instances
  // nested in this object.
  if (!I32(&A) || !Enough(A, 44) || !Skip(int64_t(A) * 44) || !I32(&B) || !Enough(B, 4)) return;
  // The reference stays valid to the end of the method, since nothing more is added to objects_
  // here.
  tag_RBS_OBJECT& object = objects_.back();
  object.children.resize(size_t(B));
  for (int32_t& c : object.children)
    if (!I32(&c)) return;
  // Only an object without vertices has this further list. If it is not empty, it replaces the ids
  // read above.
  if (V == 0) {
    int32_t C = 0;
    if (!I32(&C) || !Enough(C, 4)) return;
    if (C > 0) {
      object.children.assign(size_t(C), 0);
      for (int32_t& c : object.children)
        if (!I32(&c)) return;
    }
  }
}

// ---- one object's chunks --------------------------------------------------------------------

// One chunk per material and kind (lines, faces). The last of them keeps
// every vertex of the object and takes the polygons whose material is
// unknown.
void TRwrbs::Build_Object(tag_DXF_BLOCK* block, const std::vector<double>& points,
                         const std::vector<int32_t>& polygons) {
  // Works in three steps: give each polygon a group, build a chunk for every group but the last,
  // then put the last group and the polygons of unknown material into one final chunk.
  TVexaBase& v = *vexa_;
  std::unordered_map<int32_t, size_t> byId;
  // emplace keeps an existing entry, so of two materials with the same id the earlier one is used.
  for (size_t i = 0; i < materials_.size(); ++i) byId.emplace(materials_[i].id, i);
  // The counters sit in the material records, which all objects share, so they start from 0 for
  // each object.
  for (tag_RBS_MATERIAL& r : materials_) r.lines = r.faces = 0;
  // Each polygon's group: material index * 2 + (1 for faces), or -1.
  size_t count = 0;
  for (size_t at = 0; at < polygons.size(); at += 2 + size_t(polygons[at + 1])) ++count;
  std::vector<int64_t> starts, groups;
  starts.reserve(count);
  groups.reserve(count);
  // Neighbouring polygons mostly share a material: the last look-up is kept.
  int32_t lastId = 0;
  auto last = byId.end();
  for (size_t at = 0; at < polygons.size(); at += 2 + size_t(polygons[at + 1])) {
    starts.push_back(int64_t(at));
    if (last == byId.end() || polygons[at] != lastId) {
      lastId = polygons[at];
      last = byId.find(lastId);
    }
    auto it = last;
    // Two corners make a line, more make a face. For the material at index 3, lines get group 6
    // and faces group 7, and g / 2 gives the index back.
    const bool face = polygons[at + 1] > 2;
    if (it == byId.end()) {
      groups.push_back(-1);
      continue;
    }
    (face ? materials_[it->second].faces : materials_[it->second].lines)++;
    groups.push_back(int64_t(it->second) * 2 + (face ? 1 : 0));
  }
  std::vector<int64_t> order;  // the groups taking part: lines first, then faces
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < materials_.size(); ++i)
      if ((pass ? materials_[i].faces : materials_[i].lines) > 0) order.push_back(int64_t(i) * 2 + pass);
  // Without polygons there is no chunk, even if the object has vertices.
  if (order.empty() && starts.empty()) return;
  // The group left for the end. If material 0 has lines and faces and material 1 only faces, order
  // is 0, 1, 3 and held is 3. With no known material held is -1, and all polygons go into the
  // final chunk.
  const int64_t held = order.empty() ? -1 : order.back();
  for (int64_t g : order) {
    if (g == held) continue;
    std::vector<int64_t> chosen;
    for (size_t p = 0; p < starts.size(); ++p)
      if (groups[p] == g) chosen.push_back(starts[p]);
    if (!Object_Chunk(block, materials_[size_t(g / 2)].layer, points, polygons, chosen, false)) return;
  }
  std::vector<int64_t> rest;
  rest.reserve(starts.size());
  for (size_t p = 0; p < starts.size(); ++p)
    if (groups[p] == held || groups[p] < 0) rest.push_back(starts[p]);
  tag_DXF_LAYER* layer = held >= 0 ? materials_[size_t(held / 2)].layer : nullptr;
  if (!layer) {
    // Polygons that name no material still need a layer to be seen on.
    tag_OBJECT_DATA* m = v.currentModel;
    // The name travels in currentLayerName, as this call of Find_Layer is given only the kind of
    // search.
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, v.defaultObjectName);
    layer = v.Layers().Find_Layer(kLayerByName);
  }
  if (!rest.empty()) Object_Chunk(block, layer, points, polygons, rest, true);
}

// Builds one chunk from the chosen polygons, given as start positions in the flat array. It holds
// just the vertices they use, unless allPoints is set. A null result means failure and ends
// Build_Object.
tag_DXF_DATA* TRwrbs::Object_Chunk(tag_DXF_BLOCK* block, tag_DXF_LAYER* layer, const std::vector<double>& points,
                                   const std::vector<int32_t>& polygons, const std::vector<int64_t>& chosen,
                                   bool allPoints) {
  TVexaBase& v = *vexa_;
  if (!layer) {
    if (!v.errorCount) ++v.errorCount;
    return nullptr;
  }
  const int64_t V = int64_t(points.size() / 3);
  // Maps the object's vertices to the chunk's. First 0 marks a vertex as used and -1 as unused,
  // then the used ones are numbered in order. With five points and only 1 and 4 in use, number
  // becomes -1, 0, -1, -1, 1 and count is 2.
  std::vector<int32_t> number(size_t(V), allPoints ? 0 : -1);
  for (int64_t at : chosen)
    for (int32_t k = 0; k < polygons[size_t(at) + 1]; ++k) number[size_t(polygons[size_t(at) + 2 + k])] = 0;
  int32_t count = 0;
  for (int32_t& n : number)
    if (n == 0) n = count++;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kBlockChunks, block, layer);
  if (!c) return nullptr;
  // Entered once for each chunk: Read_RBS_File swaps the axes of everything in made_, and a second
  // entry would swap them back.
  made_.push_back(c);
  c->layer = layer;
  layer->used = layer->display = 1;
  c->vertexCount = count;
  v.Storage().Alloc_Vertexs(c);
  if (!c->vertexs) {
    if (!v.errorCount) ++v.errorCount;
    return nullptr;
  }
  for (int64_t i = 0; i < V; ++i) {
    if (number[size_t(i)] < 0) continue;
    tag_FVECTOR* p = Get_Vertex(c->vertexs, number[size_t(i)]);
    p->x = points[size_t(i) * 3], p->y = points[size_t(i) * 3 + 1], p->z = points[size_t(i) * 3 + 2];
  }
  std::vector<int64_t> faces, lines;
  faces.reserve(chosen.size());
  // The final chunk can hold lines and faces together, because polygons of unknown material are
  // not sorted by kind.
  for (int64_t at : chosen) (polygons[size_t(at) + 1] > 2 ? faces : lines).push_back(at);
  auto corner = [&](int64_t at, int k) { return number[size_t(polygons[size_t(at) + 2 + k])]; };
  if (!faces.empty()) {
    // The polygons are not copied into the list; the callbacks supply the sizes and corners, with
    // the corners already in the chunk's own numbering.
    TChunkPolygons list;
    list.count = int64_t(faces.size());
    list.corners = [&](int64_t i) { return int64_t(polygons[size_t(faces[size_t(i)]) + 1]); };
    list.fill = [&](int64_t i, tag_LW_COMMON& polygon) {
      const int64_t at = faces[size_t(i)];
      polygon.pointCount = polygons[size_t(at) + 1];
      for (int k = 0; k < polygon.pointCount; ++k) polygon.points[k] = uint32_t(corner(at, k));
    };
    if (!Divide_Chunk_Polygons(v, c, kKindRealiMation, [&](int i) {
          const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
          return tag_POYNT{p->x, p->y, p->z};
        }, list)) {
      if (!v.errorCount) ++v.errorCount;
      return nullptr;
    }
  }
  if (!lines.empty()) {
    // If the chunk has edges after its faces were divided, the lines go in behind them; this is
    // why the faces are handled first.
    const int64_t first = c->edges ? c->edgeCount : 0;
    // Added in 64 bits, because the sum has to fit the int casts used for the edge numbers below.
    if (first + int64_t(lines.size()) > INT32_MAX) {
      Refuse_Read(v, nullptr, "RealiMation: an object holds more lines than a mesh can.", kRealiMationTitle);
      return nullptr;
    }
    if (c->edges) {
      if (!v.Storage().Expand_Edges(c, int(lines.size()))) {
        if (!v.errorCount) ++v.errorCount;
        return nullptr;
      }
    } else {
      c->edgeCount = int(lines.size());
      v.Storage().Alloc_Edges(c);
      if (!c->edges) return nullptr;
      // Back to 0 while the edges are being filled in; the full number is set after the loop.
      c->edgeCount = 0;
    }
    for (size_t i = 0; i < lines.size(); ++i)
      Mesh_Edge(c, int(first + int64_t(i)), corner(lines[i], 0), corner(lines[i], 1));
    c->edgeCount = int(first + int64_t(lines.size()));
  }
  return c;
}

// ---- placing --------------------------------------------------------------------------------

void TRwrbs::Add_RBS_DXF_Data(tag_DXF_DATA* source, int list, tag_DXF_BLOCK* block, const float a[3][4]) {
  // Copies a chain of chunks through the matrix, either into a block (list 0) or into the model
  // (list 1 and no block). The source is only read, so one object can be placed many times.
  TVexaBase& v = *vexa_;
  for (tag_DXF_DATA* s = source; s && v.errorCount == 0; s = s->next) {
    // The count runs over the whole read, because nesting multiplies: three levels of 100
    // instances each already ask for 1000000 copies.
    if (++copies_ > kMaxPlacedCopies) {
      Refuse_Read(v, nullptr, "RealiMation: the instances make more copies than a read allows.", kRealiMationTitle);
      return;
    }
    tag_DXF_DATA* d = v.Storage().Alloc_DXF_Data(list, block, s->layer);
    if (!d) continue;
    made_.push_back(d);
    d->layer = s->layer;
    if (s->layer) s->layer->used = s->layer->display = 1;
    // A count is taken over only if its array exists, so the loops below do not reach into a null
    // source.
    d->vertexCount = s->vertexs ? s->vertexCount : 0;
    d->edgeCount = s->edges ? s->edgeCount : 0;
    d->faceCount = s->faces ? s->faceCount : 0;
    if (d->vertexCount > 0) v.Storage().Alloc_Vertexs(d);
    if (d->edgeCount > 0) v.Storage().Alloc_Edges(d);
    if (d->faceCount > 0) v.Storage().Alloc_Connects(d);
    if ((d->vertexCount > 0 && !d->vertexs) || (d->edgeCount > 0 && !d->edges) || (d->faceCount > 0 && !d->faces)) {
      if (!v.errorCount) ++v.errorCount;
      return;
    }
    for (int i = 0; i < d->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(s->vertexs, i);
      tag_FVECTOR* q = Get_Vertex(d->vertexs, i);
      // The fourth column is the shift: with the row 1 0 0 5, a vertex at x = 2 moves to 7.
      q->x = a[0][0] * p->x + a[0][1] * p->y + a[0][2] * p->z + a[0][3];
      q->y = a[1][0] * p->x + a[1][1] * p->y + a[1][2] * p->z + a[1][3];
      q->z = a[2][0] * p->x + a[2][1] * p->y + a[2][2] * p->z + a[2][3];
      q->work = i;
    }
    for (int i = 0; i < d->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(s->edges, i);
      // Negative vertex numbers are raised to 0, so the copy cannot point before the start of the
      // vertex array.
      Mesh_Edge(d, i, std::max(e->startVertex, 0), std::max(e->endVertex, 0));
    }
    for (int i = 0; i < d->faceCount; ++i) {
      Copy_Face(d->faces, i, s->faces, i);
      tag_CONNECT* f = Get_Connect(d->faces, i);
      for (int k = 0; k < 3; ++k) f->edges[k] = std::max(f->edges[k], 0), f->verts[k] = std::max(f->verts[k], 0);
    }
    d->triangleCount = s->triangleCount;
    d->quadCount = s->quadCount;
  }
}

// Clears references that lead nowhere, folds nested objects into the blocks that contain them,
// then places the result in the model. It needs the complete lists, because a record may refer to
// one that comes later in the file.
void TRwrbs::Resolve_And_Place() {
  TVexaBase& v = *vexa_;
  auto object_of = [&](int32_t id) -> tag_RBS_OBJECT* {
    for (tag_RBS_OBJECT& o : objects_)
      if (o.id == id) return &o;
    return nullptr;
  };
  auto instance_of = [&](int32_t id) -> tag_RBS_INSTANCE* {
    for (tag_RBS_INSTANCE& i : instances_)
      if (i.id == id) return &i;
    return nullptr;
  };
  for (tag_RBS_INSTANCE& i : instances_)
    for (int32_t& id : i.objects)
      if (id && !object_of(id)) id = 0;
  // In children a 0 means there is nothing left to fold in. An id without an instance gets it at
  // once, so it cannot hold up its object.
  for (tag_RBS_OBJECT& o : objects_)
    for (int32_t& id : o.children)
      if (id && !instance_of(id)) id = 0;
  // A leaf has no nested objects waiting, so its block is complete and may be copied.
  auto leaf = [&](int32_t id) -> tag_RBS_OBJECT* {
    for (tag_RBS_OBJECT& o : objects_)
      if (o.id == id && o.children.empty()) return &o;
    return nullptr;
  };
  // Works from the inside out. If A holds B and B holds C, B is filled from C first, and A can
  // follow only once B is a leaf. That takes another pass if A stands earlier in the list.
  for (int pass = 0; pass < kMaxFlattenPasses && v.errorCount == 0; ++pass) {
    bool grouped = false;
    for (tag_RBS_OBJECT& o : objects_) {
      if (o.children.empty()) continue;
      for (int32_t& c : o.children) {
        if (!c) continue;
        for (tag_RBS_INSTANCE& i : instances_) {
          if (i.id != c || i.objects.empty()) continue;
          size_t leaves = 0;
          for (int32_t id : i.objects) leaves += leaf(id) ? 1 : 0;
          // Nothing is copied until all objects of the instance are leaves; otherwise those copied
          // now would be copied again on the next pass.
          if (leaves != i.objects.size()) continue;
          for (int32_t id : i.objects) {
            tag_RBS_OBJECT* l = leaf(id);
            // The source is a leaf and o is not, so the chain being walked is not the one being
            // added to.
            if (l->block->firstDXF) Add_RBS_DXF_Data(l->block->firstDXF, 0, o.block, i.matrix);
          }
          c = 0;
        }
      }
      // With its list empty, o counts as a leaf at once, also for objects that come later in this
      // pass.
      if (std::all_of(o.children.begin(), o.children.end(), [](int32_t c) { return c == 0; }))
        o.children.clear();
      else
        grouped = true;
    }
    if (!grouped) break;
  }
  // Takes objects that are not leaves as well, so a group that did not finish is placed with the
  // chunks its block has so far.
  auto place = [&](tag_RBS_INSTANCE& i) {
    for (int32_t id : i.objects)
      if (tag_RBS_OBJECT* o = object_of(id); o && v.errorCount == 0)
        Add_RBS_DXF_Data(o->block->firstDXF, 1, nullptr, i.matrix);
  };
  // The ids of the view decide which instances appear, and an id without an instance is passed
  // over.
  if (viewTaken_) {
    for (int32_t id : topLevel_)
      if (tag_RBS_INSTANCE* i = instance_of(id)) place(*i);
  } else {
    for (tag_RBS_INSTANCE& i : instances_) place(i);
  }
}

// ---- the read -------------------------------------------------------------------------------

void TRwrbs::Read_RBS_File(const char* path) {
  // Reads in two stages: the records fill the member lists while the file is open, then
  // Resolve_And_Place works from those lists alone.
  TVexaBase& v = *vexa_;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindRealiMation)) return;
  data_ = file.Bytes();
  size_ = file.Byte_Count();
  at_ = 0;
  ended_ = false;
  names_ = 0;
  copies_ = 0;
  viewTaken_ = false;
  topLevel_.clear();
  materials_.clear();
  instances_.clear();
  objects_.clear();
  made_.clear();

  while (at_ < size_ && (data_[at_] == '\r' || data_[at_] == '\n')) ++at_;
  int32_t version[3] = {};
  // The result needs no test: if the signature is cut short, the cursor is at the end and the
  // number reads below fail.
  Skip(kRbsSignatureLength);
  const bool head = I32(&version[0]) && I32(&version[1]) && I32(&version[2]);
  // The first two numbers must match exactly; the third is the length of the text that follows.
  if (!head || version[0] != 1812 || version[1] != 17) {
    Refuse_Read(v, nullptr, head ? "This version is not read" : "RealiMation: the file ends inside its header.",
                kRealiMationTitle);
  } else if (Read_RBS_Name(version[2])) {
    while (!ended_ && v.errorCount == 0) {
      // Length 0 ends the keyword at the next quote. Bytes between two records are passed over on
      // the way to the opening quote.
      if (!Read_RBS_Name(0)) break;
      // Copied, because the record readers overwrite text_.
      const std::string keyword = text_;
      if (keyword == "MATERIAL")
        Read_Material();
      else if (keyword == "INSTANCE")
        Read_Instance();
      else if (keyword == "VIEW")
        Read_View();
      else if (keyword == "OBJECT")
        Read_Object();
      else
        Skip_Record(keyword);
      // Reaching the end between records is the normal way out. A record cut short also sets
      // ended_ without raising errorCount, so what was read up to there is still placed.
      if (at_ >= size_) ended_ = true;
    }
  }
  Mesh_Progress(v, file.Handle(), &inBuf_);
  file.Close();
  // data_ only points to bytes obtained from the file scope, so it is dropped once that is closed.
  data_ = nullptr;
  // Placing is left out after an error, but the loops below still treat the chunks that were
  // already made.
  if (v.errorCount == 0) Resolve_And_Place();
  // Placed copies and the objects' own chunks come back to the model's axes.
  for (tag_DXF_DATA* c : made_)
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      // Done after placing, because the instance matrices apply to the file's axes. A vertex at 1,
      // 2, 3 becomes 1, 3, 2.
      std::swap(p->y, p->z);
    }
  for (tag_RBS_OBJECT& o : objects_)
    if (o.block) o.block->selected = 1;
  // Only the working lists are emptied; the blocks and chunks they point to were allocated through
  // Storage and remain.
  materials_.clear();
  instances_.clear();
  objects_.clear();
  made_.clear();
  topLevel_.clear();
  Mesh_InMsg(v, ".");
}
