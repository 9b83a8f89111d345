/*
 * Defines the global service pointer, null at first, and an empty Close.
 */
#include "formats/scene/rwts.h"

TRwts* rwts = nullptr;

void TRwts::Close() {}
