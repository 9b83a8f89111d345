// Alias RTG input: a line-oriented text of a header, optional material and
// hierarchy lists, and objects of vertices, texture coordinates and polygons.
// One pass over the whole-file buffer; each object becomes a chunk on a layer
// named after it, and the file's Y-up axes become the model's Z-up ones.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "app/vexabase.h"
#include "formats/animation/rwmaya.h"
#include "geometry/polygon_chunk.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/line_ends.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "model/given_names.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// Is_It_RTG compares these as prefixes of the first line that holds anything, ignoring case, so
// text after the title does not matter.
const char kTitleLong[] = "HEADER_TITLE Alias|Wavefront Rtg Output";
const char kTitleShort[] = "HEADER_TITLE Alias Rtg Output";

// Marks an index that cannot name anything (negative, or beyond 32 bits).
constexpr int32_t kBadIndex = -2;

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The lengths must agree first, so a longer word that merely starts with a keyword does not match.
// The casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
bool Same(std::string_view a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// The lines of the buffer, each split into tokens: the first ends at a blank,
// every later one at a blank or a comma.
class Lines {
 public:
  // The tokens are views into this text, not copies: the buffer must outlive the object, and a
  // token taken from a line must be used or copied while the buffer stands.
  Lines(const char* text, size_t size) : p_(text), end_(text + size) {}
  // Returns false only at the end of the text. A blank line returns true with a count of 0. With
  // the split below, "a,b c,d" gives "a,b", "c" and "d", because a comma does not end the first
  // token.
  bool Next() {
    if (p_ >= end_) return false;
    const char* start = p_;
    const char* stop = Line_Stop(p_, end_);
    p_ = Past_Line_End(stop, end_);
    count_ = 0;
    const char* q = start;
    // Tokens past kMax are dropped without notice, so a very long polygon line loses its last
    // corners.
    while (q < stop && count_ < kMax) {
      while (q < stop && (Blank(*q) || (count_ > 0 && *q == ','))) ++q;
      if (q >= stop) break;
      const char* t = q;
      while (q < stop && !Blank(*q) && (count_ == 0 || *q != ',')) ++q;
      tokens_[count_++] = std::string_view(t, size_t(q - t));
    }
    return true;
  }
  int Count() const { return count_; }
  // A token that is not there reads as empty, which Number refuses and Count_Of turns into 0, so
  // callers need not check the count first.
  std::string_view operator[](int i) const { return i < count_ ? tokens_[i] : std::string_view(); }
  bool Is(int i, const char* keyword) const { return i < count_ && Same(tokens_[i], keyword); }

 private:
  static constexpr int kMax = 256;
  const char* p_;
  const char* end_;
  std::string_view tokens_[kMax];
  int count_ = 0;
};

// On failure *out is left untouched, so callers set their default beforehand. Trailing text is
// accepted: "12abc" gives 12.
bool Number(std::string_view t, double* out) {
  if (t.empty() || t.size() > 63) return false;
  // strtod needs a terminated string and a token has no terminator, hence the copy; the
  // 63-character limit leaves room for the zero.
  char text[64];
  std::memcpy(text, t.data(), t.size());
  text[t.size()] = 0;
  char* end = nullptr;
  const double d = std::strtod(text, &end);
  if (end == text || !std::isfinite(d)) return false;
  *out = d;
  return true;
}

// A fraction is cut off, so "2.7" gives 2. A "-1" in the file becomes kBadIndex, never -1, because
// -1 ends a run in the index lists and would split the polygon.
int32_t Index(std::string_view t) {
  double d = 0;
  if (!Number(t, &d) || d < 0 || d > 2147483647.0) return kBadIndex;
  return int32_t(d);
}

int32_t Count_Of(std::string_view t) {
  double d = 0;
  if (!Number(t, &d) || d < 0) return 0;
  // Converting a double beyond the int32 range is undefined, so larger counts stop at the maximum.
  return d > 2147483647.0 ? 2147483647 : int32_t(d);
}

// A name that does not fit is cut to size - 1 bytes and always terminated; size must be at least
// 1.
void Copy_Name(char* out, size_t size, std::string_view t) {
  const size_t n = std::min(t.size(), size - 1);
  if (n) std::memcpy(out, t.data(), n);
  out[n] = 0;
}

struct Material {
  int32_t number = 0;
  char name[80] = {};
  float ambient[3] = {}, diffuse[3] = {}, specular[3] = {}, emission[3] = {};
  float shininess = 0, transparency = 0;
  char texture[260] = {};
};

struct Node {
  std::string name;  // as the file gives it
  double translation[3] = {}, rotation[3] = {}, scale[3] = {};
  // Starts as the identity, so a row the file leaves out keeps its coordinate unchanged in
  // Move_Local.
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct Object {
  std::string name;  // as the file gives it
  // Counts as declared on the OBJECT_START line. They limit how many data lines a section reads;
  // storage grows only with what is really there.
  int32_t vertices = 0, normals = 0, texCoords = 0, polygons = 0;
  int32_t materialNumber = -1;
  char materialName[80] = {};
  bool local = false;
  // Three floats for each vertex and two for each texture coordinate, both in the file's axes.
  std::vector<float> coords, uvs;
  std::vector<int32_t> coordIndexes, uvIndexes;  // runs ended by -1
};

// One read of one file.
class TRtgReader {
 public:
  TRtgReader(TVexaBase& v, const char* text, size_t size) : v_(v), lines_(text, size) {}
  void Read();
  void Read_RTG_MaterialList(int32_t count);
  void Read_RTG_HierarchyList();
  void Read_RTG_Object();
  void Read_RTG_AnimationList();
  int64_t Dropped() const { return dropped_; }

 private:
  // Tokens of a data line after its counter, when counters are shown.
  int First() const { return showCounters_ ? 1 : 0; }
  bool Object_Keyword() const;
  void Read_Data(int32_t lines, const std::function<void()>& each);
  void Build_Object();
  void Give_Material(tag_DXF_LAYER* layer);
  void Move_Local(tag_DXF_DATA* chunk);

  TVexaBase& v_;
  Lines lines_;
  // Set when Read_Data meets a keyword line that it must not use up. The loops in Read and
  // Read_RTG_Object test it before calling Next, which would otherwise skip that line.
  bool pending_ = false;  // the current line is not yet consumed
  bool showCounters_ = false;
  int32_t objectCount_ = 0;
  std::vector<Material> materials_;
  std::vector<Node> nodes_;
  bool haveMaterials_ = false, haveNodes_ = false;
  Object object_;
  int64_t dropped_ = 0;  // polygons that name vertices the object lacks
};

// These are the keywords Read_RTG_Object acts on. A new section there must be added here too, or a
// short section before it would take its opening line as data.
bool TRtgReader::Object_Keyword() const {
  for (const char* k : {"OBJECT_END", "VERTEX", "COLOR", "NORMAL", "TEXCOORD", "POLYGON", "USES_MATERIAL"})
    if (lines_.Is(0, k)) return true;
  return false;
}

// Up to `lines` data lines. A line that opens another part of the object
// ends the section early, so a short section does not swallow what follows.
void TRtgReader::Read_Data(int32_t lines, const std::function<void()>& each) {
  // The count is tested before Next, so a full section does not read one line too many, and a
  // count of 0 reads nothing.
  for (int32_t i = 0; i < lines && lines_.Next(); ++i) {
    if (Object_Keyword()) {
      pending_ = true;
      return;
    }
    each();
  }
}

// Order in the file matters: the object count limits the hierarchy list, the counter switch
// changes how data lines are read, and each object is built at its end with the materials and
// nodes known by then.
void TRtgReader::Read() {
  std::vector<char> seenSwitch;
  while (!v_.errorCount && (pending_ || lines_.Next())) {
    pending_ = false;
    if (lines_.Count() == 0) continue;
    if (lines_.Is(0, "NUMBER_OF_OBJECTS")) {
      objectCount_ = Count_Of(lines_[1]);
    } else if (lines_.Is(0, "SHOW_INDEX_COUNTERS")) {
      // Anything but "on", a missing word included, turns the counters off.
      showCounters_ = lines_.Is(1, "on");
    } else if (lines_.Is(0, "MATERIAL_LIST")) {
      Read_RTG_MaterialList(Count_Of(lines_[1]));
    } else if (lines_.Is(0, "HIERARCHY_LIST")) {
      Read_RTG_HierarchyList();
    } else if (lines_.Is(0, "OBJECT_START")) {
      Read_RTG_Object();
    } else if (lines_.Is(0, "ANIMATION_LIST")) {
      Read_RTG_AnimationList();
    }
  }
}

void TRtgReader::Read_RTG_MaterialList(int32_t count) {
  // Every material takes at least one line: a count past the lines left
  // cannot be real, and only the materials read are kept.
  materials_.clear();
  haveMaterials_ = true;
  Material* m = nullptr;
  // Values are clamped, so 1.5 becomes 1. A component that cannot be read keeps the 0 it started
  // with.
  auto rgb = [&](float* out) {
    for (int k = 0; k < 3; ++k) {
      double d;
      if (Number(lines_[1 + k], &d)) out[k] = float(std::clamp(d, 0.0, 1.0));
    }
  };
  auto one = [&](float* out) {
    double d;
    if (Number(lines_[1], &d)) *out = float(std::clamp(d, 0.0, 1.0));
  };
  while (lines_.Next()) {
    if (lines_.Is(0, "END_MATERIAL_LIST")) return;
    if (lines_.Is(0, "MATERIAL")) {
      // m points into materials_, whose elements may move when it grows, so it is taken afresh
      // after each emplace_back. Past the count it stays null, and the lines of the surplus
      // materials are skipped up to the end marker.
      m = nullptr;
      if (int32_t(materials_.size()) >= count) continue;
      materials_.emplace_back();
      m = &materials_.back();
      m->number = Count_Of(lines_[1]);
      continue;
    }
    if (!m) continue;
    // A name is one token, so it ends at the first blank or comma. USES_MATERIAL cuts its name the
    // same way, which lets the two match.
    if (lines_.Is(0, "NAME")) Copy_Name(m->name, sizeof m->name, lines_[1]);
    else if (lines_.Is(0, "AMBIENT")) rgb(m->ambient);
    else if (lines_.Is(0, "DIFFUSE")) rgb(m->diffuse);
    else if (lines_.Is(0, "SPECULAR")) rgb(m->specular);
    else if (lines_.Is(0, "EMMISION")) rgb(m->emission);
    else if (lines_.Is(0, "SHININESS")) one(&m->shininess);
    else if (lines_.Is(0, "TRANSPARENCY")) one(&m->transparency);
    else if (lines_.Is(0, "TEXTURE_NAME")) Copy_Name(m->texture, sizeof m->texture, lines_[1]);
  }
}

void TRtgReader::Read_RTG_HierarchyList() {
  // The table has a place for each declared object; entries are made as
  // they are read, so a huge declared count costs nothing.
  nodes_.clear();
  haveNodes_ = true;
  Node* n = nullptr;
  auto three = [&](double* out) {
    for (int k = 0; k < 3; ++k) Number(lines_[1 + k], &out[k]);
  };
  while (lines_.Next()) {
    if (lines_.Is(0, "END_HIERARCHY_LIST")) return;
    // A line "0 P name" opens an entry, and the lines after it fill that entry until the next such
    // line.
    if (lines_[0] == "0" && lines_.Is(1, "P")) {
      n = nullptr;
      // The limit is NUMBER_OF_OBJECTS as read so far; while it is 0 no entry is made.
      if (int32_t(nodes_.size()) >= objectCount_) continue;
      nodes_.emplace_back();
      n = &nodes_.back();
      n->name = lines_[2];
      continue;
    }
    if (!n) continue;
    if (lines_.Is(0, "tran:")) three(n->translation);
    else if (lines_.Is(0, "rot:")) three(n->rotation);
    else if (lines_.Is(0, "scal:")) three(n->scale);
    // The keys run from "ltm0:" to "ltm3:", each with four numbers. A number that cannot be read
    // leaves the identity's value in its place.
    for (int row = 0; row < 4; ++row) {
      char key[8];
      my_sprintf(key, sizeof key, "ltm%d:", row);
      if (lines_.Is(0, key))
        for (int k = 0; k < 4; ++k) Number(lines_[1 + k], &n->matrix[row][k]);
    }
  }
}

// Steps over the animation so that Read does not look for keywords in it. Without the end marker
// the rest of the text is used up.
void TRtgReader::Read_RTG_AnimationList() {
  while (lines_.Next())
    if (lines_.Is(0, "END_ANIMATION_LIST")) return;
}

void TRtgReader::Read_RTG_Object() {
  object_ = Object();
  object_.name = lines_[1];
  // Counts follow their letter directly: "v8 t4 p6" declares 8 vertices, 4 texture coordinates and
  // 6 polygons. The letters must be lower case, and a letter alone is skipped.
  for (int i = 2; i < lines_.Count(); ++i) {
    const std::string_view t = lines_[i];
    if (t.size() < 2) continue;
    const int32_t n = Count_Of(t.substr(1));
    switch (t[0]) {
      case 'v': object_.vertices = n; break;
      case 'n': object_.normals = n; break;
      case 't': object_.texCoords = n; break;
      case 'p': object_.polygons = n; break;
      default: break;
    }
  }
  // Ends at OBJECT_END or at the end of the text; an object cut short is still built from what was
  // read.
  while (!v_.errorCount && (pending_ || lines_.Next())) {
    pending_ = false;
    if (lines_.Is(0, "OBJECT_END")) break;
    if (lines_.Is(0, "USES_MATERIAL")) {
      object_.materialNumber = Count_Of(lines_[1]);
      Copy_Name(object_.materialName, sizeof object_.materialName, lines_[2]);
    } else if (lines_.Is(0, "VERTEX")) {
      if (lines_.Is(1, "local")) object_.local = true;
      Read_Data(object_.vertices, [&] {
        // Three floats are pushed whatever the line holds, with 0 for a missing or unreadable
        // number, so vertex n always starts at coords[3 * n].
        for (int k = 0; k < 3; ++k) {
          double d = 0;
          Number(lines_[First() + k], &d);
          object_.coords.push_back(float(d));
        }
      });
    } else if (lines_.Is(0, "COLOR") || lines_.Is(0, "NORMAL")) {
      // Nothing is kept from colours or normals; their lines are only stepped over.
      Read_Data(object_.normals, [] {});
    } else if (lines_.Is(0, "TEXCOORD")) {
      Read_Data(object_.texCoords, [&] {
        for (int k = 0; k < 2; ++k) {
          double d = 0;
          Number(lines_[First() + k], &d);
          object_.uvs.push_back(float(d));
        }
      });
    } else if (lines_.Is(0, "POLYGON")) {
      // A line "v 0 1 2 t 4 5 6" adds 0 1 2 -1 to coordIndexes and 4 5 6 -1 to uvIndexes. Numbers
      // after "n" go nowhere. An unreadable index is stored as kBadIndex, so the corner keeps its
      // place and the polygon is later dropped as a whole.
      Read_Data(object_.polygons, [&] {
        std::vector<int32_t>* list = nullptr;
        bool openV = false, openT = false;
        for (int i = First(); i < lines_.Count(); ++i) {
          const std::string_view t = lines_[i];
          if (t == "v" || t == "V") list = &object_.coordIndexes, openV = true;
          else if (t == "t" || t == "T") list = &object_.uvIndexes, openT = true;
          else if (t == "n" || t == "N") list = nullptr;
          else if (list) list->push_back(Index(t));
        }
        if (openV) object_.coordIndexes.push_back(-1);
        if (openT) object_.uvIndexes.push_back(-1);
      });
    }
  }
  if (!v_.errorCount && !object_.coords.empty() && !object_.coordIndexes.empty()) Build_Object();
}

// The first material whose name matches, ignoring case, is used. With no match the layer keeps the
// attributes it had.
void TRtgReader::Give_Material(tag_DXF_LAYER* layer) {
  if (!object_.materialName[0] || !haveMaterials_) return;
  for (Material& m : materials_) {
    if (my_stricmp(m.name, object_.materialName) != 0) continue;
    tag_LAYERDATA* ld = &layer->origLD;
    v_.Materials().Set_Layer_Attribute_diffuseRGB(ld, m.diffuse);
    v_.Materials().Set_Layer_Attribute_emissiveRGB(ld, m.emission);
    v_.Materials().Set_Layer_Attribute_ambientRGB(ld, m.ambient);
    v_.Materials().Set_Layer_Attribute_specularRGB(ld, m.specular);
    ld->shininess = m.shininess;
    v_.Materials().Set_Layer_Attribute_transparency1(ld, m.transparency);
    if (m.texture[0]) v_.Materials().Set_Layer_Attribute_TextureName(ld, m.texture);
    layer->tempLD = layer->origLD;
    return;
  }
}

// Multiplies each vertex as a column by the first three matrix rows; the fourth column is the
// shift. A row 1 0 0 5 turns x = 2 into 7.
void TRtgReader::Move_Local(tag_DXF_DATA* chunk) {
  if (!object_.local || !haveNodes_) return;
  // The node of the object's name as written, else one in another case.
  TNameMatch<const Node*> named(object_.name);
  for (const Node& n : nodes_)
    if (named.Offer(n.name, &n)) break;
  if (const Node* n = named.Best()) {
    const auto& m = n->matrix;
    // Rounding residue below a millionth becomes an exact 0.
    auto small = [](double d) { return std::fabs(d) < 0.000001 ? 0.0 : d; };
    for (int i = 0; i < chunk->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
      // All three old values are copied first, because each row needs them after p->x has been
      // overwritten.
      const double x = p->x, y = p->y, z = p->z;
      p->x = small(m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3]);
      p->y = small(m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]);
      p->z = small(m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]);
    }
    return;
  }
}

