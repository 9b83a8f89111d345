// Tool pages docked in the tool palette, the always-on windows, and the
// one-line forwarders to them, to the layer-tree window and to the view.
#include <functional>
#include <new>
#include <type_traits>

#include "mainwindow/button_place_dialog.h"

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "model/keep_values.h"
#include "platform/vcl/forms.h"
#include "render/render_part.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
// Makes the wrapper into its global; a failure is reported as out of memory.
template <class W>
bool Create(TVexaBase* core, W*& global, const char* name) {
  // Whatever the constructor throws ends here, so a failing page never unwinds into the menu or
  // command code that asked for it.
  try {
    global = NewWrapper<W>();
  } catch (...) {
    // The globals double as the test for an open page, so a failed creation must leave null and
    // not a stale pointer.
    global = nullptr;
    core->Display_OutOfMemory_Msg(name, 8);
    return false;
  }
  return true;
}

// Takes a page down completely: hidden, undocked, deleted, and its global set to null so that
// later tests see it as closed. A page that was never made is skipped, which lets callers list
// pages without checking them first.
template <class W>
void Discard(W*& global, bool undock = true, bool hide = true) {
  if (!global) return;
  if (hide) global->Hide();
  // The requires test is settled at compile time for each wrapper type. A wrapper without
  // Set_Parent still compiles, and the undocking step simply drops out for it.
  if constexpr (requires { global->Set_Parent(nullptr); })
    if (undock) global->Set_Parent(nullptr);
  delete global;
  global = nullptr;
}

// Created, docked at (3, 2) and shown; the layer edit page steps aside.
template <class W>
void OpenStandard(TVexaBase* core, W*& global, const char* name, bool hideLayerEdit = true) {
  // A page that is already open is left exactly as it is: not moved, not shown again, and the
  // layer edit page is not hidden either.
  if (global) return;
  if (!Create(core, global, name)) return;
  global->Set_Parent(ToolPaletteDlg->Get_Handle());
  // The position counts from the palette's corner, so the parent has to be set first.
  global->Set_Position(3, 2);
  global->Show();
  // Hidden and not deleted, so the layer edit page keeps its state until type 0 or 1 shows it
  // again.
  if (hideLayerEdit && LayerEditDlg) LayerEditDlg->Hide();
}
// A window too small to show the palette (800 x 600) scrolls to the page
// shown there.
void Scroll_To_Docked_Page() {
  TWinControl* palette = ToolPaletteDlg ? ToolPaletteDlg->Get_Handle() : nullptr;
  if (!palette || !MainForm) return;
  // The palette itself is the target when no visible form is docked in it.
  TControl* page = palette;
  // The loop does not stop at the first match, so the last visible form wins. With a hidden layer
  // edit page first and a visible rotate page after it, the rotate page is chosen. The cast passes
  // over controls that are not forms.
  for (int i = 0; i < palette->ControlCount(); ++i)
    if (TControl* c = palette->Controls(i); c->Visible() && dynamic_cast<TForm*>(c)) page = c;
  MainForm->Scroll_Into_Sight(page);
}
}  // namespace

