/*
 * Drives the Lightscape writer, reader and content check of rwlp against small models and
 * hand-written text. Writing tests build the fixture model, choose settings, write through Lp and
 * search the returned text. Reading tests go through Read_Lp, which empties the model, puts a
 * header before the body, and leaves layers, chunks and an error count in the shared core for the
 * test to inspect. Round trips join the two by clearing the model between write and read. Settings
 * live in core, so each writing test sets the ones it relies on before it writes.
 */
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/render/rwlp.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "render_fixture.h"

namespace {
class LightscapeTest : public RenderTest {
protected:
  // Going through Written gives the test the file's text, so line ends can be checked byte for
  // byte, as the "\r\n" in the expected strings shows.
  std::string Lp(const char* name) {
    return Written(kKindLightscape, name, [](const char* p, tag_DXF_DATA* f) { rwlp->Write_LP_File(p, f); });
  }
  // Reads a file made of the given tables and entities.
  void Read_Lp(const std::string& body, const std::string& head = "\nLightscape Prep (V5)\n") {
    // Several tests call this more than once, so blocks, error count and message of the earlier
    // read must go first. Without that, an instance could find a block of the file before, and a
    // stale message could pass for one from this read.
    Clear();
    core->Storage().Free_All_Blocks();
    core->errorCount = 0;
    core->msgText[0] = 0;
    rwlp->Read_LP_File(Write("m.lp", head + body).c_str());
  }
  // The result starts with the text of from and stops before to. If to is missing, find gives npos
  // and substr runs to the end of the text. If from is missing the result is empty, so a later
  // search fails the expectation instead of substr throwing.
  static std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find(from);
    if (a == std::string::npos) return "";
    return text.substr(a, text.find(to, a) - a);
  }
};
}  // namespace

TEST(LightscapeValues, AttributeFlagsAndRefraction) {
  // The rows separate single bits: 0x8 is present in the two rows whose second argument is above
  // zero and gone where it is 0, while 0x40 comes with the final true. 0x19 is 0x10, 0x8 and 0x1
  // together.
  EXPECT_EQ(TRwlp::Attribute_Flags(1, 0.2f, 0.5f, false), 0x19);
  EXPECT_EQ(TRwlp::Attribute_Flags(1.5f, 0.5f, 0, false), 0x8);
  EXPECT_EQ(TRwlp::Attribute_Flags(1.5f, 0, 0, true), 0x40);
  const struct {
    double index;
    int mapped;
    double written;
  } cases[] = {{1.5, 0, 1.5}, {3, 0, 2.5}, {3.5, 1, 2.5}, {2, 1, 1.6}};
  for (const auto& c : cases) EXPECT_NEAR(TRwlp::Refraction_Index(c.index, c.mapped), c.written, 1e-12) << c.index;
}

