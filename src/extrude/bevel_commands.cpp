// The BevelFlags menu (the parts the extrusion builds) and the BevelTools
// commands that edit the profiles and outlines of the views an extrusion
// with the mouse shows.
#include "app/vexabase.h"
#include "model/records.h"

// The member pointer picks the field, so the five BevelFlags commands share one gate, view check
// and flip. A refused gate, another view or missing extrusion settings leaves the flag and the
// menu untouched.
void TVexaBase::Toggle_Bevel_Flag(int topic, int32_t tag_IFF_EXTRUSION::*flag) {
  if (!Cm_Gate(topic, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  // Only the profile view shows what the flags switch.
  if (m->toolMode != tag_OBJECT_DATA::kBevelView || !m->currentExtrusionSettings) return;
  int32_t& value = m->currentExtrusionSettings->*flag;
  // Nonzero counts as set, so 2 becomes 0 and 0 becomes 1; the result is 0 or 1.
  value = value ? 0 : 1;
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelFlags_Use_Upper_Faces() { Toggle_Bevel_Flag(200, &tag_IFF_EXTRUSION::UpperFaces); }
void TVexaBase::Cm_BevelFlags_Use_Upper_Bevels() { Toggle_Bevel_Flag(199, &tag_IFF_EXTRUSION::UpperBevels); }
void TVexaBase::Cm_BevelFlags_Use_Lower_Faces() { Toggle_Bevel_Flag(198, &tag_IFF_EXTRUSION::LowerFaces); }
void TVexaBase::Cm_BevelFlags_Use_Lower_Bevels() { Toggle_Bevel_Flag(197, &tag_IFF_EXTRUSION::LowerBevels); }
void TVexaBase::Cm_BevelFlags_Divide_Extrusion() { Toggle_Bevel_Flag(1520, &tag_IFF_EXTRUSION::DivideExtrusion); }

void TVexaBase::Cm_BevelTools_Move_Bevel_Zero() {
  if (!Cm_Gate(181, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->toolMode != tag_OBJECT_DATA::kBevelView) return;
  Move_Bevel_Zero();
  // Comes after the move, so the dialog is refreshed once the edit is done, and only with both a
  // pick state and an edit chunk.
  if (m->pickState && m->editChunk) LayerEditDlg_ShowEditPointValues();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Open_Outline() {
  // The gate runs first; when it refuses, the short circuit returns before currentModel is
  // dereferenced.
  if (!Cm_Gate(184, -1) || currentModel->toolMode != tag_OBJECT_DATA::kOutlineView) return;
  Open_Bevel_Outline();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Close_Outline() {
  if (!Cm_Gate(160, -1) || currentModel->toolMode != tag_OBJECT_DATA::kOutlineView) return;
  Close_Bevel_Outline();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_BevelTools_Use_Ghost_Outline() {
  if (!Cm_Gate(196, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->toolMode != tag_OBJECT_DATA::kBevelView || !m->currentExtrusionSettings || !m->Ghost_Outline()) return;
  // Unlike the bevel flags, this one lives on the model, not in its extrusion settings, and it
  // flips before Draw_Mesh so the redraw runs with the new value.
  m->useGhostOutline = !m->useGhostOutline;
  Draw_Mesh();
  MainForm_UpdateMenuItems();
}
