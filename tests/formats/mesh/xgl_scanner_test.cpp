/*
 * Runs short texts through Get_XGL_Segment and checks the tag number, ID, stored text and end
 * position that it leaves in the shared rwxgl object. ScanOne does this for a single text, with
 * mode 0 for data and higher modes for tags. The last test works the element stack directly.
 */
#include <string>

#include "xgl_fixture.h"

namespace {
struct Scan {
  int number, id, end;
  std::string text;
};
Scan ScanOne(const std::string& s, int mode = 1, int start = 0) {
  std::string copy = s;
  rwxgl->Set_Text(copy.data(), int64_t(copy.size()));
  int end = rwxgl->Get_XGL_Segment(start, mode);
  Scan r{rwxgl->tagFound ? rwxgl->tagNumber : -1, rwxgl->tagId, end, rwxgl->segment};
  // The reader was given the address of copy's bytes, so it has to let go of them before copy is
  // destroyed on return.
  rwxgl->Set_Text(nullptr, 0);
  return r;
}
}  // namespace

TEST_F(XglTest, TagsAreRecognisedByModeWithoutRegardToCase) {
  struct Case {
    const char* text;
    int mode, number, id;
  } cases[] = {
      {"<MESH>", 1, 15, -1},
      {"<mesh>", 2, 15, -1},
      {"<MeSh ID=\"4\">", 1, 15, 4},
      {"</mEsH>", 1, 2015, -1},
      {"<P ID='7'>", 5, 37, 7},
      {"<P id = 7 >", 5, 37, 7},
      {"<P ID=7>", 5, 37, 7},
      {"<P\nID=\"7\">", 5, -1, -1},   // the line break is dropped: "PID"
      {"<MAT/>", 4, -1, -1},          // self-closing is not recognised
      {"<P ID=\"1\">", 6, -1, -1},    // P is not a tag of the N mode
      {"<pointsyleref>", 1, 36, -1},  // the table keeps its spelling
      {"<?xml version=\"1.0\"?>", 1, -1, -1},
      {"<unknown>", 1, -1, -1},
  };
  for (const Case& c : cases) {
    Scan s = ScanOne(c.text, c.mode);
    EXPECT_EQ(s.number, c.number) << c.text;
    EXPECT_EQ(s.id, c.id) << c.text;
  }
  std::string longName = "<" + std::string(80, 'a') + ">";
  EXPECT_EQ(ScanOne(longName).number, -1);
}

TEST_F(XglTest, DataSegmentsDropLineBreaksAndAreCut) {
  Scan s = ScanOne("  1.5,\r\n2\n3<x>", 0);
  EXPECT_EQ(s.text, "1.5,23");
  // The end is the index of the last character before the <, here the 3 at index 10; the dropped
  // breaks at 6, 7 and 9 still count.
  EXPECT_EQ(s.end, 10);
  std::string big(40000, '7');
  s = ScanOne(big + "<", 0);
  EXPECT_EQ(s.text.size(), 32767u);
  // The stored text is cut, but the end covers all 40000 characters, so a scan from end + 1 goes
  // on at the tag.
  EXPECT_EQ(s.end, 39999);
}

TEST_F(XglTest, CommentsArePassedOverAndACommentWithATagEndsThere) {
  std::string text = "<!-- note --><MESH>";
  Scan s = ScanOne(text);  // the comment's rest comes back as data
  EXPECT_EQ(s.number, -1);
  EXPECT_EQ(s.text, "!-- note -->");
  s = ScanOne(text, 1, s.end + 1);
  EXPECT_EQ(s.number, 15);
  s = ScanOne("<!-- a > b --><P>", 1);
  EXPECT_EQ(s.number, -1);
  EXPECT_EQ(s.text, "<!-- a >");
}

TEST_F(XglTest, OutsideTheTextNothingIsRead) {
  EXPECT_EQ(ScanOne("<MESH>", 1, -1).end, -1);
  // The text has indexes 0 to 5; a start outside it comes back unchanged.
  EXPECT_EQ(ScanOne("<MESH>", 1, 6).end, 6);
  EXPECT_EQ(rwxgl->Get_XGL_Segment(0, 1), 0);  // no text at all
  EXPECT_EQ(rwxgl->segment[0], 0);
}

TEST_F(XglTest, StackGrowsByAHundredAndPopsBack) {
  for (int i = 0; i < 601; ++i) ASSERT_NE(rwxgl->Alloc_XGL_Node(), nullptr);
  rwxgl->stackCapacity = 500;
  rwxgl->Alloc_xglStack();
  // These are 501 entries, one more than the capacity, so the stack has to grow.
  for (int i = 0; i < 501; ++i) rwxgl->Push_xglStack(i);
  EXPECT_EQ(rwxgl->stackCapacity, 600);
  EXPECT_EQ(rwxgl->currentElement, 500);
  rwxgl->Pop_xglStack();
  EXPECT_EQ(rwxgl->currentElement, 499);
  rwxgl->Push_xglStack(601);  // no such node
  EXPECT_EQ(rwxgl->currentElement, -1);
  rwxgl->Free_xglStack();
  rwxgl->Free_All_Nodes();
}
