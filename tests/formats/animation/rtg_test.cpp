// Alias RTG input: identification, objects with materials, texture
// coordinates and local transforms, the axis turn, and hostile files.
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/animation/rwmaya.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "mesh_fixture.h"
#include "model/paged.h"

namespace {
// The count of 2 stays the same whether a test appends one object or three, so these tests also
// need a reader that doesn't hold the file to its declared number of objects.
const char kHead[] = "HEADER_TITLE Alias|Wavefront Rtg Output\nNUMBER_OF_OBJECTS 2\n";

// The counts text goes in as given and is not checked against the body, which lets a test declare
// more than it supplies. The body must end with a line end, or OBJECT_END would run on from its
// last line.
std::string Object(const char* name, const std::string& counts, const std::string& body) {
  return std::string("OBJECT_START ") + name + " " + counts + "\n" + body + "OBJECT_END\n";
}
// The closing 0 repeats the first corner, and the reader must still make one face of three points.
// The last point is (7, 8, 10) because (7, 8, 9) would lie on one line with the other two.
const std::string kTriangle = "VERTEX\n1 2 3\n4 5 6\n7 8 10\nPOLYGON\nv 0 1 2 0\n";

class RtgTest : public MeshTest {
 protected:
  // The error count starts from zero on each call, so a check after it covers this read alone. A
  // test that adds a second model to the first calls the reader directly, as this would clear the
  // first.
  void Read(const std::string& text) {
    Clear();
    core->errorCount = 0;
    rwmaya->Read_RTG_File(Write("in.rtg", text).c_str());
  }
  // Gives 0 when there are no layers, so files that yield nothing can be checked without looking
  // up a chunk.
  int Faces() {
    int n = 0;
    for (const LayerSummary& l : Layers()) n += l.faces;
    return n;
  }
};
}  // namespace

