// Reading a SEQ file into the current work area's avatar: parse, let the
// user choose joints, turn times into frames, then replace the frames and
// place the keys. The animation is touched only once the whole file has
// been parsed and converted.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/av_file_io.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/rwseq.h"
#include "geometry/geometry_part.h"
#include "io/read_budget.h"
#include "io/small_file.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "platform/vcl/message_box_codes.h"

namespace {
// A text SEQ of 65,000 frames by 20 joints is well under this.
constexpr size_t kSeqMostBytes = size_t(512) << 20;
// Enough of the file to hold its header (binary) or header line (text).
constexpr size_t kSeqHeadBytes = size_t(64) << 10;

tag_AV_FRAME* Seq_Frames(tag_DXF_LAYER* l) { return static_cast<tag_AV_FRAME*>(l->avFrames); }

// The avatar's angles (x, y, z in degrees) of a file rotation; the text
// form turns the other way about x and y.
tag_EULERANGLES Seq_To_Avatar_Angles(tag_QUAT q, bool text) {
  TGeometryPart::Normalize_Quaternion(&q);  // zero or not unit: no rotation, or its true one
  double m[4][4];
  TGeometryPart::Quaternion_To_Matrix(&q, m);
  tag_EULERANGLES e = TGeometryPart::YXZ_Matrix_To_EulerAngles(m);
  if (text) e.x = -e.x, e.y = -e.y;
  return {e.x, e.z, e.y};
}

void Seq_Set_Rotation(tag_AV_FRAME& f, const tag_QUAT& q, bool text) {
  const tag_EULERANGLES e = Seq_To_Avatar_Angles(q, text);
  f.rotation[0] = e.x, f.rotation[1] = e.y, f.rotation[2] = e.z;
  f.rotationQuat = TGeometryPart::EulerAngles_To_Quaternion(4, &e);
}

tag_DXF_LAYER* Seq_Joint_Layer(TVexaBase& v, const tag_SEQ_JOINT& j) {
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
    if (my_stricmp(l->name, j.jointName) == 0 || (j.jointTag != 0 && l->origLD.avTag == j.jointTag)) return l;
  return nullptr;
}
}  // namespace

