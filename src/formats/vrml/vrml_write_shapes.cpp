// VRML writing, one layer: its faces as an indexed face set (or a VRML97
// ElevationGrid for a grid), its lines and its point clouds, each with the
// layer's material; VRML 1.0 as Separator groups, VRML97 as Shape nodes.
#include <cstdio>
#include <string>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/yup_scene.h"
#include "formats/vrml/rwvrml.h"
#include "formats/vrml/vrml_settings.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "textures/pictures.h"
#include "ui/my_bitmap.h"

// Writes one layer as up to three shapes, for its faces, lines and points, in the syntax isVrml2
// selects. Write_Shape learns what the layer holds and hands those marks on. Faces go through a
// Face_Shape, which hides whether the data come from the mesh or the grid, to one writer per
// syntax. Lines and points share Write_Plain_Shape_Head, which leaves the geometry node open for
// its caller to finish. A line or point shape takes a name prefix when an earlier shape of the
// layer has used the plain name, so that the DEF names differ.
void TRwvrml::Write_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* firstEntity, int level) {
  TVexaBase& v = *vexa_;
  if (!Yup_Writable(v, layer, firstEntity)) return;
  const Yup_Marks k = Yup_Layer_Marks(v, layer, firstEntity, cloudColorOutput);
  // VRML 1.0 carries no vertex or point colours.
  if (k.face) Write_Face_Shape(stream, layer, firstEntity, level, k.uv, k.gridUv, k.normal, k.color && isVrml2);
  if (k.line) Write_Line_Shape(stream, layer, firstEntity, level, k.face);
  if (k.point) Write_Point_Shape(stream, layer, firstEntity, level, k.face || k.line, k.pointColor && isVrml2);
}

// Faces ask for the full material; lines and points pass false and get no specular colour,
// shininess or transparency.
void TRwvrml::Write_Material_Lines(uint64_t stream, tag_DXF_LAYER* layer, int level, bool full) {
  TVexaBase& v = *vexa_;
  const tag_LAYERDATA& ld = layer->origLD;
  const char* f = v.attrOutFormatStr;
  // Slots 5 to 7 serve all the colours in turn, because one line is written before the next is
  // formatted.
  auto rgb = [&](const char* field, const float* c) {
    Yup_Line(v, stream, level, "%s %s %s %s", field, Yup_Num(v, numberText, 5, f, c[0]),
             Yup_Num(v, numberText, 6, f, c[1]), Yup_Num(v, numberText, 7, f, c[2]));
  };
  // A VRML97 field; the VRML 1.0 Material has no ambientIntensity.
  if (isVrml2) Yup_Line(v, stream, level, "ambientIntensity %s", Yup_Num(v, numberText, 9, f, ld.ambient1));
  rgb("diffuseColor", ld.diffuseRGB);
  if (full) rgb("specularColor", ld.specularRGB);
  rgb("emissiveColor", ld.emissiveRGB);
  if (!full) return;
  // VRML's shininess is 0 to 1.
  Yup_Line(v, stream, level, "shininess %s", Yup_Num(v, numberText, 10, f, v.Io().Shininess_Within(layer, 1)));
  Yup_Line(v, stream, level, "transparency %s", Yup_Num(v, numberText, 11, f, ld.transparency1));
}

// Writes the texture, then its transform as a separate node. The transform follows even when an
// embedded picture has been left out.
void TRwvrml::Write_Texture_Node(uint64_t stream, tag_DXF_LAYER* layer, int level) {
  TVexaBase& v = *vexa_;
  if (v.set.out.embedTextures) {
    Write_Embedded_Texture(stream, layer, level);
  } else {
    // The name is worked out with outPath, so Write_VRML_File must have set that first.
    const std::string name = Quoted_Text(Yup_Texture_Name(v, outPath, layer).c_str());
    Yup_Line(v, stream, level, isVrml2 ? "texture ImageTexture {" : "Texture2 {");
    Yup_Line(v, stream, level + 1, isVrml2 ? "url \"%s\"" : "filename \"%s\"", name.c_str());
    Yup_Line(v, stream, level, "}");
  }
  // Both tables spell the identity transform in the field names of their version, so the texture
  // coordinates apply as written.
  static const char* const kV1[] = {"translation 0 0", "rotation 0", "scaleFactor 1 1", "center 0 0"};
  static const char* const kV2[] = {"center 0 0", "rotation 0", "scale 1 1", "translation 0 0"};
  Yup_Line(v, stream, level, isVrml2 ? "textureTransform TextureTransform {" : "Texture2Transform {");
  for (const char* line : isVrml2 ? kV2 : kV1) Yup_Line(v, stream, level + 1, "%s", line);
  Yup_Line(v, stream, level, "}");
}

