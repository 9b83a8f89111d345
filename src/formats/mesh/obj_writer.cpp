// Wavefront output: the OBJ text of the shown layers and the MTL library
// beside it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_batch.h"
#include "formats/kit/mesh_common.h"
#include "formats/mesh/rwwft.h"
#include "io/corner_numbers.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/put_digits.h"
#include "io/write_plan.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/paths.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace {

// A Viewpoint scene's parts name their pictures as JPEG files from the
// scene's folder. A picture of another kind, or from another folder, is
// written there under that name; a different file already there stays,
// and the picture goes beside it under a numbered name, which the part
// names. One that cannot be read is said left out.
std::string Companion_Picture(TVexaBase& v, const char* objPath, const tag_LAYERDATA& ld, const char* reference) {
  const std::string named = reference;
  const size_t dot = named.rfind('.');
  if (named.empty() || dot == std::string::npos || named.find_first_of("/\\") != std::string::npos) return named;
  const char* slash = std::strrchr(objPath, '/');
  const std::string folder(objPath, slash ? size_t(slash - objPath + 1) : 0);
  const std::string source = std::string(ld.textureDir) + ld.textureName + ld.textureExt;
  const bool jpeg = my_stricmp(ld.textureExt, ".jpg") == 0 || my_stricmp(ld.textureExt, ".jpeg") == 0;
  TMy_Bitmap picture(1);
  char placed[80];
  if (!v.Textures().Place_Picture(source.c_str(), folder.c_str(), named.substr(0, dot).c_str(),
                                  named.substr(dot).c_str(), TTexturesPart::Is_Pseudo_Folder(ld.textureDir),
                                  jpeg ? nullptr : &picture, placed)) {
    v.Textures().Note_Picture_Not_Read(source.c_str());
    return named;
  }
  return placed + named.substr(dot);
}
bool HasNormalList(tag_DXF_DATA* c) {
  const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
  return x.vertNormList && x.vertNormSort && x.vertNormGroups > 0;
}
}  // namespace

int64_t TRwwft::Write_WFT_Buffer(uint64_t stream, int indent) {
  TVexaBase& v = *vexa_;
  if (!Mesh_NoIndent(v))
    for (int i = 0; i < indent; ++i) Mesh_Write(v, stream, "  ", 2);
  my_strcat(v.lineBuffer, sizeof v.lineBuffer, v.lineEnd);
  return Mesh_Write(v, stream, v.lineBuffer, std::strlen(v.lineBuffer));
}

int64_t TRwwft::Write_BlankLine(uint64_t stream) {
  TVexaBase& v = *vexa_;
  return Mesh_Write(v, stream, v.lineEnd, std::strlen(v.lineEnd));
}

void TRwwft::Write_MTL(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // The library goes straight to its file while the OBJ text waits in the buffer.
  TExportScope file(v);
  if (!file.Open(path, TExportScope::kDirect)) return;
  const uint64_t stream = file.Handle();
  my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# File produced by %s", v.producerName.c_str());
  Write_WFT_Buffer(stream, 0);
  const TChunksByLayer byLayer(first);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    bool material = false, texels = false;
    for (tag_DXF_DATA* c : byLayer.Of(l)) {
      if (c->faces) {
        material = true;
        texels = texels || Texels_Of(c);
      } else if (Mesh_SaveLines(v) && c->edges) {
        material = true;
      }
    }
    // A grid's texture lies over its layer without texture-coordinate lists.
    if (m->demActive && m->currentGrid && l == m->currentGrid->proxyLayer) material = texels = true;
    if (!material) continue;
    const tag_LAYERDATA& ld = l->origLD;
    auto line = [&](int indent, const char* fmt, int n, const float* values) {
      for (int i = 0; i < n; ++i) v.Io().FormatOutFloat(num_[i], 40, v.attrOutFormatStr, values[i]);
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, fmt, num_[0], num_[1], num_[2]);
      Write_WFT_Buffer(stream, indent);
    };
    Write_BlankLine(stream);
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "newmtl %s", l->outName);
    Write_WFT_Buffer(stream, 0);
    float ns = ld.shininess * 127 + 1, d = 1 - ld.transparency1;
    line(1, "Ns %s", 1, &ns);
    line(1, "d %s", 1, &d);
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "illum 2");
    Write_WFT_Buffer(stream, 1);
    line(1, "Kd %s %s %s", 3, ld.diffuseRGB);
    line(1, "Ka %s %s %s", 3, ld.ambientRGB);
    line(1, "Ks %s %s %s", 3, ld.specularRGB);
    if (Mesh_UV(v) && ld.textureName[0] && texels) {
      char texture[260];
      v.Textures().Get_Texture_Mask_Output_Filename(path, ld.textureDir, ld.textureName, ld.textureExt, texture,
                                         sizeof texture, Mesh_CompanionSave(v) ? 2 : 0);
      if (Mesh_CompanionSave(v)) my_strcpy(texture, sizeof texture, Companion_Picture(v, path, ld, texture).c_str());
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "map_Kd %s", texture);
      Write_WFT_Buffer(stream, 1);
    }
  }
}

