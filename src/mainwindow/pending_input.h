// Steps the view input calls whose owners have not landed in this tree (the
// lasso pick, the join page's chunk hand-over).
// Each is reported to the window side by its name and does nothing else;
// an owner replaces its call with the real one and deletes its name below.
#pragma once

class TVexaBase;

// Names: "Do_Lasso_Pick", "JoinDlg_ReplaceDXF".
void Pending_Input(TVexaBase& core, const char* name);
