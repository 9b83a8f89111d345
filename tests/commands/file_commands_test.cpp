// The File menu's open and save commands on small OBJ fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/conversion.h"
#include "commands/commands_part.h"
#include "extrude/rttf.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "mainwindow/app_form.h"
#include "model/paged.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "render/render_part.h"
#include "textures/texture_settings.h"
#include "support/core_test.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {
// One quad per material; each material becomes a layer of that name.
std::string Obj_With(const std::vector<std::string>& materials) {
  std::string s;
  int base = 0;
  for (const std::string& mat : materials) {
    s += "v 0 0 " + std::to_string(base) + "\nv 1 0 " + std::to_string(base) + "\nv 1 1 " + std::to_string(base) +
         "\nv 0 1 " + std::to_string(base) + "\n";
    s += "usemtl " + mat + "\nf " + std::to_string(base + 1) + " " + std::to_string(base + 2) + " " +
         std::to_string(base + 3) + " " + std::to_string(base + 4) + "\n";
    base += 4;
  }
  return s;
}

class FileCommandsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    dir = Make_Scratch_Dir("filecmd_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    CoreTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  std::string Fixture(const char* name, const std::vector<std::string>& materials) {
    const fs::path p = dir / name;
    EXPECT_TRUE(Write_File(p, Obj_With(materials)));
    return p.string();
  }
  // Reads a file as the Open command would, then leaves the unattended state.
  void Open(const std::string& path) {
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
    core->quietMode = core->unattendedRun = 0;
    // As read in the window: a quiet read takes no digest of the work.
    core->Model().Note_Work_Kept();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> v;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) v.push_back(l->name);
    return v;
  }
  fs::path dir;
};

TEST_F(FileCommandsTest, AddNewFileNumbersLayerPrefixes) {
  Open(Fixture("base.obj", {"Box", "Lid"}));
  const std::string first = core->inputPath;
  ui.openAnswers = {Fixture("seat.obj", {"Seat"})};
  core->Commands().Cm_File_Add_New_File(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1_Box", "1_Lid", "2_Seat"}));
  // The next file skips a number that an old name already starts with.
  ui.openAnswers = {Fixture("leg.obj", {"Leg"})};
  core->Commands().Cm_File_Add_New_File(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1_Box", "1_Lid", "2_Seat", "3_Leg"}));
  // The area's file is still the first one.
  EXPECT_EQ(std::string(core->inputPath), first);
  int chunks = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) ++chunks;
  EXPECT_EQ(chunks, 4);
}

TEST_F(FileCommandsTest, AddNewFileWithFileNamePrefixCountsPastCollisions) {
  Open(Fixture("room.obj", {"chair_Seat", "chair_Seat_1x"}));
  core->set.io.prefixFileName = 1;
  ui.openAnswers = {Fixture("chair.obj", {"Seat", "Back"})};
  core->Commands().Cm_File_Add_New_File(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"chair_Back", "chair_Seat", "chair_Seat_1", "chair_Seat_1x"}));

  // A name at the length limit still ends its search.
  const std::string longName(75, 'n');
  Open(Fixture("long.obj", {longName}));
  core->set.io.prefixFileName = 1;
  ui.openAnswers = {Fixture("ab.obj", {longName})};
  core->Commands().Cm_File_Add_New_File(1);
  for (const std::string& n : Names()) EXPECT_LE(n.size(), 79u);
}

