// The quiet runs go one way: `-noshow` and the converter judge a read by the
// same rule and write by the same save, and every entry leaves the quiet
// switches as it found them, however it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "support/core_test.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {
// A flat square of two triangles, and one whose third face names a vertex
// the file does not have: read with a warning.
const char kSquare[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\n";
const char kSquareWithWarning[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\nf 1 2 9\n";
const char kGrid[] = "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 4\n";
// One line on one layer: a model, with nothing a face writer can write.
const char kLineOnly[] =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nL1\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n";

class QuietRuns : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = Make_Scratch_Dir(std::string("quiet_") + info->name());
  }
  void TearDown() override { Remove_Scratch_Dir(dir); }
  std::string Fixture(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / "in" / name;
    fs::create_directories(path.parent_path());
    Write_File(path, bytes);
    return path.string();
  }
  // A core as each run of the program starts one, closed afterwards.
  template <class Run>
  auto With_Core(Run run) {
    TVexaBase core;
    const auto result = run(core);
    core.Close_vexabase();
    vexa = nullptr;
    return result;
  }

  FakeUi ui;
  fs::path dir;
};

// `vexa -noshow FILE` with `type` as the stored output type, written into
// `folder`: its exit status.
int NoShow(TVexaBase& core, const std::string& input, const fs::path& folder, int type = kOutStlBinary) {
  core.outputType = type;
  core.Set_exportFlag();
  my_strcpy(core.Io().outFolders[core.exportFileKind], sizeof core.Io().outFolders[0], (folder.string() + "/").c_str());
  return Run_NoShow(core, input);
}

TEST_F(QuietRuns, NoShowAndTheConverterJudgeAndWriteAlike) {
  const struct {
    const char* name;
    const char* bytes;
    int status;
    // The grid is read well by both, but -noshow converts models only.
    bool noShowConverts;
  } cases[] = {
      {"square.obj", kSquare, 0, true},     {"warning.obj", kSquareWithWarning, 0, true},
      {"grid.asc", kGrid, 0, false},        {"refused.obj", "not a model\n", 1, true},
      {"empty.stl", "", 1, true},           {"line.dxf", kLineOnly, 1, true},
  };
  // Maya RTG has no writer: every save of it is refused.
  for (const int type : {int(kOutStlBinary), int(kOutMayaRtg)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " as type " + std::to_string(type));
      const std::string input = Fixture(c.name, c.bytes);
      const fs::path byConverter = dir / "converter", byNoShow = dir / "noshow";
      fs::create_directories(byConverter);
      fs::create_directories(byNoShow);
      const std::string stem = fs::path(c.name).stem().string() + ".stl";
      const int status = type == kOutMayaRtg ? 1 : c.status;
      testing::internal::CaptureStderr();
      const int converted = With_Core([&](TVexaBase& core) {
        std::string totals, error;
        return Vexa_Convert(core, input.c_str(), (byConverter / stem).c_str(), type, &totals, &error);
      });
      const int noShown = With_Core([&](TVexaBase& core) { return NoShow(core, input, byNoShow, type); });
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(converted, status) << said;
      EXPECT_EQ(noShown, c.noShowConverts ? status : 1) << said;
      EXPECT_EQ(fs::exists(byConverter / stem), status == 0);
      if (c.noShowConverts) {
        EXPECT_EQ(Read_File(byNoShow / stem), Read_File(byConverter / stem));
      } else {
        EXPECT_NE(said.find("this kind of file is not converted"), std::string::npos) << said;
      }
      // Nothing half-written is left by a refusal.
      if (status != 0) {
        EXPECT_TRUE(fs::is_empty(byConverter) && fs::is_empty(byNoShow));
      }
      fs::remove_all(byConverter);
      fs::remove_all(byNoShow);
    }
  }
}

