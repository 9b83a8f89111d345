#include "textures/forms/texturedir_dialog.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "view/forms/form_text.h"

namespace {
enum : int { kLeftButtonUp = 514 };
const THelpRow kHelp[] = {{"FolderList", 807}};
}  // namespace

void Register_TextureDir_Form() {
  RegisterDialogForm("TextureDirDlg", [](int) -> IVexaForm* { return new TTextureDirDialog(Application); });
}

TTextureDirDialog::TTextureDirDialog(TComponent* owner) : TVexaDialog<ITextureDirDialog>(owner) {
  SetName("TextureDirDialog");
  SetCaption("Texture Folders");
  SetBounds(0, 0, 460, 320);
  SetBorderIcons(0);
  BuildControls(this, {
                          {ckSpeedButton, "AddNewFolder", "Add New Folder", "", "", 8, 8, 140, 24},
                          {ckSpeedButton, "DeleteSelectedFolder", "Delete Selected Folder", "", "", 156, 8, 160, 24},
                          {ckListBox, "FolderList", "", "", "", 8, 40, 444, 230},
                          {ckSpeedButton, "OK", "OK", "", "", 8, 280, 60, 26},
                          {ckSpeedButton, "Help", "", "", "", 72, 280, 30, 26},
                          {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 106, 280, 30,
                           26},
                      });
  TVexaBase* v = vexa;
  Find<TSpeedButton>("AddNewFolder")->OnClick = [this](TObject*) {
    if (!Blocked(805)) AddNewFolderClick();
  };
  Find<TSpeedButton>("DeleteSelectedFolder")->OnClick = [this](TObject*) {
    if (!Blocked(806)) DeleteSelectedFolderClick();
  };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) {
    if (!Blocked(731)) SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (!Blocked(730)) v->MainForm_DoHelpContext(761);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, {});
  Form_Setup();
}

bool TTextureDirDialog::Blocked(int topic) {
  return Help_Takes_Click(*vexa, topic);
}

void TTextureDirDialog::Form_Setup() {
  TVexaBase* v = vexa;
  TListBox* list = Find<TListBox>("FolderList");
  list->Clear();
  for (tag_MY_FILE_PATH* f = v->textureFolders; f; f = f->next) list->Items()->Add(f->path);
  list->SetItemIndex(-1);
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  for (const char* b : {"OK", "Help", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->imageButtonEdges);
  for (const char* b : {"AddNewFolder", "DeleteSelectedFolder"}) Find<TSpeedButton>(b)->SetFlat(!v->textButtonEdges);
}

// The user adds a folder by picking any picture in it.
void TTextureDirDialog::AddNewFolderClick() {
  TVexaBase* v = vexa;
  TListBox* list = Find<TListBox>("FolderList");
  std::string start;
  if (list->Items()->Count() > 0) {
    const int i = list->ItemIndex();
    start = list->Items()->Strings(i > 0 ? i : 0).str();
  } else if (const char* home = std::getenv("HOME")) {
    start = std::string(home) + "/";
  }
  char filter[2048] = {};
  v->Set_Texture_Read_Filter(filter, sizeof filter, 0);
  // The chosen file and its folder must exist.
  if (!v->Do_OpenFileDlg(0x1000 | 0x800, filter, 1, start.c_str(), "", "Texture Folder")) return;
  std::string folder = v->fileDlgName.c_str();
  const size_t slash = folder.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  if (folder.empty() || folder.size() >= sizeof(tag_MY_FILE_PATH::path)) return;
  // Folders on this system differ by letter case: compare them exactly.
  for (tag_MY_FILE_PATH* f = v->textureFolders; f; f = f->next)
    if (folder == f->path) return;
  const int before = list->Items()->Count();
  v->Add_Texture_Folder(folder.c_str());
  int count = 0;
  for (tag_MY_FILE_PATH* f = v->textureFolders; f; f = f->next) ++count;
  if (count > before) list->Items()->Add(folder.c_str());
}

void TTextureDirDialog::DeleteSelectedFolderClick() {
  TVexaBase* v = vexa;
  TListBox* list = Find<TListBox>("FolderList");
  const int i = list->ItemIndex();
  if (i < 0 || i >= list->Items()->Count()) return;
  const std::string text = list->Items()->Strings(i).str();
  list->Items()->Delete(i);
  list->SetItemIndex(-1);
  for (tag_MY_FILE_PATH** link = &v->textureFolders; *link; link = &(*link)->next)
    if (text == (*link)->path) {
      tag_MY_FILE_PATH* gone = *link;
      *link = gone->next;
      delete gone;
      return;
    }
}

int TTextureDirDialog::ContextSensitiveHelp(int message, HWND window) {
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kHelp, int(std::size(kHelp)), control->Name()) : -1;
  if (topic > 0 && message == kLeftButtonUp && !vexa->customiseMode) vexa->MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
