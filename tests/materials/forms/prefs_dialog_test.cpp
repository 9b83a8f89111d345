// The layer-attribute editor driven as a user drives it, through its menu
// commands and the real form: values typed on a format page come out of that
// format's writer, Cancel changes nothing, batch attributes reach another
// model, and the layer operations refuse what they must.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/conversion.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/iotypes.h"
#include "layers/layer_settings.h"
#include "layers/layers_part.h"
#include "materials/forms/prefs_dialog.h"
#include "materials/forms/prefs_page_dialog.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "platform/vcl/simulate.h"
#include "support/corpus.h"
#include "support/fake_ui.h"
#include "support/files.h"
#include "ui/form_registry.h"

namespace {
namespace fs = std::filesystem;

// The editor's forms are real; every other dialog is the fake one.
struct AttributeFormsUi : FakeUi {
  IVexaForm* CreateForm(const char* name, int arg) override {
    const std::string n = name;
    if (n == "PrefsDlg" || n == "PrefsPageDlg") return MakeRegisteredForm(name, arg);
    return FakeUi::CreateForm(name, arg);
  }
};

class LayerAttributes : public ::testing::Test {
protected:
  void SetUp() override {
    Application->ResetForTests();
    core = new TVexaBase;
    Register_Prefs_Forms();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = Make_Scratch_Dir(std::string("attr_") + info->name());
    // Batch Attributes saves the preferences: into the scratch folder.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  void TearDown() override {
    Application->ClearModalScripts();
    core->helpMode = 0;
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
    Application->ResetForTests();
    unsetenv("XDG_CONFIG_HOME");
    Remove_Scratch_Dir(dir);
  }
  bool Read(const std::string& path) {
    if (!fs::exists(path)) return false;
    std::string totals, error;
    const bool read = Vexa_Convert(*core, path.c_str(), "-", -1, &totals, &error) == 0;
    // The converter runs quietly; the editor is used in the window.
    core->quietMode = core->unattendedRun = 0;
    return read;
  }
  // Reads a corpus file; "" when it was read, else why not (the test skips
  // when the corpus lacks it and fails when it does not read).
  std::string Read_Corpus(const std::string& relative) {
    std::string why;
    const std::string path = Corpus_Path(relative, &why);
    if (path.empty()) return why;
    EXPECT_TRUE(Read(path)) << path;
    return "";
  }
  std::string Save(const std::string& name, int type) {
    const std::string out = (dir / name).string();
    std::string error;
    EXPECT_EQ(Vexa_Save(*core, out.c_str(), type, &error), 0) << error;
    return out;
  }
  // Runs Edit Layer Attributes with `script` acting on the open form.
  void EditLayers(std::function<void(TPrefsDialog&)> script) {
    Application->SetModalScript("TPrefsDialog", [script](TForm& f) {
      script(static_cast<TPrefsDialog&>(f));
      return 0;
    });
    core->Commands().Cm_Layers_Attributes();
  }
  static void Type(TForm& f, const char* edit, const char* text) {
    TEdit* e = f.Find<TEdit>(edit);
    e->UserTextChanged(text);
    Simulate::PressKey(e, VK_RETURN);
  }
  static void Page(TForm& f, const char* sheet) {
    TPageControl* pages = f.Find<TPageControl>("MainPageControl");
    pages->SetActivePage(f.Find<TTabSheet>(sheet));
    pages->OnChange(pages);
  }
  static void Pick(TForm& f, int index) {
    TTreeView* tree = f.Find<TTreeView>("LayersList");
    tree->SetSelected(tree->Items()->Item(index));
    if (tree->OnChange) tree->OnChange(tree);
  }
  bool Said(const std::string& text) {
    for (const FakeMessage& m : ui.messages)
      if (m.text.find(text) != std::string::npos) return true;
    return false;
  }

