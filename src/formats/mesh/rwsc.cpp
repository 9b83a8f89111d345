/*
 * Reads Sculpt files, which are big-endian FORM/SC3D chunk files of points, edges and faces, into
 * the current model, and writes the model's visible chunks back in the same form. Reading parses
 * everything into plain file-order lists, groups the faces by material, and then builds one layer
 * and one chunk per material, renumbering points and edges for each chunk. Writing goes the other
 * way: chunks are gathered and counted, their local indices are shifted into one numbering, and
 * the file image is completed in memory before the target is opened. Both directions report
 * failure through the core's shared errorCount, which later steps test before going on.
 */
#include "formats/mesh/rwsc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_helpers.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

TRwsc* rwsc = nullptr;

namespace {
// Material of a face: red, green, blue, smooth flag, texture code.
using Mat = std::array<uint8_t, 5>;

// In the list read from the file the ends are file point numbers; in the list built for one
// material's chunk they are that chunk's own vertex numbers.
struct Edge {
  int a, b;
};

// The edge slots (AB, BC, CA) of a face: edges are taken in file order,
// each filling the first slot whose corner pair it joins; a later duplicate
// overwrites and still counts, and the search ends at the third match.
struct EdgeIndex {
  // Only the first three edges of a pair can ever be matched.
  std::unordered_map<uint64_t, std::vector<int>> byPair;
  // The smaller end goes into the high half, so direction does not matter: (7, 3) and (3, 7) both
  // give 3 << 32 | 7.
  static uint64_t Key(int a, int b) {
    if (a > b) std::swap(a, b);
    return uint64_t(uint32_t(a)) << 32 | uint32_t(b);
  }
  void Add(int a, int b, int index) {
    std::vector<int>& v = byPair[Key(a, b)];
    // Edges arrive in ascending index order, so the three kept are the earliest ones.
    if (v.size() < 3) v.push_back(index);
  }
  // Gives an edge index for each side of the face. A side with no match keeps 0, the index of the
  // first edge, so the result can be used as an index only when the file has at least one edge;
  // Read_SC_File drops the faces otherwise.
  std::array<int, 3> Slots(int A, int B, int C) const {
    std::array<int, 3> slot = {0, 0, 0};
    const std::vector<int>* lists[3] = {nullptr, nullptr, nullptr};
    const int ends[3][2] = {{A, B}, {B, C}, {C, A}};
    for (int s = 0; s < 3; ++s) {
      auto it = byPair.find(Key(ends[s][0], ends[s][1]));
      if (it != byPair.end()) lists[s] = &it->second;
    }
    // Merge in edge order; an edge that joins two pairs (corners repeated)
    // fills the first of them.
    std::vector<std::pair<int, int>> hits;  // (edge, slot)
    for (int s = 0; s < 3; ++s)
      if (lists[s])
        for (int e : *lists[s]) {
          // Equal list pointers mean two sides join the same pair. With corners 5, 6, 5 the sides
          // AB and BC share one list, and its edges are entered for AB alone.
          bool earlier = false;
          for (int t = 0; t < s; ++t)
            if (lists[t] == lists[s]) earlier = true;
          if (!earlier) hits.push_back({e, s});
        }
    // Pairs sort by edge number first, which restores file order across the three lists. If edges
    // 0 to 3 join AB, BC, AB and CA, the hits taken are 0, 1 and 2, and the slots become {2, 1,
    // 0}.
    std::sort(hits.begin(), hits.end());
    int matches = 0;
    for (const auto& [e, s] : hits) {
      if (matches == 3) break;
      slot[size_t(s)] = e;
      ++matches;
    }
    return slot;
  }
};
}  // namespace

// Rewinds first, so the answer does not depend on where the stream stood. Bytes 4 to 7, the FORM
// size, are not looked at, and a stream shorter than 12 bytes is answered with 0.
int TRwsc::Is_It_Sculpt(uint64_t stream) {
  TVexaBase& v = *vexa_;
  v.Io().MyFileRewind(stream, nullptr);
  uint8_t h[12];
  if (v.Io().MyFileRead(stream, h, 12, nullptr) != 12) return 0;
  return std::memcmp(h, "FORM", 4) == 0 && std::memcmp(h + 8, "SC3D", 4) == 0;
}

