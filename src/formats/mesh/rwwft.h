// The Wavefront service object: reads OBJ files with their MTL material
// libraries (one layer per material) and writes OBJ with an MTL library.
// Created once by the core and kept in the global `rwwft`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/iotypes.h"
#include "model/records.h"

class TVexaBase;
class TMy_XYZ_List;
class TMy_UV_List;
class TMy_VNORM_List;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

// One corner as read: vertex, texture-coordinate and normal numbers from 0.
struct tag_WFT_CORNER {
  int32_t vertex, texel, normal;
};

struct tag_WFT_FACE {
  char group[80];
  int32_t cornerCount;
  uint8_t hasTexels;
  uint8_t used;
  uint8_t line;
  std::vector<tag_WFT_CORNER> corners;
};

struct tag_WFT_MATERIAL_ID {
  char name[80];
  std::vector<std::unique_ptr<tag_WFT_FACE>> lineFaces;
  std::vector<std::unique_ptr<tag_WFT_FACE>> polygonFaces;
  int64_t lineEdgeBudget, polygonEdgeBudget, triangleBudget;
};

// One material of an MTL library.
struct tag_WFT_MATERIAL {
  float specularExponent;
  float dissolve;
  int32_t illumination;
  float diffuse[3], ambient[3], specular[3];
  char texturePath[260];
  char name[80];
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
  int Add_Material_ID(const char* name);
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

private:
  void Reset();
  void Release();
  void Parse_Face(uint64_t stream, const char* rest);
  // Tokens after the keyword, joined over '\' continuation lines.
  void Gather_Tokens(uint64_t stream, std::vector<std::string>* tokens);
  void Transfer_Chunk(tag_DXF_LAYER* layer, const std::vector<tag_WFT_FACE*>& faces, bool lines, int64_t edgeBudget,
                      int64_t triangleBudget);
  void Write_MTL(const char* objPath, tag_DXF_DATA* first);
  void Write_Layers(uint64_t stream, tag_DXF_DATA* first);
  void Write_Grid_Body(uint64_t stream);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  char lineText_[32768] = {};
  char objFolder_[520] = {};
  int progressCount_ = 0;
  int lineCount_ = 0;
  int countingOff_ = 0;
  int vertexCount_ = 0, texelCount_ = 0, normalCount_ = 0;
  std::vector<std::string> mtlNames_;
  std::vector<tag_WFT_MATERIAL> mtlMaterials_;
  std::vector<std::unique_ptr<tag_WFT_MATERIAL_ID>> materials_;
  int currentMaterial_ = -1;
  int faceCount_ = 0;
  int groupCounter_ = 0;
  char groupName_[80] = {};
  char materialName_[80] = {};
  TMy_XYZ_List* vertices_ = nullptr;
  TMy_UV_List* uvs_ = nullptr;
  TMy_VNORM_List* normals_ = nullptr;
  char num_[9][40] = {};
  // The polygon handed to the builder, one face at a time.
  tag_LW_COMMON context_ = {};
};

extern TRwwft* rwwft;
