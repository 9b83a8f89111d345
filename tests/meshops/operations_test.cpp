// Rotation into a plane, zero-area triangles, polyline joining, chunk
// shrinking, mesh extrusion, read normals, combining layers and erasing
// textures.
#include <algorithm>
#include <cmath>

#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "layers/layers_part.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

namespace {
class OperationsTest : public MeshTest {
protected:
  // A polyline chunk of the given points, edge j joining j and j + 1.
  tag_DXF_DATA* Polyline(tag_DXF_LAYER* l, const std::vector<Point>& pts) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    c->vertexCount = int(pts.size());
    c->edgeCount = int(pts.size()) - 1;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    for (int i = 0; i < c->vertexCount; ++i)
      V(c, i)->x = pts[size_t(i)][0], V(c, i)->y = pts[size_t(i)][1], V(c, i)->z = pts[size_t(i)][2];
    for (int j = 0; j < c->edgeCount; ++j) E(c, j)->startVertex = j, E(c, j)->endVertex = j + 1;
    return c;
  }
  int Chunks() {
    int n = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) ++n;
    return n;
  }
};
}  // namespace

TEST_F(OperationsTest, RotationAnglesTable) {
  struct Case {
    tag_DVECTOR direction;
    double x, y;
  };
  const Case cases[] = {
      {{0, 0, 1}, 0, 0}, {{0, 0, -1}, -180, 0}, {{1, 0, 0}, 0, 90}, {{0, 1, 0}, -90, 0}, {{0.3, 0.4, 0.866}, -23.579, 19.107},
  };
  for (const Case& k : cases) {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
    const tag_POYNT origin{2, -1, 5};
    double len = std::sqrt(k.direction.x * k.direction.x + k.direction.y * k.direction.y + k.direction.z * k.direction.z);
    const Point tip{origin.x + k.direction.x / len, origin.y + k.direction.y / len, origin.z + k.direction.z / len};
    tag_DXF_DATA* c = Mesh(Layer("R"), {tip, {3, 4, 5}, {-1, 0, 2}}, {{0, 1, 2}});
    tag_POYNT angles{};
    core->Meshops().Reverse_Rotate_Object(c, origin, k.direction, &angles);
    EXPECT_NEAR(angles.x, k.x, 0.01);
    EXPECT_NEAR(angles.y, k.y, 0.01);
    EXPECT_EQ(angles.z, 0);
    // The direction now points along +Z from the origin.
    EXPECT_NEAR(V(c, 0)->x, origin.x, 1e-6);
    EXPECT_NEAR(V(c, 0)->y, origin.y, 1e-6);
    EXPECT_NEAR(V(c, 0)->z, origin.z + 1, 1e-6);
    core->Meshops().Forward_Rotate_Object(c, origin, {-angles.x, -angles.y, 0});
    EXPECT_NEAR(V(c, 1)->x, 3, 1e-9);
    EXPECT_NEAR(V(c, 1)->y, 4, 1e-9);
    EXPECT_NEAR(V(c, 1)->z, 5, 1e-9);
  }
  // Forward turns in the sense callers rely on.
  core->Free_Object_Data_Memory();
  core->Layers().Free_All_Layers();
  tag_DXF_DATA* c = Mesh(Layer("F"), {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 1, 2}});
  core->Meshops().Forward_Rotate_Object(c, {0, 0, 0}, {90, 0, 0});
  EXPECT_NEAR(V(c, 0)->z, -1, 1e-12);
  core->Meshops().Forward_Rotate_Object(c, {0, 0, 0}, {0, 90, 0});
  EXPECT_NEAR(V(c, 1)->z, 1, 1e-12);
}

