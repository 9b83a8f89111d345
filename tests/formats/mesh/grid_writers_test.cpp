// Elevation grids written by the mesh writers, and read back by their readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/mesh/rwrwx.h"
#include "formats/mesh/rwsc.h"
#include "formats/mesh/rwstl.h"
#include "formats/mesh/rwwft.h"
#include "formats/mesh/rwxgl.h"
#include "formats/terrain/grid_fixture.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/layer_chains.h"
#include "model/storage_part.h"
#include "support/checks.h"

namespace {
// Writes a small elevation grid through the OBJ, STL, RWX, SC and XGL writers and checks the text
// or bytes that come out. The fixture builds the grid before a test; the test sets its options on
// the shared core object, writes to a path from Out and inspects the file through Slurp.
// Round-trip tests then call ClearGrid, load the file with the reader of the same format and sum
// the result with ReadBack. ClearGrid has to come before the read, because the totals cover
// whatever chunks the current model holds.
class GridWriterTest : public GridTest {
protected:
  // A 2-row, 3-column grid, x spacing 1 and y spacing 2; height 10 r + c + 1.
  void SetUp() override {
    GridTest::SetUp();
    // Row 0 is 1, 2, 3 and row 1 is 11, 12, 13, so a height tells its row and column and a swapped
    // point shows in the output. Two rows of three points enclose two cells, hence the 6 vertices
    // and 4 triangles the tests expect.
    MakeGrid(2, 3, 1, 2, [](int r, int c) { return float(10 * r + c + 1); });
    core->demStepIndex = 0;  // every cell
  }
  // Totals of what a reader built, over all layers.
  struct Totals {
    int vertices = 0, faces = 0;
  };
  // Sums over the chunk chain, so the result does not depend on how many chunks or layers a reader
  // spreads the grid over.
  Totals ReadBack() {
    Totals t;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) {
      t.vertices += c->vertexCount;
      t.faces += c->faceCount;
    }
    return t;
  }
  // Drops the grid (its proxy chunk and layer go with it) or what a reader
  // built, leaving an empty work area.
  void ClearGrid() {
    tag_OBJECT_DATA* m = core->currentModel;
    // The proxy chunk is freed with the grid, so the chain head is cleared by hand; otherwise the
    // loop below would free that chunk again. Chunks built by a reader are freed one at a time,
    // each call giving the new head.
    if (m->demActive) {
      core->TerrainFormats().aka_Free_SANM_Data(&m->demMain);
      m->firstDXF = nullptr;
      Layer_Chains_Changed(m);
    }
    while (m->firstDXF) m->firstDXF = core->Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
    // Chunks point at their layers, so the layers go last.
    core->Layers().Free_All_Layers();
  }
};
}  // namespace

// Compares the whole file, so blank lines, line ends and number format count too. A grid point (x,
// y, height) is written as x, height, -y: the last point (2, 2, 13) becomes 2.0 13.0 -2.0.
TEST_F(GridWriterTest, WavefrontWritesOneQuadPerCellAndReadsBack) {
  core->exportFileKind = 7;
  core->set.out.vertOutPrecision = 2;
  // With the material file off, the expected text has a usemtl line but no mtllib line.
  Mesh_WriteMaterialFile(*core) = 0;
  const std::string path = Out("grid.obj");
  rwwft->Write_WFT_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Slurp(path),
            "# File produced by Vexamorph 3D\r\n"
            "\r\n"
            "v 0 1.0 0\r\nv 1.0 2.0 0\r\nv 2.0 3.0 0\r\n"
            "v 0 11.0 -2.0\r\nv 1.0 12.0 -2.0\r\nv 2.0 13.0 -2.0\r\n"
            "# 6 vertices\r\n"
            "\r\ns off\r\n"
            "\r\nusemtl land\r\n\r\n"
            "f 2 5 4 1\r\nf 3 6 5 2\r\n"
            "# 2 faces\r\n");
  ClearGrid();
  rwwft->Read_WFT_File(path.c_str());
  Totals t = ReadBack();
  EXPECT_EQ(t.vertices, 6);
  // The reader cuts each of the two quads into two triangles.
  EXPECT_EQ(t.faces, 4);
}

