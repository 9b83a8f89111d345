/*
 * Defines the global COLLADA service pointer, null until it is assigned.
 */
#include "formats/collada/rwdae.h"

TRwdae* rwdae = nullptr;
