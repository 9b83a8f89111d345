// The Dem, DemDraw and DemBrush menus and the grid page's region buttons:
// each command checks when it may run, sets the tool and its cursor, and
// leaves the work on the grid to the view's elevation tools.
#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/io_part.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "render/render_settings.h"
#include "terrain/terrain_tools_part.h"
#include "textures/textures_part.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
// The grid shown, in either view, with no lake waiting for OK or Cancel.
bool Dem_Grid_Guard(const tag_OBJECT_DATA* m) {
  // The grid pointer is tested too, so callers may use currentGrid once this passes. Lake state 1,
  // where the tool is chosen but nothing awaits an answer, still passes, so another command can
  // take over.
  return m->firstDXF && m->viewOpen && m->demActive != 0 && m->demLakeState < 2 && m->currentGrid;
}
// The 2D map editor.
bool Dem_Editor_Guard(const tag_OBJECT_DATA* m) { return Dem_Grid_Guard(m) && m->demActive == 2; }

// Drops the drawing tool and any pick-up in progress. A floating brush is parked, not deleted, and
// the lake state and the cursor are left to the caller.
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
  // Read before parking, so that only a brush that was floating is taken up again; one already
  // parked stays parked.
  const bool floating = v.currentModel->demBrushState == 2;
  if (floating) v.TerrainTools().aka_Park_demBrush();
  edit();
  if (floating) v.TerrainTools().aka_Use_demBrush();
}

// A drawing tool: its shape, whether a shape (1) or a fill (2), filled, cursor.
void Dem_Draw_Tool(TVexaBase& v, TCmd row, int shape, int stage, int filled, int cursor) {
  // The gate comes first in every command: the model is used only after it, and the guards read
  // through that pointer without a null test.
  if (!v.Commands().Cm_Gate(row)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Dem_Editor_Guard(m)) return;
  m->demDrawTool = shape;
  m->demDrawStage = stage;
  m->demDrawFilled = filled;
  m->demBrushPickup = 0;
  // Choosing a drawing tool also gives up a lake tool that was armed; a lake waiting for an answer
  // has already been turned away by the guard.
  m->demLakeState = 0;
  // The brush and a drawing tool are not used together, so a floating brush goes off the map
  // first.
  if (m->demBrushState == 2) v.TerrainTools().aka_Park_demBrush();
  if (cursor)
    v.SetCursor_Window(cursor);
  else
    v.SetCursor_WindowDefault();
  v.MainForm_UpdateMenuItems();
}

