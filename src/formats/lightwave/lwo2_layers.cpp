// The polygon lists of one LWO2 layer become layers of the work area: one
// per surface tag in use, named after the file's layer and the surface, with
// the surface's material; then each list is decoded into their chunks.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/lightwave/lw_material.h"
#include "formats/lightwave/rwlw.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"

// Polygons that no PTAG SURF chunk tags take the first tag, the default
// surface of a file without tags: an untagged list is still geometry.
void TRwlw::Untagged_Lists_To_First_Tag() {
  TVexaBase& v = *vexa_;
  bool pending = false, untagged = false;
  // Covers the lists after the last decoded one up to the newest. Lists without polygons are
  // passed over and do not count as pending.
  for (int i = polsDone_ + 1; i <= polsIndex_; ++i) {
    tag_LWO2_POLS_LIST& list = pols2List_[i];
    if (list.polygonCount <= 0) continue;
    pending = true;
    if (list.ptagSurface) continue;
    list.ptagSurface = v.Storage().Alloc_Counted<uint32_t>(list.polygonCount, "ptagSurface");
    // cloudData is needed only where the list has one-vertex polygons; its absence later means
    // that no point cloud is made.
    if (list.ptagSurface && list.pointPolygonCount)
      list.cloudData = v.Storage().Alloc_Counted<uint32_t>(list.polygonCount, "cloudData");
    if (v.errorCount) return;
    // Tags are 1-based, so 1 stands for tagsList_[0].
    std::fill(list.ptagSurface, list.ptagSurface + list.polygonCount, 1u);
    untagged = true;
  }
  if (!pending) return;
  // A file without tags gets a single entry that points at defaultSurface_, so the steps after
  // this one can rely on a tag list. It is marked in use below.
  if (!tagsList_ || tagsCount_ <= 0) {
    Free_TagsList();
    tagsList_ = v.Storage().Alloc_Counted<tag_LWO2_TAGS_LIST>(1, "tagsList");
    if (!tagsList_) return;
    tagsCount_ = 1;
    tagsList_[0] = {"Default", 0, nullptr, &defaultSurface_};
    untagged = true;
  }
  if (untagged) tagsList_[0].used = 1;
}

// "Object_003" for the third layer the file leaves unnamed.
std::string TRwlw::Unnamed_Layer_Name() {
  char name[96];
  my_sprintf(name, sizeof name, "%s_%03d", vexa_->defaultObjectName[0] ? vexa_->defaultObjectName : "Object",
             unnamedLayerCount_++);
  return name;
}

// Layers made from different tags of one file layer share its item ID and pivot. Null means that
// no layer could be had, and callers must expect it.
tag_DXF_LAYER* TRwlw::Make_Tag_Layer(const std::string& name, int mode) {
  TVexaBase& v = *vexa_;
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(mode, name);
  if (!layer) return nullptr;
  layer->origLD.colorNumber = 7;
  layer->display = layer->used = 1;
  layer->modoItemId = layer_.layerItemId;
  for (int k = 0; k < 3; ++k) layer->position[k] = layer_.pivot[k];
  return layer;
}

void TRwlw::Layer_Material_From_Surface(tag_DXF_LAYER* layer, const tag_LW_SURFDATA* s) {
  TVexaBase& v = *vexa_;
  tag_LAYERDATA* ld = &layer->origLD;
  float rgb[3] = {s->color[0], s->color[1], s->color[2]};
  v.Materials().Set_Layer_Attribute_colorRGB(ld, rgb);
  float glow[3] = {s->luminosity, s->luminosity, s->luminosity};
  v.Materials().Set_Layer_Attribute_emissiveRGB(ld, glow);
  v.Materials().Set_Layer_Attribute_diffuse1(ld, s->diffuse);
  v.Materials().Set_Layer_Attribute_reflection1(ld, s->reflection);
  if (modoFlag) {
    auto product = [](const float colour[3], float amount, float out[3]) {
      // Both factors are capped at 1 before multiplying: colour 0.5 with amount 0.5 gives 0.25,
      // colour 0.8 with amount 2.0 gives 0.8.
      for (int k = 0; k < 3; ++k) out[k] = std::min(colour[k], 1.0f) * std::min(amount, 1.0f);
    };
    float c[3];
    product(s->specularColor, s->specularAmount, c);
    v.Materials().Set_Layer_Attribute_specularRGB(ld, c);
    product(s->transparencyColor, s->transparencyAmount, c);
    v.Materials().Set_Layer_Attribute_transparencyRGB(ld, c);
    product(s->luminousColor, s->luminousIntensity, c);
    // For Modo this replaces the grey emissive colour set from luminosity above, so it has to come
    // later.
    v.Materials().Set_Layer_Attribute_emissiveRGB(ld, c);
  } else {
    v.Materials().Set_Layer_Attribute_specular1(ld, s->specular);
    v.Materials().Set_Layer_Attribute_transparency1(ld, s->transparency);
  }
  ld->glossiness = s->glossiness;
  ld->lwSmoothing = s->smoothAngle > 0 ? 1 : 0;
  if (s->sidedness == 3) ld->twoSided = 1;
  Lw_Set_Refraction(ld, s->refractionIndex);
  auto picture = [](const char* dir, const char* name, const char* ext, char* toDir, char* toName, char* toExt) {
    // The sizes 260, 80 and 256 match the name arrays of tag_LW_SURFDATA. An empty extension
    // becomes ".bmp".
    my_strcpy(toDir, 260, dir);
    my_strcpy(toName, 80, name);
    my_strcpy(toExt, 256, ext[0] ? ext : ".bmp");
  };
  if (s->hasTexture && s->textureName[0])
    picture(s->textureDir, s->textureName, s->textureExt, ld->textureDir, ld->textureName, ld->textureExt);
  if (s->hasTexture && s->maskName[0])
    picture(s->maskDir, s->maskName, s->maskExt, ld->maskDir, ld->maskName, ld->maskExt);
}

