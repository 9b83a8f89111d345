/*
 * Builds and runs the dialog that gathers picture files and options for clip-map objects.
 * Name-keyed tables tie check boxes, radio buttons and number boxes to the settings they edit, and
 * the constructor creates the controls, wires them from those tables and then fills them. Clicks
 * on check boxes, radio buttons and format lists write straight into the shared settings, while
 * typed numbers and the mask suffix are read when the dialog closes by OK or Cancel. In help mode
 * a click must leave the settings alone, and the controls are afterwards redrawn from them. The
 * file list box and the linked list of paths are kept in step.
 */
#include "textures/forms/clip_map_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "io/forms/path_list.h"
#include "model/mystring.h"
#include "model/records.h"
#include "model/storage_part.h"
#include "platform/vcl/formbuild.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// The position in this list is the value stored in the format settings, so the order is fixed: the
// save step takes 0 as the file's own format and 3 as PNG.
const char* const kClipMapFormats[] = {"Same Format", "BMP", "JPG", "PNG"};
// The names must match those given to BuildControls. Several controls may share one topic, as the
// luminous boxes do with 1752.
const TFormTopic kClipMapTopics[] = {
    {"AddNewFile", 1417},        {"DeleteSelectedFile", 1419}, {"DeleteAllFiles", 1418},  {"MaskColor", 1659},
    {"FilesList", 1416},         {"MaskSuffix", 1435},         {"NoMaskCreate", 1437},    {"Gamma", 1657},
    {"LwoLuminosity", 1421},     {"CopyClipMap1", 1427},       {"CopyClipMap2", 1428},    {"CopyClipMap3", 1429},
    {"ClipMapPath", 1431},       {"ClipMapBrowse", 1430},      {"TextureFormatCombo", 1443},
    {"TextureOverwrite", 1433},  {"CopyTexture", 1661},        {"SaveRgbaPng", 1754},     {"MaskFormatCombo", 1440},
    {"NegativeImage", 1440},     {"CopyMask", 1434},           {"MaskOverwrite", 1436},   {"DoubleSided", 1422},
    {"SavePath", 1438},          {"PartialPath", 1439},        {"SaveUV", 1650},          {"Antialiasing", 1658},
    {"LuminousIntensity", 1752}, {"LuminousRed", 1752},        {"LuminousGreen", 1752},   {"LuminousBlue", 1752},
    {"SpecularAmount", 1753},    {"SpecularRed", 1753},        {"SpecularGreen", 1753},   {"SpecularBlue", 1753},
    {"ObjectHeight", 1420},      {"UnitsPerPixel", 1420},      {"ObjectOverwrite", 1423}, {"SaveObject1", 1424},
    {"SaveObject2", 1425},       {"ObjectPath", 1426},         {"ObjectBrowse", 1432},    {"SaveLWO", 1656},
    {"SaveLXL", 1656},           {"SaveLWS", 1505},            {"SelectiveSave", 1441},   {"OK", kTopicOk},
    {"Cancel", kTopicCancel}};
// The check boxes and the setting each one writes.
struct TClipMapCheck {
  // The control's name, used both to find the box and to tell in the shared click handler which
  // box was clicked.
  const char* name;
  int TTextureSettings::*setting;
};
// One table serves both directions: the click handlers store 1 or 0 through it, and
// Set_All_Radio_Buttons reads it to set the marks. A new plain check box needs a row here and one
// in BuildControls.
const TClipMapCheck kClipMapChecks[] = {
    {"NoMaskCreate", &TTextureSettings::clipMapNoMaskCreate},     {"UnitsPerPixel", &TTextureSettings::clipMapUnitsPerPixel},
    {"ObjectOverwrite", &TTextureSettings::clipMapObjectOverwrite}, {"SaveUV", &TTextureSettings::clipMapSaveUV},
    {"SavePath", &TTextureSettings::clipMapSavePath},             {"PartialPath", &TTextureSettings::clipMapPartialPath},
    {"DoubleSided", &TTextureSettings::clipMapDoubleSided},       {"Antialiasing", &TTextureSettings::clipMapAntialiasing},
    {"CopyTexture", &TTextureSettings::clipMapCopyTexture},       {"TextureOverwrite", &TTextureSettings::clipMapTextureOverwrite},
    {"SaveRgbaPng", &TTextureSettings::clipMapSaveRgbaPng},       {"CopyMask", &TTextureSettings::clipMapCopyMask},
    {"MaskOverwrite", &TTextureSettings::clipMapMaskOverwrite},   {"NegativeImage", &TTextureSettings::clipMapNegativeImage},
    {"SaveLWS", &TTextureSettings::clipMapSaveLws},               {"SelectiveSave", &TTextureSettings::clipMapSelectiveSave}};
