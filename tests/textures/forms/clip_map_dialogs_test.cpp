// The clip-map dialogs: what the options dialog reads back and how it
// enables the copy group, and how the selective save steps through the
// pictures, passing over what cannot be set up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs_part.h"
#include "app/picture_part.h"
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/alloc.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/simulate.h"
#include "render/render_part.h"
#include "support/dialog_test.h"
#include "support/files.h"
#include "support/form_clicks.h"
#include "textures/forms/clip_map_dialog.h"
#include "textures/forms/clip_map_save_dialog.h"
#include "textures/texture_settings.h"
#include "ui/form_registry.h"
#include "ui/look_settings.h"
#include "ui/my_bitmap.h"

namespace fs = std::filesystem;

namespace {
// Runs the two clip-map dialogs against the shared core state and checks what lands there. A test
// sets the core fields before it builds a dialog, because opening reads them, then clicks controls
// and compares core, the message list and the controls. The selective save also needs a chain of
// paths, built by List, and the layer and bitmaps from Scratch_Object. TearDown drops the path
// chain before the base fixture goes; the bitmaps have to be dropped by the test itself.
struct ClipMapDialogTest : DialogTest {
  void TearDown() override {
    core->Storage().DeleteClipMapPaths();
    DialogTest::TearDown();
  }
  // The scratch object a clip-map run holds: one layer, one chunk of four
  // corners, saved beside its pictures.
  tag_DXF_LAYER* Scratch_Object() {
    // The bitmaps are owned through these raw pointers, and a second call would overwrite them
    // undeleted, so each call is paired with Drop_Scratch_Pictures.
    core->Render().clipMapTextureBitmap = new TMy_Bitmap(1);
    core->Render().clipMapMaskBitmap = new TMy_Bitmap(1);
    tag_OBJECT_DATA* m = core->currentModel;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Clip_Map_Object");
    tag_DXF_LAYER* layer = core->Layers().Find_Layer(0);
    tag_DXF_DATA* chunk = core->Storage().Alloc_DXF_Data(1, nullptr, layer);
    chunk->layer = layer;
    // Alloc_Vertexs gets nothing but the chunk, so the count has to be in place before the call.
    chunk->vertexCount = 4;
    core->Storage().Alloc_Vertexs(chunk);
    // A starting height of 10 differs from both heights typed later: after "-2" it must still be
    // 10, after "2" it must be 2.
    core->clipMapObjectSize[0] = 10;
    core->set.tex.clipMapUnitsPerPixel = 0;
    core->set.tex.clipMapSaveObject = 0;
    return layer;
  }
  // Call it once no dialog is using the bitmaps. Both pointers end up null, so nothing later
  // reaches a deleted one.
  void Drop_Scratch_Pictures() {
    delete core->Render().clipMapTextureBitmap;
    delete core->Render().clipMapMaskBitmap;
    core->Render().clipMapTextureBitmap = core->Render().clipMapMaskBitmap = nullptr;
  }
  // Here end points at the link to fill next: first the list head, then the next field of the node
  // just added, which keeps the paths in the given order. The last next is never written, so the
  // chain relies on zeroed memory to end. Filling starts at the head, so an earlier list must be
  // deleted first or it is lost.
  void List(const std::vector<std::string>& paths) {
    tag_MY_FILE_PATH** end = &core->clipMapPaths;
    for (const std::string& p : paths) {
      *end = static_cast<tag_MY_FILE_PATH*>(Model_Calloc(1, sizeof(tag_MY_FILE_PATH)));
      my_strcpy((*end)->path, sizeof (*end)->path, p.c_str());
      end = &(*end)->next;
    }
  }
};

TEST_F(ClipMapDialogTest, NumbersTypedAreKeptOrNamedOnOkAndKeptQuietlyOnCancel) {
  // 0 or text became 1 and out-of-range values were clamped, without a
  // word: OK now names the first refused and stays; Cancel keeps what it can.
  const struct {
    const char *height, *gamma, *luminosity, *suffix, *button;
    bool closed;
    double wantHeight, wantGamma, wantLuminosity;
    const char* wantSuffix;
  } cases[] = {
      {"2.5", "0.5", "0.25", "_mask", "OK", true, 2.5, 0.5, 0.25, "_mask"},
      {"0", "abc", "2", "", "OK", false, 1.0, 1.0, 0.5, "_x"},
      {"-5", "2", "-1", "_m", "Cancel", true, 1.0, 2.0, 0.5, "_m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    // Each row starts from 1, 1, 0.5 and "_x", so a wanted value equal to these means the box was
    // not taken. In the Cancel row "-5" leaves the height at 1 and "-1" the luminosity at 0.5,
    // while gamma 2 and "_m" get through.
    core->clipMapObjectSize[0] = 1, core->clipMapGamma = 1, core->clipMapValues[0] = 0.5;
    my_strcpy(core->clipMapSuffix, sizeof core->clipMapSuffix, "_x");
    ui.messages.clear();
    TMakeClipMapObjectDialog d(nullptr);
    d.Show();
    for (auto [box, text] : {std::pair{"ObjectHeight", c.height}, std::pair{"Gamma", c.gamma},
                             std::pair{"LwoLuminosity", c.luminosity}, std::pair{"MaskSuffix", c.suffix}}) {
      d.Find<TEdit>(box)->SetText(text);
      // Marks the box as edited, as typing would; the text here is set from code.
      d.Find<TEdit>(box)->SetModified(true);
    }
    Click(d, c.button);
    EXPECT_EQ(d.ModalResult() != mrNone, c.closed);
    // The OK row has several bad boxes but expects one message, since OK stops at the first.
    // Cancel expects none, even with two values refused.
    EXPECT_EQ(ui.messages.size(), c.closed ? 0u : 1u);
    EXPECT_DOUBLE_EQ(core->clipMapObjectSize[0], c.wantHeight);
    EXPECT_DOUBLE_EQ(core->clipMapGamma, c.wantGamma);
    EXPECT_DOUBLE_EQ(core->clipMapValues[0], c.wantLuminosity);
    EXPECT_STREQ(core->clipMapSuffix, c.wantSuffix);
  }
  // An emptied suffix shows "_m" again at the next opening.
  core->clipMapSuffix[0] = 0;
  // Built but never shown, so the constructor alone must fill the box.
  TMakeClipMapObjectDialog again(nullptr);
  EXPECT_EQ(Text(again, "MaskSuffix"), "_m");
}

TEST_F(ClipMapDialogTest, CopyGroupFollowsTheFolderAndCopyChoices) {
  core->set.tex.clipMapSaveObject = 1, core->set.tex.clipMapCopy = 2, core->set.tex.clipMapCopyTexture = 1, core->set.tex.clipMapCopyMask = 0;
  // These two settings conflict on purpose: format 1 is not PNG while the RGBA switch is on, so
  // opening the dialog has to clear the switch.
  core->set.tex.clipMapTextureFormat = 1, core->set.tex.clipMapSaveRgbaPng = 1;
  TMakeClipMapObjectDialog d(nullptr);
  d.Show();
  EXPECT_EQ(core->set.tex.clipMapSaveRgbaPng, 0) << "RGBA needs the PNG format";
  EXPECT_TRUE(d.Find<TRadioButton>("SaveLWO")->Checked());
  EXPECT_FALSE(d.Find<TRadioButton>("SaveLXL")->Checked());
  auto on = [&](const char* name) { return d.Find<TControl>(name)->Enabled(); };
  EXPECT_TRUE(on("ClipMapPath"));
  // The overwrite boxes follow their own copy switch: the texture's is 1, so its box is enabled;
  // the mask's is 0, so its box is not.
  EXPECT_TRUE(on("TextureOverwrite"));
  EXPECT_FALSE(on("MaskOverwrite"));
  EXPECT_FALSE(on("SaveRgbaPng"));
  // Choosing this button stores 0 and shuts the whole copy group, including TextureOverwrite,
  // which was enabled a moment ago.
  Click(d, "SaveObject1");
  EXPECT_EQ(core->set.tex.clipMapSaveObject, 0);
  for (const char* c : {"CopyClipMap1", "ClipMapPath", "CopyTexture", "TextureOverwrite", "CopyMask"})
    EXPECT_FALSE(on(c)) << c;
  Click(d, "SavePath");
  EXPECT_FALSE(on("PartialPath"));
  // In context-help mode a box shows its topic and keeps its setting.
  core->set.tex.clipMapDoubleSided = 1;
  // Switched on just for this click, which would otherwise turn the setting from 1 to 0.
  HelpMode(true);
  Click(d, "DoubleSided");
  EXPECT_EQ(core->set.tex.clipMapDoubleSided, 1);
  HelpMode(false);
}

TEST_F(ClipMapDialogTest, SelectiveSaveSkipsWhatCannotBeSetUp) {
  const fs::path dir = Make_Scratch_Dir("ClipMapSelective");
  TMy_Bitmap picture(1);
  picture.CreateBitmap(4, 2, pf24bit, bmDIB);
  for (const char* name : {"a.bmp", "b.bmp"}) ASSERT_TRUE(core->Pictures().Write_Bitmap((dir / name).c_str(), &picture));
  Write_File(dir / "notes.txt", "text");
  // An unusable path stands before each usable one. Opening has to pass the text file to reach
  // a.bmp, and Skip has to pass the missing file to reach b.bmp.
  List({(dir / "notes.txt").string(), (dir / "a.bmp").string(), (dir / "missing.png").string(),
        (dir / "b.bmp").string()});
  tag_DXF_LAYER* layer = Scratch_Object();
  core->set.look.dropZerosDisplay = 1;
  core->quietMode = 1;
  {
    TSaveClipMapObjectDialog d(nullptr);
    d.Show();
    EXPECT_EQ(Text(d, "Texture"), "a.bmp");
    EXPECT_EQ(Text(d, "Mask"), "");
    // The layer takes the picture's file name without its extension.
    EXPECT_STREQ(layer->name, "a");
    Click(d, "Skip");
    EXPECT_EQ(Text(d, "Texture"), "b.bmp");
    EXPECT_EQ(d.ModalResult(), 0);
    // A height of "-2" became 1 without a word: now named, nothing saved.
    d.Find<TEdit>("ObjectHeight")->SetText("-2");
    d.Find<TEdit>("ObjectHeight")->SetModified(true);
    Click(d, "Save");
    EXPECT_DOUBLE_EQ(core->clipMapObjectSize[0], 10);
    // The refused text stays in the box for the user to correct.
    EXPECT_EQ(Text(d, "ObjectHeight"), "-2");
    EXPECT_EQ(d.ModalResult(), 0);
    d.Find<TEdit>("ObjectHeight")->SetText("2");
    Click(d, "Save");
    EXPECT_DOUBLE_EQ(core->clipMapObjectSize[0], 2);
    EXPECT_EQ(d.ModalResult(), mrOk) << "no picture left: the run is done";
  }
  core->Storage().DeleteClipMapPaths();
  List({(dir / "notes.txt").string()});
  {
    // With nothing usable in the list, the constructor already sets finished, so no Show is
    // needed.
    TSaveClipMapObjectDialog d(nullptr);
    EXPECT_TRUE(d.finished);
  }
  Drop_Scratch_Pictures();
  Remove_Scratch_Dir(dir);
}

// Saved to its last picture, a selective save is done, not cancelled: a
// switch changed in its dialog stays for the next run. Ending as a Cancel
// does, the run put the switch back.
TEST_F(ClipMapDialogTest, ASelectiveSaveToTheEndForgotItsSwitches) {
  const fs::path dir = Make_Scratch_Dir("ClipMapSelectiveEnd");
  TMy_Bitmap picture(1);
  picture.CreateBitmap(4, 2, pf24bit, bmDIB);
  ASSERT_TRUE(core->Pictures().Write_Bitmap((dir / "a.bmp").c_str(), &picture));
  List({(dir / "a.bmp").string()});
  Scratch_Object();
  core->quietMode = 1;
  // Registering the form and listing it in realForms lets the call below open the real dialog.
  RegisterDialogForm("SaveClipMapObjectDlg", Make_SaveClipMapObject_Form);
  ui.realForms.insert("SaveClipMapObjectDlg");
  // Plays the user while the dialog is modal: the first click turns the switch from 0 to 1, and
  // Save then uses up the only picture, which ends the run.
  Application->SetModalScript("TSaveClipMapObjectDialog", [](TForm& f) {
    Click(f, "UnitsPerPixel");
    Click(f, "Save");
    return 0;
  });
  core->Dialogs().Do_SaveClipMapObjectDlg();
  // Removes the script so that it cannot answer a later test's dialog.
  Application->SetModalScript("TSaveClipMapObjectDialog", nullptr);
  EXPECT_EQ(core->set.tex.clipMapUnitsPerPixel, 1);
  Drop_Scratch_Pictures();
  Remove_Scratch_Dir(dir);
}
}  // namespace
