// Where each format plugs in: its content test (a forwarder to its format
// object), and the readers and writers of the kinds that do more than call
// one method of their object (the format table, io/format_table.cpp, names
// the others in their rows through Read_With and Write_With).
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "io/io_settings.h"
#include "model/storage_part.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "formats/animation/rwdirectx.h"
#include "formats/animation/rwmaya.h"
#include "formats/animation/rwxsi.h"
#include "formats/collada/rwdae.h"
#include "formats/lightwave/rwlw.h"
#include "formats/mesh/rwsc.h"
#include "formats/mesh/rwwft.h"
#include "formats/render/rwcablemod.h"
#include "formats/render/rwlp.h"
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
#include "io/format_hooks.h"
#include "io/kind_adapters.h"
#include "io/iotypes.h"
#include "model/keep_values.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "textures/textures_part.h"

// ---- content tests: nonzero when the open stream holds the format -----------------------
int TIoPart::Check_If_3DStudio(uint64_t h) { return rw3ds ? rw3ds->Is_It_3DStudio(h) : 0; }
int TIoPart::Check_If_CableMod(uint64_t h) { return rwcablemod ? rwcablemod->Is_It_CableMod(h) : 0; }
int TIoPart::Check_If_Collada(uint64_t h) { return rwdae ? rwdae->Is_It_DAE(h) : 0; }
int TIoPart::Check_If_DirectX(uint64_t h) { return rwdirectx ? rwdirectx->Is_It_DirectX(h) : 0; }
int TIoPart::Check_If_GeoGratis_Canada(uint64_t h) { return rwdxf ? rwdxf->Is_It_GeoGratis_Canada(h) : 0; }
int TIoPart::Check_If_IFF(uint64_t h) { return core.Textures().Is_It_IFF(h, nullptr); }
int TIoPart::Check_If_Imagine(uint64_t h) { return rwtddd ? rwtddd->Is_It_Imagine(h) : 0; }
int TIoPart::Check_If_ISO8211(uint64_t h) { return rwddf ? rwddf->Is_It_ISO8211(h) : 0; }
int TIoPart::Check_If_Kerkythea(uint64_t) { return 0; }         // always 0: the format is written only
int TIoPart::Check_If_LAS(uint64_t h) { return rwlas ? rwlas->Is_It_LAS(h) : 0; }
int TIoPart::Check_If_Lightscape(uint64_t h) { return rwlp ? rwlp->Is_It_Lightscape(h) : 0; }
int TIoPart::Check_If_LightWave(uint64_t h) { return rwlw ? rwlw->Is_It_LightWave(h) : 0; }
int TIoPart::Check_If_Maya_RTG(uint64_t h) { return rwmaya ? rwmaya->Is_It_RTG(h) : 0; }
// The MicroDEM, VistaPro and 3D Metafile tests clear identifyingFile when
// they end; their forwarders set it again for the rest of the match.
int TIoPart::Check_If_3DMF(uint64_t h) {
  const int found = rw3dmf ? rw3dmf->Is_It_3DMF(h) : 0;
  identifyingFile = 1;
  return found;
}
int TIoPart::Check_If_MICRODEM(uint64_t h) {
  const int answer = rwdem ? rwdem->Is_It_MICRODEM(h) : 0;
  identifyingFile = 1;
  return answer;
}
int TIoPart::Check_If_Modo(uint64_t h) { return rwlw ? rwlw->Is_It_Modo(h) : 0; }
int TIoPart::Check_If_RealiMation(uint64_t h) { return rwrbs ? rwrbs->Is_It_RealiMation(h) : 0; }
int TIoPart::Check_If_SatelliteToolKit(uint64_t h) { return rwstk ? rwstk->Is_It_SatelliteToolKit(h) : 0; }
int TIoPart::Check_If_SceneryAnimator(uint64_t h) { return rwdem ? rwdem->Is_It_SceneryAnimator(h) : 0; }
int TIoPart::Check_If_Sculpt(uint64_t h) { return rwsc ? rwsc->Is_It_Sculpt(h) : 0; }
int TIoPart::Check_If_trueSpace(uint64_t h) { return rwts ? rwts->Is_It_trueSpace(h) : 0; }
int TIoPart::Check_If_VideoScape(uint64_t h) { return rwlw ? rwlw->Is_It_VideoScape(h) : 0; }
int TIoPart::Check_If_VistaPro(uint64_t h) {
  const int answer = rwdem ? rwdem->Is_It_VistaPro(h) : 0;
  identifyingFile = 1;
  return answer;
}
int TIoPart::Check_If_VRML(uint64_t h) { return rwvrml ? rwvrml->Is_It_VRML(h) : 0; }
int TIoPart::Check_If_Wavefront(uint64_t h) { return rwwft ? rwwft->Is_It_Wavefront(h) : 0; }
int TIoPart::Check_If_XSI(uint64_t h) { return rwxsi ? rwxsi->Is_It_XSI(h) : 0; }
int TIoPart::Check_If_XYZ(uint64_t h) { return rwdxf ? rwdxf->Is_It_XYZ(h) : 0; }

