// The Viewer menu's renderer and drawing switches. They only set fields and
// ask for a redraw; the renderers read the fields.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/mainwindow_part.h"
#include "render/render_settings.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "ui/ui_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// Conditions under which the switches apply (all must hold).
bool G1(TVexaBase& c, const tag_OBJECT_DATA* m) { return !c.AreaUi(m).display2D && m->avMode != kAvPlaying; }
// The tool mode has only an upper limit here, while G3 also sets a lower one. A demActive of 0 or
// 1 passes; 2 does not.
bool G2(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->viewOpen && m->toolMode <= kToolEditVertices && (m->demActive == 0 || m->demActive == 1);
}
// Stricter than G2: the tool mode must lie between kToolNone and kToolAdjustScale, and demActive
// must be 0.
bool G3(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->viewOpen && m->toolMode >= kToolNone && m->toolMode <= kToolAdjustScale && m->demActive == 0;
}
// Requires that the OpenGL view is not shown, while G5 requires that it is, so the two can never
// hold together.
bool G4(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->demActive == 0 && !m->openGLViewShown && m->avMode != kAvPlaying;
}
bool G5(TVexaBase& c, const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->demActive != 2 && m->openGLViewShown && !c.AreaUi(m).display2D && m->avMode != kAvPlaying;
}
// G5 without its demands on the OpenGL view and the 2D display, so it holds wherever G5 does.
bool G6(const tag_OBJECT_DATA* m) { return m->firstDXF && m->demActive != 2 && m->avMode != kAvPlaying; }

// The choices are bits 1, 2 and 4 and can be combined. From 1, toggling 2 gives 3; toggling 1 then
// gives 2; toggling 2 again gives 0, which is replaced by 1. Toggling 1 while it is the only
// choice therefore leaves it on.
void Toggle_Rotation_Display(TVexaBase& c, int bit) {
  if (!G4(c.currentModel)) return;
  c.set.view.rotationDisplay ^= bit;
  // With every choice off the rotation shows the bounding box again.
  if ((c.set.view.rotationDisplay & 7) == 0) c.set.view.rotationDisplay = 1;
  c.MainForm_UpdateMenuItems();
}
}  // namespace

