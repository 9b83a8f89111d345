// A layer's material, texture and culling state, and the two walks that draw
// the layers: in layer-tree order with each layer's transform nested in its
// parent's, and in plain list order.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "platform/gl/gl_surface.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"

namespace {
// Slots in contextMessagesShown, one per kind of message: once a slot is set, the method that set
// it stays quiet on later failures. The display-list release uses slot 9 of the same array, so
// these numbers must stay distinct from it.
constexpr int kMsgSetMaterial = 10;
constexpr int kMsgFreeTexture = 11;

// No view scale, or an avatar mode other than these three, gives 0. Callers test for levels below
// 3, so 0 is handled like the unshaded levels.
int Level_Of_Avatar(const tag_OBJECT_DATA* m) {
  const tag_VIEW_SCALE* vs = m->currentViewScale;
  if (!vs) return 0;
  return m->avMode == kAvJoints    ? vs->openLevel
         : m->avMode == kAvFrame   ? vs->frameLevel
         : m->avMode == kAvPlaying ? vs->playLevel
                                   : 0;
}

// Avatar modes 2 and 10 at the shaded level.
bool AvatarShaded(const tag_OBJECT_DATA* m) {
  // Joints mode is left out even when its own level is 3, so it gets neither the per-layer polygon
  // mode nor unlit vertex colours in MyCallList.
  return (m->avMode == kAvFrame || m->avMode == kAvPlaying) && Level_Of_Avatar(m) == 3;
}

// Bit 0 of textureModes. With RWX materials on, SetMaterial gives a layer without it a fractional
// diffuse of 0 and an ambient factor of 1, so its colour no longer depends on the direction of the
// light.
bool RwxLit(const tag_LAYERDATA& d) { return (d.textureModes & 1) != 0; }

void SendMaterial(const float amb[4], const float dif[4], const float spec[4], float shininess, const float emis[4]) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, amb);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, dif);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, spec);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emis);
}

// Model axes to OpenGL axes: x stays, z becomes y, and y becomes -z. The vector (1, 2, 3) is sent
// as (1, 3, -2). A sign of -1 gives the exact inverse, which the turns about a point rely on.
void Translate(const double v[3], double sign = 1.0) {
  glTranslated(sign * v[0], sign * v[2], -sign * v[1]);
}
}  // namespace

