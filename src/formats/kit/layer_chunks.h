// What the writers ask of a chunk list: the chunks of one layer, and the
// kind of a chunk (mesh, lines or points).
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/layer_chains.h"
#include "model/paged.h"
#include "textures/texture_types.h"

// Calls fn for each chunk of the layer in the list from `first`, in list
// order (the model's walk).
template <class Fn>
void For_Layer_Chunks(TVexaBase& v, tag_DXF_LAYER* layer, tag_DXF_DATA* first, Fn fn) {
  For_Layer_Chunks_In(v.currentModel, first, layer, fn);
}

// A chunk's writer lists: the distinct entries, and one entry per corner.
inline tag_VERTUV** Uv_Distinct(const tag_DXF_DATA* c) { return static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort); }
inline tag_VERTUV* Uv_Corners(const tag_DXF_DATA* c) { return static_cast<tag_VERTUV*>(Chunk_Extra(c).uvList); }
inline tag_VERTNORM** Normal_Distinct(const tag_DXF_DATA* c) { return static_cast<tag_VERTNORM**>(Chunk_Extra(c).vertNormSort); }
inline tag_VERTNORM* Normal_Corners(const tag_DXF_DATA* c) { return static_cast<tag_VERTNORM*>(Chunk_Extra(c).vertNormList); }
inline tag_VERTCOLOR** Color_Distinct(const tag_DXF_DATA* c) { return static_cast<tag_VERTCOLOR**>(Chunk_Extra(c).vertColorSort); }
inline tag_VERTCOLOR* Color_Corners(const tag_DXF_DATA* c) { return static_cast<tag_VERTCOLOR*>(Chunk_Extra(c).vertColorList); }

inline bool Is_Mesh(const tag_DXF_DATA* c) {
  return c->vertexCount > 0 && c->vertexs && c->edgeCount > 0 && c->edges && c->faceCount > 0 && c->faces;
}
inline bool Is_Lines(const tag_DXF_DATA* c) {
  return c->vertexCount > 0 && c->vertexs && c->edgeCount > 0 && c->edges && !(c->faceCount > 0 && c->faces);
}
inline bool Is_Points(const tag_DXF_DATA* c) {
  return c->vertexCount > 0 && c->vertexs && !(c->edgeCount > 0 && c->edges);
}

// Calls fn(face index, corners, corner count) for each face the file holds:
// every face as a triangle, or with quad output the faces marked for
// writing (lone triangles, first halves of quads), each quad with its
// partner's second corner.
template <class Fn>
void For_Written_Faces(tag_DXF_DATA* c, bool quads, Fn fn) {
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f) break;
    int k[4] = {f->verts[0], f->verts[1], f->verts[2], 0};
    int n = 3;
    if (quads) {
      if (f->quadPart != 1) continue;  // second halves come with their first
      if (f->quadMate >= 1 && f->quadMate <= c->faceCount)
        if (tag_CONNECT* mate = Get_Connect(c->faces, f->quadMate - 1)) {
          k[3] = mate->verts[1];
          n = 4;
        }
    }
    if (!fn(i, k, n)) return;
  }
}

// Walks the layer tree from `node` and the siblings after it, depth first,
// with a stack of its own: the tree's depth comes from the model. `enter`
// gets each node's layer (null when it has none), its depth and the point
// its parent passes on; it returns true when it opened the layer, after
// setting the point the node's children get. `leave` closes an opened
// layer after its children; `failed` stops the walk.
template <class Enter, class Leave, class Failed>
void Walk_Layer_Tree(TVexaBase& v, TLayerTreeNode* node, int depth, const tag_POYNT& reference, Enter enter,
                     Leave leave, Failed failed) {
  struct Open {
    TLayerTreeNode* node;
    int depth;
    tag_POYNT reference;
    bool on;
  };
  std::vector<Open> open;
  TLayerTreeNode* cur = node;
  int curDepth = depth;
  tag_POYNT curReference = reference;
  for (;;) {
    if (cur && !failed()) {
      tag_POYNT point = curReference;
      const bool on = enter(v.Layers().aka_Get_Layer_From_Node_Data(cur), curDepth, curReference, &point);
      open.push_back({cur, curDepth, curReference, on});
      if (TLayerTreeNode* child = failed() ? nullptr : v.Layers().aka_Get_FirstChild_Node(cur)) {
        cur = child;
        curDepth += 1;
        curReference = point;
        continue;
      }
    }
    if (open.empty() || failed()) break;
    const Open o = open.back();
    open.pop_back();
    if (o.on) leave(o.depth);
    cur = v.Layers().aka_Get_NextSibling_Node(o.node);
    curDepth = o.depth;
    curReference = o.reference;
  }
}

