// The STK writer: one component of one polygon mesh per layer that is on and
// has faces, a Root main body that refers to each, and the bounding radius.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "formats/render/rwstk.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

namespace {
// Counting the vertices, writing them and numbering the corners each ask this same question, so
// one chunk gets one answer throughout. Both arrays are needed: uvListSort supplies the vertex
// lines and uvList the corner numbers.
bool Stk_Has_Uv_List(const tag_DXF_DATA* c) {
  const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
  return x.uvList && x.uvListSort && x.uvListGroups > 0;
}
}  // namespace

// Writes one tab per level, then leaves the text itself to Write_Text_Buffer. The tabs end at 200,
// at a failed write, or at once when noIndent is set. A failed tab counts as an error and returns
// before any text is written.
int64_t TRwstk::Write_STK_Buffer(uint64_t stream, int depth) {
  TVexaBase& v = *vexa_;
  int64_t result = 0;
  for (int i = 0; i < depth && i < 200 && !v.set.out.noIndent && result >= 0; ++i)
    result = v.lastWriteResult = v.Io().MyFileWrite(stream, "\t", 1);
  if (result < 0) {
    ++v.errorCount;
    return result;
  }
  return v.Io().Write_Text_Buffer(stream, 0, 1, 0);
}

// With no writer object nothing is written and the result is 0, which does not read as a failed
// write.
int64_t TTerrainFormatsPart::aka_Write_STK_Buffer(uint64_t stream, int indent) {
  return rwstk ? rwstk->Write_STK_Buffer(stream, indent) : 0;
}

// While a terrain grid is active the one layer that passes is the grid's proxy layer, whatever its
// display flag or face total. The component loop, the main body and the name check share this
// test, so each Refer has its component. The second parameter is not used.
bool TRwstk::Written_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA*) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (m->demActive && m->currentGrid) return layer == m->currentGrid->proxyLayer;
  return layer->display && layer->meshFaceTotal > 0;
}

// Builds the root component's name from the file name and keeps it apart from the layers' outName,
// which must be settled before this runs. Case is ignored: with written layers "wing" and
// "WING_1", the base "wing" ends as "wing_2".
void TRwstk::Get_MainBodyName(const char* baseName) {
  TVexaBase& v = *vexa_;
  if (!baseName || !*baseName) {
    my_strcpy(mainBodyName_, sizeof mainBodyName_, "main_body");
    return;
  }
  char base[80];
  my_strncpy(base, sizeof base, baseName, 70);
  // Ends the text even when the name fills all 70 characters, and leaves room in the root name for
  // a number.
  base[70] = 0;
  Check_For_Illegal_Characters(base);
  auto taken = [&](const char* name) {
    for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
      if (Written_Layer(l, nullptr) && my_stricmp(l->outName, name) == 0) return true;
    return false;
  };
  my_strcpy(mainBodyName_, sizeof mainBodyName_, base);
  for (int i = 1; taken(mainBodyName_); ++i) my_sprintf(mainBodyName_, sizeof mainBodyName_, "%s_%d", base, i);
}

