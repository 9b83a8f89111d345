#include "formats/render/rwlp.h"

TRwlp* rwlp = nullptr;
