// The follow-up of every layer paste, and of the mesh counter filling the
// clipboard: the pasted layers become one chunk each, sorted, bounded and
// named, and the work area may take the source's identity.
#include <iterator>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/upcalls.h"
#include "textures/textures_part.h"

void TVexaBase::After_Paste_Layers_From_Clipboard(tag_OBJECT_DATA* source, int targetWasEmpty) {
  tag_OBJECT_DATA* m = currentModel;
  workAreaRecolour = 1;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->outName[0] = 0;
  if (source)
    for (tag_DXF_LAYER* l = source->firstLayer; l; l = l->next)
      if (l->display) l->display = 1;
  upcall::aka_Close_Viewer(*this, 1);
  Put_firstDXF_In_Layers();
  Meshops().Check_For_Quads_After_Read();
  Meshops().SetQuadFaceBlockFlag();
  m->firstDXF = Meshops().Shrink_DXF_Data_Set(m->firstDXF, nullptr, 0);
  if (m->firstDXF) m->firstDXF->prev = nullptr;
  Put_firstDXF_In_Layers();
  Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  Get_Layer_Totals(m->firstDXF);
  Layers().Count_displayLayers();
  Free_layerPtrs();
  Layers().SortLayers(1);
  Set_layerPtrs();
  if (m->layerTreeDlg) Layers().LayerTreeDlg_SetLayersList();
  Model().Remove_Layer_Number_Prefixes();
  Geometry().Calculate_dwgDXF_Min_Max();
  Geometry().Set_objCenterPoint();
  projectionDirty = 1;
  m->displayListsDirty = 1;
  Textures().Fill_OglTextureList();

  if (targetWasEmpty && source) {
    tag_AREA_UI& ui = AreaUi(m);
    ui.areaInputType = AreaUi(source).areaInputType;
    inputType = ui.areaInputType;
    char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
    my_fnsplit(AreaUi(source).areaInputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
               sizeof ext);
    my_fnmerge(inputPath, sizeof inputPath, drive, dir, "temp", ext);
    my_strcpy(ui.areaInputPath, sizeof ui.areaInputPath, inputPath);
    my_strcpy(m->modelFileName, sizeof m->modelFileName, inputPath);
    my_sprintf(inputFolder, sizeof inputFolder, "%s%s", drive, dir);
    my_sprintf(inputFileName, sizeof inputFileName, "temp%s", ext);
    my_strcpy(inputFormatLabel, sizeof inputFormatLabel,
              inputType >= 0 && inputType < int(std::size(Io().typeLabels)) && Io().typeLabels[inputType] ? Io().typeLabels[inputType] : "");
    ui.display2D = 0;
    m->openGLViewShown = useOgl ? 1 : 0;
    upcall::MainForm_SelectDisplayPanel(*this);
    captionPending = 1;
    menusPending = 1;
  }
  m->viewSetupState = targetWasEmpty ? 0 : 1;
  upcall::aka_Open_Viewer(*this);
  upcall::aka_View_3D(*this);
}
