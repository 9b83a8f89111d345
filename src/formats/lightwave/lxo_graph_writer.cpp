// The item graph of an LXO file: which items the file gets, in which order,
// with which reference IDs, names, links and values. One pass routine serves
// the ITEM chunks (form 0) and the entries of the "setup" action (form 1),
// counting first and writing second, so every size is what follows it. An
// item's reference ID is its position in the graph.
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lightwave_settings.h"
#include "formats/lightwave/lw_out.h"
#include "formats/lightwave/lwo2_writer.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"

namespace {
// Texture_Locators, Video_Stills and Image_Maps share this test, so a mask gets its locator, still
// and image map together or gets none of the three.
bool Has_Mask(const tag_LW2_OUT_LAYER& r) {
  // A mask without a texture file would move every later ID: it is no mask.
  return r.layer && r.layer->origLD.textureName[0] && r.layer->origLD.maskName[0];
}
}  // namespace

// Splits a colour into a strength and a colour scaled so that its largest component is 1. For
// {0.2, 0.4, 0.1} the amount is 0.4 and out becomes {0.5, 1, 0.25}. A colour component above 1
// ends up in the amount, while out stays at 1 or below.
void TRwlw::Set_LXO_Out_Amount_Color(const float colour[3], float* amount, float out[3]) {
  if (!amount || !out) return;
  float a = colour[0];
  for (int k = 1; k < 3; ++k)
    if (colour[k] > a) a = colour[k];
  // Near black there is no hue to scale and the division would blow up. out is left untouched
  // here, so the caller has to fill it beforehand with the colour it wants to keep.
  if (a < 0.0001f) {
    *amount = 0;
    return;
  }
  *amount = a;
  // Rounding in the reciprocal can push the largest component just above 1, hence the clamp.
  for (int k = 0; k < 3; ++k) out[k] = std::min(colour[k] * (1.0f / a), 1.0f);
}

// One pass over the item graph. The steps run in the order of the graph and
// share the running reference ID, the byte count and the render item's child
// count, so each step starts where the one before it stopped.
struct LxoGraphPass {
  TRwlw& rw;
  TVexaBase& v;
  Lw2Writer& w;
  std::vector<tag_LW2_OUT_LAYER>& recs;
  const tag_LXO_PLAN& p;
  uint64_t stream;
  const char* path;
  int form;
  int write;
  int L;
  // The fields down to counting are filled by position in Write_All_LXO_ITEMs. Moving one of them
  // means changing that initialiser as well.
  bool clipMap;
  bool counting;
  uint32_t id = 0;
  int64_t bytes = 0;
  // The running child ordinal below the render item. Materials, Masks and Render_Items share it:
  // with three layers and one default shader, the base material gets 0, the masks 1 to 3, the
  // shader 4 and the render outputs 5 and 6.
  uint32_t renderChild = 0;
  // One buffer for the generated names. A name holds until the next uniq_name call, so an item has
  // to be emitted before the next one is named.
  char uniq[64] = {};
  // Outside clip-map mode the texture blocks visit the layers from the second, the first last.
  std::vector<int> textureOrder = {};