// Writes one component for each written layer: attributes, vertices, then faces. NumVerts and
// NumPolys stand before the lines they count, so each is worked out in a pass of its own. A change
// to what a later loop writes needs the same change in its count.
void TRwstk::Write_STK_PolygonMesh(const char* path, uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !stream || !first) return;
  const bool grid = m->demActive && m->currentGrid;
  // Each slot is a buffer of its own. A vertex line passes up to five of these pointers to one
  // Line call, and a shared slot would print the same number in several places.
  auto num = [&](int slot, const char* pattern, double value) {
    v.Io().FormatOutFloat(number_[slot], 40, pattern, value);
    return number_[slot];
  };
  for (tag_DXF_LAYER* layer = m->firstLayer; layer && v.errorCount == 0; layer = layer->next) {
    if (!Written_Layer(layer, first)) continue;
    const tag_LAYERDATA& ld = layer->origLD;
    bool normals = false;
    // One mesh chunk with normals is enough to mark the whole layer as smooth.
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) { normals = normals || (Is_Mesh(c) && c->hasNormals); });
    Line(stream, 0, "Component %s", layer->outName);
    Line(stream, 1, "PolygonMesh");
    // The colour token: '%' and three channels of three digits.
    auto color = [&](const char* keyword, const float* rgb) {
      // Channel values of 255, 128 and 0 give the token %255128000.
      Line(stream, 2, "%s %%%03d%03d%03d", keyword, my_change_float_to_256_int(rgb[0]), my_change_float_to_256_int(rgb[1]),
           my_change_float_to_256_int(rgb[2]));
    };
    color("FaceColor", ld.diffuseRGB);
    color("FaceEmissionColor", ld.emissiveRGB);
    Line(stream, 2, "SmoothShading %s", normals ? "Yes" : "No");
    Line(stream, 2, "BackfaceCullable %s", v.set.out.doubleSidedOut || ld.twoSided ? "No" : "Yes");
    Line(stream, 2, "Translucency %s", num(0, v.attrOutFormatStr, ld.transparency1));
    Line(stream, 2, "Specularity %s", num(0, v.attrOutFormatStr, ld.specular1));
    // The fraction is cut off, not rounded: 0.3 gives 38.4 and is written as 38.
    Line(stream, 2, "Shininess %d", int(ld.specular1 * 128));

    bool textured = false;
    int64_t vertices = 0;
    if (grid) {
      textured = v.set.out.uvOut && ld.textureName[0];
      vertices = v.TerrainFormats().demOutVertexCount;
    } else if (v.set.out.uvOut) {
      // Chunks with and without a UV list can share a layer. One with 10 UV groups and one with 8
      // plain vertices make 18, and the vertex loop below makes the same choice for each chunk.
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c)) return;
        if (Stk_Has_Uv_List(c)) textured = true;
        vertices += Stk_Has_Uv_List(c) ? Chunk_Extra(c).uvListGroups : c->vertexCount;
      });
    } else {
      vertices = layer->meshVertexTotal;
    }
    if (textured && ld.textureName[0]) {
      char texture[260];
      v.Textures().Get_Texture_Mask_Output_Filename(path, ld.textureDir, ld.textureName, ld.textureExt, texture,
                                         int(sizeof texture), 0);
      Line(stream, 2, "Texture");
      Line(stream, 3, "RGB %s", texture);
      Line(stream, 3, "Parm AA");
      Line(stream, 3, "Parm Mipmap");
      Line(stream, 2, "EndTexture");
    }
    Line(stream, 2, "NumVerts %lld", static_cast<long long>(vertices));
    // For a mesh layer this rests on the UV lists alone, so a layer without a texture name has no
    // Texture block and can still write DataTx.
    Line(stream, 2, textured ? "DataTx" : "Data");
    if (grid) {
      if (v.errorCount == 0) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
    } else {
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c)) return;
        // The order of these lines sets the numbering that the faces use: entry g becomes vertex g
        // of this chunk, counted from the chunk's base.
        if (textured && Stk_Has_Uv_List(c)) {
          auto** sorted = static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort);
          for (int g = 0; g < Chunk_Extra(c).uvListGroups && v.lastWriteResult >= 0 && v.errorCount == 0; ++g) {
            tag_FVECTOR p{}, s{};
            p.x = sorted[g]->x, p.y = sorted[g]->y, p.z = sorted[g]->z;
            // The scaled copy goes to s, so the model's own coordinates keep their values.
            v.Io().Scale_FVector_By_OutFactor(&s, &p);
            Line(stream, 3, "%s %s %s %s %s", num(0, v.vertOutFormatStr, s.x), num(1, v.vertOutFormatStr, s.y),
                 num(2, v.vertOutFormatStr, s.z), num(3, v.uvOutFormatStr, sorted[g]->u),
                 num(4, v.uvOutFormatStr, sorted[g]->v));
          }
        } else {
          for (int i = 0; i < c->vertexCount && v.lastWriteResult >= 0 && v.errorCount == 0; ++i) {
            tag_FVECTOR s{};
            v.Io().Scale_FVector_By_OutFactor(&s, Get_Vertex(c->vertexs, i));
            Line(stream, 3, "%s %s %s", num(0, v.vertOutFormatStr, s.x), num(1, v.vertOutFormatStr, s.y),
                 num(2, v.vertOutFormatStr, s.z));
          }
        }
      });
    }
    // The face lines that follow: quads count once where they are written as quads.
    int64_t polys = grid ? v.TerrainFormats().demOutFaceCount : 0;
    if (!grid)
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c)) return;
        // A quad is held as two triangles and is counted at the one whose quadPart is 1, so 12
        // fully paired triangles give 6. The face loop below passes over the same triangles.
        if (!(v.set.out.quadFace && c->quadCount > 0)) {
          polys += c->faceCount;
          return;
        }
        for (int i = 0; i < c->faceCount; ++i)
          if (Get_Connect(c->faces, i)->quadPart == 1) ++polys;
      });
    Line(stream, 2, "NumPolys %lld", static_cast<long long>(polys));
    Line(stream, 2, "Polys");
    if (grid) {
      if (v.errorCount == 0) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    } else {
      // The number of the chunk's first vertex within this component. It starts again at 0 for
      // each layer.
      int64_t base = 0;
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c)) return;
        const bool uv = textured && Stk_Has_Uv_List(c);
        const auto* corners = static_cast<const tag_VERTUV*>(Chunk_Extra(c).uvList);
        int64_t at = 0;
        // The corner's number: its vertex, or its entry's pair in the UV list.
        auto corner = [&](int vertex) -> long long {
          if (!uv) return vertex + base;
          // The UV list runs corner after corner in the order the faces are written, so each call
          // uses up one entry and the vertex argument plays no part.
          return corners[at++].index + base;
        };
        const bool quads = v.set.out.quadFace && c->quadCount > 0;
        for (int i = 0; i < c->faceCount && v.errorCount == 0; ++i) {
          tag_CONNECT* f = Get_Connect(c->faces, i);
          if (quads && f->quadPart != 1) continue;
          // quadMate counts from 1, so 5 means face index 4. A value out of range gives no mate,
          // and the face is written as a triangle.
          tag_CONNECT* mate = quads && f->quadMate >= 1 && f->quadMate <= c->faceCount
                                  ? Get_Connect(c->faces, f->quadMate - 1)
                                  : nullptr;
          const int need = mate ? 4 : 3;
          // A face whose corners would run past the UV list is still written, with zeros, so that
          // the number of lines agrees with NumPolys.
          if (uv && at + need > Chunk_Extra(c).uvListCount) {
            Line(stream, 3, mate ? "4 0 0 0 0" : "3 0 0 0");
            continue;
          }
          // The calls must run in this order because each one may advance the position in the UV
          // list. As arguments of Line their order would not be fixed.
          const long long a = corner(f->verts[0]), b = corner(f->verts[1]), cc = corner(f->verts[2]);
          if (mate) {
            // The mate adds its middle corner, and the corners go out in reverse. Triangles 0 1 2
            // and 2 3 0, without UVs and with base 0, give "4 3 2 1 0".
            const long long d = corner(mate->verts[1]);
            Line(stream, 3, "4 %lld %lld %lld %lld", d, cc, b, a);
          } else {
            Line(stream, 3, "3 %lld %lld %lld", cc, b, a);
          }
        }
        // Must advance by the number of vertex lines this chunk wrote, or the faces of the chunks
        // after it would point at the wrong vertices.
        base += uv ? Chunk_Extra(c).uvListGroups : c->vertexCount;
      });
    }
    Line(stream, 1, "EndPolygonMesh");
    Line(stream, 0, "EndComponent");
    Line(stream, 0, "#");
  }
}

