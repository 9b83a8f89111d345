#include "extrude/rttf.h"

TRttf* rttf = nullptr;
