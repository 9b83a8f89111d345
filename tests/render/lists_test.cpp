// The display-list chains, rebuilding only dirty layers, texture sizes,
// filmstrips, the error drain and the refusals of the context start.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/flat_normal.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "render/render_fixture.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "ui/my_bitmap.h"

namespace {

using Lists = RenderFixture;

int ChainCount(const tag_DXF_LAYER* l, int kind) { return l->displayLists[kind - 1].count; }

TEST_F(Lists, ALayerOf120000TrianglesMakesThreeLists) {
  tag_DXF_LAYER* l = AddLayer("Big", 1, 0, 0);
  AddChunk(l, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<std::array<int, 3>>(120000, {0, 1, 2}),
           {{0, 1}});
  Finish();
  Draw();
  EXPECT_EQ(ChainCount(l, kList3D), 3);
  EXPECT_EQ(l->displayLists[0].next, nullptr);  // three names fit the first block of ten
  for (const std::string& text : ui.status) EXPECT_EQ(text.find("Building"), std::string::npos) << text;
}

// A rebuild of a quarter of a million triangles reports its progress in the
// status bar and clears it when done.
TEST_F(Lists, ALargeRebuildShowsItsProgress) {
  tag_DXF_LAYER* l = AddLayer("Big", 1, 0, 0);
  AddChunk(l, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<std::array<int, 3>>(250000, {0, 1, 2}),
           {{0, 1}});
  Finish();
  ui.status.clear();
  Draw();
  EXPECT_EQ(ChainCount(l, kList3D), 5);
  std::vector<std::string> shown;
  for (const std::string& text : ui.status)
    if (text.rfind("Building Display Lists:", 0) == 0) shown.push_back(text);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "Building Display Lists:   0 % complete");
  EXPECT_GE(shown.size(), 3u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));  // "  0 %" < " 26 %" < " 52 %"
  EXPECT_EQ(ui.status.back(), "");
}

TEST_F(Lists, ChainGrowsByBlocksAndAFreshListReplacesIt) {
  tag_DXF_LAYER* l = AddLayer("Chain", 1, 0, 0);
  Finish();
  ASSERT_TRUE(gl->Main().MakeCurrent());
  tag_OGL_DISPLAY_LIST* chain = &l->displayLists[0];
  for (int i = 0; i < 25; ++i) vexaogl->Get_ListName(chain, i);
  EXPECT_EQ(chain->count, 25);
  ASSERT_NE(chain->next, nullptr);
  ASSERT_NE(chain->next->next, nullptr);
  EXPECT_NE(chain->next->next->names[4], 0u);
  const uint32_t id = vexaogl->Get_ListName(chain, 0);
  EXPECT_EQ(chain->count, 1);
  EXPECT_EQ(chain->names[0], id);
  EXPECT_EQ(chain->next, nullptr);
  EXPECT_EQ(vexaogl->Get_ListName_NewList(l, 0, 0), 0u);
  EXPECT_EQ(vexaogl->Get_ListName_NewList(l, 13, 0), 0u);
  vexaogl->Free_DisplayList(l);
  EXPECT_EQ(vexaogl->Is_ListName_3D(l), 0);
}

