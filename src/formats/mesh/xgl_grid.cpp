// XGL output of an elevation grid: one OBJECT whose MESH holds the grid
// layer's material and the P and F elements that the grid output streams
// through the two callbacks below.
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/rwxgl.h"
#include "formats/kit/terrain_formats_part.h"

// Frames the mesh and resets the state that the vertex and face callbacks share: gridVertexCounter
// numbers the points from 0 and gridLevel sets their indentation. Both must be set before the grid
// output starts, and the points are streamed before the faces because a face names its corners by
// those numbers. After a failed write or a counted error the grid passes are skipped, though the
// closing tags are still attempted.
void TRwxgl::Write_Grid_Object(uint64_t stream, int level) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_SANM_DATA* grid = m->currentGrid;
  Write_Line(stream, level, "<OBJECT>");
  Write_Line(stream, level + 1, "<MESH>");
  if (grid) Write_Material(stream, grid->proxyLayer, 0, level + 2);
  if (v.set.out.doubleSidedOut || (m->firstLayer && m->firstLayer->origLD.twoSided))
    Write_Line(stream, level + 2, "<SURFACE></SURFACE>");
  gridVertexCounter = 0;
  gridLevel = level + 2;
  if (v.lastWriteResult >= 0 && v.errorCount == 0) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  if (v.lastWriteResult >= 0 && v.errorCount == 0) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  Write_Line(stream, level + 1, "</MESH>");
  Write_Line(stream, level, "</OBJECT>");
}

// Called for one grid vertex at a time, in the order that gives the points their IDs. The axes
// turn from z up to y up on the way out: (1, 2, 3) is written as 1,3,-2. A null vertex returns
// before the counter moves, so it uses up no ID.
void TRwxgl::Write_XGL_Vertex(uint64_t stream, tag_FVECTOR* vertex) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !vertex) return;
  const char* pattern = v.vertOutFormatStr;
  Write_Line(stream, gridLevel, "<P ID=\"%d\">%s,%s,%s</P>", gridVertexCounter++, Num(0, pattern, vertex->x),
             Num(1, pattern, vertex->z), Num(2, pattern, -vertex->y));
}

void TRwxgl::Write_XGL_Face(uint64_t stream, int* vertexIndexes, int hasTextureCoordinates,
                            tag_FTEXEL* textureCoordinates) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !vertexIndexes) return;
  // Texture output needs both the flag and the array; with either absent the face has neither
  // TEXTUREREF nor TC elements.
  const bool tc = hasTextureCoordinates && textureCoordinates;
  Write_Line(stream, gridLevel, "<F>");
  Write_Line(stream, gridLevel + 1, "<MATREF>0</MATREF>");
  if (tc) Write_Line(stream, gridLevel + 1, "<TEXTUREREF>0</TEXTUREREF>");
  for (int i = 0; i < 3; ++i) {
    Write_Line(stream, gridLevel + 1, "<FV%d>", i + 1);
    Write_Line(stream, gridLevel + 2, "<PREF>%d</PREF>", vertexIndexes[i]);
    if (tc)
      Write_Line(stream, gridLevel + 2, "<TC>%s,%s</TC>", Num(0, v.uvOutFormatStr, textureCoordinates[i].u),
                 Num(1, v.uvOutFormatStr, textureCoordinates[i].v));
    Write_Line(stream, gridLevel + 1, "</FV%d>", i + 1);
  }
  Write_Line(stream, gridLevel, "</F>");
}

void TTerrainFormatsPart::aka_Write_XGL_Vertex(uint64_t stream, tag_FVECTOR* vertex) {
  if (rwxgl) rwxgl->Write_XGL_Vertex(stream, vertex);
}

void TTerrainFormatsPart::aka_Write_XGL_Face(uint64_t stream, int* vertexIndexes, int hasTextureCoordinates,
                                             tag_FTEXEL* textureCoordinates) {
  if (rwxgl) rwxgl->Write_XGL_Face(stream, vertexIndexes, hasTextureCoordinates, textureCoordinates);
}
