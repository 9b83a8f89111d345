// Gathering pictures into one folder: shared pictures, "Add number", names
// from hostile models, self-copies, and the save's "Copy Textures" and
// "Images-" folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/picture_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "platform/vcl/message_box_codes.h"
#include "support/core_file_test.h"
#include "support/rlimits.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace fs = std::filesystem;

namespace {
const char kObj[] =
    "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
    "usemtl A\nf 1/1 2/2 3/3\nusemtl B\nf 1/1 3/3 2/2\nusemtl C\nf 2/2 1/1 3/3\n";
// A triangle textured by a picture the file holds, which the model keeps in memory.
const char kInlinePictureXgl[] =
    "<WORLD><TEXTURE ID=\"0\"><TEXTURERGB WIDTH=\"2\" HEIGHT=\"1\">FF0010a0B0c0</TEXTURERGB></TEXTURE>"
    "<OBJECT><NAME>a</NAME><MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P><P ID=\"2\">0,1,0</P>"
    "<F><TEXTUREREF>0</TEXTUREREF><FV1><PREF>0</PREF><TC>0,0</TC></FV1><FV2><PREF>1</PREF><TC>1,0</TC></FV2>"
    "<FV3><PREF>2</PREF><TC>0,1</TC></FV3></F></MESH></OBJECT></WORLD>";

class RelocateTest : public CoreFileTest {
 protected:
  // A model of three layers; A and B use pics/wood.jpg, C uses `third`.
  void ReadModel(const std::string& third = "pics/bark.png") {
    wood = Picture("pics/wood.jpg", 10);
    bark = Picture("pics/bark.png", 20);
    Write("m.mtl", "newmtl A\nmap_Kd pics/wood.jpg\nnewmtl B\nmap_Kd pics/wood.jpg\nnewmtl C\nmap_Kd " + third + "\n");
    std::string error;
    ASSERT_EQ(Vexa_Convert(*core, Write("model.obj", kObj).c_str(), "-", 0, nullptr, &error), 0) << error;
    ASSERT_NE(Layer(2), nullptr);
    // Where the pictures are, whatever the search after the read made of it.
    for (int i = 0; i < 3; ++i) my_strcpy(Layer(i)->origLD.textureDir, 260, (dir / "pics/").string().c_str());
  }
  // A real picture of one shade (of the kind its extension names); its bytes.
  // Only pictures are copied: a texture name may point at any file.
  std::string Picture(const std::string& name, uint8_t shade) {
    fs::create_directories((dir / name).parent_path());
    TMy_Bitmap b(1);
    b.CreateBitmap(2, 2, pf24bit, bmDIB);
    for (int y = 0; y < 2; ++y) std::memset(b.GetScanLine(y), shade, 6);
    EXPECT_TRUE(core->Pictures().Write_Bitmap((dir / name).string().c_str(), &b)) << name;
    return Read_File(dir / name);
  }
  std::string wood, bark;
  tag_DXF_LAYER* Layer(int i) {
    tag_DXF_LAYER* l = core->currentModel->firstLayer;
    while (l && i--) l = l->next;
    return l;
  }
  std::string Files(const fs::path& folder) {
    std::string s;
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    for (const std::string& n : names) s += n + " ";
    return s;
  }
  fs::path Dest() {
    fs::create_directories(dir / "dest");
    return dir / "dest";
  }
  std::string DestArg() { return Dest().string() + "/"; }
};

TEST_F(RelocateTest, SharedPictureIsCopiedOnceAndLayersFollow) {
  ReadModel();
  ASSERT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 2, 0), 1);
  EXPECT_EQ(Files(Dest()), "bark.png wood.jpg ");
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(Layer(i)->origLD.textureDir, DestArg().c_str());
  EXPECT_STREQ(Layer(1)->origLD.textureName, "wood");
  EXPECT_EQ(Read_File(Dest() / "wood.jpg"), wood);
}

