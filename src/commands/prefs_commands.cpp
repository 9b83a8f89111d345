// The Preferences menu: switches, the options dialog and the dialogs of
// further settings, the popup toolbar and the toolbar layouts.
#include <string>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/scene/scene_settings.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/toolbars.h"
#include "meshops/tool_settings.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/my_font.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// Flips the flag in place: 0 becomes 1 and any other value becomes 0. The menu is refreshed after
// the flip so that it is updated from the new state. Nothing is written to the preferences file
// here, unlike in Run_And_Save.
void Switch(TVexaBase& c, int32_t& flag) {
  flag = !flag;
  c.MainForm_UpdateMenuItems();
}

// Runs a settings dialog; OK writes the preferences file at once.
bool Run_And_Save(TVexaBase& c, int (TDialogsPart::*runner)()) {
  // A result of zero or below counts as not confirmed and leaves the file unwritten. Callers that
  // must react only to OK use the returned bool; the others go on either way.
  if ((c.Dialogs().*runner)() <= 0) return false;
  c.Prefs().Save_Prefs();
  return true;
}
}  // namespace

void TCommandsPart::Cm_Prefs_Batch_Attributes() {
  if (Cm_Gate(kCmd_Prefs_Batch_Attributes)) Switch(core, core.set.io.batchAttributesOnRead);
}
void TCommandsPart::Cm_Prefs_Shortcut_Key() {
  if (Cm_Gate(kCmd_Prefs_Shortcut_Key)) Switch(core, core.shortcutsWithoutCtrl);
}
void TCommandsPart::Cm_Prefs_Merge_TS_In_Materials() {
  if (Cm_Gate(kCmd_Prefs_Merge_TS_In_Materials)) Switch(core, core.set.scene.mergeTsInMaterials);
}
void TCommandsPart::Cm_Prefs_Remove_Duplicate_Vertices_On_Merge() {
  if (Cm_Gate(kCmd_Prefs_Remove_Duplicate_Vertices_On_Merge)) Switch(core, core.set.tools.removeDuplicateVerticesOnMerge);
}
void TCommandsPart::Cm_Prefs_Remove_Duplicate_Faces_On_Merge() {
  if (Cm_Gate(kCmd_Prefs_Remove_Duplicate_Faces_On_Merge)) Switch(core, core.set.tools.removeDuplicateFacesOnMerge);
}

