// XGL and ZGL writing: the document head, lighting, background, and one
// OBJECT per layer with its materials, points, normals, faces, lines and
// point-cloud points, streamed through the shared output buffer (which
// deflates the whole text for ZGL).
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/picture_part.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/mesh/xgl_internal.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/yup_scene.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/pictures.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace {

// Text from the model written inside XML elements: markup characters become
// entities so the document stays well-formed.
void Escape_Xml(char* out, size_t size, const char* in) {
  size_t n = 0;
  for (; in && *in; ++in) {
    const char* piece = nullptr;
    switch (*in) {
      case '&':
        piece = "&amp;";
        break;
      case '<':
        piece = "&lt;";
        break;
      case '>':
        piece = "&gt;";
        break;
      case '"':
        piece = "&quot;";
        break;
      case '\'':
        piece = "&apos;";
        break;
      default:
        break;
    }
    size_t len = piece ? std::strlen(piece) : 1;
    // Stops before a piece that would not fit whole, so no entity is cut in two and a byte remains
    // for the ending zero. With size 8, "ab&c" yields "ab&amp;" and the c is dropped. The size
    // must be at least 1.
    if (n + len >= size) break;
    if (piece)
      std::memcpy(out + n, piece, len);
    else
      out[n] = *in;
    n += len;
  }
  out[n] = 0;
}

// Both lists are asked for because a face corner needs two lookups: its group number, then the
// coordinates of that group.
bool Has_Uv_Lists(const tag_DXF_DATA* c) {
  const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
  return x.uvList && x.uvListSort && x.uvListCount > 0;
}
}  // namespace

// Sends the text standing in the line buffer. In line mode it adds two spaces of indent per level,
// at most 255, and a line end, unless the settings turn these off. With lineMode 0 the text goes
// out bare, as the pixel digits of a texture need.
int64_t TRwxgl::Write_Buffer(uint64_t stream, int level, int lineMode) {
  TVexaBase& v = *vexa_;
  if (lineMode) {
    if (level > 0 && !vexa_->set.out.noIndent && !vexa_->set.mesh.xglNoReturn &&
        Write_Indent(v, stream, std::min(level * 2, 255), ' ') < 0)
      return v.lastWriteResult;
    if (!vexa_->set.mesh.xglNoReturn) return Write_Line_Buffer(v, stream, v.lineEnd ? v.lineEnd : "\r\n");
  }
  return Write_Line_Buffer(v, stream, nullptr);
}

// Returns a pointer into numText, which stays good until the same slot is used again. Numbers
// printed by one Write_Line call therefore need different slots, as in the triples that use 0, 1
// and 2.
const char* TRwxgl::Num(int slot, const char* pattern, double value) {
  vexa_->Io().FormatOutFloat(numText[slot], sizeof numText[slot], pattern, value);
  return numText[slot];
}

