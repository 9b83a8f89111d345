// The two SEQ parsers, over the whole file in inBuffer. Every count is held
// against the bytes still present before anything is made for it, so a few
// bytes that claim millions of joints or keys are refused at once.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/vexabase.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/rwseq.h"
#include "geometry/geometry_part.h"
#include "io/byte_reader.h"
#include "io/read_budget.h"
#include "model/mystring.h"

namespace {
// The avatar files' cursor with the SEQ form's strings and counts.
class TSeqBytes : public TByteReader {
public:
  TSeqBytes(const uint8_t* p, size_t n) : TByteReader(p, n, kBigEndian) {}
  // A u16 length and that many bytes; the text up to the first NUL (all of
  // it without one), at most 79 characters, into `name` when given.
  bool String(char* name) {
    uint32_t n = 0;
    if (!U16(&n) || n > Left()) return false;
    if (name) {
      const uint8_t* p = Here();
      size_t k = 0;
      while (k < n && k < 79 && p[k]) name[k] = char(p[k]), ++k;
      name[k] = 0;
    }
    Seek(At() + n);
    return true;
  }
  // Whether `count` records of `each` bytes are all present; a negative
  // count counts as none.
  bool Holds(int32_t* count, size_t each) const {
    if (*count < 0) *count = 0;
    return uint64_t(*count) <= Left() / each;
  }
};

// The parsed key rotation: all zero stays all zero (no rotation read).
tag_QUAT Seq_Key_Quat(float w, float x, float y, float z) { return {x, y, z, w}; }
}  // namespace

// A header's count of joints (limbs, in the text form) against the bytes
// that must hold them: a text joint takes at least a joint line and a key
// line of two bytes each, a binary one its name's length, key size and key
// count. 0 when they fit, else the failure with its reason.
int TRwseq::Check_Joints(int64_t joints, uint64_t bytes, bool text) {
  const char* what = text ? "limbs" : "joints";
  if (joints <= 0) return Fail("Its header gives %lld %s; a SEQ has at least one.", static_cast<long long>(joints), what);
  if (uint64_t(joints) > (text ? bytes / 4 + 1 : bytes / 10))
    return Fail("Its header gives %lld %s, more than the %llu bytes after it can hold.", static_cast<long long>(joints),
                what, static_cast<unsigned long long>(bytes));
  return 0;
}

bool TRwseq::Weigh_SEQ_Head(uint64_t fileSize) {
  const int kind = Is_It_SEQ();
  int64_t joints = 0, frames = 0;
  if (kind == 1) {
    TSeqBytes in(inBuffer.data(), inBuffer.size());
    int32_t id = 0, count = 0;
    uint32_t frameCount = 0;
    if (!in.I32(&id) || !in.U16(&frameCount) || !in.I32(&count)) return !Fail("The file ends inside its header.");
    if (frameCount == 0) return !Fail("Its header gives 0 frames.");
    if (Check_Joints(count, fileSize - 10, false)) return false;
    joints = count, frames = frameCount;
  } else if (kind == 2) {
    at_ = 0;
    Read_AWSQ_Line();
    const char* t[8];
    if (Seq_Tokens(lineBuffer, t, 7) == 7 && my_stricmp(t[3], "Limbs") == 0) {
      const int limbs = Seq_Atoi(t[4]);
      if (Check_Joints(limbs, fileSize - at_, true)) return false;
      joints = limbs;
    }
    at_ = 0;
  }
  // The file is held whole while what it declares is made beside it.
  const int64_t need = Budget_Plus(
      int64_t(fileSize), Budget_Plus(Budget_Times(joints, sizeof(tag_SEQ_JOINT)), Budget_Times(frames, sizeof(tag_SEQ_STAGE))));
  if (!Read_Budget().Fits(need)) {
    Read_Budget_Reason(failReason_, sizeof failReason_, need, "It");
    return false;
  }
  return Read_Budget().Take_Bytes(int64_t(fileSize));
}

bool TRwseq::Read_Goes_On() {
  if (--keysToPoll_ > 0) return true;
  keysToPoll_ = 16384;
  vexa_->Display_Msg_PercentRead_CheckAbort(int(at_ >> 10), int(inBuffer.size() >> 10));
  cancelled_ = vexa_->errorCount != 0;
  return !cancelled_;
}

