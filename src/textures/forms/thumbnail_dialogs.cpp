/*
 * Builds two modal forms over the thumbnail settings in the core and closes them with mrOk once
 * the typed values pass. Radio buttons and check boxes store their setting at the click, and
 * Cancel restores nothing here; prefix, size and typed folders wait for OK. While helpMode is on,
 * a click on a setting stores nothing, and after a help topic is shown the buttons are set again
 * from the core. Controls are looked up by name, so each constructor builds them first, then wires
 * them, then fills them through Form_Setup.
 */
#include "app/dialogs_part.h"
#include "mainwindow/mainwindow_part.h"
#include "textures/forms/thumbnail_dialogs.h"

#include <string>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "platform/rtl/filestream.h"
#include "render/render_part.h"
#include "textures/texture_settings.h"
#include "ui/forms/context_help_button.h"
#include "ui/forms/form_fit.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

// The control name is the key for Find, fileKind indexes the core's arrays per kind, and the order
// of the rows sets each box's place in the grid. The constructor's loop counts to the same 21.
const TThumbnailKindBox kThumbnailKindBoxes[21] = {
    {"CheckDxf", "DXF", kKindDxf}, {"CheckImagine", "Imagine", kKindImagine},
    {"CheckLightWave", "LightWave", kKindLightWave}, {"CheckVideoScape", "VideoScape", kKindVideoScape},
    {"CheckSculpt", "Sculpt", kKindSculpt}, {"Check3dStudio", "3D Studio", kKind3ds},
    {"CheckTrueSpace", "trueSpace", kKindTrueSpace}, {"CheckWavefront", "Wavefront", kKindObj},
    {"CheckStl", "StereoLithography", kKindStl}, {"CheckVrml", "VRML", kKindVrml},
    {"CheckRealiMation", "RealiMation", kKindRealiMation}, {"CheckLightscape", "Lightscape", kKindLightscape},
    {"CheckRenderWare", "RenderWare", kKindRwx}, {"Check3dmf", "3dmf", kKind3dmf},
    {"CheckMayaRtg", "Maya RTG", kKindMayaRtg}, {"CheckXgl", "XGL / ZGL", kKindXgl},
    {"CheckCollada", "Collada", kKindCollada}, {"CheckSatelliteToolKit", "Satellite Tool Kit", kKindStk},
    {"CheckCableMod", "CableMod", kKindCableMod}, {"CheckModo", "modo", kKindModo},
    {"CheckGoogleEarth", "Google Earth", kKindKmz},
};

namespace {

// Links a control's name to the help topic shown for it; several controls may share a topic.
struct TTopic {
  const char* control;
  int topic;
};
// Topics of the windowed controls, shown on a left-button release.
const TTopic kTopics[] = {{"SaveOriginal", 1457}, {"SaveSelected", 1457}, {"SaveBmp", 1459},   {"SaveJpg", 1459},
                          {"SavePng", 1459},      {"Overwrite", 1460},    {"AddPrefix", 1461}, {"Prefix", 1461},
                          {"FullSize", 1462},     {"ThumbnailSize", 1462}, {"SmallSize", 1462}, {"InputPath", 1466},
                          {"OutputPath", 1467}};

// The drive and folder of a path, ending in its separator ("" when none).
std::string FolderOf(const char* path) {
  // The buffers start zeroed, and the name and extension are split off merely to be dropped.
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, out[260] = {};
  if (!path || !path[0] || !my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext))
    return "";
  // Merging with an empty name and extension keeps the folder part: "C:/models/car.obj" gives
  // "C:/models/".
  my_fnmerge(out, sizeof out, drive, dir, "", "");
  return out;
}

