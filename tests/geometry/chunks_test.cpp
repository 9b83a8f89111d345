/*
 * Follows geometry from the shared work arrays (pfVertices, pfEdges, pfFaces) into chunks on the
 * firstDXF list, and also covers polygon decoding and the view set-up. A test typically fills the
 * work arrays, runs one step such as compaction, range checking or copying by layer, and reads
 * back the arrays or the chunk that came out. Element counts are stored before the matching Alloc
 * call, because that call is given no size. Indexes start at 0, but quadMate holds the partner's
 * index plus one, so 0 means a lone triangle.
 */
#include <string>

#include "geometry/free_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/pf_take.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "poly_fixture.h"
#include "view/view_settings.h"

namespace {

// Work arrays with n vertices on the x axis, edges and faces as given.
void Fill(PolyTest* t, int n, const std::vector<std::pair<int, int>>& edges,
          const std::vector<std::vector<int>>& faceEdges) {
  tag_OBJECT_DATA* m = t->m;
  TVexaBase* core = t->core;
  // Clearing first lets one test refill the arrays with other sizes; the new counts must be in
  // place before the three Alloc calls.
  core->Storage().Clear_PF_Data();
  m->pfVertexCount = n;
  m->pfEdgeCount = int(edges.size());
  m->pfFaceCount = int(faceEdges.size());
  core->Storage().Alloc_PF_Vertexs();
  core->Storage().Alloc_PF_Edges();
  core->Storage().Alloc_PF_Connects();
  for (int i = 0; i < n; ++i) Get_Vertex(m->pfVertices, i)->x = i;
  for (size_t i = 0; i < edges.size(); ++i) {
    Get_Edge(m->pfEdges, int(i))->startVertex = edges[i].first;
    Get_Edge(m->pfEdges, int(i))->endVertex = edges[i].second;
  }
  for (size_t i = 0; i < faceEdges.size(); ++i) {
    tag_CONNECT* f = Get_Connect(m->pfFaces, int(i));
    // Corner k is the start of edge k, so edges listed head to tail give the corners in order:
    // edges (0,1), (1,2), (2,0) give 0, 1, 2. An edge index for which Get_Edge returns null gives
    // corner 0.
    for (int k = 0; k < 3; ++k) {
      f->edges[k] = faceEdges[i][size_t(k)];
      tag_EDGE* e = Get_Edge(m->pfEdges, f->edges[k]);
      f->verts[k] = e ? e->startVertex : 0;
    }
    f->quadPart = 1;
  }
}

}  // namespace

