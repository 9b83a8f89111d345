// The display-list registry: chains of list names per layer and list kind,
// in blocks of ten, and the release of a layer's or a work area's lists.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/vexabase.h"
#include "model/storage_part.h"
#include "platform/gl/gl_surface.h"
#include "platform/win32/messages.h"
#include "render/vexaogl.h"

namespace {
constexpr int kMsgFreeOne = 9;
constexpr int kBlockSize = 10;

tag_OGL_DISPLAY_LIST* Chain(tag_DXF_LAYER* layer, int kind) {
  return layer && kind >= kList3D && kind <= kList4S ? &layer->displayLists[kind - 1] : nullptr;
}
const tag_OGL_DISPLAY_LIST* Chain(const tag_DXF_LAYER* layer, int kind) {
  return layer && kind >= kList3D && kind <= kList4S ? &layer->displayLists[kind - 1] : nullptr;
}

// A frame of millions of faces takes the software renderer seconds; drawn in
// pieces, a request to end the session stops it between two, so the program
// closes at once. Strips and loops are drawn whole: a piece of one is not it.
constexpr GLsizei kDrawPiece = 12 * 65536;  // whole points, lines, triangles and quads
void Draw_Arrays_In_Pieces(GLenum primitive, GLint from, GLsizei count) {
  const bool pieces = primitive == GL_POINTS || primitive == GL_LINES || primitive == GL_TRIANGLES || primitive == GL_QUADS;
  if (!pieces) {
    glDrawArrays(primitive, from, count);
    return;
  }
  for (GLsizei done = 0; done < count && !SessionEndRequested(); done += kDrawPiece)
    glDrawArrays(primitive, from + done, std::min(kDrawPiece, count - done));
}
}  // namespace

int TVexaOGL::Is_ListName(const tag_OGL_DISPLAY_LIST* chain) { return chain && chain->names[0] != 0 ? 1 : 0; }

uint32_t TVexaOGL::Get_ListName(tag_OGL_DISPLAY_LIST* chain, int keep) {
  if (!chain) return 0;
  Edit_Places_Touched(chain);
  // A list made anew may no longer meet its partners' quads.
  sharedQuadsKept = false;
  if (!keep && chain->names[0]) Delete_ListName(chain);
  int i = chain->count;
  for (tag_OGL_DISPLAY_LIST* b = chain; b;) {
    if (i < kBlockSize) {
      const GLuint id = glGenLists(1);
      // A name handed out again must not keep the box of the list it named before.
      listBounds.erase(id);
      listArrays.erase(id);
      b->names[i] = id;
      ++chain->count;
      return id;
    }
    if (!b->next) b->next = vexa_->Storage().Alloc_OGL_Display_List();
    b = b->next;
    i -= kBlockSize;
  }
  return 0;
}

void TVexaOGL::Delete_ListName(tag_OGL_DISPLAY_LIST* chain) {
  if (!chain) return;
  Edit_Places_Touched(chain);
  sharedQuadsKept = false;
  for (tag_OGL_DISPLAY_LIST* b = chain; b;) {
    for (int i = 0; i < kBlockSize && b->names[i]; ++i) {
      glDeleteLists(b->names[i], 1);
      listBounds.erase(b->names[i]);
      listArrays.erase(b->names[i]);
      b->names[i] = 0;
    }
    b->count = 0;
    tag_OGL_DISPLAY_LIST* next = b->next;
    if (b != chain) vexa_->Storage().Free_One_OGL_Display_List(b);
    b = next;
  }
  chain->next = nullptr;
}

void TVexaOGL::Do_CallList(const tag_OGL_DISPLAY_LIST* chain) {
  // In a selection pass, the matrices the lists are called with.
  double clip[16];
  const bool cull = pickPass && !listBounds.empty() && chain && chain->names[0];
  if (cull) Current_Clip_Matrix(clip);
  for (const tag_OGL_DISPLAY_LIST* b = chain; b; b = b->next)
    for (int i = 0; i < kBlockSize; ++i) {
      if (!b->names[i] || SessionEndRequested()) return;
      if (cull && List_Beside_Pick(b->names[i], clip)) continue;
      const auto arrays = listArrays.find(b->names[i]);
      if (arrays != listArrays.end())
        Draw_List_Arrays(arrays->second, cullEyeSet, spareSharedSet);
      else
        glCallList(b->names[i]);
    }
}

// True when every face of the run, of normal n and least plane offset
// `nearest`, turns its back on the eye (cullEye) by a margin wider than the
// rounding of n: culled faces that need not be sent at all.
bool TVexaOGL::Run_Faces_Away(const float n[3], double nearest) const {
  const double* e = cullEye;
  const double towards = n[0] * e[0] + n[1] * e[1] + n[2] * e[2] - e[3] * nearest;
  const double size = std::fabs(n[0] * e[0]) + std::fabs(n[1] * e[1]) + std::fabs(n[2] * e[2]) + e[3] * std::fabs(nearest);
  return towards < -1e-5 * size;
}

