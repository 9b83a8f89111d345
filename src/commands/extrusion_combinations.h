// The further versions of an extruded DXF model that the batch writes, each
// with one or both bevel profiles in reverse order.
#pragma once

#include <string>

class TVexaBase;

// Writes "<folder><base>_1<ext>" to "_3" (as the profiles in use allow)
// beside the batch's own output. Returns the number of files written.
int Save_Extrusion_Combinations(TVexaBase& core, const std::string& base);
