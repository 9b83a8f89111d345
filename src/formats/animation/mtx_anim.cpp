// Viewpoint key frames: before the scene closes, an optional "Stand"
// element holding the figure in its rest pose and the key-frame element
// itself, with one "3D" timeline per kept joint: rotation angles that run
// on across full turns, and positions of the joints that move and of the
// figure on its stage.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "avatars/avatars_part.h"
#include "formats/animation/anim_joints.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwmtx.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/memory.h"

namespace {
// Write_MTX_Frames settles the settings, number formats and joint rows, marks the action slots
// whose keys are kept, then runs the rest-pose writer and the key-frame writer. Both writers go
// through the same two tree walks, rotations first and positions after, with the root joint's
// stage position in between. The marks in frameMarks_ choose the times as well as the entries of
// the timelines, which keeps times and values in step. They must therefore be complete before the
// key-frame writer starts and stay unchanged while it runs.
constexpr double kAngleZero = 0.0001;
constexpr int kEulerXYZ = 0, kEulerYXZ = 2;
constexpr int kEntriesPerLine = 4;

// Values nearer to zero than 0.0001 become exactly zero, so rounding noise such as -0.00003 does
// not count as a negative angle in the sign tests below.
double Snap(double value) { return std::abs(value) < kAngleZero ? 0.0 : value; }

double Axis(const tag_EULERANGLES& e, int k) { return k == 0 ? e.x : k == 1 ? e.y : e.z; }
double& Axis(tag_EULERANGLES& e, int k) { return k == 0 ? e.x : k == 1 ? e.y : e.z; }

// A joint's angles in the scene's axes, kept continuous with the angles
// written at the joint's previous frame so a turn past 180 or 360 degrees
// does not jump back.
class TRotationRun {
 public:
  tag_EULERANGLES Next(const tag_EULERANGLES& record) {
    // The record's y and z change places because the scene's second axis points up; positions are
    // written in the same x, z, y order. The swapped angles are read in YXZ order and come back
    // from the matrix as XYZ angles.
    const tag_EULERANGLES swapped{Snap(record.x), Snap(record.z), Snap(record.y)};
    const tag_QUAT turned = TGeometryPart::EulerAngles_To_Quaternion(kEulerYXZ, &swapped);
    double m[4][4];
    TGeometryPart::Quaternion_To_Matrix(&turned, m);
    tag_EULERANGLES a = TGeometryPart::XYZ_Matrix_To_EulerAngles(m);
    tag_QUAT q = TGeometryPart::EulerAngles_To_Quaternion(kEulerXYZ, &a);
    q = {Snap(q.x), Snap(q.y), Snap(q.z), Snap(q.w)};
    // The first frame has no predecessor, so its angles are taken as the matrix gives them.
    if (started_) {
      // A quaternion and its negative stand for the same turn. A negative dot product means this
      // one lies on the far side of the previous one, so the angles are moved before whole turns
      // are added.
      if (prevQ_.x * q.x + prevQ_.y * q.y + prevQ_.z * q.z + prevQ_.w * q.w < 0) Flip_Toward_Previous(a, q);
      Carry_Turns(a);
    }
    started_ = true;
    // The angles are stored with their turns included, for example 365, because Carry_Turns counts
    // the turns from them.
    prev_ = a;
    prevQ_ = q;
    return a;
  }

 private:
  // The quaternion took the other way round: each angle goes to the side of
  // the previous one.
  void Flip_Toward_Previous(tag_EULERANGLES& a, tag_QUAT& q) const {
    for (int k = 0; k < 3; ++k) {
      // The previous angle is brought within one turn on a copy. Previous 170 and new -170 then
      // give 190, a step of 20 degrees instead of a jump back by 340.
      double p = Axis(prev_, k);
      while (p < -360) p += 360;
      while (p > 360) p -= 360;
      double c = Axis(a, k);
      if (p == 0 && c == 0) continue;
      // Zero has no sign to compare, so it becomes a full turn when the previous angle was past
      // the half turn: 350 followed by 0 gives 360, while 100 followed by 0 stays 0.
      if (c == 0)
        c = p < -180 ? -360 : p > 180 ? 360 : 0;
      else if (p < 0 && c > 0)
        c -= 360;
      else if (p >= 0 && c < 0)
        c += 360;
      Axis(a, k) = c;
    }
    // The quaternion is rebuilt from a copy reduced to 0 up to 360, so -170 is converted as 190
    // while the angle itself keeps its value. Next stores this quaternion for the following
    // frame's comparison.
    tag_EULERANGLES reduced = a;
    for (int k = 0; k < 3; ++k) Axis(reduced, k) -= 360 * std::floor(Axis(reduced, k) / 360);
    q = TGeometryPart::EulerAngles_To_Quaternion(kEulerXYZ, &reduced);
  }

