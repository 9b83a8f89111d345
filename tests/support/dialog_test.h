// A core with the headless fakes for tests that drive one dialog form; help
// mode is switched off again and the application reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/vexabase.h"
#include "platform/vcl/forms.h"
#include "support/fake_ui.h"

template <class Ui = FakeUi>
class DialogTestOf : public testing::Test {
 protected:
  void SetUp() override {
    Application->ResetForTests();
    core = new TVexaBase;
  }
  void TearDown() override {
    // A test skipped before its set-up ran has no core.
    if (core) {
      core->helpMode = 0;
      Application->ContextHelpMode = false;
      core->Close_vexabase();
      delete core;
    }
    vexa = nullptr;
    Application->ResetForTests();
  }
  // Whether context help showed the topic.
  bool Shown(int topic) {
    const std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
    return std::find(ui.trace.begin(), ui.trace.end(), e) != ui.trace.end();
  }
  void HelpMode(bool on) {
    core->helpMode = on;
    Application->ContextHelpMode = on;
  }
  Ui ui;
  TVexaBase* core = nullptr;
};
using DialogTest = DialogTestOf<>;
