// The core's bridges into the renderer: each masks every floating-point
// exception for the length of the call and calls only while the renderer can
// take it (it exists, OpenGL is started, no off-screen read runs and, for
// most, no frame is being drawn).
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "platform/rtl/process.h"
#include "render/fpu_mask.h"
#include "render/render_part.h"
#include "render/vexaogl.h"
#include "view/view_settings.h"

TRenderPart::TRenderPart(TVexaBase& core) : core(core) {}

namespace {
bool UsesOpenGL(const TVexaBase* core) { return core->currentModel && core->currentModel->openGLViewShown; }
bool Idle() { return vexaogl && !vexaogl->drawing; }
}  // namespace

bool TRenderPart::OGL_Ready() const { return vexaogl && core.openGLStarted && !pbufferReading; }

void TRenderPart::MainForm_OGL_RenderScene() {
  Core_Trace("MainForm_OGL_RenderScene");  // every redraw asked for, drawn or not
  if (!UsesOpenGL(&core) || !OGL_Ready() || !Idle() || core.set.view.drawingSuspended) return;
  TFpuMask mask;
  // This frame is the redraw any step asked for before it: a photograph
  // traced into ten million faces takes seconds to draw.
  core.redrawPending = 0;
  if (core.currentModel->firstDXF && core.currentModel->displayLayerCount) {
    vexaogl->Draw_Display();
    filmstripTick = 0;
  } else {
    vexaogl->ClearView();
  }
}

bool TRenderPart::MainForm_OGL_Show_Kept_Frame() {
  if (!UsesOpenGL(&core) || !OGL_Ready() || !Idle() || core.set.view.drawingSuspended) return false;
  TFpuMask mask;
  return vexaogl->Show_Kept_Frame();
}

void TRenderPart::MainForm_OGL_ClearScene() {
  if (!UsesOpenGL(&core) || !OGL_Ready() || !Idle() || core.set.view.drawingSuspended) return;
  TFpuMask mask;
  vexaogl->ClearView();
}

void TRenderPart::MainForm_OGL_GetMatrices() {
  if (!UsesOpenGL(&core) || !OGL_Ready() || !Idle()) return;
  TFpuMask mask;
  // The matrices the picture is drawn with, set up afresh: the state the
  // last pass left may be a pick's narrow window or an older camera.
  vexaogl->GetDisplayMatrices();
}

void TRenderPart::MainForm_OGL_GetEyeCoordinates(tag_SVECTOR* sv) {
  if (!OGL_Ready() || !Idle()) return;
  TFpuMask mask;
  vexaogl->GetEyeCoordinates(sv);
}

void TRenderPart::MainForm_OGL_MatrixPointMultiply(tag_FVECTOR* vertex, tag_SVECTOR* sv) {
  if (!UsesOpenGL(&core) || !OGL_Ready() || !Idle()) return;
  TFpuMask mask;
  vexaogl->MatrixPointMultiply(vertex, sv);
}

void TRenderPart::MainForm_OGL_Camera_PanPivotPoint(int dx, int dy) {
  if (!OGL_Ready() || !Idle() || (dx == 0 && dy == 0)) return;
  TFpuMask mask;
  vexaogl->Camera_PanPivotPoint(dx, dy);
}

void TRenderPart::MainForm_OGL_Camera_CenterX_Z(int axis) {
  if (!OGL_Ready() || !Idle()) return;
  TFpuMask mask;
  vexaogl->Camera_CenterX_Z(axis);
}

void TRenderPart::MainForm_OGL_Camera_Dolly(double amount) {
  if (!OGL_Ready() || !Idle()) return;
  TFpuMask mask;
  vexaogl->Camera_Dolly(amount);
}

int TRenderPart::MainForm_OGL_Get_Same_Depth_Point(tag_FVECTOR* vertex, int x, int y, tag_FVECTOR* out) {
  if (!OGL_Ready() || !Idle()) return 0;
  TFpuMask mask;
  return vexaogl->Get_Same_Depth_Point(vertex, x, y, out);
}