// The work field steers the compaction: -1 drops a vertex, any other value is its new index.
// Because x equals the old index, the surviving x values show both which vertices stayed and in
// what order. Dropping 0, 4 and 9 must leave x = 1, 2, 3, 5, 6, 7, 8.
TEST_F(PolyTest, CompactionKeepsOrder) {
  struct Case {
    const char* what;
    std::vector<int> dropped;
  };
  std::vector<Case> cases = {{"start", {0, 1}}, {"middle", {3, 4}}, {"end", {8, 9}}, {"mixed", {0, 4, 9}},
                             {"none", {}},      {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(this, 10, {}, {});
    int kept = 0;
    std::vector<double> want;
    for (int i = 0; i < 10; ++i) {
      bool drop = std::find(c.dropped.begin(), c.dropped.end(), i) != c.dropped.end();
      Get_Vertex(m->pfVertices, i)->work = drop ? -1 : kept++;
      if (!drop) want.push_back(i);
    }
    core->Geometry().Shrink_pfData_Vertexs(kept);
    // Shrinking to 0 is a special case: the count stays at 10 instead of becoming 0, so a caller
    // can't read an empty result from it.
    EXPECT_EQ(m->pfVertexCount, kept ? kept : 10);
    for (int i = 0; i < kept; ++i) EXPECT_EQ(Get_Vertex(m->pfVertices, i)->x, want[size_t(i)]);
  }
}

TEST_F(PolyTest, BadFacesBreakTheirQuads) {
  Fill(this, 4, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {{0, 1, 2}, {3, 4, 2}, {0, 1, 2}, {3, 4, 2}});
  // Faces 0 and 1 form one quad, 2 and 3 the other. With mates counted from 1, face 0 gets mate 2
  // and face 1 gets mate 1.
  for (int q : {0, 2}) {
    Face(q)->quadMate = q + 2;
    Face(q + 1)->quadMate = q + 1;
    Face(q + 1)->quadPart = 2;
  }
  // Clearing one half turns the other into a lone triangle.
  core->Geometry().Mark_As_Bad_Face(Face(1), m->pfFaces, 4);
  EXPECT_EQ(Face(0)->quadMate, 0);
  EXPECT_EQ(Face(0)->quadPart, 1);
  EXPECT_EQ(Face(1)->edges[0], 0);
  // Old face 1 is dropped and old faces 2 and 3 become 1 and 2. The quad check runs before the
  // shrink, while the marks still sit beside the old indexes. The surviving mates change from 4
  // and 3 to 3 and 2, leaving one quad and the lone face 0.
  int marks[4] = {0, -1, 1, 2};
  for (int i = 0; i < 4; ++i) Face(i)->work = marks[i];
  core->Geometry().CheckQuads_Before_Old_To_New(m->pfFaces, 4);
  core->Geometry().Shrink_pfData_Connects(3);
  EXPECT_EQ(m->pfQuadCount, 1);
  EXPECT_EQ(m->pfTriangleCount, 1);
  EXPECT_EQ(Face(1)->quadMate, 3);
  EXPECT_EQ(Face(2)->quadMate, 2);
}

// Valid edge indexes are 0 to edgeCount - 1. A face that names an index outside this range is
// removed, while the edges it shares with a sound face stay.
TEST_F(PolyTest, RangeCheckOfAChunk) {
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  c->vertexCount = 3;
  c->edgeCount = 3;
  c->faceCount = 2;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  int ends[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (int i = 0; i < 3; ++i) {
    Get_Edge(c->edges, i)->startVertex = ends[i][0];
    Get_Edge(c->edges, i)->endVertex = ends[i][1];
  }
  int faceEdges[2][3] = {{0, 1, 2}, {0, 1, 3}};  // the second names edge 3 == edge count
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k) Get_Connect(c->faces, i)->edges[k] = faceEdges[i][k];
  core->Geometry().Check_Range_Edges_Faces(c);
  EXPECT_EQ(c->faceCount, 1);
  EXPECT_EQ(c->edgeCount, 3);

  // All edges invalid: edges and faces go.
  for (int i = 0; i < 3; ++i) Get_Edge(c->edges, i)->endVertex = Get_Edge(c->edges, i)->startVertex;
  core->Geometry().Check_Range_Edges_Faces(c);
  EXPECT_EQ(c->edges, nullptr);
  EXPECT_EQ(c->faces, nullptr);
}

// The name passed in decides the outcome: an ordinary name becomes the layer of a new line chunk,
// whereas NO_KEEP_3D, matched whatever its case, discards the edges. Both ways the work arrays are
// released. Vertex 3 belongs only to the edge (3,3), so it leaves with that edge and three
// vertices remain.
TEST_F(PolyTest, FreeEdgesBecomeALineChunkOrGo) {
  for (const char* name : {"Lines", "no_KEEP_3d"}) {
    SCOPED_TRACE(name);
    Fill(this, 4, {{0, 1}, {1, 2}, {3, 3}}, {});
    core->Storage().Free_PF_Connects();
    core->Geometry().pfData_To_No_3D(name);
    EXPECT_EQ(m->pfEdges, nullptr);
    EXPECT_EQ(m->pfVertices, nullptr);
    bool keep = std::string(name) == "Lines";
    ASSERT_EQ(m->firstDXF != nullptr, keep);
    if (keep) {
      EXPECT_EQ(m->firstDXF->edgeCount, 2);  // the edge with equal ends is no line
      EXPECT_EQ(m->firstDXF->vertexCount, 3);
      EXPECT_STREQ(m->firstDXF->layer->name, "Lines");
      // The call returns the list head after removal, which must be stored because the chunk being
      // freed is the head itself.
      m->firstDXF = core->Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
    }
  }
}

// The result is true only when nothing had to be removed. Each altered case adds one surplus edge
// or face to the closed solid, so the counts must return to 6 edges and 4 faces, and the
// NO_KEEP_3D name means no line chunk may appear.
TEST_F(PolyTest, FreeEdgeSplitTellsWhetherItChangedAnything) {
  // A tetrahedron: every edge belongs to two faces.
  const std::vector<std::pair<int, int>> tetra = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  const std::vector<std::vector<int>> faces = {{0, 1, 2}, {0, 4, 3}, {1, 5, 4}, {2, 3, 5}};
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::vector<int>> faces;
    bool asItWas;
    int edgesLeft, facesLeft;
  };
  // The list is taken by value, so the shared tetrahedron stays unchanged for the other cases.
  auto with = [](auto list, auto extra) {
    list.push_back(extra);
    return list;
  };
  const Case cases[] = {
      {"closed", tetra, faces, true, 6, 4},
      {"free edge", with(tetra, std::pair{0, 2}), faces, false, 6, 4},
      {"unsound edge", with(tetra, std::pair{3, 3}), faces, false, 6, 4},
      {"face naming one edge twice", tetra, with(faces, std::vector{0, 0, 1}), false, 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(this, 4, c.edges, c.faces);
    EXPECT_EQ(Split_Free_Edges(*core, "NO_KEEP_3D"), c.asItWas);
    EXPECT_EQ(m->pfEdgeCount, c.edgesLeft);
    EXPECT_EQ(m->pfFaceCount, c.facesLeft);
    EXPECT_EQ(m->firstDXF, nullptr);
  }
}

TEST_F(PolyTest, ChunksByLayer) {
  // Find_Layer(0) works from currentLayerName, so the name has to be set before each call to get
  // two different layers.
  my_strcpy(m->dxfCommon.currentLayerName, 80, "A");
  tag_DXF_LAYER* a = core->Layers().Find_Layer(0);
  my_strcpy(m->dxfCommon.currentLayerName, 80, "B");
  tag_DXF_LAYER* b = core->Layers().Find_Layer(0);
  // A quad whose halves lie on two layers, and a triangle of layer A.
  Fill(this, 5, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}, {3, 4}, {4, 0}},
       {{0, 1, 2}, {3, 4, 2}, {4, 5, 6}});
  Face(0)->quadMate = 2;
  Face(1)->quadMate = 1;
  Face(1)->quadPart = 2;
  Face(0)->owner = Face(2)->owner = a;
  Face(1)->owner = b;
  tag_DXF_DATA* chunk = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  chunk->layer = a;
  tag_DXF_DATA* full = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  full->vertexCount = 1;
  core->Storage().Alloc_Vertexs(full);
  core->Geometry().Set_Surface3D_pfData(full, a, 0, 0);
  EXPECT_EQ(full->faceCount, 0);  // a chunk with arrays is left alone

  // Layer A takes faces 0 and 2. They use vertices 0, 1, 2 and 0, 3, 4, which makes 5 in the
  // chunk. The half on layer B stays behind as the only work face, and both separated halves lose
  // their mates.
  core->Geometry().Set_Surface3D_pfData(chunk, a, 0, 0);
  ASSERT_EQ(chunk->faceCount, 2);
  EXPECT_EQ(Get_Connect(chunk->faces, 0)->quadMate, 0);
  EXPECT_EQ(chunk->vertexCount, 5);
  EXPECT_EQ(m->pfFaceCount, 1);
  EXPECT_EQ(Face(0)->owner, b);
  EXPECT_EQ(Face(0)->quadMate, 0);

  // Dividing a chunk whose faces carry two layers makes one chunk per layer.
  tag_DXF_DATA* mixed = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  mixed->layer = a;
  Fill(this, 4, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}, {{0, 1, 2}, {3, 4, 2}});
  Face(1)->owner = b;
  // The swaps hand the filled arrays to the chunk, so the Clear_PF_Data that follows resets the
  // work side without touching them. The counts aren't part of the swap and are set by hand.
  std::swap(mixed->vertexs, m->pfVertices);
  std::swap(mixed->edges, m->pfEdges);
  std::swap(mixed->faces, m->pfFaces);
  mixed->vertexCount = 4, mixed->edgeCount = 5, mixed->faceCount = 2;
  core->Storage().Clear_PF_Data();
  core->Geometry().Divide_DXF_Data(mixed);
  EXPECT_EQ(mixed->faceCount, 1);
  EXPECT_EQ(m->firstDXF->layer, b);
  EXPECT_EQ(m->firstDXF->faceCount, 1);
}

