// Whole conversions through the read and save dispatch, as vexa_convert runs them.
#include "app/conversion.h"
#include "app/vexabase.h"
#include "meshops/meshops_part.h"
#include "support/core_file_test.h"
#include "support/pixel_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class Conversion : public CoreFileTest {
protected:
  std::string Convert(const std::string& in, const std::string& out, int type) {
    std::string totals, error;
    EXPECT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), type, &totals, &error), 0) << error;
    return totals;
  }
};

// The sample house: 9 corners, five quads and four triangles in two layers.
// Every face must survive the weld and each format on the way.
TEST_F(Conversion, SampleModelKeepsEveryFaceThroughStlAndBack) {
  const std::string sample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";
  const std::string stl = (dir / "house.stl").string(), obj = (dir / "house.obj").string();
  EXPECT_EQ(Convert(sample, stl, 13), "layers=2 vertices=13 edges=25 faces=14");
  // Text STL keeps one solid per layer and welds each again on reading.
  EXPECT_EQ(Convert(stl, obj, 12), "layers=2 vertices=13 edges=25 faces=14");
  EXPECT_EQ(Convert(obj, "-", 0), "layers=2 vertices=13 edges=25 faces=14");
  // Binary STL is one block: the house welds whole.
  EXPECT_EQ(Convert(sample, stl, 14), "layers=2 vertices=13 edges=25 faces=14");
  EXPECT_EQ(Convert(stl, "-", 0), "layers=1 vertices=9 edges=21 faces=14");
}

// Viewers that cull back faces showed the inside of the house: its faces
// must wind outward, which makes the enclosed volume positive.
TEST_F(Conversion, SampleModelIsWoundOutward) {
  const std::string sample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";
  Convert(sample, "-", 0);
  double volume = 0;
  ASSERT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
  // Walls 2 x 2 x 1.2 and a roof 0.8 high over the same square.
  EXPECT_NEAR(volume, 4.8 + 4 * 0.8 / 3, 1e-9);
}

// A model read by a relative name once gave "../models/..\\models\\tex.bmp";
// one read from the current folder named a bare picture wherever it was
// written. Pictures are named from the output's folder, with '/'.
TEST_F(Conversion, TexturePathsBreakWhenTheInputPathIsRelative) {
  std::filesystem::create_directories(dir / "models" / "maps");
  std::filesystem::create_directories(dir / "work");
  ASSERT_TRUE(Write_Pixel_Picture(*core, (dir / "models" / "maps" / "tex.bmp").string()));
  { std::ofstream(dir / "models" / "tex.mtl") << "newmtl skin\nKd 1 1 1\nmap_Kd maps/tex.bmp\n"; }
  {
    std::ofstream obj(dir / "models" / "tex.obj");
    obj << "mtllib tex.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nusemtl skin\nf 1/1 2/2 3/3\n";
  }
  const std::filesystem::path kept = std::filesystem::current_path();
  struct Case {
    const char* cwd;
    const char* input;
    const char* output;
    int type;
    std::string reference;
  } const cases[] = {
      {"work", "../models/tex.obj", "out/x.obj", 12, "map_Kd ../../models/maps/tex.bmp"},
      {"work", "../models/tex.obj", "out/x.dae", 41, ">../../models/maps/tex.bmp<"},
      {"work", "../models/tex.obj", "out/x.x", 31, "\"../../models/maps/tex.bmp\""},
      {"work", "../models/tex.obj", "out/x.3ds", 8, std::string("../../models/maps/tex.bmp\0", 26)},
      {"models", "tex.obj", "../out2/y.obj", 12, "map_Kd ../models/maps/tex.bmp"},
  };
  for (const Case& c : cases) {
    std::filesystem::current_path(dir / c.cwd);
    std::filesystem::create_directories(std::filesystem::path(c.output).parent_path());
    Convert(c.input, c.output, c.type);
    std::string written = c.output;
    if (c.type == 12) written.replace(written.size() - 3, 3, "mtl");
    std::ifstream in(written);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::current_path(kept);
    EXPECT_NE(text.find(c.reference), std::string::npos) << c.output << "\n" << text;
  }
}

TEST_F(Conversion, AFileWithoutAnyVertexFailsAndLeavesTheAreaEmpty) {
  const std::string empty = (dir / "empty.stl").string();
  FILE* f = std::fopen(empty.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("solid nothing\nendsolid nothing\n", f);
  std::fclose(f);
  std::string totals, error;
  EXPECT_NE(Vexa_Convert(*core, empty.c_str(), "-", 0, &totals, &error), 0);
  EXPECT_EQ(core->currentModel->firstDXF, nullptr);
  EXPECT_EQ(core->currentModel->firstLayer, nullptr);
  EXPECT_EQ(core->errorCount, 0);  // the failed read was reset for the next one
}

}  // namespace
