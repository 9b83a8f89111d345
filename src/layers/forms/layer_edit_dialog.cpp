/*
 * Builds the Layer Edit palette and keeps its controls in step with the current model. The
 * constructor creates the controls by name, wires their handlers and ends with Form_Setup, which
 * fills in the starting state. Clicks go out to the core's commands, while typed values pass
 * through the number boxes into the picked vertex, the adjusted layer, the grid or a step. In the
 * other direction, Facts takes a snapshot of the model, and the rule tables turn it into which
 * controls are shown, enabled or pressed. Two pieces of shared state matter throughout: settingUp
 * keeps handlers quiet while controls are being filled, and the remembered choices let
 * Set_All_Radio_Buttons put the palette back after a click in help mode.
 */
#include "layers/forms/layer_edit_dialog.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <iterator>
#include <string>
#include <utility>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_settings.h"
#include "model/storage_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "layers/layers_part.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/records.h"
#include "io/forms/form_common.h"
#include "layers/layer_pages.h"
#include "layers/layertree.h"
#include "mainwindow/click_handlers.h"
#include "layers/forms/form_name.h"
#include "platform/vcl/formbuild.h"
#include "render/render_settings.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// The index is the digit in the radio's name, VertexStep0 to VertexStep4. Form_Setup searches the
// same table to find the radio for the current step, so values and captions must change together.
constexpr double kVertexSteps[5] = {0.0001, 0.001, 0.01, 0.1, 1.0};

// The Edit tab's tool buttons: name, caption, hint, toggle (stays down),
// and the click handler's menu item, control or command whose command a
// click runs (null: the one of the button's own name).
struct TPaletteToolButton {
  const char *name, *caption, *hint;
  bool toggle;
  // Needed where the button's name differs from the name its click is bound under: "DeleteVertex"
  // runs "DeleteVertexEdge", while "WeldVerts" leaves this null and is bound under its own name.
  const char* runs = nullptr;
};
// The order is the order on the palette, six to a row, so inserting a row shifts all the buttons
// after it. The names are also the keys by which the rules and pressed states find the buttons.
const TPaletteToolButton kPaletteToolButtons[] = {
    {"EditPoints", "Edit", "Start/Stop edit points", true},
    {"WeldVerts", "Weld", "Weld vertices on all layers", false},
    {"DragBox", "Box", "Use drag box to select vertices", true},
    {"PickPoint", "Pick", "Pick vertex", true},
    {"DragPoint", "Drag", "Drag vertex", true},
    {"PickEdge", "Edge", "Pick edge", true},
    {"NewEdge", "+Edge", "Add new edge", true},
    {"PickAll", "All", "Pick all vertices", false},
    {"DeleteVertex", "Del", "Delete vertex", false, "DeleteVertexEdge"},
    {"DivideEdge", "Div", "Divide edge", false},
    {"DivideEdgePlusSlide", "DivS", "Divide edge into two edges and move new vertex along vertex for original edge",
     false},
    {"DivideEdgePlusSnap", "DivP", "Divide edge followed by vertex snap for new vertex", false},
    {"EdgeSlide", "Slide", "Move first selected vertex along vector for edge", false},
    {"PointSnap", "Snap", "Snap to vertex", false},
    {"RotateGroup", "Rot", "Rotate group", false},
    {"ScaleGroup", "Scale", "Scale group", false},
    {"EditFlipX", "FlipX", "Flip on X axis", false, "FlipX"},
    {"EditFlipY", "FlipY", "Flip on Y axis", false, "FlipY"},
    {"EditFlipZ", "FlipZ", "Flip on Z axis", false, "FlipZ"},
    {"TapeMeasure", "Tape", "Measure the distance between two points in the 3D model", false},
    {"AddTriangle", "Tri", "Create a new triangle by specifying its three vertices", false},
    {"ReduceVertices", "Red", "Reduce number of vertices in outline", false},
    {"LocalWorldSwitch", "L/W", "Switch between using  local or world axis system for translations and rotations",
     true, "Cm_Edit_Local_World_Axis_Switch"},
    {"PickSolidWire", "S/W", "Display selected layer as solid or wireframe", true, "Cm_Edit_Pick_Solid_Wire"},
    {"OtherSolidWire", "OS/W", "Display other layers as solid or wireframe", true, "Cm_Edit_Other_Solid_Wire"},
    {"JoinPolylines", "Join", "Join closed DXF polylines", false},
    {"ExtrudeKeyboard", "ExtK", "Extrude outline (keyboard control)", false},
    {"ExtrudeMouse", "ExtM", "Extrude outline (mouse control)", false},
    {"EditSwitch", "B/O", "Switch to bevels or outlines", false, "SwitchBevelsOutlines"},
    {"DisplayGrid", "Grid", "Display grid", true},
    {"SnapToGrid", "SnapG", "Snap to grid", true},
    {"UseUpperFaces", "UF", "Use upper faces", true},
    {"UseUpperBevels", "UB", "Use upper bevels", true},
    {"UseLowerFaces", "LF", "Use lower faces", true},
    {"UseLowerBevels", "LB", "Use lower bevels", true},
    {"DivideExtrusion", "DivE", "Divide extrusion into multiple layers", true},
    {"MoveBevelZero", "Zero", "Move bevel zero", false},
    {"OpenOutline", "Open", "Open outline", false},
    {"CloseOutline", "Close", "Close outline", false},
    {"PickGhost", "PGh", "Pick ghost outline", false, "PickGhostOutline"},
    {"UseGhost", "Ghost", "Use ghost outline", true, "UseGhostOutline"},
    {"EditOkay", "Do", "Do extrusion now", false, "ExtrudeNow"},
    {"UndoVerticesSelected", "USV", "Reset selected vertices to original coordinate values", false},
    {"UndoVerticesLayer", "UVL", "Reset all vertices on selected layer to original coordinate values", false},
    {"UndoVerticesAllLayers", "UVAL", "Reset vertices on all layers to original coordinate values", false},
};

// The Layers tab's buttons: name, caption, hint, command, topic.
struct TPaletteLayerButton {
  const char *name, *caption, *hint, *command;
};
// The command text is compared in Layer_Command; a new row needs a branch there too, or its button
// does nothing.
const TPaletteLayerButton kPaletteLayerButtons[] = {
    {"ChangeLayerName", "Name", "Edit layer names", "Cm_Layers_Change_Name"},
    {"TransferLayer", "Move", "Transfer layers", "Cm_Layers_Transfer"},
    {"CheckAllLayers", "All", "Select all layers for output and viewing", "Cm_Layers_Check_All"},
    {"ClearAllLayers", "None", "Deselect all layers for output and viewing", "Cm_Layers_Clear_Checks"},
    {"InvertAllLayers", "Flip", "Change selected layers to deselected and vice versa", "Cm_Layers_Invert_Checks"},
    {"DeleteLayers", "Del", "Delete layers", "Cm_Layers_Delete"},
};

// Covers the combos, edit boxes, step radios and the "Scale Children" box, found by window in
// ContextSensitiveHelp. The buttons are absent because they bring up their topics through their
// own click handlers.
const TFormTopic kPaletteTopics[] = {
    {"AlignLayersCombo", 1},    {"EditListCombo", 99},        {"EditLayersCombo", 100},  {"TypeEdit", 101},
    {"GridSize", 102},          {"EditPointX", 104},          {"EditPointY", 104},       {"EditPointZ", 104},
    {"VertexEdit", 794},        {"EdgeEdit", 795},            {"TriangleEdit", 796},     {"TotalVerticesEdit", 1274},
    {"TotalEdgesEdit", 1276},   {"TotalTrianglesEdit", 1278}, {"TotalPolygonsEdit", 1279}, {"TotalQuadsEdit", 1400},
    {"TotalQTrianglesEdit", 1401}, {"TotalLayersEdit", 1402}, {"VertexStep0", 1409},     {"VertexStep1", 1409},
    {"VertexStep2", 1409},      {"VertexStep3", 1409},        {"VertexStep4", 1409},     {"VertexStep5", 1409},
    {"VertexStepEdit", 1409},   {"PointCountEdit", 1504},     {"AdjustChildren", 1355},  {"AdjustStepEdit", 1354},
    {"AdjustStep0", 1354},      {"AdjustStep1", 1354},        {"AdjustStep2", 1354},     {"AdjustStep3", 1354},
    {"AdjustStep4", 1354},      {"AdjustStep5", 1354},
};
}  // namespace

