// The joints file (".jnt"): "VEXA", version, "JNTS", then big-endian chunks
// of joint positions ("JNT "), joint rotations at key frames ("JNTR") and
// the stage keys ("STGL", "STGA", "STGF"). Every size is checked in 64
// bits against the bytes present, so a chunk that claims more records than
// the file holds is never walked.
#include "avatars/jnt_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "avatars/av_file_io.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "geometry/geometry_part.h"
#include "io/byte_writer.h"
#include "io/small_file.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/vcl/message_box_codes.h"

namespace {
// 81 joints of 65,700 key frames each are 150 MB; a larger file is no joints file.
constexpr size_t kJntMostBytes = size_t(256) << 20;

uint32_t Jnt_Id(const char* four) {
  return uint32_t(uint8_t(four[0])) << 24 | uint32_t(uint8_t(four[1])) << 16 | uint32_t(uint8_t(four[2])) << 8 |
         uint8_t(four[3]);
}


// The layer of a tagged joint: tag t's node holds a layer that bears t.
tag_DXF_LAYER* Jnt_Tagged_Layer(TVexaBase& v, int64_t tag) {
  if (tag < 1 || tag > 81) return nullptr;
  TLayerTreeNode* node = Av_Area(v).tagNodes[tag];
  tag_DXF_LAYER* l = node ? v.Layers().aka_Get_Layer_From_Node_Data(node) : nullptr;
  return l && l->origLD.avTag == tag ? l : nullptr;
}

struct TJntReader {
  TVexaBase& v;
  TAvBytes& in;
  size_t fileBytes;
  bool rebuilt = false, stopped = false;
  int toPoll = 0;
  // What the read replaces, kept until the read is whole: Esc (or new
  // stores that could not be had) puts it back as it was.
  TAvHeldFrames held{v};
  struct THeldJoint {
    tag_DXF_LAYER* layer;
    double joint[3];
  };
  std::vector<THeldJoint> heldJoints = {};
  int32_t heldTotal = 0;

  void Hold() {
    tag_OBJECT_DATA* m = v.currentModel;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      heldJoints.push_back({l, {}});
      std::memcpy(heldJoints.back().joint, l->jointValues, sizeof heldJoints.back().joint);
    }
    heldTotal = m->avFrameTotal;
  }
  void Put_Back() {
    if (rebuilt) held.Put_Back();
    for (const THeldJoint& h : heldJoints) std::memcpy(h.layer->jointValues, h.joint, sizeof h.joint);
    v.currentModel->avFrameTotal = heldTotal;
  }
  void Let_Go() {
    if (rebuilt) held.Let_Go();  // else the stores held are still the model's
  }

  // A large file takes a while: every so many records the progress is shown
  // and Esc is looked for.
  bool Goes_On() {
    if (stopped) return false;
    if (--toPoll > 0) return true;
    toPoll = 16384;
    v.Model().CheckCancelAbort();
    if (v.errorCount) return !(stopped = true);
    my_sprintf(v.msgText, sizeof v.msgText, "Reading Joints File: %3d %% complete",
               int(uint64_t(in.At()) * 100 / (fileBytes ? fileBytes : 1)));
    v.SetStatusbarText(v.msgText);
    return true;
  }

  // The sizes were checked against the bytes present before any record is read.
  double D() {
    double d = 0;
    in.F64(&d);
    return d;
  }

  // What the read left out, said once at its end.
  std::vector<std::string> refusedChunks = {};
  int64_t refusedValues = 0;
  std::string firstRefused = {};
  // Joint places and stage distances further than this from the model's
  // middle are no place of this avatar: a thousand times its size.
  double centre[3] = {}, reach = 0;

