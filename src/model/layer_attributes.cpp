// Material attribute setters, the grey level, the range check after a read
// and the copy of material values to layers sharing a texture.
#include <cmath>
#include <cstdio>

#include "app/vexabase.h"
#include "materials/materials_part.h"
#include "model/model_part.h"
#include "model/mystring.h"

namespace {
// Below 0 becomes 0, above 1 becomes 1; anything else (NaN too) passes.
float clamp01(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}
// Works in place, so the setters below that take an rgb array also change the caller's values.
void clamp3(float* rgb) {
  for (int k = 0; k < 3; ++k) rgb[k] = clamp01(rgb[k]);
}
void scaled(float* out, const float* base, float factor) {
  for (int k = 0; k < 3; ++k) out[k] = base[k] * factor;
}
float largest(const float* rgb) {
  float m = rgb[0];
  if (rgb[1] > m) m = rgb[1];
  if (rgb[2] > m) m = rgb[2];
  return m;
}

// Splits a path into the name (at most 79 characters), extension and folder
// fields of a block; an empty or missing path changes nothing.
void splitPath(const char* path, char* name, char* ext, char* dir) {
  if (!path || !*path) return;
  char drive[3] = {}, folder[256] = {}, file[256] = {}, extension[256] = {};
  my_fnsplit(path, drive, sizeof drive, folder, sizeof folder, file, sizeof file, extension, sizeof extension);
  // Cuts a longer file name to the 79 characters that fit the 80-byte name field with its end
  // mark.
  file[79] = 0;
  my_strcpy(name, 80, file);
  my_strcpy(ext, 256, extension);
  // At most 2 characters of drive and 255 of folder, 257 with the end mark not counted, so 260
  // bytes hold them.
  my_sprintf(dir, 260, "%s%s", drive, folder);
}
}  // namespace

TMaterialsPart::TMaterialsPart(TVexaBase& core) : core(core) {}

void TMaterialsPart::Set_Layer_Attribute_ColorNumber_diffuseRGB(tag_LAYERDATA* ld, int colorNumber) {
  if (!ld) return;
  ld->colorNumber = colorNumber;
  // Has to run before the look-up below, which uses the number as this check leaves it in the
  // field.
  core.Model().Check_LayerData_ColorNumber(ld);
  float rgb[3];
  for (int k = 0; k < 3; ++k) rgb[k] = my_change_256_int_to_float(core.colorMap[ld->colorNumber][k]);
  Set_Layer_Attribute_diffuseRGB(ld, rgb);
}

// Takes the colour as the base colour too and sets the factor to 1, which keeps diffuseRGB equal
// to colorRGB times diffuse1. The ambient, specular and reflection colours are not worked out
// again, so a caller who sets those by factor should set the base colour first.
void TMaterialsPart::Set_Layer_Attribute_diffuseRGB(tag_LAYERDATA* ld, float* rgb) {
  if (!ld) return;
  clamp3(rgb);
  for (int k = 0; k < 3; ++k) ld->colorRGB[k] = ld->diffuseRGB[k] = rgb[k];
  ld->diffuse1 = 1.0f;
}

void TMaterialsPart::Set_Layer_Attribute_colorRGB(tag_LAYERDATA* ld, float* rgb) {
  if (!ld) return;
  clamp3(rgb);
  for (int k = 0; k < 3; ++k) ld->colorRGB[k] = rgb[k];
  scaled(ld->diffuseRGB, ld->colorRGB, ld->diffuse1);
}

void TMaterialsPart::Set_Layer_Attribute_diffuse1(tag_LAYERDATA* ld, float value) {
  if (!ld) return;
  ld->diffuse1 = clamp01(value);
  scaled(ld->diffuseRGB, ld->colorRGB, ld->diffuse1);
}

// Overwrites ambientRGB with a shade of the base colour, so a colour set earlier through
// ambientRGB is lost. The reflection and specular factors work the same way.
void TMaterialsPart::Set_Layer_Attribute_ambient1(tag_LAYERDATA* ld, float value) {
  if (!ld) return;
  ld->ambient1 = clamp01(value);
  scaled(ld->ambientRGB, ld->colorRGB, ld->ambient1);
}

void TMaterialsPart::Set_Layer_Attribute_reflection1(tag_LAYERDATA* ld, float value) {
  if (!ld) return;
  ld->reflection1 = clamp01(value);
  scaled(ld->reflectionRGB, ld->colorRGB, ld->reflection1);
}

void TMaterialsPart::Set_Layer_Attribute_specular1(tag_LAYERDATA* ld, float value) {
  if (!ld) return;
  ld->specular1 = clamp01(value);
  scaled(ld->specularRGB, ld->colorRGB, ld->specular1);
}

