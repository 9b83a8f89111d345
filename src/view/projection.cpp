// Shared steps of the software renderers: which matrix a chunk is projected
// with, which chunks are displayable, and the palette indexes of faces,
// edges, lines and points.
#include <algorithm>

#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "render/render_settings.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

// Turns model vertices into screen corners and picks the palette indexes they are drawn with.
// Building the projection cache walks the work area's chunk list once; corner lookups then read
// from it, and project on the spot when it is off or lacks the chunk. The cache holds results, not
// references, so a change to vertices, layers or matrices shows only after a rebuild or a drop.
// Faces take the layer matrix and layer scale while an adjust tool is active, whereas the edge
// projection here uses neither for that reason alone.
bool TViewBase::AdjustMode() const {
  return Area()->toolMode >= kToolAdjustLayers && Area()->toolMode <= kToolAdjustScale;
}

const double (*TViewBase::ChunkMatrix(const tag_DXF_DATA* chunk) const)[4] {
  const tag_OBJECT_DATA* m = Area();
  if (chunk && chunk->layer && (m->avMode != kAvNone || AdjustMode())) return chunk->layer->layerMatrix;
  return core->Geometry().viewMatrix;
}

const double (*TViewBase::LineMatrix(const tag_DXF_DATA* chunk) const)[4] {
  if (chunk && chunk->layer && Area()->avMode != kAvNone) return chunk->layer->layerMatrix;
  return core->Geometry().viewMatrix;
}

// A chunk needs a layer that is switched on. Filter value 2 then hides chunks outside blocks and 1
// hides those inside; a chunk in a block must also have its block selected, whatever the filter.
bool TViewBase::Displayable(const tag_DXF_DATA* chunk) const {
  if (!chunk->layer || !chunk->layer->display) return false;
  if (!chunk->block) return core->View().blockFilter != 2;
  return chunk->block->selected && core->View().blockFilter != 1;
}

// Scales about the layer's own position, which therefore stays fixed. With position 10 and scale
// 2, a coordinate of 13 becomes (13 - 10) * 2 + 10 = 16.
void TViewBase::Adjust_Vertex_For_Scale(tag_FVECTOR* v, const tag_DXF_LAYER* layer) {
  if (!v || !layer) return;
  double* p[3] = {&v->x, &v->y, &v->z};
  for (int k = 0; k < 3; ++k) *p[k] = (*p[k] - layer->position[k]) * layer->layerScale[k] + layer->position[k];
}

void TViewBase::Project(const tag_DXF_DATA* chunk, const tag_FVECTOR* v, bool adjusted, tag_SVECTOR* out) {
  if (adjusted && AdjustMode() && chunk && chunk->layer) {
    // The scale goes into a copy because the vertex belongs to the model; scaling it in place
    // would add up with every redraw.
    tag_FVECTOR copy = *v;
    Adjust_Vertex_For_Scale(&copy, chunk->layer);
    core->Geometry().Matrix_Point_Multiply(&copy, out, ChunkMatrix(chunk));
  } else {
    core->Geometry().Matrix_Point_Multiply(v, out, ChunkMatrix(chunk));
  }
}

void TViewBase::Build_Projection_Cache() {
  cache_.clear();
  cacheValid_.clear();
  cacheChunks_.clear();
  // The remembered chunk goes with its old base offset, which means nothing once the cache is
  // refilled.
  cacheLast_ = nullptr;
  for (tag_DXF_DATA* c = Area()->drawDXF; c; c = c->next) {
    if (!c->vertexs || c->vertexCount <= 0) continue;
    // Stores where this chunk's vertices begin. Chunks of 4 and 3 vertices get bases 0 and 4, so
    // vertex 2 of the second one sits at 6.
    cacheChunks_.push_back({c, cache_.size()});
    const size_t base = cache_.size();
    cache_.resize(base + size_t(c->vertexCount));
    cacheValid_.resize(cache_.size());
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      // A missing vertex keeps its slot, so that indexes still line up, and is marked invalid.
      cacheValid_[base + size_t(i)] = v != nullptr;
      if (v) Project(c, v, true, &cache_[base + size_t(i)]);
    }
  }
  // ProjectCorner finds chunks by binary search, which needs this order by pointer.
  std::sort(cacheChunks_.begin(), cacheChunks_.end());
  cacheOn_ = true;
}

// Switches lookups back to direct projection. The projected corners stay allocated but are not
// read while the flag is off.
void TViewBase::Drop_Projection_Cache() {
  cacheOn_ = false;
  cacheLast_ = nullptr;
  cacheChunks_.clear();
}

