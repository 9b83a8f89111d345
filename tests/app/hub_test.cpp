/*
 * Drives the core object against a fake user interface, from its start-up defaults through message
 * boxes, dialogs, docked tool pages and work-area switches to mesh clean-up and cursors. A test
 * calls the core or one of its parts, then reads the outcome from the core's fields, the global
 * dialog pointers and what the fake recorded. Scripted answers and failures must be set before the
 * call that uses them. Records build up during a test, so several steps clear them first or
 * compare with an earlier count. The dialog pointers are global, so dialogs have to be closed
 * before the core goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "layers/layer_settings.h"
#include "layers/layers_part.h"
#include "mainwindow/window_settings.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/vcl/screen.h"
#include "support/core_test.h"
#include "ui/cursors.h"
#include "ui/look_settings.h"
#include "ui/wrappers.h"
#include "view/view_settings.h"

namespace {
// Modeless dialogs are closed before the base class's TearDown, while the core that they belong to
// still exists.
struct Hub : CoreTest {
  void TearDown() override {
    core->Close_Modeless_Dialogs();
    CoreTest::TearDown();
  }
  // Gives the current work area one chunk on one layer.
  void LoadArea(int n) {
    // The area is made current by direct assignment, not by SwitchObjData, so no pages are opened,
    // closed or noted for reopening.
    core->currentModel = &core->workAreas[n];
    // The name goes in before Find_Layer is called, since that call is given no name of its own.
    my_strcpy(core->currentModel->dxfCommon.currentLayerName, 80, "wall");
    tag_DXF_LAYER* layer = core->Layers().Find_Layer(1);
    tag_DXF_DATA* chunk = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    chunk->layer = layer;
  }
  // The count comes first because indexing a map with an absent name would add an empty entry. A
  // form that was never made gives null.
  FakeForm* Form(const char* name) { return ui.forms.count(name) ? ui.forms[name] : nullptr; }
};

bool Rgb(const uint8_t* e, int r, int g, int b) { return e[0] == r && e[1] == g && e[2] == b; }
}  // namespace

TEST_F(Hub, DefaultsFollowTheTables) {
  TVexaBase& c = *core;
  // Settings by their file position.
  const struct {
    int pos, value;
  } flags[] = {{2, 0},   {3, 1},       {6, 1},    {10, 1},   {16, 31},  {38, 1},   {42, 1},  {79, 1},
               {91, 255}, {92, 8},     {129, 1030}, {130, 755}, {132, 5}, {199, -32767}, {223, 10}, {260, 127},
               {286, 128}, {374, 0},   {413, 1},  {424, 10},  {440, 7},   {485, 3},  {506, 1},  {505, 0}};
  for (auto f : flags) EXPECT_EQ(*c.FlagAt(f.pos), f.value) << "position " << f.pos;
  // Comparing addresses ties a file position to one particular field. A value alone could match by
  // chance, as many settings are 0 or 1. Position 506 is the last, so 507 gives null.
  EXPECT_EQ(c.FlagAt(42), &c.set.out.quadFace);
  EXPECT_EQ(c.FlagAt(374), &c.set.win.tbLayout);
  EXPECT_EQ(c.FlagAt(506), &c.set.look.noBeepEnterKey);
  EXPECT_EQ(c.FlagAt(507), nullptr);
  const struct {
    int pos;
    double value;
  } dbls[] = {{0, 0.25}, {7, 120.0}, {8, 80.0}, {14, 25.0}, {15, 40.0}, {25, 65.0}, {31, 180.0}, {34, 1.0}, {36, 0.1}};
  for (auto d : dbls) EXPECT_DOUBLE_EQ(*c.DoubleAt(d.pos), d.value) << "position " << d.pos;
  EXPECT_EQ(c.DoubleAt(34), &c.set.view.moveTurnStep);
  // Toolbar layouts: parameter p of layout L.
  const int tb[12][5] = {{0, 0, 0, 0, 1}, {0, 0, 1, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 0},
                         {1, 0, 1, 0, 1}, {1, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {2, 2, 1, 0, 1},
                         {2, 2, 1, 2, 2}, {3, 3, 4, 4, 4}, {10, 10, 7, 9, 10}, {10, 16, 8, 16, 10}};
  // The table is flat, with five layouts to each parameter. Parameter 10 of layout 2 is at index
  // 10 * 5 + 2 = 52 and holds 7.
  for (int p = 0; p < 12; ++p)
    for (int L = 0; L < 5; ++L) EXPECT_EQ(*c.tbParams[p * 5 + L], tb[p][L]) << p << "," << L;

  // Colour map, elevation map, VideoScape table, pens, custom colours.
  EXPECT_TRUE(Rgb(c.colorMap[0], 0, 0, 0));
  EXPECT_TRUE(Rgb(c.colorMap[9], 192, 192, 192));
  // Entries 10 to 29 form two groups of ten, each made of pairs. In a pair the odd entry moves
  // every channel halfway towards the largest one, rounded down. Entry 22 is 165, 41, 0, so entry
  // 23 is 165, (41 + 165) / 2 = 103 and 165 / 2 = 82.
  const int aci[20][3] = {{255, 0, 0},  {255, 127, 127}, {165, 0, 0},  {165, 82, 82},   {127, 0, 0},
                          {127, 63, 63}, {76, 0, 0},      {76, 38, 38}, {38, 0, 0},      {38, 19, 19},
                          {255, 63, 0}, {255, 159, 127}, {165, 41, 0}, {165, 103, 82},  {127, 31, 0},
                          {127, 79, 63}, {76, 19, 0},     {76, 47, 38}, {38, 9, 0},      {38, 23, 19}};
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(Rgb(c.colorMap[10 + i], aci[i][0], aci[i][1], aci[i][2])) << 10 + i;
  EXPECT_TRUE(Rgb(c.colorMap[30], 255, 127, 0));
  EXPECT_TRUE(Rgb(c.colorMap[60], 191, 255, 0));
  EXPECT_TRUE(Rgb(c.colorMap[250], 84, 84, 84));
  EXPECT_TRUE(Rgb(c.colorMap[255], 255, 255, 255));
  EXPECT_TRUE(Rgb(c.colorMap[256], 147, 175, 218));
  EXPECT_TRUE(Rgb(c.colorMap[272], 147, 175, 218));
  EXPECT_TRUE(Rgb(c.colorMap[334], 132, 132, 132));
  // At start-up the live map is byte for byte the same as the defaults.
  EXPECT_EQ(std::memcmp(c.colorMap, c.defaultColorMap, sizeof c.colorMap), 0);
  EXPECT_TRUE(Rgb(c.demColorMap[4], 60, 168, 248));
  EXPECT_TRUE(Rgb(c.demColorMap[42], 0, 252, 0));
  EXPECT_TRUE(Rgb(c.demColorMap[84], 108, 120, 28));
  EXPECT_TRUE(Rgb(c.demColorMap[115], 232, 248, 60));
  EXPECT_TRUE(Rgb(c.demColorMap[243], 216, 216, 216));
  EXPECT_TRUE(Rgb(c.demColorMap[255], 252, 0, 0));
  EXPECT_TRUE(Rgb(c.vsColorMap[17], 0, 102, 153));
  EXPECT_EQ(c.drawPens[7], 16);
  EXPECT_EQ(c.drawPens[22], 40);
  // The letter follows the index, counted from A: 5 gives F and 15 gives P.
  EXPECT_STREQ(c.customColors[5], "ColorF=000000");
  EXPECT_STREQ(c.customColors[15], "ColorP=000000");

  // Joint names, cursors, lights, tables and tool options.
  EXPECT_STREQ(c.Avatars().avTagNames[2], "Torso");
  EXPECT_STREQ(c.Avatars().awTagNames[2], "aw_back");
  EXPECT_STREQ(c.Avatars().seqTagNames[2], "back");
  EXPECT_STREQ(c.Avatars().avTagNames[23], "Neck2");
  EXPECT_STREQ(c.Avatars().worldsPlayerTagNames[23], "back2");
  EXPECT_STREQ(c.Avatars().worldsPlayerTagNames[81], "unknown49");
  EXPECT_STREQ(c.Avatars().awTagNames[81], "aw_fat");
  // Slots below 5 have no custom picture. Names start at 5, the first slot that
  // Load_Custom_Cursors fills.
  EXPECT_EQ(c.cursorNames[4], nullptr);
  EXPECT_STREQ(c.cursorNames[5], "Ellipse1");
  EXPECT_STREQ(c.cursorNames[28], "Triangle");
  EXPECT_STREQ(c.cursorNames[50], "TapeMeasure");
  EXPECT_EQ(c.lights.light[0].enabled, 1);
  EXPECT_EQ(c.lights.light[3].enabled, 0);
  EXPECT_FLOAT_EQ(c.lights.light[3].diffuse[0], 0.5f);
  EXPECT_FLOAT_EQ(c.lights.light[7].spotCutoff, 180.0f);
  EXPECT_EQ(c.arcSegments[0][7], 32);
  EXPECT_EQ(c.arcSegments[0][9], 24);
  EXPECT_EQ(c.arcSegments[1][9], 8);
  EXPECT_EQ(c.tdddMaximums[1][2], 30000);
  EXPECT_EQ(c.tdddMaximums[13][3], 65535);
  EXPECT_EQ(c.tdddMaximums[32][1], 2147483647);
  EXPECT_EQ(c.tdddMaximums[7][1], 0);
  EXPECT_DOUBLE_EQ(c.valueSteps.layerAdjust[2][0], 1.0);
  EXPECT_EQ(c.demStepIndex, 2);
  EXPECT_DOUBLE_EQ(c.greyWeights[1], 0.587);
  EXPECT_STREQ(c.exportAuthorName, "Unknown");
  EXPECT_STREQ(c.xyzDelimiters, ", ;");
  EXPECT_EQ(c.confirmMerge, 1);
  EXPECT_EQ(c.batchUpperFaces, 1);
  // Index -1 stands for the spare work area, which must start with the same defaults as the twelve
  // numbered ones.
  for (int i = -1; i < 12; ++i) {
    tag_OBJECT_DATA* m = i < 0 ? &c.spareWorkArea : &c.workAreas[i];
    EXPECT_EQ(c.AreaUi(m).nextDxfCountShow, 10);
    EXPECT_FLOAT_EQ(m->measureDisplay.vertex1Color[2], 1.0f);
    EXPECT_STREQ(m->googleEarth.ImagesFolderName, "Images");
    EXPECT_STREQ(m->googleEarth.PlacemarkName.c_str(), "Model");
  }
}

TEST_F(Hub, MessageBoxesCutCopeWithTheirOwnBufferAndNest) {
  // Both strings are longer than the box can hold. The text is cut to 2047 characters and the
  // title to 259, each one short of a round buffer size because the closing zero takes the last
  // place.
  std::string longText(3000, 'x'), longTitle(300, 't');
  ui.answers = {1};
  EXPECT_EQ(core->aka_MessageBox(longText.c_str(), longTitle.c_str(), 0x30), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.size(), 2047u);
  EXPECT_EQ(ui.messages[0].title.size(), 259u);
  // The caller's text already lies in the message buffer.
  my_strcpy(core->msgText, sizeof core->msgText, "Built in place");
  core->aka_MessageBox(core->msgText, core->msgTitle, 0);
  EXPECT_EQ(ui.messages.back().text, "Built in place");
  core->aka_MessageBox(core->msgText + 6, "t", 0);
  EXPECT_EQ(ui.messages.back().text, "in place");

  // A box opened while another waits: each keeps its text and answer, and
  // the outer wrapper is back in place afterwards.
  WMsgBoxDialog* seenInner = nullptr;
  WMsgBoxDialog* outerBox = nullptr;
  // The inner box is answered first and takes the 7, which leaves the 6 for the outer one. It is
  // also recorded first, so "outer" is the last message in the list.
  ui.answers = {7, 6};
  ui.duringMessage = [&] {
    outerBox = MsgBoxDlg;
    EXPECT_EQ(core->aka_MessageBox("inner", "Inner", 4), 7);
    seenInner = MsgBoxDlg;
  };
  EXPECT_EQ(core->aka_MessageBox("outer", "Outer", 4), 6);
  // The inner call must put the outer wrapper back before it returns. Otherwise the outer box
  // would go on with a null or deleted wrapper.
  EXPECT_EQ(seenInner, outerBox);
  EXPECT_NE(outerBox, nullptr);
  EXPECT_EQ(MsgBoxDlg, nullptr);
  EXPECT_EQ(ui.messages[ui.messages.size() - 2].text, "inner");
  EXPECT_EQ(ui.messages.back().text, "outer");

  // The "Do NOT display" answer comes back in msgNoDisplayAgain.
  my_strcpy(core->msgText, sizeof core->msgText, "Ask?");
  core->msgStyle = 4;
  ui.answers = {6};
  ui.noDisplayTicks = {1};
  // This call takes its text and style from the core's message fields, so they are filled in
  // first. The scripted answer 6 comes back as 1 here, whereas aka_MessageBox returns the answer
  // itself.
  EXPECT_EQ(core->Do_MsgBoxDlg(1), 1);
  EXPECT_EQ(core->msgNoDisplayAgain, 1);

  // Quiet and unattended runs never ask: default answers, nothing shown.
  size_t shown = ui.messages.size();
  // Each flag is tested alone and cleared again before the next. The default depends on the style:
  // 7 for style 4 and 1 for style 0. No answer is scripted, as the fake must not be asked.
  for (int* mode : {&core->quietMode, &core->unattendedRun}) {
    *mode = 1;
    EXPECT_EQ(core->aka_MessageBox("Sure?", "Ask", 4), 7);
    EXPECT_EQ(core->aka_MessageBox("Note", "Info", 0), 1);
    *mode = 0;
  }
  EXPECT_EQ(ui.messages.size(), shown);
}

TEST_F(Hub, StatusPercentAndCursors) {
  // The file counter is put in front of reading messages only; the writing message below comes out
  // without it.
  core->multiOpenActive = 1;
  core->multiOpenFileNumber = 3;
  core->multiOpenFileCount = 5;
  core->Display_InMsg1("Reading Wavefront File");
  EXPECT_EQ(ui.status.back(), "(File 3 of 5) Reading Wavefront File");
  core->Display_OutMsg1("Writing Wavefront File");
  EXPECT_EQ(ui.status.back(), "Writing Wavefront File");
  // A null text clears the status bar.
  core->SetStatusbarText(nullptr);
  EXPECT_EQ(ui.status.back(), "");
  core->multiOpenActive = 0;
  // With no input buffer the progress counts as 0.
  core->DisplayPercentRead_CheckAbort(nullptr, nullptr);
  EXPECT_EQ(ui.status.back(), "Percent Read: 0");
  // Progress follows the read position of the input buffer.
  uint8_t bytes[200] = {};
  tag_INMEM_BUFFER read{};
  // The cursor and the position must agree. 100 of 200 bytes gives 50 percent, which is also
  // stored in the current work area.
  read.base = bytes, read.cursor = bytes + 100, read.size = 200, read.position = 100;
  core->inputFileSize = 200;
  core->DisplayPercentRead_CheckAbort(nullptr, &read);
  EXPECT_EQ(ui.status.back(), "Percent Read: 50");
  EXPECT_EQ(core->currentModel->readProgress, 50);
  size_t n = ui.status.size();
  // The first number is the position and the second the total. 5 of 99 adds no status line, while
  // 500 of 400 would be 125 percent and is held at 100.
  core->Display_Msg_PercentRead_CheckAbort(5, 99);
  EXPECT_EQ(ui.status.size(), n);
  core->Display_Msg_PercentRead_CheckAbort(500, 400);
  EXPECT_EQ(ui.status.back(), "Percent Read: 100");

  // Tool cursors: tool, step and state decide; the first match wins.
  tag_OBJECT_DATA* m = core->currentModel;
  auto& a = core->AreaUi();
  // Each row holds the five inputs and the cursor expected. The first row has both rotate and snap
  // on and gives 37, so rotate is tested before snap; with rotate off the same step gives 40. A
  // row that matches no rule gives 0, the default.
  const struct {
    int tool, step, rotate, snap, pick, cursor;
  } cases[] = {{10, 1, 1, 1, 0, 37}, {10, 1, 0, 1, 0, 40}, {11, 1, 0, 0, 5, 36}, {12, 1, 0, 0, 9, 0},
               {10, 2, 0, 0, 0, 42}, {10, 3, 0, 0, 2, 45}, {10, 4, 0, 0, 0, 41}, {10, 5, 0, 0, 0, 0},
               {10, 6, 0, 0, 0, 50}, {7, 8, 0, 0, 0, 29},  {7, 2, 0, 0, 0, 0},   {3, 1, 0, 0, 0, 0}};
  for (auto c : cases) {
    // All five inputs are written for every row, so nothing carries over from the row before.
    m->toolMode = c.tool, m->pickTool = c.step;
    a.rotateGroupOn = c.rotate, a.vertexSnapState = c.snap, a.vertexPickType = c.pick;
    core->SetCursor_WindowDefault();
    EXPECT_EQ(core->windowCursor, c.cursor) << c.tool << "/" << c.step;
    EXPECT_EQ(ui.appForm.form.Cursor(), c.cursor) << c.tool << "/" << c.step;
  }
  m->toolMode = 0;
  // The screen cursor stands over the windows' own while it is not the default.
  core->cursorLocked = 1;
  core->SetCursor_ScreenBusy();
  core->SetCursor_Window(29);
  EXPECT_EQ(core->screenCursor, 0);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(ui.appForm.form.Cursor(), 0);
  core->cursorLocked = 0;
  core->SetCursor_ScreenBusy();
  // The core keeps the number -11, which is the forms layer's crHourGlass.
  EXPECT_EQ(core->screenCursor, -11);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  core->SetCursor_ScreenDefault();
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(Hub, RunnersRefuseWhileOpenAnswerOkOnlyAndReportFailures) {
  // Forms are counted against this starting number, since the layer trees stay alive throughout.
  const int layerTrees = ui.formsAlive;  // one per work area, for the core's life
  ui.modalResults["ExportDlg"] = 1;
  EXPECT_EQ(core->Dialogs().Do_ExportDlg(), 1);
  EXPECT_EQ(ExportDlg, nullptr);
  // Only a result of 1 counts as OK; 2 comes back as 0. The global pointer is null again once the
  // runner returns.
  ui.modalResults["ExportDlg"] = 2;
  EXPECT_EQ(core->Dialogs().Do_ExportDlg(), 0);
  // Re-entered while its dialog is up: refused, nothing shown twice.
  int inner = -1;
  ui.modalResults["LayersDlg"] = 1;
  ui.duringModal = [&](const std::string& name) {
    if (name == "LayersDlg" && inner < 0) inner = core->Dialogs().Do_LayersDlg();
  };
  EXPECT_EQ(core->Dialogs().Do_LayersDlg(), 1);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(std::count(ui.shownModal.begin(), ui.shownModal.end(), "LayersDlg"), 1);
  ui.duringModal = nullptr;
  EXPECT_EQ(ui.formsAlive, layerTrees);

  // A form that cannot be made: the dialog counts as cancelled and nothing is said.
  ui.failForms = {"ZeroAreaDlg", "MergeDlg"};
  size_t shown = ui.messages.size();
  EXPECT_EQ(core->Dialogs().Do_ZeroAreaDlg(), 0);
  EXPECT_EQ(ui.messages.size(), shown);
  EXPECT_EQ(ZeroAreaDlg, nullptr);
  // A wrapper that cannot be allocated: out of memory naming the global, size 8;
  // the help notice's runner stays silent.
  SetAllocFailure(0, 1);
  EXPECT_EQ(core->Dialogs().Do_ZeroAreaDlg(), 0);
  SetAllocFailure(-1, 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "Allocating: ZeroAreaDlg\nByte Count: 8\n\nMemory could NOT be allocated.");
  shown = ui.messages.size();
  SetAllocFailure(0, 1);
  EXPECT_EQ(core->Dialogs().Do_MsgHelpDlg(), 0);
  SetAllocFailure(-1, 0);
  EXPECT_EQ(ui.messages.size(), shown);
  ui.events.clear();
  // MergeDlg is still on the list of forms that fail. Its runner must refresh the menus even
  // though no dialog was shown.
  EXPECT_EQ(core->Dialogs().Do_MergeDlg(), 0);
  EXPECT_NE(std::find(ui.events.begin(), ui.events.end(), "MainForm_UpdateMenuItems"), ui.events.end());

  // The step dialog puts the writer's status and hourglass back.
  EXPECT_EQ(core->Dialogs().Do_DemStepDlg(), 0);
  EXPECT_EQ(ui.status.back(), "Writing DEM landscape");
  EXPECT_EQ(core->screenCursor, -11);
}

TEST_F(Hub, ToolPagesDockOnceAndCloseAtShutdown) {
  const int layerTrees = ui.formsAlive;  // one per work area, for the core's life
  // A tool page needs the palette as its parent. Without one the request is dropped and no wrapper
  // is made.
  core->Dialogs().Open_Special_Page(3);
  EXPECT_EQ(RotateDlg, nullptr);  // no palette yet
  core->Dialogs().Open_AlwaysOn_Dialogs();
  ASSERT_NE(ToolPaletteDlg, nullptr);
  TWinControl* palette = ToolPaletteDlg->Get_Handle();
  core->Dialogs().Open_Special_Page(0);
  ASSERT_NE(LayerEditDlg, nullptr);
  EXPECT_EQ(Form("LayerEditDlg")->parent, palette);
  EXPECT_TRUE(Form("LayerEditDlg")->visible);
  core->Dialogs().Open_Special_Page(3);
  ASSERT_NE(RotateDlg, nullptr);
  FakeForm* rotate = Form("RotateDlg");
  EXPECT_EQ(rotate->parent, palette);
  EXPECT_EQ(rotate->left, 3);
  EXPECT_EQ(rotate->top, 2);
  EXPECT_TRUE(rotate->visible);
  // One page shows at a time. The layer edit page is only hidden here, so opening it again below
  // just makes it visible.
  EXPECT_FALSE(Form("LayerEditDlg")->visible);
  WRotateDialog* first = RotateDlg;
  // Asking for the page that is already open keeps its wrapper; a second one would leave the first
  // without an owner.
  core->Dialogs().Open_Special_Page(3);
  EXPECT_EQ(RotateDlg, first);
  core->Dialogs().Open_Special_Page(0);
  EXPECT_TRUE(Form("LayerEditDlg")->visible);
  // Unlike the rotate page, which only hides the layer edit page, this one deletes its wrapper.
  core->Dialogs().Open_Special_Page(2);  // the elevation page replaces the layer edit page
  EXPECT_EQ(LayerEditDlg, nullptr);
  EXPECT_NE(DemDlg, nullptr);
  core->Dialogs().Open_Special_Page(10);  // needs two layers
  EXPECT_EQ(TransferDlg, nullptr);
  // A page whose form cannot be made is opened without one, silently; one
  // whose wrapper cannot be allocated is reported.
  ui.failForms = {"SnapDlg"};
  size_t shown = ui.messages.size();
  core->Dialogs().Open_Special_Page(6);
  ASSERT_NE(SnapDlg, nullptr);
  EXPECT_EQ(SnapDlg->Form(), nullptr);
  EXPECT_EQ(ui.messages.size(), shown);
  // The wrapper left without a form has to go, or the next request for page 6 would find it and
  // never reach the failing allocation. Deleting a null pointer does nothing, so this holds even
  // if the close has already removed it.
  core->Dialogs().Close_Special_Pages(0);
  delete SnapDlg;
  SnapDlg = nullptr;
  SetAllocFailure(0, 1);
  core->Dialogs().Open_Special_Page(6);
  SetAllocFailure(-1, 0);
  EXPECT_EQ(SnapDlg, nullptr);
  EXPECT_EQ(ui.messages.back().text, "Allocating: SnapDlg\nByte Count: 8\n\nMemory could NOT be allocated.");
  // Two more pages are opened so that the shutdown has several to close. The form count must then
  // be back at its starting value.
  core->Dialogs().Open_Special_Page(24);
  core->Dialogs().Open_Special_Page(21);
  core->Close_Modeless_Dialogs();
  EXPECT_EQ(ui.formsAlive, layerTrees);
  EXPECT_EQ(ToolPaletteDlg, nullptr);
  EXPECT_EQ(AddTriangleDlg, nullptr);
  EXPECT_EQ(CreateUVDlg, nullptr);
}

TEST_F(Hub, WorkAreasKeepTheirPagesAcrossSwitches) {
  core->Dialogs().Open_AlwaysOn_Dialogs();
  LoadArea(0);
  // These are the area's own notes of its input file, not the global settings. Coming back to area
  // 0 must copy the type to set.io and split the path into "chair.obj" and "/models/", with the
  // slash kept on the folder.
  core->AreaUi().areaInputType = 8;
  my_strcpy(core->AreaUi().areaInputPath, 260, "/models/chair.obj");
  core->SwitchObjData(5);  // empty area: the layer edit page, no data
  EXPECT_EQ(core->currentModel, &core->workAreas[5]);
  EXPECT_EQ(core->areaHasData, 0);
  EXPECT_NE(LayerEditDlg, nullptr);
  core->SwitchObjData(0);
  EXPECT_EQ(core->areaHasData, 1);
  EXPECT_EQ(core->set.io.inputType, 8);
  EXPECT_STREQ(core->inputFileName, "chair.obj");
  EXPECT_STREQ(core->inputFolder, "/models/");

  // Vertex editing with the rotate page open in area 0.
  core->currentModel->toolMode = 10;
  core->Dialogs().Open_Special_Page(1);
  core->Dialogs().Open_Special_Page(3);
  ASSERT_NE(RotateDlg, nullptr);
  core->SwitchObjData(1);
  // Leaving the area notes that its rotate page was open, so that coming back can restore it.
  EXPECT_EQ(core->AreaUi(&core->workAreas[0]).reopenRotate, 1);
  // The page is asked to leave at least once. If its form has already gone, that counts as having
  // left.
  EXPECT_GE(Form("RotateDlg") ? Form("RotateDlg")->leaves : 1, 1);
  // The fake form only counts the request to leave and does not close itself. Without this the old
  // wrapper would still be there, and the return to area 0 would not show that the page is opened
  // anew.
  delete RotateDlg;  // as the page's own leave handling does
  RotateDlg = nullptr;
  core->SwitchObjData(0);
  EXPECT_EQ(core->AreaUi(&core->workAreas[0]).reopenRotate, 0);
  ASSERT_NE(RotateDlg, nullptr);
  EXPECT_EQ(Form("RotateDlg")->parent, ToolPaletteDlg->Get_Handle());
  EXPECT_EQ(core->workAreas[0].toolMode, 10);

  // Refused switches change nothing.
  ui.events.clear();
  ui.trace.clear();
  // Area 0 is already current, and -2 and 12 lie outside the range. None of them may cause an
  // event or a trace entry.
  for (int n : {0, -2, 12}) core->SwitchObjData(n);
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(ui.trace.empty());
  EXPECT_EQ(core->currentModel, &core->workAreas[0]);
  core->currentModel->toolMode = 0;
}

TEST_F(Hub, CommandFrameServesHelpAndCustomiseFirst) {
  // With both modes on, help is served first: its topic is the only entry in the trace, and no
  // switch or button move takes place.
  core->helpMode = 1;
  core->customiseMode = 1;
  ui.trace.clear();
  core->Commands().Cm_Switch_WorkArea(3);
  EXPECT_TRUE(ui.events.empty());
  EXPECT_EQ(ui.trace, std::vector<std::string>{"MainForm_DoContextSensitiveHelp 865"});
  EXPECT_EQ(core->currentModel, &core->workAreas[0]);
  core->helpMode = 0;
  core->customiseTool = 1;  // Move: a click picks the work area's button
  ui.events.clear();
  core->Commands().Cm_Switch_WorkArea(3);
  // The click picks up the button in slot 69 and does not switch areas.
  EXPECT_EQ(core->movingButtonSlot, 69);
  EXPECT_EQ(core->currentModel, &core->workAreas[0]);
  ui.events.clear();
  ui.trace.clear();
  // A slot is already held, so a click on another work area's button neither replaces it nor runs
  // the command.
  core->Commands().Cm_Switch_WorkArea(4);
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(ui.trace.empty());
  EXPECT_EQ(core->movingButtonSlot, 69);
  core->customiseMode = 0;
  core->customiseTool = 0;
  core->movingButtonSlot = -1;
  // The same command switches areas once both modes are off and the held slot has been let go.
  core->Commands().Cm_Switch_WorkArea(3);
  EXPECT_EQ(core->currentModel, &core->workAreas[3]);
}

TEST_F(Hub, FileBoxesAndTypeChange) {
  // The third path is over 300 characters long. It is left out with a message, and the two others
  // are still taken.
  ui.multiOpen = {"/d/a.obj", "/d/b.obj", "/d/" + std::string(300, 'n') + ".obj"};
  EXPECT_EQ(core->Dialogs().Do_OpenFileDlg(1, "Wavefront|*.obj", 1, nullptr, nullptr, "Open"), 1);
  ASSERT_EQ(core->selectedFiles->GetCount(), 2);
  // The folder is kept here without a closing slash, unlike inputFolder in the work-area test
  // above.
  EXPECT_STREQ(core->fileDlgName.c_str(), "/d");
  EXPECT_NE(ui.messages.back().text.find("too long"), std::string::npos);

  std::strcpy(core->Io().outTypeFilters[0], "|DXF (*.dxf)|*.dxf");
  std::strcpy(core->Io().outTypeFilters[1], "|Wavefront (*.obj)|*.obj");
  core->Io().outLabelCount = 2;
  std::string shown = "unchanged";
  core->Dialogs().SaveDlg_TypeChanged(1, "model.dxf", &shown);
  EXPECT_EQ(shown, "unchanged");  // only while the type is chosen in the box
  core->Dialogs().saveTypeChoice = 1;
  // The type is an index from 0 into the filters, so 1 means "*.obj" and the name changes from
  // model.dxf to model.obj. Type 2 equals the number of filters, so that call changes nothing and
  // the earlier result stays.
  core->Dialogs().SaveDlg_TypeChanged(1, "model.dxf", &shown);
  EXPECT_EQ(shown, "model.obj");
  EXPECT_STREQ(core->outFileExtension, ".obj");
  core->Dialogs().SaveDlg_TypeChanged(2, "model.dxf", &shown);
  EXPECT_EQ(shown, "model.obj");
  core->Io().outLabelCount = 0;
  EXPECT_EQ(core->Dialogs().Do_SaveFileDlg(0, nullptr, 1, "", "x.obj", nullptr), 0);
  EXPECT_EQ(core->fileDlgFilterIndex, 0);
}

TEST_F(Hub, FormsFitTheirMonitor) {
  HWND w = &ui;
  ui.monitor = {0, 1920, 0, 1080, 1080, 1920, 0};  // secondary: the whole monitor counts
  int h = 0, wd = 2000;
  // A height of 900 fits and is passed on, while the width of 2000 is cut to the monitor's 1920.
  core->Adjust_Form_Size_For_AutoScroll(w, 900, 2000, &h, &wd);
  EXPECT_EQ(h, 900);
  EXPECT_EQ(wd, 1920);
  int left = 1900, top = -20;
  // A form 300 wide at 1900 would run off the right side, so it moves to 1920 - 300 = 1620. For
  // the height of 2000, lining up the bottom edge would give -920.
  core->Adjust_Form_Position_On_Monitor(w, 2000, 300, &left, &top);
  EXPECT_EQ(left, 1620);
  EXPECT_EQ(top, 0);  // taller than the monitor: the top edge wins
  ui.monitor = {0, 610, 0, 500, 500, 610, 0};
  wd = 600;
  // The height is cut from 900 to 500. The width of 600 would fit as it is, but a form with its
  // height cut is widened, here to the monitor's full 610.
  core->Adjust_Form_Size_For_AutoScroll(w, 900, 600, &h, &wd);
  EXPECT_EQ(h, 500);
  EXPECT_EQ(wd, 610);
  // When the monitor cannot be read, the position stays as the caller gave it, even off the
  // screen.
  ui.monitorReadable = false;
  left = -50;
  core->Adjust_Form_Position_On_Monitor(w, 10, 10, &left, &top);
  EXPECT_EQ(left, -50);
}

TEST_F(Hub, BadFacesAreCompactedAway) {
  LoadArea(0);
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  // Two triangles sharing edge 2, plus a lone vertex 4; then the first is marked bad.
  c->vertexCount = 5, c->edgeCount = 5, c->faceCount = 2;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  // Each vertex carries its old index as x, so that it can be recognised after it has moved.
  for (int i = 0; i < 5; ++i) Get_Vertex(c->vertexs, i)->x = i;
  const int ev[5][2] = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}};
  for (int i = 0; i < 5; ++i) {
    Get_Edge(c->edges, i)->startVertex = ev[i][0];
    Get_Edge(c->edges, i)->endVertex = ev[i][1];
  }
  tag_CONNECT* f0 = Get_Connect(c->faces, 0);
  tag_CONNECT* f1 = Get_Connect(c->faces, 1);
  const int fe[3] = {2, 3, 4}, fv[3] = {2, 3, 0};
  // The first face uses edges 0, 1, 2 and vertices 0, 1, 2; the second uses edges 2, 3, 4 and
  // vertices 2, 3, 0.
  for (int k = 0; k < 3; ++k) f0->edges[k] = f0->verts[k] = k, f1->edges[k] = fe[k], f1->verts[k] = fv[k];
  // The mate is counted from 1, so this means face 0, and 0 means no mate. When the mate is
  // removed the link must be cleared, or it would point at the surviving face itself.
  f1->quadMate = 1;  // paired with the face about to go
  core->Move_Bad_Connects_Down(c);
  EXPECT_EQ(c->faceCount, 2);  // no bad face: nothing moves
  // A face counts as bad when its edges are all 0.
  std::memset(f0->edges, 0, sizeof f0->edges);
  core->Move_Bad_Connects_Down(c);
  ASSERT_EQ(c->faceCount, 1);
  // Edges 2, 3, 4 are still in use and become 0, 1, 2. Vertices 0, 2, 3 become 0, 1, 2, while
  // vertex 1 and the lone vertex 4 go. The face's vertices 2, 3, 0 therefore turn into 1, 2, 0,
  // and old edge 2, from 2 to 0, now starts at 1.
  EXPECT_EQ(c->edgeCount, 3);
  EXPECT_EQ(c->vertexCount, 3);
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  EXPECT_EQ(f->edges[0], 0);
  EXPECT_EQ(f->edges[2], 2);
  EXPECT_EQ(f->verts[0], 1);  // old vertex 2
  EXPECT_EQ(f->verts[2], 0);
  EXPECT_EQ(f->quadMate, 0);
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 1)->x, 2.0);
  EXPECT_EQ(Get_Edge(c->edges, 0)->startVertex, 1);
  // The storage keeps its old size, so the slot past the new count can still be read.
  EXPECT_EQ(Get_Connect(c->faces, 1)->edges[0], 0);  // tail zeroed
  // A null chunk is accepted and ignored.
  core->Move_Bad_Connects_Down(nullptr);
}

TEST_F(Hub, HelperProgramsStartBesideUsWithoutAShell) {
  // The list ends with a null pointer. The text has a space and a semicolon, which a shell would
  // split or act on, so it shows whether the argument arrives in one piece.
  const char* args[] = {"https://example.invalid/a b;rm -rf", nullptr};
  EXPECT_EQ(core->Start_Program_Beside_Us("vexa_help", args), 1);
  ASSERT_EQ(ui.started.size(), 1u);
  const std::string& path = ui.started[0][0];
  EXPECT_EQ(path.substr(path.size() - 10), "/vexa_help");
  // The first entry is the program's path, so a size of 2 means exactly one argument.
  ASSERT_EQ(ui.started[0].size(), 2u);
  EXPECT_EQ(ui.started[0][1], args[0]);  // one argument, passed as it is
  // A name with a path in it, or an empty one, is refused with 0.
  EXPECT_EQ(core->Start_Program_Beside_Us("../sh", args), 0);
  EXPECT_EQ(core->Start_Program_Beside_Us("", args), 0);
}

TEST_F(Hub, DialogBridgesReachOnlyOpenDialogs) {
  TVexaBase& c = *core;
  // Every bridge to a closed dialog is a no-op.
  c.Dialogs().LayerEditDlg_UpdateMenuItems();
  c.Dialogs().OglLights_Set_TwoSided_Checked(1);
  c.Dialogs().AvatarDlg_SetGhostFrame(2, 1);
  EXPECT_EQ(c.Dialogs().Does_AvatarDlg_Exist(), 0);
  EXPECT_EQ(c.Dialogs().Is_LayerEditDlg_Covered(), 0);

  // The point-value bridges refresh the quads page even with the palette closed.
  ModifyQuadsDlg = new WModifyQuadsDialog;
  c.Dialogs().LayerEditDlg_ShowEditPointValues();
  // The same page hears this call as a request to clear its values, not to show them.
  c.Dialogs().LayerEditDlg_ShowEditAdjustLayerValues();
  c.Dialogs().ModifyQuadsDlg_Set_ModeQuad_Checked(1);
  const auto& q = Form("ModifyQuadsDlg")->calls;
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].first, "ShowVertexValues");
  EXPECT_EQ(q[1].first, "ClearVertexValues");
  EXPECT_EQ(q[2], (std::pair<std::string, int>{"Set_ModeQuad_Checked", 1}));
  EXPECT_EQ(c.Dialogs().Is_LayerEditDlg_Covered(), 1);

  // The lights dialog's check boxes follow the menu; its bridges drop the "Dlg".
  OglLightsDlg = new WOglLightsDialog;
  // Any nonzero state ticks the box; the menu's value here is 2.
  c.Dialogs().OglLights_Set_WhiteBase_Checked(2);
  auto* white = dynamic_cast<TCheckBox*>(Form("OglLightsDlg")->Control("WhiteBase"));
  ASSERT_NE(white, nullptr);
  EXPECT_TRUE(white->Checked());
  c.Dialogs().OglLights_Set_WhiteBase_Checked(0);
  EXPECT_FALSE(white->Checked());

  // The reduce counts show only for the layer the tool acts on.
  LayerEditDlg = new WLayerEditDialog;
  // Only the addresses of these two layers matter, so they are left zeroed.
  tag_DXF_LAYER a{}, b{};
  c.AreaUi().activeLayer = &a;
  c.Dialogs().LayerEditDlg_SetReduceEdit(&b);
  EXPECT_TRUE(Form("LayerEditDlg")->calls.empty());
  c.Dialogs().LayerEditDlg_SetReduceEdit(&a);
  EXPECT_EQ(Form("LayerEditDlg")->calls.back().first, "SetReduceEdit");
  EXPECT_EQ(c.Dialogs().Is_LayerEditDlg_Covered(), 1);  // the quads page still covers it

  // Layer choosers refresh in their order and only for running tools.
  Form("LayerEditDlg")->calls.clear();
  // The tool mode decides which choosers of the layer edit page are refreshed. With 5 it is the
  // relocation boxes and no others.
  c.currentModel->triangleToolMode = 5;
  c.Dialogs().Update_ComoBoxes_For_LayersList_Change();
  EXPECT_EQ(Form("OglLightsDlg")->calls.back().first, "ResetLayersComboBox");
  ASSERT_EQ(Form("LayerEditDlg")->calls.size(), 1u);
  EXPECT_EQ(Form("LayerEditDlg")->calls[0].first, "SetTriangleRelocationComboBoxes");

  AvatarDlg = new WAvatarDialog;
  EXPECT_EQ(c.Dialogs().Does_AvatarDlg_Exist(), 1);
  c.Dialogs().Update_ComoBoxes_For_LayersList_Change();
  EXPECT_TRUE(Form("AvatarDlg")->calls.empty());  // no avatar work in this area
  // The avatar dialog was already open in the call above and heard nothing. It is the work area's
  // avMode, not the open dialog, that turns its refresh on.
  c.currentModel->avMode = 1;
  c.Dialogs().Update_ComoBoxes_For_LayersList_Change();
  EXPECT_EQ(Form("AvatarDlg")->calls.back().first, "Display_pickLayerName_Tag");
  c.currentModel->avMode = 0;
  c.currentModel->triangleToolMode = 0;
}

TEST_F(Hub, LayerTreeBridgesFollowTheCurrentWorkArea) {
  TVexaBase& c = *core;
  WLayerTreeDialog* first = c.workAreas[0].layerTreeDlg;
  ASSERT_NE(first, nullptr);
  // Multiple columns on: list style; off: report style, each set only when it differs.
  c.set.layers.layersList = 1;
  c.Dialogs().LayerTreeDlg_LayersList_Set_Columns();
  EXPECT_EQ(first->LayersList_GetViewStyle(), 2);
  c.set.layers.layersList = 0;
  c.Dialogs().LayerTreeDlg_LayersList_Set_Columns();
  EXPECT_EQ(first->LayersList_GetViewStyle(), 3);
  c.Dialogs().LayerTreeDlg_Set_Width(180);
  c.Dialogs().LayerTreeDlg_InvertCheckLayersList();
  EXPECT_EQ(first->GetWidth(), 180);
  // Form returns an interface pointer, so the cast first goes down to the fake's own class and
  // then up to its FakeForm base, where the records are kept.
  auto* tree = static_cast<FakeForm*>(static_cast<FakeLayerTreeForm*>(first->Form()));
  EXPECT_EQ(tree->rememberedWidth, 180);
  EXPECT_EQ(tree->calls.back().first, "InvertCheckLayersList");

  c.SwitchObjData(4);
  // Each area has its own tree. Area 4 takes the 90, and the first tree keeps its 180.
  c.Dialogs().LayerTreeDlg_Set_Width(90);
  EXPECT_EQ(c.workAreas[4].layerTreeDlg->GetWidth(), 90);
  EXPECT_EQ(first->GetWidth(), 180);

  // Without a window: -1 for the help topic, 0 for the rest.
  WLayerTreeDialog* keep = c.currentModel->layerTreeDlg;
  c.currentModel->layerTreeDlg = nullptr;
  EXPECT_EQ(c.Dialogs().LayerTreeDlg_ContextSensitiveHelp(0x202, nullptr), -1);
  EXPECT_EQ(c.Dialogs().LayerTreeDlg_Get_Visible(), 0);
  c.Dialogs().LayerTreeDlg_LayersList_Set_Columns();
  c.currentModel->layerTreeDlg = keep;
  c.set.layers.layersList = 0;
}

TEST_F(Hub, XyzClipRectangleComesIntoRange) {
  TVexaBase& c = *core;
  // The first value is settled before the last. It falls to 1 if it is below 1, not below the
  // count, or above the last as given. The last then becomes the count if it is out of range or
  // not above the first. For columns 3 and -1 of 50, the 3 is above -1 and becomes 1, then -1
  // becomes 50.
  const struct {
    int rows, cols, in[4], out[4];
  } cases[] = {
      {100, 50, {0, 0, 0, 0}, {1, 100, 1, 50}},
      {100, 50, {10, 20, 5, 40}, {10, 20, 5, 40}},
      // A first row equal to the count falls to 1; a last row left at 1 then becomes the count.
      {100, 50, {100, 1, 50, 1}, {1, 100, 1, 50}},
      {100, 50, {30, 20, 60, 70}, {1, 20, 1, 50}},
      {100, 50, {-5, 200, 3, -1}, {1, 100, 1, 50}},
      {100, 50, {2, 200, -3, 9}, {2, 100, 1, 9}},
  };
  for (const auto& t : cases) {
    c.TerrainFormats().xyzRowCount = t.rows;
    c.TerrainFormats().xyzColumnCount = t.cols;
    c.TerrainFormats().xyzFirstRow = t.in[0], c.TerrainFormats().xyzLastRow = t.in[1],
    c.TerrainFormats().xyzFirstColumn = t.in[2], c.TerrainFormats().xyzLastColumn = t.in[3];
    c.TerrainFormats().Check_XYZ_Clip_Rectangle();
    EXPECT_EQ(c.TerrainFormats().xyzFirstRow, t.out[0]);
    EXPECT_EQ(c.TerrainFormats().xyzLastRow, t.out[1]);
    EXPECT_EQ(c.TerrainFormats().xyzFirstColumn, t.out[2]);
    EXPECT_EQ(c.TerrainFormats().xyzLastColumn, t.out[3]);
  }
}

TEST_F(Hub, CustomCursorsFillSlotsFiveToFifty) {
  // Slots 5 to 50, both included, make 46 pictures.
  EXPECT_EQ(Load_Custom_Cursors(*core), 46);
  for (int slot = 5; slot <= 50; ++slot) {
    const TCursorPicture* p = Screen->CursorPicture(slot);
    ASSERT_NE(p, nullptr) << "slot " << slot;
    EXPECT_GT(p->Width, 0);
  }
  // The slot after the last one must stay empty.
  EXPECT_EQ(Screen->CursorPicture(51), nullptr);
  // A name without a picture is skipped, not an error.
  const char* keep = core->cursorNames[9];
  core->cursorNames[9] = "NoSuchCursor";
  EXPECT_EQ(Load_Custom_Cursors(*core), 45);
  core->cursorNames[9] = keep;
}