// Opens the page with the given number in the palette. Pages that must give way are flagged and
// removed first, then the switch creates or shows the wanted one. A return inside the switch also
// skips the scrolling at the end, while a break reaches it.
void TDialogsPart::Open_Special_Page(int type) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (type == 0 && DemDlg) core.discardElevationPage = 1;
  // The elevation page (2) and the avatar page (19) do not share the palette with the layer edit
  // page. For type 2 with that page open, the flag is set here and the block below deletes the
  // page before the switch runs.
  if ((type == 2 || type == 19) && LayerEditDlg) core.discardLayerEditPage = 1;
  if (type != 0 && LayerTreeDlg_Get_Parent()) LayerTreeDlg_Hide();
  // The flag may also have been raised before this call, so the test does not look at type.
  if (core.discardLayerEditPage && LayerEditDlg) {
    Discard(LayerEditDlg);
    core.discardLayerEditPage = 0;
  }
  if (core.discardElevationPage && DemDlg) {
    Discard(DemDlg);
    core.discardElevationPage = 0;
  }
  // Comes after the discards, so pending removals are carried out even when the palette could not
  // be created.
  if (!ToolPaletteDlg) return;
  switch (type) {
    // Both types use the same page object; type is handed to SetPage to choose what it shows. The
    // object and avatar pages keep their place, so nothing is opened over them.
    case 0:
    case 1: {
      if (ObjectDlg || AvatarDlg) return;
      if (!LayerEditDlg) {
        if (!Create(&core, LayerEditDlg, "LayerEditDlg")) return;
        LayerEditDlg->Set_Parent(ToolPaletteDlg->Get_Handle());
        LayerEditDlg->Set_Position(3, 2);
      }
      LayerTreeDlg_Set_Top(30);
      LayerTreeDlg_Set_Left(8);
      LayerEditDlg->Show();
      LayerEditDlg->SetPage(type);
      // Only type 0 brings the layer tree back. For type 1 it was hidden near the top of this
      // method and stays hidden.
      if (type == 0 && LayerTreeDlg_Get_Parent()) LayerTreeDlg_Show();
      break;
    }
    case 2:
      if (DemDlg) return;
      if (!Create(&core, DemDlg, "DemDlg")) return;
      DemDlg->Set_Parent(ToolPaletteDlg->Get_Handle());
      DemDlg->Set_Position(3, 2);
      DemDlg->Show();
      break;
    case 3: OpenStandard(&core, RotateDlg, "RotateDlg"); break;
    case 4: OpenStandard(&core, ScaleDlg, "ScaleDlg"); break;
    case 5: OpenStandard(&core, JoinDlg, "JoinDlg"); break;
    case 6: OpenStandard(&core, SnapDlg, "SnapDlg"); break;
    case 7: OpenStandard(&core, GhostDlg, "GhostDlg"); break;
    // The false leaves the layer edit page as it is.
    case 8: OpenStandard(&core, MakeLakeDlg, "MakeLakeDlg", false); break;
    case 9:
      // LayerNameDlg is tested here as well as in OpenStandard, because the docking below would
      // otherwise run again for a page that is already open.
      if (!m->firstLayer || LayerNameDlg) return;
      OpenStandard(&core, LayerNameDlg, "LayerNameDlg");
      // OpenStandard returns nothing, so the global is tested again: creation may have failed. The
      // names window docks in the name page, not in the palette.
      if (LayerNameDlg && LayerReplacementNamesDlg) {
        LayerReplacementNamesDlg->Set_Parent(LayerNameDlg->Get_Handle());
        LayerReplacementNamesDlg->Set_Position(11, 192);
        LayerReplacementNamesDlg->Show();
      }
      break;
    case 10:
      if (m->firstLayer && m->layerCount > 1) OpenStandard(&core, TransferDlg, "TransferDlg");
      break;
    case 11:
      if (m->firstLayer && m->layerCount >= 2 && !m->extrudeDXF) OpenStandard(&core, LayerDeleteDlg, "LayerDeleteDlg");
      break;
    case 12:
    // 12 and 13 open the same page, and the number is not passed on to it.
    case 13: OpenStandard(&core, ObjectDlg, "ObjectDlg"); break;
    case 19: {
      if (!m->firstLayer || AvatarDlg) return;
      if (!Create(&core, AvatarDlg, "AvatarDlg")) return;
      AvatarDlg->Set_Parent(ToolPaletteDlg->Get_Handle());
      AvatarDlg->Set_Position(3, 0);
      {
        // The layer-tree forwarders act on core.currentModel, so the loop points it at each work
        // area in turn. The caller's value is entrusted to kept, whose scope is this inner block
        // and ends before the calls below.
        TKeepValues kept;
        kept.Keep(core.currentModel);
        for (int i = 0; i < core.workAreaCount; ++i) {
          core.currentModel = &core.workAreas[i];
          // Which areas suit the avatar page is the avatar subsystem's test.
          if (core.currentModel->layerTreeDlg) {
            // The tree moves up and grows for this page: from -38 with height 529 it reaches down
            // to 491, where the usual 30 and 416 end at 446.
            LayerTreeDlg_Set_Top(-38);
            LayerTreeDlg_Set_Height(529);
          }
        }
      }
      if (MainForm) MainForm->ShowSeqFileName();
      AvatarDlg->Show();
      if (LayerEditDlg) LayerEditDlg->Hide();
      break;
    }
    case 20: OpenStandard(&core, ExtrudeStlPlaneDlg, "ExtrudeStlPlaneDlg"); break;
    case 21: OpenStandard(&core, CreateUVDlg, "CreateUVDlg"); break;
    case 22: OpenStandard(&core, ModifyQuadsDlg, "ModifyQuadsDlg"); break;
    case 23: OpenStandard(&core, SlideDlg, "SlideDlg"); break;
    case 24: OpenStandard(&core, AddTriangleDlg, "AddTriangleDlg"); break;
    case 25: OpenStandard(&core, VertexColorsDlg, "VertexColorsDlg"); break;
    case 26: OpenStandard(&core, DeleteCloudVertsDlg, "DeleteCloudVertsDlg"); break;
    default: break;
  }
  // The layer list, back after every read, leaves the window as it was.
  if (type != 0) Scroll_To_Docked_Page();
}

