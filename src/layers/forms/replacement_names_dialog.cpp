#include "layers/forms/replacement_names_dialog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "layers/layer_pages.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "layers/forms/form_name.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
constexpr const char* kNamesTitle = "Layer Replacement Names";
constexpr const char* kNamesFilter = "Layer Names File (*.txt)|*.txt|All Files (*.*)|*.*";
const char* const kEditingButtons[] = {"Add", "Replace", "Delete", "AddModel", "Read", "Save", "Clear"};
}  // namespace

IVexaForm* Make_LayerReplacementNames_Form(int) { return new TLayerReplacementNamesDialog(Application); }

void Register_ReplacementNames_Form() {
  RegisterDialogForm("LayerReplacementNamesDlg", Make_LayerReplacementNames_Form);
}

TLayerReplacementNamesDialog::TLayerReplacementNamesDialog(TComponent* owner)
    : TVexaDialog<ILayerReplacementNamesDialog>(owner) {
  Set_Free_Form_Name(this, "LayerReplacementNamesDialog");
  SetCaption(kNamesTitle);
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetBounds(0, 0, 244, 420);
  BuildControls(this, {
      {ckGroupBox, "NamesGroup", kNamesTitle, "", "", 0, 0, 244, 420},
      {ckListBox, "NameList", "", "List of replacement names for layers", "NamesGroup", 6, 18, 232, 270},
      {ckEdit, "NameEdit", "", "Enter new name or modify existing name", "NamesGroup", 6, 294, 232, 21},
      {ckSpeedButton, "StartStop", "Start", "Start / Stop editing the list of names", "NamesGroup", 6, 320, 74, 24},
      {ckSpeedButton, "Add", "Add", "Add new name to the list", "NamesGroup", 84, 320, 74, 24},
      {ckSpeedButton, "Replace", "Replace", "Replace the selected name", "NamesGroup", 162, 320, 76, 24},
      {ckSpeedButton, "Delete", "Delete", "Delete the selected name from the list", "NamesGroup", 6, 348, 74, 24},
      {ckSpeedButton, "AddModel", "Add Model", "Add layer names from 3D model to the list", "NamesGroup", 84, 348,
       74, 24},
      {ckSpeedButton, "Clear", "Clear", "Clear all names from the list", "NamesGroup", 162, 348, 76, 24},
      {ckSpeedButton, "Read", "Read", "Read a list of layer names", "NamesGroup", 6, 376, 74, 24},
      {ckSpeedButton, "Save", "Save", "Save the list of layer names", "NamesGroup", 84, 376, 74, 24},
  });
  Find<TEdit>("NameEdit")->SetMaxLength(79);
  Text_Box(this, "NameEdit");
  auto click = [this](const char* name, int topic, void (TLayerReplacementNamesDialog::*act)()) {
    Find<TControl>(name)->OnClick = [this, topic, act](TObject*) {
      if (vexa && !Help_Takes_Click(*vexa, topic)) (this->*act)();
    };
  };
  Find<TControl>("StartStop")->OnClick = [this](TObject*) {
    if (!vexa || Help_Takes_Click(*vexa, kTopicReplacementNamesStartStop)) return;
    editing = !editing;
    SetButtonState();
  };
  click("Add", 1682, &TLayerReplacementNamesDialog::AddClick);
  click("Replace", 1682, &TLayerReplacementNamesDialog::ReplaceClick);
  click("Delete", 1684, &TLayerReplacementNamesDialog::DeleteClick);
  click("Clear", 1683, &TLayerReplacementNamesDialog::ClearClick);
  click("AddModel", 1685, &TLayerReplacementNamesDialog::AddModelClick);
  click("Read", 1686, &TLayerReplacementNamesDialog::ReadClick);
  click("Save", 1687, &TLayerReplacementNamesDialog::SaveClick);
  Find<TListBox>("NameList")->OnClick = [this](TObject*) {
    if (vexa && !vexa->helpMode) NameListClick();
  };
  Find<TEdit>("NameEdit")->OnKeyPress = [this](TObject*, char& key) {
    if (!vexa || vexa->helpMode || key != VK_RETURN) return;
    if (vexa->set.look.noBeepEnterKey) key = 0;
    const int i = Find<TListBox>("NameList")->ItemIndex();
    i >= 0 && i < int(names.Names().size()) ? ReplaceClick() : AddClick();
  };
  OnShow = [this](TObject*) {
    editing = 0;
    SetButtonState();
  };
  if (vexa) vexa->errorCount = vexa->viewAbort = 0;
  ShowList();
  SetButtonState();
  AssignFont();
  SetButtonLook();
}

