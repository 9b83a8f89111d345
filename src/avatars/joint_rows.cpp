#include "app/vexabase.h"

bool TVexaBase::Alloc_JointRows(int count) {
  Free_JointRows();
  if (count <= 0) return false;
  jointRows = static_cast<tag_SEQ_JOINT*>(Model_Calloc(uint64_t(count), sizeof(tag_SEQ_JOINT)));
  if (!jointRows) return false;
  jointRowCount = count;
  return true;
}

void TVexaBase::Free_JointRows() {
  Model_Free(jointRows);
  jointRows = nullptr;
  jointRowCount = 0;
}
