// Writing the current work area's animation as a SEQ file: the joint list
// from the layer tree, the user's choices, then the text or binary form,
// built whole and written through a staged copy so a failed write leaves
// the old file.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/av_animation.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/rwseq.h"
#include "geometry/geometry_part.h"
#include "io/byte_writer.h"
#include "io/io_part.h"
#include "io/small_file.h"
#include "layers/layers_part.h"
#include "model/mystring.h"

namespace {
// The binary form counts frames in 16 bits.
constexpr int kSeqBinaryMostFrames = 65535;

// Gives null for a missing layer, a layer without frames, or an index outside 0 to avFrameCount -
// 1, so a caller stepping through the action stack may ask for a frame the layer doesn't have.
const tag_AV_FRAME* Seq_Frame_At(const tag_DXF_LAYER* l, int i) {
  if (!l || !l->avFrames || i < 0 || i >= l->avFrameCount) return nullptr;
  return static_cast<const tag_AV_FRAME*>(l->avFrames) + i;
}

// The file quaternion of avatar angles (degrees about x, y, z); the text
// form turns the other way about x and y. The reader's conversion undone.
tag_QUAT Seq_File_Quat(const double r[3], bool text) {
  // The y and z angles trade places because the file's second axis is the avatar's z. Angles of
  // 10, 20, 30 go in as 10, 30, 20, and for the text form as -10, -30, 20.
  tag_EULERANGLES e{r[0], r[2], r[1]};
  if (text) e.x = -e.x, e.y = -e.y;
  double m[4][4];
  TGeometryPart::EulerAngles_To_YXZ_Matrix(&e, m);
  return TGeometryPart::Matrix_To_Quaternion(m);
}

void Seq_Put_F32(TByteWriter& out, double v) { out.F32(my_double_to_float(v)); }
// The text's length with its zero, then the text and its zero.
void Seq_Put_String(TByteWriter& out, const char* text) {
  // The stored length counts the closing zero and has 16 bits, so the text stops at 65534 bytes
  // and n + 1 is at most 65535. "pelvis" is stored as 7, its six letters, then the zero.
  const uint32_t n = my_strlen(text) > 65534 ? 65534 : my_strlen(text);
  out.U16(uint16_t(n + 1));
  out.Bytes(text, n);
  out.U8(0);
}

// The decimals setting made positive and at most 15 (kept so), and its pattern.
void Seq_Pattern(char pattern[40], int& decimals, bool dropZeros) {
  // INT32_MIN has no positive counterpart in an int, so it goes straight to 15 instead of being
  // negated.
  if (decimals < 0) decimals = decimals == INT32_MIN ? 15 : -decimals;
  if (decimals > 15) decimals = 15;
  const char* base = dropZeros ? "#.###############" : "0.0##############";
  // Two characters for the digit and the point, then one for each decimal: 4 decimals give
  // "0.0###", or "#.####" when zeros are dropped. The ";;0" added next gives zero a section of its
  // own.
  my_strncpy(pattern, 40, base, uint64_t(2 + decimals));
  my_strcat(pattern, 40, ";;0");
}
}  // namespace

// Decides whether a frame gets a row for this layer. A joint key counts for every layer. In the
// text form the layer tagged 1 also answers to location, altitude and facing keys whose stage is
// on, because its rows carry the whole figure's movement; the binary form keeps those in separate
// tracks.
bool TRwseq::Seq_Keyed_At(const tag_DXF_LAYER* layer, const tag_AV_ACTION& a) const {
  const TVexaBase& v = *vexa_;
  if (a.jointKey) return true;
  if (!v.set.avatar.awSeqOut || layer->origLD.avTag != 1) return false;
  return (v.Avatars().seqStageLocation && (a.locationXKey || a.locationYKey)) ||
         (v.Avatars().seqStageAltitude && a.altitudeKey) || (v.Avatars().seqStageFacing && a.facingKey);
}

