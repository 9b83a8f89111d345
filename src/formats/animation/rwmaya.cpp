/*
 * Defines the global Maya service pointer, null at program start.
 */
#include "formats/animation/rwmaya.h"

TRwmaya* rwmaya = nullptr;
