#include <cstring>

#include "app/vexabase.h"

tag_OBJECT_DATA::tag_OBJECT_DATA() {}
tag_OBJECT_DATA::~tag_OBJECT_DATA() {}

void TVexaBase::Blank_DXF_Common() {
  tag_OBJECT_DATA::DxfCommon& c = currentModel->dxfCommon;
  // Pending DXF vertex records belong to the DXF tables; none are made yet.
  Free_doubleArray(c.splineKnots);
  Free_doubleArray(c.splineWeights);
  Free_doubleArray(c.controlPoints);
  Free_doubleArray(c.fitPoints);
  for (char* t : c.textArrays) Free_charArray(t);
  std::memset(static_cast<void*>(&c), 0, sizeof c);
}

void TVexaBase::Alloc_MyTree1Stack() {
  tag_OBJECT_DATA* m = currentModel;
  if (m->treeStack || m->treeStackSize <= 0) return;
  m->treeStack = Alloc_Counted<void*>(m->treeStackSize, "myTree1Stack");
}

void TVexaBase::Free_MyTree1Stack() {
  tag_OBJECT_DATA* m = currentModel;
  Model_Free(m->treeStack);
  m->treeStack = nullptr;
  m->treeStackCount = 0;
}

// Releases the current work area's model: every record this library makes.
// Resetting the tools' and views' state of the work area comes later.
void TVexaBase::Free_Object_Data_Memory() {
  tag_OBJECT_DATA* m = currentModel;
  while (m->firstDXF) m->firstDXF = Free_One_DXF_Data(m->firstDXF, m->firstDXF);
  m->layerChainHead = m->drawDXF = nullptr;
  while (m->shrinkDXF) {
    tag_DXF_DATA* next = m->shrinkDXF->next;
    Free_DXF_Data(m->shrinkDXF);
    m->shrinkDXF = next;
  }
  for (tag_DXF_BLOCK* b = m->firstBlock; b;) {
    tag_DXF_BLOCK* nb = b->next;
    for (tag_DXF_DATA* c = b->firstDXF; c;) {
      tag_DXF_DATA* nc = c->next;
      Free_DXF_Data(c);
      c = nc;
    }
    Model_Free(b);
    b = nb;
  }
  m->firstBlock = nullptr;
  m->blockCount = 0;
  Clean_DXF_Data(&m->templateDXF);
  Clear_PF_Data();
  Free_All_LW_Faces();
  Free_polyVertexs();
  Free_rgbaList();
  Free_LW_Special();
  Free_layersList();
  Free_joinDXF();
  Blank_DXF_Common();
  Free_All_Layers();
  Free_demMap8(&m->demMain);
  Free_demMap8(&m->demSpare);
  Free_demMap8(&m->demBrush);
  m->dxfCount = 0;
}
