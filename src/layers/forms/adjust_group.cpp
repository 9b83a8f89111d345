// The Adjust Layers group of the Layer Edit palette: typed values, the
// press-and-drag axis buttons, the zero buttons, the increments and
// "Scale Children". The arithmetic of baking is in edit/layer_adjust.cpp.
#include <cmath>
#include <string>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "io/forms/form_common.h"
#include "layers/forms/layer_edit_dialog.h"
#include "layers/layertree.h"
#include "model/keep_values.h"
#include "model/records.h"
#include "platform/vcl/formbuild.h"
#include "ui/forms/number_boxes.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// The index is the digit in the radio's name, AdjustStep0 to AdjustStep4. SetAdjustLayerControls
// searches the table the other way to find the radio, so its order must match the captions.
constexpr double kAdjustSteps[5] = {0.0001, 0.001, 0.01, 0.1, 1.0};

// The press-and-drag buttons: name, caption, hint, drag id, help topic.
struct TAdjustDragButton {
  const char *name, *caption, *hint;
  // The id goes into scrollButtonId on a press, and AdjustLayerChange subtracts 45 from it to get
  // the axis, so the ids must stay consecutive in the order X, Y, Z, all three.
  int id, topic;
};
const TAdjustDragButton kAdjustDragButtons[] = {
    {"AdjustX", "<X>", "Scroll Button: Do action along X axis", 45, 1358},
    {"AdjustY", "<Y>", "Scroll Button: Do action along Y axis", 46, 1359},
    {"AdjustZ", " <Z>", "Scroll Button: Do action along Z axis", 47, 1360},
    {"AdjustXYZ", " <XYZ>", "Scroll Button: Do action on all three axes", 48, 1361},
};

// These modes own a row of steps in layerAdjust, at index mode - 2. The range tests that start at
// kToolAdjustLayers are wider and must not be used for that index.
bool Adjust_Mode(int mode) { return mode >= kToolAdjustPivot && mode <= kToolAdjustScale; }

void Adjust_Mark_Scaled(tag_OBJECT_DATA* m, tag_DXF_LAYER* l) {
  // The negated test also catches NaN, which a plain "f < 0" would let through.
  for (double& f : l->layerScale)
    if (!(f >= 0)) f = 0;
  l->listDirty = 1;
  m->displayListsDirty = 2;
}
}  // namespace

