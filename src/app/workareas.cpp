// The twelve work areas: switching to one and clearing all of them at
// shutdown.
#include <string>

#include "app/app_settings.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "extrude/extrude_part.h"
#include "io/io_settings.h"
#include "layers/layers_part.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/toolbars.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "render/render_settings.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

// Changes which work area is current by pointing currentModel at another record, and carries the
// open tool pages along. SwitchObjData notes in the old area's tag_AREA_UI which tool was open and
// closes it, swaps the pointer, then rebuilds input path, viewer and pages from the new area's own
// notes. Index -1 names the spare area, and other out-of-range values are ignored.
// Clear_Object_All_Mdi steps the same pointer through the areas directly, without the page
// handling, to close each one's file.
void TVexaBase::SwitchObjData(int n) {
  if (n < -1 || n >= workAreaCount) return;
  tag_OBJECT_DATA* target = n < 0 ? &spareWorkArea : &workAreas[n];
  if (target == currentModel) return;
  MainWindow().StopFilmstripTimer();
  tag_OBJECT_DATA* old = currentModel;
  tag_AREA_UI& oldUi = AreaUi(old);
  bool keepView = false;
  TTabSheet* avatarTab = nullptr;
  // With the avatar dialog open, its tab is remembered so it can be set again after the swap, and
  // the tool pages are left alone. The viewer stays open across the switch only if several avatars
  // are shown and the old area's avMode is kAvFrame or higher.
  if (n >= 0 && AvatarDlg) {
    avatarTab = AvatarDlg->GetTabPage();
    if (old->avMode >= kAvFrame && multiAvatars) keepView = true;
  } else if (oldUi.alignMode) {
    Dialogs().Close_Special_Pages(1);
  } else if (old->toolMode != kToolNone) {
    if (RotateDlg)
      oldUi.reopenRotate = 1;
    else if (ScaleDlg)
      oldUi.reopenScale = 1;
    Dialogs().Close_Special_Pages(1);
  } else if (LayerDeleteDlg) {
    oldUi.reopenLayerDelete = 1;
    Dialogs().Close_Special_Pages(1);
  } else if (LayerNameDlg) {
    oldUi.reopenLayerName = 1;
    Dialogs().Close_Special_Pages(1);
  } else if (TransferDlg) {
    oldUi.reopenTransfer = 1;
    Dialogs().Close_Special_Pages(1);
  } else if (ObjectDlg) {
    oldUi.reopenObject = 1;
    Dialogs().Close_Special_Modules();
  } else if (CreateUVDlg) {
    oldUi.reopenCreateUV = 1;
    Dialogs().Close_Special_Modules();
  } else {
    Dialogs().Close_Special_Modules();
    // A tool that would not stop keeps the old area current.
    if (oldUi.alignMode || old->triangleToolMode || old->toolMode) return;
  }
  captionPending = 1;
  if (old->firstDXF && old->demActive) {
    SetCursor_WindowDefault();
    discardElevationPage = 1;
  }
  if (!keepView) View().aka_Close_Viewer(1);
  if (old->layerTreeDlg) old->layerTreeDlg->Hide();

  // From here on, code that reads currentModel sees the new area, so noting and closing for the
  // old one has to be finished above.
  currentModel = target;
  tag_OBJECT_DATA* m = currentModel;
  tag_AREA_UI& ui = AreaUi(m);
  currentHasQuads = m->hasQuads;
  m->displayListsDirty = 1;
  projectionDirty = 1;
  if (m->firstDXF) {
    areaHasData = 1;
    Dialogs().ImportDlg_Hide();
    set.io.inputType = ui.areaInputType;
    my_strcpy(inputPath, sizeof inputPath, ui.areaInputPath);
    char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
    // The pieces are joined below without separators, so dir has to keep its slashes and ext its
    // dot.
    my_fnsplit(inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
    my_sprintf(inputFolder, sizeof inputFolder, "%s%s", drive, dir);
    my_sprintf(inputFileName, sizeof inputFileName, "%s%s", name, ext);
    if (m->openGLViewShown && !set.render.useOgl) {
      ui.display2D = 0;
      m->openGLViewShown = 0;
      ui.openGLSetup = 1;
    }
    if (!keepView) {
      MainWindow().MainForm_SelectDisplayPanel();
      View().aka_Open_Viewer();
    }
    View().aka_View_3D();
    if (AvatarDlg) {
      ui.avatarFrame = avatarFrame;
      if (avatarTab) AvatarDlg->SetTabPage(avatarTab);
    }
    if (m->layerTreeDlg && !AvatarDlg) {
      if (m->demActive) {
        m->layerTreeDlg->Hide();
      } else {
        m->layerTreeDlg->Show();
        Dialogs().LayerTreeDlg_LayersTree_Hide();
        Dialogs().LayerTreeDlg_LayersList_Show();
      }
    }
    if (ToolPaletteDlg && !AvatarDlg) {
      if (m->demActive) {
        Dialogs().Open_Special_Page(2);
      } else if (ui.alignMode) {
        Dialogs().Open_Special_Page(0);
      } else if (m->toolMode) {
        Dialogs().Open_Special_Page(1);
        // The group tools' commands come with the editing tools.
        if (ui.reopenRotate) {
          ui.reopenRotate = 0;
          Dialogs().Open_Special_Page(3);
        } else if (ui.reopenScale) {
          ui.reopenScale = 0;
          Dialogs().Open_Special_Page(4);
        }
      } else {
        Dialogs().Open_Special_Page(0);
        // Flags and page numbers are parallel arrays: reopenLayerName at index 1 goes with page 9.
        // Only the first set flag is consumed, because the loop stops after opening one page.
        int* flags[5] = {&ui.reopenLayerDelete, &ui.reopenLayerName, &ui.reopenTransfer, &ui.reopenObject,
                         &ui.reopenCreateUV};
        static const int kPages[5] = {11, 9, 10, 12, 21};
        for (int i = 0; i < 5; ++i)
          if (*flags[i]) {
            *flags[i] = 0;
            Dialogs().Open_Special_Page(kPages[i]);
            break;
          }
      }
    }
  } else {
    areaHasData = 0;
    Dialogs().Open_Special_Page(0);
  }
  Display_Camera_Settings();
  Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  Dialogs().MainForm_Close_Pages();
  MainForm_Set_ViewUseOpenGL(*this);
  MainForm_UpdateMenuItems();
}

void TVexaBase::Clear_Object_All_Mdi() {
  TKeepValues kept;
  kept.Keep(currentModel);
  // Starts at -1 so that the spare area is closed too, by the same index rule as SwitchObjData.
  // Cm_File_Close takes no area argument, which is why each area is made current before the call.
  for (int i = -1; i < workAreaCount; ++i) {
    currentModel = i < 0 ? &spareWorkArea : &workAreas[i];
    {
      // The inner block limits quiet to the close itself, so the prompt setting is held at 0 for
      // that call alone.
      TKeepValues quiet;
      quiet.Set(set.app.clearPromptMsg, 0);
      Commands().Cm_File_Close();
    }
    if (currentModel->layerTreeDlg) {
      currentModel->layerTreeDlg->Hide();
      currentModel->layerTreeDlg->Set_Parent(nullptr);
    }
  }
}
