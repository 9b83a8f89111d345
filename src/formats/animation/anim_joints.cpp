/*
 * Reduces an avatar's action stack and its layers' frame records to what a key-frame writer asks
 * for: key counts, joint angles at a frame, and a table of joints. Fill_Joint_Rows stores that
 * table in the avatars part, where Joint_Row_Of and Included_Joint_Rows read it, so it has to run
 * before them. Frame_At holds the bounds check for the frame records, and the other functions
 * reach a record through it.
 */
#include "formats/animation/anim_joints.h"

#include <cmath>
#include <vector>

#include "avatars/av_animation.h"
#include "formats/animation/animation_settings.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/output_settings.h"
#include "layers/layers_part.h"
#include "model/mystring.h"

namespace {
constexpr double kQuatZero = 0.0001;    // a quaternion component below this is no turn
constexpr double kMoveZero = 0.000001;  // a translation below this is no move
constexpr int16_t kPelvisTag = 1;
}  // namespace

bool Anim_Data_Ready(TVexaBase& v) {
  return v.set.out.avatarOut && v.set.anim.writeAnim && !v.currentModel->demActive && Av_Animation_Frames(v) > 0;
}

bool Has_Any_Key(const tag_AV_ACTION& a) {
  return a.jointKey || a.locationXKey || a.locationYKey || a.altitudeKey || a.facingKey;
}

void Anim_Set_All_Frames(TVexaBase& v) {
  v.Avatars().Set_avKeyframePointers();
  Av_Set_All_Frames(v);
}

bool Stage_Key_At(const TVexaBase& v, const tag_AV_ACTION& a) {
  // A key counts only while its own stage part is kept: a lone altitude key gives false when
  // seqStageAltitude is off, whatever seqStageLocation says.
  return (v.Avatars().seqStageLocation && (a.locationXKey || a.locationYKey)) || (v.Avatars().seqStageAltitude && a.altitudeKey);
}

const tag_DXF_LAYER* Root_Joint(TVexaBase& v) {
  TLayerTreeNode* node = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
  return node ? v.Layers().aka_Get_Layer_From_Node_Data(node) : nullptr;
}

tag_EULERANGLES Turn_At(const TVexaBase& v, const tag_DXF_LAYER* layer, int i, bool withFacing) {
  const tag_AV_FRAME* f = Frame_At(layer, i);
  double r[3] = {f ? f->rotation[0] : 0, f ? f->rotation[1] : 0, f ? f->rotation[2] : 0};
  const tag_OBJECT_DATA& m = *v.currentModel;
  // The action stack has its own length, so i is checked again here. A frame past the layer's
  // records but inside the stack still gets the facing, turned onto zero angles.
  if (withFacing && m.avActionStack && i >= 0 && i < m.avActionStackSize) {
    const double joint[3] = {r[0], r[1], r[2]};
    Av_Turn_With_Facing(static_cast<const tag_AV_ACTION*>(m.avActionStack)[i].facing, joint, r);
  }
  return {r[0], r[1], r[2]};
}

// Joint keys at frames 0 and 3, with a facing key also at 3, give end 4, keyFrames 2, joint 2 and
// facing 1. A null stack leaves every count at 0.
tag_KEY_COUNTS Count_Key_Frames(const tag_OBJECT_DATA& m) {
  tag_KEY_COUNTS n;
  const tag_AV_ACTION* actions = static_cast<const tag_AV_ACTION*>(m.avActionStack);
  for (int i = 0; actions && i < m.avActionStackSize; ++i) {
    const tag_AV_ACTION& a = actions[i];
    if (!Has_Any_Key(a)) continue;
    ++n.keyFrames;
    n.end = i + 1;
    n.joint += a.jointKey != 0;
    n.locationX += a.locationXKey != 0;
    n.locationY += a.locationYKey != 0;
    n.altitude += a.altitudeKey != 0;
    n.facing += a.facingKey != 0;
  }
  return n;
}

const tag_AV_FRAME* Frame_At(const tag_DXF_LAYER* layer, int i) {
  if (!layer || !layer->avFrames || i < 0 || i >= layer->avFrameCount) return nullptr;
  return static_cast<const tag_AV_FRAME*>(layer->avFrames) + i;
}

bool Fill_Joint_Rows(TVexaBase& v) {
  // The layers are gathered first because the rows are allocated in one go and need the final
  // count.
  std::vector<tag_DXF_LAYER*> joints;
  Walk_Layer_Tree(
      v, v.Layers().LayerTreeDlg_LayersTree_GetFirstNode(), 0, tag_POYNT{0, 0, 0},
      [&](tag_DXF_LAYER* layer, int, const tag_POYNT&, tag_POYNT*) {
        if (layer) joints.push_back(layer);
        return false;
      },
      [](int) {}, [] { return false; });
  if (joints.empty() || !v.Avatars().Alloc_JointRows(int(joints.size()))) return false;
  for (size_t k = 0; k < joints.size(); ++k) {
    const tag_DXF_LAYER* layer = joints[k];
    tag_SEQ_JOINT& row = v.Avatars().jointRows[k];
    row.selected = 1;
    row.jointTag = layer->origLD.avTag;
    my_strncpy(row.jointName, sizeof row.jointName, layer->outName, 79);
    for (int i = 0; i < layer->avFrameCount; ++i) {
      const tag_AV_FRAME& f = *Frame_At(layer, i);
      const tag_QUAT& q = f.rotationQuat;
      // The w component is not tested: a quaternion without a turn has x, y and z at zero but w at
      // one.
      if (std::abs(q.x) > kQuatZero || std::abs(q.y) > kQuatZero || std::abs(q.z) > kQuatZero) row.hasRotation = 1;
      // The pelvis never gets hasTranslation; the DirectX writer keys its position from the stage
      // location and altitude instead.
      if (row.jointTag != kPelvisTag)
        for (double t : f.translation)
          if (std::abs(t) > kMoveZero) row.hasTranslation = 1;
    }
  }
  return true;
}

const tag_SEQ_JOINT* Joint_Row_Of(const TVexaBase& v, const tag_DXF_LAYER* layer, bool includedOnly) {
  for (int k = 0; layer && k < v.Avatars().jointRowCount; ++k) {
    const tag_SEQ_JOINT& row = v.Avatars().jointRows[k];
    if ((!includedOnly || row.selected) && my_stricmp(row.jointName, layer->outName) == 0) return &row;
  }
  return nullptr;
}

int Included_Joint_Rows(const TVexaBase& v) {
  int n = 0;
  for (int k = 0; k < v.Avatars().jointRowCount; ++k) n += v.Avatars().jointRows[k].selected != 0;
  return n;
}
