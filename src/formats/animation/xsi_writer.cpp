// dotXSI writing: the header, file information, scene, coordinate system,
// angle, ambience and lights, the material library, and the models, flat,
// nested along the layer tree or merged into one. The mesh of each model
// is in xsi_mesh.cpp.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwxsi.h"
#include "formats/kit/corner_lists_weigh.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

// ---- lines ----

bool TRwxsi::Failed() const { return Write_Failed(*vexa_); }

// The text lands in a buffer that belongs to the slot, and the caller gets a pointer to it, so
// numbers for the same Line call need different slots. Slots 1 and 2 are taken: Write_Objects
// fills them with 1 and 0, and Write_SI_Transform reads them back later without formatting them
// again.
const char* TRwxsi::Num(int slot, const char* pattern, double value) {
  vexa_->Io().FormatOutFloat(numText_[slot], sizeof numText_[slot], pattern, value);
  return numText_[slot];
}

int64_t TRwxsi::Write_Buffer(uint64_t stream, int indent) { return Mesh_Write_Line(*vexa_, stream, indent); }

// The result goes into the shared lastWriteResult, and Failed is asked before and after, so a
// write chain that has already failed adds nothing more to the stream.
bool TRwxsi::Write_BlankLine(uint64_t stream) {
  if (Failed()) return false;
  vexa_->lastWriteResult = vexa_->Io().MyFileWrite(stream, "\r\n", 2);
  return !Failed();
}

// Works in place and keeps the length, so no buffer can overflow; null is accepted. "Roof {2}"
// becomes "Roof__2_". Different names can become equal this way ("a b" and "a_b"), which is why
// Write_Setup applies it before the output names are made, not after.
void TRwxsi::Safe_Name(char* text) {
  for (char* p = text; p && *p; ++p) {
    // Unsigned, so that bytes above 127 in accented names do not count as negative and fall under
    // the control character test.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c <= ' ' || c == 127 || std::strchr("\"{},;\\", c)) *p = '_';
  }
}

// ---- the file ----

bool TRwxsi::Mesh_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  bool mesh = false;
  For_Layer_Chunks(*vexa_, layer, first, [&](tag_DXF_DATA* c) { mesh = mesh || Is_Mesh(c); });
  return mesh;
}

// False without an active grid or a current one; otherwise the layer is compared by address, not
// by name.
bool TRwxsi::Is_Grid_Layer(const tag_DXF_LAYER* layer) const {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  return m->demActive && m->currentGrid && m->currentGrid->proxyLayer == layer;
}

// In one-object mode the layer is ignored and the merged object's name is used. Materials keep the
// layers' own outName, so they stay distinct there.
const char* TRwxsi::Model_Name(const tag_DXF_LAYER* layer) const { return oneObject_ ? oneObjectName_ : layer->outName; }

// Returns the chunk list the rest of the export must use: the merged one, or `first` unchanged
// when the merge made nothing. In the second case oneObject_ stays 0 and the export goes on layer
// by layer with its settings untouched.
tag_DXF_DATA* TRwxsi::Start_One_Object(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int number = 0;
  // Displayed layers with mesh vertices are numbered from 0 without gaps, the others get -1: on,
  // off, on gives 0, -1, 1. The vertex totals must be up to date, so Write_XSI_File counts them
  // before calling here. Material_Listed and Write_Objects later take an index of 0 or more as
  // "part of the merged object".
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    l->outputIndex = l->display && l->meshVertexTotal > 0 ? number++ : -1;
  v.Meshops().MakeMultiMaterialObject(first);
  if (!m->shrinkDXF) return first;
  // A merged object has no layer tree to nest in. With either tree switch left on, Write_Objects
  // would walk the tree and Write_SI_Model would leave its closing brace to that walk.
  v.set.out.hierarchyOutput = 0;
  v.set.out.avatarOut = 0;
  v.set.out.saveLines = 0;
  v.set.out.savePointCloud = 0;
  Mesh_OneObject_Name(v, path, 0, 0, oneObjectName_, sizeof oneObjectName_);
  Safe_Name(oneObjectName_);
  oneObject_ = 1;
  v.Storage().Get_Layer_Totals(m->shrinkDXF);
  return m->shrinkDXF;
}