// The radio buttons: setting and value.
struct TClipMapRadio {
  const char* name;
  // Buttons with the same member here form one choice; each stores its own value in it.
  int TTextureSettings::*setting;
  int value;
};
// The save step tests these same numbers. For example, clipMapCopy 1 sends the pictures to the
// object folder and 2 to the copy folder, so changing a value here moves the files.
const TClipMapRadio kClipMapRadios[] = {
    {"SaveObject1", &TTextureSettings::clipMapSaveObject, 0}, {"SaveObject2", &TTextureSettings::clipMapSaveObject, 1},
    {"CopyClipMap1", &TTextureSettings::clipMapCopy, 0},      {"CopyClipMap2", &TTextureSettings::clipMapCopy, 1},
    {"CopyClipMap3", &TTextureSettings::clipMapCopy, 2},      {"SaveLWO", &TTextureSettings::clipMapFileType, 0},
    {"SaveLXL", &TTextureSettings::clipMapFileType, 1}};
// A folder setting ends in one separator.
void Clip_Map_Folder(char (&folder)[260], const char* from) {
  my_strcpy(folder, sizeof folder, from);
  const size_t n = std::strlen(folder);
  // The test for 0 has to stand first, since n - 1 on an empty string would wrap round to a huge
  // index.
  if (n == 0 || (folder[n - 1] != '/' && folder[n - 1] != '\\')) my_strcat(folder, sizeof folder, "/");
}
// The numbers of the dialog: box, label, range, setting.
struct TClipMapObjectBox {
  const char* edit;
  const char* label;
  TNumberRange range;
  // A function giving the address, rather than a pointer to member, because some of the numbers
  // are elements of an array, which a pointer to member cannot name.
  double* (*setting)(TVexaBase&);
};
// The constructor takes each box's range from this table, and Get_Data reads and stores through
// it. The clipMapValues indexes must agree with the box order in Form_Setup, 0 for LwoLuminosity
// up to 8 for SpecularBlue, or a number would be shown in one box and saved from another.
const TClipMapObjectBox kClipMapObjectBoxes[] = {
    {"Gamma", "the gamma", Number_At_Least(0), [](TVexaBase& v) { return &v.clipMapGamma; }},
    {"ObjectHeight", "the object height", Number_Above(0), [](TVexaBase& v) { return &v.clipMapObjectSize[0]; }},
    {"LwoLuminosity", "the LightWave luminosity", Number_From(0, 1), [](TVexaBase& v) { return &v.clipMapValues[0]; }},
    {"LuminousIntensity", "the luminous intensity", Number_At_Least(0),
     [](TVexaBase& v) { return &v.clipMapValues[1]; }},
    {"LuminousRed", "the luminous red", Number_From(0, 1), [](TVexaBase& v) { return &v.clipMapValues[2]; }},
    {"LuminousGreen", "the luminous green", Number_From(0, 1), [](TVexaBase& v) { return &v.clipMapValues[3]; }},
    {"LuminousBlue", "the luminous blue", Number_From(0, 1), [](TVexaBase& v) { return &v.clipMapValues[4]; }},
    {"SpecularAmount", "the specular amount", Number_From(0, 1), [](TVexaBase& v) { return &v.clipMapValues[5]; }},
    {"SpecularRed", "the specular red", Number_From(0, 1), [](TVexaBase& v) { return &v.clipMapValues[6]; }},
    {"SpecularGreen", "the specular green", Number_From(0, 1), [](TVexaBase& v) { return &v.clipMapValues[7]; }},
    {"SpecularBlue", "the specular blue", Number_From(0, 1), [](TVexaBase& v) { return &v.clipMapValues[8]; }},
};
}  // namespace

// The int argument is not used.
IVexaForm* Make_MakeClipMapObject_Form(int) { return new TMakeClipMapObjectDialog(Application); }

