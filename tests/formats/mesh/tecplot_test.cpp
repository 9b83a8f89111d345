#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/mesh/rwtecplot.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "mesh_fixture.h"
#include "model/paged.h"
#include "support/corpus.h"

namespace {
const char* kHead = "TITLE     = \"t\"\nVARIABLES = \"X\"\n\"Y\"\n\"Z\"\n";
const char* kTriZone =
    "ZONE T=\"wing\"\nNodes=3, Elements=1, ZONETYPE=FETriangle\nDATAPACKING=POINT\n0 0 0\n1 0 0\n0 1 0\n1 2 3\n";

// What the read of the file said last ("" when it said nothing).
std::string Read_Saying(TVexaBase& core, const std::string& path) {
  core.quietMessage[0] = 0;
  rwtecplot->Read_Tecplot_File(path.c_str());
  return core.quietMessage;
}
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
      // Unnamed zones, the first of them block-packed.
      {std::string(kHead) + "ZONE T=\"\nNodes=3, Elements=1, ZONETYPE=FETriangle\nDATAPACKING=BLOCK\n0 0 0\n1 0 0\n"
                            "0 1 0\n1 2 3\n" +
           "ZONE T=\nNodes=1, ZONETYPE=Ordered\nDATAPACKING=POINT\n5 5 5\n" +
           "ZONE T=\nNodes=1, ZONETYPE=Ordered\nDATAPACKING=POINT\n6 6 6\n",
       {{"Object", 1, 3, 3, 1}, {"Object_1", 1, 1, 0, 0}, {"Object_2", 1, 1, 0, 0}}},
      {std::string("TITLE    = \"t\"\nVARIABLES = \"X\"\n\"Y\"\n\"Z\"\n") + kTriZone, {{"wing", 1, 3, 3, 1}}},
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
  tag_CONNECT* f0 = Get_Connect(q->faces, 0);
  tag_CONNECT* f1 = Get_Connect(q->faces, 1);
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
  EXPECT_EQ(Get_Vertex(c->vertexs, 1)->x, 2.0);
  EXPECT_EQ(Get_Vertex(c->vertexs, 2)->y, 3.0);
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  EXPECT_EQ(std::vector<int>(f->verts, f->verts + 3), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(f->vColorFlag, 1);
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).colors[1][2], 1.0f);  // node 3 is blue
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).colors[1][3], 0.0f);
  // The zero, out-of-range and negative elements are not stored.
  for (int i = 1; i < 4; ++i) {
    tag_CONNECT* g = Get_Connect(c->faces, i);
    EXPECT_EQ(std::vector<int>(g->verts, g->verts + 3), (std::vector<int>{0, 0, 0})) << i;
  }
}