// Settings the export may change are handed to the scope before anything touches them. Merging,
// the mesh count, picture sizes and the weighing of the lists come before the open, so their early
// returns happen before this method has opened the output.
void TRwxsi::Write_XSI_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!Mesh_Begin_Write(v, path, first)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  TExportScope out(v);
  out.Keep_One_Object_Switches();
  out.Keep(v.set.out.quadFace);
  out.Keep(v.TerrainFormats().demNormalsPass);
  out.Keep(m->drawingCentre);
  // The per-corner lists and the grid output take their rules from the kind.
  out.Set(v.exportFileKind, kKindXsi);
  v.Storage().Get_Layer_Totals(first);
  // Has to come before the merge: Start_One_Object takes a non-null shrinkDXF as the sign that
  // merging worked, and one left from an earlier export would pass for a new one.
  v.Model().Free_shrinkDXF();
  oneObject_ = 0;
  oneObjectName_[0] = 0;
  const bool grid = m->demActive != 0;
  if (v.set.out.oneObject && !grid) first = Start_One_Object(path, first);
  // Counted on the list that will really be written, merged or not. Zero ends the export before
  // the open; Write_Setup later uses the count to tell a single mesh layer from several.
  meshLayers_ = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display && Mesh_Layer(l, first)) ++meshLayers_;
  if (!meshLayers_) return;

  // SI_Texture2D states the picture's width and height, so they have to be known before the
  // materials are written.
  Get_Bitmap_Sizes();
  char drive[3], dir[256], ext[256];
  my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, baseName_, sizeof baseName_, ext, sizeof ext);
  // The first ASCII letter becomes upper case and the later ones lower case by clearing or setting
  // bit 0x20; other characters are passed over and do not use up the flag. "12_myHOUSE" gives
  // "12_Myhouse".
  bool firstLetter = true;
  for (char* p = baseName_; *p; ++p) {
    const char c = *p;
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
    *p = char(firstLetter ? (c & ~0x20) : (c | 0x20));
    firstLetter = false;
  }
  Safe_Name(baseName_);
  // Its lists of corner normals, texture coordinates and colours, weighed before any file is made.
  if (!grid && !Writer_Corner_Lists_Fit(v, path, first, true, v.set.out.uvOut != 0, v.set.out.vertexColorsOut != 0)) return;
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing Softimage XSI File");
  // Borrowed from the caller for the length of the write, for the texture file names in
  // Write_SI_Material, and cleared again before returning.
  outPath_ = path;
  out.Prepare(kKindXsi, first);
  Write_Setup(first);
  if (!normalsReady_) {
    ++v.errorCount;  // the lists could not be made: an empty file is no success
  } else if (Write_FileHeader(stream, 0) && Write_BlankLine(stream) && Write_SI_FileInfo(stream, 0) &&
             Write_BlankLine(stream) && Write_SI_Scene(stream, 0) && Write_BlankLine(stream) &&
             Write_SI_CoordinateSystem(stream, 0) && Write_BlankLine(stream) && Write_SI_Angle(stream, 0) &&
             Write_BlankLine(stream) && Write_SI_Ambience(stream, 0) &&
             (!v.set.anim.xsiLights || (Write_BlankLine(stream) && Write_SI_Light(stream, 0))) && Write_BlankLine(stream) &&
             Write_SI_MaterialLibrary(stream, 0, first)) {
    // Returns nothing, unlike the header writers, so a failure inside the models is noticed by the
    // Failed check after the close.
    Write_Objects(stream, first, 0);
  }
  out.Close();
  if (Failed()) {
    // Raised only from zero, so a failure that has already been counted is not counted twice.
    if (!v.errorCount) ++v.errorCount;
  } else {
    my_strncpy(m->saveName, sizeof m->saveName, path, 259);
    // A path of 259 characters or more fills indexes 0 to 258; the terminator is set by hand at
    // 259, so saveName needs at least 260 bytes.
    m->saveName[259] = 0;
  }
  outPath_ = nullptr;
  v.Display_OutMsg1(".");
}

