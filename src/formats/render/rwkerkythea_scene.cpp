// The scene of a Kerkythea file: the models of the layers with their
// materials, then the cameras and lights of the work area.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/xml_text.h"
#include "formats/kit/layer_chunks.h"
#include "formats/render/renderer_settings.h"
#include "formats/render/rwkerkythea.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "textures/textures_part.h"

namespace {
bool Present(const float* rgb) {
  return std::fabs(rgb[0]) > 0.000001f || std::fabs(rgb[1]) > 0.000001f || std::fabs(rgb[2]) > 0.000001f;
}
bool Has_Corner_Lists(const tag_DXF_DATA* c) {
  const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
  return x.normUvList && x.normUvSort && x.normUvGroups > 0;
}
const char* const kBitmapTail[][3] = {{"Projection", "String", "UV"}, {"Offset X", "Real", "0"}, {"Offset Y", "Real", "0"},
                                      {"Scale X", "Real", "1"},       {"Scale Y", "Real", "1"},   {"Rotation", "Real", "0"}};
}  // namespace

// ---- grid callbacks -------------------------------------------------------------------------

void TRwkerkythea::Write_Kerkythea_Vertex(uint64_t stream, const tag_FVECTOR* p, float u, float w) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !p) return;
  if (callbackUV_) {
    v.Io().FormatOutFloat(numText_[5], 40, v.uvOutFormatStr, u);
    v.Io().FormatOutFloat(numText_[6], 40, v.uvOutFormatStr, 1.0 - w);
    Line(stream, callbackDepth_, "<P xy=\"%s %s\"/>", numText_[5], numText_[6]);
    return;
  }
  v.Io().FormatOutFloat(numText_[5], 40, v.vertOutFormatStr, p->x);
  v.Io().FormatOutFloat(numText_[6], 40, v.vertOutFormatStr, p->y);
  v.Io().FormatOutFloat(numText_[7], 40, v.vertOutFormatStr, p->z);
  Line(stream, callbackDepth_, "<P xyz=\"%s %s %s\"/>", numText_[5], numText_[6], numText_[7]);
}

void TRwkerkythea::Write_Kerkythea_Face(uint64_t stream, const int* corners) {
  if (!vexa_->currentModel->demActive || !corners) return;
  Line(stream, callbackDepth_, "<F ijk=\"%d %d %d\"/>", corners[0], corners[1], corners[2]);
}

void TTerrainFormatsPart::aka_Write_Kerkythea_Vertex(uint64_t stream, tag_FVECTOR* vertex, float u, float v) {
  if (rwkerkythea) rwkerkythea->Write_Kerkythea_Vertex(stream, vertex, u, v);
  else ++core.errorCount;
}

void TTerrainFormatsPart::aka_Write_Kerkythea_Face(uint64_t stream, const int* corners) {
  if (rwkerkythea) rwkerkythea->Write_Kerkythea_Face(stream, corners);
  else ++core.errorCount;
}

// ---- models ---------------------------------------------------------------------------------

