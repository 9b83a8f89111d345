// What each press-and-drag value button changes: one move and one stop
// handler per dialog. Integer values move one unit per pixel and are held to
// their range; a click steps them by one while they can move that way.
// Double values move by their factor per pixel; a click steps by the factor.
#include <cmath>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/avatar_settings.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "platform/vcl/screen.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// Needs lo <= hi; both limits are themselves allowed values.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// One click on an integer value: up in the right half while below the
// maximum, down in the left half while above the minimum.
int ClickStep(int v, bool up, int lo, int hi) {
  if (up && v < hi) return v + 1;
  if (!up && v > lo) return v - 1;
  return v;
}

bool InRange(int id, int first, int last) { return id >= first && id <= last; }

// A colour component (0-2) or all three (3) of rgbValue changed by `delta`
// (a drag) or by one click, then shown through the dialog's callbacks. With
// `greyStep` the first two callbacks of an all-channels change run with the
// hold flag up, so the dialog redraws once.
template <class W>
void ChangeColour(TVexaBase& v, W* dlg, int channel, bool click, int delta, bool greyStep) {
  // Each component is held to its range separately, so an all-channels change can alter the hue at
  // the limits: (250, 100, 0) dragged by 10 becomes (255, 110, 10). For a click only the sign of
  // delta counts.
  for (int c = 0; c < 3; ++c) {
    if (channel != 3 && c != channel) continue;
    v.Ui().rgbValue[c] = click ? ClickStep(v.Ui().rgbValue[c], delta > 0, 0, 255) : Clamp(v.Ui().rgbValue[c] + delta, 0, 255);
  }
  // The callbacks come after the loop, so the first of them already finds all three new components
  // in rgbValue.
  if (channel == 0) dlg->RedChange();
  if (channel == 1) dlg->GreenChange();
  if (channel == 2) dlg->BlueChange();
  if (channel == 3) {
    if (greyStep) v.Ui().rgbHold = 1;
    dlg->RedChange();
    dlg->GreenChange();
    if (greyStep) v.Ui().rgbHold = 0;
    dlg->BlueChange();
  }
}

// Right half of the button gives 1, left half -1; the stop handlers multiply a step by it or pass
// it on as a delta whose sign alone matters.
int ClickDirection(const TVexaBase& v) { return v.Ui().scrollRightHalf ? 1 : -1; }

// The common end of every stop handler.
void EndDrag(TVexaBase& v) {
  // The release comes first, while scrollButtonId still names the button. With the id back at 0
  // the range tests of the handlers fail until another button is pressed.
  v.Ui().ScrollButton_Release();
  v.Ui().scrollButtonId = 0;
}

// While either mode is on, the move and stop handlers return at once and change neither a value
// nor the drag state.
bool Blocked(const TVexaBase& v) { return v.helpMode || v.customiseMode; }
}  // namespace

// ---- 1: the main window's field of view ---------------------------------------------------------

namespace {
void ChangeFieldOfView(TVexaBase& v, double change) {
  tag_VIEW_CAMERA* cam = v.currentModel ? v.currentModel->currentCamera : nullptr;
  if (!cam) return;
  // The angle is held to 0-180: 179.5 plus a change of 1.5 gives 180.
  cam->fieldOfView = std::fmin(180.0, std::fmax(0.0, cam->fieldOfView + change));
  v.Display_Camera_Settings();
  // Raised before the drawing call below, so that the redraw already finds it set.
  v.projectionDirty = 1;
  if (v.currentModel->demActive)
    v.View().Draw_DEM();
  else
    v.View().Draw_Mesh();
}
}  // namespace

void TUiPart::General_ScrollButton_Move() {
  if (Blocked(core) || scrollButtonId != 1) return;
  if (!core.currentModel || !core.currentModel->currentCamera) return;
  // Reading the travel also uses it up, so it is read once, after the checks, and kept in dx; a
  // second call for the same move would give 0.
  int dx = ScrollButton_Travel();
  if (!dx) return;
  // A tenth per pixel: 25 pixels to the right add 2.5.
  ChangeFieldOfView(core, 0.1 * dx);
  Check_ScrollButton_CursorPosition();
}