// Decides what there is to write before touching the file, then prepares the lists and names, and
// streams the parts in document order. The undo steps are registered with the export scope as soon
// as each becomes necessary, so the early returns need none of their own.
void TRwxgl::Write_XGL_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!Mesh_Begin_Write(v, path, first)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  TExportScope out(v);
  out.Keep_One_Object_Switches();
  cloudColorOutput = 0;
  out.Keep(cloudColorOutput);
  if (!m->demActive && v.set.out.savePointCloud && v.set.out.vColorDivide) cloudColorOutput = v.Io().Setup_Cloud_Color_Output(first);
  if (cloudColorOutput) out.Release(v.Io(), &TIoPart::Cleanup_Cloud_Color_Output);
  v.Storage().Get_Layer_Totals(first);
  if (cloudColorOutput) v.Io().Get_Cloud_Color_Layer_Totals();
  v.Model().Free_shrinkDXF();
  oneObject = 0;
  oneObjectName[0] = 0;
  // The merged object replaces first, so everything after this line must use the new value and not
  // the chunks the caller passed.
  if (v.set.out.oneObject && !m->demActive) first = Start_One_Object(path, first);
  pointLayerCount = lineLayerCount = meshLayerCount = 0;
  // A cloud split by colour counts as one point layer from the start, because its points may be
  // read from the pens' tables and not from chunks.
  if (cloudColorOutput) pointLayerCount = 1;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    For_Layer_Chunks(v, l, first, [&](tag_DXF_DATA* c) {
      if (vexa_->set.out.savePointCloud && Is_Points(c)) ++pointLayerCount;
      if (vexa_->set.out.saveLines && Is_Lines(c)) ++lineLayerCount;
      if (Is_Mesh(c)) ++meshLayerCount;
    });
  }
  // With no points, lines or faces to save, the method leaves before the file is opened.
  if (!pointLayerCount && !lineLayerCount && !meshLayerCount) return;
  v.errorCount = 0;
  v.viewAbort = 0;
  const bool zgl = v.set.out.outputType == kOutZgl;
  // Buffers and deflate state are checked before the open, so a ZGL that cannot be compressed
  // fails without creating a file.
  if (zgl && (!v.outFileBuffer || !v.deflateBuffer || !v.Io().Z_InitializeDeflate())) {
    ++v.errorCount;
    return;
  }
  // The deflate stream ends after the file's last bytes went through it.
  if (zgl) out.Release(v.Io(), &TIoPart::Z_UnInitializeDeflate);
  if (out.Open(path)) {
    const uint64_t stream = out.Handle();
    v.Display_OutMsg1(zgl ? "Writing ZGL File" : "Writing XGL File");
    // Texture references name entries of the work area's texture list.
    if (v.set.out.uvOut) v.Textures().Fill_OglTextureList();
    out.Prepare(kKindXgl, first);
    Write_Setup(first);
    // Marks the file as this program's: its transparencies are read back as
    // written.
    Write_Line(stream, 0, "<!-- File produced by %s -->", Xml_Text(v.producerName.c_str()).c_str());
    Write_Line(stream, 0, "<WORLD>");
    Write_Lighting(stream, 1);
    if (!Write_Failed(v)) Write_Background(stream, 1);
    // Must come before the objects: it gives each picture the number that the faces name in
    // TEXTUREREF.
    if (!Write_Failed(v)) Write_Textures(stream, first, 1);
    if (!Write_Failed(v)) Do_Objects(stream, first, 1);
    if (!Write_Failed(v)) Write_Line(stream, 0, "</WORLD>");
    out.Close();
    v.Display_OutMsg1(".");
  } else {
    ++v.errorCount;  // the open has said why
  }
}

// Builds the coordinate and normal lists, then the totals and output names that Do_Objects and
// Write_Object rely on, so it has to run before any of the document's elements are written.
void TRwxgl::Write_Setup(tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (v.currentModel->demActive) v.TerrainFormats().Ask_DEM_Write_Step();
  v.set.out.quadFace = 0;
  normalOutput = 0;
  textureOutput = 0;
  // The lists follow this format's texture rules whatever kind the save carries.
  if (vexa_->set.out.uvOut && !v.currentModel->demActive) v.Textures().Alloc_vertexUVLists(first, kKindXgl);
  if (vexa_->set.out.vertexNormalsOut) {
    v.Model().Alloc_vertNormLists(first);
    normalOutput = 1;
    // Normals are written for all shown meshes or for none: a single mesh chunk without a normal
    // list turns them off, since every face corner would otherwise need an NREF.
    for (tag_DXF_DATA* c = first; c; c = c->next)
      if (c->layer && c->layer->display && Is_Mesh(c) && !Chunk_Extra(c).vertNormList) normalOutput = 0;
  }
  v.Geometry().Mark_LayerCenter(first);
  Take_Layer_Tree_Output(v, false);
  // first may by now be the merged object, so the totals are taken again before Do_Objects uses
  // them to see which layers have anything to write.
  v.Storage().Get_Layer_Totals(first);
  if (cloudColorOutput) v.Io().Get_Cloud_Color_Layer_Totals();
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .capitalFirst = true});
}

void TRwxgl::Write_Lighting(uint64_t stream, int level) {
  TVexaBase& v = *vexa_;
  const char* colour = v.attrOutFormatStr;
  Write_Line(stream, level, "<LIGHTING>");
  const float* a = v.lights.globalAmbient;
  Write_Line(stream, level + 1, "<AMBIENT>%s,%s,%s</AMBIENT>", Num(0, colour, a[0]), Num(1, colour, a[1]),
             Num(2, colour, a[2]));
  // The loop ends after the first enabled light, so at most one DIRECTIONALLIGHT is written. With
  // none enabled, the element holds just the ambient colour.
  for (const auto& light : v.lights.light) {
    if (!light.enabled) continue;
    const char* coord = v.vertOutFormatStr;
    Write_Line(stream, level + 1, "<DIRECTIONALLIGHT>");
    Write_Line(stream, level + 2, "<DIRECTION>%s,%s,%s</DIRECTION>", Num(0, coord, light.position[0]),
               Num(1, coord, light.position[1]), Num(2, coord, light.position[2]));
    Write_Line(stream, level + 2, "<DIFFUSE>%s,%s,%s</DIFFUSE>", Num(0, colour, light.diffuse[0]),
               Num(1, colour, light.diffuse[1]), Num(2, colour, light.diffuse[2]));
    Write_Line(stream, level + 2, "<SPECULAR>%s,%s,%s</SPECULAR>", Num(0, colour, light.specular[0]),
               Num(1, colour, light.specular[1]), Num(2, colour, light.specular[2]));
    Write_Line(stream, level + 1, "</DIRECTIONALLIGHT>");
    break;
  }
  Write_Line(stream, level, "</LIGHTING>");
}

