// The ghost outline: a copy of one of the held outlines, placed so that a
// picked vertex is the origin, drawn behind the bevel profiles as a guide.
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "extrude/extrude_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/view_records.h"

void TExtrudePart::Pick_Ghost_DoOkay() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_IFF_EXTRUSION* set = m->currentExtrusionSettings;
  tag_DXF_DATA* picked = m->editChunk;
  if (m->GhostPicking != 1 || m->pickTool != 1 || !m->pickState || !m->pickedVertex || !picked || !set) return;
  // The old ghost goes only once its replacement is made, so a failed
  // allocation keeps the guide the user had.
  // A chunk of no list: the main list is set aside for the allocation.
  tag_DXF_DATA* first = m->firstDXF;
  m->firstDXF = nullptr;
  tag_DXF_DATA* ghost = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
  m->firstDXF = first;
  if (!ghost) {
    core.errorCount = core.viewAbort = 0;
    return;
  }
  ghost->next = ghost->prev = nullptr;
  ghost->vertexCount = picked->vertexCount;
  ghost->edgeCount = picked->edgeCount;
  core.Storage().Alloc_Vertexs(ghost);
  if (core.errorCount == 0) core.Storage().Alloc_Edges(ghost);
  if (core.errorCount) {
    core.Storage().Free_DXF_Data(ghost);
    core.errorCount = core.viewAbort = 0;
    return;
  }
  if (set->GhostOutline) core.Storage().Free_DXF_Data(set->GhostOutline);
  set->GhostOutline = ghost;
  set->GhostChanged = 1;
  ghost->pen = core.drawPens[penGhost];
  m->useGhostOutline = 1;
  const tag_FVECTOR origin = *m->pickedVertex;
  for (int i = 0; i < picked->vertexCount; ++i) {
    const tag_FVECTOR* p = Get_Vertex(picked->vertexs, i);
    tag_FVECTOR* q = Get_Vertex(ghost->vertexs, i);
    if (!p || !q) continue;
    q->x = p->x - origin.x;
    q->y = p->y - origin.y;
    q->z = 0;
  }
  for (int i = 0; i < picked->edgeCount; ++i) {
    const tag_EDGE* e = Get_Edge(picked->edges, i);
    tag_EDGE* f = Get_Edge(ghost->edges, i);
    if (e && f) f->startVertex = e->startVertex, f->endVertex = e->endVertex;
  }
}

void TExtrudePart::Pick_Ghost_DoLeave() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->GhostPicking != 1) return;
  m->GhostPicking = 0;
  core.Commands().Cm_BevelTools_Switch_Bevels_Outlines();
}
