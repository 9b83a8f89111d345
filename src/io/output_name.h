// The extension a save of the chosen output type gives its file.
#pragma once

#include <string>

class TVexaBase;

// ".xgl" and ".zgl" by output type; otherwise the extension of the export
// kind's save pattern. A pattern like "*.*" gives no extension.
std::string Output_Extension(const TVexaBase& core);