TEST_F(RelocateTest, AddNumberFindsTheFirstFreeName) {
  ReadModel("pics/wood-3.jpg");
  const std::string wood3 = Picture("pics/wood-3.jpg", 30);
  Write("dest/wood.jpg", "OLD");
  Write("dest/wood-3.jpg", "OLD3");
  ASSERT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 2, 0), 1);
  // Pictures go in source order: wood-3 (taken) comes first and gets wood-1,
  // then wood (taken) tries wood-1, wood-2.
  EXPECT_STREQ(Layer(2)->origLD.textureName, "wood-1");
  EXPECT_STREQ(Layer(0)->origLD.textureName, "wood-2");
  EXPECT_STREQ(Layer(1)->origLD.textureName, "wood-2");
  EXPECT_EQ(Read_File(Dest() / "wood-1.jpg"), wood3);
  EXPECT_EQ(Read_File(Dest() / "wood-2.jpg"), wood);
  EXPECT_EQ(Read_File(Dest() / "wood.jpg"), "OLD");
}

TEST_F(RelocateTest, AddNumberKeepsLongNamesInsideTheField) {
  ReadModel();
  std::string longName(79, 'n');
  for (int i = 0; i < 3; ++i) my_strcpy(Layer(i)->origLD.textureName, 80, longName.c_str());
  const std::string picture = Picture("pics/" + longName + ".jpg", 40);
  Write("dest/" + longName + ".jpg", "TAKEN");
  ASSERT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 2, 0), 1);
  const std::string name = Layer(0)->origLD.textureName;
  EXPECT_EQ(name, longName.substr(0, 77) + "-1");
  EXPECT_EQ(Read_File(Dest() / (name + ".jpg")), picture);
}

// "Do NOT overwrite" took another file of the picture's name as its copy:
// the layers showed that file, and the next saves copied it as the model's.
// The other file stays, and the picture goes beside it numbered; a file of
// the name holding the picture's own bytes is its copy.
TEST_F(RelocateTest, OverwriteRulesAndSelfCopy) {
  ReadModel();
  Write("dest/wood.jpg", "OLD");
  Write("dest/bark.png", bark);
  ASSERT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 0, 0), 1);
  EXPECT_EQ(Read_File(Dest() / "wood.jpg"), "OLD");
  EXPECT_EQ(Read_File(Dest() / "wood-1.jpg"), wood);
  EXPECT_STREQ(Layer(0)->origLD.textureName, "wood-1");
  EXPECT_STREQ(Layer(1)->origLD.textureName, "wood-1");
  EXPECT_STREQ(Layer(2)->origLD.textureName, "bark");
  EXPECT_EQ(Files(Dest()), "bark.png wood-1.jpg wood.jpg ");
  ASSERT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 0, 0), 1);
  EXPECT_EQ(Files(Dest()), "bark.png wood-1.jpg wood.jpg ") << "the pictures there are their own copies";
  ASSERT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 1, 0), 1);
  EXPECT_EQ(Read_File(Dest() / "wood-1.jpg"), wood);  // the layers already point here: a self-copy
  const std::string changed = Picture("pics/wood.jpg", 50);
  my_strcpy(Layer(0)->origLD.textureDir, 260, (dir / "pics/").string().c_str());
  my_strcpy(Layer(0)->origLD.textureName, 80, "wood");
  // Files a crashed copy may have left beside the targets stop nothing.
  Write("dest/wood.jpg.vexa-tmp", "STALE");
  Write("dest/wood.jpg.tmp", "STALE");
  ASSERT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 1, 0), 1);
  EXPECT_EQ(Read_File(Dest() / "wood.jpg"), changed);
  EXPECT_EQ(Files(Dest()), "bark.png wood-1.jpg wood.jpg wood.jpg.tmp wood.jpg.vexa-tmp ");  // no staged file left
  EXPECT_EQ(Read_File(Dest() / "wood.jpg.vexa-tmp"), "STALE");
}

TEST_F(RelocateTest, RefusalsChangeNothing) {
  ReadModel();
  const std::string before = Layer(0)->origLD.textureDir;
  EXPECT_EQ(core->Textures().Relocate_Textures("dest/", 0, 0), 0);  // relative
  EXPECT_EQ(core->Textures().Relocate_Textures("", 0, 0), 0);
  EXPECT_EQ(core->Textures().Relocate_Textures((std::string("/") + std::string(270, 'x')).c_str(), 0, 0), 0);
  EXPECT_EQ(Layer(0)->origLD.textureDir, before);
}