void TVexaOGL::SetMaterial(tag_DXF_LAYER* layer) {
  // A pick pass leaves the material, the texture state and the values kept in the layer as the
  // last drawing pass set them.
  if (pickPass || !layer || !glSurface || !contextReady) return;
  Check_For_OGL_Error();
  if (!MakeCurrentForDrawing()) {
    if (!contextMessagesShown[kMsgSetMaterial] && !vexa_->quietMode) {
      contextMessagesShown[kMsgSetMaterial] = 1;
      Show_OGL_Message("No display context for setting material.", "OpenGL Display");
    }
    return;
  }
  // Must come before the colours are chosen: it sets layerTextureOn, which decides below whether
  // the diffuse colour turns white.
  Enable_Or_Disable_TextureDisplay(layer);
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  const tag_LAYERDATA& d = layer->origLD;
  const int style = vexa_->set.render.oglDrawMode;
  const bool avatar = m->avMode != kAvNone;
  const int level = Level_Of_Avatar(m);
  float C[3];
  bool mapColour = true;
  // The first case that holds wins: adjust mode, then layer highlight outside avatar modes, then
  // an avatar shown as a mapped colour. Only the last case uses the layer's own colours, and
  // mapColour remembers that for the lit branch.
  if (AdjustMode(m->toolMode)) {
    MapColor(vexa_, layer == m->editLayer ? kColorEditLines : kColorEditOtherLayers, C);
  } else if (m->layerHighlight && !avatar) {
    MapColor(vexa_,
             layer == m->editLayer   ? kColorLayerTarget
             : layer == m->moveLayer ? kColorLayerMove
                                     : kColorLayerOther,
             C);
  } else if (m->avMode == kAvJoints || ((m->avMode == kAvFrame || m->avMode == kAvPlaying) && level < 3)) {
    MapColor(vexa_, layer == m->editLayer ? kColorAvatarSelected : kColorAvatarOther, C);
  } else {
    mapColour = false;
    if (vexa_->set.render.useFractionDiffuse) {
      const float f = vexa_->set.render.useRwxMaterials && !RwxLit(d) ? 0.0f : d.diffuse1;
      for (int k = 0; k < 3; ++k) C[k] = d.colorRGB[k] * f;
    } else {
      for (int k = 0; k < 3; ++k) C[k] = d.diffuseRGB[k];
    }
  }
  float amb[4], dif[4], spec[4], emis[4], shin = 0;
  // Point, wire and hidden-line styles, and avatars below level 3, are drawn in emission alone, so
  // lights cannot change their colour. The range test needs the style constants from
  // kStylePointCloud to kStyleHiddenWireMulti to stay consecutive.
  if ((!avatar && style >= kStylePointCloud && style <= kStyleHiddenWireMulti) || (avatar && level < 3)) {
    for (float* v : {amb, dif, spec}) std::copy(zeroColor, zeroColor + 4, v);
    if (AdjustMode(m->toolMode))
      std::copy(C, C + 3, emis);
    else if (!avatar && style == kStyleWire && !m->layerHighlight)
      MapColor(vexa_, kColorWireEdge, emis);
    else if (!avatar && style == kStyleWire)
      std::copy(C, C + 3, emis);
    else if (!avatar && style == kStyleHiddenWire)
      MapColor(vexa_, kColorWireFill, emis);
    else if (!avatar && style == kStyleHiddenWireMulti)
      MapColor(vexa_, kColorWireMultiFill, emis);
    else if (avatar && level == 1)
      MapColor(vexa_, kColorAvatarBackground, emis);
    else
      std::copy(C, C + 3, emis);
    // C and the mapped colours hold three components here, so the alpha is filled in separately.
    emis[3] = 1;
  } else {
    // Only the diffuse colour turns white; ambient and specular still come from the layer or from
    // the fixed values below.
    if (layerTextureOn && vexa_->set.render.whiteWithTextures) C[0] = C[1] = C[2] = 1;
    std::copy(C, C + 3, dif);
    dif[3] = 1;
    // A mapped colour gets a faint grey ambient and no highlight, whatever material the layer
    // holds.
    if (mapColour) {
      amb[0] = amb[1] = amb[2] = 0.2f;
      spec[0] = spec[1] = spec[2] = 0;
      std::copy(zeroColor, zeroColor + 4, emis);
    } else {
      const float a = vexa_->set.render.useRwxMaterials ? (RwxLit(d) ? d.ambient1 : 1.0f) : d.ambient1;
      for (int k = 0; k < 3; ++k) {
        amb[k] = vexa_->set.render.useFractionAmbient ? d.colorRGB[k] * a : d.ambientRGB[k];
        spec[k] = vexa_->set.render.useFractionSpecular ? d.colorRGB[k] * d.specular1 : d.specularRGB[k];
        emis[k] = d.emissiveRGB[k];
      }
      // Drawn within OpenGL's range; the layer keeps the value it holds.
      shin = std::clamp(d.shininess, 0.0f, 1.0f) * 128.0f;
    }
    amb[3] = spec[3] = emis[3] = 1;
  }
  // Comes after both branches because each sets an alpha of 1 of its own. A transparency of 0.3
  // gives an alpha of 0.7 in all four colours; avatars are left out.
  if (!avatar && transparencyPass == 2 && d.transparency1 > 0)
    amb[3] = dif[3] = spec[3] = emis[3] = 1.0f - d.transparency1;
  SendMaterial(amb, dif, spec, shin, emis);
  Check_For_OGL_Error();
  // Kept for MyCallList, which sends these values again and takes the colour of loose lines and
  // points from glEmission or glDiffuse.
  std::copy(amb, amb + 4, layer->glAmbient);
  std::copy(dif, dif + 4, layer->glDiffuse);
  std::copy(spec, spec + 4, layer->glSpecular);
  layer->glShininess = shin;
  std::copy(emis, emis + 4, layer->glEmission);
}

