// XAML output: the page and viewport documents, mesh lists, materials and
// grids, every document checked for well-formedness.
#include <cstring>
#include <filesystem>
#include <string>

#include "formats/animation/animation_settings.h"
#include "formats/animation/rwxaml.h"
#include "formats/kit/output_settings.h"
#include "io/iotypes.h"
#include "terrain/grid_fixture.h"
#include "writer_checks.h"
#include "xgl_fixture.h"

namespace {
// Model (0,0,0), (1,0,0), (0,1,0): XGL keeps y up, the model z up.
const char kXamlTriangle[] =
    "<WORLD><OBJECT><NAME>tri</NAME><MESH><MAT ID=\"0\"><DIFF>1,0.5,0</DIFF><AMB>0.2,0.2,0.2</AMB></MAT>"
    "<P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,0,-1</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH></OBJECT></WORLD>";

}  // namespace

// Each test loads a small XGL text with Read, changes options or layer data in place, then writes
// with Save and compares the text.
class XamlTest : public XglTest {
 protected:
  void SetUp() override {
    XglTest::SetUp();
    core->quietMode = 1;
    // A scale of 1 on each axis keeps written coordinates equal to the model's, so the tests can
    // compare them as plain text.
    for (double& s : core->outputScale) s = 1;
    core->exportFileKind = kKindXaml;
    core->set.out.outputType = kOutXaml;
  }
  // Gives the empty text when the writer made no file, which is how a test sees that nothing was
  // written.
  std::string Save(const std::string& name) {
    const std::string path = (dir / name).string();
    rwxaml->Write_XAML_File(path.c_str(), core->currentModel->firstDXF);
    return std::filesystem::exists(path) ? Slurp(path) : "";
  }
};

TEST_F(XamlTest, OneTrianglePageAndViewport) {
  Read(kXamlTriangle);
  ASSERT_EQ(Messages(), "");
  for (int k = 0; k < 3; ++k) Face(Chunks()[0], 0)->verts[k] = k;  // the reader stored them 2, 1, 0
  std::string text = Save("one.xaml");
  EXPECT_EQ(Check_Xml(text), "");
  // rfind from position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("<Page xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\"\r\n"
                       "  xmlns:x=\"http://schemas.microsoft.com/winfx/2006/xaml\" >\r\n  <DockPanel>\r\n",
                       0),
            0u)
      << text;
  // The writer turns model (x, y, z) into (x, z, -y): the third corner (0,1,0) comes out as
  // 0,0,-1.0.
  EXPECT_NE(text.find("Positions=\" 0,0,0 1.0,0,0 0,0,-1.0 \"\r\n"), std::string::npos) << text;
  // The stored corners 0, 1, 2 are expected in reverse order here.
  EXPECT_NE(text.find("TriangleIndices=\" 2,1,0 \"\r\n"), std::string::npos) << text;
  // Colour parts are scaled by 255 and cut, not rounded: 0.5 gives 127.5, so 7f; the ambient 0.2
  // gives 51, so 33.
  EXPECT_NE(text.find("<DiffuseMaterial Brush=\"#ff7f00\" AmbientColor=\"#333333\" />"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "<DirectionalLight"), 1);
  // Two hits are one element, since the searched text ends both its opening and its closing tag.
  EXPECT_EQ(Count(text, "Viewport3D.Triggers>"), 2);
  EXPECT_EQ(text.find("BackMaterial"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 9), "</Page>\r\n");

  // The second save uses the other root element, which is expected without lights, group transform
  // or triggers.
  core->set.anim.xamlRoot = 1;
  // A transparency of 0.25 leaves 0.75 opaque; 0.75 * 255 = 191.25 is cut to 191, the leading bf
  // of the brush below.
  Layer("tri")->origLD.transparency1 = 0.25f;
  Layer("tri")->origLD.twoSided = 1;
  text = Save("view.xaml");
  EXPECT_EQ(Check_Xml(text), "");
  EXPECT_EQ(text.rfind("<Viewport3D\r\n  Name=\"vpViewport\" xmlns=", 0), 0u) << text;
  EXPECT_EQ(text.find("Light"), std::string::npos);
  EXPECT_EQ(text.find("Model3DGroup.Transform"), std::string::npos);
  EXPECT_EQ(text.find("Viewport3D.Triggers"), std::string::npos);
  EXPECT_EQ(Count(text, "Brush=\"#bfff7f00\""), 2) << text;  // front and back
}

