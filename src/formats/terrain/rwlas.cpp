#include "formats/terrain/rwlas.h"

TRwlas* rwlas = nullptr;