  // Hands out the one shared record of this type, stamped with the current ID. Form 0 resets it
  // first; form 1 does not, so there a field that a step leaves alone keeps its earlier content.
  // The result can be null, and callers must still call emit then, so that the numbering moves on.
  tag_LXO_ITEM* begin(int type) {
    tag_LXO_ITEM* r = rw.outItems_[type];
    if (r && form == 0) rw.Init_LXO_OutItem(type);
    if (r) r->itemId = id;
    return r;
  }
  // Writes or measures the record prepared since begin, then moves to the next ID. The counting
  // pass of form 0 stores the body size per ID and the writing pass puts that size into the chunk
  // head, so counting has to run first with the same settings.
  void emit(int type) {
    tag_LXO_ITEM* r = rw.outItems_[type];
    if (!r) {
      // Without a record nothing is written, but the ID is still used up. Otherwise the later
      // items would no longer sit at the IDs planned for them.
      ++id;
      return;
    }
    // itemSizes_ has exactly p.total entries, so this test keeps the index inside it.
    const bool inPlan = int64_t(id) < p.total;
    if (form == 0) {
      if (!counting && inPlan) {
        Lw_Out head(v, stream);
        head.Chunk("ITEM", rw.itemSizes_[id]);
      }
      const int32_t n = rw.Write_LXO_ITEM(stream, type, r, 0, write);
      if (counting && inPlan) rw.itemSizes_[id] = n;
      // The 8 bytes are the chunk head, a four-byte tag and a four-byte size. A body of 100 bytes
      // thus adds 108.
      bytes += 8 + n;
    } else {
      if (!counting && inPlan) {
        Lw_Out head(v, stream);
        head.Sub("ITEM", 4);
      }
      // A sub-chunk head takes 6 bytes, as its size field has two bytes instead of four.
      bytes += 6 + rw.Write_LXO_ITEM(stream, type, r, 1, write);
    }
    ++id;
  }
  char* uniq_name(const char* pattern, int n) {
    my_sprintf(uniq, sizeof uniq, pattern, n);
    return uniq;
  }
  static void set_f(tag_LXO_ITEM* r, int type, uint32_t ch, float f) { Lxo_Set_Float(*r, type, ch, f); }
  // Fills one of the three link places of a record. slot must be 0, 1 or 2, as it is not checked.
  // index is mostly the position among the children of the linked item.
  static void set_link(tag_LXO_ITEM* r, int slot, const char* graph, uint32_t item, uint32_t index) {
    const char** g[] = {&r->linkGraph, &r->link2Graph, &r->link3Graph};
    uint32_t* it[] = {&r->linkItem, &r->link2Item, &r->link3Item};
    uint32_t* ix[] = {&r->linkIndex, &r->link2Index, &r->link3Index};
    *g[slot] = graph;
    *it[slot] = item;
    *ix[slot] = index;
  }
  // Finds the number of a parent layer, which doubles as the reference ID of its mesh because
  // meshes open the graph. A layer that is not among the records gives 0.
  uint32_t number_of(const tag_DXF_LAYER* layer) const {
    for (const tag_LW2_OUT_LAYER& r : recs)
      if (r.layer == layer) return uint32_t(r.layerNumber);
    return 0u;
  }

  void Meshes();
  void Cameras();
  void Texture_Locators();
  void Environments();
  void Group_Locators();
  void Transforms();
  void Scenes();
  void Video_Stills();
  void Materials();
  void Masks();
  void Image_Maps();
  void Vmap_Textures();
  void Render_Items();
  void Light_Items();
};

// 1. meshes
void LxoGraphPass::Meshes() {
  // With oneObject the layers share a single mesh, described by the first record.
  for (int i = 0; i < (w.oneObject ? 1 : L); ++i) {
    tag_LW2_OUT_LAYER& rec = recs[size_t(i)];
    tag_LXO_ITEM* r = begin(kLxoMesh);
    if (r) {
      r->itemName = w.oneObject && w.objectName[0] ? w.objectName : rec.layer->outName;
      // This replaces the ID stamped by begin. Both agree as long as the records are numbered from
      // 0 in their own order, which the parent links and the joint transforms rely on too.
      r->itemId = r->layrIndex = uint32_t(rec.layerNumber);
      if (!clipMap) {
        r->layrFlags = i == 0 ? 5 : 9;
        for (int k = 0; k < 3; ++k) r->layrColor[k] = uint8_t(my_change_float_to_256_int(rec.layer->origLD.colorRGB[k]));
        r->layrColor[3] = 255;
      }
      if (!w.grid && !w.oneObject && rec.parent) set_link(r, 0, "parent", number_of(rec.parent), uint32_t(rec.childOrdinal));
      // Layer numbers start at 0 and names at 1: layer 0 becomes "mesh001".
      r->uniqName = uniq_name("mesh%03d", rec.layerNumber + 1);
      r->uniqIndex = 1;
    }
    rec.meshItemId = w.oneObject ? 0 : id;
    emit(kLxoMesh);
  }
}

// 2. camera: planned in clip-map mode but not written there
void LxoGraphPass::Cameras() {
  for (int i = 0; i < p.camera; ++i) {
    if (clipMap) {
      // The ID is used up even though no item is written, so that the steps after this one still
      // meet their planned IDs.
      ++id;
      continue;
    }
    if (tag_LXO_ITEM* r = begin(kLxoCamera)) {
      r->layrIndex = id;
      r->uniqName = "camera001";
      r->uniqIndex = 1;
    }
    emit(kLxoCamera);
  }
}

