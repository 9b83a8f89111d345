// The LWO2 and LXO reader: three walks over the chunks of the file held in
// memory. The first counts, so that every list is made once at its exact
// size; the second fills the lists; the third reads the points and polygon
// tags and turns each layer's polygon lists into layers and mesh chunks.
// The first two passes also count and fill the Modo item lists.
#include <algorithm>
#include <cstring>

#include "app/vexabase.h"
#include "formats/lightwave/lightwave_part.h"
#include "formats/lightwave/lw_ids.h"
#include "formats/lightwave/lw_input.h"
#include "io/io_part.h"
#include "model/given_names.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"

namespace {
// All three passes apply this test to POLS, so a list has the same index in each of them.
bool Is_Polygon_Type(uint32_t type) { return type == kIdFACE || type == kIdPTCH || type == kIdSUBD; }
}  // namespace

// Gives the text without moving the cursor; the callers skip it themselves. The pointer normally
// leads straight into the input buffer, so it must not be used once that buffer is gone.
const char* TRwlw::Text_At_Cursor() {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  const char* text = reinterpret_cast<const char*>(b->cursor);
  // Neither the chunk nor the file may be overrun in the search for the zero, so the smaller rest
  // counts.
  const int64_t room = std::min<int64_t>(v.Io().chunkSize, b->size - b->position);
  if (room > 0 && std::memchr(text, 0, size_t(room))) return text;
  // Cut by the end of its chunk: a copy with its zero, kept for this read.
  try {
    auto copy = std::make_unique<char[]>(size_t(room > 0 ? room : 0) + 1);
    if (room > 0) std::memcpy(copy.get(), text, size_t(room));
    copy[size_t(room > 0 ? room : 0)] = 0;
    // Moving the owner into the list does not move the characters, so pointers given out earlier
    // stay good as the list grows.
    ownedTexts_.push_back(std::move(copy));
    return ownedTexts_.back().get();
  } catch (...) {
    return "";
  }
}

// Sets up the two stand-by surfaces: one for tags that match no surface by name, one for tags with
// an empty name. The second is copied when the first is complete, so they differ in name only.
void TRwlw::Make_Default_Surfaces() {
  defaultSurface_ = tag_LW_SURFDATA{};
  defaultSurface_.name = "Default";
  for (float& c : defaultSurface_.color) c = 1.0f;
  defaultSurface_.diffuse = 1.0f;
  defaultSurface_.sidedness = 1;
  defaultSurface_.refractionIndex = 1.0f;
  noNameSurface_ = defaultSurface_;
  noNameSurface_.name = "No_Name";
}

// Clears what an earlier read left, then runs the three passes with the allocations between them.
// An error ends the passes, and the lists made up to then stay until the next release.
void TRwlw::Read_LWO2_LXOB(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Free_Items_In();
  unnamedLayerCount_ = 0;
  layer_ = tag_LWO2_LAYER{};
  layer_.parentLayer = -1;
  Free_TagsList();
  Make_Default_Surfaces();
  Free_SurfData();
  Free_All_Vmap_Vmad();
  Free_All_ItemLists();
  Free_ClipList();
  Free_Pols2List();
  // Reset only after the releasers, since Free_Pols2List needs the old count to reach the arrays
  // of each list.
  pols2Count_ = tagsCount_ = clipCount_ = 0;
  surfChunkCount_ = 0;

  for (int pass = 1; pass <= 3 && v.errorCount == 0; ++pass) {
    char text[40];
    my_sprintf(text, sizeof text, "Parse Pass: %d", pass);
    v.SetStatusbarText(text);
    Read_Pass(stream, pass);
    if (pass == 3) {
      v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), &inputBuffer_);
      // Within the walk, pending polygons are processed at PNTS, at LAYR and after a surface PTAG.
      // Whatever is still pending at the end of the file is taken here.
      Process_LWO2_LXOB_Data();
    }
    if (v.errorCount) break;
    if (pass == 1) Between_Passes_1();
    if (pass == 1 && modoFlag && v.errorCount == 0) Alloc_All_ItemLists();
    // Goes before Between_Passes_2, which matches the tags against surfData_: in a Modo file no
    // SURF chunk is read to fill it.
    if (pass == 2 && modoFlag && v.errorCount == 0) Transfer_LXO_Items_To_SurfData();
    if (pass == 2) Between_Passes_2();
  }
  Free_Items_In();
}

