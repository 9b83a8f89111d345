// The main window as a user works in it: a signal while the shutdown
// question is open, files named on the command line, commands whose dialog
// is not built, help picked with F1, the software view's picture, and on a
// display the help program, the panels over the OpenGL view and resizing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_settings.h"
#include "app/prefs_part.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "mainwindow/app_form.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/forms_ui.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/toolbars.h"
#include "mainwindow/window_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/view.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "support/fake_ui.h"
#include "support/files.h"
#include "support/help_link_objects.h"
#include "support/pictures.h"
#include "support/unscripted_boxes.h"
#include "ui/helplink/ipc_link.h"
#include "ui/look_settings.h"
#include "ui/ogl_panel.h"
#include "ui/ui_part.h"
#include "view/camera.h"
#include "view/view_part.h"

extern TIPC_Client* ipcClientPtr;

namespace {
namespace fs = std::filesystem;

const std::string kSample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";

// A small ArcInfo ASCII grid with a no-data corner, a slope and a hill.
std::string Write_Grid(const fs::path& folder) {
  std::string text = "ncols 8\nnrows 6\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 8; ++c)
      text += (r == 0 && c < 2 ? std::string("-9999") : std::to_string(100 + 40 * c + 25 * r + (r == 3 && c == 4 ? 300 : 0))) + " ";
    text += "\n";
  }
  const fs::path path = folder / "site.asc";
  Write_File(path, text);
  return path.string();
}

// Every main window of this test program that opens a display makes a
// help link client: it talks to link objects of this program's own, which
// go when the program ends.
struct TOwnHelpLink {
  TOwnHelpLink() { UseOwnHelpLink("mainwindow"); }
  ~TOwnHelpLink() { RemoveHelpLinkObjects(); }
} g_ownHelpLink;

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The real main form with its settings in a scratch folder and its help
// link objects of its own; the window side is the derived fixture's.
class WindowTest : public testing::Test {
 protected:
  void Open(const TStartupCommand& command, const char* name) {
    config = Make_Scratch_Dir(name);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    form = new TVexaAppForm(nullptr, command);
    ASSERT_NE(vexa, nullptr);
    vexa->Prefs().helpIntroPending = 0;  // the first start's help notice would wait for an answer
  }
  void Close() {
    if (form) {
      if (vexa) form->Close_vexa();
      delete form;
      form = nullptr;
    }
    Application->ClearModalScripts();
    Application->ResetTerminated();
    RemoveHelpLinkObjects();
    unsetenv("XDG_CONFIG_HOME");
    if (!config.empty()) fs::remove_all(config);
  }
  fs::path config;
  TVexaAppForm* form = nullptr;
};

// The real main form over the fake window side, started as the command
// line says.
class StartedWindow : public WindowTest {
 protected:
  void Open(const TStartupCommand& command) { WindowTest::Open(command, "started_window"); }
  // The first passes show the window, the first paint arms the start-up read.
  void Idle(int passes) {
    for (int i = 0; i < passes && vexa; ++i) form->MyIdleHandler();
  }
  void TearDown() override { Close(); }
  FakeUi ui;
};

// A file named on the command line that cannot be read is reported in the
// program's message box, as a file chosen in the open box would be.
TEST_F(StartedWindow, StartupReadErrorsShowInTheMessageBox) {
  const fs::path scratch = Make_Scratch_Dir("startup_errors");
  ASSERT_TRUE(Write_File(scratch / "empty.obj", ""));
  ASSERT_TRUE(Write_File(scratch / "garbage.obj", std::string("\x01\x02\x03 not a model \xff", 17)));
  for (const fs::path& path : {scratch / "missing.obj", scratch / "empty.obj", scratch / "garbage.obj"}) {
    SCOPED_TRACE(path.filename().string());
    Open({startupOpenFile, path.string()});
    ui.messages.clear();
    Idle(3);
    EXPECT_EQ(vexa->currentModel->firstDXF, nullptr);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages[0].text.find(path.string()), std::string::npos) << ui.messages[0].text;
    Close();
  }
  fs::remove_all(scratch);
}