// Needs the rows of the constructor built first, since Find looks up the group and its buttons by
// name.
void TLayerEditDialog::Build_Adjust_Group() {
  TWinControl* group = Find<TWinControl>("AdjustGroup");
  int x = 6;
  for (const TAdjustDragButton& d : kAdjustDragButtons) {
    auto* b = new TSpeedButton(this);
    b->SetName(d.name);
    b->SetCaption(d.caption);
    b->SetHint(d.hint);
    b->SetParent(group);
    // The buttons start at 6, 40, 74 and 108, and the last ends at 152, just left of the "Scale
    // Children" box at 156.
    const int w = d.id == 48 ? 44 : 32;
    b->SetBounds(x, 70, w, 22);
    x += w + 2;
    const int id = d.id, topic = d.topic;
    b->OnClick = [this, topic](TObject*) { DoContextSensitiveHelp(topic); };
    // The press records which button is dragged; the move and release handlers act when that id is
    // their own.
    b->OnMouseDown = [this, b, id](TObject*, TMouseButton button, TShiftState, int, int) {
      TVexaBase* v = vexa;
      if (!v || v->helpMode || v->customiseMode || button != mbLeft) return;
      v->Ui().ScrollButton_Capture(b, 0);
      v->Ui().scrollButtonId = id;
    };
    b->OnMouseMove = [id](TObject*, TShiftState, int, int) {
      if (vexa && !vexa->helpMode && vexa->Ui().scrollButtonId == id) vexa->Ui().Do_ScrollButton_Move();
    };
    b->OnMouseUp = [id](TObject*, TMouseButton, TShiftState, int, int) {
      if (vexa && !vexa->helpMode && vexa->Ui().scrollButtonId == id) vexa->Ui().Do_ScrollButton_Stop();
    };
  }
  struct Command {
    const char* name;
    void (TCommandsPart::*run)();
    bool mode;
  };
  const Command commands[] = {
      {"AdjustLayerStart", &TCommandsPart::Cm_Tools_Adjust_Layers_Start, false},
      {"AdjustLayerOkay", &TCommandsPart::Cm_Tools_Adjust_Layers_Okay, false},
      {"AdjustLayerCancel", &TCommandsPart::Cm_Tools_Adjust_Layers_Cancel, false},
      {"PivotLayer", &TCommandsPart::Cm_Tools_Pivot_Layers, true},
      {"MoveLayer", &TCommandsPart::Cm_Tools_Move_Layers, true},
      {"RotateLayer", &TCommandsPart::Cm_Tools_Rotate_Layers, true},
      {"ScaleLayer", &TCommandsPart::Cm_Tools_Scale_Layers, true},
  };
  for (const Command& c : commands) {
    const Command k = c;
    // A speed button takes no focus, so a value typed and not left is taken
    // first (OK, or another mode), as Return would; Cancel drops it.
    const bool takesTyped = c.mode || c.run == &TCommandsPart::Cm_Tools_Adjust_Layers_Okay;
    // The commands show their own help topic; help mode then puts the palette back.
    Find<TSpeedButton>(c.name)->OnClick = [this, k, takesTyped](TObject*) {
      TVexaBase* v = vexa;
      if (!v) return;
      // A refused value stops the command, so the mode it was typed for stays current and the text
      // can be corrected.
      if (takesTyped && !v->helpMode && !v->customiseMode && !Take_Changed_Boxes(this)) return;
      (v->Commands().*k.run)();
      // Comes after the command because it reads the toolMode the command has set.
      if (k.mode) SetAdjustLayerControls();
      if (v->helpMode) Set_All_Radio_Buttons();
    };
  }
  Find<TSpeedButton>("AdjustLayerZeroOne")->OnClick = [this](TObject*) { AdjustLayerZero(false); };
  Find<TSpeedButton>("AdjustLayerZeroAll")->OnClick = [this](TObject*) { AdjustLayerZero(true); };
  Find<TCheckBox>("AdjustChildren")->OnClick = [this](TObject*) {
    if (!vexa || vexa->helpMode || settingUp) return;
    scaleChildren = Find<TCheckBox>("AdjustChildren")->Checked() ? 1 : 0;
  };
  Wire_Step_Group("AdjustStep", "the adjust step", [this](int k) { AdjustStepClick(k); });
}

// A non-null result also tells the caller that vexa and currentModel are set, so neither needs
// another test.
tag_DXF_LAYER* TLayerEditDialog::Adjust_Pick_Layer() {
  TVexaBase* v = vexa;
  if (!v || !v->currentModel) return nullptr;
  tag_DXF_LAYER* l = v->AreaUi().activeLayer;
  return l && v->Edit().Adjust_Layers_Tree() ? l : nullptr;
}

// The boxes are rewritten from the layer first, so they show what was stored, such as a scale
// stopped at 0, and not what was typed or dragged.
void TLayerEditDialog::Adjust_Refresh() {
  TVexaBase* v = vexa;
  ShowEditAdjustLayerValues();
  v->Edit().Adjust_Layers_Okay(0);
  v->View().aka_Init_FastProjections();
  v->View().Draw_Mesh();
}

// Pivot is shown as the distance from startPivot (position 5 with a start of 3 shows 2), and
// rotation with its sign turned. GetEditAdjustLayerValues undoes both, so a change here needs its
// mirror there.
void TLayerEditDialog::ShowEditAdjustLayerValues() {
  const tag_DXF_LAYER* l = Adjust_Pick_Layer();
  // The 0 must lie below kToolAdjustLayers: the range test that follows is what keeps a null layer
  // from being read.
  const int mode = l ? vexa->currentModel->toolMode : 0;
  if (mode < kToolAdjustLayers || mode > kToolAdjustScale) return;
  double shown[3];
  for (int k = 0; k < 3; ++k) {
    shown[k] = mode == kToolAdjustPivot    ? l->position[k] - l->startPivot[k]
               : mode == kToolAdjustMove   ? l->adjustOffset[k]
               : mode == kToolAdjustRotate ? -l->adjustRotate[k]
                                           : l->layerScale[k];
    // Turns rounding remains such as 3e-17 into a plain 0, and also the -0 that negating a zero
    // angle gives.
    if (std::fabs(shown[k]) < 1e-10) shown[k] = 0;
  }
  Set_Text("EditPointX", FloatToStr(shown[0]).c_str());
  Set_Text("EditPointY", FloatToStr(shown[1]).c_str());
  Set_Text("EditPointZ", FloatToStr(shown[2]).c_str());
}

