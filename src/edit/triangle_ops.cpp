// Deleting the triangles of the delete tool's undo buffer, dividing every
// triangle of a layer into 3, 4 or 6, and fracturing the selected ones
// around a new vertex.
#include <cstdint>
#include <vector>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "geometry/corner_values.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/chunk_walks.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

namespace {
// Replacement arrays of one chunk; whatever is still held is freed on the way out.
struct NewArrays {
  TVexaBase* core;
  tag_FVECTORS* vertexs = nullptr;
  tag_EDGES* edges = nullptr;
  tag_CONNECTS* faces = nullptr;
  // Counts are places filled so far, not places allocated; the Add methods advance them and
  // Install hands them over.
  int vertexCount = 0, edgeCount = 0, faceCount = 0;
  ~NewArrays() {
    core->Storage().Free_Vertex_Array(vertexs);
    core->Storage().Free_Edge_Array(edges);
    core->Storage().Free_Connect_Array(faces);
  }
  // Sizes arrive as 64-bit because a division can outgrow int: 200 million faces at 12 edges each
  // need 2.4 billion edges, above the 2,147,483,647 limit. Each array is asked for only when the
  // one before it was obtained, so a non-null faces means all three exist. After a failure the
  // destructor frees what was obtained.
  bool Alloc(int64_t v, int64_t e, int64_t f) {
    if (v > INT32_MAX || e > INT32_MAX || f > INT32_MAX) {
      ++core->errorCount;
      return false;
    }
    vertexs = core->Storage().Alloc_Vertex_Array(int(v));
    if (vertexs) edges = core->Storage().Alloc_Edge_Array(int(e));
    if (edges) faces = core->Storage().Alloc_Connect_Array(int(f));
    return faces != nullptr;
  }
  // The chunk gives up everything but its links, owner and side values
  // and takes these.
  void Install(tag_DXF_DATA* c) {
    // The chunk's old arrays go here, so anything still wanted from them, or from its quad count,
    // must be read before Install.
    core->Storage().Clean_DXF_Data(c, true);
    c->vertexs = vertexs, c->edges = edges, c->faces = faces;
    c->vertexSize = c->vertexCount = vertexCount;
    c->edgeSize = c->edgeCount = edgeCount;
    c->faceSize = c->faceCount = faceCount;
    // The chunk owns the arrays now; without these nulls the destructor would free them under it.
    vertexs = nullptr, edges = nullptr, faces = nullptr;
  }
  // Writes the next free place and returns its index. There is no range check here or in AddEdge
  // and AddFace, so the counts given to Alloc must cover every call.
  int AddVertex(double x, double y, double z) {
    tag_FVECTOR* v = Get_Vertex(vertexs, vertexCount);
    v->x = x, v->y = y, v->z = z;
    return vertexCount++;
  }
  int AddEdge(int from, int to) {
    tag_EDGE* e = Get_Edge(edges, edgeCount);
    e->startVertex = from, e->endVertex = to;
    return edgeCount++;
  }
  // The new face's index is faceCount - 1 after this call, which is how callers address its extra
  // values.
  tag_CONNECT* AddFace() { return Get_Connect(faces, faceCount++); }
};

// The layer's mesh totals from its chunks; lone triangles and quads only when asked.
void Recount_Layer(tag_OBJECT_DATA* m, tag_DXF_LAYER* layer, bool quads) {
  layer->meshVertexTotal = layer->meshEdgeTotal = layer->meshFaceTotal = 0;
  layer->singleFaceTotal = layer->quadTotal = 0;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh_Chunk(c)) return;
    layer->meshVertexTotal += c->vertexCount;
    layer->meshEdgeTotal += c->edgeCount;
    layer->meshFaceTotal += c->faceCount;
    if (quads) layer->singleFaceTotal += c->triangleCount, layer->quadTotal += c->quadCount;
  });
}

// Looks up the three corners of a face. On false the later entries of v are unset, so v may be
// read only after true.
bool Has_Corners(tag_DXF_DATA* c, const tag_CONNECT* f, tag_FVECTOR* (&v)[3]) {
  for (int k = 0; k < 3; ++k) {
    const int i = f->verts[k];
    v[k] = i >= 0 && i < c->vertexCount ? Get_Vertex(c->vertexs, i) : nullptr;
    if (!v[k]) return false;
  }
  return true;
}
}  // namespace

