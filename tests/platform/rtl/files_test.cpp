/*
 * Exercises file streams, copying, wildcard scans and the bare pattern matcher on real files. The
 * fixture gives each test its own temporary folder, and its helpers turn relative names into paths
 * there, so tests share no files. The matcher test needs no folder and stands outside the fixture.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/filecopy.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/findfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace {

class Files : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this must be a writable array, and it is
    // copied to dir_ only afterwards.
    char tmpl[] = "/tmp/vexa_files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  UnicodeString path(const std::string& rel) const { return UnicodeString(dir_ + "/" + rel); }
  void write(const std::string& rel, const std::string& text) {
    TFileStream f(path(rel), fmCreate);
    f.WriteBuffer(text.data(), int64_t(text.size()));
  }
  std::string read(const std::string& rel) {
    TFileStream f(path(rel), fmOpenRead | fmShareDenyNone);
    std::string s(size_t(f.Size()), '\0');
    // The string already has the file's full size, and ReadBuffer throws on a short read, so a
    // partial text can't pass for the whole.
    f.ReadBuffer(s.data(), int64_t(s.size()));
    return s;
  }
  // Folders are masked out by default; a test that wants them passes faAnyFile. The set makes the
  // result independent of the order in which the folder lists its entries.
  std::set<std::string> scan(const std::string& pattern, int attr = faAnyFile & ~faDirectory) {
    std::set<std::string> names;
    TSearchRec rec;
    for (int r = FindFirst(path(pattern), attr, rec); r == 0; r = FindNext(rec)) names.insert(rec.Name.str());
    FindClose(rec);
    return names;
  }
  std::string dir_;
};

TEST_F(Files, StreamSeeksPastFourGigabytes) {
  // This is 4294967313. An offset cut to 32 bits would come out as 17, and the position and size
  // checks would fail.
  const int64_t far = (int64_t(1) << 32) + 17;  // sparse: no disk space used
  {
    TFileStream f(path("big.bin"), fmCreate);
    // Seeking alone does not lengthen the file. The one byte written at far does, which makes the
    // size far + 1.
    ASSERT_EQ(f.Seek(far, soBeginning), far);
    ASSERT_EQ(f.Write("Z", 1), 1);
    EXPECT_EQ(f.Size(), far + 1);
  }
  TFileStream f(path("big.bin"), fmOpenRead | fmShareDenyNone);
  EXPECT_EQ(f.Seek(-1, soEnd), far);
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), 1);
  EXPECT_EQ(c, 'Z');
  EXPECT_EQ(f.Read(&c, 1), 0);  // at the end
  EXPECT_EQ(f.Position(), far + 1);
}

TEST_F(Files, OpenFailuresRaiseWithTheReason) {
  try {
    TFileStream f(path("absent.obj"), fmOpenRead);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
  }
  // POSIX lets a folder be opened for reading, so a plain open would succeed here; the stream has
  // to turn it down itself.
  EXPECT_THROW(TFileStream(UnicodeString(dir_), fmOpenRead), EFOpenError);  // a folder
  EXPECT_THROW(TFileStream(path("no/such/dir/x"), fmCreate), EFCreateError);
  write("short.bin", "abc");
  TFileStream f(path("short.bin"), fmOpenRead);
  char buf[8];
  // Four bytes are asked of a three-byte file. Read may return fewer, but ReadBuffer must deliver
  // all or throw.
  EXPECT_THROW(f.ReadBuffer(buf, 4), EReadError);
}

TEST_F(Files, CopyRefusesToCopyAFileOntoItself) {
  write("model.obj", "v 1 2 3\n");
  ASSERT_TRUE(ForceDirectories(path("sub")));
  // The same file under another spelling, and through a hard link.
  EXPECT_FALSE(CopyFile(path("model.obj"), path("sub/../model.obj"), false));
  EXPECT_EQ(errno, EINVAL);
  // A hard link has a different path but the same inode, so comparing names, even resolved ones,
  // would not reveal that both are one file.
  ASSERT_EQ(::link(path("model.obj").c_str(), path("alias.obj").c_str()), 0);
  EXPECT_FALSE(CopyFile(path("model.obj"), path("alias.obj"), false));
  EXPECT_EQ(read("model.obj"), "v 1 2 3\n");  // never truncated

  EXPECT_TRUE(CopyFile(path("model.obj"), path("sub/copy.obj"), false));
  EXPECT_EQ(read("sub/copy.obj"), "v 1 2 3\n");
  write("other.obj", "old");
  // With true as the last argument an existing target makes the copy fail and keeps its content;
  // with false it is replaced.
  EXPECT_FALSE(CopyFile(path("model.obj"), path("other.obj"), true));
  EXPECT_EQ(read("other.obj"), "old");
  EXPECT_TRUE(CopyFile(path("model.obj"), path("other.obj"), false));
  EXPECT_EQ(read("other.obj"), "v 1 2 3\n");
  EXPECT_FALSE(CopyFile(path("absent"), path("x"), false));
}

TEST_F(Files, ScanUsesWindowsWildcards) {
  for (const char* n : {"a.obj", "B.OBJ", "readme", "c.obj.bak", "d.o", "x.3ds"}) write(n, "");
  ASSERT_TRUE(ForceDirectories(path("folder.obj")));
  EXPECT_EQ(scan("*.*"), (std::set<std::string>{"a.obj", "B.OBJ", "readme", "c.obj.bak", "d.o", "x.3ds"}));
  EXPECT_EQ(scan("*.obj"), (std::set<std::string>{"a.obj", "B.OBJ"}));
  // The star also runs across dots, so c.obj.bak matches: c for the question mark, then .o, then
  // the rest.
  EXPECT_EQ(scan("?.o*"), (std::set<std::string>{"a.obj", "B.OBJ", "c.obj.bak", "d.o"}));
  // A trailing .* also accepts a name with no dot at all, as *.* does above.
  EXPECT_EQ(scan("readme.*"), (std::set<std::string>{"readme"}));
  EXPECT_EQ(scan("*.obj", faAnyFile), (std::set<std::string>{"a.obj", "B.OBJ", "folder.obj"}));
  EXPECT_TRUE(scan("*.lwo").empty());
  TSearchRec rec;
  EXPECT_NE(FindFirst(path("missing_dir/*.*"), faAnyFile, rec), 0);
}

TEST(Wildcard, Matching) {
  EXPECT_TRUE(WildcardMatch("*.*", "noext"));
  // The last star has to take xxb so that c falls on the final character; the next line has no c
  // to end on.
  EXPECT_TRUE(WildcardMatch("*a*b*c", "xxaxxbxxbc"));
  EXPECT_FALSE(WildcardMatch("*a*b*c", "xxaxxbxxbd"));
  EXPECT_TRUE(WildcardMatch("*.DXF", "plan.dxf"));
  EXPECT_FALSE(WildcardMatch("?.dxf", "ab.dxf"));
}

}  // namespace