void TLayerEditDialog::GetEditAdjustLayerValues() {
  tag_DXF_LAYER* l = Adjust_Pick_Layer();
  if (!l) return;
  tag_OBJECT_DATA* m = vexa->currentModel;
  const int mode = m->toolMode;
  if (!Adjust_Mode(mode)) return;
  // The limits depend on the mode, so they are set before the boxes are read.
  Adjust_Box_Ranges(mode);
  TTypedBoxes boxes(this);
  const double typed[3] = {boxes.Number("EditPointX"), boxes.Number("EditPointY"), boxes.Number("EditPointZ")};
  // All three boxes are read before any value is stored; one refusal leaves the layer as it was.
  if (boxes.Refused()) return;
  for (int k = 0; k < 3; ++k) {
    if (mode == kToolAdjustPivot) l->position[k] = l->startPivot[k] + typed[k];
    if (mode == kToolAdjustMove) l->adjustOffset[k] = typed[k];
    if (mode == kToolAdjustRotate) l->adjustRotate[k] = -typed[k];
    if (mode == kToolAdjustScale) l->layerScale[k] = typed[k];
  }
  if (mode == kToolAdjustScale) Adjust_Mark_Scaled(m, l);
  Adjust_Refresh();
}

// A layer is scaled by factors of 0 or more; the other modes take any number.
void TLayerEditDialog::Adjust_Box_Ranges(int mode) {
  for (const char* axis : {"X", "Y", "Z"})
    Number_Box(this, (std::string("EditPoint") + axis).c_str(), axis,
               mode == kToolAdjustScale ? Number_At_Least(0) : Any_Number());
}

// Adds a change to the active layer along the axis of the button recorded in scrollButtonId.
void TLayerEditDialog::AdjustLayerChange(double delta) {
  tag_DXF_LAYER* l = Adjust_Pick_Layer();
  if (!l) return;
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  const int mode = m->toolMode;
  if (mode < kToolAdjustLayers || mode > kToolAdjustScale) return;
  // Id 46 gives 1, the Y axis. The vertex buttons' ids 49 to 51 give 4 to 6 and are turned away.
  const int axis = v->Ui().scrollButtonId - 45;  // 0..2, 3 for all three
  if (axis < 0 || axis > 3) return;
  const bool world = v->Ui().worldAxes && mode != kToolBevels && mode != kToolOutlines;
  double d[3] = {0, 0, 0};
  if (mode == kToolAdjustPivot || mode == kToolAdjustMove) {
    // With the all-axes button the deltas stay zero here: pivot and move take one axis at a time.
    if (axis < 3) d[axis] = delta;
    if (world) v->Edit().Adjust_Translation_Deltas(d[0], d[1], d[2]);
    double* target = mode == kToolAdjustPivot ? l->position : l->adjustOffset;
    for (int k = 0; k < 3; ++k) target[k] += d[k];
  } else if (mode == kToolAdjustRotate && axis < 3) {
    if (!world) {
      // The stored angle is the negative of the shown one, so subtracting delta raises the number
      // in the box.
      l->adjustRotate[axis] = TGeometryPart::Check_Angle(l->adjustRotate[axis] - delta);
    } else if (delta != 0) {
      // World turns are handed over whole; this branch writes no angle into the layer itself.
      d[axis] = -delta;
      v->Edit().Determine_World_Rotate_Angles(d[0], d[1], d[2]);
    }
  } else if (mode == kToolAdjustScale) {
    for (int k = 0; k < 3; ++k) d[k] = axis == 3 || axis == k ? delta : 0.0;
    if (world) v->Edit().Adjust_Translation_Deltas(d[0], d[1], d[2]);
    for (int k = 0; k < 3; ++k) l->layerScale[k] += d[k];
    Adjust_Mark_Scaled(m, l);
    if (scaleChildren) Adjust_Scale_Children(l, axis, delta);
  }
  Adjust_Refresh();
}

