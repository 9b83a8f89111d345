// Stand-in for a step of another issue that the LightWave writers call: the
// grid output's LightWave branch. It keeps its final signature; its owner
// replaces the body.
#include "app/vexabase.h"
#include "formats/lightwave/lw_pending.h"

bool Lw_Grid_Output_Ready(TVexaBase& v) {
  v.Report_Write_Problem("Elevation grids cannot be written in this format yet.\nNothing was written.", "Write File");
  ++v.errorCount;
  return false;
}

