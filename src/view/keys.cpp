// The view's keys (Windows virtual-key codes) and the pivot pan of the
// software view.
#include <algorithm>

#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

// The tests below rely on the codes running without gaps: arrows 37 to 40, digits 48 to 57, and
// the keypad from 96 to 111.
enum : unsigned {
  kShift = 16, kCtrl = 17, kAlt = 18, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46,
  kDigit0 = 48, kDigit9 = 57, kKeyX = 88, kKeyY = 89, kPad0 = 96, kPadStar = 106, kPadPlus = 107, kPadMinus = 109,
  kPadDot = 110, kPadSlash = 111
};

// The point's view-space position and pixel.
tag_SVECTOR ToView(TVexaBase* v, const double p[3]) {
  tag_FVECTOR f{};
  f.x = p[0], f.y = p[1], f.z = p[2];
  tag_SVECTOR s{};
  // Uses the view matrix as it stands, so callers run Matrix_Calculate first.
  v->Geometry().Matrix_Point_Multiply(&f, &s, v->Geometry().viewMatrix);
  return s;
}

// Inverts the current view matrix on each call, then applies its three rows, with the shift in
// column 3. The coordinates come by value, so out may be the very pivot they were computed from.
void BackToModel(TVexaBase* v, double x, double y, double z, double out[3]) {
  v->Geometry().Reverse_Matrix_Calculate();
  const double (*r)[4] = v->Geometry().reverseViewMatrix;
  for (int i = 0; i < 3; ++i) out[i] = r[i][0] * x + r[i][1] * y + r[i][2] * z + r[i][3];
}

}  // namespace

// Moves the pivot by a pixel offset while keeping its depth: it is projected, shifted on screen
// and carried back to model space. Nothing is drawn here.
void TViewBase::Soft_Camera_Pan_PivotPoint(int dx, int dy) {
  tag_OBJECT_DATA* m = Area();
  tag_VIEW_CAMERA* c = m->currentCamera;
  if (!c || !Ready()) return;
  core->Geometry().Matrix_Calculate(kCameraView);
  tag_SVECTOR s = ToView(core, c->pivotPoint);
  const tag_VIEW_SCALE* vs = m->currentViewScale;
  if (!vs || vs->scaleX == 0.0 || vs->scaleY == 0.0) return;
  const double d = s.ty;
  // Undoes the perspective at depth d. With the centre at 400, a scale of 800, a depth of 10 and a
  // shifted pixel of 480, x is 80 * 10 / 800 = 1. For z the subtraction is turned round because
  // pixel rows grow downwards.
  double x = (double(s.sx) + dx - core->Geometry().viewCentreX) * d / vs->scaleX;
  double z = (core->Geometry().viewCentreY - (double(s.sy) + dy)) * d / vs->scaleY;
  BackToModel(core, x, d, z, c->pivotPoint);
  core->Geometry().Set_viewpoint();
}

