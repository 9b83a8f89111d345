/*
 * Builds the window of the Modify Quads page and ties its controls to logic_, a TModifyQuadsDialog
 * that keeps the page's values and acts on the core. A click or a typed number goes through Act to
 * a handler of logic_, and Show_Values copies the resulting values back to the controls. The
 * showing_ flag links the two directions: click and change handlers return at once while it is
 * set, so filling the controls does not count as user input. Controls are found by name, so they
 * must be built before they are wired, styled or filled.
 */
#include "meshops/forms/modify_quads_page.h"

#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"

namespace {
constexpr int kQuadsPageWidth = 270, kQuadsPageHeight = 680;

// The captioned action buttons, which take the user's button font.
const char* const kQuadsActionButtons[] = {
    "MakeQuadsAll", "DeleteQuadsAll",  "MakeQuadsSelected",    "DeleteQuadsSelected",  "FreeQuad",
    "MakePlanar",   "MakeConnectedPlanar", "UndoVerticesSelected", "UndoVerticesLayer", "UndoVerticesAllLayers"};
// The buttons that stand for pictures.
const char* const kQuadsIconButtons[] = {"OK",         "LockAll",          "LockSelected",  "PolygonHide",
                                         "PolygonUnhide", "LocalWorldSwitch", "PickSolidWire", "OtherSolidWire"};
// X, Y, Z in this order, here and in kQuadsVertexEdits: the index is the axis given to
// MoveVertexAxis, and is added to 52 for the value button and to 1410 for the help topic.
const char* const kQuadsVertexButtons[3] = {"VertexScrollX", "VertexScrollY", "VertexScrollZ"};
const char* const kQuadsVertexEdits[3] = {"EditVertexX", "EditVertexY", "EditVertexZ"};
const char* const kQuadsSteps[5] = {"VertexStep1", "VertexStep2", "VertexStep3", "VertexStep4", "VertexStep5"};
}  // namespace

IVexaForm* Make_ModifyQuads_Form(int) { return new TModifyQuadsPage(Application); }

void Register_ModifyQuads_Form() {
  RegisterDialogForm("ModifyQuadsDlg", Make_ModifyQuads_Form);
}

// logic_ is made before the body runs, and its constructor runs Form_Setup, so the values are
// ready before this page has its controls. Show_Values comes last and puts them into the finished,
// wired controls.
TModifyQuadsPage::TModifyQuadsPage(TComponent* owner) : TVexaDialog(owner), logic_(vexa) {
  Build();
  Wire();
  AssignFont();
  SetButtonLook();
  Show_Values();
}

