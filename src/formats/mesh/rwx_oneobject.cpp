// RWX one-object mode: the merged object of several materials written as one
// clump through the generic point and face writers, which switch material
// where the faces' source layer changes.
#include <cstring>

#include "app/vexabase.h"
#include "formats/mesh/mesh_common.h"
#include "formats/mesh/rwrwx.h"
#include "model/mystring.h"

namespace {
constexpr int kRwxFileKind = 20;
}

void TRwrwx::Write_RWX_Material(uint64_t stream, int firstWritten, tag_DXF_LAYER* layer, int level) {
  if (!layer) return;
  if (!firstWritten) haveLastWritten_ = false;
  Write_Material(stream, layer, level, false);
}

void TRwrwx::Write_RWX_Texture(uint64_t, tag_DXF_LAYER*, int) {
  // This writer's material statements already carry the texture.
}

void TRwrwx::Write_One_Object(uint64_t stream, tag_DXF_DATA* first, int level) {
  TVexaBase& v = *vexa_;
  tag_DXF_DATA* chunk = first;
  while (chunk && !(chunk->vertexs && chunk->vertexCount > 0 && chunk->faces && chunk->faceCount > 0))
    chunk = chunk->next;
  if (!chunk || !chunk->layer) return;
  tag_DXF_LAYER* layer = chunk->layer;
  const int savedKind = v.exportFileKind, savedIndent = v.textIndent;
  v.exportFileKind = kRwxFileKind;
  v.Set_vertOutFormatStr();
  if (v.uvOut) {
    v.Set_uvOutFormatStr();
    v.Alloc_vertexUVLists(first);
  }
  char t[200];
  if (v.rwxOutputMode == 1 || v.rwxOutputMode == 2)
    my_strcpy(t, sizeof t, "ClumpBegin");
  else
    my_sprintf(t, sizeof t, "ClumpBegin #Layer: %s", layer->name);
  Line(stream, level, t);
  v.textIndent = level + 1;
  v.rwxVertexLabelCount = 0;
  v.rwxVertexBase = 0;
  v.rwxPrelightPending = 0;
  if (v.lastWriteResult >= 0 && v.errorCount == 0) v.WritePoints(stream, chunk, 0, 1);
  if (v.lastWriteResult >= 0 && v.errorCount == 0) v.WriteFaces(stream, first, layer, 0, 1);
  if (v.lastWriteResult >= 0 && v.errorCount == 0) Line(stream, level, "ClumpEnd");
  if (v.uvOut) v.Free_vertexUVLists(first);
  v.textIndent = savedIndent;
  v.exportFileKind = savedKind;
}
