// Tests on a real display (the test command runs under Xvfb); they skip
// when no display can be opened.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "platform/vcl/vcl.h"

class DisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    Application->ResetForTests();
  }
  void TearDown() override { Application->ResetForTests(); }
  // Lets the display deliver what is pending.
  static void settle() {
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
  }
  // A main menu "File" with "Open" on the form; the two items, owned by it.
  static std::pair<TMenuItem*, TMenuItem*> file_open_menu(TForm& form) {
    auto* menu = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->SetCaption("&File");
    menu->Items()->Add(file);
    auto* open = new TMenuItem(&form);
    open->SetCaption("&Open");
    file->Add(open);
    form.SetMenu(menu);
    return {file, open};
  }
};
