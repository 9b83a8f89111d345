#include <chrono>
#include <string>
#include <vector>

#include "formats/dxf/rwdxf.h"
#include "mesh_fixture.h"
#include "tools/convert.h"

namespace {
// A DXF text from (code, value) pairs.
std::string Dxf(const std::vector<std::pair<int, std::string>>& groups) {
  std::string s;
  for (const auto& g : groups) s += std::to_string(g.first) + "\n" + g.second + "\n";
  return s;
}
std::string Entities(const std::string& body) { return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n"; }
// A triangle repeats its third corner as its fourth.
std::string Face3(const char* layer, bool quad) {
  return Dxf({{0, "3DFACE"}, {8, layer}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
              {12, "1"}, {22, "1"}, {32, "0"}, {13, quad ? "0" : "1"}, {23, "1"}, {33, "0"}});
}
std::string Line(const char* layer, const char* extra = "") {
  return Dxf({{0, "LINE"}, {8, layer}, {10, "0"}, {20, "0"}, {30, "1"}, {11, "1"}, {21, "0"}, {31, "2"}}) + extra;
}

class DxfTest : public MeshTest {
 protected:
  int Read(const std::string& text, const char* name = "a.dxf") {
    core->Free_All_Blocks();
    Clear();
    core->errorCount = 0;
    rwdxf->Read_DXF_File(Write(name, text).c_str());
    return core->errorCount;
  }
};
}  // namespace

TEST_F(DxfTest, ContentTestNeedsSectionAfterCommentsAndBlanks) {
  struct Case {
    std::string text;
    int want;
  } cases[] = {
      {"0\nSECTION\n", 1},
      {"999\ncomment\n\n0\nSECTION\n", 1},
      {"0\nSECTION \n", 0},
      {"0\nsection\n", 0},
      {"", 0},
      {"AutoCAD Binary DXF\r\n\x1a", 0},
  };
  for (const Case& c : cases) {
    std::string path = Write("t.dxf", c.text);
    uint64_t h = core->MyFileOpen(path.c_str(), 1);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(core->Check_If_DXF(h), c.want) << c.text;
    core->MyFileClose(h);
  }
}

TEST_F(DxfTest, EntitiesMergeByLayerColourAndKind) {
  const std::string text = Entities(Line("A") + Line("A") + Line("B") + Face3("A", false) + Face3("A", true) +
                                    Dxf({{0, "POINT"}, {8, "A"}, {10, "5"}, {20, "6"}, {30, "7"}}));
  ASSERT_EQ(Read(text), 0);
  // A: two lines in one chunk; a triangle, a quad and a point on chunks of their own.
  std::vector<LayerSummary> want = {{"A", 4, 4 + 3 + 4 + 1, 2 + 3 + 5, 1 + 2}, {"B", 1, 2, 1, 0}};
  EXPECT_EQ(Layers(), want);
}

TEST_F(DxfTest, GroupValuesElevationAndColour) {
  // Group 38 replaces the z of a LINE's points; colour 256 is the layer's own.
  ASSERT_EQ(Read(Entities(Dxf({{0, "LINE"}, {8, "L"}, {62, "256"}, {38, "5"}, {10, "0"}, {20, "0"}, {30, "1"},
                                {11, "1"}, {21, "0"}, {31, "2"}}))),
            0);
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  ASSERT_TRUE(c);
  EXPECT_EQ(c->pen, 0);
  EXPECT_DOUBLE_EQ(core->Get_Vertex(c->vertexs, 0)->z, 5);
  EXPECT_DOUBLE_EQ(core->Get_Vertex(c->vertexs, 1)->z, 5);
}

TEST_F(DxfTest, TraceAndSolidWindClockwiseFromAbove) {
  struct Case {
    const char* entity;
    double y;
  } cases[] = {{"TRACE", 1}, {"TRACE", -1}, {"SOLID", 1}, {"SOLID", -1}};
  for (const Case& k : cases) {
    const std::string y = std::to_string(k.y);
    ASSERT_EQ(Read(Entities(Dxf({{0, k.entity}, {8, "T"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"},
                                 {22, y}, {13, "1"}, {23, y}}))),
              0);
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    ASSERT_TRUE(c && c->faceCount == 2);
    for (int f = 0; f < 2; ++f) {
      auto p = FacePoints(c, f);
      const double nz = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
      EXPECT_LT(nz, 0) << k.entity << " y " << k.y << " face " << f;
    }
  }
}

TEST_F(DxfTest, PolygonMeshGridAndPolyfaceQuads) {
  std::string mesh = Dxf({{0, "POLYLINE"}, {8, "M"}, {66, "1"}, {70, "16"}, {71, "3"}, {72, "2"}});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      mesh += Dxf({{0, "VERTEX"}, {8, "M"}, {10, std::to_string(j)}, {20, std::to_string(i)}, {30, "0"}, {70, "64"}});
  mesh += Dxf({{0, "SEQEND"}});
  std::string face = Dxf({{0, "POLYLINE"}, {8, "F"}, {66, "1"}, {70, "64"}, {71, "4"}, {72, "1"}});
  for (int i = 0; i < 4; ++i)
    face += Dxf({{0, "VERTEX"}, {8, "F"}, {10, std::to_string(i % 2)}, {20, std::to_string(i / 2)}, {30, "0"},
                 {70, "192"}});
  face += Dxf({{0, "VERTEX"}, {8, "F"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "4"}, {74, "-3"}});
  face += Dxf({{0, "SEQEND"}});
  ASSERT_EQ(Read(Entities(mesh + face)), 0);
  // 3 x 2 grid: 6 vertices, 3 + 4 + 2 edges, 2 cells of two triangles; polyface: one quad.
  std::vector<LayerSummary> want = {{"M", 1, 6, 9, 4}, {"F", 1, 4, 6, 2}};
  EXPECT_EQ(Layers(), want);
}

TEST_F(DxfTest, InsertTransformsArraysAndLayerZero) {
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n" +
                             Dxf({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "1"}, {20, "1"}, {30, "0"}}) +
                             Dxf({{0, "POINT"}, {8, "0"}, {10, "2"}, {20, "1"}, {30, "0"}}) + Dxf({{0, "ENDBLK"}}) +
                             "0\nENDSEC\n";
  const std::string ins = Dxf({{0, "INSERT"}, {8, "INS"}, {2, "b"}, {10, "10"}, {20, "0"}, {30, "0"}, {41, "2"},
                               {42, "2"}, {43, "2"}, {50, "90"}});
  ASSERT_EQ(Read(blocks + Entities(ins)), 0);
  tag_DXF_LAYER* l = LayerNamed("INS");
  ASSERT_TRUE(l);
  tag_DXF_DATA* c = nullptr;
  for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next)
    if (d->layer == l) c = d;
  ASSERT_TRUE(c && c->vertexCount == 1);
  tag_FVECTOR* p = core->Get_Vertex(c->vertexs, 0);
  EXPECT_NEAR(p->x, 10, 1e-9);
  EXPECT_NEAR(p->y, 2, 1e-9);
  // 3 columns x 2 rows, spacing 5 and 7: six copies.
  const std::string arr = Dxf({{0, "INSERT"}, {8, "ARR"}, {2, "B"}, {10, "0"}, {20, "0"}, {70, "3"}, {71, "2"},
                               {44, "5"}, {45, "7"}});
  ASSERT_EQ(Read(blocks + Entities(arr)), 0);
  int points = 0;
  for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) points += d->vertexCount;
  EXPECT_EQ(points, 6);
}

