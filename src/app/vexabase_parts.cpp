// Makes and frees the core's subsystem parts. The one file that includes
// every part's header.
#include "app/vexabase.h"

void TVexaBase::Make_Parts() {}

void TVexaBase::Free_Parts() {}
