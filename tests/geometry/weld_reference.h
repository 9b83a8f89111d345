// The first weld, kept only as a yardstick for the tests.
#pragma once

class TVexaBase;
struct tag_DXF_DATA;

void Reference_Check_PF_Duplicates(TVexaBase& core, int compact, int withinDistance);
void Reference_Remove_Duplicates(TVexaBase& core, tag_DXF_DATA* chunk, int withinDistance, int dropFreeEdges);
