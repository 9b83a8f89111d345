#include "formats/animation/rwxsi.h"

TRwxsi* rwxsi = nullptr;
