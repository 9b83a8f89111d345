// The core's interface-framework members: press-and-drag value buttons and
// the values they change, context help, and the link to the help program.
// Only the interface framework, the dialogs with value buttons or help
// topics, and the main window's input routing use them.
#pragma once

struct MSG;
class TControl;
class TIPC_Thread;
class TVexaBase;
struct _TEventData;
struct tag_DXF_LAYER;

// Opens the page in the desktop's browser. When no opener can be started
// the user is told so, with the address; the answer is false then.
bool Open_Web_Page(const char* address);

class TUiPart {
public:
  explicit TUiPart(TVexaBase& core);
  TUiPart(const TUiPart&) = delete;
  TUiPart& operator=(const TUiPart&) = delete;

  TVexaBase& core;

  // ---- press-and-drag value buttons --------------------------------------------------------
  // One drag at a time. Positions are screen pixels; the rectangle is left,
  // right, top, bottom (the view's wheel test reads it too).
  int scrollButtonId = 0;  // 0 none, else 1-104
  int viewLeftDown = 0, viewRightDown = 0, viewMiddleDown = 0;
  int scrollLastX = 0, scrollLastY = 0;
  int scrollPressX = 0, scrollPressY = 0;
  int scrollRect[4] = {};
  int scrollCentreX = 0, scrollCentreY = 0;
  int scrollRightHalf = 0;
  int scrollMoved = 0;
  void ScrollButton_Capture(TControl* button, int mode);
  void Do_ScrollButton_Move();
  void Do_ScrollButton_Stop();
  void ScrollButton_Release();
  void Check_ScrollButton_CursorPosition();
  // Horizontal travel since the last counted move (which it becomes); 0 for a
  // move without horizontal travel, which counts for nothing.
  int ScrollButton_Travel();

  // The values the buttons change.
  int rgbValue[3] = {};      // colour being edited, 0-255
  int rgbHold = 0;           // 1 during the first two calls of an all-channels step
  int colorTableEntry = 0;   // elevation colour table 0-255, DXF colour map 0-334
  int lightShininess = 0, lightFraction = 0;  // 0-255
  int lightPosition[3] = {};                  // -100 to 100
  int layerOneComponent = 0;                  // 0-255
  int layerDxfColor = 1;                      // 1-255
  double objectAxisLength[3] = {};
  double moveOrigin[3] = {};
  int objectBoxRebuild = 0;
  int worldAxes = 0;
  int avatarJointSwitch = 0;
  int avatarStageNumber = 0;
  tag_DXF_LAYER* createUVLayer = nullptr;  // the layer the UV page works on

  void General_ScrollButton_Move();
  void General_ScrollButton_Stop();
#define VEXA_SCROLL_HANDLERS(X) \
  X(AvatarDlg) X(BackgroundDlg) X(CamerasDlg) X(CreateUVDlg) X(DemColorsDlg) X(DxfColorsDlg) X(LayerEditDlg) \
  X(ModifyQuadsDlg) X(ObjectDlg) X(OglLightsDlg) X(PrefsDlg) X(RotateDlg) X(ScaleDlg) X(SeqInOutDlg) X(SlideDlg) \
  X(StageDlg)
#define VEXA_DECLARE_SCROLL_HANDLER(dlg) \
  void dlg##_ScrollButton_Move();        \
  void dlg##_ScrollButton_Stop();
  VEXA_SCROLL_HANDLERS(VEXA_DECLARE_SCROLL_HANDLER)
#undef VEXA_DECLARE_SCROLL_HANDLER
  void RotateDlg_DoRotation(double angle);
  void ScaleDlg_DoScale(double amount);

  // ---- help requests and the help program --------------------------------------------------
  // Help-ready switch: 1 while the help program is known to run or the link is
  // connected. (helpLinkState, declared with the core's help state.)
  char htmlHelpPath[260] = {};     // the program folder + "vexa.chm"
  char vexaHelpPath[260] = {};     // the program folder + "vexa_help"
  char programFolder[260] = {};    // where the program lies, with a trailing '/'
  int Does_HtmlHelp_File_Exist();
  int Does_Vexa_Help_File_Exist();
  void Go_To_HtmlHelp_File_Download();
  void Init_HtmlHelp();
  void Uninit_HtmlHelp();
  bool Is_HtmlHelp_Message_Waiting(MSG& message, bool& handled);
  void MainForm_DoHelpContext(int topic);
  void Close_HtmlHelp_Popup();
  void IPC_Client_MakeCurrent();
  void IPC_Client_Create();
  void IPC_Client_Free();
  void IPC_Client_FormMouseMove(int shift, int x, int y);
  void IPC_Client_FormMouseDown(int button, int shift, int x, int y);
  void IPC_Client_FormResize();
  void IPC_Client_OnConnect(TIPC_Thread* sender, bool connected);
  void IPC_Client_OnSignal(TIPC_Thread* sender, const _TEventData& data);
  void IPC_Client_UpdateStatusBar(MSG& message);
  // Sends the outgoing record when the link is up and the monitor accepts help
  // requests; otherwise keeps it pending for message 1026.
  void Send_Help_Request();

  // ---- context help ----------------------------------------------------------------------------
  int helpPopupRequested = 0;
  // Context help started by F1 ends with the first topic it is asked for.
  int helpOnePick = 0;
  void StartContextHelp();
  void StopContextHelp();
  void MainForm_DoContextSensitiveHelp(int topic);
  // Asks the help program for the topic's popup below the pointer.
  void Request_Help_Popup(int topic);
  void Process_ContextSensitiveHelp_Message(MSG& message, bool& handled);
};