// Common handlers of both forms: a setting per radio button or check box.
template <class Form>
void WireSettings(Form* f, TVexaBase* core) {
  // The handler keeps a pointer into the core's settings and writes through it at click time, so
  // the core must outlive the form.
  auto radio = [f, core](const char* name, int* setting, int value) {
    f->template Find<TRadioButton>(name)->OnClick = [f, core, setting, value](TObject*) {
      // In help mode the button may look pressed, yet the setting stays as it was; a later
      // Set_All_Radio_Buttons brings the two back together.
      if (core->helpMode) return;
      *setting = value;
    };
  };
  radio("SaveOriginal", &core->set.tex.thumbnailSaveSelected, 0);
  radio("SaveSelected", &core->set.tex.thumbnailSaveSelected, 1);
  radio("SaveBmp", &core->set.tex.thumbnailFormat, 0);
  radio("SaveJpg", &core->set.tex.thumbnailFormat, 1);
  radio("SavePng", &core->set.tex.thumbnailFormat, 2);
  radio("FullSize", &core->set.tex.thumbnailSizeMode, 0);
  radio("ThumbnailSize", &core->set.tex.thumbnailSizeMode, 1);
  // Captures the name by pointer, which is fine for the string literals passed below; a temporary
  // string would be gone by the time of the click.
  auto box = [f, core](const char* name, int* setting) {
    f->template Find<TCheckBox>(name)->OnClick = [f, core, setting, name](TObject*) {
      if (core->helpMode) return;
      *setting = f->template Find<TCheckBox>(name)->Checked() ? 1 : 0;
    };
  };
  box("Overwrite", &core->set.tex.thumbnailOverwrite);
  box("AddPrefix", &core->set.tex.thumbnailAddPrefix);
  // The radio buttons store nothing while help is on, so resetting them
  // before help ends leaves the settings as they are.
  Wire_Context_Help(f, *core, [f] { f->Set_All_Radio_Buttons(); });
  // Help mode is tested first, so the button explains itself instead of closing the form. In
  // customise mode the click has no effect.
  f->template Find<TButton>("Cancel")->OnClick = [f, core](TObject*) {
    if (core->helpMode) return f->DoContextSensitiveHelp(kTopicCancel);
    if (!core->customiseMode) f->SetModalResult(mrCancel);
  };
}

// Brings the shared controls in line with the core. Both forms use it, so it may touch only
// controls that exist in both.
void SetRadios(TForm* f, TVexaBase* core) {
  f->Find<TRadioButton>(core->set.tex.thumbnailSaveSelected ? "SaveSelected" : "SaveOriginal")->SetChecked(true);
  const char* formats[3] = {"SaveBmp", "SaveJpg", "SavePng"};
  const int format = core->set.tex.thumbnailFormat;
  // Any format other than 0 or 1 picks "SavePng", so a stored value such as 7 cannot index past
  // the three names.
  f->Find<TRadioButton>(formats[format == 0 ? 0 : format == 1 ? 1 : 2])->SetChecked(true);
  f->Find<TRadioButton>(core->set.tex.thumbnailSizeMode ? "ThumbnailSize" : "FullSize")->SetChecked(true);
  f->Find<TCheckBox>("Overwrite")->SetChecked(core->set.tex.thumbnailOverwrite != 0);
  f->Find<TCheckBox>("AddPrefix")->SetChecked(core->set.tex.thumbnailAddPrefix != 0);
}

// OK of either form: the prefix (at most 79 characters) and the thumbnail
// size. A size that is no whole number above 0 is refused while "Thumbnail
// Size" uses it, rather than taken as another; false keeps the form open.
// The boxes of both dialogs: a prefix and the thumbnail's size.
void DeclareBoxes(TForm* f) {
  // Both constructors declare these boxes, because the OK button of either form reads them in
  // TakePrefixAndSize.
  Text_Box(f, "Prefix");
  Number_Box(f, "SmallSize", "the thumbnail size", Whole_From(1, 1000000));
}

