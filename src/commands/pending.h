// Stand-ins for steps of the File commands whose owners have not landed.
#pragma once

class TVexaBase;

// Builds the 3D text of the "Extrude Text" dialog into the current work area.
void Build_TrueType_Text(TVexaBase& core);

// Writes the further versions of an extruded DXF model that the batch makes
// with its bevel profiles reversed ("_1" to "_3").
void Save_Extrusion_Combinations(TVexaBase& core);
