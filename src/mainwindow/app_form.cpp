#include "mainwindow/app_form.h"

#include <cstring>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include "app/app_settings.h"
#include "app/conversion.h"
#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "mainwindow/about_form.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/camera_controls.h"
#include "mainwindow/forms_ui.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/startup_runs.h"
#include "mainwindow/toolbars.h"
#include "mainwindow/window_settings.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "platform/gl/gl_panel.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win32/messages.h"
#include "render/forms/cameras_dialog.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "ui/ui_part.h"
#include "view/view_records.h"
#include "ui/cursors.h"
#include "ui/main_form.h"
#include "ui/ogl_panel.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// SIGTERM and SIGHUP: the session is ending. A long operation's cancel poll
// sees it too and stops.
extern "C" void OnSessionEnd(int) { RequestSessionEnd(); }

constexpr unsigned kLogOffPollMs = 200;

// The steps of the close that reach outside the process (the help link, the
// settings file), then the end: what the process holds in memory and in the
// window system goes with it.
[[noreturn]] void End_Process(TVexaBase& core) {
  core.shuttingDown = 1;
  core.set.view.drawingSuspended = 1;
  core.Ui().StopContextHelp();
  core.Ui().IPC_Client_Free();
  core.Ui().Uninit_HtmlHelp();
  if (core.Prefs().prefsLoaded) core.Prefs().Save_Prefs();
  std::fflush(nullptr);
  _exit(0);
}

void Place(TControl* c, const TLayoutRect& r) {
  if (c) c->SetBounds(r.left, r.top, r.width, r.height ? r.height : c->Height());
}

// The palette's column is there while a page shows in the tool palette.
bool Palette_Shown() {
  TWinControl* palette = ToolPaletteDlg ? ToolPaletteDlg->Get_Handle() : nullptr;
  if (!palette) return false;
  for (int i = 0; i < palette->ControlCount(); ++i)
    if (palette->Controls(i)->Visible()) return true;
  return false;
}

// How far the shown buttons and boxes of a bar reach: right edges, or
// bottom edges (the status row, placed from the bar's width, aside).
int Children_Extent(TWinControl* bar, bool down) {
  int extent = 0;
  for (int i = 0; bar && i < bar->ControlCount(); ++i) {
    const TControl* c = bar->Controls(i);
    if (c->Visible() && (c->Kind() == ckSpeedButton || c->Kind() == ckEdit))
      extent = std::max(extent, down ? c->Top() + c->Height() : c->Left() + c->Width());
  }
  return extent ? extent + 4 : 0;
}
}  // namespace

TVexaAppForm::TVexaAppForm(TComponent* owner, const TStartupCommand& startup) : TForm(owner), startup_(startup) {
  SetName("VexaAppForm");
  VexaAppForm = this;
  // The layout follows the window down to what the bars and the palette
  // need; a smaller window scrolls to the rest.
  SetConstraints({kMinFormWidth, kMinFormHeight, 0, 0});
  SetAutoScroll(true);
  Build_Controls();
  Build_Menus();
  Form_Setup();
  // The link to the help program; the program itself starts when help is
  // first asked for. A window without a display has no help to show.
  if (vexa && Application->HasDisplay()) vexa->Ui().IPC_Client_Create();
}

TVexaAppForm::~TVexaAppForm() {
  Close_vexa();
  Application->OnIdle = nullptr;
  Application->OnMessage = nullptr;
  if (VexaAppForm == this) VexaAppForm = nullptr;
}

