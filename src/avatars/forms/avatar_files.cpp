// The avatar page's file buttons (joints files and SEQ animations), the
// SEQ scale factors and the avatar's size with its two scale buttons.
#include <cmath>
#include <functional>
#include <string>

#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "avatars/av_animation.h"
#include "avatars/avatar_model.h"
#include "avatars/forms/avatar_dialog.h"
#include "avatars/jnt_file.h"
#include "avatars/seq_page.h"
#include "edit/edit_part.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/forms/number_boxes.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"

namespace {
// New frames from a file: the current frame stays in them, the figure is
// posed for it and the key-frame links are made anew.
void Av_Frame_Refresh_After_Read(TVexaBase& v) {
  // Held by reference so that the correction lands in the shared animation state. If frame 40 was
  // current and the file brings 26 frames, 40 is past the last index 25 and the current frame
  // becomes 0. An empty stack, of size 0, also gives 0.
  int& current = Av_State(v).anim.currentFrame;
  if (current < 0 || current >= v.currentModel->avActionStackSize) current = 0;
  Av_Frame_Refresh(v, true);
}
constexpr const char* kJntFilter = "Joints File (*.jnt)|*.jnt|All Files (*.*)|*.*";
constexpr const char* kSeqFilter = "SEQ File (*.seq)|*.seq|All Files (*.*)|*.*";
constexpr uint32_t kMustExist = 0x1000 | 0x800;  // the file and its folder

// The folder of a remembered path, for a box to start in.
std::string Av_Folder_Of(const char* remembered) {
  // The buffers start zeroed, so an empty remembered path skips the split and still merges valid,
  // empty parts. Name and extension are left out of the merge on purpose: the box needs a folder
  // to start in.
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, folder[260] = {};
  if (remembered[0]) my_fnsplit(remembered, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  my_fnmerge(folder, sizeof folder, drive, dir, "", "");
  return folder;
}

std::string Av_Base_Name(const char* path) {
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
  my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  return name;
}

// The open box on `remembered`; the path chosen, copied into it, or "" on cancel.
std::string Av_Open_Box(TVexaBase& v, char* remembered, const char* filter) {
  // The remembered path serves twice: its folder is where the box starts, and the path itself is
  // passed as the proposed name.
  if (!v.Dialogs().Do_OpenFileDlg(kMustExist, filter, 1, Av_Folder_Of(remembered).c_str(), remembered, nullptr)) return "";
  const char* chosen = v.fileDlgName.c_str();
  // The buffer behind `remembered` must hold 260 characters. A path that can't be copied gives ""
  // just as a cancel does, so callers test for the empty string alone.
  if (!chosen[0] || !my_strcpy(remembered, 260, chosen)) return "";
  return remembered;
}

// The save box proposing `name`; the path chosen with `ext` when it had
// none, copied into `remembered`, or "" on cancel.
std::string Av_Save_Box(TVexaBase& v, char* remembered, const char* filter, const std::string& name, const char* ext) {
  if (!v.Dialogs().Do_SaveFileDlg(TDialogsPart::kSaveAskReplace, filter, 1, Av_Folder_Of(remembered).c_str(),
                                  name.c_str(), nullptr, ext))
    return "";
  // The path goes through a local buffer first, so `remembered` is written only once a name was
  // chosen and copied there.
  char path[260] = {};
  if (!v.fileDlgName.c_str()[0] || !my_strcpy(path, sizeof path, v.fileDlgName.c_str())) return "";
  if (!my_strcpy(remembered, 260, path)) return "";
  return path;
}
}  // namespace

// Makes the controls, then wires them. The parents AvatarSheet and GreenManPanel are used by name
// and not made here.
void TAvatarDialog::Build_File_Controls() {
  BuildControls(this, {
      {ckGroupBox, "GroupBox5", "SEQ Scale Factor", "", "AvatarSheet", 4, 86, 254, 48},
      {ckLabel, "SeqInLabel", "Input", "", "GroupBox5", 8, 22, 40, 16},
      {ckEdit, "SeqInFactor", "", "This scale factor is used when SEQ files are read", "GroupBox5", 50, 20, 70, 21},
      {ckLabel, "SeqOutLabel", "Output", "", "GroupBox5", 128, 22, 44, 16},
      {ckEdit, "SeqOutFactor", "", "This scale factor is used when SEQ files are saved", "GroupBox5", 176, 20, 70,
       21},
      {ckGroupBox, "GroupBox2", "Avatar Size", "", "AvatarSheet", 4, 136, 254, 88},
      {ckLabel, "SizeXLabel", "X", "", "GroupBox2", 8, 20, 14, 16},
      {ckLabel, "SizeYLabel", "Y", "", "GroupBox2", 8, 42, 14, 16},
      {ckLabel, "SizeZLabel", "Z", "", "GroupBox2", 8, 64, 14, 16},
      {ckEdit, "SizeX", "", "This is the width of the avatar on the X axis", "GroupBox2", 24, 18, 124, 21},
      {ckEdit, "SizeY", "", "This is the depth of the avatar on the Y axis", "GroupBox2", 24, 40, 124, 21},
      {ckEdit, "SizeZ", "", "This is the height of the avatar on the Z axis", "GroupBox2", 24, 62, 124, 21},
      {ckSpeedButton, "ScaleSmall", "Scale by 0.1", "Scale avatar by a factor of 0.1", "GroupBox2", 156, 18, 92,
       26},
      {ckSpeedButton, "ScaleBig", "Scale by 10.0", "Scale avatar by a factor of 10.0", "GroupBox2", 156, 52, 92, 26},
      {ckSpeedButton, "LoadJoints", "Load Joints", "Read joint positions and actions from file", "GreenManPanel",
       120, 132, 68, 20},
      {ckSpeedButton, "LoadActions", "Actions", "Read only actions from the file", "GreenManPanel", 192, 132, 68, 20},
      {ckSpeedButton, "SaveJoints", "Save Joints", "Save joint positions and actions to file", "GreenManPanel", 120,
       154, 68, 20},
      {ckSpeedButton, "ReadSeq", "Read SEQ", "Read animation from SEQ file", "GreenManPanel", 192, 154, 68, 20},
      {ckSpeedButton, "SaveSeq", "Save SEQ", "Save animation to SEQ file", "GreenManPanel", 120, 176, 68, 20},
      {ckSpeedButton, "InsertSeq", "Insert SEQ", "Insert SEQ file into animation", "GreenManPanel", 192, 176, 68,
       20},
  });
  // The sizes are worked out from the model's bounds by ShowAvatarSize; typing here would have
  // nothing to act on.
  for (const char* e : {"SizeX", "SizeY", "SizeZ"}) Find<TEdit>(e)->SetReadOnly(true);
  Find<TSpeedButton>("InsertSeq")->SetVisible(false);  // the Action tab shows it
  TVexaBase* v = vexa;
  auto click = [this, v](const char* name, int topic, std::function<void()> act) {
    // One wrapper for the file and scale buttons: a click that help mode takes, or one made in
    // customise mode, never reaches the action. The captures are copies because the handler
    // outlives this call.
    Find<TSpeedButton>(name)->OnClick = [v, topic, act](TObject*) {
      if (!Help_Takes_Click(*v, topic) && !v->customiseMode) act();
    };
  };
  click("LoadJoints", 602, [this] { LoadJointFile(1); });
  click("LoadActions", 978, [this] { LoadJointFile(0); });
  click("SaveJoints", 599, [this] { SaveJointsClick(); });
  click("ReadSeq", 977, [this, v] {
    ReadSeqFile(0);
    if (MainForm) MainForm->ShowSeqFileName();
  });
  click("InsertSeq", 980, [this, v] {
    // Inserting needs an animation of at least two frames to go into.
    if (v->currentModel->avFrameTotal < 2) return;
    // The animation keeps its own file name over an insertion, whatever the read does to it,
    // because SaveSeqClick proposes that name for the next save.
    char kept[260];
    my_strcpy(kept, sizeof kept, v->currentModel->avSeqFileName);
    ReadSeqFile(1);
    my_strcpy(v->currentModel->avSeqFileName, sizeof kept, kept);
  });
  click("SaveSeq", 979, [this] { SaveSeqClick(); });
  // k = 0 is the factor for reading and k = 1 the one for saving, the same order as in seqScale.
  // After a value is taken, both boxes are written again in the display format.
  for (int k = 0; k < 2; ++k)
    Acting_Number_Box(this, k ? "SeqOutFactor" : "SeqInFactor",
                      k ? "the SEQ scale factor for saving" : "the SEQ scale factor for reading", Number_Not_Zero(),
                      [this, v, k](double f) {
                        v->seqScale[k] = f;
                        Show_File_Controls();
                      });
  click("ScaleSmall", 1221, [this] { ScaleAvatar(0); });
  click("ScaleBig", 1221, [this] { ScaleAvatar(1); });
}

void TAvatarDialog::Show_File_Controls() {
  TVexaBase& v = *vexa;
  Find<TEdit>("SeqInFactor")->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, 6, v.seqScale[0]).c_str());
  Find<TEdit>("SeqOutFactor")->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, 6, v.seqScale[1]).c_str());
  ShowAvatarSize();
}

