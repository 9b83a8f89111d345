// One pass of the frame: state by mode and display style, viewport and
// projection, lights, camera, what is out of date, the draw-mode dispatch,
// the overlays and a pending read-back.
#include <GL/gl.h>

#include <algorithm>

#include "app/vexabase.h"
#include "edit/edit_settings.h"
#include "layers/layers_part.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "ui/ui_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// The avatar page's drawing level of the current avatar mode.
int AvatarLevel(const tag_OBJECT_DATA* m) {
  const tag_VIEW_SCALE* vs = m->currentViewScale;
  if (!vs) return 0;
  if (m->avMode == kAvJoints) return vs->openLevel;
  if (m->avMode == kAvFrame) return vs->frameLevel;
  if (m->avMode == kAvPlaying) return vs->playLevel;
  return 0;
}

bool InSelectionOrCapture(const TVexaOGL& r) { return r.pickPass || r.matricesPass || r.colorReadPending; }

}  // namespace

// The polygon mode, shading, lighting and culling one pass draws with.
struct TVexaOGL::PassStyle {
  GLenum shade = GL_FLAT;
  bool lighting = true;
  bool noCulling = false;
  GLenum mode = GL_FILL;
};

// The pass's state by mode and display style; false for an unknown style,
// which leaves the cleared buffers.
bool TVexaOGL::Pass_Style_By_Mode(tag_OBJECT_DATA* m, PassStyle& style) {
  const TVexaBase::tag_AREA_UI& ui = vexa_->AreaUi(m);
  depthTestOn = 1;
  texturesOn = smoothShading = transparencyPass = transparentSeen = 0;
  blendPassWanted = blendPassActive = 0;
  listCompileMode = GL_COMPILE;
  layerPolygonModes = 0;
  triangleSelectState = 0;
  GLenum& mode = style.mode;
  const int tool = m->toolMode;
  if (m->demActive) {
    const tag_SANM_DATA* g = m->currentGrid;
    const bool gridTexture = g && g->proxyLayer && g->proxyLayer->origLD.textureName[0];
    texturesOn = (!vexa_->set.render.demWireframe && vexa_->set.render.useTextures && gridTexture) ? 1 : 0;
  } else if (m->avMode) {
    const int level = AvatarLevel(m);
    if (level == 0) {
      mode = GL_LINE;
    } else {
      layerPolygonModes = 1;
      lastPolygonMode = GL_FILL;
    }
    if (m->avMode == kAvJoints || level < 3) {
      style.noCulling = true;
    } else {
      texturesOn = 1;
      if (vexa_->set.render.oglDrawMode == kStyleSmooth) {
        style.shade = GL_SMOOTH;
        smoothShading = 1;
      }
    }
  } else if (ui.alignMode) {
    style.noCulling = true;
  } else if (m->triangleToolMode) {
    style.noCulling = true;
    texturesOn = m->triangleToolTextures ? 1 : 0;
  } else if (tool && !AdjustMode(tool) && tool != kToolVertexColours && tool != kToolCloudDelete) {
    mode = GL_LINE;
    style.noCulling = true;
  } else if (m->joinMode) {
    mode = GL_LINE;
    style.noCulling = true;
    style.lighting = false;
  } else {
    // A legacy reduction shows its triangles: points and boxes become flat shading for good.
    if (ui.polygonReduceActive && (vexa_->set.render.oglDrawMode == kStylePointCloud || vexa_->set.render.oglDrawMode == kStyleBoxes))
      vexa_->set.render.oglDrawMode = kStyleFlat;
    switch (vexa_->set.render.oglDrawMode) {
      case kStylePointCloud: mode = GL_POINT; break;
      case kStyleBoxes:
      case kStyleWire:
      case kStyleWireMulti: mode = GL_LINE; break;
      case kStyleHiddenWire:
      case kStyleHiddenWireMulti: transparencyPass = 1; break;
      case kStyleFlatEdges: texturesOn = transparencyPass = blendPassWanted = 1; break;
      case kStyleFlat:
        texturesOn = transparencyPass = blendPassWanted = layerPolygonModes = 1;
        lastPolygonMode = GL_FILL;
        break;
      case kStyleSmooth:
        texturesOn = transparencyPass = blendPassWanted = layerPolygonModes = smoothShading = 1;
        lastPolygonMode = GL_FILL;
        style.shade = GL_SMOOTH;
        break;
      case kStyleSmoothEdges:
        texturesOn = transparencyPass = blendPassWanted = smoothShading = 1;
        style.shade = GL_SMOOTH;
        break;
      default: return false;
    }
  }
  polygonMode = mode;
  if (InSelectionOrCapture(*this)) blendPassWanted = transparencyPass = texturesOn = 0;
  if (m->layerHighlight && !(m->avMode == kAvFrame && m->currentViewScale && m->currentViewScale->frameLevel == 3))
    texturesOn = 0;
  return true;
}

