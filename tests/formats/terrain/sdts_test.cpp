// ISO 8211 records and SDTS raster transfers, with files written by the
// tests in the record layout, and the public vector transfer of the corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "formats/terrain/rwddf.h"
#include "grid_fixture.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "support/corpus.h"

namespace {
const std::string kUT = "\x1f", kFT = "\x1e";

struct Field {
  std::string tag, data;  // data without its terminator
};

std::string Digits(int64_t v, int width) {
  std::string s = std::to_string(v);
  return std::string(size_t(std::max<int>(0, width - int(s.size()))), '0') + s;
}

// A record: leader, directory of (tag 4, length 3, position 4), field area.
std::string Record(char leaderId, const std::vector<Field>& fields, char level = '2', std::string fcl = "06") {
  std::string directory, area;
  for (const Field& f : fields) {
    const std::string body = f.data.empty() ? "" : f.data + kFT;
    directory += f.tag + Digits(int64_t(body.size()), 3) + Digits(int64_t(area.size()), 4);
    area += body;
  }
  directory += kFT;
  const int64_t base = 24 + int64_t(directory.size());
  const std::string leader = Digits(base + int64_t(area.size()), 5) + level + leaderId + "   " + fcl +
                             Digits(base, 5) + "   " + "3404";
  return leader + directory + area;
}

// A DDR field: controls, name, labels, formats.
Field Describe(const std::string& tag, const std::string& name, const std::string& labels, const std::string& formats) {
  return {tag, "1600;&" + name + kUT + labels + kUT + formats};
}

// A data field of variable-width values, each ended by a unit terminator.
Field Values(const std::string& tag, const std::vector<std::string>& values) {
  std::string d;
  for (const std::string& v : values) d += v + kUT;
  return {tag, d};
}

std::string Be16s(const std::vector<int>& values) {
  std::string s;
  for (int v : values) s += std::string{char((v >> 8) & 0xFF), char(v & 0xFF)};
  return s;
}

// A module file: its DDR (record id plus one described field) and one data
// record per row of values; with `run`, the first under an 'R' leader and
// the others as field areas alone.
std::string Module(const std::string& tag, const std::string& labels, const std::string& formats,
                   const std::vector<std::vector<std::string>>& rows, bool run = false) {
  std::string file = Record('L', {{"0001", "0000;&RECORD ID"}, Describe(tag, tag + " MODULE", labels, formats)});
  int id = 1;
  for (const auto& row : rows) {
    const std::vector<Field> fields = {{"0001", std::to_string(id++)}, Values(tag, row)};
    if (!run || id == 2) file += Record(run ? 'R' : 'D', fields, ' ', "  ");
    else file += fields[0].data + kFT + fields[1].data + kFT;
  }
  return file;
}

struct Transfer {
  std::string format = "BI16", unit = "METERS";
  int rows = 3, columns = 2;
  std::vector<std::vector<int>> cells = {{1, 2}, {3, 4}, {5, 6}};
  std::vector<std::vector<std::string>> domain = {{"DDOM", "MIN", "-5", "min"}, {"DDOM", "VALUE", "-999", "Void area"}};
  const char* celName = "CEL0";
  std::string celFile = "TRANCEL0.DDF";
  std::string celFileValue;  // the catalogue's FILE value; empty: celFile
  bool catalogueRun = false;  // the catalogue's records under one 'R' leader
  std::string xResolution = "30.0", yResolution = "10.0";
};

class SdtsTest : public GridReadTest {
protected:
  // Writes the transfer's files into the scratch folder; the catalogue's path.
  std::string WriteTransfer(const Transfer& t) {
    const std::vector<std::pair<std::string, std::string>> modules = {
        {"DDOM", "TRANDDOM.DDF"}, {"DDSH", "TRANDDSH.DDF"}, {"IDEN", "TRANIDEN.DDF"},
        {"IREF", "TRANIREF.DDF"}, {"LDEF", "TRANLDEF.DDF"},
        {t.celName, t.celFileValue.empty() ? t.celFile : t.celFileValue}};
    std::vector<std::vector<std::string>> catalogue;
    for (const auto& [name, file] : modules) catalogue.push_back({"CATD", name, "module", file});
    Write("TRANCATD.DDF", Module("CATD", "MODN!NAME!TYPE!FILE", "(4A)", catalogue, t.catalogueRun));
    Write("TRANDDOM.DDF", Module("DDOM", "MODN!RAVA!DVAL!DVDF", "(A,A,I,A)", t.domain));
    std::vector<std::string> schema = {"DDSH", t.format};
    std::string labels = "MODN!FMT";
    if (!t.unit.empty()) {
      schema.push_back(t.unit);
      labels += "!UNIT";
    }
    Write("TRANDDSH.DDF", Module("DDSH", labels, "(" + std::to_string(schema.size()) + "A)", {schema}));
    Write("TRANIDEN.DDF", Module("IDEN", "MODN!TITL", "(2A)", {{"IDEN", "Test"}}));
    Write("TRANIREF.DDF", Module("IREF", "MODN!XHRS!YHRS", "(A,2R)", {{"IREF", t.xResolution, t.yResolution}}));
    Write("TRANLDEF.DDF", Module("LDEF", "MODN!NROW!NCOL", "(A,2I)",
                                 {{"LDEF", std::to_string(t.rows), std::to_string(t.columns)}}));
    std::string cel = Record('L', {{"0001", "0000;&RECORD ID"}, Describe("CVLS", "CELL VALUES", "ELEVATION", "(B(16))")});
    int id = 1;
    for (const auto& row : t.cells)
      cel += Record('D', {{"0001", std::to_string(id++)}, {"CVLS", Be16s(row)}}, ' ', "  ");
    Write(t.celFile, cel);
    return (dir / "TRANCATD.DDF").string();
  }
  int Walks(const std::string& path) {
    const uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
    if (!h) return -1;
    const int answer = rwddf->Is_It_ISO8211(h);
    core->Io().MyFileClose(h);
    return answer;
  }
};

const std::string kDdr = Record('L', {{"0001", "0000;&RECORD ID"}, Describe("ATTR", "ATTRIBUTES", "NAME!CODE", "(A,I)")});
}  // namespace

