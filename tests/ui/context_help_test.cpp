#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/button_place_dialog.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/stdctrls.h"
#include "support/fake_pointer.h"
#include "support/fake_ui.h"
#include "support/help_link_objects.h"
#include "ui/helplink/ipc_link.h"
#include "ui/look_settings.h"
#include "ui/ogl_panel.h"
#include "ui/popup_sizes.h"
#include "ui/ui_part.h"

extern TIPC_Client* ipcClientPtr;
extern int htmlEventFlag;

namespace {
// A link client that is never activated: requests stay in its outgoing
// record, where the tests read them.
struct ContextHelp : ::testing::Test {
  void SetUp() override {
    UseOwnHelpLink("ctx");
    SetPointerDevice(&pointer);
    core = std::make_unique<TVexaBase>();
    core->screenWidth = 1920, core->screenHeight = 1080;
    core->helpLinkState = 1;
    ipcClientPtr = new TIPC_Client(1, "test");
  }
  void TearDown() override {
    FreeDialogGlobals();
    delete ipcClientPtr;
    ipcClientPtr = nullptr;
    core->Close_vexabase();
    core.reset();
    vexa = nullptr;
    SetPointerDevice(nullptr);
    RemoveHelpLinkObjects();
  }
  std::vector<int> Request() const {
    const int32_t* w = ipcClientPtr->outgoing.words;
    return {w[2], w[3], w[5], w[6], w[7], w[8]};
  }
  bool Message(UINT m, HWND window) {
    MSG msg{window, m, 0, 0, 0};
    bool handled = false;
    core->Ui().Process_ContextSensitiveHelp_Message(msg, handled);
    return handled;
  }
  FakeUi ui;
  FakePointer pointer{0, 0};
  std::unique_ptr<TVexaBase> core;
};
}  // namespace

TEST(PopupSizes, EmptyTopicsListedRowsAndBounds) {
  const struct {
    int topic, width, height;
  } cases[] = {{0, 0, 0},        {-4, 0, 0},      {1835, 0, 0},     {1, 312, 58},     {2, 0, 0},
               {11, 0, 0},       {12, 319, 90},   {95, 0, 0},       {96, 385, 362},   {215, 317, 42},
               {870, 333, 282},  {964, 331, 122}, {1101, 334, 266}, {1103, 324, 154}, {1112, 327, 233},
               {1612, 0, 0},     {1639, 302, 42}, {1834, 319, 90}};
  for (auto c : cases) {
    int w = -1, h = -1;
    Get_Help_Popup_Size(c.topic, &w, &h);
    EXPECT_EQ(w, c.width) << c.topic;
    EXPECT_EQ(h, c.height) << c.topic;
  }
  int empty = 0, widest = 0;
  for (int t = 1; t <= kLastHelpTopic; ++t) {
    int w, h;
    Get_Help_Popup_Size(t, &w, &h);
    empty += w == 0;
    widest = std::max(widest, w);
  }
  EXPECT_EQ(empty, 233);
  EXPECT_LE(widest, 638);  // topic 1751 is as wide as its peers
}

TEST_F(ContextHelp, PopupRectangleStaysOnTheScreen) {
  // Content 333 x 282 (topic 870): outer 369 x 338.
  const struct {
    int x, y;
    std::vector<int> rect;  // left, right, top, bottom
  } cases[] = {
      {960, 300, {776, 1145, 328, 666}},
      {100, 100, {0, 369, 128, 466}},       // pulled in from the left edge
      {1910, 100, {1550, 1919, 128, 466}},  // right edge at the screen width minus 1
      {960, 900, {776, 1145, 709, 1047}},   // lifted clear of the bottom band
  };
  for (const auto& c : cases) {
    pointer.x = c.x, pointer.y = c.y;
    core->Ui().MainForm_DoContextSensitiveHelp(870);
    std::vector<int> expect{4, 870};
    expect.insert(expect.end(), c.rect.begin(), c.rect.end());
    EXPECT_EQ(Request(), expect) << c.x << "," << c.y;
    EXPECT_EQ(htmlEventFlag, 1);  // not connected: pending
  }
  EXPECT_EQ(core->Ui().helpPopupRequested, 1);
  // A topic without a popup asks for nothing.
  ipcClientPtr->outgoing.words[3] = 0;
  core->Ui().MainForm_DoContextSensitiveHelp(2);
  EXPECT_EQ(ipcClientPtr->outgoing.words[3], 0);
}