TEST_F(OperationsTest, ZeroAreaSliversCollapseWithoutMovingTheirNeighbours) {
  // A flat needle (0, 0)-(1, 0)-(3, 0) whose middle vertex is shared with a
  // real triangle, and an isosceles sliver with two equal short edges. The
  // needle's far tip moves, not the vertex the real triangle holds; the
  // sliver with no shortest edge is left alone.
  std::vector<Point> pts{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 2, 0}, {10, 0, 0}, {12, 0, 0}, {11, 1e-9, 0}};
  tag_DXF_DATA* c = Mesh(Layer("Slivers"), pts, {{0, 1, 2}, {0, 3, 1}, {4, 6, 5}});
  // A sliver on a hidden layer stays.
  tag_DXF_DATA* hidden = Mesh(Layer("Hidden"), {{0, 0, 5}, {1, 0, 5}, {3, 0, 5}}, {{0, 1, 2}});
  hidden->layer->display = 0;
  core->set.tools.zeroAreaThreshold = 1e-6;
  ui.modalResults["ZeroAreaDlg"] = 1;
  core->Commands().Cm_Tools_Remove_Triangles_With_Zero_Area();
  EXPECT_EQ(ui.messages.back().text, "Triangles Removed: 1");
  ASSERT_EQ(c->faceCount, 2);
  EXPECT_NEAR(Area(c), 1.0, 1e-8);
  EXPECT_EQ(Triangle_Set(c), (std::multiset<std::vector<long>>{{0, 0, 0, 1000000, 0, 0, 1000000, 2000000, 0},
                                                               {10000000, 0, 0, 11000000, 0, 0, 12000000, 0, 0}}));
  EXPECT_EQ(hidden->faceCount, 1);
  // Cancelled: nothing, no message.
  ui.modalResults["ZeroAreaDlg"] = 0;
  const size_t shown = ui.messages.size();
  core->Commands().Cm_Tools_Remove_Triangles_With_Zero_Area();
  EXPECT_EQ(ui.messages.size(), shown);
}

// The collapse welds with the merge option on; a weld that fails (memory
// ran out) must not leave it on for the user's next merge.
TEST_F(OperationsTest, ZeroAreaWeldThatThrowsLeavesTheMergeOptionAsItWas) {
  Mesh(Layer("Needle"), {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 2, 0}}, {{0, 1, 2}, {0, 3, 1}});
  core->set.tools.removeDuplicateVerticesOnMerge = 0;
  core->set.tools.remove_Duplicates_Msg = 1;  // the weld says its steps: the first one fails
  int failed = 0;
  ui.duringStatus = [&](const std::string&) {
    ++failed;
    throw std::bad_alloc();
  };
  EXPECT_THROW(core->Meshops().Remove_Triangles_With_Zero_Area({1e-6}), std::bad_alloc);
  ui.duringStatus = nullptr;
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(core->set.tools.removeDuplicateVerticesOnMerge, 0);
}