// Walks the whole file once from its start. A handler may stop anywhere inside its chunk, because
// the loop itself skips the rest before it reads the next header.
void TRwlw::Read_Pass(uint64_t stream, int pass) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  v.Io().MyFileRewind(stream, b);
  v.Lightwave().ReadChunk_LW_Header(stream, b);
  if (v.lastReadCount <= 0 || b->size - b->position < 4) return;
  b->cursor += 4;  // the form type: the content test has read it
  b->position += 4;
  // -1 stands before the first list. Each accepted POLS chunk raises polsIndex_ by one, so the
  // third pass finds the list that the second one filled.
  polsIndex_ = polsDone_ = -1;
  tagsFilled_ = clipFilled_ = 0;
  surfRead_ = 0;
  // Only the fill positions start again; the counts of the first pass and the capacities made from
  // them are kept.
  for (auto* list : {&vmapTxuv_.used, &vmadTxuv_.used, &vmapRgb_.used, &vmadRgb_.used, &vmapRgba_.used,
                     &vmadRgba_.used, &vmapNorm_.used, &vmadNorm_.used})
    *list = 0;
  v.Lightwave().ReadChunk_LW_Header(stream, b);
  while (v.lastReadCount > 0) {
    const uint32_t id = v.Io().chunkID;
    uint32_t type = 0;
    switch (id) {
      case kIdVRSN:
        if (modoFlag && v.Io().chunkSize >= 8) {
          v.Lightwave().Take_LW_U4(b, &versionWords_[0]);
          v.Lightwave().Take_LW_U4(b, &versionWords_[1]);
        }
        break;
      case kIdCHNM:
        if (pass == 1) Read_CHNM();
        break;
      case kIdTAGS:
        if (pass != 3) Read_TAGS(pass);
        break;
      case kIdLAYR:
        // The second pass needs no more than the number, which Read_VMAP_VMAD stamps on each
        // record it fills. The full header is read in the third pass.
        if (pass == 2) v.Lightwave().Take_LW_U2(b, &layer_.layerNumber);
        if (pass == 3) Read_LAYR(stream, pass);
        break;
      case kIdPNTS:
        if (pass == 3) {
          // The pending polygons index the points about to be replaced.
          Process_LWO2_LXOB_Data();
          v.Lightwave().ReadChunk_LWO_PNTS(stream, b, modoFlag);
        }
        break;
      case kIdPOLS:
        // Taking the type moves the cursor past it, so the polygon reader starts at the polygons
        // themselves.
        if (!v.Lightwave().Take_LW_U4(b, &type) || !Is_Polygon_Type(type)) break;
        if (pass == 1) ++pols2Count_;
        if (pass == 2) {
          ++polsIndex_;
          if (pols2List_ && polsIndex_ >= 0 && polsIndex_ < pols2Count_)
            v.Lightwave().ReadChunk_LWO2_POLS(stream, b, &pols2List_[polsIndex_]);
        }
        if (pass == 3) ++polsIndex_;
        break;
      case kIdPTAG:
        // Surface tags are marked MATR in a Modo file and SURF otherwise; tags of another kind are
        // skipped and process nothing.
        if (pass == 3 && v.Lightwave().Take_LW_U4(b, &type) && type == (modoFlag ? kIdMATR : kIdSURF)) {
          // The tags must be in the list before the polygons are processed, or these would go on
          // without their surfaces.
          ReadChunk_PTAG_SURF(stream);
          Process_LWO2_LXOB_Data();
        }
        break;
      case kIdSURF:
        if (modoFlag) break;
        if (pass == 1) ++surfChunkCount_;
        if (pass == 2) ReadChunk_LWO2_SURF(stream);
        break;
      case kIdVMAP:
      case kIdVMAD:
        if (pass != 3) Read_VMAP_VMAD(stream, id == kIdVMAD, pass);
        break;
      case kIdCLIP:
        if (pass != 3) Read_CLIP(pass);
        break;
      case kIdITEM:
        if (modoFlag && pass != 3) Read_ITEM(stream, pass);
        break;
      default:
        // ACTN (Modo actions) and every other chunk are passed over.
        break;
    }
    // Passes over what the handler left unread, which is what lets every case above break early.
    v.Io().SkipChunk_Data(stream, b);
    if (v.errorCount) return;
    v.Lightwave().ReadChunk_LW_Header(stream, b);
  }
}

// ---- chunks read in the first two passes -----------------------------------------------------------

