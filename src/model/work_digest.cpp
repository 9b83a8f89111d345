// Whether the work in a work area has changed since it was read or saved:
// a digest of what a user's edits change, taken then and compared before a
// command replaces the model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/app_settings.h"
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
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
  // A point cloud's colours, painted on the Vertex Colors page or read.
  int left = c->cloudColors ? c->vertexCount : 0;
  for (int p = 0; left > 0; ++p) {
    const tag_ELEMENT_PAGE page = Paged_Page(c->cloudColors, p);
    if (!page.data || page.count <= 0) break;
    const int n = std::min(left, page.count);
    d.Bytes(page.data, size_t(n) * sizeof(tag_CLOUD_COLOR_RGB));
    left -= n;
  }
}

// Every material value a save can write. The picture's size is left out:
// the view fills it in when it loads the picture. The ranges step over the
// record's padding, which no assignment of a field keeps the same.
void Material(TDigest& d, const tag_LAYERDATA& ld) {
  const auto* b = reinterpret_cast<const unsigned char*>(&ld);
  auto range = [&](size_t from, size_t to) { d.Bytes(b + from, to - from); };
  range(0, offsetof(tag_LAYERDATA, scTexture) + sizeof ld.scTexture);
  range(offsetof(tag_LAYERDATA, lsLuminance), offsetof(tag_LAYERDATA, tsShader) + sizeof ld.tsShader);
  range(offsetof(tag_LAYERDATA, tsValues), offsetof(tag_LAYERDATA, textureWidth));
  d.Value(ld.maskColor);
  for (const char* text : {ld.textureName, ld.textureExt, ld.textureDir, ld.maskName, ld.maskExt, ld.maskDir,
                           ld.specularMap})
    d.Text(text);
}

// The layer tree: its order and nesting are written by the savers that keep
// a hierarchy. A tree that only lists the layers in their order, as one is
// built for a model read without one, counts as no tree: building it is no
// work.
void Tree(TDigest& d, const TLayerTree* t, const tag_DXF_LAYER* first) {
  if (!t || t->Roots().empty()) return;
  const tag_DXF_LAYER* l = first;
  bool plain = true;
  for (const TLayerTreeNode* n : t->Roots()) {
    plain = l && n->data == l && n->children.empty() && n->text == l->name;
    if (!plain) break;
    l = l->next;
  }
  if (plain && !l) return;
  for (const TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) {
    int depth = 0;
    for (const TLayerTreeNode* p = n->parent; p; p = p->parent) ++depth;
    d.Value(depth);
    d.Text(n->text.c_str());
    d.Text(n->data ? n->data->name : "");
  }
}
}  // namespace

uint64_t TModelPart::Work_Digest() const {
  const tag_OBJECT_DATA* m = core.currentModel;
  TDigest d;
  d.Value(m->layerCount);
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    d.Text(l->name);
    Material(d, l->origLD);
  }
  Tree(d, core.Layers().LayersTree(), m->firstLayer);
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) Chunk(d, c);
  d.Value(m->demActive);
  if (m->demActive && m->demMain.heights && m->demMain.heightCount > 0) {
    d.Value(m->demMain.rows), d.Value(m->demMain.columns);
    // The spacing and the place go into every grid and mesh a save writes.
    d.Value(m->demMain.xSpacing), d.Value(m->demMain.ySpacing);
    d.Pair(m->demMain.utmX, m->demMain.utmY);
    d.Value(m->demMain.cornerKind), d.Value(m->demMain.cornerX), d.Value(m->demMain.cornerY);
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
