#include "formats/vrml/rwx3d.h"

TRwx3d* rwx3d = nullptr;
