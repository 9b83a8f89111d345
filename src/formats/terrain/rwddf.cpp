#include "formats/terrain/rwddf.h"

TRwddf* rwddf = nullptr;