// Removes the faces whose triStateFlag is 2 or 3. They are marked bad, the edges they leave behind
// are collapsed, and the weld then rebuilds the chunk; layers, bounds and totals are refreshed
// once at the end.
void TEditPart::Delete_Triangles() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer || !m->firstDXF) return;
  {
    // Both objects live to the end of this block, so they span the whole chunk loop and are gone
    // before the layers are cleaned up.
    const auto vertices = Switch_For(core.set.tools.removeDuplicateVerticesOnMerge, 1);
    const auto faces = Switch_For(core.set.tools.removeDuplicateFacesOnMerge, 1);
    // Each layer's display value is kept here while all are switched on for the loop. The list
    // holds layer pointers, so the values go back before Remove_Unused_Layers is called.
    std::vector<std::pair<tag_DXF_LAYER*, uint8_t>> shown;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      shown.emplace_back(l, l->display);
      l->display = 1;
    }
    for (tag_DXF_DATA *c = m->firstDXF, *next; c; c = next) {
      // Taken now because the chunk may be freed at the end of this pass.
      next = c->next;
      if (!c->faces) continue;
      bool any = false;
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        if (f && (f->triStateFlag == 2 || f->triStateFlag == 3)) {
          core.Geometry().Mark_As_Bad_Face(f, c->faces, c->faceCount);
          any = true;
        }
      }
      if (!any) continue;
      // Edges that no remaining face uses collapse onto vertex 0 so the weld drops them.
      for (int i = 0; i < c->edgeCount; ++i)
        if (tag_EDGE* e = Get_Edge(c->edges, i)) e->work = 0;
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        // A face with three equal edge numbers counts as gone. Edges {4, 7, 9} mark those three as
        // used; {0, 0, 0} marks none.
        if (!f || (f->edges[0] == f->edges[1] && f->edges[1] == f->edges[2])) continue;
        for (int e : f->edges)
          if (e >= 0 && e < c->edgeCount) Get_Edge(c->edges, e)->work = 1;
      }
      // This also takes edges that no face used before the deletion, but only in chunks that lost
      // a face.
      for (int i = 0; i < c->edgeCount; ++i)
        if (tag_EDGE* e = Get_Edge(c->edges, i); e && e->work == 0) e->startVertex = e->endVertex = 0;
      core.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
      // A chunk left without one of its arrays is dropped. It may be the first in the list, so the
      // head is taken from the return value.
      if (!c->vertexs || !c->edges || !c->faces) m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF);
    }
    for (auto& [l, on] : shown) l->display = on;
  }
  // A sole layer is kept even when its last chunk has gone.
  if (m->firstLayer && m->firstLayer->next) {
    core.Model().Remove_Unused_Layers(kDeleteLayerNode);
    core.Layers().LayerTreeDlg_SetLayersList();
  }
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  core.Storage().Get_Layer_Totals(m->firstDXF);
}