  void Measure_Model() {
    const tag_OBJECT_DATA* m = v.currentModel;
    double side = 0;
    for (int k = 0; k < 3; ++k) {
      centre[k] = (m->modelMin[k] + m->modelMax[k]) / 2;
      side = std::max(side, std::fabs(m->modelMax[k] - m->modelMin[k]));
    }
    reach = 1000 * std::max(side, 1.0);
  }
  static std::string Chunk_Name(uint32_t id) {
    const char four[5] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id), 0};
    return std::string("\"") + four + "\"";
  }
  void Refuse_Chunk(uint32_t id, const std::string& why) {
    refusedChunks.push_back("Its chunk " + Chunk_Name(id) + " " + why + ": the chunk is not read.");
  }
  // Whether a record's values may be stored: finite, places near the model
  // (`near` of them, the rest angles) and angles of at most a million degrees.
  bool Values_Taken(const double* d, int n, int near, uint32_t id, int64_t tag, int64_t frame) {
    bool sound = true;
    for (int k = 0; k < n && sound; ++k)
      sound = std::isfinite(d[k]) &&
              (k < near ? std::fabs(d[k] - (near == 3 ? centre[k] : 0)) <= reach : std::fabs(d[k]) <= 1e6);
    if (sound) return true;
    if (refusedValues++ == 0) {
      char where[160];
      if (tag >= 0)
        my_sprintf(where, sizeof where, "joint %lld%s in chunk %s", static_cast<long long>(tag),
                   frame >= 0 ? (", frame " + std::to_string(frame)).c_str() : "", Chunk_Name(id).c_str());
      else
        my_sprintf(where, sizeof where, "frame %lld in chunk %s", static_cast<long long>(frame), Chunk_Name(id).c_str());
      firstRefused = where;
    }
    return false;
  }
  // One message for all that was left out.
  void Say_Refused(const char* path) {
    if (refusedChunks.empty() && refusedValues == 0) return;
    std::string text = path;
    for (const std::string& line : refusedChunks) text += "\n" + line;
    if (refusedValues > 0)
      text += "\n" + std::to_string(refusedValues) +
              (refusedValues == 1 ? " record holds" : " records hold") +
              " a value that is no number or lies far outside the model (the first: " + firstRefused +
              "); they are not read.";
    v.aka_MessageBox(text.c_str(), "Read Joints File", MB_OK | MB_ICONWARNING);
  }

  tag_AV_ACTION* Stack() const { return static_cast<tag_AV_ACTION*>(v.currentModel->avActionStack); }
  int Capacity() const { return Stack() ? v.currentModel->avActionStackSize : 0; }

  // New empty stores for `total` frames; refused past the frame cap.
  void Rebuild(int64_t total) {
    tag_OBJECT_DATA* m = v.currentModel;
    if (rebuilt)
      v.Avatars().Free_AvatarFrames();
    else
      held.Detach();
    rebuilt = true;
    v.Avatars().SetNew_avActionStackTotal(total);
    v.Avatars().Alloc_AvatarFrames();
    m->avFrameTotal = 0;
    if (v.errorCount) stopped = true;
  }

  void Joint_Key(uint32_t id, int64_t tag, int64_t frame, const double r[3]) {
    if (frame < 0 || frame >= Capacity() || !Values_Taken(r, 3, 0, id, tag, frame)) return;
    Stack()[frame].jointKey = 1;
    tag_DXF_LAYER* l = Jnt_Tagged_Layer(v, tag);
    if (!l || !l->avFrames || frame >= l->avFrameCount) return;
    tag_AV_FRAME& f = static_cast<tag_AV_FRAME*>(l->avFrames)[frame];
    for (int c = 0; c < 3; ++c) f.rotation[c] = r[c];
    const tag_EULERANGLES e{r[0], r[1], r[2]};
    f.rotationQuat = TGeometryPart::EulerAngles_To_Quaternion(4, &e);
  }

  void Positions(uint32_t id, uint64_t size) {
    uint32_t n = 0;
    if (!in.U32(&n) || size != 4 + 28 * uint64_t(n))
      return Refuse_Chunk(id, "gives " + std::to_string(n) + " joints in " + std::to_string(size) + " bytes");
    for (uint32_t i = 0; i < n && Goes_On(); ++i) {
      int32_t tag = 0;
      in.I32(&tag);
      double p[3] = {D(), D(), D()};
      tag_DXF_LAYER* l = Jnt_Tagged_Layer(v, tag);
      if (l && Values_Taken(p, 3, 3, id, tag, -1)) std::memcpy(l->jointValues, p, sizeof p);
    }
  }

  // Version 1: every frame is a joint key; the size field covers one frame
  // block, so the extent comes from the counts. 1: read, carry on after
  // the records; 0: skip the chunk by its size; -1: the records are not all
  // there, so the file ends here.
  int Rotations_V1(uint32_t id, uint64_t size) {
    int32_t j = 0, f = 0;
    if (!in.I32(&j) || !in.I32(&f)) return Refuse_Chunk(id, "ends inside its counts"), -1;
    if (j < 0 || size != 8 + 28 * uint64_t(j))
      return Refuse_Chunk(id, "gives " + std::to_string(j) + " joints in " + std::to_string(size) + " bytes"), 0;
    if (f < 1 || f > kAvMaxFrames)
      return Refuse_Chunk(id, "gives " + std::to_string(f) + " frames; a joints file holds 1 to " +
                                  std::to_string(kAvMaxFrames)),
             0;
    if (uint64_t(j) * 28 * uint64_t(f) > in.Left()) {
      Refuse_Chunk(id, "gives " + std::to_string(f) + " frames of " + std::to_string(j) +
                           " joints, more than the file holds");
      return -1;
    }
    Rebuild(f);
    for (int32_t frame = 0; frame < f; ++frame) {
      if (frame < Capacity()) Stack()[frame].jointKey = 1;
      for (int32_t i = 0; i < j; ++i) {
        if (!Goes_On()) return -1;
        int32_t tag = 0;
        in.I32(&tag);
        const double r[3] = {D(), D(), D()};
        Joint_Key(id, tag, frame, r);
      }
    }
    return 1;
  }

  void Rotations_V2(uint32_t id, uint64_t size) {
    int32_t j = 0, k = 0, total = 0;
    if (!in.I32(&j) || !in.I32(&k) || !in.I32(&total)) return Refuse_Chunk(id, "ends inside its counts");
    if (!Rebuild_First(id, total)) return;
    if (j < 0 || k < 0 || size != 12 + uint64_t(j) * (4 + 28 * uint64_t(k)) || total < 1)
      return Refuse_Chunk(id, "gives " + std::to_string(k) + " keys of " + std::to_string(j) + " joints in " +
                                  std::to_string(size) + " bytes");
    for (int32_t b = 0; b < j; ++b) {
      int32_t tag = 0;
      in.I32(&tag);
      for (int32_t i = 0; i < k; ++i) {
        if (!Goes_On()) return;
        int32_t frame = 0;
        in.I32(&frame);
        const double r[3] = {D(), D(), D()};
        Joint_Key(id, tag, frame, r);
      }
    }
  }

  // The first animation chunk of a version-2 file sets the stores' size;
  // a total past the cap (or none) makes no stores and the chunk is skipped.
  bool Rebuild_First(uint32_t id, int64_t total) {
    if (total < 1 || total > kAvMaxFrames) {
      Refuse_Chunk(id, "gives a frame total of " + std::to_string(total) + "; a joints file holds 1 to " +
                           std::to_string(kAvMaxFrames));
      return false;
    }
    if (!rebuilt) Rebuild(total);
    return true;
  }

  void Stage(uint32_t id, uint64_t size) {
    int32_t c = 0, total = 0;
    if (!in.I32(&c) || !in.I32(&total)) return Refuse_Chunk(id, "ends inside its counts");
    const uint64_t each = id == Jnt_Id("STGL") ? 20 : id == Jnt_Id("STGA") ? 12 : 28;
    if (!Rebuild_First(id, total)) return;
    if (c < 0 || size != 8 + each * uint64_t(c))
      return Refuse_Chunk(id, "gives " + std::to_string(c) + " keys in " + std::to_string(size) + " bytes");
    for (int32_t i = 0; i < c && Goes_On(); ++i) {
      int32_t frame = 0;
      in.I32(&frame);
      double d[3] = {D(), 0, 0};
      if (each >= 20) d[1] = D();
      if (each == 28) d[2] = D();
      // Location and altitude are distances from the model, facing angles.
      if (frame < 0 || frame >= Capacity() || !Values_Taken(d, int(each - 4) / 8, each == 28 ? 0 : 2, id, -1, frame))
        continue;
      tag_AV_ACTION& a = Stack()[frame];
      if (each == 20) {
        a.locationXKey = a.locationYKey = 1, a.locationX = d[0], a.locationY = d[1];
      } else if (each == 12) {
        a.altitudeKey = 1, a.altitude = d[0];
      } else {
        a.facingKey = 1;
        std::memcpy(a.facing, d, sizeof d);
        const tag_EULERANGLES e{d[0], d[1], d[2]};
        a.facingQuat = TGeometryPart::EulerAngles_To_Quaternion(4, &e);
      }
    }
  }
};
}  // namespace

