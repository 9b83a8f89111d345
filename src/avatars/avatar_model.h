// The avatar model of a work area: body-part tags, the hierarchy under the
// pelvis (the work area's layer tree), joint presets and part moves. The
// avatar page drives it; tests drive it directly.
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

class TVexaBase;
struct TLayerTreeNode;
struct tag_DXF_LAYER;

// One work area's tables, refilled from its layer tree.
struct TAvatarArea {
  TLayerTreeNode* tagNodes[82] = {};           // the node of each tag
  std::vector<TLayerTreeNode*> nodeList;       // slot 0 "All Layers", then the tree in pre-order
  tag_DXF_LAYER* pickLayer = nullptr;          // the body part the page edits
};
// One layer's working joint values of the current frame, as the Action
// tab's edits show and change them.
struct TAvWorking {
  double rotation[3] = {};
  double translation[3] = {};
};
// Animation state shared by all work areas.
struct TAvAnimState {
  int currentFrame = 0;  // 0-based; the view draws the core's avatarFrame
  double stage[6] = {};  // location x, y, altitude, facing x, y, z of the last in-betweened frame
  int keyframesOnly = 0;
  int rotateJointsMode = 0;  // the Action tab is shown
  // Playback settings and the running playback.
  int timerInterval = 10, playLoop = 1, playFromFirst = 0, frameStep = 1;
  int playStartFrame = 0, playEndFrame = 0, playWrapped = 0, playTotal = 0;
  int abortRequest = 1;
  std::unordered_map<const tag_DXF_LAYER*, TAvWorking> working;
};
struct TAvatarState {
  TAvatarArea areas[13];
  TAvAnimState anim;
  int showJoint = 0;  // the picked part's joint edits are live
  int moveMode = 0;   // the Move tab's offsets are in force
  // The Move tab's offset of each moved part; none for an unmoved one.
  std::unordered_map<const tag_DXF_LAYER*, std::array<double, 3>> moves;
};

TAvatarState& Av_State(const TVexaBase& core);
// The current work area's tables.
TAvatarArea& Av_Area(TVexaBase& core);
// A layer's move, made (0, 0, 0) when it has none yet.
std::array<double, 3>& Av_Move_Offset(TVexaBase& core, const tag_DXF_LAYER* layer);
// A layer's own move while the Move tab is in force; null when it has none.
const std::array<double, 3>* Av_Shown_Move(const TVexaBase& core, const tag_DXF_LAYER* layer);
// A layer going away, or the whole core.
void Av_Forget_Layer(const TVexaBase& core, const tag_DXF_LAYER* layer);
void Av_Forget_Core(const TVexaBase& core);

// Set Tags: layers named in the AW convention are renamed first (only when
// an "AW_PELVIS" layer exists), then every layer takes the tag its name
// bears ("TAGn" or the tag's layer name), or 0.
void Av_Set_Tags(TVexaBase& core);
// The name typed for a layer as it may be stored: cleaned, or empty when it
// does not fit 79 characters.
void Av_Clean_Layer_Name(const char* typed, char out[80]);
// The first of name, name_1, name_2 ... that no layer bears; false when the
// next candidate no longer fits 79 characters, so the caller refuses.
bool Av_Free_Sub_Name(TVexaBase& core, const char* name, char out[80]);
// Refills the tag-to-node table and the pre-order node list from the tree.
void Av_Fill_Node_List(TVexaBase& core);
// 1 when the pelvis is tagged and in the tree; else tells why (kind 0 page
// selection, 1 load, 2 save) and gives 0.
int Av_Tag_Present(TVexaBase& core, int kind);
// Make Tree without its questions: every node to the top level, the tagged
// parts hung under the pelvis, then the untagged layers under the joint
// their name begins with. 0 when there is no tree, -1 without a pelvis.
int Av_Make_Tree(TVexaBase& core);
// The preset joint of a layer from its box, by its tag; unchanged without vertices.
void Av_Calc_Joint_Position(TVexaBase& core, tag_DXF_LAYER* layer);
// Each layer's world matrix (jointMatrix; the view's redraw makes layerMatrix
// from it): the translation by the sum of the moves of it and its ancestors.
void Av_Move_Parts(TVexaBase& core);
// Transforms every vertex and joint by its layer's world matrix (jointMatrix),
// then recomputes the boxes.
void Av_Use_Joint_Matrix_To_Change_Verts(TVexaBase& core);
// Bakes the moves into the model and resets every matrix and move.
void Av_Bake_Moves(TVexaBase& core);
// Tools > Make Avatar and Animations: opens the avatar page on a mesh.
void Cm_Tools_Make_Avatar(TVexaBase& core);
