// Where the main window and the dialogs that keep their place stand, on which
// monitor, and the toolbar layouts.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

// Holds the settings as one table of rows, expanded by whatever macro is passed as X;
// TWindowSettings at the end gets its members from it, so a new setting needs just a new row here.
// The number is a place in the stored file, so changing or reusing one would load an existing file
// into the wrong setting. The layouts tb0 to tb4 carry the same twelve settings each. Those of tb0
// and tb1 are scattered, while tb2, tb3 and tb4 start at 389, 401 and 413, so no fixed offset
// leads from one layout to the next.
#define VEXA_WIN_FLAGS(X) \
  X(124, tb0_PlaceToolDock, 0) \
  X(125, tb0_PlaceUpperToolbar, 0) \
  X(126, tb0_PlaceLowerToolbar, 1) \
  X(127, mainWindowLeft, 0) \
  X(128, mainWindowTop, 0) \
  X(129, mainWindowWidth, 1030) \
  X(130, mainWindowHeight, 755) \
  X(131, mainWindowState, 0) \
  X(145, tb0_UseUpperToolbar, 1) \
  X(146, tb0_SetUpperRows, 2) \
  X(147, tb0_SetLowerRows, 2) \
  X(148, toolbarAutoPark, 0) \
  X(183, tb0_UseVerticalToolbar, 1) \
  X(184, tb0_SetVerticalColumns, 2) \
  X(185, tb0_PlaceVerticalToolbar, 1) \
  X(186, oglLightsDlgLeft, 0) \
  X(187, oglLightsDlgTop, 0) \
  X(372, tb0_SetGap, 3) \
  X(374, tbLayout, 0) \
  X(375, tb1_PlaceToolDock, 0) \
  X(376, tb1_PlaceUpperToolbar, 0) \
  X(377, tb1_PlaceLowerToolbar, 1) \
  X(378, tb1_PlaceVerticalToolbar, 1) \
  X(379, tb1_UseUpperToolbar, 0) \
  X(380, tb1_UseVerticalToolbar, 0) \
  X(381, tb1_SetUpperRows, 2) \
  X(382, tb1_SetLowerRows, 2) \
  X(383, tb1_SetVerticalColumns, 2) \
  X(384, tb1_SetGap, 3) \
  X(385, tb0_PopupRows, 10) \
  X(386, tb0_PopupColumns, 10) \
  X(387, tb1_PopupRows, 10) \
  X(388, tb1_PopupColumns, 16) \
  X(389, tb2_PlaceToolDock, 0) \
  X(390, tb2_PlaceUpperToolbar, 1) \
  X(391, tb2_PlaceLowerToolbar, 1) \
  X(392, tb2_PlaceVerticalToolbar, 1) \
  X(393, tb2_UseUpperToolbar, 1) \
  X(394, tb2_UseVerticalToolbar, 0) \
  X(395, tb2_SetUpperRows, 2) \
  X(396, tb2_SetLowerRows, 1) \
  X(397, tb2_SetVerticalColumns, 1) \
  X(398, tb2_SetGap, 4) \
  X(399, tb2_PopupRows, 7) \
  X(400, tb2_PopupColumns, 8) \
  X(401, tb3_PlaceToolDock, 0) \
  X(402, tb3_PlaceUpperToolbar, 0) \
  X(403, tb3_PlaceLowerToolbar, 1) \
  X(404, tb3_PlaceVerticalToolbar, 1) \
  X(405, tb3_UseUpperToolbar, 0) \
  X(406, tb3_UseVerticalToolbar, 0) \
  X(407, tb3_SetUpperRows, 2) \
  X(408, tb3_SetLowerRows, 0) \
  X(409, tb3_SetVerticalColumns, 2) \
  X(410, tb3_SetGap, 4) \
  X(411, tb3_PopupRows, 9) \
  X(412, tb3_PopupColumns, 16) \
  X(413, tb4_PlaceToolDock, 1) \
  X(414, tb4_PlaceUpperToolbar, 0) \
  X(415, tb4_PlaceLowerToolbar, 1) \
  X(416, tb4_PlaceVerticalToolbar, 0) \
  X(417, tb4_UseUpperToolbar, 1) \
  X(418, tb4_UseVerticalToolbar, 0) \
  X(419, tb4_SetUpperRows, 2) \
  X(420, tb4_SetLowerRows, 1) \
  X(421, tb4_SetVerticalColumns, 2) \
  X(422, tb4_SetGap, 4) \
  X(423, tb4_PopupRows, 10) \
  X(424, tb4_PopupColumns, 10) \
  X(471, mainForm_PrimaryMonitor, 1) \
  X(472, oglLightsDlg_PrimaryMonitor, 1) \
  X(473, mainForm_MonitorMsg, 1) \
  X(474, oglLightsDlg_MonitorMsg, 1) \
  X(486, measureDlgLeft, 0) \
  X(487, measureDlgTop, 0) \
  X(488, measureDlgHeight, 0) \
  X(489, measureDlgWidth, 0) \
  X(490, measureDlg_PrimaryMonitor, 1) \
  X(491, measureDlg_MonitorMsg, 1) \
  X(493, camerasDlgLeft, 0) \
  X(494, camerasDlgTop, 0) \
  X(495, camerasDlgHeight, 0) \
  X(496, camerasDlgWidth, 0) \
  X(497, camerasDlg_PrimaryMonitor, 1) \
  X(498, camerasDlg_MonitorMsg, 1)

// The group has no fractional settings, so this list expands to nothing. It is still defined
// because TWindowSettings expands both lists; a first fractional row would go here in the same
// form.
#define VEXA_WIN_DOUBLES(X)

// The members come from the rows, in row order, so searching for a declaration finds nothing here;
// look for a name such as tb0_SetGap in the table.
struct TWindowSettings {
  VEXA_WIN_FLAGS(VEXA_SETTING_INT)
  VEXA_WIN_DOUBLES(VEXA_SETTING_DOUBLE)
};