namespace {
// The corners a, b, c serve to find the slots while parsing; the builder derives a face's corners
// again from its slots.
struct Sculpt_Face {
  int a, b, c;
  std::array<int, 3> slots;
  Mat mat;
};

// What the chunks of a Sculpt file hold.
struct Sculpt_Data {
  std::vector<std::array<double, 3>> points;
  std::vector<Edge> edges;
  std::vector<Sculpt_Face> faces;
};

constexpr char kSculptTitle[] = "Read Sculpt File";

// The VERT, EDGE and FACE chunks after the 12-byte header; damage is
// counted with a message and ends the walk.
void Parse_Sculpt_Chunks(TVexaBase& v, const uint8_t* data, size_t size, Sculpt_Data* d) {
  // Filled by EDGE and searched by FACE as the chunks are met. Faces see just the edges read
  // before them, and both chunks check their indices against the points read so far, so the walk
  // relies on the order VERT, EDGE, FACE.
  EdgeIndex index;
  size_t at = 12;
  while (at + 8 <= size && v.errorCount == 0) {
    const uint8_t* h = data + at;
    const uint64_t n = TByteReader(h, 8, TByteReader::kBigEndian).U32_At(4);
    at += 8;
    // Counts come from the chunk size, which must lie inside the file.
    if (n > size - at) {
      Refuse_Read(v, nullptr, "The file is cut short: a chunk runs past its end.", kSculptTitle, MB_OK);
      break;
    }
    TByteReader body(data + at, size_t(n), TByteReader::kBigEndian);
    if (!std::memcmp(h, "VERT", 4)) {
      // A remainder of fewer than 12 bytes makes no point; the division rounds down, as it does
      // for edges and faces.
      d->points.resize(size_t(n / 12));
      for (auto& point : d->points)
        for (double& x : point) x = double(body.I32());
    } else if (!std::memcmp(h, "EDGE", 4)) {
      const size_t count = size_t(n / 8);
      for (size_t i = 0; i < count; ++i) {
        const int64_t a = body.I32(), b = body.I32();
        if (a < 0 || b < 0 || a >= int64_t(d->points.size()) || b >= int64_t(d->points.size())) {
          Refuse_Read(v, nullptr, "An edge names a point that is not in the file.", kSculptTitle, MB_OK);
          break;
        }
        // The index passed is the position the edge is about to take in the list, so this must
        // come before the push_back.
        index.Add(int(a), int(b), int(d->edges.size()));
        d->edges.push_back({int(a), int(b)});
      }
    } else if (!std::memcmp(h, "FACE", 4)) {
      const size_t count = size_t(n / 16);
      for (size_t i = 0; i < count; ++i) {
        const int64_t a = body.I32(), b = body.I32(), c = body.I32();
        uint8_t r[4];
        body.Bytes(r, 4);
        const int64_t np = int64_t(d->points.size());
        if (a < 0 || b < 0 || c < 0 || a >= np || b >= np || c >= np) {
          Refuse_Read(v, nullptr, "A face names a point that is not in the file.", kSculptTitle, MB_OK);
          break;
        }
        // The fourth byte packs two values: the top bit is the smooth flag and the low seven bits
        // are the texture code. 0x85 gives smooth 1 and texture 5. Write_SC_File packs them the
        // same way.
        Sculpt_Face f{int(a), int(b), int(c), {0, 0, 0}, {r[0], r[1], r[2], uint8_t(r[3] >> 7), uint8_t(r[3] & 0x7f)}};
        f.slots = index.Slots(f.a, f.b, f.c);
        d->faces.push_back(f);
      }
    }
    // Chunks start on even offsets: a size of 5 moves on by 6. Chunks with other names are stepped
    // over here too.
    at += size_t(n) + (n & 1);
  }
}

// Makes the layers and chunks of what was read: one layer per material in
// ascending (red, green, blue, smooth, texture) order, the first taking the
// default object name.
class Sculpt_Builder {
 public:
  Sculpt_Builder(TVexaBase& v, const Sculpt_Data& d) : v_(v), d_(d) {}

  void Build(const std::map<Mat, std::vector<int>>& groups, const char* base, int width);
  const std::set<const tag_DXF_LAYER*>& Made() const { return made_; }