bool TakePrefixAndSize(TForm* f, TVexaBase* core) {
  TTypedBoxes typed(f);
  const int size = typed.Whole("SmallSize");
  // The size is judged before anything is stored, so a refusal leaves both the old size and the
  // old prefix in place.
  if (typed.Refused()) return false;
  core->set.tex.thumbnailSize = size;
  const String prefix = f->Find<TEdit>("Prefix")->Text();
  // Cleared first, so that an empty box empties the stored prefix instead of keeping the former
  // one.
  core->thumbPrefix[0] = 0;
  if (!prefix.IsEmpty()) my_strncpy(core->thumbPrefix, sizeof core->thumbPrefix, prefix.c_str(), 79);
  // Ends the text after a full-length copy: of a 100-character prefix, characters 0 to 78 stay.
  // The buffer must therefore hold at least 80 characters.
  core->thumbPrefix[79] = 0;
  return true;
}

// The folders typed into the Import Folder and Export Folder boxes, taken
// as the browse buttons take theirs (ending in '/'); the export folder only
// when Select Folder is chosen. False, nothing taken, with the folder named,
// when one is not there.
bool TakeFolders(TForm* f, TVexaBase* core, const char* title) {
  // Ties an edit box to the core buffer it fills. The buffer must have 260 bytes, the size given
  // to my_strcpy below; "used" tells whether the folder has to pass the checks.
  struct TFolder {
    const char* edit;
    const char* name;
    char* setting;
    bool used;
  };
  // The order matters: typed[i] belongs to folders[i]. The export folder has to exist just when
  // "Select Folder" is checked.
  const TFolder folders[] = {
      {"InputPath", "Import Folder", core->Render().thumbInputPath, true},
      {"OutputPath", "Export Folder", core->Render().thumbOutputPath, f->Find<TRadioButton>("SaveSelected")->Checked()},
  };
  std::string typed[2];
  // The first pass tidies and checks without storing, so a bad export folder cannot leave a new
  // import folder behind.
  for (int i = 0; i < 2; ++i) {
    std::string& t = typed[i];
    // Blanks at the end are cut before the separator is added, otherwise "C:/pics " would become
    // "C:/pics /". A box of blanks ends up empty and is reported as not given.
    t = f->Find<TEdit>(folders[i].edit)->Text().c_str();
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    // An empty text gets no separator, since "/" would pass for a folder. A path that already ends
    // in '/' or '\' is left alone.
    if (!t.empty() && t.back() != '/' && t.back() != '\\') t += '/';
    // An export folder that is not in use cannot hold up OK, but its tidied text still reaches the
    // second pass.
    if (!folders[i].used) continue;
    // The tests go from empty to too long to missing, and the first that applies gives the
    // message. With the separator and the closing zero in 260 bytes, 259 characters is the longest
    // path that fits.
    std::string why;
    if (t.empty()) why = std::string(folders[i].name) + ": no folder is given.";
    else if (t.size() >= 260) why = std::string(folders[i].name) + ": the folder's path is too long:\n" + t;
    else if (!DirectoryExists(UnicodeString(t.c_str())))
      why = std::string(folders[i].name) + ": the folder does not exist:\n" + t;
    if (!why.empty()) {
      core->aka_MessageBox(why.c_str(), title, MB_ICONWARNING);
      return false;
    }
  }
  // The length is tested again because an unused export folder skipped the checks above; if it
  // does not fit, the stored folder stays.
  for (int i = 0; i < 2; ++i)
    if (typed[i].size() < 260) my_strcpy(folders[i].setting, 260, typed[i].c_str());
  return true;
}

// Compares window handles, so it finds windowed controls alone; speed buttons and labels have no
// handle to match. Returns -1 when the window is not in the table.
int Topic(TForm* f, HWND window) {
  for (const TTopic& t : kTopics) {
    const TWinControl* c = f->Find<TWinControl>(t.control);
    // The null test is needed because both forms share the table, and the single-view form has no
    // "InputPath" or "OutputPath".
    if (c && c->Handle() == window) return t.topic;
  }
  return -1;
}
}  // namespace

