// Meshes to a grid: the extent and sizes, the highest face over each grid
// point, the four outputs, dropped faces, and that a failed allocation never
// costs the model.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "commands/commands_part.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/terrain/grid_settings.h"
#include "grid_fixture.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/memory.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
struct P3 {
  double x, y, z;
};

class MeshToGridTest : public GridTest {
protected:
  // One mesh chunk on `layer`: the points and triangles by vertex index.
  tag_DXF_DATA* Mesh(const std::vector<P3>& points, const std::vector<std::array<int, 3>>& faces,
                     const char* layer = "terrain") {
    tag_OBJECT_DATA* m = core->currentModel;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, layer);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(1);
    l->display = l->used = 1;
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    const int nf = int(faces.size());
    EXPECT_TRUE(Dxf_Alloc(*core, c, int64_t(points.size()), 3 * nf, nf));
    for (size_t i = 0; i < points.size(); ++i) Dxf_Vertex(c, int(i), points[i].x, points[i].y, points[i].z);
    for (int f = 0; f < nf; ++f) {
      const auto& t = faces[size_t(f)];
      for (int k = 0; k < 3; ++k) Dxf_Edge(c, 3 * f + k, t[k], t[(k + 1) % 3]);
      Dxf_Face(c, f, 3 * f, 3 * f + 1, 3 * f + 2, t[0], t[1], t[2]);
    }
    return c;
  }
  // The plane z = x over x and y from 0 to 10, as two triangles.
  void Plane() { Mesh({{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}}, {{0, 1, 2}, {0, 2, 3}}); }
  int Calculate(double spacing) {
    core->meshToDem[0] = core->meshToDem[1] = spacing;
    core->TerrainFormats().Get_Mesh_To_Dem_Size();
    return core->TerrainFormats().Calculate_Mesh_To_Dem_Data();
  }
  // Converts as `convert` (0 keep, 1 grid, 2 mesh) at `spacing`.
  void Convert(int convert, double spacing = 1) {
    core->set.grid.meshToDemConvert = convert;
    ASSERT_EQ(Calculate(spacing), 1);
    core->TerrainFormats().Convert_Mesh_To_Dem();
  }
  const tag_SANM_DATA& G() { return *core->currentModel->currentGrid; }
  float H(int row, int column) { return G().heights[int64_t(row) * G().side + column]; }
  int Chunks() {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) ++n;
    return n;
  }
};
}  // namespace

TEST_F(MeshToGridTest, PlaneZEqualsXBecomesAGridOfHeightsX) {
  Plane();
  Convert(1);
  ASSERT_EQ(core->currentModel->demActive, 1);
  ASSERT_EQ(G().columns, 11);
  ASSERT_EQ(G().rows, 11);
  EXPECT_DOUBLE_EQ(G().xSpacing, 1);
  // Points on the shared diagonal and on the border are covered too.
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 11; ++c) ASSERT_FLOAT_EQ(H(r, c), float(c)) << r << "," << c;
  EXPECT_EQ(Chunks(), 1);  // the grid's proxy alone: the meshes went
  EXPECT_EQ(core->errorCount, 0);
}

TEST_F(MeshToGridTest, SizesFromTheSpacingAndTheStretch) {
  Mesh({{0, 0, 0}, {10.5, 0, 1}, {0, 4, 2}}, {{0, 1, 2}});
  ASSERT_EQ(Calculate(1), 1);
  EXPECT_EQ(core->TerrainFormats().m2dColumns, 11);
  EXPECT_EQ(core->TerrainFormats().m2dRows, 5);
  EXPECT_EQ(core->TerrainFormats().m2dVertexCount, 55);
  EXPECT_EQ(core->TerrainFormats().m2dEdgeCount, 134);
  EXPECT_EQ(core->TerrainFormats().m2dTriangleCount, 80);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().m2dNewSizeX, 10);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().m2dLastSpacingX, 1);
  core->set.grid.meshToDemStretchX = 1;
  ASSERT_EQ(core->TerrainFormats().Calculate_Mesh_To_Dem_Data(), 1);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().m2dRestX, 0.5);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().m2dNewSizeX, 10.5);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().m2dLastSpacingX, 1.5);
  // Fewer than two columns, no spacing, or a grid whose counts pass 32 bits: no grid.
  for (double spacing : {20.0, 0.0, -3.0, 1e-5}) {
    EXPECT_EQ(Calculate(spacing), 0) << spacing;
    EXPECT_EQ(core->TerrainFormats().m2dVertexCount, 0) << spacing;
    EXPECT_EQ(core->TerrainFormats().m2dColumns, 0) << spacing;
  }
}

