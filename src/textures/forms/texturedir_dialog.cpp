/*
 * Puts up the list of texture folders through the shared folder-list functions, all driven by one
 * constant descriptor that names the list in the core and the filter to use. The form keeps no
 * folder data itself; its setup, clicks and help calls pass that same descriptor on.
 */
#include "textures/forms/texturedir_dialog.h"

#include "app/vexabase.h"
#include "io/forms/folder_list.h"
#include "textures/textures_part.h"
#include "ui/form_registry.h"

namespace {
void Texture_Folder_Filter(TVexaBase& core, char* buffer, int size) { core.Textures().Set_Texture_Read_Filter(buffer, size, 0); }

// The accessor returns the list pointer by reference, so the shared code can replace the pointer
// itself.
const TFolderListKind kTextureFolders = {
    "TextureDirDialog", "Texture Folders",
    [](TVexaBase& c) -> tag_MY_FILE_PATH*& { return c.Textures().textureFolders; },
    805, 806, 807, 761, "Texture Folder", &Texture_Folder_Filter, nullptr};
}  // namespace

IVexaForm* Make_TextureDir_Form(int) { return new TTextureDirDialog(Application); }

TTextureDirDialog::TTextureDirDialog(TComponent* owner) : TVexaDialog<ITextureDirDialog>(owner) {
  Build_Folder_List_Form(this, kTextureFolders);
}

void TTextureDirDialog::Form_Setup() { Fill_Folder_List(this, kTextureFolders); }

void TTextureDirDialog::AddNewFolderClick() { Add_Folder_To_List(this, kTextureFolders); }

void TTextureDirDialog::DeleteSelectedFolderClick() { Delete_Folder_From_List(this, kTextureFolders); }

int TTextureDirDialog::ContextSensitiveHelp(int message, HWND window) {
  return Folder_List_Help(kTextureFolders, message, window);
}
