// The "Create Avatar" tool page: tags the layers as body parts, builds the
// hierarchy under the pelvis, presets and edits the joints, moves parts with
// their children, and keys, in-betweens and plays the animation.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

struct tag_DXF_LAYER;

void Register_Avatar_Form();

class TAvatarDialog : public TVexaDialog<IAvatarDialog> {
public:
  explicit TAvatarDialog(TComponent* owner);
  ~TAvatarDialog() override;
  void Form_Setup();

  // Tags tab.
  void AvSetTagsClick();
  void AvSetTagsTreeClick();
  void AvMakeTreeClick();
  void ClearTagClick();
  void MergeChildrenClick();
  int AvNameCheck();
  void MakeSubLayer(const char* name);
  // Joints tab.
  void SetJointXYZ();
  // The place typed for one axis of the picked part's joint.
  void TakeJoint(int axis, double value);
  void PresetJointClick();
  void PresetAllJointsClick();
  // Move tab.
  void SetMovePartXYZ();
  // The move typed for one axis of the picked part.
  void TakeMove(int axis, double value);
  void ZeroMoveClick();
  void ZeroAllMovesClick();
  // Picking: the previous or next shown layer, or a body part of the picture.
  void PickLayerStep(int direction);
  void SetBodyPart(int tag);
  void GreenManMouseDown(int x, int y);
  void AvatarPageControlChange();
  void DrawAvatar();

  // Files, SEQ scale factors and the avatar's size (on the Tags tab and
  // beside the picture).
  void LoadJointFile(int withJoints);
  void SaveJointsClick();
  void ReadSeqFile(int insert);
  void SaveSeqClick();
  void ShowAvatarSize();
  void ScaleAvatar(int big);

  // What the core and the value buttons call.
  void Set_All_Radio_Buttons() override;
  void AssignFont() override;
  void SetButtonLook() override;
  void DoLeaveForm() override;
  void UpdateButtonStates() override;
  int ContextSensitiveHelp(int message, HWND window) override;
  TTabSheet* GetTabPage() override;
  void SetTabPage(void* tab) override;
  void ReplaceLayer() override;
  void Display_pickLayerName_Tag() override;
  void TreeView1MouseUp(TLayerTreeNode* node) override;
  void JointChange(double change) override;
  void MoveChange(double change) override;
  // Action tab.
  void SetAllFrames() override;
  void ShowAvSwitch() override;
  void StartAvTimer() override;
  void StopAvTimer() override;
  void SetGhostFrame(int frame, int direction) override;
  void RotateJointChange(double delta, int rotate) override;
  void StageChange(double delta) override;
  void FacingChange(double delta) override;
  void GhostChange(double delta) override;
  // Which Action box shows, and its controls for the current frame.
  void ToggleActionControls();
  // Playback locks (0) and frees (1) what must not act while it runs.
  void Toggle_ButtonEnabled(int enable);
  void DoContextSensitiveHelp(int topic);
  void SetGhostText();
  // A step radio of a group (0 joint, 1 move, 2 rotate, 3 translate,
  // 4 location, 5 altitude, 6 facing, 7 ghost), by the digit ending its name.
  void Step_Click(int group, int digit);
  void NewAnimClick();
  void Play1Click();
  void StopPlayClick();
  void AvTimerTimer();

  TTabSheet* acceptedSheet = nullptr;
  int inSetup = 0;
  int jointsTabActive = 0;
  int treeViewShown = 0;
  int greenManEnabled[82] = {};
  int jointStepIndex = 0, moveStepIndex = 0, rotateStepIndex = 0, translateStepIndex = 0;
  int stageXYStepIndex = 0, stageZStepIndex = 0, facingStepIndex = 0, ghostStepIndex = 0;
  int actionMode = 0;  // 0 rotate, 1 translate, 2 location, 3 altitude, 4 facing, 5 ghost
  int pinComboIndex = -1;
  int actionControlsBusy = 0;
  int deleteFrameFrom = 0, deleteFrameTo = 0, copyFrameFrom = 1, copyFrameTo = 1;
  TTimer* avTimer = nullptr;

private:
  void Build_File_Controls();
  void Show_File_Controls();
  void Pick(tag_DXF_LAYER* layer);
  void End_Move_Work();
  void Set_Move_Mode(int on);
  void Setup_Step_Groups();
  void Show_Tree(bool show);
  void Build_Action_Tab();
  void Build_Action_Groups();
  void Show_Frame_State();
  void Fill_Pin_Combo();
  void Show_Range_Group(bool copy);
  void Range_Ok(bool copy);
  // The custom step typed for a step group.
  void Take_Custom_Step(int group, double step);
  void Set_Playing_Controls(bool playing);
  void Play_Stopped();
  void Enter_Action_Tab();
  void Leave_Action_Tab();
};