// A unit cube divided into 48 triangles, in quads, some of them fractured
// around their centres and one at the middle of an edge (a zero-area
// triangle with two equal sides): every triangle under the minimum with one
// shortest side goes, and the cube keeps its surface, its corners and its
// quads.
TEST_F(OperationsTest, ZeroAreaRepairKeepsADividedAndFracturedCube) {
  tag_DXF_LAYER* l = Unit_Cube();
  core->Meshops().Triangles_To_QuadFaces(0, nullptr);
  core->set.edit.triDivideMode = 1;
  core->Edit().Divide_Triangles(l);
  tag_DXF_DATA* c = First_Chunk_Of(l);
  ASSERT_EQ(c->faceCount, 48);
  m->triangleLayer = l;
  for (int i : {0, 7, 20, 33}) F(c, i)->triStateFlag = 1;
  core->Edit().FractureTriangles(l);
  c = First_Chunk_Of(l);
  for (int i = 0; i < c->faceCount; ++i) F(c, i)->triStateFlag = 0;
  const tag_CONNECT* f = F(c, 40);
  const tag_FVECTOR *a = V(c, f->verts[0]), *b = V(c, f->verts[1]);
  m->divisionMode = 1;
  m->divisionPoint[0] = (a->x + b->x) / 2, m->divisionPoint[1] = (a->y + b->y) / 2, m->divisionPoint[2] = (a->z + b->z) / 2;
  F(c, 40)->triStateFlag = 1;
  core->Edit().FractureTriangles(l);
  m->divisionMode = 0;
  c = First_Chunk_Of(l);
  ASSERT_EQ(c->faceCount, 58);
  for (int i = 0; i < c->faceCount; ++i) F(c, i)->triStateFlag = 0;

  core->set.tools.removeDuplicateVerticesOnMerge = 0;  // the repair welds whatever the option says
  core->set.tools.zeroAreaThreshold = 0.05;
  ui.modalResults["ZeroAreaDlg"] = 1;
  core->Commands().Cm_Tools_Remove_Triangles_With_Zero_Area();
  EXPECT_EQ(core->set.tools.removeDuplicateVerticesOnMerge, 0);
  c = First_Chunk_Of(l);
  EXPECT_NEAR(Area(c), 6.0, 1e-9);
  EXPECT_TRUE(Closed_And_Consistent(c));
  int corners = 0;
  for (int i = 0; i < c->vertexCount; ++i) {
    int onSides = 0;
    for (double x : {V(c, i)->x, V(c, i)->y, V(c, i)->z}) onSides += x == 0 || x == 1 ? 1 : 0;
    EXPECT_GE(onSides, 1) << "vertex " << i << " left the surface";
    corners += onSides == 3 ? 1 : 0;
  }
  EXPECT_EQ(corners, 8);
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* g = F(c, i);
    if (TGeometryPart::Get_Triangle_Area(V(c, g->verts[0]), V(c, g->verts[1]), V(c, g->verts[2])) < 0.05) {
      double side[3];
      for (int k = 0; k < 3; ++k) {
        const tag_FVECTOR *a = V(c, g->verts[k]), *b = V(c, g->verts[(k + 1) % 3]);
        side[k] = std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y) + (a->z - b->z) * (a->z - b->z));
      }
      std::sort(side, side + 3);
      EXPECT_EQ(side[0], side[1]) << i << ": a triangle under the minimum with one shortest side stayed";
    }
    if (!g->quadMate) continue;
    // Quad halves name each other and share one side.
    ASSERT_TRUE(g->quadMate >= 1 && g->quadMate <= c->faceCount) << i;
    const tag_CONNECT* mate = F(c, g->quadMate - 1);
    EXPECT_EQ(mate->quadMate, i + 1);
    int shared = 0;
    for (int v : g->verts) shared += int(std::count(std::begin(mate->verts), std::end(mate->verts), v));
    EXPECT_EQ(shared, 2) << i;
  }
}

TEST_F(OperationsTest, OpenPolylinesJoinIntoClosedOutlines) {
  tag_DXF_LAYER* a = Layer("Outline");
  tag_DXF_LAYER* b = Layer("Other");
  core->joinOpenPolylineDistance = 0.001;
  // Three pieces of a triangle, one reversed and one ending exactly at the join distance.
  Polyline(a, {{0, 0, 0}, {1, 0, 0}});
  Polyline(a, {{0.5, 1, 0}, {1.001, 0, 0}});
  Polyline(a, {{0.5, 1, 0}, {0, 0, 0}});
  // Too far on another layer, and a layer of its own that touches.
  Polyline(b, {{5, 5, 0}, {6, 5, 0}});
  Polyline(b, {{6.0011, 5, 0}, {7, 5, 0}});
  Polyline(Layer("Third"), {{0, 0, 0}, {-1, 0, 0}});
  core->Storage().Put_firstDXF_In_Layers();
  core->Meshops().Auto_Join_Open_Polylines();
  int outlineChunks = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    EXPECT_EQ(c->listIndex, 0);
    if (c->layer != a) continue;
    ++outlineChunks;
    EXPECT_EQ(c->entityType, 9019);
    EXPECT_EQ(c->vertexCount, 3);
    EXPECT_EQ(c->edgeCount, 3);
    EXPECT_EQ(E(c, 2)->endVertex, 0);
  }
  EXPECT_EQ(outlineChunks, 1);
  EXPECT_EQ(Chunks(), 4);
}