void TRwxgl::Write_Background(uint64_t stream, int level) {
  TVexaBase& v = *vexa_;
  const char* colour = v.attrOutFormatStr;
  const uint8_t* rgb = v.colorMap[272];
  Write_Line(stream, level, "<BACKGROUND>");
  Write_Line(stream, level + 1, "<BACKCOLOR>%s,%s,%s</BACKCOLOR>", Num(0, colour, my_change_256_int_to_float(rgb[0])),
             Num(1, colour, my_change_256_int_to_float(rgb[1])), Num(2, colour, my_change_256_int_to_float(rgb[2])));
  Write_Line(stream, level, "</BACKGROUND>");
}

// The id is the number that the MATREF elements repeat: 0 when a mesh has a single material, the
// layer's outputIndex in a merged object.
void TRwxgl::Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int id, int level) {
  if (!layer) return;
  const char* colour = vexa_->attrOutFormatStr;
  const tag_LAYERDATA& ld = layer->origLD;
  auto triple = [&](const char* tag, const float* c) {
    Write_Line(stream, level + 1, "<%s>%s,%s,%s</%s>", tag, Num(0, colour, c[0]), Num(1, colour, c[1]),
               Num(2, colour, c[2]), tag);
  };
  Write_Line(stream, level, "<MAT ID=\"%d\">", id);
  triple("AMB", ld.ambientRGB);
  triple("DIFF", ld.diffuseRGB);
  triple("SPEC", ld.specularRGB);
  triple("EMISS", ld.emissiveRGB);
  // ALPHA is opacity, the reverse of the layer's value: a transparency of 0.25 is written as 0.75.
  Write_Line(stream, level + 1, "<ALPHA>%s</ALPHA>", Num(0, colour, 1.0 - double(ld.transparency1)));
  // SHINE runs from 0 to 128.
  Write_Line(stream, level + 1, "<SHINE>%s</SHINE>",
             Num(0, colour, double(vexa_->Io().Shininess_Within(layer, 1)) * 128.0));
  Write_Line(stream, level, "</MAT>");
}

// Chooses between three layouts: a grid as its own object, the layer tree as nested objects, or
// one plain object per shown layer. A merged object takes the plain layout even when a hierarchy
// is asked for, as its layers are no longer separate.
void TRwxgl::Do_Objects(uint64_t stream, tag_DXF_DATA* first, int level) {
  TVexaBase& v = *vexa_;
  if (v.currentModel->demActive) return Write_Grid_Object(stream, level);
  // Matches the tests Write_Object makes for faces, lines and points, so that no OBJECT is opened
  // for a layer that would leave it empty.
  auto writes = [&v](const tag_DXF_LAYER* l) {
    return l->meshFaceTotal > 0 || (v.set.out.saveLines && l->lineEdgeTotal > 0) ||
           (v.set.out.savePointCloud && l->cloudVertexTotal > 0);
  };
  if ((v.set.out.hierarchyOutput || v.set.out.avatarOut) && !oneObject) {
    TLayerTreeNode* root = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
    if (!root) return;
    // The root position stays at zero unless avatar output finds a layer with avTag 1; then it is
    // that layer's centre, with z lowered to the model's minimum when avatarLocation is 1.
    tag_POYNT position{0, 0, 0};
    if (v.set.out.avatarOut)
      for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
        if (l->origLD.avTag == 1) {
          position = {l->centerMark[0], l->centerMark[1], l->centerMark[2]};
          if (v.set.out.avatarLocation == 1) position.z = v.currentModel->modelMin[2];
          break;
        }
    Write_Line(stream, level, "<OBJECT>");
    Write_XGL_Node(stream, root, first, level + 1, position);
    // The layers a cloud split by colour became are in no node: at the root.
    for (tag_DXF_LAYER* l : Layers_Off_Tree(v)) {
      if (Write_Failed(v) || !writes(l)) continue;
      // Set before Write_Object is called, as Write_XGL_Node also does. These layers have no place
      // in the tree, so they take the root's position and not a centre of their own.
      double* offset = v.currentModel->drawingCentre;
      offset[0] = position.x, offset[1] = position.y, offset[2] = position.z;
      Write_Line(stream, level + 1, "<OBJECT>");
      Write_Object(stream, l, first, level + 2);
      Write_Line(stream, level + 1, "</OBJECT>");
    }
    Write_Line(stream, level, "</OBJECT>");
    return;
  }
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && !Write_Failed(v); l = l->next) {
    if (!l->display || !writes(l)) continue;
    Write_Line(stream, level, "<OBJECT>");
    Write_Object(stream, l, first, level + 1);
    Write_Line(stream, level, "</OBJECT>");
  }
}

