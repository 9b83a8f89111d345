#include "textures/rwpng.h"

TRwpng* rwpng = nullptr;
