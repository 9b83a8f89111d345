// The watertight check with its check layers, the mesh count, simple holes,
// orphan and interior polygons, and the volume.
#include <cstring>
#include <string>

#include "commands/commands_part.h"
#include "layers/layers_part.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
class WatertightTest : public MeshTest {
protected:
  // A unit cube as the reader leaves it: windings mixed by the file, then aligned.
  tag_DXF_DATA* Cube(const Point& at, int dropFaces = 0, const char* layer = "Cube") {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    Box(at, {at[0] + 1, at[1] + 1, at[2] + 1}, &pts, &tris);
    tris.erase(tris.begin(), tris.begin() + dropFaces);
    tag_DXF_DATA* c = Mesh(Layer(layer), pts, tris);
    for (int i = 0; i < c->faceCount; i += 3) core->Meshops().Reverse_Triangle(F(c, i), c, 1, 0);
    core->Meshops().Align_Surfaces(c, 0, 0);
    return c;
  }
  int Edges_Of(const char* layerName) {
    tag_DXF_LAYER* l = Named(layerName);
    tag_DXF_DATA* c = l ? First_Chunk_Of(l) : nullptr;
    return c && !c->faces ? c->edgeCount : -1;
  }
};
}  // namespace

TEST_F(WatertightTest, UnitCubeIsWatertightWithVolumeOneAnywhere) {
  for (const Point& at : {Point{0, 0, 0}, Point{-7.5, 120, 3.25}}) {
    tag_DXF_DATA* c = Cube(at);
    EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
    EXPECT_EQ(core->Meshops().meshCount, 1);
    double volume = 0;
    EXPECT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
    EXPECT_NEAR(volume, 1.0, 1e-9);
    core->Meshops().Align_Reverse_Triangles(c);
    EXPECT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
    EXPECT_NEAR(volume, -1.0, 1e-9);
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
  }
}

TEST_F(WatertightTest, ATriangularHoleIsShownAndFilled) {
  Cube({2, 2, 2}, 1);
  ASSERT_EQ(core->Meshops().Check_For_Watertight_Meshes(), -1);
  core->Meshops().Make_Edges_For_Holes_Layer();
  EXPECT_EQ(Edges_Of("Edges_For_Holes"), 3);
  const tag_DXF_DATA* holes = First_Chunk_Of(Named("Edges_For_Holes"));
  EXPECT_EQ(holes->vertexCount, 3);
  EXPECT_EQ(Named("Edges_For_Holes")->origLD.diffuseRGB[0], 1.0f);

  ui.answers = {6};
  core->Commands().Cm_Tools_Fix_Simple_Holes();
  EXPECT_EQ(ui.messages.back().text, "Triangles added: 1");
  // The check layers went with the repair; the cube is closed again, winding intact.
  EXPECT_EQ(Named("Edges_For_Holes"), nullptr);
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
  ui.answers = {6};
  core->Commands().Cm_Tools_Fix_Simple_Holes();
  EXPECT_EQ(ui.messages.back().text, "There are no holes to repair.");
  tag_DXF_DATA* cube = First_Chunk_Of(Named("Cube"));
  EXPECT_TRUE(Closed_And_Consistent(cube));
  double volume = 0;
  core->Meshops().Calculate_Mesh_Volume(&volume);
  EXPECT_NEAR(volume, 1.0, 1e-9);
}

