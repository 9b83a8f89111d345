// Reading the Modo item graph: the ITEM chunk head, its sub-chunks into the
// scratch result, and the per-type lists the items go into. Every read is
// bounded by the sub-chunk it belongs to, and the sub-chunk by its item: a
// size that claims more than is there is cut, so a damaged item ends where
// its data ends.
#include <algorithm>
#include <cstring>

#include "app/vexabase.h"
#include "formats/lightwave/lightwave_part.h"
#include "formats/lightwave/lw_ids.h"
#include "formats/lightwave/lw_input.h"
#include "formats/lightwave/rwlw.h"
#include "io/io_part.h"
#include "model/lists.h"
#include "model/memory.h"
#include "model/mystring.h"

namespace {
// Packs four characters with the first in the highest byte, so "LAYR" becomes 0x4C415952. The
// array type takes a literal of exactly four characters; a longer or shorter one does not compile.
constexpr uint32_t Id4(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint8_t(s[3]);
}
constexpr uint32_t kSubLAYR = Id4("LAYR"), kSubLINK = Id4("LINK"), kSubITAG = Id4("ITAG"), kSubCHAN = Id4("CHAN"),
                   kSubCHNL = Id4("CHNL"), kSubCHNS = Id4("CHNS"), kSubCHNV = Id4("CHNV"), kSubUNIQ = Id4("UNIQ"),
                   kSubUIDX = Id4("UIDX");

bool Is_Transform_Type(int type) { return type == kLxoTranslation || type == kLxoRotation || type == kLxoScale; }
}  // namespace

// ---- channel names ------------------------------------------------------------------------------

uint32_t TRwlw::Get_defaultChannelName_Index(const char* name) {
  // Ignores case. A null name and an unknown one both give 0, and Store_LXO_Channel drops channel
  // 0, so unknown channels vanish without an error.
  if (!name) return 0;
  for (uint32_t i = 0; i < uint32_t(kLxoChannelCount); ++i)
    if (my_stricmp(Lxo_Default_Channel_Name(i), name) == 0) return i;
  return 0;
}

// Looks up the vector channels of CHNV. The result lies above kLxoVectorBase, which is how
// Store_LXO_Channel tells a vector from a single value; 0 stands for not found.
uint32_t TRwlw::Get_oldChannelName_Index(const char* name) {
  if (!name) return 0;
  for (uint32_t p = 1; p < uint32_t(kLxoVectorCount); ++p)
    if (my_stricmp(Lxo_Vector_Name(kLxoVectorBase + p), name) == 0) return kLxoVectorBase + p;
  return 0;
}

// ---- sub-chunk readers --------------------------------------------------------------------------

void TRwlw::Read_LXO_SubChunk_LAYR(uint64_t stream) {
  // The readers share one scheme: clear subChunk_, take what the size allows, then skip the rest.
  // chunkSize counts down with what is taken, so the last skip ends exactly at the end of the
  // sub-chunk, whatever was read.
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  subChunk_ = {};
  // Two numbers and four colour bytes make 12. With a different size nothing is taken and the
  // fields stay zero.
  if (v.Io().chunkSize == 12) {
    v.Lightwave().Take_LW_U4(b, &subChunk_.layrIndex);
    v.Lightwave().Take_LW_U4(b, &subChunk_.layrFlags);
    for (uint8_t& c : subChunk_.layrColor) v.Lightwave().Take_LW_U1(b, &c);
  }
  v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
  (void)stream;
}

void TRwlw::Read_LXO_SubChunk_LINK(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  subChunk_ = {};
  // An empty or one-letter string takes 2 bytes and the two numbers 8. Above 10 there is thus room
  // for a longer graph name and both numbers.
  if (v.Io().chunkSize > 10) {
    // The text has to be picked up before the skip moves the cursor past it. The item records keep
    // such pointers without owning them, since Free_All_ItemLists releases no text.
    subChunk_.linkGraph = Text_At_Cursor();
    v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
    // The index is read only if the item number was, so a short sub-chunk leaves it 0.
    v.Lightwave().Take_LW_U4(b, &subChunk_.linkItem) && v.Lightwave().Take_LW_U4(b, &subChunk_.linkIndex);
  }
  v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
}