void TModifyQuadsPage::Build() {
  SetName("ModifyQuadsDialog");
  SetCaption("Modify Quads");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetBounds(0, 0, kQuadsPageWidth, kQuadsPageHeight);
  ShowHint = true;
  const char* lock = "Lock the \"Make Quads\" and \"Delete Quads\" buttons";
  // A row gives kind, name, caption, hint and parent, then left, top, width and height within that
  // parent; parents stand before their children. The names tie the rows to Wire, Show_Values, the
  // name lists above and TModifyQuadsDialog::HelpTopic, so a rename must be made in all of these.
  // The mode and the step radio buttons sit on separate panels, Panel1 and Panel6, because radio
  // buttons with the same parent exclude one another.
  BuildControls(
      this,
      {
          {ckPageControl, "ModifyQuadsPageControl", "", "", "", 0, 0, kQuadsPageWidth, kQuadsPageHeight},
          {ckTabSheet, "ModifyQuadsSheet", "Modify Quads", "", "ModifyQuadsPageControl"},
          {ckSpeedButton, "OK", "", "Accept rotations and close page", "ModifyQuadsSheet", 4, 4, 48, 26},
          {ckSpeedButton, "LocalWorldSwitch", "L/W",
           "Switch between using  local or world axis system for translations and rotations", "ModifyQuadsSheet", 124,
           5, 40, 24},
          {ckSpeedButton, "PickSolidWire", "S/W", "Display selected layer as solid or wireframe", "ModifyQuadsSheet",
           166, 5, 40, 24},
          {ckSpeedButton, "OtherSolidWire", "OS/W", "Display other layers as solid or wireframe", "ModifyQuadsSheet",
           208, 5, 46, 24},
          {ckGroupBox, "GroupBox1", "Triangles to Quads", "", "ModifyQuadsSheet", 4, 34, 252, 236},
          {ckLabel, "NormalAngleLabel", "Angle between normals", "", "GroupBox1", 8, 20, 132, 16},
          {ckEdit, "TriQuadNormalAngle", "", "Angle between normals of two triangles that can be joined into a quad",
           "GroupBox1", 150, 18, 60, 21},
          {ckSpeedButton, "ResetTriQuadNormalAngle", "Reset", "Reset angle between normals to default", "GroupBox1",
           212, 17, 36, 23},
          {ckLabel, "EdgeAngleLabel", "Angle between edges", "", "GroupBox1", 8, 44, 132, 16},
          {ckEdit, "TriQuadEdgeAngle", "", "Maximum angle between edges for a quad", "GroupBox1", 150, 42, 60, 21},
          {ckSpeedButton, "ResetTriQuadEdgeAngle", "Reset", "Reset angle between edges to default", "GroupBox1", 212,
           41, 36, 23},
          {ckGroupBox, "GroupBox2", "All Layers", "", "GroupBox1", 6, 68, 240, 78},
          {ckSpeedButton, "MakeQuadsAll", "Make Quads", "Convert triangles to quads on all layers", "GroupBox2", 6, 18,
           84, 24},
          {ckSpeedButton, "DeleteQuadsAll", "Delete Quads", "Turn quads into triangles on all layers", "GroupBox2", 92,
           18, 92, 24},
          {ckSpeedButton, "LockAll", "Lock", lock, "GroupBox2", 186, 18, 46, 24},
          {ckLabel, "PAllLabel", "P", "", "GroupBox2", 6, 50, 10, 16},
          {ckEdit, "TotalPolygonsAll", "", "Number of polygons (Q + T) on all layers", "GroupBox2", 18, 48, 58, 21},
          {ckLabel, "QAllLabel", "Q", "", "GroupBox2", 82, 50, 10, 16},
          {ckEdit, "TotalQuadsAll", "", "Number of quads on all layers", "GroupBox2", 94, 48, 58, 21},
          {ckLabel, "TAllLabel", "T", "", "GroupBox2", 158, 50, 10, 16},
          {ckEdit, "TotalQTrianglesAll", "", "Number of triangles (that are not used in quads) on all layers",
           "GroupBox2", 170, 48, 62, 21},
          {ckGroupBox, "GroupBox3", "Selected Layer", "", "GroupBox1", 6, 150, 240, 78},
          {ckSpeedButton, "MakeQuadsSelected", "Make Quads", "Convert triangles to quads on selected layer",
           "GroupBox3", 6, 18, 84, 24},
          {ckSpeedButton, "DeleteQuadsSelected", "Delete Quads", "Turn quads into triangles on selected layer",
           "GroupBox3", 92, 18, 92, 24},
          {ckSpeedButton, "LockSelected", "Lock", lock, "GroupBox3", 186, 18, 46, 24},
          {ckLabel, "PSelectedLabel", "P", "", "GroupBox3", 6, 50, 10, 16},
          {ckEdit, "TotalPolygonsSelected", "", "Number of polygons (Q + T) on selected layer", "GroupBox3", 18, 48, 58,
           21},
          {ckLabel, "QSelectedLabel", "Q", "", "GroupBox3", 82, 50, 10, 16},
          {ckEdit, "TotalQuadsSelected", "", "Number of quads on selected layer", "GroupBox3", 94, 48, 58, 21},
          {ckLabel, "TSelectedLabel", "T", "", "GroupBox3", 158, 50, 10, 16},
          {ckEdit, "TotalQTrianglesSelected", "", "Number of triangles (that are not used in quads) on selected layer",
           "GroupBox3", 170, 48, 62, 21},
          {ckComboBox, "LayersCombo", "", "Select layer to modify quads on", "ModifyQuadsSheet", 4, 276, 252, 21},
          {ckPanel, "Panel1", "", "", "ModifyQuadsSheet", 4, 302, 252, 42},
          {ckRadioButton, "ModeTriangle", "Select triangle", "Select two triangles and join into a quad", "Panel1", 4, 2,
           120, 17},
          {ckRadioButton, "ModeQuad", "Select quad", "Select a quad", "Panel1", 128, 2, 120, 17},
          {ckRadioButton, "ModeVertex", "Select vertex", "Select a vertex and modify its coordinates", "Panel1", 4, 22,
           120, 17},
          {ckPanel, "Panel2", "", "", "ModifyQuadsSheet", 4, 348, 252, 56},
          {ckSpeedButton, "FreeQuad", "Free Quad", "Change selected quad into two triangles", "Panel2", 4, 3, 76, 24},
          {ckSpeedButton, "MakePlanar", "Make Planar",
           "Make the selected bent quad planar by moving the selected vertex", "Panel2", 82, 3, 88, 24},
          {ckSpeedButton, "PolygonHide", "Hide", "Hide selected polygons", "Panel2", 172, 3, 38, 24},
          {ckSpeedButton, "PolygonUnhide", "Show", "Display any hidden polygons on this layer", "Panel2", 212, 3, 38,
           24},
          {ckSpeedButton, "MakeConnectedPlanar", "Make Connected Planar",
           "Make all quads connected to the selected quad planar", "Panel2", 4, 29, 166, 24},
          {ckPanel, "Panel3", "", "", "ModifyQuadsSheet", 4, 408, 252, 72},
          {ckCheckBox, "LightAsTriangles", "Light As Triangles",
           "Light quads as triangles to show the bend in non planar quads", "Panel3", 4, 3, 122, 17},
          {ckCheckBox, "ShowBentOnly", "Show Bent Only", "Display only the bent quads on the selected layer", "Panel3",
           130, 3, 118, 17},
          {ckLabel, "BendLabel", "Quad bend degrees", "", "Panel3", 4, 26, 112, 16},
          {ckEdit, "QuadBendDegrees", "", "Number of degrees the quad is bent", "Panel3", 120, 24, 96, 21},
          {ckLabel, "BentCountLabel", "Bent Count", "", "Panel3", 4, 50, 112, 16},
          {ckEdit, "QuadBentCount", "", "Number of bent quads on selected layer", "Panel3", 120, 48, 96, 21},
          {ckPanel, "Panel5", "", "", "ModifyQuadsSheet", 4, 484, 252, 154},
          {ckLabel, "XLabel", "X", "", "Panel5", 4, 6, 12, 16},
          {ckEdit, "EditVertexX", "", "X Coordinate of vertex", "Panel5", 20, 4, 228, 21},
          {ckLabel, "YLabel", "Y", "", "Panel5", 4, 30, 12, 16},
          {ckEdit, "EditVertexY", "", "Y Coordinate of vertex", "Panel5", 20, 28, 228, 21},
          {ckLabel, "ZLabel", "Z", "", "Panel5", 4, 54, 12, 16},
          {ckEdit, "EditVertexZ", "", "Z Coordinate of vertex", "Panel5", 20, 52, 228, 21},
          {ckSpeedButton, "VertexScrollX", "<X>", "Scroll Button: Move the vertex along the X axis", "Panel5", 4, 78,
           40, 22},
          {ckSpeedButton, "VertexScrollY", "<Y>", "Scroll Button: Move the vertex along the Y axis", "Panel5", 46, 78,
           40, 22},
          {ckSpeedButton, "VertexScrollZ", " <Z>", "Scroll Button: Move the vertex along the Z axis", "Panel5", 88, 78,
           40, 22},
          {ckSpeedButton, "UndoVerticesSelected", "USV", "Reset selected vertices to original coordinate values",
           "Panel5", 136, 78, 34, 22},
          {ckSpeedButton, "UndoVerticesLayer", "UVL", "Reset all vertices on selected layer to original coordinate values",
           "Panel5", 172, 78, 34, 22},
          {ckSpeedButton, "UndoVerticesAllLayers", "UVAL", "Reset vertices on all layers to original coordinate values",
           "Panel5", 208, 78, 40, 22},
          {ckPanel, "Panel6", "", "", "Panel5", 2, 104, 248, 46},
          {ckRadioButton, "VertexStep1", "0.001", "Set translation increment to 0.001", "Panel6", 2, 2, 56, 17},
          {ckRadioButton, "VertexStep2", "0.01", "Set translation increment to 0.01", "Panel6", 62, 2, 50, 17},
          {ckRadioButton, "VertexStep3", "0.1", "Set translation increment to 0.1", "Panel6", 116, 2, 44, 17},
          {ckRadioButton, "VertexStep4", "1.0", "Set translation increment to 1.0", "Panel6", 164, 2, 44, 17},
          {ckRadioButton, "VertexStep5", "", "Use translation increment from edit box", "Panel6", 2, 24, 18, 17},
          {ckEdit, "VertexStepEdit", "", "Enter translation increment", "Panel6", 22, 22, 90, 21},
      });
  // These boxes hold results worked out by logic_, so they can be read but not typed in.
  // Take_Edits leaves them out for the same reason.
  for (const char* shown : {"TotalPolygonsAll", "TotalQuadsAll", "TotalQTrianglesAll", "TotalPolygonsSelected",
                            "TotalQuadsSelected", "TotalQTrianglesSelected", "QuadBendDegrees", "QuadBentCount"})
    Find<TEdit>(shown)->SetReadOnly(true);
  auto* combo = Find<TComboBox>("LayersCombo");
  // The user can only pick a listed name, not type one, so the index alone tells LayersComboClick
  // what was chosen.
  combo->SetStyle(csDropDownList);
  combo->DropDownCount = 28;
  // Toggles: each stays down until clicked again.
  int group = 1;
  for (const char* toggle : {"LockAll", "LockSelected", "LocalWorldSwitch", "PickSolidWire", "OtherSolidWire"}) {
    // Each button gets a group of its own, 1 to 5. In a shared group, pressing one would release
    // the others, and with group 0 a speed button does not stay down. SetAllowAllUp lets a second
    // click release it.
    Find<TSpeedButton>(toggle)->SetGroupIndex(group++);
    Find<TSpeedButton>(toggle)->SetAllowAllUp(true);
  }
}

