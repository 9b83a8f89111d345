// The file list that the batch and multiple-open dialogs share: the core's
// batch path list shown in a list box, edited through both at once.
#pragma once

#include <string>

class TVexaBase;
class TListBox;

// "label (pattern)|pattern" per input type of the -1-ended list, joined by
// '|', with the user's open patterns; `inputTypes` (optional) receives each
// entry's input type.
std::string Add_File_Filter(const TVexaBase& core, const int* types, int* inputTypes);
// Where the add-file box opens: the selected line's folder, else that of
// the last file read of the current kind, else the home folder.
std::string Add_File_Start_Folder(const TVexaBase& core, TListBox* files);
// The box's chosen files go to the end of the list unless already there
// as they are written (said); each added line becomes the selected one.
void Add_Chosen_Paths(TVexaBase& core, TListBox* files);
void Delete_Selected_Path(TVexaBase& core, TListBox* files);
void Delete_All_Paths(TVexaBase& core, TListBox* files);
void Fill_Path_List(const TVexaBase& core, TListBox* files);
