// The commands of the Help menu.
#pragma once

#include "ui/ui_part.h"  // Open_Web_Page

class TVexaBase;

void Cm_Help_Contents(TVexaBase& core);
void Cm_Help_Use_Custom_Popup(TVexaBase& core);
void Cm_Help_Web_Site(TVexaBase& core);
void Cm_Help_Get_Help_For_Help(TVexaBase& core);
void Cm_Help_Fix_HtmlHelp_Problem(TVexaBase& core);
void Cm_Help_About(TVexaBase& core);
// The product's web site.
extern const char* const kProductWebSite;
