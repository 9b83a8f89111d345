#include "avatars/rwseq.h"

TRwseq* rwseq = nullptr;