int TRwseq::Read_AW_SEQ_File() {
  TVexaBase& v = *vexa_;
  at_ = 0;
  Read_AWSQ_Line();
  const char* t[8];
  if (Seq_Tokens(lineBuffer, t, 7) < 7 || my_stricmp(t[0], "AWSQ") || my_stricmp(t[1], "Version") ||
      my_stricmp(t[2], "1") || my_stricmp(t[3], "Limbs") || my_stricmp(t[5], "Duration"))
    return Fail("Its first line is not \"AWSQ Version=1 Limbs=L Duration=D\".");
  const int limbs = Seq_Atoi(t[4]), duration = Seq_Atoi(t[6]);
  if (Check_Joints(limbs, inBuffer.size() - at_, true)) return 1;
  if (duration <= 0) return Fail("Its header gives a duration of %d ms; it must be above 0.", duration);
  v.Avatars().seqInDuration = duration;
  if (Alloc_SeqJoint_Array(limbs)) return Fail_Memory();
  // A key line is at least two bytes.
  Reserve_Key_Pool((inBuffer.size() - at_) / 2 + 1, sizeof(int32_t) + sizeof(tag_QUAT) + 3 * sizeof(float));
  for (int j = 0; j < limbs; ++j) {
    Read_AWSQ_Line();
    if (Seq_Tokens(lineBuffer, t, 3) < 3 || my_stricmp(t[1], "frames"))
      return Fail("Limb %d of %d has no line \"name frames=N\".", j + 1, limbs);
    tag_SEQ_JOINT& joint = v.Avatars().jointRows[j];
    my_strncpy(joint.jointName, sizeof joint.jointName, t[0], 79);
    const int keys = Seq_Atoi(t[2]);
    if (keys <= 0) return Fail("Limb %s gives %d frames; a limb has at least one.", joint.jointName, keys);
    if (uint64_t(keys) > (inBuffer.size() - at_ + 1) / 2)
      return Fail("Limb %s gives %d frames, more than the %zu bytes after it can hold.", joint.jointName, keys,
                  inBuffer.size() - at_);
    if (Alloc_SeqJoint_DataArrays(j, keys)) return Fail_Memory();
    char owner[100];
    my_sprintf(owner, sizeof owner, "limb %s", joint.jointName);
    int kept = 0;
    for (int k = 0; k < keys; ++k) {
      if (!Read_Goes_On()) return 1;
      Read_AWSQ_Line(true);
      if (!lineBuffer[0])
        return Fail("The file ends inside limb %s: it gives %d frames and holds %d.", joint.jointName, keys, k);
      const int n = Seq_Tokens(lineBuffer, t, 8);
      // The number the text gives ("1e3" is 1000 ms), never its leading digits alone.
      const double time = std::strtod(t[0], nullptr);
      if (time < 0)
        return Fail("Line %lld gives key %d of limb %s the time %s ms; a time is at least 0.",
                    static_cast<long long>(Line_Number(lineStart_)), k + 1, joint.jointName, t[0]);
      if (!(time <= double(INT32_MAX)))
        return Fail("Line %lld gives key %d of limb %s the time %s ms; a time is a number of at most %d ms.",
                    static_cast<long long>(Line_Number(lineStart_)), k + 1, joint.jointName, t[0], INT32_MAX);
      // What the line's numbers read as, before they are taken; my_atof_d reads no number as 0.
      float values[7] = {};
      double read[7] = {};
      for (int c = 0; c < 7 && c + 1 < n; ++c) {
        read[c] = std::strtod(t[c + 1], nullptr);
        values[c] = std::isfinite(read[c]) ? 0.0f : NAN;
      }
      if (!Key_Taken(owner, k + 1, 1, 1, values, 7) || !Key_In_Range(owner, k + 1, read[3], read + 4)) continue;
      joint.keyFrames[kept] = int32_t(time);
      if (n >= 5) {
        const tag_QUAT axisAngle{my_atof_d(t[1]), my_atof_d(t[2]), my_atof_d(t[3]), my_atof_d(t[4])};
        joint.keyRotations[kept] = TGeometryPart::AxisAngle_To_Quaternion(&axisAngle);
      }
      float* to[3] = {joint.keyTranslationX, joint.keyTranslationY, joint.keyTranslationZ};
      for (int c = 0; c < 3; ++c)
        if (n > 5 + c) to[c][kept] = my_atof_f(t[5 + c]);
      ++kept;
    }
    joint.keyCount = kept;
  }
  Note_Lines_Past_Limbs(limbs);
  return 0;
}