void TVexaAppForm::Build_Controls() {
  BuildControls(this, {
      {ckPanel, "ToolbarUpper", "", "", "", 0, 0, 736, 38},
      {ckPanel, "ToolbarLower", "", "", "", 0, 38, 736, 68},
      {ckStatusBar, "StatusBar1", "", "", "ToolbarLower", 4, 34, 400, 24},
      {ckPanel, "ShiftPanel", "S", "Shift key|Shows when the Shift key is held", "ToolbarLower", 0, 34, 40, 24},
      {ckPanel, "CtrlPanel", "C", "Ctrl key|Shows when the Ctrl key is held", "ToolbarLower", 0, 34, 40, 24},
      {ckPanel, "AltPanel", "A", "Alt key|Shows when the Alt key is held with Ctrl", "ToolbarLower", 0, 34, 40, 24},
      {ckPanel, "MsgXR", "X 0", "Rotation angle about X axis", "ToolbarLower", 0, 34, 70, 24},
      {ckPanel, "MsgYR", "Y 0", "Rotation angle about Y axis", "ToolbarLower", 0, 34, 70, 24},
      {ckPanel, "MsgZR", "Z 0", "Rotation angle about Z axis", "ToolbarLower", 0, 34, 70, 24},
      {ckPanel, "ToolPalettePanel", "", "", "", 738, 0, kPaletteWidth, kPaletteHeight},
      {ckPanel, "ToolbarVertical1", "", "", "", 0, 106, 38, 577},
      {ckPanel, "ToolbarVertical2", "", "", "", 738, kPaletteHeight, kPaletteWidth, 0},
      {ckImage, "SoftImage", "", "", "", 0, 106, 736, 577},
      {ckScrollBar, "DemHScroll", "", "", "", 0, 660, 720, 17},
      {ckScrollBar, "DemVScroll", "", "", "", 720, 106, 17, 560},
  });
  Build_Toolbar_Controls(this);
  Wire_Camera_Controls(this);
  toolbarUpper_ = Find<TPanel>("ToolbarUpper");
  toolbarLower_ = Find<TPanel>("ToolbarLower");
  // It holds the status row: a window smaller than its content keeps it in
  // sight however far it scrolls down (menu hints, the progress of long work).
  KeepInSight(toolbarLower_);
  statusBar_ = Find<TStatusBar>("StatusBar1");
  shiftPanel_ = Find<TPanel>("ShiftPanel");
  ctrlPanel_ = Find<TPanel>("CtrlPanel");
  altPanel_ = Find<TPanel>("AltPanel");
  msgXR_ = Find<TPanel>("MsgXR");
  msgYR_ = Find<TPanel>("MsgYR");
  msgZR_ = Find<TPanel>("MsgZR");
  toolPalettePanel_ = Find<TPanel>("ToolPalettePanel");
  toolbarVertical1_ = Find<TPanel>("ToolbarVertical1");
  toolbarVertical2_ = Find<TPanel>("ToolbarVertical2");
  softImage_ = Find<TImage>("SoftImage");
  demHScroll_ = Find<TScrollBar>("DemHScroll");
  demVScroll_ = Find<TScrollBar>("DemVScroll");
  // The bars' positions are the 2D map's cell offsets.
  for (TScrollBar* bar : {demHScroll_, demVScroll_})
    bar->OnChange = [this, bar](TObject*) {
      tag_DEM_VIEW* d = vexa && vexa->currentModel ? vexa->currentModel->demView : nullptr;
      if (!d) return;
      (bar == demHScroll_ ? d->scrollX : d->scrollY) = bar->Position();
      vexa->View().aka_Update_demScroll();
    };
  filmstripTimer_ = new TTimer(this);
  filmstripTimer_->SetEnabled(false);
  filmstripTimer_->OnTimer = [this](TObject*) { FilmstripTimerTimer(); };
  Wire_Input(softImage_);
  OnResize = [this](TObject*) { FormResize(); };
  OnPaint = [this](TObject*) { FormPaint(); };
  OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
  OnDropFiles = [this](TObject*, const std::vector<String>& files) {
    std::vector<std::string> names;
    for (const String& f : files) names.push_back(f.c_str());
    if (vexa) Drop_Files(*vexa, names);
  };
}

void TVexaAppForm::Build_Menus() {
  menu_ = new TMainMenu(this);
  Build_Main_Menu(menu_, this);
  SetMenu(menu_);
}