int TRwwft::Write_Layer_Vertices(uint64_t stream, const std::vector<tag_DXF_DATA*>& meshes,
                                 const std::vector<tag_DXF_DATA*>& lines) {
  TVexaBase& v = *vexa_;
  auto ok = [&] { return v.lastWriteResult >= 0 && v.errorCount == 0; };
  int written = 0;
  TLineBatch out(v, stream);
  const TIoPart::OutPattern pattern = TIoPart::Take_Out_Pattern(v.vertOutFormatStr);
  const bool companion = Mesh_CompanionSave(v) != 0;
  // Coordinates repeat (a grid's rows and columns, a mesh's flat sides):
  // the text of each value is kept for the next time it comes, where there
  // are enough vertices for that to pay.
  int64_t vertices = 0;
  for (auto* list : {&meshes, &lines})
    for (tag_DXF_DATA* c : *list) vertices += std::max(c->vertexCount, 0);
  std::unique_ptr<TLineBatch::Kept_Number[]> kept;
  if (vertices >= (int64_t(1) << TLineBatch::kKeptBits))
    kept.reset(new TLineBatch::Kept_Number[size_t(1) << TLineBatch::kKeptBits]());
  for (auto* list : {&meshes, &lines})
    for (tag_DXF_DATA* c : *list) {
      const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
      for (int i = 0; i < c->vertexCount && ok(); ++i) {
        tag_FVECTOR o = {};
        if (tag_FVECTOR* vx = V(i)) v.Io().Scale_FVector_By_OutFactor(&o, vx);
        out.Put("v ", 2);
        // A Viewpoint scene's y axis is the model's z axis, and its z the
        // model's y (the scene's positions are written the same way).
        out.Number(pattern, o.x, kept.get());
        out.Put(" ", 1);
        out.Number(pattern, o.z, kept.get());
        out.Put(" ", 1);
        out.Number(pattern, companion ? o.y : -o.y, kept.get());
        out.EndLine();
        ++written;
      }
    }
  return written;
}

// Texture coordinates and normals: the distinct entries of each chunk's lists.
void TRwwft::Write_Layer_Lists(uint64_t stream, const std::vector<tag_DXF_DATA*>& meshes) {
  TVexaBase& v = *vexa_;
  auto ok = [&] { return v.lastWriteResult >= 0 && v.errorCount == 0; };
  for (int kind = 0; kind < 2 && ok(); ++kind) {
    if (kind == 0 ? !Mesh_UV(v) : !Mesh_VertexNormals(v)) continue;
    int count = 0;
    bool firstList = true;
    for (tag_DXF_DATA* c : meshes) {
      const tag_CORNER_TEXELS* texels = kind == 0 ? Texels_Of(c) : nullptr;
      if (kind == 0 ? !texels : !HasNormalList(c)) continue;
      if (firstList) Write_BlankLine(stream);
      firstList = false;
      TLineBatch out(v, stream);
      const TIoPart::OutPattern pattern = TIoPart::Take_Out_Pattern(kind == 0 ? v.uvOutFormatStr : v.normOutFormatStr);
      if (kind == 0) {
        // Sorted by u: each u comes many times running, and v values recur.
        std::unique_ptr<TLineBatch::Kept_Number[]> kept;
        if (texels->groups >= (1 << TLineBatch::kKeptBits))
          kept.reset(new TLineBatch::Kept_Number[size_t(1) << TLineBatch::kKeptBits]());
        for (int g = 0; g < texels->groups && ok(); ++g, ++count) {
          out.Put("vt ", 3);
          out.Number(pattern, texels->distinct[g][0], kept.get());
          out.Put(" ", 1);
          out.Number(pattern, texels->distinct[g][1], kept.get());
          out.EndLine();
        }
      } else {
        auto** entries = static_cast<tag_VERTNORM**>(Chunk_Extra(c).vertNormSort);
        for (int g = 0; g < Chunk_Extra(c).vertNormGroups && ok(); ++g, ++count) {
          out.Put("vn ", 3);
          out.Number(pattern, entries[g]->x);
          out.Put(" ", 1);
          out.Number(pattern, entries[g]->z);
          out.Put(" ", 1);
          out.Number(pattern, Mesh_CompanionSave(v) ? entries[g]->y : -entries[g]->y);
          out.EndLine();
        }
      }
    }
    if (count) {
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, kind == 0 ? "# %d texture vertices" : "# %d vertex normals",
                 count);
      Write_WFT_Buffer(stream, 0);
    }
  }
}