TEST_F(MeshToGridTest, EachPointTakesTheHighestFaceOverIt) {
  Mesh({{0, 0, 1}, {4, 0, 1}, {0, 4, 1},      // z = 1 under x + y <= 4
        {0, 0, 3}, {2, 0, 3}, {0, 2, 3},      // z = 3 under x + y <= 2
        {4, 0, 0}, {4, 4, 0}, {4, 4, 8},      // a wall along y at x = 4 rising to z = 2y
        {1, 1, 100}, {3, 1, 100}},            // a face naming one vertex twice
       {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 9, 10}});
  Convert(1);
  ASSERT_EQ(G().columns, 5);
  EXPECT_FLOAT_EQ(H(0, 0), 3);  // both planes: the higher wins
  EXPECT_FLOAT_EQ(H(1, 1), 3);
  EXPECT_FLOAT_EQ(H(1, 2), 1);
  EXPECT_FLOAT_EQ(H(3, 3), 1);  // under no face: the grid's lowest height (the wall's foot is no post)
  EXPECT_FLOAT_EQ(H(0, 4), 1);  // the corner of the lower plane stands higher than the wall's foot
  for (int r = 1; r < 5; ++r) EXPECT_FLOAT_EQ(H(r, 4), float(2 * r)) << r;  // the wall, at its x only
  EXPECT_FLOAT_EQ(H(4, 3), 1);
}

// A point under no face was written as the mesh's minimum, without a word,
// and the grid was saved at the writer's stand-in corner some 400 km away.
// A 40 x 40 plane of 10 x 10 quads, one inner quad missing, at spacing 5:
// the one point under no face is a hole, said once, and the grid lies at
// the mesh's lower-left corner, (0, 0) as well as (1000, 2000).
TEST_F(MeshToGridTest, PlaneWithAMissingQuadGivesAHoleAndKeepsItsPlace) {
  for (const double x0 : {1000.0, 0.0}) {
    SCOPED_TRACE(x0);
    const double y0 = x0 * 2;
    core->Free_Object_Data_Memory();
    auto z = [](double dx, double dy) { return 100 + dx + 2 * dy; };
    std::vector<P3> points;
    for (int j = 0; j <= 4; ++j)
      for (int i = 0; i <= 4; ++i) points.push_back({x0 + 10 * i, y0 + 10 * j, z(10 * i, 10 * j)});
    std::vector<std::array<int, 3>> faces;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        if (i == 2 && j == 1) continue;  // the missing quad, its middle at (25, 15)
        const int a = j * 5 + i;
        faces.push_back({a, a + 1, a + 6});
        faces.push_back({a, a + 6, a + 5});
      }
    Mesh(points, faces);
    core->quietMessage[0] = 0;
    Convert(1, 5);
    ASSERT_EQ(core->currentModel->demActive, 1);
    ASSERT_EQ(G().columns, 9);
    ASSERT_EQ(G().rows, 9);
    EXPECT_STREQ(core->quietMessage, "1 grid point lies under no face.");
    EXPECT_EQ(G().noDataCount, 1);
    int exact = 0;
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(G().Hole(r, c), r == 3 && c == 5) << r << "," << c;
        exact += !G().Hole(r, c) && H(r, c) == float(z(5 * c, 5 * r));
      }
    EXPECT_EQ(exact, 80);
    EXPECT_EQ(G().minimum, 100);  // of the real cells
    // Saved as ArcInfo: at the mesh's place, the hole as no data.
    Step(1);
    const std::string path = Out("placed.asc");
    rwdem->Write_DEM_Heights_File(path.c_str(), 2);
    const std::string asc = Slurp(path);
    const char* place = x0 ? "xllcenter 1000.0\r\nyllcenter 2000.0\r\n" : "xllcenter 0\r\nyllcenter 0\r\n";
    EXPECT_NE(asc.find(place), std::string::npos) << asc.substr(0, 120);
    const std::string body = asc.substr(asc.find("NODATA_value -9999\r\n") + 20);
    size_t holes = 0;
    for (size_t at = body.find("-9999"); at != std::string::npos; at = body.find("-9999", at + 1)) ++holes;
    EXPECT_EQ(holes, 1u) << asc;
  }
}

TEST_F(MeshToGridTest, NewMeshPointCloudAndTheModelKept) {
  Plane();
  core->set.grid.meshToDemAddPointCloud = 1;
  Convert(0);
  Convert(0);  // a second run adds a further chunk to the same layer
  ASSERT_EQ(Chunks(), 3);
  int clouds = 0;
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
    if (!std::strcmp(c->layer->name, "DEM_PointCloud")) {
      ++clouds;
      EXPECT_EQ(c->vertexCount, 121);
      EXPECT_EQ(c->faces, nullptr);
    }
  EXPECT_EQ(clouds, 2);

  core->Free_Object_Data_Memory();
  Plane();
  Convert(2);
  ASSERT_EQ(Chunks(), 1);
  const tag_DXF_DATA* c = core->currentModel->firstDXF;
  EXPECT_STREQ(c->layer->name, "terrain");  // the only layer's name
  EXPECT_EQ(c->vertexCount, 121);
  EXPECT_EQ(c->faceCount, 200);
  EXPECT_EQ(core->currentModel->demActive, 0);
}

