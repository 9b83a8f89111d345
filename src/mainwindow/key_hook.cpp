// The keys the message hook turns into the program's own: Esc, the modifier
// flags, the editing tools' shortcut keys and the keypad camera steps.
#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "mainwindow/mainwindow_part.h"
#include "render/render_part.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

constexpr int kKeysAvatarPlaying = 10;

bool VertexPickSubMode(int s) { return s == 1 || s == 3; }

// Sets the vertex pick type by key; false when the key names none.
bool SetPickType(TVexaBase& v, unsigned key, const char* keys) {
  // The position in `keys` is the type itself, so the order of the letters matters: in "FZAEDS", E
  // is at index 3 and sets type 3. A key absent from the string leaves the type alone.
  for (int i = 0; keys[i]; ++i) {
    if (unsigned(keys[i]) != key) continue;
    v.AreaUi(v.currentModel).vertexPickType = i;
    return true;
  }
  return false;
}

}  // namespace

// Tool_Key calls this with Alt held. Keys 7 to 9 only store the step that later presses of 1 to 6
// turn by; without a camera, 1 to 6 turn nothing.
void TMainWindowPart::Keypad_Camera_Step(unsigned key, tag_VIEW_CAMERA* c) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (key == VK_NUMPAD0) return core.Edit().Set_View_Rotation(0, 0, 0);
  if (key >= VK_NUMPAD0 + 7 && key <= VK_NUMPAD0 + 9) {
    const double steps[3] = {0.1, 1.0, 15.0};
    core.keyRotationStep = steps[key - VK_NUMPAD0 - 7];
    return;
  }
  if (key >= VK_NUMPAD0 + 1 && key <= VK_NUMPAD0 + 6) {
    // Keys 1 to 3 turn by the negative step and 4 to 6 by the positive one, about axes 0 to 2. Key
    // 5 gives axis (5 - 1) % 3 = 1; key 2 turns the same axis the other way.
    const int n = int(key - VK_NUMPAD0);
    const double turn = n <= 3 ? -core.keyRotationStep : core.keyRotationStep;
    const int axis = (n - 1) % 3;
    const bool playing = m->avMode == kKeysAvatarPlaying;
    // The timer is stopped for the turn and restarted below whether or not there is a camera, so a
    // playing avatar goes on in both cases.
    if (playing) core.Dialogs().AvatarDlg_StopAvTimer();
    core.View().aka_Init_FastArrows();
    if (c) {
      double r[3] = {0, 0, 0};
      r[axis] = turn;
      // With these tools only axis 1 may turn, so keys 1, 3, 4 and 6 leave all three angles at
      // zero.
      if (m->toolMode == kToolBevels || m->toolMode == kToolOutlines) r[0] = r[2] = 0;
      c->rotateX = r[0], c->rotateY = r[1], c->rotateZ = r[2];
      core.View().aka_Rotate_FastArrows();
      core.View().Get_Rotations_From_Fast();
      core.View().Render_View();
    }
    if (playing) core.Dialogs().AvatarDlg_StartAvTimer();
    return;
  }
  if (key != VK_ADD && key != VK_SUBTRACT) return;
  const double sign = key == VK_ADD ? 1.0 : -1.0;
  if (m->openGLViewShown) {
    core.Render().MainForm_OGL_Camera_Dolly(0.0001 * sign);
  } else {
    static const double kSteps[6] = {0.000001, 0.00001, 0.0001, 0.001, 0.01, 0.1};
    // Speeds 1 to 5 index the table; any other value falls back to the smallest step. Speed 3 with
    // a homeDistance of 500 moves the viewpoint by 0.001 * 500 = 0.5.
    const double step = (core.set.view.zoomSpeed >= 1 && core.set.view.zoomSpeed <= 5 ? kSteps[core.set.view.zoomSpeed] : kSteps[0]) * sign;
    if (c) {
      // Along the view: into view space, forward, and back.
      core.Geometry().Matrix_Calculate(kCameraView);
      tag_SVECTOR p = {};
      p.x = c->viewPoint[0], p.y = c->viewPoint[1], p.z = c->viewPoint[2];
      core.Geometry().Matrix_SPoint_Multiply(&p, core.Geometry().viewMatrix);
      tag_SVECTOR q = {};
      // The multiplication leaves its result in tx, ty, tz, so that is copied into the x, y, z of
      // a fresh point for the way back. Only y, the viewing direction in view space, changes.
      q.x = p.tx, q.y = p.ty + step * c->homeDistance, q.z = p.tz;
      core.Geometry().Reverse_Matrix_Calculate();
      core.Geometry().Matrix_SPoint_Multiply(&q, core.Geometry().reverseViewMatrix);
      c->viewPoint[0] = q.tx, c->viewPoint[1] = q.ty, c->viewPoint[2] = q.tz;
      core.Geometry().Set_viewpoint();
    }
  }
  core.View().Render_View();
}

