/*
 * Checks the font wrapper and the string class through their public calls, with no window
 * involved. The font tests write through setters and read back through getters, first with the
 * platform font object present and then with it removed. The string test builds, appends and
 * copies values, then reads them back as C strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/controls.h"
#include "ui/my_ansistring.h"
#include "ui/my_font.h"

TEST(MyFont, ClampsAndStyleRules) {
  TMy_Font f;
  ASSERT_NE(f.font, nullptr);
  // A value outside 0 to 255 becomes 0 rather than the nearest bound: 300 reads back as 0, not
  // 255.
  const struct {
    int in, out;
  } charsets[] = {{300, 0}, {-1, 0}, {128, 128}, {255, 255}, {0, 0}};
  for (auto c : charsets) {
    f.SetCharSet(c.in);
    EXPECT_EQ(f.GetCharSet(), c.out) << c.in;
  }
  // Pitch, unlike the character set, goes to the nearest bound of 0 to 2, so 7 reads back as 2.
  const struct {
    int in, out;
  } pitches[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {7, 2}};
  for (auto p : pitches) {
    f.SetPitch(p.in);
    EXPECT_EQ(f.GetPitch(), p.out) << p.in;
    EXPECT_EQ(f.GetPitch(), p.out);  // reading never changes it
  }
  f.SetBold(1);
  f.SetBold(1);
  EXPECT_EQ(f.GetBold(), 1);
  f.SetUnderline();
  f.SetItalic(1);
  // One call must undo all three styles, even bold, which was set twice; the zero Style() below
  // also covers underline, which is not read back by itself.
  f.ClearStyles();
  EXPECT_EQ(f.GetBold(), 0);
  EXPECT_EQ(f.GetItalic(), 0);
  EXPECT_EQ(f.font->Style(), 0u);
  // Size and height move together at 96 dots per inch.
  f.SetSize(10);
  // 10 points * 96 / 72 is 13.33, kept as 13 and negated; the reverse below is 96 * 72 / 96 = 72
  // points.
  EXPECT_EQ(f.GetHeight(), -13);
  f.SetFontHeight(-96);
  EXPECT_EQ(f.GetSize(), 72);
  // Assign copies every attribute.
  TMy_Font g;
  f.SetName("Courier New");
  f.SetCharSet(2);
  f.SetPitch(2);
  f.SetColor(0x123456);
  g.Assign(&f);
  EXPECT_STREQ(g.GetName_c_str(), "Courier New");
  EXPECT_EQ(g.GetCharSet(), 2);
  EXPECT_EQ(g.GetPitch(), 2);
  EXPECT_EQ(g.GetHeight(), -96);
  EXPECT_EQ(g.font->Color(), 0x123456);
  // A null source leaves the target as it was, so the pitch copied above is still 2.
  g.Assign(nullptr);
  EXPECT_EQ(g.GetPitch(), 2);
  // A name longer than the buffer comes back cut to 255 bytes.
  f.SetName(std::string(300, 'n').c_str());
  EXPECT_EQ(std::string(f.GetName_c_str()), std::string(255, 'n'));
}

TEST(MyFont, WithoutPlatformFontAnswersDefaults) {
  TMy_Font f;
  delete f.font;
  // Cleared after the delete so that the calls below meet a null pointer, not a freed object.
  f.font = nullptr;
  f.SetSize(20);
  f.SetBold(1);
  f.SetCharSet(5);
  // The setters above had nothing to write to, so the size is the default 8, not 20.
  EXPECT_EQ(f.GetSize(), 8);
  EXPECT_EQ(f.GetBold(), 0);
  EXPECT_EQ(f.GetCharSet(), 0);
  EXPECT_EQ(f.GetHeight(), 0);
  EXPECT_STREQ(f.GetName().c_str(), "Microsoft Sans Serif");
  EXPECT_STREQ(f.GetName_c_str(), "");
  TMy_Font other;
  // The font is missing first in the target, then in the source; both calls must return normally.
  f.Assign(&other);
  other.Assign(&f);
  EXPECT_EQ(other.GetSize(), 8);
}

TEST(MyAnsiString, EmptyCopiesAndAppends) {
  TMy_AnsiString empty("");
  EXPECT_EQ(empty.Length(), 0);
  EXPECT_EQ(empty.IsEmpty(), 1);
  EXPECT_STREQ(TMy_AnsiString(nullptr).c_str(), "");
  TMy_AnsiString x("x"), abc("abc");
  x += abc;
  EXPECT_STREQ(x.c_str(), "xabc");
  EXPECT_EQ(x.Length(), 4);
  TMy_AnsiString copy(x);
  // Appending to the copy must leave x at its four characters.
  copy += TMy_AnsiString("!");
  EXPECT_STREQ(x.c_str(), "xabc");  // copies are independent
  EXPECT_STREQ(copy.c_str(), "xabc!");
  TMy_AnsiString assigned;
  assigned = copy;
  EXPECT_EQ(assigned.IsEmpty(), 0);
  EXPECT_STREQ(assigned.c_str(), "xabc!");
}