// File > Open of a name that does not exist cleared the model and said
// nothing: the box was not told the file must exist, and the work area was
// cleared before the file was looked at. The box now insists; a missing,
// empty or unknown file that reaches the read leaves the layers, totals and
// caption as they were and says why.
TEST_F(StartedWindow, OpenOfAMissingEmptyOrUnknownFileKeepsTheModel) {
  const fs::path scratch = Make_Scratch_Dir("open_kept");
  ASSERT_TRUE(Write_File(scratch / "empty.obj", ""));
  ASSERT_TRUE(Write_File(scratch / "notes.zzq", "nothing any reader knows\n"));
  Open({});
  Drop_Files(*vexa, {kSample});
  tag_OBJECT_DATA* m = vexa->currentModel;
  ASSERT_NE(m->firstDXF, nullptr);
  vexa->Model().Note_Work_Kept();
  auto totals = [m] {
    int64_t layers = 0, faces = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) ++layers;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) faces += c->faceCount;
    return std::array<int64_t, 2>{layers, faces};
  };
  const auto before = totals();
  const std::string caption = form->CaptionText(), path = vexa->inputPath;
  const struct {
    fs::path file;
    const char* said;
  } cases[] = {{scratch / "missing.obj", "File does NOT exist"},
               {scratch / "empty.obj", "File is empty"},
               {scratch / "notes.zzq", "File is an UNKNOWN type"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    ui.messages.clear();
    ui.openOptions.clear();
    ui.openAnswers.push_back(c.file.string());
    vexa->Commands().Cm_File_Open_New();
    ASSERT_EQ(ui.openOptions.size(), 1u);
    EXPECT_EQ(ui.openOptions[0] & (ofFileMustExist | ofPathMustExist), unsigned(ofFileMustExist | ofPathMustExist));
    EXPECT_EQ(ui.openOptions[0] & ofAllowMultiSelect, 0u) << "one file is opened";
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(form->CaptionText(), caption);
    EXPECT_EQ(std::string(vexa->inputPath), path);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.file.string() + "\n" + c.said);
  }
  fs::remove_all(scratch);
}

// An elevation grid named on the command line is recognised by its content
// and read (its own dialog asks as in any open).
TEST_F(StartedWindow, ElevationGridNamedOnTheCommandLineOpens) {
  const fs::path scratch = Make_Scratch_Dir("grid_by_name");
  Open({startupOpenFile, Write_Grid(scratch)});
  ui.modalResults["ArcInfoAsciiDlg"] = 1;
  Idle(3);
  for (const FakeMessage& m : ui.messages) EXPECT_EQ(m.text.find("UNKNOWN"), std::string::npos) << m.text;
  EXPECT_NE(vexa->currentModel->demActive, 0);
  EXPECT_NE(vexa->currentModel->firstDXF, nullptr);
  EXPECT_TRUE(Contains(ui.shownModal, "ArcInfoAsciiDlg"));
  fs::remove_all(scratch);
}

// With "Use OpenGL" off the software view draws into the picture the
// window's image shows; the tool modes' own stop routines run.
TEST_F(StartedWindow, StandInsCallTheRealRoutines) {
  Open({});
  vexa->set.render.useOgl = 0;
  OglRequests().start = -1;
  Idle(2);
  Drop_Files(*vexa, {kSample});
  ASSERT_NE(vexa->currentModel->firstDXF, nullptr);
  ASSERT_EQ(vexa->currentModel->openGLViewShown, 0);
  const TImage* image = form->SoftImage();
  EXPECT_EQ(image->PictureWidth(), vexa->View().viewAreaWidth);
  EXPECT_EQ(image->PictureHeight(), vexa->View().viewAreaHeight);
  const std::vector<uint8_t>& px = image->Pixels();
  ASSERT_FALSE(px.empty());
  size_t differing = 0;
  for (size_t i = 0; i + 2 < px.size(); i += 3) differing += px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
  EXPECT_GT(differing, px.size() / 3000);

  vexa->Commands().Cm_Tools_Start_Stop_Edit_Vertices();
  ASSERT_EQ(vexa->currentModel->toolMode, 10);
  ui.trace.clear();
  vexa->Dialogs().Close_Special_Modules();
  EXPECT_EQ(vexa->currentModel->toolMode, 0);
  for (const char* standIn : {"Cm_Tools_Start_Stop_Edit_Vertices", "Blit_back2main", "Soft_Draw_Joint"})
    EXPECT_FALSE(Contains(ui.trace, standIn)) << standIn;
  vexa->Dialogs().Draw_Av_Joint();
  EXPECT_FALSE(Contains(ui.trace, "Soft_Draw_Joint"));
  EXPECT_TRUE(Contains(ui.trace, "MainForm_SoftImage_Update"));

  // The offered-type list reaches the window's Open menus.
  TMenuItem* open3ds = form->Find<TMenuItem>("Open3DS");
  ASSERT_NE(open3ds, nullptr);
  ASSERT_TRUE(open3ds->Visible());
  vexa->set.io.useImportList = 1;
  for (auto& shown : vexa->Io().inTypeShown) shown = 0;
  vexa->Io().inTypeShown[0] = 1;
  vexa->Io().Set_inTypeLabels();
  vexa->Dialogs().MainForm_SetImportMenuLabels();
  EXPECT_FALSE(open3ds->Visible());
  EXPECT_TRUE(form->Find<TMenuItem>("OpenDXF")->Visible());
  vexa->set.io.useImportList = 0;
  vexa->Io().Set_inTypeLabels();
  vexa->Dialogs().MainForm_SetImportMenuLabels();
  EXPECT_TRUE(open3ds->Visible());
}

