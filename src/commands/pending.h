// Stand-ins for steps of the File commands whose owners have not landed.
#pragma once

class TVexaBase;

// Builds the 3D text of the "Extrude Text" dialog into the current work area.
void Build_TrueType_Text(TVexaBase& core);

