#include "formats/vrml/rwvrml.h"

TRwvrml* rwvrml = nullptr;