// Application is the owner, so it frees the form at the latest when it goes down itself.
IVexaForm* Make_ThumbnailBatch_Form(int) { return new TThumbnailBatchDialog(Application); }
IVexaForm* Make_Thumbnail_Form(int) { return new TThumbnailDialog(Application); }

TThumbnailBatchDialog::TThumbnailBatchDialog(TComponent* owner) : TVexaDialog(owner) {
  SetCaption("Batch Create Thumbnails");
  SetBounds(0, 0, 560, 470);
  // Each row gives kind, name, caption, hint and parent, then left, top, width and height within
  // that parent. A group box stands before the controls that name it as parent.
  BuildControls(this, {
      {ckGroupBox, "FormatsGroup", "Import File Formats", "", "", 8, 8, 544, 168},
      {ckButton, "CheckAll", "Check All", "", "", 8, 180, 80, 25},
      {ckButton, "ClearAll", "Clear All", "", "", 96, 180, 80, 25},
      {ckGroupBox, "InputGroup", "Import Folder", "", "", 8, 210, 544, 48},
      {ckEdit, "InputPath", "", "", "InputGroup", 8, 18, 470, 21},
      {ckButton, "InputBrowse", "...", "", "InputGroup", 484, 16, 50, 25},
      {ckGroupBox, "OutputGroup", "Export Folder", "", "", 8, 262, 544, 70},
      {ckRadioButton, "SaveOriginal", "Original Folder", "", "OutputGroup", 8, 18, 130, 17},
      {ckRadioButton, "SaveSelected", "Select Folder", "", "OutputGroup", 150, 18, 130, 17},
      {ckEdit, "OutputPath", "", "", "OutputGroup", 8, 40, 470, 21},
      {ckButton, "OutputBrowse", "...", "", "OutputGroup", 484, 38, 50, 25},
      {ckGroupBox, "RotateGroup", "Rotate Camera", "", "", 8, 336, 270, 90},
      {ckSpeedButton, "TopView", "", "", "RotateGroup", 8, 18, 26, 24},
      {ckSpeedButton, "BackView", "", "", "RotateGroup", 36, 18, 26, 24},
      {ckSpeedButton, "LeftView", "", "", "RotateGroup", 64, 18, 26, 24},
      {ckSpeedButton, "FrontView", "", "", "RotateGroup", 92, 18, 26, 24},
      {ckSpeedButton, "RightView", "", "", "RotateGroup", 120, 18, 26, 24},
      {ckSpeedButton, "BottomView", "", "", "RotateGroup", 148, 18, 26, 24},
      {ckSpeedButton, "RotateCamera", "", "", "RotateGroup", 180, 18, 40, 24},
      {ckLabel, "LabelX", "X", "", "RotateGroup", 8, 50, 12, 16},
      {ckPanel, "MsgXR", "", "", "RotateGroup", 22, 48, 50, 20},
      {ckLabel, "LabelY", "Y", "", "RotateGroup", 80, 50, 12, 16},
      {ckPanel, "MsgYR", "", "", "RotateGroup", 94, 48, 50, 20},
      {ckLabel, "LabelZ", "Z", "", "RotateGroup", 152, 50, 12, 16},
      {ckPanel, "MsgZR", "", "", "RotateGroup", 166, 48, 50, 20},
      {ckGroupBox, "SaveAsGroup", "Save As", "", "", 286, 336, 130, 90},
      {ckRadioButton, "SaveBmp", "BMP", "", "SaveAsGroup", 8, 18, 100, 17},
      {ckRadioButton, "SaveJpg", "JPG", "", "SaveAsGroup", 8, 40, 100, 17},
      {ckRadioButton, "SavePng", "PNG", "", "SaveAsGroup", 8, 62, 100, 17},
      {ckGroupBox, "SizeGroup", "Bitmap Size", "", "", 422, 336, 130, 90},
      {ckRadioButton, "FullSize", "Full Size", "", "SizeGroup", 8, 18, 110, 17},
      {ckRadioButton, "ThumbnailSize", "Thumbnail Size", "", "SizeGroup", 8, 40, 110, 17},
      {ckEdit, "SmallSize", "", "", "SizeGroup", 8, 62, 60, 21},
      {ckCheckBox, "Overwrite", "Overwrite", "", "", 8, 434, 90, 17},
      {ckCheckBox, "AddPrefix", "Add Prefix", "", "", 100, 434, 90, 17},
      {ckLabel, "PrefixLabel", "Prefix", "", "", 196, 435, 40, 16},
      {ckEdit, "Prefix", "", "", "", 240, 432, 120, 21},
      {ckButton, "OK", "OK", "", "", 370, 430, 56, 25},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 432, 430, 40, 25},
      {ckButton, "Cancel", "Cancel", "", "", 478, 430, 70, 25},
  });
  TVexaBase* core = vexa;
  // The boxes run three to a row: number 4 lands at 8 + 1 * 178 = 186 across and 18 + 1 * 21 = 39
  // down. The last, number 20, starts at 144 and ends at 161, inside the group's height of 168, so
  // an eighth row would not fit.
  for (int i = 0; i < 21; ++i) {
    const TThumbnailKindBox& k = kThumbnailKindBoxes[i];
    TCheckBox* box = static_cast<TCheckBox*>(CreateControl(ckCheckBox, this));
    box->SetName(k.control);
    box->SetParent(Find<TWinControl>("FormatsGroup"));
    box->SetBounds(8 + (i % 3) * 178, 18 + (i / 3) * 21, 174, 17);
    // The table row is captured by copy and the box by pointer; the form owns the box, so it lives
    // as long as its handler.
    box->OnClick = [core, box, k](TObject*) {
      if (!core->helpMode) core->Io().thumbKinds[k.fileKind] = box->Checked() ? 1 : 0;
    };
  }
  // Needs the controls above to exist, because the results of Find are used without a test.
  WireSettings(this, core);
  // Wraps a button's work in the two mode tests: help mode shows the topic instead, and customise
  // mode swallows the click.
  auto action = [this, core](const char* name, int topic, std::function<void()> act) {
    Find<TControl>(name)->OnClick = [this, core, topic, act](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (!core->customiseMode) act();
    };
  };
  action("CheckAll", 1469, [this] { SetCheck(1); });
  action("ClearAll", 1471, [this] { SetCheck(0); });
  // The folder dialog works on core->browseFolder, so the setting is copied in first and copied
  // back only on a nonzero result. The box is then rewritten from the setting in both cases, which
  // replaces any text typed before.
  auto browse = [this, core](char* setting, const char* edit) {
    my_strcpy(core->browseFolder, sizeof core->browseFolder, setting);
    // The setting arrives as a bare pointer, so its size of 260 must be given by hand; sizeof
    // would measure the pointer.
    if (core->Dialogs().Do_BrowseDlg()) my_strcpy(setting, 260, core->browseFolder);
    Find<TEdit>(edit)->SetText(setting);
  };
  // "browse" is captured by copy because the local lambda is gone once the constructor returns.
  action("InputBrowse", 1464, [browse, core] { browse(core->Render().thumbInputPath, "InputPath"); });
  action("OutputBrowse", 1465, [browse, core] { browse(core->Render().thumbOutputPath, "OutputPath"); });
  // The view buttons hand help mode to their commands.
  Find<TSpeedButton>("LeftView")->OnClick = [core](TObject*) { core->Commands().Cm_Show_Left(); };
  Find<TSpeedButton>("FrontView")->OnClick = [core](TObject*) { core->Commands().Cm_Show_Front(); };
  Find<TSpeedButton>("RightView")->OnClick = [core](TObject*) { core->Commands().Cm_Show_Right(); };
  Find<TSpeedButton>("BackView")->OnClick = [core](TObject*) { core->Commands().Cm_Show_Back(); };
  Find<TSpeedButton>("TopView")->OnClick = [core](TObject*) { core->Commands().Cm_Show_Top(); };
  Find<TSpeedButton>("BottomView")->OnClick = [core](TObject*) { core->Commands().Cm_Show_Bottom(); };
  TSpeedButton* rotate = Find<TSpeedButton>("RotateCamera");
  // The click serves help alone; turning the camera starts at the mouse press below, while the
  // button is still held down.
  rotate->OnClick = [this, core](TObject*) {
    if (core->helpMode) DoContextSensitiveHelp(kTopicThumbnailRotateCamera);
  };
  rotate->OnMouseDown = [this, core, rotate](TObject*, TMouseButton button, TShiftState, int, int) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicThumbnailRotateCamera);
    // Without a display layer there is nothing to turn, and a press of another button is ignored.
    if (button != mbLeft || core->customiseMode || core->currentModel->displayLayerCount < 1) return;
    core->MainWindow().MainForm_StartRotateCamera(mbLeft, 1, rotate);
  };
  Find<TButton>("OK")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicOk);
    if (core->customiseMode) return;
    bool any = false;
    // Looks at the stored kinds, not at the boxes, and covers the whole range of kFileKinds.
    for (int k = 0; k < kFileKinds; ++k) any = any || core->Io().thumbKinds[k];
    if (!any) {
      core->aka_MessageBox("At least one Import File Format must be selected.", "Batch Create Thumbnails",
                           MB_ICONWARNING);
      return;
    }
    // Folders come first, and a refusal there leaves the prefix and size unread. When the size is
    // refused afterwards, the folders are already stored, though the form stays open.
    if (TakeFolders(this, core, "Batch Create Thumbnails") && TakePrefixAndSize(this, core)) SetModalResult(mrOk);
  };
  DeclareBoxes(this);
  for (const char* path : {"InputPath", "OutputPath"}) Text_Box(this, path);
  OnExitSizeMove = [this](TObject*) { WMExitSizeMove(); };
  // Comes last, since it fills controls by name and measures the finished form.
  Form_Setup();
}