void TVexaAppForm::Form_Setup() {
  SetAcceptFiles(true);
  Application->ShowHint = true;
  Application->OnIdle = [this](TObject*, bool&) { MyIdleHandler(); };
  Application->OnMessage = [this](MSG& message, bool& handled) { AppMessage(message, handled); };
  ShowSeqFileName();
  demHScroll_->SetVisible(false);
  demVScroll_->SetVisible(false);
  vexa = Start_Core(startup_.startupMode, [](TVexaBase& core) {
    Load_Custom_Cursors(core);
    if (Screen) {
      const TRect r = Screen->Monitors(0).BoundsRect;
      core.screenWidth = r.Width();
      core.screenHeight = r.Height();
      Store_Display_Caps(core, Screen->DisplayCaps());
    }
    core.Dialogs().Open_AlwaysOn_Dialogs();
    core.Dialogs().LayerTreeDlg_AssignFont_All();
  });
  if (!vexa) return;
  Bind_Menu_Handlers();
  vexa->View().aka_Alloc_yBuffer();
  Place_Window();
  for (TPanel* p : {shiftPanel_, ctrlPanel_, altPanel_, msgXR_, msgYR_, msgZR_}) p->SetCaption("");
  if (ButtonPlaceOrigDlg) ButtonPlaceOrigDlg->Hide();
  vexa->Set_tbBtnLocations();
  AssignFont();
  SetButtonLook();
  Set_WorkArea_Document_Down();
  OglRequests().start = vexa->set.render.useOgl ? 1 : -1;
  OglRequests().redraw = 0;
}

int Display_Colour_Count(int bitsTimesPlanes) {
  switch (bitsTimesPlanes) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    case 16: return 65536;
    default: return 1 << 24;
  }
}

void Store_Display_Caps(TVexaBase& core, const TDisplayCaps& caps) {
  core.MainWindow().paletteDisplay = caps.Palette ? 1 : 0;
  core.MainWindow().displayColours = Display_Colour_Count(caps.BitsPixel * caps.Planes);
  core.MainWindow().displayNumColors = caps.NumColors;
  core.MainWindow().displaySizePalette = caps.SizePalette;
  core.MainWindow().displayNumReserved = caps.NumReserved;
}

void TVexaAppForm::Place_Window() {
  TVexaBase& v = *vexa;
  int& left = v.set.win.mainWindowLeft;
  int& top = v.set.win.mainWindowTop;
  int& width = v.set.win.mainWindowWidth;
  int& height = v.set.win.mainWindowHeight;
  width = std::max(width, kMinFormWidth);
  height = std::max(height, kMinFormHeight);
  // Asked at the last close: a window left on a secondary monitor comes back
  // onto the primary one.
  if (v.set.win.mainForm_PrimaryMonitor) {
    if (left < 0 || left > v.screenWidth - width) left = std::max(0, v.screenWidth - width);
    if (top < 0 || top > v.screenHeight - height) top = 0;
  }
  SetBounds(left, top, width, height);
  v.Get_Monitor_Data(Handle(), &monitorData_);
  int fitHeight = 0, fitWidth = 0;
  v.Adjust_Form_Size_For_AutoScroll(Handle(), height, width, &fitHeight, &fitWidth);
  if (fitHeight > 0 && fitHeight != height) height = std::max(fitHeight, kMinFormHeight);
  if (fitWidth > 0 && fitWidth != width) width = std::max(fitWidth, kMinFormWidth);
  SetBounds(left, top, width, height);
  v.Get_Monitor_Data(Handle(), &monitorData_);
  SetWindowState(v.set.win.mainWindowState == 2 ? wsMaximized : v.set.win.mainWindowState == 1 ? wsMinimized : wsNormal);
  placedWidth_ = Width();
  placedHeight_ = Height();
  FormResize();
}

