/*
 * Poses a jointed avatar frame by frame, and edits, steps through and plays its key frames. Two
 * stores hold the animation: the model's avActionStack has one record per frame with key flags,
 * links to neighbouring keys and the stage, and a layer's avFrames holds that layer's rotation and
 * translation. A working copy per layer and currentFrame live in the shared TAvAnimState. A change
 * normally runs from key flags to links, then to in-between values, the working copy and last
 * Av_Rotate_Nodes, which builds the joint matrices. Links must be fresh before in-betweens are
 * computed from them.
 */
#include "avatars/av_animation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "mainwindow/mainwindow_part.h"
#include "model/paged.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
TAvAnimState& Av_Anim_Of(TVexaBase& v) { return Av_State(v).anim; }

// Gives 0 also when a size is set but no stack exists, so after a failed allocation Av_Frame_Valid
// refuses every frame.
int Av_Capacity(TVexaBase& v) { return v.currentModel && v.currentModel->avActionStack ? v.currentModel->avActionStackSize : 0; }

bool Av_Frame_Valid(TVexaBase& v) {
  const int c = Av_Anim_Of(v).currentFrame;
  return c >= 0 && c < Av_Capacity(v);
}

tag_QUAT Av_Quat_Of(const double angles[3]) {
  const tag_EULERANGLES e{angles[0], angles[1], angles[2]};
  return TGeometryPart::EulerAngles_To_Quaternion(4, &e);
}

// A key's quaternion for interpolation: a record whose turn was never
// stored has a zero quaternion, which stands for its angles.
tag_QUAT* Av_Key_Quat(tag_QUAT* q, const double angles[3]) {
  // A rotation quaternion has length 1, so four exact zeros cannot be a real turn. The replacement
  // is written into the stored record, so later reads find it ready.
  if (q->x == 0 && q->y == 0 && q->z == 0 && q->w == 0) *q = Av_Quat_Of(angles);
  return q;
}

// The slerp of two stored keys at t, written as angles and quaternion.
void Av_Slerp_Into(tag_QUAT* qPrev, const double aPrev[3], tag_QUAT* qNext, const double aNext[3], double t,
                   double outAngles[3], tag_QUAT* outQuat) {
  Av_Key_Quat(qPrev, aPrev);
  Av_Key_Quat(qNext, aNext);
  TGeometryPart::Check_Before_Slerp(qPrev, qNext);
  tag_QUAT q{};
  TGeometryPart::Slerp_Quaternion(qPrev, qNext, t, &q);
  double m[4][4];
  TGeometryPart::Quaternion_To_Matrix(&q, m);
  // The angles are read back from the interpolated turn, so they describe the same rotation as
  // outQuat but need not be the numeric mean of the two keys' angles.
  const tag_EULERANGLES e = TGeometryPart::ZXY_Matrix_To_EulerAngles(m);
  outAngles[0] = e.x, outAngles[1] = e.y, outAngles[2] = e.z;
  *outQuat = q;
}

// Share of the way from prev to next: frame 12 between keys 10 and 20 gives 2/10 = 0.2. Equal
// links give 0, which avoids dividing by zero and selects the previous key's value.
double Av_Fraction(int at, int prev, int next) {
  return std::fabs(double(next - prev)) > 1e-6 ? double(at - prev) / double(next - prev) : 0.0;
}

// T(j + shift) · RY · RX · RZ · T(-j) with the stored angles.
void Av_Joint_Transform(const double angles[3], const double j[3], const double* shift, double out[4][4]) {
  double step[4][4];
  // Each product puts the new step on the left, so a point first moves with the joint to the
  // origin, then turns about Z, X and Y, and last moves back.
  TGeometryPart::Init_Set_Matrix_Translate(out, -j[0], -j[1], -j[2]);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(step, angles[2], kRotateTransposed);
  // The array out is operand and result at once, here and in the products below, so
  // Matrix_Multiply has to cope with overlapping arguments.
  TGeometryPart::Matrix_Multiply(out, step, out);
  TGeometryPart::Init_Set_Matrix_Rotate_X(step, angles[0], kRotateTransposed);
  TGeometryPart::Matrix_Multiply(out, step, out);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(step, angles[1], kRotateTransposed);
  TGeometryPart::Matrix_Multiply(out, step, out);
  // The shift is added only to the way back, so it moves the part without moving its pivot. With
  // zero angles, j = (1,0,0) and shift (0,0,2), the joint goes to the origin and ends at (1,0,2).
  double back[3] = {j[0], j[1], j[2]};
  if (shift)
    for (int k = 0; k < 3; ++k) back[k] += shift[k];
  TGeometryPart::Init_Set_Matrix_Translate(step, back[0], back[1], back[2]);
  TGeometryPart::Matrix_Multiply(out, step, out);
}

// The joint turn of the angles alone, about the origin.
void Av_Turn_Matrix(const double angles[3], double out[4][4]) {
  static const double kOrigin[3] = {0, 0, 0};
  Av_Joint_Transform(angles, kOrigin, nullptr, out);
}

// The field triple of a stage channel: key flag, previous and next.
struct AvStageFields {
  int32_t tag_AV_ACTION::*key;
  int32_t tag_AV_ACTION::*prev;
  int32_t tag_AV_ACTION::*next;
};
// Lets one routine serve several channels through member pointers. Location is judged by its X key
// alone, which is why the code that sets location keys changes the X and Y flags together.
AvStageFields Av_Fields_Of(TAvChannel c) {
  switch (c) {
    case kAvLocation: return {&tag_AV_ACTION::locationXKey, &tag_AV_ACTION::locationPrev, &tag_AV_ACTION::locationNext};
    case kAvAltitude: return {&tag_AV_ACTION::altitudeKey, &tag_AV_ACTION::altitudePrev, &tag_AV_ACTION::altitudeNext};
    case kAvFacing: return {&tag_AV_ACTION::facingKey, &tag_AV_ACTION::facingPrev, &tag_AV_ACTION::facingNext};
    default: return {&tag_AV_ACTION::jointKey, &tag_AV_ACTION::jointPrev, &tag_AV_ACTION::jointNext};
  }
}

