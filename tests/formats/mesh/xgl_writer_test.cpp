/*
 * Writes models with Write_XGL_File, checks the text, then reads the file back and checks what
 * survived. A test builds its model by reading XGL text through the fixture, may change layers or
 * settings on the shared core, writes with WriteModel, looks at the bytes with Slurp or Inflate,
 * and calls Reread to replace the model by what was written. Exact pieces of text are compared as
 * well, because a writer and a reader that are wrong in the same way would still agree on a round
 * trip. Settings live on the core, so a value set for one write holds for the next in that test.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "app/conversion.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "geometry/geometry_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/texture_types.h"
#include "xgl_fixture.h"

namespace {
// The red object gives a chunk of 2 faces on 4 points and a line chunk of 2 points, the blue one a
// cloud of 2 points: 3 chunks, 8 vertexes and 2 faces in a Summary. P 3 has three different
// coordinates, so a swapped axis or a lost sign shows in it.
const char kModel[] =
    "<WORLD><OBJECT><NAME>red</NAME><MESH><MAT ID=\"0\"><DIFF>1,0,0</DIFF><AMB>0.5,0,0</AMB><ALPHA>0.75</ALPHA>"
    "<SHINE>64</SHINE></MAT>"
    "<P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,1,0</P><P ID=\"3\">1,2,3</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F>"
    "<F><FV1><PREF>1</PREF></FV1><FV2><PREF>3</PREF></FV2><FV3><PREF>2</PREF></FV3></F>"
    "<L><LV1><PREF>0</PREF></LV1><LV2><PREF>3</PREF></LV2></L></MESH></OBJECT>"
    "<OBJECT><NAME>blue</NAME><MESH><MAT ID=\"0\"><DIFF>0,0,1</DIFF></MAT><P ID=\"0\">5,5,5</P>"
    "<P ID=\"1\">6,5,5</P><PT><PV1><PREF>0</PREF></PV1></PT><PT><PV1><PREF>1</PREF></PV1></PT></MESH></OBJECT>"
    "</WORLD>";

// What must be equal before a write and after the reread. Positions, materials and corner order
// are not part of it, so the tests compare those separately.
struct Summary {
  std::string layers;
  int vertexes = 0, edges = 0, faces = 0, chunks = 0;
};
}  // namespace

class XglWriteTest : public XglTest {
protected:
  Summary Summarise() {
    Summary s;
    // Names are joined in list order, so a changed order shows as well as a lost name. Layers that
    // are off are skipped because the writer leaves them out, and they could not come back.
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      if (l->display) s.layers += std::string(l->name) + ";";
    for (tag_DXF_DATA* c : Chunks()) {
      s.vertexes += c->vertexCount;
      s.edges += c->edgeCount;
      s.faces += c->faceCount;
      ++s.chunks;
    }
    return s;
  }
  // Returns the path even when no file was made, which the check with all layers off relies on.
  // The output type stays set on the core after the call.
  std::string WriteModel(const std::string& name, int outputType) {
    std::string path = (dir / name).string();
    core->set.out.outputType = outputType;
    rwxgl->Write_XGL_File(path.c_str(), core->currentModel->firstDXF);
    return path;
  }
  // The model is freed first, so that the file is not read on top of the model it came from. Layer
  // and chunk pointers taken earlier must be looked up again afterwards. Messages are not cleared
  // here, so an empty Messages() after this call speaks for the write too.
  void Reread(const std::string& path) {
    core->Free_Object_Data_Memory();
    rwxgl->Read_XGL_File(path.c_str());
  }
};

TEST_F(XglWriteTest, XglAndZglRoundTripsKeepCountsNamesMaterialsAndPoints) {
  for (int zgl : {0, 1}) {
    core->Free_Object_Data_Memory();
    Read(kModel);
    ASSERT_EQ(Messages(), "");
    Summary before = Summarise();
    std::string path = WriteModel(zgl ? "out.zgl" : "out.xgl", zgl ? kOutZgl : kOutXgl);
    EXPECT_EQ(Messages(), "");
    std::string bytes = Slurp(path);
    ASSERT_FALSE(bytes.empty());
    std::string text = bytes;
    if (zgl) {
      bool ok = false;
      text = Inflate(bytes, &ok);
      EXPECT_TRUE(ok) << "not one complete zlib stream";
    }
    // The writer's words, then the world.
    EXPECT_EQ(text.rfind("<!-- File produced by " + std::string(core->producerName.c_str()) + " -->\r\n<WORLD>\r\n", 0),
              0u);
    EXPECT_NE(text.find("  <LIGHTING>\r\n"), std::string::npos);

    Reread(path);
    EXPECT_EQ(Messages(), "");
    Summary after = Summarise();
    EXPECT_EQ(after.layers, before.layers);
    EXPECT_EQ(after.vertexes, before.vertexes);
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.faces, before.faces);
    EXPECT_EQ(after.chunks, before.chunks);
    tag_DXF_LAYER* red = Layer("red");
    ASSERT_NE(red, nullptr);
    EXPECT_FLOAT_EQ(red->origLD.diffuseRGB[0], 1.0f);
    EXPECT_FLOAT_EQ(red->origLD.ambientRGB[0], 0.5f);
    // ALPHA is opacity and the layer holds transparency, so 0.75 comes back as 1 - 0.75 = 0.25.
    // SHINE 64 is 0.5 in the layer. Both are converted on the way out and again on the way in,
    // hence the tolerance.
    EXPECT_NEAR(red->origLD.transparency1, 0.25f, 1e-6);
    EXPECT_NEAR(red->origLD.shininess, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(Layer("blue")->origLD.diffuseRGB[2], 1.0f);
    // The same model points in the same corner order.
    for (tag_DXF_DATA* c : Chunks()) {
      if (c->layer != red || !c->faceCount) continue;
      // Reading reverses the corners of a face, which leaves the middle one in place. Corner 1 of
      // the second face is therefore still P 3, file (1,2,3), which is (1,-3,2) in the model: x
      // stays, y is the negated third coordinate and z is the second.
      tag_CONNECT* f = Face(c, 1);
      tag_FVECTOR* p = Vertex(c, f->verts[1]);
      EXPECT_DOUBLE_EQ(p->x, 1);
      EXPECT_DOUBLE_EQ(p->y, -3);
      EXPECT_DOUBLE_EQ(p->z, 2);
    }
  }
}

TEST_F(XglWriteTest, LayoutOptionsAndNamesStayWellFormed) {
  Read(kModel);
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
    if (std::string(l->name) == "red") my_strcpy(l->name, sizeof l->name, "a<b>&\"c'");
  // Without line breaks there is no indent either: the whole document is one line, and the two
  // searches below look for a leftover of each. The renamed layer holds the five characters that
  // XML needs escaped.
  core->set.mesh.xglNoReturn = 1;
  std::string text = Slurp(WriteModel("one.xgl", 34));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find("  <"), std::string::npos);
  EXPECT_NE(text.find("<NAME>a&lt;b&gt;&amp;&quot;c&apos;</NAME>"), std::string::npos);
  core->set.mesh.xglNoReturn = 0;
  // This option drops the leading spaces but keeps the line breaks, so MESH stands directly
  // between two CR LF pairs.
  core->set.out.noIndent = 1;
  text = Slurp(WriteModel("flat.xgl", 34));
  EXPECT_NE(text.find("\r\n<MESH>\r\n"), std::string::npos);
  EXPECT_EQ(text.find("  <"), std::string::npos);
  core->set.out.noIndent = 0;

  Reread((dir / "flat.xgl").string());
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(Summarise().faces, 2);  // the document stays readable
}

TEST_F(XglWriteTest, NormalsAreWrittenOnlyWhenAskedAndNothingWithoutLayers) {
  Read(kModel);
  std::string text = Slurp(WriteModel("plain.xgl", 34));
  EXPECT_EQ(text.find("<N ID"), std::string::npos);
  // With the option on, N elements are written and the corners name them by NREF; the reread below
  // shows that the extra elements do not cost a face.
  core->set.out.vertexNormalsOut = 1;
  text = Slurp(WriteModel("normals.xgl", 34));
  EXPECT_NE(text.find("<N ID=\"0\">"), std::string::npos);
  EXPECT_NE(text.find("<NREF>"), std::string::npos);
  Reread((dir / "normals.xgl").string());
  EXPECT_EQ(Summarise().faces, 2);

  // With no layer on there is nothing to write, and the writer must not leave an empty file
  // behind. The path is new in this test, so an earlier write cannot have made the file.
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) l->display = 0;
  std::string none = WriteModel("none.xgl", 34);
  EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(XglWriteTest, HierarchyIsWrittenAsNestedObjectsAndReadsBackInPlace) {
  Read(kModel);
  tag_DXF_LAYER* red = Layer("red");
  tag_DXF_LAYER* blue = Layer("blue");
  // The joint values are absolute model positions. The writer has to turn them into offsets from
  // the parent, which the two POSITION checks below work out.
  red->jointValues[0] = 1, red->jointValues[1] = 2, red->jointValues[2] = 3;
  blue->jointValues[0] = 5, blue->jointValues[1] = 5, blue->jointValues[2] = 5;
  TLayerTreeNode* root = core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, red);
  // A grouping node that carries no layer.
  TLayerTreeNode* group = core->Layers().LayerTreeDlg_LayersTree_AddChild(root, "group");
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(group, blue);
  Summary before = Summarise();
  core->set.out.hierarchyOutput = 1;
  std::string text = Slurp(WriteModel("tree.xgl", 34));
  EXPECT_EQ(core->set.out.hierarchyOutput, 1);
  // Red is the root, so its joint (1,2,3) goes out whole; the axis change (x, z, -y) makes it
  // 1,3,-2.
  EXPECT_NE(text.find("<POSITION>1.0,3.0,-2.0</POSITION>"), std::string::npos) << text.substr(0, 800);
  // Blue hangs under the group, which has no layer and so no joint, and is placed from red:
  // (5,5,5) - (1,2,3) = (4,3,2), written as 4,2,-3.
  EXPECT_NE(text.find("<POSITION>4.0,2.0,-3.0</POSITION>"), std::string::npos);

  Reread((dir / "tree.xgl").string());
  EXPECT_EQ(Messages(), "");
  Summary after = Summarise();
  EXPECT_EQ(after.layers, before.layers);
  EXPECT_EQ(after.faces, before.faces);
  EXPECT_EQ(after.vertexes, before.vertexes);
  for (tag_DXF_DATA* c : Chunks()) {
    if (c->layer != Layer("red") || !c->faceCount) continue;
    // The points must be back at their absolute places: the reader adds up the nested positions
    // that the writer took off. A position applied once too often, or not at all, would move this
    // point away from (1,-3,2).
    tag_FVECTOR* p = Vertex(c, Face(c, 1)->verts[1]);
    EXPECT_NEAR(p->x, 1, 1e-9);
    EXPECT_NEAR(p->y, -3, 1e-9);
    EXPECT_NEAR(p->z, 2, 1e-9);
  }
  for (tag_DXF_DATA* c : Chunks()) {
    if (c->layer == Layer("blue")) {
      EXPECT_NEAR(Vertex(c, 0)->x, 5, 1e-9);
    }
  }
}

namespace {
// Each POSITION of a hierarchy as "depth name x,y,z;", the name being that of
// the OBJECT it places, followed by the second P of the "leaf" layer.
std::string Placements(const std::string& text) {
  std::string out;
  for (size_t at = text.find("<POSITION>"); at != std::string::npos; at = text.find("<POSITION>", at + 1)) {
    // The depth is the indent in front of the tag at two spaces a level, so 8 spaces give 4. This
    // works only on output written with line breaks and indent.
    const size_t lineStart = text.rfind('\n', at) + 1;
    // The search for the name runs forward because the writer puts an object's transform before
    // its NAME. The 6 and the 10 below are the lengths of the opening NAME and POSITION tags.
    const size_t name = text.find("<NAME>", at) + 6;
    out += std::to_string((at - lineStart) / 2) + " " + text.substr(name, text.find("</NAME>", name) - name) + " " +
           text.substr(at + 10, text.find("</POSITION>", at) - at - 10) + ";";
  }
  // When there is no leaf layer, npos is handed on to p1 and the P 1 part is left out.
  const size_t leaf = text.find("<NAME>leaf</NAME>");
  const size_t p1 = leaf == std::string::npos ? leaf : text.find("<P ID=\"1\">", leaf);
  if (p1 != std::string::npos) out += " P1 " + text.substr(p1 + 10, text.find("</P>", p1) - p1 - 10);
  return out;
}
}  // namespace

TEST_F(XglWriteTest, HierarchyPlacesEachLayerRelativeToTheNearestWrittenParent) {
  // Three layers in a chain hip > mid > leaf; model z is the file's second
  // coordinate, so mid's point at -1 is the work area's lowest z.
  Read(
      "<WORLD><OBJECT><NAME>hip</NAME><MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,1,0</P>" +
      XglTriangle(0) +
      "</MESH></OBJECT><OBJECT><NAME>mid</NAME><MESH><P ID=\"0\">0,-1,0</P><P ID=\"1\">1,0,0</P>"
      "<P ID=\"2\">0,1,0</P>" +
      XglTriangle(0) +
      "</MESH></OBJECT><OBJECT><NAME>leaf</NAME><MESH><P ID=\"0\">4,9,-5</P><P ID=\"1\">5,9,-5</P>"
      "<P ID=\"2\">4,10,-5</P>" +
      XglTriangle(0) + "</MESH></OBJECT></WORLD>");
  ASSERT_EQ(Messages(), "");
  tag_DXF_LAYER* hip = Layer("hip");
  tag_DXF_LAYER* mid = Layer("mid");
  tag_DXF_LAYER* leaf = Layer("leaf");
  ASSERT_TRUE(hip && mid && leaf);
  // The lowest z is needed for the avatar that stands on the ground, and the check below makes
  // sure that it is -1 before the cases depend on it.
  core->Geometry().Calculate_dwgDXF_Min_Max();
  ASSERT_DOUBLE_EQ(core->currentModel->modelMin[2], -1);
  // Expected offsets in model axes: mid - hip = (1,2,2), written 1,2,-2, and leaf - mid = (2,1,4),
  // written 2,4,-1. The leaf's second point is (5,5,9) in the model, which is (1,0,0) from its
  // joint.
  const double joints[3][3] = {{1, 2, 3}, {2, 4, 5}, {4, 5, 9}};
  tag_DXF_LAYER* layers[3] = {hip, mid, leaf};
  for (int i = 0; i < 3; ++i) std::memcpy(layers[i]->jointValues, joints[i], sizeof joints[i]);
  // The calls run from the inside out: each returns the node that the next one hangs its layer
  // under, which gives the chain hip, mid, leaf.
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(
      core->Layers().LayerTreeDlg_LayersTree_AddChildObject(core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, hip), mid),
      leaf);

  struct Case {
    const char* what;
    int hierarchy, avatar, location;
    tag_DXF_LAYER* tagged;
    bool midOn;
    double scale[3];
    const char* expected;
  };
  // The avatar's location moves the root only; the layers below keep their offsets. On the ground,
  // hip's height is its joint z less the lowest z, 3 - (-1) = 4, and its other two coordinates
  // become 0. In the scaled case leaf is placed from hip: (4,5,9) - (1,2,3) = (3,3,6), times
  // (2,3,4) gives (6,9,24), written 6,24,-9.
  const Case cases[] = {
      {"hierarchy from the origin", 1, 0, 0, nullptr, true, {1, 1, 1},
       "4 hip 1.0,3.0,-2.0;6 mid 1.0,2.0,-2.0;8 leaf 2.0,4.0,-1.0; P1 1.0,0,0"},
      {"avatar with feet on the ground", 0, 1, 1, hip, true, {1, 1, 1},
       "4 hip 0,4.0,0;6 mid 1.0,2.0,-2.0;8 leaf 2.0,4.0,-1.0; P1 1.0,0,0"},
      {"avatar with the pelvis at the origin", 0, 1, 2, hip, true, {1, 1, 1},
       "4 hip 0,0,0;6 mid 1.0,2.0,-2.0;8 leaf 2.0,4.0,-1.0; P1 1.0,0,0"},
      // The leaf is placed from hip, still nested two levels below it.
      {"a layer that is off in the middle, scaled", 1, 0, 0, nullptr, false, {2, 3, 4},
       "4 hip 2.0,12.0,-6.0;8 leaf 6.0,24.0,-9.0; P1 2.0,0,0"},
      // The avatar's root is off: no avatar, and without hierarchy the layers go out flat.
      {"avatar whose tagged layer is off", 0, 1, 1, mid, false, {1, 1, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every layer's tag is set anew, since the layers are shared by the cases and a tag left from
    // the case before would give a second avatar root.
    for (tag_DXF_LAYER* l : layers) l->origLD.avTag = l == c.tagged ? 1 : 0;
    mid->display = c.midOn ? 1 : 0;
    core->set.out.hierarchyOutput = c.hierarchy;
    core->set.out.avatarOut = c.avatar;
    core->set.out.avatarLocation = c.location;
    std::memcpy(core->outputScale, c.scale, sizeof c.scale);
    // An output offset other than zero must not leak into the placements: hip is still expected at
    // 1,3,-2 in the first case. It also gives the memcmp below something to find changed if the
    // writer does not put it back.
    const double centre[3] = {0.5, -0.5, 0.25};
    std::memcpy(core->currentModel->drawingCentre, centre, sizeof centre);
    const std::string text = Slurp(WriteModel("avatar.xgl", 34));
    const std::string placed = Placements(text);
    if (*c.expected)
      EXPECT_EQ(placed, c.expected) << text.substr(0, 1500);
    else
      EXPECT_EQ(text.find("<POSITION>"), std::string::npos) << placed;
    EXPECT_EQ(text.find("<NAME>mid</NAME>") != std::string::npos, c.midOn);
    // The options and the work area's output offset are given back.
    EXPECT_EQ(core->set.out.hierarchyOutput, c.hierarchy);
    EXPECT_EQ(core->set.out.avatarOut, c.avatar);
    EXPECT_EQ(std::memcmp(core->currentModel->drawingCentre, centre, sizeof centre), 0);
  }
}

TEST_F(XglWriteTest, TexturesTravelInlineAndComeBack) {
  Read(
      "<WORLD><TEXTURE ID=\"3\"><TEXTURERGB WIDTH=\"2\" HEIGHT=\"1\">ff0010a0b0c0</TEXTURERGB></TEXTURE>"
      "<OBJECT><NAME>t</NAME><MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,1,0</P>"
      "<F><TEXTUREREF>3</TEXTUREREF><FV1><PREF>0</PREF><TC>0,0.25</TC></FV1><FV2><PREF>1</PREF><TC>1,0</TC></FV2>"
      "<FV3><PREF>2</PREF><TC>0,1</TC></FV3></F></MESH></OBJECT></WORLD>");
  ASSERT_EQ(Messages(), "");
  tag_DXF_LAYER* t = Layer("t");
  // The test sets this flag and the texture list by hand before the write. The listed path is in
  // upper case while the layer's texture is uv_image_1, so the picture has to be found without
  // regard to case.
  t->hasTexels = 1;
  tag_OGL_TEXTURE entry{};
  my_strcpy(entry.texturePath, sizeof entry.texturePath, "C:\\VEXA_EMBEDDED_IMAGE\\UV_IMAGE_1.PNG");
  core->currentModel->oglTextureList = &entry;
  std::string text = Slurp(WriteModel("tex.xgl", 34));
  // The entry is a local of this test, so it is unlinked before Reread frees the model that points
  // to it.
  core->currentModel->oglTextureList = nullptr;
  // The picture was read under ID 3 and goes out as 0: the writer numbers the textures itself, and
  // TEXTUREREF has to follow that number.
  EXPECT_NE(text.find("<TEXTURE ID=\"0\">\r\n    <TEXTURERGB WIDTH=\"2\" HEIGHT=\"1\">ff0010a0b0c0</TEXTURERGB>\r\n"),
            std::string::npos)
      << text.substr(0, 600);
  EXPECT_NE(text.find("<TEXTUREREF>0</TEXTUREREF>"), std::string::npos);
  EXPECT_NE(text.find("<TC>0,0.25</TC>"), std::string::npos);

  Reread((dir / "tex.xgl").string());
  EXPECT_EQ(Messages(), "");
  EXPECT_STREQ(Layer("t")->origLD.textureName, "uv_image_1");
  ASSERT_EQ(core->currentModel->embeddedImages.GetCount(), 1);
  auto* image = static_cast<tag_EMBEDDED_IMAGE_FILE*>(core->currentModel->embeddedImages.GetItem(0));
  // Rows are stored blue, green, red. The second pixel a0b0c0 fills bytes 3 to 5, so its red is
  // byte 5.
  EXPECT_EQ(image->bitmap->GetScanLine(0)[5], 0xA0);
  tag_DXF_DATA* c = Chunks()[0];
  // The file's first corner is the model's last, and v is turned over: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).uv[2][1], 0.75f);
}

// Faces with texture places and no TEXTUREREF name no picture: read as
// texture 0, a layer without a picture came back with another's.
TEST_F(XglWriteTest, CoordinatesWithoutATextureRefTakeNoOtherLayersPicture) {
  const std::string corners =
      "<FV1><PREF>0</PREF><TC>0,0.25</TC></FV1><FV2><PREF>1</PREF><TC>1,0</TC></FV2>"
      "<FV3><PREF>2</PREF><TC>0,1</TC></FV3></F></MESH></OBJECT>";
  const std::string points = "<P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,1,0</P>";
  Read("<WORLD><TEXTURE ID=\"0\"><TEXTURERGB WIDTH=\"1\" HEIGHT=\"1\">ff0010</TEXTURERGB></TEXTURE>"
       "<OBJECT><NAME>pic</NAME><MESH>" + points + "<F><TEXTUREREF>0</TEXTUREREF>" + corners +
       "<OBJECT><NAME>plain</NAME><MESH>" + points + "<F>" + corners + "</WORLD>");
  ASSERT_EQ(Messages(), "");
  // The same check runs on the model as first read and after each round trip, so a failure tells
  // which step gave plain the picture. The layers are looked up by name on each call because a
  // reread replaces them.
  auto expect_as_read = [&](const char* what) {
    EXPECT_STREQ(Layer("pic")->origLD.textureName, "uv_image_1") << what;
    EXPECT_STREQ(Layer("plain")->origLD.textureName, "") << what;
    for (tag_DXF_DATA* c : Chunks()) {
      if (c->layer == Layer("plain")) { EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).uv[2][1], 0.75f) << what; }
    }
  };
  expect_as_read("read");
  for (const int type : {int(kOutXgl), int(kOutZgl)}) {
    // Set again in each round, because Reread has built new layers. Plain gets the flag too, so
    // that its coordinates are written although it has no picture. The second round writes what
    // the first one read back.
    Layer("pic")->hasTexels = Layer("plain")->hasTexels = 1;
    tag_OGL_TEXTURE entry{};
    my_strcpy(entry.texturePath, sizeof entry.texturePath, "C:\\VEXA_EMBEDDED_IMAGE\\UV_IMAGE_1.PNG");
    core->currentModel->oglTextureList = &entry;
    const std::string path = WriteModel(type == kOutZgl ? "two.zgl" : "two.xgl", type);
    core->currentModel->oglTextureList = nullptr;
    Reread(path);
    ASSERT_EQ(Messages(), "");
    expect_as_read(type == kOutZgl ? "ZGL" : "XGL");
  }
}

// Rows longer than the writer's line buffer go out in pieces that join into
// the same digits, with and without alpha; every byte value appears. The
// ZGL of it inflates to the same text.
TEST_F(XglWriteTest, LongTextureRowsComeOutDigitForDigit) {
  for (const bool alpha : {false, true}) {
    core->Free_Object_Data_Memory();
    const int bytes = alpha ? 4 : 3;
    std::string digits;
    char two[3];
    for (int i = 0; i < 6000 * 2 * bytes; ++i) {
      // 37 is odd, so 256 values of i in a row give each byte value once. Adding i / 256 shifts
      // the pattern from one run to the next, so a piece that is lost, doubled or out of place
      // changes the digits. A row is 36000 digits without alpha and 48000 with it.
      std::snprintf(two, sizeof two, "%02x", (i * 37 + i / 256) & 0xFF);
      digits += two;
    }
    const std::string kind = alpha ? "TEXTURERGBA" : "TEXTURERGB";
    const std::string element = "<" + kind + " WIDTH=\"6000\" HEIGHT=\"2\">" + digits + "</" + kind + ">";
    Read("<WORLD><TEXTURE ID=\"0\">" + element +
         "</TEXTURE><OBJECT><NAME>t</NAME><MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,1,0</P>"
         "<F><TEXTUREREF>0</TEXTUREREF><FV1><PREF>0</PREF><TC>0,0</TC></FV1><FV2><PREF>1</PREF><TC>1,0</TC></FV2>"
         "<FV3><PREF>2</PREF><TC>0,1</TC></FV3></F></MESH></OBJECT></WORLD>");
    ASSERT_EQ(Messages(), "");
    Layer("t")->hasTexels = 1;
    core->set.out.noIndent = 1;
    const std::string text = Slurp(WriteModel("long.xgl", 34));
    // The search is exact, so it also holds the writer to lower case digits and to no break or
    // space between the two rows.
    EXPECT_NE(text.find(element), std::string::npos) << alpha << " " << text.substr(0, 400);
    bool whole = false;
    EXPECT_EQ(Inflate(Slurp(WriteModel("long.zgl", kOutZgl)), &whole), text);
    EXPECT_TRUE(whole);
  }
}

TEST_F(XglWriteTest, TextureListIsFilledAndCornersShareDistinctCoordinates) {
  // Two faces over one quad: corners 0 and 2 carry the same coordinates in both.
  Read(
      "<WORLD><TEXTURE ID=\"0\"><TEXTURERGB WIDTH=\"1\" HEIGHT=\"1\">102030</TEXTURERGB></TEXTURE>"
      "<OBJECT><NAME>q</NAME><MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">1,1,0</P>"
      "<P ID=\"3\">0,1,0</P>"
      "<F><TEXTUREREF>0</TEXTUREREF><FV1><PREF>0</PREF><TC>0,0</TC></FV1><FV2><PREF>1</PREF><TC>1,0</TC></FV2>"
      "<FV3><PREF>2</PREF><TC>1,1</TC></FV3></F>"
      "<F><TEXTUREREF>0</TEXTUREREF><FV1><PREF>0</PREF><TC>0,0</TC></FV1><FV2><PREF>2</PREF><TC>1,1</TC></FV2>"
      "<FV3><PREF>3</PREF><TC>0,1</TC></FV3></F></MESH></OBJECT></WORLD>");
  ASSERT_EQ(Messages(), "");
  Layer("q")->hasTexels = 1;
  // No list exists before the write, so the entry found afterwards was put there by the writer.
  // Its output index is the number that TEXTUREREF names.
  ASSERT_EQ(core->currentModel->oglTextureList, nullptr);
  core->set.out.noIndent = 1;
  std::string text = Slurp(WriteModel("quad.xgl", 34));
  tag_OGL_TEXTURE* entry = core->currentModel->oglTextureList;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->outputIndex, 0);
  EXPECT_NE(text.find("<TEXTURERGB WIDTH=\"1\" HEIGHT=\"1\">102030</TEXTURERGB>"), std::string::npos);
  // The first and the last match differ only if the reference occurs at least twice.
  EXPECT_NE(text.find("<TEXTUREREF>0</TEXTUREREF>"), text.rfind("<TEXTUREREF>0</TEXTUREREF>")) << "one per face";
  // Each corner's TC, in the written order of both faces, is its own coordinate pair.
  std::string tcs;
  for (size_t at = text.find("<TC>"); at != std::string::npos; at = text.find("<TC>", at + 1))
    tcs += text.substr(at + 4, text.find("</TC>", at) - at - 4) + ";";
  // The corners come out in the file's order, not the reversed order of the model, and v is turned
  // back. A mistake in sharing equal pairs would show here as the wrong pair at a corner.
  EXPECT_EQ(tcs, "0,0;1.0,0;1.0,1.0;0,0;1.0,1.0;0,1.0;");
  // The writer's own lists are gone afterwards.
  for (tag_DXF_DATA* c : Chunks()) EXPECT_EQ(Chunk_Extra(c).uvList, nullptr);

  Reread((dir / "quad.xgl").string());
  tag_DXF_DATA* c = Chunks()[0];
  // Corner 2 is the first corner in the file, with TC 0,0, so v is 1 - 0 = 1.
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 1).uv[2][0], 0.0f);
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 1).uv[2][1], 1.0f);
}

TEST_F(XglWriteTest, ColouredCloudIsWrittenAsOneObjectPerPen) {
  Read(kModel);
  tag_DXF_DATA* cloud = nullptr;
  for (tag_DXF_DATA* c : Chunks())
    if (c->layer == Layer("blue") && !c->edgeCount) cloud = c;
  ASSERT_NE(cloud, nullptr);
  core->Storage().Alloc_Cloud_Colors(cloud);
  ASSERT_NE(cloud->cloudColors, nullptr);
  // The two points get different pens, so the cloud has to be split into two objects, named after
  // pens 007 and 250.
  Get_Cloud_Color(cloud->cloudColors, 0)->pen = 7;
  Get_Cloud_Color(cloud->cloudColors, 1)->pen = 250;
  core->set.out.savePointCloud = 1;
  core->set.out.vColorDivide = 1;
  const int layersBefore = core->currentModel->layerCount;
  std::string text = Slurp(WriteModel("cloud.xgl", 34));
  // The split is undone: the work area is as it was.
  EXPECT_EQ(core->currentModel->layerCount, layersBefore);
  EXPECT_EQ(Layer("blue")->display, 1);
  EXPECT_EQ(text.find("<NAME>blue</NAME>"), std::string::npos);

  Reread((dir / "cloud.xgl").string());
  EXPECT_EQ(Messages(), "");
  std::string layers;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) layers += std::string(l->name) + ";";
  // The list takes in layers that are off too. The two pen layers stand where blue was, behind
  // red, in rising pen order.
  EXPECT_EQ(layers, "red;Cloud_Color_007;Cloud_Color_250;") << text.substr(0, 400);
  int points = 0;
  for (tag_DXF_DATA* c : Chunks())
    if (c->layer == Layer("Cloud_Color_250")) {
      ASSERT_EQ(c->vertexCount, 1);
      // Point 1 of the cloud had pen 250 and file position (6,5,5), so x tells whether the point
      // went to the right pen.
      EXPECT_DOUBLE_EQ(Vertex(c, 0)->x, 6);
      points += c->vertexCount;
    }
  // Without this count the loop would pass when no chunk lies on that layer.
  EXPECT_EQ(points, 1);
}

TEST_F(XglWriteTest, ConversionsThroughTheDispatchKeepEveryFace) {
  const std::string sample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";
  const std::string xgl = (dir / "house.xgl").string(), zgl = (dir / "house.zgl").string();
  std::string totals, error, expected;
  // An output of "-" gives the totals of the model as read, which is the measure for the rest. The
  // sample then goes to XGL, from there to ZGL, and the ZGL is read once more, so a face lost in
  // any of these steps changes the totals.
  ASSERT_EQ(Vexa_Convert(*core, sample.c_str(), "-", 0, &expected, &error), 0) << error;
  ASSERT_EQ(Vexa_Convert(*core, sample.c_str(), xgl.c_str(), 34, &totals, &error), 0) << error;
  ASSERT_EQ(Vexa_Convert(*core, xgl.c_str(), zgl.c_str(), kOutZgl, &totals, &error), 0) << error;
  EXPECT_EQ(totals, expected);
  ASSERT_EQ(Vexa_Convert(*core, zgl.c_str(), "-", 0, &totals, &error), 0) << error;
  EXPECT_EQ(totals, expected);
  bool ok = false;
  // The inflated text is not needed; the flag tells whether the file is one complete zlib stream.
  Inflate(Slurp(zgl), &ok);
  EXPECT_TRUE(ok);
}
