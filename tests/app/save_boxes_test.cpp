// The save boxes of the program's own files and side files: a file that is
// there is replaced only with the user's word, also when the name typed
// gets its extension after the box.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "extrude/tmold.h"
#include "io/io_part.h"
#include "layers/forms/replacement_names_dialog.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/vcl.h"
#include "support/core_test.h"
#include "support/files.h"
#include "support/replace_question.h"
#include "textures/forms/createuv_dialog.h"

namespace fs = std::filesystem;

namespace {
class SaveBoxes : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    dir = Make_Scratch_Dir("SaveBoxes");
    core->quietMode = core->unattendedRun = 0;
  }
  void TearDown() override {
    Remove_Scratch_Dir(dir);
    CoreTest::TearDown();
  }
  fs::path dir;
};

// The bevel, joints, SEQ, layer names and Bitmap to XYZ boxes never asked;
// the UV projection and scale log boxes asked about the name typed, and
// then wrote the name with its extension over a file without a word.
TEST_F(SaveBoxes, AFileThereIsReplacedOnlyWithTheUsersWord) {
  my_strcpy(m->dxfCommon.currentLayerName, 80, "wall");
  core->Layers().Find_Layer(1);
  const struct {
    const char* what;
    const char* file;
    const char* typed;  // the name given in the box
    std::function<void()> save;
  } rows[] = {
      {"the scale log", "mine.scale", "mine",
       [&] {
         my_strcpy(core->outputPath, sizeof core->outputPath, (dir / "mine.obj").c_str());
         core->Io().Write_OutScaleFactor();
       }},
      {"the UV projection file", "mine.auv", "mine.",
       [&] {
         TCreateUVDialog page(nullptr);
         page.SaveAuv();
       }},
      {"the layer names file", "names.txt", "names.txt",
       [&] {
         TLayerReplacementNamesDialog page(nullptr);
         page.names.Add("wheel");
         page.SaveClick();
       }},
      {"Bitmap to XYZ", "grey.xyz", "grey.xyz",
       [&] {
         ui.modalResults["BitmapToXyzDlg"] = 1;
         core->Storage().Alloc_inputMap8(2, 1, 0, 0);
         core->input8Picture.pixels[0] = 10, core->input8Picture.pixels[1] = 20;
         tmold->Make_XYZ_From_Bitmap();
         core->Storage().Free_inputMap8();
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Expect_Replaced_Only_After_Yes(ui, dir / r.file, (dir / r.typed).string(), r.save);
  }
}
}  // namespace
