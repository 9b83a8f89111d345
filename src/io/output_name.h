// The extension a save of the chosen output type gives its file.
#pragma once

#include <string>

class TVexaBase;

// The extension of the output type's own pattern (ASCII 3D Studio and
// trueSpace, ZGL), else of its kind's save pattern; ".blk" for Lightscape
// written as a block. A pattern like "*.*" gives no extension. The save
// box proposes it and every quiet entry names its output with it.
std::string Output_Extension(const TVexaBase& core);
