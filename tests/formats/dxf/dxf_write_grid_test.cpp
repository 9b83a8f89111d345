// Elevation grids written as DXF contour lines and profiles.
#include <algorithm>
#include <string>

#include "dxf_fixture.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "formats/terrain/grid_fixture.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {

class DxfGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    core->exportFileKind = kKindDxf;
    core->set.out.outputType = kOutDxf;
  }
  tag_SANM_DATA* Grid(int rows, int columns, double dx, double dy, const std::function<float(int, int)>& h) {
    tag_SANM_DATA* g = MakeGrid(rows, columns, dx, dy, h);
    // Starts with the range reversed, so the first height replaces both ends. The contour writer
    // takes its levels from this range, which lets a test narrow it afterwards.
    g->minimum = 1e30, g->maximum = -1e30;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) g->minimum = std::min<double>(g->minimum, h(r, c)),
                                        g->maximum = std::max<double>(g->maximum, h(r, c));
    // The layer name is written in group 8, where kHead, Vertex and kEnd expect "land".
    my_strcpy(core->currentModel->firstLayer->outName, 80, "land");
    return g;
  }
  // What a grid writer writes to a fresh file.
  template <class F>
  std::string Written(F write, const char* path = nullptr) {
    // Output to a path given by the caller is not read back, as /dev/full would supply zero bytes
    // without end.
    const std::string out = path ? path : Out("grid.txt");
    uint64_t h = core->Io().MyFile_OpenWrite(out.c_str());
    EXPECT_NE(h, 0u);
    // The writers are called directly here, so the line end has to be set to match the expected
    // strings.
    core->lineEnd = "\n";
    core->errorCount = 0;
    write(h);
    // Closed before the file is read back, so that the whole output is there.
    core->Io().MyFileClose(h);
    return path ? "" : Slurp(out);
  }
  std::string Contours() {
    return Written([](uint64_t h) { rwdxf->WriteDXF_Dem_Contour_Lines(h); });
  }
};
const char kHead[] = "  0\nPOLYLINE\n  8\nland\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
std::string Vertex(const char* x, const char* y, const char* z) {
  return std::string("  0\nVERTEX\n  8\nland\n 10\n") + x + "\n 20\n" + y + "\n 30\n" + z + "\n";
}
const char kEnd[] = "  0\nSEQEND\n  8\nland\n";
}  // namespace

TEST_F(DxfGridTest, ContourBetweenTwoRowsCrossesBothColumns) {
  // Level 5 lies halfway between the heights 0 and 10, and the rows are 2 apart, so the line
  // crosses both columns at y = 1.
  tag_SANM_DATA* g = Grid(2, 2, 1, 2, [](int r, int) { return r ? 10.f : 0.f; });
  g->minimum = g->maximum = 5;  // the one level 5
  EXPECT_EQ(Contours(), kHead + Vertex("0.0", "1.0", "5.0") + Vertex("1.0", "1.0", "5.0") + kEnd);

  // Both ends of the range are levels: 0, 2.5, 5, 7.5 and 10 make five lines.
  g->minimum = 0, g->maximum = 10;
  core->demInterval = 2.5;
  const std::string text = Contours();
  EXPECT_EQ(Count(text, "POLYLINE"), 5);
  // Each line has two vertices at its level. The five heads also hold a z of 0.0, so that value is
  // found 2 + 5 times.
  for (const char* z : {"0.0", "2.5", "5.0", "7.5", "10.0"})
    EXPECT_EQ(Count(text, std::string(" 30\n") + z + "\n"), std::string(z) == "0.0" ? 2 + 5 : 2) << z;  // and the heads
  EXPECT_EQ(core->errorCount, 0);
}

TEST_F(DxfGridTest, FlatGridTracesOnlyItsBorder) {
  Grid(4, 4, 1, 1, [](int, int) { return 3.0004f; });  // within 0.001 of the level
  core->demInterval = 0;  // taken as 1
  const std::string text = Contours();
  // The border may come in several pieces, so just a lower bound is checked, and that every line
  // begun is also ended.
  EXPECT_GE(Count(text, "POLYLINE"), 1);
  EXPECT_EQ(Count(text, "  0\nPOLYLINE"), Count(text, "  0\nSEQEND"));
  for (const char* inner : {" 10\n1.0\n 20\n1.0\n", " 10\n2.0\n 20\n1.0\n", " 10\n1.0\n 20\n2.0\n", " 10\n2.0\n 20\n2.0\n"})
    EXPECT_EQ(Count(text, inner), 0) << inner;
  EXPECT_GE(Count(text, " 10\n0.0\n 20\n0.0\n"), 1);
}

TEST_F(DxfGridTest, ProfilesFollowRowsThenColumns) {
  // The height spells out the grid point: 12 is row 1, column 2.
  Grid(2, 3, 1, 2, [](int r, int c) { return float(10 * r + c); });
  Step(1);
  core->set.out.dxfProfiles = 2;
  std::string text = Written([](uint64_t h) { rwdxf->WriteDXF_Dem_LatLong_Profiles(h); });
  // Two rows and three columns make 5 lines, with 2 * 3 + 3 * 2 = 12 vertices.
  EXPECT_EQ(Count(text, "POLYLINE"), 5);
  EXPECT_EQ(Count(text, "VERTEX"), 12);
  EXPECT_EQ(text.substr(0, text.find(kEnd) + sizeof kEnd - 1),
            kHead + Vertex("0.0", "0.0", "0.0") + Vertex("1.0", "0.0", "1.0") + Vertex("2.0", "0.0", "2.0") + kEnd);
  EXPECT_NE(text.find(kHead + Vertex("2.0", "0.0", "2.0") + Vertex("2.0", "2.0", "12.0") + kEnd),
            std::string::npos);
  core->set.out.dxfProfiles = 1;
  text = Written([](uint64_t h) { rwdxf->WriteDXF_Dem_LatLong_Profiles(h); });
  // Three lines match the three columns, without the two rows.
  EXPECT_EQ(Count(text, "POLYLINE"), 3);
}

// A full disk while contouring is an error, not a cancel.
TEST_F(DxfGridTest, FailedWriteWhileContouringStaysAnError) {
  Grid(2, 2, 1, 1, [](int r, int) { return r ? 10.f : 0.f; });
  core->demInterval = 1;
  Written([](uint64_t h) { rwdxf->WriteDXF_Dem_Contour_Lines(h); }, "/dev/full");
  EXPECT_NE(core->errorCount, 0);

  tag_OBJECT_DATA* m = core->currentModel;
  // Emptied to show that a failed save leaves no name behind, while the good one below records its
  // path.
  m->saveName[0] = 0;
  m->dxfToDxfMode = 6;
  rwdxf->Write_DXF_File("/dev/full", m->firstDXF);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_STREQ(m->saveName, "");
  const std::string good = Out("contours.dxf");
  core->set.dxf.dxfLineEnd = 1;
  // Nothing here resets errorCount after the failed save, so the writer has to start from a clean
  // count itself.
  rwdxf->Write_DXF_File(good.c_str(), m->firstDXF);
  m->dxfToDxfMode = 0;
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_STREQ(m->saveName, good.c_str());
  const std::string text = Slurp(good);
  // A match at position 0 means that the file starts with its entities, with no header or tables
  // before them.
  EXPECT_EQ(text.rfind("  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n", 0), 0u);
  // Heights from 0 to 10 at an interval of 1 give 11 levels, both ends included.
  EXPECT_EQ(Count(text, "POLYLINE"), 11);
}
