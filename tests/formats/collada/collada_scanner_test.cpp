#include <cstring>
#include <string>

#include "dae_fixture.h"

namespace {
class DaeScanner : public DaeTest {
 protected:
  void Text(const std::string& s) {
    char* b = rwdae->Alloc_daeFileBuffer(int64_t(s.size()));
    ASSERT_NE(b, nullptr);
    std::memcpy(b, s.data(), s.size());
  }
  void TearDown() override {
    rwdae->Free_daeFileBuffer();
    DaeTest::TearDown();
  }
};
}  // namespace

TEST_F(DaeScanner, ElementNumbersAndContexts) {
  EXPECT_STREQ(TRwdae::Element_Name(13), "asset");
  EXPECT_STREQ(TRwdae::Element_Name(41), "COLLADA");
  EXPECT_STREQ(TRwdae::Element_Name(105), "geometry");
  EXPECT_STREQ(TRwdae::Element_Name(353), "visual_scene");
  EXPECT_STREQ(TRwdae::Element_Name(351), "vertices");
  for (int i = 0; i < TRwdae::kNameCount; ++i) EXPECT_NE(TRwdae::Element_Name(i), nullptr) << i;
  EXPECT_STREQ(TRwdae::Element_Name(357), "double_sided");
  struct Case {
    const char* text;
    int context;
    int found, number, empty;
  } cases[] = {
      {"<geometry id=\"g\">", 1, 1, 105, 0},
      {"</geometry>", 1, 1, 2105, 0},
      {"<collada version=\"1.4.1\">", 1, 1, 41, 0},  // case does not matter
      {"<extra />", 40, 1, 86, 1},
      {"<extra/>", 40, 1, 86, 1},
      {"<geometry>", 12, 0, -1, 0},  // known name, not in the mesh's context
      {"<mesh>", 0, 0, -1, 0},       // context 0 analyses nothing
      {"<dae:node id=\"a\">", 44, 1, 212, 0},
  };
  for (const Case& c : cases) {
    Text(c.text);
    rwdae->Get_DAE_Segment(0, c.context, 1);
    EXPECT_EQ(rwdae->tagFound, c.found) << c.text;
    EXPECT_EQ(rwdae->tagNumber, c.number) << c.text;
    EXPECT_EQ(rwdae->tagEmpty, c.empty) << c.text;
  }
  Text("<" + std::string(80, 'a') + ">");
  rwdae->Get_DAE_Segment(0, 1, 1);
  EXPECT_EQ(rwdae->tagFound, 0);
}

TEST_F(DaeScanner, AttributesCommentsAndTextRuns) {
  Text("<!-- a > b --> <input semantic=\"TEXCOORD\" source='#uv' offset=\"2\" set=\"1\" name=\"\" id=\"a&amp;b\"/>"
       "  1.5 2\n3\t4  <p>");
  int p = rwdae->Get_DAE_Segment(0, 31, 1);
  // A comment holding '>' is cut there; what follows it is text.
  EXPECT_EQ(rwdae->tagFound, 0);
  EXPECT_EQ(rwdae->segment, "b --> ");
  p = rwdae->Get_DAE_Segment(p + 1, 31, 1);
  ASSERT_EQ(rwdae->tagNumber, 121);
  EXPECT_EQ(rwdae->attrText[TRwdae::aSemantic], "TEXCOORD");
  EXPECT_EQ(rwdae->attrText[TRwdae::aSource], "#uv");
  EXPECT_EQ(rwdae->attrInt[TRwdae::aOffset], 2);
  EXPECT_EQ(rwdae->attrInt[TRwdae::aSet], 1);
  EXPECT_EQ(rwdae->attrInt[TRwdae::aCount], -1);
  EXPECT_EQ(rwdae->attrText[TRwdae::aName], "");  // an empty value is empty, not the next name
  EXPECT_EQ(rwdae->attrText[TRwdae::aId], "a&b");
  p = rwdae->Get_DAE_Segment(p + 1, 31, 1);
  // Line breaks and tabs separate values.
  EXPECT_EQ(rwdae->segment, "1.5 2 3 4  ");
  rwdae->Get_DAE_Segment(p + 1, 31, 1);
  EXPECT_EQ(rwdae->tagNumber, 217);
}

TEST_F(DaeScanner, SkipElementCountsNesting) {
  Text("<extra><extra/><extra><x/></extra></extra><geometry>");
  const int end = rwdae->Skip_Element(40, 86, 7);
  EXPECT_EQ(rwdae->fileText[end], '>');
  rwdae->Get_DAE_Segment(end + 1, 1, 0);
  EXPECT_EQ(rwdae->tagNumber, 105);
  // Without its end tag the document's end comes back: no caller reads the rest again.
  Text("<extra><p>");
  EXPECT_EQ(rwdae->Skip_Element(40, 86, 7), rwdae->fileSize);
}

// Only blanks after the last tag: the scan stops at the document's end, not
// where it started, or each caller stepped one blank on and scanned again.
TEST_F(DaeScanner, TrailingBlanksEndTheScan) {
  Text("<a/>" + std::string(1000, ' '));
  EXPECT_EQ(rwdae->Get_DAE_Segment(4, 1, 1), rwdae->fileSize - 1);
  EXPECT_TRUE(rwdae->segment.empty());
  EXPECT_EQ(rwdae->tagFound, 0);
}