void TVexaAppForm::FormResize() {
  if (!vexa) return;
  const bool palette = Palette_Shown();
  const TToolbarLayout tb = Current_Toolbar_Layout(*vexa);
  const int paletteColumn = kPaletteHeight + (palette ? Children_Extent(toolbarVertical2_, true) : 0);
  TLayoutMinimum minimum =
      Content_Minimum(tb, palette, Children_Extent(toolbarUpper_, false), Children_Extent(toolbarLower_, false),
                      Children_Extent(toolbarVertical1_, true), paletteColumn);
  minimum.scrollBar = kScrollBarSize;
  layout_ = Layout_Main_Window(tb, Width(), Height(), ClientWidth(), ClientHeight(), palette, {}, 4, minimum);
  if (Width() < layout_.formWidth || Height() < layout_.formHeight)
    SetBounds(Left(), Top(), std::max(Width(), layout_.formWidth), std::max(Height(), layout_.formHeight));
  SetHorzScrollPosition(0);
  SetVertScrollPosition(0);
  vexa->View().viewAreaWidth = layout_.viewAreaWidth;
  vexa->View().viewAreaHeight = layout_.viewAreaHeight;
  toolPalettePanel_->SetVisible(palette);
  // Below a palette that takes the whole column there is no room for it:
  // kept at its old height it reached past the laid-out client.
  toolbarVertical2_->SetVisible(layout_.vertical2Shown && layout_.vertical2.height > 0);
  if (palette) {
    Place(toolPalettePanel_, layout_.palette);
    ToolPaletteDlg->SetLeft(0);
    ToolPaletteDlg->SetTop(0);
    ToolPaletteDlg->SetWidth(kPaletteWidth);
    ToolPaletteDlg->SetHeight(kPaletteHeight);
  }
  Place(toolbarLower_, layout_.lower);
  toolbarUpper_->SetVisible(layout_.upperShown);
  if (layout_.upperShown) Place(toolbarUpper_, layout_.upper);
  Place(statusBar_, layout_.statusText);
  Place(shiftPanel_, layout_.shiftPanel);
  Place(ctrlPanel_, layout_.ctrlPanel);
  Place(altPanel_, layout_.altPanel);
  Place(msgXR_, layout_.msgX);
  Place(msgYR_, layout_.msgY);
  Place(msgZR_, layout_.msgZ);
  toolbarVertical1_->SetVisible(layout_.verticalShown);
  if (layout_.verticalShown) Place(toolbarVertical1_, layout_.vertical1);
  if (layout_.vertical2Shown) Place(toolbarVertical2_, layout_.vertical2);
  Place_Toolbar_Floaters(*vexa, layout_, ClientWidth(), ClientHeight());
  const TLayoutRect& v = layout_.view;
  const bool sameSize = softImage_->Width() == v.width && softImage_->Height() == v.height;
  softImage_->SetLeft(v.left);
  softImage_->SetTop(v.top);
  if (oglPanel_) {
    oglPanel_->SetLeft(v.left);
    oglPanel_->SetTop(v.top);
  }
  if (sameSize) {
    if (vexa->currentModel->viewOpen) vexa->View().aka_Blit_back2main();
    return;
  }
  softImage_->SetBounds(v.left, v.top, v.width, v.height);
  if (oglPanel_) oglPanel_->SetBounds(v.left, v.top, v.width, v.height);
  vexa->backgroundChanged = 1;
  vexa->View().aka_EvSize();
}

void TVexaAppForm::Display_ShiftCtrl() {
  if (!vexa) return;
  shiftPanel_->SetCaption(vexa->shiftHeld ? "Shift" : "");
  ctrlPanel_->SetCaption(vexa->ctrlHeld ? "Ctrl" : "");
  altPanel_->SetCaption(vexa->View().altHeld ? "Alt" : "");
  for (TPanel* p : {shiftPanel_, ctrlPanel_, altPanel_}) p->Update();
}

void TVexaAppForm::ShowSeqFileName() { SetCaption(CaptionText().c_str()); }

std::string TVexaAppForm::CaptionText() const {
  char text[356];
  const tag_OBJECT_DATA* m = vexa ? vexa->currentModel : nullptr;
  if (!m || !m->firstDXF) {
    my_sprintf(text, sizeof text, "%s - %s", app_name, app_version);
  } else {
    // The file the work area was last saved as, once it was saved.
    const char* saved = m->saveName[0] ? m->saveName + std::strlen(m->saveName) : nullptr;
    while (saved && saved > m->saveName && saved[-1] != '/' && saved[-1] != '\\') --saved;
    // While a reader asks its questions the work area is still the one held.
    const bool held = vexa->Io().Work_Area_Held();
    const char* name = held ? vexa->Io().Held_File_Name() : vexa->inputFileName;
    const char* label = saved && *saved ? saved
                        : name[0]       ? name
                        : held          ? vexa->Io().Held_Format_Label()
                                        : vexa->inputFormatLabel;
    my_sprintf(text, sizeof text, "%s - %s - [ %s ]", app_name, app_version, label);
    // The avatar's SEQ animation last read or saved.
    if (m->avSeqFileName[0]) my_sprintf(text + my_strlen(text), sizeof text - my_strlen(text), " [%s]", m->avSeqFileName);
  }
  return text;
}

