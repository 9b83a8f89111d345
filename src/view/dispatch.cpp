// The core's redraw dispatch between the OpenGL renderer and the software
// view, and its one-line forwarders to the view controller (each does
// nothing while there is no controller).
#include "geometry/geometry_part.h"
#include "model/setting_scope.h"
#include "render/render_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

TViewPart::TViewPart(TVexaBase& core) : core(core) {}

void TViewPart::Render_View() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->viewOpen) return;
  if (m->demActive)
    Draw_DEM();
  else if (core.AreaUi(m).alignMode || m->triangleToolMode)
    aka_Draw_Surfaces();
  else
    Draw_Mesh();
  core.Display_Camera_Settings();
}

void TViewPart::Draw_Mesh() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.set.view.drawingSuspended || !m->drawDXF || !m->viewOpen || m->demActive) return;
  core.errorCount = 0;
  core.viewAbort = 0;
  if (m->openGLViewShown) {
    // Picking projects through the software transform, so it stays current.
    core.Geometry().Matrix_Calculate(kCameraView);
    core.Render().MainForm_OGL_RenderScene();
  } else if (viewbase) {
    viewbase->Soft_Draw_Wireframe();
  }
}

void TViewPart::Draw_DEM() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.set.view.drawingSuspended || !m->viewOpen || !m->demActive) return;
  // While a region boundary is picked the cursor belongs to that tool.
  const bool cursor = !m->currentGrid || m->currentGrid->regionState < 2;
  if (cursor) core.SetCursor_ScreenBusy();
  if (m->demActive == 2)
    aka_Soft_Draw_DEM_2D();
  else
    Draw_DEM_3D();
  if (cursor) core.SetCursor_ScreenDefault();
  MainForm_SoftImage_Refresh();
}

void TViewPart::aka_Draw_Surfaces() {
  if (core.currentModel->openGLViewShown)
    core.Render().MainForm_OGL_RenderScene();
  else if (viewbase)
    viewbase->Soft_Draw_Surfaces();
}

void TViewPart::Clear_View() {
  if (core.set.view.drawingSuspended) return;
  core.Render().MainForm_OGL_ClearScene();
  // The software view's update paints what waits: the 3D window, just
  // cleared, would draw the whole model into it again (a resize clears the
  // view before it draws it at its new size).
  const auto held = Switch_For(core.Render().windowPaintsHeld, 1);
  if (viewbase) viewbase->Soft_Clear_View();
}

TMy_Bitmap* TViewPart::Get_appTBM() { return viewbase ? viewbase->appTBM : nullptr; }
TMy_Bitmap* TViewPart::Get_backTBM() { return viewbase ? viewbase->backTBM : nullptr; }

void TViewPart::aka_Open_Viewer() {
  if (viewbase) viewbase->Open_Viewer();
}
void TViewPart::aka_Close_Viewer(int flag) {
  if (viewbase) viewbase->Close_Viewer(flag);
}
void TViewPart::aka_View_3D() {
  if (viewbase) viewbase->View_3D();
}
void TViewPart::aka_Calculate_Projections() {
  if (viewbase) viewbase->Calculate_Projections();
}
void TViewPart::aka_Set_Surface_Maximums(tag_DXF_DATA* chunk) {
  if (viewbase) viewbase->Set_Surface_Maximums(chunk);
}
void TViewPart::aka_Arrange_Surface(tag_DXF_DATA* chunk) {
  if (viewbase) viewbase->Arrange_Surface(chunk);
}
void TViewPart::aka_Calculate_Surface_Maximums() {
  if (viewbase) viewbase->Calculate_Surface_Maximums();
}
void TViewPart::aka_Set_Dwg_Dib_Colors() {
  if (viewbase) viewbase->Set_Dwg_Dib_Colors();
}
void TViewPart::aka_Blit_back2main() {
  if (viewbase && viewbase->backTBM) viewbase->Blit_back2main();
}
void TViewPart::aka_Alloc_yBuffer() {
  if (viewbase) viewbase->Alloc_yBuffer();
}
void TViewPart::aka_Alloc_depthBuffer() {
  if (viewbase) viewbase->Alloc_depthBuffer();
}
void TViewPart::aka_Free_depthBuffer() {
  if (viewbase) viewbase->Free_depthBuffer();
}
void TViewPart::aka_Init_FastProjections() {
  if (viewbase) viewbase->Init_FastProjections();
}
void TViewPart::aka_Init_FastArrows() {
  if (viewbase) viewbase->Init_FastArrows();
}
void TViewPart::aka_Draw_FastPolygons() {
  if (viewbase) viewbase->Draw_FastPolygons();
}
void TViewPart::aka_Rotate_FastArrows() {
  if (viewbase) viewbase->Rotate_FastArrows();
}
void TViewPart::aka_Draw_Object_Axes() {
  if (viewbase) viewbase->Draw_Object_Axes();
}
void TViewPart::aka_Get_View_Axes() {
  if (viewbase) viewbase->Get_View_Axes();
}
void TViewPart::aka_PaintSolid() {
  if (viewbase) viewbase->PaintSolid();
}
void TViewPart::aka_PaintShaded() {
  if (viewbase) viewbase->PaintShaded();
}
void TViewPart::aka_Adjust_DEM_Size() {
  if (viewbase) viewbase->Adjust_DEM_Size();
}
void TViewPart::aka_EvSize() {
  if (viewbase) viewbase->EvSize();
}
void TViewPart::aka_Soft_Camera_Pan_PivotPoint(int dx, int dy) {
  if (viewbase) viewbase->Soft_Camera_Pan_PivotPoint(dx, dy);
}
void TViewPart::aka_HandleKeyDown(unsigned key) {
  if (viewbase) viewbase->HandleKeyDown(key);
}
void TViewPart::aka_HandleKeyUp(unsigned key) {
  if (viewbase) viewbase->HandleKeyUp(key);
}
void TViewPart::aka_LeftMouseDown(int x, int y) {
  if (viewbase) viewbase->LeftMouseDown(x, y);
}
void TViewPart::aka_LeftMouseUp(int x, int y) {
  if (viewbase) viewbase->LeftMouseUp(x, y);
}
void TViewPart::aka_LeftMouseDoubleClick() {
  if (viewbase) viewbase->LeftMouseDoubleClick();
}
void TViewPart::aka_MouseMove(int x, int y) {
  if (viewbase) viewbase->MouseMove(x, y);
}
void TViewPart::aka_RightMouseDown(int x, int y) {
  if (viewbase) viewbase->RightMouseDown(x, y);
}
void TViewPart::aka_RightMouseUp(int x, int y) {
  if (viewbase) viewbase->RightMouseUp(x, y);
}
void TViewPart::aka_RightMouseDoubleClick() {
  if (viewbase) viewbase->RightMouseDoubleClick();
}
void TViewPart::aka_Soft_Draw_DEM_2D() {
  if (viewbase) viewbase->Soft_Draw_DEM_2D();
}
void TViewPart::aka_Fill_DEM_2D_Bitmap() {
  if (viewbase) viewbase->Fill_DEM_2D_Bitmap();
}
void TViewPart::aka_Update_demScroll() {
  if (viewbase) viewbase->Update_demScroll();
}
void TViewPart::aka_Swap_DEM_Bitmaps() {
  if (viewbase) viewbase->Swap_DEM_Bitmaps();
}
int TViewPart::aka_Get_demWriteStep() {
  if (viewbase) viewbase->Get_demWriteStep();
  return core.demWriteStep;
}
