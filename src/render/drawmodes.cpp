// The draw modes: the regular drawing in the ten display styles, the object
// box, align mode, the triangle tools, the join tool and the entries of the
// quad and vertex editors with the drag box.
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "app/vexabase.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/setting_scope.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "ui/ui_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// The setting chooses between a base colour scaled by the diffuse fraction and a diffuse colour
// used as it stands.
void LayerColour(const TVexaBase* core, const tag_DXF_LAYER* l, float out[3]) {
  const tag_LAYERDATA& d = l->origLD;
  for (int k = 0; k < 3; ++k) out[k] = core->set.render.useFractionDiffuse ? d.colorRGB[k] * d.diffuse1 : d.diffuseRGB[k];
}

// A layer that is both the edit layer and the move layer gets the target's colour, because that is
// tested first.
void RoleColour(const TVexaBase* core, const tag_OBJECT_DATA* m, const tag_DXF_LAYER* l, float out[3]) {
  MapColor(core,
           l == m->editLayer   ? kColorLayerTarget
           : l == m->moveLayer ? kColorLayerMove
                               : kColorLayerOther,
           out);
}

// Makes lit faces black, so that the one term set afterwards, by Diffuse for example, decides the
// colour alone.
void ZeroMaterial(const float zero[4], GLenum face = GL_FRONT_AND_BACK) {
  glMaterialfv(face, GL_AMBIENT, zero);
  glMaterialfv(face, GL_DIFFUSE, zero);
  glMaterialfv(face, GL_SPECULAR, zero);
  glMaterialfv(face, GL_EMISSION, zero);
  glMaterialf(face, GL_SHININESS, 0);
}

