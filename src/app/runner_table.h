// The modal dialogs run by one runner each (Do_<Name>Dlg over the wrapper in
// the global <Name>Dlg): the rows of the wrapper table with a runner, each
// with what its runner does after the dialog.
#pragma once

#include "ui/wrapper_table.h"

enum class TRunAfter {
  Nothing,
  Repaint,      // repaint the main window and the palette
  Menus,        // refresh the menus, also when the dialog could not be made
  DemStep,      // the elevation-step writer's end
  DemInterval,  // the contour-interval writer's end
  Nested,       // runs even while its global is set; silent on failure
};
