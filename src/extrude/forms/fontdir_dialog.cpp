#include "extrude/forms/fontdir_dialog.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "app/vexabase.h"
#include "extrude/rttf.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "view/forms/form_text.h"

namespace {
enum : int { kFontDirLeftButtonUp = 514 };
const THelpRow kFontDirHelp[] = {{"FolderList", 408}};
}  // namespace

void Register_FontDir_Form() {
  RegisterDialogForm("FontDirDlg", [](int) -> IVexaForm* { return new TFontDirDialog(Application); });
}

TFontDirDialog::TFontDirDialog(TComponent* owner) : TVexaDialog<IFontDirDialog>(owner) {
  SetName("FontDirDialog");
  SetCaption("Font Folders");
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
    if (!Blocked(406)) AddNewFolderClick();
  };
  Find<TSpeedButton>("DeleteSelectedFolder")->OnClick = [this](TObject*) {
    if (!Blocked(407)) DeleteSelectedFolderClick();
  };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) {
    if (!Blocked(731)) SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (!Blocked(730)) v->MainForm_DoHelpContext(701);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, {});
  Form_Setup();
}

bool TFontDirDialog::Blocked(int topic) { return Help_Takes_Click(*vexa, topic); }

void TFontDirDialog::Form_Setup() {
  TVexaBase* v = vexa;
  // The system's folder always heads the list; a stored list without it
  // keeps its folders behind it.
  if (!v->fontFolders || std::strcmp(v->fontFolders->path, kSystemFontFolder) != 0) {
    if (tag_MY_FILE_PATH* head = new (std::nothrow) tag_MY_FILE_PATH{}) {
      my_strcpy(head->path, sizeof head->path, kSystemFontFolder);
      head->next = v->fontFolders;
      v->fontFolders = head;
    }
  }
  TListBox* list = Find<TListBox>("FolderList");
  list->Clear();
  for (tag_MY_FILE_PATH* f = v->fontFolders; f; f = f->next) list->Items()->Add(f->path);
  list->SetItemIndex(-1);
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  for (const char* b : {"OK", "Help", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->imageButtonEdges);
  for (const char* b : {"AddNewFolder", "DeleteSelectedFolder"}) Find<TSpeedButton>(b)->SetFlat(!v->textButtonEdges);
}

// The user adds a folder by picking any font in it.
void TFontDirDialog::AddNewFolderClick() {
  TVexaBase* v = vexa;
  TListBox* list = Find<TListBox>("FolderList");
  std::string start = "/";
  if (list->Items()->Count() > 0) {
    const int i = list->ItemIndex();
    start = list->Items()->Strings(i > 0 ? i : 0).str();
  }
  // The chosen file and its folder must exist.
  if (!v->Do_OpenFileDlg(0x1000 | 0x800, "TrueType Font (*.ttf)|*.ttf|All Types (*.*)|*.*", 1, start.c_str(), "",
                         "Font Folder"))
    return;
  std::string folder = v->fileDlgName.c_str();
  const size_t slash = folder.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  if (folder.empty() || folder.size() >= sizeof(tag_MY_FILE_PATH::path)) return;
  // Folders on this system differ by letter case: compare them exactly.
  tag_MY_FILE_PATH** end = &v->fontFolders;
  for (; *end; end = &(*end)->next)
    if (folder == (*end)->path) return;
  tag_MY_FILE_PATH* added = new (std::nothrow) tag_MY_FILE_PATH{};
  if (!added) return;
  my_strcpy(added->path, sizeof added->path, folder.c_str());
  *end = added;
  list->Items()->Add(folder.c_str());
}

void TFontDirDialog::DeleteSelectedFolderClick() {
  TVexaBase* v = vexa;
  TListBox* list = Find<TListBox>("FolderList");
  const int i = list->ItemIndex();
  // The system's folder stays.
  if (i <= 0 || i >= list->Items()->Count()) return;
  const std::string text = list->Items()->Strings(i).str();
  list->Items()->Delete(i);
  list->SetItemIndex(-1);
  if (!v->fontFolders) return;
  for (tag_MY_FILE_PATH** link = &v->fontFolders->next; *link; link = &(*link)->next)
    if (text == (*link)->path) {
      tag_MY_FILE_PATH* gone = *link;
      *link = gone->next;
      delete gone;
      return;
    }
}

int TFontDirDialog::ContextSensitiveHelp(int message, HWND window) {
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kFontDirHelp, int(std::size(kFontDirHelp)), control->Name()) : -1;
  if (topic > 0 && message == kFontDirLeftButtonUp && !vexa->customiseMode) vexa->MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
