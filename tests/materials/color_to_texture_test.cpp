// Layer colours into a colour chart: cells in layer order, chart sizes, the
// shared last cell, the white and merge options, and paths that are no picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/picture_part.h"
#include "commands/commands_part.h"
#include "materials/materials_part.h"
#include "meshops/mesh_fixture.h"
#include "model/storage_part.h"
#include "support/files.h"
#include "ui/my_bitmap.h"

namespace {
class ColorToTextureTest : public MeshTest {
protected:
  void SetUp() override {
    MeshTest::SetUp();
    dir = Make_Scratch_Dir("color_to_texture");
    // The model was read from the scratch folder.
    my_strcpy(core->inputPath, sizeof core->inputPath, (dir / "model.obj").c_str());
  }
  void TearDown() override {
    MeshTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  // A layer of one triangle in the given colour.
  tag_DXF_LAYER* Colored(const std::string& name, float r, float g, float b) {
    tag_DXF_LAYER* l = Layer(name.c_str());
    l->origLD.colorRGB[0] = r, l->origLD.colorRGB[1] = g, l->origLD.colorRGB[2] = b;
    layerChunk[l] = Mesh(l, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    return l;
  }
  void Convert(const std::string& file, int size) {
    path = (dir / file).string();
    TCommandsPart::tag_COLOR_TEXTURE& o = core->Commands().ColorTexture();
    my_strcpy(o.path, sizeof o.path, path.c_str());
    o.size = size;
    core->Materials().Do_Convert_Layer_Color_To_Texture();
  }
  // The texture coordinates of a layer's triangle as the cell they lie in.
  std::pair<int, int> Cell(tag_DXF_LAYER* l, int side) {
    const tag_FACE_EXTRA& f = Face_Extra(layerChunk[l]->faces, 0);
    int column = -1, row = -1;
    for (int k = 0; k < 3; ++k) {
      const float u = f.uv[k][0] * side, v = f.uv[k][1] * side;
      const int c = int(u) / 8, r = int(v) / 8;
      // Inside the cell's inner 6 x 6 pixels.
      EXPECT_GE(u - 8 * c, 1.0f - 1e-3f);
      EXPECT_LE(u - 8 * c, 7.0f + 1e-3f);
      EXPECT_GE(v - 8 * r, 1.0f - 1e-3f);
      EXPECT_LE(v - 8 * r, 7.0f + 1e-3f);
      if (k == 0) column = c, row = r;
      EXPECT_EQ(c, column);
      EXPECT_EQ(r, row);
    }
    return {column, row};
  }
  // The colour (0x00BBGGRR) of the chart's pixel counted from the bottom left.
  uint32_t Pixel(int x, int yFromBottom) {
    TMy_Bitmap chart(1);
    EXPECT_TRUE(core->Pictures().Read_Bitmap(path.c_str(), &chart));
    return chart.GetPixel(x, chart.GetHeight() - 1 - yFromBottom);
  }
  // The bits a pixel of the BMP file written.
  int Bmp_Bits() {
    const std::string bytes = Read_File(path);
    return bytes.size() > 30 ? uint8_t(bytes[28]) | uint8_t(bytes[29]) << 8 : 0;
  }
  int Side() {
    TMy_Bitmap chart(1);
    return core->Pictures().Read_Bitmap(path.c_str(), &chart) ? chart.GetWidth() : 0;
  }

  std::filesystem::path dir;
  std::string path;
  std::map<tag_DXF_LAYER*, tag_DXF_DATA*> layerChunk;
};
}  // namespace

TEST_F(ColorToTextureTest, EachLayerPaintsItsCellAndMapsIntoIt) {
  tag_DXF_LAYER* red = Colored("Red", 1, 0, 0);
  tag_DXF_LAYER* green = Colored("Green", 0, 1, 0);
  core->Storage().Put_firstDXF_In_Layers();
  Convert("chart.PNG", 0);  // the extension in capitals is still a picture
  ASSERT_EQ(Side(), 64);
  EXPECT_EQ(Cell(red, 64), std::make_pair(0, 0));
  EXPECT_EQ(Cell(green, 64), std::make_pair(1, 0));
  EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(7, 7), 0x0000FFu);
  EXPECT_EQ(Pixel(8, 0), 0x00FF00u);
  EXPECT_EQ(Pixel(16, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(0, 8), 0xFFFFFFu);
  for (tag_DXF_LAYER* l : {red, green}) {
    EXPECT_EQ(l->hasTexels, 1);
    EXPECT_EQ(F(layerChunk[l], 0)->uvFlag, 1);
    EXPECT_STREQ(l->origLD.textureName, "chart");
    EXPECT_EQ(my_stricmp(l->origLD.textureExt, ".png"), 0) << l->origLD.textureExt;
    EXPECT_EQ(std::string(l->origLD.textureDir), dir.string() + "/");
    EXPECT_EQ(l->origLD.colorRGB[1], l == green ? 1.0f : 0.0f);  // white option off
  }
}

TEST_F(ColorToTextureTest, SizesRowsAndTheSharedLastCell) {
  // 66 layers: on an 8 x 8 chart the ninth starts the second row and the
  // 64th to 66th share the top-right cell, which shows the last one's colour.
  std::vector<tag_DXF_LAYER*> layers;
  for (int i = 0; i < 66; ++i) layers.push_back(Colored("L" + std::to_string(i), 0, 0, i == 65 ? 1.0f : 0.5f));
  core->Storage().Put_firstDXF_In_Layers();
  Convert("chart.png", 0);
  ASSERT_EQ(Side(), 64);
  EXPECT_EQ(Cell(layers[8], 64), std::make_pair(0, 1));
  for (int i : {63, 64, 65}) EXPECT_EQ(Cell(layers[size_t(i)], 64), std::make_pair(7, 7)) << i;
  EXPECT_EQ(Pixel(60, 60), 0xFF0000u);
  // The larger charts: 16, 32 and 64 cells a side, any other index the largest.
  const struct {
    int size, side;
  } kSizes[] = {{1, 128}, {2, 256}, {3, 512}, {7, 512}};
  for (const auto& k : kSizes) {
    Convert("chart.png", k.size);
    EXPECT_EQ(Side(), k.side) << k.size;
    EXPECT_EQ(Cell(layers[65], k.side), std::make_pair(65 % (k.side / 8), 65 / (k.side / 8))) << k.size;
  }
}

// A BMP chart of 400 colours was written with a 256-entry palette, every
// cell some levels off; written in 24 bits, each cell holds its layer's
// colour exactly. A chart of few colours still gets its exact palette.
TEST_F(ColorToTextureTest, BmpChartOf400ColoursKeepsEveryCell) {
  std::vector<tag_DXF_LAYER*> layers;
  // 400 colours: red and green step through a 20 x 20 grid of levels.
  const auto level = [](int i, int k) { return float(k == 0 ? i % 20 * 13 : k == 1 ? i / 20 * 13 : i * 7 % 256) / 255.0f; };
  for (int i = 0; i < 400; ++i)
    layers.push_back(Colored("L" + std::to_string(i), level(i, 0), level(i, 1), level(i, 2)));
  core->Storage().Put_firstDXF_In_Layers();
  Convert("chart.bmp", 2);
  TMy_Bitmap chart(1);
  ASSERT_TRUE(core->Pictures().Read_Bitmap(path.c_str(), &chart));
  ASSERT_EQ(chart.GetWidth(), 256);
  int wrong = 0;
  for (int i = 0; i < 400; ++i) {
    const auto [c, r] = Cell(layers[size_t(i)], 256);
    const uint32_t want = uint32_t(std::lround(level(i, 0) * 255)) | uint32_t(std::lround(level(i, 1) * 255)) << 8 |
                          uint32_t(std::lround(level(i, 2) * 255)) << 16;
    wrong += chart.GetPixel(8 * c + 3, chart.GetHeight() - 1 - (8 * r + 3)) != want;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Bmp_Bits(), 24);
  // Two colours and the white of the empty cells: 8 bits, exact.
  layerChunk.clear();
  core->Free_Object_Data_Memory();
  Colored("Red", 1, 0, 0);
  Colored("Blue", 0, 0, 1);
  core->Storage().Put_firstDXF_In_Layers();
  Convert("few.bmp", 0);
  EXPECT_EQ(Bmp_Bits(), 8);
  EXPECT_EQ(Pixel(8, 0), 0xFF0000u);
}

TEST_F(ColorToTextureTest, WhiteAndMergeOptions) {
  tag_DXF_LAYER* a = Colored("A", 0.2f, 0.4f, 0.6f);
  tag_DXF_LAYER* b = Colored("B", 0.9f, 0.1f, 0.1f);
  tag_DXF_LAYER* hidden = Colored("Hidden", 0.3f, 0.3f, 0.3f);
  hidden->display = 0;
  core->Storage().Put_firstDXF_In_Layers();
  TCommandsPart::tag_COLOR_TEXTURE& o = core->Commands().ColorTexture();
  o.white = 1;
  o.merge = 1;
  core->confirmMerge = 1;
  Convert("chart.bmp", 0);
  EXPECT_TRUE(ui.messages.empty());  // the merge asks nothing
  EXPECT_EQ(core->confirmMerge, 1);
  std::set<tag_DXF_LAYER*> shown;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer != hidden) shown.insert(c->layer);
  EXPECT_EQ(shown.size(), 1u);
  // The colours the chart was painted with are gone from the layers.
  for (tag_DXF_LAYER* l : {a, b}) {
    bool alive = false;
    for (tag_DXF_LAYER* x = m->firstLayer; x; x = x->next) alive = alive || x == l;
    if (!alive) continue;
    EXPECT_EQ(l->origLD.colorRGB[0], 1.0f);
    EXPECT_EQ(l->origLD.diffuse1, 1.0f);
  }
  EXPECT_EQ(hidden->origLD.colorRGB[0], 0.3f);
  EXPECT_EQ(hidden->hasTexels, 0);
  EXPECT_EQ(F(layerChunk[hidden], 0)->uvFlag, 0);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(ColorToTextureTest, PathsThatAreNoPictureChangeNothing) {
  tag_DXF_LAYER* l = Colored("Only", 1, 0, 0);
  core->Storage().Put_firstDXF_In_Layers();
  for (const char* file : {"chart.tga", "chart", ""}) {
    if (*file) {
      Convert(file, 0);
    } else {
      core->Commands().ColorTexture().path[0] = 0;
      core->Materials().Do_Convert_Layer_Color_To_Texture();
    }
    EXPECT_EQ(l->hasTexels, 0) << file;
    EXPECT_EQ(F(layerChunk[l], 0)->uvFlag, 0) << file;
    EXPECT_STREQ(l->origLD.textureName, "") << file;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // An elevation grid converts nothing either.
  m->demActive = 1;
  Convert("chart.png", 0);
  m->demActive = 0;
  EXPECT_EQ(l->hasTexels, 0);
}

namespace {
// A chart that cannot be written, or whose name does not fit a texture name,
// leaves every layer as it was and says why.
TEST_F(ColorToTextureTest, UnwritableChartOrOverlongNameChangesNoLayer) {
  tag_DXF_LAYER* l = Colored("Only", 1, 0, 0);
  my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, "old");
  core->Storage().Put_firstDXF_In_Layers();
  const std::string longName = std::string(80, 'n') + ".png";
  for (const std::string& file : {std::string("no_such_folder/chart.png"), longName}) {
    ui.messages.clear();
    Convert(file, 0);
    EXPECT_EQ(ui.messages.size(), 1u) << file;
    EXPECT_EQ(l->hasTexels, 0) << file;
    EXPECT_EQ(F(layerChunk[l], 0)->uvFlag, 0) << file;
    EXPECT_STREQ(l->origLD.textureName, "old") << file;
    EXPECT_FALSE(std::filesystem::exists(path)) << file;
  }
  // A name of 79 characters still fits.
  Convert(std::string(79, 'n') + ".png", 0);
  EXPECT_EQ(std::string(l->origLD.textureName), std::string(79, 'n'));
  EXPECT_EQ(l->hasTexels, 1);
}
}  // namespace
