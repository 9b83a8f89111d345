// "Texture Folders" without a display: a folder is added by picking a picture
// in it, once; deleting a line removes one element; help clicks only answer.
#include <algorithm>
#include <string>

#include "platform/vcl/simulate.h"
#include "support/core_file_test.h"
#include "textures/forms/texturedir_dialog.h"
#include "textures/textures_part.h"

namespace {

// Gives each test a freshly reset Application and reads the folders from the core's own list, so
// the stored list can be compared with the lines the dialog shows.
class TextureFolders : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    Application->ResetForTests();
  }
  // The help flags are cleared here, not in the test, so they go back even when a failed ASSERT
  // leaves the test early.
  void TearDown() override {
    core->helpMode = 0;
    Application->ContextHelpMode = false;
    Application->ResetForTests();
    CoreFileTest::TearDown();
  }
  std::vector<std::string> Folders() {
    std::vector<std::string> out;
    // Follows the list in its stored order, which the tests compare too; a null head gives an
    // empty vector.
    for (tag_MY_FILE_PATH* f = core->Textures().textureFolders; f; f = f->next) out.push_back(f->path);
    return out;
  }
};

TEST_F(TextureFolders, AddOnceDeleteOne) {
  const std::string a = Write("a/wood.png", "x"), b = Write("B/stone.png", "x");
  // What is stored is the picture's folder with a closing slash, not the picture's path.
  const std::string folderA = (dir / "a").string() + "/", folderB = (dir / "B").string() + "/";
  TTextureDirDialog d(nullptr);
  d.Show();
  TListBox* list = d.Find<TListBox>("FolderList");
  // Each answer is queued before the click that opens the box. Four clicks leave two folders.
  for (const std::string& pick : {a, a, b, std::string()}) {
    ui.openAnswers.push_back(pick);  // the same folder twice, then a cancelled box
    Simulate::Click(d.Find<TSpeedButton>("AddNewFolder"));
  }
  EXPECT_EQ(Folders(), (std::vector<std::string>{folderA, folderB}));
  ASSERT_EQ(list->Items()->Count(), 2);
  EXPECT_EQ(list->Items()->Strings(1).str(), folderB);

  // The same path entered twice by other means: one line removes one element.
  core->Textures().Add_Texture_Folder(folderA.c_str());
  TTextureDirDialog again(nullptr);
  again.Show();
  TListBox* lines = again.Find<TListBox>("FolderList");
  ASSERT_EQ(lines->Items()->Count(), 3);
  Simulate::SelectItem(lines, 2);
  Simulate::Click(again.Find<TSpeedButton>("DeleteSelectedFolder"));
  // The line selected was the last of A, B, A, yet B, A remains: the first element with that path
  // goes, not the one at the line's position.
  EXPECT_EQ(Folders(), (std::vector<std::string>{folderB, folderA}));
  EXPECT_EQ(lines->Items()->Count(), 2);
  Simulate::Click(again.Find<TSpeedButton>("DeleteSelectedFolder"));  // nothing selected
  EXPECT_EQ(Folders().size(), 2u);
}

TEST_F(TextureFolders, HelpModeClicksOnlyAnswer) {
  TTextureDirDialog d(nullptr);
  d.Show();
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  // This answer must stay in the queue: if it were used up, the add button would have opened its
  // box despite help mode.
  ui.openAnswers.push_back(Write("c/x.png", "x"));
  for (auto [button, topic] : {std::pair{"AddNewFolder", 805}, std::pair{"DeleteSelectedFolder", 806},
                               std::pair{"OK", 731}}) {
    Simulate::Click(d.Find<TSpeedButton>(button));
    const std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
    EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), e), ui.trace.end()) << button;
  }
  EXPECT_EQ(ui.openAnswers.size(), 1u);
  EXPECT_EQ(core->Textures().textureFolders, nullptr);
  // OK was clicked as well, so mrNone shows that it did not close the dialog.
  EXPECT_EQ(d.ModalResult(), mrNone);
}

}  // namespace
