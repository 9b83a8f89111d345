#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/scene_settings.h"
#include "io/io_part.h"
#include "io/staged_files.h"
#include "io/write_plan.h"
#include "io_fixture.h"
#include "model/layer_chains.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model_builder.h"

namespace {
// What the test writers saw; one instance per test.
struct WriterLog {
  std::vector<std::string> files;
  std::vector<std::string> shown;
  std::vector<std::string> listed;  // each file's layer list and its chunk count
  int kindSeen = -1;
  double firstX = 0, pivotX = 0;  // the first layer's first vertex and pivot as the writer saw them
};
WriterLog* g_log = nullptr;

// A mesh writer made of the generic writers, as the format writers are.
void Generic_Obj_Writer(TVexaBase& v, const char* path, tag_DXF_DATA* first) {
  uint64_t h = v.Io().MyFile_OpenWrite(path);
  if (!h) {
    ++v.errorCount;
    return;
  }
  v.Io().Start_outFileBuffer();
  v.Io().WriteAllPoints(h, first);
  int base = v.Io().WriteAllFaces(h, first, 0);
  v.Io().WriteAll2DEdges(h, first, base);
  v.Io().Flush_Stop_outFileBuffer(h);
  v.Io().MyFileClose(h);
  if (g_log) {
    g_log->files.push_back(path);
    std::string names;
    for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
      if (l->display) names += l->name;
    g_log->shown.push_back(names);
    g_log->kindSeen = v.exportFileKind;
  }
}

// Logs the layers and the chunks a writer is given.
void Listing_Writer(TVexaBase& v, const char* path, tag_DXF_DATA* first) {
  Generic_Obj_Writer(v, path, first);
  if (!g_log) return;
  std::string listed;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) listed += l->name;
  int chunks = 0;
  for (tag_DXF_DATA* c = first; c; c = c->next) chunks += c->layer && c->layer->display ? 1 : 100;
  g_log->listed.push_back(listed + ":" + std::to_string(chunks));
}

// Opens the output, writes a little and fails.
void Failing_Writer(TVexaBase& v, const char* path, tag_DXF_DATA*) {
  uint64_t h = v.Io().MyFile_OpenWrite(path);
  v.Io().MyFileWrite(h, "partial", 7);
  v.Io().MyFileClose(h);
  ++v.errorCount;
}

// Writes its file directly, losing bytes on the way, and counts nothing.
void Careless_Writer(TVexaBase& v, const char* path, tag_DXF_DATA*) {
  uint64_t h = v.Io().MyFile_OpenWrite(path);
  v.outFileBufferActive = 0;
  v.Io().MyFileWrite(h, "x", 1);
  v.Io().MyFileClose(h);
  if (v.Io().MyFileExists(path) && std::string(path).find("/dev/") == std::string::npos) {
    // A file this save writes reads back from where its bytes went.
    uint64_t r = v.Io().MyFileOpen(path, 1);
    char c = 0;
    if (!r || v.Io().MyFileRead(r, &c, 1, nullptr) != 1 || c != 'x') ++v.errorCount;
    v.Io().MyFileClose(r);
  }
}

// Writes a number that is not finite, as a writer fed one would.
void Infinite_Number_Writer(TVexaBase& v, const char* path, tag_DXF_DATA*) {
  uint64_t h = v.Io().MyFile_OpenWrite(path);
  char text[40];
  v.Io().FormatOutFloat(text, sizeof text, v.vertOutFormatStr, HUGE_VAL);
  v.Io().MyFileWrite(h, text, int(std::strlen(text)));
  v.Io().MyFileClose(h);
}

void Recording_Writer(TVexaBase& v, const char*, tag_DXF_DATA*) {
  if (!g_log) return;
  g_log->kindSeen = v.exportFileKind;
  tag_DXF_LAYER* first = v.currentModel->firstLayer;
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next)
    if (first && c->layer == first) g_log->firstX = Get_Vertex(c->vertexs, 0)->x;
  if (first) g_log->pivotX = first->position[0];
}

// A reader for ".rwx" files (kind 20) that builds the three-layer model.
void Test_Reader(TVexaBase& v, const char*) {
  Build_Three_Layer_Model(v);
  v.Storage().Put_firstDXF_In_Layers();
}

