// How close the model's distinct vertices come to each other, and its
// shortest and longest edges: the figures the merge dialog offers as its
// tolerance. Large models compare only the vertices that share an octree leaf.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "model/paged.h"

namespace {
// A leaf fills up to this count and the next vertex splits it, so outside kMaxDepth a leaf costs
// at most 100 * 99 / 2 = 4950 comparisons.
constexpr int kLeafVertices = 100;
constexpr int kOctreeFromVertices = 1000;
// Vertices closer together than the bounds can be halved stay in an over-full leaf.
constexpr int kMaxDepth = 48;

double Squared(const tag_FVECTOR* a, const tag_FVECTOR* b) {
  const double dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
  return dx * dx + dy * dy + dz * dz;
}

// The bounds are closed and widened by margin, so a vertex on the plane between two children lies
// in both. Callers take the first child that matches, which keeps each vertex in one leaf.
bool Contains(const tag_VERT_OCTREE_NODE* n, const tag_FVECTOR* v) {
  return v->x >= n->bounds[0] - n->margin && v->x <= n->bounds[1] + n->margin && v->y >= n->bounds[2] - n->margin &&
         v->y <= n->bounds[3] + n->margin && v->z >= n->bounds[4] - n->margin && v->z <= n->bounds[5] + n->margin;
}

int Depth(const tag_VERT_OCTREE_NODE* n) {
  int d = 0;
  for (; n->parent; n = n->parent) ++d;
  return d;
}
}  // namespace

// Returns 0 with the outputs untouched when there is no chunk or a pointer is null, but writes 0
// to both when chunks exist and no edge has a usable length.
int TEditPart::Find_Min_Max_Triangle_Edge_Length(double* minLength, double* maxLength) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || !minLength || !maxLength) return 0;
  double lo = HUGE_VAL, hi = 0;
  bool any = false;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->vertexs || !c->edges) continue;
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      if (!e || e->startVertex == e->endVertex) continue;
      const int a = e->startVertex, b = e->endVertex;
      if (a < 0 || b < 0 || a >= c->vertexCount || b >= c->vertexCount) continue;
      const double d = Squared(Get_Vertex(c->vertexs, a), Get_Vertex(c->vertexs, b));
      // Negated so that a NaN is dropped along with the zero length between two vertices at the
      // same place.
      if (!(d > 0)) continue;
      lo = std::min(lo, d), hi = std::max(hi, d);
      any = true;
    }
  }
  *minLength = any ? std::sqrt(lo) : 0;
  *maxLength = any ? std::sqrt(hi) : 0;
  return any ? 1 : 0;
}

// The choice rests on the layers' own totals, not on a walk over the chunks. The sum is widened to
// 64 bits before the first addition so that large totals do not overflow an int.
int TEditPart::Find_Minimum_Vertex_Distance(double* distance) {
  core.errorCount = 0;
  core.viewAbort = 0;
  int64_t total = 0;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
    total += int64_t(l->meshVertexTotal) + l->lineVertexTotal + l->cloudVertexTotal;
  return total >= kOctreeFromVertices ? Find_Min_Vertex_Distance_Octree(distance)
                                      : Find_Min_Vertex_Distance_Brute(distance);
}

int TEditPart::Find_Min_Vertex_Distance_Brute(double* distance) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || !distance) return 0;
  std::vector<const tag_FVECTOR*> all;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i)
      if (const tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) all.push_back(v);
  // HUGE_VAL also stands for no pair found: coincident vertices give d == 0 and are skipped, so a
  // model with all its vertices in one place returns 0.
  double best = HUGE_VAL;
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (const double d = Squared(all[i], all[j]); d > 0 && d < best) best = d;
  const bool found = best < HUGE_VAL;
  *distance = found ? std::sqrt(best) : 0;
  return found ? 1 : 0;
}

tag_VERT_OCTREE_NODE* TEditPart::Alloc_Vert_Octree_Node() {
  tag_VERT_OCTREE_NODE* n = nullptr;
  if (!Model_InjectFailure()) try {
      n = new tag_VERT_OCTREE_NODE;
    } catch (...) {
      n = nullptr;
    }
  if (!n) {
    ++core.errorCount;
    core.Display_OutOfMemory_Msg("currentOctreeNode", unsigned(sizeof(tag_VERT_OCTREE_NODE)));
  }
  return n;
}

// Frees this node alone; the children are left to the caller, which reaches them through the next
// list.
void TEditPart::Free_Vert_Octree_Node(tag_VERT_OCTREE_NODE* node) {
  if (!node) return;
  node->vertices.Clear();
  delete node;
}

