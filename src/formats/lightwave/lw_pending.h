// Steps of other subsystems that the LightWave writers call and whose owners
// have not landed in this tree: each keeps its final call here so that its
// owner replaces one line.
#pragma once

class TVexaBase;
struct tag_DXF_DATA;

// Whether the elevation-grid output protocol writes the LightWave and
// VideoScape forms of a grid (the terrain subsystem's LightWave branch).
// Until it does, a grid write is refused with a message and one error, so
// no file is left whose sizes promise bytes that were never written.
bool Lw_Grid_Output_Ready(TVexaBase& v);