// Names from a model never lead out of the target folder, only regular files
// that are pictures are copied, and a layer whose picture did not arrive
// keeps its reference.
TEST_F(RelocateTest, HostileNamesAndSpecialFilesStayPut) {
  ReadModel();
  fs::create_directories(dir / "outside");
  my_strcpy(Layer(0)->origLD.textureName, 80, "../outside/evil");
  my_strcpy(Layer(1)->origLD.textureName, 80, "..");
  ASSERT_EQ(::mkfifo((dir / "pics/pipe.png").c_str(), 0600), 0);
  my_strcpy(Layer(2)->origLD.textureName, 80, "pipe");
  EXPECT_EQ(core->Textures().Relocate_Textures((Dest() / "x").string().c_str(), 1, 0), 0);
  EXPECT_EQ(Files(Dest()), "");
  // A text under a picture's name, and one reached through a link.
  Write("pics/secret.png", "root:x:0:0:root:/root:/bin/bash\n");
  fs::create_symlink(dir / "pics/secret.png", dir / "pics/linked.png");
  for (const char* name : {"secret", "linked"}) {
    my_strcpy(Layer(2)->origLD.textureName, 80, name);
    EXPECT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 1, 0), 0) << name;
    EXPECT_EQ(Files(Dest()), "") << name;
  }
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  EXPECT_STREQ(Layer(2)->origLD.textureDir, (dir / "pics/").string().c_str());

  my_strcpy(Layer(2)->origLD.textureName, 80, "bark");
  EXPECT_EQ(core->Textures().Relocate_Textures(DestArg().c_str(), 1, 0), 1);
  EXPECT_STREQ(Layer(2)->origLD.textureDir, DestArg().c_str());
  EXPECT_STREQ(Layer(0)->origLD.textureDir, (dir / "pics/").string().c_str());
}

TEST_F(RelocateTest, CopyTexturesOnSaveNamesPicturesWithoutFolders) {
  ReadModel();
  core->set.out.uvOut = 1;
  core->set.out.copyTexturesOnSave = 1;
  fs::create_directories(dir / "out");
  std::string error;
  ASSERT_EQ(Vexa_Save(*core, (dir / "out/copy.obj").string().c_str(), kOutObj, &error), 0) << error;
  EXPECT_EQ(Files(dir / "out"), "bark.png copy.mtl copy.obj wood.jpg ");
  const std::string mtl = Read_File(dir / "out/copy.mtl");
  EXPECT_NE(mtl.find("map_Kd wood.jpg"), std::string::npos) << mtl;
  EXPECT_EQ(mtl.find("pics"), std::string::npos) << mtl;
}

TEST_F(RelocateTest, InlinePicturesGoToAnImagesFolderBesideTheOutput) {
  std::string error;
  ASSERT_EQ(Vexa_Convert(*core, Write("in.xgl", kInlinePictureXgl).c_str(), "-", 0, nullptr, &error), 0) << error;
  ASSERT_EQ(core->currentModel->embeddedImages.GetCount(), 1);
  core->set.out.uvOut = 1;
  fs::create_directories(dir / "out");
  ASSERT_EQ(Vexa_Save(*core, (dir / "out/my car.obj").string().c_str(), kOutObj, &error), 0) << error;
  EXPECT_TRUE(fs::is_regular_file(dir / "out/Images-my_car/uv_image_1.png"));
  EXPECT_EQ(core->currentModel->embeddedImages.GetCount(), 0);
  const std::string mtl = Read_File(dir / "out/my car.mtl");
  EXPECT_NE(mtl.find("Images-my_car/uv_image_1.png"), std::string::npos) << mtl;
}