// -noshow read COLLADA, Tecplot, KMZ and picture files whole before it
// said that it does not convert them: a 1000 x 1000 photograph took 5 s and
// 2 GB first. Such a file is refused by its kind, before its read, which
// would have said why it could not read these.
TEST_F(QuietRuns, NoShowRefusesAKindItDoesNotConvertBeforeTheRead) {
  std::string huge = "BM";
  for (const uint32_t v : {54u, 0u, 54u, 40u, 30000u, 30000u}) huge.append(reinterpret_cast<const char*>(&v), 4);
  huge += std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut_short.dae", "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><library_geometries><geometry><mesh>"},
      {"too_large_to_trace.bmp", huge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = Fixture(c.name, c.bytes);
    testing::internal::CaptureStderr();
    const int status = With_Core([&](TVexaBase& core) { return NoShow(core, input, dir); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, "vexa: this kind of file is not converted: " + input + "\n");
  }
}

void Throw_Out_Of_Memory(TVexaBase&, const char*, tag_DXF_DATA*) { throw std::bad_alloc(); }

TEST_F(QuietRuns, EveryEntryPutsTheQuietSwitchesBack) {
  const std::string model = Fixture("square.obj", kSquare), grid = Fixture("grid.asc", kGrid);
  const std::string missing = (dir / "missing.obj").string();
  const fs::path out = dir / "out";
  fs::create_directories(out);
  const std::string stl = (out / "square.stl").string();
  std::string totals, error, report;
  const struct {
    const char* entry;
    std::function<void(TVexaBase&)> run;
  } entries[] = {
      {"vexa_convert", [&](TVexaBase& c) { Vexa_Convert(c, model.c_str(), stl.c_str(), kOutStlBinary, &totals, &error); }},
      {"vexa_convert, a failed read", [&](TVexaBase& c) { Vexa_Convert(c, missing.c_str(), "-", 0, &totals, &error); }},
      {"save",
       [&](TVexaBase& c) {
         Vexa_Convert(c, model.c_str(), "-", 0, &totals, &error);
         Vexa_Save(c, stl.c_str(), kOutStlBinary, &error);
       }},
      {"grid to mesh",
       [&](TVexaBase& c) {
         Vexa_Convert(c, grid.c_str(), "-", 0, &totals, &error);
         Vexa_Grid_To_Mesh(c, 1, &error);
       }},
      {"batch", [&](TVexaBase& c) { Vexa_Batch(c, out.c_str(), kOutStlBinary, {model, missing}, 1, &report); }},
      {"-noshow", [&](TVexaBase& c) { NoShow(c, model, out); }},
      {"-noshow, a failed read", [&](TVexaBase& c) { NoShow(c, missing, out); }},
  };
  testing::internal::CaptureStderr();
  for (const bool failingWriter : {false, true}) {
    // Memory that runs out in the writer fails every entry that writes; the
    // read-only ones end as usual.
    const int kind = Output_Type_Kind(kOutStlBinary);
    const KindWriter kept = failingWriter ? Replace_Writer_For_Kind(kind, Throw_Out_Of_Memory) : nullptr;
    for (const auto& e : entries) {
      SCOPED_TRACE(std::string(e.entry) + (failingWriter ? ", the writer out of memory" : ""));
      With_Core([&](TVexaBase& c) {
        // The user's own choice of centring, which a batch switches off for its run.
        c.adjustCenterPoint = c.holdCenterPoint = 1;
        e.run(c);
        EXPECT_EQ(c.quietMode, 0);
        EXPECT_EQ(c.unattendedRun, 0);
        EXPECT_EQ(c.Io().outNameChosen, 0);
        EXPECT_EQ(c.adjustCenterPoint + c.holdCenterPoint, 2);
        return 0;
      });
    }
    if (failingWriter) Replace_Writer_For_Kind(kind, kept);
  }
  testing::internal::GetCapturedStderr();
}

// Memory that ran out inside a writer ended the process.
TEST_F(QuietRuns, AWriterOutOfMemoryFailsTheSaveAndKeepsTheFileThere) {
  const std::string model = Fixture("square.obj", kSquare);
  const std::string stl = (dir / "kept.stl").string();
  Write_File(stl, "the user's own file");
  const int kind = Output_Type_Kind(kOutStlBinary);
  const KindWriter kept = Replace_Writer_For_Kind(kind, Throw_Out_Of_Memory);
  std::string totals, error;
  testing::internal::CaptureStderr();
  const int status = With_Core(
      [&](TVexaBase& c) { return Vexa_Convert(c, model.c_str(), stl.c_str(), kOutStlBinary, &totals, &error); });
  testing::internal::GetCapturedStderr();
  Replace_Writer_For_Kind(kind, kept);
  EXPECT_NE(status, 0);
  EXPECT_NE(error.find("Memory ran out while this file was written."), std::string::npos) << error;
  EXPECT_EQ(Read_File(stl), "the user's own file");
}
}  // namespace