TEST_F(SdtsTest, LeadersThatDoNotFitAreRefused) {
  const std::string data = Record('D', {{"0001", "1"}, Values("ATTR", {"a", "7"})}, ' ', "  ");
  struct Case {
    const char* what;
    std::string file;
    int walks;
  } cases[] = {
      {"a good file", kDdr + data, 1},
      {"23 bytes", kDdr.substr(0, 23), 0},
      {"a letter in the record length", "00a" + kDdr.substr(3) + data, 0},
      {"field control 6 at level 1", Record('L', {{"0001", "0000;&RECORD ID"}}, '1', "06") + data, 0},
      {"field control 3 at level 2", Record('L', {{"0001", "000;RECORD ID"}}, '2', "03") + data, 0},
      {"field control 4", Record('L', {{"0001", "0000RECORD ID"}}, '2', "04") + data, 0},
      {"field control 3 at level 1", Record('L', {{"0001", "000RECORD ID"}}, '1', "03") + data, 1},
      {"base address off the directory", kDdr.substr(0, 12) + "00050" + kDdr.substr(17) + data, 0},
      {"a directory of no entry", Record('L', {}) + data, 0},
      {"a field cut short", kDdr + data.substr(0, data.size() - 3), 0},
      {"a field without its terminator", kDdr + data.substr(0, data.size() - 1) + "x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Walks(Write("c.ddf", c.file)), c.walks) << c.what;
}

TEST_F(SdtsTest, FieldsSplitIntoSubfieldsByTheirDescription) {
  const std::string ddr = Record('L', {{"0001", "0000;&RECORD ID"},
                                      Describe("FIXD", "FIXED", "A!B!C!D!E", "(A(4),I(6),3A)"),
                                      Describe("LOWR", "LOWER", "X!Y", "(a,i(3))"),
                                      Describe("BITS", "BITS", "V", "(B(16))")});
  const std::string file =
      ddr +
      Record('D', {{"0001", "1"}, {"FIXD", "abcd123456x" + kUT + kUT + "z" + kUT}, {"LOWR", "hello" + kUT + "42"},
                   {"BITS", "\x01\x02"}, {"ZERO", ""}, {"NONE", "free text"}},
             ' ', "  ") +
      Record('D', {{"0001", "2"}, {"FIXD", "ab"}}, ' ', "  ");
  rwddf->Read_ISO8211_File(Write("f.ddf", file).c_str());
  ASSERT_EQ(core->errorCount, 0);
  const auto& records = rwddf->Records();
  ASSERT_EQ(records.size(), 3u);
  const tag_DDF_DATA& fixed = rwddf->Ddr()->entries[1];
  EXPECT_EQ(fixed.name, "FIXED");
  EXPECT_EQ(fixed.formats, (std::vector<int32_t>{0, 1, 0, 0, 0}));
  EXPECT_EQ(fixed.widths, (std::vector<int32_t>{4, 6, 0, 0, 0}));
  EXPECT_EQ(rwddf->Ddr()->entries[2].formats, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(rwddf->Ddr()->entries[2].widths, (std::vector<int32_t>{0, 3}));
  const std::vector<tag_DDF_DATA>& d = records[1]->entries;
  EXPECT_EQ(d[1].values, (std::vector<std::string>{"abcd", "123456", "x", "", "z"}));
  EXPECT_EQ(*d[2].Value(0), "hello");
  EXPECT_EQ(*d[2].Value(1), "42");
  EXPECT_EQ(*d[3].Value(0), "..");  // binary is never decoded as text
  EXPECT_FALSE(d[4].hasValues);     // length 0: passed over
  EXPECT_FALSE(d[5].hasValues);     // no description: read, left undecoded
  // A fixed-width subfield that reaches past its field ends at the field's end.
  EXPECT_EQ(records[2]->entries[1].values, (std::vector<std::string>{"ab", "", "", "", ""}));
}

TEST_F(SdtsTest, EveryRecordOfAnRRunIsKept) {
  std::string run = Record('R', {{"0001", "1"}, Values("ATTR", {"first", "1"})}, ' ', "  ");
  run += "2" + kFT + "other" + kUT + "2" + kUT + kFT;
  run += "3" + kFT + "third" + kUT + "3" + kUT + kFT;
  rwddf->Read_ISO8211_File(Write("r.ddf", kDdr + run).c_str());
  ASSERT_EQ(core->errorCount, 0);
  const auto& records = rwddf->Records();
  ASSERT_EQ(records.size(), 4u);
  const char* names[] = {"first", "other", "third"};
  for (size_t r = 1; r < 4; ++r) {
    EXPECT_EQ(records[r]->leaderId, 'R');
    EXPECT_EQ(*records[r]->entries[1].Value(0), names[r - 1]);
    EXPECT_EQ(*records[r]->entries[1].Value(1), std::to_string(r));
  }
  // A run cut inside a later record is no ISO 8211 file: nothing is read,
  // nothing counted, and the list keeps the last file's records.
  rwddf->Read_ISO8211_File(Write("bad.ddf", kDdr + run + "4" + kFT + "x").c_str());
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(rwddf->Records().size(), 4u);
  // A run whose fields are all empty would never end.
  const std::string empty = kDdr + Record('R', {{"0001", ""}, {"ATTR", ""}}, ' ', "  ") + "x";
  EXPECT_EQ(Walks(Write("empty.ddf", empty)), 0);
  rwddf->Read_ISO8211_File((dir / "empty.ddf").string().c_str());
  EXPECT_EQ(rwddf->Records().size(), 4u);
}

TEST_F(SdtsTest, ACatalogueUnderAnRLeaderNamesEveryModule) {
  Transfer t;
  t.catalogueRun = true;
  ASSERT_EQ(Read(WriteTransfer(t), kInSdts), 0) << error;
  EXPECT_EQ(G().rows, 3);
  EXPECT_EQ(H(2, 0), 1);
  EXPECT_EQ(H(0, 1), 6);
}

TEST_F(SdtsTest, RasterTransferReadsNorthRowFirstInMetres) {
  ASSERT_EQ(Read(WriteTransfer({}), -1), 0) << error;
  EXPECT_EQ(core->importFileKind, kKindSdts);
  EXPECT_EQ(G().rows, 3);
  EXPECT_EQ(G().columns, 2);
  EXPECT_DOUBLE_EQ(G().xSpacing, 30);
  EXPECT_DOUBLE_EQ(G().ySpacing, 10);
  EXPECT_EQ(H(2, 0), 1);  // the file's first row is the northern edge
  EXPECT_EQ(H(2, 1), 2);
  EXPECT_EQ(H(0, 1), 6);
  EXPECT_STREQ(core->currentModel->firstLayer->name, "TRANCATD");

  struct Case {
    const char* what;
    std::string unit;
    std::vector<std::vector<int>> cells;
    float first, voided;
  } cases[] = {
      {"no unit is feet", "", {{100, -999}, {0, 0}, {0, 0}}, 30.48f, -5 * 0.3048f},
      {"feet", "FEET", {{100, -999}, {0, 0}, {0, 0}}, 30.48f, -5 * 0.3048f},
      {"metres", "METERS", {{100, -999}, {0, 0}, {0, 0}}, 100, -5},
      {"a missing row stays 0", "METERS", {{100, -999}, {7, 8}}, 100, -5},
  };
  for (const Case& c : cases) {
    Transfer t;
    t.unit = c.unit;
    t.cells = c.cells;
    ASSERT_EQ(Read(WriteTransfer(t), kInSdts), 0) << c.what << error;
    EXPECT_FLOAT_EQ(H(2, 0), c.first) << c.what;
    EXPECT_FLOAT_EQ(H(2, 1), c.voided) << c.what;  // void cells take the domain minimum
  }
  // Zero cells are void when the domain names no void or fill value.
  Transfer t;
  t.domain = {{"DDOM", "MIN", "-5", "min"}};
  t.cells = {{0, 1}, {1, 1}, {1, 1}};
  ASSERT_EQ(Read(WriteTransfer(t), kInSdts), 0) << error;
  EXPECT_FLOAT_EQ(H(2, 0), -5);
  // More rows than the raster has are dropped.
  t.cells = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  ASSERT_EQ(Read(WriteTransfer(t), kInSdts), 0) << error;
  EXPECT_EQ(H(0, 0), 3);
}

// A resolution of 0 gave the grid a spacing of 0: every cell of a row lay
// on one point. A resolution that spans no grid is said, and 30 taken.
TEST_F(SdtsTest, ResolutionThatSpansNoGridIsSaid) {
  Transfer t;
  t.xResolution = "0";
  t.yResolution = "-10";
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(WriteTransfer(t), kInSdts), 0) << error;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The X resolution 0 of the header is no spacing of its 2 columns: they were taken 30 apart."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("The Y resolution -10 of the header is no spacing of its 3 rows"), std::string::npos) << said;
  EXPECT_DOUBLE_EQ(G().xSpacing, 30);
  EXPECT_DOUBLE_EQ(G().ySpacing, 30);
  EXPECT_EQ(H(2, 0), 1);
  EXPECT_EQ(H(0, 1), 6);
}

TEST_F(SdtsTest, TransfersWithoutAGridSayWhy) {
  Transfer otherName, lowerCase, noRows, badFormat, huge, farFile;
  otherName.celName = "CEL1";
  lowerCase.celName = "cel0";
  noRows.cells = {};
  badFormat.format = "BI32";
  huge.rows = huge.columns = 100000;
  farFile.celFile = "sub/FARCEL0.DDF";  // only the catalogue's folder is searched
  const std::pair<const char*, Transfer> cases[] = {
      {"no raster", otherName}, {"no raster", lowerCase}, {"no rows", noRows},
      {"neither 16-bit", badFormat}, {"not backed", huge}, {"missing", farFile},
  };
  for (const auto& [why, t] : cases) {
    const std::string said = Refused(WriteTransfer(t), kInSdts);
    EXPECT_NE(said.find(why), std::string::npos) << why << ": " << said;
  }
  // A FILE value that climbs out of the transfer is taken by its base name, beside the catalogue.
  Transfer climbing;
  climbing.celFileValue = "../../elsewhere/TRANCEL0.DDF";
  ASSERT_EQ(Read(WriteTransfer(climbing), kInSdts), 0) << error;
  EXPECT_EQ(H(2, 0), 1);
}

TEST_F(SdtsTest, EveryFileOfAVectorTransferWalksAndGivesNoGrid) {
  CORPUS_PATH_OR_SKIP(folder, "public-samples/sdts_dlg_vector_anacapa");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string path = entry.path().string();
    ++files;
    EXPECT_EQ(Walks(path), 1) << path;
    core->errorCount = 0;
    rwddf->Read_ISO8211_File(path.c_str());
    EXPECT_EQ(core->errorCount, 0) << path;
    EXPECT_NE(rwddf->Ddr(), nullptr) << path;
    EXPECT_GE(rwddf->Records().size(), 2u) << path;
    const std::string said = Refused(path, kInSdts);
    EXPECT_NE(said.find("no raster elevation grid"), std::string::npos) << path << ": " << said;
  }
  EXPECT_EQ(files, 21);
}

TEST_F(SdtsTest, EveryPrefixOfATransferModuleIsRefusedOrRead) {
  const std::string catalogue = WriteTransfer({});
  const std::string cel = Slurp((dir / "TRANCEL0.DDF").string());
  for (size_t k = 0; k < cel.size(); ++k) {
    Write("TRANCEL0.DDF", cel.substr(0, k));
    testing::internal::CaptureStderr();
    const int status = Read(catalogue, kInSdts);
    testing::internal::GetCapturedStderr();
    // A cut inside a record is no ISO 8211 file (no rows); a cut between
    // records leaves fewer rows.
    EXPECT_EQ(core->currentModel->demActive, status == 0 ? 1 : 0) << k;
  }
}