// 3. texture locators
void LxoGraphPass::Texture_Locators() {
  int written = 0;
  // Emits one locator and notes its ID in the layer record. Transforms and Image_Maps link to that
  // ID, so this step must run before both of them.
  auto locator = [&](tag_LW2_OUT_LAYER& rec, bool mask, int visit) {
    if (tag_LXO_ITEM* r = begin(kLxoTxtrLocator)) {
      r->layrIndex = 0xFFFFFFFFu;
      // The index is the position below the texture group and counts texture and mask locators
      // alike. A masked layer followed by a plain one gives 0, 1 and 2.
      set_link(r, 0, "parent", p.groupLocatorItemId, uint32_t(clipMap ? visit : written));
      Lxo_Set_Text(*r, kLxoTxtrLocator, kChUvMap, w.oneObject && !clipMap ? "TextureUV" : rec.layer->outName);
      if (clipMap) set_f(r, kLxoTxtrLocator, kChSize, 1.0f);
      r->uniqName = uniq_name("txtrLocator%03d", clipMap ? visit + 1 : rec.layerNumber + 1);
      r->uniqIndex = 1;
    }
    (mask ? rec.maskLocatorId : rec.textureLocatorId) = id;
    ++written;
    emit(kLxoTxtrLocator);
  };
  if (clipMap) {
    // In clip-map mode everything hangs on the first record: visit 0 is the texture, visit 1 its
    // mask.
    for (int visit = 0; visit < p.txtrLocator; ++visit) locator(recs[0], visit == 1, visit);
  } else {
    for (int i : textureOrder) {
      tag_LW2_OUT_LAYER& rec = recs[size_t(i)];
      // Image_Maps uses the same test and the same order, which keeps its maps in step with the
      // locators.
      if (!rec.layer || !rec.hasTextureItem) continue;
      locator(rec, false, 0);
      if (Has_Mask(rec)) locator(rec, true, 0);
    }
  }
}

// 4. environment
void LxoGraphPass::Environments() {
  for (int i = 0; i < p.environment; ++i) {
    if (tag_LXO_ITEM* r = begin(kLxoEnvironment)) {
      r->uniqName = "environment001";
      r->uniqIndex = 1;
    }
    emit(kLxoEnvironment);
  }
}

// 5. the group locator of the texture locators: no action entry
void LxoGraphPass::Group_Locators() {
  for (int i = 0; i < p.groupLocator; ++i) {
    if (form) {
      ++id;
      continue;
    }
    if (tag_LXO_ITEM* r = begin(kLxoGroupLocator)) {
      r->itemName = clipMap ? nullptr : "Texture Group";
      // Counts on from the layers and the texture locators: 3 layers and 2 locators give 5.
      r->layrIndex = uint32_t(L + p.txtrLocator);
      r->itagType = 0x43554520u;  // "CUE "
      r->itagText = "masterTLoc";
      r->uniqName = "groupLocator001";
      r->uniqIndex = 1;
    }
    emit(kLxoGroupLocator);
  }
}

