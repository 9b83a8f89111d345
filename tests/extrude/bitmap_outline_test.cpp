// Bitmap outlines: small pictures drawn in the test traced into outline
// chunks, checked by their corners in model units, turning sense, hole marks
// and layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "io/io_settings.h"
#include "model/storage_part.h"
#include "model/paged.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "io/io_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "platform/win32/message_pump.h"
#include "bitmap_fixtures.h"
#include "support/core_file_test.h"
#include "support/core_test.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator hooks (its header comes with clang only).
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif

namespace {
using Corners = std::vector<std::array<int, 2>>;

struct Outline {
  std::string layer;
  int hole;
  int kind;
  Corners corners;
  int edges;
};

double SignedArea(const Corners& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& w = p[(i + 1) % p.size()];
    a += double(u[0]) * w[1] - double(w[0]) * u[1];
  }
  return a / 2;
}

class BitmapOutlineTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    core->quietMode = 1;
    core->confirmClear = 0;
    core->inputScale = 1.0;
    // The tracing by itself: the outlines as traced, not joined, faced or extruded.
    core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 0;
  }
  // Rows top first; a digit is that palette index, '.' is 0.
  void Map(const std::vector<std::string>& rows) {
    const int h = int(rows.size()), w = int(rows[0].size());
    core->Storage().Alloc_inputMap8(w, h, 0, 0);
    ASSERT_NE(core->input8Picture.pixels, nullptr);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        core->input8Picture.pixels[r * core->input8Picture.rowBytes + c] =
            uint8_t(rows[size_t(r)][size_t(c)] == '.' ? 0 : rows[size_t(r)][size_t(c)] - '0');
  }
  std::vector<Outline> Trace(const std::vector<std::string>& rows) {
    Map(rows);
    tmold->Make_Outline_From_Bitmap();
    core->Storage().Free_inputMap8();
    EXPECT_EQ(core->errorCount, 0);
    return Outlines();
  }
  std::vector<Outline> Outlines() {
    std::vector<Outline> out;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      Outline o{c->layer ? c->layer->name : "", c->pen, c->entityType, {}, c->edgeCount};
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        o.corners.push_back({int(v->x), int(v->y)});
      }
      for (int k = 0; k < c->edgeCount; ++k) {
        const tag_EDGE* e = Get_Edge(c->edges, k);
        EXPECT_EQ(e->startVertex, k);
        EXPECT_EQ(e->endVertex, (k + 1) % c->vertexCount);
      }
      out.push_back(o);
    }
    return out;
  }
};
}  // namespace

