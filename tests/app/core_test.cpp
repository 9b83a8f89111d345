/*
 * Checks the life of a TVexaBase: construction, an orderly close, running without forms, a
 * creation that fails half way, and the reports on lost memory. A FakeUi is made before each core
 * and records the trace steps, the living forms and the messages that the tests compare.
 * SetAllocFailure makes allocations fail on demand and is switched off again with -1 and 0.
 * Construction sets the global vexa, and each test that closes its core resets that pointer
 * itself, so the next one starts clean.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "mainwindow/window_settings.h"
#include "model/storage_part.h"
#include "formats/dxf/rwdxf.h"
#include "formats/mesh/rwstl.h"
#include "layers/layers_part.h"
#include "model/memory.h"
#include "render/vexaogl.h"
#include "model/mystring.h"
#include "support/fake_ui.h"
#include "formats/render/rwcablemod.h"
#include "view/viewbase.h"

namespace {
// A step that is not in the trace gives v.size(), which is larger than any real index, so a
// missing earlier step fails the order checks.
size_t indexOf(const std::vector<std::string>& v, const std::string& s) {
  return size_t(std::find(v.begin(), v.end(), s) - v.begin());
}
}  // namespace

TEST(Core, ConstructsAndClosesInOrder) {
  FakeUi ui;
  // Held by a plain pointer because the fields are read again after Close_vexabase and before the
  // delete.
  auto* core = new TVexaBase;
  ASSERT_EQ(vexa, core);
  EXPECT_NE(MainForm, nullptr);
  // Twelve numbered work areas and the spare one make 13.
  EXPECT_EQ(ui.formsAlive, 13);  // one layer tree window per work area
  EXPECT_EQ(core->currentModel, &core->workAreas[0]);
  EXPECT_EQ(core->workAreaCount, 12);
  EXPECT_EQ(core->monitorCount, 1);
  EXPECT_STREQ(core->defaultObjectName, "Object");
  EXPECT_STREQ(core->toolbarLayoutNames[0].c_str(), "Small Window");
  EXPECT_EQ(core->set.win.tbLayout, 0);
  // Index -1 stands for the spare work area, so it goes through the same checks as the other
  // twelve.
  for (int i = -1; i < 12; ++i) {
    tag_OBJECT_DATA& m = i < 0 ? core->spareWorkArea : core->workAreas[i];
    EXPECT_EQ(m.treeStackSize, 100);
    EXPECT_NE(m.treeStack, nullptr);
    EXPECT_EQ(m.avActionStackSize, 300);
    EXPECT_EQ(m.currentCamera, &m.mainCamera);
    EXPECT_EQ(m.currentViewer, &m.viewers[0]);
    EXPECT_EQ(m.firstDXF, nullptr);
    EXPECT_NE(m.layerTreeDlg, nullptr);
  }
  // Main form first, the spare work area before work area 0, service objects last.
  const auto& t = ui.trace;
  EXPECT_EQ(t.front(), "Set_Dialog_Pointers_To_Null");
  EXPECT_EQ(t[1], "Alloc_MainForm");
  EXPECT_LT(indexOf(t, "Init_vexaFlags"), indexOf(t, "Init_tbBtnLocations"));
  EXPECT_EQ(std::count(t.begin(), t.end(), "Init_WorkArea"), 13);
  EXPECT_EQ(std::count(t.begin(), t.end(), "FillDefaults_tb_BtnLocations"), 5);
  EXPECT_LT(indexOf(t, "Init_Global_LayerPrefs"), indexOf(t, "Set_importFlag"));
  EXPECT_EQ(t[indexOf(t, "Alloc_Classes") + 1], "new viewbase");
  EXPECT_EQ(t.back(), "new rwxsi");
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.rfind("new ", 0) == 0; }), 40);
  ASSERT_NE(rwdxf, nullptr);
  ASSERT_NE(viewbase, nullptr);

  // Emptied so that the first and last entries examined below belong to the release.
  ui.trace.clear();
  // Load a work area so that the release has something to free.
  core->currentModel = &core->workAreas[3];
  // The name goes in first, since Find_Layer is given none of its own.
  my_strcpy(core->currentModel->dxfCommon.currentLayerName, 80, "wall");
  tag_DXF_LAYER* layer = core->Layers().Find_Layer(1);
  tag_DXF_DATA* chunk = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  chunk->layer = layer;
  chunk->vertexCount = 3;
  core->Storage().Alloc_Vertexs(chunk);
  core->Close_vexabase();
  const auto& s = ui.trace;
  EXPECT_EQ(s.front(), "StopContextHelp");
  // The preferences must be saved while the work areas still exist.
  EXPECT_LT(indexOf(s, "Save_Prefs"), indexOf(s, "Free_WorkArea"));
  EXPECT_EQ(std::count(s.begin(), s.end(), "Free_WorkArea"), 13);
  EXPECT_LT(indexOf(s, "Free_MainForm"), indexOf(s, "Free_Classes"));
  // Released in their own order: engines, formats alphabetically, renderer and view last.
  EXPECT_EQ(s[indexOf(s, "Free_Classes") + 1], "delete tmold");
  EXPECT_LT(indexOf(s, "delete rw3dmf"), indexOf(s, "delete rwxsi"));
  // rwseq is released after rwxsi and so falls outside the alphabetical run.
  EXPECT_LT(indexOf(s, "delete rwxsi"), indexOf(s, "delete rwseq"));
  EXPECT_EQ(s[s.size() - 2], "delete vexaogl");
  EXPECT_EQ(s.back(), "delete viewbase");
  // The release ends on the last work area, although area 3 was current when it began.
  EXPECT_EQ(core->currentModel, &core->workAreas[11]);
  // The layer loaded above must be gone from its work area.
  EXPECT_EQ(core->workAreas[3].firstLayer, nullptr);
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_EQ(rwdxf, nullptr);
  EXPECT_EQ(rwstl, nullptr);
  EXPECT_EQ(vexaogl, nullptr);
  EXPECT_EQ(viewbase, nullptr);
  EXPECT_EQ(ui.formsAlive, 0);
  delete core;
  vexa = nullptr;
}

TEST(Core, RunsWithoutWrappersAndShowsNoWindow) {
  FakeUi ui;
  // Set before the core is made, because the forms are created during construction.
  ui.makeWrappers = false;
  auto core = std::make_unique<TVexaBase>();
  // Wrappers exist without forms, and every operation on them is neutral.
  ASSERT_NE(core->workAreas[0].layerTreeDlg, nullptr);
  EXPECT_EQ(core->workAreas[0].layerTreeDlg->Form(), nullptr);
  EXPECT_EQ(core->Dialogs().LayerTreeDlg_ContextSensitiveHelp(0x202, nullptr), -1);
  EXPECT_EQ(ui.formsAlive, 0);
  EXPECT_TRUE(ui.messages.empty());
  core->Close_vexabase();
  vexa = nullptr;
}

TEST(Core, FailingServiceObjectLeavesNothingBehind) {
  // The creation of a service object part way through the table fails.
  bool thrown = false;
  // Hooks the failure to a trace step rather than to an allocation count, so the test holds when
  // the number of allocations before it changes.
  struct FailAfterClasses : FakeUi {
    void Trace(const char* step) override {
      FakeUi::Trace(step);
      if (std::string(step) == "new rwdae") SetAllocFailure(0, 1);
    }
  } failing;
  try {
    // When a constructor throws, the destructor of that object does not run, so the constructor's
    // own clean-up has to release what was already made.
    TVexaBase core;
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  // Switched off before the checks, which may allocate memory themselves.
  SetAllocFailure(-1, 0);
  EXPECT_TRUE(thrown);
  EXPECT_EQ(vexa, nullptr);
  EXPECT_EQ(viewbase, nullptr);
  EXPECT_EQ(rwcablemod, nullptr);
  EXPECT_EQ(failing.formsAlive, 0);
}

TEST(Core, OutOfMemoryMessageAndQuietMode) {
  FakeUi ui;
  TVexaBase core;
  core.errorCount = 0;
  SetAllocFailure(0, 1);
  EXPECT_EQ(core.Storage().Alloc_int32Array(10), nullptr);
  SetAllocFailure(-1, 0);
  EXPECT_EQ(core.errorCount, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  // Ten elements of 4 bytes make the 40 in the text.
  EXPECT_EQ(ui.messages[0].text, "Allocating: int32 Array\nByte Count: 40\n\nMemory could NOT be allocated.");
  EXPECT_EQ(ui.messages[0].title, "Operation Aborted");
  core.quietMode = 1;
  // A negative count fails without any forced failure. In quiet mode the error is still counted,
  // but the number of messages stays at 1.
  EXPECT_EQ(core.Storage().Alloc_int32Array(-1), nullptr);
  EXPECT_EQ(core.errorCount, 2);
  EXPECT_EQ(ui.messages.size(), 1u);
  core.quietMode = 0;
  // One answer is queued and the first call uses it up. The calls after it get 7 for type 4 and 1
  // for type 0, with a null text as well.
  ui.answers = {6};
  EXPECT_EQ(core.aka_MessageBox("Sure?", "Ask", 4), 6);
  EXPECT_EQ(core.aka_MessageBox("Sure?", "Ask", 4), 7);
  EXPECT_EQ(core.aka_MessageBox(nullptr, "Ask", 4), 7);
  EXPECT_EQ(core.aka_MessageBox(nullptr, "Ask", 0), 1);
  core.Close_vexabase();
  vexa = nullptr;
}
