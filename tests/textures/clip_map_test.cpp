// Clip-map objects: the mask looked for beside each picture, the rectangle's
// size, and whole runs over a sample picture with a generated mask whose
// LightWave objects are read back, with their scenes and the copies they
// refer to.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/picture_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/io_part.h"
#include "model/alloc.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "render/render_part.h"
#include "support/core_file_test.h"
#include "support/corpus.h"
#include "textures/clip_map_paths.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace fs = std::filesystem;

TEST(ClipMapPaths, MasksAreTriedOwnExtensionFirst) {
  const struct {
    const char* ext;
    std::vector<std::string> tried;
  } cases[] = {
      {".png", {".png", ".bmp", ".jpg", ".tga", ".tif", ".iff", ".gif"}},
      {".JPEG", {".jpeg", ".bmp", ".png", ".tga", ".tif", ".iff", ".gif"}},
      {".gif", {".gif", ".bmp", ".jpg", ".png", ".tga", ".tif", ".iff"}},
      {".txt", {}},
  };
  for (const auto& c : cases) {
    const char* out[7] = {};
    const int n = Clip_Map_Mask_Exts(c.ext, out);
    EXPECT_EQ(std::vector<std::string>(out, out + n), c.tried) << c.ext;
  }
}

namespace {

class ClipMapTest : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
    core->confirmClear = 0;
    core->set.tex.clipMapNoMaskCreate = 1;
    my_strcpy(core->clipMapSuffix, sizeof core->clipMapSuffix, "_m");
    core->clipMapObjectSize[0] = 2.0;
    core->set.tex.clipMapUnitsPerPixel = 0;
    core->set.tex.clipMapFileType = 0;
    core->set.tex.clipMapSaveUV = 1;
    core->set.tex.clipMapSavePath = 1;
    core->set.tex.clipMapSelectiveSave = 0;
    core->set.tex.clipMapObjectOverwrite = 1;
    ui.modalResults["MakeClipMapObjectDlg"] = 1;
  }
  void TearDown() override {
    core->Storage().DeleteClipMapPaths();
    CoreFileTest::TearDown();
  }
  void List(const std::vector<std::string>& paths) {
    tag_MY_FILE_PATH** end = &core->clipMapPaths;
    for (const std::string& p : paths) {
      *end = static_cast<tag_MY_FILE_PATH*>(Model_Calloc(1, sizeof(tag_MY_FILE_PATH)));
      my_strcpy((*end)->path, sizeof (*end)->path, p.c_str());
      end = &(*end)->next;
    }
  }
  // The dwarf picture and a mask of its size: white on the left half; ""
  // with the reason in `why` when the corpus lacks the picture.
  std::string Dwarf_With_Mask(int* w, int* h, std::string* why) {
    const std::string sample = Corpus_Path("assimp-test-models/COB/dwarf.jpg", why);
    const fs::path picture = dir / "dwarf.jpg";
    if (sample.empty()) return "";
    fs::copy_file(sample, picture);
    TMy_Bitmap read(1);
    EXPECT_TRUE(core->Pictures().Read_Bitmap(picture.c_str(), &read));
    *w = read.GetWidth(), *h = read.GetHeight();
    TMy_Bitmap mask(1);
    mask.CreateBitmap(*w, *h, pf24bit, bmDIB);
    for (int y = 0; y < *h; ++y)
      for (int x = 0; x < *w; ++x) mask.SetPixel(x, y, x < *w / 2 ? 0xFFFFFF : 0);
    EXPECT_TRUE(core->Pictures().Write_Bitmap((dir / "dwarf_m.png").c_str(), &mask));
    return picture.string();
  }
  tag_DXF_LAYER* Read_Back(const fs::path& lwo) {
    std::string totals, error;
    EXPECT_EQ(Vexa_Convert(*core, lwo.c_str(), "-", 0, &totals, &error, -1), 0) << error;
    return core->currentModel->firstLayer;
  }
};
}  // namespace

