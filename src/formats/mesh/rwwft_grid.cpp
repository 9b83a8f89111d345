// Wavefront output of an elevation grid: its points, texture coordinates
// and one four-corner face per cell, streamed by the grid output.
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/mesh/rwwft.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "model/mystring.h"

void TRwwft::Write_Grid_Body(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* grid = v.currentModel->currentGrid;
  tag_DXF_LAYER* layer = grid ? grid->proxyLayer : nullptr;
  auto failed = [&] { return Write_Failed(v); };
  v.TerrainFormats().Ask_DEM_Write_Step();
  Write_BlankLine(stream);
  v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  if (!failed() && Mesh_UV(v) && layer && layer->origLD.textureName[0]) {
    Write_BlankLine(stream);
    v.TerrainFormats().aka_Write_UVs_From_DEM(stream);
    if (!failed()) {
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# %lld texture vertices",
                 static_cast<long long>(int64_t(v.TerrainFormats().demOutColumns) * v.TerrainFormats().demOutRows));
      Write_WFT_Buffer(stream, 0);
    }
  }
  if (failed()) return;
  Write_BlankLine(stream);
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "s off");
  Write_WFT_Buffer(stream, 0);
  if (layer) {
    Write_BlankLine(stream);
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "usemtl %s", layer->outName);
    Write_WFT_Buffer(stream, 0);
    Write_BlankLine(stream);
  }
  if (!failed()) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
}

void TRwwft::Write_WFT_UV_From_DEM(uint64_t stream, const float* uv) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !uv) return;
  char u[40], w[40];
  v.Io().FormatOutFloat(u, sizeof u, v.uvOutFormatStr, uv[0]);
  v.Io().FormatOutFloat(w, sizeof w, v.uvOutFormatStr, uv[1]);
  my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "vt %s %s", u, w);
  Write_WFT_Buffer(stream, 0);
}

void TTerrainFormatsPart::aka_Write_WFT_UV_From_DEM(uint64_t stream, const float* uv) {
  if (rwwft) rwwft->Write_WFT_UV_From_DEM(stream, uv);
}
