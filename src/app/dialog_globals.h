// The dialog-wrapper globals: each holds the wrapper of one dialog while
// that dialog is open and is null otherwise. The placement dialog's global
// holds its form directly.
#pragma once

#define VEXA_DIALOG_GLOBALS(X) \
  X(WAboutDialog, AboutDlg) \
  X(WAddPrefixDialog, AddPrefixDlg) \
  X(WAddTriangleDialog, AddTriangleDlg) \
  X(WArcInfoAsciiDialog, ArcInfoAsciiDlg) \
  X(WAsciiDemDialog, AsciiDemDlg) \
  X(WAvatarDialog, AvatarDlg) \
  X(WBackgroundDialog, BackgroundDlg) \
  X(WBatchDialog, BatchDlg) \
  X(WBinaryDemDialog, BinaryDemDlg) \
  X(WBitmapTo3dDialog, BitmapTo3dDlg) \
  X(WBitmapToXyzDialog, BitmapToXyzDlg) \
  X(TButtonPlaceDialog, ButtonPlaceOrigDlg) \
  X(WCalcScaleFactorDialog, CalcScaleFactorDlg) \
  X(WCamerasDialog, CamerasDlg) \
  X(WConvertLayerColorDialog, ConvertLayerColorDlg) \
  X(WCreateUVDialog, CreateUVDlg) \
  X(WDeleteCloudVertsDialog, DeleteCloudVertsDlg) \
  X(WDemDialog, DemDlg) \
  X(WDemColorsDialog, DemColorsDlg) \
  X(WDemDistanceDialog, DemDistanceDlg) \
  X(WDemIntervalDialog, DemIntervalDlg) \
  X(WDemMapDialog, DemMapDlg) \
  X(WDemMultDialog, DemMultDlg) \
  X(WDemSizeDialog, DemSizeDlg) \
  X(WDemStepDialog, DemStepDlg) \
  X(WDirectxAnimDialog, DirectxAnimDlg) \
  X(WDrawPensDialog, DrawPensDlg) \
  X(WDxf2DxfDialog, Dxf2DxfDlg) \
  X(WDxfColorsDialog, DxfColorsDlg) \
  X(WDxfHeaderDialog, DxfHeaderDlg) \
  X(WDxfOutDialog, DxfOutDlg) \
  X(WDxfSegmentsDialog, DxfSegmentsDlg) \
  X(WExportDialog, ExportDlg) \
  X(WExtCCDialog, ExtCCDlg) \
  X(WExtensionsDialog, ExtensionsDlg) \
  X(WExtrudeDialog, ExtrudeDlg) \
  X(WExtrudeStlPlaneDialog, ExtrudeStlPlaneDlg) \
  X(WFileTypeDisplayDialog, FileTypeDisplayDlg) \
  X(WFontDirDialog, FontDirDlg) \
  X(WGhostDialog, GhostDlg) \
  X(WGoogleEarthOutDialog, GoogleEarthOutDlg) \
  X(WGtopo30Dialog, Gtopo30Dlg) \
  X(WImportDialog, ImportDlg) \
  X(WJoinDialog, JoinDlg) \
  X(WLayerDeleteDialog, LayerDeleteDlg) \
  X(WLayerEditDialog, LayerEditDlg) \
  X(WLayerNameDialog, LayerNameDlg) \
  X(WLayerRenamePlusNumberDialog, LayerRenamePlusNumberDlg) \
  X(WLayerReplacementNamesDialog, LayerReplacementNamesDlg) \
  X(WLayersDialog, LayersDlg) \
  X(WMakeClipMapObjectDialog, MakeClipMapObjectDlg) \
  X(WMakeLakeDialog, MakeLakeDlg) \
  X(WMeasureDialog, MeasureDlg) \
  X(WMergeDialog, MergeDlg) \
  X(WMeshToDemDialog, MeshToDemDlg) \
  X(WMicrodemDialog, MicrodemDlg) \
  X(WModifyQuadsDialog, ModifyQuadsDlg) \
  X(WMsfUnitsDialog, MsfUnitsDlg) \
  X(WMsgBoxDialog, MsgBoxDlg) \
  X(WMsgHelpDialog, MsgHelpDlg) \
  X(WMtxAnimDialog, MtxAnimDlg) \
  X(WMultiOpenDialog, MultiOpenDlg) \
  X(WObjectDialog, ObjectDlg) \
  X(WOglLightsDialog, OglLightsDlg) \
  X(WPrefOptionsDialog, PrefOptionsDlg) \
  X(WPrefsDialog, PrefsDlg) \
  X(WPrefsPageDialog, PrefsPageDlg) \
  X(WRelocateTexturesDialog, RelocateTexturesDlg) \
  X(WRemovePrefixDialog, RemovePrefixDlg) \
  X(WRotateDialog, RotateDlg) \
  X(WSaveClipMapObjectDialog, SaveClipMapObjectDlg) \
  X(WScaleDialog, ScaleDlg) \
  X(WSeqInOutDialog, SeqInOutDlg) \
  X(WSlideDialog, SlideDlg) \
  X(WSnapDialog, SnapDlg) \
  X(WStageDialog, StageDlg) \
  X(WTextureDirDialog, TextureDirDlg) \
  X(WThumbnailDialog, ThumbnailDlg) \
  X(WThumbnailBatchDialog, ThumbnailBatchDlg) \
  X(WToolPaletteDialog, ToolPaletteDlg) \
  X(WTransferDialog, TransferDlg) \
  X(WTrueTextDialog, TrueTextDlg) \
  X(WTsNameDialog, TsNameDlg) \
  X(WVertexColorsDialog, VertexColorsDlg) \
  X(WVrmlPrimitivesDialog, VrmlPrimitivesDlg) \
  X(WXyzDialog, XyzDlg) \
  X(WZeroAreaDialog, ZeroAreaDlg)

#define VEXA_DECLARE_DIALOG(cls, name) \
  class cls;                          \
  extern cls* name;
VEXA_DIALOG_GLOBALS(VEXA_DECLARE_DIALOG)
#undef VEXA_DECLARE_DIALOG

class WMainAppDialog;
extern WMainAppDialog* MainForm;
