/*
 * Gathers the options for turning layer colours into a chart picture with UV coordinates: file
 * type, chart size, white and merge flags, and the output path. The handlers write into the record
 * that Commands().ColorTexture returns. The path is held here as folder, name and extension, and
 * Display_Texture_FileName joins them into options.path after a change to any part. The
 * constructor wires the controls and ends with Form_Setup, which counts the mesh layers, fills in
 * defaults and sets the controls. While settingUp is true, the file type handlers ignore changes
 * made by code.
 */
#include "textures/forms/convert_color_dialog.h"

#include <cstdlib>
#include <iterator>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/forms/form_common.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/form_fit.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/forms/form_text.h"

namespace {
// The index in this list and in kExtensions is the number kept in options.format, so the two must
// stay in the same order.
const char* const kTypes[3] = {"SaveBmp", "SaveJpg", "SavePng"};
const char* const kExtensions[3] = {".bmp", ".jpg", ".png"};
// The index is the number kept in options.size, from 0 for 64 pixels to 3 for 512.
const char* const kSizes[4] = {"Size64", "Size128", "Size256", "Size512"};
const THelpRow kHelp[] = {{"TotalLayers SelectedLayers", 1546},
                          {"SaveBmp SaveJpg SavePng", 1544},
                          {"Size64 Size128 Size256 Size512", 1547},
                          {"TexturePath TextureName", 1545},
                          {"White", 1548},
                          {"Merge", 1549}};

// Folder (with its closing separator), base name and extension of a path.
void Split(const char* path, std::string* folder, std::string* name, std::string* extension) {
  // Three characters hold a drive letter, its colon and the terminator.
  char drive[3], dir[256], base[256], ext[256];
  // A path that cannot be split gives three empty parts, the same as no path, and Form_Setup then
  // puts its defaults in their place.
  if (!my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, base, sizeof base, ext, sizeof ext)) {
    folder->clear(), name->clear(), extension->clear();
    return;
  }
  *folder = std::string(drive) + dir;
  *name = base;
  *extension = ext;
}
}  // namespace

IVexaForm* Make_ConvertLayerColor_Form(int) { return new TConvertLayerColorDialog(Application); }

