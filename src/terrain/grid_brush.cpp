// The elevation brush: cut from the map, loaded from a picture or pasted,
// shown under the mouse, stamped into the grid, turned and mirrored, and
// copied to the clipboard as an 8-bit picture in the map's colours.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "mainwindow/mainwindow_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/clipbrd.h"
#include "terrain/grid_ops.h"
#include "terrain/terrain_tools_part.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
// The height stored in brush cells that lie outside the cut shape. Stamping skips such cells.
constexpr float kBrushEmpty = -32767.0f;
// The palette index for a see-through pixel. Move_demBrush leaves the map showing there, and
// Load_demBrush reads this index and those above it as empty.
constexpr uint8_t kBrushClear = 244;
// The mask's drawing colour. Its exact value does not matter as long as it differs from
// kBrushClear, which is what the mask is tested against.
constexpr uint8_t kBrushMaskPen = 245;
constexpr int kBrushCursor = 9;
// Pick-up shapes 1 and 2 are a dragged rectangle and ellipse, 3 and 4 a lasso path, and 5 takes
// the heights in demBrush.
constexpr int kPickupPicture = 5;
// An 8-bit DIB has a 40-byte header, then 256 palette entries of 4 bytes, which is 1024, then the
// rows.
constexpr size_t kDibHeader = 40, kDibPalette = 1024;


// Gives a bitmap of exactly the asked size or null, never a smaller one. The size is read back
// because CreateBitmap reports no result here. The caller owns the bitmap.
TMy_Bitmap* Brush_Bitmap(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  TMy_Bitmap* b = new (std::nothrow) TMy_Bitmap(1);
  if (!b) return nullptr;
  b->CreateBitmap(width, height, pf8bit, bmDIB);
  if (b->GetWidth() != width || b->GetHeight() != height) {
    delete b;
    return nullptr;
  }
  return b;
}
}  // namespace

// Copes with a half-built brush, since each buffer is released on its own and its pointer cleared;
// Pickup_demBrush relies on this when an allocation fails.
void TViewBase::Delete_demBrush() {
  if (brushHeights) core->Storage().Free_floatArray(brushHeights);
  brushHeights = nullptr;
  delete brushPicture;
  brushPicture = nullptr;
  delete brushPassBitmap;
  brushPassBitmap = nullptr;
  brushCellCount = 0;
  if (core->currentModel) core->currentModel->demBrushState = 0;
}

void TViewBase::Fill_demBrush() {
  if (!brushPicture || !brushHeights) return;
  Set_DEM_2D_HeightStep();
  for (int p = 0; p < brushSide; ++p) {
    uint8_t* line = brushPicture->GetScanLine(p);
    const float* row = brushHeights + int64_t(brushSide - 1 - p) * brushSide;
    for (int c = 0; c < brushSide; ++c) line[c] = uint8_t(Get_demPen(row[c]));
  }
}