// F1 starts context help for one pick: the next command shows its topic
// and the mode ends. The help button's mode stays for further picks.
TEST_F(StartedWindow, HelpModeFromF1EndsAfterOnePick) {
  Open({});
  Idle(2);
  TMenuItem* about = form->Find<TMenuItem>("HelpAbout");
  ASSERT_NE(about, nullptr);
  Simulate::PressKey(form, VK_F1);
  ASSERT_EQ(vexa->helpMode, 1);
  ui.trace.clear();
  Simulate::MenuClick(form, about);
  EXPECT_TRUE(Contains(ui.trace, "MainForm_DoContextSensitiveHelp 214"));
  EXPECT_EQ(vexa->helpMode, 0);

  form->ContextHelp1Click(form->ContextHelp1());
  ASSERT_EQ(vexa->helpMode, 1);
  Simulate::MenuClick(form, about);
  Simulate::MenuClick(form, about);
  EXPECT_EQ(vexa->helpMode, 1);
  form->ContextHelp1Click(form->ContextHelp1());
  EXPECT_EQ(vexa->helpMode, 0);
}

// The real forms: the message box runs modally, commands find the forms
// the subsystems registered.
class FormsWindow : public WindowTest {
 protected:
  void SetUp() override {
    SetVexaUi(&ui);
    Register_All_Forms();
    Open({}, "forms_window");
  }
  void TearDown() override {
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    Close();
    SetVexaUi(nullptr);
  }
  TFormsUi ui;
  TUnscriptedBoxesFail unscripted;
};

// SIGTERM while "Shutdown the program" waits for an answer: the box is
// ended first and the core is closed only after the question returned.
TEST_F(FormsWindow, SigtermWhileTheShutdownQuestionIsOpenEndsCleanly) {
  vexa->set.app.exitPromptMsg = 1;
  Install_Session_End_Handlers();
  int boxes = 0;
  // The box runs its modal loop, whose idle passes see the signal.
  Application->SetModalScript("TMsgBoxDialog", [&](TForm& box) {
    ++boxes;
    raise(SIGTERM);
    for (int i = 0; i < 10 && box.ModalResult() == mrNone; ++i) form->MyIdleHandler();
    return box.ModalResult();
  });
  bool canClose = true;
  form->FormCloseQuery(canClose);
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(canClose);
  ASSERT_NE(vexa, nullptr);
  form->MyIdleHandler();
  EXPECT_EQ(vexa, nullptr);
  EXPECT_TRUE(Application->Terminated());
}

// Menu commands open their forms: the merge options, the lights window
// and the Batch form; none says "not available".
TEST_F(FormsWindow, CommandsOpenTheirForms) {
  Drop_Files(*vexa, {kSample});
  ASSERT_NE(vexa->currentModel->firstDXF, nullptr);
  vexa->currentModel->openGLViewShown = 1;  // the lights window needs the OpenGL view
  TStatusBar* status = form->StatusBar1();
  std::vector<std::string> merge;
  Application->SetModalScript("TMergeDialog", [&](TForm& f) {
    merge.push_back(f.Caption().c_str());
    return mrCancel;
  });
  status->SetSimpleText("");
  const TClickHandler* row = Find_Click_Handler("EditMerge");
  ASSERT_NE(row, nullptr);
  Run_Click_Handler(*row);
  EXPECT_EQ(merge.size(), 1u);
  EXPECT_EQ(std::string(status->SimpleText().c_str()).find("not available"), std::string::npos);
  // The "Lit" button opens the lights window once; asked again it stays the one.
  status->SetSimpleText("");
  Run_Click_Handler(*Find_Click_Handler("LightsMaterials"));
  ASSERT_NE(OglLightsDlg, nullptr);
  WOglLightsDialog* lights = OglLightsDlg;
  EXPECT_EQ(OglLightsDlg->Form()->GetVisible(), 1);
  Run_Click_Handler(*Find_Click_Handler("LightsMaterials"));
  EXPECT_EQ(OglLightsDlg, lights);
  EXPECT_EQ(std::string(status->SimpleText().c_str()).find("not available"), std::string::npos);
  // OK leaves it; the next idle pass deletes it.
  OglLightsDlg->DoLeaveForm();
  form->MyIdleHandler();
  EXPECT_EQ(OglLightsDlg, nullptr);
  // Escape typed in it leaves it the same way.
  Run_Click_Handler(*Find_Click_Handler("LightsMaterials"));
  ASSERT_NE(OglLightsDlg, nullptr);
  auto* lightsForm = dynamic_cast<TForm*>(OglLightsDlg->Form());
  ASSERT_NE(lightsForm, nullptr);
  Simulate::PressKey(lightsForm->Find<TCheckBox>("TwoSided"), VK_ESCAPE);
  form->MyIdleHandler();
  EXPECT_EQ(OglLightsDlg, nullptr);

  std::vector<std::string> shown;
  Application->SetModalScript("TBatchDialog", [&](TForm& f) {
    shown.push_back(f.Caption().c_str());
    return mrCancel;
  });
  status->SetSimpleText("");
  Run_Click_Handler(*Find_Click_Handler("Batch"));
  EXPECT_EQ(shown, (std::vector<std::string>{"Batch Convert"}));
  EXPECT_EQ(std::string(status->SimpleText().c_str()).find("not available"), std::string::npos);
}

