// A drawing read in the DXF-to-DXF mode and written back: releases, kept
// entity kinds, selections and the header.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "dxf_fixture.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "support/corpus.h"

namespace {

std::string Drawing() {
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n2\n" +
      Dxf({{0, "LTYPE"}, {2, "CONTINUOUS"}, {70, "64"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0"}}) +
      Dxf({{0, "LTYPE"}, {2, "DASHED"}, {70, "64"}, {3, "__ __"}, {72, "65"}, {73, "2"}, {40, "0.75"}, {49, "0.5"},
           {49, "-0.25"}}) +
      "0\nENDTAB\n0\nTABLE\n2\nLAYER\n70\n3\n" +
      Dxf({{0, "LAYER"}, {2, "L"}, {70, "0"}, {62, "3"}, {6, "CONTINUOUS"}}) +
      Dxf({{0, "LAYER"}, {2, "I"}, {70, "0"}, {62, "4"}, {6, "CONTINUOUS"}}) +
      Dxf({{0, "LAYER"}, {2, "0"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}}) + "0\nENDTAB\n0\nTABLE\n2\nSTYLE\n70\n1\n" +
      Dxf({{0, "STYLE"}, {2, "ROMANS"}, {70, "0"}, {40, "0"}, {41, "1"}, {50, "0"}, {71, "0"}, {42, "2.5"},
           {3, "romans.shx"}, {4, ""}}) +
      "0\nENDTAB\n0\nENDSEC\n";
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n" +
                             Dxf({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "2"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                             Line("0") + Dxf({{0, "ENDBLK"}, {8, "0"}}) +
                             Dxf({{0, "BLOCK"}, {8, "0"}, {2, "C"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                             Face3("0", true) + Dxf({{0, "ENDBLK"}, {8, "0"}}) + "0\nENDSEC\n";
  auto attrib = [](const char* tag, const char* value) {
    return Dxf({{0, "ATTRIB"}, {8, "I"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "1"}, {1, value}, {2, tag}, {70, "0"}});
  };
  std::string polyface = Dxf({{0, "POLYLINE"}, {8, "L"}, {66, "1"}, {70, "64"}, {71, "3"}, {72, "1"}});
  for (int k = 0; k < 3; ++k)
    polyface += Dxf({{0, "VERTEX"}, {8, "L"}, {10, std::to_string(k)}, {20, std::to_string(k * k)}, {30, "1"},
                     {70, "192"}});
  polyface += Dxf({{0, "VERTEX"}, {8, "L"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, "1"}, {72, "2"},
                   {73, "-3"}}) +
              Dxf({{0, "SEQEND"}, {8, "L"}});
  const std::string entities =
      Dxf({{0, "LINE"}, {8, "L"}, {6, "DASHED"}, {10, "0"}, {20, "0"}, {30, "5"}, {11, "1"}, {21, "1"}, {31, "5"}}) +
      Dxf({{0, "3DLINE"}, {8, "L"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "2"}}) +
      Dxf({{0, "INSERT"}, {8, "I"}, {66, "1"}, {2, "B"}, {10, "5"}, {20, "0"}, {30, "0"}}) + attrib("T1", "one") +
      attrib("T2", "two") + Dxf({{0, "SEQEND"}, {8, "I"}}) +
      Dxf({{0, "TEXT"}, {8, "L"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {1, "Hello"}, {7, "ROMANS"}}) +
      polyface + Dxf({{0, "INSERT"}, {8, "L"}, {2, "C"}, {10, "9"}, {20, "0"}, {30, "0"}});
  return tables + blocks + Entities(entities);
}

class DxfKeptTest : public DxfTest {
 protected:
  void SetUp() override {
    DxfTest::SetUp();
    core->set.dxf.dxfLineEnd = 1;
    core->exportFileKind = kKindDxf;
    core->set.out.outputType = kOutDxf;
    core->currentModel->dxfToDxfMode = 1;
    ASSERT_EQ(Read(Drawing()), 0);
    ASSERT_EQ(core->currentModel->dxfToDxfMode, 1);
  }
  void TearDown() override {
    core->currentModel->dxfToDxfMode = 0;
    DxfTest::TearDown();
  }
  std::string Save(int release, const char* name = "kept.dxf") {
    core->set.out.dxfRelease = release;
    const std::string path = (dir / name).string();
    core->errorCount = 0;
    rwdxf->Write_DXF_File(path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0);
    return Lf(Slurp(path));
  }
  // The entity that starts with `head`, up to the next group 0.
  static std::string Entity(const std::string& text, const std::string& head, size_t from = 0) {
    const size_t at = text.find(head, from);
    if (at == std::string::npos) return "";
    const size_t end = text.find("\n  0\n", at + head.size() - 1);
    return text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
  int HeaderIndex(const char* name) {
    for (int i = 1; i < kDxfHeaderRows; ++i)
      if (rwdxf->headerNames[i] && std::strcmp(rwdxf->headerNames[i], name) == 0) return i;
    return 0;
  }
};
}  // namespace

TEST_F(DxfKeptTest, SavingTwiceGivesTheSameFile) {
  for (int release : {0, 1, 2}) {
    const std::string a = Save(release, "a.dxf"), b = Save(release, "b.dxf");
    EXPECT_EQ(a, b) << release;
    EXPECT_NE(a.find("  0\nTEXT\n"), std::string::npos);
  }
}

TEST_F(DxfKeptTest, ReleasesDecideElevationLinesAndPolyfaces) {
  const std::string r0 = Save(0), r1 = Save(1), r2 = Save(2);
  const std::string line = "  0\nLINE\n  8\nL\n";
  // Release 10 flat: the common z becomes the elevation.
  EXPECT_EQ(Entity(r0, line),
            line + "  6\nDASHED\n 38\n5.000000\n 10\n0.000000\n 20\n0.000000\n 11\n1.000000\n 21\n1.000000\n");
  EXPECT_EQ(Entity(r1, line), line + "  6\nDASHED\n 10\n0.000000\n 20\n0.000000\n 30\n5.000000\n 11\n1.000000\n 21\n"
                                     "1.000000\n 31\n5.000000\n");
  EXPECT_EQ(Count(r0, "  0\n3DLINE\n"), 1);
  EXPECT_EQ(Count(r2, "  0\n3DLINE\n"), 0);
  EXPECT_EQ(Count(r2, "  0\nLINE\n"), 3);  // the line, the 3D line and the block's line
  // A polyface mesh only for Release 11+, its face keeping the invisible edge.
  EXPECT_EQ(Count(r1, " 70\n    64\n"), Count(r1, "  0\nLTYPE\n"));
  EXPECT_NE(r2.find(" 70\n   128\n 71\n     1\n 72\n     2\n 73\n    -3\n 74\n     0\n"), std::string::npos) << r2;
}

TEST_F(DxfKeptTest, InsertAttributesEndWithSeqendOrGoWithTheirKind) {
  std::string text = Save(1);
  const size_t insert = text.find("  0\nINSERT\n  8\nI\n");
  ASSERT_NE(insert, std::string::npos) << text;
  const size_t a1 = text.find("  0\nATTRIB\n", insert), a2 = text.find("  0\nATTRIB\n", a1 + 1);
  const size_t seqend = text.find("  0\nSEQEND\n  8\nI\n", insert);
  EXPECT_NE(Entity(text, "  0\nINSERT\n  8\nI\n").find(" 66\n     1\n"), std::string::npos);
  EXPECT_TRUE(insert < a1 && a1 < a2 && a2 < seqend && seqend != std::string::npos);
  EXPECT_EQ(text.find("  0\nTEXT\n", insert), seqend + 17);

  core->set.dxf.dxfEntityKinds = 31 - 8;
  text = Save(1);
  EXPECT_EQ(Entity(text, "  0\nINSERT\n  8\nI\n").find(" 66\n"), std::string::npos);
  EXPECT_EQ(Count(text, "ATTRIB"), 0);
  EXPECT_EQ(Count(text, "  0\nSEQEND\n  8\nI\n"), 0);
}

TEST_F(DxfKeptTest, SelectionsAndSectionsAreObeyed) {
  tag_OBJECT_DATA* m = core->currentModel;
  std::string text = Save(1);
  EXPECT_EQ(Count(text, "  0\nBLOCK\n"), 2);
  EXPECT_NE(text.find("  7\nROMANS\n"), std::string::npos);
  EXPECT_NE(text.find("  6\nDASHED\n"), std::string::npos);

  // The attributes of an INSERT on a layer that is off go with it.
  LayerNamed("I")->display = 0;
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
    if (std::strcmp(b->name, "C") == 0) b->selected = 0;
  for (tag_DXF_STYLE* s = m->firstStyle; s; s = s->next) s->used = 0;
  for (tag_DXF_LTYPE* t = m->firstLineType; t; t = t->next)
    if (std::strcmp(t->name, "DASHED") == 0) t->used = 0;
  text = Save(1);
  EXPECT_EQ(Count(text, "  0\nINSERT\n"), 0);
  EXPECT_EQ(Count(text, "ATTRIB"), 0);
  EXPECT_EQ(Count(text, "  0\nBLOCK\n"), 1);
  EXPECT_EQ(Count(text, "  0\nSTYLE\n"), 0);
  EXPECT_EQ(Count(text, "\n  7\n"), 0);
  EXPECT_EQ(Count(text, "DASHED"), 0);
  EXPECT_NE(Entity(text, "  0\nLINE\n  8\nL\n").find("  6\nCONTINUOUS\n"), std::string::npos);

  // An INSERT of a block left out because the block's layer is off would
  // name a block the file does not define: it is left out too.
  LayerNamed("I")->display = 1;
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) b->selected = 1;
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) b->layer->display = 0;
  text = Save(1);
  EXPECT_EQ(Count(text, "  0\nBLOCK\n"), 0);
  EXPECT_EQ(Count(text, "  0\nINSERT\n"), 0);
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) b->layer->display = 1;

  // Entities only: no INSERT and no style names.
  LayerNamed("I")->display = 1;
  for (tag_DXF_STYLE* s = m->firstStyle; s; s = s->next) s->used = 1;
  core->set.dxf.dxfSections = 0;
  text = Save(1);
  EXPECT_EQ(Count(text, "  0\nINSERT\n"), 0);
  EXPECT_EQ(Count(text, "  7\nROMANS\n"), 0);
  EXPECT_EQ(Count(text, "SECTION"), 1);
}

// A DIMENSION names its block in group 2: written empty, readers drop the
// dimension for want of its block.
TEST_F(DxfKeptTest, DimensionKeepsItsBlockName) {
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n" +
                             Dxf({{0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                             Line("0") + Dxf({{0, "ENDBLK"}, {8, "0"}}) + "0\nENDSEC\n";
  core->currentModel->dxfToDxfMode = 1;
  ASSERT_EQ(Read(blocks + Entities(Line("0") + Dxf({{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {10, "1"}, {20, "0"},
                                                    {30, "0"}, {70, "0"}, {1, ""}}))),
            0);
  core->set.dxf.dxfEntityKinds = 31;
  const std::string text = Save(2);
  EXPECT_NE(text.find("  0\nBLOCK\n  8\n0\n  2\n*D1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  0\nDIMENSION\n  8\n0\n  2\n*D1\n"), std::string::npos) << text;
}

TEST_F(DxfKeptTest, HeaderHoldsTheSelectedVariablesOfTheRelease) {
  std::fill(std::begin(rwdxf->headerSelect), std::end(rwdxf->headerSelect), 0);
  core->set.dxf.dxfSections = 2;
  EXPECT_EQ(Count(Save(1), "HEADER"), 0);  // nothing selected
  for (const char* name : {"$ACADVER", "$FLATLAND", "$HANDSEED", "$EXTMIN", "$TILEMODE", "$TDCREATE"})
    rwdxf->headerSelect[HeaderIndex(name)] = 1;
  tag_DXF_HEADER_ATTRIBUTE value;
  value.xyz[0] = 1, value.xyz[1] = 2, value.xyz[2] = 3;
  rwdxf->Set_DXF_Header_Value(&rwdxf->header, HeaderIndex("$EXTMIN"), &value);
  value.real = 2451545.5;
  rwdxf->Set_DXF_Header_Value(&rwdxf->header, HeaderIndex("$TDCREATE"), &value);
  core->set.out.vertOutPrecision = 1;
  const std::string r1 = Save(1), r2 = Save(2);
  EXPECT_EQ(r1.rfind("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n", 0), 0u) << r1;
  EXPECT_NE(r1.find("  9\n$EXTMIN\n 10\n1.0\n 20\n2.0\n  9\n"), std::string::npos) << r1;
  EXPECT_NE(r2.find("  9\n$EXTMIN\n 10\n1.0\n 20\n2.0\n 30\n3.0\n"), std::string::npos) << r2;
  EXPECT_NE(r1.find("  9\n$TDCREATE\n 40\n2451545.5000000000\n"), std::string::npos) << r1;
  EXPECT_NE(r1.find("  9\n$HANDSEED\n  5\n0\n"), std::string::npos);
  EXPECT_NE(r1.find("  9\n$FLATLAND\n 70\n     0\n"), std::string::npos);
  EXPECT_EQ(Count(r2, "$FLATLAND"), 0);
  EXPECT_EQ(Count(r1, "$TILEMODE"), 0);
  EXPECT_EQ(Count(r2, "$TILEMODE"), 1);
  EXPECT_NE(Save(0).find("  9\n$FLATLAND\n 70\n     1\n"), std::string::npos);
  core->set.dxf.dxfSections = 1;
  EXPECT_EQ(Count(Save(1), "HEADER"), 0);
}

TEST_F(DxfKeptTest, CorpusDrawingSavedTwiceIsTheSame) {
  CORPUS_PATH_OR_SKIP(path, "public-samples/dxf/uncommon_r2018.dxf");
  core->Storage().Free_All_Blocks();
  Clear();
  core->currentModel->dxfToDxfMode = 1;
  core->errorCount = 0;
  rwdxf->Read_DXF_File(path.c_str());
  ASSERT_EQ(core->errorCount, 0);
  for (int release : {1, 2}) {
    const std::string a = Save(release, "a.dxf");
    EXPECT_EQ(a, Save(release, "b.dxf"));
    EXPECT_GT(a.size(), 1000u);
  }
}

// A kept drawing has no vertices to measure: the master save (File > Save)
// used to stop at "Object has zero width, height and depth".
TEST_F(DxfKeptTest, MasterSaveWritesTheKeptRecordsWhateverTheOutputType) {
  const std::string path = (dir / "saved.obj").string();
  ASSERT_TRUE(my_strcpy(core->outputPath, sizeof core->outputPath, path.c_str()));
  core->quietMode = 0;
  core->unattendedRun = 1;
  core->Io().outNameChosen = 1;
  core->set.out.outputType = kOutObj;
  core->Set_exportFlag();
  testing::internal::CaptureStderr();
  core->Io().Do_Master_Save();
  const std::string said = testing::internal::GetCapturedStderr();
  core->Io().outNameChosen = 0;
  EXPECT_EQ(core->errorCount, 0) << said;
  EXPECT_EQ(said.find("zero width"), std::string::npos) << said;
  EXPECT_EQ(core->set.out.outputType, kOutObj);
  const std::string text = Lf(Slurp(path));
  EXPECT_EQ(Count(text, "  0\nINSERT\n"), 2) << text;
  EXPECT_EQ(Count(text, "  0\nATTRIB\n"), 2) << text;
  // A drawing whose layers are all hidden has nothing to write.
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) l->display = 0;
  testing::internal::CaptureStderr();
  core->Io().outNameChosen = 1;
  core->Io().Do_Master_Save();
  core->Io().outNameChosen = 0;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("zero width"), std::string::npos);
  EXPECT_NE(core->errorCount, 0);
}

// vexa_convert with the input type "_DXF To DXF" used to fail on every
// drawing: the after-read set-up freed the kept blocks and the layers, which
// hold no vertices. Now the DXF output holds the kept records (the same file
// from two runs), and the drawing is built as an ordinary read builds it,
// divided by colour or not: the same totals and the same OBJ file. Converting
// used to lose 3D faces that collapse to lines (welded twice) and the outline
// of a block inserted with attributes (its block was not welded before the
// copy).
TEST_F(DxfKeptTest, KeptReadThroughTheConverterWritesRecordsAndBuildsAnOrdinaryRead) {
  CORPUS_PATH_OR_SKIP(corpus, "");
  std::vector<std::string> inputs;
  for (const char* folder : {"public-samples/dxf", "assimp-test-models/DXF"})
    for (const std::string& file : Corpus_Files(folder))
      if (std::filesystem::path(file).extension() == ".dxf") inputs.push_back(corpus + "/" + file);
  ASSERT_GE(inputs.size(), 6u);
  const std::string a = (dir / "a.dxf").string(), b = (dir / "b.dxf").string();
  const std::string objA = (dir / "a.obj").string(), objB = (dir / "b.obj").string();
  // The OBJ text without the line naming its material file.
  auto obj = [](const std::string& path) {
    std::string text = Slurp(path);
    const size_t at = text.find("mtllib ");
    if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
    return text;
  };
  core->set.out.saveLines = 1;
  for (int divide : {0, 1}) {
    core->set.dxf.dxfDivide = divide;
    for (const std::string& in : inputs) {
      std::string ordinary, kept, again, error;
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", kOutDxf, &ordinary, &error, kInDxf), 0) << error;
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), a.c_str(), kOutDxf, &kept, &error, kInDxfToDxf), 0) << error;
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), b.c_str(), kOutDxf, &again, &error, kInDxfToDxf), 0) << error;
      const std::string text = Slurp(a);
      EXPECT_EQ(text, Slurp(b)) << in;
      EXPECT_EQ(kept, again) << in;
      EXPECT_NE(text.find("ENTITIES"), std::string::npos) << in;
      const std::string name = std::filesystem::path(in).filename().string();
      if (name == "AC1003_LINE_Example.dxf") {
        EXPECT_EQ(Count(Lf(text), "  0\nARC\n"), 9);  // kept, not built
      }
      EXPECT_EQ(kept, ordinary) << in << divide;
      // OBJ writes faces and lines, not points.
      if (ordinary.find(" edges=0 ") != std::string::npos) continue;
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), objA.c_str(), kOutObj, &ordinary, &error, kInDxf), 0) << error;
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), objB.c_str(), kOutObj, &kept, &error, kInDxfToDxf), 0) << error;
      EXPECT_EQ(obj(objA), obj(objB)) << in << divide;
      EXPECT_EQ(Slurp((dir / "a.mtl").string()), Slurp((dir / "b.mtl").string())) << in << divide;
    }
  }
}
