#include "formats/collada/rwkmz.h"

TRwkmz* rwkmz = nullptr;
