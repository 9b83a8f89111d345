// The files a run must not replace: a file of a name a save writes that the
// user did not choose stays byte for byte, and the run says so; a run never
// writes a file twice nor over a file it read. Every output type, through
// every entry: the converter, -noshow, the batch and the window's save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/output_name.h"
#include "model/mystring.h"
#include "platform/vcl/message_box_codes.h"
#include "support/fake_ui.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {
// Two layers, one of them textured, with their library and picture.
const char kSquareObj[] =
    "mtllib square.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "g A\nusemtl red\nf 1/1 2/2 3/3\ng B\nusemtl wood\nf 1/1 3/3 4/4\n";
const char kSquareMtl[] = "newmtl red\nKd 1 0 0\nnewmtl wood\nKd 1 1 1\nmap_Kd wood.bmp\n";

// A 2 x 2 picture of 24 bits.
std::string Tiny_Bmp() {
  std::string b = "BM";
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&b](uint16_t v) { b += char(v & 0xFF), b += char(v >> 8); };
  u32(70), u32(0), u32(54), u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0),
      u32(0);
  for (int row = 0; row < 2; ++row) b += std::string("\x20\x40\x80\x80\x40\x20\0\0", 8);
  return b;
}

std::string Users(const std::string& name) { return "the user's own " + name + "\n"; }