bool TRwseq::Read_SEQ_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m || !path || !*path) return false;
  Free_SeqJoint_Array();
  seqFrameCount = 0;
  v.Avatars().seqStageLocation = v.Avatars().seqStageAltitude = v.Avatars().seqStageFacing = 0;
  TReadBudgetScope budget;
  if (!Load_SEQ_File(path)) return false;
  v.Avatars().seqFileKind = Is_It_SEQ();
  if (v.Avatars().seqFileKind == 0) {
    Large_Vector<uint8_t>().swap(inBuffer);
    v.aka_MessageBox("Is NOT an SEQ file.", "Read SEQ File", MB_OK);
    return false;
  }
  v.errorCount = 0;
  v.viewAbort = 0;
  v.Display_InMsg1("Reading SEQ File");
  keysToPoll_ = 0;
  cancelled_ = false;
  failReason_[0] = 0;
  keysOutside_ = keysNotFinite_ = keysOutOfRange_ = 0;
  firstLeftOut_[0] = linesPastLimbs_[0] = 0;
  const bool text = v.Avatars().seqFileKind == 2;
  bool failed = (text ? Read_AW_SEQ_File() : Read_LF_SEQ_File()) != 0;
  bool tooLong = false;  // a key past the last frame an animation may have
  int fps = 0;
  Large_Vector<uint8_t>().swap(inBuffer);

  if (!failed) {
    for (int k = 0; k < v.Avatars().jointRowCount; ++k) {
      tag_SEQ_JOINT& j = v.Avatars().jointRows[k];
      j.jointName[79] = 0;
      for (char* c = j.jointName; *c; ++c)
        if (*c == ' ') *c = '_';
      j.selected = 1;
      j.jointTag = Match_Joint_Tag(j.jointName);
      for (int i = 0; i < j.keyCount; ++i) {
        const tag_QUAT& q = j.keyRotations[i];
        if (std::fabs(q.x) > 1e-4 || std::fabs(q.y) > 1e-4 || std::fabs(q.z) > 1e-4) j.hasRotation = 1;
      }
    }
    if (text) {
      tag_SEQ_JOINT* pelvis = nullptr;
      for (int k = 0; k < v.Avatars().jointRowCount; ++k) {
        tag_SEQ_JOINT& j = v.Avatars().jointRows[k];
        if (j.jointTag == 1) {
          if (!pelvis) pelvis = &j;
          continue;
        }
        for (int i = 0; i < j.keyCount; ++i)
          if (std::fabs(j.keyTranslationX[i]) > 1e-6 || std::fabs(j.keyTranslationY[i]) > 1e-6 ||
              std::fabs(j.keyTranslationZ[i]) > 1e-6)
            j.hasTranslation = 1;
      }
      for (int i = 0; pelvis && i < pelvis->keyCount; ++i) {
        if (std::fabs(pelvis->keyTranslationX[i]) > 1e-8 || std::fabs(pelvis->keyTranslationZ[i]) > 1e-8)
          v.Avatars().seqStageLocation = 1;
        if (std::fabs(pelvis->keyTranslationY[i]) > 1e-8) v.Avatars().seqStageAltitude = 1;
      }
      if (pelvis && (v.Avatars().seqStageLocation || v.Avatars().seqStageAltitude)) pelvis->selected = pelvis->hasTranslation = 1;
    }
    v.Avatars().seqDialogMode = 0;
    {
      const auto joints = Switch_For(m->avMode, kAvJoints);
      // The read goes on with the choices as the dialog leaves them; quiet runs never ask.
      if (!v.quietMode && !v.unattendedRun) v.Dialogs().Do_SeqInOutDlg();
    }
    if (text) {
      fps = v.set.avatar.seqInFrameRate < 1 ? 1 : v.set.avatar.seqInFrameRate > 100 ? 100 : v.set.avatar.seqInFrameRate;
      timeScale = fps / 1000.0;
      int64_t last = 0;
      for (int k = 0; k < v.Avatars().jointRowCount && !failed; ++k) {
        tag_SEQ_JOINT& j = v.Avatars().jointRows[k];
        for (int i = 0; i < j.keyCount; ++i) {
          // To the nearest frame: times are whole milliseconds, so a frame
          // that starts at 633.3 ms is written as 633 and must not fall back
          // to the frame before. Computed wide: a time of two billion
          // milliseconds is only a few bytes of text.
          const int64_t frame = int64_t(std::floor(double(j.keyFrames[i]) * timeScale + 0.5)) + 1;
          if (frame < 1 || frame > kAvMaxFrames) {
            tooLong = frame > kAvMaxFrames;
            failed = true;
            break;
          }
          j.keyFrames[i] = int32_t(frame);
          if (frame > last) last = frame;
        }
      }
      seqFrameCount = failed ? 0 : int32_t(last);
      if (seqFrameCount > 0) {
        if (Alloc_stageData(seqFrameCount)) {
          failed = true;
        } else {
          for (int k = 0; k < v.Avatars().jointRowCount; ++k)
            for (int i = 0; i < v.Avatars().jointRows[k].keyCount; ++i) stageData[v.Avatars().jointRows[k].keyFrames[i] - 1].keyAtFrame = 1;
        }
      }
    }
    if (seqFrameCount <= 0) failed = true;
  }
  const int32_t frames = seqFrameCount;
  if (!failed) failed = !Replace_Frames();
  Free_stageData();
  Free_SeqJoint_Array();
  v.SetStatusbarText(nullptr);
  if (failed) {
    // Esc stopped the read before anything was changed: nothing to report.
    if (cancelled_) {
      v.errorCount = 0;
    } else if (tooLong) {
      char reason[200];
      my_sprintf(reason, sizeof reason,
                 "Error reading SEQ file.\nAt %d frames a second its animation is longer than %d frames.", fps,
                 kAvMaxFrames);
      v.aka_MessageBox(reason, "Read SEQ File", MB_OK);
    } else {
      Say_Error();
    }
    return false;
  }
  const std::string name = std::filesystem::path(path).filename().string();
  my_strcpy(m->avSeqFileName, sizeof m->avSeqFileName, name.c_str());
  Say_Left_Out(name.c_str(), frames);
  return true;
}

