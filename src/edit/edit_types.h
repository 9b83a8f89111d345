// Records of the editing tools that the core object's members name.
#pragma once

#include "model/lists.h"

// One node of the vertex octree. Every node of a tree is also on one flat
// list (root first, then in the order made), through which the tree is freed.
struct tag_VERT_OCTREE_NODE {
  tag_VERT_OCTREE_NODE* next = nullptr;
  tag_VERT_OCTREE_NODE* parent = nullptr;
  tag_VERT_OCTREE_NODE* children[8] = {};
  // Minimum and maximum x, y, z; a point belongs when inside, borders included.
  double bounds[6] = {};
  double margin = 0;
  TMy_Pointer_List vertices;  // of tag_FVECTOR, not owned
};

// What the vertex tools keep per work area besides the model record's pick
// fields: the picked indexes, the slide line, the edge division's inputs and
// the add-triangle corners' chunks.
struct tag_DXF_DATA;
struct tag_VERTEX_EDIT {
  int pickedIndex = -1, pickedIndex2 = -1;
  // Step after a division: 0 none, 1 slide the new vertex, 2 snap it.
  int divideFollowUp = 0;
  tag_DXF_DATA* slideChunk = nullptr;
  int slideIndex = 0, slideFromIndex = 0, slideToIndex = 0;
  double slideDirection[3] = {}, slideLineLength = 0, slideDistance = 0, slideStart[3] = {}, slideStartDistance = 0;
  // Edge division: 0 midpoint, 1 at dividePoint, 2 at the existing vertex divideVertex.
  int divideMode = 0, divideVertex = 0;
  double dividePoint[3] = {};
  tag_DXF_DATA* cornerChunk[3] = {};
};

// Projects vertices to view pixels the way the shown view does (see vertex_pick.cpp).
class TVexaBase;
struct tag_FVECTOR;
struct tag_SVECTOR;
class TVertexProjector {
public:
  TVertexProjector(TVexaBase& core, bool openGL);
  void Project(const tag_FVECTOR* v, tag_SVECTOR& s) const;
  // True only when the vertex lands more than a pixel outside the strict
  // rectangle: a cheap test a search makes before the exact projection.
  bool Surely_Outside(const tag_FVECTOR* v, int left, int top, int right, int bottom) const;

private:
  TVexaBase& core_;
  bool gl_ = false, bridge_ = false;
  double clip_[16] = {};  // projection times model-view, column-major
  double viewport_[4] = {};
};
