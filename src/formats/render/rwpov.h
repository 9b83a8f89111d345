// The POV-Ray service object: writes the work area as a POV-Ray 3.5 scene,
// one mesh2 per layer, with an optional camera, lights and background.
// Created once by the core and kept in the global `rwpov`.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/kit/line_writer.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TRwpov {
public:
  explicit TRwpov(TVexaBase* core) : vexa_(core) {}
  ~TRwpov() = default;
  TRwpov(const TRwpov&) = delete;
  TRwpov& operator=(const TRwpov&) = delete;

  void Write_POV_File(const char* path, tag_DXF_DATA* first);
  int64_t Write_POV_Buffer(uint64_t stream, int indent);
  void Write_BlankLine(uint64_t stream);
  void Write_POV_UV_From_DEM(uint64_t stream, const float* uv);

private:
  bool Failed() const;
  TLineRoutine Line{this, &vexa_, 4,
                    [](void* w, uint64_t s, int l) { static_cast<TRwpov*>(w)->Write_POV_Buffer(s, l); }};
  void Write_Scene(uint64_t stream);
  void Write_Layer_Mesh(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  void Write_Grid_Mesh(uint64_t stream, tag_DXF_LAYER* layer);
  void Write_Texture(uint64_t stream, tag_DXF_LAYER* layer, bool image);

  TVexaBase* vexa_;
  const char* path_ = nullptr;  // the scene being written; pictures are named from its folder
  char number_[9][40] = {};
};

extern TRwpov* rwpov;