void TThumbnailBatchDialog::Form_Setup() {
  TVexaBase* core = vexa;
  for (const TThumbnailKindBox& k : kThumbnailKindBoxes) {
    // A kind with the pattern "*.dxf" would read "DXF (*.dxf)"; one with an empty pattern keeps
    // its plain caption.
    const std::string caption = std::string(k.caption) + " (" + core->Io().openPatterns[k.fileKind] + ")";
    Find<TCheckBox>(k.control)->SetCaption(core->Io().openPatterns[k.fileKind][0] ? caption.c_str() : k.caption);
  }
  // A folder already chosen is kept. An empty one is filled from the path stored for the current
  // import kind, with the kind's range tested before it is used as an index. If that path is empty
  // too, the box stays empty and OK asks for a folder.
  if (!core->Render().thumbInputPath[0]) {
    const int kind = core->importFileKind;
    if (kind >= 0 && kind < kFileKinds && core->Io().inFolders[kind][0])
      my_strcpy(core->Render().thumbInputPath, sizeof core->Render().thumbInputPath, FolderOf(core->Io().inFolders[kind]).c_str());
  }
  Find<TEdit>("InputPath")->SetText(core->Render().thumbInputPath);
  // The same default for the export side, taken from the path of the current export kind.
  if (!core->Render().thumbOutputPath[0]) {
    const int kind = core->exportFileKind;
    if (kind >= 0 && kind < kFileKinds && core->Io().outFolders[kind][0])
      my_strcpy(core->Render().thumbOutputPath, sizeof core->Render().thumbOutputPath, FolderOf(core->Io().outFolders[kind]).c_str());
  }
  Find<TEdit>("OutputPath")->SetText(core->Render().thumbOutputPath);
  // This also writes the camera angles into the thumbnail settings, so opening the form is enough
  // to take over the current view.
  DisplayRotations();
  Find<TEdit>("Prefix")->SetText(core->thumbPrefix);
  Find<TEdit>("SmallSize")->SetText(std::to_string(core->set.tex.thumbnailSize).c_str());
  Set_All_Radio_Buttons();
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
  // Measured while the form still has its built size; WMExitSizeMove hands these values on after
  // the user has moved or resized it.
  designHeight = Height();
  designWidth = Width();
}

