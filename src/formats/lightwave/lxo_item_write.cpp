// Writing Modo items: the output record of each type with its defaults, one
// item as an ITEM body or as its entry in the ACTN "setup" action, and the
// CHNM chunk of channel names. The same code counts and writes, so an
// item's size is the number of bytes that follow its head.
#include <cstring>

#include "app/vexabase.h"
#include "formats/lightwave/lw_out.h"
#include "formats/lightwave/rwlw.h"
#include "io/io_part.h"

namespace {
// ---- sub-chunks; each returns its bytes with the 6-byte head ----
int64_t Sub_Head(Lw_Out& out, const char (&id)[5], int64_t body) {
  // The head states the body's size and goes out first, so callers must work out the size before
  // writing. Their sums have to match the fields they then write.
  out.Sub(id, body);
  return body + 6;
}
// The type code is 1 for integer, 2 for float and 3 for text. A float in an ITEM body whose
// channel number takes 2 bytes has a body of 2 + 2 + 4 = 8, so 14 bytes are returned; the action
// form adds 2.
int64_t Chan(Lw_Out& out, uint32_t channel, uint32_t type, int form, const LxoValue& value) {
  const int64_t valueSize = type == 3 ? Lw_Out::S0_Size(value.s) : 4;
  const int64_t body = Lw_Out::VX_Size(channel) + 2 + (form ? 2 : 0) + valueSize;
  Sub_Head(out, "CHAN", body);
  out.VX(channel);
  out.U2(type);
  if (form) out.U2(0);
  if (type == 1) out.U4(uint32_t(value.i));
  if (type == 2) out.F4(value.f);
  if (type == 3) out.S0(value.s);
  return body + 6;
}
// An action entry identifies the channel by number, an ITEM body by name. A channel without a name
// writes nothing in either form.
int64_t Chns(Lw_Out& out, uint32_t channel, const char* text, int form) {
  const char* name = Lxo_Default_Channel_Name(channel);
  if (!name) return 0;
  if (form) {
    const int64_t body = 2 + Lw_Out::VX_Size(channel) + Lw_Out::S0_Size(text);
    Sub_Head(out, "CHNS", body);
    out.U2(0);
    out.VX(channel);
    out.S0(text);
    return body + 6;
  }
  const int64_t body = Lw_Out::S0_Size(name) + Lw_Out::S0_Size(text);
  Sub_Head(out, "CHNS", body);
  out.S0(name);
  out.S0(text);
  return body + 6;
}
int64_t Chnv(Lw_Out& out, uint32_t vector, const LxoValue* values, bool xyz) {
  const char* name = Lxo_Vector_Name(vector);
  // Vector 0 does have a name, "unknown", so the name test alone would let it through.
  if (!name || vector < kLxoVectorBase) return 0;
  // The 4 covers the two U2 fields, and each element takes 6: a one-letter name with its zero,
  // then a 4-byte float. With "pos" taking 4 bytes, the body is 4 + 4 + 18 = 26.
  const int64_t body = Lw_Out::S0_Size(name) + 4 + 3 * 6;
  Sub_Head(out, "CHNV", body);
  out.S0(name);
  out.U2(2);
  out.U2(3);
  const char* names[3] = {xyz ? "X" : "R", xyz ? "Y" : "G", xyz ? "Z" : "B"};
  for (int k = 0; k < 3; ++k) {
    out.S0(names[k]);
    out.F4(values[k].f);
  }
  return body + 6;
}
int64_t Link(Lw_Out& out, const char* graph, uint32_t item, uint32_t index) {
  if (!graph) return 0;
  const int64_t body = Lw_Out::S0_Size(graph) + 8;
  Sub_Head(out, "LINK", body);
  out.S0(graph);
  out.U4(item);
  out.U4(index);
  return body + 6;
}
// The first letter lands in the highest byte: "LOCK" becomes 0x4C4F434B. The uint8_t casts keep a
// negative char from spreading its sign into the other bytes.
uint32_t Code(const char* four) {
  return uint32_t(uint8_t(four[0])) << 24 | uint32_t(uint8_t(four[1])) << 16 | uint32_t(uint8_t(four[2])) << 8 |
         uint8_t(four[3]);
}
}  // namespace

// Needs Alloc_LXO_OutItems first; without a record it does nothing. It also clears the name, id
// and links, so fill those in after this call.
void TRwlw::Init_LXO_OutItem(int type) {
  if (type < 0 || type >= kLxoTypeCount || !outItems_[type]) return;
  const LxoTypeInfo& info = kLxoTypes[type];
  tag_LXO_ITEM& r = *outItems_[type];
  // The slot array is fetched from its owner because the reset below wipes the record's pointer to
  // it.
  LxoValue* values = outSlots_[type].data();
  r = tag_LXO_ITEM{};
  r.values = values;
  std::memset(values, 0, sizeof(LxoValue) * size_t(info.slotCount));
  r.itemType = info.name;
  if (info.layr) {
    r.layrFlags = info.defaultLayrFlags;
    const uint8_t grey[4] = {200, 200, 200, 255};
    std::memcpy(r.layrColor, grey, 4);
  }
  if (info.defaultItag) {
    r.itagType = Code(info.defaultItag);
    r.itagText = info.defaultItagText;
  }
  int slot = 0;
  for (int i = 0; i < info.rowCount; ++i) {
    const LxoRow& row = info.rows[i];
    if (row.kind == kLxoTriple) {
      for (int k = 0; k < 3; ++k) values[slot + k].f = row.number[k];
      slot += 3;
      continue;
    }
    if (row.kind == kLxoInt) values[slot].i = int32_t(row.number[0]);
    if (row.kind == kLxoFloat) values[slot].f = row.number[0];
    if (row.kind == kLxoText) values[slot].s = row.text;
    ++slot;
  }
}