// Controls are built first, since each later step finds them by name, and Form_Setup comes last to
// fill them.
TMakeClipMapObjectDialog::TMakeClipMapObjectDialog(TComponent* owner)
    : TVexaDialog<IMakeClipMapObjectDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("MakeClipMapObjectDialog");
  SetCaption("Make LWO or LXL Clip Map Object");
  SetBorderIcons(0);
  SetBounds(0, 0, 800, 560);
  const char* hint01 = "Enter the luminosity (range: 0.0 to 1.0)";
  // Each row gives kind, name, caption, hint, parent, then left, top, width and height within that
  // parent. Parents stand before their children. The names are the keys for Find and for the
  // tables above, so a renamed control must be renamed there too.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 800, 560},
      {ckGroupBox, "FilesGroup", "Select files for conversion to clip map objects", "", "MasterPanel", 8, 8, 390,
       300},
      {ckSpeedButton, "AddNewFile", "Add New File", "Add new file to list", "FilesGroup", 10, 22, 110, 25},
      {ckSpeedButton, "DeleteSelectedFile", "Delete Selected File", "Delete selected file from the list",
       "FilesGroup", 124, 22, 140, 25},
      {ckSpeedButton, "DeleteAllFiles", "Delete All Files", "Delete all files from the list", "FilesGroup", 268, 22,
       112, 25},
      {ckListBox, "FilesList", "", "List of files for conversion to clip map objects", "FilesGroup", 10, 54, 370,
       150},
      {ckGroupBox, "MaskGroup", "Mask", "", "FilesGroup", 10, 210, 370, 82},
      {ckLabel, "MaskSuffixLabel", "Mask Suffix", "", "MaskGroup", 10, 24, 80, 16},
      {ckEdit, "MaskSuffix", "",
       "Enter the string of characters that will be added to the clip map name to create the mask file name",
       "MaskGroup", 96, 20, 80, 21},
      {ckSpeedButton, "MaskColor", "", "Down: the non-black mask pixels cut the picture away", "MaskGroup", 190,
       16, 34, 28},
      {ckCheckBox, "NoMaskCreate", "Do NOT create object using mask file",
       "Do NOT create an object for any mask files that are in the list of files", "MaskGroup", 10, 54, 340, 17},

      {ckGroupBox, "ClipGroup", "Clip Map (Texture plus Mask)", "", "MasterPanel", 406, 8, 386, 300},
      {ckRadioButton, "CopyClipMap1", "Leave in original folder", "Do not copy the clip map files to a new folder",
       "ClipGroup", 10, 22, 260, 17},
      {ckRadioButton, "CopyClipMap2", "Copy to the clip map object folder",
       "Copy clip map files to the same folder containing the clip map objects", "ClipGroup", 10, 44, 300, 17},
      {ckRadioButton, "CopyClipMap3", "Copy to",
       "Copy the clip map files to the folder listed in the edit box to the right ", "ClipGroup", 10, 66, 70, 17},
      {ckEdit, "ClipMapPath", "", "The folder to which the clip maps will be copied to", "ClipGroup", 84, 64, 250,
       21},
      {ckSpeedButton, "ClipMapBrowse", "", "Browse for folder to copy the clip maps to", "ClipGroup", 340, 60, 34,
       28},
      {ckGroupBox, "TextureGroup", "Save Texture As", "", "ClipGroup", 10, 94, 366, 96},
      {ckComboBox, "TextureFormatCombo", "", "", "TextureGroup", 10, 20, 130, 21},
      {ckCheckBox, "CopyTexture", "Copy texture", "", "TextureGroup", 150, 22, 200, 17},
      {ckCheckBox, "TextureOverwrite", "Overwrite texture file", "If the texture file exists, overwrite the file",
       "TextureGroup", 10, 48, 340, 17},
      {ckCheckBox, "SaveRgbaPng", "Save texture and mask as RGBA PNG file", "", "TextureGroup", 10, 70, 340, 17},
      {ckGroupBox, "MaskSaveGroup", "Save Mask As", "", "ClipGroup", 10, 196, 366, 96},
      {ckComboBox, "MaskFormatCombo", "", "Select type of file for saving textures and masks", "MaskSaveGroup", 10,
       20, 130, 21},
      {ckCheckBox, "CopyMask", "Copy mask", "Copy mask file to the same folder  as the clip map files",
       "MaskSaveGroup", 150, 22, 200, 17},
      {ckCheckBox, "MaskOverwrite", "Overwrite mask file", "If the mask file exists, it will be overwritten",
       "MaskSaveGroup", 10, 48, 340, 17},
      {ckCheckBox, "NegativeImage", "Negative Image", "Save a negative image of the mask", "MaskSaveGroup", 10, 70,
       340, 17},

      {ckGroupBox, "LxlGroup", "LXL", "", "MasterPanel", 8, 314, 390, 150},
      {ckLabel, "LuminousIntensityLabel", "Luminous Intensity", "", "LxlGroup", 10, 24, 130, 16},
      {ckEdit, "LuminousIntensity", "", hint01, "LxlGroup", 150, 20, 70, 21},
      {ckLabel, "LuminousRGBLabel", "Luminous RGB", "", "LxlGroup", 10, 52, 130, 16},
      {ckEdit, "LuminousRed", "", hint01, "LxlGroup", 150, 48, 70, 21},
      {ckEdit, "LuminousGreen", "", hint01, "LxlGroup", 226, 48, 70, 21},
      {ckEdit, "LuminousBlue", "", hint01, "LxlGroup", 302, 48, 70, 21},
      {ckLabel, "SpecularAmountLabel", "Specular Amount", "", "LxlGroup", 10, 80, 130, 16},
      {ckEdit, "SpecularAmount", "", hint01, "LxlGroup", 150, 76, 70, 21},
      {ckLabel, "SpecularRGBLabel", "Specular RGB", "", "LxlGroup", 10, 108, 130, 16},
      {ckEdit, "SpecularRed", "", hint01, "LxlGroup", 150, 104, 70, 21},
      {ckEdit, "SpecularGreen", "", hint01, "LxlGroup", 226, 104, 70, 21},
      {ckEdit, "SpecularBlue", "", hint01, "LxlGroup", 302, 104, 70, 21},
      {ckCheckBox, "Antialiasing", "Antialiasing", "", "LxlGroup", 240, 78, 140, 17},

      {ckGroupBox, "ObjectGroup", "Object (Mesh)", "", "MasterPanel", 406, 314, 386, 96},
      {ckLabel, "ObjectHeightLabel", "Height", "", "ObjectGroup", 10, 24, 60, 16},
      {ckEdit, "ObjectHeight", "", "Enter the height for the clip map object", "ObjectGroup", 70, 20, 90, 21},
      {ckCheckBox, "UnitsPerPixel", "As Units Per Pixel", "", "ObjectGroup", 170, 22, 200, 17},
      {ckLabel, "GammaLabel", "Gamma", "", "ObjectGroup", 10, 52, 60, 16},
      {ckEdit, "Gamma", "", hint01, "ObjectGroup", 70, 48, 90, 21},
      {ckCheckBox, "DoubleSided", "Double Sided", "If checked, the clip map object will be double sided",
       "ObjectGroup", 170, 50, 200, 17},
      {ckLabel, "LwoLuminosityLabel", "LWO Luminosity", "", "ObjectGroup", 10, 74, 110, 16},
      {ckEdit, "LwoLuminosity", "", hint01, "ObjectGroup", 120, 70, 40, 21},

      {ckGroupBox, "SaveGroup", "Save Object", "", "MasterPanel", 8, 476, 784, 46},
      {ckRadioButton, "SaveObject1", "Save object to folder used by clip map",
       "Save the object file to the same folder containing the clip map files", "SaveGroup", 10, 19, 290, 17},
      {ckRadioButton, "SaveObject2", "Save object to",
       "Save object file to the folder listed in the edit box to the right", "SaveGroup", 310, 19, 120, 17},
      {ckEdit, "ObjectPath", "", "The folder to which the clip map object will be saved", "SaveGroup", 436, 17, 296,
       21},
      {ckSpeedButton, "ObjectBrowse", "", "Browse for folder to save the clip map object file to", "SaveGroup", 738,
       15, 34, 26},

      {ckGroupBox, "OutputGroup", "Output", "", "MasterPanel", 406, 412, 386, 60},
      {ckRadioButton, "SaveLWO", "Save LWO File", "", "OutputGroup", 10, 18, 130, 17},
      {ckRadioButton, "SaveLXL", "Save LXL File", "", "OutputGroup", 10, 38, 130, 17},
      {ckCheckBox, "SaveLWS", "Save LWS file", "", "OutputGroup", 150, 18, 130, 17},
      {ckCheckBox, "SelectiveSave", "Selective Save",
       "As the clip maps are displayed select which ones will be converted to objects", "OutputGroup", 150, 38, 200,
       17},
      {ckCheckBox, "SavePath", "Save Path", "Include texture path with clip map file name", "MasterPanel", 8, 532,
       110, 17},
      {ckCheckBox, "PartialPath", "Partial Path", "Do not include drive number with path", "MasterPanel", 124, 532,
       120, 17},
      {ckCheckBox, "SaveUV", "Save UV", "Write UV coordinates to clip map file", "MasterPanel", 250, 532, 100, 17},
      {ckCheckBox, "ObjectOverwrite", "Overwrite object file",
       "If the clip map object file exists, it will be overwritten", "MasterPanel", 356, 532, 190, 17},
      {ckSpeedButton, "OK", "", "Create the clip map object files and close the dialog box", "MasterPanel", 590,
       526, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 656, 526, 40, 30},
      {ckSpeedButton, "Cancel", "", "Close the dialog box and do NOT create the clip map object files",
       "MasterPanel", 702, 526, 60, 30},
  });
  // The folders change only through the browse buttons, which keeps the text shown equal to the
  // stored folder and its closing separator.
  for (const char* box : {"ClipMapPath", "ObjectPath"}) Find<TEdit>(box)->SetReadOnly(true);
  // With this style nothing can be typed, so the choice is always a row of the list and its index
  // can be stored.
  for (const char* combo : {"TextureFormatCombo", "MaskFormatCombo"}) Find<TComboBox>(combo)->SetStyle(csDropDownList);

  for (const TClipMapCheck& c : kClipMapChecks) {
    TCheckBox* box = Find<TCheckBox>(c.name);
    // One handler serves all the check boxes; the captured table row tells which setting to write.
    box->OnClick = [this, v, box, c](TObject*) {
      // A click that asks for help has still flipped the box, but the setting keeps its value, and
      // Set_All_Radio_Buttons later puts the mark back.
      if (v->helpMode) return;
      v->set.tex.*c.setting = box->Checked() ? 1 : 0;
      // A partial path is a variant of the saved path, so its box is usable only while that one is
      // on.
      if (!std::strcmp(c.name, "SavePath")) Find<TControl>("PartialPath")->SetEnabled(box->Checked());
      // These three are the check boxes whose settings decide what Set_ClipMapGroup_State enables;
      // the others need no refresh.
      for (const char* ruled : {"CopyTexture", "CopyMask", "SaveRgbaPng"})
        if (!std::strcmp(c.name, ruled)) Set_ClipMapGroup_State();
    };
  }
  for (const TClipMapRadio& r : kClipMapRadios) {
    TRadioButton* button = Find<TRadioButton>(r.name);
    button->OnClick = [this, v, button, r](TObject*) {
      // A button that is not checked must not store its value, or it could overwrite the choice
      // made by another button of its group.
      if (v->helpMode || !button->Checked()) return;
      v->set.tex.*r.setting = r.value;
      Set_ClipMapGroup_State();
    };
  }
  Find<TComboBox>("TextureFormatCombo")->OnChange = [this, v](TObject*) {
    if (v->helpMode) return;
    // An index of -1, nothing chosen, is stored as 0, the file's own format. The refresh that
    // follows enables SaveRgbaPng only when PNG, index 3, is chosen.
    v->set.tex.clipMapTextureFormat = std::max(0, Find<TComboBox>("TextureFormatCombo")->ItemIndex());
    Set_ClipMapGroup_State();
  };
  Find<TComboBox>("MaskFormatCombo")->OnChange = [this, v](TObject*) {
    if (v->helpMode) return;
    v->set.tex.clipMapMaskFormat = std::max(0, Find<TComboBox>("MaskFormatCombo")->ItemIndex());
    Find<TControl>("NegativeImage")->SetEnabled(v->set.tex.clipMapSaveObject == 1 && v->set.tex.clipMapMaskFormat != 0);
  };
  TSpeedButton* maskColor = Find<TSpeedButton>("MaskColor");
  // A speed button with a non-zero group and AllowAllUp works as a switch: one click holds it down
  // and the next releases it.
  maskColor->SetGroupIndex(2);
  maskColor->SetAllowAllUp(true);
  maskColor->OnClick = [this, v, maskColor](TObject*) {
    // When the click is taken for help the setting is not written, and the callback lets the
    // button be drawn from the setting again.
    if (Help_Takes_Click(*v, kTopicMaskColor, [this] { Set_All_Radio_Buttons(); })) return;
    v->set.tex.clipMapMaskColor = maskColor->Down() ? 1 : 0;
  };
  // Wires the list buttons that run a method of this class, putting the help test in front so that
  // the methods themselves need not know about help mode.
  auto button = [this, v](const char* name, int topic, void (TMakeClipMapObjectDialog::*act)()) {
    Find<TControl>(name)->OnClick = [this, v, topic, act](TObject*) {
      if (!Help_Takes_Click(*v, topic, [this] { Set_All_Radio_Buttons(); })) (this->*act)();
    };
  };
  button("AddNewFile", 1417, &TMakeClipMapObjectDialog::AddNewFileClick);
  button("DeleteSelectedFile", 1419, &TMakeClipMapObjectDialog::DeleteSelectedFileClick);
  button("DeleteAllFiles", 1418, &TMakeClipMapObjectDialog::DeleteAllFilesClick);
  for (auto [name, topic, edit] : {std::tuple{"ClipMapBrowse", 1430, "ClipMapPath"},
                                   std::tuple{"ObjectBrowse", 1432, "ObjectPath"}}) {
    // The names are captured with initialisers because a structured binding cannot be captured
    // directly before C++20.
    Find<TControl>(name)->OnClick = [this, v, topic = topic, edit = edit](TObject*) {
      if (Help_Takes_Click(*v, topic, [this] { Set_All_Radio_Buttons(); })) return;
      // This refers to the stored folder itself, not a copy, so a chosen folder takes effect at
      // once and Cancel does not bring the old one back.
      char(&folder)[260] = !std::strcmp(edit, "ObjectPath") ? v->Textures().clipMapObjectPath : v->Textures().clipMapCopyPath;
      // browseFolder goes both ways: it holds the present folder before the box opens and is read
      // for the chosen one afterwards. If the box is not confirmed, the stored folder stays as it
      // was.
      my_strcpy(v->browseFolder, sizeof v->browseFolder, folder);
      if (v->Dialogs().Do_BrowseDlg()) Clip_Map_Folder(folder, v->browseFolder);
      Find<TEdit>(edit)->SetText(folder);
    };
  }
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    // A refused number makes Get_Data return false, and the dialog stays open with nothing stored
    // from the boxes.
    if (Help_Takes_Click(*v, kTopicOk, [this] { Set_All_Radio_Buttons(); }) || !Get_Data(true)) return;
    SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicCancel, [this] { Set_All_Radio_Buttons(); })) return;
    // Cancel still stores the suffix and the acceptable numbers; the result of the call is ignored
    // because closing must not depend on it. The caller tells the two endings apart by the modal
    // result.
    Get_Data(false);
    SetModalResult(mrCancel);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  // Leaving or using help ends in the same redraw from the settings as the help test of the single
  // buttons.
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Text_Box(this, "MaskSuffix");
  // Each number box gets its range here, which is what Get_Data later relies on when it asks
  // whether an entry was refused.
  for (const TClipMapObjectBox& n : kClipMapObjectBoxes) Number_Box(this, n.edit, n.label, n.range);
  Form_Setup();
}