// Makes a square brush in three steps: find the bounds of the shape, copy the map's pixels inside
// it, then take the grid height wherever the copied pixel is not clear. A picture pick-up skips
// the pixels and selects by height.
void TViewBase::Pickup_demBrush() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const int shape = m->demBrushPickup;
  // A picture pick-up needs the picture's heights; without them nothing is cut.
  const tag_SANM_DATA* source = shape == kPickupPicture ? &m->demBrush : m->currentGrid;
  if (!source || !source->heights || shape < 1 || shape > kPickupPicture) {
    if (shape == kPickupPicture) m->demBrushPickup = 0;
    return;
  }
  v->SetCursor_ScreenBusy();
  if (shape == kPickupPicture) {
    Fill_DEM_2D_Bitmap();
    Soft_Draw_DEM_2D();
  }
  Blit_dem_back2main();
  if (m->demBrushState) Delete_demBrush();
  if (!appTBM || !backTBM) {
    v->SetCursor_ScreenDefault();
    return;
  }
  int left = 0, top = 0, right = 0, bottom = 0;
  // The drag may have gone in any direction, so the corners are sorted first.
  if (shape == 1 || shape == 2) {
    left = std::min(m->demDrawStart[0], m->demDrawCur[0]), right = std::max(m->demDrawStart[0], m->demDrawCur[0]);
    top = std::min(m->demDrawStart[1], m->demDrawCur[1]), bottom = std::max(m->demDrawStart[1], m->demDrawCur[1]);
  } else if (shape == 3 || shape == 4) {
    TPathPoints* path = v->lassoPath;
    if (!path || path->count <= 0) {
      v->SetCursor_ScreenDefault();
      return;
    }
    left = right = path->GetX(0), top = bottom = path->GetY(0);
    for (int i = 1; i < path->count; ++i) {
      left = std::min(left, path->GetX(i)), right = std::max(right, path->GetX(i));
      top = std::min(top, path->GetY(i)), bottom = std::max(bottom, path->GetY(i));
    }
  }
  brushWidth = shape == kPickupPicture ? source->columns : right - left;
  brushHeight = shape == kPickupPicture ? source->rows : bottom - top;
  if (brushWidth <= 0 || brushHeight <= 0) {
    v->SetCursor_ScreenDefault();
    return;
  }
  // The side is the longer dimension rounded up to a multiple of 4: a 50 by 30 cut gives a side of
  // 52. Being square, the brush can be turned within the same buffer.
  brushSide = (std::max(brushWidth, brushHeight) + 3) / 4 * 4;
  // The cut lies at the bottom left of the square, with the padding above it: 52 - 30 leaves 22
  // empty lines on top.
  brushTopPad = brushSide - brushHeight;
  const int cornerColumn = shape == kPickupPicture ? 0 : v->TerrainTools().Get_demX(left);
  // The bottom bound is exclusive, so bottom - 1 is the lowest pixel row in the shape. Its grid
  // row becomes row 0 of the brush.
  const int cornerRow = shape == kPickupPicture ? 0 : v->TerrainTools().Get_demY(bottom - 1);
  brushPicture = Brush_Bitmap(brushSide, brushSide);
  if (!brushPicture) {
    v->SetCursor_ScreenDefault();
    return;
  }
  // It has the map's size because it serves twice: as the mask below, and later as the place where
  // Move_demBrush lays the brush over the map.
  brushPassBitmap = Brush_Bitmap(backTBM->GetWidth(), backTBM->GetHeight());
  brushCellCount = brushSide * brushSide;
  brushHeights = brushPassBitmap ? v->Storage().Alloc_floatArray(brushCellCount) : nullptr;
  if (!brushPassBitmap || !brushHeights) {
    Delete_demBrush();
    v->SetCursor_ScreenDefault();
    return;
  }
  for (TMy_Bitmap* b : {brushPicture, brushPassBitmap}) {
    Set_DEM_Dib_Colors(b);
    // Starting all clear keeps the padding and the surroundings of the shape see-through.
    for (int y = 0; y < b->GetHeight(); ++y) std::memset(b->GetScanLine(y), kBrushClear, size_t(b->GetWidth()));
  }
  if (shape != kPickupPicture) {
    // The shape as a mask: the map outside it is blanked, then copied.
    SetCanvasPen(kBrushMaskPen, brushPassBitmap);
    SetCanvasBrush(kBrushMaskPen, 1, brushPassBitmap);
    if (shape == 1) {
      brushPassBitmap->FillRect(RECT{left, top, right, bottom});
    } else if (shape == 2) {
      brushPassBitmap->Ellipse(left, top, right, bottom);
    } else {
      TPathPoints* path = v->lassoPath;
      std::vector<POINT> points(size_t(path->count));
      for (int i = 0; i < path->count; ++i) points[size_t(i)] = POINT{path->GetX(i), path->GetY(i)};
      brushPassBitmap->Polygon(points.data(), int(points.size()) - 1);
    }
    // The shape may reach past the window, so the loop is clipped to the bitmap. Map pixels
    // outside the shape become clear, and the rectangular copy below then carries the shape's
    // outline with it.
    for (int y = std::max(top, 0); y < bottom && y < brushPassBitmap->GetHeight(); ++y) {
      const uint8_t* mask = brushPassBitmap->GetScanLine(y);
      uint8_t* back = Row(y);
      if (!back) continue;
      for (int x = std::max(left, 0); x < right && x < brushPassBitmap->GetWidth(); ++x)
        if (mask[x] == kBrushClear) back[x] = kBrushClear;
    }
    brushPicture->CopyRect(RECT{0, brushTopPad, brushWidth, brushTopPad + brushHeight}, backTBM,
                           RECT{left, top, right, bottom});
    // The masking has blanked parts of the map in backTBM, so the map is drawn into it again.
    Blit_2D_DEM(backTBM);
  }
  std::fill(brushHeights, brushHeights + brushCellCount, kBrushEmpty);
  // Counts upward from the bottom: brush row k takes grid row cornerRow + k and is tested against
  // picture line brushSide - 1 - k. Rows and columns beyond the grid are skipped and stay empty.
  for (int k = 0; k < brushSide; ++k) {
    const int64_t g = int64_t(cornerRow) + k;
    if (g < 0 || g >= source->rows) continue;
    const uint8_t* picture = brushPicture->GetScanLine(brushSide - 1 - k);
    for (int c = 0; c < brushWidth; ++c) {
      const int64_t col = int64_t(cornerColumn) + c;
      if (col < 0 || col >= source->columns) continue;
      const float h = source->heights[g * source->side + col];
      // For a picture pick-up nothing has been copied into brushPicture yet, so its pixels cannot
      // decide; the height must lie above the source's minimum instead.
      const bool included = shape == kPickupPicture ? h > source->minimum : picture[c] != kBrushClear;
      if (included) brushHeights[int64_t(k) * brushSide + c] = h;
    }
  }
  // Replaces the copied map pixels with colours worked out from the heights, and paints a picture
  // pick-up for the first time.
  Fill_demBrush();
  m->demBrushPickup = 0;
  // State 2 is a brush following the mouse, 1 a parked one and 0 none.
  m->demBrushState = 2;
  v->TerrainTools().demBrushX = left + brushSide;
  v->TerrainTools().demBrushY = top + brushSide;
  v->SetCursor_Window(kBrushCursor);
  v->View().viewMouseActive = 1;
  m->demDrawTool = 0;
  v->View().MainForm_Hide_demScrollbars();
  // A pick-up ends a mouse release, whose menu refreshes wait until it is
  // handled: the page must offer Copy and Clear now.
  {
    // The kept flag is put back when the block ends, so the menu update has to happen inside it.
    TKeepValues kept;
    kept.Set(v->MainWindow().noMenuUpdate, 0);
    v->MainForm_UpdateMenuItems();
  }
  v->SetCursor_ScreenDefault();
}