class SaveTest : public IoTest {
protected:
  void SetUp() override {
    IoTest::SetUp();
    g_log = &log;
    core->set.out.dropZerosOut = 1;
  }
  void TearDown() override {
    // Latest first, so a kind plugged twice gets its own writer back.
    for (auto it = swapped.rbegin(); it != swapped.rend(); ++it) Replace_Writer_For_Kind(it->first, it->second);
    if (readerSwapped) Replace_Reader_For_Kind(20, oldReader);
    g_log = nullptr;
    IoTest::TearDown();
  }
  void Plug(int kind, KindWriter w) { swapped.emplace_back(kind, Replace_Writer_For_Kind(kind, w)); }
  void Plug_Reader() {
    oldReader = Replace_Reader_For_Kind(20, Test_Reader);
    readerSwapped = true;
  }
  void Save(const std::string& path, int outputType) {
    my_strcpy(core->outputPath, sizeof core->outputPath, path.c_str());
    core->set.out.outputType = outputType;
    core->Set_exportFlag();
    core->Set_maxIndexFlag();
    core->Io().outNameChosen = 1;
    core->unattendedRun = 1;
    core->Io().Do_Master_Save();
  }
  WriterLog log;
  std::vector<std::pair<int, KindWriter>> swapped;
  KindReader oldReader = nullptr;
  bool readerSwapped = false;
};
}  // namespace

TEST_F(SaveTest, FailedWriteDeletesOnlyWhatItOpened) {
  Build_Three_Layer_Model(*core);
  Plug(7, Failing_Writer);
  std::string fresh = (dir / "new.obj").string();
  Save(fresh, 12);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_FALSE(std::filesystem::exists(fresh));

  // A format without a writer reports it and leaves the user's file alone.
  Plug(kKindXsi, nullptr);
  std::string kept = Write("kept.xsi", "the user's scene");
  testing::internal::CaptureStderr();  // an unattended save reports on stderr, never in a box
  Save(kept, kOutXsi);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(Slurp(kept), "the user's scene");
  EXPECT_NE(report.find("can not be written"), std::string::npos) << report;
}

// No file holds a number that is not finite: the save fails and says so.
TEST_F(SaveTest, NonFiniteNumberFailsTheSave) {
  Build_Three_Layer_Model(*core);
  Plug(7, Infinite_Number_Writer);
  const std::string kept = Write("kept.obj", "the user's model");
  testing::internal::CaptureStderr();
  Save(kept, 12);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(Slurp(kept), "the user's model");
  EXPECT_NE(report.find("past the largest number"), std::string::npos) << report;
}

// A save writes beside its target and takes the target's place only when it
// succeeded: a failed save leaves the old file, a device is written in place
// and never removed, a link stays a link.
TEST_F(SaveTest, SavesAreStagedBesideTheirTarget) {
  Build_Three_Layer_Model(*core);
  Plug(7, Failing_Writer);
  const std::string kept = Write("kept.obj", "the user's model");
  Save(kept, 12);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(Slurp(kept), "the user's model");

  Plug(7, Careless_Writer);
  const std::string real = Write("real.obj", "old");
  const std::string link = (dir / "link.obj").string();
  std::filesystem::create_symlink(real, link);
  Save(link, 12);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Slurp(real), "x");

  // A write that lost its bytes fails even when the writer did not count it.
  Save("/dev/full", 12);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  Save("/dev/null", 12);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // A quiet run whose writer wrote nothing says so and fails.
  Plug(7, Recording_Writer);
  core->quietMode = 1;
  testing::internal::CaptureStderr();
  Save((dir / "none.obj").string(), 12);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(core->errorCount, 0);
  EXPECT_NE(said.find("Nothing was written"), std::string::npos) << said;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".vexa-"), std::string::npos) << e.path();
}

TEST_F(SaveTest, RefusalsAndDirectDxfMode) {
  // A model without extent is not saved.
  Add_Chunk(*core, Add_Layer(*core, "P"), {{{1, 1, 1}, {1, 1, 1}}, {}, {}, {}});
  Plug(0, Recording_Writer);
  testing::internal::CaptureStderr();
  Save((dir / "flat.obj").string(), 12);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(core->errorCount, 1);
  EXPECT_NE(report.find("Operation aborted.\nObject has zero width, height and depth."), std::string::npos) << report;
  EXPECT_EQ(log.kindSeen, -1);

  // After a DXF-to-DXF read every type writes DXF, and the chosen type comes back.
  core->Model().Clear_Memory();
  core->errorCount = 0;
  Build_Three_Layer_Model(*core);
  core->currentModel->dxfToDxfMode = 1;
  Save((dir / "direct.obj").string(), 12);
  EXPECT_EQ(log.kindSeen, 0);
  EXPECT_EQ(core->exportFileKind, 7);
  EXPECT_EQ(core->set.out.outputType, 12);

  // A landscape kind needs an elevation grid.
  core->currentModel->dxfToDxfMode = 0;
  core->quietMode = 1;
  Save((dir / "grid.asc").string(), 38);
  EXPECT_NE(core->errorCount, 0);
}

