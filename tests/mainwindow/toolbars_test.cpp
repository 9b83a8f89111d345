// Toolbar layouts, customising, the popup toolbar and the layout panel, the
// camera controls and the placement window, on the main form without a
// display; and one customising session on the display.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/dialog_globals.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "mainwindow/app_form.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/camera_controls.h"
#include "mainwindow/forms_ui.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/toolbar_slots.h"
#include "mainwindow/toolbars.h"
#include "mainwindow/window_settings.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/stdctrls.h"
#include "support/fake_pointer.h"
#include "support/fake_ui.h"
#include "support/files.h"
#include "support/unscripted_boxes.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
namespace fs = std::filesystem;

class Toolbars : public testing::Test {
 protected:
  void SetUp() override {
    config = Make_Scratch_Dir("toolbars");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    form = new TVexaAppForm(nullptr, TStartupCommand{});
    ASSERT_NE(vexa, nullptr);
    core = vexa;
    dialog = ButtonPlaceOrigDlg;
    ASSERT_NE(dialog, nullptr);
    SetPointerDevice(&pointer);
  }
  void TearDown() override {
    SetPointerDevice(nullptr);
    form->Close_vexa();
    delete form;
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
  }
  TControl* C(const char* name) const { return form->Find<TControl>(name); }
  int32_t* Rec(int slot) const { return core->Prefs().tbButtons[core->set.win.tbLayout][slot]; }
  int Slot(const char* name) const { return Toolbar_Slot_Of(name); }
  void PointAt(TControl* target, int dx, int dy) {
    int ox, oy;
    target->ClientOrigin(ox, oy);
    pointer.x = ox + dx, pointer.y = oy + dy;
  }
  void StoreAll() { dialog->Find<TSpeedButton>("StoreAll")->Click(); }
  void Tool(int tool) {
    core->customiseMode = 1;
    core->customiseTool = tool;
    core->movingButtonSlot = -1;
  }
  int Traces(const std::string& name) const { return int(std::count(ui.trace.begin(), ui.trace.end(), name)); }

  FakeUi ui;
  FakePointer pointer{0, 0};
  fs::path config;
  TVexaAppForm* form = nullptr;
  TVexaBase* core = nullptr;
  TButtonPlaceDialog* dialog = nullptr;
};

TEST_F(Toolbars, LayoutOneAtConstruction) {
  EXPECT_EQ(core->set.win.tbLayout, 0);
  EXPECT_EQ(C("OpenNew")->Parent(), C("ToolbarUpper"));
  EXPECT_EQ(C("OpenNew")->Left(), 4);
  EXPECT_EQ(C("OpenNew")->Top(), 4);
  EXPECT_EQ(C("OpenAllKnownFormats")->Left(), 35);
  EXPECT_EQ(C("ContextHelp2")->Parent(), C("ToolbarObsolete"));
  EXPECT_FALSE(C("ToolbarObsolete")->Visible());
  EXPECT_EQ(Toolbar_Slots()[kSlotContextHelp1].width, 2);
  EXPECT_EQ(Toolbar_Slots()[kSlotCameraDistance].width, 4);
  EXPECT_EQ(Toolbar_Slots()[kSlotCameraFieldOfView].width, 2);
  const int32_t* upper = Tb_Grid(*core, kBarUpper);
  EXPECT_EQ(upper[21] + upper[22], 2);  // ContextHelp1, two cells
  EXPECT_EQ(upper[23], 0);
  const int32_t* lower = Tb_Grid(*core, kBarLower);
  for (int column = 12; column <= 18; ++column) EXPECT_EQ(lower[column], 1) << column;
  EXPECT_EQ(C("CameraFieldOfView")->Left(), 16 * 31 + 4);
  // Layouts 3 and 5 differ only in their settings and names.
  EXPECT_EQ(std::memcmp(core->Prefs().tbButtons[2], core->Prefs().tbButtons[4], sizeof core->Prefs().tbButtons[2]), 0);
  EXPECT_STREQ(core->toolbarLayoutNames[4].c_str(), "Large Window With Tool Palette On Left");
  // Every slot's control is reachable by name and bound to its slot.
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    TControl* c = form->ToolbarControl(kToolbarSlotDefs[slot].name);
    ASSERT_NE(c, nullptr) << slot;
    EXPECT_EQ(Toolbar_Slot_Control(slot), c) << slot;
  }
  EXPECT_EQ(form->ToolbarControl("MsgXR"), nullptr);
  EXPECT_EQ(form->ContextHelp1(), C("ContextHelp1"));
  EXPECT_EQ(form->CameraDistance(), C("CameraDistance"));
  // Buttons show their own pictures instead of captions.
  EXPECT_EQ(C("Area12")->Caption(), "");
  EXPECT_EQ(static_cast<TSpeedButton*>(C("Area12"))->Glyph().Width, 24);
  EXPECT_EQ(C("Area12")->Hint(), "Select Work Area 12");
}