// Taking the work arrays whole must leave the chunk exactly as the copy
// does, and must decline, changing nothing the copy needs, whenever the copy
// would drop or renumber anything.
TEST_F(PolyTest, TakingTheWorkArraysWholeMatchesTheCopy) {
  my_strcpy(m->dxfCommon.currentLayerName, 80, "A");
  tag_DXF_LAYER* a = core->Layers().Find_Layer(0);
  my_strcpy(m->dxfCommon.currentLayerName, 80, "B");
  tag_DXF_LAYER* b = core->Layers().Find_Layer(0);
  struct Case {
    const char* what;
    int vertices;
    std::vector<std::pair<int, int>> edges;
    bool faceOfB, taken;
  };
  const std::vector<std::pair<int, int>> quad = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}};
  // Only the first case can be taken whole. In the others the copy would leave out face 1, vertex
  // 4 or edge 5, so the arrays can't serve as the chunk unchanged.
  const Case cases[] = {
      {"one layer, all used", 4, quad, false, true},
      {"a face of another layer", 4, quad, true, false},
      {"a vertex no face uses", 5, quad, false, false},
      {"an edge no face uses", 5, {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}, {3, 4}}, false, false},
  };
  // Work data with values the chunk keeps and values it must not keep.
  auto fill = [&](const Case& c) {
    Fill(this, c.vertices, c.edges, {{0, 1, 2}, {3, 4, 2}});
    for (int i = 0; i < m->pfVertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(m->pfVertices, i);
      v->y = 2 * i, Vertex_Aux_Set(m->pfVertices, i)[1] = 0.5 * i, v->u = 0.25f, v->mark = 3;
    }
    for (int i = 0; i < m->pfEdgeCount; ++i) Get_Edge(m->pfEdges, i)->surface = 4;
    for (int i = 0; i < 2; ++i) {
      tag_CONNECT* f = Face(i);
      f->owner = c.faceOfB && i == 1 ? b : a;
      f->quadMate = 2 - i, f->quadPart = uint8_t(i + 1);
      f->surface = 6, f->groupKey = 8, f->tag = 10 + i;
      tag_FACE_CORNERS* x = Face_Extra_Set(m->pfFaces, i);
      // Both faces get texture and colour values, but face 0 flags only the texture and face 1
      // only the colours. This also compares how the two routes treat values whose flag is off.
      x->normals[0][2] = 1, x->uv[1][0] = 0.75f, (*Face_Colours_Set(m->pfFaces, i))[2][1] = 0.5f;
      f->uvFlag = uint8_t(i == 0), f->vColorFlag = uint8_t(i == 1);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill(c);
    tag_DXF_DATA* copied = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    copied->layer = a;
    copied->hasNormals = 1;
    core->Geometry().Set_Surface3D_pfData(copied, a, 0, 0);
    ASSERT_GT(copied->faceCount, 0);

    // The copy has consumed the work data, so the second route needs an identical refill.
    fill(c);
    tag_DXF_DATA* taken = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    taken->layer = a;
    taken->hasNormals = 1;
    ASSERT_EQ(Take_Whole_Surface3D_pfData(*core, taken, a), c.taken);
    EXPECT_EQ(m->pfFaces == nullptr, c.taken);
    // After a refusal the ordinary copy must still work on the same arrays, which shows that the
    // attempt left them usable.
    if (!c.taken) core->Geometry().Set_Surface3D_pfData(taken, a, 0, 0);

    ASSERT_EQ(taken->vertexCount, copied->vertexCount);
    ASSERT_EQ(taken->edgeCount, copied->edgeCount);
    ASSERT_EQ(taken->faceCount, copied->faceCount);
    for (int i = 0; i < copied->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(taken->vertexs, i);
      const tag_FVECTOR* q = Get_Vertex(copied->vertexs, i);
      EXPECT_EQ(p->x, q->x);
      EXPECT_EQ(p->y, q->y);
      EXPECT_EQ(Vertex_Aux(taken->vertexs, i).v[1], Vertex_Aux(copied->vertexs, i).v[1]);
      EXPECT_EQ(p->u, q->u);
      EXPECT_EQ(p->mark, q->mark);
      // The scratch field is compared too, so a taken array can't carry leftovers that a copy
      // would not have.
      EXPECT_EQ(p->work, q->work);
    }
    for (int i = 0; i < copied->edgeCount; ++i) {
      const tag_EDGE* p = Get_Edge(taken->edges, i);
      const tag_EDGE* q = Get_Edge(copied->edges, i);
      EXPECT_EQ(p->startVertex, q->startVertex);
      EXPECT_EQ(p->endVertex, q->endVertex);
      EXPECT_EQ(p->surface, q->surface);
      EXPECT_EQ(p->work, q->work);
    }
    for (int i = 0; i < copied->faceCount; ++i) {
      const tag_CONNECT* p = Get_Connect(taken->faces, i);
      const tag_CONNECT* q = Get_Connect(copied->faces, i);
      const tag_FACE_EXTRA& px = Face_Extra(taken->faces, i);
      const tag_FACE_EXTRA& qx = Face_Extra(copied->faces, i);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p->verts[k], q->verts[k]);
        EXPECT_EQ(p->edges[k], q->edges[k]);
      }
      EXPECT_EQ(p->quadMate, q->quadMate);
      EXPECT_EQ(p->quadPart, q->quadPart);
      EXPECT_EQ(p->uvFlag, q->uvFlag);
      EXPECT_EQ(px.uv[1][0], qx.uv[1][0]);
      EXPECT_EQ(px.normals[0][2], qx.normals[0][2]);
      EXPECT_EQ(p->vColorFlag, q->vColorFlag);
      EXPECT_EQ(px.colors[2][1], qx.colors[2][1]);
      EXPECT_EQ(p->tag, q->tag);
      EXPECT_EQ(p->owner, q->owner);
      EXPECT_EQ(p->surface, q->surface);
      EXPECT_EQ(p->groupKey, q->groupKey);
      EXPECT_EQ(p->work, q->work);
    }
    m->firstDXF = core->Storage().Free_One_DXF_Data(taken, m->firstDXF);
    m->firstDXF = core->Storage().Free_One_DXF_Data(copied, m->firstDXF);
    core->Storage().Clear_PF_Data();
  }
}

