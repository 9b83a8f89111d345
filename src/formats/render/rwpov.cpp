/*
 * Turns the meshes of the current model into the text of a POV-Ray scene. Write_POV_File is the
 * way in: it picks the layers, opens the output, writes the header and the optional scene set-up,
 * then hands each layer to the grid writer or the chunk writer, and both finish with
 * Write_Texture. Numbers are formatted into the shared number_ slots and printed by Line, so a
 * slot has to be printed before it is filled again. The loops ask Failed() and stop producing
 * lines after a failed write. The caller learns the outcome from errorCount in the core object.
 */
#include "formats/render/rwpov.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/render/renderer_settings.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

TRwpov* rwpov = nullptr;

namespace {
// Scene-language strings end at '"' and take '\' as an escape; a line break
// would end a "//" comment. Outside text never changes what the scene does.
std::string Pov_Text(const char* text, bool quoted) {
  std::string out;
  for (; text && *text; ++text) {
    const char c = *text;
    // Each break character gives a space of its own, so a name with a carriage return and a line
    // feed in it gets two spaces and stays on one line.
    if (c == '\r' || c == '\n') {
      out += ' ';
    } else if (quoted && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// The image_map type of a texture extension.
const char* Image_Type(const char* ext) {
  static const struct {
    const char* ext;
    const char* type;
  } kTypes[] = {{".gif", "gif"},   {".tga", "tga"},   {".iff", "iff"},  {".ppm", "ppm"},  {".pgm", "pgm"},
                {".png", "png"},   {".jpeg", "jpeg"}, {".jpg", "jpeg"}, {".tiff", "tiff"}, {".tif", "tiff"},
                {".bmp", "bmp"}};
  for (const auto& t : kTypes)
    if (ext && my_stricmp(ext, t.ext) == 0) return t.type;
  // POV-Ray uses sys for the picture format of the platform; an unknown or null extension ends up
  // here.
  return "sys";
}

// The list has an entry for each face corner, the sorted array one for each distinct normal. The
// writer needs both: the vectors come from the sorted array, the indices from the list.
bool Has_Normal_List(const tag_DXF_DATA* c) {
  const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
  return x.vertNormList && x.vertNormSort && x.vertNormGroups > 0;
}
bool Has_Uv_List(const tag_DXF_DATA* c) {
  const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
  return x.uvList && x.uvListSort && x.uvListGroups > 0;
}
}  // namespace

bool TRwpov::Failed() const { return Write_Failed(*vexa_); }

int64_t TRwpov::Write_POV_Buffer(uint64_t stream, int indent) { return vexa_->Io().Write_Text_Buffer(stream, indent, 1, 1); }

void TRwpov::Write_BlankLine(uint64_t stream) {
  // Emptied first, or text left in the shared buffer from the last line would be written again.
  vexa_->lineBuffer[0] = 0;
  Write_POV_Buffer(stream, 0);
}

// Writes one texture coordinate pair of the grid as an entry of a uv_vectors list. Without an
// active grid or without a pair it writes nothing, and the entry count printed before the list
// would then be too high.
void TRwpov::Write_POV_UV_From_DEM(uint64_t stream, const float* uv) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !uv) return;
  v.Io().FormatOutFloat(number_[7], 40, v.uvOutFormatStr, uv[0]);
  v.Io().FormatOutFloat(number_[8], 40, v.uvOutFormatStr, uv[1]);
  Line(stream, 2, "<%s, %s>,", number_[7], number_[8]);
}

// Lets the terrain code reach the POV writer through the global object. If that is not set, the
// error count goes up, so the save cannot pass as complete.
void TTerrainFormatsPart::aka_Write_POV_UV_From_DEM(uint64_t stream, const float* uv) {
  if (rwpov) rwpov->Write_POV_UV_From_DEM(stream, uv);
  else ++core.errorCount;
}

// Camera, lights and background framing the work area's bounding box.
void TRwpov::Write_Scene(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  const double* s = v.outputScale;
  // c is the centre of the box and size its extent, both in output units. With a minimum of 10, a
  // maximum of 30, a drawing centre of 5 and a scale of 2, c is 2 * (20 - 5) = 30 and size is 2 *
  // 20 = 40.
  double c[3], size[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = s[i] * ((m->modelMin[i] + m->modelMax[i]) / 2 - m->drawingCentre[i]);
    size[i] = s[i] * (m->modelMax[i] - m->modelMin[i]);
  }
  const double W = size[0], D = size[1], H = size[2];
  // A grid is seen from the middle and a full height above its centre; other models from half a
  // width to the side and a quarter of the height above.
  const double camX = grid ? c[0] : c[0] + W / 2;
  const double camH = grid ? c[2] + H : c[2] + H / 4;
  // The distance follows the larger of height and depth; the width plays no part. With a centre of
  // 0, H = 10 and D = 30 the camera stands at -60.
  const double camD = c[1] - 2 * std::max(H, D);
  // Returns a pointer into number_, so the calls inside one Line must use different slots; the
  // compiler may evaluate them in any order.
  auto num = [&](int slot, double value) {
    v.Io().FormatOutFloat(number_[slot], 40, v.vertOutFormatStr, value);
    return number_[slot];
  };
  Line(stream, 0, "global_settings { assumed_gamma 2.2 }");
  Write_BlankLine(stream);
  Line(stream, 0, "camera {");
  // Height goes second and depth third, because y is the upward axis in a POV-Ray scene by
  // convention.
  Line(stream, 1, "location <%s, %s, %s>", num(4, camX), num(5, camH), num(6, camD));
  Line(stream, 1, "look_at <%s, %s, %s>", num(4, c[0]), num(5, c[2]), num(6, c[1]));
  Line(stream, 0, "}");
  Write_BlankLine(stream);
  Line(stream, 0, "light_source { <%s, %s, %s> color rgb<1, 1, 1> }", num(4, c[0]), num(5, c[2] + 2 * H),
       num(6, camD - 3 * H));
  Write_BlankLine(stream);
  Line(stream, 0, "light_source {");
  Line(stream, 1, "<%s, %s, %s>", num(4, c[0]), num(5, c[2]), num(6, 2 * camD));
  Line(stream, 1, "color rgb<1, 1, 1>");
  Line(stream, 1, "spotlight");
  Line(stream, 1, "radius 150");
  Line(stream, 1, "falloff 20");
  Line(stream, 1, "tightness 10");
  Line(stream, 1, "point_at <%s, %s, %s>", num(4, c[0]), num(5, c[2]), num(6, c[1]));
  Line(stream, 0, "}");
  Write_BlankLine(stream);
  const uint8_t* bg = v.colorMap[grid ? 257 : 256];
  for (int i = 0; i < 3; ++i)
    v.Io().FormatOutFloat(number_[1 + i], 40, v.attrOutFormatStr, my_change_256_int_to_float(bg[i]));
  Line(stream, 0, "background { color rgb<%s, %s, %s> }", number_[1], number_[2], number_[3]);
  Write_BlankLine(stream);
}

// Writes the texture block inside a layer's mesh2, so it has to run before the closing brace. The
// callers pass image as true only if they have also written uv_vectors, which uv_mapping needs.
void TRwpov::Write_Texture(uint64_t stream, tag_DXF_LAYER* layer, bool image) {
  TVexaBase& v = *vexa_;
  const tag_LAYERDATA& ld = layer->origLD;
  Line(stream, 1, "texture {");
  // POV-Ray gives up on the whole scene over a picture it cannot open: a
  // picture that is not there leaves the layer its colour.
  const std::string picture = std::string(ld.textureDir) + ld.textureName + ld.textureExt;
  if (image && !v.Io().MyFileExists(picture.c_str())) image = false;
  if (image) {
    // The picture's file with its extension, named from the scene's folder.
    char file[260];
    v.Textures().Get_Texture_Mask_Output_Filename(path_, ld.textureDir, ld.textureName, ld.textureExt, file, sizeof file, 0);
    Line(stream, 2, "pigment { uv_mapping image_map { %s \"%s\" } }", Image_Type(ld.textureExt),
         Pov_Text(file, true).c_str());
  } else {
    for (int i = 0; i < 3; ++i) v.Io().FormatOutFloat(number_[1 + i], 40, v.attrOutFormatStr, ld.diffuseRGB[i]);
    // The fourth part of rgbt is the transmitted light; a layer with 0 there gets a plain rgb
    // colour.
    if (ld.transparency1 > 0) {
      v.Io().FormatOutFloat(number_[0], 40, v.attrOutFormatStr, ld.transparency1);
      Line(stream, 2, "pigment { color rgbt<%s, %s, %s, %s> }", number_[1], number_[2], number_[3], number_[0]);
    } else {
      Line(stream, 2, "pigment { color rgb<%s, %s, %s> }", number_[1], number_[2], number_[3]);
    }
  }
  // The colour slots can be filled again here, since the pigment line has already been printed.
  for (int i = 0; i < 3; ++i) v.Io().FormatOutFloat(number_[1 + i], 40, v.attrOutFormatStr, ld.ambientRGB[i]);
  Line(stream, 2, "finish { ambient rgb<%s, %s, %s> diffuse 0.5 }", number_[1], number_[2], number_[3]);
  Line(stream, 1, "}");
  Write_BlankLine(stream);
}

// Merges the mesh chunks of a layer into one mesh2. Each section begins with its count, so a first
// pass adds up the totals before anything is written, and the later passes have to visit the same
// chunks in the same order.
void TRwpov::Write_Layer_Mesh(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  int64_t vertices = 0, faces = 0, normals = 0, uvs = 0;
  int chunks = 0, withNormals = 0, withUvs = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh(c)) return;
    ++chunks;
    vertices += c->vertexCount;
    faces += c->faceCount;
    if (v.set.out.vertexNormalsOut && Has_Normal_List(c)) ++withNormals, normals += Chunk_Extra(c).vertNormGroups;
    if (v.set.out.uvOut && Has_Uv_List(c)) ++withUvs, uvs += Chunk_Extra(c).uvListGroups;
  });
  // Normals and texture coordinates are all or nothing, because every face needs an entry in the
  // index section. If two of three chunks have normals, withNormals is 2, chunks is 3, and the
  // layer is written without normals.
  const bool writeNormals = chunks > 0 && withNormals == chunks;
  const bool writeUvs = chunks > 0 && withUvs == chunks;
  Line(stream, 0, "// Layer: %s", Pov_Text(layer->name, false).c_str());
  Line(stream, 0, "//");
  Line(stream, 0, "mesh2 {");
  Line(stream, 1, "vertex_vectors {");
  Line(stream, 2, "%lld", static_cast<long long>(vertices));
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (Is_Mesh(c) && !Failed()) v.Io().WritePoints(stream, c, 0, 0);
  });
  Line(stream, 1, "}");
  if (writeNormals) {
    Line(stream, 1, "normal_vectors {");
    Line(stream, 2, "%lld", static_cast<long long>(normals));
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      auto** sorted = static_cast<tag_VERTNORM**>(Chunk_Extra(c).vertNormSort);
      for (int g = 0; g < Chunk_Extra(c).vertNormGroups && !Failed(); ++g) {
        v.Io().FormatOutFloat(number_[4], 40, v.normOutFormatStr, sorted[g]->x);
        // z is printed before y, so the normal has its upward part second, like the camera and
        // light positions.
        v.Io().FormatOutFloat(number_[5], 40, v.normOutFormatStr, sorted[g]->z);
        v.Io().FormatOutFloat(number_[6], 40, v.normOutFormatStr, sorted[g]->y);
        Line(stream, 2, "<%s, %s, %s>,", number_[4], number_[5], number_[6]);
      }
    });
    Line(stream, 1, "}");
  }
  if (writeUvs) {
    Line(stream, 1, "uv_vectors {");
    Line(stream, 2, "%lld", static_cast<long long>(uvs));
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      auto** sorted = static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort);
      for (int g = 0; g < Chunk_Extra(c).uvListGroups && !Failed(); ++g) {
        v.Io().FormatOutFloat(number_[7], 40, v.uvOutFormatStr, sorted[g]->u);
        v.Io().FormatOutFloat(number_[8], 40, v.uvOutFormatStr, sorted[g]->v);
        Line(stream, 2, "<%s, %s>,", number_[7], number_[8]);
      }
    });
    Line(stream, 1, "}");
  }
  Line(stream, 1, "face_indices {");
  Line(stream, 2, "%lld", static_cast<long long>(faces));
  if (!Failed()) v.Io().WriteFaces(stream, first, layer, 0, 0);
  Line(stream, 1, "}");
  // Each chunk's per-corner numbers, offset by the entries of the chunks before it.
  auto indices = [&](const char* title, bool normalList) {
    Line(stream, 1, "%s {", title);
    Line(stream, 2, "%lld", static_cast<long long>(faces));
    int64_t base = 0;
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      const int64_t count = normalList ? Chunk_Extra(c).vertNormCount : Chunk_Extra(c).uvListCount;
      auto corner = [&](int64_t at) {
        return normalList ? static_cast<tag_VERTNORM*>(Chunk_Extra(c).vertNormList)[at].index
                          : static_cast<tag_VERTUV*>(Chunk_Extra(c).uvList)[at].index;
      };
      int64_t at = 0;
      for (int i = 0; i < c->faceCount && !Failed(); ++i) {
        // A face takes the next three corner entries. One past the end of the list still gets a
        // line, pointing at entry 0, so the number of lines agrees with the count printed above.
        if (at + 3 <= count) {
          Line(stream, 2, "<%lld, %lld, %lld>,", static_cast<long long>(corner(at) + base),
               static_cast<long long>(corner(at + 1) + base), static_cast<long long>(corner(at + 2) + base));
          at += 3;
        } else {
          Line(stream, 2, "<0, 0, 0>,");
        }
      }
      // The base grows by distinct vectors, not by corners: if the first chunk wrote 4 normals,
      // index 0 of the second chunk is printed as 4.
      base += normalList ? Chunk_Extra(c).vertNormGroups : Chunk_Extra(c).uvListGroups;
    });
    Line(stream, 1, "}");
  };
  if (writeNormals) indices("normal_indices", true);
  if (writeUvs) indices("uv_indices", false);
  // A picture needs both a texture name and written coordinates; otherwise the layer shows its
  // plain colour.
  Write_Texture(stream, layer, writeUvs && layer->origLD.textureName[0]);
  Line(stream, 0, "}");
  Write_BlankLine(stream);
}