// The faces of one mesh chunk, their corners numbered from the layer's
// first point and normal (vertexBase, normalBase, moved past the chunk's).
void TRwxgl::Write_Mesh_Faces(uint64_t stream, tag_DXF_DATA* c, int level, tag_OGL_TEXTURE*& texture, int& vertexBase,
                              int& normalBase) {
  // textureOutput and normalOutput were settled before this call, and the bases say how many
  // points and normals of earlier chunks come before this one.
  TVexaBase& v = *vexa_;
  auto* corners = static_cast<tag_VERTNORM*>(Chunk_Extra(c).vertNormList);
  const bool uvLists = Has_Uv_Lists(c);
  for (int i = 0; i < c->faceCount && !Write_Failed(v); ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    Write_Line(stream, level + 1, "<F>");
    // The number must be one that Write_Object has given a MAT in the same MESH: 0 for the layer's
    // single material, or the face's own surface number in a merged object.
    Write_Line(stream, level + 2, "<MATREF>%d</MATREF>", oneObject ? f->surface : 0);
    bool faceTexture = textureOutput;
    if (oneObject) {
      // The face's own layer decides its texture in a merged object.
      tag_DXF_LAYER* from = Numbered_Layer(f->surface);
      faceTexture = textureOutput && from && from->hasTexels;
      texture = faceTexture ? Texture_Entry(from) : nullptr;
    }
    // A picture that could not be written is not referred to.
    if (texture && uvLists && texture->outputIndex >= 0)
      Write_Line(stream, level + 2, "<TEXTUREREF>%d</TEXTUREREF>", texture->outputIndex);
    for (int k = 0; k < 3; ++k) {
      // The corners go out in reverse: FV1 is the third, FV2 the second, FV3 the first.
      // Axis_Change in the reader swaps first and third again. The normal and texture lookups use
      // the same slot, so each stays with its point.
      const int slot = 2 - k;
      Write_Line(stream, level + 2, "<FV%d>", k + 1);
      // Point numbers run through the whole MESH. If the chunks before had 8 points, corner value
      // 2 of this chunk is written as 10.
      Write_Line(stream, level + 3, "<PREF>%d</PREF>", f->verts[slot] + vertexBase);
      if (normalOutput) {
        // The lists hold three entries per face: face 4, slot 2 is entry 14. The product is taken
        // in 64 bits, and an entry beyond the list falls back to index 0.
        int64_t at = int64_t(i) * 3 + slot;
        int n = corners && at < Chunk_Extra(c).vertNormCount ? corners[at].index : 0;
        Write_Line(stream, level + 3, "<NREF>%d</NREF>", n + normalBase);
      }
      if (faceTexture && uvLists) {
        // The lists already hold the coordinates turned to this format's origin.
        int64_t at = int64_t(i) * 3 + slot;
        int g = at < Chunk_Extra(c).uvListCount ? Uv_Corners(c)[at].index : 0;
        // A group number outside the table falls back to group 0.
        if (g < 0 || g >= Chunk_Extra(c).uvListGroups) g = 0;
        const tag_VERTUV* e = Uv_Distinct(c)[g];
        Write_Line(stream, level + 3, "<TC>%s,%s</TC>", Num(0, v.uvOutFormatStr, e->u),
                   Num(1, v.uvOutFormatStr, e->v));
      }
      Write_Line(stream, level + 2, "</FV%d>", k + 1);
    }
    Write_Line(stream, level + 1, "</F>");
  }
  // Advanced after the faces, by as many points as the chunk was given P elements, so the next
  // chunk's references begin where its own points do.
  vertexBase += c->vertexCount;
  normalBase += Chunk_Extra(c).vertNormGroups;
}

