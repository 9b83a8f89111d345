// Orphan triangles, simple holes and the mesh volume. The orphan and hole
// tools start from the watertight check and use the edge use counts it
// leaves in the edges' work words.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/vexabase.h"
#include "geometry/corner_values.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "model/chunk_walks.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

namespace {
// The displayed layers' mesh chunks, layer by layer.
template <class F>
void For_Displayed_Layer_Meshes(tag_OBJECT_DATA* m, F f) {
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display)
      For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) {
        if (Is_Mesh_Chunk(c)) f(c);
      });
}

int Uses(tag_DXF_DATA* c, int e) {
  return e >= 0 && e < c->edgeCount ? Get_Edge(c->edges, e)->work : 0;
}

// Open edges of a chunk by vertex: the list positions of the open edges at
// each vertex, ascending, and the face that holds each.
struct OpenEdgeIndex {
  std::vector<int> edge;  // list position -> edge index
  std::vector<int> face;  // list position -> the one face on it, -1 when none is
  std::vector<int> start, at;
  OpenEdgeIndex(tag_DXF_DATA* c) {
    std::vector<int> position(size_t(c->edgeCount), -1);
    for (int i = 0; i < c->edgeCount; ++i)
      if (Get_Edge(c->edges, i)->work == 1) position[size_t(i)] = int(edge.size()), edge.push_back(i);
    face.assign(edge.size(), -1);
    for (int i = 0; i < c->faceCount; ++i)
      for (int e : Get_Connect(c->faces, i)->edges)
        if (e >= 0 && e < c->edgeCount && position[size_t(e)] >= 0) face[size_t(position[size_t(e)])] = i;
    start.assign(size_t(c->vertexCount) + 1, 0);
    auto ends = [&](int p, auto g) {
      const tag_EDGE* e = Get_Edge(c->edges, edge[size_t(p)]);
      for (int v : {e->startVertex, e->endVertex})
        if (v >= 0 && v < c->vertexCount) g(v);
    };
    for (int p = 0; p < int(edge.size()); ++p) ends(p, [&](int v) { ++start[size_t(v) + 1]; });
    for (int v = 0; v < c->vertexCount; ++v) start[size_t(v) + 1] += start[size_t(v)];
    at.resize(size_t(start[size_t(c->vertexCount)]));
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int p = 0; p < int(edge.size()); ++p) ends(p, [&](int v) { at[size_t(fill[size_t(v)]++)] = p; });
  }
};

bool Lone_Face(const OpenEdgeIndex& open, int a, int b, int c) {
  const int f = open.face[size_t(a)];
  return f >= 0 && open.face[size_t(b)] == f && open.face[size_t(c)] == f;
}

// Three open edges whose faces lie flat inside the triangle the edges make
// are the outline of a sheet (a triangle cut into several), not a hole:
// filling them lays a face back to back over the sheet. A flat sheet's
// triangular hole has its faces outside the triangle and is filled.
bool Sheet_Outline(tag_DXF_DATA* c, const OpenEdgeIndex& open, const int (&sides)[3], int t, int a1, int a0) {
  auto at = [&](int v) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, v);
    return std::array<double, 3>{p->x, p->y, p->z};
  };
  auto sub = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  const std::array<double, 3> corner[3] = {at(t), at(a1), at(a0)};
  const std::array<double, 3> n = cross(sub(corner[1], corner[0]), sub(corner[2], corner[0]));
  const double area2 = std::sqrt(dot(n, n));
  std::array<double, 3> edge[3];
  double side = 0;
  for (int k = 0; k < 3; ++k) {
    edge[k] = sub(corner[(k + 1) % 3], corner[k]);
    side = std::max(side, std::sqrt(dot(edge[k], edge[k])));
  }
  if (!(area2 > 0) || !(side > 0)) return false;
  const double tolerance = 1e-9 * side;
  for (const int s : sides) {
    const int f = open.face[size_t(s)];
    if (f < 0 || f >= c->faceCount) return false;
    const tag_CONNECT* face = Get_Connect(c->faces, f);
    const tag_EDGE* e = Get_Edge(c->edges, open.edge[size_t(s)]);
    int w = -1;
    for (int v : face->verts)
      if (v != e->startVertex && v != e->endVertex) w = v;
    if (w < 0 || w >= c->vertexCount) return false;
    const std::array<double, 3> p = at(w);
    if (std::fabs(dot(n, sub(p, corner[0]))) / area2 > tolerance) return false;  // off the plane
    for (int k = 0; k < 3; ++k)
      if (dot(cross(edge[k], sub(p, corner[k])), n) / (area2 * side) < -tolerance) return false;  // outside
  }
  return true;
}

