// Classic Mac OS tools ended text lines with CR alone, and many real files
// keep those ends: every text reader must read a CR-only copy, and an
// LF-only copy, of a file as it reads the file itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "io/iotypes.h"
#include "support/corpus.h"
#include "sweep_support.h"

namespace fs = std::filesystem;

namespace {
// The file with every line end, CR LF, LF or CR, made `end`.
std::string With_Line_Ends(const std::string& text, const std::string& end) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += end;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads `original` and copies of it (and of the material libraries beside
// it) with CR-only and LF-only line ends; all must give the same model.
void Expect_Same_With_Any_Line_Ends(const fs::path& original, int inputType, const fs::path& dir) {
  const SweepResult want = Sweep_Convert(original.string(), "-", 0, inputType);
  ASSERT_EQ(want.status, 0) << original << ": " << want.error;
  for (const char* end : {"\r", "\n"}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(original.parent_path()))
      if (e.path() == original || e.path().extension() == ".mtl")
        std::ofstream(dir / e.path().filename(), std::ios::binary) << With_Line_Ends(Slurp(e.path()), end);
    const SweepResult got = Sweep_Convert((dir / original.filename()).string(), "-", 0, inputType);
    const char* what = end[0] == '\r' ? " CR" : " LF";
    EXPECT_EQ(got.status, 0) << original << what << ": " << got.error;
    EXPECT_EQ(got.totals, want.totals) << original << what;
  }
}
}  // namespace

TEST(LineEnds, TextReadersTakeCrOnlyLineEnds) {
  const fs::path scratch = fs::path(testing::TempDir()) / ("vexa_line_ends_" + std::to_string(::getpid()));
  const fs::path written = scratch / "written", copies = scratch / "copies";
  fs::create_directories(written);
  // The sample house through each text writer whose format is read.
  const struct {
    int type;
    const char* ext;
  } writers[] = {{0, "dxf"},   {6, "geo"},  {9, "asc"},  {11, "coa"},  {12, "obj"}, {13, "stl"},
                 {19, "wrl"},  {20, "wrl"}, {23, "lp"},  {24, "rwx"},  {26, "3dmf"}, {34, "xgl"},
                 {41, "dae"},  {42, "mdl"}, {43, "xml"}};
  for (const auto& w : writers) {
    const fs::path file = written / std::to_string(w.type) / (std::string("house.") + w.ext);
    fs::create_directories(file.parent_path());
    ASSERT_EQ(Sweep_Convert(VEXA_SOURCE_DIR "/src/resources/models/vexa_sample.obj", file.string(), w.type).status, 0)
        << w.type;
    Expect_Same_With_Any_Line_Ends(file, -1, copies);
  }
  // Files other programs wrote, with the input type that picks a reader
  // where the extension does not.
  const struct {
    const char* file;
    int inputType;
  } cases[] = {
      {"public-samples/3dmf/TriMesh-fancy_text.3dmf", -1},
      {"public-samples/3dmf/references_toc_text.3dmf", -1},
      {"assimp-test-models/STL/Spider_ascii.stl", -1},
      {"assimp-test-models/OBJ/cube_usemtl.obj", -1},
      {"public-samples/3ds_asc/TESTI.ASC", -1},
      {"public-samples/cob/molecule_ascii.cob", -1},
      {"public-samples/dxf/3dface_r2018.dxf", -1},
      {"public-samples/vrml1/shape_hints.wrl", -1},
      {"public-samples/vrml2/elevationGrid2.wrl", -1},
      {"public-samples/rwx/cube_blaxar.rwx", -1},
      {"public-samples/tecplot/cube_fetri_ivread.dat", -1},
      {"public-samples/nastran/plate.bdf", -1},
      {"public-samples/aaigrid/4x3_no_nodata.asc", 42},
      {"public-samples/xyz/data_grid.xyz", 31},
      {"public-samples/dae/Cinema4D.dae", -1},
      {"assimp-test-models/XGL/sample_official.xgl", -1},
  };
  for (const auto& c : cases)
    if (const std::string path = Corpus_Path(c.file); !path.empty())
      Expect_Same_With_Any_Line_Ends(path, c.inputType, copies);
  // Readers that neither a writer above nor the corpus feeds.
  const char kMicrodem[] =
      "*MICRODEM DEM\n60 Offset to Header\n120 Offset to DEM\n*END\n   \x02\x00\x02\x00\x00\x00\x00\x00\x00\x01\x01"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x01\x00\x02\x00\x03\x00\x04\x00";
  const struct {
    const char* file;
    int inputType;
    std::string text;
  } hand[] = {
      {"probe.txt", kInMaxNcProbe, "Y0 Z0\nX0 Z1\nX1 Z2\nX2 Z3\nY1 Z4\nX1 Z5\nX0 Z6\n"},
      {"probe.sbp", kInShopBotProbe, "SA\nM3,0,0,1\nM3,1,0,2\nM3,0,1,3\nM3,1,1,4\n"},
      {"mesh.xyz", -1,
       "VEXA_XYZ V01.00 Mesh A\nRows 2\nColumns 2\nOrder By_Row\nAxisSystem  LHS\nData\n0 0 1\n1 0 2\n0 1 3\n1 1 4\n"},
      {"points.xyz", kInXyzNoMesh, "# points\n0 0 1\n1 0 2\n0 1 3\n1 1 4\n"},
      {"box.rtg", -1,
       "HEADER_TITLE Alias Rtg Output\nNUMBER_OF_OBJECTS 1\nMATERIAL_LIST 1\nMATERIAL 0\nNAME m\nDIFFUSE 1 0 0\n"
       "END_MATERIAL_LIST\nOBJECT_START box v4 n0 t0 p2\nUSES_MATERIAL 0 m\nVERTEX\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
       "POLYGON\nv 0 1 2\nv 0 2 3\nOBJECT_END\n"},
      {"grid.dem", -1, std::string(kMicrodem, sizeof kMicrodem - 1)},
  };
  fs::create_directories(scratch / "hand");
  for (const auto& h : hand) {
    const fs::path file = scratch / "hand" / h.file;
    ASSERT_TRUE(Write_File(file, h.text));
    Expect_Same_With_Any_Line_Ends(file, h.inputType, copies);
  }
  fs::remove_all(scratch);
}
