#include "mainwindow/button_place_dialog.h"

#include "app/vexabase.h"

void TButtonPlaceDialog::DoContextSensitiveHelp(int topic) {
  if (vexa && vexa->helpMode) vexa->MainForm_DoContextSensitiveHelp(topic);
}
