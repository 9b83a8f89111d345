// Records of the LightWave and Modo readers and writers: the lists one read
// fills (tags, surfaces, polygon lists, vertex maps, clips, the current
// layer) and the per-layer plan of one LWO2 or LXO write. Plain structures,
// zero-filled when made.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/math_types.h"

struct tag_DXF_LAYER;

// ---- vertex maps: one record per VMAP or VMAD chunk -----------------------------------

struct tag_LWO2_VMAP_TXUV_LIST {
  uint32_t layerNumber;
  int32_t entryCount;
  uint32_t* pointIndex;
  tag_FTEXEL* texel;
  const char* mapName;
};

struct tag_LWO2_VMAD_TXUV_LIST {
  uint32_t layerNumber;
  int32_t entryCount;
  uint32_t* pointIndex;
  uint32_t* polygonIndex;
  tag_FTEXEL* texel;
  const char* mapName;
};

struct tag_LWO2_VMAP_COLOR_LIST {
  uint32_t layerNumber;
  int32_t entryCount;
  uint32_t* pointIndex;
  float (*rgba)[4];
  const char* mapName;
};

struct tag_LWO2_VMAD_COLOR_LIST {
  uint32_t layerNumber;
  int32_t entryCount;
  uint32_t* pointIndex;
  uint32_t* polygonIndex;
  float (*rgba)[4];
  const char* mapName;
};

struct tag_LWO2_VMAP_NORM_LIST {
  uint32_t layerNumber;
  int32_t entryCount;
  uint32_t* pointIndex;
  float (*normal)[3];
  const char* mapName;
};

struct tag_LWO2_VMAD_NORM_LIST {
  uint32_t layerNumber;
  int32_t entryCount;
  uint32_t* pointIndex;
  uint32_t* polygonIndex;
  float (*normal)[3];
  const char* mapName;
};

// ---- one POLS chunk of type FACE, PTCH or SUBD ----------------------------------------

struct tag_LWO2_POLS_LIST {
  uint16_t* polygonData;  // inside the input buffer, host order once recorded
  uint32_t dataSize;      // bytes
  int32_t polygonCount;
  int32_t maxVertexCount;
  int32_t pointPolygonCount;
  int32_t linePolygonCount;
  int32_t edgeEstimate;
  int32_t triangleCount;
  uint32_t* ptagSurface;  // per polygon, its 1-based tag index
  uint32_t* cloudData;    // per polygon, the point of a one-vertex polygon
};

// ---- surfaces, tags, clips, the current layer -----------------------------------------

struct tag_LW_SURFDATA {
  int32_t index;
  const char* name;
  const char* sourceName;
  float color[3];
  float diffuse, luminosity, specular, reflection, transparency, translucency, glossiness, sharpness, bump;
  float smoothAngle;  // degrees
  int16_t sidedness;
  int16_t reflectionOptions, transparencyOptions, alphaMode;
  float refractionIndex;
  float colorHighlights, colorFilter, additiveTransparency;
  // Modo materials.
  float specularAmount, specularColor[3];
  float transparencyAmount, transparencyColor[3];
  float luminousIntensity, luminousColor[3];
  // The accepted image texture.
  int32_t hasTexture;
  char blokOrdinal[4];
  uint32_t imageIndex;
  uint32_t blokNameSize;
  char* blokName;  // owned, zero-terminated
  tag_LWO2_VMAP_TXUV_LIST* vmapTxuv;
  tag_LWO2_VMAD_TXUV_LIST* vmadTxuv;
  char textureName[80];
  char textureExt[256];
  char textureDir[260];
  char maskName[80];
  char maskExt[256];
  char maskDir[260];
  // Vertex colours.
  float vcolIntensity;
  uint32_t vcolEnvelope;
  int32_t hasRgba;
  uint32_t nameRgbaSize;
  char* nameRgba;  // owned, zero-terminated
  tag_LWO2_VMAP_COLOR_LIST* vmapRgba;
  tag_LWO2_VMAD_COLOR_LIST* vmadRgba;
  int32_t hasRgb;
  uint32_t nameRgbSize;
  char* nameRgb;  // owned, zero-terminated
  tag_LWO2_VMAP_COLOR_LIST* vmapRgb;
  tag_LWO2_VMAD_COLOR_LIST* vmadRgb;
};

struct tag_LWO2_TAGS_LIST {
  const char* tagName;
  int32_t used;
  tag_DXF_LAYER* layer;
  tag_LW_SURFDATA* surface;
};

struct tag_LWO2_CLIP_LIST {
  uint32_t clipIndex;
  const char* clipFileName;
};

struct tag_LWO2_LAYER {
  uint16_t layerNumber;
  uint16_t layerFlags;
  float pivot[3];
  std::string layerName;  // as the file gives it
  int16_t parentLayer;
  uint32_t layerItemId;
};

// ---- one layer of an LWO2 or LXO write --------------------------------------------------
// Sizes are body bytes without the 8-byte chunk header; 0 means not written.
// They are 64-bit so that a model too large for the format is refused, never
// written with sizes that wrapped.

struct tag_LW2_OUT_LAYER {
  tag_DXF_LAYER* layer;
  tag_DXF_LAYER* parent;
  int32_t layerNumber;
  int32_t childOrdinal;
  int32_t nameLength;
  int32_t namePad;
  int64_t meshPointCount, linePointCount, cloudPointCount;
  int64_t linePolygonCount, faceCount, triangleCount, quadCount;
  int64_t layrSize, pntsSize;
  int64_t polsFaces, polsLines, polsPoints;
  int64_t ptagFaces, ptagLines, ptagPoints;
  int64_t vmapTextureSize, vmadTextureSize, vmapColorSize, vmadColorSize, vmapNormalSize, vmadNormalSize;
  int64_t surfColorMapSize, surfTextureBlockSize, surfSize;
  int64_t clipSize;
  uint32_t clipIndex;
  int32_t clipNameLength;
  int32_t clipNamePad;
  char* clipName;  // owned
  int32_t hasTextureItem, hasVertexColorItem;
  uint32_t meshItemId, textureLocatorId, maskLocatorId, textureStillId, maskStillId;
  int32_t shaderChildCount;
};

// How many Modo items of each type an LXO write makes, and the first
// reference IDs derived from the counts.
struct tag_LXO_PLAN {
  int32_t mesh, camera, txtrLocator, environment, translation, rotation, scale, scene, videoStill;
  int32_t advancedMaterial, mask, imageMap, vmapTexture, defaultShader, renderOutput, polyRender;
  int32_t lightMaterial, envMaterial, sunLight, groupLocator;
  int32_t textureTransforms;  // layers with texture items that get locator transforms
  int32_t masksWithTexture;   // layers with both a texture and a mask file
  int32_t total;
  uint32_t cameraItemId, firstLocatorItemId, environmentItemId, groupLocatorItemId, firstMaskItemId;
  uint32_t polyRenderItemId, sunLightItemId;
};
