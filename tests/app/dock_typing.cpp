// Typing through the forms layer's simulated input; kept apart because its
// tree-control header and the core's layer tree both name node attach modes.
#include "platform/vcl/simulate.h"

void TypeInto(TEdit* edit, const char* text) { Simulate::TypeText(edit, text); }
