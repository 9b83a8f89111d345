// Triangle states, deleting, dividing, fracturing, relocating and hiding
// triangles, and the smallest vertex distance.
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "layers/layers_part.h"
#include "meshops/mesh_fixture.h"
#include "model/storage_part.h"

namespace {
// Fixture for the triangle tools. The tests build small chunks, write triangle states and tool
// fields straight into the model, run an edit operation and read back flags and counts. As the
// tests use triStateFlag, 0 is plain and 1 selected, 2 and 3 are the same pair for a triangle
// marked for deletion, and 4 is hidden.
class TrianglesTest : public MeshTest {
protected:
  // Unit square cut along the diagonal 0-2: two triangles, four vertices, five edges.
  tag_DXF_DATA* Square(const char* layer) {
    return Mesh(Layer(layer), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {2, 3, 0}});
  }
  // Joins two triangles as the halves of a quad. quadMate holds the partner's index plus one, so 0
  // can mean no partner: Pair(c, 0, 1) stores 2 in triangle 0 and 1 in triangle 1. The quad count
  // is checked last, once both halves refer to each other.
  void Pair(tag_DXF_DATA* c, int a, int b) {
    F(c, a)->quadPart = 1, F(c, a)->quadMate = b + 1;
    F(c, b)->quadPart = 2, F(c, b)->quadMate = a + 1;
    core->Storage().Check_Quad_Count(c);
  }
  int Layers() {
    int n = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) ++n;
    return n;
  }
};
}  // namespace

TEST_F(TrianglesTest, StateTogglesTable) {
  struct Case {
    int lock, shift, ctrl, from, to;
  };
  // Without the lock a click flips selected and unselected, 0 with 1 and 2 with 3. With the lock
  // it only selects, so 1 stays 1; with shift and ctrl added it only deselects, so 0 stays 0. The
  // deletion mark survives each change, and a hidden triangle stays at 4.
  const Case cases[] = {
      {0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}, {0, 0, 0, 2, 3}, {0, 0, 0, 3, 2}, {0, 0, 0, 4, 4},
      {1, 0, 0, 0, 1}, {1, 0, 0, 1, 1}, {1, 0, 0, 2, 3}, {1, 1, 1, 1, 0}, {1, 1, 1, 3, 2}, {1, 1, 1, 0, 0},
  };
  tag_DXF_DATA* c = Square("States");
  Pair(c, 0, 1);
  for (const Case& k : cases) {
    m->selectionLock = k.lock, core->shiftHeld = k.shift, core->ctrlHeld = k.ctrl;
    F(c, 0)->triStateFlag = uint8_t(k.from);
    // The partner starts hidden, so finding k.to there shows that it was overwritten and not
    // toggled by itself.
    F(c, 1)->triStateFlag = 4;
    core->Edit().TriSpecial_Reset_One(0, c);
    EXPECT_EQ(F(c, 0)->triStateFlag, k.to) << k.lock << k.shift << k.ctrl << k.from;
    // The quad partner takes the new state, whatever it was.
    EXPECT_EQ(F(c, 1)->triStateFlag, k.to);
  }
}

TEST_F(TrianglesTest, SurfaceToggleStopsAtHiddenTriangles) {
  // A strip of four triangles; the third is hidden.
  tag_DXF_DATA* c = Mesh(Layer("Strip"), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                         {{0, 1, 2}, {1, 3, 2}, {1, 4, 3}, {4, 5, 3}});
  F(c, 2)->triStateFlag = 4;
  // Already selected: it must end at 1 too, which shows that neighbours take the start triangle's
  // new state instead of each flipping its own.
  F(c, 1)->triStateFlag = 1;
  core->Edit().TriSpecial_Reset_Siblings(0, c);
  EXPECT_EQ(F(c, 0)->triStateFlag, 1);
  EXPECT_EQ(F(c, 1)->triStateFlag, 1);
  EXPECT_EQ(F(c, 2)->triStateFlag, 4);
  // Triangle 3 shares vertex 3 with triangle 1 but an edge only with the hidden one, so the spread
  // goes across edges, not corners.
  EXPECT_EQ(F(c, 3)->triStateFlag, 0);
}

TEST_F(TrianglesTest, DeletingOneHalfOfAQuadLeavesTheOtherAlone) {
  tag_DXF_DATA* c = Square("Del");
  Pair(c, 0, 1);
  // State 2 is enough to be deleted; the plain half must survive with its mate cleared.
  F(c, 1)->triStateFlag = 2;
  core->Edit().Delete_Triangles();
  ASSERT_EQ(c->faceCount, 1);
  EXPECT_EQ(F(c, 0)->quadPart, 1);
  EXPECT_EQ(F(c, 0)->quadMate, 0);
  // Deleting every triangle of a chunk frees it, and its layer with it.
  Square("Keep");
  F(c, 0)->triStateFlag = 3;
  core->Edit().Delete_Triangles();
  // c has been freed here, so the layer is looked up by name. "Keep" has no marked triangle and is
  // the one layer left.
  EXPECT_EQ(Named("Del"), nullptr);
  EXPECT_EQ(Layers(), 1);
}

