// Whether the work in a work area has changed since it was read or saved:
// a digest of what a user's edits change, taken then and compared before a
// command replaces the model.
#include <cstring>

#include "app/vexabase.h"
#include "model/model_part.h"
#include "model/paged.h"

namespace {
// FNV-1a over the bytes of each value, one value at a time.
class TDigest {
public:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(const char* s) { Bytes(s, std::strlen(s) + 1); }
  uint64_t Result() const { return hash_; }

private:
  uint64_t hash_ = 1469598103934665603ull;
};

void Chunk(TDigest& d, const tag_DXF_DATA* c) {
  d.Value(c->vertexCount), d.Value(c->edgeCount), d.Value(c->faceCount);
  if (c->layer) d.Text(c->layer->name);
  for (int i = 0; c->vertexs && i < c->vertexCount; ++i)
    if (const tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) d.Value(v->x), d.Value(v->y), d.Value(v->z);
  for (int i = 0; c->edges && i < c->edgeCount; ++i)
    if (const tag_EDGE* e = Get_Edge(c->edges, i)) d.Value(e->startVertex), d.Value(e->endVertex);
  for (int i = 0; c->faces && i < c->faceCount; ++i)
    if (const tag_CONNECT* f = Get_Connect(c->faces, i)) d.Value(f->verts[0]), d.Value(f->verts[1]), d.Value(f->verts[2]);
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
  return core.Ask_Unless_Silenced("Do you want to CLEAR your work?", "Clear Memory", core.clearPromptMsg);
}
