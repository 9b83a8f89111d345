// Picks in the OpenGL view: each runs at once on the click (or hover) that
// asked for it, asks the renderer what lies under the pointer and hands the
// result to the core or to the page that wants it.
#include <cmath>
#include <cstdio>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/picks.h"
#include "meshops/meshops_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "render/render_part.h"
#include "textures/texture_types.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "view/camera.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// PickLayer and PickFace set the renderer's pick flag to one of these only around the pick call,
// then put kPickNothing back.
enum { kPickNothing = 0, kPickLayer = 1, kPickFace = 2, kPickEntity = 3 };

// True only when the model has at least one chunk and its view is open; the click handlers return
// early otherwise.
bool ModelShown(const tag_OBJECT_DATA* m) { return m->firstDXF && m->viewOpen; }

// The answer comes back through the current model's pickLayer, not as a return value of the
// renderer. The slot is emptied first, so a miss reads as null instead of as the layer of an
// earlier click. A hit also leaves pickPoint for the callers that need the position.
tag_DXF_LAYER* PickLayer(TVexaBase& v, int x, int y) {
  v.Render().oglPickFlag = kPickLayer;
  v.currentModel->pickLayer = nullptr;
  v.Render().MainForm_OGL_Pick_Object(x, y);
  v.Render().oglPickFlag = kPickNothing;
  return v.currentModel->pickLayer;
}

// The face under the pointer on the picked layer; false when there is none.
bool PickFace(TVexaBase& v, int x, int y, int kind = kPickFace) {
  // PickLayer has to run first, because pickLayer is left as it is here. The chunk and face slots
  // are cleared so that an old hit cannot pass for a new one.
  tag_OBJECT_DATA* m = v.currentModel;
  m->pickedChunk = nullptr;
  m->pickedFace = -1;
  v.Render().oglPickFlag = kind;
  v.Render().MainForm_OGL_Pick_Object(x, y);
  v.Render().oglPickFlag = kPickNothing;
  const tag_DXF_DATA* c = m->pickedChunk;
  // The face number must index the chunk's own array: with 12 faces, 0 to 11 pass, while 12 or the
  // starting -1 count as no hit.
  return c && m->pickedFace >= 0 && c->faces && m->pickedFace < c->faceCount;
}

void Finish_Filmstrip_Wait(TVexaBase& v) { Filmstrip_Run_One_Tick(v); }

// Hands the layer in the pick slot to the page that asked for it.
void Hand_Over(TVexaBase& v, tag_OBJECT_DATA* m, int mode) {
  // The first matching branch takes the layer: pages picking by click come before align mode, then
  // the triangle tools, the edit tools, polygon reduction and the UV page. With pickLayersByClick
  // set and none of its pages open, the later branches are not tried. Mode 1 fills a page's first
  // layer; where a page has a second one, any other mode fills that.
  const int tri = m->triangleToolMode;
  if (v.MainWindow().pickLayersByClick) {
    if (LayerDeleteDlg)
      LayerDeleteDlg->ReplacePickLayer();
    else if (LayerNameDlg)
      LayerNameDlg->ReplacePickLayer();
    else if (TransferDlg)
      mode == 1 ? TransferDlg->ReplacePickLayer() : TransferDlg->ReplaceMoveLayer();
    else if (ExtrudeStlPlaneDlg)
      ExtrudeStlPlaneDlg->ReplaceLayer();
    else if (AvatarDlg)
      AvatarDlg->ReplaceLayer();
  } else if (v.AreaUi(m).alignMode) {
    if (LayerEditDlg) LayerEditDlg->ReplaceAlignLayer();
  } else if (tri >= kTriangleToolDelete && tri <= kTriangleToolFracture) {
    // The range test above depends on the divide tool's value lying between those of delete and
    // fracture.
    if (LayerEditDlg) {
      if (tri == kTriangleToolDelete) LayerEditDlg->TriDelete_ReplacePickLayer();
      if (tri == kTriangleToolDivide) LayerEditDlg->TriDivide_ReplacePickLayer();
      if (tri == kTriangleToolFracture) LayerEditDlg->TriFracture_ReplacePickLayer();
    }
  } else if (tri == kTriangleToolCopy || tri == kTriangleToolRelocate) {
    if (LayerEditDlg)
      mode == 1 ? LayerEditDlg->TriRelocation_ReplacePickLayer() : LayerEditDlg->TriRelocation_ReplaceMoveLayer();
  } else if (m->toolMode == kToolModifyQuads) {
    if (ModifyQuadsDlg) ModifyQuadsDlg->ReplaceLayer();
  } else if (m->toolMode == kToolVertexColours) {
    if (VertexColorsDlg) VertexColorsDlg->ReplaceLayer();
  } else if (m->toolMode == kToolCloudDelete) {
    if (DeleteCloudVertsDlg) DeleteCloudVertsDlg->ReplaceLayer();
  } else if (m->toolMode) {
    // Catches each non-zero tool not named above, so a tool with a page of its own needs its
    // branch before this one.
    if (LayerEditDlg) LayerEditDlg->ReplaceEditLayer();
  } else if (v.AreaUi(m).polygonReduceActive) {
    if (LayerEditDlg) LayerEditDlg->PolyReduceLayer();
  } else if (CreateUVDlg) {
    CreateUVDlg->ReplaceLayer();
  }
  // Stands outside the chain: the lights page gets a first pick even when another page has already
  // taken it.
  if (mode == 1 && OglLightsDlg) OglLightsDlg->ReplaceLayer();
  // Both slots are emptied even when no page was open, so no layer pointer outlives the click.
  v.MainWindow().firstPickSlot = v.MainWindow().secondPickSlot = nullptr;
}

}  // namespace

