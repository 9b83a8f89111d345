// Shared steps of the software renderers: which matrix a chunk is projected
// with, which chunks are displayable, and the palette indexes of faces,
// edges, lines and points.
#include <algorithm>

#include "view/viewbase.h"

bool TViewBase::AdjustMode() const { return Area()->toolMode >= 1 && Area()->toolMode <= 5; }

const double (*TViewBase::ChunkMatrix(const tag_DXF_DATA* chunk) const)[4] {
  const tag_OBJECT_DATA* m = Area();
  if (chunk && chunk->layer && (m->avMode != 0 || AdjustMode())) return chunk->layer->layerMatrix;
  return core->viewMatrix;
}

const double (*TViewBase::LineMatrix(const tag_DXF_DATA* chunk) const)[4] {
  if (chunk && chunk->layer && Area()->avMode != 0) return chunk->layer->layerMatrix;
  return core->viewMatrix;
}

bool TViewBase::Displayable(const tag_DXF_DATA* chunk) const {
  if (!chunk->layer || !chunk->layer->display) return false;
  if (!chunk->block) return core->blockFilter != 2;
  return chunk->block->selected && core->blockFilter != 1;
}

void TViewBase::Adjust_Vertex_For_Scale(tag_FVECTOR* v, const tag_DXF_LAYER* layer) {
  if (!v || !layer) return;
  double* p[3] = {&v->x, &v->y, &v->z};
  for (int k = 0; k < 3; ++k) *p[k] = (*p[k] - layer->position[k]) * layer->layerScale[k] + layer->position[k];
}

void TViewBase::Project(const tag_DXF_DATA* chunk, const tag_FVECTOR* v, bool adjusted, tag_SVECTOR* out) {
  if (adjusted && AdjustMode() && chunk && chunk->layer) {
    tag_FVECTOR copy = *v;
    Adjust_Vertex_For_Scale(&copy, chunk->layer);
    core->Matrix_Point_Multiply(&copy, out, ChunkMatrix(chunk));
  } else {
    core->Matrix_Point_Multiply(v, out, ChunkMatrix(chunk));
  }
}

// ---- colours of the surface drawing --------------------------------------------------------------

int TViewBase::FaceColor(const tag_DXF_DATA* chunk, const tag_CONNECT* face) const {
  const tag_OBJECT_DATA* m = Area();
  const int* pens = core->drawPens;
  const tag_DXF_LAYER* layer = chunk->layer;
  if (core->AreaUi(m).alignMode) {
    if (layer && (layer == m->alignLayer || m->alignAllLayers))
      return face->backState == 1 ? pens[penFront] : pens[penBack];
    return pens[penOther];
  }
  if (const int tool = m->triangleToolMode) {
    if (layer && layer == m->editLayer) {
      if (tool == 2) {
        switch (face->triStateFlag) {
          case 1: return pens[penTriMove];
          case 2: return pens[penTriUndoStay];
          case 3: return pens[penTriUndoMove];
          default: return pens[penTriStay];
        }
      }
      if (tool == 3) return pens[penTriStay];
      return face->triStateFlag ? pens[penTriMove] : pens[penTriStay];
    }
    if (tool != 2 && tool != 3 && tool != 4 && layer && layer == m->moveLayer && m->moveLayer != m->editLayer)
      return pens[penTriTarget];
    return pens[penTriOthers];
  }
  if (m->layerAdjustMode || AdjustMode()) {
    if (layer && layer == m->editLayer) return pens[penTarget];
    if (layer && layer == m->moveLayer) return pens[penMove];
    return pens[penOthers];
  }
  return core->greyPaint ? face->greyShade : face->colorShade;
}

int TViewBase::EdgeColor(int fill) const {
  const tag_OBJECT_DATA* m = Area();
  if (core->AreaUi(m).alignMode || m->triangleToolMode || m->layerAdjustMode) return core->drawPens[penEdge];
  if (core->greyPaint ? core->addEdgesGreyMode : core->addEdgesColorMode) return 2;
  return fill;
}

namespace {
int ChunkColorIndex(const tag_DXF_DATA* chunk) {
  if (chunk->pen > 0 && chunk->pen <= 255) return chunk->pen;
  return chunk->layer ? chunk->layer->origLD.colorNumber : 0;
}
}  // namespace

int TViewBase::LineColor(const tag_DXF_DATA* chunk) const {
  if (core->greyPaint) return 2;
  if (AdjustMode()) return chunk->layer && chunk->layer == Area()->editLayer ? core->drawPens[penTarget]
                                                                            : core->drawPens[penOthers];
  return PointColor(chunk);
}

int TViewBase::PointColor(const tag_DXF_DATA* chunk) const {
  if (core->greyPaint) return 2;
  int index = std::clamp(ChunkColorIndex(chunk), 0, 255);
  const ShadeEntry& r = shadeTable[std::clamp(shadeTable[index].alias, 0, 255)];
  return std::clamp(r.rampStart + r.rampCount - 1, 1, 255);
}

bool TViewBase::TriangleHidden(const tag_DXF_DATA* chunk, const tag_CONNECT* face) const {
  const tag_OBJECT_DATA* m = Area();
  if (m->triangleToolMode != 2 || (face->triStateFlag != 2 && face->triStateFlag != 3)) return false;
  return !(chunk->layer && chunk->layer == m->editLayer && core->showTriDeleteUndo);
}
