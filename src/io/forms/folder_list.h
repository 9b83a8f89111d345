// The folder-list dialogs ("Texture Folders", "Font Folders"): one of the
// core's folder lists shown in a list box, a folder added by picking a file
// in it, a line deleted with its element. Changes take effect at once.
#pragma once

#include "platform/vcl/vcl.h"

class TVexaBase;
struct tag_MY_FILE_PATH;

struct TFolderListKind {
  const char* formName;
  const char* caption;
  tag_MY_FILE_PATH*& (*list)(TVexaBase& core);  // the list's head, wherever its owner keeps it
  // Help topics of the two folder buttons and the list in help mode, and
  // the topic the Help button shows.
  int addTopic, deleteTopic, listTopic, helpContext;
  const char* openTitle;
  void (*filter)(TVexaBase& core, char* buffer, int size);
  // The system's own folder, kept at the head of the list; null when none.
  const char* firstFolder;
};

// Builds the controls, wires them and fills the list.
void Build_Folder_List_Form(TForm* form, const TFolderListKind& kind);
void Fill_Folder_List(TForm* form, const TFolderListKind& kind);
void Add_Folder_To_List(TForm* form, const TFolderListKind& kind);
void Delete_Folder_From_List(TForm* form, const TFolderListKind& kind);
// The list's topic when the click was on it; -1 for any other control.
int Folder_List_Help(const TFolderListKind& kind, int message, HWND window);
