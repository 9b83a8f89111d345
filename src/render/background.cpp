// The background picture behind the model and the stage, a floor grid of
// squares through the origin, with their materials; the default material.
#include <GL/gl.h>

#include <cmath>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// Reads a picture into a texture of the renderer once per path.
void PictureTexture(TVexaOGL& r, TVexaBase* core, uint32_t* texture, char* madeFrom, const char* wanted, int* width,
                    int* height) {
  // An emptied path drops the texture and stops here. The old text left in madeFrom does no harm,
  // because the comparison below counts only while a texture exists.
  if (*texture && !wanted[0]) {
    glDeleteTextures(1, texture);
    *texture = 0;
    return;
  }
  // The path alone decides, so a picture changed on disk under the same name is read again only
  // after its texture has been deleted.
  if (*texture && my_stricmp(madeFrom, wanted) == 0) return;
  if (*texture) glDeleteTextures(1, texture), *texture = 0;
  madeFrom[0] = 0;
  TMy_Bitmap picture(1), scratchA(1), scratchB(1);
  // A picture that cannot be read leaves no texture, silently.
  if (!wanted[0] || !core->Pictures().Read_Bitmap(wanted, &picture)) return;
  // Taken before BindTexture is handed the picture, so that the sizes reported are those of the
  // picture as read.
  const int w = picture.GetWidth(), h = picture.GetHeight();
  *texture = r.BindTexture(nullptr, &picture, &scratchA, &scratchB, nullptr);
  my_strcpy(madeFrom, 260, wanted);
  // Written only after a successful read. After a failed one the caller still holds the earlier
  // picture's size, which is why MakeBackground tests the texture before it uses the size.
  if (width) *width = w;
  if (height) *height = h;
}

// With ambient, diffuse and specular at zero, no light adds anything and the emission alone gives
// the colour. This works only while GL_LIGHTING is on, since without it OpenGL ignores materials.
void EmissiveMaterial(const float zero[4], const float emission[4]) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zero);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, zero);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, zero);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}
}  // namespace

void TVexaOGL::CreateBackgroundTextureList() {
  PictureTexture(*this, vexa_, &backgroundTexList, backgroundTexPath, vexa_->Render().backgroundImageName, &backgroundTexWidth,
                 &backgroundTexHeight);
}

// No size is asked for: MakeStage takes its texture coordinates from the stage's own width and
// depth, not from the picture's proportions.
void TVexaOGL::CreateStageTextureList() {
  PictureTexture(*this, vexa_, &stageTexList, stageTexPath, vexa_->View().stageTexturePath, nullptr, nullptr);
}

// Zeroing the name is what makes the next CreateBackgroundTextureList read the picture again, even
// when the path is unchanged.
void TVexaOGL::DeleteBackgroundTextureList() {
  if (backgroundTexList) glDeleteTextures(1, &backgroundTexList), backgroundTexList = 0;
}

void TVexaOGL::DeleteStageTextureList() {
  if (stageTexList) glDeleteTextures(1, &stageTexList), stageTexList = 0;
}

void TVexaOGL::Delete_Background_DisplayList() {
  if (vexa_->Render().backgroundList) glDeleteLists(vexa_->Render().backgroundList, 1);
  vexa_->Render().backgroundList = 0;
}

void TVexaOGL::Delete_Stage_DisplayLists() {
  for (uint32_t* list : {&vexa_->Render().stageList1, &vexa_->Render().stageList2})
    if (*list) glDeleteLists(*list, 1), *list = 0;
}

