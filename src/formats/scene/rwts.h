// The trueSpace service object: reads and writes ".cob"/".coa"/".scn" files
// in their binary and ASCII forms. Created once by the core and kept in the
// global `rwts`.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "io/byte_reader.h"
#include "io/inmem_buffer.h"

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_DXF_DATA;
struct TLayerTreeNode;

// One material chunk as read.
struct tag_MAT_LIST_TS {
  int merged = -1;          // index of the record whose layer this one shares
  int32_t ownerId = 0;      // the chunk's Parent: its mesh
  int32_t groupKey = 0;     // Parent of the last mesh met before it
  int16_t number = 0;       // "mat#"
  int8_t shader = 0, facet = 0, facetAngle = 0;
  float rgb[3] = {}, alpha = 0, ka = 0, ks = 0, exp = 0, ior = 0;
  uint8_t textureFlags = 0;
  std::string texture;      // empty: none
  float offset[2] = {}, repeats[2] = {};
};

// One group or mesh of the hierarchy.
struct tag_TS_ID {
  int32_t id = 0, parentId = 0;
  int parent = -1;                  // index of the record named by parentId
  tag_DXF_LAYER* layer = nullptr;   // null for a group
  TLayerTreeNode* node = nullptr;
  int groupChildren = 0, meshChildren = 0;
  bool gone = false;                // dissolved
};

struct tag_TS_HIDDEN {
  int32_t id = 0, parent = 0;
  uint16_t flags = 0;
};

// A chunk header, either form.
struct tag_TS_CHUNK {
  char type[5] = {};
  int16_t major = 0, minor = 0;
  int32_t id = 0, parent = 0;
  int64_t size = 0;
};

// One mesh object as parsed, before it becomes a chunk.
struct tag_TS_MESH {
  std::vector<double> xyz;        // transformed, three per vertex
  std::vector<float> uv;          // two per texture vertex
  // Per polygon: first corner, corner count, material index (-1: none).
  struct Polygon {
    int first, count, material;
  };
  std::vector<Polygon> polygons;
  std::vector<int32_t> corners;   // vertex index per corner
  std::vector<int32_t> texels;    // texture vertex index per corner
};

class TRwts {
public:
  explicit TRwts(TVexaBase* core);
  ~TRwts();
  TRwts(const TRwts&) = delete;
  TRwts& operator=(const TRwts&) = delete;
  void Close();

  int Is_It_trueSpace(uint64_t stream);
  void Read_TS_File(const char* path);
  void Write_TS_File(const char* path, tag_DXF_DATA* first);

  // What the last read found, for tests and the avatar tools.
  int AvatarState() const { return avatarState_; }
  bool AxesSwapped() const { return axesSwap_; }

private:
  struct Writer;
  // Reading, over the whole file in memory.
  // A cursor over the file or one chunk's body; the binary form is little-endian.
  using Cursor = TByteReader;
  // n reals, each NaN or infinity read as 0; none at all when the n are not all there.
  static bool Floats(Cursor& c, float* out, int n);
  static float Finite(float f);
  static bool Is_Mesh(const tag_TS_CHUNK& h);
  static bool Is_End(const tag_TS_CHUNK& h);
  // A name as the case-blind comparisons of layer names see it.
  // The next chunk of the binary form: its header, and its data in `body`.
  // A size that cannot be right (negative, past the file, or not ending where
  // a chunk begins) gives way to the next header found; where none is, the
  // rest of the file is the chunk's. Either way the read says the file is
  // damaged, once. False at the end of the chunks.
  bool Read_Binary_Header(Cursor& c, tag_TS_CHUNK* h, Cursor* body);
  void Say_Damaged(int64_t at, bool found);
  bool Read_Ascii_Header(const std::string& line, tag_TS_CHUNK* h);
  static bool Is_Ascii_Header(const std::string& line);
  void Skip_Ascii_Chunk(Cursor& c, int64_t size);
  bool Next_Line(Cursor& c, std::string* line);
  void Read_TS_Mat1_Binary(Cursor c);
  // The sub-records of a binary material from body.at: where they end (a
  // tag other than "e:", "b:" and "t:" ends them), with a texture record
  // put in m when it is given.
  static int64_t Walk_Mat1_Records(Cursor body, tag_MAT_LIST_TS* m);
  void Read_TS_Mat1_ASCII(Cursor c);
  void MergeMaterials();
  static int CompareMaterials(const tag_MAT_LIST_TS& a, const tag_MAT_LIST_TS& b);
  void Read_TS_PolH_Binary(Cursor c);
  void Read_TS_PolH_ASCII(Cursor c);
  bool Read_Binary_Mesh(Cursor c, const tag_TS_CHUNK& h);
  void Read_Ascii_Axes(Cursor& c, float axes[12]);
  void Read_Ascii_Transform(Cursor& c);
  void Read_Ascii_Group(Cursor& c, const tag_TS_CHUNK& h);
  bool Read_Ascii_Mesh(Cursor& c, const tag_TS_CHUNK& h);
  void Group_Orientation(const float axes[12]);
  bool Is_Hidden(int32_t meshId) const;
  void Read_Transform_Row(const float* values, int row);
  bool Build_Mesh(const tag_TS_CHUNK& h, tag_TS_MESH& mesh, bool emptyMeshMakesLayer);
  struct MeshBuild;  // the polygons of one Build_Mesh call on their way into the chunk
  // A mesh layer (1) of the object name, or the layer given `wanted` (0).
  tag_DXF_LAYER* Alloc_TS_Layer(int flag, std::string wanted = {});
  void Add_matlayersStack(tag_DXF_LAYER* meshLayer, int material);
  tag_DXF_LAYER* Get_matlayersStack(int material) const;
  void Index_Materials();
  int Find_Material(int32_t meshId, int number) const;
  static void After_Read_UV(std::vector<float>& uv);
  static bool Is_It_aw_avatar(const char* name);
  void Set_Name(const char* text, int64_t length);
  void Warn(const char* text);

  // Finishing.
  void Finish_Read();
  void Avatar_Step();
  void Build_Hierarchy();
  void Texture_Step();

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_{};
  bool binary_ = false;
  std::vector<tag_TS_ID> ids_;
  std::vector<tag_MAT_LIST_TS> materials_;
  std::vector<tag_TS_HIDDEN> hiddens_;
  std::unordered_map<int, tag_DXF_LAYER*> matlayersStack_;  // material layers of the current mesh
  std::unordered_map<uint64_t, int> materialIndex_;           // (mesh id, number) to its first material
  // Layer names in upper case once a material layer needs a free name, and
  // the suffix each such name's search last stopped at.
  std::unordered_set<std::string> layerNames_;
  std::unordered_map<std::string, int> nextSuffix_;
  bool layerNamesKnown_ = false;
  std::string objectName_;  // the object being read, named as the file gives it
  int nameNumber_ = 0;
  int meshCounter_ = 0;
  // The bytes being read and where the mesh pass stands in them, for progress.
  const uint8_t* progressData_ = nullptr;
  int64_t progressSize_ = 0, progressAt_ = 0;
  int avatarState_ = 0;
  bool axesSwap_ = false, orientationArmed_ = false;
  float localAxes_[12] = {};
  double transform_[4][4] = {};
  float groupAxes_[12] = {};
  tag_DXF_LAYER* currentLayer_ = nullptr;  // the layer of the last face that named a material
  int droppedFaces_ = 0;
  bool warned_ = false;
};

extern TRwts* rwts;
