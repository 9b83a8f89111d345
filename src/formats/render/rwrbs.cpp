#include "formats/render/rwrbs.h"

TRwrbs* rwrbs = nullptr;
