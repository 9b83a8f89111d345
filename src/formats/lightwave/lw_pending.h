// Steps of other subsystems that the LightWave reader calls and whose owners
// have not landed in this tree: each keeps its final call here so that its
// owner replaces one line.
#pragma once

class TVexaBase;
struct tag_DXF_DATA;

// Every face's edge slots brought into its corner order (mesh repair's
// Check_AllFaces_Edge_Vertex_Order). Until that lands it changes nothing.
void Lw_Face_Edge_Order(TVexaBase& v, tag_DXF_DATA* first);
// Whether the elevation-grid output protocol writes the LightWave and
// VideoScape forms of a grid (the terrain subsystem's LightWave branch).
// Until it does, a grid write is refused with a message and one error, so
// no file is left whose sizes promise bytes that were never written.
bool Lw_Grid_Output_Ready(TVexaBase& v);