// A lone triangle's three open edges are its own outline: filling them
// doubled the face back to back and the check then called it watertight.
// So did a flat triangle cut into three about a middle point; a flat
// sheet's triangular hole is still a hole.
TEST_F(WatertightTest, LoneTriangleIsNoHole) {
  enum Sheet { kLoneTriangle, kTriangleInThree, kSquareWithATriangularHole };
  struct Case {
    const char* name;
    int cubeFacesDropped;  // -1: no cube
    Sheet sheet;
    int added;
  };
  for (const Case& k : {Case{"Lone", -1, kLoneTriangle, 0}, Case{"BesideAHole", 1, kLoneTriangle, 1},
                        Case{"BesideACube", 0, kLoneTriangle, 0}, Case{"InThree", -1, kTriangleInThree, 0},
                        Case{"InThreeBesideAHole", 1, kTriangleInThree, 1},
                        Case{"SquareWithAHole", -1, kSquareWithATriangularHole, 1}}) {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    if (k.cubeFacesDropped >= 0) {
      Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
      tris.erase(tris.begin(), tris.begin() + k.cubeFacesDropped);
    }
    const int lone = int(pts.size());
    if (k.sheet == kLoneTriangle) {
      for (const Point& p : {Point{3, 0, 0}, Point{4, 0, 0}, Point{3, 1, 0}}) pts.push_back(p);
      tris.push_back({lone, lone + 1, lone + 2});
    } else if (k.sheet == kTriangleInThree) {
      for (const Point& p : {Point{3, 0, 0}, Point{5, 0, 0}, Point{4, 2, 0}, Point{4, 0.7, 0}}) pts.push_back(p);
      for (const Tri& t : {Tri{0, 1, 3}, Tri{1, 2, 3}, Tri{2, 0, 3}})
        tris.push_back({lone + t[0], lone + t[1], lone + t[2]});
    } else {
      // A square of side 3 round the hole (1, 1), (2, 1), (1.5, 2).
      for (const Point& p : {Point{3, 0, 0}, Point{6, 0, 0}, Point{6, 3, 0}, Point{3, 3, 0}, Point{4, 1, 0},
                             Point{5, 1, 0}, Point{4.5, 2, 0}})
        pts.push_back(p);
      for (const Tri& t : {Tri{0, 1, 5}, Tri{0, 5, 4}, Tri{1, 2, 6}, Tri{1, 6, 5}, Tri{2, 3, 6}, Tri{3, 0, 4},
                           Tri{3, 4, 6}})
        tris.push_back({lone + t[0], lone + t[1], lone + t[2]});
    }
    tag_DXF_DATA* c = Mesh(Layer(k.name), pts, tris);
    const int faces = c->faceCount;
    ui.answers = {6};
    core->Commands().Cm_Tools_Fix_Simple_Holes();
    EXPECT_EQ(ui.messages.back().text, "Triangles added: " + std::to_string(k.added)) << k.name;
    c = First_Chunk_Of(Named(k.name));
    EXPECT_EQ(c->faceCount, faces + k.added) << k.name;
    // The sheet still has its open edges.
    EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), -1) << k.name;
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
  }
}

TEST_F(WatertightTest, ASquareHoleIsReportedAndLeftOpen) {
  Cube({0, 0, 0}, 2);
  ASSERT_EQ(core->Meshops().Check_For_Watertight_Meshes(), -1);
  core->Meshops().Make_Edges_For_Holes_Layer();
  EXPECT_EQ(Edges_Of("Edges_For_Holes"), 4);
  const THoleFill fill = core->Meshops().Fix_Simple_Holes();
  EXPECT_TRUE(fill.holes);
  EXPECT_EQ(fill.added, 0);
  EXPECT_EQ(Named("Edges_For_Holes"), nullptr);
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), -1);
}

TEST_F(WatertightTest, ResultsTable) {
  struct Case {
    const char* name;
    std::vector<Point> pts;
    std::vector<Tri> tris;
    int result;
  };
  const std::vector<Point> tet{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Case cases[] = {
      {"tetrahedron", tet, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}, 1},
      {"open triangle", tet, {{0, 1, 2}}, -1},
      // Two tetrahedra on one face: that face's edges carry three faces each.
      {"three faces on edges",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}},
       {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 1, 4}, {0, 4, 2}, {1, 4, 2}},
       2},
  };
  for (const Case& k : cases) {
    tag_DXF_DATA* c = Mesh(Layer(k.name), k.pts, k.tris);
    EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), k.result) << k.name;
    // Hidden layers take no part.
    c->layer->display = 0;
    EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 0) << k.name;
  }
}