// A displayed layer entered as a node of the tree: its vertices are written
// from its own pivot (held in the centre mark), so the drawing centre moves
// there. Returns the pivot, which its children get, and puts its step from
// the parent's in `offset`.
inline tag_POYNT Enter_Layer_Pivot(TVexaBase& v, const tag_DXF_LAYER& layer, const tag_POYNT& parent,
                                   double offset[3]) {
  for (int k = 0; k < 3; ++k) v.currentModel->drawingCentre[k] = layer.centerMark[k];
  const tag_POYNT point{layer.centerMark[0], layer.centerMark[1], layer.centerMark[2]};
  offset[0] = point.x - parent.x;
  offset[1] = point.y - parent.y;
  offset[2] = point.z - parent.z;
  return point;
}

// Whether the layers are written along the layer tree, as the hierarchy and
// avatar switches ask: not without a tree or when `tooFew` (nothing to
// nest), the avatar form not without a displayed pelvis layer, and neither
// for an elevation grid; the switches are left as decided. Along the tree
// every layer's pivot is its joint position.
inline void Take_Layer_Tree_Output(TVexaBase& v, bool tooFew) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.Layers().LayerTreeDlg_LayersTree_GetCount() < 1 || tooFew) v.set.out.hierarchyOutput = v.set.out.avatarOut = 0;
  bool pelvis = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) pelvis = pelvis || (l->display && l->origLD.avTag == 1);
  if (!pelvis) v.set.out.avatarOut = 0;
  if (m->demActive || !(v.set.out.avatarOut || v.set.out.hierarchyOutput)) {
    v.set.out.hierarchyOutput = v.set.out.avatarOut = 0;
    return;
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) std::memcpy(l->centerMark, l->jointValues, sizeof l->centerMark);
}

// The point a figure is placed from when written along the layer tree:
// the pivot (held in the centre mark) of the first layer tagged as the
// pelvis, on the ground when the avatar stands with its feet there; the
// origin for a plain hierarchy.
inline tag_POYNT Layer_Tree_Root_Point(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.set.out.avatarOut)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->origLD.avTag == 1) {
        tag_POYNT root{l->centerMark[0], l->centerMark[1], l->centerMark[2]};
        if (v.set.out.avatarLocation == 1) root.z = m->modelMin[2];
        return root;
      }
  return {0, 0, 0};
}

// The shown layers no node of the layer tree carries: those a point cloud
// split by colour becomes for the save (its own layer is off meanwhile). A
// save along the tree writes them after it, at its root, or their points
// would be lost.
inline std::vector<tag_DXF_LAYER*> Layers_Off_Tree(TVexaBase& v) {
  std::vector<tag_DXF_LAYER*> inTree, off;
  if (TLayerTree* tree = v.Layers().LayersTree())
    for (TLayerTreeNode* n = tree->GetFirstNode(); n; n = tree->GetNext(n))
      if (tag_DXF_LAYER* l = v.Layers().aka_Get_Layer_From_Node_Data(n)) inTree.push_back(l);
  std::sort(inTree.begin(), inTree.end());
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
    if (l->display && !std::binary_search(inTree.begin(), inTree.end(), l)) off.push_back(l);
  return off;
}
