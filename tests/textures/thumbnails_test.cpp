// Thumbnails of a folder of models and pictures of the view, drawn off
// screen and read back from the files written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion.h"
#include "app/picture_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/io_part.h"
#include "mainwindow/startup_runs.h"
#include "model/mystring.h"
#include "platform/gl/gl_surface.h"
#include "platform/vcl/simulate.h"
#include "platform/win32/messages.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/vexaogl.h"
#include "support/corpus.h"
#include "support/dialog_test.h"
#include "support/fake_ui.h"
#include "support/files.h"
#include "support/rlimits.h"
#include "textures/forms/thumbnail_dialogs.h"
#include "textures/texture_settings.h"
#include "textures/thumbnail_size.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"

namespace fs = std::filesystem;

namespace {

// A 2 x 2 picture of 24 bits.
std::string Tiny_Bmp() {
  std::string bmp = "BM";
  for (const uint32_t v : {70u, 0u, 54u, 40u, 2u, 2u}) bmp.append(reinterpret_cast<const char*>(&v), 4);
  return bmp + std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0') +
         std::string("\xff\x00\x00\x00\xff\x00\0\0\x00\x00\xff\xff\xff\xff\0\0", 16);
}

std::string Read_Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Posts Esc once the first model's picture is written, as a user pressing
// it while the batch runs.
class EscUi : public FakeUi {
public:
  bool escAfterFirst = false;
  void Trace(const char* what) override {
    FakeUi::Trace(what);
    if (escAfterFirst && vexa && vexa->Render().thumbLastPath[0]) {
      escAfterFirst = false;
      PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
    }
  }
};

class Thumbnails : public testing::Test {
protected:
  static constexpr int kViewWidth = 800, kViewHeight = 600;

  // The suites whose models are files of the corpus.
  virtual bool Needs_Corpus() const { return true; }
  void SetUp() override {
    if (Needs_Corpus()) {
      CORPUS_PATH_OR_SKIP(found, "assimp-test-models");
      models = found;
    }
    root = fs::temp_directory_path() / ("vexa_thumbs_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "in");
    fs::create_directories(root / "out");
    core = new TVexaBase;
    core->quietMode = 1;
    std::string why;
    gl = TGLContext::CreateMemory(kViewWidth, kViewHeight, &why);
    ASSERT_TRUE(gl) << why;
    core->View().viewAreaWidth = kViewWidth;
    core->View().viewAreaHeight = kViewHeight;
    ASSERT_EQ(vexaogl->Init(&gl->Main()), 1);
    core->openGLStarted = 1;
    core->set.render.useOgl = 1;
    core->colorMap[272][0] = core->colorMap[272][1] = core->colorMap[272][2] = 0;
    for (int k : {7, 8, 29}) core->Io().thumbKinds[k] = 1;
    my_strcpy(core->Render().thumbInputPath, 260, (root / "in").string().append("/").c_str());
    my_strcpy(core->Render().thumbOutputPath, 260, (root / "out").string().append("/").c_str());
    core->set.tex.thumbnailSaveSelected = 1;
    core->set.tex.thumbnailSizeMode = 1;
    core->set.tex.thumbnailSize = 128;
    core->set.tex.thumbnailOverwrite = 1;
    core->Render().thumbCommandLine = 1;
  }
  void TearDown() override {
    if (core) {
      vexaogl->CloseContext();
      core->Close_vexabase();
      delete core;
      vexa = nullptr;
    }
    gl.reset();
    fs::remove_all(root);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  fs::path models;  // the corpus's models
  void CopyModels() {
    fs::copy_file(models / "STL/Spider_ascii.stl", root / "in/Spider_ascii.stl");
    fs::copy_file(models / "OBJ/cube_usemtl.obj", root / "in/cube_usemtl.obj");
    fs::copy_file(models / "OBJ/cube_usemtl.mtl", root / "in/cube_usemtl.mtl");
    fs::copy_file(models / "XGL/sphere_with_mat_gloss_10pc.zgl", root / "in/sphere_with_mat_gloss_10pc.zgl");
    std::FILE* f = std::fopen((root / "in/notes.txt").c_str(), "w");
    std::fputs("not a model\n", f);
    std::fclose(f);
  }
  // Reads a picture back: its size and the share of pixels that are not
  // background. A model may bring its own background colour (XGL does), so
  // the top-right corner, where neither model nor axes reach, gives it.
  struct Picture {
    int width = 0, height = 0;
    double covered = 0;
  };
  Picture ReadBack(const fs::path& path) {
    TMy_Bitmap b(1);
    Picture p;
    if (!core->Pictures().Read_Bitmap(path.c_str(), &b)) return p;
    p.width = b.GetWidth(), p.height = b.GetHeight();
    const uint32_t back = b.GetPixel(p.width - 1, 0);
    auto differs = [back](uint32_t c, int shift) {
      return std::abs(int((c >> shift) & 0xFF) - int((back >> shift) & 0xFF)) > 24;
    };
    int lit = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const uint32_t c = b.GetPixel(x, y);
        if (differs(c, 0) || differs(c, 8) || differs(c, 16)) ++lit;
      }
    p.covered = double(lit) / (p.width * p.height);
    return p;
  }
  // The model of `path` read and shown in the view, the window's user at it.
  void Show_For_Save_View(const fs::path& path) {
    std::string error;
    ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, nullptr, &error), 0) << error;
    core->View().aka_Open_Viewer();
    core->View().aka_View_3D();
    core->quietMode = 0;
    core->Render().thumbCommandLine = 0;
  }
  int Count(const char* extension) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(root / "out")) n += e.path().extension() == extension;
    return n;
  }
  EscUi ui;
  TVexaBase* core = nullptr;
  std::unique_ptr<TGLContext> gl;
  fs::path root;
};

