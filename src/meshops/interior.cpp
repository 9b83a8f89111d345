// Interior polygons: groups of faces inside a body (the walls left between
// merged solids, attached to the outer skin only along edges of three or
// more faces) move out of their layer into layers of their own.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "meshops/work_list.h"
#include "model/chunk_walks.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

namespace {
// Work state of one chunk: use count per edge, face records by edge.
struct InteriorWork {
  TVexaBase* core;
  tag_DXF_DATA* c;
  TWorkList<int>& uses;
  TWorkList<tag_EDGE_CONNECT_LIST>& edgeFaces;

  int Uses(int e) const { return e >= 0 && e < c->edgeCount ? uses[e] : 0; }
  bool Sound(const tag_CONNECT* f) const {
    for (int e : f->edges)
      if (Uses(e) >= 3) return false;
    return true;
  }
  // The other face across an edge of two faces, or null.
  tag_CONNECT* Across(const tag_CONNECT* f, int e) const {
    if (Uses(e) != 2) return nullptr;
    const tag_EDGE_CONNECT_LIST& r = edgeFaces[e];
    for (int s = 0; s < 2; ++s)
      if (r.face[s] && r.face[s] != f) return r.face[s];
    return nullptr;
  }
  // The other faces across a sound edge (slots 0 and 1).
  template <class F>
  void Across_Sound(const tag_CONNECT* f, F g) const {
    for (int e : f->edges) {
      if (e < 0 || e >= c->edgeCount || uses[e] >= 3) continue;
      for (int s = 0; s < 2; ++s)
        if (tag_CONNECT* n = edgeFaces[e].face[s]; n && n != f) g(n);
    }
  }
};

bool Has_Corner(const tag_CONNECT* f, int v) { return f->verts[0] == v || f->verts[1] == v || f->verts[2] == v; }
}  // namespace

int TMeshopsPart::Remove_Interior_Polygons() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF) return 0;
  Remove_Layers_Watertight_Check();
  core.errorCount = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    c->interiorMark = c->layer && c->layer->display && Is_Mesh_Chunk(c) ? 1 : 0;
  // Moving groups adds and may free chunks: each pass looks for the next chunk still marked.
  for (;;) {
    tag_DXF_DATA* c = m->firstDXF;
    while (c && !(c->interiorMark == 1 && c->layer && c->layer->display && Is_Mesh_Chunk(c))) c = c->next;
    if (!c) break;
    c->interiorMark = 0;
    Do_Remove_Interior_Polygons(c);
  }
  if (!m->firstDXF) return 0;
  core.Storage().Put_firstDXF_In_Layers();
  m->drawDXF = m->firstDXF;
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.Layers().Count_displayLayers();
  m->displayListsDirty = 1;
  upcall::aka_Draw_Surfaces(core);
  return 1;
}

