// The main window's OpenGL side with a fake main form (start, no second try
// after a failed start, reset, filmstrip timer), the Help commands, and the
// real window on a display: a model opened through File -> Open (New).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/prefs_part.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "mainwindow/app_form.h"
#include "mainwindow/forms_ui.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/window_settings.h"
#include "platform/gl/gl_surface.h"
#include "platform/rtl/process.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/view.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/vexaogl.h"
#include "support/core_test.h"
#include "support/corpus.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/unscripted_boxes.h"
#include "headless_window.h"
#include "textures/rwpng.h"
#include "ui/look_settings.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"

namespace {
namespace fs = std::filesystem;

// The fake main form with an off-screen surface for the renderer, or none.
struct HostForm : FakeAppForm, IOglHost {
  explicit HostForm(FakeUi* u) : FakeAppForm(u) {}
  TGLSurface* OglSurface() override {
    ++surfaceAsks;
    return gl ? &gl->Main() : nullptr;
  }
  TTimer* FilmstripTimer() override { return &timer; }
  std::unique_ptr<TGLContext> gl;
  TTimer timer{nullptr};
  int surfaceAsks = 0;
};

class GlBridge : public testing::Test {
 protected:
  void SetUp() override {
    VexaAppForm = &host;
    core = new TVexaBase;
    OglRequests() = {};
  }
  void TearDown() override {
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
    VexaAppForm = nullptr;
  }
  int Count(const std::string& event) const { return int(std::count(ui.events.begin(), ui.events.end(), event)); }
  FakeUi ui;
  HostForm host{&ui};
  TVexaBase* core = nullptr;
};

TEST_F(GlBridge, FailedStartIsNeverTriedAgain) {
  core->set.render.useOgl = 1;
  OglRequests().start = 2;
  MainForm_Start_OGL(*core);
  EXPECT_EQ(core->openGLStarted, 0);
  EXPECT_EQ(OglRequests().start, 0);
  EXPECT_EQ(Count("MainForm_Create_OglPanel"), 1);
  EXPECT_EQ(host.surfaceAsks, 1);
  // Neither the view switch, a work-area switch nor a reset starts it again.
  MainForm_Set_ViewUseOpenGL(*core);
  core->SwitchObjData(1);
  MainForm_Reset_OpenGL(*core);
  EXPECT_EQ(host.surfaceAsks, 1);
  EXPECT_EQ(core->currentModel->openGLViewShown, 0);
  EXPECT_GT(Count("MainForm_UpdateMenuItems"), 0);
}

TEST_F(GlBridge, NeverRequestedStartsThroughTheViewSwitch) {
  std::string why;
  host.gl = TGLContext::CreateMemory(320, 240, &why);
  ASSERT_TRUE(host.gl) << why;
  core->set.render.useOgl = 1;
  MainForm_Start_OGL(*core);  // nothing asked for yet
  EXPECT_EQ(host.surfaceAsks, 0);
  MainForm_Set_ViewUseOpenGL(*core);
  EXPECT_EQ(core->openGLStarted, 1);
  EXPECT_EQ(OglRequests().start, 0);
  EXPECT_EQ(core->currentModel->openGLViewShown, 1);
  // A reset closes the context and starts on a new one; every work area
  // rebuilds its lists, and the exception mask is the program's again.
  const unsigned mask = GetMXCSR();
  for (tag_OBJECT_DATA& m : core->workAreas) m.displayListsDirty = 0;
  MainForm_Reset_OpenGL(*core);
  EXPECT_EQ(core->openGLStarted, 1);
  EXPECT_EQ(host.surfaceAsks, 2);
  EXPECT_EQ(GetMXCSR(), mask);
  for (const tag_OBJECT_DATA& m : core->workAreas) EXPECT_EQ(m.displayListsDirty, 1);
  vexaogl->CloseContext();
  core->openGLStarted = 0;
}

TEST_F(GlBridge, FilmstripIntervalsAndTicks) {
  struct {
    int fps;
    unsigned interval;
    int storedFps;
  } cases[] = {{0, 1000, 1}, {-3, 1000, 1}, {5, 200, 5}, {30, 33, 30}, {150, 10, 150}};
  for (const auto& c : cases) {
    core->set.render.filmstripFPS = c.fps;
    SetFilmstripTimerInterval(*core);
    EXPECT_EQ(host.timer.Interval(), c.interval) << c.fps;
    EXPECT_EQ(core->set.render.filmstripFPS, c.storedFps);
  }
  host.timer.SetEnabled(true);
  core->MainWindow().StopFilmstripTimer();
  EXPECT_FALSE(host.timer.Enabled());
  // No OpenGL view, no tick.
  EXPECT_FALSE(Filmstrip_Tick_Allowed(*core));
}

TEST_F(GlBridge, HelpCommands) {
  Cm_Help_Web_Site(*core);
  ASSERT_EQ(ui.started.size(), 1u);
  EXPECT_EQ(ui.started[0], (std::vector<std::string>{"/usr/bin/xdg-open", kProductWebSite}));
  // Answering No to the fix question opens nothing; Yes opens the fix page.
  ui.answers = {7, 6};
  Cm_Help_Fix_HtmlHelp_Problem(*core);
  EXPECT_EQ(ui.started.size(), 1u);
  Cm_Help_Fix_HtmlHelp_Problem(*core);
  ASSERT_EQ(ui.started.size(), 2u);
  EXPECT_EQ(ui.started[1][1], std::string(kProductWebSite) + "warning_vexa_help_file.html");
  const int popup = core->set.look.useCustomHelpPopup;
  Cm_Help_Use_Custom_Popup(*core);
  Cm_Help_Use_Custom_Popup(*core);
  EXPECT_EQ(core->set.look.useCustomHelpPopup, popup);
  // In help mode the fix command only shows its topic: no question, no page.
  core->helpMode = 1;
  core->helpLinkState = 1;
  ui.messages.clear();
  ui.trace.clear();
  Cm_Help_Fix_HtmlHelp_Problem(*core);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.started.size(), 2u);
  EXPECT_EQ(ui.trace, (std::vector<std::string>{"MainForm_DoContextSensitiveHelp 1256"}));
  core->helpMode = 0;
  core->helpLinkState = 0;
  // Without a program to open pages the user is told so, with the address.
  ui.startFails = true;
  Cm_Help_Web_Site(*core);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("xdg-open"), std::string::npos);
  EXPECT_NE(ui.messages[0].text.find(kProductWebSite), std::string::npos);
}

