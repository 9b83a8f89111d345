// TrueType text built into the work area, the letter tables, and DXF and
// VRML text read with the text option on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/vexabase.h"
#include "extrude/rttf.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/core_test.h"
#include "support/corpus.h"
#include "support/ttf_fixture.h"

namespace {
class TtfTextTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    core->quietMode = 1;
    text() = tag_TTF_TEXT_SETTINGS{};
  }
  void TearDown() override {
    core->DeleteFontPaths();
    std::filesystem::remove_all(folder_);
    CoreTest::TearDown();
  }
  tag_TTF_TEXT_SETTINGS& text() { return rttf->text; }
  // The fixture font, found through a font folder of its own.
  void Use_Fixture(int components = 1) {
    std::filesystem::create_directories(folder_);
    TtfFixture f = Ttf_Fixture(0, components);
    std::ofstream(folder_ + "/fixture.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes.data()), long(f.bytes.size()));
    core->fontFolders = new tag_MY_FILE_PATH{};
    std::snprintf(core->fontFolders->path, sizeof core->fontFolders->path, "%s/", folder_.c_str());
    text().FontName = "Fixture Sans";
  }
  std::vector<tag_DXF_DATA*> Chunks() {
    std::vector<tag_DXF_DATA*> out;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) out.push_back(c);
    return out;
  }
  static double Min_X(const tag_DXF_DATA* c) {
    double x = 1e300;
    for (int i = 0; i < c->vertexCount; ++i) x = std::min(x, Get_Vertex(c->vertexs, i)->x);
    return x;
  }
  // Twice the area the chunk's faces cover in the plane.
  double Face_Area(const tag_DXF_DATA* c) {
    double a = 0;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      const tag_FVECTOR *p = Get_Vertex(c->vertexs, f->verts[0]), *q = Get_Vertex(c->vertexs, f->verts[1]),
                        *r = Get_Vertex(c->vertexs, f->verts[2]);
      a += std::fabs((q->x - p->x) * (r->y - p->y) - (q->y - p->y) * (r->x - p->x));
    }
    return a;
  }
  // Every edge of the faces is shared by exactly two faces, once each way.
  bool Watertight(const tag_DXF_DATA* c) {
    std::map<std::pair<int, int>, int> uses;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int s = 0; s < 3; ++s) ++uses[{f->verts[s], f->verts[(s + 1) % 3]}];
    }
    for (const auto& [e, n] : uses)
      if (n != 1 || !uses.count({e.second, e.first})) return false;
    return !uses.empty();
  }
  // Of this process alone: suites that run at once must not share it.
  std::string folder_ = testing::TempDir() + "ttf_text_fonts_" + std::to_string(getpid());
};

TEST_F(TtfTextTest, ExtrudedAvInTimesNewRoman) {
  text().TextEdit = "AV";
  text().KeepOriginal = 1;
  text().ReduceVertices = 0;
  ASSERT_TRUE(rttf->Read_TTF_File()) << rttf->lastMessage;
  // "Times New Roman" stays the chosen name; Liberation Serif stands in.
  EXPECT_EQ(text().FontName, "Times New Roman");
  EXPECT_NE(rttf->fontPath.find("LiberationSerif-Regular.ttf"), std::string::npos);
  int layers = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) ++layers;
  ASSERT_EQ(layers, 1);
  EXPECT_STREQ(m->firstLayer->name, "Text");
  const std::vector<tag_DXF_DATA*> chunks = Chunks();
  ASSERT_EQ(chunks.size(), 2u);  // the A with its counter joined in, and the V
  double capArea = 0;
  for (tag_DXF_DATA* c : chunks) {
    EXPECT_EQ(c->layer, m->firstLayer);
    EXPECT_TRUE(Watertight(c));
    // Faces look out, as the program's normal (C - A) x (B - A) does on every
    // solid: the top cap up, the bottom cap down.
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      const tag_FVECTOR *a = Get_Vertex(c->vertexs, f->verts[0]), *b = Get_Vertex(c->vertexs, f->verts[1]),
                        *d = Get_Vertex(c->vertexs, f->verts[2]);
      const double nz = (d->x - a->x) * (b->y - a->y) - (d->y - a->y) * (b->x - a->x);
      if (a->z == b->z && b->z == d->z) {
        EXPECT_EQ(nz > 0, a->z > 0) << "face " << i << " at z " << a->z;
        if (a->z > 0) capArea += 0.5 * nz;
      }
    }
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < c->vertexCount; ++i) {
      lo = std::min(lo, Get_Vertex(c->vertexs, i)->z);
      hi = std::max(hi, Get_Vertex(c->vertexs, i)->z);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_DOUBLE_EQ(hi, text().TextDepth);
  }
  double volume = 0;
  ASSERT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
  EXPECT_NEAR(volume, capArea * text().TextDepth, 1e-6 * std::fabs(volume));
  EXPECT_GT(volume, 0);
  std::ifstream in(rttf->fontPath, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TTtfFont font;
  ASSERT_TRUE(font.Read(bytes.data(), bytes.size()));
  const int a = font.Glyph_Of('A'), v = font.Glyph_Of('V');
  EXPECT_DOUBLE_EQ(Min_X(chunks[1]), font.Advance(a) + font.Left_Side_Bearing(v));
  EXPECT_DOUBLE_EQ(Min_X(chunks[0]), font.Left_Side_Bearing(a));
}