void TMeshopsPart::Do_Remove_Interior_Polygons(tag_DXF_DATA* c) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!c || !c->layer || !c->layer->display || !Is_Mesh_Chunk(c)) return;
  const int faceCount = c->faceCount, edgeCount = c->edgeCount;
  TWorkList<int> uses(edgeCount);
  if (!uses) {
    core.Display_OutOfMemory_Msg64("Edge Pointer List", Model_ByteCount(edgeCount, sizeof(tag_EDGE*)));
    return;
  }
  TWorkList<tag_CONNECT*> queue(faceCount);
  if (!queue) {
    core.Display_OutOfMemory_Msg64("Face Pointer List", Model_ByteCount(faceCount, sizeof(tag_CONNECT*)));
    return;
  }
  TWorkList<tag_EDGE_CONNECT_LIST> edgeFaces(edgeCount);
  if (!edgeFaces) {
    core.Display_OutOfMemory_Msg64("Edge Connect List", Model_ByteCount(edgeCount, sizeof(tag_EDGE_CONNECT_LIST)));
    return;
  }
  InteriorWork w{&core, c, uses, edgeFaces};

  // The six extreme vertices: smallest and largest x, y, z, ties to the earlier.
  int extreme[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    v->work = i;
    const double p[3] = {v->x, v->y, v->z};
    for (int a = 0; a < 3; ++a) {
      const tag_FVECTOR* lo = Get_Vertex(c->vertexs, extreme[2 * a]);
      const tag_FVECTOR* hi = Get_Vertex(c->vertexs, extreme[2 * a + 1]);
      const double l[3] = {lo->x, lo->y, lo->z}, h[3] = {hi->x, hi->y, hi->z};
      if (p[a] < l[a])
        extreme[2 * a] = i;
      else if (p[a] > h[a])
        extreme[2 * a + 1] = i;
    }
  }
  for (int i = 0; i < edgeCount; ++i) Get_Edge(c->edges, i)->work = i;
  for (int i = 0; i < faceCount; ++i) Get_Connect(c->faces, i)->groupKey = 0;
  for (int i = 0; i < faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    for (int e : f->edges)
      if (e >= 0 && e < edgeCount) {
        ++uses[e];
        Enter_Edge_Face(&edgeFaces[e], f);
      }
  }
  for (int i = 0; i < edgeCount; ++i) Get_Edge(c->edges, i)->mark = uint8_t(std::min(uses[i], 255));

  auto face = [&](int i) { return Get_Connect(c->faces, i); };
  tag_CONNECT* seed = nullptr;
  for (int i = 0; i < faceCount && !seed; ++i)
    if (Has_Corner(face(i), extreme[5]) && w.Sound(face(i))) seed = face(i);

  // Each group grows as three closures in turn: sound faces across edges of
  // two faces; faces touching the group with one or two over-shared edges;
  // then any face across a sound edge.
  int key = 2;
  int cursor = 0;
  while (seed) {
    int filled = 0;
    seed->groupKey = key;
    queue[filled++] = seed;
    for (int q = 0; q < filled; ++q)
      for (int e : queue[q]->edges)
        if (tag_CONNECT* n = w.Across(queue[q], e); n && n->groupKey < 2 && w.Sound(n)) {
          n->groupKey = key;
          queue[filled++] = n;
        }
    auto takes = [&](const tag_CONNECT* f) {
      int j = 0, k = 0;
      for (int e : f->edges) {
        if (w.Uses(e) > 2) ++j;
        if (const tag_CONNECT* n = w.Across(f, e); n && n->groupKey == key) ++k;
      }
      return k >= 1 && (j == 1 || j == 2);
    };
    // Only a neighbour of the group can take its key.
    std::vector<tag_CONNECT*> check;
    for (int q = 0; q < filled; ++q)
      for (int e : queue[q]->edges)
        if (tag_CONNECT* n = w.Across(queue[q], e); n && n->groupKey < 2 && takes(n)) check.push_back(n);
    while (!check.empty()) {
      tag_CONNECT* f = check.back();
      check.pop_back();
      if (f->groupKey >= 2) continue;
      f->groupKey = key;
      queue[filled++] = f;
      for (int e : f->edges)
        if (tag_CONNECT* n = w.Across(f, e); n && n->groupKey < 2 && takes(n)) check.push_back(n);
    }
    for (int q = 0; q < filled; ++q)
      w.Across_Sound(queue[q], [&](tag_CONNECT* n) {
        if (n->groupKey >= 2) return;
        n->groupKey = key;
        queue[filled++] = n;
      });
    seed = nullptr;
    for (; cursor < faceCount; ++cursor)
      if (face(cursor)->groupKey < 2 && w.Sound(face(cursor))) {
        seed = face(cursor);
        ++key;
        break;
      }
  }
  for (int i = 0; i < faceCount; ++i)
    if (face(i)->groupKey < 2) face(i)->groupKey = key + 1;
  // The outside: every group that holds an extreme vertex stays.
  for (int x : extreme) {
    int group = 0;
    for (int i = 0; i < faceCount && !group; ++i)
      if (face(i)->groupKey != 0 && Has_Corner(face(i), x)) group = face(i)->groupKey;
    if (group)
      for (int i = 0; i < faceCount; ++i)
        if (face(i)->groupKey == group) face(i)->groupKey = 0;
  }
  std::vector<int> groups;
  for (int i = 0; i < faceCount; ++i) {
    const int g = face(i)->groupKey;
    face(i)->triStateFlag = g ? 1 : 0;
    if (g && std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
  }
  if (groups.empty()) return;

  tag_DXF_LAYER* layer = c->layer;
  for (int g : groups) {
    // A move that empties the chunk frees it; nothing is left to move then.
    bool present = false;
    for (tag_DXF_DATA* d = m->firstDXF; d && !present; d = d->next) present = d == c;
    if (!present) break;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      f->triStateFlag = f->groupKey == g ? 1 : (f->triStateFlag == 4 ? 4 : 0);
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%d", g);
    // The new name must fit the 80-character layer name.
    const size_t room = 79 - std::strlen(suffix);
    std::snprintf(core.msgText, sizeof core.msgText, "%.*s%s", int(room), layer->name, suffix);
    m->triangleToolMode = kTriangleToolRelocate;
    m->triangleLayer = layer;
    upcall::Triangle_Relocation_Move_To_New(core);
    m->triangleToolMode = kTriangleToolNone;
  }
}
