// Polygons of the old LightWave and VideoScape files that hold no face (two
// corners, or a surface that draws outlines): one line chunk per layer. The
// polygon builder keeps only edges that belong to faces, and these are the
// lines the program's own writers put in such files.
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "formats/lightwave/rwlw.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

void TRwlw::Take_LW_Line_Polygons() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m->layersList || !m->polyVertexs) return;
  std::vector<std::pair<uint32_t, uint32_t>> ends;
  std::vector<int32_t> surfaces, number;
  for (int l = 1; l < m->layersListCount && !v.errorCount; ++l) {
    tag_DXF_LAYER* layer = m->layersList[l];
    if (!layer) continue;
    ends.clear();
    surfaces.clear();
    // A polygon taken is left without corners, which the builder passes by.
    auto take = [&](tag_LW_COMMON& c, const tag_DXF_LAYER* owner) {
      if (owner != layer || !c.edgesOnly || c.pointCount < 2 || !c.points) return;
      if (!TGeometryPart::LW_Polygon_Points_Valid(&c, m->polyVertexCount)) return;
      const int n = c.pointCount;
      for (int k = 0; k < (n == 2 ? 1 : n); ++k) {
        const uint32_t a = c.points[k], b = c.points[(k + 1) % n];
        if (a == b) continue;
        ends.emplace_back(a, b);
        surfaces.push_back(c.surface);
      }
      c.pointCount = 0;
    };
    try {
      for (tag_LW_FACE* f = m->lwFaces; f; f = f->next) {
        take(f->common, f->layer);
        for (tag_LW_DETAIL* d = f->details; d; d = d->next) take(d->common, d->layer);
      }
      if (ends.empty()) continue;
      if (ends.size() > size_t(INT32_MAX)) throw std::bad_alloc();
      // The chunk's vertices: the points its lines use, in point order.
      number.assign(size_t(m->polyVertexCount), -1);
    } catch (const std::bad_alloc&) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("LightWave lines", uint64_t(ends.size()) * 12 + uint64_t(m->polyVertexCount) * 4);
      return;
    }
    for (const auto& [a, b] : ends) number[a] = number[b] = 0;
    int used = 0;
    for (int32_t& n : number)
      if (n == 0) n = used++;
    tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
    if (!c) return;
    c->vertexCount = used;
    v.Storage().Alloc_Vertexs(c);
    c->edgeCount = int(ends.size());
    if (!v.errorCount) v.Storage().Alloc_Edges(c);
    if (v.errorCount || !c->vertexs || !c->edges) {
      m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
      return;
    }
    c->layer = layer;
    layer->used = layer->display = 1;
    for (int p = 0; p < m->polyVertexCount; ++p)
      if (number[size_t(p)] >= 0) {
        tag_FVECTOR* to = Get_Vertex(c->vertexs, number[size_t(p)]);
        to->x = m->polyVertexs[p].x, to->y = m->polyVertexs[p].y, to->z = m->polyVertexs[p].z;
      }
    for (size_t i = 0; i < ends.size(); ++i) {
      tag_EDGE* e = Get_Edge(c->edges, int(i));
      e->startVertex = number[ends[i].first];
      e->endVertex = number[ends[i].second];
      e->surface = surfaces[i];
    }
  }
}