// The Application owns the form, so Set_Free_Form_Name looks for a free name among the
// Application's components.
IVexaForm* Make_LayerEdit_Form(int) { return new TLayerEditDialog(Application); }

void Register_LayerEdit_Form() {
  RegisterDialogForm("LayerEditDlg", Make_LayerEdit_Form);
}

// The order matters: Find works by name, so controls must exist before they are wired, and
// Form_Setup comes last because it touches nearly all of them.
TLayerEditDialog::TLayerEditDialog(TComponent* owner) : TVexaDialog<ILayerEditDialog>(owner) {
  Set_Free_Form_Name(this, "LayerEditDialog");
  SetCaption("Layer Edit");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetBounds(0, 0, 270, 680);
  // A row holds kind, name, caption, hint, parent, left, top, width and height; the sheets leave
  // out the bounds. The names are what Find and the rule tables use, so renaming a control means
  // changing them there as well.
  BuildControls(this, {
      {ckPageControl, "LayerEditPageControl", "", "", "", 0, 0, 270, 680},
      {ckTabSheet, "LayersSheet", "Layers", "", "LayerEditPageControl"},
      {ckTabSheet, "EditSheet", "Edit", "", "LayerEditPageControl"},
      // Layers tab: the layer-tree window is docked above these, at the top.
      {ckPanel, "TotalsPanel1", "", "", "LayersSheet", 2, 450, 258, 25},
      {ckLabel, "T1Label", "T1", "", "TotalsPanel1", 2, 4, 18, 16},
      {ckEdit, "TotalTrianglesEdit", "", "Number of triangles on all layers", "TotalsPanel1", 20, 2, 64, 21},
      {ckLabel, "VLabel", "V", "", "TotalsPanel1", 88, 4, 14, 16},
      {ckEdit, "TotalVerticesEdit", "", "Number of vertices on all layers", "TotalsPanel1", 104, 2, 64, 21},
      {ckLabel, "ELabel", "E", "", "TotalsPanel1", 172, 4, 14, 16},
      {ckEdit, "TotalEdgesEdit", "", "Number of edges on all layers", "TotalsPanel1", 188, 2, 66, 21},
      {ckPanel, "TotalsPanel2", "", "", "LayersSheet", 2, 476, 88, 25},
      {ckLabel, "LLabel", "L", "Number of layers being displayed", "TotalsPanel2", 2, 4, 14, 16},
      {ckEdit, "TotalLayersEdit", "", "Number of layers selected for display", "TotalsPanel2", 18, 2, 66, 21},
      {ckPanel, "TotalsPanel3", "", "", "LayersSheet", 2, 502, 258, 25},
      {ckLabel, "PLabel", "P", "", "TotalsPanel3", 2, 4, 14, 16},
      {ckEdit, "TotalPolygonsEdit", "", "Number of polygons (Q + T2) on all layers", "TotalsPanel3", 18, 2, 66, 21},
      {ckLabel, "QLabel", "Q", "", "TotalsPanel3", 88, 4, 14, 16},
      {ckEdit, "TotalQuadsEdit", "", "Number of quads on all layers", "TotalsPanel3", 104, 2, 64, 21},
      {ckLabel, "T2Label", "T2", "", "TotalsPanel3", 172, 4, 18, 16},
      {ckEdit, "TotalQTrianglesEdit", "", "Number of triangles (that are not used in quads) on all layers",
       "TotalsPanel3", 190, 2, 64, 21},
      {ckGroupBox, "AlignGroup", "Align Surface Normals (Flip Polygons)", "", "LayersSheet", 0, 528, 262, 100},
      {ckSpeedButton, "AlignActivate", "", "Start/Stop align surface normals", "AlignGroup", 8, 20, 28, 28},
      {ckComboBox, "AlignLayersCombo", "", "", "AlignGroup", 40, 24, 214, 21},
      {ckGroupBox, "TriDivideGroup", "Triangle Divide", "", "LayersSheet", 0, 528, 262, 100},
      {ckGroupBox, "ReduceGroup", "Reduce Polygons", "", "LayersSheet", 0, 528, 262, 100},
      {ckGroupBox, "TriRelocationGroup", "Triangle Relocation", "", "LayersSheet", 0, 528, 261, 100},
      {ckGroupBox, "TriFractureGroup", "Triangle Fracture", "", "LayersSheet", 0, 528, 262, 100},
      {ckGroupBox, "TriDeleteGroup", "Triangle Delete", "", "LayersSheet", 0, 528, 262, 100},
      // Edit tab.
      {ckPanel, "PetPanel", "", "", "EditSheet", 8, 0, 246, 25},
      {ckLabel, "TLabel", "T", "", "PetPanel", 2, 4, 10, 16},
      {ckEdit, "TriangleEdit", "", "", "PetPanel", 14, 2, 66, 21},
      {ckLabel, "PVLabel", "V", "", "PetPanel", 84, 4, 10, 16},
      {ckEdit, "VertexEdit", "", "", "PetPanel", 96, 2, 66, 21},
      {ckLabel, "PELabel", "E", "", "PetPanel", 166, 4, 10, 16},
      {ckEdit, "EdgeEdit", "", "", "PetPanel", 178, 2, 64, 21},
      {ckComboBox, "EditListCombo", "", "", "EditSheet", 8, 4, 246, 21},
      {ckComboBox, "EditLayersCombo", "", "", "EditSheet", 8, 30, 246, 21},
      {ckEdit, "TypeEdit", "", "", "EditSheet", 8, 56, 150, 21},
      {ckEdit, "PointCountEdit", "", "", "EditSheet", 162, 56, 92, 21},
      {ckLabel, "XLabel", "X", "", "EditSheet", 4, 84, 10, 16},
      {ckEdit, "EditPointX", "", "X Coordinate", "EditSheet", 16, 82, 68, 21},
      {ckLabel, "YLabel", "Y", "", "EditSheet", 88, 84, 10, 16},
      {ckEdit, "EditPointY", "", "Y Coordinate", "EditSheet", 100, 82, 68, 21},
      {ckLabel, "ZLabel", "Z", "", "EditSheet", 172, 84, 10, 16},
      {ckEdit, "EditPointZ", "", "Z Coordinate", "EditSheet", 184, 82, 70, 21},
      {ckPanel, "VertexPanel", "", "", "EditSheet", 4, 108, 254, 74},
      {ckSpeedButton, "VertexScrollX", "<X>", "Scroll Button: Translate along the X axis", "VertexPanel", 4, 2, 36,
       22},
      {ckSpeedButton, "VertexScrollY", "<Y>", "Scroll Button: Translate along the Y axis", "VertexPanel", 42, 2, 36,
       22},
      {ckSpeedButton, "VertexScrollZ", " <Z>", "Scroll Button: Translate along the Z axis", "VertexPanel", 80, 2,
       36, 22},
      {ckEdit, "GridSize", "", "Enter grid size", "VertexPanel", 170, 2, 80, 21},
      {ckRadioButton, "VertexStep0", "0.0001", "Set increment to 0.0001", "VertexPanel", 4, 28, 64, 17},
      {ckRadioButton, "VertexStep1", "0.001", "Set increment to 0.001", "VertexPanel", 70, 28, 58, 17},
      {ckRadioButton, "VertexStep2", "0.01", "Set increment to 0.01", "VertexPanel", 130, 28, 52, 17},
      {ckRadioButton, "VertexStep3", "0.1", "Set increment to 0.1", "VertexPanel", 186, 28, 46, 17},
      {ckRadioButton, "VertexStep4", "1.0", "Set increment to 1.0", "VertexPanel", 4, 50, 46, 17},
      {ckRadioButton, "VertexStep5", "", "Use increment from edit box", "VertexPanel", 70, 50, 18, 17},
      {ckEdit, "VertexStepEdit", "", "Enter increment and press 'enter' key", "VertexPanel", 92, 48, 90, 21},
      {ckGroupBox, "ToolGroup", "Tools", "", "EditSheet", 4, 186, 254, 228},
      {ckSpeedButton, "AdjustLayerStart", "Adjust", "Click this button to activate the controls for adjusting layers",
       "EditSheet", 4, 420, 70, 24},
      {ckGroupBox, "AdjustGroup", "Adjust Layers", "", "EditSheet", 4, 448, 254, 142},
      {ckSpeedButton, "PivotLayer", "Pivot", "Change pivot point for layer", "AdjustGroup", 6, 18, 58, 22},
      {ckSpeedButton, "MoveLayer", "Move", "Move layer to new position", "AdjustGroup", 66, 18, 58, 22},
      {ckSpeedButton, "RotateLayer", "Rotate", "Rotate layer about pivot point", "AdjustGroup", 126, 18, 58, 22},
      {ckSpeedButton, "ScaleLayer", "Scale", "Scale layer about pivot point", "AdjustGroup", 186, 18, 58, 22},
      {ckSpeedButton, "AdjustLayerOkay", "OK", "Accept all changes and close these controls", "AdjustGroup", 6, 44, 58,
       22},
      {ckSpeedButton, "AdjustLayerCancel", "Cancel", "Ignore changes and close these controls", "AdjustGroup", 66, 44,
       58, 22},
      {ckSpeedButton, "AdjustLayerZeroAll", "Zero All", "Zero changes on all layers", "AdjustGroup", 126, 44, 58, 22},
      {ckSpeedButton, "AdjustLayerZeroOne", "Zero", "Zero changes on selected layer", "AdjustGroup", 186, 44, 58, 22},
      // The four press-and-drag buttons take the row at y 70 (adjust_group.cpp).
      {ckCheckBox, "AdjustChildren", "Scale Children", "", "AdjustGroup", 156, 72, 94, 17},
      {ckRadioButton, "AdjustStep0", "0.0001", "Set increment to 0.0001", "AdjustGroup", 6, 96, 64, 17},
      {ckRadioButton, "AdjustStep1", "0.001", "Set increment to 0.001", "AdjustGroup", 72, 96, 58, 17},
      {ckRadioButton, "AdjustStep2", "0.01", "Set increment to 0.01", "AdjustGroup", 132, 96, 52, 17},
      {ckRadioButton, "AdjustStep3", "0.1", "Set increment to 0.1", "AdjustGroup", 188, 96, 46, 17},
      {ckRadioButton, "AdjustStep4", "1.0", "Set increment to 1.0", "AdjustGroup", 6, 118, 46, 17},
      {ckRadioButton, "AdjustStep5", "", "Use increment from edit box", "AdjustGroup", 72, 118, 18, 17},
      {ckEdit, "AdjustStepEdit", "", "Enter increment and press 'enter' key", "AdjustGroup", 92, 116, 90, 21},
      {ckGroupBox, "ClipboardGroup", "Clipboard", "", "EditSheet", 4, 594, 254, 52},
      {ckSpeedButton, "ClipboardCopy", "Copy", "Copy selected layers to the layer clipboard", "ClipboardGroup", 6, 20,
       46, 24},
      {ckSpeedButton, "ClipboardPaste", "Paste", "Paste layers from the layer clipboard", "ClipboardGroup", 54, 20,
       46, 24},
      {ckSpeedButton, "ClipboardMove", "Move", "Paste and move layers from the layer clipboard", "ClipboardGroup", 102,
       20, 46, 24},
      {ckSpeedButton, "ClipboardReplace", "Repl", "Replace layers with the layer clipboard", "ClipboardGroup", 150, 20,
       46, 24},
      {ckSpeedButton, "ClipboardDelete", "Clear", "Empty the layer clipboard", "ClipboardGroup", 198, 20, 46, 24},
  });
  // Has to run before Form_Setup: Set_All_Radio_Buttons looks up controls such as "TriDivideCombo"
  // and "ReduceStep10", which are not among the rows above.
  Build_Tool_Groups();
  TWinControl* layers = Find<TWinControl>("LayersSheet");
  // The layer buttons sit under the docked layer-tree window.
  int x = 2;
  // Six buttons, 37 apart from x = 2, leave x at 224, where the Tree button takes the last place
  // and ends at 260.
  for (const TPaletteLayerButton& b : kPaletteLayerButtons) {
    auto* button = new TSpeedButton(this);
    button->SetName(b.name);
    button->SetCaption(b.caption);
    button->SetHint(b.hint);
    button->SetParent(layers);
    button->SetBounds(x, 422, 36, 24);
    const std::string command = b.command;
    button->OnClick = [this, command](TObject*) { Layer_Command(command.c_str()); };
    x += 37;
  }
  auto* tree = new TSpeedButton(this);
  tree->SetName("ShowTreeView1");
  tree->SetCaption("Tree");
  tree->SetHint("View layer hierarchy");
  tree->SetParent(layers);
  tree->SetBounds(x, 422, 36, 24);
  // A toggle group with a single member that may also be up makes the button an on/off switch,
  // whose Down state ShowTreeView1Click and FormShow read.
  tree->SetGroupIndex(71);
  tree->SetAllowAllUp(true);
  tree->OnClick = [this](TObject*) { ShowTreeView1Click(); };
  // Edit tab: the tool buttons, six to a row; each runs its menu command.
  TWinControl* tools = Find<TWinControl>("ToolGroup");
  // Speed buttons that share a group release one another, so each toggle gets its own number. The
  // 17 toggles of the table take 81 to 97, which stays below the 100 where the later loop starts
  // counting.
  int i = 0, group = 80;
  for (const TPaletteToolButton& b : kPaletteToolButtons) {
    auto* button = new TSpeedButton(this);
    button->SetName(b.name);
    button->SetCaption(b.caption);
    button->SetHint(b.hint);
    button->SetParent(tools);
    // Button 7 ("PickAll", counting from 0) lands in column 1 of row 1, at 45, 44. The 45 buttons
    // fill eight rows, the last ending at 18 + 7 * 26 + 24 = 224 in a group 228 high, so there is
    // room for three more but not for a ninth row.
    button->SetBounds(4 + (i % 6) * 41, 18 + (i / 6) * 26, 40, 24);
    if (b.toggle) {
      button->SetGroupIndex(++group);
      button->SetAllowAllUp(true);
    }
    // The callback is there for help mode: the click has already flipped a toggle, and the restore
    // sets it back to the model's state.
    Bind_Click_Row(button, b.runs ? b.runs : b.name, [this] { Help_Mode_Restore(); });
    ++i;
  }
  // Looks up the group, its buttons, its check box and its step radios, all of which come from the
  // rows above.
  Build_Adjust_Group();
  // The palette's clipboard buttons run the Clipboard menu's commands.
  const std::pair<const char*, const char*> commandButtons[] = {
      {"ClipboardCopy", "CopyLayersToClipboard"},       {"ClipboardPaste", "PasteLayersFromClipboard"},
      {"ClipboardMove", "PasteMoveLayersFromClipboard"}, {"ClipboardReplace", "ReplaceLayersFromClipboard"},
      {"ClipboardDelete", "DeleteLayersFromClipboard"},  {"AlignActivate", "AlignActivate"}};
  for (const auto& [name, handler] : commandButtons)
    Bind_Click_Row(Find<TSpeedButton>(name), handler, [this] { Help_Mode_Restore(); });
  // Every switch of the palette shows its state pressed: those the groups
  // left without a toggle group get one of their own.
  int toggleGroup = 100;
  // The default facts serve only to list the names; the pressed values are ignored here. Buttons
  // that already have a group keep it, so the toggles numbered above are not regrouped.
  for (const auto& [name, down] : Palette_Down_States(TPaletteFacts{}))
    if (auto* b = Find<TSpeedButton>(name.c_str()); b && b->GroupIndex() == 0) {
      b->SetGroupIndex(toggleGroup++);
      b->SetAllowAllUp(true);
    }
  Wire_Step_Group("VertexStep", "the vertex step", [this](int k) { VertexStepClick(k); });
  // The vertex buttons step or drag through the core's value-button machinery.
  const char* vertexButtons[3] = {"VertexScrollX", "VertexScrollY", "VertexScrollZ"};
  // The ids 49 to 51 follow directly on the adjust buttons' 45 to 48. They must not overlap,
  // because AdjustLayerChange tells its own buttons from others by that number. Without a core the
  // buttons stay unwired.
  for (int k = 0; k < 3; ++k)
    if (vexa)
      Wire_Value_Button(Find<TSpeedButton>(vertexButtons[k]), *vexa, 49 + k, 1410 + k,
                        [this](int topic) { DoContextSensitiveHelp(topic); });
  // The typed values act on Return and when left changed; the three boxes
  // then show the vertex or the layer's values, not the text typed.
  for (const char* axis : {"X", "Y", "Z"}) {
    const std::string box = std::string("EditPoint") + axis;
    // Any one of the three boxes triggers a read of the whole point, so the handler ignores the
    // number passed to it. The range is open here; Adjust_Box_Ranges narrows it to 0 or more while
    // layers are being scaled.
    Acting_Number_Box(this, box.c_str(), axis, Any_Number(), [this](double) { Take_Typed_Point(); });
    Number_Box_Used_Once(this, box.c_str(), axis, Any_Number());
  }
  Acting_Number_Box(this, "GridSize", "the grid size", Any_Number(), [this](double) { Take_Grid_Size(); });
  Text_Box(this, "TriRelocationEdit");
  // A page without an OK: its boxes act at once.
  Number_Boxes_Confirm_With(this, "");
  // The combos act on a click, and their handlers store the chosen index in rememberedCombo so
  // that it can be restored later.
  Find<TComboBox>("EditLayersCombo")->OnClick = [this](TObject*) { EditLayersComboClick(); };
  Find<TComboBox>("EditListCombo")->OnClick = [this](TObject*) { EditListComboClick(); };
  // These boxes only display counts and the pick state; no handler reads them back.
  for (const char* shown : {"TotalTrianglesEdit", "TotalVerticesEdit", "TotalEdgesEdit", "TotalLayersEdit",
                            "TotalPolygonsEdit", "TotalQuadsEdit", "TotalQTrianglesEdit", "TriangleEdit",
                            "VertexEdit", "EdgeEdit", "TypeEdit", "PointCountEdit"})
    Find<TEdit>(shown)->SetReadOnly(true);
  Find<TPageControl>("LayerEditPageControl")->OnChange = [this](TObject*) { PageChange(); };
  OnShow = [this](TObject*) { FormShow(); };
  // Comes last because it looks up controls from all the build steps above, and it switches
  // settingUp on while it fills them.
  Form_Setup();
}

