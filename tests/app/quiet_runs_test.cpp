// The quiet runs go one way: `-noshow` and the converter judge a read by the
// same rule and write by the same save, and every entry leaves the quiet
// switches as it found them, however it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <new>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/output_name.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "support/avatar_rig.h"
#include "support/core_test.h"
#include "support/files.h"
#include "support/zip_entries.h"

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

  // The window's Save As of the model held as `type` into `folder`, named
  // `stem` and the type's extension; its boxes go to stderr. Its errors.
  int Window_Save(TVexaBase& core, int type, const fs::path& folder, const std::string& stem) {
    core.set.out.outputType = type;
    core.Set_exportFlag();
    core.Set_maxIndexFlag();
    my_strcpy(core.outputPath, sizeof core.outputPath, (folder / (stem + Output_Extension(core))).c_str());
    core.Io().outNameChosen = 1;
    ui.messages.clear();
    ui.modalResults["GoogleEarthOutDlg"] = 1;  // the placement as it stands
    core.Io().Do_Master_Save();
    core.Io().outNameChosen = 0;
    for (const FakeMessage& m : ui.messages) std::fprintf(stderr, "%s: %s\n", m.title.c_str(), m.text.c_str());
    return core.errorCount;
  }

  // The converter's run of `input` as `type` into the folder `out`, the file
  // named `stem` and the type's extension, its core set up by `setUp`: its
  // status; what it said on stderr in `said`, the file's path in `written`.
  int Convert_Into(const std::string& input, int type, const fs::path& out, const std::string& stem,
                   std::string* written, std::string* said, const std::function<void(TVexaBase&)>& setUp = {}) {
    fs::create_directories(out);
    testing::internal::CaptureStderr();
    const int status = With_Core([&](TVexaBase& core) {
      std::string totals, error;
      core.set.out.outputType = type;
      core.Set_exportFlag();
      if (setUp) setUp(core);
      *written = (out / (stem + Output_Extension(core))).string();
      return Vexa_Convert(core, input.c_str(), written->c_str(), type, &totals, &error);
    });
    *said = testing::internal::GetCapturedStderr();
    return status;
  }

  FakeUi ui;
  fs::path dir;
};

// `vexa -noshow FILE` with `type` as the stored output type, written into
// `folder`: its exit status.
int NoShow(TVexaBase& core, const std::string& input, const fs::path& folder, int type = kOutStlBinary) {
  core.set.out.outputType = type;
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

// DXF entities: a face, lines and points on layers of their own.
std::string Dxf_Entity(const char* kind, const char* layer, std::vector<std::array<double, 3>> corners) {
  std::string text = std::string("0\n") + kind + "\n8\n" + layer + "\n";
  for (size_t i = 0; i < corners.size(); ++i)
    for (int a = 0; a < 3; ++a) text += std::to_string(10 * (a + 1) + int(i)) + "\n" + std::to_string(corners[i][a]) + "\n";
  return text;
}
std::string Dxf(const std::string& entities) { return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n"; }
const std::string kTwoLines = Dxf_Entity("LINE", "LN0", {{0, 2, 0}, {1, 2, 0}}) + Dxf_Entity("LINE", "LN1", {{0, 3, 0}, {1, 3, 1}});
const std::string kThreePoints =
    Dxf_Entity("POINT", "PTS", {{0, 4, 0}}) + Dxf_Entity("POINT", "PTS", {{1, 4, 1}}) + Dxf_Entity("POINT", "PTS", {{2, 5, 1}});
const std::string kOneFace = Dxf_Entity("3DFACE", "MESH", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}});

// What each output type holds besides faces, as the files read back show it
// (or, where this program does not read the type back, as its text shows):
// lines and points; `reads` where this program reads the type back; the
// kinds of `holds` with their export options ticked, and those of them its
// reader keeps (`back`): a reader may drop what its format holds (3D
// Metafile's normals, COLLADA's and XGL's tree, CableMod's tree). `lacks`:
// the kinds the format itself cannot hold, whatever a writer does; only of
// those may a save say the format holds none.
enum : unsigned {
  kHeldPictures = 1u << 0,
  kHeldUv = 1u << 1,
  kHeldNormals = 1u << 2,
  kHeldColours = 1u << 3,
  kHeldTree = 1u << 4,
  kHeldKeyFrames = 1u << 5,
  kHeldPointColours = 1u << 6,
  kHeldScene = 1u << 7,
  kHeldLines = 1u << 8,
  kHeldPoints = 1u << 9,
  kHeldTextured = kHeldPictures | kHeldUv,
  kHeldShaded = kHeldTextured | kHeldNormals | kHeldColours | kHeldTree,
  kHeldAnyButShape = kHeldShaded | kHeldKeyFrames | kHeldPointColours | kHeldScene,
  kHeldOnlyFaces = kHeldLines | kHeldPoints,
};
struct TypeHolds {
  int type;
  bool lines, points, reads;
  unsigned holds = 0, back = 0, lacks = 0;
};
constexpr unsigned kImagineCannot = kHeldUv | kHeldNormals | kHeldColours | kHeldKeyFrames;
constexpr TypeHolds kHolds[] = {
    {kOutDxf, true, true, true, 0, 0, kHeldNormals | kHeldKeyFrames},
    {kOutImagine1, true, true, true, 0, 0, kImagineCannot},
    {kOutImagine2, true, true, true, 0, 0, kImagineCannot},
    {kOutTurboSilver, true, true, true, 0, 0, kImagineCannot},
    {kOutLightWave1, true, true, true, 0, 0,
     kHeldUv | kHeldNormals | kHeldColours | kHeldTree | kHeldKeyFrames | kHeldScene},
    {kOutLightWave2, true, true, true, kHeldTextured | kHeldColours, kHeldTextured | kHeldColours,
     kHeldKeyFrames | kHeldScene},
    {kOutVideoScape, true, false, true, 0, 0, kHeldAnyButShape},
    {kOutSculpt, true, false, true, 0, 0, kHeldUv | kHeldNormals | kHeldColours | kHeldPointColours},
    {kOut3ds, false, false, true, kHeldTextured | kHeldTree, kHeldTextured | kHeldTree,
     kHeldNormals | kHeldColours | kHeldPointColours | kHeldOnlyFaces},
    {kOut3dsAscii, false, false, true, kHeldUv, kHeldUv,
     kHeldPictures | kHeldNormals | kHeldColours | kHeldPointColours | kHeldTree | kHeldKeyFrames | kHeldOnlyFaces},
    {kOutTrueSpace, false, false, true, kHeldTextured | kHeldTree, kHeldTextured | kHeldTree},
    {kOutTrueSpaceAscii, false, false, true, kHeldTextured | kHeldTree, kHeldTextured | kHeldTree},
    {kOutObj, true, false, true, kHeldTextured | kHeldNormals, kHeldTextured | kHeldNormals,
     kHeldTree | kHeldKeyFrames | kHeldScene},
    {kOutStlAscii, false, false, true, 0, 0, kHeldAnyButShape | kHeldOnlyFaces},
    {kOutStlBinary, false, false, true, 0, 0, kHeldAnyButShape | kHeldOnlyFaces},
    {kOutVrml1, true, true, true, kHeldTextured | kHeldNormals, kHeldTextured | kHeldNormals, kHeldKeyFrames},
    {kOutVrml2, true, true, true, kHeldShaded, kHeldShaded},
    {kOutPov, false, false, false, kHeldTextured | kHeldNormals, 0},
    {kOutRealiMation, true, false, true, 0, 0},
    {kOutLightscape, false, false, true, kHeldTextured, kHeldTextured},
    {kOutRwx, false, false, true, kHeldTextured, kHeldTextured, kHeldKeyFrames},
    {kOut3dmfAscii, true, false, true, kHeldTextured | kHeldNormals, kHeldTextured, kHeldKeyFrames},
    {kOut3dmf, true, false, true, kHeldTextured | kHeldNormals, kHeldTextured, kHeldKeyFrames},
    {kOutViewpoint, true, false, false, kHeldTextured | kHeldNormals | kHeldTree | kHeldKeyFrames, 0},
    {kOutMayaMa, false, true, false, kHeldTextured | kHeldNormals | kHeldTree, 0},
    {kOutDirectXAscii, false, false, false, kHeldTextured | kHeldNormals | kHeldTree | kHeldKeyFrames, 0, kHeldScene},
    {kOutDirectX, false, false, false, kHeldTextured | kHeldNormals | kHeldTree | kHeldKeyFrames, 0, kHeldScene},
    {kOutXsi, false, false, false, kHeldShaded, 0},
    {kOutXgl, true, true, true, kHeldTextured | kHeldNormals | kHeldTree, kHeldTextured | kHeldNormals, kHeldKeyFrames},
    {kOutX3d, true, true, false, kHeldShaded, 0},
    {kOutZgl, true, true, true, kHeldTextured | kHeldNormals | kHeldTree, kHeldTextured | kHeldNormals, kHeldKeyFrames},
    {kOutOpenInventor, true, true, false, kHeldTextured | kHeldNormals | kHeldTree, 0},
    {kOutXyz, true, true, false, 0, 0,
     kHeldTextured | kHeldNormals | kHeldTree | kHeldKeyFrames | kHeldScene | kHeldLines},
    {kOutCollada, true, false, true, kHeldTextured | kHeldNormals | kHeldTree, kHeldTextured | kHeldNormals},
    {kOutStk, false, false, true, kHeldTextured, kHeldTextured},
    {kOutCableMod, false, false, true, kHeldTree, 0},
    {kOutKerkythea, false, false, false, kHeldTextured | kHeldNormals, 0},
    {kOutModo, true, true, true, kHeldShaded, kHeldShaded},
    {kOutKmz, true, false, true, kHeldTextured | kHeldNormals, kHeldTextured | kHeldNormals},
    {kOutXaml, false, false, false, kHeldTextured | kHeldNormals, 0, kHeldColours | kHeldPointColours | kHeldOnlyFaces},
};