 private:
  // A null mat leaves the layer's colour, smooth flag and texture code as Find_Layer gave them.
  // Returns null when no layer could be had.
  tag_DXF_LAYER* Make_Layer(const char* name, const Mat* mat);
  bool Make_Chunk(tag_DXF_LAYER* l, const std::vector<int>& vertexList, const std::vector<Edge>& edgeList,
                  const std::vector<std::array<int, 6>>& faceList);
  void Corners(const std::array<int, 3>& s, int* out) const;
  void Build_Per_Material(const std::map<Mat, std::vector<int>>& groups, const char* base, int width);

  TVexaBase& v_;
  const Sculpt_Data& d_;
  std::set<const tag_DXF_LAYER*> made_;
};

tag_DXF_LAYER* Sculpt_Builder::Make_Layer(const char* name, const Mat* mat) {
  tag_OBJECT_DATA* m = v_.currentModel;
  // Find_Layer is not handed the name; it is put in the model's current layer name beforehand, cut
  // to 79 characters and terminated.
  my_strncpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name, 79);
  m->dxfCommon.currentLayerName[79] = 0;
  tag_DXF_LAYER* l = v_.Layers().Find_Layer(kNewLayer);
  if (!l) return nullptr;
  // Remembered so that Read_SC_File can replace the provisional colour number 7 set below with one
  // chosen from the diffuse colour.
  made_.insert(l);
  l->origLD.colorNumber = 7;
  l->used = 1;
  l->display = 1;
  if (mat) {
    float rgb[3] = {(*mat)[0] / 255.0f, (*mat)[1] / 255.0f, (*mat)[2] / 255.0f};
    v_.Materials().Set_Layer_Attribute_diffuseRGB(&l->origLD, rgb);
    l->origLD.smooth = (*mat)[3];
    l->origLD.scTexture = (*mat)[4];
  }
  // Copied last, so that the temporary layer data carries the colour, smooth flag and texture code
  // set above.
  l->tempLD = l->origLD;
  return l;
}

// The vertex list holds file point numbers, whose coordinates are copied, while the edge and face
// lists must already use this chunk's own numbering. Returns false when the chunk or an array it
// needs could not be allocated.
bool Sculpt_Builder::Make_Chunk(tag_DXF_LAYER* l, const std::vector<int>& vertexList,
                                const std::vector<Edge>& edgeList, const std::vector<std::array<int, 6>>& faceList) {
  tag_DXF_DATA* c = v_.Storage().Alloc_DXF_Data(kModelChunks, nullptr, l);
  if (!c) return false;
  c->layer = l;
  // Each count is set before its allocation call, because that call receives only the chunk.
  c->vertexCount = int(vertexList.size());
  v_.Storage().Alloc_Vertexs(c);
  if (!edgeList.empty()) {
    c->edgeCount = int(edgeList.size());
    v_.Storage().Alloc_Edges(c);
  }
  if (!faceList.empty()) {
    c->faceCount = int(faceList.size());
    v_.Storage().Alloc_Connects(c);
  }
  if (!c->vertexs || (!edgeList.empty() && !c->edges) || (!faceList.empty() && !c->faces)) return false;
  for (size_t i = 0; i < vertexList.size(); ++i) {
    tag_FVECTOR* q = Get_Vertex(c->vertexs, int(i));
    q->x = d_.points[size_t(vertexList[i])][0];
    q->y = d_.points[size_t(vertexList[i])][1];
    q->z = d_.points[size_t(vertexList[i])][2];
  }
  for (size_t i = 0; i < edgeList.size(); ++i) {
    tag_EDGE* e = Get_Edge(c->edges, int(i));
    e->startVertex = edgeList[i].a;
    e->endVertex = edgeList[i].b;
  }
  for (size_t i = 0; i < faceList.size(); ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, int(i));
    for (int k = 0; k < 3; ++k) {
      // A face entry holds its three edge indices in places 0 to 2 and its three corner indices in
      // places 3 to 5.
      f->edges[k] = faceList[i][size_t(k)];
      f->verts[k] = faceList[i][size_t(k + 3)];
    }
    f->owner = l;
  }
  return true;
}

// Corners from the AB and BC edges: B is the shared end.
void Sculpt_Builder::Corners(const std::array<int, 3>& s, int* out) const {
  const std::vector<Edge>& edges = d_.edges;
  // Zeros are the answer for edges that are out of range or do not meet. The face is then kept
  // with all corners on point 0, not dropped.
  out[0] = out[1] = out[2] = 0;
  if (s[0] < 0 || s[1] < 0 || size_t(s[0]) >= edges.size() || size_t(s[1]) >= edges.size()) return;
  const Edge ab = edges[size_t(s[0])], bc = edges[size_t(s[1])];
  const bool shared = ab.a == bc.a || ab.a == bc.b || ab.b == bc.a || ab.b == bc.b;
  if (!shared || !vexa_geom::Corners_From_Two_Edges(ab.a, ab.b, bc.a, bc.b, out)) out[0] = out[1] = out[2] = 0;
}