class DropTest : public CoreTest {};

TEST_F(DropTest, ThreeFilesTheMiddleOneUnknown) {
  const fs::path scratch = Make_Scratch_Dir("drop");
  const fs::path mystery = scratch / "mystery.qqq";
  ASSERT_TRUE(Write_File(mystery, std::string("\x01\x02 not a model at all \x03", 24)));
  CORPUS_PATH_OR_SKIP(box, "assimp-test-models/OBJ/box.obj");
  CORPUS_PATH_OR_SKIP(triangle, "assimp-test-models/STL/triangle.stl");
  Drop_Files(*core, {box, mystery.string(), triangle});
  ASSERT_NE(m->firstDXF, nullptr);
  // The last recognised file replaced the first.
  EXPECT_EQ(std::string(core->inputPath), triangle);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("UNKNOWN"), std::string::npos) << ui.messages[0].text;
  fs::remove_all(scratch);
}

class ClosePages : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ToolPaletteDlg = NewWrapper<WToolPaletteDialog>();
  }
  void TearDown() override {
    delete ToolPaletteDlg;
    ToolPaletteDlg = nullptr;
    CoreTest::TearDown();
  }
  int Refreshes() const { return int(std::count(ui.events.begin(), ui.events.end(), "MainForm_UpdateMenuItems")); }
};

