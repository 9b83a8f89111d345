// A core object with the headless fakes for tests that build models in memory;
// allocation failures and queued messages are reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include "app/vexabase.h"
#include "model/memory.h"
#include "platform/win32/messages.h"
#include "support/fake_ui.h"

class CoreModelTest : public testing::Test {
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
    vexa = nullptr;
    ClearMessageQueue();
  }

  FakeUi ui;
  TVexaBase* core = nullptr;
  tag_OBJECT_DATA* m = nullptr;
};
