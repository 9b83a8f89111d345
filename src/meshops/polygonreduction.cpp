/*
 * Gives the shared service pointer its single definition, null until assigned.
 */
#include "meshops/polygonreduction.h"

TPolygonReduction* polygonreduction = nullptr;
