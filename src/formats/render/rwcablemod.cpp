#include "formats/render/rwcablemod.h"

TRwcablemod* rwcablemod = nullptr;