// The face filling a hole takes, at each corner, what a face across one of
// the two sides there holds, so the texture, colours and shading run on
// over the hole. Where those two faces differ (a seam reaches the hole),
// the corner takes the one that agrees with its other neighbour where they
// meet, so the fill lies on one side of the seam; its surface and material
// are those of the face that agrees most. A normal is turned with the
// filling face where it runs against the face it comes from. False when
// memory for the values ran out.
bool Take_Values_Across(tag_DXF_DATA* c, int index, const int (&across)[3], const tag_FNORMAL& flat) {
  tag_CONNECT* f = Get_Connect(c->faces, index);
  // Neighbour j lies across side j, from corner j to corner j + 1; slot[j][k]
  // is its corner at the fill's corner k, -1 when it has none there.
  const tag_CONNECT* n[3] = {};
  tag_FACE_EXTRA v[3] = {};
  int slot[3][3];
  for (int j = 0; j < 3; ++j) {
    const int g = across[j];
    n[j] = g >= 0 && g < c->faceCount && g != index ? Get_Connect(c->faces, g) : nullptr;
    if (n[j]) v[j] = Face_Extra(c->faces, g);
    for (int k = 0; k < 3; ++k) {
      slot[j][k] = -1;
      for (int q = 0; n[j] && q < 3; ++q)
        if (n[j]->verts[q] == f->verts[k]) slot[j][k] = q;
    }
  }
  // Corner k lies on neighbours k and k + 2; whether they agree there.
  bool agree[3];
  for (int k = 0; k < 3; ++k) {
    const int a = k, b = (k + 2) % 3;
    agree[k] = slot[a][k] >= 0 && slot[b][k] >= 0 &&
               Same_Corner_Values(*n[a], v[a], slot[a][k], *n[b], v[b], slot[b][k], c->hasNormals != 0);
  }
  int score[3], host = -1;
  for (int j = 0; j < 3; ++j) {
    score[j] = n[j] ? 1 + agree[j] + agree[(j + 1) % 3] : 0;
    if (n[j] && (host < 0 || score[j] > score[host])) host = j;
  }
  if (host >= 0) Inherit_Face(f, *n[host]);
  const float own[3] = {flat.x, flat.y, flat.z};
  tag_FACE_EXTRA x{};
  bool uv = true, colour = true;
  for (int k = 0; k < 3; ++k) {
    int from = slot[k][k] >= 0 ? k : -1;
    const int other = (k + 2) % 3;
    if (slot[other][k] >= 0 && (from < 0 || score[other] > score[k])) from = other;
    std::copy_n(own, 3, x.normals[k]);
    if (from < 0) {
      uv = colour = false;
      continue;
    }
    const int s = slot[from][k];
    uv = uv && n[from]->uvFlag, colour = colour && n[from]->vColorFlag;
    std::copy_n(v[from].uv[s], 2, x.uv[k]);
    std::copy_n(v[from].colors[s], 4, x.colors[k]);
    if (!c->hasNormals) continue;
    // Faces that turn alike run their shared side, from the fill's corner
    // `from` to the next, the other way.
    const int end = slot[from][(from + 1) % 3], begin = slot[from][from];
    const bool alike = end >= 0 && begin >= 0 && (end + 1) % 3 == begin;
    for (int q = 0; q < 3; ++q) x.normals[k][q] = alike ? v[from].normals[s][q] : -v[from].normals[s][q];
  }
  f->uvFlag = uv ? 1 : 0, f->vColorFlag = colour ? 1 : 0;
  for (int k = 0; k < 3; ++k) {
    if (!uv) std::fill_n(x.uv[k], 2, 0.0f);
    if (!colour) std::fill_n(x.colors[k], 4, 0.0f);
  }
  // The slot may hold a removed face's values: all are written.
  return Face_Extra_Put(c->faces, index, x);
}
}  // namespace