// Every built-in arrangement puts each control but ContextHelp2 on a shown
// bar, inside the rows and columns its default settings give, and never
// two controls on one cell.
TEST_F(Toolbars, BuiltInArrangementsFillEachCellOnce) {
  const int upperRows[5] = {2, 2, 2, 2, 2}, lowerRows[5] = {2, 2, 1, 0, 1}, verticalColumns[5] = {2, 2, 1, 2, 2},
            popupRows[5] = {10, 10, 7, 9, 10}, popupColumns[5] = {10, 16, 8, 16, 10};
  for (int which = 0; which < 5; ++which) {
    int32_t slots[kToolbarSlotCount][3];
    Fill_Default_Arrangement(which, slots);
    std::vector<int> owner(kTbGridCells, -1);
    for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
      const int bar = slots[slot][0], row = slots[slot][1], column = slots[slot][2];
      if (slot == kSlotContextHelp2) {
        EXPECT_EQ(bar, kBarHidden) << which;
        continue;
      }
      ASSERT_TRUE(bar >= kBarUpper && bar <= kBarPopup) << which << " " << kToolbarSlotDefs[slot].name;
      const TBarGrid& g = kBarGrids[bar];
      const int width = (kToolbarSlotDefs[slot].width + 27) / 28;
      EXPECT_LE(column + width, g.columns) << which << " " << kToolbarSlotDefs[slot].name;
      if (bar == kBarUpper) {
        EXPECT_LT(row, upperRows[which]) << which << " " << kToolbarSlotDefs[slot].name;
      }
      if (bar == kBarLower) {
        EXPECT_LT(row, lowerRows[which]) << which << " " << kToolbarSlotDefs[slot].name;
      }
      if (bar == kBarVertical) {
        EXPECT_LT(column, verticalColumns[which]) << which << " " << kToolbarSlotDefs[slot].name;
      }
      if (bar == kBarPopup) {
        EXPECT_LT(row, popupRows[which]) << which;
        EXPECT_LT(column, popupColumns[which]) << which;
      }
      for (int i = 0; i < width; ++i) {
        int& cell = owner[size_t(g.first + row * g.columns + column + i)];
        EXPECT_EQ(cell, -1) << which << " " << kToolbarSlotDefs[slot].name << " meets slot " << cell;
        cell = slot;
      }
    }
  }
}

// A name finds its slot whatever its letter case; any other name finds none.
TEST(ToolbarSlots, NamesFindTheirSlotInAnyCase) {
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    std::string upper = kToolbarSlotDefs[slot].name, lower = upper;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Toolbar_Slot_Of(upper.c_str()), slot) << upper;
    EXPECT_EQ(Toolbar_Slot_Of(lower.c_str()), slot) << lower;
  }
  for (const char* name : {"", "Open", "OpenNewX", "\xc3\x96" "ffnen", "#Save"})
    EXPECT_EQ(Toolbar_Slot_Of(name), -1) << name;
  EXPECT_EQ(Toolbar_Slot_Of(nullptr), -1);
}

TEST_F(Toolbars, GapChangeRePlacesEveryControl) {
  EXPECT_EQ(C("OpenWithOptions")->Left(), 66);
  dialog->Find<TRadioButton>("Gap8")->SetChecked(true);
  EXPECT_EQ(Tb_Setting(*core, kTbGap), 8);
  EXPECT_EQ(C("OpenWithOptions")->Left(), 76);
  EXPECT_EQ(C("Reload")->Top(), 4);
  EXPECT_EQ(C("UseBatchAttributes")->Top(), 36 + 4);
}

