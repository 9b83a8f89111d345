// Conversions that cannot succeed: every built writer into places it cannot
// write and with nothing to write, and reads that fail. The converter must
// fail with the file named and the reason given, leave no partial file, and
// leave what the user had byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <set>
#include <string>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "meshops/tool_settings.h"
#include "model/memory.h"
#include "support/core_file_test.h"

namespace fs = std::filesystem;

namespace {
const std::string kSample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";

// Every built writer: output type and extension.
struct Writer {
  int type;
  const char* ext;
};
const Writer kWriters[] = {{7, ".scene"}, {12, ".obj"}, {13, ".stl"}, {14, ".stl"},
                           {24, ".rwx"},  {34, ".xgl"}, {36, ".zgl"}};

// Everything under a folder (names relative to it).
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    names.insert(fs::relative(it->path(), folder).string());
  return names;
}

// Leftovers of a save beside /dev/full, the one target outside the scratch folder.
std::set<std::string> Dev_Leftovers() {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator("/dev"))
    if (e.path().filename().string().rfind(".full", 0) == 0 || e.path().filename() == "full.mtl")
      names.insert(e.path().string());
  return names;
}

class ConverterFailures : public CoreFileTest {
protected:
  // A fresh core for each conversion, as each run of vexa_convert has.
  void Fresh() {
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
    core = new TVexaBase;
    m = core->currentModel;
  }
  int Read(const std::string& in, std::string* error) {
    Fresh();
    std::string totals;
    return Vexa_Convert(*core, in.c_str(), "-", 0, &totals, error);
  }
};
}  // namespace

TEST_F(ConverterFailures, FailedSavesFailSayWhereAndKeepWhatWasThere) {
  const bool root = ::geteuid() == 0;
  // Root writes into any folder it may; /sys refuses even root.
  const fs::path readOnly = root ? fs::path("/sys") : dir / "ro";
  if (!root) fs::create_directories(readOnly);
  const std::string cloud = Write("cloud.dat",
                                  "TITLE = \"c\"\nVARIABLES = \"X\", \"Y\", \"Z\"\n"
                                  "ZONE T=\"pts\", I=3, F=POINT\n0 0 0\n1 0 0\n0 1 1\n");
  struct Case {
    const char* what;
    std::string model;  // the file read first
    bool hideLayers;
    bool existing;      // a file of the user's lies at the target beforehand
  };
  const Case cases[] = {
      {"folder that does not exist", kSample, false, false},
      {"read-only folder", kSample, false, !root},
      {"a directory as target", kSample, false, false},
      {"/dev/full", kSample, false, false},
      {"no visible layer", kSample, true, true},
      {"no faces", cloud, false, true},
  };
  for (const Writer& w : kWriters)
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + " type " + std::to_string(w.type);
      fs::path out;
      if (what.rfind("folder that", 0) == 0) out = dir / "nope" / (std::string("out") + w.ext);
      else if (what.rfind("read-only", 0) == 0) out = readOnly / (std::string("vexa_out") + w.ext);
      else if (what.rfind("a directory", 0) == 0) out = dir / (std::string("adir") + w.ext);
      else if (what.rfind("/dev/full", 0) == 0) out = "/dev/full";
      else out = dir / (std::string("kept") + w.ext);
      if (what.rfind("a directory", 0) == 0) Write(fs::relative(out / "inside", dir).string(), "inside");
      if (!root && what.rfind("read-only", 0) == 0) fs::permissions(readOnly, fs::perms::owner_all);
      if (c.existing) Write(fs::relative(out, dir).string(), "the user's file");
      if (!root && what.rfind("read-only", 0) == 0)
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
      const std::set<std::string> before = Listing(dir);
      const std::set<std::string> devBefore = Dev_Leftovers();

      std::string error, totals;
      Fresh();
      core->set.out.savePointCloud = 0;  // nothing of a cloud is written
      ASSERT_EQ(Vexa_Convert(*core, c.model.c_str(), "-", 0, &totals, &error), 0) << what << ": " << error;
      if (c.hideLayers)
        for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) l->display = 0;
      EXPECT_NE(Vexa_Save(*core, out.string().c_str(), w.type, &error), 0) << what;
      EXPECT_NE(error.find(out.string()), std::string::npos) << what << ": " << error;
      EXPECT_GT(error.size(), out.string().size() + 16) << what << ": no reason in " << error;

      EXPECT_EQ(Listing(dir), before) << what;
      EXPECT_EQ(Dev_Leftovers(), devBefore) << what;
      if (c.existing) {
        EXPECT_EQ(Slurp(out.string()), "the user's file") << what;
      }
      if (what.rfind("a directory", 0) == 0) {
        EXPECT_TRUE(fs::is_directory(out)) << what;
      }
      if (what.rfind("/dev/full", 0) == 0) {
        EXPECT_TRUE(fs::is_character_file(out)) << what;
      }
      if (!root && what.rfind("read-only", 0) == 0) fs::permissions(readOnly, fs::perms::owner_all);
      fs::remove_all(dir / (std::string("adir") + w.ext));
    }
}