// Needs mainBodyName_ to be set. It repeats the layer test and the outName used for the
// components, so the references match them.
void TRwstk::Write_STK_MainBody(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!stream || !first) return;
  Line(stream, 0, "# Main Body:");
  Line(stream, 0, "Component %s", mainBodyName_);
  Line(stream, 1, "Root");
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && v.errorCount == 0; l = l->next) {
    if (!Written_Layer(l, first)) continue;
    Line(stream, 1, "Refer");
    Line(stream, 2, "Component %s", l->outName);
    Line(stream, 1, "EndRefer");
  }
  Line(stream, 0, "EndComponent");
  Line(stream, 0, "#");
}

// The radius is half the longest side of the box round the vertices: a box of 10 by 4 by 2 gives
// 5.
void TRwstk::Write_STK_BoundRadius(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!stream || !first) return;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool any = false;
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    if (!c->layer || !c->layer->display || c->layer->meshFaceTotal <= 0 || !c->vertexs) continue;
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      const double xyz[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) {
        // The first vertex replaces the starting zeros. Otherwise vertices between 5 and 8 would
        // give a side of 8 instead of 3.
        lo[k] = any ? std::min(lo[k], xyz[k]) : xyz[k];
        hi[k] = any ? std::max(hi[k], xyz[k]) : xyz[k];
      }
      any = true;
    }
  }
  double radius = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) / 2;
  // A model without vertices also ends here, with the smallest radius of 1.
  if (!any || radius < 1) radius = 1;
  v.Io().FormatOutFloat(number_[0], 40, v.vertOutFormatStr, radius);
  Line(stream, 0, "BoundRadius %s", number_[0]);
  Line(stream, 0, "#");
}