// Passed to the bound buttons as their callback. Outside help mode it does nothing, so a normal
// click keeps the button state its command produced.
void TLayerEditDialog::Help_Mode_Restore() {
  if (vexa && vexa->helpMode) Set_All_Radio_Buttons();
}

// Sets the starting state. The step choices, the reduction step and the remembered tab are
// assigned before Set_All_Radio_Buttons runs, since that method copies them into the controls.
void TLayerEditDialog::Form_Setup() {
  // Held until the end so that checking a radio does not take a typed step. Set_All_Radio_Buttons
  // raises the flag too, but through TKeepValues, which puts back this 1 and not a 0.
  settingUp = 1;
  SetBounds(Left(), Top(), 270, 680);
  // The six tool groups lie on the same spot at y 528, so one at most may be visible; the palette
  // starts with the align group.
  for (const char* g : {"TriDivideGroup", "ReduceGroup", "TriRelocationGroup", "TriFractureGroup", "TriDeleteGroup"})
    Find<TControl>(g)->Hide();
  Find<TControl>("AlignGroup")->Show();
  Find<TControl>("EditListCombo")->Hide();
  // A starting choice only: SetAdjustLayerControls works out the real one from the mode's own step
  // when an adjust mode is entered.
  adjustStepChoice = 1;
  if (vexa)
    Find<TEdit>("AdjustStepEdit")
        ->SetText(vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 4, vexa->valueSteps.layerAdjust[0][1]).c_str());
  // Custom is assumed until a preset matches: a vertexStep of 0.01 gives choice 2, while 0.05
  // matches none and stays at 5. The tolerance allows for rounding in the stored step.
  vertexStepChoice = 5;
  // Set before Set_All_Radio_Buttons, which therefore checks "ReduceStep10".
  if (vexa) vexa->valueSteps.reductionStep = 10;
  if (vexa)
    for (int k = 0; k < 5; ++k)
      if (std::fabs(vexa->Meshops().vertexStep - kVertexSteps[k]) < 1e-6) {
        vertexStepChoice = k;
        break;
      }
  if (vexa)
    Find<TEdit>("VertexStepEdit")
        ->SetText(vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 6, vexa->Meshops().vertexStepCustom).c_str());
  Find<TControl>("TapeMeasure")->Hide();
  Find<TPageControl>("LayerEditPageControl")->SetActivePageIndex(1);
  // Kept in step with the page set just above, because PageChange returns to this tab when a tab
  // is clicked in help mode.
  rememberedTab_ = Find<TTabSheet>("EditSheet");
  SetTypeEdit();
  SetPointCountEdit();
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
  // Resets visibility and enabling for the current look, then applies the rules, so it settles
  // which tool buttons the user sees first.
  SetButtonEnabledVisibleState();
  Set_Total_PET_Edit();
  settingUp = 0;
}