void Diffuse(const TVexaBase* core, int entry) {
  float c[4];
  MapColor4(core, entry, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
}

// Whether `faces` faces within the box of `corners` are so small on the
// screen that their edges, drawn over them, would cover them: a mesh of a
// million faces showed as one block of the edge colour, its states unseen.
bool Edges_Would_Cover(const tag_FVECTOR corners[8], int64_t faces) {
  // Pixels a face takes at least for its edges to leave most of it seen.
  constexpr double kLeastPixels = 8;
  // The matrices are read back from OpenGL, so the view that will draw the faces must already be
  // loaded when this is called.
  if (faces <= 0) return false;
  double mv[16], pr[16], mvp[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  TVexaOGL::MultiplyMatrices4by4OpenGL_DOUBLE(mvp, pr, mv);
  // The limits start inside out, so that the first corner sets all four.
  double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
  for (int k = 0; k < 8; ++k) {
    const double x = corners[k].x, y = corners[k].z, z = -corners[k].y;
    const double w = mvp[3] * x + mvp[7] * y + mvp[11] * z + mvp[15];
    // A box reaching behind the eye: its faces may be near and large.
    if (w <= 1e-12) return false;
    // Takes -1 to 1 after the division by w to window pixels: in a viewport 800 wide starting at
    // 0, a middle value of 0 gives 400.
    const double sx = vp[0] + vp[2] * ((mvp[0] * x + mvp[4] * y + mvp[8] * z + mvp[12]) / w + 1) / 2;
    const double sy = vp[1] + vp[3] * ((mvp[1] * x + mvp[5] * y + mvp[9] * z + mvp[13]) / w + 1) / 2;
    lx = std::min(lx, sx), hx = std::max(hx, sx), ly = std::min(ly, sy), hy = std::max(hy, sy);
  }
  // Off the view nothing is seen. Else the whole box gives each face its
  // share however little of the box the view holds: a view zoomed into
  // the layer holds few of its faces, each large.
  if (std::min(hx, double(vp[0] + vp[2])) <= std::max(lx, double(vp[0])) ||
      std::min(hy, double(vp[1] + vp[3])) <= std::max(ly, double(vp[1])))
    return true;
  // A box of 1000 by 500 pixels holds 500000. For 100000 faces 800000 are wanted, so the edges
  // would cover them; for 50000 faces 400000 are enough and the edges can be drawn.
  return (hx - lx) * (hy - ly) < kLeastPixels * double(faces);
}

// A mark a few pixels across at the middle of each face given, in the
// colour of map entry `entry`: a face smaller than a pixel may cover none.
template <class Faces>
void Mark_Faces(const TVexaBase* core, int entry, Faces&& faces) {
  constexpr float kMarkPixels = 5;
  float c[4];
  MapColor4(core, entry, c);
  // Lighting is off so that glColor counts, and it is left off for the caller.
  glDisable(GL_LIGHTING);
  glColor3fv(c);
  glPointSize(kMarkPixels);
  glBegin(GL_POINTS);
  // The caller's function is handed this marker and runs between glBegin and glEnd, so it may walk
  // faces but must not change OpenGL state. A face with a missing corner gets no mark.
  faces([](const tag_DXF_DATA* chunk, const tag_CONNECT* f) {
    double p[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* v = Get_Vertex(chunk->vertexs, f->verts[k]);
      if (!v) return;
      p[0] += v->x / 3, p[1] += v->y / 3, p[2] += v->z / 3;
    }
    glVertex3f(float(p[0]), float(p[2]), float(-p[1]));
  });
  glEnd();
  glPointSize(1);
}

}  // namespace

// Pass 0 fills the faces and pushes them slightly back, so that the lines of pass 1, at the same
// depth, win the depth test. Pass 1 leaves line mode on and lighting off, which callers must undo
// if they go on with lit faces.
void Set_Edge_Pass_State(int pass) {
  if (pass == 0) {
    glEnable(GL_LIGHTING);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  }
}

// Sets the emission alone, so the fill has exactly this colour only if the other material terms
// are zero. For other styles it changes nothing and returns false.
bool Set_Wire_Fill(const TVexaBase* core, int style) {
  if (style != kStyleHiddenWire && style != kStyleHiddenWireMulti) return false;
  float c[4];
  MapColor4(core, style == kStyleHiddenWire ? kColorWireFill : kColorWireMultiFill, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  return true;
}

void Set_HiddenLine_Pass(TVexaOGL& gl, int pass, int edgeColor) {
  Set_Edge_Pass_State(pass);
  if (pass == 1) gl.SetEditMaterial(edgeColor);
}

namespace {
// The layer pick name of a layer pick (and the chunk name of a chunk pick).
void Name_Layer(TVexaOGL& r, tag_DXF_LAYER* l) {
  // The list of layers and the counter move together, which is how a picked name is traced to its
  // layer. It must be called outside glBegin and before the layer's lists are drawn.
  if (r.pickPass != 1) return;
  r.pickLayers.Add(l);
  glLoadName(GLuint(r.nextLayerName++));
}
}  // namespace

// One of three branches draws the faces: a fill and an edge pass for the edged styles, points for
// the cloud, and the plain polygon mode for the rest. The cloud returns early; the other two go on
// to the shared drawing of lines and points.
void TVexaOGL::Draw_Object_Regular() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int style = vexa_->set.render.oglDrawMode;
  const bool reduced = vexa_->AreaUi(m).polygonReduceActive != 0;
  // Sorts layers into the passes of a frame. A layer with transparency 0.4 is skipped in pass 1,
  // which notes in transparentSeen that such a layer exists, and is drawn in pass 2. With blending
  // wanted, layers with a mask name are kept for the blend pass.
  auto passesFilters = [&](const tag_DXF_LAYER* l) {
    const float t = l->origLD.transparency1;
    if (transparencyPass == 1 && t > 0) {
      transparentSeen = 1;
      return false;
    }
    if (transparencyPass == 2 && t == 0) return false;
    if (blendPassWanted && (blendPassActive != 0) != (l->origLD.maskName[0] != 0)) return false;
    return true;
  };
  if (style == kStyleHiddenWire || style == kStyleHiddenWireMulti || style == kStyleFlatEdges ||
      style == kStyleSmoothEdges) {
    // All layers are filled before the first edge is drawn, so that an edge behind any layer's
    // face finds that face in the depth buffer and stays hidden.
    for (int pass = 0; pass < 2; ++pass) {
      Set_Edge_Pass_State(pass);
      if (pass == 0) {
        Set_Wire_Fill(vexa_, style);
      } else {
        float c[3];
        if (style == kStyleHiddenWire) MapColor(vexa_, kColorWireEdge, c), glColor3fv(c);
        if (style == kStyleFlatEdges || style == kStyleSmoothEdges) MapColor(vexa_, kColorFlatEdge, c), glColor3fv(c);
      }
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
        if (!l->display || !Is_ListName_3D(l) || !passesFilters(l)) continue;
        if (pass == 1) Name_Layer(*this, l);
        // Marks a layer with vertex colours that needs special care. Its edges go through
        // Do_CallList_3S instead of MyCallList, while its fill in the two shaded styles is drawn
        // unlit, unless layers are highlighted by role.
        const bool uncoloured =
            l->hasVertexColors &&
            ((pass == 1 && style == kStyleHiddenWire) || style == kStyleFlatEdges || style == kStyleSmoothEdges ||
             (pass == 1 && style == kStyleHiddenWireMulti && m->layerHighlight));
        float col[3];
        if (pass == 0 && (style == kStyleFlatEdges || style == kStyleSmoothEdges)) {
          SetMaterial(l);
        } else if (pass == 1 && style == kStyleHiddenWire && m->layerHighlight) {
          RoleColour(vexa_, m, l, col);
          glColor3fv(col);
        } else if (pass == 1 && style == kStyleHiddenWireMulti) {
          if (m->layerHighlight)
            RoleColour(vexa_, m, l, col);
          else
            LayerColour(vexa_, l, col);
          glColor3fv(col);
        }
        if (!reduced || !l->reduceMark) {
          if (pass == 0 && uncoloured) {
            if (!m->layerHighlight) glDisable(GL_LIGHTING);
            MyCallList(l);
            if (!m->layerHighlight) glEnable(GL_LIGHTING);
          } else if (pass == 1 && uncoloured) {
            Do_CallList_3S(l);
          } else {
            MyCallList(l);
          }
        } else if (Is_ListName_3D(l)) {
          Name_Layer(*this, l);
          Do_CallList_3D(l);
        }
      }
    }
    glColor3f(1, 1, 1);
    glEnable(GL_LIGHTING);
  } else if (style == kStylePointCloud) {
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    glDisable(GL_LIGHTING);
    glPointSize(2);
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!l->display) continue;
      Name_Layer(*this, l);
      float col[3];
      if (m->layerHighlight)
        RoleColour(vexa_, m, l, col);
      else
        LayerColour(vexa_, l, col);
      glColor3fv(col);
      if (Is_ListName_3D(l)) Do_CallList_3D(l);
      if (Is_ListName_2D(l)) Do_CallList_2D(l);
      if (Is_ListName_1D(l)) Do_CallList_1D(l);
    }
    glEnable(GL_LIGHTING);
    glPointSize(1);
    // The cloud has drawn its line and point lists above, so going on would draw them twice.
    return;
  } else {
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    if (!reduced) {
      // Faces seen edge on fall behind faces seen flat at the same depth: a
      // wall that meets a neighbour's top at its edge once showed through it
      // in specks wherever the depth buffer could not tell the two apart.
      const bool fill = polygonMode == GL_FILL;
      if (fill) glEnable(GL_POLYGON_OFFSET_FILL), glPolygonOffset(1, 1);
      CallStatueList();
      if (fill) glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
        if (!l->display) continue;
        Name_Layer(*this, l);
        if (l->meshFaceTotal && l->reduceMark) {
          if (Is_ListName_3D(l)) {
            SetMaterial(l);
            Do_CallList_3D(l);
          }
        } else {
          MyCallList(l);
        }
      }
    }
  }

  // Lines and points, in every call of the frame.
  if (texturesUsed) glDisable(GL_TEXTURE_2D);
  // State is changed only when the first layer with lines or points turns up, so a model without
  // any needs nothing restored.
  bool any = false, points = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display || (!Is_ListName_2D(l) && !Is_ListName_1D(l))) continue;
    if (!any) {
      glDisable(GL_LIGHTING);
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      any = true;
    }
    float col[3];
    if (m->layerHighlight)
      RoleColour(vexa_, m, l, col);
    else if (style == kStyleWire || style == kStyleHiddenWire)
      MapColor(vexa_, kColorWireEdge, col);
    else
      LayerColour(vexa_, l, col);
    glColor3fv(col);
    Name_Layer(*this, l);
    if (Is_ListName_2D(l)) Do_CallList_2D(l);
    if (Is_ListName_1D(l)) {
      if (!points) glPointSize(2), points = true;
      Do_CallList_1D(l);
    }
  }
  if (any) {
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    if (points) glPointSize(1);
  }
}

