// Every custom cursor the main window loads has a usable picture.
#include <gtest/gtest.h>

#include "platform/vcl/screen.h"
#include "resources/cursors.h"

namespace {

TEST(Cursors, EveryNamedCursorMakesAPicture) {
  const char* names[] = {"Ellipse1", "ellipse2", "FLOODB", "TapeMeasure", "VertexSnap", "DragSwitchFirst", "help"};
  for (const char* n : names) {
    CursorArt art = FindCursorArt(n);
    // Fatal, unlike the checks below: a name without art ends the test here, so null rows never
    // reach CursorFromArt.
    ASSERT_NE(art.rows, nullptr) << n;
    TCursorPicture pic;
    EXPECT_TRUE(CursorFromArt(art.rows, art.hotX, art.hotY, pic)) << n;
    EXPECT_EQ(pic.Width, 16) << n;
  }
  // A name with no art and a null name both give null rows, which callers can test for.
  EXPECT_EQ(FindCursorArt("PAN_ALL").rows, nullptr);
  EXPECT_EQ(FindCursorArt(nullptr).rows, nullptr);
}

}  // namespace
