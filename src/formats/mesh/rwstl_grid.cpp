// StereoLithography output of an elevation grid: one solid named after the
// grid's layer, its facets streamed by the grid output.
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/mesh/rwstl.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/byte_writer.h"
#include "model/mystring.h"

// Head first, then the facets streamed by the grid output, then a closing line for text only. An
// early return leaves *solids as the caller set it.
void TRwstl::Write_Grid(uint64_t stream, tag_DXF_DATA* first, int binary, int* solids) {
  TVexaBase& v = *vexa_;
  // Comes before demOutFaceCount is read, since the count depends on the write step.
  v.TerrainFormats().Ask_DEM_Write_Step();
  char name[80] = {};
  // At most 79 characters go into the 80 zeroed bytes, so a zero always ends the name; without a
  // layer it stays empty.
  if (first && first->layer) my_strncpy(name, sizeof name, first->layer->outName, 79);
  if (binary) {
    // The facet count field holds 32 bits.
    if (v.TerrainFormats().demOutFaceCount < 0 || v.TerrainFormats().demOutFaceCount > int64_t(UINT32_MAX)) {
      ++v.errorCount;
      return;
    }
    const uint32_t facets = uint32_t(v.TerrainFormats().demOutFaceCount);
    uint8_t head[84];
    TByteWriter h(head, sizeof head, TByteWriter::kLittleEndian);
    // 80 bytes of name and 4 of count fill the 84 that Read_STL_File takes as the head, checking
    // the count against the file's size.
    h.Field(name, 80);
    h.U32(facets);
    Mesh_Write(v, stream, reinterpret_cast<const char*>(head), 84);
  } else {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "solid %s%s", name, v.lineEnd);
    Mesh_Write(v, stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
  }
  if (Write_Failed(v)) return;
  v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  if (!binary) {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "endsolid%s", v.lineEnd);
    Mesh_Write(v, stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
  }
  *solids = 1;
}