TEST_F(LightscapeTest, ModelFile) {
  Build_Model();
  core->set.out.uvOut = 1;
  core->set.out.quadFace = 1;
  core->set.renderer.lightscapeOutputAsBlock = 0;
  core->set.renderer.lightscapeLengthUnits = 0;  // millimetres: coordinates shrink a thousand times
  // Kept so the test can show that writing in other units leaves the caller's output scale as it
  // was.
  const double scale = core->outputScale[0];
  const std::string path = (dir / "m.lp").string();
  const std::string text = Lp("m.lp");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(core->outputScale[0], scale);
  // rfind with start position 0 can match at index 0 alone, so this tests a prefix. The header
  // repeats the full path of the file being written.
  EXPECT_EQ(text.rfind("\r\nLightscape Prep (V5)\r\n\r\nModel File: " + path + "\r\n", 0), 0u);
  EXPECT_NE(text.find("unitsLength:\tMillimeters\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nEntity:\r\n\tFlags: 0x4\r\n\tLayer: TRI\r\n"), std::string::npos);
  // The textured triangle on z = 0: axis 2, a triangle, texture coordinates.
  const std::string tri = Between(text, "\tLayer: TRI\r\n\tAttr: TRI\r\n\tPolygon:", "Plane EQ");
  // 0x816 is the 0x6 of an untextured triangle on this plane, as in the block test, plus 0x810 for
  // the texture coordinates.
  EXPECT_NE(tri.find("\t\tFlags: 0x816\r\n"), std::string::npos) << tri;
  // Points are listed backwards, so Pnt1 is the last corner (0, 1, 0), whose 1 becomes 0.001 in
  // millimetres. The blank at the end of the pattern shows that more numbers follow on the line.
  EXPECT_NE(tri.find("\t\tPnt1: 0 0.001 0 "), std::string::npos) << tri;
  // The quad is one four-point entity, corners reversed.
  const std::string quad = Between(text, "\tLayer: QUAD\r\n\tAttr: QUAD\r\n\tPolygon:", "Plane EQ");
  // The first corner (0, 0, 1) comes last, as Pnt4. The line break straight after the third number
  // shows that the untextured quad gets no texture coordinates.
  EXPECT_NE(quad.find("Pnt4: 0 0 0.001\r\n"), std::string::npos) << quad;
  EXPECT_NE(quad.find("Pnt1: 0 0.002 0.001\r\n"), std::string::npos) << quad;
  EXPECT_NE(text.find("\tAttr: QUAD\r\n\t\tFlags: 0x1\r\n\t\tDiffuse: 0 0.5 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\tTexture: Stone.JPG\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}

// In block form the file opens with its own path and a texture table instead of the Lightscape
// Prep header, and the geometry sits inside a block named after the file without its extension.
TEST_F(LightscapeTest, BlockFile) {
  Build_Model();
  core->set.out.uvOut = 0;
  core->set.renderer.lightscapeOutputAsBlock = 1;
  core->set.renderer.lightscapeCenterBlock = 0;
  core->set.renderer.lightscapeLengthUnits = 2;
  const std::string path = (dir / "part.blk").string();
  const std::string text = Lp("part.blk");
  EXPECT_EQ(text.rfind("\r\nBlock Table: " + path + "\r\n\r\nLightscape Texture Table (V3)", 0), 0u);
  EXPECT_EQ(text.find("Lightscape Prep"), std::string::npos);
  EXPECT_NE(text.find("Attribute Table: Temp Attr Table\r\n\tAttr: TRI"), std::string::npos);
  EXPECT_NE(text.find("Block Table:\r\n\tBlock: part\r\n\t\tFlags: 0x0\r\n"), std::string::npos);
  // Entities inside a block are indented two tabs deeper than those of a model file, so the tabs
  // are part of the pattern.
  EXPECT_NE(text.find("\t\tEntity:\r\n\t\t\tFlags: 0x4\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t\t\tFlags: 0x6\r\n"), std::string::npos);  // untextured triangle on z = 0
  // The 17 characters are a line break (2), "Table End" (9) and three more line breaks (6).
  EXPECT_EQ(text.substr(text.size() - 17), "\r\nTable End\r\n\r\n\r\n");
}

namespace {
// A sets each value the tests look up. B covers two special forms: its name is cut at the
// semicolon, so layers refer to it as B, and the texture _nil means none. The text must end in
// "Table End" and one line break, since a later test cuts off exactly those 10 characters.
const std::string kAttributes =
    "Lightscape Attribute Table (V7)\nAttribute Table: Local Attr DB\n"
    "\tAttr: A\n\t\tDiffuse: 1 0 0\n\t\tGlow: 0 0 0 0.5\n\t\tK_sr: 0.25\n\t\tK_st: 0.5\n\t\tTexture: brick.jpg, 1\n"
    "\tAttr: B;x\n\t\tDiffuse: 0 0 1\n\t\tTexture: _nil\nTable End\n";
// Starts at the polygon, without an Entity line, so that each test can put its own entity, layer
// and attribute lines before it.
const std::string kTriangle = "Polygon:\nFlags: 0x4\nPnt1: 0 0 0\nPnt2: 1 0 0\nPnt3: 0 1 0\n";
}  // namespace

// Needs the write to succeed first, hence the ASSERT, and the Clear before reading, so that what
// is checked can come from the file alone.
TEST_F(LightscapeTest, RoundTripKeepsLayersColoursQuadsAndTexture) {
  Build_Model();
  core->set.out.uvOut = 1;
  core->set.out.quadFace = 1;
  core->set.renderer.lightscapeOutputAsBlock = 0;
  core->set.renderer.lightscapeLengthUnits = 2;
  Lp("rt.lp");
  ASSERT_EQ(core->errorCount, 0);
  Clear();
  rwlp->Read_LP_File((dir / "rt.lp").string().c_str());
  EXPECT_EQ(core->errorCount, 0);
  // The numbers after the first are vertices, edges and faces: a quad is two triangles with 4
  // corners and 5 edges, the diagonal being shared. Names come back in capitals because that is
  // how the writer puts them.
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"0", 0, 0, 0, 0}, {"TRI", 1, 3, 3, 1}, {"QUAD", 1, 4, 5, 2}}));
  tag_DXF_DATA* tri = ChunkOf(LayerNamed("TRI"));
  ASSERT_NE(tri, nullptr);
  // The writer reverses the corners and the reader reverses them again, so the original order and
  // with it the facing of the triangle survive.
  EXPECT_EQ(FacePoints(tri, 0), (std::vector<std::vector<double>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  tag_CONNECT* f = Get_Connect(tri->faces, 0);
  EXPECT_EQ(f->uvFlag, 1);
  EXPECT_EQ(Face_Extra(tri->faces, 0).uv[1][0], 1);
  EXPECT_STREQ(LayerNamed("TRI")->origLD.textureName, "Stone");
  tag_DXF_DATA* quad = ChunkOf(LayerNamed("QUAD"));
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->quadCount, 1);
  EXPECT_EQ(Get_Connect(quad->faces, 0)->quadPart, 1);
  EXPECT_EQ(Get_Connect(quad->faces, 1)->quadPart, 2);
  EXPECT_EQ(FacePoints(quad, 0), (std::vector<std::vector<double>>{{0, 0, 1}, {2, 0, 1}, {2, 2, 1}}));
  EXPECT_FLOAT_EQ(LayerNamed("QUAD")->origLD.diffuseRGB[1], 0.5f);
}