  AttributeFormsUi ui;
  TVexaBase* core = nullptr;
  fs::path dir;
};

TEST_F(LayerAttributes, WavefrontPageValuesComeOutOfTheMtlAndCancelKeepsIt) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box_mat_with_spaces.obj"); !why.empty())
    GTEST_SKIP() << why;
  const std::string before = Read_File(fs::path(Save("before.obj", kOutObj)).replace_extension(".mtl"));
  core->set.layers.layerAttrPage = 3;
  auto edit = [](TPrefsDialog& d, const char* finish) {
    Page(d, "WavefrontSheet");
    EXPECT_TRUE(d.Find<TRadioButton>("DiffuseRGB")->Checked());
    EXPECT_EQ(d.Find<TRadioButton>("DiffuseRGB")->Caption().str(), "Color");
    Type(d, "RedEdit2", "0.2");
    Type(d, "GreenEdit2", "0.4");
    Type(d, "BlueEdit2", "0.6");
    Type(d, "ShininessEdit", "64.5");
    EXPECT_EQ(d.Find<TEdit>("ShininessEdit")->Text().str(), "64.5");
    Simulate::Click(d.Find<TSpeedButton>(finish));
  };
  EditLayers([&](TPrefsDialog& d) { edit(d, "Cancel"); });
  EXPECT_EQ(Read_File(fs::path(Save("cancelled.obj", kOutObj)).replace_extension(".mtl")), before);