// Each hostile file ends with a message or a counted error, in bounded time.
TEST_F(DxfTest, HostileInputFailsCleanly) {
  auto block = [](const char* name, const std::string& inner) {
    return Dxf({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) + inner +
           Dxf({{0, "ENDBLK"}});
  };
  auto insert = [](const char* name, const char* cols = "1") {
    return Dxf({{0, "INSERT"}, {8, "0"}, {2, name}, {10, "0"}, {20, "0"}, {70, cols}, {71, cols}});
  };
  auto blocks = [](const std::string& b) { return "0\nSECTION\n2\nBLOCKS\n" + b + "0\nENDSEC\n"; };
  std::string chain;
  for (int i = 0; i < 40; ++i) {
    const std::string me = "K" + std::to_string(i), next = "K" + std::to_string(i + 1);
    chain += block(me.c_str(), i == 39 ? Dxf({{0, "POINT"}, {10, "0"}, {20, "0"}, {30, "0"}})
                                       : insert(next.c_str()) + insert(next.c_str()));
  }
  const std::string cases[] = {
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8",
      "0\nSECTION\n2\nENTITIES\n0\nLINE\nx\n8\n0\nENDSEC\n",
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n1\n" + std::string(40000, 'x') + "\n0\nENDSEC\n",
      Entities(Dxf({{0, "POLYLINE"}, {70, "16"}, {71, "65535"}, {72, "65535"}, {0, "VERTEX"}, {10, "1"},
                    {0, "SEQEND"}})),
      Entities(Dxf({{0, "LWPOLYLINE"}, {90, "2000000000"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"},
                    {20, "1"}})),
      Entities(Dxf({{0, "POLYLINE"}, {70, "64"}, {0, "VERTEX"}, {70, "192"}, {0, "VERTEX"}, {70, "128"},
                    {71, "2000000000"}, {72, "-2147483648"}, {73, "1"}, {0, "SEQEND"}})),
      Entities(Dxf({{0, "SPLINE"}, {72, "2"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {72, "9"}})),
      blocks(block("A", insert("B")) + block("B", insert("A"))) + Entities(insert("A")),
      blocks(block("A", insert("A"))) + Entities(insert("A")),
      blocks(chain) + Entities(insert("K0")),
      blocks(block("P", Dxf({{0, "POINT"}, {10, "0"}, {20, "0"}}))) + Entities(insert("P", "65535")),
      blocks(Dxf({{0, "LINE"}, {10, "0"}, {11, "1"}}) + block("Q", "")) + Entities(Line("0")),
      Entities(Line("L")) + "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nL\n70\n0\n0\nENDTAB\n0\nENDSEC\n",
      "AutoCAD Binary DXF\r\n\x1a" + std::string(100, '\0'),
  };
  rwdxf->insertVertexBudget = 1'000'000;
  for (const std::string& text : cases) {
    const auto start = std::chrono::steady_clock::now();
    Read(text);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << text.substr(0, 80);
    // The model stays consistent: every chunk has a layer.
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) EXPECT_TRUE(d->layer) << text.substr(0, 200);
  }
  rwdxf->insertVertexBudget = 50'000'000;
}

TEST_F(DxfTest, PointCloudPassesCountThenStore) {
  const std::string text = Entities(Dxf({{0, "POINT"}, {8, "C"}, {10, "1"}, {20, "2"}, {30, "3"}}) +
                                    Dxf({{0, "POINT"}, {8, "C"}, {10, "4"}, {20, "5"}, {30, "6"}}));
  tag_OBJECT_DATA* m = core->currentModel;
  m->dxfPointCloudPass = 1;
  m->dxfPointTotal = 0;
  ASSERT_EQ(Read(text), 0);
  EXPECT_EQ(m->dxfPointTotal, 2);
  ASSERT_TRUE(m->dxfPointArray);
  EXPECT_DOUBLE_EQ(core->Get_Vertex(m->dxfPointArray, 1)->z, 6);
  core->Free_Vertex_Array(m->dxfPointArray);
  m->dxfPointArray = nullptr;
  m->dxfPointCloudPass = 0;
}

TEST_F(DxfTest, CorpusFilesRead) {
  struct Case {
    std::string file;
    int faces;  // -1: only a clean read
  } cases[] = {
      {"public-samples/dxf/3dface_r2018.dxf", -1},
      {"public-samples/dxf/AC1003_LINE_Example.dxf", -1},
      {"public-samples/dxf/images_r2000_crlf.dxf", -1},
      {"public-samples/dxf/uncommon_r2018.dxf", -1},
      {"assimp-test-models/DXF/lineTest.dxf", -1},
      {"assimp-test-models/DXF/points.dxf", -1},
  };
  for (const Case& c : cases) {
    std::string totals, error;
    const std::string in = CorpusDir() + "/" + c.file;
    const int rc = Vexa_Convert(*core, in.c_str(), "-", 12, &totals, &error);
    EXPECT_EQ(rc, 0) << c.file << ": " << error;
  }
}

// Figures from an independent count (scripts/check/dxf_counts.py): the
// entities of ENTITIES as the reader builds them, before the after-read steps.
TEST_F(DxfTest, CorpusTotalsMatchAnIndependentCount) {
  struct Case {
    std::string file;
    int faces, lineEdges;  // 3DFACE: triangles + 2 x quads; LINE: one edge each
  } cases[] = {
      {"public-samples/dxf/3dface_r2018.dxf", 8 + 2 * 36, -1},
      {"assimp-test-models/DXF/lineTest.dxf", 1 + 2 * 1, 1},
      {"assimp-test-models/DXF/lineTest", 1 + 2 * 1, 1},
  };
  for (const Case& c : cases) {
    core->Free_All_Blocks();
    Clear();
    core->errorCount = 0;
    rwdxf->Read_DXF_File((CorpusDir() + "/" + c.file).c_str());
    ASSERT_EQ(core->errorCount, 0) << c.file;
    int faces = 0, lineEdges = 0;
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) {
      faces += d->faceCount;
      if (!d->faces) lineEdges += d->edgeCount;
    }
    EXPECT_EQ(faces, c.faces) << c.file;
    if (c.lineEdges >= 0) EXPECT_EQ(lineEdges, c.lineEdges) << c.file;
  }
}

TEST_F(DxfTest, DxfToDxfKeepsEveryEntityAndConvertsToAnOrdinaryRead) {
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n" +
                             Dxf({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                             Face3("0", true) + Dxf({{0, "ENDBLK"}}) + "0\nENDSEC\n";
  std::string poly = Dxf({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "1"}});
  for (int i = 0; i < 3; ++i)
    poly += Dxf({{0, "VERTEX"}, {8, "P"}, {10, std::to_string(i)}, {20, std::to_string(i * i)}, {30, "0"}});
  poly += Dxf({{0, "SEQEND"}});
  const std::string text =
      blocks + Entities(Line("A") + Face3("A", true) + Face3("T", false) + poly +
                        Dxf({{0, "INSERT"}, {8, "I"}, {2, "B"}, {10, "5"}, {20, "0"}, {30, "0"}}) +
                        Dxf({{0, "CIRCLE"}, {8, "C"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"}}));
  auto totals = [&] {
    std::vector<int> t(3);
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next)
      t[0] += d->vertexCount, t[1] += d->edgeCount, t[2] += d->faceCount;
    return t;
  };
  ASSERT_EQ(Read(text), 0);
  const std::vector<int> ordinary = totals();
  tag_OBJECT_DATA* m = core->currentModel;
  m->dxfToDxfMode = 1;
  ASSERT_EQ(Read(text), 0);
  int kept = 0, built = 0;
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) {
    kept += d->dxfSpecials != nullptr;
    built += d->vertexCount;
  }
  EXPECT_EQ(kept, 6);
  EXPECT_EQ(built, 0);
  core->Convert_Special_DXF();
  EXPECT_EQ(m->dxfToDxfMode, 0);
  EXPECT_EQ(totals(), ordinary);
}