// 6-8. translations, rotations, scales
void LxoGraphPass::Transforms() {
  // Translations come first, then rotations, then scales. Within a type the order is camera and
  // sun, then the joints of the layers, then the textures; the count from the plan decides how far
  // the loop gets. Clip-map mode has neither scene nor joints and serves its locators alone.
  const tag_OBJECT_DATA& mo = *v.currentModel;
  // An output scale of 0 counts as not set and is taken as 1.
  auto scale = [&](int k) { return v.outputScale[k] != 0 ? v.outputScale[k] : 1.0; };
  const double width = (mo.modelMax[0] - mo.modelMin[0]) * scale(0);
  // The height is stretched by 36/24 = 1.5 before it is compared with the width. At scale 1, a
  // model 10 wide and 8 high compares 10 with 12, so the height decides.
  const double height = (mo.modelMax[2] - mo.modelMin[2]) * scale(2) * 36.0 / 24.0;
  const double extent = width > height ? width : height;
  // Distance from which the larger extent fits the view; the angle is in radians. An extent of 12
  // gives about 14.5.
  const double distance = extent / std::tan(0.6911119865462105);
  const double X = (mo.modelCentre[0] - mo.outputCentre[0]) * scale(0);
  const double U = (mo.modelCentre[2] - mo.outputCentre[2]) * scale(2);
  const double V = mo.modelMin[1] * scale(1);
  const bool scene = !clipMap && v.set.lwo.lxoCameraSunlight;
  const bool joints = !clipMap && !w.oneObject && !w.grid && L > 1 && v.set.out.hierarchyOutput && v.set.lwo.lxoWithJoints;
  // The graph groups transforms by type and not by target, so the loop over types has to be the
  // outer one.
  for (int type : {kLxoTranslation, kLxoRotation, kLxoScale}) {
    const int count = type == kLxoTranslation ? p.translation : type == kLxoRotation ? p.rotation : p.scale;
    if (type == kLxoScale && p.textureTransforms == 0 && !clipMap) {
      // No scale item is written when there is no texture to scale, but the planned IDs are
      // skipped.
      id += uint32_t(count);
      continue;
    }
    const uint32_t valueCh = type == kLxoTranslation ? kChPosX : type == kLxoRotation ? kChRotX : kChSclX;
    const char* pattern = type == kLxoTranslation ? "translation%03d" : type == kLxoRotation ? "rotation%03d" : "scale%03d";
    // Place in the transform stack of a texture locator: scale 0, rotation 1, translation 2.
    // Camera, sun and meshes get no scale, so their rotation takes 0 and their translation 1.
    const uint32_t index = type == kLxoTranslation ? 2 : type == kLxoRotation ? 1 : 0;
    // k walks the layers for joints, j walks them for textures. Both start again for each type, so
    // that the three types address the same targets in the same order.
    int k = 0, j = 0;
    for (int n = 0; n < count; ++n) {
      tag_LXO_ITEM* r = begin(type);
      if (!r) {
        emit(type);
        continue;
      }
      auto values = [&](double a, double b, double c) {
        set_f(r, type, valueCh, my_double_to_float(a));
        set_f(r, type, valueCh + 1, my_double_to_float(b));
        set_f(r, type, valueCh + 2, my_double_to_float(c));
      };
      // Rotations of the camera, the sun and the textures carry this second link. Its item and
      // index are fixed values and not a position in the graph.
      auto second_link = [&]() { set_link(r, 1, "xfrmCore", 0xFFFFFFFFu, 0xFFFFFFFEu); };
      if (scene && n < 2 && type != kLxoScale) {
        const uint32_t target = n == 0 ? p.cameraItemId : p.sunLightItemId;
        if (type == kLxoTranslation) {
          set_link(r, 0, "xfrmCore", target, 1);
          const double y = n == 0 ? U + (w.grid ? distance : 0) : U + distance;
          // Model Z becomes output Y and model Y turns into negative output Z. The lowest model Y,
          // V, is therefore the front of the model at -V, and the distance is added in front of
          // it.
          values(X, y, distance - V);
        } else {
          set_link(r, 0, "xfrmCore", target, 0);
          second_link();
          // Radians again: the camera looks down 37 degrees with a grid and straight ahead without
          // one, the sun shines down at 30 or 10 degrees.
          const double pitch = n == 0 ? (w.grid ? -0.6457718232379019 : 0) : (w.grid ? -0.5235987755982988 : -0.17453292519943295);
          values(pitch, 0, 0);
        }
        r->uniqIndex = n + 1;
      } else if (joints && k < L && type != kLxoScale) {
        const tag_LW2_OUT_LAYER& rec = recs[size_t(k)];
        set_link(r, 0, "xfrmCore", uint32_t(rec.layerNumber), type == kLxoTranslation ? 1 : 0);
        if (type == kLxoTranslation) {
          double d[3];
          // Joint positions are relative to the parent layer, and a layer without a parent keeps
          // its own position.
          for (int c = 0; c < 3; ++c) d[c] = rec.layer->position[c] - (rec.parent ? rec.parent->position[c] : 0.0);
          // The same axis change as for the camera: an offset of (1, 2, 3) is written as (1, 3,
          // -2).
          values(d[0], d[2], -d[1]);
        } else {
          values(0, 0, 0);
        }
        r->uniqIndex = n + 1;
        ++k;
      } else if (p.textureTransforms > 0) {
        while (j < L && !recs[size_t(j)].hasTextureItem) ++j;
        // The ID comes from the layer record, so it does not matter that the layers run in record
        // order here and in textureOrder for the locators. Mask locators get no transform from
        // this branch.
        const uint32_t target = j < L ? recs[size_t(j)].textureLocatorId : 0;
        ++j;
        set_link(r, 0, "xfrmCore", target, index);
        if (type == kLxoRotation) second_link();
        Lxo_Set_Text(*r, type, kChType, "core");
        r->uniqIndex = type == kLxoRotation ? 1 : -1;
      } else if (clipMap && n < 2) {
        // The texture locator and the mask locator are neighbours in the graph, so n is enough to
        // step from the first to the second.
        set_link(r, 0, "xfrmCore", p.firstLocatorItemId + uint32_t(n), index);
        if (type == kLxoRotation) second_link();
        Lxo_Set_Text(*r, type, kChType, "core");
        r->uniqIndex = -1;
      }
      r->uniqName = uniq_name(pattern, n + 1);
      emit(type);
    }
  }
}

