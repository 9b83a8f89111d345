// "Change The Size Of DEM (Landscape \ Terrain)": the grid's size and
// spacing, its extent now and the new west, east, south and north edges.
// Set Spacing changes the grid at once; OK hands the edges to the resize.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TDemSizeDialog : public TVexaDialog<IDemSizeDialog> {
public:
  explicit TDemSizeDialog(TComponent* owner);
  void Form_Setup();
  void SetInitialDistances();
  void DisplaySpacings();
  void DisplayNewDimensions();
  // The typed edges moved down to the cell raster into the core's new edges;
  // false after naming one that is no number of 0 or more.
  bool VerifySettings();
  // The typed spacing into the grid; false after naming a box that holds none.
  bool Take_Spacing();
  void SetSpacingClick();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
};
