// Open Inventor 2.0 ascii writing: the Info node, up to six cameras, and
// one Separator holding every shown layer as a mesh, a line and a point
// group, flat or nested along the layer tree.
#include "formats/render/rwiv.h"

#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/yup_scene.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/mystring.h"

// May be null: aka_Write_Open_Inventor_Buffer tests it before use.
TRwiv* rwiv = nullptr;

// The text comes from the core's lineBuffer, which the caller fills first; Write_BlankLine gets
// its empty line by clearing that buffer.
void TRwiv::Write_Buffer(uint64_t stream, int depth) { vexa_->Io().Write_Text_Buffer(stream, depth, 1, 0); }

void TRwiv::Write_BlankLine(uint64_t stream) {
  vexa_->lineBuffer[0] = 0;
  Write_Buffer(stream, 0);
}

// Both paths end in the same Write_Text_Buffer call. With the writer object present, the result is
// read back from lastWriteResult because its Write_Buffer returns nothing.
int64_t TIoPart::aka_Write_Open_Inventor_Buffer(uint64_t stream, int indent) {
  if (!rwiv) return Write_Text_Buffer(stream, indent, 1, 0);
  rwiv->Write_Buffer(stream, indent);
  return core.lastWriteResult;
}

// `white` replaces the diffuse colour only. Inventor by default multiplies a texture by the
// diffuse colour, so white shows the image in its own colours.
void TRwiv::Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int depth, int white) {
  TVexaBase& v = *vexa_;
  const tag_LAYERDATA& ld = layer->origLD;
  const char* f = v.attrOutFormatStr;
  static const float kWhite[3] = {1, 1, 1};
  // Each component has its own slot in numberText because all three texts must exist together when
  // the line is formatted.
  auto rgb = [&](const char* field, const float* c) {
    Yup_Line(v, stream, depth + 1, "%s %s %s %s", field, Yup_Num(v, numberText, 1, f, c[0]),
             Yup_Num(v, numberText, 2, f, c[1]), Yup_Num(v, numberText, 3, f, c[2]));
  };
  Yup_Line(v, stream, depth, "Material {");
  rgb("ambientColor", ld.ambientRGB);
  rgb("diffuseColor", white ? kWhite : ld.diffuseRGB);
  rgb("specularColor", ld.specularRGB);
  rgb("emissiveColor", ld.emissiveRGB);
  // Inventor expects shininess between 0 and 1, hence the upper bound passed here.
  Yup_Line(v, stream, depth + 1, "shininess %s", Yup_Num(v, numberText, 0, f, v.Io().Shininess_Within(layer, 1)));
  Yup_Line(v, stream, depth + 1, "transparency %s", Yup_Num(v, numberText, 0, f, ld.transparency1));
  Yup_Line(v, stream, depth, "}");
}

// Writes up to three sibling Separators for one layer. Within each, coordinates and material come
// before the shape, because an Inventor shape uses the state set ahead of it, and the Separator
// keeps that state from reaching the next group.
void TRwiv::Write_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* chunks, int d) {
  TVexaBase& v = *vexa_;
  if (!Yup_Writable(v, layer, chunks)) return;
  const Yup_Marks k = Yup_Layer_Marks(v, layer, chunks, cloudColorActive);
  if (k.face) Write_Mesh_Group(stream, layer, chunks, d, k.uv, k.gridUv, k.normal);
  if (k.line) {
    // The prefix keeps DEF names apart. A layer Box with faces, lines and points gives Box, L_Box
    // and P_Box; with points alone it is simply Box.
    Yup_Line(v, stream, d, "DEF %s%s Separator {", k.face ? "L_" : "", layer->outName);
    Yup_Line(v, stream, d + 1, "Coordinate3 {");
    Yup_Line(v, stream, d + 2, "point [");
    Yup_Write_Vertices(v, stream, layer, chunks, true, 0, d + 2);
    Yup_Line(v, stream, d + 2, "]");
    Yup_Line(v, stream, d + 1, "}");
    Write_Material(stream, layer, d + 1, 0);
    Yup_Line(v, stream, d + 1, "IndexedLineSet {");
    Yup_Line(v, stream, d + 2, "coordIndex [");
    Yup_Write_Edge_Indexes(v, stream, layer, chunks, d + 3);
    Yup_Line(v, stream, d + 2, "]");
    Yup_Line(v, stream, d + 1, "}");
    Yup_Line(v, stream, d, "}");
  }
  if (k.point) {
    Yup_Line(v, stream, d, "DEF %s%s Separator {", k.face || k.line ? "P_" : "", layer->outName);
    Yup_Line(v, stream, d + 1, "Coordinate3 {");
    Yup_Line(v, stream, d + 2, "point [");
    Yup_Write_Vertices(v, stream, layer, chunks, false, cloudColorActive, d + 2);
    Yup_Line(v, stream, d + 2, "]");
    Yup_Line(v, stream, d + 1, "}");
    Write_Material(stream, layer, d + 1, 0);
    Yup_Line(v, stream, d + 1, "PointSet {");
    Yup_Line(v, stream, d + 2, "startIndex 0");
    // In Inventor -1 means all remaining coordinates, so the points need not be counted
    // beforehand.
    Yup_Line(v, stream, d + 2, "numPoints -1");
    Yup_Line(v, stream, d + 1, "}");
    Yup_Line(v, stream, d, "}");
  }
}

