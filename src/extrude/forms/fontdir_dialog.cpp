/*
 * Runs the font folder page on shared folder-list code: one table, kFontFolders, ties captions,
 * numbers and the file filter to the font folder list, and the build, fill, add, delete and help
 * calls take it, so they work on the same list.
 */
#include "extrude/forms/fontdir_dialog.h"

#include "app/vexabase.h"
#include "extrude/rttf.h"
#include "io/forms/folder_list.h"
#include "model/mystring.h"
#include "ui/form_registry.h"

namespace {
void Font_Folder_Filter(TVexaBase&, char* buffer, int size) {
  my_strcpy(buffer, uint64_t(size), "TrueType Font (*.ttf)|*.ttf|All Types (*.*)|*.*");
}

// The lambda returns a reference to the pointer, so code using this table can replace the pointer
// itself.
const TFolderListKind kFontFolders = {
    "FontDirDialog", "Font Folders", [](TVexaBase& c) -> tag_MY_FILE_PATH*& { return c.fontFolders; },
    406, 407, 408, 701, "Font Folder", &Font_Folder_Filter, kSystemFontFolder};
}  // namespace

IVexaForm* Make_FontDir_Form(int) { return new TFontDirDialog(Application); }

TFontDirDialog::TFontDirDialog(TComponent* owner) : TVexaDialog<IFontDirDialog>(owner) {
  Build_Folder_List_Form(this, kFontFolders);
}

void TFontDirDialog::Form_Setup() { Fill_Folder_List(this, kFontFolders); }

void TFontDirDialog::AddNewFolderClick() { Add_Folder_To_List(this, kFontFolders); }

void TFontDirDialog::DeleteSelectedFolderClick() { Delete_Folder_From_List(this, kFontFolders); }

int TFontDirDialog::ContextSensitiveHelp(int message, HWND window) {
  return Folder_List_Help(kFontFolders, message, window);
}