TEST_F(FileCommandsTest, AddNewFileGuardsAndFailedRead) {
  ui.openAnswers = {Fixture("a.obj", {"A"})};
  core->Commands().Cm_File_Add_New_File(1);  // empty area: nothing
  EXPECT_FALSE(m->firstDXF);
  EXPECT_EQ(ui.openAnswers.size(), 1u);

  Open(Fixture("b.obj", {"B"}));
  // Cancelling the box changes nothing: no renamed layer, no number used up.
  const std::string first = core->inputPath;
  ui.openAnswers.clear();
  core->Commands().Cm_File_Add_New_File(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(m->fileNumber, 1);
  EXPECT_EQ(std::string(core->inputPath), first);
  EXPECT_EQ(core->errorCount, 0);
}

// An added file that will not be read (empty, or of no kind) renamed every
// layer there to 1_<name> and said only why the file was not read.
TEST_F(FileCommandsTest, AddNewFileOfAFileThatWillNotReadLeavesTheLayerNames) {
  Open(Fixture("b.obj", {"B"}));
  const std::string first = core->inputPath;
  const struct {
    const char* file;
    const char* bytes;
    const char* said;
  } cases[] = {{"empty.obj", "", "File is empty"}, {"junk.obj", "not a model\n", "UNKNOWN type"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path bad = dir / c.file;
    ASSERT_TRUE(Write_File(bad, c.bytes));
    ui.messages.clear();
    ui.openAnswers = {bad.string()};
    core->Commands().Cm_File_Add_New_File(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(m->fileNumber, 1);
    EXPECT_EQ(std::string(core->inputPath), first);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
  }
}

TEST_F(FileCommandsTest, ReloadFallsBackToTheLastFileOfItsKind) {
  const std::string kept = Fixture("kept.obj", {"Kept"});
  const std::string gone = Fixture("gone.obj", {"Gone"});
  Open(gone);
  my_strcpy(core->Io().inFolders[kKindObj], sizeof core->Io().inFolders[kKindObj], kept.c_str());
  fs::remove(gone);
  core->set.app.reloadMsg = 0;
  core->Commands().Cm_File_Reload();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Kept"}));
  EXPECT_EQ(std::string(core->inputPath), kept);

  // Declining the question keeps the model.
  core->set.app.reloadMsg = 1;
  ui.answers = {7};
  core->Commands().Cm_File_Reload();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Kept"}));
  EXPECT_EQ(ui.messages.back().title, "Reload File");
}

TEST_F(FileCommandsTest, SaveReusesTheLastOutputOnlyWhileItExists) {
  Open(Fixture("part.obj", {"Part"}));
  core->set.out.outputType = kOutStlAscii;
  core->Set_exportFlag();
  const fs::path out = dir / "part.stl";
  ui.saveAnswers = {out.string()};
  core->Commands().Cm_File_Save();  // no last output yet: the box asks
  EXPECT_TRUE(ui.saveAnswers.empty());
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(std::string(m->saveName), out.string());

  fs::remove(out);
  ASSERT_TRUE(Write_File(out, "old"));
  core->Commands().Cm_File_Save();  // written in place, no box
  EXPECT_NE(Read_File(out), "old");

  fs::remove(out);
  ui.saveAnswers = {""};  // the box is shown again and cancelled
  core->Commands().Cm_File_Save();
  EXPECT_TRUE(ui.saveAnswers.empty());
  EXPECT_FALSE(fs::exists(out));
}

// Save As asks before it replaces a file, also one whose name got its
// type's extension after the box; No goes back to the box. Quiet runs keep
// replacing without a word.
TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacing) {
  const std::string in = Fixture("part.obj", {"Part"});
  Open(in);
  core->set.out.outputType = kOutStlAscii;
  core->Set_exportFlag();
  const fs::path out = dir / "part.stl";
  struct Case {
    std::string typed;
    int answer;  // to the question
    bool replaced;
  } cases[] = {{out.string(), 7, false}, {out.string(), 6, true}, {(dir / "part").string(), 7, false},
               {(dir / "part").string(), 6, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Write_File(out, "old"));
    const size_t asked = ui.messages.size();
    ui.answers = {c.answer};
    ui.saveAnswers = {c.typed, ""};  // a second box, after No, is cancelled
    core->Commands().Cm_File_Save_As();
    EXPECT_TRUE(ui.saveAnswers.empty() || c.replaced) << c.typed;
    ASSERT_EQ(ui.messages.size(), asked + 1) << c.typed;
    EXPECT_EQ(ui.messages.back().title, "Confirm Save As");
    EXPECT_NE(ui.messages.back().text.find(out.string() + " already exists."), std::string::npos);
    EXPECT_EQ(Read_File(out) != "old", c.replaced) << c.typed << " " << c.answer;
  }
  // A new name is not asked about.
  const size_t asked = ui.messages.size();
  ui.saveAnswers = {(dir / "fresh.stl").string()};
  core->Commands().Cm_File_Save_As();
  EXPECT_TRUE(fs::exists(dir / "fresh.stl"));
  EXPECT_EQ(ui.messages.size(), asked);

  ASSERT_TRUE(Write_File(out, "old"));
  std::string error;
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutStlAscii, nullptr, &error), 0) << error;
  EXPECT_NE(Read_File(out), "old");
  EXPECT_EQ(ui.messages.size(), asked);
}

TEST_F(FileCommandsTest, SaveGuardByToolAndAvatar) {
  Open(Fixture("part.obj", {"Part"}));
  struct Case {
    int toolMode, avMode;
    bool asks;
  } cases[] = {{0, 0, true}, {5, 0, true}, {7, 0, true}, {10, 0, true}, {8, 0, false},
               {9, 0, false}, {11, 0, false}, {12, 0, false}, {0, 10, false}};
  for (const Case& c : cases) {
    m->toolMode = c.toolMode;
    m->avMode = c.avMode;
    ui.saveAnswers = {""};
    core->redrawPending = 0;
    core->Commands().Cm_File_Save_As();
    EXPECT_EQ(ui.saveAnswers.empty(), c.asks) << c.toolMode << " " << c.avMode;
    EXPECT_EQ(core->redrawPending, 1);
  }
  m->toolMode = m->avMode = 0;
}