void TVexaOGL::Enable_Or_Disable_TextureDisplay(tag_DXF_LAYER* layer) {
  if (!layer) return;
  // Unbinding first keeps the previous layer's texture from staying current when nothing is bound
  // below.
  if (texturesUsed) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glFlush();
  }
  layerTextureOn = layer->hasTexels && texturesUsed;
  // A layer with texels but no texture name yet counts as textured only if the default texture may
  // stand in for it.
  if (layerTextureOn && (!layer->oglTexture || !layer->oglTexture->glTexture) && !vexa_->set.render.useDefaultTexture)
    layerTextureOn = 0;
  if (layerTextureOn) {
    glEnable(GL_TEXTURE_2D);
    if (layer->oglTexture && layer->oglTexture->glTexture)
      glBindTexture(GL_TEXTURE_2D, layer->oglTexture->glTexture);
    else if (defaultTexName)
      glBindTexture(GL_TEXTURE_2D, defaultTexName);
  } else if (texturesUsed) {
    glDisable(GL_TEXTURE_2D);
  }
}

void TVexaOGL::Check_Cull_State(tag_DXF_LAYER* layer) {
  if (!cullFaceOn || !layer) return;
  // cullFaceState mirrors GL_CULL_FACE so that OpenGL is called only on a change. The mirror holds
  // because CallStatueList switches culling itself only while cullFaceOn is off.
  if (layer->origLD.twoSided) {
    if (cullFaceState == 1) glDisable(GL_CULL_FACE), cullFaceState = 0;
  } else if (cullFaceState == 0) {
    glEnable(GL_CULL_FACE);
    cullFaceState = 1;
  }
}

namespace {
// The layer's own draw style (RWX geometry sampling), set only when it changes.
void LayerPolygonMode(TVexaOGL& r, const TVexaBase* core, const tag_DXF_LAYER* layer) {
  // lastPolygonMode is more than a cache: CallStatueList reads it after this call to learn whether
  // the layer's faces are filled, since points or lines hide nothing behind them.
  if (!core->set.render.useRwxMaterials || !r.layerPolygonModes) return;
  const int s = layer->origLD.geometrySampling;
  const GLenum mode = s == 0 ? GL_POINT : s == 1 ? GL_LINE : GL_FILL;
  if (mode != r.lastPolygonMode) {
    glPolygonMode(GL_FRONT_AND_BACK, mode);
    r.lastPolygonMode = mode;
  }
}

// A masked layer belongs to the blended pass and is not culled as a closed solid, because its back
// faces may show through.
bool HasMask(const tag_DXF_LAYER* l) { return l->origLD.maskName[0] != 0; }
}  // namespace

