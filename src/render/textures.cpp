// Pictures into OpenGL textures: power-of-two sizes, masks as alpha,
// filmstrips as one texture per frame, the default test card, and the
// per-frame choice of the texture mode and filmstrip frame.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "mainwindow/mainwindow_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/texture_nodes.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "textures/pictures.h"
#include "textures/texture_settings.h"
#include "ui/my_bitmap.h"
#include "ui/ui_part.h"

namespace {

constexpr int kTextureCap = 4096;
constexpr int kTextureFloor = 64;

int MaxTextureSize() {
  GLint v = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
  return v;
}

// The texture side for a picture side: the power of two below when the
// side is at most one and a half times it, else the one above; 64..4096.
int TextureSide(int s, int maxTexture) {
  int p = 2, q = 0;
  while (p < s) q = p, p *= 2;
  int r = (q > 0 && s <= q + q / 2) ? q : p;
  r = std::max(r, kTextureFloor);
  if (maxTexture > 0) r = std::min(r, maxTexture);
  return std::min(r, kTextureCap);
}

// The mask side: the power of two not below it, at least 64, at most the driver's limit.
int MaskSide(int s, int maxTexture) {
  int p = 2;
  while (p < s) p *= 2;
  p = std::max(p, kTextureFloor);
  return maxTexture > 0 ? std::min(p, maxTexture) : p;
}

// Nearest-neighbour sample of (x, y) of a width x height texture from the
// source rectangle of a picture, as blue, green, red, alpha.
void Sample(const TMy_BitmapImage& im, int x, int y, int width, int height, int sx0, int sy0, int sw, int sh,
            uint8_t out[4]) {
  int sx = sx0 + int((x + 0.5) * sw / width);
  int sy = sy0 + int((y + 0.5) * sh / height);
  sx = std::clamp(sx, 0, im.width - 1);
  sy = std::clamp(sy, 0, im.height - 1);
  im.ReadBgra(sx, sy, out);
}

}  // namespace

uint32_t TVexaOGL::BindTexture(tag_OGL_TEXTURE* node, TMy_Bitmap* picture, TMy_Bitmap* scratchA,
                               TMy_Bitmap* scratchB, TMy_Bitmap* mask) {
  if (!picture || !scratchA || !scratchB) return 0;
  if (node && (node->glTexture || node->frameTextures)) return 0;
  if (picture->GetEmpty()) return 0;
  if (mask && (mask->GetEmpty() || mask->GetWidth() != picture->GetWidth() ||
               mask->GetHeight() != picture->GetHeight()))
    mask = nullptr;
  if (node) node->frameIndex = -1;
  picture->SetHandleType(bmDIB);
  // A picture that cannot be made true colour is left out, as an unreadable one is.
  if (!Picture_True_Colour(*vexa_, node ? node->texturePath : "", picture)) return 0;
  const bool ownAlpha = picture->GetPixelFormat() == pf32bit;
  if (ownAlpha && node) node->hasAlpha = 1;
  if (mask) {
    mask->SetHandleType(bmDIB);
    if (mask->GetPixelFormat() != pf32bit) {
      if (Picture_Set_Format(*vexa_, node ? node->maskPath : "", mask, pf32bit))
        vexa_->Pictures().Set_Bitmap_Alpha(mask, 255);
      else
        mask = nullptr;
    }
  }
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  int frames = 1;
  if (vexa_->set.render.useAwFilmstrip && node && pw > 0) {
    const int n = ph / pw;
    if (n >= 2 && int64_t(n) * pw == ph) {
      if (uint32_t* names = new (std::nothrow) uint32_t[size_t(n)]()) {
        node->frameTextures = names;
        node->frameCount = n;
        frames = n;
      }
    }
  }
  const bool filmstrip = frames > 1;
  const int maxTexture = MaxTextureSize();
  int tw = TextureSide(pw, maxTexture);
  int th = filmstrip ? tw : TextureSide(ph, maxTexture);
  if (mask && !filmstrip) {
    // The mask's own size rule wins when it is larger; the texture follows it.
    tw = std::max(tw, MaskSide(mask->GetWidth(), maxTexture));
    th = std::max(th, MaskSide(mask->GetHeight(), maxTexture));
  }
  const bool alpha = mask != nullptr || ownAlpha;
  const bool invert =
      node ? (node->maskColor != 0 || (vexa_->Render().previewState && vexa_->set.tex.clipMapMaskColor)) : false;
  const TMy_BitmapImage& im = *picture->GetBitmap();
  const TMy_BitmapImage* mk = mask ? mask->GetBitmap() : nullptr;
  const size_t rowBytes = alpha ? size_t(tw) * 4 : (size_t(tw) * 3 + 3) / 4 * 4;
  uint32_t result = 0;
  for (int i = 0; i < frames; ++i) {
    // The frame's square of a filmstrip, frame 0 at the top; otherwise the whole picture.
    const int sy0 = filmstrip ? i * pw : 0, sh = filmstrip ? pw : ph;
    std::vector<uint8_t> buffer;
    try {
      buffer.assign(rowBytes * size_t(th), 0);
    } catch (const std::bad_alloc&) {
      continue;  // no texture for this frame
    }
    for (int ty = 0; ty < th; ++ty) {
      // Texture row 0 is the picture's bottom row.
      const int y = th - 1 - ty;
      uint8_t* out = buffer.data() + rowBytes * size_t(ty);
      for (int x = 0; x < tw; ++x) {
        uint8_t p[4];
        Sample(im, x, y, tw, th, 0, sy0, pw, sh, p);
        *out++ = p[2];
        *out++ = p[1];
        *out++ = p[0];
        if (!alpha) continue;
        if (mask && !filmstrip) {
          uint8_t q[4];
          Sample(*mk, x, y, tw, th, 0, 0, mk->width, mk->height, q);
          const bool black = q[0] == 0 && q[1] == 0 && q[2] == 0;
          *out++ = (black != invert) ? 0 : 255;
        } else if (mask) {
          *out++ = 255;  // a filmstrip's mask is not read: its texels stay opaque
        } else {
          *out++ = p[3];
        }
      }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const GLenum format = alpha ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), tw, th, 0, format, GL_UNSIGNED_BYTE, buffer.data());
    Check_For_OGL_Error();
    if (filmstrip) node->frameTextures[i] = name;
    if (i == 0) result = name;
    if (texturesUsed) {
      glBindTexture(GL_TEXTURE_2D, 0);
      glFlush();
    }
  }
  if (!filmstrip) picture->Dormant();
  if (filmstrip) node->frameIndex = 0;
  return result;
}