void TRwlw::Read_LXO_SubChunk_ITAG(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  subChunk_ = {};
  // Four bytes for the type and at least two for a padded string.
  if (v.Io().chunkSize >= 6) {
    v.Lightwave().Take_LW_U4(b, &subChunk_.itagType);
    subChunk_.itagText = Text_At_Cursor();
    v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
  }
  v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
}

// Reads a channel given by its index in the file's own name list. An index beyond that list leaves
// channelNumber at 0, and the value is dropped later on.
void TRwlw::Read_LXO_SubChunk_CHAN(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  subChunk_ = {};
  if (v.Io().chunkSize > 4) {
    const uint32_t index = v.Lightwave().Read_LWO2_VX_Integer(stream, b);
    if (index < uint32_t(channelNameCount_)) {
      // The file's own numbering, turned into ours once per read.
      if (chnmMap_.size() != size_t(channelNameCount_)) {
        // A name in the file that has no counterpart in the default list maps to 0, so its channel
        // is ignored. Free_All_ItemLists empties the map, which forces this rebuild for the next
        // read.
        chnmMap_.assign(size_t(channelNameCount_), 0);
        for (int i = 0; i < channelNameCount_; ++i)
          chnmMap_[size_t(i)] = uint16_t(Get_defaultChannelName_Index(channelNameList_[i]));
      }
      subChunk_.channelNumber = chnmMap_[index];
      if (v.Io().chunkSize >= 2) {
        v.Lightwave().Take_LW_U2(b, &subChunk_.valueType);
        // Types 1, 2 and 3 are integer, float and text, and 33, 34 and 35 are read just like them.
        // For other types the value fields stay zero.
        switch (subChunk_.valueType) {
          case 1:
          case 33:
            v.Lightwave().Take_LW_U4(b, reinterpret_cast<uint32_t*>(&subChunk_.intValue));
            break;
          case 2:
          case 34:
            v.Lightwave().Take_LW_F4(b, &subChunk_.floatValue);
            break;
          case 3:
          case 35:
            if (v.Io().chunkSize >= 1) subChunk_.textValue = Text_At_Cursor();
            break;
          default:
            break;
        }
      }
    }
  }
  v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
}

void TRwlw::Read_LXO_SubChunk_CHNL(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  subChunk_ = {};
  if (v.Io().chunkSize > 0) {
    // Unlike CHAN, this sub-chunk spells the channel out, so the file's name list is not needed.
    subChunk_.channelNumber = Get_defaultChannelName_Index(Text_At_Cursor());
    v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
  }
  if (v.Io().chunkSize > 2) {
    v.Lightwave().Take_LW_U2(b, &subChunk_.valueType);
    if (subChunk_.valueType == 1) v.Lightwave().Take_LW_U4(b, reinterpret_cast<uint32_t*>(&subChunk_.intValue));
    if (subChunk_.valueType == 2) v.Lightwave().Take_LW_F4(b, &subChunk_.floatValue);
    if (subChunk_.valueType == 3 && v.Io().chunkSize >= 1) subChunk_.textValue = Text_At_Cursor();
  }
  v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
}

void TRwlw::Read_LXO_SubChunk_CHNS(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  subChunk_ = {};
  // Two padded strings take at least 2 bytes each. There is no type field, as the value is text by
  // definition.
  if (v.Io().chunkSize >= 4) {
    subChunk_.channelNumber = Get_defaultChannelName_Index(Text_At_Cursor());
    v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
    if (v.Io().chunkSize > 1) subChunk_.textValue = Text_At_Cursor();
  }
  v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
}