TEST_F(BitmapOutlineTest, SmallPicturesGiveTheirOutlines) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Corners> outlines;  // in list order, each from its start
    std::vector<int> holes;
  } cases[] = {
      {"one pixel", {"1"}, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}, {0}},
      {"corner pixel", {"...", "...", "..1"}, {{{2, 1}, {2, 0}, {3, 0}, {3, 1}}}, {0}},
      {"2 x 1 block", {".11", "..."}, {{{1, 2}, {1, 1}, {3, 1}, {3, 2}}}, {0}},
      {"8 x 8 square",
       {"..........", ".11111111.", ".11111111.", ".11111111.", ".11111111.", ".11111111.", ".11111111.",
        ".11111111.", ".11111111.", ".........."},
       {{{1, 9}, {1, 1}, {9, 1}, {9, 9}}},
       {0}},
      {"ring", {"111", "1.1", "111"}, {{{0, 3}, {0, 0}, {3, 0}, {3, 3}}, {{1, 2}, {1, 1}, {2, 1}, {2, 2}}}, {0, 1}},
      {"two blobs", {"11..", "....", "..1."}, {{{0, 3}, {0, 2}, {2, 2}, {2, 3}}, {{2, 1}, {2, 0}, {3, 0}, {3, 1}}}, {0, 0}},
      // The walk round regions that touch only at a corner passes it twice:
      // it is cut there into an outline for each, and the corner stays.
      {"corner touch", {"1.", ".1"}, {{{0, 2}, {0, 1}, {1, 1}, {1, 2}}, {{1, 1}, {1, 0}, {2, 0}, {2, 1}}}, {0, 0}},
      {"corner touch, long sides",
       {"111...", "111...", "...111", "...111"},
       {{{0, 4}, {0, 2}, {3, 2}, {3, 4}}, {{3, 2}, {3, 0}, {6, 0}, {6, 2}}},
       {0, 0}},
      // A walk round a hole crosses itself where a region inside touches the
      // hole's edge at a corner: the region is an outline, not a hole.
      {"island touching its hole", {"11111", "11..1", "1.1.1", "1...1", "11111"},
       {{{0, 5}, {0, 0}, {5, 0}, {5, 5}}, {{2, 4}, {2, 3}, {1, 3}, {1, 1}, {4, 1}, {4, 4}}, {{2, 3}, {2, 2}, {3, 2}, {3, 3}}},
       {0, 1, 0}},
      // A staircase of single pixels loses a corner a step and then its
      // straight corners, the corner at the end of its bottom side moving up.
      {"staircase",
       {"........", ".1......", ".11.....", ".111....", ".1111...", ".11111..", ".111111.", "........"},
       {{{1, 7}, {1, 1}, {7, 2}, {2, 7}}},
       {0}},
      // In the picture's corner the outline keeps the picture's corner and
      // the corners where it leaves the picture's sides.
      {"staircase in the picture's corner",
       {"1.....", "11....", "111...", "1111..", "11111.", "111111"},
       {{{0, 6}, {0, 0}, {6, 0}, {6, 1}, {1, 6}}},
       {0}},
      {"empty picture", {"...", "..."}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->Model().CmClearObject();
    const std::vector<Outline> got = Trace(c.rows);
    ASSERT_EQ(got.size(), c.outlines.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].corners, c.outlines[i]);
      EXPECT_EQ(got[i].hole, c.holes[i]);
      EXPECT_EQ(got[i].kind, 9019);
      EXPECT_EQ(got[i].edges, int(got[i].corners.size()));
      EXPECT_EQ(got[i].layer, "Object_001");
      // Outer outlines and holes alike turn counter-clockwise.
      EXPECT_GT(SignedArea(got[i].corners), 0);
    }
  }
}

TEST_F(BitmapOutlineTest, IndexesTracedOnTheirOwnLayers) {
  // Index 0 is traced only when asked, then with the frame round the others.
  core->Extrude().decode0 = 0;
  // Pens from the colour map: each layer's is found or added as the tracing ends.
  core->set.io.dxfChangePen = 1;
  std::vector<Outline> got = Trace({"....", ".12.", "...."});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].layer, "Object_001");
  EXPECT_EQ(got[1].layer, "Object_002");
  tag_DXF_LAYER* one = m->firstDXF->layer;
  tag_DXF_LAYER* two = m->firstDXF->next->layer;
  EXPECT_EQ(one->origLD.vsColor, 1);
  EXPECT_EQ(two->origLD.vsColor, 2);
  // The same pens as a walk of the whole chunk list gives.
  const int pens[2] = {one->origLD.colorNumber, two->origLD.colorNumber};
  EXPECT_NE(pens[0], pens[1]);
  core->Model().Set_DXF_Pens_After_Read();
  EXPECT_EQ(one->origLD.colorNumber, pens[0]);
  EXPECT_EQ(two->origLD.colorNumber, pens[1]);
  // The grey ramp of the map: index 1 is 1/255 in every channel.
  EXPECT_NEAR(one->origLD.diffuseRGB[0], 1.0 / 255, 1e-6);
  EXPECT_TRUE(one->display && one->used);

  core->Model().CmClearObject();
  core->Extrude().decode0 = 1;
  got = Trace({"....", ".12.", "...."});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].layer, "Object_000");
  EXPECT_EQ(got[0].corners, (Corners{{0, 3}, {0, 0}, {4, 0}, {4, 3}}));
  EXPECT_EQ(got[1].layer, "Object_000");
  EXPECT_EQ(got[1].hole, 1);
  EXPECT_EQ(m->firstDXF->layer->origLD.vsColor, 14);
}

