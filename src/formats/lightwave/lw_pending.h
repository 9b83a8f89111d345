// Steps of other subsystems that the LightWave reader calls and whose owners
// have not landed in this tree: each keeps its final call here so that its
// owner replaces one line.
#pragma once

class TVexaBase;
struct tag_DXF_DATA;

// Every face's edge slots brought into its corner order (mesh repair's
// Check_AllFaces_Edge_Vertex_Order). Until that lands it changes nothing.
void Lw_Face_Edge_Order(TVexaBase& v, tag_DXF_DATA* first);