// Redraws the map with the brush at the mouse. The position is remembered even if there is no
// brush to draw.
void TViewBase::Move_demBrush(int x, int y) {
  TVexaBase* v = core;
  const tag_DEM_VIEW* d = Area()->demView;
  if (!appTBM || !backTBM || !d) return;
  v->TerrainTools().demBrushX = x;
  v->TerrainTools().demBrushY = y;
  if (!brushPicture || !brushPassBitmap) return;
  // An anchor flag puts the mouse at the far edge of the brush: with x at 100 and a side of 52,
  // the brush starts at 48 instead of 100.
  const int x0 = brushAnchorH ? x - brushSide : x, y0 = brushAnchorV ? y - brushSide : y;
  const int right = std::min({d->outlineRight, backTBM->GetWidth(), brushPassBitmap->GetWidth()});
  const int bottom = std::min({d->outlineBottom, backTBM->GetHeight(), brushPassBitmap->GetHeight()});
  const int left = std::max(d->outlineLeft, 0), top = std::max(d->outlineTop, 0);
  if (right <= left || bottom <= top) return;
  const RECT frame{left, top, right, bottom};
  // Starting from the clean map in backTBM wipes the brush from its last position. The result
  // reaches appTBM in one copy, so the screen does not show the map without its brush.
  brushPassBitmap->CopyRect(frame, backTBM, frame);
  if (x0 < right && y0 < bottom) {
    for (int py = std::max(y0, 0); py < std::min(bottom, y0 + brushSide); ++py) {
      const uint8_t* picture = brushPicture->GetScanLine(py - y0);
      uint8_t* out = brushPassBitmap->GetScanLine(py);
      for (int px = std::max(x0, 0); px < std::min(right, x0 + brushSide); ++px)
        if (picture[px - x0] != kBrushClear) out[px] = picture[px - x0];
    }
  }
  appTBM->CopyRect(frame, brushPassBitmap, frame);
  v->View().MainForm_SoftImage_Refresh();
}

