// The view controller's life cycle: the back bitmap with its row tables, the
// scan and depth buffers, the three palettes, opening, resizing and closing
// the view, and clearing and copying the pictures.
#include "view/view_part.h"
#include "view/viewbase.h"
#include "geometry/geometry_part.h"
#include "view/view_settings.h"

#include <algorithm>
#include <cstring>
#include <new>

// Holds the picture state behind the software view. Pixels are palette indexes written into an
// 8-bit back bitmap and then copied to the display bitmap, so palettes are loaded into both.
// Open_Viewer makes the back bitmap when there is none and derives the view, clip and centre
// figures from the view area. EvSize closes, frees and reopens, so that all of these follow a new
// size. The row tables are rebuilt and freed with the back bitmap, and the depth buffer takes its
// size from the same backWidth and backHeight. Failures during opening are collected in the core's
// errorCount.
TViewBase* viewbase = nullptr;

namespace {

// Just under the largest finite double, about 1.797e308, so an ordinary depth compares as nearer.
constexpr double kFarthest = 1.79e308;

// Grey ramp of the greys display: blue and red marks, the edge colour, 19
// greys from 28 to 244 and white.
uint8_t greyColorMap[23][3] = {
    {0, 0, 240},    {240, 0, 0},    {32, 32, 32},   {28, 28, 28},   {40, 40, 40},   {52, 52, 52},
    {64, 64, 64},   {76, 76, 76},   {88, 88, 88},   {100, 100, 100}, {112, 112, 112}, {124, 124, 124},
    {136, 136, 136}, {148, 148, 148}, {160, 160, 160}, {172, 172, 172}, {184, 184, 184}, {196, 196, 196},
    {208, 208, 208}, {220, 220, 220}, {232, 232, 232}, {244, 244, 244}, {255, 255, 255}};

// Gives null both for a count of zero or less and when memory runs out, so callers test one
// result. Number and pointer elements are left uninitialised; the caller fills them.
template <class T>
T* NewArray(int64_t count) {
  if (count <= 0) return nullptr;
  return new (std::nothrow) T[size_t(count)];
}

// Loads 256 RGB triples into the bitmap's colour table.
void LoadPalette(TMy_Bitmap* bitmap, const uint8_t (*rgb)[3], int count) {
  if (!bitmap || !bitmap->GetCanvasHandle()) return;
  RGBQUAD* table = NewArray<RGBQUAD>(256);
  if (!table) return;
  // RGBQUAD stores blue first, so the triple is reversed: red {240, 0, 0} becomes {0, 0, 240, 0}.
  // Entries from count on turn black; the 23 greys leave 23 to 255 black.
  for (int i = 0; i < 256; ++i)
    table[i] = i < count ? RGBQUAD{rgb[i][2], rgb[i][1], rgb[i][0], 0} : RGBQUAD{0, 0, 0, 0};
  SetDIBColorTable(bitmap->GetCanvasHandle(), 0, 256, table);
  delete[] table;
}

}  // namespace

// workChunk is set up as one edge between two vertices, the shape of the single loose segment it
// carries.
TViewBase::TViewBase(TVexaBase* core) : core(core) {
  appTBM = new (std::nothrow) TMy_Bitmap(0);
  workChunk.vertexCount = 2;
  workChunk.edgeCount = 1;
}

TViewBase::~TViewBase() { CloseThings(); }

// The pointers deleted here are nulled, because the destructor runs this again after an explicit
// call. appTBM goes before shownPicture, whose picture it borrows. The depth buffer is deleted
// directly, since Free_depthBuffer would also clear the fullDepthBuffer setting.
void TViewBase::CloseThings() {
  Free_backTBM();
  delete appTBM;
  appTBM = nullptr;
  delete shownPicture;
  shownPicture = nullptr;
  Free_yBuffer();
  delete[] depthBuffer;
  depthBuffer = nullptr;
  Delete_DEM_PassBitmap();
  Delete_DEM_UndoBitmap();
  Delete_demBrush();
}

bool TViewBase::Ready() const { return core->currentModel && core->currentModel->viewOpen; }

// Null for a row outside the bitmap or when there is no bitmap. Without the row table it asks the
// bitmap itself, so a failed table allocation costs speed and not the picture.
uint8_t* TViewBase::Row(int y) const {
  if (y < 0 || y >= backHeight) return nullptr;
  if (scanLines) return scanLines[y];
  return backTBM ? backTBM->GetScanLine(y) : nullptr;
}

