// Every dialog the program runs modally, left without OK: each of its boxes
// changed, then Cancel. Reopened, it shows what it showed before, and no
// stored setting changed. Batch Convert used to keep every change made
// before its Cancel, and the next batch and save used them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/runner_table.h"
#include "app/shown_settings.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "mainwindow/app_form.h"
#include "mainwindow/forms_ui.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/records.h"
#include "model/storage_part.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/stdctrls.h"
#include "support/files.h"
#include "ui/form_registry.h"

namespace {
namespace fs = std::filesystem;

// Every stored setting, by its position in the preferences file.
std::vector<double> Stored_Settings(TVexaBase& core) {
  std::vector<double> all;
  for (int i = 0; i < TVexaBase::kFlagCount; ++i) all.push_back(*core.FlagAt(i));
  for (int i = 0; i < TVexaBase::kDoubleCount; ++i) all.push_back(*core.DoubleAt(i));
  return all;
}

// The stored settings that differ: "flag 16: 0 -> 31; ".
std::string Changed_Settings(const std::vector<double>& was, const std::vector<double>& now) {
  std::string out;
  for (size_t i = 0; i < was.size() && i < now.size(); ++i)
    if (was[i] != now[i]) {
      const bool flag = i < size_t(TVexaBase::kFlagCount);
      out += std::string(flag ? "flag " : "double ") + std::to_string(flag ? i : i - TVexaBase::kFlagCount) + ": " +
             std::to_string(was[i]) + " -> " + std::to_string(now[i]) + "; ";
    }
  return out;
}

// What a form shows in its boxes, by name.
std::string Shown_Boxes(TForm& f) {
  std::string shown;
  for (int i = 0; i < f.ComponentCount(); ++i) {
    TComponent* c = f.Components(i);
    const std::string name = c->Name().str();
    if (auto* b = dynamic_cast<TCheckBox*>(c)) shown += name + "=" + (b->Checked() ? "1" : "0") + "\n";
    else if (auto* r = dynamic_cast<TRadioButton*>(c)) shown += name + "=" + (r->Checked() ? "1" : "0") + "\n";
    else if (auto* e = dynamic_cast<TEdit*>(c)) shown += name + "=" + e->Text().str() + "\n";
    else if (auto* k = dynamic_cast<TComboBox*>(c)) shown += name + "=" + std::to_string(k->ItemIndex()) + "\n";
    else if (auto* p = dynamic_cast<TPanel*>(c)) shown += name + "=" + std::to_string(p->Color()) + "\n";
    else if (auto* b = dynamic_cast<TPositionControl*>(c)) shown += name + "=" + std::to_string(b->Position()) + "\n";
  }
  return shown;
}

// The boxes whose lines differ between two Shown_Boxes texts: "name: was -> now".
std::string Differing_Boxes(const std::string& was, const std::string& now) {
  auto lines = [](const std::string& t) {
    std::vector<std::string> out;
    for (size_t at = 0, end; at < t.size(); at = end + 1) out.push_back(t.substr(at, (end = t.find('\n', at)) - at));
    return out;
  };
  const std::vector<std::string> a = lines(was), b = lines(now);
  if (a.size() != b.size()) return "the boxes differ in number";
  std::string out;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) out += a[i] + " -> " + b[i].substr(b[i].find('=') + 1) + "; ";
  return out;
}

// Changes every box a user can change, as a user does: ticks, picks, types,
// moves a bar.
void Change_Every_Box(TForm& f) {
  for (int i = 0; i < f.ComponentCount(); ++i) {
    TComponent* c = f.Components(i);
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->Enabled()) continue;
    if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) {
      Simulate::Click(w);
    } else if (auto* e = dynamic_cast<TEdit*>(c)) {
      if (!e->ReadOnly()) Simulate::TypeText(e, "7");
    } else if (auto* k = dynamic_cast<TComboBox*>(c)) {
      if (k->Items()->Count() > 1) Simulate::SelectItem(k, (k->ItemIndex() + 1) % k->Items()->Count());
    } else if (auto* b = dynamic_cast<TPositionControl*>(c)) {  // scroll bars and track bars
      if (b->Max() > b->Min()) Simulate::SetPosition(b, b->Position() < b->Max() ? b->Position() + 1 : b->Min());
    }
  }
}

