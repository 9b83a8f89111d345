// A Modo file's shader tree into surfaces: one surface per material, named
// after the polygon tag of the mask that holds it, with the UV map and image
// of the image maps and the vertex-colour map of the vertex-map texture
// under that mask. Everything after it treats the surfaces as an LWO2 file's.
#include <cstring>

#include "app/vexabase.h"
#include "formats/lightwave/rwlw.h"
#include "model/memory.h"
#include "model/mystring.h"

namespace {
// Fills one surface record per material item by following parent links from the material to its
// mask. A first pass over the masks notes where a mask lends its material to the mask above it.
// The surface pass needs those marks to choose the mask that names the surface and the material
// that supplies its values. The chosen mask then goes to two helpers, which look for image maps
// and vertex-map textures linked to it. Items refer to one another by id, so each step is a linear
// search through an item list.
bool Is_Parent(const char* graph) { return graph && std::strcmp(graph, "parent") == 0; }
bool Same(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// An empty ptyp counts as a material mask; a null one does not.
bool Selects_Materials(const tag_LXO_ITEM& mask) {
  const char* ptyp = Lxo_Text(mask, kLxoMask, kChPtyp);
  return ptyp && (ptyp[0] == 0 || std::strcmp(ptyp, "Material") == 0);
}

// A copy of `text` for a surface, or null with the out-of-memory message.
char* Copy_Name(TVexaBase& v, const char* text, const char* label, uint32_t* size) {
  // The size includes the ending zero, so "UV" gives 3. When the allocation fails, *size keeps its
  // old value.
  const uint32_t n = uint32_t(std::strlen(text)) + 1;
  char* copy = static_cast<char*>(Model_Calloc(n, 1));
  if (!copy) {
    v.Display_OutOfMemory_Msg(label, n);
    return nullptr;
  }
  std::memcpy(copy, text, n);
  *size = n;
  return copy;
}

// Relies on the three components having consecutive channel numbers, the first being `channel`.
void Triple(const tag_LXO_ITEM& m, uint32_t channel, float out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = Lxo_Float(m, kLxoAdvancedMaterial, channel + uint32_t(k));
}
}  // namespace

void TRwlw::Transfer_LXO_Items_To_SurfData() {
  TVexaBase& v = *vexa_;
  tag_LXO_ITEM_LIST& materials = itemLists_[kLxoAdvancedMaterial];
  tag_LXO_ITEM_LIST& masks = itemLists_[kLxoMask];
  if (v.errorCount || surfData_ || materials.capacity == 0 || !modoFlag) return;
  // Surface k stands for material k in the surface pass, so the count is set to the material count
  // before the allocation.
  surfChunkCount_ = int(materials.capacity);
  Alloc_SurfData();
  if (!surfData_) return;

  // Group pass: a tagless mask directly under another lends its material to it.
  for (uint32_t i = 0; i < masks.capacity; ++i) {
    tag_LXO_ITEM& m = masks.records[i];
    if (!Selects_Materials(m) || !Is_Parent(m.linkGraph)) continue;
    tag_LXO_ITEM* parent = nullptr;
    for (uint32_t j = 0; j < masks.capacity && !parent; ++j)
      if (j != i && masks.records[j].itemId == m.linkItem) parent = &masks.records[j];
    if (!parent) continue;
    for (uint32_t k = 0; k < materials.capacity; ++k) {
      tag_LXO_ITEM& a = materials.records[k];
      if (!Is_Parent(a.linkGraph) || a.linkItem != m.itemId) continue;
      // The first lender in list order wins; a later one does not replace its material.
      if (!parent->groupMaterial) parent->groupMaterial = &a;
      // Set even when the parent already had a material, because the surface pass climbs only from
      // masks with this mark.
      m.hasMaterialChild = 1;
      break;
    }
  }

  // Surface pass.
  for (uint32_t k = 0; k < materials.capacity; ++k) {
    tag_LXO_ITEM& a = materials.records[k];
    tag_LW_SURFDATA& s = surfData_[k];
    tag_LXO_ITEM* m = nullptr;
    for (uint32_t i = 0; i < masks.capacity && !m; ++i)
      if (Selects_Materials(masks.records[i]) && Is_Parent(a.linkGraph) && a.linkItem == masks.records[i].itemId)
        m = &masks.records[i];
    // A material without a material mask as its parent keeps its record as Alloc_SurfData left it.
    if (!m) continue;
    const char* ptag = Lxo_Text(*m, kLxoMask, kChPtag);
    // Example: material M sits in untagged mask B, and B sits in mask A tagged "Wood". The group
    // pass gave A the groupMaterial M and marked B, so the climb moves m from B to A and the
    // surface is named "Wood" with the values of M.
    if ((!ptag || !*ptag) && m->hasMaterialChild && Is_Parent(m->linkGraph)) {
      // Up from a tagless group to the tagged mask; at most one step per mask,
      // so a loop of masks in a damaged file ends.
      for (uint32_t steps = 0; steps < masks.capacity; ++steps) {
        tag_LXO_ITEM* q = nullptr;
        for (uint32_t i = 0; i < masks.capacity && !q; ++i)
          if (masks.records[i].itemId == m->linkItem) q = &masks.records[i];
        if (!q) break;
        m = q;
        if (Lxo_Text(*q, kLxoMask, kChPtag) && Same(Lxo_Text(*q, kLxoMask, kChPtyp), "Material")) break;
      }
    }
    // Only the pointer is stored, unlike the copied map names, so the name is good only as long as
    // the item's text.
    s.name = Lxo_Text(*m, kLxoMask, kChPtag);
    // A lent material takes precedence over the mask's own, for the values as well as for the
    // climb's result.
    const tag_LXO_ITEM& src = m->groupMaterial ? *m->groupMaterial : a;
    const int t = kLxoAdvancedMaterial;
    Triple(src, kChDiffCol, s.color);
    s.diffuse = Lxo_Float(src, t, kChDiffAmt);
    s.specularAmount = Lxo_Float(src, t, kChSpecAmt);
    Triple(src, kChSpecCol, s.specularColor);
    s.transparencyAmount = Lxo_Float(src, t, kChTranAmt);
    Triple(src, kChTranCol, s.transparencyColor);
    s.luminousIntensity = Lxo_Float(src, t, kChRadiance);
    Triple(src, kChLumiCol, s.luminousColor);
    // In LWO2 terms 3 shows both sides and 1 the front only.
    s.sidedness = Lxo_Int(src, t, kChDblSided) ? 3 : 1;
    // Maps are looked up under the mask the climb ended at, not under the group that holds the
    // material.
    Transfer_LXO_TxuvMap_Item_To_SurfData(&s, m);
    Transfer_LXO_VColorMap_Item_To_SurfData(&s, m);
  }
}

// An image map may carry its parent link in any of three slots. Its "shadeLoc" links lead to the
// locator with the UV map name and to the still with the file name.
void TRwlw::Transfer_LXO_TxuvMap_Item_To_SurfData(tag_LW_SURFDATA* s, tag_LXO_ITEM* mask) {
  TVexaBase& v = *vexa_;
  if (!s || !mask) return;
  tag_LXO_ITEM_LIST& maps = itemLists_[kLxoImageMap];
  tag_LXO_ITEM_LIST& locators = itemLists_[kLxoTxtrLocator];
  tag_LXO_ITEM_LIST& stills = itemLists_[kLxoVideoStill];
  for (uint32_t i = 0; i < maps.capacity; ++i) {
    tag_LXO_ITEM& map = maps.records[i];
    const char* graphs[3] = {map.linkGraph, map.link2Graph, map.link3Graph};
    const uint32_t items[3] = {map.linkItem, map.link2Item, map.link3Item};
    bool belongs = false;
    for (int k = 0; k < 3; ++k) belongs = belongs || (Is_Parent(graphs[k]) && items[k] == mask->itemId);
    const char* effect = Lxo_Text(map, kLxoImageMap, kChEffect);
    if (!belongs || !(Same(effect, "diffColor") || Same(effect, "stencil") || Same(effect, "RGBA"))) continue;
    const int slot = Same(effect, "stencil") ? 1 : 0;
    // The two ids are tried against both the locators and the stills, so the order of the links
    // does not matter.
    uint32_t targets[2];
    int targetCount = 0;
    for (int k = 0; k < 3 && targetCount < 2; ++k)
      if (Same(graphs[k], "shadeLoc")) targets[targetCount++] = items[k];
    if (targetCount == 0) continue;
    auto targeted = [&](uint32_t id) {
      for (int k = 0; k < targetCount; ++k)
        if (targets[k] == id) return true;
      return false;
    };
    for (uint32_t j = 0; j < locators.capacity; ++j) {
      const char* uv = Lxo_Text(locators.records[j], kLxoTxtrLocator, kChUvMap);
      if (!targeted(locators.records[j].itemId) || !uv) continue;
      // The first UV map name found stays; later image maps of this mask only add their files.
      if (!s->blokName) {
        s->blokName = Copy_Name(v, uv, "blokName", &s->blokNameSize);
        if (s->blokName) s->hasTexture = 1;
      }
      break;
    }
    // The flag belongs to the surface, so a UV name found by an earlier map also lets this map's
    // image through.
    if (s->hasTexture != 1) continue;
    for (uint32_t j = 0; j < stills.capacity; ++j) {
      const char* file = Lxo_Text(stills.records[j], kLxoVideoStill, kChFilename);
      if (!targeted(stills.records[j].itemId) || !file) continue;
      Transfer_ClipFileName_To_SurfData(file, s, slot);
      break;
    }
  }
}

void TRwlw::Transfer_LXO_VColorMap_Item_To_SurfData(tag_LW_SURFDATA* s, tag_LXO_ITEM* mask) {
  TVexaBase& v = *vexa_;
  if (!s || !mask) return;
  tag_LXO_ITEM_LIST& textures = itemLists_[kLxoVmapTexture];
  for (uint32_t i = 0; i < textures.capacity; ++i) {
    tag_LXO_ITEM& t = textures.records[i];
    const char* effect = Lxo_Text(t, kLxoVmapTexture, kChEffect);
    const char* name = Lxo_Text(t, kLxoVmapTexture, kChVmap);
    if (!Is_Parent(t.linkGraph) || t.linkItem != mask->itemId || !name) continue;
    if (!Same(effect, "color") && !Same(effect, "diffColor")) continue;
    // The same map name serves as RGB and RGBA name. Each copy is made before the old name is
    // freed, so a failed allocation leaves the old one in place.
    if (char* rgb = Copy_Name(v, name, "nameRgb", &s->nameRgbSize)) {
      Model_Free(s->nameRgb);
      s->nameRgb = rgb;
      s->hasRgb = 1;
    }
    if (char* rgba = Copy_Name(v, name, "nameRgba", &s->nameRgbaSize)) {
      Model_Free(s->nameRgba);
      s->nameRgba = rgba;
      s->hasRgba = 1;
    }
    return;
  }
}
