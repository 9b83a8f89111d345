// Handing the poly-face work arrays to a mesh chunk without a copy.
#pragma once

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

// When every work face is the layer's and uses every work vertex and edge,
// the chunk takes the work arrays themselves, each record cleared to what a
// copy of it would hold, and the work arrays are left empty; false, with
// nothing the copy depends on changed, otherwise.
bool Take_Whole_Surface3D_pfData(TVexaBase& core, tag_DXF_DATA* chunk, tag_DXF_LAYER* layer);
