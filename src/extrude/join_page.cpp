// The work of the Join Polylines page: two of the closed outlines shown at a
// time (red and blue), stepped through, joined into one, filled with faces
// and saved as DXF polylines; extrude mode extrudes them when the page closes.
#include <utility>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "layers/layers_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
constexpr int kOutlinePolylines = 3;  // dxfToDxfMode: outlines are written as DXF polylines

tag_DXF_DATA* Listed(tag_OBJECT_DATA* m, int i) {
  return m->joinDXF && i >= 0 && i < m->joinDXFCount ? m->joinDXF[i] : nullptr;
}

int Position_Of(tag_OBJECT_DATA* m, tag_DXF_DATA* c) {
  for (int i = 0; c && m->joinDXF && i < m->joinDXFCount; ++i)
    if (m->joinDXF[i] == c) return i;
  return -1;
}


// A chunk of the main list holding a one-step upper profile on "Bevel_U".
bool Add_Upper_Profile(TVexaBase& v, double height) {
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
  if (!c) return false;
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Bevel_U");
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName);
  if (!layer) {
    ++v.errorCount;
    return false;
  }
  layer->used = layer->display = 1;
  c->layer = layer;
  c->vertexCount = 2;
  c->edgeCount = 1;
  v.Storage().Alloc_Vertexs(c);
  if (v.errorCount == 0) v.Storage().Alloc_Edges(c);
  if (v.errorCount) return false;
  Get_Vertex(c->vertexs, 1)->y = height;
  tag_EDGE* e = Get_Edge(c->edges, 0);
  e->startVertex = 0;
  e->endVertex = 1;
  return true;
}
}  // namespace

void TExtrudePart::JoinDlg_Setup() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.errorCount = 0;
  core.viewAbort = 0;
  m->ExtrudeMode = m->JoinRefresh = m->FaceRequest = 0;
  m->RedIndex = 0;
  m->joinChunk1 = Listed(m, 0);
  if (m->joinDXFCount > 1) {
    m->BlueIndex = 1;
    m->joinChunk2 = Listed(m, 1);
  } else {
    m->BlueIndex = 0;
    m->joinChunk2 = nullptr;
  }
  m->joinMode = 1;
  core.View().Draw_Mesh();
}

namespace {
// One colour's index moves a step, never onto the other colour's, wrapping
// at the ends of the list; nothing while fewer than two outlines are listed.
void Join_Step(TVexaBase& v, int32_t& index, int other, int by) {
  tag_OBJECT_DATA* m = v.currentModel;
  const int n = m->joinDXFCount;
  if (!m->joinDXF || n < 2) return;
  index += by;
  if (index == other) index += by;
  if (index >= n) index = other == 0 ? 1 : 0;
  if (index < 0) index = other == n - 1 ? n - 2 : n - 1;
  m->JoinRefresh = 1;
  v.Extrude().JoinDlg_ShowPolygons();
}
}  // namespace

void TExtrudePart::JoinDlg_RedUp() { Join_Step(core, core.currentModel->RedIndex, core.currentModel->BlueIndex, 1); }
void TExtrudePart::JoinDlg_RedDown() { Join_Step(core, core.currentModel->RedIndex, core.currentModel->BlueIndex, -1); }
void TExtrudePart::JoinDlg_BlueUp() { Join_Step(core, core.currentModel->BlueIndex, core.currentModel->RedIndex, 1); }
void TExtrudePart::JoinDlg_BlueDown() {
  Join_Step(core, core.currentModel->BlueIndex, core.currentModel->RedIndex, -1);
}

void TExtrudePart::JoinDlg_ReplaceDXF(int blue) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pickedChunk || !m->joinDXF || (blue && m->joinDXFCount < 2)) return;
  const int at = Position_Of(m, m->pickedChunk);
  if (at >= 0) (blue ? m->BlueIndex : m->RedIndex) = at;
  m->JoinRefresh = 1;
  JoinDlg_ShowPolygons();
}