TEST_F(GridWriterTest, WavefrontTextureCoordinatesShareTheVertexNumbers) {
  // The grid takes its texture from the settings of its proxy layer.
  tag_LAYERPREFS& ld = core->currentModel->demMain.proxyLayer->origLD;
  my_strcpy(ld.textureName, sizeof ld.textureName, "rock");
  core->set.out.uvOut = 1;
  core->exportFileKind = 7;
  const std::string path = Out("grid.obj");
  rwwft->Write_WFT_File(path.c_str(), core->currentModel->firstDXF);
  const std::string text = Slurp(path);
  // The leading line break makes only whole "vt" lines count.
  EXPECT_EQ(Count_Occurrences(text, "\r\nvt "), 6) << text;
  EXPECT_NE(text.find("# 6 texture vertices\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("f 2/2 5/5 4/4 1/1\r\nf 3/3 6/6 5/5 2/2\r\n"), std::string::npos) << text;
  // The grid's layer names its texture in the material file.
  Mesh_WriteMaterialFile(*core) = 1;
  rwwft->Write_WFT_File(path.c_str(), core->currentModel->firstDXF);
  const std::string mtl = Slurp(Out("grid.mtl"));
  EXPECT_NE(mtl.find("newmtl land\r\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("map_Kd rock"), std::string::npos) << mtl;
}

TEST_F(GridWriterTest, StereoLithographyWritesTwoFacetsPerCellInBothForms) {
  core->exportFileKind = 8;
  for (int type : {13, 14}) {
    core->set.out.outputType = type;
    const std::string path = Out(type == 13 ? "a.stl" : "b.stl");
    rwstl->Write_STL_File(path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0);
    const std::string bytes = Slurp(path);
    if (type == 13) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(bytes.rfind("solid land\r\n  facet normal ", 0), 0u) << bytes;
      EXPECT_EQ(Count_Occurrences(bytes, "facet normal"), 4);
      EXPECT_EQ(Count_Occurrences(bytes, "      vertex "), 12);
      EXPECT_EQ(bytes.substr(bytes.size() - 10), "endsolid\r\n");
    } else {
      // An 80-byte header, a 4-byte facet count and 50 bytes per facet: 84 + 200 = 284. The size
      // is asserted because the reads below rely on it.
      ASSERT_EQ(bytes.size(), 84u + 4 * 50);
      // The explicit length keeps the zero byte in the expected string, so the name must also end
      // there.
      EXPECT_EQ(bytes.substr(0, 5), std::string("land\0", 5));
      EXPECT_EQ(bytes.substr(80, 4), std::string("\4\0\0\0", 4));
      // Every facet faces up: the file's y is the model's height.
      for (size_t at = 84; at < bytes.size(); at += 50) {
        float normal[3];
        // Copied rather than cast: the second facet starts at byte 134, which is not aligned for a
        // float.
        std::memcpy(normal, bytes.data() + at, sizeof normal);
        EXPECT_GT(normal[1], 0.0f) << at;
      }
    }
  }
  // Both files are written before this loop, since the first ClearGrid drops the grid they come
  // from.
  for (const char* name : {"a.stl", "b.stl"}) {
    ClearGrid();
    rwstl->Read_STL_File(Out(name).c_str());
    EXPECT_EQ(ReadBack().faces, 4) << name;
  }
}

// Vertices are numbered from 1 along the rows, 1 2 3 and then 4 5 6, so the first cell is Quad 1 2
// 5 4.
TEST_F(GridWriterTest, RenderWareWritesOneClumpOfVerticesAndQuads) {
  core->exportFileKind = 20;
  core->set.out.rwxVertexLabel = 0;
  core->set.mesh.rwxCenterDEM = 0;
  const std::string path = Out("grid.rwx");
  rwrwx->Write_RWX_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  const std::string text = Slurp(path);
  EXPECT_NE(text.find("  ClumpBegin\r\n"), std::string::npos) << text;
  EXPECT_EQ(Count_Occurrences(text, "    Vertex "), 6) << text;
  EXPECT_NE(text.find("    Quad 1 2 5 4\r\n    Quad 2 3 6 5\r\n  ClumpEnd\r\n"), std::string::npos) << text;
  ClearGrid();
  rwrwx->Read_RWX_File(path.c_str());
  Totals t = ReadBack();
  EXPECT_EQ(t.vertices, 6);
  EXPECT_EQ(t.faces, 4);
}

// Column c gets u = c / 2, which gives the second vertex 0.5. The prelight values are the layer's
// emissive colour.
TEST_F(GridWriterTest, RenderWareVertexCarriesTextureCoordinatesPrelightAndLabel) {
  tag_LAYERPREFS& ld = core->currentModel->demMain.proxyLayer->origLD;
  my_strcpy(ld.textureName, sizeof ld.textureName, "rock");
  core->exportFileKind = 20;
  core->set.mesh.rwxCenterDEM = 0;
  core->set.out.uvOut = 1;
  core->set.out.rwxVertexLabel = 1;
  struct Case {
    int special;
    const char* first;
  } cases[] = {{0, "Vertex 0 1.0 0 UV 0 1.0 #! prelight 0.5 0.5 0.5 #1\r\n"},
               {1, "Vertex 0 1.0 0 UV 0 1.0 prelight 0.5 0.5 0.5 #1\r\n"}};
  for (const Case& c : cases) {
    // With 0 the prelight stands behind "#!", with 1 it is a plain keyword.
    core->set.out.noRwxSpecialChar = c.special;
    core->set.mesh.rwxPrelight = 1;
    for (float& e : ld.emissiveRGB) e = 0.5f;
    const std::string path = Out("grid.rwx");
    rwrwx->Write_RWX_File(path.c_str(), core->currentModel->firstDXF);
    const std::string text = Slurp(path);
    EXPECT_NE(text.find(c.first), std::string::npos) << text;
    // Only the first vertex carries the prelight; the labels count on.
    EXPECT_NE(text.find("Vertex 1.0 2.0 0 UV 0.5 1.0 #2\r\n"), std::string::npos) << text;
    // The pending mark is used up by the first vertex and must not survive the write.
    EXPECT_EQ(core->Io().rwxPrelightPending, 0);
  }
}

TEST_F(GridWriterTest, RenderWareCentredGridStandsOnTheOrigin) {
  core->exportFileKind = 20;
  core->set.out.rwxVertexLabel = 0;
  // The centre is x 1, y 1 and the base height 1. The first point (0, 0, 1) becomes -1, 0, 1 and
  // the last one (2, 2, 13) becomes 1, 12, -1, with y negated after the shift.
  core->set.mesh.rwxCenterDEM = 1;
  core->set.out.vertOutPrecision = 1;
  const std::string path = Out("grid.rwx");
  rwrwx->Write_RWX_File(path.c_str(), core->currentModel->firstDXF);
  const std::string text = Slurp(path);
  // The middle of 0..2 by 0..2, on the lowest height 1.
  EXPECT_NE(text.find("Vertex -1.0 0 1.0\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Vertex 1.0 12.0 -1.0\r\n"), std::string::npos) << text;
  EXPECT_EQ(core->currentModel->drawingCentre[2], 0.0);  // put back afterwards
}

TEST_F(GridWriterTest, SculptWritesSizedChunksAndReadsBack) {
  core->exportFileKind = 4;
  const std::string path = Out("grid.scene");
  rwsc->Write_SC_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  const std::string bytes = Slurp(path);
  // 6 points, 9 edges, 4 faces.
  ASSERT_EQ(bytes.size(), 8u + 12 * 6 + 8 * 9 + 16 * 4 + 28);
  // The size after FORM is big-endian and leaves out the first 8 bytes: the file has 244 bytes,
  // and 0xec is 236.
  EXPECT_EQ(bytes.substr(0, 16), std::string("FORM\0\0\0\xec" "SC3DVERT", 16));
  ClearGrid();
  rwsc->Read_SC_File(path.c_str());
  Totals t = ReadBack();
  EXPECT_EQ(t.vertices, 6);
  EXPECT_EQ(t.faces, 4);
}

// 300 by 300 points give 90,000 points, 268,801 edges and 178,802 triangles.
TEST_F(GridWriterTest, SculptRefusesAGridOverItsLimits) {
  ClearGrid();
  MakeGrid(300, 300, 1, 1, [](int, int) { return 1.0f; });
  core->demStepIndex = 0;
  core->exportFileKind = 4;
  const std::string path = Out("big.scene");
  rwsc->Write_SC_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 1);  // refused once, the message naming points, edges and faces
  // A refused write must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(GridWriterTest, XglWritesTheGridAsOneObjectAndReadsBack) {
  core->exportFileKind = 29;
  core->set.out.outputType = 34;
  const std::string path = Out("grid.xgl");
  rwxgl->Write_XGL_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  const std::string text = Slurp(path);
  EXPECT_EQ(Count_Occurrences(text, "<OBJECT>"), 1) << text;
  EXPECT_EQ(Count_Occurrences(text, "<MAT ID=\"0\">"), 1) << text;
  EXPECT_EQ(Count_Occurrences(text, "<P ID="), 6) << text;
  // Point numbers start at 0 here, so the sixth point is 5.
  EXPECT_NE(text.find("<P ID=\"5\">"), std::string::npos) << text;
  EXPECT_EQ(Count_Occurrences(text, "<F>"), 4) << text;
  EXPECT_EQ(Count_Occurrences(text, "<TEXTUREREF>"), 0) << text;
  // The first triangle of the first cell: corners a, b, c.
  const size_t f = text.find("<F>");
  ASSERT_NE(f, std::string::npos);
  // Corner c is the first point of row 1, number 3. A missing reference gives npos, the largest
  // value, and breaks the chain of comparisons below.
  const size_t p0 = text.find("<PREF>0</PREF>", f), p1 = text.find("<PREF>1</PREF>", f),
               p3 = text.find("<PREF>3</PREF>", f);
  EXPECT_TRUE(p0 < p1 && p1 < p3 && p3 < text.find("</F>", f)) << text;
  ClearGrid();
  rwxgl->Read_XGL_File(path.c_str());
  Totals t = ReadBack();
  EXPECT_EQ(t.vertices, 6);
  EXPECT_EQ(t.faces, 4);
}
