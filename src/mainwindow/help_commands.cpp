// The Help menu: the manual's contents, the help popup choice, the product's
// web pages and the About box.
#include "mainwindow/help_commands.h"

#include <string>

#include "app/dialogs_part.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "mainwindow/about_form.h"
#include "model/mystring.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

// Every page the program opens lies under the product's web site.
const char* const kProductWebSite = "https://www.vexamorph3d.example/";

namespace {
// Appended to kProductWebSite, which already ends in a slash, so the name carries none of its own.
constexpr const char kHelpFixPage[] = "warning_vexa_help_file.html";
}  // namespace

// Like the other Help commands, it acts only when Cm_Gate lets its own command id through;
// otherwise nothing happens.
void Cm_Help_Contents(TVexaBase& core) {
  if (core.Commands().Cm_Gate(kCmd_Help_Contents)) core.Ui().MainForm_DoHelpContext(0);
}

void Cm_Help_Use_Custom_Popup(TVexaBase& core) {
  if (!core.Commands().Cm_Gate(kCmd_Help_Use_Custom_Popup)) return;
  // Flipped before the menu update, because the CustomPopup condition is read from this setting
  // and an earlier refresh would work from the old choice.
  core.set.look.useCustomHelpPopup = !core.set.look.useCustomHelpPopup;
  core.MainForm_UpdateMenuItems();
}

void Cm_Help_Web_Site(TVexaBase& core) {
  if (core.Commands().Cm_Gate(kCmd_Help_Web_Site)) Open_Web_Page(kProductWebSite);
}

void Cm_Help_Get_Help_For_Help(TVexaBase& core) {
  if (core.Commands().Cm_Gate(kCmd_Help_Get_Help_For_Help)) core.Dialogs().Do_MsgHelpDlg();
}

void Cm_Help_Fix_HtmlHelp_Problem(TVexaBase& core) {
  if (!core.Commands().Cm_Gate(kCmd_Help_Fix_HtmlHelp_Problem)) return;
  my_sprintf(core.msgText, sizeof core.msgText,
             "When the Vexamorph 3D Help file displays this message:\n\n\"Navigation to the webpage was canceled\"."
             "\n\nDo you want to view instructions to fix this problem at the %s website?",
             kProductWebSite);
  my_strcpy(core.msgTitle, sizeof core.msgTitle, "Help File");
  core.msgStyle = 4;
  core.msgNoDisplayAgain = 0;
  // Only an answer of 1 opens the page. The joined string is a temporary, destroyed at the end of
  // this statement, so its pointer holds during the call but must not be kept.
  if (core.Do_MsgBoxDlg(0) == 1) Open_Web_Page((std::string(kProductWebSite) + kHelpFixPage).c_str());
}

void Cm_Help_About(TVexaBase& core) {
  if (core.Commands().Cm_Gate(kCmd_Help_About)) Show_About_Form();
}