TEST_F(Toolbars, StorageIsPackedInSlotOrderAndWrapsAtTwenty) {
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) Rec(slot)[0] = kBarHidden;
  // Widths 1, 4 and 1, whatever cells their records held.
  const int stored[3] = {Slot("OpenNew"), kSlotCameraDistance, Slot("ModifyQuads")};
  for (int slot : stored) Rec(slot)[0] = kBarStorage, Rec(slot)[1] = 5, Rec(slot)[2] = 9;
  core->Set_tbBtnLocations();
  const int columns[3] = {0, 1, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Rec(stored[i])[1], 0);
    EXPECT_EQ(Rec(stored[i])[2], columns[i]);
  }
  TControl* last = C("ModifyQuads");
  EXPECT_EQ(last->Parent(), dialog->Storage());
  EXPECT_EQ(last->Left(), 5 * 31 + 4);
  EXPECT_EQ(last->Top(), 16);

  // Eighteen narrow controls, then CameraDistance from column 18 runs past
  // the row's end; the next control starts the next row.
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) Rec(slot)[0] = kBarHidden;
  for (int slot = 14; slot < 32; ++slot) Rec(slot)[0] = kBarStorage;
  Rec(kSlotCameraDistance)[0] = Rec(Slot("ModifyQuads"))[0] = kBarStorage;
  core->Set_tbBtnLocations();
  EXPECT_EQ(Rec(kSlotCameraDistance)[2], 18);
  EXPECT_EQ(Rec(Slot("ModifyQuads"))[1], 1);
  EXPECT_EQ(Rec(Slot("ModifyQuads"))[2], 0);
  int32_t* storage = Tb_Grid(*core, kBarStorage);
  EXPECT_EQ(storage[18] + storage[19], 2);
  EXPECT_EQ(storage[21], 0);  // CameraDistance's third cell is not marked on the next row

  // A two-cell control in a row's last column marks only that cell.
  std::fill(storage, storage + 140, 0);
  Rec(kSlotContextHelp1)[0] = kBarStorage;
  ToggleUseSpot_tbButtons(*core, kSlotContextHelp1, 19, 1);
  EXPECT_EQ(storage[19], 1);
  EXPECT_EQ(storage[20], 0);
}

TEST_F(Toolbars, DropsHitTheCellUnderThePointer) {
  StoreAll();
  TControl* upper = C("ToolbarUpper");
  struct Case {
    int dx, dy, column;  // -1: refused
  } cases[] = {{3, 10, -1}, {4, 10, 0}, {34, 10, 0}, {35, 10, 1}, {40, 3, -1}, {40, 4 + 31 * 5, -1}};
  Tool(1);
  const int slot = Slot("Reload");
  for (const Case& c : cases) {
    Start_tbButtonMove(*core, slot);
    ASSERT_EQ(core->movingButtonSlot, slot);
    EXPECT_EQ(core->screenCursor, 19);
    PointAt(upper, c.dx, c.dy);
    upper->Click();  // the panel's click ends the move
    if (c.column < 0) {
      EXPECT_EQ(core->movingButtonSlot, slot) << c.dx << "," << c.dy;
      EXPECT_EQ(Rec(slot)[0], kBarStorage);
      core->movingButtonSlot = -1;
      continue;
    }
    EXPECT_EQ(core->movingButtonSlot, -1) << c.dx;
    EXPECT_EQ(core->screenCursor, 22);
    EXPECT_EQ(Rec(slot)[0], kBarUpper);
    EXPECT_EQ(Rec(slot)[2], c.column);
    EXPECT_EQ(C("Reload")->Parent(), upper);
    EXPECT_EQ(C("Reload")->Left(), c.column * 31 + 4);
    // Back to storage for the next case.
    core->customiseTool = 2;
    Start_tbButtonMove(*core, slot);
    EXPECT_EQ(Rec(slot)[0], kBarStorage);
    core->customiseTool = 1;
  }

  // The storage box's caption band takes no drop.
  Start_tbButtonMove(*core, slot);
  PointAt(dialog->Storage(), 10, 10);
  End_tbButtonMove(*core, kBarStorage);
  EXPECT_EQ(core->movingButtonSlot, slot);
  core->movingButtonSlot = -1;

  // A wide control needs every cell it covers free and on the row.
  const int wide = kSlotCameraDistance;
  Rec(Slot("Batch"))[0] = kBarUpper, Rec(Slot("Batch"))[1] = 0, Rec(Slot("Batch"))[2] = 2;
  core->Set_tbBtnLocations();
  struct Wide {
    int column;
    bool taken;
  } wides[] = {{0, false}, {57, false}, {56, true}, {3, true}};
  for (const Wide& w : wides) {
    const int32_t before[3] = {Rec(wide)[0], Rec(wide)[1], Rec(wide)[2]};
    Start_tbButtonMove(*core, wide);
    PointAt(upper, w.column * 31 + 10, 10);
    End_tbButtonMove(*core, kBarUpper);
    if (!w.taken) {
      EXPECT_EQ(core->movingButtonSlot, wide) << w.column;
      EXPECT_EQ(Rec(wide)[0], before[0]);
      EXPECT_EQ(Rec(wide)[2], before[2]);
      core->movingButtonSlot = -1;
      continue;
    }
    EXPECT_EQ(Rec(wide)[0], kBarUpper);
    EXPECT_EQ(Rec(wide)[2], w.column);
  }
  // Moving one cell along its own cells is fine, and the grid stays exact.
  const int32_t* grid = Tb_Grid(*core, kBarUpper);
  EXPECT_EQ(grid[2], 1);  // Batch
  EXPECT_EQ(grid[3] + grid[4] + grid[5] + grid[6], 4);
  EXPECT_EQ(grid[56] + grid[57] + grid[58] + grid[59], 0);
}

