// The protocol between the selection dialog and the model: temporary copies
// of the selection flags, the dialog's list positions, and the conversion of
// a DXF drawing read as entities into a 3D model.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

void TModelPart::Set_Select_Indexes() {
  tag_OBJECT_DATA* m = core.currentModel;
  switch (selectKind) {
    case 4: m->selectTotal = m->layerCount; break;
    case 5: m->selectTotal = m->blockCount; break;
    case 6: m->selectTotal = m->lineTypeCount; break;
    case 7: m->selectTotal = m->styleCount; break;
    case 8: m->selectTotal = 238; break;
    case 9: m->selectTotal = m->colorLayerCount; break;
    default: break;
  }
  m->selectPageSize = selectKind == 8 ? 10 : 20;
  m->selectTop = 0;
  m->selectBottom = (m->selectTotal < m->selectPageSize ? m->selectTotal : m->selectPageSize) - 1;
  if (selectKind == 8) {
    ++m->selectTop;
    ++m->selectBottom;
  }
  Move_Select_Main_Temp(1, m->selectTop, m->selectTotal - 1);
}

namespace {
// Entry i of a table whose count is `count`, or null past its end.
template <class T>
T* entry(T** table, int count, int i) {
  return (table && i >= 0 && i < count) ? table[i] : nullptr;
}
template <class A, class B>
void move(int direction, A& flag, B& temp) {
  if (direction == 1)
    temp = static_cast<B>(flag);
  else
    flag = static_cast<A>(temp);
}
}  // namespace

void TModelPart::Move_Select_Main_Temp(int direction, int first, int last) {
  tag_OBJECT_DATA* m = core.currentModel;
  for (int i = first; i <= last; ++i) {
    switch (selectKind) {
      case 4:
        if (tag_DXF_LAYER* l = entry(m->layerPtrs, m->layerPtrsCount, i)) move(direction, l->display, l->tempSelected);
        break;
      case 5:
        if (tag_DXF_BLOCK* b = entry(m->blockPtrs, m->blockCount, i)) move(direction, b->selected, b->tempSelected);
        break;
      case 6:
        if (tag_DXF_LTYPE* t = entry(m->lineTypePtrs, m->lineTypeCount, i))
          move(direction, t->selected, t->tempSelected);
        break;
      case 7:
        if (tag_DXF_STYLE* s = entry(m->stylePtrs, m->styleCount, i)) move(direction, s->selected, s->tempSelected);
        break;
      case 9:
        if (tag_DXF_LAYER* l = entry(m->colorLayerPtrs, m->colorLayerPtrsSize, i))
          move(direction, l->colorSelected, l->tempSelected);
        break;
      default: return;
    }
  }
}

void TModelPart::SelectLayers() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->includedLayerCount == 0) return;
  selectKind = 4;
  if (core.Dialogs().Do_LayersDlg() > 0) {
    if (m->layerTreeDlg) core.Layers().LayerTreeDlg_SetLayersList();
    if (m->toolMode == kToolAdjustLayers || m->triangleToolMode)
      upcall::aka_Draw_Surfaces(core);
    else if (m->demActive)
      upcall::Draw_DEM(core);
    else
      upcall::Draw_Mesh(core);
  }
  selectKind = 0;
}

void TModelPart::Convert_Special_DXF() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.SetCursor_ScreenBusy();
  core.Display_InMsg1("Converting DXF to 3D Object");
  core.errorCount = 0;
  core.viewAbort = 0;
  core.Storage().Blank_DXF_Common();
  core.aka_Clear_DXF_Header_Table();
  core.Storage().Free_DXF_LType();
  core.Storage().Free_DXF_Style();
  core.Storage().Free_layerPtrs();
  core.Storage().Free_blockPtrs();
  core.Storage().Free_ltypePtrs();
  core.Storage().Free_stylePtrs();
  if (core.splitByColor == 1) upcall::Setup_By_Color_Save(core);
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    b->selected = 0;
    for (tag_DXF_DATA* c = b->firstDXF; c;) {
      tag_DXF_DATA* next = c->next;
      if (c->dxfSpecials && c->entityType != 11) {
        upcall::Convert_From_DXF_Specials(core, 0, c);
        if (c->vertexCount == 0) b->firstDXF = core.Storage().Free_One_DXF_Data(c, b->firstDXF);
      }
      c = next;
    }
  }
  upcall::Convert_From_DXF_Specials(core, 0, nullptr);  // ends the merge search
  if (m->firstBlock) {
    auto consolidate = [&] {
      for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
        for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next)
          if (c->dxfMesh) Consolidate_DXF_Mesh(c);
    };
    consolidate();
    upcall::Build_Regions_Bodies(core);
    upcall::BuildBlocks(core);
    // The blocks are finished as a read finishes them before the main list
    // copies them.
    consolidate();
    if (core.errorCount == 0)
      for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
        for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next)
          core.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  }
  // The main list holds the newest entity first: it is converted from its
  // end, in the order the file gave.
  tag_DXF_DATA* last = m->firstDXF;
  while (last && last->next) last = last->next;
  for (tag_DXF_DATA* c = last; c;) {
    tag_DXF_DATA* before = c->prev;
    if (c->dxfSpecials) {
      upcall::Convert_From_DXF_Specials(core, 1, c);
      if (c->vertexCount == 0) m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF);
    }
    c = before;
  }
  upcall::Convert_From_DXF_Specials(core, 1, nullptr);
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->dxfMesh) Consolidate_DXF_Mesh(c);
  if (core.errorCount) {
    Clear_Memory();
    core.errorCount = 0;
    core.viewAbort = 0;
  } else {
    // The after-read set-up that follows welds and merges the layers, as
    // after a read: merging and welding here first would weld twice, and the
    // second weld drops the edges the first one freed (of 3D faces that
    // collapse to lines), which a read keeps.
    core.Storage().Put_firstDXF_In_Layers();
    m->dxfToDxfMode = 0;
  }
  core.SetCursor_ScreenDefault();
}
