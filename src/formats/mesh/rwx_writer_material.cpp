// RWX writer: the running material state. A script keeps a material in force
// until a statement changes it, so each layer writes only the values that
// differ from what was written last, starting every clump from the defaults.
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/mesh/rwrwx.h"
#include "io/io_part.h"
#include "model/mystring.h"

namespace {
enum { kRed, kGreen, kBlue, kAmbient, kDiffuse, kSpecular, kOpacity, kGeometry, kLight, kTexts };

const char* Geometry_Sampling(int value) {
  return value == 0 ? "GeometrySampling PointCloud" : value == 1 ? "GeometrySampling Wireframe" : "GeometrySampling Solid";
}
const char* Light_Sampling(int value) { return value == 0 ? "LightSampling Facet" : "LightSampling Vertex"; }

void Texture_Modes(char* out, size_t size, int modes) {
  my_strcpy(out, size, "TextureModes");
  if (modes & 2) my_strcat(out, size, " Foreshorten");
  if (modes & 1) my_strcat(out, size, " Lit");
  if (modes & 4) my_strcat(out, size, " Filter");
  if (!(modes & 7)) my_strcat(out, size, " NULL");
}

void Fill_Texts(TVexaBase& v, char (*texts)[40], const float* rgb, float ambient, float diffuse, float specular,
                float opacity, int geometry, int light) {
  const char* pattern = v.attrOutFormatStr;
  for (int k = 0; k < 3; ++k) v.Io().FormatOutFloat(texts[kRed + k], 40, pattern, rgb[k]);
  v.Io().FormatOutFloat(texts[kAmbient], 40, pattern, ambient);
  v.Io().FormatOutFloat(texts[kDiffuse], 40, pattern, diffuse);
  v.Io().FormatOutFloat(texts[kSpecular], 40, pattern, specular);
  v.Io().FormatOutFloat(texts[kOpacity], 40, pattern, opacity);
  my_strcpy(texts[kGeometry], 40, Geometry_Sampling(geometry));
  my_strcpy(texts[kLight], 40, Light_Sampling(light));
}

bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
}  // namespace

bool TRwrwx::Write_Failed() const { return ::Write_Failed(*vexa_); }

bool TRwrwx::NameFlag(int bit) const { return (vexa_->set.mesh.rwxNameFlags & bit) != 0; }

void TRwrwx::Format_outMaterials(const tag_LAYERDATA* ld) {
  if (!ld) return;
  Fill_Texts(*vexa_, curText_, ld->colorRGB, ld->ambient1, ld->diffuse1, ld->specular1, 1.0f - ld->transparency1,
             ld->geometrySampling, ld->smooth);
}

void TRwrwx::Format_lastMaterials() {
  const Material& d = outDefault_;
  Fill_Texts(*vexa_, lastText_, d.rgb, d.ambient, d.diffuse, d.specular, d.opacity, d.geometrySampling,
             d.lightSampling);
  my_strcpy(lastTexture_, sizeof lastTexture_, defaultTexture_);
  my_strcpy(lastTexModes_, sizeof lastTexModes_, defaultTexModes_);
  lastMaterialMode_ = d.materialMode;
}