void TRwlw::Process_LWO2_LXOB_Data() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount || !m->polyVertexs || !pols2List_ || polsIndex_ < 0 || polsIndex_ >= pols2Count_ ||
      polsIndex_ <= polsDone_ || !pols2List_[polsIndex_].polygonData)
    return;
  // Must come before the tags in use are counted and the map pointers are set, because it can
  // create the tag list and mark its first entry.
  Untagged_Lists_To_First_Tag();
  if (v.errorCount) return;
  Set_SurfData_Map_Pointers();

  // The decoder starts from an empty chain; what it makes goes behind the
  // chunks already there, so the chain stays in file order.
  tag_DXF_DATA* kept = m->firstDXF;
  m->firstDXF = nullptr;
  int used = 0;
  for (int t = 0; t < tagsCount_; ++t) used += tagsList_[t].used ? 1 : 0;
  if (layer_.layerName.empty()) layer_.layerName = Unnamed_Layer_Name();
  char text[200];
  my_sprintf(text, sizeof text, "Processing POLS (polygons) chunk  %d  on layer  %.80s.", polsIndex_ + 1,
             layer_.layerName.c_str());
  v.SetStatusbarText(text);

  if (used == 0) {
    // No polygon names a tag, so one layer takes the file layer's name; Hand_Over_Work_Data finds
    // it again by that name.
    Make_Tag_Layer(layer_.layerName, 1);
  } else {
    for (int t = 0, k = 0; t < tagsCount_ && !v.errorCount; ++t) {
      tag_LWO2_TAGS_LIST& tag = tagsList_[t];
      if (!tag.used) continue;
      std::string name = layer_.layerName;
      // k counts tags in use. For layer "Body" with surfaces "Skin", "body" and one unnamed, the
      // names are "Body-Skin", "Body" and "Body-002"; the comparison ignores case. A single tag in
      // use takes the plain layer name.
      if (k > 0) {
        char number[16];
        my_sprintf(number, sizeof number, "-%03d", k);
        name += number;
      }
      if (used > 1 && tag.surface && tag.surface->name) {
        if (my_stricmp(layer_.layerName.c_str(), tag.surface->name) == 0)
          name = layer_.layerName;
        else
          name = layer_.layerName + "-" + tag.surface->name;
      }
      ++k;
      tag.layer = Make_Tag_Layer(name, 0);
      if (tag.layer && tag.surface) Layer_Material_From_Surface(tag.layer, tag.surface);
    }
  }
  // Runs after all tag layers exist, since the decoder looks up tag.layer to place its chunks.
  for (int i = polsDone_ + 1; i <= polsIndex_; ++i) DecodeChunk_LWO2_POLS(i, used);

  // The old chain goes back even if the decoder made nothing or failed; otherwise the chunks of
  // earlier layers would be lost.
  if (kept) {
    tag_DXF_DATA* made = m->firstDXF;
    m->firstDXF = kept;
    if (made) {
      tag_DXF_DATA* last = kept;
      while (last->next) last = last->next;
      last->next = made;
      made->prev = last;
    }
  }
  // The owned arrays are freed before the record is zeroed, which would drop their pointers.
  // polygonData is only forgotten, as it lies in the input buffer.
  for (int i = polsDone_ + 1; i <= polsIndex_; ++i) {
    Free_PtagSurfData(i);
    tag_LWO2_POLS_LIST& list = pols2List_[i];
    list = tag_LWO2_POLS_LIST{};
  }
  // The tags outlive the layer, but their use and their layer do not; left set, the next layer's
  // polygons would land on this one's layers.
  for (int t = 0; t < tagsCount_; ++t) {
    tagsList_[t].used = 0;
    tagsList_[t].layer = nullptr;
  }
  polsDone_ = polsIndex_;
}