TEST_F(MeshToGridTest, XyzFileInTheChosenForm) {
  Plane();
  core->set.grid.meshToDemWriteXyz = 1;
  core->Io().outNameChosen = 1;
  my_strcpy(core->outputPath, sizeof core->outputPath, Out("g.xyz").c_str());
  core->set.out.xyzFormat = 1, core->set.out.xyzNumberType = 1, core->set.out.xyzByteOrder = 1;  // binary big-endian doubles
  Convert(0);
  std::string bytes = Slurp(Out("g.xyz"));
  ASSERT_EQ(bytes.size(), 121u * 24);
  // Point 12 is (1, 1, 1); x leads, big-endian.
  EXPECT_EQ(bytes.substr(12 * 24, 8), std::string("\x3f\xf0\0\0\0\0\0\0", 8));
  core->set.out.xyzFormat = 0, core->set.out.xyzPrefix = 1, core->set.grid.meshToDemXyzSeparator = 1, core->set.out.xyzAxisSystem = 2;  // RHS
  Convert(0);
  const std::string text = Slurp(Out("g.xyz"));
  size_t at = 0;
  for (int line = 0; line < 12; ++line) at = text.find("\r\n", at) + 2;
  // RHS writes (x, z, -y).
  EXPECT_EQ(text.substr(at, text.find("\r\n", at) - at), "X1.0\tY1.0\tZ-1.0");
  EXPECT_EQ(core->set.out.outputType, 1);  // kept as it was
  EXPECT_EQ(Chunks(), 1);          // the model stays
}

TEST_F(MeshToGridTest, DroppedFacesFollowTheStepDialogsChoice) {
  // Heights 0 west of x = 2, rising after it.
  Mesh({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}, {4, 0, 2}, {4, 4, 2}},
       {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}});
  core->set.grid.meshToDemDropFaces = 1;
  core->TerrainFormats().m2dDropElevation = 0;
  core->TerrainFormats().demDropMode = 0;  // "Keep all faces": nothing drops
  Convert(2);
  EXPECT_EQ(core->currentModel->firstDXF->faceCount, 32);

  core->Free_Object_Data_Memory();
  Mesh({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}, {4, 0, 2}, {4, 4, 2}},
       {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}});
  core->TerrainFormats().demDropMode = 2;
  Convert(2);
  const tag_DXF_DATA* c = core->currentModel->firstDXF;
  EXPECT_EQ(c->faceCount, 16);  // the two western columns of cells went
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    double top = -1;
    for (int k = 0; k < 3; ++k) top = std::max(top, Get_Vertex(c->vertexs, f->verts[k])->z);
    EXPECT_GT(top, 0) << i;
  }
}

TEST_F(MeshToGridTest, AnAllocationFailureLeavesTheModelOrTheWholeResult) {
  for (int convert : {1, 2}) {
    for (int n = 0;; ++n) {
      SetAllocFailure(-1, 0);
      core->Free_Object_Data_Memory();
      Plane();
      core->set.grid.meshToDemConvert = convert;
      ASSERT_EQ(Calculate(1), 1);
      testing::internal::CaptureStderr();
      SetAllocFailure(n, 1);
      core->TerrainFormats().Convert_Mesh_To_Dem();
      const bool failed = AllocFailuresInjected() > 0;
      SetAllocFailure(-1, 0);
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(core->errorCount, 0);
      ASSERT_NE(core->currentModel->firstDXF, nullptr) << convert << " " << n;
      const tag_DXF_DATA* c = core->currentModel->firstDXF;
      const bool untouched = Chunks() == 1 && !core->currentModel->demActive && c->faceCount == 2;
      const bool done = convert == 1 ? core->currentModel->demActive && G().heights && G().columns == 11
                                     : Chunks() == 1 && c->faceCount == 200 && c->vertexCount == 121;
      ASSERT_TRUE(untouched || done) << convert << " " << n;
      if (!failed) {
        EXPECT_TRUE(done) << convert;
        break;
      }
    }
  }
}

TEST_F(MeshToGridTest, MenuCommandsRunTheConversionsWithTheSettingsInAQuietRun) {
  Plane();
  core->meshToDem[0] = core->meshToDem[1] = 2;
  core->set.grid.meshToDemConvert = 1;
  core->Commands().Cm_Tools_Convert_Mesh_To_Dem();
  ASSERT_EQ(core->currentModel->demActive, 1);
  EXPECT_EQ(G().columns, 6);
  EXPECT_FLOAT_EQ(H(0, 5), 10);

  // "Convert to 3D" waits for the view, and asks no writer while it runs.
  core->exportFileKind = 7;
  core->currentModel->viewOpen = 0;
  core->Commands().Cm_Dem_Convert_To_3D();
  EXPECT_EQ(core->currentModel->demActive, 1);
  core->currentModel->viewOpen = 1;
  ui.events.clear();
  core->Commands().Cm_Dem_Convert_To_3D();
  EXPECT_EQ(core->currentModel->demActive, 0);
  EXPECT_EQ(core->currentModel->firstDXF->vertexCount, 36);  // every cell of a 6 x 6 grid
  EXPECT_EQ(core->exportFileKind, 7);
  // The menus follow the mesh at once, not at some later refresh.
  ASSERT_FALSE(ui.events.empty());
  EXPECT_EQ(ui.events.back(), "MainForm_UpdateMenuItems");
}
