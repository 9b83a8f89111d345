// The Tecplot service object: reads ASCII Tecplot data files, one layer per
// zone: triangle and quadrilateral zones as meshes, ordered and volume zones
// as point clouds, in point or block packing. Created once by the core and
// kept in the global `rwtecplot`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/inmem_buffer.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TRwtecplot {
public:
  explicit TRwtecplot(TVexaBase* core);
  ~TRwtecplot() = default;
  TRwtecplot(const TRwtecplot&) = delete;
  TRwtecplot& operator=(const TRwtecplot&) = delete;

  void Read_Tecplot_File(const char* path);
  void Read_Tecplot_Line(uint64_t stream);
  void Write_Tecplot_File(const char* path, tag_DXF_DATA* first);

  // What a zone record declares.
  enum class Shape { kNone, kOrdered, kTriangle, kQuad, kVolume, kOther };
  struct Zone {
    bool seen = false;  // a ZONE record began the pass
    std::string name;
    int64_t nodes = 0, elements = 0;
    Shape shape = Shape::kNone;
    bool block = true;   // Tecplot's default packing
    bool usable = true;  // nothing the reader cannot follow (shared or cell-centred data)
  };

private:
  bool Read_Header(uint64_t stream, std::vector<std::string>* names);
  void Read_Zone_Header(uint64_t stream, Zone* zone);
  bool Read_Nodes(uint64_t stream, const Zone& zone, const std::vector<int>& roles, tag_DXF_DATA* chunk, float* rgb);
  void Read_Elements(uint64_t stream, const Zone& zone, tag_DXF_DATA* chunk, const float* rgb);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  // Set up as an empty line only: clearing it whole would cost fresh pages at start-up.
  char lineText_[32768];
  int lineCount_ = 0;
  int64_t missingVertexFaces_ = 0;  // element lines naming a node the zone lacks
};

extern TRwtecplot* rwtecplot;