// Arms a drag that cuts a brush from the map. It borrows the shape codes of the drawing tools, and
// a nonzero demBrushPickup is what tells the two uses apart.
void Dem_Brush_Pickup(TVexaBase& v, TCmd row, int shape, int pickup, int cursor) {
  if (!v.Commands().Cm_Gate(row)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  // Works only while there is no brush, so there is none to park here. The guard is tested first,
  // in the order the other commands use.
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
void Dem_Brush_Op(TVexaBase& v, TCmd row, int state, F op) {
  if (!v.Commands().Cm_Gate(row)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Dem_Editor_Guard(m)) return;
  // With -1 the operation needs some brush, parked (1) or floating (2), and returns at 0. Any
  // other value must match exactly: Paste passes 0 and runs only while there is no brush.
  if (state < 0 ? m->demBrushState == 0 : m->demBrushState != state) return;
  op();
  v.MainForm_UpdateMenuItems();
}

// The side code is stored in regionState itself: 0 is region mode off, 1 is on with no side being
// set, and 2 to 5 are west, east, south and north being set.
void Dem_Region_Side(TVexaBase& v, TCmd row, int side, int cursor) {
  if (!v.Commands().Cm_Gate(row)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  // The guard must come first, since it is what proves currentGrid non-null before regionState is
  // read.
  if (!Dem_Grid_Guard(m) || m->currentGrid->regionState == 0) return;
  Dem_Stop_Drawing(v, m);
  tag_SANM_DATA* g = m->currentGrid;
  // Works as a toggle: West pressed at state 2 goes back to 1, while East pressed at state 2 goes
  // straight to 3 without passing through 1.
  if (g->regionState == side) {
    g->regionState = 1;
    v.SetCursor_WindowDefault();
  } else {
    g->regionState = side;
    v.SetCursor_Window(cursor);
  }
  v.View().Draw_DEM();
  v.MainForm_UpdateMenuItems();
}

// Takes the same side codes as Dem_Region_Side but leaves regionState alone, so a side being set
// stays selected.
void Dem_Region_Clear(TVexaBase& v, TCmd row, int side) {
  if (!v.Commands().Cm_Gate(row)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Dem_Grid_Guard(m) || m->currentGrid->regionState == 0) return;
  v.TerrainTools().Clear_DEM_Region_Boundary(side);
  v.MainForm_UpdateMenuItems();
}
}  // namespace

// ---- Dem -------------------------------------------------------------------------------------------

void TCommandsPart::Cm_Dem_Switch_2D_3D_View() {
  if (!Cm_Gate(kCmd_Dem_Switch_2D_3D_View)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Grid_Guard(m)) return;
  Dem_Stop_Drawing(core, m);
  // States 2 to 5 mean a region side is being set; that goes on in the other view, so its cursor
  // is kept.
  if (m->currentGrid->regionState < 2) core.SetCursor_WindowDefault();
  // 2 is the flat map editor and 1 the 3D view. The guard has ruled out 0, so the switch cannot
  // bring up a grid view that was off.
  m->demActive = m->demActive == 2 ? 1 : 2;
  if (m->demActive == 1) {
    core.AreaUi(m).display2D = 0;
    // The OpenGL view is shown only if OpenGL was started and the setting asks for it; the flat
    // map below always turns it off.
    m->openGLViewShown = core.openGLStarted ? core.set.render.useOgl : 0;
    core.View().MainForm_Hide_demScrollbars();
  } else {
    core.AreaUi(m).display2D = 1;
    m->openGLViewShown = 0;
  }
  // Comes after demActive, display2D and openGLViewShown are set, so the panel choice and the
  // drawing that follows both meet the new view's values.
  core.MainWindow().MainForm_SelectDisplayPanel();
  core.View().Draw_DEM();
  // The map, framed at the view's top left, scrolls into sight in a window
  // too small to show the whole view.
  if (const tag_DEM_VIEW* d = m->demActive == 2 && MainForm ? m->demView : nullptr)
    MainForm->Scroll_SoftImage_Part_Into_Sight(d->outlineLeft - 5, d->outlineTop - 5, d->outlineRight + 6,
                                               d->outlineBottom + 6);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Dem_Draw_As_Wireframe() {
  if (!Cm_Gate(kCmd_Dem_Draw_As_Wireframe)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Spelled out instead of using Dem_Grid_Guard because wireframe applies to the 3D view alone, so
  // demActive must be exactly 1.
  if (!m->firstDXF || !m->viewOpen || m->demActive != 1 || m->demLakeState >= 2) return;
  // The flag sits in the program's render settings, not in the model, so it holds for other models
  // too.
  core.set.render.demWireframe = !core.set.render.demWireframe;
  core.View().Draw_DEM();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Dem_Variable_Color_Range() {
  if (!Cm_Gate(kCmd_Dem_Variable_Color_Range)) return;
  if (!Dem_Grid_Guard(core.currentModel)) return;
  core.set.render.demVariableColorRange = !core.set.render.demVariableColorRange;
  // The flat map's bitmap is filled again before drawing; drawing alone would go on showing the
  // colours of the old range.
  core.View().aka_Fill_DEM_2D_Bitmap();
  core.View().Draw_DEM();
  core.MainForm_UpdateMenuItems();
}

// Builds one command from a name and a call. The name is pasted into both the method and its kCmd_
// constant, so the two must be spelled alike. The call is pasted into a lambda that captures this,
// which is how it reaches core, and it runs at once between parking the brush and taking it up
// again.
#define VEXA_DEM_WHOLE_GRID(name, call)                         \
  void TCommandsPart::Cm_##name() {                             \
    if (!Cm_Gate(kCmd_##name)) return;                          \
    if (!Dem_Grid_Guard(core.currentModel)) return;             \
    Dem_With_Brush_Parked(core, [this] { call; });              \
    core.TerrainTools().DemDlg_DisplayDemDimensions();          \
  }
VEXA_DEM_WHOLE_GRID(Dem_Flip_Up_Down, core.TerrainTools().aka_Flip_DEM_UD())
VEXA_DEM_WHOLE_GRID(Dem_Flip_North_South, core.TerrainTools().aka_Flip_DEM_NS())
VEXA_DEM_WHOLE_GRID(Dem_Flip_West_East, core.TerrainTools().aka_Flip_DEM_WE())
VEXA_DEM_WHOLE_GRID(Dem_Rotate_Counter_Clockwise, core.TerrainTools().aka_Rotate_DEM(1))
VEXA_DEM_WHOLE_GRID(Dem_Rotate_Clockwise, core.TerrainTools().aka_Rotate_DEM(0))
VEXA_DEM_WHOLE_GRID(Dem_Smooth_Cliffs, core.TerrainTools().aka_Smooth_DEM())
#undef VEXA_DEM_WHOLE_GRID

void TCommandsPart::Cm_Dem_Load_Spare() {
  if (!Cm_Gate(kCmd_Dem_Load_Spare)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // The heights pointer doubles as the sign that a spare exists. Load needs the slot empty, while
  // Clear and Swap need it filled, so loading cannot overwrite a spare: it has to be cleared
  // first.
  if (!Dem_Grid_Guard(m) || m->demSpare.heights) return;
  Dem_With_Brush_Parked(core, [this] { core.TerrainTools().aka_Load_Spare_DEM(); });
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Dem_Clear_Spare() {
  if (!Cm_Gate(kCmd_Dem_Clear_Spare)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Grid_Guard(m) || !m->demSpare.heights) return;
  Dem_With_Brush_Parked(core, [this] { core.TerrainTools().aka_Clear_Spare_DEM(); });
  // Only a flag is set; the caption is not rewritten in this command.
  core.captionPending = 1;
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Dem_Swap_Spare() {
  if (!Cm_Gate(kCmd_Dem_Swap_Spare)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Grid_Guard(m) || !m->demSpare.heights) return;
  core.TerrainTools().aka_Swap_DEM();
  core.captionPending = 1;
  core.MainForm_UpdateMenuItems();
}

// Arms the lake tool. Dem_Stop_Drawing runs first so that no drawing tool, pick-up or floating
// brush competes with it for the next click on the map.
void TCommandsPart::Cm_Dem_Make_Lake() {
  if (!Cm_Gate(kCmd_Dem_Make_Lake)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Editor_Guard(m)) return;
  Dem_Stop_Drawing(core, m);
  // State 1 still passes Dem_Grid_Guard; from 2 on, the commands guarded by it are refused until
  // the lake is settled.
  m->demLakeState = 1;
  core.SetCursor_Window(21);
  core.Dialogs().Open_Special_Page(8);
  core.MainForm_UpdateMenuItems();
  core.TerrainTools().DemDlg_DisplayDemDimensions();
}

void TCommandsPart::Cm_Dem_Adjust_Size() {
  if (!Cm_Gate(kCmd_Dem_Adjust_Size)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // The view may show no grid; a grid without heights has nothing to resize.
  if (!m->firstDXF || !m->viewOpen || m->demLakeState >= 2 || !m->currentGrid || !m->currentGrid->heights) return;
  // Only a result of 1 applies the new size. The dimensions are shown again either way, also after
  // a cancel.
  if (core.Dialogs().Do_DemSizeDlg() == 1) core.View().aka_Adjust_DEM_Size();
  core.TerrainTools().DemDlg_DisplayDemDimensions();
}

// ---- DemDraw ---------------------------------------------------------------------------------------

void TCommandsPart::Cm_DemDraw_Pointer() {
  if (!Cm_Gate(kCmd_DemDraw_Pointer)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Editor_Guard(m)) return;
  m->demDrawTool = m->demDrawStage = m->demDrawFilled = 0;
  m->demBrushPickup = m->demLakeState = 0;
  m->demRightDrawing = 0;
  if (m->demBrushState == 2) core.TerrainTools().aka_Park_demBrush();
  core.SetCursor_WindowDefault();
  core.MainForm_UpdateMenuItems();
}

// Shape codes are 1 freeform, 2 line, 3 rectangle, 5 ellipse, 6 polygon, 8 and 9 the two floods. A
// filled variant keeps its outline's code, sets the filled flag and uses the next cursor number,
// such as 11 and 12 for freeform.
void TCommandsPart::Cm_DemDraw_Freeform() { Dem_Draw_Tool(core, kCmd_DemDraw_Freeform, 1, 1, 0, 11); }
void TCommandsPart::Cm_DemDraw_Line() { Dem_Draw_Tool(core, kCmd_DemDraw_Line, 2, 1, 0, 10); }
void TCommandsPart::Cm_DemDraw_Rectangle() { Dem_Draw_Tool(core, kCmd_DemDraw_Rectangle, 3, 1, 0, 19); }
void TCommandsPart::Cm_DemDraw_Ellipse() { Dem_Draw_Tool(core, kCmd_DemDraw_Ellipse, 5, 1, 0, 5); }
void TCommandsPart::Cm_DemDraw_Polygon() { Dem_Draw_Tool(core, kCmd_DemDraw_Polygon, 6, 1, 0, 17); }
void TCommandsPart::Cm_DemDraw_Filled_Freeform() { Dem_Draw_Tool(core, kCmd_DemDraw_Filled_Freeform, 1, 1, 1, 12); }
void TCommandsPart::Cm_DemDraw_Filled_Rectangle() { Dem_Draw_Tool(core, kCmd_DemDraw_Filled_Rectangle, 3, 1, 1, 20); }
void TCommandsPart::Cm_DemDraw_Filled_Ellipse() { Dem_Draw_Tool(core, kCmd_DemDraw_Filled_Ellipse, 5, 1, 1, 6); }
void TCommandsPart::Cm_DemDraw_Filled_Polygon() { Dem_Draw_Tool(core, kCmd_DemDraw_Filled_Polygon, 6, 1, 1, 18); }
// The floods pass stage 2, a fill, where the shapes pass 1. Their filled flag stays 0 because it
// tells only outline from solid shape.
void TCommandsPart::Cm_DemDraw_Flood_Fill_Boundary() {
  Dem_Draw_Tool(core, kCmd_DemDraw_Flood_Fill_Boundary, 8, 2, 0, 7);
}
void TCommandsPart::Cm_DemDraw_Flood_Fill_Surface() {
  Dem_Draw_Tool(core, kCmd_DemDraw_Flood_Fill_Surface, 9, 2, 0, 8);
}

void TCommandsPart::Cm_DemDraw_Add_Colors() {
  if (!Cm_Gate(kCmd_DemDraw_Add_Colors)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Editor_Guard(m)) return;
  m->demLakeState = 0;
  core.TerrainTools().aka_Add_Pens_To_DEM();
  if (m->demBrushState == 2) {
    // The grid under the floating brush may have changed, so the brush is placed again at its own
    // stored position; it does not travel.
    core.TerrainTools().aka_Move_demBrush(core.TerrainTools().demBrushX, core.TerrainTools().demBrushY);
    core.SetCursor_Window(9);
  }
  core.MainForm_UpdateMenuItems();
  core.TerrainTools().DemDlg_DisplayDemDimensions();
}

void TCommandsPart::Cm_DemDraw_Undo() {
  if (!Cm_Gate(kCmd_DemDraw_Undo)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Editor_Guard(m)) return;
  core.View().aka_Swap_DEM_Bitmaps();
  // As after adding colours, a floating brush is put back at its stored position once the bitmaps
  // under it have been swapped.
  if (m->demBrushState == 2) core.TerrainTools().aka_Move_demBrush(core.TerrainTools().demBrushX, core.TerrainTools().demBrushY);
  core.MainForm_UpdateMenuItems();
}

// ---- DemBrush ---------------------------------------------------------------------------------------

void TCommandsPart::Cm_DemBrush_Pickup_Rectangle() { Dem_Brush_Pickup(core, kCmd_DemBrush_Pickup_Rectangle, 3, 1, 13); }
// The pick-up codes run 1 rectangle, 2 ellipse, 3 polygon, 4 freeform, with 5 for a picture file;
// they are separate from the shape codes beside them, where an ellipse is 5.
void TCommandsPart::Cm_DemBrush_Pickup_Ellipse() { Dem_Brush_Pickup(core, kCmd_DemBrush_Pickup_Ellipse, 5, 2, 14); }
void TCommandsPart::Cm_DemBrush_Pickup_Polygon() { Dem_Brush_Pickup(core, kCmd_DemBrush_Pickup_Polygon, 6, 3, 15); }
void TCommandsPart::Cm_DemBrush_Pickup_Freeform() { Dem_Brush_Pickup(core, kCmd_DemBrush_Pickup_Freeform, 1, 4, 16); }

// Takes the brush from a picture file. The tool is set up as a rectangle pick-up with code 5
// before the dialog opens, and is undone at the end if no brush came of it.
void TCommandsPart::Cm_DemBrush_Pickup_File() {
  if (!Cm_Gate(kCmd_DemBrush_Pickup_File)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Editor_Guard(m) || m->demBrushState != 0) return;
  m->demDrawTool = 3;
  m->demDrawStage = 1;
  m->demDrawFilled = 0;
  m->demLakeState = 0;
  m->demBrushPickup = 5;
  core.SetCursor_WindowDefault();
  // The start folder is joined from drive and folder, at most 2 plus 255 characters and the
  // closing zero, which is 258 and fits the 260. With no earlier file, start stays empty.
  char drive[3] = {}, folder[256] = {}, name[256] = {}, ext[256] = {}, start[260] = {};
  if (core.demBrushFile[0] &&
      my_fnsplit(core.demBrushFile, drive, sizeof drive, folder, sizeof folder, name, sizeof name, ext, sizeof ext)) {
    my_strcpy(start, sizeof start, drive);
    my_strcat(start, sizeof start, folder);
  }
  // The filter reads "label (pattern)|pattern", the first pattern for show and the second for
  // matching. A missing label becomes an empty string, since a null must not be printed with %s.
  my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "%s (%s)|%s", core.Io().typeLabels[17] ? core.Io().typeLabels[17] : "", core.Io().openPatterns[14],
             core.Io().openPatterns[14]);
  if (core.Dialogs().Do_OpenFileDlg(0x22, core.lineBuffer, 1, start, core.demBrushFile, nullptr)) {
    // The name is kept before the file is read, so the next dialog starts in that folder even if
    // the picture gave no brush.
    my_strncpy(core.demBrushFile, sizeof core.demBrushFile, core.fileDlgName.c_str(), 259);
    core.Textures().Read_BMP_File_To_input8(core.demBrushFile);
    if (core.input8Picture.pixels) core.TerrainTools().aka_Load_demBrush();
  }
  // A picture pick-up that made no brush ends: a later drag must not cut
  // from an empty picture.
  if (m->demBrushState == 0 && m->demBrushPickup == 5) {
    // Reached after a cancel, a picture without pixels or a load that left the brush state at 0.
    // demDrawFilled is already 0 from above.
    m->demBrushPickup = 0;
    m->demDrawTool = 0;
    m->demDrawStage = 0;
  }
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_DemBrush_Copy() {
  Dem_Brush_Op(core, kCmd_DemBrush_Copy, -1, [this] { core.TerrainTools().aka_Copy_demBrush(); });
}
void TCommandsPart::Cm_DemBrush_Paste() {
  Dem_Brush_Op(core, kCmd_DemBrush_Paste, 0, [this] { core.TerrainTools().aka_Paste_demBrush(); });
}
void TCommandsPart::Cm_DemBrush_Use() {
  Dem_Brush_Op(core, kCmd_DemBrush_Use, 1, [this] { core.TerrainTools().aka_Use_demBrush(); });
}
void TCommandsPart::Cm_DemBrush_Flip_Up_Down() {
  Dem_Brush_Op(core, kCmd_DemBrush_Flip_Up_Down, 2, [this] { core.TerrainTools().aka_Flip_demBrush_UD(); });
}
void TCommandsPart::Cm_DemBrush_Flip_North_South() {
  Dem_Brush_Op(core, kCmd_DemBrush_Flip_North_South, 2, [this] { core.TerrainTools().aka_Flip_demBrush_NS(); });
}
void TCommandsPart::Cm_DemBrush_Flip_West_East() {
  Dem_Brush_Op(core, kCmd_DemBrush_Flip_West_East, 2, [this] { core.TerrainTools().aka_Flip_demBrush_WE(); });
}
void TCommandsPart::Cm_DemBrush_Rotate_Counter_Clockwise() {
  Dem_Brush_Op(core, kCmd_DemBrush_Rotate_Counter_Clockwise, 2, [this] { core.TerrainTools().aka_Rotate_demBrush(1); });
}
void TCommandsPart::Cm_DemBrush_Rotate_Clockwise() {
  Dem_Brush_Op(core, kCmd_DemBrush_Rotate_Clockwise, 2, [this] { core.TerrainTools().aka_Rotate_demBrush(0); });
}
void TCommandsPart::Cm_DemBrush_Smooth_Cliffs() {
  Dem_Brush_Op(core, kCmd_DemBrush_Smooth_Cliffs, 2, [this] { core.TerrainTools().aka_Smooth_demBrush(); });
}

void TCommandsPart::Cm_DemBrush_Clear() {
  // Allowed for a parked or a floating brush. The brush is deleted before the view is restored
  // from its back copy, and Dem_Brush_Op updates the menus afterwards.
  Dem_Brush_Op(core, kCmd_DemBrush_Clear, -1, [this] {
    core.TerrainTools().aka_Delete_demBrush();
    core.View().viewMouseActive = 0;
    core.View().aka_Blit_back2main();
    core.View().MainForm_Show_demScrollbars();
    core.SetCursor_WindowDefault();
  });
}

// ---- Region ---------------------------------------------------------------------------------------

void TCommandsPart::Cm_DemRegion_Switch() {
  if (!Cm_Gate(kCmd_DemRegion_Switch)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Grid_Guard(m)) return;
  Dem_Stop_Drawing(core, m);
  tag_SANM_DATA* g = m->currentGrid;
  // Any state but 0 turns region mode off, even while a side is being set: 3 becomes 0, and 0
  // becomes 1.
  g->regionState = g->regionState == 0 ? 1 : 0;
  core.TerrainTools().DEM_Region_Switch();
  core.SetCursor_WindowDefault();
  core.TerrainTools().DemDlg_UpdateMenuItems();
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_DemRegion_Set_West() { Dem_Region_Side(core, kCmd_DemRegion_Set_West, 2, 25); }
void TCommandsPart::Cm_DemRegion_Set_East() { Dem_Region_Side(core, kCmd_DemRegion_Set_East, 3, 24); }
void TCommandsPart::Cm_DemRegion_Set_South() { Dem_Region_Side(core, kCmd_DemRegion_Set_South, 4, 27); }
void TCommandsPart::Cm_DemRegion_Set_North() { Dem_Region_Side(core, kCmd_DemRegion_Set_North, 5, 26); }
void TCommandsPart::Cm_DemRegion_Clear_West() { Dem_Region_Clear(core, kCmd_DemRegion_Clear_West, 2); }
void TCommandsPart::Cm_DemRegion_Clear_East() { Dem_Region_Clear(core, kCmd_DemRegion_Clear_East, 3); }
void TCommandsPart::Cm_DemRegion_Clear_South() { Dem_Region_Clear(core, kCmd_DemRegion_Clear_South, 4); }
void TCommandsPart::Cm_DemRegion_Clear_North() { Dem_Region_Clear(core, kCmd_DemRegion_Clear_North, 5); }

// Resizes the grid to the region through the same call as the size dialog, with the four new edges
// filled in here and no dialog shown.
void TCommandsPart::Cm_DemRegion_Clip() {
  if (!Cm_Gate(kCmd_DemRegion_Clip)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Dem_Grid_Guard(m) || m->currentGrid->regionState == 0) return;
  const tag_SANM_DATA* g = m->currentGrid;
  // An edge is a grid index turned into a distance: index 10 at a spacing of 30 gives 300. All
  // four must be set before the resize, and are taken from the grid while it still has its old
  // size.
  core.TerrainTools().demNewWest = double(g->regionWest) * g->xSpacing;
  core.TerrainTools().demNewEast = double(g->regionEast) * g->xSpacing;
  core.TerrainTools().demNewSouth = double(g->regionSouth) * g->ySpacing;
  core.TerrainTools().demNewNorth = double(g->regionNorth) * g->ySpacing;
  core.View().aka_Adjust_DEM_Size();
  core.MainForm_UpdateMenuItems();
}
