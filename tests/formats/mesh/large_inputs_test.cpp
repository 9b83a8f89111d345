// Small files that once took minutes or gigabytes. Each runs here well inside
// the suite's time limit, and each has a bound of its own that the old
// quadratic and cubic passes missed by a wide margin: memory for the polygon
// divider, bytes read for the content test, unique names for the instances.
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/conversion.h"
#include "formats/mesh/rwrwx.h"
#include "formats/mesh/rwwft.h"
#include "mesh_fixture.h"

namespace {
long Peak_Rss_Kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Bytes and read calls this process has made so far.
void Io_Counts(long long* bytes, long long* calls) {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value;
  while (io >> key >> value) {
    if (key == "rchar:") *bytes = value;
    if (key == "syscr:") *calls = value;
  }
}
}  // namespace

// A face of 30,000 corners naming three points over and over, and a convex
// face of 30,000 corners: the divider's work and memory grow with the
// corners, not with their square (which took 0.9 GB and minutes).
TEST_F(MeshTest, PolygonDividerStaysLinearInTheCorners) {
  const int n = 30000;
  std::string repeated = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf";
  for (int i = 0; i < n / 3; ++i) repeated += " 1 2 3";
  repeated += "\nf 1 2 4\n";
  std::ostringstream convex;
  convex.precision(17);
  for (int i = 0; i < n; ++i)
    convex << "v " << std::cos(2 * M_PI * i / n) << " " << std::sin(2 * M_PI * i / n) << " 0\n";
  convex << "f";
  for (int i = 1; i <= n; ++i) convex << " " << i;
  convex << "\n";

  core->importFileKind = 7;  // long face lines split as the read dispatch has them
  const long before = Peak_Rss_Kb();
  rwwft->Read_WFT_File(Write("repeated.obj", repeated).c_str());
  EXPECT_EQ(core->errorCount, 0);
  Clear();
  rwwft->Read_WFT_File(Write("convex.obj", convex.str()).c_str());
  int faces = 0;
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) faces += c->faceCount;
  EXPECT_EQ(faces, n - 2);
  EXPECT_LT(Peak_Rss_Kb() - before, 256 * 1024) << "kilobytes";
}

// 20,000 instances of one prototype: each names its layer through an index
// of the names in use, not by comparing every candidate with every layer.
TEST_F(MeshTest, PrototypeInstancesNameTheirLayersQuickly) {
  const int n = 20000;
  std::string text = "ModelBegin\nProtoBegin box\nVertex 0 0 0\nVertex 1 0 0\nVertex 0 1 0\nTriangle 1 2 3\n"
                     "ProtoEnd\nClumpBegin\n";
  for (int i = 0; i < n; ++i) text += "ProtoInstance box\n";
  text += "ClumpEnd\nModelEnd\n";
  rwrwx->Read_RWX_File(Write("many.rwx", text).c_str());
  std::set<std::string> names;
  int count = 0;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next, ++count) names.insert(l->name);
  EXPECT_EQ(count, n);
  EXPECT_EQ(int(names.size()), n);
  EXPECT_TRUE(names.count("box") && names.count("box_1") && names.count("box_19999"));
}

// Refusing a file of unknown kind reads only as far as the content tests
// need, in large pieces: not 500 MB one byte per call.
TEST_F(MeshTest, RefusingALargeUnknownFileReadsItsHeadOnly) {
  const std::string path = Write("cloud.qqq", "12.5 3.25 7.0 255 0 0\n");
  ASSERT_EQ(::truncate(path.c_str(), 500ll << 20), 0);  // sparse: costs no disk
  long long bytes0 = 0, calls0 = 0, bytes1 = 0, calls1 = 0;
  Io_Counts(&bytes0, &calls0);
  std::string totals, error;
  EXPECT_NE(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0);
  Io_Counts(&bytes1, &calls1);
  EXPECT_NE(error.find("UNKNOWN type"), std::string::npos) << error;
  EXPECT_LT(bytes1 - bytes0, 16ll << 20);
  EXPECT_LT(calls1 - calls0, 1000);
}