TEST_F(SaveTest, OneFilePerLayerKeepsTheChosenNameAndCase) {
  Build_Three_Layer_Model(*core);
  core->currentModel->firstLayer->next->next->display = 0;  // C is hidden: no file
  Plug(7, Generic_Obj_Writer);
  std::filesystem::create_directories(dir / "Out Dir");
  my_strcpy(core->inputPath, sizeof core->inputPath, "/somewhere/Model.RWX");
  core->set.out.writeOneLayerPerFile = 1;
  core->set.out.lessPivotPoint = 1;
  core->currentModel->firstLayer->position[0] = 5;
  Save((dir / "Out Dir" / "Chosen.OBJ").string(), 12);
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_EQ(log.files.size(), 2u);
  // Named from the chosen name, in the case the user and the layers gave.
  EXPECT_EQ(log.files[0], (dir / "Out Dir" / "Chosen-A.OBJ").string());
  EXPECT_EQ(log.files[1], (dir / "Out Dir" / "Chosen-B.OBJ").string());
  EXPECT_EQ(log.shown[0], "A");
  EXPECT_EQ(log.shown[1], "B");
  // Layer A written relative to its pivot; the next save starts from the old centre.
  EXPECT_EQ(Slurp(log.files[0]), "v -5 0 0\r\nv -4 0 0\r\nv -5 0 -1\r\nf 3 2 1\r\n# 1 faces\r\n");
  EXPECT_EQ(core->currentModel->drawingCentre[0], 0.0);
  std::string shown;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) shown += char('0' + l->display);
  EXPECT_EQ(shown, "110");
  EXPECT_EQ(core->unattendedRun, 1);
}

// One file per layer wrote every file from the whole model: each file cost
// every layer and chunk, 40 s for 5,000 layers. Each file is now written
// from its own layers' chunks, and the model is whole again after.
TEST_F(SaveTest, OneFilePerLayerWritesEachFileFromItsOwnLayers) {
  tag_DXF_LAYER* a = Add_Layer(*core, "A");
  tag_DXF_LAYER* b = Add_Layer(*core, "B");
  Add_Layer(*core, "E");  // no chunks: no file
  for (int i = 0; i < 4; ++i) {
    const double z = i;
    Add_Chunk(*core, i % 2 ? b : a, {{{0, 0, z}, {1, 0, z}, {0, 1, z}}, {{0, 1, 2}}, {}, {}});
  }
  // Blocks: a file holds every layer of its block, in list order.
  my_strcpy(a->blockName, sizeof a->blockName, "K");
  my_strcpy(b->blockName, sizeof b->blockName, "K");
  tag_OBJECT_DATA* m = core->currentModel;
  std::vector<tag_DXF_DATA*> chunks;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) chunks.push_back(c);
  core->Storage().Get_Layer_Totals(m->firstDXF);
  const std::vector<int32_t> totals(std::begin(m->modelTotals), std::end(m->modelTotals));
  Plug(7, Listing_Writer);
  core->set.out.writeOneLayerPerFile = 1;
  const struct {
    bool blocks;
    std::vector<std::string> listed;
  } cases[] = {{false, {"A:2", "B:2"}}, {true, {"AB:4"}}};
  for (const auto& c : cases) {
    log.listed.clear();
    core->set.out.writeOneLayerPerFile = !c.blocks;
    core->set.out.writeOneBlockPerFile = c.blocks;
    core->importFileKind = c.blocks ? kKindLightscape : 0;
    Save((dir / "split.obj").string(), 12);
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(log.listed, c.listed);
    std::string layers;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) layers += l->name + std::string(l->display ? "+" : "-");
    EXPECT_EQ(layers, "A+B+E+");
    EXPECT_EQ(m->layerCount, 3);
    std::vector<tag_DXF_DATA*> after;
    for (tag_DXF_DATA* k = m->firstDXF; k; k = k->next) after.push_back(k);
    EXPECT_EQ(after, chunks);
    EXPECT_EQ(std::vector<int32_t>(std::begin(m->modelTotals), std::end(m->modelTotals)), totals);
    Keep_Layer_Chains(m);
    EXPECT_TRUE(Layer_Chains_Match_List(m));
  }
}

