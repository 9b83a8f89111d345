// Free edges of the poly-face work data become a line chunk or go.
#pragma once

class TVexaBase;

// What pfData_To_No_3D does; true when the work data was sound, kept every
// face and had no free edge: it is as it was, but for the marks.
bool Split_Free_Edges(TVexaBase& core, const char* layerName);
