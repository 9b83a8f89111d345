// LightWave test ground: an in-memory IFF builder, a walker over written
// files, and conversions through the read and save dispatch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "formats/lightwave/rwlw.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/core_file_test.h"
#include "support/corpus.h"

// Big-endian IFF pieces.
struct Iff {
  std::string s;
  Iff& Id(const char* id) {
    s.append(id, 4);
    return *this;
  }
  Iff& U1(uint32_t b) {
    s.push_back(char(b));
    return *this;
  }
  Iff& U2(uint32_t w) { return U1(w >> 8).U1(w); }
  Iff& U4(uint32_t w) { return U2(w >> 16).U2(w & 0xFFFF); }
  Iff& F4(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return U4(u);
  }
  Iff& Str(const std::string& t) {  // S0: text, zero, pad to even
    s += t;
    s.push_back(0);
    if (s.size() & 1) s.push_back(0);
    return *this;
  }
  Iff& Raw(const std::string& b) {
    s += b;
    return *this;
  }
  // A chunk whose size field says `claim` (default: the body's size).
  Iff& Chunk(const char* id, const Iff& body, int64_t claim = -1) {
    Id(id).U4(uint32_t(claim < 0 ? body.s.size() : uint64_t(claim)));
    s += body.s;
    if (claim < 0 && (body.s.size() & 1)) s.push_back(0);
    return *this;
  }
  Iff& Sub(const char* id, const Iff& body, int64_t claim = -1) {
    Id(id).U2(uint32_t(claim < 0 ? body.s.size() : uint64_t(claim)));
    s += body.s;
    return *this;
  }
  static std::string Form(const char* type, const Iff& body) {
    Iff f;
    f.Id("FORM").U4(uint32_t(body.s.size() + 4)).Id(type);
    return f.s + body.s;
  }
};

// The chunks of a written FORM, in file order.
struct IffChunk {
  std::string id;
  uint32_t size;
  std::string body;
};
inline uint32_t Be32(const std::string& s, size_t o) {
  return uint32_t(uint8_t(s[o])) << 24 | uint32_t(uint8_t(s[o + 1])) << 16 | uint32_t(uint8_t(s[o + 2])) << 8 |
         uint8_t(s[o + 3]);
}
inline uint16_t Be16(const std::string& s, size_t o) { return uint16_t(uint8_t(s[o]) << 8 | uint8_t(s[o + 1])); }
inline std::vector<IffChunk> Chunks_Of(const std::string& file) {
  std::vector<IffChunk> out;
  size_t o = 12;
  while (o + 8 <= file.size()) {
    IffChunk c{file.substr(o, 4), Be32(file, o + 4), {}};
    c.body = file.substr(o + 8, c.size);
    out.push_back(c);
    o += 8 + c.size + (c.size & 1);
  }
  return out;
}

// A polygon's vertex count (flags off) for each polygon of a POLS body.
inline std::vector<int> Pols_Counts(const std::string& body) {
  std::vector<int> counts;
  size_t o = 4;
  while (o + 2 <= body.size()) {
    const int n = Be16(body, o) & 0x3FF;
    o += 2;
    for (int k = 0; k < n && o < body.size(); ++k) o += uint8_t(body[o]) == 0xFF ? 4 : 2;
    counts.push_back(n);
  }
  return counts;
}

class LightWaveTest : public CoreFileTest {
 protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
  }
  // Reads `in` and, unless `out` is "-", writes it as `type`; the totals line or "".
  std::string Convert(const std::string& in, const std::string& out = "-", int type = 0, std::string* error = nullptr) {
    std::string totals, err;
    const int status = Vexa_Convert(*core, in.c_str(), out.c_str(), type, &totals, &err);
    if (error) *error = err;
    return status == 0 ? totals : "";
  }
  int LayerCount() {
    int n = 0;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) ++n;
    return n;
  }
  tag_DXF_LAYER* LayerNamed(const char* name) {
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      if (std::strcmp(l->name, name) == 0) return l;
    return nullptr;
  }
  // Faces that carry texture coordinates or vertex colours, over the model.
  int FacesWith(bool uv) {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        n += uv ? f->uvFlag != 0 : f->vColorFlag != 0;
      }
    return n;
  }
  void Clear() {
    tag_OBJECT_DATA* m = core->currentModel;
    while (m->firstDXF) m->firstDXF = core->Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
    core->Layers().Free_All_Layers();
  }
};