TEST_F(BitmapOutlineTest, TrueColourMapTakesNamesAndPalette) {
  // Three-byte indexes, most significant first; index 300 lies past the grey ramp.
  core->Storage().Alloc_inputMap8(2, 1, 1, 301);
  tag_INPUTMAP8& map = core->input8Picture;
  ASSERT_NE(map.pixels, nullptr);
  const uint8_t px[8] = {0, 1, 44, 9, 0, 0, 0, 0};
  std::copy(px, px + 8, map.pixels);
  for (int i = 0; i < 301; ++i) map.colourNames->Add(i == 300 ? "Wheel" : "Other");
  map.palette[300][0] = 0, map.palette[300][1] = 0, map.palette[300][2] = 255;  // blue, green, red
  tmold->Make_Outline_From_Bitmap();
  core->Storage().Free_inputMap8();
  const std::vector<Outline> got = Outlines();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].layer, "Wheel");
  const tag_DXF_LAYER* l = m->firstDXF->layer;
  EXPECT_EQ(l->origLD.vsColor, 0);
  EXPECT_FLOAT_EQ(l->origLD.diffuseRGB[0], 1.0f);
  EXPECT_FLOAT_EQ(l->origLD.diffuseRGB[2], 0.0f);
}

TEST_F(BitmapOutlineTest, ScaleAndHostileSizes) {
  // One pixel is inputScale units; the picture's bottom-left corner is the origin.
  core->inputScale = 2;
  std::vector<Outline> got = Trace({"1.", ".."});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].corners, (Corners{{0, 4}, {0, 2}, {2, 2}, {2, 4}}));

  // A thin picture one pixel wide.
  core->Model().CmClearObject();
  core->inputScale = 1;
  got = Trace(std::vector<std::string>(300, "1"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].corners, (Corners{{0, 300}, {0, 0}, {1, 0}, {1, 300}}));

  // A picture whose cell grid cannot be counted is refused before its pixels are read.
  core->Model().CmClearObject();
  Map({"1"});
  tag_INPUTMAP8 kept = core->input8Picture;
  core->input8Picture.width = core->input8Picture.height = 30000;
  core->quietMode = 0;
  core->Extrude().skipBitmapTo3dDialog = 1;
  tmold->Make_Outline_From_Bitmap();
  core->input8Picture = kept;
  core->Storage().Free_inputMap8();
  EXPECT_EQ(m->firstDXF, nullptr);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("too large"), std::string::npos);
}

TEST_F(BitmapOutlineTest, OutlinesSavedAsDxfPolylines) {
  const std::string path = testing::TempDir() + "bitmap_outlines.dxf";
  core->Extrude().saveOutlines = 1;
  core->Io().outNameChosen = 1;
  my_strcpy(core->outputPath, sizeof core->outputPath, path.c_str());
  const int dxfMode = m->dxfToDxfMode;
  Map({"1"});
  tmold->Make_Outline_From_Bitmap();
  core->Storage().Free_inputMap8();
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(m->dxfToDxfMode, dxfMode);
  ASSERT_NE(m->firstDXF, nullptr);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  auto count = [&](const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("POLYLINE"), 1u);
  EXPECT_EQ(count("VERTEX"), 4u);
  EXPECT_EQ(count("SEQEND"), 1u);
  EXPECT_GE(count("Object_001"), 6u);
}

