#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "io_fixture.h"

namespace {
using Lines = std::vector<std::pair<std::string, int>>;

// Every line with its lastReadChar, up to and including the -1 that ends the loop.
Lines ReadAll(TVexaBase& c, uint64_t h, tag_INMEM_BUFFER* b) {
  Lines out;
  for (int guard = 0; guard < 100; ++guard) {
    c.Read_Ascii_Line(h, c.lineBuffer, sizeof c.lineBuffer, b);
    out.emplace_back(c.lineBuffer, c.lastReadChar);
    if (c.lastReadChar == -1) break;
  }
  return out;
}
}  // namespace

TEST_F(IoTest, LineReaderEndsLinesAlikeFromFileAndBuffer) {
  struct Case {
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"a\r\nb\r\n", {{"a", 13}, {"b", 13}, {"", -1}}},
      {"a\n\nb", {{"a", 13}, {"", 10}, {"b", 13}, {"", -1}}},
      {"a\r\rb", {{"a", 13}, {"", 13}, {"b", 13}, {"", -1}}},
      {"last", {{"last", 13}, {"", -1}}},
      {std::string("x\xFFy\0z\n", 6), {{"x\xFFy", 13}, {"", -1}}},  // 0 is stored, ends the C text
  };
  for (const Case& c : cases) {
    std::string path = Write("lines.txt", c.bytes);
    uint64_t h = core->MyFileOpen(path.c_str(), 1);
    ASSERT_NE(h, 0u);
    core->lineEndedByCR = 0;
    EXPECT_EQ(ReadAll(*core, h, nullptr), c.expected) << "stream: " << c.bytes;
    tag_INMEM_BUFFER b{};
    b.size = core->GetFileSize(h, nullptr);
    core->Alloc_readMemBuffer(h, &b);
    core->lineEndedByCR = 0;
    EXPECT_EQ(ReadAll(*core, h, &b), c.expected) << "buffer: " << c.bytes;
    core->Free_readMemBuffer(&b);
    core->MyFileClose(h);
  }
}

TEST_F(IoTest, LongLinesSplitCutOrRefuse) {
  // Wavefront: a 40,000-character line of words breaks at the first space
  // from 32,719 characters on; the piece ends with a continuation backslash.
  std::string words;
  while (words.size() < 40000) words += "v1234 ";
  words += "end\n";
  std::string path = Write("long.obj", words);
  uint64_t h = core->MyFileOpen(path.c_str(), 1);
  core->importFileKind = 7;
  core->Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
  std::string first = core->lineBuffer;
  EXPECT_GE(first.size(), 32720u);
  EXPECT_LE(first.size(), 32757u);
  EXPECT_EQ(first.back(), '\\');
  EXPECT_EQ(core->lastReadChar, 13);
  core->Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
  std::string rest = core->lineBuffer;
  EXPECT_EQ(first.substr(0, first.size() - 1) + " " + rest, words.substr(0, words.size() - 1));
  core->MyFileClose(h);

  // DXF: 32,757 characters pass whole, 32,758 are too long.
  core->importFileKind = 0;
  for (int len : {32757, 32758}) {
    path = Write("long.dxf", std::string(size_t(len), 'x') + "\n");
    h = core->MyFileOpen(path.c_str(), 1);
    ui.messages.clear();
    core->Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
    if (len == 32757) {
      EXPECT_EQ(core->lastReadCount, 32757);
      EXPECT_EQ(core->lastReadChar, 13);
      EXPECT_TRUE(ui.messages.empty());
    } else {
      EXPECT_EQ(core->lastReadChar, -1);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, "Line is too long for buffer");
      EXPECT_EQ(ui.messages[0].title, "Read ASCII");
    }
    core->MyFileClose(h);
  }
  // While identifying, the same line is cut silently and continues.
  path = Write("long2.dxf", std::string(40000, 'x') + "\n");
  h = core->MyFileOpen(path.c_str(), 1);
  ui.messages.clear();
  core->identifyingFile = 1;
  core->Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
  EXPECT_EQ(core->lastReadCount, 32758);
  EXPECT_EQ(core->lastReadChar, 13);
  core->Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
  EXPECT_EQ(core->lastReadCount, 40000 - 32758);
  EXPECT_TRUE(ui.messages.empty());
  core->identifyingFile = 0;
  core->MyFileClose(h);
}