// Makes the docked layer window agree with the Tree button each time the palette is shown. Without
// a model or its layer window there is nothing to match.
void TLayerEditDialog::FormShow() {
  TVexaBase* v = vexa;
  if (!v || !v->currentModel || !v->currentModel->layerTreeDlg) return;
  settingUp = 1;
  v->Storage().Get_Layer_Totals(v->currentModel->firstDXF);
  auto* tree = Find<TSpeedButton>("ShowTreeView1");
  TLayerTree* t = v->Layers().LayersTree();
  // With no layers in the tree the button is released first, so the branch that follows falls back
  // to the flat list instead of showing an empty tree.
  if (!t || !t->GetFirstNode()) tree->SetDown(false);
  if (tree->Down()) {
    v->Dialogs().LayerTreeDlg_LayersTree_Show();
    v->Dialogs().LayerTreeDlg_LayersList_Hide();
  } else {
    v->currentModel->layerTreeDlg->LayersTree_Hide();
    v->currentModel->layerTreeDlg->LayersList_Show();
  }
  // Follows the recount above, so that the totals boxes are filled after the layer totals have
  // been refreshed.
  Set_Total_PET_Edit();
  settingUp = 0;
}

// Keeps the layer window visible with the Layers tab and hidden with the other one.
void TLayerEditDialog::PageChange() {
  TVexaBase* v = vexa;
  auto* pages = Find<TPageControl>("LayerEditPageControl");
  if (v && v->helpMode) {
    // The page has already changed when this runs, so in help mode the switch is undone by going
    // back to the remembered tab.
    if (rememberedTab_) pages->SetActivePage(rememberedTab_);
    Set_All_Radio_Buttons();
    return;
  }
  rememberedTab_ = pages->ActivePage();
  // The layer window follows the tabs only while it has a parent; one without a parent is left
  // alone.
  if (v && v->currentModel->layerTreeDlg && v->Dialogs().LayerTreeDlg_Get_Parent()) {
    if (rememberedTab_ == Find<TTabSheet>("LayersSheet"))
      v->Dialogs().LayerTreeDlg_Show();
    else
      v->Dialogs().LayerTreeDlg_Hide();
  }
}

