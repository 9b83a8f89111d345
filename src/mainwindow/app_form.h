// The main window: menus, tool bars, status row, the view (software image
// and OpenGL panel) and the hooks that finish start-up and carry out the
// core's requests when the message queue runs empty.
#pragma once

#include <string>
#include <vector>

#include "mainwindow/cmdline.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/layout.h"
#include "model/records.h"
#include "platform/vcl/forms.h"
#include "ui/main_form.h"

class TMainMenu;
class TPanel;
class TGLSurface;
class TVexaBase;

class TVexaAppForm : public TForm, public IVexaAppForm, public IOglHost {
 public:
  // Builds the controls, then the core (set-up); `vexa` stays null when the
  // core could not be made.
  TVexaAppForm(TComponent* owner, const TStartupCommand& startup);
  ~TVexaAppForm() override;

  // IVexaAppForm
  TForm* Form() override { return this; }
  TImage* SoftImage() override { return softImage_; }
  TStatusBar* StatusBar1() override { return statusBar_; }
  TScrollBar* DemHScroll() override { return demHScroll_; }
  TScrollBar* DemVScroll() override { return demVScroll_; }
  TSpeedButton* ContextHelp1() override;
  TEdit* CameraDistance() override;
  TEdit* CameraFieldOfView() override;
  TControl* ToolbarControl(const char* name) override;
  TWinControl* MsgXR() override { return msgXR_; }
  TMyOglPanel* OglPanel() override { return oglPanel_; }
  void FormResize() override;
  void AssignFont() override;
  void SetButtonLook() override;
  void SetButtonEnabledVisibleState() override;
  void SetMenuEnabledVisibleState() override;
  void UpdateMenuItems() override;
  void SetImportMenuLabels() override;
  void Display_ShiftCtrl() override;
  void Update_RotationMessages() override;
  void ShowSeqFileName() override;
  void AvButtonEnabled(int enable) override;
  void DocumentButtonsEnabled(int mode) override;
  void Show_demScrollbars() override;
  void Hide_demScrollbars() override;
  void Set_demHScroll_Position(int position) override;
  void Set_demVScroll_Position(int position) override;
  void Create_OglPanel() override;
  void Free_OglPanel() override;
  // IOglHost
  TGLSurface* OglSurface() override;
  TTimer* FilmstripTimer() override { return filmstripTimer_; }

  // One idle pass: finishes start-up and carries out the core's requests.
  void MyIdleHandler();
  void FormPaint();
  // The close query: the shutdown question, then the core is closed.
  void FormCloseQuery(bool& canClose);
  // Stores the placement and closes the core; safe to call twice.
  void Close_vexa();
  // The close ends the process: it frees nothing the process's end frees
  // (a large model took seconds to free).
  void EndProcessAtClose() { endProcessAtClose_ = true; }
  void GetWindowParameters();
  // The stored placement and window state, fitted to the monitor.
  void Place_Window();
  // The close asks about each window last seen on a secondary monitor.
  void Ask_Secondary_Monitors();
  const tag_MONITOR_DATA& MonitorRecord() const { return monitorData_; }
  void SetMonitorRecord(const tag_MONITOR_DATA& m) { monitorData_ = m; }
  int PlacedWidth() const { return placedWidth_; }
  int PlacedHeight() const { return placedHeight_; }
  // The session ends (SIGTERM, SIGHUP): the core is closed without questions.
  void LogOff();
  // The caption for the current work area.
  std::string CaptionText() const;
  TMainMenu* MainMenu() const { return menu_; }
  // The context-help button's handler; the hint hook shows the long hint.
  void ContextHelp1Click(TObject* sender);
  void DisplayHint(TObject* sender);

  // Input of the view and the form (form_input.cpp).
  void FormMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TShiftState shift, int x, int y);
  void FormMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void FormKeyDown(WORD& key, TShiftState shift);
  void FormKeyUp(WORD& key, TShiftState shift);
  // Every key of the window: the core steers a roaming camera with some.
  void FormShortCut(TWMKey& message, bool& handled);
  void Set_ShiftCtrl(TShiftState shift);
  void Set_WorkArea_Document_Down();
  // The application's message hook: the core filters every message first.
  void AppMessage(MSG& message, bool& handled);
  // The form's own messages: the help link's connection notice (1026).
  void WndProc(MSG& msg) override;
  // After the user moved or resized the window: fitted to its monitor.
  void WMExitSizeMove();
  // The pointer is over the OpenGL panel (the roaming keys go to the view).
  int mouseOverView = 0;
  const TMainLayout& LastLayout() const { return layout_; }

 private:
  void Build_Menus();
  void Build_Controls();
  void Form_Setup();
  void Bind_Menu_Handlers();
  void Run_OneFile();
  // The one-time notice of a first start: the help manual's box.
  void Handle_Startup_Messages();
  void FilmstripTimerTimer();
  // Binds the view's and the form's mouse, key and window events (form_input.cpp).
  void Wire_Input(TControl* view);

  TStartupCommand startup_;
  int startupRunPending_ = 0;
  int firstShowing_ = 1;
  bool closing_ = false;
  bool endProcessAtClose_ = false;
  TMainMenu* menu_ = nullptr;
  TImage* softImage_ = nullptr;
  TStatusBar* statusBar_ = nullptr;
  TScrollBar *demHScroll_ = nullptr, *demVScroll_ = nullptr;
  TPanel *shiftPanel_ = nullptr, *ctrlPanel_ = nullptr, *altPanel_ = nullptr;
  TPanel *msgXR_ = nullptr, *msgYR_ = nullptr, *msgZR_ = nullptr;
  TPanel *toolbarUpper_ = nullptr, *toolbarLower_ = nullptr, *toolPalettePanel_ = nullptr;
  TPanel *toolbarVertical1_ = nullptr, *toolbarVertical2_ = nullptr;
  TMyOglPanel* oglPanel_ = nullptr;
  TTimer* filmstripTimer_ = nullptr;
  TMainLayout layout_;
  tag_MONITOR_DATA monitorData_{};
  int placedWidth_ = 0, placedHeight_ = 0;
};

struct TDisplayCaps;
// The colour count a display of so many bits per pixel (times planes) shows.
int Display_Colour_Count(int bitsTimesPlanes);
void Store_Display_Caps(TVexaBase& core, const TDisplayCaps& caps);

// Files dropped on the window, in the drop's order: each one recognised
// replaces the model before it; one not recognised is reported by the
// identifier and skipped.
void Drop_Files(TVexaBase& core, const std::vector<std::string>& files);

// SIGTERM and SIGHUP end the session: the next idle pass closes the core
// without questions, once no modal box is left running.
void Install_Session_End_Handlers();

// Runs the program with its window; returns the exit status.
int Run_Main_Window(const TStartupCommand& startup);