// One file per layer replaced files without asking, named its files from
// the input and lower-cased them, so "Wall" and "WALL" shared one file.
TEST_F(SaveTest, OneFilePerLayerAsksOnceAndNeverGivesTwoLayersOneFile) {
  const char* names[] = {"Wall", "WALL", "a/b", "a_b"};
  double z = 0;
  for (const char* name : names) {
    tag_DXF_LAYER* l = Add_Layer(*core, name);
    my_strcpy(l->name, sizeof l->name, name);
    Add_Chunk(*core, l, {{{0, 0, z}, {1, 0, z}, {0, 1, z}}, {{0, 1, 2}}, {}, {}});
    z += 1;
  }
  Plug(7, Generic_Obj_Writer);
  my_strcpy(core->inputPath, sizeof core->inputPath, "/in/pyr.obj");
  core->set.out.writeOneLayerPerFile = 1;
  core->set.out.outputType = 12;
  core->Set_exportFlag();
  core->Set_maxIndexFlag();
  core->Io().outNameChosen = 1;
  const std::string wall = Write("Mine-Wall.obj", "the user's wall"), ab = Write("Mine-a_b.obj", "the user's a_b");
  const std::vector<std::string> all = {wall, (dir / "Mine-WALL.obj").string(), ab, (dir / "Mine-a_b-2.obj").string()};

  // The window: one question naming both files that exist; No writes nothing.
  auto windowSave = [&](int answer) {
    ui.messages.clear();
    ui.answers.push_back(answer);
    // As the window's Save As runs it once the box closed: the run asks.
    my_strcpy(core->outputPath, sizeof core->outputPath, (dir / "Mine.obj").c_str());
    core->unattendedRun = 0;
    core->Io().Do_Master_Save();
    ASSERT_EQ(ui.messages.size(), answer == IDYES ? 2u : 1u);
    EXPECT_EQ(ui.messages[0].text, "2 of the files this save writes already exist:\n" + wall + "\n" + ab +
                                       "\nDo you want to replace them?");
  };
  windowSave(IDNO);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_TRUE(log.files.empty());
  EXPECT_EQ(Slurp(wall), "the user's wall");
  windowSave(IDYES);
  EXPECT_EQ(core->errorCount, 0);
  // A typed name that the stored option made into four files is said, in
  // the window too, with the files.
  std::string listed;
  for (const std::string& f : all) listed += "\n" + f;
  EXPECT_EQ(ui.messages[1].text, (dir / "Mine.obj").string() +
                                     "\nThe model was written one file per layer (the export option Write One Layer "
                                     "Per File): 4 files:" + listed);
  EXPECT_EQ(log.files, all);
  EXPECT_EQ(log.shown, (std::vector<std::string>{"Wall", "WALL", "a/b", "a_b"}));
  EXPECT_EQ(std::vector<std::string>(core->Io().savedFiles.begin(), core->Io().savedFiles.end()), all);
  // File > Save names the files from the chosen name again, not from the last file's.
  EXPECT_EQ(std::string(core->currentModel->saveName), (dir / "Mine.obj").string());

  // A batch without Overwrite keeps the files there and says which.
  for (const std::string& f : all) std::filesystem::remove(f);
  Write("Mine-Wall.obj", "the user's wall");
  log.files.clear();
  core->quietMode = 1;
  testing::internal::CaptureStderr();
  {
    const TWriteRun batch(*core, {.mainChosen = false, .replaceAgreed = false, .ask = false,
                                  .keptBecause = "Overwrite is off"});
    Save((dir / "Mine.obj").string(), 12);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Slurp(wall), "the user's wall");
  EXPECT_EQ(log.files, std::vector<std::string>(all.begin() + 1, all.end()));
  EXPECT_NE(said.find("Left as they were (they exist, and Overwrite is off):\n" + wall), std::string::npos) << said;
  EXPECT_NE(said.find("The model was written one file per layer: 3 files."), std::string::npos) << said;
}

