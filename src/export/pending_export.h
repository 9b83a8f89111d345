// Export-option state and commands the core object does not declare yet.
// Their owners move them into the core (the block name) or replace them
// (the file commands); nothing here pretends to succeed.
#pragma once

class TVexaBase;

namespace pending_export {

// "Block Name" of the Lightscape page; emptied with the model, so each new
// model proposes its own file's name.
extern char lightscapeBlockName[80];

// The commands the dialog's "New", "New Text" and export-list buttons run.
void Cm_File_Open_New(TVexaBase& v);
void Cm_File_New_Text(TVexaBase& v);
void Cm_Prefs_Options_File_Formats_To_Display(TVexaBase& v);

}  // namespace pending_export