void TRwrwx::Set_outDefaultMaterial(uint64_t stream, int level) {
  TVexaBase& v = *vexa_;
  defaultTexture_[0] = defaultTexModes_[0] = lastTexture_[0] = lastTexModes_[0] = 0;
  outDefault_ = Material{};
  my_strcpy(defaultTexture_, sizeof defaultTexture_, "Texture NULL");
  Texture_Modes(defaultTexModes_, sizeof defaultTexModes_, outDefault_.textureModes);

  if (v.set.mesh.rwxGlobalAttributes) {
    const tag_LAYERDATA& g = v.defaultLayerPrefs[0];
    char global[kTexts][40];
    Fill_Texts(v, global, g.colorRGB, g.ambient1, g.diffuse1, g.specular1, 1.0f - g.transparency1, g.geometrySampling,
               g.smooth);
    // How many layers that are on share each global value.
    int count[kTexts] = {};
    int modesCount = 0;
    for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
      if (!l->display) continue;
      Format_outMaterials(&l->origLD);
      if (Same(curText_[kRed], global[kRed]) && Same(curText_[kGreen], global[kGreen]) &&
          Same(curText_[kBlue], global[kBlue]))
        ++count[kRed];
      for (int k = kAmbient; k < kTexts; ++k)
        if (Same(curText_[k], global[k])) ++count[k];
      if (l->origLD.textureModes == g.textureModes) ++modesCount;
    }
    Format_lastMaterials();
    std::memcpy(curText_, global, sizeof global);

    char t[200];
    auto write = [&](const char* text) {
      my_strcpy(v.lineBuffer, sizeof v.lineBuffer, text);
      Write_Buffer(stream, level);
      return !Write_Failed();
    };
    // All three components must differ: a colour sharing a component with
    // the default is left to the layers.
    if (!Same(curText_[kRed], lastText_[kRed]) && !Same(curText_[kGreen], lastText_[kGreen]) &&
        !Same(curText_[kBlue], lastText_[kBlue]) && count[kRed] > 0) {
      my_sprintf(t, sizeof t, "Color %s %s %s", curText_[kRed], curText_[kGreen], curText_[kBlue]);
      if (!write(t)) return;
      for (int k = 0; k < 3; ++k) outDefault_.rgb[k] = g.colorRGB[k];
    }
    const bool da = !Same(curText_[kAmbient], lastText_[kAmbient]);
    const bool dd = !Same(curText_[kDiffuse], lastText_[kDiffuse]);
    const bool ds = !Same(curText_[kSpecular], lastText_[kSpecular]);
    if (da || dd || ds) {
      if (da && dd && ds && count[kAmbient] > 0 && count[kDiffuse] > 0 && count[kSpecular] > 0) {
        my_sprintf(t, sizeof t, "Surface %s %s %s", curText_[kAmbient], curText_[kDiffuse], curText_[kSpecular]);
        if (!write(t)) return;
        outDefault_.ambient = g.ambient1;
        outDefault_.diffuse = g.diffuse1;
        outDefault_.specular = g.specular1;
      } else {
        if (da && count[kAmbient] > 0) {
          my_sprintf(t, sizeof t, "Ambient %s", curText_[kAmbient]);
          if (!write(t)) return;
          outDefault_.ambient = g.ambient1;
        }
        if (dd && count[kDiffuse] > 0) {
          my_sprintf(t, sizeof t, "Diffuse %s", curText_[kDiffuse]);
          if (!write(t)) return;
          outDefault_.diffuse = g.diffuse1;
        }
        if (ds && count[kSpecular] > 0) {
          my_sprintf(t, sizeof t, "Specular %s", curText_[kSpecular]);
          if (!write(t)) return;
          outDefault_.specular = g.specular1;
        }
      }
    }
    if (!Same(curText_[kOpacity], lastText_[kOpacity]) && count[kOpacity] > 0) {
      my_sprintf(t, sizeof t, "Opacity %s", curText_[kOpacity]);
      if (!write(t)) return;
      outDefault_.opacity = 1.0f - g.transparency1;
    }
    if (!Same(curText_[kLight], lastText_[kLight]) && count[kLight] > 0) {
      if (!write(curText_[kLight])) return;
      outDefault_.lightSampling = g.smooth ? 1 : 0;
    }
    if (!Same(curText_[kGeometry], lastText_[kGeometry]) && count[kGeometry] > 0) {
      if (!write(curText_[kGeometry])) return;
      outDefault_.geometrySampling = g.geometrySampling;
    }
    if (g.textureModes != outDefault_.textureModes && modesCount > 0) {
      outDefault_.textureModes = g.textureModes;
      Texture_Modes(defaultTexModes_, sizeof defaultTexModes_, outDefault_.textureModes);
      if (!write(defaultTexModes_)) return;
    }
    if (v.set.out.doubleSidedOut && !write("AddMaterialMode Double")) return;
  }
  Format_lastMaterials();
}