TEST_F(LightscapeTest, BlockFileComesBackAtTopLevel) {
  Build_Model();
  core->set.out.uvOut = 0;
  core->set.renderer.lightscapeOutputAsBlock = 1;
  core->set.renderer.lightscapeCenterBlock = 0;
  core->set.renderer.lightscapeLengthUnits = 2;
  Lp("part.blk");
  Clear();
  rwlp->Read_LP_File((dir / "part.blk").string().c_str());
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"TRI", 1, 3, 3, 1}, {"QUAD", 1, 4, 5, 2}}));
  // The layer remembers the block's name, but the chunks themselves must belong to no block, which
  // the loop below checks one by one.
  EXPECT_STREQ(LayerNamed("QUAD")->blockName, "part");
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) EXPECT_EQ(c->block, nullptr);
}

TEST_F(LightscapeTest, AttributesAndLayers) {
  // One layer name is listed twice with different attributes, and the entities name both pairs, so
  // the reader has to choose a layer by name and attribute together.
  Read_Lp(kAttributes +
          "Lightscape Layer Table (V1)\nLayer Table:\nLayer: W\nAttr: A\nLayer: W\nAttr: B\nTable End\n"
          "Entity:\nLayer: W\nAttr: A\n" + kTriangle +
          "Entity:\nLayer: W\nAttr: B\n" + kTriangle + "Entity:\nLayer: W\nAttr: B\n" + kTriangle);
  EXPECT_EQ(core->errorCount, 0);
  // Two layer records of one name make two layers; polygons follow their
  // attribute. The two triangles of B share their corners and edges.
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"W", 1, 3, 3, 1}, {"W", 1, 3, 3, 2}}));
  tag_DXF_LAYER* w = LayerNamed("W");
  EXPECT_EQ(w->origLD.diffuseRGB[0], 1);
  EXPECT_FLOAT_EQ(w->origLD.specular1, 0.25f);
  EXPECT_FLOAT_EQ(w->origLD.transparency1, 0.5f);
  // The first number of Glow is 0, yet emissive red is 0.5, so it is the fourth number that sets
  // the strength.
  EXPECT_FLOAT_EQ(w->origLD.emissiveRGB[0], 0.5f);
  EXPECT_STREQ(w->origLD.textureName, "brick");
  EXPECT_EQ(w->next->origLD.textureName[0], 0);
  // A layer that carries A, given B, moves its polygons to W_001.
  Read_Lp(kAttributes + "Lightscape Layer Table (V1)\nLayer Table:\nLayer: W\nAttr: A\nTable End\n"
          "Entity:\nLayer: W\nAttr: B\n" + kTriangle + "Entity:\nLayer: W\nAttr: B\n" + kTriangle);
  // The first triangle with B creates W_001 and the second must find it again; a new layer for
  // each would give W_002 as well. W stays in the list, empty.
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"W", 0, 0, 0, 0}, {"W_001", 1, 3, 3, 2}}));
  EXPECT_EQ(LayerNamed("W_001")->origLD.diffuseRGB[2], 1);
  // A long name gives way to the suffix.
  const std::string longName(78, 'L');
  Read_Lp(kAttributes + "Lightscape Layer Table (V1)\nLayer Table:\nLayer: " + longName + "\nAttr: A\nTable End\n"
          "Entity:\nLayer: " + longName + "\nAttr: B\n" + kTriangle);
  EXPECT_EQ(core->errorCount, 0);
  // 78 letters and a suffix of 4 would make 82 characters. The name is cut to 75 letters first,
  // giving 79 in all, so the suffix that makes it unique is kept whole.
  EXPECT_NE(LayerNamed((longName.substr(0, 75) + "_001").c_str()), nullptr);
}