void TRenderPart::MainForm_OGL_Pick_Object(int x, int y) {
  if (!OGL_Ready()) {
    if (core.currentModel && oglPickFlag == 1) core.currentModel->pickLayer = nullptr;
    // Nothing answers the pick without OpenGL; a test may answer it from the trace.
    Core_Trace("MainForm_OGL_Pick_Object");
    return;
  }
  TFpuMask mask;
  vexaogl->Pick_Object(x, y);
}

bool TRenderPart::MainForm_OGL_Note_Face_State_Changed(tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk, int face) {
  return OGL_Ready() && vexaogl->Note_Face_State_Changed(layer, chunk, face);
}

int TRenderPart::MainForm_OGL_Is_PBuffer_Available() {
  if (!UsesOpenGL(&core) || !OGL_Ready()) return 0;
  TFpuMask mask;
  return vexaogl->Is_PBuffer_Available();
}

int TRenderPart::MainForm_OGL_PBuffer_Max_Size(int* width, int* height) {
  *width = *height = 0;
  if (!UsesOpenGL(&core) || !OGL_Ready()) return 0;
  TFpuMask mask;
  return vexaogl->PBuffer_Max_Size(width, height);
}

int TRenderPart::MainForm_OGL_Read_PBuffer(int width, int height, uint8_t* pixels) {
  if (!UsesOpenGL(&core) || !OGL_Ready() || !pixels) return -4;
  TFpuMask mask;
  return vexaogl->Read_PBuffer(width, height, pixels);
}

void TRenderPart::MainForm_OGL_ReadColorBuffer(int x, int y, int width, int height, uint8_t* pixels, int coded) {
  if (!UsesOpenGL(&core) || !OGL_Ready() || !pixels) return;
  TFpuMask mask;
  vexaogl->ReadColorBuffer(x, y, width, height, pixels, coded);
}

void TRenderPart::MainForm_OGL_Free_DisplayList(tag_DXF_LAYER* layer) {
  if (!OGL_Ready() || !layer) return;
  bool any = false;
  for (const tag_OGL_DISPLAY_LIST& d : layer->displayLists) any = any || d.names[0] != 0;
  if (!any) return;
  TFpuMask mask;
  vexaogl->Free_DisplayList(layer);
}

void TRenderPart::MainForm_OGL_Free_Other_DisplayLists() {
  if (!OGL_Ready()) return;
  TFpuMask mask;
  vexaogl->Free_Other_DisplayLists();
}

void TRenderPart::MainForm_OGL_Free_Texture(tag_OGL_TEXTURE* node) {
  if (!OGL_Ready() || !node) return;
  TFpuMask mask;
  vexaogl->Free_Texture(node);
}

void TRenderPart::MainForm_OGL_SetMaterial(tag_DXF_LAYER* layer) {
  if (!OGL_Ready()) return;
  TFpuMask mask;
  vexaogl->SetMaterial(layer);
}

void TRenderPart::MainForm_OGL_Draw_DEM_Polygons(int count, tag_SVECTOR* rowA, tag_SVECTOR* rowB) {
  if (!UsesOpenGL(&core) || !vexaogl || !core.openGLStarted || core.currentModel->demActive != 1) return;
  // While an off-screen read runs the grid still draws into its buffer.
  if (pbufferReading && !vexaogl->readPBuffer.active) return;
  TFpuMask mask;
  vexaogl->Draw_DEM_Polygons(count, rowA, rowB);
}

void TRenderPart::MainForm_OGL_SetLassoPoint(int x, int y) {
  if (!OGL_Ready() || !Idle()) return;
  TFpuMask mask;
  vexaogl->SetLassoPoint(x, y);
}

int TRenderPart::MainForm_OGL_Get_Mesh_Location_ScreenXY(double* x, double* y, double* z, int* sx, int* sy,
                                                      double* depth) {
  if (!UsesOpenGL(&core) || !OGL_Ready()) return 0;
  TFpuMask mask;
  return vexaogl->Get_Mesh_Location_ScreenXY(x, y, z, sx, sy, depth);
}
