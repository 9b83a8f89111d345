/*
 * Recognises the format from a stream's opening bytes and keeps one frame offset per layer, found
 * again by layer pointer.
 */
#include <cstring>

#include "app/vexabase.h"
#include "formats/animation/rwdirectx.h"
#include "io/io_part.h"

TRwdirectx* rwdirectx = nullptr;

int TRwdirectx::Is_It_DirectX(uint64_t stream) {
  TVexaBase& v = *vexa_;
  char head[8] = {};
  if (!stream) return 0;
  v.Io().MyFileRewind(stream, nullptr);
  if (v.Io().MyFileRead(stream, head, 6, nullptr) < 4) return 0;
  return std::memcmp(head, "xof ", 4) == 0 ? 1 : 0;
}

void TRwdirectx::Keep_Frame_Offset(tag_DXF_LAYER* layer) {
  // Overwriting an existing entry keeps layers unique, so the first match in a lookup is the
  // latest offset.
  for (Offset& o : offsets_)
    if (o.layer == layer) {
      std::memcpy(o.d, frameOffset_, sizeof o.d);
      return;
    }
  Offset o{layer, {frameOffset_[0], frameOffset_[1], frameOffset_[2]}};
  offsets_.push_back(o);
}

// The pointer may dangle once a new layer is kept, since push_back can move the entries.
const double* TRwdirectx::Frame_Offset_Of(const tag_DXF_LAYER* layer) const {
  static const double kZero[3] = {0, 0, 0};
  for (const Offset& o : offsets_)
    if (o.layer == layer) return o.d;
  // Zeros also fit a kept layer; Has_Frame tells the two apart.
  return kZero;
}

bool TRwdirectx::Has_Frame(const tag_DXF_LAYER* layer) const {
  for (const Offset& o : offsets_)
    if (o.layer == layer) return true;
  return false;
}