void TAvatarDialog::ShowAvatarSize() {
  TVexaBase& v = *vexa;
  const tag_OBJECT_DATA* m = v.currentModel;
  double size[3];
  for (int k = 0; k < 3; ++k) size[k] = std::fabs(m->modelMax[k] - m->modelMin[k]);
  // The nine-decimal format is used when all three sizes are under 0.01. A figure of 0.004 by
  // 0.002 by 0.009 gets it; if one size were 1.8, all three would show with six decimals.
  const bool tiny = size[0] < 0.01 && size[1] < 0.01 && size[2] < 0.01;
  const char* names[3] = {"SizeX", "SizeY", "SizeZ"};
  for (int k = 0; k < 3; ++k)
    Find<TEdit>(names[k])->SetText(tiny ? v.FormatShowFloat(v.set.look.dropZerosDisplay, 9, size[k]).c_str()
                                        : v.FormatCommaFloat(v.set.look.dropZerosDisplay, 6, size[k]).c_str());
}

void TAvatarDialog::ScaleAvatar(int big) {
  const double f = big ? 10.0 : 0.1;
  // The same factor goes to all three axes, so the proportions stay: a height of 1.8 becomes 18 or
  // 0.18. The size boxes are filled again afterwards because they hold text, not a live value.
  vexa->Edit().Object_SetMinPosition(3, f, f, f);
  ShowAvatarSize();
}