  EditLayers([&](TPrefsDialog& d) { edit(d, "OK"); });
  EXPECT_EQ(core->set.layers.layerAttrPage, 10);  // the editor reopens on the page last used
  const std::string mtl = Read_File(fs::path(Save("edited.obj", kOutObj)).replace_extension(".mtl"));
  EXPECT_NE(mtl.find("Kd 0.2 0.4 0.6"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("Ns 64.5"), std::string::npos) << mtl;
  EXPECT_NE(mtl, before);
}

// A value typed and left with Tab was dropped at OK while its box still
// showed it: it is taken on leaving its box, and at OK one left untaken.
TEST_F(LayerAttributes, ValuesLeftWithTabAreTaken) {
  const fs::path obj = dir / "tab_dropped_value.obj";
  ASSERT_TRUE(Write_File(obj, "mtllib tab_dropped_value.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n"));
  ASSERT_TRUE(Write_File(dir / "tab_dropped_value.mtl", "newmtl m\nKd 1 1 1\nNs 10\n"));
  ASSERT_TRUE(Read(obj.string()));
  core->set.layers.layerAttrPage = 3;
  EditLayers([&](TPrefsDialog& d) {
    Page(d, "WavefrontSheet");
    for (auto [edit, text] : {std::pair{"RedEdit2", "0.35"}, {"GreenEdit2", "0.45"}, {"ShininessEdit", "25"}}) {
      TEdit* e = d.Find<TEdit>(edit);
      e->SetFocus();
      e->UserTextChanged(text);
      Simulate::PressKey(e, VK_TAB);
      d.Find<TEdit>("BlueEdit1")->SetFocus();  // where the next box is
      EXPECT_EQ(std::stod(e->Text().str()), std::stod(text)) << edit;  // taken, shown again
    }
    d.Find<TEdit>("BlueEdit2")->SetFocus();
    d.Find<TEdit>("BlueEdit2")->UserTextChanged("0.55");  // typed, then OK at once
    Simulate::Click(d.Find<TSpeedButton>("OK"));
  });
  const std::string mtl = Read_File(fs::path(Save("edited.obj", kOutObj)).replace_extension(".mtl"));
  EXPECT_NE(mtl.find("Kd 0.35 0.45 0.55"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("Ns 25"), std::string::npos) << mtl;
}

// A colour fraction typed "abc" turned the layer magenta (stored 0), 1.5
// was kept as 1 and a shininess of -3 as 0, without a word: each is named,
// whether Return, leaving the box or OK takes it, and the material stays.
TEST_F(LayerAttributes, AValueThatIsNoNumberInItsRangeIsNamedAndKeepsTheMaterial) {
  const fs::path obj = dir / "typed_out_of_range.obj";
  ASSERT_TRUE(Write_File(obj, "mtllib typed_out_of_range.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n"));
  ASSERT_TRUE(Write_File(dir / "typed_out_of_range.mtl", "newmtl m\nKd 1 1 1\nNs 10\n"));
  ASSERT_TRUE(Read(obj.string()));
  const std::string before = Read_File(fs::path(Save("before.obj", kOutObj)).replace_extension(".mtl"));
  core->set.layers.layerAttrPage = 3;
  const struct {
    const char* edit;
    const char* text;
    const char* said;
  } cases[] = {{"GreenEdit2", "abc", "Green as a fraction (\"abc\") is not one number"},
               {"RedEdit2", "1.5", "Red as a fraction (\"1.5\") is out of range: type a number from 0 to 1"},
               {"RedEdit1", "300", "Red (\"300\") is out of range: type a whole number from 0 to 255"},
               {"ShininessEdit", "-3", "Shininess (\"-3\") is out of range: type a number of 1 or more"}};
  for (const auto& c : cases)
    for (const char* how : {"Return", "Tab", "OK"}) {
      SCOPED_TRACE(std::string(c.edit) + " " + how);
      ui.messages.clear();
      EditLayers([&](TPrefsDialog& d) {
        Page(d, "WavefrontSheet");
        TEdit* e = d.Find<TEdit>(c.edit);
        e->SetFocus();
        e->UserTextChanged(c.text);
        if (std::string(how) == "Return") Simulate::PressKey(e, VK_RETURN);
        if (std::string(how) == "Tab") d.Find<TEdit>("BlueEdit1")->SetFocus();
        Simulate::Click(d.Find<TSpeedButton>("OK"));
        EXPECT_EQ(d.ModalResult(), mrNone) << "the dialog stays open";
        EXPECT_EQ(e->Text().str(), c.text);
      });
      EXPECT_TRUE(Said(c.said)) << (ui.messages.empty() ? "nothing said" : ui.messages.back().text);
    }
  EXPECT_EQ(Read_File(fs::path(Save("after.obj", kOutObj)).replace_extension(".mtl")), before);
}

// A value typed for one layer was dropped when another layer was picked in
// the list before the box was left: it goes to the layer it was typed for.
TEST_F(LayerAttributes, ValueTypedThenAnotherLayerPickedStaysWithItsLayer) {
  const fs::path obj = dir / "picked_away_value.obj";
  ASSERT_TRUE(Write_File(obj, "mtllib picked_away_value.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                              "usemtl a\nf 1 2 3\nusemtl b\nf 1 3 2\n"));
  ASSERT_TRUE(Write_File(dir / "picked_away_value.mtl", "newmtl a\nKd 1 1 1\nnewmtl b\nKd 1 1 1\n"));
  ASSERT_TRUE(Read(obj.string()));
  core->set.layers.layerAttrPage = 3;
  EditLayers([&](TPrefsDialog& d) {
    Page(d, "WavefrontSheet");
    Pick(d, 0);
    TEdit* red = d.Find<TEdit>("RedEdit2");
    red->SetFocus();
    red->UserTextChanged("0.3");  // typed, then the other layer picked
    Pick(d, 1);
    Simulate::Click(d.Find<TSpeedButton>("OK"));
  });
  const std::string mtl = Read_File(fs::path(Save("picked.obj", kOutObj)).replace_extension(".mtl"));
  const size_t a = mtl.find("newmtl a"), b = mtl.find("newmtl b");
  ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << mtl;
  EXPECT_EQ(mtl.find("Kd 0.3 1.0 1.0", a), mtl.find("Kd", a)) << mtl;
  EXPECT_EQ(mtl.find("Kd 1.0 1.0 1.0", b), mtl.find("Kd", b)) << mtl;
}

// Values typed on the 3D Studio and RenderWare pages survive their writers.
TEST_F(LayerAttributes, EditedValuesSurviveThe3dsAndRwxWriters) {
  struct Case {
    std::string input;
    const char* sheet;
    int type;
    const char* ext;
  };
  const Case cases[] = {
      {"assimp-test-models/3DS/cube_with_specular_texture.3DS", "TDStudioSheet", kOut3ds, ".3ds"},
      {"public-samples/rwx/cube_blaxar.rwx", "RenderWareSheet", kOutRwx, ".rwx"},
  };
  for (const Case& c : cases) {
    if (const std::string why = Read_Corpus(c.input); !why.empty()) GTEST_SKIP() << why;
    const bool rwx = c.type == kOutRwx;
    EditLayers([&](TPrefsDialog& d) {
      Page(d, c.sheet);
      if (rwx) {
        Type(d, "Ambient1Edit", "0.3");
        Type(d, "Specular1Edit", "0.6");
        Type(d, "Transparency1Edit", "0.25");  // opacity
        EXPECT_EQ(d.Find<TRadioButton>("Transparency1")->Caption().str(), "Opacity");
      } else {
        Type(d, "ShininessEdit", "0.75");
        Type(d, "Transparency1Edit", "0.25");
        Simulate::Click(d.Find<TRadioButton>("SpecularRGB"));
        Type(d, "RedEdit1", "51");
        Type(d, "GreenEdit1", "102");
        Type(d, "BlueEdit1", "153");
      }
      Simulate::Click(d.Find<TSpeedButton>("OK"));
    });
    const tag_LAYERDATA edited = core->currentModel->firstLayer->origLD;
    EXPECT_NEAR(edited.transparency1, rwx ? 0.75f : 0.25f, 1e-6) << c.input;
    const std::string out = Save(std::string("edited") + c.ext, c.type);
    core->Free_Object_Data_Memory();
    ASSERT_TRUE(Read(out)) << out;
    const tag_LAYERDATA& back = core->currentModel->firstLayer->origLD;
    EXPECT_NEAR(back.transparency1, edited.transparency1, 0.01) << c.input;
    if (rwx) {
      EXPECT_NEAR(back.ambient1, 0.3, 0.01);
      EXPECT_NEAR(back.specular1, 0.6, 0.01);
    } else {
      EXPECT_NEAR(back.shininess, 0.75, 0.01);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.specularRGB[k], 0.2 * (k + 1), 0.01) << k;
    }
    core->Free_Object_Data_Memory();
  }
}

TEST_F(LayerAttributes, MarkedBatchAttributesReachAnotherModel) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  core->set.layers.layerAttrPage = 10;
  Application->SetModalScript("TPrefsDialog", [](TForm& f) {
    auto& d = static_cast<TPrefsDialog&>(f);
    EXPECT_EQ(d.Caption().str(), "Batch Attributes");
    EXPECT_FALSE(d.Find<TControl>("LayersList")->Visible());
    Type(d, "RedEdit2", "0.1");
    Type(d, "GreenEdit2", "0.2");
    Type(d, "BlueEdit2", "0.3");
    Type(d, "ShininessEdit", "32.75");
    // The diffuse factor and colour exclude each other.
    Simulate::Click(d.Find<TSpeedButton>("Diffuse1Batch"));
    Simulate::Click(d.Find<TSpeedButton>("DiffuseRgbBatch"));
    EXPECT_FALSE(d.Find<TSpeedButton>("Diffuse1Batch")->Down());
    Simulate::Click(d.Find<TSpeedButton>("ShininessBatch"));
    Simulate::Click(d.Find<TSpeedButton>("OK"));
    return 0;
  });
  core->Commands().Cm_Layers_Batch_Attributes();
  EXPECT_EQ(core->batchApply[1], 1);
  EXPECT_EQ(core->batchApply[7], 0);
  EXPECT_EQ(core->batchApply[9], 1);
  EXPECT_FLOAT_EQ(core->batchLayerPrefs.shininess, 0.25f);
  // The marks and the template were saved with the preferences.
  core->batchApply[1] = core->batchApply[9] = 0;
  core->batchLayerPrefs.shininess = 0;
  core->Prefs().Initial_Prefs_Load();
  EXPECT_EQ(core->batchApply[1], 1);
  EXPECT_EQ(core->batchApply[9], 1);
  EXPECT_FLOAT_EQ(core->batchLayerPrefs.shininess, 0.25f);

  core->Free_Object_Data_Memory();
  if (const std::string why = Read_Corpus("assimp-test-models/3DS/cube_with_specular_texture.3DS"); !why.empty())
    GTEST_SKIP() << why;
  const float transparency = core->currentModel->firstLayer->origLD.transparency1;
  core->Commands().Cm_Layers_Apply_Batch_Attributes();
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) {
    EXPECT_NEAR(l->origLD.diffuseRGB[0], 0.1, 1e-6);
    EXPECT_NEAR(l->origLD.diffuseRGB[2], 0.3, 1e-6);
    EXPECT_FLOAT_EQ(l->origLD.shininess, 0.25f);
  }
  EXPECT_EQ(core->currentModel->firstLayer->origLD.transparency1, transparency);  // unmarked: untouched
}

// A layer that is the only one holding an object is never deleted; an empty
// layer is, after the question.
TEST_F(LayerAttributes, DeleteRefusesTheOnlyLayerWithAnObject) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  my_strcpy(core->currentModel->dxfCommon.currentLayerName, sizeof core->currentModel->dxfCommon.currentLayerName, "Empty");
  tag_DXF_LAYER* empty = core->Layers().Find_Layer(0);
  ASSERT_NE(empty, nullptr);
  empty->used = 1;  // listed, though it holds no object
  const int layers = core->currentModel->layerCount;
  ui.answers = {1, 6};  // the refusal, then Yes to the question
  EditLayers([&](TPrefsDialog& d) {
    Pick(d, 0);
    Simulate::Click(d.Find<TSpeedButton>("DeleteForever"));
    EXPECT_TRUE(Said("This layer can not be deleted.\nOnly this layer has an object on it."));
    EXPECT_EQ(core->currentModel->layerCount, layers);
    Pick(d, layers - 1);
    Simulate::Click(d.Find<TSpeedButton>("DeleteForever"));
    EXPECT_TRUE(Said("Delete Layer"));
    Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  });
  EXPECT_EQ(core->currentModel->layerCount, layers - 1);
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) EXPECT_STRNE(l->name, "Empty");
}