void TRwseq::Say_Left_Out(const char* name, int32_t frames) {
  const int64_t left = keysOutside_ + keysNotFinite_ + keysOutOfRange_;
  if (left == 0 && !linesPastLimbs_[0]) return;
  auto keys = [](int64_t n) { return std::to_string(n) + (n == 1 ? " key" : " keys"); };
  std::vector<std::string> why;
  if (keysOutside_) why.push_back(keys(keysOutside_) + " lay outside frames 1 to " + std::to_string(frames));
  if (keysNotFinite_) why.push_back(keys(keysNotFinite_) + " held a value that is no number");
  if (keysOutOfRange_) why.push_back(keys(keysOutOfRange_) + " turned or moved further than a pose can");
  std::string text = std::string(name);
  if (left) {
    text += "\n";
    for (size_t i = 0; i < why.size(); ++i) text += (i == 0 ? "" : i + 1 == why.size() ? " and " : ", ") + why[i];
    text += std::string("; ") + (left == 1 ? "it was" : "they were") + " left out (the first: " + firstLeftOut_ + ").";
  }
  if (linesPastLimbs_[0]) text += std::string("\n") + linesPastLimbs_;
  vexa_->aka_MessageBox(text.c_str(), "Read SEQ File", MB_OK | MB_ICONWARNING);
}

void TRwseq::Say_Error() {
  char text[400];
  my_sprintf(text, sizeof text, "Error reading SEQ file.%s%s", failReason_[0] ? "\n" : "", failReason_);
  vexa_->aka_MessageBox(text, "Read SEQ File", MB_OK);
}

int TRwseq::Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(failReason_, sizeof failReason_, format, args);
  va_end(args);
  return 1;
}

bool TRwseq::Load_SEQ_File(const char* path) {
  Large_Vector<uint8_t>().swap(inBuffer);
  failReason_[0] = 0;
  // The header first: what it declares, and the file's size, are weighed
  // before the file is read.
  std::vector<uint8_t> head;
  uint64_t size = 0;
  if (!Read_Regular_File_Head(path, kSeqHeadBytes, &head, &size)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) Say_Error();
    return false;
  }
  bool weighed = true;
  if (size > kSeqMostBytes) {
    weighed = !Fail("The file is larger than %d MB.", int(kSeqMostBytes >> 20));
  } else {
    inBuffer.assign(head.begin(), head.end());
    weighed = Weigh_SEQ_Head(size);
    Large_Vector<uint8_t>().swap(inBuffer);
  }
  if (weighed && !Read_Small_Regular_File(path, kSeqMostBytes, &inBuffer)) weighed = false;  // it changed meanwhile
  if (!weighed) {
    Large_Vector<uint8_t>().swap(inBuffer);
    Say_Error();
  }
  return weighed;
}

bool TRwseq::Place_Goes_On() {
  if (--keysToPoll_ > 0) return true;
  keysToPoll_ = 16384;
  vexa_->Model().CheckCancelAbort();
  cancelled_ = vexa_->errorCount != 0;
  return !cancelled_;
}

bool TRwseq::Replace_Frames() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // The new frames are made beside the old, which go only once every key is
  // placed: Esc or a failed allocation leaves the animation as it was.
  TAvHeldFrames held(v);
  held.Detach();
  v.Avatars().SetNew_avActionStackTotal(seqFrameCount);
  v.Avatars().Alloc_AvatarFrames();
  bool made = m->avActionStack && v.errorCount == 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) made = made && l->avFrames;
  keysToPoll_ = 0;
  made = made && stageData && Place_Keys() && Fill_Between_Keys();
  if (!made) {
    held.Put_Back();
    return false;
  }
  held.Let_Go();
  return true;
}

