// Stand-ins for steps of other subsystems that the save calls, until their
// owners land them: the save box and the message dialog through the window
// side, and steps that do nothing yet.
#include <cstdio>
#include <string>

#include "app/vexabase.h"



void TVexaBase::Check_Split_DXF_Data() {}
void TVexaBase::Setup_Polygon_Reduce_Save_Legacy(int) {}
void TVexaBase::Cleanup_Polygon_Reduce_Save_Legacy() {}
void TVexaBase::Copy_Textures_On_Save() {}
void TVexaBase::Write_OutScaleFactor() {}
