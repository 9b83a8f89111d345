// The format table and what is derived from it: kind rows (patterns,
// reader, writer, identification), input-type rows and output-type rows.
#include "io/format_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

#include "app/vexabase.h"
#include "formats/animation/rwdirectx.h"
#include "formats/animation/rwmaya.h"
#include "formats/animation/rwmtx.h"
#include "formats/animation/rwxaml.h"
#include "formats/animation/rwxsi.h"
#include "formats/collada/rwdae.h"
#include "formats/collada/rwkmz.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/rwlw.h"
#include "formats/mesh/rwrwx.h"
#include "formats/mesh/rwsc.h"
#include "formats/mesh/rwstl.h"
#include "formats/mesh/rwtecplot.h"
#include "formats/mesh/rwwft.h"
#include "formats/mesh/rwxgl.h"
#include "formats/render/rwbdf.h"
#include "formats/render/rwcablemod.h"
#include "formats/render/rwiv.h"
#include "formats/render/rwkerkythea.h"
#include "formats/render/rwlp.h"
#include "formats/render/rwpov.h"
#include "formats/render/rwrbs.h"
#include "formats/render/rwstk.h"
#include "formats/scene/rw3dmf.h"
#include "formats/scene/rw3ds.h"
#include "formats/scene/rwtddd.h"
#include "formats/scene/rwts.h"
#include "formats/terrain/rwddf.h"
#include "formats/terrain/rwdem.h"
#include "formats/terrain/rwlas.h"
#include "formats/vrml/rwvrml.h"
#include "formats/vrml/rwx3d.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/kind_adapters.h"
#include "textures/rwpng.h"
#include "textures/rwtga.h"