// ---- buffers --------------------------------------------------------------------------------

void TViewBase::NewBackBitmap() {
  Free_backTBM();
  backWidth = core->View().viewAreaWidth;
  backHeight = core->View().viewAreaHeight;
  Alloc_backTBM();
  // A view wider than the screen the row buffers were made for gets wider ones.
  if (yBuffer && yBufferSize < backWidth) Alloc_yBuffer();
  // The test comes before the free because Free_depthBuffer clears the setting; Alloc_depthBuffer
  // sets it again if the new buffer could be had.
  if (depthBuffer || core->set.view.fullDepthBuffer) {
    Free_depthBuffer();
    Alloc_depthBuffer();
  }
}

void TViewBase::Alloc_backTBM() {
  if (backTBM || backWidth <= 0 || backHeight <= 0) return;
  backTBM = new (std::nothrow) TMy_Bitmap(1);
  if (backTBM) {
    backTBM->CreateBitmap(backWidth, backHeight, pf8bit, bmDIB);
    // A bitmap that did not get the requested size is dropped, because row pointers and drawing
    // rely on backWidth and backHeight.
    if (backTBM->GetWidth() != backWidth || backTBM->GetHeight() != backHeight) {
      delete backTBM;
      backTBM = nullptr;
    }
  }
  Free_Row_Tables();
  if (backTBM && (scanLines = NewArray<uint8_t*>(backHeight)))
    for (int i = 0; i < backHeight; ++i) scanLines[i] = backTBM->GetScanLine(i);
  columnBuffer = NewArray<double>(backWidth);
  rowBuffer = NewArray<double>(backHeight);
}

void TViewBase::Free_Row_Tables() {
  delete[] scanLines;
  delete[] columnBuffer;
  delete[] rowBuffer;
  scanLines = nullptr;
  columnBuffer = rowBuffer = nullptr;
}

void TViewBase::Free_backTBM() {
  delete backTBM;
  backTBM = nullptr;
  Free_Row_Tables();
}

void TViewBase::Alloc_yBuffer() {
  Free_yBuffer();
  if (core->screenWidth <= 0) return;
  // The wider of the two: a 1920 pixel screen with a 2500 pixel view gives 2500 entries.
  int size = std::max(core->screenWidth, backWidth);
  yBuffer = NewArray<double>(size);
  if (!yBuffer) return;
  yFarBuffer = NewArray<double>(size);
  if (yFarBuffer) std::fill(yFarBuffer, yFarBuffer + size, kFarthest);
  yBufferSize = size;
}

void TViewBase::Free_yBuffer() {
  delete[] yBuffer;
  delete[] yFarBuffer;
  yBuffer = yFarBuffer = nullptr;
  yBufferSize = 0;
}

void TViewBase::Alloc_depthBuffer() {
  delete[] depthBuffer;
  depthBuffer = nullptr;
  if (backWidth <= 0 || backHeight <= 0) {
    core->set.view.fullDepthBuffer = 0;
    return;
  }
  // The product is taken in 64 bits so that a large view cannot overflow int. An 800 x 600 view
  // needs 480000 doubles.
  depthBuffer = NewArray<double>(int64_t(backWidth) * backHeight);
  core->set.view.fullDepthBuffer = depthBuffer ? 1 : 0;
}

void TViewBase::Free_depthBuffer() {
  delete[] depthBuffer;
  depthBuffer = nullptr;
  core->set.view.fullDepthBuffer = 0;
}

// ---- palettes ---------------------------------------------------------------------------------

void TViewBase::Set_Dwg_Dib_Colors() {
  if (Area() && Area()->openGLViewShown) return;
  LoadPalette(backTBM, core->colorMap, 256);
  LoadPalette(appTBM, core->colorMap, 256);
}

void TViewBase::Set_Shade_Dib_Colors() {
  if (!core->View().greyPaint) {
    // Entries 0 to 2 are reserved in the shade palette: colour-map entry 256, the red mark and the
    // edge pen's colour. They are rewritten on each call, so changed colours take effect here.
    std::memcpy(shadeColors[0], core->colorMap[256], 3);
    std::memcpy(shadeColors[1], greyColorMap[1], 3);
    int edge = std::clamp(core->drawPens[penEdge], 0, 334);
    std::memcpy(shadeColors[2], core->colorMap[edge], 3);
    LoadPalette(backTBM, shadeColors, 256);
    LoadPalette(appTBM, shadeColors, 256);
  } else {
    // Overwrites the first entry of the shared grey table, so its initial blue lasts only until
    // the first grey load.
    std::memcpy(greyColorMap[0], core->colorMap[257], 3);
    LoadPalette(backTBM, greyColorMap, 23);
    LoadPalette(appTBM, greyColorMap, 23);
  }
}