TEST_F(TtfTextTest, HeightRangeBecomesTheTextHeight) {
  text().TextEdit = "Ag";
  text().TextHeight = 2;
  text().Extrude = 0;
  ASSERT_TRUE(rttf->Read_TTF_File());
  double lo = 1e300, hi = -1e300, left = 1e300;
  for (tag_DXF_DATA* c : Chunks()) {
    EXPECT_GT(c->faceCount, 0);
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      lo = std::min(lo, p->y), hi = std::max(hi, p->y), left = std::min(left, p->x);
      EXPECT_EQ(p->z, 0);
    }
  }
  EXPECT_NEAR(hi - lo, 2, 1e-9);
  EXPECT_LT(lo, 0);  // the g's tail: the baseline stays at 0
  EXPECT_NEAR(left, 0, 1e-9);
}

// A stencil plate is the text's box with the letters cut out: the plate and
// the letters' counters together cover the box less the letters.
TEST_F(TtfTextTest, StencilPlateIsTheBoxLessTheLetters) {
  text().TextEdit = "OO";
  text().Extrude = 0;
  ASSERT_TRUE(rttf->Read_TTF_File()) << rttf->lastMessage;
  double letters = 0;
  for (tag_DXF_DATA* c : Chunks()) letters += Face_Area(c);
  core->Free_Object_Data_Memory();

  text().CreateStencil = 1;
  text().TextBorder = 0.5;
  ASSERT_TRUE(rttf->Read_TTF_File()) << rttf->lastMessage;
  EXPECT_EQ(text().Join + text().Face, 2) << "settings are put back";
  const std::vector<tag_DXF_DATA*> chunks = Chunks();
  ASSERT_EQ(chunks.size(), 3u);  // the plate with both O cut out, and the two counters
  double lo = 1e300, hi = -1e300, left = 1e300, right = -1e300, stencil = 0;
  for (tag_DXF_DATA* c : chunks) {
    EXPECT_GT(c->faceCount, 0);
    stencil += Face_Area(c);
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      lo = std::min(lo, p->y), hi = std::max(hi, p->y), left = std::min(left, p->x), right = std::max(right, p->x);
    }
  }
  EXPECT_NEAR(left, 0, 1e-9);
  EXPECT_NEAR(stencil, 2 * (right - left) * (hi - lo) - letters, 1e-6 * letters);

  // With the cores the letters come back on a layer of their own, filled
  // as letters; extruded, every piece is a closed solid.
  core->Free_Object_Data_Memory();
  text().PlusCore = 1;
  text().Extrude = 1;
  ASSERT_TRUE(rttf->Read_TTF_File()) << rttf->lastMessage;
  ASSERT_NE(m->firstLayer->next, nullptr);
  EXPECT_STREQ(m->firstLayer->next->name, "Text1");
  int cores = 0;
  for (tag_DXF_DATA* c : Chunks()) {
    EXPECT_TRUE(Watertight(c));
    cores += c->layer == m->firstLayer->next;
  }
  EXPECT_EQ(cores, 2);
}