// Runs the whole save. Totals come first, then the opened file, the UV lists, the layer names and
// the main body name, since each later step reads what an earlier one prepared. The result shows
// in errorCount, which starts again at 0 here.
void TRwstk::Write_SatelliteToolKit_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !first) return;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  v.Storage().Get_Layer_Totals(first);
  v.lineEnd = "\r\n";
  // Only faces are written: a layer of lines or points alone holds nothing here.
  bool anyFaces = m->demActive;
  for (tag_DXF_DATA* c = first; c && !anyFaces; c = c->next) anyFaces = c->layer && c->layer->display && Is_Mesh(c);
  // An empty model is refused before Open is reached.
  if (!anyFaces) {
    v.Io().Report_Write_Problem("No data for output", "Writing Satellite Tool Kit File");
    ++v.errorCount;
    return;
  }
  const std::filesystem::path p(path);
  const std::string baseName = p.stem().string(), extension = p.extension().string();

  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKindStk));
  // quadFace may be set to 0 for this file further down, so it is handed to the scope beforehand.
  out.Keep(v.set.out.quadFace);
  out.Keep(m->drawingCentre);
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing Satellite Tool Kit File");
  v.Storage().Set_Output_Counters(first);
  out.Prepare(kKindStk, first);
  if (v.set.out.quadFace) {
    bool quads = false;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) quads = quads || c->quadCount > 0;
    if (!quads) v.set.out.quadFace = 0;
  }
  const bool grid = m->demActive && m->currentGrid;
  // Must come before the polygon meshes, which look for these lists chunk by chunk.
  if (!grid && v.set.out.uvOut) v.Textures().Alloc_vertexUVLists(first);
  // The main body name is compared with these names, so they are set first.
  v.Layers().Set_All_OutName_Layer({.maxLength = 31});
  Get_MainBodyName(baseName.c_str());

  Line(stream, 0, "# AGI 3D Model file");
  // The writer's words mark the file as this program's own when read back.
  Line(stream, 0, "# File produced by %s", v.producerName.c_str());
  Line(stream, 0, "#");
  if (grid) v.TerrainFormats().Ask_DEM_Write_Step();
  Write_STK_PolygonMesh(path, stream, first);
  Write_STK_MainBody(stream, first);
  Write_STK_BoundRadius(stream, first);
  char cleanBase[260];
  my_strcpy(cleanBase, sizeof cleanBase, baseName.c_str());
  Check_For_Illegal_Characters(cleanBase);
  Line(stream, 0, "# End of %s%s", cleanBase, extension.c_str());
  Line(stream, 0, "%s", std::string(59, '#').c_str());
  // Taken before Close, so the path becomes the model's save name only if both the writing and the
  // closing went well.
  const bool complete = v.lastWriteResult >= 0 && v.errorCount == 0;
  out.Close();
  if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
  if (complete && v.errorCount == 0) my_strcpy(m->saveName, sizeof m->saveName, path);
  v.Display_OutMsg1(".");
}
