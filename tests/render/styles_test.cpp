// Pixels of the ten display styles, transparency, textures and masks, read
// from a memory surface.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "model/paged.h"
#include "render/render_fixture.h"
#include "render/render_settings.h"
#include "ui/my_bitmap.h"

namespace fs = std::filesystem;

namespace {

constexpr Rgb kBackground{0, 0, 80};
constexpr Rgb kWireEdge{255, 0, 255};   // 268
constexpr Rgb kWireFill{0, 255, 255};   // 269
constexpr Rgb kMultiFill{255, 128, 0};  // 270
constexpr Rgb kFlatEdge{128, 128, 255}; // 271
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

class Styles : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    SetColor(272, kBackground);
    SetColor(268, kWireEdge);
    SetColor(269, kWireFill);
    SetColor(270, kMultiFill);
    SetColor(271, kFlatEdge);
  }
  // Red square behind (y 1), green square in front (y -1) overlapping it in
  // x -0.5..0.5, a blue line above them, a yellow point row below.
  void BuildScene() {
    red = AddLayer("Red", 1, 0, 0);
    AddSquare(red, -2.5, -1.5, 0.5, 1.5, 1);
    green = AddLayer("Green", 0, 1, 0);
    AddSquare(green, -0.5, -1.5, 2.5, 1.5, -1);
    tag_DXF_LAYER* line = AddLayer("Line", 0, 0, 1);
    AddChunk(line, {{-2, 0, 2.2}, {2, 0, 2.2}}, {}, {{0, 1}});
    tag_DXF_LAYER* cloud = AddLayer("Cloud", 1, 1, 0);
    std::vector<std::array<double, 3>> points;
    for (int i = 0; i <= 16; ++i) points.push_back({-2 + 0.25 * i, 0, -2.2});
    AddChunk(cloud, points, {}, {});
    Finish();
  }
  // True when some pixel within `radius` of (x, y) matches the test.
  bool Around(std::array<int, 2> at, int radius, const std::function<bool(Rgb)>& test) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (test(Pixel(at[0] + dx, at[1] + dy))) return true;
    return false;
  }
  tag_DXF_LAYER *red = nullptr, *green = nullptr;
};

bool RedShaded(Rgb c) { return c.r > 40 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool GreenShaded(Rgb c) { return c.g > 40 && c.g > 2 * c.r && c.g > 2 * c.b; }

// What a style shows inside the red square, on its top edge, where the green
// square covers it, and on the line and the points.
struct StyleCase {
  int style;
  std::function<bool(Rgb)> inside, edge, overlap;
  Rgb lineColour, pointColour;
};

TEST_F(Styles, EachDisplayStyleShowsItsColours) {
  auto is = [](Rgb want) { return std::function<bool(Rgb)>([want](Rgb c) { return Near(c, want); }); };
  const auto background = is(kBackground);
  const StyleCase cases[] = {
      {0, background, background, background, kBlue, kYellow},
      {1, background, is(kRed), background, kBlue, kYellow},
      {2, background, is(kWireEdge), background, kWireEdge, kWireEdge},
      {3, is(kWireFill), is(kWireEdge), is(kWireFill), kWireEdge, kWireEdge},
      {4, background, is(kRed), background, kBlue, kYellow},
      {5, is(kMultiFill), is(kRed), is(kMultiFill), kBlue, kYellow},
      {6, RedShaded, is(kFlatEdge), GreenShaded, kBlue, kYellow},
      {7, RedShaded, RedShaded, GreenShaded, kBlue, kYellow},
      {8, RedShaded, RedShaded, GreenShaded, kBlue, kYellow},
      {9, RedShaded, is(kFlatEdge), GreenShaded, kBlue, kYellow},
  };
  BuildScene();
  const auto inside = WindowOf(-1.8, 1, 0.3), edge = WindowOf(-1.8, 1, 1.5), overlap = WindowOf(0, 0, 0);
  const auto onLine = WindowOf(-1, 0, 2.2), onPoint = WindowOf(-1, 0, -2.2);
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.style);
    core->set.render.oglDrawMode = c.style;
    m->displayListsDirty = 1;
    Draw();
    EXPECT_TRUE(c.inside(Pixel(inside[0], inside[1]))) << Pixel(inside[0], inside[1]);
    EXPECT_TRUE(Around(edge, 1, c.edge));
    EXPECT_TRUE(c.overlap(Pixel(overlap[0], overlap[1]))) << Pixel(overlap[0], overlap[1]);
    EXPECT_TRUE(Around(onLine, 1, [&](Rgb p) { return Near(p, c.lineColour); }));
    EXPECT_TRUE(Around(onPoint, 1, [&](Rgb p) { return Near(p, c.pointColour); }));
    EXPECT_TRUE(Near(Pixel(2, 2), kBackground));
  }
}

TEST_F(Styles, PointCloudStyleDrawsFaceCornersInTheLayerColour) {
  BuildScene();
  core->set.render.oglDrawMode = 0;
  Draw();
  EXPECT_TRUE(Around(WindowOf(-2.5, 1, -1.5), 1, [](Rgb p) { return Near(p, kRed); }));
}