// The command gave no sign when there was nothing to remove: the status
// line says what it removed, or why there was nothing.
TEST_F(WatertightTest, RemovingTheCheckLayersLeavesTheModelAndSaysSo) {
  Cube({0, 0, 0}, 1);
  core->Meshops().Check_For_Watertight_Meshes();
  core->Meshops().Make_Edges_For_Holes_Layer();
  ASSERT_NE(Named("Edges_For_Holes"), nullptr);
  core->Commands().Cm_Tools_Remove_Layers_Watertight_Check();
  EXPECT_EQ(Named("Edges_For_Holes"), nullptr);
  ASSERT_NE(Named("Cube"), nullptr);
  EXPECT_EQ(First_Chunk_Of(Named("Cube"))->faceCount, 11);
  EXPECT_EQ(core->Meshops().meshCount, 0);
  ASSERT_FALSE(ui.status.empty());
  EXPECT_EQ(ui.status.back(), "Removed 1 check layer.");
  core->Commands().Cm_Tools_Remove_Layers_Watertight_Check();
  EXPECT_EQ(ui.status.back(), "No check layers to remove: the watertight check makes them.");
  EXPECT_EQ(First_Chunk_Of(Named("Cube"))->faceCount, 11);
}

TEST_F(WatertightTest, PolyFaceEdgesAreSharedAndDegenerateFacesCleared) {
  m->pfVertexCount = 9;
  core->Storage().Alloc_PF_Vertexs();
  m->pfFaceCount = 3;
  core->Storage().Alloc_PF_Connects();
  const Tri faces[3] = {{3, 7, 1}, {7, 3, 8}, {2, 2, 5}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) Get_Connect(m->pfFaces, i)->verts[k] = faces[i][size_t(k)];
  core->Meshops().Create_pfData_Edges();
  ASSERT_EQ(m->pfEdgeCount, 5);
  tag_CONNECT* a = Get_Connect(m->pfFaces, 0);
  tag_CONNECT* b = Get_Connect(m->pfFaces, 1);
  EXPECT_EQ(a->edges[0], b->edges[0]);
  const tag_EDGE* shared = Get_Edge(m->pfEdges, a->edges[0]);
  EXPECT_EQ(shared->startVertex, 3);
  EXPECT_EQ(shared->endVertex, 7);
  // The face with a repeated corner names no edge and is cleared.
  const tag_CONNECT* bad = Get_Connect(m->pfFaces, 2);
  EXPECT_EQ(bad->verts[0] + bad->verts[1] + bad->verts[2], 0);
}

TEST_F(WatertightTest, MeshesAreCountedThroughSharedEdgesOnly) {
  struct Case {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    int meshes;
  };
  const std::vector<Point> pts{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 1, 0}};
  const Case cases[] = {
      {pts, {{0, 1, 2}, {0, 3, 4}}, 2},  // a shared vertex does not join
      {pts, {{0, 1, 2}, {1, 5, 2}}, 1},  // a shared edge does
  };
  for (const Case& k : cases) {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
    Mesh(Layer("M"), k.pts, k.tris);
    EXPECT_EQ(core->Meshops().Count_Meshes(), k.meshes);
  }
  // Two closed boxes of two layers give 2, one hidden gives 1 and an OK box.
  core->Free_Object_Data_Memory();
  core->Layers().Free_All_Layers();
  std::vector<Point> p1, p2;
  std::vector<Tri> t1, t2;
  Box({0, 0, 0}, {1, 1, 1}, &p1, &t1);
  Box({5, 0, 0}, {6, 1, 1}, &p2, &t2);
  Mesh(Layer("A"), p1, t1);
  tag_DXF_DATA* b = Mesh(Layer("B"), p2, t2);
  EXPECT_EQ(core->Meshops().Count_Meshes(), 2);
  b->layer->display = 0;
  core->Commands().Cm_Tools_Count_Meshes_With_Clipboard_Option();
  EXPECT_EQ(ui.messages.back().text, "Mesh Count: 1");
}