// 9. scene
void LxoGraphPass::Scenes() {
  for (int i = 0; i < p.scene; ++i) {
    if (tag_LXO_ITEM* r = begin(kLxoScene)) {
      r->uniqName = "scene001";
      r->uniqIndex = -1;
    }
    emit(kLxoScene);
  }
}

// 10. video stills: no action entry
void LxoGraphPass::Video_Stills() {
  auto still = [&](tag_LW2_OUT_LAYER& rec, bool mask, int visit) {
    const tag_LAYERDATA& ld = rec.layer->origLD;
    if (tag_LXO_ITEM* r = begin(kLxoVideoStill)) {
      // The call leaves the finished file name in v.lineBuffer, a shared buffer, so it is read in
      // the very next statement.
      rw.Set_LW2_LXO_Texture_Mask_Output_Filename(path, mask ? ld.maskDir : ld.textureDir,
                                               mask ? ld.maskName : ld.textureName, mask ? ld.maskExt : ld.textureExt);
      Lxo_Set_Text(*r, kLxoVideoStill, kChFilename, v.lineBuffer);
      const char* ext = mask ? ld.maskExt : ld.textureExt;
      // Drops the first character of the extension, the dot: ".png" becomes "png". An empty
      // extension is given as "bmp".
      if (!clipMap) Lxo_Set_Text(*r, kLxoVideoStill, kChFormat, ext[0] ? ext + 1 : "bmp");
      r->uniqIndex = clipMap ? visit + 1 : 1;
    }
    (mask ? rec.maskStillId : rec.textureStillId) = id;
    emit(kLxoVideoStill);
  };
  if (form) {
    // The entries are absent from the action but keep their IDs. Image_Maps is unaffected by the
    // still IDs missing in form 1 as far as numbering goes, because the count alone moves the ID
    // on.
    id += uint32_t(p.videoStill);
  } else if (clipMap) {
    for (int visit = 0; visit < p.videoStill; ++visit) still(recs[0], visit == 1, visit);
  } else {
    for (tag_LW2_OUT_LAYER& rec : recs) {
      if (!rec.layer || !rec.hasTextureItem || !rec.layer->origLD.textureName[0]) continue;
      still(rec, false, 0);
      if (Has_Mask(rec)) still(rec, true, 0);
    }
  }
}

