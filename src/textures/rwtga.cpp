#include "textures/rwtga.h"

TRwtga* rwtga = nullptr;