void TUiPart::General_ScrollButton_Stop() {
  if (Blocked(core) || scrollButtonId != 1) return;
  // No counted move between press and release means a click, which is worth one step. After a drag
  // the value is already up to date and only the clean-up remains. The other stop handlers follow
  // the same pattern.
  if (!scrollMoved) ChangeFieldOfView(core, 0.1 * ClickDirection(core));
  EndDrag(core);
}

// ---- 2-22: the avatar page ---------------------------------------------------------------------

namespace {
// Serves drags and clicks alike: a click passes its direction in `sign`, a drag its pixels in
// `dx`, and the argument not in use is ignored. The buttons of one id range do exactly the same
// thing here.
void AvatarChange(TVexaBase& v, int id, double sign, bool click, int dx) {
  const TVexaBase::tag_VALUE_STEPS& s = v.valueSteps;
  const TVexaBase::tag_AREA_UI& a = v.AreaUi();
  // The joint, rotate, move and translate groups need an active layer, and the stage and facing
  // groups need the model's action stack. The ghost group needs neither.
  bool layer = a.activeLayer != nullptr;
  // The page holds the frame; a frame outside the store changes nothing there.
  bool stage = v.currentModel && v.currentModel->avActionStack;
  double step = click ? sign : double(dx);
  WAvatarDialog* d = AvatarDlg;
  if (InRange(id, 2, 4)) {
    // The joint buttons also depend on avatarJointSwitch; while it is 0 they change nothing.
    if (layer && v.Ui().avatarJointSwitch) d->JointChange(s.avatarJoint[0] * step);
  } else if (InRange(id, 5, 7)) {
    // RotateJointChange serves two groups, told apart by its last argument: 1 goes with the rotate
    // step here, 0 with the translate step of buttons 20-22.
    if (layer) d->RotateJointChange(s.avatarRotate * step, 1);
  } else if (InRange(id, 8, 9)) {
    if (stage) d->StageChange(s.avatarStageXY[0] * step);
  } else if (id == 10) {
    if (stage) d->StageChange(s.avatarStageZ[0] * step);
  } else if (InRange(id, 11, 13)) {
    if (stage) d->FacingChange(s.avatarFacing * step);
  } else if (InRange(id, 14, 16)) {
    if (layer) d->MoveChange(s.avatarMove[0] * step);
  } else if (InRange(id, 17, 19)) {
    d->GhostChange(s.avatarGhost[0] * step);
  } else if (InRange(id, 20, 22)) {
    if (layer) d->RotateJointChange(s.avatarTranslate[0] * step, 0);
  }
}
}  // namespace

void TUiPart::AvatarDlg_ScrollButton_Move() {
  if (Blocked(core) || !AvatarDlg || !InRange(scrollButtonId, 2, 22)) return;
  int dx = ScrollButton_Travel();
  if (!dx) return;
  // The sign of 1.0 is only a filler, since a drag takes its direction from dx.
  AvatarChange(core, scrollButtonId, 1.0, false, dx);
  Check_ScrollButton_CursorPosition();
}

void TUiPart::AvatarDlg_ScrollButton_Stop() {
  if (Blocked(core) || !AvatarDlg || !InRange(scrollButtonId, 2, 22)) return;
  if (!scrollMoved) AvatarChange(core, scrollButtonId, ClickDirection(core), true, 0);
  EndDrag(core);
}

// ---- colour dialogs: background 23-26, stage 94-97 ---------------------------------------------