// 0 is the Layers tab and 1 the Edit tab; any other number leaves the page as it is. The
// remembered tab is updated here as well, so that this does not depend on PageChange being fired.
void TLayerEditDialog::SetPage(int page) {
  auto* pages = Find<TPageControl>("LayerEditPageControl");
  if (page == 0) pages->SetActivePage(Find<TTabSheet>("LayersSheet"));
  if (page == 1) pages->SetActivePage(Find<TTabSheet>("EditSheet"));
  rememberedTab_ = pages->ActivePage();
}

// Maps the text from kPaletteLayerButtons to a command by exact comparison; text that matches
// nothing runs nothing. Help mode is passed on to the command, and the palette is restored
// afterwards.
void TLayerEditDialog::Layer_Command(const char* command) {
  TVexaBase* v = vexa;
  if (!v) return;
  const std::string c = command;
  if (c == "Cm_Layers_Change_Name") v->Commands().Cm_Layers_Change_Name();
  if (c == "Cm_Layers_Transfer") v->Commands().Cm_Layers_Transfer();
  if (c == "Cm_Layers_Check_All") v->Commands().Cm_Layers_Check_All();
  if (c == "Cm_Layers_Clear_Checks") v->Commands().Cm_Layers_Clear_Checks();
  if (c == "Cm_Layers_Invert_Checks") v->Commands().Cm_Layers_Invert_Checks();
  if (c == "Cm_Layers_Delete") v->Commands().Cm_Layers_Delete();
  if (v->helpMode) Set_All_Radio_Buttons();
}

void TLayerEditDialog::ShowTreeView1Click() {
  TVexaBase* v = vexa;
  auto* button = Find<TSpeedButton>("ShowTreeView1");
  if (!v) return;
  if (v->helpMode) {
    // Read before the help call, because that call resets the palette's buttons. The click has
    // already flipped the button, so the opposite of this value is the state to return to.
    const bool down = button->Down();
    DoContextSensitiveHelp(kTopicShowTreeView);
    button->SetDown(!down);
    return;
  }
  if (v->customiseMode || !v->currentModel->layerTreeDlg) return;
  WLayerTreeDialog* t = v->currentModel->layerTreeDlg;
  // The tree and the list take turns in the same window: showing one is paired with hiding the
  // other, here as in FormShow.
  if (button->Down()) {
    t->LayersTree_Show();
    t->LayersList_Hide();
  } else {
    t->LayersTree_Hide();
    t->LayersList_Show();
  }
}

// Presets take effect even during set-up; the custom choice does not, since it would read the edit
// box.
void TLayerEditDialog::VertexStepClick(int choice) {
  TVexaBase* v = vexa;
  if (!v || v->helpMode) return;
  if (choice < 5) {
    vertexStepChoice = choice;
    v->Meshops().vertexStep = kVertexSteps[choice];
    return;
  }
  if (settingUp) return;
  // Set before the text is read: if the text is refused, the custom radio stays chosen while the
  // step in use does not change.
  vertexStepChoice = 5;
  // The typed increment, its size; text that is no number is named and the
  // step stays as it was.
  double typed = 0;
  if (!Take_Typed(this, "VertexStepEdit", typed)) return;
  // Stored apart from vertexStep so that a later click on a preset does not lose it. The sign is
  // dropped: -0.5 becomes a step of 0.5.
  v->Meshops().vertexStepCustom = std::fabs(typed);
  v->Meshops().vertexStep = v->Meshops().vertexStepCustom;
}

// Returns the topic of the control under the window for any message, but shows it on release of
// the left button alone. Callers can thus ask for a topic without bringing up help.
int TLayerEditDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kPaletteTopics, std::size(kPaletteTopics), window);
  if (topic > 0 && message == WM_LBUTTONUP && vexa && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

// Does nothing outside help mode, which lets handlers such as those of the adjust buttons call it
// on any click without testing first.
void TLayerEditDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa || !vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// Copies the stored state into the controls, never the other way round. That makes it the undo for
// clicks made in help mode, and it is why handlers must store a choice before this runs, or the
// choice is lost.
void TLayerEditDialog::Set_All_Radio_Buttons() {
  TKeepValues kept;
  // Stops the click handlers that checking a radio can trigger from changing steps. TKeepValues
  // puts the old value back at the end, so the call is fit to run inside Form_Setup.
  kept.Set(settingUp, 1);
  // Any choice outside 0 to 4 falls to the custom radio: -1 gives "VertexStep5", a name that
  // exists.
  const std::string step = "VertexStep" + std::to_string(vertexStepChoice >= 0 && vertexStepChoice <= 4 ? vertexStepChoice : 5);
  Find<TRadioButton>(step.c_str())->SetChecked(true);
  const std::string adjustStep = "AdjustStep" + std::to_string(adjustStepChoice >= 0 && adjustStepChoice <= 4 ? adjustStepChoice : 5);
  Find<TRadioButton>(adjustStep.c_str())->SetChecked(true);
  Find<TCheckBox>("AdjustChildren")->SetChecked(scaleChildren != 0);
  Set_Button_Down_State();
  // The slots of rememberedCombo are fixed by position: 0 is the edit list, 1 the edited layer, 2
  // the align layers, and 3 to 8 belong to the triangle and reduce groups. An index of -1 selects
  // nothing.
  Find<TComboBox>("EditListCombo")->SetItemIndex(rememberedCombo[0]);
  Find<TComboBox>("EditLayersCombo")->SetItemIndex(rememberedCombo[1]);
  Find<TComboBox>("AlignLayersCombo")->SetItemIndex(rememberedCombo[2]);
  Find<TComboBox>("TriDivideCombo")->SetItemIndex(rememberedCombo[3]);
  Find<TComboBox>("TriFractureCombo")->SetItemIndex(rememberedCombo[4]);
  Find<TComboBox>("TriDeleteCombo")->SetItemIndex(rememberedCombo[5]);
  if (vexa) {
    const int faces = vexa->set.edit.triDivideMode;
    // Values other than 0 and 1 show as "TriDivide6", so one radio of the three is checked
    // whatever is stored.
    Find<TRadioButton>(faces == 0 ? "TriDivide3" : faces == 1 ? "TriDivide4" : "TriDivide6")->SetChecked(true);
    Find<TCheckBox>("TriDividePrompt")->SetChecked(vexa->set.edit.triDividePrompt != 0);
    Find<TCheckBox>("TriFracturePrompt")->SetChecked(vexa->set.edit.triFracturePrompt != 0);
    Find<TCheckBox>("ShowTriDeleteUndo")->SetChecked(vexa->set.render.showTriDeleteUndo != 0);
    Find<TComboBox>("ReduceCombo")->SetItemIndex(rememberedCombo[6]);
    Find<TComboBox>("TriRelocationCombo1")->SetItemIndex(rememberedCombo[7]);
    Find<TComboBox>("TriRelocationCombo2")->SetItemIndex(rememberedCombo[8]);
    // A step other than 1, 10 or 100 is shown as "ReduceStep1000".
    const int reduceStep = vexa->valueSteps.reductionStep;
    Find<TRadioButton>(reduceStep == 1     ? "ReduceStep1"
                       : reduceStep == 10  ? "ReduceStep10"
                       : reduceStep == 100 ? "ReduceStep100"
                                           : "ReduceStep1000")
        ->SetChecked(true);
  }
}

// Takes over the font's name and leaves its size alone, since the controls are placed at fixed
// positions.
void TLayerEditDialog::AssignFont() {
  TVexaBase* v = vexa;
  if (v && v->dialogFont) {
    Font()->SetName(v->dialogFont->name);
    Find<TPageControl>("LayerEditPageControl")->Font()->SetName(v->dialogFont->name);
  }
}

// An edge preference that is off makes the button flat. The lookups are by name, so the buttons of
// both tables and of the adjust group must have been built before.
void TLayerEditDialog::SetButtonLook() {
  TVexaBase* v = vexa;
  if (!v) return;
  // Buttons with text follow the text preference; the tool and layer buttons
  // stand for pictures and follow the image preference.
  for (const char* n : {"VertexScrollX", "VertexScrollY", "VertexScrollZ", "AdjustLayerStart", "PivotLayer",
                        "MoveLayer", "RotateLayer", "ScaleLayer", "AdjustX", "AdjustY", "AdjustZ", "AdjustXYZ"})
    Find<TSpeedButton>(n)->SetFlat(!v->set.look.textButtonEdges);
  for (const TPaletteToolButton& b : kPaletteToolButtons) Find<TSpeedButton>(b.name)->SetFlat(!v->set.look.imageButtonEdges);
  for (const TPaletteLayerButton& b : kPaletteLayerButtons) Find<TSpeedButton>(b.name)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* n : {"AdjustLayerOkay", "AdjustLayerCancel", "AdjustLayerZeroAll", "AdjustLayerZeroOne"})
    Find<TSpeedButton>(n)->SetFlat(!v->set.look.imageButtonEdges);
  Find<TSpeedButton>("ShowTreeView1")->SetFlat(!v->set.look.imageButtonEdges);
}

