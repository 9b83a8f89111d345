// The follow-up of every layer paste, and of the mesh counter filling the
// clipboard: the pasted layers become one chunk each, sorted, bounded and
// named, and the work area may take the source's identity.
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "model/upcalls.h"
#include "render/render_settings.h"
#include "textures/textures_part.h"

// Runs in a fixed order: the viewer is closed first, the chunk list is rebuilt, then bounds,
// totals, layer order and names are derived from the new list, and the viewer opens again last.
// `source` may be null; the steps that read it are then skipped.
void TLayersPart::After_Paste_Layers_From_Clipboard(tag_OBJECT_DATA* source, int targetWasEmpty) {
  tag_OBJECT_DATA* m = core.currentModel;
  upcall::Mark_WorkArea_Recolour(core);
  // The layers the paste numbered: their output names hold their own.
  std::vector<std::pair<const tag_DXF_LAYER*, std::string>> numbered;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    // Copies the text, because the next statement empties `outName`. A layer named "Wall_1" with
    // output name "Wall" is kept; one whose two names match is not.
    if (l->outName[0] && std::strcmp(l->outName, l->name) != 0) numbered.emplace_back(l, l->outName);
    l->outName[0] = 0;
  }
  if (source)
    for (tag_DXF_LAYER* l = source->firstLayer; l; l = l->next)
      if (l->display) l->display = 1;
  // Must come before the chunk list is replaced below.
  upcall::aka_Close_Viewer(core, 1);
  core.Storage().Put_firstDXF_In_Layers();
  core.Meshops().Check_For_Quads_After_Read();
  core.Meshops().SetQuadFaceBlockFlag();
  // Returns the head of the resulting list, which may be null, so the layers' first chunks are set
  // again afterwards.
  m->firstDXF = core.Meshops().Shrink_DXF_Data_Set(m->firstDXF, nullptr, 0);
  if (m->firstDXF) m->firstDXF->prev = nullptr;
  core.Storage().Put_firstDXF_In_Layers();
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.Layers().Count_displayLayers();
  core.Storage().Free_layerPtrs();
  core.Layers().SortLayers(kSortShowUsed);
  core.Storage().Set_layerPtrs();
  if (m->layerTreeDlg) LayerTreeDlg_SetLayersList();
  // `numbered` holds raw layer pointers, so no step between its filling and this call may free a
  // layer.
  core.Model().Take_Back_Layer_Numbers(numbered);
  core.Geometry().Calculate_dwgDXF_Min_Max();
  core.Geometry().Set_objCenterPoint();
  core.projectionDirty = 1;
  m->displayListsDirty = 1;
  core.Textures().Fill_OglTextureList();

  if (targetWasEmpty && source) {
    TVexaBase::tag_AREA_UI& ui = core.AreaUi(m);
    ui.areaInputType = core.AreaUi(source).areaInputType;
    core.set.io.inputType = ui.areaInputType;
    char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
    my_fnsplit(core.AreaUi(source).areaInputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
               sizeof ext);
    // Only the file name changes: a source file house.dxf gives temp.dxf here, with drive, folder
    // and extension kept.
    my_fnmerge(core.inputPath, sizeof core.inputPath, drive, dir, "temp", ext);
    my_strcpy(ui.areaInputPath, sizeof ui.areaInputPath, core.inputPath);
    my_strcpy(m->modelFileName, sizeof m->modelFileName, core.inputPath);
    my_sprintf(core.inputFolder, sizeof core.inputFolder, "%s%s", drive, dir);
    my_sprintf(core.inputFileName, sizeof core.inputFileName, "temp%s", ext);
    // The type indexes the label table, so a negative or too large value, or an entry without
    // text, gives an empty label.
    my_strcpy(core.inputFormatLabel, sizeof core.inputFormatLabel,
              core.set.io.inputType >= 0 && core.set.io.inputType < int(std::size(core.Io().typeLabels)) &&
                      core.Io().typeLabels[core.set.io.inputType]
                  ? core.Io().typeLabels[core.set.io.inputType]
                  : "");
    ui.display2D = 0;
    m->openGLViewShown = core.set.render.useOgl ? 1 : 0;
    upcall::MainForm_SelectDisplayPanel(core);
    core.captionPending = 1;
    core.menusPending = 1;
  }
  // Set before the viewer opens: 0 for a target that was empty, 1 for one that already held a
  // model.
  m->viewSetupState = targetWasEmpty ? 0 : 1;
  upcall::aka_Open_Viewer(core);
  upcall::aka_View_3D(core);
}