  // The whole turns the previous angle had made are added, and one more or
  // one less where the angle crossed a full turn.
  void Carry_Turns(tag_EULERANGLES& a) const {
    for (int k = 0; k < 3; ++k) {
      const double p = Axis(prev_, k);
      const double s = p < 0 ? -1 : 1;
      // W counts whole turns without their sign, which s holds: both 725 and -725 give 2. A
      // previous angle of zero counts as positive.
      const double W = std::floor(std::abs(p) / 360);
      // An angle lying on a full turn gets 360 as its remainder, which fits neither crossing range
      // below, so it takes the plain case: 360 followed by 10 gives 370.
      const double r = std::abs(W) > 0.000001 && std::abs(std::abs(p) - 360 * W) < 1e-9 ? 360 : std::abs(p) - 360 * W;
      const double C = std::abs(Axis(a, k));
      // A crossing is recognised when both angles lie within about 90 degrees of the full turn.
      // Previous 355 and new 5 give 365, one turn more; previous 365 and new 350 give 350, one
      // turn less; previous 365 and new 15 take the plain case and give 375.
      if (r > 269 && r < 360 && C >= 0 && C < 91)
        Axis(a, k) += s * 360 * (W + 1);
      else if (r > 0 && r < 91 && C > 269 && C < 360 && std::abs(W) > 0.000001)
        Axis(a, k) += s * 360 * (W - 1);
      else
        Axis(a, k) += s * 360 * W;
    }
  }

  bool started_ = false;
  tag_EULERANGLES prev_ = {};
  tag_QUAT prevQ_ = {};
};

// Entries written four to a line, after three tabs, separated by tabs.
template <class LineFn>
class TEntryRow {
 public:
  explicit TEntryRow(LineFn line) : line_(line) {}
  // Ends a row that is not full; after 4 or 8 entries nothing is added. Callers keep the row in an
  // inner block so that this line end comes before the closing tag.
  ~TEntryRow() {
    if (onLine_) line_(0, "\r\n");
  }
  // The first entry of a line gets its three tabs from the line function, later ones bring their
  // own single tab. Six entries make one line of four and one of two.
  void Add(const char* text) {
    if (onLine_ == 0)
      line_(3, text);
    else
      line_(0, ("\t" + std::string(text)).c_str());
    if (++onLine_ == kEntriesPerLine) {
      line_(0, "\r\n");
      onLine_ = 0;
    }
  }

 private:
  LineFn line_;
  int onLine_ = 0;
};
}  // namespace

bool TRwmtx::Anim_Failed() const { return Write_Failed(*vexa_); }

// Opens a timeline; the caller writes the entries and the closing tag. The instance name is set
// first because the target line uses it, and the counter rises last because both lines must carry
// the same number.
void TRwmtx::Timeline_Head(uint64_t stream, tag_DXF_LAYER* layer, const char* property) {
  SetInstanceName(layer);
  Line(stream, 2, "<Target Name=\"MTSInstance.%s\" Property=\"%s\" Timeline=\"T%d\" />\r\n", instanceName_, property,
       timelineCount_);
  Line(stream, 2, "<Timeline Name=\"T%d\" Type=\"3D\">\r\n", timelineCount_);
  ++timelineCount_;
}

