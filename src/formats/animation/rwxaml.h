// The XAML service object. Created once by the core and kept in the global
// `rwxaml`. Writes a WPF 3D document: a camera, two lights and a group per
// layer with its mesh and material, in the page form (turning endlessly
// about the vertical axis) or as a bare viewport. Reading is refused.
#pragma once

#include <cstdint>

#include "formats/kit/line_writer.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;

class TRwxaml {
 public:
  explicit TRwxaml(TVexaBase* core) : vexa_(core) {}
  ~TRwxaml() = default;
  TRwxaml(const TRwxaml&) = delete;
  TRwxaml& operator=(const TRwxaml&) = delete;

  void Write_XAML_File(const char* path, tag_DXF_DATA* first);
  // Grid callbacks: a scaled vertex (or, in texture-coordinate mode, its
  // u and v), and a triangle of output vertex numbers.
  void Write_XAML_Vertex(uint64_t stream, const tag_FVECTOR* vertex, float u, float v);
  void Write_XAML_Face(uint64_t stream, const int* corners);

  // Each returns 1 when a write failed.
  int Write_Page(uint64_t stream, int level, tag_DXF_DATA* first);
  int Write_Viewport3D(uint64_t stream, int level, tag_DXF_DATA* first);
  int Write_Viewport3D_Camera(uint64_t stream, int level);
  int Write_Viewport3D_Children(uint64_t stream, int level, tag_DXF_DATA* first, bool page);
  int Write_ModelVisual3D_Light(uint64_t stream, int level, const char* light);
  int Write_Model3DGroup_Geometry(uint64_t stream, int level, tag_DXF_DATA* first);
  int Write_GeometryModel3D_Material(uint64_t stream, tag_DXF_LAYER* layer, bool texture, int level);
  int Write_Master_Rotation(uint64_t stream, int level);
  int Write_Viewport3D_Triggers(uint64_t stream, int level);
  // Appends the colour's six lower-case hexadecimal digits to the line buffer.
  void Add_RGB(float red, float green, float blue);

 private:
  int64_t Write_Buffer(uint64_t stream, int level, int lineEnd);
  TLineRoutine Line{this, &vexa_, 2,
                    [](void* w, uint64_t s, int l) { static_cast<TRwxaml*>(w)->Write_Buffer(s, l, 1); }};
  int Lines(uint64_t stream, int level, const char* const* texts, int count);
  bool Failed() const;
  const char* Num(int slot, const char* pattern, double value);
  void Write_Layer_Group(uint64_t stream, int level, tag_DXF_LAYER* layer, tag_DXF_DATA* first);

  TVexaBase* vexa_;
  char numText_[6][40] = {};
  char outPath_[260] = {};
  int uvMode_ = 0;
};

extern TRwxaml* rwxaml;