// The box gets its colour from emission with the other terms at zero, so the lights do not shade
// it. The colour is set outside the list, and a new colour or style therefore needs no rebuild.
void TVexaOGL::Draw_Object_BBox() {
  if (!vexa_->set.view.showObjectBox) return;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int style = vexa_->set.render.oglDrawMode;
  float c[4];
  MapColor4(vexa_, style == kStyleWire || style == kStyleHiddenWire ? kColorWireEdge : kColorObjectBox, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zeroColor);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, zeroColor);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, zeroColor);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  // Corners are stored in the list, so a moved box or a switch to or from an adjust mode shows
  // only once this flag is set. The list's name is reused, since glNewList replaces the old
  // contents.
  if (vexa_->Ui().objectBoxRebuild) {
    vexa_->Ui().objectBoxRebuild = 0;
    if (!bboxList) bboxList = glGenLists(1);
    if (bboxList) {
      // Four edges round corners 0 to 3, four round corners 4 to 7, and four joining each corner
      // to the one numbered 4 higher.
      static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
      const tag_FVECTOR* corners = AdjustMode(m->toolMode) ? m->adjustedBoxCorners : m->modelCorners;
      glNewList(bboxList, listCompileMode);
      glBegin(GL_LINES);
      for (const auto& e : kEdges)
        for (int end : e) SetEditVertex(&corners[end]);
      glEnd();
      glEndList();
    }
  }
  if (bboxList) glCallList(bboxList);
}