namespace {
using namespace kind_io;
// Expands to a captureless lambda, which converts to a plain function pointer, so a content test
// that is a member of the core's Io() object can sit in a constexpr row. A test that is already a
// free function taking the core and a handle, such as Is_ArcInfo_Ascii_Grid, goes into its row
// directly. The macro is undefined right after the kind table.
#define VEXA_TEST(name) [](TVexaBase& v, uint64_t h) { return v.Io().name(h); }
// Short names that keep the kind rows narrow. They are the same flag bits, so a row may combine
// them: STL has kConfirm | kThumb, the binary DEM kConfirm | kGrid.
constexpr unsigned kConfirm = kConfirmByExtension, kGrid = kGridInput, kThumb = kThumbnailKind;
// The steps most scene writers take as their writing begins.
constexpr unsigned kWriteBegin = kWriteCrLf | kWritePatterns | kWriteFreshLists;

// clang-format off
constexpr tag_KIND_ROW kKindRows[] = {
  // kind, extensions-dialog name, open pattern, save pattern, reader, writer, limit class, input type a
  // match gives, trial order, extensions tried, content test, fallback extensions, flags, writer facts, read door, read facts
  {kKindDxf, "DXF", "*.dxf", "*.dxf",
   Read_Kind_DXF, Write_With<&rwdxf, &TRwdxf::Write_DXF_File>, 0, kNoInput,
   7, {".dxf"}, VEXA_TEST(Check_If_DXF), nullptr, kThumb,
   kWriteByColor | kWriteSplitQuads | kWriteQuadFaces | kWriteGridFaces | kWriteGridLimits,
   {"Reading DXF File", kHoldWindow, true, nullptr},
   kReadScaled | kReadOutlinesForExtrusion},
  {kKindImagine, "Imagine", "*.iob", "*.iob",
   Read_With<&rwtddd, &TRwtddd::Read_TDDD_File>, Write_Kind_Imagine, 1, kInImagine,
   9, {".iob"}, VEXA_TEST(Check_If_Imagine), nullptr, kThumb,
   kWriteGridEdges | kWriteGridLimits,
   {"Reading Imagine File", kHoldWhole, true, "IOB: file"},
   kReadScaled | kReadOutlinesForExtrusion},
  {kKindLightWave, "LightWave", "*.lwo", "*.lwo",
   Read_With<&rwlw, &TRwlw::Read_LW_File>, Write_With<&rwlw, &TRwlw::Write_LW_File>, 3, kInLightWave,
   12, {".lwo"}, VEXA_TEST(Check_If_LightWave), nullptr, kThumb,
   kWriteByColor | kWriteSplitQuads | kWriteQuadFaces | kWriteOutlinePolygons | kWriteGridUv | kWriteGridFaces |
    kWriteGridLimits,
   {nullptr, kHoldLoadOrLeave, true, nullptr},
   kReadScaled | kReadColorsByVertex},
  {kKindVideoScape, "VideoScape", "*.geo", "*.geo",
   Read_With<&rwlw, &TRwlw::Read_VS_File>, Write_With<&rwlw, &TRwlw::Write_VS_File>, 5, kInVideoScape,
   23, {".geo"}, VEXA_TEST(Check_If_VideoScape), nullptr, kThumb,
   kWriteNoClouds | kWriteSplitQuads | kWriteQuadFaces | kWriteOutlinePolygons | kWriteGridFaces | kWriteGridLimits,
   {"Reading VideoScape File", kHoldLoad, true, nullptr},
   kReadScaled},
  {kKindSculpt, "Sculpt 3D/4D", "*.scene", "*.scene",
   Read_With<&rwsc, &TRwsc::Read_SC_File>, Write_With<&rwsc, &TRwsc::Write_SC_File>, 6, kInSculpt,
   20, {".scene"}, VEXA_TEST(Check_If_Sculpt), nullptr, kThumb,
   kWriteNoClouds | kWriteGridEdges | kWriteGridFaces | kWriteGridLimits,
   {"Reading Sculpt File", kHoldLoad, true, nullptr},
   kReadScaled},
  {kKind3ds, "3D Studio", "*.3ds;*.asc;*.prj", "*.3ds",
   Read_With<&rw3ds, &TRw3ds::Read_3DS_File>, Write_With<&rw3ds, &TRw3ds::Write_3DS_File>, 10, kIn3ds,
   2, {".3ds", ".asc", ".prj"}, VEXA_TEST(Check_If_3DStudio), nullptr, kThumb,
   kWriteOnlyFaces | kWriteFaceUv | kWriteUvListIndexes | kWriteUvPositions | kWriteGridUv | kWriteGridFaces |
    kWriteGridLimits,
   {"Reading 3D Studio File", kHoldHandle, true, "3DS: file"},
   kReadScaled | kReadOwnLayerTree},
  {kKindTrueSpace, "trueSpace", "*.cob;*.coa;*.scn", "*.cob",
   Read_With<&rwts, &TRwts::Read_TS_File>, Write_With<&rwts, &TRwts::Write_TS_File>, 11,
   kInTrueSpace, 22, {".cob", ".coa", ".scn"}, VEXA_TEST(Check_If_trueSpace), nullptr, kThumb,
   kWriteBoxLimbs | kWriteOnlyFaces | kWriteFaceUv | kWriteGridFaces,
   {"Reading trueSpace File", kHoldWhole, true, "trueSpace: file"},
   kReadScaled | kReadCornerUv | kReadCornerUvDivided | kReadOwnLayerTree},
  {kKindObj, "Wavefront", "*.obj", "*.obj",
   Read_With<&rwwft, &TRwwft::Read_WFT_File>, Write_With<&rwwft, &TRwwft::Write_WFT_File>, 12, kInObj,
   26, {".obj"}, VEXA_TEST(Check_If_Wavefront), nullptr, kThumb,
   kWriteNoClouds | kWriteSplitQuads | kWriteQuadFaces | kWriteFaceUv | kWriteQuadNormals | kWriteQuadColors |
    kWriteQuadUv | kWriteGridUv | kWriteGridFaces | kWritePatterns | kWriteFreshLists | kWriteMaterialLibrary,
   {"Reading Wavefront File", kHoldWindow, true, nullptr},
   kReadScaled | kReadCornerUv | kReadCornerUvDivided | kReadLongLinesSplit},
  {kKindStl, "StereoLithography", "*.stl", "*.stl",
   Read_With<&rwstl, &TRwstl::Read_STL_File>, Write_With<&rwstl, &TRwstl::Write_STL_File>, 13, kInStl,
   kNoOrder, {}, nullptr, ".stl", kConfirm | kThumb,
   kWriteOnlyFaces | kWriteGridFaces,
   {"Reading StereoLithography File", kHoldHandle, false, nullptr},
   kReadScaled},
  {kKindSceneryAnimator, "Scenery Animator", "*.land", "*.land",
   Read_With<&rwdem, &TRwdem::Read_SANM_File>, Write_Kind_Landscape, 7,
   kInSceneryAnimator, 19, {".land", ".dem"}, VEXA_TEST(Check_If_SceneryAnimator), nullptr, kGrid,
   kWriteGridOnly | kWriteWhole,
   {"Reading Scenery Animator File", kHoldLoadOrRefuse, true, "Scenery Animator"}},
  {kKindVistaPro, "VistaPro", "*.dem", "*.dem",
   Read_With<&rwdem, &TRwdem::Read_VistaPro_File>, Write_Kind_Landscape, 8, kInVistaPro,
   15, {".dem"}, VEXA_TEST(Check_If_VistaPro), nullptr, kGrid,
   kWriteGridOnly | kWriteWhole,
   {"Reading VistaPro File", kHoldLoadOrRefuse, true, "VistaPro"}},
  {kKindBinaryDem, "Binary DEM", "*.bil;*.bin;*.dem;*.flt;*.hgt", "*.bin",
   Read_With<&rwdem, &TRwdem::Read_DEM_Binary>,
   Write_Kind_Binary_Heights, 9, kInBinaryToDem, kNoOrder, {}, nullptr, nullptr, kConfirm | kGrid,
   kWriteGridOnly,
   {nullptr, kHoldHandle, false, nullptr},
   kReadAsksFirst},
  {kKindUsgsDem, "USGS 1-degree (ASCII)", "*.dem", "*.dem",
   Read_With<&rwdem, &TRwdem::Read_USGS_1_Degree_DEM_File>, nullptr, -1, kInUsgsDem,
   kNoOrder, {}, nullptr, nullptr, kConfirm | kGrid, 0,
   {"Reading USGS DEM File", kHoldLoadOrRefuse, false, "USGS DEM"},
   kReadLongLinesSplit},
  {kKindIff, "IFF", "*.iff", "*.iff",
   Read_Kind_Picture, nullptr, -1, kNoInput,
   kNoOrder, {}, nullptr, nullptr, kGrid, 0, {}, kReadAsksFirst},
  {kKindBmp, "BMP", "*.bmp", "*.bmp",
   Read_Kind_Picture, Write_Kind_BMP, 9, kNoInput,
   kNoOrder, {}, nullptr, nullptr, kGrid, 0, {}, kReadAsksFirst},
  // Its writer writes VRML 1.0 for the VRML 1.0 output type, VRML97 for any other.
  {kKindVrml, "VRML", "*.wrl", "*.wrl",
   Read_With<&rwvrml, &TRwvrml::Read_VRML_File>, Write_With<&rwvrml, &TRwvrml::Write_VRML_File>, 14, kInVrml,
   25, {".wrl"}, VEXA_TEST(Check_If_VRML), nullptr, kThumb,
   kWriteGridUv | kWriteGridFaces,
   {"Reading VRML File", kHoldWhole, true, "VRML"},
   kReadScaled | kReadCornerUv | kReadCornerUvDivided | kReadLongLinesSplit | kReadOwnLayerTree},
  {kKindPov, "POV-Ray", "*.pov", "*.pov",
   nullptr, Write_With<&rwpov, &TRwpov::Write_POV_File>, 16, kNoInput,
   kNoOrder, {}, nullptr, nullptr, 0,
   kWriteOnlyFaces | kWriteGridUv | kWriteGridFaces | kWritePatterns | kWriteFreshLists},
  {kKindXyz, "XYZ", "*.xyz", "*.xyz",
   Read_Kind_XYZ, Write_Kind_XYZ, -1, kInXyz,
   27, {".xyz"}, VEXA_TEST(Check_If_XYZ), ".xyz", kConfirm, 0,
   {nullptr, kHoldLoadOrRefuse, false, "Read XYZ File"},
   kReadScaled | kReadLongLinesSplit | kReadAsksFirst},
  {kKindRealiMation, "RealiMation", "*.rbs", "*.rbs",
   Read_With<&rwrbs, &TRwrbs::Read_RBS_File>, Write_With<&rwrbs, &TRwrbs::Write_RBS_File>, 17,
   kInRealiMation, 17, {".rbs"}, VEXA_TEST(Check_If_RealiMation), nullptr, kThumb,
   kWriteNoClouds | kWriteGridFaces,
   {"Reading RealiMation File", kHoldWhole, true, "RealiMation File"},
   kReadScaled},
  {kKindLightscape, "Lightscape", "*.lp;*.blk", "*.lp",
   Read_With<&rwlp, &TRwlp::Read_LP_File>, Write_With<&rwlp, &TRwlp::Write_LP_File>, 18,
   kInLightscape, 11, {".lp", ".blk"}, VEXA_TEST(Check_If_Lightscape), nullptr, kThumb,
   kWriteOnlyFaces | kWriteSplitQuads | kWriteQuadFaces | kWriteGridFaces,
   {"Reading Lightscape File", kHoldHandle, true, nullptr},
   kReadScaled},
  {kKindRwx, "RenderWare", "*.rwx", "*.rwx",
   Read_With<&rwrwx, &TRwrwx::Read_RWX_File>, Write_With<&rwrwx, &TRwrwx::Write_RWX_File>, 19, kInRwx,
   kNoOrder, {}, nullptr, nullptr, kConfirm | kThumb,
   kWriteBoxLimbs | kWriteOnlyFaces | kWriteSplitQuads | kWriteQuadFaces | kWriteFaceUv | kWriteUvListIndexes |
    kWriteQuadUv | kWriteUvPositions | kWriteUvWrapped | kWriteGridFaces | kWritePatterns,
   {"Reading RenderWare File", kHoldWindow, false, nullptr},
   kReadScaled | kReadCornerUv | kReadCornerUvDivided | kReadOwnLayerTree},
  {kKindAsciiDem, "ASCII DEM", "*.txt", "*.txt",
   Read_With<&rwdem, &TRwdem::Read_DEM_Ascii>, Write_Kind_Ascii_Heights, 9, kInAsciiToDem,
   kNoOrder, {}, nullptr, nullptr, kConfirm | kGrid,
   kWriteGridOnly,
   {nullptr, kHoldHandle, false, nullptr},
   kReadAsksFirst},
  {kKind3dmf, "3D Metafile", "*.3dm;*.3dmf", "*.3dmf",
   Read_With<&rw3dmf, &TRw3dmf::Read_3DMF_File>, Write_With<&rw3dmf, &TRw3dmf::Write_3DMF_File>, 20, kIn3dmf,
   0, {".3dm", ".3dmf"}, VEXA_TEST(Check_If_3DMF), nullptr, 0,
   kWriteNoClouds | kWriteUvPositions | kWriteNormalUv | kWriteGridFaces | kWritePatterns,
   {"Reading 3DMF File", kHoldWhole, true, "3D Metafile: file"},
   kReadCornerUv | kReadCornerUvDivided},
  {kKindViewpoint, "Viewpoint", "*.mtx", "*.mtx",
   nullptr, Write_With<&rwmtx, &TRwmtx::Write_MTX_File>, 21, kNoInput,
   kNoOrder, {}, nullptr, nullptr, 0,
   kWriteNoClouds | kWriteWhole | kWritePatterns},
  {kKindMayaRtg, "Maya RTG", "*.rtg", "*.rtg",
   Read_With<&rwmaya, &TRwmaya::Read_RTG_File>, nullptr, -1, kInMayaRtg,
   13, {".rtg"}, VEXA_TEST(Check_If_Maya_RTG), nullptr, kThumb, 0,
   {"Reading Maya RTG File", kHoldHandle, true, nullptr},
   kReadScaled | kReadCornerUv | kReadCornerUvDivided},
  {kKindMayaMa, "Maya MA", "*.ma", "*.ma",
   nullptr, Write_With<&rwmaya, &TRwmaya::Write_MA_File>, 22, kNoInput,
   kNoOrder, {}, nullptr, nullptr, 0,
   kWriteNoLines | kWriteSplitQuads | kWriteQuadUv | kWriteGridEdges | kWriteBegin | kWriteKeepsCentre | kWriteKeepsQuads},
  {kKindSdts, "USGS SDTS", "*.ddf", "*.ddf",
   Read_With<&rwddf, &TRwddf::Read_USGS_SDTS_File>, nullptr, -1, kInSdts,
   24, {".ddf"}, VEXA_TEST(Check_If_ISO8211), nullptr, kGrid, 0,
   {"Reading USGS SDTS File", kHoldHandle, false, nullptr}},
  {kKindDirectX, "DirectX", "*.x", "*.x",
   nullptr, Write_With<&rwdirectx, &TRwdirectx::Write_DirectX_File>, 23, kInDirectX,
   6, {".x"}, VEXA_TEST(Check_If_DirectX), nullptr, 0,
   kWriteOnlyFaces | kWriteSplitQuads | kWriteQuadNormals | kWriteQuadColors | kWriteQuadUv | kWriteUvPositions |
    kWriteUvWrapped | kWriteGridFaces | kWriteBegin | kWriteKeepsCentre | kWriteKeepsQuads,
   {nullptr, kHoldHandle, false, "Read DirectX File"},
   kReadNotSupported},
  {kKindXsi, "Softimage", "*.xsi", "*.xsi",
   nullptr, Write_With<&rwxsi, &TRwxsi::Write_XSI_File>, 24, kInXsi,
   21, {".xsi"}, VEXA_TEST(Check_If_XSI), nullptr, 0,
   kWriteOnlyFaces | kWriteSplitQuads | kWriteQuadNormals | kWriteQuadColors | kWriteQuadUv | kWriteGridUv |
    kWriteGridFaces | kWriteBegin,
   {nullptr, kHoldHandle, false, "Read XSI File"},
   kReadNotSupported},
  {kKindXgl, "XGL", "*.xgl;*.zgl", "*.xgl",
   Read_With<&rwxgl, &TRwxgl::Read_XGL_File>, Write_With<&rwxgl, &TRwxgl::Write_XGL_File>, 25, kInXgl,
   kNoOrder, {}, nullptr, ".xgl;.zgl", kConfirm | kThumb,
   kWriteUvWrapped | kWriteGridFaces | kWriteBegin | kWriteKeepsCentre | kWriteKeepsQuads,
   {nullptr, kHoldHandle, false, nullptr}},
  {kKindMicroDem, "MicroDEM", "*.dem", "*.dem",
   Read_With<&rwdem, &TRwdem::Read_MICRODEM_File>, nullptr, -1, kInMicroDem,
   14, {".dem"}, VEXA_TEST(Check_If_MICRODEM), nullptr, 0, 0,
   {"Reading MicroDEM File", kHoldHandle, false, nullptr},
   kReadAsksFirst},
  {kKindGtopo30, "USGS GTOPO30/SRTM30", "*.dem", "*.dem",
   Read_With<&rwdem, &TRwdem::Read_USGS_GTOPO30_File>, nullptr, -1, kInGtopo30,
   kNoOrder, {}, nullptr, nullptr, kConfirm | kGrid, 0,
   {nullptr, kHoldHandle, false, nullptr},
   kReadAsksFirst},
  {kKindSrtm, "USGS SRTM-1/SRTM-3", "*.hgt", "*.hgt",
   Read_With<&rwdem, &TRwdem::Read_USGS_SRTM_1_3_File>, nullptr, -1, kInSrtm,
   kNoOrder, {}, nullptr, nullptr, kConfirm | kGrid, 0,
   {nullptr, kHoldHandle, false, nullptr}},
  {kKindCded, "CDED", "*.dem", "*.dem",
   Read_With<&rwdem, &TRwdem::Read_USGS_1_Degree_DEM_File>, nullptr, -1, kInCded,
   kNoOrder, {}, nullptr, nullptr, kConfirm | kGrid, 0,
   {"Reading CDED DEM File", kHoldLoadOrRefuse, false, "CDED DEM"}},
  {kKindX3d, "X3D", "*.x3d", "*.x3d",
   nullptr, Write_With<&rwx3d, &TRwx3d::Write_X3D_File>, 26, kInX3d,
   kNoOrder, {}, nullptr, nullptr, kConfirm,
   kWriteGridUv | kWriteGridFaces,
   {nullptr, kHoldHandle, false, "Reading X3D files"},
   kReadNotSupported},
  {kKindMaxNcProbe, "MaxNC Probe", "*.txt", "*.txt",
   Read_With<&rwdxf, &TRwdxf::Read_MaxNC_File>, nullptr, -1, kInMaxNcProbe,
   kNoOrder, {}, nullptr, nullptr, kConfirm, 0,
   {"Reading MaxNC File", kHoldLoadOrRefuse, false, "Reading MaxNC File"}},
  {kKindShopBotProbe, "ShopBot Probe", "*.sbp", "*.sbp",
   Read_With<&rwdxf, &TRwdxf::Read_ShopBot_File>, nullptr, -1, kInShopBotProbe,
   kNoOrder, {}, nullptr, ".sbp", kConfirm, 0,
   {"Reading ShopBot File", kHoldLoadOrRefuse, false, "Reading ShopBot File"}},
  {kKindOpenInventor, "Open Inventor", "*.iv", "*.iv",
   nullptr, Write_With<&rwiv, &TRwiv::Write_Open_Inventor_File>, 27,
   kInOpenInventor, kNoOrder, {}, nullptr, nullptr, kConfirm,
   kWriteGridFaces,
   {nullptr, kHoldHandle, false, "Reading Open Inventor files"},
   kReadNotSupported},
  {kKindArcInfoGrid, "ArcInfo ASCII Grid", "*.asc", "*.asc",
   Read_With<&rwdem, &TRwdem::Read_ArcInfo_Ascii>, Write_Kind_ArcInfo_Grid, 9,
   kInArcInfoGrid, 1, {".asc"}, Is_ArcInfo_Ascii_Grid, nullptr, kConfirm | kGrid,
   kWriteGridOnly | kWriteWhole,
   {"Reading ArcInfo ASCII Grid File", kHoldLoadOrRefuse, false, "ArcInfo ASCII Grid"},
   kReadLongLinesSplit | kReadAsksFirst},
  // Pictures found by extension: their input type follows the grid wish.
  {kKindPicture, nullptr, "*.bmp", "",
   Read_Kind_Picture, nullptr, -1, kNoInput,
   kNoOrder, {}, nullptr, ".bmp;.gif;.iff;.jpg;.jpeg;.png;.tga;.tif", 0, 0, {}, kReadAsksFirst},
  {kKindNastran, "NASTRAN", "*.bdf", "*.bdf",
   Read_With<&rwbdf, &TRwbdf::Read_BDF_File>, nullptr, -1, kInNastran,
   kNoOrder, {}, nullptr, ".bdf", kConfirm, 0,
   {"Reading NASTRAN File", kHoldWindow, false, nullptr}},
  {kKindCollada, "Collada", "*.dae", "*.dae",
   Read_With<&rwdae, &TRwdae::Read_DAE_File>, Write_Kind_Collada, 28, kInCollada,
   5, {".dae"}, VEXA_TEST(Check_If_Collada), nullptr, 0,
   kWriteNoClouds | kWriteSplitQuads | kWriteQuadNormals | kWriteQuadUv | kWriteGridFaces | kWriteBegin |
    kWriteKeepsCentre | kWriteKeepsQuads,
   {"Reading Collada File", kHoldHandle, true, nullptr},
   kReadCornerUv},
  {kKindTecplot, "Tecplot", "*.dat;*.plt", "*.dat",
   Read_With<&rwtecplot, &TRwtecplot::Read_Tecplot_File>, nullptr, -1, kInTecplot,
   kNoOrder, {}, nullptr, ".dat;.plt", kConfirm, 0,
   {"Reading Tecplot File", kHoldWindow, false, nullptr}},
  {kKindStk, "Satellite Tool Kit", "*.mdl", "*.mdl",
   Read_With<&rwstk, &TRwstk::Read_SatelliteToolKit_File>, Write_With<&rwstk, &TRwstk::Write_SatelliteToolKit_File>, 29, kInStk,
   18, {".mdl"}, VEXA_TEST(Check_If_SatelliteToolKit), nullptr, kThumb,
   kWriteOnlyFaces | kWriteQuadUv | kWriteUvPositions | kWriteGridFaces | kWritePatterns | kWriteFreshLists,
   {"Reading Satellite Tool Kit File", kHoldWindow, false, nullptr},
   kReadCornerUv},
  {kKindCableMod, "CableMod", "*.xml", "*.xml",
   Read_With<&rwcablemod, &TRwcablemod::Read_CableMod_File>, Write_With<&rwcablemod, &TRwcablemod::Write_CableMod_File>, 30, kInCableMod,
   3, {".xml"}, VEXA_TEST(Check_If_CableMod), nullptr, kThumb,
   kWriteOnlyFaces | kWriteGridFaces | kWriteBegin,
   {nullptr, kHoldHandle, true, nullptr}},
  {kKindKerkythea, "Kerkythea", "*.xml", "*.xml",
   nullptr, Write_With<&rwkerkythea, &TRwkerkythea::Write_Kerkythea_File>, 31, kInKerkythea,
   4, {".xml"}, VEXA_TEST(Check_If_Kerkythea), nullptr, 0,
   kWriteOnlyFaces | kWriteNormalUv | kWriteGridFaces | kWriteBegin,
   {nullptr, kHoldHandle, false, "Read Kerkythea File"},
   kReadNotSupported},
  {kKindModo, "MODO", "*.lxo;*.lxl", "*.lxo",
   Read_With<&rwlw, &TRwlw::Read_LXO_File>, Write_With<&rwlw, &TRwlw::Write_LXO_File>, 32, kInModo,
   16, {".lxo", ".lxl"}, VEXA_TEST(Check_If_Modo), nullptr, 0,
   kWriteQuadFaces | kWriteOutlinePolygons | kWriteGridUv | kWriteGridFaces | kWriteGridLimits,
   {nullptr, kHoldLoadOrLeave, true, nullptr},
   kReadScaled | kReadColorsByVertex | kReadOwnLayerTree},
  {kKindKmz, "Goggle Earth", "*.kmz", "*.kmz",
   Read_With<&rwkmz, &TRwkmz::Read_KMZ_File>, Write_With<&rwkmz, &TRwkmz::Write_KMZ_File>, 33, kInKmz,
   kNoOrder, {}, nullptr, ".kmz", kConfirm,
   kWriteNoClouds | kWriteSplitQuads,
   {nullptr, kHoldHandle, false, nullptr}},
  {kKindOsDtm, "Ordnance Survey DTM", "*.ntf", "*.ntf",
   Read_With<&rwdem, &TRwdem::Read_Ordnance_Survey_DTM_File>, nullptr, -1, kInOsDtm,
   kNoOrder, {}, nullptr, nullptr, kConfirm | kGrid},
  {kKindLas, "LAS (LiDAR)", "*.las", "*.las",
   Read_With<&rwlas, &TRwlas::Read_LAS_File>, Write_With<&rwlas, &TRwlas::Write_LAS_File>, 34, kInLas,
   10, {".las"}, VEXA_TEST(Check_If_LAS), nullptr, 0, 0,
   {"Reading LAS File", kHoldHandle, true, nullptr},
   kReadScaled},
  {kKindXaml, "XAML", "*.xaml", "*.xaml",
   nullptr, Write_With<&rwxaml, &TRwxaml::Write_XAML_File>, 35, kInXaml,
   kNoOrder, {}, nullptr, nullptr, kConfirm,
   kWriteOnlyFaces | kWriteNormalUv | kWriteGridFaces | kWritePatterns | kWriteFreshLists,
   {nullptr, kHoldHandle, false, "Reading XAML files"},
   kReadNotSupported},
  {kKindGeoGratis, "GeoGratis Canada", "*.csv", "*.csv",
   Read_Kind_GeoGratis, nullptr, -1, kInGeoGratis,
   8, {".csv"}, VEXA_TEST(Check_If_GeoGratis_Canada), nullptr, kConfirm},
};
#undef VEXA_TEST

// The format objects, made in this order as the core starts and released in
// it as the core closes.
#define VEXA_OBJECT(global) \
  tag_FORMAT_OBJECT{#global, Format_Object<&global>::Make, Format_Object<&global>::Held, Format_Object<&global>::Release}
// The list goes by object and not by file kind, because one object can serve several kinds: rwdem
// reads VistaPro, CDED, SRTM and others, and rwlw serves LightWave, VideoScape and MODO. rwpng and
// rwtga have an entry here although no kind row names them. A kind row that names a new format
// object needs that object in this list too, and its position decides when the object is made and
// released relative to the others.
constexpr tag_FORMAT_OBJECT kFormatObjects[] = {
  VEXA_OBJECT(rw3dmf),
  VEXA_OBJECT(rw3ds),
  VEXA_OBJECT(rwbdf),
  VEXA_OBJECT(rwcablemod),
  VEXA_OBJECT(rwdae),
  VEXA_OBJECT(rwddf),
  VEXA_OBJECT(rwdem),
  VEXA_OBJECT(rwdirectx),
  VEXA_OBJECT(rwdxf),
  VEXA_OBJECT(rwiv),
  VEXA_OBJECT(rwkerkythea),
  VEXA_OBJECT(rwkmz),
  VEXA_OBJECT(rwlas),
  VEXA_OBJECT(rwlp),
  VEXA_OBJECT(rwlw),
  VEXA_OBJECT(rwmaya),
  VEXA_OBJECT(rwmtx),
  VEXA_OBJECT(rwpng),
  VEXA_OBJECT(rwpov),
  VEXA_OBJECT(rwrbs),
  VEXA_OBJECT(rwrwx),
  VEXA_OBJECT(rwsc),
  VEXA_OBJECT(rwstk),
  VEXA_OBJECT(rwstl),
  VEXA_OBJECT(rwtddd),
  VEXA_OBJECT(rwtecplot),
  VEXA_OBJECT(rwtga),
  VEXA_OBJECT(rwts),
  VEXA_OBJECT(rwvrml),
  VEXA_OBJECT(rwwft),
  VEXA_OBJECT(rwx3d),
  VEXA_OBJECT(rwxaml),
  VEXA_OBJECT(rwxgl),
  VEXA_OBJECT(rwxsi),
};
#undef VEXA_OBJECT

// The flags most model formats share. A row that must differ spells its flags out: XGL leaves out
// kMultiOpenInput, Collada leaves out kNoShowInput, and NASTRAN has kBatchInput alone.
constexpr unsigned kModelInput = kBatchInput | kMultiOpenInput | kNoShowInput;
constexpr int kOpenTopic = 105;  // the help topic the Open As items share
// The position of a row is its input type, since Input_Row indexes this array with the type, so a
// new row goes where its enum value falls and not where it should be shown. Display order comes
// from the list row number alone. Several types may share a kind, as the three DXF types do, and a
// kind of -1 marks a type that opens nothing and must stay unlisted. Rows that end after the flags
// have no Open As item.
constexpr tag_INPUT_ROW kInputRows[] = {
  // type, label, kind, list row, open-box group, flags, its item in File > Open As (or Open DEM As):
  // name, caption, help topic
  {kInDxf, "DXF", kKindDxf, 13, kListModel, kModelInput,
   {"OpenDXF", "DXF", kOpenTopic}},
  {kInDxfToDxf, "_DXF To DXF", kKindDxf, 14, kListFullOnly, 0,
   {"OpenDxfToDxf", "DXF To DXF", kOpenTopic}},
  {kInImagine, "Imagine/Turbo Silver 3.0", kKindImagine, 20, kListModel, kModelInput,
   {"OpenImagine", "Imagine (TurboSilver 3)", kOpenTopic}},
  {kInLightWave, "LightWave", kKindLightWave, 24, kListModel, kModelInput,
   {"OpenLightWave", "LightWave", kOpenTopic}},
  {kInVideoScape, "VideoScape", kKindVideoScape, 47, kListModel, kModelInput,
   {"OpenVideoScape", "VideoScape", kOpenTopic}},
  {kInSculpt, "Sculpt 3D/4D (Amiga)", kKindSculpt, 37, kListModel, kModelInput,
   {"OpenSculpt", "Sculpt 3D/4D (Amiga)", kOpenTopic}},
  {kIn3ds, "3D Studio", kKind3ds, 1, kListModel, kModelInput,
   {"Open3DS", "3D Studio", kOpenTopic}},
  {kInTrueSpace, "trueSpace", kKindTrueSpace, 42, kListModel, kModelInput,
   {"OpenTrueSpace", "trueSpace", kOpenTopic}},
  {kInObj, "Wavefront", kKindObj, 50, kListModel, kModelInput,
   {"OpenWavefront", "Wavefront", kOpenTopic}},
  {kInStl, "StereoLithography", kKindStl, 40, kListModel, kModelInput,
   {"OpenStereoLithography", "StereoLithography", kOpenTopic}},
  {kInSceneryAnimator, "Scenery Animator", kKindSceneryAnimator, 36, kListTerrain, 0,
   {"OpenSceneryAnimator", "Scenery Animator", kOpenTopic, kOpenDemAs}},
  {kInVistaPro, "VistaPro", kKindVistaPro, 48, kListTerrain, 0,
   {"OpenVistaPro", "VistaPro", kOpenTopic, kOpenDemAs}},
  {kInBinaryToDem, "Binary To DEM", kKindBinaryDem, 4, kListTerrain, 0,
   {"OpenBinaryDem", "Binary DEM", kOpenTopic, kOpenDemAs}},
  {kInUsgsDem, "USGS 1-degree (ASCII)", kKindUsgsDem, 43, kListTerrain, 0,
   {"OpenUsgs1DegreeDem", "USGS 1-Degree DEM", kOpenTopic, kOpenDemAs}},
  {kInGtopo30, "USGS GTOPO30 / SRTM30", kKindGtopo30, 44, kListTerrain, 0,
   {"OpenUsgsGtopo30_Srtm30", "USGS GTOPO30 / SRTM30", kOpenTopic, kOpenDemAs}},
  {kInIffTo3d, "IFF to 3D", kKindIff, 18, kListNone, 0},
  {kInIffToDem, "IFF to DEM", kKindIff, 19, kListNone, 0},
  {kInBmpTo3d, "BMP to 3D", kKindBmp, 7, kListNone, 0},
  {kInBmpToDem, "BMP to DEM", kKindBmp, 8, kListNone, 0},
  {kInVrml, "VRML", kKindVrml, 49, kListModel, kModelInput,
   {"OpenVrml", "VRML", kOpenTopic}},
  {kInXyz, "XYZ", kKindXyz, 54, kListFullOnly, 0,
   {"OpenXyz", "XYZ", kOpenTopic}},
  {kInRealiMation, "RealiMation", kKindRealiMation, 33, kListModel, kModelInput,
   {"OpenRealiMation", "RealiMation", kOpenTopic}},
  {kInLightscape, "Lightscape", kKindLightscape, 23, kListModel, kModelInput,
   {"OpenLightscape", "Lightscape", kOpenTopic}},
  {kInRwx, "RenderWare", kKindRwx, 34, kListModel, kModelInput,
   {"OpenRenderWare", "RenderWare", kOpenTopic}},
  {kInAsciiToDem, "ASCII To DEM", kKindAsciiDem, 3, kListTerrain, 0,
   {"OpenAsciiDem", "ASCII DEM", kOpenTopic, kOpenDemAs}},
  {kIn3dmf, "3D Metafile", kKind3dmf, 0, kListModel, kModelInput,
   {"Open3DMF", "3DMF", kOpenTopic}},
  {kInViewpoint, "Viewpoint Scene", -1, kNoOrder, kListNone, 0},
  {kInMayaRtg, "Maya RTG", kKindMayaRtg, 26, kListModel, kModelInput,
   {"OpenMayaRTG", "Maya RTG", kOpenTopic}},
  {kInMayaMa, "Maya MA", -1, kNoOrder, kListNone, 0},
  {kInDxfPointCloud, "_DXF Point Cloud", kKindDxf, 15, kListFullOnly, 0,
   {"OpenDxfPointCloud", "DXF Point Cloud", kOpenTopic}},
  {kInSdts, "USGS SDTS", kKindSdts, 45, kListTerrain, 0,
   {"OpenUsgsSdts", "USGS SDTS", kOpenTopic, kOpenDemAs}},
  {kInXyzNoMesh, "XYZ (No Mesh)", kKindXyz, 55, kListFullOnly, 0,
   {"OpenXyzNoMesh", "XYZ (No Mesh)", kOpenTopic}},
  {kInDirectX, "DirectX", kKindDirectX, 12, kListModel, kNeverListed,
   {"OpenDirectX", "DirectX", kOpenTopic}},
  {kInXsi, "Softimage", kKindXsi, 39, kListModel, kNeverListed,
   {"OpenSoftimageXSI", "Softimage|XSI", kOpenTopic}},
  {kInXgl, "XGL, ZGL", kKindXgl, 53, kListModel, kBatchInput | kNoShowInput,
   {"OpenXgl", "XGL", kOpenTopic}},
  {kInMicroDem, "MicroDEM", kKindMicroDem, 27, kListTerrain, 0,
   {"OpenMicrodem", "MicroDEM", kOpenTopic, kOpenDemAs}},
  {kInSrtm, "USGS SRTM-1 / SRTM-3", kKindSrtm, 46, kListTerrain, 0,
   {"OpenUsgsSrtm1_3", "USGS SRTM-1 / SRTM-3", kOpenTopic, kOpenDemAs}},
  {kInCded, "CDED", kKindCded, 10, kListTerrain, 0,
   {"OpenCded", "CDED", kOpenTopic, kOpenDemAs}},
  {kInX3d, "X3D", kKindX3d, 51, kListModel, kNeverListed,
   {"OpenX3d", "X3D", 0}},
  {kInMaxNcProbe, "MaxNC Probe", kKindMaxNcProbe, 25, kListFullOnly, 0,
   {"OpenMaxNC", "MaxNC Probe", kOpenTopic}},
  {kInShopBotProbe, "ShopBot Probe", kKindShopBotProbe, 38, kListFullOnly, 0,
   {"OpenShopBot", "ShopBot Probe", kOpenTopic}},
  {kInOpenInventor, "Open Inventor", kKindOpenInventor, 30, kListModel, kNeverListed,
   {"OpenOpenInventor", "Open Inventor", kOpenTopic}},
  {kInArcInfoGrid, "ArcInfo ASCII Grid", kKindArcInfoGrid, 2, kListTerrain, 0,
   {"OpenArcInfoAscii", "ArcInfo ASCII Grid", kOpenTopic, kOpenDemAs}},
  {kInBitmapTo3d, "Bitmap to 3D", kKindPicture, 5, kListFullOnly, 0,
   {"OpenBitmapAs3D", "Bitmap As 3D", kOpenTopic}},
  {kInBitmapToDem, "Bitmap to DEM", kKindPicture, 6, kListTerrain, 0,
   {"OpenBitmapAsDem", "Bitmap As DEM", kOpenTopic, kOpenDemAs}},
  {kInNastran, "NASTRAN", kKindNastran, 29, kListModel, kBatchInput,
   {"OpenNASTRAN", "NASTRAN", kOpenTopic}},
  {kInCollada, "Collada", kKindCollada, 11, kListModel, kBatchInput | kMultiOpenInput,
   {"OpenCollada", "Collada", kOpenTopic}},
  {kInTecplot, "Tecplot ASCII", kKindTecplot, 41, kListModel, kBatchInput,
   {"OpenTecplot", "Tecplot ASCII", kOpenTopic}},
  {kInStk, "Satellite Tool Kit", kKindStk, 35, kListModel, kBatchInput | kMultiOpenInput,
   {"OpenSatelliteToolKit", "Satellite Tool Kit", kOpenTopic}},
  {kInCableMod, "CableMod", kKindCableMod, 9, kListModel, kBatchInput | kMultiOpenInput,
   {"OpenCableMod", "CableMod", 0}},
  {kInKerkythea, "Kerkythea", kKindKerkythea, 21, kListModel, kNeverListed,
   {"OpenKerkythea", "Kerkythea", 0}},
  {kInModo, "MODO", kKindModo, 28, kListModel, kModelInput,
   {"OpenModo", "Modo", kOpenTopic}},
  {kInKmz, "Google Earth KMZ", kKindKmz, 17, kListModel, kBatchInput | kMultiOpenInput,
   {"OpenGoogleEarth", "Google Earth KMZ", 0}},
  {kInOsDtm, "Ordnance Survey DTM", kKindOsDtm, 32, kListNone, 0,
   {"OpenOrdnanceSurveyDTM", "Ordnance Survey DTM", kOpenTopic, kOpenDemAs}},
  {kInLas, "LAS (LiDAR)", kKindLas, 22, kListModel, kModelInput,
   {"OpenLAS", "LAS (LIDAR)", 0}},
  {kInXaml, "XAML", kKindXaml, 52, kListModel, 0},
  {kInGeoGratis, "GeoGratis Canada", kKindGeoGratis, 16, kListTerrain, 0,
   {"OpenGeoGratisCanada", "GeoGratis Canada", kOpenTopic, kOpenDemAs}},
};

// Marks output types that are not models. The listings below do not look at it: what puts a type
// into the save box or batch list is its order number, so ArcInfo ASCII Grid has this flag and
// still holds save-box place 4.
constexpr unsigned kNotModel = kNotModelOutput;
// Pictures and the texture coordinates that place them, paired because most textured formats carry
// both. A format with only one of them names the bit itself, as 3D Studio ASCII does with
// kCarriesUv.
constexpr unsigned kPictured = kCarriesPictures | kCarriesUv;
// A shorter name for one flag bit, used by the output rows below.
constexpr unsigned kDivided = kCarriesPointColorsDivided;
// Imagine names brush pictures but places them along axes, not by corners.
constexpr unsigned kImagineLacks = kLacksUv | kLacksNormals | kLacksColors | kLacksKeyFrames;
// Despite the name, lines and points are not among these bits. VideoScape uses the set as it is,
// while the two StereoLithography rows add kLacksLines and kLacksPoints themselves. Adding those
// two bits here would change what Output_Lacks answers for VideoScape.
constexpr unsigned kLacksAllButShape = kLacksPictures | kLacksUv | kLacksNormals | kLacksColors | kLacksPointColors |
                                       kLacksTree | kLacksKeyFrames | kLacksScene;
// Indexed by output type like the input rows, so position is fixed by the enum and the two order
// columns decide where a type is shown. Variants of one format are separate rows with the same
// kind: 3D Studio binary and ASCII both name kKind3ds and so share its writer. Where a variant
// needs another file extension it gives a fixed pattern, here "*.asc", which Output_Type_Pattern
// prefers to the pattern of the kind. Flags left off the end of a row are zero, meaning nothing is
// recorded as carried or lacking.
constexpr tag_OUTPUT_ROW kOutputRows[] = {
  // type, label, kind, save-box order, shown, fixed pattern, batch order, export page, flags, what its files carry,
  // what its format cannot hold
  {kOutDxf, "DXF", kKindDxf, 9, kShownAlways, nullptr, 7, "DxfSheet", 0, kCarriesPointColorsAlways,
   kLacksNormals | kLacksKeyFrames},
  {kOutImagine1, "Imagine 1 (original)", kKindImagine, 11, kShownAlways, nullptr, 8, nullptr, kOlderForm, kDivided,
   kImagineLacks},
  {kOutImagine2, "Imagine 2 (huge objects)", kKindImagine, 12, kShownAlways, nullptr, 9, nullptr, 0, kDivided,
   kImagineLacks},
  {kOutTurboSilver, "Turbo Silver 3.0", kKindImagine, 31, kShownAlways, nullptr, 26, nullptr, kOlderForm, kDivided,
   kImagineLacks},
  {kOutLightWave1, "LightWave 1 (original)", kKindLightWave, 15, kShownAlways, nullptr, 11, nullptr, kOlderForm,
   kDivided, kLacksUv | kLacksNormals | kLacksColors | kLacksTree | kLacksKeyFrames | kLacksScene},
  {kOutLightWave2, "LightWave 2 (huge objects)", kKindLightWave, 16, kShownAlways, nullptr, 12, nullptr, 0,
   kPictured | kCarriesColors | kDivided,
   kLacksKeyFrames | kLacksScene},
  {kOutVideoScape, "VideoScape (ASCII)", kKindVideoScape, 32, kShownAlways, nullptr, 27, nullptr, 0, 0,
   kLacksAllButShape},
  {kOutSculpt, "Sculpt 3D/4D (Amiga)", kKindSculpt, 25, kShownAlways, nullptr, 20, nullptr, 0, 0,
   kLacksUv | kLacksNormals | kLacksColors | kLacksPointColors},
  {kOut3ds, "3D Studio (Binary)", kKind3ds, 3, kShownAlways, nullptr, 3, nullptr, 0,
   kPictured | kCarriesHierarchy | kCarriesAvatar,
   kLacksNormals | kLacksColors | kLacksPointColors | kLacksLines | kLacksPoints},
  {kOut3dsAscii, "3D Studio (ASCII)", kKind3ds, 2, kShownAlways, "*.asc", 2, nullptr, 0, kCarriesUv,
   kLacksPictures | kLacksNormals | kLacksColors | kLacksPointColors | kLacksTree | kLacksKeyFrames |
       kLacksLines | kLacksPoints},
  {kOutTrueSpace, "trueSpace (Binary)", kKindTrueSpace, 30, kShownAlways, nullptr, 25, nullptr, 0,
   kPictured | kCarriesHierarchyAlways | kCarriesAvatar},
  {kOutTrueSpaceAscii, "trueSpace (ASCII)", kKindTrueSpace, 29, kShownAlways, "*.coa", 24, nullptr, 0,
   kPictured | kCarriesHierarchyAlways},
  {kOutObj, "Wavefront", kKindObj, 37, kShownAlways, nullptr, 31, nullptr, 0, kPictured | kCarriesNormals,
   kLacksTree | kLacksKeyFrames | kLacksScene},
  {kOutStlAscii, "StereoLithography (ASCII)", kKindStl, 27, kShownAlways, nullptr, 22, nullptr, 0, 0,
   kLacksAllButShape | kLacksLines | kLacksPoints},
  {kOutStlBinary, "StereoLithography (Binary)", kKindStl, 28, kShownAlways, nullptr, 23, nullptr, 0, 0,
   kLacksAllButShape | kLacksLines | kLacksPoints},
  {kOutSceneryAnimator, "Scenery Animator", kKindSceneryAnimator, 24, kShownGridOnly, nullptr, kNoOrder, nullptr,
   kNotModel},
  {kOutVistaPro, "VistaPro", kKindVistaPro, 34, kShownGridOnly, nullptr, kNoOrder, nullptr, kNotModel},
  {kOutDemToBinary, "DEM To Binary", kKindBinaryDem, kNoOrder, kShownNever, nullptr, kNoOrder, nullptr, kNotModel},
  {kOutBmp, "BMP", kKindBmp, kNoOrder, kShownNever, nullptr, kNoOrder, nullptr, kNotModel, kCarriesViewPicture},
  {kOutVrml1, "VRML 1.0", kKindVrml, 35, kShownAlways, nullptr, 29, "VrmlSheet", kOlderForm,
   kPictured | kCarriesNormals | kDivided,
   kLacksKeyFrames},
  {kOutVrml2, "VRML 2.0 (97)", kKindVrml, 36, kShownAlways, nullptr, 30, "VrmlSheet", 0,
   kPictured | kCarriesNormals | kCarriesColors | kCarriesHierarchy | kCarriesAvatar | kCarriesPointColors | kDivided},
  {kOutPov, "POV-Ray 3.5", kKindPov, 20, kShownAlways, nullptr, 16, nullptr, 0, kPictured | kCarriesNormals},
  {kOutRealiMation, "RealiMation V4.1", kKindRealiMation, 21, kShownAlways, nullptr, 17, nullptr, 0},
  {kOutLightscape, "Lightscape", kKindLightscape, 14, kShownAlways, nullptr, 10, "LightscapeSheet", 0,
   kPictured | kCarriesPicturesAlways},
  {kOutRwx, "RenderWare", kKindRwx, 22, kShownAlways, nullptr, 18, "RenderWareSheet", 0,
   kPictured | kCarriesPicturesAlways | kCarriesAvatar,
   kLacksKeyFrames},
  {kOutDemToAscii, "DEM To ASCII", kKindAsciiDem, kNoOrder, kShownNever, nullptr, kNoOrder, nullptr, kNotModel},
  {kOut3dmfAscii, "3D Metafile (ASCII)", kKind3dmf, 0, kShownAlways, nullptr, 0, nullptr, 0,
   kPictured | kCarriesNormals,
   kLacksKeyFrames},
  {kOut3dmf, "3D Metafile (Binary)", kKind3dmf, 1, kShownAlways, nullptr, 1, nullptr, 0, kPictured | kCarriesNormals,
   kLacksKeyFrames},
  {kOutViewpoint, "Viewpoint Scene", kKindViewpoint, 33, kShownAlways, nullptr, 28, "ViewpointSheet", 0,
   kPictured | kCarriesNormals | kCarriesHierarchy | kCarriesAvatar | kCarriesKeyFrames},
  {kOutMayaRtg, "Maya RTG", -1, kNoOrder, kShownNever, nullptr, kNoOrder, nullptr, 0},
  {kOutMayaMa, "Maya MA", kKindMayaMa, 17, kShownAlways, nullptr, 13, "MayaSheet", 0,
   kPictured | kCarriesNormals | kCarriesHierarchy | kCarriesAvatar | kDivided},
  {kOutDirectXAscii, "DirectX (ASCII)", kKindDirectX, 7, kShownAlways, nullptr, 5, nullptr, 0,
   kPictured | kCarriesNormals | kCarriesHierarchy | kCarriesAvatar | kCarriesKeyFrames,
   kLacksScene},
  {kOutDirectX, "DirectX (Binary)", kKindDirectX, 8, kShownAlways, nullptr, 6, nullptr, 0,
   kPictured | kCarriesNormals | kCarriesHierarchy | kCarriesAvatar | kCarriesKeyFrames,
   kLacksScene},
  {kOutXsi, "Softimage", kKindXsi, 26, kShownAlways, nullptr, 21, "SoftimageSheet", 0,
   kPictured | kCarriesNormalsAlways | kCarriesColors | kCarriesHierarchy | kCarriesAvatar},
  {kOutXgl, "XGL", kKindXgl, 40, kShownAlways, nullptr, 32, "XglSheet", 0,
   kPictured | kCarriesNormals | kCarriesHierarchy | kCarriesAvatar | kDivided,
   kLacksKeyFrames},
  {kOutX3d, "X3D", kKindX3d, 38, kShownAlways, nullptr, 33, "X3dSheet", 0,
   kPictured | kCarriesNormals | kCarriesColors | kCarriesHierarchy | kCarriesAvatar | kCarriesPointColors | kDivided},
  {kOutZgl, "ZGL", kKindXgl, 42, kShownAlways, "*.zgl", 35, "XglSheet", 0,
   kPictured | kCarriesNormals | kCarriesHierarchy | kCarriesAvatar | kDivided,
   kLacksKeyFrames},
  // Its writer writes no corner colours, ticked or not.
  {kOutOpenInventor, "Open Inventor", kKindOpenInventor, 19, kShownAlways, nullptr, 15, "OpenInventorSheet", 0,
   kPictured | kCarriesNormals | kCarriesHierarchy | kCarriesAvatar | kDivided},
  {kOutArcInfoGrid, "ArcInfo ASCII Grid", kKindArcInfoGrid, 4, kShownGridOnly, nullptr, kNoOrder, nullptr,
   kNotModel},
  {kOutThumbnail, "Thumbnail", kKindPicture, kNoOrder, kShownNever, nullptr, kNoOrder, nullptr, kNotModel,
   kCarriesViewPicture},
  {kOutXyz, "XYZ", kKindXyz, 41, kShownUnlessGrid, nullptr, kNoOrder, nullptr, kNotModel, 0,
   kLacksPictures | kLacksUv | kLacksNormals | kLacksTree | kLacksKeyFrames | kLacksScene | kLacksLines},
  {kOutCollada, "Collada", kKindCollada, 6, kShownAlways, nullptr, 4, nullptr, 0,
   kPictured | kCarriesNormals | kCarriesHierarchy | kCarriesAvatar},
  {kOutStk, "Satellite Tool Kit", kKindStk, 23, kShownAlways, nullptr, 19, nullptr, 0, kPictured},
  {kOutCableMod, "CableMod", kKindCableMod, 5, kShownAlways, nullptr, kNoOrder, "CableModSheet", 0, kCarriesHierarchy},
  {kOutKerkythea, "Kerkythea", kKindKerkythea, 13, kShownAlways, nullptr, kNoOrder, "KerkytheaSheet", 0,
   kPictured | kCarriesNormals | kCarriesScene},
  // MODO's page stays hidden.
  {kOutModo, "MODO", kKindModo, 18, kShownAlways, nullptr, 14, nullptr, 0,
   kPictured | kCarriesNormals | kCarriesColors | kCarriesHierarchy | kDivided},
  {kOutKmz, "Google Earth KMZ", kKindKmz, 10, kShownAlways, nullptr, kNoOrder, nullptr, 0,
   kPictured | kCarriesNormalsAlways | kCarriesAvatar},
  {kOutLas, "LAS (LiDAR)", kKindLas, kNoOrder, kShownNever, nullptr, kNoOrder, nullptr, 0},
  {kOutXaml, "XAML", kKindXaml, 39, kShownAlways, nullptr, 34, nullptr, 0, kPictured | kCarriesNormals,
   kLacksColors | kLacksPointColors | kLacksLines | kLacksPoints},
};
// clang-format on

// ---- completeness and order, checked at compile time --------------------------------------------
template <typename Row, size_t N>
constexpr bool Keyed_In_Order(const Row (&rows)[N]) {
  // Row i must hold enum value i. The casts allow the comparison whether the field is an int or an
  // enum.
  for (size_t i = 0; i < N; ++i)
    if (int(rows[i].type) != int(i)) return false;
  return true;
}
// The same test as Keyed_In_Order, written apart because a kind row keeps its key in `kind` and
// not in `type`.
constexpr bool Kinds_In_Order() {
  for (size_t i = 0; i < std::size(kKindRows); ++i)
    if (int(kKindRows[i].kind) != int(i)) return false;
  return true;
}
// Kind_Row, Element_Limit_Class and the reader and writer tables all index by kind, so one row out
// of place would hand a file to the wrong format without any error at run time. This stops the
// build instead. A new kind therefore needs its enum value, the count kFileKinds and a row at the
// matching position, all changed together.
static_assert(std::size(kKindRows) == kFileKinds && Kinds_In_Order(), "one kind row per file kind, in order");
// Checks that the parts of a kind row agree with each other, which the type system cannot do
// because each field is valid alone.
constexpr bool Doors_Complete() {
  for (const tag_KIND_ROW& k : kKindRows) {
    const tag_READ_DOOR& d = k.door;
    // The rule runs one way only. A kind may have a content test for identification and a door
    // that does not use it, as MicroDEM and USGS SDTS do.
    if (d.test && !k.test) return false;
    // These two holds can turn a file away and need a name to say which file it was, so the label
    // may not be null. VistaPro, held with kHoldLoadOrRefuse, gives "VistaPro". A kind with
    // kHoldHandle, such as StereoLithography, may leave it null.
    if ((d.hold == kHoldWhole || d.hold == kHoldLoadOrRefuse) && !d.label) return false;
    // Row_Reader drops the row's own reader for a kind marked kReadNotSupported, so a reader given
    // there would silently never run; the check rejects it. The label becomes the title of the
    // refusal message, so it must exist.
    if ((k.reads & kReadNotSupported) && (k.reader || !d.label)) return false;
  }
  return true;
}
static_assert(Doors_Complete(),
              "a door that tests has a content test; a hold that refuses names what; a kind not read names its title "
              "and has no reader");
// Input_Row and the sorting lambdas below use the type as the index with no run-time check, and
// this is what makes that right.
static_assert(std::size(kInputRows) == kInputTypes && Keyed_In_Order(kInputRows), "one row per input type, in order");
// The count matters as much as the order: Output_Type_Label and Output_Type_Pattern test the type
// against kOutputTypes, while Output_Carries and Output_Lacks test it against the size of the
// array. The two bounds are equal because of this line.
static_assert(std::size(kOutputRows) == kOutputTypes && Keyed_In_Order(kOutputRows),
              "one row per output type, in order");

// The orders of a listing are 0 .. n-1, each once (holes allowed up to `size`).
template <size_t N, typename Get>
constexpr bool Distinct_Orders(int size, Get get) {
  // One counter for each possible order, with room for orders 0 to 63. As the function is
  // evaluated by the compiler, a larger order that got past the `size` test would index outside
  // the array and fail the build. If a listing ever needs more than 64 places, this size and the
  // loop bound in Sorted_Types have to grow together.
  std::array<int, 64> seen{};
  for (size_t i = 0; i < N; ++i) {
    const int o = get(i);
    // Unlisted rows all share kNoOrder, so they are passed over before the duplicate test.
    if (o == kNoOrder) continue;
    // The post-increment returns the count before this row, so it is 0 the first time an order is
    // met and nonzero the second time. If two rows both had order 5, the first would pass and
    // leave a 1, and the second would read that 1 and make the result false.
    if (o < 0 || o >= size || seen[size_t(o)]++) return false;
  }
  return true;
}
// The bound here is the number of rows in the list and not the number of types, because two input
// types (Viewpoint Scene and Maya MA) are not listed and the list has a blank row.
static_assert(Distinct_Orders<kInputTypes>(kInputListRows, [](size_t i) { return kInputRows[i].listRow; }));
// Counts the types that have a place in the input list. Adding the comparison adds 1 for a listed
// row and 0 for any other.
constexpr int Listed_Input_Types() {
  int n = 0;
  for (const tag_INPUT_ROW& r : kInputRows) n += r.listRow != kNoOrder;
  return n;
}
// With the orders already known to be distinct and in range, the count proves that exactly one row
// is empty. The table lists 55 types on rows 0 to 55, and 31 is the row no type uses. Giving a new
// type row 31 without enlarging kInputListRows breaks this line, as does adding a type at the end
// without raising the constant.
static_assert(Listed_Input_Types() + 1 == kInputListRows, "the input list holds every listed type and one blank row");
// Here the bound is the full number of types, which is looser than the number listed, so a gap in
// the save-box orders is not reported. Sorted_Types packs its result, so a gap would not show in
// the list.
static_assert(Distinct_Orders<kOutputTypes>(kOutputTypes, [](size_t i) { return kOutputRows[i].listOrder; }));
// Batch orders are separate from save-box orders. DXF, for example, is 9 in the save box and 7 in
// the batch list, so inserting a type means renumbering each column on its own.
static_assert(Distinct_Orders<kOutputTypes>(kOutputTypes, [](size_t i) { return kOutputRows[i].batchOrder; }));
// Build_Match_Rows looks only for orders below kFileKinds and takes every row that has the order
// it looks for. An order past that bound would drop the kind from the match table, and a repeated
// one would leave the choice between two kinds to their place in the enum.
static_assert(Distinct_Orders<kFileKinds>(kFileKinds, [](size_t i) { return kKindRows[i].matchOrder; }));
// Checks the links between the three tables. A kind must be -1 or a real index, because later code
// uses it to index the kind rows and the tables made from them.
constexpr bool Kinds_Of_Types_Valid() {
  for (const tag_INPUT_ROW& r : kInputRows)
    if (r.kind < -1 || r.kind >= kFileKinds || (r.kind < 0 && r.listRow != kNoOrder)) return false;
  // An output type without a kind, such as Maya RTG, has no writer and no save pattern, so it may
  // appear in neither the save box nor the batch list.
  for (const tag_OUTPUT_ROW& r : kOutputRows)
    if (r.kind < -1 || r.kind >= kFileKinds || (r.kind < 0 && (r.listOrder != kNoOrder || r.batchOrder != kNoOrder)))
      return false;
  // Both or neither. A trial order without a test would put a null function pointer into the match
  // table, and a test without an order would never be tried, because Build_Match_Rows selects rows
  // by order alone. StereoLithography has neither and is found by its fallback extension.
  for (const tag_KIND_ROW& k : kKindRows)
    if ((k.matchOrder != kNoOrder) != (k.test != nullptr)) return false;
  return true;
}
static_assert(Kinds_Of_Types_Valid(), "listed types name a kind; a kind in the trial order has a content test");
// Rows without an item have a null name and are skipped. A row with a name must also have a
// caption to show and a kind, so that choosing it leads to a row in the kind table.
constexpr bool Open_Items_Complete() {
  for (const tag_INPUT_ROW& r : kInputRows)
    if (r.openItem.name && (!r.openItem.caption || r.kind < 0)) return false;
  return true;
}
static_assert(Open_Items_Complete(), "an Open As item has a caption and opens a type that has a kind");

// ---- derived listings ---------------------------------------------------------------------------
template <size_t N>
struct TTypeList {
  // One place more than there are types, so the closing -1 fits even when every type is kept.
  // Places after the -1 hold 0, which is itself a valid type number, so a caller must stop at the
  // first -1 and never read on to the full size.
  std::array<int, N + 1> types{};
};

// Builds a packed list of types sorted by `order`, leaving out those that `keep` rejects. It runs
// while compiling, so each list below is a constant array and the getters only hand out pointers.
// It relies on the orders being distinct, which the assertions above establish.
template <size_t N, typename Order, typename Keep>
constexpr TTypeList<N> Sorted_Types(Order order, Keep keep) {
  TTypeList<N> out;
  int n = 0;
  // Tries each order in turn and looks for the type that has it, which sorts without moving
  // anything. Types with kNoOrder are left out only because that value lies outside 0 to 63.
  // Orders that no type has add nothing, so the result has no gaps.
  for (int o = 0; o < 64; ++o)
    for (int t = 0; t < int(N); ++t)
      if (order(t) == o && keep(t)) out.types[size_t(n++)] = t;
  // Each type has one order and is added at most once, so n is at most N and this stays inside the
  // array.
  out.types[size_t(n)] = -1;
  return out;
}
// Takes the order of the full input list but leaves out types in no open-box group. BMP to 3D and
// BMP to DEM hold rows 7 and 8 with kListNone, so here Bitmap to DEM (row 6) is followed directly
// by CableMod (row 9).
constexpr auto kOpenBoxInputList = Sorted_Types<kInputTypes>([](int t) { return kInputRows[t].listRow; },
                                                          [](int t) { return kInputRows[t].group != kListNone; });
// Needs both a list row and the flag: a type with kBatchInput but no list row would not appear,
// since its order is never matched.
constexpr auto kBatchInputList = Sorted_Types<kInputTypes>([](int t) { return kInputRows[t].listRow; },
                                                        [](int t) { return (kInputRows[t].flags & kBatchInput) != 0; });
// Shorter than the batch list, because XGL, NASTRAN and Tecplot have kBatchInput without
// kMultiOpenInput.
constexpr auto kMultiOpenInputList = Sorted_Types<kInputTypes>(
    [](int t) { return kInputRows[t].listRow; }, [](int t) { return (kInputRows[t].flags & kMultiOpenInput) != 0; });
// Every type with a save-box order is kept, including those shown only for grids or only without
// one. The `shown` column is not applied here, so code that fills the box has to look at it in
// Output_Row for each entry.
constexpr auto kSaveBoxOutputList =
    Sorted_Types<kOutputTypes>([](int t) { return kOutputRows[t].listOrder; }, [](int) { return true; });
// The order column alone decides membership. XYZ, CableMod, Kerkythea and KMZ have a place in the
// save box but kNoOrder here, so they are absent from the batch list.
constexpr auto kBatchOutputList =
    Sorted_Types<kOutputTypes>([](int t) { return kOutputRows[t].batchOrder; }, [](int) { return true; });

// Counts the entries before the closing -1. The list must have that end mark, as there is no other
// bound.
constexpr int Listed(const int* types) {
  int n = 0;
  while (types[n] >= 0) ++n;
  return n;
}
// The constant outside this table has to agree with the rows here. The batch orders run from 0 to
// 35, which makes 36, so giving another output type a batch order also means raising
// ::kBatchOutputs.
static_assert(Listed(kBatchOutputList.types.data()) == ::kBatchOutputs, "the batch dialog's output rows");

// Unlike Sorted_Types this keeps the real row numbers, so entry r is the type shown on row r and a
// row without a type stays in place as -1. Types with kListNone are included, because only the
// list row counts here.
constexpr std::array<int, kInputListRows + 1> Types_By_Row() {
  std::array<int, kInputListRows + 1> rows{};
  // The array starts as zeros, and 0 is the first input type, DXF. Without this fill the blank row
  // and the end mark would both read as DXF.
  for (int& r : rows) r = -1;
  // No two types write to the same place and no index passes the end, since the list rows were
  // checked to be distinct and below kInputListRows. The extra last place is never written and
  // stays -1.
  for (const tag_INPUT_ROW& r : kInputRows)
    if (r.listRow != kNoOrder) rows[size_t(r.listRow)] = r.type;
  return rows;
}
constexpr auto kInputsByRow = Types_By_Row();

// Changes A to Z only and leaves digits, punctuation and other bytes alone. It is written out
// because it has to run at compile time and must not depend on the locale.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
// True when a comes strictly before b, ignoring case. Equal names give false both ways, which is
// what ends the inner loop of the sort. Ignoring case matters: "Lightscape" comes before
// "LightWave" because s is before w, while a plain byte comparison would put the capital W first.
constexpr bool Name_Before(const char* a, const char* b) {
  // Stops at the first difference or at the end of a. If b ends first, its zero byte differs from
  // the character in a, so neither string is read past its end. The line after the loop then
  // compares the two characters it stopped on, and a shorter name that begins a longer one sorts
  // first because zero is the lowest.
  for (; *a && Lower(*a) == Lower(*b); ++a, ++b) {
  }
  return Lower(*a) < Lower(*b);
}
// Lists the kinds that have a dialog name, sorted by that name, for Extension_Dialog_Kinds. The
// picture kind has a null name and is left out, which gives 51 kinds out of 52. The order follows
// the names, so renaming a kind moves it in the list without any other change.
constexpr std::array<int, kFileKinds + 1> Kinds_By_Dialog_Name() {
  std::array<int, kFileKinds + 1> out{};
  int n = 0;
  for (const tag_KIND_ROW& k : kKindRows)
    if (k.dialogName) out[size_t(n++)] = k.kind;
  // Insertion sort: the first i entries are already in order, and entry i is swapped down until
  // the name before it is not greater. It is quadratic, but it runs in the compiler and on a few
  // dozen names.
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0; --j) {
      const char* name = kKindRows[out[size_t(j)]].dialogName;
      // Everything further down is already sorted, so the first neighbour that need not move ends
      // the pass. Names that compare equal keep the order of the kind table.
      if (!Name_Before(name, kKindRows[out[size_t(j - 1)]].dialogName)) break;
      std::swap(out[size_t(j)], out[size_t(j - 1)]);
    }
  // Overwrites the unused end, which would otherwise read as kind 0, DXF. With 51 names, places 51
  // and 52 become -1. There is always at least one such place, because the array is one longer
  // than the number of kinds.
  for (int i = n; i <= kFileKinds; ++i) out[size_t(i)] = -1;
  return out;
}
constexpr auto kExtensionDialogKinds = Kinds_By_Dialog_Name();
}  // namespace

