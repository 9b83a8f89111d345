// DirectX key frames: after the frames of a rigged avatar, one animation set
// with rotation and position keys for each joint the user keeps, each bound
// by name to its joint's frame. The keys come from the avatar's frame records.
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/animation/anim_joints.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwdirectx.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"

namespace {
constexpr double kDxQuatZero = 0.0001;  // a quaternion component below this is no turn
constexpr int kTicksPerSecond = 4800;
constexpr int16_t kDxPelvisTag = 1;

double Snap_Zero(double value) { return value > -kDxQuatZero && value < kDxQuatZero ? 0.0 : value; }

// "AnimationKey {" with the key type (0 rotation, 2 position) and the key count.
void Open_Key_Block(TRwdirectx& dx, uint64_t stream, int indent, uint32_t type, int count) {
  dx.Open_Block(stream, indent, "AnimationKey", nullptr);
  if (dx.Text()) {
    dx.Line(stream, indent + 1, "%u;", type);
    dx.Line(stream, indent + 1, "%d;", count);
  } else {
    const uint32_t head[2] = {type, uint32_t(count)};
    dx.Write_Token_IntegerList(stream, head, 2);
  }
}
}  // namespace

void TRwdirectx::Count_Keys() {
  const tag_KEY_COUNTS n = Count_Key_Frames(*vexa_->currentModel);
  keyFrameEnd_ = n.end, keyFrames_ = n.keyFrames, jointKeyFrames_ = n.joint;
  stageXKeys_ = n.locationX, stageYKeys_ = n.locationY, altitudeKeys_ = n.altitude, facingKeys_ = n.facing;
  stageKeys_ = 0;
}

// The pelvis's position keys: the frames whose stage parts the user keeps.
void TRwdirectx::Count_Stage_Keys() {
  const TVexaBase& v = *vexa_;
  const tag_AV_ACTION* actions = static_cast<const tag_AV_ACTION*>(v.currentModel->avActionStack);
  stageKeys_ = 0;
  for (int i = 0; i < keyFrameEnd_; ++i) stageKeys_ += Stage_Key_At(v, actions[i]);
}

// The frames a joint's rotations are keyed at: its joint key frames, and for
// the figure's root with its facing written, the facing's key frames too.
bool TRwdirectx::Rotation_Key_At(const tag_DXF_LAYER* layer, int i) const {
  const tag_AV_ACTION& a = static_cast<const tag_AV_ACTION*>(vexa_->currentModel->avActionStack)[i];
  return a.jointKey || (layer == facingLayer_ && a.facingKey);
}

void TRwdirectx::Write_AnimationSet(uint64_t stream, int indent) {
  TVexaBase& v = *vexa_;
  facingLayer_ = nullptr;
  if (Failed() || !Anim_Data_Ready(v)) return;
  if (Anim_Dialogs_Shown(v)) v.Dialogs().Do_DirectxAnimDlg();  // the answer does not matter: only OK stores the edits
  Anim_Set_All_Frames(v);
  Count_Keys();
  if (!keyFrames_) return;

  v.set.anim.directxRotationPrecision = TIoPart::Clamp_Decimals(v.set.anim.directxRotationPrecision, 0);
  v.set.anim.directxTranslationPrecision = TIoPart::Clamp_Decimals(v.set.anim.directxTranslationPrecision, 0);
  TIoPart::Build_Out_Pattern(rotationPattern_, sizeof rotationPattern_, v.set.out.dropZerosOut, v.set.anim.directxRotationPrecision);
  TIoPart::Build_Out_Pattern(positionPattern_, sizeof positionPattern_, v.set.out.dropZerosOut,
                               v.set.anim.directxTranslationPrecision);
  if (v.directxAnimFrames < 1) v.directxAnimFrames = 1;
  ticksPerFrame_ = kTicksPerSecond / v.directxAnimFrames;
  if (ticksPerFrame_ < 1) ticksPerFrame_ = 1;

  Joint_Rows_Scope rows{v};
  if (!Fill_Joint_Rows(v)) return;
  if (stageXKeys_ || stageYKeys_) v.Avatars().seqStageLocation = 1;
  if (altitudeKeys_) v.Avatars().seqStageAltitude = 1;
  if (facingKeys_) v.Avatars().seqStageFacing = 1;
  v.Avatars().seqDialogMode = 3;
  // The user may untick joints and stage parts; the answer does not matter.
  if (Anim_Dialogs_Shown(v)) v.Dialogs().Do_SeqInOutDlg();
  const int selected = Included_Joint_Rows(v);
  Count_Stage_Keys();
  if (!selected) return;
  // The figure's facing turns its root joint, as the page shows it.
  facingLayer_ = v.Avatars().seqStageFacing && facingKeys_ > 0 ? Root_Joint(v) : nullptr;

  char name[84];
  AnimSet_Name(v.directxAnimName, name, sizeof name);
  Write_BlankLine(stream);
  Open_Block(stream, indent, "AnimationSet", name);
  Write_JointFrames(stream, v.Layers().LayerTreeDlg_LayersTree_GetFirstNode(), indent + 1);
  Close_Block(stream, indent);
}

