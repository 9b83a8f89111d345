// The DirectX service object. Created once by the core and kept in the
// global `rwdirectx`. Writes ".x" files in the text or the binary token
// encoding (version 3.3, 32-bit floats): layers become frames, flat or
// along the layer tree, each with its mesh, normals, texture coordinates
// and materials; an elevation grid is one mesh streamed by the grid output.
// Reading is refused: the format is identified only.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/kit/line_writer.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;
struct tag_POYNT;
struct TLayerTreeNode;
struct tag_SEQ_JOINT;

class TRwdirectx {
 public:
  explicit TRwdirectx(TVexaBase* core) : vexa_(core) {}
  ~TRwdirectx() = default;
  TRwdirectx(const TRwdirectx&) = delete;
  TRwdirectx& operator=(const TRwdirectx&) = delete;

  int Is_It_DirectX(uint64_t stream);
  void Write_DirectX_File(const char* path, tag_DXF_DATA* first);

  // Grid callbacks: one scaled vertex, one quad of output vertex numbers.
  void Write_DirectX_Vertex(uint64_t stream, const tag_FVECTOR* vertex);
  void Write_DirectX_Quad(uint64_t stream, const int* quad);

  // Binary token codes of the file format.
  enum Token : uint16_t {
    kName = 1,
    kString = 2,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kSemicolon = 20,
  };

 private:

  // ---- the file and its frames
  void Write_Setup(tag_DXF_DATA* first);
  void Write_FileHeader(uint64_t stream);
  void Write_Header(uint64_t stream, int indent);
  void Write_Objects(uint64_t stream, tag_DXF_DATA* first, int indent);
  void Write_DirectX_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int indent,
                          const tag_POYNT& parent);
  void Write_Frame(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  void Write_Matrix(uint64_t stream, int indent, double tx, double ty, double tz);
  tag_DXF_DATA* Start_One_Object(const char* path, tag_DXF_DATA* first);
  bool Layer_Writes(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  // Each written layer's frame offset (pivot minus parent point), for the key frames.
  void Keep_Frame_Offset(tag_DXF_LAYER* layer);
  const double* Frame_Offset_Of(const tag_DXF_LAYER* layer) const;
  bool Has_Frame(const tag_DXF_LAYER* layer) const;
  void Set_Layer_UV(tag_DXF_LAYER* layer, tag_DXF_DATA* first);

  // ---- key frames (dx_anim.cpp)
  void Write_AnimationSet(uint64_t stream, int indent);
  void Count_Keys();
  void Count_Stage_Keys();
  bool Rotation_Key_At(const tag_DXF_LAYER* layer, int i) const;
  // The animation set's name as typed, made a name a loader reads: a space,
  // brace or semicolon in it would end the name or the block early.
  void AnimSet_Name(const char* typed, char* out, uint64_t size) const;
  void Write_JointFrames(uint64_t stream, TLayerTreeNode* node, int indent);
  void Write_JointRotations(uint64_t stream, tag_DXF_LAYER* layer, int indent);
  void Write_JointPositions(uint64_t stream, tag_DXF_LAYER* layer, int indent);
  void Write_Position_Key(uint64_t stream, int indent, int64_t time, const double* p, bool last);

  // ---- mesh blocks (dx_mesh.cpp)
  void Write_Mesh(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  void Write_MeshNormals(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t faces,
                         int64_t listLength, int indent);
  void Write_MeshTextureCoords(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t count,
                               int indent);
  void Write_MeshMaterialList(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t faces,
                              int indent);
  void Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int indent);
  bool Is_Grid_Layer(const tag_DXF_LAYER* layer) const;
  void Write_Face(uint64_t stream, int indent, int n, const int64_t* corners, bool more);
  bool Quads_In(tag_DXF_DATA* chunk) const;

  // ---- encoding (dx_tokens.cpp)
 public:
  // One line of text at the indent (two spaces a level unless NoIndent),
  // ended by CR LF; nothing in binary.
  // Lines of the text form only.
  TLineRoutine Line{this, &vexa_, 2,
                    [](void* w, uint64_t s, int l) { static_cast<TRwdirectx*>(w)->Write_Buffer(s, l); },
                    [](const void* w, const TVexaBase&) {
                      const auto* x = static_cast<const TRwdirectx*>(w);
                      return !x->textMode_ || x->Failed();
                    }};
  // The line end alone in text; nothing in binary.
  void Write_BlankLine(uint64_t stream);
  int64_t Write_Buffer(uint64_t stream, int indent);
  // "Head name {" in text; the name tokens and an opening brace in binary.
  void Open_Block(uint64_t stream, int indent, const char* head, const char* name);
  void Close_Block(uint64_t stream, int indent);
  int64_t Write_TokenOnly(uint64_t stream, uint16_t token);
  int64_t Write_Token_Name(uint64_t stream, const char* name);
  int64_t Write_Token_String(uint64_t stream, const char* text);
  int64_t Write_Token_IntegerList(uint64_t stream, const uint32_t* values, uint32_t count);
  int64_t Write_Token_FloatList(uint64_t stream, const float* values, uint32_t count);
  int64_t Write_List_Head(uint64_t stream, uint16_t token, uint64_t count);
  int64_t Write_DWords(uint64_t stream, const uint32_t* values, uint32_t count);
  int64_t Write_Floats(uint64_t stream, const float* values, uint32_t count);
  const char* Num(int slot, const char* pattern, double value);
  // Num for the comma-separated key lists: a whole number keeps a decimal.
  const char* Key_Num(int slot, const char* pattern, double value);
  bool Failed() const;
  bool Text() const { return textMode_ != 0; }

  // Names as the heads and references write them: the frame and material
  // prefixes, or '_' before a name that does not start with a letter.
  void Frame_Name(const char* name, char* out, uint64_t size) const;
  void Material_Name(const char* name, char* out, uint64_t size) const;
  static void Mesh_Name(const char* name, char* out, uint64_t size);

  // Per-write state, read by the key-frame writer too.
  int oneObject = 0;
  char oneObjectName[256] = {};

 private:
  TVexaBase* vexa_;
  char outPath_[260] = {};
  char baseName_[256] = {};
  double frameOffset_[3] = {};
  int textMode_ = 1;
  int layersToWrite_ = 0;
  int layerUV_ = 0;
  int normals_ = 0;
  char numText_[10][40] = {};
  uint64_t gridCounter_ = 0, gridTotal_ = 0;
  int gridIndent_ = 0;
  struct Offset {
    const tag_DXF_LAYER* layer;
    double d[3];
  };
  std::vector<Offset> offsets_;
  // One key-frame write: frames up to the last that carries a key, the key
  // counts by channel, the time of one frame and the key number patterns.
  int keyFrameEnd_ = 0, keyFrames_ = 0, jointKeyFrames_ = 0;
  int stageXKeys_ = 0, stageYKeys_ = 0, altitudeKeys_ = 0, facingKeys_ = 0, stageKeys_ = 0;
  int ticksPerFrame_ = 160;
  // The joint whose rotations carry the figure's facing; null when not written.
  const tag_DXF_LAYER* facingLayer_ = nullptr;
  char rotationPattern_[40] = {}, positionPattern_[40] = {};
};

extern TRwdirectx* rwdirectx;