// One layer's face shape: what it carries and its list lines, from the
// mesh or from the grid.
struct TRwvrml::Face_Shape {
  // The references and pointers are borrowed from Write_Face_Shape, which builds the object for
  // the length of one call.
  TVexaBase& v;
  uint64_t stream;
  tag_DXF_LAYER* layer;
  tag_DXF_DATA* first;
  // The level of the shape's outer node; the writers count their own levels from it.
  int L;
  // grid says the data come from the terrain grid, gridForm that they are written as an
  // ElevationGrid; gridForm implies grid, but a grid may also go out as a face set. texCoords
  // stands for a coordinate list with its own index, so one flag governs both blocks.
  bool grid, gridForm, gridUv, textureNode, texCoords, normals, colours;
  // Points at the writer's own field, which Write_VRML_UV_From_DEM reads when the grid output
  // calls back. Being a pointer, it can be written through from the const methods.
  int* demUvIndent;

  void Points(int level) const {
    if (grid) {
      // The grid output takes its indent from this shared field, not from an argument, so it is
      // set right before the call. A VRML97 face set needs L + 4 for points and L + 3 for faces.
      v.TerrainFormats().demOutIndent = level;
      if (!Write_Failed(v)) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
    } else {
      Yup_Write_Face_Points(v, stream, layer, first, level);
    }
  }
  void Faces(int level) const {
    if (grid) {
      v.TerrainFormats().demOutIndent = level;
      if (!Write_Failed(v)) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    } else {
      Yup_Write_Face_Indexes(v, stream, layer, first, level);
    }
  }
  // For a grid the base level L is stored instead of level, because Write_VRML_UV_From_DEM adds
  // the 3 or 4 itself. Storing level would count the depth twice.
  void Uvs(int level) const {
    if (grid) {
      *demUvIndent = L;
      if (!Write_Failed(v)) v.TerrainFormats().aka_Write_UVs_From_DEM(stream);
    } else {
      Yup_Write_Distinct(v, stream, layer, first, Yup_List::kUv, level);
    }
  }
  void Uv_Indexes(int level) const {
    if (grid)
      Faces(level);  // the grid's texture coordinates are numbered as its vertices
    else
      Yup_Write_Corner_Indexes(v, stream, layer, first, Yup_List::kUv, level);
  }
  // The text is an argument and not the format, so a percent sign in it would be printed as it
  // stands.
  void Line(int level, const char* text) const { Yup_Line(v, stream, level, "%s", text); }
};

