// The VRML tokenizer and the header test, as case tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/vrml/rwvrml.h"

namespace {
std::vector<std::string> Tokens(const std::string& text, int mode = 0) {
  TRwvrml reader(nullptr);
  tag_VRML_SOURCE src;
  src.text = text.data();
  src.size = int64_t(text.size());
  std::vector<std::string> out;
  while (const char* t = reader.Get_ParseToken(src, mode)) out.push_back(t);
  return out;
}
using V = std::vector<std::string>;
}  // namespace

TEST(VrmlTokenizer, CutsTokensAsTheLinePreparationSays) {
  const struct {
    const char* text;
    int mode;
    V want;
  } cases[] = {
      {"Transform{children[Shape{}]}", 0, {"Transform", "{", "children", "[", "Shape", "{", "}", "]", "}"}},
      {"DEF my(box) Shape { }", 0, {"DEF", "my(box)", "Shape", "{", "}"}},
      {"DEF  my(box) Shape", 0, {"DEF", "my", "(", "box", ")", "Shape"}},
      {"point [ 1 2 3, 4 5 6 ] # corners", 0, {"point", "[", "1", "2", "3", "4", "5", "6", "]"}},
      {"string \"a # b\" x", 0, {"string", "\"a # b\"", "x"}},
      {"s \"say \\\"hi\\\" now\"", 0, {"s", "\"say \\\"hi\\\" now\""}},
      {"s \"first\nsecond\" t", 0, {"s", "\"first second\"", "t"}},
      {"ROUTE a.b TO c.d", 2, {"ROUTE", "a", "b", "TO", "c", "d"}},
      {"a\r\nb\rc\n\nd", 0, {"a", "b", "c", "d"}},
      {"x#comment\ny", 0, {"x", "y"}},
      {"  1 2,3\r\n\r\n4\t5 ,6\r7", 0, {"1", "2", "3", "4", "5", "6", "7"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text, c.mode), c.want) << c.text;
}

TEST(VrmlTokenizer, BreaksOverlongLinesOutsideStrings) {
  std::string line;
  while (line.size() < 40000) line += "1.5 ";
  const V tokens = Tokens(line + "\n\"a b\"");
  ASSERT_EQ(tokens.size(), 10001u);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) ASSERT_EQ(tokens[i], "1.5") << i;
  EXPECT_EQ(tokens.back(), "\"a b\"");
}

TEST(VrmlTokenizer, HeaderVariants) {
  const struct {
    const char* text;
    int version;
  } cases[] = {
      {"#VRML V2.0 utf8\n", 1},
      {"#vrml v2.0 UTF8 extra\n", 1},
      {"\n\n#VRML V1.0 ascii\n", 0},
      {"\xEF\xBB\xBF#VRML V2.0 utf8\n", 1},
      {"\xEF\xBB\xBF#VRML V1.0 ascii\n", -1},
      {" #VRML V2.0 utf8\n", -1},
      {"#X3D V3.0 utf8\n", -1},
      {"#VRML V3.0 utf8\n", -1},
      {"", -1},
      {"\n\n\n", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TRwvrml::Header_Version(c.text, int64_t(std::string(c.text).size())), c.version) << c.text;
}

TEST(VrmlTables, FieldLookups) {
  auto node = [](int version, const char* name) {
    for (int i = 0; i < TRwvrml::Node_Type_Count(version); ++i)
      if (std::string(TRwvrml::Node_Type_Name(version, i)) == name) return i;
    return -1;
  };
  EXPECT_EQ(TRwvrml::Node_Type_Count(1), 54);
  EXPECT_EQ(TRwvrml::Node_Type_Count(0), 38);
  EXPECT_EQ(node(1, "Transform"), 50);
  EXPECT_EQ(node(1, "Box"), 5);
  EXPECT_EQ(node(0, "Separator"), 23);
  EXPECT_GE(TRwvrml::Find_Field(TRwvrml::Node_Field_List(1, node(1, "MovieTexture")), "stopTime"), 0);
  EXPECT_GE(TRwvrml::Find_Field(TRwvrml::Node_Field_List(1, node(1, "NavigationInfo")), "isBound"), 0);
  EXPECT_LT(TRwvrml::Find_Field(TRwvrml::Node_Field_List(1, node(1, "Sound")), "maxFront"), 0);
  EXPECT_LT(TRwvrml::Find_Field(TRwvrml::Node_Field_List(0, node(0, "Text2")), "width"), 0);
}
