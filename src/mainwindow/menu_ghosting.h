// The other half of the ghosting preferences: when one changes, the property
// the refresh no longer writes goes back to neutral (all shown, or all
// enabled). And the import entries of the File menu, which follow the list
// of offered formats.
#pragma once

#include "mainwindow/menu_state.h"

void Set_Menu_Enabled_Visible_State(TVexaBase& core, const TMainControls& controls);
void Set_Button_Enabled_Visible_State(TVexaBase& core, const TMainControls& controls);
// Each "Open As" and "Open DEM As" entry shows only while its input type is
// offered, captioned with the offered list's text; "Orbiter" always hides.
void Set_Import_Menu_Labels(TVexaBase& core, const TMainControls& controls);
