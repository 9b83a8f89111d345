// The protocol between the selection dialog and the model: temporary copies
// of the selection flags, the dialog's list positions, and the conversion of
// a DXF drawing read as entities into a 3D model.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

void TVexaBase::Set_Select_Indexes() {
  tag_OBJECT_DATA* m = currentModel;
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

void TVexaBase::Move_Select_Main_Temp(int direction, int first, int last) {
  tag_OBJECT_DATA* m = currentModel;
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

void TVexaBase::SelectLayers() {
  tag_OBJECT_DATA* m = currentModel;
  if (m->includedLayerCount == 0) return;
  selectKind = 4;
  if (Dialogs().Do_LayersDlg() > 0) {
    if (m->layerTreeDlg) Layers().LayerTreeDlg_SetLayersList();
    if (m->toolMode == 1 || m->triangleToolMode)
      upcall::aka_Draw_Surfaces(*this);
    else if (m->demActive)
      upcall::Draw_DEM(*this);
    else
      upcall::Draw_Mesh(*this);
  }
  selectKind = 0;
}

void TVexaBase::Convert_Special_DXF() {
  tag_OBJECT_DATA* m = currentModel;
  SetCursor_ScreenBusy();
  Display_InMsg1("Converting DXF to 3D Object");
  errorCount = 0;
  viewAbort = 0;
  Storage().Blank_DXF_Common();
  aka_Clear_DXF_Header_Table();
  Storage().Free_DXF_LType();
  Storage().Free_DXF_Style();
  Storage().Free_layerPtrs();
  Storage().Free_blockPtrs();
  Storage().Free_ltypePtrs();
  Storage().Free_stylePtrs();
  if (splitByColor == 1) upcall::Setup_By_Color_Save(*this);
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    b->selected = 0;
    for (tag_DXF_DATA* c = b->firstDXF; c;) {
      tag_DXF_DATA* next = c->next;
      if (c->dxfSpecials && c->entityType != 11) {
        upcall::Convert_From_DXF_Specials(*this, 0, c);
        if (c->vertexCount == 0) b->firstDXF = Storage().Free_One_DXF_Data(c, b->firstDXF);
      }
      c = next;
    }
  }
  upcall::Convert_From_DXF_Specials(*this, 0, nullptr);  // ends the merge search
  if (m->firstBlock) {
    auto consolidate = [&] {
      for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
        for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next)
          if (c->dxfMesh) Consolidate_DXF_Mesh(c);
    };
    consolidate();
    upcall::Build_Regions_Bodies(*this);
    upcall::BuildBlocks(*this);
    // The blocks are finished as a read finishes them before the main list
    // copies them.
    consolidate();
    if (errorCount == 0)
      for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
        for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next) Geometry().Remove_Duplicates(c, 0, 0);
  }
  // The main list holds the newest entity first: it is converted from its
  // end, in the order the file gave.
  tag_DXF_DATA* last = m->firstDXF;
  while (last && last->next) last = last->next;
  for (tag_DXF_DATA* c = last; c;) {
    tag_DXF_DATA* before = c->prev;
    if (c->dxfSpecials) {
      upcall::Convert_From_DXF_Specials(*this, 1, c);
      if (c->vertexCount == 0) m->firstDXF = Storage().Free_One_DXF_Data(c, m->firstDXF);
    }
    c = before;
  }
  upcall::Convert_From_DXF_Specials(*this, 1, nullptr);
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->dxfMesh) Consolidate_DXF_Mesh(c);
  if (errorCount) {
    Clear_Memory();
    errorCount = 0;
    viewAbort = 0;
  } else {
    // The after-read set-up that follows welds and merges the layers, as
    // after a read: merging and welding here first would weld twice, and the
    // second weld drops the edges the first one freed (of 3D faces that
    // collapse to lines), which a read keeps.
    Storage().Put_firstDXF_In_Layers();
    m->dxfToDxfMode = 0;
  }
  SetCursor_ScreenDefault();
}
