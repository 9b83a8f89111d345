/*
 * Defines the global 3D Metafile service pointer, null at start.
 */
#include "formats/scene/rw3dmf.h"

TRw3dmf* rw3dmf = nullptr;