// Undoes on screen what clicks in help mode changed: the controls go back to what the core holds.
void TThumbnailBatchDialog::Set_All_Radio_Buttons() {
  TVexaBase* core = vexa;
  SetRadios(this, core);
  for (const TThumbnailKindBox& k : kThumbnailKindBoxes)
    Find<TCheckBox>(k.control)->SetChecked(core->Io().thumbKinds[k.fileKind] != 0);
}

void TThumbnailBatchDialog::DisplayRotations() {
  TVexaBase* core = vexa;
  const tag_VIEW_CAMERA* cam = core->currentModel ? core->currentModel->currentCamera : nullptr;
  // Without a model or camera, the stored angles and the panels keep what they had.
  if (!cam) return;
  // The cast drops any fraction toward zero, so 44.9 becomes 44 and -44.9 becomes -44. The panels
  // show these stored whole numbers, not the camera's own values.
  core->set.tex.thumbnailRotationX = int(cam->rotateX);
  core->set.tex.thumbnailRotationY = int(cam->rotateY);
  core->set.tex.thumbnailRotationZ = int(cam->rotateZ);
  Find<TPanel>("MsgXR")->SetCaption(std::to_string(core->set.tex.thumbnailRotationX).c_str());
  Find<TPanel>("MsgYR")->SetCaption(std::to_string(core->set.tex.thumbnailRotationY).c_str());
  Find<TPanel>("MsgZR")->SetCaption(std::to_string(core->set.tex.thumbnailRotationZ).c_str());
}