// Brings stored values into range before they are shown, so the dialog opens with usable entries
// even after odd settings. The corrected values are written back to the settings, not just
// displayed.
void TMakeClipMapObjectDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->errorCount = 0;
  v->viewAbort = 0;
  TListBox* list = Find<TListBox>("FilesList");
  list->Clear();
  // Rows are added in the order of the linked list, and the selection is cleared so that no file
  // is picked for deletion beforehand.
  for (tag_MY_FILE_PATH* n = v->clipMapPaths; n; n = n->next) list->Items()->Add(n->path);
  list->SetItemIndex(-1);
  if (v->clipMapObjectSize[0] < 0) v->clipMapObjectSize[0] = 1.0;
  // Formats a number with the given decimals and the user's choice about trailing zeros, then puts
  // it in the named box.
  auto show = [this, v](const char* box, int decimals, double value) {
    Find<TEdit>(box)->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, decimals, value).c_str());
  };
  show("ObjectHeight", 6, v->clipMapObjectSize[0]);
  double* values = v->clipMapValues;
  v->clipMapGamma = std::max(0.0, v->clipMapGamma);
  // The luminosity, colours and specular amount are held to 0 to 1, so 1.7 becomes 1.0 and -0.2
  // becomes 0. The luminous intensity has a lower limit alone, so 3.5 stays 3.5.
  values[0] = std::clamp(values[0], 0.0, 1.0);
  values[1] = std::max(0.0, values[1]);
  for (int k = 2; k < 9; ++k) values[k] = std::clamp(values[k], 0.0, 1.0);
  show("Gamma", 4, v->clipMapGamma);
  // The position here is the index into clipMapValues, and the loop below pairs them by it.
  const char* const boxes[9] = {"LwoLuminosity", "LuminousIntensity", "LuminousRed",   "LuminousGreen", "LuminousBlue",
                                "SpecularAmount", "SpecularRed",      "SpecularGreen", "SpecularBlue"};
  for (int k = 0; k < 9; ++k) show(boxes[k], 4, values[k]);
  for (char(*folder)[260] : {&v->Textures().clipMapObjectPath, &v->Textures().clipMapCopyPath})
    if (!(*folder)[0]) Clip_Map_Folder(*folder, v->homeFolder);
  Find<TEdit>("ObjectPath")->SetText(v->Textures().clipMapObjectPath);
  Find<TEdit>("ClipMapPath")->SetText(v->Textures().clipMapCopyPath);
  // An empty suffix is replaced each time the dialog opens, so a box left blank comes back as
  // "_m".
  if (!v->clipMapSuffix[0]) my_strcpy(v->clipMapSuffix, sizeof v->clipMapSuffix, "_m");
  Find<TEdit>("MaskSuffix")->SetText(v->clipMapSuffix);
  if (v->set.tex.clipMapTextureFormat < 0 || v->set.tex.clipMapTextureFormat > 3) v->set.tex.clipMapTextureFormat = 0;
  // The merged file is a PNG, so the option cannot stay on with another texture format. The range
  // check above comes first: a stored 7 becomes 0 and then switches this off too.
  if (v->set.tex.clipMapTextureFormat != 3) v->set.tex.clipMapSaveRgbaPng = 0;
  if (v->set.tex.clipMapMaskFormat < 0 || v->set.tex.clipMapMaskFormat > 3) v->set.tex.clipMapMaskFormat = 0;
  // The lists must be filled before Set_All_Radio_Buttons selects a row in them.
  for (const char* combo : {"TextureFormatCombo", "MaskFormatCombo"}) {
    TComboBox* c = Find<TComboBox>(combo);
    c->Clear();
    for (const char* f : kClipMapFormats) c->Items()->Add(f);
  }
  Set_All_Radio_Buttons();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  // Picture buttons and text buttons follow separate look settings; edges switched on means the
  // button is not flat.
  for (const char* b : {"OK", "Cancel", "ContextHelp", "MaskColor", "ObjectBrowse", "ClipMapBrowse"})
    Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : {"AddNewFile", "DeleteSelectedFile", "DeleteAllFiles"})
    Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
}