void TMainWindowPart::Format_Layer_Status(const tag_DXF_LAYER* l, char* text, int size) {
  const int vertices = l->meshVertexTotal + l->lineVertexTotal + l->cloudVertexTotal;
  const int edges = l->meshEdgeTotal + l->lineEdgeTotal;
  // A quad counts as one polygon here. With 4 single faces and 10 quads the line shows Poly: 14,
  // while Tri keeps the mesh face total; without quads both figures are the same.
  const int polygons = l->quadTotal ? l->singleFaceTotal + l->quadTotal : l->meshFaceTotal;
  if (!l->hasTexels) {
    my_sprintf(text, size, "%s  -  Vert: %d  Edge: %d  Tri: %d  Poly: %d", l->name, vertices, edges,
               l->meshFaceTotal, polygons);
  } else {
    const char* label = "Texture";
    const char* file = l->origLD.textureName;
    const char* ext = l->origLD.textureExt;
    // The two halves are printed back to back like a name and its extension, giving "Texture: (No
    // image assigned)". With a name present, the label says RGB or RGBA only once an OpenGL
    // texture exists to tell whether there is alpha.
    if (!file[0]) {
      file = "(No image ";
      ext = "assigned)";
    } else if (l->oglTexture) {
      label = l->oglTexture->hasAlpha ? "Texture RGBA" : "Texture RGB";
    }
    my_sprintf(text, size, "%s  -  Vert: %d  Edge: %d  Tri: %d  Poly: %d  %s: %s%s", l->name, vertices, edges,
               l->meshFaceTotal, polygons, label, file, ext);
  }
  // Zero and negative tags add nothing to the line.
  if (l->origLD.avTag > 0) {
    char tag[520];
    my_sprintf(tag, sizeof tag, " Tag: %d", int(l->origLD.avTag));
    my_strcat(text, size, tag);
  }
}

// Modes 1 and 2 store the layer in the first or second slot and pass it on through Hand_Over; any
// other mode only reports it in the status bar. A miss leaves the earlier text and hover position
// standing.
void TMainWindowPart::MainForm_IdentifyLayer(int x, int y, int mode) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!MainForm || !ModelShown(m) || m->demActive || m->avMode == kAvPlaying || !m->openGLViewShown ||
      m->displayLayerCount < 1)
    return;
  if (tag_DXF_LAYER* l = PickLayer(core, x, y)) {
    Format_Layer_Status(l, pickStatusText, sizeof pickStatusText);
    MainForm->Set_StatusBar1_SimpleText(pickStatusText);
    hoverShown = 1;
    hoverX = x, hoverY = y;
    if (mode == 1 || mode == 2) {
      (mode == 1 ? firstPickSlot : secondPickSlot) = l;
      Hand_Over(core, m, mode);
    }
  }
  Finish_Filmstrip_Wait(core);
  core.Render().filmstripTick = 0;
}

// Asks for more than one displayed layer, so the last visible one cannot be switched off: with two
// shown, the first hit brings the count to 1 and the next call returns at once.
void TMainWindowPart::MainForm_TurnOffLayer(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!MainForm || !m->openGLViewShown || m->displayLayerCount <= 1 || !ModelShown(m) || m->demActive ||
      m->avMode == kAvPlaying)
    return;
  if (tag_DXF_LAYER* l = PickLayer(core, x, y)) {
    l->display = 0;
    // The count has to follow the display flag, since the tests at the top of these handlers rely
    // on it.
    --m->displayLayerCount;
    core.Layers().LayerTreeDlg_LayersTree_Set_Image(l);
    core.Dialogs().LayerTreeDlg_LayersList_Set_Image(l);
    core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  }
  Finish_Filmstrip_Wait(core);
  core.Render().MainForm_OGL_RenderScene();
  core.Render().filmstripTick = 0;
}