TEST_F(ConverterFailures, GoodSavesReplaceTheFileAndLeaveNothingBeside) {
  for (const Writer& w : kWriters) {
    const std::string out = Write(std::string("model") + w.ext, "old");
    ::chmod(out.c_str(), 0640);
    std::string error, totals;
    Fresh();
    ASSERT_EQ(Vexa_Convert(*core, kSample.c_str(), out.c_str(), w.type, &totals, &error), 0) << error;
    EXPECT_NE(Slurp(out), "old") << w.type;
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    for (const std::string& name : Listing(dir)) EXPECT_EQ(name.find(".vexa-"), std::string::npos) << name;
  }
  // A point cloud is something to write where the format takes points.
  const std::string cloud = Write("cloud.dat", "VARIABLES = X Y Z\nZONE I=2\n0 0 0\n1 2 3\n");
  std::string error, totals;
  Fresh();
  EXPECT_EQ(Vexa_Convert(*core, cloud.c_str(), (dir / "cloud.xgl").c_str(), 34, &totals, &error), 0) << error;
  Fresh();
  EXPECT_NE(Vexa_Convert(*core, cloud.c_str(), (dir / "cloud.stl").c_str(), 14, &totals, &error), 0);
  EXPECT_NE(error.find("Nothing was written"), std::string::npos) << error;
}

TEST_F(ConverterFailures, ReadFailuresSayWhy) {
  fs::create_directories(dir / "folder.obj");
  // A pipe, or a device that never ends, is never opened for reading.
  const std::string pipe = (dir / "pipe.obj").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {(dir / "missing.obj").string(), "does NOT exist"},
      {(dir / "folder.obj").string(), "Is a folder"},
      {pipe, "NOT a regular file"},
      {"/dev/zero", "NOT a regular file"},
      {Write("empty.obj", ""), "File is empty"},
      {Write("mystery.qqq", "not a model at all\n"), "File is an UNKNOWN type"},
      {Write("nothing.dat", "TITLE = \"t\"\nVARIABLES = \"X\"\n"), "Nothing could be read"},
      {Write("lights.3dmf", "3DMetafile ( 1 6 Normal toc> )\nContainer ( Light ( True 0.75 1 1 1 ) )\n"
                            "Light ( True 1 1 1 1 )\n"),
       "Nothing could be read"},
  };
  for (const Case& c : cases) {
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_NE(Read(c.path, &error), 0) << c.path;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("reading " + c.path + " failed"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(said.find(c.reason), std::string::npos) << "the program says it on stderr: " << said;
  }
  // Readers that find their file cut short or empty of models say which.
  const std::string stkHead = "# AGI 3D Model file\nComponent B\nEndComponent\nComponent A\nPolygonMesh\nNumVerts 3\n";
  const std::string cableHead = "<?xml version=\"1.0\"?>\n<!--CableMod Version 3.7.7-->\n<Harness>\n<Laying>\n";
  const std::string field8 = "1       ";
  const Case refusals[] = {
      {Write("cut.dxf", "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\nA\n10\n0\n20\n0\n"), "ends inside an entity"},
      {Write("data.mdl", stkHead + "Data\n0 0 0\n"), "ends inside a Data block"},
      {Write("polys.mdl", stkHead + "Data\n0 0 0\n1 0 0\n0 1 0\nNumPolys 2\nPolys\n3 0 1 2\n"),
       "ends inside a Polys block"},
      {Write("open.xml", cableHead + "<Shapes3D>\n<Surface Name=\"S\">\n<Definition>\n<Nodes>\n"
                                     "<Node Index=\"5\" X=\"1\" Y=\"0\" Z=\"0\"/>\n</Nodes>\n</Definition>\n"
                                     "</Shapes3D>\n</Laying>\n</Harness>\n"),
       "no closing tag"},
      {Write("nogrid.bdf", "CTRIA3  " + field8 + field8 + field8 + "2       3       \n"), "no GRID cards"},
      {Write("noface.bdf", "GRID    " + field8 + "        0.      0.      0.      \n"), "no CTRIA3 or CQUAD4"},
      {Write("none.iob", std::string("FORM\0\0\0\4TDDD", 12)), "holds no object"},
      {Write("none.3ds", std::string("MM\x0c\0\0\0==\6\0\0\0", 12)), "holds no object"},
  };
  for (const Case& c : refusals) {
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_NE(Read(c.path, &error), 0) << c.path;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    EXPECT_NE(said.find(c.reason), std::string::npos) << "the program says it on stderr: " << said;
  }
  // Memory that cannot be had says so.
  std::string error;
  Fresh();
  SetAllocFailure(20, -1);
  std::string totals;
  EXPECT_NE(Vexa_Convert(*core, kSample.c_str(), "-", 0, &totals, &error), 0);
  SetAllocFailure(-1, 0);
  EXPECT_NE(error.find("Memory could NOT be allocated"), std::string::npos) << error;
}

