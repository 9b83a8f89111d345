// A user's click through the forms layer's simulated input; kept apart
// because its tree-control header and the core's layer tree both name node
// attach modes.
#include "platform/vcl/simulate.h"

void ClickControl(TControl* control) { Simulate::Click(control); }
