// What each press-and-drag value button changes: one move and one stop
// handler per dialog. Integer values move one unit per pixel and are held to
// their range; a click steps them by one while they can move that way.
// Double values move by their factor per pixel; a click steps by the factor.
#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "platform/vcl/screen.h"
#include "ui/wrappers.h"

namespace {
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
  for (int c = 0; c < 3; ++c) {
    if (channel != 3 && c != channel) continue;
    v.rgbValue[c] = click ? ClickStep(v.rgbValue[c], delta > 0, 0, 255) : Clamp(v.rgbValue[c] + delta, 0, 255);
  }
  if (channel == 0) dlg->RedChange();
  if (channel == 1) dlg->GreenChange();
  if (channel == 2) dlg->BlueChange();
  if (channel == 3) {
    if (greyStep) v.rgbHold = 1;
    dlg->RedChange();
    dlg->GreenChange();
    if (greyStep) v.rgbHold = 0;
    dlg->BlueChange();
  }
}

int ClickDirection(const TVexaBase& v) { return v.scrollRightHalf ? 1 : -1; }

// The common end of every stop handler.
void EndDrag(TVexaBase& v) {
  v.ScrollButton_Release();
  v.scrollButtonId = 0;
}

bool Blocked(const TVexaBase& v) { return v.helpMode || v.customiseMode; }
}  // namespace

// ---- 1: the main window's field of view ---------------------------------------------------------

namespace {
void ChangeFieldOfView(TVexaBase& v, double change) {
  tag_VIEW_CAMERA* cam = v.currentModel ? v.currentModel->currentCamera : nullptr;
  if (!cam) return;
  cam->fieldOfView = std::fmin(180.0, std::fmax(0.0, cam->fieldOfView + change));
  v.Display_Camera_Settings();
  v.projectionDirty = 1;
  if (v.currentModel->demActive)
    v.Draw_DEM();
  else
    v.Draw_Mesh();
}
}  // namespace

void TVexaBase::General_ScrollButton_Move() {
  if (Blocked(*this) || scrollButtonId != 1) return;
  if (!currentModel || !currentModel->currentCamera) return;
  int dx = ScrollButton_Travel();
  if (!dx) return;
  ChangeFieldOfView(*this, 0.1 * dx);
  Check_ScrollButton_CursorPosition();
}

void TVexaBase::General_ScrollButton_Stop() {
  if (Blocked(*this) || scrollButtonId != 1) return;
  if (!scrollMoved) ChangeFieldOfView(*this, 0.1 * ClickDirection(*this));
  EndDrag(*this);
}

// ---- 2-22: the avatar page ---------------------------------------------------------------------