int TEditPart::Subdivide_Vert_Octree_Node(tag_VERT_OCTREE_NODE* node, tag_VERT_OCTREE_NODE* root) {
  if (!node || !root) return 0;
  // octreeTail only shortens the walk. It is not advanced when a subdivision stops half-way, so
  // the loop still steps to the true end before linking.
  tag_VERT_OCTREE_NODE* last = octreeTail ? octreeTail : root;
  while (last->next) last = last->next;
  const double mid[3] = {0.5 * (node->bounds[0] + node->bounds[1]), 0.5 * (node->bounds[2] + node->bounds[3]),
                         0.5 * (node->bounds[4] + node->bounds[5])};
  for (int i = 0; i < 8; ++i) {
    tag_VERT_OCTREE_NODE* child = Alloc_Vert_Octree_Node();
    if (!child) return 0;
    child->parent = node;
    // Bit 0 takes the upper half of x, bit 1 of z, bit 2 of y.
    const int upper[3] = {i & 1, (i >> 2) & 1, (i >> 1) & 1};
    // For i = 5 upper is {1, 1, 0}: if the node spans 0 to 8 on each axis, the child gets x 4 to
    // 8, y 4 to 8 and z 0 to 4.
    for (int a = 0; a < 3; ++a) {
      child->bounds[2 * a] = upper[a] ? mid[a] : node->bounds[2 * a];
      child->bounds[2 * a + 1] = upper[a] ? node->bounds[2 * a + 1] : mid[a];
    }
    node->children[i] = child;
    // Linked at once, so that children made before a failed allocation are still reached by the
    // walk that frees the tree.
    last->next = child;
    last = child;
  }
  octreeTail = last;
  for (int k = 0; k < node->vertices.GetCount(); ++k) {
    auto* v = static_cast<tag_FVECTOR*>(node->vertices.GetItem(k));
    for (tag_VERT_OCTREE_NODE* child : node->children)
      if (child && Contains(child, v)) {
        child->vertices.Add(v);
        break;
      }
  }
  // A subdivided node must end up empty, or the pair search would compare its vertices a second
  // time.
  node->vertices.Clear();
  return 1;
}

void TEditPart::Insert_Vert_In_Octree(tag_VERT_OCTREE_NODE* node, tag_VERT_OCTREE_NODE* root, tag_FVECTOR* v) {
  while (node && v && Contains(node, v)) {
    if (node->children[0]) {
      tag_VERT_OCTREE_NODE* next = nullptr;
      for (tag_VERT_OCTREE_NODE* child : node->children)
        if (child && Contains(child, v)) {
          next = child;
          break;
        }
      node = next;
      continue;
    }
    // The 101st vertex splits the leaf, and the loop then visits the same node again, now with
    // children. If the first 100 all fell into one child, that child is split in turn.
    if (node->vertices.GetCount() < kLeafVertices || Depth(node) >= kMaxDepth) {
      node->vertices.Add(v);
      return;
    }
    if (!Subdivide_Vert_Octree_Node(node, root)) return;
  }
}

int TEditPart::Find_Min_Vertex_Distance_Octree(double* distance) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || !distance) return 0;
  octreeTail = nullptr;
  tag_VERT_OCTREE_NODE* root = Alloc_Vert_Octree_Node();
  if (!root) return 0;
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      const double p[3] = {v->x, v->y, v->z};
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    }
  // The longest extent serves all three axes, making the root a cube: extents of 10, 4 and 2 give
  // a half of 5. The 0.0 keeps half from going negative when no vertex was seen.
  const double half = 0.5 * std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 0.0});
  for (int a = 0; a < 3; ++a) {
    const double centre = 0.5 * (lo[a] + hi[a]);
    root->bounds[2 * a] = centre - half;
    root->bounds[2 * a + 1] = centre + half;
  }
  int result = 0;
  if (Subdivide_Vert_Octree_Node(root, root)) {
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->vertexs && i < c->vertexCount; ++i)
        Insert_Vert_In_Octree(root, root, Get_Vertex(c->vertexs, i));
    double best = HUGE_VAL;
    for (tag_VERT_OCTREE_NODE* n = root; n; n = n->next) {
      const int count = n->vertices.GetCount();
      for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
          const double d = Squared(static_cast<tag_FVECTOR*>(n->vertices.GetItem(i)),
                                   static_cast<tag_FVECTOR*>(n->vertices.GetItem(j)));
          if (d > 0 && d < best) best = d;
        }
    }
    // Reached only when the root could be split; otherwise the result stays 0 and *distance keeps
    // its old value.
    result = best < HUGE_VAL ? 1 : 0;
    *distance = result ? std::sqrt(best) : 0;
  }
  // The next list holds the root and every linked descendant, so one walk frees the tree without
  // recursion. The link is read before its node is deleted.
  for (tag_VERT_OCTREE_NODE* n = root; n;) {
    tag_VERT_OCTREE_NODE* next = n->next;
    Free_Vert_Octree_Node(n);
    n = next;
  }
  octreeTail = nullptr;
  return result;
}
