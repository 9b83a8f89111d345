// "Convert Layer Color To UV and Texture" without a display: the proposed
// path from the model's file, the type and size choices landing in the work
// area at once, the browse keeping the chosen type, and the overwrite note.
#include <string>

#include "commands/commands_part.h"
#include "meshops/mesh_fixture.h"
#include "model/storage_part.h"
#include "platform/vcl/simulate.h"
#include "support/files.h"
#include "textures/forms/convert_color_dialog.h"

namespace {
class ConvertColorDialog : public MeshTest {
protected:
  void SetUp() override {
    MeshTest::SetUp();
    Application->ResetForTests();
  }
  void TearDown() override {
    Application->ResetForTests();
    MeshTest::TearDown();
  }
  void Layers(int count) {
    for (int i = 0; i < count; ++i)
      Mesh(Layer(("L" + std::to_string(i)).c_str()), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    core->Storage().Put_firstDXF_In_Layers();
  }
  std::string Text(TConvertLayerColorDialog& d, const char* edit) { return d.Find<TEdit>(edit)->Text().str(); }
};
}  // namespace

TEST_F(ConvertColorDialog, ProposesThePathAndStoresEachChoice) {
  tag_DXF_LAYER* hidden = Layer("Hidden");
  Mesh(hidden, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  Layers(65);
  hidden->display = 0;
  const auto dir = Make_Scratch_Dir("convert_color_dialog");
  my_strcpy(core->inputPath, sizeof core->inputPath, (dir / "car.obj").c_str());
  TCommandsPart::tag_COLOR_TEXTURE& o = core->Commands().ColorTexture();
  o.format = 0;
  {
    TConvertLayerColorDialog d(nullptr);
    d.Show();
    EXPECT_EQ(Text(d, "TotalLayers"), "66");
    EXPECT_EQ(Text(d, "SelectedLayers"), "65");
    EXPECT_EQ(o.size, 1);  // more than 64 displayed mesh layers
    EXPECT_TRUE(d.Find<TRadioButton>("Size128")->Checked());
    EXPECT_EQ(Text(d, "TexturePath"), dir.string() + "/");
    EXPECT_EQ(Text(d, "TextureName"), "car");
    EXPECT_EQ(std::string(o.path), (dir / "car.bmp").string());
    EXPECT_FALSE(d.Find<TLabel>("WarningLabel")->Visible());

    Simulate::Click(d.Find<TRadioButton>("SaveJpg"));
    Simulate::Click(d.Find<TRadioButton>("Size512"));
    Simulate::Click(d.Find<TCheckBox>("White"));
    EXPECT_EQ(o.format, 1);
    EXPECT_EQ(o.size, 3);
    EXPECT_EQ(o.white, 1);
    EXPECT_EQ(std::string(o.path), (dir / "car.jpg").string());

    // A chosen PNG name keeps the JPG type of the buttons; an existing file is noted.
    Write_File(dir / "chart.jpg", "x");
    ui.saveAnswers.push_back((dir / "chart.png").string());
    Simulate::Click(d.Find<TSpeedButton>("TextureBrowse"));
    EXPECT_EQ(Text(d, "TextureName"), "chart");
    EXPECT_EQ(std::string(o.path), (dir / "chart.jpg").string());
    EXPECT_TRUE(d.Find<TLabel>("WarningLabel")->Visible());
    Simulate::Click(d.Find<TSpeedButton>("Cancel"));
    EXPECT_EQ(d.ModalResult(), mrCancel);
  }
  // Cancel keeps the choices; the next opening proposes the size afresh.
  EXPECT_EQ(std::string(o.path), (dir / "chart.jpg").string());
  TConvertLayerColorDialog again(nullptr);
  EXPECT_EQ(o.size, 1);
  EXPECT_TRUE(again.Find<TRadioButton>("SaveJpg")->Checked());
  Remove_Scratch_Dir(dir);
}

TEST_F(ConvertColorDialog, WithoutAModelFileTheNameIsTexture) {
  Layers(1);
  core->inputPath[0] = 0;
  core->Commands().ColorTexture().format = 2;
  TConvertLayerColorDialog d(nullptr);
  EXPECT_EQ(Text(d, "TextureName"), "texture");
  const std::string path = core->Commands().ColorTexture().path;
  EXPECT_EQ(path.substr(path.size() - 12), "/texture.png");
  EXPECT_EQ(core->Commands().ColorTexture().size, 0);
}

// After File > Open the dialog kept the first model's picture path, and OK
// replaced that model's chart with the second model's colours. The path goes
// with its model; the next model's dialog proposes its own.
TEST_F(ConvertColorDialog, ThePathGoesWithTheModelItWasMadeFor) {
  const auto dir = Make_Scratch_Dir("convert_color_models");
  Layers(1);
  my_strcpy(core->inputPath, sizeof core->inputPath, (dir / "first.obj").c_str());
  core->Commands().ColorTexture().format = 2;
  { TConvertLayerColorDialog d(nullptr); }
  EXPECT_EQ(std::string(core->Commands().ColorTexture().path), (dir / "first.png").string());
  core->Free_Object_Data_Memory();
  EXPECT_STREQ(core->Commands().ColorTexture().path, "");
  Layers(1);
  my_strcpy(core->inputPath, sizeof core->inputPath, (dir / "second.obj").c_str());
  TConvertLayerColorDialog d(nullptr);
  EXPECT_EQ(std::string(core->Commands().ColorTexture().path), (dir / "second.png").string());
  Remove_Scratch_Dir(dir);
}
