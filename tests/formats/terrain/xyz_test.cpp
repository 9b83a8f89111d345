// XYZ point files: headers, grid meshes with clip windows and axis systems,
// probe scans zipped into strips, no-data fixes, the no-mesh reader with IDs
// and colours, the writers and their round trips, the corpus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "grid_fixture.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "support/corpus.h"

namespace {
// Tests put text or bytes in a file, read it, and then examine the chunk list that starts at
// core->currentModel->firstDXF. The model lives in the shared core and outlasts a read, so a test
// that wants fresh counts clears it first; otherwise Faces, Vertices and Points would include
// chunks of the earlier file.
class XyzTest : public GridTest {
protected:
  // The result is 0 when the file was read; another value is a refusal, with its reason in error.
  // Clearing error first keeps an old message from satisfying a later check that a refusal has
  // text. The tests leave type at -1 for files with a VEXA_XYZ header and for the .csv, and name
  // kInXyz or kInXyzNoMesh for bare points.
  int Read(const std::string& path, int type = -1) {
    error.clear();
    return Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error, type);
  }
  // Writes whatever model core holds at that moment, so a test reads or changes the model before
  // the call. As with Read, 0 means success.
  int Save(const std::string& path, int outputType) {
    error.clear();
    return Vexa_Save(*core, path.c_str(), outputType, &error);
  }
  // Faces, Vertices and Points walk from here and give zero or an empty list when it is null. Code
  // that writes First()-> directly needs a chunk, which is why an ASSERT on the read comes before
  // it.
  tag_DXF_DATA* First() { return core->currentModel->firstDXF; }
  // The index starts again at 0 in each chunk and must lie below that chunk's vertexCount; a
  // corner number from a face's verts can be passed as it is.
  tag_FVECTOR* P(tag_DXF_DATA* c, int i) { return Get_Vertex(c->vertexs, i); }
  int Faces() {
    int n = 0;
    for (tag_DXF_DATA* c = First(); c; c = c->next) n += c->faceCount;
    return n;
  }
  int Vertices() {
    int n = 0;
    for (tag_DXF_DATA* c = First(); c; c = c->next) n += c->vertexCount;
    return n;
  }
  // Every vertex of the model as (x, y, z).
  std::vector<std::vector<double>> Points() {
    std::vector<std::vector<double>> out;
    for (tag_DXF_DATA* c = First(); c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) out.push_back({P(c, i)->x, P(c, i)->y, P(c, i)->z});
    // Sorting by x, then y, then z makes comparisons independent of the order in which a reader
    // stores points. It also puts a point with the smallest x at front() and one with the largest
    // at back(), which several tests rely on.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Binary mode keeps "\r\n" and zero bytes exactly as written; the tests compare line ends and
  // byte offsets.
  std::string ReadBack(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::string totals, error;
};

// The extra lines land between the first header line and "Data", so they must bring their own line
// ends. The body follows "Data" unchanged, which lets a case mix "\r\n" headers with "\n" points.
std::string Mesh_Text(const char* extra, const char* body) {
  return std::string("VEXA_XYZ V01.00 Mesh A\r\n") + extra + "Data\r\n" + body;
}
}  // namespace

// Refused cases must leave a message as well as a nonzero result. One header claims 2000 x 2000
// points over a body of two, so the size in the header has to be held against the data that
// follows.
TEST_F(XyzTest, HeadersAreReadOrRefused) {
  struct Case {
    const char* what;
    std::string text;
    int ok;
    // A mesh has two triangles per cell: 2 rows of 3 columns make 1 x 2 cells and 4 faces, and 2 x
    // 2 points make 2 faces. Refused cases keep zeros here, which are not compared.
    int vertices, faces;
  } cases[] = {
      {"text mesh 2 x 3", Mesh_Text("Rows 2\r\nColumns 3\r\n", "0 0 1\n1 0 2\n2 0 3\n0 1 4\n1 1 5\n2 1 6\n"), 1, 6, 4},
      {"words in lower case", "vexa_xyz v01.00 mesh a\nRows 2\nColumns 2\nData\n0 0 0 1 0 0 0 1 0 1 1 0\n", 1, 4, 2},
      {"comments, titles and prefixed values", Mesh_Text("Title t\r\n# note\r\nRows 2\r\nColumns 2\r\n", "X0 Y0 Z1\nX1,Y0,Z1\nx0;y1;z1\n1 1 1\n"), 1, 4, 2},
      {"encoding AB", "VEXA_XYZ V01.00 Mesh AB\nRows 2\nColumns 2\nData\n0 0 0 1 0 0 0 1 0 1 1 0\n", 0, 0, 0},
      {"no Data line", "VEXA_XYZ V01.00 Mesh A\nRows 2\nColumns 2\n0 0 0 1 0 0 0 1 0 1 1 0\n", 0, 0, 0},
      {"no rows", Mesh_Text("Columns 2\r\n", "0 0 0 1 0 0\n"), 0, 0, 0},
      {"more rows than data", Mesh_Text("Rows 2000\r\nColumns 2000\r\n", "0 0 0 1 0 0\n"), 0, 0, 0},
      {"a scan ignores Rows", "VEXA_XYZ V01.00 Scan A\nRows 7\nData\n0 0 0 1 0 0 2 0 0 0 1 0 1 1 0 2 1 0\n", 1, 6, 4},
  };
  for (const Case& c : cases) {
    core->Model().Clear_Memory();
    const std::string path = Write("t.xyz", c.text);
    const int rc = Read(path);
    // Both sides are reduced to yes or no, so the test does not depend on which nonzero code a
    // refusal returns.
    EXPECT_EQ(rc == 0, c.ok == 1) << c.what << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(Vertices(), c.vertices) << c.what;
    EXPECT_EQ(Faces(), c.faces) << c.what;
  }
}

TEST_F(XyzTest, DelimitersNeedTwoBlanksBeforeTheQuotes) {
  // With ";" the comma no longer separates: "1,5" reads as 1.
  const char* body = "0;0;0\n1,5;0;0\n0;1;0\n1;1;0\n";
  ASSERT_EQ(Read(Write("a.xyz", Mesh_Text("Rows 2\r\nColumns 2\r\nDelimiters  \";\"\r\n", body))), 0) << error;
  EXPECT_EQ(core->xyzDelimiters, std::string(";"));
  // The points sort as (0,0,0), (0,1,0), (1,0,0), (1,1,0), so index 2 is the line "1,5;0;0". Its x
  // is 1, and the 5 after the comma has not slipped into y.
  EXPECT_EQ(Points()[2], (std::vector<double>{1, 0, 0}));
  core->Model().Clear_Memory();
  ASSERT_EQ(Read(Write("b.xyz", Mesh_Text("Rows 2\r\nColumns 2\r\nDelimiters \";\"\r\n", body))), 0) << error;
  // With a single blank the line does not set the delimiters. The first file left ";" in core, so
  // this also shows that a read puts ", ;" back and does not inherit the set of the file before.
  // The comma now separates, giving 13 numbers where 12 are needed, and the read still succeeds.
  EXPECT_EQ(core->xyzDelimiters, std::string(", ;"));
}

TEST_F(XyzTest, BinaryHeadersInBothByteOrdersAndTheClipWindow) {
  // A 4 x 4 grid: point (r, c) is (c, r, 10 r + c).
  auto binary = [](bool big) {
    std::string s = "VEXA_XYZ V01.00 Mesh ";
    s += big ? "M4" : "I4";
    // The zero has to be added as a character, because appending a C string would stop at it. It
    // brings the first line to 24 bytes: 21 of text, two for the encoding and this one.
    s += '\0';
    // Writes the value byte by byte, so the result does not depend on the byte order of the
    // machine running the test: 4 becomes 00 00 00 04 when big and 04 00 00 00 when little.
    auto u32 = [&](uint32_t v) {
      for (int k = 0; k < 4; ++k) s += char(big ? (v >> (24 - 8 * k)) & 0xFF : (v >> (8 * k)) & 0xFF);
    };
    auto tag = [&](const char* t, uint32_t size) {
      // The first letter goes in the top byte, so a tag reads forwards in a big-endian file and
      // backwards in a little-endian one. The uint8_t casts keep a negative char from spreading
      // its sign over the other bytes.
      u32(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]));
      u32(size);
    };
    // The size says 3 and leaves the pad byte out, so a reader that skips just the stated size
    // would look for the next tag one byte early.
    tag("TEXT", 3), s += "abc", s += '\0';  // odd size: one pad byte
    tag("ROWS", 4), u32(4);
    tag("COLS", 4), u32(4);
    tag("DATA", 0);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        for (float f : {float(c), float(r), float(10 * r + c)}) {
          uint32_t u;
          // Copies the bits of the float into an integer of the same size, so that u32 can put
          // them in either byte order. A plain conversion would turn 10.0 into the integer 10.
          std::memcpy(&u, &f, 4);
          u32(u);
        }
    return s;
  };
  for (bool big : {false, true}) {
    core->Model().Clear_Memory();
    const std::string bytes = binary(big);
    // ROWS starts at 36: 24 bytes of first line, 8 of TEXT tag and size, 4 of padded text.
    // Checking this first shows that the test's own file has the intended byte order before the
    // reader is judged by it.
    EXPECT_EQ(bytes.substr(36, 4), big ? "ROWS" : "SWOR");
    ASSERT_EQ(Read(Write("g.xyz", bytes)), 0) << error;
    EXPECT_EQ(Vertices(), 16);
    // 4 x 4 points make 3 x 3 cells of two triangles each.
    EXPECT_EQ(Faces(), 18);
  }
  // Headerless, with rows 2..3 and columns 1..2 kept.
  core->Model().Clear_Memory();
  // Without a header the layout has to come from the settings, and the reset clears what earlier
  // reads or tests left there before the needed ones are set.
  core->TerrainFormats().Reset_XYZ_Read_Settings();
  core->TerrainFormats().xyzBinary = 1;
  core->TerrainFormats().xyzRowCount = core->TerrainFormats().xyzColumnCount = 4;
  core->TerrainFormats().xyzReadClip = 1;
  // The window counts from 1 and includes both ends. Rows 2..3 are r = 1 and 2, columns 1..2 are c
  // = 0 and 1, so the kept heights 10 r + c are 10, 11, 20 and 21.
  core->TerrainFormats().xyzFirstRow = 2, core->TerrainFormats().xyzLastRow = 3,
  core->TerrainFormats().xyzFirstColumn = 1, core->TerrainFormats().xyzLastColumn = 2;
  // Byte 68 is where the floats begin: 36 up to ROWS, 12 each for ROWS and COLS with their values,
  // 8 for DATA. What remains is 16 points of 12 bytes.
  ASSERT_EQ(Read(Write("h.xyz", binary(false).substr(68)), kInXyz), 0) << error;
  EXPECT_EQ(Points(), (std::vector<std::vector<double>>{{0, 1, 10}, {0, 2, 20}, {1, 1, 11}, {1, 2, 21}}));
}

