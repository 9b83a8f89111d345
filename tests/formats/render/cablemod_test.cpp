/*
 * Checks the CableMod reader and writer through rwcablemod. Small XML texts are written to disk
 * and read into layers, and models are exported so that their text can be compared in full.
 * Surface and Shapes build what stands between kHead and kTail; the fixture's Read and CableMod
 * hand the cases to the reader and the writer. Settings and error state live in the core, so a
 * test sets them before the export that depends on them.
 */
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/render/rwcablemod.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "model/paged.h"
#include "render_fixture.h"

namespace {
// Opens Harness and Laying but not Shapes3D, so that a case can put a surface inside that element
// or outside it. kTail closes the same two.
const char* kHead = "<?xml version=\"1.0\"?>\n<!--CableMod Version 3.7.7-->\n<Harness>\n<Laying UNITS=\"mm\">\n";
const char* kTail = "</Laying>\n</Harness>\n";

// A surface of three nodes numbered 5, 6, 7 and one triangle over them.
std::string Surface(const std::string& attributes, const std::string& placement = "") {
  // The numbering starts at 5 so that a reader taking RefId for a position would go wrong: 5, 6, 7
  // have to end as vertices 0, 1, 2. The three spellings of RefId check that letter case does not
  // matter, and the NaN coordinate must not raise an error.
  return "<Surface ClassName=\"Chassis\" " + attributes + ">\n" + placement +
         "<Definition>\n<Nodes>\n<Node Index=\"5\" X=\"1\" Y=\"0\" Z=\"0\"/>\n"
         "<Node Index=\"6\" X=\"0\" Y=\"1\" Z=\"0\"/>\n<Node Index=\"7\" X=\"NaN\" Y=\"0\" Z=\"1\"/>\n</Nodes>\n"
         "<SurfaceElements>\n<Ep Index=\"0\">\n<pt RefId=\"5\"/>\n<pt REFID=\"6\"/>\n<pt refid=\"7\"/>\n</Ep>\n"
         "</SurfaceElements>\n</Definition>\n</Surface>\n";
}
std::string Shapes(const std::string& inside) { return "<Shapes3D Name=\"Shapes\">\n" + inside + "</Shapes3D>\n"; }

class CableModTest : public RenderTest {
protected:
  // Clears the model first, so that the layers found afterwards come from this text even when a
  // test loops over many cases.
  void Read(const std::string& text) {
    Clear();
    rwcablemod->Read_CableMod_File(Write("h.xml", text).c_str());
  }
  std::string CableMod(const char* name = "h.xml") {
    return Written(kKindCableMod, name,
                   [](const char* p, tag_DXF_DATA* f) { rwcablemod->Write_CableMod_File(p, f); });
  }
};
}  // namespace

TEST_F(CableModTest, ContentTestNeedsAllThreeMarks) {
  // The second case has the three words in other letter case, in another order and without an XML
  // heading, and still passes. The third lacks just the CableMod word and gives 0.
  const struct {
    std::string text;
    int result;
  } cases[] = {
      {std::string(kHead) + kTail, 1},
      {"<LAYING><harness> cablemod\n", 1},
      {"<Harness><Laying>", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    TReadScope file(*core, Write("c.xml", c.text).c_str());
    EXPECT_EQ(rwcablemod->Is_It_CableMod(file.Handle()), c.result) << c.text;
  }
}

TEST_F(CableModTest, SurfacesBecomeLayers) {
  // The number in a bare Definition refers to a Surface by its Index: 3 repeats Door as Door_1
  // with the same counts, while 9 matches nothing and adds no layer, without an error. The
  // greater-than sign inside the XML comment must not be taken for its end.
  const struct {
    const char* what;
    std::string text;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"one surface", kHead + Shapes(Surface("Name=\"Door\" Index=\"3\"")) + kTail, {{"Door", 1, 3, 3, 1}}},
      {"outside Shapes3D", kHead + Surface("Name=\"Lost\"") + Shapes("") + kTail, {}},
      {"unnamed", kHead + Shapes(Surface("") + Surface("")) + kTail, {{"Object_0000", 1, 3, 3, 1}, {"Object_0001", 1, 3, 3, 1}}},
      {"definition copy", kHead + Shapes(Surface("Name=\"Door\" Index=\"3\"") + "<Definition>3</Definition>\n") + kTail,
       {{"Door", 1, 3, 3, 1}, {"Door_1", 1, 3, 3, 1}}},
      {"definition of nothing", kHead + Shapes("<Definition>9</Definition>\n") + kTail, {}},
      {"comments and empty tags", kHead + std::string("<!-- a > b -->\n<Topology><Knots/></Topology>\n") +
                                      Shapes(Surface("Name=\"Part\"")) + kTail,
       {{"Part", 1, 3, 3, 1}}},
  };
  for (const auto& c : cases) {
    Read(c.text);
    EXPECT_EQ(Layers(), c.layers) << c.what;
    EXPECT_EQ(core->errorCount, 0) << c.what;
  }
}