void TVexaOGL::Create_texName() {
  if (defaultTexName) return;
  TMy_Bitmap picture(1), scratchA(1), scratchB(1);
  if (!picture.LoadFromResourceName(nullptr, "MISSING")) return;
  defaultTexName = BindTexture(nullptr, &picture, &scratchA, &scratchB, nullptr);
}

namespace {
// A picture held in memory while clip-map objects are made, copied in 32 bits.
void CopyHeld(TVexaBase* core, const char* path, TMy_Bitmap* held, TMy_Bitmap* into) {
  if (held->GetPixelFormat() != pf32bit) {
    // Without its 32-bit form there is no copy: the texture is left out.
    if (!Picture_Set_Format(*core, path, held, pf32bit)) {
      into->CreateBitmap(0, 0, pf32bit, bmDIB);
      return;
    }
    core->Pictures().Set_Bitmap_Alpha(held, 255);
  }
  into->CreateBitmap(held->GetWidth(), held->GetHeight(), pf32bit, bmDIB);
  const size_t bytes = size_t(held->GetWidth()) * 4;
  for (int y = 0; y < held->GetHeight(); ++y)
    if (uint8_t* to = into->GetScanLine(y))
      if (const uint8_t* from = held->GetScanLine(y)) std::copy(from, from + bytes, to);
}

void LayerPath(char* out, const char* dir, const char* name, const char* ext) {
  out[0] = 0;
  if (!my_strcpy(out, 260, dir) || !my_strcat(out, 260, name) || !my_strcat(out, 260, ext)) out[0] = 0;
}
}  // namespace