// Unjoined, the plates stay outlines: one long plate with points along its
// sides for one layer, one plate per layer side by side for several.
TEST_F(TtfTextTest, StencilPlatesPerLayer) {
  const struct {
    int layers;
    std::vector<int> corners;
  } cases[] = {{0, {8}}, {1, {4, 4}}};
  for (const auto& c : cases) {
    text() = tag_TTF_TEXT_SETTINGS{};
    text().TextEdit = "OO";
    text().CreateStencil = 1;
    text().Join = text().Face = text().Extrude = 0;
    text().MultipleLayers = c.layers;
    ASSERT_TRUE(rttf->Read_TTF_File()) << rttf->lastMessage;
    std::vector<int> corners;
    std::vector<std::pair<double, double>> spans;
    for (tag_DXF_DATA* k : Chunks()) {
      double lo = 1e300, hi = -1e300;
      for (int i = 0; i < k->vertexCount; ++i) {
        lo = std::min(lo, Get_Vertex(k->vertexs, i)->x);
        hi = std::max(hi, Get_Vertex(k->vertexs, i)->x);
      }
      // The plates are the outlines that reach the text's border.
      if (k->vertexCount == 4 || k->vertexCount == 8) corners.push_back(k->vertexCount), spans.push_back({lo, hi});
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(corners, c.corners) << c.layers;
    for (size_t i = 1; i < spans.size(); ++i) EXPECT_DOUBLE_EQ(spans[i].first, spans[i - 1].second);
    core->Free_Object_Data_Memory();
  }
}

TEST_F(TtfTextTest, FixtureOutlinesHolesCurvesAndComposites) {
  Use_Fixture();
  text().KeepOriginal = 1;
  text().ReduceVertices = 0;
  text().Extrude = 0;
  const struct {
    const char* text;
    int join;
    int chunks;
    double area;  // twice the faced area, 0 when not faced
    int vertices;  // of the first chunk when not faced
  } cases[] = {
      {"A", 1, 1, 2 * (600 * 700 - 400 * 500), 0},  // the hole is joined and left unfilled
      {"A", 0, 2, 0, 4},
      {"C", 0, 1, 0, 4 * 3 - 1},  // four control points, three vertices a curve
      {"AC", 1, 2, 0, 0},
  };
  for (const auto& c : cases) {
    core->Model().Clear_Memory();
    text().TextEdit = c.text;
    text().Join = text().Face = c.join;
    ASSERT_TRUE(rttf->Read_TTF_File()) << c.text;
    const std::vector<tag_DXF_DATA*> chunks = Chunks();
    ASSERT_EQ(int(chunks.size()), c.chunks) << c.text;
    if (c.area) {
      EXPECT_NEAR(Face_Area(chunks[0]), c.area, 1e-6) << c.text;
    }
    if (c.vertices) {
      EXPECT_EQ(chunks[0]->faceCount, 0) << c.text;
      EXPECT_EQ(chunks.back()->vertexCount, c.vertices) << c.text;
    }
  }
  // The composite is the box moved one unit left and down, placed after the
  // A's advance of 600.
  core->Model().Clear_Memory();
  text().TextEdit = "AB";
  text().Join = text().Face = 1;
  ASSERT_TRUE(rttf->Read_TTF_File());
  ASSERT_EQ(Chunks().size(), 2u);
  EXPECT_DOUBLE_EQ(Min_X(Chunks()[1]), 600 - 1);
  // The font held in memory (as the fuzz entry hands it over) builds the same;
  // bytes that are no font build nothing.
  core->Model().Clear_Memory();
  const TtfFixture f = Ttf_Fixture();
  ASSERT_TRUE(rttf->Read_TTF_Bytes(f.bytes.data(), f.bytes.size()));
  ASSERT_EQ(Chunks().size(), 2u);
  EXPECT_DOUBLE_EQ(Min_X(Chunks()[1]), 600 - 1);
  core->Model().Clear_Memory();
  EXPECT_FALSE(rttf->Read_TTF_Bytes(f.bytes.data(), 40));
  EXPECT_EQ(m->firstDXF, nullptr);
  EXPECT_NE(rttf->lastMessage.find("could NOT be read"), std::string::npos);
}

// A font of a few kilobytes whose glyph names 3,000 components took many
// seconds and much memory to build: a text and a letter table are weighed
// by their letters' points, components and all, before any is built.
TEST_F(TtfTextTest, LettersOfThousandsOfComponentsAreWeighedFirst) {
  Use_Fixture(3000);
  {
    TReadBudgetScope budget(int64_t(1) << 20);
    text().TextEdit = "B";
    text().Join = text().Face = 1;
    core->quietMessage[0] = 0;
    EXPECT_FALSE(rttf->Read_TTF_File());
    EXPECT_EQ(m->firstDXF, nullptr);
    EXPECT_NE(std::string(core->quietMessage).find("The letters of this text, with every part of each, would need"),
              std::string::npos)
        << core->quietMessage;
  }
  core->errorCount = 0;
  {
    TReadBudgetScope budget(int64_t(1) << 20);
    tag_TTF_SETUP setup{};
    setup.Points = 3;
    setup.Join = setup.Face = 1;
    setup.TextHeight = 1;
    rttf->Fill_TTF_Letters(0, "Fixture Sans", setup);
    EXPECT_NE(core->errorCount, 0);
    EXPECT_FALSE(rttf->Has_Letters(0));
  }
}

TEST_F(TtfTextTest, SpacesMissingGlyphsAndLayers) {
  Use_Fixture();
  text().KeepOriginal = 1;
  text().Extrude = 0;
  text().MultipleLayers = 1;
  text().TextEdit = "A DA";  // no space and no D in the font: neither takes room
  ASSERT_TRUE(rttf->Read_TTF_File());
  std::vector<std::pair<std::string, int>> layers;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) layers.push_back({l->name, l->origLD.colorNumber});
  EXPECT_EQ(layers, (std::vector<std::pair<std::string, int>>{{"Text0", 1}, {"Text1", 2}, {"Text2", 3}, {"Text3", 4}}));
  const std::vector<tag_DXF_DATA*> chunks = Chunks();
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_STREQ(chunks[1]->layer->name, "Text3");
  EXPECT_DOUBLE_EQ(Min_X(chunks[1]), 600);
}

