// X3D writing, one layer: a Shape for its faces (IndexedFaceSet, or an
// ElevationGrid for a grid), one for its lines and one for its points.
#include <string>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/yup_scene.h"
#include "formats/vrml/rwx3d.h"
#include "io/io_part.h"

// Yup_Layer_Marks decides which of the three shapes the layer needs, so a layer may give one shape
// or several. The last flag passed to the line and point writers says whether an earlier shape was
// written, because a DEF name has to be unique within an X3D file. A layer called Roof that has
// faces, lines and points gives Roof, L_Roof and P_Roof; with points alone it gives plain Roof.
void TRwx3d::Write_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* firstChunk, int level) {
  TVexaBase& v = *vexa_;
  if (!Yup_Writable(v, layer, firstChunk)) return;
  const Yup_Marks k = Yup_Layer_Marks(v, layer, firstChunk, cloudColorOutput);
  if (k.face) Write_Face_Shape(stream, layer, firstChunk, level, k.uv, k.gridUv, k.normal, k.color);
  if (k.line) Write_Line_Shape(stream, layer, firstChunk, level, k.face);
  if (k.point) Write_Point_Shape(stream, layer, firstChunk, level, k.face || k.line, k.pointColor);
}

// Leaves the Appearance element open, so each caller must write the closing tag itself. That gap
// lets the face shape put its texture nodes inside. With full false, as for lines and points,
// shininess, specular colour and transparency are left out.
void TRwx3d::Write_Appearance(uint64_t stream, tag_DXF_LAYER* layer, int L, bool full) {
  TVexaBase& v = *vexa_;
  const tag_LAYERDATA& ld = layer->origLD;
  const char* f = v.attrOutFormatStr;
  auto rgb = [&](const char* field, const float* c) {
    // The three numbers get separate slots in numberText, since all of them are formatted before
    // Yup_Line runs.
    Yup_Line(v, stream, L + 3, "%s='%s %s %s'", field, Yup_Num(v, numberText, 5, f, c[0]),
             Yup_Num(v, numberText, 6, f, c[1]), Yup_Num(v, numberText, 7, f, c[2]));
  };
  Yup_Line(v, stream, L + 1, "<Appearance>");
  Yup_Line(v, stream, L + 2, "<Material");
  Yup_Line(v, stream, L + 3, "ambientIntensity='%s'", Yup_Num(v, numberText, 9, f, ld.ambient1));
  rgb("diffuseColor", ld.diffuseRGB);
  rgb("emissiveColor", ld.emissiveRGB);
  if (full) {
    Yup_Line(v, stream, L + 3, "shininess='%s'", Yup_Num(v, numberText, 10, f, v.Io().Shininess_Within(layer, 1)));
    rgb("specularColor", ld.specularRGB);
    Yup_Line(v, stream, L + 3, "transparency='%s'", Yup_Num(v, numberText, 11, f, ld.transparency1));
  }
  Yup_Line(v, stream, L + 2, "/>");
}

