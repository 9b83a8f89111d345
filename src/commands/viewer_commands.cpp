// The Viewer menu's renderer and drawing switches. They only set fields and
// ask for a redraw; the renderers read the fields.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "mainwindow/gl_bridge.h"
#include "io/iotypes.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// Conditions under which the switches apply (all must hold).
bool G1(TVexaBase& c, const tag_OBJECT_DATA* m) { return !c.AreaUi(m).display2D && m->avMode != 10; }
bool G2(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->viewOpen && m->toolMode <= 10 && (m->demActive == 0 || m->demActive == 1);
}
bool G3(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->viewOpen && m->toolMode >= 0 && m->toolMode <= 5 && m->demActive == 0;
}
bool G4(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->demActive == 0 && !m->openGLViewShown && m->avMode != 10;
}
bool G5(TVexaBase& c, const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->demActive != 2 && m->openGLViewShown && !c.AreaUi(m).display2D && m->avMode != 10;
}
bool G6(const tag_OBJECT_DATA* m) { return m->firstDXF && m->demActive != 2 && m->avMode != 10; }

void Toggle_Rotation_Display(TVexaBase& c, int bit) {
  if (!G4(c.currentModel)) return;
  c.rotationDisplay ^= bit;
  // With every choice off the rotation shows the bounding box again.
  if ((c.rotationDisplay & 7) == 0) c.rotationDisplay = 1;
  c.MainForm_UpdateMenuItems();
}
}  // namespace