// Each material's faces move to a chunk of their own with the points and
// edges they use; points and edges no face uses stay with the first.
void Sculpt_Builder::Build_Per_Material(const std::map<Mat, std::vector<int>>& groups, const char* base, int width) {
  const std::vector<std::array<double, 3>>& points = d_.points;
  const std::vector<Edge>& edges = d_.edges;
  // Marks are in file numbering and cover the faces of all materials, so that what remains
  // unmarked belongs to no face at all.
  std::vector<char> usedPoint(points.size(), 0), usedEdge(edges.size(), 0);
  for (const Sculpt_Face& f : d_.faces)
    for (int s : f.slots) {
      usedEdge[size_t(s)] = 1;
      usedPoint[size_t(edges[size_t(s)].a)] = usedPoint[size_t(edges[size_t(s)].b)] = 1;
    }
  int counter = 1;
  bool first = true;
  for (const auto& [mat, list] : groups) {
    char name[80];
    if (first) {
      my_strncpy(name, sizeof name, base, 79);
      name[79] = 0;
    } else {
      // The first layer has the bare name and numbering starts at 1 with the second. With 12
      // materials the width is 2, giving Object, Object_01 and on to Object_11.
      my_sprintf(name, sizeof name, "%s_%0*d", base, width, counter++);
    }
    tag_DXF_LAYER* l = Make_Layer(name, &mat);
    if (!l) {
      ++v_.errorCount;
      break;
    }
    // The maps go from file number to chunk number, with -1 for not yet used. They start afresh
    // for each material, so a point or edge shared by two materials is copied into both chunks.
    std::vector<int> pmap(points.size(), -1), emap(edges.size(), -1), vl;
    std::vector<Edge> el;
    // Numbers are handed out at first use: points 8, 3, 8 become 0, 1, 0.
    auto usePoint = [&](int p) {
      if (pmap[size_t(p)] < 0) {
        pmap[size_t(p)] = int(vl.size());
        vl.push_back(p);
      }
      return pmap[size_t(p)];
    };
    auto useEdge = [&](int e) {
      if (emap[size_t(e)] < 0) {
        emap[size_t(e)] = int(el.size());
        // Taking an edge also takes its two end points, so an edge never refers to a vertex
        // missing from the chunk.
        el.push_back({usePoint(edges[size_t(e)].a), usePoint(edges[size_t(e)].b)});
      }
      return emap[size_t(e)];
    };
    if (first) {
      // Loose points come first, then loose edges. A loose edge may still end on points that faces
      // of another material use, and those are copied here as well.
      for (size_t i = 0; i < points.size(); ++i)
        if (!usedPoint[i]) usePoint(int(i));
      for (size_t i = 0; i < edges.size(); ++i)
        if (!usedEdge[i]) useEdge(int(i));
    }
    std::vector<std::array<int, 6>> fl;
    for (int fi : list) {
      const Sculpt_Face& f = d_.faces[size_t(fi)];
      int k[3];
      Corners(f.slots, k);
      // The edges are taken before the corners, so corners found from them already have numbers;
      // only the zero fallback can bring in a further point.
      const int e0 = useEdge(f.slots[0]), e1 = useEdge(f.slots[1]), e2 = useEdge(f.slots[2]);
      fl.push_back({e0, e1, e2, usePoint(k[0]), usePoint(k[1]), usePoint(k[2])});
    }
    if (!Make_Chunk(l, vl, el, fl)) {
      // Layers and chunks finished for earlier materials stay in the model; the error count tells
      // the caller that the rest is absent.
      ++v_.errorCount;
      break;
    }
    first = false;
  }
}