// The stage holds six numbers: location X, Y and altitude, then the three facing angles. The view
// scale receives the first three only; facing reaches the model through the joint matrices in
// Av_Rotate_Nodes.
void Av_Stage_To_View(TVexaBase& v, const tag_AV_ACTION& a) {
  double* s = Av_Anim_Of(v).stage;
  s[0] = a.locationX, s[1] = a.locationY, s[2] = a.altitude;
  for (int k = 0; k < 3; ++k) s[3 + k] = a.facing[k];
  if (tag_VIEW_SCALE* vs = v.currentModel->currentViewScale)
    for (int k = 0; k < 3; ++k) vs->stageLocation[k] = s[k];
  v.View().stageDirty = 1;
}

bool Av_Whole_Number(const char* text, long long& out) {
  if (!text) return false;
  while (*text == ' ') ++text;
  if (!*text) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text, &end, 10);
  while (end && *end == ' ') ++end;
  // Halving the limits leaves room for arithmetic on the result: Av_Frame_Go subtracts 1, which
  // would overflow on LLONG_MIN itself.
  if (errno == ERANGE) out = out < 0 ? LLONG_MIN / 2 : LLONG_MAX / 2;  // saturate
  // The whole text must be used up: " 12 " is accepted, while "12a" stops at the letter and is
  // refused.
  return end && *end == 0;
}

// The tree layers in pre-order, as the pose passes walk them.
template <class F>
void Av_For_Tree_Layers(TVexaBase& v, F each) {
  // Layers that are in the model's list but not in the tree are not visited. With no tree the
  // callback never runs.
  TLayerTree* t = v.Layers().LayersTree();
  if (!t) return;
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data) each(n);
}
}  // namespace

// The range check lets callers pass a link without testing it first: -1 or a frame past the end
// gives null, which they read as "no such key". The stack is untyped in the model, hence the cast.
tag_AV_ACTION* Av_Action(TVexaBase& v, int frame) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m || !m->avActionStack || frame < 0 || frame >= m->avActionStackSize) return nullptr;
  return static_cast<tag_AV_ACTION*>(m->avActionStack) + frame;
}

tag_AV_FRAME* Av_Frame_Of(tag_DXF_LAYER* layer, int frame) {
  if (!layer || !layer->avFrames || frame < 0 || frame >= layer->avFrameCount) return nullptr;
  return static_cast<tag_AV_FRAME*>(layer->avFrames) + frame;
}

// Does not look at locationYKey; a caller that must also catch frames with only that flag tests it
// separately, as Av_Animation_Frames does.
bool Av_Is_Any_Key(const tag_AV_ACTION& a) { return a.jointKey || a.locationXKey || a.altitudeKey || a.facingKey; }

void Av_Turn_With_Facing(const double facing[3], const double joint[3], double out[3]) {
  double f[4][4], j[4][4], both[4][4], turned[4][4];
  Av_Turn_Matrix(facing, f);
  Av_Turn_Matrix(joint, j);
  // Facing stands on the left because Av_Rotate_Nodes also applies it outside the joint turns.
  // With a zero facing the product is just the joint's own turn.
  TGeometryPart::Matrix_Multiply(both, f, j);
  // The joint turn's angles are those of its transpose taken in Y, X, Z order.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) turned[r][c] = both[c][r];
  const tag_EULERANGLES e = TGeometryPart::YXZ_Matrix_To_EulerAngles(turned);
  out[0] = e.x, out[1] = e.y, out[2] = e.z;
}

// Counts frames up to the last key, not the allocated size: with the last key at index 41 the
// result is 42. It is 0 when nothing is keyed or the tree's first layer has no frames.
int Av_Animation_Frames(TVexaBase& v) {
  const tag_OBJECT_DATA* m = v.currentModel;
  if (!m || !m->avActionStack || m->avActionStackSize <= 0) return 0;
  TLayerTreeNode* node = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
  const tag_DXF_LAYER* first = node ? v.Layers().aka_Get_Layer_From_Node_Data(node) : nullptr;
  if (!first || !first->avFrames || first->avFrameCount <= 0) return 0;
  const auto* actions = static_cast<const tag_AV_ACTION*>(m->avActionStack);
  for (int i = m->avActionStackSize - 1; i >= 0; --i)
    if (Av_Is_Any_Key(actions[i]) || actions[i].locationYKey) return i + 1;
  return 0;
}

// ---- pose ----------------------------------------------------------------------------------

void Av_Transfer_Rotation_To_Frame(TVexaBase& v, tag_DXF_LAYER* layer) {
  // Stores the working pose into the current frame, whether or not that frame is a key. On a frame
  // that is no joint key, the next Av_Move_Frame_Rotations replaces it.
  if (!layer || !Av_Frame_Valid(v)) return;
  tag_AV_FRAME* f = Av_Frame_Of(layer, Av_Anim_Of(v).currentFrame);
  if (!f) return;
  const TAvWorking& w = Av_Anim_Of(v).working[layer];
  std::memcpy(f->rotation, w.rotation, sizeof f->rotation);
  // Slerps read the quaternion and not the angles, so it has to be rebuilt whenever the angles are
  // stored.
  f->rotationQuat = Av_Quat_Of(f->rotation);
  std::memcpy(f->translation, w.translation, sizeof f->translation);
}

void Av_Transfer_Rotation_To_Layer(TVexaBase& v, tag_DXF_LAYER* layer) {
  // The opposite direction of Av_Transfer_Rotation_To_Frame. Edits start from the working copy, so
  // it must be reloaded whenever the current frame changes, or the next edit would store the
  // former frame's pose here.
  if (!layer || !Av_Frame_Valid(v)) return;
  const tag_AV_FRAME* f = Av_Frame_Of(layer, Av_Anim_Of(v).currentFrame);
  if (!f) return;
  TAvWorking& w = Av_Anim_Of(v).working[layer];
  std::memcpy(w.rotation, f->rotation, sizeof w.rotation);
  std::memcpy(w.translation, f->translation, sizeof w.translation);
}