// A layer's file whose path did not fit the output path was written under
// the path before it: the chosen name itself, never asked about, or the
// previous layer's file, and listed as written under its own name.
TEST_F(SaveTest, OneFilePerLayerRefusesAPathTooLongBeforeWritingAny) {
  const std::string longLayer(79, 'L');
  double z = 0;
  for (const char* name : {"A", longLayer.c_str()}) {
    tag_DXF_LAYER* l = Add_Layer(*core, name);
    my_strcpy(l->name, sizeof l->name, name);
    Add_Chunk(*core, l, {{{0, 0, z}, {1, 0, z}, {0, 1, z}}, {{0, 1, 2}}, {}, {}});
    z += 1;
  }
  Plug(7, Generic_Obj_Writer);
  core->set.out.writeOneLayerPerFile = 1;
  // The chosen name fits; "<chosen>-<79 letters>" does not.
  std::filesystem::path deep = dir;
  while (deep.string().size() < 200) deep /= "folder";
  std::filesystem::create_directories(deep);
  const std::string chosen = (deep / "M.obj").string();
  ASSERT_LT(chosen.size(), sizeof core->outputPath);
  ASSERT_GE((deep / ("M-" + longLayer + ".obj")).string().size(), sizeof core->outputPath);
  Write(std::filesystem::relative(chosen, dir).string(), "the user's M.obj");
  core->quietMode = 1;
  testing::internal::CaptureStderr();
  Save(chosen, 12);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(core->errorCount, 0);
  EXPECT_TRUE(log.files.empty());
  EXPECT_TRUE(core->Io().savedFiles.empty());
  EXPECT_EQ(Slurp(chosen), "the user's M.obj");
  EXPECT_FALSE(std::filesystem::exists(deep / "M-A.obj"));
  EXPECT_NE(said.find("too long"), std::string::npos) << said;
}

// A quiet run doubled or moved every coordinate by the stored options with
// only its "wrote" line.
TEST_F(SaveTest, AQuietSaveSaysWhatTheStoredOptionsDidOnce) {
  Build_Three_Layer_Model(*core);
  Plug(7, Generic_Obj_Writer);
  core->quietMode = 1;
  const struct {
    std::array<double, 3> factor, centre;
    const char* said;  // empty: nothing is said
  } cases[] = {
      {{1, 1, 1}, {0, 0, 0}, ""},
      {{2, 2, 2}, {0, 0, 0}, "Every coordinate was multiplied by the output scale factor 2, 2, 2."},
      {{1, 1, 0.5}, {1, 2, 3}, "Every coordinate was multiplied by the output scale factor 1, 1, 0.5.\n"
                               "Every coordinate was written relative to the centre point 1, 2, 3."},
  };
  for (const auto& c : cases) {
    std::copy(c.factor.begin(), c.factor.end(), core->outputScale);
    std::copy(c.centre.begin(), c.centre.end(), core->currentModel->drawingCentre);
    testing::internal::CaptureStderr();
    Save((dir / "q.obj").string(), 12);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(core->errorCount, 0);
    const std::string head = "Write File: " + (dir / "q.obj").string() + "\nThe stored export options changed what was written:\n";
    if (c.said[0]) {
      EXPECT_EQ(said, head + c.said + "\n");
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

// With the option on, a save that is not split (one layer, or a type that
// writes one file) asked nothing before replacing the chosen file.
TEST_F(SaveTest, OneFilePerLayerOptionStillAsksForOneFile) {
  Add_Chunk(*core, Add_Layer(*core, "A"), {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, {}});
  my_strcpy(core->inputPath, sizeof core->inputPath, "/in/pyr.obj");
  core->set.out.writeOneLayerPerFile = 1;
  core->set.out.outputType = 12;
  core->Set_exportFlag();
  const std::string kept = Write("pyr.obj", "the user's model");
  ui.saveAnswers.push_back(kept);
  ui.answers.push_back(IDNO);  // not replaced: back to the box, which is cancelled
  EXPECT_EQ(core->Io().Get_outFileName(), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kept + " already exists.\nDo you want to replace it?");
}

TEST_F(SaveTest, ConvertDriverReadsAndWrites) {
  Plug_Reader();
  Plug(7, Generic_Obj_Writer);
  std::string in = Write("m.rwx", "ModelBegin");
  std::string out = (dir / "m.obj").string();
  std::string totals, error;
  EXPECT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), 12, &totals, &error), 0) << error;
  EXPECT_EQ(totals, "layers=3 vertices=9 edges=1 faces=3");
  EXPECT_EQ(Slurp(out),
            "v 0 0 0\r\nv 1 0 0\r\nv 0 0 -1\r\nv 0 1 0\r\nv 1 1 0\r\nv 1 1 -1\r\nv 0 1 -1\r\nv 0 2 0\r\nv 1 2 0\r\n"
            "f 3 2 1\r\n# 1 faces\r\nf 4 7 6 5\r\n# 1 faces\r\nf 8 8 9 9\r\n");

  // "-" only reads; a type without a writer fails; an unknown file fails.
  EXPECT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error), 0);
  Plug(kKindXsi, nullptr);
  std::string xsi = (dir / "m.xsi").string();
  EXPECT_NE(Vexa_Convert(*core, in.c_str(), xsi.c_str(), kOutXsi, &totals, &error), 0);
  EXPECT_FALSE(std::filesystem::exists(xsi));
  std::string junk = Write("x.unknown", "???");
  EXPECT_NE(Vexa_Convert(*core, junk.c_str(), out.c_str(), 12, &totals, &error), 0);
  EXPECT_NE(error.find("reading"), std::string::npos);
}