// Reads a vector whose components carry names. The names decide the place, so Y = 2, X = 1, Z = 3
// still ends as {1, 2, 3}, and a component that is not named stays 0.
void TRwlw::Read_LXO_SubChunk_CHNV(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  subChunk_ = {};
  if (v.Io().chunkSize > 8) {
    subChunk_.channelNumber = Get_oldChannelName_Index(Text_At_Cursor());
    v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
    if (v.Io().chunkSize >= 8) {
      v.Lightwave().Take_LW_U2(b, &subChunk_.valueType);
      v.Lightwave().Take_LW_U2(b, &subChunk_.componentCount);
      const bool floats = subChunk_.valueType == 2 || subChunk_.valueType == 34;
      // Only float vectors with exactly three components are read; the rest is skipped below.
      for (int k = 0; floats && subChunk_.componentCount == 3 && k < 3 && v.Io().chunkSize > 0; ++k) {
        const char* name = nullptr;
        float value = 0;
        // The smallest component is a two-byte name and a four-byte float.
        if (v.Io().chunkSize >= 6) {
          name = Text_At_Cursor();
          v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
        }
        // The float is taken even if the name is not recognised, so that the next component starts
        // at its own name.
        if (v.Io().chunkSize >= 4) v.Lightwave().Take_LW_F4(b, &value);
        if (!name) continue;
        int place = -1;
        if (!my_stricmp(name, "R") || !my_stricmp(name, "Red") || !my_stricmp(name, "X")) place = 0;
        else if (!my_stricmp(name, "G") || !my_stricmp(name, "Green") || !my_stricmp(name, "Y")) place = 1;
        else if (!my_stricmp(name, "B") || !my_stricmp(name, "Blue") || !my_stricmp(name, "Z")) place = 2;
        if (place >= 0) subChunk_.vectorValue[place] = value;
      }
    }
  }
  v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
}

void TRwlw::Read_LXO_SubChunk_UNIQ(uint64_t stream) {
  TVexaBase& v = *vexa_;
  subChunk_ = {};
  if (v.Io().chunkSize > 1) subChunk_.textValue = Text_At_Cursor();
  v.Lightwave().Skip_LW_Bytes(&inputBuffer_, v.Io().chunkSize);
  (void)stream;
}

void TRwlw::Read_LXO_SubChunk_UIDX(uint64_t stream) {
  TVexaBase& v = *vexa_;
  subChunk_ = {};
  // A sub-chunk that is too short gives 0, which Read_LXO_ITEM stores like a value that was read.
  if (v.Io().chunkSize >= 4) v.Lightwave().Take_LW_U4(&inputBuffer_, reinterpret_cast<uint32_t*>(&subChunk_.intValue));
  v.Lightwave().Skip_LW_Bytes(&inputBuffer_, v.Io().chunkSize);
  (void)stream;
}

// ---- one item -----------------------------------------------------------------------------------

void TRwlw::Store_LXO_Channel(int type, tag_LXO_ITEM* r) {
  // Moves the value from subChunk_ into the slot that this item type has for the channel. Channel
  // 0, a type without slots and a channel the type does not know are ignored.
  const uint32_t ch = subChunk_.channelNumber;
  if (ch == 0 || !r->values) return;
  const int slot = Lxo_Slot_Of(type, ch);
  if (slot < 0) return;
  LxoValue* value = &r->values[slot];
  if (ch >= kLxoVectorBase) {
    // A vector fills three neighbouring slots, the same ones its three scalar channels address one
    // by one.
    for (int k = 0; k < 3; ++k) value[k].f = subChunk_.vectorValue[k];
  } else {
    // The slot's kind decides which field is used, not the value type in the file. A float sent to
    // an integer slot therefore stores intValue, which is 0 in that case.
    switch (Lxo_Slot_Kind(type, slot)) {
      case kLxoInt:
        value->i = subChunk_.intValue;
        break;
      case kLxoFloat:
        value->f = subChunk_.floatValue;
        break;
      default:
        value->s = subChunk_.textValue;
        break;
    }
  }
  // The value channels of a transform: the vector or any of its three scalars.
  if (Is_Transform_Type(type)) {
    // Row 1 of a transform type describes its value. The flag keeps a transform that the file set
    // to zero apart from one that has no value, as both hold zeros in memory that was cleared on
    // allocation.
    const LxoRow& values = kLxoTypes[type].rows[1];
    if (ch == values.vector || (ch >= values.channel && ch < values.channel + 3u)) r->valueSet = 1;
  }
}

