#include "formats/terrain/rwdem.h"

TRwdem* rwdem = nullptr;