TEST_F(SaveTest, OneFilePerLightscapeBlock) {
  Build_Three_Layer_Model(*core);
  tag_DXF_LAYER* d = Add_Layer(*core, "D");
  Add_Chunk(*core, d, {{{0, 0, 3}, {1, 0, 3}, {0, 1, 3}}, {{0, 1, 2}}, {}, {}});
  // A and C share a block whatever its case; B has none; D's name would leave the folder.
  const char* blocks[] = {"Door", "", "DOOR", "../Frame"};
  int i = 0;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
    my_strcpy(l->blockName, sizeof l->blockName, blocks[i++]);
  core->importFileKind = 19;
  core->set.out.writeOneBlockPerFile = 1;
  Plug(7, Generic_Obj_Writer);
  Save((dir / "Chosen.obj").string(), 12);
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_EQ(log.files.size(), 2u);
  EXPECT_EQ(log.files[0], (dir / "Door.obj").string());
  EXPECT_EQ(log.shown[0], "AC");
  EXPECT_EQ(log.files[1], (dir / ".._Frame.obj").string());
  EXPECT_EQ(log.shown[1], "D");
  std::string shown;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) shown += char('0' + l->display);
  EXPECT_EQ(shown, "1111");

  // One file per layer wins over one file per block.
  log.files.clear();
  core->set.out.writeOneLayerPerFile = 1;
  my_strcpy(core->inputPath, sizeof core->inputPath, "/in/m.lp");
  Save((dir / "Chosen.obj").string(), 12);
  EXPECT_EQ(log.files.size(), 4u);
}

TEST_F(SaveTest, PoseIsBakedOnlyWhereTheFormatCannotCarryIt) {
  Build_Three_Layer_Model(*core);
  tag_DXF_LAYER* a = core->currentModel->firstLayer;
  a->layerMatrix[0][3] = 10;  // the pose moves layer A by 10 along x
  a->position[0] = 1;
  core->Io().avatarPosing = 1;
  Plug(7, Recording_Writer);
  Plug(20, Recording_Writer);
  struct Case {
    int outputType, avatar;
    double firstX, pivotX;
  } const cases[] = {
      {12, 0, 10, 11},  // OBJ: the pose goes into the vertices and the pivot
      {24, 1, 0, 1},    // RWX avatar output writes the layers' own transformations
      {24, 0, 10, 11},  // RWX without avatar output is baked
  };
  for (const Case& k : cases) {
    core->set.out.avatarOut = k.avatar;
    Save((dir / "posed.out").string(), k.outputType);
    EXPECT_EQ(log.firstX, k.firstX) << k.outputType << "/" << k.avatar;
    EXPECT_EQ(log.pivotX, k.pivotX) << k.outputType << "/" << k.avatar;
    EXPECT_EQ(a->position[0], 1.0);
    EXPECT_EQ(core->set.out.avatarOut, k.avatar);
  }
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
    if (c->layer == a) {
      EXPECT_EQ(Get_Vertex(c->vertexs, 1)->x, 1.0);  // the model keeps its rest pose
    }
}