TEST_F(XyzTest, ScanRowsAreZippedIntoStrips) {
  core->TerrainFormats().Reset_XYZ_Read_Settings();
  // Kind 1 makes the reader find the rows from the points themselves; no row or column count is
  // given in this test.
  core->TerrainFormats().xyzDataKind = 1;
  struct Case {
    const char* what;
    const char* body;
    // Two rows of three give two cells and 4 triangles. The lead-in case has seven points but
    // expects 6 vertices, so the stray first one is dropped. The gap case has two rows of five,
    // which would make 8 triangles; the cell between x 2 and x 9 stays open, leaving 6, while its
    // ten points are kept.
    int faces, vertices;
  } cases[] = {
      {"serpentine", "0 0 0\n1 0 0\n2 0 0\n2 1 0\n1 1 0\n0 1 0\n", 4, 6},
      {"both rows ascending", "0 0 0\n1 0 0\n2 0 0\n0 1 0\n1 1 0\n2 1 0\n", 4, 6},
      {"passes from high Y down", "0 1 0\n1 1 0\n2 1 0\n2 0 0\n1 0 0\n0 0 0\n", 4, 6},
      {"a row out of X order", "0 0 0\n2 0 0\n1 0 0\n2 1 0\n1 1 0\n0 1 0\n", 4, 6},
      {"a lead-in point", "5 5 0\n0 0 0\n1 0 0\n2 0 0\n2 1 0\n1 1 0\n0 1 0\n", 4, 6},
      {"scanned by columns", "0 0 0\n0 1 0\n0 2 0\n1 0 0\n1 1 0\n1 2 0\n", 4, 6},
      {"a gap in a row", "0 0 0\n1 0 0\n2 0 0\n9 0 0\n10 0 0\n10 1 0\n9 1 0\n2 1 0\n1 1 0\n0 1 0\n", 6, 10},
  };
  for (const Case& c : cases) {
    core->Model().Clear_Memory();
    ASSERT_EQ(Read(Write("s.xyz", c.body), kInXyz), 0) << c.what << ": " << error;
    EXPECT_EQ(Faces(), c.faces) << c.what;
    EXPECT_EQ(Vertices(), c.vertices) << c.what;
  }
  // The corners of the serpentine strip, in the order made.
  core->Model().Clear_Memory();
  ASSERT_EQ(Read(Write("s.xyz", cases[0].body), kInXyz), 0) << error;
  // Counts alone would not notice a flipped triangle or another diagonal, so the corners are
  // compared one by one.
  std::vector<std::vector<double>> corners;
  for (int i = 0; i < First()->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(First()->faces, i);
    for (int k = 0; k < 3; ++k) corners.push_back({P(First(), f->verts[k])->x, P(First(), f->verts[k])->y});
  }
  // The strip runs from the high x end down: first the cell between x 1 and 2, then the one
  // between 0 and 1. Each cell is split from its low corner to the opposite one, such as (1,0) to
  // (2,1), and all four triangles turn clockwise in x and y.
  const std::vector<std::vector<double>> want = {{1, 0}, {2, 1}, {2, 0}, {1, 0}, {1, 1}, {2, 1},
                                                 {0, 0}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(corners, want);

  // Three bodies that must be refused: a lone row with nothing to zip it to, a start with the same
  // point twice, and a y that jumps to 5 and back after one point.
  for (const char* bad : {"0 0 0\n1 0 0\n2 0 0\n", "0 0 0\n0 0 0\n1 1 0\n2 1 0\n", "0 0 0\n1 5 0\n2 0 0\n3 0 0\n"}) {
    core->Model().Clear_Memory();
    EXPECT_NE(Read(Write("b.xyz", bad), kInXyz), 0) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST_F(XyzTest, NoDataPointsTakeTheirNeighboursHeights) {
  core->TerrainFormats().Reset_XYZ_Read_Settings();
  core->TerrainFormats().xyzDataKind = 1;
  core->TerrainFormats().xyzUseNoData = 1;
  core->TerrainFormats().xyzNoDataReplaceMode = 1;
  // Two passes of four points, the second running back. The two no-data points lie next to each
  // other, so neither has a valid height on both sides and the fill has to span the whole gap.
  const char* body = "0 0 5\n1 0 -9999\n2 0 -9999\n3 0 11\n3 1 1\n2 1 1\n1 1 1\n0 1 1\n";
  ASSERT_EQ(Read(Write("n.xyz", body), kInXyz), 0) << error;
  std::vector<double> row;
  for (const auto& p : Points())
    if (p[1] == 0) row.push_back(p[2]);
  // The gap is filled in a straight line between the valid ends: (11 - 5) / 3 is 2 per step, so x
  // 1 gets 7 and x 2 gets 9.
  EXPECT_EQ(row, (std::vector<double>{5, 7, 9, 11}));
  // Mode 0 deletes the triangles that touch them.
  core->Model().Clear_Memory();
  core->TerrainFormats().xyzNoDataReplaceMode = 0;
  ASSERT_EQ(Read(Write("n.xyz", body), kInXyz), 0) << error;
  // The full strip would have 3 cells and 6 triangles. How many disappear depends on the
  // diagonals, so the test asks for fewer, not for an exact count.
  EXPECT_LT(Faces(), 6);
  // Looks at the corners of the remaining faces and not at Points(), so a no-data vertex that no
  // face uses would not fail the test.
  for (int i = 0; i < First()->faceCount; ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_GT(P(First(), Get_Connect(First()->faces, i)->verts[k])->z, -9000);
}

TEST_F(XyzTest, NoMeshReaderKeepsIdsAsLayersAndColours) {
  core->TerrainFormats().Reset_XYZ_Read_Settings();
  core->TerrainFormats().xyzExtraParams = 1;
  core->TerrainFormats().xyzIdAsLayerName = 1;
  // The line of column names and the "#" line give no points. The IDs "a" and "A" count as one
  // layer, which keeps the spelling met first.
  ASSERT_EQ(Read(Write("i.xyz", "X,Y,Z\n1 0 0 a\n# skipped\n2 0 0 B\n3 0 0 A\n"), kInXyzNoMesh), 0) << error;
  std::vector<std::string> layers;
  for (tag_DXF_DATA* c = First(); c; c = c->next) layers.push_back(std::string(c->layer->name) + ":" + std::to_string(c->vertexCount));
  std::sort(layers.begin(), layers.end());
  // Capitals sort before small letters in std::string, so "B:1" comes ahead of "a:2".
  EXPECT_EQ(layers, (std::vector<std::string>{"B:1", "a:2"}));

  core->Model().Clear_Memory();
  core->TerrainFormats().xyzExtraParams = 2;
  core->TerrainFormats().xyzRgbIntegers = 1;
  // The first line carries letters before its values and the second does not; both must give a
  // point and a colour. As integers, colours are divided by 255, so 255 becomes 1.0 and 300 would
  // exceed it.
  ASSERT_EQ(Read(Write("c.xyz", "X1 Y2 Z3 R255 G0 B128\n1,2,3,0,255,300\n"), kInXyzNoMesh), 0) << error;
  ASSERT_EQ(First()->vertexCount, 2);
  // Both lines name the same place and both points stay: this reader does not merge duplicates.
  EXPECT_EQ(Points(), (std::vector<std::vector<double>>{{1, 2, 3}, {1, 2, 3}}));
  tag_CLOUD_COLOR_RGB* k = Get_Cloud_Color(First()->cloudColors, 1);
  EXPECT_EQ(k->g, 1.0f);
  EXPECT_EQ(k->b, 1.0f);  // clamped

  core->Model().Clear_Memory();
  core->TerrainFormats().xyzExtraParams = 0;
  // The C number functions accept the word "nan" as a value, so a reader built on them needs its
  // own check to refuse this line.
  EXPECT_NE(Read(Write("f.xyz", "1 2 3\n4 nan 6\n"), kInXyzNoMesh), 0);
  EXPECT_FALSE(error.empty());
}

TEST_F(XyzTest, NoMeshIdsUnderAddLeaveTheHeldLayerAlone) {
  // The held cloud sits on the layer a no-mesh read makes first.
  core->TerrainFormats().Reset_XYZ_Read_Settings();
  ASSERT_EQ(Read(Write("held.xyz", "9 9 9\n"), kInXyzNoMesh), 0) << error;
  tag_DXF_DATA* held = First();
  ASSERT_NE(held, nullptr);
  // The pointer is kept as well as the name, so the test can tell a renamed layer from a chunk
  // that was moved to another one.
  tag_DXF_LAYER* heldLayer = held->layer;
  ASSERT_STREQ(heldLayer->name, core->defaultObjectName);

  core->TerrainFormats().xyzExtraParams = 1;
  core->TerrainFormats().xyzIdAsLayerName = 1;
  const int keptNumber = core->currentModel->fileNumber;
  // The model is not cleared from here on, so the next reads join the held cloud as further files.
  // The old number is put back at the end.
  core->currentModel->fileNumber = 2;
  const struct {
    const char* text;
    std::vector<std::string> want;  // layer:points of the chunks read
  } cases[] = {
      {"1 0 0 a\n2 0 0 A\n", {"a:2"}},
      {"1 0 0 a\n2 0 0 B\n3 0 0 a\n", {"B:1", "a:2"}},
  };
  for (const auto& k : cases) {
    // Remembers the chunks present before the read, so that what it added can be told apart. In
    // the second case this includes the chunks of the first as well as the held cloud.
    std::set<tag_DXF_DATA*> before;
    for (tag_DXF_DATA* c = First(); c; c = c->next) before.insert(c);
    // The reader is called directly and not through Read, so error is not filled; errorCount has
    // to start at zero to show whether this call failed.
    core->errorCount = 0;
    rwdxf->Read_XYZ_No_Mesh_File(Write("add.xyz", k.text).c_str());
    EXPECT_EQ(core->errorCount, 0) << k.text;
    // Giving the first ID to the default layer by renaming it would also rename the layer of the
    // held cloud, since that chunk uses the same one.
    EXPECT_STREQ(heldLayer->name, core->defaultObjectName) << k.text;
    EXPECT_EQ(held->layer, heldLayer) << k.text;
    std::vector<std::string> got;
    for (tag_DXF_DATA* c = First(); c; c = c->next)
      if (!before.count(c)) got.push_back(std::string(c->layer->name) + ":" + std::to_string(c->vertexCount));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, k.want) << k.text;
  }
  core->currentModel->fileNumber = keptNumber;
}

// Lines of x y z r g b, as this program writes coloured points, were read
// as two points each, half of them at the colour values: a point a line,
// with its colour where the reader keeps colours; a scan says it left the
// colours out.
TEST_F(XyzTest, ColouredPointLinesAreOnePointALine) {
  const struct {
    const char* text;
    // The first text uses 0 to 255 and the second 0 to 1. No colour setting is made after the
    // reset, so the reader has to recognise both the columns and their scale: 255 gives 1.0, while
    // 0.5 stays 0.5.
    float red;  // of the first point
  } cases[] = {{"1 2 3 255 0 128\n4 5 6 0 255 0\n", 1.0f}, {"1 2 3 0.5 0 1\n# c\n4 5 6 0 1 0\n", 0.5f}};
  for (const auto& k : cases) {
    core->Model().Clear_Memory();
    core->TerrainFormats().Reset_XYZ_Read_Settings();
    ASSERT_EQ(Read(Write("rgb.xyz", k.text), kInXyzNoMesh), 0) << error;
    EXPECT_EQ(Points(), (std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, 6}})) << k.text;
    ASSERT_TRUE(First()->cloudColors) << k.text;
    EXPECT_EQ(Get_Cloud_Color(First()->cloudColors, 0)->r, k.red) << k.text;
    EXPECT_EQ(Get_Cloud_Color(First()->cloudColors, 1)->g, 1.0f) << k.text;
  }
  // The writer's own coloured lines come back point for point.
  core->set.out.xyzPlusRgb = 1, core->set.out.xyzRgbAsInteger = 1;
  const std::string out = Out("own.xyz");
  ASSERT_EQ(Save(out, kOutXyz), 0) << error;
  core->Model().Clear_Memory();
  ASSERT_EQ(Read(out, kInXyzNoMesh), 0) << error;
  EXPECT_EQ(Points(), (std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, 6}}));
  ASSERT_TRUE(First()->cloudColors);
  EXPECT_EQ(Get_Cloud_Color(First()->cloudColors, 0)->b, 1.0f);
  EXPECT_EQ(Get_Cloud_Color(First()->cloudColors, 1)->g, 1.0f);
  core->set.out.xyzPlusRgb = core->set.out.xyzRgbAsInteger = 0;

  // A probe scan of such lines meshes one point a line.
  core->Model().Clear_Memory();
  core->TerrainFormats().xyzDataKind = 1;
  ui.messages.clear();
  std::string grid;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) grid += std::to_string(x) + " " + std::to_string(y) + " 1 200 100 50\n";
  ASSERT_EQ(Read(Write("scan.xyz", grid), kInXyz), 0) << error;
  // Had the three colours been taken as a second point on each line, there would be 18 vertices
  // and heights of 50 among them.
  EXPECT_EQ(Vertices(), 9);
  for (const auto& p : Points()) EXPECT_EQ(p[2], 1.0);
}