TEST_F(ClipMapTest, SampleWithGeneratedMaskReadsBackAsOneTexturedLayer) {
  int w = 0, h = 0;
  std::string why;
  const std::string picture = Dwarf_With_Mask(&w, &h, &why);
  if (picture.empty()) GTEST_SKIP() << why;
  Write("notes.txt", "not a picture");
  core->set.tex.clipMapSaveObject = 0;  // beside the picture
  core->set.tex.clipMapCopy = 0;
  core->set.tex.clipMapSaveLws = 1;
  List({picture, (dir / "dwarf_m.png").string(), (dir / "notes.txt").string()});
  core->Commands().Cm_Make_Clip_Map_Object();

  // The work area is scratch: empty again, the run's state gone.
  EXPECT_EQ(core->currentModel->firstDXF, nullptr);
  EXPECT_EQ(core->Io().clipMapSaving, 0);
  EXPECT_EQ(core->Render().clipMapTextureBitmap, nullptr);
  EXPECT_FALSE(fs::exists(dir / "dwarf_m.lwo")) << "a mask makes no object";
  EXPECT_FALSE(fs::exists(dir / "notes.lwo"));
  ASSERT_TRUE(fs::exists(dir / "dwarf.lwo"));
  // The clip map is the scene's: it loads the object and cuts it with the mask.
  EXPECT_NE(Slurp((dir / "dwarf.lws").string()).find("dwarf_m.png"), std::string::npos);

  tag_DXF_LAYER* layer = Read_Back(dir / "dwarf.lwo");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->next, nullptr);
  EXPECT_STREQ(layer->origLD.textureName, "dwarf");
  EXPECT_STREQ(layer->origLD.textureExt, ".jpg");
  tag_DXF_DATA* chunk = core->currentModel->firstDXF;
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->vertexCount, 4);
  EXPECT_EQ(chunk->faceCount, 2);
  double minX = 1e9, maxX = -1e9, maxZ = -1e9, maxY = -1e9;
  for (int i = 0; i < 4; ++i) {
    const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
    minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
    maxY = std::max(maxY, p->y), maxZ = std::max(maxZ, p->z);
  }
  // 2 units high, as wide as the picture's proportions say; upright.
  EXPECT_NEAR(maxX - minX, 2.0 * w / h, 1e-4);
  EXPECT_NEAR(std::max(maxY, maxZ), 2.0, 1e-4);
}

