// Set-up and release steps whose subsystems have not landed yet. Each keeps
// its place in the construction and shutdown order; the owning subsystem
// replaces its body.
#include "app/vexabase.h"

void TVexaBase::Free_Av_Frames(tag_DXF_LAYER* layer) {
  if (layer) layer->avFrameCount = 0;
}