void TRtgReader::Build_Object() {
  tag_OBJECT_DATA* m = v_.currentModel;
  Object& o = object_;
  // The scans below look for -1 without testing the list's end, so both lists must close with one.
  if (o.coordIndexes.back() != -1) o.coordIndexes.push_back(-1);
  // Only the declared vertices are used, and only those that were read.
  const int64_t vertexCount = std::min<int64_t>(o.vertices, int64_t(o.coords.size() / 3));
  if (vertexCount <= 0) return;
  // Each vertex uses the texture coordinate of its own number when the file
  // gives coordinates but no texture indexes.
  if (!o.uvs.empty() && o.uvIndexes.empty()) o.uvIndexes = o.coordIndexes;
  if (!o.uvIndexes.empty() && o.uvIndexes.back() != -1) o.uvIndexes.push_back(-1);

  // The polygons kept: where their indexes start, how many, and their
  // texture run (or -1).
  struct Kept {
    // An offset into coordIndexes, not a copy: the lists must not change until the polygons have
    // been divided.
    size_t at;
    int corners;
    int64_t uvAt;
  };
  std::vector<Kept> kept;
  size_t uvRun = 0;
  for (size_t at = 0; at < o.coordIndexes.size();) {
    size_t end = at;
    while (o.coordIndexes[end] != -1) ++end;
    int64_t uvAt = -1;
    size_t uvCount = 0;
    // The texture run is stepped over before the polygon is judged, so that a polygon left out
    // does not shift the runs of those after it.
    if (uvRun < o.uvIndexes.size()) {
      uvAt = int64_t(uvRun);
      while (o.uvIndexes[uvRun] != -1) ++uvRun, ++uvCount;
      ++uvRun;
    }
    size_t k = end - at;
    const int32_t* p = o.coordIndexes.data() + at;
    bool allSame = true, inRange = true;
    for (size_t i = 0; i < k; ++i) {
      if (p[i] != p[0]) allSame = false;
      if (p[i] < 0 || p[i] >= vertexCount) inRange = false;
    }
    // A last corner that repeats the first only closes the outline: 0 1 2 0 becomes a triangle. 0
    // 1 0 falls to two corners and is skipped below.
    if (k >= 3 && !allSame && p[0] == p[k - 1]) --k;
    if (k >= 3 && !allSame) {
      if (!inRange) {
        // Only polygons with at least three corners left are counted here; those with too few, or
        // with one vertex repeated throughout, go without being reported.
        ++dropped_;
      } else {
        // A texture run that is short or names coordinates not in the file
        // gives the polygon no texture.
        bool uvOk = uvAt >= 0 && uvCount >= k;
        for (size_t i = 0; uvOk && i < k; ++i) {
          const int32_t t = o.uvIndexes[size_t(uvAt) + i];
          // Both floats of the coordinate must exist: with 8 floats, t = 3 passes (7 < 8) and t =
          // 4 fails (9). The 64-bit product cannot overflow.
          uvOk = t >= 0 && 2 * int64_t(t) + 1 < int64_t(o.uvs.size());
        }
        kept.push_back({at, int(k), uvOk ? uvAt : -1});
      }
    }
    at = end + 1;
  }

  tag_DXF_LAYER* layer = v_.Layers().Find_Layer_Given(kLayerByName, o.name);
  if (!layer) return;
  tag_DXF_DATA* chunk = v_.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!chunk) return;
  chunk->layer = layer;
  layer->used = 1;
  layer->display = 1;
  Give_Material(layer);
  chunk->vertexCount = int(vertexCount);
  v_.Storage().Alloc_Vertexs(chunk);
  if (!chunk->vertexs) return;
  for (int i = 0; i < chunk->vertexCount; ++i) {
    tag_FVECTOR* q = Get_Vertex(chunk->vertexs, i);
    q->x = o.coords[size_t(i) * 3];
    q->y = o.coords[size_t(i) * 3 + 1];
    q->z = o.coords[size_t(i) * 3 + 2];
  }
  // With no polygon kept, the chunk still holds its vertices.
  if (!kept.empty()) {
    TChunkPolygons list;
    list.count = int64_t(kept.size());
    list.corners = [&](int64_t i) { return int64_t(kept[size_t(i)].corners); };
    list.fill = [&](int64_t i, tag_LW_COMMON& polygon) {
      const Kept& k = kept[size_t(i)];
      polygon.pointCount = k.corners;
      for (int c = 0; c < k.corners; ++c) {
        const int32_t vertex = o.coordIndexes[k.at + size_t(c)];
        polygon.points[c] = uint32_t(vertex);
        if (k.uvAt < 0) continue;
        // The corner's texture point rides on its vertex while the polygon is divided.
        const int32_t t = o.uvIndexes[size_t(k.uvAt) + size_t(c)];
        tag_FVECTOR* q = Get_Vertex(m->pfVertices, vertex);
        // The mark says that u and v hold this polygon's texture point. It is cleared in
        // list.made, because the next polygon may share the vertex and have another texture point
        // or none.
        q->mark = 1;
        q->u = o.uvs[size_t(t) * 2];
        q->v = o.uvs[size_t(t) * 2 + 1];
      }
    };
    list.made = [&](int64_t i, int first) {
      const Kept& k = kept[size_t(i)];
      // The faces from first up to runFaceCount are those just made from polygon i.
      for (int f = first; f < m->runFaceCount; ++f) Get_Connect(m->pfFaces, f)->owner = layer;
      if (k.uvAt >= 0)
        for (int c = 0; c < k.corners; ++c) Get_Vertex(m->pfVertices, o.coordIndexes[k.at + size_t(c)])->mark = 0;
    };
    Divide_Chunk_Polygons(
        v_, chunk, kKindMayaRtg,
        [&](int i) {
          const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
          return tag_POYNT{p->x, p->y, p->z};
        },
        list, true, layer->name);
  }
  // Must come before To_Model_Axes, since the node's matrix is given in the file's axes.
  Move_Local(chunk);
}