// Walks the sub-chunks of one item. left holds what remains of the item, while chunkSize is lent
// to the current head or body and gets the remainder back at the end. A repeated sub-chunk
// overwrites the earlier values, except for links, which follow their own rules below.
void TRwlw::Read_LXO_ITEM(uint64_t stream, int type, tag_LXO_ITEM* r) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  if (!r || type < 0 || type >= kLxoTypeCount) return;
  const LxoTypeInfo& info = kLxoTypes[type];
  // The item's bytes; ReadChunk_LW_Header already cut them to the data.
  int64_t left = v.Io().chunkSize;
  int links = 0;
  while (left >= 6) {
    // The head is a four-byte tag and a two-byte size, so the reads are limited to these 6 bytes.
    v.Io().chunkSize = 6;
    uint32_t id = 0;
    uint16_t size = 0;
    v.Lightwave().Take_LW_U4(b, &id);
    v.Lightwave().Take_LW_U2(b, &size);
    left -= 6;
    // With 20 bytes left and a claimed size of 40, the head leaves 14, the body is cut to 14 and
    // the loop ends.
    const int64_t body = std::min<int64_t>(size, left);
    left -= body;
    v.Io().chunkSize = uint32_t(body);
    switch (id) {
      case kSubLAYR:
        Read_LXO_SubChunk_LAYR(stream);
        if (info.layr) {
          r->layrIndex = subChunk_.layrIndex;
          r->layrFlags = subChunk_.layrFlags;
          std::memcpy(r->layrColor, subChunk_.layrColor, 4);
        }
        break;
      case kSubLINK: {
        Read_LXO_SubChunk_LINK(stream);
        const LxoSubChunk& k = subChunk_;
        if (type == kLxoMesh) {
          // A mesh keeps its first "parent" link and gathers the item numbers of its "meshInst"
          // links in a list; its other links are ignored.
          if (k.linkGraph && std::strcmp(k.linkGraph, "parent") == 0 && !r->linkGraph) {
            r->linkGraph = k.linkGraph;
            r->linkItem = k.linkItem;
            r->linkIndex = k.linkIndex;
          } else if (k.linkGraph && std::strcmp(k.linkGraph, "meshInst") == 0) {
            if (!r->instanceIds) {
              // Created on the first instance link. The record owns the list, and
              // Free_All_ItemLists deletes it.
              r->instanceIds = new (std::nothrow) TMy_UInt32_List();
              if (r->instanceIds && r->instanceIds->NoListCheck()) {
                delete r->instanceIds;
                r->instanceIds = nullptr;
              }
              if (!r->instanceIds) {
                // The break leaves the switch only. The raised errorCount is what ends the loop
                // further down.
                ++v.errorCount;
                break;
              }
            }
            r->instanceIds->Add(k.linkItem);
          }
          break;
        }
        // For the other types the order in the file decides the place, and the graph name is just
        // stored. Links beyond linksRead are counted but not kept; linksRead must not exceed the
        // three places below.
        const int slot = links++;
        if (slot >= info.linksRead) break;
        const char** graph[] = {&r->linkGraph, &r->link2Graph, &r->link3Graph};
        uint32_t* item[] = {&r->linkItem, &r->link2Item, &r->link3Item};
        uint32_t* index[] = {&r->linkIndex, &r->link2Index, &r->link3Index};
        *graph[slot] = k.linkGraph;
        *item[slot] = k.linkItem;
        *index[slot] = k.linkIndex;
        break;
      }
      case kSubITAG:
        Read_LXO_SubChunk_ITAG(stream);
        if (info.itag) {
          r->itagType = subChunk_.itagType;
          r->itagText = subChunk_.itagText;
        }
        break;
      case kSubCHAN:
      case kSubCHNL:
      case kSubCHNS:
      case kSubCHNV:
        if (id == kSubCHAN) Read_LXO_SubChunk_CHAN(stream);
        if (id == kSubCHNL) Read_LXO_SubChunk_CHNL(stream);
        if (id == kSubCHNS) Read_LXO_SubChunk_CHNS(stream);
        if (id == kSubCHNV) Read_LXO_SubChunk_CHNV(stream);
        Store_LXO_Channel(type, r);
        break;
      case kSubUNIQ:
        Read_LXO_SubChunk_UNIQ(stream);
        if (info.uniq) r->uniqName = subChunk_.textValue;
        break;
      case kSubUIDX:
        Read_LXO_SubChunk_UIDX(stream);
        if (info.uidx) r->uniqIndex = subChunk_.intValue;
        break;
      default:
        break;
    }
    // Passes over the body of unknown sub-chunks. After one of the readers nothing is left to
    // skip.
    v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
    if (v.errorCount) break;
  }
  // What is left of the item (a partial sub-chunk head) goes with its chunk.
  v.Io().chunkSize = uint32_t(left);
}