void TRwmtx::Write_MTX_Frames(uint64_t stream) {
  TVexaBase& v = *vexa_;
  // Cleared ahead of the early returns, so no layer from a previous run stays behind.
  facingLayer_ = nullptr;
  if (!Anim_Data_Ready(v)) return;
  if (Anim_Dialogs_Shown(v)) v.Dialogs().Do_MtxAnimDlg();  // the settings as the dialog leaves them are used
  Anim_Set_All_Frames(v);
  const tag_OBJECT_DATA& m = *v.currentModel;
  const tag_KEY_COUNTS keys = Count_Key_Frames(m);
  timelineCount_ = 0;
  frameSpan_ = keys.end;
  keyFrameCount_ = keys.keyFrames;
  // Without key frames nothing is written, not even the "Stand" element.
  if (!keyFrameCount_) return;
  frameMarks_ = static_cast<unsigned char*>(Model_Calloc(uint64_t(m.avActionStackSize), 1));
  if (!frameMarks_) return;
  // Frees the marks on each way out from here on and, through the reference, resets the member as
  // well.
  struct Marks_Scope {
    unsigned char*& marks;
    ~Marks_Scope() {
      Model_Free(marks);
      marks = nullptr;
    }
  } marks{frameMarks_};

  // The clamped precisions go back into the settings, and the patterns below are built from them,
  // so this has to come first.
  v.set.anim.mtxTimePrecision = TIoPart::Clamp_Decimals(v.set.anim.mtxTimePrecision, 0);
  v.set.anim.mtxRotationPrecision = TIoPart::Clamp_Decimals(v.set.anim.mtxRotationPrecision, 0);
  v.set.anim.mtxTranslationPrecision = TIoPart::Clamp_Decimals(v.set.anim.mtxTranslationPrecision, 0);
  TIoPart::Build_Out_Pattern(timeFormat_, sizeof timeFormat_, v.set.out.dropZerosOut, v.set.anim.mtxTimePrecision);
  TIoPart::Build_Out_Pattern(rotationFormat_, sizeof rotationFormat_, v.set.out.dropZerosOut, v.set.anim.mtxRotationPrecision);
  TIoPart::Build_Out_Pattern(translationFormat_, sizeof translationFormat_, v.set.out.dropZerosOut,
                               v.set.anim.mtxTranslationPrecision);

  Joint_Rows_Scope rows{v};
  if (!Fill_Joint_Rows(v)) return;
  // Stage parts that have keys are switched on before the dialog opens, so what the user unticks
  // there holds.
  if (keys.locationX || keys.locationY) v.Avatars().seqStageLocation = 1;
  if (keys.altitude) v.Avatars().seqStageAltitude = 1;
  if (keys.facing) v.Avatars().seqStageFacing = 1;
  v.Avatars().seqDialogMode = 2;
  if (Anim_Dialogs_Shown(v)) v.Dialogs().Do_SeqInOutDlg();  // the user may untick joints and the stage parts

  const tag_AV_ACTION* actions = static_cast<const tag_AV_ACTION*>(m.avActionStack);
  for (int i = 0; i < m.avActionStackSize; ++i) {
    const tag_AV_ACTION& a = actions[i];
    // A slot is kept for a joint key or for a key of a stage part still switched on. A slot with
    // just an altitude key is dropped when altitude is unticked, which is why marking waits for
    // the dialog.
    frameMarks_[i] = a.jointKey || (v.Avatars().seqStageLocation && (a.locationXKey || a.locationYKey)) ||
                     (v.Avatars().seqStageAltitude && a.altitudeKey) || (v.Avatars().seqStageFacing && a.facingKey);
  }
  // The figure's facing turns its root joint, as the page shows it.
  facingLayer_ = v.Avatars().seqStageFacing && keys.facing > 0 ? Root_Joint(v) : nullptr;
  if (v.set.anim.mtxStand) Write_MTX_StandAnim(stream);
  // With no joint included the key-frame element is left out, while "Stand" above depends on its
  // own setting alone.
  if (Included_Joint_Rows(v) > 0) Write_MTX_Keyframes(stream);
}

void TRwmtx::Write_MTX_StandAnim(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Line(stream, 1, "<MTSTimeElem Name=\"Stand\" Type=\"Keyframe\" On=\"1\" Clamp=\"0\">\r\n");
  Line(stream, 2, "<Time>\r\n");
  // Two times, 0 and 0.1, so each timeline in this element has to hold exactly two entries.
  Line(stream, 3, "%s\t%s\r\n", Num(0, timeFormat_, 0), Num(1, timeFormat_, 0.1));
  Line(stream, 2, "</Time>\r\n");
  // Numbering starts again at T0 in each of the two elements.
  timelineCount_ = 0;
  TLayerTreeNode* root = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
  Write_MTX_StandJointFrames(stream, root);
  tag_DXF_LAYER* rootLayer = v.Layers().aka_Get_Layer_From_Node_Data(root);
  if (Joint_Row_Of(v, rootLayer, true)) {
    Timeline_Head(stream, rootLayer, "loc_");
    const char* f = translationFormat_;
    Line(stream, 3, "[%s %s %s]\t[%s %s %s]\r\n", Num(0, f, rootOffset_.x), Num(1, f, rootOffset_.z),
         Num(2, f, rootOffset_.y), Num(3, f, rootOffset_.x), Num(4, f, rootOffset_.z), Num(5, f, rootOffset_.y));
    Line(stream, 2, "</Timeline>\r\n");
  }
  // The root has no parent joint, so its place is measured from the drawing centre.
  const double* origin = v.currentModel->drawingCentre;
  Write_MTX_StandJointTranslates(stream, root, {origin[0], origin[1], origin[2]});
  Line(stream, 1, "</MTSTimeElem>\r\n");
}

