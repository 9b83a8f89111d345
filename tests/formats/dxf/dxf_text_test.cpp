/*
 * Checks how DXF TEXT and MTEXT entities become geometry, with a small letter source whose shapes
 * are simple enough to work out the expected points by hand. The fixture hands that source to the
 * reader and turns text on; a test then composes a drawing from group code and value pairs, reads
 * it and looks at the first chunk that has vertices. The source also records what the reader asked
 * of it, which is checked after the read. The last two tests put text in a block, insert copies of
 * it under a 4 MB read budget and check the wording of the refusal.
 */
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "extrude/letter_source.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/dxf_settings.h"
#include "io/read_budget.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// A letter table of two letters: "A" a triangle 0.6 wide and 1 high, "B" a
// unit square as two triangles; the space has only its advance.
class TTestLetters : public TLetterSource {
 public:
  explicit TTestLetters(TVexaBase& v) : v_(v) {}
  bool Has_Letters(int slot) const override { return slot == 0 && filled; }
  // Records the request instead of loading a font. The count in fills goes up on every call, so a
  // test can tell one load per read from one load per entity.
  void Fill_TTF_Letters(int slot, const char* font, const tag_TTF_SETUP& setup) override {
    ++fills;
    fontAsked = font ? font : "";
    extrude = int(setup.Extrude);
    filled = slot == 0;
  }
  // Lays the letters out along +X from the origin, so turning, stretching, mirroring and placing
  // them is left to the caller. A chunk that already has vertices is left as it is.
  void Build_Text_From_TTF_Letters(int slot, const char* text, tag_DXF_DATA* c, double height, int) override {
    if (slot != 0 || !text || !c || c->vertexCount > 0) return;
    // Height 0 would collapse the letters to one point, so it counts as 1, and 1 is also what the
    // text record then holds.
    if (height == 0) height = 1;
    int64_t nv = 0, ne = 0, nf = 0;
    // The totals are needed before the allocation. Text made of spaces counts no vertices, so the
    // chunk stays empty and ReadText passes over it.
    Count_Text(slot, text, &nv, &ne, &nf);
    if (nv == 0) return;
    ASSERT_TRUE(Dxf_Alloc(v_, c, int(nv), int(ne), int(nf)));
    v_.Storage().Alloc_Text(c);
    c->text->string = text;
    c->text->height = height;
    double x = 0;
    // Running offsets of the current letter's first vertex, edge and face within the chunk; a
    // letter's own indices start at 0.
    int at = 0, e = 0, f = 0;
    for (const char* p = text; *p; ++p) {
      const Letter* l = of(*p);
      // A character without a letter is skipped and takes no room. In "{\fB;A}" that leaves B and
      // A, so A starts at 1.1, the advance of B.
      if (!l) continue;
      // The pen position is in units of height 1 and is added before scaling: in "AB" at height
      // 2.5 the B starts at 0.7 * 2.5 = 1.75.
      for (size_t i = 0; i < l->points.size(); ++i)
        Dxf_Vertex(c, at + int(i), (l->points[i].first + x) * height, l->points[i].second * height, 0);
      for (size_t i = 0; i < l->edges.size(); ++i)
        Dxf_Edge(c, e + int(i), at + l->edges[i].first, at + l->edges[i].second);
      // The first three numbers shift by the edge offset, the last three by the vertex offset. In
      // "AB" the first face of B gets edges 3, 4, 7 and corners 3, 4, 5.
      for (const auto& q : l->faces) Dxf_Face(c, f++, e + q[0], e + q[1], e + q[2], at + q[3], at + q[4], at + q[5]);
      // The offsets move on after the whole letter is written, since its edges and faces still
      // need the old ones.
      at += int(l->points.size()), e += int(l->edges.size());
      x += l->advance;
    }
  }
  // Must count the same letters that Build_Text_From_TTF_Letters draws, because its arrays are
  // sized from these totals. "AB" gives 7 vertices, 8 edges and 3 faces; a null text or another
  // slot gives zeros.
  void Count_Text(int slot, const char* text, int64_t* v, int64_t* e, int64_t* f) const override {
    *v = *e = *f = 0;
    for (const char* p = text; slot == 0 && p && *p; ++p)
      if (const Letter* l = of(*p))
        *v += int64_t(l->points.size()), *e += int64_t(l->edges.size()), *f += int64_t(l->faces.size());
  }
  void Free_TTF_Letters(int slot) override {
    if (slot == 0) filled = false;
  }
  // The -1 stands for no request yet, distinct from 0 for flat and 1 for extruded letters.
  int fills = 0, extrude = -1;
  bool filled = false;
  std::string fontAsked;

