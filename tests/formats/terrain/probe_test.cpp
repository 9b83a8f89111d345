// Probe scans and DXF point clouds: the lines each probe format takes as
// points, the DXF reader's two point-cloud passes, and whole files meshed
// or refused through the converter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dxf/rwdxf.h"
#include "formats/dxf/xyz_format.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
// Bare coordinates, so the expected points of a case can be written as brace lists and compared
// with what either scan format stored.
struct ScanPoint {
  double x, y, z;
};

// Runs the pass twice over the same text: with a null store it only returns how many points there
// are, and that count sizes the vector the second run fills. `current` is carried from the first
// run into the second, while the line count has to start afresh in each, since the cases expect 2
// for two Y lines and not 4.
std::vector<ScanPoint> MaxNC(const std::string& text, int* yLines) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  double current[3] = {0, 0, 0};
  std::vector<tag_SCAN_POINT> store(size_t(xyz::MaxNC_Pass(data, int64_t(text.size()), nullptr, current, yLines)));
  xyz::MaxNC_Pass(data, int64_t(text.size()), &store, current, yLines);
  std::vector<ScanPoint> out;
  for (const tag_SCAN_POINT& p : store) out.push_back({p.x, p.y, p.z});
  return out;
}
std::vector<ScanPoint> ShopBot(const std::string& text) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  std::vector<tag_SCAN_POINT> store(size_t(xyz::ShopBot_Pass(data, int64_t(text.size()), nullptr)));
  xyz::ShopBot_Pass(data, int64_t(text.size()), &store);
  std::vector<ScanPoint> out;
  for (const tag_SCAN_POINT& p : store) out.push_back({p.x, p.y, p.z});
  return out;
}
// The size check must come first because it keeps the index loop in range. A failed ASSERT leaves
// only this helper, so the caller goes on to its next case.
void ExpectPoints(const std::vector<ScanPoint>& got, const std::vector<ScanPoint>& want, const std::string& label) {
  ASSERT_EQ(got.size(), want.size()) << label;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].x, want[i].x) << label << " point " << i;
    EXPECT_DOUBLE_EQ(got[i].y, want[i].y) << label << " point " << i;
    EXPECT_DOUBLE_EQ(got[i].z, want[i].z) << label << " point " << i;
  }
}

TEST(ProbeLines, MaxNC) {
  // In the first case `Y0 Z1` yields no point, `X1 Z2` and `X2 Z3` yield (1,0,2) and (2,0,3), and
  // `Y1 Z4` then yields (2,1,4) because X stays at 2. So a later Y line is itself a point.
  const struct {
    const char* label;
    const char* text;
    int yLines;
    std::vector<ScanPoint> points;
  } cases[] = {
      {"the first Y line only sets Y and Z", "Y0 Z1\nX1 Z2\nX2 Z3\nY1 Z4\nX1 Z5\n", 2,
       {{1, 0, 2}, {2, 0, 3}, {2, 1, 4}, {1, 1, 5}}},
      {"a blank line ends the data", "Y0 Z1\nX1 Z2\n\nY1 Z4\nX1 Z5\n", 1, {{1, 0, 2}}},
      {"lower case, CR LF, a header before the data", "(probe)\r\nx5 z9\r\ny0.5 z-0.012\r\nx1.25 Z-0.010\r\n", 1,
       {{1.25, 0.5, -0.010}}},
      {"a line without Z moves along its axis and keeps the height", "Y0 Z1\nX1 Z2\nX3\n", 1, {{1, 0, 2}, {3, 0, 2}}},
      {"text that is no number gives 0", "Y0 Z1\nXabc Zdef\n", 1, {{0, 0, 0}}},
      {"nothing before a Y line", "X1 Z2\nX2 Z3\n", 0, {}},
  };
  for (const auto& c : cases) {
    // No count can be -1, so a pass that left the counter untouched would fail even the case that
    // expects 0.
    int yLines = -1;
    ExpectPoints(MaxNC(c.text, &yLines), c.points, c.label);
    EXPECT_EQ(yLines, c.yLines) << c.label;
  }
}

TEST(ProbeLines, ShopBot) {
  // Comma, blank and semicolon all separate values, and a fourth value is ignored. `M3,1,2` gives
  // no point because it has only two coordinates, whereas three that are not numbers still give a
  // point at 0.
  const struct {
    const char* text;
    std::vector<ScanPoint> points;
  } cases[] = {
      {"M3,1,2,3\nm3 4 5 6\n", {{1, 2, 3}, {4, 5, 6}}},
      {"MZ,1\nM3,1,2\n", {}},
      {"SA\nM3, 1.25, 0.5, -0.012\r\nJ2,0,0\nM3;7;8;9;extra\n", {{1.25, 0.5, -0.012}, {7, 8, 9}}},
      {"M3,a,b,c", {{0, 0, 0}}},
  };
  for (const auto& c : cases) ExpectPoints(ShopBot(c.text), c.points, c.text);
}

class ProbeReadTest : public GridTest {
protected:
  int Read(const std::string& path, int type) {
    // One fixture reads several files in a loop, so a message left by an earlier case must not
    // satisfy a later search.
    error.clear();
    return Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error, type);
  }
  int Faces() {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) n += c->faceCount;
    return n;
  }
  std::string totals, error;
};