TEST_F(LayerAttributes, LoadAttrFromAnotherKindOfFileSaysSoAndChangesNothing) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  const std::string notAttributes = (dir / "picture.iob").string();
  Write_File(notAttributes, std::string("BM") + std::string(60, '\0'));
  ui.openAnswers = {notAttributes};
  const tag_LAYERDATA before = core->currentModel->firstLayer->origLD;
  EditLayers([&](TPrefsDialog& d) {
    Page(d, "ImagineSheet");
    ASSERT_TRUE(d.Find<TControl>("LoadAttributes")->Visible());
    Simulate::Click(d.Find<TSpeedButton>("LoadAttributes"));
    Simulate::Click(d.Find<TSpeedButton>("OK"));
  });
  EXPECT_TRUE(Said("File is NOT an Attributes file"));
  EXPECT_EQ(std::memcmp(&before, &core->currentModel->firstLayer->origLD, sizeof before), 0);
}

// The crease angle typed into either box without Enter is kept at OK: the
// box the user changed last decides. One past its range (500 degrees was
// kept as 180) or no number ("abc" was 0) is named, and the angle stays.
TEST_F(LayerAttributes, TypedCreaseAngleIsKeptWithoutEnter) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* degrees;
    const char* radians;
    float stored;
    const char* named;
  };
  const Case cases[] = {{"90", nullptr, 1.5707964f, nullptr},
                        {nullptr, "0.5", 0.5f, nullptr},
                        {"90", "0.25", 0.25f, nullptr},
                        {"500", nullptr, 0.25f, "crease angle in degrees (\"500\") is out of range"},
                        {nullptr, "abc", 0.25f, "crease angle in radians (\"abc\") is not one number"}};
  for (const Case& c : cases) {
    ui.messages.clear();
    EditLayers([&](TPrefsDialog& d) {
      Page(d, "VrmlSheet");
      if (c.degrees) d.Find<TEdit>("CreaseAngleDegrees")->UserTextChanged(c.degrees);
      if (c.radians) d.Find<TEdit>("CreaseAngleRadians")->UserTextChanged(c.radians);
      Simulate::Click(d.Find<TSpeedButton>("OK"));
      EXPECT_EQ(d.ModalResult(), c.named ? mrNone : mrOk);
    });
    const tag_LAYERDATA& ld = core->currentModel->firstLayer->origLD;
    EXPECT_NEAR(ld.creaseAngle, c.stored, 1e-5) << (c.degrees ? c.degrees : c.radians);
    EXPECT_EQ(ld.smooth, c.stored > 0 ? 1 : 0);
    EXPECT_EQ(c.named ? Said(c.named) : ui.messages.empty(), true) << (c.named ? c.named : "");
  }
}

