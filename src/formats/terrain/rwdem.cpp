// The elevation grid record's upkeep, the write step and the core's
// forwarders to the grid output.
#include "formats/terrain/rwdem.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

TRwdem* rwdem = nullptr;

// The heights row by row, and the byte a cell of the map that shows them
// (its rows padded to 16 bytes).
int64_t TRwdem::Grid_Bytes(int64_t rows, int64_t columns) {
  const int64_t mapBytes = Budget_Times(Budget_Plus(columns, 15) / 16 * 16, rows);
  return Budget_Plus(Budget_Times(Budget_Times(rows, columns), sizeof(float)), mapBytes);
}

void TRwdem::Alloc_demHeights() {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g) return;
  const int64_t R = g->rows, C = g->columns;
  const int64_t cells = R > 0 && C > 0 ? R * C : 0;
  if (cells <= 0) {
    ++v.errorCount;
    return;
  }
  if (!Read_Budget_Take_Bytes(v, 1, Grid_Bytes(R, C), "The heights of this elevation grid")) return;
  if (cells > INT_MAX) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("float Array", uint64_t(cells) * sizeof(float));
    return;
  }
  g->heights = v.Storage().Alloc_floatArray(int(cells));
  if (!g->heights) return;
  std::memset(g->heights, 0, size_t(cells) * sizeof(float));
  g->side = int32_t(C);
  g->heightCount = cells;
  Set_Grid_Counts(g);
}

void TRwdem::Set_Grid_Counts(tag_SANM_DATA* g) {
  const int64_t R = g->rows, C = g->columns;
  // The whole grid fits one allocation below 2^31 cells, so its counts fit too.
  g->vertexCount = int32_t(R * C);
  g->edgeCount = int32_t(C * (3 * R - 2) - 2 * R + 1);
  g->faceCount = int32_t(2 * (C - 1) * (R - 1));
}

void TRwdem::Keep_Grid_Rows(int64_t rows) {
  tag_SANM_DATA* g = vexa_->currentModel ? vexa_->currentModel->currentGrid : nullptr;
  if (!g || rows <= 0 || rows > g->rows) return;
  g->rows = int32_t(rows);
  g->regionSouth = g->savedSouth = 0;
  g->regionNorth = g->savedNorth = g->rows - 1;
  g->textureSizeV = g->rows;
  g->textureOffsetV = 0;
  Set_Grid_Counts(g);
}

void TRwdem::Free_SANM_Data(tag_SANM_DATA* g) {
  TVexaBase& v = *vexa_;
  if (!g) return;
  v.Storage().Free_floatArray(g->heights);
  g->heights = nullptr;
  g->heightCount = 0;
  Free_NoData_Cells(g);
  v.Storage().Free_demMap8(g);
  if (g->proxyChunk) {
    v.Storage().Free_DXF_Data(g->proxyChunk);
    g->proxyChunk = nullptr;
  }
  if (g->proxyLayer) {
    v.Layers().Free_One_Layer(g->proxyLayer, kDeleteLayerNode);
    g->proxyLayer = nullptr;
  }
  g->vertexCount = g->edgeCount = g->faceCount = 0;
  g->regionState = 0;
  g->name[0] = 0;
  g->originX = g->originY = 0;
  g->cornerKind = 0;
  if (v.currentModel && g == &v.currentModel->demMain) v.currentModel->demActive = 0;
}

void TRwdem::Set_DEM_Write_Step() {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  v.TerrainFormats().demOutColumns = v.TerrainFormats().demOutRows = v.TerrainFormats().demLastStepX =
      v.TerrainFormats().demLastStepY = 0;
  v.TerrainFormats().demOutVertexCount = v.TerrainFormats().demOutEdgeCount = v.TerrainFormats().demOutFaceCount = 0;
  int64_t Wd = 0, Hd = 0;
  if (g && g->columns > 0 && g->rows > 0) {
    // A region outside the grid is cut to it.
    const int64_t W = std::max(0, g->regionWest), E = std::min(g->columns - 1, g->regionEast);
    const int64_t S = std::max(0, g->regionSouth), N = std::min(g->rows - 1, g->regionNorth);
    Wd = std::max<int64_t>(0, E - W + 1);
    Hd = std::max<int64_t>(0, N - S + 1);
  }
  static const int kSteps[4] = {1, 2, 4, 8};
  int64_t s = 0;
  if (v.demStepIndex >= 0 && v.demStepIndex < 4) {
    s = kSteps[v.demStepIndex];
  } else {
    s = v.demPickedStep;
    // An unusable picked step is replaced where it is kept too, so the
    // dialog shows the step in use the next time.
    if (s <= 0 || s > Wd / 3 || s > Hd / 3) s = v.demPickedStep = 10;
  }
  v.demWriteStep = int(s);
  if (Wd <= 0 || Hd <= 0) return;
  const int64_t Co = (s + Wd - 2) / s + 1, Ro = (s + Hd - 2) / s + 1;
  v.TerrainFormats().demOutColumns = int(Co);
  v.TerrainFormats().demOutRows = int(Ro);
  v.TerrainFormats().demLastStepX = int(Wd - s * (Co - 2) - 1);
  v.TerrainFormats().demLastStepY = int(Hd - s * (Ro - 2) - 1);
  v.TerrainFormats().demOutVertexCount = Co * Ro;
  v.TerrainFormats().demOutEdgeCount = Ro * (3 * Co - 2) - 2 * Co + 1;
  v.TerrainFormats().demOutFaceCount = 2 * (Ro - 1) * (Co - 1);
}

// ---- forwarders ----