TEST_F(LightscapeTest, PolygonCases) {
  // A vertex count of 0 stands for no chunk at all. Too few points, too many points or no layer
  // drop the polygon. In the flag rows, texture coordinates count where 0x800 is set, with or
  // without 0x10, and points without them are accepted. The last row ends in the middle of a
  // point, and the polygon is still kept.
  const struct {
    const char* what;
    std::string entity;
    int vertices;
    bool textured;
  } cases[] = {
      {"triangle", "Entity:\nLayer: L\n" + kTriangle, 3, false},
      {"two points", "Entity:\nLayer: L\nPolygon:\nPnt1: 0 0 0\nPnt2: 1 0 0\n", 0, false},
      {"no layer", "Entity:\n" + kTriangle, 0, false},
      {"five point lines", "Entity:\nLayer: L\n" + kTriangle + "Pnt4: 1 1 0\nPnt4: 2 2 0\n", 0, false},
      {"0x810", "Entity:\nLayer: L\nPolygon:\nFlags: 0x810\nPnt1: 0 0 0 1 1 0\nPnt2: 1 0 0 0 1 0\nPnt3: 0 1 0 0 0 0\n",
       3, true},
      {"0x10", "Entity:\nLayer: L\nPolygon:\nFlags: 0x10\nPnt1: 0 0 0 1 1 0\nPnt2: 1 0 0\nPnt3: 0 1 0\n", 3, false},
      {"0xA10", "Entity:\nLayer: L\nPolygon:\nFlags: 0xA10\nPnt1: 0 0 0 1 1\nPnt2: 1 0 0\nPnt3: 0 1 0\n", 3, true},
      {"0x8A0", "Entity:\nLayer: L\nPolygon:\nFlags: 0x8A0\nPnt1: 0 0 0 1 1\nPnt2: 1 0 0\nPnt3: 0 1 0\n", 3, true},
      {"cut inside a polygon", "Entity:\nLayer: L\nPolygon:\nPnt1: 0 0 0\nPnt2: 1 0 0\nPnt3: 0 1", 3, false},
  };
  for (const auto& c : cases) {
    Read_Lp(c.entity);
    tag_DXF_DATA* chunk = core->currentModel->firstDXF;
    EXPECT_EQ(chunk ? chunk->vertexCount : 0, c.vertices) << c.what;
    // A polygon that was dropped leaves no chunk, so the face may be looked at only after this
    // check.
    if (chunk && chunk->faces) {
      EXPECT_EQ(Get_Connect(chunk->faces, 0)->uvFlag, c.textured ? 1 : 0) << c.what;
    }
  }
  // The points come back in reverse: the writer lists them backwards.
  Read_Lp("Entity:\nLayer: L\n" + kTriangle);
  EXPECT_EQ(Points(core->currentModel->firstDXF),
            (std::vector<std::vector<double>>{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}));
  Read_Lp("Entity:\nLayer: L\nPolygon:\nFlags: 0x810\nPnt1: 0 0 0 0.25 0.75 0\nPnt2: 1 0 0\nPnt3: 0 1 0\n");
  // Pnt1 ends up as the third corner because of the reversal, and its texture coordinates must
  // move with it: 0.75 is found at corner 2, not corner 0.
  EXPECT_EQ(Face_Extra(core->currentModel->firstDXF->faces, 0).uv[2][1], 0.75f);
}

