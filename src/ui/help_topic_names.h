// Help topics by name: the numbers of the help program's topic file that
// code passes by hand. The OK, Cancel and Help buttons use theirs wherever
// they stand, and so does every topic given to Help_Takes_Click, Blocked or
// DoContextSensitiveHelp; a dialog's table of its own controls' topics
// keeps its numbers beside the control names.
#pragma once

enum : int {
  // Buttons most windows end with.
  kTopicOk = 731,
  kTopicCancel = 680,
  kTopicHelp = 730,

  // The main window.
  kTopicView3d = 870,

  // Shared by several windows.
  kTopicColorPicker = 1075,
  kTopicMaskColor = 1659,
  kTopicSelectFont = 1092,
  kTopicFoldersList = 1337,
  kTopicTextureBrowse = 1545,
  kTopicNegativeImage = 1458,

  // Draw pens.
  kTopicResetPens = 311,
  kTopicResetAllPens = 313,

  // Object and vertex pages.
  kTopicObjectScaleFactor = 473,
  kTopicObjectOutputSize = 475,
  kTopicOriginAdjust = 1181,
  kTopicSetAngles = 609,
  kTopicZeroAngleX = 613,  // Y and Z follow
  kTopicSetSizes = 626,
  kTopicOneSizeX = 627,  // Y and Z follow
  kTopicOkPlusWeld = 1740,
  kTopicUndoSlide = 1743,
  kTopicAddTriangleFlip = 1745,
  kTopicAddTriangleKeep = 1746,
  kTopicAddTriangleUndo = 1748,
  kTopicCloudPaintModes = 1773,
  kTopicCloudPaintTypes = 1774,

  // Layer attributes.
  kTopicColorDivide = 536,
  kTopicUseDxfColor = 538,
  kTopicDeleteLayerForever = 539,
  kTopicGlobalApply = 540,
  kTopicGlobalCopyRgb = 541,
  kTopicOneValueScroll = 553,
  kTopicLoadAttributes = 558,
  kTopicMergeLayer = 565,
  kTopicAttributesReset = 584,
  kTopicBatchFlag = 1136,
  kTopicClearAllBatchFlags = 1139,
  kTopicBatchOne = 1141,
  kTopicBatchAll = 1142,
  kTopicPageListClearAll = 1143,
  kTopicPageList = 1144,
  kTopicPageListCheckAll = 1145,
  kTopicEditPageList = 1147,
  kTopicUvErase = 1270,
  kTopicCopySame = 1310,

  // Adjust lights and materials, background.
  kTopicLightsGetTexture = 939,
  kTopicLightsEraseTexture = 940,
  kTopicLightsDefaultOther = 1284,
  kTopicGetTextureSame = 1311,
  kTopicTextureGlobal = 1312,
  kTopicBackgroundImage = 1653,

  // Layer edit pages.
  kTopicShowTreeView = 793,
  kTopicTriangleDivide = 1240,
  kTopicTriangleFracture = 1394,
  kTopicTriangleDelete = 1397,
  kTopicRelocationCancel = 1376,
  kTopicRelocationMoveNew = 1378,
  kTopicRelocationMoveExisting = 1379,
  kTopicRelocationClear = 1380,
  kTopicRelocationOk = 1381,
  kTopicCopyCancel = kTopicRelocationCancel,
  kTopicCopyClear = 1726,
  kTopicCopyMoveExisting = 1730,
  kTopicCopyMoveNew = 1731,
  kTopicCopyOk = 1732,
  kTopicReplacementNamesStartStop = 1681,

  // Extrusion.
  kTopicExtrudeAllOrRange = 909,

  // Elevation grids.
  kTopicDemGetTexture = 550,
  kTopicDemEraseTexture = 577,
  kTopicDemNewSpacing = 789,
  kTopicDemNewName = 790,
  kTopicDemScale = 1179,
  kTopicDemSetSpacing = 855,
  kTopicDemCheckSettings = 866,
  kTopicGridAxisSystem = 851,
  kTopicSetDxfOutput = 848,
  kTopicClipDemRows = 913,
  kTopicXyzAxisSystem = 925,
  kTopicAsciiDemCalculateRows = 1233,
  kTopicMeshToDemAxes = 1480,
  kTopicMeshToDemCalculate = 1509,

  // Avatars.
  kTopicGreenMan = 548,
  kTopicAvatarReplace = 562,
  kTopicAvatarGhost = 1058,

  // Textures and thumbnails.
  kTopicThumbnailRotateCamera = 867,
  kTopicReadAuv = 1321,
  kTopicSaveAuv = 1322,
  kTopicUvCoordinates = 1494,

  // Stage and measure.
  kTopicStageTexture = 1648,
  kTopicCheckForObstruction = 1815,
  kTopicClipAtObstructionPoint = 1819,
};
