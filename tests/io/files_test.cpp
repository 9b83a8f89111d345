#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/mesh/rwstl.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "io/replace_file.h"
#include "io/small_file.h"
#include "model/mystring.h"
#include "platform/rtl/filestream.h"
#include "io_fixture.h"

namespace {
using Lines = std::vector<std::pair<std::string, int>>;

// Every line with its lastReadChar, up to and including the -1 that ends the
// loop; read in place where the window allows, with `view`.
Lines ReadAll(TVexaBase& c, uint64_t h, tag_INMEM_BUFFER* b, bool view = false) {
  Lines out;
  for (int guard = 0; guard < 100; ++guard) {
    if (view) {
      const char* e = nullptr;
      const char* p = c.Io().Read_Ascii_Line_View(h, c.lineBuffer, sizeof c.lineBuffer, b, &e);
      EXPECT_EQ(e - p, c.lastReadCount);
      std::string line(p, e);
      out.emplace_back(line.substr(0, line.find('\0')), c.lastReadChar);
    } else {
      c.Io().Read_Ascii_Line(h, c.lineBuffer, sizeof c.lineBuffer, b);
      out.emplace_back(c.lineBuffer, c.lastReadChar);
    }
    if (c.lastReadChar == -1) break;
  }
  return out;
}

// Window sizes that put refills inside lines, between a CR and its LF, and
// right at the end of the file.
constexpr int64_t kWindowRooms[] = {1, 2, 3, 7, 4096};
}  // namespace

TEST_F(IoTest, LineReaderEndsLinesAlikeFromFileAndBuffer) {
  struct Case {
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"a\r\nb\r\n", {{"a", 13}, {"b", 13}, {"", -1}}},
      {"a\r\n\r\nb\r\n", {{"a", 13}, {"", 13}, {"b", 13}, {"", -1}}},
      {"a\r\n\nb", {{"a", 13}, {"", 10}, {"b", 13}, {"", -1}}},
      {"a\n\nb", {{"a", 13}, {"", 10}, {"b", 13}, {"", -1}}},
      {"a\r\rb", {{"a", 13}, {"", 13}, {"b", 13}, {"", -1}}},
      {"last", {{"last", 13}, {"", -1}}},
      {std::string("x\xFFy\0z\n", 6), {{"x\xFFy", 13}, {"", -1}}},  // 0 is stored, ends the C text
  };
  for (const Case& c : cases) {
    std::string path = Write("lines.txt", c.bytes);
    uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
    ASSERT_NE(h, 0u);
    core->Io().lineEndedByCR = 0;
    EXPECT_EQ(ReadAll(*core, h, nullptr), c.expected) << "stream: " << c.bytes;
    tag_INMEM_BUFFER b{};
    b.size = core->Io().GetFileSize(h, nullptr);
    core->Io().Alloc_readMemBuffer(h, &b);
    core->Io().lineEndedByCR = 0;
    EXPECT_EQ(ReadAll(*core, h, &b), c.expected) << "buffer: " << c.bytes;
    for (int64_t room : kWindowRooms)
      for (bool view : {false, true}) {
        ASSERT_TRUE(Open_Read_Window(h, &b, int64_t(c.bytes.size()), room));
        core->Io().lineEndedByCR = 0;
        EXPECT_EQ(ReadAll(*core, h, &b, view), c.expected) << "window " << room << " view " << view << ": " << c.bytes;
      }
    core->Io().Free_readMemBuffer(&b);
    core->Io().MyFileClose(h);
  }
}