// Writes the brush's heights into the grid for good, at the place where Move_demBrush would draw
// it.
void TViewBase::Add_demBrush_To_DEM(int x, int y) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_SANM_DATA* g = m->currentGrid;
  const tag_DEM_VIEW* d = m->demView;
  if (!brushHeights || !g || !g->heights || !d) return;
  v->errorCount = 0;
  v->viewAbort = 0;
  v->SetCursor_ScreenBusy();
  const int x0 = brushAnchorH ? x - brushSide : x, y0 = brushAnchorV ? y - brushSide : y;
  const int e = y0 + brushSide;
  for (int a = std::max(y0, d->blitTop); a < e && a <= d->blitBottom; ++a)
    for (int i = std::max(x0, d->blitLeft); i < x0 + brushSide && i <= d->blitRight; ++i) {
      // The lowest screen row holds brush row 0. With y0 at 100 and a side of 52, e is 152, so a =
      // 151 reads row 0 and a = 100 reads row 51.
      const float h = brushHeights[int64_t(e - 1 - a) * brushSide + (i - x0)];
      if (!(h > -32676.0f)) continue;  // empty cells leave the grid as it is
      // Each screen pixel is turned into its grid cell, so the stamp follows the map as displayed.
      // Holes and positions off the grid are left alone.
      const int c = v->TerrainTools().Get_demX(i), r = v->TerrainTools().Get_demY(a);
      if (c >= 0 && c < g->columns && r >= 0 && r < g->rows && !g->Hole(r, c)) g->Height(r, c) = h;
    }
  // The order counts: the new heights may change the grid's range, the map is coloured from that
  // range, and the brush is recoloured last to match the map.
  if (rwdem) rwdem->Check_DEM_Min_Max();
  Fill_DEM_2D_Bitmap();
  Soft_Draw_DEM_2D();
  Fill_demBrush();
  v->SetCursor_ScreenDefault();
}

// Takes the brush off the mouse but keeps its buffers, so Use_demBrush can bring it back
// unchanged.
void TViewBase::Park_demBrush() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (m->demBrushState != 2) return;
  m->demBrushState = 1;
  v->View().viewMouseActive = 0;
  Blit_back2main();
  v->View().MainForm_SoftImage_Refresh();
  v->SetCursor_WindowDefault();
  v->View().MainForm_Show_demScrollbars();
}

void TViewBase::Use_demBrush() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (m->demBrushState != 1 || !appTBM) return;
  v->View().MainForm_Hide_demScrollbars();
  m->demBrushState = 2;
  // The brush reappears at the pen position of appTBM, without waiting for a mouse move. Drawing
  // tools and the lake tool are then switched off, as the brush takes over the mouse.
  const POINT at = appTBM->GetPenPos();
  Move_demBrush(at.x, at.y);
  m->demDrawTool = m->demDrawStage = m->demDrawFilled = 0;
  m->demLakeState = 0;
  v->View().viewMouseActive = 1;
  v->SetCursor_Window(kBrushCursor);
}

// ---- pictures, the clipboard ----------------------------------------------------------------------