TEST_F(LightscapeTest, InstancesPlaceBlocks) {
  // N holds an instance of B, so placing N tests nesting. Its lamp instance with three filler
  // lines has to be stepped over without losing the entity that follows.
  const std::string blocks =
      "Lightscape Block Table (V5)\nBlock Table:\n"
      "\tBlock: B\n\t\tFlags: 0x0\n\t\tBase Point: 1 0 0\n"
      "Entity:\nLayer: L\n" + kTriangle +
      "\tBlock: N\n\t\tBase Point: 0 0 0\nLamp Instance:\nx\ny\nz\n"
      "Entity:\nLayer: L\nInstance:\nBlock: B\nMatrix: 1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 5 1\nend\nend\n"
      "Table End\n";
  // At top level an instance moves the block (less its base point) by the matrix.
  Read_Lp(blocks + "Entity:\nLayer: L\nInstance:\nBlock: N\nMatrix: 1 0 0 0\n0 1 0 0\n0 0 1 0\n10 0 0 1\nend\nend\n");
  EXPECT_EQ(core->errorCount, 0);
  std::vector<std::vector<double>> all;
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
    for (const auto& p : Points(c)) all.push_back(p);
  // Corner (0, 1, 0) of B, less the base point (1, 0, 0), is (-1, 1, 0). The inner matrix adds 5
  // to z and the outer one 10 to x, giving (9, 1, 5). The translation is the fourth row of the
  // matrix.
  EXPECT_EQ(all, (std::vector<std::vector<double>>{{9, 1, 5}, {10, 0, 5}, {9, 0, 5}}));
  // An instance of a block that does not exist adds nothing.
  Read_Lp(blocks + "Entity:\nLayer: L\nInstance:\nBlock: Q\nMatrix: 1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\nend\nend\n" +
          "Entity:\nLayer: T\n" + kTriangle);
  ASSERT_NE(core->currentModel->firstDXF, nullptr);
  // One chunk in all, so defining blocks puts nothing into the model by itself, and reading goes
  // on to the entity after the failed instance.
  EXPECT_EQ(core->currentModel->firstDXF->next, nullptr);
  EXPECT_STREQ(core->currentModel->firstDXF->layer->name, "T");
  // Each entity starts from a blank record: an instance without a block
  // line does not place the block of the one before.
  const std::string place = "Instance:\nBlock: N\nMatrix: 1 0 0 0\n0 1 0 0\n0 0 1 0\n10 0 0 1\nend\nend\n";
  Read_Lp(blocks + "Entity:\nLayer: L\n" + place + "Entity:\nLayer: L\nInstance:\n" +
          place.substr(place.find("Matrix")));
  size_t points = 0;
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) points += Points(c).size();
  // The first instance gives 3 points; a block name left over for the second would give 6.
  EXPECT_EQ(points, 3u);
}

