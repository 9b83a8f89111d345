#include "formats/render/rwbdf.h"

TRwbdf* rwbdf = nullptr;