void TRwlw::Read_CHNM() {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  uint32_t count = 0;
  // A list that exists is kept, so only the first CHNM chunk that yields one counts.
  if (!v.Lightwave().Take_LW_U4(b, &count) || count == 0 || v.Io().chunkSize == 0 || channelNameList_) return;
  // Every name takes at least two bytes: a larger count names what is not there.
  count = std::min<uint32_t>(count, v.Io().chunkSize / 2);
  channelNameList_ = v.Storage().Alloc_Counted<const char*>(count, "channelNameList");
  if (!channelNameList_) return;
  channelNameCount_ = 0;
  while (uint32_t(channelNameCount_) < count && v.Io().chunkSize > 0) {
    // Counts the names really found, which can be fewer than the chunk announces if its bytes end
    // first.
    channelNameList_[channelNameCount_++] = Text_At_Cursor();
    v.Lightwave().Skip_LWO2_S0_String_Bytes(0, b);
  }
}

void TRwlw::Read_TAGS(int pass) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  while (v.Io().chunkSize > 0) {
    // A name takes at least two bytes, its zero and the padding included, so a single byte left
    // over is no name.
    if (v.Io().chunkSize < 2) {
      v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
      break;
    }
    if (pass == 1) {
      ++tagsCount_;
    } else if (tagsList_ && tagsFilled_ < tagsCount_) {
      // Tags are stored in file order, because the polygon tags refer to them by position.
      tag_LWO2_TAGS_LIST& tag = tagsList_[tagsFilled_++];
      const char* name = Text_At_Cursor();
      if (*name) {
        tag.tagName = name;
      } else {
        tag.tagName = "No_Name";
        // An empty name gets its surface at once. Other tags keep the default surface set in
        // Between_Passes_1 until a match by name replaces it.
        tag.surface = &noNameSurface_;
      }
    }
    v.Lightwave().Skip_LWO2_S0_String_Bytes(0, b);
  }
}

void TRwlw::Read_CLIP(int pass) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  uint32_t index = 0, sub = 0;
  uint16_t size = 0;
  if (!v.Lightwave().Take_LW_U4(b, &index) || !v.Lightwave().Take_LW_U4(b, &sub) || !v.Lightwave().Take_LW_U2(b, &size))
    return;
  // Only still images are kept, and a size of 0 or 1 has no room for a name. Both passes go
  // through this test, so the count and the filled entries agree.
  if (sub != kIdSTIL || size <= 1) return;
  if (pass == 1) {
    ++clipCount_;
  } else if (clipList_ && clipFilled_ < clipCount_) {
    clipList_[clipFilled_].clipIndex = index;
    clipList_[clipFilled_].clipFileName = Text_At_Cursor();
    ++clipFilled_;
  }
}

void TRwlw::Read_VMAP_VMAD(uint64_t stream, bool vmad, int pass) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  uint32_t type = 0;
  uint16_t dimension = 0;
  if (!v.Lightwave().Take_LW_U4(b, &type) || !v.Lightwave().Take_LW_U2(b, &dimension)) return;
  // One reading step for every kept kind: count, or fill the next record.
  auto step = [&](auto& maps, auto reader) {
    // The bound on capacity matters in the second pass: if the list could not be made, the chunk
    // is left to be skipped.
    if (pass == 1) {
      ++maps.counted;
    } else if (maps.list && maps.used < maps.capacity) {
      auto* record = &maps.list[maps.used++];
      // A map belongs to the layer whose header came last before it in the file.
      record->layerNumber = layer_.layerNumber;
      (v.Lightwave().*reader)(stream, b, record);
    }
  };
  // The dimension must fit the kind: a TXUV map with 3 values per point is neither counted nor
  // read.
  if (type == kIdTXUV && dimension == 2) {
    vmad ? step(vmadTxuv_, &TLightwavePart::ReadChunk_LWO2_VMAD_TXUV)
         : step(vmapTxuv_, &TLightwavePart::ReadChunk_LWO2_VMAP_TXUV);
  } else if (type == kIdRGB && dimension == 3) {
    vmad ? step(vmadRgb_, &TLightwavePart::ReadChunk_LWO2_VMAD_RGB)
         : step(vmapRgb_, &TLightwavePart::ReadChunk_LWO2_VMAP_RGB);
  } else if (type == kIdRGBA && dimension == 4) {
    vmad ? step(vmadRgba_, &TLightwavePart::ReadChunk_LWO2_VMAD_RGBA)
         : step(vmapRgba_, &TLightwavePart::ReadChunk_LWO2_VMAP_RGBA);
  } else if (type == kIdNORM && dimension == 3 && modoFlag) {
    vmad ? step(vmadNorm_, &TLightwavePart::ReadChunk_LWO2_VMAD_NORM)
         : step(vmapNorm_, &TLightwavePart::ReadChunk_LWO2_VMAP_NORM);
  }
}