TEST_F(ClipMapTest, CopiesAreConvertedAndTheObjectNamesThem) {
  int w = 0, h = 0;
  std::string why;
  const std::string picture = Dwarf_With_Mask(&w, &h, &why);
  if (picture.empty()) GTEST_SKIP() << why;
  const fs::path out = dir / "out";
  fs::create_directories(out);
  core->set.tex.clipMapSaveObject = 1;
  my_strcpy(core->Textures().clipMapObjectPath, sizeof core->Textures().clipMapObjectPath, (out.string() + "/").c_str());
  core->set.tex.clipMapCopy = 1;
  core->set.tex.clipMapCopyTexture = 1, core->set.tex.clipMapTextureFormat = 3, core->set.tex.clipMapSaveRgbaPng = 0;
  core->set.tex.clipMapCopyMask = 1, core->set.tex.clipMapMaskFormat = 1, core->set.tex.clipMapNegativeImage = 1;
  core->set.tex.clipMapSaveLws = 1;
  List({picture});
  core->Commands().Cm_Make_Clip_Map_Object();
  EXPECT_TRUE(fs::exists(out / "dwarf.lwo"));
  ASSERT_TRUE(fs::exists(out / "dwarf.png"));
  ASSERT_TRUE(fs::exists(out / "dwarf_m.bmp"));
  // The negative mask: the left half, white in the source, is black now.
  TMy_Bitmap mask(1);
  ASSERT_TRUE(core->Pictures().Read_Bitmap((out / "dwarf_m.bmp").c_str(), &mask));
  EXPECT_EQ(mask.GetPixel(0, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(mask.GetPixel(w - 1, 0) & 0xFFFFFF, 0xFFFFFFu);

  tag_DXF_LAYER* layer = Read_Back(out / "dwarf.lwo");
  ASSERT_NE(layer, nullptr);
  EXPECT_STREQ(layer->origLD.textureExt, ".png");
  EXPECT_NE(Slurp((out / "dwarf.lws").string()).find("dwarf_m.bmp"), std::string::npos);
  EXPECT_EQ(fs::path(layer->origLD.textureDir), fs::path(out.string() + "/"));
}

// A copy that could not be made once went unreported, leaving an object that
// refers to a file that is not there.
TEST_F(ClipMapTest, FailedCopyIsReported) {
  int w = 0, h = 0;
  std::string why;
  const std::string picture = Dwarf_With_Mask(&w, &h, &why);
  if (picture.empty()) GTEST_SKIP() << why;
  core->set.tex.clipMapSaveObject = 1;
  my_strcpy(core->Textures().clipMapObjectPath, sizeof core->Textures().clipMapObjectPath, (dir.string() + "/").c_str());
  core->set.tex.clipMapCopy = 2;
  my_strcpy(core->Textures().clipMapCopyPath, sizeof core->Textures().clipMapCopyPath, (dir.string() + "/missing/").c_str());
  core->set.tex.clipMapCopyTexture = 1, core->set.tex.clipMapTextureFormat = 0;
  core->set.tex.clipMapCopyMask = 0;
  List({picture});
  testing::internal::CaptureStderr();
  core->Commands().Cm_Make_Clip_Map_Object();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("could NOT be written"), std::string::npos) << told;
}

TEST_F(ClipMapTest, RectangleFollowsThePictureSize) {
  tag_DXF_DATA chunk{};
  chunk.vertexCount = 4;
  core->Storage().Alloc_Vertexs(&chunk);
  const struct {
    int perPixel;
    double size, w, h, width, height;
  } cases[] = {{0, 2.0, 200, 100, 4.0, 2.0}, {1, 0.01, 200, 100, 2.0, 1.0}, {0, -1, 0, 50, 1.0 / 50, 1.0}};
  for (const auto& c : cases) {
    core->set.tex.clipMapUnitsPerPixel = c.perPixel;
    core->clipMapObjectSize[0] = c.size;
    core->Textures().SetVerts_ClipMapObject(&chunk, c.w, c.h);
    EXPECT_NEAR(core->Textures().clipMapWidth, c.width, 1e-9) << c.size;
    EXPECT_NEAR(core->Textures().clipMapHeight, c.height, 1e-9) << c.size;
    const tag_FVECTOR* v1 = Get_Vertex(chunk.vertexs, 1);
    const tag_FVECTOR* v3 = Get_Vertex(chunk.vertexs, 3);
    EXPECT_NEAR(v1->x, -c.width / 2, 1e-6);
    EXPECT_NEAR(v1->z, c.height, 1e-6);
    EXPECT_NEAR(v3->x, c.width / 2, 1e-6);
    EXPECT_NEAR(v3->z, 0, 1e-6);
  }
  core->Storage().Free_Vertexs(&chunk);
}

// The scene written beside a new object replaced a file of its name without
// a word, "Overwrite object file" off; with it on, the scene goes with its
// object.
TEST_F(ClipMapTest, TheSceneFollowsTheObjectsOverwrite) {
  TMy_Bitmap picture(1);
  picture.CreateBitmap(4, 2, pf24bit, bmDIB);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, x < 2 ? 0xFFFFFF : 0);
  ASSERT_TRUE(core->Pictures().Write_Bitmap((dir / "tree.png").c_str(), &picture));
  ASSERT_TRUE(core->Pictures().Write_Bitmap((dir / "tree_m.png").c_str(), &picture));
  core->set.tex.clipMapSaveObject = 0;  // beside the picture
  core->set.tex.clipMapCopy = 0;
  core->set.tex.clipMapSaveLws = 1;
  const std::string users = "the user's own scene\n";
  for (const int overwrite : {0, 1}) {
    SCOPED_TRACE(overwrite ? "Overwrite object file" : "no Overwrite object file");
    core->set.tex.clipMapObjectOverwrite = overwrite;
    fs::remove(dir / "tree.lwo");
    Write("tree.lws", users);
    List({(dir / "tree.png").string()});
    testing::internal::CaptureStderr();
    core->Commands().Cm_Make_Clip_Map_Object();
    const std::string told = testing::internal::GetCapturedStderr();
    core->Storage().DeleteClipMapPaths();
    EXPECT_TRUE(fs::exists(dir / "tree.lwo"));
    EXPECT_EQ(Slurp((dir / "tree.lws").string()) == users, !overwrite);
    EXPECT_EQ(told.find((dir / "tree.lws").string() + "\nThe scene exists already") != std::string::npos, !overwrite)
        << told;
  }
  EXPECT_NE(Slurp((dir / "tree.lws").string()).find("LoadObjectLayer 1 " + (dir / "tree.lwo").string()), std::string::npos);
}

