/*
 * Builds and runs a modal dialog that picks a destination folder, an overwrite rule and a texture
 * format for relocating textures. The constructor creates the controls, wires their handlers and
 * then lets Form_Setup fill them from the shared TVexaBase state. Overwrite and format choices go
 * into the settings as soon as they are clicked, while the folder lives in the PathLabel caption
 * until OK copies it to relocateFolder. In help mode a click has to ask for help instead of
 * acting, so the button handlers start with Blocked.
 */
#include "textures/forms/relocate_dialog.h"

#include <cstdlib>
#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/formbuild.h"
#include "textures/texture_settings.h"
#include "ui/form_registry.h"
#include "ui/forms/form_fit.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/forms/form_text.h"

namespace {
// With the separator it ends in, the folder fills the core's 260 bytes.
constexpr size_t kMaxFolder = 258;
// One row can serve several controls: the names are separated by spaces and share the topic.
const THelpRow kRelocateHelp[] = {{"FoldersList", 1337},
                          {"Overwrite0 Overwrite1 Overwrite2", 1338},
                          {"FormatCombo", 1339},
                          {"OK", kTopicOk},
                          {"Cancel", kTopicCancel}};
// The position in this array is the value stored in textureOverwrite, so the order must not
// change.
const char* const kOverwrite[3] = {"Overwrite0", "Overwrite1", "Overwrite2"};

// Strips every trailing slash but keeps a lone root: "/maps//" becomes "/maps", "/" stays "/", and
// an empty string stays empty.
std::string Without_Separator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}
}  // namespace

IVexaForm* Make_RelocateTextures_Form(int) { return new TRelocateTexturesDialog(Application); }

// The registry name differs from the form's own name, "RelocateTexturesDialog".
void Register_RelocateTextures_Form() {
  RegisterDialogForm("RelocateTexturesDlg", Make_RelocateTextures_Form);
}

TRelocateTexturesDialog::TRelocateTexturesDialog(TComponent* owner) : TVexaDialog<IRelocateTexturesDialog>(owner) {
  SetName("RelocateTexturesDialog");
  SetCaption("Relocate Textures To New Folder");
  SetBounds(0, 0, 420, 250);
  SetBorderIcons(0);
  BuildControls(this, {
                          {ckGroupBox, "FolderGroup", "Select Folder", "", "", 8, 8, 404, 80},
                          {ckLabel, "FolderCaption", "Folder:", "", "FolderGroup", 8, 20, 60, 17},
                          {ckLabel, "PathLabel", "", "", "FolderGroup", 8, 40, 388, 17},
                          {ckSpeedButton, "FoldersList", "Folders ...", "Choose the destination folder",
                           "FolderGroup", 300, 16, 96, 22},
                          {ckGroupBox, "OverwriteGroup", "Overwrite", "", "", 8, 96, 200, 100},
                          {ckRadioButton, "Overwrite0", "Do NOT overwrite", "", "OverwriteGroup", 8, 20, 180, 17},
                          {ckRadioButton, "Overwrite1", "Overwrite", "", "OverwriteGroup", 8, 44, 180, 17},
                          {ckRadioButton, "Overwrite2", "Add number", "", "OverwriteGroup", 8, 68, 180, 17},
                          {ckGroupBox, "SaveAsGroup", "Save As", "", "", 216, 96, 196, 56},
                          {ckComboBox, "FormatCombo", "", "", "SaveAsGroup", 8, 20, 180, 21},
                          {ckSpeedButton, "OK", "OK", "", "", 8, 210, 60, 28},
                          {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 72, 210, 30, 28},
                          {ckSpeedButton, "Cancel", "", "", "", 106, 210, 56, 28},
                      });
  TVexaBase* v = vexa;
  Find<TSpeedButton>("FoldersList")->OnClick = [this](TObject*) {
    if (!Blocked(kTopicFoldersList)) FoldersListClick();
  };
  for (int i = 0; i < 3; ++i) {
    TRadioButton* button = Find<TRadioButton>(kOverwrite[i]);
    // The handler outlives this loop, so the button and its index are captured by value.
    button->OnClick = [v, button, i](TObject*) {
      if (!v->helpMode && !v->customiseMode && button->Checked()) v->set.tex.textureOverwrite = i;
    };
  }
  TComboBox* formats = Find<TComboBox>("FormatCombo");
  formats->SetStyle(csDropDownList);
  formats->OnChange = [v, formats](TObject*) {
    const int i = formats->ItemIndex();
    // The list index is also the index into textureFormatCodes, because Form_Setup adds the
    // entries in that order. An index of -1, with nothing selected, changes nothing.
    if (i >= 0 && i < v->textureFormatCount && i < 4) v->set.tex.textureCopyFormat = v->textureFormatCodes[i];
  };
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicOk)) return;
    const std::string folder = Without_Separator(Find<TLabel>("PathLabel")->Caption().str());
    // A folder of 258 characters plus the slash and the terminating zero makes exactly 260 bytes.
    // An empty or longer one leaves relocateFolder empty, though the result is still mrOk. Root is
    // passed as "" so that the format yields "/" and not "//".
    if (folder.empty() || folder.size() > kMaxFolder)
      v->relocateFolder[0] = 0;
    else
      my_sprintf(v->relocateFolder, sizeof v->relocateFolder, "%s/", folder == "/" ? "" : folder.c_str());
    SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicCancel)) return;
    // An empty relocateFolder also makes the next Form_Setup start from the model's folder again.
    v->relocateFolder[0] = 0;
    SetModalResult(mrCancel);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  // With a group index and all-up allowed, the button stays down when clicked and a second click
  // releases it.
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, {});
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
  Form_Setup();
}