TEST_F(LightscapeTest, HostileFilesFailCleanly) {
  const struct {
    const char* what;
    std::string text;
    bool fails;
  } cases[] = {
      {"empty attribute table", "Lightscape Attribute Table (V7)\nTable End\n" + std::string("Entity:\nLayer: L\n") + kTriangle,
       true},
      {"layer without a name", "Lightscape Layer Table (V1)\nLayer:\nTable End\n", true},
      {"no Table End", kAttributes.substr(0, kAttributes.size() - 10) + "Entity:\nLayer: L\n" + kTriangle, false},
      {"a thousand suffixes", [] {
         // W carries A and the entity asks for B, so a new name is needed, but W_001 to W_999 are
         // all taken. The search for a free suffix has to end without an error.
         std::string s = kAttributes + "Lightscape Layer Table (V1)\nLayer Table:\nLayer: W\nAttr: A\n";
         for (int i = 1; i <= 999; ++i) s += "Layer: W_" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + "\n";
         return s + "Table End\nEntity:\nLayer: W\nAttr: B\n" + kTriangle;
       }(), false},
  };
  for (const auto& c : cases) {
    Read_Lp(c.text);
    EXPECT_EQ(core->errorCount != 0, c.fails) << c.what;
    if (c.fails) {
      // Read_Lp blanked the message, so text found here was set by this read: a failure must also
      // say something.
      EXPECT_NE(core->msgText[0], 0) << c.what;
    }
  }
}

TEST_F(LightscapeTest, ContentTest) {
  // Leading blank lines are skipped and case does not matter. V5 and V6 are accepted, V7 is not. A
  // block file is known by the texture table that follows its first line, so the same opening with
  // a layer table is refused. The last row is one long line without an end.
  const struct {
    std::string text;
    int result;
  } cases[] = {
      {"", 0},
      {"\n  \n\n", 0},
      {"\n\nLightscape Prep (V5)\n", 1},
      {"lightscape prep (v6)\n", 1},
      {"Lightscape Prep (V7)\n", 0},
      {"\nBlock Table: x.blk\n\nLightscape Texture Table (V3)\n", 1},
      {"Block Table: x.blk\nLightscape Layer Table (V1)\n", 0},
      {std::string(100000, 'x'), 0},
  };
  for (const auto& c : cases) {
    const std::string path = Write("c.lp", c.text);
    // The scope lives for one pass of the loop, so it is gone before the next pass writes c.lp
    // again.
    TReadScope file(*core, path.c_str());
    EXPECT_EQ(rwlp->Is_It_Lightscape(file.Handle()), c.result) << c.text.substr(0, 40);
  }
}

namespace {
// One polygon entity of layer L; points are x y z, or x y z u v when textured.
std::string Polygon_Entity(const std::vector<std::vector<double>>& points, bool textured) {
  std::string s = std::string("Entity:\n\tLayer: L\n\tPolygon:\n\t\tFlags: ") + (textured ? "0x816" : "0x4") + "\n";
  for (size_t i = 0; i < points.size(); ++i) {
    s += "\t\tPnt" + std::to_string(i + 1) + ":";
    for (double x : points[i]) {
      char n[40];
      // 17 significant digits carry a double through text unchanged, which the tests need for 1 +
      // 5e-9 and for minus zero. The longest result is 25 characters with its blank, well within
      // the 40.
      std::snprintf(n, sizeof n, " %.17g", x);
      s += n;
    }
    s += "\n\t\tPlane EQ: 0 0 1 0\n";
  }
  return s;
}

// A grid of quads and triangles with u and v that differ between polygons
// at one corner, then repeats: a polygon again, reversed, and with two
// corners at one place.
std::string Grid_Entities(int side, double step, bool textured) {
  std::string s;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const double x = i * step, y = j * step, u = 0.1 * i, v = 0.1 * j + 0.05 * (i % 2);
      // Where i + j is a multiple of 3 the cell becomes two triangles, otherwise one quad. The
      // points carry five numbers even when textured is false, then under flags 0x4.
      if ((i + j) % 3 == 0) {
        s += Polygon_Entity({{x, y, 0, u, v}, {x + step, y, 0, u + 1, v}, {x, y + step, 0, u, v + 1}}, textured);
        s += Polygon_Entity({{x + step, y, 0, u, v}, {x + step, y + step, 0, u, v}, {x, y + step, 0, u, v}}, textured);
      } else {
        s += Polygon_Entity(
            {{x, y, 0, u, v}, {x + step, y, 0, u, v}, {x + step, y + step, 0, u, v}, {x, y + step, 0, u, v}}, textured);
      }
    }
  s += Polygon_Entity({{0, 0, 0}, {step, 0, 0}, {0, step, 0}}, false);
  s += Polygon_Entity({{0, step, 0}, {step, 0, 0}, {0, 0, 0}}, false);
  // Minus zero is at the same place as the corner (0, 0, 0) but has another bit pattern, so
  // sharing must compare values and not bytes.
  s += Polygon_Entity({{-0.0, 0, 0}, {5, 5, 5}, {5, 5, 5}, {0, 7, 0}}, false);
  s += Polygon_Entity({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, false);
  return s;
}
}  // namespace

