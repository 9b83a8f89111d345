// "ASCII File To DEM (Landscape \ Terrain)": the layout, size, sample
// distances and no-data value of a plain grid of heights, shown after the
// values were counted and before they are read. Settings live in the grid
// object.
#pragma once

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TAsciiDemDialog : public TVexaDialog<IAsciiDemDialog> {
public:
  explicit TAsciiDemDialog(TComponent* owner);
  void Form_Setup();
  void Set_All_Radio_Buttons();
  // False after naming a Columns box that holds no count.
  bool DoCalculation();
  void CalculateRowsClick();
  void OrderClick(int byColumn);
  void OKClick();
  void AssignFont();
  void SetButtonLook();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  // Left without OK, the grid's sides the boxes worked out go back too: the
  // order buttons exchange them, which putting the boxes back cannot undo.
  void ModalShown() override;
  int ShowModal() override;

  bool settingUp = false;  // the order buttons do nothing while the form fills itself

private:
  int shownRows = 0, shownColumns = 0;
};
