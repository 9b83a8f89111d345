// The VRML 1.0, VRML97, X3D and Open Inventor writers: exact layouts of a
// small model, the nested layouts, shape kinds, escaping, and the options
// they switch put back on every way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/render/rwiv.h"
#include "formats/vrml/rwvrml.h"
#include "formats/vrml/rwx3d.h"
#include "formats/vrml/vrml_settings.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "scene_fixture.h"
#include "support/corpus.h"
#include "ui/my_bitmap.h"

using scene_checks::Check_Inventor;
using scene_checks::Check_X3d;

namespace {
// Builds small models with the fixture, saves them with the four writers and checks the text
// against a whole expected file, against chosen fragments or with the structure checker of the
// format. Save sets the output type, picks the writer by file kind and returns the file's text.
// Options live in core->set and last from one save to the next within a test, so loops set again
// what an earlier pass changed. Check has nothing to say on VRML, so for those two types the
// fragments and the error count carry the test.
const int kAllTypes[] = {kOutVrml1, kOutVrml2, kOutX3d, kOutOpenInventor};
}

// Whole files are compared, so a change in node order, spacing or number format fails here. Points
// are written as (x, z, -y): (1, 2, 3) becomes "1 3 -2". Faces list their corners from the third
// back to the first, "2, 1, 0, -1". The title "m" is the file name without its extension, and
// numbers below one lose their leading zero because SetUp turns dropZerosOut on.
TEST_F(SceneTest, ExactLayouts) {
  Two_Layers();
  const struct {
    int type;
    const char* text;
  } cases[] = {
      {kOutVrml1,
       "#VRML V1.0 ascii\n"
       "\n"
       "Info {\n"
       "  string \"File produced by Vexamorph 3D\"\n"
       "}\n"
       "Separator {\n"
       "  DEF Tri Separator {\n"
       "    Material {\n"
       "      diffuseColor 1 0 0\n"
       "      specularColor 0 0 0\n"
       "      emissiveColor 0 0 0\n"
       "      shininess 0\n"
       "      transparency 0\n"
       "    }\n"
       "    Coordinate3 {\n"
       "      point [\n"
       "        0 0 0,\n"
       "        1 0 0,\n"
       "        1 3 -2,\n"
       "      ]\n"
       "    }\n"
       "    IndexedFaceSet {\n"
       "      coordIndex [\n"
       "        2, 1, 0, -1,\n"
       "      ]\n"
       "    }\n"
       "  }\n"
       "  DEF Top Separator {\n"
       "    Material {\n"
       "      diffuseColor 0 0 1\n"
       "      specularColor 0 0 0\n"
       "      emissiveColor 0 0 0\n"
       "      shininess 0\n"
       "      transparency 0\n"
       "    }\n"
       "    Coordinate3 {\n"
       "      point [\n"
       "        0 3 0,\n"
       "        2 3 0,\n"
       "        0 3 -2,\n"
       "      ]\n"
       "    }\n"
       "    IndexedFaceSet {\n"
       "      coordIndex [\n"
       "        2, 1, 0, -1,\n"
       "      ]\n"
       "    }\n"
       "  }\n"
       "}\n"},
      {kOutVrml2,
       "#VRML V2.0 utf8\n"
       "\n"
       "WorldInfo {\n"
       "  title \"m\"\n"
       "  info  [ \"File produced by Vexamorph 3D\" ]\n"
       "}\n"
       "NavigationInfo {\n"
       "  type  [ \"EXAMINE\", \"ANY\" ]\n"
       "}\n"
       "DEF VP1 Viewpoint {\n"
       "  position 1 1.5 3.5\n"
       "  orientation 0 0 1 0\n"
       "  fieldOfView .785398\n"
       "  description \"Front\"\n"
       "}\n"
       "Transform {\n"
       "  children [\n"
       "    DEF Tri Shape {\n"
       "      appearance Appearance {\n"
       "        material Material {\n"
       "          ambientIntensity 0\n"
       "          diffuseColor 1 0 0\n"
       "          specularColor 0 0 0\n"
       "          emissiveColor 0 0 0\n"
       "          shininess 0\n"
       "          transparency 0\n"
       "        }\n"
       "      }\n"
       "      geometry IndexedFaceSet {\n"
       "        coord Coordinate {\n"
       "          point [\n"
       "            0 0 0,\n"
       "            1 0 0,\n"
       "            1 3 -2,\n"
       "          ]\n"
       "        }\n"
       "        colorIndex [ ]\n"
       "        coordIndex [\n"
       "          2, 1, 0, -1,\n"
       "        ]\n"
       "        creaseAngle 0\n"
       "        solid TRUE\n"
       "      }\n"
       "    }\n"
       "    DEF Top Shape {\n"
       "      appearance Appearance {\n"
       "        material Material {\n"
       "          ambientIntensity 0\n"
       "          diffuseColor 0 0 1\n"
       "          specularColor 0 0 0\n"
       "          emissiveColor 0 0 0\n"
       "          shininess 0\n"
       "          transparency 0\n"
       "        }\n"
       "      }\n"
       "      geometry IndexedFaceSet {\n"
       "        coord Coordinate {\n"
       "          point [\n"
       "            0 3 0,\n"
       "            2 3 0,\n"
       "            0 3 -2,\n"
       "          ]\n"
       "        }\n"
       "        colorIndex [ ]\n"
       "        coordIndex [\n"
       "          2, 1, 0, -1,\n"
       "        ]\n"
       "        creaseAngle 0\n"
       "        solid TRUE\n"
       "      }\n"
       "    }\n"
       "  ]\n"
       "}\n"},
      {kOutX3d,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE X3D PUBLIC \"ISO//Web3D//DTD X3D 3.0//EN\" \"http://www.web3d.org/specifications/x3d-3.0.dtd\">\n"
       "\n"
       "<X3D profile=\"Interchange\" version=\"3.0\">\n"
       "  <Scene>\n"
       "    <WorldInfo\n"
       "      title=\"m\"\n"
       "      info='\"File produced by Vexamorph 3D\"'\n"
       "    />\n"
       "    <NavigationInfo\n"
       "      type='\"EXAMINE\" \"ANY\"'\n"
       "    />\n"
       "    <Viewpoint DEF='VP1'\n"
       "      position='1 1.5 3.5'\n"
       "      orientation='0 0 1 0'\n"
       "      fieldOfView='.785398'\n"
       "      description=\"Front\"\n"
       "    />\n"
       "    <Transform>\n"
       "      <Transform>\n"
       "        <Shape DEF='Tri'>\n"
       "          <Appearance>\n"
       "            <Material\n"
       "              ambientIntensity='0'\n"
       "              diffuseColor='1 0 0'\n"
       "              emissiveColor='0 0 0'\n"
       "              shininess='0'\n"
       "              specularColor='0 0 0'\n"
       "              transparency='0'\n"
       "            />\n"
       "          </Appearance>\n"
       "          <IndexedFaceSet\n"
       "            coordIndex='\n"
       "              2, 1, 0, -1,\n"
       "            '\n"
       "            creaseAngle='0'\n"
       "            solid='TRUE'\n"
       "            >\n"
       "            <Coordinate point='\n"
       "              0 0 0,\n"
       "              1 0 0,\n"
       "              1 3 -2,\n"
       "            '/>\n"
       "          </IndexedFaceSet>\n"
       "        </Shape>\n"
       "      </Transform>\n"
       "      <Transform>\n"
       "        <Shape DEF='Top'>\n"
       "          <Appearance>\n"
       "            <Material\n"
       "              ambientIntensity='0'\n"
       "              diffuseColor='0 0 1'\n"
       "              emissiveColor='0 0 0'\n"
       "              shininess='0'\n"
       "              specularColor='0 0 0'\n"
       "              transparency='0'\n"
       "            />\n"
       "          </Appearance>\n"
       "          <IndexedFaceSet\n"
       "            coordIndex='\n"
       "              2, 1, 0, -1,\n"
       "            '\n"
       "            creaseAngle='0'\n"
       "            solid='TRUE'\n"
       "            >\n"
       "            <Coordinate point='\n"
       "              0 3 0,\n"
       "              2 3 0,\n"
       "              0 3 -2,\n"
       "            '/>\n"
       "          </IndexedFaceSet>\n"
       "        </Shape>\n"
       "      </Transform>\n"
       "    </Transform>\n"
       "  </Scene>\n"
       "</X3D>\n"},
      {kOutOpenInventor,
       "#Inventor V2.0 ascii\n"
       "\n"
       "Info {\n"
       "  string \"File produced by Vexamorph 3D\"\n"
       "}\n"
       "DEF Front Separator {\n"
       "  PerspectiveCamera {\n"
       "    position 1 1.5 3.5\n"
       "    orientation 0 0 1 0\n"
       "  }\n"
       "}\n"
       "Separator {\n"
       "  DEF Tri Separator {\n"
       "    Coordinate3 {\n"
       "      point [\n"
       "        0 0 0,\n"
       "        1 0 0,\n"
       "        1 3 -2,\n"
       "      ]\n"
       "    }\n"
       "    Material {\n"
       "      ambientColor 0 0 0\n"
       "      diffuseColor 1 0 0\n"
       "      specularColor 0 0 0\n"
       "      emissiveColor 0 0 0\n"
       "      shininess 0\n"
       "      transparency 0\n"
       "    }\n"
       "    IndexedFaceSet {\n"
       "      coordIndex [\n"
       "        2, 1, 0, -1,\n"
       "      ]\n"
       "    }\n"
       "  }\n"
       "  DEF Top Separator {\n"
       "    Coordinate3 {\n"
       "      point [\n"
       "        0 3 0,\n"
       "        2 3 0,\n"
       "        0 3 -2,\n"
       "      ]\n"
       "    }\n"
       "    Material {\n"
       "      ambientColor 0 0 0\n"
       "      diffuseColor 0 0 1\n"
       "      specularColor 0 0 0\n"
       "      emissiveColor 0 0 0\n"
       "      shininess 0\n"
       "      transparency 0\n"
       "    }\n"
       "    IndexedFaceSet {\n"
       "      coordIndex [\n"
       "        2, 1, 0, -1,\n"
       "      ]\n"
       "    }\n"
       "  }\n"
       "}\n"},
  };
  for (const auto& c : cases) {
    const std::string text = Save(c.type);
    EXPECT_EQ(core->errorCount, 0) << c.type;
    EXPECT_EQ(Lf(text), c.text) << c.type;
    // Lf has removed the carriage returns from the text compared above, so the line ends need a
    // check of their own. It looks at the first one: the first line feed must be the one in the
    // first CR LF pair. With no pair at all, npos + 1 wraps to 0, where the text has its '#' or
    // '<', so that fails too.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "lines end with CR LF";
  }
}

