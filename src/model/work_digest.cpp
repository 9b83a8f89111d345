// Whether the work in a work area has changed since it was read or saved:
// a digest of what a user's edits change, taken then and compared before a
// command replaces the model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/app_settings.h"
#include "app/vexabase.h"
#include "model/model_part.h"
#include "model/paged_at.h"

namespace {
// FNV-1a style over 64-bit words, the words dealt to four lanes in turn so
// that the multiplies of neighbouring words overlap: a traced photograph's
// eleven million faces are hashed in a tenth of a second. The digest is
// compared only within a run, never stored.
class TDigest {
public:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (; n >= 8; b += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, b, 8);
      Word(w);
    }
    for (; n; ++b, --n) Word(*b);
  }
  template <class T>
  void Value(const T& v) {
    if constexpr (sizeof(T) == 8 || sizeof(T) == 4) {
      uint64_t w = 0;
      std::memcpy(&w, &v, sizeof v);
      Word(w);
    } else {
      Bytes(&v, sizeof v);
    }
  }
  // Two 32-bit values in one word.
  void Pair(int32_t a, int32_t b) { Word(uint64_t(uint32_t(a)) << 32 | uint32_t(b)); }
  void Text(const char* s) { Bytes(s, std::strlen(s) + 1); }
  uint64_t Result() const {
    uint64_t h = hash_[0];
    for (int k = 1; k < 4; ++k) h = (h ^ hash_[k]) * kPrime;
    return (h ^ next_) * kPrime;
  }

private:
  static constexpr uint64_t kPrime = 1099511628211ull;
  void Word(uint64_t w) {
    uint64_t& h = hash_[next_++ & 3];
    h = (h ^ w) * kPrime;
  }
  uint64_t hash_[4] = {1469598103934665603ull, 1469598103934665603ull ^ 1, 1469598103934665603ull ^ 2,
                       1469598103934665603ull ^ 3};
  uint32_t next_ = 0;
};

// A face is read for 12 of its record's 64 bytes: fetched this far ahead,
// the loop waits on memory half as long.
constexpr int kAhead = 16;

void Chunk(TDigest& d, const tag_DXF_DATA* c) {
  d.Value(c->vertexCount), d.Value(c->edgeCount), d.Value(c->faceCount);
  if (c->layer) d.Text(c->layer->name);
  const auto vertex = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  for (int i = 0; i < c->vertexCount; ++i)
    if (const tag_FVECTOR* v = vertex(i)) d.Value(v->x), d.Value(v->y), d.Value(v->z), d.Bytes(&v->u, 2 * sizeof v->u);
  const auto edge = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  for (int i = 0; i < c->edgeCount; ++i)
    if (const tag_EDGE* e = edge(i)) d.Pair(e->startVertex, e->endVertex);
  const auto face = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  for (int i = 0; i < c->faceCount; ++i) {
    if (face.block && i + kAhead < face.n) __builtin_prefetch(face.block + i + kAhead);
    // The quad a face makes with its mate is written as one face.
    if (const tag_CONNECT* f = face(i)) d.Pair(f->verts[0], f->verts[1]), d.Pair(f->verts[2], f->quadMate);
  }
  // Smoothing normals, texture places and corner colours are work too:
  // calculated, erased or projected, they change what a save writes.
  d.Value(c->hasNormals);
  const size_t faces = c->faces ? size_t(std::max(0, std::min(c->faceCount, c->faces->capacity))) : 0;
  if (faces && c->faces->extras) d.Bytes(c->faces->extras, faces * sizeof(tag_FACE_CORNERS));
  if (faces && c->faces->colours) d.Bytes(c->faces->colours, faces * sizeof(tag_FACE_COLOURS));
}
}  // namespace

uint64_t TModelPart::Work_Digest() const {
  const tag_OBJECT_DATA* m = core.currentModel;
  TDigest d;
  d.Value(m->layerCount);
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    d.Text(l->name);
    d.Value(l->origLD.diffuseRGB), d.Value(l->origLD.ambientRGB), d.Value(l->origLD.transparency1);
    d.Text(l->origLD.textureName);
  }
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) Chunk(d, c);
  d.Value(m->demActive);
  if (m->demActive && m->demMain.heights && m->demMain.heightCount > 0) {
    d.Value(m->demMain.rows), d.Value(m->demMain.columns);
    d.Bytes(m->demMain.heights, size_t(m->demMain.heightCount) * sizeof(float));
  }
  return d.Result();
}

void TModelPart::Note_Work_Kept() {
  tag_OBJECT_DATA* m = core.currentModel;
  // A quiet run never asks before replacing work, so it takes no digest; the
  // work it leaves counts as changed.
  if (core.quietMode) {
    m->workKept = 0;
    return;
  }
  m->keptDigest = Work_Digest();
  m->workKept = 1;
}

bool TModelPart::Work_Changed() const {
  const tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF && !m->demActive) return false;
  return !m->workKept || Work_Digest() != m->keptDigest;
}

bool TModelPart::May_Replace_Work() {
  if (core.unattendedRun || core.quietMode || !Work_Changed()) return true;
  return Ask_Clear_Work();
}

bool TModelPart::Ask_Clear_Work() {
  return core.Ask_Unless_Silenced("Do you want to CLEAR your work?", "Clear Memory", core.set.app.clearPromptMsg);
}
