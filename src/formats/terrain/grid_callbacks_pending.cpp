// Stand-ins for the grid callbacks of writers that have not landed: the
// grid output reaches them only from those writers, so each writes nothing
// and counts an error, and a grid save through them never looks successful.
// Each writer's owner deletes its lines here when its callbacks arrive.
#include "app/vexabase.h"

// Softimage.
void TVexaBase::aka_Write_XSI_UV_From_DEM(uint64_t, const float*) { ++errorCount; }
void TVexaBase::aka_Write_XSI_Vertex(uint64_t, tag_FVECTOR*) { ++errorCount; }
void TVexaBase::aka_Write_XSI_Normal(uint64_t, const tag_FNORMAL*) { ++errorCount; }
void TVexaBase::aka_Write_XSI_Quad(uint64_t, const int*) { ++errorCount; }