void TRwseq::Note_Lines_Past_Limbs(int limbs) {
  // Only the header's limbs are read: what follows the last one's keys is
  // named, so that a count that lies loses nothing without a word.
  linesPastLimbs_[0] = 0;
  int64_t lines = 0, more = 0, first = 0;
  const char* t[3];
  for (Read_AWSQ_Line(); lineBuffer[0]; Read_AWSQ_Line()) {
    if (lines++ == 0) first = Line_Number(lineStart_);
    if (Seq_Tokens(lineBuffer, t, 3) >= 3 && my_stricmp(t[1], "frames") == 0) ++more;
  }
  if (lines == 0) return;
  char limbsText[48] = "";
  if (more) my_sprintf(limbsText, sizeof limbsText, " (%lld more limb%s)", static_cast<long long>(more), more == 1 ? "" : "s");
  my_sprintf(linesPastLimbs_, sizeof linesPastLimbs_,
             "The file goes on past its header's %d limb%s: %lld line%s from line %lld on%s %s left out.", limbs,
             limbs == 1 ? "" : "s", static_cast<long long>(lines), lines == 1 ? "" : "s",
             static_cast<long long>(first), limbsText, lines == 1 ? "was" : "were");
}

void TRwseq::Note_First_Left_Out(const char* format, ...) {
  if (keysOutside_ + keysNotFinite_ + keysOutOfRange_ != 1) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(firstLeftOut_, sizeof firstLeftOut_, format, args);
  va_end(args);
}

bool TRwseq::Key_In_Range(const char* owner, int key, double angle, const double moves[3]) {
  // As the joints file: a turn past a million degrees is no pose; a move
  // past what a float holds would be written as the largest float.
  if (std::fabs(angle) > 1e6) {
    ++keysOutOfRange_;
    Note_First_Left_Out("%s, key %d, turns %g degrees", owner, key, angle);
    return false;
  }
  for (int c = 0; c < 3; ++c)
    if (std::fabs(moves[c]) > double(FLT_MAX)) {
      ++keysOutOfRange_;
      Note_First_Left_Out("%s, key %d, moves %g", owner, key, moves[c]);
      return false;
    }
  return true;
}

bool TRwseq::Key_Taken(const char* owner, int key, int64_t frame, int64_t last, const float* values, int n) {
  bool finite = true;
  for (int c = 0; c < n; ++c) finite = finite && std::isfinite(values[c]);
  const bool inside = frame >= 1 && frame <= last;
  if (finite && inside) return true;
  ++(inside ? keysNotFinite_ : keysOutside_);
  if (inside)
    Note_First_Left_Out("%s, key %d, holds a value that is no number", owner, key);
  else
    Note_First_Left_Out("%s, key %d, at frame %lld", owner, key, static_cast<long long>(frame));
  return false;
}

