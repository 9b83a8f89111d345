// The layer-attribute editor as data: its format pages, colour channels,
// single values, flags and batch buttons, shared by the form's layout and its
// handlers.
#pragma once

#include <cstdint>

#include "app/vexabase.h"
#include "materials/materials_part.h"
#include "model/records.h"
#include "ui/forms/number_boxes.h"

namespace layerattr {

// Page codes, as stored in the preferences.
enum TPageCode : int {
  kImagine = 0, kLightWave = 1, kVsSculpt = 2, kVrml = 3, kLightscape = 4, kRealiMation = 5, kRenderWare = 6,
  k3dStudio = 7, k3dmf = 8, kTrueSpace = 9, kWavefront = 10, kViewpoint = 11, kMaya = 12, kDirectX = 13,
  kSoftimage = 14
};

// The tabs in their order, with their page code and place in the page list.
struct TSheetRow {
  const char* name;
  const char* caption;
  int code;
  int listPos;
};
inline constexpr TSheetRow kSheets[15] = {
    {"TDMFSheet", "3DMF", k3dmf, 0},
    {"TDStudioSheet", "3D Studio", k3dStudio, 1},
    {"DirectXSheet", "DirectX", kDirectX, 13},
    {"ImagineSheet", "Imagine", kImagine, 2},
    {"LightscapeSheet", "Lightscape", kLightscape, 3},
    {"LightWaveSheet", "LightWave / modo", kLightWave, 4},
    {"MayaSheet", "Maya", kMaya, 5},
    {"RealiMationSheet", "RealiMation", kRealiMation, 6},
    {"RenderWareSheet", "RenderWare", kRenderWare, 7},
    {"SoftimageSheet", "Softimage", kSoftimage, 14},
    {"TrueSpaceSheet", "trueSpace", kTrueSpace, 8},
    {"ViewpointSheet", "Viewpoint", kViewpoint, 9},
    {"VrmlSheet", "VRML", kVrml, 10},
    {"VS_SculptSheet", "VS / Sculpt", kVsSculpt, 11},
    {"WavefrontSheet", "Wavefront", kWavefront, 12},
};
inline int Sheet_Of_Code(int code) {
  for (int i = 0; i < 15; ++i)
    if (kSheets[i].code == code) return i;
  return -1;
}

// The seven colour channels.
using TRgbSetter = void (TMaterialsPart::*)(tag_LAYERDATA*, float*);
struct TChannelRow {
  const char* radio;
  const char* caption;
  const char* swatch;
  const char* batch;
  float (tag_LAYERDATA::*field)[3];
  TRgbSetter set;
  int code;  // remembered channel code, -1 when not kept
  int global;
  int batchFlag;
};
enum : int { kAmbientRgb, kColorRgb, kDiffuseRgb, kEmissiveRgb, kReflectRgb, kSpecularRgb, kTransparencyRgb };
inline const TChannelRow kChannels[7] = {
    {"AmbientRGB", "Ambient", "AmbientRgbPanel", "AmbientRgbBatch", &tag_LAYERDATA::ambientRGB,
     &TMaterialsPart::Set_Layer_Attribute_ambientRGB, 0, 4, 0},
    {"ColorRGB", "Color", "ColorRgbPanel", "ColorRgbBatch", &tag_LAYERDATA::colorRGB,
     &TMaterialsPart::Set_Layer_Attribute_colorRGB, 1, 26, 38},
    {"DiffuseRGB", "Diffuse", "DiffuseRgbPanel", "DiffuseRgbBatch", &tag_LAYERDATA::diffuseRGB,
     &TMaterialsPart::Set_Layer_Attribute_diffuseRGB, 2, 6, 1},
    {"EmissiveRGB", "Emissive", "EmissiveRgbPanel", "EmissiveRgbBatch", &tag_LAYERDATA::emissiveRGB,
     &TMaterialsPart::Set_Layer_Attribute_emissiveRGB, 3, 12, 2},
    {"ReflectionRGB", "Reflect", "ReflectionRgbPanel", "ReflectionRgbBatch", &tag_LAYERDATA::reflectionRGB,
     &TMaterialsPart::Set_Layer_Attribute_reflectionRGB, -1, 14, 3},
    {"SpecularRGB", "Specular", "SpecularRgbPanel", "SpecularRgbBatch", &tag_LAYERDATA::specularRGB,
     &TMaterialsPart::Set_Layer_Attribute_specularRGB, -1, 11, 4},
    {"TransparencyRGB", "Transparency", "TransparencyRgbPanel", "TransparencyRgbBatch",
     &tag_LAYERDATA::transparencyRGB, &TMaterialsPart::Set_Layer_Attribute_transparencyRGB, -1, 18, 5},
};
// Each page's channel rows, top to bottom; -1 ends a list.
inline constexpr int kPageChannels[15][5] = {
    {kDiffuseRgb, kTransparencyRgb, kReflectRgb, kSpecularRgb, -1},  // Imagine
    {kColorRgb, -1},                                                  // LightWave
    {kDiffuseRgb, -1},                                                // VS / Sculpt
    {kDiffuseRgb, kEmissiveRgb, kSpecularRgb, -1},                    // VRML
    {kDiffuseRgb, -1},                                                // Lightscape
    {kColorRgb, kEmissiveRgb, -1},                                    // RealiMation
    {kColorRgb, kEmissiveRgb, -1},                                    // RenderWare
    {kAmbientRgb, kDiffuseRgb, kSpecularRgb, -1},                     // 3D Studio
    {kDiffuseRgb, kSpecularRgb, kTransparencyRgb, -1},                // 3DMF
    {kDiffuseRgb, -1},                                                // trueSpace
    {kAmbientRgb, kDiffuseRgb, kSpecularRgb, -1},                     // Wavefront
    {kDiffuseRgb, -1},                                                // Viewpoint
    {kAmbientRgb, kDiffuseRgb, kEmissiveRgb, kSpecularRgb, -1},       // Maya
    {kDiffuseRgb, kEmissiveRgb, kSpecularRgb, -1},                    // DirectX
    {kAmbientRgb, kDiffuseRgb, kEmissiveRgb, kSpecularRgb, -1},       // Softimage
};
// The pages whose colour is the base colour rather than the diffuse one.
inline bool Base_Colour_Page(int code) { return code == kLightWave || code == kRealiMation || code == kRenderWare; }

// The twelve single values, stored as fractions 0..1.
using TOneSetter = void (TMaterialsPart::*)(tag_LAYERDATA*, float);
struct TOneRow {
  const char* radio;
  const char* caption;
  float tag_LAYERDATA::*field;
  TOneSetter set;  // null: stored as it is
  int global;
  int batchFlag;
};
enum : int {
  kAmbient1, kDiffuse1, kRoughness, kShininess, kSpecular1, kTransparency1, kDithering, kHardness, kReflection1,
  kBlur, kTransFalloff, kGlossiness
};
inline const TOneRow kOnes[12] = {
    {"Ambient1", "Ambient", &tag_LAYERDATA::ambient1, &TMaterialsPart::Set_Layer_Attribute_ambient1, 3, 6},
    {"Diffuse1", "Diffuse", &tag_LAYERDATA::diffuse1, &TMaterialsPart::Set_Layer_Attribute_diffuse1, 5, 7},
    {"Roughness", "Roughness", &tag_LAYERDATA::roughness, nullptr, 15, 8},
    {"Shininess", "Shininess", &tag_LAYERDATA::shininess, nullptr, 16, 9},
    {"Specular1", "Specular", &tag_LAYERDATA::specular1, &TMaterialsPart::Set_Layer_Attribute_specular1, 10, 10},
    {"Transparency1", "Transparency", &tag_LAYERDATA::transparency1, &TMaterialsPart::Set_Layer_Attribute_transparency1,
     17, 11},
    {"Dithering", "Dithering", &tag_LAYERDATA::dithering, nullptr, 7, 12},
    {"Hardness", "Hardness", &tag_LAYERDATA::hardness, nullptr, 8, 13},
    {"Reflection1", "Reflection", &tag_LAYERDATA::reflection1, &TMaterialsPart::Set_Layer_Attribute_reflection1, 13, 14},
    {"Blur", "Blur", &tag_LAYERDATA::reflectionBlur, nullptr, 19, 15},
    {"TransFalloff", "TransFalloff", &tag_LAYERDATA::transparencyFalloff, nullptr, 20, 16},
    {"Glossiness", "Glossiness", &tag_LAYERDATA::glossiness, nullptr, 28, 41},
};
inline constexpr int kPageOnes[15][6] = {
    {kDithering, kHardness, kRoughness, kShininess, -1},                          // Imagine
    {kDiffuse1, kReflection1, kSpecular1, kGlossiness, kTransparency1, -1},       // LightWave
    {-1},                                                                         // VS / Sculpt
    {kAmbient1, kShininess, kTransparency1, -1},                                  // VRML
    {kShininess, kTransparency1, -1},                                             // Lightscape
    {kAmbient1, kDiffuse1, kShininess, kSpecular1, kTransparency1, -1},           // RealiMation
    {kAmbient1, kDiffuse1, kSpecular1, kTransparency1, -1},                       // RenderWare
    {kShininess, kTransparency1, kBlur, kTransFalloff, -1},                       // 3D Studio
    {kAmbient1, -1},                                                              // 3DMF
    {kAmbient1, kSpecular1, kTransparency1, -1},                                  // trueSpace
    {kShininess, -1},                                                             // Wavefront
    {-1},                                                                         // Viewpoint
    {kShininess, kTransparency1, -1},                                             // Maya
    {kShininess, kTransparency1, -1},                                             // DirectX
    {kTransparency1, -1},                                                         // Softimage
};

// A value is shown on its page's scale: inverted, or as an exponent.
inline bool Inverted(int row, int page) {
  return (row == kRoughness && page != kImagine) ||
         (row == kTransparency1 && (page == kRenderWare || page == kTrueSpace));
}
inline double Shown(int row, int page, float f) {
  if (Inverted(row, page)) return 1.0 - f;
  if (row == kShininess && page == kRealiMation) return f * 25.0;
  if (row == kShininess && page == kWavefront) return f * 127.0 + 1.0;
  return f;
}
inline int Shown_Decimals(int row, int page) {
  return row == kShininess && (page == kRealiMation || page == kWavefront) ? 2 : 4;
}
// What a value may be typed as on its page's scale: a fraction, except a
// shininess, which has no upper bound (an exponent from a file may pass 128).
inline TNumberRange One_Range(int row, int page) {
  if (row == kShininess) return page == kWavefront ? Number_At_Least(1) : Number_At_Least(0);
  return Number_From(0, 1);
}
// A value typed on the page's scale, within One_Range, as the stored fraction.
inline float Typed_Fraction(int row, int page, double v) {
  if (Inverted(row, page)) return float(1 - v);
  if (row == kShininess && page == kRealiMation) return float(v / 25);
  if (row == kShininess && page == kWavefront) return float((v - 1) / 127);
  return float(v);
}

// Check boxes of the format pages that store 0 or 1.
struct TFlagRow {
  const char* name;
  const char* caption;
  const char* sheet;
  int16_t tag_LAYERDATA::*field;
  int batchFlag;  // -1: none
  int left, top;
};
inline const TFlagRow kFlags[] = {
    {"IobQuickdraw", "Quickdraw", "ImagineSheet", &tag_LAYERDATA::iobQuickdraw, 22, 8, 8},
    {"IobGenlock", "Genlock", "ImagineSheet", &tag_LAYERDATA::iobGenlock, 23, 8, 34},
    {"LwLuminous", "Luminous", "LightWaveSheet", &tag_LAYERDATA::lwLuminous, 26, 8, 8},
    {"LwOutline", "Outline", "LightWaveSheet", &tag_LAYERDATA::lwOutline, 27, 8, 34},
    {"LwSharp", "Sharp", "LightWaveSheet", &tag_LAYERDATA::lwSharpTerminator, 28, 8, 60},
    {"LwColorFilter", "Color Filter", "LightWaveSheet", &tag_LAYERDATA::lwColorFilter, 30, 220, 8},
    {"LwColorHighlights", "Color Highlights", "LightWaveSheet", &tag_LAYERDATA::lwColorHighlights, 31, 220, 34},
    {"LsRatioIR", "Ratio Refractive Index", "LightscapeSheet", &tag_LAYERDATA::lsRatioIR, 24, 8, 8},
    {"RwxCollision", "Collision", "RenderWareSheet", &tag_LAYERDATA::collision, 40, 530, 10},
};

// RenderWare texture modes: one bit each.
struct TModeRow {
  const char* name;
  const char* caption;
  int bit;
};
inline constexpr TModeRow kTextureModes[3] = {{"RwxLit", "Lit", 1}, {"RwxForeshorten", "Foreshorten", 2},
                                              {"RwxFilter", "Filter", 4}};

// The sixteen VideoScape colours, in colour order.
inline constexpr const char* kVsColors[16][2] = {
    {"Black", "Black"},         {"DarkBlue", "Dark Blue"},   {"DarkGreen", "Dark Green"}, {"unused", "unused"},
    {"DarkRed", "Dark Red"},    {"unused1", "unused"},       {"Brown", "Brown"},          {"Gray", "Gray"},
    {"Black1", "Black"},        {"LightBlue", "Light Blue"}, {"LightGreen", "Light Green"}, {"unused2", "unused"},
    {"LightRed", "Light Red"},  {"unused3", "unused"},       {"Yellow", "Yellow"},        {"White", "White"},
};

// "@" buttons that do not sit in a colour or single-value row.
struct TBatchRow {
  const char* name;
  int flag;
};
inline constexpr TBatchRow kOtherBatches[] = {
    {"DoubleSidedBatch", 17}, {"PhongBatch", 18},     {"DxfBatch", 19},          {"IrBatch", 20},
    {"CreaseAngleBatch", 21}, {"LsLuminanceBatch", 25}, {"RwxClumpTagBatch", 32}, {"RwxTextureModesBatch", 33},
    {"RwxGeometrySamplingBatch", 34}, {"RwxLightSamplingBatch", 35}, {"VsCodeBatch", 36}, {"ScTextureBatch", 37},
    {"RwxFaceTagBatch", 39},
};
// Pairs a pressed "@" button raises: a colour and its factor, the diffuse
// and the base colour.
inline constexpr int kExcluding[][2] = {{0, 6}, {1, 7}, {1, 38}, {3, 14}, {4, 10}, {5, 11}};

inline bool Embedded_Folder(const char* folder) {
  auto same = [folder](const char* marker) {
    const char* a = folder;
    for (; *a && *marker; ++a, ++marker) {
      char x = *a, y = *marker;
      if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
      if (x == '/') x = '\\';
      if (x != y) return false;
    }
    return !*a && !*marker;
  };
  return same("c:\\vexa_embedded_file\\") || same("c:\\vexa_embedded_image\\");
}

}  // namespace layerattr