// The texture comes first because the picture's size goes into the list. An existing list is kept
// as it is, so a new picture or view shape shows its right proportions only after
// Delete_Background_DisplayList.
void TVexaOGL::MakeBackground() {
  CreateBackgroundTextureList();
  if (vexa_->Render().backgroundList) return;
  vexa_->Render().backgroundList = glGenLists(1);
  if (!vexa_->Render().backgroundList) return;
  glNewList(vexa_->Render().backgroundList, listCompileMode);
  glBegin(GL_QUADS);
  // The picture fills the view keeping its proportions, cut equally on both
  // sides of the direction in which it overflows.
  float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  const float w = float(backgroundTexWidth), h = float(backgroundTexHeight);
  Get_Viewport_Size();
  if (backgroundTexList && w > 0 && h > 0 && viewWidth > 0 && viewHeight > 0) {
    const bool square = std::fabs(w - h) < 1e-12 && std::fabs(viewWidth - viewHeight) < 1e-12;
    if (!square) {
      // The width the picture would need, at its full height, to have the view's proportions. A
      // picture of 1000 by 500 in a view of 800 by 800 gives o = 500 and c = 0.5 * 500 / 1000 =
      // 0.25, so s runs from 0.25 to 0.75 and the middle half is shown.
      const float o = h * viewWidth / viewHeight;
      if (w > o) {
        const float c = 0.5f * (w - o) / w;
        s0 = c, s1 = 1 - c;
      } else {
        const float c = 0.5f * (h - w * viewHeight / viewWidth) / h;
        t0 = c, t1 = 1 - c;
      }
    }
  }
  // The corners are those of the clip volume, which relies on DrawBackground loading identity
  // matrices. The texture is not bound inside the list, so it can be chosen at each draw.
  glTexCoord2f(s0, t0), glVertex2f(-1, -1);
  glTexCoord2f(s1, t0), glVertex2f(1, -1);
  glTexCoord2f(s1, t1), glVertex2f(1, 1);
  glTexCoord2f(s0, t1), glVertex2f(-1, 1);
  glEnd();
  glEndList();
}

void TVexaOGL::DrawBackground() {
  // Handled ahead of the tests that return, so a change is taken up even in a pass that shows no
  // picture.
  if (vexa_->backgroundChanged) {
    Delete_Background_DisplayList();
    MakeBackground();
    vexa_->backgroundChanged = 0;
  }
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!vexa_->Render().backgroundList || (m && m->demActive) || !vexa_->set.render.useBackgroundImage) return;
  if (pickPass || matricesPass || colorReadPending || vexa_->Render().previewState) return;
  if (!defaultTexName && !backgroundTexList) return;
  // Both matrices are replaced without being pushed, and the depth test stays off at the end, so
  // whatever is drawn next needs its own matrices and depth state.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // With the depth test off nothing is written to the depth buffer either, so the picture cannot
  // hide what is drawn after it.
  glDisable(GL_DEPTH_TEST);
  glColor3f(1, 1, 1);
  const float white[4] = {1, 1, 1, 1};
  EmissiveMaterial(zeroColor, white);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBindTexture(GL_TEXTURE_2D, backgroundTexList ? backgroundTexList : defaultTexName);
  glCallList(vexa_->Render().backgroundList);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFlush();
  glDisable(GL_TEXTURE_2D);
}

