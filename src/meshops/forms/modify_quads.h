// The "Modify Quads" tool page: its controls as plain values and the
// handlers that act on the core, so the page's logic runs and is tested
// without a window; the window side (modify_quads_page.h) shows the values
// and calls the handlers.
#pragma once

#include <string>
#include <vector>

class TVexaBase;
struct tag_DXF_LAYER;

class TModifyQuadsDialog {
public:
  explicit TModifyQuadsDialog(TVexaBase* core);

  // ---- controls ----
  std::string TriQuadNormalAngle, TriQuadEdgeAngle;
  std::string QuadBendDegrees, QuadBentCount;
  std::string TotalPolygonsAll, TotalQuadsAll, TotalQTrianglesAll;
  std::string TotalPolygonsSelected, TotalQuadsSelected, TotalQTrianglesSelected;
  std::string EditVertexX, EditVertexY, EditVertexZ, VertexStepEdit;
  bool ModeTriangle = false, ModeQuad = false, ModeVertex = false;
  bool VertexStep[5] = {};  // 0.001, 0.01, 0.1, 1.0, the edit
  bool LightAsTriangles = false, ShowBentOnly = false;
  bool LockAllDown = false, LockSelectedDown = false;
  bool LocalWorldSwitchDown = false, PickSolidWireDown = false, OtherSolidWireDown = false;
  bool MakeQuadsAllEnabled = false, DeleteQuadsAllEnabled = false;
  bool MakeQuadsSelectedEnabled = false, DeleteQuadsSelectedEnabled = false;
  std::vector<std::string> LayersComboItems;
  int LayersComboIndex = -1;

  // ---- page state ----
  int lockAll = 1, lockSelected = 1;
  int stepChoice = 4;
  double customStep = 5;  // the fifth step, typed
  int layerIndex = -1;

  // ---- operations ----
  void Form_Setup();
  void SetLayersComboBox();
  void ClearLayersComboBox();
  void ReplaceLayer(tag_DXF_LAYER* layer);
  void Set_Total_Polygons();
  void ShowTriQuadAngles();
  // An angle typed: 0 between normals, 1 between edges.
  void TakeTriQuadAngle(int which, double degrees);
  void ShowVertexValues();
  void ClearVertexValues();
  void Show_Quad_Bend_Degrees();
  void Show_Bent_Count();
  void Set_All_Radio_Buttons();
  void UpdateButtonStates();
  // The picked vertex moved to `to` on one axis, as typed.
  void MoveVertexAxis(int axis, double to);
  void GetVertexStep5();
  void TakeVertexStep(double step);
  void PageClose();
  // The help topic of a control by name, or -1; shown in help mode instead of acting.
  static int HelpTopic(const char* control);
  void DoContextSensitiveHelp(int topic);

  // ---- handlers (each does nothing but show its topic in help mode) ----
  void ResetTriQuadNormalAngleClick();
  void ResetTriQuadEdgeAngleClick();
  void MakeQuadsAllClick();
  void DeleteQuadsAllClick();
  void MakeQuadsSelectedClick();
  void DeleteQuadsSelectedClick();
  void LockAllClick(bool down);
  void LockSelectedClick(bool down);
  void FreeQuadClick();
  void MakePlanarClick();
  void MakeConnectedPlanarClick();
  void PolygonHideClick();
  void PolygonUnhideClick();
  void LayersComboClick(int index);
  void ModeTriangleClick();
  void ModeQuadClick();
  void ModeVertexClick();
  void LightAsTrianglesClick(bool checked);
  void ShowBentOnlyClick(bool checked);
  void VertexStepClick(int choice);  // 1 to 5
  // Moves the picked vertex by the work area's move deltas (set by the
  // vertex buttons through the core's value-button machinery).
  void DoVertexTranslation();
  void OKClick();

private:
  // True when the click is for help or toolbar placement and must not act.
  bool Intercepted(const char* control);
  // The four Make and Delete buttons of the "All Layers" and "Selected Layer" groups.
  void Quad_Button(const char* control, bool make, bool selectedLayer);

  TVexaBase* core_;
};
