// The writers' options: the output type and what every writer reads (lines,
// quads, texture places, normals, avatars, the hierarchy, number precision,
// texture paths, the XYZ lines).
// Stored settings, each row (position in the preferences file, name,
// default); app/settings.h gathers every group.
#pragma once

#include "app/setting_rows.h"

#define VEXA_OUT_FLAGS(X) \
  X(3, outputType, 1) \
  X(7, adjustCenterPoint, 0) \
  X(8, holdCenterPoint, 0) \
  X(10, saveLines, 1) \
  X(11, doubleSidedOut, 0) \
  X(19, writeScaleFactorFile, 0) \
  X(21, dxfRelease, 1) \
  X(26, dxfFaceEntity, 1) \
  X(42, quadFace, 1) \
  X(46, lightscapeFaces, 1) \
  X(60, rwxVertexLabel, 1) \
  X(68, avatarOut, 1) \
  X(86, uvOut, 1) \
  X(87, writeMaterialFile, 1) \
  X(93, vrmlElevationGrid, 0) \
  X(97, sharpEdges, 0) \
  X(105, jointNamesMode, 1) \
  X(142, vertexNormalsOut, 0) \
  X(170, texturePathOut, 1) \
  X(172, whiteBaseOut, 1) \
  X(173, stlZeroMsg, 0) \
  X(174, stlLayersMsg, 1) \
  X(178, savePointCloud, 1) \
  X(205, dxfProfiles, 2) \
  X(206, xyzFormat, 0) \
  X(207, xyzByteOrder, 0) \
  X(208, xyzNumberType, 0) \
  X(209, xyzAxisSystem, 0) \
  X(220, x3dElevationGrid, 0) \
  X(224, uvOutPrecision, 4) \
  X(228, resetOsf, 1) \
  X(232, attrOutPrecision, 4) \
  X(238, noRwxSpecialChar, 0) \
  X(246, vertexColorsOut, 0) \
  X(248, vertOutPrecision, 6) \
  X(249, dropZerosOut, 0) \
  X(250, normOutPrecision, 4) \
  X(253, oneObject, 0) \
  X(254, objGroupName, 0) \
  X(257, partialPathOut, 0) \
  X(260, ivHeaderNodes, 127) \
  X(261, xyzWriteHeader, 0) \
  X(293, xyzRemoveDuplicates, 0) \
  X(297, noIndent, 0) \
  X(304, xyzPrefix, 0) \
  X(314, writeOneLayerPerFile, 0) \
  X(345, lessPivotPoint, 0) \
  X(445, hierarchyOutput, 0) \
  X(446, avatarLocation, 1) \
  X(449, copyTexturesOnSave, 0) \
  X(463, embedTextures, 0) \
  X(478, vColorDivide, 1) \
  X(479, xyzPlusRgb, 0) \
  X(480, xyzRgbAsInteger, 0)

#define VEXA_OUT_DOUBLES(X)

struct TOutputSettings {
  VEXA_OUT_FLAGS(VEXA_SETTING_INT)
  VEXA_OUT_DOUBLES(VEXA_SETTING_DOUBLE)
  // Not stored: boxes of the Save With Options dialog kept for the run.
  int saveAsBoundingBoxes = 0;   // "Save As Bounding Boxes"
  int writeOneBlockPerFile = 0;  // "Write One Block Per File"
};
