/*
 * Checks a pointer list's editing, sorting and range errors, then a string type's one-based
 * indexing and its conversions to and from numbers. The list steps build on each other, so moving
 * one changes the indices that later lines expect.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/tlist.h"
#include "platform/rtl/ustring.h"

#include <gtest/gtest.h>

TEST(TList, EditsAndRangeChecks) {
  int a = 1, b = 2, c = 3;
  TList l;
  EXPECT_EQ(l.Add(&a), 0);
  l.Add(&b);
  l.Insert(0, &c);
  l.Add(nullptr);
  EXPECT_EQ(l.Count(), 4);
  // The list is now c, a, b, null. Pack drops the null, and Move(0, 2) takes c from the front to
  // the end, leaving a, b, c.
  EXPECT_EQ(l.IndexOf(&b), 2);
  l.Pack();
  EXPECT_EQ(l.Count(), 3);
  l.Move(0, 2);
  EXPECT_EQ(l[2], &c);
  l.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
  EXPECT_EQ(l.First(), &a);
  EXPECT_EQ(l.Last(), &c);
  EXPECT_EQ(l.Remove(&b), 1);
  EXPECT_EQ(l.Remove(&b), -1);
  EXPECT_THROW(l.Get(2), EListError);
  EXPECT_THROW(l.Delete(-1), EListError);
  EXPECT_THROW(l.Insert(5, &a), EListError);
}

TEST(UnicodeString, OneBasedOperationsAndConversions) {
  UnicodeString s = "  Vexamorph 3D  ";
  EXPECT_EQ(s.Trim().str(), "Vexamorph 3D");
  UnicodeString t = s.Trim();
  EXPECT_EQ(t.SubString(1, 4).str(), "Vexa");
  EXPECT_EQ(t.SubString(11, 99).str(), "3D");
  // Position 0 lies before the text, so of positions 0 and 1 only the V remains.
  EXPECT_EQ(t.SubString(0, 2).str(), "V");
  EXPECT_EQ(t.Pos("3D"), 11);
  EXPECT_EQ(t.Pos("zz"), 0);
  EXPECT_EQ(t[1], 'V');
  EXPECT_EQ(t[99], '\0');
  EXPECT_EQ(UnicodeString("42").ToInt(), 42);
  EXPECT_EQ(UnicodeString("$1F").ToInt(), 31);
  EXPECT_THROW(UnicodeString("4x").ToInt(), EConvertError);
  EXPECT_THROW(UnicodeString("99999999999").ToInt(), EConvertError);
  EXPECT_EQ(StrToIntDef("", 7), 7);
  EXPECT_DOUBLE_EQ(UnicodeString(" 1.5 ").ToDouble(), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloatDef("1,5", -1), -1);  // ',' is no decimal mark in data
  EXPECT_TRUE(SameText("ABC", "abc"));
  EXPECT_EQ(FloatToStr(0.1).str(), "0.1");
}
