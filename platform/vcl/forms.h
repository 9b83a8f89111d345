// Forms, timers and the application object with its message loop.
//
// Every input, whether it comes from the display or from the simulation
// interface, becomes a message with Windows numbers (MSG) that the
// application's OnMessage hook sees first, also inside modal loops; then the
// target control's WndProc turns it into VCL events. Long operations poll
// the queue through platform/win32/messages.h; on a display a pump moves the
// toolkit's pending events into that queue without running any handler.
#pragma once

#include <map>
#include <vector>

#include "platform/vcl/stdctrls.h"

class TMainMenu;
struct TRect;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;

// A key press as the form's shortcut event sees it.
struct TWMKey {
  UINT Msg;
  WORD CharCode;  // the virtual-key code
  LPARAM KeyData;
};
using TShortCutEvent = std::function<void(TWMKey& Msg, bool& Handled)>;

class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);  // restarts the count
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);        // false stops at once
  TNotifyEvent OnTimer;

private:
  friend class TApplication;
  void arm();
  unsigned interval_ = 1000;
  bool enabled_ = true;
  bool ticking_ = false;
  double due_ = 0;
};

// Size limits of a window; 0 leaves a side unlimited.
struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
};

struct TScrollRange {
  int Range = 0;     // content extent; 0 = no bar
  int Position = 0;
};

class TForm : public TWinControl {
public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  TControlKind Kind() const override { return ckForm; }

  // Docking: a form with a parent lives inside that control; a null parent
  // makes it a top-level window again. Controls, state and handlers stay.
  void SetParent(TWinControl* p) override;
  void SetVisible(bool v) override;
  void SetBounds(int l, int t, int w, int h) override;
  void SetCaption(const String& v) override;