TSpeedButton* TVexaAppForm::ContextHelp1() { return Find<TSpeedButton>("ContextHelp1"); }
TEdit* TVexaAppForm::CameraDistance() { return Find<TEdit>("CameraDistance"); }
TEdit* TVexaAppForm::CameraFieldOfView() { return Find<TEdit>("CameraFieldOfView"); }
TControl* TVexaAppForm::ToolbarControl(const char* name) { return Find_Toolbar_Control(this, name); }
void TVexaAppForm::Update_RotationMessages() { Update_Rotation_Messages(this); }

void TVexaAppForm::Show_demScrollbars() {
  const tag_OBJECT_DATA* m = vexa ? vexa->currentModel : nullptr;
  if (!m) return;
  const tag_SANM_DATA* g = m->currentGrid;
  tag_DEM_VIEW* d = m->demView;
  if (m->demActive != 2 || !g || !d) {
    Hide_demScrollbars();
    return;
  }
  const int rows = g->regionNorth - g->regionSouth + 1, columns = g->regionEast - g->regionWest + 1;
  const int width = layout_.viewAreaWidth, height = layout_.viewAreaHeight;
  // Setting the range from code must not move the view: the offsets stay.
  const auto keptX = Keep_For(d->scrollX);
  const auto keptY = Keep_For(d->scrollY);
  if (rows > vexa->View().demViewRows) {
    demVScroll_->SetMax(rows - vexa->View().demViewRows);
    demVScroll_->SetPosition(keptY.Kept());
    demVScroll_->SetBounds(softImage_->Left() + width - demVScroll_->Width(), softImage_->Top(), demVScroll_->Width(),
                           height);
    demVScroll_->SetVisible(true);
  } else {
    demVScroll_->SetVisible(false);
  }
  if (columns > vexa->View().demViewCols) {
    demHScroll_->SetMax(columns - vexa->View().demViewCols);
    demHScroll_->SetPosition(keptX.Kept());
    demHScroll_->SetBounds(softImage_->Left(), softImage_->Top() + height - demHScroll_->Height(),
                           width - demVScroll_->Width(), demHScroll_->Height());
    demHScroll_->SetVisible(true);
  } else {
    demHScroll_->SetVisible(false);
  }
}
void TVexaAppForm::Hide_demScrollbars() {
  demHScroll_->SetVisible(false);
  demVScroll_->SetVisible(false);
}
void TVexaAppForm::Set_demHScroll_Position(int position) { demHScroll_->SetPosition(position); }
void TVexaAppForm::Set_demVScroll_Position(int position) { demVScroll_->SetPosition(position); }

void TVexaAppForm::Create_OglPanel() {
  if (!oglPanel_) {
    try {
      oglPanel_ = new TMyOglPanel(vexa, this);
    } catch (...) {
      oglPanel_ = nullptr;
      return;
    }
  }
  Wire_Input(oglPanel_);
  oglPanel_->SetVisible(false);
  oglPanel_->SetParent(softImage_->Parent());
  oglPanel_->SetBounds(softImage_->Left(), softImage_->Top(), layout_.viewAreaWidth, layout_.viewAreaHeight);
}

void TVexaAppForm::Free_OglPanel() {
  if (!oglPanel_) return;
  oglPanel_->SetParent(nullptr);
  delete oglPanel_;
  oglPanel_ = nullptr;
}