// Gathers in one place what the rules and pressed states depend on, so they need no access to the
// model. Without a core or a model the default facts are returned. A rule that depends on
// something new needs its fact filled in here.
TPaletteFacts TLayerEditDialog::Facts() const {
  TPaletteFacts f;
  TVexaBase* v = vexa;
  if (!v || !v->currentModel) return f;
  const tag_OBJECT_DATA* m = v->currentModel;
  const TVexaBase::tag_AREA_UI& a = v->AreaUi(m);
  f.hasData = m->firstDXF != nullptr;
  f.inUseLayers = m->includedLayerCount;
  f.layerCount = m->layerCount;
  f.editMode = m->toolMode;
  f.objectPage = a.objectPageOpen != 0;
  f.stlPlanePage = a.surfaceExtrudeOpen != 0;
  f.demState = m->demActive;
  f.alignState = a.alignMode;
  f.triangleTool = m->triangleToolMode;
  f.legacyReduce = a.polygonReduceActive != 0;
  f.treeWindow = m->layerTreeDlg != nullptr;
  if (TLayerTree* t = v->Layers().LayersTree_Of(m)) f.treeNodes = t->Count();
  f.outlineChunks = m->extrudeDXF != nullptr;
  f.drawnWithGL = v->set.render.useOgl != 0;
  f.viewOpen = m->viewOpen != 0;
  f.joinable = m->joinDXF != nullptr && m->joinDXFCount > 0;
  f.outlineReady = m->OutlinesHeld != 0;
  f.extrudeDialogOpen = m->ExtrudeDialogOpen != 0;
  f.ghostPick = m->GhostPicking != 0;
  f.mouseExtrusion = m->MouseExtrude != 0;
  // Without a view scale the grid facts keep their defaults, and likewise the face and bevel facts
  // below when no extrusion settings are current.
  if (const tag_VIEW_SCALE* g = m->currentViewScale) f.gridShown = g->gridOn != 0, f.snapToGrid = g->snapToGrid != 0;
  if (const tag_IFF_EXTRUSION* s = m->currentExtrusionSettings) {
    f.useUpperFaces = s->UpperFaces > 0, f.useUpperBevels = s->UpperBevels > 0;
    f.useLowerFaces = s->LowerFaces > 0, f.useLowerBevels = s->LowerBevels > 0;
    f.divideIntoLayers = s->DivideExtrusion > 0;
  }
  f.pickTool = m->pickTool;
  f.pickState = m->pickState;
  f.pickedEdge = m->pickedEdge >= 0;
  // The -1 sets "no chunk picked" apart from a picked chunk that has 0 vertices.
  f.pickedChunkVertices = m->editChunk ? m->editChunk->vertexCount : -1;
  f.pointMarkers = m->pointMarkers != nullptr;
  f.groupPicked = m->groupPicked != 0;
  f.bevelSet = m->currentExtrusionSettings != nullptr;
  f.ghostOutline = m->Ghost_Outline() != nullptr;
  f.useGhost = m->useGhostOutline != 0;
  f.dragBox = m->dragBoxState == 1;
  f.pickWire = m->pickLayerWire > 0;
  f.otherWire = m->otherLayersWire > 0;
  f.localAxes = v->Ui().worldAxes > 0;
  f.textureDisplay = m->triangleToolTextures > 0;
  f.selectLock = m->selectionLock > 0;
  f.alignShowAll = m->alignShowAllLayers > 0;
  f.alignFlipOne = m->alignFlipOne > 0;
  f.avatarPlays = m->avMode == kAvPlaying;
  // The layer clipboard is the spare work area, so it counts as filled once that holds a first
  // chunk.
  f.clipboardHasData = v->spareWorkArea.firstDXF != nullptr;
  return f;
}

namespace {
// The tape measure has no tool behind it: hidden at set-up, no reset or
// rule shows it again.
bool Kept_Hidden(const std::string& name) { return name == "TapeMeasure"; }
}  // namespace

// Undoes what the other look may have left behind. With ghosted buttons, unavailable controls are
// greyed, so all are shown first; without, they are hidden, so all are enabled first. Apply_Rules
// changes one of the two properties only, and without this reset a control hidden under one look
// would stay hidden under the other.
void TLayerEditDialog::SetButtonEnabledVisibleState() {
  const bool ghosted = !vexa || vexa->set.look.ghostedButtons;
  // The rules are built from default facts just for their names; the real ones are applied by
  // UpdateMenuItems below.
  for (const auto& [name, rule] : Palette_Control_Rules(TPaletteFacts{}, ghosted)) {
    (void)rule;
    if (Kept_Hidden(name)) continue;
    if (auto* c = Find<TControl>(name.c_str())) ghosted ? c->Show() : c->SetEnabled(true);
  }
  UpdateMenuItems();
}

void TLayerEditDialog::Apply_Rules(const std::map<std::string, TControlRule>& rules) {
  const bool ghosted = !vexa || vexa->set.look.ghostedButtons;
  for (const auto& [name, rule] : rules) {
    auto* c = Find<TControl>(name.c_str());
    // A rule may name a control this palette does not have; it is passed over.
    if (!c) continue;
    // 0 or 1 here hides or shows the control outright, whatever the look; a negative value leaves
    // the decision to `available`.
    if (rule.forcedShown >= 0) {
      rule.forcedShown ? c->Show() : c->Hide();
      continue;
    }
    if (Kept_Hidden(name)) continue;
    if (ghosted)
      c->SetEnabled(rule.available);
    else
      rule.available ? c->Show() : c->Hide();
  }
}

// The refresh to call after a change of mode, pick or selection: it takes fresh facts, applies the
// rules and then sets the pressed states.
void TLayerEditDialog::UpdateMenuItems() {
  Apply_Rules(Palette_Control_Rules(Facts(), !vexa || vexa->set.look.ghostedButtons));
  Set_Button_Down_State();
}

// Pressed states come from the model and not from the last click, so a toggle whose command was
// refused springs back here.
void TLayerEditDialog::Set_Button_Down_State() {
  for (const auto& [name, down] : Palette_Down_States(Facts()))
    if (auto* b = Find<TSpeedButton>(name.c_str())) b->SetDown(down);
}

void TLayerEditDialog::Set_Text(const char* edit, const std::string& text) {
  Find<TEdit>(edit)->SetText(text.c_str());
}

// Describes the pick tool in words. Tools 1 and 3 add the pick type: tool 3 with type 1 reads
// "Drag Vertex: Connected". A type outside the range shows ".", and a tool with no text here
// empties the box.
void TLayerEditDialog::SetTypeEdit() {
  TVexaBase* v = vexa;
  if (!v) return;
  static const char* const kModes[6] = {"First", "Connected", "Anywhere", "Erase", "Clear All", "Switch First"};
  const int tool = v->currentModel->pickTool, mode = v->AreaUi().vertexPickType;
  std::string text;
  if (tool == 1 || tool == 3)
    text = mode >= kToolNone && mode <= kToolAdjustScale
               ? std::string(tool == 1 ? "Pick Vertex: " : "Drag Vertex: ") + kModes[mode]
               : ".";
  else if (tool == 2)
    text = "Pick Edge";
  else if (tool == 4)
    text = "Add Edge";
  else if (tool == 6)
    text = "Tape Measure";
  Set_Text("TypeEdit", text);
}

