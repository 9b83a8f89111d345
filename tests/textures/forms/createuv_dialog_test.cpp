// The Create UV page's texture transform boxes: a value typed is the value
// the layer takes, on Return or when the box is left, and a text that is
// no number in its box's range is named with the layer's value kept.
#include <string>

#include "meshops/mesh_fixture.h"
#include "model/storage_part.h"
#include "platform/vcl/simulate.h"
#include "textures/forms/createuv_dialog.h"
#include "ui/ui_part.h"

namespace {
class CreateUVPage : public MeshTest {
protected:
  void SetUp() override {
    MeshTest::SetUp();
    Application->ResetForTests();
    layer = Layer("Plate");
    Mesh(layer, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    core->Storage().Put_firstDXF_In_Layers();
  }
  void TearDown() override {
    Application->ResetForTests();
    MeshTest::TearDown();
  }
  tag_DXF_LAYER* layer = nullptr;
};
}  // namespace

// A U scale typed "2,5" was kept as 2 (the number read stopped at the comma),
// a rotation of 400 as 40 and a scale of 500 as 100, without a word.
TEST_F(CreateUVPage, TransformBoxesTakeTheNumberTypedOrNameTheBox) {
  TCreateUVDialog page(nullptr);
  page.Show();
  ASSERT_EQ(core->Ui().createUVLayer, layer);
  const struct {
    const char *box, *text;
    const float* value;
    float kept;
    const char* said;
  } cases[] = {
      {"Scale0", "2,5", &layer->textureScale0, 2.5f, nullptr},
      {"Scale0", "500", &layer->textureScale0, 2.5f, "the scale U (\"500\") is out of range"},
      {"Scale0", "3", &layer->textureScale0, 3, nullptr},
      {"Rotation", "400", &layer->textureRotation, 0, "the rotation (\"400\") is out of range"},
      {"Rotation", "-45", &layer->textureRotation, -45, nullptr},
      {"Center1", "abc", &layer->textureCenter1, 0, "the center V (\"abc\") is not one number"},
      {"Center1", "0,25", &layer->textureCenter1, 0.25f, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.text);
    TEdit* box = page.Find<TEdit>(c.box);
    box->SetFocus();
    box->UserTextChanged(c.text);
    ui.messages.clear();
    Simulate::PressKey(box, VK_RETURN);
    EXPECT_FLOAT_EQ(*c.value, c.kept);
    if (c.said) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
      EXPECT_EQ(box->Text().str(), c.text);
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
  }
  // Left with Tab, a value is taken as on Return.
  TEdit* scale = page.Find<TEdit>("Scale1");
  scale->SetFocus();
  scale->UserTextChanged("0,5");
  page.Find<TEdit>("Rotation")->SetFocus();
  EXPECT_FLOAT_EQ(layer->textureScale1, 0.5f);
}