// 11. materials: one per layer, then the base material
void LxoGraphPass::Materials() {
  for (tag_LW2_OUT_LAYER& rec : recs) {
    const int t = kLxoAdvancedMaterial;
    if (tag_LXO_ITEM* r = begin(t)) {
      const tag_LAYERDATA& ld = rec.layer->origLD;
      // A layer's material, image maps and vertex-map texture are children of its mask. The masks
      // are written later, so the link uses the planned ID, which holds only if Masks emits one
      // mask per record in the order of the layer numbers.
      set_link(r, 0, "parent", p.firstMaskItemId + uint32_t(rec.layerNumber), uint32_t(rec.shaderChildCount));
      Lxo_Set_Text(*r, t, kChEffect, "(all)");
      for (int k = 0; k < 3; ++k) set_f(r, t, kChDiffCol + k, ld.colorRGB[k]);
      // Radiance is a switch here: 1 as soon as one emissive component is above 0, otherwise 0.
      // The colour itself goes into the luminous channels.
      float lit = 0;
      if (!clipMap)
        for (int k = 0; k < 3; ++k) {
          set_f(r, t, kChLumiCol + k, ld.emissiveRGB[k]);
          if (ld.emissiveRGB[k] > 0) lit = 1;
        }
      set_f(r, t, kChRadiance, lit);
      set_f(r, t, kChDiffAmt, ld.diffuse1);
      LxoValue* spec = &r->values[Lxo_Slot_Of(t, kChSpecCol)];
      float colour[3];
      float amount = 0;
      // Starts from the colour already in the record. Set_LXO_Out_Amount_Color leaves out alone
      // for a black specular colour, so that colour is then written back with an amount of 0.
      float out[3] = {spec[0].f, spec[1].f, spec[2].f};
      TRwlw::Set_LXO_Out_Amount_Color(ld.specularRGB, &amount, out);
      set_f(r, t, kChSpecAmt, amount);
      for (int k = 0; k < 3; ++k) set_f(r, t, kChSpecCol + k, out[k]);
      LxoValue* tran = &r->values[Lxo_Slot_Of(t, kChTranCol)];
      // Same preparation for the transparency, with out refilled so that no specular colour leaks
      // into it.
      for (int k = 0; k < 3; ++k) out[k] = tran[k].f, colour[k] = ld.transparencyRGB[k];
      TRwlw::Set_LXO_Out_Amount_Color(colour, &amount, out);
      set_f(r, t, kChTranAmt, amount);
      for (int k = 0; k < 3; ++k) set_f(r, t, kChTranCol + k, out[k]);
      if (v.set.out.doubleSidedOut || ld.twoSided) Lxo_Set_Int(*r, t, kChDblSided, 1);
      r->uniqName = uniq_name("advancedMaterial%03d", rec.layerNumber + 1);
      r->uniqIndex = rec.layerNumber + 1;
    }
    // The material takes ordinal 0 below the mask; Image_Maps and Vmap_Textures continue from this
    // count. It grows even when there is no record, like the ID.
    ++rec.shaderChildCount;
    emit(kLxoAdvancedMaterial);
    rw.reducedMaterial_ = 0;
  }
  if (tag_LXO_ITEM* r = begin(kLxoAdvancedMaterial)) {
    r->itemName = "Base Material";
    // The base material is the first child of the render item, because Masks raises renderChild
    // only afterwards.
    set_link(r, 0, "parent", p.polyRenderItemId, renderChild);
    if (clipMap) {
      Lxo_Set_Text(*r, kLxoAdvancedMaterial, kChEffect, nullptr);
      // The flag is set for this one emit and cleared straight after it, so the layer materials
      // are not affected.
      rw.reducedMaterial_ = 1;
    }
    r->uniqName = uniq_name("advancedMaterial%03d", L + 1);
    r->uniqIndex = 1;
  }
  ++renderChild;
  emit(kLxoAdvancedMaterial);
  rw.reducedMaterial_ = 0;
}

// 12. masks
void LxoGraphPass::Masks() {
  for (tag_LW2_OUT_LAYER& rec : recs) {
    if (tag_LXO_ITEM* r = begin(kLxoMask)) {
      set_link(r, 0, "parent", p.polyRenderItemId, renderChild);
      Lxo_Set_Text(*r, kLxoMask, kChEffect, "(all)");
      // The mask selects the polygons whose material tag equals this name, so it has to be the
      // name under which the layer's polygons are tagged.
      Lxo_Set_Text(*r, kLxoMask, kChPtag, rec.layer->outName);
      Lxo_Set_Text(*r, kLxoMask, kChPtyp, "Material");
      r->uniqName = uniq_name("mask%03d", rec.layerNumber + 1);
      r->uniqIndex = 1;
    }
    ++renderChild;
    emit(kLxoMask);
  }
}

// 13. image maps, in the order of the texture locators
void LxoGraphPass::Image_Maps() {
  int written = 0;
  const bool rgba = v.set.tex.clipMapSaveRgbaPng || (clipMap && v.Textures().clipMapHasAlpha);
  auto image = [&](tag_LW2_OUT_LAYER& rec, bool mask) {
    if (tag_LXO_ITEM* r = begin(kLxoImageMap)) {
      Lxo_Set_Text(*r, kLxoImageMap, kChEffect, mask ? "stencil" : rgba ? "RGBA" : "diffColor");
      // Continues the ordinals behind the material: for a masked layer the texture gets 1, the
      // stencil 2 and a vertex map 3.
      set_link(r, 0, "parent", p.firstMaskItemId + uint32_t(rec.layerNumber), uint32_t(rec.shaderChildCount));
      set_link(r, 1, "shadeLoc", mask ? rec.maskLocatorId : rec.textureLocatorId, 0);
      // The still ID was noted by Video_Stills, which therefore has to run earlier in the same
      // pass.
      set_link(r, 2, "shadeLoc", mask ? rec.maskStillId : rec.textureStillId, 0);
      if (clipMap) {
        Lxo_Set_Int(*r, kLxoImageMap, kChAa, v.set.tex.clipMapAntialiasing ? 1 : 0);
        set_f(r, kLxoImageMap, kChGamma, float(v.clipMapGamma));
      }
      r->uniqName = uniq_name("imageMap%03d", written + 1);
      r->uniqIndex = 1;
    }
    ++rec.shaderChildCount;
    ++written;
    emit(kLxoImageMap);
  };
  if (clipMap) {
    for (int visit = 0; visit < p.imageMap; ++visit) image(recs[0], visit == 1);
  } else {
    for (int i : textureOrder) {
      tag_LW2_OUT_LAYER& rec = recs[size_t(i)];
      if (!rec.layer || !rec.hasTextureItem) continue;
      image(rec, false);
      if (Has_Mask(rec)) image(rec, true);
    }
  }
}