// The structure checkers take the public ascii Inventor samples as they are.
TEST_F(SceneTest, CheckersAcceptSamplesAndCatchFaults) {
  for (const char* name : {"quadMesh_v21.iv", "indexedTriangleMesh_v21.iv", "text3_v21.iv"}) {
    CORPUS_PATH_OR_SKIP(sample, std::string("public-samples/iv/") + name);
    const std::string text = Slurp(sample);
    // An empty text would say nothing about the checker, so the sample must have been read.
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(Check_Inventor(text), "") << name;
  }
  // A Separator that is never closed.
  EXPECT_NE(Check_Inventor("#Inventor V2.0 ascii\n\nSeparator {\n"), "");
  // A node type that Inventor does not have, with its braces in order.
  EXPECT_NE(Check_Inventor("#Inventor V2.0 ascii\n\nSeparator { Bogus { } }\n"), "");
  // The face uses point 1, but the list holds a single point, number 0. Seeing this takes a
  // comparison of the two nodes, not just matching brackets.
  EXPECT_NE(Check_Inventor("#Inventor V2.0 ascii\nCoordinate3 { point [ 0 0 0 ] } IndexedFaceSet { coordIndex [ 0, 1, 0, -1 ] }"),
            "");
  // The Scene ends while its Transform is still open.
  EXPECT_NE(Check_X3d("<X3D profile='Interchange' version='3.0'><Scene><Transform></Scene></X3D>"), "");
  // A bare '&' in an attribute, which XML allows only as the start of a reference.
  EXPECT_NE(Check_X3d("<X3D profile='Interchange' version='3.0'><Scene><Transform a='x&y'/></Scene></X3D>"), "");
  // Sound XML, but the root has neither profile nor version.
  EXPECT_NE(Check_X3d("<X3D><Scene><Transform/></Scene></X3D>"), "");
}