// Viewport and projection (the pick matrix in a pick pass).
void TVexaOGL::Pass_Viewport_And_Projection(tag_OBJECT_DATA* m) {
  tag_VIEW_CAMERA* cam = m->currentCamera;
  const int tool = m->toolMode;
  Get_Viewport_Size();
  if (viewHeight == 0) viewHeight = 1;
  glViewport(0, 0, GLsizei(viewWidth), GLsizei(viewHeight));
  if (!matricesPass) {
    Create_texName();
    if (vexa_->set.render.useBackgroundImage) DrawBackground();
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (pickPass) {
    const int flag = vexa_->Render().oglPickFlag;
    int side = (flag == 1 || flag == 2) ? 3 : 1;
    if (vexa_->set.view.measureMode && (flag == 1 || flag == 2)) side = 1;
    if (vexa_->Ui().viewLeftDown && m->pickTool > 0 && (m->pickTool == 1 || !vexa_->ctrlHeld)) {
      // The add-triangle corners placed anywhere or at the same depth take the one pixel under the pointer.
      const int cornerPick = vexa_->AreaUi(m).vertexPickType;
      const bool fine =
          tool == kToolEditVertices && ((m->pickTool == 5 && (cornerPick == 1 || cornerPick == 2)) ||
                                        (m->pickTool == 1 && m->snapState && vexa_->set.edit.snapAnywhere));
      side = fine ? 1 : 5;
    }
    pickSide = side;
    glGetIntegerv(GL_VIEWPORT, viewport);
    Do_PickMatrix(pickX, viewport[3] - pickY, side, side, viewport);
  }
  const double w = viewWidth == 0 ? 1.0 : viewWidth, h = viewHeight;
  const double d = m->parallelView ? cam->cameraDistance : cam->homeDistance;
  // A view fitted to nothing (distance 0) would give an empty frustum and an
  // error that refuses every later frame; the planes keep a usable gap.
  const double farPlane = std::max(100.0 * d, 1e-3);
  // The field of view stays above 0.1 degrees in both projections, so a
  // typed 0 never gives a flat frustum.
  const double fov = std::max(cam->fieldOfView, 0.1);
  if (m->parallelView) {
    const double r = 0.5 * d * fov / 30.0;
    const double nearPlane = std::min(std::max(0.001 * d, 1e-6), farPlane * 0.5);
    glOrtho(-r, r, -r * h / w, r * h / w, nearPlane, farPlane);
  } else {
    const double nearPlane = std::min(std::max(0.01 * cam->cameraDistance, 1e-6), farPlane * 0.5);
    Do_Perspective(fov, w / h, nearPlane, farPlane);
  }
  glMatrixMode(GL_MODELVIEW);
}

// Lights, placed with the identity: they move with the viewer.
void TVexaOGL::Pass_Lights(tag_OBJECT_DATA* m, PassStyle& style) {
  const TVexaBase::tag_AREA_UI& ui = vexa_->AreaUi(m);
  const int tool = m->toolMode;
  if (InSelectionOrCapture(*this)) style.lighting = false;
  glLoadIdentity();
  if (vexa_->lightsDirty && !InSelectionOrCapture(*this)) {
    const auto& lights = vexa_->lights;
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, lights.globalAmbient);
    const bool twoSided = lights.twoSided || ui.alignMode || m->triangleToolMode || tool ||
                          vexa_->set.render.oglDrawMode == kStyleFlatEdges || vexa_->set.render.oglDrawMode == kStyleSmoothEdges;
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSided ? 1 : 0);
    for (int i = 0; i < 8; ++i) {
      const GLenum id = GLenum(GL_LIGHT0 + i);
      const auto& l = lights.light[i];
      if (l.enabled) {
        glLightfv(id, GL_AMBIENT, l.ambient);
        glLightfv(id, GL_DIFFUSE, l.diffuse);
        glLightfv(id, GL_SPECULAR, l.specular);
        glLightfv(id, GL_POSITION, l.position);
        glEnable(id);
      } else {
        glDisable(id);
      }
    }
    vexa_->lightsDirty = 0;
  }
}

