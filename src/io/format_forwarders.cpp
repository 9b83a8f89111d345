// Forwarders through which the generic writers reach a format object's own
// statements.
#include "app/vexabase.h"
#include "formats/mesh/rwrwx.h"

void TVexaBase::aka_Write_RWX_Material(uint64_t stream, int firstWritten, tag_DXF_LAYER* layer, int level) {
  if (rwrwx) rwrwx->Write_RWX_Material(stream, firstWritten, layer, level);
}

void TVexaBase::aka_Write_RWX_Texture(uint64_t stream, tag_DXF_LAYER* layer, int level) {
  if (rwrwx) rwrwx->Write_RWX_Texture(stream, layer, level);
}
