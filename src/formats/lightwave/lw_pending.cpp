// Stand-in for the one step of another subsystem the LightWave writer calls:
// the preview picture of a Modo preset. It keeps its final signature; its
// owner replaces the body.
#include "app/vexabase.h"
#include "formats/lightwave/rwlw.h"

// No preview picture is made until the clip-map tool that supplies the
// texture picture lands: a preset is written without a PRVW chunk.
int32_t TRwlw::Set_prvwChunk(const char*) { return 0; }
