#include <string>
#include <vector>

#include "formats/mesh/rwtecplot.h"
#include "mesh_fixture.h"
#include "tools/convert.h"

namespace {
const char* kHead = "TITLE     = \"t\"\nVARIABLES = \"X\"\n\"Y\"\n\"Z\"\n";
const char* kTriZone =
    "ZONE T=\"wing\"\nNodes=3, Elements=1, ZONETYPE=FETriangle\nDATAPACKING=POINT\n0 0 0\n1 0 0\n0 1 0\n1 2 3\n";
}  // namespace

TEST_F(MeshTest, TecplotZones) {
  struct Case {
    std::string text;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {std::string(kHead) + kTriZone, {{"wing", 1, 3, 3, 1}}},
      // Quadrilaterals become paired triangles sharing a diagonal.
      {std::string(kHead) +
           "ZONE T=\"q\"\nNodes=6, Elements=2, ZONETYPE=FEQuadrilateral\nDATAPACKING=POINT\n"
           "0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 0 0\n2 1 0\n1 2 3 4\n2 5 6 3\n",
       {{"q", 1, 6, 10, 4}}},
      {std::string(kHead) + "ZONE T=\"cloud\"\nI=2, J=1, ZONETYPE=Ordered\nDATAPACKING=POINT\n1 2 3\n4 5 6\n",
       {{"cloud", 1, 2, 0, 0}}},
      // Unnamed zones; a block-packed zone is passed over line by line.
      {std::string(kHead) + "ZONE T=\"\nNodes=3, Elements=1, ZONETYPE=FETriangle\nDATAPACKING=BLOCK\n0 0 0\n1 0 0\n"
                            "0 1 0\n1 2 3\n" +
           "ZONE T=\nNodes=1, ZONETYPE=Ordered\nDATAPACKING=POINT\n5 5 5\n" +
           "ZONE T=\nNodes=1, ZONETYPE=Ordered\nDATAPACKING=POINT\n6 6 6\n",
       {{"Object", 1, 1, 0, 0}, {"Object_1", 1, 1, 0, 0}}},
      {std::string("TITLE    = \"t\"\nVARIABLES = \"X\"\n\"Y\"\n\"Z\"\n") + kTriZone, {}},
      // Counts that no file of this size could hold are refused.
      {std::string(kHead) + "ZONE T=\"big\"\nNodes=2000000000, Elements=1, ZONETYPE=FETriangle\nDATAPACKING=POINT\n1 1 1\n",
       {}},
      {std::string(kHead) + "ZONE T=\"neg\"\nNodes=-3, ZONETYPE=Ordered\nDATAPACKING=POINT\n1 1 1\n", {}},
  };
  for (const Case& c : cases) {
    Clear();
    rwtecplot->Read_Tecplot_File(Write("t.dat", c.text).c_str());
    EXPECT_EQ(Layers(), c.layers) << c.text;
  }
  tag_DXF_DATA* q = nullptr;
  Clear();
  rwtecplot->Read_Tecplot_File(Write("t.dat", std::string(kHead) +
                                                  "ZONE T=\"q\"\nNodes=4, Elements=1, ZONETYPE=FEQuadrilateral\n"
                                                  "DATAPACKING=POINT\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n1 2 3 4\n")
                                     .c_str());
  q = ChunkOf(LayerNamed("q"));
  ASSERT_NE(q, nullptr);
  tag_CONNECT* f0 = core->Get_Connect(q->faces, 0);
  tag_CONNECT* f1 = core->Get_Connect(q->faces, 1);
  EXPECT_EQ(std::vector<int>(f0->verts, f0->verts + 3), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(std::vector<int>(f1->verts, f1->verts + 3), (std::vector<int>{0, 3, 2}));
  EXPECT_EQ(f0->edges[2], f1->edges[2]);
  EXPECT_EQ(f0->quadPart, 1);
  EXPECT_EQ(f0->quadMate, 2);
  EXPECT_EQ(f1->quadPart, 2);
  EXPECT_EQ(f1->quadMate, 1);
}

TEST_F(MeshTest, TecplotColoursV1NamesAndBadElements) {
  std::string text =
      "TITLE     = \"t\"\nVARIABLES = \"V1\"\n\"V2\"\n\"V3\"\n\"R\"\n\"G\"\n\"B\"\n"
      "ZONE T=\"c\"\nNodes=3, Elements=4, ZONETYPE=FETriangle\nDATAPACKING=POINT\n"
      "0 0 0 1 0 0\n2 0 0 0 1 0\n0 3 0 0 0 1\n1 2 3\n1 2 0\n1 2 9\n-1 2 3\n";
  rwtecplot->Read_Tecplot_File(Write("c.dat", text).c_str());
  tag_DXF_LAYER* l = LayerNamed("c");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->hasVertexColors, 1);
  tag_DXF_DATA* c = ChunkOf(l);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->faceCount, 4);
  EXPECT_EQ(core->Get_Vertex(c->vertexs, 1)->x, 2.0);
  EXPECT_EQ(core->Get_Vertex(c->vertexs, 2)->y, 3.0);
  tag_CONNECT* f = core->Get_Connect(c->faces, 0);
  EXPECT_EQ(std::vector<int>(f->verts, f->verts + 3), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(f->vColorFlag, 1);
  EXPECT_FLOAT_EQ(f->colors[1][2], 1.0f);  // node 3 is blue
  EXPECT_FLOAT_EQ(f->colors[1][3], 0.0f);
  // The zero, out-of-range and negative elements are not stored.
  for (int i = 1; i < 4; ++i) {
    tag_CONNECT* g = core->Get_Connect(c->faces, i);
    EXPECT_EQ(std::vector<int>(g->verts, g->verts + 3), (std::vector<int>{0, 0, 0})) << i;
  }
}

// A ".dat" file that no content test claims is read as Tecplot through the
// identification and read dispatch; the same text under another name is not.
TEST_F(MeshTest, TecplotIsTheFallbackForDatFiles) {
  const std::string text = std::string(kHead) + kTriZone;
  std::string totals, error;
  EXPECT_EQ(Vexa_Convert(*core, Write("wing.DAT", text).c_str(), "-", 0, &totals, &error), 0) << error;
  EXPECT_EQ(totals, "layers=1 vertices=3 edges=3 faces=1");
  EXPECT_EQ(core->inputType, 47);
  EXPECT_NE(Vexa_Convert(*core, Write("wing.txq", text).c_str(), "-", 0, &totals, &error), 0);
}