// Save As: a typed extension that names listed output types saves one of
// them (the filter's when it is among them); a name without one keeps the
// filter's type and gets its extension.
TEST_F(FileCommandsTest, SaveAsTypedExtensionSelectsTheType) {
  Open(Fixture("house.obj", {"Wall"}));
  core->Io().Set_outTypeLabels(0);
  auto filterOf = [&](int type) {
    for (int i = 0; i < core->Io().outLabelCount; ++i)
      if (core->Io().outComboTypes[i] == type) return i + 1;
    ADD_FAILURE() << "type " << type << " is not listed";
    return 0;
  };
  auto looksLike = [](int type, const std::string& bytes) {
    switch (type) {
      case kOutStlAscii: return bytes.rfind("solid", 0) == 0;
      case kOutStlBinary: return bytes.size() == 84 + 50 * 2 && bytes.rfind("solid", 0) != 0;
      case kOutImagine1: return bytes.rfind("FORM", 0) == 0;
      case kOutLightWave2: return bytes.size() > 12 && bytes.compare(8, 4, "LWO2") == 0;
      case kOutObj: return bytes.find("\nv ") != std::string::npos;
      default: return false;
    }
  };
  struct Case {
    const char* typed;
    int filterType;  // -1: the filter is left as the box opened
    const char* written;
    int type;
  } cases[] = {
      {"a.stl", -1, "a.stl", kOutStlAscii},      {"b.STL", kOutObj, "b.STL", kOutStlAscii},
      {"c.stl", kOutStlBinary, "c.stl", kOutStlBinary}, {"d.lwo", -1, "d.lwo", kOutLightWave2},
      {"e", kOutObj, "e.obj", kOutObj},           {"f.obj", kOutStlBinary, "f.obj", kOutObj},
  };
  for (const Case& c : cases) {
    core->set.out.outputType = kOutImagine1;
    core->Set_exportFlag();
    ui.saveFilters = {c.filterType < 0 ? 0 : filterOf(c.filterType)};
    ui.saveAnswers = {(dir / c.typed).string()};
    core->Commands().Cm_File_Save_As();
    EXPECT_EQ(core->set.out.outputType, c.type) << c.typed;
    const fs::path out = dir / c.written;
    ASSERT_TRUE(fs::exists(out)) << c.typed;
    EXPECT_TRUE(looksLike(c.type, Read_File(out))) << c.typed;
    EXPECT_EQ(std::string(m->saveName), out.string());
  }
}

// A name whose extension no output type has was saved with the type's
// extension put after it ("s1.ply.lwo"): the user is told, and the box comes
// back with the name as typed.
TEST_F(FileCommandsTest, SaveAsWithAnUnknownExtensionAsksAgainInsteadOfAppending) {
  Open(Fixture("house.obj", {"Wall"}));
  core->set.out.outputType = kOutLightWave1;
  core->Set_exportFlag();
  const size_t asked = ui.messages.size();
  ui.saveAnswers = {(dir / "s1.ply").string(), (dir / "s1.lwo").string()};
  core->Commands().Cm_File_Save_As();
  EXPECT_TRUE(ui.saveAnswers.empty()) << "the box did not come back";
  ASSERT_EQ(ui.messages.size(), asked + 1);
  EXPECT_NE(ui.messages.back().text.find("\".ply\""), std::string::npos) << ui.messages.back().text;
  for (const char* wrong : {"s1.ply", "s1.ply.lwo"}) EXPECT_FALSE(fs::exists(dir / wrong)) << wrong;
  EXPECT_TRUE(fs::exists(dir / "s1.lwo"));
}