// Lines of other counts than a point's values (x y z and an intensity,
// coloured lines with one line of three, seven values, a line of two) were
// read as one stream of numbers: points at the colour values, scrambled.
// Each line is one point, its first values; a line too short is named.
TEST_F(XyzTest, LinesOfMixedValueCountsAreOnePointALine) {
  std::vector<std::vector<double>> grid;  // four scan rows of three
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) grid.push_back({double(x), double(y), double(10 + x + y)});
  auto body = [&](const char* tail, int plainLine, const char* extraLine) {
    std::string text;
    for (size_t i = 0; i < grid.size(); ++i) {
      text += std::to_string(int(grid[i][0])) + " " + std::to_string(int(grid[i][1])) + " " +
              std::to_string(int(grid[i][2])) + (int(i) == plainLine ? "" : tail) + "\n";
      if (i == 3 && extraLine) text += extraLine;
    }
    return text;
  };
  // Three points on each line, nine values in all. The count is the same throughout and a multiple
  // of three, so here the numbers must still be taken as a stream and not cut to one point a line.
  std::string rows;
  for (size_t i = 0; i < grid.size(); ++i)
    rows += std::to_string(int(grid[i][0])) + " " + std::to_string(int(grid[i][1])) + " " +
            std::to_string(int(grid[i][2])) + (i % 3 == 2 ? "\n" : " ");
  const struct {
    const char* what;
    std::string text;
    const char* said;  // part of what the read says; nothing when empty
  } cases[] = {
      {"intensity", body(" 0.5", -1, nullptr),
       "Each line holds 4 values: the first three of each line are read as its point"},
      {"colours and a line of three", body(" 200 100 50", 2, nullptr), "The lines hold 3 to 6 values"},
      {"seven values", body(" 1 2 3 4", -1, nullptr), "Each line holds 7 values"},
      {"a line of two", body("", -1, "7 7\n"), "1 line holds fewer than three values and was left out (line 5)."},
      {"a scan row a line is still a stream", rows, ""},
  };
  // Both readers get the same texts and must find the same points and say the same things, even
  // though one meshes the scan and the other does not.
  for (const int type : {int(kInXyz), int(kInXyzNoMesh)})
    for (const auto& k : cases) {
      core->Model().Clear_Memory();
      core->TerrainFormats().Reset_XYZ_Read_Settings();
      core->TerrainFormats().xyzDataKind = 1;
      testing::internal::CaptureStderr();
      const int rc = Read(Write("mixed.xyz", k.text), type);
      // The capture is ended before the first assertion, since a failing ASSERT leaves the test at
      // once and would leave stderr redirected.
      const std::string said = testing::internal::GetCapturedStderr();
      ASSERT_EQ(rc, 0) << k.what << ": " << error;
      std::vector<std::vector<double>> want = grid;
      // The grid was built row by row, with x running fastest; it has to be sorted the way
      // Points() sorts before the two can be compared.
      std::sort(want.begin(), want.end());
      EXPECT_EQ(Points(), want) << k.what << " " << type;
      if (*k.said)
        EXPECT_NE(said.find(k.said), std::string::npos) << k.what << " " << type << ": " << said;
      else
        EXPECT_EQ(said.find("values"), std::string::npos) << k.what << " " << type << ": " << said;
    }
}