TEST_F(Thumbnails, BatchWritesOnePicturePerModelInEachFormat) {
  CopyModels();
  const struct {
    int format;
    const char* extension;
  } formats[] = {{2, ".png"}, {1, ".jpg"}, {0, ".bmp"}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.extension);
    core->set.tex.thumbnailFormat = f.format;
    core->Commands().Cm_Batch_Create_Thumbnails();
    ASSERT_EQ(Count(f.extension), 3);
    for (const char* model : {"Spider_ascii", "cube_usemtl", "sphere_with_mat_gloss_10pc"}) {
      SCOPED_TRACE(model);
      const Picture p = ReadBack(root / "out" / (std::string(model) + f.extension));
      EXPECT_EQ(p.width, 128);
      EXPECT_EQ(p.height, 96);
      EXPECT_GT(p.covered, 0.02);
      EXPECT_LT(p.covered, 0.90);
    }
  }
  // The batch leaves the work area empty and its switches as they were.
  EXPECT_EQ(core->currentModel->firstDXF, nullptr);
  EXPECT_EQ(core->quietMode, 1);
  EXPECT_EQ(core->unattendedRun, 0);
}

// -tn stopped at the first picture that was there and said nothing, a
// second model of one base name stopped it too or, with -ow, replaced the
// first one's picture, and it exited 0 whatever it left undone. Each row
// with and without -ow: every other model gets its picture, each one
// without is named, and the exit status says whether all were made.
TEST(ThumbnailRuns, EveryModelGetsItsPictureOrIsNamedAndTheStatusSaysSo) {
  const char kSquare[] = "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1 2 3\n";
  const char kTriangle[] = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 1\n"
                           "endloop\nendfacet\nendsolid t\n";
  // A model whose texture a.bmp, a 2 x 2 picture, lies beside it.
  const char kTextured[] = "mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 1\nvt 0 0\nvt 1 0\nvt 1 1\nusemtl wood\nf 1/1 2/2 3/3\n";
  const std::string bmp = Tiny_Bmp();
  const std::string user = "the user's own";
  const struct {
    const char* row;
    std::vector<std::pair<std::string, std::string>> models;
    const char* there;  // a file of the user's where a picture goes
    const std::string& thereBytes;
    bool intoSource;    // the pictures go into the models' own folder
    std::vector<std::string> made;
    std::vector<std::string> named;  // what is said of each model left without one
  } rows[] = {
      {"a picture there", {{"a.obj", kSquare}, {"b.obj", kSquare}, {"c.obj", kSquare}}, "b.bmp", user, false,
       {"a.bmp", "c.bmp"}, {"b.obj: its picture ", "b.bmp exists, and \"Overwrite\" is off: it was left as it was"}},
      {"one base name twice", {{"m.obj", kSquare}, {"m.stl", kTriangle}, {"z.obj", kSquare}}, nullptr, user, false,
       {"m.bmp", "z.bmp"}, {"m.stl: its picture ", "m.bmp is made from ", "m.obj in this run"}},
      {"a model that cannot be read", {{"a.obj", kSquare}, {"bad.obj", "not a model\n"}, {"c.obj", kSquare}}, nullptr,
       user, false, {"a.bmp", "c.bmp"}, {"bad.obj: "}},
      {"into the models' folder, over a texture they read",
       {{"a.obj", kTextured}, {"a.mtl", "newmtl wood\nmap_Kd a.bmp\n"}, {"c.obj", kSquare}}, "a.bmp", bmp, true,
       {"c.bmp"}, {"a.obj: its picture ", "a.bmp would replace a file this run reads"}},
  };
  for (const auto& r : rows) {
    for (const bool overwrite : {false, true}) {
      SCOPED_TRACE(std::string(r.row) + (overwrite ? ", -ow" : ""));
      const fs::path root = fs::temp_directory_path() / ("vexa_tn_" + std::to_string(::getpid()));
      const fs::path in = root / "in", out = r.intoSource ? in : root / "out";
      fs::remove_all(root);
      fs::create_directories(in);
      fs::create_directories(out);
      for (const auto& [name, bytes] : r.models) std::ofstream(in / name, std::ios::binary) << bytes;
      if (r.there) std::ofstream(out / r.there, std::ios::binary) << r.thereBytes;
      std::vector<std::string> args = {"-tn", "-s", in.string(), "-d", out.string(), "-obj",
                                       "-stl", "-bm", "bmp", "-size", "64", "64"};
      if (overwrite) args.push_back("-ow");
      FakeUi ui;
      testing::internal::CaptureStderr();
      int status;
      {
        TVexaBase core;
        status = Run_Thumbnails(core, args);
        core.Close_vexabase();
      }
      vexa = nullptr;
      const std::string said = testing::internal::GetCapturedStderr();
      for (const std::string& made : r.made) EXPECT_GT(fs::file_size(out / made), 100u) << made << said;
      // The second model of a base name never replaces the first one's
      // picture, nor a picture a model of the run reads, -ow or not.
      const bool kept = r.there && (!overwrite || r.intoSource);
      if (r.there) {
        EXPECT_EQ(Read_Bytes(out / r.there) == r.thereBytes, kept) << said;
      }
      const bool allMade = r.there && !kept;
      EXPECT_EQ(status, allMade ? 0 : 1) << said;
      if (!allMade) {
        for (const std::string& part : r.named) EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
      }
      fs::remove_all(root);
    }
  }
}