// Hands out the constant table itself, so the caller must not free it. `count` may be null, but
// the array has no end mark, so a caller that walks it needs the count.
const tag_FORMAT_OBJECT* Format_Objects(int* count) {
  if (count) *count = int(std::size(kFormatObjects));
  return kFormatObjects;
}

// The row getters do not check their argument, as a reference leaves no way to say "none". The
// index must be in range, and -1, which some input and output rows hold as their kind, has to be
// tested before the call. Kind_Writes and Kind_Reads accept any value.
const tag_KIND_ROW& Kind_Row(int kind) { return kKindRows[kind]; }
const tag_INPUT_ROW& Input_Row(int type) { return kInputRows[type]; }

// Answers false for a kind outside the table, so the kind of a row that has none (-1) can be
// passed straight in. If `fact` combines several bits, one of them being set is enough for true.
bool Kind_Writes(int kind, unsigned fact) {
  return kind >= 0 && kind < kFileKinds && (kKindRows[kind].writes & fact) != 0;
}

// The same rules as Kind_Writes, but asked of the `reads` column. The two columns use separate
// sets of flags, so a kWrite bit passed here, or a kRead bit passed there, would test something
// unrelated.
bool Kind_Reads(int kind, unsigned fact) {
  return kind >= 0 && kind < kFileKinds && (kKindRows[kind].reads & fact) != 0;
}