// Lines of every length around the 16-byte blocks the buffer is searched
// in, with each kind of end, read in place through windows whose edges
// fall at every point of them: each line, its count, its end and the read
// position after it must be those of the byte-by-byte reading of the file.
TEST_F(IoTest, ShortLinesReadAlikeAcrossWindowEdges) {
  std::string text;
  int n = 0;
  for (int len : {0, 1, 2, 14, 15, 16, 17, 30, 31, 32, 33, 63, 64, 65, 111, 126, 127, 128, 129, 140, 300})
    for (const char* ending : {"\n", "\r\n", "\r", "\r\r\n", "\n\r"}) {
      std::string line;
      for (int i = 0; i < len; ++i) line += char('a' + (n + i) % 26);
      if (len > 3 && n % 4 == 0) line[size_t(len / 2)] = '\0';
      text += line + ending;
      ++n;
    }
  for (const std::string& last : {std::string(), std::string("no end"), std::string(40, 'z')}) {
    const std::string bytes = text + last;
    SCOPED_TRACE(last.size());
    std::string path = Write("short.txt", bytes);
    uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
    ASSERT_NE(h, 0u);
    struct Read {
      std::string line;
      int endChar;
      int64_t count, position;
      bool operator==(const Read&) const = default;
    };
    // A copied line keeps its bytes after a zero, for the count to show.
    auto readAll = [&](tag_INMEM_BUFFER* b, bool view) {
      std::vector<Read> out;
      core->Io().lineEndedByCR = 0;
      for (int guard = 0; guard < 1000; ++guard) {
        const char* e = nullptr;
        const char* p = core->lineBuffer;
        if (view) {
          p = core->Io().Read_Ascii_Line_View(h, core->lineBuffer, sizeof core->lineBuffer, b, &e);
        } else {
          core->Io().Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, b);
          e = p + core->lastReadCount;
        }
        out.push_back({std::string(p, e), core->lastReadChar, core->lastReadCount, core->Io().MyFileTell(h, b)});
        if (core->lastReadChar == -1) break;
      }
      return out;
    };
    core->Io().MyFileSeek(h, 0, 0, nullptr);
    const std::vector<Read> fromFile = readAll(nullptr, false);
    ASSERT_GT(fromFile.size(), 100u);
    tag_INMEM_BUFFER b{};
    b.size = core->Io().GetFileSize(h, nullptr);
    core->Io().Alloc_readMemBuffer(h, &b);
    for (bool view : {false, true}) {
      core->Io().MyFileRewind(h, &b);
      EXPECT_TRUE(readAll(&b, view) == fromFile) << "whole file, view " << view;
    }
    for (int64_t room : {16, 17, 18, 31, 33, 64, 129, 250, 4096})
      for (bool view : {false, true}) {
        ASSERT_TRUE(Open_Read_Window(h, &b, int64_t(bytes.size()), room));
        EXPECT_TRUE(readAll(&b, view) == fromFile) << "window " << room << " view " << view;
      }
    core->Io().Free_readMemBuffer(&b);
    core->Io().MyFileClose(h);
  }
}