// Walks the model's flat layer list instead of the tree, so layers without a tree node are
// reloaded too.
void Av_Transfer_Rotations_To_All_Layers(TVexaBase& v) {
  if (!v.currentModel) return;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) Av_Transfer_Rotation_To_Layer(v, l);
}

// Rebuilds each tree layer's jointMatrix from the current frame's stored records, not from the
// working copy. An edit therefore has to go through Av_Transfer_Rotation_To_Frame before it shows.
void Av_Rotate_Nodes(TVexaBase& v, bool withFacing) {
  tag_OBJECT_DATA* m = v.currentModel;
  TLayerTree* t = m ? v.Layers().LayersTree() : nullptr;
  if (!t || !Av_Frame_Valid(v)) return;
  const int c = Av_Anim_Of(v).currentFrame;
  const tag_AV_ACTION* a = Av_Action(v, c);
  double facing[4][4];
  TGeometryPart::Init_Set_Matrix_Translate(facing, 0, 0, 0);
  TLayerTreeNode* first = t->GetFirstNode();
  // The whole figure faces about the joint of the tree's first layer. Without facing, or without
  // such a layer, the matrix stays the identity set above.
  if (withFacing && first && first->data) Av_Joint_Transform(a->facing, first->data->jointValues, nullptr, facing);
  // Each part's own joint transform first; the walk to the root needs them all.
  std::unordered_map<const tag_DXF_LAYER*, std::array<double, 16>> own;
  Av_For_Tree_Layers(v, [&](TLayerTreeNode* n) {
    const tag_AV_FRAME* f = Av_Frame_Of(n->data, c);
    static const double kZero[3] = {};
    double j[4][4];
    // A layer with no record for this frame gets zero angles and no shift, which makes its own
    // transform the identity, so it simply follows its parents.
    Av_Joint_Transform(f ? f->rotation : kZero, n->data->jointValues, f ? f->translation : nullptr, j);
    std::memcpy(own[n->data].data(), j, sizeof j);
  });
  Av_For_Tree_Layers(v, [&](TLayerTreeNode* n) {
    double w[4][4], step[4][4];
    TGeometryPart::Init_Set_Matrix_Translate(w, 0, 0, 0);
    // Climbing to the root puts each ancestor on the left. For a hand under an arm under a body
    // the result is body · arm · hand, and facing then goes in front of all three. Nodes without a
    // layer add nothing.
    for (TLayerTreeNode* p = n; p; p = p->parent) {
      if (!p->data) continue;
      std::memcpy(step, own[p->data].data(), sizeof step);
      TGeometryPart::Matrix_Multiply(w, step, w);
    }
    TGeometryPart::Matrix_Multiply(n->data->jointMatrix, facing, w);
  });
  m->displayListsDirty = 1;
  v.View().aka_Init_FastProjections();
  // Has to come last, since pinning measures the joint matrices just built. Av_Do_Pin_To_Floor
  // must not call back into this function, or the two would recurse.
  if (a->autoPinToFloor) Av_Do_Pin_To_Floor(v);
}

void Av_Move_Frame_Rotations(TVexaBase& v) {
  if (!Av_Frame_Valid(v)) return;
  const int c = Av_Anim_Of(v).currentFrame;
  Av_Set_Stage_Inbetween(v, c);
  const tag_AV_ACTION* a = Av_Action(v, c);
  Av_For_Tree_Layers(v, [&](TLayerTreeNode* n) {
    tag_DXF_LAYER* l = n->data;
    tag_AV_FRAME* f = Av_Frame_Of(l, c);
    if (!f) return;
    // Key frames keep their stored pose; the others are recomputed from the two linked keys,
    // rotation by slerp and translation in a straight line.
    if (!a->jointKey) {
      tag_AV_FRAME* p = Av_Frame_Of(l, a->jointPrev);
      tag_AV_FRAME* x = Av_Frame_Of(l, a->jointNext);
      if (p && x) {
        tag_QUAT q{};
        Av_Slerp_Into(&p->rotationQuat, p->rotation, &x->rotationQuat, x->rotation,
                      double(c - a->jointPrev) / double(a->jointNext - a->jointPrev), f->rotation, &q);
        const double u = Av_Fraction(c, a->jointPrev, a->jointNext);
        for (int k = 0; k < 3; ++k) f->translation[k] = p->translation[k] + (x->translation[k] - p->translation[k]) * u;
      } else if (p || x) {
        // Before the first key or after the last one there is a single neighbour, and its pose is
        // held unchanged. With no joint key at all the record is cleared to zero.
        const tag_AV_FRAME* from = p ? p : x;
        std::memcpy(f->rotation, from->rotation, sizeof f->rotation);
        std::memcpy(f->translation, from->translation, sizeof f->translation);
      } else {
        *f = tag_AV_FRAME{};
      }
      // Makes the quaternion follow the final angles, whichever case above produced them.
      f->rotationQuat = Av_Quat_Of(f->rotation);
    }
    Av_Transfer_Rotation_To_Layer(v, l);
  });
}

void Av_Set_All_Frames(TVexaBase& v, int upTo) {
  if (!v.currentModel) return;
  if (upTo < 0) upTo = v.currentModel->avFrameTotal;
  if (upTo > Av_Capacity(v)) upTo = Av_Capacity(v);
  TAvAnimState& s = Av_Anim_Of(v);
  // The shared currentFrame is itself the loop counter and is left at upTo, which may lie past the
  // last valid frame. A caller has to save and restore it, as Av_Play_Start does.
  for (s.currentFrame = 0; s.currentFrame < upTo; ++s.currentFrame) Av_Move_Frame_Rotations(v);
}

void Av_Set_Keyframe_Pointers(TVexaBase& v, int equalise) {
  if (!v.currentModel || !v.currentModel->avActionStack) return;
  // Without equalise only the links are rebuilt, and in-between values wait for a later call. With
  // it, frames that have one location key get both, which can create new keys, so a second pass
  // links and fills again.
  for (int pass = 0; pass < (equalise ? 2 : 1); ++pass) {
    v.Avatars().Set_avKeyframePointers();
    if (!equalise) break;
    const int cap = Av_Capacity(v);
    for (int k = 0; k < cap; ++k) Av_Set_Stage_Inbetween(v, k);
    for (int k = 0; k < cap; ++k) {
      tag_AV_ACTION* a = Av_Action(v, k);
      if (a->locationXKey || a->locationYKey) a->locationXKey = a->locationYKey = 1;
    }
  }
}