int TRwseq::Read_LF_SEQ_File() {
  TVexaBase& v = *vexa_;
  at_ = 0;
  TSeqBytes in(inBuffer.data(), inBuffer.size());
  int32_t id = 0, joints = 0;
  uint32_t frames = 0;
  if (!in.I32(&id) || !in.U16(&frames)) return Fail("The file ends inside its header.");
  if (frames == 0) return Fail("Its header gives 0 frames.");
  seqFrameCount = int32_t(frames);
  if (Alloc_stageData(seqFrameCount)) return Fail_Memory();
  if (!in.I32(&joints)) return Fail("The file ends inside its header.");
  if (Check_Joints(joints, in.Left(), false)) return 1;
  if (Alloc_SeqJoint_Array(joints)) return Fail_Memory();
  Reserve_Key_Pool(in.Left() / 20 + 1, sizeof(int32_t) + sizeof(tag_QUAT));
  if (!in.String(nullptr) || !in.String(nullptr)) return Fail("The file ends inside its header.");
  for (int j = 0; j < joints; ++j) {
    tag_SEQ_JOINT& joint = v.Avatars().jointRows[j];
    int32_t keySize = 0, keys = 0;
    if (!in.String(joint.jointName) || !in.I32(&keySize)) return Fail("The file ends inside joint %d of %d.", j + 1, joints);
    if (keySize != 16) return Fail("Joint %s gives a key size of %d; it must be 16.", joint.jointName, keySize);
    if (!in.I32(&keys)) return Fail("The file ends inside joint %s.", joint.jointName);
    if (!in.Holds(&keys, 20))
      return Fail("Joint %s gives %d keys, more than the %zu bytes after it can hold.", joint.jointName, keys, in.Left());
    if (keys == 0) continue;
    if (Alloc_SeqJoint_DataArrays(j, keys)) return Fail_Memory();
    char owner[100];
    my_sprintf(owner, sizeof owner, "joint %s", joint.jointName);
    int kept = 0;
    for (int k = 0; k < keys; ++k) {
      at_ = in.At();
      if (!Read_Goes_On()) return 1;
      int32_t f = 0;
      float q[4];
      if (!in.I32(&f) || !in.F32(&q[0]) || !in.F32(&q[1]) || !in.F32(&q[2]) || !in.F32(&q[3]))
        return Fail("The file ends inside the keys of joint %s.", joint.jointName);
      // Read whole; a key off the frames or with no number is left out, never moved.
      if (!Key_Taken(owner, k + 1, f, seqFrameCount, q, 4)) continue;
      joint.keyFrames[kept] = f;
      stageData[f - 1].keyAtFrame = 1;
      joint.keyRotations[kept++] = Seq_Key_Quat(q[0], q[1], q[2], q[3]);
    }
    joint.keyCount = kept;
  }
  int32_t tracks = 0, keySize = 0;
  if (!in.I32(&tracks) || !in.I32(&keySize)) return Fail("The file ends before its stage tracks.");
  if (tracks < 4 || keySize != 4) {
    v.Avatars().seqStageLocation = v.Avatars().seqStageAltitude = v.Avatars().seqStageFacing = 0;
    return 0;
  }
  // Location X, altitude, location Y, then facing with its own key size.
  static const char* const kTrack[4] = {"location X", "altitude", "location Y", "facing"};
  for (int track = 0; track < 4; ++track) {
    const int32_t wanted = track == 3 ? 16 : 4;
    if (track > 0 && !in.I32(&keySize)) return Fail("The file ends inside its %s track.", kTrack[track]);
    if (track > 0 && keySize != wanted)
      return Fail("Its %s track gives a key size of %d; it must be %d.", kTrack[track], keySize, wanted);
    int32_t keys = 0;
    if (!in.I32(&keys)) return Fail("The file ends inside its %s track.", kTrack[track]);
    if (!in.Holds(&keys, size_t(4 + wanted)))
      return Fail("Its %s track gives %d keys, more than the %zu bytes after it can hold.", kTrack[track], keys,
                  in.Left());
    if (keys > 0) (track == 1 ? v.Avatars().seqStageAltitude : track == 3 ? v.Avatars().seqStageFacing : v.Avatars().seqStageLocation) = 1;
    char owner[40];
    my_sprintf(owner, sizeof owner, "the %s track", kTrack[track]);
    for (int k = 0; k < keys; ++k) {
      int32_t f = 0;
      float q[4] = {};
      if (!in.I32(&f)) return Fail("The file ends inside its %s track.", kTrack[track]);
      for (int c = 0; c < (track == 3 ? 4 : 1); ++c)
        if (!in.F32(&q[c])) return Fail("The file ends inside its %s track.", kTrack[track]);
      if (!Key_Taken(owner, k + 1, f, seqFrameCount, q, track == 3 ? 4 : 1)) continue;
      tag_SEQ_STAGE& s = stageData[f - 1];
      switch (track) {
        case 0: s.hasLocationX = 1, s.stageLocationX = q[0]; break;
        case 1: s.hasAltitude = 1, s.stageAltitude = q[0]; break;
        case 2: s.hasLocationY = 1, s.stageLocationY = q[0]; break;
        default: s.hasFacing = 1, s.stageFacing = Seq_Key_Quat(q[0], q[1], q[2], q[3]); break;
      }
    }
  }
  return 0;
}

int TRwseq::Fail_Memory() {
  return Fail("It needs more memory than one read may use (%lld MB).",
              static_cast<long long>(Read_Budget().Bytes() >> 20));
}
