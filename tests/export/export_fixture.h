// A core holding a small model and the "Save With Options" form over it,
// driven as a user drives it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "export/forms/export_dialog.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/model_builder.h"
#include "platform/vcl/simulate.h"
#include "support/core_file_test.h"

class ExportTest : public CoreFileTest {
public:  // the case tables' lambdas drive the dialog too
  void SetUp() override {
    CoreFileTest::SetUp();
    Application->ResetForTests();
    Build_Model();
    core->Geometry().Calculate_dwgDXF_Min_Max();
    my_strcpy(core->inputPath, sizeof core->inputPath, (dir / "Bridge.dxf").string().c_str());
  }
  virtual void Build_Model() { Build_Three_Layer_Model(*core); }
  void TearDown() override {
    delete dlg;
    core->helpMode = 0;
    Application->ContextHelpMode = false;
    Application->ResetForTests();
    CoreFileTest::TearDown();
  }
  TExportDialog* Open() {
    delete dlg;
    dlg = new TExportDialog(nullptr);
    dlg->Show();
    return dlg;
  }
  template <class T = TControl>
  T* Get(const char* name) {
    T* c = dlg->Find<T>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Picks the output type in the list, as the user does.
  void Choose(int type) {
    for (int i = 0; i < core->Io().outLabelCount; ++i)
      if (core->Io().outComboTypes[i] == type) {
        Simulate::SelectItem(Get<TComboBox>("ExportCombo"), i);
        return;
      }
    ADD_FAILURE() << "type " << type << " is not listed";
  }
  void Tick(const char* box, bool on) {
    TCheckBox* b = Get<TCheckBox>(box);
    // A box on a format page is clicked with its page in front.
    for (TControl* p = b; p; p = p->Parent())
      if (auto* sheet = dynamic_cast<TTabSheet*>(p)) Get<TPageControl>("PageControl1")->SetActivePage(sheet);
    if (b->Checked() != on) Simulate::Click(b);
    EXPECT_EQ(b->Checked(), on) << box;
  }
  void Click(const char* control) { Simulate::Click(Get(control)); }
  // Text as the user's edit leaves it in the box.
  void Type(const char* edit, const std::string& text) { Get<TEdit>(edit)->UserTextChanged(text); }
  bool Shown(int topic) {
    const std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
    return std::find(ui.trace.begin(), ui.trace.end(), e) != ui.trace.end();
  }
  void HelpMode(bool on) {
    core->helpMode = on;
    Application->ContextHelpMode = on;
  }
  TExportDialog* dlg = nullptr;
};
