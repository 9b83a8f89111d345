/*
 * Checks how rwbdf turns Nastran bulk data into a single layer and chunk named Object. The helpers
 * build cards as text, a test writes them to a file, Read_BDF_File fills the model in core, and
 * the test compares layer counts, corners and positions. Grid numbers are mapped to vertex slots
 * counted from 0 in rising order, and faces refer to those slots. The last test does the same with
 * sample files and is skipped where they are not available.
 */
#include <cmath>
#include <string>
#include <vector>

#include "formats/mesh/mesh_fixture.h"
#include "formats/render/rwbdf.h"
#include "model/paged.h"
#include "support/corpus.h"

namespace {
// A fixed-form card: each field padded to eight characters.
std::string Fixed(std::vector<std::string> fields) {
  std::string line;
  // Eight blanks are added before the cut, so short and empty fields are filled up and longer ones
  // lose what is past the eighth character. One overlong value therefore cannot shift the fields
  // after it.
  for (const std::string& f : fields) line += (f + "        ").substr(0, 8);
  return line + "\n";
}
// The empty third field still takes its eight columns, which keeps x, y and z in the fourth to
// sixth fields.
std::string Grid(const char* id, const char* x, const char* y, const char* z) { return Fixed({"GRID", id, "", x, y, z}); }
std::string Tria(const char* a, const char* b, const char* c) { return Fixed({"CTRIA3", "1", "1", a, b, c, "0."}); }

class NastranTest : public MeshTest {
protected:
  // Returns vertex slots, not the grid numbers written on the cards.
  std::vector<int> Corners(tag_DXF_DATA* c, int face) {
    tag_CONNECT* f = Get_Connect(c->faces, face);
    return {f->verts[0], f->verts[1], f->verts[2]};
  }
};
}  // namespace

TEST(NastranFields, GetDoubleReadsEveryNumberForm) {
  // A sign inside the number starts an exponent even without a letter, so 1.5-3 is 0.0015, while a
  // leading sign belongs to the value. E and D are both accepted. Blank fields give 0, and so does
  // the field of 20 digits, which is not cut to its first eight.
  const struct {
    const char* field;
    double value;
  } cases[] = {
      {"1.5-3", 0.0015}, {"-2.5+1", -25},   {"7.", 7},          {"2.+4", 20000},   {"1.5E3", 1500},
      {"   -1.5", -1.5}, {"-1.5    ", -1.5}, {"1.5E-3", 0.0015}, {"1.5D-3", 0.0015}, {"1.5e+3", 1500},
      {"1.5D3", 1500},   {"", 0},           {"        ", 0},    {".25", 0.25},     {"12345678901234567890", 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(TRwbdf::GetDouble(c.field), c.value, 1e-12) << '"' << c.field << '"';
}

TEST_F(NastranTest, CardsBecomeOneChunk) {
  const std::string tri = Grid("101", "0.", "0.", "0.") + Grid("102", "1.", "0.", "0.") + Grid("103", "0.", "1.", "0.");
  const std::string grid40 = "GRID    7               1.      2.      ";  // 40 characters: ignored
  // An empty layer list means the file must be refused with an error. Each triangle gets 3 edges
  // even when two corners are the same point, which is why 1, 5, 5 gives 2 vertices and 3 edges.
  // In the row with BEGIN BULK the triangle between ENDDATA and that line is ignored, leaving one
  // face. The rows with 40 and 41 characters pin the shortest grid card that is read: dropping it
  // leaves 1 vertex, and one more character gives 2.
  const struct {
    const char* what;
    std::string text;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"grid points alone", tri, {}},
      {"fixed triangle", tri + Tria("101", "102", "103"), {{"Object", 1, 3, 3, 1}}},
      {"free triangle", tri + "CTRIA3,1,1,101,102,103\n", {{"Object", 1, 3, 3, 1}}},
      {"free triangle with an empty field", tri + "CTRIA3,1,,101,102,103\n", {{"Object", 1, 3, 3, 1}}},
      // Numbers that nothing names take no slot.
      {"numbers 1 and 5", Grid("1", "0.", "0.", "0.") + Grid("5", "1.", "0.", "0.") + Tria("1", "5", "5"),
       {{"Object", 1, 2, 3, 1}}},
      {"lower case", "grid    1               0.      0.      0.\n" + Grid("3", "1.", "1.", "1.") +
                         "ctria3  1       1       1       2       3       0.\n",
       {{"Object", 1, 3, 3, 1}}},
      {"leading blank", " " + Tria("101", "102", "103") + tri, {}},
      {"after ENDDATA", tri + "ENDDATA\n" + Tria("101", "102", "103"), {}},
      {"again after BEGIN BULK", tri + "ENDDATA\n" + Tria("101", "102", "103") + "BEGIN BULK\n" +
                                     Tria("101", "102", "103"),
       {{"Object", 1, 3, 3, 1}}},
      {"40 characters", grid40 + "\n" + Grid("8", "1.", "0.", "0.") + Tria("7", "8", "8"), {{"Object", 1, 1, 3, 1}}},
      {"41 characters", grid40 + "4\n" + Grid("8", "1.", "0.", "0.") + Tria("7", "8", "8"), {{"Object", 1, 2, 3, 1}}},
      // Large-field cards and their continuations are not short cards.
      {"GRID*", tri + "GRID*   104                             5.0             6.0\n*       7.0\n" +
                    Tria("101", "102", "103"),
       {{"Object", 1, 3, 3, 1}}},
      {"no final line break", tri + "CTRIA3,1,1,101,102,103", {{"Object", 1, 3, 3, 1}}},
      {"tabs", "GRID\t1\t\t0.\t0.\t-1.5\nGRID\t2\t\t1.\t0.\t0.\nCTRIA3\t1\t1\t1\t2\t2\t0.\n", {{"Object", 1, 2, 3, 1}}},
  };
  for (const auto& c : cases) {
    // Refused and accepted files alternate, so model and error count must both start afresh for
    // each case.
    Clear();
    rwbdf->Read_BDF_File(Write("m.bdf", c.text).c_str());
    EXPECT_EQ(Layers(), c.layers) << c.what;
    // A file that builds nothing is refused.
    EXPECT_EQ(core->errorCount != 0, c.layers.empty()) << c.what;
  }
}

TEST_F(NastranTest, CornersAndPositions) {
  const std::string text = "$ comment\nBEGIN BULK\n" + Grid("1", "0.", "0.", "0.") + Grid("2", "1.5-3", "0.", "0.") +
                           Grid("3", "1.", "   -1.5", "1.5D-3") + Grid("4", "0.", "1.", "0.") +
                           Fixed({"CQUAD4", "9", "1", "1", "2", "3", "4", "0."}) + Tria("2", "3", "4") + "ENDDATA\n";
  rwbdf->Read_BDF_File(Write("q.bdf", text).c_str());
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->vertexCount, 4);
  // The quad has 4 sides and a diagonal, and the triangle adds 3 edges of its own although it runs
  // along sides of the quad: 5 + 3 = 8. Edges are shared within an element, not between elements.
  EXPECT_EQ(c->edgeCount, 8);
  ASSERT_EQ(c->faceCount, 3);
  EXPECT_EQ(Corners(c, 0), (std::vector<int>{0, 1, 2}));
  // The second half starts at the third corner and returns to the first, so the closing edge of
  // each half is the diagonal compared below.
  EXPECT_EQ(Corners(c, 1), (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(Corners(c, 2), (std::vector<int>{1, 2, 3}));
  tag_CONNECT* f0 = Get_Connect(c->faces, 0);
  tag_CONNECT* f1 = Get_Connect(c->faces, 1);
  EXPECT_EQ(f0->edges[2], f1->edges[2]);  // the shared diagonal
  // Part and mate are counted from 1, unlike the face indices used to fetch them.
  EXPECT_EQ(f0->quadPart, 1);
  EXPECT_EQ(f0->quadMate, 2);
  EXPECT_EQ(f1->quadPart, 2);
  EXPECT_EQ(f1->quadMate, 1);
  tag_FVECTOR* p = Get_Vertex(c->vertexs, 2);
  EXPECT_DOUBLE_EQ(p->y, -1.5);
  EXPECT_DOUBLE_EQ(p->z, 0.0015);
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 1)->x, 0.0015);
  EXPECT_EQ(LayerNamed("Object")->origLD.colorNumber, 7);
}