TEST_F(WatertightTest, TwelveMeshesGoToNumberedClipboardLayers) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  for (int i = 0; i < 12; ++i) Box({2.0 * i, 0, 0}, {2.0 * i + 1, 1, 1}, &pts, &tris);
  tag_DXF_DATA* c = Mesh(Layer("Boxes"), pts, tris);
  c->layer->origLD.diffuseRGB[1] = 0.25f;
  ui.answers = {6};
  core->Commands().Cm_Tools_Count_Meshes_With_Clipboard_Option();
  EXPECT_EQ(ui.messages.back().text, "Mesh Count: 12\n\nPlace each mesh on its own layer in the Clipboard?");
  EXPECT_EQ(core->currentModel, &core->workAreas[0]);
  tag_OBJECT_DATA& clip = core->spareWorkArea;
  int layers = 0;
  for (tag_DXF_LAYER* l = clip.firstLayer; l; l = l->next) {
    ++layers;
    EXPECT_EQ(l->origLD.diffuseRGB[1], 0.25f);
  }
  EXPECT_EQ(layers, 12);
  std::set<std::string> names;
  for (tag_DXF_LAYER* l = clip.firstLayer; l; l = l->next) names.insert(l->name);
  EXPECT_TRUE(names.count("Mesh_01") && names.count("Mesh_12"));
  for (tag_DXF_DATA* d = clip.firstDXF; d; d = d->next) EXPECT_EQ(d->faceCount, 12);
}

TEST_F(WatertightTest, OrphanTrianglesGoNeighboursOfTheirsStay) {
  // A closed cube with a triangle hanging on one of its edges, and a lone triangle.
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
  pts.push_back({0.5, -1, 0});
  tris.push_back({0, 1, 8});
  pts.push_back({5, 5, 5}), pts.push_back({6, 5, 5}), pts.push_back({5, 6, 5});
  tris.push_back({9, 10, 11});
  Mesh(Layer("Orphans"), pts, tris);
  ui.answers = {6};
  core->Commands().Cm_Tools_Remove_Orphan_Polygons();
  EXPECT_EQ(ui.messages.back().text, "Orphan triangles removed: 2");
  EXPECT_EQ(First_Chunk_Of(Named("Orphans"))->faceCount, 12);
  ui.answers = {6};
  core->Commands().Cm_Tools_Remove_Orphan_Polygons();
  EXPECT_EQ(ui.messages.back().text, "NO orphan triangles were removed.");
  EXPECT_EQ(core->Meshops().Remove_Orphan_Polygons(), 0);
}

TEST_F(WatertightTest, InteriorWallMovesToALayerOfItsOwn) {
  // Two boxes sharing the wall x = 1, merged into one mesh: the wall's two
  // faces end in a group of their own; both outer skins stay.
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
  Box({1, 0, 0}, {2, 1, 1}, &pts, &tris);
  // Weld the coincident vertices of the wall by hand.
  std::vector<int> same(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    same[i] = int(i);
    for (size_t j = 0; j < i; ++j)
      if (pts[j] == pts[i]) {
        same[i] = same[j];
        break;
      }
  }
  for (Tri& t : tris)
    for (int& v : t) v = same[size_t(v)];
  // The wall is there once.
  std::set<std::set<int>> seen;
  std::vector<Tri> kept;
  for (const Tri& t : tris)
    if (seen.insert({t[0], t[1], t[2]}).second) kept.push_back(t);
  Mesh(Layer("Blocks"), pts, kept);
  core->Meshops().Remove_Interior_Polygons();
  int moved = 0, layers = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    ++layers;
    if (!std::strncmp(l->name, "Blocks-", 7)) moved += First_Chunk_Of(l)->faceCount;
  }
  EXPECT_EQ(layers, 2);
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(First_Chunk_Of(Named("Blocks"))->faceCount, 20);
}

TEST_F(WatertightTest, ASingleBodyHasNoInterior) {
  std::vector<Point> pts;
  std::vector<Tri> tris;
  Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
  Mesh(Layer("Solo"), pts, tris);
  core->Meshops().Remove_Interior_Polygons();
  EXPECT_EQ(m->firstLayer->next, nullptr);
  EXPECT_EQ(First_Chunk_Of(Named("Solo"))->faceCount, 12);
}