bool TRwseq::Place_Keys() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  auto* stack = static_cast<tag_AV_ACTION*>(m->avActionStack);
  const int frames = seqFrameCount < m->avActionStackSize ? seqFrameCount : m->avActionStackSize;
  const bool text = v.Avatars().seqFileKind == 2;
  const double factor = v.seqScale[0];
  for (int f = 0; f < frames; ++f) {
    const tag_SEQ_STAGE& s = stageData[f];
    tag_AV_ACTION& a = stack[f];
    if (s.hasLocationX && v.Avatars().seqStageLocation) a.locationXKey = 1, a.locationX = s.stageLocationX * factor;
    if (s.hasLocationY && v.Avatars().seqStageLocation) a.locationYKey = 1, a.locationY = s.stageLocationY * factor;
    if (s.hasAltitude && v.Avatars().seqStageAltitude) a.altitudeKey = 1, a.altitude = s.stageAltitude * factor;
    if (s.hasFacing && v.Avatars().seqStageFacing) {
      const tag_EULERANGLES e = Seq_To_Avatar_Angles(s.stageFacing, false);
      a.facingKey = 1;
      a.facing[0] = e.x, a.facing[1] = e.y, a.facing[2] = e.z;
      a.facingQuat = TGeometryPart::EulerAngles_To_Quaternion(4, &e);
    }
  }
  // Joint by joint, each key once, the first key of a frame winning: later
  // joints still overwrite earlier ones on a shared layer, as frame by frame.
  std::vector<uint8_t> taken(size_t(frames), 0);
  for (int k = 0; k < v.Avatars().jointRowCount; ++k) {
    const tag_SEQ_JOINT& j = v.Avatars().jointRows[k];
    tag_DXF_LAYER* layer = j.selected && j.keyCount > 0 ? Seq_Joint_Layer(v, j) : nullptr;
    if (!layer || !layer->avFrames) continue;
    const bool pelvis = layer->origLD.avTag == 1;
    for (int i = 0; i < j.keyCount; ++i) {
      if (!Place_Goes_On()) return false;
      const int f = j.keyFrames[i] - 1;
      if (f < 0 || f >= frames || f >= layer->avFrameCount || taken[size_t(f)]) continue;
      taken[size_t(f)] = 1;
      tag_AV_FRAME& fr = Seq_Frames(layer)[f];
      tag_AV_ACTION& a = stack[f];
      fr.seqKey = 1;
      a.jointKey = 1;
      Seq_Set_Rotation(fr, j.keyRotations[i], text);
      if (!text) continue;
      const float x = my_double_to_float(j.keyTranslationX[i] * 10.0 * factor);
      const float y = my_double_to_float(j.keyTranslationY[i] * 10.0 * factor);
      const float z = my_double_to_float(j.keyTranslationZ[i] * 10.0 * factor);
      if (pelvis) {
        if (v.Avatars().seqStageLocation)
          a.seqLocation = 1, a.locationXKey = 1, a.locationX = x, a.locationYKey = 1, a.locationY = -z;
        if (v.Avatars().seqStageAltitude) a.seqAltitude = 1, a.altitudeKey = 1, a.altitude = y;
      } else {
        fr.translation[0] = x, fr.translation[1] = -z, fr.translation[2] = y;
      }
    }
    for (int i = 0; i < j.keyCount; ++i)
      if (j.keyFrames[i] >= 1 && j.keyFrames[i] <= frames) taken[size_t(j.keyFrames[i] - 1)] = 0;
  }
  return true;
}

// Both forms: a frame another joint keys takes, for a joint not keyed
// there, the slerp of the joint's keys around it, or the first (last) key
// before the first (after the last), so that no joint falls back to its rest.
bool TRwseq::Fill_Between_Keys() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  auto* stack = static_cast<tag_AV_ACTION*>(m->avActionStack);
  const int frames = seqFrameCount < m->avActionStackSize ? seqFrameCount : m->avActionStackSize;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    tag_AV_FRAME* fr = Seq_Frames(l);
    const int n = frames < l->avFrameCount ? frames : l->avFrameCount;
    if (!fr || n <= 0) continue;
    int prev = -1;
    for (int k = 0; k <= n; ++k) {
      if (k < n && !fr[k].seqKey) continue;
      if (k == n && prev < 0) break;  // a layer no key reaches stays at rest
      for (int i = prev + 1; i < k; ++i) {
        if (!stack[i].jointKey) continue;
        if (!Place_Goes_On()) return false;
        if (prev < 0 || k == n) {
          // Held: the nearest key, whole.
          const tag_AV_FRAME& from = fr[prev < 0 ? k : prev];
          std::memcpy(fr[i].rotation, from.rotation, sizeof fr[i].rotation);
          fr[i].rotationQuat = from.rotationQuat;
          std::memcpy(fr[i].translation, from.translation, sizeof fr[i].translation);
          continue;
        }
        const double t = double(i - prev) / double(k - prev);
        tag_QUAT to = fr[k].rotationQuat;
        TGeometryPart::Check_Before_Slerp(&fr[prev].rotationQuat, &to);
        TGeometryPart::Slerp_Quaternion(&fr[prev].rotationQuat, &to, t, &fr[i].rotationQuat);
        double mx[4][4];
        TGeometryPart::Quaternion_To_Matrix(&fr[i].rotationQuat, mx);
        const tag_EULERANGLES e = TGeometryPart::ZXY_Matrix_To_EulerAngles(mx);
        fr[i].rotation[0] = e.x, fr[i].rotation[1] = e.y, fr[i].rotation[2] = e.z;
        for (int c = 0; c < 3; ++c)
          fr[i].translation[c] = fr[prev].translation[c] + (fr[k].translation[c] - fr[prev].translation[c]) * t;
      }
      prev = k;
    }
  }
  return true;
}
