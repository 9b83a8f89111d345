// Steps the view input calls whose owners have not landed in this tree (the
// lasso pick, the join page's chunk hand-over, the add-triangle keys, the
// keypad's view reset, the axis switch).
// Each is reported to the window side by its name and does nothing else;
// an owner replaces its call with the real one and deletes its name below.
#pragma once

class TVexaBase;

// Names: "Do_Lasso_Pick", "JoinDlg_ReplaceDXF", "Add_Triangle_Flip", "Do_Add_Triangle",
// "Add_Triangle_Undo", "Set_View_Rotation", "Cm_Edit_Local_World_Axis_Switch".
void Pending_Input(TVexaBase& core, const char* name);