 private:
  // Points are given for height 1, and the indices in edges and faces count from the letter's own
  // first point and edge.
  struct Letter {
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::array<int, 6>> faces;  // three edges, three corners
    double advance;
  };
  const Letter* of(char ch) const { return ch == 'A' ? &a : ch == 'B' ? &b : ch == ' ' ? &space : nullptr; }
  const Letter a{{{0, 0}, {0.6, 0}, {0.3, 1}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2, 0, 1, 2}}, 0.7};
  // The fifth edge is the diagonal, which both triangles share.
  const Letter b{{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                 {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}},
                 {{0, 1, 4, 0, 1, 2}, {4, 2, 3, 0, 2, 3}},
                 1.1};
  const Letter space{{}, {}, {}, 0.5};
  TVexaBase& v_;
};

struct TextPoint {
  double x, y, z;
};

class DxfTextTest : public DxfTest {
 protected:
  void SetUp() override {
    DxfTest::SetUp();
    letterTable = std::make_unique<TTestLetters>(*core);
    // The reader gets a plain pointer and the fixture keeps ownership, so TearDown clears it
    // before the table is destroyed.
    rwdxf->letters = letterTable.get();
    // Mode 1 asks for flat letters, 2 for extruded ones, and 0 builds no text.
    core->set.dxf.dxfTextMode = 1;
  }
  void TearDown() override {
    rwdxf->letters = nullptr;
    core->set.dxf.dxfTextMode = 0;
    DxfTest::TearDown();
  }
  // The text chunk of a drawing of one text entity; null when none was made.
  tag_DXF_DATA* ReadText(const std::vector<std::pair<int, std::string>>& groups) {
    // A failed read gives null as well, so a test that expects null also has to check errorCount.
    if (Read(Entities(Dxf(groups))) != 0) return nullptr;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      if (c->vertexCount) return c;
    return nullptr;
  }
  std::vector<TextPoint> Points(tag_DXF_DATA* c) {
    std::vector<TextPoint> out;
    for (int i = 0; c && i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      out.push_back({p->x, p->y, p->z});
    }
    return out;
  }
  std::unique_ptr<TTestLetters> letterTable;
  TTestLetters& letters() { return *letterTable; }
};

void ExpectPointsNear(const std::vector<TextPoint>& got, const std::vector<TextPoint>& want, const char* what) {
  // A size mismatch ends this helper before the loop can index past the shorter list; the calling
  // test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << what << " " << i;
  }
}

}  // namespace

