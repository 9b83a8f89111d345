#include "app/vexabase.h"

void TVexaBase::Free_Av_Frames(tag_DXF_LAYER* layer) {
  if (!layer) return;
  Model_Free(layer->avFrames);
  layer->avFrames = nullptr;
  layer->avFrameCount = 0;
}