// Writes materials, points, normals, then the faces, lines and cloud points that refer to them by
// number. Nothing stores these numbers, so the later loops must visit the chunks in the same order
// as the point loops: meshes, lines, cloud.
void TRwxgl::Write_Object(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level) {
  TVexaBase& v = *vexa_;
  if (!layer) return;
  const bool hasMesh = layer->meshFaceTotal > 0;
  const bool hasLines = vexa_->set.out.saveLines && layer->lineEdgeTotal > 0;
  const bool hasPoints = vexa_->set.out.savePointCloud && layer->cloudVertexTotal > 0;
  textureOutput = vexa_->set.out.uvOut && layer->hasTexels && v.currentModel->oglTextureList;
  // In a merged object one textured layer among those numbered is enough to turn textures on;
  // Write_Mesh_Faces then decides for each face by its own layer.
  if (oneObject) textureOutput = vexa_->set.out.uvOut && v.currentModel->oglTextureList && Any_Numbered_Texels();
  tag_OGL_TEXTURE* texture = textureOutput ? Texture_Entry(layer) : nullptr;
  char name[256];
  // The merged object's name comes first, then the prepared output name, and the layer's own name
  // when that is empty.
  Escape_Xml(name, sizeof name, oneObject ? oneObjectName : layer->outName[0] ? layer->outName : layer->name);
  Write_Line(stream, level, "<NAME>%s</NAME>", name);
  Write_Line(stream, level, "<MESH>");
  if (oneObject) {
    for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
      if (l->outputIndex >= 0) Write_Material(stream, l, l->outputIndex, level + 1);
  } else {
    Write_Material(stream, layer, 0, level + 1);
  }
  if (vexa_->set.out.doubleSidedOut || oneObject || layer->origLD.twoSided)
    Write_Line(stream, level + 1, "<SURFACE></SURFACE>");

  const char* coord = v.vertOutFormatStr;
  // The count is shared by the three kinds of points. With 8 mesh points and 4 line points, the
  // lines own IDs 8 to 11, which agrees with vertexBase being 8 when the lines are written.
  int id = 0;
  auto writePoints = [&](tag_DXF_DATA* c) {
    for (int i = 0; i < c->vertexCount && !Write_Failed(v); ++i) {
      tag_FVECTOR p;
      v.Io().Scale_FVector_By_OutFactor(&p, Get_Vertex(c->vertexs, i));
      // Turns Z-up into the file's Y-up: 1,2,3 goes out as 1,3,-2, and Axis_Change in the reader
      // makes 1,2,3 of it again.
      Write_Line(stream, level + 1, "<P ID=\"%d\">%s,%s,%s</P>", id++, Num(0, coord, p.x), Num(1, coord, p.z),
                 Num(2, coord, -p.y));
    }
  };
  if (hasMesh)
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Is_Mesh(c)) writePoints(c);
    });
  if (hasLines)
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Is_Lines(c)) writePoints(c);
    });
  // A pen layer of a split coloured cloud holds its points in the pen's table.
  const int pen = cloudColorOutput && layer->cloudColorIndex > 0 ? layer->cloudColorIndex - 1 : -1;
  // A number out of range or a table that does not exist gives zero points, so the loops below
  // never read through a null table.
  const int penCount = pen >= 0 && pen < 256 && v.Io().cloudPenVertices[pen] ? v.Io().cloudPenFills[pen] : 0;
  if (hasPoints && pen >= 0) {
    for (int i = 0; i < penCount && !Write_Failed(v); ++i) {
      tag_FVECTOR p;
      v.Io().Scale_FVector_By_OutFactor(&p, v.Io().cloudPenVertices[pen][i]);
      Write_Line(stream, level + 1, "<P ID=\"%d\">%s,%s,%s</P>", id++, Num(0, coord, p.x), Num(1, coord, p.z),
                 Num(2, coord, -p.y));
    }
  } else if (hasPoints) {
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Is_Points(c)) writePoints(c);
    });
  }
  if (Write_Failed(v)) return;

  if (normalOutput && hasMesh) {
    // Normals have a numbering of their own, starting at 0 in each MESH. One N is written per
    // distinct normal of a chunk, and normalBase grows by the same group count in
    // Write_Mesh_Faces.
    int nid = 0;
    const char* normal = v.normOutFormatStr;
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c) || !Chunk_Extra(c).vertNormSort) return;
      auto** sorted = static_cast<tag_VERTNORM**>(Chunk_Extra(c).vertNormSort);
      for (int g = 0; g < Chunk_Extra(c).vertNormGroups && !Write_Failed(v); ++g)
        Write_Line(stream, level + 1, "<N ID=\"%d\">%s,%s,%s</N>", nid++, Num(0, normal, sorted[g]->x),
                   Num(1, normal, sorted[g]->z), Num(2, normal, -sorted[g]->y));
    });
  }
  if (Write_Failed(v)) return;

  // Both bases run on across all the chunks of this object. Mesh chunks move them first, and lines
  // and cloud points continue from vertexBase.
  int vertexBase = 0, normalBase = 0;
  if (hasMesh)
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Is_Mesh(c)) Write_Mesh_Faces(stream, c, level, texture, vertexBase, normalBase);
    });
  if (hasLines)
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Lines(c)) return;
      for (int i = 0; i < c->edgeCount && !Write_Failed(v); ++i) {
        tag_EDGE* e = Get_Edge(c->edges, i);
        Write_Line(stream, level + 1, "<L>");
        Write_Line(stream, level + 2, "<MATREF>%d</MATREF>", oneObject ? e->surface : 0);
        const int ends[2] = {e->startVertex, e->endVertex};
        for (int k = 0; k < 2; ++k) {
          Write_Line(stream, level + 2, "<LV%d>", k + 1);
          Write_Line(stream, level + 3, "<PREF>%d</PREF>", ends[k] + vertexBase);
          Write_Line(stream, level + 2, "</LV%d>", k + 1);
        }
        Write_Line(stream, level + 1, "</L>");
      }
      // Moves past all points of the chunk, including those that no edge uses, because each of
      // them was given a number above.
      vertexBase += c->vertexCount;
    });
  // Serves both sources of cloud points. The chunk is null for a pen's table, and then there are
  // no marks to read.
  auto writeCloud = [&](int count, tag_DXF_DATA* c) {
    for (int i = 0; i < count && !Write_Failed(v); ++i) {
      // In a merged object the point's mark names its material; otherwise p stays null and the
      // layer's single material, 0, is used.
      const tag_FVECTOR* p = oneObject && c ? Get_Vertex(c->vertexs, i) : nullptr;
      Write_Line(stream, level + 1, "<PT>");
      Write_Line(stream, level + 2, "<MATREF>%d</MATREF>", p ? p->mark : 0);
      Write_Line(stream, level + 2, "<PV1>");
      Write_Line(stream, level + 3, "<PREF>%d</PREF>", i + vertexBase);
      Write_Line(stream, level + 2, "</PV1>");
      Write_Line(stream, level + 1, "</PT>");
    }
    vertexBase += count;
  };
  if (hasPoints && pen >= 0)
    writeCloud(penCount, nullptr);
  else if (hasPoints)
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Is_Points(c)) writeCloud(c->vertexCount, c);
    });
  Write_Line(stream, level, "</MESH>");
}
namespace {
void Texture_Path_Of(const tag_DXF_LAYER* layer, char* out, size_t size) {
  my_sprintf(out, size, "%s%s%s", layer->origLD.textureDir, layer->origLD.textureName, layer->origLD.textureExt);
}
}  // namespace