int Check_XYZ_Points(TVexaBase&, uint64_t h) { return rwdxf ? rwdxf->Is_It_XYZ_Points(h) : 0; }

// ---- the content test that has no format object ----------------------------------------------
namespace kind_io {
// An ArcInfo ASCII grid starts with its header keys: "ncols" and "nrows"
// among the first lines, the first word one of the keys (any letter case).
int Is_ArcInfo_Ascii_Grid(TVexaBase& v, uint64_t h) {
  char head[512];
  v.Io().MyFileRewind(h, nullptr);
  const int64_t n = v.Io().MyFileRead(h, head, int64_t(sizeof head - 1), nullptr);
  if (n <= 0) return 0;
  std::string text(head, size_t(n));
  for (char& c : text) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  bool keyFirst = false;
  for (const char* key : {"ncols", "nrows", "xllcorner", "yllcorner", "xllcenter", "yllcenter", "cellsize"})
    keyFirst = keyFirst || text.compare(first, std::strlen(key), key) == 0;
  return keyFirst && text.find("ncols") != std::string::npos && text.find("nrows") != std::string::npos ? 1 : 0;
}

// ---- the readers that do more than forward ---------------------------------------------------
// A reader takes the path and fills the current work area, raising the
// error counter on failure.
// A picture becomes an elevation grid with a "to DEM" input type and traced
// outlines (one layer per palette colour) otherwise, through the 8-bit input
// map.
void Read_Kind_Picture(TVexaBase& core, const char* path) {
  TKeepValues kept;
  kept.Set(core.Textures().bitmapConvertMode, core.Io().toDemFlag ? 1 : 0);
  core.Textures().Read_inputMap8_File(path);
}
void Read_Kind_DXF(TVexaBase& v, const char* path) {
  if (!rwdxf) return;
  if (v.currentModel->dxfPointCloud)
    rwdxf->Read_DXF_PointCloud_File(path);
  else
    rwdxf->Read_DXF_File(path);
}
void Read_Kind_XYZ(TVexaBase& v, const char* path) {
  if (!rwdxf) return;
  if (v.set.io.inputType == kInXyzNoMesh)
    rwdxf->Read_XYZ_No_Mesh_File(path);
  else
    rwdxf->Read_XYZ_File(path);
}
// A GeoGratis file is a text scan in degrees whose missing heights are
// -32767, raised to the lowest height found; the user's XYZ settings are
// not its own.
void Read_Kind_GeoGratis(TVexaBase&, const char* path) {
  if (!rwdxf) return;
  TRwdxf::tag_XYZ_READ_OPTIONS scan;
  scan.dataKind = 1;
  scan.useNoData = scan.noDataReplaceMode = 1;
  scan.noData = -32767;
  rwdxf->Read_XYZ_File(path, scan);
}
}  // namespace kind_io

// ---- the writers that do more than forward ---------------------------------------------------
// A writer takes the output path and the model's first chunk, opens the file
// itself and raises the error counter on failure: a save must never look
// successful without a file.
namespace {
// What a grid save writes in place of its kind's own output.
enum class TGridOutput { kOwn, kAsciiHeights, kBinaryHeights, kContourMap, kPoints };

// Read once from the settings that pick it: the ArcInfo kind follows the
// step dialog's caller, the other kinds the grid save command's mode.
TGridOutput Grid_Output_Of(TVexaBase& v, int kind) {
  if (kind == kKindArcInfoGrid) {
    switch (v.TerrainFormats().demStepCaller) {
      case kStepForAscii: return TGridOutput::kAsciiHeights;
      case kStepForBinary: return TGridOutput::kBinaryHeights;
      case kStepForXyz: return TGridOutput::kPoints;
      default: return TGridOutput::kOwn;
    }
  }
  switch (v.Io().demSaveMode) {
    case kGridSaveAscii: return TGridOutput::kAsciiHeights;
    case kGridSaveBinary: return TGridOutput::kBinaryHeights;
    case kGridSaveContourMap: return TGridOutput::kContourMap;
    case kGridSaveXyz: return TGridOutput::kPoints;
    default: return TGridOutput::kOwn;
  }
}
}  // namespace