void TViewBase::Set_DEM_Dib_Colors(TMy_Bitmap* bitmap) { LoadPalette(bitmap, core->demColorMap, 256); }

int TViewBase::Get_TColor(int index) {
  index = std::clamp(index, 0, 255);
  const uint8_t* c = core->View().softPaletteMode == 2   ? core->demColorMap[index]
                     : core->View().softPaletteMode == 1 ? shadeColors[index]
                                                  : core->colorMap[index];
  // Packed with red in the low byte, as Windows colour values are: {240, 0, 0} gives 240 and {0,
  // 0, 240} gives 15728640.
  return c[0] + c[1] * 256 + c[2] * 65536;
}

// On an 8-bit picture the colour is named by its palette entry, so that two
// entries of one colour stay apart; other pictures get the colour itself.
uint32_t TViewBase::CanvasColor(int index, const TMy_Bitmap* bitmap) {
  if (bitmap && bitmap->GetPixelFormat() == pf8bit) return PaletteIndex(std::clamp(index, 0, 255));
  return uint32_t(Get_TColor(index));
}

void TViewBase::SetCanvasPen(int index, TMy_Bitmap* bitmap) {
  if (!bitmap) return;
  bitmap->SetPenColor(CanvasColor(index, bitmap));
  bitmap->SetPenMode(pmCopy);
  bitmap->SetPenStyle(psSolid);
  bitmap->SetPenWidth(1);
}

void TViewBase::SetCanvasBrush(int index, int solid, TMy_Bitmap* bitmap) {
  if (!bitmap) return;
  bitmap->SetBrushColor(CanvasColor(index, bitmap));
  bitmap->SetBrushStyle(solid ? bsSolid : bsClear);
}

// ---- opening and closing -------------------------------------------------------------------------

void TViewBase::Open_Viewer() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  // Cleared first so that the check at the end sees only errors raised by this opening.
  v->errorCount = 0;
  v->viewAbort = 0;
  nearDepth = 0.0;
  if (!backTBM) NewBackBitmap();
  v->View().MainForm_Get_Canvas_Bitmap();
  if (m->toolMode == kToolNone) m->drawDXF = m->firstDXF;
  // Without the row depth buffer the view figures and the elevation set-up are skipped. For an 800
  // x 600 area the right edge is 799, the clip runs from 1 to 798, the span is 800 and the centre
  // is 399, 299 by integer division.
  if (yBuffer) {
    v->Geometry().viewWidth = v->View().viewAreaWidth;
    v->View().viewHeight = v->View().viewAreaHeight;
    v->View().viewLeft = v->View().viewTop = 0;
    v->View().viewRight = v->Geometry().viewWidth - 1;
    v->View().viewBottom = v->View().viewHeight - 1;
    v->View().clipLeft = v->View().viewLeft + 1;
    v->View().clipTop = v->View().viewTop + 1;
    v->Geometry().clipRight = v->View().viewRight - 1;
    v->Geometry().clipBottom = v->View().viewBottom - 1;
    v->View().viewSpanX = v->View().viewRight - v->View().viewLeft + 1;
    v->View().viewSpanY = v->View().viewBottom - v->View().viewTop + 1;
    v->Geometry().viewCentreX = (v->View().viewLeft + v->View().viewRight) / 2;
    v->Geometry().viewCentreY = (v->View().viewTop + v->View().viewBottom) / 2;
    for (tag_VIEW_SCALE& s : m->viewScales) s.scaleX = s.scaleY = 1.0;
    if (m->demActive) {
      v->View().aka_Get_demViewSize_N_M();
      Set_DEM_Dib_Colors(appTBM);
      Set_DEM_Dib_Colors(backTBM);
      m->demPen = 245;
      std::fill(std::begin(m->demToolState), std::end(m->demToolState), 0);
      Allocate_demMap_saLive();
      if (m->demView) v->View().Set_DEM_BlitSize_saLive();
      Create_DEM_PassBitmap();
      Create_DEM_UndoBitmap();
    }
  }
  // A failed opening is undone completely, and the error state is reset so that it does not carry
  // over into later work.
  if (v->errorCount) {
    Close_Viewer(1);
    v->errorCount = 0;
    v->viewAbort = 0;
  }
}