void TRwrwx::Set_prelightFlag(tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  v.Io().rwxPrelightPending = 0;
  if (!layer || !v.set.mesh.rwxPrelight) return;
  const float* e = layer->origLD.emissiveRGB;
  if (e[0] > 0.00001f || e[1] > 0.00001f || e[2] > 0.00001f) {
    v.Io().rwxPrelightPending = 1;
    for (int k = 0; k < 3; ++k) v.Io().FormatOutFloat(v.Io().rwxPrelightText[k], 40, v.attrOutFormatStr, e[k]);
  } else if (v.set.mesh.rwxOutputMode == 1 &&
             (lastEmissive_[0] > 0.00001f || lastEmissive_[1] > 0.00001f || lastEmissive_[2] > 0.00001f)) {
    // The previous layer's glow stays in force on this one unless reset.
    v.Io().rwxPrelightPending = 1;
    for (int k = 0; k < 3; ++k) v.Io().FormatOutFloat(v.Io().rwxPrelightText[k], 40, v.attrOutFormatStr, 0.0);
  }
  for (int k = 0; k < 3; ++k) lastEmissive_[k] = e[k];
}

void TRwrwx::Write_RWX_Material(uint64_t stream, int firstWritten, tag_DXF_LAYER* layer, int level) {
  TVexaBase& v = *vexa_;
  if (!layer) return;
  const tag_LAYERDATA& ld = layer->origLD;
  Format_outMaterials(&ld);
  char t[200];
  auto write = [&](const char* text) {
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, text);
    Write_Buffer(stream, level);
  };
  const bool noTexBegin = NameFlag(kNoTexBegin) || noTexBeginForced_;
  if (!v.set.out.avatarOut && v.set.mesh.rwxOutputMode == 1 && !NameFlag(kNoLayerName) && (!ld.textureName[0] || noTexBegin)) {
    my_sprintf(t, sizeof t, v.set.mesh.forWorldsPlayer ? "#%s" : "#Layer: %s", layer->outName);
    write(t);
  }
  if (firstWritten == 0) Format_lastMaterials();
  if (v.set.out.avatarOut && v.set.mesh.forWorldsPlayer) {
    // These three are always written for that player.
    for (int k : {kRed, kGreen, kBlue, kAmbient, kDiffuse}) v.Io().FormatOutFloat(lastText_[k], 40, v.attrOutFormatStr, -1.0);
  }
  const bool da = !Same(curText_[kAmbient], lastText_[kAmbient]);
  const bool dd = !Same(curText_[kDiffuse], lastText_[kDiffuse]);
  const bool ds = !Same(curText_[kSpecular], lastText_[kSpecular]);
  if (da && dd && ds) {
    my_sprintf(t, sizeof t, "Surface %s %s %s", curText_[kAmbient], curText_[kDiffuse], curText_[kSpecular]);
    write(t);
  } else {
    const char* names[3] = {"Ambient %s", "Diffuse %s", "Specular %s"};
    const bool differs[3] = {da, dd, ds};
    for (int k = 0; k < 3; ++k)
      if (differs[k]) {
        my_sprintf(t, sizeof t, names[k], curText_[kAmbient + k]);
        write(t);
      }
  }
  for (int k = kAmbient; k <= kSpecular; ++k) my_strcpy(lastText_[k], 40, curText_[k]);
  if (!Same(curText_[kRed], lastText_[kRed]) || !Same(curText_[kGreen], lastText_[kGreen]) ||
      !Same(curText_[kBlue], lastText_[kBlue])) {
    my_sprintf(t, sizeof t, "Color %s %s %s", curText_[kRed], curText_[kGreen], curText_[kBlue]);
    write(t);
    for (int k = kRed; k <= kBlue; ++k) my_strcpy(lastText_[k], 40, curText_[k]);
  }
  if (!Same(curText_[kOpacity], lastText_[kOpacity])) {
    my_sprintf(t, sizeof t, "Opacity %s", curText_[kOpacity]);
    write(t);
    my_strcpy(lastText_[kOpacity], 40, curText_[kOpacity]);
  }
  for (int k : {kLight, kGeometry})
    if (!Same(curText_[k], lastText_[k])) {
      write(curText_[k]);
      my_strcpy(lastText_[k], 40, curText_[k]);
    }
  if (!(v.set.mesh.rwxGlobalAttributes && v.set.out.doubleSidedOut)) {
    const int mode = v.set.out.doubleSidedOut || ld.twoSided ? 1 : 0;
    if (mode != lastMaterialMode_) {
      write(mode ? "AddMaterialMode Double" : "RemoveMaterialMode Double");
      lastMaterialMode_ = mode;
    }
  }
}