void TVexaOGL::CreateTextureLists() {
  if (!vexa_->set.render.useTextures || !texturesOn) return;
  if (!defaultTexName) Create_texName();
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || m->textureListsExist || !m->oglTextureList) return;
  TMy_Bitmap picture(1), scratchA(1), scratchB(1), mask(1);
  m->textureListsExist = 1;
  auto wanted = [](const tag_OGL_TEXTURE* t) {
    return t->useCount > 0 && t->texturePath[0] && !t->glTexture && !t->frameTextures;
  };
  // The status line counts the pictures as "(File n of m)"; a multi-open
  // run's own count comes back afterwards.
  const int progress[3] = {vexa_->multiOpenActive, vexa_->multiOpenFileNumber, vexa_->multiOpenFileCount};
  vexa_->multiOpenActive = 1;
  vexa_->multiOpenFileNumber = 1;
  vexa_->multiOpenFileCount = 0;
  for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next)
    if (wanted(t)) ++vexa_->multiOpenFileCount;
  int filmstrips = 0;
  const uint64_t cancels = vexa_->Model().cancelsSeen;
  for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next) {
    // Esc or a request to close stopped a picture: the others are not read either.
    if (vexa_->Model().cancelsSeen != cancels) break;
    if (!wanted(t)) continue;
    bool havePicture = false, haveMask = false;
    if (vexa_->Render().previewState && vexa_->Render().clipMapTextureBitmap &&
        my_stricmp(t->texturePath, vexa_->Render().clipMapTextureFile) == 0) {
      CopyHeld(vexa_, t->texturePath, vexa_->Render().clipMapTextureBitmap, &picture);
      havePicture = !picture.GetEmpty();
      if (t->maskPath[0] && vexa_->Render().clipMapMaskBitmap && my_stricmp(t->maskPath, vexa_->Render().clipMapMaskFile) == 0) {
        CopyHeld(vexa_, t->maskPath, vexa_->Render().clipMapMaskBitmap, &mask);
        haveMask = !mask.GetEmpty();
      }
    } else if (vexa_->Pictures().Read_Bitmap(t->texturePath, &picture)) {
      havePicture = true;
      const char* base = t->texturePath;
      for (const char* p = t->texturePath; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
      my_sprintf(vexa_->msgText, sizeof vexa_->msgText, "Create OpenGL Texture: %s", base);
      vexa_->SetStatusbarText(vexa_->msgText);
      ++vexa_->multiOpenFileNumber;
      if (t->maskPath[0]) haveMask = vexa_->Pictures().Read_Bitmap(t->maskPath, &mask) != 0;
    }
    if (havePicture) {
      const bool sameSize =
          haveMask && mask.GetWidth() == picture.GetWidth() && mask.GetHeight() == picture.GetHeight();
      t->width = picture.GetWidth();
      t->height = picture.GetHeight();
      t->glTexture = BindTexture(t, &picture, &scratchA, &scratchB, sameSize ? &mask : nullptr);
      if (t->frameTextures) ++filmstrips;
    } else {
      // A missing or unreadable picture: silently no texture.
      t->glTexture = 0;
      t->width = t->height = 0;
    }
  }
  vexa_->multiOpenActive = progress[0];
  vexa_->multiOpenFileNumber = progress[1];
  vexa_->multiOpenFileCount = progress[2];
  if (filmstrips) vexa_->MainWindow().StartFilmstripTimer();
  char texture[260], maskPath[260];
  const TTextureNodes nodes(m->oglTextureList);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    tag_LAYERDATA& d = l->origLD;
    if (!d.textureName[0]) continue;
    LayerPath(texture, d.textureDir, d.textureName, d.textureExt);
    LayerPath(maskPath, d.maskDir, d.maskName, d.maskExt);
    if (tag_OGL_TEXTURE* t = nodes.Find(texture, maskPath)) {
      l->oglTexture = t;
      d.textureWidth = t->width;
      d.textureHeight = t->height;
    }
  }
}

void TVexaOGL::Are_Textures_Used() {
  texturesUsed = 0;
  glDisable(GL_TEXTURE_2D);
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || pickPass || !vexa_->set.render.useTextures || !texturesOn) return;
  if (vexa_->AreaUi(m).alignMode || m->toolMode || m->joinMode) return;
  bool used = false;
  for (const tag_DXF_LAYER* l = m->firstLayer; l && !used; l = l->next) used = l->display && l->hasTexels;
  if (!used) return;
  texturesUsed = 1;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, vexa_->set.render.textureModeReplace ? GL_REPLACE : GL_MODULATE);
  if (!vexa_->set.render.useAwFilmstrip) return;
  if (vexa_->Render().oglPickFlag && !vexa_->Render().filmstripTick) return;
  if (vexa_->Ui().viewLeftDown || vexa_->Ui().viewRightDown || vexa_->Ui().viewMiddleDown) return;
  for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next) {
    if (!t->frameTextures || t->frameCount <= 0) continue;
    if (++t->frameIndex >= t->frameCount) t->frameIndex = 0;
    t->glTexture = t->frameTextures[t->frameIndex];
  }
}
