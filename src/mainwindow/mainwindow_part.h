// The core's main-window input routing: the application message hook, the
// view's mouse routing and the picks in the OpenGL view, with the close
// requests of the tool pages that the main form acts on, the display panel's
// choice, the filmstrip timer and the flag that asks the menu refresh to
// recolour the work-area captions.
#pragma once

struct MSG;
class TControl;
class TVexaBase;
struct tag_DXF_LAYER;
struct tag_POYNT;
struct tag_VIEW_CAMERA;

class TMainWindowPart {
public:
  explicit TMainWindowPart(TVexaBase& core);
  TMainWindowPart(const TMainWindowPart&) = delete;
  TMainWindowPart& operator=(const TMainWindowPart&) = delete;

  TVexaBase& core;

  // ---- display panel and filmstrip timer (the model's hooks call the panel's choice and the stop) ----
  void MainForm_SelectDisplayPanel();
  void StartFilmstripTimer();
  void StopFilmstripTimer();
  // A work area gained or lost its model, or the fonts changed: the menu
  // refresh recolours the work-area captions and clears it.
  int workAreaRecolour = 0;

  // ---- message hook -------------------------------------------------------------------------------
  int f1HelpRequest = 0;          // F1 was pressed; the menu refresh consumes it
  int f1ShiftRequest = 0;         // ... with Shift held
  int wheelBlocked = 0;           // a modal dialog is open: the wheel does nothing
  int lastDoubleClickButton = 0;  // 0 none, 1 left, 2 right; rewritten for every mouse message
  // A drag given a control leaves its last button-up to that control.
  int rotateWithControl = 0, zoomWithControl = 0, panWithControl = 0;
  int dragFromButton = 0;  // a camera speed button started the drag
  // Set while the Create Avatar page waits for the modifiers, and its stop request.
  int avatarShiftHeld = 0, avatarCtrlHeld = 0, avatarStopRequest = 0;
  void MainForm_AppMessage(MSG& message, bool& handled);
  // The hook's key stages while the work area holds a model; the camera is the
  // one current when the message arrived.
  void Model_Keys(MSG& message, bool& handled, tag_VIEW_CAMERA* camera);
  void Tool_Key(unsigned key, tag_VIEW_CAMERA* camera);
  void Keypad_Camera_Step(unsigned key, tag_VIEW_CAMERA* camera);

  // ---- view mouse routing ---------------------------------------------------------------------------
  int noMenuUpdate = 0;      // a press, release or double click is being handled
  int swallowNextClick = 0;  // a double click during a drag: the next press and release go
  int rightPressX = 0, rightPressY = 0;
  int hoverShown = 0, hoverX = 0, hoverY = 0;  // the status bar names the layer under the pointer
  // A page that picks layers by clicking is open (avatar, layer name, layer
  // delete, transfer, plane extrusion); the vertex-colour and cloud-vertex
  // pages' pick mode (0 single vertex, 1 drag box, 2 lasso).
  int pickLayersByClick = 0;
  int vertexLassoPickMode = 0;
  int mainFormFontsApplied = 0;
  // Close requests of the tool pages, set by each page's leave action; the
  // main form deletes the pages that asked (the layer edit and elevation
  // pages use discardLayerEditPage and discardElevationPage, the modify-quads,
  // Measure and Cameras windows their own switches).
  int rotateDlgCloseRequest = 0, scaleDlgCloseRequest = 0, joinDlgCloseRequest = 0, snapDlgCloseRequest = 0;
  int ghostDlgCloseRequest = 0, makeLakeDlgCloseRequest = 0, layerNameDlgCloseRequest = 0;
  int transferDlgCloseRequest = 0, layerDeleteDlgCloseRequest = 0, objectDlgCloseRequest = 0;
  int avatarDlgCloseRequest = 0, extrudeStlPlaneDlgCloseRequest = 0, oglLightsDlgCloseRequest = 0;
  int createUVDlgCloseRequest = 0, slideDlgCloseRequest = 0, addTriangleDlgCloseRequest = 0;
  int vertexColorsDlgCloseRequest = 0, deleteCloudVertsDlgCloseRequest = 0;
  // What the display offers, read at set-up: a palette display, the number of
  // colours, and the palette's own counts (0 on a true-colour display).
  int paletteDisplay = 0, displayColours = 0, displayNumColors = 0, displaySizePalette = 0, displayNumReserved = 0;
  void MainForm_FormMouseDown(int button, int x, int y);
  void MainForm_FormMouseUp(int button, int x, int y);
  void MainForm_FormMouseMove(int x, int y);
  void MainForm_FormMouseDoubleClick();
  int MainForm_DoMouseWheel(int keys, int delta, int x, int y);
  void Set_mouseWheelBlockFlag();
  void MainForm_FormKeyDown(unsigned short& key);
  void MainForm_FormKeyUp(unsigned short& key);
  void MainForm_FormShortCut(unsigned short key, bool& handled, int overPanel);
  // button: 0 left, 1 right, 2 middle; control: the pressed control or null.
  void MainForm_StartRotateCamera(int button, int fromButton, TControl* control);
  void MainForm_StartZoomCamera(int button, int fromButton, TControl* control);
  void MainForm_StartPanCamera(int button, int fromButton, TControl* control);

  // ---- picks in the OpenGL view -------------------------------------------------------------------
  // Set up empty only: clearing it whole would cost fresh pages at start-up.
  char pickStatusText[32768];
  tag_DXF_LAYER* firstPickSlot = nullptr;
  tag_DXF_LAYER* secondPickSlot = nullptr;
  void MainForm_IdentifyLayer(int x, int y, int mode);
  void MainForm_TurnOffLayer(int x, int y);
  void MainForm_FindJoinDXF(int x, int y, int shift);
  void MainForm_ModifyQuads_FindPolygon(int x, int y);
  void MainForm_OGL_Find_ObjPivotPoint(int x, int y);
  void MainForm_OGL_Set_ObjPivotPoint(tag_POYNT oldPivot);
  void MainForm_Set_DEM_Boundary(int x, int y);
  void MainForm_Align_Reset_Surfaces(int x, int y);
  void MainForm_TriSpecial_Reset_Surfaces(int x, int y);
  // The status text of a picked layer: name, totals, texture and tag.
  void Format_Layer_Status(const tag_DXF_LAYER* layer, char* text, int size);
};