int TMeshopsPart::Remove_Orphan_Polygons() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF) return 0;
  Remove_Layers_Watertight_Check();
  meshCount = 0;
  int removed = 0;
  if (Check_For_Watertight_Meshes() < 0)
    For_Displayed_Layer_Meshes(m, [&](tag_DXF_DATA* c) {
      int here = 0;
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        f->work = 0;
        for (int e : f->edges) f->work += Uses(c, e) == 1;
        if (f->work >= 2) {
          core.Geometry().Mark_As_Bad_Face(f, c->faces, c->faceCount);
          ++here;
        }
      }
      if (!here) return;
      removed += here;
      core.Geometry().Remove_Duplicates(c, kWeldExact, kDropFreeEdges);
      if (c->layer) c->layer->listDirty = 1;
    });
  if (removed) {
    core.Storage().Get_Layer_Totals(m->firstDXF);
    m->displayListsDirty = 2;
  }
  return removed;
}

THoleFill TMeshopsPart::Fix_Simple_Holes() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF) return {};
  Remove_Layers_Watertight_Check();
  meshCount = 0;
  if (Check_For_Watertight_Meshes() >= 0) return {};
  core.errorCount = 0;
  int added = 0;
  For_Displayed_Layer_Meshes(m, [&](tag_DXF_DATA* c) {
    if (core.errorCount) return;
    const OpenEdgeIndex open(c);
    auto edgeAt = [&](int p) { return Get_Edge(c->edges, open.edge[size_t(p)]); };
    auto other = [](const tag_EDGE* e, int v) { return e->startVertex == v ? e->endVertex : e->startVertex; };
    int here = 0;
    for (int pa = 0; pa < int(open.edge.size()) && !core.errorCount; ++pa) {
      tag_EDGE* A = edgeAt(pa);
      if (A->work != 1) continue;
      const int a0 = A->startVertex, a1 = A->endVertex;
      if (a1 < 0 || a1 >= c->vertexCount || a0 < 0 || a0 >= c->vertexCount) continue;
      int pb = -1, pc = -1, t = -1;
      // B: a later open edge at a1 not leading back to a0, in list order;
      // C: a later open edge, not B, that joins its far end t and a0.
      for (int i = open.start[size_t(a1)]; i < open.start[size_t(a1) + 1] && pc < 0; ++i) {
        const int p = open.at[size_t(i)];
        const tag_EDGE* B = edgeAt(p);
        if (p <= pa || B->work != 1 || other(B, a1) == a0) continue;
        t = other(B, a1);
        for (int j = open.start[size_t(a0)]; j < open.start[size_t(a0) + 1]; ++j) {
          const int q = open.at[size_t(j)];
          const tag_EDGE* C = edgeAt(q);
          if (q <= pa || q == p || C->work != 1 || other(C, a0) != t) continue;
          // A lone face's own outline is no hole: filling it doubles the face.
          if (Lone_Face(open, pa, p, q) || Sheet_Outline(c, open, {pa, p, q}, t, a1, a0)) continue;
          pb = p, pc = q;
          break;
        }
      }
      if (pc < 0) continue;
      tag_EDGE *B = edgeAt(pb), *C = edgeAt(pc);
      A->work = B->work = C->work = 0;
      if (c->faceSize < c->faceCount + 1 && !core.Storage().Expand_Connects(c, 30)) {
        ++core.errorCount;
        break;
      }
      const int index = c->faceCount++;
      tag_CONNECT* f = Get_Connect(c->faces, index);
      *f = tag_CONNECT{};
      f->verts[0] = t, f->verts[1] = a1, f->verts[2] = a0;
      f->edges[0] = open.edge[size_t(pb)], f->edges[1] = open.edge[size_t(pa)], f->edges[2] = open.edge[size_t(pc)];
      const tag_FNORMAL n = Get_Normal(Get_Vertex(c->vertexs, t), Get_Vertex(c->vertexs, a1), Get_Vertex(c->vertexs, a0));
      const int across[3] = {open.face[size_t(pb)], open.face[size_t(pa)], open.face[size_t(pc)]};
      if (!Take_Values_Across(c, index, across, n)) ++core.errorCount;
      if (c->quadCount) f->quadPart = 1, f->quadMate = 0;
      ++here;
    }
    if (!here) return;
    core.Storage().Check_Quad_Count(c);
    added += here;
    {
      const auto errors = Keep_For(core.errorCount);
      core.Geometry().Remove_Duplicates(c, kWeldExact, kDropFreeEdges);
    }
    if (c->layer) c->layer->listDirty = 1;
  });
  if (added) {
    core.Storage().Get_Layer_Totals(m->firstDXF);
    m->displayListsDirty = 2;
  }
  core.errorCount = 0;
  return {true, added};
}

