/*
 * Clears the current model's dxfCommon record and allocates or frees its tree stack.
 */
#include <cstring>

#include "app/vexabase.h"
#include "model/storage_part.h"

tag_OBJECT_DATA::tag_OBJECT_DATA() {}
tag_OBJECT_DATA::~tag_OBJECT_DATA() {}

void TStoragePart::Blank_DXF_Common() {
  tag_DXF_COMMON& c = core.currentModel->dxfCommon;
  Free_All_DXF_Vertex();
  Free_doubleArray(c.knots);
  Free_doubleArray(c.weights);
  Model_Free(c.controlPoints);
  Model_Free(c.fitPoints);
  Free_charArray(c.text1);
  Free_charArray(c.text2);
  Free_charArray(c.text3);
  // Must follow the frees: it wipes the pointers, and a block still held would leak.
  std::memset(static_cast<void*>(&c), 0, sizeof c);
}

void TStoragePart::Alloc_MyTree1Stack() {
  tag_OBJECT_DATA* m = core.currentModel;
  // An existing stack is kept; treeStackSize has to be set beforehand.
  if (m->treeStack || m->treeStackSize <= 0) return;
  m->treeStack = Alloc_Counted<void*>(m->treeStackSize, "myTree1Stack");
}

void TStoragePart::Free_MyTree1Stack() {
  tag_OBJECT_DATA* m = core.currentModel;
  Model_Free(m->treeStack);
  m->treeStack = nullptr;
  m->treeStackCount = 0;
}

