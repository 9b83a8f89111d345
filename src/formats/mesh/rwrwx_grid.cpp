// RenderWare output of an elevation grid: one clump with the grid layer's
// material, the grid's vertices and one Quad per cell, streamed by the grid
// output at the clump's statement level.
#include <algorithm>
#include <cstring>
#include <limits>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/mesh/rwrwx.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "textures/textures_part.h"

namespace {
// The lowest height among the grid points written at the current step.
double Lowest_Sampled_Height(const TVexaBase& v, const tag_SANM_DATA& g) {
  double lowest = std::numeric_limits<double>::infinity();
  if (!g.heights || v.demWriteStep <= 0) return 0;
  const int64_t W = std::max(0, g.regionWest), E = std::min(g.columns - 1, g.regionEast);
  const int64_t S = std::max(0, g.regionSouth), N = std::min(g.rows - 1, g.regionNorth);
  for (int64_t j = 0; j < v.TerrainFormats().demOutRows; ++j) {
    const int64_t r = std::min(S + j * v.demWriteStep, N);
    for (int64_t k = 0; k < v.TerrainFormats().demOutColumns; ++k) {
      const int64_t c = std::min(W + k * v.demWriteStep, E);
      lowest = std::min(lowest, double(g.heights[r * g.side + c]));
    }
  }
  return lowest == std::numeric_limits<double>::infinity() ? 0 : lowest;
}
}  // namespace

void TRwrwx::Write_RWX_Grid(uint64_t stream, int level) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_SANM_DATA* grid = m->currentGrid;
  v.TerrainFormats().Ask_DEM_Write_Step();
  v.Io().Set_vertOutFormatStr();
  v.Textures().Set_uvOutFormatStr();
  tag_DXF_LAYER* layer = grid ? grid->proxyLayer : nullptr;
  if (!layer) return;
  TExportScope centre(v);
  centre.Keep(m->drawingCentre);
  if (v.set.mesh.rwxCenterDEM) {
    // The middle of the region written, on its lowest point.
    m->drawingCentre[0] = 0.5 * (double(grid->regionWest) + grid->regionEast) * grid->xSpacing;
    m->drawingCentre[1] = 0.5 * (double(grid->regionSouth) + grid->regionNorth) * grid->ySpacing;
    m->drawingCentre[2] = Lowest_Sampled_Height(v, *grid);
  }
  auto failed = [&] { return Write_Failed(); };
  Line(stream, level, "ClumpBegin");
  if (!layer->origLD.collision && v.set.mesh.rwxCollision)
    Line(stream, level + 1, v.set.out.noRwxSpecialChar ? "Collision off" : "#! Collision off");
  Write_RWX_Material(stream, 0, layer, level + 1);
  Write_TexBegin(stream, layer, 1, level + 1);
  v.TerrainFormats().demOutIndent = level + 1;
  v.Io().rwxVertexLabelCount = 0;
  Set_prelightFlag(layer);
  if (!failed()) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  v.Io().rwxPrelightPending = 0;
  Write_TexEnd(stream, layer);
  if (!failed()) {
    Write_BlankLine(stream);
    v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    if (!failed()) Line(stream, level, "ClumpEnd");
  }
}