// Several types share ".lwo": the form the model was read from is written
// again, and a model read from elsewhere gets the newer form, whatever type
// the box's filter stood on.
TEST_F(FileCommandsTest, SaveAsLwoWritesTheFormTheModelWasReadFrom) {
  const std::string obj = Fixture("house.obj", {"Wall", "Roof"});
  std::string error;
  const fs::path lwob = dir / "old.lwo", lwo2 = dir / "new.lwo";
  ASSERT_EQ(Vexa_Convert(*core, obj.c_str(), lwob.c_str(), kOutLightWave1, nullptr, &error), 0) << error;
  ASSERT_EQ(Vexa_Convert(*core, obj.c_str(), lwo2.c_str(), kOutLightWave2, nullptr, &error), 0) << error;
  struct Case {
    fs::path read;
    const char* form;
  } cases[] = {{lwob, "LWOB"}, {lwo2, "LWO2"}, {obj, "LWO2"}};
  int n = 0;
  for (const Case& c : cases) {
    Open(c.read.string());
    core->set.out.outputType = kOutImagine1;
    core->Set_exportFlag();
    const fs::path out = dir / ("out" + std::to_string(n++) + ".lwo");
    ui.saveAnswers = {out.string()};
    core->Commands().Cm_File_Save_As();
    const std::string bytes = Read_File(out);
    ASSERT_GT(bytes.size(), 12u) << c.read;
    EXPECT_EQ(bytes.substr(8, 4), c.form) << c.read;
  }
}

// Save As proposed the stored type, "Imagine 1 (original)" at first, for an
// OBJ model: a name typed without an extension became an Imagine file, and
// the box listed no file of the model's folder. A work area not saved yet
// proposes its own format; once saved, the type chosen.
TEST_F(FileCommandsTest, SaveAsProposesTheModelsOwnFormatUntilTheWorkAreaIsSaved) {
  Open(Fixture("house.obj", {"Wall"}));
  core->set.out.outputType = kOutImagine1;
  core->Set_exportFlag();
  ui.saveAnswers = {(dir / "first").string()};
  core->Commands().Cm_File_Save_As();
  EXPECT_TRUE(fs::exists(dir / "first.obj"));
  EXPECT_EQ(core->set.out.outputType, kOutObj);
  // A box cancelled leaves the stored type as it was.
  Open(Fixture("roof.obj", {"Roof"}));
  core->set.out.outputType = kOutStlAscii;
  core->Set_exportFlag();
  ui.saveAnswers = {""};
  core->Commands().Cm_File_Save_As();
  EXPECT_EQ(core->set.out.outputType, kOutStlAscii);
  // Saved once, the work area proposes the type it was saved as.
  ui.saveAnswers = {(dir / "second.stl").string(), (dir / "third").string()};
  core->Commands().Cm_File_Save_As();
  core->Commands().Cm_File_Save_As();
  EXPECT_TRUE(fs::exists(dir / "second.stl"));
  EXPECT_TRUE(fs::exists(dir / "third.stl"));
}

// ".asc" names both 3D Studio ASCII and the ArcInfo grid: a grid is saved
// as a grid unless the user picks the other filter, a mesh as 3D Studio.
TEST_F(FileCommandsTest, SaveAsAscTakesTheTypeThatFitsTheModel) {
  const fs::path grid = dir / "hill.asc";
  std::string cells;
  for (int r = 0; r < 12; ++r, cells += "\n")
    for (int c = 0; c < 11; ++c) cells += std::to_string(r * c) + " ";
  ASSERT_TRUE(Write_File(grid, "ncols 11\nnrows 12\nxllcorner 0\nyllcorner 0\ncellsize 30\n" + cells));
  struct Case {
    bool grid;
    int earlierType, filterType;  // filter -1: left as the box opened
    int type;
    const char* mark;  // in the file written
  } cases[] = {
      {true, kOut3dsAscii, -1, kOutArcInfoGrid, "ncols 11"},
      {true, kOutObj, -1, kOutArcInfoGrid, "ncols 11"},
      {true, kOutObj, kOut3dsAscii, kOut3dsAscii, "Named object:"},
      {true, kOutObj, kOutArcInfoGrid, kOutArcInfoGrid, "ncols 11"},
      {false, kOutObj, -1, kOut3dsAscii, "Named object:"},
  };
  int n = 0;
  for (const Case& c : cases) {
    Open(c.grid ? grid.string() : Fixture("box.obj", {"Wall"}));
    ASSERT_EQ(m->demActive != 0, c.grid);
    core->Io().Set_outTypeLabels(0);
    int filter = 0;
    for (int i = 0; i < core->Io().outLabelCount; ++i)
      if (core->Io().outComboTypes[i] == c.filterType) filter = i + 1;
    core->set.out.outputType = c.earlierType;
    core->Set_exportFlag();
    const fs::path out = dir / ("out" + std::to_string(n++) + ".asc");
    ui.saveFilters = {filter};
    ui.saveAnswers = {out.string()};
    core->Commands().Cm_File_Save_As();
    EXPECT_EQ(core->set.out.outputType, c.type) << n;
    EXPECT_NE(Read_File(out).find(c.mark), std::string::npos) << n << ": " << Read_File(out).substr(0, 60);
  }
}

