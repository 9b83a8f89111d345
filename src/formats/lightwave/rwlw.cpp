#include "formats/lightwave/rwlw.h"

TRwlw* rwlw = nullptr;