// Appends one joint's rows to the end of `out`. For the text form the three patterns and timeScale
// must be set first, as Write_SEQ_File does. The rows have to match the key count written just
// before them, so the loop's bounds and its Seq_Keyed_At test must stay in step with that count.
void TRwseq::Write_Joint_Keyframes(std::string& out, const tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  const tag_OBJECT_DATA* m = v.currentModel;
  const auto* stack = static_cast<const tag_AV_ACTION*>(m->avActionStack);
  const bool text = v.set.avatar.awSeqOut != 0;
  // Text positions are a tenth of the binary tracks' values: with a scale of 2, a locationX of 5
  // and no joint offset give 1 here and 10 in the binary track.
  const double s = 0.1 * v.seqScale[1];
  static const double kNone[3] = {0, 0, 0};
  TByteWriter bytes(out, TByteWriter::kBigEndian);
  for (int i = 0; i < seqFrameCount && i < m->avActionStackSize; ++i) {
    const tag_AV_ACTION& a = stack[i];
    if (!Seq_Keyed_At(layer, a)) continue;
    // A layer added after the frames were made has none: it stands still.
    const tag_AV_FRAME* f = Seq_Frame_At(layer, i);
    double rotation[3] = {f ? f->rotation[0] : 0, f ? f->rotation[1] : 0, f ? f->rotation[2] : 0};
    const double* move = f ? f->translation : kNone;
    // The text form has no facing track: the pelvis turns with the figure.
    if (text && layer->origLD.avTag == 1 && v.Avatars().seqStageFacing) {
      // The joint's own angles are copied first because `rotation` is also where the turned result
      // goes.
      const double joint[3] = {rotation[0], rotation[1], rotation[2]};
      Av_Turn_With_Facing(a.facing, joint, rotation);
    }
    const tag_QUAT q = Seq_File_Quat(rotation, text);
    if (!text) {
      // Binary keys number frames from 1, so stack index 0 is written as 1. The quaternion follows
      // with w first.
      bytes.I32(i + 1);
      for (double c : {q.w, q.x, q.y, q.z}) Seq_Put_F32(bytes, c);
      continue;
    }
    tag_QUAT axis = TGeometryPart::Quaternion_To_AxisAngle(&q);
    // With no turn there is no meaningful axis, so x is used to keep the row's axis at unit
    // length.
    if (axis.w == 0) axis.x = 1, axis.y = 0, axis.z = 0;
    double u, w, vv;
    // The figure's location and altitude are added to the offset of the layer tagged 1 only, and a
    // stage that is off zeroes the matching offset as well. Other joints write just their own
    // offset.
    if (layer->origLD.avTag == 1) {
      u = v.Avatars().seqStageLocation ? (move[0] + a.locationX) * s : 0;
      vv = v.Avatars().seqStageLocation ? (move[1] + a.locationY) * s : 0;
      if (v.set.avatar.awWalkAnim && v.set.avatar.awOutName) vv = 0;
      w = v.Avatars().seqStageAltitude ? (move[2] + a.altitude) * s : 0;
    } else {
      u = move[0] * s, vv = move[1] * s, w = move[2] * s;
    }
    char t[7][40];
    // The file's second position is height and its third runs against the avatar's y. At a scale
    // of 1 with no joint offset, location 10, 20 and altitude 30 are written as 1, 3, -2.
    const double values[7] = {axis.x, axis.y, axis.z, axis.w, u, w, -vv};
    const char* patterns[7] = {axisPattern, axisPattern, axisPattern, anglePattern,
                               translationPattern, translationPattern, translationPattern};
    for (int k = 0; k < 7; ++k) v.Io().FormatOutFloat(t[k], 40, patterns[k], values[k]);
    // Seven numbers of at most 39 characters, the time and the separators come to under 300
    // characters, so a row fits.
    char line[400];
    // The row starts with its time in whole milliseconds, cut rather than rounded: at 30 frames a
    // second, index 2 is 66.
    my_sprintf(line, sizeof line, "%d %s %s %s %s %s %s %s\r\n", int(std::trunc(i * timeScale)), t[0], t[1], t[2],
               t[3], t[4], t[5], t[6]);
    out += line;
  }
}

