#include "formats/render/rwpov.h"

TRwpov* rwpov = nullptr;
