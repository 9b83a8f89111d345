// What the after-read pipeline and the layer operations ask of mesh
// operations: the quad marks recounted after a read, the model's has-quads
// flag, and the chunks' temporary layers cleared.
#include "app/vexabase.h"

// Recounts the quad marks; the model's has-quads flag follows.
void TVexaBase::Check_For_Quads_After_Read() {
  if (errorCount) return;
  tag_OBJECT_DATA* m = currentModel;
  bool marked = false;
  for (tag_DXF_DATA* c = m->firstDXF; c && !marked; c = c->next)
    for (int i = 0; i < c->faceCount && !marked; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i)) marked = f->quadPart != 0 && f->quadMate != 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (marked)
      Check_Quad_Count(c);
    else
      c->triangleCount = c->quadCount = 0;
  }
  if (!marked) return;
  SetQuadFaceBlockFlag();
  Get_Layer_Totals(m->firstDXF);
  currentHasQuads = m->hasQuads;
}

void TVexaBase::SetQuadFaceBlockFlag() {
  tag_OBJECT_DATA* m = currentModel;
  if (m->demActive) return;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->quadCount) m->hasQuads = 1;
}

// The layer each chunk kept while an operation gave it another one.
void TVexaBase::Clear_tempLayer_From_DXF_Data() {
  tag_OBJECT_DATA* m = currentModel;
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    b->tempLayer = nullptr;
    for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next) c->tempLayer = nullptr;
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->tempLayer = nullptr;
}
