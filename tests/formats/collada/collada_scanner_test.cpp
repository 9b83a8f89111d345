#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dae_fixture.h"
#include "formats/collada/dae_internal.h"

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

// Long number lists are read in one pass; every word keeps the value it has
// read on its own, whatever its form, and a list ends where it is told to.
TEST(DaeNumbers, ListsReadAsWordsReadAlone) {
  const std::string words =
      "0 -0 +1.5 -.5 5. . - -- 1e5 1E-3 0x1p3 nan inf -inf 12abc 1.2.3 1,2,3 0.1\t0.2\r\n0.3 "
      "0.00999999978 -0.0191526543 123456789012345 1234567890123456 12345678.1234567 1234567812345678 "
      "99999999999999999999 000000000000000000000000001.5 0.000000000000000000001 3.4028236e38 1e-39 "
      "2147483647 2147483648 -2147483649 007 -12345678901 +7";
  std::vector<float> alone;
  std::vector<int> alonei;
  dae::For_Words(words, [&](const char* s, const char* e) {
    alone.push_back(dae::Word_Float(s, e));
    alonei.push_back(dae::Word_Int(s, e));
    return true;
  });
  std::vector<float> floats;
  std::vector<int> ints;
  dae::For_Floats(words, [&](float f) { return floats.push_back(f), true; });
  dae::For_Ints(words, [&](int i) { return ints.push_back(i), true; });
  ASSERT_EQ(floats.size(), alone.size());
  for (size_t i = 0; i < alone.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(floats[i]), std::bit_cast<uint32_t>(alone[i])) << "word " << i;
  EXPECT_EQ(ints, alonei);
  // Each word again at every distance from the text's end, before a word
  // of ones that long: the steps that read several bytes at a time take
  // only words that far from it.
  dae::For_Words(words, [&](const char* s, const char* e) {
    for (int tail = 0; tail <= 17; ++tail) {
      const std::string text = std::string(s, e) + " " + std::string(size_t(tail), '1');
      std::vector<float> want, got;
      std::vector<int> wanti, goti;
      dae::For_Words(text, [&](const char* a, const char* b) {
        want.push_back(dae::Word_Float(a, b));
        wanti.push_back(dae::Word_Int(a, b));
        return true;
      });
      dae::For_Floats(text, [&](float f) { return got.push_back(f), true; });
      dae::For_Ints(text, [&](int i) { return goti.push_back(i), true; });
      EXPECT_EQ(got.size(), want.size()) << text;
      for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i])) << text;
      EXPECT_EQ(goti, wanti) << text;
    }
    return true;
  });
  // A word split by the end of the text is two numbers, as word by word.
  floats.clear();
  dae::For_Floats(std::string_view("12345678 123456789").substr(0, 12), [&](float f) { return floats.push_back(f), true; });
  EXPECT_EQ(floats, (std::vector<float>{12345678.0f, 123.0f}));
  floats.clear();
  dae::For_Floats("1 2 3 4", [&](float f) { return floats.push_back(f), floats.size() < 2; });
  EXPECT_EQ(floats.size(), 2u);
}