// Unlike the other factors this one does not depend on the base colour: the transparency colour
// becomes a plain grey of the same value.
void TMaterialsPart::Set_Layer_Attribute_transparency1(tag_LAYERDATA* ld, float value) {
  if (!ld) return;
  ld->transparency1 = clamp01(value);
  for (float& c : ld->transparencyRGB) c = ld->transparency1;
}

void TMaterialsPart::Set_Layer_Attribute_ambientRGB(tag_LAYERDATA* ld, float* rgb) {
  if (!ld) return;
  clamp3(rgb);
  for (int k = 0; k < 3; ++k) ld->ambientRGB[k] = rgb[k];
  ld->ambient1 = TMaterialsPart::Get_Layer_Attribute1_From_RGB(ld->ambientRGB, ld->colorRGB);
}

void TMaterialsPart::Set_Layer_Attribute_reflectionRGB(tag_LAYERDATA* ld, float* rgb) {
  if (!ld) return;
  clamp3(rgb);
  for (int k = 0; k < 3; ++k) ld->reflectionRGB[k] = rgb[k];
  ld->reflection1 = TMaterialsPart::Get_Layer_Attribute1_From_RGB(ld->reflectionRGB, ld->colorRGB);
}

void TMaterialsPart::Set_Layer_Attribute_specularRGB(tag_LAYERDATA* ld, float* rgb) {
  if (!ld) return;
  clamp3(rgb);
  for (int k = 0; k < 3; ++k) ld->specularRGB[k] = rgb[k];
  ld->specular1 = TMaterialsPart::Get_Layer_Attribute1_From_RGB(ld->specularRGB, ld->colorRGB);
}

void TMaterialsPart::Set_Layer_Attribute_transparencyRGB(tag_LAYERDATA* ld, float* rgb) {
  if (!ld) return;
  clamp3(rgb);
  for (int k = 0; k < 3; ++k) ld->transparencyRGB[k] = rgb[k];
  // The strongest channel stands for the whole: 0.1 0.3 0.2 gives 0.3.
  ld->transparency1 = largest(ld->transparencyRGB);
}

void TMaterialsPart::Set_Layer_Attribute_emissiveRGB(tag_LAYERDATA* ld, float* rgb) {
  if (!ld) return;
  clamp3(rgb);
  for (int k = 0; k < 3; ++k) ld->emissiveRGB[k] = rgb[k];
}

// Keeps smooth in step with the angle: anything further than 0.000001 from zero, on either side,
// turns smoothing on. The angle is not limited here; Check_Range_Layer_Attributes does that for
// origLD.
void TMaterialsPart::Set_Layer_Attribute_creaseAngle(tag_LAYERDATA* ld, float radians) {
  if (!ld) return;
  ld->creaseAngle = radians;
  ld->smooth = std::fabs(double(radians)) > 0.000001 ? 1 : 0;
}

void TMaterialsPart::Set_Layer_Attribute_rwxLightSampling(tag_LAYERDATA* ld, int sampling) {
  if (!ld) return;
  ld->smooth = sampling ? 1 : 0;
  // 1.5708 radians is about 90 degrees. Angle and flag are set together, so they agree in the same
  // way as in Set_Layer_Attribute_creaseAngle.
  ld->creaseAngle = sampling ? 1.5708f : 0.0f;
}

// As an empty path changes nothing, this cannot be used to take a texture off a layer; the same
// holds for the mask below.
void TMaterialsPart::Set_Layer_Attribute_TextureName(tag_LAYERDATA* ld, const char* path) {
  if (ld) splitPath(path, ld->textureName, ld->textureExt, ld->textureDir);
}

void TMaterialsPart::Set_Layer_Attribute_MaskName(tag_LAYERDATA* ld, const char* path) {
  if (ld) splitPath(path, ld->maskName, ld->maskExt, ld->maskDir);
}

// The ratio of the largest components, from 0 to 1. Both arrays are clamped in place, so a setter
// that passes ld->colorRGB as the base has that field brought into range as well.
float TMaterialsPart::Get_Layer_Attribute1_From_RGB(float* colour, float* base) {
  if (!colour || !base) return 0.0f;
  clamp3(colour);
  clamp3(base);
  float c = largest(colour), b = largest(base);
  // A black base gives 0 instead of a division by zero. A colour brighter than its base, say 0.9
  // over 0.6, gives 1.5 and is cut to 1 below.
  float f = b > 0.0f ? c / b : 0.0f;
  return f > 1.0f ? 1.0f : f;
}