TEST_F(IoTest, LongLinesSplitCutOrRefuse) {
  // Wavefront: a 40,000-character line of words breaks at the first space
  // from 32,719 characters on; the piece ends with a continuation backslash.
  std::string words;
  while (words.size() < 40000) words += "v1234 ";
  words += "end\n";
  std::string path = Write("long.obj", words);
  uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
  core->importFileKind = 7;
  core->Io().Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
  std::string first = core->lineBuffer;
  EXPECT_GE(first.size(), 32720u);
  EXPECT_LE(first.size(), 32757u);
  EXPECT_EQ(first.back(), '\\');
  EXPECT_EQ(core->lastReadChar, 13);
  core->Io().Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
  std::string rest = core->lineBuffer;
  EXPECT_EQ(first.substr(0, first.size() - 1) + " " + rest, words.substr(0, words.size() - 1));
  core->Io().MyFileClose(h);

  // DXF: 32,757 characters pass whole, 32,758 are too long.
  core->importFileKind = 0;
  for (int len : {32757, 32758}) {
    path = Write("long.dxf", std::string(size_t(len), 'x') + "\n");
    h = core->Io().MyFileOpen(path.c_str(), 1);
    ui.messages.clear();
    core->Io().Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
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
    core->Io().MyFileClose(h);
  }
  // While identifying, the same line is cut silently and continues.
  path = Write("long2.dxf", std::string(40000, 'x') + "\n");
  h = core->Io().MyFileOpen(path.c_str(), 1);
  ui.messages.clear();
  core->Io().identifyingFile = 1;
  core->Io().Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
  EXPECT_EQ(core->lastReadCount, 32758);
  EXPECT_EQ(core->lastReadChar, 13);
  core->Io().Read_Ascii_Line(h, core->lineBuffer, sizeof core->lineBuffer, nullptr);
  EXPECT_EQ(core->lastReadCount, 40000 - 32758);
  EXPECT_TRUE(ui.messages.empty());
  core->Io().identifyingFile = 0;
  core->Io().MyFileClose(h);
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
    uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
    ASSERT_NE(h, 0u);
    core->importFileKind = c.kind;
    core->Io().lineEndedByCR = 0;
    ui.messages.clear();
    Lines fromFile = ReadAll(*core, h, nullptr);
    size_t fileMessages = ui.messages.size();
    tag_INMEM_BUFFER b{};
    b.size = core->Io().GetFileSize(h, nullptr);
    core->Io().Alloc_readMemBuffer(h, &b);
    core->Io().lineEndedByCR = 0;
    ui.messages.clear();
    EXPECT_EQ(ReadAll(*core, h, &b), fromFile);
    EXPECT_EQ(ui.messages.size(), fileMessages);
    for (int64_t room : {int64_t(7), int64_t(32700), int64_t(1) << 20})
      for (bool view : {false, true}) {
        ASSERT_TRUE(Open_Read_Window(h, &b, int64_t(c.bytes.size()), room));
        core->Io().lineEndedByCR = 0;
        ui.messages.clear();
        EXPECT_EQ(ReadAll(*core, h, &b, view), fromFile) << "window " << room << " view " << view;
        EXPECT_EQ(ui.messages.size(), fileMessages) << "window " << room << " view " << view;
      }
    core->Io().Free_readMemBuffer(&b);
    core->Io().MyFileClose(h);
  }
  core->importFileKind = 0;
}

TEST_F(IoTest, SeeksStayInsideTheData) {
  std::string path = Write("ten.bin", "0123456789");
  uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
  tag_INMEM_BUFFER b{};
  b.size = core->Io().GetFileSize(h, nullptr);
  core->Io().Alloc_readMemBuffer(h, &b);
  tag_INMEM_BUFFER w{};
  ASSERT_TRUE(Open_Read_Window(h, &w, 10, 3));
  for (tag_INMEM_BUFFER* buf : {static_cast<tag_INMEM_BUFFER*>(nullptr), &b, &w}) {
    EXPECT_EQ(core->Io().MyFileSeek(h, 50, 0, buf), 10);
    EXPECT_EQ(core->Io().MyFileTell(h, buf), 10);
    core->Io().MyFileSeek(h, -1000, 1, buf);
    EXPECT_EQ(core->Io().MyFileTell(h, buf), 0);
    core->Io().MyFileSeek(h, -5, 0, buf);  // a damaged offset never goes before the start
    EXPECT_EQ(core->Io().MyFileTell(h, buf), 0);
    core->Io().MyFileSeek(h, 4, 0, buf);
    char two[2];
    EXPECT_EQ(core->Io().MyFileRead(h, two, 2, buf), 2);
    EXPECT_EQ(std::string(two, 2), "45");
    core->Io().MyFileSeek(h, 100, 1, buf);
    EXPECT_EQ(core->Io().MyFileRead(h, two, 2, buf), 0);
    // Back into bytes read before, and a read across several refills.
    core->Io().MyFileSeek(h, 1, 0, buf);
    char eight[8];
    EXPECT_EQ(core->Io().MyFileRead(h, eight, 8, buf), 8);
    EXPECT_EQ(std::string(eight, 8), "12345678");
    EXPECT_EQ(core->Io().MyFileTell(h, buf), 9);
    core->Io().MyFileRewind(h, buf);
    EXPECT_EQ(core->Io().MyFileRead(h, two, 2, buf), 2);
    EXPECT_EQ(std::string(two, 2), "01");
  }
  core->Io().Free_readMemBuffer(&w);
  // The size rewinds the stream.
  core->Io().MyFileSeek(h, 7, 0, nullptr);
  EXPECT_EQ(core->Io().GetFileSize(h, nullptr), 10);
  EXPECT_EQ(core->Io().MyFileTell(h, nullptr), 0);
  core->Io().Free_readMemBuffer(&b);
  EXPECT_EQ(b.base, nullptr);
  core->Io().MyFileClose(h);
  EXPECT_EQ(core->Io().MyFileSeek(0, 3, 0, nullptr), 0);
}

