// The spare grid beside the main one: loaded from a grid file, swapped in
// and out with its own view record and camera, and cleared.
#include <algorithm>
#include <utility>

#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/read_keep.h"
#include "layers/layers_part.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"
#include "render/render_settings.h"
#include "terrain/terrain_tools_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {
constexpr int kSpareDefaultKind = kKindSceneryAnimator;

// A spare grid may come from any grid file the read dispatch knows; a
// GeoGratis scan is read as points but also makes a grid.
bool Spare_Kind_Accepted(int kind) {
  if (kind < 0 || kind >= kFileKinds) return false;
  return (Kind_Row(kind).flags & kGridInput) != 0 || kind == kKindGeoGratis;
}

// The current file strings, and the path a Save proposes its name from,
// from the grid's own file and input type; the work area's file too, which
// a switch back to the work area makes current again.
void Spare_File_Strings(TVexaBase& v, const tag_SANM_DATA& g) {
  const char* path = g.filePath;
  char drive[3] = {}, folder[256] = {}, name[256] = {}, ext[256] = {};
  v.inputFolder[0] = v.inputFileName[0] = v.inputFormatLabel[0] = 0;
  my_strcpy(v.inputPath, sizeof v.inputPath, path);
  TVexaBase::tag_AREA_UI& area = v.AreaUi(v.currentModel);
  my_strcpy(area.areaInputPath, sizeof area.areaInputPath, path);
  area.areaInputType = v.set.io.inputType = g.inputType;
  if (path[0] && my_fnsplit(path, drive, sizeof drive, folder, sizeof folder, name, sizeof name, ext, sizeof ext)) {
    my_strcpy(v.inputFolder, sizeof v.inputFolder, drive);
    my_strcat(v.inputFolder, sizeof v.inputFolder, folder);
    my_strcpy(v.inputFileName, sizeof v.inputFileName, name);
    my_strcat(v.inputFileName, sizeof v.inputFileName, ext);
  }
  if (g.inputType >= 0 && g.inputType < kOutputLabelBase && v.Io().typeLabels[g.inputType])
    my_strncpy(v.inputFormatLabel, sizeof v.inputFormatLabel, v.Io().typeLabels[g.inputType], 254);
}
}  // namespace

TTerrainToolsPart::tag_DEM_GRID_VIEWS& TTerrainToolsPart::DemGridViews() {
  const int i = core.Layers().Work_Area_Index(core.currentModel);
  return demGridViews[i < 0 ? 12 : i];
}

void TViewBase::Save_DEM_CameraData() {
  tag_OBJECT_DATA* m = Area();
  const tag_VIEW_CAMERA* c = m->currentCamera;
  if (!c) return;
  double* s = core->TerrainTools().DemGridViews().savedCamera[m->currentGrid == &m->demSpare ? 1 : 0];
  const double values[13] = {c->viewPoint[0],  c->viewPoint[1],  c->viewPoint[2],  c->homeDistance, c->cameraDistance,
                             c->fieldOfView,   c->rotateSpeed,   c->rotateX,       c->rotateY,      c->rotateZ,
                             c->pivotPoint[0], c->pivotPoint[1], c->pivotPoint[2]};
  std::copy(values, values + 13, s);
}

void TViewBase::Restore_DEM_CameraData() {
  tag_OBJECT_DATA* m = Area();
  tag_VIEW_CAMERA* c = m->currentCamera;
  if (!c) return;
  const double* s = core->TerrainTools().DemGridViews().savedCamera[m->currentGrid == &m->demSpare ? 1 : 0];
  c->viewPoint[0] = s[0], c->viewPoint[1] = s[1], c->viewPoint[2] = s[2];
  c->homeDistance = s[3], c->cameraDistance = s[4], c->fieldOfView = s[5], c->rotateSpeed = s[6];
  c->rotateX = s[7], c->rotateY = s[8], c->rotateZ = s[9];
  // Drawing the grid takes the view point from the pivot again: the pivot
  // left by the other grid would move this grid's view off its own.
  c->pivotPoint[0] = s[10], c->pivotPoint[1] = s[11], c->pivotPoint[2] = s[12];
  core->Display_Camera_Settings();
}

namespace {
// Makes `grid` current with its own view record.
void Spare_Make_Current(TVexaBase& v, tag_OBJECT_DATA* m, tag_SANM_DATA* grid) {
  if (m->currentGrid == grid) return;
  m->currentGrid = grid;
  std::swap(m->demViewRecord, v.TerrainTools().DemGridViews().otherView);
  m->demView = &m->demViewRecord;
}
}  // namespace

