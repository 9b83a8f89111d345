/*
 * Defines the global service pointer, null until it is assigned.
 */
#include "formats/scene/rwtddd.h"

TRwtddd* rwtddd = nullptr;
