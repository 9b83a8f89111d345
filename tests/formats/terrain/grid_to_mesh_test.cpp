// Grids to meshes, and the formats' limits on a grid's samples: the sampled
// columns and rows, edges and faces in their order, texture coordinates,
// dropped faces, a grid that stays when memory runs out, and saves refused
// when the samples pass what the format holds.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/win32/messages.h"

namespace {
class GridToMeshTest : public GridReadTest {
protected:
  tag_DXF_DATA* Mesh() { return core->currentModel->firstDXF; }
  const tag_CONNECT& Face(int i) { return *Get_Connect(Mesh()->faces, i); }
  tag_FACE_EXTRA Extra(int i) { return Face_Extra(Mesh()->faces, i); }
  const tag_FVECTOR& Vertex(int i) { return *Get_Vertex(Mesh()->vertexs, i); }
  // An ArcInfo grid of `side` x `side` cells of height h(row, column), rows
  // listed north first.
  std::string AsciiGrid(const char* name, int side, double (*h)(int, int)) {
    std::string text = "ncols " + std::to_string(side) + "\nnrows " + std::to_string(side) +
                       "\nxllcorner 0\nyllcorner 0\ncellsize 3\nNODATA_value -9999\n";
    for (int r = side - 1; r >= 0; --r)
      for (int c = 0; c < side; ++c) text += std::to_string(h(r, c)) + (c + 1 < side ? " " : "\n");
    return Write(name, text);
  }
  int Count(const std::string& text, const char* start) {
    int n = 0;
    for (size_t at = 0; (at = text.find(start, at)) != std::string::npos; ++at)
      if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
  }
};
double RowTens(int r, int c) { return r * 10 + c; }
}  // namespace

TEST_F(GridToMeshTest, FiveByFiveAtStepTwoAsTheConverterRunsIt) {
  const std::string in = AsciiGrid("g.asc", 5, RowTens);
  ASSERT_EQ(Read(in, kInArcInfoGrid), 0) << error;
  ASSERT_EQ(Vexa_Grid_To_Mesh(*core, 2, &error), 0) << error;
  EXPECT_EQ(Model_Totals(*core), "layers=1 vertices=9 edges=16 faces=8");
  EXPECT_EQ(core->currentModel->demActive, 0);
  EXPECT_STREQ(Mesh()->layer->name, "g");  // the grid's own layer
  // Columns and rows 0, 2, 4; vertex 4 is cell (2, 2).
  EXPECT_DOUBLE_EQ(Vertex(4).x, 6);
  EXPECT_DOUBLE_EQ(Vertex(4).z, 22);
  const int first[2][3] = {{0, 3, 1}, {1, 3, 4}};
  for (int f = 0; f < 2; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Face(f).verts[k], first[f][k]) << f;
  // Each corner carries its cell's texture coordinate.
  EXPECT_TRUE(Face(1).uvFlag);
  EXPECT_FLOAT_EQ(Extra(1).uv[0][0], 0.5f);
  EXPECT_FLOAT_EQ(Extra(1).uv[2][1], 0.5f);
  ASSERT_EQ(Vexa_Save(*core, Out("g.obj").c_str(), kOutObj, &error), 0) << error;
  const std::string obj = Slurp(Out("g.obj"));
  EXPECT_EQ(Count(obj, "v "), 9);
  EXPECT_EQ(Count(obj, "f "), 8);
}

TEST_F(GridToMeshTest, TheLastColumnAndRowAreAlwaysSampled) {
  MakeGrid(6, 6, 2.5, 2, [](int r, int c) { return float(r * 10 + c); });
  Step(4);
  core->TerrainFormats().Convert_DEM_To_3D();
  ASSERT_EQ(Mesh()->vertexCount, 9);
  EXPECT_EQ(Mesh()->edgeCount, 16);
  // Columns 0, 4, 5: the last a step of one.
  EXPECT_DOUBLE_EQ(Vertex(2).x, 5 * 2.5);
  EXPECT_DOUBLE_EQ(Vertex(8).y, 5 * 2);
  EXPECT_DOUBLE_EQ(Vertex(8).z, 55);
  // Edges: along row 0, then up and diagonal in turn.
  const tag_EDGE* e = Get_Edge(Mesh()->edges, 3);
  EXPECT_EQ(e->startVertex, 3);  // the diagonal from (1, 0) to (0, 1)
  EXPECT_EQ(e->endVertex, 1);
}

TEST_F(GridToMeshTest, DroppedFacesAndABlockingSpareGrid) {
  // Heights 0 in the three western columns, 5 east of them.
  MakeGrid(4, 6, 1, 1, [](int, int c) { return c < 3 ? 0.0f : 5.0f; });
  core->currentModel->demSpare.heights = core->Storage().Alloc_floatArray(4);
  Step(1);
  core->TerrainFormats().Convert_DEM_To_3D();
  EXPECT_EQ(core->currentModel->demActive, 1);  // a loaded spare grid blocks it
  core->Storage().Free_floatArray(core->currentModel->demSpare.heights);
  core->currentModel->demSpare.heights = nullptr;
  core->TerrainFormats().demDropMode = 1;
  core->TerrainFormats().Convert_DEM_To_3D();
  ASSERT_EQ(core->currentModel->demActive, 0);
  // Two of five cell columns at sea level: 12 of 30 triangles go; a
  // triangle with one corner above it stays.
  EXPECT_EQ(Mesh()->faceCount, 18);
}

