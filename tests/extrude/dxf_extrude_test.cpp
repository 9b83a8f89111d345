// DXF drawings opened with "Extrude (DXF)" through the converter, as a quiet
// run opens them: joined, filled, stripped and extruded with the current
// settings.
#include <filesystem>

#include "app/conversion.h"
#include "extrude_fixtures.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "meshops/meshops_part.h"
#include "model/storage_part.h"
#include "io/iotypes.h"
#include "support/corpus.h"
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

// A closed 4 x 4 square inside a closed 10 x 10 one of the same layer was
// extruded as a plate and a plug (volume 58 at the default rise of 0.5)
// without a word: a quiet run still extrudes both, and says so.
TEST_F(DxfExtrudeTest, SquareInsideASquareIsSaidWhenExtrudedQuietly) {
  auto square = [](double a, double b) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "0\nLWPOLYLINE\n8\nSQ\n90\n4\n70\n1\n10\n%g\n20\n%g\n10\n%g\n20\n%g\n10\n%g\n20\n%g\n10\n%g\n20\n%g\n",
                  a, a, b, a, b, b, a, b);
    return std::string(text);
  };
  const std::string path = (dir / "holed.dxf").string();
  ASSERT_TRUE(Write_File(path, "0\nSECTION\n2\nENTITIES\n" + square(0, 10) + square(3, 7) + "0\nENDSEC\n0\nEOF\n"));
  core->quietMessage[0] = 0;
  ASSERT_EQ(Open(path), 0) << core->quietMessage;
  EXPECT_STREQ(core->quietMessage,
               "On layer \"SQ\" the closed outline from 3, 3 to 7, 7 lies inside the one from 0, 0 to 10, 10.\n"
               "Each is extruded as a solid of its own, filling the hole it marks. Join Polylines joins an inner "
               "outline into the one around it, to be extruded as its hole.");
  double volume = 0;
  ASSERT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
  EXPECT_NEAR(volume, 58, 1e-9);

}

// In the window the same drawing is left as its outlines, said, for Join
// Polylines: joined, faced and extruded from the page, it is the plate with
// its hole, closed, of volume 42.
TEST_F(DxfExtrudeTest, NestedSquaresWaitForJoinPolylinesInTheWindowAndExtrudeWithTheirHole) {
  tag_DXF_LAYER* l = Layer("SQ");
  Polyline(l, {{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}}, true, 9019);
  Polyline(l, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, 9019);
  core->quietMode = 0;
  m->dxfExtrude = 1;
  core->importFileKind = kKindDxf;
  ui.messages.clear();
  core->Model().After_Read_Setup();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text,
            "On layer \"SQ\" the closed outline from 3, 3 to 7, 7 lies inside the one from 0, 0 to 10, 10.\n"
            "The outlines are left unextruded: Join Polylines joins an inner outline into the one around it as its "
            "hole; once all are faced, its extrude mode extrudes them.");
  EXPECT_EQ(m->OutlinesHeld, 0);
  int faces = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) faces += c->faceCount;
  EXPECT_EQ(faces, 0);

  // The page: the red outline is the first listed, the blue the second.
  core->Storage().Alloc_joinDXF();
  ASSERT_EQ(m->joinDXFCount, 2);
  core->Extrude().JoinDlg_Setup();
  core->Extrude().JoinDlg_Join();
  EXPECT_EQ(m->joinDXFCount, 1);
  core->Extrude().JoinDlg_FaceAll();
  m->ExtrudeMode = 1;  // "Activate Extrude Mode?" answered Yes
  ui.messages.clear();
  core->Extrude().JoinDlg_Close();
  for (const auto& said : ui.messages) EXPECT_EQ(said.text.find("lies inside"), std::string::npos) << said.text;
  double volume = 0;
  ASSERT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
  EXPECT_NEAR(volume, 42, 1e-9);
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
}

TEST_F(DxfExtrudeTest, SampleDrawingIsJoinedAndReported) {
  CORPUS_PATH_OR_SKIP(path, "public-samples/dxf/AC1003_LINE_Example.dxf");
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
}

}  // namespace