TEST_F(SceneTest, EveryLayoutPassesItsChecker) {
  Two_Layers();
  // SetUp turns normals off, so this takes the writers down a path that the exact layouts leave
  // out.
  core->set.out.vertexNormalsOut = 1;
  for (int type : kAllTypes) {
    const std::string text = Save(type);
    EXPECT_EQ(core->errorCount, 0) << type;
    EXPECT_EQ(Check(type, text), "") << text;
  }
}

// One layer with faces, loose edges and a point cloud gives three shapes
// named by the output name, "L_" and "P_"; each switch leaves its shape out.
// A layer of lines alone is named without a prefix.
TEST_F(SceneTest, FaceLineAndPointShapes) {
  // Adds a chunk with two vertices and one loose edge to the layer. The counts are set before the
  // two Alloc calls, since these are given nothing but the chunk to size their arrays by.
  auto lineChunk = [&](tag_DXF_LAYER* l) {
    tag_DXF_DATA* lines = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    lines->layer = l;
    lines->vertexCount = 2;
    lines->edgeCount = 1;
    core->Storage().Alloc_Vertexs(lines);
    core->Storage().Alloc_Edges(lines);
    Get_Vertex(lines->vertexs, 1)->x = 5;
    Mesh_Edge(lines, 0, 0, 1);
  };
  tag_DXF_LAYER* l = Layer("Mixed", 0, 1, 0);
  Chunk(l, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  lineChunk(l);
  // Vertices with neither faces nor edges make this chunk a point cloud, which is what
  // savePointCloud switches.
  tag_DXF_DATA* cloud = core->Storage().Alloc_DXF_Data(1, nullptr, l);
  cloud->layer = l;
  cloud->vertexCount = 1;
  core->Storage().Alloc_Vertexs(cloud);
  lineChunk(Layer("Wire", 1, 1, 1));
  Bounds({0, 0, 0}, {5, 1, 0});
  const struct {
    int type;
    const char *face, *line, *point, *wire;
  } cases[] = {
      {kOutVrml1, "DEF Mixed Separator {", "DEF L_Mixed Separator {", "DEF P_Mixed Separator {", "DEF Wire Separator {"},
      {kOutVrml2, "DEF Mixed Shape {", "DEF L_Mixed Shape {", "DEF P_Mixed Shape {", "DEF Wire Shape {"},
      {kOutX3d, "<Shape DEF='Mixed'>", "<Shape DEF='L_Mixed'>", "<Shape DEF='P_Mixed'>", "<Shape DEF='Wire'>"},
      {kOutOpenInventor, "DEF Mixed Separator {", "DEF L_Mixed Separator {", "DEF P_Mixed Separator {",
       "DEF Wire Separator {"},
  };
  for (const auto& c : cases) {
    // The end of each pass turns both switches off, so they are turned on again here for the next
    // type.
    core->set.out.saveLines = core->set.out.savePointCloud = 1;
    std::string text = Save(c.type);
    const size_t f = text.find(c.face), ln = text.find(c.line), p = text.find(c.point), w = text.find(c.wire);
    // A missing text gives npos, the largest size_t, so the rising order together with the last
    // test proves that all four were found. Searching for "DEF Mixed" cannot hit the line or point
    // shape, whose prefix stands between "DEF" and the name.
    EXPECT_TRUE(f < ln && ln < p && p < w && w != std::string::npos) << text;
    // The face chunk before it has three vertices, so numbers running on through the layer would
    // give "3, 4, -1," instead.
    EXPECT_TRUE(Has(text, "0, 1, -1,")) << "the edge, numbered in its own list\n" << text;
    EXPECT_EQ(Check(c.type, text), "");
    core->set.out.saveLines = core->set.out.savePointCloud = 0;
    text = Save(c.type);
    EXPECT_TRUE(Has(text, c.face));
    // Wire holds nothing but an edge, so the whole layer goes when lines are off, not just a part
    // of it.
    EXPECT_FALSE(Has(text, "L_Mixed") || Has(text, "P_Mixed") || Has(text, "Wire")) << text;
  }
}

// A write changes QuadFace, Avatar, HierarchyOutput and the output origin
// for its length only: they come back after a good write, a failed open and
// a write onto a full device, and only the good write takes the file name.
TEST_F(SceneTest, OptionsComeBackOnEveryWayOut) {
  Two_Layers();
  core->Layers().LayerTreeDlg_LayersTree_Clear();
  core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, LayerNamed("Tri"));
  // The avatar layout needs a layer tagged as a body part; tag 1 is the one written as the pelvis.
  LayerNamed("Tri")->origLD.avTag = 1;
  tag_OBJECT_DATA* m = core->currentModel;
  // The three ways end at different points. A path in a folder that does not exist fails on
  // opening, while /dev/full opens and then refuses the data, so that failure comes only once
  // writing has begun.
  const struct {
    const char* name;
    std::string path;
    bool good;
  } ways[] = {
      {"good", Path("ok.out"), true},
      {"no folder", Path("missing/x.out"), false},
      {"full device", "/dev/full", false},
  };
  for (int type : kAllTypes)
    for (const auto& w : ways) {
      // All three are set to 1 on every pass, so an option lost on one way out fails that pass
      // alone and not the ones after it.
      core->set.out.quadFace = core->set.out.avatarOut = core->set.out.hierarchyOutput = 1;
      // Three different digits, so the weighted sum below tells a swapped axis as well as a lost
      // one: 5 + 60 + 700 = 765, while 7, 6, 5 would give 567.
      m->drawingCentre[0] = 5, m->drawingCentre[1] = 6, m->drawingCentre[2] = 7;
      my_strcpy(m->saveName, sizeof m->saveName, "before");
      Save(type, w.path);
      // From the second type on, the good way comes after two failed ones and still expects no
      // errors. Nothing here clears the count, so this holds only if a save starts it afresh.
      EXPECT_EQ(core->errorCount == 0, w.good) << type << " " << w.name;
      EXPECT_EQ(core->set.out.quadFace + core->set.out.avatarOut + core->set.out.hierarchyOutput, 3) << type << " " << w.name;
      EXPECT_EQ(m->drawingCentre[0] + m->drawingCentre[1] * 10 + m->drawingCentre[2] * 100, 765) << type << w.name;
      EXPECT_EQ(std::string(m->saveName), w.good ? w.path : "before") << type << " " << w.name;
      // The lists of normals and texture coordinates must be gone from the chunk after a failed
      // write as well as after a good one.
      EXPECT_EQ(Chunk_Extra(m->firstDXF).vertNormList, nullptr);
      EXPECT_EQ(Chunk_Extra(m->firstDXF).uvList, nullptr);
    }
}

