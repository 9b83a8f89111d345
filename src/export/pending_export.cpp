#include "export/pending_export.h"

#include "app/vexabase.h"

namespace pending_export {

char lightscapeBlockName[80] = {};

namespace {
void Not_Yet(TVexaBase& v, const char* what) { v.aka_MessageBox(what, "Not available", 48); }
}  // namespace

void Cm_File_Open_New(TVexaBase& v) { Not_Yet(v, "Opening a new file from here is not available yet."); }
void Cm_File_New_Text(TVexaBase& v) { Not_Yet(v, "New Text is not available yet."); }
void Cm_Prefs_Options_File_Formats_To_Display(TVexaBase& v) {
  if (v.helpMode) return;
  Not_Yet(v, "The export format list cannot be edited yet.");
}

}  // namespace pending_export
