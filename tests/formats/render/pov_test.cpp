/*
 * Checks the scene text that rwpov writes for the fixture model. Each test builds the model,
 * adjusts settings and layer data in core, puts a texture file on disk where one is wanted, and
 * then writes and inspects the text. The order matters: the texture's name and extension must be
 * set before Picture creates the file, and the file must exist before the scene is written, or the
 * layer falls back to its plain colour.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/render/rwpov.h"
#include "grid_fixture.h"
#include "render_fixture.h"

#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "io/iotypes.h"

namespace {
class PovTest : public RenderTest {
protected:
  std::string Pov(const char* name = "m.pov") {
    core->set.out.outputType = kOutPov;
    return Written(kKindPov, name, [](const char* p, tag_DXF_DATA* f) { rwpov->Write_POV_File(p, f); });
  }
  // The picture of layer Tri, there in the scene's folder or a folder below.
  void Picture(const std::string& folder = "") {
    tag_LAYERDATA& ld = LayerNamed("Tri")->origLD;
    const std::filesystem::path at = dir / folder;
    std::filesystem::create_directories(at);
    // The directory is stored with a closing slash, so that directory, name and extension can
    // simply be joined.
    my_strcpy(ld.textureDir, sizeof ld.textureDir, (at.string() + "/").c_str());
    // The stream is a temporary, so the file is closed by the end of the statement. Its content is
    // no real image, which means the type in the scene has to come from the extension.
    std::ofstream(at / (std::string(ld.textureName) + ld.textureExt)) << "picture";
  }
};

// Expects text with bare line feeds; a carriage return already there would be doubled.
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
  Picture();
  core->set.renderer.povCamera = 0;
  core->set.out.uvOut = 1;
  core->set.out.vertexNormalsOut = 0;
  core->set.out.dropZerosOut = 1;
  // Height is written as y, so the corner (0, 1, 0) of the triangle appears as <0, 0, 1>. Texture
  // coordinates have a list and indices of their own: <0, 2, 1> gives the second corner <1, 0> and
  // the third <0, 1>. Leading zeros are dropped from the quad's colour, while the 0.5 after
  // diffuse keeps its zero.
  const std::string expected =
      "// File produced by Vexamorph 3D\n\n#version 3.5;\n\n"
      "// Layer: Tri\n//\nmesh2 {\n  vertex_vectors {\n    3\n    <0, 0, 0>,\n    <1, 0, 0>,\n    <0, 0, 1>,\n  }\n"
      "  uv_vectors {\n    3\n    <0, 0>,\n    <0, 1>,\n    <1, 0>,\n  }\n"
      "  face_indices {\n    1\n    <0, 1, 2>,\n  }\n  uv_indices {\n    1\n    <0, 2, 1>,\n  }\n"
      "  texture {\n    pigment { uv_mapping image_map { jpeg \"Stone.JPG\" } }\n"
      "    finish { ambient rgb<0, 0, 0> diffuse 0.5 }\n  }\n\n}\n\n"
      "// Layer: Quad\n//\nmesh2 {\n  vertex_vectors {\n    4\n    <0, 1, 0>,\n    <2, 1, 0>,\n    <2, 1, 2>,\n"
      "    <0, 1, 2>,\n  }\n  face_indices {\n    2\n    <0, 1, 2>,\n    <2, 3, 0>,\n  }\n"
      "  texture {\n    pigment { color rgb<0, .5, 1> }\n    finish { ambient rgb<0, 0, 0> diffuse 0.5 }\n  }\n\n}\n\n";
  EXPECT_EQ(Pov(), Crlf(expected));
}

TEST_F(PovTest, CameraTransparencyAndEscapedNames) {
  Build_Model();
  core->set.renderer.povCamera = 1;
  core->set.out.uvOut = 0;
  core->set.out.dropZerosOut = 1;
  core->colorMap[256][0] = 255, core->colorMap[256][1] = core->colorMap[256][2] = 0;
  tag_DXF_LAYER* quad = LayerNamed("Quad");
  quad->origLD.transparency1 = 0.5f;
  // Outside text must not end a string or a comment of the scene language.
  my_strcpy(quad->name, sizeof quad->name, "Quad\n#fopen");
  tag_DXF_LAYER* tri = LayerNamed("Tri");
  my_strcpy(tri->origLD.textureName, sizeof tri->origLD.textureName, "a\"b\\c");
  // Called after the renaming, because the file must carry the name with the quote and the
  // backslash for the writer to find it.
  Picture();
  core->set.out.uvOut = 1;
  const std::string text = Pov();
  // Box (0, 0, 0) to (2, 2, 1): the camera a quarter height up, half a width across.
  EXPECT_NE(text.find("camera {\r\n  location <2, .75, -3>\r\n  look_at <1, .5, 1>\r\n}"), std::string::npos) << text;
  EXPECT_NE(text.find("background { color rgb<1, 0, 0> }"), std::string::npos);
  EXPECT_NE(text.find("pigment { color rgbt<0, .5, 1, .5> }"), std::string::npos);
  // The line break in the name becomes a blank. Left in, it would end the comment, and #fopen
  // would be read as a directive of the scene language.
  EXPECT_NE(text.find("// Layer: Quad #fopen\r\n"), std::string::npos);
  EXPECT_NE(text.find("image_map { jpeg \"a\\\"b\\\\c.JPG\" }"), std::string::npos) << text;
}

// "sys" and a bare name rendered nothing on Linux: the picture's own type,
// and its file named from the scene's folder; a picture that is not there
// would stop the whole scene, so its layer keeps its colour.
TEST_F(PovTest, PovRayPicturesNameTheirTypeAndFile) {
  Build_Model();
  core->set.out.uvOut = 1;
  tag_LAYERDATA& ld = LayerNamed("Tri")->origLD;
  // The folder appears relative to the scene file. An extension without a type of its own here,
  // such as .pcx, is written as sys.
  const struct {
    const char* ext;
    const char* line;
  } cases[] = {{".png", "image_map { png \"maps/Stone.png\" }"},
               {".bmp", "image_map { bmp \"maps/Stone.bmp\" }"},
               {".jpeg", "image_map { jpeg \"maps/Stone.jpeg\" }"},
               {".tif", "image_map { tiff \"maps/Stone.tif\" }"},
               {".pcx", "image_map { sys \"maps/Stone.pcx\" }"}};
  for (const auto& c : cases) {
    my_strcpy(ld.textureExt, sizeof ld.textureExt, c.ext);
    Picture("maps");
    const std::string text = Pov();
    EXPECT_NE(text.find(c.line), std::string::npos) << c.ext << "\n" << text;
  }
  // Picture is not called again, so no file of this name exists in the folder.
  my_strcpy(ld.textureName, sizeof ld.textureName, "Gone");
  const std::string text = Pov();
  EXPECT_EQ(text.find("image_map"), std::string::npos) << text;
  EXPECT_NE(text.find("pigment { color rgb<"), std::string::npos) << text;
}

TEST_F(PovTest, NothingToWrite) {
  core->quietMode = 0;
  Build_Model();
  // The chunks stay in the list handed to the writer; hiding the layers is what leaves nothing to
  // write.
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) l->display = 0;
  const std::string path = (dir / "none.pov").string();
  core->exportFileKind = kKindPov;
  rwpov->Write_POV_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(std::string(core->msgText), path + "\nNo data for output");
  // The refusal must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_NE(core->errorCount, 0);
}