// The title counts in either letter case and after bare line ends, but not behind a "#".
TEST_F(RtgTest, ContentTestFindsTheTitleAfterEmptyLines) {
  struct Case {
    const char* text;
    int found;
  } cases[] = {
      {"\n\r\nheader_title alias rtg output\nNUMBER_OF_OBJECTS 0\n", 1},
      {"HEADER_TITLE Alias|Wavefront Rtg Output\n", 1},
      {"", 0},
      {"\n\n", 0},
      {"HEADER_TITLE Something Else\n", 0},
      {"# HEADER_TITLE Alias Rtg Output\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint64_t h = core->Io().MyFileOpen(Write("t.rtg", c.text).c_str(), 1);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(rwmaya->Is_It_RTG(h), c.found);
    core->Io().MyFileClose(h);
  }
}

TEST_F(RtgTest, TriangleTurnsToModelAxesAndMirrorsItsCorners) {
  Read(kHead + Object("tri", "v3 n0 t0 p1", kTriangle));
  ASSERT_EQ(core->errorCount, 0);
  tag_DXF_DATA* c = ChunkOf(LayerNamed("tri"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 1);
  // The file's corners 0, 1, 2 become 2, 1, 0 with (x, y, z) as (x, -z, y).
  EXPECT_EQ(FacePoints(c, 0), (std::vector<std::vector<double>>{{7, -10, 8}, {4, -6, 5}, {1, -3, 2}}));
}

TEST_F(RtgTest, CountersMaterialsAndTextureRuns) {
  const std::string materials =
      "MATERIAL_LIST 1\nMATERIAL 0\nNAME Red\nDIFFUSE 1.5 0.5 -2\nEMMISION 0.1 0.2 0.3\nSHININESS 0.25\n"
      "TEXTURE_NAME brick.png\nEND_MATERIAL_LIST\n";
  // With counters each data line starts with its number. The second and
  // third polygons are dropped; their texture runs go with them.
  const std::string body =
      "USES_MATERIAL 0 red\nVERTEX\n0 1.0 2.0 3.0\n1 4 5 6\n2 7 8 10\nTEXCOORD\n0 0.1 0.2\n1 0.3 0.4\n2 0.5 0.6\n"
      "POLYGON\n0 v 4 4 4 t 0 0 0\n1 v 1 2 t 1 2\n2 v 0 1 2 t 2 1 0\n";
  // The array must become a std::string first, since two character arrays cannot be joined with +.
  Read(std::string(kHead) + "SHOW_INDEX_COUNTERS on\n" + materials + Object("box", "v3 n0 t3 p3", body));
  ASSERT_EQ(core->errorCount, 0);
  tag_DXF_LAYER* l = LayerNamed("box");
  ASSERT_NE(l, nullptr);
  // Colour parts are held to 0 to 1: 1.5 becomes 1 and -2 becomes 0. The object writes "red" where
  // the list has "Red", and must get the material all the same.
  EXPECT_EQ((std::vector<float>{l->origLD.diffuseRGB[0], l->origLD.diffuseRGB[1], l->origLD.diffuseRGB[2]}),
            (std::vector<float>{1, 0.5f, 0}));
  EXPECT_FLOAT_EQ(l->origLD.shininess, 0.25f);
  // The name is kept without its ".png".
  EXPECT_STREQ(l->origLD.textureName, "brick");
  tag_DXF_DATA* c = ChunkOf(l);
  ASSERT_NE(c, nullptr);
  // Polygon 0 names vertex 4 where the last is 2, and polygon 1 has two corners, so polygon 2 is
  // the face that remains.
  ASSERT_EQ(c->faceCount, 1);
  EXPECT_EQ(FacePoints(c, 0)[2], (std::vector<double>{1, -3, 2}));  // (1, 2, 3), its counter skipped
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  ASSERT_TRUE(f->uvFlag);
  // Vertex 0 used texture point 2; after the mirror it is the third corner.
  const tag_FACE_EXTRA& x = Face_Extra(c->faces, 0);
  EXPECT_FLOAT_EQ(x.uv[2][0], 0.5f);
  EXPECT_FLOAT_EQ(x.uv[2][1], 0.6f);
  // Corner 0 is the file's vertex 2, which named texture point 0, so its u is 0.1.
  EXPECT_FLOAT_EQ(x.uv[0][0], 0.1f);
}

TEST_F(RtgTest, WithoutCountersTheFirstNumberIsX) {
  Read(kHead + Object("a", "v3 p1", "VERTEX\n3 1.0 2.0\n0 0 0\n1 0 0\nPOLYGON\nv 0 1 2\n"));
  tag_DXF_DATA* c = ChunkOf(LayerNamed("a"));
  ASSERT_NE(c, nullptr);
  // Had the 3 been skipped as a counter, x would be 1. As data, (3, 1, 2) turns to (3, -2, 1).
  EXPECT_EQ(FacePoints(c, 0)[2], (std::vector<double>{3, -2, 1}));
}

TEST_F(RtgTest, SameNameObjectsShareALayerAndLocalMatrixMoves) {
  const std::string hierarchy =
      "HIERARCHY_LIST\n0 P moved\ntran: 0 0 0\nltm0: 1 0 0 10\nltm1: 0 1 0 0\nltm2: 0 0 1 0\nltm3: 0 0 0 1\n"
      "END_HIERARCHY_LIST\n";
  const std::string local = "VERTEX local\n1 2 3\n4 5 6\n7 8 10\nPOLYGON\nv 0 1 2\n";
  Read(kHead + hierarchy + Object("twin", "v3 p1", kTriangle) + Object("twin", "v3 p1", kTriangle) +
       Object("moved", "v3 p1", local));
  ASSERT_EQ(core->errorCount, 0);
  std::vector<LayerSummary> layers = Layers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].name, "twin");
  EXPECT_EQ(layers[0].chunks, 2);
  // The hierarchy entry and the object share the name "moved". The 10 ending ltm0 is added to x
  // before the turn: (1, 2, 3) becomes (11, 2, 3), then (11, -3, 2).
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("moved")), 0)[2], (std::vector<double>{11, -3, 2}));
}