void TVexaOGL::Draw_List_Arrays(const TListArrays& a, bool spareAway, bool spareShared) {
  if (a.corners <= 0) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, a.xyz.data());
  if (a.normals.empty()) {
    // Runs of one normal, each drawn with its normal current; neighbours of
    // one normal in one draw.
    const bool spare = spareAway && a.facesOwnRuns && a.runNearest.size() == a.runEnds.size();
    const bool shared = spareShared && a.facesOwnRuns && a.runShared.size() == a.runEnds.size();
    const size_t runs = a.runEnds.size();
    for (size_t r = 0, from = 0; r < runs;) {
      const float* n = &a.runNormals[3 * r];
      const bool away = spare && Run_Faces_Away(n, a.runNearest[r]);
      if (away || (shared && a.runShared[r])) {
        (away ? cornersSpared : sharedCornersSpared) += a.runEnds[r] - int(from);
        from = size_t(a.runEnds[r++]);
        continue;
      }
      size_t to = r + 1;
      while (to < runs && std::equal(n, n + 3, &a.runNormals[3 * to]) &&
             !(spare && Run_Faces_Away(n, a.runNearest[to])) && !(shared && a.runShared[to]))
        ++to;
      glNormal3fv(n);
      Draw_Arrays_In_Pieces(a.primitive, GLint(from), GLsizei(size_t(a.runEnds[to - 1]) - from));
      from = size_t(a.runEnds[to - 1]);
      r = to;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glNormal3fv(a.lastNormal);
    return;
  }
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, a.normals.data());
  if (a.colourFrom >= 0) glColorPointer(4, GL_FLOAT, 0, a.colours.data());
  if (a.uvFrom >= 0) glTexCoordPointer(2, GL_FLOAT, 0, a.uv.data());
  // Corners before the first colour or texture coordinate are drawn apart,
  // with the current one.
  int cuts[4] = {0, a.colourFrom, a.uvFrom, a.corners};
  std::sort(cuts, cuts + 4);
  for (int k = 0; k < 3; ++k) {
    const int from = cuts[k] < 0 ? 0 : cuts[k], to = cuts[k + 1];
    if (to <= from) continue;
    if (a.colourFrom >= 0 && from >= a.colourFrom)
      glEnableClientState(GL_COLOR_ARRAY);
    else
      glDisableClientState(GL_COLOR_ARRAY);
    if (a.uvFrom >= 0 && from >= a.uvFrom)
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    Draw_Arrays_In_Pieces(a.primitive, from, to - from);
  }
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // Current values as the list's last commands would leave them.
  const size_t last = size_t(a.corners - 1);
  glNormal3fv(&a.normals[last * 3]);
  if (a.colourFrom >= 0) glColor4fv(&a.colours[last * 4]);
  if (a.uvFrom >= 0) glTexCoord2fv(&a.uv[last * 2]);
}

void TVexaOGL::Begin_List_Bounds(uint32_t id) {
  boundedList = id;
  openBounds = TListBounds{};
}

void TVexaOGL::End_List_Bounds() {
  if (boundedList && !openBounds.unbounded) listBounds[boundedList] = openBounds;
  boundedList = 0;
}

// True when every corner of the list's box lies in front of the eye and
// beyond one side of the pick region by a margin wider than any point or
// line the lists draw, so that none of its primitives can reach the region.
bool TVexaOGL::List_Beside_Pick(uint32_t id, const double clip[16]) const {
  const auto it = listBounds.find(id);
  if (it == listBounds.end()) return false;
  const TListBounds& b = it->second;
  if (b.empty) return true;
  constexpr double kMarginPixels = 16;
  const double s = 1.0 + 2.0 * kMarginPixels / (pickSide > 0 ? pickSide : 1);
  int beyond[4] = {0, 0, 0, 0};  // right, left, top, bottom
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {corner & 1 ? b.hi[0] : b.lo[0], corner & 2 ? b.hi[1] : b.lo[1],
                         corner & 4 ? b.hi[2] : b.lo[2]};
    double q[4];
    for (int r = 0; r < 4; ++r) q[r] = clip[r] * p[0] + clip[4 + r] * p[1] + clip[8 + r] * p[2] + clip[12 + r];
    if (!(q[3] > 0)) return false;
    beyond[0] += q[0] > s * q[3];
    beyond[1] += q[0] < -s * q[3];
    beyond[2] += q[1] > s * q[3];
    beyond[3] += q[1] < -s * q[3];
  }
  return beyond[0] == 8 || beyond[1] == 8 || beyond[2] == 8 || beyond[3] == 8;
}