// Needs all three: a kind whose writer can do it, which in the table means trueSpace or
// RenderWare, avatar output turned on, and the bounding-box setting. With another kind the
// settings make no difference.
bool Writes_Box_Limbs(const TVexaBase& core, int kind) {
  return Kind_Writes(kind, kWriteBoxLimbs) && core.set.out.avatarOut && core.set.out.saveAsBoundingBoxes;
}

// Returns the class number by which element limits are looked up, or -1 both for a kind out of
// range and for a kind whose row gives none. For kinds with two variants the row holds only the
// first class and this function supplies the second, so such limits should be asked for here and
// not read from the row.
int Element_Limit_Class(int kind, int outputType) {
  if (kind < 0 || kind >= kFileKinds) return -1;
  // The two-variant kinds count against the class of the variant written.
  if (kind == kKindImagine) return outputType == kOutImagine2 ? 2 : 1;
  // The original LightWave form is the exception, and any other output type counts as class 4. The
  // row itself holds 3, so reading it directly would apply the older form's limits to LightWave 2.
  if (kind == kKindLightWave) return outputType == kOutLightWave1 ? 3 : 4;
  // VRML 1.0 counts as 14 and everything else as 15, the same split the kind's writer makes. These
  // numbers are not free for other kinds, though no row shows 15.
  if (kind == kKindVrml) return outputType == kOutVrml1 ? 14 : 15;
  return kKindRows[kind].limitClass;
}
// Unchecked like the other row getters: the type must be from 0 to kOutputTypes - 1.
const tag_OUTPUT_ROW& Output_Row(int type) { return kOutputRows[type]; }