// Every descendant of `pick`, at any depth, gets the raw change.
void TLayerEditDialog::Adjust_Scale_Children(const tag_DXF_LAYER* pick, int axis, double delta) {
  TVexaBase* v = vexa;
  TLayerTree* t = v->Edit().Adjust_Layers_Tree();
  if (!t) return;
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) {
    tag_DXF_LAYER* l = n->data;
    if (!l || l == pick) continue;
    // Climbs from the node towards the root; meeting `pick` on the way makes the node a
    // descendant. The break then keeps a node from being changed twice.
    for (const TLayerTreeNode* up = n->parent; up; up = up->parent) {
      if (up->data != pick) continue;
      for (int k = 0; k < 3; ++k)
        if (axis == 3 || axis == k) l->layerScale[k] += delta;
      Adjust_Mark_Scaled(v->currentModel, l);
      break;
    }
  }
}

void TLayerEditDialog::AdjustLayerZero(bool all) {
  TVexaBase* v = vexa;
  if (!v) return;
  if (v->helpMode) {
    DoContextSensitiveHelp(all ? 1357 : 1356);
    return;
  }
  if (v->customiseMode) return;
  tag_OBJECT_DATA* m = v->currentModel;
  if (!v->Edit().Adjust_Layers_Tree()) return;
  tag_DXF_LAYER* pick = Adjust_Pick_Layer();
  if (!all && !pick) return;
  const int mode = m->toolMode;
  // For a single layer the step expression yields null, so the body runs once.
  for (tag_DXF_LAYER* l = all ? m->firstLayer : pick; l; l = all ? l->next : nullptr) {
    for (int k = 0; k < 3; ++k) {
      if (mode == kToolAdjustPivot) l->position[k] = l->startPivot[k];
      if (mode == kToolAdjustMove) l->adjustOffset[k] = 0;
      if (mode == kToolAdjustRotate) l->adjustRotate[k] = 0;
      // The neutral scale is 1; a 0 would collapse the layer.
      if (mode == kToolAdjustScale) l->layerScale[k] = 1;
    }
    if (mode == kToolAdjustScale) Adjust_Mark_Scaled(m, l);
  }
  if (mode >= kToolAdjustLayers && mode <= kToolAdjustScale) Adjust_Refresh();
}

void TLayerEditDialog::AdjustStepClick(int choice) {
  TVexaBase* v = vexa;
  // Checking a radio to show the state changes no increment.
  if (!v || v->helpMode || settingUp) return;
  const int mode = v->currentModel ? v->currentModel->toolMode : 0;
  // Slot 0 is the step in use and slot 1 the last typed one, so a preset leaves the typed step to
  // return to.
  double* steps = Adjust_Mode(mode) ? v->valueSteps.layerAdjust[mode - 2] : nullptr;
  adjustStepChoice = choice;
  if (choice < 5) {
    if (steps) steps[0] = kAdjustSteps[choice];
    return;
  }
  double step = 0;
  if (!Take_Typed(this, "AdjustStepEdit", step)) return;
  if (steps) steps[0] = steps[1] = std::fabs(step);
}

void TLayerEditDialog::SetAdjustLayerControls() {
  TVexaBase* v = vexa;
  if (!v || v->helpMode || !v->currentModel) return;
  const int mode = v->currentModel->toolMode;
  if (!Adjust_Mode(mode)) return;
  Adjust_Box_Ranges(mode);
  const double* steps = v->valueSteps.layerAdjust[mode - 2];
  int choice = 5;
  for (int k = 0; k < 5; ++k)
    if (std::fabs(steps[0] - kAdjustSteps[k]) < 1e-6) {
      choice = k;
      break;
    }
  TKeepValues kept;
  // Without this, checking radio 5 could run AdjustStepClick and take the box's old text, since
  // the box is filled last.
  kept.Set(settingUp, 1);
  adjustStepChoice = choice;
  Find<TRadioButton>(("AdjustStep" + std::to_string(choice)).c_str())->SetChecked(true);
  Find<TEdit>("AdjustStepEdit")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, steps[1]).c_str());
}
