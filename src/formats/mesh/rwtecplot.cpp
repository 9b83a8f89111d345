#include "formats/mesh/rwtecplot.h"

TRwtecplot* rwtecplot = nullptr;