TEST_F(TtfTextTest, NoFontBuildsNothingAndSaysSo) {
  text().FontName = "No Such Family";
  text().TextEdit = "AV";
  EXPECT_FALSE(rttf->Read_TTF_File());
  EXPECT_EQ(m->firstDXF, nullptr);
  EXPECT_NE(rttf->lastMessage.find("not found"), std::string::npos);
  EXPECT_EQ(core->errorCount, 0);
}

// Asked for a folder, the user adds the font's own; asked again after a
// dialog that added nothing, the user declines and nothing more is said.
TEST_F(TtfTextTest, MissingFontAsksForAFolder) {
  Use_Fixture();
  tag_MY_FILE_PATH* const fixtureFolder = core->fontFolders;
  core->fontFolders = nullptr;
  core->quietMode = 0;
  text().TextEdit = "A";
  ui.answers = {6};
  ui.duringModal = [&](const std::string& name) {
    if (name == "FontDirDlg") core->fontFolders = fixtureFolder;
  };
  EXPECT_TRUE(rttf->Read_TTF_File()) << rttf->lastMessage;
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(m->firstDXF, nullptr);

  core->Model().Clear_Memory();
  text().FontName = "No Such Family";
  ui.messages.clear();
  ui.answers = {6, 7};
  EXPECT_FALSE(rttf->Read_TTF_File());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Font file not found\nPick a new font folder?");
  EXPECT_EQ(m->firstDXF, nullptr);
}

