#include <cstring>

#include "app/vexabase.h"

tag_OBJECT_DATA::tag_OBJECT_DATA() {}
tag_OBJECT_DATA::~tag_OBJECT_DATA() {}

void TVexaBase::Blank_DXF_Common() {
  tag_OBJECT_DATA::DxfCommon& c = currentModel->dxfCommon;
  Free_All_DXF_Vertex();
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

