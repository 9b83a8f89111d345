#include "formats/render/rwiv.h"

TRwiv* rwiv = nullptr;
