/*
 * Keeps a single joint array and its count in step.
 */
#include "app/vexabase.h"

bool TVexaBase::Alloc_SeqJoint_Array(int count) {
  // Comes first, so even a refused count drops the old array.
  Free_SeqJoint_Array();
  if (count <= 0) return false;
  seqJoints = static_cast<tag_SEQ_JOINT*>(Model_Calloc(uint64_t(count), sizeof(tag_SEQ_JOINT)));
  if (!seqJoints) return false;
  seqJointCount = count;
  return true;
}

void TVexaBase::Free_SeqJoint_Array() {
  Model_Free(seqJoints);
  seqJoints = nullptr;
  seqJointCount = 0;
}