// The readers of X3D and Inventor files only say so; the model stays.
TEST_F(SceneTest, X3dAndInventorAreNotRead) {
  Two_Layers();
  // Messages are shown only while quietMode is 0; the end of the test turns it on and expects
  // silence.
  core->quietMode = 0;
  const std::string x3d = Write("hello.x3d",
                                "<?xml version=\"1.0\"?>\n<X3D profile='Interchange' version='3.0'><Scene>"
                                "<Shape><Box/></Shape></Scene></X3D>\n");
  for (int kind : {kKindX3d, kKindOpenInventor}) {
    ui.messages.clear();
    // Both readers get the same X3D file: the Inventor one is expected to answer in the same way
    // whatever the file holds.
    Reader_For_Kind(kind)(*core, x3d.c_str());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Not currently supported.");
    EXPECT_EQ(ui.messages[0].title, kind == kKindX3d ? "Reading X3D files" : "Reading Open Inventor files");
  }
  // A reader that cleared the model before giving up would fail here.
  EXPECT_EQ(Layers().size(), 2u);
  EXPECT_EQ(Layers()[0], (LayerSummary{"Tri", 1, 3, 3, 1}));
  core->quietMode = 1;
  ui.messages.clear();
  Reader_For_Kind(kKindX3d)(*core, x3d.c_str());
  EXPECT_TRUE(ui.messages.empty());
}