TConvertLayerColorDialog::TConvertLayerColorDialog(TComponent* owner)
    : TVexaDialog<IConvertLayerColorDialog>(owner) {
  SetName("ConvertLayerColorDialog");
  SetCaption("Convert Layer Color To UV and Texture");
  SetBounds(0, 0, 440, 330);
  SetBorderIcons(0);
  BuildControls(this, {
      {ckGroupBox, "LayersGroup", "Layers With 3D Meshes", "", "", 8, 8, 424, 48},
      {ckLabel, "TotalLabel", "Total Layers", "", "LayersGroup", 8, 20, 80, 17},
      {ckEdit, "TotalLayers", "", "Total Layers", "LayersGroup", 92, 18, 60, 21},
      {ckLabel, "SelectedLabel", "Selected Layers", "", "LayersGroup", 180, 20, 100, 17},
      {ckEdit, "SelectedLayers", "", "Selected Layers", "LayersGroup", 284, 18, 60, 21},
      {ckGroupBox, "TextureGroup", "Texture", "", "", 8, 60, 424, 150},
      {ckGroupBox, "SaveAsGroup", "Save As", "", "TextureGroup", 8, 16, 100, 96},
      {ckRadioButton, "SaveBmp", "BMP", "Save as a BMP file", "SaveAsGroup", 8, 18, 80, 17},
      {ckRadioButton, "SaveJpg", "JPG", "Save as a JPG file", "SaveAsGroup", 8, 42, 80, 17},
      {ckRadioButton, "SavePng", "PNG", "Save as a PNG file", "SaveAsGroup", 8, 66, 80, 17},
      {ckGroupBox, "SizeGroup", "Bitmap Size (pixels)", "", "TextureGroup", 116, 16, 300, 104},
      {ckRadioButton, "Size64", "  64 x 64    - for     64 layers", "Set bitmap size to 64 by 64", "SizeGroup", 8,
       18, 280, 17},
      {ckRadioButton, "Size128", "128 x 128 - for   256 layers ", "Set bitmap size to 128 by 128", "SizeGroup", 8,
       38, 280, 17},
      {ckRadioButton, "Size256", "256 x 256 - for 1024 layers", "Set bitmap size to 256 by 256", "SizeGroup", 8,
       58, 280, 17},
      {ckRadioButton, "Size512", "512 x 512 - for 4096 layers", "Set bitmap size to 512 by 512", "SizeGroup", 8,
       78, 280, 17},
      {ckCheckBox, "White", "Set layer color to white", "", "TextureGroup", 8, 124, 200, 17},
      {ckCheckBox, "Merge", "Merge selected layers into one layer", "", "TextureGroup", 210, 124, 210, 17},
      {ckGroupBox, "NameGroup", "Texture Folder and Name", "", "", 8, 214, 424, 76},
      {ckLabel, "FolderLabel", "Folder", "", "NameGroup", 8, 20, 50, 17},
      {ckEdit, "TexturePath", "", "Folder for the texture", "NameGroup", 60, 18, 320, 21},
      {ckSpeedButton, "TextureBrowse", "...", "Select texture folder and name", "NameGroup", 386, 18, 30, 22},
      {ckLabel, "NameLabel", "Name", "", "NameGroup", 8, 46, 50, 17},
      {ckEdit, "TextureName", "", "Name to use for the texture", "NameGroup", 60, 44, 200, 21},
      {ckLabel, "WarningLabel", "Note:  Texture file exists and will be overwritten", "", "", 8, 292, 420, 17},
      {ckSpeedButton, "OK", "OK", "", "", 8, 300, 60, 26},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 72, 300, 30, 26},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "", 106, 300, 56, 26},
  });
  for (const char* e : {"TotalLayers", "SelectedLayers", "TexturePath", "TextureName"})
    Find<TEdit>(e)->SetReadOnly(true);
  TVexaBase* v = vexa;
  for (int i = 0; i < 3; ++i)
    Find<TRadioButton>(kTypes[i])->OnClick = [this, v, i](TObject*) {
      // Checking a radio button from code can fire its click handler too, so settingUp keeps a
      // refresh from rewriting the extension and the path.
      if (v->helpMode || settingUp) return;
      v->Commands().ColorTexture().format = i;
      // The type is changed by swapping the extension only: with "/maps/car.bmp" on show, choosing
      // JPG gives "/maps/car.jpg" and tests again whether that file exists.
      extension = kExtensions[i];
      Display_Texture_FileName();
    };
  for (int i = 0; i < 4; ++i)
    Find<TRadioButton>(kSizes[i])->OnClick = [v, i](TObject*) {
      if (!v->helpMode) v->Commands().ColorTexture().size = i;
    };
  TCheckBox* white = Find<TCheckBox>("White");
  white->OnClick = [v, white](TObject*) {
    if (!v->helpMode) v->Commands().ColorTexture().white = white->Checked() ? 1 : 0;
  };
  TCheckBox* merge = Find<TCheckBox>("Merge");
  merge->OnClick = [v, merge](TObject*) {
    if (!v->helpMode) v->Commands().ColorTexture().merge = merge->Checked() ? 1 : 0;
  };
  Find<TSpeedButton>("TextureBrowse")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicTextureBrowse)) TextureBrowseClick();
  };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicOk)) SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicCancel)) SetModalResult(mrCancel);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
  Form_Setup();
}

// True when the click was used for help and the button's own action must not run.
bool TConvertLayerColorDialog::Blocked(int topic) { return Help_Takes_Click(*vexa, topic); }

// Fills the dialog from the current model, which must be set. The order matters: the path parts
// settle the format, the layer count settles the size, and only then are the buttons set from
// both.
void TConvertLayerColorDialog::Form_Setup() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  TCommandsPart::tag_COLOR_TEXTURE& options = v->Commands().ColorTexture(m);
  settingUp = true;
  int total = 0, selected = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    bool mesh = false;
    // A layer counts once it has one chunk with both vertices and faces; the walk stops at the
    // first, so three meshes on a layer still add 1.
    for (tag_DXF_DATA* c = m->firstDXF; c && !mesh; c = c->next) mesh = c->layer == l && c->vertexs && c->faces;
    total += mesh ? 1 : 0;
    selected += mesh && l->display ? 1 : 0;
  }
  Find<TEdit>("TotalLayers")->SetText(std::to_string(total));
  Find<TEdit>("SelectedLayers")->SetText(std::to_string(selected));
  // The defaults come from the model's own file: its folder and base name.
  std::string defaultFolder, defaultName, unused;
  Split(v->inputPath, &defaultFolder, &defaultName, &unused);
  // A model path without a folder falls back to the home directory, or to "/" when HOME is unset
  // or empty. The closing slash is needed because the parts are later joined with nothing between
  // them.
  if (defaultFolder.empty()) {
    const char* home = std::getenv("HOME");
    defaultFolder = home && *home ? std::string(home) + "/" : "/";
  }
  if (defaultName.empty()) defaultName = "texture";
  // A path left in the options by an earlier use wins over the defaults, part by part.
  Split(options.path, &folder, &name, &extension);
  if (folder.empty()) folder = defaultFolder;
  if (name.empty()) name = defaultName;
  int type = -1;
  // The comparison ignores case, so ".PNG" selects entry 2 and keeps its spelling. A known
  // extension overrides the stored format; an unknown one such as ".tga" is dropped and replaced
  // from the format.
  for (int i = 0; i < 3; ++i)
    if (!my_stricmp(extension.c_str(), kExtensions[i])) type = i;
  if (type >= 0) options.format = type;
  else extension.clear();
  // A format other than 0 or 1 is treated as 2, the same rule Set_All_Radio_Buttons uses, so
  // button and extension agree.
  if (extension.empty()) extension = kExtensions[options.format == 0 || options.format == 1 ? options.format : 2];
  Display_Texture_FileName();
  // The size follows the number of displayed mesh layers each time.
  options.size = selected <= 64 ? 0 : selected <= 128 ? 1 : selected <= 256 ? 2 : 3;
  Set_All_Radio_Buttons();
  // Keep_Form_On_Monitor was given the addresses of these two fields in the constructor.
  designHeight = Height();
  designWidth = Width();
  settingUp = false;
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  for (const char* b : {"OK", "ContextHelp", "Cancel", "TextureBrowse"})
    Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
}

