/*
 * Defines the one shared service pointer, null until something assigns it.
 */
#include "formats/scene/rw3ds.h"

TRw3ds* rw3ds = nullptr;