// Nested layouts: "Top" is a child of "Tri" in the layer tree, pivots
// (1, 2, 3) and (1, 2, 4). Each node is placed relative to its parent and
// its shape relative to its own pivot; the face shapes lose their names.
TEST_F(SceneTest, HierarchyAndAvatarLayouts) {
  Two_Layers();
  tag_DXF_LAYER* tri = LayerNamed("Tri");
  tag_DXF_LAYER* top = LayerNamed("Top");
  // Tri is placed at its own pivot, (1, 2, 3) written as "1 3 -2", and its vertex (0, 0, 0)
  // becomes (-1, -2, -3), "-1 -3 2". Top is placed by the step between the pivots, (0, 0, 1) as "0
  // 1 0", and its vertex (0, 0, 3) less (1, 2, 4) gives "-1 -1 2".
  tri->jointValues[0] = 1, tri->jointValues[1] = 2, tri->jointValues[2] = 3;
  top->jointValues[0] = 1, top->jointValues[1] = 2, top->jointValues[2] = 4;
  core->Layers().LayerTreeDlg_LayersTree_Clear();
  TLayerTreeNode* root = core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, tri);
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(root, top);
  const struct {
    int type;
    bool avatar;
    std::vector<std::string> lines;
  } cases[] = {
      {kOutVrml2, false,
       {"    DEF Tri Transform {\r\n      translation 1 3 -2\r\n      children [\r\n        Shape {",
        "            -1 -3 2,", "        DEF Top Transform {\r\n          translation 0 1 0\r\n", "                -1 -1 2,"}},
      {kOutX3d, false,
       {"      <Transform DEF='Tri' translation='1 3 -2'>\r\n        <Shape>", "              -1 -3 2,",
        "        <Transform DEF='Top' translation='0 1 0'>"}},
      {kOutOpenInventor, false,
       {"  DEF J_Tri Separator {\r\n    Translation {\r\n      translation 1 3 -2\r\n    }\r\n    DEF Tri Separator {",
        "          -1 -3 2,", "    DEF J_Top Separator {\r\n      Translation {\r\n        translation 0 1 0\r\n"}},
      // The avatar stands on the model's lowest point under its pelvis.
      {kOutVrml2, true, {"    DEF pelvis Transform {\r\n      translation 0 3 0\r\n"}},
      {kOutX3d, true, {"<Transform DEF='pelvis' translation='0 3 0'>"}},
      {kOutOpenInventor, true, {"  DEF J_Tri Separator {\r\n    Translation {\r\n      translation 0 3 0\r\n"}},
  };
  for (const auto& c : cases) {
    core->set.out.hierarchyOutput = 1;
    core->set.out.avatarOut = c.avatar;
    // With this location the pelvis keeps only its height above the model's lowest point: the
    // pivot is at height 3 and the box starts at 0, which gives "0 3 0" where the plain layout has
    // "1 3 -2".
    core->set.out.avatarLocation = 1;
    // One layer serves both kinds of case, so the tag is taken away again for the plain ones,
    // where the node must be called Tri and not pelvis.
    tri->origLD.avTag = c.avatar ? 1 : 0;
    const std::string text = Save(c.type);
    EXPECT_EQ(core->errorCount, 0);
    for (const auto& line : c.lines) EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
    EXPECT_EQ(Check(c.type, text), "");
  }
  // VRML 1.0 is always flat.
  core->set.out.hierarchyOutput = 1;
  // The avatar option is still on from the last case, so neither it nor the hierarchy may nest
  // this file. The two leading spaces fix the depth at which a flat layer stands.
  EXPECT_TRUE(Has(Save(kOutVrml1), "  DEF Tri Separator {"));
}

