// The UV projection file (".auv"): per layer, under its name, the texture
// transform, the projection kind and the planar sides. "VEXA", version 1,
// "LUVP", then one "LAYR" chunk per layer; big-endian throughout, and the
// sub-chunks inside a layer chunk carry 16-bit sizes.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/small_file.h"
#include "model/folded_key.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

namespace {

// A layer chunk of the longest name is under 64 KiB; thousands of layers fit
// well below this, and a larger file is no UV projection file.
constexpr size_t kAuvMostBytes = 64u << 20;

uint32_t AuvId(const char* four) {
  return uint32_t(uint8_t(four[0])) << 24 | uint32_t(uint8_t(four[1])) << 16 | uint32_t(uint8_t(four[2])) << 8 |
         uint8_t(four[3]);
}

using TAuvBytes = TByteReader;

// What one layer chunk carries; each part only when the chunk held it.
struct TAuvLayer {
  char name[80] = {};
  bool hasTransform = false, hasType = false, hasFlags = false;
  float transform[7] = {};
  int16_t projection = 0;
  uint32_t flags = 0;
};

// The layer chunk's body (after its size), within `size` bytes; false when
// the chunk does not hold together.
bool AuvReadLayer(TAuvBytes& in, uint32_t size, TAuvLayer& out) {
  uint32_t n = 0;
  if (size < 2 || !in.U16(&n)) return false;
  const uint32_t pad = n & 1;
  if (uint64_t(n) + pad + 2 > size) return false;
  char name[80] = {};
  const size_t kept = n < 80 ? n : 80;
  if (!in.Bytes(name, kept) || !in.Skip(uint64_t(n) - kept + pad)) return false;
  name[79] = 0;
  std::memcpy(out.name, name, sizeof name);
  uint64_t left = uint64_t(size) - n - pad - 2;
  while (left >= 6) {
    uint32_t id = 0, m = 0;
    if (!in.U32(&id) || !in.U16(&m)) return false;
    left -= 6;
    if (m > left) return false;  // a sub-chunk larger than its chunk
    const size_t start = in.At();
    if (id == AuvId("TXTR") && m == 28) {
      for (float& v : out.transform)
        if (!in.Finite_F32(&v)) return false;
      out.hasTransform = true;
    } else if (id == AuvId("TYPE") && m == 2) {
      uint32_t v = 0;
      if (!in.U16(&v)) return false;
      out.projection = int16_t(uint16_t(v));
      out.hasType = true;
    } else if (id == AuvId("PLNR") && m == 4) {
      if (!in.U32(&out.flags)) return false;
      out.hasFlags = true;
    } else if (!in.Skip(m)) {
      return false;
    }
    if (in.At() - start != m) return false;
    left -= m;
  }
  return in.Skip(left);
}

// The whole file into layer records; false when it is not a UV projection
// file or does not hold together.
bool AuvParse(const std::vector<uint8_t>& bytes, std::vector<TAuvLayer>& layers) {
  TAuvBytes in(bytes, TByteReader::kBigEndian);
  uint32_t tag = 0, version = 0, type = 0;
  if (!in.U32(&tag) || !in.U32(&version) || !in.U32(&type)) return false;
  if (tag != AuvId("VEXA") || version != 1 || type != AuvId("LUVP")) return false;
  while (in.Left() > 0) {
    uint32_t id = 0, size = 0;
    if (!in.U32(&id) || !in.U32(&size) || size > in.Left()) return false;
    if (id != AuvId("LAYR")) {
      if (!in.Skip(uint64_t(size) + (size & 1))) return false;
      continue;
    }
    TAuvLayer layer;
    const size_t start = in.At();
    if (!AuvReadLayer(in, size, layer) || in.At() - start != size) return false;
    layers.push_back(layer);
  }
  return true;
}

}  // namespace

int TTexturesPart::Read_Auv_File(const char* path) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !path) return 0;
  std::vector<uint8_t> bytes;
  std::vector<TAuvLayer> read;
  // The whole file is checked before any layer changes, so a damaged file
  // leaves every layer as it was.
  if (!Read_Small_Regular_File(path, kAuvMostBytes, &bytes) || !AuvParse(bytes, read)) {
    char text[400];
    std::snprintf(text, sizeof text, "%s\nis not a UV projection file or is damaged. No layer was changed.", path);
    core.aka_MessageBox(text, "Read UV Projection File", MB_ICONERROR);
    return 0;
  }
  // Looked up by name, not by a walk down the list for every chunk: a file
  // and a model of thousands of layers would take seconds. The first layer
  // of a name takes its settings, as the walk would find it.
  std::unordered_map<std::string, tag_DXF_LAYER*> byName;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) byName.emplace(my_folded_key(l->name, sizeof l->name), l);
  for (const TAuvLayer& r : read) {
    if (!r.name[0]) continue;  // a chunk without a name belongs to no layer
    const auto found = byName.find(my_folded_key(r.name, sizeof r.name));
    if (found == byName.end()) continue;
    tag_DXF_LAYER* layer = found->second;
    if (r.hasTransform) {
      float* to[7] = {&layer->textureCenter0, &layer->textureCenter1, &layer->textureRotation,
                      &layer->textureScale0,  &layer->textureScale1,  &layer->textureTranslation0,
                      &layer->textureTranslation1};
      for (int k = 0; k < 7; ++k) *to[k] = r.transform[k];
    }
    if (r.hasType) layer->uvProjection = r.projection;
    if (r.hasFlags) layer->planarFlags = int32_t(r.flags);
  }
  return 1;
}

int TTexturesPart::Save_Auv_File(const char* path) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !path || !*path || !m->firstLayer) return 0;
  std::string bytes;
  TByteWriter out(bytes, TByteWriter::kBigEndian);
  out.Bytes("VEXA", 4);
  out.U32(1);  // the version
  out.Bytes("LUVP", 4);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    const size_t layer = out.Begin_Chunk("LAYR");
    // The name's length with its zero, then the name, its zero and a pad
    // to an even count.
    const uint32_t n = uint32_t(strnlen(l->name, sizeof l->name - 1)) + 1;
    out.U16(uint16_t(n));
    out.Bytes(l->name, n - 1);
    out.Zeros(1 + (n & 1));
    out.Sub_Chunk("TXTR", 28);
    for (float v : {l->textureCenter0, l->textureCenter1, l->textureRotation, l->textureScale0, l->textureScale1,
                    l->textureTranslation0, l->textureTranslation1})
      out.F32(v);
    out.Sub_Chunk("TYPE", 2);
    out.U16(uint16_t(l->uvProjection));
    out.Sub_Chunk("PLNR", 4);
    out.I32(l->planarFlags);
    out.End_Chunk(layer);
  }
  // Written beside the target and put in its place only when whole, so a
  // failed save leaves the old file and no half-written one.
  return Write_Small_File(core, path, bytes, "Save UV Projection File") ? 1 : 0;
}