// Grid numbers far apart cost a slot each, not one for every number between
// them (1 and 9,999,999 took 1.6 GB); an element naming a number between
// them without a GRID card gets its slot at the origin.
TEST_F(NastranTest, FarApartGridNumbersTakeASlotEach) {
  const std::string text = Grid("1", "0.", "0.", "0.") + Grid("9999999", "1.", "0.", "0.") +
                           Grid("99999999", "0.", "1.", "0.") + Tria("1", "9999999", "99999999") +
                           Tria("1", "5000", "99999999");
  rwbdf->Read_BDF_File(Write("far.bdf", text).c_str());
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"Object", 1, 4, 6, 2}}));
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  // The numbers 1, 5000, 9999999 and 99999999 take slots 0 to 3 in that order. The number 5000 has
  // no card, but still moves 9999999 from slot 1 to slot 2.
  EXPECT_EQ(Corners(c, 0), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(Corners(c, 1), (std::vector<int>{0, 1, 3}));
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 2)->x, 1);
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 1)->x, 0);
}

TEST_F(NastranTest, CorpusFiles) {
  CORPUS_PATH_OR_SKIP(nastran, "public-samples/nastran");
  const std::string dir = nastran + "/";
  // The counts can be checked with 5 edges for a quad and 3 for a triangle: 78 quads and 115
  // triangles give the 271 faces and 735 edges of the file with tabs.
  const struct {
    const char* file;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"plate.bdf", {{"Object", 1, 36, 125, 50}}},
      // Its GRID* points and CHEXA solids are not read: no faces, nothing built, refused.
      {"cantilevered_plate_3D.bdf", {}},
      {"resvec23_freefield.bdf", {{"Object", 1, 102, 335, 134}}},
      // Grid numbers up to 9998: a slot for each of the 135 numbers named.
      {"see103q4_tabs.bdf", {{"Object", 1, 135, 735, 271}}},
      // Its INCLUDE line is not followed: its elements name 15 grid numbers.
      {"modele_petite_zone_include.dat", {{"Object", 1, 15, 40, 16}}},
  };
  for (const auto& c : cases) {
    Clear();
    rwbdf->Read_BDF_File((dir + c.file).c_str());
    EXPECT_EQ(Layers(), c.layers) << c.file;
    EXPECT_EQ(core->errorCount != 0, c.layers.empty()) << c.file;
  }
}