namespace {
// Rows top first, '1' is palette index 1 (red), anything else 0.
std::string Bmp8(const std::vector<std::string>& rows) {
  std::vector<std::vector<uint8_t>> indexes;
  for (const std::string& r : rows) {
    indexes.emplace_back();
    for (char ch : r) indexes.back().push_back(ch == '1');
  }
  return Bmp8_Of(indexes, {0, 0x00FF0000});
}
// The same picture as a one-plane uncompressed ILBM.
std::string Ilbm(const std::vector<std::string>& rows) {
  const int h = int(rows.size()), w = int(rows[0].size()), rowBytes = 2 * ((w - 1) / 16 + 1);
  auto be = [](uint32_t v, int n) {
    std::string s;
    for (int k = n - 1; k >= 0; --k) s += char(v >> (8 * k));
    return s;
  };
  std::string bmhd = be(uint32_t(w), 2) + be(uint32_t(h), 2) + be(0, 4) + char(1) + char(0) + char(0) + char(0) +
                     be(0, 2) + char(1) + char(1) + be(uint32_t(w), 2) + be(uint32_t(h), 2);
  std::string body(size_t(rowBytes * h), '\0');
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (rows[size_t(r)][size_t(c)] == '1') body[size_t(r * rowBytes + c / 8)] |= char(0x80 >> (c % 8));
  const std::string cmap("\0\0\0\xFF\0\0", 6);
  std::string form = "ILBM" + std::string("BMHD") + be(20, 4) + bmhd + "CMAP" + be(6, 4) + cmap + "BODY" +
                     be(uint32_t(body.size()), 4) + body;
  return "FORM" + be(uint32_t(form.size()), 4) + form;
}

class BitmapReadTest : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
    core->inputScale = 1.0;
    core->Extrude().decode0 = 0;
  }
};

// The faces of the model read, and the height its points span.
double Traced_Faces_And_Height(TVexaBase& core, int* faces) {
  double minZ = 1e9, maxZ = -1e9;
  *faces = 0;
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) {
    *faces += c->faceCount;
    for (int i = 0; i < c->vertexCount; ++i) {
      const double z = Get_Vertex(c->vertexs, i)->z;
      minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    }
  }
  return maxZ - minZ;
}
}  // namespace

// A picture opened as Bitmap to 3D once said "not supported yet"; now each
// colour's outlines come back, the hole's with them, whatever the picture's
// format.
TEST_F(BitmapReadTest, APictureWithAHoleReadsItsOutlines) {
  const std::vector<std::string> ring = {".....", ".111.", ".1.1.", ".111.", "....."};
  struct Case {
    const char* name;
    std::string bytes;
    int inputType;
  } cases[] = {
      {"ring.bmp", Bmp8(ring), kInBitmapTo3d},
      {"ring.bmp", Bmp8(ring), kInBmpTo3d},
      {"ring.iff", Ilbm(ring), kInIffTo3d},
  };
  core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " as type " + std::to_string(c.inputType));
    const std::string in = Write(c.name, c.bytes);
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, c.inputType), 0) << error;
    std::vector<std::array<int, 2>> corners;
    int edges = 0, faces = 0;
    for (tag_DXF_DATA* chunk = core->currentModel->firstDXF; chunk; chunk = chunk->next) {
      EXPECT_STREQ(chunk->layer->name, "Object_001");
      EXPECT_FLOAT_EQ(chunk->layer->origLD.diffuseRGB[0], 1.0f);
      for (int i = 0; i < chunk->vertexCount; ++i) {
        const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
        corners.push_back({int(p->x), int(p->y)});
      }
      edges += chunk->edgeCount, faces += chunk->faceCount;
    }
    // The outer square from the picture's bottom-left origin, then the hole.
    EXPECT_EQ(corners, (std::vector<std::array<int, 2>>{{1, 4}, {1, 1}, {4, 1}, {4, 4}, {2, 3}, {2, 2}, {3, 2}, {3, 3}}));
    EXPECT_EQ(edges, 8);
    EXPECT_EQ(faces, 0);
  }
}

