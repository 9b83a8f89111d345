// The "Align" menu: the flip-polygons mode and its preset, reverse and
// display switches; "Convert 3D To 2D"; and what the mesh tools ask and say:
// the status line they are given, the quad questions and the division of
// oversized meshes before a write.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "io/iotypes.h"
#include "layers/layer_pages.h"
#include "meshops/convert_3d_2d.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/mystring.h"
#include "model/records.h"
#include "ui/wrappers.h"
#include "model/upcalls.h"

// Carries out the Align and 3D-to-2D menu commands and holds the questions and refusals around
// quad conversion and mesh division. A command passes Cm_Gate first, then checks the state of the
// model and pages before it calls the tool. Align_Commands_Allowed is the shared test for preset,
// reverse and the display refreshes, so these act only while the mode switched by
// Cm_Align_Start_Stop is on. Status_Line hands a tool a plain function with the core as its
// context, so the core must outlive the returned record.
TToolStatus Status_Line(TVexaBase& core) {
  return {[](void* c, const char* text) { static_cast<TVexaBase*>(c)->SetStatusbarText(text); }, &core};
}

// Reads the current model without a null test, so a work area must be current. Cm_Align_Start_Stop
// repeats most of these conditions but not `alignMode`, which it is about to change; a condition
// added here may be needed there too.
bool TMeshopsPart::Align_Commands_Allowed() {
  const tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  return m->firstDXF && m->toolMode == kToolNone && !a.objectPageOpen && !a.surfaceExtrudeOpen && !m->joinDXF &&
         !m->demActive && a.alignMode && !m->triangleToolMode && !a.polygonReduceActive;
}

