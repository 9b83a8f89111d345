// "Multiple Open": where the add-file box opens, its preselected filter and
// the shared path list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/forms/multi_open_dialog.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"

namespace {
// Records where the open box was asked to start and which filter it showed.
struct BoxUi : FakeUi {
  std::string folder;
  int filterIndex = 0;
  bool OpenFileBoxMulti(const char* title, const char* filter, int* index, const char* start,
                        std::vector<std::string>* paths, unsigned options) override {
    folder = start ? start : "";
    filterIndex = index ? *index : 0;
    return FakeUi::OpenFileBoxMulti(title, filter, index, start, paths, options);
  }
};

class MultiOpenDialogTest : public DialogTestOf<BoxUi> {
 protected:
  void SetUp() override {
    DialogTestOf<BoxUi>::SetUp();
    my_strcpy(core->homeFolder, sizeof core->homeFolder, "/home/user/");
  }
};

TEST_F(MultiOpenDialogTest, StartFolderFilterAndDuplicates) {
  TMultiOpenDialog d(nullptr);
  d.Show();
  TListBox* files = d.Find<TListBox>("FilesList");
  struct Case {
    int kind;
    const char* lastRead;
    int selected;
    const char* folder;
    int filter;
  } cases[] = {
      {kKindObj, "", -1, "/home/user/", 21},
      {kKindObj, "/models/last.obj", -1, "/models/", 21},
      {kKindAsciiDem, "", -1, "/home/user/", 1},
      {kKindObj, "/models/last.obj", 0, "/data/", 21},
  };
  core->Commands().Add_Batch_Path("/data/a.obj");
  d.Form_Setup();
  for (const Case& c : cases) {
    core->importFileKind = c.kind;
    my_strcpy(core->Io().inFolders[c.kind], sizeof core->Io().inFolders[c.kind], c.lastRead);
    files->SetItemIndex(c.selected);
    ui.multiOpen = {"/data/A.OBJ", "/data/b.obj"};
    Simulate::Click(d.Find<TButton>("AddNewFile"));
    EXPECT_EQ(ui.folder, c.folder) << c.lastRead << " " << c.selected;
    EXPECT_EQ(ui.filterIndex, c.filter) << c.kind;
  }
  // A.OBJ is a file of its own beside a.obj (one of them was dropped, and
  // deleting one deleted the other); each chosen again is said, not listed.
  std::vector<std::string> nodes;
  for (const tag_MY_FILE_PATH* p = core->batchPaths; p; p = p->next) nodes.push_back(p->path);
  EXPECT_EQ(nodes, (std::vector<std::string>{"/data/a.obj", "/data/A.OBJ", "/data/b.obj"}));
  EXPECT_EQ(files->Items()->Count(), 3);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "These files are listed already:\n/data/A.OBJ\n/data/b.obj");
  files->SetItemIndex(1);
  Simulate::Click(d.Find<TButton>("DeleteSelectedFile"));
  ASSERT_TRUE(core->batchPaths);
  EXPECT_STREQ(core->batchPaths->path, "/data/a.obj");
  EXPECT_EQ(files->Items()->Count(), 2);
  // The last line deleted leaves nothing selected and an empty list.
  Simulate::Click(d.Find<TButton>("DeleteAllFiles"));
  EXPECT_FALSE(core->batchPaths);
  EXPECT_EQ(files->ItemIndex(), -1);
  Simulate::Click(d.Find<TButton>("OK"));
  EXPECT_EQ(d.ModalResult(), mrOk);
}
}  // namespace