// Tells every open page to leave through its own closing method and then stops triangle tools and
// polygon reduction. It deletes nothing itself; that happens in MainForm_Close_Pages, called at
// once when closeMainPages is not zero. A caller passing 0 has to make that call later.
void TDialogsPart::Close_Special_Pages(int closeMainPages) {
  if (AddTriangleDlg) AddTriangleDlg->DoLeaveForm(0);
  if (CamerasDlg) CamerasDlg->DoLeaveForm();
  if (CreateUVDlg) CreateUVDlg->DoLeaveForm();
  if (ExtrudeStlPlaneDlg) ExtrudeStlPlaneDlg->DoLeaveForm();
  if (GhostDlg) GhostDlg->DoLeaveForm();
  if (JoinDlg) JoinDlg->PageClose();
  if (LayerDeleteDlg) LayerDeleteDlg->DoLeaveForm();
  if (LayerNameDlg) LayerNameDlg->DoLeaveForm();
  if (MakeLakeDlg) MakeLakeDlg->DoLeaveForm();
  if (MeasureDlg) MeasureDlg->DoLeaveForm();
  if (ModifyQuadsDlg) ModifyQuadsDlg->PageClose();
  if (OglLightsDlg) OglLightsDlg->DoLeaveForm();
  if (RotateDlg) RotateDlg->PageClose();
  if (ScaleDlg) ScaleDlg->DoLeaveForm();
  if (SlideDlg) SlideDlg->DoLeaveForm(0);
  if (SnapDlg) SnapDlg->DoLeaveForm(0);
  if (TransferDlg) TransferDlg->DoLeaveForm();
  if (VertexColorsDlg) VertexColorsDlg->DoLeaveForm();
  if (DeleteCloudVertsDlg) DeleteCloudVertsDlg->DoLeaveForm();
  // The visibility test yields 0 when there is no layer edit page, so the pointer can be used in
  // this branch. A reduction that runs without its group in sight is stopped through the mesh part
  // instead.
  if (Is_LayerEditDlg_Get_ReduceGroup_Visible())
    LayerEditDlg->Stop_Reduce_Polygons_Legacy(0);
  else if (core.AreaUi().polygonReduceActive)
    core.Meshops().Stop_Polygon_Reduce_Legacy(0);
  if (Is_LayerEditDlg_Get_TriDeleteGroup_Visible()) LayerEditDlg->Stop_Triangle_Delete();
  if (Is_LayerEditDlg_Get_TriDivideGroup_Visible()) LayerEditDlg->Stop_Triangle_Divide();
  if (Is_LayerEditDlg_Get_TriFractureGroup_Visible()) LayerEditDlg->Stop_Triangle_Fracture();
  if (Is_LayerEditDlg_Get_TriRelocationGroup_Visible()) LayerEditDlg->Stop_Triangle_Relocation();
  // A triangle tool whose group the palette does not show still ends here.
  if (core.currentModel->triangleToolMode) core.Edit().Triangle_Tool_Stop();
  if (closeMainPages) MainForm_Close_Pages();
}