void TViewBase::Close_Viewer(int clear) {
  tag_OBJECT_DATA* m = Area();
  // Soft_Clear_View does nothing once viewOpen is 0, so clearing has to come before the flag is
  // dropped.
  if (clear) core->View().Clear_View();
  std::fill(std::begin(m->demToolState), std::end(m->demToolState), 0);
  Delete_demBrush();
  if (!keepDemBitmaps) {
    Delete_DEM_PassBitmap();
    Delete_DEM_UndoBitmap();
  }
  core->View().MainForm_Hide_demScrollbars();
  m->viewOpen = 0;
  core->viewAbort = 0;
}

// With the view closed, only the old bitmap is freed, and the next Open_Viewer makes one of the
// current size.
void TViewBase::EvSize() {
  tag_OBJECT_DATA* m = Area();
  if (!m->viewOpen) {
    Free_backTBM();
    return;
  }
  // Lets the elevation pass and undo bitmaps survive the close below, except when demActive is 2.
  // The flag is reset at the end so that an ordinary close deletes them.
  keepDemBitmaps = m->demActive == 2 ? 0 : 1;
  Close_Viewer(1);
  // Needed before reopening, because Open_Viewer keeps an existing back bitmap and would stay at
  // the old size.
  Free_backTBM();
  Open_Viewer();
  View_3D();
  core->SetCursor_WindowDefault();
  keepDemBitmaps = 0;
}

// ---- clearing and copying --------------------------------------------------------------------------

void TViewBase::Soft_Clear_View() {
  if (core->set.view.drawingSuspended || !Ready()) return;
  if (backTBM) Clear_backTBM();
  if (!appTBM) return;
  // With a back bitmap the cleared picture is copied across; without one the display bitmap is
  // cleared directly, and Clear_appTBM does its own window update.
  if (backTBM) {
    Blit_back2main();
    core->View().MainForm_SoftImage_Update();
  } else {
    Clear_appTBM();
  }
}

void TViewBase::Blit_back2main() {
  if (appTBM && backTBM) appTBM->Draw(0, 0, backTBM);
}

void TViewBase::Clear_appTBM() {
  if (core->set.view.drawingSuspended || !appTBM) return;
  // The elevation palette uses entry 244 as its background and the others use entry 0. The value
  // is written to every byte, which on an 8-bit picture is one pixel each.
  uint8_t fill = core->View().softPaletteMode == 2 ? 244 : 0;
  int rowBytes = TMy_Bitmap::GetBytesPerRow(appTBM->GetWidth(), appTBM->GetPixelFormat());
  for (int y = 0; y < appTBM->GetHeight(); ++y)
    if (uint8_t* row = appTBM->GetScanLine(y)) std::memset(row, fill, size_t(rowBytes));
  core->View().MainForm_SoftImage_Update();
}

void TViewBase::Blit_dem_back2main() {
  const tag_DEM_VIEW* d = Area()->demView;
  if (!d || !appTBM || !backTBM) return;
  // Right and bottom are exclusive: left 10 with width 200 gives right 210. Source and target are
  // the same rectangle, so the display outside it is untouched.
  RECT r = {d->blitLeft, d->blitTop, d->blitLeft + d->blitWidth, d->blitTop + d->blitHeight};
  appTBM->CopyRect(r, backTBM, r);
  // The window shows a copy of the display bitmap: what changed must be shown.
  core->View().MainForm_SoftImage_Refresh();
}

void TViewBase::PaintSolid() {
  core->View().greyPaint = 0;
  Soft_Draw_Surfaces();
}

// The edge pen and greyPaint are shared state, changed only for this one drawing. The pen returns
// to its saved value, while greyPaint ends at 0 whatever it was before.
void TViewBase::PaintShaded() {
  int edge = core->drawPens[penEdge];
  core->drawPens[penEdge] = 3;
  core->View().greyPaint = 1;
  Soft_Draw_Surfaces();
  core->View().greyPaint = 0;
  core->drawPens[penEdge] = edge;
}