// Runs after the open and before the first line is written. It makes the per-corner lists, settles
// the tree and quad switches and gives the layers their output names, which the material library
// and the models both use.
void TRwxsi::Write_Setup(tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  v.TerrainFormats().demNormalsPass = 0;
  gridUV_ = 0;
  if (grid) {
    v.TerrainFormats().Ask_DEM_Write_Step();
    const tag_DXF_LAYER* layer = m->currentGrid ? m->currentGrid->proxyLayer : nullptr;
    // A grid has no texel flag to go by here: its texture coordinates need the UV option, a layer
    // behind the grid and a texture name on that layer.
    gridUV_ = v.set.out.uvOut && layer && layer->origLD.textureName[0] ? 1 : 0;
  }
  if (!grid && v.set.out.uvOut) v.Textures().Alloc_vertexUVLists(first);
  uvOut_ = 0;
  normalsReady_ = 1;
  if (!grid) {
    // One chunk with a layer and faces but no normal list is enough to clear normalsReady_, and
    // Write_XSI_File then writes no elements. Chunks without a layer or without faces do not count
    // against it.
    v.Model().Alloc_vertNormLists(first);
    for (tag_DXF_DATA* c = first; c; c = c->next)
      if (c->layer && c->faces && c->faceCount > 0 && !Chunk_Extra(c).vertNormList) normalsReady_ = 0;
    if (v.set.out.vertexColorsOut) v.Model().Alloc_vertColorLists(first);
  }
  colorsOut_ = 0;
  v.Geometry().Mark_LayerCenter(first);

  // No mesh layers at all has already ended the export, so the flag is true for exactly one.
  Take_Layer_Tree_Output(v, meshLayers_ < 2);
  // Quad output stays on only if at least one mesh chunk holds quads; the search stops at the
  // first.
  if (v.set.out.quadFace) {
    bool quads = false;
    for (tag_DXF_DATA* c = first; c && !quads; c = c->next) quads = Is_Mesh(c) && c->quadCount != 0;
    if (!quads) v.set.out.quadFace = 0;
  }
  v.Storage().Get_Layer_Totals(first);
  // Output names are made from names that a template head can carry, so
  // that the names stay unique after the unsafe characters are replaced.
  std::vector<std::string> names;
  // The layers' own names are saved first, then made safe just long enough for the output names to
  // be built from them.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    names.emplace_back(l->name);
    Safe_Name(l->name);
  }
  v.Layers().Set_All_OutName_Layer({.maxLength = 79});
  // Names are put back by position, so the layer list must keep its order and length between the
  // two loops.
  size_t i = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next, ++i)
    my_strcpy(l->name, sizeof l->name, names[i].c_str());
}

// Reads pictures only for displayed, textured layers that lack a width or a height. A picture that
// cannot be read leaves the sizes as they were, and the export goes on.
void TRwxsi::Get_Bitmap_Sizes() {
  TVexaBase& v = *vexa_;
  if (!v.set.out.uvOut) return;
  TMy_Bitmap picture(1);
  if (!picture.GetBitmap()) return;
  char path[800];
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    tag_LAYERDATA& d = l->origLD;
    if (!l->display || !l->hasTexels || !d.textureName[0] || (d.textureWidth && d.textureHeight)) continue;
    my_sprintf(path, sizeof path, "%s%s%s", d.textureDir, d.textureName, d.textureExt);
    if (!v.Pictures().Read_Bitmap(path, &picture)) continue;
    d.textureWidth = picture.GetWidth();
    d.textureHeight = picture.GetHeight();
    // Later layers with the same picture, compared without regard to case, take the size at once.
    // If three layers share a 512 by 256 picture, the first reads it and the other two then fail
    // the missing-size test above, so the file is read once.
    for (tag_DXF_LAYER* o = l->next; o; o = o->next) {
      tag_LAYERDATA& e = o->origLD;
      if (!my_stricmp(e.textureDir, d.textureDir) && !my_stricmp(e.textureName, d.textureName) &&
          !my_stricmp(e.textureExt, d.textureExt)) {
        e.textureWidth = d.textureWidth;
        e.textureHeight = d.textureHeight;
      }
    }
  }
}

// ---- header elements ----

bool TRwxsi::Write_FileHeader(uint64_t stream, int indent) { return Line(stream, indent, "xsi 0350txt 0032"); }

bool TRwxsi::Write_SI_FileInfo(uint64_t stream, int n) {
  char author[200], date[80];
  Quote_Text(vexa_->exportAuthorName, author, sizeof author);
  my_FormatDateTime_Now(date, sizeof date);
  return Line(stream, n, "SI_FileInfo {") && Line(stream, n + 1, "\"\",") && Line(stream, n + 1, "\"%s\",", author) &&
         Line(stream, n + 1, "\"%s\",", date) && Line(stream, n + 1, "\"%s\",", "Vexamorph 3D") &&
         Line(stream, n, "}");
}

bool TRwxsi::Write_SI_Scene(uint64_t stream, int n) {
  return Line(stream, n, "SI_Scene {") && Line(stream, n + 1, "\"FRAMES\",") && Line(stream, n + 1, "0,") &&
         Line(stream, n + 1, "0,") && Line(stream, n + 1, "%s,", Num(0, vexa_->vertOutFormatStr, 30.0)) &&
         Line(stream, n, "}");
}