// The first branch whose tool state fits owns the key: a letter it doesn't know is dropped, not
// passed to a later branch. The keypad steps and aka_HandleKeyDown are therefore reached only when
// no tool above claims the state.
void TMainWindowPart::Tool_Key(unsigned key, tag_VIEW_CAMERA* camera) {
  tag_OBJECT_DATA* m = core.currentModel;
  const int tool = m->toolMode, sub = m->pickTool, elevation = m->demActive, tri = m->triangleToolMode;
  if (elevation != 2 && tool >= kToolEditVertices && tool <= kToolOutlines && VertexPickSubMode(sub)) {
    if (SetPickType(core, key, "FZAEDS")) {
      core.SetCursor_WindowDefault();
      core.Dialogs().LayerEditDlg_SetTypeEdit();
    }
  } else if (elevation == 0 && (tri == kTriangleToolDelete || tri == kTriangleToolFracture ||
                                tri == kTriangleToolCopy || tri == kTriangleToolRelocate)) {
    if (key == 'H') core.Edit().Triangle_Relocation_Hide();
  } else if (elevation == 0 && tool == kToolModifyQuads && ModifyQuadsDlg) {
    switch (key) {
      case 'A': core.Dialogs().ModifyQuadsDlg_Set_ModeTriangle_Checked(1); break;
      case 'S': core.Dialogs().ModifyQuadsDlg_Set_ModeQuad_Checked(1); break;
      case 'D': core.Dialogs().ModifyQuadsDlg_Set_ModeVertex_Checked(1); break;
      case 'F': core.Dialogs().ModifyQuadsDlg_Do_MakePlanar(); break;
      case 'T': core.Dialogs().ModifyQuadsDlg_Do_FreeQuad(); break;
      case 'H': core.Dialogs().ModifyQuadsDlg_Do_PolygonHide(); break;
      default: break;
    }
  } else if (elevation == 0 && tool == kToolEditVertices && sub == 5 && AddTriangleDlg) {
    if (SetPickType(core, key, "FZA")) {
      core.Dialogs().AddTriangleDlg_UpdateMenuItems();
    } else if (key == 'R' && m->pickVertexCount > 2) {
      core.Edit().Add_Triangle_Flip();
    } else if (key == 'K' && m->pickVertexCount > 2) {
      core.Edit().Do_Add_Triangle();
    } else if (key == 'U' && m->pickVertexCount >= 1) {
      core.Edit().Add_Triangle_Undo();
    }
  } else if (elevation == 0 && (tool == kToolVertexColours || tool == kToolCloudDelete) && VertexPickSubMode(sub)) {
    // F, A and E: First, Anywhere and Erase.
    const int types[3] = {0, 2, 3};
    // Paired by position with `types`, which skips 1: E is at index 2 and sets type 3, the same
    // number it has in "FZAEDS".
    const char keys[] = "FAE";
    for (int i = 0; i < 3; ++i) {
      if (unsigned(keys[i]) != key) continue;
      core.AreaUi(m).vertexPickType = types[i];
      core.SetCursor_WindowDefault();
      tool == kToolCloudDelete ? core.Dialogs().DeleteCloudVertsDlg_SetTypeEdit()
                               : core.Dialogs().VertexColorsDlg_SetTypeEdit();
    }
  } else if (core.View().altHeld && elevation != 2 && key >= VK_NUMPAD0 && key <= VK_DIVIDE) {
    Keypad_Camera_Step(key, camera);
  } else {
    core.View().aka_HandleKeyDown(key);
  }
}

// Sets `handled` only for keys taken here; others leave it as it was. A press of Alt is taken only
// once Ctrl is down.
void TMainWindowPart::Model_Keys(MSG& message, bool& handled, tag_VIEW_CAMERA* camera) {
  const unsigned key = unsigned(message.wParam);
  if (message.message == WM_KEYDOWN) {
    if (key == VK_ESCAPE) {
      if (core.currentModel->avMode == kKeysAvatarPlaying) {
        core.Commands().cancelSeen = 1;
        avatarStopRequest = 1;
      } else {
        core.errorCount = 1;
        core.Commands().cancelSeen = 1;
      }
      handled = true;
    } else if (key == VK_SHIFT || key == VK_CONTROL || (key == VK_MENU && core.ctrlHeld)) {
      (key == VK_SHIFT ? core.shiftHeld : key == VK_CONTROL ? core.ctrlHeld : core.View().altHeld) = 1;
      if (MainForm) MainForm->Display_ShiftCtrl();
      handled = true;
    } else if (key != VK_MENU && (core.ctrlHeld || core.shortcutsWithoutCtrl) && key != 'X' && key != 'C' && key != 'V') {
      // X, C and V don't get here even with Ctrl down, so the usual clipboard shortcuts stay
      // unhandled by this hook stage.
      Tool_Key(key, camera);
      handled = true;
    }
  } else if (message.message == WM_KEYUP) {
    if (key == VK_SHIFT || key == VK_MENU || key == VK_CONTROL) {
      if (key == VK_SHIFT) core.shiftHeld = 0;
      // Alt is taken on only together with Ctrl, so letting go of Ctrl clears it too; otherwise
      // Tool_Key would go on seeing altHeld.
      if (key == VK_MENU || key == VK_CONTROL) core.View().altHeld = 0;
      if (key == VK_CONTROL) core.ctrlHeld = 0;
      if (MainForm) MainForm->Display_ShiftCtrl();
      handled = true;
    } else if (core.ctrlHeld) {
      core.View().aka_HandleKeyUp(key);
      handled = true;
    }
  }
}