  void Show();  // visible and brought to the front; OnShow on every showing
  void Hide() { SetVisible(false); }
  // Runs the form modally and returns its modal result (mrOk = 1). A test
  // script registered for the form's class answers instead of the user.
  int ShowModal();
  // Called once a modal run has shown the form (its OnShow done), before
  // the user or a test script answers it.
  virtual void ModalShown() {}
  bool Modal() const { return modalLevel_ > 0; }
  // Asks OnCloseQuery, then OnClose (hide by default; free for the main form
  // ends the application). A modal form gets mrCancel.
  void Close();
  // Frees the form once the messages for it now queued are handled.
  void Release();
  // The close box or the window manager asked to close the window (WM_CLOSE):
  // a modal form presses its Cancel, Close or No button when it has one.
  void CloseRequested();
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; }

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v) { borderStyle_ = v; Changed(); }
  unsigned BorderIcons() const { return borderIcons_; }  // empty: no close box
  void SetBorderIcons(unsigned v) { borderIcons_ = v; Changed(); }
  // A sizeable top-level window keeps the size it was given unless it has
  // constraints: a form that lays its controls out on every resize sets a
  // minimum, and the user may then resize and maximise it.
  const TSizeConstraints& Constraints() const { return constraints_; }
  void SetConstraints(const TSizeConstraints& c) { constraints_ = c; Changed(); }
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle v) { formStyle_ = v; Changed(); }
  TPosition Position = poDesigned;
  bool KeyPreview = false;

  // Maximised fills the work area of the window's monitor; minimised
  // iconifies the window and keeps its bounds. Back to normal, the form
  // takes the bounds it had before it left the normal state. With a display
  // the window manager's own maximise and iconify count too.
  TWindowState WindowState() const;
  void SetWindowState(TWindowState s);
  // The state last set, whatever the window manager did since.
  TWindowState RequestedWindowState() const { return windowState_; }

  // With AutoScroll the form scrolls when its client is smaller than the
  // extent of its controls (the designed size). A shown top-level form on a
  // display never reaches past the work area of its monitor, the window
  // manager's frame included: a larger one is made to fit and scrolls.
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v) { autoScroll_ = v; Changed(); }
  TScrollRange HorzScrollBar() const;
  TScrollRange VertScrollBar() const;
  void SetHorzScrollPosition(int v);
  void SetVertScrollPosition(int v);
  // For the window side: a scroll position the program asked for since the
  // last call (then true, once).
  bool TakeScrollRequest(int& x, int& y);
  void ScrollExtent(int& w, int& h) const;  // what the controls need
  // The client less the scroll bars that show, and how far it scrolls.
  void SeenClient(int& w, int& h) const;
  void ScrollLimits(int& x, int& y) const;
  // Scrolls the least that brings the control (one of this form's, docked
  // forms between included), or the part of it given in its own
  // coordinates, into sight; one larger than the client shows from its top
  // left corner.
  void ScrollInView(const TControl* c, const TRect* part = nullptr);
  static constexpr int kScrollBarSize = 16;  // the thickness of its scroll bars
  // A control of this form kept in sight as the form scrolls down and up:
  // it stays inside the seen client (on its bottom edge while its place
  // lies below, on its top edge while above) over the controls it then
  // lies on; across it scrolls as the others do. For a bar that must stay
  // in reach in a window smaller than its content.
  void KeepInSight(TControl* c);
  bool KeptInSight(const TControl* c) const;
  // Where the control's top lies in the seen client with the form scrolled
  // down by `y`: its place less `y`, kept inside for a control kept in sight.
  int SeenTop(const TControl* c, int y) const;

  TWinControl* ActiveControl() const;

  // The menu bar shown at the top of the window (not owned; null: none).
  // With a menu the client area starts below the bar.
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* m);
  int ClientHeight() const override;
  static constexpr int kMenuBarHeight = 25;

  // Files dropped on the window arrive as WM_DROPFILES (wParam: an HDROP
  // the receiver reads with DragQueryFileA and frees with DragFinish).
  bool AcceptFiles() const { return acceptFiles_; }
  void SetAcceptFiles(bool v) { acceptFiles_ = v; Changed(); }
  std::function<void(TObject* Sender, const std::vector<String>& Files)> OnDropFiles;

  // Context help: the topic of this form's control whose window is
  // `window`, or -1 when none is; the form shows it itself on the release
  // (WM_LBUTTONUP). The default knows no topics.
  virtual int ContextSensitiveHelp(int message, HWND window) { (void)message; (void)window; return -1; }

  TNotifyEvent OnShow, OnHide, OnResize, OnDestroy, OnPaint, OnActivate;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  // After the user ends moving or resizing the window (debounced).
  TNotifyEvent OnExitSizeMove;
  // Every key press in the window (docked forms included) before the
  // control with the focus sees it; Handled uses the key up.
  TShortCutEvent OnShortCut;

  void WndProc(MSG& msg) override;
  // The window was moved or resized by the user (the toolkit reports each
  // step; the end notification follows once the steps stop).
  void UserMovedOrResized(int l, int t, int w, int h);
  // Milliseconds without move steps after which the end notification comes.
  static constexpr int kExitSizeMoveDelayMs = 250;

protected:
  void KeyDownDefault(WORD key, TShiftState shift) override;

private:
  friend class TApplication;
  void clampScroll();
  void fitWorkArea();
  bool fitting_ = false;
  int modalResult_ = mrNone;
  int modalLevel_ = 0;
  TBorderStyle borderStyle_ = bsSizeable;
  unsigned borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle formStyle_ = fsNormal;
  TSizeConstraints constraints_;
  bool autoScroll_ = false;
  int scrollX_ = 0, scrollY_ = 0;
  bool scrollAsked_ = false;
  std::vector<const TControl*> kept_;
  bool released_ = false;
  bool acceptFiles_ = false;
  TMainMenu* menu_ = nullptr;
  TTimer* sizeMoveTimer_ = nullptr;
  TWindowState windowState_ = wsNormal;
  int normalBounds_[4] = {0, 0, 0, 0};
  bool normalKept_ = false;
};