TEST_F(RtgTest, AddedModelKeepsItsAxes) {
  Read(kHead + Object("first", "v3 p1", kTriangle));
  core->errorCount = 0;
  // Read without clearing, so the first model is still there. If the turn ran over it again, its
  // (7, -10, 8) would become (7, -8, -10).
  rwmaya->Read_RTG_File(Write("b.rtg", kHead + Object("second", "v3 p1", kTriangle)).c_str());
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("first")), 0)[0], (std::vector<double>{7, -10, 8}));
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("second")), 0)[0], (std::vector<double>{7, -10, 8}));
}

// Hostile files end with what could be read, a message at most, never a crash.
TEST_F(RtgTest, HostileFilesAreReadSafely) {
  struct Case {
    const char* name;
    std::string text;
    // Faces left once bad polygons are dropped: in the first case "0 1 7" goes and "0 1 2" stays,
    // giving 1. A bad texture index does not cost the face.
    int faces;
  } cases[] = {
      {"index past the vertices", kHead + Object("o", "v3 p2", "VERTEX\n0 0 0\n1 0 0\n0 1 0\nPOLYGON\nv 0 1 7\nv 0 1 2\n"), 1},
      {"negative index", kHead + Object("o", "v3 p1", "VERTEX\n0 0 0\n1 0 0\n0 1 0\nPOLYGON\nv 0 -1 2\n"), 0},
      {"texture index past the list",
       kHead + Object("o", "v3 t1 p1", "VERTEX\n0 0 0\n1 0 0\n0 1 0\nTEXCOORD\n0 0\nPOLYGON\nv 0 1 2 t 0 9 99999999999\n"),
       1},
      {"negative object count", "HEADER_TITLE Alias Rtg Output\nNUMBER_OF_OBJECTS -5\nHIERARCHY_LIST\n0 P o\n"
                                "ltm0: 1 0 0 5\nEND_HIERARCHY_LIST\n" +
                                    Object("o", "v3 p1", "VERTEX local\n0 0 0\n1 0 0\n0 1 0\nPOLYGON\nv 0 1 2\n"),
       1},
      {"huge declared counts", std::string(kHead) + "MATERIAL_LIST 2000000000\nMATERIAL 1\nEND_MATERIAL_LIST\n" +
                                   Object("o", "v2000000000 p2000000000", "VERTEX\n0 0 0\n1 0 0\n0 1 0\nPOLYGON\nv 0 1 2\n"),
       1},
      {"fewer vertex lines than declared", kHead + Object("o", "v5 p1", "VERTEX\n0 0 0\n1 0 0\n0 1 0\nPOLYGON\nv 0 1 2\n"), 1},
      {"ends inside an object", std::string(kHead) + "OBJECT_START o v3 p1\nVERTEX\n0 0 0\n1 0 0\n0 1 0\nPOLYGON\nv 0 1 2", 1},
      {"ends inside the material list", std::string(kHead) + "MATERIAL_LIST 1\nMATERIAL 0\nDIFFUSE 1", 0},
      {"no title", "NUMBER_OF_OBJECTS 1\n" + Object("o", "v3 p1", kTriangle), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read(c.text);
    // Even the file without a title counts no error; it just gives no faces.
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(Faces(), c.faces);
  }
}

TEST_F(RtgTest, ConvertsThroughIdentification) {
  const std::string in = Write("house.rtg", kHead + Object("tri", "v3 p1", kTriangle));
  std::string totals, error;
  EXPECT_EQ(Vexa_Convert(*core, in.c_str(), (dir / "o.obj").string().c_str(), kOutObj, &totals, &error), 0) << error;
  // The call names no input type, so this value shows the conversion settled on RTG by itself.
  EXPECT_EQ(core->set.io.inputType, kInMayaRtg);
  EXPECT_NE(Slurp((dir / "o.obj").string()).find("f "), std::string::npos);
}
