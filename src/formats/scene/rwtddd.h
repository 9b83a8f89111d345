// The Imagine TDDD service object: reads Imagine object files (IFF form
// "TDDD") into layers, cuts a model into Imagine objects within the output
// limits, and writes them as Imagine 1, Imagine 2 or Turbo Silver files.
// Created once by the core and kept in the global `rwtddd`.
#pragma once

#include <cstdint>
#include <vector>

#include "io/byte_writer.h"
#include "io/inmem_buffer.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_LAYERDATA;
struct tag_TDDD_DATA;
struct tag_FVECTOR;

// A bounded view of the bytes of one chunk level.
struct tag_TDDD_SPAN {
  const uint8_t* p;
  int64_t left;
};

class TRwtddd {
 public:
  explicit TRwtddd(TVexaBase* core);
  ~TRwtddd() = default;
  TRwtddd(const TRwtddd&) = delete;
  TRwtddd& operator=(const TRwtddd&) = delete;

  // 1 when the open stream starts with an IFF form of type TDDD.
  int Is_It_Imagine(uint64_t stream);
  void Read_TDDD_File(const char* path);
  tag_LAYERDATA* Set_TDDD_Layer(tag_DXF_DATA* chunk);
  void CheckParentAxis(tag_DXF_DATA* chunk, const double position[3], const double xAxis[3], const double yAxis[3],
                       const double zAxis[3], const double size[3]);
  void Divide_Imagine_Object(tag_DXF_DATA* chunk);
  // Stores an index of refraction (held to 1.0 .. 3.55) in the material, or
  // in the layer's edited copy when `which` is not 0.
  void Set_Indices_Refraction(float value, int which, tag_LAYERDATA* material);

  // Writing.
  tag_TDDD_DATA* Make_TDDD_Objects(tag_DXF_DATA* first);
  void WriteTDDD(const char* path, tag_TDDD_DATA* head, tag_DXF_DATA* first);
  void SetObjectDefaults(tag_TDDD_DATA* record, tag_DXF_DATA* first);
  void SetChunkSizes(tag_TDDD_DATA* record);

  int cloudColorFlag = 0;  // the save grouped point clouds into colour layers

 private:
  // The file's numbers, written as they come.
  TByteWriter Out(uint64_t stream) const { return TByteWriter(*vexa_, stream, TByteWriter::kBigEndian); }
  void Read_TDDD_Objects(tag_TDDD_SPAN level);
  void Read_TDDD_Object(tag_TDDD_SPAN* level, tag_DXF_DATA* chunk);
  void Sound_Chunk(tag_DXF_DATA* chunk);
  void Progress();

  // Writing helpers.
  void WriteMainHeader(uint64_t stream, int64_t formSize, int64_t objectSize);
  void SaveObject(uint64_t stream, tag_TDDD_DATA* record, tag_DXF_DATA* first);
  bool Matches(const tag_DXF_DATA* c, const tag_TDDD_DATA* record) const;
  template <class F>
  void For_Object_Chunks(const tag_TDDD_DATA* record, tag_DXF_DATA* first, F&& f);
  bool Qualifies(const tag_TDDD_DATA* record) const;
  bool Parent_Applies() const;
  // A point of the file (`noted`: one of the model's, counted when it lies
  // past the format's range) or a place of its own (an object's position).
  void FVector_To_LVector(const tag_FVECTOR* in, int32_t out[3], bool noted = true);
  void Put_LVector(uint64_t stream, const int32_t xyz[3]);
  void Put_Colour_List(uint64_t stream, tag_TDDD_DATA* record, tag_DXF_DATA* first, int which);
  // The parts of SaveObject, in file order; false when the write must stop.
  bool Put_Object_Head(uint64_t stream, tag_TDDD_DATA* record);
  bool Put_Object_Geometry(uint64_t stream, tag_TDDD_DATA* record, tag_DXF_DATA* first);
  bool Put_Object_Colours(uint64_t stream, tag_TDDD_DATA* record, tag_DXF_DATA* first);
  void Put_Object_Properties(uint64_t stream, tag_DXF_LAYER* layer);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_{};
  uint64_t stream_ = 0;
  const uint8_t* base_ = nullptr;
  int objectCounter_ = 0;
  int progressInterval_ = 999;
};

extern TRwtddd* rwtddd;
