// Calls the view makes into subsystems that have not landed in this tree.
// Each keeps its name and call so that its owner replaces only the body.
#include "view/viewbase.h"

// ---- main window ------------------------------------------------------------------------------------
void TVexaBase::MainForm_OGL_Find_Tape_Measure_Point() {}