// Names from input files cannot break the output: quoted strings escape
// '"' and '\', XML text takes entities, node names lose their specials.
TEST_F(SceneTest, OutsideTextIsEscaped) {
  Two_Layers();
  core->set.out.uvOut = 1;
  // The layer is looked up before it is renamed below, since "Tri" finds nothing afterwards.
  tag_DXF_LAYER* tri = LayerNamed("Tri");
  tag_CONNECT* f = Get_Connect(ChunkOf(tri)->faces, 0);
  const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  tag_FACE_CORNERS* x = Face_Extra_Set(ChunkOf(tri)->faces, 0);
  ASSERT_NE(x, nullptr);
  std::memcpy(x->uv, uv, sizeof uv);
  f->uvFlag = 1;
  tri->hasTexels = 1;
  core->set.out.texturePathOut = 0;
  my_strcpy(tri->origLD.textureName, sizeof tri->origLD.textureName, "a\"b&<d");
  my_strcpy(tri->origLD.textureExt, sizeof tri->origLD.textureExt, ".png");
  my_strcpy(tri->name, sizeof tri->name, "my \"tri\" {x}");
  // In VRML and Inventor strings the quote needs a backslash, while '&' and '<' mean nothing
  // special and stay. In X3D the same two characters would break the XML, so they become entities.
  const struct {
    int type;
    const char* texture;
  } cases[] = {
      {kOutVrml1, "filename \"a\\\"b&<d.png\""},
      {kOutVrml2, "url \"a\\\"b&<d.png\""},
      {kOutX3d, "<ImageTexture url='\"a&quot;b&amp;&lt;d.png\"'/>"},
      {kOutOpenInventor, "filename \"a\\\"b&<d.png\""},
  };
  for (const auto& c : cases) {
    // The '&' in the file name reaches the title of the X3D file, which is checked after the loop.
    // In the node name each space, quote and brace turns into one underscore: my "tri" {x} becomes
    // my__tri___x_.
    const std::string text = Save(c.type, Path("a&b.out"));
    EXPECT_TRUE(Has(text, c.texture)) << text;
    // Node names: VRML and Inventor identifiers, an escaped X3D attribute.
    EXPECT_TRUE(Has(text, c.type == kOutX3d ? "DEF='my &quot;tri&quot; {x}'" : "DEF my__tri___x_ ")) << text;
    EXPECT_EQ(Check(c.type, text), "");
  }
  EXPECT_TRUE(Has(Save(kOutX3d, Path("a&b.out")), "title=\"a&amp;b\""));
}