// Three squares of one layer, left to right: plain, red corners, plain. A
// face without colours takes the colour current where it is sent: before
// the layer's first coloured face the one set for the layer, after it the
// last one sent; the faces' arrays go with their lists.
TEST_F(Lists, UncolouredFacesTakeTheColourCurrentWhereTheyAreSent) {
  tag_DXF_LAYER* l = AddLayer("Mixed", 1, 1, 1);
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> faces;
  for (int s = 0; s < 3; ++s) {
    const double x = -3 + 2 * s;
    const int v = int(points.size());
    points.insert(points.end(), {{x, 0, -0.8}, {x + 1.6, 0, -0.8}, {x + 1.6, 0, 0.8}, {x, 0, 0.8}});
    faces.push_back({v, v + 1, v + 2});
    faces.push_back({v + 2, v + 3, v});
  }
  tag_DXF_DATA* c = AddChunk(l, points, faces, {{0, 1}, {4, 5}, {8, 9}});
  for (int f = 2; f < 4; ++f) {
    Get_Connect(c->faces, f)->vColorFlag = 1;
    tag_FACE_COLOURS* colours = Face_Colours_Set(c->faces, f);
    for (auto& corner : *colours) corner[0] = 1, corner[1] = corner[2] = 0, corner[3] = 1;
  }
  Finish();
  core->set.render.oglDrawMode = kStyleFlat;
  Draw();
  const auto left = WindowOf(-2.2, 0, 0), middle = WindowOf(-0.2, 0, 0), right = WindowOf(1.8, 0, 0);
  const Rgb red{255, 0, 0};
  EXPECT_TRUE(Near(Pixel(middle[0], middle[1]), red)) << Pixel(middle[0], middle[1]);
  EXPECT_TRUE(Near(Pixel(right[0], right[1]), red)) << Pixel(right[0], right[1]);
  EXPECT_TRUE(Near(Pixel(left[0], left[1]), {255, 255, 255})) << Pixel(left[0], left[1]);
  EXPECT_FALSE(vexaogl->listArrays.empty());
  vexaogl->Free_DisplayList(l);
  EXPECT_TRUE(vexaogl->listArrays.empty());
}

// A list's flat faces are drawn in runs of one normal, without a normal a
// corner: squares of three tilts, their faces mixed in one layer, shade as
// each does in a layer of its own.
TEST_F(Lists, FacesDrawnByRunsOfOneNormalKeepTheirShade) {
  auto tilted = [](double x, double angle) {
    const double c = std::cos(angle) * 0.8, s = std::sin(angle) * 0.8;
    return std::vector<std::array<double, 3>>{{x - 0.8, -s, -c}, {x + 0.8, -s, -c}, {x + 0.8, s, c}, {x - 0.8, s, c}};
  };
  const double xs[3] = {-2.5, 0, 2.5}, angles[3] = {0, 0.7, -1.0};
  tag_DXF_LAYER* mixed = AddLayer("Mixed", 1, 1, 1);
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> faces;
  for (int k = 0; k < 3; ++k) {
    const auto square = tilted(xs[k], angles[k]);
    points.insert(points.end(), square.begin(), square.end());
  }
  for (int half = 0; half < 2; ++half)
    for (int k = 0; k < 3; ++k) faces.push_back(half ? std::array<int, 3>{4 * k + 2, 4 * k + 3, 4 * k} : std::array<int, 3>{4 * k, 4 * k + 1, 4 * k + 2});
  AddChunk(mixed, points, faces, {{0, 1}});
  tag_DXF_LAYER* alone[3];
  for (int k = 0; k < 3; ++k) {
    alone[k] = AddLayer(("Alone" + std::to_string(k)).c_str(), 1, 1, 1);
    AddChunk(alone[k], tilted(xs[k], angles[k]), {{0, 1, 2}, {2, 3, 0}}, {{0, 1}});
    alone[k]->display = 0;
  }
  Finish();
  core->set.render.oglDrawMode = kStyleFlat;
  Draw();
  std::array<int, 2> at[3];
  Rgb shade[3];
  for (int k = 0; k < 3; ++k) at[k] = WindowOf(xs[k], 0, 0), shade[k] = Pixel(at[k][0], at[k][1]);
  ASSERT_FALSE(Near(shade[0], shade[1]));
  ASSERT_FALSE(Near(shade[1], shade[2]));
  bool runs = false;
  for (const auto& [id, arrays] : vexaogl->listArrays) runs = runs || (arrays.corners == 18 && arrays.normals.empty());
  EXPECT_TRUE(runs);
  mixed->display = 0;
  for (tag_DXF_LAYER* l : alone) l->display = 1;
  core->Layers().Count_displayLayers();
  m->displayListsDirty = 1;
  Draw();
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Near(Pixel(at[k][0], at[k][1]), shade[k])) << k << " " << shade[k];
}

