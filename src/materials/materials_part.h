// The core's materials members that no member-pointer table names: the
// colour-number, crease, light-sampling and picture setters, the grey level,
// the range check after a read, the copy of material values to layers sharing
// a texture, the colour-to-texture conversion, and the files last chosen in
// the layer-attribute editor.
#pragma once

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_LAYERDATA;

class TMaterialsPart {
public:
  explicit TMaterialsPart(TVexaBase& core);
  TMaterialsPart(const TMaterialsPart&) = delete;
  TMaterialsPart& operator=(const TMaterialsPart&) = delete;

  TVexaBase& core;

  // Material attribute setters: each keeps a block's derived colours in step
  // with its factors and every factor and colour component within 0..1.
  void Set_Layer_Attribute_diffuseRGB(tag_LAYERDATA* ld, float* rgb);
  void Set_Layer_Attribute_colorRGB(tag_LAYERDATA* ld, float* rgb);
  void Set_Layer_Attribute_diffuse1(tag_LAYERDATA* ld, float value);
  void Set_Layer_Attribute_ambient1(tag_LAYERDATA* ld, float value);
  void Set_Layer_Attribute_reflection1(tag_LAYERDATA* ld, float value);
  void Set_Layer_Attribute_specular1(tag_LAYERDATA* ld, float value);
  void Set_Layer_Attribute_transparency1(tag_LAYERDATA* ld, float value);
  void Set_Layer_Attribute_ambientRGB(tag_LAYERDATA* ld, float* rgb);
  void Set_Layer_Attribute_reflectionRGB(tag_LAYERDATA* ld, float* rgb);
  void Set_Layer_Attribute_specularRGB(tag_LAYERDATA* ld, float* rgb);
  void Set_Layer_Attribute_transparencyRGB(tag_LAYERDATA* ld, float* rgb);
  void Set_Layer_Attribute_emissiveRGB(tag_LAYERDATA* ld, float* rgb);
  void Set_Layer_Attribute_ColorNumber_diffuseRGB(tag_LAYERDATA* ld, int colorNumber);
  void Set_Layer_Attribute_creaseAngle(tag_LAYERDATA* ld, float radians);
  void Set_Layer_Attribute_rwxLightSampling(tag_LAYERDATA* ld, int sampling);
  void Set_Layer_Attribute_TextureName(tag_LAYERDATA* ld, const char* path);
  void Set_Layer_Attribute_MaskName(tag_LAYERDATA* ld, const char* path);
  static float Get_Layer_Attribute1_From_RGB(float* colour, float* base);
  float RGB_To_Grey(float red, float green, float blue);
  static void Grey_To_RGB(float grey, float* red, float* green, float* blue);
  void Check_Range_Layer_Attributes(tag_DXF_LAYER* layer);
  void Copy_Attributes_Same_Texture(tag_DXF_LAYER* layer, int which);
  // Paints each displayed mesh layer's colour into a cell of one picture and
  // maps the layer's faces into its cell (the work area's colour-texture options).
  void Do_Convert_Layer_Color_To_Texture();

  // The attributes file last loaded in the layer-attribute editor (kept for the run).
  char attributesFile[260] = {};
  // The pictures last chosen for a texture and for a mask (kept in the preferences).
  char lastTexturePath[260] = {};
  char lastMaskPath[260] = {};
};