bool TRwxsi::Write_SI_CoordinateSystem(uint64_t stream, int n) {
  if (!Line(stream, n, "SI_CoordinateSystem {")) return false;
  for (const char* value : {"1,", "0,", "1,", "0,", "2,", "5,"})
    if (!Line(stream, n + 1, "%s", value)) return false;
  return Line(stream, n, "}");
}

bool TRwxsi::Write_SI_Angle(uint64_t stream, int n) {
  return Line(stream, n, "SI_Angle {") && Line(stream, n + 1, "0,") && Line(stream, n, "}");
}

bool TRwxsi::Write_SI_Ambience(uint64_t stream, int n) {
  const char* ap = vexa_->attrOutFormatStr;
  return Line(stream, n, "SI_Ambience {") &&
         Line(stream, n + 1, "%s, %s, %s,", Num(3, ap, 0.3), Num(4, ap, 0.3), Num(5, ap, 0.3)) &&
         Line(stream, n, "}");
}

// Each row of the table gives one light: its first three numbers go on one line, its last three on
// the next. Row 1 writes light1 with -1, 1, -1 and then -135, 45, 0.
bool TRwxsi::Write_SI_Light(uint64_t stream, int n) {
  static const double kLights[4][6] = {
      {1, 1, 1, -45, 45, 0}, {-1, 1, -1, -135, 45, 0}, {-1, -1, 1, 45, -45, 0}, {1, -1, -1, 135, -45, 0}};
  const char* vp = vexa_->vertOutFormatStr;
  const char* ap = vexa_->attrOutFormatStr;
  for (int i = 0; i < 4; ++i) {
    const double* L = kLights[i];
    // The caller has already written the blank line before the first light.
    if (i && !Write_BlankLine(stream)) return false;
    if (!Line(stream, n, "SI_Light light%d {", i) || !Line(stream, n + 1, "3,") ||
        !Line(stream, n + 1, "%s, %s, %s,", Num(3, ap, 1), Num(4, ap, 1), Num(5, ap, 1)) ||
        !Line(stream, n + 1, "%s, %s, %s,", Num(3, vp, L[0]), Num(4, vp, L[1]), Num(5, vp, L[2])) ||
        !Line(stream, n + 1, "%s, %s, %s,", Num(3, vp, L[3]), Num(4, vp, L[4]), Num(5, vp, L[5])) ||
        !Line(stream, n, "}"))
      return false;
  }
  return true;
}

// ---- materials ----

// The layers the library lists: in one-object mode the merged layers, for
// a grid its layer, else every displayed layer with a mesh.
bool TRwxsi::Material_Listed(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  // outputIndex is set by Start_One_Object, so it is consulted in one-object mode only.
  if (oneObject_) return layer->display && layer->outputIndex >= 0;
  if (vexa_->currentModel->demActive) return Is_Grid_Layer(layer);
  return layer->display && Mesh_Layer(layer, first);
}

// The count stands ahead of the materials, so the layers are gone through twice. Both loops must
// ask Material_Listed, or the number would not match what follows.
bool TRwxsi::Write_SI_MaterialLibrary(uint64_t stream, int n, tag_DXF_DATA* first) {
  int count = 0;
  for (tag_DXF_LAYER* l = vexa_->currentModel->firstLayer; l; l = l->next)
    if (Material_Listed(l, first)) ++count;
  if (!Line(stream, n, "SI_MaterialLibrary MATLIB-%s {", baseName_) || !Line(stream, n + 1, "%d,", count))
    return false;
  bool firstOne = true;
  for (tag_DXF_LAYER* l = vexa_->currentModel->firstLayer; l; l = l->next) {
    if (!Material_Listed(l, first)) continue;
    if (!firstOne && !Write_BlankLine(stream)) return false;
    firstOne = false;
    if (!Write_SI_Material(stream, l, n + 1)) return false;
  }
  return Line(stream, n, "}");
}