class DialogCancel : public testing::Test {
 protected:
  void SetUp() override {
    config = Make_Scratch_Dir("dialog_cancel");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    SetVexaUi(&ui);
    Register_All_Forms();
    SetDialogServices(&boxes);  // the folder, colour and file boxes answer Cancel
    form = new TVexaAppForm(nullptr, TStartupCommand{});
    ASSERT_NE(vexa, nullptr);
    vexa->Prefs().helpIntroPending = 0;
    // A model, so that the dialogs a model needs open too.
    ASSERT_TRUE(Write_File(config / "cube.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nf 1 2 3 4\n"
                                                "f 1 2 6 5\nf 1 3 5\n"));
    std::string error;
    ASSERT_EQ(Vexa_Convert(*vexa, (config / "cube.obj").c_str(), "-", 0, nullptr, &error), 0) << error;
    vexa->quietMode = vexa->unattendedRun = 0;
  }
  void TearDown() override {
    Application->ClearModalScripts();
    if (form) {
      if (vexa) form->Close_vexa();
      delete form;
    }
    Application->ResetTerminated();
    SetDialogServices(nullptr);
    SetVexaUi(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
  }
  fs::path config;
  TFormsUi ui;
  TScriptedDialogs boxes;
  TVexaAppForm* form = nullptr;
};

struct TRunner {
  const char* name;
  int (TDialogsPart::*run)();
};
#define VEXA_CANCEL_RUNNER(name, after) {#name, &TDialogsPart::Do_##name##Dlg},
const TRunner kRunners[] = {VEXA_MODAL_RUNNERS(VEXA_CANCEL_RUNNER)};
#undef VEXA_CANCEL_RUNNER

TEST_F(DialogCancel, EveryModalDialogLeftWithoutOkShowsWhatItShowedAndKeepsTheSettings) {
  for (const TRunner& r : kRunners) {
    SCOPED_TRACE(r.name);
    // The dialog itself is the outermost form; boxes it opens are cancelled.
    int depth = 0;
    std::string first, again;
    bool change = true, seen = false;
    std::string shownForm;
    Application->SetModalScript("*", [&](TForm& f) {
      if (depth > 0) return int(mrCancel);
      ++depth;
      seen = true;
      shownForm = f.ClassName().c_str();
      std::string& shown = change ? first : again;
      shown = Shown_Boxes(f);
      if (change) Change_Every_Box(f);
      --depth;
      return int(mrCancel);
    });
    const std::vector<double> before = Stored_Settings(*vexa);
    (vexa->Dialogs().*r.run)();
    // Every runner's dialog opens here: one that did not, or showed a
    // message box instead, would pass unseen.
    if (!seen || shownForm != std::string("T") + r.name + "Dialog") {
      ADD_FAILURE() << "its dialog did not open (" << (seen ? shownForm : "nothing") << " showed)";
      continue;
    }
    EXPECT_EQ(Changed_Settings(before, Stored_Settings(*vexa)), "");
    change = false;
    (vexa->Dialogs().*r.run)();
    EXPECT_EQ(Differing_Boxes(first, again), "") << "reopened, it shows otherwise";
  }
}


// A dialog opened from another's button and left with OK keeps what was set
// in it when the other is then cancelled: the other's Cancel put back every
// stored setting, the DXF output switches just accepted too.
TEST_F(DialogCancel, ANestedDialogsOkWasUndoneByTheCancelOfTheDialogItOpenedFrom) {
  const struct {
    const char *outer, *button;
    int (TDialogsPart::*run)();
  } cases[] = {
      {"TBatchDialog", "DXFOutput", &TDialogsPart::Do_BatchDlg},
      {"TXyzDialog", "SetOutput", &TDialogsPart::Do_XyzDlg},
      {"TDxf2DxfDialog", "SetOutput", &TDialogsPart::Do_Dxf2DxfDlg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outer);
    std::vector<double> opened, accepted;
    std::string inner;
    Application->SetModalScript("*", [&](TForm& f) {
      if (f.ClassName() == c.outer) {
        Simulate::Click(f.Find<TControl>(c.button));
        accepted = Stored_Settings(*vexa);
        return int(mrCancel);
      }
      inner = f.ClassName().c_str();
      opened = Stored_Settings(*vexa);
      for (int i = 0; i < f.ComponentCount(); ++i)
        if (auto* box = dynamic_cast<TCheckBox*>(f.Components(i)); box && box->Enabled()) Simulate::Click(box);
      Simulate::Click(f.Find<TControl>("OK"));
      return 0;
    });
    const std::vector<double> before = Stored_Settings(*vexa);
    (vexa->Dialogs().*c.run)();
    ASSERT_EQ(inner, "TDxfOutDialog");
    ASSERT_NE(accepted, opened) << "the inner dialog changed nothing";
    // What the inner dialog changed stays; what the outer one changed goes.
    std::vector<double> kept = before;
    for (size_t i = 0; i < kept.size(); ++i)
      if (opened[i] != accepted[i]) kept[i] = accepted[i];
    EXPECT_EQ(Changed_Settings(kept, Stored_Settings(*vexa)), "");
  }
}

// The file lists a dialog edits came out of its Cancel as edited: Delete
// All in Batch Convert, then Cancel, left the next batch with no file.
TEST_F(DialogCancel, AFileListEditedAndCancelledIsAsItWas) {
  const struct {
    const char* form;
    tag_MY_FILE_PATH* TVexaBase::*list;
    int (TDialogsPart::*run)();
  } cases[] = {
      {"TBatchDialog", &TVexaBase::batchPaths, &TDialogsPart::Do_BatchDlg},
      {"TMultiOpenDialog", &TVexaBase::batchPaths, &TDialogsPart::Do_MultiOpenDlg},
      {"TMakeClipMapObjectDialog", &TVexaBase::clipMapPaths, &TDialogsPart::Do_MakeClipMapObjectDlg},
  };
  auto listed = [](const tag_MY_FILE_PATH* p) {
    std::vector<std::string> v;
    for (; p; p = p->next) v.push_back(p->path);
    return v;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    tag_MY_FILE_PATH** tail = &(vexa->*c.list);
    for (const char* path : {"/data/a.obj", "/data/b.obj"}) {
      auto* node = Model_New<tag_MY_FILE_PATH>(1);
      ASSERT_NE(node, nullptr);
      my_strcpy(node->path, sizeof node->path, path);
      *tail = node;
      tail = &node->next;
    }
    int emptied = -1;
    Application->SetModalScript("*", [&](TForm& f) {
      if (f.ClassName() != c.form) return int(mrCancel);
      Simulate::Click(f.Find<TControl>("DeleteAllFiles"));
      emptied = vexa->*c.list == nullptr;
      return int(mrCancel);
    });
    (vexa->Dialogs().*c.run)();
    EXPECT_EQ(emptied, 1) << "Delete All was not clicked in the dialog";
    EXPECT_EQ(listed(vexa->*c.list), (std::vector<std::string>{"/data/a.obj", "/data/b.obj"}));
    vexa->Storage().DeleteBatchPaths();
    vexa->Storage().DeleteClipMapPaths();
  }
}

// A list put back while memory runs out stays whole as it stood; it was
// freed first and then made again only up to the node that failed.
TEST_F(DialogCancel, AFileListThatCannotBePutBackStaysWhole) {
  auto set = [](tag_MY_FILE_PATH*& head, std::vector<const char*> paths) {
    Free_Path_List(head);
    tag_MY_FILE_PATH** tail = &head;
    for (const char* path : paths) {
      auto* node = Model_New<tag_MY_FILE_PATH>(1);
      ASSERT_NE(node, nullptr);
      my_strcpy(node->path, sizeof node->path, path);
      *tail = node;
      tail = &node->next;
    }
  };
  auto listed = [](const tag_MY_FILE_PATH* p) {
    std::vector<std::string> v;
    for (; p; p = p->next) v.push_back(p->path);
    return v;
  };
  set(vexa->batchPaths, {"/data/a.obj", "/data/b.obj"});
  {
    TShownSettings shown(*vexa);
    set(vexa->batchPaths, {"/data/c.obj"});
    SetAllocFailure(1, 1);  // the second node cannot be made
    shown.Restore();
    SetAllocFailure(-1, 0);
    EXPECT_EQ(listed(vexa->batchPaths), std::vector<std::string>{"/data/c.obj"});
    shown.Restore();
    EXPECT_EQ(listed(vexa->batchPaths), (std::vector<std::string>{"/data/a.obj", "/data/b.obj"}));
  }
  vexa->Storage().DeleteBatchPaths();
}

// The author name typed on the Viewpoint or Softimage page was taken when
// another output type was picked, and a Cancel after that kept it: the
// next save of either type, and the preferences, bore the name.
TEST_F(DialogCancel, AnAuthorNameTypedAndCancelledIsAsItWas) {
  const struct {
    int type;
    const char *sheet, *box;
  } cases[] = {{kOutViewpoint, "ViewpointSheet", "MtxAuthorName"}, {kOutXsi, "SoftimageSheet", "XsiAuthorName"}};
  for (const auto& [type, sheet, box] : cases) {
    SCOPED_TRACE(box);
    const std::string before = vexa->exportAuthorName;
    std::string taken;
    Application->SetModalScript("*", [&](TForm& f) {
      if (f.ClassName() != std::string("TExportDialog")) return int(mrCancel);
      // The user picks the type, types on its page, then picks another type.
      auto* combo = f.Find<TComboBox>("ExportCombo");
      for (int i = 0; i < combo->Items()->Count(); ++i)
        if (vexa->Io().outComboTypes[i] == type) Simulate::SelectItem(combo, i);
      auto* pages = f.Find<TPageControl>("PageControl1");
      for (int i = 0; i < pages->PageCount(); ++i)
        if (pages->Pages(i) == f.Find<TTabSheet>(sheet)) Simulate::SelectTab(pages, i);
      Simulate::TypeText(f.Find<TEdit>(box), "Typed");
      Simulate::SelectItem(combo, (combo->ItemIndex() + 1) % combo->Items()->Count());
      taken = vexa->exportAuthorName;
      return int(mrCancel);
    });
    vexa->Dialogs().Do_ExportDlg();
    EXPECT_NE(taken, before) << "the name was not taken when the type changed";
    EXPECT_EQ(std::string(vexa->exportAuthorName), before);
  }
}

}  // namespace
