// The overlays of the editing tools: the edited layer's faces, lines and
// points in state colours over the other layers, the bevel editor's grid and
// ghost outline.
#include <GL/gl.h>

#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "view/view_part.h"

namespace {

bool VertexColourModes(int mode) { return mode == kToolVertexColours || mode == kToolCloudDelete; }

// In pass 1 each name goes with one entry in pickLayers, added in the same order, so a hit can be
// traced back to its layer. Call it once per layer, before its lists; a second call would use up
// another name. In other passes it does nothing.
void LayerName(TVexaOGL& r, tag_DXF_LAYER* l) {
  if (r.pickPass != 1) return;
  r.pickLayers.Add(l);
  glLoadName(GLuint(r.nextLayerName++));
}

void DiffuseEntry(const TVexaBase* core, int entry) {
  float c[4];
  MapColor4(core, entry, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
}

// The other layers of an overlay: the pass's layers but the edited one, shown only.
template <class F>
void ForOtherLayers(tag_OBJECT_DATA* m, F&& f) {
  for (tag_DXF_LAYER* l = PassLayers(m); l; l = l->next)
    if (l != m->editLayer && l->display) f(l);
}

// Also false when there is no edited layer, so code behind this test may use m->editLayer without
// a null check.
bool EditedShown(const tag_OBJECT_DATA* m) { return m->editLayer && m->editLayer->display; }

}  // namespace

// Fills the faces: first the preview of a triangle being added, then the edited layer, then the
// others. Preview and edit colours are left out of selection passes, where only the names and
// shapes count.
void TVexaOGL::Draw_Edit_3D() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int mode = m->toolMode;
  if (mode != kToolVertexColours && mode != kToolCloudDelete && mode != kToolEditVertices && mode != kToolOutlines)
    return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Three picked vertices are the least that make a face, hence more than 2 here; the line preview
  // in Draw_Edit_2D already starts at two.
  if (!pickPass && EditedShown(m) && mode == kToolEditVertices && m->pickTool == 5 && m->pickVertexCount > 2 &&
      m->addTriangleList) {
    float c[4];
    MapColor4(vexa_, kColorAlignFront, c);
    glMaterialfv(GL_FRONT, GL_EMISSION, c);
    MapColor4(vexa_, kColorAlignBack, c);
    glMaterialfv(GL_BACK, GL_EMISSION, c);
    glCallList(m->addTriangleList);
  }
  if (!pickPass) {
    // Emission goes back to zero, or the preview's glow would stay on the faces drawn next.
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zeroColor);
    if (mode == kToolCloudDelete && m->editLayer)
      SetMaterial(m->editLayer);
    else
      DiffuseEntry(vexa_, VertexColourModes(mode) ? kColorVcFill : kColorEditFill);
  }
  if (!m->pickLayerWire && EditedShown(m) && Is_ListName_3D(m->editLayer)) {
    // Pass 2 looks for single triangles of the edited layer, so it does not draw the layer's list
    // under one name.
    if (pickPass == 2) {
      Draw_Pick_Triangles();
    } else {
      tag_DXF_LAYER* l = m->editLayer;
      LayerName(*this, l);
      // With lighting on, GL normally takes the material and ignores colours given per vertex.
      // Lighting is therefore off just for this list and comes back on right after it.
      const bool unlit = VertexColourModes(mode) && l->hasVertexColors;
      if (unlit) glDisable(GL_LIGHTING);
      Do_CallList_3D(l);
      if (unlit) glEnable(GL_LIGHTING);
    }
  }
  if (!m->otherLayersWire) {
    ForOtherLayers(m, [&](tag_DXF_LAYER* l) {
      if (!Is_ListName_3D(l)) return;
      LayerName(*this, l);
      bool unlit = false;
      // In these modes each layer shows its own material. In the others, such as
      // kToolEditVertices, the layers share the fill colour set further up.
      if (VertexColourModes(mode)) {
        SetMaterial(l);
        unlit = l->hasVertexColors;
      }
      if (unlit) glDisable(GL_LIGHTING);
      Do_CallList_3D(l);
      if (unlit) glEnable(GL_LIGHTING);
    });
  }
}

