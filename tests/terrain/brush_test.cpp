// The elevation brush on a 2D map: picked up from a rectangle, stamped
// back after a flip, copied to the clipboard and pasted as a picture, and
// clipboard pictures whose sizes do not add up refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "commands/commands_part.h"
#include "grid_fixture.h"
#include "platform/vcl/clipbrd.h"
#include "terrain/terrain_tools_part.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
class BrushTest : public GridTest {
protected:
  // A 40 x 50 grid rising to the north-east, shown flat in a 120 x 100 view.
  void SetUp() override {
    GridTest::SetUp();
    MakeGrid(40, 50, 10, 10, [](int r, int c) { return float(100 + 10 * r + c); });
    m = core->currentModel;
    ShowMap(120, 100);
    d = m->demView;
  }
  const tag_SANM_DATA& G() const { return *core->currentModel->currentGrid; }
  float H(int r, int c) const { return G().heights[int64_t(r) * G().side + c]; }
  float B(int k, int c) const { return viewbase->brushHeights[k * viewbase->brushSide + c]; }
  // The grid row shown on picture row y (no scrolling).
  int RowAt(int y) const { return core->TerrainTools().Get_demY(y); }
  tag_OBJECT_DATA* m = nullptr;
  tag_DEM_VIEW* d = nullptr;
};
}  // namespace

TEST_F(BrushTest, RectanglePickupStampsBackWhereItCameFrom) {
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(m->viewOpen);
  const int left = d->blitLeft + 3, top = d->blitTop + 4;
  m->demBrushPickup = 1;
  m->demDrawStart[0] = left, m->demDrawStart[1] = top;
  m->demDrawCur[0] = left + 10, m->demDrawCur[1] = top + 7;
  viewbase->Pickup_demBrush();
  ASSERT_EQ(m->demBrushState, 2);
  TViewBase& v = *viewbase;
  EXPECT_EQ(v.brushWidth, 10);
  EXPECT_EQ(v.brushHeight, 7);
  EXPECT_EQ(v.brushSide, 12);
  EXPECT_EQ(v.brushTopPad, 5);
  const int southRow = RowAt(top + 6), westColumn = core->TerrainTools().Get_demX(left);
  EXPECT_EQ(westColumn, 3);
  EXPECT_EQ(B(0, 0), H(southRow, westColumn));
  EXPECT_EQ(B(6, 9), H(southRow + 6, westColumn + 9));
  EXPECT_EQ(B(7, 0), -32767);   // above the shape
  EXPECT_EQ(B(0, 10), -32767);  // east of it

  // Flipped up-down and stamped where the south-east cell lies up-left of the click.
  const double level = G().flipSum;
  const float outside = H(southRow - 1, westColumn);
  core->Commands().Cm_DemBrush_Flip_Up_Down();
  viewbase->Add_demBrush_To_DEM(left + v.brushSide, top + 7);
  EXPECT_FLOAT_EQ(H(southRow, westColumn), float(level - (100 + 10 * southRow + westColumn)));
  EXPECT_FLOAT_EQ(H(southRow + 6, westColumn + 9), float(level - (100 + 10 * (southRow + 6) + westColumn + 9)));
  EXPECT_EQ(H(southRow - 1, westColumn), outside);
  EXPECT_EQ(H(southRow, westColumn + 10), 100 + 10 * southRow + westColumn + 10);

  // Parking and using follow the brush states of the commands.
  core->Commands().Cm_DemBrush_Use();  // refused while in use
  EXPECT_EQ(m->demBrushState, 2);
  core->TerrainTools().aka_Park_demBrush();
  EXPECT_EQ(m->demBrushState, 1);
  core->Commands().Cm_DemBrush_Flip_West_East();  // needs the brush in use
  EXPECT_EQ(B(0, 0), float(level - (100 + 10 * southRow + westColumn)));
  core->Commands().Cm_DemBrush_Use();
  EXPECT_EQ(m->demBrushState, 2);
  core->Commands().Cm_DemBrush_Clear();
  EXPECT_EQ(m->demBrushState, 0);
  EXPECT_EQ(v.brushHeights, nullptr);
}

TEST_F(BrushTest, CopyAndPasteGiveTheUpperEdgeOfEachColourBand) {
  const int left = d->blitLeft, top = d->blitTop;
  m->demBrushPickup = 1;
  m->demDrawStart[0] = left, m->demDrawStart[1] = top;
  m->demDrawCur[0] = left + 8, m->demDrawCur[1] = top + 5;
  viewbase->Pickup_demBrush();
  ASSERT_EQ(m->demBrushState, 2);
  std::vector<float> before(viewbase->brushHeights, viewbase->brushHeights + viewbase->brushCellCount);
  core->Commands().Cm_DemBrush_Copy();
  std::vector<uint8_t> dib;
  ASSERT_TRUE(Clipboard()->GetDib(dib));
  EXPECT_EQ(dib.size(), size_t(1064 + 8 * 5));

  core->Commands().Cm_DemBrush_Clear();
  core->Commands().Cm_DemBrush_Paste();
  ASSERT_EQ(m->demBrushState, 2);
  EXPECT_EQ(viewbase->brushWidth, 8);
  EXPECT_EQ(viewbase->brushHeight, 5);
  const double band = viewbase->demHeightStep;

  int kept = 0;
  for (int k = 0; k < 5; ++k)
    for (int c = 0; c < 8; ++c) {
      const float h = B(k, c);
      if (h == -32767) continue;  // the picture's lowest band is transparent
      ++kept;
      EXPECT_NEAR(h, before[size_t(k * viewbase->brushSide + c)], band + 1e-3) << k << "," << c;
    }
  EXPECT_GT(kept, 20);
}

TEST_F(BrushTest, ClipboardPicturesWhoseSizesDoNotAddUpAreIgnored) {
  auto dibOf = [](int width, int height, int bits, int compression, size_t bytes) {
    std::vector<uint8_t> dib(bytes, 0);
    auto put = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) dib[at + i] = uint8_t(v >> (8 * i));
    };
    put(0, 40);
    put(4, uint32_t(width));
    put(8, uint32_t(height));
    dib[12] = 1;
    dib[14] = uint8_t(bits);
    put(16, uint32_t(compression));
    return dib;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> dib;
  } cases[] = {
      {"rows beyond the bytes", dibOf(16, 4000, 8, 0, 1064 + 16 * 4)},
      {"24 bits", dibOf(4, 4, 24, 0, 1064 + 48)},
      {"top-down rows", dibOf(4, -4, 8, 0, 1064 + 16)},
      {"compressed", dibOf(4, 4, 8, 1, 1064 + 16)},
  };
  for (Case& k : cases) {
    // The clipboard takes only what reads as a picture; what it refuses cannot arrive.
    if (!Clipboard()->SetDib(k.dib)) continue;
    core->Commands().Cm_DemBrush_Paste();
    EXPECT_EQ(m->demBrushState, 0) << k.what;
  }
}