// Per-corner normals and colours: corner lists written third corner first,
// distinct values once, a second chunk's numbers after the first's.
TEST_F(SceneTest, CornerListsReversedWithBases) {
  tag_DXF_LAYER* l = Layer("Two", 1, 1, 1);
  // Both chunks hold the same points, normals and colours, so only their numbering can tell them
  // apart in the output.
  for (int k = 0; k < 2; ++k) {
    tag_DXF_DATA* c = Chunk(l, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    tag_CONNECT* f = Get_Connect(c->faces, 0);
    tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, 0);
    ASSERT_NE(x, nullptr);
    for (int j = 0; j < 3; ++j) {
      // Corner 0 gets the normal (0, 1, 0) and the other two share (0, 0, 1), which leaves two
      // distinct normals for three corners. The reds are 0, 0.5 and 1, so each corner has a colour
      // of its own.
      x->normals[j][0] = 0, x->normals[j][1] = float(j == 0), x->normals[j][2] = float(j != 0);
      (*Face_Colours_Set(c->faces, 0))[j][0] = float(j) / 2, (*Face_Colours_Set(c->faces, 0))[j][3] = 1;
    }
    // The corner values count only with their flags: vColorFlag on the face for colours,
    // hasNormals on the chunk for normals.
    f->vColorFlag = 1;
    c->hasNormals = 1;
  }
  Bounds({0, 0, 0}, {1, 1, 0});
  core->set.out.vertexNormalsOut = core->set.out.vertexColorsOut = 1;
  const std::string v2 = Save(kOutVrml2);
  EXPECT_TRUE(Has(v2, "0 0 -1,")) << "the normal (0, 1, 0) as (x, z, -y)\n" << v2;
  // Three colours in the first chunk make the second start at 3, so its corners are 5, 4, 3. Its
  // colours equal those of the first chunk but get new numbers: values are merged within a chunk,
  // not across chunks.
  EXPECT_TRUE(Has(v2, "        colorIndex [\r\n          2, 1, 0, -1,\r\n          5, 4, 3, -1,\r\n")) << v2;
  EXPECT_TRUE(Has(v2, "coordIndex [\r\n          2, 1, 0, -1,\r\n          5, 4, 3, -1,\r\n")) << v2;
  EXPECT_TRUE(Has(v2, "normalPerVertex TRUE"));
  const std::string x3d = Save(kOutX3d);
  EXPECT_EQ(Check_X3d(x3d), "") << x3d;
  EXPECT_TRUE(Has(x3d, "colorPerVertex='TRUE'"));
  // The search minds case, so the "diffuseColor" of the material does not count as a hit.
  EXPECT_FALSE(Has(Save(kOutVrml1), "color")) << "VRML 1.0 carries no vertex colours";
  const std::string iv = Save(kOutOpenInventor);
  EXPECT_EQ(Check_Inventor(iv), "") << iv;
  EXPECT_TRUE(Has(iv, "NormalBinding {"));
}

// White Base whitened a layer that has texture coordinates but no texture:
// only a layer whose texture is written turns white.
TEST_F(SceneTest, InventorWhiteBaseOnlyUnderATexture) {
  tag_DXF_LAYER* l = Layer("Red", 1, 0, 0);
  tag_DXF_DATA* c = Chunk(l, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  // The face flag and the layer's hasTexels below go together; with both set the layer has
  // coordinates to write even though it names no texture yet.
  Get_Connect(c->faces, 0)->uvFlag = 1;
  for (int k = 0; k < 3; ++k) Face_Extra_Set(c->faces, 0)->uv[k][0] = float(k) / 2;
  l->hasTexels = 1;
  Bounds({0, 0, 0}, {1, 1, 0});
  core->set.out.uvOut = core->set.out.whiteBaseOut = 1;
  const std::string bare = Save(kOutOpenInventor);
  EXPECT_TRUE(Has(bare, "TextureCoordinate2 {")) << bare;
  // White Base is on here, and the layer must still keep its red.
  EXPECT_TRUE(Has(bare, "diffuseColor 1 0 0")) << bare;
  // Naming a texture is the one change between the two saves. No picture has to exist, because
  // embedTextures is 0 and the writer puts down only the name.
  my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, "check");
  my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".png");
  const std::string textured = Save(kOutOpenInventor);
  EXPECT_TRUE(Has(textured, "Texture2 {")) << textured;
  EXPECT_TRUE(Has(textured, "diffuseColor 1 1 1")) << textured;
}

