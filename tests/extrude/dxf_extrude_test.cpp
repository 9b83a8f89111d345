// DXF drawings opened with "Extrude (DXF)" through the converter, as a quiet
// run opens them: joined, filled, stripped and extruded with the current
// settings.
#include <filesystem>

#include "app/conversion.h"
#include "extrude_fixtures.h"
#include "meshops/meshops_part.h"
#include "support/files.h"

namespace {

std::string Line(double x0, double y0, double x1, double y1) {
  char text[200];
  std::snprintf(text, sizeof text, "0\nLINE\n8\nSQ\n10\n%g\n20\n%g\n30\n0\n11\n%g\n21\n%g\n31\n0\n", x0, y0, x1, y1);
  return text;
}

class DxfExtrudeTest : public ExtrudeTest {
protected:
  void SetUp() override {
    ExtrudeTest::SetUp();
    dir = Make_Scratch_Dir("dxf_extrude");
  }
  void TearDown() override {
    Remove_Scratch_Dir(dir);
    ExtrudeTest::TearDown();
  }
  int Open(const std::string& path) {
    m->dxfExtrude = 1;
    std::string totals, error;
    return Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error);
  }
  std::filesystem::path dir;
};

TEST_F(DxfExtrudeTest, FourLinesBecomeOneClosedSolid) {
  const std::string body = Line(0, 0, 4, 0) + Line(4, 3, 0, 3) + Line(4, 0, 4, 3) + Line(0, 3, 0, 0);
  const std::string path = (dir / "square.dxf").string();
  ASSERT_TRUE(Write_File(path, "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n"));
  ASSERT_EQ(Open(path), 0) << core->quietMessage;
  int solids = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) solids += c->faceCount > 0;
  EXPECT_EQ(solids, 1);
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
  // The default profile rises a twentieth of the drawing's height.
  EXPECT_NEAR(m->modelMax[2] - m->modelMin[2], 0.15, 1e-9);
}

TEST_F(DxfExtrudeTest, SampleDrawingIsJoinedAndReported) {
#ifndef VEXA_CORPUS_DIR
  GTEST_SKIP() << "no corpus";
#else
  const std::string path = std::string(VEXA_CORPUS_DIR) + "/public-samples/dxf/AC1003_LINE_Example.dxf";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus";
  core->quietMessage[0] = 0;
  ASSERT_EQ(Open(path), 0) << core->quietMessage;
  // Thirteen lines and nine arcs, all flat line data: nothing is dropped,
  // so nothing is reported, and touching segments are joined.
  EXPECT_STREQ(core->quietMessage, "");
  int held = 0;
  for (tag_DXF_DATA* c = m->extrudeDXF; c; c = c->next) ++held;
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 22);
  EXPECT_NE(m->firstDXF, nullptr);
#endif
}

}  // namespace