TEST_F(DxfTextTest, TextIsScaledTurnedAndPlaced) {
  // The far corner of the A, (0.6, 0), is scaled by 2.5 to (1.5, 0) and lands at (10, 21.5); its
  // tip (0.3, 1) lands at (7.5, 20.75).
  tag_DXF_DATA* c = ReadText({{0, "TEXT"}, {8, "T"}, {1, "AB"}, {10, "10"}, {20, "20"}, {30, "0"}, {40, "2.5"},
                              {50, "90"}});
  ASSERT_TRUE(c);
  // Along +Y from (10, 20): (x, y) becomes (10 - y, 20 + x).
  ExpectPointsNear(Points(c),
             {{10, 20, 0}, {10, 21.5, 0}, {7.5, 20.75, 0}, {10, 21.75, 0}, {10, 24.25, 0}, {7.5, 24.25, 0},
              {7.5, 21.75, 0}},
             "turned");
  ASSERT_TRUE(c->text);
  EXPECT_STREQ(c->text->string.c_str(), "AB");
  EXPECT_EQ(c->text->height, 2.5);
  const double* t = c->text->insertion;
  EXPECT_EQ(std::vector<double>(t, t + 3), (std::vector<double>{10, 20, 0}));
  // Compared without a tolerance: a quarter turn has to give exact axes, and a cosine of 6e-17 in
  // place of 0 would fail.
  EXPECT_EQ(std::vector<double>(c->text->xAxis, c->text->xAxis + 3), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(std::vector<double>(c->text->yAxis, c->text->yAxis + 3), (std::vector<double>{-1, 0, 0}));
  EXPECT_EQ(c->faceCount, 3);
  // The font is loaded once per read, as the flat or extruded letters asked
  // for, and let go when the read ends.
  EXPECT_EQ(letters().fills, 1);
  EXPECT_FALSE(letters().filled);
  EXPECT_EQ(letters().extrude, 0);
  EXPECT_EQ(letters().fontAsked, "Times New Roman");
}

TEST_F(DxfTextTest, StretchMirrorAndRotationOfTextAndMText) {
  // The letter A at height 1, unmoved: the result wherever a group is expected to change nothing.
  const std::vector<TextPoint> a = {{0, 0, 0}, {0.6, 0, 0}, {0.3, 1, 0}};
  // Group 50 is in degrees for TEXT and in radians for MTEXT, so nearly the same number turns one
  // by about 1.57 degrees and the other by a quarter turn. An extrusion of -1 in Z flips the X
  // axis, which takes x = 5 to -5 and leaves y alone.
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> groups;
    std::vector<TextPoint> want;
    // Group 71 adds 2 for mirrored in X and 4 for mirrored in Y, so 6 sets both.
    int mirrorX, mirrorY;
  } cases[] = {
      {"half as wide", {{0, "TEXT"}, {1, "A"}, {40, "1"}, {41, "0.5"}}, {{0, 0, 0}, {0.3, 0, 0}, {0.15, 1, 0}}, 0, 0},
      {"width factor 0 changes nothing", {{0, "TEXT"}, {1, "A"}, {40, "1"}, {41, "0"}}, a, 0, 0},
      {"mirrored both ways", {{0, "TEXT"}, {1, "A"}, {40, "1"}, {71, "6"}}, {{0, 0, 0}, {-0.6, 0, 0}, {-0.3, -1, 0}}, 1,
       1},
      {"height 0 draws height 1", {{0, "TEXT"}, {1, "A"}, {40, "0"}}, a, 0, 0},
      {"invisible text is built", {{0, "TEXT"}, {1, "A"}, {40, "1"}, {60, "1"}}, a, 0, 0},
      {"text turns by degrees",
       {{0, "TEXT"}, {1, "A"}, {40, "1"}, {50, "1.5708"}},
       {{0, 0, 0},
        {0.6 * std::cos(1.5708 * M_PI / 180), 0.6 * std::sin(1.5708 * M_PI / 180), 0},
        {0.3 * std::cos(1.5708 * M_PI / 180) - std::sin(1.5708 * M_PI / 180),
         0.3 * std::sin(1.5708 * M_PI / 180) + std::cos(1.5708 * M_PI / 180), 0}},
       0, 0},
      {"mtext turns by radians", {{0, "MTEXT"}, {1, "A"}, {40, "1"}, {50, "1.5707963267948966"}},
       {{0, 0, 0}, {0, 0.6, 0}, {-1, 0.3, 0}}, 0, 0},
      {"mtext drops its alignment code", {{0, "MTEXT"}, {1, "\\A1;A"}, {40, "1"}}, a, 0, 0},
      {"mtext draws other codes where letters have outlines", {{0, "MTEXT"}, {1, "{\\fB;A}"}, {40, "1"}},
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1.1, 0, 0}, {1.7, 0, 0}, {1.4, 1, 0}}, 0, 0},
      {"upside-down extrusion", {{0, "TEXT"}, {1, "A"}, {40, "1"}, {10, "5"}, {20, "6"}, {230, "-1"}},
       {{-5, 6, 0}, {-5.6, 6, 0}, {-5.3, 7, 0}}, 0, 0},
  };
  for (const Case& k : cases) {
    std::vector<std::pair<int, std::string>> groups = k.groups;
    // The layer goes in after the first pair, because group 0 has to open the entity.
    groups.insert(groups.begin() + 1, {8, "T"});
    tag_DXF_DATA* c = ReadText(groups);
    ASSERT_TRUE(c) << k.what;
    ExpectPointsNear(Points(c), k.want, k.what);
    ASSERT_TRUE(c->text) << k.what;
    EXPECT_EQ(c->text->mirrorX, k.mirrorX) << k.what;
    EXPECT_EQ(c->text->mirrorY, k.mirrorY) << k.what;
  }
}

TEST_F(DxfTextTest, TextThatBuildsNothing) {
  // Group 60 hides MTEXT here, while the same group on a TEXT entity still builds its letters in
  // the test before.
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> groups;
    int mode;
    bool source;
  } cases[] = {
      {"only spaces", {{0, "TEXT"}, {8, "T"}, {1, "   "}, {40, "1"}}, 1, true},
      {"no text", {{0, "TEXT"}, {8, "T"}, {40, "1"}}, 1, true},
      {"invisible mtext", {{0, "MTEXT"}, {8, "T"}, {1, "A"}, {40, "1"}, {60, "1"}}, 1, true},
      {"the No Text option", {{0, "TEXT"}, {8, "T"}, {1, "A"}, {40, "1"}}, 0, true},
      {"no letter tables", {{0, "TEXT"}, {8, "T"}, {1, "A"}, {40, "1"}}, 1, false},
  };
  for (const Case& k : cases) {
    core->set.dxf.dxfTextMode = k.mode;
    rwdxf->letters = k.source ? &letters() : nullptr;
    EXPECT_EQ(ReadText(k.groups), nullptr) << k.what;
    // Tells text that was passed over from a read that failed, as ReadText returns null for both.
    EXPECT_EQ(core->errorCount, 0) << k.what;
  }
  // Extruded letters are asked for by the extruded option.
  core->set.dxf.dxfTextMode = 2;
  // The last case left the reader without a letter source, so it is put back first.
  rwdxf->letters = &letters();
  ASSERT_TRUE(ReadText({{0, "TEXT"}, {8, "T"}, {1, "A"}, {40, "1"}}));
  EXPECT_EQ(letters().extrude, 1);
}