// Shown angles are the stored ones with the sign turned: 30 shown is kept as -30. Only the working
// copy changes here, so the caller still has to transfer it to the frame and rotate the nodes.
void Av_Set_Shown_Rotation(TVexaBase& v, tag_DXF_LAYER* layer, int axis, double shown) {
  if (!layer || axis < 0 || axis > 2) return;
  Av_Anim_Of(v).working[layer].rotation[axis] = TGeometryPart::Check_Angle(-shown);
}

void Av_Rotate_Joint_Change(TVexaBase& v, tag_DXF_LAYER* layer, int axis, double delta, bool rotate) {
  if (!layer || axis < 0 || axis > 2) return;
  TAvWorking& w = Av_Anim_Of(v).working[layer];
  double d[3] = {0, 0, 0};
  d[axis] = delta;
  if (!v.Ui().worldAxes) {
    // The delta is in the shown sense and is therefore subtracted: a stored -30 with delta 10
    // becomes -40, which reads as 40.
    if (rotate) w.rotation[axis] = TGeometryPart::Check_Angle(w.rotation[axis] - delta);
    else w.translation[axis] += delta;
  } else if (rotate && delta != 0) {
    // The view service turns a layer's adjust angles, which read in the shown
    // sense (minus the stored one); the adjust tool's own angles are kept.
    double kept[3];
    // The edit service works on the active layer's adjustRotate, so both are borrowed for the call
    // and put back afterwards. Angles go in negated and come out negated again, to change between
    // shown and stored sense.
    std::memcpy(kept, layer->adjustRotate, sizeof kept);
    tag_DXF_LAYER*& active = v.AreaUi().activeLayer;
    tag_DXF_LAYER* wasActive = active;
    active = layer;
    for (int k = 0; k < 3; ++k) layer->adjustRotate[k] = -w.rotation[k];
    v.Edit().Determine_World_Rotate_Angles(d[0], d[1], d[2]);
    for (int k = 0; k < 3; ++k) w.rotation[k] = TGeometryPart::Check_Angle(-layer->adjustRotate[k]);
    std::memcpy(layer->adjustRotate, kept, sizeof kept);
    active = wasActive;
  } else if (!rotate) {
    // The deltas pass through the edit service before they are added, so one axis of world
    // movement can end up spread over all three components of the translation.
    if (delta != 0) v.Edit().Adjust_Translation_Deltas(d[0], d[1], d[2]);
    for (int k = 0; k < 3; ++k) w.translation[k] += d[k];
  }
  Av_Transfer_Rotation_To_Frame(v, layer);
  Av_Rotate_Nodes(v, true);
}

void Av_Make_Joints_Permanent(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m) return;
  // The matrices must match the current pose before they are applied to the vertices, and the
  // angles may be cleared only after that, or the pose would be lost. The bounds, centre and pivot
  // are then taken from the changed vertices.
  Av_Rotate_Nodes(v, true);
  Av_Use_Joint_Matrix_To_Change_Verts(v);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    TAvWorking& w = Av_Anim_Of(v).working[l];
    w = TAvWorking{};
    Av_Transfer_Rotation_To_Frame(v, l);
  }
  v.Geometry().Calculate_dwgDXF_Min_Max();
  v.Geometry().Set_objCenterPoint();
  v.Geometry().Set_objPivotPoint_To_objCenterPoint();
  Av_Rotate_Nodes(v, true);
}

// A null layer means all of them. Only the current frame is changed; the part not chosen, rotation
// or translation, is written back with its working value.
void Av_Zero_Joints(TVexaBase& v, tag_DXF_LAYER* layer, bool rotations, bool translations) {
  if (!v.currentModel) return;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    if (layer && l != layer) continue;
    TAvWorking& w = Av_Anim_Of(v).working[l];
    if (rotations) std::memset(w.rotation, 0, sizeof w.rotation);
    if (translations) std::memset(w.translation, 0, sizeof w.translation);
    Av_Transfer_Rotation_To_Frame(v, l);
  }
  Av_Rotate_Nodes(v, true);
}

// ---- key frames ----------------------------------------------------------------------------

void Av_Set_Stage_Inbetween(TVexaBase& v, int f) {
  tag_AV_ACTION* a = Av_Action(v, f);
  if (!a) return;
  auto lerp = [&](TAvChannel ch, double tag_AV_ACTION::*value) {
    const AvStageFields fl = Av_Fields_Of(ch);
    // A key keeps its own value. Otherwise, with altitude 0 at frame 10 and 5 at frame 20, frame
    // 12 gets 0 + 5 * 0.2 = 1. With one neighbour its value is held, and with none the result is
    // 0.
    if (a->*fl.key) return;
    const tag_AV_ACTION* p = Av_Action(v, a->*fl.prev);
    const tag_AV_ACTION* n = Av_Action(v, a->*fl.next);
    if (p && n)
      a->*value = p->*value + (n->*value - p->*value) * Av_Fraction(f, a->*fl.prev, a->*fl.next);
    else
      a->*value = p ? p->*value : n ? n->*value : 0.0;
  };
  lerp(kAvLocation, &tag_AV_ACTION::locationX);
  lerp(kAvLocation, &tag_AV_ACTION::locationY);
  lerp(kAvAltitude, &tag_AV_ACTION::altitude);
  if (!a->facingKey) {
    tag_AV_ACTION* p = Av_Action(v, a->facingPrev);
    tag_AV_ACTION* n = Av_Action(v, a->facingNext);
    if (p && n) {
      Av_Slerp_Into(&p->facingQuat, p->facing, &n->facingQuat, n->facing,
                    Av_Fraction(f, a->facingPrev, a->facingNext), a->facing, &a->facingQuat);
    } else {
      const tag_AV_ACTION* from = p ? p : n;
      for (int k = 0; k < 3; ++k) a->facing[k] = from ? from->facing[k] : 0.0;
      a->facingQuat = Av_Quat_Of(a->facing);
    }
  }
  // This happens for whatever frame was passed, not just the current one. After a loop over many
  // frames the view holds the last of them, so the caller must run this once more for the current
  // frame.
  Av_Stage_To_View(v, *a);
}