// The texture-list entry whose picture path is the layer's texture, or null.
tag_OGL_TEXTURE* TRwxgl::Texture_Entry(tag_DXF_LAYER* layer) {
  if (!layer || !layer->origLD.textureName[0]) return nullptr;
  char path[600];
  Texture_Path_Of(layer, path, sizeof path);
  for (tag_OGL_TEXTURE* t = vexa_->currentModel->oglTextureList; t; t = t->next)
    if (my_stricmp(t->texturePath, path) == 0) return t;
  return nullptr;
}

// Gives numbers to the pictures that shown layers use and writes each once, however many layers
// share it. A picture that cannot be written is skipped and the rest still go out.
void TRwxgl::Write_Textures(uint64_t stream, tag_DXF_DATA* first, int level) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!first || !m->oglTextureList) return;
  // outputIndex doubles as a state: -2 is not used, -1 is wanted but not yet written, and 0 or
  // more is the number in the file. Faces refer to a picture only in the last case.
  for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next) t->outputIndex = -2;
  if (!v.set.out.uvOut) return;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display || !l->hasTexels || !l->origLD.textureName[0]) continue;
    // A grid's texture is laid over its layer without texture-coordinate lists.
    bool used = (m->demActive && m->currentGrid && l == m->currentGrid->proxyLayer) || (oneObject && l->outputIndex >= 0);
    For_Layer_Chunks(v, l, first, [&](tag_DXF_DATA* c) { used = used || (Is_Mesh(c) && Has_Uv_Lists(c)); });
    if (used)
      if (tag_OGL_TEXTURE* t = Texture_Entry(l)) t->outputIndex = -1;
  }
  TMy_Bitmap picture(1);
  if (!picture.GetBitmap()) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg("XGL Bitmap", 16);
    return;
  }
  int n = 0;
  for (tag_OGL_TEXTURE* t = m->oglTextureList; t && !Write_Failed(v); t = t->next) {
    if (t->outputIndex != -1) continue;
    // An unreadable picture is left out, and said; one that cannot be made
    // true colour is left out with its own reason.
    if (!v.Pictures().Read_Bitmap(t->texturePath, &picture)) {
      v.Textures().Note_Picture_Not_Read(t->texturePath);
      continue;
    }
    if (!Picture_True_Colour(v, t->texturePath, &picture)) continue;
    // The number is given after reading and conversion have succeeded, so the IDs have no gaps: if
    // the first picture fails, the second one becomes 0.
    t->outputIndex = n;
    picture.SetHandleType(bmDIB);
    const bool alpha = picture.GetPixelFormat() == pf32bit;
    const char* kind = alpha ? "TEXTURERGBA" : "TEXTURERGB";
    Write_Line(stream, level, "<TEXTURE ID=\"%d\">", n);
    // The opening tag is indented by hand because it goes out with lineMode 0, which keeps a line
    // end from coming between the tag and the first digit. At level 1 the indent is 4 spaces.
    const bool indent = level > 0 && !v.set.out.noIndent && !v.set.mesh.xglNoReturn;
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%*s<%s WIDTH=\"%d\" HEIGHT=\"%d\">", indent ? (level + 1) * 2 : 0,
               "", kind, picture.GetWidth(), picture.GetHeight());
    Write_Buffer(stream, level, 0);
    // The pixels go out a row piece at a time: a row may be longer than the line buffer.
    // Digits come from a table: a large texture is hundreds of millions of them.
    static constexpr char kHex[] = "0123456789abcdef";
    const int w = picture.GetWidth(), bytes = alpha ? 4 : 3;
    // A ZGL deflates the digits of a large picture for runs: a flat one's
    // come out as small as the slowest level makes them, at the text's speed.
    constexpr int64_t kRunsFrom = int64_t(16) << 20;
    // Two digits per byte are counted, in 64 bits. A 2000 by 1500 picture without alpha makes
    // 18,000,000 digits and passes the limit of 16,777,216; one of 1000 by 1000 makes 6,000,000
    // and does not.
    const bool runs = int64_t(w) * picture.GetHeight() * bytes * 2 > kRunsFrom;
    if (runs) v.Io().Z_Deflate_Runs(stream, true);
    for (int y = 0; y < picture.GetHeight() && !Write_Failed(v); ++y) {
      const uint8_t* row = picture.GetScanLine(y);
      char* out = v.lineBuffer;
      for (int x = 0; x < w && row; ++x) {
        const uint8_t* px = row + size_t(x) * size_t(bytes);
        // The bytes lie in memory as blue, green, red and are written red first: 10 20 ff in
        // hexadecimal becomes "ff2010". Alpha follows the colour when there is one.
        for (const uint8_t c : {px[2], px[1], px[0]}) *out++ = kHex[c >> 4], *out++ = kHex[c & 15];
        if (alpha) *out++ = kHex[px[3] >> 4], *out++ = kHex[px[3] & 15];
        // Sends the piece when fewer than 17 characters would be left, or at the end of the row. A
        // pixel adds at most 8 digits, so the next one and the ending zero still fit.
        if (size_t(out - v.lineBuffer) + 16 >= sizeof v.lineBuffer || x + 1 == w) {
          *out = 0;
          Write_Buffer(stream, level, 0);
          out = v.lineBuffer;
          v.lineBuffer[0] = 0;
        }
      }
    }
    // Switched back before the closing tag, so the ordinary text that follows is not deflated for
    // runs.
    if (runs) v.Io().Z_Deflate_Runs(stream, false);
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "</%s>%s", kind,
               v.set.mesh.xglNoReturn ? "" : (v.lineEnd ? v.lineEnd : "\r\n"));
    Write_Buffer(stream, level, 0);
    Write_Line(stream, level + 1, textureReplaceMode ? "<REPLACE></REPLACE>" : "<MODULATE></MODULATE>");
    Write_Line(stream, level + 1, "<REPEAT></REPEAT>");
    Write_Line(stream, level, "</TEXTURE>");
    ++n;
  }
}