// The camera and the depth, shading, lighting and culling state.
void TVexaOGL::Pass_Camera_And_State(tag_OBJECT_DATA* m, const PassStyle& style) {
  tag_VIEW_CAMERA* cam = m->currentCamera;
  const bool roaming = cam->cameraType != kCameraMain;
  if (roaming) {
    Setup_Roaming();
  } else {
    glTranslated(0, 0, -cam->cameraDistance);
    glRotated(-cam->rotateY, 0, 0, 1);
    glRotated(cam->rotateX, 1, 0, 0);
    glRotated(cam->rotateZ, 0, 1, 0);
  }

  if (depthTestOn)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glShadeModel(style.shade);
  if (style.lighting)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  if (style.mode == GL_FILL && vexa_->set.view.cullBackFaces && !style.noCulling) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    cullFaceOn = cullFaceState = 1;
  } else {
    glDisable(GL_CULL_FACE);
    cullFaceOn = cullFaceState = 0;
  }
  // A layer that bounds closed solids is drawn without its back faces where
  // no eye can see them, with the user's culling or without, and without the
  // walls it holds back to back with another such layer (CallStatueList).
  solidsCulled = 0, cornersSpared = 0, sharedCornersSpared = 0;
  solidCullOn = style.mode == GL_FILL && !style.noCulling && depthTestOn && !InSelectionOrCapture(*this) &&
                !m->toolMode && !m->triangleToolMode && !m->avMode && !m->demActive && !vexa_->AreaUi(m).alignMode;
  Check_For_OGL_Error();
}

// Textures, the stage and the layers' display lists that are out of date.
void TVexaOGL::Pass_Refresh_Lists(tag_OBJECT_DATA* m) {
  const TVexaBase::tag_AREA_UI& ui = vexa_->AreaUi(m);
  if (vexa_->set.render.useTextures && texturesOn) {
    CreateTextureLists();
    Check_For_OGL_Error();
  }
  Are_Textures_Used();

  if (!pickPass && vexa_->View().stageDirty) {
    Delete_Stage_DisplayLists();
    MakeStage();
    vexa_->View().stageDirty = 0;
  }

  if (m->displayListsDirty) {
    Create_DisplayLists();
    glFlush();
    m->displayListsDirty = 0;
    m->alignRebuildLayer = nullptr;
  } else if (ui.alignMode && m->alignRebuildLayer) {
    Create_DisplayList_General(m->alignRebuildLayer);
    glFlush();
    m->alignRebuildLayer = nullptr;
  }
  Check_For_OGL_Error();
}

// The drawing of the current mode.
void TVexaOGL::Pass_Draw_Mode(tag_OBJECT_DATA* m) {
  const TVexaBase::tag_AREA_UI& ui = vexa_->AreaUi(m);
  const int tool = m->toolMode;
  if (m->demActive) {
    Draw_3D_DEM();
  } else if (vexa_->set.view.measureMode && pickPass == 2) {
    Draw_Pick_Triangles();
  } else if (ui.alignMode || m->triangleToolMode) {
    if (pickPass == 2)
      Draw_Pick_Triangles();
    else if (colorReadPending)
      Draw_ColorBuffer_Object();
    else if (ui.alignMode)
      Draw_Object_Align();
    else
      Draw_Object_TriangleSelect();
  } else if (tool) {
    if (AdjustMode(tool)) {
      if (m->layerTreeDlg) {
        if (TLayerTreeNode* first = vexa_->Layers().LayerTreeDlg_LayersTree_GetFirstNode()) InsertList(first, nullptr);
      }
      if (vexa_->Render().drawJoints) OGL_Draw_Joint();
      if (vexa_->set.view.showObjectBox) Draw_Object_BBox();
    } else if (tool == kToolModifyQuads) {
      Draw_Object_ModifyQuads();
    } else {
      Draw_Object_Edit();
    }
  } else if (m->joinMode) {
    Draw_Object_Join();
  } else if (m->avMode) {
    glPushMatrix();
    Draw_Avatar();
    glPopMatrix();
    if (vexa_->Render().drawJoints) OGL_Draw_Joint();
    if (m->avMode == kAvFrame && (vexa_->Render().ghostPast || vexa_->Render().ghostFuture)) Draw_GhostAvatar();
    if (m->avMode >= kAvFrame && vexa_->multiAvatars) Draw_MultiAvatars();
  } else {
    Pass_Draw_Regular();
  }
}