void TLayerReplacementNamesDialog::ShowList() {
  TListBox* list = Find<TListBox>("NameList");
  list->Items()->BeginUpdate();
  list->Clear();
  for (const std::string& n : names.Names()) list->Items()->Add(n.c_str());
  list->Items()->EndUpdate();
  list->SetItemIndex(remembered >= 0 && remembered < int(names.Names().size()) ? remembered : -1);
}

void TLayerReplacementNamesDialog::SetButtonState() {
  remembered = -1;
  Find<TListBox>("NameList")->SetItemIndex(-1);
  Find<TEdit>("NameEdit")->SetText("");
  Find<TControl>("StartStop")->SetCaption(editing ? "Stop" : "Start");
  Find<TControl>("NameEdit")->SetEnabled(editing != 0);
  for (const char* b : kEditingButtons) Find<TControl>(b)->SetEnabled(editing != 0);
}

void TLayerReplacementNamesDialog::Set_All_Radio_Buttons() {
  if (remembered < 0 || remembered >= int(names.Names().size())) remembered = -1;
  Find<TListBox>("NameList")->SetItemIndex(remembered);
}

void TLayerReplacementNamesDialog::NameListClick() {
  const int i = Find<TListBox>("NameList")->ItemIndex();
  if (i < 0 || i >= int(names.Names().size())) {
    remembered = -1;
    return;
  }
  remembered = i;
  if (editing) {
    Find<TEdit>("NameEdit")->SetText(names.Names()[size_t(i)].c_str());
    return;
  }
  char name[80];
  my_strncpy(name, sizeof name, names.Names()[size_t(i)].c_str(), 79);
  vexa->Dialogs().LayerNameDlg_RemoteChange(name);
}

// A name typed for the list, as a layer can bear it: a name the rules
// changed is said, one the list holds already (other than the entry being
// replaced, `own`) is refused with a word.
TTypedName TLayerReplacementNamesDialog::Typed(int own) {
  const std::string typed = Find<TEdit>("NameEdit")->Text().c_str();
  return Typed_Name(*vexa, typed, kNamesTitle, 79, [&](const std::string& name) {
    const int at = names.IndexOf(name);
    return TNameHeld{at >= 0 && at == own, at >= 0 && at != own};
  }, "a name the list holds already");
}

void TLayerReplacementNamesDialog::AddClick() {
  const TTypedName name = Typed(-1);
  if (name.name.empty()) return;
  remembered = name.taken ? -1 : names.Add(name.name);
  ShowList();
  Find<TEdit>("NameEdit")->SetText("");
}

void TLayerReplacementNamesDialog::ReplaceClick() {
  const int i = Find<TListBox>("NameList")->ItemIndex();
  if (i < 0 || i >= int(names.Names().size())) return;
  const TTypedName name = Typed(i);
  if (name.name.empty()) return;
  if (name.own || name.taken) {
    Find<TEdit>("NameEdit")->SetText(names.Names()[size_t(i)].c_str());
    return;
  }
  names.Erase(i);
  remembered = names.Add(name.name);
  ShowList();
  Find<TEdit>("NameEdit")->SetText("");
}

void TLayerReplacementNamesDialog::DeleteClick() {
  const int i = Find<TListBox>("NameList")->ItemIndex();
  if (i < 0 || i >= int(names.Names().size())) return;
  names.Erase(i);
  remembered = -1;
  ShowList();
  Find<TEdit>("NameEdit")->SetText("");
}