// Writes the terrain grid as a single mesh2. The terrain part supplies both the counts and the
// entries, and a grid gets no normals section.
void TRwpov::Write_Grid_Mesh(uint64_t stream, tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  const bool textured = v.set.out.uvOut && layer->origLD.textureName[0];
  Line(stream, 0, "// Layer: %s", Pov_Text(layer->name, false).c_str());
  Line(stream, 0, "//");
  Line(stream, 0, "mesh2 {");
  Line(stream, 1, "vertex_vectors {");
  Line(stream, 2, "%lld", static_cast<long long>(v.TerrainFormats().demOutVertexCount));
  if (!Failed()) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  Line(stream, 1, "}");
  if (textured) {
    Line(stream, 1, "uv_vectors {");
    Line(stream, 2, "%lld", static_cast<long long>(v.TerrainFormats().demOutVertexCount));
    if (!Failed()) v.TerrainFormats().aka_Write_UVs_From_DEM(stream);
    Line(stream, 1, "}");
  }
  Line(stream, 1, "face_indices {");
  Line(stream, 2, "%lld", static_cast<long long>(v.TerrainFormats().demOutFaceCount));
  if (!Failed()) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  Line(stream, 1, "}");
  if (textured) {
    // Texture coordinates are numbered as the vertices are.
    Line(stream, 1, "uv_indices {");
    Line(stream, 2, "%lld", static_cast<long long>(v.TerrainFormats().demOutFaceCount));
    if (!Failed()) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    Line(stream, 1, "}");
  }
  Write_Texture(stream, layer, textured);
  Line(stream, 0, "}");
  Write_BlankLine(stream);
}