// Redraws the choices from the settings. It runs when the dialog opens and again after help
// clicks, where a control may show a state that was never stored.
void TMakeClipMapObjectDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = vexa;
  for (const TClipMapRadio& r : kClipMapRadios) {
    // A copy value such as 7 lights CopyClipMap3, which agrees with the save step: there too,
    // anything but 0 and 1 means the copy folder.
    const int value = v->set.tex.*r.setting;
    // The copy choice's last button also stands for any other value.
    const bool on = r.setting == &TTextureSettings::clipMapCopy && r.value == 2 ? value != 0 && value != 1 : value == r.value;
    // Buttons are only ever switched on here; releasing the previous one is left to the radio
    // group.
    if (on) Find<TRadioButton>(r.name)->SetChecked(true);
  }
  for (const TClipMapCheck& c : kClipMapChecks) Find<TCheckBox>(c.name)->SetChecked(v->set.tex.*c.setting != 0);
  // The row has to be set before Set_ClipMapGroup_State runs, because that method reads this
  // list's index to decide about SaveRgbaPng.
  Find<TComboBox>("TextureFormatCombo")->SetItemIndex(v->set.tex.clipMapTextureFormat);
  Find<TComboBox>("MaskFormatCombo")->SetItemIndex(v->set.tex.clipMapMaskFormat);
  Find<TControl>("PartialPath")->SetEnabled(v->set.tex.clipMapSavePath != 0);
  Set_ClipMapGroup_State();
  UpdateButtonStates();
}