// Saved to a relative path (vexa_convert in.kmz out/x.obj, a batch into a
// relative folder) the Images- folder was made but left empty, and every
// writer named the in-memory folder (c:\vexa_embedded_image\...). When
// the folder cannot be made (a file stands there), the pictures go beside
// the output and the writers name them alone: never by that folder.
TEST_F(RelocateTest, PicturesHeldInTheModelReachRelativeOutputs) {
  const std::string in = Write("in.xgl", kInlinePictureXgl);
  const struct {
    int type;
    const char* ext;
  } writers[] = {{kOutObj, ".obj"},        {kOutCollada, ".dae"},  {kOut3ds, ".3ds"},    {kOutVrml1, ".wrl"},
                 {kOutVrml2, ".wrl"},      {kOutLightWave2, ".lwo"}, {kOutTrueSpace, ".cob"}, {kOutTrueSpaceAscii, ".cob"},
                 {kOutDirectXAscii, ".x"}, {kOutDirectX, ".x"},    {kOutX3d, ".x3d"},    {kOutModo, ".lxo"},
                 {kOutLightscape, ".lp"},  {kOutPov, ".pov"}};
  // The test's own folder is the current one while it saves.
  struct Here {
    fs::path before = fs::current_path();
    explicit Here(const fs::path& to) { fs::current_path(to); }
    ~Here() { fs::current_path(before); }
  } here(dir);
  auto written = [&](const fs::path& folder) {
    std::string all;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) all += Read_File(e.path());
    return all;
  };
  for (const auto& w : writers)
    for (const char* folder : {"out/", "", "blocked/"}) {
      const std::string what = std::to_string(w.type) + " into '" + folder + "'";
      fs::remove_all(dir / "out"), fs::remove_all(dir / "blocked");
      fs::remove_all(dir / "Images-x");
      for (const auto& e : fs::directory_iterator(dir))
        if (e.path().stem() == "x") fs::remove(e.path());
      fs::create_directories(dir / "out");
      // A file where the pictures' folder would go.
      if (*folder == 'b') Write("blocked/Images-x", "taken");
      std::string error;
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, nullptr, &error), 0) << error;
      core->set.out.uvOut = 1;
      ASSERT_EQ(Vexa_Save(*core, (std::string(folder) + "x" + w.ext).c_str(), w.type, &error), 0) << what << error;
      const fs::path out = dir / folder;
      const std::string text = written(out);
      EXPECT_EQ(text.find("vexa_embedded"), std::string::npos) << what;
      if (*folder == 'b') {
        EXPECT_EQ(Read_File(out / "Images-x"), "taken") << what;
        EXPECT_TRUE(fs::is_regular_file(out / "uv_image_1.png")) << what;
        EXPECT_NE(text.find("uv_image_1.png"), std::string::npos) << what;
        EXPECT_EQ(text.find("Images-x/"), std::string::npos) << what;
        continue;
      }
      EXPECT_TRUE(fs::is_regular_file(out / "Images-x/uv_image_1.png")) << what;
      EXPECT_NE(text.find("Images-x/uv_image_1.png"), std::string::npos) << what;
    }
}

// A save's copy of a picture that met a different file of its name became
// that file: Copy Textures with "Do NOT overwrite", the pictures held in the
// model written to Images-<name>, a Viewpoint scene's JPEG companions. The
// other file stays; the picture goes beside it numbered, and the file names
// the copy.
TEST_F(RelocateTest, ACopiedPictureThatMeetsAnotherFileOfItsNameGoesBesideIt) {
  const fs::path out = dir / "out";
  auto mtls = [&] {
    std::string all;
    for (const auto& e : fs::directory_iterator(out))
      if (e.path().extension() == ".mtl") all += Read_File(e.path());
    return all;
  };
  // Copy Textures into a folder that holds another wood.jpg.
  ReadModel();
  fs::remove_all(out);
  Write("out/wood.jpg", "THEIRS");
  core->set.out.uvOut = core->set.out.copyTexturesOnSave = 1;
  core->set.tex.textureOverwrite = 0;
  std::string error;
  core->quietMessage[0] = 0;
  ASSERT_EQ(Vexa_Save(*core, (out / "copy.obj").string().c_str(), kOutObj, &error), 0) << error;
  EXPECT_EQ(Read_File(out / "wood.jpg"), "THEIRS");
  EXPECT_EQ(Read_File(out / "wood-1.jpg"), wood);
  // The new name was said: the file names the picture by it from now on.
  EXPECT_EQ(std::string(core->quietMessage),
            "1 picture was copied under another name, as a different file bore its own: wood.jpg as wood-1.jpg.");
  EXPECT_NE(mtls().find("map_Kd wood-1.jpg"), std::string::npos) << mtls();
  EXPECT_STREQ(Layer(0)->origLD.textureName, "wood-1") << "the layer shows the model's own picture";
  // Saved again, the copies there are the pictures' own: nothing new.
  ASSERT_EQ(Vexa_Save(*core, (out / "copy.obj").string().c_str(), kOutObj, &error), 0) << error;
  EXPECT_EQ(Files(out), "bark.png copy.mtl copy.obj wood-1.jpg wood.jpg ");

  // A picture held in the model, into an Images- folder that holds another of its name.
  fs::remove_all(out);
  Write("out/Images-x/uv_image_1.png", "THEIRS");
  ASSERT_EQ(Vexa_Convert(*core, Write("in.xgl", kInlinePictureXgl).c_str(), "-", 0, nullptr, &error), 0) << error;
  core->set.out.uvOut = 1;
  core->set.out.copyTexturesOnSave = 0;
  ASSERT_EQ(Vexa_Save(*core, (out / "x.obj").string().c_str(), kOutObj, &error), 0) << error;
  EXPECT_EQ(Read_File(out / "Images-x/uv_image_1.png"), "THEIRS");
  EXPECT_TRUE(core->Pictures().Picture_File_Usable((out / "Images-x/uv_image_1-1.png").c_str()));
  EXPECT_NE(mtls().find("Images-x/uv_image_1-1.png"), std::string::npos) << mtls();

  // A Viewpoint scene's companion JPEG beside another file of its name.
  ReadModel();
  fs::remove_all(out);
  Write("out/wood.jpg", "THEIRS");
  core->set.out.uvOut = 1;
  ASSERT_EQ(Vexa_Save(*core, (out / "scene.mtx").string().c_str(), kOutViewpoint, &error), 0) << error;
  EXPECT_EQ(Read_File(out / "wood.jpg"), "THEIRS");
  EXPECT_EQ(Read_File(out / "wood-1.jpg"), wood);
  EXPECT_NE(mtls().find("map_Kd wood-1.jpg"), std::string::npos) << mtls();
  EXPECT_EQ(mtls().find("map_Kd wood.jpg"), std::string::npos) << mtls();
  EXPECT_NE(std::string(core->quietMessage).find("wood.jpg as wood-1.jpg"), std::string::npos) << core->quietMessage;
}