// The handlers run after this method has returned, so they hold copies of the core pointer and of
// their action; q refers to the member logic_, which lives as long as the page.
void TModifyQuadsPage::Wire() {
  TVexaBase* core = vexa;
  TModifyQuadsDialog& q = logic_;
  // A click first takes the boxes changed and not left.
  auto click = [this, core](const char* name, auto action) {
    // In help mode the boxes are not taken, so asking for help changes no value. Otherwise typed
    // numbers go in before the action, so that Make Quads, for one, works with an angle typed just
    // before the click. A refused number stops the action.
    Find<TControl>(name)->OnClick = [this, core, action](TObject*) {
      if (showing_) return;
      // Refused: the buttons go back to what the page holds.
      if (!core->helpMode && !Take_Changed_Boxes(this)) return Act([] {});
      Act(action);
    };
  };
  click("OK", [&q] { q.OKClick(); });
  click("ResetTriQuadNormalAngle", [&q] { q.ResetTriQuadNormalAngleClick(); });
  click("ResetTriQuadEdgeAngle", [&q] { q.ResetTriQuadEdgeAngleClick(); });
  click("MakeQuadsAll", [&q] { q.MakeQuadsAllClick(); });
  click("DeleteQuadsAll", [&q] { q.DeleteQuadsAllClick(); });
  click("MakeQuadsSelected", [&q] { q.MakeQuadsSelectedClick(); });
  click("DeleteQuadsSelected", [&q] { q.DeleteQuadsSelectedClick(); });
  // The button has already switched when OnClick runs, so Down() is the state asked for. If the
  // click was only for help, lockAll stays and LockAllDown, rebuilt from it, sets the button back.
  click("LockAll", [this, &q] { q.LockAllClick(Find<TSpeedButton>("LockAll")->Down()); });
  click("LockSelected", [this, &q] { q.LockSelectedClick(Find<TSpeedButton>("LockSelected")->Down()); });
  click("FreeQuad", [&q] { q.FreeQuadClick(); });
  click("MakePlanar", [&q] { q.MakePlanarClick(); });
  click("MakeConnectedPlanar", [&q] { q.MakeConnectedPlanarClick(); });
  click("PolygonHide", [&q] { q.PolygonHideClick(); });
  click("PolygonUnhide", [&q] { q.PolygonUnhideClick(); });
  click("ModeTriangle", [&q] { q.ModeTriangleClick(); });
  click("ModeQuad", [&q] { q.ModeQuadClick(); });
  click("ModeVertex", [&q] { q.ModeVertexClick(); });
  click("LightAsTriangles", [this, &q] { q.LightAsTrianglesClick(Find<TCheckBox>("LightAsTriangles")->Checked()); });
  click("ShowBentOnly", [this, &q] { q.ShowBentOnlyClick(Find<TCheckBox>("ShowBentOnly")->Checked()); });
  for (int k = 0; k < 5; ++k) click(kQuadsSteps[k], [&q, k] { q.VertexStepClick(k + 1); });
  // The commands show their own help topic; help mode then puts the page back.
  auto command = [this, core, &q](const char* name, void (TCommandsPart::*run)()) {
    // Unlike the click helper, this neither takes changed boxes nor goes through Intercepted: the
    // command is run in help mode too.
    Find<TSpeedButton>(name)->OnClick = [this, core, &q, run](TObject*) {
      if (showing_) return;
      Act([core, &q, run] {
        (core->Commands().*run)();
        if (core->helpMode) q.Set_All_Radio_Buttons();
        // The undo commands can change the coordinates of the picked vertex, so the boxes are
        // filled from the model again.
        q.ShowVertexValues();
      });
    };
  };
  command("LocalWorldSwitch", &TCommandsPart::Cm_Edit_Local_World_Axis_Switch);
  command("PickSolidWire", &TCommandsPart::Cm_Edit_Pick_Solid_Wire);
  command("OtherSolidWire", &TCommandsPart::Cm_Edit_Other_Solid_Wire);
  command("UndoVerticesSelected", &TCommandsPart::Cm_Undo_Selected_Vertices);
  command("UndoVerticesLayer", &TCommandsPart::Cm_Undo_Vertices_On_Layer);
  command("UndoVerticesAllLayers", &TCommandsPart::Cm_Undo_Vertices_On_All_Layers);
  Find<TComboBox>("LayersCombo")->OnChange = [this, &q](TObject*) {
    if (showing_) return;
    // Read before Act starts, so the user's choice is held whatever is written to the combo
    // meanwhile. With nothing chosen it is -1, which LayersComboClick ignores.
    const int index = Find<TComboBox>("LayersCombo")->ItemIndex();
    Act([&q, index] { q.LayersComboClick(index); });
  };
  // Each box acts on Return, when left changed and before a click.
  auto acting = [this](const char* name, const char* label, const TNumberRange& range, auto take) {
    // The number is handed on inside Act, as the clicks are, so its effects reach the controls in
    // the same way.
    Acting_Number_Box(this, name, label, range, [this, take](double value) { Act([take, value] { take(value); }); });
  };
  // The angle between normals may be 0 to 180, the one between edges 90 to 180. TakeTriQuadAngle
  // does not test the value, so the limits have to be given here. The defaults set by the Reset
  // buttons, 5 and 130, lie within them.
  acting("TriQuadNormalAngle", "the angle between normals", Number_From(0, 180),
         [&q](double a) { q.TakeTriQuadAngle(0, a); });
  acting("TriQuadEdgeAngle", "the angle between edges", Number_From(90, 180),
         [&q](double a) { q.TakeTriQuadAngle(1, a); });
  for (int k = 0; k < 3; ++k)
  {
    const std::string label = std::string("the vertex ") + "XYZ"[k];
    // The box gives a position, not a distance: MoveVertexAxis works out the delta from where the
    // vertex is now. Coordinates have no limits here, so negative numbers are taken too.
    acting(kQuadsVertexEdits[k], label.c_str(), Any_Number(), [&q, k](double to) { q.MoveVertexAxis(k, to); });
    // The place moved to shows while the vertex stays picked.
    Number_Box_Used_Once(this, kQuadsVertexEdits[k], label.c_str(), Any_Number());
  }
  // The step has to be above 0, as a step of 0 would move nothing. TakeVertexStep does not test
  // this itself.
  acting("VertexStepEdit", "the vertex step", Number_Above(0), [&q](double step) { q.TakeVertexStep(step); });
  // The vertex buttons step and drag through the core's value buttons 52 to 54;
  // a press first takes a typed step.
  for (int k = 0; k < 3; ++k)
    Wire_Value_Button(
        Find<TSpeedButton>(kQuadsVertexButtons[k]), *core, 52 + k, 1410 + k,
        [this, &q](int topic) { Act([&q, topic] { q.DoContextSensitiveHelp(topic); }); }, {},
        [this, &q] {
          // The result is not used, unlike in the click helper, so the press goes on even if a box
          // is refused. GetVertexStep5 then puts customStep into vertexStep when the typed step is
          // chosen; with a fixed step it changes nothing.
          Take_Changed_Boxes(this, false);
          Act([&q] { q.GetVertexStep5(); });
        });
  // Escape thus takes the path of the OK button: changed boxes are taken first and help mode is
  // respected.
  Escape_Presses(this, Find<TSpeedButton>("OK"));
}