TEST_F(GridToMeshTest, AnAllocationFailureLeavesTheGrid) {
  for (int n = 0;; ++n) {
    SetAllocFailure(-1, 0);
    MakeGrid(5, 5, 1, 1, [](int r, int c) { return float(r + c); });
    Step(1);
    testing::internal::CaptureStderr();
    SetAllocFailure(n, 1);
    core->TerrainFormats().Convert_DEM_To_3D();
    const bool failed = AllocFailuresInjected() > 0;
    SetAllocFailure(-1, 0);
    testing::internal::GetCapturedStderr();
    const bool grid = core->currentModel->demActive && G().heights && G().columns == 5;
    const bool mesh = !core->currentModel->demActive && Mesh() && Mesh()->faceCount == 32;
    ASSERT_TRUE(grid || mesh) << n;
    if (!failed) {
      EXPECT_TRUE(mesh);
      break;
    }
  }
}

TEST_F(GridToMeshTest, EscapeLeavesTheGridAndTheNextConversionRuns) {
  MakeGrid(5, 5, 1, 1, [](int r, int c) { return float(r + c); });
  Step(1);
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  core->TerrainFormats().Convert_DEM_To_3D();
  ASSERT_EQ(core->currentModel->demActive, 1);
  EXPECT_TRUE(G().heights && G().columns == 5 && H(4, 4) == 8.0f);
  EXPECT_EQ(core->errorCount, 0);
  core->TerrainFormats().Convert_DEM_To_3D();
  ASSERT_EQ(core->currentModel->demActive, 0);
  EXPECT_EQ(Mesh()->faceCount, 32);
}

// The conversion hands over its mesh as the after-read checks would leave
// it, and they are spared: running them once more must change nothing.
TEST_F(GridToMeshTest, TheMeshIsAlreadyAsTheAfterReadChecksLeaveIt) {
  struct Case {
    const char* what;
    int sizeU, sizeV;
    const char* texture;
    bool textured;  // the faces keep their coordinates
    float u1;       // u of column 1
  } const cases[] = {
      {"texture window of the grid", 7, 5, "", true, 1 / 6.0f},
      {"u below the smallest kept", 3000000, 5, "", true, 0},
      {"window one cell wide: all alike", 1, 1, "", false, 0},
      {"named texture keeps tiny u", 3000000, 5, "rock.png", true, float(1 / 2999999.0)},
  };
  struct Snapshot {
    std::vector<float> uv;
    std::vector<int> ints;
    bool operator==(const Snapshot&) const = default;
  };
  auto snap = [&] {
    Snapshot s;
    const tag_DXF_DATA* c = Mesh();
    s.ints = {c->vertexCount, c->edgeCount, c->faceCount, c->triangleCount, c->quadCount, c->layer->hasTexels,
              c->layer->hasVertexColors, core->currentModel->dxfCount};
    for (int i = 0; i < c->edgeCount; ++i)
      s.ints.insert(s.ints.end(), {Get_Edge(c->edges, i)->startVertex, Get_Edge(c->edges, i)->endVertex});
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT& f = Face(i);
      s.ints.insert(s.ints.end(), {f.uvFlag, f.vColorFlag, f.quadPart, f.quadMate});
      s.ints.insert(s.ints.end(), std::begin(f.edges), std::end(f.edges));
      s.ints.insert(s.ints.end(), std::begin(f.verts), std::end(f.verts));
      for (const auto& corner : Extra(i).uv) s.uv.insert(s.uv.end(), std::begin(corner), std::end(corner));
    }
    return s;
  };
  for (const Case& t : cases) {
    tag_SANM_DATA* g = MakeGrid(5, 7, 1, 1, [](int r, int c) { return float(r * 3 + c); });
    g->textureSizeU = t.sizeU;
    g->textureSizeV = t.sizeV;
    my_strcpy(g->proxyLayer->origLD.textureName, sizeof g->proxyLayer->origLD.textureName, t.texture);
    Step(1);
    core->TerrainFormats().Convert_DEM_To_3D();
    ASSERT_EQ(core->currentModel->demActive, 0) << t.what;
    const Snapshot made = snap();
    EXPECT_EQ(Face(0).uvFlag, t.textured) << t.what;
    EXPECT_FLOAT_EQ(Extra(0).uv[2][0], t.u1) << t.what;
    core->skipWeldOnce = 1;
    core->Model().After_Read_Setup();
    EXPECT_TRUE(made == snap()) << t.what;
  }
}

TEST_F(GridToMeshTest, SamplesBeyondTheFormatsLimitAreRefused) {
  ASSERT_EQ(Read(AsciiGrid("big.asc", 200, RowTens), kInArcInfoGrid), 0) << error;
  core->set.out.dxfFaceEntity = 0;  // polyface meshes
  Step(1);
  EXPECT_NE(Vexa_Save(*core, Out("g.dxf").c_str(), kOutDxf, &error), 0);
  EXPECT_NE(error.find("Landscape is too large to save. Limit for DXF POLYFACE is Maximum Points:  32,767 "
                       "At this interval the grid makes 40,000 points, 119,201 edges and 79,202 faces. Select "
                       "a larger 'Vertex Interval'."),
            std::string::npos)
      << error;
  Step(2);  // 101 x 101 = 10,201 points
  EXPECT_EQ(Vexa_Save(*core, Out("g.dxf").c_str(), kOutDxf, &error), 0) << error;
  core->set.out.dxfFaceEntity = 1;  // 3D faces have no limit
  Step(1);
  EXPECT_EQ(Vexa_Save(*core, Out("g.dxf").c_str(), kOutDxf, &error), 0) << error;
  // Every maximum of the format is named, not only the one passed.
  Step(1);
  EXPECT_NE(Vexa_Save(*core, Out("g.3ds").c_str(), kOut3ds, &error), 0);
  EXPECT_NE(error.find("Maximum Points:  65,535 Maximum Faces: 65,535"), std::string::npos) << error;
}