void TVexaOGL::Draw_Object_Align() {
  if (!vexa_->AreaUi().alignMode) return;
  ZeroMaterial(zeroColor, GL_FRONT);
  ZeroMaterial(zeroColor, GL_BACK);
  if (pickPass) {
    // The frame before left its edge pass's line mode: a pick must hit the
    // filled faces, not only their edges.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    CallStatueList();
    return;
  }
  tag_OBJECT_DATA* m = vexa_->currentModel;
  int64_t faces = 0;
  // Counts the shown layers' faces together, since they are weighed against the one box of the
  // whole model.
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) faces += l->display ? l->meshFaceTotal : 0;
  const bool dense = Edges_Would_Cover(m->modelCorners, faces);
  for (int pass = 0; pass < 2; ++pass) {
    Set_HiddenLine_Pass(*this, pass, kColorAlignEdge);
    // A model too dense for its edges gets the fill alone, and the mark below then stands in for
    // the picked face's outline.
    if (pass == 0 || !dense) CallStatueList();
  }
  // The face picked last, a mark, when the faces are too small for their edges.
  const tag_DXF_DATA* c = m->pickedChunk;
  // A face number outside the chunk or a hidden layer gives no mark.
  if (dense && c && c->layer && c->layer->display && c->faces && m->pickedFace >= 0 && m->pickedFace < c->faceCount)
    Mark_Faces(vexa_, kColorAlignLasso, [&](auto&& mark) { mark(c, Get_Connect(c->faces, m->pickedFace)); });
  glColor3f(1, 1, 1);
}

