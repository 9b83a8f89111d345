/*
 * Shows a window with the core's batch paths and lets the user add or remove lines. The
 * constructor builds the controls, gives the buttons their handlers and ends with Form_Setup,
 * which fills the list box. The button edits reach the core's list and the box together, before OK
 * or Cancel, so those two only end the dialog with a different result.
 */
#include "io/forms/multi_open_dialog.h"
#include "app/dialogs_part.h"
#include "ui/form_registry.h"

#include "io/forms/form_common.h"

#include <functional>
#include <string>

#include "app/vexabase.h"
#include "io/format_table.h"
#include "io/forms/path_list.h"
#include "ui/help_topic_names.h"
#include "ui/ui_part.h"

IVexaForm* Make_MultiOpen_Form(int) { return new TMultiOpenDialog(Application); }

TMultiOpenDialog::TMultiOpenDialog(TComponent* owner) : TVexaDialog(owner) {
  TVexaBase* core = vexa;
  SetCaption("Multiple Open");
  SetBounds(0, 0, 560, 260);
  BuildControls(this, {
      {ckGroupBox, "OpenGroup", "Open", "", "", 8, 8, 544, 200},
      {ckListBox, "FilesList", "", "List of files for batch conversion", "OpenGroup", 8, 18, 528, 140},
      {ckButton, "AddNewFile", "Add New File", "", "OpenGroup", 8, 166, 110, 25},
      {ckButton, "DeleteSelectedFile", "Delete Selected File", "", "OpenGroup", 124, 166, 140, 25},
      {ckButton, "DeleteAllFiles", "Delete All Files", "", "OpenGroup", 270, 166, 120, 25},
      {ckButton, "OK", "", "", "", 8, 216, 60, 30},
      {ckButton, "Cancel", "", "", "", 76, 216, 60, 30},
      {ckButton, "Help", "", "", "", 144, 216, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 212, 216, 40, 30},
  });
  // Help mode comes first: a click then shows the button's topic and leaves its action undone. In
  // customise mode, outside help mode, the click does nothing.
  auto action = [this, core](const char* name, int topic, std::function<void()> act) {
    Find<TControl>(name)->OnClick = [this, core, topic, act](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (!core->customiseMode) act();
    };
  };
  TListBox* files = Find<TListBox>("FilesList");
  action("AddNewFile", 872, [this] { AddNewFileClick(); });
  action("DeleteSelectedFile", 874, [core, files] { Delete_Selected_Path(core->batchPaths, files); });
  action("DeleteAllFiles", 873, [core, files] { Delete_All_Paths(*core, files); });
  action("OK", kTopicOk, [this] { SetModalResult(mrOk); });
  action("Cancel", kTopicCancel, [this] { SetModalResult(mrCancel); });
  Wire_Context_Help(this, *core, nullptr);
  Form_Setup();
}

void TMultiOpenDialog::Form_Setup() {
  TVexaBase* core = vexa;
  core->errorCount = 0;
  core->viewAbort = 0;
  Fill_Path_List(*core, Find<TListBox>("FilesList"));
  Find<TControl>("Help")->Hide();
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
}

void TMultiOpenDialog::AddNewFileClick() {
  TVexaBase* core = vexa;
  TListBox* files = Find<TListBox>("FilesList");
  const std::string folder = Add_File_Start_Folder(*core, files);
  // The file box gets its filter position counted from 1, in the order of the type list. If the
  // current import kind stands third, the index is 3; if it is not in the list, 1 stays.
  int index = 1;
  // The model formats that can be read into one model.
  const int* types = Multi_Open_Input_Types();
  for (int i = 0; types[i] >= 0; ++i)
    if (Input_Row(types[i]).kind == core->importFileKind) index = i + 1;
  const std::string filter = Add_File_Filter(*core, types, nullptr);
  // Add_Chosen_Paths reads the chosen names from core->selectedFiles, so it runs only after the
  // box has reported a choice.
  if (core->Dialogs().Do_OpenFileDlg(1 | 2 | 4, filter.c_str(), index, folder.c_str(), "", "")) Add_Chosen_Paths(*core, core->batchPaths, files);
}

int TMultiOpenDialog::ContextSensitiveHelp(int message, HWND window) {
  // The topic is returned for any message over the list, but help opens only on the release of the
  // left button.
  const int topic = Find<TWinControl>("FilesList")->Handle() == window ? 871 : -1;
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TMultiOpenDialog::DoContextSensitiveHelp(int topic) {
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}
