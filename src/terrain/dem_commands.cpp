// The Dem, DemDraw and DemBrush menus and the grid page's region buttons:
// each command checks when it may run, sets the tool and its cursor, and
// leaves the work on the grid to the view's elevation tools.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "terrain/terrain_tools_part.h"
#include "textures/textures_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
// The grid shown, in either view, with no lake waiting for OK or Cancel.
bool Dem_Grid_Guard(const tag_OBJECT_DATA* m) {
  return m->firstDXF && m->viewOpen && m->demActive != 0 && m->demLakeState < 2 && m->currentGrid;
}
// The 2D map editor.
bool Dem_Editor_Guard(const tag_OBJECT_DATA* m) { return Dem_Grid_Guard(m) && m->demActive == 2; }

void Dem_Stop_Drawing(TVexaBase& v, tag_OBJECT_DATA* m) {
  m->demDrawTool = 0;
  m->demDrawStage = 0;
  m->demDrawFilled = 0;
  m->demRightDrawing = 0;
  m->demBrushPickup = 0;
  if (m->demBrushState == 2) v.TerrainTools().aka_Park_demBrush();
}

// A whole-grid edit with the floating brush lifted off the map meanwhile.
template <class F>
void Dem_With_Brush_Parked(TVexaBase& v, F edit) {
  const bool floating = v.currentModel->demBrushState == 2;
  if (floating) v.TerrainTools().aka_Park_demBrush();
  edit();
  if (floating) v.TerrainTools().aka_Use_demBrush();
}

// A drawing tool: its shape, whether a shape (1) or a fill (2), filled, cursor.
void Dem_Draw_Tool(TVexaBase& v, int topic, int shape, int stage, int filled, int cursor) {
  if (!v.Cm_Gate(topic, -1)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Dem_Editor_Guard(m)) return;
  m->demDrawTool = shape;
  m->demDrawStage = stage;
  m->demDrawFilled = filled;
  m->demBrushPickup = 0;
  m->demLakeState = 0;
  if (m->demBrushState == 2) v.TerrainTools().aka_Park_demBrush();
  if (cursor)
    v.SetCursor_Window(cursor);
  else
    v.SetCursor_WindowDefault();
  v.MainForm_UpdateMenuItems();
}

void Dem_Brush_Pickup(TVexaBase& v, int topic, int shape, int pickup, int cursor) {
  if (!v.Cm_Gate(topic, -1)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Dem_Editor_Guard(m) || m->demBrushState != 0) return;
  m->demDrawTool = shape;
  m->demDrawStage = 1;
  m->demDrawFilled = 0;
  m->demLakeState = 0;
  m->demBrushPickup = pickup;
  v.SetCursor_Window(cursor);
  v.MainForm_UpdateMenuItems();
}

// A brush operation allowed in brush state `state` (-1: any brush).
template <class F>
void Dem_Brush_Op(TVexaBase& v, int topic, int state, F op) {
  if (!v.Cm_Gate(topic, -1)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Dem_Editor_Guard(m)) return;
  if (state < 0 ? m->demBrushState == 0 : m->demBrushState != state) return;
  op();
  v.MainForm_UpdateMenuItems();
}

void Dem_Region_Side(TVexaBase& v, int topic, int side, int cursor) {
  if (!v.Cm_Gate(topic, -1)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Dem_Grid_Guard(m) || m->currentGrid->regionState == 0) return;
  Dem_Stop_Drawing(v, m);
  tag_SANM_DATA* g = m->currentGrid;
  if (g->regionState == side) {
    g->regionState = 1;
    v.SetCursor_WindowDefault();
  } else {
    g->regionState = side;
    v.SetCursor_Window(cursor);
  }
  v.Draw_DEM();
  v.MainForm_UpdateMenuItems();
}

void Dem_Region_Clear(TVexaBase& v, int topic, int side) {
  if (!v.Cm_Gate(topic, -1)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Dem_Grid_Guard(m) || m->currentGrid->regionState == 0) return;
  v.TerrainTools().Clear_DEM_Region_Boundary(side);
  v.MainForm_UpdateMenuItems();
}
}  // namespace

// ---- Dem -------------------------------------------------------------------------------------------