void TUiPart::BackgroundDlg_ScrollButton_Move() {
  if (Blocked(core) || !BackgroundDlg || !InRange(scrollButtonId, 23, 26)) return;
  if (int dx = ScrollButton_Travel()) {
    // Subtracting the first id gives the channel: 23 is red, 24 green, 25 blue and 26 all three.
    // The other colour rows are numbered in the same order.
    ChangeColour(core, BackgroundDlg, scrollButtonId - 23, false, dx, true);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::BackgroundDlg_ScrollButton_Stop() {
  if (Blocked(core) || !BackgroundDlg || !InRange(scrollButtonId, 23, 26)) return;
  if (!scrollMoved) ChangeColour(core, BackgroundDlg, scrollButtonId - 23, true, ClickDirection(core), true);
  EndDrag(core);
}

void TUiPart::StageDlg_ScrollButton_Move() {
  if (Blocked(core) || !StageDlg || !InRange(scrollButtonId, 94, 97)) return;
  if (int dx = ScrollButton_Travel()) {
    ChangeColour(core, StageDlg, scrollButtonId - 94, false, dx, true);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::StageDlg_ScrollButton_Stop() {
  if (Blocked(core) || !StageDlg || !InRange(scrollButtonId, 94, 97)) return;
  if (!scrollMoved) ChangeColour(core, StageDlg, scrollButtonId - 94, true, ClickDirection(core), true);
  EndDrag(core);
}

// ---- colour tables: elevation colours 34-38, colour map 39-43 ----------------------------------

namespace {
template <class W>
void TableChange(TVexaBase& v, W* dlg, int index, int lastEntry, bool click, int delta) {
  // The first four buttons of a table dialog edit a colour and the fifth picks the entry: id 38
  // gives 38 - 34 = 4 and so lands in the second part. The hold flag is not used for these
  // dialogs.
  if (index < 4) {
    ChangeColour(v, dlg, index, click, delta, false);
    return;
  }
  // lastEntry is itself a valid entry: at 334 an upward click leaves the colour map's entry
  // unchanged, and a drag from 330 by 10 stops at 334.
  v.Ui().colorTableEntry = click ? ClickStep(v.Ui().colorTableEntry, delta > 0, 0, lastEntry)
                            : Clamp(v.Ui().colorTableEntry + delta, 0, lastEntry);
  dlg->SelectChange();
}
}  // namespace

void TUiPart::DemColorsDlg_ScrollButton_Move() {
  if (Blocked(core) || !DemColorsDlg || !InRange(scrollButtonId, 34, 38)) return;
  if (int dx = ScrollButton_Travel()) {
    TableChange(core, DemColorsDlg, scrollButtonId - 34, 255, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::DemColorsDlg_ScrollButton_Stop() {
  if (Blocked(core) || !DemColorsDlg || !InRange(scrollButtonId, 34, 38)) return;
  if (!scrollMoved) TableChange(core, DemColorsDlg, scrollButtonId - 34, 255, true, ClickDirection(core));
  EndDrag(core);
}

void TUiPart::DxfColorsDlg_ScrollButton_Move() {
  if (Blocked(core) || !DxfColorsDlg || !InRange(scrollButtonId, 39, 43)) return;
  if (int dx = ScrollButton_Travel()) {
    TableChange(core, DxfColorsDlg, scrollButtonId - 39, 334, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::DxfColorsDlg_ScrollButton_Stop() {
  if (Blocked(core) || !DxfColorsDlg || !InRange(scrollButtonId, 39, 43)) return;
  if (!scrollMoved) TableChange(core, DxfColorsDlg, scrollButtonId - 39, 334, true, ClickDirection(core));
  EndDrag(core);
}

// ---- create UV coordinates 27-33 ---------------------------------------------------------------

namespace {
// Applies one change to the layer's field, lets the dialog show it and then has the coordinates
// made anew. Without a layer to work on nothing happens.
void UvChange(TVexaBase& v, int id, float change) {
  tag_DXF_LAYER* l = v.Ui().createUVLayer;
  if (!l) return;
  WCreateUVDialog* d = CreateUVDlg;
  auto centre = [change](float& c) {
    // A centre leaving 0-1 comes in again one step from the opposite end, not by the exact
    // remainder: 0.95 plus 0.1 becomes 0.1, and 0.05 minus 0.1 becomes 0.9.
    c += change;
    if (c < 0) c = 1 + change;
    else if (c > 1) c = change;
  };
  auto scale = [change](float& s) {
    // A scale that would fall below 0.0001 becomes the size of the step instead, so it does not
    // turn negative: 0.05 minus 0.1 gives 0.1. At the top it stops at 100.
    s += change;
    if (s < 0.0001f) s = std::fabs(change);
    else if (s > 100) s = 100;
  };
  switch (id) {
    case 27: centre(l->textureCenter0), d->SetCenter0(); break;
    case 28: centre(l->textureCenter1), d->SetCenter1(); break;
    case 29:
      // Full turns are taken off until the angle lies within -360 to 360, both ends included: 355
      // plus 10 gives 5, while exactly 360 stays.
      l->textureRotation += change;
      while (l->textureRotation < -360) l->textureRotation += 360;
      while (l->textureRotation > 360) l->textureRotation -= 360;
      d->SetRotation();
      break;
    case 30: scale(l->textureScale0), d->SetScale0(); break;
    case 31: scale(l->textureScale1), d->SetScale1(); break;
    // Translations have no limits here, unlike the centres and scales.
    case 32: l->textureTranslation0 += change, d->SetTranslation0(); break;
    case 33: l->textureTranslation1 += change, d->SetTranslation1(); break;
    default: return;
  }
  // Comes last because it has to work from the field just stored.
  d->RedoUV();
}
}  // namespace

void TUiPart::CreateUVDlg_ScrollButton_Move() {
  if (Blocked(core) || !CreateUVDlg || !InRange(scrollButtonId, 27, 33)) return;
  if (int dx = ScrollButton_Travel()) {
    UvChange(core, scrollButtonId, float(core.valueSteps.createUV * dx));
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::CreateUVDlg_ScrollButton_Stop() {
  if (Blocked(core) || !CreateUVDlg || !InRange(scrollButtonId, 27, 33)) return;
  if (!scrollMoved) UvChange(core, scrollButtonId, float(core.valueSteps.createUV * ClickDirection(core)));
  EndDrag(core);
}

// ---- layer edit palette 44-51 and modify quads 52-54 -------------------------------------------

namespace {
// Gives the step of the current adjust action, or 0 for any other tool and without a model. Rows
// are found by action - 2, so the numbers of the adjust tools and the rows of layerAdjust must be
// changed together.
double AdjustIncrement(const TVexaBase& v) {
  int action = v.currentModel ? v.currentModel->toolMode : 0;
  return action >= kToolAdjustPivot && action <= kToolAdjustScale ? v.valueSteps.layerAdjust[action - 2][0] : 0.0;
}

// The work area's move deltas, which Update_Move_Vertex applies: `change`
// on one axis, none on the others.
void SetTranslation(TVexaBase& v, int axis, double change) {
  tag_OBJECT_DATA* m = v.currentModel;
  // All three are written so that nothing left by an earlier move on another axis is applied
  // again. Button 50, for example, arrives as axis 1 and leaves only moveDeltaY non-zero.
  m->moveDeltaX = axis == 0 ? change : 0.0;
  m->moveDeltaY = axis == 1 ? change : 0.0;
  m->moveDeltaZ = axis == 2 ? change : 0.0;
}

void LayerEditChange(TVexaBase& v, int id, bool click, int dx) {
  // `dx` counts only for a drag; a click reads its direction from the pressed half of the button.
  double step = click ? ClickDirection(v) : double(dx);
  if (id == 44) {
    // The cast loses nothing, as step is a whole number of pixels or 1 or -1. No range is applied
    // at this point.
    v.valueSteps.reduction += int(step) * v.valueSteps.reductionStep;
    LayerEditDlg->ReduceChange();
  } else if (InRange(id, 45, 48)) {
    // A drag needs a current layer, a layer action and the layer tree; a click does not.
    int action = v.currentModel->toolMode;
    bool ready =
        v.AreaUi().activeLayer && action >= kToolAdjustPivot && action <= kToolAdjustScale && v.Layers().LayersTree();
    // With a tool other than the adjust ones a click still calls the dialog, but with a change of
    // 0.
    if (click || ready) LayerEditDlg->AdjustLayerChange(AdjustIncrement(v) * step);
  } else if (InRange(id, 49, 51)) {
    // The deltas have to be stored before the dialog is asked to translate, since they are not
    // passed as arguments.
    SetTranslation(v, id - 49, v.Meshops().vertexStep * step);
    LayerEditDlg->DoVertexTranslation();
  }
}
}  // namespace

void TUiPart::LayerEditDlg_ScrollButton_Move() {
  if (Blocked(core) || !LayerEditDlg || !InRange(scrollButtonId, 44, 51)) return;
  if (int dx = ScrollButton_Travel()) {
    LayerEditChange(core, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::LayerEditDlg_ScrollButton_Stop() {
  if (Blocked(core) || !LayerEditDlg || !InRange(scrollButtonId, 44, 51)) return;
  int id = scrollButtonId;
  if (!scrollMoved) LayerEditChange(core, id, true, 0);
  // With the bevel tool a vertex move ends together with the button, after a drag as well as after
  // a click. This comes after the click step, which would otherwise be made when the move had
  // already been stopped.
  if (InRange(id, 49, 51) && core.currentModel->toolMode == kToolBevels) {
    core.View().Stop_Move_Vertex();
    core.Dialogs().LayerEditDlg_SetTypeEdit();
  }
  EndDrag(core);
}

void TUiPart::ModifyQuadsDlg_ScrollButton_Move() {
  if (Blocked(core) || !ModifyQuadsDlg || !InRange(scrollButtonId, 52, 54)) return;
  if (int dx = ScrollButton_Travel()) {
    // Ids 52-54 become axes 0-2 and share the deltas and vertexStep with buttons 49-51 of the
    // layer edit dialog.
    SetTranslation(core, scrollButtonId - 52, core.Meshops().vertexStep * dx);
    ModifyQuadsDlg->DoVertexTranslation();
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::ModifyQuadsDlg_ScrollButton_Stop() {
  if (Blocked(core) || !ModifyQuadsDlg || !InRange(scrollButtonId, 52, 54)) return;
  if (!scrollMoved) {
    SetTranslation(core, scrollButtonId - 52, core.Meshops().vertexStep * ClickDirection(core));
    ModifyQuadsDlg->DoVertexTranslation();
  }
  EndDrag(core);
}

// ---- change entire object 55-61 ----------------------------------------------------------------

namespace {
void ObjectChange(TVexaBase& v, int id, bool click, int dx) {
  // Lengths have a lower limit of -5 and no upper one. A drag adds a whole unit per pixel, so -2
  // dragged by -10 stops at -5; a click from -4.5 downwards also ends at -5.
  auto axis = [&](double& len) {
    if (!click)
      len = std::fmax(-5.0, len + dx);
    else if (ClickDirection(v) > 0)
      len += 1;
    else if (len > -5)
      len = std::fmax(-5.0, len - 1);
  };
  double step = click ? ClickDirection(v) : double(dx);
  // Buttons 55-57 change one axis, and 58 applies the same change to each of the three, every
  // length being limited by itself.
  if (InRange(id, 55, 57)) axis(v.Ui().objectAxisLength[id - 55]);
  if (id == 58)
    for (double& len : v.Ui().objectAxisLength) axis(len);
  if (InRange(id, 59, 61)) v.Ui().moveOrigin[id - 59] += v.valueSteps.object * step;
  ObjectDlg->SetMoveOriginXYZText();
  // The camera's pivot is set to the move origin on each change, even when only a length was
  // altered.
  if (tag_VIEW_CAMERA* cam = v.currentModel->currentCamera)
    for (int k = 0; k < 3; ++k) cam->pivotPoint[k] = v.Ui().moveOrigin[k];
  // Set before Draw_Mesh, so the drawing that follows can already see the request.
  v.Ui().objectBoxRebuild = 1;
  v.View().Draw_Mesh();
}
}  // namespace

void TUiPart::ObjectDlg_ScrollButton_Move() {
  if (Blocked(core) || !ObjectDlg || !InRange(scrollButtonId, 55, 61)) return;
  if (int dx = ScrollButton_Travel()) {
    ObjectChange(core, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::ObjectDlg_ScrollButton_Stop() {
  if (Blocked(core) || !ObjectDlg || !InRange(scrollButtonId, 55, 61)) return;
  if (!scrollMoved) ObjectChange(core, scrollButtonId, true, 0);
  EndDrag(core);
}

// ---- lights and materials 62-78 ---------------------------------------------------------------

namespace {
void LightsChange(TVexaBase& v, int id, bool click, int delta) {
  WOglLightsDialog* d = OglLightsDlg;
  // Three rows of colour buttons (lights, layers, other) share one layout.
  static const int kColourRows[3] = {62, 71, 75};
  // Id 73 misses 62-65, falls into 71-74 and gives channel 73 - 71 = 2, blue. The ids 66-70 lie in
  // none of the rows and go on to the switch.
  for (int first : kColourRows)
    if (InRange(id, first, first + 3)) return ChangeColour(v, d, id - first, click, delta, true);
  // Stores the new value only; each case then calls its own dialog method, so the display follows
  // the stored value.
  auto change = [&](int& value, int lo, int hi) {
    value = click ? ClickStep(value, delta > 0, lo, hi) : Clamp(value + delta, lo, hi);
  };
  switch (id) {
    case 66: change(v.Ui().lightShininess, 0, 255), d->ShininessButtonChange(); break;
    case 67: change(v.Ui().lightFraction, 0, 255), d->FractionButtonChange(); break;
    case 68: change(v.Ui().lightPosition[0], -100, 100), d->PositionXChange(); break;
    case 69: change(v.Ui().lightPosition[1], -100, 100), d->PositionYChange(); break;
    case 70: change(v.Ui().lightPosition[2], -100, 100), d->PositionZChange(); break;
    default: break;
  }
}
}  // namespace

void TUiPart::OglLightsDlg_ScrollButton_Move() {
  if (Blocked(core) || !OglLightsDlg || !InRange(scrollButtonId, 62, 78)) return;
  if (int dx = ScrollButton_Travel()) {
    LightsChange(core, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::OglLightsDlg_ScrollButton_Stop() {
  if (Blocked(core) || !OglLightsDlg || !InRange(scrollButtonId, 62, 78)) return;
  if (!scrollMoved) LightsChange(core, scrollButtonId, true, ClickDirection(core));
  EndDrag(core);
}

// ---- layer attributes 79-84 --------------------------------------------------------------------

namespace {
void PrefsChange(TVexaBase& v, int id, bool click, int delta) {
  if (InRange(id, 79, 82)) return ChangeColour(v, PrefsDlg, id - 79, click, delta, true);
  if (id == 83) {
    v.Ui().layerOneComponent =
        click ? ClickStep(v.Ui().layerOneComponent, delta > 0, 0, 255) : Clamp(v.Ui().layerOneComponent + delta, 0, 255);
    PrefsDlg->OneChange();
  } else if (id == 84) {
    // The lowest colour number is 1, not 0: 3 dragged by -10 gives 1, and a downward click at 1
    // changes nothing.
    v.Ui().layerDxfColor = click ? ClickStep(v.Ui().layerDxfColor, delta > 0, 1, 255) : Clamp(v.Ui().layerDxfColor + delta, 1, 255);
    PrefsDlg->DxfChange();
  }
}
}  // namespace

void TUiPart::PrefsDlg_ScrollButton_Move() {
  if (Blocked(core) || !PrefsDlg || !InRange(scrollButtonId, 79, 84)) return;
  if (int dx = ScrollButton_Travel()) {
    PrefsChange(core, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::PrefsDlg_ScrollButton_Stop() {
  if (Blocked(core) || !PrefsDlg || !InRange(scrollButtonId, 79, 84)) return;
  if (!scrollMoved) PrefsChange(core, scrollButtonId, true, ClickDirection(core));
  EndDrag(core);
}

// ---- rotate group 85-87, scale group 88-91 -----------------------------------------------------

void TUiPart::RotateDlg_ScrollButton_Move() {
  if (Blocked(core) || !RotateDlg || !InRange(scrollButtonId, 85, 87)) return;
  if (int dx = ScrollButton_Travel()) {
    // The travel has been used up by now even if group rotation is off, so switching it on later
    // does not bring a jump.
    if (core.AreaUi().rotateGroupOn) RotateDlg_DoRotation(core.valueSteps.rotate[0] * dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::RotateDlg_ScrollButton_Stop() {
  if (Blocked(core) || !RotateDlg || !InRange(scrollButtonId, 85, 87)) return;
  // No test for the group switch is needed here, because RotateDlg_DoRotation makes it itself.
  if (!scrollMoved) RotateDlg_DoRotation(core.valueSteps.rotate[0] * ClickDirection(core));
  EndDrag(core);
}

void TUiPart::RotateDlg_DoRotation(double angle) {
  if (!RotateDlg || !core.AreaUi().rotateGroupOn) return;
  int action = core.currentModel->toolMode;
  // Bevels and outlines turn about the group's own axes even when world axes are chosen.
  bool world = worldAxes && action != kToolBevels && action != kToolOutlines;
  // The axis comes from the pressed button, so this must run before EndDrag clears the id; an id
  // of 0 would give -85 and end the call.
  int axis = scrollButtonId - 85;
  if (axis < 0 || axis > 2) return;
  if (!world) {
    double& a = core.currentModel->groupRotateAngles[axis];
    // The sum goes through Check_Angle before it is stored, and the other two angles stay as they
    // are.
    a = core.Geometry().Check_Angle(a + angle);
  } else if (angle != 0) {
    // Only the pressed button's axis carries an angle: button 86 passes (0, angle, 0).
    double d[3] = {0, 0, 0};
    d[axis] = angle;
    core.Edit().Determine_World_Rotate_Angles(d[0], d[1], d[2]);
  }
  RotateDlg->Redraw_View();
}

void TUiPart::ScaleDlg_ScrollButton_Move() {
  if (Blocked(core) || !ScaleDlg || !InRange(scrollButtonId, 88, 91)) return;
  if (int dx = ScrollButton_Travel()) {
    if (core.AreaUi().scaleGroupOn) ScaleDlg_DoScale(core.valueSteps.scale[0] * dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::ScaleDlg_ScrollButton_Stop() {
  if (Blocked(core) || !ScaleDlg || !InRange(scrollButtonId, 88, 91)) return;
  if (!scrollMoved) ScaleDlg_DoScale(core.valueSteps.scale[0] * ClickDirection(core));
  EndDrag(core);
}

void TUiPart::ScaleDlg_DoScale(double amount) {
  if (!ScaleDlg || !core.AreaUi().scaleGroupOn) return;
  // Starts from no change, so a call without one of the four scale buttons pressed adds nothing to
  // the factors.
  double d[3] = {0, 0, 0};
  switch (scrollButtonId) {
    case 88: d[0] = amount; break;
    case 89: d[1] = amount; break;
    case 90: d[2] = amount; break;
    case 91: d[0] = d[1] = d[2] = amount; break;
    default: break;
  }
  int action = core.currentModel->toolMode;
  bool bevel = action == kToolBevels || action == kToolOutlines;
  // World axes need the deltas adjusted before they are added below; bevels and outlines skip
  // this.
  if (!bevel && worldAxes) core.Edit().Adjust_Translation_Deltas(d[0], d[1], d[2]);
  double* f = core.AreaUi().groupScaleFactors;
  for (int k = 0; k < 3; ++k) {
    // `f` points at the core's own factors, so they change in place. A factor of 0.05 with a delta
    // of -0.1 ends as 0.001.
    f[k] += d[k];
    // A factor below zero would mirror the group; exactly zero is left as it is.
    if (f[k] < 0) f[k] = 0.001;
  }
  // For bevels and outlines the third factor is fixed at 1, so button 90 has no lasting effect
  // there and button 91 scales two axes.
  if (bevel) f[2] = 1;
  ScaleDlg->Redraw_View();
}

// ---- SEQ frame rates 92-93 ---------------------------------------------------------------------

namespace {
void SeqChange(TVexaBase& v, int id, bool click, int delta) {
  // The reference selects the stored setting itself, so the line below changes it directly. Rates
  // stay within 1-100: 95 dragged by 10 gives 100.
  int& fps = id == 92 ? v.set.avatar.seqInFrameRate : v.set.avatar.seqOutFrameRate;
  fps = click ? ClickStep(fps, delta > 0, 1, 100) : Clamp(fps + delta, 1, 100);
  if (id == 92)
    SeqInOutDlg->DisplayInFrames();
  else
    SeqInOutDlg->DisplayOutSeconds();
}
}  // namespace

void TUiPart::SeqInOutDlg_ScrollButton_Move() {
  if (Blocked(core) || !SeqInOutDlg || !InRange(scrollButtonId, 92, 93)) return;
  if (int dx = ScrollButton_Travel()) {
    SeqChange(core, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::SeqInOutDlg_ScrollButton_Stop() {
  if (Blocked(core) || !SeqInOutDlg || !InRange(scrollButtonId, 92, 93)) return;
  if (!scrollMoved) SeqChange(core, scrollButtonId, true, ClickDirection(core));
  EndDrag(core);
}

// ---- slide vertex 98 ---------------------------------------------------------------------------

void TUiPart::SlideDlg_ScrollButton_Move() {
  if (Blocked(core) || !SlideDlg || scrollButtonId != 98) return;
  if (int dx = ScrollButton_Travel()) {
    // The slide amount goes out unlimited; this handler applies no range to it.
    core.Edit().Update_Vertex_Slide(core.valueSteps.slide[0] * dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TUiPart::SlideDlg_ScrollButton_Stop() {
  if (Blocked(core) || !SlideDlg || scrollButtonId != 98) return;
  if (!scrollMoved) core.Edit().Update_Vertex_Slide(core.valueSteps.slide[0] * ClickDirection(core));
  EndDrag(core);
}

// ---- cameras 99-103 and the mouse look 104 -----------------------------------------------------

namespace {
// `step` is the pixels of a drag or 1 or -1 for a click, and each movement multiplies it by its
// own setting.
void RoamStep(TVexaBase& v, int id, double step) {
  switch (id) {
    case 99: v.View().Move_Roaming_AheadBack(v.set.view.moveAheadBackStep * step); break;
    case 100: v.View().Move_Roaming_RightLeft(v.set.view.moveRightLeftStep * step); break;
    case 101: v.View().Move_Roaming_Turn(v.set.view.moveTurnStep * step); break;
    case 102: v.View().Move_Roaming_UpDown(v.set.view.moveUpDownStep * step); break;
    case 103: v.View().Move_Roaming_Look_Up_Down(v.set.view.moveLookUpDownStep * step); break;
    default: break;
  }
}
}  // namespace

// Unlike the other handlers every move counts and the vertical travel is
// used too (upwards positive).
void TUiPart::CamerasDlg_ScrollButton_Move() {
  // Does not ask for the cameras dialog, unlike its neighbours, so the mouse look also works
  // without it.
  if (Blocked(core) || !InRange(scrollButtonId, 99, 104)) return;
  POINT p;
  GetCursorPos(&p);
  // Set before any travel is measured: even a purely vertical move on buttons 99-103, which
  // changes nothing, keeps the release from counting as a click.
  scrollMoved = 1;
  // Screen y grows downwards, hence the swapped order: a move from 300 up to 290 gives dy = 10.
  // Both must be worked out before the next line overwrites the last position.
  double dx = p.x - scrollLastX, dy = scrollLastY - p.y;
  scrollLastX = p.x, scrollLastY = p.y;
  if (scrollButtonId < 104) {
    if (std::fabs(dx) > 1e-12) RoamStep(core, scrollButtonId, dx);
  } else {
    // With the right button down the mouse look ignores sideways travel and uses the vertical one
    // to move up or down; otherwise the two directions turn and tilt the view.
    if (std::fabs(dx) > 1e-12 && !viewRightDown) core.View().Move_Roaming_Turn(core.set.view.moveTurnStep * dx);
    if (std::fabs(dy) > 1e-12) {
      if (viewRightDown)
        core.View().Move_Roaming_UpDown(core.set.view.moveUpDownStep * dy);
      else
        core.View().Move_Roaming_Look_Up_Down(core.set.view.moveLookUpDownStep * dy);
    }
  }
  Check_ScrollButton_CursorPosition();
}

void TUiPart::CamerasDlg_ScrollButton_Stop() {
  if (Blocked(core) || !InRange(scrollButtonId, 99, 104)) return;
  // The mouse look has no click step, so a press of 104 without a move only ends the drag.
  if (!scrollMoved && scrollButtonId < 104) RoamStep(core, scrollButtonId, ClickDirection(core));
  EndDrag(core);
}