// Corners shared as the file is read must weld to exactly what the corners
// the file lists weld to: the read shares them only where the weld after it
// goes by exact positions, and gives them back where it must sort.
TEST_F(LightscapeTest, SharedCornersWeldAsListedCorners) {
  const struct {
    const char* what;
    std::string entities;
    bool shares;
  } cases[] = {
      {"grid", Grid_Entities(6, 1, true), true},
      {"grid over several pieces of the file", Grid_Entities(70, 0.5, false), true},
      {"positions within the weld's tolerance",
       Grid_Entities(4, 1, true) + Polygon_Entity({{1 + 5e-9, 0, 0}, {3, 0, 0}, {3, 3, 0}}, false), false},
  };
  // The lambda below changes the input scale in core, so the old value is put back at the end of
  // the test.
  const double keptScale = core->inputScale;
  for (const auto& c : cases) {
    int vertices = 0;
    auto welded = [&](double inputScale) {
      core->inputScale = inputScale;
      Read_Lp(c.entities);
      EXPECT_EQ(core->errorCount, 0) << c.what;
      std::string dump;
      char n[200];
      // The count is captured by reference and the lambda runs twice for a case, so it starts from
      // 0 each time. It is taken before Remove_Duplicates, which would hide whether the reader had
      // shared corners.
      vertices = 0;
      for (tag_DXF_DATA* ch = core->currentModel->firstDXF; ch; ch = ch->next) {
        vertices += ch->vertexCount;
        core->Geometry().Remove_Duplicates(ch, 0, 1);
        for (int i = 0; i < ch->vertexCount; ++i) {
          const tag_FVECTOR* v = Get_Vertex(ch->vertexs, i);
          // Enough digits are printed to tell any two different values apart, so equal dumps mean
          // equal positions, texture coordinates and order.
          std::snprintf(n, sizeof n, "v %.17g %.17g %.17g %.9g %.9g\n", v->x, v->y, v->z, v->u, v->v);
          dump += n;
        }
        for (int i = 0; i < ch->edgeCount; ++i) {
          const tag_EDGE* e = Get_Edge(ch->edges, i);
          dump += "e " + std::to_string(e->startVertex) + " " + std::to_string(e->endVertex) + "\n";
        }
        for (int i = 0; i < ch->faceCount; ++i) {
          const tag_CONNECT* f = Get_Connect(ch->faces, i);
          const tag_FACE_EXTRA& x = Face_Extra(ch->faces, i);
          std::snprintf(n, sizeof n, "f %d %d %d / %d %d %d / %d %d %d / %.9g %.9g %.9g %.9g %.9g %.9g\n", f->verts[0],
                        f->verts[1], f->verts[2], f->edges[0], f->edges[1], f->edges[2], f->quadPart, f->quadMate,
                        f->uvFlag, x.uv[0][0], x.uv[0][1], x.uv[1][0], x.uv[1][1], x.uv[2][0], x.uv[2][1]);
          dump += n;
        }
      }
      return dump;
    };
    // An input scale is applied before the weld, so the read keeps every
    // corner the file lists; here the weld runs unscaled all the same.
    const std::string listed = welded(1.5);
    // Copied now because the next call of the lambda overwrites vertices.
    const int listedVertices = vertices;
    const std::string shared = welded(1);
    EXPECT_EQ(shared, listed) << c.what;
    // Checked both ways: fewer vertices where sharing is expected, and no fewer where a corner
    // lies 5e-9 from another and the shared ones must be given back.
    EXPECT_EQ(vertices < listedVertices, c.shares) << c.what;
  }
  core->inputScale = keptScale;
}