TEST_F(XyzTest, ModelWriterLinesDuplicatesAxesAndBinary) {
  // The second and third points differ by 1e-10 in z, which disappears at the three decimals set
  // below. With duplicate removal on, they must become one line.
  ASSERT_EQ(Read(Write("p.xyz", "0.5 1 2\n1 2 3\n1 2 3.0000000001\n1 2 4\n"), kInXyzNoMesh), 0) << error;
  tag_DXF_LAYER* l = First()->layer;
  // These points have no colours of their own, so the R, G and B written come from their layer: 1,
  // 0, 0 becomes R255 G0 B0.
  l->origLD.diffuseRGB[0] = 1, l->origLD.diffuseRGB[1] = 0, l->origLD.diffuseRGB[2] = 0;
  core->set.out.vertOutPrecision = 3;
  core->set.out.dropZerosOut = 1;
  core->set.out.xyzPrefix = 1, core->set.out.xyzPlusRgb = 1, core->set.out.xyzRgbAsInteger = 1, core->set.out.xyzRemoveDuplicates = 1;
  const std::string out = Out("w.xyz");
  ASSERT_EQ(Save(out, kOutXyz), 0) << error;
  // Dropping zeros takes the leading one too, so 0.5 is written "X.5", and whole numbers lose
  // their decimal point.
  EXPECT_EQ(ReadBack(out), "X.5 Y1 Z2 R255 G0 B0\r\nX1 Y2 Z3 R255 G0 B0\r\nX1 Y2 Z4 R255 G0 B0\r\n");

  core->set.out.xyzPrefix = 0, core->set.out.xyzPlusRgb = 0, core->set.out.xyzRemoveDuplicates = 0;
  // The point (1, 2, 3) under the three axis systems: unchanged, then y and z exchanged, then
  // exchanged with the old y negated.
  const char* want[3] = {"1 2 3", "1 3 2", "1 3 -2"};
  for (int axis = 0; axis < 3; ++axis) {
    core->set.out.xyzAxisSystem = axis;
    ASSERT_EQ(Save(out, kOutXyz), 0) << error;
    // The line ends on both sides make this match a complete line. That works because the point is
    // neither the first nor the last in the file.
    EXPECT_NE(ReadBack(out).find(std::string("\r\n") + want[axis] + "\r\n"), std::string::npos) << axis;
  }
  core->set.out.xyzAxisSystem = 0;
  core->set.out.xyzFormat = 1, core->set.out.xyzByteOrder = 1, core->set.out.xyzNumberType = 1;
  ASSERT_EQ(Save(out, kOutXyz), 0) << error;
  const std::string b = ReadBack(out);
  // Duplicate removal is off again, so all four points are written, each as three doubles of 8
  // bytes, with no header in front.
  ASSERT_EQ(b.size(), 4u * 24);
  EXPECT_EQ(b.substr(0, 8), std::string("\x3f\xe0\0\0\0\0\0\0", 8));  // 0.5, big-endian
}