// False for a type out of range. As with the kind facts, a combined `fact` such as the pictures
// and UV pair is true when either bit is set, so asking for both together needs two calls.
bool Output_Carries(int type, unsigned fact) {
  return type >= 0 && type < int(std::size(kOutputRows)) && (kOutputRows[type].carries & fact) != 0;
}
// This is not the opposite of Output_Carries, because the two columns are filled in separately.
// RealiMation has neither, so both functions answer false for any fact; a false here means only
// that the table does not record a lack.
bool Output_Lacks(int type, unsigned fact) {
  return type >= 0 && type < int(std::size(kOutputRows)) && (kOutputRows[type].lacks & fact) != 0;
}

// Position is the row number here, and a blank row is -1 in the middle of the array. Walk it for
// kInputListRows entries: stopping at the first -1 would end at row 31 and lose every type from
// Ordnance Survey DTM on.
const int* Input_Types_By_Row() { return kInputsByRow.data(); }
// This list and those below are packed and end at the first -1. They are constants that live as
// long as the program, so callers may keep the pointers and must not free them.
const int* Input_Types_In_Open_Box() { return kOpenBoxInputList.types.data(); }
const int* Batch_Input_Types() { return kBatchInputList.types.data(); }
const int* Multi_Open_Input_Types() { return kMultiOpenInputList.types.data(); }
const int* Output_Types_In_Save_Box() { return kSaveBoxOutputList.types.data(); }
const int* Batch_Output_Types() { return kBatchOutputList.types.data(); }
// These are file kinds and not input or output types, so each entry is to be looked up with
// Kind_Row.
const int* Extension_Dialog_Kinds() { return kExtensionDialogKinds.data(); }

