/*
 * Checks the texture reference an exporter writes for a picture, and the filter string offered
 * when a picture is opened. The fixture's helper stores the output type in the core's settings and
 * asks the texture part for the name. The path options and folder names are set by the tests
 * themselves and stay in force for later calls, so the order of the assignments matters. Expected
 * names depend on output type, option, mode and where the texture folder lies relative to the
 * output file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "support/core_test.h"
#include "textures/textures_part.h"

namespace {
class TextureNamesTest : public CoreTest {
protected:
  std::string Name(int type, const char* out, const char* folder, const char* ext = ".jpg", int mode = 0,
                   int size = 260) {
    core->set.out.outputType = type;
    // The filler text shows that an empty result was written by the call and not merely left in
    // the buffer.
    char result[400] = "junk";
    core->Textures().Get_Texture_Mask_Output_Filename(out, folder, "wood", ext, result, size, mode);
    return result;
  }
};
constexpr int kWavefront = 12, kLightscape = 23, kStk = 42, kViewpoint = 28, kCollada = 41;
}  // namespace

TEST_F(TextureNamesTest, ReferencesPerOutputTypeAndOption) {
  core->set.out.texturePathOut = 1;
  core->set.out.partialPathOut = 1;
  struct Case {
    int type;
    const char* folder;
    const char* ext;
    const char* expected;
  } const cases[] = {
      {kWavefront, "C:\\out\\maps\\", ".jpg", "maps\\wood.jpg"},
      {kWavefront, "C:\\out\\", ".jpg", "wood.jpg"},
      {kWavefront, "D:\\lib\\stone\\", ".jpg", "stone\\wood.jpg"},
      {kWavefront, "C:\\x\\", ".jpg", "wood.jpg"},
      {kWavefront, "/home/me/out/maps/", ".png", "maps/wood.png"},
      {kLightscape, "C:\\out\\maps\\", ".jpg", "C:\\out\\maps\\wood.jpg"},
      {kStk, "C:\\out\\maps\\", ".jpg", "wood.jpg"},
      {kWavefront, "C:\\out\\", "", "wood.bmp"},
  };
  for (const Case& c : cases) {
    const char* out = c.folder[0] == '/' ? "/home/me/out/car.obj" : "C:\\out\\car.obj";
    EXPECT_EQ(Name(c.type, out, c.folder, c.ext), c.expected) << c.folder;
  }
  core->set.out.texturePathOut = 0;
  EXPECT_EQ(Name(kLightscape, "C:\\out\\car.obj", "C:\\out\\maps\\"), "wood.jpg");
  core->set.out.texturePathOut = 1;
  // Mode 2 names a .jpg even though .png is passed in.
  EXPECT_EQ(Name(kViewpoint, "C:\\out\\car.obj", "C:\\out\\", ".png", 2), "wood.jpg");
  EXPECT_EQ(Name(kWavefront, "C:\\scenes\\car.obj", "C:\\scenes\\maps\\", ".png", 2), "\\maps\\wood.jpg");
  m->googleEarth.UseModelsFolder = m->googleEarth.UseImagesFolder = 1;
  std::strcpy(m->googleEarth.ModelsFolderName, "models");
  std::strcpy(m->googleEarth.ImagesFolderName, "images");
  // In mode 1 the texture's own folder, C:\x\, plays no part: the name is built from the two
  // configured folder names.
  EXPECT_EQ(Name(kCollada, "C:\\out\\a.dae", "C:\\x\\", ".jpg", 1), "../models/images/wood.jpg");
  m->googleEarth.UseModelsFolder = 0;
  EXPECT_EQ(Name(kCollada, "C:\\out\\a.dae", "C:\\x\\", ".jpg", 1), "images/wood.jpg");
  // One byte below the helper's default size of 260, the name comes back empty, not cut short.
  EXPECT_EQ(Name(kWavefront, "C:\\out\\car.obj", "C:\\out\\", ".jpg", 0, 259), "");
}

// Pictures are named from the folder the output goes to, with '/', however
// the model was read.
TEST_F(TextureNamesTest, TexturePathsAreWrittenRelativeToTheOutput) {
  core->set.out.texturePathOut = 1;
  // With partial 0 the path climbs to the common folder: from /home/me/out/deep to /home/me/models
  // is two steps up, hence ../../models/wood.jpg.
  struct Case {
    int partial, type, mode;
    const char* out;
    const char* folder;
    const char* expected;
  } const cases[] = {
      {0, kWavefront, 0, "/home/me/out/car.obj", "/home/me/out/maps/", "maps/wood.jpg"},
      {0, kWavefront, 0, "/home/me/out/car.obj", "/home/me/out/", "wood.jpg"},
      {0, kWavefront, 0, "/home/me/out/car.obj", "/home/me/models/maps/", "../models/maps/wood.jpg"},
      {0, kCollada, 0, "/home/me/out/deep/car.dae", "/home/me/models/", "../../models/wood.jpg"},
      {0, kLightscape, 0, "/home/me/out/car.lp", "/srv/lib/", "../../../srv/lib/wood.jpg"},
      {1, kWavefront, 0, "/home/me/out/car.obj", "/home/me/models/stone/", "stone/wood.jpg"},
      {1, kWavefront, 0, "/home/me/out/car.obj", "/home/me/out/maps/a/", "maps/a/wood.jpg"},
      {0, kViewpoint, 2, "/home/me/out/car.obj", "/home/me/out/maps/", "maps/wood.jpg"},
      {0, kViewpoint, 2, "/home/me/out/car.obj", "/home/me/lib/", "wood.jpg"},
  };
  for (const Case& c : cases) {
    core->set.out.partialPathOut = c.partial;
    // The Viewpoint scene's parts are written as Wavefront files.
    EXPECT_EQ(Name(c.mode == 2 ? kWavefront : c.type, c.out, c.folder, ".jpg", c.mode), c.expected) << c.folder;
  }
}

TEST_F(TextureNamesTest, PictureFilter) {
  char buffer[512];
  core->Textures().Set_Texture_Read_Filter(buffer, sizeof buffer, 1);
  std::string f = buffer;
  const std::string all = "*.bmp;*.gif;*.iff;*.jpg;*.jpeg;*.png;*.tga;*.tif";
  // Searching backwards from position 0 can match only at the start, so the combined entry must
  // come first.
  EXPECT_EQ(f.rfind("Mask (" + all + ")|" + all + ";|Mask (*.bmp)|*.bmp;|", 0), 0u) << f;
  EXPECT_NE(f.find(";|Mask (*.tif)|*.tif;|All Types (*.*)|*.*"), std::string::npos) << f;
}