TEST_F(PolyTest, DecodeMakesOneChunkPerLayer) {
  my_strcpy(m->dxfCommon.currentLayerName, 80, "Top");
  tag_DXF_LAYER* top = core->Layers().Find_Layer(0);
  top->used = 1;
  m->layersListCount = 2;
  core->Storage().Alloc_layersList();
  m->polyVertexCount = 6;
  core->Storage().Alloc_polyVertexs();
  // Points 0 and 1 coincide, so the first polygon shrinks from five corners to 1, 2, 3, 4. That is
  // exactly the second polygon, 4, 3, 2, 1, read backwards.
  tag_POYNT pts[6] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}};
  for (int i = 0; i < 6; ++i) m->polyVertexs[i] = pts[i];
  core->Storage().Alloc_All_LW_Faces(4);
  uint32_t quad[5] = {0, 1, 2, 3, 4}, twin[4] = {4, 3, 2, 1}, line[2] = {4, 5}, lonely[1] = {5};
  struct Poly {
    uint32_t* points;
    int count;
  } polys[4] = {{quad, 5}, {twin, 4}, {line, 2}, {lonely, 1}};
  int i = 0;
  for (tag_LW_FACE* f = m->lwFaces; f; f = f->next, ++i) {
    f->layer = top;
    // The corner lists are local arrays of this test, so the faces borrow them and don't own them.
    f->common.points = polys[i].points;
    f->common.pointCount = polys[i].count;
    f->common.sharedPoints = 1;
  }
  core->Geometry().Decode_LW_Faces();
  // Corner 0 at the place of corner 1 goes; the reversed twin goes; the
  // line and the one-corner polygon leave nothing.
  ASSERT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(m->firstDXF->next, nullptr);
  EXPECT_EQ(m->firstDXF->layer, top);
  // One four-cornered polygon gives two triangles over 4 vertices, with 4 sides and 1 diagonal
  // making 5 edges.
  EXPECT_EQ(m->firstDXF->faceCount, 2);
  EXPECT_EQ(m->firstDXF->vertexCount, 4);
  EXPECT_EQ(m->firstDXF->edgeCount, 5);
  EXPECT_EQ(m->lwFaces->common.pointCount, 4);
  EXPECT_EQ(m->lws.vv, nullptr);
  EXPECT_EQ(m->pfVertices, nullptr);
  core->Storage().Free_All_LW_Faces();
}