// Copies the text as typed, without parsing it or acting on the core. Show_Values overwrites a box
// whose text differs from the string in logic_, so text not copied here would be lost at the next
// refresh.
void TModifyQuadsPage::Take_Edits() {
  TModifyQuadsDialog& q = logic_;
  const std::pair<const char*, std::string*> edits[] = {
      {"TriQuadNormalAngle", &q.TriQuadNormalAngle}, {"TriQuadEdgeAngle", &q.TriQuadEdgeAngle},
      {"EditVertexX", &q.EditVertexX},               {"EditVertexY", &q.EditVertexY},
      {"EditVertexZ", &q.EditVertexZ},               {"VertexStepEdit", &q.VertexStepEdit}};
  for (auto [name, text] : edits) *text = Find<TEdit>(name)->Text().str();
}

// Copies logic_ to the controls. showing_ is on meanwhile, so the click and change handlers that
// these writes may set off return at once. At the end the earlier value is put back rather than
// false, so a nested call does not switch the guard off for the outer one.
void TModifyQuadsPage::Show_Values() {
  const TModifyQuadsDialog& q = logic_;
  const bool was = showing_;
  showing_ = true;
  const std::pair<const char*, const std::string*> edits[] = {
      {"TriQuadNormalAngle", &q.TriQuadNormalAngle},
      {"TriQuadEdgeAngle", &q.TriQuadEdgeAngle},
      {"QuadBendDegrees", &q.QuadBendDegrees},
      {"QuadBentCount", &q.QuadBentCount},
      {"TotalPolygonsAll", &q.TotalPolygonsAll},
      {"TotalQuadsAll", &q.TotalQuadsAll},
      {"TotalQTrianglesAll", &q.TotalQTrianglesAll},
      {"TotalPolygonsSelected", &q.TotalPolygonsSelected},
      {"TotalQuadsSelected", &q.TotalQuadsSelected},
      {"TotalQTrianglesSelected", &q.TotalQTrianglesSelected},
      {"EditVertexX", &q.EditVertexX},
      {"EditVertexY", &q.EditVertexY},
      {"EditVertexZ", &q.EditVertexZ},
      {"VertexStepEdit", &q.VertexStepEdit}};
  // Text is written only where it differs, which leaves the caret and selection alone in a box
  // that is already right.
  for (auto [name, text] : edits)
    if (TEdit* e = Find<TEdit>(name); e->Text().str() != *text) e->SetText(text->c_str());
  const std::pair<const char*, bool> radios[] = {
      {"ModeTriangle", q.ModeTriangle}, {"ModeQuad", q.ModeQuad},       {"ModeVertex", q.ModeVertex},
      {"VertexStep1", q.VertexStep[0]}, {"VertexStep2", q.VertexStep[1]}, {"VertexStep3", q.VertexStep[2]},
      {"VertexStep4", q.VertexStep[3]}, {"VertexStep5", q.VertexStep[4]}};
  for (auto [name, on] : radios)
    if (Find<TRadioButton>(name)->Checked() != on) Find<TRadioButton>(name)->SetChecked(on);
  Find<TCheckBox>("LightAsTriangles")->SetChecked(q.LightAsTriangles);
  Find<TCheckBox>("ShowBentOnly")->SetChecked(q.ShowBentOnly);
  const std::pair<const char*, bool> downs[] = {{"LockAll", q.LockAllDown},
                                                {"LockSelected", q.LockSelectedDown},
                                                {"LocalWorldSwitch", q.LocalWorldSwitchDown},
                                                {"PickSolidWire", q.PickSolidWireDown},
                                                {"OtherSolidWire", q.OtherSolidWireDown}};
  for (auto [name, down] : downs) Find<TSpeedButton>(name)->SetDown(down);
  const std::pair<const char*, bool> enabled[] = {{"MakeQuadsAll", q.MakeQuadsAllEnabled},
                                                  {"DeleteQuadsAll", q.DeleteQuadsAllEnabled},
                                                  {"MakeQuadsSelected", q.MakeQuadsSelectedEnabled},
                                                  {"DeleteQuadsSelected", q.DeleteQuadsSelectedEnabled}};
  for (auto [name, on] : enabled) Find<TSpeedButton>(name)->SetEnabled(on);
  auto* combo = Find<TComboBox>("LayersCombo");
  // The list is rebuilt only when the count or a name differs. Comparing the counts first keeps
  // the loop within both lists, and same ends it at the first difference.
  bool same = combo->Items()->Count() == int(q.LayersComboItems.size());
  for (int i = 0; same && i < combo->Items()->Count(); ++i)
    same = combo->Items()->Strings(i).str() == q.LayersComboItems[size_t(i)];
  if (!same) {
    combo->Clear();
    for (const std::string& name : q.LayersComboItems) combo->Items()->Add(name.c_str());
  }
  // Set after the names are in place, since Clear drops the choice and an index needs its item. An
  // index of -1 shows no layer.
  combo->SetItemIndex(q.LayersComboIndex);
  showing_ = was;
}