TEST_F(IoTest, WholeFileBufferHoldsOnlyTheBytesRead) {
  std::string path = Write("short.bin", "abc");
  uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
  tag_INMEM_BUFFER b{};
  b.size = 1000;  // the file shrank after its size was taken
  core->Io().Alloc_readMemBuffer(h, &b);
  ASSERT_NE(b.base, nullptr);
  EXPECT_EQ(b.size, 3);
  char out[1000];
  EXPECT_EQ(core->Io().MyFileRead(h, out, sizeof out, &b), 3);
  // A window ends where the file now ends, too.
  ASSERT_TRUE(Open_Read_Window(h, &b, 1000, 2));
  EXPECT_EQ(core->Io().MyFileRead(h, out, sizeof out, &b), 3);
  EXPECT_EQ(core->Io().MyFileTell(h, &b), 3);
  core->Io().Free_readMemBuffer(&b);
  core->Io().MyFileClose(h);
}

TEST_F(IoTest, OpeningFailsQuietlyOrWithTheWriteMessage) {
  EXPECT_EQ(core->Io().MyFileOpen((dir / "missing").c_str(), 1), 0u);
  EXPECT_EQ(core->Io().MyFileOpen((dir / "x").c_str(), 7), 0u);
  EXPECT_TRUE(ui.messages.empty());
  std::string bad = (dir / "no_such_folder" / "out.obj").string();
  EXPECT_EQ(core->Io().MyFile_OpenWrite(bad.c_str()), 0u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, bad + "\nFile could NOT be opened");
  EXPECT_EQ(ui.messages[0].title, "Write File");
  core->Io().clipMapSaving = 1;
  core->quietMode = 1;
  // A quiet run shows no box: the text goes to stderr.
  testing::internal::CaptureStderr();
  EXPECT_EQ(core->Io().MyFile_OpenWrite(bad.c_str()), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(bad + "\nCan NOT write to this disk."), std::string::npos);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(core->Io().openWriteFailures, 1);
}

TEST_F(IoTest, ReadScopeFreesItsBufferOnEveryWayOut) {
  std::string path = Write("whole.bin", "0123456789");
  tag_INMEM_BUFFER b{};
  {
    TReadScope file(*core, path.c_str(), &b);
    ASSERT_TRUE(file);
    EXPECT_EQ(file.Size(), 10);
    ASSERT_TRUE(file.Load());
    char out[4] = {};
    core->Io().MyFileSeek(file.Handle(), 6, 0, file.Buffer());
    EXPECT_EQ(core->Io().MyFileRead(file.Handle(), out, 4, &b), 4);
    EXPECT_EQ(std::string(out, 4), "6789");
  }  // a reader that returns here leaves nothing held
  EXPECT_EQ(b.base, nullptr);
  EXPECT_EQ(b.size, 0);

  TReadScope missing(*core, (dir / "missing").c_str(), &b);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.Load());
  TReadScope empty(*core, nullptr);
  EXPECT_FALSE(empty);

  TReadScope early(*core, path.c_str(), &b);
  early.Load();
  early.Close();
  EXPECT_EQ(b.base, nullptr);
  EXPECT_FALSE(early);
  early.Close();  // closing twice is harmless
}