TGLSurface* TVexaAppForm::OglSurface() {
  if (!oglPanel_) return nullptr;
  oglPanel_->HandleNeeded();
  TGLPanel* gl = oglPanel_->GLPanel();
  if (!gl) return nullptr;
  std::string why;
  if (!gl->Realized() && !gl->Realize(&why)) {
    std::fprintf(stderr, "vexa: OpenGL is not available (%s); the software view is used\n", why.c_str());
    return nullptr;
  }
  return gl->Context() ? &gl->Context()->Main() : nullptr;
}

void TVexaAppForm::FormPaint() {
  if (!vexa) return;
  if (startup_.startupMode == startupOpenFile) startupRunPending_ = 1;
  if (OglRequests().start == 1) OglRequests().start = 2;
  OglRequests().redraw = 1;
}

void TVexaAppForm::MyIdleHandler() {
  if (SessionEndRequested()) {
    // A box or dialog that runs modally has callers below it that still use
    // the core: it is cancelled first, and the close follows once they
    // have returned.
    if (TForm* modal = Application->ModalForm()) {
      modal->SetModalResult(mrCancel);
      return;
    }
    ClearSessionEnd();
    LogOff();
    return;
  }
  if (!vexa) return;
  if (firstShowing_) {
    firstShowing_ = 0;
    if (ToolPaletteDlg) ToolPaletteDlg->Set_Parent(toolPalettePanel_);
    UpdateMenuItems();
    Show();
    if (ToolPaletteDlg) ToolPaletteDlg->Show();
    vexa->Dialogs().Open_Special_Page(0);
    FormResize();
    // The window is on the screen: what waits for the first paint may go.
    FormPaint();
  } else if (ToolPaletteDlg && ToolPaletteDlg->GetVisible() && vexa->currentModel->layerTreeDlg &&
             !vexa->Dialogs().LayerTreeDlg_Get_Parent()) {
    // The work area's layer-tree window lives in the tool palette, over the
    // Layer Edit palette's Layers tab.
    vexa->Dialogs().LayerTreeDlg_Set_Parent(ToolPaletteDlg->Get_Handle());
    vexa->Dialogs().LayerTreeDlg_Set_Top(30);
    vexa->Dialogs().LayerTreeDlg_Set_Left(8);
    if (LayerEditDlg && !vexa->Dialogs().Is_LayerEditDlg_Covered()) vexa->Dialogs().LayerTreeDlg_Show();
    if (LayerEditDlg) LayerEditDlg->UpdateMenuItems();
  }
  vexa->Dialogs().MainForm_Close_Pages();
  // A page that came or went in the tool palette opens or closes its column.
  if (Palette_Shown() != toolPalettePanel_->Visible()) FormResize();
  if (MainForm) MainForm->Scroll_Back_After_Page();
  const std::string caption = CaptionText();
  if (Caption() != caption.c_str()) SetCaption(caption.c_str());
  if (OglRequests().start > 1) {
    MainForm_Start_OGL(*vexa);
    OglRequests().start = 0;
    if (vexa->openGLStarted && vexa->set.render.useOgl) vexa->Render().MainForm_OGL_ClearScene();
  }
  // A paint of the view, or a command that left its redraw to this pass.
  if (OglRequests().redraw || vexa->redrawPending) {
    if (vexa->currentModel->avMode < kAvPlaying) {
      if (vexa->currentModel->firstDXF)
        vexa->Render().MainForm_OGL_RenderScene();
      else
        vexa->Render().MainForm_OGL_ClearScene();
    }
    OglRequests().redraw = 0;
    vexa->redrawPending = 0;
  }
  if (startup_.startupMode == startupOpenFile && startupRunPending_) Run_OneFile();
  if (vexa && vexa->Prefs().helpIntroPending == 1) Handle_Startup_Messages();
}

void TVexaAppForm::Handle_Startup_Messages() {
  // Once the window is up with its palette, and never over another box.
  if (startup_.startupMode != startupNormal || !Application->HasDisplay() || !ToolPaletteDlg ||
      !ToolPaletteDlg->GetVisible() || Application->ModalForm())
    return;
  TPrefsPart& prefs = vexa->Prefs();
  // Shown once in a run, whatever the answer.
  prefs.helpIntroPending = 2;
  if (vexa->Dialogs().Do_MsgHelpDlg() > 0 && vexa) {
    vexa->Prefs().helpIntroPending = 0;
    vexa->Ui().Init_HtmlHelp();
  }
}