// Takes a copy of the settings that need follow-up work, runs the dialog, then compares old and
// new values so that only the affected parts of the program are updated.
void TCommandsPart::Cm_Prefs_Options() {
  if (!Cm_Gate(kCmd_Prefs_Options)) return;
  // These copies must be taken before the dialog runs, because it works on the same core fields
  // that are compared afterwards.
  const int menus = core.set.look.ghostedMenus, buttons = core.set.look.ghostedButtons, text = core.set.look.textButtonEdges, image = core.set.look.imageButtonEdges,
            bar = core.set.look.tbButtonEdges, depth = core.set.view.fullDepthBuffer, ogl = core.set.render.useOgl, axes = core.set.view.viewAxes;
  std::string fontName;
  int fontSize = 0, bold = core.set.look.accentBold, underline = core.set.look.accentUnderline, colour = core.accentColour;
  // With no dialog font the name stays empty and the size 0; the later comparison tests the
  // pointer again before it reads the font.
  if (core.dialogFont) {
    fontName = core.dialogFont->GetName().c_str();
    fontSize = core.dialogFont->GetSize();
  }
  // The result is not needed: if the dialog leaves the fields as they were, the comparisons below
  // find no difference and skip their updates.
  Run_And_Save(core, &TDialogsPart::Do_PrefOptionsDlg);
  core.Set_uvFormatStr();
  // A new name counts even when only its letter case changed.
  if (core.dialogFont && (fontName != core.dialogFont->GetName().c_str() || fontSize != core.dialogFont->GetSize() || bold != core.set.look.accentBold ||
                     underline != core.set.look.accentUnderline || colour != core.accentColour))
    core.Dialogs().Do_All_AssignFont();
  if (menus != core.set.look.ghostedMenus && VexaAppForm) VexaAppForm->SetMenuEnabledVisibleState();
  if (buttons != core.set.look.ghostedButtons && VexaAppForm) VexaAppForm->SetButtonEnabledVisibleState();
  // One call serves all three edge settings, so a change to any of them is enough and several
  // changes still cause one update.
  if ((text != core.set.look.textButtonEdges || image != core.set.look.imageButtonEdges || bar != core.set.look.tbButtonEdges) && MainForm)
    MainForm->SetButtonLook();
  // The buffer follows a change of the setting, not its value: going from 0 to 1 allocates, 1 to 0
  // frees, and 1 to 1 does neither, so confirming the dialog again does not allocate a second
  // time.
  if (depth != core.set.view.fullDepthBuffer) {
    if (core.set.view.fullDepthBuffer)
      core.View().aka_Alloc_depthBuffer();
    else
      core.View().aka_Free_depthBuffer();
  }
  // A change of renderer takes precedence. Changed axes ask for a redraw here only if the renderer
  // stayed the same and the work area has a firstDXF.
  if (ogl != core.set.render.useOgl)
    MainForm_Set_ViewUseOpenGL(core);
  else if (axes != core.set.view.viewAxes && core.currentModel->firstDXF)
    core.View().Render_View();
  core.Dialogs().LayerTreeDlg_LayersList_Set_Columns();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Prefs_Options_File_Extensions() {
  if (Cm_Gate(kCmd_Prefs_Options_File_Extensions)) Run_And_Save(core, &TDialogsPart::Do_ExtensionsDlg);
}

void TCommandsPart::Cm_Prefs_Options_File_Formats_To_Display() {
  if (!Cm_Gate(kCmd_Prefs_Options_File_Formats_To_Display)) return;
  // The labels below are set again after OK and after Cancel alike.
  Run_And_Save(core, &TDialogsPart::Do_FileTypeDisplayDlg);
  core.Dialogs().ImportDlg_SetImportLabels();
  core.Io().Set_outTypeLabels(0);
}

void TCommandsPart::Cm_Prefs_Options_Texture_Directories() {
  if (Cm_Gate(kCmd_Prefs_Options_Texture_Directories)) Run_And_Save(core, &TDialogsPart::Do_TextureDirDlg);
}

void TCommandsPart::Cm_Prefs_Options_Color_Map() {
  if (!Cm_Gate(kCmd_Prefs_Options_Color_Map)) return;
  // The colours are applied to the view and the materials page only after OK, and the scene is
  // redrawn only while the OpenGL view is shown. The menu refresh runs in both cases.
  if (Run_And_Save(core, &TDialogsPart::Do_DxfColorsDlg)) {
    if (core.currentModel->openGLViewShown) core.Render().MainForm_OGL_RenderScene();
    core.Dialogs().OglLightsDlg_ResetMaterialsPage();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Prefs_Options_Dem_Landscape_Colors() {
  if (!Cm_Gate(kCmd_Prefs_Options_Dem_Landscape_Colors)) return;
  Run_And_Save(core, &TDialogsPart::Do_DemColorsDlg);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Prefs_Options_Colors_For_Drawing_Pens() {
  if (!Cm_Gate(kCmd_Prefs_Options_Colors_For_Drawing_Pens)) return;
  Run_And_Save(core, &TDialogsPart::Do_DrawPensDlg);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Prefs_Options_Dxf_Segments() {
  if (!Cm_Gate(kCmd_Prefs_Options_Dxf_Segments)) return;
  Run_And_Save(core, &TDialogsPart::Do_DxfSegmentsDlg);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Prefs_Options_Vrml_Primitives() {
  if (!Cm_Gate(kCmd_Prefs_Options_Vrml_Primitives)) return;
  Run_And_Save(core, &TDialogsPart::Do_VrmlPrimitivesDlg);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Prefs_Keyboard_Shortcuts() {
  if (Cm_Gate(kCmd_Prefs_Keyboard_Shortcuts))
    core.aka_MessageBox("Not currently supported.", "Keyboard Shortcuts", MB_OK);
}

void TCommandsPart::Cm_Show_Hide_Popup_Toolbar() {
  if (!Cm_Gate(kCmd_Show_Hide_Popup_Toolbar)) return;
  // Zero and negative values both count as hidden, so either one shows the toolbar.
  if (Get_tbPopup_Visibility() <= 0)
    Show_tbPopup(core);
  else
    Hide_tbPopup(core);
}

void TCommandsPart::Cm_Switch_Toolbar_Layouts() {
  if (Cm_Gate(kCmd_Switch_Toolbar_Layouts)) Show_ToolbarSetupPanel(core);
}