TEST_F(Toolbars, StoreAllParkAndFullStorage) {
  StoreAll();
  for (int slot = 0; slot < kToolbarSlotCount; ++slot)
    EXPECT_TRUE(Rec(slot)[0] == kBarStorage || slot == kSlotContextHelp2) << slot;
  EXPECT_EQ(Rec(kSlotContextHelp2)[0], kBarHidden);
  // Bars 1 to 5 in order, slot order within a bar, each the first free cell.
  auto cell = [&](const char* name) { return Rec(Slot(name))[1] * 20 + Rec(Slot(name))[2]; };
  EXPECT_EQ(cell("OpenNew"), 0);
  EXPECT_EQ(cell("Reload"), 1);
  EXPECT_EQ(cell("ContextHelp1") + 2, cell("RemoveDuplicateFaces"));
  EXPECT_GT(cell("UseOpenGL"), cell("RemoveLayersWatertightCheck"));  // lower after upper
  EXPECT_GT(cell("ColorMap"), cell("ZoomAutomatic"));                  // vertical after lower
  const int32_t* storage = Tb_Grid(*core, kBarStorage);
  // Wide controls near a row's end mark only up to it.
  EXPECT_GE(std::count(storage, storage + 140, 1), 110);
  EXPECT_LE(std::count(storage, storage + 140, 1), 115);
  EXPECT_EQ(C("OpenNew")->Parent(), dialog->Storage());

  // Park on a stored control changes nothing and drops the pick.
  Tool(2);
  core->movingButtonSlot = 5;
  Start_tbButtonMove(*core, 0);
  EXPECT_EQ(cell("OpenNew"), 0);
  EXPECT_EQ(core->movingButtonSlot, -1);
  // With storage full a park leaves the control on its bar.
  Select_Toolbar_Layout(*core, 1);
  std::fill(Tb_Grid(*core, kBarStorage), Tb_Grid(*core, kBarStorage) + 140, 1);
  Start_tbButtonMove(*core, Slot("UseOpenGL"));
  EXPECT_EQ(Rec(Slot("UseOpenGL"))[0], kBarLower);
}

TEST_F(Toolbars, FewerRowsParkOnlyWithAutoPark) {
  Tool(0);
  dialog->Find<TRadioButton>("UpperRow1")->SetChecked(true);
  EXPECT_EQ(Tb_Setting(*core, kTbUpperRows), 1);
  EXPECT_EQ(Rec(Slot("UseBatchAttributes"))[0], kBarUpper);  // out of sight, kept
  dialog->Find<TRadioButton>("UpperRow2")->SetChecked(true);
  dialog->Find<TCheckBox>("ToolbarAutoPark")->SetChecked(true);
  EXPECT_EQ(core->set.win.toolbarAutoPark, 1);
  dialog->Find<TRadioButton>("UpperRow1")->SetChecked(true);
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    const int32_t* r = core->Prefs().tbButtons[0][slot];
    EXPECT_FALSE(r[0] == kBarUpper && r[1] > 0) << kToolbarSlotDefs[slot].name;
  }
  EXPECT_EQ(Rec(Slot("UseBatchAttributes"))[0], kBarStorage);
  EXPECT_EQ(Rec(Slot("OpenNew"))[0], kBarUpper);
  // No lower rows: the whole lower bar goes.
  dialog->Find<TRadioButton>("LowerRow0")->SetChecked(true);
  EXPECT_EQ(Rec(Slot("UseOpenGL"))[0], kBarStorage);
  EXPECT_EQ(Rec(kSlotCameraDistance)[0], kBarStorage);
}