// The normal a list's arrays draw corner i with: its own, or its run's.
std::array<float, 3> NormalAt(const TVexaOGL::TListArrays& a, int i) {
  if (!a.normals.empty()) return {a.normals[size_t(i) * 3], a.normals[size_t(i) * 3 + 1], a.normals[size_t(i) * 3 + 2]};
  size_t r = 0;
  while (r < a.runEnds.size() && a.runEnds[r] <= i) ++r;
  if (r == a.runEnds.size()) return {NAN, NAN, NAN};
  return {a.runNormals[r * 3], a.runNormals[r * 3 + 1], a.runNormals[r * 3 + 2]};
}

// The unit normal of the triangle at corner i of the arrays, as a flat face is shaded.
std::array<float, 3> FlatNormalAt(const TVexaOGL::TListArrays& a, int i) {
  const float* p = &a.xyz[size_t(i) * 3];
  const double b[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]}, c[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
  const double n[3] = {c[1] * b[2] - c[2] * b[1], c[2] * b[0] - c[0] * b[2], c[0] * b[1] - c[1] * b[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  return {float(n[0] / length), float(n[1] / length), float(n[2] / length)};
}

// Flat faces whose normals outnumber the runs a list takes, and flat faces
// sent before faces with normals of their own: every corner is drawn with
// its face's normal, whichever way the arrays end up holding them.
TEST_F(Lists, EveryCornerKeepsItsFacesNormalWhenRunsGiveOut) {
  struct Case {
    const char* name;
    int tilts;        // flat faces, each of its own tilt
    bool ownNormals;  // then a square whose corners carry (0.6, -0.8, 0)
  };
  const Case cases[] = {{"seventy tilts", 70, false}, {"flat faces, then own normals", 3, true}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    if (&t != cases) TearDown(), SetUp();
    tag_DXF_LAYER* l = AddLayer("Tilts", 1, 1, 1);
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> faces;
    for (int k = 0; k < t.tilts; ++k) {
      const double x = -3 + 6.0 * k / t.tilts, lean = 0.02 * (k + 1);
      const int v = int(points.size());
      points.insert(points.end(), {{x, 0, -1}, {x + 0.08, lean, -1}, {x + 0.04, 0, 1}});
      faces.push_back({v, v + 1, v + 2});
    }
    AddChunk(l, points, faces, {{0, 1}});
    if (t.ownNormals) {
      tag_DXF_DATA* c = AddSquare(l, -1, -1, 1, 1, 0);
      c->hasNormals = 1;
      for (int f = 0; f < 2; ++f)
        for (auto& n : Face_Extra_Set(c->faces, f)->normals) n[0] = 0.6f, n[1] = -0.8f, n[2] = 0;
    }
    Finish();
    core->set.render.oglDrawMode = t.ownNormals ? kStyleSmooth : kStyleFlat;
    Draw();
    const int corners = 3 * t.tilts + (t.ownNormals ? 6 : 0);
    const TVexaOGL::TListArrays* arrays = nullptr;
    for (const auto& [id, a] : vexaogl->listArrays)
      if (a.corners == corners) arrays = &a;
    ASSERT_NE(arrays, nullptr);
    int flat = 0, own = 0;
    for (int i = 0; i < corners; i += 3) {
      // (0.6, -0.8, 0) in the model is (0.6, 0, 0.8) in the view.
      const auto at = NormalAt(*arrays, i), face = FlatNormalAt(*arrays, i);
      if (std::fabs(at[0] - 0.6f) < 1e-6 && std::fabs(at[2] - 0.8f) < 1e-6) {
        ++own;
        continue;
      }
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(at[k], face[k], 1e-5) << "corner " << i;
      ++flat;
    }
    EXPECT_EQ(flat, t.tilts);
    EXPECT_EQ(own, t.ownNormals ? 2 : 0);
  }
}

// Plain faces go into the arrays bit for bit as the general conversions make
// them: each coordinate as my_double_to_float gives it, each face's normal as
// Flat_Normal does, and the list's box as noting its corners one by one
// leaves it, 0 or -0 as it came first. Squares turning from one normal to the
// next (runs), faces whose normals outnumber the runs, coordinates about the
// clamp's limits, cross products of every size, a NaN, a missing vertex.
TEST_F(Lists, PlainFacesKeepCoordinatesNormalsAndBoxBitForBit) {
  using Point = std::array<double, 3>;
  using Face = std::array<int, 3>;
  // First, corners whose smallest or largest value is 0 and -0 on each axis, in both orders.
  auto ties = [](std::vector<Point>& points, std::vector<Face>& faces) {
    points = {{0, 0, 0}, {-0.0, -0.0, -0.0}, {1, 1, -1}};
    faces = {{0, 1, 2}, {1, 0, 2}};
  };
  // The six sides of a box from (-0, -0, -0) to s, two triangles each, taken side after side.
  auto box = [](double s, std::vector<Point>& points, std::vector<Face>& faces) {
    const int v = int(points.size());
    for (int k = 0; k < 8; ++k) points.push_back({k & 1 ? s : -0.0, k & 2 ? s : -0.0, k & 4 ? s : -0.0});
    const Face sides[6][2] = {{{0, 1, 3}, {0, 3, 2}}, {{4, 6, 7}, {4, 7, 5}}, {{0, 4, 5}, {0, 5, 1}},
                              {{2, 3, 7}, {2, 7, 6}}, {{0, 2, 6}, {0, 6, 4}}, {{1, 5, 7}, {1, 7, 3}}};
    for (int half = 0; half < 2; ++half)
      for (const auto& side : sides) faces.push_back({v + side[half][0], v + side[half][1], v + side[half][2]});
  };
  // Every ordered triple of the points given.
  auto all = [](const std::vector<Point>& given, std::vector<Point>& points, std::vector<Face>& faces) {
    const int v = int(points.size()), n = int(given.size());
    points.insert(points.end(), given.begin(), given.end());
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
          if (i != j && j != k && i != k) faces.push_back({v + i, v + j, v + k});
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<Point>&, std::vector<Face>&)> more;
  };
  const Case cases[] = {
      {"boxes of every size",
       [&](auto& p, auto& f) {
         for (double s : {1.0, 1e-8, 1e-7, 1e75, 1e77, 1e78}) box(s, p, f);
       }},
      {"about the clamp's limits",
       [&](auto& p, auto& f) {
         all({{0, 0, 0}, {1e-7, 0, 0}, {0, 0, 1.5e-7}, {1e76, 3, 0}, {0, 3, 1e78}, {3.1e38, 1, 1}, {1, -3.2e38, 1},
              {2.5e-37, 1, 1}, {1, 1, -2e-37}, {3e-37, 1, 1}, {1, -1e-300, 1}, {4.9e-324, 1, 1}, {0.3, -0.7, 2.5}},
             p, f);
       }},
      {"a NaN among plain points",
       [&](auto& p, auto& f) {
         all({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {std::nan(""), 1, 2}, {0.3, -0.7, 2.5}}, p, f);
       }},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    if (&t != cases) TearDown(), SetUp();
    std::vector<Point> points;
    std::vector<Face> faces;
    ties(points, faces);
    t.more(points, faces);
    faces.push_back({0, 1, int(points.size())});  // not drawn
    AddChunk(AddLayer("Plain", 1, 1, 1), points, faces, {{0, 1}});
    Finish();
    core->set.render.oglDrawMode = kStyleFlat;
    Draw();
    ASSERT_EQ(vexaogl->listArrays.size(), 1u);
    const auto& [id, a] = *vexaogl->listArrays.begin();
    ASSERT_EQ(a.corners, 3 * int(faces.size() - 1));
    // Each face as its corners and their normals, whatever the order of the arrays' runs.
    using Drawn = std::array<uint32_t, 18>;
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    std::vector<Drawn> got, want;
    for (int i = 0; i < a.corners; i += 3) {
      Drawn d;
      for (int k = 0; k < 9; ++k) d[size_t(k)] = bits(a.xyz[size_t(i) * 3 + size_t(k)]);
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) d[size_t(9 + 3 * k + j)] = bits(NormalAt(a, i + k)[size_t(j)]);
      got.push_back(d);
    }
    vexaogl->boundedList = id, vexaogl->openBounds = {};
    for (size_t f = 0; f + 1 < faces.size(); ++f) {
      Drawn d;
      const double* p[3];
      for (int k = 0; k < 3; ++k) {
        p[k] = points[size_t(faces[f][size_t(k)])].data();
        const float corner[3] = {my_double_to_float(p[k][0]), my_double_to_float(p[k][2]),
                                 my_double_to_float(-p[k][1])};
        vexaogl->Note_List_Vertex(corner);
        for (int j = 0; j < 3; ++j) d[size_t(3 * k + j)] = bits(corner[j]);
      }
      float n[3];
      Flat_Normal(p[0], p[1], p[2], n);
      for (int k = 0; k < 3; ++k)
        d[size_t(9 + 3 * k)] = bits(n[0]), d[size_t(10 + 3 * k)] = bits(n[2]), d[size_t(11 + 3 * k)] = bits(-n[1]);
      want.push_back(d);
    }
    const TVexaOGL::TListBounds noted = vexaogl->openBounds;
    vexaogl->boundedList = 0;
    std::sort(got.begin(), got.end()), std::sort(want.begin(), want.end());
    EXPECT_TRUE(got == want);
    const auto stored = vexaogl->listBounds.find(id);
    ASSERT_EQ(stored == vexaogl->listBounds.end(), noted.unbounded);
    if (noted.unbounded) continue;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(bits(stored->second.lo[k]), bits(noted.lo[k])) << k;
      EXPECT_EQ(bits(stored->second.hi[k]), bits(noted.hi[k])) << k;
    }
  }
}

