// Contour lines to an elevation grid: heights from the row and column
// passes, the offsets and sizes of the grid, and that a refused dialog, Esc,
// a model without lines or a grid too large leave the model as it was.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "commands/commands_part.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/kit/terrain_formats_part.h"
#include "grid_fixture.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/win32/messages.h"

namespace {
struct LinePoint {
  double x, y, z;
};

class ContourGridTest : public GridTest {
protected:
  // One line chunk through the points, on `layer`.
  tag_DXF_DATA* Line(std::initializer_list<LinePoint> points, const char* layer = "contours") {
    tag_OBJECT_DATA* m = core->currentModel;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, layer);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(1);
    l->display = l->used = 1;
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    const int n = int(points.size());
    EXPECT_TRUE(Dxf_Alloc(*core, c, n, n - 1, 0));
    int i = 0;
    for (const LinePoint& p : points) Dxf_Vertex(c, i++, p.x, p.y, p.z);
    for (int e = 0; e + 1 < n; ++e) Dxf_Edge(c, e, e, e + 1);
    return c;
  }
  void Convert(double spacing) {
    core->TerrainFormats().contourSampleDistance = spacing;
    rwdem->Convert_Contour_Lines_To_Dem();
  }
  const tag_SANM_DATA& G() { return *core->currentModel->currentGrid; }
  float H(int row, int column) { return G().heights[int64_t(row) * G().side + column]; }
  int Chunks() {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) ++n;
    return n;
  }
  // The model is untouched: its chunks, its first vertex where it was, no grid.
  void ExpectUnchanged(int chunks, double firstX) {
    EXPECT_EQ(Chunks(), chunks);
    EXPECT_EQ(core->currentModel->demActive, 0);
    EXPECT_EQ(G().heights, nullptr);
    EXPECT_DOUBLE_EQ(Get_Vertex(core->currentModel->firstDXF->vertexs, 0)->x, firstX);
    EXPECT_EQ(core->errorCount, 0);
  }
};

TEST_F(ContourGridTest, TwoLinesGiveRowInterpolationAndColumnAverages) {
  // North-south lines at x = 0 (height 10) and x = 60 (height 20), y 0..60.
  Line({{0, 0, 10}, {0, 60, 10}});
  Line({{60, 0, 20}, {60, 60, 20}});
  Convert(25);
  ASSERT_EQ(core->currentModel->demActive, 1);
  // 60 / 25 leaves a remainder: one more column and row past the lines.
  EXPECT_EQ(G().columns, 4);
  EXPECT_EQ(G().rows, 4);
  EXPECT_DOUBLE_EQ(G().xSpacing, 25);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().contourWidth, 60);
  EXPECT_DOUBLE_EQ(core->TerrainFormats().contourMinZ, 10);
  const struct {
    int row, column;
    float height;
  } cells[] = {
      {0, 0, 10},           // on the western line
      {0, 1, 10 + 25 / 6.f},  // no column crossing: the row pass alone
      {2, 2, 10 + 50 / 6.f},
      {0, 3, 20},           // east of the last crossing
      {3, 1, 9},            // the row past the lines keeps the lowest height less 1
      {3, 0, 9.5f},         // ... averaged with its column where that has crossings
  };
  for (const auto& c : cells) EXPECT_NEAR(H(c.row, c.column), c.height, 1e-4) << c.row << "," << c.column;
  // Only the grid is left: its layer and proxy chunk.
  EXPECT_EQ(Chunks(), 1);
  EXPECT_EQ(core->currentModel->firstDXF, G().proxyChunk);
  EXPECT_EQ(core->currentModel->firstLayer->next, nullptr);
}