void TVexaOGL::Draw_Edit_2D() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int mode = m->toolMode;
  // A range test, so it depends on the order of the tool constants: a mode inserted between these
  // two would be drawn here as well.
  if (mode < kToolVertexColours || mode > kToolOutlines) return;
  const bool vc = VertexColourModes(mode);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  if (!pickPass && EditedShown(m) && mode == kToolEditVertices && m->pickTool == 5 && m->pickVertexCount > 1 &&
      m->pickedLinesList) {
    SetEditMaterial(kColorEditPickedLines);
    glCallList(m->pickedLinesList);
  }
  if (EditedShown(m)) {
    tag_DXF_LAYER* l = m->editLayer;
    LayerName(*this, l);
    // The marked edges are also in the layer's lines: drawn after them, on top.
    if (l->oglCount2D && Is_ListName_2D(l)) {
      if (!pickPass) SetEditMaterial(vc ? kColorVcLines : kColorEditLines);
      Do_CallList_2D(l);
    }
    if (l->oglCount2S && Is_ListName_2S(l)) {
      if (!pickPass) SetEditMaterial(vc ? kColorVcPickedLines : kColorEditPickedLines);
      Do_CallList_2S(l);
    }
  }
  // In the modes without vertex colours the shared material is set once, at the first layer drawn.
  // The flag falls only after the skip test, so a layer without lines does not use it up.
  bool first = true;
  ForOtherLayers(m, [&](tag_DXF_LAYER* l) {
    if (!l->oglCount2D || !Is_ListName_2D(l)) return;
    LayerName(*this, l);
    if (!pickPass) {
      if (vc)
        glColor3fv(l->origLD.diffuseRGB);
      else if (first)
        SetEditMaterial(kColorEditOtherLayers);
    }
    first = false;
    Do_CallList_2D(l);
  });
}

// Two cases share the same lists: a picked vertex found on the layer, or the vertices gathered by
// pick tool 5. The first pick and the further ones have separate lists, since their colours
// differ.
void TVexaOGL::Draw_Edit_Picked_Points() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const bool vc = VertexColourModes(m->toolMode);
  const int mode = m->toolMode;
  if (EditedShown(m) && m->pickState && m->markerChunk && m->foundVertex && m->pickVertexList) {
    SetEditMaterial(vc ? kColorVcFirstPick : kColorEditPickVertex);
    glCallList(m->pickVertexList);
    // The list of further picks is used only once a second vertex exists.
    if (m->pickVertex2 && m->multiPickList) {
      SetEditMaterial(vc ? kColorVcMultiPick : kColorEditMultiPick);
      glCallList(m->multiPickList);
    }
  } else if (EditedShown(m) && mode == kToolEditVertices && m->pickTool == 5 && m->pickVertexCount &&
             m->pickVertexList) {
    SetEditMaterial(vc ? kColorVcFirstPick : kColorEditPickVertex);
    glCallList(m->pickVertexList);
    // With one vertex only pickVertexList is drawn; from two on, both lists are.
    if (m->pickVertexCount > 1 && m->multiPickList) {
      SetEditMaterial(vc ? kColorVcMultiPick : kColorEditMultiPick);
      glCallList(m->multiPickList);
    }
  }
}

void TVexaOGL::Draw_Edit_1D() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int mode = m->toolMode;
  if (mode < kToolVertexColours || mode > kToolOutlines) return;
  const bool vc = VertexColourModes(mode);
  glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
  glPointSize(4);
  // A selection pass meets the picked vertices where it always has, before
  // the layers' names; the picture draws them over the edited layer's points.
  if (pickPass) Draw_Edit_Picked_Points();
  if (EditedShown(m)) {
    tag_DXF_LAYER* l = m->editLayer;
    LayerName(*this, l);
    // The marked vertices are also in the layer's points: drawn after them, on top.
    if (l->oglCount1D && Is_ListName_1D(l)) {
      if (!pickPass) SetEditMaterial(vc ? kColorVcNotPicked : kColorEditVertices);
      Do_CallList_1D(l);
    }
    if (l->oglCount1S && Is_ListName_1S(l)) {
      if (!pickPass) SetEditMaterial(vc ? kColorVcMultiPick : kColorEditMultiPick);
      Do_CallList_1S(l);
    }
  }
  if (!pickPass) Draw_Edit_Picked_Points();
  // When this holds, the other layers' vertices look like the edited layer's own. It is tested
  // first below, so it also wins over the layer colours of the vertex colour modes.
  const bool asEdited = m->showOtherVertices && (m->snapState || m->pickTool == 5);
  bool first = true;
  ForOtherLayers(m, [&](tag_DXF_LAYER* l) {
    if (!l->oglCount1D || !Is_ListName_1D(l)) return;
    LayerName(*this, l);
    if (!pickPass) {
      if (asEdited)
        SetEditMaterial(kColorEditVertices);
      else if (vc)
        glColor3fv(l->origLD.diffuseRGB);
      else if (first)
        SetEditMaterial(kColorEditOtherLayers);
    }
    first = false;
    Do_CallList_1D(l);
  });
  glPointSize(1);
}