// LightWave ignores glossiness without specular and the colour switches
// without what they colour: the page clears and disables them.
TEST_F(LayerAttributes, LightWavePageDisablesWhatSpecularReflectionAndTransparencyRule) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  tag_LAYERDATA& start = core->currentModel->firstLayer->origLD;
  start.glossiness = 0.5f, start.lwColorHighlights = 1, start.lwColorFilter = 1;
  start.specular1 = 0, start.reflection1 = 0.3f, start.transparency1 = 0;
  EditLayers([&](TPrefsDialog& d) {
    Page(d, "LightWaveSheet");
    auto enabled = [&](const char* n) { return d.Find<TControl>(n)->Enabled(); };
    EXPECT_FALSE(enabled("GlossinessEdit"));
    EXPECT_TRUE(enabled("LwColorHighlights")) << "reflection alone keeps the highlights";
    EXPECT_TRUE(d.Find<TCheckBox>("LwColorHighlights")->Checked());
    EXPECT_FALSE(enabled("LwColorFilter"));
    EXPECT_FALSE(d.Find<TCheckBox>("LwColorFilter")->Checked());
    EXPECT_FALSE(d.Find<TControl>("LwColorFilterBatch")->Visible()) << "no batch buttons for one layer";
    Type(d, "Reflection1Edit", "0");
    EXPECT_FALSE(enabled("LwColorHighlights"));
    EXPECT_FALSE(d.Find<TCheckBox>("LwColorHighlights")->Checked());
    Type(d, "Specular1Edit", "0.4");
    Type(d, "Transparency1Edit", "0.2");
    EXPECT_TRUE(enabled("GlossinessEdit"));
    EXPECT_TRUE(enabled("LwColorHighlights"));
    EXPECT_TRUE(enabled("LwColorFilter"));
    Simulate::Click(d.Find<TSpeedButton>("OK"));
  });
  const tag_LAYERDATA& ld = core->currentModel->firstLayer->origLD;
  EXPECT_EQ(ld.glossiness, 0);
  EXPECT_EQ(ld.lwColorHighlights, 0);
  EXPECT_EQ(ld.lwColorFilter, 0);
  EXPECT_FLOAT_EQ(ld.specular1, 0.4f);
}