// Faces are split by state into separate lists, so one diffuse colour serves a whole list. The
// target layer comes first, then the move layer for the tools that use one, then the others. In
// the edge pass the diffuse colours have no effect, because lighting is off.
void TVexaOGL::Draw_Object_TriangleSelect() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int tool = m->triangleToolMode;
  if (!tool) return;
  ZeroMaterial(zeroColor);
  tag_DXF_LAYER* target = m->editLayer;
  tag_DXF_LAYER* mover = m->moveLayer;
  auto shown = [](const tag_DXF_LAYER* l) { return l && l->meshFaceTotal && l->display; };
  // Per-face colours would hide the state colours while the layer is drawn.
  auto withoutColours = [&](tag_DXF_LAYER* l, auto&& draw) {
    const auto plain = Switch_For(l->hasVertexColors, 0);
    Enable_Or_Disable_TextureDisplay(l);
    draw();
  };
  // A pick needs the filled faces alone, so it skips the edge pass.
  const int passes = pickPass ? 1 : 2;
  auto dense = [&](const tag_DXF_LAYER* l) { return Edges_Would_Cover(l->boxCorners, l->meshFaceTotal); };
  const bool targetDense = shown(target) && !pickPass && dense(target);
  for (int pass = 0; pass < passes; ++pass) {
    Set_HiddenLine_Pass(*this, pass, kColorTriEdge);
    if (shown(target) && !(pass == 1 && targetDense)) {
      Name_Layer(*this, target);
      withoutColours(target, [&] {
        // Stay and move faces have a list each. Both the count and the list are tested, so a state
        // without faces costs no call.
        if (target->oglCount3D && Is_ListName_3D(target)) Diffuse(vexa_, kColorTriStay), Do_CallList_3D(target);
        if (target->oglCount3M && Is_ListName_3M(target)) Diffuse(vexa_, kColorTriMove), Do_CallList_3M(target);
        if (tool == kTriangleToolDelete && vexa_->set.render.showTriDeleteUndo) {
          if (target->oglCount3U1 && Is_ListName_3U1(target))
            Diffuse(vexa_, kColorTriStayUndo), Do_CallList_3U1(target);
          if (target->oglCount3U2 && Is_ListName_3U2(target))
            Diffuse(vexa_, kColorTriMoveUndo), Do_CallList_3U2(target);
        }
        // Faces toggled since the lists were made are drawn over them in their present colour.
        // This belongs to the fill pass, which has the lighting and the offset that
        // Draw_Changed_Faces counts on.
        if (pass == 0 && !pickPass) Draw_Changed_Faces();
      });
    }
    // When both roles fall on one layer it has been drawn already as the target.
    if ((tool == kTriangleToolCopy || tool == kTriangleToolRelocate) && mover != target && shown(mover) &&
        !(pass == 1 && dense(mover))) {
      Name_Layer(*this, mover);
      Diffuse(vexa_, kColorTriTarget);
      withoutColours(mover, [&] {
        if (mover->oglCount3D && Is_ListName_3D(mover)) Do_CallList_3D(mover);
      });
    }
    Diffuse(vexa_, kColorTriOther);
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (l == target || l == mover || !shown(l) || (pass == 1 && dense(l))) continue;
      Name_Layer(*this, l);
      withoutColours(l, [&] {
        // The faces of the second list are not in the first, so for these tools both are drawn, in
        // one colour, to leave no holes in the layer.
        if (l->oglCount3D && Is_ListName_3D(l)) Do_CallList_3D(l);
        if ((tool == kTriangleToolCopy || tool == kTriangleToolDelete || tool == kTriangleToolRelocate) &&
            l->oglCount3M && Is_ListName_3M(l))
          Do_CallList_3M(l);
      });
    }
  }
  // The picked faces of a layer too dense for its edges, a mark each, so
  // that a pick shows however small its face is on the screen.
  if (targetDense) Mark_Picked_Faces(target);
  glColor3f(1, 1, 1);
}

void TVexaOGL::Mark_Picked_Faces(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  // Past this many the picked faces make a patch of their own colour.
  constexpr int kMostMarks = 10000;
  const bool undoShown = m->triangleToolMode == kTriangleToolDelete && vexa_->set.render.showTriDeleteUndo;
  // State 1 holds the picked faces and state 3 those shown in the picked-undo colour. Each state
  // has its own limit, counted across all chunks of the layer.
  for (const int state : {1, 3}) {
    if (state == 3 && !undoShown) continue;
    int marks = 0;
    Mark_Faces(vexa_, state == 1 ? kColorTriMove : kColorTriMoveUndo, [&](auto&& mark) {
      ForEachLayerChunk(m, layer, [&](const tag_DXF_DATA* c) {
        const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
        for (int i = 0; i < c->faceCount && marks < kMostMarks; ++i)
          if (const tag_CONNECT* f = F(i); f && f->triStateFlag == state) mark(c, f), ++marks;
      });
    });
  }
}

