/*
 * Allocates and frees the core's joint rows. A new allocation first releases the old list, and the
 * count is set only once the list exists.
 */
#include <initializer_list>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"

TAvatarsPart::TAvatarsPart(TVexaBase& core) : core(core) {}

bool TAvatarsPart::Alloc_JointRows(int count) {
  Free_JointRows();
  if (count <= 0) return false;
  jointRows = static_cast<tag_SEQ_JOINT*>(Model_Calloc(uint64_t(count), sizeof(tag_SEQ_JOINT)));
  if (!jointRows) return false;
  jointRowCount = count;
  return true;
}

void TAvatarsPart::Free_JointRows() {
  for (int k = 0; jointRows && k < jointRowCount; ++k) {
    tag_SEQ_JOINT& r = jointRows[k];
    // Pooled keys are slices of the one mapping that TRwseq unmaps whole, so Model_Free must not
    // get them.
    if (r.keysPooled) continue;
    for (void* p : {static_cast<void*>(r.keyFrames), static_cast<void*>(r.keyRotations),
                    static_cast<void*>(r.keyTranslationX), static_cast<void*>(r.keyTranslationY),
                    static_cast<void*>(r.keyTranslationZ)})
      Model_Free(p);
  }
  Model_Free(jointRows);
  jointRows = nullptr;
  jointRowCount = 0;
}