// Tools > Roaming Cameras, Measure Distances, "Measure Distances and Roving
// Cameras" and Modify Quads, fired as a click fires them, show their forms:
// the two view windows float on their own, the quad page docks in the tool
// palette; each one's way out ends it at the next idle pass.
TEST_F(FormsWindow, ToolsCommandsShowTheViewWindowsAndTheQuadPage) {
  Drop_Files(*vexa, {kSample});
  ASSERT_NE(vexa->currentModel->firstDXF, nullptr);
  vexa->currentModel->openGLViewShown = 1;  // the view windows need the OpenGL view
  auto click = [](const char* item) {
    const TClickHandler* row = Find_Click_Handler(item);
    ASSERT_NE(row, nullptr) << item;
    Run_Click_Handler(*row);
  };
  auto shown = [](IVexaForm* f, const char* caption) {
    auto* window = dynamic_cast<TForm*>(f);
    return window && window->Visible() && window->Caption().str() == caption;
  };
  auto cameras = [] { return CamerasDlg ? static_cast<IVexaForm*>(CamerasDlg->Form()) : nullptr; };
  auto measure = [] { return MeasureDlg ? static_cast<IVexaForm*>(MeasureDlg->Form()) : nullptr; };
  const struct {
    const char* item;
    bool cameras, measure;
  } rows[] = {{"RoamingCameras", true, false}, {"Measure", false, true}, {"MeasureAndCameras", true, true}};
  for (const auto& r : rows) {
    click(r.item);
    EXPECT_EQ(shown(cameras(), "Cameras"), r.cameras) << r.item;
    EXPECT_EQ(shown(measure(), "Measure"), r.measure) << r.item;
    // Given again while open it opens nothing more.
    IVexaForm* was = r.cameras ? cameras() : measure();
    click(r.item);
    EXPECT_EQ(r.cameras ? cameras() : measure(), was) << r.item;
    if (CamerasDlg) dynamic_cast<TForm*>(cameras())->Find<TSpeedButton>("OK")->Click();
    if (MeasureDlg) dynamic_cast<TForm*>(measure())->Find<TSpeedButton>("OK")->Click();
    form->MyIdleHandler();
    EXPECT_EQ(CamerasDlg, nullptr) << r.item;
    EXPECT_EQ(MeasureDlg, nullptr) << r.item;
  }
  click("ModifyQuadFaces");
  ASSERT_NE(ModifyQuadsDlg, nullptr);
  auto* page = dynamic_cast<TForm*>(ModifyQuadsDlg->Form());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Visible());
  EXPECT_EQ(page->Parent(), ToolPaletteDlg->Get_Handle());
  EXPECT_EQ(vexa->currentModel->toolMode, 7);
  int inUse = 0;
  for (const tag_DXF_LAYER* l = vexa->currentModel->firstLayer; l; l = l->next) inUse += l->used ? 1 : 0;
  EXPECT_GT(inUse, 0);
  EXPECT_EQ(page->Find<TComboBox>("LayersCombo")->Items()->Count(), inUse);
  page->Find<TSpeedButton>("OK")->Click();
  form->MyIdleHandler();
  EXPECT_EQ(ModifyQuadsDlg, nullptr);
  EXPECT_EQ(vexa->currentModel->toolMode, 0);
  ASSERT_NE(LayerEditDlg, nullptr);
  EXPECT_EQ(LayerEditDlg->Form()->GetVisible(), 1) << "the Layer Edit palette is back";
}

// The caption names the SEQ animation of the model on show, and no later
// model that has none: it kept "[anim1.seq]" on every model read after.
TEST_F(FormsWindow, CaptionKeptTheLastSeqNameOnLaterModels) {
  Drop_Files(*vexa, {kSample});
  ASSERT_NE(vexa->currentModel->firstDXF, nullptr);
  my_strcpy(vexa->currentModel->avSeqFileName, sizeof vexa->currentModel->avSeqFileName, "anim1.seq");
  form->MyIdleHandler();
  EXPECT_NE(form->Caption().str().find("] [anim1.seq]"), std::string::npos) << form->Caption().str();
  Drop_Files(*vexa, {kSample});
  ASSERT_NE(vexa->currentModel->firstDXF, nullptr);
  form->MyIdleHandler();
  EXPECT_EQ(form->Caption().str().find("anim1.seq"), std::string::npos) << form->Caption().str();
}

