#include "formats/mesh/rwxgl.h"

TRwxgl* rwxgl = nullptr;