// The verdict on a layer's faces as its lists hold them, once they are
// built: the mark goes on every list of the chain, and none when one list
// fell short.
void TVexaOGL::Note_Closed_Solids(tag_DXF_LAYER* layer, bool closed) {
  tag_OGL_DISPLAY_LIST* chain = Chain(layer, kList3D);
  if (!chain || !chain->names[0]) return;
  std::vector<TListArrays*> arrays;
  for (tag_OGL_DISPLAY_LIST* b = chain; b; b = b->next)
    for (int i = 0; i < kBlockSize && b->names[i]; ++i) {
      const auto a = listArrays.find(b->names[i]);
      if (a == listArrays.end() || a->second.full) return;
      arrays.push_back(&a->second);
    }
  for (TListArrays* a : arrays) a->closedSolid = closed;
}

// True when the layer's lists bound closed solids and every corner of their
// box lies beyond the near plane: no eye in front of it is inside a solid,
// and no cut opens one, so each back face lies behind a front face of its own
// solid and culling it leaves the same pixels covered.
bool TVexaOGL::Culls_As_Solid(const tag_DXF_LAYER* layer, const double clip[16]) const {
  const tag_OGL_DISPLAY_LIST* chain = Chain(layer, kList3D);
  if (!chain || !chain->names[0]) return false;
  TListBounds box;
  for (const tag_OGL_DISPLAY_LIST* b = chain; b; b = b->next)
    for (int i = 0; i < kBlockSize && b->names[i]; ++i) {
      const auto a = listArrays.find(b->names[i]);
      const auto bounds = listBounds.find(b->names[i]);
      if (a == listArrays.end() || !a->second.closedSolid || bounds == listBounds.end()) return false;
      const TListBounds& l = bounds->second;
      if (l.unbounded) return false;
      if (l.empty) continue;
      for (int k = 0; k < 3; ++k) {
        box.lo[k] = box.empty ? l.lo[k] : std::min(box.lo[k], l.lo[k]);
        box.hi[k] = box.empty ? l.hi[k] : std::max(box.hi[k], l.hi[k]);
      }
      box.empty = false;
    }
  if (box.empty) return false;
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {corner & 1 ? box.hi[0] : box.lo[0], corner & 2 ? box.hi[1] : box.lo[1],
                         corner & 4 ? box.hi[2] : box.lo[2]};
    const double z = clip[2] * p[0] + clip[6] * p[1] + clip[10] * p[2] + clip[14];
    const double w = clip[3] * p[0] + clip[7] * p[1] + clip[11] * p[2] + clip[15];
    if (!(w > 0) || !(z > -w * (1 - 1e-6))) return false;
  }
  return true;
}

