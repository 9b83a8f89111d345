// "Batch Convert": the file list, the wildcard panel, output types and the
// values taken on OK, driven headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "io/forms/batch_dialog.h"
#include "io/forms/multi_open_dialog.h"
#include "io/io_settings.h"
#include "platform/vcl/simulate.h"
#include "model/mystring.h"
#include "model/records.h"
#include "model/storage_part.h"
#include "support/dialog_test.h"
#include "support/files.h"
#include "textures/forms/clip_map_dialog.h"

namespace {
class BatchDialogTest : public DialogTest {
 protected:
  std::vector<std::string> Listed() const {
    std::vector<std::string> v;
    for (const tag_MY_FILE_PATH* p = core->batchPaths; p; p = p->next) v.push_back(p->path);
    return v;
  }
};

// A path differing from a listed one only in letter case names another
// file: it was dropped without a word, and deleting it deleted the first.
TEST_F(BatchDialogTest, AddKeepsPathsOfOtherCaseAndSaysWhatIsListedAlready) {
  TBatchDialog d(nullptr);
  d.Show();
  ui.multiOpen = {"/data/a.obj", "/data/B.obj"};
  int types[24];
  Batch_Add_File_Filter(*core, types);
  Simulate::Click(d.Find<TButton>("AddNewFile"));
  ui.multiOpen = {"/data/A.OBJ", "/data/c.obj", "/data/B.obj"};
  ui.messages.clear();
  Simulate::Click(d.Find<TButton>("AddNewFile"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/data/a.obj", "/data/B.obj", "/data/A.OBJ", "/data/c.obj"}));
  EXPECT_EQ(d.Find<TListBox>("FilesList")->Items()->Count(), 4);
  EXPECT_EQ(d.Find<TListBox>("FilesList")->ItemIndex(), 3);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "This file is listed already:\n/data/B.obj");

  // Delete Selected removes the line and its node, of its own letter case;
  // Delete All empties both.
  Simulate::Click(d.Find<TButton>("DeleteSelectedFile"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/data/a.obj", "/data/B.obj", "/data/A.OBJ"}));
  d.Find<TListBox>("FilesList")->SetItemIndex(2);
  Simulate::Click(d.Find<TButton>("DeleteSelectedFile"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/data/a.obj", "/data/B.obj"}));
  Simulate::Click(d.Find<TButton>("DeleteAllFiles"));
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(d.Find<TListBox>("FilesList")->Items()->Count(), 0);
}

TEST_F(BatchDialogTest, WildcardEditsTheSelectedLine) {
  core->Commands().Add_Batch_Path("/data/models/chair.3ds");
  TBatchDialog d(nullptr);
  d.Show();
  Simulate::Click(d.Find<TButton>("Wildcard"));  // nothing selected: nothing happens
  EXPECT_FALSE(d.Find<TWinControl>("WildcardGroup")->Visible());
  d.Find<TListBox>("FilesList")->SetItemIndex(0);
  Simulate::Click(d.Find<TButton>("Wildcard"));
  EXPECT_TRUE(d.Find<TWinControl>("WildcardGroup")->Visible());
  EXPECT_EQ(d.Find<TEdit>("WildPath")->Text().str(), "/data/models/");
  EXPECT_EQ(d.Find<TEdit>("WildName")->Text().str(), "chair");
  EXPECT_EQ(d.Find<TEdit>("WildExtension")->Text().str(), ".3ds");
  d.Find<TEdit>("WildName")->SetText("");
  Simulate::Click(d.Find<TButton>("WildOK"));  // an empty name changes nothing
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/data/models/chair.3ds"}));
  Simulate::Click(d.Find<TButton>("Wildcard"));
  d.Find<TEdit>("WildName")->SetText("*");
  Simulate::Click(d.Find<TButton>("WildOK"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/data/models/*.3ds"}));
  EXPECT_EQ(d.Find<TListBox>("FilesList")->Items()->Strings(0).str(), "/data/models/*.3ds");
  EXPECT_TRUE(d.Find<TWinControl>("OpenGroup")->Visible());
}

// The wildcard of the second of two paths differing in letter case rewrote
// the first one's entry, and a name changed only in case was not taken.
// Every dialog with a file list keeps it by one rule: a path of other
// letter case is another file, added and deleted on its own, and a path
// chosen again is said. The clip maps' list dropped "A.png" beside
// "a.png" without a word, and deleting "A.png" deleted "a.png".
TEST_F(BatchDialogTest, EveryFileListKeepsPathsOfOtherCaseApart) {
  struct Case {
    const char* form;
    tag_MY_FILE_PATH* TVexaBase::*list;
    std::function<std::unique_ptr<TForm>()> make;
  } cases[] = {
      {"Batch Convert", &TVexaBase::batchPaths, [] { return std::make_unique<TBatchDialog>(nullptr); }},
      {"Multiple Open", &TVexaBase::batchPaths, [] { return std::make_unique<TMultiOpenDialog>(nullptr); }},
      {"Make Clip Map Object", &TVexaBase::clipMapPaths,
       [] { return std::make_unique<TMakeClipMapObjectDialog>(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    auto listed = [&] {
      std::vector<std::string> v;
      for (const tag_MY_FILE_PATH* p = core->*c.list; p; p = p->next) v.push_back(p->path);
      return v;
    };
    std::unique_ptr<TForm> d = c.make();
    d->Show();
    TListBox* files = d->Find<TListBox>("FilesList");
    ui.multiOpen = {"/data/a.png", "/data/b.png"};
    Simulate::Click(d->Find<TControl>("AddNewFile"));
    ui.multiOpen = {"/data/A.png", "/data/b.png"};
    ui.messages.clear();
    Simulate::Click(d->Find<TControl>("AddNewFile"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"/data/a.png", "/data/b.png", "/data/A.png"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "This file is listed already:\n/data/b.png");
    ASSERT_EQ(files->ItemIndex(), 2);
    Simulate::Click(d->Find<TControl>("DeleteSelectedFile"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"/data/a.png", "/data/b.png"}));
    EXPECT_EQ(files->Items()->Count(), 2);
    core->Storage().DeleteBatchPaths();
    core->Storage().DeleteClipMapPaths();
  }
}

TEST_F(BatchDialogTest, WildcardKeepsPathsOfOtherCaseApart) {
  core->Commands().Add_Batch_Path("/data/A.stl");
  core->Commands().Add_Batch_Path("/data/a.stl");
  TBatchDialog d(nullptr);
  d.Show();
  TListBox* files = d.Find<TListBox>("FilesList");
  const auto wildcard = [&](int line, const char* name) {
    files->SetItemIndex(line);
    Simulate::Click(d.Find<TButton>("Wildcard"));
    d.Find<TEdit>("WildName")->SetText(name);
    Simulate::Click(d.Find<TButton>("WildOK"));
  };
  wildcard(1, "b*");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/data/A.stl", "/data/b*.stl"}));
  wildcard(0, "a");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/data/a.stl", "/data/b*.stl"}));
  EXPECT_EQ(files->Items()->Strings(0).str(), "/data/a.stl");
  EXPECT_EQ(files->Items()->Strings(1).str(), "/data/b*.stl");
}

TEST_F(BatchDialogTest, OutputTypesScalesAndCancel) {
  struct Case {
    int before, after, selected;
  } cases[] = {{18, 19, 29}, {46, 46, -1}, {12, 12, 31}, {36, 36, 35}};
  for (const Case& c : cases) {
    core->set.out.outputType = c.before;
    TBatchDialog d(nullptr);
    d.Show();
    EXPECT_EQ(core->set.out.outputType, c.after) << c.before;
    EXPECT_EQ(d.Find<TComboBox>("OutputType")->ItemIndex(), c.selected) << c.before;
    Simulate::Click(d.Find<TButton>("OK"));
    EXPECT_EQ(core->set.out.outputType, c.after) << c.before;
  }
  TBatchDialog d(nullptr);
  d.Show();
  EXPECT_EQ(d.outputLabels[35], "ZGL (*.zgl)");
  // A factor that was no number became 1 without a word: now named, the
  // dialog open.
  const double kept = core->outputScale[0];
  d.Find<TEdit>("EditX")->SetText("abc");
  d.Find<TEdit>("EditX")->SetModified(true);
  Simulate::Click(d.Find<TButton>("CopyXtoYZ"));
  EXPECT_EQ(d.Find<TEdit>("EditZ")->Text().str(), "abc");
  ui.messages.clear();
  Simulate::Click(d.Find<TButton>("OK"));
  EXPECT_NE(d.ModalResult(), mrOk);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The value for the scale factor X (\"abc\") is not one number: type a number other than 0.");
  EXPECT_DOUBLE_EQ(core->outputScale[0], kept);
  for (const char* e : {"EditX", "EditY", "EditZ"}) d.Find<TEdit>(e)->SetText("2,5");
  d.Find<TEdit>("EditY")->SetModified(true);
  Simulate::Click(d.Find<TButton>("OK"));
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->outputScale[1], 2.5);
  // A setting changed before Cancel stays changed.
  TBatchDialog e(nullptr);
  e.Show();
  Simulate::Click(e.Find<TRadioButton>("MergeAll"));
  Simulate::Click(e.Find<TCheckBox>("OverWrite"));
  Simulate::Click(e.Find<TButton>("Cancel"));
  EXPECT_EQ(e.ModalResult(), mrCancel);
  EXPECT_EQ(core->set.io.batchMerge, 1);
  EXPECT_EQ(core->batchOverwrite, 1);
}

TEST_F(BatchDialogTest, ExtrusionBoxesFollowTheImportOptionAndHelpModeChangesNothing) {
  core->batchExtrudeCombinations = 1;
  core->currentModel->dxfExtrude = 0;
  TBatchDialog d(nullptr);
  d.Show();
  EXPECT_FALSE(d.Find<TCheckBox>("ExtrudeCombinations")->Enabled());
  EXPECT_TRUE(d.Find<TCheckBox>("ExtrudeCombinations")->Checked());
  // Any unlisted value shows as the group's last button, and checking it
  // takes that button's value.
  core->set.io.batchRotateX = 7;
  d.Set_All_Radio_Buttons();
  EXPECT_TRUE(d.Find<TRadioButton>("RotateXPlus")->Checked());
  EXPECT_EQ(core->set.io.batchRotateX, 2);
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  Simulate::Click(d.Find<TRadioButton>("RotateXMinus"));
  EXPECT_EQ(core->set.io.batchRotateX, 2);
  Simulate::Click(d.Find<TButton>("DeleteAllFiles"));
  EXPECT_EQ(d.ModalResult(), 0);
}
// A folder typed over the proposed one was ignored: all files went into
// the folder shown before. The typed folder is used, made when missing, and
// one that cannot be is refused with the reason, the dialog kept open.
TEST_F(BatchDialogTest, ATypedOutputFolderIsUsedMadeOrRefused) {
  const std::filesystem::path scratch = Make_Scratch_Dir("batch_typed_folder");
  Write_File(scratch / "a_file", "x");
  struct Case {
    std::string typed, stored;  // stored "": refused
    const char* reason;
  } cases[] = {
      {"  " + (scratch / "made" / "here").string() + " ", (scratch / "made" / "here").string() + "/", ""},
      {scratch.string() + "/", scratch.string() + "/", ""},
      {(scratch / "a_file").string(), "", "A file of that name is in the way"},
      {(scratch / "a_file" / "below").string(), "", "could not be made"},
      {"   ", "", "No folder is given"},
      {scratch.string() + "/" + std::string(300, 'd'), "", "longer than 259"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    my_strcpy(core->Commands().batchOutputFolder, 260, "/proposed/");
    ui.messages.clear();
    TBatchDialog d(nullptr);
    d.Show();
    d.Find<TEdit>("Path")->SetText(c.typed.c_str());
    Simulate::Click(d.Find<TButton>("OK"));
    if (c.stored.empty()) {
      EXPECT_EQ(d.ModalResult(), mrNone);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_NE(ui.messages[0].text.find(c.reason), std::string::npos) << ui.messages[0].text;
      EXPECT_EQ(ui.messages[0].title, "Batch Convert");
    } else {
      EXPECT_EQ(d.ModalResult(), mrOk);
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(std::string(core->Commands().batchOutputFolder), c.stored);
      EXPECT_TRUE(std::filesystem::is_directory(c.stored));
    }
  }
  // Leaving the box takes what it shows, as Browse then starts from it.
  TBatchDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("Path")->SetFocus();
  d.Find<TEdit>("Path")->SetText((scratch / "left").string().c_str());
  d.Find<TEdit>("EditX")->SetFocus();
  EXPECT_EQ(std::string(core->Commands().batchOutputFolder), (scratch / "left").string() + "/");
  std::filesystem::remove_all(scratch);
}
}  // namespace