int TMeshopsPart::Calculate_Mesh_Volume(double* volume, const TToolStatus& status) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->demActive || !m->firstDXF || !volume) return 0;
  *volume = 0;
  bool anyDisplayed = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) anyDisplayed |= l->display != 0;
  if (!anyDisplayed) return -1;
  std::vector<tag_DXF_DATA*> chunks;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer && c->layer->display && c->vertexs && c->faces) chunks.push_back(c);
  if (chunks.empty()) return -2;
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (tag_DXF_DATA* c : chunks)
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      const double p[3] = {v->x, v->y, v->z};
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    }
  const double M[3] = {(lo[0] + hi[0]) * 0.5, (lo[1] + hi[1]) * 0.5, (lo[2] + hi[2]) * 0.5};
  int result = 0;
  // Compensated sums keep the volume of a large mesh far from the origin exact enough.
  double sum = 0, carry = 0;
  for (size_t n = 0; n < chunks.size(); ++n) {
    tag_DXF_DATA* c = chunks[n];
    std::snprintf(core.msgText, sizeof core.msgText, "Calulating Volume: %d of %d", int(n + 1), int(chunks.size()));
    status(core.msgText);
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      double P[3][3];
      bool whole = true;
      for (int k = 0; k < 3 && whole; ++k) {
        const int vi = f->verts[k];
        const tag_FVECTOR* v = vi >= 0 && vi < c->vertexCount ? Get_Vertex(c->vertexs, vi) : nullptr;
        if (!v) {
          whole = false;
          break;
        }
        P[k][0] = v->x - M[0], P[k][1] = v->y - M[1], P[k][2] = v->z - M[2];
      }
      if (!whole) continue;
      // P2 . (P1 x P0) / 6
      const double cx = P[1][1] * P[0][2] - P[1][2] * P[0][1];
      const double cy = P[1][2] * P[0][0] - P[1][0] * P[0][2];
      const double cz = P[1][0] * P[0][1] - P[1][1] * P[0][0];
      const double term = (P[2][0] * cx + P[2][1] * cy + P[2][2] * cz) / 6 - carry;
      const double next = sum + term;
      carry = (next - sum) - term;
      sum = next;
      result = 1;
    }
  }
  *volume = sum;
  status(nullptr);
  return result;
}