// Rebuilds each mesh chunk of the layer with its faces divided: mode 0 makes 3 around the centre,
// mode 1 makes 4 through the side midpoints, mode 2 makes 6 around the centre using both. A mode
// out of range counts as 0. The first failure ends the work, and chunks already divided stay
// divided.
void TEditPart::Divide_Triangles(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer || m->demActive) return;
  const int type = core.set.edit.triDivideMode < 0 || core.set.edit.triDivideMode > 2 ? 0 : core.set.edit.triDivideMode;
  // A return inside the lambda ends one chunk only; this flag makes the walk pass over the rest.
  bool stop = false;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (stop || !Is_Mesh_Chunk(c)) return;
    const int64_t V = c->vertexCount, E = c->edgeCount, F = c->faceCount;
    // Vertices, edges and faces added per divided face, by mode. A chunk of 8 vertices, 18 edges
    // and 12 faces needs 20, 54 and 36 in mode 0, but 44, 108 and 48 in mode 1, where the old
    // edges are not kept. These are the numbers before welding.
    static const int64_t per[3][4] = {{1, 3, 3}, {3, 9, 4}, {4, 12, 6}};
    NewArrays n{&core};
    core.errorCount = 0;
    if (!n.Alloc(V + per[type][0] * F, (type == 0 ? E : 0) + per[type][1] * F, per[type][2] * F)) {
      stop = true;
      return;
    }
    // Old vertices go in first and in order, so the corner indices of the old faces hold in the
    // new array too.
    for (int i = 0; i < V; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      n.AddVertex(p->x, p->y, p->z);
    }
    // Only mode 0 leaves the sides whole, so the faces' old edge numbers stay valid; the other
    // modes make both halves of each side anew.
    if (type == 0)
      for (int i = 0; i < E; ++i) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        n.AddEdge(e->startVertex, e->endVertex);
      }
    const bool hadQuads = c->quadCount != 0;
    // Zeros need no storing: the new faces read zeros already.
    const bool values = Has_Face_Extras(c->faces);
    for (int i = 0; i < F; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      tag_FVECTOR* v[3];
      // A face with a missing corner yields nothing, so the final counts can be lower than what
      // was allocated.
      if (!f || !Has_Corners(c, f, v)) continue;
      const int A = f->verts[0], B = f->verts[1], C = f->verts[2];
      const tag_FACE_EXTRA fx = values ? Face_Extra(c->faces, i) : tag_FACE_EXTRA{};
      // A corner of the new faces: its vertex and its weights on the face's corners.
      struct Point {
        int index;
        double w[3];
      };
      // Takes corner places 0 to 2, not vertex indices, and adds a vertex on each call. For mid(2,
      // 0) the weights are {0.5, 0, 0.5}.
      auto mid = [&](int a, int b) {
        const tag_FVECTOR *p = v[a], *q = v[b];
        Point r{n.AddVertex(0.5 * (p->x + q->x), 0.5 * (p->y + q->y), 0.5 * (p->z + q->z)), {0, 0, 0}};
        r.w[a] = r.w[b] = 0.5;
        return r;
      };
      auto centre = [&] {
        return Point{n.AddVertex((v[0]->x + v[1]->x + v[2]->x) / 3, (v[0]->y + v[1]->y + v[2]->y) / 3,
                                 (v[0]->z + v[1]->z + v[2]->z) / 3),
                     {1.0 / 3, 1.0 / 3, 1.0 / 3}};
      };
      const Point a{A, {1, 0, 0}}, b{B, {0, 1, 0}}, cc{C, {0, 0, 1}};
      // A face of three corners whose sides are the given edges, holding
      // what the divided face holds at their places.
      auto face = [&](const Point& p, const Point& q, const Point& r, int e0, int e1, int e2) {
        tag_CONNECT* g = n.AddFace();
        Inherit_Face(g, *f);
        const Point* corner[3] = {&p, &q, &r};
        tag_FACE_EXTRA x{};
        for (int k = 0; k < 3; ++k) {
          g->verts[k] = corner[k]->index;
          Blend_Corner(fx, corner[k]->w, &x, k);
        }
        // A failed store is only counted here; the check after the face loop then gives up the
        // whole chunk.
        if (values && !Face_Extra_Put(n.faces, n.faceCount - 1, x)) ++core.errorCount;
        g->edges[0] = e0, g->edges[1] = e1, g->edges[2] = e2;
      };
      if (type == 0) {
        const Point o = centre();
        const int ao = n.AddEdge(A, o.index), bo = n.AddEdge(B, o.index), co = n.AddEdge(C, o.index);
        face(a, b, o, f->edges[0], bo, ao);
        face(b, cc, o, f->edges[1], co, bo);
        face(cc, a, o, f->edges[2], ao, co);
      } else {
        const Point mab = mid(0, 1), mbc = mid(1, 2), mca = mid(2, 0);
        // Mode 1 has no centre, and calling centre() would add a vertex its row in the table does
        // not provide for.
        const Point o = type == 2 ? centre() : Point{};
        // Six half sides, running round the face from A back to A.
        const int e0 = n.AddEdge(A, mab.index), e1 = n.AddEdge(mab.index, B), e2 = n.AddEdge(B, mbc.index),
                  e3 = n.AddEdge(mbc.index, C), e4 = n.AddEdge(C, mca.index), e5 = n.AddEdge(mca.index, A);
        if (type == 1) {
          const int e6 = n.AddEdge(mab.index, mbc.index), e7 = n.AddEdge(mbc.index, mca.index),
                    e8 = n.AddEdge(mca.index, mab.index);
          face(a, mab, mca, e0, e8, e5);
          face(mab, b, mbc, e1, e2, e6);
          face(mbc, cc, mca, e3, e4, e7);
          face(mab, mbc, mca, e6, e7, e8);
        } else {
          const int ao = n.AddEdge(A, o.index), bo = n.AddEdge(B, o.index), co = n.AddEdge(C, o.index),
                    mo = n.AddEdge(mab.index, o.index), no = n.AddEdge(mbc.index, o.index),
                    po = n.AddEdge(mca.index, o.index);
          face(a, mab, o, e0, mo, ao);
          face(mab, b, o, e1, bo, mo);
          face(b, mbc, o, e2, no, bo);
          face(mbc, cc, o, e3, co, no);
          face(cc, mca, o, e4, po, co);
          face(mca, a, o, e5, ao, po);
        }
      }
    }
    // Leaving before Install keeps the chunk's old mesh, and the new arrays are freed with n.
    if (core.errorCount) {
      stop = true;
      return;
    }
    n.Install(c);
    // Faces sharing a side each made their own midpoint and half edges. The sum of two corners is
    // the same in either order, so the doubled midpoints are equal and an exact weld can join
    // them.
    core.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
    if (hadQuads) core.Meshops().Triangles_To_QuadFaces(0, nullptr);
  });
  Recount_Layer(m, layer, false);
}

