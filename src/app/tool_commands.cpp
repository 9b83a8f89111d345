// The Tools-menu commands that check, repair and convert the current model,
// the start and end of the vertex tools, the quad commands and the merging
// of layers. Each decides when it may run, what it asks and how it reports;
// the work itself lies in the mesh operations.
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/app_settings.h"
#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "mainwindow/toolbars.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/chunk_walks.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

TToolCommandsPart::TToolCommandsPart(TVexaBase& core) : core(core) {}

// The common gate of the mesh commands: a model with at least one chunk and no other tool, page or
// mode at work. Start_Edit_Vertices tests it again, so a caller must not set toolMode before
// starting a vertex tool. The current model is read without a null test and must exist.
bool TToolCommandsPart::Mesh_Tools_Idle() {
  const tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  return m->firstDXF && !a.objectPageOpen && !a.surfaceExtrudeOpen && m->toolMode == kToolNone && m->demActive == 0 &&
         !a.alignMode && m->triangleToolMode == kTriangleToolNone && !keyboardExtrude && !a.polygonReduceActive;
}

// Looser than the mesh gate: demActive may be 1, and toolMode is not looked at, so the camera and
// measure dialogs can open while a vertex tool runs. What it does need is a 3D view that is shown
// and no avatar playing.
bool TToolCommandsPart::View_Tools_Ready() {
  const tag_OBJECT_DATA* m = core.currentModel;
  return m->firstDXF && m->demActive != 2 && m->openGLViewShown && !core.AreaUi().display2D && m->avMode != kAvPlaying;
}

// toolMode is not tested here; the commands that open a dialog or page after this test close the
// special modules first.
bool TToolCommandsPart::Texture_Tools_Ready() {
  return core.currentModel->firstDXF && core.currentModel->demActive == 0 && !keyboardExtrude;
}

// ---- checks, repairs and normals ------------------------------------------------------------

namespace {
// The layers of the last watertight check go before a check or repair; the
// layer tree's list is checked again once they are gone.
int Drop_Watertight_Layers(TVexaBase& core) {
  // The count goes back to the caller, since the command that removes check layers reports it. The
  // layer tree is bothered only when something was removed.
  const int removed = core.Meshops().Remove_Layers_Watertight_Check();
  if (removed) core.Dialogs().LayerTreeDlg_CheckLayersList();
  return removed;
}

// A repair changed the faces: the Layer Edit palette's counts and the view.
void Show_New_Totals(TVexaBase& core) {
  core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  core.Dialogs().LayerEditDlg_Set_PET_Edit();
  core.View().Draw_Mesh();
}
}  // namespace