namespace {
// Records what the output file held when its release step ran.
struct FileWatch {
  std::string path, seen;
  void Look() {
    std::ifstream in(path, std::ios::binary);
    seen.assign(std::istreambuf_iterator<char>(in), {});
  }
};
}  // namespace

TEST_F(IoTest, ExportScopeClosesTheFileThenPutsEverythingBack) {
  std::string path = (dir / "out.txt").string();
  FileWatch watch{path, ""};
  core->set.out.saveLines = 1;
  core->set.out.quadFace = 2;
  double centre[3] = {1, 2, 3};
  char pattern[8] = "0.00";
  {
    TExportScope out(*core);
    out.Release(watch, &FileWatch::Look);
    out.Set(core->set.out.saveLines, 0);
    out.Set(core->set.out.saveLines, 5);  // switched twice: the first value comes back
    out.Keep(core->set.out.quadFace);
    core->set.out.quadFace = 9;
    out.Keep(centre);
    centre[0] = -1;
    out.Keep(pattern);
    std::strcpy(pattern, "#.#");
    ASSERT_TRUE(out.Open(path.c_str()));
    EXPECT_FALSE(out.Open(path.c_str()));
    EXPECT_EQ(core->outFileBufferActive, 1);
    core->Io().MyFileWrite(out.Handle(), "buffered", 8);
    EXPECT_EQ(Slurp(path), "");  // still in the shared buffer
  }
  EXPECT_EQ(watch.seen, "buffered");  // flushed and closed before the release steps
  EXPECT_EQ(core->outFileBufferActive, 0);
  EXPECT_EQ(core->set.out.saveLines, 1);
  EXPECT_EQ(core->set.out.quadFace, 2);
  EXPECT_EQ(centre[0], 1);
  EXPECT_STREQ(pattern, "0.00");
}

TEST_F(IoTest, DirectExportLeavesTheSharedBufferToItsHolder) {
  std::string outer = (dir / "model.obj").string(), inner = (dir / "model.mtl").string();
  TExportScope model(*core);
  ASSERT_TRUE(model.Open(outer.c_str()));
  core->Io().MyFileWrite(model.Handle(), "v 1 2 3\n", 8);
  {
    TExportScope library(*core);
    ASSERT_TRUE(library.Open(inner.c_str(), TExportScope::kDirect));
    EXPECT_EQ(core->outFileBufferActive, 0);
    core->Io().MyFileWrite(library.Handle(), "newmtl a\n", 9);
    EXPECT_EQ(Slurp(inner), "newmtl a\n");  // straight to the file
  }
  EXPECT_EQ(core->outFileBufferActive, 1);
  core->Io().MyFileWrite(model.Handle(), "f 1 1 1\n", 8);
  model.Close();
  EXPECT_EQ(Slurp(outer), "v 1 2 3\nf 1 1 1\n");
  model.Close();

  TExportScope failed(*core);
  core->quietMode = 1;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(failed.Open((dir / "no_such_folder" / "x.obj").c_str()));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(failed.Handle(), 0u);
  EXPECT_EQ(core->outFileBufferActive, 0);
}

TEST_F(IoTest, ReadProgressFollowsTheHandleAndTheReaders) {
  std::string path = Write("progress.bin", std::string(400, 'x'));
  TReadScope file(*core, path.c_str());
  core->inputFileSize = file.Size();
  core->Io().MyFileSeek(file.Handle(), 300, 0, nullptr);
  core->DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(static_cast<uintptr_t>(file.Handle())), nullptr);
  EXPECT_EQ(ui.status.back(), "Percent Read: 75");

  // A reader reports as it goes and ends at the whole file.
  path = Write("one.stl",
               "solid one\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
               "endloop\nendfacet\nendsolid one\n");
  ui.status.clear();
  rwstl->Read_STL_File(path.c_str());
  EXPECT_NE(std::find(ui.status.begin(), ui.status.end(), "Percent Read: 100"), ui.status.end());
}

