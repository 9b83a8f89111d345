// The program's own cursors in the screen's numbered cursor table.
#pragma once

class TVexaBase;

// Loads the picture named in each of the core's cursor slots 5-50 into the
// screen's slot of the same number; returns how many were loaded. A name
// without a picture leaves its slot as it was.
int Load_Custom_Cursors(const TVexaBase& core);