TEST_F(SaveTest, ImagineAsksWhenTheScaleOutgrowsItsUnits) {
  Build_Three_Layer_Model(*core);  // extent 2: Imagine's 16000 units allow a factor of 8000
  Plug(1, Recording_Writer);
  my_strcpy(core->outputPath, sizeof core->outputPath, (dir / "m.iob").string().c_str());
  core->set.out.outputType = 1;
  core->Set_exportFlag();
  core->Set_maxIndexFlag();
  core->Io().outNameChosen = 1;
  core->outputScale[1] = -9000;
  core->Io().Do_Master_Save();  // No
  EXPECT_EQ(log.kindSeen, -1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Output Scale Factor");
  ui.answers.push_back(1);  // Yes
  core->Io().Do_Master_Save();
  EXPECT_EQ(log.kindSeen, 1);
  core->outputScale[1] = 8000;  // within the units: no question
  core->Io().Do_Master_Save();
  EXPECT_EQ(ui.messages.size(), 2u);
}

namespace {
// Layers A and B of colour 1 and C of colour 5; a chunk on A with colour 3
// of its own; D without a colour; a block on C holding a chunk on B.
void Build_Colored_Model(TVexaBase& v) {
  const ChunkSpec tri = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, {}};
  tag_DXF_LAYER* a = Add_Layer(v, "A");
  tag_DXF_LAYER* b = Add_Layer(v, "B");
  tag_DXF_LAYER* c = Add_Layer(v, "C");
  tag_DXF_LAYER* d = Add_Layer(v, "D");
  a->origLD.colorNumber = b->origLD.colorNumber = 1;
  c->origLD.colorNumber = 5;
  d->origLD.colorNumber = 0;
  Add_Chunk(v, a, tri);
  Add_Chunk(v, b, tri);
  Add_Chunk(v, c, tri);
  Add_Chunk(v, a, tri)->pen = 3;
  Add_Chunk(v, d, tri);
  tag_DXF_BLOCK* block = v.Storage().Alloc_DXF_Block();
  block->layer = c;
  v.Storage().Alloc_DXF_Data(0, block, b)->layer = b;
}

// Everything a colour save may touch, as text to compare before and after.
std::string Layer_State(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  std::string s;
  char line[200];
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    std::snprintf(line, sizeof line, "layer %p %s colour %d used %d shown %d rgb %g %g %g\n", static_cast<void*>(l),
                  l->name, l->origLD.colorNumber, l->used, l->display, l->origLD.diffuseRGB[0],
                  l->origLD.diffuseRGB[1], l->origLD.diffuseRGB[2]);
    s += line;
  }
  auto chunks = [&](tag_DXF_DATA* c) {
    for (; c; c = c->next) {
      std::snprintf(line, sizeof line, "chunk on %p temp %p\n", static_cast<void*>(c->layer),
                    static_cast<void*>(c->tempLayer));
      s += line;
    }
  };
  chunks(m->firstDXF);
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    std::snprintf(line, sizeof line, "block on %p temp %p\n", static_cast<void*>(b->layer),
                  static_cast<void*>(b->tempLayer));
    s += line;
    chunks(b->firstDXF);
  }
  std::snprintf(line, sizeof line, "last %p count %d", static_cast<void*>(m->lastLayer), m->layerCount);
  return s + line;
}

std::vector<std::string> Obj_Groups(const std::string& text) {
  std::vector<std::string> groups;
  for (size_t at = text.find("\ng "); at != std::string::npos; at = text.find("\ng ", at + 1))
    groups.push_back(text.substr(at + 3, text.find_first_of("\r\n", at + 1) - at - 3));
  return groups;
}

}  // namespace