// Save View as Bitmap with Overwrite off: the save box asked to replace
// the file, was told Yes, and wrote nothing; with Original Folder nothing
// was written either, and nothing said. A Yes replaces; a refusal says why.
TEST_F(Thumbnails, SaveViewAsBitmapReplacesOnYesAndSaysWhyItWritesNothing) {
  fs::copy_file(models / "STL/Spider_ascii.stl", root / "in/spider.stl");
  Show_For_Save_View(root / "in/spider.stl");
  core->set.tex.thumbnailFormat = 2;
  core->set.tex.thumbnailOverwrite = 0;
  const fs::path chosen = root / "out/view.png", beside = root / "in/spider.png";
  for (const fs::path& p : {chosen, beside}) std::ofstream(p) << "old";
  // Select Folder: the box's question, answered Yes.
  core->set.tex.thumbnailSaveSelected = 1;
  ui.saveAnswers = {chosen.string()};
  ui.answers = {IDYES};
  ui.messages.clear();
  EXPECT_EQ(core->Render().Write_Thumbnail_Image(0), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Do you want to replace it?"), std::string::npos);
  EXPECT_EQ(ReadBack(chosen).width, 128) << "the picture replaced the file";
  // Original Folder: nobody was asked, so the file stays, and the reason is said.
  core->set.tex.thumbnailSaveSelected = 0;
  ui.messages.clear();
  EXPECT_EQ(core->Render().Write_Thumbnail_Image(0), 0);
  EXPECT_EQ(fs::file_size(beside), 3u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            beside.string() + "\nThe picture exists already, and \"Overwrite\" is off: nothing was written.");
}

// Save View as Bitmap, Original Folder, BMP and Overwrite ticked wrote its
// screenshot over the picture the model was read from.
class ThumbnailsOfOwnFiles : public Thumbnails {
 protected:
  bool Needs_Corpus() const override { return false; }
};

// The window's Batch Create Thumbnails cleared unsaved work without the
// question Batch Convert asks; it goes on past a model it leaves without a
// picture and names each one once, at the end.
TEST_F(ThumbnailsOfOwnFiles, TheWindowsRunAsksBeforeItClearsAndNamesTheModelsLeftWithoutAPicture) {
  const char kSquare[] = "v 0 0 0\nv 1 0 0\nv 1 1 1\nf 1 2 3\n";
  std::ofstream(root / "in/a.obj") << kSquare;
  std::ofstream(root / "in/b.obj") << kSquare;
  std::ofstream(root / "in/bad.obj") << "not a model\n";
  std::ofstream(root / "in/c.obj") << kSquare;
  const std::string user = "the user's own";
  std::ofstream(root / "out/b.bmp") << user;
  Show_For_Save_View(root / "in/a.obj");
  core->set.tex.thumbnailFormat = 0;
  core->set.tex.thumbnailOverwrite = 0;
  ui.modalResults["ThumbnailBatchDlg"] = 1;
  my_strcpy(core->currentModel->firstLayer->name, sizeof core->currentModel->firstLayer->name, "renamed");
  // With no kind of model chosen nothing would run: nothing is asked.
  auto& kinds = core->Io().thumbKinds;
  const auto chosen = std::vector<int>(std::begin(kinds), std::end(kinds));
  std::fill(std::begin(kinds), std::end(kinds), 0);
  ui.messages.clear();
  core->Commands().Cm_Batch_Create_Thumbnails();
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
  ASSERT_NE(core->currentModel->firstLayer, nullptr);
  std::copy(chosen.begin(), chosen.end(), std::begin(kinds));
  ui.answers = {IDNO};
  ui.messages.clear();
  core->Commands().Cm_Batch_Create_Thumbnails();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Do you want to CLEAR your work?");
  ASSERT_NE(core->currentModel->firstLayer, nullptr);
  EXPECT_STREQ(core->currentModel->firstLayer->name, "renamed");
  EXPECT_FALSE(fs::exists(root / "out/a.bmp"));

  ui.answers = {IDYES};
  ui.messages.clear();
  core->Commands().Cm_Batch_Create_Thumbnails();
  EXPECT_GT(fs::file_size(root / "out/a.bmp"), 54u);
  EXPECT_GT(fs::file_size(root / "out/c.bmp"), 54u);
  EXPECT_EQ(Read_Bytes(root / "out/b.bmp"), user);
  std::string all;
  int ends = 0;
  for (const auto& m : ui.messages) {
    all += m.text + "\n--\n";
    ends += m.text.rfind("These models got no picture:", 0) == 0;
  }
  ASSERT_EQ(ui.messages.size(), 2u) << all;
  EXPECT_EQ(ui.messages[0].text, "Do you want to CLEAR your work?");
  ASSERT_EQ(ends, 1) << all;
  EXPECT_NE(all.find("b.obj: its picture "), std::string::npos) << all;
  EXPECT_NE(all.find("bad.obj: "), std::string::npos) << all;
  EXPECT_EQ(all.find("/a.obj"), std::string::npos) << all;
  EXPECT_EQ(all.find("/c.obj"), std::string::npos) << all;
}

TEST_F(ThumbnailsOfOwnFiles, SaveViewAsBitmapNeverReplacesTheFileTheModelWasReadFrom) {
  // A picture read as a model.
  const std::string bmp = Tiny_Bmp();
  const fs::path picture = root / "in/c.bmp";
  std::ofstream(picture, std::ios::binary) << bmp;
  Show_For_Save_View(picture);
  core->set.tex.thumbnailSaveSelected = 0;
  core->set.tex.thumbnailFormat = 0;
  core->set.tex.thumbnailOverwrite = 1;
  ui.messages.clear();
  EXPECT_EQ(core->Render().Write_Thumbnail_Image(0), 0);
  EXPECT_EQ(fs::file_size(picture), bmp.size());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, picture.string() + "\nThe output would replace the input itself: nothing was written.");
  // Beside it under another name, Overwrite's word holds.
  core->set.tex.thumbnailAddPrefix = 1;
  my_strcpy(core->thumbPrefix, 80, "tn_");
  std::ofstream(root / "in/tn_c.bmp") << "old";
  EXPECT_EQ(core->Render().Write_Thumbnail_Image(0), 1);
  EXPECT_GT(fs::file_size(root / "in/tn_c.bmp"), 54u);
}