void TVexaOGL::MyCallList(tag_DXF_LAYER* layer) {
  if (!layer) return;
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  const bool adjust = AdjustMode(m->toolMode);
  // In adjust mode a layer may hold only lines or points, so a missing 3D list does not end the
  // call there.
  if (!adjust && !Is_ListName_3D(layer)) return;
  if (AvatarShaded(m)) LayerPolygonMode(*this, vexa_, layer);
  SetMaterial(layer);
  const int style = vexa_->set.render.oglDrawMode;
  const bool avatar = m->avMode != kAvNone;
  const int level = Level_Of_Avatar(m);
  const bool edgeStyle =
      style == kStyleHiddenWire || style == kStyleHiddenWireMulti || style == kStyleFlatEdges || style == kStyleSmoothEdges;
  if (adjust) {
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
  } else if (avatar || !edgeStyle) {
    // The edited layer keeps its selection colour even while a ghost is drawn; for the others
    // avatarGhostShade picks the past colour at -1 and the future colour at 1. At level 1 the
    // faces emit the background colour and the chosen colour becomes the current one. The emission
    // sent here replaces that of SetMaterial without changing the layer's kept values.
    if (avatar && level < 3) {
      const int n = layer == m->editLayer      ? kColorAvatarSelected
                    : avatarGhostShade == -1 ? kColorGhostPastEdge
                    : avatarGhostShade == 1  ? kColorGhostFutureEdge
                                             : kColorAvatarOther;
      float e[4];
      if (level == 1) {
        float c[3];
        MapColor(vexa_, n, c);
        glColor3fv(c);
        MapColor4(vexa_, kColorAvatarBackground, e);
      } else {
        MapColor4(vexa_, n, e);
      }
      glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, e);
    } else {
      // In a pick pass SetMaterial has returned at once, so this sends the values kept from the
      // last drawing pass.
      SendMaterial(layer->glAmbient, layer->glDiffuse, layer->glSpecular, layer->glShininess, layer->glEmission);
    }
  }
  Check_For_OGL_Error();
  if (cullFaceOn) Check_Cull_State(layer);
  if (adjust) {
    if (layer->meshFaceTotal) {
      if (edgeStyle) {
        // Pass 0 fills the faces and pass 1 draws the edges from the same lists, so the edges come
        // out over a finished fill.
        for (int pass = 0; pass < 2; ++pass) {
          Set_Edge_Pass_State(pass);
          if (pass == 0) {
            // A zero result means no wire fill was set, and the faces take the layer's own
            // material.
            if (!Set_Wire_Fill(vexa_, style)) SetMaterial(layer);
          } else {
            float c[3];
            const int entry = style == kStyleHiddenWire         ? kColorWireEdge
                              : style == kStyleHiddenWireMulti ? (layer == m->editLayer ? kColorLayerTarget : kColorLayerOther)
                                                               : kColorFlatEdge;
            MapColor(vexa_, entry, c);
            glColor3fv(c);
            // The edges get a name of their own besides the one InsertList loaded. If the faces
            // are named 5 and the edges 6, the layer stands in pickLayers twice, which keeps the
            // entries in step with the names.
            if (pickPass == 1) {
              pickLayers.Add(layer);
              glLoadName(GLuint(nextLayerName++));
            }
          }
          Do_CallList_3D(layer);
        }
        // Put back for the next layer, which would otherwise inherit the edge colour.
        glColor3f(1, 1, 1);
        glEnable(GL_LIGHTING);
      } else {
        Do_CallList_3D(layer);
      }
    }
    // With lighting off the current colour is what shows. It is read after SetMaterial because
    // that call refreshes the kept values: up to kStyleHiddenWireMulti the visible colour sits in
    // the emission, in later styles in the diffuse.
    if (layer->lineEdgeTotal || layer->cloudVertexTotal) {
      glDisable(GL_LIGHTING);
      SetMaterial(layer);
      glColor3fv(style <= kStyleHiddenWireMulti ? layer->glEmission : layer->glDiffuse);
      if (layer->lineEdgeTotal) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        Do_CallList_2D(layer);
      }
      if (layer->cloudVertexTotal) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        glPointSize(2);
        Do_CallList_1D(layer);
        glPointSize(1);
      }
      glEnable(GL_LIGHTING);
      glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    }
  } else if (avatar && layer->hasVertexColors) {
    // Only the shaded level turns lighting off, so that the colours of the vertices show directly;
    // lower levels keep the emission set above.
    const bool unlit = AvatarShaded(m);
    if (unlit) glDisable(GL_LIGHTING);
    Do_CallList_3D(layer);
    if (unlit) glEnable(GL_LIGHTING);
  } else {
    Do_CallList_3D(layer);
  }
  Check_For_OGL_Error();
}