// The reader takes plain runs of a memory buffer in one piece: around the
// lengths where lines split, get cut or are refused it must still end every
// line where the byte-by-byte reading of the file ends it.
TEST_F(IoTest, LongLinesReadAlikeFromFileAndBuffer) {
  std::string words;
  while (words.size() < 40000) words += "v1234 ";
  struct Case {
    int kind;
    std::string bytes;
  } cases[] = {
      {7, words + "end\r\nf 1 2 3\n"},
      {7, std::string(32707, 'x') + " y z\r\n"},
      {0, std::string(32757, 'x') + "\n" + "next\n"},
      {0, std::string(32700, 'x') + "\r\n" + std::string(32710, 'y') + "\r" + "\n" + "z"},
      {0, std::string(32758, 'x') + "\nlost\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    std::string path = Write("long.txt", c.bytes);
    uint64_t h = core->MyFileOpen(path.c_str(), 1);
    ASSERT_NE(h, 0u);
    core->importFileKind = c.kind;
    core->lineEndedByCR = 0;
    ui.messages.clear();
    Lines fromFile = ReadAll(*core, h, nullptr);
    size_t fileMessages = ui.messages.size();
    tag_INMEM_BUFFER b{};
    b.size = core->GetFileSize(h, nullptr);
    core->Alloc_readMemBuffer(h, &b);
    core->lineEndedByCR = 0;
    ui.messages.clear();
    EXPECT_EQ(ReadAll(*core, h, &b), fromFile);
    EXPECT_EQ(ui.messages.size(), fileMessages);
    core->Free_readMemBuffer(&b);
    core->MyFileClose(h);
  }
  core->importFileKind = 0;
}

TEST_F(IoTest, SeeksStayInsideTheData) {
  std::string path = Write("ten.bin", "0123456789");
  uint64_t h = core->MyFileOpen(path.c_str(), 1);
  tag_INMEM_BUFFER b{};
  b.size = core->GetFileSize(h, nullptr);
  core->Alloc_readMemBuffer(h, &b);
  for (tag_INMEM_BUFFER* buf : {static_cast<tag_INMEM_BUFFER*>(nullptr), &b}) {
    EXPECT_EQ(core->MyFileSeek(h, 50, 0, buf), 10);
    EXPECT_EQ(core->MyFileTell(h, buf), 10);
    core->MyFileSeek(h, -1000, 1, buf);
    EXPECT_EQ(core->MyFileTell(h, buf), 0);
    core->MyFileSeek(h, -5, 0, buf);  // a damaged offset never goes before the start
    EXPECT_EQ(core->MyFileTell(h, buf), 0);
    core->MyFileSeek(h, 4, 0, buf);
    char two[2];
    EXPECT_EQ(core->MyFileRead(h, two, 2, buf), 2);
    EXPECT_EQ(std::string(two, 2), "45");
    core->MyFileSeek(h, 100, 1, buf);
    EXPECT_EQ(core->MyFileRead(h, two, 2, buf), 0);
  }
  // The size rewinds the stream.
  core->MyFileSeek(h, 7, 0, nullptr);
  EXPECT_EQ(core->GetFileSize(h, nullptr), 10);
  EXPECT_EQ(core->MyFileTell(h, nullptr), 0);
  core->Free_readMemBuffer(&b);
  EXPECT_EQ(b.base, nullptr);
  core->MyFileClose(h);
  EXPECT_EQ(core->MyFileSeek(0, 3, 0, nullptr), 0);
}

TEST_F(IoTest, WholeFileBufferHoldsOnlyTheBytesRead) {
  std::string path = Write("short.bin", "abc");
  uint64_t h = core->MyFileOpen(path.c_str(), 1);
  tag_INMEM_BUFFER b{};
  b.size = 1000;  // the file shrank after its size was taken
  core->Alloc_readMemBuffer(h, &b);
  ASSERT_NE(b.base, nullptr);
  EXPECT_EQ(b.size, 3);
  char out[1000];
  EXPECT_EQ(core->MyFileRead(h, out, sizeof out, &b), 3);
  core->Free_readMemBuffer(&b);
  core->MyFileClose(h);
}

TEST_F(IoTest, OpeningFailsQuietlyOrWithTheWriteMessage) {
  EXPECT_EQ(core->MyFileOpen((dir / "missing").c_str(), 1), 0u);
  EXPECT_EQ(core->MyFileOpen((dir / "x").c_str(), 7), 0u);
  EXPECT_TRUE(ui.messages.empty());
  std::string bad = (dir / "no_such_folder" / "out.obj").string();
  EXPECT_EQ(core->MyFile_OpenWrite(bad.c_str()), 0u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, bad + "\nFile could NOT be opened");
  EXPECT_EQ(ui.messages[0].title, "Write File");
  core->clipMapSaving = 1;
  core->quietMode = 1;
  // A quiet run shows no box: the text goes to stderr.
  testing::internal::CaptureStderr();
  EXPECT_EQ(core->MyFile_OpenWrite(bad.c_str()), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(bad + "\nCan NOT write to this disk."), std::string::npos);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(core->openWriteFailures, 1);
}