TEST_F(LightscapeTest, QuadsSurviveGrowingArrays) {
  // W_001 is not counted ahead, so its arrays grow while quads and triangles
  // alternate.
  std::string entities;
  for (int i = 0; i < 40; ++i) {
    const std::string x = std::to_string(2 * i);
    entities += "Entity:\nLayer: W\nAttr: B\nPolygon:\nPnt1: " + x + " 0 0\nPnt2: " + x + " 1 0\nPnt3: " + x +
                " 1 1\nPnt4: " + x + " 0 1\n";
    entities += "Entity:\nLayer: W\nAttr: B\n" + kTriangle;
  }
  Read_Lp(kAttributes + "Lightscape Layer Table (V1)\nLayer Table:\nLayer: W\nAttr: A\nTable End\n" + entities);
  ASSERT_EQ(core->errorCount, 0);
  tag_DXF_DATA* c = ChunkOf(LayerNamed("W_001"));
  ASSERT_NE(c, nullptr);
  // 40 quads of two faces and 40 triangles make 120. A quad mark lost or misplaced while the
  // arrays grow would change the two counts below.
  EXPECT_EQ(c->faceCount, 120);
  EXPECT_EQ(c->quadCount, 40);
  EXPECT_EQ(c->triangleCount, 40);
}

TEST_F(LightscapeTest, LineEnds) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    std::string text = "Entity:\nLayer: L\n" + kTriangle;
    // The search resumes after the inserted text, because "\r\n" contains the "\n" just replaced
    // and would otherwise be found again without end. The header added by Read_Lp keeps its own
    // line ends.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + std::strlen(end)))
      text.replace(at, 1, end);
    Read_Lp(text);
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    EXPECT_EQ(c ? c->faceCount : 0, 1) << int(end[0]);
  }
}

TEST_F(LightscapeTest, LayerLinesCountedAheadSizeTheChunk) {
  // 30 triangles name layer L; a chunk sized for every line that names it
  // holds 60 faces, one that was not sized ahead starts at 50.
  const std::string cut(32758, 'x');
  // The expected sizes are two faces for each line counted: 30 lines give 60, and 31 give 62. A
  // long line is split after 32758 characters, so a layer line placed exactly there counts as a
  // line of its own, while one x fewer puts the split inside the word and it does not. The zero
  // byte needs the explicit length 12, or the string would stop at it.
  const struct {
    const char* what;
    std::string layerLine, end, before;
    int faceSize;
  } cases[] = {
      {"plain", "Layer: L", "\n", "", 60},
      {"blanks, tabs and case", " \t LAYER:\tL ", "\n", "", 60},
      {"name cut at ';'", "layer: l;x", "\r\n", "", 60},
      {"a line of a zero byte is blank", std::string("\t\0x\nLayer: L", 12), "\n", "", 60},
      {"carriage returns alone end no line", "Layer: L", "\r", "", 50},
      {"where a long line is cut", "Layer: L", "\n", cut + "Layer: L\n", 62},
      {"inside a long line", "Layer: L", "\n", cut.substr(1) + "Layer: L\n", 60},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    for (int i = 0; i < 30; ++i) text += "Entity:\n" + c.layerLine + "\n" + kTriangle;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + c.end.size()))
      text.replace(at, 1, c.end);
    Read_Lp(text);
    const tag_DXF_DATA* chunk = core->currentModel->firstDXF;
    ASSERT_NE(chunk, nullptr) << c.what;
    // The count ahead affects the room reserved and not the result: even where it misses lines
    // that end in a carriage return, all 30 triangles are read.
    EXPECT_EQ(chunk->faceCount, 30) << c.what;
    EXPECT_EQ(chunk->faceSize, c.faceSize) << c.what;
  }
}
