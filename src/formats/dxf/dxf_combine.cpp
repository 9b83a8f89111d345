// The faceted copies that inserts of anonymous blocks (regions and bodies)
// placed in the main list are combined layer by layer at the end of a read.
#include "app/vexabase.h"
#include "formats/dxf/rwdxf.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/layer_chains.h"
#include "model/setting_scope.h"

namespace {
bool From_Anonymous_Block(const tag_DXF_DATA* c) {
  return c->faces && c->faceCount > 0 && c->block && c->block->name[0] == '*';
}
}  // namespace

void TRwdxf::Combine_Regions_Bodies() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount || !m->firstBlock || !m->firstDXF) return;
  int copies = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) copies += From_Anonymous_Block(c);
  if (copies < 2) return;

  // The faceted copies alone form the main list while they merge; the
  // other chunks follow them afterwards, both in their order.
  tag_DXF_DATA *copyHead = nullptr, *copyTail = nullptr, *restHead = nullptr, *restTail = nullptr;
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    const bool copy = From_Anonymous_Block(c);
    tag_DXF_DATA*& head = copy ? copyHead : restHead;
    tag_DXF_DATA*& tail = copy ? copyTail : restTail;
    if (copy) c->block = nullptr;
    c->prev = tail;
    c->next = nullptr;
    if (tail) tail->next = c;
    else head = c;
    tail = c;
    c = next;
  }
  m->firstDXF = copyHead;
  Layer_Chains_Changed(m);
  {
    const auto vertices = Switch_For(v.set.tools.removeDuplicateVerticesOnMerge, 1);
    const auto faces = Switch_For(v.set.tools.removeDuplicateFacesOnMerge, 1);
    v.Geometry().Merge_DXF_Data(0, 1, 0);
  }
  v.Meshops().Delete_QuadFaces(0, 0, nullptr);
  v.Meshops().Triangles_To_QuadFaces(0, nullptr);
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->faces) v.Meshops().Align_Surfaces(c, 1, 0, Status_Line(v));

  tag_DXF_DATA* last = m->firstDXF;
  while (last && last->next) last = last->next;
  if (last) last->next = restHead;
  else m->firstDXF = restHead;
  if (restHead) restHead->prev = last;
  Layer_Chains_Changed(m);
}
