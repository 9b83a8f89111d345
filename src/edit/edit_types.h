// Records of the editing tools that the core object's members name.
#pragma once

#include "model/lists.h"

// Edit modes (the core's toolMode) of the bevel profile view and the outline view.
constexpr int kBevelView = 11, kOutlineView = 12;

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