TEST_F(XyzTest, GridsWrittenAsXyzReadBackInEveryEncoding) {
  struct Case {
    int binary, motorola, isDouble, axis, prefix;
  } cases[] = {{0, 0, 0, 0, 0}, {0, 0, 0, 1, 1}, {1, 0, 0, 0, 0}, {1, 0, 1, 2, 0}, {1, 1, 0, 1, 0}, {1, 1, 1, 0, 0}};
  for (const Case& c : cases) {
    core->Model().Clear_Memory();
    // Heights 10 r + col + 0.5 differ at every grid point and are exact as floats, so they can be
    // compared with == after each encoding and a swapped row and column would show.
    MakeGrid(3, 4, 2.0, 3.0, [](int r, int col) { return float(10 * r + col) + 0.5f; });
    Step(1);
    core->set.out.xyzFormat = c.binary, core->set.out.xyzByteOrder = c.motorola, core->set.out.xyzNumberType = c.isDouble;
    core->set.out.xyzAxisSystem = c.axis, core->set.out.xyzPrefix = c.prefix, core->set.out.xyzWriteHeader = 1;
    const std::string out = Out("grid.xyz");
    rwdxf->Write_DEM_To_XYZ_File(out.c_str());
    ASSERT_EQ(core->errorCount, 0);
    const std::string bytes = ReadBack(out);
    // The byte layout is checked for one encoding; the others are checked by reading them back. A
    // tag with a 4-byte value takes 12 bytes, so AXIS is the fourth tag at 36 and DATA follows at
    // 48.
    if (c.binary && !c.motorola && !c.isDouble) {
      EXPECT_EQ(bytes.substr(0, 24), std::string("VEXA_XYZ V01.00 Mesh I4\0", 24));
      EXPECT_EQ(bytes.substr(24, 4), "SWOR");
      EXPECT_EQ(bytes.substr(24 + 36, 12), std::string("SIXA\4\0\0\0SHRC", 12));
      EXPECT_EQ(bytes.substr(24 + 48, 8), std::string("ATAD\0\0\0\0", 8));
    }
    core->Model().Clear_Memory();
    ASSERT_EQ(Read(out), 0) << error;
    EXPECT_EQ(Vertices(), 12);
    EXPECT_EQ(Faces(), 2 * 2 * 3);
    const auto pts = Points();
    // The same points are expected whatever axis system the case wrote, so the reader has to turn
    // them back from what the header says. The far corner is column 3 x 2.0, row 2 x 3.0 and
    // height 20 + 3 + 0.5.
    EXPECT_EQ(pts.front(), (std::vector<double>{0, 0, 0.5}));
    EXPECT_EQ(pts.back(), (std::vector<double>{6, 6, 23.5}));
  }
}