// Check_Stage_Parameters has to run first, because the spacing, width and depth it is called for
// are divisors below.
void TVexaOGL::MakeStage() {
  vexa_->View().Check_Stage_Parameters();
  const double S = vexa_->set.view.stageGridSpacing, W = vexa_->set.view.stageWidth, D = vexa_->set.view.stageDepth;
  const double a = vexa_->set.view.stageOriginSpecified ? vexa_->set.view.stageOriginX : 0.5 * W;
  const double b = vexa_->set.view.stageOriginSpecified ? vexa_->set.view.stageOriginY : 0.5 * D;
  // Whole squares on each side of the origin; a remainder is left undrawn. With W = 10, S = 3 and
  // the origin at a = 5, nW and nE are both 1, so the squares reach from -3 to 3.
  const int nW = int(std::floor(a / S)), nS = int(std::floor(b / S));
  const int nE = int(std::floor((W - a) / S)), nN = int(std::floor((D - b) / S));
  const int columns = nW + nE, rows = nS + nN;
  const double x0 = -nW * S, y0 = -nS * S, xEnd = nE * S;
  uint32_t* lists[2] = {&vexa_->Render().stageList1, &vexa_->Render().stageList2};
  for (int k = 0; k < 2; ++k) {
    // A list already made is kept, so changed stage settings show only after
    // Delete_Stage_DisplayLists.
    if (*lists[k]) continue;
    *lists[k] = glGenLists(1);
    if (!*lists[k]) continue;
    glNewList(*lists[k], listCompileMode);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    // Takes a point of the floor to OpenGL's axes, where height is y. The picture is spread once
    // over the full W by D and not over each square: with W = 10 and a = 5, x = -3 gets 0.2 and x
    // = 3 gets 0.8.
    auto corner = [&](double x, double y) {
      glTexCoord2f(float((x + a) / W), float((y + b) / D));
      glVertex3f(float(x), 0.0f, float(-y));
    };
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const double xW = x0 + c * S, xE = xW + S, yS = y0 + r * S, yN = yS + S;
        // The small tolerance keeps rounding in xE from dropping the last column.
        if (xE > xEnd + 1e-9 * S) break;
        // Deals the squares out like a chessboard: the first list takes those with c + r even, the
        // second those with c + r odd. Both lists are needed for a full floor.
        if ((c + r + k) % 2) continue;
        corner(xW, yS);
        corner(xW, yN);
        corner(xE, yN);
        corner(xE, yS);
      }
    glEnd();
    glEndList();
  }
  CreateStageTextureList();
}

void TVexaOGL::DrawStage() {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || m->demActive || !vexa_->set.view.useStage || pickPass || matricesPass || colorReadPending || vexa_->Render().previewState)
    return;
  if (!vexa_->Render().stageList1 || !vexa_->Render().stageList2) return;
  // The lists lie at height 0, so in these modes the floor is moved to the model's lowest z, which
  // is y for OpenGL.
  const bool pushed = m->avMode > kAvJoints;
  if (pushed) {
    glPushMatrix();
    glTranslatef(0, float(m->modelMin[2]), 0);
  }
  // When neither the stage's texture nor the default one exists, the floor falls back to squares
  // or wires.
  if (vexa_->set.view.useStageTexture && (stageTexList || defaultTexName)) {
    if (!texturesUsed)
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, vexa_->set.render.textureModeReplace ? GL_REPLACE : GL_MODULATE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, stageTexList ? stageTexList : defaultTexName);
    SetMaterial_StageTexture();
    glCallList(vexa_->Render().stageList1);
    glCallList(vexa_->Render().stageList2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFlush();
    glDisable(GL_TEXTURE_2D);
  } else if (vexa_->set.view.useStageSquares) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    SetMaterial_StageSquare(0);
    glCallList(vexa_->Render().stageList1);
    SetMaterial_StageSquare(1);
    glCallList(vexa_->Render().stageList2);
  } else {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    SetMaterial_StageWire();
    glCallList(vexa_->Render().stageList1);
    glCallList(vexa_->Render().stageList2);
  }
  if (pushed) glPopMatrix();
  // Clears the stage's emission, which would otherwise add its colour to surfaces drawn later.
  SetMaterialDefaults();
}

void TVexaOGL::SetMaterial_StageWire() {
  float c[4];
  MapColor4(vexa_, kColorStageWire, c);
  EmissiveMaterial(zeroColor, c);
}

void TVexaOGL::SetMaterial_StageSquare(int n) {
  float c[4];
  MapColor4(vexa_, n ? kColorStageSquare2 : kColorStageSquare1, c);
  EmissiveMaterial(zeroColor, c);
}

void TVexaOGL::SetMaterial_StageTexture() {
  const float white[4] = {1, 1, 1, 1};
  EmissiveMaterial(zeroColor, white);
}

void TVexaOGL::SetMaterialDefaults() {
  glColor3f(1, 1, 1);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zeroColor);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, zeroColor);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, zeroColor);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zeroColor);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}