void TVexaBase::Cm_Viewer_Use_OpenGL() {
  if (!Cm_Gate(737, 11) || !G1(*this, currentModel)) return;
  useOgl = !useOgl;
  MainForm_Set_ViewUseOpenGL(*this);
  Dialogs().AddTriangleDlg_UpdateMenuItems();
  Dialogs().SlideDlg_UpdateMenuItems();
  Dialogs().SnapDlg_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Reset_OpenGL() {
  if (helpMode) {
    Ui().MainForm_DoContextSensitiveHelp(1353);
    return;
  }
  if (customiseMode) return;
  MainForm_Reset_OpenGL(*this);
}

void TVexaBase::Cm_Viewer_Parallel() {
  if (!Cm_Gate(250, 42) || !G2(currentModel)) return;
  currentModel->parallelView = !currentModel->parallelView;
  projectionDirty = 1;
  Render_View();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Quads() {
  if (!Cm_Gate(251, 52) || !G2(currentModel)) return;
  currentModel->displayListsDirty = 1;
  currentHasQuads = !currentHasQuads;
  Render_View();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Hidden_Wireframe() {
  if (!Cm_Gate(248, 53) || !G3(currentModel)) return;
  hiddenWireframe = !hiddenWireframe;
  Render_View();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Object_Bounding_Box() {
  if (!Cm_Gate(752, -1) || !G3(currentModel)) return;
  showObjectBox = !showObjectBox;
  if (showObjectBox) Ui().objectBoxRebuild = 1;
  Draw_Mesh();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Rotation_Display_Uses_Bounding_Box() {
  if (Cm_Gate(243, 36)) Toggle_Rotation_Display(*this, 1);
}
void TVexaBase::Cm_Viewer_Rotation_Display_Uses_Vertices() {
  if (Cm_Gate(244, 37)) Toggle_Rotation_Display(*this, 2);
}
void TVexaBase::Cm_Viewer_Rotation_Display_Uses_Wireframe() {
  if (Cm_Gate(245, 38)) Toggle_Rotation_Display(*this, 4);
}

void TVexaBase::Cm_Viewer_Add_Edge_For_Color_Mode() {
  if (!Cm_Gate(242, -1) || !G3(currentModel)) return;
  addEdgesColorMode = !addEdgesColorMode;
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Add_Edge_For_Grey_Mode() {
  if (!Cm_Gate(247, -1) || !G3(currentModel)) return;
  addEdgesGreyMode = !addEdgesGreyMode;
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_2_Sided_Lighting() {
  if (!Cm_Gate(773, 101) || !G5(*this, currentModel)) return;
  lights.twoSided = !lights.twoSided;
  lightsDirty = 1;
  currentModel->displayListsDirty = 1;
  redrawPending = 1;
  Dialogs().OglLights_Set_TwoSided_Checked(lights.twoSided ? 1 : 0);
  Render_View();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Cull_Back_Faces() {
  if (!Cm_Gate(useOgl ? 774 : 255, 54) || !G6(currentModel)) return;
  cullBackFaces = !cullBackFaces;
  currentModel->displayListsDirty = 1;
  redrawPending = 1;
  Render_View();
  MainForm_UpdateMenuItems();
}

// ---- background, stage, materials and textures ---------------------------------------

namespace {
void Redraw_Or_Clear(TVexaBase& c) {
  if (c.currentModel->firstDXF)
    c.Render_View();
  else
    c.View().Clear_View();
}

// A switch of the OpenGL material set-up: the display lists are built
// again and the lights page shows the new state.
void Material_Switch(TVexaBase& c, int32_t& flag, void (TDialogsPart::*bridge)(int), bool render) {
  if (!G5(c, c.currentModel)) return;
  flag = !flag;
  c.currentModel->displayListsDirty = 1;
  c.redrawPending = 1;
  (c.Dialogs().*bridge)(flag ? 1 : 0);
  if (render) c.Render_View();
  c.MainForm_UpdateMenuItems();
}

void Plain_Switch(TVexaBase& c, int32_t& flag) {
  flag = !flag;
  c.Render_View();
  c.MainForm_UpdateMenuItems();
}

// A texture whose height is a whole multiple (2 or more) of its width.
bool Filmstrip_Shaped(const tag_OGL_TEXTURE* t) {
  return t->width > 0 && t->height / t->width > 1 && t->height == (t->height / t->width) * t->width;
}
}  // namespace

void TVexaBase::Cm_Viewer_Use_Background_Image() {
  if (!Cm_Gate(1652, 109)) return;
  useBackgroundImage = !useBackgroundImage;
  Redraw_Or_Clear(*this);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Edit_Stage() {
  if (!Cm_Gate(1641, 104)) return;
  if (!currentModel->firstDXF || currentModel->demActive) return;
  if (Dialogs().Do_StageDlg() > 0) {
    stageChanged = 1;
    Render_View();
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Use_Stage() {
  if (Cm_Gate(1642, 105)) Plain_Switch(*this, useStage);
}
void TVexaBase::Cm_Viewer_Use_Stage_Squares() {
  if (Cm_Gate(1643, 106)) Plain_Switch(*this, useStageSquares);
}
void TVexaBase::Cm_Viewer_Use_Texture_On_Stage() {
  if (Cm_Gate(1644, 107)) Plain_Switch(*this, useStageTexture);
}

void TVexaBase::Cm_Viewer_Use_Fraction_Ambient() {
  if (Cm_Gate(1289, -1))
    Material_Switch(*this, useFractionAmbient, &TDialogsPart::OglLights_Set_UseAmbient_Checked, false);
}
void TVexaBase::Cm_Viewer_Use_Fraction_Diffuse() {
  if (Cm_Gate(1290, -1))
    Material_Switch(*this, useFractionDiffuse, &TDialogsPart::OglLights_Set_UseDiffuse_Checked, false);
}
void TVexaBase::Cm_Viewer_Use_Fraction_Specular() {
  if (Cm_Gate(1291, -1))
    Material_Switch(*this, useFractionSpecular, &TDialogsPart::OglLights_Set_UseSpecular_Checked, false);
}
void TVexaBase::Cm_Viewer_Use_Fraction_Transparency() {
  if (Cm_Gate(1293, -1))
    Material_Switch(*this, useFractionTransparency, &TDialogsPart::OglLights_Set_UseTransparency_Checked, false);
}
void TVexaBase::Cm_Viewer_Use_Textures() {
  if (Cm_Gate(775, -1))
    Material_Switch(*this, useTextures, &TDialogsPart::OglLights_Set_DisplayAllTextures_Checked, true);
}
void TVexaBase::Cm_Viewer_Use_Texture_Mode_GL_REPLACE() {
  if (Cm_Gate(776, -1))
    Material_Switch(*this, textureModeReplace, &TDialogsPart::OglLights_Set_ReplaceMode_Checked, true);
}
void TVexaBase::Cm_Viewer_Use_Color_White_With_Textures() {
  if (Cm_Gate(777, -1))
    Material_Switch(*this, whiteWithTextures, &TDialogsPart::OglLights_Set_WhiteBase_Checked, true);
}

void TVexaBase::Cm_Viewer_Use_Default_Texture() {
  if (!Cm_Gate(1213, -1)) return;
  useDefaultTexture = !useDefaultTexture;
  if (currentModel->firstDXF) currentModel->displayListsDirty = 1;
  Dialogs().OglLights_Set_DefaultTexture_Checked(useDefaultTexture ? 1 : 0);
  Redraw_Or_Clear(*this);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Use_RWX_Materials() {
  if (!Cm_Gate(1281, -1)) return;
  useRwxMaterials = !useRwxMaterials;
  useFractionAmbient = useFractionDiffuse = useFractionSpecular = useRwxMaterials ? 1 : 0;
  useFractionTransparency = 1;
  if (!G5(*this, currentModel)) return;
  currentModel->displayListsDirty = 1;
  redrawPending = 1;
  Dialogs().OglLights_Set_UseRwxMaterials_Checked(useRwxMaterials ? 1 : 0);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_Use_AW_Filmstrip() {
  if (!Cm_Gate(1267, -1)) return;
  useAwFilmstrip = !useAwFilmstrip;
  if (!G5(*this, currentModel)) return;
  if (!useAwFilmstrip) StopFilmstripTimer();
  for (tag_OGL_TEXTURE* t = currentModel->oglTextureList; t;) {
    tag_OGL_TEXTURE* next = t->next;
    if (Filmstrip_Shaped(t)) Textures().Free_Ogl_Texture(t);
    t = next;
  }
  Textures().Fill_OglTextureList();
  redrawPending = 1;
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Viewer_AW_Filmstrip_Timer() {
  if (!Cm_Gate(1269, -1)) return;
  filmstripTimer = !filmstripTimer;
  if (filmstripTimer)
    StartFilmstripTimer();
  else
    StopFilmstripTimer();
  MainForm_UpdateMenuItems();
}