void TRwmtx::Write_MTX_Keyframes(uint64_t stream) {
  TVexaBase& v = *vexa_;
  const tag_OBJECT_DATA& m = *v.currentModel;
  // A zero span must not get past here, since the step below may divide by it.
  if (!frameSpan_ || !keyFrameCount_ || !m.avActionStack || !v.Avatars().jointRows) return;
  const tag_AV_ACTION* actions = static_cast<const tag_AV_ACTION*>(m.avActionStack);
  Line(stream, 1, "<MTSTimeElem Name=\"%s\" Type=\"Keyframe\" On=\"%d\" Clamp=\"%d\">\r\n",
       v.mtxName[0] ? v.mtxName : "Anim", v.set.anim.mtxOnValue, v.set.anim.mtxClamp);

  // A rate below one frame a second is taken as one: the step divides by it.
  if (v.mtxAnimFrames < 1) v.mtxAnimFrames = 1;
  // Mode 1 spreads a given total time over the span: 2 over 40 frames gives 0.05 a frame.
  // Otherwise the frame rate decides: 25 gives 0.04.
  const double step = v.set.anim.mtxTimeMode == 1 ? v.mtxAnimValues[0] / frameSpan_ : 1.0 / v.mtxAnimFrames;
  auto row_line = [&](int base, const char* text) { Line(stream, base, "%s", text); };
  Line(stream, 2, "<Time>\r\n");
  {
    TEntryRow row(row_line);
    // The time comes from the slot's index, not from its place among the kept ones: slots 0, 10
    // and 25 at a step of 0.04 give 0, 0.4 and 1.
    for (int i = 0; i < m.avActionStackSize; ++i)
      if (frameMarks_[i]) row.Add(Num(0, timeFormat_, i * step));
  }
  Line(stream, 2, "</Time>\r\n");

  timelineCount_ = 0;
  TLayerTreeNode* root = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
  Write_MTX_JointFrames(stream, root);
  tag_DXF_LAYER* rootLayer = v.Layers().aka_Get_Layer_From_Node_Data(root);
  if ((v.Avatars().seqStageLocation || v.Avatars().seqStageAltitude) && Joint_Row_Of(v, rootLayer, true) && !Anim_Failed()) {
    Timeline_Head(stream, rootLayer, "loc_");
    const double scale = v.mtxAnimValues[1];
    const char* f = translationFormat_;
    {
      TEntryRow row(row_line);
      char entry[160];
      for (int i = 0; i < m.avActionStackSize; ++i) {
        if (!frameMarks_[i]) continue;
        const tag_AV_ACTION& a = actions[i];
        // A stage part that is switched off adds zero, so the figure stays at its root offset on
        // that axis. The scale applies to these stage values, not to the joints' own translations.
        const double lx = v.Avatars().seqStageLocation ? a.locationX * scale : 0;
        const double ly = v.Avatars().seqStageLocation ? a.locationY * scale : 0;
        const double up = v.Avatars().seqStageAltitude ? a.altitude * scale : 0;
        std::snprintf(entry, sizeof entry, "[%s %s %s]", Num(0, f, rootOffset_.x + lx), Num(1, f, rootOffset_.z + up),
                      Num(2, f, rootOffset_.y + ly));
        row.Add(entry);
      }
    }
    Line(stream, 2, "</Timeline>\r\n");
  }
  const double* origin = m.drawingCentre;
  Write_MTX_JointTranslates(stream, root, {origin[0], origin[1], origin[2]});
  Line(stream, 1, "</MTSTimeElem>\r\n");
}

void TRwmtx::Write_MTX_JointFrames(uint64_t stream, TLayerTreeNode* node) { Write_Rotations(stream, node, false); }

void TRwmtx::Write_MTX_StandJointFrames(uint64_t stream, TLayerTreeNode* node) { Write_Rotations(stream, node, true); }