TEST_F(ContourGridTest, OneCrossingFillsItsRowAndTheMiddleColumnKeepsTheRowHeight) {
  Line({{0, 0, 10}, {0, 60, 10}});
  Line({{60, 0, 20}, {60, 60, 20}});
  Convert(30);
  ASSERT_EQ(G().columns, 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_FLOAT_EQ(H(r, 0), 10);
    EXPECT_FLOAT_EQ(H(r, 1), 15);
    EXPECT_FLOAT_EQ(H(r, 2), 20);
  }
  // A single line of height 50 across rows that nothing else crosses.
  core->Free_Object_Data_Memory();
  Line({{30, 0, 50}, {30, 60, 50}});
  Line({{0, 90, 0}, {60, 90, 0}});
  Convert(30);
  ASSERT_EQ(G().rows, 4);
  for (int r = 0; r < 3; ++r) EXPECT_FLOAT_EQ(H(r, 1), 50) << r;
  EXPECT_FLOAT_EQ(H(3, 1), 0);
}

TEST_F(ContourGridTest, OffsetsAreWholeNumbersAndCountsIncludeTheLastPartStep) {
  const struct {
    double lowX, highX, lowY;
    double originX, originY;
    int columns;
  } cases[] = {
      {0, 100, 0, 0, 0, 5},          // columns at 0, 30, 60, 90 and 120
      {10.3, 70.3, 0.5, 11, 1, 3},   // moved by -11 and -1: 59.3 wide
      {-4.5, 25.5, -7, -4, -7, 2},   // 29.5 wide: one step and a part
      {3.2, 3.7, 0, 4, 0, 1},        // narrower than the offset: one column
  };
  for (const auto& c : cases) {
    core->Free_Object_Data_Memory();
    Line({{c.lowX, c.lowY, 1}, {c.highX, c.lowY + 40, 2}});
    Convert(30);
    ASSERT_EQ(core->currentModel->demActive, 1) << c.lowX;
    EXPECT_DOUBLE_EQ(G().originX, c.originX) << c.lowX;
    EXPECT_DOUBLE_EQ(G().originY, c.originY) << c.lowX;
    EXPECT_EQ(G().columns, c.columns) << c.lowX;
  }
}

TEST_F(ContourGridTest, ZeroSpacingBecomesThirty) {
  Line({{0, 0, 1}, {90, 90, 2}});
  Convert(0);
  ASSERT_EQ(core->currentModel->demActive, 1);
  EXPECT_DOUBLE_EQ(G().xSpacing, 30);
  EXPECT_EQ(G().columns, 4);
}

TEST_F(ContourGridTest, FailuresLeaveTheModelAsItWas) {
  // Faces only: no lines to convert.
  tag_DXF_DATA* faces = Line({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  faces->faceCount = 1;
  Convert(30);
  ExpectUnchanged(1, 1);
  faces->faceCount = 0;

  // The distance dialog closed without OK.
  Line({{1, 0.5, 5}, {40, 30, 6}}, "other");
  core->quietMode = 0;
  Convert(30);
  EXPECT_EQ(ui.shownModal.back(), "DemDistanceDlg");
  ExpectUnchanged(2, 1);
  core->quietMode = 1;

  // Esc while the rows are scanned.
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  Convert(30);
  ExpectUnchanged(2, 1);

  // A spacing that would make billions of columns.
  Convert(1e-9);
  ExpectUnchanged(2, 1);
}

TEST_F(ContourGridTest, TheCommandConvertsOnlyAModelWithoutAGrid) {
  Line({{0, 0, 1}, {60, 60, 2}});
  core->helpMode = 1;
  core->Commands().Cm_Tools_Convert_Contour_Lines_To_Dem();
  EXPECT_EQ(core->currentModel->demActive, 0);
  core->helpMode = 0;
  core->Commands().Cm_Tools_Convert_Contour_Lines_To_Dem();
  ASSERT_EQ(core->currentModel->demActive, 1);
  const float* heights = G().heights;
  core->Commands().Cm_Tools_Convert_Contour_Lines_To_Dem();  // a grid is held: nothing
  EXPECT_EQ(G().heights, heights);
}
}  // namespace