TEST_F(BitmapReadTest, ExtrudedWhenAskedAndBackgroundOnlyGivesNothing) {
  core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 1;
  core->Extrude().extrudeHeight = 3;
  core->inputScale = 2;
  std::string totals, error;
  std::string in = Write("block.bmp", Bmp8({"....", ".11.", ".11.", "...."}));
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0) << error;
  int faces = 0;
  const double height = Traced_Faces_And_Height(*core, &faces);
  EXPECT_GT(faces, 2);
  EXPECT_DOUBLE_EQ(height, 6.0);  // the height counts pixels, scaled like them

  // Background only: nothing is traced, and the read says so.
  in = Write("blank.bmp", Bmp8({"...", "..."}));
  EXPECT_NE(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0);
  EXPECT_EQ(core->currentModel->firstDXF, nullptr);
}

// A run without the window once found the tracer's switches all off and gave
// bare outlines: the stored settings join, face and extrude 10 pixels high.
TEST_F(BitmapReadTest, AQuietRunUsesTheStoredSettings) {
  std::string totals, error;
  const std::string in = Write("ring.bmp", Bmp8({".....", ".111.", ".1.1.", ".111.", "....."}));
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0) << error;
  int faces = 0;
  const double height = Traced_Faces_And_Height(*core, &faces);
  // The ring's top and bottom of 8 triangles each, and its walls.
  EXPECT_GT(faces, 16);
  EXPECT_DOUBLE_EQ(height, 10.0);
}

// A few bytes claiming a picture of 32767 x 32767 once took gigabytes and
// most of a minute before the tracing refused it: a conversion is weighed
// from the picture's header, the tracing's limit and the read's budget
// alike, before any pixel is read. Pictures of 16000 x 16000 were decoded
// under a budget their working arrays fit, then traced, or refused as a
// grid only once decoded: what the conversion makes of every pixel (a point
// of the grid, the outlines of a trace) is weighed from the header too.
TEST_F(BitmapReadTest, ConversionsAreWeighedFromThePicturesHeader) {
  auto claim = [](int side) {
    std::string iff = Ilbm({"1"});
    // The picture's and the page's width and height, in the BMHD chunk.
    for (size_t at : {20, 22, 36, 38}) iff[at] = char(side >> 8), iff[at + 1] = char(side);
    return iff;
  };
  struct Case {
    const char* what;
    int side, inputType, budgetMB;
    const char* said;
  } cases[] = {
      {"past the tracing's grid", 32767, kInBitmapTo3d, 64, "The picture is too large to trace into outlines."},
      {"past the budget as outlines", 3000, kInBitmapTo3d, 64, "The picture of 3000 x 3000 pixels would need about"},
      {"past the budget as a grid", 3000, kInBitmapToDem, 64, "The picture of 3000 x 3000 pixels would need about"},
      {"its outlines past the budget", 16000, kInBitmapTo3d, 8192, "The picture of 16000 x 16000 pixels would need"},
      // The grid of 3.4 GB past a budget that holds the picture itself.
      {"its grid past the budget", 16000, kInBitmapToDem, 3072, "The picture of 16000 x 16000 pixels would need"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TReadBudgetScope budget(int64_t(c.budgetMB) << 20);
    const std::string in = Write("claim.iff", claim(c.side));
    std::string totals, error;
    EXPECT_NE(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, c.inputType), 0);
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_EQ(core->input8Picture.pixels, nullptr);
  }
}

// Bitmap to DEM was weighed at an element a pixel on top of its grid, 11
// times what the grid holds: a 4000 x 4000 picture was refused under a
// budget of 1 GB and read in 98 MB without one. The grid is weighed as one
// read from a file is, its heights and their map.
TEST_F(BitmapReadTest, BitmapToDemIsWeighedAsTheGridItHolds) {
  const std::vector<std::vector<uint8_t>> rows(1000, std::vector<uint8_t>(1000, 3));
  const std::string in = Write("flat.bmp", Bmp8_Of(rows, {0, 0x00FF0000, 0x0000FF00, 0x000000FF}));
  // The picture, its map and the grid: about 15 MB.
  TReadBudgetScope budget(int64_t(32) << 20);
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapToDem), 0) << error;
  EXPECT_NE(totals.find("grid=1000x1000"), std::string::npos) << totals;
}

