// The Open Inventor service object, created once by the core and kept in
// the global `rwiv`: the model saved as an Open Inventor 2.0 ascii scene
// (cameras, then a Separator of the layers, flat or nested along the layer
// tree). Inventor files are not read.
#pragma once

#include <cstdint>

class TVexaBase;
struct TLayerTreeNode;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TRwiv {
public:
  explicit TRwiv(TVexaBase* core) : vexa_(core) {}
  ~TRwiv() = default;
  TRwiv(const TRwiv&) = delete;
  TRwiv& operator=(const TRwiv&) = delete;

  // Writes the current work area; the outcome is left in errorCount.
  void Write_Open_Inventor_File(const char* path, tag_DXF_DATA* chunks);
  void Write_Buffer(uint64_t stream, int depth);
  void Write_BlankLine(uint64_t stream);
  // The layer's Material node; diffuse white with `white`.
  void Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int depth, int white);
  // The mesh, line and point groups of one layer.
  void Write_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* chunks, int depth);
  // A layer-tree node, its following siblings and their subtrees as nested
  // J_ separators, each relative to its parent's pivot.
  void Write_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* chunks, int depth);

  const char* outPath = nullptr;
  char numberText[9][40] = {};
  int cloudColorActive = 0;

private:
  void Write_Mesh_Group(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* chunks, int depth, bool uv, bool gridUv,
                        bool normals);

  TVexaBase* vexa_;
};

extern TRwiv* rwiv;
