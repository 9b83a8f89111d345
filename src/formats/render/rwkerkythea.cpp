#include "formats/render/rwkerkythea.h"

TRwkerkythea* rwkerkythea = nullptr;