// Properties first, then the IndexedFaceSet that uses them. The index lists must describe the same
// corners in the same order, since Inventor matches them position by position.
void TRwiv::Write_Mesh_Group(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* chunks, int d, bool uv, bool gridUv,
                             bool normals) {
  TVexaBase& v = *vexa_;
  const bool grid = v.currentModel->demActive != 0;
  const bool texCoords = uv || gridUv;
  // Shared by coordIndex and, for a grid, textureCoordIndex. The grid writer receives no indent
  // argument, so demOutIndent is set before each run.
  auto faces = [&] {
    if (grid) {
      v.TerrainFormats().demOutIndent = d + 3;
      if (!Write_Failed(v)) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    } else {
      Yup_Write_Face_Indexes(v, stream, layer, chunks, d + 3);
    }
  };
  Yup_Line(v, stream, d, "DEF %s Separator {", layer->outName);
  // Coordinates without a texture name write no Texture2 node, though the coordinates themselves
  // still follow below.
  if (texCoords && layer->origLD.textureName[0]) {
    Yup_Line(v, stream, d + 1, "Texture2 {");
    Yup_Line(v, stream, d + 2, "filename \"%s\"", Quoted_Text(Yup_Texture_Name(v, outPath, layer).c_str()).c_str());
    Yup_Line(v, stream, d + 1, "}");
    Yup_Line(v, stream, d + 1, "Texture2Transform {");
    // These are identity values, so the texture coordinates apply exactly as written.
    for (const char* line : {"translation 0 0", "rotation 0", "scaleFactor 1 1", "center 0 0"})
      Yup_Line(v, stream, d + 2, "%s", line);
    Yup_Line(v, stream, d + 1, "}");
  }
  Yup_Line(v, stream, d + 1, "Coordinate3 {");
  Yup_Line(v, stream, d + 2, "point [");
  if (grid) {
    v.TerrainFormats().demOutIndent = d + 3;
    // Nothing is requested from the terrain part once a write has failed.
    if (!Write_Failed(v)) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    Yup_Write_Face_Points(v, stream, layer, chunks, d + 3);
  }
  Yup_Line(v, stream, d + 2, "]");
  Yup_Line(v, stream, d + 1, "}");
  if (normals) {
    Yup_Line(v, stream, d + 1, "Normal {");
    Yup_Line(v, stream, d + 2, "vector [");
    // Writes each distinct normal from the prepared lists; normalIndex further down refers to
    // positions in this list, so both must use the same list kind.
    Yup_Write_Distinct(v, stream, layer, chunks, Yup_List::kNormal, d + 3);
    Yup_Line(v, stream, d + 2, "]");
    Yup_Line(v, stream, d + 1, "}");
    Yup_Line(v, stream, d + 1, "NormalBinding {");
    // Each face corner picks its own normal through normalIndex, so a vertex can have different
    // normals in adjoining faces.
    Yup_Line(v, stream, d + 2, "value PER_VERTEX_INDEXED");
    Yup_Line(v, stream, d + 1, "}");
  }
  if (texCoords) {
    Yup_Line(v, stream, d + 1, "TextureCoordinate2 {");
    Yup_Line(v, stream, d + 2, "point [");
    if (grid)
      Yup_Write_Grid_Uvs(v, stream, d + 3, false);
    else
      Yup_Write_Distinct(v, stream, layer, chunks, Yup_List::kUv, d + 3);
    Yup_Line(v, stream, d + 2, "]");
    Yup_Line(v, stream, d + 1, "}");
  }
  // White only under the texture the layer names: coordinates alone show none.
  Write_Material(stream, layer, d + 1, v.set.out.whiteBaseOut && uv && !grid && layer->origLD.textureName[0]);
  Yup_Line(v, stream, d + 1, "IndexedFaceSet {");
  Yup_Line(v, stream, d + 2, "coordIndex [");
  faces();
  Yup_Line(v, stream, d + 2, "]");
  if (normals) {
    Yup_Line(v, stream, d + 2, "normalIndex [");
    Yup_Write_Corner_Indexes(v, stream, layer, chunks, Yup_List::kNormal, d + 3);
    Yup_Line(v, stream, d + 2, "]");
  }
  if (texCoords) {
    Yup_Line(v, stream, d + 2, "textureCoordIndex [");
    if (grid)
      faces();  // the grid's texture coordinates are numbered as its vertices
    else
      Yup_Write_Corner_Indexes(v, stream, layer, chunks, Yup_List::kUv, d + 3);
    Yup_Line(v, stream, d + 2, "]");
  }
  Yup_Line(v, stream, d + 1, "}");
  Yup_Line(v, stream, d, "}");
}