void TRwx3d::Write_Face_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int L, bool uv,
                              bool gridUv, bool normals, bool colours) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  // A grid is written as an ElevationGrid only when the setting asks for it. Otherwise the same
  // grid goes out as an IndexedFaceSet whose indexes and points come from the terrain writer.
  const bool gridForm = grid && v.set.out.x3dElevationGrid;
  const bool texCoords = uv || (gridUv && !gridForm);
  const bool nested = v.set.out.avatarOut || v.set.out.hierarchyOutput;
  // The terrain writer takes only the stream, so its indentation is handed over through
  // demOutIndent before the call. The same lambda serves coordIndex and, for a grid,
  // texCoordIndex.
  auto faces = [&](int level) {
    if (grid) {
      v.TerrainFormats().demOutIndent = level;
      if (!Write_Failed(v)) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    } else {
      Yup_Write_Face_Indexes(v, stream, layer, first, level);
    }
  };

  // Shapes inside avatar or hierarchy output carry no DEF name of their own.
  if (nested)
    Yup_Line(v, stream, L, "<Shape>");
  else
    Yup_Line(v, stream, L, "<Shape DEF='%s'>", Xml_Text(layer->outName).c_str());
  Write_Appearance(stream, layer, L, true);
  // The texture needs both coordinates to place it and a name that is not empty. The transform
  // written with it is the identity, so the coordinates apply as they stand.
  if ((uv || gridUv) && layer->origLD.textureName[0]) {
    Yup_Line(v, stream, L + 2, "<ImageTexture url='\"%s\"'/>", Xml_Text(Yup_Texture_Name(v, outPath, layer).c_str()).c_str());
    Yup_Line(v, stream, L + 2, "<TextureTransform ");
    for (const char* line : {"center='0 0'", "rotation='0'", "scale='1 1'", "translation='0 0'"})
      Yup_Line(v, stream, L + 3, "%s", line);
    Yup_Line(v, stream, L + 2, "/>");
  }
  Yup_Line(v, stream, L + 1, "</Appearance>");
  Yup_Line(v, stream, L + 1, gridForm ? "<ElevationGrid" : "<IndexedFaceSet");
  // These indexes point into the distinct colours written further down under Color. Both calls
  // must get the same layer, first chunk and list kind, or the numbers would no longer match the
  // entries; the normals work the same way.
  if (colours) {
    Yup_Line(v, stream, L + 2, "colorIndex='");
    Yup_Write_Corner_Indexes(v, stream, layer, first, Yup_List::kColor, L + 3);
    Yup_Line(v, stream, L + 2, "'");
    Yup_Line(v, stream, L + 2, "colorPerVertex='TRUE'");
  }
  // An ElevationGrid has no coordIndex, since its faces follow from its row and column counts.
  if (!gridForm) {
    Yup_Line(v, stream, L + 2, "coordIndex='");
    faces(L + 3);
    Yup_Line(v, stream, L + 2, "'");
  }
  Yup_Line(v, stream, L + 2, "creaseAngle='%s'", Yup_Num(v, numberText, 8, v.attrOutFormatStr, layer->origLD.creaseAngle));
  if (normals) {
    Yup_Line(v, stream, L + 2, "normalIndex='");
    Yup_Write_Corner_Indexes(v, stream, layer, first, Yup_List::kNormal, L + 3);
    Yup_Line(v, stream, L + 2, "'");
    Yup_Line(v, stream, L + 2, "normalPerVertex='TRUE'");
  }
  // For a face set, either the global setting or the layer's own flag is enough to turn off the
  // culling of back faces.
  const bool twoSided = !gridForm && (v.set.out.doubleSidedOut || layer->origLD.twoSided);
  Yup_Line(v, stream, L + 2, twoSided ? "solid='FALSE'" : "solid='TRUE'");
  if (texCoords) {
    Yup_Line(v, stream, L + 2, "texCoordIndex='");
    if (grid)
      faces(L + 3);  // the grid's texture coordinates are numbered as its vertices
    else
      Yup_Write_Corner_Indexes(v, stream, layer, first, Yup_List::kUv, L + 3);
    Yup_Line(v, stream, L + 2, "'");
  }
  // The face set's start tag ends here because its Coordinate is a child node. The grid's heights,
  // dimensions and spacings are attributes, so its start tag ends only after them.
  if (!gridForm) Yup_Line(v, stream, L + 2, ">");
  if (colours) {
    Yup_Line(v, stream, L + 2, "<Color color='");
    Yup_Write_Distinct(v, stream, layer, first, Yup_List::kColor, L + 3);
    Yup_Line(v, stream, L + 2, "'/>");
  }
  Yup_Line(v, stream, L + 2, gridForm ? "height='" : "<Coordinate point='");
  if (grid) {
    v.TerrainFormats().demOutIndent = L + 3;
    if (!Write_Failed(v)) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    Yup_Write_Face_Points(v, stream, layer, first, L + 3);
  }
  Yup_Line(v, stream, L + 2, gridForm ? "'" : "'/>");
  if (gridForm && m->currentGrid) {
    const tag_SANM_DATA* g = m->currentGrid;
    const char* f = v.vertOutFormatStr;
    Yup_Line(v, stream, L + 2, "xDimension='%d'", v.TerrainFormats().demOutColumns);
    // Spacing is measured between written samples, so it grows with the write step: a spacing of
    // 10 with a step of 2 and a scale of 0.5 gives 10. The grid's y spacing becomes zSpacing
    // below, as X3D heights run along y.
    Yup_Line(v, stream, L + 2, "xSpacing='%s'",
             Yup_Num(v, numberText, 12, f, g->xSpacing * v.demWriteStep * v.outputScale[0]));
    Yup_Line(v, stream, L + 2, "zDimension='%d'", v.TerrainFormats().demOutRows);
    Yup_Line(v, stream, L + 2, "zSpacing='%s'",
             Yup_Num(v, numberText, 13, f, g->ySpacing * v.demWriteStep * v.outputScale[1]));
    Yup_Line(v, stream, L + 2, ">");
  }
  if (normals) {
    Yup_Line(v, stream, L + 2, "<Normal vector='");
    Yup_Write_Distinct(v, stream, layer, first, Yup_List::kNormal, L + 3);
    Yup_Line(v, stream, L + 2, "'/>");
  }
  // An ElevationGrid has no texture index either, so its coordinates are matched to the heights by
  // order alone.
  if (gridForm && gridUv) {
    Yup_Line(v, stream, L + 2, "<TextureCoordinate point='");
    Yup_Write_Grid_Uvs(v, stream, L + 3, true);
    Yup_Line(v, stream, L + 2, "'/>");
  }
  if (texCoords) {
    Yup_Line(v, stream, L + 2, "<TextureCoordinate point='");
    if (grid) {
      demUvIndent = L;
      if (!Write_Failed(v)) v.TerrainFormats().aka_Write_UVs_From_DEM(stream);
    } else {
      Yup_Write_Distinct(v, stream, layer, first, Yup_List::kUv, L + 3);
    }
    Yup_Line(v, stream, L + 2, "'/>");
  }
  Yup_Line(v, stream, L + 1, gridForm ? "</ElevationGrid>" : "</IndexedFaceSet>");
  Yup_Line(v, stream, L, "</Shape>");
}