// Layers that hold nothing are left out of the editor's layer list.
TEST_F(LayerAttributes, LayerListShowsOnlyLayersThatHoldData) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  core->areaHasData = 1;
  my_strcpy(core->currentModel->dxfCommon.currentLayerName, 80, "EmptyOne");
  tag_DXF_LAYER* empty = core->Layers().Find_Layer(1);
  ASSERT_NE(empty, nullptr);
  empty->used = 0;
  EditLayers([&](TPrefsDialog& d) {
    TTreeView* tree = d.Find<TTreeView>("LayersList");
    bool listed = false;
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext()) listed |= n->Data() == empty;
    EXPECT_FALSE(listed);
    EXPECT_GE(tree->Items()->Count(), 1);
    Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  });
}

// The pictures chosen last and the chart rows clicked last outlive the dialog.
TEST_F(LayerAttributes, LastPicturesAndChartRowsAreRemembered) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  const std::string wood = (dir / "wood.png").string(), mask = (dir / "holes.tga").string();
  ui.openAnswers = {wood, mask};
  EditLayers([&](TPrefsDialog& d) {
    Page(d, "LightWaveSheet");
    Simulate::Click(d.Find<TSpeedButton>("GetTexture"));
    d.Find<TPageControl>("TexturePageControl")->SetActivePage(d.Find<TTabSheet>("MaskSheet"));
    Simulate::Click(d.Find<TSpeedButton>("GetMask"));
    // The charts come from files beside the program; rows of our own do here.
    for (auto [list, row] : {std::pair{"RgbList", 2}, {"IrList", 1}}) {
      TListBox* box = d.Find<TListBox>(list);
      while (box->Items()->Count() <= row) box->Items()->Add("row");
      box->SetItemIndex(row);
      box->OnClick(box);
    }
    Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  });
  EXPECT_EQ(core->Materials().lastTexturePath, wood);
  EXPECT_EQ(core->Materials().lastMaskPath, mask);
  EXPECT_EQ(core->currentModel->rgbChartRow, 2);
  EXPECT_EQ(core->currentModel->irChartRow, 1);
}