// Spares a rebuild of the lists after a small change by remembering the faces for
// Draw_Changed_Faces. False means the change was not taken up, so only rebuilt lists can show it.
// Lists already marked dirty are refused, since their rebuild will bring the new state anyway.
bool TVexaOGL::Note_Face_State_Changed(tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk, int face) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  // Past this many the lists are made again: drawn one by one each frame, they would cost more.
  constexpr size_t kMostChanged = 4096;
  if (!m || !layer || layer != m->editLayer || !chunk || !chunk->faces || face < 0 || face >= chunk->faceCount ||
      layer->listDirty)
    return false;
  if (changedModel != m || changedLayer != layer) {
    // Another layer's changes are shown only by its lists, made again.
    if (!changedFaces.empty() && changedModel == m && changedLayer)
      const_cast<tag_DXF_LAYER*>(changedLayer)->listDirty = 1, m->displayListsDirty = 2;
    changedFaces.clear();
    changedModel = m, changedLayer = layer;
  }
  // Leaves room for two, as one call may add a face and its quad mate. With 4095 held, 4097 is too
  // many; the record is then emptied, because rebuilt lists will show those faces.
  if (changedFaces.size() + 2 > kMostChanged) {
    changedFaces.clear();
    return false;
  }
  changedFaces.push_back({chunk, face});
  // The toggle gives a quad's other half the same state.
  const tag_CONNECT* f = Get_Connect(chunk->faces, face);
  // quadMate counts from 1, so a mate of 8 is face 7, and a value below 1 means none.
  if (f && f->quadPart && f->quadMate >= 1 && f->quadMate <= chunk->faceCount) changedFaces.push_back({chunk, f->quadMate - 1});
  return true;
}

// Null forgets everything, and so does the recorded layer; any other layer leaves the record
// alone.
void TVexaOGL::Forget_Changed_Faces(const tag_DXF_LAYER* layer) {
  if (!layer || layer == changedLayer) changedFaces.clear(), changedLayer = nullptr, changedModel = nullptr;
}

void TVexaOGL::Draw_Changed_Faces() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (changedFaces.empty() || m != changedModel || changedLayer != m->editLayer || !m->triangleToolMode) return;
  // Only faces of chunks the layer still holds.
  std::vector<const tag_DXF_DATA*> held;
  // The record keeps bare chunk pointers, which may outlive their chunks, so they are compared
  // with the chunks the layer holds now.
  ForEachLayerChunk(m, changedLayer, [&](const tag_DXF_DATA* c) { held.push_back(c); });
  const bool undoShown = m->triangleToolMode == kTriangleToolDelete && vexa_->set.render.showTriDeleteUndo;
  static constexpr int kStateColour[4] = {kColorTriStay, kColorTriMove, kColorTriStayUndo, kColorTriMoveUndo};
  // The lists' faces are pushed back by the fill pass's offset: these, without it, lie in front.
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The index is the face's state flag as it stands now, not as it was when noted. A face toggled
  // twice is in the record twice and simply drawn twice in the same colour.
  for (int state = 0; state < 4; ++state) {
    if (state >= 2 && !undoShown) continue;
    Diffuse(vexa_, kStateColour[state]);
    glBegin(GL_TRIANGLES);
    for (const TChangedFace& k : changedFaces) {
      // The order matters: the chunk is looked into only after it has been found among those held.
      if (std::find(held.begin(), held.end(), k.chunk) == held.end() || k.face >= k.chunk->faceCount) continue;
      tag_DXF_DATA* c = const_cast<tag_DXF_DATA*>(k.chunk);
      tag_CONNECT* f = Get_Connect(c->faces, k.face);
      if (f && f->triStateFlag == state) AddObject_Triangle(c, f);
    }
    glEnd();
  }
  // The fill pass goes on with other layers after this and needs its offset back.
  glEnable(GL_POLYGON_OFFSET_FILL);
}

void TVexaOGL::Draw_Object_Join() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m->joinMode) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  for (tag_DXF_LAYER* l = PassLayers(m); l; l = l->next) {
    if (!l->display) continue;
    Name_Layer(*this, l);
    ForEachLayerChunk(m, l, [&](tag_DXF_DATA* c) {
      if (!c->edges) return;
      // The name is loaded before glBegin, where OpenGL still accepts it. A chunk without edges
      // has returned by now, so it takes neither a name nor an entry and the two stay in step.
      if (pickPass == 3) {
        pickChunks.Add(c);
        glLoadName(GLuint(nextChunkName++));
      }
      glBegin(GL_LINES);
      if (!pickPass)
        SetEditMaterial(c == m->joinChunk1 ? kColorJoinRed : c == m->joinChunk2 ? kColorJoinBlue : kColorJoinOther);
      SetEditEdges(c);
      glEnd();
    });
    // Pass 2 ends with the first displayed layer that PassLayers leads to.
    if (pickPass == 2) break;
  }
}