// Stores nothing itself. VCL runs a check box's OnClick when Checked changes in code, and that
// handler writes the file kind.
void TThumbnailBatchDialog::SetCheck(int checked) {
  for (const TThumbnailKindBox& k : kThumbnailKindBoxes) Find<TCheckBox>(k.control)->SetChecked(checked != 0);
}

void TThumbnailBatchDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* core = vexa;
  // Callers may come here outside help mode, as ContextSensitiveHelp does on a mouse release;
  // nothing happens then.
  if (!core->helpMode) return;
  core->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

int TThumbnailBatchDialog::ContextSensitiveHelp(int message, HWND window) {
  // Starts with the controls both forms share; the format boxes are then tried by handle and all
  // have one topic.
  int topic = Topic(this, window);
  for (const TThumbnailKindBox& k : kThumbnailKindBoxes)
    if (Find<TWinControl>(k.control)->Handle() == window) topic = 1468;
  // The topic is returned for any message, but help is shown just for a left-button release
  // outside customise mode. The test for above 0 leaves out the -1 of an unknown window.
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

void TThumbnailBatchDialog::WMExitSizeMove() {
  Fit_Form_To_Monitor(*vexa, this, designHeight, designWidth, true);
}

TThumbnailDialog::TThumbnailDialog(TComponent* owner) : TVexaDialog(owner) {
  SetCaption("Save View Window As Thumbnail");
  SetBounds(200, 150, 420, 300);
  BuildControls(this, {
      {ckGroupBox, "FileGroup", "Import File Name", "", "", 8, 8, 404, 44},
      {ckLabel, "FileNameLabel", "", "", "FileGroup", 8, 20, 388, 16},
      {ckGroupBox, "SaveToGroup", "Save To", "", "", 8, 58, 200, 70},
      {ckRadioButton, "SaveOriginal", "Original Folder", "", "SaveToGroup", 8, 18, 150, 17},
      {ckRadioButton, "SaveSelected", "Select Folder", "", "SaveToGroup", 8, 40, 150, 17},
      {ckGroupBox, "SaveAsGroup", "Save As", "", "", 212, 58, 200, 70},
      {ckRadioButton, "SaveBmp", "BMP", "", "SaveAsGroup", 8, 18, 60, 17},
      {ckRadioButton, "SaveJpg", "JPG", "", "SaveAsGroup", 70, 18, 60, 17},
      {ckRadioButton, "SavePng", "PNG", "", "SaveAsGroup", 132, 18, 60, 17},
      {ckCheckBox, "Overwrite", "Overwrite", "", "", 8, 136, 90, 17},
      {ckCheckBox, "AddPrefix", "Add Prefix", "", "", 100, 136, 90, 17},
      {ckEdit, "Prefix", "", "", "", 196, 134, 120, 21},
      {ckGroupBox, "SizeGroup", "Bitmap Size", "", "", 8, 162, 404, 90},
      {ckLabel, "WidthLabel", "Width", "", "SizeGroup", 8, 20, 40, 16},
      {ckEdit, "BitmapWidth", "", "", "SizeGroup", 52, 18, 60, 21},
      {ckLabel, "HeightLabel", "Height", "", "SizeGroup", 120, 20, 40, 16},
      {ckEdit, "BitmapHeight", "", "", "SizeGroup", 164, 18, 60, 21},
      {ckRadioButton, "FullSize", "Full Size", "", "SizeGroup", 8, 46, 110, 17},
      {ckRadioButton, "ThumbnailSize", "Thumbnail Size", "", "SizeGroup", 8, 66, 110, 17},
      {ckEdit, "SmallSize", "", "", "SizeGroup", 124, 64, 60, 21},
      {ckButton, "OK", "OK", "", "", 230, 262, 56, 25},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 292, 262, 40, 25},
      {ckButton, "Cancel", "Cancel", "", "", 338, 262, 70, 25},
  });
  TVexaBase* core = vexa;
  WireSettings(this, core);
  // This form has no folder boxes, so OK checks and stores just the prefix and the size.
  Find<TButton>("OK")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicOk);
    if (core->customiseMode) return;
    if (TakePrefixAndSize(this, core)) SetModalResult(mrOk);
  };
  DeclareBoxes(this);
  Form_Setup();
}

