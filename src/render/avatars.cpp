// Avatars: the jointed figure on the stage in its drawing level, the
// selected joint's marker, ghosts of earlier and later key frames and the
// other work areas' avatars.
#include <GL/gl.h>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "render/render_part.h"
#include "render/render_util.h"
#include "render/vexaogl.h"

namespace {
// Answers -1 without a view scale or in any other mode; Draw_Avatar has no branch for that and
// draws nothing.
int Avatar_Level_Of(const tag_OBJECT_DATA* m) {
  const tag_VIEW_SCALE* vs = m->currentViewScale;
  if (!vs) return -1;
  return m->avMode == kAvJoints    ? vs->openLevel
         : m->avMode == kAvFrame   ? vs->frameLevel
         : m->avMode == kAvPlaying ? vs->playLevel
                                   : -1;
}

void Zero_Avatar_Material(const float zero[4]) {
  for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) glMaterialfv(GL_FRONT_AND_BACK, p, zero);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

// Null for a frame outside 0 to avActionStackSize - 1, in which case the caller leaves out the
// turn.
const tag_AV_ACTION* FrameAction(const tag_OBJECT_DATA* m, int frame) {
  if (!m->avActionStack || frame < 0 || frame >= m->avActionStackSize) return nullptr;
  return static_cast<const tag_AV_ACTION*>(m->avActionStack) + frame;
}
}  // namespace

// In frame and playing modes this moves the current matrix and does not restore it, so a caller
// that draws more afterwards must push and pop around it, as the ghost and multi-avatar methods
// do.
void TVexaOGL::Draw_Avatar() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || !m->avMode || !m->layerTreeDlg) return;
  TLayerTreeNode* first = vexa_->Layers().LayerTreeDlg_LayersTree_GetFirstNode();
  if (!first) return;
  if (m->avMode == kAvFrame || m->avMode == kAvPlaying) {
    if (const tag_VIEW_SCALE* vs = m->currentViewScale) {
      const double* at = vs->stageLocation;
      // The model's z is up and OpenGL's y is, so (x, y, z) becomes (x, z, -y): a stage at (1, 2,
      // 3) goes to (1, 3, -2).
      glTranslated(at[0], at[2], -at[1]);
    }
    tag_DXF_LAYER* pelvis = nullptr;
    for (tag_DXF_LAYER* l = m->firstLayer; l && !pelvis; l = l->next)
      if (l->origLD.avTag == 1) pelvis = l;
    if (pelvis) {
      const double* p = pelvis->jointValues;
      // Together with the opposite move after the rotations, this turns the figure about the
      // pelvis joint instead of the origin. OpenGL applies the last call to a vertex first, so the
      // order of these calls matters.
      glTranslated(p[0], p[2], -p[1]);
      if (const tag_AV_ACTION* a = FrameAction(m, vexa_->avatarFrame)) {
        glRotated(a->facing[1], 0, 0, 1);
        glRotated(-a->facing[0], 1, 0, 0);
        glRotated(-a->facing[2], 0, 1, 0);
      }
      glTranslated(-p[0], -p[2], p[1]);
    }
  }
  const int level = Avatar_Level_Of(m);
  if (level == 0) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    InsertList(first, nullptr);
  } else if (level == 1 || level == 2) {
    for (int pass = 0; pass < 2; ++pass) {
      Set_HiddenLine_Pass(*this, pass,
                          avatarGhostShade < 0   ? kColorGhostPastEdge
                          : avatarGhostShade > 0 ? kColorGhostFutureEdge
                                                 : kColorAvatarEdge);
      // Each pass starts from the same matrix, whatever InsertList does to it.
      glPushMatrix();
      InsertList(first, nullptr);
      glPopMatrix();
    }
    glColor3f(1, 1, 1);
  } else if (level == 3 && m->avMode != kAvJoints) {
    // The tree is drawn twice, with blendPassActive telling the passes apart. The blended pass
    // comes second because it mixes with the colours already in the buffer.
    blendPassWanted = 1;
    blendPassActive = 0;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    InsertList(first, nullptr);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blendPassActive = 1;
    InsertList(first, nullptr);
    blendPassActive = 0;
    glDisable(GL_BLEND);
    blendPassWanted = 0;
  }
}