// Ends the pages first and then whichever tool is still active. The else chain stops one tool at
// most, with align mode ahead of the object page and that ahead of the toolMode values.
void TDialogsPart::Close_Special_Modules() {
  if (!core.currentModel) return;
  Close_Special_Pages(0);
  if (AvatarDlg) AvatarDlg->DoLeaveForm();
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  int tool = core.currentModel->toolMode;
  // The tools' own stop commands come with their subsystems.
  if (a.alignMode)
    core.Commands().Cm_Align_Start_Stop();
  else if (a.objectPageOpen) {
    // This branch is taken whenever the area says the object page is open, even if the page is
    // gone; the toolMode tests are then not reached.
    if (ObjectDlg) ObjectDlg->Do_Exit();
  } else if (tool >= kToolAdjustLayers && tool <= kToolAdjustScale)
    core.Commands().Cm_Tools_Adjust_Layers_Cancel();
  else if (tool == kToolEditVertices)
    core.Commands().Cm_Tools_Start_Stop_Edit_Vertices();
  else if (tool == kToolBevels || tool == kToolOutlines)
    core.Commands().Cm_BevelTools_Extrude_Now();
  // Close_Special_Pages was called with 0 so that this single pass also picks up requests raised
  // by the avatar page and the tools.
  MainForm_Close_Pages();
}

// Creates the windows that stay for the whole session. A failure is silent and leaves null, which
// the forwarders below and Open_Special_Page test for. Calling it again fills in only what is
// missing.
void TDialogsPart::Open_AlwaysOn_Dialogs() {
  auto Make = [](auto*& global) {
    if (global) return;
    try {
      // Dereferencing the pointer gives a reference type, which has to be stripped before
      // NewWrapper can take it.
      global = NewWrapper<std::remove_reference_t<decltype(*global)>>();
    } catch (...) {
      global = nullptr;
    }
  };
  Make(ButtonPlaceOrigDlg);
  Make(ImportDlg);
  Make(LayerReplacementNamesDlg);
  Make(ToolPaletteDlg);
}

// Asks the page to leave; the object is not deleted here.
void TDialogsPart::Close_CreateUVDlg() {
  if (CreateUVDlg) CreateUVDlg->DoLeaveForm();
}

// Every modeless window goes, the pages before the palette they dock in.
// The add-triangle and UV pages are released too, so no global outlives the core.
void TVexaBase::Close_Modeless_Dialogs() {
  Discard(AvatarDlg);
  Discard(ButtonPlaceOrigDlg);
  // The cameras window can be docked in the Measure window, so it is detached and deleted well
  // before MeasureDlg.
  if (CamerasDlg) CamerasDlg->Set_Parent(nullptr);
  Discard(CamerasDlg);
  Discard(DeleteCloudVertsDlg);
  Discard(DemDlg);
  Discard(ExtrudeStlPlaneDlg);
  Discard(GhostDlg);
  Discard(JoinDlg);
  Discard(ImportDlg);
  Discard(LayerDeleteDlg);
  // The names window may sit inside the name page. It is taken out first so that deleting its host
  // cannot take it along and leave the later Discard with a dead pointer.
  if (LayerNameDlg && LayerReplacementNamesDlg) {
    LayerReplacementNamesDlg->Hide();
    LayerReplacementNamesDlg->Set_Parent(nullptr);
  }
  Discard(LayerNameDlg);
  Discard(LayerReplacementNamesDlg);
  Discard(MakeLakeDlg);
  Discard(MeasureDlg, false);
  Discard(ModifyQuadsDlg);
  Discard(ObjectDlg);
  Discard(OglLightsDlg, false);
  Discard(RotateDlg);
  Discard(ScaleDlg);
  Discard(SlideDlg);
  Discard(SnapDlg);
  Discard(TransferDlg);
  Discard(VertexColorsDlg);
  Discard(AddTriangleDlg);
  Discard(CreateUVDlg);
  Discard(LayerEditDlg);
  Discard(ToolPaletteDlg);
}

// ---- forwarders ------------------------------------------------------------------------------------