// The save box is titled and opens in the proposed folder; a name typed
// with a listed extension saves that type whatever the filter.
TEST_F(FormsWindow, SaveBoxTitleFolderAndTypedName) {
  const fs::path scratch = Make_Scratch_Dir("save_box");
  Drop_Files(*vexa, {kSample});
  ASSERT_NE(vexa->currentModel->firstDXF, nullptr);
  // A work area not saved yet proposes its own format, in that format's folder.
  my_strcpy(vexa->Io().outFolders[kKindObj], sizeof vexa->Io().outFolders[0], (scratch.string() + "/").c_str());
  vexa->set.out.outputType = kOutImagine1;
  vexa->Set_exportFlag();
  // STL warns that several layers went into one file.
  Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return mrOk; });
  TScriptedDialogs boxes;
  boxes.ExpectSave((scratch / "typed.stl").string());
  SetDialogServices(&boxes);
  vexa->Commands().Cm_File_Save_As();
  SetDialogServices(nullptr);
  ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  const TFileDialogRequest& asked = boxes.SeenBoxes()[0].request;
  EXPECT_EQ(asked.Title, "Save As");
  EXPECT_EQ(asked.InitialDir, scratch.string() + "/");
  EXPECT_EQ(asked.FileName, "vexa_sample.obj");
  EXPECT_TRUE(fs::exists(scratch / "typed.stl"));
  EXPECT_TRUE(vexa->set.out.outputType == kOutStlAscii || vexa->set.out.outputType == kOutStlBinary);
  // The title names the file the work area was saved as (the idle pass sets it).
  form->MyIdleHandler();
  EXPECT_NE(form->Caption().str().find("[ typed.stl ]"), std::string::npos) << form->Caption().str();
  fs::remove_all(scratch);
}

// ---- on a display ------------------------------------------------------------------------------

// What the display shows is compared only on a screen of the test's own:
// on the shared one, windows of other test programs may lie over ours.
bool OwnScreenChild() { return std::getenv("VEXA_OWN_SCREEN") != nullptr; }

void Save_Picture(const std::vector<unsigned char>& rgb, int w, int h, const fs::path& path) {
  EXPECT_TRUE(Save_Rgb_Picture(rgb, w, h, path)) << path;
}

