/*
 * Gathers into one snapshot the state that decides which menu items and buttons can be used.
 * Read_Menu_Conditions copies flags from the current work area's model, its page state, the open
 * tool windows and the program's settings, then calls Derive, which combines them into the
 * readiness flags. The snapshot doesn't follow later changes, so a new one must be read once the
 * state has moved on; only the clipboard test is made at the time it is called.
 */
#include "mainwindow/menu_conditions.h"

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "formats/scene/scene_settings.h"
#include "io/io_settings.h"
#include "mainwindow/avatar_page_area.h"
#include "meshops/tool_settings.h"
#include "model/records.h"
#include "platform/vcl/clipbrd.h"
#include "render/render_settings.h"
#include "ui/look_settings.h"
#include "view/camera.h"
#include "view/view_part.h"
#include "view/view_settings.h"

// Works only from fields already filled in, so it must run after them, and again if one is
// altered. MeshReady comes first because Free builds on it.
void TMenuConditions::Derive() {
  MeshReady = !Playing && Model && !Dem;
  Free = MeshReady && !Reduce && Tool == kToolNone && !AdjustPage && !StlPlanePage && !Align &&
         TriTool == kTriangleToolNone && !ExtrKbd;
  // GLReady and SoftReady can't both hold, since one needs OGL and the other its absence. Only the
  // 2D elevation state rules out GLReady, while any elevation rules out SoftReady.
  GLReady = !Playing && Model && !Dem2D && OGL && !OGLBarred;
  // The tool test is a range, so it depends on the order of the enumeration: a tool inserted
  // between kToolNone and kToolAdjustScale would pass it too.
  SoftReady = !Playing && Model && !OGL && !Dem && Viewer && Tool >= kToolNone && Tool <= kToolAdjustScale;
  // Neither this nor DemReady asks about Playing, so both can hold while an avatar plays.
  ViewReady = Model && !Dem2D && Viewer;
  DemReady = Model && Dem && Viewer && Lake < 2;
  SaveReady = !Playing && Model && !OriginAdj &&
              In(Tool, {kToolNone, kToolAdjustLayers, kToolAdjustPivot, kToolAdjustMove, kToolAdjustRotate,
                        kToolAdjustScale, kToolModifyQuads, kToolEditVertices});
}

