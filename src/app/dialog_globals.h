// The dialog-wrapper globals: each holds the wrapper of one dialog while
// that dialog is open and is null otherwise (the list is the wrapper table,
// ui/wrapper_table.h). The placement dialog's global holds its form directly.
#pragma once

#include "ui/wrapper_table.h"

#define VEXA_DECLARE_DIALOG(Name, Arg) \
  class W##Name##Dialog;               \
  extern W##Name##Dialog* Name##Dlg;
VEXA_WRAPPERS(VEXA_DECLARE_DIALOG)
#undef VEXA_DECLARE_DIALOG

class TButtonPlaceDialog;
extern TButtonPlaceDialog* ButtonPlaceOrigDlg;
class WMainAppDialog;
extern WMainAppDialog* MainForm;
