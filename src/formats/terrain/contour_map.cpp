// Contour maps: the current grid's region as an 8-bit BMP picture, one pixel
// a cell, its colour index the cell's height band; and the contour interval
// the DXF contour lines are traced at.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "ui/my_bitmap.h"

namespace {
constexpr double kNoData = -32767.0;

// The browns at the top of the map's palette.
constexpr uint8_t kExtraColours[16][3] = {
    {120, 56, 28},  {128, 60, 32},  {136, 64, 32},  {144, 68, 36},  {152, 72, 36},  {160, 76, 40},
    {168, 80, 40},  {176, 84, 44},  {184, 88, 44},  {192, 92, 48},  {200, 96, 48},  {208, 100, 52},
    {212, 104, 52}, {216, 108, 56}, {220, 112, 56}, {224, 116, 60}};

// A quotient cut toward zero, held to the index range first so that no
// height converts out of the int range.
int Band(double q, int offset) {
  if (!(q == q)) return offset;
  return int(std::trunc(std::clamp(q, -1000.0, 1000.0))) + offset;
}

}  // namespace

void TTerrainFormatsPart::Propose_Map_Factors() {
  const tag_SANM_DATA* g = core.currentModel ? core.currentModel->currentGrid : nullptr;
  if (!g) return;
  const double lo = g->minimum, hi = g->maximum;
  const int mode = core.demMapStepChoice;
  mapBaseHeight = 0;
  if (mode == 0) core.demMapSteps[0] = lo < 0 ? std::fabs(lo) / 4 : 1.0;
  else if (mode != 1 && lo > 0)
    mapBaseHeight = lo;
  double top = hi;
  if (mapBaseHeight >= top) top = mapBaseHeight + 10;
  core.demMapSteps[1] = (top - mapBaseHeight) / (mode == 0 ? 250 : 255);
  if (core.demMapSteps[1] < 0) core.demMapSteps[1] = 1.0;
}

void TTerrainFormatsPart::Write_BMP_ContourMap_File(const char* path) {
  if (!path || !*path) return;
  core.errorCount = 0;
  core.viewAbort = 0;
  const tag_SANM_DATA* g = core.currentModel ? core.currentModel->currentGrid : nullptr;
  if (!g || !g->heights || g->columns <= 0 || g->rows <= 0) {
    ++core.errorCount;  // no grid, no picture: the save must not look done
    return;
  }
  const int64_t W0 = std::max(0, g->regionWest), E = std::min(g->columns - 1, g->regionEast);
  const int64_t S0 = std::max(0, g->regionSouth), N = std::min(g->rows - 1, g->regionNorth);
  const int64_t W = E - W0 + 1, H = N - S0 + 1;
  if (W <= 0 || H <= 0) {
    ++core.errorCount;
    return;
  }
  const int64_t rowBytes = (W + 3) / 4 * 4;
  // The BMP header holds the file size in 32 bits.
  if (rowBytes * H > int64_t(UINT32_MAX) - 1078) {
    core.Display_OutOfMemory_Msg64("Contour Map", uint64_t(rowBytes * H));
    ++core.errorCount;
    return;
  }
  std::vector<uint8_t> pixels;
  try {
    pixels.assign(size_t(rowBytes * H), 0);
  } catch (const std::bad_alloc&) {
    core.Display_OutOfMemory_Msg64("Contour Map", uint64_t(rowBytes * H));
    ++core.errorCount;
    return;
  }

  // The dialog's factors: proposed afresh, then whatever it was closed with.
  Propose_Map_Factors();
  if (!core.quietMode && !core.unattendedRun) core.Dialogs().Do_DemMapDlg();
  core.Dialogs().aka_UpdateWindow();
  core.Display_OutMsg1("Writing DEM contour map");

  const int mode = core.demMapStepChoice;
  const double below = core.demMapSteps[0] > 0.000001 ? core.demMapSteps[0] : 1.0;
  const double above = core.demMapSteps[1] > 0.000001 ? core.demMapSteps[1] : 1.0;
  const double base = mapBaseHeight;
  for (int64_t r = 0; r < H; ++r) {
    uint8_t* out = pixels.data() + r * rowBytes;
    for (int64_t c = 0; c < W; ++c) {
      const double h = g->Height(S0 + r, W0 + c);
      int index;
      // A hole's stored height is only its fill.
      if (g->Hole(S0 + r, W0 + c) || std::fabs(h - kNoData) <= 0.000001)
        index = mode == 0 ? 4 : 0;
      else if (mode == 0)
        index = h < 0 ? std::max(0, Band(h / below, 4)) : h == 0 ? 4 : std::min(255, Band((h - base) / above, 5));
      else
        index = h <= base ? 0 : std::min(255, Band((h - base) / above, 1));
      out[c] = uint8_t(std::clamp(index, 0, 255));
    }
  }

  TExportScope file(core);
  if (!file.Open(path)) {
    ++core.errorCount;
    return;
  }
  std::vector<uint8_t> head;
  TByteWriter out(head, TByteWriter::kLittleEndian);
  Put_Bmp_Head(out, W, H, 8, 256, uint32_t(rowBytes), false);
  for (int e = 0; e < 256; ++e) {
    const uint8_t* rgb;
    uint8_t grey[3] = {uint8_t(e), uint8_t(e), uint8_t(e)};
    if (mapGreyScale)
      rgb = grey;
    else if (mode == 0) rgb = e <= 243 ? core.demColorMap[e] : kExtraColours[e - 244];
    else rgb = e <= 239 ? core.demColorMap[e + 4] : kExtraColours[e - 240];
    const uint8_t entry[4] = {rgb[2], rgb[1], rgb[0], 0};
    out.Bytes(entry, 4);
  }
  const uint64_t stream = file.Handle();
  core.lastWriteResult = core.Io().MyFileWrite(stream, head.data(), int64_t(head.size()));
  if (core.lastWriteResult >= 0) core.lastWriteResult = core.Io().MyFileWrite(stream, pixels.data(), int64_t(pixels.size()));
  if (core.lastWriteResult < 0) ++core.errorCount;
  file.Close();
  core.Display_OutMsg1(".");
}