// ---- the layer header (third pass) ---------------------------------------------------------------

void TRwlw::Read_LAYR(uint64_t stream, int) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), b);
  // The pending polygons belong to the layer before this one, so they are processed while layer_
  // still describes it.
  Process_LWO2_LXOB_Data();
  layer_ = tag_LWO2_LAYER{};
  layer_.parentLayer = -1;
  v.Lightwave().Take_LW_U2(b, &layer_.layerNumber);
  v.Lightwave().Take_LW_U2(b, &layer_.layerFlags);
  float pivot[3] = {};
  // Read for Modo files too, though not used there, because the name begins after these 12 bytes.
  for (float& p : pivot) v.Lightwave().Take_LW_F4(b, &p);
  if (!modoFlag) {
    // The second and third axes change places: a pivot of 1, 2, 3 in the file becomes 1, 3, 2.
    layer_.pivot[0] = pivot[0];
    layer_.pivot[1] = pivot[2];
    layer_.pivot[2] = pivot[1];
  }
  const char* name = Text_At_Cursor();
  layer_.layerName = name;
  v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
  if (layer_.layerName.empty()) layer_.layerName = Unnamed_Layer_Name();
  if (v.Io().chunkSize >= 3) {
    uint16_t parent = 0;
    v.Lightwave().Take_LW_U2(b, &parent);
    // The signed form turns 0xFFFF into -1, the mark for a layer without a parent.
    layer_.parentLayer = int16_t(parent);
  }
  if (modoFlag && v.Io().chunkSize >= 56) {
    // The 56 bytes tested above are these 8 + 12 + 24 = 44, the 4 of the item ID and the 8 skipped
    // after it.
    v.Lightwave().Skip_LW_Bytes(b, 2 * 4 + 12 + 6 * 4);
    v.Lightwave().Take_LW_U4(b, &layer_.layerItemId);
    v.Lightwave().Skip_LW_Bytes(b, 4 * 2);
  }
}

// ---- between the passes ----------------------------------------------------------------------------

void TRwlw::Between_Passes_1() {
  TVexaBase& v = *vexa_;
  Free_TagsList();
  if (tagsCount_ > 0) {
    tagsList_ = v.Storage().Alloc_Counted<tag_LWO2_TAGS_LIST>(tagsCount_, "tagsList");
    if (!tagsList_) tagsCount_ = 0;
    // Every tag starts with a surface, so one that matches no name later still points at
    // something.
    for (int i = 0; i < tagsCount_; ++i) tagsList_[i] = {"Default", 0, nullptr, &defaultSurface_};
  }
  if (v.errorCount) return;
  if (surfChunkCount_ > 0 && !surfData_) Alloc_SurfData();
  if (v.errorCount) return;
  // Makes the list of one kind of map at the size counted. The capacity is set only when the list
  // exists, and a kind that did not occur gets no list.
  auto make = [&](auto& maps, auto alloc) {
    if (maps.counted <= 0 || maps.list || v.errorCount) return;
    maps.list = (v.Lightwave().*alloc)(maps.counted);
    if (maps.list) maps.capacity = maps.counted;
  };
  make(vmapTxuv_, &TLightwavePart::Alloc_Vmap_Txuv);
  make(vmadTxuv_, &TLightwavePart::Alloc_Vmad_Txuv);
  make(vmapRgb_, &TLightwavePart::Alloc_Vmap_RGB);
  make(vmadRgb_, &TLightwavePart::Alloc_Vmad_RGB);
  make(vmapRgba_, &TLightwavePart::Alloc_Vmap_RGBA);
  make(vmadRgba_, &TLightwavePart::Alloc_Vmad_RGBA);
  make(vmapNorm_, &TLightwavePart::Alloc_Vmap_Norm);
  make(vmadNorm_, &TLightwavePart::Alloc_Vmad_Norm);
  if (v.errorCount) return;
  Free_ClipList();
  if (clipCount_ > 0) clipList_ = v.Storage().Alloc_Counted<tag_LWO2_CLIP_LIST>(clipCount_, "clipList");
  if (v.errorCount) return;
  if (pols2Count_ > 0) pols2List_ = v.Storage().Alloc_Counted<tag_LWO2_POLS_LIST>(pols2Count_, "pols2List");
}