#define VEXA_LIST_KIND_DEFS(kind)                                                                      \
  int TVexaOGL::Is_ListName_##kind(const tag_DXF_LAYER* layer) {                                       \
    return layer ? Is_ListName(Chain(layer, kList##kind)) : 0;                                         \
  }                                                                                                    \
  uint32_t TVexaOGL::Get_ListName_##kind(tag_DXF_LAYER* layer, int keep) {                             \
    return layer ? Get_ListName(Chain(layer, kList##kind), keep) : 0;                                  \
  }                                                                                                    \
  void TVexaOGL::Do_CallList_##kind(const tag_DXF_LAYER* layer) {                                      \
    if (layer) Do_CallList(Chain(layer, kList##kind));                                                 \
  }
VEXA_LIST_KIND_DEFS(3D)
VEXA_LIST_KIND_DEFS(2D)
VEXA_LIST_KIND_DEFS(1D)
VEXA_LIST_KIND_DEFS(3M)
VEXA_LIST_KIND_DEFS(3U1)
VEXA_LIST_KIND_DEFS(3U2)
VEXA_LIST_KIND_DEFS(2S)
VEXA_LIST_KIND_DEFS(1S)
VEXA_LIST_KIND_DEFS(4P)
VEXA_LIST_KIND_DEFS(4NP)
VEXA_LIST_KIND_DEFS(3S)
VEXA_LIST_KIND_DEFS(4S)
#undef VEXA_LIST_KIND_DEFS

// Deletions; four of them also zero the counters of the lists they empty.
void TVexaOGL::Delete_ListName_3D(tag_DXF_LAYER* l) { Delete_ListName(Chain(l, kList3D)); }
void TVexaOGL::Delete_ListName_2D(tag_DXF_LAYER* l) { Delete_ListName(Chain(l, kList2D)); }
void TVexaOGL::Delete_ListName_1D(tag_DXF_LAYER* l) { Delete_ListName(Chain(l, kList1D)); }
void TVexaOGL::Delete_ListName_3M(tag_DXF_LAYER* l) { Delete_ListName(Chain(l, kList3M)); }
void TVexaOGL::Delete_ListName_3U1(tag_DXF_LAYER* l) { Delete_ListName(Chain(l, kList3U1)); }
void TVexaOGL::Delete_ListName_3U2(tag_DXF_LAYER* l) { Delete_ListName(Chain(l, kList3U2)); }
void TVexaOGL::Delete_ListName_3S(tag_DXF_LAYER* l) { Delete_ListName(Chain(l, kList3S)); }
void TVexaOGL::Delete_ListName_4S(tag_DXF_LAYER* l) { Delete_ListName(Chain(l, kList4S)); }
void TVexaOGL::Delete_ListName_2S(tag_DXF_LAYER* l) {
  if (!l) return;
  Delete_ListName(Chain(l, kList2S));
  l->oglCount2D = l->oglCount2S = 0;
}
void TVexaOGL::Delete_ListName_1S(tag_DXF_LAYER* l) {
  if (!l) return;
  Delete_ListName(Chain(l, kList1S));
  l->oglCount1D = l->oglCount1S = 0;
}
void TVexaOGL::Delete_ListName_4P(tag_DXF_LAYER* l) {
  if (!l) return;
  Delete_ListName(Chain(l, kList4P));
  l->oglCount4P = 0;
}
void TVexaOGL::Delete_ListName_4NP(tag_DXF_LAYER* l) {
  if (!l) return;
  Delete_ListName(Chain(l, kList4NP));
  l->oglCount4NP = 0;
}
void TVexaOGL::Delete_ListName_3M_3U1_3U2(tag_DXF_LAYER* l) {
  if (!l) return;
  Delete_ListName(Chain(l, kList3M));
  Delete_ListName(Chain(l, kList3U1));
  Delete_ListName(Chain(l, kList3U2));
  l->oglCount3D = l->oglCount3M = l->oglCount3U1 = l->oglCount3U2 = 0;
}

uint32_t TVexaOGL::Get_ListName_NewList(tag_DXF_LAYER* layer, int kind, int keep) {
  if (!layer || kind < kList3D || kind > kList4S) return 0;
  const uint32_t id = Get_ListName(Chain(layer, kind), keep);
  if (id) glNewList(id, listCompileMode);
  return id;
}

void TVexaOGL::Free_DisplayList(tag_DXF_LAYER* layer) {
  Forget_Changed_Faces(layer);
  if (!layer || !glSurface || !contextReady) return;
  if (!MakeCurrentForDrawing()) {
    if (!contextMessagesShown[kMsgFreeOne] && !vexa_->quietMode) {
      contextMessagesShown[kMsgFreeOne] = 1;
      Show_OGL_Message("No display context for free one display list.", "OpenGL Display");
    }
    return;
  }
  if (Is_ListName_3D(layer)) Delete_ListName_3D(layer);
  if (Is_ListName_2D(layer)) Delete_ListName_2D(layer);
  if (Is_ListName_1D(layer)) Delete_ListName_1D(layer);
  if (Is_ListName_3M(layer) || Is_ListName_3U1(layer) || Is_ListName_3U2(layer)) Delete_ListName_3M_3U1_3U2(layer);
  if (Is_ListName_2S(layer)) Delete_ListName_2S(layer);
  if (Is_ListName_1S(layer)) Delete_ListName_1S(layer);
  if (Is_ListName_4P(layer)) Delete_ListName_4P(layer);
  if (Is_ListName_4NP(layer)) Delete_ListName_4NP(layer);
  if (Is_ListName_3S(layer)) Delete_ListName_3S(layer);
  if (Is_ListName_4S(layer)) Delete_ListName_4S(layer);
}

void TVexaOGL::Free_Other_DisplayLists() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || !glSurface || !contextReady) return;
  if (!MakeCurrentForDrawing()) {
    Show_OGL_Message("No display context for free display lists.", "OpenGL Display");
    return;
  }
  for (uint32_t* id : {&m->gridList, &m->ghostList, &m->dragBoxList, &m->pickVertexList, &m->multiPickList,
                       &m->pickedLinesList, &m->addTriangleList, &m->measureLineList, &m->measureStartList,
                       &m->measureEndList, &m->obstructionList, &m->observerLineList, &m->observerVertexList})
    if (*id) glDeleteLists(*id, 1), *id = 0;
}

void TVexaOGL::Free_All_DisplayLists() {
  Forget_Changed_Faces(nullptr);
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || !glSurface || !contextReady) return;
  if (!MakeCurrentForDrawing()) {
    Show_OGL_Message("No display context for free display lists.", "OpenGL Display");
    return;
  }
  Free_Other_DisplayLists();
  for (tag_DXF_LAYER* l = m->toolMode == kToolBevels ? m->bevelLayers : m->firstLayer; l; l = l->next)
    Free_DisplayList(l);
}