namespace {
// The usual chunk: triangles without normals, with or without texture
// numbers, a face at a time without the general loop's choices. Their
// numbers' texts are kept where there are enough faces to pay.
// Vertex and texture numbers are kept apart: they run in different orders.
template <bool textured, class Ok>
int Write_Triangles(TLineBatch& out, tag_DXF_DATA* c, int vertexBase, const tag_CORNER_TEXELS* texels,
                    int texelBase, TLineBatch::Kept_Int* kept, TLineBatch::Kept_Int* keptTexels, Ok ok) {
  const auto faceAt = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  const int first = vertexBase + 1, count = c->vertexCount, texelFirst = texelBase + 1;
  const tag_CORNER_NUMBER* corner = textured ? texels->corners : nullptr;
  const tag_CORNER_NUMBER* const cornersEnd = textured ? texels->corners + texels->count : nullptr;
  static constexpr tag_CORNER_NUMBER kNone[3] = {};
  auto number = [](char* o, int value, TLineBatch::Kept_Int* k) __attribute__((always_inline)) {
    return k ? TLineBatch::Put_Kept_Int(o, value, k) : Put_Int(o, value);
  };
  int faces = 0;
  for (int fi = 0; fi < c->faceCount && ok(); ++fi) {
    const tag_CONNECT* f = faceAt(fi);
    if (!f) break;
    // The texture numbers are taken for every face, written or not.
    const tag_CORNER_NUMBER* t = kNone;
    if (textured && corner + 3 <= cornersEnd) t = corner, corner += 3;
    const int a = f->verts[0], b = f->verts[1], d = f->verts[2];
    if (a < 0 || a >= count || b < 0 || b >= count || d < 0 || d >= count) continue;
    char* o = out.Cursor();
    std::memcpy(o, "f ", 2);
    o = number(o + 2, d + first, kept);
    if (textured) *o = '/', o = number(o + 1, t[2].index + texelFirst, keptTexels);
    *o = ' ';
    o = number(o + 1, b + first, kept);
    if (textured) *o = '/', o = number(o + 1, t[1].index + texelFirst, keptTexels);
    *o = ' ';
    o = number(o + 1, a + first, kept);
    if (textured) *o = '/', o = number(o + 1, t[0].index + texelFirst, keptTexels);
    out.End_Line_At(o);
    ++faces;
  }
  return faces;
}
}  // namespace