TEST_F(Lists, OnlyLayersMarkedDirtyAreRebuilt) {
  tag_DXF_LAYER* a = AddLayer("A", 1, 0, 0);
  tag_DXF_DATA* ca = AddSquare(a, -2.5, -1, -0.5, 1, 0);
  tag_DXF_LAYER* b = AddLayer("B", 0, 1, 0);
  tag_DXF_DATA* cb = AddSquare(b, 0.5, -1, 2.5, 1, 0);
  core->set.render.oglDrawMode = 3;  // unlit fills
  SetColor(269, {0, 255, 255});
  Finish();
  Draw();
  const auto aLow = WindowOf(-1.5, 0, -0.5), bLow = WindowOf(1.5, 0, -0.5);
  ASSERT_FALSE(Near(Pixel(aLow[0], aLow[1]), {0, 0, 0}));
  // Both squares move up by 2; only B is marked.
  for (tag_DXF_DATA* c : {ca, cb})
    for (int i = 0; i < 4; ++i) Get_Vertex(c->vertexs, i)->z += 2;
  b->listDirty = 1;
  m->displayListsDirty = 2;
  Draw();
  EXPECT_FALSE(Near(Pixel(aLow[0], aLow[1]), {0, 0, 0}));  // A still drawn from its old list
  EXPECT_TRUE(Near(Pixel(bLow[0], bLow[1]), {0, 0, 0}));   // B rebuilt where it is now
  EXPECT_EQ(b->listDirty, 0);
  EXPECT_EQ(m->displayListsDirty, 0);
}