void Av_Toggle_Keyframe(TVexaBase& v, TAvChannel channel) {
  tag_AV_ACTION* a = Av_Action(v, Av_Anim_Of(v).currentFrame);
  if (a) {
    switch (channel) {
      case kAvJoint: a->jointKey = !a->jointKey; break;
      case kAvLocation:
        a->locationXKey = !a->locationXKey;
        a->locationYKey = !a->locationYKey;
        break;
      case kAvAltitude:
        a->altitudeKey = !a->altitudeKey;
        // Auto pin must go off together with the key. Otherwise the Av_Rotate_Nodes call at the
        // end would pin the model again and set the altitude key straight back.
        if (!a->altitudeKey) a->autoPinToFloor = 0;
        break;
      case kAvFacing: a->facingKey = !a->facingKey; break;
    }
    // Stage frames follow at once, from the links as they stood.
    if (channel != kAvJoint)
      for (int k = 0; k < Av_Capacity(v); ++k) Av_Set_Stage_Inbetween(v, k);
  }
  // The flags have changed, so links are rebuilt before the current frame's stage is worked out
  // again. This also brings the view back to the current frame after the loop above.
  Av_Set_Keyframe_Pointers(v, 0);
  if (Av_Frame_Valid(v)) Av_Set_Stage_Inbetween(v, Av_Anim_Of(v).currentFrame);
  Av_Transfer_Rotations_To_All_Layers(v);
  Av_Rotate_Nodes(v, true);
}

// The layer and translation arguments matter only for the joint channel, where a null layer means
// all of them and translation chooses between copying the shift and copying the turn.
void Av_Copy_Keyframe(TVexaBase& v, TAvChannel channel, bool toEnd, tag_DXF_LAYER* layer, bool translation) {
  tag_OBJECT_DATA* m = v.currentModel;
  const int c = Av_Anim_Of(v).currentFrame;
  tag_AV_ACTION* a = Av_Action(v, c);
  if (!a) return;
  const AvStageFields fl = Av_Fields_Of(channel);
  // Target frames: the next key frame of the channel, or every later one in use.
  auto copyTo = [&](int i) {
    tag_AV_ACTION* to = Av_Action(v, i);
    if (!to) return;
    switch (channel) {
      case kAvJoint:
        for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
          if (layer && l != layer) continue;
          const tag_AV_FRAME* from = Av_Frame_Of(l, c);
          tag_AV_FRAME* into = Av_Frame_Of(l, i);
          if (!from || !into) continue;
          if (translation) {
            std::memcpy(into->translation, from->translation, sizeof into->translation);
          } else {
            std::memcpy(into->rotation, from->rotation, sizeof into->rotation);
            // The quaternion travels with the angles, because later slerps from the target key
            // read it first.
            into->rotationQuat = from->rotationQuat;
          }
        }
        break;
      case kAvLocation: to->locationX = a->locationX, to->locationY = a->locationY; break;
      case kAvAltitude: to->altitude = a->altitude; break;
      case kAvFacing:
        std::memcpy(to->facing, a->facing, sizeof to->facing);
        to->facingQuat = a->facingQuat;
        break;
    }
  };
  if (channel == kAvJoint && c == m->avFrameTotal) return;
  if (!toEnd) {
    // If there is no later key, the link names no valid frame and copyTo returns without writing.
    copyTo(a->*fl.next);
    return;
  }
  // Frames that are no keys are passed over, since their values come from the keys anyway. With
  // keys at 9 and 15, 20 frames in use and the current frame at 4, frames 9 and 15 are written.
  for (int i = c + 1; i < m->avFrameTotal; ++i)
    if (Av_Action(v, i)->*fl.key) copyTo(i);
}

void Av_Calc_From_Neighbours(TVexaBase& v, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = v.currentModel;
  const int c = Av_Anim_Of(v).currentFrame;
  const tag_AV_ACTION* a = Av_Action(v, c);
  // Both neighbours are required here; there is no holding of a single key as in
  // Av_Move_Frame_Rotations. The frame's own key flag is not tested, so a key can be given the
  // pose between its neighbours.
  if (!a || c == m->avFrameTotal || a->jointPrev < 0 || a->jointNext < 0) return;
  const double t = double(c - a->jointPrev) / double(a->jointNext - a->jointPrev);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (layer && l != layer) continue;
    tag_AV_FRAME* f = Av_Frame_Of(l, c);
    tag_AV_FRAME* p = Av_Frame_Of(l, a->jointPrev);
    tag_AV_FRAME* n = Av_Frame_Of(l, a->jointNext);
    if (!f || !p || !n) continue;
    // Only the turn is replaced. The frame's translation stays, and the transfer below copies both
    // into the working pose.
    Av_Slerp_Into(&p->rotationQuat, p->rotation, &n->rotationQuat, n->rotation, t, f->rotation, &f->rotationQuat);
    Av_Transfer_Rotation_To_Layer(v, l);
  }
  Av_Rotate_Nodes(v, true);
}

// ---- stage ---------------------------------------------------------------------------------

void Av_Set_Stage_Value(TVexaBase& v, int which, double value, bool add) {
  // Selects location X, location Y or altitude for 0, 1 and 2. With add the value is a step from a
  // drag; without it the value is absolute and is shown as given, with no in-betweening here.
  tag_AV_ACTION* a = Av_Action(v, Av_Anim_Of(v).currentFrame);
  if (!a || which < 0 || which > 2) return;
  double* field = which == 0 ? &a->locationX : which == 1 ? &a->locationY : &a->altitude;
  *field = add ? *field + value : value;
  // A drag on a frame that is no key of the channel is in-betweened away at once.
  if (add) Av_Set_Stage_Inbetween(v, Av_Anim_Of(v).currentFrame);
  else Av_Stage_To_View(v, *a);
}