TTerrainFormatsPart::TTerrainFormatsPart(TVexaBase& core) : core(core) {}

void TTerrainFormatsPart::Set_DEM_Write_Step() {
  if (rwdem) rwdem->Set_DEM_Write_Step();
}

int TTerrainFormatsPart::Ask_DEM_Write_Step() { return Ask_Step(false); }
int TTerrainFormatsPart::Ask_Grid_File_Step() { return Ask_Step(true); }

int TTerrainFormatsPart::Ask_Step(bool gridFile) {
  core.Io().demSaveMode = kGridSaveNone;
  // Quiet runs never ask: they write at the step as it stands.
  const bool quiet = core.quietMode || core.unattendedRun;
  if (!quiet) {
    core.Dialogs().Do_DemStepDlg();
    core.demStepBySize = kGridStepPicked;  // shown and kept: the user's step now
  }
  if (quiet && gridFile && core.demStepBySize != kGridStepPicked) {
    // The size's step only spares a mesh: a grid file keeps every cell
    // unless someone picked a coarser step.
    auto kept = Keep_For(core.demStepIndex);
    core.demStepIndex = 0;
    Set_DEM_Write_Step();
  } else {
    Set_DEM_Write_Step();
  }
  // The dialog refuses such a grid on OK, but its frame closes it too: the
  // writer checks again, or the file would carry counts its format cannot.
  if (Is_One_Of(demStepCaller, {kStepForAscii, kStepForBinary, kStepForProfiles, kStepForXyz, kStepForMesh}) ||
      Check_DEM_Write_Limits()) {
    if (quiet && !gridFile && core.demStepBySize == kGridStepBySize && core.demWriteStep > 1) Say_Size_Step();
    return 1;
  }
  ++core.errorCount;
  return 0;
}

void TTerrainFormatsPart::Say_Size_Step() {
  const tag_SANM_DATA* g = core.currentModel->currentGrid;
  if (!g) return;
  core.demStepBySize = kGridStepBySizeSaid;
  auto count = [this](int64_t n) {
    return n <= INT32_MAX ? std::string(core.Io().MyFormatInteger(int(n))) : std::to_string(n);
  };
  const int64_t cells = int64_t(g->columns) * g->rows;
  std::string text = core.outputPath[0] ? std::string(core.outputPath) + "\n" : std::string();
  text += "The grid of " + count(g->columns) + " x " + count(g->rows) + " cells was written at step " +
          std::to_string(core.demWriteStep) + ", the step chosen for its size: " + count(demOutColumns) + " x " +
          count(demOutRows) + " cells, " + count(demOutVertexCount) + " of its " + count(cells) + ".";
  core.aka_MessageBox(text.c_str(), "Write DEM", MB_ICONINFORMATION);
}

int TTerrainFormatsPart::Check_DEM_Write_Limits() {
  // The limit class of the output being written; -1 for a format without limits.
  int cls = -1;
  if (Kind_Writes(core.exportFileKind, kWriteGridLimits)) cls = Element_Limit_Class(core.exportFileKind, core.set.out.outputType);
  if (core.exportFileKind == kKindDxf && core.set.out.dxfFaceEntity) cls = -1;  // polyface meshes only
  if (cls < 0) return 1;
  const int* limit = core.tdddMaximums[cls];  // units, points, edges, faces; 0 for none
  const int64_t counts[3] = {demOutVertexCount, demOutEdgeCount, demOutFaceCount};
  bool over = false;
  for (int k = 0; k < 3; ++k) over = over || (limit[k + 1] > 0 && limit[k + 1] < counts[k]);
  if (!over) return 1;
  std::string text = core.outputPath[0] ? std::string(core.outputPath) + "\n" : std::string();
  text += "Landscape is too large to save.";
  if (cls == 0) text += "\nLimit for DXF POLYFACE is";
  static const char* const kLines[3] = {"\nMaximum Points:  ", "\nMaximum Edges: ", "\nMaximum Faces: "};
  for (int k = 0; k < 3; ++k)
    if (limit[k + 1] > 0) text += std::string(kLines[k]) + core.Io().MyFormatInteger(limit[k + 1]);
  static const char* const kMade[3] = {"\nAt this interval the grid makes ", " points, ", " edges and "};
  for (int k = 0; k < 3; ++k) {
    text += kMade[k];
    text += counts[k] <= INT32_MAX ? std::string(core.Io().MyFormatInteger(int(counts[k]))) : std::to_string(counts[k]);
  }
  text += " faces.";
  text += "\nSelect a larger 'Vertex Interval'.";
  core.aka_MessageBox(text.c_str(), "Write DEM", MB_ICONWARNING);
  return 0;
}

void TTerrainFormatsPart::aka_Free_SANM_Data(tag_SANM_DATA* record) {
  if (rwdem) rwdem->Free_SANM_Data(record);
}

void TTerrainFormatsPart::aka_Write_Vertexs_From_DEM(uint64_t stream) {
  if (rwdem) rwdem->Write_Vertexs_From_DEM(stream);
}
void TTerrainFormatsPart::aka_Write_Edges_From_DEM(uint64_t stream) {
  if (rwdem) rwdem->Write_Edges_From_DEM(stream);
}
void TTerrainFormatsPart::aka_Write_Faces_From_DEM(uint64_t stream) {
  if (rwdem) rwdem->Write_Faces_From_DEM(stream);
}
void TTerrainFormatsPart::aka_Write_UVs_From_DEM(uint64_t stream) {
  if (rwdem) rwdem->Write_UVs_From_DEM(stream);
}