// In VRML 1.0 a property node stays in force for what follows it until its group closes. Material,
// texture, coordinates and normals must therefore come before the IndexedFaceSet, and the
// Separator keeps them from reaching the next layer.
void TRwvrml::Write_Face_Separator(const Face_Shape& s) {
  TVexaBase& v = s.v;
  const uint64_t stream = s.stream;
  const int L = s.L;
  Yup_Line(v, stream, L, "DEF %s Separator {", s.layer->outName);
  s.Line(L + 1, "Material {");
  Write_Material_Lines(stream, s.layer, L + 2, true);
  s.Line(L + 1, "}");
  if (s.textureNode) Write_Texture_Node(stream, s.layer, L + 1);
  s.Line(L + 1, "Coordinate3 {");
  s.Line(L + 2, "point [");
  s.Points(L + 3);
  s.Line(L + 2, "]");
  s.Line(L + 1, "}");
  if (s.normals) {
    s.Line(L + 1, "Normal {");
    s.Line(L + 2, "vector [");
    Yup_Write_Distinct(v, stream, s.layer, s.first, Yup_List::kNormal, L + 3);
    s.Line(L + 2, "]");
    s.Line(L + 1, "}");
    s.Line(L + 1, "NormalBinding {");
    // This binding makes the face set pick normals through normalIndex, so the distinct normals
    // can be shared between corners. It needs the index block written below under the same flag.
    s.Line(L + 2, "value PER_VERTEX_INDEXED");
    s.Line(L + 1, "}");
  }
  if (s.texCoords) {
    s.Line(L + 1, "TextureCoordinate2 {");
    s.Line(L + 2, "point [");
    s.Uvs(L + 3);
    s.Line(L + 2, "]");
    s.Line(L + 1, "}");
  }
  s.Line(L + 1, "IndexedFaceSet {");
  s.Line(L + 2, "coordIndex [");
  s.Faces(L + 3);
  s.Line(L + 2, "]");
  if (s.normals) {
    s.Line(L + 2, "normalIndex [");
    // The numbers point into the list of distinct normals written above, so both calls must name
    // the same Yup_List.
    Yup_Write_Corner_Indexes(v, stream, s.layer, s.first, Yup_List::kNormal, L + 3);
    s.Line(L + 2, "]");
  }
  if (s.texCoords) {
    s.Line(L + 2, "textureCoordIndex [");
    s.Uv_Indexes(L + 3);
    s.Line(L + 2, "]");
  }
  s.Line(L + 1, "}");
  s.Line(L, "}");
}