// The regular drawing: opaque first, then the blended and the transparent passes.
void TVexaOGL::Pass_Draw_Regular() {
  Draw_Object_Regular();
  if (!pickPass) {
    if (blendPassWanted) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      blendPassActive = 1;
      Draw_Object_Regular();
      if (transparencyPass == 1 && transparentSeen) {
        transparencyPass = 2;
        glDepthMask(GL_FALSE);
        Draw_Object_Regular();
        glDepthMask(GL_TRUE);
        transparencyPass = 1;
      }
      blendPassActive = 0;
      glDisable(GL_BLEND);
    }
    if (transparencyPass == 1 && transparentSeen) {
      transparencyPass = 2;
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      Draw_Object_Regular();
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    if (vexa_->set.view.showObjectBox) Draw_Object_BBox();
  }
}

// The lasso, the rubber line and the axes; then a pending read-back.
void TVexaOGL::Pass_Overlays_And_Read_Back() {
  if (!pickPass) {
    TPathPoints* path = vexa_->lassoPath;
    if (vexa_->Render().lassoActive && path && path->count > 1 && vexa_->Ui().viewLeftDown && !vexa_->Render().previewState) {
      glColor3fv(lassoColor);
      glDisable(GL_DEPTH_TEST);
      glBegin(GL_LINES);
      for (int i = 1; i < path->count; ++i) {
        glVertex3f(path->GetOglX(i - 1), path->GetOglY(i - 1), path->GetOglZ(i - 1));
        glVertex3f(path->GetOglX(i), path->GetOglY(i), path->GetOglZ(i));
      }
      glEnd();
    }
    if (vexa_->set.view.measureMode && !vexa_->Render().previewState) Draw_Rubber_Line();
    if (vexa_->set.view.objectPivotSet && vexa_->set.view.showObjectAxes) Draw_Object_Axes();
    if (vexa_->set.view.viewAxes && !matricesPass && !colorReadPending && !vexa_->Render().previewState) OGL_Draw_View_Axes();
  }

  if (!pickPass && (colorReadPending || plainReadPending) && readDest) {
    glFlush();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(readX, readY, readWidth, readHeight, GL_RGBA, GL_UNSIGNED_BYTE, readDest);
    Check_For_OGL_Error();
  }
  if (!pickPass) glFinish();
  Check_For_OGL_Error();
}

void TVexaOGL::Draw_Objects() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || !m->drawDXF || !m->viewOpen || !m->openGLViewShown || !m->currentCamera) return;
  tag_VIEW_CAMERA* cam = m->currentCamera;

  Check_For_OGL_Error();
  // The matrices pass only sets up the view and reads it back: it leaves the
  // buffers as the last frame drew them.
  if (!matricesPass) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  PassStyle style;
  if (!Pass_Style_By_Mode(m, style)) return;

  Set_glClearColor();
  if (!matricesPass) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LEQUAL);

  Pass_Viewport_And_Projection(m);
  Pass_Lights(m, style);
  Pass_Camera_And_State(m, style);
  const bool roaming = cam->cameraType != kCameraMain;

  if (matricesPass) {
    // The view's matrices are all the pass wants; drawing the scene would
    // only cost time (and a rebuild of any stale list).
    if (!roaming) glTranslated(-cam->viewPoint[0], -cam->viewPoint[2], cam->viewPoint[1]);
    GetMatrices();
    return;
  }

  Pass_Refresh_Lists(m);

  glFrontFace(GL_CW);
  if (!roaming) glTranslated(-cam->viewPoint[0], -cam->viewPoint[2], cam->viewPoint[1]);
  if (!pickPass) SetMaterialDefaults();
  if (vexa_->Render().lassoActive) GetPathPointMatrices();
  if (!pickPass && !m->demActive && vexa_->set.view.useStage && m->avMode != kAvJoints) DrawStage();

  Pass_Draw_Mode(m);
  Pass_Overlays_And_Read_Back();
}