TEST_F(Styles, TransparentLayerBlendsOverWhatIsBehindIt) {
  BuildScene();
  green->origLD.transparency1 = 0.4f;
  core->set.render.oglDrawMode = 7;
  Draw();
  // Over the red square both colours show; over the background the green is dimmed.
  const Rgb both = Pixel(WindowOf(0, 0, 0)[0], WindowOf(0, 0, 0)[1]);
  EXPECT_GT(both.r, 20);
  EXPECT_GT(both.g, 20);
  const auto alone = WindowOf(2, -1, 0);
  const Rgb dimmed = Pixel(alone[0], alone[1]);
  green->origLD.transparency1 = 0;
  Draw();
  const Rgb full = Pixel(alone[0], alone[1]);
  EXPECT_LT(dimmed.g, full.g);
  EXPECT_GT(dimmed.b, 10);  // the background shows through
}

class Textures : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    SetColor(272, kBackground);
    folder = fs::temp_directory_path() / ("vexa_render_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    core->set.render.textureModeReplace = 1;  // texels show their own colours
    core->set.render.oglDrawMode = 7;
  }
  void TearDown() override {
    RenderFixture::TearDown();
    fs::remove_all(folder);
  }
  // A 64 x 64 picture of four quadrants: lower left red, lower right green,
  // upper left blue, upper right white (colours as 0x00BBGGRR).
  std::string Picture(const char* name, uint32_t lowerLeft, uint32_t lowerRight, uint32_t upperLeft,
                      uint32_t upperRight) {
    TMy_Bitmap b(1);
    b.CreateBitmap(64, 64, pf24bit, bmDIB);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        b.SetPixel(x, y, y < 32 ? (x < 32 ? upperLeft : upperRight) : (x < 32 ? lowerLeft : lowerRight));
    const std::string path = (folder / name).string();
    EXPECT_EQ(b.SaveToFile(path.c_str()), 1);
    return path;
  }
  // A square with texture coordinates 0..1 across it, carrying the picture.
  tag_DXF_LAYER* TexturedSquare(const std::string& picture, const std::string& mask = "") {
    tag_DXF_LAYER* l = AddLayer("Textured", 1, 1, 1);
    tag_DXF_DATA* c = AddSquare(l, -2, -1.5, 2, 1.5, 0);
    const float uv[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}};
    for (int i = 0; i < 2; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      f->uvFlag = 1;
      tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
      for (int k = 0; k < 3; ++k) x->uv[k][0] = uv[i][k][0], x->uv[k][1] = uv[i][k][1];
    }
    SetPath(l->origLD.textureDir, l->origLD.textureName, l->origLD.textureExt, picture);
    if (!mask.empty()) SetPath(l->origLD.maskDir, l->origLD.maskName, l->origLD.maskExt, mask);
    return l;
  }
  static void SetPath(char* dir, char* name, char* ext, const std::string& path) {
    const fs::path p(path);
    my_strcpy(dir, 260, (p.parent_path().string() + "/").c_str());
    my_strcpy(name, 80, p.stem().string().c_str());
    my_strcpy(ext, 256, p.extension().string().c_str());
  }
  // The window pixel of texture coordinate (u, v) on the square.
  std::array<int, 2> AtUv(double u, double v) { return WindowOf(-2 + 4 * u, 0, -1.5 + 3 * v); }
  fs::path folder;
};

TEST_F(Textures, CoordinateZeroZeroShowsThePicturesLowerLeft) {
  TexturedSquare(Picture("quads.bmp", 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF));
  Finish();
  Draw();
  auto at = [&](double u, double v) { return Pixel(AtUv(u, v)[0], AtUv(u, v)[1]); };
  EXPECT_TRUE(Near(at(0.05, 0.05), {255, 0, 0})) << at(0.05, 0.05);
  EXPECT_TRUE(Near(at(0.95, 0.05), {0, 255, 0})) << at(0.95, 0.05);
  EXPECT_TRUE(Near(at(0.05, 0.95), {0, 0, 255})) << at(0.05, 0.95);
  EXPECT_TRUE(Near(at(0.95, 0.95), {255, 255, 255})) << at(0.95, 0.95);
}

TEST_F(Textures, BlackMaskPixelsAreTransparent) {
  const std::string picture = Picture("white.bmp", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
  const std::string mask = Picture("mask.bmp", 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF);
  TexturedSquare(picture, mask);
  Finish();
  Draw();
  EXPECT_TRUE(Near(Pixel(AtUv(0.25, 0.5)[0], AtUv(0.25, 0.5)[1]), kBackground));
  EXPECT_TRUE(Near(Pixel(AtUv(0.75, 0.5)[0], AtUv(0.75, 0.5)[1]), {255, 255, 255}));
}

TEST_F(Textures, MissingPictureShowsTheTestCard) {
  TexturedSquare((folder / "absent.png").string());
  core->set.render.useDefaultTexture = 1;
  Finish();
  Draw();
  // The card's pale face, away from its lines and letters.
  EXPECT_TRUE(Near(Pixel(AtUv(0.6, 0.6)[0], AtUv(0.6, 0.6)[1]), {255, 255, 192})) << Pixel(AtUv(0.6, 0.6)[0], AtUv(0.6, 0.6)[1]);
  EXPECT_EQ(m->oglTextureList->glTexture, 0u);
  // Without the default texture the square is drawn plain: lit white, no card colour.
  core->set.render.useDefaultTexture = 0;
  Draw();
  const Rgb plain = Pixel(AtUv(0.6, 0.6)[0], AtUv(0.6, 0.6)[1]);
  EXPECT_LT(std::abs(plain.r - plain.b), 20) << plain;
}

}  // namespace
