#include <cstring>

#include "formats/animation/rwdirectx.h"

TRwdirectx* rwdirectx = nullptr;

void TRwdirectx::Keep_Frame_Offset(tag_DXF_LAYER* layer) {
  for (Offset& o : offsets_)
    if (o.layer == layer) {
      std::memcpy(o.d, frameOffset_, sizeof o.d);
      return;
    }
  Offset o{layer, {frameOffset_[0], frameOffset_[1], frameOffset_[2]}};
  offsets_.push_back(o);
}

const double* TRwdirectx::Frame_Offset_Of(const tag_DXF_LAYER* layer) const {
  static const double kZero[3] = {0, 0, 0};
  for (const Offset& o : offsets_)
    if (o.layer == layer) return o.d;
  return kZero;
}

bool TRwdirectx::Has_Frame(const tag_DXF_LAYER* layer) const {
  for (const Offset& o : offsets_)
    if (o.layer == layer) return true;
  return false;
}
