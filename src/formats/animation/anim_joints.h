// What the DirectX and Viewpoint key-frame writers share: whether the work
// area holds an animation to write, the counts of its key frames, and the
// joint rows the user picks from before writing.
#pragma once

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "geometry/math_types.h"

struct tag_KEY_COUNTS {
  int end = 0;  // one past the last frame that carries any key
  int keyFrames = 0, joint = 0, locationX = 0, locationY = 0, altitude = 0, facing = 0;
};

// An avatar with key frames may be written: avatar output and key frames
// asked for, and an animation in the work area, whether or not the avatar
// page is open.
bool Anim_Data_Ready(TVexaBase& v);
// Quiet and unattended runs write with the current settings and every joint.
inline bool Anim_Dialogs_Shown(const TVexaBase& v) { return !v.quietMode && !v.unattendedRun; }
bool Has_Any_Key(const tag_AV_ACTION& a);
// Every frame in-betweened from the key frames as the avatar page shows it
// (stage and joints), whether or not the page is open.
void Anim_Set_All_Frames(TVexaBase& v);
// Whether frame a gives the figure's root a position key: a location or an
// altitude key of a stage part the user keeps.
bool Stage_Key_At(const TVexaBase& v, const tag_AV_ACTION& a);
// The figure's root joint: the layer the facing turns the figure about.
const tag_DXF_LAYER* Root_Joint(TVexaBase& v);
// The joint's angles at frame i (0 past its records), with the figure's
// facing at that frame turned after them when `withFacing`.
tag_EULERANGLES Turn_At(const TVexaBase& v, const tag_DXF_LAYER* layer, int i, bool withFacing);
tag_KEY_COUNTS Count_Key_Frames(const tag_OBJECT_DATA& m);
// The layer's frame record at frame i; null past its records.
const tag_AV_FRAME* Frame_At(const tag_DXF_LAYER* layer, int i);
// One row per layer-tree node that has a layer, depth first, every one
// included; false (and no rows) when there is none or no memory.
bool Fill_Joint_Rows(TVexaBase& v);
// The first row named as the layer's output name, ignoring case.
const tag_SEQ_JOINT* Joint_Row_Of(const TVexaBase& v, const tag_DXF_LAYER* layer, bool includedOnly);
int Included_Joint_Rows(const TVexaBase& v);

// The rows are the writer's for one animation write only.
struct Joint_Rows_Scope {
  TVexaBase& v;
  explicit Joint_Rows_Scope(TVexaBase& core) : v(core) {}
  Joint_Rows_Scope(const Joint_Rows_Scope&) = delete;
  Joint_Rows_Scope& operator=(const Joint_Rows_Scope&) = delete;
  ~Joint_Rows_Scope() { v.Avatars().Free_JointRows(); }
};
