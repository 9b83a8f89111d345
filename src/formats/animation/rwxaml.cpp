/*
 * Defines the global XAML service pointer, null at program start.
 */
#include "app/vexabase.h"
#include "formats/animation/rwxaml.h"

TRwxaml* rwxaml = nullptr;