// Pictures that are missing or unreadable were lost on save with exit 0:
// XGL wrote no TEXTURE, 3D Metafile a made-up 8 x 8 picture for each, KMZ
// held none while its model named them, Viewpoint named JPEGs it never
// wrote. Each save says once which pictures it left out, and writes none
// in their place.
TEST_F(RelocateTest, SavesThatCannotReadAPictureSayItOnceAndMakeNoneUp) {
  ReadModel();
  Write("pics/fake.bmp", "this is text, not a picture");
  my_strcpy(Layer(0)->origLD.textureName, 80, "absent");
  my_strcpy(Layer(0)->origLD.textureExt, 256, ".png");
  my_strcpy(Layer(1)->origLD.textureName, 80, "fake");
  my_strcpy(Layer(1)->origLD.textureExt, 256, ".bmp");
  my_strcpy(Layer(2)->origLD.textureName, 80, "gone");
  core->Textures().Fill_OglTextureList();
  const std::string pics = (dir / "pics/").string();
  const std::string said = "3 pictures could not be found or read and were left out: " + pics +
                           "absent.png (not found), " + pics + "fake.bmp (not a picture that can be read), " + pics +
                           "gone.png (not found).";
  const struct {
    int type;
    const char* name;
    const char* madeUp;  // what a picture written into the file would show
  } saves[] = {{kOutXgl, "x.xgl", "<TEXTURE"},
               {kOut3dmfAscii, "x.3dmf", "PixmapTexture"},
               {kOutKmz, "x.kmz", ".png"},
               {kOutViewpoint, "x.mtx", nullptr}};
  for (const auto& s : saves) {
    SCOPED_TRACE(s.name);
    const fs::path out = dir / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    core->set.out.uvOut = 1;
    core->quietMessage[0] = 0;
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vexa_Save(*core, (out / s.name).string().c_str(), s.type, &error), 0) << error;
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(core->quietMessage), said);
    size_t times = 0;
    for (size_t at = stderrText.find("could not be found or read"); at != std::string::npos;
         at = stderrText.find("could not be found or read", at + 1))
      ++times;
    EXPECT_EQ(times, 1u) << stderrText;
    if (s.madeUp) { EXPECT_EQ(Read_File(out / s.name).find(s.madeUp), std::string::npos); }
    for (const auto& e : fs::directory_iterator(out))
      EXPECT_FALSE(e.path().extension() == ".jpg" || e.path().extension() == ".png") << e.path();
  }
}

