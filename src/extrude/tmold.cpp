/*
 * Defines the global engine pointer, which is null until something else sets it.
 */
#include "extrude/tmold.h"

TExtrude* tmold = nullptr;

void TExtrude::Free_IFF_Extrude(tag_IFF_EXTRUSION*) {}
void TExtrude::FreeInside_IFF_Extrude(tag_IFF_EXTRUSION*) {}