// The first group that claims a key ends the handling, so the order matters: modifiers, keypad,
// arrows for a roaming or main camera, pick tool, and last the grid view with demActive 2.
void TViewBase::HandleKeyDown(unsigned key) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_VIEW_CAMERA* c = m->currentCamera;
  if (!c || !Ready()) return;
  if (key == kShift || key == kAlt || key == kCtrl) {
    (key == kShift ? v->shiftHeld : key == kAlt ? v->View().altHeld : v->ctrlHeld) = 1;
    return;
  }
  // Keypad keys end here whether or not they do something; 0 and the slash have no action. The
  // operator keys fall through the switch to the tests after it.
  if (key >= kPad0 && key <= kPadSlash) {
    switch (key - kPad0) {
      case 1: v->Commands().Cm_Camera_Center_X(); break;
      case 2: v->Commands().Cm_Show_Bottom(); break;
      case 3: v->Commands().Cm_Camera_Center_Z(); break;
      case 4: v->Commands().Cm_Show_Left(); break;
      case 5: v->Commands().Cm_Show_Front(); break;
      case 6: v->Commands().Cm_Show_Right(); break;
      case 7: v->Commands().Cm_Viewer_Parallel(); break;
      case 8: v->Commands().Cm_Show_Top(); break;
      case 9: v->Commands().Cm_Show_Back(); break;
      default: break;
    }
    if (key == kPadStar) {
      c->cameraDistance = c->homeDistance;
      v->View().Render_View();
    } else if (key == kPadPlus) {
      v->View().DoZoom(0);
    } else if (key == kPadMinus) {
      v->View().DoZoom(1);
    } else if (key == kPadDot) {
      v->Geometry().Set_objPivotPoint_To_objCenterPoint();
      v->Geometry().Set_viewpoint();
      v->View().Render_View();
    }
    return;
  }
  const bool arrow = key >= kLeft && key <= kDown;
  if (arrow && c->cameraType == kCameraRoaming && m->demActive == 0) {
    // Right and Up count as positive, Left and Down as negative, for every roaming move below.
    const int sign = key == kLeft || key == kDown ? -1 : 1;
    if (v->View().altHeld) {
      if (key == kLeft || key == kRight)
        v->View().Move_Roaming_RightLeft(sign * v->set.view.moveRightLeftStep);
      else
        v->View().Move_Roaming_UpDown(sign * v->set.view.moveUpDownStep);
    } else if (key == kLeft || key == kRight) {
      v->View().Move_Roaming_Turn(sign * v->set.view.moveTurnStep);
    } else {
      v->View().Move_Roaming_AheadBack(sign * v->set.view.moveAheadBackStep);
    }
    return;
  }
  if (arrow && c->cameraType == kCameraMain && m->demActive != 2) {
    if (v->View().altHeld) {
      if (key == kLeft || key == kRight) {
        // Shift makes the turn ten times larger: with a rotateSpeed of 2, Alt+Shift+Left turns by
        // -20.
        c->rotateZ += (key == kLeft ? -1.0 : 1.0) * (v->shiftHeld ? 10.0 : 1.0) * c->rotateSpeed;
        v->Display_Camera_Settings();
      } else {
        // Dolly: the pivot moves along the viewing axis by one zoom step.
        v->Geometry().Matrix_Calculate(kCameraView);
        tag_SVECTOR s = ToView(v, c->pivotPoint);
        // The step scales with homeDistance, not the current distance: a zoom factor of 0.1 and a
        // homeDistance of 50 move the pivot by 5, forward for Up and back for Down.
        double step = (key == kUp ? 1.0 : -1.0) * TViewPart::Pick_Zoom_Factor(v->set.view.zoomSpeed) * c->homeDistance;
        BackToModel(v, s.tx, s.ty + step, s.tz, c->pivotPoint);
        v->Geometry().Set_viewpoint();
      }
      if (m->demActive == 0)
        v->View().Draw_Mesh();
      else if (m->demActive == 1)
        v->View().Draw_DEM_3D();
    } else {
      // Shift+Left pans by -100, 0 and a plain Down by 0, 10.
      const int d = v->shiftHeld ? 100 : 10;
      v->View().Do_Pan_Camera(key == kLeft ? -d : key == kRight ? d : 0, key == kUp ? -d : key == kDown ? d : 0);
    }
    return;
  }
  // While a pick tool is active with demActive 0, the remaining keys stop here even if neither
  // branch uses them.
  if (m->demActive == 0 && m->pickTool) {
    if (key == kDelete && m->toolMode) {
      if (m->pickState == 1)
        v->View().Delete_Bevel_Vertex();
      else if (m->pickState == 2)
        v->View().Delete_Bevel_Edge();
    } else if (key == kSpace && m->pickTool == 4) {
      v->View().Cancel_Pick_Vertex();
    }
    return;
  }
  if (m->demActive != 2 || m->demLakeState) return;
  // Each press flips the brush anchor on one axis. The brush is then moved to the last mouse
  // position, so the new anchor takes effect without waiting for the mouse.
  if ((key == kKeyX || key == kKeyY) && m->demBrushState == 2 && v->View().viewMouseActive) {
    (key == kKeyX ? brushAnchorH : brushAnchorV) ^= 1;
    Move_demBrush(lastMouseX, lastMouseY);
  } else if (arrow && m->demView && m->currentGrid) {
    tag_DEM_VIEW* d = m->demView;
    const tag_SANM_DATA* g = m->currentGrid;
    // Scrolls only when the grid is wider than the view, which also keeps the upper clamp limit
    // above zero: 100 columns with 30 in view allow scrollX from 0 to 70.
    if ((key == kLeft || key == kRight) && g->columns > v->View().demViewCols) {
      d->scrollX = std::clamp(d->scrollX + (key == kRight ? 1 : -1), 0, g->columns - v->View().demViewCols);
      v->View().MainForm_Set_demHScroll_Position(d->scrollX);
    } else if ((key == kUp || key == kDown) && g->rows > v->View().demViewRows) {
      // Up raises scrollY and Down lowers it, one row at a time.
      d->scrollY = std::clamp(d->scrollY + (key == kUp ? 1 : -1), 0, g->rows - v->View().demViewRows);
      v->View().MainForm_Set_demVScroll_Position(d->scrollY);
    }
  } else if (key >= kDigit0 && key <= kDigit9) {
    // Digits 1 to 9 choose pens 245 to 253, and 0 follows them as 254.
    m->demPen = key == kDigit0 ? 254 : 245 + int(key - kDigit0) - 1;
    v->View().DemDlg_SelectDemAddColor();
  }
}

// Clears the held flags that HandleKeyDown sets and that its arrow branches read; no camera is
// needed for this.
void TViewBase::HandleKeyUp(unsigned key) {
  if (!Ready()) return;
  if (key == kShift) core->shiftHeld = 0;
  if (key == kAlt) core->View().altHeld = 0;
  if (key == kCtrl) core->ctrlHeld = 0;
}
