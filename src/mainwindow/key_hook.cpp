// The keys the message hook turns into the program's own: Esc, the modifier
// flags, the editing tools' shortcut keys and the keypad camera steps.
#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "render/render_part.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"

namespace {

constexpr int kKeysAvatarPlaying = 10;

bool VertexPickSubMode(int s) { return s == 1 || s == 3; }

// Sets the vertex pick type by key; false when the key names none.
bool SetPickType(TVexaBase& v, unsigned key, const char* keys) {
  for (int i = 0; keys[i]; ++i) {
    if (unsigned(keys[i]) != key) continue;
    v.AreaUi(v.currentModel).vertexPickType = i;
    return true;
  }
  return false;
}

}  // namespace

void TVexaBase::Keypad_Camera_Step(unsigned key, tag_VIEW_CAMERA* c) {
  tag_OBJECT_DATA* m = currentModel;
  if (key == VK_NUMPAD0) return Set_View_Rotation(0, 0, 0);
  if (key >= VK_NUMPAD0 + 7 && key <= VK_NUMPAD0 + 9) {
    const double steps[3] = {0.1, 1.0, 15.0};
    keyRotationStep = steps[key - VK_NUMPAD0 - 7];
    return;
  }
  if (key >= VK_NUMPAD0 + 1 && key <= VK_NUMPAD0 + 6) {
    const int n = int(key - VK_NUMPAD0);
    const double turn = n <= 3 ? -keyRotationStep : keyRotationStep;
    const int axis = (n - 1) % 3;
    const bool playing = m->avMode == kKeysAvatarPlaying;
    if (playing) AvatarDlg_StopAvTimer();
    aka_Init_FastArrows();
    if (c) {
      double r[3] = {0, 0, 0};
      r[axis] = turn;
      if (m->toolMode == 11 || m->toolMode == 12) r[0] = r[2] = 0;
      c->rotateX = r[0], c->rotateY = r[1], c->rotateZ = r[2];
      aka_Rotate_FastArrows();
      Get_Rotations_From_Fast();
      Render_View();
    }
    if (playing) AvatarDlg_StartAvTimer();
    return;
  }
  if (key != VK_ADD && key != VK_SUBTRACT) return;
  const double sign = key == VK_ADD ? 1.0 : -1.0;
  if (m->openGLViewShown) {
    Render().MainForm_OGL_Camera_Dolly(0.0001 * sign);
  } else {
    static const double kSteps[6] = {0.000001, 0.00001, 0.0001, 0.001, 0.01, 0.1};
    const double step = (zoomSpeed >= 1 && zoomSpeed <= 5 ? kSteps[zoomSpeed] : kSteps[0]) * sign;
    if (c) {
      // Along the view: into view space, forward, and back.
      Geometry().Matrix_Calculate(0);
      tag_SVECTOR p = {};
      p.x = c->viewPoint[0], p.y = c->viewPoint[1], p.z = c->viewPoint[2];
      Geometry().Matrix_SPoint_Multiply(&p, Geometry().viewMatrix);
      tag_SVECTOR q = {};
      q.x = p.tx, q.y = p.ty + step * c->homeDistance, q.z = p.tz;
      Geometry().Reverse_Matrix_Calculate();
      Geometry().Matrix_SPoint_Multiply(&q, Geometry().reverseViewMatrix);
      c->viewPoint[0] = q.tx, c->viewPoint[1] = q.ty, c->viewPoint[2] = q.tz;
      Geometry().Set_viewpoint();
    }
  }
  Render_View();
}