TEST_F(CableModTest, PlacementMovesTheNodes) {
  // In the last case the node is (0, -1, 0) relative to the centre (1, 1, 0); 90 degrees about Z
  // makes that (1, 0, 0), and adding the centre back gives (2, 1, 0). About the origin the same
  // turn gives (0, 1, 0).
  const struct {
    const char* placement;
    std::vector<double> first;  // where node 5, (1, 0, 0), ends
  } cases[] = {
      {"", {1, 0, 0}},
      {"<Location X=\"10\" Y=\"0\" Z=\"0\"/>\n", {11, 0, 0}},
      {"<Rotation X=\"0\" Y=\"0\" Z=\"90\"/>\n<RotationCenter Default=\"true\" X=\"0\" Y=\"0\" Z=\"0\"/>\n", {0, 1, 0}},
      {"<Rotation X=\"0\" Y=\"0\" Z=\"90\"/>\n<RotationCenter X=\"1\" Y=\"1\" Z=\"0\"/>\n", {2, 1, 0}},
  };
  for (const auto& c : cases) {
    Read(kHead + Shapes(Surface("Name=\"S\"", c.placement)) + kTail);
    tag_DXF_DATA* chunk = ChunkOf(LayerNamed("S"));
    ASSERT_NE(chunk, nullptr) << c.placement;
    tag_FVECTOR* p = Get_Vertex(chunk->vertexs, 0);
    EXPECT_NEAR(p->x, c.first[0], 1e-9) << c.placement;
    EXPECT_NEAR(p->y, c.first[1], 1e-9) << c.placement;
    EXPECT_NEAR(p->z, c.first[2], 1e-9) << c.placement;
    tag_CONNECT* f = Get_Connect(chunk->faces, 0);
    EXPECT_EQ((std::vector<int>{f->verts[0], f->verts[1], f->verts[2]}), (std::vector<int>{0, 1, 2}));
  }
}

TEST_F(CableModTest, HostileFilesAreRefused) {
  // The last two cases hold good nodes before the damage, yet no layer may remain. The cut at 200
  // characters applies to the Shapes3D text and falls inside the closing Nodes tag, after the
  // third node and before the triangle.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"only '<' bytes", std::string(kHead) + std::string(100000, '<')},
      {"tag over 32 KB", kHead + Shapes("<Surface Name=\"" + std::string(40000, 'a') + "\">") + kTail},
      {"open comment", kHead + Shapes(Surface("Name=\"S\"")) + "<!-- never closed"},
      {"cut inside a definition", kHead + Shapes(Surface("Name=\"S\"")).substr(0, 200)},
  };
  for (const auto& c : cases) {
    // Emptied before the read, so that a message left by the case before cannot satisfy the check
    // below.
    core->msgText[0] = 0;
    Read(c.text);
    EXPECT_NE(core->errorCount, 0) << c.what;
    EXPECT_NE(core->msgText[0], 0) << c.what;
    EXPECT_TRUE(Layers().empty()) << c.what;
  }
}

