// The Wavefront service object: reads OBJ files with their MTL material
// libraries (one layer per material) and writes OBJ with an MTL library.
// Created once by the core and kept in the global `rwwft`.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "io/inmem_buffer.h"
#include "model/memory.h"
#include "model/records.h"
#include "model/spare_pages.h"
#include "platform/rtl/paths.h"
#include "textures/texture_types.h"

class TVexaBase;
class TMy_UV_List;
class TMy_VNORM_List;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

// One corner as read: vertex, texture-coordinate and normal numbers from 0.
struct tag_WFT_CORNER {
  int32_t vertex, texel, normal;
};
// The vertex number of a corner written as 0 (or with no number at all):
// it names no vertex, and its face is left out as one past the count is.
constexpr int32_t kWftNoVertex = -1;
// A corner of a file with normals that names none: its face takes its own
// flat normal, not another face's.
constexpr int32_t kWftNoNormal = -1;

// Storage that grows in blocks and never moves what it holds: a read of
// millions of faces allocates a few dozen blocks instead of a record each.
// Blocks grow fourfold up to 64 KB, then come a huge page each, as
// untouched zero pages. With `smallRecycled` false, only blocks of the
// largest size take recycled pages: a list freed whole before the model is
// built gives back only whole huge pages, which the blocks made next take
// in place, and nothing that would stay kept beside them.
template <class T, bool smallRecycled = true>
class Wft_Blocks {
public:
  // n contiguous new elements, or null when memory fails.
  T* Take(size_t n) {
    if ((blocks_.empty() || blocks_.back().used + n > blocks_.back().size) && !New_Block(n)) return nullptr;
    Block& b = blocks_.back();
    T* at = b.data.get() + b.used;
    b.used += n;
    count_ += n;
    b.ahead.Reach(uint64_t(b.used) * sizeof(T));
    return at;
  }
  // The pages of the last block past what it holds go back to the system:
  // a huge page made them resident, and nothing more is taken. They read as
  // zero, as they were.
  void Trim_Last() {
    if (blocks_.empty() || blocks_.back().size != kLargest) return;
    Block& b = blocks_.back();
    Model_Pages_Behind tail;
    tail.Start(b.data.get() + b.used, (b.size - b.used) * sizeof(T), 0);
    tail.Upto((b.size - b.used) * sizeof(T));
  }
  // The element taken last, or null.
  T* Last() {
    return blocks_.empty() || !blocks_.back().used ? nullptr : blocks_.back().data.get() + blocks_.back().used - 1;
  }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void clear() {
    blocks_.clear();
    count_ = 0;
    front_ = 0;
  }
  template <class F>
  void ForEach(F f) {
    for (Block& b : blocks_)
      for (size_t i = 0; i < b.used; ++i) f(b.data[i]);
  }
  // As ForEach, each block given back to the system once visited (not kept
  // for the next blocks), so that what the visits make does not add to what
  // the list holds; the list is empty afterwards.
  template <class F>
  void Drain(F f) {
    for (; front_ < blocks_.size(); ++front_) {
      Block& b = blocks_[front_];
      for (size_t i = 0; i < b.used; ++i) f(b.data[i]);
      Give_Back(b);
    }
    clear();
  }
  // The runs taken, read back in the order they were taken: a run of n
  // lies whole in one block, so one that does not fit what is left of a
  // block's used part starts the next block. With `giveBack` the blocks
  // passed are given back, and the last block's pages go back to the
  // system behind the reader: nothing made later would take them.
  class Reader {
  public:
    Reader(Wft_Blocks& list, bool giveBack) : list_(list), giveBack_(giveBack), block_(list.front_) {}
    const T* Next(size_t n) {
      for (; block_ < list_.blocks_.size(); ++block_, at_ = 0) {
        Block& b = list_.blocks_[block_];
        if (at_ + n <= b.used) {
          const bool last = giveBack_ && block_ + 1 == list_.blocks_.size();
          if (last && at_ == 0) behind_.Start(b.data.get(), b.used * sizeof(T), kBehindStep);
          const T* p = b.data.get() + at_;
          if (last && (at_ * sizeof(T)) % kBehindStep < n * sizeof(T)) behind_.Upto(at_ * sizeof(T));
          at_ += n;
          return p;
        }
        if (giveBack_) Give_Back(b), list_.front_ = block_ + 1;
      }
      return nullptr;
    }