// The file's (x, y, z) is the model's (x, -z, y); turning the axes mirrors
// the faces, so their first and third corners change places.
void To_Model_Axes(TVexaBase& v, tag_DXF_DATA* chunk) {
  for (int i = 0; chunk->vertexs && i < chunk->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
    // Kept because p->y is overwritten before p->z needs it: (1, 2, 3) becomes (1, -3, 2).
    const double y = p->y;
    p->y = -p->z;
    p->z = y;
  }
  for (int i = 0; chunk->faces && i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    std::swap(f->verts[0], f->verts[2]);
    // Texture corners are stored by corner position, so they must change places along with the
    // vertices or the texture would land on the wrong corners.
    if (tag_FACE_CORNERS* x = f->uvFlag && Has_Face_Extras(chunk->faces) ? Face_Extra_Set(chunk->faces, i) : nullptr) {
      std::swap(x->uv[0][0], x->uv[2][0]);
      std::swap(x->uv[0][1], x->uv[2][1]);
    }
    v.Meshops().Check_Face_Edge_Vertex_Order(f, chunk);
  }
}

}  // namespace

// Looks at no more than the first 64 KB and rewinds before and after, so the caller gets the
// stream back at its start.
int TRwmaya::Is_It_RTG(uint64_t stream) {
  TVexaBase& v = *vexa_;
  if (!stream) return 0;
  tag_INMEM_BUFFER head = {};
  v.Io().MyFileRewind(stream, nullptr);
  v.Io().Alloc_headMemBuffer(stream, &head, 64 * 1024);
  int found = 0;
  if (head.base) {
    const char* text = reinterpret_cast<const char*>(head.base);
    size_t at = 0;
    // The first line with anything on it decides.
    while (at < size_t(head.size)) {
      const size_t end = size_t(Line_Stop(text + at, text + head.size) - text);
      std::string_view line(text + at, end - at);
      while (!line.empty() && Blank(line.back())) line.remove_suffix(1);
      if (!line.empty()) {
        for (const char* title : {kTitleLong, kTitleShort}) {
          const size_t n = std::strlen(title);
          if (line.size() >= n && Same(line.substr(0, n), title)) found = 1;
        }
        // A first line with any other text settles the answer as no; later lines are not tried.
        break;
      }
      // Steps over one character of the line end. If a second one follows, it gives an empty line,
      // which is skipped.
      at = end + 1;
    }
  }
  v.Io().Free_readMemBuffer(&head);
  v.Io().MyFileRewind(stream, nullptr);
  return found;
}

