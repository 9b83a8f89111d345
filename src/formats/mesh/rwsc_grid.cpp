// Sculpt output of an elevation grid: the FORM with its VERT, EDGE and FACE
// chunks, sized from the write-step counts and filled by the grid output.
#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "formats/mesh/rwsc.h"
#include "model/mystring.h"

namespace {
// A chunk's head: its ID and its size.
bool Write_Id_Value(TVexaBase& v, uint64_t stream, const char* id, int64_t value) {
  TByteWriter(v, stream, TByteWriter::kBigEndian).Chunk(id, uint32_t(value));
  return v.errorCount == 0;
}
}  // namespace

void TRwsc::Write_SC_Grid(const char* path) {
  TVexaBase& v = *vexa_;
  if (!v.TerrainFormats().Ask_DEM_Write_Step()) return;
  const int64_t P = v.TerrainFormats().demOutVertexCount, E = v.TerrainFormats().demOutEdgeCount,
                F = v.TerrainFormats().demOutFaceCount;
  if (!Within_Limits(path, P, E, F) || P <= 0) return;
  TExportScope file(v);
  if (!file.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = file.Handle();
  Mesh_OutMsg(v, "Writing Sculpt File");
  // Within the limits above every size fits 32 bits.
  if (Write_Id_Value(v, stream, "FORM", 12 * P + 8 * E + 16 * F + 28) &&
      Mesh_Write(v, stream, "SC3D", 4) >= 0 && Write_Id_Value(v, stream, "VERT", 12 * P)) {
    v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
    if (v.errorCount == 0 && Write_Id_Value(v, stream, "EDGE", 8 * E))
      v.TerrainFormats().aka_Write_Edges_From_DEM(stream);
    if (v.errorCount == 0 && Write_Id_Value(v, stream, "FACE", 16 * F))
      v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  }
  if (v.lastWriteResult >= 0 && v.errorCount == 0) my_strcpy(Mesh_SavedFileName(v), 260, path);
  file.Close();
  Mesh_OutMsg(v, ".");
}