// The default layout puts no button on the popup toolbar: F4 showed an empty
// grey box. It says so in the status bar instead.
TEST_F(Toolbars, PopupAtTheClientCornersAndF4) {
  TControl* popup = C("ToolbarPopup");
  const size_t said = ui.status.size();
  core->Commands().Cm_Show_Hide_Popup_Toolbar();
  EXPECT_FALSE(popup->Visible()) << "an empty popup toolbar shows";
  ASSERT_GT(ui.status.size(), said);
  EXPECT_NE(ui.status.back().find("no popup toolbar"), std::string::npos) << ui.status.back();
  // "Large Window With Popup".
  core->Commands().Cm_Switch_Toolbar_Layouts();
  C("SelectToolbarSetup3")->Click();
  ASSERT_EQ(core->set.win.tbLayout, 3);
  const int menu = form->Height() - form->ClientHeight();
  pointer.x = form->Left(), pointer.y = form->Top() + menu;
  core->Commands().Cm_Show_Hide_Popup_Toolbar();
  EXPECT_TRUE(popup->Visible());
  EXPECT_EQ(popup->Left(), 0);
  EXPECT_EQ(popup->Top(), 0);
  EXPECT_EQ(popup->Width(), 16 * 32 + 4);  // this layout's gap is 4
  core->Commands().Cm_Show_Hide_Popup_Toolbar();
  EXPECT_FALSE(popup->Visible());
  pointer.x = form->Left() + form->ClientWidth() - 1, pointer.y = form->Top() + menu + form->ClientHeight() - 1;
  Show_tbPopup(*core);
  EXPECT_EQ(popup->Left() + popup->Width(), form->ClientWidth());
  EXPECT_EQ(popup->Top() + popup->Height(), form->ClientHeight());
  // Convert 3D To 2D leaves it shown; another command hides it before it runs.
  core->Commands().Cm_Convert_3D_To_2D();
  EXPECT_TRUE(popup->Visible()) << "Convert 3D To 2D hid the popup toolbar";
  core->Commands().Cm_Switch_WorkArea(2);
  EXPECT_FALSE(popup->Visible());
  // While customising F4 does nothing.
  Tool(0);
  core->Commands().Cm_Show_Hide_Popup_Toolbar();
  EXPECT_FALSE(popup->Visible());
}

TEST_F(Toolbars, F3ChoosesLayoutFour) {
  TControl* panel = C("ToolbarSetupPanel");
  core->Commands().Cm_Switch_Toolbar_Layouts();
  ASSERT_TRUE(panel->Visible());
  EXPECT_EQ(C("SelectToolbarSetup3")->Caption(), "Large Window With Popup");
  C("SelectToolbarSetup3")->Click();
  EXPECT_EQ(core->set.win.tbLayout, 3);
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(C("Area1")->Parent(), C("ToolbarVertical2"));
  EXPECT_EQ(C("OpenNew")->Parent(), C("ToolbarPopup"));
  EXPECT_EQ(C("Area2")->Left(), 32 + 4);  // gap 4
  // F3 twice puts the panel away; while customising F3 picks its own button.
  core->Commands().Cm_Switch_Toolbar_Layouts();
  core->Commands().Cm_Switch_Toolbar_Layouts();
  EXPECT_FALSE(panel->Visible());
  Tool(1);
  core->Commands().Cm_Switch_Toolbar_Layouts();
  EXPECT_EQ(core->movingButtonSlot, kSlotSwitchToolbarSetups);
  EXPECT_FALSE(panel->Visible());
}

