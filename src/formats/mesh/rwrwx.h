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

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TRwrwx {
public:
  explicit TRwrwx(TVexaBase* core);
  ~TRwrwx();
  TRwrwx(const TRwrwx&) = delete;
  TRwrwx& operator=(const TRwrwx&) = delete;

  void Read_RWX_File(const char* path);
  void Write_RWX_File(const char* path, tag_DXF_DATA* first);
  // Material statements of one layer, only those that changed; firstWritten 0
  // starts from the defaults. The texture statements come with them.
  void Write_RWX_Material(uint64_t stream, int firstWritten, tag_DXF_LAYER* layer, int level);
  void Write_RWX_Texture(uint64_t stream, tag_DXF_LAYER* layer, int level);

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
  void Begin_Clump(const std::string& name);
  void End_Clump();
  void Finish_Clump(Clump* c);
  tag_DXF_LAYER* Alloc_RWX_Layer(Clump* c);
  void Add_Face(const std::vector<int>& corners, int tag);
  void Solid(const std::vector<std::string>& words);
  void Fail(const char* why);
  Matrix Ctm() const;

  void Write_Body(uint64_t stream, tag_DXF_DATA* first, int level);
  void Write_RWX_Grid(uint64_t stream, int level);
  // The merged object of several materials as one clump.
  void Write_One_Object(uint64_t stream, tag_DXF_DATA* first, int level);
  void Write_Layer(uint64_t stream, tag_DXF_DATA* first, tag_DXF_LAYER* layer, int level, int* base, bool clump);
  void Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int level, bool force);
  void Write_Tree(uint64_t stream, tag_DXF_DATA* first, tag_DXF_LAYER* parent, int level, int depth);
  int64_t Line(uint64_t stream, int level, const char* text);

  TVexaBase* vexa_;
  int errors_ = 0;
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
  Material lastWritten_;
  bool haveLastWritten_ = false;
  int oneObject_ = 0;
};

extern TRwrwx* rwrwx;