void TViewBase::Load_demBrush() {
  // Turns the 8-bit input picture into heights in a temporary grid, then has Pickup_demBrush cut a
  // brush from it.
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const tag_INPUTMAP8& picture = v->input8Picture;
  if (!rwdem || !picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  if (m->demBrush.heights) v->TerrainFormats().aka_Free_SANM_Data(&m->demBrush);
  // The height steps must be worked out while the map's own grid is still current, because they
  // are what gives the picture's colours their heights.
  Set_DEM_2D_HeightStep();
  tag_SANM_DATA* kept = m->currentGrid;
  // The rwdem calls work on the current grid, so demBrush stands in for it until the heights are
  // filled. The real grid is put back before the pick-up.
  m->currentGrid = &m->demBrush;
  m->demBrushPickup = kPickupPicture;
  tag_SANM_DATA& s = m->demBrush;
  rwdem->Set_SANM_Defaults();
  s.columns = picture.width;
  s.rows = picture.height;
  s.xSpacing = s.ySpacing = 30.0;
  rwdem->Alloc_demHeights();
  if (s.heights) {
    for (int i = 0; i < picture.height; ++i) {
      const uint8_t* line = picture.pixels + int64_t(i) * picture.rowBytes;
      float* row = s.heights + int64_t(picture.height - 1 - i) * s.side;
      for (int c = 0; c < picture.width; ++c) {
        // Index 4 is height 0, lower ones lie below it and higher ones climb from demLowHeight.
        // With a demHeightStep of 5 and a demLowHeight of 0, index 10 gives 30; with a
        // demBelowStep of 10, index 2 gives -20.
        const int k = line[c];
        double h;
        if (k < 4)
          h = (k - 4) * demBelowStep;
        else if (k == 4)
          h = 0;
        else if (k >= 244)
          h = kBrushEmpty;
        else
          h = (k - 4) * demHeightStep + demLowHeight;
        row[c] = my_double_to_float(h);
      }
    }
    v->Model().CheckCancelAbort();
    if (v->errorCount == 0) rwdem->Check_DEM_Min_Max();
  }
  m->currentGrid = kept;
  if (s.heights) {
    if (s.columns > v->View().demViewCols || s.rows > v->View().demViewRows)
      v->aka_MessageBox("IFF / BMP picture is too large", "IFF/BMP to Brush", MB_ICONINFORMATION);
    else
      Pickup_demBrush();
  }
  // The pick-up has copied what it needs into brushHeights, so the temporary grid can go now, but
  // not earlier.
  v->TerrainFormats().aka_Free_SANM_Data(&m->demBrush);
  // A picture that made no brush leaves no picture pick-up behind.
  if (m->demBrushPickup == kPickupPicture) m->demBrushPickup = 0;
  v->errorCount = 0;
  v->viewAbort = 0;
}

void TViewBase::Copy_demBrush() {
  TVexaBase* v = core;
  if (!Area()->demBrushState || !brushPicture || brushPicture->GetPixelFormat() != pf8bit || brushWidth <= 0 ||
      brushHeight <= 0)
    return;
  // DIB rows are padded to 4 bytes, so a brush 50 wide takes 52 bytes a row.
  const size_t R = size_t(brushWidth + 3) / 4 * 4;
  std::vector<uint8_t> dib;
  TByteWriter out(dib, TByteWriter::kLittleEndian);
  Put_Dib_Head(out, brushWidth, brushHeight, 8, 256, uint32_t(R), true);
  for (int i = 0; i < 256; ++i) {
    // A DIB palette entry is stored blue, green, red and a zero, the reverse of the colour map's
    // order.
    const uint8_t entry[4] = {v->demColorMap[i][2], v->demColorMap[i][1], v->demColorMap[i][0], 0};
    out.Bytes(entry, 4);
  }
  out.Zeros(R * size_t(brushHeight));
  // Taken after the last write, since a growing vector may move its bytes and leave an earlier
  // pointer dangling.
  uint8_t* h = dib.data();
  // The bottom brushHeight rows of the picture, bottom row first; the picture
  // is brushSide wide, so rows past it stay 0.
  const size_t copy = std::min(R, size_t(brushSide));
  for (int i = 0; i < brushHeight; ++i)
    std::memcpy(h + kDibHeader + kDibPalette + R * size_t(i), brushPicture->GetScanLine(brushSide - 1 - i), copy);
  Clipboard()->SetDib(dib);
}

// Does nothing while a brush exists, parked or in use; it has to be cleared first.
void TViewBase::Paste_demBrush() {
  TVexaBase* v = core;
  if (Area()->demBrushState || !Clipboard()->HasFormat(CF_DIB)) return;
  std::vector<uint8_t> dib;
  if (!Clipboard()->GetDib(dib) || dib.size() < 44) return;
  const uint8_t* h = dib.data();
  TByteReader in(dib.data(), dib.size(), TByteReader::kLittleEndian);
  // The offsets are those of the Windows bitmap info header: size at 0, width at 4, height at 8,
  // bits per pixel at 14 and compression at 16.
  const uint32_t headerSize = in.U32_At(0);
  const int32_t width = in.I32_At(4), height = in.I32_At(8);
  const int bits = in.U16_At(14);
  const uint32_t compression = in.U32_At(16);
  // Only uncompressed 8-bit pictures stored bottom row first are taken. A negative height would
  // mean top row first.
  if (bits != 8 || height < 0 || compression != 0) return;
  // The sizes come from another program: the rows must lie within the bytes.
  if (headerSize < kDibHeader || width <= 0 || height == 0) return;
  // The sums are done in 64 bits so a huge width cannot wrap round. Checking start first keeps
  // dib.size() - start from going below zero.
  const uint64_t R = (uint64_t(uint32_t(width)) + 3) / 4 * 4;
  const uint64_t start = uint64_t(headerSize) + kDibPalette;
  if (start > dib.size() || R * uint64_t(height) > dib.size() - start) return;
  v->Storage().Free_inputMap8();
  v->Storage().Alloc_inputMap8(width, height, 0, 256);
  tag_INPUTMAP8& picture = v->input8Picture;
  if (!picture.pixels) {
    v->errorCount = 0;
    return;
  }
  // The DIB's rows come bottom first, whereas Load_demBrush expects the top line first, so they
  // are reversed here.
  for (int32_t i = 0; i < height; ++i)
    std::memcpy(picture.pixels + int64_t(height - 1 - i) * picture.rowBytes, h + start + R * uint64_t(i),
                size_t(width));
  Load_demBrush();
}

// ---- turns, flips and smoothing of the brush -----------------------------------------------------

void TViewBase::Flip_demBrush_UD() {
  if (!brushHeights) return;
  core->SetCursor_ScreenBusy();
  const tag_SANM_DATA* g = Area()->currentGrid;
  // Hills become valleys by taking each height from flipSum: with 500, a height of 120 turns into
  // 380, and a second flip restores it. Empty cells lie far below -1 and so stay empty.
  const double level = g ? g->flipSum : 0.0;
  for (int i = 0; i < brushCellCount; ++i)
    if (brushHeights[i] > -1) brushHeights[i] = my_double_to_float(level - brushHeights[i]);
  Fill_demBrush();
  core->SetCursor_ScreenDefault();
}

void TViewBase::Flip_demBrush_NS() {
  if (!brushHeights) return;
  core->SetCursor_ScreenBusy();
  // The whole square is mirrored, so empty cells move along with the heights and the outline of
  // the shape is mirrored too.
  Grid_Flip_Rows(brushHeights, brushSide, brushSide, brushSide);
  Fill_demBrush();
  core->SetCursor_ScreenDefault();
}

void TViewBase::Flip_demBrush_WE() {
  if (!brushHeights) return;
  core->SetCursor_ScreenBusy();
  Grid_Flip_Columns(brushHeights, brushSide, brushSide, brushSide);
  Fill_demBrush();
  core->SetCursor_ScreenDefault();
}

void TViewBase::Rotate_demBrush(int counterClockwise) {
  if (!brushHeights) return;
  core->SetCursor_ScreenBusy();
  // A cut 50 wide and 30 high becomes 30 wide and 50 high. The side stays the same, so no buffer
  // needs a new size.
  std::swap(brushWidth, brushHeight);
  Grid_Rotate_Square(brushHeights, brushSide, counterClockwise);
  Fill_demBrush();
  core->SetCursor_ScreenDefault();
}

// Smooths the brush's own heights in place; the grid is not touched until the brush is stamped.
void TViewBase::Smooth_demBrush() {
  if (!brushHeights) return;
  core->errorCount = 0;
  core->viewAbort = 0;
  core->SetCursor_ScreenBusy();
  Grid_Smooth(brushHeights, brushSide, brushSide, brushSide, true);
  Fill_demBrush();
  core->SetCursor_ScreenDefault();
}