// Faces: corners in reverse slot order (a quad from its first corner, so
// that a reader's split from the first corner to the third is the diagonal
// its halves share), numbers from 1 after the running offsets; texture and
// normal numbers are the corners' entries in the chunk's lists, taken in the
// lists' corner order.
void TRwwft::Write_Layer_Faces(uint64_t stream, const std::vector<tag_DXF_DATA*>& meshes, int* vertexOffset) {
  TVexaBase& v = *vexa_;
  auto ok = [&] { return v.lastWriteResult >= 0 && v.errorCount == 0; };
  if (!meshes.empty()) Write_BlankLine(stream);
  int faces = 0;
  std::unique_ptr<TLineBatch::Kept_Int[]> keptInts;
  for (size_t ci = 0; ci < meshes.size() && ok(); ++ci) {
    tag_DXF_DATA* c = meshes[ci];
    const bool quads = Mesh_QuadFace(v) && c->quadCount > 0;
    const tag_CORNER_TEXELS* texels = Mesh_UV(v) ? Texels_Of(c) : nullptr;
    const auto* nl = static_cast<const tag_VERTNORM*>(Chunk_Extra(c).vertNormList);
    const bool tex = texels != nullptr;
    const bool norm = Mesh_VertexNormals(v) && nl && Chunk_Extra(c).vertNormCount > 0;
    int uvPos = 0, nPos = 0;
    TLineBatch out(v, stream);
    if (!quads && !norm) {
      if (!keptInts && c->faceCount >= TLineBatch::kKeptInts)
        keptInts.reset(new TLineBatch::Kept_Int[2 * TLineBatch::kKeptInts]());
      TLineBatch::Kept_Int* const kept = keptInts.get();
      TLineBatch::Kept_Int* const keptTexels = kept ? kept + TLineBatch::kKeptInts : nullptr;
      faces += tex ? Write_Triangles<true>(out, c, *vertexOffset, texels, v.Io().objTexelBase, kept, keptTexels, ok)
                   : Write_Triangles<false>(out, c, *vertexOffset, texels, v.Io().objTexelBase, kept, keptTexels, ok);
      *vertexOffset += c->vertexCount;
      if (tex) v.Io().objTexelBase += texels->groups;
      continue;
    }
    // The loop writes no face record.
    const auto faceAt = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
    for (int fi = 0; fi < c->faceCount && ok(); ++fi) {
      tag_CONNECT* f = faceAt(fi);
      if (!f) break;
      int vi[4] = {f->verts[0], f->verts[1], f->verts[2], f->verts[2]};
      bool quad = false;
      if (quads) {
        if (f->quadPart != 1) continue;  // second halves come with their first
        if (f->quadMate >= 1 && f->quadMate <= c->faceCount)
          if (tag_CONNECT* mate = Get_Connect(c->faces, f->quadMate - 1)) {
            vi[3] = mate->verts[1];
            quad = true;
          }
      }
      int t[4] = {}, n[4] = {};
      if (tex) Take_Corner_Numbers(texels->corners, texels->count, &uvPos, t, quad);
      if (norm) Take_Corner_Numbers(nl, Chunk_Extra(c).vertNormCount, &nPos, n, quad);
      bool valid = true;
      for (int k = 0; k < (quad ? 4 : 3); ++k) valid = valid && vi[k] >= 0 && vi[k] < c->vertexCount;
      if (!valid) continue;
      const bool triangle = !quad || vi[2] == vi[3];
      static constexpr int kTriangleOrder[] = {2, 1, 0}, kQuadOrder[] = {0, 3, 2, 1};
      const int* order = triangle ? kTriangleOrder : kQuadOrder;
      out.Put("f", 1);
      for (int j = 0; j < (triangle ? 3 : 4); ++j) {
        const int k = order[j];
        out.Put(" ", 1);
        out.Int(vi[k] + *vertexOffset + 1);
        if (tex || norm) out.Put("/", 1);
        if (tex) out.Int(t[k] + v.Io().objTexelBase + 1);
        if (norm) {
          out.Put("/", 1);
          out.Int(n[k] + v.Io().objNormalBase + 1);
        }
      }
      out.EndLine();
      ++faces;
    }
    *vertexOffset += c->vertexCount;
    if (tex) v.Io().objTexelBase += texels->groups;
    if (norm) v.Io().objNormalBase += Chunk_Extra(c).vertNormGroups;
  }
  if (faces && ok()) {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# %d faces", faces);
    Write_WFT_Buffer(stream, 0);
  }
}

// Lines as two-corner faces with each corner twice.
void TRwwft::Write_Layer_Lines(uint64_t stream, const std::vector<tag_DXF_DATA*>& lines, int* vertexOffset) {
  TVexaBase& v = *vexa_;
  auto ok = [&] { return v.lastWriteResult >= 0 && v.errorCount == 0; };
  if (!lines.empty()) Write_BlankLine(stream);
  int lineFaces = 0;
  {
    TLineBatch out(v, stream);
    for (tag_DXF_DATA* c : lines) {
      for (int i = 0; i < c->edgeCount && ok(); ++i) {
        tag_EDGE* e = Get_Edge(c->edges, i);
        if (!e) break;
        int a = e->startVertex + *vertexOffset + 1, b = e->endVertex + *vertexOffset + 1;
        out.Put("f ", 2);
        out.Int(a);
        out.Put(" ", 1);
        out.Int(a);
        out.Put(" ", 1);
        out.Int(b);
        out.Put(" ", 1);
        out.Int(b);
        out.EndLine();
        ++lineFaces;
      }
      *vertexOffset += c->vertexCount;
    }
  }
  if (lineFaces && Mesh_UV(v) && !Mesh_QuadFace(v)) {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# %d lines", lineFaces);
    Write_WFT_Buffer(stream, 0);
  }
}