TEST_F(SceneTest, NoIndentAndFieldOfView) {
  Two_Layers();
  core->set.out.noIndent = 1;
  // Numbers now keep their leading zero, 0.785398 instead of .785398; the angle is a quarter of
  // pi, 45 degrees in radians.
  core->set.out.dropZerosOut = 0;
  for (int type : kAllTypes) {
    const std::string text = Save(type);
    // A space straight after a line feed is an indented line, so one search covers the whole file.
    EXPECT_FALSE(Has(text, "\n ")) << text;
    const char* fov = type == kOutVrml2 ? "fieldOfView 0.785398\r\n" : "fieldOfView='0.785398'\r\n";
    // VRML 1.0 and Inventor files are searched for the X3D spelling and must not have it, since
    // the layouts of these two carry no field of view.
    EXPECT_EQ(Has(text, fov), type == kOutVrml2 || type == kOutX3d) << text;
  }
}

// An embedded picture: bottom row first, red first, the values per line
// from EmbedCount (0 a picture row, 1 to 9 ten); an unreadable picture
// leaves only the texture transform.
TEST_F(SceneTest, EmbeddedPictures) {
  Two_Layers();
  tag_DXF_LAYER* tri = LayerNamed("Tri");
  tag_CONNECT* f = Get_Connect(ChunkOf(tri)->faces, 0);
  const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  tag_FACE_CORNERS* x = Face_Extra_Set(ChunkOf(tri)->faces, 0);
  ASSERT_NE(x, nullptr);
  std::memcpy(x->uv, uv, sizeof uv);
  f->uvFlag = 1;
  tri->hasTexels = 1;
  core->set.out.uvOut = 1;
  core->set.out.embedTextures = 1;
  TMy_Bitmap picture(1);
  picture.CreateBitmap(2, 2, pf24bit, bmDIB);
  // Rows top to bottom: red, green; blue, white (bytes blue, green, red).
  const uint8_t rows[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
  // Copied row by row, because rows of a 24-bit bitmap are padded to four bytes: two pixels fill 6
  // bytes of a row of 8.
  for (int y = 0; y < 2; ++y) std::memcpy(picture.GetScanLine(y), rows[y], 6);
  // The writer finds the picture by the layer's folder, name and extension, so it has to be on
  // disk before the first save. The folder set below ends in '/' for the name to follow it.
  ASSERT_TRUE(picture.SaveToFile(Path("pic.bmp").c_str()));
  my_strcpy(tri->origLD.textureDir, sizeof tri->origLD.textureDir, (dir.string() + "/").c_str());
  my_strcpy(tri->origLD.textureName, sizeof tri->origLD.textureName, "pic");
  my_strcpy(tri->origLD.textureExt, sizeof tri->origLD.textureExt, ".bmp");
  // The bottom row, blue and white, comes first as 0x0000ff 0xffffff, then red and green. The
  // header "2 2 3" is width, height and bytes per pixel. Counts 10 and 5 both allow ten values a
  // line, so all four fit on one; count 0 breaks after each picture row of two.
  const struct {
    int type, count;
    const char* pixels;
  } cases[] = {
      {kOutVrml2, 10, "        texture PixelTexture {\r\n          image 2 2 3\r\n"
                      "                0x0000ff 0xffffff 0xff0000 0x00ff00\r\n        }\r\n"},
      {kOutVrml2, 0, "                0x0000ff 0xffffff\r\n                0xff0000 0x00ff00\r\n"},
      {kOutVrml1, 5, "    Texture2 {\r\n      image 2 2 3\r\n            0x0000ff 0xffffff 0xff0000 0x00ff00\r\n    }\r\n"},
  };
  for (const auto& c : cases) {
    core->set.vrml.embedTextureOption = c.count;
    const std::string text = Save(c.type);
    EXPECT_TRUE(Has(text, c.pixels)) << text;
    // An embedded picture replaces the reference, so the file name must not turn up anywhere.
    EXPECT_FALSE(Has(text, "pic.bmp"));
  }
  my_strcpy(tri->origLD.textureName, sizeof tri->origLD.textureName, "missing");
  const std::string text = Save(kOutVrml2);
  // A picture that cannot be read is not an error of the save. The writer must not fall back to
  // naming the file either, which is why ImageTexture is ruled out along with PixelTexture.
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_FALSE(Has(text, "PixelTexture") || Has(text, "ImageTexture")) << text;
  EXPECT_TRUE(Has(text, "textureTransform TextureTransform {"));
}