TEST_F(OperationsTest, ShrinkOffsetsTheSecondMeshAndItsQuadPartners) {
  tag_DXF_LAYER* l = Layer("Two");
  tag_DXF_DATA* first = Mesh(l, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  tag_DXF_DATA* second =
      Mesh(l, {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}}, {{0, 1, 2}, {2, 3, 0}});
  (void)first;
  F(second, 0)->quadPart = 1, F(second, 0)->quadMate = 2;
  F(second, 1)->quadPart = 2, F(second, 1)->quadMate = 1;
  second->quadCount = 1;
  core->Storage().Put_firstDXF_In_Layers();
  m->firstDXF = core->Meshops().Shrink_DXF_Data_Set(m->firstDXF, nullptr, 0);
  ASSERT_EQ(Chunks(), 1);
  tag_DXF_DATA* c = m->firstDXF;
  EXPECT_EQ(c->vertexCount, 7);
  EXPECT_EQ(c->faceCount, 3);
  EXPECT_EQ(c->quadCount, 1);
  // The second mesh came first in the list, so the first one's records follow it.
  EXPECT_EQ(F(c, 0)->quadMate, 2);
  EXPECT_EQ(F(c, 2)->verts[0], 4);
  EXPECT_EQ(F(c, 2)->edges[0], 5);
  // A single chunk comes back as it is.
  EXPECT_EQ(core->Meshops().Shrink_DXF_Data_Set(c, nullptr, 0), c);
}

TEST_F(OperationsTest, ExtrudingOneTriangle) {
  tag_DXF_DATA* c = Mesh(Layer("Sheet"), {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 1, 2}});
  int BV = 0, B = 0;
  core->Meshops().Find_Boundary_Edges(c, &BV, &B);
  EXPECT_EQ(BV, 3);
  EXPECT_EQ(B, 3);
  tag_DXF_DATA* solid = core->Storage().Alloc_DXF_Data(1, nullptr, c->layer);
  core->Meshops().Setup_extrudeStlDXF(solid, c, BV, B);
  EXPECT_EQ(solid->vertexCount, 6);
  EXPECT_EQ(solid->edgeCount, 12);
  EXPECT_EQ(solid->faceCount, 8);
  m->firstDXF = core->Storage().Free_One_DXF_Data(solid, m->firstDXF);
  // The driver: a closed wedge below the sheet replaces it.
  core->Meshops().Do_Extrude_Mesh(c, 1, 0.5, 0, 0);
  ASSERT_EQ(Chunks(), 1);
  tag_DXF_DATA* wedge = m->firstDXF;
  core->Meshops().Delete_QuadFaces(0, 0, nullptr);
  EXPECT_TRUE(Every_Edge_Twice(wedge));
  EXPECT_TRUE(Closed_And_Consistent(wedge));
  double lowest = 1e9;
  for (int i = 0; i < wedge->vertexCount; ++i) lowest = std::min(lowest, V(wedge, i)->z);
  EXPECT_DOUBLE_EQ(lowest, 0.5);
}

TEST_F(OperationsTest, ReadNormalsThatSayNothingAreDropped) {
  struct Case {
    const char* name;
    float normal[3];
    int kept;
  };
  // The triangle's flat normal (C - A) x (B - A) is (0, 0, -1).
  const Case cases[] = {{"zero", {0, 0, 0}, 0}, {"flat", {0, 0, -3}, 0}, {"smooth", {0.3f, 0, -1}, 1}};
  tag_DXF_DATA* smooth = nullptr;
  for (const Case& k : cases) {
    tag_DXF_DATA* c = Mesh(Layer(k.name), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, 0);
    ASSERT_NE(x, nullptr);
    for (auto& corner : x->normals)
      for (int a = 0; a < 3; ++a) corner[a] = k.normal[a];
    c->hasNormals = 1;
    core->Meshops().Check_VNormals_After_Read();
    EXPECT_EQ(c->hasNormals, k.kept) << k.name;
    if (k.kept) smooth = c;
    // Normalised in place.
    const tag_FACE_EXTRA values = Face_Extra(c->faces, 0);
    const float* n = values.normals[0];
    if (k.kept) {
      EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-6) << k.name;
    }
    c->layer->display = 0;
  }
  // Erasing all asks first; No keeps the flags.
  ASSERT_NE(smooth, nullptr);
  ui.answers = {7};
  core->Commands().Cm_Tools_Erase_Smoothing_Normals();
  EXPECT_EQ(smooth->hasNormals, 1);
  ui.answers = {6};
  core->Commands().Cm_Tools_Erase_Smoothing_Normals();
  EXPECT_EQ(smooth->hasNormals, 0);
  EXPECT_EQ(core->Meshops().Erase_All_Smooth_Normals(), 0);
}