// The reason the left-out sentence gives for `item`: the words after the
// colon of its group, to the group's end.
std::string Reason_For(const std::string& said, const std::string& item) {
  size_t at = said.find(item);
  if (at == std::string::npos || (at = said.find(": ", at + item.size())) == std::string::npos) return {};
  at += 2;
  std::string why = said.substr(at, said.find_first_of(";\n", at) - at);
  if (!why.empty() && why.back() == '.') why.pop_back();
  return why;
}

// "X holds none" (or "holds only faces", "holds no key frames") was said of
// kinds the format holds and only our writer does not write: a kind left out
// for good is the format's want only where the format cannot hold it, and
// its writer's everywhere else.
void Expect_Reason(const std::string& said, const std::string& item, const TypeHolds& h, unsigned kind) {
  const std::string why = Reason_For(said, item);
  SCOPED_TRACE(item + ": " + why);
  if (h.lacks & kind) {
    EXPECT_NE(why.find(" holds "), std::string::npos);
    EXPECT_EQ(why.find("writer"), std::string::npos);
  } else {
    EXPECT_EQ(why.rfind("the ", 0), 0u);
    EXPECT_NE(why.find(" writer writes "), std::string::npos);
  }
}

// Every model type a save writes is in the table: a grid type, a picture or
// a type without a writer is not.
TEST_F(QuietRuns, TheHoldsTableCoversEveryModelOutputType) {
  for (int type = 0; type < kOutputTypes; ++type) {
    const int kind = Output_Type_Kind(type);
    const bool model = kind >= 0 && Kind_Row(kind).writer && !Kind_Writes(kind, kWriteGridOnly) &&
                       type != kOutBmp && type != kOutThumbnail && type != kOutLas;
    bool listed = false;
    for (const TypeHolds& h : kHolds) listed = listed || h.type == type;
    EXPECT_EQ(listed, model) << type;
  }
}

// A writer that can hold none of a model's data refused in no entry, wrote
// an empty shell and passed for written; one that holds part of it said
// nothing of the rest. Every entry: the converter, -noshow, the batch and
// the window's save.
TEST_F(QuietRuns, EveryEntryRefusesAnEmptyFileAndSaysWhatItLeavesOut) {
  const struct {
    const char* name;
    std::string dxf;
  } models[] = {{"lines_only", Dxf(kTwoLines)}, {"points_only", Dxf(kThreePoints)},
                {"mixed", Dxf(kOneFace + kTwoLines + kThreePoints)}};
  const int* batchTypes = Batch_Output_Types();
  for (const TypeHolds& h : kHolds) {
    for (const auto& model : models) {
      SCOPED_TRACE(std::string(model.name) + " as type " + std::to_string(h.type));
      const std::string input = Fixture(std::string(model.name) + ".dxf", model.dxf);
      const std::string which = model.name;
      const bool holds = which == "mixed" || (which == "lines_only" ? h.lines : h.points);
      const bool batched = std::find(batchTypes, batchTypes + Type_Count(batchTypes), h.type) != batchTypes + Type_Count(batchTypes);
      std::string said, written;
      for (const char* entry : {"converter", "-noshow", "batch", "window"}) {
        if (std::string(entry) == "batch" && !batched) continue;
        SCOPED_TRACE(entry);
        const fs::path out = dir / "out";
        fs::create_directories(out);
        testing::internal::CaptureStderr();
        const int status = With_Core([&](TVexaBase& core) {
          std::string totals, error, report;
          core.set.out.outputType = h.type;
          core.Set_exportFlag();
          const std::string path = (out / (which + Output_Extension(core))).string();
          written = path;
          if (std::string(entry) == "converter") return Vexa_Convert(core, input.c_str(), path.c_str(), h.type, &totals, &error);
          if (std::string(entry) == "-noshow") return NoShow(core, input, out, h.type);
          if (std::string(entry) == "batch") {
            Vexa_Batch(core, out.c_str(), h.type, {input}, 1, &report);
            return report == "written=1" ? 0 : 1;
          }
          Vexa_Convert(core, input.c_str(), "-", 0, &totals, &error);
          return Window_Save(core, h.type, out, which) != 0 ? 1 : 0;
        });
        said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, holds ? 0 : 1) << said;
        EXPECT_EQ(fs::is_empty(out), !holds) << said;
        // Refused with the quiet run's sentence, or written without it (a
        // Viewpoint scene's points once got it for a part file of its own).
        EXPECT_EQ(said.find("Nothing was written: no shown layer holds anything this format can write.") !=
                      std::string::npos,
                  !holds)
            << said;
        if (which == "mixed") {
          EXPECT_EQ(said.find("3 points (layer PTS)") != std::string::npos, !h.points) << said;
          // XYZ keeps a line's corners as points, and says the line is gone.
          EXPECT_EQ(said.find("2 lines (2 layers)") != std::string::npos, !h.lines || h.type == kOutXyz) << said;
          const size_t first = said.find("Left out:");
          if (first != std::string::npos) {
            EXPECT_EQ(said.find("Left out:", first + 1), std::string::npos) << "said once";
          }
          if (!h.points) Expect_Reason(said, "3 points (layer PTS)", h, kHeldPoints);
          if (!h.lines && h.type != kOutXyz) Expect_Reason(said, "2 lines (2 layers)", h, kHeldLines);
        }
        if (h.reads && holds && std::string(entry) == "converter") {
          std::string totals, error;
          EXPECT_EQ(With_Core([&](TVexaBase& core) {
                      return Vexa_Convert(core, written.c_str(), "-", 0, &totals, &error);
                    }),
                    0)
              << error;
          // Read back, the file holds what the model gave it.
          const char* lost = which == "lines_only" ? "edges=0" : which == "points_only" ? "vertices=0" : "faces=0";
          EXPECT_EQ(totals.find(lost), std::string::npos) << totals;
        }
        fs::remove_all(out);
      }
      if (h.type == kOutXyz && which == "mixed") {
        EXPECT_NE(said.find("Left out: 1 face (layer MESH) and 2 lines (2 layers), their corners written as points: "
                            "XYZ holds only points."),
                  std::string::npos)
            << said;
      }
      if (h.type == kOut3ds && which == "mixed") {
        EXPECT_NE(said.find("Left out: 3 points (layer PTS) and 2 lines (2 layers): 3D Studio holds only faces."),
                  std::string::npos)
            << said;
      }
    }
  }
}