TEST_F(XyzTest, AGridIsAlsoSavedAsADxfPolylineMeshWhenAsked) {
  const std::string in = Write("g.xyz", "0 0 1\n1 0 2\n2 0 3\n0 1 4\n1 1 5\n2 1 6\n");
  const std::string dxf = Out("g.dxf");
  core->TerrainFormats().Reset_XYZ_Read_Settings();
  core->TerrainFormats().xyzRowCount = 2, core->TerrainFormats().xyzColumnCount = 3;
  core->importFileKind = kKindXyz;
  core->set.io.inputType = kInXyz;
  // The file name for the DXF comes from a save dialog, so this test runs with dialogs on and has
  // their answers ready: XyzDlg returns 1 and the queue holds the path.
  core->quietMode = 0;
  ui.modalResults["XyzDlg"] = 1;
  // 0 has to come first: once the second round has written the file, its absence could no longer
  // be checked. The queued answers are the same path, so one left over from the first round does
  // no harm.
  for (int save : {0, 1}) {
    core->Model().Clear_Memory();
    core->TerrainFormats().xyzSaveAsDxf = save;
    ui.saveAnswers.push_back(dxf);
    rwdxf->Read_XYZ_File(in.c_str());
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(Vertices(), 6);
    EXPECT_EQ(Faces(), 4);
    EXPECT_EQ(std::filesystem::exists(dxf), save == 1);
  }
  const std::string text = ReadBack(dxf);
  auto count = [&](const std::string& what) {
    size_t n = 0;
    // The search resumes one character past the last match, so it moves on and ends when find
    // returns npos.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("POLYLINE"), 1u);
  EXPECT_EQ(count("VERTEX"), 6u);
  EXPECT_EQ(count("SEQEND"), 1u);
  // In DXF, flag 16 marks a POLYLINE as a polygon mesh, and 71 and 72 give its size in the two
  // directions, here the 2 rows and 3 columns.
  EXPECT_NE(text.find(" 70\r\n    16\r\n 71\r\n     2\r\n 72\r\n     3\r\n"), std::string::npos);
  // The last vertex is the last point read.
  const size_t last = text.rfind("VERTEX");
  EXPECT_NE(text.find(" 10\r\n2.000000\r\n 20\r\n1.000000\r\n 30\r\n6.000000\r\n", last), std::string::npos);
}

TEST_F(XyzTest, CorpusPointFiles) {
  CORPUS_PATH_OR_SKIP(xyz, "public-samples/xyz");
  const std::filesystem::path folder = xyz;
  struct Case {
    const char* file;
    int extra, skip, points;
    // The smallest and largest x expected, compared with the ends of the sorted points.
    double xLow, xHigh;
  } cases[] = {
      {"data_grid.xyz", 0, 0, 400, 440750, 441890},
      {"missingheader.txt", 1, 0, 5, 1, 5},
      {"crlf_test_header.txt", 3, 1, 11, 0, 289818.50},
      {"quoted_header.txt", 0, 0, 10, 0, 29},
  };
  for (const Case& c : cases) {
    core->Model().Clear_Memory();
    core->TerrainFormats().Reset_XYZ_Read_Settings();
    core->TerrainFormats().xyzExtraParams = c.extra;
    core->TerrainFormats().xyzSkipCount = c.skip;
    // Read where they are: the .txt files are taken as points by their content.
    ASSERT_EQ(Read((folder / c.file).string(), kInXyzNoMesh), 0) << c.file << ": " << error;
    const auto pts = Points();
    EXPECT_EQ(int(pts.size()), c.points) << c.file;
    EXPECT_NEAR(pts.front()[0], c.xLow, 1e-6) << c.file;
    EXPECT_NEAR(pts.back()[0], c.xHigh, 1e-6) << c.file;
  }
  // The gridded file as a scan: rows of one Y each.
  core->Model().Clear_Memory();
  core->TerrainFormats().Reset_XYZ_Read_Settings();
  core->TerrainFormats().xyzDataKind = 1;
  ASSERT_EQ(Read((folder / "data_grid.xyz").string(), kInXyz), 0) << error;
  EXPECT_EQ(Vertices(), 400);
  // 400 points in 20 rows of 20 make 19 x 19 cells, so this fails if a row is split or a cell is
  // left open.
  EXPECT_EQ(Faces(), 2 * 19 * 19);
}

TEST_F(XyzTest, OnlyPointTextIsTakenUnderAnotherExtension) {
  const struct {
    const char* text;
    // Whether the content passes as points. The refused texts have two lines of words on top, two
    // values a line, or a word after the values.
    bool points;
  } cases[] = {
      {"# comment\n1 2 3\n4 5 6\n", true},
      {"east;north;height\n1;2;3\n", true},
      {"Some notes about a survey\n1 2 3\n", true},  // one line of names is allowed
      {"title\nsubtitle\n1 2 3\n", false},
      {"1 2\n3 4\n", false},
      {"1 2 3 metres\n", false},
  };
  for (const auto& c : cases) {
    core->Model().Clear_Memory();
    core->TerrainFormats().Reset_XYZ_Read_Settings();
    testing::internal::CaptureStderr();
    const int result = Read(Write("p.txt", c.text), kInXyzNoMesh);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result == 0, c.points) << c.text << said;
    if (!c.points) {
      // A refused text must be reported as an unknown file, which shows that it was turned away by
      // its content and not by a failure while reading points.
      EXPECT_NE(said.find("UNKNOWN"), std::string::npos) << said;
    }
  }
}