void TRwkerkythea::Write_Object(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* chunks, int e) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  if (!layer || !chunks || (!grid && layer->meshFaceTotal == 0)) return;
  const bool lists = writeUV_ || writeNormals_;
  Line(stream, e, "<Object Identifier=\"Triangular Mesh\" Label=\"Triangular Mesh\" Name=\"\" Type=\"Surface\">");
  int64_t points = 0, triangles = 0;
  if (grid) {
    points = v.TerrainFormats().demOutVertexCount;
    triangles = v.TerrainFormats().demOutFaceCount;
  } else {
    For_Layer_Chunks(v, layer, chunks, [&](tag_DXF_DATA* c) {
      if (!c->faces) return;
      points += lists ? Chunk_Extra(c).normUvGroups : c->vertexCount;
      triangles += c->faceCount;
    });
  }
  bool ended = false;
  Line(stream, e + 1, "<Parameter Name=\"Vertex List\" Type=\"Point3D List\" Value=\"%lld\">",
       static_cast<long long>(points));
  if (grid) {
    callbackUV_ = false;
    callbackDepth_ = e + 2;
    v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    For_Layer_Chunks(v, layer, chunks, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c) || ended) return;
      auto** sorted = static_cast<tag_VERTNORMUV**>(Chunk_Extra(c).normUvSort);
      const int n = lists ? Chunk_Extra(c).normUvGroups : c->vertexCount;
      for (int i = 0; i < n && !ended; ++i) {
        tag_FVECTOR p{}, s{};
        if (lists)
          p.x = sorted[i]->x, p.y = sorted[i]->y, p.z = sorted[i]->z;
        else
          p = *Get_Vertex(c->vertexs, i);
        v.Io().Scale_FVector_By_OutFactor(&s, &p);
        v.Io().FormatOutFloat(numText_[5], 40, v.vertOutFormatStr, s.x);
        v.Io().FormatOutFloat(numText_[6], 40, v.vertOutFormatStr, s.y);
        v.Io().FormatOutFloat(numText_[7], 40, v.vertOutFormatStr, s.z);
        Line(stream, e + 2, "<P xyz=\"%s %s %s\"/>", numText_[5], numText_[6], numText_[7]);
        ended = !Check();
      }
    });
  }
  if (ended) return;
  Line(stream, e + 1, "</Parameter>");
  if (writeNormals_) {
    Line(stream, e + 1, "<Parameter Name=\"Normal List\" Type=\"Point3D List\" Value=\"%lld\">",
         static_cast<long long>(points));
    For_Layer_Chunks(v, layer, chunks, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c) || ended) return;
      auto** sorted = static_cast<tag_VERTNORMUV**>(Chunk_Extra(c).normUvSort);
      for (int i = 0; i < Chunk_Extra(c).normUvGroups && !ended; ++i) {
        v.Io().FormatOutFloat(numText_[5], 40, v.normOutFormatStr, sorted[i]->nx);
        v.Io().FormatOutFloat(numText_[6], 40, v.normOutFormatStr, sorted[i]->ny);
        v.Io().FormatOutFloat(numText_[7], 40, v.normOutFormatStr, sorted[i]->nz);
        Line(stream, e + 2, "<P xyz=\"%s %s %s\"/>", numText_[5], numText_[6], numText_[7]);
        ended = !Check();
      }
    });
    if (ended) return;
    Line(stream, e + 1, "</Parameter>");
  }
  Line(stream, e + 1, "<Parameter Name=\"Index List\" Type=\"Triangle Index List\" Value=\"%lld\">",
       static_cast<long long>(triangles));
  if (grid) {
    callbackDepth_ = e + 2;
    v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  } else {
    int64_t base = 0;
    For_Layer_Chunks(v, layer, chunks, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c) || ended) return;
      const auto* corners = static_cast<const tag_VERTNORMUV*>(Chunk_Extra(c).normUvList);
      for (int i = 0; i < c->faceCount && !ended; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        int64_t k[3];
        for (int j = 0; j < 3; ++j) k[j] = (lists ? corners[int64_t(i) * 3 + j].index : f->verts[j]) + base;
        Line(stream, e + 2, "<F ijk=\"%lld %lld %lld\"/>", static_cast<long long>(k[2]), static_cast<long long>(k[1]),
             static_cast<long long>(k[0]));
        ended = !Check();
      }
      base += lists ? Chunk_Extra(c).normUvGroups : c->vertexCount;
    });
    if (ended) return;
  }
  Line(stream, e + 1, "</Parameter>");
  Line(stream, e + 1, "<Parameter Name=\"Smooth\" Type=\"Boolean\" Value=\"%d\"/>", writeNormals_ ? 1 : 0);
  Param(stream, e + 1, "AA Tolerance", "Real", "15");
  Line(stream, e, "</Object>");
}