std::set<std::string> Names_In(const fs::path& folder) {
  std::set<std::string> names;
  if (fs::exists(folder))
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class WritePlan : public testing::Test {
 protected:
  void SetUp() override {
    dir = Make_Scratch_Dir(std::string("plan_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "in");
    Write_File(dir / "in/square.obj", kSquareObj);
    Write_File(dir / "in/square.mtl", kSquareMtl);
    Write_File(dir / "in/wood.bmp", Tiny_Bmp());
    input = (dir / "in/square.obj").string();
  }
  void TearDown() override { Remove_Scratch_Dir(dir); }

  // One run of the program: a core made, `run` called, the core closed;
  // what it said (stderr and its boxes) in *said.
  template <class Run>
  int With_Core(Run run, std::string* said) {
    ui.messages.clear();
    ui.answers.clear();
    testing::internal::CaptureStderr();
    int status;
    {
      TVexaBase core;
      status = run(core);
      core.Close_vexabase();
    }
    vexa = nullptr;
    *said = testing::internal::GetCapturedStderr();
    for (const FakeMessage& m : ui.messages) *said += m.title + ": " + m.text + "\n";
    return status;
  }

  // `entry` writes the square as `type` into `out`; `perLayer` stores Write
  // One Layer Per File; the window answers its question with `answer`.
  int Run_Entry(const std::string& entry, int type, bool perLayer, const fs::path& out, int answer, std::string* said) {
    return With_Core(
        [&](TVexaBase& core) {
          core.set.out.writeOneLayerPerFile = perLayer ? 1 : 0;
          core.set.out.outputType = type;
          core.Set_exportFlag();
          const std::string path = (out / ("square" + Output_Extension(core))).string();
          std::string totals, error, report;
          if (entry == "converter") {
            const int status = Vexa_Convert(core, input.c_str(), path.c_str(), type, &totals, &error);
            std::fprintf(stderr, "%s\n", error.c_str());
            return status;
          }
          if (entry == "-noshow") {
            my_strcpy(core.Io().outFolders[core.exportFileKind], sizeof core.Io().outFolders[0],
                      (out.string() + "/").c_str());
            return Run_NoShow(core, input);
          }
          if (entry == "batch") {
            const int status = Vexa_Batch(core, out.c_str(), type, {input}, 0, &report);
            std::fprintf(stderr, "%s\n", report.c_str());
            return status;
          }
          // The window: the save box named the file and asked about it.
          Vexa_Convert(core, input.c_str(), "-", 0, &totals, &error);
          my_strcpy(core.outputPath, sizeof core.outputPath, path.c_str());
          core.set.out.outputType = type;
          core.Set_exportFlag();
          core.Set_maxIndexFlag();
          core.Io().outNameChosen = 1;
          ui.answers.push_back(answer);
          ui.modalResults["GoogleEarthOutDlg"] = 1;
          core.Io().Do_Master_Save();
          core.Io().outNameChosen = 0;
          return core.errorCount != 0 ? 1 : 0;
        },
        said);
  }

  FakeUi ui;
  fs::path dir;
  std::string input;
};

// Every file a save wrote besides the one it was named for was written
// without a look at what was there: an OBJ's library, a per-layer save's
// files, and -noshow and the batch replaced even the output itself.
TEST_F(WritePlan, NoEntryReplacesAFileItWasNotGiven) {
  const int* batchTypes = Batch_Output_Types();
  int rows = 0;
  for (int type = 0; type < kOutputTypes; ++type) {
    for (const bool perLayer : {false, true}) {
      const int kind = Output_Type_Kind(type);
      if (kind < 0 || !Kind_Row(kind).writer || (perLayer && type != kOutObj && type != kOut3ds)) continue;
      SCOPED_TRACE("type " + std::to_string(type) + (perLayer ? ", one file per layer" : ""));
      // The names the type writes, from a save into an empty folder.
      const fs::path plain = dir / "plain";
      fs::create_directories(plain);
      std::string said;
      if (Run_Entry("converter", type, perLayer, plain, IDNO, &said) != 0) {
        if (type == kOutObj) ADD_FAILURE() << said;
        fs::remove_all(plain);
        continue;  // a grid type or a picture of a kind this model has none of
      }
      const std::set<std::string> names = Names_In(plain);
      fs::remove_all(plain);
      ASSERT_FALSE(names.empty());
      ++rows;
      const bool batched = std::find(batchTypes, batchTypes + Type_Count(batchTypes), type) != batchTypes + Type_Count(batchTypes);
      std::string main;
      for (const std::string& n : names)
        if (fs::path(n).stem() == "square") main = n;
      for (const bool withMain : {true, false}) {
        if (!withMain && main.empty()) continue;  // a per-layer save writes no file of the name itself
        for (const char* entry : {"converter", "-noshow", "batch", "window"}) {
          if (std::string(entry) == "batch" && !batched) continue;
          // A picture of the view needs a view the window test has not.
          if (std::string(entry) == "window" && type == kOutBmp) continue;
          const std::string e = entry;
          SCOPED_TRACE(e + (withMain ? ", every name there" : ", every name there but the output's"));
          const fs::path out = dir / "out";
          fs::create_directories(out);
          std::set<std::string> there;
          for (const std::string& n : names)
            if (withMain || n != main) {
              Write_File(out / n, Users(n));
              there.insert(n);
            }
          // The window asks about every file there it was not named for;
          // the answer is No to the full folder, Yes to the other.
          const int answer = withMain ? IDNO : IDYES;
          const int status = Run_Entry(e, type, perLayer, out, answer, &said);
          const std::string question = said.substr(std::min(said.find("Confirm Save As: "), said.size()));
          for (const std::string& n : there) {
            SCOPED_TRACE(n);
            const bool named = n == main && (e == "converter" || e == "window");
            const bool agreed = e == "window" && answer == IDYES && question.find((out / n).string()) != std::string::npos;
            if (!named && !agreed) {
              EXPECT_EQ(Read_File(out / n), Users(n)) << said;
              // Said by name, or the run said it wrote nothing.
              EXPECT_TRUE(said.find((out / n).string()) != std::string::npos || said.find(n) != std::string::npos ||
                          said.find("nothing was written") != std::string::npos ||
                          said.find("it was left as it was") != std::string::npos)
                  << said;
            }
          }
          // Nothing written is no success, but for a batch that passes over
          // an output there without Overwrite, as the user asked it to.
          const bool outputThere = withMain && !main.empty();
          const bool everyPartThere = perLayer && withMain;
          const bool declined = e == "window" && !question.empty() && answer == IDNO;
          const bool nothing = (outputThere && e != "converter" && e != "window") || declined ||
                               (everyPartThere && e != "window");
          EXPECT_EQ(status, nothing && !(e == "batch" && outputThere) ? 1 : 0) << said;
          if (e == "batch") {
            EXPECT_NE(said.find(nothing ? "written=0" : "written=1"), std::string::npos) << said;
          }
          fs::remove_all(out);
        }
      }
    }
  }
  EXPECT_GE(rows, 40);
}

// `vexa -noshow mine.obj` with OBJ stored and its own folder, and
// `vexa_convert a.obj a.obj 12`, rewrote the input and said "wrote"; so did
// a symlink to it, a "./" form and the two-step converter's save.
TEST_F(WritePlan, OneFileRunsNeverWriteOverTheirInput) {
  const fs::path in = dir / "in";
  const std::string mine = (in / "square.obj").string();
  fs::create_symlink(in / "square.obj", in / "link.obj");
  // The converter's reason, as vexa_convert prints it.
  auto said = [](int status, const std::string& error) {
    std::fprintf(stderr, "vexa_convert: %s\n", error.c_str());
    return status;
  };
  std::string error;
  const struct {
    const char* row;
    std::function<int(TVexaBase&)> run;
  } rows[] = {
      {"converter",
       [&](TVexaBase& c) { return said(Vexa_Convert(c, mine.c_str(), mine.c_str(), kOutObj, nullptr, &error), error); }},
      {"converter, through a link",
       [&](TVexaBase& c) {
         return said(Vexa_Convert(c, (in / "link.obj").c_str(), mine.c_str(), kOutObj, nullptr, &error), error);
       }},
      {"converter, a ./ form",
       [&](TVexaBase& c) {
         return said(Vexa_Convert(c, mine.c_str(), (in / "." / "square.obj").c_str(), kOutObj, nullptr, &error), error);
       }},
      {"converter, the read and the save in two steps",
       [&](TVexaBase& c) {
         const TConverterRun run(c);
         Vexa_Convert(c, mine.c_str(), "-", 0, nullptr, &error);
         return said(Vexa_Save(c, (in / "link.obj").c_str(), kOutObj, &error), error);
       }},
      {"-noshow",
       [&](TVexaBase& c) {
         c.set.out.outputType = kOutObj;
         c.Set_exportFlag();
         my_strcpy(c.Io().outFolders[c.exportFileKind], sizeof c.Io().outFolders[0], (in.string() + "/").c_str());
         return Run_NoShow(c, mine);
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    std::string told;
    EXPECT_EQ(With_Core(r.run, &told), 1);
    EXPECT_EQ(Read_File(in / "square.obj"), kSquareObj);
    EXPECT_EQ(Read_File(in / "square.mtl"), kSquareMtl);
    EXPECT_EQ(Names_In(in), (std::set<std::string>{"link.obj", "square.mtl", "square.obj", "wood.bmp"}));
    EXPECT_NE(told.find("The output would replace the input itself: nothing was written."), std::string::npos) << told;
    EXPECT_EQ(told.find("wrote"), std::string::npos) << told;
  }
}

// A batch of two inputs of one base name wrote the second over the first's
// output and counted both; into its input folder it wrote a listed input
// over with the other's conversion after saying it was protected.
TEST_F(WritePlan, ABatchWritesEachOutputOnceAndNeverOverItsInputs) {
  const char kTriangle[] = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 1\n"
                           "endloop\nendfacet\nendsolid t\n";
  Write_File(dir / "in/square.stl", kTriangle);
  const fs::path out = dir / "out";
  for (const int overwrite : {0, 1}) {
    for (const bool intoInputs : {false, true}) {
      SCOPED_TRACE(std::string(intoInputs ? "into the input folder" : "into a folder of its own") +
                   (overwrite ? ", Overwrite" : ""));
      const fs::path to = intoInputs ? dir / "in" : out;
      fs::create_directories(to);
      std::string said, report;
      const int status = With_Core(
          [&](TVexaBase& c) {
            const int s = Vexa_Batch(c, to.c_str(), kOutObj, {(dir / "in/*.obj").string(), (dir / "in/*.stl").string()},
                                     overwrite, &report);
            std::fprintf(stderr, "%s\n", report.c_str());
            return s;
          },
          &said);
      EXPECT_EQ(status, 1) << said;
      EXPECT_EQ(Read_File(dir / "in/square.obj"), kSquareObj);
      EXPECT_EQ(Read_File(dir / "in/square.stl"), kTriangle);
      if (intoInputs) {
        // The OBJ would replace itself, the STL's output is the OBJ: nothing.
        EXPECT_NE(said.find("square.obj: the output would replace the input itself"), std::string::npos) << said;
        EXPECT_NE(said.find("square.stl: its output " + (to / "square.obj").string() + " is an input of this run"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("written=0"), std::string::npos) << said;
      } else {
        // The first of the base name is written, the second named.
        EXPECT_NE(Read_File(out / "square.obj").find("f "), std::string::npos);
        EXPECT_EQ(Read_File(out / "square.obj").find("v 0 1.0 -1.0"), std::string::npos) << "the triangle's";
        EXPECT_NE(said.find("square.stl: its output " + (out / "square.obj").string() + " is written from " +
                            (dir / "in/square.obj").string() + " in this run"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("written=1"), std::string::npos) << said;
      }
      fs::remove_all(out);
    }
  }
}

// Batch "Convert Layer Color To UV and Texture" wrote its chart over a
// picture of the same name in the output folder, Overwrite off, no word.
TEST_F(WritePlan, ABatchChartKeepsAPictureOfItsName) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  Write_File(out / "square.bmp", Users("square.bmp"));
  std::string said, report;
  const int status = With_Core(
      [&](TVexaBase& c) {
        c.batchConvertLayerColor = 1;
        return Vexa_Batch(c, out.c_str(), kOutObj, {input}, 0, &report);
      },
      &said);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(report, "written=1");
  EXPECT_EQ(Read_File(out / "square.bmp"), Users("square.bmp"));
  EXPECT_GT(fs::file_size(out / "square_1.bmp"), 54u);
  EXPECT_NE(Read_File(out / "square.mtl").find("map_Kd square_1.bmp"), std::string::npos) << Read_File(out / "square.mtl");
  EXPECT_NE(said.find((out / "square.bmp").string() + " (the colour chart) as square_1.bmp"), std::string::npos) << said;
}

// The library an OBJ names as its own goes with it when the user agreed to
// replace the OBJ: no question in the window, no numbered copy piling up
// beside it in quiet runs (a second conversion to y.obj wrote y_2.mtl).
TEST_F(WritePlan, AnObjReplacedWithTheUsersWordTakesItsOwnLibraryAlong) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  const std::string y = (out / "y.obj").string();
  std::string said, error;
  for (int run = 0; run < 2; ++run)
    EXPECT_EQ(With_Core([&](TVexaBase& c) { return Vexa_Convert(c, input.c_str(), y.c_str(), kOutObj, nullptr, &error); },
                        &said),
              0)
        << said;
  EXPECT_EQ(Names_In(out), (std::set<std::string>{"y.mtl", "y.obj"})) << said;
  EXPECT_EQ(said.find("another name"), std::string::npos) << said;
  // A library of the user's beside an OBJ of the user's that does not name
  // it stays; one the OBJ names is asked about no more than the OBJ is.
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named by the OBJ" : "not named by the OBJ");
    Write_File(out / "square.obj", named ? "mtllib other.mtl square.mtl\nv 0 0 0\n" : "v 0 0 0\n");
    Write_File(out / "square.mtl", Users("square.mtl"));
    Run_Entry("window", kOutObj, false, out, IDNO, &said);
    EXPECT_EQ(said.find("Confirm Save As") != std::string::npos, !named) << said;
    EXPECT_EQ(Read_File(out / "square.mtl") == Users("square.mtl"), !named) << said;
  }
}
}  // namespace