TEST_F(XyzTest, GeoGratisDegreesBecomeMetresAndTheSettingsStay) {
  core->TerrainFormats().Reset_XYZ_Read_Settings();
  // Values that a read could change for its own use. They are checked again at the end, so
  // whatever this file needs must be put back afterwards.
  core->TerrainFormats().xyzDataKind = 0, core->TerrainFormats().xyzUseNoData = 0, core->xyzNoData = -5;
  const char* csv = "X,Y,Z\n-75.0,45.0,10\n-74.99,45.0,11\n-74.98,45.0,12\n-74.98,45.01,13\n-74.99,45.01,14\n-75.0,45.01,15\n";
  ASSERT_EQ(Read(Write("g.csv", csv)), 0) << error;
  EXPECT_EQ(Faces(), 4);
  const auto pts = Points();
  // One degree of longitude is about 111.19 km x cos 45, or 78.63 km, so 0.01 degrees is 786.3 m.
  // The largest x equals the width of the grid, so places are counted from its western edge.
  EXPECT_NEAR(pts.back()[0], 2 * 786.3, 2.0);  // 0.02 degrees of longitude at 45 degrees north
  // The largest y is searched for separately, because Points() sorts by x first and its last entry
  // need not be the northernmost.
  double north = 0;
  for (const auto& p : pts) north = std::max(north, p[1]);
  EXPECT_NEAR(north, 1111.9, 1.0);  // 0.01 degrees of latitude
  EXPECT_EQ(core->TerrainFormats().xyzDataKind, 0);
  EXPECT_EQ(core->TerrainFormats().xyzUseNoData, 0);
  EXPECT_EQ(core->xyzNoData, -5);
}

