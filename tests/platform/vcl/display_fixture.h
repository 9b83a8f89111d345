// Tests on a real display (the test command runs under Xvfb); they skip
// when no display can be opened.
#pragma once

#include <gtest/gtest.h>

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
};
