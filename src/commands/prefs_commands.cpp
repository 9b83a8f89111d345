// The Preferences menu: switches, the options dialog and the dialogs of
// further settings, the popup toolbar and the toolbar layouts.
#include <string>

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/toolbars.h"
#include "render/render_part.h"
#include "ui/main_form.h"
#include "ui/my_font.h"
#include "view/view_part.h"

namespace {
void Switch(TVexaBase& c, int32_t& flag) {
  flag = !flag;
  c.MainForm_UpdateMenuItems();
}

// Runs a settings dialog; OK writes the preferences file at once.
bool Run_And_Save(TVexaBase& c, int (TDialogsPart::*runner)()) {
  if ((c.Dialogs().*runner)() <= 0) return false;
  c.Prefs().Save_Prefs();
  return true;
}
}  // namespace

void TVexaBase::Cm_Prefs_Batch_Attributes() {
  if (Cm_Gate(1140, 78)) Switch(*this, batchAttributesOnRead);
}
void TVexaBase::Cm_Prefs_Shortcut_Key() {
  if (Cm_Gate(1618, 98)) Switch(*this, shortcutsWithoutCtrl);
}
void TVexaBase::Cm_Prefs_Merge_TS_In_Materials() {
  if (Cm_Gate(1305, -1)) Switch(*this, mergeTsInMaterials);
}
void TVexaBase::Cm_Prefs_Remove_Duplicate_Vertices_On_Merge() {
  if (Cm_Gate(1261, 85)) Switch(*this, removeDuplicateVerticesOnMerge);
}
void TVexaBase::Cm_Prefs_Remove_Duplicate_Faces_On_Merge() {
  if (Cm_Gate(756, 14)) Switch(*this, removeDuplicateFacesOnMerge);
}

void TVexaBase::Cm_Prefs_Options() {
  if (!Cm_Gate(744, -1)) return;
  const int menus = ghostedMenus, buttons = ghostedButtons, text = textButtonEdges, image = imageButtonEdges,
            bar = tbButtonEdges, depth = fullDepthBuffer, ogl = useOgl, axes = viewAxes;
  std::string fontName;
  int fontSize = 0, bold = accentBold, underline = accentUnderline, colour = accentColour;
  if (dialogFont) {
    fontName = dialogFont->GetName().c_str();
    fontSize = dialogFont->GetSize();
  }
  Run_And_Save(*this, &TDialogsPart::Do_PrefOptionsDlg);
  Set_uvFormatStr();
  // A new name counts even when only its letter case changed.
  if (dialogFont && (fontName != dialogFont->GetName().c_str() || fontSize != dialogFont->GetSize() || bold != accentBold ||
                     underline != accentUnderline || colour != accentColour))
    Dialogs().Do_All_AssignFont();
  if (menus != ghostedMenus && VexaAppForm) VexaAppForm->SetMenuEnabledVisibleState();
  if (buttons != ghostedButtons && VexaAppForm) VexaAppForm->SetButtonEnabledVisibleState();
  if ((text != textButtonEdges || image != imageButtonEdges || bar != tbButtonEdges) && MainForm)
    MainForm->SetButtonLook();
  if (depth != fullDepthBuffer) {
    if (fullDepthBuffer)
      View().aka_Alloc_depthBuffer();
    else
      View().aka_Free_depthBuffer();
  }
  if (ogl != useOgl)
    MainForm_Set_ViewUseOpenGL(*this);
  else if (axes != viewAxes && currentModel->firstDXF)
    Render_View();
  Dialogs().LayerTreeDlg_LayersList_Set_Columns();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Prefs_Options_File_Extensions() {
  if (Cm_Gate(228, -1)) Run_And_Save(*this, &TDialogsPart::Do_ExtensionsDlg);
}

void TVexaBase::Cm_Prefs_Options_File_Formats_To_Display() {
  if (!Cm_Gate(716, -1)) return;
  Run_And_Save(*this, &TDialogsPart::Do_FileTypeDisplayDlg);
  Dialogs().ImportDlg_SetImportLabels();
  Io().Set_outTypeLabels(0);
}

void TVexaBase::Cm_Prefs_Options_Texture_Directories() {
  if (Cm_Gate(763, -1)) Run_And_Save(*this, &TDialogsPart::Do_TextureDirDlg);
}

void TVexaBase::Cm_Prefs_Options_Color_Map() {
  if (!Cm_Gate(226, 15)) return;
  if (Run_And_Save(*this, &TDialogsPart::Do_DxfColorsDlg)) {
    if (currentModel->openGLViewShown) Render().MainForm_OGL_RenderScene();
    OglLightsDlg_ResetMaterialsPage();
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Prefs_Options_Dem_Landscape_Colors() {
  if (!Cm_Gate(223, 16)) return;
  Run_And_Save(*this, &TDialogsPart::Do_DemColorsDlg);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Prefs_Options_Colors_For_Drawing_Pens() {
  if (!Cm_Gate(224, 17)) return;
  Run_And_Save(*this, &TDialogsPart::Do_DrawPensDlg);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Prefs_Options_Dxf_Segments() {
  if (!Cm_Gate(1170, -1)) return;
  Run_And_Save(*this, &TDialogsPart::Do_DxfSegmentsDlg);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Prefs_Options_Vrml_Primitives() {
  if (!Cm_Gate(1171, -1)) return;
  Run_And_Save(*this, &TDialogsPart::Do_VrmlPrimitivesDlg);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Prefs_Keyboard_Shortcuts() {
  if (Cm_Gate(1110, -1)) aka_MessageBox("Not currently supported.", "Keyboard Shortcuts", 0);
}

void TVexaBase::Cm_Show_Hide_Popup_Toolbar() {
  if (!Cm_Gate(1635, -1)) return;
  if (Get_tbPopup_Visibility() <= 0)
    Show_tbPopup(*this);
  else
    Hide_tbPopup(*this);
}

void TVexaBase::Cm_Switch_Toolbar_Layouts() {
  if (Cm_Gate(1636, 102)) Show_ToolbarSetupPanel(*this);
}