// Three layers, each a picture, texture places, corner colours and normals,
// at fractional coordinates, two of them a parent and its child: the kinds
// beyond faces a save may leave out. Its pictures lie beside it.
const char kLeftPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00"
    "\x00\xfd\xd4\x9a\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\x38\xa1\xa1\x01\x44\x0c\x10\x0a\x00\x21\x2e\x04"
    "\x61\x1e\xe0\x6d\xc2\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
std::string Shaded_Shape(const char* picture) {
  return std::string("Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } texture ImageTexture { url \"") +
         picture +
         "\" } }\n geometry IndexedFaceSet {\n"
         "  coord Coordinate { point [0.13 0.17 0.31, 0.71 0.23 0.29, 0.62 0.78 0.41, 0.19 0.69 0.37] }\n"
         "  coordIndex [0 1 2 -1 0 2 3 -1]\n"
         "  texCoord TextureCoordinate { point [0 0, 1 0, 1 1, 0 1] } texCoordIndex [0 1 2 -1 0 2 3 -1]\n"
         "  color Color { color [1 0 0, 0 1 0, 0 0 1, 1 1 0] } colorPerVertex TRUE\n"
         "  normal Normal { vector [0 0 1, 0 0.6 0.8, 0.6 0 0.8, 0 0.8 0.6] } normalPerVertex TRUE\n } }\n";
}
std::string Shaded_World() {
  return "#VRML V2.0 utf8\nDEF PARENT Transform { children [\n" + Shaded_Shape("leftpic1.png") +
         "DEF CHILD Transform { translation 3 0 0 children [\n" + Shaded_Shape("leftpic2.png") +
         "] }\n] }\nDEF OTHER Transform { translation 0 3 0 children [\n" + Shaded_Shape("leftpic3.png") + "] }\n";
}
constexpr long kShadedPoints = 12;

// What a model read back holds of those kinds.
struct THeldBack {
  int pictures = 0, textured = 0, normalled = 0, coloured = 0, levels = 0;
  size_t points = 0;
};
THeldBack Held_Back(TVexaBase& core) {
  THeldBack h;
  for (const tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
    h.pictures += l->origLD.textureName[0] != 0;
    h.textured += l->hasTexels;
    h.coloured += l->hasVertexColors;
  }
  std::set<std::array<long, 3>> points;
  for (const tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) {
    h.normalled += c->hasNormals != 0;
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      points.insert({std::lround(p->x * 1000), std::lround(p->y * 1000), std::lround(p->z * 1000)});
    }
  }
  h.points = points.size();
  if (TLayerTree* tree = core.Layers().LayersTree())
    for (TLayerTreeNode* n = tree->GetFirstNode(); n; n = tree->GetNext(n)) {
      int levels = 0;
      for (const TLayerTreeNode* p = n; p; p = p->parent) ++levels;
      h.levels = std::max(h.levels, levels);
    }
  return h;
}

// Every file of a folder, whole, one after another.
std::string Folder_Bytes(const fs::path& folder) {
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) all += Read_File(e.path());
  return all;
}

// The same with the clock taken out: an archive by its entries (their
// stamps are the time of writing) and the dates COLLADA puts in its asset,
// so two writes a second apart compare alike.
std::string Folder_Bytes_Undated(const fs::path& folder) {
  static const std::regex kDate("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z");
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const Zip_Entries entries = Unzip(e.path().string());
    if (entries.empty()) {
      all += Read_File(e.path());
      continue;
    }
    for (const auto& [name, bytes] : entries) all += name + '\n' + bytes;
  }
  return std::regex_replace(all, kDate, "DATE");
}