TEST_F(Thumbnails, EscStopsTheBatchBetweenModels) {
  fs::copy_file(models / "STL/Spider_ascii.stl", root / "in/a.stl");
  fs::copy_file(models / "STL/Spider_ascii.stl", root / "in/b.stl");
  core->set.tex.thumbnailFormat = 2;
  ui.escAfterFirst = true;
  core->Commands().Cm_Batch_Create_Thumbnails();
  EXPECT_TRUE(fs::exists(root / "out/a.png"));
  EXPECT_FALSE(fs::exists(root / "out/b.png"));
}

TEST_F(Thumbnails, PrefixThatLeavesTheFolderIsRefused) {
  fs::copy_file(models / "STL/Spider_ascii.stl", root / "in/a.stl");
  core->set.tex.thumbnailFormat = 2;
  core->set.tex.thumbnailAddPrefix = 1;
  for (const char* prefix : {"../", "sub/", "..\\"}) {
    my_strcpy(core->thumbPrefix, 80, prefix);
    core->Commands().Cm_Batch_Create_Thumbnails();
  }
  EXPECT_EQ(Count(".png"), 0);
  EXPECT_FALSE(fs::exists(root / "a.png"));
  my_strcpy(core->thumbPrefix, 80, "tn_");
  core->Commands().Cm_Batch_Create_Thumbnails();
  EXPECT_TRUE(fs::exists(root / "out/tn_a.png"));
}