// With a file where Images-<name> should be made, a quiet save asked twice
// whether to put the pictures beside the 3D file, took No, and wrote an OBJ
// naming tex.bmp with no tex.bmp anywhere, exit 0. A quiet save now takes
// Yes without asking, and one whose pictures find no file at all fails with
// the reason, keeping them; in the window Yes writes them beside the file
// and No says they were not saved.
TEST_F(RelocateTest, SaveThatCannotMakeThePicturesFolderNeverLosesThemSilently) {
  const std::string in = Write("in.xgl", kInlinePictureXgl);
  Write("out/Images-x", "taken");
  const fs::path out = dir / "out";
  const std::string target = (out / "x.obj").string();
  auto read = [&] {
    fs::remove(out / "uv_image_1.png"), fs::remove(out / "x.obj"), fs::remove(out / "x.mtl");
    std::string error;
    ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, nullptr, &error), 0) << error;
    core->set.out.uvOut = 1;
  };
  // Quiet: no question; the pictures go beside the output.
  read();
  std::string error;
  ASSERT_EQ(Vexa_Save(*core, target.c_str(), kOutObj, &error), 0) << error;
  EXPECT_NE(std::string(core->quietMessage).find("Image files are saved to the same folder as the 3D file"),
            std::string::npos)
      << core->quietMessage;
  EXPECT_TRUE(fs::is_regular_file(out / "uv_image_1.png"));
  EXPECT_NE(Read_File(out / "x.mtl").find("map_Kd uv_image_1.png"), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());

  // Quiet, and the picture cannot be written beside it either: the save fails.
  read();
  {
    TScopedLimit full(RLIMIT_FSIZE, 16);
    EXPECT_NE(Vexa_Save(*core, target.c_str(), kOutObj, &error), 0);
  }
  EXPECT_NE(error.find("Image file could NOT be saved"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(out / "x.obj"));
  EXPECT_EQ(core->currentModel->embeddedImages.GetCount(), 1);

  // The window: the question stays, and its answer is kept.
  for (int yes : {1, 0}) {
    read();
    ui.messages.clear();
    ui.answers = {1, yes ? IDYES : IDNO, 1};
    core->quietMode = core->unattendedRun = 0;
    my_strcpy(core->outputPath, sizeof core->outputPath, target.c_str());
    core->set.out.outputType = kOutObj;
    core->Set_exportFlag();
    core->Set_maxIndexFlag();
    core->Io().outNameChosen = 1;
    core->Io().Do_Master_Save();
    core->Io().outNameChosen = 0;
    EXPECT_EQ(core->errorCount, 0) << yes;
    ASSERT_GE(ui.messages.size(), 2u) << yes;
    EXPECT_NE(ui.messages[1].text.find("Save image files to same folder as 3D file?"), std::string::npos);
    EXPECT_EQ(fs::is_regular_file(out / "uv_image_1.png"), bool(yes));
    if (yes) {
      EXPECT_EQ(ui.messages.size(), 2u);
      EXPECT_NE(Read_File(out / "x.mtl").find("map_Kd uv_image_1.png"), std::string::npos);
    } else {
      ASSERT_EQ(ui.messages.size(), 3u);
      EXPECT_NE(ui.messages[2].text.find("Image files were NOT saved"), std::string::npos);
    }
  }
}
}  // namespace

TEST_F(RelocateTest, TheCommandAsksWhereAndMovesOnlyOnOk) {
  // Nothing textured: a message, no dialog.
  std::string error;
  ASSERT_EQ(Vexa_Convert(*core, Write("plain.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n").c_str(), "-", 0, nullptr,
                         &error),
            0)
      << error;
  core->Commands().Cm_Tools_Relocate_Textures();
  // The quiet read is over: a box says so, and no dialog asks.
  EXPECT_STREQ(core->msgText, "There are no textures to relocate.");
  EXPECT_STREQ(core->msgTitle, "Relocate Textures");
  EXPECT_EQ(ui.shownModal, std::vector<std::string>{"MsgBoxDlg"});
  ui.shownModal.clear();

  ReadModel();
  my_strcpy(core->relocateFolder, 260, DestArg().c_str());
  core->Commands().Cm_Tools_Relocate_Textures();  // Cancel
  EXPECT_EQ(ui.shownModal.size(), 1u);
  EXPECT_EQ(Files(Dest()), "");
  EXPECT_STRNE(Layer(0)->origLD.textureDir, DestArg().c_str());
  ui.modalResults["RelocateTexturesDlg"] = 1;
  core->Commands().Cm_Tools_Relocate_Textures();
  EXPECT_EQ(Files(Dest()), "bark.png wood.jpg ");
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(Layer(i)->origLD.textureDir, DestArg().c_str());
}