// The text comes from the core's own label array, where the output labels start at
// kOutputLabelBase, and not from the label in the output row. The result is never null: a bad type
// and an entry that is not set both give an empty string.
const char* Output_Type_Label(const TVexaBase& core, int outputType) {
  if (outputType < 0 || outputType >= kOutputTypes) return "";
  const char* label = core.Io().typeLabels[kOutputLabelBase + outputType];
  return label ? label : "";
}

// Chooses between a pattern fixed by the output type and the core's save pattern for the kind. ZGL
// always gives "*.zgl", although it shares its kind with XGL, while XGL gives whatever the core
// holds for that kind. The pattern written in the kind row is not consulted here.
const char* Output_Type_Pattern(const TVexaBase& core, int outputType) {
  if (outputType < 0 || outputType >= kOutputTypes) return "";
  const tag_OUTPUT_ROW& row = kOutputRows[outputType];
  if (row.fixedPattern) return row.fixedPattern;
  // Maya RTG output has no kind, and -1 must not be used as an index, so it gets an empty pattern.
  // For other types the returned text belongs to the core.
  return row.kind >= 0 ? core.Io().savePatterns[row.kind] : "";
}

// ---- the match table and the reader and writer of each kind ---------------------------------------
namespace {
// Has room for every kind, since the array size must be fixed at compile time, but only the first
// `count` rows are meaningful.
struct TMatchRows {
  tag_MATCH_ROW rows[kFileKinds]{};
  int count = 0;
};
// Copies the parts of the kind rows needed for matching into a table sorted by trial order. The
// order matters where kinds share an extension: for .asc the ArcInfo grid (1) comes before 3D
// Studio (2), and for .dem MicroDEM (14) comes before VistaPro (15) and Scenery Animator (19).
// Changing a matchOrder can therefore change how a file is identified.
constexpr TMatchRows Build_Match_Rows() {
  TMatchRows m;
  for (int order = 0; order < kFileKinds; ++order)
    for (const tag_KIND_ROW& k : kKindRows) {
      // Kinds with kNoOrder never equal a loop value and are left out, so they can only be found
      // in some other way, such as by fallback extension or by the user's choice.
      if (k.matchOrder != order) continue;
      tag_MATCH_ROW& row = m.rows[m.count++];
      // Copies the whole extension array, unused places included, so the array in the match row
      // must be at least as long as the one in the kind row.
      std::copy(std::begin(k.matchExtensions), std::end(k.matchExtensions), row.extensions);
      row.test = k.test;
      row.fileKind = k.kind;
      // Can be kNoInput, as for DXF, which several input types share. A match then settles the
      // kind of the file but not its input type.
      row.inputType = k.input;
    }
  return m;
}
// Built by the compiler and kept for the whole run, so the pointer that Match_Table gives out
// stays valid.
constexpr TMatchRows kMatchRows = Build_Match_Rows();

// Collects one field of the kind rows into an array indexed by kind, with `get` choosing the
// field. The writers come through here. The readers cannot, because a refusing reader needs its
// kind as a template argument, which a loop variable cannot be.
template <typename Fn, typename Get>
constexpr std::array<Fn, kFileKinds> Column(Get get) {
  std::array<Fn, kFileKinds> out{};
  for (const tag_KIND_ROW& k : kKindRows) out[size_t(k.kind)] = get(k);
  return out;
}
// The reader of a kind that is written only. A quiet run gets the refusal on
// stderr, and the read then fails with it.
template <int kind>
void Refuse_Not_Supported(TVexaBase& core, const char* path) {
  // A null or empty path returns quietly with no message. The label is used as the title and
  // cannot be null here, because Doors_Complete demands one for each kind marked
  // kReadNotSupported.
  if (path && *path)
    Refuse_Read(core, nullptr, "Not currently supported.", kKindRows[kind].door.label, MB_OK, kRefuseNotCounted);
}
// Picks the reader for one kind. The kind is a template parameter so that each unsupported kind
// gets its own Refuse_Not_Supported, which knows its title although a KindReader is passed only
// the core and the path.
template <int kind>
constexpr KindReader Row_Reader() {
  // Six kinds take this branch, among them DirectX, X3D and XAML. POV-Ray, Viewpoint and Maya MA
  // also have no reader but are not marked, so their entry stays null and asking to read them
  // gives no refusal from here.
  if constexpr ((kKindRows[kind].reads & kReadNotSupported) != 0) return &Refuse_Not_Supported<kind>;
  else return kKindRows[kind].reader;
}
// The index sequence supplies 0 to kFileKinds - 1 as template arguments, which is how each kind
// reaches Row_Reader as a constant.
template <size_t... kinds>
constexpr std::array<KindReader, kFileKinds> Row_Readers(std::index_sequence<kinds...>) {
  // The pack expands in rising order, so the reader of kind k lands in place k, as Reader_For_Kind
  // expects.
  return {Row_Reader<int(kinds)>()...};
}
// Tools and tests plug in their own readers and writers, so these stay mutable.
constinit std::array<KindReader, kFileKinds> gKindReaders = Row_Readers(std::make_index_sequence<kFileKinds>());
// constinit has both tables filled at compile time, so code that runs during the start-up of other
// files already finds the right functions. It does not make them constant: the Replace functions
// below change them. Kinds without a writer, such as NASTRAN, hold null.
constinit std::array<KindWriter, kFileKinds> gKindWriters =
    Column<KindWriter>([](const tag_KIND_ROW& k) { return k.writer; });
}  // namespace