TEST_F(PolyTest, VertexFormsAndTheView) {
  tag_FVECTOR a{}, b{}, c{};
  b.x = 1;
  c.y = 1;
  // The normal points along (c - a) × (b - a): corners that run anticlockwise seen from +z give -1
  // in z. A null corner gives a fallback normal with y = -1.
  tag_DVECTOR n = TGeometryPart::Get_DNormal(&a, &b, &c);
  EXPECT_DOUBLE_EQ(n.z, -1.0);
  n = TGeometryPart::Get_DNormal(nullptr, &b, &c);
  EXPECT_DOUBLE_EQ(n.y, -1.0);
  EXPECT_DOUBLE_EQ(TGeometryPart::Get_Triangle_Area(&a, &b, &c), 0.5);
  tag_FVECTOR bad{};
  bad.x = NAN;
  bad.v = NAN;
  TGeometryPart::Check_FVector_For_NAN(&bad);
  EXPECT_EQ(bad.x, 0.0);
  EXPECT_EQ(bad.v, 0.0f);

  // Camera at the origin, distance 10, turned 90 degrees about x: (1, 2, 3) -> (1, 7, 2).
  tag_VIEW_CAMERA* cam = m->currentCamera;
  *cam = {};
  cam->cameraDistance = 10;
  cam->rotateX = 90;
  m->currentViewScale = &m->viewScales[0];
  tag_SVECTOR s{};
  tag_FVECTOR p{};
  p.x = 1, p.y = 2, p.z = 3;
  core->Geometry().Matrix_Calculate(0);  // no view open, no model: nothing
  core->Geometry().Matrix_Point_Multiply(&p, &s, core->Geometry().viewMatrix);
  EXPECT_EQ(s.ty, 0.0);
  m->viewOpen = 1;
  m->firstDXF = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  core->Geometry().viewWidth = 200;
  core->Geometry().Matrix_Calculate(0);
  // The turn about x takes (1, 2, 3) to (1, -3, 2), then the distance is added to y, giving 7.
  // View depth is therefore y, and one pixel covers 10 / 200 = 0.05 units.
  core->Geometry().Matrix_Point_Multiply(&p, &s, core->Geometry().viewMatrix);
  EXPECT_NEAR(s.tx, 1, 1e-12);
  EXPECT_NEAR(s.ty, 7, 1e-12);
  EXPECT_NEAR(s.tz, 2, 1e-12);
  EXPECT_DOUBLE_EQ(m->unitsPerPixelX, 10.0 / 200);

  // Group rotation only with picked vertices.
  m->groupRotateAngles[2] = 90;
  core->Geometry().Matrix_Calculate(2);
  EXPECT_EQ(core->Geometry().groupRotationMatrix[0][1], 0.0);
  m->verticesPicked = 1;
  core->Geometry().Matrix_Calculate(2);
  EXPECT_NEAR(core->Geometry().groupRotationMatrix[0][1], -1.0, 1e-12);

  // The viewpoint: the pivot, the origin in the bevel view, the centre or the axes origin.
  cam->pivotPoint[0] = 4;
  m->modelCentre[0] = 5;
  core->Geometry().objectAxesOrigin[0] = 6;
  struct Case {
    int aboutOrigin, axes, tool;
    double x;
  } cases[] = {{0, 0, 0, 4}, {0, 0, 11, 0}, {1, 0, 11, 5}, {1, 1, 0, 6}};
  // Every source has its own x value, so the result tells which one was chosen. rotateAboutOrigin
  // outranks the tool: with tool 11 the viewpoint is 0 when it is off, but 5 when it is on.
  // Showing the object axes then replaces the centre with the axes origin, 6.
  for (auto& k : cases) {
    core->Geometry().rotateAboutOrigin = k.aboutOrigin;
    core->set.view.showObjectAxes = k.axes;
    m->toolMode = k.tool;
    core->Geometry().Set_viewpoint();
    EXPECT_EQ(cam->viewPoint[0], k.x);
  }
  m->toolMode = 0;
}