void TVexaOGL::OGL_Draw_Joint() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!vexa_->Render().drawJoints || !m || !m->editLayer) return;
  // Without the depth test the marker shows even where the figure would cover it.
  glDisable(GL_DEPTH_TEST);
  glPointSize(3);
  glPushMatrix();
  // Replaces the current matrix instead of multiplying it, so the joint's position is taken in the
  // space of the selected layer.
  glLoadMatrixf(selectedLayerMatrix);
  float c[4];
  MapColor4(vexa_, kColorAvatarJoint, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  glColor3fv(c);
  glBegin(GL_POINTS);
  const double* p = m->editLayer->position;
  glVertex3d(p[0], p[2], -p[1]);
  glEnd();
  glColor3f(1, 1, 1);
  glPointSize(1);
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
}

void TVexaOGL::Draw_GhostAvatar() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || m->avMode != kAvFrame || !(vexa_->Render().ghostPast || vexa_->Render().ghostFuture)) return;
  Zero_Avatar_Material(zeroColor);
  const int shown = vexa_->avatarFrame;
  const double* offset = vexa_->ghostValues;
  for (int side = 0; side < 2; ++side) {
    const bool on = side == 0 ? vexa_->Render().ghostPast : vexa_->Render().ghostFuture;
    const int count = side == 0 ? vexa_->ghostPastFrames : vexa_->ghostFutureFrames;
    // Each round asks the dialog for one frame further and draws only if avatarFrame really moved,
    // so the ghosts stop at the end of the frames. With a count of 3 the rounds are i = 1, 2 and
    // 3, each shifted by one more ghostValues offset, backwards for the past.
    for (int i = 1;; ++i) {
      const int before = vexa_->avatarFrame;
      avatarGhostShade = side == 0 ? -1 : 1;
      glPushMatrix();
      vexa_->Dialogs().AvatarDlg_SetGhostFrame(before, side == 0 ? -1 : 1);
      const double k = side == 0 ? -i : i;
      glTranslated(k * offset[0], k * offset[2], k * offset[1]);
      const bool moved = vexa_->avatarFrame != before;
      if (moved && on) {
        if (m->currentViewScale && m->currentViewScale->frameLevel == 2) avatarGhostShade = side == 0 ? -2 : 2;
        Draw_Avatar();
      }
      glPopMatrix();
      if (!moved || !on || i >= count) break;
    }
    // The later ghosts must start from the shown frame, not from where the earlier ones stopped.
    if (side == 0) vexa_->avatarFrame = shown;
  }
  vexa_->Dialogs().AvatarDlg_SetGhostFrame(shown, 0);
  avatarGhostShade = 0;
}

void TVexaOGL::Draw_MultiAvatars() {
  tag_OBJECT_DATA* p = vexa_->currentModel;
  if (!p || p->avMode <= kAvJoints || !vexa_->multiAvatars) return;
  const int mode = p->avMode;
  const tag_VIEW_SCALE* pvs = p->currentViewScale;
  const int frameLevel = pvs ? pvs->frameLevel : 0, playLevel = pvs ? pvs->playLevel : 0;
  const double pz = p->modelMin[2];
  tag_VIEW_CAMERA* cam = p->currentCamera;
  for (int i = 0; i < vexa_->workAreaCount; ++i) {
    tag_OBJECT_DATA* w = &vexa_->workAreas[i];
    if (w == p || !cam || !w->drawDXF || !w->avActionStack) continue;
    // Draw_Avatar works on currentModel, so each work area takes that place in turn. Skipping one
    // with continue is fine, since the original is put back after the loop.
    vexa_->currentModel = w;
    if (!w->currentCamera) continue;
    tag_VIEW_CAMERA* wc = w->currentCamera;
    // The camera values, level and mode are written into the other work area itself and stay there
    // after drawing.
    wc->homeDistance = cam->homeDistance;
    wc->cameraDistance = cam->cameraDistance;
    wc->rotateX = cam->rotateX, wc->rotateY = cam->rotateY, wc->rotateZ = cam->rotateZ;
    Are_Textures_Used();
    if (tag_VIEW_SCALE* vs = w->currentViewScale) {
      if (mode == kAvFrame)
        vs->frameLevel = frameLevel;
      else
        vs->playLevel = playLevel;
    }
    w->avMode = mode;
    Zero_Avatar_Material(zeroColor);
    glPushMatrix();
    // Brings the lowest points level: a model with minimum z of -2 beside one at 0 is raised by 2.
    glTranslated(0, pz - w->modelMin[2], 0);
    vexa_->Dialogs().AvatarDlg_SetGhostFrame(vexa_->avatarFrame, 0);
    Draw_Avatar();
    glPopMatrix();
  }
  vexa_->currentModel = p;
}