void Jnt_Read_File(TVexaBase& v, const char* path, int withJoints) {
  tag_OBJECT_DATA* m = v.currentModel;
  std::vector<uint8_t> bytes;
  if (m && path && Read_Small_Regular_File(path, kJntMostBytes, &bytes)) {
    TAvBytes in(bytes);
    uint32_t tag = 0, type = 0;
    int32_t version = 0;
    if (in.U32(&tag) && in.I32(&version) && in.U32(&type) && tag == Jnt_Id("VEXA") &&
        (version == 1 || version == 2) && type == Jnt_Id("JNTS")) {
      v.errorCount = 0;
      TJntReader r{v, in, bytes.size()};
      r.Hold();
      r.Measure_Model();
      uint32_t id = 0, size = 0;
      while (!r.stopped && in.Left() > 0) {
        // A chunk that runs past the end is where the file ends.
        const size_t head = in.At();
        const bool named = in.U32(&id);
        if (!named || !in.U32(&size) || size > in.Left()) {
          r.refusedChunks.push_back("The file ends inside " +
                                    (named ? "its chunk " + TJntReader::Chunk_Name(id) : std::string("a chunk's head")) +
                                    " (at byte " + std::to_string(head) + " of " + std::to_string(bytes.size()) +
                                    "): nothing from there on is read.");
          break;
        }
        const size_t start = in.At();
        const uint64_t next = uint64_t(start) + size + (size & 1);
        if (id == Jnt_Id("JNTR") && version == 1) {
          const int read = r.Rotations_V1(id, size);
          if (read < 0) break;
          if (read > 0) continue;  // the records ran past the size field: carry on where they end
        } else if (id == Jnt_Id("JNT ") && withJoints) {
          r.Positions(id, size);
        } else if (id == Jnt_Id("JNTR")) {
          r.Rotations_V2(id, size);
        } else if (version == 2 && (id == Jnt_Id("STGL") || id == Jnt_Id("STGA") || id == Jnt_Id("STGF"))) {
          r.Stage(id, size);
        }
        in.Seek(size_t(next));
      }
      v.SetStatusbarText(nullptr);
      if (r.stopped) {
        r.Put_Back();
        v.errorCount = 0;
        return;
      }
      r.Let_Go();
      r.Say_Refused(path);
    } else {
      const std::string text = std::string(path) +
                               "\nIt is no joints file: it does not begin with \"VEXA\", version 1 or 2 and \"JNTS\"; "
                               "nothing of it is read.";
      v.aka_MessageBox(text.c_str(), "Read Joints File", MB_OK | MB_ICONWARNING);
    }
  }
  if (!m) return;
  m->avFrameTotal = m->avActionStackSize;
  v.Avatars().Set_avKeyframePointers();
  v.Avatars().CheckAll_avActionStack();
}