float TMaterialsPart::RGB_To_Grey(float red, float green, float blue) {
  double g = core.greyWeights[0] * clamp01(red) + core.greyWeights[1] * clamp01(green) + core.greyWeights[2] * clamp01(blue);
  float grey = my_double_to_float(g);
  // The channels are in range by now, but weights that add up to more than 1 can still carry the
  // sum past it.
  return grey > 1.0f ? 1.0f : grey;
}

void TMaterialsPart::Grey_To_RGB(float grey, float* red, float* green, float* blue) {
  // All three targets are needed; if one is null, none is written.
  if (!red || !green || !blue) return;
  *red = *green = *blue = clamp01(grey);
}

// Brings the values in origLD into range and leaves tempLD alone. Each value is limited by itself:
// no factor is worked out again from its colour.
void TMaterialsPart::Check_Range_Layer_Attributes(tag_DXF_LAYER* layer) {
  if (!layer) return;
  tag_LAYERDATA& d = layer->origLD;
  const double pi = 3.141592653589793;
  // The angle is held between 0 and pi. float(pi) is slightly larger than the double, so a second
  // pass takes this branch again and stores the same value.
  if (d.creaseAngle < 0.0f)
    d.creaseAngle = 0.0f;
  else if (double(d.creaseAngle) > pi)
    d.creaseAngle = float(pi);
  for (float* v : {&d.ambient1, &d.reflectionBlur, &d.diffuse1, &d.dithering, &d.glossiness, &d.hardness,
                   &d.reflection1, &d.roughness, &d.specular1, &d.transparency1, &d.transparencyFalloff})
    *v = clamp01(*v);
  // A shininess has no most: an exponent above 128 is more than 1, and the
  // writers whose formats stop at 1 say so.
  if (!(d.shininess >= 0)) d.shininess = 0;
  for (int k = 0; k < 3; ++k)
    for (float* c : {d.ambientRGB, d.colorRGB, d.diffuseRGB, d.emissiveRGB, d.reflectionRGB, d.specularRGB,
                     d.transparencyRGB})
      c[k] = clamp01(c[k]);
}

void TMaterialsPart::Copy_Attributes_Same_Texture(tag_DXF_LAYER* layer, int which) {
  if (!layer) return;
  // `which` picks the set for both sides: tempLD is copied to tempLD, origLD to origLD.
  const tag_LAYERDATA& s = which ? layer->tempLD : layer->origLD;
  // Without this, a layer with neither texture nor mask would match every other such layer and
  // overwrite its material.
  if (!s.textureName[0] && !s.maskName[0]) return;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
    if (l == layer) continue;
    tag_LAYERDATA& d = which ? l->tempLD : l->origLD;
    // Both names have to match in any letter case; an empty mask matches only an empty mask.
    // Extension and folder are not compared, so textures of the same name from two folders count
    // as one.
    if (my_stricmp(d.textureName, s.textureName) != 0 || my_stricmp(d.maskName, s.maskName) != 0) continue;
    // Copied field by field, so the target keeps its own texture and mask paths and its
    // colorNumber. A field added to tag_LAYERDATA is carried over only if it is added here too.
    d.creaseAngle = s.creaseAngle;
    d.smooth = s.smooth;
    d.twoSided = s.twoSided;
    d.refraction = s.refraction;
    d.ambient1 = s.ambient1;
    d.diffuse1 = s.diffuse1;
    d.specular1 = s.specular1;
    d.reflection1 = s.reflection1;
    d.transparency1 = s.transparency1;
    // The colours go along with the factors copied above; copying only one of the two would break
    // the relation the setters keep between them.
    for (int k = 0; k < 3; ++k) {
      d.colorRGB[k] = s.colorRGB[k];
      d.ambientRGB[k] = s.ambientRGB[k];
      d.diffuseRGB[k] = s.diffuseRGB[k];
      d.specularRGB[k] = s.specularRGB[k];
      d.reflectionRGB[k] = s.reflectionRGB[k];
      d.transparencyRGB[k] = s.transparencyRGB[k];
      d.emissiveRGB[k] = s.emissiveRGB[k];
    }
    d.dithering = s.dithering;
    d.hardness = s.hardness;
    d.lwSmoothing = s.lwSmoothing;
    d.roughness = s.roughness;
    d.shininess = s.shininess;
    d.reflectionBlur = s.reflectionBlur;
    d.useReflectionBlur = s.useReflectionBlur;
    d.transparencyFalloff = s.transparencyFalloff;
    d.useTransparencyFalloff = s.useTransparencyFalloff;
    d.falloffIn = s.falloffIn;
    d.geometrySampling = s.geometrySampling;
    d.textureModes = s.textureModes;
    d.collision = s.collision;
  }
}