// Joining needs a second chunk, hence the test of firstDXF->next. All refusals come before the
// busy cursor is set, so it is put back on each path that sets it.
void TMainWindowPart::MainForm_FindJoinDXF(int x, int y, int shift) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->openGLViewShown || m->displayLayerCount < 1 || !m->firstDXF || !m->firstDXF->next || !m->viewOpen ||
      m->demActive || !JoinDlg)
    return;
  core.SetCursor_ScreenBusy();
  tag_DXF_LAYER* l = PickLayer(core, x, y);
  if (l && l->display) {
    // The return value is ignored on purpose of the pick kind: a join works on a whole chunk, so a
    // hit without a usable face still counts.
    PickFace(core, x, y, kPickEntity);
    if (m->pickedChunk) core.Extrude().JoinDlg_ReplaceDXF(shift ? 1 : 0);
    m->pickedChunk = nullptr;
  }
  m->pickLayer = nullptr;
  core.SetCursor_ScreenDefault();
}

// Pick tool 7 works on a triangle and 8 on a quad. Only a face on the layer being edited is
// accepted; a hit on another layer just redraws the view.
void TMainWindowPart::MainForm_ModifyQuads_FindPolygon(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!ModelShown(m) || m->demActive || m->toolMode != kToolModifyQuads || (m->pickTool != 7 && m->pickTool != 8))
    return;
  core.SetCursor_ScreenBusy();
  tag_DXF_LAYER* l = PickLayer(core, x, y);
  if (l && l->display && l == m->editLayer && PickFace(core, x, y)) {
    if (m->pickTool == 7) {
      if (core.Meshops().ModifyQuads_Pick_Triangle(m->pickedFace, m->pickedChunk))
        core.Dialogs().ModifyQuadsDlg_Set_Total_Polygons();
    } else {
      core.Meshops().ModifyQuads_Pick_Quad(m->pickedFace, m->pickedChunk);
    }
    // Set before the render below, so that the layer's display lists are marked as out of date
    // when the scene is drawn.
    l->listDirty = 1;
    m->displayListsDirty = 2;
  }
  core.Render().MainForm_OGL_RenderScene();
  core.SetCursor_ScreenDefault();
}

void TMainWindowPart::MainForm_Align_Reset_Surfaces(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!ModelShown(m) || m->demActive || m->avMode == kAvPlaying || !m->openGLViewShown || !core.AreaUi(m).alignMode)
    return;
  core.SetCursor_ScreenBusy();
  // Meaningful only during the render call below: null before the pick, the touched layer after a
  // hit, and null again once the scene is drawn.
  m->alignRebuildLayer = nullptr;
  tag_DXF_LAYER* l = PickLayer(core, x, y);
  if (l && l->display && (l == m->alignLayer || m->alignShowAllLayers) && PickFace(core, x, y)) {
    tag_DXF_DATA* c = m->pickedChunk;
    // Without alignFlipOne the picked face is the starting point handed to Align_Surfaces; with
    // it, just that one triangle is reversed.
    if (!m->alignFlipOne)
      core.Meshops().Align_Surfaces(c, m->pickedFace, 1);
    else if (tag_CONNECT* face = Get_Connect(c->faces, m->pickedFace))
      core.Meshops().Reverse_Triangle(face, c, kReverseTurn, kSetEdgeDirections);
    m->alignRebuildLayer = c->layer;
  }
  // The general flag is lowered here, unlike in the other face picks; the changed layer reaches
  // the render through alignRebuildLayer.
  m->displayListsDirty = 0;
  core.Render().MainForm_OGL_RenderScene();
  m->alignRebuildLayer = nullptr;
  core.SetCursor_ScreenDefault();
}

// Serves the copy, delete, fracture and relocate tools. The divide tool takes layer picks in
// Hand_Over but has no face picks here.
void TMainWindowPart::MainForm_TriSpecial_Reset_Surfaces(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  const int tri = m->triangleToolMode;
  if (!ModelShown(m) || m->demActive || m->avMode == kAvPlaying || !m->openGLViewShown ||
      !(tri == kTriangleToolCopy || tri == kTriangleToolDelete || tri == kTriangleToolFracture ||
        tri == kTriangleToolRelocate))
    return;
  core.SetCursor_ScreenBusy();
  tag_DXF_LAYER* l = PickLayer(core, x, y);
  if (l && l->display && l == m->triangleLayer && PickFace(core, x, y)) {
    bool shown = false;
    // Shift alone works on the face's siblings. No key, or Shift with Ctrl while the selection is
    // locked, works on the one face. Ctrl alone changes no face.
    if (core.shiftHeld && !core.ctrlHeld) {
      core.Edit().TriSpecial_Reset_Siblings(m->pickedFace, m->pickedChunk);
    } else if ((!core.shiftHeld && !core.ctrlHeld) || (core.shiftHeld && core.ctrlHeld && m->selectionLock)) {
      core.Edit().TriSpecial_Reset_One(m->pickedFace, m->pickedChunk);
      // One triangle (and its quad's other half) drawn over the layer's lists.
      shown = core.Render().MainForm_OGL_Note_Face_State_Changed(l, m->pickedChunk, m->pickedFace);
    }
    // The lists are rebuilt only when the renderer did not take the single face, which spares a
    // large layer a rebuild for each click.
    if (!shown) {
      l->listDirty = 1;
      m->displayListsDirty = 2;
    }
  }
  core.Render().MainForm_OGL_RenderScene();
  core.SetCursor_ScreenDefault();
}