void TCommandsPart::Cm_Viewer_Use_OpenGL() {
  if (!Cm_Gate(kCmd_Viewer_Use_OpenGL) || !G1(core, core.currentModel)) return;
  // Flipped before the bridge call, which receives only core and no new value. The three dialogs
  // update their own menus after the switch.
  core.set.render.useOgl = !core.set.render.useOgl;
  MainForm_Set_ViewUseOpenGL(core);
  core.Dialogs().AddTriangleDlg_UpdateMenuItems();
  core.Dialogs().SlideDlg_UpdateMenuItems();
  core.Dialogs().SnapDlg_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Reset_OpenGL() {
  if (Cm_Gate(kCmd_Viewer_Reset_OpenGL)) MainForm_Reset_OpenGL(core);
}

void TCommandsPart::Cm_Viewer_Parallel() {
  if (!Cm_Gate(kCmd_Viewer_Parallel) || !G2(core.currentModel)) return;
  core.currentModel->parallelView = !core.currentModel->parallelView;
  // Set before Render_View, so that the redraw already finds the projection marked as out of date.
  // The parallel choice belongs to the current model, not to the shared settings.
  core.projectionDirty = 1;
  core.View().Render_View();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Quads() {
  if (!Cm_Gate(kCmd_Viewer_Quads) || !G2(core.currentModel)) return;
  // The display lists are marked before the redraw, so that it does not go on with lists made for
  // the other setting.
  core.currentModel->displayListsDirty = 1;
  core.currentHasQuads = !core.currentHasQuads;
  core.View().Render_View();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Hidden_Wireframe() {
  if (!Cm_Gate(kCmd_Viewer_Hidden_Wireframe) || !G3(core.currentModel)) return;
  core.set.view.hiddenWireframe = !core.set.view.hiddenWireframe;
  core.View().Render_View();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Object_Bounding_Box() {
  if (!Cm_Gate(kCmd_Viewer_Object_Bounding_Box) || !G3(core.currentModel)) return;
  core.set.view.showObjectBox = !core.set.view.showObjectBox;
  // A rebuild of the box is requested only when it is switched on; hiding it needs just the new
  // drawing.
  if (core.set.view.showObjectBox) core.Ui().objectBoxRebuild = 1;
  core.View().Draw_Mesh();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Rotation_Display_Uses_Bounding_Box() {
  if (Cm_Gate(kCmd_Viewer_Rotation_Display_Uses_Bounding_Box)) Toggle_Rotation_Display(core, 1);
}
void TCommandsPart::Cm_Viewer_Rotation_Display_Uses_Vertices() {
  if (Cm_Gate(kCmd_Viewer_Rotation_Display_Uses_Vertices)) Toggle_Rotation_Display(core, 2);
}
void TCommandsPart::Cm_Viewer_Rotation_Display_Uses_Wireframe() {
  if (Cm_Gate(kCmd_Viewer_Rotation_Display_Uses_Wireframe)) Toggle_Rotation_Display(core, 4);
}

void TCommandsPart::Cm_Viewer_Add_Edge_For_Color_Mode() {
  if (!Cm_Gate(kCmd_Viewer_Add_Edge_For_Color_Mode) || !G3(core.currentModel)) return;
  core.set.view.addEdgesColorMode = !core.set.view.addEdgesColorMode;
  // Only the flag and the menu change here; no redraw is requested, unlike for the hidden
  // wireframe.
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Add_Edge_For_Grey_Mode() {
  if (!Cm_Gate(kCmd_Viewer_Add_Edge_For_Grey_Mode) || !G3(core.currentModel)) return;
  core.set.view.addEdgesGreyMode = !core.set.view.addEdgesGreyMode;
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_2_Sided_Lighting() {
  if (!Cm_Gate(kCmd_Viewer_2_Sided_Lighting) || !G5(core, core.currentModel)) return;
  core.lights.twoSided = !core.lights.twoSided;
  // The lights and the display lists are both marked before Render_View runs, and the lights page
  // is told the new state as 1 or 0.
  core.lightsDirty = 1;
  core.currentModel->displayListsDirty = 1;
  core.redrawPending = 1;
  core.Dialogs().OglLights_Set_TwoSided_Checked(core.lights.twoSided ? 1 : 0);
  core.View().Render_View();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Cull_Back_Faces() {
  // The command has a separate gate for each renderer, so the id is chosen from the current useOgl
  // setting at every call. Both variants then switch the same flag.
  if (!Cm_Gate(core.set.render.useOgl ? kCmd_Viewer_Cull_Back_Faces : kCmd_Viewer_Cull_Back_Faces_Software) ||
      !G6(core.currentModel))
    return;
  core.set.view.cullBackFaces = !core.set.view.cullBackFaces;
  core.currentModel->displayListsDirty = 1;
  core.redrawPending = 1;
  core.View().Render_View();
  core.MainForm_UpdateMenuItems();
}

// ---- background, stage, materials and textures ---------------------------------------

namespace {
// Without a firstDXF there is nothing to render, so the view is cleared instead.
void Redraw_Or_Clear(TVexaBase& c) {
  if (c.currentModel->firstDXF)
    c.View().Render_View();
  else
    c.View().Clear_View();
}

// A switch of the OpenGL material set-up: the display lists are built
// again and the lights page shows the new state.
void Material_Switch(TVexaBase& c, int32_t& flag, void (TDialogsPart::*bridge)(int), bool render) {
  // Tested before the flip, so a refused command leaves the setting as it was.
  if (!G5(c, c.currentModel)) return;
  flag = !flag;
  c.currentModel->displayListsDirty = 1;
  c.redrawPending = 1;
  (c.Dialogs().*bridge)(flag ? 1 : 0);
  // With render false the call ends with redrawPending set and does not draw by itself.
  if (render) c.View().Render_View();
  c.MainForm_UpdateMenuItems();
}

// For settings that need no display lists rebuilt: it flips, redraws at once and refreshes the
// menu.
void Plain_Switch(TVexaBase& c, int32_t& flag) {
  flag = !flag;
  c.View().Render_View();
  c.MainForm_UpdateMenuItems();
}

// A texture whose height is a whole multiple (2 or more) of its width.
bool Filmstrip_Shaped(const tag_OGL_TEXTURE* t) {
  // The width test comes first because it protects the divisions. 64 by 256 gives 4, and 4 * 64 is
  // 256, so it passes. 64 by 64 gives 1 and fails. 64 by 200 gives 3, but 3 * 64 is 192, so it
  // fails too.
  return t->width > 0 && t->height / t->width > 1 && t->height == (t->height / t->width) * t->width;
}
}  // namespace

void TCommandsPart::Cm_Viewer_Use_Background_Image() {
  if (!Cm_Gate(kCmd_Viewer_Use_Background_Image)) return;
  core.set.render.useBackgroundImage = !core.set.render.useBackgroundImage;
  Redraw_Or_Clear(core);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Edit_Stage() {
  if (!Cm_Gate(kCmd_Viewer_Edit_Stage)) return;
  if (!core.currentModel->firstDXF || core.currentModel->demActive) return;
  if (core.Dialogs().Do_StageDlg() > 0) {
    // Marked only after OK and before the redraw; a cancelled dialog causes neither.
    core.View().stageDirty = 1;
    core.View().Render_View();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Use_Stage() {
  if (Cm_Gate(kCmd_Viewer_Use_Stage)) Plain_Switch(core, core.set.view.useStage);
}
void TCommandsPart::Cm_Viewer_Use_Stage_Squares() {
  if (Cm_Gate(kCmd_Viewer_Use_Stage_Squares)) Plain_Switch(core, core.set.view.useStageSquares);
}
void TCommandsPart::Cm_Viewer_Use_Texture_On_Stage() {
  if (Cm_Gate(kCmd_Viewer_Use_Texture_On_Stage)) Plain_Switch(core, core.set.view.useStageTexture);
}

void TCommandsPart::Cm_Viewer_Use_Fraction_Ambient() {
  // The four fraction switches pass false and leave the drawing to redrawPending; the texture
  // switches below pass true and render at once.
  if (Cm_Gate(kCmd_Viewer_Use_Fraction_Ambient))
    Material_Switch(core, core.set.render.useFractionAmbient, &TDialogsPart::OglLights_Set_UseAmbient_Checked, false);
}
void TCommandsPart::Cm_Viewer_Use_Fraction_Diffuse() {
  if (Cm_Gate(kCmd_Viewer_Use_Fraction_Diffuse))
    Material_Switch(core, core.set.render.useFractionDiffuse, &TDialogsPart::OglLights_Set_UseDiffuse_Checked, false);
}
void TCommandsPart::Cm_Viewer_Use_Fraction_Specular() {
  if (Cm_Gate(kCmd_Viewer_Use_Fraction_Specular))
    Material_Switch(core, core.set.render.useFractionSpecular, &TDialogsPart::OglLights_Set_UseSpecular_Checked, false);
}
void TCommandsPart::Cm_Viewer_Use_Fraction_Transparency() {
  if (Cm_Gate(kCmd_Viewer_Use_Fraction_Transparency))
    Material_Switch(core, core.set.render.useFractionTransparency, &TDialogsPart::OglLights_Set_UseTransparency_Checked, false);
}
void TCommandsPart::Cm_Viewer_Use_Textures() {
  if (Cm_Gate(kCmd_Viewer_Use_Textures))
    Material_Switch(core, core.set.render.useTextures, &TDialogsPart::OglLights_Set_DisplayAllTextures_Checked, true);
}
void TCommandsPart::Cm_Viewer_Use_Texture_Mode_GL_REPLACE() {
  if (Cm_Gate(kCmd_Viewer_Use_Texture_Mode_GL_REPLACE))
    Material_Switch(core, core.set.render.textureModeReplace, &TDialogsPart::OglLights_Set_ReplaceMode_Checked, true);
}
void TCommandsPart::Cm_Viewer_Use_Color_White_With_Textures() {
  if (Cm_Gate(kCmd_Viewer_Use_Color_White_With_Textures))
    Material_Switch(core, core.set.render.whiteWithTextures, &TDialogsPart::OglLights_Set_WhiteBase_Checked, true);
}

void TCommandsPart::Cm_Viewer_Use_Default_Texture() {
  if (!Cm_Gate(kCmd_Viewer_Use_Default_Texture)) return;
  core.set.render.useDefaultTexture = !core.set.render.useDefaultTexture;
  // The setting can be changed in an empty work area too; display lists are marked only if there
  // is a model to draw.
  if (core.currentModel->firstDXF) core.currentModel->displayListsDirty = 1;
  core.Dialogs().OglLights_Set_DefaultTexture_Checked(core.set.render.useDefaultTexture ? 1 : 0);
  Redraw_Or_Clear(core);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Use_RWX_Materials() {
  if (!Cm_Gate(kCmd_Viewer_Use_RWX_Materials)) return;
  core.set.render.useRwxMaterials = !core.set.render.useRwxMaterials;
  // Ambient, diffuse and specular follow the new state: all 1 when it is switched on, all 0 when
  // it is switched off. Transparency is set to 1 in both cases.
  core.set.render.useFractionAmbient = core.set.render.useFractionDiffuse = core.set.render.useFractionSpecular = core.set.render.useRwxMaterials ? 1 : 0;
  core.set.render.useFractionTransparency = 1;
  // The settings above are already changed at this point; G5 decides only whether the display and
  // the lights page are updated.
  if (!G5(core, core.currentModel)) return;
  core.currentModel->displayListsDirty = 1;
  core.redrawPending = 1;
  core.Dialogs().OglLights_Set_UseRwxMaterials_Checked(core.set.render.useRwxMaterials ? 1 : 0);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_Use_AW_Filmstrip() {
  if (!Cm_Gate(kCmd_Viewer_Use_AW_Filmstrip)) return;
  core.set.render.useAwFilmstrip = !core.set.render.useAwFilmstrip;
  if (!G5(core, core.currentModel)) return;
  if (!core.set.render.useAwFilmstrip) core.MainWindow().StopFilmstripTimer();
  for (tag_OGL_TEXTURE* t = core.currentModel->oglTextureList; t;) {
    // The next pointer is read before the texture is freed, so the walk does not depend on t
    // afterwards.
    tag_OGL_TEXTURE* next = t->next;
    if (Filmstrip_Shaped(t)) core.Textures().Free_Ogl_Texture(t);
    t = next;
  }
  // Runs after the loop, once the filmstrip-shaped textures have been freed; textures of other
  // shapes are not freed by this switch.
  core.Textures().Fill_OglTextureList();
  core.redrawPending = 1;
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Viewer_AW_Filmstrip_Timer() {
  if (!Cm_Gate(kCmd_Viewer_AW_Filmstrip_Timer)) return;
  // Independent of useAwFilmstrip: the timer starts or stops from this flag alone, and no texture
  // is touched.
  core.set.render.filmstripTimer = !core.set.render.filmstripTimer;
  if (core.set.render.filmstripTimer)
    core.MainWindow().StartFilmstripTimer();
  else
    core.MainWindow().StopFilmstripTimer();
  core.MainForm_UpdateMenuItems();
}