// A photograph's outlines were held to the budget and their faces and
// sides were not: a 768 x 768 JPEG took 1.3 GB under a budget of 1 GB. Each
// outline is now weighed with what it will hold faced and extruded while it
// is traced, and a picture whose whole conversion does not fit is refused
// with that need; its bare outlines still fit.
TEST_F(BitmapReadTest, FacesAndSidesOfTracedOutlinesAreWeighedBeforeTheyAreMade) {
  // Grey noise: nearly every pixel a region of its own.
  std::vector<std::vector<uint8_t>> noise(200, std::vector<uint8_t>(200));
  uint32_t seed = 7;
  for (auto& row : noise)
    for (uint8_t& p : row) p = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
  std::vector<uint32_t> grey(256);
  for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
  const std::string in = Write("noise.bmp", Bmp8_Of(noise, grey));
  constexpr int kBudgetMB = 64;
  core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 1;
  {
    TReadBudgetScope budget(int64_t(kBudgetMB) << 20);
    std::string totals, error;
    EXPECT_NE(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0);
    static const char kSaid[] = "Bitmap to 3D of this picture, with its outlines' faces and sides, would need about ";
    const size_t at = error.find(kSaid);
    ASSERT_NE(at, std::string::npos) << error;
    EXPECT_GT(std::atoll(error.c_str() + at + sizeof kSaid - 1), kBudgetMB) << error;
    EXPECT_EQ(core->currentModel->firstDXF, nullptr);
  }
  core->Extrude().addFaces = core->Extrude().bitmapExtrude = 0;
  TReadBudgetScope budget(int64_t(kBudgetMB) << 20);
  std::string totals, error;
  EXPECT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0) << error;
  EXPECT_NE(core->currentModel->firstDXF, nullptr);
}

// A refused trace stated what it had traced so far, scaled by the pixels
// left: a picture whose first colours are broad and whose later ones are
// grain was said to need a fraction of what it did, the less the smaller
// the budget, and a user who raised the budget to it was refused again.
// The rest of the picture is now counted: every budget gets the need that
// the whole conversion takes when it fits.
TEST_F(BitmapReadTest, ARefusedTraceStatesTheWholeNeedWhateverTheBudget) {
  std::vector<std::vector<uint8_t>> picture(240, std::vector<uint8_t>(240, 1));
  uint32_t seed = 11;
  for (size_t r = 120; r < 240; ++r)
    for (uint8_t& p : picture[r]) p = uint8_t(2 + ((seed = seed * 1664525u + 1013904223u) >> 24) % 254);
  std::vector<uint32_t> grey(256);
  for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
  const std::string in = Write("broad_then_grain.bmp", Bmp8_Of(picture, grey));
  core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 1;
  int64_t whole = 0;
  {
    TReadBudgetScope budget(int64_t(1) << 30);
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0) << error;
    whole = (Read_Budget().Bytes() - Read_Budget().Bytes_Left()) >> 20;
  }
  for (const int64_t mb : {whole / 8, whole / 3, whole * 3 / 4}) {
    SCOPED_TRACE(mb);
    core->Model().CmClearObject();
    TReadBudgetScope budget(mb << 20);
    std::string totals, error;
    EXPECT_NE(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0);
    static const char kSaid[] = "would need about ";
    const size_t at = error.find(kSaid);
    ASSERT_NE(at, std::string::npos) << error;
    EXPECT_NEAR(double(std::atoll(error.c_str() + at + sizeof kSaid - 1)), double(whole), 0.02 * double(whole) + 1)
        << error;
    EXPECT_EQ(core->currentModel->firstDXF, nullptr);
  }
}

#if defined(__SANITIZE_ADDRESS__)
// The heap's most in use since Arm(), from the allocator's hooks.
struct THeapPeak {
  static inline std::atomic<bool> armed{false};
  static inline std::atomic<int64_t> inUse{0}, peak{0};
  static void On_Malloc(const volatile void*, size_t size) {
    if (!armed) return;
    const int64_t now = inUse += int64_t(size);
    for (int64_t was = peak; now > was && !peak.compare_exchange_weak(was, now);) {
    }
  }
  static void On_Free(const volatile void* p) {
    if (armed && p) inUse -= int64_t(__sanitizer_get_allocated_size(p));
  }
  static void Arm() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(On_Malloc, On_Free) != 0;
    (void)installed;
    inUse = peak = 0;
    armed = true;
  }
};
#endif