void TRwmaya::Read_RTG_File(const char* path) {
  TVexaBase& v = *vexa_;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindMayaRtg)) return;
  if (!file.Load() || !inBuf_.base) {
    ++v.errorCount;
    v.aka_MessageBox("The file could not be held in memory.", "Read Maya RTG File", MB_OK);
    return;
  }
  // The head of the chunk list before reading. The loop at the end stops here, which relies on new
  // chunks going in ahead of it.
  tag_DXF_DATA* before = v.currentModel->firstDXF;
  TRtgReader reader(v, reinterpret_cast<const char*>(inBuf_.base), size_t(inBuf_.size));
  reader.Read();
  // The reader's tokens point into the loaded buffer, so the file is closed only after Read;
  // Dropped needs just a number.
  file.Close();
  if (reader.Dropped() > 0) {
    char text[200];
    my_sprintf(text, sizeof text, "Polygons naming vertices that are not in their object were left out: %lld.",
               static_cast<long long>(reader.Dropped()));
    v.aka_MessageBox(text, "Read Maya RTG File", MB_OK);
  }
  // After an error the chunks already made stay in the file's axes and no pens are set.
  if (v.errorCount) return;
  // Only the chunks of this read: a model added to keeps its own axes.
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c && c != before; c = c->next) To_Model_Axes(v, c);
  v.Model().Set_DXF_Pens_After_Read();
}