// An element naming node -2^63 had 1 taken from it before its range was
// tested (undefined), and elements naming nodes the zone lacks were left out
// unsaid; each is now tested first and counted, as the OBJ reader counts.
// An index written "1e3" or "1.5" was cut to 1 and built a face the file
// never named, without a word: an index that is no whole number naming a
// node is counted with the missing ones; a whole number in any spelling is
// its node.
TEST_F(MeshTest, TecplotElementsNamingMissingNodesAreTestedFirstAndCounted) {
  const std::string zone = std::string(kHead) +
                           "ZONE T=\"w\"\nNodes=3, Elements=5, ZONETYPE=FETriangle\nDATAPACKING=POINT\n"
                           "0 0 0\n1 0 0\n0 1 0\n"
                           "-9223372036854775808 2 3\n1 2 99999999999999999999\n1 2 3\n1 0 3\n1 2 3\n";
  EXPECT_EQ(Read_Saying(*core, Write("w.dat", zone)), "3 faces name vertices that are not there; they were left out.");
  tag_DXF_DATA* c = ChunkOf(LayerNamed("w"));
  ASSERT_NE(c, nullptr);
  tag_CONNECT* f = Get_Connect(c->faces, 1);
  EXPECT_EQ(std::vector<int>(f->verts, f->verts + 3), (std::vector<int>{0, 2, 1}));
  // Only the faces read whole are said nothing of.
  Clear();
  EXPECT_EQ(Read_Saying(*core, Write("t.dat", std::string(kHead) + kTriZone)), "");

  Clear();
  const std::string quads = std::string(kHead) +
                            "ZONE T=\"q\"\nNodes=8, Elements=6, ZONETYPE=FEQuadrilateral\nDATAPACKING=POINT\n"
                            "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n"
                            "1 4 3 2\n5 6 7 8\n1e3 2 6 5\n2 3 7 6.5\n3 4 8 7x\n+4 1 5 8.0\n";
  EXPECT_EQ(Read_Saying(*core, Write("q.dat", quads)), "3 faces name vertices that are not there; they were left out.");
  c = ChunkOf(LayerNamed("q"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->vertexCount, 8);
  // The last element, "+4 1 5 8.0", is the third quad built: nodes 3, 0, 4, 7 from 0.
  f = Get_Connect(c->faces, 4);
  EXPECT_EQ(std::vector<int>(f->verts, f->verts + 3), (std::vector<int>{4, 0, 3}));
  for (int i = 6; i < c->faceCount; ++i) {
    tag_CONNECT* g = Get_Connect(c->faces, i);
    EXPECT_EQ(std::vector<int>(g->verts, g->verts + 3), (std::vector<int>{0, 0, 0})) << "face " << i << " was built";
  }
}

// A ".dat" file that no content test claims is read as Tecplot through the
// identification and read dispatch; the same text under another name is not.
TEST_F(MeshTest, TecplotIsTheFallbackForDatFiles) {
  const std::string text = std::string(kHead) + kTriZone;
  std::string totals, error;
  EXPECT_EQ(Vexa_Convert(*core, Write("wing.DAT", text).c_str(), "-", 0, &totals, &error), 0) << error;
  EXPECT_EQ(totals, "layers=1 vertices=3 edges=3 faces=1");
  EXPECT_EQ(core->set.io.inputType, 47);
  EXPECT_NE(Vexa_Convert(*core, Write("wing.txq", text).c_str(), "-", 0, &totals, &error), 0);
}

// Zone and header records as the programs that write Tecplot files lay them
// out: keywords in any case, any spacing around '=' and ',', quoted or bare
// values, old and new keywords, point and block packing.
TEST_F(MeshTest, TecplotLayoutsOfRealFiles) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"one-line zone record",
       "TITLE = \"Example\"\nVARIABLES = \"X\", \"Y\", \"Z\", \"Temperature\"\n"
       "ZONE T=\"tri\", N=3, E=1, DATAPACKING=POINT, ZONETYPE=FETRIANGLE\n0 0 0 9\n1 0 0 9\n0 1 0 9\n1 2 3\n",
       {{"tri", 1, 3, 3, 1}}},
      {"any case and spacing",
       "title=\"t\"\nvariables = x , y , z\nzone t = \"q\" , nodes = 4 , elements = 1 , datapacking = point , "
       "zonetype = fequadrilateral\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n1 2 3 4\n",
       {{"q", 1, 4, 5, 2}}},
      {"old FEPOINT with I and J, element type from the element lines",
       "TITLE =\"AERO\"\nVARIABLES= X, Y, Z, EXTID\nZONE T=\"AERO MODEL\" I=    4 J=    1 F=FEPOINT\n"
       "  0.0E+00  0.0E+00 -5.0E+00   1\n  1.0E+00  0.0E+00 -5.0E+00   2\n  1.0E+00  1.0E+00 -5.0E+00   3\n"
       "  0.0E+00  1.0E+00 -5.0E+00   4\n       1       2       3       4\n",
       {{"AERO_MODEL", 1, 4, 5, 2}}},
      {"old ET keyword", "VARIABLES = X Y Z\nZONE N=3, E=1, F=FEPOINT, ET=TRIANGLE\n0 0 0\n1 0 0\n0 1 0\n3 2 1\n",
       {{"Object", 1, 3, 3, 1}}},
      {"ordered zones with I and J",
       "TITLE = \"m\"\nVARIABLES = \"X\", \"Y\", \"P\"\nZONE T=\"BIG\", I=2, J=2, F=POINT\n1 2 3\n1 3 3\n2 2 3\n2 3 3\n"
       "ZONE T=\"SMALL\", I=2, J=1, F=POINT\n5 5 5\n6 6 6\n",
       {{"BIG", 1, 4, 0, 0}, {"SMALL", 1, 2, 0, 0}}},
      {"block packing over lines, blank lines and a comment",
       "# written by hand\nTITLE = \"b\"\nVARIABLES = \"X\", \"Y\", \"Z\", \"D\"\nZONE I=2, J=1, K=2, F=BLOCK\n\n"
       "1.0 2.0\n3.0 4.0\n\n0 0 0 0\n1 1\n1 1\n7 7 7 7\n",
       {{"Object", 1, 4, 0, 0}}},
      {"a volume zone keeps its nodes",
       "VARIABLES = \"X\", \"Y\", \"Z\"\nZONE N = 5, E = 1, DATAPACKING = BLOCK, ZONETYPE = FEBRICK\n"
       "0 1 1 0 0\n0 0 1 1 0\n0 0 0 0 1\n1 2 3 4 5 5 5 5\n",
       {{"Object", 1, 5, 0, 0}}},
      {"cell-centred values are passed over",
       "VARIABLES = X Y Z P\nZONE I=2, F=BLOCK, VARLOCATION=([4]=CELLCENTERED)\n0 1\n0 1\n0 1\n5\n", {}},
  };
  for (const Case& c : cases) {
    Clear();
    rwtecplot->Read_Tecplot_File(Write("t.dat", c.text).c_str());
    EXPECT_EQ(Layers(), c.layers) << c.what;
  }
  // Block packing: each variable's values in turn, whatever the lines.
  Clear();
  rwtecplot->Read_Tecplot_File(Write("t.dat", cases[5].text).c_str());
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  ASSERT_NE(c, nullptr);
  tag_FVECTOR* v3 = Get_Vertex(c->vertexs, 3);
  EXPECT_EQ(std::vector<double>({v3->x, v3->y, v3->z}), std::vector<double>({4, 0, 1}));
}