// Open (New) over an edited model replaced it without a word, while Close
// Work Area asked: every command that replaces a model changed since it was
// read or saved asks the same question, and No keeps the model and the file
// it came from. An unchanged model, and quiet runs, are never asked about.
TEST_F(FileCommandsTest, ReplacingChangedWorkAsksFirst) {
  const std::string first = Fixture("first.obj", {"First"}), second = Fixture("second.obj", {"Second"});
  auto edit = [&] { Get_Vertex(m->firstDXF->vertexs, 0)->x += 0.5; };
  auto asked = [&](size_t before) {
    return ui.messages.size() > before && ui.messages.back().text == "Do you want to CLEAR your work?";
  };
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int answer;  // to the question, 0: none expected
    bool replaced;
  } cases[] = {
      {"unchanged", [] {}, 0, true},
      {"edited, No", edit, 7, false},
      {"edited, Yes", edit, 6, true},
      // Normals and texture places are work as the corners are.
      {"smoothing normals calculated, No", [&] { core->Commands().Cm_Tools_Calculate_Smoothing_Normals(0); }, 7, false},
      {"smoothing normals erased, No", [&] {
         core->Commands().Cm_Tools_Calculate_Smoothing_Normals(0);
         core->Model().Note_Work_Kept();
         core->set.app.eraseSmoothingNormalsMsg = 0;
         core->Commands().Cm_Tools_Erase_Smoothing_Normals();
       }, 7, false},
      {"a texture place changed, No", [&] { Face_Extra_Set(m->firstDXF->faces, 0)->uv[0][0] = 0.5f; }, 7, false},
      // Quads, a vertex's texture place and a corner's colour are written too.
      {"quads split into triangles, No", [&] { core->Commands().Cm_Tools_Delete_Quads(0); }, 7, false},
      {"a vertex's texture place changed, No", [&] { Get_Vertex(m->firstDXF->vertexs, 0)->u = 0.5f; }, 7, false},
      {"a corner colour changed, No", [&] { (*Face_Colours_Set(m->firstDXF->faces, 0))[0][0] = 0.5f; }, 7, false},
      {"edited and saved", [&] {
         edit();
         ui.saveAnswers = {(dir / "saved.obj").string()};
         core->Commands().Cm_File_Save_As();
       }, 0, true},
  };
  for (const Case& c : cases) {
    Open(first);
    c.prepare();
    const std::string path = core->inputPath;
    const size_t before = ui.messages.size();
    if (c.answer) ui.answers = {c.answer};
    ui.openAnswers = {second};
    core->Commands().Cm_File_Open_New();
    EXPECT_EQ(asked(before), c.answer != 0) << c.what;
    ASSERT_NE(m->firstLayer, nullptr) << c.what;
    EXPECT_EQ(std::string(m->firstLayer->name), c.replaced ? "Second" : "First") << c.what;
    if (!c.replaced) { EXPECT_EQ(std::string(core->inputPath), path) << c.what; }
  }
  // The same question before a dropped file and before New Text; a quiet
  // conversion over edited work never asks.
  Open(first);
  edit();
  size_t before = ui.messages.size();
  ui.answers = {7};
  Drop_Files(*core, {second});
  EXPECT_TRUE(asked(before));
  EXPECT_EQ(std::string(m->firstLayer->name), "First");
  before = ui.messages.size();
  std::string error;
  ASSERT_EQ(Vexa_Convert(*core, second.c_str(), "-", 0, nullptr, &error), 0) << error;
  EXPECT_EQ(ui.messages.size(), before);
}

