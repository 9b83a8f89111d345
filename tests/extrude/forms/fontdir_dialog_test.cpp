// "Font Folders" without a display: the system's folder heads the list and
// stays; a folder is added by picking a font in it, once; deleting a line
// removes one element.
#include <cstdio>
#include <string>
#include <vector>

#include "extrude/forms/fontdir_dialog.h"
#include "extrude/rttf.h"
#include "platform/vcl/simulate.h"
#include "support/core_file_test.h"

namespace {

class FontFolders : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    Application->ResetForTests();
  }
  void TearDown() override {
    core->DeleteFontPaths();
    Application->ResetForTests();
    CoreFileTest::TearDown();
  }
  std::vector<std::string> Folders() {
    std::vector<std::string> out;
    for (tag_MY_FILE_PATH* f = core->fontFolders; f; f = f->next) out.push_back(f->path);
    return out;
  }
};

TEST_F(FontFolders, SystemFirstAddOnceDeleteOne) {
  const std::string a = Write("a/one.ttf", "x"), b = Write("B/two.ttf", "x");
  const std::string folderA = (dir / "a").string() + "/", folderB = (dir / "B").string() + "/";
  TFontDirDialog d(nullptr);
  d.Show();
  EXPECT_EQ(d.Caption(), "Font Folders");
  TListBox* list = d.Find<TListBox>("FolderList");
  for (const std::string& pick : {a, a, b, std::string()}) {
    ui.openAnswers.push_back(pick);  // the same folder twice, then a cancelled box
    Simulate::Click(d.Find<TSpeedButton>("AddNewFolder"));
  }
  EXPECT_EQ(Folders(), (std::vector<std::string>{kSystemFontFolder, folderA, folderB}));
  ASSERT_EQ(list->Items()->Count(), 3);

  for (int line : {0, 1}) {  // the system's folder cannot go; the next can
    Simulate::SelectItem(list, line);
    Simulate::Click(d.Find<TSpeedButton>("DeleteSelectedFolder"));
  }
  EXPECT_EQ(Folders(), (std::vector<std::string>{kSystemFontFolder, folderB}));
  EXPECT_EQ(list->Items()->Count(), 2);
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_EQ(d.ModalResult(), mrOk);

  // A stored list without the system's folder keeps its own behind it.
  core->DeleteFontPaths();
  core->fontFolders = new tag_MY_FILE_PATH{};
  std::snprintf(core->fontFolders->path, sizeof core->fontFolders->path, "%s", folderA.c_str());
  TFontDirDialog again(nullptr);
  EXPECT_EQ(Folders(), (std::vector<std::string>{kSystemFontFolder, folderA}));
}

}  // namespace
