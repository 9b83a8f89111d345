/*
 * Forwards the given name unchanged to the window side as an event.
 */
#include "mainwindow/pending_input.h"

#include "app/ui_bridge.h"

void Pending_Input(TVexaBase&, const char* name) { VexaUi()->Event(name); }