TEST_F(TrianglesTest, DivisionCountsTable) {
  struct Case {
    int type, vertices, edges, faces;
  };
  // Type 0 adds a centre vertex (3 + 1), type 1 the three edge midpoints (3 + 3), type 2 both (3 +
  // 3 + 1). Vertices - edges + faces stays 1 each time, as in 7 - 12 + 6.
  for (const Case& k : {Case{0, 4, 6, 3}, Case{1, 6, 9, 4}, Case{2, 7, 12, 6}}) {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
    tag_DXF_DATA* c = Mesh(Layer("Div"), {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    core->set.edit.triDivideMode = k.type;
    core->Edit().Divide_Triangles(c->layer);
    EXPECT_EQ(c->vertexCount, k.vertices) << k.type;
    EXPECT_EQ(c->edgeCount, k.edges) << k.type;
    EXPECT_EQ(c->faceCount, k.faces) << k.type;
    EXPECT_NEAR(Area(c), 2.0, 1e-12) << k.type;
  }
  // Two triangles sharing an edge share its midpoint after the weld.
  core->Free_Object_Data_Memory();
  core->Layers().Free_All_Layers();
  tag_DXF_DATA* c = Square("Two");
  core->set.edit.triDivideMode = 1;
  core->Edit().Divide_Triangles(c->layer);
  EXPECT_EQ(c->faceCount, 8);
  // Four corners plus one midpoint for each of the five edges; a diagonal midpoint kept twice
  // would give 10.
  EXPECT_EQ(c->vertexCount, 9);
}

TEST_F(TrianglesTest, FractureSplitsSelectedTrianglesAroundTheirCentre) {
  tag_DXF_DATA* c = Mesh(Layer("Frac"), {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1, 2}});
  m->triangleLayer = c->layer;
  F(c, 0)->triStateFlag = 1;
  core->Edit().FractureTriangles(c->layer);
  EXPECT_EQ(c->vertexCount, 4);
  EXPECT_EQ(c->edgeCount, 6);
  ASSERT_EQ(c->faceCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(F(c, i)->triStateFlag, 1);
  // The new vertex is appended after the old three and lies at the mean of the corners: (0 + 3 +
  // 0) / 3 = 1.
  EXPECT_EQ(V(c, 3)->x, 1.0);
  EXPECT_EQ(V(c, 3)->y, 1.0);
  // Fracturing one half of a quad leaves the other half alone.
  tag_DXF_DATA* q = Square("FracQuad");
  Pair(q, 0, 1);
  m->triangleLayer = q->layer;
  F(q, 0)->triStateFlag = 1;
  core->Edit().FractureTriangles(q->layer);
  // Three pieces plus the untouched half. The pairing is dissolved, so all four count as triangles
  // and none as a quad.
  EXPECT_EQ(q->faceCount, 4);
  EXPECT_EQ(q->quadCount, 0);
  EXPECT_EQ(q->triangleCount, 4);
}

TEST_F(TrianglesTest, RelocationMovesSelectedTrianglesToANewLayer) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
  tag_DXF_DATA* c = Mesh(Layer("Cube"), pts, tris);
  // Mode 5 takes the triangles out of their source; mode 1, used below, copies them.
  m->triangleToolMode = 5;
  m->triangleLayer = c->layer;
  F(c, 0)->triStateFlag = 1;
  F(c, 5)->triStateFlag = 4;  // hidden triangles never move
  // The new layer's name is handed over in msgText, and its dot comes out as a dash.
  my_strcpy(core->msgText, sizeof core->msgText, "Trash.bin");
  core->Edit().Triangle_Relocation_Move_To_New();
  tag_DXF_LAYER* trash = Named("Trash-bin");
  ASSERT_NE(trash, nullptr);
  tag_DXF_DATA* moved = First_Chunk_Of(trash);
  EXPECT_EQ(moved->faceCount, 1);
  EXPECT_EQ(moved->vertexCount, 3);
  EXPECT_EQ(First_Chunk_Of(Named("Cube"))->faceCount, 11);
  // Each cube corner is still used by other triangles, so no vertex goes with the moved one.
  EXPECT_EQ(First_Chunk_Of(Named("Cube"))->vertexCount, 8);
  // Copying leaves the source selected, so a second copy adds another.
  m->triangleToolMode = 1;
  tag_DXF_DATA* cube = First_Chunk_Of(Named("Cube"));
  F(cube, 0)->triStateFlag = 1;
  m->triangleTargetLayer = trash;
  core->Edit().Triangle_Relocation_Move_To_Existing();
  core->Edit().Triangle_Relocation_Move_To_Existing();
  // One moved triangle plus two copies of the same source triangle; duplicates are not merged.
  EXPECT_EQ(First_Chunk_Of(trash)->faceCount, 3);
  EXPECT_EQ(First_Chunk_Of(Named("Cube"))->faceCount, 11);
}

TEST_F(TrianglesTest, MovingOneHalfOfAQuadLeavesTwoLoneTriangles) {
  tag_DXF_DATA* c = Square("QuadSrc");
  tag_DXF_LAYER* target = Layer("QuadDst");
  Pair(c, 0, 1);
  m->triangleToolMode = 5;
  m->triangleLayer = c->layer;
  m->triangleTargetLayer = target;
  F(c, 1)->triStateFlag = 1;
  core->Edit().Triangle_Relocation_Move_To_Existing();
  tag_DXF_DATA* src = First_Chunk_Of(Named("QuadSrc"));
  tag_DXF_DATA* dst = First_Chunk_Of(target);
  ASSERT_TRUE(src && dst);
  EXPECT_EQ(F(src, 0)->quadMate, 0);
  EXPECT_EQ(F(dst, 0)->quadMate, 0);
  // The moved half was part 2 and becomes part 1, the form a lone triangle has.
  EXPECT_EQ(F(dst, 0)->quadPart, 1);
}

TEST_F(TrianglesTest, HideAndUnhideOnlyTheToolLayer) {
  tag_DXF_DATA* c = Square("Hide");
  m->triangleToolMode = 2;
  m->triangleLayer = c->layer;
  F(c, 0)->triStateFlag = 1;
  core->Edit().Triangle_Relocation_Hide();
  EXPECT_EQ(F(c, 0)->triStateFlag, 4);
  EXPECT_EQ(F(c, 1)->triStateFlag, 0);
  core->Edit().Triangle_Relocation_Unhide();
  // Unhiding gives 0, not the earlier 1: hiding loses the selection.
  EXPECT_EQ(F(c, 0)->triStateFlag, 0);
}

TEST_F(TrianglesTest, SmallestVertexDistanceTable) {
  // Two chunks of one vertex each, 3 apart.
  Mesh(Layer("P"), {{0, 0, 0}}, {});
  Mesh(Layer("Q"), {{3, 0, 0}}, {});
  double d = 0;
  EXPECT_EQ(core->Edit().Find_Min_Vertex_Distance_Brute(&d), 1);
  EXPECT_DOUBLE_EQ(d, 3);
  // Coincident pairs never count.
  core->Free_Object_Data_Memory();
  core->Layers().Free_All_Layers();
  std::vector<Point> pts;
  // Every position is stored twice, so counting coincident pairs would give 0 instead of the
  // spacing 0.5.
  for (int i = 0; i < 600; ++i) pts.push_back({0.5 * i, 0, 0}), pts.push_back({0.5 * i, 0, 0});
  Mesh(Layer("Pairs"), pts, {});
  EXPECT_EQ(core->Edit().Find_Min_Vertex_Distance_Brute(&d), 1);
  EXPECT_DOUBLE_EQ(d, 0.5);
  core->Storage().Get_Layer_Totals(m->firstDXF);
  EXPECT_EQ(core->Edit().Find_Minimum_Vertex_Distance(&d), 1);
  EXPECT_DOUBLE_EQ(d, 0.5);
  // More than a leaf's worth of vertices at one position end in an over-full
  // leaf; the one distinct vertex lies in another leaf, so nothing counts.
  core->Free_Object_Data_Memory();
  core->Layers().Free_All_Layers();
  std::vector<Point> same(300, Point{1, 1, 1});
  same.push_back({2, 1, 1});
  Mesh(Layer("Same"), same, {});
  EXPECT_EQ(core->Edit().Find_Min_Vertex_Distance_Octree(&d), 0);
  // d still held 0.5 from the search before, so a search that finds nothing must write 0 itself.
  EXPECT_EQ(d, 0);
  double lo = 0, hi = 0;
  // Loose vertices form no triangle, so there is no edge to measure.
  EXPECT_EQ(core->Edit().Find_Min_Max_Triangle_Edge_Length(&lo, &hi), 0);
  EXPECT_EQ(lo, 0);
}
