// The RenderWare RWX service object: reads RWX scripts (one layer per clump
// and material, nested clumps kept as the layer hierarchy, prototypes
// instanced) and writes them back. Created once by the core and kept in the
// global `rwrwx`.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/kit/box_faces.h"
#include "model/name_index.h"
#include "platform/rtl/paths.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_LAYERDATA;
struct TLayerTreeNode;

class TRwrwx {
public:
  explicit TRwrwx(TVexaBase* core);
  ~TRwrwx();
  TRwrwx(const TRwrwx&) = delete;
  TRwrwx& operator=(const TRwrwx&) = delete;

  void Read_RWX_File(const char* path);
  void Write_RWX_File(const char* path, tag_DXF_DATA* first);

  // Nesting limits: deeper files are refused with a message.
  static constexpr int kMaxClumpDepth = 256;
  static constexpr int kMaxInstanceDepth = 32;

  struct Material {
    float rgb[3] = {0, 0, 0};
    float ambient = 0, diffuse = 0, specular = 0, opacity = 1;
    int16_t lightSampling = 0, geometrySampling = 2, textureModes = 1, materialMode = 0;
    std::string texture, mask;
  };
  struct Matrix {
    double m[4][4];
  };
  struct Clump;

  // Writer pieces; the generic writers reach them through the core's forwarders.
  int64_t Write_Buffer(uint64_t stream, int level);
  void Write_BlankLine(uint64_t stream);
  void Set_outDefaultMaterial(uint64_t stream, int level);
  void Format_outMaterials(const tag_LAYERDATA* ld);
  void Format_lastMaterials();
  void Set_prelightFlag(tag_DXF_LAYER* layer);
  void Write_RWX_Material(uint64_t stream, int firstWritten, tag_DXF_LAYER* layer, int level);
  void Write_RWX_Texture(uint64_t stream, tag_DXF_LAYER* layer, int level);
  void Write_TexBegin(uint64_t stream, tag_DXF_LAYER* layer, int bracket, int level);
  void Write_TexEnd(uint64_t stream, tag_DXF_LAYER* layer);
  void Write_RWX_ProtoSetup();
  void Write_RWX_ProtoCleanup();
  void Write_RWX_Prototypes(uint64_t stream, tag_DXF_DATA* list, int level);
  void Alloc_DummyLimb();
  void SetVertices_DummyLimb(tag_DXF_DATA* chunk);
  void Free_DummyLimb();

  // Bits of the core's RWX name flags.
  static constexpr int kNoLayerName = 4, kNoTexBegin = 8, kNameAfterClumpEnd = 16;

private:
  struct Prototype {
    std::vector<std::string> lines;
    int firstLine = 0;
  };
  void Do_rwxSetup();
  void Do_rwxCleanup();
  bool Run_Lines(const std::vector<std::string>& lines, size_t start, int lineBase, bool wholeFile);
  bool Statement(const std::vector<std::string>& words, const std::vector<std::string>& lines, size_t* index,
                 int lineBase);
  // The statement groups Statement dispatches to; each returns false when
  // the read must stop.
  bool Clump_Begin_Statement(const std::vector<std::string>& words);
  void Vertex_Statement(const std::vector<std::string>& words);
  void Face_Statement(const std::vector<std::string>& words);
  // True when the keyword was a material statement.
  bool Material_Statement(const std::vector<std::string>& words);
  // True when the keyword was a transform statement; *ok false stops the read.
  bool Transform_Statement(const std::vector<std::string>& words, bool* ok);
  bool Proto_Begin_Statement(const std::vector<std::string>& words, const std::vector<std::string>& lines,
                             size_t* index, int lineBase);
  bool Proto_Instance_Statement(const std::vector<std::string>& words);
  void Begin_Clump(const std::string& name);
  void End_Clump();
  void Finish_Clump(Clump* c);
  tag_DXF_LAYER* Alloc_RWX_Layer(Clump* c);
  void Add_Face(const std::vector<int>& corners, int tag);
  void Solid(const std::vector<std::string>& words);
  Matrix Ctm() const;

  bool Write_Body(uint64_t stream, tag_DXF_DATA* first, int level, const char* path);
  void Write_RWX_Grid(uint64_t stream, int level);
  int64_t Line(uint64_t stream, int level, const char* text);

  TVexaBase* vexa_;
  std::string folder_;  // of the file being read: pictures named without their type are looked for there
  TFolderFinder besideRwx_;  // that folder, read once for all the pictures
  int lineNumber_ = 0;
  int autoCounter_ = 0;
  int protoCounter_ = 0;
  bool ended_ = false;
  std::vector<std::unique_ptr<Clump>> clumps_;
  std::vector<Clump*> clumpStack_;
  Clump* clump_ = nullptr;
  std::vector<Matrix> matrixStack_;
  Matrix matrix_{};
  std::vector<Material> materialStack_;
  Material material_;
  int collision_ = 1;
  std::map<std::string, Prototype> protos_;
  std::vector<std::string> instancing_;  // prototypes being instanced, outermost first
  std::string nextName_;
  // Joints, the transform in force before the first clump, collision
  // nesting, transform blocks and the chunks this read made.
  void Assign_Parents();
  Matrix Place() const;
  Matrix joint_{};
  std::vector<Matrix> jointStack_;
  Matrix preModel_{};
  bool preModelPending_ = false;
  bool pelvisNaming_ = false;
  bool openingTransform_ = false;
  std::vector<int> collisionStack_;
  std::vector<tag_DXF_DATA*> made_;
  TLayerNameIndex layerNames_;  // the model's layer names while a read makes layers

  // ---- writer state ----
  void Write_RWX_Layer(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* list, bool clump, bool translate,
                       int level);
  void Write_RWX_Clump(uint64_t stream, TLayerTreeNode* node, int level, tag_DXF_DATA* list, const double* parent,
                       int parentCollision, int depth);
  void Write_Collision(uint64_t stream, tag_DXF_LAYER* layer, bool both, int level);
  bool Write_Failed() const;
  bool NameFlag(int bit) const;
  const char* Joint_Name(tag_DXF_LAYER* layer) const;
  int layersOn_ = 0;
  double clumpTranslate_[3] = {0, 0, 0};
  bool oneObjectFlag_ = false;
  bool collisionChange_ = false;
  Material outDefault_;
  char defaultTexture_[80] = {};
  char defaultTexModes_[40] = {};
  char curText_[9][40] = {};
  char lastText_[9][40] = {};
  char lastTexture_[80] = {};
  char lastTexModes_[40] = {};
  int lastMaterialMode_ = 0;
  float lastEmissive_[3] = {0, 0, 0};
  int savedAdjust_ = 0, savedHold_ = 0;
  double savedCenter_[3] = {0, 0, 0};
  bool noTexBeginForced_ = false;  // texbegin lines treated as off for one call
};

extern TRwrwx* rwrwx;
