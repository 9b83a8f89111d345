// The avatar subsystem's state that only its own code, the animation
// writers and the joint-naming readers use: the joint-name tables, the joint
// rows of one animation write, the SEQ dialog's choices and the frame
// stores' upkeep.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_SEQ_JOINT;

class TAvatarsPart {
public:
  explicit TAvatarsPart(TVexaBase& core);
  TAvatarsPart(const TAvatarsPart&) = delete;
  TAvatarsPart& operator=(const TAvatarsPart&) = delete;

  TVexaBase& core;

  // ---- the joint-name tables (82 names each) ----
  char (*avTagNames)[80] = nullptr;
  int avTagNamesCount = 0;
  char (*awTagNames)[80] = nullptr;
  int awTagNamesCount = 0;
  char (*seqTagNames)[80] = nullptr;
  int seqTagNamesCount = 0;
  char (*worldsPlayerTagNames)[80] = nullptr;
  int worldsPlayerTagNamesCount = 0;
  void Alloc_avTagNames();
  void Alloc_aw_TagNames();
  void Alloc_seq_TagNames();
  void Alloc_WorldsPlayer_TagNames();
  void Free_avTagNames();
  void Free_aw_TagNames();
  void Free_seq_TagNames();
  void Free_WorldsPlayer_TagNames();

  // ---- the joint rows and the joint dialog's choices ----
  // The rows the key-frame writers fill and the joint dialog edits, one per
  // layer-tree node with a layer; they exist for one animation write.
  tag_SEQ_JOINT* jointRows = nullptr;
  int jointRowCount = 0;
  int seqDialogMode = 0;  // 0 read SEQ, 1 write SEQ, 2 write MTX, 3 write DirectX
  int seqStageLocation = 1, seqStageAltitude = 1, seqStageFacing = 1;
  int seqFileKind = 0;    // the SEQ file being read: 1 binary form, 2 text form
  int seqInDuration = 0;  // milliseconds, from a text file's header
  int seqOutFrames = 0;   // frames a SEQ write holds
  // How the software view draws an avatar's parts: 0 shapes, 1 bounding boxes, 2 both.
  int avWireKind = 0;
  // A zeroed table of `count` rows; false (and no table) when it cannot be had.
  bool Alloc_JointRows(int count);
  void Free_JointRows();

  // ---- frame stores ----
  // The current work area's action stack and every layer's frames hold
  // avActionStackSize records, a multiple of 300; stores never shrink.
  void SetNew_avActionStackTotal(int64_t frames);
  void Alloc_Av_ActionStack();
  void Alloc_Av_Frames(tag_DXF_LAYER* layer);
  void Alloc_AvatarFrames();
  // To `size` records (a larger multiple of 300), or 300 more when size is 0.
  void Resize_Av_ActionStack(int size);
  void Resize_Av_Frames(tag_DXF_LAYER* layer);
  void Resize_AvatarFrames(int size);
  void Free_AvatarFrames();
  // Each frame's previous and next key frame per channel and avFrameTotal.
  void Set_avKeyframePointers();
  // With several avatars shown, every avatar work area grows to the largest capacity.
  void CheckAll_avActionStack();
  // Frame ranges, applied alike to the action stack and every layer that has
  // frames; refused requests change nothing. Inserts drop the frames pushed
  // past the capacity.
  void Insert_AvatarFrame(int at, int count);
  void Insert_Av_ActionStack(int at, int count);
  void Insert_Av_Frame(int at, int count, tag_DXF_LAYER* layer);
  void Delete_AvatarFrame(int first, int last);
  void Delete_Av_ActionStack(int first, int last);
  void Delete_Av_Frame(int first, int last, tag_DXF_LAYER* layer);
  void CopyFrameRange(int at, int first, int last);
  void CopyFrameRange_Av_ActionStack(int at, int source, int count);
  void CopyFrameRange_Av_Frame(int at, int source, int count, tag_DXF_LAYER* layer);
};