TEST_F(CableModTest, WriterText) {
  Build_Model();
  // A second chunk on the quad's layer (it goes to the head of the list): the
  // references of the chunk after it count on from its vertices.
  tag_DXF_LAYER* quad = LayerNamed("Quad");
  Chunk(quad, {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {{0, 1, 2}});
  core->set.renderer.cableModUnits = 9;
  core->set.out.noIndent = 0;
  core->set.renderer.cableModNoReturn = 0;
  core->set.out.dropZerosOut = 1;
  core->set.out.hierarchyOutput = 0;
  const std::string text = CableMod();
  // The 9 set above is not kept: the export changes the setting itself to 5 and writes the unit as
  // inch.
  EXPECT_EQ(core->set.renderer.cableModUnits, 5);
  auto surface = [](const char* name, const std::string& nodes, const std::string& eps) {
    return std::string("      <Surface ClassName=\"Chassis\" ID=\"") + name + "\" ImportedFrom=\"\" Name=\"" + name +
           "\">\r\n        <Location X=\"0\" Y=\"0\" Z=\"0\"/>\r\n        <Rotation X=\"0\" Y=\"0\" Z=\"0\"/>\r\n"
           "        <RotationCenter Default=\"true\"  X=\"0\" Y=\"0\" Z=\"0\"/>\r\n        <ViewOptions/>\r\n"
           "        <Definition>\r\n          <Nodes>\r\n" +
           nodes + "          </Nodes>\r\n          <SurfaceElements>\r\n" + eps +
           "          </SurfaceElements>\r\n        </Definition>\r\n        <Films/>\r\n      </Surface>\r\n";
  };
  auto node = [](int i, const char* xyz) {
    return "            <Node Index=\"" + std::to_string(i) + "\" " + xyz + "/>\r\n";
  };
  auto ep = [](int i, int a, int b, int c) {
    auto pt = [](int r) { return "              <pt RefId=\"" + std::to_string(r) + "\"/>\r\n"; };
    return "            <Ep Index=\"" + std::to_string(i) + "\">\r\n" + pt(a) + pt(b) + pt(c) + "            </Ep>\r\n";
  };
  // Numbering starts at 0 in each surface but runs on across the chunks of one layer. The added
  // chunk takes nodes 0 to 2 of Quad, so the four older vertices become 3 to 6, and their
  // triangles 0 1 2 and 2 3 0 are written as 3 4 5 and 5 6 3.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--CableMod Version 3.7.7-->\r\n<Harness>\r\n"
      "  <Laying UNITS=\"inch\">\r\n    <Materials/>\r\n    <CableLib/>\r\n    <Shapes3D Name=\"Shapes\">\r\n" +
      surface("Tri", node(0, "X=\"0\" Y=\"0\" Z=\"0\"") + node(1, "X=\"1\" Y=\"0\" Z=\"0\"") + node(2, "X=\"0\" Y=\"1\" Z=\"0\""),
              ep(0, 0, 1, 2)) +
      surface("Quad",
              node(0, "X=\"5\" Y=\"5\" Z=\"5\"") + node(1, "X=\"6\" Y=\"5\" Z=\"5\"") + node(2, "X=\"5\" Y=\"6\" Z=\"5\"") +
                  node(3, "X=\"0\" Y=\"0\" Z=\"1\"") + node(4, "X=\"2\" Y=\"0\" Z=\"1\"") +
                  node(5, "X=\"2\" Y=\"2\" Z=\"1\"") + node(6, "X=\"0\" Y=\"2\" Z=\"1\""),
              ep(0, 0, 1, 2) + ep(1, 3, 4, 5) + ep(2, 5, 6, 3)) +
      "    </Shapes3D>\r\n    <Topology>\r\n      <Knots/>\r\n      <Segments/>\r\n      <Routes/>\r\n    </Topology>\r\n"
      "    <Cabling/>\r\n    <Interfaces/>\r\n    <Connectors/>\r\n    <Connections/>\r\n    <Fixings/>\r\n"
      "    <ObjectGroups/>\r\n  </Laying>\r\n  <DefaultSettings/>\r\n</Harness>\r\n";
  EXPECT_EQ(text, expected);

  core->set.out.noIndent = 1;
  const std::string flat = CableMod("flat.xml");
  EXPECT_NE(flat.find("\r\n<Laying UNITS=\"inch\">\r\n<Materials/>\r\n"), std::string::npos);
  core->set.out.noIndent = 0;
  // Without line ends the indentation goes too, although noIndent is back at 0.
  core->set.renderer.cableModNoReturn = 1;
  const std::string one = CableMod("one.xml");
  EXPECT_EQ(one.find('\n'), std::string::npos);
  EXPECT_EQ(one.find("  "), one.find("\"  X=") + 1);  // the only double blank is the fixed one
}

TEST_F(CableModTest, RoundTripAndEscapedNames) {
  Build_Model();
  my_strcpy(LayerNamed("Tri")->name, sizeof LayerNamed("Tri")->name, "Tri");
  core->set.out.hierarchyOutput = 0;
  const std::string path = (dir / "rt.xml").string();
  core->exportFileKind = kKindCableMod;
  rwcablemod->Write_CableMod_File(path.c_str(), core->currentModel->firstDXF);
  ASSERT_EQ(core->errorCount, 0);
  Clear();
  rwcablemod->Read_CableMod_File(path.c_str());
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"Tri", 1, 3, 3, 1}, {"Quad", 1, 4, 6, 2}}));
  // Face 1 is the quad's 2 3 0. Comparing points instead of indices shows that nodes and
  // references still fit together after the trip.
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("Quad")), 1),
            (std::vector<std::vector<double>>{{2, 2, 1}, {0, 2, 1}, {0, 0, 1}}));

  // Names reach attribute values escaped.
  Clear();
  Build_Model();
  tag_DXF_LAYER* l = LayerNamed("Tri");
  // Both names get the ampersand, so the check does not depend on which of them the writer takes.
  my_strcpy(l->outName, sizeof l->outName, "a&b");
  my_strcpy(l->name, sizeof l->name, "a&b");
  const std::string text = CableMod("esc.xml");
  EXPECT_NE(text.find("Name=\"a&amp;b\""), std::string::npos);
}