TEST_F(ClosePages, RequestedPagesGoInOrderAndTheLastDecidesTheDefaultPage) {
  RotateDlg = NewWrapper<WRotateDialog>();
  MakeLakeDlg = NewWrapper<WMakeLakeDialog>();
  OglLightsDlg = NewWrapper<WOglLightsDialog>();
  core->MainWindow().rotateDlgCloseRequest = core->MainWindow().makeLakeDlgCloseRequest = core->MainWindow().oglLightsDlgCloseRequest = 1;
  core->MainWindow().scaleDlgCloseRequest = 1;  // its page is gone: the request waits for it
  ui.events.clear();
  core->Dialogs().MainForm_Close_Pages();
  EXPECT_EQ(RotateDlg, nullptr);
  EXPECT_EQ(MakeLakeDlg, nullptr);
  EXPECT_EQ(OglLightsDlg, nullptr);
  EXPECT_EQ(core->MainWindow().rotateDlgCloseRequest + core->MainWindow().makeLakeDlgCloseRequest + core->MainWindow().oglLightsDlgCloseRequest, 0);
  EXPECT_EQ(core->MainWindow().scaleDlgCloseRequest, 1);
  // The rotate page brought back the layer edit palette, the lake page then
  // the elevation page in its place; the lights window reopens nothing.
  EXPECT_EQ(LayerEditDlg, nullptr);
  EXPECT_NE(DemDlg, nullptr);
  EXPECT_GE(Refreshes(), 2);
  // Nothing requested: nothing happens.
  ui.events.clear();
  core->Dialogs().MainForm_Close_Pages();
  EXPECT_EQ(Refreshes(), 0);
  EXPECT_NE(DemDlg, nullptr);
}

TEST_F(ClosePages, TheMeasureWindowTakesADockedCamerasWindowAlong) {
  MeasureDlg = NewWrapper<WMeasureDialog>();
  CamerasDlg = NewWrapper<WCamerasDialog>();
  TForm dock(nullptr);
  CamerasDlg->Set_Parent(&dock);
  core->View().measurePageClosed = 1;
  core->Dialogs().MainForm_Close_Pages();
  EXPECT_EQ(MeasureDlg, nullptr);
  EXPECT_EQ(core->View().measurePageClosed, 0);
  // The fake's leave action sets no request, so the window is still there.
  ASSERT_NE(CamerasDlg, nullptr);
  EXPECT_EQ(ui.forms.at("CamerasDlg")->leaves, 1);
  core->Render().camerasDlgCloseRequest = 1;
  core->Dialogs().MainForm_Close_Pages();
  EXPECT_EQ(CamerasDlg, nullptr);
}

TEST(DisplayCaps, ColourCountsByBitsPerPixel) {
  const std::pair<int, int> cases[] = {{1, 2},       {2, 4},          {4, 16},         {8, 256},
                                       {16, 65536}, {15, 1 << 24},   {24, 1 << 24},   {32, 1 << 24}};
  for (auto [bits, colours] : cases) EXPECT_EQ(Display_Colour_Count(bits), colours) << bits;
  FakeUi ui;
  TVexaBase core;
  TDisplayCaps palette;
  palette.Palette = true, palette.BitsPixel = 8, palette.NumColors = 256, palette.SizePalette = 256;
  Store_Display_Caps(core, palette);
  EXPECT_EQ(core.MainWindow().paletteDisplay, 1);
  EXPECT_EQ(core.MainWindow().displayColours, 256);
  EXPECT_EQ(core.MainWindow().displaySizePalette, 256);
  Store_Display_Caps(core, TDisplayCaps{});
  EXPECT_EQ(core.MainWindow().paletteDisplay, 0);
  EXPECT_EQ(core.MainWindow().displayColours, 1 << 24);
  EXPECT_EQ(core.MainWindow().displayNumColors, -1);
  core.Close_vexabase();
}

// A window made without a display from stored preferences, and closed again.
class StoredPlacement : public testing::Test {
 protected:
  void SetUp() override {
    config = Make_Scratch_Dir("placement");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
  }
  // The form with these stored values (the preferences were loaded by the set-up).
  std::unique_ptr<TVexaAppForm> Open(int left, int top, int width, int height, int state, int primary) {
    auto form = std::make_unique<TVexaAppForm>(nullptr, TStartupCommand{});
    vexa->set.win.mainWindowLeft = left, vexa->set.win.mainWindowTop = top;
    vexa->set.win.mainWindowWidth = width, vexa->set.win.mainWindowHeight = height;
    vexa->set.win.mainWindowState = state;
    vexa->set.win.mainForm_PrimaryMonitor = primary;
    form->SetWindowState(wsNormal);
    form->Place_Window();
    return form;
  }
  fs::path config;
  FakeUi ui;
};