void TRwrwx::Write_RWX_Texture(uint64_t stream, tag_DXF_LAYER* layer, int level) {
  TVexaBase& v = *vexa_;
  if (!layer) return;
  const tag_LAYERDATA& ld = layer->origLD;
  char t[800];
  if (!ld.textureName[0]) {
    my_strcpy(t, sizeof t, "Texture NULL");
  } else if (!ld.maskName[0]) {
    my_sprintf(t, sizeof t, "Texture %s%s", ld.textureName, v.set.mesh.rwxTextureExtension ? ld.textureExt : "");
  } else if (v.set.mesh.rwxTextureExtension) {
    my_sprintf(t, sizeof t, "Texture %s%s mask %s%s", ld.textureName, ld.textureExt, ld.maskName, ld.maskExt);
  } else {
    my_sprintf(t, sizeof t, "Texture %s mask %s", ld.textureName, ld.maskName);
  }
  if (!lastTexture_[0] || my_stricmp(lastTexture_, t) != 0) {
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, t);
    Write_Buffer(stream, level);
    my_strcpy(lastTexture_, sizeof lastTexture_, t);
  }
  Texture_Modes(t, sizeof t, ld.textureModes);
  if (!lastTexModes_[0] || my_stricmp(lastTexModes_, t) != 0) {
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, t);
    Write_Buffer(stream, level);
    my_strcpy(lastTexModes_, sizeof lastTexModes_, t);
  }
}

void TRwrwx::Write_TexBegin(uint64_t stream, tag_DXF_LAYER* layer, int bracket, int level) {
  TVexaBase& v = *vexa_;
  if (!layer) return;
  if (v.set.mesh.rwxOutputMode != 1) Write_RWX_Texture(stream, layer, level);
  if (bracket && !NameFlag(kNoTexBegin) && !oneObjectFlag_) {
    char t[200];
    my_sprintf(t, sizeof t, "#texbegin %s", layer->outName);
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, t);
    Write_Buffer(stream, 0);
  }
}

void TRwrwx::Write_TexEnd(uint64_t stream, tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  if (!layer || NameFlag(kNoTexBegin) || oneObjectFlag_) return;
  char t[200];
  my_sprintf(t, sizeof t, "#texend %s", layer->outName);
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, t);
  Write_Buffer(stream, 0);
}

void TIoPart::aka_Write_RWX_Material(uint64_t stream, int firstWritten, tag_DXF_LAYER* layer, int level) {
  if (rwrwx) rwrwx->Write_RWX_Material(stream, firstWritten, layer, level);
}

void TIoPart::aka_Write_RWX_Texture(uint64_t stream, tag_DXF_LAYER* layer, int level) {
  if (rwrwx) rwrwx->Write_RWX_Texture(stream, layer, level);
}