void TRwkerkythea::Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int e, const char* path) {
  TVexaBase& v = *vexa_;
  if (!layer) return;
  const tag_LAYERDATA& ld = layer->origLD;
  const std::string name = Xml_Escape(layer->outName);
  auto constant = [&](int depth, const char* identifier, const float* rgb) {
    Line(stream, depth, "<Object Identifier=\"%s\" Label=\"Constant Texture\" Name=\"\" Type=\"Texture\">", identifier);
    Color(stream, depth + 1, rgb);
    Line(stream, depth, "</Object>");
  };
  const bool alpha = writeUV_ && v.set.renderer.kerkytheaUsePngAlphaMasks && my_stricmp(ld.textureExt, ".png") == 0;
  char texture[260] = {};
  if (writeUV_)
    v.Textures().Get_Texture_Mask_Output_Filename(path, ld.textureDir, ld.textureName, ld.textureExt, texture, int(sizeof texture),
                                       0);
  const std::string textureName = Xml_Escape(texture);
  auto bitmap = [&](int depth, int smooth, int alphaChannel) {
    Param(stream, depth, "Filename", "String", textureName.c_str());
    for (const auto& row : kBitmapTail) Param(stream, depth, row[0], row[1], row[2]);
    Line(stream, depth, "<Parameter Name=\"Smooth\" Type=\"Boolean\" Value=\"%d\"/>", smooth);
    Param(stream, depth, "Inverted", "Boolean", "0");
    Line(stream, depth, "<Parameter Name=\"Alpha Channel\" Type=\"Boolean\" Value=\"%d\"/>", alphaChannel);
  };
  Line(stream, e, "<Object Identifier=\"%s\" Label=\"Whitted Material\" Name=\"%s\" Type=\"Material\">", name.c_str(),
       name.c_str());
  if (Present(ld.ambientRGB)) constant(e + 1, "./Ambient/Constant Texture", ld.ambientRGB);
  const int smooth = alpha ? 0 : writeNormals_ ? 1 : 0;
  if (writeUV_ && v.set.out.whiteBaseOut) {
    Line(stream, e + 1, "<Object Identifier=\"./Diffuse/Bitmap Texture\" Label=\"Bitmap Texture\" Name=\"\" Type=\"Texture\">");
    bitmap(e + 2, smooth, 0);
    Line(stream, e + 1, "</Object>");
  } else if (writeUV_) {
    Line(stream, e + 1,
         "<Object Identifier=\"./Diffuse/Weighted Texture\" Label=\"Weighted Texture\" Name=\"\" Type=\"Texture\">");
    Line(stream, e + 2, "<Object Identifier=\"Bitmap Texture\" Label=\"Bitmap Texture\" Name=\"\" Type=\"Texture\">");
    bitmap(e + 3, smooth, 0);
    Line(stream, e + 2, "</Object>");
    constant(e + 2, "Constant Texture", ld.diffuseRGB);
    Param(stream, e + 2, "Weight #0", "Real", "1");
    Param(stream, e + 2, "Weight #1", "Real", "1");
    Line(stream, e + 1, "</Object>");
  } else {
    constant(e + 1, "./Diffuse/Constant Texture", ld.diffuseRGB);
  }
  if (Present(ld.specularRGB)) constant(e + 1, "./Specular/Constant Texture", ld.specularRGB);
  if (Present(ld.transparencyRGB)) constant(e + 1, "./Refraction/Constant Texture", ld.transparencyRGB);
  v.Io().FormatOutFloat(numText_[1], 40, v.attrOutFormatStr, 128.0 * ld.shininess);
  Line(stream, e + 1, "<Parameter Name=\"Shininess\" Type=\"Real\" Value=\"%s\"/>", numText_[1]);
  static const char* const kTail[][3] = {
      {"Transmitted Shininess", "Real", "128"},     {"Index of Refraction", "Real", "1"},
      {"Specular Sampling", "Boolean", "0"},        {"Transmitted Sampling", "Boolean", "0"},
      {"Specular Attenuation", "String", "Cosine"}, {"Transmitted Attenuation", "String", "Cosine"}};
  for (const auto& row : kTail) Param(stream, e + 1, row[0], row[1], row[2]);
  Line(stream, e, "</Object>");
  if (alpha) {
    Line(stream, e, "<Object Identifier=\"Alpha Mapping\" Label=\"Alpha Mapping\" Name=\"\" Type=\"Acceptance Modifier\">");
    Line(stream, e + 1, "<Object Identifier=\"./Texture/Bitmap Texture\" Label=\"Bitmap Texture\" Name=\"\" Type=\"Texture\">");
    bitmap(e + 2, 0, 1);
    Line(stream, e + 1, "</Object>");
    Param(stream, e + 1, "Threshold", "Real", "0.5");
    Line(stream, e, "</Object>");
  }
  if (v.set.renderer.kerkytheaUseRadiance && Present(ld.emissiveRGB)) {
    Line(stream, e, "<Object Identifier=\"Diffuse Light\" Label=\"Diffuse Light\" Name=\"\" Type=\"Emittance\">");
    constant(e + 1, "./Radiance/Constant Texture", ld.emissiveRGB);
    Param(stream, e + 1, "Attenuation", "String", "Inverse Square");
    Line(stream, e + 1, "<Parameter Name=\"Emitter\" Type=\"Boolean\" Value=\"%d\"/>", v.set.renderer.kerkytheaRadianceAsEmitter ? 1 : 0);
    Param(stream, e + 1, "Front Side", "Boolean", "1");
    Param(stream, e + 1, "Back Side", "Boolean", "1");
    Param(stream, e + 1, "Power", "Real", "1");
    Param(stream, e + 1, "Efficiency", "Real", "1");
    Param(stream, e + 1, "Unit", "String", "Watts/sr/m2");
    Line(stream, e, "</Object>");
  }
}