void TCommandsPart::Cm_Align_Start_Stop() {
  if (!Cm_Gate(kCmd_Align_Start_Stop)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Other modules are closed only on the way into the mode, and before the test below, which reads
  // page flags that an open module may hold.
  if (!core.AreaUi().alignMode) core.Dialogs().Close_Special_Modules();
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (m->firstDXF && m->toolMode == kToolNone && !a.objectPageOpen && !a.surfaceExtrudeOpen && !m->joinDXF &&
      !m->demActive && !a.polygonReduceActive) {
    // The pick is dropped in both directions, so no face chosen before the switch carries over.
    m->pickedChunk = nullptr;
    m->pickedFace = -1;
    if (a.alignMode) {
      // Leaving frees the two work lists that entering allocates; the pairs have to stay matched.
      core.Free_alignFaceList();
      core.Free_alignEdgeConnectList();
      a.alignMode = 0;
      m->alignLayer = nullptr;
      m->displayListsDirty = 1;
      if (LayerEditDlg) LayerEditDlg->ClearAlignComboBox();
      upcall::Draw_Mesh(core);
    } else {
      a.alignMode = 1;
      m->displayListsDirty = 1;
      // The layer is chosen before the palette is filled, and the palette may not exist at all.
      m->alignLayer = Page_Start_Layer(core, m->alignLayer, Page_Takes_Used);
      if (LayerEditDlg) {
        LayerEditDlg->SetAlignComboBox();
        LayerEditDlg->SetAlignEdits();
      }
      core.Meshops().Alloc_alignFaceList();
      core.Meshops().Alloc_alignEdgeConnectList();
      upcall::Render_View(core);
    }
  }
  // Read again because the block above may have switched the mode either way or left it alone; the
  // page opens only if the mode is on now.
  if (core.AreaUi().alignMode) core.Dialogs().Open_Special_Page(0);
  core.MainForm_UpdateMenuItems();
}

// Puts the question, then aligns either the whole model or the selected layer. Only the
// selected-layer run is given the status line.
void TMeshopsPart::Align_Preset(const char* question, bool all) {
  if (!Align_Commands_Allowed()) return;
  // Unattended runs take the question as answered Yes.
  if (!core.unattendedRun && core.aka_MessageBox(question, "Surface Normals", MB_YESNO | MB_ICONQUESTION) == IDNO)
    return;
  // Cleared so that an earlier error or abort does not count against this run, and again
  // afterwards so that this run's do not reach the next command.
  core.errorCount = core.viewAbort = 0;
  if (all)
    core.Geometry().Align_All_DXF_Data();
  else
    Align_Selected_DXF_Data(Status_Line(core));
  core.errorCount = core.viewAbort = 0;
  core.currentModel->displayListsDirty = 1;
  upcall::Render_View(core);
}

void TCommandsPart::Cm_Align_Preset_All() {
  if (Cm_Gate(kCmd_Align_Preset_All)) core.Meshops().Align_Preset("Preset surface normals for all layers?", true);
}

void TCommandsPart::Cm_Align_Preset_Selected() {
  if (Cm_Gate(kCmd_Align_Preset_Selected))
    core.Meshops().Align_Preset("Preset surface normals for selected layer?", false);
}

void TCommandsPart::Cm_Align_Reverse() {
  // Unlike the presets, this turns the faces without asking first.
  if (!Cm_Gate(kCmd_Align_Reverse) || !core.Meshops().Align_Commands_Allowed()) return;
  core.Meshops().Align_Reverse_Selected();
  core.currentModel->displayListsDirty = 1;
  upcall::Render_View(core);
}

void TCommandsPart::Cm_Align_Show_All_Layers() {
  if (!Cm_Gate(kCmd_Align_Show_All_Layers)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // The switch flips even while the align mode is off, and the new value then applies when the
  // mode starts; only the palette and view refresh depend on the mode.
  m->alignShowAllLayers = !m->alignShowAllLayers;
  if (core.Meshops().Align_Commands_Allowed()) {
    if (LayerEditDlg) LayerEditDlg->SetAlignEdits();
    m->displayListsDirty = 1;
    upcall::Render_View(core);
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Align_Flip_One_Surface_Normal() {
  if (!Cm_Gate(kCmd_Align_Flip_One_Surface_Normal)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Kept outside the mode in the same way, but changing it needs no redraw.
  m->alignFlipOne = !m->alignFlipOne;
  if (core.Meshops().Align_Commands_Allowed() && LayerEditDlg) LayerEditDlg->SetAlignEdits();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Convert_3D_To_2D() {
  if (!Cm_Gate(kCmd_Convert_3D_To_2D)) return;
  // The question says which layers go with the rest of the model unconverted.
  std::string question = "Do you want to convert the current 3D view to 2D outlines for each layer?", left;
  if (Layers_Left_Out_Of_Outlines(core.currentModel, &left)) question += "\n\n" + left;
  // The idle test comes first, so no question appears while a mesh tool is busy. The tool gets the
  // closing of modules as a function to call, since it opens and closes no dialogs itself.
  if (core.ToolCommands().Mesh_Tools_Idle() &&
      core.aka_MessageBox(question.c_str(), "Convert 3D To 2D", MB_YESNO | MB_ICONQUESTION) == IDYES)
    core.Meshops().Convert_3D_To_2D(
        {[](TVexaBase& c) { c.Dialogs().Close_Special_Modules(); }, Status_Line(core)});
  core.MainForm_UpdateMenuItems();
}

// ---- the quad questions ------------------------------------------------------------------------

bool TMeshopsPart::Confirm_Quads(bool make, int oneLayer, tag_DXF_LAYER* layer) {
  // Four separate settings, by direction and by scope, so silencing one question leaves the other
  // three active.
  const char* title = make ? "Triangles to Quads" : "Quads to Triangles";
  // Ticking "Do NOT display this message again" stops the question.
  int32_t* setting = make ? (oneLayer ? &core.set.tools.makeQuadsOneMsg : &core.set.tools.makeQuadsAllMsg)
                          : (oneLayer ? &core.set.tools.deleteQuadsOneMsg : &core.set.tools.deleteQuadsAllMsg);
  char text[160];
  // One layer asked for but none given returns true without a question, leaving the null layer to
  // the caller. A long layer name is cut to fit `text`.
  if (!oneLayer)
    my_strcpy(text, sizeof text,
              make ? "Combine triangles into quads on all layers?" : "Divide quads into triangles on all layers?");
  else if (layer)
    std::snprintf(text, sizeof text, make ? "Combine triangles into quads on layer\n%s"
                                          : "Divide quads into triangles on layer\n%s", layer->name);
  else
    return true;
  return core.Ask_Unless_Silenced(text, title, *setting);
}

// ---- oversized meshes before a write -----------------------------------------------------------

namespace {
// A run that may not ask says which mesh is too large, by how much, and for
// which file.
void Refuse_Oversized(TVexaBase& core, const tag_DXF_DATA* c, const TSplitLimits& lim) {
  std::vector<std::string> parts;
  const std::pair<int64_t, const char*> limits[3] = {
      {lim.vertices, "vertices"}, {lim.edges, "edges"}, {lim.faces, "faces"}};
  // A limit of zero or less means no limit and is left out of the message.
  for (const auto& [limit, what] : limits)
    if (limit > 0) parts.push_back(std::to_string(limit) + " " + what);
  std::string most;
  // Joins the parts as a sentence would: three become "A, B and C", two become "A and B", and one
  // stands alone.
  for (size_t k = 0; k < parts.size(); ++k)
    most += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
  char text[1024] = {};
  my_sprintf(text, sizeof text,
             "%s\nToo many vertices, edges or faces for this format.\nLayer %s has %lld vertices, %lld edges and "
             "%lld faces in one mesh; a mesh of this format holds at most %s.\nNothing was written.",
             core.outputPath, c->layer ? c->layer->name : "", (long long)c->vertexCount, (long long)c->edgeCount,
             (long long)c->faceCount, most.c_str());
  core.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
}
}  // namespace

void TMeshopsPart::Check_Split_DXF_Data(tag_DXF_DATA* firstChunk) {
  // Only the head of the model's own list is checked; a call with any other chunk returns without
  // dividing or raising an error.
  if (!firstChunk || firstChunk != core.currentModel->firstDXF) return;
  const TSplitLimits limits = Split_Limits();
  const tag_DXF_DATA* oversized = First_Oversized_Chunk(limits);
  if (!oversized) return;
  if (!core.set.tools.splitWithoutPrompt) {
    // A quiet run cannot be asked, so it reports the first oversized mesh and raises the error
    // counter, as a declined question does below. With `splitWithoutPrompt` set, both are skipped
    // and the division starts at once.
    if (core.quietMode) {
      Refuse_Oversized(core, oversized, limits);
      ++core.errorCount;
      return;
    }
    const char* question = core.exportFileKind == kKindDxf
                               ? "Too many vertices for a DXF Polyface.\nSome programs may not be able to "
                                 "read the file\nDivide all layers?"
                               : "Too many vertices, edges or faces\n\nDivide all layers?";
    if (core.aka_MessageBox(question, "Write File", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      ++core.errorCount;
      return;
    }
  }
  core.Dialogs().aka_UpdateWindow();
  // Any outcome but 0 means that a chunk stopped the division. The error counter is already raised
  // by then, so only the message is added here.
  if (Divide_Oversized_Chunks(limits) != 0)
    core.aka_MessageBox("Can not divide object due to error", "Write File", MB_ICONINFORMATION);
}
