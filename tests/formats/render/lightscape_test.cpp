#include <string>

#include "formats/render/rwlp.h"
#include "render_fixture.h"

namespace {
class LightscapeTest : public RenderTest {
protected:
  std::string Lp(const char* name) {
    return Written(kKindLightscape, name, [](const char* p, tag_DXF_DATA* f) { rwlp->Write_LP_File(p, f); });
  }
  static std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find(from);
    if (a == std::string::npos) return "";
    return text.substr(a, text.find(to, a) - a);
  }
};
}  // namespace

TEST(LightscapeValues, AttributeFlagsAndRefraction) {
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
  core->uvOut = 1;
  core->quadFace = 1;
  core->lightscapeOutputAsBlock = 0;
  core->lightscapeLengthUnits = 0;  // millimetres: coordinates shrink a thousand times
  const double scale = core->outputScale[0];
  const std::string path = (dir / "m.lp").string();
  const std::string text = Lp("m.lp");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(core->outputScale[0], scale);
  EXPECT_EQ(text.rfind("\r\nLightscape Prep (V5)\r\n\r\nModel File: " + path + "\r\n", 0), 0u);
  EXPECT_NE(text.find("unitsLength:\tMillimeters\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nEntity:\r\n\tFlags: 0x4\r\n\tLayer: TRI\r\n"), std::string::npos);
  // The textured triangle on z = 0: axis 2, a triangle, texture coordinates.
  const std::string tri = Between(text, "\tLayer: TRI\r\n\tAttr: TRI\r\n\tPolygon:", "Plane EQ");
  EXPECT_NE(tri.find("\t\tFlags: 0x816\r\n"), std::string::npos) << tri;
  EXPECT_NE(tri.find("\t\tPnt1: 0 0.001 0 "), std::string::npos) << tri;
  // The quad is one four-point entity, corners reversed.
  const std::string quad = Between(text, "\tLayer: QUAD\r\n\tAttr: QUAD\r\n\tPolygon:", "Plane EQ");
  EXPECT_NE(quad.find("Pnt4: 0 0 0.001\r\n"), std::string::npos) << quad;
  EXPECT_NE(quad.find("Pnt1: 0 0.002 0.001\r\n"), std::string::npos) << quad;
  EXPECT_NE(text.find("\tAttr: QUAD\r\n\t\tFlags: 0x1\r\n\t\tDiffuse: 0 0.5 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\tTexture: Stone.JPG\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}

TEST_F(LightscapeTest, BlockFile) {
  Build_Model();
  core->uvOut = 0;
  core->lightscapeOutputAsBlock = 1;
  core->lightscapeCenterBlock = 0;
  core->lightscapeLengthUnits = 2;
  const std::string path = (dir / "part.blk").string();
  const std::string text = Lp("part.blk");
  EXPECT_EQ(text.rfind("\r\nBlock Table: " + path + "\r\n\r\nLightscape Texture Table (V3)", 0), 0u);
  EXPECT_EQ(text.find("Lightscape Prep"), std::string::npos);
  EXPECT_NE(text.find("Attribute Table: Temp Attr Table\r\n\tAttr: TRI"), std::string::npos);
  EXPECT_NE(text.find("Block Table:\r\n\tBlock: part\r\n\t\tFlags: 0x0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t\tEntity:\r\n\t\t\tFlags: 0x4\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t\t\tFlags: 0x6\r\n"), std::string::npos);  // untextured triangle on z = 0
  EXPECT_EQ(text.substr(text.size() - 17), "\r\nTable End\r\n\r\n\r\n");
}
