#include "formats/animation/rwdirectx.h"

TRwdirectx* rwdirectx = nullptr;