// The first callback opens one Separator per visited node and the second closes it at the same
// depth, so the braces balance. A node without a layer still gets a plain Separator to keep the
// nesting.
void TRwiv::Write_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* chunks, int depth) {
  TVexaBase& v = *vexa_;
  Yup_Walk_Tree(
      v, node, v.currentModel->drawingCentre,
      [&](const Yup_Tree_Visit& t) {
        const int d = depth + t.depth;
        if (t.layer) {
          // The layer's own name, made safe as a node name.
          const std::string name = Yup_Identifier(t.layer->name);
          const char* f = v.vertOutFormatStr;
          // The J_ prefix separates this placement node from the shape inside it, which is defined
          // under the layer's output name.
          Yup_Line(v, stream, d, "DEF J_%s Separator {", name.c_str());
          Yup_Line(v, stream, d + 1, "Translation {");
          Yup_Line(v, stream, d + 2, "translation %s %s %s", Yup_Num(v, numberText, 4, f, t.offset[0]),
                   Yup_Num(v, numberText, 5, f, t.offset[1]), Yup_Num(v, numberText, 6, f, t.offset[2]));
          Yup_Line(v, stream, d + 1, "}");
        } else {
          Yup_Line(v, stream, d, "Separator {");
        }
        // A hidden layer keeps its Separator and Translation but writes no shape.
        if (t.layer && t.layer->display) Write_Shape(stream, t.layer, chunks, d + 1);
      },
      [&](const Yup_Tree_Visit& t) { Yup_Line(v, stream, depth + t.depth, "}"); });
}

// Prepares settings, lists and names before the first line is written, because the shape routines
// read all of them.
void TRwiv::Write_Open_Inventor_File(const char* path, tag_DXF_DATA* chunks) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  TExportScope out(v);
  if (!Yup_Open(v, out, path, chunks, kKindOpenInventor, "Writing Open Inventor 2.0 File")) return;
  const uint64_t stream = out.Handle();
  // Needed by Write_Mesh_Group when it works out texture file names, so it must be set before any
  // shape is written.
  outPath = path;
  // Handed to the scope before the next line changes it.
  out.Keep(cloudColorActive);
  cloudColorActive = Yup_Cloud_Colors(v, out, chunks, true);
  const int nested = Yup_Choose_Layout(v, out, !grid);
  Yup_Set_Patterns(v);
  // Must come before the shapes: the distinct normals and texture coordinates and their corner
  // indexes are written from these lists.
  Yup_Build_Lists(v, out, chunks, false);
  // Names are settled before any DEF line uses them; Yup_Identifier_Names then works on the
  // result.
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .letterStart = true, .capitalFirst = true});
  Yup_Identifier_Names(v);

  // Inventor readers recognise the format by this header, so nothing may be written ahead of it.
  Yup_Line(v, stream, 0, "#Inventor V2.0 ascii");
  if (!Write_Failed(v)) Write_BlankLine(stream);
  // A bit mask: bit 0 asks for the Info node and bits 1 to 6 for the six cameras. A value of 5
  // gives Info and the camera with i = 1, since 2 << 1 is 4.
  const int nodes = v.set.out.ivHeaderNodes;
  const char* producer = v.producerName.c_str();
  if ((nodes & 1) && producer && *producer) {
    Yup_Line(v, stream, 0, "Info {");
    Yup_Line(v, stream, 1, "string \"File produced by %s\"", Quoted_Text(producer).c_str());
    Yup_Line(v, stream, 0, "}");
  }
  const Yup_Frame frame = Yup_Camera_Frame(v);
  const char* f = v.vertOutFormatStr;
  for (int i = 0; i < 6; ++i) {
    if (!(nodes & (2 << i))) continue;
    const Yup_View view = Yup_Camera_View(frame, i);
    // Each camera has a Separator of its own, which keeps it from affecting the geometry that
    // follows.
    Yup_Line(v, stream, 0, "DEF %s Separator {", view.name);
    Yup_Line(v, stream, 1, "PerspectiveCamera {");
    Yup_Line(v, stream, 2, "position %s %s %s", Yup_Num(v, numberText, 4, f, view.position[0]),
             Yup_Num(v, numberText, 5, f, view.position[1]), Yup_Num(v, numberText, 6, f, view.position[2]));
    Yup_Line(v, stream, 2, "orientation %s", view.orientation);
    Yup_Line(v, stream, 1, "}");
    Yup_Line(v, stream, 0, "}");
  }
  // One enclosing Separator holds all the layers, which is why the shapes start at depth 1.
  Yup_Line(v, stream, 0, "Separator {");
  if (nested) {
    // Two ways of writing are passed in: the whole tree through Write_Node, or a single layer
    // through Write_Shape without a placement node.
    Yup_Write_Along_Tree(
        v, [&] { Write_Node(stream, v.Layers().LayerTreeDlg_LayersTree_GetFirstNode(), chunks, 1); },
        [&](tag_DXF_LAYER* l) { Write_Shape(stream, l, chunks, 1); });
  } else {
    // The flat loop stops at the first failed write and skips hidden layers.
    for (tag_DXF_LAYER* l = m->firstLayer; l && !Write_Failed(v); l = l->next)
      if (l->display) Write_Shape(stream, l, chunks, 1);
  }
  Yup_Line(v, stream, 0, "}");
  Yup_Finish(v, out, path);
}