// Painting cloud points, rearranging the layer tree, changing a shininess or
// a grid's spacing was no work to the question before a model is replaced:
// everything a save can write counts. Each command that replaces the model
// asks, and No keeps it.
TEST_F(FileCommandsTest, PaintTreeAndMaterialCountAsWorkForEveryCommandThatReplaces) {
  const std::string first = Fixture("first.obj", {"First", "Other"}), second = Fixture("second.obj", {"Second"});
  const fs::path grid = dir / "hill.asc";
  ASSERT_TRUE(Write_File(grid, "ncols 3\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 30\n1 2 3\n4 5 6\n7 8 9\n"));
  TLayerTree* tree = nullptr;
  auto build_tree = [&] {
    core->Layers().LayerTreeDlg_Build_LayersTree();
    tree = core->Layers().LayersTree();
    ASSERT_EQ(tree->Roots().size(), 2u);
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
    bool work;
    bool onGrid = false;
  } rows[] = {
      {"the layer tree built as the layers stand", build_tree, false},
      {"a cloud point painted", [&] {
         core->Storage().Alloc_Cloud_Colors(m->firstDXF);
         core->Model().Note_Work_Kept();
         Get_Cloud_Color(m->firstDXF->cloudColors, 0)->r = 0.5f;
       }, true},
      {"a tree node moved", [&] {
         build_tree();
         tree->MoveTo(tree->Roots()[1], tree->Roots()[0], naAddChild);
       }, true},
      {"a shininess changed", [&] { m->firstLayer->origLD.shininess = 0.7f; }, true},
      {"a grid as read", [] {}, false, true},
      {"a grid's spacing set", [&] { m->currentGrid->xSpacing = 50; }, true, true},
  };
  const struct {
    const char* what;
    std::function<void()> run;
    bool onGrid = true;  // offered over a grid too
  } commands[] = {
      {"Open", [&] {
         ui.openAnswers = {second};
         core->Commands().Cm_File_Open_New();
       }},
      {"Multi Open", [&] {
         ASSERT_TRUE(core->Commands().Add_Batch_Path(second.c_str()));
         core->Commands().Do_Multi_Open();
         core->Storage().DeleteBatchPaths();
       }},
      {"a drop", [&] { Drop_Files(*core, {second}); }},
      {"Batch Convert", [&] {
         // Were it to run, its output would go to the scratch folder.
         my_strcpy(core->Commands().batchOutputFolder, sizeof core->Commands().batchOutputFolder,
                   (dir.string() + "/").c_str());
         ASSERT_TRUE(core->Commands().Add_Batch_Path(second.c_str()));
         ui.modalResults["BatchDlg"] = 1;
         core->Commands().Cm_File_Batch();
         core->Storage().DeleteBatchPaths();
       }},
      {"New Model", [&] { core->Commands().Cm_File_New_Model(); }},
      {"Batch Create Thumbnails", [&] {
         // Were it to run, it would picture the scratch folder's models beside them.
         my_strcpy(core->Render().thumbInputPath, sizeof core->Render().thumbInputPath, (dir.string() + "/").c_str());
         core->set.tex.thumbnailSaveSelected = 0;
         core->Io().thumbKinds[kKindObj] = 1;
         ui.modalResults["ThumbnailBatchDlg"] = 1;
         core->Commands().Cm_Batch_Create_Thumbnails();
       }, false},
  };
  for (const auto& row : rows)
    for (const auto& command : commands) {
      // New Model asks whatever the work; the others only over work.
      const bool asks = row.work || std::string(command.what) == "New Model";
      if (!asks && std::string(command.what) != "Open") continue;
      if (row.onGrid && !command.onGrid) continue;
      SCOPED_TRACE(std::string(row.what) + ", " + command.what);
      Open(row.onGrid ? grid.string() : first);
      const std::string kept = m->firstLayer ? m->firstLayer->name : "";
      row.prepare();
      const size_t before = ui.messages.size();
      ui.answers = {7};  // No
      command.run();
      const bool asked = ui.messages.size() > before && (ui.messages[before].text == "Do you want to CLEAR your work?" ||
                                                         ui.messages[before].text == "Do you want to create a new model?");
      EXPECT_EQ(asked, asks);
      EXPECT_EQ(std::string(m->firstLayer ? m->firstLayer->name : ""), asks ? kept : "Second");
      ui.answers.clear();
    }
}

// A dropped file, or one read again, whose reader asks first: the question
// comes while the work area is still there, and Cancel keeps it.
TEST_F(FileCommandsTest, CancelInAReadersDialogAfterADropOrReloadKeepsTheWorkArea) {
  const std::string first = Fixture("first.obj", {"First"});
  const fs::path points = dir / "points.xyz";
  ASSERT_TRUE(Write_File(points, "0 0 0\n1 0 0\n2 0 0\n0 1 1\n1 1 1\n2 1 1\n0 2 0\n1 2 0\n2 2 0\n"));
  core->TerrainFormats().xyzDataKind = 1;
  auto shape = [&] {
    std::string s;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) s += std::string(l->name) + ";";
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) s += std::to_string(c->vertexCount) + "/" + std::to_string(c->faceCount) + ";";
    return s;
  };
  std::string during;
  ui.duringModal = [&](const std::string& name) {
    if (name == "XyzDlg") during = shape();
  };
  // A drop over the model read from an OBJ file.
  Open(first);
  std::string before = shape();
  Drop_Files(*core, {points.string()});
  EXPECT_EQ(during, before) << "cleared before the question";
  EXPECT_EQ(shape(), before);
  EXPECT_EQ(std::string(core->inputPath), first);
  EXPECT_STREQ(core->inputFileName, "first.obj");
  // The same through Open As.
  ui.openAnswers = {points.string()};
  core->Commands().Cm_File_Open_As(kInXyz);
  EXPECT_EQ(shape(), before);
  EXPECT_STREQ(core->inputFileName, "first.obj");
  // Reload of the points read through their dialog's OK.
  ui.modalResults["XyzDlg"] = 1;
  core->set.io.inputType = kInXyz;
  core->Set_importFlag();
  ui.openAnswers = {points.string()};
  core->Commands().Cm_File_Open_New();
  ASSERT_NE(m->firstDXF, nullptr);
  core->Model().Note_Work_Kept();
  before = shape();
  ASSERT_NE(before, "") << "the points were not read";
  ui.modalResults.erase("XyzDlg");  // Cancel
  ui.answers = {6};                 // "Do you want to reload the file?"
  during.clear();
  core->Commands().Cm_File_Reload();
  EXPECT_EQ(during, before) << "cleared before the question";
  EXPECT_EQ(shape(), before);
  ui.duringModal = nullptr;
}