void TVexaOGL::Draw_Object_ModifyQuads() {
  if (vexa_->currentModel->toolMode != kToolModifyQuads) return;
  if (pickPass == 2) {
    Draw_Pick_Triangles();
    return;
  }
  glEnable(GL_LIGHTING);
  // The offset pushes the faces back, so that what the 1D and 2D steps add at the same depth stays
  // visible.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  Draw_ModifyQuads_3D();
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_LIGHTING);
  Draw_ModifyQuads_1D();
  Draw_ModifyQuads_2D();
}

void TVexaOGL::Draw_Object_Edit() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int mode = m->toolMode;
  // Both this test and the split below rely on the numeric order of the tool constants. Modes up
  // to kToolEditVertices draw their faces first; later ones draw grid, points and outlines before
  // the faces.
  if (mode < kToolVertexColours || mode > kToolOutlines) return;
  if (mode <= kToolEditVertices) {
    if (!pickPass) glEnable(GL_LIGHTING);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    Draw_Edit_3D();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_LIGHTING);
    Draw_Edit_1D();
    Draw_Edit_2D();
  } else {
    glDisable(GL_LIGHTING);
    tag_VIEW_SCALE* vs = m->currentViewScale;
    if (vs && vs->gridOn) {
      if (vs->gridStale) {
        Create_DisplayList_Grid();
        vs->gridStale = 0;
      }
      if (m->gridList) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        // Without the depth test the grid also leaves no depth behind, so it cannot hide what is
        // drawn after it.
        glDisable(GL_DEPTH_TEST);
        SetEditMaterial(kColorEditGrid);
        glPointSize(2);
        glCallList(m->gridList);
        glEnable(GL_DEPTH_TEST);
      }
    }
    Draw_Edit_1D();
    Draw_Edit_2D();
    tag_IFF_EXTRUSION* bevel = m->currentExtrusionSettings;
    if (mode == kToolBevels && m->useGhostOutline && m->Ghost_Outline()) {
      SetEditMaterial(kColorEditGhost);
      // Without extrusion settings there is no flag to tell of changes, so the outline is made
      // anew each time.
      if (!bevel || bevel->GhostChanged || !m->ghostList) {
        Create_DisplayList_GhostOutline();
        if (bevel) bevel->GhostChanged = 0;
      }
      if (m->ghostList) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glCallList(m->ghostList);
      }
    }
    glEnable(GL_LIGHTING);
    Draw_Edit_3D();
  }
  if (vexa_->View().dragBoxActive) {
    Get_Viewport_Size();
    GetMatrices();
    const int b[4] = {m->dragBoxX1, m->dragBoxY1, m->dragBoxX2, m->dragBoxY2};
    const double H = viewHeight;
    // Screen rows count from the top and OpenGL's from the bottom: in a view 600 high, row 0
    // becomes 599.
    const double corners[4][2] = {{double(b[0]), H - b[1] - 1},
                                  {double(b[2]), H - b[1] - 1},
                                  {double(b[2]), H - b[3] - 1},
                                  {double(b[0]), H - b[3] - 1}};
    double p[4][3] = {};
    // Takes the four corners back into model space at a depth near the front of the view. Drawn
    // with the same matrices, they land on the pixels that were dragged over.
    for (int i = 0; i < 4; ++i)
      Do_UnProject(corners[i][0], corners[i][1], 0.1, modelviewMatrix, projectionMatrix, viewport, &p[i][0], &p[i][1],
                   &p[i][2]);
    glDisable(GL_DEPTH_TEST);
    SetEditMaterial(mode == kToolVertexColours || mode == kToolCloudDelete ? kColorVcDragBox : kColorEditDragBox);
    if (!m->dragBoxList) m->dragBoxList = glGenLists(1);
    if (m->dragBoxList) {
      // Compiled on each draw, because the corners depend on the camera as well as on the drag.
      glNewList(m->dragBoxList, listCompileMode);
      glBegin(GL_LINES);
      for (int i = 0; i < 4; ++i) {
        glVertex3dv(p[i]);
        glVertex3dv(p[(i + 1) % 4]);
      }
      glEnd();
      glEndList();
      glCallList(m->dragBoxList);
    }
    // Turned on again only if the renderer had it on, unlike the grid above.
    if (depthTestOn) glEnable(GL_DEPTH_TEST);
  }
}