void Sculpt_Builder::Build(const std::map<Mat, std::vector<int>>& groups, const char* base, int width) {
  if (d_.points.empty() && d_.faces.empty()) return;
  if (groups.size() > 1) {
    Build_Per_Material(groups, base, width);
    return;
  }
  // One layer holds everything as read.
  tag_DXF_LAYER* l = Make_Layer(base, groups.empty() ? nullptr : &groups.begin()->first);
  // The identity list keeps chunk numbers equal to file numbers, which is why the edges and slots
  // can be passed on unchanged.
  std::vector<int> all(d_.points.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
  std::vector<std::array<int, 6>> fl;
  // After a damaged file the points and edges read so far are still built, but without faces.
  if (v_.errorCount == 0)
    for (const Sculpt_Face& f : d_.faces) {
      int k[3];
      Corners(f.slots, k);
      fl.push_back({f.slots[0], f.slots[1], f.slots[2], k[0], k[1], k[2]});
    }
  if (!l || !Make_Chunk(l, all, d_.edges, fl)) ++v_.errorCount;
}
}  // namespace

void TRwsc::Read_SC_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindSculpt)) return;
  // The whole file, held by the input buffer until the read is done.
  const uint8_t* data = inBuf_.base;
  const size_t size = inBuf_.base ? size_t(inBuf_.size) : 0;
  // Repeats the signature test on the loaded bytes, since the chunk parser starts at offset 12
  // without looking at the header. A mismatch ends the read with no message.
  if (size < 12 || std::memcmp(data, "FORM", 4) || std::memcmp(data + 8, "SC3D", 4)) return;

  Sculpt_Data d;
  Parse_Sculpt_Chunks(v, data, size, &d);
  // Faces live on their edges; without any edge they cannot be kept.
  if (d.edges.empty()) d.faces.clear();
  std::map<Mat, std::vector<int>> groups;
  for (size_t i = 0; i < d.faces.size(); ++i) groups[d.faces[i].mat].push_back(int(i));
  // An error during parsing also empties the groups, which sends Build down its single-layer path.
  if (groups.empty() || v.errorCount) groups.clear();
  const size_t changes = groups.empty() ? 0 : groups.size() - 1;
  // The highest suffix equals the number of layers after the first, so its digit count makes all
  // suffixes equally wide: 10 groups need 1 digit, 11 need 2.
  const int width = changes < 10 ? 1 : changes < 100 ? 2 : changes < 1000 ? 3 : changes < 10000 ? 4 : changes < 100000 ? 5 : 6;
  const char* base = v.defaultObjectName[0] ? v.defaultObjectName : "Object";
  Sculpt_Builder builder(v, d);
  builder.Build(groups, base, width);
  // The layers made here (and any layer still without one) take the DXF
  // colour nearest to their diffuse colour.
  if (m->firstDXF)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (builder.Made().count(l) || l->origLD.colorNumber <= 0 || l->origLD.colorNumber > 255)
        v.Model().Set_origLD_ColorNumber(l);
  Mesh_InMsg(v, ".");
}

// Checks all three counts, so a model over several limits gets a message and an error for each. A
// count equal to kMaxCount passes. The totals are 64-bit and must be checked before Write_SC_File
// narrows them to 32-bit chunk sizes.
bool TRwsc::Within_Limits(const char* path, int64_t points, int64_t edges, int64_t faces) {
  TVexaBase& v = *vexa_;
  const char* what[3] = {"Too Many Points", "Too Many Edges", "Too Many Faces"};
  const char* label[3] = {"Points", "Edges", "Faces"};
  const int64_t count[3] = {points, edges, faces};
  bool within = true;
  for (int i = 0; i < 3; ++i)
    if (count[i] > kMaxCount) {
      char text[1200];
      my_sprintf(text, sizeof text, "%s\n%s\n%s = %lld; a Sculpt file holds at most %d.\nNothing was written.",
                 path ? path : "", what[i], label[i], static_cast<long long>(count[i]), kMaxCount);
      v.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
      ++v.errorCount;
      within = false;
    }
  return within;
}

