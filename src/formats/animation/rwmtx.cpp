/*
 * Defines the global scene writer pointer, null at program start.
 */
#include "formats/animation/rwmtx.h"

TRwmtx* rwmtx = nullptr;
