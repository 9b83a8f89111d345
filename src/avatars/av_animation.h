// The avatar's animation on the Action tab: the pose of the current frame,
// key frames and in-betweening, the stage, frame editing and playback. The
// page calls these; tests drive them directly. All act on the current work
// area and the shared animation state (Av_State(core).anim).
#pragma once

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_AV_ACTION;
struct tag_AV_FRAME;

// The record of a frame, or null outside the store.
tag_AV_ACTION* Av_Action(TVexaBase& core, int frame);
tag_AV_FRAME* Av_Frame_Of(tag_DXF_LAYER* layer, int frame);
bool Av_Is_Any_Key(const tag_AV_ACTION& a);
// The frames of the work area's animation, one past its last key frame; 0
// when it holds none (no key, or no frame records on the figure's first
// joint). Whether the avatar page is open does not matter.
int Av_Animation_Frames(TVexaBase& core);
// A joint's angles with the figure's facing turned after them: what the
// page shows of the figure's root joint, as one set of joint angles.
void Av_Turn_With_Facing(const double facing[3], const double joint[3], double out[3]);

// ---- pose ----
void Av_Transfer_Rotation_To_Frame(TVexaBase& core, tag_DXF_LAYER* layer);
void Av_Transfer_Rotation_To_Layer(TVexaBase& core, tag_DXF_LAYER* layer);
void Av_Transfer_Rotations_To_All_Layers(TVexaBase& core);
// Each layer's world matrix (jointMatrix) for the current frame: its joint
// turn and shift, then its ancestors', and with the facing, the figure's
// turn about the root's joint.
void Av_Rotate_Nodes(TVexaBase& core, bool withFacing);
// In-betweens the current frame (stage, then every tree layer's joint) and
// loads the working values.
void Av_Move_Frame_Rotations(TVexaBase& core);
// In-betweens every frame below `upTo` (avFrameTotal when negative).
void Av_Set_All_Frames(TVexaBase& core, int upTo = -1);
// Key-frame links and avFrameTotal; with equalise, twice, in-betweening the
// stage of every frame and pairing the two location flags.
void Av_Set_Keyframe_Pointers(TVexaBase& core, int equalise);
// The working rotation typed or dragged: the stored angle is minus the shown one.
void Av_Set_Shown_Rotation(TVexaBase& core, tag_DXF_LAYER* layer, int axis, double shown);
// With the core's world-axes switch on, a rotation turns about the view's
// axes and a shift runs along them; else the joint's own angle or shift moves.
void Av_Rotate_Joint_Change(TVexaBase& core, tag_DXF_LAYER* layer, int axis, double delta, bool rotate);
// Zero buttons: rotations and/or translations of one layer or all (null).
void Av_Zero_Joints(TVexaBase& core, tag_DXF_LAYER* layer, bool rotations, bool translations);
// Bakes the current pose into the vertices and joints, then zeroes every
// part's turn and shift at the current frame (other frames keep theirs).
void Av_Make_Joints_Permanent(TVexaBase& core);

// ---- key frames ----
enum TAvChannel { kAvJoint, kAvLocation, kAvAltitude, kAvFacing };
void Av_Set_Stage_Inbetween(TVexaBase& core, int frame);
void Av_Toggle_Keyframe(TVexaBase& core, TAvChannel channel);
// Copies the current frame's values of a channel to the next key frame of
// it (toEnd false) or to every following one. For the joint channel,
// `layer` limits the copy to one part (null: every part) and `translation`
// copies the shift in place of the turn.
void Av_Copy_Keyframe(TVexaBase& core, TAvChannel channel, bool toEnd, tag_DXF_LAYER* layer, bool translation);
// A joint key frame's turns from its neighbouring key frames (null: every part).
void Av_Calc_From_Neighbours(TVexaBase& core, tag_DXF_LAYER* layer);

// ---- stage ----
// which: 0 location x, 1 location y, 2 altitude (typed or dragged by delta).
void Av_Set_Stage_Value(TVexaBase& core, int which, double value, bool add);
// axis 0..2; the angle normalised; the facing quaternion follows.
void Av_Set_Facing(TVexaBase& core, int axis, double value, bool add);
// The current frame's altitude so that the lowest posed point of its pin
// layer (or of all layers) rests on the model's floor; it becomes an
// altitude key frame. False when nothing could be pinned.
bool Av_Do_Pin_To_Floor(TVexaBase& core);
void Av_Set_Auto_Pin(TVexaBase& core, bool on);
void Av_Set_Pin_Layer(TVexaBase& core, tag_DXF_LAYER* layer);

// ---- frames ----
// The refresh after the current frame or the frames changed.
void Av_Frame_Refresh(TVexaBase& core, bool relink);
void Av_Frame_Start(TVexaBase& core);
void Av_Frame_End(TVexaBase& core);
void Av_Frame_Step(TVexaBase& core, int direction);
// A typed 1-based frame number; false when the text is no whole number.
bool Av_Frame_Go(TVexaBase& core, const char* typed);
bool Av_Frame_Go(TVexaBase& core, long long frame);
void Av_Frame_Insert(TVexaBase& core);
void Av_Frame_Add(TVexaBase& core);
// 0-based, inclusive.
void Av_Delete_Frame_Range(TVexaBase& core, int first, int last);
// 1-based range copied in at the current frame; false when refused.
bool Av_Copy_Range(TVexaBase& core, int from, int to);
// Stores for a work area without them; then, when `confirmed`, clears every
// frame record. Returns false when the stores could not be made.
bool Av_New_Animation_Stores(TVexaBase& core);
void Av_New_Animation(TVexaBase& core, bool confirmed);

// ---- playback ----
// Starts a playback; false when there is nothing to play.
bool Av_Play_Start(TVexaBase& core);
// One tick: the frame it drew, or -1. Av_Playing tells whether it goes on.
int Av_Play_Frame(TVexaBase& core);
void Av_Play_Stop(TVexaBase& core);
bool Av_Playing(TVexaBase& core);

// ---- ghosts and other avatars ----
// Poses the frame (direction 0) or the nearest joint key frame before (<0)
// or after (>0) it; the renderer tells a found ghost by avatarFrame changing.
void Av_Set_Ghost_Frame(TVexaBase& core, int frame, int direction);