class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;

  // Opens the display once; false (and the application stays a pure model)
  // when headless is set or no display can be opened. Nothing else opens it.
  bool OpenDisplay();
  bool HasDisplay() const;
  bool Headless = false;

  TForm* MainForm = nullptr;
  String Title;
  String Hint;  // the hint of the control under the mouse, "short|long"
  bool ShowHint = true;

  // While on, every mouse message not handled by OnMessage is first offered
  // to the ContextSensitiveHelp of the form holding the windowed control
  // under the pointer; an answer of 0 or more discards the message.
  bool ContextHelpMode = false;

  TIdleEvent OnIdle;       // once each time the queue runs empty
  TMessageEvent OnMessage; // every input message first; Handled discards it
  TNotifyEvent OnHint;     // Hint changed

  // Runs the loop until Terminate or a WM_QUIT; returns the quit code.
  int Run();
  void Terminate(int code = 0);
  bool Terminated() const { return terminated_; }
  int ExitCode() const { return exitCode_; }
  void ResetTerminated() { terminated_ = false; exitCode_ = 0; }
  // One pass: deliver a message or due timers, else idle once and wait.
  void HandleMessage();
  // Delivers everything queued now (display events included), runs due
  // timers; no idle, no waiting.
  void ProcessMessages();
  // Safe from any thread: queues the message and wakes the loop.
  static void PostMessage(HWND target, UINT message, WPARAM w, LPARAM l);

  // Delivers one message as the loop does: OnMessage, then the target.
  // Returns true when the message was used up (the toolkit's widget must
  // not see the input too).
  bool Dispatch(MSG& msg, bool nativeFollows = false);
  // Whether the message Dispatch delivered last went through to the
  // window's default handling: no hook, shortcut or control used it up (a
  // key that did reaches the menu bar).
  bool LastReachedDefault() const { return reachedDefault_; }
  // During a delivery that the toolkit's widget handles afterwards, controls
  // leave the default action (inserting a typed character...) to it.
  bool NativeFollows() const { return nativeFollows_; }
  // A control took the input; the widget does not get it.
  void ConsumeInput() { consumed_ = true; }

  // Test hook: ShowModal of a form of this class calls the script instead
  // of running a loop. The script acts through the simulation interface and
  // returns the modal result (0: the form's own ModalResult, else mrCancel).
  using TModalScript = std::function<int(TForm& form)>;
  void SetModalScript(const String& className, TModalScript script);
  void ClearModalScripts() { scripts_.clear(); }

  // Keyboard focus and the control under the mouse (for hints).
  TWinControl* Focused() const;
  void SetFocused(TWinControl* c);
  TControl* HintControl() const;
  void SetHintControl(TControl* c);
  TForm* ModalForm() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }
  // The control that got the last button press keeps the mouse until release.
  TControl* Capture() const;
  void SetCapture(TControl* c) { capture_ = c; }

  // Forgets everything a test left behind (queue, scripts, hooks, focus,
  // installed dialog and pointer fakes, screen cursor, clipboard).
  void ResetForTests();

  // Seconds on a steady clock.
  static double Now();

private:
  friend class TTimer;
  friend class TForm;
  bool fireDueTimers();
  double nextTimerDue() const;
  void waitForInput(double seconds);
  void controlGone(TControl* c);
  friend class TControl;
  int runModal(TForm& f);
  bool inputBlocked(const MSG& msg, TControl* target) const;
  bool offerShortCut(const MSG& msg, TControl* target);
  bool dispatchOne(MSG& msg, bool nativeFollows, bool& reachedDefault);

  bool terminated_ = false;
  int exitCode_ = 0;
  bool idleDone_ = false;
  uint64_t dispatched_ = 0;  // messages delivered, also those the display handed over at once
  uint64_t idleMark_ = 0;    // dispatched_ when idle last ran
  bool nativeFollows_ = false;
  bool consumed_ = false;
  bool reachedDefault_ = false;
  std::vector<TTimer*> timers_;
  std::map<std::string, TModalScript> scripts_;
  std::vector<TForm*> modalStack_;
  TWinControl* focused_ = nullptr;
  TControl* hintControl_ = nullptr;
  TControl* capture_ = nullptr;
};

extern TApplication* Application;

// The window a message for this control belongs to: the control itself
// when it is windowed, else its nearest windowed parent (speed buttons and
// labels have none of their own).
TWinControl* WindowOf(TControl* c);
// Registers the window as a target for dropped files.
void DragAcceptFiles(HWND window, BOOL accept);
