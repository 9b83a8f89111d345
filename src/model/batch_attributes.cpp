// Applying the batch attributes to a layer: each attribute whose switch is
// on, in a fixed order; colours and fractions through the range-checking
// setters, everything else copied.
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"

namespace {
using Apply = void (*)(TVexaBase&, tag_LAYERDATA& to, tag_LAYERDATA& from);

// A row ties a switch to its action. Rows run in table order, whatever their numbers: 38 comes
// first and 41 sits between 28 and 30.
struct BatchAttribute {
  int flag;
  // A plain function pointer, so a row's lambda can't capture anything; all it works on arrives
  // through the three arguments.
  Apply apply;
};

// A range-checking setter of the materials part.
#define VEXA_SET(name) \
  [](TVexaBase& c, tag_LAYERDATA& t, tag_LAYERDATA& f) { c.Materials().Set_Layer_Attribute_##name(&t, f.name); }
// Assigns the value unchecked. The member must be assignable, so a built-in array would not
// compile here.
#define VEXA_COPY(name) [](TVexaBase&, tag_LAYERDATA& t, tag_LAYERDATA& f) { t.name = f.name; }

// In the order they are applied.
const BatchAttribute kBatchAttributes[] = {
    {38, VEXA_SET(colorRGB)},
    {1, VEXA_SET(diffuseRGB)},
    {0, VEXA_SET(ambientRGB)},
    {2, VEXA_SET(emissiveRGB)},
    {3, VEXA_SET(reflectionRGB)},
    {4, VEXA_SET(specularRGB)},
    {5, VEXA_SET(transparencyRGB)},
    {6, VEXA_SET(ambient1)},
    {7, VEXA_SET(diffuse1)},
    {8, VEXA_COPY(roughness)},
    {9, VEXA_COPY(shininess)},
    {10, VEXA_SET(specular1)},
    {11, VEXA_SET(transparency1)},
    {12, VEXA_COPY(dithering)},
    {13, VEXA_COPY(hardness)},
    {14, VEXA_SET(reflection1)},
    {15,
     [](TVexaBase&, tag_LAYERDATA& t, tag_LAYERDATA& f) {
       // The amount and its use switch travel together under flag 15; copying one alone would pair
       // it with the layer's old setting of the other.
       t.reflectionBlur = f.reflectionBlur;
       t.useReflectionBlur = f.useReflectionBlur;
     }},
    {16,
     [](TVexaBase&, tag_LAYERDATA& t, tag_LAYERDATA& f) {
       t.transparencyFalloff = f.transparencyFalloff;
       t.useTransparencyFalloff = f.useTransparencyFalloff;
       t.falloffIn = f.falloffIn;
     }},
    {17, VEXA_COPY(twoSided)},
    {18, VEXA_COPY(lwSmoothing)},
    {19, VEXA_COPY(colorNumber)},
    {20, VEXA_COPY(refraction)},
    {21, VEXA_SET(creaseAngle)},
    {22, VEXA_COPY(iobQuickdraw)},
    {23, VEXA_COPY(iobGenlock)},
    {24, VEXA_COPY(lsRatioIR)},
    {25, VEXA_COPY(lsLuminance)},
    {26, VEXA_COPY(lwLuminous)},
    {27, VEXA_COPY(lwOutline)},
    {28, VEXA_COPY(lwSharpTerminator)},
    {41, VEXA_COPY(glossiness)},
    {30, VEXA_COPY(lwColorFilter)},
    {31, VEXA_COPY(lwColorHighlights)},
    {32, VEXA_COPY(avTag)},
    {39, VEXA_COPY(polygonTag)},
    {33, VEXA_COPY(textureModes)},
    {34, VEXA_COPY(geometrySampling)},
    {35, [](TVexaBase& c, tag_LAYERDATA& t, tag_LAYERDATA& f) { c.Materials().Set_Layer_Attribute_rwxLightSampling(&t, f.smooth); }},
    {40, VEXA_COPY(collision)},
    {36, VEXA_COPY(vsColor)},
    {37, VEXA_COPY(scTexture)},
};
#undef VEXA_SET
#undef VEXA_COPY
}  // namespace

// Writes straight into the layer; an attribute whose switch is off keeps the layer's own value.
void TLayersPart::Apply_Batch_Attributes(tag_DXF_LAYER* layer, int which) {
  if (!layer) return;
  // Both selections must test `which` alike: 0 pairs origLD with batchLayerPrefs, any other value
  // pairs tempLD with batchLayerPrefs2.
  tag_LAYERDATA& to = which == 0 ? layer->origLD : layer->tempLD;
  tag_LAYERDATA& from = which == 0 ? core.batchLayerPrefs : core.batchLayerPrefs2;
  // The flag indexes batchApply, which therefore needs at least 42 entries for flag 41. With only
  // batchApply[8] on, roughness alone changes.
  for (const BatchAttribute& a : kBatchAttributes)
    if (core.batchApply[a.flag]) a.apply(core, to, from);
}