void TExtrudePart::JoinDlg_Join() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->joinDXF || m->joinDXFCount < 2) return;
  int joined = core.Edit().Join_Closed_Polylines(m->joinChunk1, m->joinChunk2, 0);
  if (!joined) {
    // The other way round: the former red outline goes into the blue one.
    std::swap(m->joinChunk1, m->joinChunk2);
    std::swap(m->RedIndex, m->BlueIndex);
    if (Listed(m, m->RedIndex)) m->joinDXF[m->RedIndex] = m->joinChunk1;
    if (Listed(m, m->BlueIndex)) m->joinDXF[m->BlueIndex] = m->joinChunk2;
    joined = core.Edit().Join_Closed_Polylines(m->joinChunk1, m->joinChunk2, 0);
  }
  if (joined) {
    // The blue chunk is gone: nothing may keep pointing at it.
    m->joinChunk2 = nullptr;
    core.Storage().Free_joinDXF();
    core.Storage().Alloc_joinDXF();
    if (m->joinDXFCount < 2) {
      m->RedIndex = m->BlueIndex = 0;
    } else {
      const int at = Position_Of(m, m->joinChunk1);
      if (at >= 0) m->RedIndex = at;
      m->BlueIndex = m->RedIndex + 1;
      if (m->BlueIndex >= m->joinDXFCount) m->BlueIndex = m->RedIndex == 0 ? 1 : 0;
    }
    m->JoinRefresh = 1;
  }
  if (m->joinDXFCount == 0) ++m->JoinEmptied;
  JoinDlg_ShowPolygons();
}

void TExtrudePart::JoinDlg_FaceRed() {
  core.currentModel->FaceWhich = 0;
  core.currentModel->FaceRequest = 2;
  JoinDlg_ShowPolygons();
}

void TExtrudePart::JoinDlg_FaceBlue() {
  core.currentModel->FaceWhich = 1;
  core.currentModel->FaceRequest = 2;
  JoinDlg_ShowPolygons();
}

void TExtrudePart::JoinDlg_FaceAll() {
  tag_OBJECT_DATA* m = core.currentModel;
  m->FaceWhich = m->joinDXFCount == 1 ? 0 : 2;
  m->FaceRequest = 2;
  JoinDlg_ShowPolygons();
}

void TExtrudePart::JoinDlg_ShowPolygons() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.SetCursor_ScreenBusy();
  if (m->FaceRequest && m->joinDXF) {
    if (m->FaceRequest == 2) {
      int result = 0;
      if (m->FaceWhich == 0) {
        result = core.Edit().Divide_Polygon(m->joinChunk1);
      } else if (m->FaceWhich == 1) {
        result = core.Edit().Divide_Polygon(m->joinChunk2);
      } else {
        for (int i = 0; i < m->joinDXFCount; ++i) {
          m->joinChunk1 = m->joinDXF[i];
          if (core.Edit().Divide_Polygon(m->joinChunk1))
            core.View().Draw_Mesh();
          else
            m->joinChunk1->entityType = 0;  // it leaves the list
        }
        core.View().Draw_Mesh();
        core.Storage().Free_joinDXF();
        core.Storage().Alloc_joinDXF();
      }
      if (result) {
        core.Storage().Free_joinDXF();
        core.Storage().Alloc_joinDXF();
        if (m->joinDXFCount > 1) {
          int32_t& faced = m->FaceWhich == 1 ? m->BlueIndex : m->RedIndex;
          if (faced > m->joinDXFCount - 1) faced = m->joinDXFCount - 1;
          if (m->RedIndex == m->BlueIndex) ++m->BlueIndex;
          if (m->BlueIndex >= m->joinDXFCount) m->BlueIndex = m->RedIndex == 0 ? 1 : 0;
        } else {
          m->RedIndex = m->BlueIndex = 0;
        }
        m->JoinRefresh = 1;
      }
      if (m->joinDXFCount == 0) ++m->JoinEmptied;
    }
    m->FaceRequest = 0;
  }
  if (m->JoinRefresh && m->joinDXFCount > 0) {
    m->joinChunk1 = Listed(m, m->RedIndex);
    m->joinChunk2 = m->joinDXFCount > 1 ? Listed(m, m->BlueIndex) : nullptr;
    core.View().Draw_Mesh();
  }
  m->JoinRefresh = 0;
  if (m->JoinEmptied) {
    m->JoinEmptied = 0;
    if (m->joinDXFCount == 0) m->joinChunk1 = m->joinChunk2 = nullptr;
    if (m->joinDXFCount == 1) m->joinChunk2 = nullptr;
    core.View().Draw_Mesh();
    if (m->joinDXFCount == 0 &&
        core.aka_MessageBox("Activate Extrude Mode?", "Extrude Mode", MB_YESNO | MB_ICONQUESTION) == IDYES) {
      core.Storage().Free_joinDXF();
      m->ExtrudeMode = 1;
    }
  }
  core.SetCursor_ScreenDefault();
}