TEST_F(Lists, TextureSidesArePowersOfTwoFrom64To4096) {
  Finish();
  ASSERT_TRUE(gl->Main().MakeCurrent());
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  const struct {
    int width, height, wantWidth, wantHeight;
  } cases[] = {{100, 60, 128, 64}, {96, 96, 64, 64}, {20, 3000, 64, 2048}, {5000, 8, 4096, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    TMy_Bitmap picture(1), a(1), b(1);
    picture.CreateBitmap(c.width, c.height, pf24bit, bmDIB);
    const GLuint name = vexaogl->BindTexture(nullptr, &picture, &a, &b, nullptr);
    ASSERT_NE(name, 0u);
    glBindTexture(GL_TEXTURE_2D, name);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, std::min(c.wantWidth, int(maxSide)));
    EXPECT_EQ(h, std::min(c.wantHeight, int(maxSide)));
    glDeleteTextures(1, &name);
  }
}

TEST_F(Lists, FilmstripStepsOneFramePerFrame) {
  const std::string path = testing::TempDir() + "/vexa_filmstrip.bmp";
  {
    TMy_Bitmap strip(1);
    strip.CreateBitmap(64, 256, pf24bit, bmDIB);
    ASSERT_EQ(strip.SaveToFile(path.c_str()), 1);
  }
  tag_DXF_LAYER* l = AddLayer("Strip", 1, 1, 1);
  tag_DXF_DATA* c = AddSquare(l, -2, -1, 2, 1, 0);
  for (int i = 0; i < 2; ++i) Get_Connect(c->faces, i)->uvFlag = 1;
  my_strcpy(l->origLD.textureDir, 260, (testing::TempDir() + "/").c_str());
  my_strcpy(l->origLD.textureName, 80, "vexa_filmstrip");
  my_strcpy(l->origLD.textureExt, 256, ".bmp");
  core->set.render.useAwFilmstrip = 1;
  core->set.render.oglDrawMode = 7;
  Finish();
  Draw();
  tag_OGL_TEXTURE* t = m->oglTextureList;
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->frameCount, 4);
  int seen = t->frameIndex;
  for (int frame = 0; frame < 5; ++frame) {
    Draw();
    EXPECT_EQ(t->frameIndex, (seen + 1) % 4);
    EXPECT_EQ(t->glTexture, t->frameTextures[t->frameIndex]);
    seen = t->frameIndex;
  }
  EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), "StartFilmstripTimer"), ui.trace.end());
  std::remove(path.c_str());
}