void TMakeClipMapObjectDialog::UpdateButtonStates() {
  // MaskColor is a speed button outside the check box table, so its held-down state is restored
  // separately.
  Find<TSpeedButton>("MaskColor")->SetDown(vexa->set.tex.clipMapMaskColor != 0);
}

// Greys out the options that have no effect with the present choices. It changes no settings, so a
// disabled option keeps its value and returns with it.
void TMakeClipMapObjectDialog::Set_ClipMapGroup_State() {
  TVexaBase* v = vexa;
  // The same test as in the save step: pictures are copied only when the object goes to its own
  // folder and a copy target is chosen. With clipMapSaveObject at 0 even clipMapCopy 2 copies
  // nothing.
  const bool mode1 = v->set.tex.clipMapSaveObject == 1, copying = mode1 && v->set.tex.clipMapCopy != 0;
  auto on = [this](const char* name, bool enabled) { Find<TControl>(name)->SetEnabled(enabled); };
  for (const char* c : {"ObjectPath", "ObjectBrowse", "CopyClipMap1", "CopyClipMap2", "CopyClipMap3"}) on(c, mode1);
  on("SaveRgbaPng", Find<TComboBox>("TextureFormatCombo")->ItemIndex() == 3);
  // The copy folder matters for the third copy choice alone; the second uses the object folder.
  on("ClipMapPath", mode1 && v->set.tex.clipMapCopy == 2);
  on("ClipMapBrowse", mode1 && v->set.tex.clipMapCopy == 2);
  on("CopyTexture", copying);
  on("TextureOverwrite", copying && v->set.tex.clipMapCopyTexture);
  // One merged PNG replaces both files, so the formats and the separate mask copy are locked while
  // it is on. To pick another texture format the user first clears SaveRgbaPng.
  for (const char* c : {"TextureFormatCombo", "MaskFormatCombo", "CopyMask"}) on(c, copying && !v->set.tex.clipMapSaveRgbaPng);
  on("MaskOverwrite", copying && !v->set.tex.clipMapSaveRgbaPng && v->set.tex.clipMapCopyMask);
  // In the merged case the mask is read along with the texture, so the texture copy decides.
  // Otherwise the mask must be copied in a chosen format: with format 0 its file is copied byte
  // for byte and could not be inverted.
  on("NegativeImage", copying && (v->set.tex.clipMapSaveRgbaPng ? v->set.tex.clipMapCopyTexture != 0
                                                         : v->set.tex.clipMapCopyMask && v->set.tex.clipMapMaskFormat != 0));
}

