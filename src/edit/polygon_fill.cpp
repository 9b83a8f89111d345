// A closed outline filled with triangles: its vertices, in order, are one
// polygon for the poly-face builder, whose first faced chunk then moves into
// the outline's chunk in place, so the chunk keeps its layer and its links.
#include <utility>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "model/layer_chains.h"
#include "model/keep_values.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/view_part.h"

int TEditPart::Divide_Polygon(tag_DXF_DATA* chunk) {
  if (!chunk || chunk->faces || chunk->faceCount > 0) return 0;
  tag_OBJECT_DATA* m = core.currentModel;
  core.SetCursor_ScreenBusy();
  core.Storage().Free_All_LW_Faces();
  const tag_MAIN_LIST_ASIDE aside = Set_Main_List_Aside(m);
  const int n = chunk->vertexCount;
  int result = 0;

  core.Storage().Alloc_All_LW_Faces(1);
  tag_LW_FACE* polygon = m->lwFaces;
  if (polygon && n > 0) {
    polygon->layer = chunk->layer;
    polygon->common.pointCount = n;
    polygon->common.points = core.Storage().Alloc_lwc_Points32(n);
    if (polygon->common.points)
      for (int i = 0; i < n; ++i) polygon->common.points[i] = uint32_t(i);
    m->polyVertexCount = n;
    core.Storage().Alloc_polyVertexs();
    if (core.errorCount == 0 && m->polyVertexs)
      for (int i = 0; i < n; ++i)
        if (const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i)) m->polyVertexs[i] = {p->x, p->y, p->z};
    // The builder divides the polygons of the layers it is given: only the
    // outline's own holds one. A traced picture has a layer per grey level,
    // and each would be worked through for every outline.
    if (chunk->layer) chunk->layer->used = 1;
    m->layersListCount = chunk->layer ? 2 : 1;
    if (core.errorCount == 0) core.Storage().Alloc_layersList();
    if (m->layersList && chunk->layer) m->layersList[1] = chunk->layer;
    if (core.errorCount == 0 && core.viewAbort == 0 && polygon->common.points && m->polyVertexs) core.Geometry().Decode_LW_Faces();
    core.Storage().Free_layersList();
  }

  tag_DXF_DATA* built = nullptr;
  for (tag_DXF_DATA* c = m->firstDXF; c && !built; c = c->next)
    if (c->faces) built = c;
  if (built && core.errorCount == 0 && core.viewAbort == 0) {
    core.Storage().Free_Vertexs(chunk);
    core.Storage().Free_Edges(chunk);
    chunk->entityType = 0;
    chunk->vertexs = std::exchange(built->vertexs, nullptr);
    chunk->edges = std::exchange(built->edges, nullptr);
    chunk->faces = std::exchange(built->faces, nullptr);
    chunk->vertexSize = std::exchange(built->vertexSize, 0);
    chunk->edgeSize = std::exchange(built->edgeSize, 0);
    chunk->faceSize = std::exchange(built->faceSize, 0);
    chunk->vertexCount = std::exchange(built->vertexCount, 0);
    chunk->edgeCount = std::exchange(built->edgeCount, 0);
    chunk->faceCount = std::exchange(built->faceCount, 0);
    chunk->triangleCount = std::exchange(built->triangleCount, 0);
    chunk->quadCount = std::exchange(built->quadCount, 0);
    if (core.errorCount == 0) {
      core.View().aka_Set_Surface_Maximums(chunk);
      core.View().aka_Arrange_Surface(chunk);
      result = 1;
    }
  }
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    core.Storage().Free_DXF_Data(c);
    c = next;
  }
  core.Storage().Free_polyVertexs();
  core.Storage().Free_All_LW_Faces();
  Put_Main_List_Back(m, aside);
  core.errorCount = 0;
  core.viewAbort = 0;
  core.SetCursor_ScreenDefault();
  return result;
}