bool TRwxsi::Write_SI_Material(uint64_t stream, tag_DXF_LAYER* layer, int n) {
  TVexaBase& v = *vexa_;
  const bool grid = v.currentModel->demActive != 0;
  const tag_LAYERDATA& d = layer->origLD;
  // For a grid the texture depends on the layer being the grid's own; for meshes it depends on the
  // layer having texels, since a picture without coordinates could not be placed.
  const bool texture = v.set.out.uvOut && d.textureName[0] && (grid ? Is_Grid_Layer(layer) : layer->hasTexels != 0);
  const bool shaded = !grid && layer->hasVertexColors && v.set.out.vertexColorsOut;
  const char* ap = v.attrOutFormatStr;
  // A copy, so whitening the base under a texture does not alter the layer's stored colour.
  float diffuse[3] = {d.diffuseRGB[0], d.diffuseRGB[1], d.diffuseRGB[2]};
  if (v.set.out.whiteBaseOut && texture) diffuse[0] = diffuse[1] = diffuse[2] = 1.0f;
  // The fourth number is opacity, the complement of the layer's transparency: 0.25 is written as
  // 0.75. Slots 3 to 6 can be reused from line to line because each Line call finishes before the
  // next one formats its numbers.
  if (!Line(stream, n, "SI_Material MAT_%s {", layer->outName) ||
      !Line(stream, n + 1, "%s;%s;%s;%s;;", Num(3, ap, diffuse[0]), Num(4, ap, diffuse[1]), Num(5, ap, diffuse[2]),
            Num(6, ap, 1.0 - double(d.transparency1))) ||
      !Line(stream, n + 1, "%s;", Num(3, ap, 0.0)) ||
      !Line(stream, n + 1, "%s;%s;%s;;", Num(3, ap, d.specularRGB[0]), Num(4, ap, d.specularRGB[1]),
            Num(5, ap, d.specularRGB[2])) ||
      !Line(stream, n + 1, "%s;%s;%s;;", Num(3, ap, d.emissiveRGB[0]), Num(4, ap, d.emissiveRGB[1]),
            Num(5, ap, d.emissiveRGB[2])) ||
      !Line(stream, n + 1, "%s", shaded ? "5;" : "1;") ||
      !Line(stream, n + 1, "%s;%s;%s;;", Num(3, ap, d.ambientRGB[0]), Num(4, ap, d.ambientRGB[1]),
            Num(5, ap, d.ambientRGB[2])))
    return false;
  if (texture) {
    // `quoted` has more than twice the room of `file`, enough even if quoting turned each
    // character into two.
    char file[260], quoted[540];
    v.Textures().Get_Texture_Mask_Output_Filename(outPath_, d.textureDir, d.textureName, d.textureExt, file, sizeof file, 0);
    Quote_Text(file, quoted, sizeof quoted);
    if (!Write_BlankLine(stream) || !Line(stream, n + 1, "SI_Texture2D {") || !Line(stream, n + 2, "\"%s\";", quoted) ||
        !Line(stream, n + 2, "4;") || !Line(stream, n + 2, "%d; %d;", d.textureWidth, d.textureHeight))
      return false;
    static const char* const kTail[] = {"0; 50;",
                                        "0; 50;",
                                        "0;",
                                        "1; 1;",
                                        "0; 0;",
                                        "1.0; 1.0;",
                                        "0.0; 0.0;",
                                        "1.0, 0.0, 0.0, 0.0,",
                                        "0.0, 1.0, 0.0, 0.0,",
                                        "0.0, 0.0, 1.0, 0.0,",
                                        "0.0, 0.0, 0.0, 1.0;;",
                                        "3;",
                                        "1.0;",
                                        "0.0;",
                                        "1.0;",
                                        "0.0;",
                                        "0.0;",
                                        "0.0;",
                                        "0.0;"};
    for (const char* text : kTail)
      if (!Line(stream, n + 2, "%s", text)) return false;
    if (!Line(stream, n + 1, "}")) return false;
  }
  return Line(stream, n, "}");
}

// ---- models ----