// The stated need of a trace left out the weld of a layer's solids, which
// holds its tables beside the whole model: a board of one colour, one layer
// of many solids, was said to need four fifths of its peak, and ran past
// a budget raised to it.
TEST_F(BitmapReadTest, ABoardsStatedNeedHoldsTheWeldOfItsSolids) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the heap's peak is read through the address sanitizer's hooks";
#else
  constexpr int kSide = 200;
  std::vector<std::vector<uint8_t>> board(kSide, std::vector<uint8_t>(kSide, 0));
  for (int r = 0; r < kSide; ++r)
    for (int c = r % 2; c < kSide; c += 2) board[size_t(r)][size_t(c)] = 1;
  const std::string in = Write("one_colour_board.bmp", Bmp8_Of(board, {0xffffff, 0}));
  core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 1;
  std::string totals, error;
  int64_t peakMB = 0;
  {
    TReadBudgetScope budget(int64_t(1) << 32);
    THeapPeak::Arm();
    const int status = Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d);
    THeapPeak::armed = false;
    ASSERT_EQ(status, 0) << error;
    peakMB = THeapPeak::peak >> 20;
  }
  core->Model().CmClearObject();
  TReadBudgetScope budget((peakMB / 3) << 20);
  EXPECT_NE(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0);
  static const char kSaid[] = "would need about ";
  const size_t at = error.find(kSaid);
  ASSERT_NE(at, std::string::npos) << error;
  const double said = double(std::atoll(error.c_str() + at + sizeof kSaid - 1));
  EXPECT_GE(said, 0.9 * double(peakMB)) << error << " against a peak of " << peakMB << " MB";
  EXPECT_LE(said, 1.2 * double(peakMB)) << error << " against a peak of " << peakMB << " MB";
#endif
}

// A photograph's outlines are faced and extruded one by one, each step of
// an outline polling for Esc and clearing the error count behind it: an Esc
// any of them saw was lost, and the read went on. Esc in either phase now
// ends the read with the work area empty, and the next read is whole.
TEST_F(BitmapReadTest, EscWhileFacingOrExtrudingEndsTheRead) {
  core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 1;
  // Twenty pixels apart: twenty outlines.
  const std::vector<std::string> dots(4, "1.1.1.1.1.1.1.1.1.1.");
  std::vector<std::string> rows;
  for (const std::string& r : dots) rows.push_back(r), rows.push_back(std::string(r.size(), '.'));
  const std::string in = Write("dots.bmp", Bmp8(rows));
  struct NoPump {
    ~NoPump() {
      SetMessagePump(nullptr);
      ClearMessageQueue();
    }
  } noPump;
  for (const char* phase : {"Adding Faces", "Extruding"}) {
    SCOPED_TRACE(phase);
    // Esc a few polls into the phase: in the steps of an outline past the first.
    int polls = 0;
    SetMessagePump([&] {
      const bool in = !ui.status.empty() && ui.status.back().rfind(phase, 0) == 0;
      if (in && ++polls == 8) PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    std::string totals, error;
    EXPECT_NE(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0);
    SetMessagePump(nullptr);
    EXPECT_GE(polls, 8);
    EXPECT_EQ(core->currentModel->firstDXF, nullptr);
    EXPECT_EQ(core->currentModel->extrudeDXF, nullptr);
    EXPECT_EQ(core->errorCount, 0);
  }
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBitmapTo3d), 0) << error;
  int faces = 0;
  EXPECT_DOUBLE_EQ(Traced_Faces_And_Height(*core, &faces), 10.0);
  EXPECT_GE(faces, 20 * 12);
}