// `count` may be null, but the rows have no end mark and those past the count are blank, so a
// caller that walks the table needs it.
const tag_MATCH_ROW* Match_Table(int* count) {
  if (count) *count = kMatchRows.count;
  return kMatchRows.rows;
}

// Null means either a kind out of range or a kind with no reader, so the result must be tested
// before it is called. It gives the reader in force now, which may be one that
// Replace_Reader_For_Kind put in.
KindReader Reader_For_Kind(int fileKind) {
  return fileKind >= 0 && fileKind < kFileKinds ? gKindReaders[size_t(fileKind)] : nullptr;
}

// Puts in `reader` and returns the one it replaced, which the caller keeps in order to restore it
// with a second call. The table is one for the whole program, so the change holds for every core
// until it is undone. Passing null leaves the kind without a reader. A null result can mean a bad
// kind, where nothing was changed, or an entry that was empty before.
KindReader Replace_Reader_For_Kind(int fileKind, KindReader reader) {
  if (fileKind < 0 || fileKind >= kFileKinds) return nullptr;
  // Stores the new function and yields the old one in a single expression, so the old value cannot
  // be lost between the two steps.
  return std::exchange(gKindReaders[size_t(fileKind)], reader);
}

// Follows the same rules as Reader_For_Kind. There is no refusing writer to match
// Refuse_Not_Supported, so a kind that is only read, such as USGS SDTS, gives null and the caller
// has to handle it.
KindWriter Writer_For_Kind(int fileKind) {
  return fileKind >= 0 && fileKind < kFileKinds ? gKindWriters[size_t(fileKind)] : nullptr;
}

// The counterpart of Replace_Reader_For_Kind, with the same meaning of null going in and coming
// out. One writer serves all output types of its kind, so replacing the one for VRML affects both
// VRML 1.0 and VRML 2.0.
KindWriter Replace_Writer_For_Kind(int fileKind, KindWriter writer) {
  if (fileKind < 0 || fileKind >= kFileKinds) return nullptr;
  return std::exchange(gKindWriters[size_t(fileKind)], writer);
}