TEST_F(XyzTest, DoubleZScansBecomeSolidsWithHolesWhereBothZMeet) {
  // Three passes of three points, upper Z 2 and lower Z 0; `meet` points have both at 0.
  auto file = [](bool meet) {
    std::string s = "VEXA_XYZ V01.00 XYZZ A\nData\n";
    // The middle pass runs backwards, so the points come as a serpentine scan.
    const int order[3][3] = {{0, 1, 2}, {2, 1, 0}, {0, 1, 2}};
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        const int x = order[r][k];
        // With x + r at most 1 these are (0,0), (1,0) and (0,1): the three corners of one triangle
        // at the edge of the grid.
        const bool hole = meet && x + r <= 1;
        s += std::to_string(x) + " " + std::to_string(r) + (hole ? " 0 0\n" : " 2 0\n");
      }
    return s;
  };
  ASSERT_EQ(Read(Write("solid.xyz", file(false))), 0) << error;
  const int whole = Faces();
  // The top alone has 2 x 2 cells and 8 triangles; more than that means that a bottom or sides
  // were made too.
  EXPECT_GT(whole, 8);  // more than the top surface alone
  bool bottom = false;
  for (const auto& p : Points()) bottom = bottom || p[2] == 0;
  EXPECT_TRUE(bottom);
  core->Model().Clear_Memory();
  ASSERT_EQ(Read(Write("holed.xyz", file(true))), 0) << error;
  EXPECT_LT(Faces(), whole);
}

// Six decimals made a spacing of 1/1200 of a degree alternate between
// 0.000833 and 0.000834, which other readers refuse as an uneven grid: the
// places get the decimals the spacing needs, heights and plain spacings
// keep six.
TEST_F(XyzTest, GeographicSpacingAsXyzIsEvenNotAlternatingAtSixDecimals) {
  core->set.out.xyzFormat = 0, core->set.out.xyzAxisSystem = 0, core->set.out.xyzPrefix = 0, core->set.out.xyzWriteHeader = 0;
  const double degree = 1.0 / 1200;
  // Heights end in .25, which binary and decimal both hold exactly, so the height check below can
  // use ==.
  MakeGrid(2, 7, degree, degree, [](int r, int c) { return float(r + c) + 0.25f; });
  Step(1);
  const std::string out = Out("geo.xyz");
  rwdxf->Write_DEM_To_XYZ_File(out.c_str());
  ASSERT_EQ(core->errorCount, 0);
  std::vector<double> xs;
  std::istringstream lines(ReadBack(out));
  for (double x, y, z; lines >> x >> y >> z;) {
    xs.push_back(x);
    EXPECT_EQ(z, std::floor(z) + 0.25);
  }
  ASSERT_EQ(xs.size(), 14u);
  // Stops at 7 because xs[7] starts the second row, where x falls back to the beginning. Six
  // decimals would be off by about 3e-7 here, far outside the tolerance of about 8e-16.
  for (size_t i = 1; i < 7; ++i) EXPECT_NEAR(xs[i] - xs[i - 1], degree, 1e-12 * degree) << i;
  // A spacing of 30 is written as before.
  MakeGrid(1, 2, 30, 30, [](int, int c) { return float(c) + 0.5f; });
  Step(1);
  rwdxf->Write_DEM_To_XYZ_File(out.c_str());
  // The whole text is compared, so a change to the decimals of an ordinary spacing, even one that
  // keeps its value, fails here.
  EXPECT_EQ(ReadBack(out), "0 0 0.5\r\n30.0 0 1.5\r\n");
}