TEST_F(Toolbars, PlacementWindowNamesSwitchesAndDefaults) {
  Modify_Toolbars(*core);
  EXPECT_EQ(core->customiseMode, 1);
  EXPECT_TRUE(dialog->Visible());
  // Docked in its host over the view, which shows with it.
  EXPECT_EQ(dialog->Get_Parent(), C("ToolbarPlaceHost"));
  EXPECT_TRUE(C("ToolbarPlaceHost")->Visible());
  EXPECT_TRUE(C("ToolbarPopup")->Visible());
  // Switching from layout 2 to 4 keeps the edited name with layout 2.
  dialog->Find<TRadioButton>("SwitchLayout1")->SetChecked(true);
  EXPECT_EQ(core->set.win.tbLayout, 1);
  auto* name = dialog->Find<TEdit>("LayoutName");
  EXPECT_EQ(name->Text(), "Small Window With Popup");
  name->SetText("Mine");
  dialog->Find<TRadioButton>("SwitchLayout3")->SetChecked(true);
  EXPECT_STREQ(core->toolbarLayoutNames[1].c_str(), "Mine");
  EXPECT_EQ(name->Text(), "Large Window With Popup");
  EXPECT_TRUE(dialog->Find<TRadioButton>("LowerRow0")->Checked());
  // A default set writes its eight settings and arrangement, not the sides.
  Tb_Setting(*core, kTbPaletteAtLeft) = 1;
  dialog->Find<TSpeedButton>("SetDefaultsLarge1")->Click();
  const int expected[8] = {1, 0, 2, 1, 1, 4, 7, 8};
  const int settings[8] = {kTbShowUpper, kTbShowVertical, kTbUpperRows, kTbLowerRows,
                           kTbVerticalColumns, kTbGap, kTbPopupRows, kTbPopupColumns};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Tb_Setting(*core, settings[i]), expected[i]) << i;
  EXPECT_EQ(Tb_Setting(*core, kTbPaletteAtLeft), 1);
  EXPECT_EQ(Rec(Slot("Area1"))[0], kBarLower);
  EXPECT_TRUE(dialog->Find<TRadioButton>("LowerRow1")->Checked());
  // In context help a default set shows its topic and changes nothing.
  core->helpMode = 1;
  ui.trace.clear();
  dialog->Find<TSpeedButton>("SetDefaultsSmall1")->Click();
  EXPECT_EQ(Traces("MainForm_DoContextSensitiveHelp 1106"), 1);
  EXPECT_EQ(Tb_Setting(*core, kTbGap), 4);
  core->helpMode = 0;
  // OK with an empty name names the layout after its number.
  dialog->Find<TRadioButton>("SwitchLayout2")->SetChecked(true);
  name->SetText("");
  core->customiseTool = 1;
  core->movingButtonSlot = 7;
  dialog->Find<TSpeedButton>("OK")->Click();
  EXPECT_STREQ(core->toolbarLayoutNames[2].c_str(), "Layout 3");
  EXPECT_EQ(core->customiseMode, 0);
  EXPECT_FALSE(C("ToolbarPlaceHost")->Visible());
  EXPECT_EQ(core->movingButtonSlot, -1);
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(C("ToolbarPopup")->Visible());
}

// ---- camera controls ---------------------------------------------------------------------------

class CameraControls : public Toolbars {
 protected:
  void SetUp() override {
    Toolbars::SetUp();
    Add_Box(*core, Add_Layer(*core, "box"), {0, 0, 0}, {2, 4, 6});
    core->Geometry().Calculate_dwgDXF_Min_Max();
    core->Geometry().SetObjectBoundingBox();
    core->Geometry().Set_objCenterPoint();
    m = core->currentModel;
    m->displayLayerCount = 1;  // what an open view counts for the box
    cam = m->currentCamera;
    ASSERT_NE(cam, nullptr);
  }
  void Press(const char* name, TMouseButton b) { Camera_Button_MouseDown(form, name, b); }
  void Enter(const char* edit, const char* text) {
    form->Find<TEdit>(edit)->SetText(text);
    WORD key = VK_RETURN;
    form->Find<TEdit>(edit)->OnKeyDown(nullptr, key, TShiftState());
  }
  tag_OBJECT_DATA* m = nullptr;
  tag_VIEW_CAMERA* cam = nullptr;
};