// New Text with an empty box cleared the model and built nothing.
TEST_F(FileCommandsTest, NewTextWithoutTextKeepsTheModel) {
  Open(Fixture("part.obj", {"Part"}));
  ASSERT_NE(rttf, nullptr);
  ui.modalResults["TrueTextDlg"] = 1;  // the text box closed with OK
  for (const char* text : {"", " \t "}) {
    rttf->text.TextEdit = text;
    rttf->text.UnicodeText.clear();
    const size_t before = ui.messages.size();
    core->Commands().Cm_File_New_Text();
    ASSERT_GT(ui.messages.size(), before) << '"' << text << '"';
    EXPECT_EQ(ui.messages.back().text, "There is no text to build.");
    ASSERT_NE(m->firstLayer, nullptr) << '"' << text << '"';
    EXPECT_EQ(std::string(m->firstLayer->name), "Part");
  }
}

// New Text showed its letters edge-on, a thin bar, until the view was turned:
// the built text, thick as it is, is fitted face on, as flat work is.
TEST_F(FileCommandsTest, NewTextIsSeenFaceOn) {
  ASSERT_NE(rttf, nullptr);
  ui.modalResults["TrueTextDlg"] = 1;
  rttf->text.TextEdit = "Vexa";
  rttf->text.UnicodeText.clear();
  core->Commands().Cm_File_New_Text();
  ASSERT_NE(m->firstDXF, nullptr) << "no text was built";
  EXPECT_GT(m->modelMax[2] - m->modelMin[2], 0.0) << "the letters have no depth";
  const tag_VIEW_CAMERA* cam = m->currentCamera;
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->rotateX, 90.0);
  EXPECT_EQ(cam->rotateY, 0.0);
  EXPECT_EQ(cam->rotateZ, 0.0);
  EXPECT_EQ(core->afterTextRead, 0);
}