// Siblings are walked in the loop and children by recursion, before the matrix is popped, so a
// child starts from everything its parent applied. A node that is not drawn applies no transform,
// but its children are still visited.
void TVexaOGL::InsertList(TLayerTreeNode* node, tag_DXF_LAYER* parent) {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  const bool adjust = AdjustMode(m->toolMode);
  for (; node; node = vexa_->Layers().aka_Get_NextSibling_Node(node)) {
    glPushMatrix();
    tag_DXF_LAYER* layer = vexa_->Layers().aka_Get_Layer_From_Node_Data(node);
    bool drawn = layer && layer->display;
    if (drawn)
      drawn = adjust ? (layer->meshFaceTotal || layer->lineEdgeTotal || layer->cloudVertexTotal) : Is_ListName_3D(layer);
    if (drawn) {
      const tag_AV_FRAME* frame = nullptr;
      // A frame counts only in modes past kAvJoints and when the layer has that many frames;
      // otherwise the layer is drawn without a pose.
      if (m->avMode > kAvJoints && vexa_->avatarFrame >= 0 && vexa_->avatarFrame < layer->avFrameCount &&
          layer->avFrames)
        frame = static_cast<const tag_AV_FRAME*>(layer->avFrames) + vexa_->avatarFrame;
      if (frame) {
        // Turned about the joint, then shifted by the frame's translation.
        double P[3];
        // OpenGL applies the last of these calls to the vertices first: the joint goes to the
        // origin, the turn is made there, and P carries it back with the frame's shift added.
        for (int k = 0; k < 3; ++k) P[k] = layer->jointValues[k] + frame->translation[k];
        Translate(P);
        // All three are turns by the negative angle about the model's axes. The second angle alone
        // has a plus sign because the model's y axis is OpenGL's -z.
        glRotated(frame->rotation[1], 0, 0, 1);
        glRotated(-frame->rotation[0], 1, 0, 0);
        glRotated(-frame->rotation[2], 0, 1, 0);
        Translate(layer->jointValues, -1);
      }
      if (adjust) {
        Translate(layer->adjustOffset);
        const double* P = layer->position;
        // Moves the layer's position to where the parent's scaling, taken about the parent's own
        // position, would put it. With P at 10, the parent at 4 and a scale of 2, Q is (10 - 4) *
        // 2 + 4 = 16 and the shift is 6.
        if (parent) {
          double shift[3];
          for (int k = 0; k < 3; ++k) {
            const double Q = (P[k] - parent->position[k]) * parent->layerScale[k] + parent->position[k];
            shift[k] = Q - P[k];
          }
          Translate(shift);
        }
        // Turns the layer about its own position, by the same bracket of a move and its inverse as
        // for the joint.
        Translate(P);
        glRotated(layer->adjustRotate[1], 0, 0, 1);
        glRotated(-layer->adjustRotate[0], 1, 0, 0);
        glRotated(-layer->adjustRotate[2], 0, 1, 0);
        Translate(P, -1);
      }
      if (vexa_->Render().avatarMoveParts) {
        // The part's own move: its children are drawn inside it and follow.
        if (const std::array<double, 3>* move = Av_Shown_Move(*vexa_, layer)) Translate(move->data());
      } else if (frame)
        Translate(frame->translation);
      // Read after the layer's own transforms and before its children add theirs, so it is the
      // matrix its lists are drawn with.
      if (layer == m->editLayer) glGetFloatv(GL_MODELVIEW_MATRIX, selectedLayerMatrix);
      if (pickPass == 1) {
        pickLayers.Add(layer);
        glLoadName(GLuint(nextLayerName++));
      }
      // Tested only now because the transforms must be in place for the children, even when this
      // pass skips the layer itself.
      const bool passes = !blendPassWanted || (blendPassActive ? HasMask(layer) : !HasMask(layer));
      if (passes) MyCallList(layer);
    }
    // Only adjust mode hands the parent down, for the scaling shift above; elsewhere nesting the
    // matrices is enough.
    if (TLayerTreeNode* child = vexa_->Layers().aka_Get_FirstChild_Node(node)) InsertList(child, adjust && layer ? layer : nullptr);
    glPopMatrix();
  }
}

