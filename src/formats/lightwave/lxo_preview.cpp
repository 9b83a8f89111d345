// The preview picture of a Modo preset: the clip-map texture, with the mask
// as its alpha when there is one, shrunk to the preview size and kept as PNG
// bytes for the PRVW chunk.
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "app/picture_part.h"
#include "app/png_bytes.h"
#include "app/vexabase.h"
#include "formats/lightwave/lw_out.h"
#include "formats/lightwave/lwo2_writer.h"
#include "formats/lightwave/rwlw.h"
#include "io/io_part.h"
#include "render/render_part.h"
#include "textures/pictures.h"
#include "textures/texture_settings.h"
#include "ui/my_bitmap.h"

namespace {
constexpr int kPreviewSide = 250;

// The larger side 250 pixels, the other in proportion with its fraction cut off.
void Preview_Size(int width, int height, int* previewWidth, int* previewHeight) {
  if (width >= height) {
    *previewWidth = kPreviewSide;
    *previewHeight = int(int64_t(height) * kPreviewSide / width);
  } else {
    *previewHeight = kPreviewSide;
    *previewWidth = int(int64_t(width) * kPreviewSide / height);
  }
}

// The mask as the texture's alpha: 255 where the mask is not black, or the
// other way round when the mask colour is reversed.
void Mask_To_Alpha(TMy_Bitmap& texture, const TMy_Bitmap& mask, bool reversed) {
  const uint8_t on = reversed ? 0 : 255, off = reversed ? 255 : 0;
  for (int y = 0; y < texture.GetHeight(); ++y) {
    uint8_t* t = texture.GetScanLine(y);
    const uint8_t* m = mask.GetScanLine(y);
    if (!t || !m) continue;
    for (int x = 0; x < texture.GetWidth(); ++x, t += 4, m += 3) t[3] = (m[0] || m[1] || m[2]) ? on : off;
  }
}
}  // namespace

int32_t TRwlw::Set_prvwChunk(const char*) {
  TVexaBase& v = *vexa_;
  Free_LXO_Preview();
  if (!v.Io().clipMapSaving || !writer_ || writer_->records.empty()) return 0;
  if (!writer_->records[0].layer->origLD.textureName[0] || !v.Render().clipMapTextureFile[0]) return 0;
  const bool withMask = v.Render().clipMapMaskFile[0] != 0;

  std::unique_ptr<TMy_Bitmap> preview(new (std::nothrow) TMy_Bitmap(1));
  std::unique_ptr<TMy_Bitmap> texture(new (std::nothrow) TMy_Bitmap(1));
  std::unique_ptr<TMy_Bitmap> mask(withMask ? new (std::nothrow) TMy_Bitmap(1) : nullptr);
  if (!preview || !preview->GetBitmap() || !texture || !texture->GetBitmap() ||
      (withMask && (!mask || !mask->GetBitmap())))
    return 0;

  // The clip map's own copy of the picture stays held while the file is read
  // again, and a mask made its alpha needs the picture in 32 bits: both are
  // weighed with the pictures read here.
  TPictureCopies held(4 + (withMask ? 4 : 0));
  const char* texturePath = v.Render().clipMapTextureFile;
  if (!v.Pictures().Read_Bitmap(texturePath, texture.get()) || !Picture_True_Colour(v, texturePath, texture.get()))
    return 0;
  if (texture->GetHandleType() != bmDIB) texture->SetHandleType(bmDIB);
  const int width = texture->GetWidth(), height = texture->GetHeight();
  if (width <= 0 || height <= 0) return 0;

  // A mask that cannot be had in 24 bits, or a texture not in 32, leaves the preview opaque.
  const char* maskPath = v.Render().clipMapMaskFile;
  if (withMask && v.Pictures().Read_Bitmap(maskPath, mask.get()) && mask->GetWidth() == width &&
      mask->GetHeight() == height && Picture_Set_Format(v, maskPath, mask.get(), pf24bit) &&
      Picture_Set_Format(v, texturePath, texture.get(), pf32bit)) {
    mask->SetHandleType(bmDIB);
    Mask_To_Alpha(*texture, *mask, v.set.tex.clipMapMaskColor != 0);
  }

  int previewWidth = 0, previewHeight = 0;
  Preview_Size(width, height, &previewWidth, &previewHeight);
  if (previewWidth <= 0 || previewHeight <= 0) return 0;  // a sliver too thin to show
  preview->CreateBitmap(previewWidth, previewHeight, texture->GetPixelFormat() == pf32bit ? pf32bit : pf24bit, bmDIB);
  if (preview->GetWidth() != previewWidth || preview->GetHeight() != previewHeight) return 0;
  preview->StretchDraw(RECT{0, 0, previewWidth, previewHeight}, texture.get());

  TPngBytes png;
  const int made = v.Pictures().Write_LXL_Bitmap(preview.get(), &png);
  prvwData_ = std::move(png);
  if (!made || prvwData_.empty() || prvwData_.size() > 0x7FFFFF00u) {
    Free_LXO_Preview();
    return 0;
  }
  prvwWidth_ = uint16_t(previewWidth);
  prvwHeight_ = uint16_t(previewHeight);
  prvwSize_ = int64_t(prvwData_.size()) + 12;
  return int32_t(8 + prvwSize_ + int64_t(prvwData_.size() & 1));
}

void TRwlw::Write_LXO_Preview(Lw_Out& out) {
  if (!prvwSize_) return;
  out.Chunk("PRVW", prvwSize_);
  out.U2(prvwWidth_);
  out.U2(prvwHeight_);
  out.U4(3);
  out.U4(1);
  out.Raw(prvwData_.data(), int64_t(prvwData_.size()));
  if (prvwData_.size() & 1) out.U1(0);
}

void TRwlw::Free_LXO_Preview() {
  std::vector<uint8_t>().swap(prvwData_);
  prvwWidth_ = prvwHeight_ = 0;
  prvwSize_ = 0;
}