TEST_F(StoredPlacement, StatesAndThePrimaryMonitorRule) {
  ui.monitorReadable = false;  // no monitor record: the screen size fits
  // Another test of the suite may have opened the display: the primary
  // monitor is then the display's, not the fixed one.
  const int screenWidth = Screen->Monitors(0).BoundsRect.Width();
  struct Case {
    int left, top, state, primary;
    int wantLeft, wantTop;
    TWindowState wantState;
  } cases[] = {
      {-300, -20, 0, 1, screenWidth - 800, 0, wsNormal},  // brought back onto the primary monitor
      {-300, -20, 0, 0, -300, -20, wsNormal},      // left where it was
      {100, 50, 2, 0, 100, 50, wsMaximized},
      {100, 50, 1, 0, 100, 50, wsMinimized},
      {100, 50, 7, 0, 100, 50, wsNormal},
  };
  for (const Case& c : cases) {
    auto form = Open(c.left, c.top, 800, 600, c.state, c.primary);
    ASSERT_NE(vexa, nullptr);
    EXPECT_EQ(form->WindowState(), c.wantState) << c.state;
    EXPECT_EQ(vexa->set.win.mainWindowLeft, c.wantLeft) << c.left << " primary " << c.primary;
    EXPECT_EQ(vexa->set.win.mainWindowTop, c.wantTop) << c.top << " primary " << c.primary;
    EXPECT_EQ(form->PlacedWidth(), form->Width());
    // Closing keeps the normal placement and stores the state.
    form->GetWindowParameters();
    EXPECT_EQ(vexa->set.win.mainWindowState, c.wantState == wsMaximized ? 2 : c.wantState == wsMinimized ? 1 : 0);
    EXPECT_EQ(vexa->set.win.mainWindowLeft, c.wantLeft);
    EXPECT_EQ(vexa->set.win.mainWindowWidth, 800);
    form->Close_vexa();
  }
}

TEST_F(StoredPlacement, SecondaryMonitorQuestionsAtClose) {
  ui.monitor = {1920, 3840, 0, 1040, 1040, 1920, 0};  // a secondary monitor
  auto form = Open(2000, 10, 800, 600, 0, 0);
  ASSERT_NE(vexa, nullptr);
  vexa->set.app.exitPromptMsg = 0;
  vexa->set.win.mainForm_MonitorMsg = 1;
  // The measure window was shown on a secondary monitor; the lights window
  // was never shown in this run.
  vexa->dialogFirstShow[1] = 0, vexa->dialogPlace[1] = 0;
  vexa->dialogFirstShow[0] = 1, vexa->dialogPlace[0] = 0;
  vexa->dialogFirstShow[2] = 0, vexa->dialogPlace[2] = 1;
  vexa->set.win.measureDlg_MonitorMsg = 1;
  ui.answers = {6, 7};       // Yes for the main window, No for the measure window
  ui.noDisplayTicks = {0, 1};  // ... and no more asking about the measure window
  ui.messages.clear();
  form->Ask_Secondary_Monitors();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text,
            "Vexamorph 3D is displayed on a secondary monitor.\n\n"
            "Do you want Vexamorph 3D to startup on the PRIMARY monitor the next time you run it?\n");
  EXPECT_EQ(ui.messages[0].title, "Secondary Monitor In Use");
  EXPECT_EQ(ui.messages[1].text,
            "The 'Measure and Cameras' dialog box is displayed on a secondary monitor.\n\n"
            "Do you want the 'Measure and Cameras' dialog box to startup on the PRIMARY monitor the text time "
            "you use Vexamorph 3D?\n");
  EXPECT_EQ(vexa->set.win.mainForm_PrimaryMonitor, 1);
  EXPECT_EQ(vexa->set.win.mainForm_MonitorMsg, 1);
  EXPECT_EQ(vexa->set.win.measureDlg_PrimaryMonitor, 0);
  EXPECT_EQ(vexa->set.win.measureDlg_MonitorMsg, 0);
  form->Close_vexa();
}

