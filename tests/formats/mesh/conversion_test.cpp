// Whole conversions through the read and save dispatch, as vexa_convert runs them.
#include "app/vexabase.h"
#include "support/core_file_test.h"
#include "tools/convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class Conversion : public CoreFileTest {
protected:
  std::string Convert(const std::string& in, const std::string& out, int type) {
    std::string totals, error;
    EXPECT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), type, &totals, &error), 0) << error;
    return totals;
  }
};

// The sample house: 9 corners, five quads and four triangles in two layers.
// Every face must survive the weld and each format on the way.
TEST_F(Conversion, SampleModelKeepsEveryFaceThroughStlAndBack) {
  const std::string sample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";
  const std::string stl = (dir / "house.stl").string(), obj = (dir / "house.obj").string();
  EXPECT_EQ(Convert(sample, stl, 14), "layers=2 vertices=13 edges=25 faces=14");
  // STL keeps one solid per layer and welds each again on reading.
  EXPECT_EQ(Convert(stl, obj, 12), "layers=2 vertices=13 edges=25 faces=14");
  EXPECT_EQ(Convert(obj, "-", 0), "layers=2 vertices=13 edges=25 faces=14");
}

TEST_F(Conversion, AFileWithoutAnyVertexFailsAndLeavesTheAreaEmpty) {
  const std::string empty = (dir / "empty.stl").string();
  FILE* f = std::fopen(empty.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("solid nothing\nendsolid nothing\n", f);
  std::fclose(f);
  std::string totals, error;
  EXPECT_NE(Vexa_Convert(*core, empty.c_str(), "-", 0, &totals, &error), 0);
  EXPECT_EQ(core->currentModel->firstDXF, nullptr);
  EXPECT_EQ(core->currentModel->firstLayer, nullptr);
  EXPECT_EQ(core->errorCount, 0);  // the failed read was reset for the next one
}

}  // namespace
