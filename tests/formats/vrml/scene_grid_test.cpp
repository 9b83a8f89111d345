// Elevation grids saved as VRML, X3D and Inventor: the grid forms, the
// grid texture coordinates and the callbacks the grid output calls.
#include <gtest/gtest.h>

#include <string>

#include "formats/kit/output_settings.h"
#include "formats/render/rwiv.h"
#include "formats/vrml/rwvrml.h"
#include "formats/vrml/rwx3d.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "scene_checks.h"

namespace {
// A 2-row, 3-column grid, x spacing 1 and y spacing 2, height 10 r + c + 1,
// its layer textured.
class SceneGridTest : public GridTest {
protected:
  void SetUp() override {
    GridTest::SetUp();
    tag_SANM_DATA* g = MakeGrid(2, 3, 1, 2, [](int r, int c) { return float(10 * r + c + 1); });
    my_strcpy(g->proxyLayer->origLD.textureName, sizeof g->proxyLayer->origLD.textureName, "land");
    my_strcpy(g->proxyLayer->origLD.textureExt, sizeof g->proxyLayer->origLD.textureExt, ".png");
    core->demStepIndex = 0;
    core->set.out.dropZerosOut = 1;
    core->set.out.uvOut = 1;
    core->set.out.texturePathOut = 0;
    core->set.out.noIndent = 0;
  }
  std::string Save(int type, const char* name) {
    core->set.out.outputType = type;
    core->exportFileKind = type == kOutX3d ? kKindX3d : type == kOutOpenInventor ? kKindOpenInventor : kKindVrml;
    const std::string path = Out(name);
    Writer_For_Kind(core->exportFileKind)(*core, path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0) << name;
    return Slurp(path);
  }
  static bool Has(const std::string& t, const std::string& w) { return t.find(w) != std::string::npos; }
};
}  // namespace

TEST_F(SceneGridTest, GridFormsAndTextureCoordinates) {
  const struct {
    int type;
    int elevationGrid;
    std::vector<std::string> has;
    std::vector<std::string> lacks;
  } cases[] = {
      // VRML97 grid form: heights, no coordIndex, solid whatever DoubleSided says.
      {kOutVrml2, 1,
       {"geometry ElevationGrid {", "texCoord TextureCoordinate {\r\n          point [\r\n            0 1, .5 1, 1 1, 0 0,\r\n",
        "height [", "xDimension 3\r\n", "xSpacing 1\r\n", "zDimension 2\r\n", "zSpacing 2\r\n", "solid TRUE",
        "url \"land.png\""},
       {"coordIndex", "solid FALSE", "normalIndex"}},
      // VRML 1.0 writes the same grid as a face set with its texture coordinates.
      {kOutVrml1, 1,
       {"IndexedFaceSet {", "TextureCoordinate2 {", "        0 0,\r\n", "textureCoordIndex [", "filename \"land.png\""},
       {"ElevationGrid"}},
      {kOutVrml2, 0, {"geometry IndexedFaceSet {", "texCoordIndex [", "            1 1,\r\n"}, {"height ["}},
      {kOutX3d, 1, {"<ElevationGrid", "height='", "xDimension='3'", "zSpacing='2'", "solid='TRUE'",
                    "<TextureCoordinate point='\r\n            0 1, .5 1, 1 1, 0 0,\r\n"},
       {"coordIndex"}},
      {kOutX3d, 0, {"<IndexedFaceSet", "coordIndex='", "texCoordIndex='", "            1 1,\r\n"}, {"height='"}},
      {kOutOpenInventor, 0,
       {"TextureCoordinate2 {\r\n      point [\r\n        0 0, .5 0, 1 0, 0 1,\r\n        .5 1, 1 1,\r\n",
        "textureCoordIndex [", "filename \"land.png\""},
       {"Normal {"}},
  };
  for (const auto& c : cases) {
    core->set.out.vrmlElevationGrid = core->set.out.x3dElevationGrid = c.elevationGrid;
    core->set.out.doubleSidedOut = 1;
    const std::string text = Save(c.type, c.type == kOutX3d ? "g.x3d" : c.type == kOutOpenInventor ? "g.iv" : "g.wrl");
    for (const auto& w : c.has) EXPECT_TRUE(Has(text, w)) << c.type << " wants " << w << "\n" << text;
    for (const auto& w : c.lacks) EXPECT_FALSE(Has(text, w)) << c.type << " has " << w << "\n" << text;
    if (c.type == kOutX3d) { EXPECT_EQ(scene_checks::Check_X3d(text), "") << text; }
    if (c.type == kOutOpenInventor) { EXPECT_EQ(scene_checks::Check_Inventor(text), "") << text; }
  }
}

// X3D checkers want the profile and version on the root: an ElevationGrid
// needs the Immersive profile, face sets do with Interchange.
TEST_F(SceneGridTest, X3dDocumentsNameProfileAndVersion) {
  for (int elevationGrid : {0, 1}) {
    core->set.out.x3dElevationGrid = elevationGrid;
    const std::string text = Save(kOutX3d, "p.x3d");
    const std::string root = std::string("<X3D profile=\"") + (elevationGrid ? "Immersive" : "Interchange") +
                             "\" version=\"3.0\">\r\n";
    EXPECT_TRUE(Has(text, root)) << text.substr(0, 300);
  }
}

// A texture frame one column wide has no extent: its coordinate is 0, not
// a division by zero.
TEST_F(SceneGridTest, OneColumnTextureFrameGivesZero) {
  core->currentModel->currentGrid->textureSizeU = 1;
  core->set.out.vrmlElevationGrid = 1;
  const std::string text = Save(kOutVrml2, "narrow.wrl");
  EXPECT_TRUE(Has(text, "0 1, 0 1, 0 1, 0 0,")) << text;
  EXPECT_FALSE(Has(text, "inf,") || Has(text, "nan")) << text;
}