// Pictures and their texture places, corner colours, normals, the layer
// tree and fractional coordinates were dropped or moved by some writers
// without a word. Every output type holds each kind (read back by this
// program where it reads the type and its reader keeps the kind; the
// picture's name in what it wrote) or says it left it out.
TEST_F(QuietRuns, EveryOutputHoldsThePicturesShadingTreeAndPlacesOrSaysSo) {
  const std::string input = Fixture("shaded.wrl", Shaded_World());
  for (const char* picture : {"leftpic1.png", "leftpic2.png", "leftpic3.png"})
    Write_File(dir / "in" / picture, std::string(kLeftPicture, sizeof kLeftPicture - 1));
  const struct {
    unsigned kind;
    const char* said;
  } kinds[] = {{kHeldUv, "texture places"},
               {kHeldNormals, "the normals (3 layers)"},
               {kHeldColours, "the corner colours (3 layers)"},
               {kHeldTree, "the layer hierarchy (2 levels)"}};
  for (const TypeHolds& h : kHolds) {
    SCOPED_TRACE("type " + std::to_string(h.type));
    const fs::path out = dir / "out";
    std::string written, said;
    const int status = Convert_Into(input, h.type, out, "shaded", &written, &said, [](TVexaBase& core) {
      core.set.out.vertexNormalsOut = core.set.out.vertexColorsOut = core.set.out.hierarchyOutput = 1;
    });
    ASSERT_EQ(status, 0) << said;
    // Said once, whatever it holds.
    const size_t first = said.find("Left out:");
    if (first != std::string::npos) {
      EXPECT_EQ(said.find("Left out:", first + 1), std::string::npos) << said;
    }
    EXPECT_EQ(said.find("3 pictures") != std::string::npos, !(h.holds & kHeldPictures)) << said;
    // A picture is named, or (3D Metafile, XGL) held whole in the file.
    if ((h.holds & kHeldPictures) && !(h.back & kHeldPictures)) {
      EXPECT_NE(Folder_Bytes(out).find("leftpic3"), std::string::npos);
    }
    for (const auto& k : kinds) EXPECT_EQ(said.find(k.said) != std::string::npos, !(h.holds & k.kind)) << k.said << "\n" << said;
    if (!(h.holds & kHeldPictures)) Expect_Reason(said, "3 pictures", h, kHeldPictures);
    for (const auto& k : kinds)  // XYZ's colours follow its own option
      if (!(h.holds & k.kind) && !(h.type == kOutXyz && k.kind == kHeldColours)) Expect_Reason(said, k.said, h, k.kind);
    const bool moved =
        said.find("Sculpt 3D/4D (Amiga) holds whole units only: 12 of 12 points were moved to whole numbers, by up to 0.") !=
        std::string::npos;
    EXPECT_EQ(moved, h.type == kOutSculpt) << said;
    if (h.reads) {
      const THeldBack back = With_Core([&](TVexaBase& core) {
        std::string totals, error;
        EXPECT_EQ(Vexa_Convert(core, written.c_str(), "-", 0, &totals, &error), 0) << error;
        return Held_Back(core);
      });
      EXPECT_EQ(back.pictures, h.back & kHeldPictures ? 3 : back.pictures);
      EXPECT_EQ(back.textured, h.back & kHeldUv ? 3 : back.textured);
      EXPECT_EQ(back.normalled > 0, (h.back & kHeldNormals) != 0 || back.normalled > 0);
      EXPECT_EQ(back.coloured > 0, (h.back & kHeldColours) != 0 || back.coloured > 0);
      EXPECT_EQ(back.levels >= 2, (h.back & kHeldTree) != 0 || back.levels >= 2);
      // The coordinates kept apart, or said moved.
      if (h.type == kOutSculpt) {
        EXPECT_LT(long(back.points), kShadedPoints);
      } else {
        EXPECT_EQ(long(back.points), kShadedPoints);
      }
    }
    fs::remove_all(out);
    // With UV unticked, the pictures were said left out by writers that
    // name them all the same (Lightscape, RenderWare): said exactly when
    // no file names them.
    fs::create_directories(out);
    testing::internal::CaptureStderr();
    With_Core([&](TVexaBase& core) {
      std::string totals, error;
      core.set.out.outputType = h.type;
      core.Set_exportFlag();
      core.set.out.uvOut = 0;
      return Vexa_Convert(core, input.c_str(), (out / ("plain" + Output_Extension(core))).c_str(), h.type, &totals,
                          &error);
    });
    const std::string plain = testing::internal::GetCapturedStderr();
    EXPECT_EQ(plain.find("3 pictures") != std::string::npos, Folder_Bytes(out).find("leftpic") == std::string::npos)
        << plain;
    fs::remove_all(out);
  }
  // A picture of the view leaves nothing of the model out.
  testing::internal::CaptureStderr();
  With_Core([&](TVexaBase& core) {
    std::string totals, error;
    return Vexa_Convert(core, input.c_str(), (dir / "view.bmp").c_str(), kOutBmp, &totals, &error);
  });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(dir / "view.bmp")) << said;
  EXPECT_EQ(said.find("Left out"), std::string::npos) << said;
}

