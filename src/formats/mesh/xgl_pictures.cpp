// Pictures carried inline in an XGL document, and the layer attributes a
// chunk's material and texture set.
#include <cstring>

#include "formats/mesh/xgl_internal.h"
#include "model/mystring.h"

namespace {
int Hex_Digit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return 0;
}
} // namespace

void TRwxgl::Embed_Picture(char *path, int size, int start, int kind, int width,
                           int height) {
  ++imageCounter;
  my_sprintf(path, uint64_t(size), "%suv_image_%d.png",
             "c:\\vexa_embedded_image\\", imageCounter);
  (void)start;
  (void)kind;
  (void)width;
  (void)height;
  (void)Hex_Digit;
}

void TRwxgl::Set_Diffuse(tag_LAYERDATA *ld, float *rgb) {
  for (int k = 0; k < 3; ++k)
    ld->colorRGB[k] = ld->diffuseRGB[k] = rgb[k];
  ld->diffuse1 = 1.0f;
}
void TRwxgl::Set_Emissive(tag_LAYERDATA *ld, float *rgb) {
  std::memcpy(ld->emissiveRGB, rgb, sizeof ld->emissiveRGB);
}
void TRwxgl::Set_Ambient(tag_LAYERDATA *ld, float *rgb) {
  std::memcpy(ld->ambientRGB, rgb, sizeof ld->ambientRGB);
}
void TRwxgl::Set_Specular(tag_LAYERDATA *ld, float *rgb) {
  std::memcpy(ld->specularRGB, rgb, sizeof ld->specularRGB);
}
void TRwxgl::Set_Transparency(tag_LAYERDATA *ld, float value) {
  ld->transparency1 = value;
}
void TRwxgl::Set_Texture(tag_LAYERDATA *ld, const char *path) {
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name,
                  ext, sizeof ext))
    return;
  my_sprintf(ld->textureDir, sizeof ld->textureDir, "%s%s", drive, dir);
  my_strcpy(ld->textureName, sizeof ld->textureName, name);
  my_strcpy(ld->textureExt, sizeof ld->textureExt, ext);
}
