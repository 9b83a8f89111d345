#include "formats/mesh/rwstl.h"

TRwstl* rwstl = nullptr;