// The check of "every layer transparent" weighs only the layers a read
// made, and inverts only them: the glass of a file this program wrote stays
// as written beside an added file of anyone's, and the other way round.
// Multi Open's unattended reads said the inversion on stderr only: its
// closing box says it, headed by the file.
TEST_F(FileCommandsTest, AnAddedFilesTransparencyCheckWeighsOnlyItsOwnLayers) {
  const auto glass = [&](const char* name, const char* a, const char* b) {
    Write_File(dir / (std::string(name) + ".mtl"),
               std::string("newmtl ") + a + "\nKd 1 1 1\nd 0.7\nnewmtl " + b + "\nKd 1 1 1\nd 0.6\n");
    Write_File(dir / (std::string(name) + ".obj"), "mtllib " + std::string(name) + ".mtl\n" + Obj_With({a, b}));
    return (dir / (std::string(name) + ".obj")).string();
  };
  const std::string theirs = glass("theirs", "T1", "T2");
  // The program's own file, written from a model of its own glass.
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, glass("mine_in", "M1", "M2").c_str(), (dir / "mine.obj").c_str(), kOutObj, &totals,
                         &error),
            0)
      << error;
  const std::string mine = (dir / "mine.obj").string();
  const auto transparencies = [&] {
    std::map<std::string, float> t;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) t[l->name] = l->origLD.transparency1;
    return t;
  };
  Open(mine);
  const std::map<std::string, float> own = transparencies();
  Open(theirs);
  const std::map<std::string, float> inverted = transparencies();
  ASSERT_EQ(own.size(), 2u);
  ASSERT_EQ(inverted.size(), 2u);
  // Each layer of the whole, by the file it came from, named with or without its number.
  const auto expect_kept = [&](const std::map<std::string, float>& held) {
    std::map<std::string, float> alone;
    for (const auto& [name, t] : held) alone[name.substr(name.find('_') == 1 ? 2 : 0)] = t;
    for (const auto& [name, t] : own) EXPECT_NEAR(alone[name], t, 1e-6) << name;
    for (const auto& [name, t] : inverted) EXPECT_NEAR(alone[name], t, 1e-6) << name;
  };
  const std::string said = "The transparency of 2 layers was inverted";
  const auto said_in = [&](const char* title, const std::string& head) {
    int n = 0;
    for (const FakeMessage& msg : ui.messages) n += msg.title == title && msg.text.find(head + said) != std::string::npos;
    return n;
  };
  for (const bool ownFirst : {true, false}) {
    SCOPED_TRACE(ownFirst ? "own file first" : "their file first");
    Open(ownFirst ? mine : theirs);
    ui.messages.clear();
    ui.openAnswers = {ownFirst ? theirs : mine};
    core->Commands().Cm_File_Add_New_File(1);
    expect_kept(transparencies());
    EXPECT_EQ(said_in("Read File", ""), ownFirst ? 1 : 0);
    // Multi Open reads the first file alone and adds the others.
    core->Storage().DeleteBatchPaths();
    for (const std::string& p : {ownFirst ? mine : theirs, ownFirst ? theirs : mine})
      ASSERT_TRUE(core->Commands().Add_Batch_Path(p.c_str()));
    core->Model().Clear_Memory();
    ui.messages.clear();
    core->Commands().Do_Multi_Open();
    expect_kept(transparencies());
    EXPECT_EQ(said_in("Multiple Open", "Said while opening:\n" + theirs + ": "), 1);
    EXPECT_EQ(ui.messages.size(), 1u);
  }
  core->Storage().DeleteBatchPaths();
}

TEST_F(FileCommandsTest, MultiOpenMakesOneModelWithoutNeedlessPrefixes) {
  for (const std::string& p : {Fixture("a.obj", {"Door"}), Fixture("b.obj", {"Wall", "Door"}),
                               Fixture("c.obj", {"Roof"})})
    ASSERT_TRUE(core->Commands().Add_Batch_Path(p.c_str()));
  core->Commands().Do_Multi_Open();
  EXPECT_EQ(Names(), (std::vector<std::string>{"2_Door", "Door", "Roof", "Wall"}));
  EXPECT_EQ(core->unattendedRun, 0);
  EXPECT_EQ(core->multiOpenActive, 0);
  bool numbered = false;
  for (const std::string& s : ui.status) numbered = numbered || s.rfind("(File 3 of 3) ", 0) == 0;
  EXPECT_TRUE(numbered);
}

// Multi Open of listed files that will not read (gone since they were
// listed, emptied, of no known kind) cleared the model and said nothing.
// When none will read, the model stays and each is named with its reason;
// otherwise the ones left out are named after the others are read.
TEST_F(FileCommandsTest, MultiOpenOfFilesThatWillNotReadClearedTheModelAndSaidNothing) {
  const std::string empty = (dir / "empty.obj").string(), odd = (dir / "odd.zzq").string(),
                    gone = (dir / "gone.obj").string();
  ASSERT_TRUE(Write_File(empty, ""));
  ASSERT_TRUE(Write_File(odd, "nothing any reader knows\n"));
  const std::string refusals = "\n" + empty + ": File is empty\n" + odd + ": File is an UNKNOWN type\n" + gone +
                               ": File does NOT exist";
  Open(Fixture("held.obj", {"Held"}));
  for (const bool withGood : {false, true}) {
    SCOPED_TRACE(withGood ? "one file reads" : "none reads");
    core->Storage().DeleteBatchPaths();
    for (const std::string& p : {empty, odd, gone}) ASSERT_TRUE(core->Commands().Add_Batch_Path(p.c_str()));
    if (withGood) {
      ASSERT_TRUE(core->Commands().Add_Batch_Path(Fixture("good.obj", {"Good"}).c_str()));
    }
    ui.messages.clear();
    core->Commands().Do_Multi_Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{withGood ? "Good" : "Held"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Multiple Open");
    EXPECT_EQ(ui.messages[0].text, (withGood ? "These files could not be opened:"
                                             : "None of these files could be opened; the work area is as it was:") +
                                       refusals);
    EXPECT_EQ(core->unattendedRun, 0);
  }
  core->Storage().DeleteBatchPaths();
}
}  // namespace