// Shows the path parts and rebuilds options.path from them: "/maps/", "car" and ".png" give
// "/maps/car.png". It must run after each change to a part, or the option keeps the old path.
void TConvertLayerColorDialog::Display_Texture_FileName() {
  Find<TEdit>("TexturePath")->SetText(folder);
  Find<TEdit>("TextureName")->SetText(name);
  TCommandsPart::tag_COLOR_TEXTURE& options = vexa->Commands().ColorTexture();
  // A path too long for the option leaves it empty, so nothing is converted.
  if (!my_sprintf(options.path, sizeof options.path, "%s%s%s", folder.c_str(), name.c_str(), extension.c_str()))
    options.path[0] = 0;
  // Mode 0 asks only whether the file exists, and 0 is the answer when it does. An empty path
  // shows no warning.
  Find<TLabel>("WarningLabel")->SetVisible(options.path[0] && my_access(options.path, 0) == 0);
}

// Sets the buttons and boxes back to what the options hold. It is also needed after help, because
// a click in help mode can move a button while the handler ignores it.
void TConvertLayerColorDialog::Set_All_Radio_Buttons() {
  const TCommandsPart::tag_COLOR_TEXTURE& options = vexa->Commands().ColorTexture();
  // The former settingUp comes back when `kept` goes out of scope: still true when called from
  // Form_Setup, false again after a help click.
  TKeepValues kept;
  kept.Set(settingUp, true);
  Find<TRadioButton>(kTypes[options.format == 0 || options.format == 1 ? options.format : 2])->SetChecked(true);
  Find<TRadioButton>(kSizes[options.size >= 0 && options.size <= 2 ? options.size : 3])->SetChecked(true);
  Find<TCheckBox>("Merge")->SetChecked(options.merge != 0);
  Find<TCheckBox>("White")->SetChecked(options.white != 0);
}

// Asks for a new folder and name, offering the present path. Cancelling returns before any part is
// changed.
void TConvertLayerColorDialog::TextureBrowseClick() {
  // Drops the dot for the label shown in the filter, so ".jpg" becomes "JPG" below; an extension
  // of one character or none gives an empty label.
  const std::string upper = extension.size() > 1 ? extension.substr(1) : "";
  std::string kind;
  for (char c : upper) kind += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  const std::string filter = kind + " (" + extension + ")|" + extension;
  const std::string file = folder + name + extension;
  // The folder must exist; ask before replacing; no read-only answer.
  if (!vexa->Dialogs().Do_SaveFileDlg(56, filter.c_str(), 1, folder.c_str(), file.c_str(), nullptr)) return;
  // Receives the extension typed in the file dialog and is then ignored. With PNG selected,
  // choosing "/out/car.bmp" still gives "/out/car.png".
  std::string chosenExtension;
  Split(vexa->fileDlgName.c_str(), &folder, &name, &chosenExtension);  // the type stays the radio buttons'
  Display_Texture_FileName();
}

int TConvertLayerColorDialog::ContextSensitiveHelp(int message, HWND window) {
  // A window handle is the control's own pointer in this platform layer, so the name can be read
  // from it; null gives topic -1.
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kHelp, int(std::size(kHelp)), control->Name()) : -1;
  if (topic > 0 && message == WM_LBUTTONUP && vexa->helpMode && !vexa->customiseMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    Set_All_Radio_Buttons();
  }
  return topic;
}