void TRwsc::Write_SC_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!Mesh_Begin_Write(v, path, first)) return;
  if (v.currentModel->demActive) return Write_SC_Grid(path);
  // Layers over the format's limits may be divided; a refusal ends the write.
  v.Meshops().Check_Split_DXF_Data(first);
  if (v.errorCount) return;
  // Mesh chunks of the layers that are on, in layer order; then, when lines
  // are saved, their line chunks.
  std::vector<tag_DXF_DATA*> chunks, lines;
  int64_t P = 0, E = 0, F = 0;
  // Lets both passes below walk layer by layer without searching the whole chunk list each time.
  const TChunksByLayer byLayer(first);
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    for (tag_DXF_DATA* c : byLayer.Of(l))
      if (c->vertexs && c->vertexCount > 0 && c->faces) {
        chunks.push_back(c);
        P += c->vertexCount;
        E += c->edgeCount;
        F += c->faceCount;
      }
  }
  if (v.set.out.saveLines)
    for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
      if (!l->display) continue;
      // Chunks with faces are excluded, so no chunk lands in both lists and is written twice.
      for (tag_DXF_DATA* c : byLayer.Of(l))
        if (c->vertexs && c->vertexCount > 0 && !c->faces && c->edges && c->edgeCount > 0) {
          lines.push_back(c);
          P += c->vertexCount;
          E += c->edgeCount;
        }
    }
  if (!Within_Limits(path, P, E, F)) return;
  std::string out;
  TByteWriter bytes(out, TByteWriter::kBigEndian);
  // The 28 is 4 bytes for SC3D plus three chunk headers of 8; the FORM header itself is not
  // counted. One triangle with 3 points and 3 edges gives 36 + 24 + 16 + 28 = 104, in a file of
  // 112 bytes. All chunk sizes are even, so no padding is needed.
  bytes.Chunk("FORM", uint32_t(12 * P + 8 * E + 16 * F + 28));
  bytes.Bytes("SC3D", 4);
  bytes.Chunk("VERT", uint32_t(12 * P));
  for (const auto* list : {&chunks, &lines})
    for (tag_DXF_DATA* c : *list)
      for (int i = 0; i < c->vertexCount; ++i) {
        // The output transform: minus the centre point, times the scale factors.
        tag_FVECTOR p = {};
        v.Io().Scale_FVector_By_OutFactor(&p, Get_Vertex(c->vertexs, i));
        // Whole units, said after the save with what it left out.
        const double held[3] = {p.x, p.y, p.z};
        int32_t put[3];
        v.Io().pointsMoved.Whole_Units(held, put);
        for (int32_t n : put) bytes.I32(n);
      }
  bytes.Chunk("EDGE", uint32_t(8 * E));
  // Offset of the current chunk's first vertex in the file. This loop must visit chunks in the
  // same order as the VERT loop: after a chunk of 4 vertices, the next one's vertex 0 is written
  // as 4.
  int base = 0;
  for (const auto* list : {&chunks, &lines})
    for (tag_DXF_DATA* c : *list) {
      for (int i = 0; i < c->edgeCount; ++i) {
        tag_EDGE* e = Get_Edge(c->edges, i);
        bytes.I32(e->startVertex + base);
        bytes.I32(e->endVertex + base);
      }
      base += c->vertexCount;
    }
  bytes.Chunk("FACE", uint32_t(16 * F));
  // Restarts for the faces. Line chunks can be left out because their vertices follow those of all
  // mesh chunks and shift none of these offsets.
  base = 0;
  for (tag_DXF_DATA* c : chunks) {
    const tag_LAYERDATA& ld = c->layer->origLD;
    uint8_t rgb[3];
    // Clamped before the cast, as a value beyond a byte's range has no defined conversion. Adding
    // 0.5 rounds to nearest: 0.5 becomes 128.
    for (int k = 0; k < 3; ++k) rgb[k] = uint8_t(std::clamp(ld.diffuseRGB[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int k = 0; k < 3; ++k) bytes.I32(f->verts[k] + base);
      bytes.Bytes(rgb, 3);
      bytes.U8(uint8_t((ld.smooth ? 0x80 : 0) | (ld.scTexture & 0x7f)));
    }
    base += c->vertexCount;
  }
  // The whole file is made in memory and goes out in one write.
  TExportScope file(v);
  // Opened only now, so a refusal by the split or the limits leaves an existing file at this path
  // untouched.
  if (!file.Open(path, TExportScope::kDirect)) {
    ++v.errorCount;
    return;
  }
  Mesh_OutMsg(v, "Writing Sculpt File");
  const int64_t r = v.Io().MyFileWrite(file.Handle(), out.data(), int64_t(out.size()));
  v.lastWriteResult = r;
  // A short write counts as an error, and the saved file name is then left as it was.
  if (r != int64_t(out.size())) ++v.errorCount;
  if (v.errorCount == 0) my_strcpy(Mesh_SavedFileName(v), 260, path);
  file.Close();
  Mesh_OutMsg(v, ".");
}
