#include "formats/mesh/rwrwx.h"

TRwrwx* rwrwx = nullptr;