    // The block the last run came from.
    size_t Block_Index() const { return block_; }

  private:
    static constexpr size_t kBehindStep = size_t(16) << 10;
    Wft_Blocks& list_;
    bool giveBack_;
    size_t block_, at_ = 0;
    Model_Pages_Behind behind_;
  };

private:
  // One list per material: a file of thousands of materials with a face or
  // two each must not zero a large block for each.
  // Blocks of a huge page at most: those the builder has passed lend their
  // pages to the work faces it is making.
  static constexpr size_t kFirst = 16, kSmall = (size_t(64) << 10) / sizeof(T), kLargest = (size_t(2) << 20) / sizeof(T);
  struct Block {
    Model_Block<T> data;
    size_t size, used;
    Model_Pages_Ahead ahead;
  };
  // Its pages are kept for the blocks made next (the work faces).
  static void Give_Back(Block& b) { b.data.reset(); }
  // A block after the last, with room for n at least; false when memory fails.
  [[gnu::noinline]] bool New_Block(size_t n) {
    // Fourfold up to a few pages, then a huge page: the blocks between would
    // be too small to lend their pages and too large to matter little.
    size_t size = blocks_.empty() ? kFirst : 4 * blocks_.back().size <= kSmall ? 4 * blocks_.back().size : kLargest;
    if (size < n) size = n;
    void* room = smallRecycled || size == kLargest ? Model_Calloc_Recycled(uint64_t(size) * sizeof(T))
                                                   : std::calloc(size, sizeof(T));
    Block b{Model_Block<T>(static_cast<T*>(room)), size, 0, {}};
    if (!b.data) return false;
    b.ahead.Start(b.data.get(), uint64_t(size) * sizeof(T));
    try {
      blocks_.push_back(std::move(b));
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  std::vector<Block> blocks_;
  size_t count_ = 0;
  size_t front_ = 0;  // the blocks before it are given back
};

struct tag_WFT_POINT {
  double x, y, z;
};

// How a face's corners are kept in its list's corner numbers, in file
// order: most files give each corner a vertex number only, or the same
// number three times, and need not keep three numbers a corner.
enum : uint8_t {
  kWftVertexOnly,  // one number a corner; no texture or normal numbers
  kWftSameThree,   // one number a corner, its texture and normal number too
  kWftThree,       // vertex, texture and normal number a corner
};

// One face as read, or a run of faces alike but for their corners, which
// follow each other in the corner list.
struct tag_WFT_FACE {
  int32_t cornerCount;
  int32_t group;  // the group name in force, an index into the read's group names
  uint32_t hasTexels : 1;
  uint32_t line : 1;
  uint32_t numbers : 2;  // one of kWftVertexOnly..kWftThree
  uint32_t alike : 28;   // faces after this one that the record stands for
  static constexpr uint32_t kMostAlike = (uint32_t(1) << 28) - 1;
  bool Alike(const tag_WFT_FACE& o) const {
    return cornerCount == o.cornerCount && group == o.group && hasTexels == o.hasTexels && line == o.line &&
           numbers == o.numbers;
  }
};
static_assert(sizeof(tag_WFT_FACE) == 12);

// The faces of one kind of one material, with their corners. Only their
// largest blocks take and give back the page store's pages: the smaller ones
// go back to the system as soon as they are passed.
struct tag_WFT_FACE_LIST {
  Wft_Blocks<tag_WFT_FACE, false> faces;
  Wft_Blocks<int32_t, false> corners;
  bool empty() const { return faces.empty(); }
  void clear() {
    faces.clear();
    corners.clear();
  }
};

// The work vertices a chunk's faces use, noted as the faces are made.
struct Wft_Used_Vertices {
  int lo = INT_MAX, hi = -1;
  std::vector<uint64_t> bits;  // one for each work vertex
  // Room for `count` vertices, none noted; false when memory fails.
  bool Start(int count) {
    Clear();
    try {
      if (bits.size() < (size_t(count) + 63) / 64) bits.assign((size_t(count) + 63) / 64, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  void See(int i) {
    lo = std::min(lo, i);
    hi = std::max(hi, i);
    if (uint64_t(uint32_t(i)) < 64 * uint64_t(bits.size())) bits[size_t(i) >> 6] |= uint64_t(1) << (i & 63);
  }
  bool Has(int i) const { return (bits[size_t(i) >> 6] >> (i & 63)) & 1; }
  // How many are noted.
  uint64_t Count() const {
    uint64_t n = 0;
    const int64_t top = std::min<int64_t>(hi, 64 * int64_t(bits.size()) - 1);
    for (int64_t w = std::max(lo, 0) >> 6; w <= (top >> 6) && top >= 0; ++w)
      n += uint64_t(__builtin_popcountll(bits[size_t(w)]));
    return n;
  }
  // Only the words noted since the last clear are cleared.
  void Clear() {
    const int64_t top = std::min<int64_t>(hi, 64 * int64_t(bits.size()) - 1);
    for (int64_t w = std::max(lo, 0) >> 6; w <= (top >> 6) && top >= 0; ++w) bits[size_t(w)] = 0;
    lo = INT_MAX;
    hi = -1;
  }
};

struct tag_WFT_MATERIAL_ID {
  char name[80];
  // The name as "usemtl" gave it, whole (only a leading '_' dropped):
  // materials whose names differ in letter case, punctuation or past the
  // 79th character stay apart.
  std::string written;
  tag_WFT_FACE_LIST lineFaces;
  tag_WFT_FACE_LIST polygonFaces;
  int64_t lineEdgeBudget, polygonEdgeBudget, triangleBudget;
  // Faces of four or more corners among polygonFaces.
  int64_t largerPolygons;
};

// Edge estimate of a face of n corners.
inline int64_t Wft_Edge_Estimate(int n) { return n == 2 ? 1 : n == 3 ? 3 : n == 4 ? 5 : 2 * int64_t(n) + 2; }

// Room for one more face `face` of a list, `words` corner numbers long,
// joined to the record before when that one is alike; null when memory fails.
inline int32_t* Wft_Add_Face(tag_WFT_FACE_LIST& list, const tag_WFT_FACE& face, size_t words, bool* recordFailed) {
  *recordFailed = false;
  int32_t* corners = list.corners.Take(words);
  if (!corners) return nullptr;
  tag_WFT_FACE* f = list.faces.Last();
  if (f && f->Alike(face) && f->alike < tag_WFT_FACE::kMostAlike) {
    ++f->alike;
  } else if ((f = list.faces.Take(1))) {
    *f = face;
  } else {
    *recordFailed = true;
    return nullptr;
  }
  return corners;
}

// One material of an MTL library.
struct tag_WFT_MATERIAL {
  float specularExponent;
  float dissolve;
  int32_t illumination;
  float diffuse[3], ambient[3], specular[3];
  char texturePath[260];
  char name[80];
  std::string written;  // as "newmtl" gave it, as tag_WFT_MATERIAL_ID's
};

class TRwwft {
public:
  explicit TRwwft(TVexaBase* core);
  ~TRwwft();
  TRwwft(const TRwwft&) = delete;
  TRwwft& operator=(const TRwwft&) = delete;

  int Is_It_Wavefront(uint64_t stream);
  void Read_WFT_File(const char* path);
  void Read_WFT_Line(uint64_t stream, tag_INMEM_BUFFER* buffer);
  static void Remove_Comment_From_Line(char* text);
  int Add_Material_ID(const char* name, const char* written = nullptr);
  void Read_MTL_File(const char* objPath);
  void Copy_Materials_To_Layers();
  void Set_Material(const tag_WFT_MATERIAL* material, tag_DXF_LAYER* layer);
  void Build_Geometry();
  void Build_Mesh(tag_WFT_MATERIAL_ID* material);

  void Write_WFT_File(const char* path, tag_DXF_DATA* first);
  int64_t Write_WFT_Buffer(uint64_t stream, int indent);
  int64_t Write_BlankLine(uint64_t stream);
  // One grid point's texture coordinates, called by the grid output.
  void Write_WFT_UV_From_DEM(uint64_t stream, const float* uv);

  // What the last read parsed (kept until the next read starts).
  const std::vector<std::unique_ptr<tag_WFT_MATERIAL_ID>>& Materials() const { return materials_; }
  const std::vector<tag_WFT_MATERIAL>& MtlMaterials() const { return mtlMaterials_; }
  // Off: triangles too go through the polygon builder, which the reader's
  // own triangles are checked against.
  bool directTriangles = true;
  // Off: every line is copied and read token by token, every material's
  // faces become work faces first and the reader tells the weld nothing of
  // its faces: the quick paths are checked against it.
  bool quickPaths = true;

private:
  void Reset();
  void Release();
  // The read's steps: the folder and lists set up, every line read, and
  // what was read built once the text is closed.
  void Start_WFT_Read(const char* path, uint64_t stream);
  void Read_WFT_Lines(uint64_t stream, const char* path);
  void Finish_WFT_Read();
  // A line in lineText_, by its keyword.
  void Read_Keyword_Line(uint64_t stream, const char* path);
  void Read_Group_Line();
  void Read_Usemtl_Line();
  void Read_Mtllib_Line(const char* path);
  // Up to n floats after the keyword, into c.
  void Read_Floats(uint64_t stream, float* c, int n);
  void Parse_Face(uint64_t stream);
  // The corners of one face line, kept in the current material's lists.
  void Keep_Face(const tag_WFT_CORNER* corners, int n, bool hasTexels);
  [[gnu::always_inline]] void Keep_Face_Of(const tag_WFT_CORNER* corners, int n, bool hasTexels);
  void Keep_Point(const double c[3]);
  // The next line where it lies, [*from, *to): *to is readable and holds a
  // line end or a zero byte.
  void View_WFT_Line(uint64_t stream, tag_INMEM_BUFFER* buffer, const char** from, const char** to);
  // The line into lineText_ as the keyword dispatch reads it.
  void Copy_WFT_Line(const char* from, const char* to);
  void Count_WFT_Line(uint64_t stream, tag_INMEM_BUFFER* buffer);
  // The next line of the OBJ text, counted: true when it is only viewed,
  // false when it is in lineText_ already.
  bool Next_WFT_Line(uint64_t stream, tag_INMEM_BUFFER* buffer, const char** from, const char** to);
  bool Quick_Line(const char* from, const char* to, const char* limit);
  // Up to `count` plain decimals after the keyword, into c.
  bool Quick_Numbers(const char* from, const char* to, const char* limit, double* c, int count);
  bool Quick_Face(const char* from, const char* to, const char* limit);
  // The end of the memory a viewed line lies in: up to it, bytes past the
  // line's end may be read.
  const char* Readable_End(const char* from, const char* to) const;
  // Calls f(token, length) for each token after the keyword, joined over
  // '\' continuation lines; tokens are cut out of the line text in place.
  template <class F>
  void For_Each_Token(uint64_t stream, F f);
  void Transfer_Lines(tag_DXF_LAYER* layer, tag_WFT_FACE_LIST& list);
  void Transfer_Polygons(tag_DXF_LAYER* layer, tag_WFT_FACE_LIST& list, int64_t edgeBudget, int64_t triangleBudget,
                         bool allTriangles);
  bool Make_Polygon_Chunk(tag_DXF_LAYER* layer);
  // The builder's steps: its vertex arrays, the points moved into them
  // (false, with nothing held, when memory fails); the polygon context
  // sized for the largest face; each material's chunks; all let go.
  bool Start_Work_Vertices();
  void Start_Polygon_Context();
  void Build_Materials();
  void End_Build();
  void Give_Missing_Normals();
  // The walks of Transfer_Polygons and Make_Triangle_Chunk over the faces as read.
  struct Polygon_Walk;
  struct Triangle_Walk;
  // Room to note the work vertices the faces use; false, said, when memory fails.
  bool Start_Face_Vertices();
  // Says that the chunk's edges found no room (once); false.
  bool Edges_Out_Of_Memory(uint64_t mostEdges);
  // Faces naming a vertex the file does not have are left out (counted in
  // missingVertexFaces_): one that was moved onto another vertex would be
  // a face the file does not hold.
  void Leave_Out_Missing_Vertex_Faces();
  // A material whose faces are all triangles the reader makes itself: its
  // chunk made in one walk of the faces as read. False when no chunk is made.
  bool Make_Triangle_Chunk(tag_DXF_LAYER* layer, tag_WFT_FACE_LIST& list, int triangles);
  void Write_MTL(const char* path, tag_DXF_DATA* first);
  void Write_Layers(uint64_t stream, tag_DXF_DATA* first);
  // One layer's part of Write_Layers. Vertex numbers run on through
  // *vertexOffset; the texture and normal bases are the core's.
  int Write_Layer_Vertices(uint64_t stream, const std::vector<tag_DXF_DATA*>& meshes,
                           const std::vector<tag_DXF_DATA*>& lines);
  void Write_Layer_Lists(uint64_t stream, const std::vector<tag_DXF_DATA*>& meshes);
  void Write_Layer_Faces(uint64_t stream, const std::vector<tag_DXF_DATA*>& meshes, int* vertexOffset);
  void Write_Layer_Lines(uint64_t stream, const std::vector<tag_DXF_DATA*>& lines, int* vertexOffset);
  void Write_Grid_Body(uint64_t stream);
  // Each textured chunk's corners numbered by distinct texture coordinate
  // for this write; none at all when memory for one ran short.
  void Number_Texels(tag_DXF_DATA* first);
  void Free_Texels();
  const tag_CORNER_TEXELS* Texels_Of(const tag_DXF_DATA* c) const;

  TVexaBase* vexa_;
  std::unordered_map<const tag_DXF_DATA*, tag_CORNER_TEXELS> texels_;
  tag_INMEM_BUFFER inBuf_ = {};
  // Set up as an empty line only: clearing it whole would cost fresh pages at start-up.
  char lineText_[32768];
  char objFolder_[520] = {};
  // The OBJ's folder read once for all the libraries and pictures it names.
  TFolderFinder besideObj_;
  int progressCount_ = 0;
  int lineCount_ = 0;
  int countingOff_ = 0;
  int vertexCount_ = 0, texelCount_ = 0, normalCount_ = 0;
  bool normalMissing_ = false;  // a corner of a file with normals named none
  std::vector<std::string> mtlNames_;
  std::vector<tag_WFT_MATERIAL> mtlMaterials_;
  std::vector<std::unique_ptr<tag_WFT_MATERIAL_ID>> materials_;
  // The material of each name as written.
  std::unordered_map<std::string, int> materialIndex_;
  // Each layer built and the written name of its material, for the MTL
  // materials; the layers' names may still be made unique after.
  std::vector<std::pair<tag_DXF_LAYER*, std::string>> layerMaterials_;
  int currentMaterial_ = -1;
  int faceCount_ = 0;
  // The least and greatest vertex number the faces name, and the faces left
  // out for naming vertices that are not there.
  int lowestNamed_ = INT_MAX, highestNamed_ = INT_MIN;
  int64_t missingVertexFaces_ = 0;
  // Over the faces of two or more corners: the builder's sizes.
  int largestCorners_ = 0;
  int64_t largestEdges_ = 0, cornerTriangles_ = 0;
  int groupCounter_ = 0;
  char groupName_[80] = {};
  // Group names as met; faces hold an index (0: no group).
  std::vector<std::string> groupNames_;
  int groupIndex_ = 0;
  Wft_Used_Vertices faceVertices_;
  // The corners of the face line being parsed.
  std::vector<tag_WFT_CORNER> cornerBuffer_;
  // While the last material is built; while its polygons may take the work vertices.
  bool lastBuild_ = false, vertexHandOver_ = false;
  // The model held no chunk when the read began.
  bool alone_ = false;
  // While the materials are built: every chunk with faces is made in one
  // walk (Make_Triangle_Chunk), which makes their normals unit length.
  bool unitNormals_ = false;
  // While the materials are built: one chunk alone takes faces from the
  // work vertices.
  bool oneFaceChunk_ = false;
  // Whether a material of triangles only is made into its chunk in one walk.
  bool Triangles_In_One_Walk() const;
  char materialName_[80] = {};
  // The points as read, kept in the model's recycled pages: once copied
  // to the builder they lend those pages, the smaller blocks' too, to the
  // faces it makes, which are made next.
  Wft_Blocks<tag_WFT_POINT> points_;
  TMy_UV_List* uvs_ = nullptr;
  TMy_VNORM_List* normals_ = nullptr;
  char num_[9][40] = {};
  // The polygon handed to the builder, one face at a time.
  tag_LW_COMMON context_ = {};
};

extern TRwwft* rwwft;