void Av_Set_Facing(TVexaBase& v, int axis, double value, bool add) {
  tag_AV_ACTION* a = Av_Action(v, Av_Anim_Of(v).currentFrame);
  if (!a || axis < 0 || axis > 2) return;
  a->facing[axis] = TGeometryPart::Check_Angle(add ? a->facing[axis] + value : value);
  a->facingQuat = Av_Quat_Of(a->facing);
  Av_Rotate_Nodes(v, true);
  // On a frame that is no facing key this computes facing again from the neighbouring keys, so an
  // entered value lasts only on a key frame.
  Av_Set_Stage_Inbetween(v, Av_Anim_Of(v).currentFrame);
}

bool Av_Do_Pin_To_Floor(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  const int c = Av_Anim_Of(v).currentFrame;
  tag_AV_ACTION* a = Av_Action(v, c);
  // Refused in any other mode, so the Av_Rotate_Nodes calls made during playback do not create
  // keys or change altitudes.
  if (!a || m->avMode != kAvFrame) return false;
  // The altitude about to be set would be in-betweened away on a frame without the key. Setting
  // the flag changes the key sequence, so the links are rebuilt at once.
  if (!a->altitudeKey) {
    a->altitudeKey = 1;
    Av_Set_Keyframe_Pointers(v, 0);
    Av_Set_Stage_Inbetween(v, c);
  }
  a->pinnedToFloor = 1;
  // Heights are taken from the posed model itself, so the view's state and
  // tilt play no part.
  bool any = false;
  double lowest = 0;
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) {
    // A pin layer restricts the search to its own faces, so the figure can stand on one chosen
    // part even if another reaches lower.
    if (!d->layer || (a->pinLayer && d->layer != a->pinLayer)) continue;
    const double(*w)[4] = d->layer->jointMatrix;
    for (int i = 0; i < d->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(d->vertexs, i);
      if (!p) continue;
      // Only the height is needed, so just the third row of the matrix is applied to the vertex,
      // with its translation in the last column.
      const double z = w[2][0] * p->x + w[2][1] * p->y + w[2][2] * p->z + w[2][3];
      if (!any || z < lowest) lowest = z;
      any = true;
    }
  }
  // Moves the lowest posed point to the model's original bottom: with modelMin at 0 and the lowest
  // point at -1.5, the altitude becomes 1.5. The comparison with the shown stage avoids marking
  // the view dirty for no real change.
  const double altitude = m->modelMin[2] - lowest;
  if (std::fabs(altitude - Av_Anim_Of(v).stage[2]) > 1e-12) {
    a->altitude = altitude;
    Av_Stage_To_View(v, *a);
  }
  return true;
}

// Turning it on pins straight away; turning it off leaves the altitude and its key as they are.
void Av_Set_Auto_Pin(TVexaBase& v, bool on) {
  tag_AV_ACTION* a = Av_Action(v, Av_Anim_Of(v).currentFrame);
  if (!a) return;
  a->autoPinToFloor = on;
  if (on) Av_Do_Pin_To_Floor(v);
}

// A null layer means that the whole model is measured. The choice belongs to the current frame's
// record, so other frames keep theirs.
void Av_Set_Pin_Layer(TVexaBase& v, tag_DXF_LAYER* layer) {
  tag_AV_ACTION* a = Av_Action(v, Av_Anim_Of(v).currentFrame);
  if (!a) return;
  a->pinLayer = layer;
  if (a->autoPinToFloor) Av_Do_Pin_To_Floor(v);
}

// ---- frames --------------------------------------------------------------------------------

void Av_Frame_Refresh(TVexaBase& v, bool relink) {
  // Relinking comes first because the in-betweens below read the links. It is needed after frames
  // were inserted, deleted or copied, while plain stepping leaves the links valid and passes
  // false.
  if (relink) Av_Set_Keyframe_Pointers(v, 0);
  Av_Move_Frame_Rotations(v);
  Av_Transfer_Rotations_To_All_Layers(v);
  if (Av_Frame_Valid(v)) Av_Set_Stage_Inbetween(v, Av_Anim_Of(v).currentFrame);
  v.avatarFrame = Av_Anim_Of(v).currentFrame;
  Av_Rotate_Nodes(v, true);
}

void Av_Frame_Start(TVexaBase& v) {
  if (!Av_Capacity(v)) return;
  if (Av_Anim_Of(v).currentFrame > 0) {
    Av_Anim_Of(v).currentFrame = 0;
    Av_Frame_Refresh(v, false);
  }
}

void Av_Frame_End(TVexaBase& v) {
  const int cap = Av_Capacity(v);
  if (!cap) return;
  // Searches back for the last key of any channel. If there is none, the current frame stays and
  // is merely refreshed.
  for (int k = cap - 1; k >= 0; --k)
    if (Av_Is_Any_Key(*Av_Action(v, k))) {
      Av_Anim_Of(v).currentFrame = k;
      break;
    }
  Av_Frame_Refresh(v, false);
}

void Av_Frame_Step(TVexaBase& v, int direction) {
  TAvAnimState& s = Av_Anim_Of(v);
  const int cap = Av_Capacity(v);
  if (!cap || s.currentFrame >= cap) return;
  auto wanted = [&](const tag_AV_ACTION& a) {
    // Shift limits stepping to joint keys and Ctrl to altitude keys; Shift wins when both are
    // held.
    if (v.MainWindow().avatarShiftHeld) return a.jointKey != 0;
    if (v.MainWindow().avatarCtrlHeld) return a.altitudeKey != 0;
    return Av_Is_Any_Key(a);
  };
  if (v.MainWindow().avatarShiftHeld || v.MainWindow().avatarCtrlHeld || s.keyframesOnly) {
    // Expects direction to be 1 or -1, since with 0 the loop would never advance. With keys at 3,
    // 9 and 14, a forward step from 9 goes to 14; if no key lies that way the frame stays.
    for (int k = s.currentFrame + direction; k >= 0 && k < cap; k += direction)
      if (wanted(*Av_Action(v, k))) {
        s.currentFrame = k;
        break;
      }
  } else if (direction > 0 ? s.currentFrame < cap - 1 : s.currentFrame > 0) {
    s.currentFrame += direction;
  }
  Av_Frame_Refresh(v, false);
}