TEST_F(CameraControls, RightClicksReset) {
  cam->rotateX = 0, cam->rotateY = 5, cam->rotateZ = 7;
  Press("CameraRotateX", mbRight);
  EXPECT_EQ(cam->rotateY, 5);
  Press("CameraRotateXYZ", mbMiddle);
  EXPECT_EQ(cam->rotateZ, 7);
  Press("CameraRotateZ", mbRight);
  EXPECT_EQ(cam->rotateZ, 0);
  EXPECT_EQ(cam->rotateY, 5);
  Press("CameraRotateXYZ", mbRight);
  EXPECT_EQ(cam->rotateY, 0);

  cam->pivotPoint[0] = 9;
  core->View().pivotLocked = 1;
  Press("PanCamera", mbRight);
  EXPECT_EQ(cam->pivotPoint[0], 9);
  core->View().pivotLocked = 0;
  Press("PanCamera", mbRight);
  EXPECT_EQ(cam->pivotPoint[0], m->modelCentre[0]);
  EXPECT_EQ(cam->pivotPoint[2], 3);

  cam->fieldOfView = 45;
  Press("FieldOfViewCamera", mbRight);
  EXPECT_EQ(cam->fieldOfView, 30);
  EXPECT_EQ(form->CameraFieldOfView()->Text(), "30.0");
  cam->cameraType = kCameraRoaming;
  cam->pivotPoint[0] = 9;
  Press("PanCamera", mbRight);  // a roaming camera has no pivot to reset
  EXPECT_EQ(cam->pivotPoint[0], 9);
  Press("FieldOfViewCamera", mbRight);
  EXPECT_EQ(cam->fieldOfView, core->set.view.roamingFieldOfView);
  cam->cameraType = kCameraMain;
}

TEST_F(CameraControls, ModesTakeThePressFirst) {
  cam->rotateX = 10;
  core->helpMode = 1;
  Press("CameraRotateX", mbRight);
  EXPECT_EQ(Traces("MainForm_DoContextSensitiveHelp 259"), 1);
  EXPECT_EQ(cam->rotateX, 10);
  core->helpMode = 0;
  Tool(2);
  Press("CameraRotateX", mbRight);
  EXPECT_EQ(Rec(39)[0], kBarStorage);  // parked, not reset
  EXPECT_EQ(cam->rotateX, 10);
  Tool(1);
  Camera_Edit_Click("CameraDistance");
  EXPECT_EQ(core->movingButtonSlot, kSlotCameraDistance);
  Press("ZoomCamera", mbLeft);  // a pick is pending: nothing
  EXPECT_EQ(core->movingButtonSlot, kSlotCameraDistance);
  core->customiseMode = 0;
  Press("CameraRotateY", mbLeft);
  EXPECT_EQ(core->View().rotateAxis, 2);
}

TEST_F(CameraControls, LeftPressesStartTheDrags) {
  m->viewOpen = 1;
  struct Case {
    const char* button;
    const int TViewPart::*dragging;
  } cases[] = {{"CameraRotateX", &TViewPart::rotateDragging},
               {"ZoomCamera", &TViewPart::zoomDragging},
               {"PanCamera", &TViewPart::panDragging}};
  for (const Case& c : cases) {
    core->View().rotateDragging = core->View().zoomDragging = core->View().panDragging = 0;
    Press(c.button, mbLeft);
    EXPECT_EQ(core->View().*c.dragging, 1) << c.button;
    EXPECT_EQ(core->MainWindow().dragFromButton, 1) << c.button;
    EXPECT_EQ(core->Ui().viewLeftDown, 1) << c.button;
  }
  // A closed view refuses every drag.
  core->View().rotateDragging = core->View().zoomDragging = core->View().panDragging = 0;
  m->viewOpen = 0;
  for (const Case& c : cases) Press(c.button, mbLeft);
  EXPECT_EQ(core->View().rotateDragging + core->View().zoomDragging + core->View().panDragging, 0);
  // The field-of-view button starts its press-and-drag as value button 1.
  core->Ui().scrollButtonId = 0;
  Press("FieldOfViewCamera", mbLeft);
  EXPECT_EQ(core->Ui().scrollButtonId, 1);
}

