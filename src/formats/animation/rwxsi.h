// The Softimage dotXSI service object. Created once by the core and kept in
// the global `rwxsi`. Files are identified ("xsi " header) and their
// reading refused; the writer makes a dotXSI 3.5 text file: file
// information, scene, lights, one material per layer and one model per
// layer, flat, along the layer tree or as one object, with y up. An
// elevation grid is one model streamed through the grid output.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/kit/line_writer.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FNORMAL;
struct tag_FVECTOR;
struct tag_POYNT;
struct TLayerTreeNode;

class TRwxsi {
 public:
  explicit TRwxsi(TVexaBase* core) : vexa_(core) {}
  ~TRwxsi() = default;
  TRwxsi(const TRwxsi&) = delete;
  TRwxsi& operator=(const TRwxsi&) = delete;

  int Is_It_XSI(uint64_t stream);
  void Write_XSI_File(const char* path, tag_DXF_DATA* first);

  // Grid callbacks: each writes one line at the grid indent, and only
  // while the work area holds an elevation grid.
  void Write_XSI_Vertex(uint64_t stream, const tag_FVECTOR* vertex);
  void Write_XSI_Normal(uint64_t stream, const tag_FNORMAL* normal);
  void Write_XSI_UV_From_DEM(uint64_t stream, const float* uv);
  void Write_XSI_Quad(uint64_t stream, const int* quad);

  // A name as a template head can carry it: blanks, control characters,
  // quotes, braces, commas, semicolons and backslashes become '_'.
  static void Safe_Name(char* text);

 private:
  // ---- the file and its models (xsi_writer.cpp)
  void Write_Setup(tag_DXF_DATA* first);
  void Get_Bitmap_Sizes();
  bool Write_FileHeader(uint64_t stream, int indent);
  bool Write_SI_FileInfo(uint64_t stream, int indent);
  bool Write_SI_Scene(uint64_t stream, int indent);
  bool Write_SI_CoordinateSystem(uint64_t stream, int indent);
  bool Write_SI_Angle(uint64_t stream, int indent);
  bool Write_SI_Ambience(uint64_t stream, int indent);
  bool Write_SI_Light(uint64_t stream, int indent);
  bool Write_SI_MaterialLibrary(uint64_t stream, int indent, tag_DXF_DATA* first);
  bool Write_SI_Material(uint64_t stream, tag_DXF_LAYER* layer, int indent);
  void Write_Objects(uint64_t stream, tag_DXF_DATA* first, int indent);
  void Write_XSI_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int depth,
                      const tag_POYNT& reference);
  bool Write_SI_Model(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  bool Write_SI_Transform(uint64_t stream, tag_DXF_LAYER* layer, int indent);
  tag_DXF_DATA* Start_One_Object(const char* path, tag_DXF_DATA* first);
  bool Mesh_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  bool Material_Listed(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  const char* Model_Name(const tag_DXF_LAYER* layer) const;

  // ---- meshes (xsi_mesh.cpp)
  bool Write_SI_Mesh(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  bool Write_SI_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  bool Write_SI_PolygonList(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int start, int end,
                            int indent);
  bool Write_SI_TriangleList(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int start, int end,
                             int indent);
  bool Write_Face_Lists(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool polygons, int indent);
  // The index lines of one attribute (vertex, normal, colour or texture
  // coordinate) for the faces a list covers.
  bool Write_Indexes(uint64_t stream, const std::vector<tag_DXF_DATA*>& chunks, bool polygons, int start, int end,
                     int what, int indent);
  bool Is_Grid_Layer(const tag_DXF_LAYER* layer) const;

  // ---- lines
  int64_t Write_Buffer(uint64_t stream, int indent);
  bool Write_BlankLine(uint64_t stream);
  // One line at the indent; false once a write failed or an error is counted.
  TLineRoutine Line{this, &vexa_, 2, [](void* w, uint64_t s, int l) { static_cast<TRwxsi*>(w)->Write_Buffer(s, l); }};
  bool Failed() const;
  const char* Num(int slot, const char* pattern, double value);

  TVexaBase* vexa_;
  char baseName_[256] = {};
  double nodeTranslation_[3] = {};
  int meshLayers_ = 0;
  char numText_[10][40] = {};
  int uvOut_ = 0;          // texture coordinates for the current model
  int normalsReady_ = 0;   // every mesh chunk has its normal list
  int colorsOut_ = 0;      // vertex colours for the current model
  int gridIndent_ = 0;     // where the grid callbacks write
  int gridUV_ = 0;         // the model is a textured elevation grid
  int oneObject_ = 0;
  char oneObjectName_[256] = {};
  const char* outPath_ = nullptr;
};

extern TRwxsi* rwxsi;
