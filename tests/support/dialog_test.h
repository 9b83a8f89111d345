// A core with the headless fakes for tests that drive one dialog form; help
// mode is switched off again and the application reset afterwards.
#pragma once

#include <gtest/gtest.h>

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
    core->helpMode = 0;
    Application->ContextHelpMode = false;
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
    Application->ResetForTests();
  }
  Ui ui;
  TVexaBase* core = nullptr;
};
using DialogTest = DialogTestOf<>;