// The caller must have found the vertex already: a cached slot is copied here without asking
// whether it is valid.
void TViewBase::ProjectCorner(const tag_DXF_DATA* chunk, int index, const tag_FVECTOR* v, tag_SVECTOR* out) {
  if (cacheOn_ && index >= 0 && index < chunk->vertexCount) {
    if (chunk != cacheLast_) {
      // Offset 0 is the smallest possible second member, so the search lands on the chunk's own
      // entry if there is one. A miss clears the remembered chunk and leads to direct projection.
      auto it = std::lower_bound(cacheChunks_.begin(), cacheChunks_.end(), std::pair{chunk, size_t(0)});
      cacheLast_ = it != cacheChunks_.end() && it->first == chunk ? chunk : nullptr;
      cacheLastBase_ = cacheLast_ ? it->second : 0;
    }
    if (cacheLast_) {
      *out = cache_[cacheLastBase_ + size_t(index)];
      return;
    }
  }
  Project(chunk, v, true, out);
}

namespace {
constexpr int kOrder[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
}

// Delivers the corners in the face's stored drawing order, not in vertex order: drawOrder 4 puts
// verts[2] in A, verts[0] in B and verts[1] in C. On false, some of the outputs may already be
// written.
bool TViewBase::FaceCorners(const tag_DXF_DATA* chunk, const tag_CONNECT* face, tag_SVECTOR* A, tag_SVECTOR* B,
                            tag_SVECTOR* C) {
  const int* order = kOrder[face->drawOrder % 6];
  tag_SVECTOR* out[3] = {A, B, C};
  for (int k = 0; k < 3; ++k) {
    const int index = face->verts[order[k]];
    // This shortcut opens once ProjectCorner has made the chunk the remembered one, so usually the
    // first corner of a chunk does the search and later ones skip the vertex lookup.
    if (cacheOn_ && index >= 0 && index < chunk->vertexCount && chunk == cacheLast_) {
      // The cache knows which vertices exist.
      if (!cacheValid_[cacheLastBase_ + size_t(index)]) return false;
      *out[k] = cache_[cacheLastBase_ + size_t(index)];
      continue;
    }
    const tag_FVECTOR* v = Get_Vertex(chunk->vertexs, index);
    if (!v) return false;
    ProjectCorner(chunk, index, v, out[k]);
  }
  return true;
}

// Picks the two sides that bound the row, with A as the topmost corner. For A, B, C at rows 0, 10,
// 20 the left side is A-B up to and including row 10 and B-C from row 11, while the right side
// stays A-C.
void TViewBase::ChooseChains(const tag_SVECTOR& A, const tag_SVECTOR& B, const tag_SVECTOR& C, int row,
                             const tag_SVECTOR** lp, const tag_SVECTOR** lq, const tag_SVECTOR** rp,
                             const tag_SVECTOR** rq) {
  if (B.sy == C.sy) {
    *lp = &A, *lq = &B, *rp = &A, *rq = &C;
  } else if (A.sy == C.sy) {
    *lp = &A, *lq = &B, *rp = &C, *rq = &B;
  } else if (B.sy < C.sy) {
    // The left chain turns at B, the right one runs A to C.
    *lp = row <= B.sy ? &A : &B, *lq = row <= B.sy ? &B : &C;
    *rp = &A, *rq = &C;
  } else {
    *lp = &A, *lq = &B;
    *rp = row <= C.sy ? &A : &C, *rq = row <= C.sy ? &C : &B;
  }
}

// Keeps the face's vertex order, unlike FaceCorners. All three vertices are checked before any is
// projected, so s is untouched on false.
bool TViewBase::ProjectFace(const tag_DXF_DATA* chunk, const tag_CONNECT* face, tag_FVECTOR* p[3], tag_SVECTOR s[3]) {
  for (int k = 0; k < 3; ++k) p[k] = Get_Vertex(chunk->vertexs, face->verts[k]);
  if (!p[0] || !p[1] || !p[2]) return false;
  for (int k = 0; k < 3; ++k) {
    s[k] = {};
    ProjectCorner(chunk, face->verts[k], p[k], &s[k]);
  }
  return true;
}

// ---- colours of the surface drawing --------------------------------------------------------------

int TViewBase::FaceColor(const tag_DXF_DATA* chunk, const tag_CONNECT* face, int shade) const {
  const tag_OBJECT_DATA* m = Area();
  const int* pens = core->drawPens;
  const tag_DXF_LAYER* layer = chunk->layer;
  // The modes are tested by precedence: alignment beats the triangle tools, which beat layer
  // adjustment. Only with none of them active does the caller's shade come through.
  if (core->AreaUi(m).alignMode) {
    if (layer && (layer == m->alignLayer || m->alignShowAllLayers))
      return face->backState == 1 ? pens[penFront] : pens[penBack];
    return pens[penOther];
  }
  if (const int tool = m->triangleToolMode) {
    if (layer && layer == m->editLayer) {
      if (tool == kTriangleToolDelete) {
        switch (face->triStateFlag) {
          case 1: return pens[penTriMove];
          case 2: return pens[penTriUndoStay];
          case 3: return pens[penTriUndoMove];
          default: return pens[penTriStay];
        }
      }
      if (tool == kTriangleToolDivide) return pens[penTriStay];
      return face->triStateFlag ? pens[penTriMove] : pens[penTriStay];
    }
    if (tool != kTriangleToolDelete && tool != kTriangleToolDivide && tool != kTriangleToolFracture && layer &&
        layer == m->moveLayer && m->moveLayer != m->editLayer)
      return pens[penTriTarget];
    return pens[penTriOthers];
  }
  if (m->layerAdjustMode || AdjustMode()) {
    if (layer && layer == m->editLayer) return pens[penTarget];
    if (layer && layer == m->moveLayer) return pens[penMove];
    return pens[penOthers];
  }
  return shade;
}

int TViewBase::EdgeColor(int fill) const {
  const tag_OBJECT_DATA* m = Area();
  if (core->AreaUi(m).alignMode || m->triangleToolMode || m->layerAdjustMode) return core->drawPens[penEdge];
  if (core->View().greyPaint ? core->set.view.addEdgesGreyMode : core->set.view.addEdgesColorMode) return 2;
  return fill;
}

namespace {
// The chunk's own pen wins when it lies in 1 to 255; otherwise the layer's colour number counts,
// or 0 without a layer.
int ChunkColorIndex(const tag_DXF_DATA* chunk) {
  if (chunk->pen > 0 && chunk->pen <= 255) return chunk->pen;
  return chunk->layer ? chunk->layer->origLD.colorNumber : 0;
}
}  // namespace

int TViewBase::LineColor(const tag_DXF_DATA* chunk) const {
  if (core->View().greyPaint) return 2;
  if (AdjustMode()) return chunk->layer && chunk->layer == Area()->editLayer ? core->drawPens[penTarget]
                                                                            : core->drawPens[penOthers];
  return PointColor(chunk);
}

// Follows the alias one step and takes the last entry of that ramp: start 40 with 16 entries gives
// 55. The clamps keep table lookups in range whatever colour number a layer carries, and keep
// index 0 from being returned.
int TViewBase::PointColor(const tag_DXF_DATA* chunk) const {
  if (core->View().greyPaint) return 2;
  int index = std::clamp(ChunkColorIndex(chunk), 0, 255);
  const ShadeEntry& r = shadeTable[std::clamp(shadeTable[index].alias, 0, 255)];
  return std::clamp(r.rampStart + r.rampCount - 1, 1, 255);
}

// Applies to the delete tool alone, for faces in state 2 or 3. They show only on the edited layer,
// and there only if the setting asks for them.
bool TViewBase::TriangleHidden(const tag_DXF_DATA* chunk, const tag_CONNECT* face) const {
  const tag_OBJECT_DATA* m = Area();
  if (m->triangleToolMode != kTriangleToolDelete || (face->triStateFlag != 2 && face->triStateFlag != 3)) return false;
  return !(chunk->layer && chunk->layer == m->editLayer && core->set.render.showTriDeleteUndo);
}

// Orders the ends by screen column, which the row drawing relies on; with equal columns a stays
// left. An edge whose two ends are the same vertex is retired through live.
bool TViewBase::Project_Edge_Ends(const tag_DXF_DATA* chunk, const tag_FVECTOR* a, const tag_FVECTOR* b,
                                  uint8_t* live, tag_SVECTOR* left, tag_SVECTOR* right) {
  if (a == b) {
    *live = 0;
    return false;
  }
  tag_SVECTOR A{}, B{};
  core->Geometry().Matrix_Point_Multiply(a, &A, LineMatrix(chunk));
  core->Geometry().Matrix_Point_Multiply(b, &B, LineMatrix(chunk));
  *left = B.sx < A.sx ? B : A;
  *right = B.sx < A.sx ? A : B;
  return true;
}