// OK calls this with say true and Cancel with false. The return value is false only when say is
// true and a number was refused.
bool TMakeClipMapObjectDialog::Get_Data(bool say) {
  TVexaBase* v = vexa;
  // Every number read before any is kept; without `say` the refused keep
  // their settings.
  TTypedBoxes typed(this);
  // Sized from the table, so entry i here always belongs to row i there.
  double numbers[std::size(kClipMapObjectBoxes)];
  for (size_t i = 0; i < std::size(kClipMapObjectBoxes); ++i)
    numbers[i] = typed.Number(kClipMapObjectBoxes[i].edit, *kClipMapObjectBoxes[i].setting(*v));
  // This stands before the first store, so on OK either all the numbers are kept or none.
  if (say && typed.Refused()) return false;
  for (size_t i = 0; i < std::size(kClipMapObjectBoxes); ++i) *kClipMapObjectBoxes[i].setting(*v) = numbers[i];
  // Text after the first 79 characters is dropped.
  my_strcpy(v->clipMapSuffix, sizeof v->clipMapSuffix, Find<TEdit>("MaskSuffix")->Text().str().substr(0, 79).c_str());
  return true;
}

// The folder to open comes from the selected file if there is one, else from the last file added,
// else it is "/".
void TMakeClipMapObjectDialog::AddNewFileClick() {
  TVexaBase* v = vexa;
  TListBox* list = Find<TListBox>("FilesList");
  std::string start = "/";
  // A null here means either that a row is selected or that no last path is known; the next
  // statement tells the two apart by the list index.
  const char* from = list->Items()->Count() > 0 && list->ItemIndex() >= 0
                         ? nullptr
                         : v->Textures().clipMapLastPath[0] ? v->Textures().clipMapLastPath : nullptr;
  std::string selected = from ? from : list->ItemIndex() >= 0 ? list->Items()->Strings(list->ItemIndex()).str() : "";
  // Cuts after the last separator of either kind: "c:/maps/leaf.png" gives "c:/maps/". A name
  // without a separator gives an empty start, as npos + 1 wraps to 0.
  if (!selected.empty()) start = selected.substr(0, selected.find_last_of("/\\") + 1);
  char filter[1024];
  v->Textures().Set_Texture_Read_Filter(filter, sizeof filter, 2);
  // Leaves the list untouched when the box is not confirmed or no files came back.
  if (!v->Dialogs().Do_OpenFileDlg(1 | 0x1000 | 0x800, filter, 1, start.c_str(), "", nullptr) || !v->selectedFiles) return;
  // The count from before shows whether anything was really added; if not, the remembered path
  // stays.
  const int shown = list->Items()->Count();
  // Receives both the linked list and the list box, so that the two grow together.
  Add_Chosen_Paths(*v, v->clipMapPaths, list);
  // The next box opens where the last file added lies.
  if (list->Items()->Count() > shown)
    my_strcpy(v->Textures().clipMapLastPath, sizeof v->Textures().clipMapLastPath,
              list->Items()->Strings(list->Items()->Count() - 1).c_str());
}

void TMakeClipMapObjectDialog::DeleteSelectedFileClick() {
  // The stored path and its row are handed over together, since later runs use the linked list and
  // not the box.
  Delete_Selected_Path(vexa->clipMapPaths, Find<TListBox>("FilesList"));
}

void TMakeClipMapObjectDialog::DeleteAllFilesClick() {
  // The stored paths go first and the rows after them; clearing the box alone would leave the
  // files in the list and bring them back the next time the dialog opens.
  vexa->Storage().DeleteClipMapPaths();
  Find<TListBox>("FilesList")->Clear();
  Find<TListBox>("FilesList")->SetItemIndex(-1);
}

// Gives the help topic for the control under the window handle, whatever the message. Help itself
// is opened on release of the left button alone, and not while customising.
int TMakeClipMapObjectDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kClipMapTopics, std::size(kClipMapTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

// Does nothing outside help mode, so the caller may pass on each button release without testing
// the mode.
void TMakeClipMapObjectDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click that asked for help may have changed the control's look, so everything is drawn from
  // the settings again.
  Set_All_Radio_Buttons();
}