TWinControl* TDialogsPart::LayerTreeDlg_Get_Parent() {
  // Copes with having no current model by returning null. The other layer-tree forwarders read
  // currentModel directly and need one to be set.
  if (!core.currentModel || !core.currentModel->layerTreeDlg) return nullptr;
  return core.currentModel->layerTreeDlg->Get_Parent();
}
void TDialogsPart::LayerTreeDlg_Show() {
  if (core.currentModel->layerTreeDlg) core.currentModel->layerTreeDlg->Show();
}
void TDialogsPart::LayerTreeDlg_Hide() {
  if (core.currentModel->layerTreeDlg) core.currentModel->layerTreeDlg->Hide();
}
void TDialogsPart::LayerTreeDlg_Set_Top(int v) {
  if (core.currentModel->layerTreeDlg) core.currentModel->layerTreeDlg->SetTop(v);
}
void TDialogsPart::LayerTreeDlg_Set_Left(int v) {
  if (core.currentModel->layerTreeDlg) core.currentModel->layerTreeDlg->SetLeft(v);
}
void TDialogsPart::LayerTreeDlg_Set_Height(int v) {
  if (core.currentModel->layerTreeDlg) core.currentModel->layerTreeDlg->SetHeight(v);
}
void TDialogsPart::LayerTreeDlg_LayersList_Show() {
  if (core.currentModel->layerTreeDlg) core.currentModel->layerTreeDlg->LayersList_Show();
}
void TDialogsPart::LayerTreeDlg_LayersTree_Hide() {
  if (!core.currentModel->layerTreeDlg) return;
  // The tree button is released along with the tree, so the layer edit page does not show it
  // pressed while the tree is hidden.
  if (LayerEditDlg) LayerEditDlg_Set_ShowTreeView1_Down(0);
  core.currentModel->layerTreeDlg->LayersTree_Hide();
}
// A missing page counts as a hidden group. A result of 1 therefore also proves that LayerEditDlg
// exists, and Close_Special_Pages relies on that for this test and the four after it.
int TDialogsPart::Is_LayerEditDlg_Get_ReduceGroup_Visible() {
  return LayerEditDlg && LayerEditDlg->Get_ReduceGroup_Visible() > 0;
}
int TDialogsPart::Is_LayerEditDlg_Get_TriDeleteGroup_Visible() {
  return LayerEditDlg && LayerEditDlg->Get_TriDeleteGroup_Visible() > 0;
}
int TDialogsPart::Is_LayerEditDlg_Get_TriDivideGroup_Visible() {
  return LayerEditDlg && LayerEditDlg->Get_TriDivideGroup_Visible() > 0;
}
int TDialogsPart::Is_LayerEditDlg_Get_TriFractureGroup_Visible() {
  return LayerEditDlg && LayerEditDlg->Get_TriFractureGroup_Visible() > 0;
}
int TDialogsPart::Is_LayerEditDlg_Get_TriRelocationGroup_Visible() {
  return LayerEditDlg && LayerEditDlg->Get_TriRelocationGroup_Visible() > 0;
}
void TDialogsPart::LayerEditDlg_Set_Total_PET_Edit() {
  if (LayerEditDlg) LayerEditDlg->Set_Total_PET_Edit();
}
void TDialogsPart::LayerEditDlg_Set_ShowTreeView1_Down(int down) {
  if (LayerEditDlg) LayerEditDlg->Set_ShowTreeView1_Down(down);
}
void TDialogsPart::ImportDlg_Show() {
  if (ImportDlg) ImportDlg->Show();
}
void TDialogsPart::ImportDlg_Hide() {
  if (ImportDlg) ImportDlg->Hide();
}
void TDialogsPart::ImportDlg_ResetGadgets() {
  if (ImportDlg) ImportDlg->ResetGadgets();
}
void TDialogsPart::ImportDlg_AssignFont() {
  if (ImportDlg) ImportDlg->AssignFont();
}
void TDialogsPart::ImportDlg_SetImportLabels() {
  if (ImportDlg) ImportDlg->SetImportLabels();
}
namespace {
// A page that asked to close and still exists: the steps before, then it
// goes and its request is cleared. A request for a page already gone stays.
template <class W>
bool Close_Requested(int& request, W*& global, bool detach = true, const std::function<void()>& before = {}) {
  if (!request || !global) return false;
  // Runs while the page still exists, so windows docked in it can be rescued. The default is an
  // empty function, which tests false and is skipped.
  if (before) before();
  global->Hide();
  if constexpr (requires { global->Set_Parent(nullptr); })
    if (detach) global->Set_Parent(nullptr);
  delete global;
  global = nullptr;
  // Cleared only once the page is gone. A request left standing would close the next page of that
  // kind as soon as it was opened.
  request = 0;
  return true;
}
}  // namespace