// Faces are kept in separate lists by kind: triangles, planar quads and bent quads, plus the
// picked triangle and the picked quad. Each kind gets its diffuse colour just before its list.
void TVexaOGL::Draw_ModifyQuads_3D() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (m->toolMode != kToolModifyQuads) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const bool bentOnly = m->showBentOnly != 0;
  tag_DXF_LAYER* l = m->editLayer;
  if (!m->pickLayerWire && EditedShown(m) && (Is_ListName_3D(l) || Is_ListName_4P(l))) {
    LayerName(*this, l);
    // Index 0 is a valid pick; a negative one means none.
    if (Is_ListName_3S(l) && m->quadToolTriangle >= 0 && !bentOnly) {
      DiffuseEntry(vexa_, kColorQuadPickTriangle);
      Do_CallList_3S(l);
    }
    // Not tied to bentOnly: the picked quad stays visible in that view, even when it is planar.
    if (Is_ListName_4S(l) && m->quadToolQuad >= 0) {
      DiffuseEntry(vexa_, m->pickedQuadPlanar ? kColorQuadPickPlanar : kColorQuadPickBent);
      Do_CallList_4S(l);
    }
    if (Is_ListName_3D(l) && l->oglCount3D && !bentOnly) {
      DiffuseEntry(vexa_, kColorQuadTriangle);
      Do_CallList_3D(l);
    }
    if (Is_ListName_4P(l) && l->oglCount4P && !bentOnly) {
      DiffuseEntry(vexa_, kColorQuadPlanar);
      Do_CallList_4P(l);
    }
    if (Is_ListName_4NP(l) && l->oglCount4NP) {
      DiffuseEntry(vexa_, kColorQuadBent);
      Do_CallList_4NP(l);
    }
  }
  // The bent-only view leaves out the other layers altogether.
  if (m->otherLayersWire || bentOnly) return;
  DiffuseEntry(vexa_, kColorQuadOtherFill);
  ForOtherLayers(m, [&](tag_DXF_LAYER* o) {
    if (!o->oglCount2D || !(Is_ListName_3D(o) || Is_ListName_4P(o))) return;
    LayerName(*this, o);
    if (o->oglCount3D) Do_CallList_3D(o);
    if (o->oglCount4P) Do_CallList_4P(o);
  });
}

void TVexaOGL::Draw_ModifyQuads_2D() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (m->toolMode != kToolModifyQuads) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  if (EditedShown(m)) {
    tag_DXF_LAYER* l = m->editLayer;
    LayerName(*this, l);
    // The comma keeps both calls under the one condition. Splitting them into two statements
    // without braces would draw the list unconditionally.
    if (l->oglCount2S && Is_ListName_2S(l)) SetEditMaterial(kColorQuadPickLines), Do_CallList_2S(l);
    if (l->oglCount2D && Is_ListName_2D(l)) SetEditMaterial(kColorQuadLines), Do_CallList_2D(l);
  }
  bool first = true;
  ForOtherLayers(m, [&](tag_DXF_LAYER* l) {
    if (!l->oglCount2D || !Is_ListName_2D(l)) return;
    LayerName(*this, l);
    // Here too the comma binds both parts to the test, so the colour is set once and then holds
    // for the remaining layers.
    if (first) SetEditMaterial(kColorQuadOtherLines), first = false;
    Do_CallList_2D(l);
  });
}

void TVexaOGL::Draw_ModifyQuads_1D() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (m->toolMode != kToolModifyQuads) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
  glPointSize(4);
  // Unlike Draw_Edit_1D, the picked vertex comes before the layer's own points in the picture as
  // well as in selection passes.
  if (EditedShown(m) && m->pickState && m->markerChunk && m->foundVertex && m->pickVertexList) {
    SetEditMaterial(kColorQuadPickPoint);
    glCallList(m->pickVertexList);
  }
  if (EditedShown(m)) {
    tag_DXF_LAYER* l = m->editLayer;
    LayerName(*this, l);
    if (l->oglCount1D && Is_ListName_1D(l)) SetEditMaterial(kColorQuadPoints), Do_CallList_1D(l);
  }
  bool first = true;
  ForOtherLayers(m, [&](tag_DXF_LAYER* l) {
    if (!l->oglCount1D || !Is_ListName_1D(l)) return;
    LayerName(*this, l);
    if (first) SetEditMaterial(kColorQuadOtherLines), first = false;
    Do_CallList_1D(l);
  });
  glPointSize(1);
}