bool TRelocateTexturesDialog::Blocked(int topic) {
  return Help_Takes_Click(*vexa, topic);
}

// Needs the controls to exist, so the constructor calls it last.
void TRelocateTexturesDialog::Form_Setup() {
  TVexaBase* v = vexa;
  // The last destination, else the folder of the model, else home.
  std::string start = v->relocateFolder[0] ? v->relocateFolder : v->inputFolder;
  if (start.empty())
    if (const char* home = std::getenv("HOME")) start = home;
  Find<TLabel>("PathLabel")->SetCaption(Without_Separator(start));
  TComboBox* formats = Find<TComboBox>("FormatCombo");
  formats->Clear();
  int selected = 0;
  for (int i = 0; i < v->textureFormatCount && i < 4; ++i) {
    // A null name still adds an entry, since skipping it would shift the later indexes away from
    // their codes.
    formats->Items()->Add(v->textureFormatNames[i] ? v->textureFormatNames[i] : "");
    if (v->textureFormatCodes[i] == v->set.tex.textureCopyFormat) selected = i;
  }
  // If no listed code matches the stored format, the first entry is shown; with no formats,
  // nothing is selected.
  formats->SetItemIndex(v->textureFormatCount > 0 ? selected : -1);
  // A stored value outside 0 to 2, such as 5, falls back to 0, "Do NOT overwrite", and keeps the
  // index inside kOverwrite.
  const int overwrite = v->set.tex.textureOverwrite >= 0 && v->set.tex.textureOverwrite <= 2 ? v->set.tex.textureOverwrite : 0;
  Find<TRadioButton>(kOverwrite[overwrite])->SetChecked(true);
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  for (const char* b : {"OK", "ContextHelp", "Cancel"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  Find<TSpeedButton>("FoldersList")->SetFlat(!v->set.look.textButtonEdges);
  designHeight = Height();
  designWidth = Width();
}

// Changes only the caption, which OK reads later; a cancelled, empty or overlong choice leaves the
// previous path in place.
void TRelocateTexturesDialog::FoldersListClick() {
  TLabel* path = Find<TLabel>("PathLabel");
  std::string folder;
  if (!Dialogs().BrowseFolder(path->Caption().str(), "Select Folder", folder) || folder.empty()) return;
  folder = Without_Separator(folder);
  // A longer name would be cut into another folder's name.
  if (folder.size() > kMaxFolder) {
    vexa->aka_MessageBox(("The folder name is too long:\n" + folder).c_str(), "Relocate Textures", MB_OK);
    return;
  }
  path->SetCaption(folder);
}

// The window handle is really a TControl pointer, and null gives -1. For the radio buttons and the
// format list, releasing the left button opens the topic unless customise mode is on; other
// messages just return the number.
int TRelocateTexturesDialog::ContextSensitiveHelp(int message, HWND window) {
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kRelocateHelp, int(std::size(kRelocateHelp)), control->Name()) : -1;
  // The buttons answer from their click handlers.
  if (topic > 0 && control->Kind() == ckSpeedButton) return -1;
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
