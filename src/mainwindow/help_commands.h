// The commands of the Help menu.
#pragma once

class TVexaBase;

void Cm_Help_Contents(TVexaBase& core);
void Cm_Help_Use_Custom_Popup(TVexaBase& core);
void Cm_Help_Web_Site(TVexaBase& core);
void Cm_Help_Get_Help_For_Help(TVexaBase& core);
void Cm_Help_Fix_HtmlHelp_Problem(TVexaBase& core);
void Cm_Help_About(TVexaBase& core);
// Opens the page in the desktop's browser; false when the opener could not start.
bool Open_Web_Page(const char* address);
// The product's web site.
extern const char* const kProductWebSite;