// Runs a whole save. The path must stay valid during the call, because path_ only points to it. An
// empty path or a missing first chunk returns before any state is touched.
void TRwpov::Write_POV_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!path || !*path || !first) return;
  path_ = path;
  tag_OBJECT_DATA* m = v.currentModel;
  // Cleared at the start, because the end of this method judges the save by these values.
  v.lastWriteResult = 0;
  v.errorCount = 0;
  v.lineEnd = "\r\n";
  v.Storage().Get_Layer_Totals(first);
  if (v.errorCount) return;
  // A grid takes precedence: if its layer is known, that is the only layer written.
  tag_DXF_LAYER* gridLayer = m->demActive && m->currentGrid ? m->currentGrid->proxyLayer : nullptr;
  std::vector<tag_DXF_LAYER*> layers;
  if (gridLayer) {
    layers.push_back(gridLayer);
  } else {
    // Hidden layers are left out, and so are layers without a mesh chunk, which would give a mesh2
    // with nothing in it.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!l->display) continue;
      bool mesh = false;
      For_Layer_Chunks(v, l, first, [&](tag_DXF_DATA* c) { mesh = mesh || Is_Mesh(c); });
      if (mesh) layers.push_back(l);
    }
  }
  if (layers.empty()) {
    const std::string text = std::string(path) + "\nNo data for output";
    v.aka_MessageBox(text.c_str(), "Write POV File", MB_ICONINFORMATION);
    ++v.errorCount;  // no file: the save must not look successful
    return;
  }
  // The file names each layer by its own name, in a comment.
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .letterStart = true, .written = false});
  if (gridLayer) v.TerrainFormats().Ask_DEM_Write_Step();

  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKindPov));
  // Set before Prepare runs: a mesh2 face is a triangle, and the index code above takes three
  // corners for each face.
  out.Set(v.set.out.quadFace, 0);
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing POV-Ray 3.5 File");
  out.Prepare(kKindPov, first);
  // The normal and uv sections are written from these lists, so they have to be there before the
  // layer loop starts. A grid does not use them.
  if (!gridLayer) {
    if (v.set.out.uvOut) v.Textures().Alloc_vertexUVLists(first);
    if (v.set.out.vertexNormalsOut) v.Model().Alloc_vertNormLists(first);
  }

  Line(stream, 0, "// File produced by %s", "Vexamorph 3D");
  Write_BlankLine(stream);
  Line(stream, 0, "#version 3.5;");
  Write_BlankLine(stream);
  if (v.set.renderer.povCamera) Write_Scene(stream);
  for (tag_DXF_LAYER* l : layers) {
    if (Failed()) break;
    if (l == gridLayer)
      Write_Grid_Mesh(stream, l);
    else
      Write_Layer_Mesh(stream, l, first);
  }
  // The state is noted before Close and lastWriteResult is looked at again after it, so a failure
  // on either side counts.
  const bool complete = !Failed();
  out.Close();
  if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
  // The model takes the new name only after a full write; a failed save leaves saveName as it was.
  if (complete && v.errorCount == 0) my_strcpy(m->saveName, sizeof m->saveName, path);
  v.Display_OutMsg1(".");
}