// Everything a face set needs is a field of its Shape here, so nothing carries over to the next
// layer. The blocks for an ElevationGrid and for an IndexedFaceSet alternate, as the two nodes
// have different fields.
void TRwvrml::Write_Face_Shape_Node(const Face_Shape& s) {
  TVexaBase& v = s.v;
  const uint64_t stream = s.stream;
  const int L = s.L;
  const bool gridForm = s.gridForm;
  // The name is left off under these options; in the tree layout Write_Node already puts a DEF on
  // the layer's Transform.
  if (v.set.out.avatarOut || v.set.out.hierarchyOutput)
    s.Line(L, "Shape {");
  else
    Yup_Line(v, stream, L, "DEF %s Shape {", s.layer->outName);
  s.Line(L + 1, "appearance Appearance {");
  s.Line(L + 2, "material Material {");
  Write_Material_Lines(stream, s.layer, L + 3, true);
  s.Line(L + 2, "}");
  if (s.textureNode) Write_Texture_Node(stream, s.layer, L + 2);
  s.Line(L + 1, "}");
  s.Line(L + 1, gridForm ? "geometry ElevationGrid {" : "geometry IndexedFaceSet {");
  if (s.colours) {
    s.Line(L + 2, "color Color {");
    s.Line(L + 3, "color [");
    Yup_Write_Distinct(v, stream, s.layer, s.first, Yup_List::kColor, L + 4);
    s.Line(L + 3, "]");
    s.Line(L + 2, "}");
  }
  // An ElevationGrid has no texCoordIndex: its coordinates are matched to the vertices by
  // position. With gridUv alone texCoords is false in this form, so the indexed block further down
  // does not add a second texCoord field.
  if (gridForm && s.gridUv) {
    s.Line(L + 2, "texCoord TextureCoordinate {");
    s.Line(L + 3, "point [");
    Yup_Write_Grid_Uvs(v, stream, L + 4, true);
    s.Line(L + 3, "]");
    s.Line(L + 2, "}");
  }
  // Heights are enough here, since x and z follow from the dimensions and spacings written below.
  if (gridForm) {
    s.Line(L + 2, "height [");
    s.Points(L + 3);
    s.Line(L + 2, "]");
  } else {
    s.Line(L + 2, "coord Coordinate {");
    s.Line(L + 3, "point [");
    s.Points(L + 4);
    s.Line(L + 3, "]");
    s.Line(L + 2, "}");
  }
  if (s.normals) {
    s.Line(L + 2, "normal Normal {");
    s.Line(L + 3, "vector [");
    Yup_Write_Distinct(v, stream, s.layer, s.first, Yup_List::kNormal, L + 4);
    s.Line(L + 3, "]");
    s.Line(L + 2, "}");
  }
  if (s.texCoords) {
    s.Line(L + 2, "texCoord TextureCoordinate {");
    s.Line(L + 3, "point [");
    s.Uvs(L + 4);
    s.Line(L + 3, "]");
    s.Line(L + 2, "}");
  }
  // ElevationGrid has neither coordIndex nor colorIndex; its faces follow from the order of the
  // heights.
  if (!gridForm) {
    if (s.colours) {
      s.Line(L + 2, "colorIndex [");
      Yup_Write_Corner_Indexes(v, stream, s.layer, s.first, Yup_List::kColor, L + 3);
      s.Line(L + 2, "]");
      s.Line(L + 2, "colorPerVertex TRUE");
    } else {
      s.Line(L + 2, "colorIndex [ ]");
    }
    s.Line(L + 2, "coordIndex [");
    s.Faces(L + 3);
    s.Line(L + 2, "]");
  }
  const tag_LAYERDATA& ld = s.layer->origLD;
  Yup_Line(v, stream, L + 2, "creaseAngle %s", Yup_Num(v, numberText, 8, v.attrOutFormatStr, ld.creaseAngle));
  // For a face set either the option or the layer's own flag is enough to give solid FALSE, which
  // makes viewers draw both sides. An ElevationGrid goes out as solid TRUE whatever they say.
  const bool twoSided = !gridForm && (v.set.out.doubleSidedOut || ld.twoSided);
  s.Line(L + 2, twoSided ? "solid FALSE" : "solid TRUE");
  if (gridForm && v.currentModel->currentGrid) {
    const tag_SANM_DATA* g = v.currentModel->currentGrid;
    const char* f = v.vertOutFormatStr;
    Yup_Line(v, stream, L + 2, "xDimension %d", v.TerrainFormats().demOutColumns);
    Yup_Line(v, stream, L + 2, "xSpacing %s",
             Yup_Num(v, numberText, 12, f, g->xSpacing * v.demWriteStep * v.outputScale[0]));
    Yup_Line(v, stream, L + 2, "zDimension %d", v.TerrainFormats().demOutRows);
    // VRML's Y axis points up, so the grid's y direction becomes z here and takes the second
    // output scale.
    Yup_Line(v, stream, L + 2, "zSpacing %s",
             Yup_Num(v, numberText, 13, f, g->ySpacing * v.demWriteStep * v.outputScale[1]));
  }
  if (s.normals) {
    s.Line(L + 2, "normalIndex [");
    Yup_Write_Corner_Indexes(v, stream, s.layer, s.first, Yup_List::kNormal, L + 3);
    s.Line(L + 2, "]");
    s.Line(L + 2, "normalPerVertex TRUE");
  }
  if (s.texCoords) {
    s.Line(L + 2, "texCoordIndex [");
    s.Uv_Indexes(L + 3);
    s.Line(L + 2, "]");
  }
  s.Line(L + 1, "}");
  s.Line(L, "}");
}

// Decides the form of the faces once and packs it into a Face_Shape, so that the two syntax
// writers need not look at the options for it.
void TRwvrml::Write_Face_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int L, bool uv,
                               bool gridUv, bool normals, bool colours) {
  TVexaBase& v = *vexa_;
  const bool grid = v.currentModel->demActive != 0;
  const bool gridForm = grid && isVrml2 && v.set.out.vrmlElevationGrid;
  // The values are given by position, so they must follow the order in which the fields are
  // declared; two swapped flags would still compile. A texture is written when the layer names one
  // and has coordinates. Take a textured grid with gridUv true and uv false: as an ElevationGrid
  // it gets textureNode without texCoords, as a face set it gets both.
  const Face_Shape shape{v,
                         stream,
                         layer,
                         first,
                         L,
                         grid,
                         gridForm,
                         gridUv,
                         layer->origLD.textureName[0] && (uv || gridUv),
                         uv || (gridUv && !gridForm),
                         normals,
                         colours,
                         &demUvIndent};
  if (isVrml2)
    Write_Face_Shape_Node(shape);
  else
    Write_Face_Separator(shape);
}