TEST(ThumbnailSize, LongerSideTakesTheSizeAndTheOtherKeepsTheViewsShape) {
  FakeUi ui;
  TVexaBase core;
  const struct {
    int mode, viewWidth, viewHeight, commandLine, width, height;
  } cases[] = {{1, 800, 600, 0, 128, 96}, {1, 600, 800, 0, 96, 128}, {0, 800, 600, 0, 800, 600},
               {0, 800, 600, 1, 320, 240}};
  for (const auto& c : cases) {
    core.set.tex.thumbnailSizeMode = c.mode;
    core.set.tex.thumbnailSize = 128;
    core.View().viewAreaWidth = c.viewWidth, core.View().viewAreaHeight = c.viewHeight;
    core.Render().thumbCommandLine = c.commandLine;
    core.Render().thumbCmdWidth = 320, core.Render().thumbCmdHeight = 240;
    int width = 0, height = 0;
    Thumbnail_Size(core, &width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
  core.Close_vexabase();
  vexa = nullptr;
}

TEST(ViewPicture, ConvertTypeEighteenWritesTheHouseAt640By480) {
  FakeUi quiet;
  const std::string out = testing::TempDir() + "/vexa_house_" + std::to_string(::getpid()) + ".bmp";
  std::string totals, error;
  int status;
  {
    TVexaBase core;
    status = Vexa_Convert(core, VEXA_SOURCE_DIR "/src/resources/models/vexa_sample.obj", out.c_str(), 18, &totals,
                          &error);
    core.Close_vexabase();
  }
  vexa = nullptr;
  ASSERT_EQ(status, 0) << error;
  TVexaBase reader;
  TMy_Bitmap picture(1);
  ASSERT_EQ(reader.Pictures().Read_Bitmap(out.c_str(), &picture), 1);
  EXPECT_EQ(picture.GetWidth(), 640);
  EXPECT_EQ(picture.GetHeight(), 480);
  int differs = 0;
  const uint32_t corner = picture.GetPixel(0, 0);
  for (int y = 0; y < 480; y += 4)
    for (int x = 0; x < 640; x += 4) differs += picture.GetPixel(x, y) != corner;
  EXPECT_GT(differs, 640 * 480 / 16 / 50);  // the house covers more than 2 % of the picture
  reader.Close_vexabase();
  vexa = nullptr;
  std::remove(out.c_str());
}

TEST(ViewPicture, AFailedPictureSaveKeepsTheOldFile) {
  FakeUi quiet;
  const fs::path folder = fs::path(testing::TempDir()) / ("vexa_kept_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* ext : {".bmp", ".png", ".jpg"}) {
    const fs::path out = folder / (std::string("view") + ext);
    { std::ofstream(out) << "the user's picture"; }
    std::string totals, error;
    int status;
    {
      TVexaBase core;
      // The disk fills up a little way into the picture.
      TScopedLimit full(RLIMIT_FSIZE, 1000);
      status = Vexa_Convert(core, VEXA_SOURCE_DIR "/src/resources/models/vexa_sample.obj", out.c_str(), 18, &totals,
                            &error);
      core.Close_vexabase();
    }
    vexa = nullptr;
    EXPECT_NE(status, 0) << ext;
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's picture") << ext;
    for (const auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path().filename(), out.filename()) << ext;
    fs::remove(out);
  }
  fs::remove_all(folder);
}

// Thumbnails and batch thumbnails end in the picture writer: a picture that
// fails half-way must leave the one it replaces whole, and nothing beside it.
TEST(ViewPicture, AFailedThumbnailKeepsTheOldPicture) {
  FakeUi quiet;
  const fs::path folder = fs::path(testing::TempDir()) / ("vexa_thumb_kept_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  TVexaBase core;
  TMy_Bitmap picture(1);
  picture.CreateBitmap(300, 300, pf24bit, bmDIB);
  uint32_t noise = 12345;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) picture.SetPixel(x, y, (noise = noise * 1103515245u + 12345u) >> 8);
  for (const char* ext : {".bmp", ".png", ".jpg"}) {
    const fs::path out = folder / (std::string("house") + ext);
    { std::ofstream(out) << "the user's picture"; }
    int written;
    {
      TScopedLimit full(RLIMIT_FSIZE, 1000);
      written = core.Pictures().Write_Bitmap(out.c_str(), &picture);
    }
    EXPECT_EQ(written, 0) << ext;
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's picture") << ext;
    for (const auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path().filename(), out.filename()) << ext;
    // With room on the disk the new picture takes its place.
    EXPECT_EQ(core.Pictures().Write_Bitmap(out.c_str(), &picture), 1) << ext;
    TMy_Bitmap back(1);
    EXPECT_EQ(core.Pictures().Read_Bitmap(out.c_str(), &back), 1) << ext;
    EXPECT_EQ(back.GetWidth(), 300) << ext;
    fs::remove(out);
  }
  core.Close_vexabase();
  vexa = nullptr;
  fs::remove_all(folder);
}

// The batch dialog: formats, the prefix and size taken on OK, help topics.
using ThumbnailDialogs = DialogTest;

TEST_F(ThumbnailDialogs, OkTakesPrefixAndSizeOnlyWithAFormatChosen) {
  TThumbnailBatchDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("InputPath")->SetText(fs::temp_directory_path().c_str());
  Simulate::Click(d.Find<TButton>("ClearAll"));
  Simulate::Click(d.Find<TButton>("OK"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "At least one Import File Format must be selected.");
  EXPECT_NE(d.ModalResult(), mrOk);
  Simulate::Click(d.Find<TButton>("CheckAll"));
  int flags = 0;
  for (int k = 0; k < 52; ++k) flags += core->Io().thumbKinds[k];
  EXPECT_EQ(flags, 21);
  // A size typed as text or 0 became 64 without a word: refused, under
  // "Full Size" too, where the box still says the size kept.
  const struct {
    const char* size;
    int thumbnailMode;
    bool ok;
    int stored;
    const char* fault;
  } sizes[] = {{"200", 1, true, 200, ""},
               {"abc", 1, false, 200, "(\"abc\") is not one number"},
               {"-5", 1, false, 200, "(\"-5\") is out of range"},
               {"0", 0, false, 200, "(\"0\") is out of range"},
               {"90", 0, true, 90, ""}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.size);
    core->set.tex.thumbnailSizeMode = s.thumbnailMode;
    d.Find<TEdit>("SmallSize")->SetText(s.size);
    d.Find<TEdit>("Prefix")->SetText(std::string(100, 'p').c_str());
    d.SetModalResult(0);
    ui.messages.clear();
    Simulate::Click(d.Find<TButton>("OK"));
    EXPECT_EQ(d.ModalResult() == mrOk, s.ok);
    EXPECT_EQ(core->set.tex.thumbnailSize, s.stored);
    if (s.ok) {
      EXPECT_EQ(std::string(core->thumbPrefix), std::string(79, 'p'));
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, std::string("The value for the thumbnail size ") + s.fault +
                                         ": type a whole number from 1 to 1000000.");
    }
  }
}

// The Import Folder and Export Folder boxes took typing, and OK used the
// folders shown before it, without a word. OK takes what is typed: a
// folder that is not there is named and nothing is taken; the export folder
// counts only under Select Folder.
TEST_F(ThumbnailDialogs, TypedImportAndExportFoldersWereIgnored) {
  const fs::path scratch = Make_Scratch_Dir("thumb_folders");
  fs::create_directories(scratch / "th_in");
  fs::create_directories(scratch / "th_out");
  const std::string in = (scratch / "th_in").string(), out = (scratch / "th_out").string();
  const std::string missing = (scratch / "gone").string();
  my_strcpy(core->Render().thumbInputPath, 260, "/shown/in/");
  my_strcpy(core->Render().thumbOutputPath, 260, "/shown/out/");
  TThumbnailBatchDialog d(nullptr);
  d.Show();
  const struct {
    std::string input, output;
    bool selected, ok;
    const char* said;  // the start of the message, when refused
    std::string wantIn, wantOut;
  } cases[] = {
      {missing, out, true, false, "Import Folder: the folder does not exist:", "/shown/in/", "/shown/out/"},
      {in, missing, true, false, "Export Folder: the folder does not exist:", "/shown/in/", "/shown/out/"},
      {"", out, true, false, "Import Folder: no folder is given.", "/shown/in/", "/shown/out/"},
      {in, missing, false, true, "", in + "/", missing + "/"},  // Original Folder: the box is not used
      {in + "/", out, true, true, "", in + "/", out + "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + " -> " + c.output);
    Simulate::Click(d.Find<TRadioButton>(c.selected ? "SaveSelected" : "SaveOriginal"));
    d.Find<TEdit>("InputPath")->SetText(c.input.c_str());
    d.Find<TEdit>("OutputPath")->SetText(c.output.c_str());
    d.SetModalResult(0);
    ui.messages.clear();
    Simulate::Click(d.Find<TButton>("OK"));
    EXPECT_EQ(d.ModalResult() == mrOk, c.ok);
    EXPECT_EQ(std::string(core->Render().thumbInputPath), c.wantIn);
    EXPECT_EQ(std::string(core->Render().thumbOutputPath), c.wantOut);
    if (c.ok) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text.rfind(c.said, 0), 0u) << ui.messages[0].text;
    }
    // Refused, the settings stay as they were for the next case.
    my_strcpy(core->Render().thumbInputPath, 260, "/shown/in/");
    my_strcpy(core->Render().thumbOutputPath, 260, "/shown/out/");
  }
  Remove_Scratch_Dir(scratch);
}