// Deletes the pages that have asked to close. Pages only raise a request, so the deletion happens
// here and not inside the page's own code. Most lines then reopen a default page.
void TDialogsPart::MainForm_Close_Pages() {
  if (!MainForm) return;
  // The tool palette gets its default page back after most pages.
  auto reopen = [this](bool closed, int kind) {
    // Close_Requested is evaluated as the argument, so the old page is already gone here. For a
    // rotate page with its request set, it is deleted, the request becomes 0, and
    // Open_Special_Page(1) follows; without a request nothing happens.
    if (!closed) return;
    Open_Special_Page(kind);
    core.MainForm_UpdateMenuItems();
  };
  Close_Requested(core.discardLayerEditPage, LayerEditDlg);
  Close_Requested(core.discardElevationPage, DemDlg);
  reopen(Close_Requested(core.Meshops().modifyQuadsDlgCloseRequest, ModifyQuadsDlg), 0);
  reopen(Close_Requested(core.MainWindow().rotateDlgCloseRequest, RotateDlg), 1);
  reopen(Close_Requested(core.MainWindow().scaleDlgCloseRequest, ScaleDlg), 1);
  reopen(Close_Requested(core.MainWindow().joinDlgCloseRequest, JoinDlg), 1);
  reopen(Close_Requested(core.MainWindow().slideDlgCloseRequest, SlideDlg), 1);
  reopen(Close_Requested(core.MainWindow().snapDlgCloseRequest, SnapDlg), 1);
  reopen(Close_Requested(core.MainWindow().ghostDlgCloseRequest, GhostDlg), 1);
  // The lake page returns to the elevation page, type 2, and not to layer editing.
  reopen(Close_Requested(core.MainWindow().makeLakeDlgCloseRequest, MakeLakeDlg), 2);
  reopen(Close_Requested(core.MainWindow().layerNameDlgCloseRequest, LayerNameDlg, true,
                         [] {
                           // The replacement-names window docked in it stays for the next use.
                           if (!LayerReplacementNamesDlg) return;
                           LayerReplacementNamesDlg->Hide();
                           LayerReplacementNamesDlg->Set_Parent(nullptr);
                         }),
         0);
  reopen(Close_Requested(core.MainWindow().transferDlgCloseRequest, TransferDlg), 0);
  reopen(Close_Requested(core.MainWindow().vertexColorsDlgCloseRequest, VertexColorsDlg), 0);
  reopen(Close_Requested(core.MainWindow().deleteCloudVertsDlgCloseRequest, DeleteCloudVertsDlg), 0);
  reopen(Close_Requested(core.MainWindow().layerDeleteDlgCloseRequest, LayerDeleteDlg), 0);
  reopen(Close_Requested(core.MainWindow().objectDlgCloseRequest, ObjectDlg), 0);
  if (Close_Requested(core.MainWindow().avatarDlgCloseRequest, AvatarDlg, true, [this] {
        // Puts the tree back to its usual place and height, undoing what opening the avatar page
        // set, before that page is deleted.
        if (!core.currentModel->layerTreeDlg) return;
        LayerTreeDlg_Set_Top(30);
        LayerTreeDlg_Set_Height(416);
        LayerTreeDlg_LayersTree_Hide();
      })) {
    MainForm->ShowSeqFileName();
    // The surrounding condition has already established that the page closed, hence the plain
    // true.
    reopen(true, 0);
  }
  reopen(Close_Requested(core.MainWindow().extrudeStlPlaneDlgCloseRequest, ExtrudeStlPlaneDlg), 0);
  // Neither undocked nor followed by a default page.
  Close_Requested(core.MainWindow().oglLightsDlgCloseRequest, OglLightsDlg, false);
  reopen(Close_Requested(core.MainWindow().createUVDlgCloseRequest, CreateUVDlg), 1);
  reopen(Close_Requested(core.MainWindow().addTriangleDlgCloseRequest, AddTriangleDlg), 1);
  // The Measure window takes a Cameras window docked in it along.
  if (core.View().measurePageClosed && MeasureDlg && CamerasDlg && CamerasDlg->Get_Parent()) CamerasDlg->DoLeaveForm();
  Close_Requested(core.Render().camerasDlgCloseRequest, CamerasDlg);
  // The flag serves as the close request and is reset by the call. It comes after the cameras line
  // so that a docked cameras window that has asked to close is gone before its host.
  Close_Requested(core.View().measurePageClosed, MeasureDlg, false);
}
void TVexaBase::MainForm_UpdateMenuItems() {
  // Does nothing without a main form, so shared code may call it in a run that has no window.
  if (MainForm) MainForm->UpdateMenuItems();
}
void TDialogsPart::MainForm_SetImportMenuLabels() {
  if (MainForm) MainForm->SetImportMenuLabels();
}