namespace kind_io {
void Write_Kind_Binary_Heights(TVexaBase&, const char* path, tag_DXF_DATA*) {
  if (rwdem) rwdem->Write_DEM_Heights_File(path, 1);
}
void Write_Kind_Ascii_Heights(TVexaBase&, const char* path, tag_DXF_DATA*) {
  if (rwdem) rwdem->Write_DEM_Heights_File(path, 0);
}
// The menu commands that save heights or points pass through the ArcInfo
// kind; otherwise it writes an ArcInfo grid.
void Write_Kind_ArcInfo_Grid(TVexaBase& v, const char* path, tag_DXF_DATA*) {
  const TGridOutput out = Grid_Output_Of(v, kKindArcInfoGrid);
  if (out == TGridOutput::kPoints) {
    if (rwdxf) rwdxf->Write_DEM_To_XYZ_File(path);
    return;
  }
  if (rwdem)
    rwdem->Write_DEM_Heights_File(path, out == TGridOutput::kAsciiHeights    ? 0
                                        : out == TGridOutput::kBinaryHeights ? 1
                                                                            : 2);
}
// The grid save commands pass through the landscape kinds: heights or
// points; otherwise the landscape itself.
void Write_Kind_Landscape(TVexaBase& v, const char* path, tag_DXF_DATA*) {
  const TGridOutput out = Grid_Output_Of(v, kKindVistaPro);
  if (out == TGridOutput::kPoints) {
    if (rwdxf) rwdxf->Write_DEM_To_XYZ_File(path);
  } else if (out == TGridOutput::kAsciiHeights || out == TGridOutput::kBinaryHeights) {
    if (rwdem) rwdem->Write_DEM_Heights_File(path, out == TGridOutput::kAsciiHeights ? 0 : 1);
  } else if (rwdem) {
    rwdem->Write_SANM_VistaPro_File(path);
  }
}
// A held grid goes out as its points at the write step, a model as its vertices.
void Write_Kind_XYZ(TVexaBase& v, const char* path, tag_DXF_DATA* first) {
  if (!rwdxf) return;
  if (v.currentModel && v.currentModel->demActive)
    rwdxf->Write_DEM_To_XYZ_File(path);
  else
    rwdxf->Write_XYZ_File(path, first);
}
void Write_Kind_Collada(TVexaBase&, const char* path, tag_DXF_DATA* first) {
  if (rwdae) rwdae->Write_DAE_File(path, first, 0, nullptr);
}
// The object list of the save stays in the work area; a new save replaces it.
void Write_Kind_Imagine(TVexaBase& v, const char* path, tag_DXF_DATA* first) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!rwtddd) return;
  v.Storage().Free_All_TDDD_Data(m->tdddData);
  m->tdddData = nullptr;
  TKeepValues kept;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->extra) c->extra->tdddGroup = 0;
  kept.Set(m->splitCount, 0);
  if (m->demActive && m->currentGrid && m->currentGrid->proxyLayer) m->currentGrid->proxyLayer->display = 1;
  rwtddd->cloudColorFlag = v.Io().tdddCloudColors;
  m->tdddData = rwtddd->Make_TDDD_Objects(first);
  if (m->tdddData) rwtddd->WriteTDDD(path, m->tdddData, first);
}
// The elevation contour map, else the view as a picture.
void Write_Kind_BMP(TVexaBase& core, const char* path, tag_DXF_DATA*) {
  if (Grid_Output_Of(core, kKindBmp) == TGridOutput::kContourMap) {
    core.TerrainFormats().Write_BMP_ContourMap_File(path);
    return;
  }
  if (core.currentModel->openGLViewShown) core.Render().MainForm_OGL_RenderScene();
  core.Textures().Write_BMP_File(path);
}
}  // namespace kind_io
