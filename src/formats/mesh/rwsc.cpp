#include "formats/mesh/rwsc.h"

TRwsc* rwsc = nullptr;