TEST_F(TtfTextTest, LetterTablesBuildStrings) {
  tag_TTF_SETUP setup{};
  setup.Points = 3;
  setup.Join = setup.Face = setup.Extrude = 1;
  setup.TextHeight = 1.0;
  setup.TextDepth = 0.01;
  core->errorCount = 3;  // an error the reader counted before stays counted
  rttf->Fill_TTF_Letters(0, nullptr, setup);
  EXPECT_EQ(core->errorCount, 3);
  core->errorCount = 0;
  ASSERT_TRUE(rttf->Has_Letters(0));
  EXPECT_EQ(m->firstDXF, nullptr);
  EXPECT_EQ(m->firstLayer, nullptr);
  EXPECT_EQ(text().TextEdit, "");  // the dialog's settings are left alone
  auto build = [&](const char* s, double height, int direction) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    rttf->Build_Text_From_TTF_Letters(0, s, c, height, direction);
    return c;
  };
  tag_DXF_DATA* one = build("Hi", 2, 0);
  tag_DXF_DATA* two = build("Hi", 2, 0);
  ASSERT_GT(one->vertexCount, 0);
  ASSERT_EQ(one->vertexCount, two->vertexCount);
  for (int i = 0; i < one->vertexCount; ++i)
    EXPECT_EQ(Get_Vertex(one->vertexs, i)->x, Get_Vertex(two->vertexs, i)->x);
  EXPECT_TRUE(Watertight(one));
  ASSERT_TRUE(one->text);
  EXPECT_STREQ(one->text->string.c_str(), "Hi");
  EXPECT_EQ(one->text->height, 2);
  double depth = 0;
  for (int i = 0; i < one->vertexCount; ++i) depth = std::max(depth, Get_Vertex(one->vertexs, i)->z);
  EXPECT_NEAR(depth, 0.02, 1e-12);
  EXPECT_EQ(build("   ", 1, 0)->vertexCount, 0);
  EXPECT_EQ(build("H", 0, 0)->text->height, 1);
  // Stacked downward, the first letter stands 1.1 heights below the baseline.
  tag_DXF_DATA* down = build("H", 1, -1);
  double top = -1e300;
  for (int i = 0; i < down->vertexCount; ++i) top = std::max(top, Get_Vertex(down->vertexs, i)->y);
  EXPECT_LT(top, -0.1);
  EXPECT_GT(top, -1.1);
  rttf->Free_TTF_Letters(0);
  EXPECT_FALSE(rttf->Has_Letters(0));
}

std::vector<tag_DXF_DATA*> Ttf_Text_Chunks(tag_OBJECT_DATA* m) {
  std::vector<tag_DXF_DATA*> out;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->text && c->vertexCount > 0) out.push_back(c);
  return out;
}

TEST_F(TtfTextTest, DxfTextAndMText) {
  CORPUS_PATH_OR_SKIP(path, "public-samples/dxf/images_r2000_crlf.dxf");
  for (int mode : {0, 1, 2}) {
    core->Model().Clear_Memory();
    core->set.dxf.dxfTextMode = mode;
    Reader_For_Kind(kKindDxf)(*core, path.c_str());
    const std::vector<tag_DXF_DATA*> chunks = Ttf_Text_Chunks(m);
    if (mode == 0) {
      EXPECT_TRUE(chunks.empty());
      EXPECT_GT(Chunks().size(), 0u);
      continue;
    }
    // 93 TEXT and 8 MTEXT entities, none of them blank.
    EXPECT_EQ(chunks.size(), 101u) << mode;
    int atTitle = 0;
    for (tag_DXF_DATA* c : chunks) {
      double z = 0, lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        z = std::max(z, std::fabs(p->z));
        lo[0] = std::min(lo[0], p->x), hi[0] = std::max(hi[0], p->x);
        lo[1] = std::min(lo[1], p->y), hi[1] = std::max(hi[1], p->y);
      }
      EXPECT_EQ(z > 0, mode == 2);
      // However it is justified, the text stands at its insertion point.
      const double h = c->text->height;
      for (int k = 0; k < 2; ++k) {
        EXPECT_GT(c->text->insertion[k], lo[k] - h) << c->text->string.c_str();
        EXPECT_LT(c->text->insertion[k], hi[k] + h) << c->text->string.c_str();
      }
      if (std::string(c->text->string.c_str()) == "ORIGINAL IMAGE" && h == 0.5) ++atTitle;
    }
    EXPECT_GE(atTitle, 1);
  }
}