// The public Tecplot samples read with the node and element counts their
// zone headers declare.
TEST_F(MeshTest, TecplotCorpusFilesReadAsDeclared) {
  CORPUS_PATH_OR_SKIP(tecplot, "public-samples/tecplot");
  const std::string folder = tecplot + "/";
  struct Case {
    const char* file;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"cube_fetri_ivread.dat", {{"Object", 1, 8, 36, 12}}},
      {"block_febrick_3d.dat", {{"Object", 1, 14, 0, 0}}},
      {"multzn2d_ordered.dat", {{"BIG_ZONE", 1, 9, 0, 0}, {"SMALL_ZONE", 1, 6, 0, 0}}},
      {"simp3dbk_ordered_block.dat", {{"Object", 1, 36, 0, 0}}},
      {"f16-aero_zaero_fepoint.plt", {{"AERO_MODEL", 1, 1394, 5 * 1016, 2 * 1016}, {"VCT_MODEL", 1, 1984, 5 * 496, 2 * 496}}},
  };
  for (const Case& c : cases) {
    Clear();
    rwtecplot->Read_Tecplot_File((folder + c.file).c_str());
    EXPECT_EQ(Layers(), c.layers) << c.file;
  }
  // ".plt" is offered and identified as Tecplot.
  std::string totals, error;
  EXPECT_EQ(Vexa_Convert(*core, (folder + "f16-aero_zaero_fepoint.plt").c_str(), "-", 0, &totals, &error), 0)
      << error;
  EXPECT_EQ(core->set.io.inputType, 47);
  EXPECT_NE(std::string(core->Io().openPatterns[42]).find("*.plt"), std::string::npos);
}
