// The elevation editor's state and helpers that only the terrain tools use:
// the region and the 2D map's geometry, the lake and resize state, the spare
// grid's saved views and the forwarders to the view's grid editing. The
// Dem, DemDraw, DemBrush and DemRegion commands stay members of the core.
#pragma once

#include "view/view_records.h"

class TVexaBase;

class TTerrainToolsPart {
public:
  explicit TTerrainToolsPart(TVexaBase& core);
  TTerrainToolsPart(const TTerrainToolsPart&) = delete;
  TTerrainToolsPart& operator=(const TTerrainToolsPart&) = delete;

  TVexaBase& core;

  // ---- the 2D map's geometry and the region ----
  // The grid cell under a pixel of the map (not clamped).
  int Get_demX(int x);
  int Get_demY(int y);
  void Set_DEM_Region_West(int column);
  void Set_DEM_Region_East(int column);
  void Set_DEM_Region_South(int row);
  void Set_DEM_Region_North(int row);
  void Clear_DEM_Region_Boundary(int side);
  void DEM_Region_Switch();
  void Draw_DEM_Region();
  // The grid's region in 3D in the software view, far rows first.
  void Soft_Draw_DEM_3D();
  void Set_DEM_Texture_SizeU(int n);
  void Set_DEM_Texture_SizeV(int n);
  void Set_DEM_Texture_OffsetU(int n);
  void Set_DEM_Texture_OffsetV(int n);

  // ---- resize: the new edges in map units from column 0 and row 0 ----
  double demNewWest = 0, demNewEast = 0, demNewSouth = 0, demNewNorth = 0;

  // ---- lakes ----
  signed char* lakeMarks = nullptr;  // columns x rows: 0 dry, 1 reached, 2 spread
  float lakeLevel = 0;
  float demLakeOffset = 0;           // added to the level when the lake is kept
  // The lake page's OK and Cancel.
  void Keep_DEM_Lake();
  void Drop_DEM_Lake();

  // ---- the elevation brush ----
  int demBrushX = 0, demBrushY = 0;  // where the brush was last shown, in view pixels

  // ---- forwarders ----
  void aka_Flip_DEM_UD();
  void aka_Flip_DEM_NS();
  void aka_Flip_DEM_WE();
  void aka_Rotate_DEM(int counterClockwise);
  void aka_Smooth_DEM();
  void aka_Load_Spare_DEM();
  void aka_Clear_Spare_DEM();
  void aka_Swap_DEM();
  void aka_Add_Pens_To_DEM();
  void aka_Smooth_demBrush();
  void aka_Load_demBrush();
  void aka_Delete_demBrush();
  void aka_Park_demBrush();
  void aka_Use_demBrush();
  void aka_Copy_demBrush();
  void aka_Paste_demBrush();
  void aka_Move_demBrush(int x, int y);
  void aka_Flip_demBrush_UD();
  void aka_Flip_demBrush_NS();
  void aka_Flip_demBrush_WE();
  void aka_Rotate_demBrush(int counterClockwise);
  void aka_Check_DEM_Min_Max();
  // Clears the elevation brush, then scales the heights by the core's factor.
  void aka_Scale_DEM();
  // The grid's extent changed: the view closes and opens fitted afresh.
  void Refit_DEM_View();
  void aka_Draw_DEM_Outline();
  void DemDlg_UpdateMenuItems();
  void DemDlg_ShowDemName(int spare);
  void DemDlg_DisplayDemDimensions();
  void DemDlg_GetDemAddHeights();

  // ---- the spare grid ----
  // Per work area: the 2D view record of the grid that is not current and
  // each grid's saved camera (view point, home and current distance, field
  // of view, rotate speed, rotation x, y, z, and the pivot the view point
  // is taken from again when the grid is drawn).
  struct tag_DEM_GRID_VIEWS {
    tag_DEM_VIEW otherView;
    double savedCamera[2][13];
  };
  tag_DEM_GRID_VIEWS demGridViews[13] = {};
  tag_DEM_GRID_VIEWS& DemGridViews();
};
