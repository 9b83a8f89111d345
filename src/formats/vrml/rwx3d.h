// The X3D service object, created once by the core and kept in the global
// `rwx3d`: the model saved as an X3D 3.0 document in the XML encoding (a
// Transform per layer, or the layer tree as nested Transforms). X3D files
// are not read.
#pragma once

#include <cstdint>

class TVexaBase;
struct TLayerTreeNode;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TRwx3d {
public:
  explicit TRwx3d(TVexaBase* core) : vexa_(core) {}
  ~TRwx3d() = default;
  TRwx3d(const TRwx3d&) = delete;
  TRwx3d& operator=(const TRwx3d&) = delete;

  // Writes the current work area; the outcome is left in errorCount.
  void Write_X3D_File(const char* path, tag_DXF_DATA* firstChunk);
  // A layer-tree node, its following siblings and their subtrees.
  void Write_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* firstChunk, int level);
  // The face, line and point shapes of one layer.
  void Write_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* firstChunk, int level);
  int64_t Write_Buffer(uint64_t stream, int level);
  int64_t Write_BlankLine(uint64_t stream);
  // One grid texture coordinate (u, v) from the grid output.
  void Write_X3D_UV_From_DEM(uint64_t stream, const float* texel);

  const char* outPath = nullptr;
  char numberText[14][40] = {};
  int demUvIndent = 0;
  int cloudColorOutput = 0;

private:
  void Write_Head(uint64_t stream, const char* path);
  void Write_Appearance(uint64_t stream, tag_DXF_LAYER* layer, int level, bool full);
  void Write_Face_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level, bool uv, bool gridUv,
                        bool normals, bool colours);
  void Write_Line_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level, bool prefixed);
  void Write_Point_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level, bool prefixed,
                         bool colours);

  TVexaBase* vexa_;
};

extern TRwx3d* rwx3d;