// A nonzero form gives the ACTN entry: the item id, then the rows marked A. Form 0 gives the full
// ITEM body. Returns 0 if the type cannot be written in that form.
int32_t TRwlw::Write_LXO_ITEM(uint64_t stream, int type, const tag_LXO_ITEM* r, int form, int write) {
  TVexaBase& v = *vexa_;
  if (!r || type < 0 || type >= kLxoTypeCount) return 0;
  const LxoTypeInfo& info = kLxoTypes[type];
  if (!info.writable || (form && !info.actnEntry)) return 0;
  // Unless write is 1, the output gets stream 0 and the call serves to learn the size. The record,
  // clipMapSaving and reducedMaterial_ must not change between counting and writing, or the sizes
  // will differ.
  Lw_Out out(v, write == 1 ? stream : 0);
  const bool clipMap = v.Io().clipMapSaving != 0;
  if (form) {
    out.U4(r->itemId);
  } else {
    out.S0(r->itemType);
    out.S0(r->itemName);
    out.U4(r->itemId);
    if (info.layr) {
      Sub_Head(out, "LAYR", 12);
      out.U4(r->layrIndex);
      out.U4(r->layrFlags);
      out.Raw(r->layrColor, 4);
    }
    // Mesh is the one type whose links have this mark, so its LINK is left out during clip map
    // saving.
    if (!(clipMap && (info.linkMarks & kLxoMarkClip))) {
      const char* graphs[3] = {r->linkGraph, r->link2Graph, r->link3Graph};
      const uint32_t items[3] = {r->linkItem, r->link2Item, r->link3Item};
      const uint32_t indexes[3] = {r->linkIndex, r->link2Index, r->link3Index};
      for (int k = 0; k < info.linksWrite; ++k) Link(out, graphs[k], items[k], indexes[k]);
    }
  }
  int slot = 0;
  for (int i = 0; i < info.rowCount; ++i) {
    const LxoRow& row = info.rows[i];
    const LxoValue* value = r->values ? &r->values[slot] : nullptr;
    // Advance before any of the skips below: a skipped row still owns its slots, and later rows
    // would otherwise read the wrong values.
    slot += row.kind == kLxoTriple ? 3 : 1;
    if (!value || row.form == kLxoOutNever) continue;
    if (form && !(row.marks & kLxoMarkActn)) continue;
    if (clipMap && (row.marks & kLxoMarkClip)) continue;
    if (reducedMaterial_ && (row.marks & kLxoMarkReduced)) continue;
    if (row.kind == kLxoTriple) {
      if (form)
        for (int k = 0; k < 3; ++k) Chan(out, row.channel + uint32_t(k), 2, form, value[k]);
      else
        Chnv(out, row.vector, value, row.form == kLxoOutXyz);
    } else if (row.form == kLxoOutChns) {
      Chns(out, row.channel, value->s, form);
    } else {
      Chan(out, row.channel, row.kind == kLxoInt ? 1 : row.kind == kLxoFloat ? 2 : 3, form, *value);
    }
  }
  if (!form) {
    if (info.itag) {
      Sub_Head(out, "ITAG", 4 + Lw_Out::S0_Size(r->itagText));
      out.U4(r->itagType);
      out.S0(r->itagText);
    }
    if (info.uniq) {
      Sub_Head(out, "UNIQ", Lw_Out::S0_Size(r->uniqName));
      out.S0(r->uniqName);
    }
    if (info.uidx) {
      Sub_Head(out, "UIDX", 4);
      out.U4(uint32_t(r->uniqIndex));
    }
  }
  return int32_t(out.Bytes());
}

// ---- the output records of one write ---------------------------------------------------------------

void TRwlw::Alloc_LXO_OutItems() {
  TVexaBase& v = *vexa_;
  for (int t = 0; t < kLxoTypeCount; ++t) {
    if (!kLxoTypes[t].writable || outItems_[t]) continue;
    try {
      outSlots_[t].assign(size_t(kLxoTypes[t].slotCount), LxoValue{});
      outItems_[t] = new tag_LXO_ITEM{};
    } catch (...) {
      ++v.errorCount;
      return;
    }
  }
}

// Also resets reducedMaterial_, so the setting does not carry over into the next write.
void TRwlw::Free_LXO_OutItems() {
  for (int t = 0; t < kLxoTypeCount; ++t) {
    delete outItems_[t];
    outItems_[t] = nullptr;
    outSlots_[t].clear();
  }
  reducedMaterial_ = 0;
}

// ---- channel names --------------------------------------------------------------------------------

int32_t TRwlw::Get_CHNM_ChunkSize() {
  int64_t size = 0;
  for (int i = 0; i < kLxoChannelCount; ++i) size += Lw_Out::S0_Size(Lxo_Default_Channel_Name(uint32_t(i)));
  return int32_t(size);
}

void TRwlw::Write_CHNM_Chunk(uint64_t stream) {
  Lw_Out out(*vexa_, stream);
  // Stops once the output is no longer good, so after a failure fewer bytes than the computed size
  // may have been written.
  for (int i = 0; i < kLxoChannelCount && out.Good(); ++i) out.S0(Lxo_Default_Channel_Name(uint32_t(i)));
}
