/*
 * Passes calls made on TDxfPart and TIoPart on to the DXF object reached through `rwdxf`, with
 * arguments unchanged. Each call tests `rwdxf` first, so it can be made while no DXF object
 * exists. Void calls then do nothing and the ones that return an int give 0, while the group
 * writers at the end raise `core.errorCount` instead.
 */
#include "app/vexabase.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "formats/shared/dxf_part.h"
#include "io/io_part.h"

TDxfPart::TDxfPart(TVexaBase& core) : core(core) {}

void TDxfPart::BuildBlocks() { aka_BuildBlocks(); }
void TDxfPart::Convert_From_DXF_Specials(int mode, tag_DXF_DATA* chunk) {
  if (rwdxf) rwdxf->Convert_From_DXF_Specials(mode, chunk);
}
void TDxfPart::aka_BuildBlocks() {
  if (rwdxf) rwdxf->BuildBlocks();
}
void TDxfPart::aka_Do_InsertBlock(int list, tag_DXF_BLOCK* target) {
  if (rwdxf) rwdxf->Insert_From_Outside(list, target);
}
// The null test comes first and short-circuits, so a missing DXF object and a zero result from
// To_DXF_Special both give 0; any other result becomes exactly 1.
int TDxfPart::aka_To_DXF_Special_Insert(tag_DXF_DATA* chunk) {
  return rwdxf && rwdxf->To_DXF_Special(chunk, kSpecialInsert) ? 1 : 0;
}
int TDxfPart::aka_SetMeshCounts(tag_DXF_DATA* chunk, int m, int n, int flags) {
  return rwdxf ? rwdxf->SetMeshCounts(chunk, m, n, flags) : 0;
}
void TDxfPart::aka_Set_Edges_Faces(tag_DXF_DATA* chunk, int m, int n, int flags) {
  if (rwdxf) rwdxf->Set_Edges_Faces(chunk, m, n, flags);
}
void TDxfPart::aka_Get_Extrusion_X_Y_Axes(tag_DVECTOR* xAxis, tag_DVECTOR* yAxis, tag_DVECTOR* zAxis) {
  if (rwdxf) rwdxf->Get_Extrusion_X_Y_Axes(xAxis, yAxis, zAxis);
}
void TDxfPart::aka_RotateExtrusion(tag_DXF_DATA* chunk, int withReferencePoints) {
  if (rwdxf) rwdxf->RotateExtrusion(chunk, withReferencePoints);
}
void TDxfPart::aka_Divide_MultiColor_Layer(tag_DXF_LAYER* layer) {
  if (rwdxf) rwdxf->Divide_MultiColor_Layer(layer);
}
int TIoPart::Check_If_DXF(uint64_t stream) { return rwdxf ? rwdxf->Is_It_DXF(stream) : 0; }
void TDxfPart::Build_Regions_Bodies() {
  if (rwdxf) rwdxf->Build_Regions_Bodies();
}
void TDxfPart::aka_Reduce_Outline_Points(tag_DXF_DATA* chunk, int mode) {
  if (rwdxf) rwdxf->Reduce_Outline_Points(chunk, mode);
}

// Every DXF group of every writer goes through the DXF object.
void TIoPart::aka_Write_DXF_String(uint64_t stream, int code, const char* text) {
  // Without a DXF object the group is dropped, and the raised count is the only trace of it, since
  // the method returns nothing. A caller that writes a run of groups can learn of the loss only
  // from `errorCount`.
  if (rwdxf) rwdxf->Write_DXF_String(stream, code, text);
  else ++core.errorCount;
}
void TIoPart::aka_Write_DXF_Name(uint64_t stream, int code, const char* name) {
  if (rwdxf) rwdxf->Write_DXF_Name(stream, code, name);
  else ++core.errorCount;
}
void TIoPart::aka_Write_DXF_Int(uint64_t stream, int code, int value) {
  if (rwdxf) rwdxf->Write_DXF_Int(stream, code, value);
  else ++core.errorCount;
}
void TIoPart::aka_Write_DXF_Float(uint64_t stream, int code, double value) {
  if (rwdxf) rwdxf->Write_DXF_Float(stream, code, value);
  else ++core.errorCount;
}