// Returns with the geometry node open at L + 1 and the outer node at L. The caller adds its fields
// at L + 2 and must then write both closing brackets.
void TRwvrml::Write_Plain_Shape_Head(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int L,
                                     const char* prefix, const char* node, bool lines, int colours) {
  TVexaBase& v = *vexa_;
  const char* name = layer->outName;
  // VRML 1.0 puts the coordinates in a node before the geometry, while VRML97 puts them in a field
  // inside it; hence two separate sequences.
  if (!isVrml2) {
    Yup_Line(v, stream, L, "DEF %s%s Separator {", prefix, name);
    Yup_Line(v, stream, L + 1, "Material {");
    Write_Material_Lines(stream, layer, L + 2, false);
    Yup_Line(v, stream, L + 1, "}");
    Yup_Line(v, stream, L + 1, "Coordinate3 {");
    Yup_Line(v, stream, L + 2, "point [");
    Yup_Write_Vertices(v, stream, layer, first, lines, colours, L + 2);
    Yup_Line(v, stream, L + 2, "]");
    Yup_Line(v, stream, L + 1, "}");
    Yup_Line(v, stream, L + 1, "%s {", node);
    return;
  }
  Yup_Line(v, stream, L, "DEF %s%s Shape {", prefix, name);
  Yup_Line(v, stream, L + 1, "appearance Appearance {");
  Yup_Line(v, stream, L + 2, "material Material {");
  Write_Material_Lines(stream, layer, L + 3, false);
  Yup_Line(v, stream, L + 2, "}");
  Yup_Line(v, stream, L + 1, "}");
  Yup_Line(v, stream, L + 1, "geometry %s {", node);
  Yup_Line(v, stream, L + 2, "coord Coordinate {");
  Yup_Line(v, stream, L + 3, "point [");
  Yup_Write_Vertices(v, stream, layer, first, lines, colours, L + 4);
  Yup_Line(v, stream, L + 3, "]");
  Yup_Line(v, stream, L + 2, "}");
}

void TRwvrml::Write_Line_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int L, bool prefixed) {
  TVexaBase& v = *vexa_;
  Write_Plain_Shape_Head(stream, layer, first, L, prefixed ? "L_" : "", "IndexedLineSet", true, 0);
  Yup_Line(v, stream, L + 2, "coordIndex [");
  // The indexes count the vertices the head has just written with lines set to true, so both calls
  // need the same layer and first chunk.
  Yup_Write_Edge_Indexes(v, stream, layer, first, L + 3);
  Yup_Line(v, stream, L + 2, "]");
  if (isVrml2) Yup_Line(v, stream, L + 2, "colorIndex [ ]");
  Yup_Line(v, stream, L + 1, "}");
  Yup_Line(v, stream, L, "}");
}

void TRwvrml::Write_Point_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int L, bool prefixed,
                                bool colours) {
  TVexaBase& v = *vexa_;
  // The head gets cloudColorOutput, not the colours flag, so the vertex helper sees the setting
  // even where no colours are written, as in VRML 1.0.
  Write_Plain_Shape_Head(stream, layer, first, L, prefixed ? "P_" : "", "PointSet", false, cloudColorOutput);
  if (!isVrml2) {
    Yup_Line(v, stream, L + 2, "startIndex 0");
    // A count of -1 takes all points from startIndex on, so the number of points need not be
    // known.
    Yup_Line(v, stream, L + 2, "numPoints -1");
  } else if (colours) {
    Yup_Line(v, stream, L + 2, "color Color {");
    Yup_Line(v, stream, L + 3, "color [");
    // A PointSet pairs colours with points by position, so this list must run in the order of the
    // vertices the head wrote.
    Yup_Write_Cloud_Colors(v, stream, layer, first, L + 4);
    Yup_Line(v, stream, L + 3, "]");
    Yup_Line(v, stream, L + 2, "}");
  }
  Yup_Line(v, stream, L + 1, "}");
  Yup_Line(v, stream, L, "}");
}