// Text in a block whose copies pass the read's budget was refused as "the
// copies of this drawing's block inserts": a block of text names its letters.
TEST_F(DxfTextTest, InsertsOfABlockOfTextTooLargeNameItsLetters) {
  // Each B has 4 points, 5 edges and 2 faces. The INSERT asks for 4 columns by 4 rows, so 16
  // copies of 3000 letters are far beyond 4 MB.
  const struct {
    const char* what;
    std::string entity;
    const char* reason;
  } cases[] = {
      {"text", Dxf({{0, "TEXT"}, {8, "T"}, {1, std::string(3000, 'B')}, {40, "1"}}),
       "The text of this drawing's block inserts, in letters, would need"},
      {"faces", [] {
         std::string faces;
         for (int i = 0; i < 3000; ++i) {
           const std::string x = std::to_string(i), x1 = std::to_string(i + 1);
           faces += Dxf({{0, "3DFACE"}, {8, "L"}, {10, x}, {20, "0"}, {30, "0"}, {11, x1}, {21, "0"}, {31, "0"},
                         {12, x1}, {22, "1"}, {32, "0"}, {13, x}, {23, "1"}, {33, "0"}});
         }
         return faces;
       }(),
       "The copies of this drawing's block inserts would need"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string drawing =
        "0\nSECTION\n2\nBLOCKS\n" + Dxf({{0, "BLOCK"}, {8, "0"}, {2, "T"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
        c.entity + Dxf({{0, "ENDBLK"}}) + "0\nENDSEC\n" +
        Entities(Dxf({{0, "INSERT"}, {8, "0"}, {2, "T"}, {10, "0"}, {20, "0"}, {70, "4"}, {71, "4"}}));
    // Emptied so that the words searched for below can only come from this read.
    core->quietMessage[0] = 0;
    TReadBudgetScope budget(int64_t(4) << 20);
    EXPECT_NE(Read(drawing), 0);
    EXPECT_NE(std::string(core->quietMessage).find(c.reason), std::string::npos) << core->quietMessage;
  }
}

// A block of text inserted again once most of the read's budget was taken
// was refused as "would need about 1 MB; ... and 1 MB of it are left": the
// need rounded down as what was left did. It rounds up, so a refusal never
// reads as if it fitted.
TEST_F(DxfTextTest, RefusalOfABlockOfTextNeverReadsAsIfItFitted) {
  const std::string block = "0\nSECTION\n2\nBLOCKS\n" +
                            Dxf({{0, "BLOCK"}, {8, "0"}, {2, "T"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                            Dxf({{0, "TEXT"}, {8, "T"}, {1, std::string(1000, 'B')}, {40, "1"}}) + Dxf({{0, "ENDBLK"}}) +
                            "0\nENDSEC\n";
  // One row of the given number of columns, so the argument is the number of copies.
  auto insert = [](int copies) {
    return Dxf({{0, "INSERT"}, {8, "0"}, {2, "T"}, {10, "0"}, {20, "0"}, {70, std::to_string(copies)}, {71, "1"}});
  };
  // 1000 letters of 11 elements are 0.67 MB a copy: four copies leave 1.3 MB
  // of 4 MB, and two more need 1.34 MB.
  core->quietMessage[0] = 0;
  TReadBudgetScope budget(int64_t(4) << 20);
  EXPECT_NE(Read(block + Entities(insert(4) + insert(2))), 0);
  // The need of 1.34 MB is rounded up to 2, while the 1.3 MB left and the 2.7 MB held are rounded
  // down to 1 and 2. That is why the last two do not add up to 4.
  EXPECT_NE(std::string(core->quietMessage)
                .find("The text of this drawing's block inserts, in letters, would need about 2 MB; one read may use "
                      "4 MB, set from this computer's memory, and 1 MB of it are left. What the file made before "
                      "this step holds the other 2 MB."),
            std::string::npos)
      << core->quietMessage;
}