// One OpenGL error of each family; the box shows once per work area, never when quiet.
TEST_F(Lists, ErrorDrainStopsAtDrawingErrorsAndShowsOneBoxPerWorkArea) {
  Finish();
  ASSERT_TRUE(gl->Main().MakeCurrent());
  const struct {
    const char* what;
    std::function<void()> provoke;
    int quiet, seen, boxes, count;
  } cases[] = {
      {"invalid enum", [] { glEnable(0x1234); }, 0, 1, 1, 1},
      {"second error, same work area", [] { glEnable(0x1234); }, 0, 1, 1, 2},
      {"stack overflow", [] { for (int i = 0; i < 40; ++i) glPushMatrix(); }, 0, 0, 1, 3},
      {"quiet run", [] { glEnable(0x1234); }, 1, 1, 1, 4},
  };
  core->set.render.oglErrorMsg = 1;
  glMatrixMode(GL_MODELVIEW);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core->quietMode = c.quiet;
    c.provoke();
    vexaogl->Check_For_OGL_Error();
    EXPECT_EQ(vexaogl->glErrorSeen, c.seen);
    EXPECT_EQ(int(ui.messages.size()), c.boxes);
    EXPECT_EQ(m->oglError, c.count);
  }
  for (int i = 0; i < 40; ++i) glPopMatrix();
  while (glGetError() != GL_NO_ERROR) {
  }
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages[0].text, "Error is GL_INVALID_ENUM");
  EXPECT_EQ(ui.messages[0].title, "OpenGL Error");
}

