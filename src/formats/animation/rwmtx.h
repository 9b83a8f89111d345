// The Viewpoint scenes service object. Created once by the core and kept in
// the global `rwmtx`. Writes a scene file (".mtx", XML) of a camera and one
// instance per object, and the Wavefront ".obj" file each instance loads,
// through the save dispatch, in the scene's folder.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/kit/line_writer.h"
#include "geometry/math_types.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct TLayerTreeNode;

class TRwmtx {
 public:
  explicit TRwmtx(TVexaBase* core) : vexa_(core) {}
  ~TRwmtx() = default;
  TRwmtx(const TRwmtx&) = delete;
  TRwmtx& operator=(const TRwmtx&) = delete;

  void Write_MTX_File(const char* path, tag_DXF_DATA* first);
  // The instance name of a layer, which is also its ".obj" file's base name.
  void SetInstanceName(tag_DXF_LAYER* layer);
  const char* InstanceName() const { return instanceName_; }

 private:
  void Write_Setup(tag_DXF_DATA* first);
  void Write_Head(uint64_t stream);
  void Write_Camera(uint64_t stream);
  void Write_MTSInstance(uint64_t stream, tag_DXF_LAYER* layer, int depth, const tag_POYNT& offset);
  void Write_MTX_Node(uint64_t stream, TLayerTreeNode* node, int depth, const tag_POYNT& parentPoint);
  void Write_MTSTimeElem(uint64_t stream, tag_DXF_LAYER* layer, int depth);
  // Writes the ".obj" files; false when one of them failed.
  bool Write_Payload(const std::vector<tag_DXF_LAYER*>& objects);
  bool Save_Obj(const std::string& name);
  // Names the part file of each layer given (null: the one file of all layers).
  void Plan_Part_Files(const std::set<std::string>& earlier, const std::vector<tag_DXF_LAYER*>& layers);
  // The base name of a layer's part file.
  std::string Part_Name(const tag_DXF_LAYER* layer) const;
  bool Qualifies(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  bool Layout_Tree() const;

  // ---- key frames (mtx_anim.cpp)
  void Write_MTX_Frames(uint64_t stream);
  void Write_MTX_StandAnim(uint64_t stream);
  void Write_MTX_Keyframes(uint64_t stream);
  void Write_MTX_JointFrames(uint64_t stream, TLayerTreeNode* node);
  void Write_MTX_JointTranslates(uint64_t stream, TLayerTreeNode* node, const tag_POYNT& parentPoint);
  void Write_MTX_StandJointFrames(uint64_t stream, TLayerTreeNode* node);
  void Write_MTX_StandJointTranslates(uint64_t stream, TLayerTreeNode* node, const tag_POYNT& parentPoint);
  void Write_Rotations(uint64_t stream, TLayerTreeNode* node, bool stand);
  void Write_Translations(uint64_t stream, TLayerTreeNode* node, const tag_POYNT& parentPoint, bool stand);
  // "<Target .../>" and "<Timeline ...>" of the next timeline, for the layer's instance.
  void Timeline_Head(uint64_t stream, tag_DXF_LAYER* layer, const char* property);
  bool Anim_Failed() const;

  // One line: its level in tabs first (unless NoIndent), then the text.
  TLineRoutine Line{this, &vexa_, 0, [](void* w, uint64_t s, int l) { static_cast<TRwmtx*>(w)->Put_Line(s, l); },
                    TLineRoutine::Never};
  void Put_Line(uint64_t stream, int level);
  const char* Num(int slot, const char* pattern, double value);

  TVexaBase* vexa_;
  tag_POYNT rootOffset_ = {};
  int outLayerCount_ = 0;
  char outDrive_[3] = {};
  char outDir_[256] = {};
  char outName_[256] = {};
  char instanceName_[256] = {};
  std::unordered_map<const tag_DXF_LAYER*, std::string> parts_;
  char outExt_[256] = {};
  char numText_[11][40] = {};
  // One key-frame write: the number patterns, the timeline numbering, the
  // frames up to the last key frame and which of them are written.
  char timeFormat_[40] = {}, rotationFormat_[40] = {}, translationFormat_[40] = {};
  int timelineCount_ = 0, frameSpan_ = 0, keyFrameCount_ = 0;
  // The joint whose rotations carry the figure's facing; null when not written.
  const tag_DXF_LAYER* facingLayer_ = nullptr;
  unsigned char* frameMarks_ = nullptr;
};

extern TRwmtx* rwmtx;