void TVexaOGL::CallStatueList() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const bool align = vexa_->AreaUi(m).alignMode != 0;
  const int style = vexa_->set.render.oglDrawMode;
  double clip[16];
  // Solids are culled only in a view that is not mirrored. The matrix then serves the near-plane
  // test of each layer.
  const bool solids = solidCullOn && Current_Clip_Matrix(clip);
  // Without a usable eye the layers can still be culled by OpenGL; only the skipping of whole runs
  // turned away is lost.
  const bool eye = solids && Set_Cull_Eye();
  // Lit on one side while culled: the fronts take the same colour, and the
  // vertices need no second.
  GLint twoSidedLight = 0;
  if (solids) glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSidedLight);
  // Worked out before the loop because a layer's partners may come later in the list.
  const std::vector<const tag_DXF_LAYER*> culledNow =
      solids ? Layers_Culled_Together(clip) : std::vector<const tag_DXF_LAYER*>{};
  // Below the faces from which closed layers are drawn culled they keep
  // their back faces; their walls held back to back are spared all the same.
  int64_t faces = 0;
  // Hidden layers count too, so hiding one does not change which side of the limit the model is
  // on.
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) faces += l->meshFaceTotal;
  const bool large = faces >= cullSolidsFrom;
  bool culling = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display || !Is_ListName_3D(l)) continue;
    const float t = l->origLD.transparency1;
    // The first transparency pass puts see-through layers off and records that there was one; the
    // second draws only those.
    if (transparencyPass == 1 && t > 0) {
      transparentSeen = 1;
      continue;
    }
    if (transparencyPass == 2 && t == 0) continue;
    if (blendPassWanted) {
      const bool blended = HasMask(l) || (l->oglTexture && l->oglTexture->hasAlpha);
      if (blendPassActive != blended) continue;
    }
    // Loaded after the tests above, so only layers this pass draws take a name.
    if (pickPass == 1) {
      pickLayers.Add(l);
      glLoadName(GLuint(nextLayerName++));
    }
    if (align)
      SetAlignTexture(l);
    else
      SetMaterial(l);
    // Must come before filled is worked out, which reads the mode set here.
    LayerPolygonMode(*this, vexa_, l);
    if (cullFaceOn) Check_Cull_State(l);
    const bool filled = !(vexa_->set.render.useRwxMaterials && layerPolygonModes) || lastPolygonMode == GL_FILL;
    const bool closed = solids && Draws_Culled(l, filled, clip);
    // The user's culling already culls every layer that is not two-sided.
    const bool cull = closed && (large || cullFaceOn);
    // culling follows the state set here, so neighbouring layers of the same kind cost no state
    // changes.
    if (!cullFaceOn && cull != culling) {
      if (cull)
        glEnable(GL_CULL_FACE), glCullFace(GL_BACK);
      else
        glDisable(GL_CULL_FACE);
      if (twoSidedLight) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, cull ? 0 : 1);
      culling = cull;
    }
    solidsCulled += cull && !cullFaceOn;
    // Do_CallList hands both flags to Draw_List_Arrays, so they must be right for this layer
    // before its lists are called. cullEye is trusted only when culling is on and Set_Cull_Eye
    // succeeded.
    cullEyeSet = cull && eye;
    spareSharedSet = closed && Partners_Culled(l, culledNow);
    const bool unlit = l->hasVertexColors && !m->layerHighlight && !align &&
                       (style == kStyleWireMulti || style == kStyleFlat || style == kStyleSmooth);
    if (unlit) glDisable(GL_LIGHTING);
    Do_CallList_3D(l);
    if (unlit) glEnable(GL_LIGHTING);
  }
  if (culling) glDisable(GL_CULL_FACE);
  if (culling && twoSidedLight) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  // Left set, these flags would make later calls of Do_CallList leave out faces that are not
  // culled.
  cullEyeSet = spareSharedSet = false;
}

// An opaque layer: its front faces hide its back faces. A see-through
// one, or one to be seen from both sides, keeps them.
bool TVexaOGL::Draws_Culled(const tag_DXF_LAYER* l, bool filled, const double clip[16]) const {
  // The cheap tests come first; Culls_As_Solid walks every list of the layer and runs only when
  // they pass.
  return filled && l->origLD.transparency1 == 0 && !l->origLD.twoSided && !HasMask(l) &&
         !(l->oglTexture && l->oglTexture->hasAlpha) && Culls_As_Solid(l, clip);
}

