// The core's DXF members: the forwarders through which other formats, tools
// and the model's hooks reach the DXF object.
#pragma once

class TVexaBase;
struct tag_DXF_BLOCK;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_DVECTOR;

class TDxfPart {
public:
  explicit TDxfPart(TVexaBase& core);
  TDxfPart(const TDxfPart&) = delete;
  TDxfPart& operator=(const TDxfPart&) = delete;

  void BuildBlocks();
  void Convert_From_DXF_Specials(int mode, tag_DXF_DATA* chunk);
  void Build_Regions_Bodies();
  void aka_Reduce_Outline_Points(tag_DXF_DATA* chunk, int mode);
  void aka_BuildBlocks();
  void aka_Do_InsertBlock(int list, tag_DXF_BLOCK* target);
  // Moves the insert record of the DXF common record onto the chunk; 0 when it
  // could not be kept.
  int aka_To_DXF_Special_Insert(tag_DXF_DATA* chunk);
  int aka_SetMeshCounts(tag_DXF_DATA* chunk, int m, int n, int flags);
  void aka_Set_Edges_Faces(tag_DXF_DATA* chunk, int m, int n, int flags);
  void aka_Get_Extrusion_X_Y_Axes(tag_DVECTOR* xAxis, tag_DVECTOR* yAxis, tag_DVECTOR* zAxis);
  void aka_RotateExtrusion(tag_DXF_DATA* chunk, int withReferencePoints);
  void aka_Divide_MultiColor_Layer(tag_DXF_LAYER* layer);

private:
  [[maybe_unused]] TVexaBase& core;  // the forwarders reach only the format object
};