TEST_F(XamlTest, TextureListsAndEscapedImageSource) {
  Read(kXamlTriangle);
  tag_DXF_DATA* c = Chunks()[0];
  tag_DXF_LAYER* l = Layer("tri");
  l->hasTexels = 1;
  // An ampersand, quote or less-than sign left as it is would break the XML attribute that holds
  // the file name.
  my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, "rock&\"roll\"<1>");
  my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".png");
  const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, 0);
  ASSERT_NE(x, nullptr);
  std::memcpy(x->uv, uv, sizeof uv);
  Face(c, 0)->uvFlag = 1;
  core->set.out.uvOut = 1;
  core->set.out.vertexNormalsOut = 1;
  core->set.out.texturePathOut = 0;
  const std::string text = Save("tex.xaml");
  EXPECT_EQ(Check_Xml(text), "") << text;
  EXPECT_NE(text.find("ImageSource=\"rock&amp;&quot;roll&quot;&lt;1&gt;.png\""), std::string::npos) << text;
  const size_t pos = text.find("Positions=\""), nor = text.find("Normals=\""), tc = text.find("TextureCoordinates=\"");
  ASSERT_TRUE(pos != std::string::npos && nor != std::string::npos && tc != std::string::npos) << text;
  // Each list has a blank before every item and one before the closing quote, so three items make
  // four blanks and the count is blanks minus one.
  auto items = [&](size_t at) { return Count(text.substr(at, text.find("\r\n", at) - at), " ") - 1; };
  EXPECT_EQ(items(pos), 3);
  EXPECT_EQ(items(nor), 3);
  EXPECT_EQ(items(tc), 3);
}

TEST_F(XamlTest, NothingToWriteAndReadingRefused) {
  // The mesh has one point and no face, so no file may appear.
  Read("<WORLD><OBJECT><NAME>dots</NAME><MESH><P ID=\"0\">0,0,0</P><PT><PV1><PREF>0</PREF></PV1></PT></MESH>"
       "</OBJECT></WORLD>");
  EXPECT_EQ(Save("none.xaml"), "");
  core->quietMode = 0;
  ui.messages.clear();
  Reader_For_Kind(kKindXaml)(*core, "any.xaml");
  EXPECT_EQ(Messages(), "Reading XAML files: Not currently supported.\n");
}

class XamlGridTest : public GridTest {};

TEST_F(XamlGridTest, GridPositionsCoordinatesAndIndicesPair) {
  MakeGrid(3, 4, 1, 1, [](int r, int c) { return float(r + c); });
  tag_DXF_LAYER* layer = core->currentModel->currentGrid->proxyLayer;
  my_strcpy(layer->origLD.textureName, sizeof layer->origLD.textureName, "land");
  core->exportFileKind = kKindXaml;
  core->set.out.outputType = kOutXaml;
  core->set.out.uvOut = 1;
  // Step 2 over 4 columns and 3 rows keeps columns 0, 2, 3 and rows 0, 2: 6 vertices, 2 cells, 4
  // triangles. The last column stays although 3 is no multiple of 2.
  Step(2);
  const std::string path = Out("grid.xaml");
  rwxaml->Write_XAML_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  const std::string text = Slurp(path);
  EXPECT_EQ(Check_Xml(text), "");
  auto line = [&](const char* name) {
    const size_t at = text.find(name);
    return at == std::string::npos ? std::string() : text.substr(at, text.find("\r\n", at) - at);
  };
  // Commas stand for sizes: two in each x,y,z position, one in each texture pair and two in each
  // triangle.
  EXPECT_EQ(Count(line("Positions=\""), ","), 6 * 2);
  EXPECT_EQ(Count(line("TextureCoordinates=\""), ","), 6);
  EXPECT_EQ(Count(line("TriangleIndices=\""), ","), 4 * 2);
  EXPECT_EQ(line("Normals=\""), "");
  EXPECT_EQ(Count(text, "<GeometryModel3D>"), 1);
}
