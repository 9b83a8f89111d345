// Dropped-file lists and drop handles.
#include <gtest/gtest.h>

#include "platform/win32/shellapi.h"

namespace {

// Accepted entries may write the scheme in capitals, name no host or localhost, and end in CR LF,
// LF or nothing. Escapes become raw bytes, so %C3%A9 gives the two UTF-8 bytes C3 A9.
TEST(Shellapi, UriListsDecodeToLocalPathsOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> want;
  } cases[] = {
      {"file:///home/u/a%20b.obj\r\nfile:///x/%C3%A9.3ds\r\n", {"/home/u/a b.obj", "/x/\xC3\xA9.3ds"}},
      {"# comment\nFILE://localhost/srv/m.dxf", {"/srv/m.dxf"}},
      {"http://host/a.obj\nsmb://s/x\nfile://otherhost/a.obj\n/plain/path", {}},
      {"file:///bad%2", {}},          // cut escape
      {"file:///bad%zz", {}},         // not hex
      {"file:///nul%00byte", {}},     // NUL refused
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeFileUriList(c.text), c.want) << c.text;
}

TEST(Shellapi, DropHandlesCountCopyAndFinish) {
  HDROP d = MakeDropHandle({"/a/long/path.obj", "/b"});
  EXPECT_EQ(DragQueryFileA(d, 0xFFFFFFFFu, nullptr, 0), 2u);
  char buf[8];
  // The path has 16 characters; the 8-byte buffer takes the first 7 and the terminating NUL.
  EXPECT_EQ(DragQueryFileA(d, 0, buf, sizeof buf), 16u);  // full length, copy cut
  EXPECT_STREQ(buf, "/a/long");
  // Index 2 is one past the last of the two paths.
  EXPECT_EQ(DragQueryFileA(d, 2, buf, sizeof buf), 0u);
  DragFinish(d);
  EXPECT_EQ(DragQueryFileA(d, 0xFFFFFFFFu, nullptr, 0), 0u);  // stale handle reads as empty
  // Finishing a handle twice has to be tolerated.
  DragFinish(d);
  EXPECT_EQ(MakeDropHandle({}), nullptr);
}

}  // namespace