// A grid saved as Sculpt had its spacing and heights cut to whole units,
// and Imagine (1/65536 of a unit, up to 32768) wrote a point past its range
// at the range's end, both without a word. Every point a writer moves or
// holds at its range's end is said, once.
TEST_F(QuietRuns, EveryPointAWriterMovesOrHoldsAtItsRangesEndIsSaid) {
  const std::string grid = Fixture("fraction.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1.5\n"
                                                   "1.25 2.5\n3.75 4.5\n");
  const std::string high =
      Fixture("high.asc", "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 40000.5\n");
  const std::string far = Fixture("far.obj", "v 0 0 0\nv 40000.25 0 0\nv 0 1 0\nf 1 2 3\n");
  const std::string huge = Fixture("huge.obj", "v 0 0 0\nv 3000000000.5 0 0\nv 0 1 0\nf 1 2 3\n");
  const char kImagine[] = "Imagine holds numbers from -32768 to 32767.99998 only: ";
  const char kPast[] = " lay past them and were written at the nearest end; a smaller output scale factor keeps them within.";
  const struct {
    const std::string& input;
    int type;
    std::string said;
  } cases[] = {
      {grid, kOutSculpt,
       "Sculpt 3D/4D (Amiga) holds whole units only: 4 of 4 points were moved to whole numbers, by up to 0.75; an output "
       "scale factor keeps them apart."},
      {huge, kOutSculpt,
       std::string("Sculpt 3D/4D (Amiga) holds numbers from -2147483648 to 2147483647 only: 1 of 3 points") + kPast},
      {far, kOutImagine1, kImagine + std::string("1 of 3 points") + kPast},
      {far, kOutImagine2, kImagine + std::string("1 of 3 points") + kPast},
      {far, kOutTurboSilver, kImagine + std::string("1 of 3 points") + kPast},
      {high, kOutImagine2, kImagine + std::string("1 of 4 points") + kPast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + " as type " + std::to_string(c.type));
    testing::internal::CaptureStderr();
    const int status = With_Core([&](TVexaBase& core) {
      std::string totals, error;
      core.set.out.outputType = c.type;
      core.Set_exportFlag();
      return Vexa_Convert(core, c.input.c_str(), (dir / ("moved" + Output_Extension(core))).c_str(), c.type, &totals,
                          &error);
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << said;
    const size_t at = said.find(c.said);
    EXPECT_NE(at, std::string::npos) << said;
    if (at != std::string::npos) {
      EXPECT_EQ(said.find(" holds ", at + c.said.size()), std::string::npos) << "said once: " << said;
    }
  }
}

// A figure of pelvis, thigh and shin with a 60-frame animation, saved from
// the window: its animation was dropped without a word by every type but
// DirectX and Viewpoint, and those wrote it only while the avatar page was
// open.
TEST_F(QuietRuns, AnAvatarsAnimationIsWrittenOrSaidLeftOut) {
  const std::string input =
      Fixture("figure.obj", "g pelvis\nusemtl pelvis\nv 0 0 1\nv 1 0 1\nv 0 1 1\nf 1 2 3\ng thigh\nusemtl thigh\n"
                            "v 0 0 0.5\nv 1 0 0.5\nv 0 1 0.5\nf 4 5 6\ng shin\nusemtl shin\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 7 8 9\n");
  const struct {
    int type;
    bool avatar, keyFrames;
    const char* said;  // null: the animation written
  } extra[] = {
      {kOutDirectXAscii, true, false, "the avatar's animation (60 frames): tick Key Frames to write it"},
      {kOutViewpoint, false, true, "the avatar's animation (60 frames): tick Avatar and Key Frames to write it"},
      {kOutMayaMa, true, true, "the avatar's animation (60 frames): the Maya MA writer writes no key frames"},
      {kOut3dmf, true, true, "the avatar's animation (60 frames): 3D Metafile holds no key frames"},
  };
  std::vector<std::tuple<int, bool, bool, const char*, const TypeHolds*>> cases;
  for (const TypeHolds& h : kHolds)
    cases.emplace_back(h.type, true, true, h.holds & kHeldKeyFrames ? nullptr : "the avatar's animation (60 frames)",
                       &h);
  for (const auto& e : extra) cases.emplace_back(e.type, e.avatar, e.keyFrames, e.said, nullptr);
  for (const auto& [type, avatar, keyFrames, sentence, holds] : cases) {
    SCOPED_TRACE("type " + std::to_string(type));
    const fs::path out = dir / "out";
    fs::create_directories(out);
    testing::internal::CaptureStderr();
    With_Core([&](TVexaBase& core) {
      std::string totals, error;
      EXPECT_EQ(Vexa_Convert(core, input.c_str(), "-", 0, &totals, &error), 0) << error;
      tag_DXF_LAYER* layers[3] = {};
      for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
        const char c = char(std::tolower(static_cast<unsigned char>(l->name[0])));
        layers[c == 'p' ? 0 : c == 't' ? 1 : 2] = l;
      }
      if (!layers[0] || !layers[1] || !layers[2]) {
        ADD_FAILURE() << totals;
        return 1;
      }
      Rig_Figure(core, layers[0], layers[1], layers[2], 300);
      auto* actions = static_cast<tag_AV_ACTION*>(core.currentModel->avActionStack);
      actions[0].jointKey = actions[59].jointKey = 1;
      static_cast<tag_AV_FRAME*>(layers[1]->avFrames)[59].rotation[0] = 45;
      core.set.out.avatarOut = avatar;
      core.set.anim.writeAnim = keyFrames;
      core.set.io.avatarMsg = 0;
      EXPECT_EQ(Window_Save(core, type, out, "figure"), 0);
      return 0;
    });
    const std::string said = testing::internal::GetCapturedStderr();
    if (sentence) {
      EXPECT_NE(said.find(sentence), std::string::npos) << said;
      if (holds) Expect_Reason(said, sentence, *holds, kHeldKeyFrames);
    } else {
      EXPECT_EQ(said.find("animation"), std::string::npos) << said;
      const std::string bytes = Folder_Bytes(out);
      EXPECT_NE(bytes.find(type == kOutViewpoint ? "<MTSTimeElem Name=\"Anim\"" : "AnimationSet"), std::string::npos);
    }
    fs::remove_all(out);
  }
}

// A DXF layer switched off in the file was left out of every save without a
// word, and the converter's totals counted it: it says the hidden layer, and
// its totals are what it wrote.
TEST_F(QuietRuns, AHiddenLayerIsSaidAndTheTotalsAreWhatWasWritten) {
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\nOFF\n70\n0\n62\n-5\n6\nCONTINUOUS\n"
      "0\nLAYER\n2\nON\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n";
  const std::string input =
      Fixture("hidden.dxf", tables + Dxf(Dxf_Entity("3DFACE", "OFF", {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {6, 6, 0}}) +
                                         Dxf_Entity("3DFACE", "ON", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}) +
                                         Dxf_Entity("3DFACE", "ON", {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}}) +
                                         Dxf_Entity("3DFACE", "ON", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {1, 1, 2}})));
  for (const TypeHolds& h : kHolds) {
    SCOPED_TRACE("type " + std::to_string(h.type));
    const fs::path out = dir / "out";
    fs::create_directories(out);
    std::string totals, written;
    testing::internal::CaptureStderr();
    With_Core([&](TVexaBase& core) {
      std::string error;
      core.set.out.outputType = h.type;
      core.Set_exportFlag();
      written = (out / ("hidden" + Output_Extension(core))).string();
      return Vexa_Convert(core, input.c_str(), written.c_str(), h.type, &totals, &error);
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Left out: 1 hidden layer (OFF, 1 face)"), std::string::npos) << said;
    EXPECT_NE(totals.find(" faces=3 hidden=1"), std::string::npos) << totals;
    if (h.reads) {
      std::string back, error;
      With_Core([&](TVexaBase& core) { return Vexa_Convert(core, written.c_str(), "-", 0, &back, &error); });
      EXPECT_NE(back.find(" faces=3"), std::string::npos) << back;
    }
    fs::remove_all(out);
  }
}

// A DXF drawing read after an XYZ file by one core (the converter's next
// file, a batch) was taken for a "DXF To DXF" read: its entities were kept
// as records and nothing was built. A read takes the special mode of the
// type its file turns out to be.
TEST_F(QuietRuns, ADrawingReadAfterAnXyzFileIsBuilt) {
  const std::string drawing = Fixture("face.dxf", Dxf(Dxf_Entity("3DFACE", "A", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}})));
  const struct {
    const char* what;
    const char *name, *bytes;
  } before[] = {{"a grid", "grid.xyz", "VEXA_XYZ V01.00 Mesh A\nRows 2\nColumns 2\nData\n0 0 0 1 0 0 0 1 0 1 1 1\n"},
                {"a file refused", "none.xyz", "VEXA_XYZ V01.00 Mesh A\nData\n1 2 3\n"}};
  for (const auto& b : before) {
    SCOPED_TRACE(b.what);
    const std::string first = Fixture(b.name, b.bytes);
    std::string totals, error;
    testing::internal::CaptureStderr();
    With_Core([&](TVexaBase& core) {
      Vexa_Convert(core, first.c_str(), "-", 0, &totals, &error);
      totals.clear();
      EXPECT_EQ(Vexa_Convert(core, drawing.c_str(), "-", 0, &totals, &error), 0) << error;
      return 0;
    });
    testing::internal::GetCapturedStderr();
    EXPECT_NE(totals.find(" faces=1"), std::string::npos) << totals;
  }
}

// "Invert Transparencies If All Are Transparent" flipped every all-glass
// model without a word, and flipped the program's own files back on the
// next read: it is said, and a file this program wrote reads as it stands.
TEST_F(QuietRuns, TheTransparencyInversionIsSaidAndSparesTheProgramsOwnFiles) {
  const std::string input =
      Fixture("glass.obj", "mtllib glass.mtl\ng A\nusemtl a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"
                           "g B\nusemtl b\nv 0 0 1\nv 1 0 1\nv 0 1 1\nf 4 5 6\n");
  Write_File(dir / "in" / "glass.mtl", "newmtl a\nKd 1 1 1\nd 0.7\nnewmtl b\nKd 1 1 1\nd 0.6\n");
  const std::string inverted =
      "The transparency of 2 layers was inverted, as every layer was transparent: Prefs > Options > Import.";
  auto convert = [&](const std::string& from, const fs::path& to) {
    testing::internal::CaptureStderr();
    With_Core([&](TVexaBase& core) {
      std::string totals, error;
      return Vexa_Convert(core, from.c_str(), to.c_str(), kOutObj, &totals, &error);
    });
    return testing::internal::GetCapturedStderr();
  };
  const fs::path once = dir / "once.obj", twice = dir / "twice.obj";
  EXPECT_NE(convert(input, once).find(inverted), std::string::npos);
  const std::string mtl = Read_File(dir / "once.mtl");
  EXPECT_NE(mtl.find("d 0.3"), std::string::npos) << mtl;
  EXPECT_EQ(convert(once.string(), twice).find("inverted"), std::string::npos);
  EXPECT_EQ(Read_File(dir / "twice.mtl"), mtl);
  // -noshow says it as the converter does.
  const fs::path out = dir / "noshow";
  fs::create_directories(out);
  testing::internal::CaptureStderr();
  EXPECT_EQ(With_Core([&](TVexaBase& core) { return NoShow(core, input, out, kOutObj); }), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(inverted), std::string::npos);
}


