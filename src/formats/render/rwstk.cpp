#include "formats/render/rwstk.h"

TRwstk* rwstk = nullptr;