bool Av_Frame_Go(TVexaBase& v, const char* typed) {
  long long n = 0;
  return Av_Capacity(v) && Av_Whole_Number(typed, n) && Av_Frame_Go(v, n);
}

bool Av_Frame_Go(TVexaBase& v, long long n) {
  const int cap = Av_Capacity(v);
  if (!cap) return false;
  TAvAnimState& s = Av_Anim_Of(v);
  // Typed frame numbers start at 1: 12 means index 11. Zero and negative numbers go to the first
  // frame, numbers past the end to the last allocated one.
  long long at = n - 1;
  if (at < 0) at = 0;
  if (at > cap - 1) at = cap - 1;
  if (at == s.currentFrame) return true;
  s.currentFrame = int(at);
  Av_Frame_Refresh(v, true);
  return true;
}

void Av_Frame_Insert(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Av_Capacity(v)) return;
  // One slot beyond the frames in use must stay free: with 300 slots, a total of 299 asks for more
  // room. The test is repeated because the resize may fail, and then nothing is inserted.
  if (m->avFrameTotal >= m->avActionStackSize - 1) {
    v.Avatars().Resize_AvatarFrames(0);
    if (m->avFrameTotal >= m->avActionStackSize - 1) return;
  }
  v.Avatars().Insert_AvatarFrame(Av_Anim_Of(v).currentFrame, 1);
  Av_Frame_Refresh(v, true);
}

void Av_Frame_Add(TVexaBase& v) {
  if (!Av_Capacity(v)) return;
  v.Avatars().Resize_AvatarFrames(0);
  v.Avatars().CheckAll_avActionStack();
}

void Av_Delete_Frame_Range(TVexaBase& v, int first, int last) {
  if (!Av_Capacity(v)) return;
  v.Avatars().Delete_AvatarFrame(first, last);
  Av_Frame_Refresh(v, true);
}

bool Av_Copy_Range(TVexaBase& v, int from, int to) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Av_Capacity(v)) return false;
  const int total = m->avFrameTotal, c = Av_Anim_Of(v).currentFrame;
  if (from < 1 || from > total || to < from || to > total) return false;
  // Both bounds are inclusive and count from 1, so the current index is raised by 1 to compare. A
  // range that contains the current frame is refused, because the copy goes to that very position.
  if (from <= c + 1 && c + 1 <= to) return false;
  const int n = to - from + 1;
  if (int64_t(total) + n > m->avActionStackSize) {
    // Rounds the shortage up to whole blocks of 300. With 250 frames in use, 100 to copy and 300
    // slots, 50 are missing, and (50 + 299) / 300 = 1 block gives 600. The 64-bit sums keep large
    // counts from overflowing before the INT_MAX test.
    const int64_t blocks = (int64_t(total) + n - m->avActionStackSize + 299) / 300;
    const int64_t grown = m->avActionStackSize + blocks * 300;
    if (grown > INT_MAX) return false;
    v.Avatars().Resize_AvatarFrames(int(grown));
    // The size is read again to learn whether the resize worked; CopyFrameRange runs only when
    // there is room for the copied frames.
    if (m->avActionStackSize < grown) return false;
  }
  v.Avatars().CopyFrameRange(c, from - 1, to - 1);
  Av_Frame_Refresh(v, true);
  return true;
}

bool Av_New_Animation_Stores(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m) return false;
  if (!m->avActionStack) {
    m->avActionStackSize = 300;
    v.Avatars().Alloc_AvatarFrames();
    // Errors and an abort left from before or from the allocation are cleared; success is judged
    // by the stack pointer alone.
    v.errorCount = 0;
    v.viewAbort = 0;
  }
  return m->avActionStack != nullptr;
}

void Av_New_Animation(TVexaBase& v, bool confirmed) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m || !m->avActionStack) return;
  TAvAnimState& s = Av_Anim_Of(v);
  if (confirmed) {
    std::memset(m->avActionStack, 0, size_t(m->avActionStackSize) * sizeof(tag_AV_ACTION));
    // Zeroed links would all name frame 0, which is a valid index, so they have to be rebuilt
    // before anything is in-betweened.
    Av_Set_Keyframe_Pointers(v, 0);
    if (s.rotateJointsMode)
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) std::memset(s.working[l].rotation, 0, sizeof(double) * 3);
    s.currentFrame = 0;
    Av_Set_Stage_Inbetween(v, 0);
    Av_Rotate_Nodes(v, true);
  }
  // Done even without confirmation: the action records then survive, but no frame counts as in use
  // until the total grows again.
  m->avFrameTotal = 0;
  s.currentFrame = 0;
  v.avatarFrame = 0;
  // A new animation comes from no SEQ file.
  m->avSeqFileName[0] = 0;
}

// ---- playback ------------------------------------------------------------------------------

bool Av_Playing(TVexaBase& v) { return v.currentModel && v.currentModel->avMode == kAvPlaying; }