void TVexaBase::Tool_Key(unsigned key, tag_VIEW_CAMERA* camera) {
  tag_OBJECT_DATA* m = currentModel;
  const int tool = m->toolMode, sub = m->pickTool, elevation = m->demActive, tri = m->triangleToolMode;
  if (elevation != 2 && tool >= 10 && tool <= 12 && VertexPickSubMode(sub)) {
    if (SetPickType(*this, key, "FZAEDS")) {
      SetCursor_WindowDefault();
      LayerEditDlg_SetTypeEdit();
    }
  } else if (elevation == 0 && (tri == 2 || tri == 4 || tri == 1 || tri == 5)) {
    if (key == 'H') Triangle_Relocation_Hide();
  } else if (elevation == 0 && tool == 7 && ModifyQuadsDlg) {
    switch (key) {
      case 'A': ModifyQuadsDlg_Set_ModeTriangle_Checked(1); break;
      case 'S': ModifyQuadsDlg_Set_ModeQuad_Checked(1); break;
      case 'D': ModifyQuadsDlg_Set_ModeVertex_Checked(1); break;
      case 'F': ModifyQuadsDlg_Do_MakePlanar(); break;
      case 'T': ModifyQuadsDlg_Do_FreeQuad(); break;
      case 'H': ModifyQuadsDlg_Do_PolygonHide(); break;
      default: break;
    }
  } else if (elevation == 0 && tool == 10 && sub == 5 && AddTriangleDlg) {
    if (SetPickType(*this, key, "FZA")) {
      AddTriangleDlg_UpdateMenuItems();
    } else if (key == 'R' && m->pickVertexCount > 2) {
      Add_Triangle_Flip();
    } else if (key == 'K' && m->pickVertexCount > 2) {
      Do_Add_Triangle();
    } else if (key == 'U' && m->pickVertexCount >= 1) {
      Add_Triangle_Undo();
    }
  } else if (elevation == 0 && (tool == 8 || tool == 9) && VertexPickSubMode(sub)) {
    // F, A and E: First, Anywhere and Erase.
    const int types[3] = {0, 2, 3};
    const char keys[] = "FAE";
    for (int i = 0; i < 3; ++i) {
      if (unsigned(keys[i]) != key) continue;
      AreaUi(m).vertexPickType = types[i];
      SetCursor_WindowDefault();
      tool == 9 ? DeleteCloudVertsDlg_SetTypeEdit() : VertexColorsDlg_SetTypeEdit();
    }
  } else if (altHeld && elevation != 2 && key >= VK_NUMPAD0 && key <= VK_DIVIDE) {
    Keypad_Camera_Step(key, camera);
  } else {
    aka_HandleKeyDown(key);
  }
}

void TVexaBase::Model_Keys(MSG& message, bool& handled, tag_VIEW_CAMERA* camera) {
  const unsigned key = unsigned(message.wParam);
  if (message.message == WM_KEYDOWN) {
    if (key == VK_ESCAPE) {
      if (currentModel->avMode == kKeysAvatarPlaying) {
        cancelSeen = 1;
        avatarStopRequest = 1;
      } else {
        errorCount = 1;
        cancelSeen = 1;
      }
      handled = true;
    } else if (key == VK_SHIFT || key == VK_CONTROL || (key == VK_MENU && ctrlHeld)) {
      (key == VK_SHIFT ? shiftHeld : key == VK_CONTROL ? ctrlHeld : altHeld) = 1;
      if (MainForm) MainForm->Display_ShiftCtrl();
      handled = true;
    } else if (key != VK_MENU && (ctrlHeld || shortcutsWithoutCtrl) && key != 'X' && key != 'C' && key != 'V') {
      Tool_Key(key, camera);
      handled = true;
    }
  } else if (message.message == WM_KEYUP) {
    if (key == VK_SHIFT || key == VK_MENU || key == VK_CONTROL) {
      if (key == VK_SHIFT) shiftHeld = 0;
      if (key == VK_MENU || key == VK_CONTROL) altHeld = 0;
      if (key == VK_CONTROL) ctrlHeld = 0;
      if (MainForm) MainForm->Display_ShiftCtrl();
      handled = true;
    } else if (ctrlHeld) {
      aka_HandleKeyUp(key);
      handled = true;
    }
  }
}