TEST_F(OperationsTest, SameMaterialLayersMergeWithinTheTolerance) {
  // The command asks; Yes.
  struct Case {
    float diffuseDifference;
    int layersAfter;
  };
  for (const Case& k : {Case{5e-07f, 1}, Case{2e-06f, 2}}) {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
    tag_DXF_LAYER* a = Layer("MatA");
    tag_DXF_LAYER* b = Layer("MatB");
    a->origLD.diffuse1 = 0.5f;
    b->origLD.diffuse1 = 0.5f + k.diffuseDifference;
    // Letter case does not part two texture names.
    my_strcpy(a->origLD.textureName, 80, "Brick");
    my_strcpy(b->origLD.textureName, 80, "BRICK");
    Mesh(a, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    Mesh(b, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {{0, 1, 2}});
    core->Storage().Put_firstDXF_In_Layers();
    ui.answers = {6};
    core->Commands().Cm_Tools_Combine_Layers(2, 0);
    EXPECT_EQ(ui.messages.back().title, "Merge Layers");
    int layers = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) ++layers;
    EXPECT_EQ(layers, k.layersAfter) << k.diffuseDifference;
  }
}

TEST_F(OperationsTest, ErasingTexturesKeepsThePicturesOfLayersWithoutCoordinates) {
  tag_DXF_LAYER* mapped = Layer("Mapped");
  tag_DXF_LAYER* bare = Layer("Bare");
  tag_DXF_DATA* c = Mesh(mapped, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  Mesh(bare, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {{0, 1, 2}});
  core->Storage().Put_firstDXF_In_Layers();
  F(c, 0)->uvFlag = 1;
  Face_Extra_Set(c->faces, 0)->uv[1][0] = 0.5f;
  mapped->hasTexels = 1;
  for (tag_DXF_LAYER* l : {mapped, bare}) {
    my_strcpy(l->origLD.textureName, 80, "brick");
    my_strcpy(l->origLD.maskDir, 260, "/masks");
  }
  ui.answers = {7};
  core->Commands().Cm_Tools_Erase_Textures();
  EXPECT_EQ(ui.messages.back().title, "Erase Textures");
  EXPECT_EQ(F(c, 0)->uvFlag, 1);
  EXPECT_STREQ(mapped->origLD.textureName, "brick");
  ui.answers = {6};
  core->Commands().Cm_Tools_Erase_Textures();
  EXPECT_EQ(F(c, 0)->uvFlag, 0);
  EXPECT_EQ(Face_Extra(c->faces, 0).uv[1][0], 0.0f);
  EXPECT_EQ(mapped->hasTexels, 0);
  EXPECT_STREQ(mapped->origLD.textureName, "");
  EXPECT_STREQ(mapped->origLD.maskDir, "");
  EXPECT_STREQ(bare->origLD.textureName, "brick");
  EXPECT_STREQ(bare->origLD.maskDir, "/masks");
  // An elevation grid erases nothing.
  m->demActive = 1;
  EXPECT_EQ(core->Textures().Remove_UV_Coordinates(bare), 0);
  m->demActive = 0;
}

// The smoothing normals commands gave no sign that anything happened (the
// view of a model of flat sides barely changes): the status line says what
// was done, or that there was nothing to do it on.
TEST_F(OperationsTest, SmoothingNormalsCommandsSayWhatTheyDid) {
  tag_DXF_LAYER* faces = Layer("Faces");
  Mesh(faces, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5}}, {{0, 1, 2}, {1, 3, 2}});
  Polyline(Layer("Lines"), {{0, 0, 0}, {1, 1, 1}});
  core->Storage().Put_firstDXF_In_Layers();
  for (int soft : {0, 1}) {
    const size_t said = ui.status.size();
    core->Commands().Cm_Tools_Calculate_Smoothing_Normals(soft);
    ASSERT_GT(ui.status.size(), said) << soft;
    EXPECT_NE(ui.status.back().find(std::string(soft ? "Soft" : "Hard") + " smoothing normals on 1 layer (crease angle "),
              std::string::npos)
        << ui.status.back();
  }
}