void TRwlw::Between_Passes_2() {
  if (!surfData_) return;
  for (int i = 0; i < tagsCount_ && tagsList_; ++i) {
    tag_LWO2_TAGS_LIST& tag = tagsList_[i];
    if (!tag.tagName) continue;
    // Offer can end the search early; otherwise Best decides among the names offered. With no
    // match the tag keeps the surface it had.
    TNameMatch<tag_LW_SURFDATA*> named(tag.tagName);
    for (int s = 0; s < surfCount_; ++s)
      if (surfData_[s].name && named.Offer(surfData_[s].name, &surfData_[s])) break;
    if (tag_LW_SURFDATA* surface = named.Best()) tag.surface = surface;
  }
  for (int s = 0; s < surfCount_; ++s) {
    tag_LW_SURFDATA& surface = surfData_[s];
    // An image index of 0 means that the surface has no clip to look for.
    if (!surface.hasTexture || !surface.imageIndex) continue;
    for (int c = 0; c < clipCount_ && clipList_; ++c)
      if (clipList_[c].clipFileName && clipList_[c].clipIndex == surface.imageIndex) {
        // Slot 0 is the texture. The first clip with the index wins, and later ones with the same
        // index are not looked at.
        Transfer_ClipFileName_To_SurfData(clipList_[c].clipFileName, &surface, 0);
        break;
      }
  }
}

// ---- releasers ---------------------------------------------------------------------------------------

void TRwlw::Free_TagsList() {
  // tagsCount_ stays as it is, because Between_Passes_1 calls this and then allocates from the
  // count of the first pass.
  Model_Free(tagsList_);
  tagsList_ = nullptr;
}

void TRwlw::Free_SurfData() {
  if (surfData_) {
    for (int i = 0; i < surfCount_; ++i) {
      // These three are copies owned by the surface. Its name and source name come from
      // Text_At_Cursor and must not be freed here.
      Model_Free(surfData_[i].blokName);
      Model_Free(surfData_[i].nameRgb);
      Model_Free(surfData_[i].nameRgba);
    }
    Model_Free(surfData_);
  }
  surfData_ = nullptr;
  // The chunk count goes as well, so this may run before the first pass but not between the first
  // and the second.
  surfCount_ = surfChunkCount_ = surfRead_ = 0;
}

void TRwlw::Free_All_Vmap_Vmad() {
  TVexaBase& v = *vexa_;
  // Each list goes back with its capacity, not with the number of records filled, which can be
  // smaller.
  v.Lightwave().Free_VmapTxuvList(vmapTxuv_.list, vmapTxuv_.capacity);
  v.Lightwave().Free_VmadTxuvList(vmadTxuv_.list, vmadTxuv_.capacity);
  v.Lightwave().Free_VmapListRgb(vmapRgb_.list, vmapRgb_.capacity);
  v.Lightwave().Free_VmadListRgb(vmadRgb_.list, vmadRgb_.capacity);
  v.Lightwave().Free_VmapListRgba(vmapRgba_.list, vmapRgba_.capacity);
  v.Lightwave().Free_VmadListRgba(vmadRgba_.list, vmadRgba_.capacity);
  v.Lightwave().Free_VmapListNorm(vmapNorm_.list, vmapNorm_.capacity);
  v.Lightwave().Free_VmadListNorm(vmadNorm_.list, vmadNorm_.capacity);
  // The reset clears the counts along with the pointers, so it too belongs before the first pass.
  vmapTxuv_ = {};
  vmadTxuv_ = {};
  vmapRgb_ = {};
  vmadRgb_ = {};
  vmapRgba_ = {};
  vmadRgba_ = {};
  vmapNorm_ = {};
  vmadNorm_ = {};
}

void TRwlw::Free_ClipList() {
  // As with the tags, the count is kept for the allocation that follows in Between_Passes_1.
  Model_Free(clipList_);
  clipList_ = nullptr;
}

void TRwlw::Free_Pols2List() {
  // The arrays inside each list go first, while the list and its count can still be used to find
  // them.
  if (pols2List_)
    for (int i = 0; i < pols2Count_; ++i) Free_PtagSurfData(i);
  Model_Free(pols2List_);
  pols2List_ = nullptr;
  pols2Count_ = 0;
}

// Nothing adds loose item names yet; the list is kept empty for the Modo items.
void TRwlw::Free_Items_In() { itemsIn_.Clear(); }