TEST_F(SaveTest, SaveByColorWritesOneLayerPerColorAndRestoresTheModel) {
  Build_Colored_Model(*core);
  const std::string before = Layer_State(*core);
  core->importFileKind = 0;
  core->set.dxf.layersByColor = 1;
  core->set.out.objGroupName = 1;
  Plug(0, Writer_For_Kind(7));  // the Wavefront writer stands in for the DXF one
  const std::string out = (dir / "colours.obj").string();
  Save(out, 0);
  ASSERT_EQ(core->errorCount, 0);
  // Two layers of colour 1 make one; a chunk's own colour wins over its layer's;
  // no colour at all takes the default colour 7.
  EXPECT_EQ(Obj_Groups(Slurp(out)),
            (std::vector<std::string>{"Object_001", "Object_003", "Object_005", "Object_007"}));
  EXPECT_EQ(Layer_State(*core), before);

  // With the option off the layers are written as they are.
  core->set.dxf.layersByColor = 0;
  Save(out, 0);
  EXPECT_EQ(Obj_Groups(Slurp(out)), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(SaveTest, ImagineSaveByColorWritesOneObjectPerColorAndRestoresTheModel) {
  Build_Colored_Model(*core);
  const std::string before = Layer_State(*core);
  core->importFileKind = 0;  // read from DXF
  core->set.dxf.layersByColor = 1;
  core->set.scene.writeParent = 0;
  const std::string out = (dir / "colours.iob").string();
  Save(out, 1);
  ASSERT_EQ(core->errorCount, 0);
  // Object names sit 16 bytes into each DESC chunk, after its NAME header.
  const std::string s = Slurp(out);
  std::vector<std::string> names;
  for (size_t at = s.find("DESC"); at != std::string::npos; at = s.find("DESC", at + 4))
    names.push_back(std::string(s.c_str() + at + 16));
  // Imagine object names are the layers' output names in upper case.
  EXPECT_EQ(names, (std::vector<std::string>{"OBJECT_001", "OBJECT_003", "OBJECT_005", "OBJECT_007"}));
  EXPECT_EQ(Layer_State(*core), before);
}

TEST_F(SaveTest, SaveByColorOutOfMemoryOrCancelWritesNothingAndKeepsTheModel) {
  Build_Colored_Model(*core);
  core->importFileKind = 0;
  core->set.dxf.layersByColor = 1;
  Plug(0, Writer_For_Kind(7));
  Save((dir / "first.obj").string(), 0);  // a full set-up before the failing one
  ASSERT_EQ(core->errorCount, 0);
  const std::string before = Layer_State(*core);

  testing::internal::CaptureStderr();
  SetAllocFailure(2, -1);  // two colour layers, then no memory
  const std::string out = (dir / "second.obj").string();
  Save(out, 0);
  const int refused = AllocFailuresInjected();
  SetAllocFailure(-1, 0);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_GT(refused, 0);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_NE(report.find("Allocating: Layer"), std::string::npos) << report;
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(Layer_State(*core), before);

  // The Imagine save sets up before its file box; Esc there undoes it.
  auto files = [&] {
    return std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{});
  };
  const auto kept = files();
  core->unattendedRun = 0;
  core->Io().outNameChosen = 0;  // the box comes up, and is cancelled
  core->set.out.outputType = 1;
  core->Set_exportFlag();
  core->Io().Do_Save_TDDD_File();
  EXPECT_EQ(Layer_State(*core), before);
  EXPECT_EQ(files(), kept);
}

TEST_F(SaveTest, ScaleLogBesideTheOutput) {
  Build_Three_Layer_Model(*core);
  tag_OBJECT_DATA* m = core->currentModel;
  const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 2}, centre[3] = {0.5, 0.5, 1};
  std::memcpy(m->modelMin, lo, sizeof lo);
  std::memcpy(m->modelMax, hi, sizeof hi);
  Plug(7, Recording_Writer);
  my_strcpy(core->inputPath, sizeof core->inputPath, "/in/bridge.dxf");
  core->inputScale = 1;
  core->outputScale[0] = core->outputScale[1] = core->outputScale[2] = 2;
  core->set.out.writeScaleFactorFile = 1;
  const std::string out = (dir / "bridge.obj").string();
  const std::string head = "\n\nVexamorph 3D file translation\n\nFrom: /in/bridge.dxf\n  To: " + out +
                           "\n\nInput Scale Factor: 1.000000\n\nMinimum X, Y, Z: 0.000000, 0.000000, 0.000000\n"
                           "Maximum X, Y, Z: 1.000000, 1.000000, 2.000000\nMaximum Units: 0\n\n"
                           "Output Scale Factor (x,y,z): 2.000000, 2.000000, 2.000000\n\n";
  auto body = [](const std::string& text) { return text.substr(text.find('\n') + 1); };  // past the time line

  ui.saveAnswers.push_back((dir / "notes.").string());  // a bare dot takes ".scale"
  Save(out, 12);
  EXPECT_EQ(body(Slurp((dir / "notes.scale").string())), head + " Adjust Center Point: Off\n");

  core->set.out.adjustCenterPoint = core->set.out.holdCenterPoint = 1;
  std::memcpy(m->drawingCentre, centre, sizeof centre);
  ui.saveAnswers.push_back((dir / "log.txt").string());
  Save(out, 12);
  EXPECT_EQ(body(Slurp((dir / "log.txt").string())),
            head + " Adjust Center Point: On\n   Hold Center Point: On\nCenter Point (x,y,z): 0.500000, 0.500000, "
                   "1.000000\n");

  // Cancelled: no log, and the save itself stands.
  Save(out, 12);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 2);

  // A silent run asks nothing and writes no log.
  core->quietMode = 1;
  ui.saveAnswers.push_back((dir / "silent.scale").string());
  Save(out, 12);
  core->quietMode = 0;
  EXPECT_FALSE(std::filesystem::exists(dir / "silent.scale"));
  EXPECT_EQ(ui.saveAnswers.size(), 1u);
}