void TCommandsPart::Cm_Tools_Calculate_Smoothing_Normals(int soft) {
  // The soft flag picks the command row as well as the crease angle, so the two menu entries are
  // gated separately.
  if (!Cm_Gate(soft ? kCmd_Tools_Calculate_Soft_Smoothing_Normals : kCmd_Tools_Calculate_Smoothing_Normals)) return;
  if (core.ToolCommands().Mesh_Tools_Idle()) {
    core.SetCursor_ScreenBusy();
    const double angle = soft ? core.set.tools.softAngle : core.set.tools.hardAngle;
    core.Meshops().Calculate_All_Smooth_Normals(angle);
    core.currentModel->displayListsDirty = 1;
    core.redrawPending = 1;
    core.View().Draw_Mesh();
    core.Dialogs().OglLightsDlg_ResetMaterialsPage();
    core.SetCursor_ScreenDefault();
    // The view of a model of flat sides barely changes: the status line says
    // what was done.
    int layers = 0;
    for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
      bool smoothed = false;
      // A layer counts once if at least one of its chunks has both faces and normals, however many
      // chunks it holds. The count is of layers that have normals now, which can include ones that
      // had them before this run.
      For_Layer_Chunks(core.currentModel, l, [&](tag_DXF_DATA* c) { smoothed = smoothed || (c->faces && c->hasNormals); });
      layers += smoothed;
    }
    char text[160];
    if (layers)
      my_sprintf(text, sizeof text, "%s smoothing normals on %d layer%s (crease angle %g).",
                 soft ? "Soft" : "Hard", layers, layers == 1 ? "" : "s", angle);
    else
      my_sprintf(text, sizeof text, "No layer has faces to calculate smoothing normals for.");
    core.SetStatusbarText(text);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Erase_Smoothing_Normals() {
  if (!Cm_Gate(kCmd_Tools_Erase_Smoothing_Normals)) return;
  if (core.ToolCommands().Mesh_Tools_Idle()) {
    // The setting passed last lets the question be silenced. The default cursor is set after this
    // block whatever the answer, while the redraw happens only when normals were really erased.
    if (core.Ask_Unless_Silenced("Do you want to erase vertex normals used for smooth rendering on all layers?",
                                 "Erase Vertex Normals", core.set.app.eraseSmoothingNormalsMsg)) {
      core.SetCursor_ScreenBusy();
      if (core.Meshops().Erase_All_Smooth_Normals()) {
        core.currentModel->displayListsDirty = 1;
        core.redrawPending = 1;
        core.Dialogs().OglLightsDlg_ResetMaterialsPage();
        core.View().Draw_Mesh();
      }
    }
    core.SetCursor_ScreenDefault();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Check_For_Watertight_Meshes() {
  if (!Cm_Gate(kCmd_Tools_Check_For_Watertight_Meshes)) return;
  if (core.ToolCommands().Mesh_Tools_Idle()) {
    core.SetCursor_ScreenBusy();
    // The edge layers of the last check are removed before the new one reads the model. The mesh
    // count is cleared as well, because the message below shows it whatever the check returns.
    Drop_Watertight_Layers(core);
    core.Meshops().meshCount = 0;
    const int r = core.Meshops().Check_For_Watertight_Meshes();
    core.SetCursor_ScreenDefault();
    std::snprintf(core.msgText, sizeof core.msgText, "Mesh Count: %d", core.Meshops().meshCount);
    // The question is added to the text gathered so far, giving for instance "Mesh Count: 3", then
    // "Meshes have HOLES.", then the question. It must therefore be called last, once the findings
    // are in msgText. Only a result of 1 counts as yes.
    auto ask = [&](const char* question) {
      my_strcat(core.msgText, sizeof core.msgText, question);
      my_strcpy(core.msgTitle, sizeof core.msgTitle, "Watertight Check");
      core.msgStyle = 4;
      core.msgNoDisplayAgain = 0;
      return core.Do_MsgBoxDlg(0) == 1;
    };
    // The result's sign tells holes from none and its size tells shared edges: 1 is watertight, 2
    // is watertight with shared edges, -1 has holes, -2 has holes and shared edges. A result of 0
    // shows no box.
    if (r == 1) {
      my_strcat(core.msgText, sizeof core.msgText, "\n\nMeshes are watertight.");
      core.aka_MessageBox(core.msgText, "Watertight Check", MB_OK);
    } else if (r > 1) {
      my_strcat(core.msgText, sizeof core.msgText, "\n\nMeshes are watertight.\n\nSome edges are shared with 3 or more polygons.");
      if (ask("\n\nDisplay edges shared with 3 or more polygons?")) {
        core.SetCursor_ScreenBusy();
        core.Meshops().Make_Edges_For_Shared_Edges_Layer();
        core.SetCursor_ScreenDefault();
      }
    } else if (r < 0) {
      my_strcat(core.msgText, sizeof core.msgText, "\n\nMeshes have HOLES.");
      if (r < -1) my_strcat(core.msgText, sizeof core.msgText, "\n\nSome edges are shared with 3 or more polygons.");
      if (ask(r < -1 ? "\n\nDisplay edges for holes and shared edges?" : "\n\nDisplay edges for holes?")) {
        core.SetCursor_ScreenBusy();
        core.Meshops().Make_Edges_For_Holes_Layer();
        if (r < -1) core.Meshops().Make_Edges_For_Shared_Edges_Layer();
        core.SetCursor_ScreenDefault();
      }
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Remove_Layers_Watertight_Check() {
  if (!Cm_Gate(kCmd_Tools_Remove_Layers_Watertight_Check)) return;
  if (core.ToolCommands().Mesh_Tools_Idle()) {
    // Two kinds of check layers are removed, those of the watertight check and those of the
    // intersecting polygons check, and the status line gives their sum.
    const int removed = Drop_Watertight_Layers(core) + core.Meshops().Remove_Layers_Intersecting_Polygons_Check();
    core.Meshops().meshCount = 0;
    // The view may look the same either way: the status line says what was done.
    char text[96];
    if (removed)
      my_sprintf(text, sizeof text, "Removed %d check layer%s.", removed, removed == 1 ? "" : "s");
    else
      my_sprintf(text, sizeof text, "No check layers to remove: the watertight check makes them.");
    core.SetStatusbarText(text);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Count_Meshes_With_Clipboard_Option() {
  if (!Cm_Gate(kCmd_Tools_Count_Meshes_With_Clipboard_Option)) return;
  if (core.ToolCommands().Mesh_Tools_Idle()) {
    const int count = core.Meshops().Count_Meshes();
    if (count > 0) {
      std::snprintf(core.msgText, sizeof core.msgText, "Mesh Count: %d", count);
      // One mesh is only reported; from two on, the box offers to split them over layers in the
      // clipboard. A count of zero or less shows nothing.
      if (count < 2) {
        core.aka_MessageBox(core.msgText, "Mesh Count", MB_OK);
      } else {
        my_strcat(core.msgText, sizeof core.msgText, "\n\nPlace each mesh on its own layer in the Clipboard?");
        if (core.aka_MessageBox(core.msgText, "Mesh Count", MB_YESNO | MB_ICONQUESTION) == IDYES)
          core.Meshops().Copy_Meshes_To_Clipboard(count);
      }
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Remove_Triangles_With_Zero_Area() {
  if (!Cm_Gate(kCmd_Tools_Remove_Triangles_With_Zero_Area)) return;
  // The idle test comes first, so the dialog does not open while another tool runs. The threshold
  // is read from the settings after the dialog returns, which is how the value entered there
  // reaches the removal.
  if (core.ToolCommands().Mesh_Tools_Idle() && core.Dialogs().Do_ZeroAreaDlg() == 1) {
    core.SetCursor_ScreenBusy();
    const int removed = core.Meshops().Remove_Triangles_With_Zero_Area({core.set.tools.zeroAreaThreshold}, Status_Line(core));
    core.SetCursor_ScreenDefault();
    // Stopped by Esc or a close: the model is as it was, and nothing is said.
    if (removed < 0) {
      core.MainForm_UpdateMenuItems();
      return;
    }
    std::snprintf(core.msgText, sizeof core.msgText, "Triangles Removed: %d", removed);
    core.aka_MessageBox(core.msgText, "No Area Triangles", MB_OK);
    // The counts and the view change once the box is closed.
    if (removed) {
      core.Storage().Get_Layer_Totals(core.currentModel->firstDXF);
      core.currentModel->displayListsDirty = 1;
      core.View().Draw_Mesh();
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Remove_Orphan_Polygons() {
  if (!Cm_Gate(kCmd_Tools_Remove_Orphan_Polygons)) return;
  if (core.ToolCommands().Mesh_Tools_Idle() &&
      core.aka_MessageBox("Remove orphan triangles ?", "Orphan Polygons", MB_YESNO | MB_ICONQUESTION) == IDYES) {
    Drop_Watertight_Layers(core);
    const int removed = core.Meshops().Remove_Orphan_Polygons();
    if (removed) {
      Show_New_Totals(core);
      std::snprintf(core.msgText, sizeof core.msgText, "Orphan triangles removed: %d", removed);
      core.aka_MessageBox(core.msgText, "Orphan Polygons", MB_OK);
    } else {
      core.aka_MessageBox("NO orphan triangles were removed.", "Orphan Polygons", MB_OK);
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Fix_Simple_Holes() {
  if (!Cm_Gate(kCmd_Tools_Fix_Simple_Holes)) return;
  if (core.ToolCommands().Mesh_Tools_Idle() &&
      core.aka_MessageBox("Repair triangular holes ?", "Fix Simple Holes", MB_YESNO | MB_ICONQUESTION) == IDYES) {
    Drop_Watertight_Layers(core);
    core.SetCursor_ScreenBusy();
    // The two numbers are reported separately: holes may be found with no triangle added, and then
    // the box says "Triangles added: 0" instead of claiming that there are no holes. Counts and
    // view are refreshed only for added triangles.
    const THoleFill fill = core.Meshops().Fix_Simple_Holes();
    if (fill.added) Show_New_Totals(core);
    core.SetCursor_ScreenDefault();
    if (!fill.holes) {
      core.aka_MessageBox("There are no holes to repair.", "Fix Simple Holes", MB_OK);
    } else {
      std::snprintf(core.msgText, sizeof core.msgText, "Triangles added: %d", fill.added);
      core.aka_MessageBox(core.msgText, "Fix Simple Holes", MB_OK);
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Fix_Intersecting_Triangles() {
  if (!Cm_Gate(kCmd_Tools_Fix_Intersecting_Triangles)) return;
  if (core.ToolCommands().Mesh_Tools_Idle() &&
      core.aka_MessageBox("Divide intersecting triangles?", "Fix Intersecting Triangles", MB_YESNO) == IDYES) {
    const int cut = core.Meshops().Fix_Intersecting_Triangles(Status_Line(core));
    // A negative result ends without a message. Zero is a finished run and is reported as such,
    // with "Triangles Intersected: 0".
    if (cut >= 0) {
      std::snprintf(core.msgText, sizeof core.msgText, "Operation Complete\n\nTriangles Intersected: %d", cut);
      my_strcpy(core.msgTitle, sizeof core.msgTitle, "Fix Intersecting Triangles");
      core.msgStyle = 0;
      core.msgNoDisplayAgain = 0;
      core.Do_MsgBoxDlg(0);
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Remove_Interior_Polygons() {
  if (!Cm_Gate(kCmd_Tools_Remove_Interior_Polygons)) return;
  if (core.ToolCommands().Mesh_Tools_Idle() &&
      core.aka_MessageBox("Remove Interior Polygons?", "Interior Polygons", MB_YESNO) == IDYES) {
    Drop_Watertight_Layers(core);
    if (core.Meshops().Remove_Interior_Polygons()) core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Calculate_Mesh_Volume() {
  if (!Cm_Gate(kCmd_Tools_Calculate_Mesh_Volume)) return;
  if (core.ToolCommands().Mesh_Tools_Idle()) {
    core.SetCursor_ScreenBusy();
    double volume = 0.0;
    const int r = core.Meshops().Calculate_Mesh_Volume(&volume, Status_Line(core));
    core.SetCursor_ScreenDefault();
    // A result of zero or less shows no volume, so the 0.0 that the variable starts with cannot be
    // taken for a measurement.
    if (r > 0) {
      const TMy_AnsiString shown = core.FormatShowFloat(core.set.look.dropZerosDisplay, 12, volume);
      std::snprintf(core.msgText, sizeof core.msgText, "Mesh Volume of selected layers is\n\n%s  cubic units", shown.c_str());
      my_strcpy(core.msgTitle, sizeof core.msgTitle, "Mesh Volume");
      core.msgStyle = 0;
      core.msgNoDisplayAgain = 0;
      core.Do_MsgBoxDlg(0);
    }
  }
  core.MainForm_UpdateMenuItems();
}

// ---- view, texture and point-cloud commands of the Tools menu ---------------------------------

void TCommandsPart::Cm_Tools_Adjust_Object() {
  if (!Cm_Gate(kCmd_Tools_Adjust_Object)) return;
  // With the object page already open the command ends here, before closing the special modules,
  // so the page and its work are left alone.
  if (core.AreaUi().objectPageOpen) return;
  core.Dialogs().Close_Special_Modules();
  core.Dialogs().Open_Special_Page(12);
  core.MainForm_UpdateMenuItems();
}

namespace {
template <class W>
void Show_View_Dialog(TVexaBase* core, W*& global, const char* name) {
  // Unlike the modal runners, this leaves the global set when it returns, because the dialog stays
  // open. Callers test the global for null first; without that test a second call would overwrite
  // the pointer to the open dialog. An exception from the constructor, whatever its type, is
  // reported as out of memory and leaves the global null.
  try {
    global = new W;
  } catch (...) {
    global = nullptr;
    core->Display_OutOfMemory_Msg(name, 8);
  }
  if (global) global->Show();
}
}  // namespace

void TCommandsPart::Cm_Tools_Cameras() {
  if (!Cm_Gate(kCmd_Tools_Cameras)) return;
  if (core.ToolCommands().View_Tools_Ready() && !CamerasDlg) Show_View_Dialog(&core, CamerasDlg, "CamerasDlg");
}

void TCommandsPart::Cm_Tools_Measure() {
  if (!Cm_Gate(kCmd_Tools_Measure)) return;
  if (core.ToolCommands().View_Tools_Ready() && !MeasureDlg) Show_View_Dialog(&core, MeasureDlg, "MeasureDlg");
}

void TCommandsPart::Cm_Tools_Measure_and_Cameras() {
  if (!Cm_Gate(kCmd_Tools_Measure_and_Cameras)) return;
  if (!core.ToolCommands().View_Tools_Ready()) return;
  // Each of the two commands passes its own gate and tests the view again, so one dialog may open
  // while the other is refused. A dialog that is already open is left as it is.
  if (!CamerasDlg) Cm_Tools_Cameras();
  if (!MeasureDlg) Cm_Tools_Measure();
}

void TCommandsPart::Cm_Tools_Change_Vertex_Colors() {
  if (!Cm_Gate(kCmd_Tools_Change_Vertex_Colors)) return;
  // Other tools are closed before the idle test, as a running one would make that test fail. If
  // this tool itself is running it is not closed; toolMode then fails the test and the command
  // changes nothing but the menus.
  if (core.currentModel->toolMode != kToolVertexColours) core.Dialogs().Close_Special_Modules();
  if (core.ToolCommands().Mesh_Tools_Idle() && !VertexColorsDlg) {
    core.ToolCommands().Start_Edit_Vertices(8);
    core.Dialogs().Open_Special_Page(25);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Delete_Vertices_From_Point_Clouds() {
  if (!Cm_Gate(kCmd_Tools_Delete_Vertices_From_Point_Clouds)) return;
  // The same order as for vertex colours: another tool is closed first, and a second call while
  // this tool runs falls through the idle test.
  if (core.currentModel->toolMode != kToolCloudDelete) core.Dialogs().Close_Special_Modules();
  if (core.ToolCommands().Mesh_Tools_Idle() && !DeleteCloudVertsDlg) {
    core.ToolCommands().Start_Edit_Vertices(9);
    core.Dialogs().Open_Special_Page(26);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Convert_Lines_To_Point_Clouds() {}
void TCommandsPart::Cm_Tools_Convert_Meshes_To_Point_Clouds() {}
void TCommandsPart::Cm_Tools_Convert_Lines_Meshes_To_Point_Clouds() {}

void TCommandsPart::Cm_Tools_Convert_Layer_Color_To_Texture() {
  if (!Cm_Gate(kCmd_Tools_Convert_Layer_Color_To_Texture)) return;
  if (core.ToolCommands().Texture_Tools_Ready()) {
    // Special modules are closed before the modal dialog opens, so they stay closed even if it is
    // cancelled.
    core.Dialogs().Close_Special_Modules();
    if (core.Dialogs().Do_ConvertLayerColorDlg()) core.Materials().Do_Convert_Layer_Color_To_Texture();
    core.MainForm_UpdateMenuItems();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Create_UV_Coordinates() {
  if (!Cm_Gate(kCmd_Tools_Create_UV_Coordinates)) return;
  if (core.ToolCommands().Texture_Tools_Ready()) {
    core.Dialogs().Close_Special_Modules();
    core.Dialogs().Open_Special_Page(21);
    core.MainForm_UpdateMenuItems();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Set_White_For_UV_Layers() {
  if (!Cm_Gate(kCmd_Tools_Set_White_For_UV_Layers)) return;
  if (core.ToolCommands().Texture_Tools_Ready()) {
    bool proceed = true;
    if (core.set.app.setWhiteForUVLayerMsg) {
      my_strcpy(core.msgText, sizeof core.msgText, "Do you want to set white as the color for layers using textures?");
      my_strcpy(core.msgTitle, sizeof core.msgTitle, "Set Layer Color");
      core.msgStyle = 4;
      core.msgNoDisplayAgain = 0;
      proceed = core.Do_MsgBoxDlg(1) != 0;
      // The choice not to ask again is stored whatever the answer was. Once it is stored, proceed
      // keeps its starting value of true and later calls recolour the layers without a question.
      core.set.app.setWhiteForUVLayerMsg = core.msgNoDisplayAgain ? 0 : 1;
    }
    bool changed = false;
    for (tag_DXF_LAYER* l = core.currentModel->firstLayer; proceed && l; l = l->next) {
      // Layers without texture coordinates keep their colour. If no layer has them, changed stays
      // false and neither the view nor the materials page is refreshed.
      if (!l->hasTexels) continue;
      float white[3] = {1.0f, 1.0f, 1.0f};
      core.Materials().Set_Layer_Attribute_colorRGB(&l->origLD, white);
      core.Materials().Set_Layer_Attribute_diffuse1(&l->origLD, 1.0f);
      changed = true;
    }
    if (changed) {
      core.View().Draw_Mesh();
      core.Dialogs().OglLightsDlg_ResetMaterialsPage();
    }
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Erase_Textures() {
  if (!Cm_Gate(kCmd_Tools_Erase_Textures)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Stricter than Texture_Tools_Ready in one point: the UV dialog must not be open. The command
  // does not close it, so the user has to leave it first.
  if (m->firstDXF && !CreateUVDlg && m->demActive == 0 && !core.ToolCommands().keyboardExtrude &&
      core.aka_MessageBox("Erase UV coordinates and texture file names from all layers?", "Erase Textures",
                          MB_YESNO | MB_ICONQUESTION) == IDYES) {
    core.SetCursor_ScreenBusy();
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      // A layer without erased coordinates keeps its pictures.
      if (!core.Textures().Remove_UV_Coordinates(l)) continue;
      tag_LAYERDATA& ld = l->origLD;
      // Clearing the first character empties each name, which is the test used elsewhere: the
      // relocate command takes an empty textureDir to mean that a layer has no texture.
      ld.textureName[0] = ld.textureExt[0] = ld.textureDir[0] = 0;
      ld.maskName[0] = ld.maskExt[0] = ld.maskDir[0] = 0;
    }
    m->displayListsDirty = 1;
    core.View().Draw_Mesh();
    core.SetCursor_ScreenDefault();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Relocate_Textures() {
  if (!Cm_Gate(kCmd_Tools_Relocate_Textures)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->firstDXF && !CreateUVDlg && !core.ToolCommands().keyboardExtrude) {
    bool textured = false;
    // The walk stops at the first layer with a texture folder. Only the folder is looked at, so a
    // layer with a texture name and no folder does not count as textured.
    for (tag_DXF_LAYER* l = m->firstLayer; l && !textured; l = l->next) textured = l->origLD.textureDir[0] != 0;
    if (!textured) {
      core.aka_MessageBox("There are no textures to relocate.", "Relocate Textures", MB_OK);
    } else if (core.Dialogs().Do_RelocateTexturesDlg() > 0) {
      // The folder and the two switches are read after the dialog has returned, since its boxes
      // set them. Reading them earlier would use the values from before the dialog.
      core.Textures().Relocate_Textures(core.relocateFolder, core.set.tex.textureOverwrite, core.set.tex.textureCopyFormat);
      core.Model().picturesLeftOut.Say(core, "Relocate Textures");
      core.View().Draw_Mesh();
      if (OglLightsDlg) OglLightsDlg->ResetLayersComboBox();
      if (CreateUVDlg) CreateUVDlg->ResetLayersComboBox();
    }
  }
  core.MainForm_UpdateMenuItems();
}

namespace {
// Asks, then runs one of the erasers of lines and point clouds.
void Erase_Command(TVexaBase* core, TCmd row, const char* question, const char* title,
                   void (TModelPart::*erase)()) {
  // The eraser comes as a pointer to a TModelPart method, so the three commands share the gate,
  // the question and the menu update. A refused gate returns at once, while a No still reaches the
  // menu update.
  if (!core->Commands().Cm_Gate(row)) return;
  if (core->ToolCommands().Mesh_Tools_Idle() &&
      core->aka_MessageBox(question, title, MB_YESNO | MB_ICONQUESTION) == IDYES)
    (core->Model().*erase)();
  core->MainForm_UpdateMenuItems();
}
}  // namespace

void TCommandsPart::Cm_Tools_Erase_All_Lines() {
  Erase_Command(&core, kCmd_Tools_Erase_All_Lines, "Erase lines from all layers?", "Erase Lines",
                &TModelPart::Free_All_Lines);
}
void TCommandsPart::Cm_Tools_Erase_All_Point_Clouds() {
  Erase_Command(&core, kCmd_Tools_Erase_All_Point_Clouds, "Erase point clouds from all layers?", "Erase Point Clouds",
                &TModelPart::Free_All_Point_Clouds);
}
void TCommandsPart::Cm_Tools_Erase_All_Lines_Point_Clouds() {
  Erase_Command(&core, kCmd_Tools_Erase_All_Lines_Point_Clouds, "Erase lines and point clouds from all layers?",
                "Erase Lines and Point Clouds", &TModelPart::Free_All_Lines_Point_Clouds);
}

// ---- vertex tools, quads and vertex merging -----------------------------------------------------

void TToolCommandsPart::Start_Edit_Vertices(int mode) {
  tag_OBJECT_DATA* m = core.currentModel;
  // The mode is checked against the four vertex tools because the switch below sends every value
  // but 10, 7 and 8 to the cloud dialog. A refusal changes no model state; the caller gets no
  // result and must read toolMode to know of it.
  if (!Mesh_Tools_Idle() || (mode != kToolModifyQuads && mode != kToolVertexColours && mode != kToolCloudDelete &&
                             mode != kToolEditVertices)) {
    core.SetCursor_WindowDefault();
    return;
  }
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  core.SetCursor_ScreenBusy();
  m->pickTool = 1;
  a.vertexPickType = 0;
  a.vertexSnapState = 0;
  a.edgeSlideType = 0;
  a.rotateGroupOn = 0;
  a.scaleGroupOn = 0;
  if ((mode == kToolModifyQuads || mode == kToolEditVertices) && m->dragBoxState > 1) m->dragBoxState = 1;
  if (mode == kToolEditVertices) core.Dialogs().LayerEditDlg_SetTypeEdit();
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.lightsDirty = 1;
  m->displayListsDirty = 1;
  // Errors from earlier work are cleared so that the loop below, which stops when errorCount is
  // set, reacts only to its own allocations.
  core.errorCount = core.viewAbort = 0;
  m->undoReady = 0;
  // Each chunk gets a fresh copy of its vertices, and of its cloud colours if it has them. Copies
  // left from an earlier tool are freed first, since they would no longer match the model.
  for (tag_DXF_DATA* c = m->firstDXF; c && !core.errorCount; c = c->next) {
    if (c->undoVertexs) core.Storage().Free_UndoVertexs(c);
    core.Storage().Alloc_and_Set_UndoVertexs(c);
    if (core.errorCount || !c->cloudColors) continue;
    if (c->undoCloudColors) core.Storage().Free_Undo_Cloud_Colors(c);
    core.Storage().Alloc_and_Set_Undo_Cloud_Colors(c);
  }
  // Undo is all or nothing. If the third of five chunks fails, the copies of the first two are
  // freed as well and undoReady stays 0. The error is then cleared, so the tool starts as usual.
  if (core.errorCount) {
    // The tool runs without undo; no partial copies stay behind.
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (c->undoVertexs) core.Storage().Free_UndoVertexs(c);
      if (c->undoCloudColors) core.Storage().Free_Undo_Cloud_Colors(c);
    }
    core.errorCount = core.viewAbort = 0;
  } else {
    m->undoReady = 1;
  }
  // The layer edited last is kept only if it is still in the model's list and displayed. The old
  // pointer is compared and not followed, so it does no harm if that layer has been deleted.
  // Otherwise the first displayed layer is taken, and with none displayed editLayer stays null.
  tag_DXF_LAYER* old = m->editLayer;
  m->pickedChunk = nullptr;
  m->editLayer = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l && old; l = l->next)
    if (l == old && l->display) m->editLayer = l;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !m->editLayer; l = l->next)
    if (l->display) m->editLayer = l;
  // From here Mesh_Tools_Idle answers false, which keeps the other mesh commands out until
  // Stop_Edit_Vertices sets the mode back. The layer to edit is chosen before the dialogs fill
  // their layer boxes.
  m->toolMode = mode;
  switch (mode) {
    case 10:
      core.Dialogs().LayerEditDlg_SetEditComboBoxes();
      core.Dialogs().LayerEditDlg_SetEditGridSize();
      break;
    case 7:
      core.Dialogs().ModifyQuadsDlg_SetLayersComboBox();
      break;
    case 8:
      core.Dialogs().VertexColorsDlg_SetLayersComboBox();
      break;
    default:
      core.Dialogs().DeleteCloudVertsDlg_SetLayersComboBox();
      break;
  }
  // Picks and marks of an earlier tool are wiped before the first drawing, down to the mark on
  // each vertex. Chunks without vertices are passed over by the null test in the inner loop.
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  core.Model().Zero_Point_pointMarkers();
  core.Model().Zero_Point_edgeMarkers();
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i) Get_Vertex(c->vertexs, i)->mark = 0;
  core.View().Draw_Mesh();
  core.SetCursor_WindowDefault();
  core.SetCursor_ScreenDefault();
}

void TToolCommandsPart::Stop_Edit_Vertices(int redraw) {
  tag_OBJECT_DATA* m = core.currentModel;
  // The mode is taken now because the switch below needs it to choose the dialog to clear. A call
  // with no vertex tool running only resets the window cursor, so stopping twice does no harm.
  const int mode = m->toolMode;
  if (!m->firstDXF || m->demActive ||
      (mode != kToolModifyQuads && mode != kToolVertexColours && mode != kToolCloudDelete &&
       mode != kToolEditVertices)) {
    core.SetCursor_WindowDefault();
    return;
  }
  core.SetCursor_ScreenBusy();
  m->pickTool = 0;
  core.AreaUi().vertexPickType = 0;
  core.Dialogs().LayerEditDlg_SetTypeEdit();
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  core.Model().Zero_Point_pointMarkers();
  core.Model().Zero_Point_edgeMarkers();
  core.Dialogs().LayerEditDlg_SetPointCountEdit();
  switch (mode) {
    case 10:
      core.Dialogs().LayerEditDlg_ClearEditComboBoxes();
      break;
    case 7:
      core.Dialogs().ModifyQuadsDlg_ClearLayersComboBox();
      break;
    case 8:
      core.Dialogs().VertexColorsDlg_ClearLayersComboBox();
      break;
    default:
      core.Dialogs().DeleteCloudVertsDlg_ClearLayersComboBox();
      break;
  }
  // The flag drops before the copies are freed, so undoReady does not stand at 1 while they go.
  // The copies belong to the chunks as they are now and must go before the merge below changes the
  // chunks.
  m->undoReady = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (c->undoVertexs) core.Storage().Free_UndoVertexs(c);
    if (c->undoCloudColors) core.Storage().Free_Undo_Cloud_Colors(c);
  }
  // The merge can replace or remove chunks, so what was derived from them is rebuilt in turn: the
  // layers' chains, the chunk drawing starts from, the extents, the centre and the totals. Moving
  // one of these above the merge would leave it describing the old chunks. While extrude data
  // exists, the merge is skipped.
  if (!m->extrudeDXF) core.Meshops().Force_Merge_DXF_Data(0, 0);
  core.Storage().Put_firstDXF_In_Layers();
  m->drawDXF = m->firstDXF;
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  // The mode is cleared near the end, so the mesh commands stay shut out until the model's derived
  // data is in order again.
  m->toolMode = kToolNone;
  m->displayListsDirty = 1;
  if (redraw) core.View().Draw_Mesh();
  core.SetCursor_WindowDefault();
  core.SetCursor_ScreenDefault();
}

void TToolCommandsPart::Modify_Quads_DoLeave() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Leaving the quads page ends only the quads tool; if another vertex tool has taken over by
  // then, it keeps running.
  if (m->firstDXF && !m->demActive && m->toolMode == kToolModifyQuads) Stop_Edit_Vertices(1);
}

void TToolCommandsPart::Modify_Quads_DoOkay() {}

void TCommandsPart::Cm_Tools_Start_Stop_Edit_Vertices() {
  if (!Cm_Gate(kCmd_Tools_Start_Stop_Edit_Vertices)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Closing the special modules is skipped when this tool is the one running, because the command
  // must then find its mode still set to know that it should stop.
  if (m->toolMode != kToolEditVertices) core.Dialogs().Close_Special_Modules();
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  // The idle test is written out here because it has to accept one more state: toolMode may also
  // be the edit tool's own, in which case the command stops it. A condition added to
  // Mesh_Tools_Idle is usually needed here too.
  if (m->firstDXF && !a.objectPageOpen && !a.surfaceExtrudeOpen &&
      (m->toolMode == kToolNone || m->toolMode == kToolEditVertices) && m->demActive == 0 && !a.alignMode &&
      m->triangleToolMode == kTriangleToolNone && !core.ToolCommands().keyboardExtrude && !a.polygonReduceActive) {
    if (m->toolMode == kToolEditVertices)
      core.ToolCommands().Stop_Edit_Vertices(1);
    else
      core.ToolCommands().Start_Edit_Vertices(10);
    core.Dialogs().Open_Special_Page(1);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Modify_Quads() {
  if (!Cm_Gate(kCmd_Tools_Modify_Quads)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->toolMode != kToolModifyQuads) core.Dialogs().Close_Special_Modules();
  // The tool starts only when its dialog is not open yet. The faces are made visible before it
  // starts, so its first drawing already shows them.
  if (core.ToolCommands().Mesh_Tools_Idle() && !ModifyQuadsDlg) {
    // Nothing stays hidden from an earlier tool.
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        f->visible = 1;
        f->triStateFlag = 0;
      }
    core.ToolCommands().Start_Edit_Vertices(7);
    core.Dialogs().Open_Special_Page(22);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Triangles_To_Quads(int ask) {
  // With ask at 0 the conversion runs without a question. Otherwise the confirmation is reached
  // only after the idle test has passed.
  if (!Cm_Gate(kCmd_Tools_Triangles_To_Quads)) return;
  if (core.ToolCommands().Mesh_Tools_Idle() && (!ask || core.Meshops().Confirm_Quads(true, 0, nullptr)))
    core.Meshops().Triangles_To_QuadFaces(0, nullptr);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Delete_Quads(int ask) {
  if (!Cm_Gate(kCmd_Tools_Delete_Quads)) return;
  if (core.ToolCommands().Mesh_Tools_Idle() && (!ask || core.Meshops().Confirm_Quads(false, 0, nullptr))) {
    // The busy cursor belongs to ask being exactly 1. Other nonzero values still ask the question
    // but leave the cursor to the caller, as 0 does.
    if (ask == 1) core.SetCursor_ScreenBusy();
    core.Meshops().Delete_QuadFaces(1, 0, nullptr);
    if (ask == 1) core.SetCursor_ScreenDefault();
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Tools_Merge_Vertices() {
  if (!Cm_Gate(kCmd_Tools_Merge_Vertices)) return;
  core.Dialogs().Close_Special_Modules();
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  // This gate is not Mesh_Tools_Idle: align mode, the triangle tool and keyboard extrusion are not
  // tested. The special modules were closed just before, so a vertex tool ended by that no longer
  // blocks the merge.
  if (m->firstDXF && m->toolMode == kToolNone && !a.objectPageOpen && !a.surfaceExtrudeOpen && m->demActive == 0 &&
      !a.polygonReduceActive) {
    // Set before the dialog opens, so that the merge covers the whole model and not one layer. The
    // merge type is read after the dialog, which may change it.
    core.ToolCommands().mergeOneLayer = 0;
    if (core.Dialogs().Do_MergeDlg() > 0) {
      core.SetCursor_ScreenBusy();
      core.Geometry().Merge_DXF_Data(1, core.ToolCommands().mergeType, 0);
      core.SetCursor_ScreenDefault();
    }
  }
  // Totals are counted again even if the merge was refused or cancelled, since closing the special
  // modules may itself have changed the model.
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.MainForm_UpdateMenuItems();
}

// ---- combining layers ---------------------------------------------------------------------------

namespace {
// The tolerance is absolute: 0.5 and 0.5000005 are equal, 0.5 and 0.50001 are not. A value that is
// not a number is near nothing, itself included.
bool Near(float a, float b) { return std::fabs(double(a) - double(b)) < 1e-06; }

// Both arrays share the size N, so comparing fields of different lengths does not compile.
template <size_t N>
bool Near(const float (&a)[N], const float (&b)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (!Near(a[i], b[i])) return false;
  return true;
}

// Layers that merge under "Merge Layers With Same Materials".
bool Same_Material(const tag_DXF_LAYER* A, const tag_DXF_LAYER* B) {
  const tag_LAYERDATA &a = A->origLD, &b = B->origLD;
  if (A->hasVertexColors != B->hasVertexColors || a.colorNumber != b.colorNumber) return false;
  // The two lists are compared place by place and must name the same fields in the same order. A
  // new field goes into both at the same position; the loop takes its length from the first.
  const int16_t ia[] = {a.iobQuickdraw, a.iobGenlock, a.lwLuminous, a.lwOutline, a.lwColorHighlights,
                        a.lwColorFilter, a.lwSharpTerminator, a.lwSpare, a.vsColor, a.lsRatioIR, a.spare16,
                        a.geometrySampling, a.smooth, a.textureModes, a.polygonTag, a.collision, a.twoSided,
                        a.lwSmoothing};
  const int16_t ib[] = {b.iobQuickdraw, b.iobGenlock, b.lwLuminous, b.lwOutline, b.lwColorHighlights,
                        b.lwColorFilter, b.lwSharpTerminator, b.lwSpare, b.vsColor, b.lsRatioIR, b.spare16,
                        b.geometrySampling, b.smooth, b.textureModes, b.polygonTag, b.collision, b.twoSided,
                        b.lwSmoothing};
  for (size_t i = 0; i < sizeof ia / sizeof ia[0]; ++i)
    if (ia[i] != ib[i]) return false;
  if (a.lsLuminance != b.lsLuminance || a.scTexture != b.scTexture || a.tsShader != b.tsShader) return false;
  if (!Near(a.tsValues, b.tsValues) || !Near(a.creaseAngle, b.creaseAngle) || !Near(a.refraction, b.refraction) ||
      !Near(a.ambient1, b.ambient1) || !Near(a.ambientRGB, b.ambientRGB) ||
      !Near(a.reflectionBlur, b.reflectionBlur) || !Near(a.colorRGB, b.colorRGB) || !Near(a.diffuse1, b.diffuse1) ||
      !Near(a.diffuseRGB, b.diffuseRGB) || !Near(a.dithering, b.dithering) || !Near(a.emissiveRGB, b.emissiveRGB) ||
      !Near(a.glossiness, b.glossiness) || !Near(a.hardness, b.hardness) || !Near(a.reflection1, b.reflection1) ||
      !Near(a.reflectionRGB, b.reflectionRGB) || !Near(a.roughness, b.roughness) ||
      !Near(a.shininess, b.shininess) || !Near(a.specular1, b.specular1) || !Near(a.specularRGB, b.specularRGB) ||
      !Near(a.transparency1, b.transparency1) || !Near(a.transparencyRGB, b.transparencyRGB) ||
      !Near(a.transparencyFalloff, b.transparencyFalloff))
    return false;
  // Names are compared without regard to case, so "Wood" and "wood" are one texture. Two layers
  // with no texture have empty names, which match.
  return !my_stricmp(a.textureName, b.textureName) && !my_stricmp(a.textureExt, b.textureExt) &&
         !my_stricmp(a.textureDir, b.textureDir) && !my_stricmp(a.maskName, b.maskName) &&
         !my_stricmp(a.maskExt, b.maskExt) && !my_stricmp(a.maskDir, b.maskDir);
}
}  // namespace

void TCommandsPart::Cm_Tools_Combine_Layers(int kind, int mergeType) {
  static constexpr TCmd kRows[3] = {kCmd_Tools_Combine_Layers, kCmd_Tools_Merge_All_Layers,
                                    kCmd_Tools_Merge_Same_Materials};
  static const char* const kQuestions[3] = {"Merge SELECTED layers into one layer?", "Merge ALL layers into one layer?",
                                            "Merge layers using same material properties into one layer?"};
  // The kind indexes both tables, so it is checked before either is read: 0 merges the displayed
  // layers, 1 all of them, 2 those with the same material.
  if (kind < 0 || kind > 2) return;
  if (!Cm_Gate(kRows[kind])) return;
  core.Dialogs().Close_Special_Modules();
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  // The refusal still refreshes totals and menus, because the special modules have been closed by
  // now and may have changed both.
  if (!m->firstDXF || m->extrudeDXF || m->toolMode || a.objectPageOpen || a.surfaceExtrudeOpen || m->joinDXF ||
      a.alignMode || m->triangleToolMode || m->demActive || a.polygonReduceActive) {
    core.Storage().Get_Layer_Totals(m->firstDXF);
    core.MainForm_UpdateMenuItems();
    return;
  }
  if (core.confirmMerge &&
      core.aka_MessageBox(kQuestions[kind], "Merge Layers", MB_YESNO | MB_ICONQUESTION) == IDNO)
    return;
  if (m->layerTreeDlg) core.Layers().LayerTreeDlg_MarkLayers();
  if (kind == 0) {
    // Selected means displayed here. With fewer than two such layers there is nothing to combine,
    // and the command ends before a chunk is touched.
    int selected = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) selected += l->display ? 1 : 0;
    if (selected < 2) return;
  }
  core.SetCursor_ScreenBusy();
  core.Meshops().Clear_tempLayer_From_DXF_Data();
  bool movedNormals = false;
  // Moving a chunk changes its layer pointer and keeps the former one in tempLayer, which is
  // cleared over all chunks before the moves and again after the merge. The chains of the layers
  // are not touched here, so they are out of date until Put_firstDXF_In_Layers runs.
  auto move = [&](tag_DXF_DATA* c, tag_DXF_LAYER* to) {
    if (c->hasNormals) movedNormals = true;
    c->tempLayer = c->layer;
    c->layer = to;
    c->pen = 0;
    c->ghostOutline = 0;
  };
  if (kind != 2) {
    tag_DXF_LAYER* target = nullptr;
    if (kind == 1) {
      target = m->firstLayer;
    } else {
      // A displayed layer with an avTag is preferred as the target over earlier ones without. With
      // B and C displayed and only C tagged, C receives the chunks; with no tag among them, B
      // does.
      for (tag_DXF_LAYER* l = m->firstLayer; l && !target; l = l->next)
        if (l->display && l->origLD.avTag) target = l;
      for (tag_DXF_LAYER* l = m->firstLayer; l && !target; l = l->next)
        if (l->display) target = l;
    }
    if (!target) {
      core.SetCursor_ScreenDefault();
      return;
    }
    // Merging all takes chunks that have no layer as well; merging the selected ones leaves those
    // where they are.
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (kind == 1 || (c->layer && c->layer->display)) move(c, target);
  } else {
    std::vector<tag_DXF_LAYER*> candidates;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) candidates.push_back(l);
    std::vector<bool> open(candidates.size(), true);
    // Moved once every pair is found: the chains walked stay as they are.
    std::vector<std::pair<tag_DXF_DATA*, tag_DXF_LAYER*>> moves;
    // The earliest layer of a group is the target and a layer once absorbed is compared no more.
    // As nearness does not carry over, crease angles of 0, 0.0000008 and 0.0000016 join the second
    // layer to the first and leave the third alone. Writing i + 1 < size also ends the loop at
    // once for an empty list, where size - 1 would wrap round.
    for (size_t i = 0; i + 1 < candidates.size(); ++i) {
      if (!open[i]) continue;
      for (size_t j = i + 1; j < candidates.size(); ++j) {
        if (!open[j] || !Same_Material(candidates[i], candidates[j])) continue;
        open[j] = false;
        For_Layer_Chunks(m, candidates[j], [&](tag_DXF_DATA* c) { moves.emplace_back(c, candidates[i]); });
      }
    }
    for (auto [c, to] : moves) move(c, to);
  }
  // The chunks now point to their new layers, and the chains must follow before the walks by layer
  // below, which would otherwise see the old grouping.
  core.Storage().Put_firstDXF_In_Layers();
  // Only a moved chunk with normals can bring them into a layer that had none, so the check is
  // skipped when no such chunk was moved.
  if (movedNormals)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      bool some = false;
      For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) { some |= c->hasNormals != 0; });
      if (!some) continue;
      // Meshes without normals of a layer that has some get flat ones.
      For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) {
        if (c->faces && !c->hasNormals) {
          core.Geometry().Calculate_Flat_Normals(c);
          c->hasNormals = 1;
        }
      });
    }
  core.Geometry().Merge_DXF_Data(0, mergeType, 1);
  core.Meshops().Clear_tempLayer_From_DXF_Data();
  // The emptied layers can go only after the merge. The layer pointers are then freed and set
  // again, and the layer tree filled anew, as both would still name the removed layers.
  core.Model().Remove_Unused_Layers(kKeepLayerNode);
  core.Storage().Free_layerPtrs();
  core.Storage().Set_layerPtrs();
  if (m->layerTreeDlg) {
    core.Layers().LayerTreeDlg_SetLayersList();
    core.Layers().LayerTreeDlg_MarkLayers();
  }
  // When a single layer is left and at least one chunk belongs to it, that layer is made opaque,
  // whatever transparency it had before. An empty last layer keeps its value.
  if (m->firstLayer && !m->firstLayer->next) {
    bool owned = false;
    for (tag_DXF_DATA* c = m->firstDXF; c && !owned; c = c->next) owned = c->layer == m->firstLayer;
    if (owned) core.Materials().Set_Layer_Attribute_transparency1(&m->firstLayer->origLD, 0.0f);
  }
  // The bounds are taken from the merged chunks and the display lists marked stale before the
  // viewer is closed and opened again, so the new view starts from the combined model.
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  m->displayListsDirty = 1;
  core.View().aka_Close_Viewer(0);
  core.View().aka_Open_Viewer();
  core.View().aka_View_3D();
  core.SetCursor_ScreenDefault();
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.MainForm_UpdateMenuItems();
}