// False when a failed write ended the walk of the models.
bool TRwkerkythea::Write_Model(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* chunks, int d, const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  writeNormals_ = !grid && v.set.out.vertexNormalsOut;
  writeUV_ = grid ? v.set.out.uvOut && layer->origLD.textureName[0]
                  : v.set.out.uvOut && layer->hasTexels && layer->origLD.textureName[0];
  if (!grid && (writeUV_ || writeNormals_)) {
    bool missing = false;
    For_Layer_Chunks(v, layer, chunks, [&](tag_DXF_DATA* c) { missing = missing || (Is_Mesh(c) && !Has_Corner_Lists(c)); });
    if (missing) writeUV_ = writeNormals_ = false;
  }
  const std::string name = Xml_Escape(layer->outName);
  Line(stream, d, "<Object Identifier=\"./Models/%s\" Label=\"Default Model\" Name=\"%s\" Type=\"Model\">", name.c_str(),
       name.c_str());
  Write_Object(stream, layer, chunks, d + 1);
  Write_Material(stream, layer, d + 1, path);
  int64_t mapPoints = 0;
  if (writeUV_) {
    if (grid) mapPoints = v.TerrainFormats().demOutVertexCount;
    else
      For_Layer_Chunks(v, layer, chunks, [&](tag_DXF_DATA* c) {
        if (c->faces) mapPoints += Chunk_Extra(c).normUvGroups;
      });
  }
  Line(stream, d + 1, "<Parameter Name=\"Map Channel\" Type=\"Point2D List\" Value=\"%lld\">",
       static_cast<long long>(mapPoints));
  if (writeUV_) {
    if (grid) {
      callbackUV_ = true;
      callbackDepth_ = d + 2;
      v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
      callbackUV_ = false;
      if (!Check()) return false;
    } else {
      bool ended = false;
      For_Layer_Chunks(v, layer, chunks, [&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c) || ended) return;
        auto** sorted = static_cast<tag_VERTNORMUV**>(Chunk_Extra(c).normUvSort);
        for (int i = 0; i < Chunk_Extra(c).normUvGroups && !ended; ++i) {
          v.Io().FormatOutFloat(numText_[5], 40, v.uvOutFormatStr, sorted[i]->u);
          v.Io().FormatOutFloat(numText_[6], 40, v.uvOutFormatStr, sorted[i]->v);
          Line(stream, d + 2, "<P xy=\"%s %s\"/>", numText_[5], numText_[6]);
          ended = !Check();
        }
      });
      if (ended) return false;
    }
  }
  Line(stream, d + 1, "</Parameter>");
  static const char* const kSwitches[][3] = {
      {"Frame", "Transform", "1 0 0 0 0 1 0 0 0 0 1 0 "}, {"Enabled", "Boolean", "1"},
      {"Visible", "Boolean", "1"},          {"Shadow Caster", "Boolean", "1"},
      {"Shadow Receiver", "Boolean", "1"},  {"Caustics Transmitter", "Boolean", "1"},
      {"Caustics Receiver", "Boolean", "1"}, {"Exit Blocker", "Boolean", "0"}};
  for (const auto& row : kSwitches) Param(stream, d + 1, row[0], row[1], row[2]);
  Line(stream, d, "</Object>");
  return true;
}

void TRwkerkythea::Do_Objects(uint64_t stream, tag_DXF_DATA* chunks, int depth, const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!chunks) return;
  if (m->demActive) {
    if (m->currentGrid && m->currentGrid->proxyLayer) Write_Model(stream, m->currentGrid->proxyLayer, chunks, depth, path);
    return;
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display && l->meshFaceTotal != 0 && !Write_Model(stream, l, chunks, depth, path)) return;
}
