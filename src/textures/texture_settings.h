// Textures: the search for them, clip maps, thumbnails and the relocation
// choices.
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_TEX_FLAGS(X) \
  X(139, searchTextureFolders, 1) \
  X(143, textureSearchMsg, 1) \
  X(171, checkTextureMaskNames, 1) \
  X(265, clipMapDoubleSided, 1) \
  X(266, clipMapObjectOverwrite, 0) \
  X(267, clipMapSaveObject, 1) \
  X(268, clipMapCopy, 0) \
  X(269, clipMapTextureOverwrite, 0) \
  X(270, clipMapCopyMask, 0) \
  X(271, clipMapMaskOverwrite, 0) \
  X(272, clipMapNoMaskCreate, 1) \
  X(273, clipMapSavePath, 1) \
  X(274, clipMapPartialPath, 0) \
  X(275, clipMapMaskFormat, 0) \
  X(276, clipMapNegativeImage, 0) \
  X(277, clipMapSelectiveSave, 0) \
  X(281, thumbnailSaveSelected, 0) \
  X(282, thumbnailFormat, 1) \
  X(283, thumbnailOverwrite, 0) \
  X(284, thumbnailAddPrefix, 0) \
  X(285, thumbnailSizeMode, 1) \
  X(286, thumbnailSize, 128) \
  X(287, thumbnailRotationX, 0) \
  X(288, thumbnailRotationY, 0) \
  X(289, thumbnailRotationZ, 0) \
  X(298, clipMapSaveLws, 0) \
  X(428, clipMapSaveUV, 0) \
  X(430, clipMapFileType, 0) \
  X(431, clipMapAntialiasing, 0) \
  X(433, clipMapCopyTexture, 0) \
  X(434, clipMapTextureFormat, 0) \
  X(467, embeddedTexturesPartialPath, 0) \
  X(469, clipMapMaskColor, 1) \
  X(470, clipMapSaveRgbaPng, 0) \
  X(476, clipMapUnitsPerPixel, 0)

#define VEXA_TEX_DOUBLES(X)

struct TTextureSettings {
  VEXA_TEX_FLAGS(VEXA_SETTING_INT)
  VEXA_TEX_DOUBLES(VEXA_SETTING_DOUBLE)
  // Not stored: the relocation choices the batch dialog and the export
  // options share for the run: 0 "Do NOT overwrite", 1 "Overwrite", 2 "Add
  // number"; 0 "Same Format", 1 BMP, 2 JPG, 3 PNG.
  int textureOverwrite = 0;
  int textureCopyFormat = 0;
};