// The edge indexes are written before the vertices they refer to, so Yup_Write_Edge_Indexes and
// Yup_Write_Vertices have to number the layer's vertices in the same order.
void TRwx3d::Write_Line_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int L, bool prefixed) {
  TVexaBase& v = *vexa_;
  Yup_Line(v, stream, L, "<Shape DEF='%s%s'>", prefixed ? "L_" : "", Xml_Text(layer->outName).c_str());
  Write_Appearance(stream, layer, L, false);
  Yup_Line(v, stream, L + 1, "</Appearance>");
  Yup_Line(v, stream, L + 1, "<IndexedLineSet");
  Yup_Line(v, stream, L + 2, "coordIndex='");
  Yup_Write_Edge_Indexes(v, stream, layer, first, L + 3);
  // The quote ends coordIndex and the bracket ends the start tag, which makes Coordinate a child
  // of the line set.
  Yup_Line(v, stream, L + 2, "'>");
  Yup_Line(v, stream, L + 2, "<Coordinate point='");
  Yup_Write_Vertices(v, stream, layer, first, true, 0, L + 3);
  Yup_Line(v, stream, L + 2, "'/>");
  Yup_Line(v, stream, L + 1, "</IndexedLineSet>");
  Yup_Line(v, stream, L, "</Shape>");
}

// A PointSet has no index list: colour i belongs to point i. The two writers below must therefore
// walk the vertices in the same order and skip the same ones.
void TRwx3d::Write_Point_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int L, bool prefixed,
                               bool colours) {
  TVexaBase& v = *vexa_;
  Yup_Line(v, stream, L, "<Shape DEF='%s%s'>", prefixed ? "P_" : "", Xml_Text(layer->outName).c_str());
  Write_Appearance(stream, layer, L, false);
  Yup_Line(v, stream, L + 1, "</Appearance>");
  Yup_Line(v, stream, L + 1, "<PointSet>");
  Yup_Line(v, stream, L + 2, "<Coordinate point='");
  Yup_Write_Vertices(v, stream, layer, first, false, cloudColorOutput, L + 3);
  Yup_Line(v, stream, L + 2, "'/>");
  if (colours) {
    Yup_Line(v, stream, L + 2, "<Color color='");
    Yup_Write_Cloud_Colors(v, stream, layer, first, L + 3);
    Yup_Line(v, stream, L + 2, "'/>");
  }
  Yup_Line(v, stream, L + 1, "</PointSet>");
  Yup_Line(v, stream, L, "</Shape>");
}