// The window's own close question.
TEST_F(HeadlessWindow, ShutdownQuestionAndLogOff) {
  vexa->set.app.exitPromptMsg = 1;
  ui.answers = {7};  // No
  bool canClose = true;
  form->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Do you want to shutdown Vexamorph 3D?");
  EXPECT_EQ(ui.messages[0].title, "Shutdown the program");
  ASSERT_NE(vexa, nullptr);
  // The session ends: the core goes without a question, and twice is harmless.
  form->LogOff();
  EXPECT_EQ(vexa, nullptr);
  EXPECT_EQ(ui.messages.size(), 1u);
}

// The core's menu refresh reaches the real main form's menus: reading a
// model by a drop turns the model-only items on and the no-model ones off.
TEST_F(HeadlessWindow, CoreRefreshReachesTheRealMenus) {
  auto available = [&](const char* name) {
    TMenuItem* item = form->Find<TMenuItem>(name);
    return item && item->Enabled() && item->Visible();
  };
  CORPUS_PATH_OR_SKIP(box, "assimp-test-models/OBJ/box.obj");
  vexa->MainForm_UpdateMenuItems();
  EXPECT_FALSE(available("FileSave"));
  EXPECT_TRUE(available("ConvertBitmapToXyz"));
  Drop_Files(*vexa, {box});
  ASSERT_NE(vexa->currentModel->firstDXF, nullptr);
  EXPECT_TRUE(available("FileSave"));
  EXPECT_FALSE(available("ConvertBitmapToXyz"));
}

// The real window on the display the test command provides.
TEST(MainWindowOnDisplay, OpensAModelByFileOpenAndShowsItInOpenGL) {
  if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened";
  CORPUS_PATH_OR_SKIP(model, "assimp-test-models/OBJ/box.obj");
  const fs::path config = Make_Scratch_Dir("window");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  TFormsUi ui;
  SetVexaUi(&ui);
  Register_All_Forms();
  TUnscriptedBoxesFail unscripted;
  TScriptedDialogs boxes;
  boxes.ExpectOpen({model});
  SetDialogServices(&boxes);
  auto* form = new TVexaAppForm(Application, TStartupCommand{});
  // The window goes on every way out of the test, a failed assertion too.
  struct TWindowGone {
    std::function<void()> run;
    ~TWindowGone() { run(); }
  } gone{[&] {
    if (vexa) form->Close_vexa();
    delete form;
    SetDialogServices(nullptr);
    SetVexaUi(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
  }};
  ASSERT_NE(vexa, nullptr);
  vexa->Prefs().helpIntroPending = 0;  // the first start's help notice would wait for an answer
  auto pump = [&](int passes) {
    for (int i = 0; i < passes; ++i) {
      Application->ProcessMessages();
      form->MyIdleHandler();
    }
  };
  pump(20);
  EXPECT_EQ(form->Caption(), "Vexamorph 3D(x64) - Version 2017.0.0");
  if (!vexa->openGLStarted) GTEST_SKIP() << "OpenGL did not start on this display";
  Simulate::MenuClick(form, form->Find<TMenuItem>("FileOpenNew"));
  pump(20);
  EXPECT_TRUE(boxes.AllAnswered());
  ASSERT_NE(vexa->currentModel->firstDXF, nullptr);
  EXPECT_EQ(form->Caption(), "Vexamorph 3D(x64) - Version 2017.0.0 - [ box.obj ]");
  vexa->Render().MainForm_OGL_RenderScene();
  pump(5);

  // The view shows the model, not only the background.
  const int w = vexa->View().viewAreaWidth, h = vexa->View().viewAreaHeight;
  ASSERT_GT(w, 0);
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  vexa->Render().MainForm_OGL_ReadColorBuffer(0, 0, w, h, pixels.data(), 0);
  int differing = 0;
  for (size_t i = 0; i < pixels.size(); i += 4)
    differing += pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2];
  EXPECT_GT(differing, w * h / 100);

  std::vector<unsigned char> rgb;
  int sw = 0, sh = 0;
  if (vclview::CaptureForm(form, rgb, sw, sh)) {
    EXPECT_TRUE(Save_Rgb_Picture(rgb, sw, sh, fs::path(VEXA_BINARY_DIR) / "screenshots" / "main_window.png"));
  }
  form->Close_vexa();
  EXPECT_EQ(vexa, nullptr);
}

}  // namespace
