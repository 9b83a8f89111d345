/*
 * Runs a folder dialog that is described entirely by a TFolderListKind, and keeps a linked list of
 * paths and the list box showing it in step. Build_Folder_List_Form makes the controls, wires the
 * handlers and calls Fill_Folder_List, which copies the linked list into the box. Adding and
 * deleting then change both at the moment of the click, so OK only closes the form. The nodes are
 * allocated and freed here, while the head pointer belongs to whoever kind.list points at.
 */
#include "io/forms/folder_list.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/forms/context_help_button.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

void Build_Folder_List_Form(TForm* form, const TFolderListKind& kind) {
  TVexaBase* v = vexa;
  form->SetName(kind.formName);
  form->SetCaption(kind.caption);
  form->SetBounds(0, 0, 460, 320);
  form->SetBorderIcons(0);
  BuildControls(form, {
                          {ckSpeedButton, "AddNewFolder", "Add New Folder", "", "", 8, 8, 140, 24},
                          {ckSpeedButton, "DeleteSelectedFolder", "Delete Selected Folder", "", "", 156, 8, 160, 24},
                          {ckListBox, "FolderList", "", "", "", 8, 40, 444, 230},
                          {ckSpeedButton, "OK", "OK", "", "", 8, 280, 60, 26},
                          {ckSpeedButton, "Help", "", "", "", 72, 280, 30, 26},
                          {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 106, 280, 30,
                           26},
                      });
  // The handlers keep this address and use it on later clicks, so the kind passed in must outlive
  // the form; a temporary would not do.
  const TFolderListKind* k = &kind;
  form->Find<TSpeedButton>("AddNewFolder")->OnClick = [form, k, v](TObject*) {
    if (!Help_Takes_Click(*v, k->addTopic)) Add_Folder_To_List(form, *k);
  };
  form->Find<TSpeedButton>("DeleteSelectedFolder")->OnClick = [form, k, v](TObject*) {
    if (!Help_Takes_Click(*v, k->deleteTopic)) Delete_Folder_From_List(form, *k);
  };
  form->Find<TSpeedButton>("OK")->OnClick = [form, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) form->SetModalResult(mrOk);
  };
  form->Find<TSpeedButton>("Help")->OnClick = [k, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(k->helpContext);
  };
  TSpeedButton* toggle = form->Find<TSpeedButton>("ContextHelp");
  // A group index other than 0 lets the button stay down, and AllowAllUp lets a second click
  // release it.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(form, *v, {});
  Fill_Folder_List(form, kind);
  if (v->dialogFont) form->Font()->SetName(v->dialogFont->name);
  for (const char* b : {"OK", "Help", "ContextHelp"}) form->Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : {"AddNewFolder", "DeleteSelectedFolder"})
    form->Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
}

void Fill_Folder_List(TForm* form, const TFolderListKind& kind) {
  TVexaBase* v = vexa;
  // A reference to the owner's head pointer: assigning it below changes the stored list itself.
  tag_MY_FILE_PATH*& list = kind.list(*v);
  // A stored list without the system's folder keeps its folders behind it.
  if (kind.firstFolder && (!list || std::strcmp(list->path, kind.firstFolder) != 0)) {
    // When memory runs out the list stays as it is and the box is still filled.
    if (tag_MY_FILE_PATH* head = new (std::nothrow) tag_MY_FILE_PATH{}) {
      my_strcpy(head->path, sizeof head->path, kind.firstFolder);
      head->next = list;
      list = head;
    }
  }
  TListBox* box = form->Find<TListBox>("FolderList");
  box->Clear();
  for (tag_MY_FILE_PATH* f = list; f; f = f->next) box->Items()->Add(f->path);
  box->SetItemIndex(-1);
}

// The user adds a folder by picking any file of its kind in it.
void Add_Folder_To_List(TForm* form, const TFolderListKind& kind) {
  TVexaBase* v = vexa;
  TListBox* box = form->Find<TListBox>("FolderList");
  std::string start;
  if (box->Items()->Count() > 0) {
    const int i = box->ItemIndex();
    // With no line selected the index is -1, and the dialog starts in the first folder listed.
    start = box->Items()->Strings(i > 0 ? i : 0).str();
  } else if (const char* home = std::getenv("HOME")) {
    start = std::string(home) + "/";
  }
  char filter[2048] = {};
  kind.filter(*v, filter, int(sizeof filter));
  // The chosen file and its folder must exist.
  if (!v->Dialogs().Do_OpenFileDlg(0x1000 | 0x800, filter, 1, start.c_str(), "", kind.openTitle)) return;
  std::string folder = v->fileDlgName.c_str();
  const size_t slash = folder.find_last_of('/');
  // The slash is kept: "/data/tex/wood.png" gives "/data/tex/". A name without a slash gives an
  // empty folder, which is turned away below.
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  // The path needs room for its closing zero as well; a cut path would name another folder.
  if (folder.empty() || folder.size() >= sizeof(tag_MY_FILE_PATH::path)) return;
  // Folders on this system differ by letter case: compare them exactly.
  tag_MY_FILE_PATH** end = &kind.list(*v);
  // The walk stops at the last null link, which is the head itself for an empty list, so one
  // assignment appends in both cases. A folder already listed ends the call with nothing changed.
  for (; *end; end = &(*end)->next)
    if (folder == (*end)->path) return;
  tag_MY_FILE_PATH* added = new (std::nothrow) tag_MY_FILE_PATH{};
  if (!added) return;
  my_strcpy(added->path, sizeof added->path, folder.c_str());
  *end = added;
  box->Items()->Add(folder.c_str());
}

void Delete_Folder_From_List(TForm* form, const TFolderListKind& kind) {
  TVexaBase* v = vexa;
  TListBox* box = form->Find<TListBox>("FolderList");
  const int i = box->ItemIndex();
  const int first = kind.firstFolder ? 1 : 0;  // the system's folder stays
  if (i < first || i >= box->Items()->Count()) return;
  // Taken before the line is deleted, because the node is then found by this text and not by its
  // index.
  const std::string text = box->Items()->Strings(i).str();
  box->Items()->Delete(i);
  box->SetItemIndex(-1);
  tag_MY_FILE_PATH** link = &kind.list(*v);
  // Passes over the system's folder, so if the same path is also stored further on, that later
  // node goes and the head stays.
  for (int skip = first; skip > 0 && *link; --skip) link = &(*link)->next;
  // link addresses the pointer that leads to the node, so the first node and a middle one are
  // unlinked alike.
  for (; *link; link = &(*link)->next)
    if (text == (*link)->path) {
      tag_MY_FILE_PATH* gone = *link;
      *link = gone->next;
      delete gone;
      return;
    }
}

int Folder_List_Help(const TFolderListKind& kind, int message, HWND window) {
  // The window handle is read as a pointer to the control itself; a null handle gives -1.
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control && control->Name().str() == "FolderList" ? kind.listTopic : -1;
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode)
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
