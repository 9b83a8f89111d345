/*
 * Keeps a linked list of file paths in step with the list box that shows it, and prepares the
 * add-file box. The filter and the start folder are worked out before that box opens; its
 * selection is then read from core.selectedFiles and appended path by path. Deleting matches node
 * and line by text, so a box line must hold the path exactly as its node does.
 */
#include "io/forms/path_list.h"

#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/message_box_codes.h"
#include "platform/vcl/vcl.h"

namespace {
std::string Folder_Of(const char* path) {
  char drive[3], dir[256], name[256], ext[256];
  // The empty result stands for a path that is missing or cannot be split; Add_File_Start_Folder
  // then uses the home folder.
  if (!path || !path[0] || !my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext))
    return "";
  return std::string(drive) + dir;
}
}  // namespace

std::string Add_File_Filter(const TVexaBase& core, const int* types, int* inputTypes) {
  std::string filter;
  for (int i = 0; types[i] >= 0; ++i) {
    const tag_INPUT_ROW& row = Input_Row(types[i]);
    const char* pattern = core.Io().openPatterns[row.kind];
    if (i) filter += '|';
    // Rows A with *.a and B with *.b give "A (*.a)|*.a|B (*.b)|*.b".
    filter += std::string(row.label) + " (" + pattern + ")|" + pattern;
    if (inputTypes) inputTypes[i] = row.type;
  }
  return filter;
}

std::string Add_File_Start_Folder(const TVexaBase& core, TListBox* files) {
  std::string folder;
  const int i = files->ItemIndex();
  if (core.batchPaths && i >= 0 && i < files->Items()->Count())
    folder = Folder_Of(files->Items()->Strings(i).c_str());
  else if (core.importFileKind >= 0 && core.importFileKind < kFileKinds)
    folder = Folder_Of(core.Io().inFolders[core.importFileKind]);
  // The home folder stands where a Windows program would start at "c:\".
  return folder.empty() ? std::string(core.homeFolder) : folder;
}

void Add_Chosen_Paths(TVexaBase& core, tag_MY_FILE_PATH*& list, TListBox* files) {
  const TMy_char_Strings_List* chosen = core.selectedFiles;
  std::string listed;
  int listedCount = 0;
  for (int i = 0; chosen && i < chosen->GetCount(); ++i) {
    const char* path = chosen->GetString(i);
    const int added = Append_Path(list, path);
    if (added == 1) {
      files->Items()->Add(path);
      files->SetItemIndex(files->Items()->Count() - 1);
    } else if (added == kPathListedAlready && ++listedCount <= 12) {
      listed += std::string("\n") + path;
    }
  }
  // A file chosen again is read once, and the user is told why the list
  // did not grow.
  if (!listedCount) return;
  std::string text = (listedCount == 1 ? "This file is listed already:" : "These files are listed already:") + listed;
  // With 15 repeats the text names 12 files and ends with "... and 3 more", because the count runs
  // on after the names stop.
  if (listedCount > 12) text += "\n... and " + std::to_string(listedCount - 12) + " more";
  core.aka_MessageBox(text.c_str(), "Add File", MB_ICONINFORMATION);
}

void Delete_Selected_Path(tag_MY_FILE_PATH*& list, TListBox* files) {
  const int i = files->ItemIndex();
  if (i < 0 || i >= files->Items()->Count()) return;
  const std::string line = files->Items()->Strings(i).str();
  files->Items()->Delete(i);
  // p holds the address of a link, so taking out the first node changes list itself and needs no
  // case of its own.
  for (tag_MY_FILE_PATH** p = &list; *p; p = &(*p)->next)
    if (std::strcmp((*p)->path, line.c_str()) == 0) {
      tag_MY_FILE_PATH* gone = *p;
      *p = gone->next;
      Model_Free(gone);
      break;
    }
  // With no line left this is 0 - 1, which selects nothing.
  files->SetItemIndex(files->Items()->Count() - 1);
}

void Delete_All_Paths(TVexaBase& core, TListBox* files) {
  core.Storage().DeleteBatchPaths();
  files->Clear();
  files->SetItemIndex(-1);
}

void Fill_Path_List(const TVexaBase& core, TListBox* files) {
  files->Clear();
  for (const tag_MY_FILE_PATH* p = core.batchPaths; p; p = p->next) files->Items()->Add(p->path);
  files->SetItemIndex(-1);
}
