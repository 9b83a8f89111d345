// The RealiMation service object: reads RealiMation databases (".rbs":
// materials, objects, instances and the first view) and writes them as
// RealiMation 4.1. Created once by the core and kept in the global `rwrbs`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/inmem_buffer.h"

class TVexaBase;
struct tag_DXF_BLOCK;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_LAYERDATA;

// The 23 signature bytes every database begins with.
constexpr char kRbsSignature[] = "\"Reality_Database\"\"B\"II";
constexpr int kRbsSignatureLength = 23;

struct tag_RBS_MATERIAL {
  int32_t id = 0;
  tag_DXF_LAYER* layer = nullptr;
  int64_t lines = 0, faces = 0;  // polygons of the object being read
};

struct tag_RBS_INSTANCE {
  int32_t id = 0;
  std::vector<int32_t> objects;
  float matrix[3][4] = {};
};

struct tag_RBS_OBJECT {
  int32_t id = 0;
  tag_DXF_BLOCK* block = nullptr;
  std::vector<int32_t> children;  // empty once every child is resolved
};

class TRwrbs {
public:
  explicit TRwrbs(TVexaBase* core) : vexa_(core) {}
  ~TRwrbs() = default;
  TRwrbs(const TRwrbs&) = delete;
  TRwrbs& operator=(const TRwrbs&) = delete;

  int Is_It_RealiMation(uint64_t stream);
  void Read_RBS_File(const char* path);
  void Write_RBS_File(const char* path, tag_DXF_DATA* first);

  // The ids of a write with n qualifying layers, in the order material of
  // layer 0, instance of layer 0, group instance, object of layer 0, group
  // object, light, lighting, camera.
  struct Ids {
    int material, instance, groupInstance, object, groupObject, light, lighting, camera;
  };
  static Ids Record_Ids(int n);

private:
  // Reading: a cursor over the whole file.
  bool Word(uint32_t* out);
  bool I32(int32_t* out);
  bool F32(float* out);
  bool Skip(int64_t bytes);
  bool Read_RBS_Name(int32_t length);
  bool Enough(int64_t count, int64_t bytesEach);
  void Read_Material();
  void Read_Instance();
  void Read_View();
  void Read_Object();
  void Skip_Record(const std::string& keyword);
  void Build_Object(tag_DXF_BLOCK* block, const std::vector<double>& points, const std::vector<int32_t>& polygons);
  tag_DXF_DATA* Object_Chunk(tag_DXF_BLOCK* block, tag_DXF_LAYER* layer, const std::vector<double>& points,
                             const std::vector<int32_t>& polygons, const std::vector<int64_t>& chosen, bool allPoints);
  void Resolve_And_Place();
  void Add_RBS_DXF_Data(tag_DXF_DATA* source, int list, tag_DXF_BLOCK* block, const float matrix[3][4]);

  // Writing.
  void Put(const void* bytes, int64_t count);
  void Put_I32(int64_t value);
  void Put_F32(double value);
  void Put_Text(const std::string& text);
  void Put_Keyword(const char* keyword);
  bool Written_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  void Write_Object(tag_DXF_LAYER* layer, tag_DXF_DATA* first, int materialId, int objectId);
  // Write_RBS_File's records: a material (fixed ones have no layer data),
  // the fixed materials and one per layer from firstId, an instance, and the
  // light, lighting set, camera and view that end the file.
  void Write_Material_Record(int id, const float* rgb, const tag_LAYERDATA* ld);
  void Write_Materials(const std::vector<tag_DXF_LAYER*>& layers, bool grid, int firstId);
  void Write_Instance(int id, const std::string& name, int object);
  void Write_Scene(const Ids& ids, int n, bool grid);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  const uint8_t* data_ = nullptr;
  int64_t size_ = 0, at_ = 0;
  bool ended_ = false;
  std::string text_;
  int names_ = 0;
  int64_t copies_ = 0;
  bool viewTaken_ = false;
  std::vector<int32_t> topLevel_;
  std::vector<tag_RBS_MATERIAL> materials_;
  std::vector<tag_RBS_INSTANCE> instances_;
  std::vector<tag_RBS_OBJECT> objects_;
  std::vector<tag_DXF_DATA*> made_;
  uint64_t out_ = 0;
  std::vector<uint8_t> scratch_;
};

extern TRwrbs* rwrbs;