namespace {
void AvatarChange(TVexaBase& v, int id, double sign, bool click, int dx) {
  const TVexaBase::tag_VALUE_STEPS& s = v.valueSteps;
  const TVexaBase::tag_AREA_UI& a = v.AreaUi();
  bool layer = a.activeLayer != nullptr;
  // The page holds the frame; a frame outside the store changes nothing there.
  bool stage = v.currentModel && v.currentModel->avActionStack;
  double step = click ? sign : double(dx);
  WAvatarDialog* d = AvatarDlg;
  if (InRange(id, 2, 4)) {
    if (layer && v.avatarJointSwitch) d->JointChange(s.avatarJoint[0] * step);
  } else if (InRange(id, 5, 7)) {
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

void TVexaBase::AvatarDlg_ScrollButton_Move() {
  if (Blocked(*this) || !AvatarDlg || !InRange(scrollButtonId, 2, 22)) return;
  int dx = ScrollButton_Travel();
  if (!dx) return;
  AvatarChange(*this, scrollButtonId, 1.0, false, dx);
  Check_ScrollButton_CursorPosition();
}

void TVexaBase::AvatarDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !AvatarDlg || !InRange(scrollButtonId, 2, 22)) return;
  if (!scrollMoved) AvatarChange(*this, scrollButtonId, ClickDirection(*this), true, 0);
  EndDrag(*this);
}

// ---- colour dialogs: background 23-26, stage 94-97 ---------------------------------------------

void TVexaBase::BackgroundDlg_ScrollButton_Move() {
  if (Blocked(*this) || !BackgroundDlg || !InRange(scrollButtonId, 23, 26)) return;
  if (int dx = ScrollButton_Travel()) {
    ChangeColour(*this, BackgroundDlg, scrollButtonId - 23, false, dx, true);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::BackgroundDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !BackgroundDlg || !InRange(scrollButtonId, 23, 26)) return;
  if (!scrollMoved) ChangeColour(*this, BackgroundDlg, scrollButtonId - 23, true, ClickDirection(*this), true);
  EndDrag(*this);
}

void TVexaBase::StageDlg_ScrollButton_Move() {
  if (Blocked(*this) || !StageDlg || !InRange(scrollButtonId, 94, 97)) return;
  if (int dx = ScrollButton_Travel()) {
    ChangeColour(*this, StageDlg, scrollButtonId - 94, false, dx, true);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::StageDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !StageDlg || !InRange(scrollButtonId, 94, 97)) return;
  if (!scrollMoved) ChangeColour(*this, StageDlg, scrollButtonId - 94, true, ClickDirection(*this), true);
  EndDrag(*this);
}

// ---- colour tables: elevation colours 34-38, colour map 39-43 ----------------------------------

namespace {
template <class W>
void TableChange(TVexaBase& v, W* dlg, int index, int lastEntry, bool click, int delta) {
  if (index < 4) {
    ChangeColour(v, dlg, index, click, delta, false);
    return;
  }
  v.colorTableEntry = click ? ClickStep(v.colorTableEntry, delta > 0, 0, lastEntry)
                            : Clamp(v.colorTableEntry + delta, 0, lastEntry);
  dlg->SelectChange();
}
}  // namespace

void TVexaBase::DemColorsDlg_ScrollButton_Move() {
  if (Blocked(*this) || !DemColorsDlg || !InRange(scrollButtonId, 34, 38)) return;
  if (int dx = ScrollButton_Travel()) {
    TableChange(*this, DemColorsDlg, scrollButtonId - 34, 255, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::DemColorsDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !DemColorsDlg || !InRange(scrollButtonId, 34, 38)) return;
  if (!scrollMoved) TableChange(*this, DemColorsDlg, scrollButtonId - 34, 255, true, ClickDirection(*this));
  EndDrag(*this);
}

void TVexaBase::DxfColorsDlg_ScrollButton_Move() {
  if (Blocked(*this) || !DxfColorsDlg || !InRange(scrollButtonId, 39, 43)) return;
  if (int dx = ScrollButton_Travel()) {
    TableChange(*this, DxfColorsDlg, scrollButtonId - 39, 334, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::DxfColorsDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !DxfColorsDlg || !InRange(scrollButtonId, 39, 43)) return;
  if (!scrollMoved) TableChange(*this, DxfColorsDlg, scrollButtonId - 39, 334, true, ClickDirection(*this));
  EndDrag(*this);
}

// ---- create UV coordinates 27-33 ---------------------------------------------------------------

namespace {
void UvChange(TVexaBase& v, int id, float change) {
  tag_DXF_LAYER* l = v.createUVLayer;
  if (!l) return;
  WCreateUVDialog* d = CreateUVDlg;
  auto centre = [change](float& c) {
    c += change;
    if (c < 0) c = 1 + change;
    else if (c > 1) c = change;
  };
  auto scale = [change](float& s) {
    s += change;
    if (s < 0.0001f) s = std::fabs(change);
    else if (s > 100) s = 100;
  };
  switch (id) {
    case 27: centre(l->textureCenter0), d->SetCenter0(); break;
    case 28: centre(l->textureCenter1), d->SetCenter1(); break;
    case 29:
      l->textureRotation += change;
      while (l->textureRotation < -360) l->textureRotation += 360;
      while (l->textureRotation > 360) l->textureRotation -= 360;
      d->SetRotation();
      break;
    case 30: scale(l->textureScale0), d->SetScale0(); break;
    case 31: scale(l->textureScale1), d->SetScale1(); break;
    case 32: l->textureTranslation0 += change, d->SetTranslation0(); break;
    case 33: l->textureTranslation1 += change, d->SetTranslation1(); break;
    default: return;
  }
  d->RedoUV();
}
}  // namespace

void TVexaBase::CreateUVDlg_ScrollButton_Move() {
  if (Blocked(*this) || !CreateUVDlg || !InRange(scrollButtonId, 27, 33)) return;
  if (int dx = ScrollButton_Travel()) {
    UvChange(*this, scrollButtonId, float(valueSteps.createUV * dx));
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::CreateUVDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !CreateUVDlg || !InRange(scrollButtonId, 27, 33)) return;
  if (!scrollMoved) UvChange(*this, scrollButtonId, float(valueSteps.createUV * ClickDirection(*this)));
  EndDrag(*this);
}

// ---- layer edit palette 44-51 and modify quads 52-54 -------------------------------------------

namespace {
double AdjustIncrement(const TVexaBase& v) {
  int action = v.currentModel ? v.currentModel->toolMode : 0;
  return action >= 2 && action <= 5 ? v.valueSteps.layerAdjust[action - 2][0] : 0.0;
}

void SetTranslation(TVexaBase& v, int axis, double change) {
  double* t = v.AreaUi().vertexTranslation;
  for (int k = 0; k < 3; ++k) t[k] = k == axis ? change : 0.0;
}

void LayerEditChange(TVexaBase& v, int id, bool click, int dx) {
  double step = click ? ClickDirection(v) : double(dx);
  if (id == 44) {
    v.valueSteps.reduction += int(step) * v.valueSteps.reductionStep;
    LayerEditDlg->ReduceChange();
  } else if (InRange(id, 45, 48)) {
    // A drag needs a current layer, a layer action and the layer tree; a click does not.
    int action = v.currentModel->toolMode;
    bool ready = v.AreaUi().activeLayer && action >= 2 && action <= 5 && v.Layers().LayersTree();
    if (click || ready) LayerEditDlg->AdjustLayerChange(AdjustIncrement(v) * step);
  } else if (InRange(id, 49, 51)) {
    SetTranslation(v, id - 49, v.valueSteps.layerEditVertex[0] * step);
    LayerEditDlg->DoVertexTranslation();
  }
}
}  // namespace

void TVexaBase::LayerEditDlg_ScrollButton_Move() {
  if (Blocked(*this) || !LayerEditDlg || !InRange(scrollButtonId, 44, 51)) return;
  if (int dx = ScrollButton_Travel()) {
    LayerEditChange(*this, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::LayerEditDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !LayerEditDlg || !InRange(scrollButtonId, 44, 51)) return;
  int id = scrollButtonId;
  if (!scrollMoved) LayerEditChange(*this, id, true, 0);
  if (InRange(id, 49, 51) && currentModel->toolMode == 11) {
    Stop_Move_Vertex();
    LayerEditDlg_SetTypeEdit();
  }
  EndDrag(*this);
}

void TVexaBase::ModifyQuadsDlg_ScrollButton_Move() {
  if (Blocked(*this) || !ModifyQuadsDlg || !InRange(scrollButtonId, 52, 54)) return;
  if (int dx = ScrollButton_Travel()) {
    SetTranslation(*this, scrollButtonId - 52, valueSteps.modifyQuads * dx);
    ModifyQuadsDlg->DoVertexTranslation();
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::ModifyQuadsDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !ModifyQuadsDlg || !InRange(scrollButtonId, 52, 54)) return;
  if (!scrollMoved) {
    SetTranslation(*this, scrollButtonId - 52, valueSteps.modifyQuads * ClickDirection(*this));
    ModifyQuadsDlg->DoVertexTranslation();
  }
  EndDrag(*this);
}

// ---- change entire object 55-61 ----------------------------------------------------------------

namespace {
void ObjectChange(TVexaBase& v, int id, bool click, int dx) {
  auto axis = [&](double& len) {
    if (!click)
      len = std::fmax(-5.0, len + dx);
    else if (ClickDirection(v) > 0)
      len += 1;
    else if (len > -5)
      len = std::fmax(-5.0, len - 1);
  };
  double step = click ? ClickDirection(v) : double(dx);
  if (InRange(id, 55, 57)) axis(v.objectAxisLength[id - 55]);
  if (id == 58)
    for (double& len : v.objectAxisLength) axis(len);
  if (InRange(id, 59, 61)) v.moveOrigin[id - 59] += v.valueSteps.object * step;
  ObjectDlg->SetMoveOriginXYZText();
  if (tag_VIEW_CAMERA* cam = v.currentModel->currentCamera)
    for (int k = 0; k < 3; ++k) cam->pivotPoint[k] = v.moveOrigin[k];
  v.objectBoxRebuild = 1;
  v.Draw_Mesh();
}
}  // namespace

void TVexaBase::ObjectDlg_ScrollButton_Move() {
  if (Blocked(*this) || !ObjectDlg || !InRange(scrollButtonId, 55, 61)) return;
  if (int dx = ScrollButton_Travel()) {
    ObjectChange(*this, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::ObjectDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !ObjectDlg || !InRange(scrollButtonId, 55, 61)) return;
  if (!scrollMoved) ObjectChange(*this, scrollButtonId, true, 0);
  EndDrag(*this);
}

// ---- lights and materials 62-78 ---------------------------------------------------------------

namespace {
void LightsChange(TVexaBase& v, int id, bool click, int delta) {
  WOglLightsDialog* d = OglLightsDlg;
  // Three rows of colour buttons (lights, layers, other) share one layout.
  static const int kColourRows[3] = {62, 71, 75};
  for (int first : kColourRows)
    if (InRange(id, first, first + 3)) return ChangeColour(v, d, id - first, click, delta, true);
  auto change = [&](int& value, int lo, int hi) {
    value = click ? ClickStep(value, delta > 0, lo, hi) : Clamp(value + delta, lo, hi);
  };
  switch (id) {
    case 66: change(v.lightShininess, 0, 255), d->ShininessButtonChange(); break;
    case 67: change(v.lightFraction, 0, 255), d->FractionButtonChange(); break;
    case 68: change(v.lightPosition[0], -100, 100), d->PositionXChange(); break;
    case 69: change(v.lightPosition[1], -100, 100), d->PositionYChange(); break;
    case 70: change(v.lightPosition[2], -100, 100), d->PositionZChange(); break;
    default: break;
  }
}
}  // namespace

void TVexaBase::OglLightsDlg_ScrollButton_Move() {
  if (Blocked(*this) || !OglLightsDlg || !InRange(scrollButtonId, 62, 78)) return;
  if (int dx = ScrollButton_Travel()) {
    LightsChange(*this, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::OglLightsDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !OglLightsDlg || !InRange(scrollButtonId, 62, 78)) return;
  if (!scrollMoved) LightsChange(*this, scrollButtonId, true, ClickDirection(*this));
  EndDrag(*this);
}

// ---- layer attributes 79-84 --------------------------------------------------------------------

namespace {
void PrefsChange(TVexaBase& v, int id, bool click, int delta) {
  if (InRange(id, 79, 82)) return ChangeColour(v, PrefsDlg, id - 79, click, delta, true);
  if (id == 83) {
    v.layerOneComponent =
        click ? ClickStep(v.layerOneComponent, delta > 0, 0, 255) : Clamp(v.layerOneComponent + delta, 0, 255);
    PrefsDlg->OneChange();
  } else if (id == 84) {
    v.layerDxfColor = click ? ClickStep(v.layerDxfColor, delta > 0, 1, 255) : Clamp(v.layerDxfColor + delta, 1, 255);
    PrefsDlg->DxfChange();
  }
}
}  // namespace

void TVexaBase::PrefsDlg_ScrollButton_Move() {
  if (Blocked(*this) || !PrefsDlg || !InRange(scrollButtonId, 79, 84)) return;
  if (int dx = ScrollButton_Travel()) {
    PrefsChange(*this, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::PrefsDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !PrefsDlg || !InRange(scrollButtonId, 79, 84)) return;
  if (!scrollMoved) PrefsChange(*this, scrollButtonId, true, ClickDirection(*this));
  EndDrag(*this);
}

// ---- rotate group 85-87, scale group 88-91 -----------------------------------------------------

void TVexaBase::RotateDlg_ScrollButton_Move() {
  if (Blocked(*this) || !RotateDlg || !InRange(scrollButtonId, 85, 87)) return;
  if (int dx = ScrollButton_Travel()) {
    if (AreaUi().rotateGroupOn) RotateDlg_DoRotation(valueSteps.rotate[0] * dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::RotateDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !RotateDlg || !InRange(scrollButtonId, 85, 87)) return;
  if (!scrollMoved) RotateDlg_DoRotation(valueSteps.rotate[0] * ClickDirection(*this));
  EndDrag(*this);
}

void TVexaBase::RotateDlg_DoRotation(double angle) {
  if (!RotateDlg || !AreaUi().rotateGroupOn) return;
  int action = currentModel->toolMode;
  bool world = worldAxes && action != 11 && action != 12;
  int axis = scrollButtonId - 85;
  if (axis < 0 || axis > 2) return;
  if (!world) {
    double& a = currentModel->groupRotateAngles[axis];
    a = TGeometryPart::Check_Angle(a + angle);
  } else if (angle != 0) {
    double d[3] = {0, 0, 0};
    d[axis] = angle;
    Determine_World_Rotate_Angles(d[0], d[1], d[2]);
  }
  RotateDlg->Redraw_View();
}

void TVexaBase::ScaleDlg_ScrollButton_Move() {
  if (Blocked(*this) || !ScaleDlg || !InRange(scrollButtonId, 88, 91)) return;
  if (int dx = ScrollButton_Travel()) {
    if (AreaUi().scaleGroupOn) ScaleDlg_DoScale(valueSteps.scale[0] * dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::ScaleDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !ScaleDlg || !InRange(scrollButtonId, 88, 91)) return;
  if (!scrollMoved) ScaleDlg_DoScale(valueSteps.scale[0] * ClickDirection(*this));
  EndDrag(*this);
}

void TVexaBase::ScaleDlg_DoScale(double amount) {
  if (!ScaleDlg || !AreaUi().scaleGroupOn) return;
  double d[3] = {0, 0, 0};
  switch (scrollButtonId) {
    case 88: d[0] = amount; break;
    case 89: d[1] = amount; break;
    case 90: d[2] = amount; break;
    case 91: d[0] = d[1] = d[2] = amount; break;
    default: break;
  }
  int action = currentModel->toolMode;
  bool bevel = action == 11 || action == 12;
  if (!bevel && worldAxes) Adjust_Translation_Deltas(d[0], d[1], d[2]);
  double* f = AreaUi().groupScaleFactors;
  for (int k = 0; k < 3; ++k) {
    f[k] += d[k];
    // A factor below zero would mirror the group; exactly zero is left as it is.
    if (f[k] < 0) f[k] = 0.001;
  }
  if (bevel) f[2] = 1;
  ScaleDlg->Redraw_View();
}

// ---- SEQ frame rates 92-93 ---------------------------------------------------------------------

namespace {
void SeqChange(TVexaBase& v, int id, bool click, int delta) {
  int& fps = id == 92 ? v.seqInFrameRate : v.seqOutFrameRate;
  fps = click ? ClickStep(fps, delta > 0, 1, 100) : Clamp(fps + delta, 1, 100);
  if (id == 92)
    SeqInOutDlg->DisplayInFrames();
  else
    SeqInOutDlg->DisplayOutSeconds();
}
}  // namespace

void TVexaBase::SeqInOutDlg_ScrollButton_Move() {
  if (Blocked(*this) || !SeqInOutDlg || !InRange(scrollButtonId, 92, 93)) return;
  if (int dx = ScrollButton_Travel()) {
    SeqChange(*this, scrollButtonId, false, dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::SeqInOutDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !SeqInOutDlg || !InRange(scrollButtonId, 92, 93)) return;
  if (!scrollMoved) SeqChange(*this, scrollButtonId, true, ClickDirection(*this));
  EndDrag(*this);
}

// ---- slide vertex 98 ---------------------------------------------------------------------------

void TVexaBase::SlideDlg_ScrollButton_Move() {
  if (Blocked(*this) || !SlideDlg || scrollButtonId != 98) return;
  if (int dx = ScrollButton_Travel()) {
    Update_Vertex_Slide(valueSteps.slide[0] * dx);
    Check_ScrollButton_CursorPosition();
  }
}

void TVexaBase::SlideDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !SlideDlg || scrollButtonId != 98) return;
  if (!scrollMoved) Update_Vertex_Slide(valueSteps.slide[0] * ClickDirection(*this));
  EndDrag(*this);
}

// ---- cameras 99-103 and the mouse look 104 -----------------------------------------------------

namespace {
void RoamStep(TVexaBase& v, int id, double step) {
  switch (id) {
    case 99: v.Move_Roaming_AheadBack(v.moveAheadBackStep * step); break;
    case 100: v.Move_Roaming_RightLeft(v.moveRightLeftStep * step); break;
    case 101: v.Move_Roaming_Turn(v.moveTurnStep * step); break;
    case 102: v.Move_Roaming_UpDown(v.moveUpDownStep * step); break;
    case 103: v.Move_Roaming_Look_Up_Down(v.moveLookUpDownStep * step); break;
    default: break;
  }
}
}  // namespace

// Unlike the other handlers every move counts and the vertical travel is
// used too (upwards positive).
void TVexaBase::CamerasDlg_ScrollButton_Move() {
  if (Blocked(*this) || !InRange(scrollButtonId, 99, 104)) return;
  POINT p;
  GetCursorPos(&p);
  scrollMoved = 1;
  double dx = p.x - scrollLastX, dy = scrollLastY - p.y;
  scrollLastX = p.x, scrollLastY = p.y;
  if (scrollButtonId < 104) {
    if (std::fabs(dx) > 1e-12) RoamStep(*this, scrollButtonId, dx);
  } else {
    if (std::fabs(dx) > 1e-12 && !viewRightDown) Move_Roaming_Turn(moveTurnStep * dx);
    if (std::fabs(dy) > 1e-12) {
      if (viewRightDown)
        Move_Roaming_UpDown(moveUpDownStep * dy);
      else
        Move_Roaming_Look_Up_Down(moveLookUpDownStep * dy);
    }
  }
  Check_ScrollButton_CursorPosition();
}

void TVexaBase::CamerasDlg_ScrollButton_Stop() {
  if (Blocked(*this) || !InRange(scrollButtonId, 99, 104)) return;
  if (!scrollMoved && scrollButtonId < 104) RoamStep(*this, scrollButtonId, ClickDirection(*this));
  EndDrag(*this);
}