TEST_F(ContextHelp, DispatcherAsksEveryDialogAndTheLastAnswerDecides) {
  TVexaBase& c = *core;
  HWND someWindow = HWND(&c);
  EXPECT_FALSE(Message(WM_LBUTTONUP, someWindow));  // mode off
  c.Ui().StartContextHelp();
  EXPECT_EQ(c.screenCursor, -20);
  EXPECT_FALSE(Message(WM_KEYDOWN, someWindow));  // mouse messages only
  VertexColorsDlg = new WVertexColorsDialog;
  ui.forms["VertexColorsDlg"]->answers["ContextSensitiveHelp"] = 1739;
  EXPECT_TRUE(Message(WM_LBUTTONUP, someWindow));
  // A dialog later in the order that does not know the window overrules it,
  // as the work area's layer tree window overrules every dialog before it.
  ZeroAreaDlg = new WZeroAreaDialog;
  EXPECT_FALSE(Message(WM_LBUTTONUP, someWindow));
  delete ZeroAreaDlg;
  ZeroAreaDlg = nullptr;
  AddTriangleDlg = new WAddTriangleDialog;
  ui.forms["AddTriangleDlg"]->answers["ContextSensitiveHelp"] = 1396;
  delete VertexColorsDlg;
  VertexColorsDlg = nullptr;
  EXPECT_FALSE(Message(WM_LBUTTONUP, someWindow));
  WLayerTreeDialog* tree = c.currentModel->layerTreeDlg;
  c.currentModel->layerTreeDlg = nullptr;
  EXPECT_TRUE(Message(WM_LBUTTONUP, someWindow));
  // The import window is asked only while it is visible.
  ImportDlg = new WImportDialog;
  ui.forms["ImportDlg"]->answers["ContextSensitiveHelp"] = -1;
  EXPECT_TRUE(Message(WM_LBUTTONUP, someWindow));
  ImportDlg->Show();
  EXPECT_FALSE(Message(WM_LBUTTONUP, someWindow));
  delete ImportDlg;
  ImportDlg = nullptr;
  delete AddTriangleDlg;
  AddTriangleDlg = nullptr;

  // The 3D view asks for topic 870 on the press, not the release.
  ui.appForm.oglPanel = new TMyOglPanel(&c, &ui.appForm.form);
  HWND panel = MainForm->Get_OglPanel_Handle();
  ASSERT_NE(panel, nullptr);
  ipcClientPtr->outgoing.words[3] = 0;
  EXPECT_FALSE(Message(WM_LBUTTONUP, panel));
  EXPECT_EQ(ipcClientPtr->outgoing.words[3], 0);
  EXPECT_TRUE(Message(WM_LBUTTONDOWN, panel));
  EXPECT_EQ(ipcClientPtr->outgoing.words[3], 870);
  c.currentModel->layerTreeDlg = tree;
  EXPECT_FALSE(Message(WM_LBUTTONDOWN, panel));  // shown, but a window answered after it

  // The placement window's controls: every mouse message is swallowed, the
  // topic shows on the release, the focus parks on the status panel.
  ButtonPlaceOrigDlg = new TButtonPlaceDialog;
  auto* gap = ButtonPlaceOrigDlg->Find<TRadioButton>("Gap3");
  ButtonPlaceOrigDlg->Show();
  EXPECT_TRUE(Message(WM_MOUSEMOVE, HWND(gap)));
  EXPECT_EQ(Application->Focused(), ui.appForm.msgXR);
  EXPECT_TRUE(Message(WM_LBUTTONUP, HWND(gap)));
  EXPECT_EQ(ipcClientPtr->outgoing.words[3], 1639);
  // With customise mode on, the placement window still answers.
  c.customiseMode = 1;
  EXPECT_TRUE(Message(WM_LBUTTONDOWN, HWND(gap)));
  c.customiseMode = 0;
  delete ButtonPlaceOrigDlg;
  ButtonPlaceOrigDlg = nullptr;

  // Stopping releases the main window's button, resets the pages and the cursor.
  RotateDlg = new WRotateDialog;
  MeasureDlg = new WMeasureDialog;
  ui.appForm.contextHelp->SetGroupIndex(1);
  ui.appForm.contextHelp->SetAllowAllUp(true);
  ui.appForm.contextHelp->SetDown(true);
  c.Ui().StopContextHelp();
  EXPECT_EQ(c.helpMode, 0);
  EXPECT_EQ(c.screenCursor, 0);
  EXPECT_FALSE(ui.appForm.contextHelp->Down());
  EXPECT_EQ(ui.forms["RotateDlg"]->calls.back().first, "Set_All_Radio_Buttons");
  EXPECT_EQ(ui.forms["MeasureDlg"]->calls.back().first, "UpdateButtonStates");
}

TEST_F(ContextHelp, PressesCloseTheCustomPopupEvenAfterTheMode) {
  TVexaBase& c = *core;
  c.set.look.useCustomHelpPopup = 1;
  ipcClientPtr->outgoing.words[2] = 0;
  Message(WM_RBUTTONDOWN, nullptr);
  EXPECT_EQ(ipcClientPtr->outgoing.words[2], 0);  // nothing requested yet
  c.Ui().helpPopupRequested = 1;
  for (UINT m : {UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONDOWN), UINT(WM_MBUTTONDOWN)}) {
    ipcClientPtr->outgoing.words[2] = 0;
    EXPECT_FALSE(Message(m, nullptr));
    EXPECT_EQ(ipcClientPtr->outgoing.words[2], 5) << m;
    EXPECT_EQ(ipcClientPtr->outgoing.words[3], -1);
  }
  ipcClientPtr->outgoing.words[2] = 0;
  Message(WM_MOUSEMOVE, nullptr);
  EXPECT_EQ(ipcClientPtr->outgoing.words[2], 0);
  c.set.look.useCustomHelpPopup = 0;
  Message(WM_LBUTTONDOWN, nullptr);
  EXPECT_EQ(ipcClientPtr->outgoing.words[2], 0);
}
