// The modal dialogs run by one runner each (Do_<Name>Dlg over the wrapper in
// the global <Name>Dlg). The second column names what the runner does after
// the dialog: 0 nothing, 1 repaint the main window and the palette, 2 refresh
// the menus (also when the dialog could not be made), 3 the elevation-step
// variant, 4 the contour-interval variant, 5 runs even while set, silent
// on failure.
#pragma once

#define VEXA_MODAL_RUNNERS(X) \
  X(AddPrefix, 0)             \
  X(ArcInfoAscii, 1)          \
  X(AsciiDem, 1)              \
  X(Background, 0)            \
  X(Batch, 0)                 \
  X(BinaryDem, 1)             \
  X(BitmapTo3d, 0)            \
  X(BitmapToXyz, 0)           \
  X(CalcScaleFactor, 0)       \
  X(ConvertLayerColor, 0)     \
  X(DemColors, 0)             \
  X(DemDistance, 1)           \
  X(DemInterval, 4)           \
  X(DemMap, 0)                \
  X(DemMult, 0)               \
  X(DemSize, 0)               \
  X(DemStep, 3)               \
  X(DirectxAnim, 0)           \
  X(DrawPens, 0)              \
  X(Dxf2Dxf, 0)               \
  X(DxfColors, 0)             \
  X(DxfHeader, 1)             \
  X(DxfSegments, 0)           \
  X(DxfOut, 1)                \
  X(Export, 0)                \
  X(ExtCC, 0)                 \
  X(Extensions, 0)            \
  X(Extrude, 0)               \
  X(FileTypeDisplay, 0)       \
  X(FontDir, 0)               \
  X(GoogleEarthOut, 0)        \
  X(Gtopo30, 1)               \
  X(LayerRenamePlusNumber, 0) \
  X(Layers, 0)                \
  X(MakeClipMapObject, 0)     \
  X(Merge, 2)                 \
  X(MeshToDem, 0)             \
  X(Microdem, 1)              \
  X(MsfUnits, 1)              \
  X(MsgHelp, 5)               \
  X(MtxAnim, 0)               \
  X(MultiOpen, 0)             \
  X(PrefOptions, 0)           \
  X(Prefs, 0)                 \
  X(PrefsPage, 0)             \
  X(RelocateTextures, 0)      \
  X(RemovePrefix, 0)          \
  X(SaveClipMapObject, 0)     \
  X(SeqInOut, 0)              \
  X(Stage, 0)                 \
  X(TextureDir, 0)            \
  X(Thumbnail, 0)             \
  X(ThumbnailBatch, 0)        \
  X(TrueText, 0)              \
  X(TsName, 0)                \
  X(VrmlPrimitives, 0)        \
  X(Xyz, 0)                   \
  X(ZeroArea, 0)