void TVexaBase::Cm_Dem_Switch_2D_3D_View() {
  if (!Cm_Gate(110, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Grid_Guard(m)) return;
  Dem_Stop_Drawing(*this, m);
  if (m->currentGrid->regionState < 2) SetCursor_WindowDefault();
  m->demActive = m->demActive == 2 ? 1 : 2;
  if (m->demActive == 1) {
    AreaUi(m).display2D = 0;
    m->openGLViewShown = openGLStarted ? useOgl : 0;
    View().MainForm_Hide_demScrollbars();
  } else {
    AreaUi(m).display2D = 1;
    m->openGLViewShown = 0;
  }
  MainForm_SelectDisplayPanel();
  Draw_DEM();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Dem_Draw_As_Wireframe() {
  if (!Cm_Gate(152, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!m->firstDXF || !m->viewOpen || m->demActive != 1 || m->demLakeState >= 2) return;
  demWireframe = !demWireframe;
  Draw_DEM();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Dem_Variable_Color_Range() {
  if (!Cm_Gate(1237, -1)) return;
  if (!Dem_Grid_Guard(currentModel)) return;
  demVariableColorRange = !demVariableColorRange;
  View().aka_Fill_DEM_2D_Bitmap();
  Draw_DEM();
  MainForm_UpdateMenuItems();
}

#define VEXA_DEM_WHOLE_GRID(command, topic, call)               \
  void TVexaBase::command() {                                   \
    if (!Cm_Gate(topic, -1)) return;                            \
    if (!Dem_Grid_Guard(currentModel)) return;                  \
    Dem_With_Brush_Parked(*this, [this] { call; });             \
    TerrainTools().DemDlg_DisplayDemDimensions();               \
  }
VEXA_DEM_WHOLE_GRID(Cm_Dem_Flip_Up_Down, 150, TerrainTools().aka_Flip_DEM_UD())
VEXA_DEM_WHOLE_GRID(Cm_Dem_Flip_North_South, 144, TerrainTools().aka_Flip_DEM_NS())
VEXA_DEM_WHOLE_GRID(Cm_Dem_Flip_West_East, 151, TerrainTools().aka_Flip_DEM_WE())
VEXA_DEM_WHOLE_GRID(Cm_Dem_Rotate_Counter_Clockwise, 128, TerrainTools().aka_Rotate_DEM(1))
VEXA_DEM_WHOLE_GRID(Cm_Dem_Rotate_Clockwise, 131, TerrainTools().aka_Rotate_DEM(0))
VEXA_DEM_WHOLE_GRID(Cm_Dem_Smooth_Cliffs, 148, TerrainTools().aka_Smooth_DEM())
#undef VEXA_DEM_WHOLE_GRID

void TVexaBase::Cm_Dem_Load_Spare() {
  if (!Cm_Gate(142, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Grid_Guard(m) || m->demSpare.heights) return;
  Dem_With_Brush_Parked(*this, [this] { TerrainTools().aka_Load_Spare_DEM(); });
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Dem_Clear_Spare() {
  if (!Cm_Gate(129, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Grid_Guard(m) || !m->demSpare.heights) return;
  Dem_With_Brush_Parked(*this, [this] { TerrainTools().aka_Clear_Spare_DEM(); });
  captionPending = 1;
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Dem_Swap_Spare() {
  if (!Cm_Gate(149, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Grid_Guard(m) || !m->demSpare.heights) return;
  TerrainTools().aka_Swap_DEM();
  captionPending = 1;
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_Dem_Make_Lake() {
  if (!Cm_Gate(143, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Editor_Guard(m)) return;
  Dem_Stop_Drawing(*this, m);
  m->demLakeState = 1;
  SetCursor_Window(21);
  Dialogs().Open_Special_Page(8);
  MainForm_UpdateMenuItems();
  TerrainTools().DemDlg_DisplayDemDimensions();
}

void TVexaBase::Cm_Dem_Adjust_Size() {
  if (!Cm_Gate(112, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  // The view may show no grid; a grid without heights has nothing to resize.
  if (!m->firstDXF || !m->viewOpen || m->demLakeState >= 2 || !m->currentGrid || !m->currentGrid->heights) return;
  if (Dialogs().Do_DemSizeDlg() == 1) View().aka_Adjust_DEM_Size();
  TerrainTools().DemDlg_DisplayDemDimensions();
}

// ---- DemDraw ---------------------------------------------------------------------------------------

void TVexaBase::Cm_DemDraw_Pointer() {
  if (!Cm_Gate(145, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Editor_Guard(m)) return;
  m->demDrawTool = m->demDrawStage = m->demDrawFilled = 0;
  m->demBrushPickup = m->demLakeState = 0;
  m->demRightDrawing = 0;
  if (m->demBrushState == 2) TerrainTools().aka_Park_demBrush();
  SetCursor_WindowDefault();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_DemDraw_Freeform() { Dem_Draw_Tool(*this, 140, 1, 1, 0, 11); }
void TVexaBase::Cm_DemDraw_Line() { Dem_Draw_Tool(*this, 141, 2, 1, 0, 10); }
void TVexaBase::Cm_DemDraw_Rectangle() { Dem_Draw_Tool(*this, 147, 3, 1, 0, 19); }
void TVexaBase::Cm_DemDraw_Ellipse() { Dem_Draw_Tool(*this, 133, 5, 1, 0, 5); }
void TVexaBase::Cm_DemDraw_Polygon() { Dem_Draw_Tool(*this, 146, 6, 1, 0, 17); }
void TVexaBase::Cm_DemDraw_Filled_Freeform() { Dem_Draw_Tool(*this, 135, 1, 1, 1, 12); }
void TVexaBase::Cm_DemDraw_Filled_Rectangle() { Dem_Draw_Tool(*this, 137, 3, 1, 1, 20); }
void TVexaBase::Cm_DemDraw_Filled_Ellipse() { Dem_Draw_Tool(*this, 134, 5, 1, 1, 6); }
void TVexaBase::Cm_DemDraw_Filled_Polygon() { Dem_Draw_Tool(*this, 136, 6, 1, 1, 18); }
void TVexaBase::Cm_DemDraw_Flood_Fill_Boundary() { Dem_Draw_Tool(*this, 138, 8, 2, 0, 7); }
void TVexaBase::Cm_DemDraw_Flood_Fill_Surface() { Dem_Draw_Tool(*this, 139, 9, 2, 0, 8); }

void TVexaBase::Cm_DemDraw_Add_Colors() {
  if (!Cm_Gate(111, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Editor_Guard(m)) return;
  m->demLakeState = 0;
  TerrainTools().aka_Add_Pens_To_DEM();
  if (m->demBrushState == 2) {
    TerrainTools().aka_Move_demBrush(TerrainTools().demBrushX, TerrainTools().demBrushY);
    SetCursor_Window(9);
  }
  MainForm_UpdateMenuItems();
  TerrainTools().DemDlg_DisplayDemDimensions();
}

void TVexaBase::Cm_DemDraw_Undo() {
  if (!Cm_Gate(132, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Editor_Guard(m)) return;
  View().aka_Swap_DEM_Bitmaps();
  if (m->demBrushState == 2) TerrainTools().aka_Move_demBrush(TerrainTools().demBrushX, TerrainTools().demBrushY);
  MainForm_UpdateMenuItems();
}

// ---- DemBrush ---------------------------------------------------------------------------------------

void TVexaBase::Cm_DemBrush_Pickup_Rectangle() { Dem_Brush_Pickup(*this, 119, 3, 1, 13); }
void TVexaBase::Cm_DemBrush_Pickup_Ellipse() { Dem_Brush_Pickup(*this, 120, 5, 2, 14); }
void TVexaBase::Cm_DemBrush_Pickup_Polygon() { Dem_Brush_Pickup(*this, 121, 6, 3, 15); }
void TVexaBase::Cm_DemBrush_Pickup_Freeform() { Dem_Brush_Pickup(*this, 122, 1, 4, 16); }

void TVexaBase::Cm_DemBrush_Pickup_File() {
  if (!Cm_Gate(123, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Editor_Guard(m) || m->demBrushState != 0) return;
  m->demDrawTool = 3;
  m->demDrawStage = 1;
  m->demDrawFilled = 0;
  m->demLakeState = 0;
  m->demBrushPickup = 5;
  SetCursor_WindowDefault();
  char drive[3] = {}, folder[256] = {}, name[256] = {}, ext[256] = {}, start[260] = {};
  if (demBrushFile[0] &&
      my_fnsplit(demBrushFile, drive, sizeof drive, folder, sizeof folder, name, sizeof name, ext, sizeof ext)) {
    my_strcpy(start, sizeof start, drive);
    my_strcat(start, sizeof start, folder);
  }
  my_sprintf(lineBuffer, sizeof lineBuffer, "%s (%s)|%s", Io().typeLabels[17] ? Io().typeLabels[17] : "", Io().openPatterns[14],
             Io().openPatterns[14]);
  if (Dialogs().Do_OpenFileDlg(0x22, lineBuffer, 1, start, demBrushFile, nullptr)) {
    my_strncpy(demBrushFile, sizeof demBrushFile, fileDlgName.c_str(), 259);
    Textures().Read_BMP_File_To_input8(demBrushFile);
    if (input8Picture.pixels) TerrainTools().aka_Load_demBrush();
  }
  // A picture pick-up that made no brush ends: a later drag must not cut
  // from an empty picture.
  if (m->demBrushState == 0 && m->demBrushPickup == 5) {
    m->demBrushPickup = 0;
    m->demDrawTool = 0;
    m->demDrawStage = 0;
  }
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_DemBrush_Copy() { Dem_Brush_Op(*this, 114, -1, [this] { TerrainTools().aka_Copy_demBrush(); }); }
void TVexaBase::Cm_DemBrush_Paste() { Dem_Brush_Op(*this, 118, 0, [this] { TerrainTools().aka_Paste_demBrush(); }); }
void TVexaBase::Cm_DemBrush_Use() { Dem_Brush_Op(*this, 127, 1, [this] { TerrainTools().aka_Use_demBrush(); }); }
void TVexaBase::Cm_DemBrush_Flip_Up_Down() {
  Dem_Brush_Op(*this, 116, 2, [this] { TerrainTools().aka_Flip_demBrush_UD(); });
}
void TVexaBase::Cm_DemBrush_Flip_North_South() {
  Dem_Brush_Op(*this, 115, 2, [this] { TerrainTools().aka_Flip_demBrush_NS(); });
}
void TVexaBase::Cm_DemBrush_Flip_West_East() {
  Dem_Brush_Op(*this, 117, 2, [this] { TerrainTools().aka_Flip_demBrush_WE(); });
}
void TVexaBase::Cm_DemBrush_Rotate_Counter_Clockwise() {
  Dem_Brush_Op(*this, 124, 2, [this] { TerrainTools().aka_Rotate_demBrush(1); });
}
void TVexaBase::Cm_DemBrush_Rotate_Clockwise() {
  Dem_Brush_Op(*this, 125, 2, [this] { TerrainTools().aka_Rotate_demBrush(0); });
}
void TVexaBase::Cm_DemBrush_Smooth_Cliffs() {
  Dem_Brush_Op(*this, 126, 2, [this] { TerrainTools().aka_Smooth_demBrush(); });
}

void TVexaBase::Cm_DemBrush_Clear() {
  Dem_Brush_Op(*this, 113, -1, [this] {
    TerrainTools().aka_Delete_demBrush();
    View().viewMouseActive = 0;
    View().aka_Blit_back2main();
    View().MainForm_Show_demScrollbars();
    SetCursor_WindowDefault();
  });
}

// ---- Region ---------------------------------------------------------------------------------------

void TVexaBase::Cm_DemRegion_Switch() {
  if (!Cm_Gate(1362, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Grid_Guard(m)) return;
  Dem_Stop_Drawing(*this, m);
  tag_SANM_DATA* g = m->currentGrid;
  g->regionState = g->regionState == 0 ? 1 : 0;
  TerrainTools().DEM_Region_Switch();
  SetCursor_WindowDefault();
  TerrainTools().DemDlg_UpdateMenuItems();
  MainForm_UpdateMenuItems();
}

void TVexaBase::Cm_DemRegion_Set_West() { Dem_Region_Side(*this, 1363, 2, 25); }
void TVexaBase::Cm_DemRegion_Set_East() { Dem_Region_Side(*this, 1365, 3, 24); }
void TVexaBase::Cm_DemRegion_Set_South() { Dem_Region_Side(*this, 1364, 4, 27); }
void TVexaBase::Cm_DemRegion_Set_North() { Dem_Region_Side(*this, 1366, 5, 26); }
void TVexaBase::Cm_DemRegion_Clear_West() { Dem_Region_Clear(*this, 1367, 2); }
void TVexaBase::Cm_DemRegion_Clear_East() { Dem_Region_Clear(*this, 1368, 3); }
void TVexaBase::Cm_DemRegion_Clear_South() { Dem_Region_Clear(*this, 1370, 4); }
void TVexaBase::Cm_DemRegion_Clear_North() { Dem_Region_Clear(*this, 1369, 5); }

void TVexaBase::Cm_DemRegion_Clip() {
  if (!Cm_Gate(1763, -1)) return;
  tag_OBJECT_DATA* m = currentModel;
  if (!Dem_Grid_Guard(m) || m->currentGrid->regionState == 0) return;
  const tag_SANM_DATA* g = m->currentGrid;
  TerrainTools().demNewWest = double(g->regionWest) * g->xSpacing;
  TerrainTools().demNewEast = double(g->regionEast) * g->xSpacing;
  TerrainTools().demNewSouth = double(g->regionSouth) * g->ySpacing;
  TerrainTools().demNewNorth = double(g->regionNorth) * g->ySpacing;
  View().aka_Adjust_DEM_Size();
  MainForm_UpdateMenuItems();
}