// Shows "Edge: 1" when the edge tool has two points and an edge, and otherwise the number of
// picked points, "P: 0" included. It also refreshes the buttons, since their rules depend on the
// same pick state.
void TLayerEditDialog::SetPointCountEdit() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_OBJECT_DATA* m = v->currentModel;
  if (m->pickTool == 2 && m->pickState == 2 && m->pickedEdge >= 0)
    Set_Text("PointCountEdit", "Edge: 1");
  else
    Set_Text("PointCountEdit", "P: " + std::to_string(m->pickCount));
  UpdateMenuItems();
}

void TLayerEditDialog::ShowEditPointValues() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_FVECTOR* p = v->currentModel->pickedVertex;
  // With nothing picked the boxes are emptied, so that the coordinates of an earlier vertex are
  // not left standing.
  if (!v->currentModel->pickState || !p) {
    ClearEditPointValues();
    return;
  }
  // Full precision: a value typed back unchanged must not move the vertex.
  Set_Text("EditPointX", FloatToStr(p->x).c_str());
  Set_Text("EditPointY", FloatToStr(p->y).c_str());
  Set_Text("EditPointZ", FloatToStr(p->z).c_str());
}

// Decides by mode what the three boxes mean: in an adjust mode they belong to the active layer,
// otherwise to the picked vertex. With no tool active the text is ignored.
void TLayerEditDialog::Take_Typed_Point() {
  TVexaBase* v = vexa;
  if (!v || v->helpMode) return;
  tag_OBJECT_DATA* m = v->currentModel;
  if (m->toolMode == kToolNone) return;
  if (m->toolMode >= kToolAdjustPivot && m->toolMode <= kToolAdjustScale) {
    GetEditAdjustLayerValues();
    return;
  }
  // Tools 1 and 3 are the ones that pick or drag a vertex; with an edge tool the typed values move
  // nothing.
  if (m->pickState && (m->pickTool == 1 || m->pickTool == 3)) {
    MovePointEdit();
    SetTypeEdit();
  }
}

// Turns the typed position into a move: with the vertex at x = 3, typing 5 sets moveDeltaX to 2.
// The deltas are left in the model, where Update_Move_Vertex is then called to carry out the move.
void TLayerEditDialog::MovePointEdit() {
  TVexaBase* v = vexa;
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  tag_FVECTOR* p = m->pickedVertex;
  if (!p) return;
  // The outline editors work in a plane: their typed Z is not read.
  const bool flat = m->toolMode == kToolBevels || m->toolMode == kToolOutlines;
  TTypedBoxes typed(this);
  const double x = typed.Number("EditPointX"), y = typed.Number("EditPointY");
  double z = flat ? p->z : typed.Number("EditPointZ");
  // One refused box stops the whole move, before any delta has been written.
  if (typed.Refused()) return;
  // Whatever was typed for Z is replaced by the vertex's own value, which matches the zero delta
  // computed below.
  if (flat) Set_Text("EditPointZ", FloatToStr(z).c_str());
  m->moveDeltaX = x - p->x;
  m->moveDeltaY = y - p->y;
  m->moveDeltaZ = z - p->z;
  v->View().Update_Move_Vertex();
}

// Unlike MovePointEdit, this expects the move deltas to be in the model already. It needs a picked
// vertex and one of the three modes that edit vertices; in the others the call has no effect.
void TLayerEditDialog::DoVertexTranslation() {
  TVexaBase* v = vexa;
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  if (!m->pickState || (m->toolMode != kToolEditVertices && m->toolMode != kToolBevels && m->toolMode != kToolOutlines))
    return;
  // The outline editors work in a plane.
  if (m->toolMode == kToolBevels || m->toolMode == kToolOutlines) m->moveDeltaZ = 0;
  v->View().Update_Move_Vertex();
}

// Takes the box into the current view scale. Refused text leaves the spacing as it was.
void TLayerEditDialog::GetEditGridSize() {
  TVexaBase* v = vexa;
  if (!v || !v->currentModel->currentViewScale) return;
  double size = 0;
  if (Take_Typed(this, "GridSize", size)) v->currentModel->currentViewScale->gridSpacing = size;
}

void TLayerEditDialog::SetEditGridSize() {
  TVexaBase* v = vexa;
  if (!v || !v->currentModel->currentViewScale) return;
  Set_Text("GridSize", v->FormatShowFloat(v->set.look.dropZerosDisplay, 4, v->currentModel->currentViewScale->gridSpacing).c_str());
}

// Acts only while the grid is switched on and a tool is active; otherwise the typed size is not
// taken here.
void TLayerEditDialog::Take_Grid_Size() {
  TVexaBase* v = vexa;
  if (!v || v->helpMode) return;
  tag_OBJECT_DATA* m = v->currentModel;
  if (!m->currentViewScale || !m->currentViewScale->gridOn || m->toolMode == kToolNone) return;
  GetEditGridSize();
  // Marked before the drawing call, so that the redraw works with the new spacing.
  m->currentViewScale->gridStale = 1;
  v->View().Draw_Mesh();
}

// Shared by the vertex and adjust steps. The radios must be named prefix0 to prefix5 and the box
// prefixEdit, with 5 as the custom choice; `click` receives the number of the radio.
void TLayerEditDialog::Wire_Step_Group(const char* prefix, const char* label, std::function<void(int)> click) {
  const std::string p = prefix;
  // The callback is captured by value because the handlers outlive this call.
  for (int k = 0; k <= 5; ++k)
    Find<TRadioButton>((p + std::to_string(k)).c_str())->OnClick = [click, k](TObject*) { click(k); };
  // The box's increment is taken while the custom choice is checked; its
  // size counts, so a step of 0 is refused.
  Acting_Number_Box(this, (p + "Edit").c_str(), label, Number_Not_Zero(), [this, p, click](double) {
    // While a preset is checked the typed text has no effect. Choosing radio 5 later runs the same
    // callback, which then reads the box.
    if (vexa && !vexa->helpMode && Find<TRadioButton>((p + "5").c_str())->Checked()) click(5);
  });
}

// The common entry test of the combo handlers: null means stop, either for want of a core or
// because the click was made in help mode and has been undone.
TVexaBase* TLayerEditDialog::Acting_Core() {
  TVexaBase* v = vexa;
  // A click in help mode only showed its topic: the palette is put back.
  if (v && v->helpMode) {
    Set_All_Radio_Buttons();
    return nullptr;
  }
  return v;
}

void TLayerEditDialog::EditListComboClick() {
  TVexaBase* v = Acting_Core();
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  if (m->toolMode != kToolBevels) return;
  auto* list = Find<TComboBox>("EditListCombo");
  // Remembered before any early return below, so that a later restore shows the entry the user
  // chose.
  rememberedCombo[0] = list->ItemIndex();
  if (rememberedCombo[0] < 0) return;
  const String text = list->Items()->Strings(rememberedCombo[0]);
  tag_IFF_EXTRUSION* candidate = nullptr;
  // Only the exact word names the default set; other spellings are layer names.
  if (!std::strcmp(text.c_str(), "Default")) {
    candidate = &m->extrusionSettings[0];
  } else {
    // The first layer whose name matches without regard to case decides. If it has no extrusion
    // settings of its own, the candidate stays null and nothing is switched.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (!strcasecmp(l->name, text.c_str())) {
        candidate = l->extrusion;
        break;
      }
  }
  // Choosing the set already in use ends here, which leaves the selection in the layer combo
  // untouched.
  if (!candidate || candidate == m->currentExtrusionSettings) return;
  v->Edit().Switch_Bevel_Set(candidate);
  v->SetCursor_WindowDefault();
  SetTypeEdit();
  // The new set starts with the first entry of the layer combo; the remembered index moves with it
  // so that a restore agrees.
  rememberedCombo[1] = 0;
  Find<TComboBox>("EditLayersCombo")->SetItemIndex(0);
  v->MainForm_UpdateMenuItems();
}

