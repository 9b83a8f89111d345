/*
 * Switches the main window's menus and buttons on and off in groups, and handles the clicks of the
 * context help and scroll buttons. Controls are reached by name through two lookup functions
 * supplied by the caller, so a group is simply a list of names. The state of the current work area
 * decides the exceptions.
 */
#include "mainwindow/grouped_enabling.h"

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "mainwindow/avatar_page_area.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"
#include "ui/ui_part.h"

namespace {
// A missing lookup function or an unknown name is passed over silently, so a misspelt name shows
// up only as an item that never changes.
void Enable_Item(const TMainControls& controls, const char* name, bool on) {
  if (TMenuItem* item = controls.item ? controls.item(name) : nullptr) item->SetEnabled(on);
}
void Enable_Control(const TMainControls& controls, const char* name, bool on) {
  if (TControl* c = controls.control ? controls.control(name) : nullptr) c->SetEnabled(on);
}
}  // namespace

void Av_Button_Enabled(TVexaBase& core, const TMainControls& controls, int enable) {
  const bool on = enable != 0;
  for (const char* name : {"WorkAreaMenu", "FileSave", "FileSaveAs", "FileSaveWithOptions", "FileSaveViewAsBitmap",
                           "PrefsMenu", "LayersMenu", "ViewerMenu", "ShowMenu", "CameraMenu"})
    Enable_Item(controls, name, on);
  const tag_OBJECT_DATA* m = core.currentModel;
  // While the area shows OpenGL this menu is left as it is, whichever way the group is switched.
  // The next line does the same for the 2D display.
  if (!m->openGLViewShown) Enable_Item(controls, "Display1Menu", on);
  if (!core.AreaUi(m).display2D) Enable_Item(controls, "Display2Menu", on);
  Enable_Item(controls, "HelpMenu", on);
  for (const char* name :
       {"UseBatchAttributes", "RemoveDuplicateVertices", "RemoveDuplicateFaces", "SwitchToolbarSetups",
        "LightsMaterials", "CameraLockPivot", "EditAttributes", "BatchAttributesEdit", "ApplyBatchAttributes",
        "ShortcutKey", "ColorMap", "DemColors", "DrawPens", "ModifyQuads", "MakeQuads", "DeleteQuads",
        "HardSmoothingNormalsCalculate", "SoftSmoothingNormalsCalculate", "WatertightCheck",
        "RemoveLayersWatertightCheck", "UVCreate", "StlPlaneExtrude"})
    Enable_Control(controls, name, on);
}

// Mode 0 enables all twelve buttons. In other modes a playing avatar disables them all; otherwise,
// with three work areas open, Area4 to Area12 go off and the first three depend on Okay_For_AvDlg.
void Document_Buttons_Enabled(TVexaBase& core, const TMainControls& controls, int mode) {
  const bool playing = core.currentModel->avMode == kAvPlaying;
  for (int i = 0; i < 12; ++i) {
    bool on = true;
    // The count is tested first, so Okay_For_AvDlg is not asked about an area beyond those in use.
    if (mode != 0) on = !playing && i < core.workAreaCount && Okay_For_AvDlg(core, i) != 0;
    Enable_Control(controls, ("Area" + std::to_string(i + 1)).c_str(), on);
  }
}

std::string Display_Hint_Text(const std::string& hint) { return GetLongHint(hint).c_str(); }

// Works as a switch outside customise mode: a click in help mode ends it and calls refresh, and
// any other click starts it. The refresh function may be empty and is not called on a start.
void Context_Help1_Click(const std::function<void()>& refresh, bool onePick) {
  if (!vexa) return;
  TVexaBase& core = *vexa;
  if (!core.customiseMode) {
    if (core.helpMode) {
      core.Ui().StopContextHelp();
      if (refresh) refresh();
    } else {
      core.Ui().StartContextHelp();
      core.Ui().helpOnePick = onePick ? 1 : 0;
    }
    return;
  }
  // The button is being placed: its topic in help mode, else it picks its slot.
  core.Commands().Cm_Gate(kCmd_Context_Help);
}

void Set_Special_Button(TSpeedButton* button, int id) {
  if (!vexa || !button) return;
  vexa->Ui().ScrollButton_Capture(button, 0);
  vexa->Ui().scrollButtonId = id;
}