TMenuConditions Read_Menu_Conditions(TVexaBase& core) {
  TMenuConditions c;
  const tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& ui = core.AreaUi(m);
  // The work area record itself must exist, as `m` is used unchecked; an empty area is one whose
  // firstDXF is null.
  c.Model = m->firstDXF != nullptr;
  c.MultiChunk = c.Model && m->firstDXF->next != nullptr;
  c.Layers = m->layerCount > 0;
  c.SeveralLayers = m->layerCount > 1;
  c.LayersInUse = m->includedLayerCount != 0;
  c.Dem = m->demActive != 0;
  // A demActive of 1 sets Dem and Dem3D, 2 sets Dem and Dem2D, and 0 sets none of them.
  c.Dem3D = m->demActive == 1;
  c.Dem2D = m->demActive == 2;
  c.Viewer = m->viewOpen != 0;
  c.OGL = m->openGLViewShown != 0;
  c.OGLBarred = ui.display2D != 0;
  c.Playing = m->avMode == kAvPlaying;
  c.Tool = m->toolMode;
  c.Sub = m->pickTool;
  c.TriTool = m->triangleToolMode;
  c.DragBoxMode = m->dragBoxState == 1;
  c.Align = ui.alignMode != 0;
  c.AlignAll = m->alignShowAllLayers != 0;
  c.FlipOne = m->alignFlipOne != 0;
  c.Reduce = ui.polygonReduceActive != 0;
  c.AdjustPage = ui.objectPageOpen != 0;
  c.OriginAdj = core.Edit().originAdjusting != 0;
  c.StlPlanePage = ui.surfaceExtrudeOpen != 0;
  // Taken from the window pointer, while StlPlanePage comes from the work area's own state; Free
  // looks only at the latter.
  c.StlPlaneForm = ExtrudeStlPlaneDlg != nullptr;
  c.ExtrKbd = ExtrudeDlg != nullptr;
  c.ExtrMouse = m->MouseExtrude != 0;
  // Held as outlines: made as text, freehand or by an import for extrusion.
  c.ExtrSetup = m->OutlinesHeld != 0;
  c.Outlines = m->extrudeDXF != nullptr;
  c.Polylines = m->joinDXF != nullptr;
  c.PickGhost = m->GhostPicking != 0;
  c.UseGhost = m->useGhostOutline != 0;
  c.Bevel = m->currentExtrusionSettings != nullptr;
  const tag_IFF_EXTRUSION* bevels = m->currentExtrusionSettings;
  // Without extrusion settings these five flags are all false; the pointer test must stay first in
  // each.
  c.BvUpperFaces = bevels && bevels->UpperFaces > 0;
  c.BvUpperBevels = bevels && bevels->UpperBevels > 0;
  c.BvLowerFaces = bevels && bevels->LowerFaces > 0;
  c.BvLowerBevels = bevels && bevels->LowerBevels > 0;
  c.BvDivide = bevels && bevels->DivideExtrusion > 0;
  c.GhostOutline = m->Ghost_Outline() != nullptr;
  c.GridShown = m->currentViewScale && m->currentViewScale->gridOn;
  c.GridSnap = m->currentViewScale && m->currentViewScale->snapToGrid;
  c.OutlineSrc = c.ExtrSetup;
  c.HasQuads = m->hasQuads != 0;
  c.Camera = m->currentCamera != nullptr;
  c.CamFast = c.Camera && m->currentCamera->rotateSpeed == 1.0;
  c.Parallel = m->parallelView != 0;
  c.Spare = m->demSpare.heights != nullptr;
  c.Region = m->currentGrid && m->currentGrid->regionState != 0;
  c.Lake = m->demLakeState;
  c.Pen = m->demDrawTool;
  c.Filled = m->demDrawFilled != 0;
  c.Pickup = m->demBrushPickup;
  c.Brush = m->demBrushState;

  // True when the spare work area holds a model; the system clipboard has its own test at the end.
  c.Clip = core.spareWorkArea.firstDXF != nullptr;
  c.LakePage = MakeLakeDlg != nullptr;
  c.AvatarPage = AvatarDlg != nullptr;
  c.UVPage = CreateUVDlg != nullptr;
  c.LayerEditPage = LayerEditDlg != nullptr;
  c.DemPage = DemDlg != nullptr;
  c.HelpMode = core.helpMode != 0;
  c.GhostMenus = core.set.look.ghostedMenus != 0;
  c.GhostButtons = core.set.look.ghostedButtons != 0;

  c.OGLMode = core.set.render.oglDrawMode;
  c.ZoomSpeed = core.set.view.zoomSpeed;
  c.DemWire = core.set.render.demWireframe != 0;
  c.DemSmooth = core.set.render.demSmoothShading != 0;
  c.TwoSided = core.lights.twoSided != 0;
  c.CullBack = core.set.view.cullBackFaces != 0;
  c.BgImage = core.set.render.useBackgroundImage != 0;
  c.Stage = core.set.view.useStage != 0;
  c.StageSquares = core.set.view.useStageSquares != 0;
  c.StageTexture = core.set.view.useStageTexture != 0;
  c.FracAmbient = core.set.render.useFractionAmbient != 0;
  c.FracDiffuse = core.set.render.useFractionDiffuse != 0;
  c.FracSpecular = core.set.render.useFractionSpecular != 0;
  c.FracTransp = core.set.render.useFractionTransparency != 0;
  c.Textures = core.set.render.useTextures != 0;
  c.DefTexture = core.set.render.useDefaultTexture != 0;
  c.GLReplace = core.set.render.textureModeReplace != 0;
  c.WhiteBase = core.set.render.whiteWithTextures != 0;
  c.RwxMat = core.set.render.useRwxMaterials != 0;
  c.Filmstrip = core.set.render.useAwFilmstrip != 0;
  c.FilmTimer = core.set.render.filmstripTimer != 0;
  c.QuadsView = core.currentHasQuads != 0;
  c.HiddenWire = core.set.view.hiddenWireframe != 0;
  c.ObjBBox = core.set.view.showObjectBox != 0;
  c.ColorEdge = core.set.view.addEdgesColorMode != 0;
  c.GreyEdge = core.set.view.addEdgesGreyMode != 0;
  // rotationDisplay is a set of bits: 5 = 4 + 1 gives RotBox and RotWires but not RotVerts.
  c.RotBox = (core.set.view.rotationDisplay & 1) != 0;
  c.RotVerts = (core.set.view.rotationDisplay & 2) != 0;
  c.RotWires = (core.set.view.rotationDisplay & 4) != 0;
  c.ZoomAuto = core.set.view.zoomSpeedAutomatic != 0;
  c.LockPivot = core.View().pivotLocked != 0;
  c.LocalAxes = core.View().cameraLocalAxes != 0;
  c.BatchOnRead = core.set.io.batchAttributesOnRead != 0;
  c.NoCtrlKeys = core.shortcutsWithoutCtrl != 0;
  c.MergeTsMat = core.set.scene.mergeTsInMaterials != 0;
  c.DupVerts = core.set.tools.removeDuplicateVerticesOnMerge != 0;
  c.DupFaces = core.set.tools.removeDuplicateFacesOnMerge != 0;
  c.DemVarColor = core.set.render.demVariableColorRange != 0;
  c.CustomPopup = core.set.look.useCustomHelpPopup != 0;
  // A function, not a stored value, so the clipboard is asked at each call; a missing clipboard
  // object counts as no bitmap.
  c.clipboardHasBitmap = [] { return Clipboard() && Clipboard()->HasFormat(8); };
  c.Derive();
  return c;
}