// Serves both load buttons: withJoints is 1 for joints and actions, 0 for actions alone.
void TAvatarDialog::LoadJointFile(int withJoints) {
  TVexaBase& v = *vexa;
  if (!Av_Tag_Present(v, 1)) return;
  const std::string path = Av_Open_Box(v, v.Prefs().otherFolders[4], kJntFilter);
  if (!path.empty()) {
    Jnt_Read_File(v, path.c_str(), withJoints);
    // The refresh has to follow the read, since it checks the current frame against the new stack
    // size, and Show_Frame_State has to follow the refresh to show the corrected frame.
    Av_Frame_Refresh_After_Read(v);
    Show_Frame_State();
  }
  DrawAvatar();
}

void TAvatarDialog::SaveJointsClick() {
  TVexaBase& v = *vexa;
  if (!Av_Tag_Present(v, 2)) return;
  const std::string path =
      Av_Save_Box(v, v.Prefs().otherFolders[4], kJntFilter, Av_Base_Name(v.inputPath) + ".jnt", ".jnt");
  if (!path.empty()) Jnt_Save_File(v, path.c_str());
}

void TAvatarDialog::ReadSeqFile(int insert) {
  TVexaBase& v = *vexa;
  // A scale factor typed but not yet taken is taken first, so the read uses it. If a box is
  // refused, nothing is read.
  if (!Av_Tag_Present(v, 1) || !Take_Changed_Boxes(this)) return;
  int& current = Av_State(v).anim.currentFrame;
  int frame = current;
  const std::string path = Av_Open_Box(v, v.Prefs().otherFolders[5], kSeqFilter);
  // The reader is called after a cancel too, with a null path. It works on a local copy of the
  // frame number, and the next line decides whether that copy counts: a cancelled plain read
  // leaves the current frame alone, while an insertion always takes it over.
  Av_Read_Seq(v, path.empty() ? nullptr : path.c_str(), insert, &frame);
  if (!path.empty() || insert) current = frame;
  Av_Frame_Refresh_After_Read(v);
  Show_Frame_State();
  DrawAvatar();
}

void TAvatarDialog::SaveSeqClick() {
  TVexaBase& v = *vexa;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Av_Tag_Present(v, 2) || !m->avActionStack || !Take_Changed_Boxes(this)) return;
  // The name of the last SEQ file comes first; without one the name is made from the model's input
  // path.
  const std::string name = Av_Base_Name(m->avSeqFileName[0] ? m->avSeqFileName : v.inputPath) + ".seq";
  const std::string path = Av_Save_Box(v, v.Prefs().otherFolders[5], kSeqFilter, name, ".seq");
  if (path.empty()) return;
  int& current = Av_State(v).anim.currentFrame;
  // The user's frame is remembered and put back twice: after SetAllFrames, so that the node list
  // is filled for that frame, and after the save, so that the page shows it again.
  const int c = current;
  SetAllFrames();
  current = c;
  Av_Fill_Node_List(v);
  if (Av_Save_Seq(v, path.c_str()) && MainForm) MainForm->ShowSeqFileName();
  current = c;
  // Saving brings in no new frames, so the flag is false here, unlike after a read.
  Av_Frame_Refresh(v, false);
  DrawAvatar();
}
