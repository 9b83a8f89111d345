// The 3D Studio service object: reads the binary chunk form (.3ds, .prj)
// and the text form (.asc), and writes both. Created once by the core and
// kept in the global `rw3ds`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/byte_writer.h"
#include "io/inmem_buffer.h"
#include "model/spare_pages.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_LAYERDATA;
namespace tds {
struct MeshParts;
}

// One material of the file being read; faces refer to it by number.
struct tag_TDS_MATERIAL {
  tag_TDS_MATERIAL* next;
  char name[17];
  int32_t number;
  float ambient[3], diffuse[3], specular[3];
  float shininess, transparency, falloff, blur;
  int16_t useFalloff, useBlur, decal, twoSided, selfIllum, additive;
  char texture[80];
  char mask[80];
  char specularMap[80];
};

// One object node of the keyframer section.
struct tag_TDS_NODE {
  int32_t id;
  int32_t parent;  // -1 for none
  float box[6];
  float pivot[3];
  float position[3];
  double axis[3];
  double angle;  // degrees
  float scale[3];
  double pivotShift[4][4], scaleM[4][4], rotation[4][4], translation[4][4], inverseAxes[4][4];
  // The node's instance name and its object's, as the file gives them (an
  // instance's clone is named with 10 characters of it).
  std::string instance;
  std::string object;
};

// A bounded view of the bytes of one chunk level.
struct tag_TDS_SPAN {
  const uint8_t* p;
  int64_t left;
};

class TRw3ds {
 public:
  explicit TRw3ds(TVexaBase* core);
  ~TRw3ds();
  TRw3ds(const TRw3ds&) = delete;
  TRw3ds& operator=(const TRw3ds&) = delete;

  // 1 when the open stream holds a 3D Studio file of either form.
  int Is_It_3DStudio(uint64_t stream);
  void Read_3DS_File(const char* path);
  void Write_3DS_File(const char* path, tag_DXF_DATA* first);

  tag_TDS_MATERIAL* Find_3DS_Material(const char* name, int lookup);
  void Free_3DS_Materials();
  void SetLayer_From_3DSMaterial(tag_DXF_LAYER* layer, const tag_TDS_MATERIAL* material);
  void Keep_Specular_Map(tag_LAYERDATA* ld, const char* name);
  // Moves faces to one layer per material number; `materials` holds one
  // number per face of the chunk.
  void Divide_3DS_Object(tag_DXF_DATA* chunk, const std::vector<int32_t>& materials);
  tag_DXF_LAYER* CreateClone(const char* name, tag_DXF_LAYER* source, tag_DXF_LAYER* parent);

  // Nodes read from the last keyframer section (kept until the read ends).
  const std::vector<tag_TDS_NODE>& Nodes() const { return nodes_; }

 private:
  // The file's numbers, written as they come.
  TByteWriter Out(uint64_t stream) const { return TByteWriter(*vexa_, stream, TByteWriter::kLittleEndian); }
  // Reading.
  void Read_3DS_Binary_File(const uint8_t* data, int64_t size);
  // The same over the file itself, a chunk's bytes held only while it is
  // parsed.
  void Stream_3DS_Binary_File(int64_t size);
  void Stream_3DS_Editor(int64_t at, int64_t left);
  bool Next_In_File(int64_t* at, int64_t* left, uint16_t* id, int64_t* bodyAt, int64_t* bodyLength);
  bool Read_At(int64_t at, void* to, int64_t count);
  bool Hold_Chunk(int64_t at, int64_t length, tag_TDS_SPAN* body);
  void Stream_3DS_Object_Block(int64_t at, int64_t length);
  void Stream_3DS_Polygon_Object(int64_t at, int64_t left);
  void Stream_Mesh(int64_t at, int64_t left, tds::MeshParts* out);
  bool Make_3DS_Polygon_Object(tds::MeshParts& parts);
  void Read_3DS_Editor(tag_TDS_SPAN level);
  void Read_3DS_Material(tag_TDS_SPAN body);
  void Read_3DS_Map(tag_TDS_SPAN body, char* name);
  void Read_3DS_Color(tag_TDS_SPAN body, float rgb[3]);
  float Read_3DS_Percentage(tag_TDS_SPAN body);
  void Read_3DS_Object_Block(tag_TDS_SPAN body);
  void Read_3DS_Polygon_Object(tag_TDS_SPAN body);
  void Unjoin_First_Object(tag_DXF_DATA* c);
  void Read_3DS_Keyframes(tag_TDS_SPAN body);
  void Read_3DS_Track(tag_TDS_SPAN body, int kind, tag_TDS_NODE* node);
  void Read_3DS_ASCII_File(const uint8_t* data, int64_t size);
  void After_Parse();
  void Make_Clones();
  void Apply_Hierarchy();
  void Apply_Transforms();
  void Set_Joint_Names();
  void Progress(const uint8_t* at);
  void Drop_Read(const uint8_t* at);