void TThumbnailDialog::Form_Setup() {
  TVexaBase* core = vexa;
  Find<TLabel>("FileNameLabel")->SetCaption(core->inputPath);
  Find<TEdit>("Prefix")->SetText(core->thumbPrefix);
  Find<TEdit>("SmallSize")->SetText(std::to_string(core->set.tex.thumbnailSize).c_str());
  // The view's size, which "Full Size" writes: shown, not asked.
  for (const char* box : {"BitmapWidth", "BitmapHeight"}) Find<TEdit>(box)->SetReadOnly(true);
  // Read once at setup; the boxes do not follow a later change of the view's size.
  Find<TEdit>("BitmapWidth")->SetText(std::to_string(core->View().viewAreaWidth).c_str());
  Find<TEdit>("BitmapHeight")->SetText(std::to_string(core->View().viewAreaHeight).c_str());
  Set_All_Radio_Buttons();
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
}

// There are no format boxes here, so the shared controls are all that needs resetting.
void TThumbnailDialog::Set_All_Radio_Buttons() { SetRadios(this, vexa); }

void TThumbnailDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* core = vexa;
  if (!core->helpMode) return;
  core->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click that asked for help may have moved a radio button or check mark, so the stored
  // settings are shown again.
  Set_All_Radio_Buttons();
}

int TThumbnailDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic(this, window);
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}
