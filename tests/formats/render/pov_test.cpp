#include <string>

#include "formats/render/rwpov.h"
#include "grid_fixture.h"
#include "render_fixture.h"

namespace {
class PovTest : public RenderTest {
protected:
  std::string Pov(const char* name = "m.pov") {
    return Written(kKindPov, name, [](const char* p, tag_DXF_DATA* f) { rwpov->Write_POV_File(p, f); });
  }
};

std::string Crlf(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
}  // namespace

TEST_F(PovTest, TwoLayersExactText) {
  Build_Model();
  core->povCamera = 0;
  core->uvOut = 1;
  core->vertexNormalsOut = 0;
  core->dropZerosOut = 1;
  const std::string expected =
      "// File produced by Vexamorph 3D\n\n#version 3.5;\n\n"
      "// Layer: Tri\n//\nmesh2 {\n  vertex_vectors {\n    3\n    <0, 0, 0>,\n    <1, 0, 0>,\n    <0, 0, 1>,\n  }\n"
      "  uv_vectors {\n    3\n    <0, 0>,\n    <0, 1>,\n    <1, 0>,\n  }\n"
      "  face_indices {\n    1\n    <0, 1, 2>,\n  }\n  uv_indices {\n    1\n    <0, 2, 1>,\n  }\n"
      "  texture {\n    pigment { uv_mapping image_map { jpeg \"Stone\" } }\n"
      "    finish { ambient rgb<0, 0, 0> diffuse 0.5 }\n  }\n\n}\n\n"
      "// Layer: Quad\n//\nmesh2 {\n  vertex_vectors {\n    4\n    <0, 1, 0>,\n    <2, 1, 0>,\n    <2, 1, 2>,\n"
      "    <0, 1, 2>,\n  }\n  face_indices {\n    2\n    <0, 1, 2>,\n    <2, 3, 0>,\n  }\n"
      "  texture {\n    pigment { color rgb<0, .5, 1> }\n    finish { ambient rgb<0, 0, 0> diffuse 0.5 }\n  }\n\n}\n\n";
  EXPECT_EQ(Pov(), Crlf(expected));
}