TEST_F(ThumbnailDialogs, SettingsFollowTheControlsButNotInHelpMode) {
  TThumbnailDialog d(nullptr);
  d.Show();
  // Width and Height show the view's size, which Full Size writes; a typed
  // 300 x 200 was never read.
  EXPECT_TRUE(d.Find<TEdit>("BitmapWidth")->ReadOnly());
  EXPECT_TRUE(d.Find<TEdit>("BitmapHeight")->ReadOnly());
  Simulate::Click(d.Find<TRadioButton>("SavePng"));
  EXPECT_EQ(core->set.tex.thumbnailFormat, 2);
  Simulate::Click(d.Find<TCheckBox>("Overwrite"));
  EXPECT_EQ(core->set.tex.thumbnailOverwrite, 1);
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  Simulate::Click(d.Find<TRadioButton>("SaveBmp"));
  EXPECT_EQ(core->set.tex.thumbnailFormat, 2);
  EXPECT_TRUE(d.Find<TRadioButton>("SavePng")->Checked());
  const std::string shown = "MainForm_DoContextSensitiveHelp 1459";
  EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), shown), ui.trace.end());
  Simulate::Click(d.Find<TButton>("Cancel"));
  EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), "MainForm_DoContextSensitiveHelp 680"), ui.trace.end());
}

}  // namespace