// The tree is walked with a stack of its own: its depth comes from the model.
void TRwxgl::Write_XGL_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int level,
                            const tag_POYNT& parentPosition) {
  // Goes down to the first child while there is one; otherwise takes the last open node off the
  // stack, closes its elements and moves on to its sibling. The siblings of the starting node are
  // visited as well.
  TVexaBase& v = *vexa_;
  double* offset = v.currentModel->drawingCentre;
  // What is needed once a node's children are done: which end tags it still owes, and the level
  // and parent position its sibling starts from.
  struct Frame {
    TLayerTreeNode* node;
    int level;
    tag_POYNT parent;
    bool on, hasChildren;
  };
  std::vector<Frame> open;
  TLayerTreeNode* cur = node;
  int curLevel = level;
  tag_POYNT curParent = parentPosition;
  for (;;) {
    if (cur && !Write_Failed(v)) {
      // A node without a layer groups its children like a layer that is off.
      tag_DXF_LAYER* layer = v.Layers().aka_Get_Layer_From_Node_Data(cur);
      const bool on = layer && layer->display;
      // A node that is off writes no OBJECT and passes its parent's position on, so its children
      // are placed relative to the nearest ancestor that was written.
      tag_POYNT position = curParent;
      if (on) {
        for (int k = 0; k < 3; ++k) offset[k] = layer->centerMark[k];
        position = {layer->centerMark[0], layer->centerMark[1], layer->centerMark[2]};
        // Positions are relative to the parent. With the parent at 10,0,0 and the layer at 12,1,5
        // the difference is 2,1,5, written in the file's axes as 2,5,-1 when the output scale is
        // 1.
        const double d[3] = {position.x - curParent.x, position.y - curParent.y, position.z - curParent.z};
        const char* coord = v.vertOutFormatStr;
        Write_Line(stream, curLevel, "<OBJECT>");
        Write_Line(stream, curLevel + 1, "<TRANSFORM>");
        Write_Line(stream, curLevel + 2, "<FORWARD>0,0,1</FORWARD>");
        Write_Line(stream, curLevel + 2, "<UP>0,1,0</UP>");
        Write_Line(stream, curLevel + 2, "<POSITION>%s,%s,%s</POSITION>", Num(0, coord, d[0] * v.outputScale[0]),
                   Num(1, coord, d[2] * v.outputScale[2]), Num(2, coord, -d[1] * v.outputScale[1]));
        Write_Line(stream, curLevel + 1, "</TRANSFORM>");
        // The layer's geometry gets an inner OBJECT beside the one that holds its children, and
        // both lie under the same TRANSFORM.
        Write_Line(stream, curLevel + 1, "<OBJECT>");
        Write_Object(stream, layer, first, curLevel + 2);
        Write_Line(stream, curLevel + 1, "</OBJECT>");
      }
      TLayerTreeNode* child = v.Layers().aka_Get_FirstChild_Node(cur);
      // Pushed whether or not there are children, so a leaf is closed by the same code as a
      // branch.
      open.push_back({cur, curLevel, curParent, on, child != nullptr});
      if (child) {
        Write_Line(stream, curLevel + 1, "<OBJECT>");
        cur = child;
        // Two levels down, because the children stand inside the OBJECT just opened at curLevel +
        // 1.
        curLevel += 2;
        curParent = position;
        continue;
      }
    }
    // The walk is over when no node is open. After a failed write it stops at once, without the
    // end tags still owed.
    if (open.empty() || Write_Failed(v)) break;
    Frame f = open.back();
    open.pop_back();
    // The children's OBJECT was opened last, so it is closed before the node's own.
    if (f.hasChildren) Write_Line(stream, f.level + 1, "</OBJECT>");
    if (f.on) Write_Line(stream, f.level, "</OBJECT>");
    cur = v.Layers().aka_Get_NextSibling_Node(f.node);
    curLevel = f.level;
    curParent = f.parent;
  }
}
