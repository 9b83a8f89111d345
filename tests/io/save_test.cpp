#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io_fixture.h"
#include "model_builder.h"
#include "tools/convert.h"

namespace {
// What the test writers saw; one instance per test.
struct WriterLog {
  std::vector<std::string> files;
  std::vector<std::string> shown;
  int kindSeen = -1;
};
WriterLog* g_log = nullptr;

// A mesh writer made of the generic writers, as the format writers are.
void Generic_Obj_Writer(TVexaBase& v, const char* path, tag_DXF_DATA* first) {
  uint64_t h = v.MyFile_OpenWrite(path);
  if (!h) {
    ++v.errorCount;
    return;
  }
  v.Start_outFileBuffer();
  v.WriteAllPoints(h, first);
  int base = v.WriteAllFaces(h, first, 0);
  v.WriteAll2DEdges(h, first, base);
  v.Flush_Stop_outFileBuffer(h);
  v.MyFileClose(h);
  if (g_log) {
    g_log->files.push_back(path);
    std::string names;
    for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
      if (l->display) names += l->name;
    g_log->shown.push_back(names);
    g_log->kindSeen = v.exportFileKind;
  }
}

// Opens the output, writes a little and fails.
void Failing_Writer(TVexaBase& v, const char* path, tag_DXF_DATA*) {
  uint64_t h = v.MyFile_OpenWrite(path);
  v.MyFileWrite(h, "partial", 7);
  v.MyFileClose(h);
  ++v.errorCount;
}

void Recording_Writer(TVexaBase& v, const char*, tag_DXF_DATA*) {
  if (g_log) g_log->kindSeen = v.exportFileKind;
}

// A reader for ".rwx" files (kind 20) that builds the three-layer model.
void Test_Reader(TVexaBase& v, const char*) {
  Build_Three_Layer_Model(v);
  v.Put_firstDXF_In_Layers();
}

class SaveTest : public IoTest {
protected:
  void SetUp() override {
    IoTest::SetUp();
    g_log = &log;
    core->dropZerosOut = 1;
  }
  void TearDown() override {
    for (auto& [kind, old] : swapped) Replace_Writer_For_Kind(kind, old);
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
    core->outputType = outputType;
    core->Set_exportFlag();
    core->outNameChosen = 1;
    core->unattendedRun = 1;
    core->Do_Master_Save();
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

  // A format without a writer yet reports it and leaves the user's file alone.
  std::string kept = Write("kept.dxf", "the user's drawing");
  testing::internal::CaptureStderr();  // an unattended save reports on stderr, never in a box
  Save(kept, 0);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(Slurp(kept), "the user's drawing");
  EXPECT_NE(report.find("not supported"), std::string::npos) << report;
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
  core->Clear_Memory();
  core->errorCount = 0;
  Build_Three_Layer_Model(*core);
  core->currentModel->dxfToDxfMode = 1;
  Save((dir / "direct.obj").string(), 12);
  EXPECT_EQ(log.kindSeen, 0);
  EXPECT_EQ(core->exportFileKind, 7);
  EXPECT_EQ(core->outputType, 12);

  // A landscape kind needs an elevation grid.
  core->currentModel->dxfToDxfMode = 0;
  core->quietMode = 1;
  Save((dir / "grid.asc").string(), 38);
  EXPECT_NE(core->errorCount, 0);
}

TEST_F(SaveTest, OneFilePerLayerKeepsFolderCase) {
  Build_Three_Layer_Model(*core);
  core->currentModel->firstLayer->next->next->display = 0;  // C is hidden: no file
  Plug(7, Generic_Obj_Writer);
  std::filesystem::create_directories(dir / "Out Dir");
  my_strcpy(core->inputPath, sizeof core->inputPath, "/somewhere/Model.RWX");
  core->writeOneLayerPerFile = 1;
  core->lessPivotPoint = 1;
  core->currentModel->firstLayer->centerMark[0] = 5;
  Save((dir / "Out Dir" / "Chosen.OBJ").string(), 12);
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_EQ(log.files.size(), 2u);
  EXPECT_EQ(log.files[0], (dir / "Out Dir" / "model-a.obj").string());
  EXPECT_EQ(log.files[1], (dir / "Out Dir" / "model-b.obj").string());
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
            "f 3 2 1\r\n# 1 faces\r\nf 7 6 5 4\r\n# 1 faces\r\nf 8 8 9 9\r\n");

  // "-" only reads; a type without a writer fails; an unknown file fails.
  EXPECT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error), 0);
  std::string dxf = (dir / "m.dxf").string();
  EXPECT_NE(Vexa_Convert(*core, in.c_str(), dxf.c_str(), 0, &totals, &error), 0);
  EXPECT_FALSE(std::filesystem::exists(dxf));
  std::string junk = Write("x.unknown", "???");
  EXPECT_NE(Vexa_Convert(*core, junk.c_str(), out.c_str(), 12, &totals, &error), 0);
  EXPECT_NE(error.find("reading"), std::string::npos);
}
