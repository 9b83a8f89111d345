// What an LXO file adds to the LWO2 grammar: the description and preview of
// a preset, the version chunk, the channel names, and the plan of the Modo
// items (how many of each type, their first reference IDs) that the item
// graph writer places after the layers.
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lightwave_settings.h"
#include "formats/lightwave/lwo2_writer.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"

namespace {
// An empty chunk is left out of the file, header included, so a body of 0 counts 0 bytes while a
// body of 12 counts 8 + 12 = 20.
int64_t Chunk(int64_t body) { return body > 0 ? 8 + body : 0; }
}  // namespace

// Counts the items type by type, then turns the counts into first IDs by running sums. The order
// of the terms in those sums is the order of the items, so a type that moves or is added must
// change here in the total and in each ID after it.
void TRwlw::Plan_Modo_Items(const Lw2Writer& w) {
  TVexaBase& v = *vexa_;
  const bool clipMap = v.Io().clipMapSaving != 0;
  const bool scene = v.set.lwo.lxoCameraSunlight && !clipMap;
  const int L = int(w.records.size());
  tag_LXO_PLAN& p = lxoPlan_;
  p = {};
  p.mesh = w.oneObject ? 1 : L;
  p.camera = clipMap || v.set.lwo.lxoCameraSunlight ? 1 : 0;
  const bool joints = !clipMap && !w.grid && !w.oneObject && L > 1 && v.set.out.hierarchyOutput && v.set.lwo.lxoWithJoints;
  int textured = 0, texturedFiles = 0, masks = 0;
  for (size_t i = 0; i < w.records.size(); ++i) {
    // The plan leaves its two flags in the writer's own records, hence the cast away from const.
    tag_LW2_OUT_LAYER& r = const_cast<tag_LW2_OUT_LAYER&>(w.records[i]);
    // In single-object mode the first record carries the maps of all layers.
    const tag_LW2_OUT_LAYER& consulted = w.oneObject ? w.records[0] : r;
    const tag_LAYERDATA& ld = r.layer->origLD;
    const bool hasMap = consulted.vmapTextureSize || consulted.vmadTextureSize;
    const bool inModel = w.grid ? ld.textureDir[0] != 0 : r.layer->hasTexels != 0;
    r.hasTextureItem = (hasMap || clipMap) && inModel ? 1 : 0;
    r.hasVertexColorItem = (consulted.vmapColorSize || consulted.vmadColorSize) && r.layer->hasVertexColors ? 1 : 0;
    // Counted before the test for a texture below, so a layer with vertex colours and no texture
    // still gets its item.
    if (r.hasVertexColorItem) ++p.vmapTexture;
    if (!r.hasTextureItem) continue;
    ++textured;
    // A mask without a texture file would move every later ID: it is no mask.
    const bool mask = ld.textureName[0] && ld.maskName[0];
    if (ld.textureName[0]) ++texturedFiles;
    if (mask) ++masks;
    // A layer with texture and mask adds 2 locators, 2 image maps and 2 stills. One with texels
    // but no texture name adds 1 locator, 1 image map and no still.
    p.txtrLocator += 1 + (mask ? 1 : 0);
    p.imageMap += 1 + (mask ? 1 : 0);
    p.videoStill += ld.textureName[0] ? 1 + (mask ? 1 : 0) : 0;
  }
  p.textureTransforms = clipMap ? 0 : textured;
  p.masksWithTexture = masks;
  p.environment = scene ? 1 : 0;
  // With the scene, 3 layers with joints and 2 textured layers, outside clip map mode, this gives
  // 2 + 3 + 2 + 0 = 7 translations and as many rotations, but only 2 scales.
  p.translation = (scene ? 2 : 0) + (joints ? L : 0) + p.textureTransforms + (clipMap ? 2 * masks : 0);
  p.rotation = p.translation;
  p.scale = p.textureTransforms + (clipMap ? 2 * masks : 0);
  p.scene = scene ? 1 : 0;
  p.advancedMaterial = L + 1;
  p.mask = L;
  p.defaultShader = clipMap ? 0 : 1;
  p.renderOutput = clipMap ? 0 : 2;
  p.polyRender = 1;
  p.lightMaterial = p.envMaterial = p.sunLight = scene ? 1 : 0;
  p.groupLocator = textured ? 1 : 0;
  // textureTransforms and masksWithTexture are not terms of their own: the translation, rotation
  // and scale counts already hold them.
  p.total = p.mesh + p.camera + p.txtrLocator + p.environment + p.translation + p.rotation + p.scale + p.scene +
            p.videoStill + p.advancedMaterial + p.mask + p.imageMap + p.vmapTexture + p.defaultShader +
            p.renderOutput + p.polyRender + p.lightMaterial + p.envMaterial + p.sunLight + p.groupLocator;
  // IDs count from 0. With 3 meshes, 1 camera and 2 locators the camera is 3, the first locator 4
  // and the environment 6. A type with no items has the same ID as the type after it, so its count
  // must be tested before its ID is used.
  p.cameraItemId = p.mesh;
  p.firstLocatorItemId = p.mesh + p.camera;
  p.environmentItemId = p.firstLocatorItemId + p.txtrLocator;
  p.groupLocatorItemId = p.environmentItemId + p.environment;
  p.firstMaskItemId = p.groupLocatorItemId + p.groupLocator + p.translation + p.rotation + p.scale + p.scene +
                      p.videoStill + p.advancedMaterial;
  p.polyRenderItemId = p.firstMaskItemId + p.mask + p.imageMap + p.vmapTexture + p.defaultShader + p.renderOutput;
  p.sunLightItemId = p.polyRenderItemId + p.polyRender + p.lightMaterial + p.envMaterial;
  (void)texturedFiles;
}