// 14. vertex-map textures: no action entry
void LxoGraphPass::Vmap_Textures() {
  // Runs in record order, not in textureOrder, since no other item refers to these textures by
  // position.
  for (tag_LW2_OUT_LAYER& rec : recs) {
    if (!rec.hasVertexColorItem) continue;
    if (form) {
      ++id;
      continue;
    }
    if (tag_LXO_ITEM* r = begin(kLxoVmapTexture)) {
      r->itemName = rec.layer->outName;
      set_link(r, 0, "parent", p.firstMaskItemId + uint32_t(rec.layerNumber), uint32_t(rec.shaderChildCount));
      Lxo_Set_Text(*r, kLxoVmapTexture, kChVmap, rec.layer->outName);
      r->uniqName = uniq_name("vmapTexture%03d", rec.layerNumber + 1);
      r->uniqIndex = 1;
    }
    ++rec.shaderChildCount;
    emit(kLxoVmapTexture);
  }
}

// 15-17. the default shader, the render outputs and the render settings
void LxoGraphPass::Render_Items() {
  for (int i = 0; i < p.defaultShader; ++i) {
    if (tag_LXO_ITEM* r = begin(kLxoDefaultShader)) {
      r->itemName = "Base Shader";
      set_link(r, 0, "parent", p.polyRenderItemId, renderChild);
      r->uniqName = "BaseShader";
      r->uniqIndex = 1;
    }
    ++renderChild;
    emit(kLxoDefaultShader);
  }
  for (int i = 0; i < p.renderOutput; ++i) {
    if (tag_LXO_ITEM* r = begin(kLxoRenderOutput)) {
      set_link(r, 0, "parent", p.polyRenderItemId, renderChild);
      Lxo_Set_Text(*r, kLxoRenderOutput, kChEffect, i == 0 ? "shade.color" : "shade.alpha");
      // The colour output is gamma-encoded with 2.2, while alpha stays linear.
      set_f(r, kLxoRenderOutput, kChGamma, i == 0 ? 2.2f : 1.0f);
      r->uniqName = uniq_name("renderOutput%03d", i + 1);
      r->uniqIndex = 1;
    }
    ++renderChild;
    emit(kLxoRenderOutput);
  }
  // The materials, masks, shader and outputs have already named this item as their parent through
  // p.polyRenderItemId, so it must land on exactly that ID.
  for (int i = 0; i < p.polyRender; ++i) {
    if (tag_LXO_ITEM* r = begin(kLxoPolyRender)) {
      if (v.set.lwo.lxoCameraSunlight && !clipMap) set_link(r, 0, "shadeLoc", p.cameraItemId, 0);
      r->uniqName = "polyRender001";
      r->uniqIndex = 1;
    }
    emit(kLxoPolyRender);
  }
}

// 18-20. the sun light's material, the environment's material, the sun light
void LxoGraphPass::Light_Items() {
  for (int i = 0; i < p.lightMaterial; ++i) {
    if (tag_LXO_ITEM* r = begin(kLxoLightMaterial)) {
      set_link(r, 0, "parent", p.sunLightItemId, 0);
      r->uniqName = "lightMaterial001";
      r->uniqIndex = 1;
    }
    emit(kLxoLightMaterial);
  }
  for (int i = 0; i < p.envMaterial; ++i) {
    if (tag_LXO_ITEM* r = begin(kLxoEnvMaterial)) {
      set_link(r, 0, "parent", p.environmentItemId, 0);
      // Without a group locator the link goes to the item that follows this one in the graph.
      set_link(r, 1, "shadeLoc", p.groupLocator ? p.groupLocatorItemId : id + 1, 0);
      r->uniqName = "envMaterial001";
      r->uniqIndex = 1;
    }
    emit(kLxoEnvMaterial);
  }
  for (int i = 0; i < p.sunLight; ++i) {
    if (tag_LXO_ITEM* r = begin(kLxoSunLight)) {
      r->layrIndex = 3;
      r->uniqName = "sunLight001";
      r->uniqIndex = 1;
    }
    emit(kLxoSunLight);
  }
}