TEST_F(TtfTextTest, VrmlTextLines) {
  CORPUS_PATH_OR_SKIP(path, "assimp-test-models/WRL/HelloWorld.wrl");
  for (int mode : {0, 2}) {
    core->Model().Clear_Memory();
    core->set.vrml.vrmlTextMode = mode;
    Reader_For_Kind(kKindVrml)(*core, path.c_str());
    const std::vector<tag_DXF_DATA*> chunks = Ttf_Text_Chunks(m);
    if (mode == 0) {
      EXPECT_TRUE(chunks.empty());
      continue;
    }
    ASSERT_EQ(chunks.size(), 2u);
    std::map<std::string, tag_DXF_DATA*> by;
    for (tag_DXF_DATA* c : chunks) by[c->text->string.c_str()] = c;
    ASSERT_TRUE(by.count("Hello") && by.count("world!"));
    EXPECT_EQ(by["Hello"]->layer, by["world!"]->layer);
    // Centred on x (less the first letter's side bearing); the second line
    // one size lower; all moved down by 2.
    for (auto& [s, c] : by) {
      double lo = 1e300, hi = -1e300;
      for (int i = 0; i < c->vertexCount; ++i) {
        lo = std::min(lo, Get_Vertex(c->vertexs, i)->x);
        hi = std::max(hi, Get_Vertex(c->vertexs, i)->x);
      }
      EXPECT_NEAR(lo + hi, 0, 0.2) << s;
    }
    EXPECT_NEAR(by["Hello"]->text->insertion[1], -2, 1e-6);
    EXPECT_NEAR(by["world!"]->text->insertion[1], -3, 1e-6);
  }
}
}  // namespace

// A typed € was built as the font's "?": the dialog now hands a text beyond
// 8-bit codes over as 16-bit codes, and the letter built is the font's €.
TEST_F(TtfTextTest, ATypedEuroSignIsBuiltThroughTheFontsMap) {
  text().KeepOriginal = 1;
  text().MultipleLayers = 1;
  text().Extrude = 0;
  auto middle = [&](const std::u16string& typed) {
    core->Model().Clear_Memory();
    text().TextEdit.clear();
    text().UnicodeText = typed;  // as OK leaves a text typed with a €, in the 8-bit mode
    EXPECT_TRUE(rttf->Read_TTF_File()) << rttf->lastMessage;
    for (tag_DXF_DATA* c : Chunks())
      if (!std::strcmp(c->layer->name, "Text1")) return std::pair{c->vertexCount, Min_X(c)};
    return std::pair{0, 0.0};
  };
  const auto euro = middle(u"A\u20ACB"), question = middle(u"A?B");
  EXPECT_GT(euro.first, 0);
  EXPECT_NE(euro, question);
  std::ifstream in(rttf->fontPath, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TTtfFont font;
  ASSERT_TRUE(font.Read(bytes.data(), bytes.size()));
  const int a = font.Glyph_Of('A'), e = font.Glyph_Of(0x20AC);
  ASSERT_GT(e, 0) << "the font has a euro sign";
  EXPECT_DOUBLE_EQ(euro.second, font.Advance(a) + font.Left_Side_Bearing(e));
}

// A character the font has no glyph for was left out without a word (and a
// text of only such characters built nothing and said nothing): the build
// names it once and builds the rest.
TEST_F(TtfTextTest, ACharacterTheFontLacksIsNamed) {
  text().MultipleLayers = 1;
  text().Extrude = 0;
  text().UnicodeText = u"A\u2713B\u2713";
  EXPECT_TRUE(rttf->Read_TTF_File()) << rttf->lastMessage;
  int built = 0;
  for (tag_DXF_DATA* c : Chunks()) built += c->vertexCount > 0 && c->layer && c->layer->name[0] == 'T';
  EXPECT_GT(built, 0);
  // A quiet run says it on stderr; the box's text is the core's last message.
  EXPECT_NE(std::string(core->msgText).find("no character for: \xE2\x9C\x93 (U+2713).\n"), std::string::npos)
      << core->msgText;
}
