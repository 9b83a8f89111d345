// A core object with the headless fakes, the base of every suite that works
// on a core: `m` is its current work area. Afterwards the core is closed and
// deleted, and the allocation-failure hook and the queued messages are reset,
// so no test leaks its state into the next.
#pragma once

#include <gtest/gtest.h>

#include "app/vexabase.h"
#include "model/memory.h"
#include "platform/win32/messages.h"
#include "support/fake_ui.h"

class CoreTest : public testing::Test {
 protected:
  void SetUp() override {
    core = new TVexaBase;
    m = core->currentModel;
    core->errorCount = 0;
  }
  void TearDown() override {
    SetAllocFailure(-1, 0);
    core->Close_vexabase();
    delete core;
    core = nullptr;
    vexa = nullptr;
    ClearMessageQueue();
  }

  FakeUi ui;
  TVexaBase* core = nullptr;
  tag_OBJECT_DATA* m = nullptr;
};