// Like the other short methods that wrap a call to logic_ in Act, this lets code outside the page
// ask for a refresh: logic_ works out its values anew and the controls follow.
void TModifyQuadsPage::Set_All_Radio_Buttons() {
  Act([this] { logic_.Set_All_Radio_Buttons(); });
}

void TModifyQuadsPage::UpdateButtonStates() {
  Act([this] { logic_.UpdateButtonStates(); });
}

// A font is used only if both its holder and the font in it exist; otherwise the controls keep
// what they have. The page's own font goes first, so that the fonts of the vertex and action
// buttons are set over it.
void TModifyQuadsPage::AssignFont() {
  const TVexaBase* core = vexa;
  if (core->dialogFont && core->dialogFont->font) Font()->Assign(*core->dialogFont->font);
  if (core->accentFont && core->accentFont->font)
    for (const char* name : kQuadsVertexButtons) Find<TSpeedButton>(name)->Font()->Assign(*core->accentFont->font);
  if (core->accentUnderlineFont && core->accentUnderlineFont->font)
    for (const char* name : kQuadsActionButtons)
      Find<TSpeedButton>(name)->Font()->Assign(*core->accentUnderlineFont->font);
}

// Flat means without edges, so the settings are negated. Picture buttons follow imageButtonEdges,
// while the action and vertex buttons follow textButtonEdges.
void TModifyQuadsPage::SetButtonLook() {
  const TVexaBase* core = vexa;
  for (const char* name : kQuadsIconButtons) Find<TSpeedButton>(name)->SetFlat(!core->set.look.imageButtonEdges);
  for (const char* name : kQuadsActionButtons) Find<TSpeedButton>(name)->SetFlat(!core->set.look.textButtonEdges);
  for (const char* name : kQuadsVertexButtons) Find<TSpeedButton>(name)->SetFlat(!core->set.look.textButtonEdges);
}

