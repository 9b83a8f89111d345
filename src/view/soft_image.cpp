// The software view's picture in the main window: the view draws into the
// picture its display bitmap borrows, and the window's image shows it.
#include <new>
#include <vector>

#include "app/ui_bridge.h"
#include "platform/vcl/stdctrls.h"
#include "ui/main_form.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
TImage* Window_Image() { return VexaAppForm ? VexaAppForm->SoftImage() : nullptr; }

// The picture's pixels as RGB rows for the window's image.
void Show_Picture(TImage* image, const TMy_Bitmap& picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  if (w <= 0 || h <= 0) return;
  // Kept between calls: the view is shown after every change, and a fresh
  // buffer of the view's size each time is a page-faulting allocation.
  static std::vector<uint8_t> rgb;
  rgb.resize(size_t(w) * size_t(h) * 3);
  uint8_t palette[256][4] = {};
  const bool indexed = picture.GetPixelFormat() == pf8bit;
  if (indexed) picture.GetColorTable(0, 256, palette);
  const int step = picture.GetPixelFormat() == pf32bit ? 4 : 3;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = picture.GetScanLine(y);
    uint8_t* out = &rgb[size_t(y) * size_t(w) * 3];
    for (int x = 0; x < w; ++x, out += 3) {
      // Rows hold blue, green, red; the palette entries too.
      const uint8_t* bgr = indexed ? palette[row[x]] : row + x * step;
      out[0] = bgr[2], out[1] = bgr[1], out[2] = bgr[0];
    }
  }
  image->SetPicture(rgb.data(), w, h, w * 3);
}
}  // namespace

void TViewPart::MainForm_Get_Canvas_Bitmap() {
  Core_Trace("MainForm_Get_Canvas_Bitmap");
  if (!Window_Image() || !viewbase || !viewbase->appTBM || viewAreaWidth <= 0 || viewAreaHeight <= 0) return;
  TMy_Bitmap*& picture = viewbase->shownPicture;
  if (!picture) picture = new (std::nothrow) TMy_Bitmap(1);
  if (!picture) return;
  if (picture->GetWidth() != viewAreaWidth || picture->GetHeight() != viewAreaHeight ||
      picture->GetPixelFormat() != pf8bit)
    picture->CreateBitmap(viewAreaWidth, viewAreaHeight, pf8bit, bmDIB);
  viewbase->appTBM->SetBitmap(picture->GetBitmap());
}

// The window's image takes the picture; it paints now or with the next pass.
static void Show_Soft_Picture(bool now) {
  TImage* image = Window_Image();
  if (!image || !viewbase || !viewbase->shownPicture) return;
  Show_Picture(image, *viewbase->shownPicture);
  if (now)
    image->Update();
  else
    image->Refresh();
}

void TViewPart::MainForm_SoftImage_Update() {
  Core_Trace("MainForm_SoftImage_Update");
  Show_Soft_Picture(true);
}

void TViewPart::MainForm_SoftImage_Refresh() {
  Core_Trace("SoftImage_Refresh");
  Show_Soft_Picture(false);
}