void TRwxsi::Write_Objects(uint64_t stream, tag_DXF_DATA* first, int indent) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Written once here for the transforms of the models that follow; formatting anything else into
  // slots 1 or 2 during the walk would change their scale, rotation and zero translation.
  Num(1, v.vertOutFormatStr, 1.0);
  Num(2, v.vertOutFormatStr, 0.0);
  nodeTranslation_[0] = nodeTranslation_[1] = nodeTranslation_[2] = 0;
  if (m->demActive) {
    // Grids leave the per-layer switches off; Write_Setup has decided their texture coordinates in
    // gridUV_.
    uvOut_ = colorsOut_ = 0;
    if (tag_DXF_LAYER* layer = m->currentGrid ? m->currentGrid->proxyLayer : nullptr)
      Write_SI_Model(stream, layer, first, indent);
    return;
  }
  if (v.set.out.avatarOut || v.set.out.hierarchyOutput) {
    TLayerTreeNode* node = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
    if (!node || !v.Layers().aka_Get_Layer_From_Node_Data(node)) return;
    Write_XSI_Node(stream, node, first, 0, Layer_Tree_Root_Point(v));
    return;
  }
  // Stays false outside one-object mode, where each layer decides for itself. In a merged object
  // one layer with texels or colours turns them on for the rest: with a textured wall and a plain
  // window, both are written with texture coordinates.
  bool anyUV = false, anyColors = false;
  if (oneObject_)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->outputIndex >= 0) {
        anyUV = anyUV || l->hasTexels;
        anyColors = anyColors || l->hasVertexColors;
      }
  for (tag_DXF_LAYER* l = m->firstLayer; l && !Failed(); l = l->next) {
    if (!l->display || !Mesh_Layer(l, first)) continue;
    uvOut_ = v.set.out.uvOut && (l->hasTexels || anyUV);
    colorsOut_ = v.set.out.vertexColorsOut && (l->hasVertexColors || anyColors);
    Write_SI_Model(stream, l, first, indent);
  }
}

// A node without a layer passes its children on like a layer that is off:
// they are written inside the nearest displayed ancestor, one level deeper.
void TRwxsi::Write_XSI_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int depth,
                            const tag_POYNT& reference) {
  TVexaBase& v = *vexa_;
  Walk_Layer_Tree(
      v, node, depth, reference,
      [&](tag_DXF_LAYER* layer, int at, const tag_POYNT& parent, tag_POYNT* point) {
        // False means no model was opened, so the walk must write no closing brace for this node;
        // the true below pairs with the brace lambda.
        if (!layer || !layer->display) return false;
        uvOut_ = v.set.out.uvOut && layer->hasTexels;
        colorsOut_ = v.set.out.vertexColorsOut && layer->hasVertexColors;
        *point = Enter_Layer_Pivot(v, *layer, parent, nodeTranslation_);
        // Comes after the pivot step, which fills nodeTranslation_ for Write_SI_Transform. There
        // is no mesh test here, unlike in the flat loop: a displayed layer without a mesh still
        // gets a model that its children can sit in.
        Write_SI_Model(stream, layer, first, at);
        return true;
      },
      [&](int at) { Line(stream, at, "}"); }, [&] { return Failed(); });
}

bool TRwxsi::Write_SI_Model(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int n) {
  TVexaBase& v = *vexa_;
  if (!Write_BlankLine(stream) || !Line(stream, n, "SI_Model MDL-%s {", Model_Name(layer)) ||
      !Write_SI_Transform(stream, layer, n + 1))
    return false;
  if (!Write_BlankLine(stream) || !Write_SI_Mesh(stream, layer, first, n + 1)) return false;
  if (v.set.out.avatarOut || v.set.out.hierarchyOutput) return true;  // the tree walk closes it after its children
  return Line(stream, n, "}");
}

// Writes scale 1, rotation 0 and a translation. Relies on Write_Objects having filled slots 1 and
// 2, and uses 3 to 5 for its own numbers so that those two survive for the next model.
bool TRwxsi::Write_SI_Transform(uint64_t stream, tag_DXF_LAYER* layer, int n) {
  TVexaBase& v = *vexa_;
  const char* one = numText_[1];
  const char* zero = numText_[2];
  if (!Line(stream, n, "SI_Transform SRT-%s {", Model_Name(layer)) ||
      !Line(stream, n + 1, "%s, %s, %s,", one, one, one) || !Line(stream, n + 1, "%s, %s, %s,", zero, zero, zero))
    return false;
  if ((v.set.out.avatarOut || v.set.out.hierarchyOutput) && !v.currentModel->demActive) {
    const char* vp = v.vertOutFormatStr;
    const double* t = nodeTranslation_;
    // Turns Z up into Y up: (x, y, z) is written as (x, z, -y), with each scale factor staying
    // with its source axis. A translation of (2, 3, 4) with scales 1, 10, 1 gives 2, 4, -30.
    if (!Line(stream, n + 1, "%s, %s, %s,", Num(3, vp, t[0] * v.outputScale[0]), Num(4, vp, t[2] * v.outputScale[2]),
              Num(5, vp, -t[1] * v.outputScale[1])))
      return false;
  } else if (!Line(stream, n + 1, "%s, %s, %s,", zero, zero, zero)) {
    return false;
  }
  return Line(stream, n, "}");
}