void TVexaAppForm::Run_OneFile() {
  startup_.startupMode = startupNormal;
  startupRunPending_ = 0;
  vexa->cursorLocked = 0;
  if (startup_.startupFileName.empty()) {
    vexa->aka_MessageBox("The file's path is too long.", "Open", MB_ICONERROR);
    return;
  }
  my_strcpy(vexa->inputPath, sizeof vexa->inputPath, startup_.startupFileName.c_str());
  std::string output;
  if (NoShow_Output_Path(*vexa, startup_.startupFileName, &output))
    my_strcpy(vexa->outputPath, sizeof vexa->outputPath, output.c_str());
  vexa->Set_importFlag();
  // Read as an Open with the name given: the user is there, so the readers
  // may ask and every problem shows in the program's message box.
  vexa->Io().givenInputPath = 1;
  vexa->Io().Do_Master_Read();
  vexa->Io().givenInputPath = 0;
  if (vexa->currentModel->firstDXF) {
    vexa->View().aka_Open_Viewer();
    vexa->View().aka_View_3D();
  }
  UpdateMenuItems();
}

void TVexaAppForm::FilmstripTimerTimer() {
  if (!vexa || !Filmstrip_Tick_Allowed(*vexa)) return;
  vexa->Render().filmstripTick = 1;
  if (!vexa->Render().oglPickFlag) {
    vexa->Render().MainForm_OGL_RenderScene();
    vexa->Render().filmstripTick = 0;
  }
}

void TVexaAppForm::FormCloseQuery(bool& canClose) {
  if (!canClose || !vexa) return;
  if (vexa->set.app.exitPromptMsg || vexa->helpMode) {
    int withData = 0;
    for (int i = 0; i < vexa->workAreaCount; ++i) withData += vexa->workAreas[i].firstDXF ? 1 : 0;
    const char* product = "Vexamorph 3D";
    if (withData == 1)
      my_sprintf(vexa->msgText, sizeof vexa->msgText,
                 "1 document(window) contains mesh data.\n\nDo you want to shutdown %s?\n", product);
    else if (withData > 1)
      my_sprintf(vexa->msgText, sizeof vexa->msgText,
                 "%d documents(windows) contain mesh data.\n\nDo you want to shutdown %s?\n", withData, product);
    else
      my_sprintf(vexa->msgText, sizeof vexa->msgText, "Do you want to shutdown %s?", product);
    my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, "Shutdown the program");
    vexa->msgStyle = 4;
    vexa->msgNoDisplayAgain = 0;
    const bool offerChoice = !vexa->helpMode;
    if (vexa->Do_MsgBoxDlg(offerChoice ? 1 : 0) != 1) canClose = false;
    if (!vexa) return;
    if (offerChoice) vexa->set.app.exitPromptMsg = vexa->msgNoDisplayAgain ? 0 : 1;
  }
  if (!canClose || !vexa) return;
  Ask_Secondary_Monitors();
  Close_vexa();
}