void TMainWindowPart::MainForm_OGL_Find_ObjPivotPoint(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* c = m->currentCamera;
  if (!MainForm || !c || !ModelShown(m) || m->demActive == 2 || m->avMode == kAvPlaying || !m->openGLViewShown ||
      core.set.view.objectPivotSet || m->toolMode == kToolBevels)
    return;
  // Copied before the pivot moves, because the camera distance is later corrected by the
  // difference between old and new.
  const tag_POYNT old = {c->pivotPoint[0], c->pivotPoint[1], c->pivotPoint[2]};
  const bool roaming = c->cameraType != kCameraMain;
  bool changed = false;
  if (PickLayer(core, x, y)) {
    // A roaming camera turns about its own centre, so its hit goes there and the shared pivot
    // stays put.
    double* to = roaming ? c->roamCenter : c->pivotPoint;
    for (int k = 0; k < 3; ++k) to[k] = m->pickPoint[k];
    changed = true;
  } else if (!core.View().pivotLocked && !roaming) {
    // A click beside the model brings the main camera's pivot back to the model centre, unless it
    // is locked. The small tolerance avoids a recalculation when it is already there.
    bool away = false;
    for (int k = 0; k < 3; ++k) away = away || std::fabs(c->pivotPoint[k] - m->modelCentre[k]) > 1e-12;
    if (away) {
      for (int k = 0; k < 3; ++k) c->pivotPoint[k] = m->modelCentre[k];
      changed = true;
    }
  }
  if (changed) MainForm_OGL_Set_ObjPivotPoint(old);
  Finish_Filmstrip_Wait(core);
  core.Render().MainForm_OGL_RenderScene();
  core.Render().filmstripTick = 0;
}

void TMainWindowPart::MainForm_OGL_Set_ObjPivotPoint(tag_POYNT old) {
  tag_VIEW_CAMERA* c = core.currentModel->currentCamera;
  if (!c) return;
  // The viewpoint and the matrices are renewed first, so that both pivots below are measured with
  // the same, current matrices.
  core.Geometry().Set_viewpoint();
  core.Render().MainForm_OGL_GetMatrices();
  // If the old pivot lies at depth 10 and the new one at 14, the distance grows by 4. Roaming
  // cameras skip this, as their pivot did not move.
  if (c->cameraType == kCameraMain) {
    tag_SVECTOR before = {}, now = {};
    before.x = old.x, before.y = old.y, before.z = old.z;
    now.x = c->pivotPoint[0], now.y = c->pivotPoint[1], now.z = c->pivotPoint[2];
    core.Render().MainForm_OGL_GetEyeCoordinates(&before);
    core.Render().MainForm_OGL_GetEyeCoordinates(&now);
    // The eye coordinates come back with the depth along the view in ty.
    c->cameraDistance += now.ty - before.ty;
  }
  core.View().Check_Roaming_cameraDistance();
  core.Display_Camera_Settings();
}

bool Region_Edge_Cell(const double hit[3], double xSpacing, double ySpacing, int* column, int* row) {
  // Written as a negated comparison so that a NaN spacing is refused too. The sign is not tested:
  // a hit at 27.5 gives column 2 for a spacing of 10 and -2 for -10. On refusal the outputs stay
  // untouched.
  if (!(std::fabs(xSpacing) > 0.001) || !(std::fabs(ySpacing) > 0.001)) return false;
  *column = int(hit[0] / xSpacing);
  *row = int(hit[1] / ySpacing);
  return true;
}

void TMainWindowPart::MainForm_Set_DEM_Boundary(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  const tag_SANM_DATA* g = m->currentGrid;
  if (!ModelShown(m) || m->demActive != 1 || !g || g->regionState <= 1 || !m->openGLViewShown) return;
  int column = 0, row = 0;
  // The order matters: PickLayer fills the pickPoint that the cell is worked out from. The scene
  // is redrawn even when nothing was hit.
  if (PickLayer(core, x, y) && Region_Edge_Cell(m->pickPoint, g->xSpacing, g->ySpacing, &column, &row))
    core.View().Set_DEM_Region_Boundary(column, row, 0);
  core.Render().MainForm_OGL_RenderScene();
}