// A surface whose context reports a chosen pixel format.
class FormatContext : public TGLContext {
public:
  explicit FormatContext(TGLPixelFormat f) : format_(f), main_(*this) {}
  TGLSurface& Main() override { return main_; }
  TGLPixelFormat PixelFormat() override { return format_; }
  bool OffscreenAvailable() override { return false; }
  std::unique_ptr<TGLSurface> CreateOffscreen(int, int, std::string*) override { return nullptr; }
  void ReleaseCurrent() override {}

private:
  struct Surface : TGLSurface {
    explicit Surface(FormatContext& c) : context(c) {}
    int Width() const override { return 10; }
    int Height() const override { return 10; }
    bool MakeCurrent() override { return true; }
    bool IsCurrent() const override { return true; }
    bool SwapBuffers() override { return true; }
    TGLContext& Context() override { return context; }
    FormatContext& context;
  };
  TGLPixelFormat format_;
  Surface main_;
};

TEST_F(Lists, InitRefusesUnsuitableSurfacesWithItsMessage) {
  TGLPixelFormat good;
  good.rgba = good.doubleBuffer = good.drawToWindow = good.openGL = true;
  good.colorBits = 24;
  auto with = [good](auto change) {
    TGLPixelFormat f = good;
    change(f);
    return f;
  };
  const struct {
    const char* what;
    bool null;
    TGLPixelFormat format;
    int result;
    const char* text;
  } cases[] = {
      {"null window", true, good, 0, "OpenGL will NOT be started.\n\nWindow handle is NULL."},
      {"256 colours", false, with([](TGLPixelFormat& f) { f.colorBits = 8; }), 0,
       "OpenGL will NOT be started.\n\nSet Color Quality to Medium (16 bit) or High (32 bit)."},
      {"16-bit colour", false, with([](TGLPixelFormat& f) { f.colorBits = 16; }), 1, nullptr},
      {"single buffer", false, with([](TGLPixelFormat& f) { f.doubleBuffer = false; }), 0,
       "OpenGL will NOT be started.\n\nDouble buffer is not supported"},
      {"no window", false, with([](TGLPixelFormat& f) { f.drawToWindow = false; }), 0,
       "OpenGL will NOT be started.\n\nCan not draw to window."},
      {"no OpenGL", false, with([](TGLPixelFormat& f) { f.openGL = false; }), 0,
       "OpenGL will NOT be started.\n\nThere is no support for OpenGL."},
  };
  for (int quiet = 0; quiet < 2; ++quiet)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (quiet ? " (quiet)" : ""));
      core->quietMode = quiet;
      ui.messages.clear();
      FormatContext context(c.format);
      TVexaOGL r(core);
      EXPECT_EQ(r.Init(c.null ? nullptr : &context.Main()), c.result);
      EXPECT_EQ(r.contextReady, c.result);
      if (c.text && !quiet) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.text);
        EXPECT_EQ(ui.messages[0].title, "OpenGL Initialization");
      } else {
        EXPECT_TRUE(ui.messages.empty());
      }
    }
}

TEST_F(Lists, OffScreenReadWithoutAFrameIsAFailure) {
  tag_DXF_LAYER* l = AddLayer("Wall", 1, 0, 0);
  AddSquare(l, -2, -1, 2, 1, 0);
  Finish();
  std::vector<uint8_t> pixels(64 * 48 * 4, 7);
  EXPECT_EQ(core->Render().MainForm_OGL_Read_PBuffer(64, 48, pixels.data()), 1);
  // No displayed layer: the frame is refused, the pixels stay, the read fails.
  l->display = 0;
  core->Layers().Count_displayLayers();
  std::fill(pixels.begin(), pixels.end(), 7);
  EXPECT_EQ(core->Render().MainForm_OGL_Read_PBuffer(64, 48, pixels.data()), kReadNoFrame);
  EXPECT_EQ(pixels[0], 7);
  EXPECT_EQ(core->Render().MainForm_OGL_Read_PBuffer(0, 48, pixels.data()), kReadUnavailable);
  EXPECT_EQ(core->Render().MainForm_OGL_Read_PBuffer(64, 48, nullptr), -4);
}

}  // namespace