// Windows last seen on a secondary monitor: should they start on the primary
// one next time? The answers are preferences, saved as the core closes.
void TVexaAppForm::Ask_Secondary_Monitors() {
  TVexaBase& v = *vexa;
  const char* product = "Vexamorph 3D";
  struct TAskedWindow {
    const char* name;  // null: the main window
    int& primary;
    int& askAgain;
    int notShownYet, onPrimary;
  } windows[] = {
      {nullptr, v.set.win.mainForm_PrimaryMonitor, v.set.win.mainForm_MonitorMsg, 0, monitorData_.primary},
      {"'Adjust Lights and Materials' dialog box", v.set.win.oglLightsDlg_PrimaryMonitor, v.set.win.oglLightsDlg_MonitorMsg,
       v.dialogFirstShow[0], v.dialogPlace[0]},
      {"'Measure and Cameras' dialog box", v.set.win.measureDlg_PrimaryMonitor, v.set.win.measureDlg_MonitorMsg, v.dialogFirstShow[1],
       v.dialogPlace[1]},
      {"'Cameras' dialog box", v.set.win.camerasDlg_PrimaryMonitor, v.set.win.camerasDlg_MonitorMsg, v.dialogFirstShow[2],
       v.dialogPlace[2]},
  };
  for (TAskedWindow& w : windows) {
    if (!w.askAgain || w.onPrimary || w.notShownYet) continue;
    char question[200];
    if (w.name) {
      my_sprintf(v.msgText, sizeof v.msgText, "The %s is displayed on a secondary monitor.\n\n", w.name);
      my_sprintf(question, sizeof question,
                 "Do you want the %s to startup on the PRIMARY monitor the text time you use %s?\n", w.name, product);
    } else {
      my_sprintf(v.msgText, sizeof v.msgText, "%s is displayed on a secondary monitor.\n\n", product);
      my_sprintf(question, sizeof question,
                 "Do you want %s to startup on the PRIMARY monitor the next time you run it?\n", product);
    }
    my_strcat(v.msgText, sizeof v.msgText, question);
    my_strcpy(v.msgTitle, sizeof v.msgTitle, "Secondary Monitor In Use");
    v.msgStyle = 4;
    v.msgNoDisplayAgain = 0;
    w.primary = v.Do_MsgBoxDlg(1) == 1 ? 1 : 0;
    w.askAgain = v.msgNoDisplayAgain ? 0 : 1;
  }
}

void TVexaAppForm::Close_vexa() {
  if (!vexa || closing_) {
    Hide();
    return;
  }
  closing_ = true;
  GetWindowParameters();
  if (endProcessAtClose_) End_Process(*vexa);
  filmstripTimer_->SetEnabled(false);
  // The window hides only after the core let go of its OpenGL names: hiding
  // it first would take the rendering context with it.
  vexa->Close_vexabase();
  delete vexa;
  vexa = nullptr;
  Hide();
  closing_ = false;
}

void TVexaAppForm::GetWindowParameters() {
  if (!vexa) return;
  // A minimised or maximised window keeps the normal placement stored before.
  const TWindowState state = WindowState();
  if (state == wsNormal) {
    vexa->set.win.mainWindowLeft = Left();
    vexa->set.win.mainWindowTop = Top();
    vexa->set.win.mainWindowWidth = Width();
    vexa->set.win.mainWindowHeight = Height();
  }
  vexa->set.win.mainWindowState = state == wsMaximized ? 2 : state == wsMinimized ? 1 : 0;
}

void TVexaAppForm::LogOff() {
  Close_vexa();
  Application->Terminate(0);
}

void Install_Session_End_Handlers() {
  struct sigaction action {};
  action.sa_handler = OnSessionEnd;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

int Run_Main_Window(const TStartupCommand& startup) {
  if (!Application->OpenDisplay()) {
    std::fprintf(stderr, "vexa: no display can be opened (is DISPLAY set?)\n");
    return 1;
  }
  TFormsUi ui;
  SetVexaUi(&ui);
  Register_All_Forms();
  Install_Session_End_Handlers();
  auto* form = new TVexaAppForm(Application, startup);
  // A Cameras form that is never shown: its set-up gives a work area holding
  // only its own camera the roaming cameras.
  if (vexa) new TCamerasDialog(form);
  if (!vexa) {
    Dialogs().MessageBox("Vexamorph 3D could not start: not enough memory.", "Vexamorph 3D", MB_OK | MB_ICONERROR);
    delete form;
    SetVexaUi(nullptr);
    return 1;
  }
  // The signal only marks the request, which the idle handler answers; the
  // timer makes sure an idle pass follows.
  auto* logOffPoll = new TTimer(form);
  logOffPoll->SetInterval(kLogOffPollMs);
  logOffPoll->OnTimer = [](TObject*) {};
  Application->MainForm = form;
  form->EndProcessAtClose();
  form->Show();
  Application->Run();
  logOffPoll->SetEnabled(false);
  delete form;
  SetVexaUi(nullptr);
  return 0;
}