void TViewBase::Load_Spare_DEM() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (m->demSpare.heights || !m->currentGrid) return;
  Save_DEM_CameraData();
  tag_DXF_DATA* mainFirst = m->firstDXF;
  tag_DXF_LAYER* lastBefore = m->lastLayer;
  Spare_Make_Current(*v, m, &m->demSpare);
  m->demViewRecord = tag_DEM_VIEW{};
  m->firstDXF = nullptr;
  const int inputType = v->set.io.inputType, kind = v->importFileKind;
  if (!Spare_Kind_Accepted(v->importFileKind)) v->importFileKind = kSpareDefaultKind;
  v->errorCount = 0;
  {
    const auto grid = Keep_For(m->demActive);
    const auto keepsArea = Switch_For(readKeepsWorkArea, 1);
    v->Io().Do_Master_Read();
  }
  if (!m->firstDXF || !Spare_Kind_Accepted(v->importFileKind) || !m->demSpare.heights) ++v->errorCount;
  if (v->errorCount == 0) {
    v->SetCursor_ScreenBusy();
    if (m->demActive == 2) v->View().MainForm_Hide_demScrollbars();
    Allocate_demMap_saLive();
  }
  if (v->errorCount == 0) {
    m->demSpare.inputType = v->set.io.inputType;
    m->firstDXF = m->demSpare.proxyChunk;
    m->openGLViewShown = m->demActive == 1 && v->openGLStarted ? v->set.render.useOgl : 0;
    v->AreaUi(m).display2D = m->demActive == 2;
    v->MainWindow().MainForm_SelectDisplayPanel();
    m->viewOpen = 0;
    m->viewSetupState = 0;
    View_3D();
    v->TerrainTools().Draw_DEM_Region();
    Save_DEM_CameraData();
    v->TerrainTools().DemDlg_ShowDemName(1);
  } else {
    // The main grid's file stays the current one, whatever was chosen.
    v->importFileKind = kind;
    v->set.io.inputType = inputType;
    Spare_File_Strings(*v, m->demMain);
    // What a model file's reader added goes again; the spare's own proxy
    // goes with the spare grid.
    for (tag_DXF_DATA* c = m->firstDXF; c;) {
      tag_DXF_DATA* next = c->next;
      if (c != m->demSpare.proxyChunk) v->Storage().Free_DXF_Data(c);
      c = next;
    }
    for (tag_DXF_LAYER* l = lastBefore ? lastBefore->next : m->firstLayer; l;) {
      tag_DXF_LAYER* next = l->next;
      if (l != m->demSpare.proxyLayer) v->Layers().Free_One_Layer(l, kDeleteLayerNode);
      l = next;
    }
    Spare_Make_Current(*v, m, &m->demMain);
    m->firstDXF = mainFirst;
    v->TerrainFormats().aka_Free_SANM_Data(&m->demSpare);
    Restore_DEM_CameraData();
    v->errorCount = 0;
    v->viewAbort = 0;
    v->Geometry().Calculate_dwgDXF_Min_Max();
    v->TerrainTools().Draw_DEM_Region();
    v->TerrainTools().DemDlg_ShowDemName(0);
  }
  v->errorCount = 0;
  v->viewAbort = 0;
  v->SetCursor_ScreenDefault();
}

void TViewBase::Clear_Spare_DEM() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!m->demSpare.heights) return;
  v->SetCursor_ScreenBusy();
  if (m->demActive == 2) v->View().MainForm_Hide_demScrollbars();
  v->set.view.drawingSuspended = 1;
  Spare_Make_Current(*v, m, &m->demMain);
  m->firstDXF = m->demMain.proxyChunk;
  Restore_DEM_CameraData();
  v->Geometry().Calculate_dwgDXF_Min_Max();
  Spare_File_Strings(*v, m->demMain);
  // Freeing the spare's proxy must not cut the main grid's chunk list.
  if (m->demSpare.proxyChunk) m->demSpare.proxyChunk->next = m->demSpare.proxyChunk->prev = nullptr;
  {
    const auto grid = Keep_For(m->demActive);
    v->TerrainFormats().aka_Free_SANM_Data(&m->demSpare);
  }
  v->set.view.drawingSuspended = 0;
  v->TerrainTools().Draw_DEM_Region();
  v->TerrainTools().DemDlg_ShowDemName(0);
  v->SetCursor_ScreenDefault();
}

void TViewBase::Swap_DEM() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!m->demSpare.heights) return;
  if (m->demActive == 2) v->View().MainForm_Hide_demScrollbars();
  v->set.view.drawingSuspended = 1;
  Save_DEM_CameraData();
  const bool toSpare = m->currentGrid == &m->demMain;
  Spare_Make_Current(*v, m, toSpare ? &m->demSpare : &m->demMain);
  v->TerrainTools().DemDlg_ShowDemName(toSpare ? 1 : 0);
  Restore_DEM_CameraData();
  m->firstDXF = m->currentGrid->proxyChunk;
  v->Geometry().Calculate_dwgDXF_Min_Max();
  Spare_File_Strings(*v, *m->currentGrid);
  m->saveName[0] = 0;
  v->set.view.drawingSuspended = 0;
  v->TerrainTools().Draw_DEM_Region();
}
