/*
 * Defines the shared DXF object pointer and clears a chunk's special-record link.
 */
#include "formats/dxf/rwdxf.h"
#include "app/vexabase.h"

TRwdxf* rwdxf = nullptr;

void TRwdxf::Clear_DXF_Header_Table() {}
void TRwdxf::Free_DXF_Specials(tag_DXF_DATA* chunk) {
  if (chunk) chunk->dxfSpecials = nullptr;
}
