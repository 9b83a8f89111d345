// The core's bridges to the main form's menus and buttons.
#include "app/dialog_globals.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "mainwindow/menu_ghosting.h"
#include "ui/main_form.h"

// This bridge hands the form's controls to Set_Import_Menu_Labels, and so tests VexaAppForm, not
// MainForm. The event is sent even when no form exists.
void TVexaBase::MainForm_SetImportMenuLabels() {
  if (VexaAppForm) Set_Import_Menu_Labels(*this, Form_Controls(*VexaAppForm));
  VexaUi()->Event("MainForm_SetImportMenuLabels");
}

void TVexaBase::MainForm_SetMenuEnabledVisibleState() {
  if (MainForm) MainForm->SetMenuEnabledVisibleState();
  VexaUi()->Event("MainForm_SetMenuEnabledVisibleState");
}

void TVexaBase::MainForm_SetButtonEnabledVisibleState() {
  if (MainForm) MainForm->SetButtonEnabledVisibleState();
  VexaUi()->Event("MainForm_SetButtonEnabledVisibleState");
}

// Unlike the three bridges above, it sends no event; without a main form the call does nothing.
void TVexaBase::MainForm_AvButtonEnabled(int enable) {
  if (MainForm) MainForm->AvButtonEnabled(enable);
}

void TVexaBase::MainForm_DocumentButtonsEnabled(int mode) {
  if (MainForm) MainForm->DocumentButtonsEnabled(mode);
}