int TModifyQuadsPage::ContextSensitiveHelp(int message, HWND window) {
  // The HWND handed in is used as a pointer to a control, not as a system handle, so callers must
  // pass a TControl or null. Null gives -1.
  const auto* control = static_cast<const TControl*>(window);
  // Buttons show their topics from their own clicks.
  if (!control || dynamic_cast<const TSpeedButton*>(control)) return -1;
  const int topic = TModifyQuadsDialog::HelpTopic(control->Name().c_str());
  // The topic number is returned for whatever message comes in, but opened only when the left
  // button goes up, so that a press and its release do not open it twice. Nothing is opened in
  // customise mode.
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP)
    Act([this, topic] { logic_.DoContextSensitiveHelp(topic); });
  return topic;
}

void TModifyQuadsPage::PageClose() { logic_.PageClose(); }

void TModifyQuadsPage::ReplaceLayer() {
  TVexaBase* core = vexa;
  // The layer is read once, before Act, and used only while Is_LayerEditDlg_Covered holds. logic_
  // then ignores it if it is already being edited or is not in the list.
  tag_DXF_LAYER* identified = core->currentModel->pickLayer;
  if (!identified || !core->Dialogs().Is_LayerEditDlg_Covered()) return;
  Act([this, identified] { logic_.ReplaceLayer(identified); });
}