bool Av_Play_Start(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  TAvAnimState& s = Av_Anim_Of(v);
  if (!m || !m->avActionStack || m->avFrameTotal < 2 || Av_Playing(v)) return false;
  v.errorCount = 0;
  v.viewAbort = 0;
  s.abortRequest = 0;
  // With other avatars shown, frames run to the end of the longest one, so
  // a playback that ends at it reaches it; shorter ones hold the pose of
  // their last key frame meanwhile.
  int longest = m->avFrameTotal;
  if (v.multiAvatars)
    for (int i = 0; i < v.workAreaCount; ++i) {
      const tag_OBJECT_DATA& w = v.workAreas[i];
      if (&w != m && w.firstDXF && w.avActionStack && w.avFrameTotal > longest) longest = w.avFrameTotal;
    }
  // Frames are looked up in this model's own stack, so the length borrowed from a longer avatar is
  // cut to its size.
  s.playTotal = std::min(longest, m->avActionStackSize);
  s.playStartFrame = s.currentFrame;
  // Fills the in-betweens of all frames in advance, because Av_Play_Frame does not interpolate
  // joints while running. The call moves currentFrame, hence the saving before and the restoring
  // after it.
  Av_Set_All_Frames(v, s.playTotal);
  s.currentFrame = s.playStartFrame;
  if (s.playFromFirst) {
    s.currentFrame = 0;
    s.playEndFrame = s.playTotal - 1;
    s.playWrapped = 1;
  } else {
    // Starting in the middle plays to the end and then round to the frame before the start: with
    // 20 frames and start 5 it runs 5 to 19, then 0 to 4. playWrapped stays 0 until the jump to 0,
    // so frame 5 is not taken as past the end.
    s.playEndFrame = s.currentFrame > 0 ? s.currentFrame - 1 : s.playTotal - 1;
    s.playWrapped = s.currentFrame == 0;
  }
  // A longer avatar replaces the round trip by a straight run. With 30 frames to play and start 5,
  // it runs 5 to 29 and ends there.
  if (s.playTotal > m->avFrameTotal && s.playTotal - 1 > s.playEndFrame) {
    s.playEndFrame = s.playTotal - 1;
    s.playWrapped = 1;
  }
  // Av_Play_Frame advances before it draws, so the start lies one back; with a step of 1 the first
  // frame drawn is the start frame itself.
  s.currentFrame -= 1;
  m->avMode = kAvPlaying;
  Av_Play_Frame(v);
  return true;
}

// Advances and draws one frame, then returns its index, or -1 if nothing was drawn. The loop goes
// round a second time only to wind up after the last frame, and that call still returns the frame
// it drew.
int Av_Play_Frame(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  TAvAnimState& s = Av_Anim_Of(v);
  if (!m || !m->avActionStack || m->avFrameTotal < 2 || s.currentFrame >= m->avActionStackSize) {
    s.abortRequest = 1;
    if (m && m->avMode == kAvPlaying) m->avMode = kAvFrame;
    return -1;
  }
  int drawn = -1;
  for (;;) {
    if (!s.abortRequest) s.currentFrame += s.frameStep;
    // A stopped run that had begun at the first frame returns to where the user was before
    // playing. In other cases an early stop keeps the frame that was reached.
    if (s.abortRequest && !s.playLoop && s.playFromFirst) {
      s.currentFrame = s.playStartFrame;
    } else if (s.currentFrame >= s.playTotal) {
      // Past the last frame, playback starts over if it loops, if a step went beyond the total
      // before the end frame was reached, or if the first round is not yet done. Otherwise it
      // stops.
      if (s.playLoop || s.currentFrame < s.playEndFrame || !s.playWrapped) {
        s.currentFrame = 0;
        s.playWrapped = 1;
      } else {
        s.abortRequest = 1;
        s.currentFrame = s.playStartFrame;
      }
    }
    if (const tag_AV_ACTION* a = Av_Action(v, s.currentFrame)) Av_Stage_To_View(v, *a);
    if (s.abortRequest) {
      Av_Set_Stage_Inbetween(v, s.currentFrame);
      Av_Transfer_Rotations_To_All_Layers(v);
      // The mode has to be kAvFrame before the nodes are rotated, since automatic pinning does
      // nothing in playing mode.
      m->avMode = kAvFrame;
      v.avatarFrame = s.currentFrame;
      Av_Rotate_Nodes(v, true);
      v.errorCount = 0;
      v.viewAbort = 0;
      return drawn;
    }
    v.avatarFrame = drawn = s.currentFrame;
    if (!m->openGLViewShown) Av_Rotate_Nodes(v, true);
    v.View().aka_Draw_Surfaces();
    // The end frame counts only once playWrapped is set. In the 5 to 19, 0 to 4 example, frame 19
    // is above the end frame 4 but does not stop the run.
    if (!s.playLoop && s.currentFrame >= s.playEndFrame && s.playWrapped) {
      s.abortRequest = 1;
      s.currentFrame = s.playStartFrame;
      continue;  // once more, on the stopping path
    }
    return drawn;
  }
}

void Av_Play_Stop(TVexaBase& v) {
  if (!Av_Playing(v)) return;
  // Stopping is left to Av_Play_Frame: with the request set, one call takes its stopping path,
  // draws nothing and puts the model back in frame mode.
  Av_Anim_Of(v).abortRequest = 1;
  Av_Play_Frame(v);
}

// ---- ghosts --------------------------------------------------------------------------------

void Av_Set_Ghost_Frame(TVexaBase& v, int frame, int direction) {
  // Poses the model at another frame so that it can be drawn as a ghost. It overwrites
  // currentFrame, avatarFrame and the working pose, so the caller has to restore them afterwards.
  TAvAnimState& s = Av_Anim_Of(v);
  s.currentFrame = frame;
  const int cap = Av_Capacity(v);
  if (direction != 0) {
    const bool canStart = direction < 0 ? frame > 0 && frame < cap : frame >= 0 && frame < cap;
    if (!canStart) return;
    int found = -1;
    // Looks for the nearest joint key strictly before or after the frame: with keys at 3 and 9 and
    // frame 7, -1 gives 3 and 1 gives 9. When none is found the pose stays, but currentFrame has
    // already been set to frame.
    for (int k = frame + (direction < 0 ? -1 : 1); k >= 0 && k < cap && found < 0; k += direction < 0 ? -1 : 1)
      if (Av_Action(v, k)->jointKey) found = k;
    if (found < 0) return;
    s.currentFrame = found;
  }
  v.avatarFrame = s.currentFrame;
  Av_Move_Frame_Rotations(v);
  Av_Rotate_Nodes(v, true);
  if (const tag_AV_ACTION* a = Av_Action(v, s.currentFrame)) Av_Stage_To_View(v, *a);
  // Comes after the stage has been passed to the view, so that the camera matrices are worked out
  // for the ghost's place and not for the former frame's.
  v.Geometry().Matrix_Calculate(kCameraView);
}
