// The model's hooks into the layers above it, set when the core is made:
// each calls the member where its subsystem keeps it.
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "formats/scene/scene_part.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/dxf_part.h"
#include "mainwindow/mainwindow_part.h"
#include "model/upcalls.h"
#include "render/render_part.h"
#include "view/view_part.h"

// Fills the hook table through the reference ModelUpcalls() returns, so the model can reach these
// subsystems without including their headers. The lambdas capture nothing: the core comes in as an
// argument, and the part, such as c.View(), is looked up at the time of the call. One table
// therefore holds no pointer to a particular core.
void Install_Model_Upcalls() {
  TModelUpcalls& hooks = ModelUpcalls();
  // the view
  hooks.Render_View = [](TVexaBase& c) { c.View().Render_View(); };
  hooks.Draw_Mesh = [](TVexaBase& c) { c.View().Draw_Mesh(); };
  hooks.Draw_DEM = [](TVexaBase& c) { c.View().Draw_DEM(); };
  hooks.aka_Draw_Surfaces = [](TVexaBase& c) { c.View().aka_Draw_Surfaces(); };
  hooks.aka_Set_Surface_Maximums = [](TVexaBase& c, tag_DXF_DATA* chunk) { c.View().aka_Set_Surface_Maximums(chunk); };
  hooks.aka_Arrange_Surface = [](TVexaBase& c, tag_DXF_DATA* chunk) { c.View().aka_Arrange_Surface(chunk); };
  hooks.aka_Open_Viewer = [](TVexaBase& c) { c.View().aka_Open_Viewer(); };
  hooks.aka_Close_Viewer = [](TVexaBase& c, int flag) { c.View().aka_Close_Viewer(flag); };
  hooks.aka_View_3D = [](TVexaBase& c) { c.View().aka_View_3D(); };
  // The result has to be returned explicitly here. Without the return the lambda would yield void
  // and the step would be lost to the model.
  hooks.aka_Get_demWriteStep = [](TVexaBase& c) { return c.View().aka_Get_demWriteStep(); };
  hooks.Free_All_Roaming_Cameras = [](TVexaBase& c) { return c.View().Free_All_Roaming_Cameras(); };
  // Takes both a layer and a chunk and passes them on unchanged. The pointers are const, so the
  // hook tells the view what to forget and gives it no right to change either one.
  hooks.Forget_View_References = [](TVexaBase& c, const tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk) {
    c.View().Forget_View_References(layer, chunk);
  };
  // the renderer
  hooks.MainForm_OGL_Free_DisplayList = [](TVexaBase& c, tag_DXF_LAYER* layer) {
    // The MainForm_OGL_ hooks are served by the render part and not by the main window, whatever
    // their prefix says. A change to display lists, the pixel buffer or textures belongs there.
    c.Render().MainForm_OGL_Free_DisplayList(layer);
  };
  hooks.MainForm_OGL_Free_Other_DisplayLists = [](TVexaBase& c) { c.Render().MainForm_OGL_Free_Other_DisplayLists(); };
  hooks.MainForm_OGL_Is_PBuffer_Available = [](TVexaBase& c) {
    return c.Render().MainForm_OGL_Is_PBuffer_Available();
  };
  // The size comes back through the two pointers, and the return value is handed on as well, so a
  // caller has both to look at.
  hooks.MainForm_OGL_PBuffer_Max_Size = [](TVexaBase& c, int* width, int* height) {
    return c.Render().MainForm_OGL_PBuffer_Max_Size(width, height);
  };
  // The caller supplies the pixel memory. Nothing here checks that it matches width and height, so
  // that agreement is the caller's to keep.
  hooks.MainForm_OGL_Read_PBuffer = [](TVexaBase& c, int width, int height, uint8_t* pixels) {
    return c.Render().MainForm_OGL_Read_PBuffer(width, height, pixels);
  };
  hooks.MainForm_OGL_Free_Texture = [](TVexaBase& c, tag_OGL_TEXTURE* node) {
    c.Render().MainForm_OGL_Free_Texture(node);
  };
  // the main window
  hooks.MainForm_SelectDisplayPanel = [](TVexaBase& c) { c.MainWindow().MainForm_SelectDisplayPanel(); };
  hooks.StopFilmstripTimer = [](TVexaBase& c) { c.MainWindow().StopFilmstripTimer(); };
  // Goes to a member of the core itself and not to one of its parts. That member does nothing
  // while there is no main form.
  hooks.MainForm_UpdateMenuItems = [](TVexaBase& c) { c.MainForm_UpdateMenuItems(); };
  hooks.OglLightsDlg_ResetMaterialsPage = [](TVexaBase& c) { c.Dialogs().OglLightsDlg_ResetMaterialsPage(); };
  // Only raises a flag in the main window part. Nothing is redrawn during the call, so the model
  // can use it in the middle of its work.
  hooks.Mark_WorkArea_Recolour = [](TVexaBase& c) { c.MainWindow().workAreaRecolour = 1; };
  // Also just a flag, kept by the commands part; the hook stops nothing by itself.
  hooks.Mark_Cancel_Seen = [](TVexaBase& c) { c.Commands().cancelSeen = 1; };
  // Writing a zero into the first character makes the path an empty string; the remaining
  // characters stay in the buffer. The texture is the one that belongs to the current model, so
  // currentModel must already point at the intended area.
  hooks.Forget_Colour_Texture_Path = [](TVexaBase& c) { c.Commands().ColorTexture(c.currentModel).path[0] = 0; };
  // DXF, scene and terrain code
  hooks.aka_Reduce_Outline_Points = [](TVexaBase& c, tag_DXF_DATA* chunk, int mode) {
    c.Dxf().aka_Reduce_Outline_Points(chunk, mode);
  };
  hooks.BuildBlocks = [](TVexaBase& c) { c.Dxf().BuildBlocks(); };
  hooks.Build_Regions_Bodies = [](TVexaBase& c) { c.Dxf().Build_Regions_Bodies(); };
  hooks.Convert_From_DXF_Specials = [](TVexaBase& c, int mode, tag_DXF_DATA* chunk) {
    c.Dxf().Convert_From_DXF_Specials(mode, chunk);
  };
  hooks.Setup_By_Color_Save = [](TVexaBase& c) { c.Scene().Setup_By_Color_Save(); };
  hooks.aka_Free_SANM_Data = [](TVexaBase& c, tag_SANM_DATA* grid) { c.TerrainFormats().aka_Free_SANM_Data(grid); };
  // the extrusion, edit and avatar tools
  hooks.aka_StripPolygonsToOutline = [](TVexaBase& c) { c.Extrude().aka_StripPolygonsToOutline(); };
  hooks.aka_Perform_Extrusion = [](TVexaBase& c) { c.Extrude().aka_Perform_Extrusion(); };
  // Unlike its neighbours in the extrusion group, this one returns a result that the model
  // receives.
  hooks.aka_Hold_Nested_Outlines = [](TVexaBase& c) { return c.Extrude().aka_Hold_Nested_Outlines(); };
  hooks.aka_Make_Outline_From_Bitmap = [](TVexaBase& c) { c.Extrude().aka_Make_Outline_From_Bitmap(); };
  hooks.Free_TTF_Letters = [](TVexaBase& c, int slot) { c.Extrude().Free_TTF_Letters(slot); };
  hooks.Divide_Polygon = [](TVexaBase& c, tag_DXF_DATA* chunk) { return c.Edit().Divide_Polygon(chunk); };
  hooks.Free_bevelDXF = [](TVexaBase& c) { c.Edit().Free_bevelDXF(); };
  hooks.Find_Triangle = [](TVexaBase& c, tag_DXF_LAYER* layer, int x, int y) { c.Edit().Find_Triangle(layer, x, y); };
  hooks.TriSpecial_Reset_One = [](TVexaBase& c, int face, tag_DXF_DATA* chunk) {
    c.Edit().TriSpecial_Reset_One(face, chunk);
  };
  hooks.TriSpecial_Reset_Siblings = [](TVexaBase& c, int face, tag_DXF_DATA* chunk) {
    c.Edit().TriSpecial_Reset_Siblings(face, chunk);
  };
  hooks.Delete_Triangles = [](TVexaBase& c) { c.Edit().Delete_Triangles(); };
  hooks.Triangle_Relocation_Move_To_New = [](TVexaBase& c) { c.Edit().Triangle_Relocation_Move_To_New(); };
  // Assigned directly because the function already takes what the hook passes, so no lambda is
  // needed to find a part. The leading :: names the function at global scope. If its parameters
  // change, the hook's type must change with them.
  hooks.Av_Forget_Layer = &::Av_Forget_Layer;
}