void TModifyQuadsPage::SetLayersComboBox() {
  Act([this] { logic_.SetLayersComboBox(); });
}
void TModifyQuadsPage::ClearLayersComboBox() {
  Act([this] { logic_.ClearLayersComboBox(); });
}
void TModifyQuadsPage::ShowVertexValues() {
  Act([this] { logic_.ShowVertexValues(); });
}
void TModifyQuadsPage::ClearVertexValues() {
  Act([this] { logic_.ClearVertexValues(); });
}
void TModifyQuadsPage::Set_Total_Polygons() {
  Act([this] { logic_.Set_Total_Polygons(); });
}
void TModifyQuadsPage::Show_Quad_Bend_Degrees() {
  Act([this] { logic_.Show_Quad_Bend_Degrees(); });
}
void TModifyQuadsPage::Show_Bent_Count() {
  Act([this] { logic_.Show_Bent_Count(); });
}
// The distance is not passed: the model's move deltas must be set before this call. Nothing moves
// unless a vertex is picked and the Modify Quads tool is active.
void TModifyQuadsPage::DoVertexTranslation() {
  Act([this] { logic_.DoVertexTranslation(); });
}

// Switching on is a full click: it runs the handler of the radio button, with its change of
// pickTool and its stop for help mode. Switching off only clears the button, under showing_ so
// that it does not count as a click; the model's pickTool stays as it is.
void TModifyQuadsPage::Set_Mode(const char* name, bool on, void (TModifyQuadsDialog::*click)()) {
  if (on) {
    Act([this, click] { (logic_.*click)(); });
    return;
  }
  showing_ = true;
  Find<TRadioButton>(name)->SetChecked(false);
  showing_ = false;
}
void TModifyQuadsPage::Set_ModeTriangle_Checked(int on) {
  Set_Mode("ModeTriangle", on != 0, &TModifyQuadsDialog::ModeTriangleClick);
}
void TModifyQuadsPage::Set_ModeQuad_Checked(int on) {
  Set_Mode("ModeQuad", on != 0, &TModifyQuadsDialog::ModeQuadClick);
}
void TModifyQuadsPage::Set_ModeVertex_Checked(int on) {
  Set_Mode("ModeVertex", on != 0, &TModifyQuadsDialog::ModeVertexClick);
}

// This and the next two press the button instead of calling logic_, so they get what a mouse click
// gets: changed boxes are taken first, a refused box stops the action, and help mode shows the
// topic.
void TModifyQuadsPage::Do_MakePlanar() { Find<TSpeedButton>("MakePlanar")->Click(); }
void TModifyQuadsPage::Do_FreeQuad() { Find<TSpeedButton>("FreeQuad")->Click(); }
void TModifyQuadsPage::Do_PolygonHide() { Find<TSpeedButton>("PolygonHide")->Click(); }