void TRwmtx::Write_MTX_JointTranslates(uint64_t stream, TLayerTreeNode* node, const tag_POYNT& parentPoint) {
  Write_Translations(stream, node, parentPoint, false);
}

void TRwmtx::Write_MTX_StandJointTranslates(uint64_t stream, TLayerTreeNode* node, const tag_POYNT& parentPoint) {
  Write_Translations(stream, node, parentPoint, true);
}

// One rotation timeline per kept joint: its turns at the written frames,
// or the rest pose twice for the "Stand" element.
void TRwmtx::Write_Rotations(uint64_t stream, TLayerTreeNode* node, bool stand) {
  TVexaBase& v = *vexa_;
  const int slots = v.currentModel->avActionStackSize;
  Walk_Layer_Tree(
      v, node, 0, tag_POYNT{0, 0, 0},
      [&](tag_DXF_LAYER* layer, int, const tag_POYNT&, tag_POYNT*) {
        // Skipped and written joints return the same value, so the walk goes on alike after
        // either.
        if (!Joint_Row_Of(v, layer, true)) return false;
        Timeline_Head(stream, layer, "rot_");
        {
          TEntryRow row([&](int base, const char* text) { Line(stream, base, "%s", text); });
          auto add = [&](const tag_EULERANGLES& a) {
            char entry[160];
            std::snprintf(entry, sizeof entry, "[%s %s %s]", Num(0, rotationFormat_, a.x), Num(1, rotationFormat_, a.y),
                          Num(2, rotationFormat_, a.z));
            row.Add(entry);
          };
          // A new run for each joint keeps one joint's turns out of the next joint's angles.
          TRotationRun run;
          if (stand) {
            add({0, 0, 0});
            add({0, 0, 0});
          }
          // Kept frames must be passed in rising order, because each result builds on the one
          // before. The facing is asked for on the facing layer alone.
          for (int i = 0; !stand && i < slots; ++i)
            if (frameMarks_[i]) add(run.Next(Turn_At(v, layer, i, layer == facingLayer_)));
        }
        Line(stream, 2, "</Timeline>\r\n");
        return false;
      },
      [](int) {}, [&] { return Anim_Failed(); });
}

// One position timeline per kept joint that moves: its place from its
// parent's pivot plus its translation at the written frames, or the place
// alone twice for the "Stand" element.
void TRwmtx::Write_Translations(uint64_t stream, TLayerTreeNode* node, const tag_POYNT& parentPoint, bool stand) {
  TVexaBase& v = *vexa_;
  const int slots = v.currentModel->avActionStackSize;
  const char* f = translationFormat_;
  Walk_Layer_Tree(
      v, node, 0, parentPoint,
      [&](tag_DXF_LAYER* layer, int, const tag_POYNT& parent, tag_POYNT* point) {
        if (!layer) return false;
        *point = {layer->centerMark[0], layer->centerMark[1], layer->centerMark[2]};
        // The pivot is stored before this test, so a joint that gets no timeline still hands its
        // own place to the walk.
        const tag_SEQ_JOINT* jointRow = Joint_Row_Of(v, layer, true);
        if (!jointRow || !jointRow->hasTranslation) return false;
        // The offset is the difference of the two pivots: 10 under a parent at 4 gives 6.
        const tag_POYNT d{point->x - parent.x, point->y - parent.y, point->z - parent.z};
        Timeline_Head(stream, layer, "loc_");
        {
          TEntryRow row([&](int base, const char* text) { Line(stream, base, "%s", text); });
          char entry[160];
          for (int i = 0; i < (stand ? 2 : slots); ++i) {
            if (!stand && !frameMarks_[i]) continue;
            // A joint without a frame at a kept slot gets a zero translation, and its entry is
            // still written so that the entries match the times in number.
            const tag_AV_FRAME* frame = stand ? nullptr : Frame_At(layer, i);
            const double t[3] = {frame ? frame->translation[0] : 0, frame ? frame->translation[1] : 0,
                                 frame ? frame->translation[2] : 0};
            std::snprintf(entry, sizeof entry, "[%s %s %s]", Num(0, f, d.x + t[0]), Num(1, f, d.z + t[2]),
                          Num(2, f, d.y + t[1]));
            row.Add(entry);
          }
        }
        Line(stream, 2, "</Timeline>\r\n");
        return false;
      },
      [](int) {}, [&] { return Anim_Failed(); });
}