// The layers a pass that culls draws as closed solids, sorted, when the
// shared quads are kept and every layer fills its faces; else none.
std::vector<const tag_DXF_LAYER*> TVexaOGL::Layers_Culled_Together(const double clip[16]) {
  std::vector<const tag_DXF_LAYER*> culled;
  // With polygon modes per layer a partner may be drawn as lines or points and hide nothing, so no
  // layer is reported. That is also why filled can be passed as true below.
  if (!sharedQuadsKept || (vexa_->set.render.useRwxMaterials && layerPolygonModes)) return culled;
  for (const tag_DXF_LAYER* l = vexa_->currentModel->firstLayer; l; l = l->next)
    if (l->display && Is_ListName_3D(l) && Draws_Culled(l, true, clip)) culled.push_back(l);
  // Ordered by address, as the binary search in Partners_Culled requires.
  std::sort(culled.begin(), culled.end());
  return culled;
}

// Whether the layer shares quads back to back and every layer it shares them
// with is drawn as a closed solid too: then each of those quads lies between
// two closed solids, and the eye, outside both, meets a front face of one
// before it.
bool TVexaOGL::Partners_Culled(const tag_DXF_LAYER* layer, const std::vector<const tag_DXF_LAYER*>& culled) const {
  // A layer with no entry shares nothing, and false keeps all its quads.
  const auto it = sharedPartners.find(layer);
  if (culled.empty() || it == sharedPartners.end()) return false;
  for (const tag_DXF_LAYER* p : it->second)
    if (!std::binary_search(culled.begin(), culled.end(), p)) return false;
  return true;
}

