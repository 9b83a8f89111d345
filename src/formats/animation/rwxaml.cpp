#include "formats/animation/rwxaml.h"

TRwxaml* rwxaml = nullptr;
