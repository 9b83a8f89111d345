#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io/io_part.h"
#include "io/io_settings.h"
#include "io_fixture.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/view.h"

namespace {
// Empty fields are kept, so the result has one element more than there are separators: "a||b"
// gives "a", "", "b", and an empty string gives one empty element. The filter checks rely on this
// when they count pairs.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Records what the open box was given and answers with a scripted choice.
struct OpenBoxUi : FakeUi {
  std::string filter;
  int shownIndex = -1;
  int chooseIndex = 0;  // 0 keeps the preselected entry
  bool OpenFileBox(const char* title, const char* f, int* index, std::string* path) override {
    filter = f;
    // The index is copied before it can be replaced below, so shownIndex holds the entry the core
    // preselected. It counts from 1.
    shownIndex = *index;
    // Replaced before the base call, so the base already sees the scripted entry. A nonzero
    // chooseIndex stays in force for later boxes until it is reset.
    if (chooseIndex) *index = chooseIndex;
    return FakeUi::OpenFileBox(title, f, index, path);
  }
};
}  // namespace

TEST_F(IoTest, IdentificationByExtensionAndRefusals) {
  // The explicit length 16 is needed because the literal holds zero bytes that would otherwise end
  // it. The size field 0x0c counts TDDD plus eight x's; with the 8 header bytes the expected file
  // size is 20, which the size rows exceed or undercut by one byte.
  const std::string iffBody = std::string("FORM") + std::string("\0\0\0\x0cTDDDxxxxxxxx", 16);
  struct Case {
    const char* name;
    std::string bytes;
    // 0 means no type was chosen and the extension must decide. A chosen type settles shared
    // extensions: a.dem becomes type 12, 14 or 37 as asked, while type 8 does not fit it and is
    // refused.
    int chosenType;
    int quiet, unattended;
    // A refusal does not clear kind and type: the refused rows with type 8 still end with kind 7
    // and type 8.
    int result, kind, type;
    const char* message;  // null: none
  } cases[] = {
      {"m.stl", "solid x", 0, 0, 0, 1, 8, 9, nullptr},
      {"m.Stl", "solid x", 9, 0, 0, 1, 8, 9, nullptr},
      {"pic.JPG", "\xFF\xD8", 0, 0, 0, 1, 39, 43, nullptr},
      {"pic.png", "\x89PNG", 44, 0, 0, 1, 39, 44, nullptr},
      {"m.rwx", "ModelBegin", 0, 0, 0, 1, 20, 23, nullptr},
      {"grid.txt", "1 2 3", 24, 0, 0, 1, 21, 24, nullptr},
      {"probe.txt", "1 2 3", 39, 0, 0, 1, 35, 39, nullptr},
      {"grid.txt", "1 2 3", 0, 0, 0, 0, 0, 0, "File is an UNKNOWN type"},
      {"a.DEM", "data", 12, 0, 0, 1, 11, 12, nullptr},
      {"a.dem", "data", 14, 0, 0, 1, 31, 14, nullptr},
      {"a.dem", "data", 37, 0, 0, 1, 33, 37, nullptr},
      {"a.dem", "data", 8, 0, 0, 0, 7, 8, "File is an UNKNOWN type"},
      {"p.xyz", "1 2 3", 31, 0, 0, 1, 17, 31, nullptr},
      {"p.xyz", "1 2 3", 20, 0, 0, 1, 17, 20, nullptr},
      {"p.xyz", "1 2 3", 0, 0, 0, 1, 17, 20, nullptr},
      {"z.ZGL", "x\x9c", 0, 0, 0, 1, 29, 34, nullptr},
      {"b.bdf", "GRID", 0, 0, 0, 1, 40, 45, nullptr},
      {"k.kmz", "PK", 0, 0, 0, 1, 47, 52, nullptr},
      {"s.sbp", "M3", 0, 0, 0, 1, 36, 40, nullptr},
      {"t.dat", "TITLE", 0, 0, 0, 1, 42, 47, nullptr},
      {"m.obj", "\x1f\x8b\x08", 8, 0, 0, 0, 7, 8, "GZIP files are not supported.\nDecompress (unzip) the file."},
      {"m.stl", "\x1f\x8b\x08", 9, 1, 0, 0, 8, 9, nullptr},
      {"o.iob", iffBody + "!", 2, 0, 0, 0, 1, 2, "File size: 21\nExpected Size: 20\nMay be a bad file."},
      {"o.iob", iffBody.substr(0, 19), 2, 0, 1, 0, 1, 2, nullptr},
      {"o.iob", iffBody, 2, 0, 0, 1, 1, 2, nullptr},
      {"empty.stl", "", 9, 0, 0, 0, 8, 9, "File is empty"},
      {"m.foo", "what", 0, 1, 0, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    std::string path = Write(c.name, c.bytes);
    my_strcpy(core->inputPath, sizeof core->inputPath, path.c_str());
    core->set.io.inputType = c.chosenType;
    // Run after the type is stored and before identifying, the same order the read tests below
    // use.
    core->Set_importFlag();
    core->quietMode = c.quiet;
    core->unattendedRun = c.unattended;
    core->Io().lineEndedByCR = 1;
    // Cleared for each row so that the count of one below covers this row's messages alone.
    ui.messages.clear();
    int result = core->Io().Universal_File_Indentifier();
    EXPECT_EQ(result, c.result) << c.name << " chosen " << c.chosenType;
    EXPECT_EQ(core->importFileKind, c.kind) << c.name << " chosen " << c.chosenType;
    EXPECT_EQ(core->set.io.inputType, c.type) << c.name << " chosen " << c.chosenType;
    // Must be back to 0 after a refusal as well as after a success.
    EXPECT_EQ(core->Io().identifyingFile, 0);
    if (c.message) {
      // A fatal check, because the next line indexes the first message. When it fails, the
      // remaining rows are skipped too.
      ASSERT_EQ(ui.messages.size(), 1u) << c.name;
      std::string text = ui.messages[0].text;
      // rfind from position 0 is a starts-with test. "File is empty" is expected with the path on
      // a line before it, whereas "File size: 21" does not begin with "File is" and is compared on
      // its own.
      if (std::string(c.message).rfind("File is", 0) == 0)
        EXPECT_EQ(text, path + "\n" + c.message);
      else
        EXPECT_EQ(text, c.message);
    } else {
      // The streamed text is evaluated only when the check fails, and then there is a message, so
      // indexing the first one is valid.
      EXPECT_TRUE(ui.messages.empty()) << c.name << ": " << ui.messages[0].text;
    }
    // Names such as a.dem and m.stl recur between rows, so each file goes before the next is
    // written.
    std::filesystem::remove(path);
  }
  // Said in the window too: the model a refused open keeps must not pass for the file's.
  my_strcpy(core->inputPath, sizeof core->inputPath, (dir / "missing.obj").c_str());
  core->quietMode = core->unattendedRun = 0;
  ui.messages.clear();
  EXPECT_EQ(core->Io().Universal_File_Indentifier(), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, (dir / "missing.obj").string() + "\nFile does NOT exist");
}

TEST_F(IoTest, MatchTableOrderAndContent) {
  // Fake content tests: a Wavefront one that looks for "v " and one that refuses.
  ContentTest wavefront = [](TVexaBase& v, uint64_t h) {
    char two[2] = {};
    // One handle serves several lookups, so the test must rewind first; otherwise a second call
    // would read on from where the last one stopped and miss the "v ".
    v.Io().MyFileRewind(h, nullptr);
    return int(v.Io().MyFileRead(h, two, 2, nullptr) == 2 && two[0] == 'v' && two[1] == ' ');
  };
  ContentTest refuse = [](TVexaBase&, uint64_t) { return 0; };
  // Answers 2 rather than 1 to show that a nonzero answer accepts and that the table lookup still
  // returns 1.
  ContentTest accept = [](TVexaBase&, uint64_t) { return 2; };
  // A row holds its extensions, a content test, then the kind and type to store on acceptance. The
  // -1 in the DXF row is no final type; the lookup replaces it.
  const tag_MATCH_ROW rows[] = {
      {{".3ds", ".asc"}, refuse, 5, 6},
      {{".dxf"}, accept, 0, -1},
      {{".dem"}, refuse, 30, 35},
      {{".dem"}, accept, 10, 11},
      {{".obj"}, wavefront, 7, 8},
  };
  std::string path = Write("cube.3ds", "v 1 2 3\n");
  uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
  // No row holds -5, so a value written by mistake would show.
  core->importFileKind = core->set.io.inputType = -5;
  // The file's content would satisfy the .obj row, but the extension limits the search to the
  // first row, whose test refuses.
  EXPECT_EQ(Match_File_By_Table(*core, rows, 5, h, ".3ds"), 0);
  EXPECT_EQ(core->importFileKind, -5);  // unchanged on refusal
  EXPECT_EQ(Match_File_By_Table(*core, rows, 5, h, ".OBJ"), 1);
  EXPECT_EQ(core->set.io.inputType, 8);
  EXPECT_EQ(Match_File_By_Table(*core, rows, 5, h, ".dem"), 1);  // second test of a shared extension
  EXPECT_EQ(core->importFileKind, 10);
  // Starts past the DXF row, which would accept first. Of the three rows left, the first refuses,
  // the second accepts with kind 10, and the .obj row is not reached although it would accept too.
  EXPECT_EQ(Match_File_By_Table(*core, rows + 2, 3, h, kAnyExtension), 1);  // any: first accepting row wins
  EXPECT_EQ(core->importFileKind, 10);
  EXPECT_EQ(Match_File_By_Table(*core, rows + 4, 1, h, kAnyExtension), 1);
  EXPECT_EQ(core->importFileKind, 7);
  // The DXF row gives the variant the work area asks for.
  for (int mode : {0, 1, 2}) {
    // Mode 0 sets neither flag, mode 1 the first and mode 2 the second, giving types 0, 1 and 29.
    core->currentModel->dxfToDxfMode = mode == 1;
    core->currentModel->dxfPointCloud = mode == 2;
    EXPECT_EQ(Match_File_By_Table(*core, rows, 5, h, ".Dxf"), 1);
    const int expected[] = {0, 1, 29};
    EXPECT_EQ(core->set.io.inputType, expected[mode]);
  }
  // With a zero handle the lookup refuses, even though this row's test would accept without
  // reading anything.
  EXPECT_EQ(Match_File_By_Table(*core, rows, 5, 0, ".dxf"), 0);
  core->Io().MyFileClose(h);
}

TEST_F(IoTest, ReadDispatchRules) {
  std::string stl = Write("part.stl",
                          "solid part\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                          "endloop\nendfacet\nendsolid part\n");
  my_strcpy(core->inputPath, sizeof core->inputPath, stl.c_str());
  core->set.io.inputType = 9;
  core->Set_importFlag();
  core->Io().Do_Read_Files();
  EXPECT_STREQ(core->inputFileName, "part.stl");
  EXPECT_EQ(std::string(core->inputFolder), dir.string() + "/");
  EXPECT_STREQ(core->inputFormatLabel, "StereoLithography");
  // The slot number is the STL kind, 8, not its type, 9, and the slot holds the full path rather
  // than the folder.
  EXPECT_STREQ(core->Io().inFolders[8], stl.c_str());
  // The after-read steps show and clear their own texts afterwards.
  EXPECT_NE(std::find(ui.status.begin(), ui.status.end(), "File read finished."), ui.status.end());

  // An elevation grid work area reads other kinds as a raw binary grid.
  core->currentModel->demActive = 1;
  // The STL path and type are still set from the read above; the active grid is what turns them
  // into kind 11 and type 12.
  core->Io().Universal_Reader();
  EXPECT_EQ(core->importFileKind, 11);
  EXPECT_EQ(core->set.io.inputType, 12);
  core->currentModel->demActive = 0;

  // Adding: grids cannot join a model.
  std::string txt = Write("grid.txt", "1 2 3");
  my_strcpy(core->inputPath, sizeof core->inputPath, txt.c_str());
  core->set.io.inputType = 24;
  core->Set_importFlag();
  // A file number of 2 makes this read an addition to the model, which a grid file is refused for.
  core->currentModel->fileNumber = 2;
  ui.messages.clear();
  ui.status.clear();
  core->Io().Universal_Reader();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, txt + "\nFile can NOT be added to existing object");
  // Allows no status text or a single empty one, so a refused read leaves nothing showing. The
  // size is tested first to keep the index valid.
  EXPECT_TRUE(ui.status.size() <= 1 && (ui.status.empty() || ui.status[0].empty()));
}

TEST_F(IoTest, MasterReadFilterAndChoice) {
  OpenBoxUi box;
  core->Io().Set_inTypeLabels();
  core->set.io.inputType = 8;
  core->Set_importFlag();
  box.openAnswers = {""};  // cancel
  core->Io().Do_Master_Read();
  std::vector<std::string> parts = Split(box.filter, '|');
  ASSERT_EQ(parts.size() % 2, 0u);
  // The filter is a run of label and pattern pairs, and the last two pairs are "All Formats" and
  // "Any File". With n = 45 there are 94 parts, "All Formats" is part 90 and its patterns are part
  // 91.
  int n = int(parts.size() / 2) - 2;
  EXPECT_EQ(n, 45);
  EXPECT_EQ(parts[0], "3D Metafile (*.3dm;*.3dmf)");
  EXPECT_EQ(parts[2 * n], "All Formats");
  EXPECT_EQ(parts[2 * n + 2], "Any File");
  EXPECT_EQ(parts[2 * n + 3], "*.*");
  EXPECT_EQ(parts[2 * (box.shownIndex - 1)], "Wavefront (*.obj)");
  std::vector<std::string> all = Split(parts[2 * n + 1], ';');
  // Several formats share *.dem, yet the combined pattern must name it once.
  EXPECT_EQ(std::count(all.begin(), all.end(), "*.dem"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "*.asc"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "*catd.ddf"), 1);
  EXPECT_NE(box.filter.find("USGS SDTS (*catd.ddf)|*catd.ddf"), std::string::npos);

  // The add listing: model types only; the type is left as it was.
  core->set.io.inputType = 8;
  box.openAnswers = {""};
  core->Io().Choose_Input_File(true);
  EXPECT_EQ(Split(box.filter, '|').size() / 2 - 2, 25u);
  EXPECT_EQ(core->set.io.inputType, 8);

  // A grid work area: terrain types only; "All Known Formats" lists everything and is cleared.
  core->currentModel->demActive = 1;
  box.openAnswers = {""};
  core->Io().Do_Master_Read();
  EXPECT_EQ(Split(box.filter, '|').size() / 2 - 2, 13u);
  core->openAllKnownFormats = 1;
  box.openAnswers = {""};
  core->Io().Do_Master_Read();
  // The 45 formats come first, so "All Formats" is entry 46. That number also shows that the full
  // list was offered despite the grid work area.
  EXPECT_EQ(box.shownIndex, 46);
  EXPECT_EQ(core->openAllKnownFormats, 0);
  core->currentModel->demActive = 0;

  // Every pattern of the listing reaches the file chooser in "All Formats"
  // (it used to keep only the first), and the chooser keeps it whole.
  {
    core->openAllKnownFormats = 1;
    box.openAnswers = {""};
    core->Io().Do_Master_Read();
    // The toolkit form puts one entry on a line, label and pattern parted by a tab, so it has half
    // as many entries as the list has parts.
    std::vector<std::string> entries = Split(ToolkitFilter(box.filter), '\n');
    std::vector<std::string> listed = Split(box.filter, '|');
    ASSERT_EQ(entries.size() * 2, listed.size());
    const std::string allFormats = entries[size_t(box.shownIndex - 1)];
    const std::string pattern = allFormats.substr(allFormats.find('\t') + 1);
    EXPECT_LT(pattern.size(), 512u) << "the chooser keeps 511 characters of a pattern";
    // Odd parts are patterns. The bound leaves out the two closing pairs: with 94 parts the last k
    // is 89, the pattern of format 45.
    for (size_t k = 1; k + 4 < listed.size(); k += 2)
      for (const std::string& one : Split(listed[k], ';')) {
        std::string name = one;
        // Turns a pattern into a file name it must match: "*.stl" becomes "m.stl" and "*catd.ddf"
        // becomes "mcatd.ddf".
        std::replace(name.begin(), name.end(), '*', 'm');
        EXPECT_TRUE(vclview::ToolkitPatternMatches(pattern, name)) << name << " is not listed by " << pattern;
      }
    // An extension in the middle of a name must not count as a match.
    EXPECT_FALSE(vclview::ToolkitPatternMatches(pattern, "notes.txt.bak"));
  }

  // Choosing an entry sets its type and reads the file.
  std::string stl = Write("part.stl",
                          "solid part\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                          "endloop\nendfacet\nendsolid part\n");
  box.openAnswers = {stl};
  box.chooseIndex = 0;
  // Finds the entry by its label in the first full listing; the grid flag is off again, so the
  // same listing is shown. Box indexes count from 1, hence k + 1.
  for (int k = 0; k < 45; ++k)
    if (parts[2 * k] == "StereoLithography (*.stl)") box.chooseIndex = k + 1;
  // A 0 here would silently keep the preselected entry instead of choosing STL.
  ASSERT_NE(box.chooseIndex, 0);
  core->Io().Do_Master_Read();
  EXPECT_STREQ(core->inputPath, stl.c_str());
  EXPECT_EQ(core->set.io.inputType, 9);
  EXPECT_EQ(core->importFileKind, 8);
  EXPECT_STREQ(core->inputFileName, "part.stl");

  // Unattended: no box, the given path is read.
  core->unattendedRun = 1;
  // The filter and file name are emptied first so that values left by the previous read cannot
  // satisfy the checks. The input path is kept, as it is the path to be read.
  box.filter.clear();
  core->inputFileName[0] = 0;
  core->Io().Do_Master_Read();
  EXPECT_TRUE(box.filter.empty());
  EXPECT_STREQ(core->inputFileName, "part.stl");
}
