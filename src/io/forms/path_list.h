// The file lists of the dialogs that keep one: Batch Convert and Multiple
// Open share the core's batch path list, the clip-map dialog has its own.
// Each is shown in a list box and edited through both at once.
#pragma once

#include <string>

class TVexaBase;
class TListBox;
struct tag_MY_FILE_PATH;

// "label (pattern)|pattern" per input type of the -1-ended list, joined by
// '|', with the user's open patterns; `inputTypes` (optional) receives each
// entry's input type.
std::string Add_File_Filter(const TVexaBase& core, const int* types, int* inputTypes);
// Where the add-file box opens: the selected line's folder, else that of
// the last file read of the current kind, else the home folder.
std::string Add_File_Start_Folder(const TVexaBase& core, TListBox* files);
// The box's chosen files go to the end of `list` (and of `files`, the list
// box showing it) unless already there as they are written (said); each
// added line becomes the selected one.
void Add_Chosen_Paths(TVexaBase& core, tag_MY_FILE_PATH*& list, TListBox* files);
// The selected line out of the box and of `list`, the first node of its
// text exactly.
void Delete_Selected_Path(tag_MY_FILE_PATH*& list, TListBox* files);
void Delete_All_Paths(TVexaBase& core, TListBox* files);
void Fill_Path_List(const TVexaBase& core, TListBox* files);