// The ITEM head: type, name, reference ID. Pass 1 counts, pass 2 fills.
void TRwlw::Read_ITEM(uint64_t stream, int pass) {
  // The caller runs the items twice, with Alloc_All_ItemLists in between. Every test that rejects
  // an item in pass 1 stands before the split, so pass 2 accepts the same items and fills what was
  // counted.
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  if (v.Io().chunkSize == 0) return;
  const char* typeName = Text_At_Cursor();
  v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
  const char* name = nullptr;
  if (v.Io().chunkSize > 0) {
    name = Text_At_Cursor();
    v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
  }
  // Stays as the ID of an item whose head is too short to hold one.
  uint32_t id = 0xFFFFFFFFu;
  if (v.Io().chunkSize >= 4) v.Lightwave().Take_LW_U4(b, &id);
  if (v.Io().chunkSize == 0) return;  // an item with nothing after its head takes no part
  const int type = Lxo_Type_Of(typeName);
  if (type < 0) return;
  tag_LXO_ITEM_LIST& list = itemLists_[type];
  if (pass == 1) {
    // The body is not read here; chunkSize still holds its length for the caller.
    ++list.counted;
    return;
  }
  // Covers a list that was not allocated and one that is already full.
  if (!list.records || list.filled >= list.capacity) return;
  tag_LXO_ITEM* r = &list.records[list.filled++];
  r->itemName = name;
  r->itemId = id;
  Read_LXO_ITEM(stream, type, r);
}

// ---- the lists ----------------------------------------------------------------------------------

void TRwlw::Alloc_All_ItemLists() {
  // Makes the lists for the types that pass 1 counted. A list that already has records is left
  // alone. On failure errorCount goes up and the remaining types get nothing; the lists made so
  // far stay until Free_All_ItemLists.
  TVexaBase& v = *vexa_;
  for (int t = 0; t < kLxoTypeCount; ++t) {
    tag_LXO_ITEM_LIST& list = itemLists_[t];
    if (list.counted == 0 || list.records) continue;
    const int slots = kLxoTypes[t].slotCount;
    // The cleared memory matters: Read_LXO_ITEM relies on null links and a null instanceIds to
    // recognise what has not been set yet.
    list.records = static_cast<tag_LXO_ITEM*>(Model_Calloc(list.counted, sizeof(tag_LXO_ITEM)));
    if (list.records && slots > 0) {
      list.slots = static_cast<LxoValue*>(Model_Calloc(uint64_t(list.counted) * uint64_t(slots), sizeof(LxoValue)));
      if (!list.slots) {
        // Records without their slots are of no use, so they go too, and the test below reports
        // the failure.
        Model_Free(list.records);
        list.records = nullptr;
      }
    }
    if (!list.records) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64(kLxoTypes[t].listLabel, uint64_t(list.counted) * sizeof(tag_LXO_ITEM));
      return;
    }
    // One block serves the whole list. With 5 slots per item, the values of record 2 start at slot
    // 10. Types without slots get null, which Store_LXO_Channel checks.
    for (uint32_t i = 0; i < list.counted; ++i) list.records[i].values = list.slots ? list.slots + size_t(i) * slots : nullptr;
    list.capacity = list.counted;
  }
}

void TRwlw::Free_All_ItemLists() {
  for (int t = 0; t < kLxoTypeCount; ++t) {
    tag_LXO_ITEM_LIST& list = itemLists_[t];
    if (t == kLxoMesh && list.records) {
      // The lists hang on the records, so they have to be deleted before the records go. It runs
      // over the capacity because unfilled records hold null, which delete accepts.
      for (uint32_t i = 0; i < list.capacity; ++i) {
        delete list.records[i].instanceIds;
        delete list.records[i].instanceChunks;
      }
    }
    Model_Free(list.records);
    Model_Free(list.slots);
    // Resets the counters as well, so a new pass 1 starts from zero.
    list = {};
  }
  // The map belongs to the channel names of one file. Its size alone would not reveal another file
  // that has the same number of names in a different order.
  chnmMap_.clear();
}

// Searches the list from the start and returns the first match, so with duplicate IDs the earlier
// item wins. The result is null if there is none and points into the list, so it ends with
// Free_All_ItemLists. type must be a valid item type, as it is not checked.
tag_LXO_ITEM* TRwlw::Find_LXO_Item(int type, uint32_t itemId) {
  tag_LXO_ITEM_LIST& list = itemLists_[type];
  for (uint32_t i = 0; i < list.capacity; ++i)
    if (list.records[i].itemId == itemId) return &list.records[i];
  return nullptr;
}