// The main window on the display, on a model, with OpenGL started.
class WindowOnDisplay : public FormsWindow {
 protected:
  void SetUp() override {
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened";
    FormsWindow::SetUp();
  }
  void Pump(int passes) {
    for (int i = 0; i < passes && vexa; ++i) {
      Application->ProcessMessages();
      form->MyIdleHandler();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool Start_With(const std::string& model) {
    Pump(20);
    if (!vexa->openGLStarted) return false;
    Drop_Files(*vexa, {model});
    Pump(20);
    vexa->Render().MainForm_OGL_RenderScene();
    Pump(5);
    return vexa->currentModel->firstDXF != nullptr;
  }
  // The pixel at window point (x, y) as the display shows it.
  static std::array<int, 3> At(const std::vector<unsigned char>& rgb, int w, int x, int y) {
    const unsigned char* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Modify Toolbars, the layout chooser (F3) and the popup toolbar (F4) lie
// over the OpenGL view: the display shows them, not the view.
TEST_F(WindowOnDisplay, PanelsOverTheOpenGLViewAreSeen) {
  if (!OwnScreenChild()) GTEST_SKIP() << "runs on its own screen (MainWindowSizes.OnOwnScreen)";
  if (!Start_With(kSample)) GTEST_SKIP() << "OpenGL did not start on this display";
  std::vector<unsigned char> before, after;
  int w = 0, h = 0;
  ASSERT_TRUE(vclview::CaptureShown(form, before, w, h));
  struct {
    const char* name;
    std::function<void()> open, close;
    const char* panel;
  } cases[] = {
      {"modify_toolbars", [&] { Modify_Toolbars(*vexa); }, [&] { ButtonPlaceOrigDlg->OKClick(); }, "ToolbarPlaceHost"},
      {"layout_chooser", [&] { Show_ToolbarSetupPanel(*vexa); }, [&] { Hide_ToolbarSetupPanel(*vexa); },
       "ToolbarSetupPanel"},
      // A layout with a popup toolbar: the default one has none.
      {"popup_toolbar",
       [&] {
         Select_Toolbar_Layout(*vexa, 3);
         vexa->Commands().Cm_Show_Hide_Popup_Toolbar();
       },
       [&] { Hide_tbPopup(*vexa); }, "ToolbarPopup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    Pump(10);
    TControl* panel = form->Find<TControl>(c.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Visible());
    ASSERT_TRUE(vclview::CaptureShown(form, after, w, h));
    Save_Picture(after, w, h, fs::path(VEXA_BINARY_DIR) / "screenshots" / "dialogs" / (std::string("main_") + c.name + ".png"));
    // Inside the panel and over the view, the display shows the panel, not
    // the picture the view showed before.
    ASSERT_EQ(vexa->currentModel->openGLViewShown, 1);
    int x = 0, y = 0;
    panel->ClientOrigin(x, y);
    x -= form->Left(), y -= form->Top();
    const TMainLayout& l = form->LastLayout();
    const int viewTop = l.view.top + (form->Height() - form->ClientHeight());
    int sampled = 0, changed = 0;
    for (int py = std::max(y + 4, viewTop + 4); py < std::min({y + panel->Height() - 4, viewTop + l.view.height - 4, h});
         py += 3)
      for (int px = std::max(x + 4, l.view.left + 4);
           px < std::min({x + panel->Width() - 4, l.view.left + l.view.width - 4, w}); px += 3) {
        ++sampled;
        changed += At(before, w, px, py) != At(after, w, px, py);
      }
    // With the Layer Edit palette shown, a panel at the window's right edge
    // lies over the palette's column beside the view, not over the view.
    if (sampled > 20) { EXPECT_GT(changed * 10, sampled * 8) << changed << " of " << sampled; }
    c.close();
    Pump(10);
    EXPECT_FALSE(panel->Visible());
  }
}

// Clicks as the display delivers them: the window of the form takes them
// and hands them on. A button of the layout panel over the view gets its
// click, and the view gets its own points, not the window's.
TEST_F(WindowOnDisplay, PanelsOverTheOpenGLViewTakeClicks) {
  if (!Start_With(kSample)) GTEST_SKIP() << "OpenGL did not start on this display";
  // A click at a control's client point (its middle by default).
  auto click = [&](TControl* c, int x = -1, int y = -1) {
    int ox = 0, oy = 0;
    c->ClientOrigin(ox, oy);
    return vclview::ClickShown(form, ox - form->Left() + (x < 0 ? c->Width() / 2 : x),
                               oy - form->Top() + (y < 0 ? c->Height() / 2 : y));
  };
  TMyOglPanel* view = form->OglPanel();
  ASSERT_NE(view, nullptr);
  const auto wired = view->OnMouseDown;
  std::vector<std::array<int, 2>> downs;
  view->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { downs.push_back({x, y}); };
  ASSERT_TRUE(click(view, 40, 30));
  Pump(3);
  view->OnMouseDown = wired;
  EXPECT_EQ(downs, (std::vector<std::array<int, 2>>{{40, 30}}));

  vexa->set.win.tbLayout = 0;
  Show_ToolbarSetupPanel(*vexa);
  Pump(5);
  TControl* panel = form->Find<TControl>("ToolbarSetupPanel");
  ASSERT_TRUE(panel->Visible());
  ASSERT_TRUE(click(form->Find<TControl>("SelectToolbarSetup2")));
  Pump(5);
  EXPECT_EQ(vexa->set.win.tbLayout, 2);
  EXPECT_FALSE(panel->Visible());
  Select_Toolbar_Layout(*vexa, 0);
  Pump(3);

  // Modify Toolbars, shown after the view was made, ends by its OK.
  Modify_Toolbars(*vexa);
  Pump(5);
  ASSERT_EQ(vexa->customiseMode, 1);
  ASSERT_TRUE(click(ButtonPlaceOrigDlg->Find<TControl>("OK")));
  Pump(5);
  EXPECT_EQ(vexa->customiseMode, 0);
  EXPECT_FALSE(ButtonPlaceOrigDlg->Visible());
}

// An elevation grid shows in its landscape colours, not black. Its two
// cells without a height are said in a box, which OK closes.
TEST_F(WindowOnDisplay, ElevationGridIsNotBlack) {
  Application->SetModalScript("TArcInfoAsciiDialog", [](TForm&) { return mrOk; });
  Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return mrOk; });
  if (!Start_With(Write_Grid(config))) GTEST_SKIP() << "OpenGL did not start on this display";
  Application->SetModalScript("TMsgBoxDialog", nullptr);
  EXPECT_NE(std::string(vexa->msgText).find("2 cells hold no height in the file"), std::string::npos)
      << vexa->msgText;
  ASSERT_NE(vexa->currentModel->demActive, 0);
  const int w = vexa->View().viewAreaWidth, h = vexa->View().viewAreaHeight;
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  vexa->Render().MainForm_OGL_ReadColorBuffer(0, 0, w, h, pixels.data(), 0);
  std::set<int> colours;
  for (size_t i = 0; i < pixels.size(); i += 4)
    if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  // Background and grid: more than a handful of colours that are not black.
  EXPECT_GT(colours.size(), 5u);
}

// After Load Spare and Swap back, the main grid was drawn around the spare
// grid's pivot and the distance box showed the spare's distance: the view
// the user had left (zoomed in here) was lost.
TEST_F(WindowOnDisplay, MainGridSwappedBackIsSeenAsItsViewWasLeft) {
  Application->SetModalScript("TArcInfoAsciiDialog", [](TForm&) { return mrOk; });
  Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return mrOk; });
  if (!Start_With(Write_Grid(config))) GTEST_SKIP() << "OpenGL did not start on this display";
  tag_OBJECT_DATA* m = vexa->currentModel;
  ASSERT_EQ(m->openGLViewShown, 1);
  const int w = vexa->View().viewAreaWidth, h = vexa->View().viewAreaHeight;
  auto shown = [&] {
    vexa->Render().MainForm_OGL_RenderScene();
    Pump(3);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    vexa->Render().MainForm_OGL_ReadColorBuffer(0, 0, w, h, pixels.data(), 0);
    return pixels;
  };
  vexa->Commands().Cm_Camera_Zoom_In();
  const tag_VIEW_CAMERA left = *m->currentCamera;
  const std::vector<uint8_t> before = shown();
  // A spare grid smaller than the main one and elsewhere.
  std::string spare = "ncols 3\nnrows 4\nxllcorner 500\nyllcorner 900\ncellsize 2\n";
  for (int i = 0; i < 12; ++i) spare += std::to_string(10 + i) + " ";
  const fs::path sparePath = config / "spare.asc";
  Write_File(sparePath, spare);
  vexa->Io().givenInputPath = 1;
  my_strcpy(vexa->inputPath, sizeof vexa->inputPath, sparePath.c_str());
  vexa->Commands().Cm_Dem_Load_Spare();
  vexa->Io().givenInputPath = 0;
  Pump(5);
  ASSERT_EQ(m->currentGrid, &m->demSpare);
  vexa->Commands().Cm_Dem_Swap_Spare();
  Pump(5);
  ASSERT_EQ(m->currentGrid, &m->demMain);
  const tag_VIEW_CAMERA& now = *m->currentCamera;
  EXPECT_EQ(now.cameraDistance, left.cameraDistance);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(now.viewPoint[k], left.viewPoint[k]) << k;
    EXPECT_EQ(now.pivotPoint[k], left.pivotPoint[k]) << k;
  }
  EXPECT_STREQ(form->CameraDistance()->Text().c_str(),
               vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 6, left.cameraDistance).c_str());
  const std::vector<uint8_t> after = shown();
  int changed = 0;
  for (size_t i = 0; i < before.size(); i += 4) changed += std::memcmp(&before[i], &after[i], 3) != 0;
  EXPECT_EQ(changed, 0) << "of " << w * h << " pixels";
}

