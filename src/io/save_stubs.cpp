// Stand-ins for steps of other subsystems that the save calls, until their
// owners land them. Each does nothing, which the save treats as "nothing to
// do": no texture copy.
#include "app/vexabase.h"

void TVexaBase::Copy_Textures_On_Save() {}
