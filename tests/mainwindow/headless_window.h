// The real main form without a display, over the fake window side, with its
// preferences in a scratch folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/vexabase.h"
#include "mainwindow/app_form.h"
#include "platform/vcl/forms.h"
#include "support/fake_ui.h"
#include "support/files.h"

class HeadlessWindow : public testing::Test {
protected:
  void SetUp() override {
    config = Make_Scratch_Dir("headless_window");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    form = new TVexaAppForm(nullptr, TStartupCommand{});
    ASSERT_NE(vexa, nullptr);
  }
  void TearDown() override {
    form->Close_vexa();
    Application->ResetTerminated();
    delete form;
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config);
  }

  FakeUi ui;
  std::filesystem::path config;
  TVexaAppForm* form = nullptr;
};
