// The Satellite Tool Kit service object: reads and writes STK 3D model
// files (components of primitives placed by refers from a root). Only
// polygon meshes carry geometry. Created once by the core and kept in the
// global `rwstk`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/line_writer.h"
#include "formats/shared/rwx_reader_steps.h"
#include "io/inmem_buffer.h"

class TVexaBase;
class TLayerTreeNode;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

// One primitive block: the attributes the reader keeps, and for a polygon
// mesh its points and polygons (corner lists, already in model winding).
struct tag_MDL_PRIMITIVE {
  int kind = 0;  // 1 Cylinder .. 8 Sphere, 5 PolygonMesh
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  bool hasBackface = false, backfaceCullable = false;
  bool hasFaceColor = false, hasEmission = false, hasShininess = false, hasSmooth = false;
  bool smooth = false, hasSpecularity = false, hasTranslucency = false;
  float faceColor[3] = {}, emission[3] = {};
  float shininess = 0, specularity = 0, translucency = 0;
  std::string textureRgb, textureAlpha;
  // The mesh: x, y, z, u, v per point and whether the point carries u, v.
  bool hasMesh = false, textured = false;
  std::vector<double> points;
  std::vector<rwx::Polygon> polygons;
};

struct tag_MDL_REFER_DATA {
  std::string name;
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct tag_MDL_COMPONENT {
  std::string name;
  bool root = false;
  int64_t uses = 0;
  int64_t primitivesBuilt = 0;
  int64_t nodesNamed = 0;
  bool onPath = false;
  std::vector<std::unique_ptr<tag_MDL_PRIMITIVE>> primitives;
  std::vector<tag_MDL_REFER_DATA> refers;
};

class TRwstk {
public:
  explicit TRwstk(TVexaBase* core) : vexa_(core) { line_[0] = 0; }
  ~TRwstk() = default;
  TRwstk(const TRwstk&) = delete;
  TRwstk& operator=(const TRwstk&) = delete;

  int Is_It_SatelliteToolKit(uint64_t stream);
  void Read_SatelliteToolKit_File(const char* path);
  void Write_SatelliteToolKit_File(const char* path, tag_DXF_DATA* first);
  int64_t Write_STK_Buffer(uint64_t stream, int depth);

  // Folds a Rotate (degrees about x, then y, then z) or Translate line into m.
  static void Add_Rotate_To_Matrix(double m[4][4], const double* angles);
  static void Add_Translate_To_Matrix(double m[4][4], const double* xyz);
  // base, or base_NN with the number as wide as the total needs; cleaned.
  static void Format_Name(char* out, int size, const char* base, int64_t index, int64_t total);
  // True for a colour token "%RRRGGGBBB"; rgb then holds the channels 0..1.
  static bool Read_Color(const char* token, float* rgb);

private:
  // Reading.
  void Read_STK_Line(uint64_t stream);
  void Read_Component(uint64_t stream, tag_MDL_COMPONENT* component);
  void Read_Refer(uint64_t stream, tag_MDL_REFER_DATA* refer);
  void Read_Primitive(uint64_t stream, tag_MDL_PRIMITIVE* primitive);
  void Read_Texture(uint64_t stream, tag_MDL_PRIMITIVE* primitive);
  // The lines of one data block, end to end in one buffer, each ended by a 0.
  struct Data_Lines {
    std::string text;
    std::vector<size_t> starts;
    size_t size() const { return starts.size(); }
    bool empty() const { return starts.empty(); }
    const char* operator[](size_t i) const { return text.data() + starts[i]; }
  };
  void Read_Data_Lines(uint64_t stream, int64_t count, const char* block, Data_Lines* lines);
  void Build_Polygon_Mesh(tag_MDL_PRIMITIVE* primitive, const Data_Lines& data, const Data_Lines& dataTx,
                          const Data_Lines& polys, int64_t numVerts, int64_t numPolys);
  tag_MDL_COMPONENT* Find_Component(const std::string& name);
  void Assemble_Component(tag_MDL_COMPONENT* component, const double a[4][4], TLayerTreeNode* parent, int pass);
  void Do_Simple_Assembly();
  void Do_Primitive_List(tag_MDL_COMPONENT* component, bool apply, const double a[4][4], TLayerTreeNode* node,
                         int pass);
  tag_DXF_LAYER* Add_Primitive_Mesh(tag_MDL_PRIMITIVE* primitive, const char* name, int64_t index, int64_t total,
                                    bool apply, const double a[4][4]);
  bool Count_Copy();

  // Writing.
  void Get_MainBodyName(const char* baseName);
  void Write_STK_PolygonMesh(const char* path, uint64_t stream, tag_DXF_DATA* first);
  void Write_STK_MainBody(uint64_t stream, tag_DXF_DATA* first);
  void Write_STK_BoundRadius(uint64_t stream, tag_DXF_DATA* first);
  // An error counted stops the lines; a failed write alone does not.
  TLineRoutine Line{this, &vexa_, 4,
                    [](void* w, uint64_t s, int l) { static_cast<TRwstk*>(w)->Write_STK_Buffer(s, l); },
                    [](const void*, const TVexaBase& v) { return v.errorCount != 0; }};
  bool Written_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  // Set up as an empty line only: clearing it whole would cost fresh pages at start-up.
  char line_[32768];
  std::vector<std::unique_ptr<tag_MDL_COMPONENT>> components_;
  std::vector<tag_DXF_LAYER*> smoothLayers_;
  int64_t copies_ = 0;
  int assembleDepth_ = 0;  // components on the current placement path
  int depth_ = 0;
  char mainBodyName_[80] = {};
  char number_[6][40] = {};
};

extern TRwstk* rwstk;