// Returns the bytes of the whole graph for the given form, or 0 when there is nothing to write or
// itemSizes_ does not fit the plan. Without a stream it counts, even if write is 1. For form 0, a
// counting call must come before the writing one because the chunk heads take their sizes from it.
int32_t TRwlw::Write_All_LXO_ITEMs(uint64_t stream, const char* path, int form, int write) {
  TVexaBase& v = *vexa_;
  if (!modoFlag || !writer_ || writer_->records.empty() || lxoPlan_.total <= 0 ||
      itemSizes_.size() != size_t(lxoPlan_.total))
    return 0;
  Lw2Writer& w = *writer_;
  std::vector<tag_LW2_OUT_LAYER>& recs = w.records;
  const tag_LXO_PLAN& p = lxoPlan_;
  const int L = int(recs.size());
  const bool clipMap = v.Io().clipMapSaving != 0;
  const bool counting = write != 1 || !stream;
  // Each pass builds the child counts again. Left over from the counting pass, they would make the
  // ordinals of the writing pass continue where counting ended.
  for (tag_LW2_OUT_LAYER& r : recs) r.shaderChildCount = 0, r.textureLocatorId = r.textureStillId = 0;
  if (form == 0) reducedMaterial_ = 0;

  LxoGraphPass pass{*this, v, w, recs, p, stream, path, form, write, L, clipMap, counting};
  for (int i = 1; i < L; ++i) pass.textureOrder.push_back(i);
  pass.textureOrder.push_back(0);
  // The order of the calls is the numbering of the file. Apart from that, locators must precede
  // transforms and image maps, stills must precede image maps, and materials must precede masks,
  // which continue their child count.
  pass.Meshes();
  pass.Cameras();
  pass.Texture_Locators();
  pass.Environments();
  pass.Group_Locators();
  pass.Transforms();
  pass.Scenes();
  pass.Video_Stills();
  pass.Materials();
  pass.Masks();
  pass.Image_Maps();
  pass.Vmap_Textures();
  pass.Render_Items();
  pass.Light_Items();
  return int32_t(pass.bytes);
}

// Writes the two actions "scene" and "setup", the second holding the form 1 entries of the item
// graph. Call it once to count and then to write: the chunk heads use the sizes kept in
// actionSizes_. Both calls return the full size, so 200 bytes of entries give 8 + 26 + 8 + 216 =
// 258.
int32_t TRwlw::Write_All_LXO_ACTNs(uint64_t stream, const char* path, int write) {
  TVexaBase& v = *vexa_;
  if (!modoFlag || !writer_ || writer_->records.empty() || lxoPlan_.total <= 0 ||
      itemSizes_.size() != size_t(lxoPlan_.total))
    return 0;
  if (write != 1 || !stream) {
    // Two padded strings of 6 bytes, a four-byte number and the PRNT sub-chunk of 6 + 4 bytes: 12
    // + 4 + 10 = 26.
    actionSizes_[0] = 26;
    // Two strings of 6 bytes and a four-byte number make 16, then the entries follow.
    actionSizes_[1] = 16 + Write_All_LXO_ITEMs(0, path, 1, 0);
  } else {
    {
      // The inner block ends this writer before the item pass opens its own writers on the same
      // stream.
      Lw_Out out(v, stream);
      out.Chunk("ACTN", actionSizes_[0]);
      out.S0("scene");
      out.S0("scene");
      out.U4(1);
      out.Sub("PRNT", 4);
      out.U4(2);
      out.Chunk("ACTN", actionSizes_[1]);
      out.S0("setup");
      out.S0("setup");
      out.U4(2);
    }
    Write_All_LXO_ITEMs(stream, path, 1, 1);
  }
  return 8 + actionSizes_[0] + 8 + actionSizes_[1];
}