// Help > Contents starts the help program, which shows its contents; F1
// then a click on a command shows that command's topic.
TEST_F(WindowOnDisplay, HelpOpens) {
  ASSERT_NE(ipcClientPtr, nullptr);
  const fs::path trace = config / "help_trace.txt";
  setenv("VEXA_HELP_TRACE", trace.c_str(), 1);
  my_strcpy(vexa->Ui().programFolder, sizeof vexa->Ui().programFolder, VEXA_BINARY_DIR "/");
  Pump(5);
  auto traced = [&](const std::string& line) {
    for (int i = 0; i < 300; ++i) {
      Pump(1);
      if (Read_File(trace).find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  Simulate::MenuClick(form, form->Find<TMenuItem>("HelpContents"));
  EXPECT_TRUE(traced("contents ")) << Read_File(trace);
  Simulate::PressKey(form, VK_F1);
  ASSERT_EQ(vexa->helpMode, 1);
  Simulate::MenuClick(form, form->Find<TMenuItem>("FileOpenNew"));
  EXPECT_EQ(vexa->helpMode, 0);
  EXPECT_TRUE(traced("popup 207 ")) << Read_File(trace);
  // The help program is ours to end.
  const uint32_t helper = ipcClientPtr && ipcClientPtr->Directory() ? ipcClientPtr->Directory()->GetMonitorID() : 0;
  unsetenv("VEXA_HELP_TRACE");
  form->Close_vexa();
  if (helper > 0 && IpcProcessAlive(helper)) kill(pid_t(helper), SIGTERM);
}

// ---- a screen of its own ---------------------------------------------------------------------
// The window is fitted to its monitor when a resize ends, so 1600 x 1000
// needs a screen larger than the test command's: these tests run on a
// display of their own with a window manager.

TEST_F(WindowOnDisplay, ResizesAndMaximisesAndTheViewFollows) {
  if (!OwnScreenChild()) GTEST_SKIP() << "runs on its own screen (MainWindowSizes.OnOwnScreen)";
  if (!Start_With(kSample)) GTEST_SKIP() << "OpenGL did not start on this display";
  struct {
    int width, height;
    const char* picture;
  } sizes[] = {{1600, 1000, "main_1600x1000.png"}, {800, 600, "main_800x600.png"}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.picture);
    form->SetBounds(form->Left(), form->Top(), s.width, s.height);
    Pump(60);
    EXPECT_EQ(form->Width(), s.width);
    EXPECT_EQ(form->Height(), s.height);
    // The view takes the width the vertical bar and the palette's column
    // leave. A window too small for the bars scrolls: the view then keeps
    // clear of the scroll bars and keeps a usable size.
    const TMainLayout& l = form->LastLayout();
    const int column = l.palette.width ? l.palette.width + 2 : 0;
    EXPECT_EQ(l.scrolls, s.width < 1000);
    if (!l.scrolls) {
      EXPECT_EQ(vexa->View().viewAreaWidth, form->ClientWidth() - (l.verticalShown ? l.vertical1.width : 0) - column);
      EXPECT_EQ(vexa->View().viewAreaHeight, form->ClientHeight() - l.lower.height - l.upper.height - 1);
    } else {
      EXPECT_LE(l.view.left + vexa->View().viewAreaWidth, form->ClientWidth() - TForm::kScrollBarSize);
      EXPECT_LE(l.view.top + vexa->View().viewAreaHeight, form->ClientHeight() - TForm::kScrollBarSize);
      EXPECT_GE(vexa->View().viewAreaWidth, kMinViewWidth);
      EXPECT_GE(vexa->View().viewAreaHeight, kMinViewHeight);
    }
    EXPECT_EQ(vexa->currentModel->openGLViewShown, 1);
    if (TMyOglPanel* panel = form->OglPanel()) {
      EXPECT_EQ(panel->Width(), vexa->View().viewAreaWidth);
      EXPECT_EQ(panel->Height(), vexa->View().viewAreaHeight);
    }
    vexa->Render().MainForm_OGL_RenderScene();
    Pump(5);
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(vclview::CaptureShown(form, rgb, w, h));
    Save_Picture(rgb, w, h, fs::path(VEXA_BINARY_DIR) / "screenshots" / s.picture);
  }
  // Modify Toolbars opened in the small window is shrunk to it, and gets its
  // whole size back when the window grows.
  Modify_Toolbars(*vexa);
  Pump(10);
  ASSERT_NE(ButtonPlaceOrigDlg, nullptr);
  EXPECT_EQ(ButtonPlaceOrigDlg->Height(), form->ClientHeight() - 100);
  form->SetWindowState(wsMaximized);
  Pump(60);
  EXPECT_EQ(form->WindowState(), wsMaximized);
  EXPECT_GT(form->Width(), 1600);
  const TMainLayout& l = form->LastLayout();
  const int column = l.palette.width ? l.palette.width + 2 : 0;
  EXPECT_EQ(vexa->View().viewAreaWidth, form->ClientWidth() - (l.verticalShown ? l.vertical1.width : 0) - column);
  EXPECT_EQ(ButtonPlaceOrigDlg->Width(), TButtonPlaceDialog::kDrawnWidth);
  EXPECT_EQ(ButtonPlaceOrigDlg->Height(), TButtonPlaceDialog::kDrawnHeight);
  ButtonPlaceOrigDlg->OKClick();
}

// Starts a display of 1920 x 1200 with a window manager and runs the tests
// above that need it in a process of their own.
TEST(MainWindowSizes, OnOwnScreen) {
  if (OwnScreenChild()) GTEST_SKIP();
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t server = fork();
  if (server == 0) {
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  char c;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string display = ":" + number;
  pid_t manager = -1;
  if (access("/usr/bin/openbox", X_OK) == 0) {
    manager = fork();
    if (manager == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      execl("/usr/bin/openbox", "openbox", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  const pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("VEXA_OWN_SCREEN", "1", 1);
    // The suite may run sharded; the inner run needs both of its tests.
    unsetenv("GTEST_SHARD_INDEX");
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_STATUS_FILE");
    execl("/proc/self/exe", "test_mainwindow",
          "--gtest_filter=WindowOnDisplay.ResizesAndMaximisesAndTheViewFollows:"
          "WindowOnDisplay.PanelsOverTheOpenGLViewAreSeen",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (manager > 0) {
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(fs::path(VEXA_BINARY_DIR) / "screenshots" / "main_1600x1000.png"));
  EXPECT_TRUE(fs::exists(fs::path(VEXA_BINARY_DIR) / "screenshots" / "main_800x600.png"));
}

}  // namespace