// A picture whose name does not fit the texture name is refused, not cut.
TEST_F(LayerAttributes, OverlongTextureNameIsRefused) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  const std::string longName = std::string(85, 'w');
  ui.openAnswers = {(dir / (longName + ".png")).string(), (dir / "wood.grain.png").string()};
  EditLayers([&](TPrefsDialog& d) {
    Page(d, "WavefrontSheet");
    Simulate::Click(d.Find<TSpeedButton>("GetTexture"));
    EXPECT_TRUE(Said("longer than 79 characters"));
    EXPECT_EQ(d.Find<TEdit>("TextureName")->Text().str(), "");
    Simulate::Click(d.Find<TSpeedButton>("GetTexture"));
    EXPECT_EQ(d.Find<TEdit>("TextureName")->Text().str(), "wood.grain");
    EXPECT_EQ(d.Find<TEdit>("TextureExtension")->Text().str(), ".png");
    Simulate::Click(d.Find<TSpeedButton>("OK"));
  });
  EXPECT_STREQ(core->currentModel->firstLayer->origLD.textureName, "wood.grain");
}

// The page list: an empty list is refused; with "Use List" on only the
// ticked pages show, and the editor moves to one of them.
TEST_F(LayerAttributes, PageListChoosesTheTabsShown) {
  if (const std::string why = Read_Corpus("assimp-test-models/OBJ/box.obj"); !why.empty()) GTEST_SKIP() << why;
  core->set.layers.layerAttrPage = 10;
  Application->SetModalScript("TPrefsPageDialog", [this](TForm& f) {
    Simulate::Click(f.Find<TSpeedButton>("ClearAll"));
    Simulate::Click(f.Find<TSpeedButton>("OK"));
    EXPECT_TRUE(Said("At least one page must be selected"));
    EXPECT_EQ(f.ModalResult(), mrNone);
    Simulate::Click(f.Find<TCheckBox>("MayaCheck"));
    Simulate::Click(f.Find<TSpeedButton>("OK"));
    return 0;
  });
  EditLayers([&](TPrefsDialog& d) {
    Simulate::Click(d.Find<TSpeedButton>("EditPageList"));
    Simulate::Click(d.Find<TCheckBox>("UsePageList"));
    int shown = 0;
    TPageControl* pages = d.Find<TPageControl>("MainPageControl");
    for (int i = 0; i < pages->PageCount(); ++i) shown += pages->Pages(i)->TabVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pages->ActivePage(), d.Find<TTabSheet>("MayaSheet"));
    Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  });
  EXPECT_EQ(core->set.layers.layerAttrPage, 12);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(core->prefPageVisible[i], i == 5 ? 1 : 0) << i;
}

}  // namespace