// Reading the file-mode mask through umask() set it to 0 for a moment, and a
// file another thread created then came out writable by everyone.
TEST_F(IoTest, FileModeMaskIsReadOnceAtStartUp) {
  unsigned start = 0;
  {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("Umask:", 0) == 0) start = unsigned(std::stoul(line.substr(6), nullptr, 8));
  }
  ASSERT_EQ(unsigned(FileCreationMask()), start);
  const std::string mine = (dir / "mine.bin").string(), theirs = (dir / "theirs").string();
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::thread other([&] {
    for (int i = 0; !stop; ++i) {
      const std::string name = theirs + std::to_string(i % 8);
      ::unlink(name.c_str());
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      struct stat st {};
      if (fd >= 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 0777) != (0666 & ~start)) ++wrong;
      if (fd >= 0) ::close(fd);
    }
  });
  TReplaceOptions options;
  for (int i = 0; i < 300; ++i) {
    ::unlink(mine.c_str());
    ASSERT_TRUE(Write_File_Replacing(mine, options, [](const auto& put) { return put("x", 1); }));
  }
  stop = true;
  other.join();
  EXPECT_EQ(wrong, 0);
  // A mask changed later does not change what files are given.
  const mode_t later = ::umask(077);
  ::unlink(mine.c_str());
  EXPECT_TRUE(Write_File_Replacing(mine, options, [](const auto& put) { return put("x", 1); }));
  ::umask(later);
  struct stat st {};
  ASSERT_EQ(::stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644 & ~start);
}

// The program's own small files: a regular file within the bound reads whole;
// one over it, a folder and a pipe without a writer are refused at once.
TEST_F(IoTest, SmallRegularFilesOnly) {
  const std::string file = Write("small.bin", "abcdef"), fifo = (dir / "small.fifo").string();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Read_Small_Regular_File(file.c_str(), 6, &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdef");
  EXPECT_FALSE(Read_Small_Regular_File(file.c_str(), 5, &bytes));
  EXPECT_FALSE(Read_Small_Regular_File(dir.string().c_str(), 1 << 20, &bytes));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Read_Small_Regular_File(fifo.c_str(), 1 << 20, &bytes));
  ::unlink(fifo.c_str());
}

// The read budget is a quarter of the least of the machine's memory, the
// control group's limit and the address-space limit: a 4 GB ulimit -v on a
// machine of 16 GB once left a read 4 GB to fill and end out of memory.
TEST(ReadBudget, AQuarterOfTheLeastLimit) {
  constexpr int64_t G = int64_t(1) << 30;
  struct Case {
    int64_t machine, group, addressSpace, budget;
  } cases[] = {
      {16 * G, 0, 0, 4 * G},       {16 * G, 8 * G, 0, 2 * G}, {16 * G, 0, 4 * G, G},
      {16 * G, 2 * G, 4 * G, G / 2}, {0, 0, 0, G},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TReadBudget::Bytes_From_Limits(c.machine, c.group, c.addressSpace), c.budget)
        << c.machine << " " << c.group << " " << c.addressSpace;
}

// Memory that still runs out while a file is read is said with the file's name.
TEST_F(IoTest, MemoryRunningOutInAReadNamesTheFile) {
  core->quietMode = 1;
  my_strcpy(core->inputPath, sizeof core->inputPath, "/models/big.wrl");
  {
    TReadBudgetScope read(int64_t(1) << 20);
    core->Display_OutOfMemory_Msg64("Duplicate Lists", 400);
  }
  EXPECT_STREQ(core->quietMessage, "/models/big.wrl\nAllocating: Duplicate Lists\nByte Count: 400\n\nMemory could NOT be allocated.");
  core->Display_OutOfMemory_Msg64("Duplicate Lists", 400);
  EXPECT_STREQ(core->quietMessage, "Allocating: Duplicate Lists\nByte Count: 400\n\nMemory could NOT be allocated.");
}