// The save loop silences its boxes, so a window run said on stderr only that
// a file could not be written or a scene was kept, and looked as if all had
// gone well. In the window the run says it once at the end, in one box
// headed by the files, once the scratch object is gone; a quiet run says it
// on stderr only.
TEST_F(ClipMapTest, AWindowRunSaysOnceWhatItCouldNotWriteOrKept) {
  TMy_Bitmap picture(1);
  picture.CreateBitmap(4, 2, pf24bit, bmDIB);
  ASSERT_TRUE(core->Pictures().Write_Bitmap((dir / "tree.png").c_str(), &picture));
  const std::string lws = (dir / "tree.lws").string(), missing = (dir / "missing").string() + "/";
  const struct {
    const char* name;
    int copy, overwrite;  // copy 2: into a folder that is not there
    std::string objects, said;
  } cases[] = {
      {"a copy not written", 2, 1, dir.string() + "/", missing + "tree.png: The clip map file could NOT be written."},
      {"a scene kept", 0, 0, dir.string() + "/", lws + ": The scene exists already, and \"Overwrite object file\" is off"},
      {"an object not written", 0, 1, missing, missing + "tree.lwo: Can NOT write to this disk."},
  };
  core->set.tex.clipMapSaveObject = 1;
  my_strcpy(core->Textures().clipMapCopyPath, sizeof core->Textures().clipMapCopyPath, missing.c_str());
  core->set.tex.clipMapCopyTexture = 1, core->set.tex.clipMapTextureFormat = 0, core->set.tex.clipMapCopyMask = 0;
  core->set.tex.clipMapSaveLws = 1;
  for (const auto& c : cases) {
    for (const int quiet : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (quiet ? ", quiet" : ", in the window"));
      core->quietMode = quiet;
      core->set.tex.clipMapCopy = c.copy;
      core->set.tex.clipMapObjectOverwrite = c.overwrite;
      my_strcpy(core->Textures().clipMapObjectPath, sizeof core->Textures().clipMapObjectPath, c.objects.c_str());
      fs::remove(dir / "tree.lwo");
      Write("tree.lws", "the user's own scene\n");
      List({(dir / "tree.png").string()});
      ui.messages.clear();
      // The box stands over the emptied work area, not the scratch object.
      int scratchUnderBox = 0;
      ui.duringMessage = [&] { scratchUnderBox += core->currentModel->firstDXF != nullptr; };
      testing::internal::CaptureStderr();
      core->Commands().Cm_Make_Clip_Map_Object();
      const std::string told = testing::internal::GetCapturedStderr();
      ui.duringMessage = nullptr;
      core->Storage().DeleteClipMapPaths();
      EXPECT_EQ(scratchUnderBox, 0);
      EXPECT_EQ(fs::exists(dir / "tree.lwo"), c.objects != missing);
      std::vector<FakeMessage> boxes;
      for (const FakeMessage& m : ui.messages)
        if (m.title == "Make Clip Map Object") boxes.push_back(m);
      if (quiet) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_NE(told.find(c.said.substr(c.said.find(": ") + 2)), std::string::npos) << told;
        continue;
      }
      ASSERT_EQ(boxes.size(), 1u) << told;
      EXPECT_EQ(boxes[0].text.rfind("Said while saving the clip map objects:\n", 0), 0u) << boxes[0].text;
      EXPECT_NE(boxes[0].text.find(c.said), std::string::npos) << boxes[0].text;
    }
  }
}