// Collects the joints, counts the keys, lets the dialog change the choices, then builds the chosen
// form in memory. Returns false with the file untouched when there is no model, path, action stack
// or joint to write, or when the binary form can't hold the frames.
bool TRwseq::Write_SEQ_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TAvatarArea& area = Av_Area(v);
  if (!m || !path || !*path || !m->avActionStack || area.nodeList.empty()) return false;
  v.Avatars().seqStageLocation = v.Avatars().seqStageAltitude = v.Avatars().seqStageFacing = 0;

  // One joint per tree node with a layer, kept with its layer, so two layers
  // of one name each write their own frames.
  std::vector<tag_DXF_LAYER*> layers;
  for (size_t k = 1; k < area.nodeList.size(); ++k)
    if (tag_DXF_LAYER* l = v.Layers().aka_Get_Layer_From_Node_Data(area.nodeList[k])) layers.push_back(l);
  // jointRows[k] and layers[k] stand for the same joint from here on. The later loops pair them by
  // index alone, so neither list may be reordered or shortened by itself.
  if (layers.empty() || Alloc_SeqJoint_Array(int(layers.size()))) return false;
  // Frees the joint rows on every return below, including the refusals.
  struct TListScope {
    TRwseq* self;
    ~TListScope() { self->Free_SeqJoint_Array(); }
  } listScope{this};
  for (size_t k = 0; k < layers.size(); ++k) {
    tag_SEQ_JOINT& j = v.Avatars().jointRows[k];
    const tag_DXF_LAYER* l = layers[k];
    j.selected = 1;
    j.jointTag = l->origLD.avTag;
    my_strncpy(j.jointName, sizeof j.jointName, l->name, 79);
    for (int i = 0; i < l->avFrameCount; ++i) {
      const tag_AV_FRAME& f = *Seq_Frame_At(l, i);
      // A quaternion without rotation has x, y and z at zero, so w needs no test. The limit of
      // 1e-4 passes over turns below roughly 0.01 degrees.
      if (std::fabs(f.rotationQuat.x) > 1e-4 || std::fabs(f.rotationQuat.y) > 1e-4 || std::fabs(f.rotationQuat.z) > 1e-4)
        j.hasRotation = 1;
      for (double t : f.translation)
        if (std::fabs(t) > 1e-6) j.hasTranslation = 1;
    }
  }
  const auto* stack = static_cast<const tag_AV_ACTION*>(m->avActionStack);
  int kj = 0, klx = 0, kly = 0, ka = 0, kf = 0, last = -1;
  for (int i = 0; i < m->avActionStackSize; ++i) {
    const tag_AV_ACTION& a = stack[i];
    kj += a.jointKey != 0, klx += a.locationXKey != 0, kly += a.locationYKey != 0;
    ka += a.altitudeKey != 0, kf += a.facingKey != 0;
    if (a.jointKey || a.locationXKey || a.locationYKey || a.altitudeKey || a.facingKey) last = i;
  }
  // Frames after the last key are left out: keys at indexes 0 and 9 of a 30 frame stack give 10
  // frames, and no key at all gives 0.
  seqFrameCount = last + 1;
  v.Avatars().seqStageLocation = klx > 0 || kly > 0;
  v.Avatars().seqStageAltitude = ka > 0;
  v.Avatars().seqStageFacing = kf > 0;
  v.Avatars().seqOutFrames = seqFrameCount;
  v.Avatars().seqDialogMode = 1;
  // The write goes on with the choices as the dialog leaves them; quiet runs never ask.
  if (!v.quietMode && !v.unattendedRun) v.Dialogs().Do_SeqInOutDlg();
  const bool text = v.set.avatar.awSeqOut != 0;
  tag_SEQ_JOINT* pelvis = nullptr;
  for (int k = 0; k < v.Avatars().jointRowCount; ++k) {
    tag_SEQ_JOINT& j = v.Avatars().jointRows[k];
    // With awOutName set, the text form keeps only joints tagged 1 to 81, whatever was ticked in
    // the dialog.
    if (text && v.set.avatar.awOutName && (j.jointTag < 1 || j.jointTag > 81)) j.selected = 0;
    if (!pelvis && j.jointTag == 1) pelvis = &j;
  }
  // Text rows have no other place for the figure's location and altitude, so this joint is written
  // even if it was deselected. Facing alone doesn't force it.
  if (text && pelvis && (v.Avatars().seqStageLocation || v.Avatars().seqStageAltitude))
    pelvis->selected = pelvis->hasRotation = pelvis->hasTranslation = 1;
  int joints = 0;
  for (int k = 0; k < v.Avatars().jointRowCount; ++k) joints += v.Avatars().jointRows[k].selected != 0;
  if (joints == 0) return false;
  // A stage switched off in the dialog counts as having no keys, so its binary track is written as
  // an empty one.
  if (!v.Avatars().seqStageLocation) klx = kly = 0;
  if (!v.Avatars().seqStageAltitude) ka = 0;
  if (!v.Avatars().seqStageFacing) kf = 0;
  if (!text && seqFrameCount > kSeqBinaryMostFrames) {
    // Cut to 16 bits the count would read back as another animation.
    v.aka_MessageBox(
        "The animation has more than 65535 frames: a binary SEQ file cannot hold it.\n"
        "Nothing was written.",
        "Write SEQ File", MB_OK);
    return false;
  }
  v.Display_OutMsg1("Writing SEQ File");

  std::string out;
  if (text) {
    Seq_Pattern(axisPattern, v.set.avatar.seqAxisPrecision, v.set.avatar.seqDropZeros);
    Seq_Pattern(anglePattern, v.set.avatar.seqAnglePrecision, v.set.avatar.seqDropZeros);
    Seq_Pattern(translationPattern, v.set.avatar.seqTranslationPrecision, v.set.avatar.seqDropZeros);
    // The rate is held to 1 to 100, which also keeps zero out of the division. At 25 a frame lasts
    // 40 ms, and 26 frames give a duration of 1000.
    const int fps = v.set.avatar.seqOutFrameRate < 1 ? 1 : v.set.avatar.seqOutFrameRate > 100 ? 100 : v.set.avatar.seqOutFrameRate;
    timeScale = 1000.0 / fps;
    // No key at all would give one frame step below zero.
    const int duration = seqFrameCount > 0 ? int(std::trunc((seqFrameCount - 1) * timeScale)) : 0;
    char line[200];
    my_sprintf(line, sizeof line, "AWSQ Version=1 Limbs=%d Duration=%d\r\n", joints, duration);
    out += line;
    for (int k = 0; k < v.Avatars().jointRowCount; ++k) {
      if (!v.Avatars().jointRows[k].selected) continue;
      const tag_DXF_LAYER* layer = layers[size_t(k)];
      int keys = 0;
      for (int i = 0; i < seqFrameCount && i < m->avActionStackSize; ++i) keys += Seq_Keyed_At(layer, stack[i]);
      // The name is left in the member jointOutName, which the next call overwrites, so it is
      // written out before the loop goes on.
      Get_jointOutName(layer);
      my_sprintf(line, sizeof line, "%s frames=%d\r\n", jointOutName, keys);
      out += line;
      Write_Joint_Keyframes(out, layers[size_t(k)]);
    }
  } else {
    TByteWriter bytes(out, TByteWriter::kBigEndian);
    bytes.I32(int32_t(0x7F7F7F7A));
    bytes.U16(uint16_t(seqFrameCount));
    bytes.I32(joints);
    char name[260] = {};
    my_fnsplit(v.inputPath, nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0);
    Seq_Put_String(bytes, name);
    Seq_Put_String(bytes, "pelvis");
    for (int k = 0; k < v.Avatars().jointRowCount; ++k) {
      if (!v.Avatars().jointRows[k].selected) continue;
      Get_jointOutName(layers[size_t(k)]);
      Seq_Put_String(bytes, jointOutName);
      bytes.I32(16);
      // Joint keys belong to the frame and not to a joint, so every joint has the same count, kj.
      bytes.I32(kj);
      if (kj > 0) Write_Joint_Keyframes(out, layers[size_t(k)]);
    }
    bytes.I32(4);
    bytes.I32(4);
    const int end = seqFrameCount;
    // Writes one track of single values: the key count, then a frame number from 1 and the scaled
    // value for each key.
    auto track = [&](int count, int32_t tag_AV_ACTION::*key, double tag_AV_ACTION::*value, bool zeroKey) {
      if (count == 0) {
        // Location tracks always hold a key: one at frame 1 of 0.0.
        bytes.I32(zeroKey ? 1 : 0);
        // An integer 0 has the same four bytes as the float 0.0.
        if (zeroKey) bytes.I32(1), bytes.I32(0);
        return;
      }
      bytes.I32(count);
      for (int i = 0; i < end; ++i)
        if (stack[i].*key) bytes.I32(i + 1), Seq_Put_F32(bytes, stack[i].*value * v.seqScale[1]);
    };
    // Nothing in the bytes names a track, so the order is fixed: location x, altitude, location y,
    // then facing.
    track(klx, &tag_AV_ACTION::locationXKey, &tag_AV_ACTION::locationX, true);
    bytes.I32(4);
    track(ka, &tag_AV_ACTION::altitudeKey, &tag_AV_ACTION::altitude, false);
    bytes.I32(4);
    track(kly, &tag_AV_ACTION::locationYKey, &tag_AV_ACTION::locationY, true);
    bytes.I32(16);
    bytes.I32(kf);
    for (int i = 0; kf > 0 && i < end; ++i) {
      if (!stack[i].facingKey) continue;
      const tag_QUAT q = Seq_File_Quat(stack[i].facing, false);
      bytes.I32(i + 1);
      for (double c : {q.w, q.x, q.y, q.z}) Seq_Put_F32(bytes, c);
    }
  }
  const bool ok = Write_Small_File(v, path, out, "Write SEQ File");
  v.Display_OutMsg1(".");
  return ok;
}