// Lays points over the visible area: it projects the grid origin, works out how many pixels one
// step takes, walks from the origin to each edge of the view, and compiles the points in between
// into a list.
void TVexaOGL::Create_DisplayList_Grid() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || m->toolMode < kToolEditVertices || m->toolMode > kToolOutlines || !m->currentCamera || !m->currentViewScale)
    return;
  tag_VIEW_SCALE* vs = m->currentViewScale;
  const double s = vs->gridSpacing;
  tag_SVECTOR o{};
  o.x = vs->gridOrigin[0], o.y = vs->gridOrigin[1], o.z = vs->gridOrigin[2];
  // This has to come before the searches, which start from the projected position in o.sx and
  // o.sy.
  vexa_->Geometry().Matrix_SPoint_Multiply(&o, vexa_->Geometry().viewMatrix);
  vs->projectedGridOrigin[0] = o.tx;
  vs->projectedGridOrigin[1] = o.tz;
  const double distance = m->currentCamera->cameraDistance;
  // Pixels per grid step: spacing 1 at distance 50 with a scale of 800 gives 16. A zero distance
  // gives infinity or NaN, which the test below turns away.
  const double dy = s / distance * vs->scaleY, dx = s / distance * vs->scaleX;
  // A step under 10 pixels gives no grid; both steps must be at least a pixel
  // and finite, or the searches below would not end.
  if (!(dy >= 10) || !(dx >= 1) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  const int L = vexa_->View().viewLeft, T = vexa_->View().viewTop, R = vexa_->View().viewRight,
            B = vexa_->View().viewBottom;
  // floor rounds -0.5 to -1, where a plain cast would give 0. Steps therefore stay even on both
  // sides of the origin.
  auto column = [&](double a) { return o.sx + int(std::floor(a)); };
  auto row = [&](double a) { return o.sy + int(std::floor(a)); };
  // Bounds each search when the origin lies very far outside the view.
  constexpr int kMaxSteps = 100000;
  // x0 moves in model units and a in pixels, always together. With o.sx 100, L 0 and dx 30, the
  // first loop takes four steps to column -20 and the second goes one back to column 10, leaving
  // x0 three steps left of the origin.
  double x0 = o.x, a = 0;
  for (int n = 0; column(a) > L && n < kMaxSteps; ++n) x0 -= s, a -= dx;
  for (int n = 0; column(a) < L && n < kMaxSteps; ++n) x0 += s, a += dx;
  double x1 = o.x;
  a = 0;
  for (int n = 0; column(a) < R && n < kMaxSteps; ++n) x1 += s, a += dx;
  for (int n = 0; column(a) > R && n < kMaxSteps; ++n) x1 -= s, a -= dx;
  // Screen rows grow downwards while model y grows upwards, so the lower bound is sought at the
  // bottom edge and a has the opposite sign to y0.
  double y0 = o.y;
  a = 0;
  for (int n = 0; row(a) < B && n < kMaxSteps; ++n) y0 -= s, a += dy;
  for (int n = 0; row(a) > B && n < kMaxSteps; ++n) y0 += s, a -= dy;
  double y1 = o.y;
  a = 0;
  for (int n = 0; row(a) > T && n < kMaxSteps; ++n) y1 += s, a -= dy;
  for (int n = 0; row(a) < T && n < kMaxSteps; ++n) y1 -= s, a += dy;
  // One more step on each side, since the searches may stop just inside the edge.
  x0 -= s, x1 += s, y0 -= s, y1 += s;
  if (!m->gridList) m->gridList = glGenLists(1);
  // glGenLists returns 0 when it cannot supply a name; nothing is compiled then.
  if (!m->gridList) return;
  glNewList(m->gridList, listCompileMode);
  glBegin(GL_POINTS);
  // Adding s again and again gathers rounding error. The small tolerance keeps the last row and
  // column when the sum lands slightly above the bound.
  for (double y = y0; y <= y1 + 1e-9 * s; y += s)
    for (double x = x0; x <= x1 + 1e-9 * s; x += s) {
      tag_FVECTOR p{};
      p.x = x, p.y = y, p.z = o.z;
      SetEditVertex(&p);
    }
  glEnd();
  glEndList();
}

// Rebuilds the ghost list from the current outline; the list name is made once and then reused.
void TVexaOGL::Create_DisplayList_GhostOutline() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || m->toolMode != kToolBevels || !m->Ghost_Outline()) return;
  if (!m->ghostList) m->ghostList = glGenLists(1);
  if (!m->ghostList) return;
  tag_DXF_DATA* c = m->Ghost_Outline();
  glNewList(m->ghostList, listCompileMode);
  glBegin(GL_LINES);
  // Runs inside glBegin with GL_LINES, so every two vertices it sends form one separate edge.
  SetEditEdges(c);
  glEnd();
  glEndList();
}
