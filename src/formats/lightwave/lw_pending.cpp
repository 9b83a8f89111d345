// Stand-ins for the steps of other issues that the LightWave writers call:
// the preview picture of a Modo preset and the grid output's LightWave
// branch. Each keeps its final signature; its owner replaces the body.
#include "app/vexabase.h"
#include "formats/lightwave/lw_pending.h"
#include "formats/lightwave/rwlw.h"

bool Lw_Grid_Output_Ready(TVexaBase& v) {
  v.Report_Write_Problem("Elevation grids cannot be written in this format yet.\nNothing was written.", "Write File");
  ++v.errorCount;
  return false;
}

// No preview picture is made until the clip-map tool that supplies the
// texture picture lands: a preset is written without a PRVW chunk.
int32_t TRwlw::Set_prvwChunk(const char*) { return 0; }