// Two passes along X at Y 0 and 1, three points each.
const char* kMaxNC = "Y0 Z0\nX0 Z1\nX1 Z2\nX2 Z3\nY1 Z4\nX1 Z5\nX0 Z6\n";
// `extra` goes in after the six points but still inside the ENTITIES section, so it has to be made
// of complete pairs of group code and value.
std::string DxfPoints(const std::string& extra) {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  // The second row runs back from X 2 to X 0, as a probe would travel. Each height is X + Y, which
  // lets a test tell the points apart.
  const double xy[6][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
  for (const auto& p : xy)
    s += "0\nPOINT\n8\n0\n10\n" + std::to_string(p[0]) + "\n20\n" + std::to_string(p[1]) + "\n30\n" +
         std::to_string(p[0] + p[1]) + "\n";
  return s + extra + "0\nENDSEC\n0\nEOF\n";
}

TEST_F(ProbeReadTest, ScansBecomeStripsOfTriangles) {
  const struct {
    const char* name;
    std::string text;
    int type;
  } cases[] = {
      {"scan.txt", kMaxNC, kInMaxNcProbe},
      {"scan.sbp", "M3,0,0,1\nM3,1,0,2\nM3,2,0,3\nM3,2,1,4\nM3,1,1,5\nM3,0,1,6\n", kInShopBotProbe},
      {"cloud.dxf", DxfPoints(""), kInDxfPointCloud},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Read(Write(c.name, c.text), c.type), 0) << c.name << ": " << error;
    EXPECT_NE(totals.find("vertices=6"), std::string::npos) << c.name << ": " << totals;
    // Two rows of three points enclose two cells, and each cell is split into two triangles: 4
    // faces.
    EXPECT_EQ(Faces(), 4) << c.name;
    EXPECT_EQ(core->currentModel->dxfPointCloudPass, 0) << c.name;
    EXPECT_EQ(core->currentModel->dxfPointArray, nullptr) << c.name;
  }
}

TEST_F(ProbeReadTest, TheDxfReaderCountsInItsFirstPassAndStoresInItsSecond) {
  const std::string path = Write("cloud.dxf", DxfPoints(""));
  tag_OBJECT_DATA* m = core->currentModel;
  // Calling the reader directly leaves out the converter, so the test itself asks for the counting
  // pass. The reader moves on to pass 2 by itself, within the one call.
  m->dxfPointCloudPass = 1;
  rwdxf->Read_DXF_File(path.c_str());
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(m->dxfPointTotal, 6);
  ASSERT_EQ(m->dxfPointCloudPass, 2);
  ASSERT_NE(m->dxfPointArray, nullptr);
  EXPECT_EQ(m->firstDXF, nullptr);  // no entity was made of the points
  // The index counts from 0, so 3 is the fourth point written, (2,1), with height 2 + 1 = 3.
  const tag_FVECTOR* p = Get_Vertex(m->dxfPointArray, 3);
  EXPECT_DOUBLE_EQ(p->x, 2);
  EXPECT_DOUBLE_EQ(p->y, 1);
  EXPECT_DOUBLE_EQ(p->z, 3);
  // The array outlives the read, so it is given back to the storage here, and the pointer and
  // counters are cleared to leave no trace of a point cloud in the model.
  core->Storage().Free_Vertex_Array(m->dxfPointArray);
  m->dxfPointArray = nullptr;
  m->dxfPointTotal = m->dxfPointCloudPass = 0;
}

TEST_F(ProbeReadTest, UnusableFilesBuildNothingAndSaySo) {
  const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n1\n";
  // A LINE is refused whether it follows good points or stands alone. Three points in a row, or a
  // scan with one Y line, have no second row to form triangles with. The binary text is given its
  // length of 12 because it holds a zero byte, where a plain C string would end.
  const struct {
    const char* name;
    std::string text;
    int type;
    const char* says;  // in the converter's error, or null for an empty read
  } cases[] = {
      {"line.dxf", DxfPoints(line), kInDxfPointCloud, "Only the POINT entity"},
      {"none.dxf", "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n0\nEOF\n", kInDxfPointCloud,
       "Only the POINT entity"},
      {"three.sbp", "M3,0,0,1\nM3,1,0,2\nM3,2,0,3\n", kInShopBotProbe, nullptr},
      {"one_row.txt", "Y0 Z0\nX0 Z1\nX1 Z2\nX2 Z3\nX3 Z4\n", kInMaxNcProbe, nullptr},
      {"empty.txt", "", kInMaxNcProbe, nullptr},
      {"binary.sbp", std::string("M3\0\xff\xfe,1,2\n\x01\x02", 12), kInShopBotProbe, nullptr},
      {"long.txt", "Y0 Z1\nX" + std::string(100000, '9') + " Z1\n", kInMaxNcProbe, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_NE(Read(Write(c.name, c.text), c.type), 0) << c.name;
    EXPECT_EQ(Faces(), 0) << c.name;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    // The cases share one model, so a refusal must also reset the pass, or the next read would
    // start in the middle of a point cloud.
    EXPECT_EQ(core->currentModel->dxfPointCloudPass, 0) << c.name;
  }
}
}  // namespace