void TRwvrml::Write_Embedded_Texture(uint64_t stream, tag_DXF_LAYER* layer, int level) {
  TVexaBase& v = *vexa_;
  if (!v.set.out.embedTextures || !layer || !layer->origLD.textureName[0]) return;
  TMy_Bitmap picture(1);
  // Running out of memory counts as an error of the write, unlike a picture that cannot be used,
  // for which this method just returns.
  if (!picture.GetBitmap()) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg("bitmap", unsigned(sizeof(TMy_Bitmap)));
    return;
  }
  const tag_LAYERDATA& ld = layer->origLD;
  char path[600];
  my_sprintf(path, sizeof path, "%s%s%s", ld.textureDir, ld.textureName, ld.textureExt);
  // An unreadable picture, or one that cannot be made true colour, is left out.
  if (!v.Pictures().Read_Bitmap(path, &picture) || !Picture_True_Colour(v, path, &picture)) return;
  // The rows are read as raw bytes below, which calls for a device-independent bitmap.
  picture.SetHandleType(bmDIB);
  // The pixel step is 4 bytes with alpha and 3 otherwise, which relies on Picture_True_Colour
  // having left one of these two layouts.
  const bool alpha = picture.GetPixelFormat() == pf32bit;
  const int w = picture.GetWidth(), h = picture.GetHeight(), bytes = alpha ? 4 : 3;
  Yup_Line(v, stream, level, isVrml2 ? "texture PixelTexture {" : "Texture2 {");
  // Width, height and components per pixel. The last fixes the length of the values that follow:
  // six hex digits for 3, eight for 4.
  Yup_Line(v, stream, level + 1, "image %d %d %d", w, h, alpha ? 4 : 3);
  // Pixels per text line: below 1 means one picture row to a line, and 1 to 9 are raised to 10.
  // For a picture 256 wide, 0 gives 256, 4 gives 10 and 16 stays 16.
  int perLine = v.set.vrml.embedTextureOption;
  if (perLine < 1)
    perLine = w;
  else if (perLine < 10)
    perLine = 10;
  // A line may be longer than the line buffer: it goes out in pieces, the
  // first indented, the last with the line end.
  size_t used = 0;
  int inLine = 0;
  bool lineOpen = false;
  // Ends the text in the buffer, sends it and starts the buffer again. A piece that continues an
  // open line gets indent 0, so no indent lands in the middle of a line.
  auto put = [&](bool end) {
    v.lineBuffer[used] = 0;
    v.Io().Write_Text_Buffer(stream, lineOpen ? 0 : level + 3, end ? 1 : 0, 0);
    lineOpen = !end;
    used = 0;
  };
  // Widened before the multiplication, so a large picture does not overflow int.
  const int64_t total = int64_t(w) * h;
  int64_t done = 0;
  // Digits come from a table: a large texture is hundreds of millions of them.
  static constexpr char kHex[] = "0123456789abcdef";
  for (int y = h - 1; y >= 0 && !Write_Failed(v); --y) {
    const uint8_t* row = picture.GetScanLine(y);
    for (int x = 0; x < w && row; ++x) {
      const uint8_t* px = row + size_t(x) * size_t(bytes);
      char* at = v.lineBuffer + used;
      *at++ = ' ';
      if (inLine == 0) *at++ = ' ';
      *at++ = '0', *at++ = 'x';
      // A pixel is stored as blue, green, red and written as red, green, blue: the bytes 10 20 ff
      // (hex) become 0xff2010. The high four bits of a byte give its first digit, the low four its
      // second.
      for (const uint8_t c : {px[2], px[1], px[0]}) *at++ = kHex[c >> 4], *at++ = kHex[c & 15];
      // Alpha is the fourth stored byte and also the last component written.
      if (alpha) *at++ = kHex[px[3] >> 4], *at++ = kHex[px[3] & 15];
      used = size_t(at - v.lineBuffer);
      ++done;
      // Lines are counted across rows, not within them: a 3 by 2 picture at 4 per line would give
      // lines of 4 and 2 pixels. The test against total closes that shorter last line.
      if (++inLine == perLine || done == total) {
        put(true);
        inLine = 0;
      } else if (used + 64 >= sizeof v.lineBuffer) {
        // A pixel takes at most 12 characters: two spaces, 0x and eight digits. Sending the piece
        // once fewer than about 64 bytes are left keeps room for the next pixel and for the null
        // that put adds.
        put(false);
      }
    }
  }
  Yup_Line(v, stream, level, "}");
}