// A joint without a frame in the file (its layer is off or has no mesh) gets
// no animation: a reference to a missing frame would spoil the whole file.
void TRwdirectx::Write_JointFrames(uint64_t stream, TLayerTreeNode* node, int indent) {
  TVexaBase& v = *vexa_;
  Walk_Layer_Tree(
      v, node, indent, tag_POYNT{0, 0, 0},
      [&](tag_DXF_LAYER* layer, int, const tag_POYNT&, tag_POYNT*) {
        const tag_SEQ_JOINT* entry = layer ? Joint_Row_Of(v, layer, false) : nullptr;
        if (!entry || !entry->selected || !Has_Frame(layer)) return false;
        char name[300];
        Frame_Name(layer->outName, name, sizeof name);
        Write_BlankLine(stream);
        Open_Block(stream, indent, "Animation", nullptr);
        Write_JointRotations(stream, layer, indent + 1);
        Write_JointPositions(stream, layer, indent + 1);
        if (textMode_) {
          Line(stream, indent + 1, "{ %s }", name);
        } else {
          Write_TokenOnly(stream, kOpenBrace);
          Write_Token_Name(stream, name);
          Write_TokenOnly(stream, kCloseBrace);
        }
        Close_Block(stream, indent);
        return false;
      },
      [](int) {}, [&] { return Failed(); });
}

void TRwdirectx::Write_JointRotations(uint64_t stream, tag_DXF_LAYER* layer, int indent) {
  TVexaBase& v = *vexa_;
  int count = 0;
  for (int i = 0; i < keyFrameEnd_; ++i) count += Rotation_Key_At(layer, i);
  Open_Key_Block(*this, stream, indent, 0, count);
  int written = 0;
  for (int i = 0; i < keyFrameEnd_ && !Failed(); ++i) {
    if (!Rotation_Key_At(layer, i)) continue;
    const tag_EULERANGLES r = Turn_At(v, layer, i, layer == facingLayer_);
    const tag_EULERANGLES e{-r.x, -r.z, -r.y};
    const tag_QUAT q = TGeometryPart::EulerAngles_To_Quaternion(4, &e);
    const double c[4] = {Snap_Zero(q.w), Snap_Zero(q.x), Snap_Zero(q.y), Snap_Zero(q.z)};
    const int64_t time = int64_t(i) * ticksPerFrame_;
    const bool last = ++written == count;
    if (textMode_) {
      const char* p = rotationPattern_;
      Line(stream, indent + 1, "%lld;4;%s,%s,%s,%s;;%s", static_cast<long long>(time), Key_Num(2, p, c[0]),
           Key_Num(3, p, c[1]), Key_Num(4, p, c[2]), Key_Num(5, p, c[3]), last ? ";" : ",");
    } else {
      const uint32_t head[2] = {uint32_t(time), 4};
      const float values[4] = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
      Write_Token_IntegerList(stream, head, 2);
      Write_Token_FloatList(stream, values, 4);
    }
  }
  Close_Block(stream, indent);
}

// One position key: scaled, in the file's axis order x, z, y.
void TRwdirectx::Write_Position_Key(uint64_t stream, int indent, int64_t time, const double* p, bool last) {
  const double* s = vexa_->outputScale;
  const double x = p[0] * s[0], y = p[1] * s[1], z = p[2] * s[2];
  if (textMode_) {
    const char* f = positionPattern_;
    Line(stream, indent, "%lld;3;%s,%s,%s;;%s", static_cast<long long>(time), Key_Num(2, f, x),
         Key_Num(3, f, z), Key_Num(4, f, y), last ? ";" : ",");
    return;
  }
  const uint32_t head[2] = {uint32_t(time), 3};
  const float values[3] = {float(x), float(z), float(y)};
  Write_Token_IntegerList(stream, head, 2);
  Write_Token_FloatList(stream, values, 3);
}

void TRwdirectx::Write_JointPositions(uint64_t stream, tag_DXF_LAYER* layer, int indent) {
  TVexaBase& v = *vexa_;
  const tag_AV_ACTION* actions = static_cast<const tag_AV_ACTION*>(v.currentModel->avActionStack);
  const tag_SEQ_JOINT* entry = Joint_Row_Of(v, layer, true);
  enum { kStage, kJoint, kFixed } kind = kFixed;
  if (layer->origLD.avTag == kDxPelvisTag && stageKeys_ > 0)
    kind = kStage;
  else if (entry && entry->hasTranslation)
    kind = kJoint;
  // A still joint holds its place from the first frame to the last key
  // frame, where the rotations end too; one key when they are one frame.
  const int64_t lastKeyTime = int64_t(keyFrameEnd_ - 1) * ticksPerFrame_;
  const int count = kind == kStage ? stageKeys_ : kind == kJoint ? jointKeyFrames_ : lastKeyTime > 0 ? 2 : 1;
  Write_BlankLine(stream);
  Open_Key_Block(*this, stream, indent, 2, count);
  const double* offset = Frame_Offset_Of(layer);
  int written = 0;
  for (int i = 0; kind != kFixed && i < keyFrameEnd_ && !Failed(); ++i) {
    const tag_AV_ACTION& a = actions[i];
    double p[3] = {offset[0], offset[1], offset[2]};
    if (kind == kStage) {
      // Each key holds the whole stage place of its frame, in-betweened
      // where the frame keys only one part.
      if (!Stage_Key_At(v, a)) continue;
      if (v.Avatars().seqStageLocation) p[0] += a.locationX, p[1] += a.locationY;
      if (v.Avatars().seqStageAltitude) p[2] += a.altitude;
    } else {
      if (!a.jointKey) continue;
      if (const tag_AV_FRAME* f = Frame_At(layer, i))
        for (int k = 0; k < 3; ++k) p[k] += f->translation[k];
    }
    const bool last = ++written == count;
    Write_Position_Key(stream, indent + 1, int64_t(i) * ticksPerFrame_, p, last);
  }
  if (kind == kFixed) {
    Write_Position_Key(stream, indent + 1, 0, offset, count == 1);
    if (count == 2) Write_Position_Key(stream, indent + 1, lastKeyTime, offset, true);
  }
  Close_Block(stream, indent);
}
