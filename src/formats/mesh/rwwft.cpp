#include "formats/mesh/rwwft.h"

TRwwft* rwwft = nullptr;