  // Writing.
  void Write_3DS_Binary_File(uint64_t stream, tag_DXF_DATA* first);
  void Write_3DS_ASCII_File(uint64_t stream, tag_DXF_DATA* first);
  int64_t Material_Length(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  void Write_3DS_Materials(uint64_t stream, tag_DXF_DATA* first);
  int64_t Object_Length(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  std::vector<std::string> Map_Paths(const tag_DXF_LAYER* layer, bool textured) const;
  void Write_3DS_Object(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  void Write_Frames(uint64_t stream);
  // Layers in layer-tree order, each with its parent layer in the tree (or null).
  void Tree_Order(std::vector<std::pair<tag_DXF_LAYER*, tag_DXF_LAYER*>>* out);
  bool Layer_Counts(tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t* n, int64_t* m, bool* textured);
  // The layer's chunks of the list from `first`, in list order, from one
  // index of the list kept while a write lasts.
  std::vector<tag_DXF_DATA*> Layer_Chunks(tag_DXF_LAYER* layer, tag_DXF_DATA* first);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_{};
  // The name the file gives the object being read, as it stands.
  std::string objectName_;
  std::string readFolder_;  // the folder of the file being read, "" for the current one
  const char* outPath_ = nullptr;  // the file being written; map names are relative to its folder
  uint64_t stream_ = 0;
  const uint8_t* base_ = nullptr;  // the file's bytes while it is parsed
  Model_Pages_Behind readBehind_;  // the pages of those bytes the parse has passed
  tag_TDS_MATERIAL* materials_ = nullptr;
  tag_TDS_MATERIAL* lastMaterial_ = nullptr;
  int32_t nextMaterial_ = 0;
  int materialsSeen_ = 0;
  int objectCount_ = 0;
  // The first object, read joined as if a second were to come, and its bytes,
  // kept while it may stay the model's only one (a lone object is not
  // welded, so it then gets a vertex for every file vertex back).
  tag_DXF_DATA* firstJoined_ = nullptr;
  tag_TDS_SPAN firstSpan_{};
  // Or, in a streamed read, where its mesh lies in the file.
  int64_t firstAt_ = 0, firstLeft_ = 0;
  // Streamed reads: the bytes of the chunk being parsed, and where the
  // handle stands.
  std::vector<uint8_t> chunkBytes_;
  int64_t fileAt_ = -1;
  std::vector<tag_TDS_NODE> nodes_;
  // Division-parent links of the read: a layer split off by material or
  // cloned for an instance, and the layer it came from.
  std::vector<std::pair<tag_DXF_LAYER*, tag_DXF_LAYER*>> divided_;
  tag_DXF_LAYER* Division_Parent(const tag_DXF_LAYER* layer) const;
  // Keyframer header values (read, not used further).
  int revision_ = 0, animationLength_ = 1, firstFrame_ = 0, lastFrame_ = 0, currentFrame_ = 0;
  // Writer state.
  int keyframer_ = 0;
  double origin_[3] = {};
  int nodeId_ = 0;
  // An elevation grid is written as its proxy layer, with the counts of the chosen step.
  tag_DXF_LAYER* gridLayer_ = nullptr;
  int64_t gridVertices_ = 0, gridFaces_ = 0;
};

extern TRw3ds* rw3ds;