bool TRwlw::Size_Modo_Chunks(Lw2Writer& w, int64_t* form) {
  TVexaBase& v = *vexa_;
  const bool clipMap = v.Io().clipMapSaving != 0;
  // The body is "mesh" with its zero, padded to 6 bytes, and a 2-byte index; Write_Modo_Head must
  // write just that.
  descSize_ = clipMap ? 8 : 0;
  *form += Chunk(descSize_);
  *form += Set_prvwChunk(w.path);
  // The 8 bytes are the two U4 words that Write_Modo_Head puts before the producer name.
  vrsnSize_ = 8 + Lw_Out::S0_Size(v.producerName.c_str());
  *form += Chunk(vrsnSize_);
  *form += Chunk(4 + Get_CHNM_ChunkSize());
  // Comes before the allocations, because the planned total sets the length of itemSizes_.
  Plan_Modo_Items(w);
  try {
    itemSizes_.assign(size_t(lxoPlan_.total), 0);
  } catch (...) {
    ++v.errorCount;
    // Keeps the plan in step with the list of sizes, which was not made.
    lxoPlan_.total = 0;
    return false;
  }
  Alloc_LXO_OutItems();
  if (v.errorCount) {
    Free_LXO_OutItems();
    return false;
  }
  *form += Write_All_LXO_ITEMs(0, w.path, 0, 0);
  *form += Write_All_LXO_ACTNs(0, w.path, 0);
  return v.errorCount == 0;
}

void TRwlw::Write_Modo_Head(Lw_Out& out) {
  TVexaBase& v = *vexa_;
  // descSize_ and vrsnSize_ come from Size_Modo_Chunks, which has to run first; a size of 0 leaves
  // the description out.
  if (descSize_) {
    out.Chunk("DESC", descSize_);
    out.S0("mesh");
    out.VX(0);
  }
  Write_LXO_Preview(out);
  out.Chunk("VRSN", vrsnSize_);
  const bool alphaMask = v.Io().clipMapSaving && (v.set.tex.clipMapSaveRgbaPng || v.Textures().clipMapHasAlpha);
  out.U4(alphaMask ? 3 : 2);
  out.U4(1);
  out.S0(v.producerName.c_str());
}

void TRwlw::Set_LW2_LXO_Texture_Mask_Output_Filename(const char* path, const char* folder, const char* name,
                                                     const char* extension) {
  TVexaBase& v = *vexa_;
  // The result is handed over in lineBuffer. It is emptied first, so a missing name gives an empty
  // text and not the one left by an earlier call.
  v.lineBuffer[0] = 0;
  if (!name || !*name) return;
  char result[260];
  v.Textures().Get_Texture_Mask_Output_Filename(path, folder, name, extension, result, sizeof result, 0);
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, result);
  my_check_slash_outFilePath(v.lineBuffer, sizeof v.lineBuffer);
}

void TRwlw::Write_LWO2_UV_From_DEM(uint64_t stream, tag_FTEXEL* texel, int index) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !texel) return;
  Lw_Out out(v, stream);
  // The index takes 2 bytes below 0xFF00 and 4 from there on, so a record is 10 or 12 bytes long
  // with its two floats.
  out.VX(uint32_t(index));
  out.F4(texel->u);
  out.F4(texel->v);
}
