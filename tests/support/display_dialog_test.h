// A core with the headless fakes for tests that show dialog forms on a real
// display (skipped when none can be opened), and one showing of a form.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/vexabase.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"
#include "support/fake_ui.h"

class DisplayDialogTest : public testing::Test {
protected:
  void SetUp() override {
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    Application->ResetForTests();
    core = new TVexaBase;
  }
  void TearDown() override {
    if (core) {
      core->Close_vexabase();
      delete core;
      vexa = nullptr;
    }
    Application->ResetForTests();
  }
  // Shows the form until its window is up, runs `whileShown`, hides it.
  template <class D>
  void ShowOnce(const std::function<void(D&)>& whileShown = {}) {
    D d(nullptr);
    d.Show();
    for (int i = 0; i < 200 && !vclview::WindowShown(&d); ++i) Application->ProcessMessages();
    EXPECT_TRUE(vclview::WindowShown(&d));
    if (whileShown) whileShown(d);
    d.Hide();
    Application->ProcessMessages();
  }
  FakeUi ui;
  TVexaBase* core = nullptr;
};