void TLayerReplacementNamesDialog::ClearClick() {
  if (names.Names().empty()) return;
  if (vexa->aka_MessageBox("Clear all layer names from the list?", kNamesTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  names.Clear();
  remembered = -1;
  ShowList();
}

void TLayerReplacementNamesDialog::AddModelClick() {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  if (!m->firstLayer) return;
  if (vexa->aka_MessageBox("Add layer names from the 3D model to the list?", kNamesTitle, MB_YESNO | MB_ICONQUESTION) !=
      IDYES)
    return;
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display && l->name[0]) names.Add(l->name);
  ShowList();
}

void TLayerReplacementNamesDialog::ReadClick() {
  TVexaBase* v = vexa;
  std::string start = v->Layers().replacementNamesPath[0] ? v->Layers().replacementNamesPath : v->homeFolder;
  const size_t cut = start.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : start.substr(0, cut + 1);
  const std::string file = cut == std::string::npos ? start : start.substr(cut + 1);
  if (v->Dialogs().Do_OpenFileDlg(0, kNamesFilter, 1, folder.c_str(), file.c_str(), "Read Layer Names")) {
    my_strcpy(v->Layers().replacementNamesPath, sizeof v->Layers().replacementNamesPath, v->fileDlgName.c_str());
    v->SetCursor_ScreenBusy();
    v->errorCount = v->viewAbort = 0;
    // A file that is not a names file leaves the list as it was.
    if (Read_Replacement_Names_File(v->Layers().replacementNamesPath, &names)) {
      remembered = -1;
      ShowList();
    }
    v->SetCursor_ScreenDefault();
  }
  if (v->currentModel->firstDXF) v->View().Draw_Mesh();
}

void TLayerReplacementNamesDialog::SaveClick() {
  TVexaBase* v = vexa;
  if (names.Names().empty()) return;
  v->errorCount = v->viewAbort = 0;
  std::string start = v->Layers().replacementNamesPath[0] ? v->Layers().replacementNamesPath : v->homeFolder;
  const size_t cut = start.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : start.substr(0, cut + 1);
  std::string base = cut == std::string::npos ? start : start.substr(cut + 1);
  if (base.find('.') != std::string::npos) base = base.substr(0, base.find_last_of('.'));
  if (base.empty()) base = "LayerNames";
  const std::string name = base + ".txt";
  if (v->Dialogs().Do_SaveFileDlg(TDialogsPart::kSaveAskReplace, kNamesFilter, 1, folder.c_str(), name.c_str(),
                                  "Save Layer Names")) {
    my_strcpy(v->Layers().replacementNamesPath, sizeof v->Layers().replacementNamesPath, v->fileDlgName.c_str());
    v->Display_OutMsg1("Writing Layer Replacement Names File");
    v->SetCursor_ScreenBusy();
    int why = 0;
    const bool saved = Save_Replacement_Names_File(v->Layers().replacementNamesPath, names, &why);
    v->Display_OutMsg1(".");
    v->SetCursor_ScreenDefault();
    // A failed save says so; the file that was there stays as it was.
    if (!saved) {
      ++v->errorCount;
      char text[400];
      std::snprintf(text, sizeof text, "%s\n%s", v->Layers().replacementNamesPath, std::strerror(why ? why : EIO));
      v->aka_MessageBox(text, "Save Layer Names", MB_ICONERROR);
    }
  }
  if (v->currentModel->firstDXF) v->View().Draw_Mesh();
}

int TLayerReplacementNamesDialog::ContextSensitiveHelp(int message, HWND window) {
  static const TFormTopic kNamesTopics[] = {{"NameList", 1680}, {"NameEdit", 1682}};
  const int topic = Topic_For_Window(this, kNamesTopics, std::size(kNamesTopics), window);
  if (topic > 0 && message == WM_LBUTTONUP && vexa && !vexa->customiseMode && vexa->helpMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    Set_All_Radio_Buttons();
  }
  return topic;
}

void TLayerReplacementNamesDialog::AssignFont() {
  if (vexa && vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TLayerReplacementNamesDialog::SetButtonLook() {
  if (!vexa) return;
  for (const char* b : kEditingButtons) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.textButtonEdges);
  Find<TSpeedButton>("StartStop")->SetFlat(!vexa->set.look.textButtonEdges);
}