// Any file that held the program's name in its first 4 KB was read as one
// the program wrote, and a user's all-glass model whose group, comment or
// picture folder named it kept its glass uninverted without a word. Only
// the words a writer of this program puts at the top mark its own files;
// every writer that puts them reads back as it wrote.
TEST_F(QuietRuns, AFileThatOnlyNamesTheProgramIsInvertedAsAnyonesIs) {
  const std::string name = With_Core([](TVexaBase& core) { return std::string(core.producerName.c_str()); });
  const std::string mtl = "newmtl a\nKd 1 1 1\nd 0.7\nnewmtl b\nKd 1 1 1\nd 0.6\n";
  const std::string faces =
      "g A\nusemtl a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\ng B\nusemtl b\nv 0 0 1\nv 1 0 1\nv 0 1 1\nf 4 5 6\n";
  const std::string glassShape = "Shape { appearance Appearance { material Material { transparency 0.7 } texture ImageTexture "
                                 "{ url \"/opt/" + name + "/glass.png\" } }\n geometry IndexedFaceSet { coord Coordinate "
                                 "{ point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 1 2 -1] } }\n";
  const struct {
    const char* file;
    std::string text;
    std::vector<float> inverted;
  } named[] = {
      {"group.obj", "mtllib glass.mtl\n" + faces + "g " + name + "\n", {0.6f, 0.7f}},
      {"comment.obj", "# converted from a file of " + name + ", then edited by hand\nmtllib glass.mtl\n" + faces, {0.6f, 0.7f}},
      {"folder.wrl", "#VRML V2.0 utf8\n" + glassShape + glassShape, {0.3f, 0.3f}},
  };
  fs::create_directories(dir / "in");
  Write_File(dir / "in" / "glass.mtl", mtl);
  // The transparencies a read gives, and what it said.
  auto read = [&](const std::string& path, std::string* said) {
    testing::internal::CaptureStderr();
    std::vector<float> held = With_Core([&](TVexaBase& core) {
      std::string totals, error;
      EXPECT_EQ(Vexa_Convert(core, path.c_str(), "-", 0, &totals, &error), 0) << error;
      std::vector<float> t;
      for (const tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
        t.push_back(std::round(l->origLD.transparency1 * 100) / 100);
      std::sort(t.begin(), t.end());
      return t;
    });
    *said = testing::internal::GetCapturedStderr();
    return held;
  };
  for (const auto& n : named) {
    SCOPED_TRACE(n.file);
    std::string said;
    const std::vector<float> held = read(Fixture(n.file, n.text), &said);
    EXPECT_NE(said.find("was inverted, as every layer was transparent"), std::string::npos) << said;
    EXPECT_EQ(held, n.inverted);
  }
  // The writers that put their words: a file of each reads back unturned.
  const std::string glass = Fixture("glass.obj", "mtllib glass.mtl\n" + faces);
  for (const int type : {kOutObj, kOutVrml1, kOutVrml2, kOutRealiMation, kOutModo, kOutXgl, kOutCollada, kOutStk,
                         kOut3dmfAscii, kOutLightscape}) {
    SCOPED_TRACE("type " + std::to_string(type));
    std::string written;
    testing::internal::CaptureStderr();
    With_Core([&](TVexaBase& core) {
      std::string totals, error;
      core.set.out.outputType = type;
      core.Set_exportFlag();
      written = (dir / ("own" + Output_Extension(core))).string();
      return Vexa_Convert(core, glass.c_str(), written.c_str(), type, &totals, &error);
    });
    EXPECT_NE(testing::internal::GetCapturedStderr().find("was inverted"), std::string::npos);
    std::string said;
    EXPECT_EQ(read(written, &said), (std::vector<float>{0.6f, 0.7f})) << said;
    EXPECT_EQ(said.find("inverted"), std::string::npos) << said;
  }
}
// A coloured point cloud split by colour for the save becomes layers the
// layer tree does not hold, and the writers that nest along the tree (Open
// Inventor, VRML 2.0, X3D, XGL, Maya) wrote none of its points and said
// nothing; Maya wrote no point layer of the tree either. Not split, most
// writers dropped the points' colours without a word. Every type that
// holds points holds all four, and their colours or says they are left out.
TEST_F(QuietRuns, ACloudKeepsItsPointsAlongTheTreeAndItsColoursOrSaysSo) {
  const std::string input = Fixture(
      "cloud.wrl",
      "#VRML V2.0 utf8\nDEF MESH Transform { translation 5 0 0 children [ Shape { geometry IndexedFaceSet { coord "
      "Coordinate { point [0 0 0, 1 0 0, 1 1 0] } coordIndex [0 1 2 -1] } } ] }\nDEF CLOUD Transform { children [ "
      "Shape { geometry PointSet { coord Coordinate { point [0.11 0.5 0.5, 0.22 0.5 0.5, 0.33 0.5 0.5, 0.44 0.5 0.5] } "
      "color Color { color [1 0 0, 0 1 0, 0 0 1, 1 1 0] } } } ] }\n");
  for (const bool divided : {true, false}) {
    for (const TypeHolds& h : kHolds) {
      SCOPED_TRACE("type " + std::to_string(h.type) + (divided ? " divided" : ""));
      const fs::path out = dir / "out";
      fs::create_directories(out);
      std::string written;
      testing::internal::CaptureStderr();
      With_Core([&](TVexaBase& core) {
        std::string totals, error;
        core.set.out.outputType = h.type;
        core.Set_exportFlag();
        core.set.out.savePointCloud = core.set.out.hierarchyOutput = 1;
        core.set.out.vColorDivide = core.set.out.xyzPlusRgb = divided;
        core.set.out.vertexColorsOut = 0;
        written = (out / ("cloud" + Output_Extension(core))).string();
        return Vexa_Convert(core, input.c_str(), written.c_str(), h.type, &totals, &error);
      });
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(said.find("4 points") != std::string::npos, !h.points) << said;
      if (!h.points) {
        fs::remove_all(out);
        continue;
      }
      // The points, and their colours as they are or as one part each.
      bool coloured = false;
      if (h.reads) {
        std::string totals, error;
        const long colours = With_Core([&](TVexaBase& core) {
          Vexa_Convert(core, written.c_str(), "-", 0, &totals, &error);
          long n = 0;
          for (const tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) n += c->cloudColors ? c->cloudColorCount : 0;
          return n;
        });
        EXPECT_NE(totals.find("vertices=7"), std::string::npos) << totals << error;
        coloured = colours > 0 || totals.find("layers=2 ") == std::string::npos;
      } else {
        const std::string text = Folder_Bytes(out);
        for (const char* x : {"0.11", "0.22", "0.33", "0.44"}) EXPECT_NE(text.find(x), std::string::npos) << x;
        coloured = text.find("Cloud_Color") != std::string::npos || (h.type == kOutXyz && divided);
      }
      EXPECT_EQ(said.find("the point colours (layer CLOUD)") != std::string::npos, !coloured) << said;
      // Where no option writes them, the format or its writer is the reason.
      if (!coloured && Reason_For(said, "the point colours (layer CLOUD)").rfind("tick ", 0) != 0)
        Expect_Reason(said, "the point colours (layer CLOUD)", h, kHeldPointColours);
      fs::remove_all(out);
    }
  }
}

// A VRML 2.0 world's viewpoints and lights are read into the model, and every
// writer but Kerkythea's dropped them without a word (VRML 2.0 writes views
// of its own in their place).
TEST_F(QuietRuns, ASaveSaysTheCamerasAndLightsItLeavesOut) {
  const std::string input =
      Fixture("scene.wrl", "#VRML V2.0 utf8\nViewpoint { position 0 0 10 }\nViewpoint { position 0 0 20 }\n"
                           "DirectionalLight { direction 0 0 -1 }\nPointLight { location 0 5 0 }\n"
                           "SpotLight { location 1 1 1 }\nShape { geometry IndexedFaceSet { coord Coordinate "
                           "{ point [0 0 0, 1 0 0, 1 1 0] } coordIndex [0 1 2 -1] } }\n");
  // VRML holds cameras and lights, but its writer writes the model's none.
  const struct {
    int type;
    const char* said;
  } cases[] = {
      {kOutVrml2, "Left out: 2 cameras and 3 lights of the model: the VRML 2.0 (97) writer writes none of them."},
      {kOutObj, "Left out: 2 cameras and 3 lights of the model: Wavefront holds none."},
      {kOut3ds, "Left out: 2 cameras and 3 lights of the model: the 3D Studio (Binary) writer writes none of them."},
      {kOutKerkythea, nullptr},
  };
  const auto save = [&](int type) {
    testing::internal::CaptureStderr();
    const int status = With_Core([&](TVexaBase& core) {
      std::string totals, error;
      core.set.out.outputType = type;
      core.Set_exportFlag();
      return Vexa_Convert(core, input.c_str(), (dir / ("out" + Output_Extension(core))).c_str(), type, &totals, &error);
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << said;
    return said;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string said = save(c.type);
    if (c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    } else {
      EXPECT_EQ(said.find("cameras"), std::string::npos) << said;
    }
  }
  // The VRML 2.0 file written holds six views of the writer's own: read
  // back, they were said as the model's cameras left out of the next save.
  testing::internal::CaptureStderr();
  With_Core([&](TVexaBase& core) {
    std::string totals, error;
    return Vexa_Convert(core, (dir / "out.wrl").c_str(), (dir / "again.obj").c_str(), kOutObj, &totals, &error);
  });
  const std::string again = testing::internal::GetCapturedStderr();
  EXPECT_NE(Read_File(dir / "out.wrl").find("DEF VP6 Viewpoint"), std::string::npos);
  EXPECT_EQ(again.find("camera"), std::string::npos) << again;
  // Every other type: the format holds none, or its writer writes none.
  for (const TypeHolds& h : kHolds) {
    if (h.type == kOutKerkythea) continue;
    SCOPED_TRACE("type " + std::to_string(h.type));
    Expect_Reason(save(h.type), "2 cameras and 3 lights of the model", h, kHeldScene);
  }
}

// `vexa_convert --extension 9` printed ".3ds" and the batch and -noshow
// named their 3D Studio ASCII and trueSpace ASCII files so, while the save
// box proposed ".asc" and ".coa". Every output type's file is named alike by
// the converter's extension, the batch, -noshow and the save box; Lightscape
// written as a block too.
TEST_F(QuietRuns, EveryEntryNamesItsOutputAsTheSaveBoxProposes) {
  const std::string input = Fixture("named.obj", kSquare);
  const int* batchTypes = Batch_Output_Types();
  std::vector<std::pair<int, bool>> cases;
  for (const TypeHolds& h : kHolds) cases.emplace_back(h.type, false);
  cases.emplace_back(kOutLightscape, true);
  for (const auto& [type, block] : cases) {
    SCOPED_TRACE("type " + std::to_string(type) + (block ? " as a block" : ""));
    // The converter's --extension, on a core of its own as it makes one.
    const std::string extension = With_Core([&](TVexaBase& core) {
      core.set.out.outputType = type;
      core.set.renderer.lightscapeOutputAsBlock = block;
      core.Set_exportFlag();
      return Output_Extension(core);
    });
    EXPECT_FALSE(extension.empty());
    const std::string named = "named" + extension;
    const fs::path out = dir / "out";
    const auto written = [&](auto run) {
      fs::create_directories(out);
      testing::internal::CaptureStderr();
      With_Core([&](TVexaBase& core) {
        core.set.renderer.lightscapeOutputAsBlock = block;
        return run(core);
      });
      testing::internal::GetCapturedStderr();
      const bool there = fs::exists(out / named);
      fs::remove_all(out);
      return there;
    };
    EXPECT_TRUE(written([&](TVexaBase& core) { return NoShow(core, input, out, type); })) << "-noshow";
    if (std::find(batchTypes, batchTypes + Type_Count(batchTypes), type) != batchTypes + Type_Count(batchTypes)) {
      EXPECT_TRUE(written([&](TVexaBase& core) {
        std::string report;
        return Vexa_Batch(core, out.c_str(), type, {input}, 1, &report);
      })) << "batch";
    }
    // The window's Save As proposes the same name.
    ui.saveProposals.clear();
    ui.saveAnswers = {""};
    With_Core([&](TVexaBase& core) {
      std::string totals, error;
      Vexa_Convert(core, input.c_str(), "-", 0, &totals, &error);
      core.quietMode = core.unattendedRun = 0;
      core.set.renderer.lightscapeOutputAsBlock = block;
      core.set.out.outputType = type;
      core.Set_exportFlag();
      return core.Io().Get_outFileName();
    });
    ASSERT_EQ(ui.saveProposals.size(), 1u);
    EXPECT_EQ(fs::path(ui.saveProposals[0]).filename().string(), named);
  }
}

// Imagine's save, which runs apart from the others, wrote a 20-byte empty
// object when every layer was hidden, or when the shown ones held only lines
// and Lines was off.
TEST_F(QuietRuns, NoTypeWritesWhatTheShownLayersAndOptionsLeaveEmpty) {
  const std::string input = Fixture("mixed.dxf", Dxf(kOneFace + kTwoLines + kThreePoints));
  const struct {
    const char* name;
    std::function<void(TVexaBase&)> set;
  } setups[] = {
      {"every layer hidden",
       [](TVexaBase& c) {
         for (tag_DXF_LAYER* l = c.currentModel->firstLayer; l; l = l->next) l->display = 0;
       }},
      {"only lines shown, Lines off",
       [](TVexaBase& c) {
         for (tag_DXF_LAYER* l = c.currentModel->firstLayer; l; l = l->next) l->display = l->name[0] == 'L';
         c.set.out.saveLines = 0;
       }},
  };
  for (const TypeHolds& h : kHolds) {
    for (const auto& s : setups) {
      SCOPED_TRACE(std::string(s.name) + " as type " + std::to_string(h.type));
      const fs::path out = dir / "out";
      fs::create_directories(out);
      testing::internal::CaptureStderr();
      const int errors = With_Core([&](TVexaBase& core) {
        std::string totals, error;
        Vexa_Convert(core, input.c_str(), "-", 0, &totals, &error);
        s.set(core);
        return Window_Save(core, h.type, out, "mixed");
      });
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_NE(errors, 0) << said;
      EXPECT_TRUE(fs::is_empty(out)) << said;
      EXPECT_NE(said.find("Nothing was written"), std::string::npos) << said;
      fs::remove_all(out);
    }
  }
}

// -noshow with one file per layer stored named a file it never wrote, and a
// stored scale factor doubled the model without a word.
TEST_F(QuietRuns, NoShowListsItsFilesAndSaysWhatTheStoredOptionsDid) {
  const std::string input = Fixture("mixed.dxf", Dxf(kOneFace + kTwoLines + kThreePoints));
  const fs::path out = dir / "out";
  fs::create_directories(out);
  testing::internal::CaptureStderr();
  const int status = With_Core([&](TVexaBase& core) {
    core.set.out.writeOneLayerPerFile = 1;
    core.outputScale[0] = core.outputScale[1] = core.outputScale[2] = 2;
    return NoShow(core, input, out, kOutObj);
  });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0) << said;
  std::string wrote;
  for (const char* layer : {"LN0", "LN1", "MESH"}) {
    const std::string path = (out / (std::string("mixed-") + layer + ".obj")).string();
    EXPECT_TRUE(fs::exists(path)) << path;
    wrote += "vexa: wrote " + path + "\n";
  }
  EXPECT_NE(said.find(wrote), std::string::npos) << said;
  EXPECT_EQ(said.find("mixed.obj"), std::string::npos) << said;
  EXPECT_NE(said.find("Left out: 3 points (layer PTS): the Wavefront writer writes no points."), std::string::npos)
      << said;
  EXPECT_NE(said.find("The stored export options changed what was written:\n"
                      "Every coordinate was multiplied by the output scale factor 2, 2, 2.\n"
                      "The model was written one file per layer: 3 files."),
            std::string::npos)
      << said;
  // Doubled as said.
  EXPECT_NE(Read_File(out / "mixed-LN1.obj").find("v 2.0 2.0 -6.0"), std::string::npos);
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
        c.set.out.adjustCenterPoint = c.set.out.holdCenterPoint = 1;
        e.run(c);
        EXPECT_EQ(c.quietMode, 0);
        EXPECT_EQ(c.unattendedRun, 0);
        EXPECT_EQ(c.Io().outNameChosen, 0);
        EXPECT_EQ(c.set.out.adjustCenterPoint + c.set.out.holdCenterPoint, 2);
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

// An OBJ material's Ns 500 became 128 in every output, VRML's shininess 1,
// without a word: every writer that holds a shininess writes the one read
// (500 as OBJ's Ns, 3.93 times the format's own scale), and one whose
// format stops at 1 writes 1 and says so.
TEST_F(QuietRuns, EveryOutputHoldsAShininessAboveOneOrSaysSo) {
  Fixture("shiny.mtl", "newmtl shiny\nNs 500\nKd 1 0 0\n");
  const std::string input = Fixture("shiny.obj", std::string("mtllib shiny.mtl\nusemtl shiny\n") + kSquare);
  const struct {
    int type;
    const char* written;  // in the file, or null for a file of bytes
    bool cut;
  } shines[] = {
      {kOutObj, "Ns 500", false},           {kOutVrml1, "shininess 1", true},
      {kOutVrml2, "shininess 1", true},     {kOutX3d, "shininess='1", true},
      {kOutOpenInventor, "shininess 1", true}, {kOutXgl, "<SHINE>128", true},
      {kOutZgl, nullptr, true},             {kOutImagine1, nullptr, true},
      {kOutImagine2, nullptr, true},        {kOutDirectXAscii, " 502.9", false},
      {kOutKerkythea, "502.9", false},      {kOutRealiMation, nullptr, false},
      {kOut3ds, nullptr, false},
  };
  for (const auto& s : shines) {
    SCOPED_TRACE("type " + std::to_string(s.type));
    const fs::path out = dir / "out";
    std::string written, said;
    const int status = Convert_Into(input, s.type, out, "shiny", &written, &said);
    ASSERT_EQ(status, 0) << said;
    EXPECT_EQ(said.find("holds a shininess of at most 1: layer \"shiny\" (up to 3.92913) was written at 1.") !=
                  std::string::npos,
              s.cut)
        << said;
    if (s.written) {
      EXPECT_NE(Folder_Bytes(out).find(s.written), std::string::npos) << Folder_Bytes(out);
    }
    fs::remove_all(out);
  }
}

// A quiet run read with the stored read options (the input scale factor,
// Segments Per Arc) and said only "wrote ...": what they did to the data is
// said once, and nothing when they did nothing.
TEST_F(QuietRuns, AQuietReadSaysWhatTheStoredReadOptionsDid) {
  const std::string circle =
      Fixture("circle.dxf", "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\nC\n10\n0\n20\n0\n30\n0\n40\n5\n0\nENDSEC\n0\nEOF\n");
  const std::string square = Fixture("square.obj", kSquare);
  // Two like lights 0.5 apart: one light within a merge distance of 1.
  const std::string light = "PointLight { location 0 0 0 intensity 0.5 }\n";
  const std::string lights = Fixture("lights.wrl", "#VRML V2.0 utf8\n" + light +
                                                     "PointLight { location 0.5 0 0 intensity 0.5 }\n" +
                                                     "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 1 2 -1] } }\n");
  const struct {
    const std::string& input;
    double scale, merge;
    std::vector<std::string> said;
  } runs[] = {
      {circle, 2, 0, {"The stored read options changed what was read:",
                      "Every coordinate was multiplied by the input scale factor 2.",
                      "Arcs and circles were divided into the segments that Segments Per Arc sets."}},
      {circle, 1, 0, {}},  // the program's own segments
      {square, 1, 0, {}},
      {lights, 1, 1, {"1 light was taken as one with a light within the VRML Lights Merge Distance 1."}},
      {lights, 1, 0.25, {}},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.input);
    const fs::path out = dir / "out";
    std::string written, said;
    const int status =
        Convert_Into(r.input, kOutObj, out, "read", &written, &said, [&r](TVexaBase& core) {
          core.inputScale = r.scale;
          core.set.vrml.vrmlLightsMergeDistance = r.merge;
          if (r.scale != 1) core.arcSegments[0][7] = 48;  // a whole turn of 48 segments
        });
    ASSERT_EQ(status, 0) << said;
    for (const std::string& line : r.said) EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
    if (r.said.empty()) {
      EXPECT_EQ(said.find("read options"), std::string::npos) << said;
    }
    const size_t first = said.find("read options");
    if (first != std::string::npos) {
      EXPECT_EQ(said.find("read options", first + 1), std::string::npos) << said;
    }
    fs::remove_all(out);
  }
}

namespace {
// Save With Options offered a Vertex Normals box for Softimage, whose file
// was the same ticked or not; Open Inventor was taken to carry corner
// colours with Vertex Colors ticked, wrote none, and said nothing. Where a
// type carries a kind by its option, ticking the option changes the file;
// elsewhere the file is the same either way.
TEST_F(QuietRuns, AnOptionChangesTheFileExactlyWhereTheTypeCarriesItsKind) {
  const std::string input = Fixture("shaded.wrl", Shaded_World());
  const struct {
    const char* box;
    unsigned carries;
    int TOutputSettings::*option;
  } boxes[] = {{"VertexNormals", kCarriesNormals, &TOutputSettings::vertexNormalsOut},
               {"VertexColors", kCarriesColors, &TOutputSettings::vertexColorsOut},
               {"Hierarchy", kCarriesHierarchy, &TOutputSettings::hierarchyOutput}};
  for (const auto& b : boxes)
  for (const TypeHolds& h : kHolds) {
    SCOPED_TRACE(std::string(b.box) + " type " + std::to_string(h.type));
    std::string bytes[2];
    for (int on = 0; on < 2; ++on) {
      const fs::path out = dir / "out";
      std::string written, said;
      const int status = Convert_Into(input, h.type, out, "normals", &written, &said,
                                      [on, &b](TVexaBase& core) { core.set.out.*b.option = on; });
      ASSERT_EQ(status, 0) << said;
      bytes[on] = Folder_Bytes_Undated(out);
      fs::remove_all(out);
    }
    EXPECT_EQ(bytes[0] != bytes[1], Output_Carries(h.type, b.carries));
  }
}
}  // namespace
