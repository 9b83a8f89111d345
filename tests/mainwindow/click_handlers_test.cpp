// The click handlers and the command table: each handler runs its command
// with its fixed arguments (seen through the help topic or the toolbar slot
// the command asks for), nothing runs without a core, and the stand-ins of
// commands not built yet run the command frame and say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "io/format_table.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/command_table.h"
#include "mainwindow/menu_state.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/avatar_page_area.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "support/core_test.h"

namespace {
class ClickHandlers : public CoreTest {
 protected:
  // The traces of one click in the given mode.
  std::vector<std::string> Click(const TClickHandler& row, int help, int customise) {
    core->helpMode = help;
    core->customiseMode = customise;
    core->customiseTool = customise ? 1 : 0;
    core->movingButtonSlot = -1;
    ui.trace.clear();
    Run_Click_Handler(row);
    picked = core->movingButtonSlot;
    core->helpMode = core->customiseMode = core->customiseTool = 0;
    core->movingButtonSlot = -1;
    return ui.trace;
  }
  int picked = -1;  // the slot a click picked for moving
  static bool Has(const std::vector<std::string>& events, const std::string& e) {
    return std::find(events.begin(), events.end(), e) != events.end();
  }
};

TEST_F(ClickHandlers, EveryRowRunsItsCommandWithItsArguments) {
  // Commands whose topic or slot depends on the argument the handler passes.
  const struct {
    const char* handler;
    int topic, slot;
  } byArgument[] = {
      {"MergeSelectedLayersClick", 179, 87}, {"MergeAllLayersClick", 177, 86},
      {"MergeSameMaterialsClick", 178, 88},  {"CalculateHardSmoothingNormalsClick", 766, 31},
      {"CalculateSoftSmoothingNormalsClick", 766, 97},
      // Divide Edge shows the topic of the step that follows the division.
      {"DivideEdgePlusSlideClick", 1737, -1}, {"DivideEdgePlusSnapClick", 1736, -1},
      // Sets a switch of its own before the open command; its frame is that command's.
      {"FileOpenAllKnownFormatsClick", 0, -1},
  };
  int n = 0;
  const TClickHandler* rows = Click_Handler_Table(&n);
  int checked = 0;
  for (int i = 0; i < n; ++i) {
    const TClickHandler& row = rows[i];
    if (!row.run) continue;
    int topic = 0, slot = -1;
    if (const TCmCommand* cmd = Find_Cm_Command(row.command)) topic = cmd->topic, slot = cmd->slot;
    for (const auto& b : byArgument)
      if (std::string(b.handler) == row.handler) topic = b.topic, slot = b.slot;
    // "Work Area n" passes n - 1 and picks slot 65 + n.
    if (std::sscanf(row.handler, "Area%dClick", &slot) == 1) slot += 65;
    if (topic > 0) {
      EXPECT_TRUE(Has(Click(row, 1, 0), "MainForm_DoContextSensitiveHelp " + std::to_string(topic))) << row.handler;
      ++checked;
    }
    if (slot >= 0) {
      Click(row, 0, 1);
      EXPECT_EQ(picked, slot) << row.handler;
    }
  }
  EXPECT_GT(checked, 200);
}

// The Open As items come from the input rows: each is in its row's submenu,
// and its click opens a file as that row's type.
TEST_F(ClickHandlers, OpenAsItemsOpenTheirOwnInputType) {
  TForm form(nullptr);
  TMainMenu menu(&form);
  Build_Main_Menu(&menu, &form);
  for (int type = 0; type < kInputTypes; ++type) {
    const tag_OPEN_ITEM& open = Input_Row(type).openItem;
    if (!open.name) continue;
    const TMenuItem* item = form.Find<TMenuItem>(open.name);
    ASSERT_NE(item, nullptr) << open.name;
    EXPECT_EQ(item->Parent()->Name(), open.menu == kOpenDemAs ? "FileOpenDemAs" : "FileOpenAs") << open.name;
    const TClickHandler* row = Find_Click_Handler(open.name);
    ASSERT_NE(row, nullptr) << open.name;
    core->inputType = -1;
    Run_Click_Handler(*row);
    EXPECT_EQ(core->inputType, type) << open.name;
  }
}

TEST_F(ClickHandlers, NothingRunsWithoutACore) {
  int n = 0;
  const TClickHandler* rows = Click_Handler_Table(&n);
  TVexaBase* held = vexa;
  vexa = nullptr;
  ui.trace.clear();
  for (int i = 0; i < n; ++i) Run_Click_Handler(rows[i]);
  Toolbar_Panel_Click(2);
  vexa = held;
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(ui.trace.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClickHandlers, ToolbarPanelsDropOnlyAButtonPickedForMoving) {
  // Without a picked button, or outside move mode, a click on a bar keeps the pick as it was.
  const struct {
    int tool, slot;
  } cases[] = {{0, -1}, {1, -1}, {2, 7}};
  for (const auto& k : cases) {
    core->customiseTool = k.tool;
    core->movingButtonSlot = k.slot;
    Toolbar_Panel_Click(4);
    EXPECT_EQ(core->movingButtonSlot, k.slot) << k.tool << " " << k.slot;
  }
  core->customiseTool = 0;
  core->movingButtonSlot = -1;
}

TEST(MainMenuTable, NamesAreUniqueParentsComeFirstAndItemsHaveHandlers) {
  int n = 0;
  const TMenuDef* rows = Main_Menu_Table(&n);
  std::set<std::string> seen;
  std::set<std::string> withoutHandler;
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(seen.insert(rows[i].name).second) << rows[i].name;
    if (rows[i].parent[0]) {
      EXPECT_TRUE(seen.count(rows[i].parent)) << rows[i].name;
    }
    const bool header = !rows[i].parent[0] || std::string(rows[i].caption) == "-";
    bool hasChildren = false;
    for (int j = 0; j < n; ++j) hasChildren |= std::string(rows[j].parent) == rows[i].name;
    if (!header && !hasChildren && !Find_Click_Handler(rows[i].name)) withoutHandler.insert(rows[i].name);
  }
  EXPECT_TRUE(withoutHandler.empty()) << *withoutHandler.begin();
  // Every row of the state table names a menu item or a handler's control.
  int m = 0;
  const TMenuStateRow* states = Menu_State_Table(&m);
  for (int i = 0; i < m; ++i)
    if (states[i].control == kItem) {
      EXPECT_TRUE(seen.count(states[i].name)) << states[i].name;
    }
}

TEST(MainMenuTable, BuiltItemsCarryHintsAndHandlers) {
  FakeUi ui;
  TForm form(nullptr);
  TMainMenu menu(&form);
  Build_Main_Menu(&menu, &form);
  TMenuItem* zoom = form.Find<TMenuItem>("ViewZoomIn");
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(std::string(zoom->Hint().c_str()), "Zoom In|Move camera towards object");
  EXPECT_EQ(zoom->HelpContext, 262);
  EXPECT_TRUE(bool(zoom->OnClick));
  EXPECT_EQ(form.Find<TMenuItem>("OpenSoftimageXSI")->Caption(), "Softimage|XSI");
}
}  // namespace