// A distance or field of view that was no number, or past its range,
// became another (1, the default view's angle, 180, its size) without a
// word: it is named, kept as typed, and the camera stays as it was.
TEST_F(CameraControls, TypedNumbersAndReadOuts) {
  struct Case {
    const char* edit;
    const char* text;
    double taken;  // -1: refused
  } cases[] = {
      {"CameraDistance", "3,25", 3.25}, {"CameraDistance", "-12.5", -1}, {"CameraDistance", "abc", -1},
      {"CameraDistance", "", -1},       {"CameraDistance", "nan", -1},   {"CameraFieldOfView", "12,5", 12.5},
      {"CameraFieldOfView", "200", -1}, {"CameraFieldOfView", "-45", -1}, {"CameraFieldOfView", "x", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const bool distance = std::string(c.edit) == "CameraDistance";
    const double before = distance ? cam->cameraDistance : cam->fieldOfView;
    ui.messages.clear();
    Enter(c.edit, c.text);
    const double now = distance ? cam->cameraDistance : cam->fieldOfView;
    EXPECT_EQ(now, c.taken < 0 ? before : c.taken);
    EXPECT_EQ(ui.messages.size(), c.taken < 0 ? 1u : 0u);
    if (c.taken < 0) {
      EXPECT_EQ(form->Find<TEdit>(c.edit)->Text(), c.text) << "kept as typed";
    }
  }
  Enter("CameraDistance", "2.75");
  EXPECT_EQ(form->CameraDistance()->Text(), "2.75");
  Enter("CameraFieldOfView", "30");
  EXPECT_EQ(form->CameraFieldOfView()->Text(), "30.0");

  cam->rotateX = 12.5, cam->rotateY = 0, cam->rotateZ = -90;
  form->Update_RotationMessages();
  EXPECT_EQ(C("MsgXR")->Caption(), "12.5");
  EXPECT_EQ(C("MsgYR")->Caption(), "0");
  EXPECT_EQ(C("MsgZR")->Caption(), "-90.0");
  core->SwitchObjData(3);  // an empty work area
  form->Update_RotationMessages();
  EXPECT_EQ(C("MsgXR")->Caption(), "0");
  EXPECT_EQ(C("MsgZR")->Caption(), "0");
}

// ---- on the display ------------------------------------------------------------------------------

TEST(ToolbarsOnDisplay, MoveAButtonToAnotherBarByClicks) {
  if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened";
  const fs::path config = Make_Scratch_Dir("toolbars_display");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  TFormsUi ui;
  SetVexaUi(&ui);
  Register_All_Forms();
  TUnscriptedBoxesFail unscripted;
  auto* form = new TVexaAppForm(Application, TStartupCommand{});
  ASSERT_NE(vexa, nullptr);
  vexa->Prefs().helpIntroPending = 0;  // the first start's help notice would wait for an answer
  auto pump = [&](int passes) {
    for (int i = 0; i < passes; ++i) {
      Application->ProcessMessages();
      form->MyIdleHandler();
    }
  };
  pump(10);
  auto* open = form->Find<TSpeedButton>("OpenNew");
  int runs = 0;
  open->OnClick = [&runs](TObject*) {
    if (vexa->Commands().Cm_Gate(kCmd_File_Open_New)) ++runs;
  };
  Simulate::Click(open);
  EXPECT_EQ(runs, 1);

  Simulate::MenuClick(form, form->Find<TMenuItem>("PrefsModifyToolbars"));
  pump(3);
  ASSERT_TRUE(ButtonPlaceOrigDlg->Showing());
  Simulate::Click(ButtonPlaceOrigDlg->Find<TSpeedButton>("ToolbarMove"));
  Simulate::Click(open);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(vexa->movingButtonSlot, 0);
  // The empty cell at column 23 of the lower bar's first row.
  auto* lower = form->Find<TPanel>("ToolbarLower");
  const int x = 23 * 31 + 10, y = 10;
  int ox, oy;
  lower->ClientOrigin(ox, oy);
  SetCursorPos(ox + x, oy + y);
  pump(2);
  POINT at{};
  GetCursorPos(&at);
  ASSERT_EQ(at.x, ox + x);
  Simulate::MouseDown(lower, mbLeft, x, y);
  Simulate::MouseUp(lower, mbLeft, x, y);
  pump(2);
  EXPECT_EQ(open->Parent(), lower);
  EXPECT_EQ(open->Left(), 23 * 31 + 4);
  Simulate::Click(ButtonPlaceOrigDlg->Find<TSpeedButton>("OK"));
  pump(3);
  EXPECT_EQ(vexa->customiseMode, 0);
  EXPECT_FALSE(ButtonPlaceOrigDlg->Visible());
  Simulate::Click(open);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(vexa->Prefs().tbButtons[0][0][0], kBarLower);

  form->Close_vexa();
  delete form;
  SetVexaUi(nullptr);
  unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(config);
}

}  // namespace