// Replaces each face whose triStateFlag is 1 by three around a new vertex and copies the others.
// The vertex lies at the face's centre or, in point mode, at the model's divisionPoint.
void TEditPart::FractureTriangles(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer || m->demActive || !Are_There_Relocation_Triangles()) return;
  const bool pointMode = m->divisionMode != 0;
  bool stop = false;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (stop || !Is_Mesh_Chunk(c)) return;
    int64_t selected = 0;
    for (int i = 0; i < c->faceCount; ++i)
      if (const tag_CONNECT* f = Get_Connect(c->faces, i); f && f->triStateFlag == 1) ++selected;
    if (selected == 0) return;
    NewArrays n{&core};
    core.errorCount = 0;
    // A selected face adds one vertex and three edges, and three faces take the place of one: 12
    // faces with 2 selected become 16.
    if (!n.Alloc(c->vertexCount + selected, c->edgeCount + 3 * selected, c->faceCount + 2 * selected)) {
      stop = true;
      return;
    }
    const bool quadMode = c->quadCount != 0;
    // Each face's first place in the output: three for a fractured face.
    int place = 0;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      // Kept in work so that quad links can be renumbered later. Flags 0, 1, 0 give places 0, 1
      // and 4.
      f->work = place;
      place += f->triStateFlag == 1 ? 3 : 1;
      // A fractured face can no longer be half of a quad, so its link is cut.
      if (quadMode && f->triStateFlag == 1 && f->quadMate) f->quadMate = 0, f->quadPart = 1;
    }
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      n.AddVertex(p->x, p->y, p->z);
    }
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      const int k = n.AddEdge(e->startVertex, e->endVertex);
      if (pointMode) Get_Edge(n.edges, k)->work = e->work;
    }
    int lone = 0, quads = 0;
    const bool values = Has_Face_Extras(c->faces);
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      if (f->triStateFlag != 1) {
        tag_CONNECT* g = n.AddFace();
        Copy_Face(n.faces, n.faceCount - 1, c->faces, i);
        // The copied quadMate is still an old face number, counted from 1 with 0 for none. If face
        // 0 is fractured, old face 2 moves to place 4, so a link of 3 becomes 5. A mate that was
        // fractured or is out of range leaves a lone triangle.
        if (quadMode && g->quadMate) {
          const tag_CONNECT* mate =
              g->quadMate >= 1 && g->quadMate <= c->faceCount ? Get_Connect(c->faces, g->quadMate - 1) : nullptr;
          if (mate && mate->triStateFlag != 1)
            g->quadMate = mate->work + 1;
          else
            g->quadMate = 0, g->quadPart = 1;
        }
        if (g->quadPart == 1) ++(g->quadMate ? quads : lone);
        continue;
      }
      tag_FVECTOR* v[3];
      // Unlike in Divide_Triangles, a face with a missing corner is not skipped: three places were
      // set aside for it, and later faces' places rely on them.
      const bool whole = Has_Corners(c, f, v);
      double px, py, pz;
      if (pointMode)
        px = m->divisionPoint[0], py = m->divisionPoint[1], pz = m->divisionPoint[2];
      else if (whole)
        px = (v[0]->x + v[1]->x + v[2]->x) / 3, py = (v[0]->y + v[1]->y + v[2]->y) / 3,
        pz = (v[0]->z + v[1]->z + v[2]->z) / 3;
      else
        px = py = pz = 0;
      const int P = n.AddVertex(px, py, pz);
      // The new corner holds what the face holds at its place.
      const tag_FACE_EXTRA fx = values ? Face_Extra(c->faces, i) : tag_FACE_EXTRA{};
      double wP[3] = {1.0 / 3, 1.0 / 3, 1.0 / 3};
      if (whole && pointMode) {
        const double a[3] = {v[0]->x, v[0]->y, v[0]->z}, b[3] = {v[1]->x, v[1]->y, v[1]->z},
                     cc[3] = {v[2]->x, v[2]->y, v[2]->z}, p[3] = {px, py, pz};
        // The weights were handed over for writing, so a failure sets them back to equal thirds.
        if (!Corner_Weights(a, b, cc, p, wP)) wP[0] = wP[1] = wP[2] = 1.0 / 3;
      }
      const int A = f->verts[0], B = f->verts[1], C = f->verts[2];
      const int aP = n.AddEdge(A, P), bP = n.AddEdge(B, P), cP = n.AddEdge(C, P);
      const int corner[3][2] = {{0, 1}, {1, 2}, {2, 0}};
      // Entry k lists the edges from the second corner to P and from P back to the first: for k =
      // 0, the face A, B, P has bP then aP after its old side.
      const int sides[3][2] = {{bP, aP}, {cP, bP}, {aP, cP}};
      for (int k = 0; k < 3; ++k) {
        tag_CONNECT* g = n.AddFace();
        Inherit_Face(g, *f);
        const int p = corner[k][0], q = corner[k][1];
        g->verts[0] = f->verts[p], g->verts[1] = f->verts[q], g->verts[2] = P;
        g->edges[0] = f->edges[k], g->edges[1] = sides[k][0], g->edges[2] = sides[k][1];
        if (values) {
          tag_FACE_EXTRA x{};
          // A weight of 1 on a single corner passes that corner's values on unblended; only P gets
          // a mixture.
          const double wp[3] = {p == 0 ? 1.0 : 0, p == 1 ? 1.0 : 0, p == 2 ? 1.0 : 0};
          const double wq[3] = {q == 0 ? 1.0 : 0, q == 1 ? 1.0 : 0, q == 2 ? 1.0 : 0};
          Blend_Corner(fx, wp, &x, 0);
          Blend_Corner(fx, wq, &x, 1);
          Blend_Corner(fx, wP, &x, 2);
          if (!Face_Extra_Put(n.faces, n.faceCount - 1, x)) ++core.errorCount;
        }
        // Outside point mode the new faces stay selected, so running this again turns 3 into 9.
        g->triStateFlag = pointMode ? 0 : 1;
        if (quadMode) g->quadPart = 1, ++lone;
      }
    }
    if (core.errorCount) {
      stop = true;
      return;
    }
    n.Install(c);
    // Set after Install, which clears the chunk's earlier counts.
    c->triangleCount = lone;
    c->quadCount = quads;
    core.Storage().Check_Quad_Count(c);
  });
  // Runs after a stop as well, so the totals match the chunks as they now are.
  Recount_Layer(m, layer, true);
}