// Memory that runs out inside a reader (a thrown allocation failure) is a
// refused read with the program's message: what the reader had made goes,
// and the next file reads as ever.
TEST_F(ConverterFailures, AllocationFailureInAReaderIsARefusal) {
  // The reader has made a layer and switched a stored setting for its read.
  const KindReader kept = Replace_Reader_For_Kind(kKindObj, [](TVexaBase& core, const char*) {
    core.Layers().Find_Layer(1);
    core.set.tools.removeDuplicateFacesOnMerge = !core.set.tools.removeDuplicateFacesOnMerge;
    throw std::bad_alloc();
  });
  std::string error;
  Fresh();
  const int setting = core->set.tools.removeDuplicateFacesOnMerge;
  testing::internal::CaptureStderr();
  std::string totals;
  EXPECT_NE(Vexa_Convert(*core, kSample.c_str(), "-", 0, &totals, &error), 0);
  testing::internal::GetCapturedStderr();
  Replace_Reader_For_Kind(kKindObj, kept);
  EXPECT_NE(error.find("Memory could NOT be allocated"), std::string::npos) << error;
  EXPECT_EQ(core->currentModel->firstLayer, nullptr);
  EXPECT_EQ(core->set.tools.removeDuplicateFacesOnMerge, setting);
  EXPECT_EQ(Vexa_Convert(*core, kSample.c_str(), "-", 0, &totals, &error), 0) << error;
}

// A mesh given to a writer of elevation grids is refused with the file
// named and what that output type can write.
TEST_F(ConverterFailures, GridOnlyOutputTypesRefuseAMeshAndSayWhy) {
  const int types[] = {kOutDemToBinary, kOutDemToAscii, kOutArcInfoGrid, kOutVistaPro, kOutSceneryAnimator};
  for (int type : types) {
    const std::string out = (dir / ("model" + std::to_string(type) + ".out")).string();
    std::string totals, error;
    Fresh();
    testing::internal::CaptureStderr();
    EXPECT_NE(Vexa_Convert(*core, kSample.c_str(), out.c_str(), type, &totals, &error), 0) << type;
    testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("writing " + out + " failed: This object can not be written to a landscape file."),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("writes elevation grids only"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out));
  }
}

// An output type without a writer of its own is refused, instead of being
// written by the writer of the type chosen before it.
TEST_F(ConverterFailures, OutputTypeWithoutAWriterIsRefused) {
  const std::string out = (dir / "model.rtg").string();
  std::string totals, error;
  Fresh();
  EXPECT_NE(Vexa_Convert(*core, kSample.c_str(), out.c_str(), kOutMayaRtg, &totals, &error), 0);
  EXPECT_NE(error.find("Writing Maya RTG files is not supported"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(out));
}

// A picture of the view named without a picture extension failed with "could
// not be made or written": the name is what was wrong, and the save says so.
TEST_F(ConverterFailures, ViewPictureNamedWithoutAPictureExtensionSaysTheNameMustEndSo) {
  for (const char* name : {"view.pic", "view", "view.jpeg"}) {
    SCOPED_TRACE(name);
    const std::string out = (dir / name).string();
    std::string totals, error;
    Fresh();
    testing::internal::CaptureStderr();
    EXPECT_NE(Vexa_Convert(*core, kSample.c_str(), out.c_str(), kOutBmp, &totals, &error), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("the name must end in .bmp, .jpg or .png"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out));
  }
  const std::string out = (dir / "view.PNG").string();
  std::string totals, error;
  Fresh();
  EXPECT_EQ(Vexa_Convert(*core, kSample.c_str(), out.c_str(), kOutBmp, &totals, &error), 0) << error;
  EXPECT_EQ(Read_File(out).substr(1, 3), "PNG");
}

// A BMP file is a picture of the view: without one the save says so.
TEST_F(ConverterFailures, BmpPictureWithoutAViewSaysWhyNothingWasWritten) {
  const std::string out = (dir / "view.bmp").string();
  std::string error;
  ASSERT_EQ(Read(kSample, &error), 0) << error;
  ASSERT_EQ(m->viewOpen, 0);
  testing::internal::CaptureStderr();
  EXPECT_NE(Vexa_Save(*core, out.c_str(), kOutBmp, &error), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("A BMP file is a picture of the view, and no view is open"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(out));
}