void TRwwft::Write_Layers(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int vertexOffset = 0;
  v.Io().objTexelBase = v.Io().objNormalBase = 0;
  auto ok = [&] { return v.lastWriteResult >= 0 && v.errorCount == 0; };
  const TChunksByLayer byLayer(first);
  for (tag_DXF_LAYER* l = m->firstLayer; l && ok(); l = l->next) {
    if (!l->display) continue;
    std::vector<tag_DXF_DATA*> meshes, lines;
    for (tag_DXF_DATA* c : byLayer.Of(l)) {
      if (c->faces) meshes.push_back(c);
      else if (Mesh_SaveLines(v) && c->edges) lines.push_back(c);
    }
    if (meshes.empty() && lines.empty()) continue;
    Write_BlankLine(stream);
    if (Mesh_ObjGroupName(v)) {
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "g %s", l->outName);
      Write_WFT_Buffer(stream, 0);
      Write_BlankLine(stream);
    }
    if (const int written = Write_Layer_Vertices(stream, meshes, lines)) {
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# %d vertices", written);
      Write_WFT_Buffer(stream, 0);
    }
    Write_Layer_Lists(stream, meshes);
    Write_BlankLine(stream);
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "s off");
    Write_WFT_Buffer(stream, 0);
    Write_BlankLine(stream);
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "usemtl %s", l->outName);
    Write_WFT_Buffer(stream, 0);
    Write_Layer_Faces(stream, meshes, &vertexOffset);
    Write_Layer_Lines(stream, lines, &vertexOffset);
    v.Model().CheckCancelAbort();
  }
}

void TRwwft::Write_WFT_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Mesh_Begin_Write(v, path, first)) return;
  TExportScope out(v);
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  Mesh_OutMsg(v, "Writing Wavefront File");
  out.Prepare(kKindObj, first);
  if (Mesh_QuadFace(v)) {
    bool quads = false;
    for (tag_DXF_DATA* c = m->firstDXF; c && !quads; c = c->next) quads = c->faces && c->quadCount > 0;
    out.Set(Mesh_QuadFace(v), quads ? 1 : 0);
  }
  // The core's per-corner lists number the distinct texture coordinates and
  // normals of each chunk; they follow this format's corner order.
  out.Set(v.exportFileKind, kKindObj);
  if (!m->demActive) {
    if (Mesh_UV(v)) {
      Number_Texels(first);
      out.Release([this] { Free_Texels(); });
    }
    if (Mesh_VertexNormals(v)) v.Model().Alloc_vertNormLists(first);
  }
  const bool plain = !Mesh_CompanionSave(v);
  v.Layers().Set_All_OutName_Layer(
      {.maxLength = 79, .letterStart = true, .capitalFirst = plain, .dashToUnderscore = plain});
  my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "# File produced by %s", v.producerName.c_str());
  Write_WFT_Buffer(stream, 0);
  if (Mesh_WriteMaterialFile(v)) {
    char drive[3], dir[256], base[256], ext[256], mtl[1100];
    my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, base, sizeof base, ext, sizeof ext);
    my_sprintf(mtl, sizeof mtl, "%s%s%s.mtl", drive, dir, base);
    // The save's plan may have given the library another name: a file of
    // its own name was there.
    const std::string library = Planned_Path(v, mtl);
    Write_MTL(library.c_str(), first);
    if (v.Io().MyFileExists(library.c_str())) {
      Write_BlankLine(stream);
      const size_t slash = library.find_last_of('/');
      my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "mtllib %s",
                 library.c_str() + (slash == std::string::npos ? 0 : slash + 1));
      Write_WFT_Buffer(stream, 0);
    }
  }
  if (m->demActive)
    Write_Grid_Body(stream);
  else
    Write_Layers(stream, first);
  if (v.lastWriteResult >= 0 && v.errorCount == 0 && !Mesh_CompanionSave(v))
    my_strcpy(Mesh_SavedFileName(v), 260, path);
  out.Close();
  Mesh_OutMsg(v, ".");
}

void TRwwft::Number_Texels(tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  Free_Texels();
  if (!v.Textures().UV_Lists_Wanted(kKindObj)) return;
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    tag_CORNER_TEXELS texels;
    const int numbered = v.Textures().Number_Corner_Texels(c, kKindObj, &texels);
    if (numbered > 0) {
      texels_.emplace(c, texels);
    } else if (numbered < 0) {
      // As the per-corner lists do: memory short for one chunk leaves none.
      Free_Texels();
      return;
    }
  }
}

void TRwwft::Free_Texels() {
  for (auto& [chunk, texels] : texels_) TTexturesPart::Free_Corner_Texels(&texels);
  texels_.clear();
}

const tag_CORNER_TEXELS* TRwwft::Texels_Of(const tag_DXF_DATA* c) const {
  const auto it = texels_.find(c);
  return it == texels_.end() ? nullptr : &it->second;
}
