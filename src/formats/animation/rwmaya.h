// The Maya and Alias RTG service object. Created once by the core and kept
// in the global `rwmaya`. Writes Maya ASCII scenes (a script Maya runs on
// opening, so every name and path it writes is made harmless first) and
// reads Alias RTG files.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/kit/line_writer.h"
#include "io/inmem_buffer.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;
struct tag_CONNECT;
struct TLayerTreeNode;

class TRwmaya {
 public:
  explicit TRwmaya(TVexaBase* core) : vexa_(core) {}
  ~TRwmaya() = default;
  TRwmaya(const TRwmaya&) = delete;
  TRwmaya& operator=(const TRwmaya&) = delete;

  void Write_MA_File(const char* path, tag_DXF_DATA* first);
  // The root node name: '_' before a name that does not start with a
  // letter or '_', the first letter upper case and later ones lower, '-'
  // to '_'; quotes, backslashes and control characters become '_'.
  static void Check_Name(const char* name, char* out, int size);

  // Grid callbacks: one scaled vertex, one edge, one cell as two face records.
  void Write_MA_Vertex(uint64_t stream, const tag_FVECTOR* vertex);
  void Write_MA_Edge(uint64_t stream, int a, int b);
  void Write_MA_Grid_Face(uint64_t stream, const int* first, const int* second, int withUV);

  // RTG input.
  int Is_It_RTG(uint64_t stream);
  void Read_RTG_File(const char* path);

  // Items per continuation line of a ranged value list.
  enum List_Kind { kVertices, kEdges, kUVs, kFaces };

 private:
  // ---- the file (ma_writer.cpp)
  int64_t Write_Buffer(uint64_t stream, int indent);
  TLineRoutine Line{this, &vexa_, 2, [](void* w, uint64_t s, int l) { static_cast<TRwmaya*>(w)->Put_Line(s, l); }};
  void Put_Line(uint64_t stream, int indent);
  bool Failed() const;
  const char* Num(int slot, const char* pattern, double value);
  void Write_Head(uint64_t stream);
  void Write_MA_Objects(uint64_t stream, tag_DXF_DATA* first);
  void Write_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, const char* parentName);
  void Write_Materials_And_Scene(uint64_t stream, tag_DXF_DATA* first);
  void Write_Texture_Files(uint64_t stream);
  bool Mesh_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  bool Point_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  bool Textured(tag_DXF_LAYER* layer, tag_DXF_DATA* first);

  // ---- shapes and value lists (ma_shapes.cpp)
  void Write_Transform(uint64_t stream, const char* name);
  void Write_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool ownTransform);
  void Write_PointCloud(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool ownTransform);
  void Start_List(List_Kind kind, int64_t total);
  void Add_Item(uint64_t stream, const char* item);
  void Number_Edges(tag_DXF_DATA* chunk);
  // The signed side numbers of a face, or false when it cannot be written.
  bool Face_Sides(tag_DXF_DATA* chunk, int faceIndex, int64_t offset, int64_t sides[4], int* count);
  void Write_Face_Line(uint64_t stream, const int64_t* sides, int count, const int64_t* uvs);
  int64_t Layer_Edges(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  int64_t Layer_Faces(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  void Write_MA_VertNormals(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  void Write_Points(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t total);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};  // the whole RTG file while it is read
  char baseName_[256] = {};
  char extension_[256] = {};
  char rootName_[256] = {};
  char outPath_[260] = {};
  int objectCount_ = 0;
  bool quads_ = false;      // quad pairs written as four-sided faces
  bool hierarchy_ = false;  // transforms along the layer tree
  int cloudColor_ = 0;
  int normals_ = 0;
  char numText_[8][40] = {};

  // The value list being written.
  List_Kind kind_ = kVertices;
  int64_t total_ = 0, rangeSize_ = 0, start_ = 0, end_ = 0, written_ = 0, onLine_ = 0;
  bool ranged_ = false, header_ = false;

  // The edge numbers of the chunk's edges as written: -1 for an edge left
  // out (a quad's diagonal, or one whose ends are not two vertices).
  std::vector<int32_t> edgeNumbers_;
  const tag_DXF_DATA* numbered_ = nullptr;

  // A grid's edges, as the grid output hands them over.
  std::vector<int32_t> gridEdges_;  // pairs of vertex numbers
  int64_t gridEdgeRoom_ = 0;
  std::vector<tag_DXF_LAYER*> texturedLayers_;
};

extern TRwmaya* rwmaya;