// Makes the chosen layer the edited one. The adjust modes keep their selection in activeLayer and
// the others in editLayer, so the rest of the method splits along the same line.
void TLayerEditDialog::EditLayersComboClick() {
  TVexaBase* v = Acting_Core();
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  const int mode = m->toolMode;
  if (mode == kToolNone) return;
  ClearEditPointValues();
  // The layer being left is marked too, as well as the new one further down: both change their
  // look when the selection moves.
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
  auto* layers = Find<TComboBox>("EditLayersCombo");
  rememberedCombo[1] = layers->ItemIndex();
  if (rememberedCombo[1] < 0) return;
  const String text = layers->Items()->Strings(rememberedCombo[1]);
  const bool adjusting = mode >= kToolAdjustLayers && mode <= kToolAdjustScale;
  // In bevel mode the combo was filled from bevelLayers, so the search must go through the same
  // list. Names are compared without case and the first match is taken.
  for (tag_DXF_LAYER* l = mode == kToolBevels ? m->bevelLayers : m->firstLayer; l; l = l->next) {
    if (strcasecmp(l->name, text.c_str())) continue;
    if (adjusting) {
      v->AreaUi().activeLayer = l;
    } else {
      m->editLayer = l;
      l->listDirty = 1;
    }
    break;
  }
  if (mode == kToolBevels) {
    if (m->editLayer == m->bevelLayerU) m->editChunk = m->bevelDXF[0];
    else if (m->editLayer == m->bevelLayerL) m->editChunk = m->bevelDXF[1];
  } else {
    Set_PET_Edit();
  }
  if (adjusting) {
    ShowEditAdjustLayerValues();
    v->View().aka_Init_FastProjections();
  } else {
    m->pickTool = 1;
    v->AreaUi().vertexPickType = 0;
    v->SetCursor_WindowDefault();
    // The picked vertices and markers belong to the layer just left. They are cleared before
    // SetPointCountEdit runs, which then shows "P: 0" and refreshes the buttons.
    m->editChunk = nullptr;
    m->pickedVertex = m->pickedVertex2 = nullptr;
    m->pickState = m->groupPicked = m->pickCount = 0;
    v->Model().Zero_Point_pointMarkers();
    v->Model().Zero_Point_edgeMarkers();
    SetPointCountEdit();
  }
  SetTypeEdit();
  v->View().Draw_Mesh();
  v->MainForm_UpdateMenuItems();
}

void TLayerEditDialog::ClearEditPointValues() {
  for (const char* e : {"EditPointX", "EditPointY", "EditPointZ"}) Set_Text(e, "");
}

// Refills both combos for the current mode and selects the layer being edited. With no tool active
// they stay empty, and the layer index is -1.
void TLayerEditDialog::SetEditComboBoxes() {
  TVexaBase* v = vexa;
  auto* layers = Find<TComboBox>("EditLayersCombo");
  auto* list = Find<TComboBox>("EditListCombo");
  layers->Clear();
  list->Clear();
  int selection = -1;
  if (!v) return;
  const tag_OBJECT_DATA* m = v->currentModel;
  const int mode = m->toolMode;
  if (mode != kToolNone) {
    const tag_DXF_LAYER* edited =
        mode >= kToolAdjustLayers && mode <= kToolAdjustScale ? v->AreaUi().activeLayer : m->editLayer;
    for (tag_DXF_LAYER* l = mode == kToolBevels ? m->bevelLayers : m->firstLayer; l; l = l->next) {
      // Unused layers are left out, so a combo index is not a position in the layer list; this is
      // why the click handlers search by name.
      if (!l->used) continue;
      // The count before the entry is added is the index it will get: the third layer added finds
      // 2 here.
      if (l == edited) selection = layers->Items()->Count();
      layers->Items()->Add(l->name);
    }
  }
  rememberedCombo[1] = selection;
  layers->SetItemIndex(selection);
  if ((mode >= kToolAdjustLayers && mode <= kToolAdjustScale) || mode == kToolEditVertices) Set_PET_Edit();
  if (mode == kToolBevels) {
    list->Items()->Add("Default");
    // Entry 0 is "Default"; it stays chosen unless a layer's own settings are the current ones.
    int chosen = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->extrusion) {
        if (l->extrusion == m->currentExtrusionSettings) chosen = list->Items()->Count();
        list->Items()->Add(l->name);
      }
    rememberedCombo[0] = chosen;
    list->SetItemIndex(chosen);
  }
}

void TLayerEditDialog::ClearEditComboBoxes() {
  Find<TComboBox>("EditLayersCombo")->Clear();
  Find<TComboBox>("EditListCombo")->Clear();
  ClearEditPointValues();
}

// Carries a pick in the main window over to the palette, by choosing that layer in the combo.
// Nothing happens without a pick, without an active tool or while the palette is covered.
void TLayerEditDialog::ReplaceEditLayer() {
  TVexaBase* v = vexa;
  if (!v || !v->MainWindow().firstPickSlot) return;
  const tag_OBJECT_DATA* m = v->currentModel;
  if (m->toolMode == kToolNone || v->Dialogs().Is_LayerEditDlg_Covered()) return;
  const tag_DXF_LAYER* edited =
      m->toolMode >= kToolAdjustLayers && m->toolMode <= kToolAdjustScale ? v->AreaUi().activeLayer : m->editLayer;
  // The layer is already being edited. Going on would run the combo's handler, which clears the
  // picked vertices.
  if (edited == v->MainWindow().firstPickSlot) return;
  auto* layers = Find<TComboBox>("EditLayersCombo");
  for (int k = 0; k < layers->Items()->Count(); ++k)
    if (!strcasecmp(layers->Items()->Strings(k).c_str(), v->MainWindow().firstPickSlot->name)) {
      rememberedCombo[1] = k;
      layers->SetItemIndex(k);
      // Called outright so that the switch does not rely on SetItemIndex firing the click handler.
      EditLayersComboClick();
      return;
    }
}

// Shows the triangle, vertex and edge counts of one layer, using the same choice between
// activeLayer and editLayer as the combos. Without a layer the boxes are emptied.
void TLayerEditDialog::Set_PET_Edit() {
  TVexaBase* v = vexa;
  if (!v) return;
  const tag_OBJECT_DATA* m = v->currentModel;
  const tag_DXF_LAYER* l =
      m->toolMode >= kToolAdjustLayers && m->toolMode <= kToolAdjustScale ? v->AreaUi().activeLayer : m->editLayer;
  if (!l) {
    for (const char* e : {"VertexEdit", "EdgeEdit", "TriangleEdit"}) Set_Text(e, "");
    return;
  }
  const TLayerCounts c = Layer_Counts(l);
  Set_Text("VertexEdit", std::to_string(c.vertices));
  Set_Text("EdgeEdit", std::to_string(c.edges));
  Set_Text("TriangleEdit", std::to_string(c.triangles));
}

void TLayerEditDialog::Set_Total_PET_Edit() {
  TVexaBase* v = vexa;
  if (!v || !v->currentModel) return;
  const TModelTotals t = Displayed_Totals(v->currentModel);
  // With no layer displayed the boxes are left blank, so an empty view does not read as a row of
  // zeros.
  auto show = [&](const char* edit, long value) { Set_Text(edit, t.layers > 0 ? std::to_string(value) : ""); };
  show("TotalLayersEdit", t.layers);
  show("TotalVerticesEdit", t.vertices);
  show("TotalEdgesEdit", t.edges);
  show("TotalTrianglesEdit", t.triangles);
  show("TotalQuadsEdit", t.quads);
  show("TotalQTrianglesEdit", t.singles);
  show("TotalPolygonsEdit", t.polygons);
}
