#include "mainwindow/menu_table.h"

#include <cstring>
#include <map>
#include <string>

#include "app/vexabase.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/help_commands.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace {
// The items the window's own commands reach; the remaining menus come with
// the commands that fill them.
constexpr TMenuDef kMenus[] = {
    {"FileMenu", "&File", 0, "", nullptr},
    {"FileOpenNew", "&Open (New) ...", 207, "FileMenu", [](TVexaBase& c) { c.Cm_File_Open_New(); }},
    {"FileOpenWithOptions", "Open With Options ...", 1174, "FileMenu", [](TVexaBase& c) { c.Cm_File_Open_With_Options(); }},
    {"FileReload", "Reload", 0, "FileMenu", [](TVexaBase& c) { c.Cm_File_Reload(); }},
    {"FileBar1", "-", 0, "FileMenu", nullptr},
    {"FileSave", "&Save", 0, "FileMenu", [](TVexaBase& c) { c.Cm_File_Save(); }},
    {"FileSaveAs", "Save &As ...", 0, "FileMenu", [](TVexaBase& c) { c.Cm_File_Save_As(); }},
    {"FileSaveWithOptions", "Save With Options ...", 0, "FileMenu", [](TVexaBase& c) { c.Cm_File_Save_With_Options(); }},
    {"FileBar2", "-", 0, "FileMenu", nullptr},
    {"FileBatch", "Batch Convert ...", 0, "FileMenu", [](TVexaBase& c) { c.Cm_File_Batch(); }},
    {"FileClose", "Close", 203, "FileMenu", [](TVexaBase& c) { c.Cm_File_Close(); }},
    {"FileBar3", "-", 0, "FileMenu", nullptr},
    {"FileExit", "E&xit", 201, "FileMenu", [](TVexaBase& c) { c.Cm_File_Exit(); }},
    {"PrefsMenu", "&Prefs", 0, "", nullptr},
    {"PrefsModifyToolbars", "Modify Toolbars ...", 1101, "PrefsMenu", &Modify_Toolbars},
    {"ViewerMenu", "&Viewer", 0, "", nullptr},
    {"ViewUseOpenGL", "Use OpenGL", 737, "ViewerMenu", [](TVexaBase& c) { c.Cm_Viewer_Use_OpenGL(); }},
    {"ViewResetOpenGL", "Reset OpenGL", 1353, "ViewerMenu", [](TVexaBase& c) { c.Cm_Viewer_Reset_OpenGL(); }},
    {"HelpMenu", "&Help", 0, "", nullptr},
    {"HelpContents", "Contents", 215, "HelpMenu", &Cm_Help_Contents},
    {"HelpBar2", "-", 0, "HelpMenu", nullptr},
    {"HelpUseCustomPopup", "Use Custom Popup (32 bit OS only)", 96, "HelpMenu", &Cm_Help_Use_Custom_Popup},
    {"HelpWebSite", "Vexamorph 3D Web Site", 1266, "HelpMenu", &Cm_Help_Web_Site},
    {"HelpGetHelpForHelp", "Get Help For Help ...", 0, "HelpMenu", &Cm_Help_Get_Help_For_Help},
    {"HelpFixHtmlHelp", "Fix 'webpage was canceled' Problem", 0, "HelpMenu",
     &Cm_Help_Fix_HtmlHelp_Problem},
    {"HelpAbout", "About ...", 214, "HelpMenu", &Cm_Help_About},
};
}  // namespace

const TMenuDef* Main_Menu_Table(int* count) {
  if (count) *count = int(std::size(kMenus));
  return kMenus;
}

void Build_Main_Menu(TMainMenu* menu, TForm* owner) {
  std::map<std::string, TMenuItem*> made;
  for (const TMenuDef& row : kMenus) {
    auto* item = new TMenuItem(owner);
    item->SetName(row.name);
    item->SetCaption(row.caption);
    item->HelpContext = row.helpContext;
    if (auto command = row.command)
      item->OnClick = [command](TObject*) {
        if (vexa) command(*vexa);
      };
    TMenuItem* parent = row.parent[0] ? made.at(row.parent) : menu->Items();
    parent->Add(item);
    made[row.name] = item;
  }
}