// The eye of the current matrices in the lists' coordinates: the point the
// model-view takes to the origin, or in a parallel view the direction it
// takes to +z. False for a projection of neither kind.
bool TVexaOGL::Set_Cull_Eye() {
  double mv[16], pr[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  // Looks at the bottom row of the column-major projection: 0 0 0 and a nonzero last term leave w
  // constant, while a nonzero third term and a zero last one make w follow depth.
  const bool parallel = pr[3] == 0 && pr[7] == 0 && pr[11] == 0 && pr[15] != 0;
  const bool perspective = pr[3] == 0 && pr[7] == 0 && pr[11] != 0 && pr[15] == 0;
  if (!parallel && !perspective) return false;
  // The inverse of the model-view's 3 x 3 part, by cofactors (column-major a).
  const double* a = mv;
  const double det = a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
                     a[8] * (a[1] * a[6] - a[5] * a[2]);
  // Written as a negation so that a NaN determinant is refused along with one too small to divide
  // by.
  if (!(std::fabs(det) > 1e-300)) return false;
  double inv[3][3];  // inv[row][column]
  inv[0][0] = (a[5] * a[10] - a[9] * a[6]) / det, inv[0][1] = (a[8] * a[6] - a[4] * a[10]) / det;
  inv[0][2] = (a[4] * a[9] - a[8] * a[5]) / det, inv[1][0] = (a[9] * a[2] - a[1] * a[10]) / det;
  inv[1][1] = (a[0] * a[10] - a[8] * a[2]) / det, inv[1][2] = (a[8] * a[1] - a[0] * a[9]) / det;
  inv[2][0] = (a[1] * a[6] - a[5] * a[2]) / det, inv[2][1] = (a[4] * a[2] - a[0] * a[6]) / det;
  inv[2][2] = (a[0] * a[5] - a[4] * a[1]) / det;
  // For a perspective view this is the inverse applied to the negated translation: a model-view
  // that only moves by (0, 0, -5) puts the eye at (0, 0, 5). For a parallel view it is the
  // inverse's third column.
  for (int r = 0; r < 3; ++r)
    cullEye[r] = parallel ? inv[r][2] : -(inv[r][0] * a[12] + inv[r][1] * a[13] + inv[r][2] * a[14]);
  // The 0 drops the plane offset in Run_Faces_Away, since in a parallel view only the direction of
  // a face matters.
  cullEye[3] = parallel ? 0 : 1;
  return true;
}

// The current projection times model-view, and whether it keeps the turn of
// faces: a mirrored view would cull the fronts.
bool TVexaOGL::Current_Clip_Matrix(double clip[16]) const {
  double mv[16], pr[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      // Both matrices are column-major and so is the result: clip[13] is row 1 of column 3.
      // Culls_As_Solid and List_Beside_Pick index it that way.
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += pr[k * 4 + r] * mv[c * 4 + k];
      clip[c * 4 + r] = sum;
    }
  // The sign of the model-view's determinant; the projection is not examined. clip is filled in
  // either way, so Do_CallList can use it and ignore the result.
  const double turn = mv[0] * (mv[5] * mv[10] - mv[9] * mv[6]) - mv[4] * (mv[1] * mv[10] - mv[9] * mv[2]) +
                      mv[8] * (mv[1] * mv[6] - mv[5] * mv[2]);
  return turn > 0;
}

void TVexaOGL::SetAlignTexture(tag_DXF_LAYER* layer) {
  if (!layer) return;
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  float c[4];
  // Front and back faces get different emissions, so the way a face is turned shows in its colour.
  // Only the emission is sent; the rest of the material stays as it was.
  if (layer == m->alignLayer || m->alignShowAllLayers) {
    MapColor4(vexa_, kColorAlignFront, c);
    glMaterialfv(GL_FRONT, GL_EMISSION, c);
    MapColor4(vexa_, kColorAlignBack, c);
    glMaterialfv(GL_BACK, GL_EMISSION, c);
  } else {
    MapColor4(vexa_, kColorAlignOther, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  }
}

void TVexaOGL::SetEditMaterial(int number) {
  float c[3];
  // Sets the current colour, not a material, so it shows where lighting is off.
  MapColor(vexa_, number, c);
  glColor3fv(c);
}

void TVexaOGL::SetEditVertex(const tag_FVECTOR* v) {
  if (!v) return;
  // The same change of axes as in Translate: (1, 2, 3) becomes (1, 3, -2). oglVertex is shared and
  // holds only the latest vertex.
  oglVertex[0] = my_double_to_float(v->x);
  oglVertex[1] = my_double_to_float(v->z);
  oglVertex[2] = my_double_to_float(-v->y);
  glVertex3fv(oglVertex);
  Note_List_Vertex(oglVertex);
}

// Sends two vertices per edge, for a line primitive the caller has opened. An edge with a missing
// end is skipped whole, since a single vertex would shift the pairing of all that follow. c must
// not be null.
void TVexaOGL::SetEditEdges(const tag_DXF_DATA* c) {
  for (int i = 0; i < c->edgeCount; ++i) {
    const tag_EDGE* e = Get_Edge(c->edges, i);
    if (!e) continue;
    const tag_FVECTOR* a = Get_Vertex(c->vertexs, e->startVertex);
    const tag_FVECTOR* b = Get_Vertex(c->vertexs, e->endVertex);
    if (!a || !b) continue;
    SetEditVertex(a);
    SetEditVertex(b);
  }
}

void TVexaOGL::SetEditVertex_Plus_Color(const tag_FVECTOR* v, float r, float g, float b) {
  if (!v) return;
  // Must precede the vertex, which takes the colour current when it is sent. The colour stays
  // current afterwards.
  glColor3f(r, g, b);
  SetEditVertex(v);
}

void TVexaOGL::Free_Texture(tag_OGL_TEXTURE* node) {
  if (!node || !glSurface || !contextReady) return;
  if (!MakeCurrentForDrawing()) {
    if (!contextMessagesShown[kMsgFreeTexture] && !vexa_->quietMode) {
      contextMessagesShown[kMsgFreeTexture] = 1;
      Show_OGL_Message("No display context for freeing texture.", "OpenGL Display");
    }
    return;
  }
  // An animated texture gives up the name of each frame, and the index of -1 marks that none is
  // current. The node and its frame array stay allocated, with the names zeroed so that a second
  // call deletes nothing twice.
  if (node->frameTextures) {
    for (int i = 0; i < node->frameCount; ++i)
      if (node->frameTextures[i]) {
        const GLuint t = node->frameTextures[i];
        glDeleteTextures(1, &t);
        node->frameTextures[i] = 0;
      }
    node->frameIndex = -1;
  } else if (node->glTexture) {
    const GLuint t = node->glTexture;
    glDeleteTextures(1, &t);
  }
  // Cleared in both cases, so Enable_Or_Disable_TextureDisplay falls back to the default texture
  // or turns texturing off for layers that still point here.
  node->glTexture = 0;
}