void TExtrudePart::JoinDlg_SavePolylines() {
  tag_OBJECT_DATA* m = core.currentModel;
  TKeepValues kept;
  kept.Set(m->dxfToDxfMode, kOutlinePolylines);
  core.Io().Do_Save_Other_Files();
}

void TExtrudePart::JoinDlg_Close() {
  tag_OBJECT_DATA* m = core.currentModel;
  m->joinMode = 0;
  m->displayListsDirty = 1;
  if (m->ExtrudeMode == 1) {
    core.Geometry().Calculate_dwgDXF_Min_Max();
    if (Add_Upper_Profile(core, 0.05 * (m->modelMax[1] - m->modelMin[1])) && core.errorCount == 0) {
      aka_StripPolygonsToOutline();
      aka_Perform_Extrusion();
      core.View().aka_Close_Viewer(0);
      core.View().aka_Open_Viewer();
      core.View().aka_View_3D();
    } else {
      core.View().Draw_Mesh();
    }
  } else {
    core.View().Draw_Mesh();
  }
  core.Storage().Get_Layer_Totals(m->firstDXF);
}

// ---- New Model ---------------------------------------------------------------------------------

void TExtrudePart::Setup_Freehand() {
  tag_OBJECT_DATA* m = core.currentModel;
  struct Line {
    const char* layer;
    double x, y;
  };
  for (const Line& line : {Line{"FREEHAND", 100, 0}, Line{"Bevel_U", 0, 10}}) {
    if (tag_DXF_DATA* c = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr)) {
      my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, line.layer);
      if (tag_DXF_LAYER* layer = core.Layers().Find_Layer(kLayerByName)) {
        c->layer = layer;
        layer->used = layer->display = 1;
        c->vertexCount = 2;
        c->edgeCount = 1;
        core.Storage().Alloc_Vertexs(c);
        if (core.errorCount == 0) core.Storage().Alloc_Edges(c);
        if (core.errorCount == 0) {
          tag_FVECTOR* p = Get_Vertex(c->vertexs, 1);
          p->x = line.x;
          p->y = line.y;
          tag_EDGE* e = Get_Edge(c->edges, 0);
          e->startVertex = 0;
          e->endVertex = 1;
        }
      }
    }
    if (core.errorCount) break;
  }
  if (core.errorCount) {
    core.Model().Clear_Memory();
    core.errorCount = 0;
    core.viewAbort = 0;
    return;
  }
  core.set.io.inputType = 0;
  core.importFileKind = 0;
  m->dxfToDxfMode = 0;
  m->dxfExtrude = 1;
  my_strcpy(m->modelFileName, sizeof m->modelFileName, "Freehand");
  core.inputFolder[0] = core.inputFileName[0] = 0;
  my_strcpy(core.inputFormatLabel, sizeof core.inputFormatLabel, "Freehand");
  core.Model().After_Read_Setup();
}