bool Jnt_Save_File(TVexaBase& v, const char* path) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!m || !path || !*path) return false;
  std::string bytes;
  TByteWriter out(bytes, TByteWriter::kBigEndian);
  std::vector<std::pair<int, tag_DXF_LAYER*>> joints;
  for (int t = 1; t <= 81; ++t)
    if (tag_DXF_LAYER* l = Jnt_Tagged_Layer(v, t)) joints.emplace_back(t, l);
  const uint32_t n = uint32_t(joints.size()) + 1, j = n - 1;
  out.Bytes("VEXA", 4);
  out.U32(2);  // the version
  out.Bytes("JNTS", 4);
  const size_t positions = out.Begin_Chunk("JNT ");
  out.U32(n);
  // The figure's origin first, as joint 0.
  const double origin[3] = {};
  out.U32(0);
  out.Array(origin, 3);
  for (const auto& [t, l] : joints) {
    out.U32(uint32_t(t));
    out.Array(l->jointValues, 3);
  }
  out.End_Chunk(positions);
  const auto* stack = static_cast<const tag_AV_ACTION*>(m->avActionStack);
  const int total = stack ? (m->avFrameTotal < m->avActionStackSize ? m->avFrameTotal : m->avActionStackSize) : 0;
  std::vector<int> keyed[4];  // joint, location, altitude, facing
  for (int i = 0; i < total; ++i) {
    if (stack[i].jointKey) keyed[0].push_back(i);
    if (stack[i].locationXKey) keyed[1].push_back(i);
    if (stack[i].altitudeKey) keyed[2].push_back(i);
    if (stack[i].facingKey) keyed[3].push_back(i);
  }
  const uint32_t k = uint32_t(keyed[0].size());
  if (stack && k > 0) {
    const size_t rotations = out.Begin_Chunk("JNTR");
    out.U32(j);
    out.U32(k);
    out.U32(uint32_t(total));
    for (const auto& [t, l] : joints) {
      out.U32(uint32_t(t));
      for (int i : keyed[0]) {
        // A layer without a record for the frame (added after the frames
        // were made) is written at rest.
        const tag_AV_FRAME* f =
            l->avFrames && i < l->avFrameCount ? static_cast<const tag_AV_FRAME*>(l->avFrames) + i : nullptr;
        out.U32(uint32_t(i));
        for (int c = 0; c < 3; ++c) out.F64(f ? f->rotation[c] : 0.0);
      }
    }
    out.End_Chunk(rotations);
    const struct {
      const char* name;
      int keys, each;
    } stage[] = {{"STGL", 1, 20}, {"STGA", 2, 12}, {"STGF", 3, 28}};
    for (const auto& s : stage) {
      const size_t start = out.Begin_Chunk(s.name);
      out.U32(uint32_t(keyed[s.keys].size()));
      out.U32(uint32_t(total));
      for (int i : keyed[s.keys]) {
        const tag_AV_ACTION& a = stack[i];
        out.U32(uint32_t(i));
        if (s.each == 20) out.F64(a.locationX), out.F64(a.locationY);
        if (s.each == 12) out.F64(a.altitude);
        if (s.each == 28) out.Array(a.facing, 3);
      }
      out.End_Chunk(start);
    }
  }
  return Write_Small_File(v, path, bytes, "Save Joints");
}
