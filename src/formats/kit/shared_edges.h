// Edges made once for each pair of vertices while a reader makes its faces.
#pragma once

#include <algorithm>

#include "model/records.h"

// The edge joining vertices a and b either way round, or the one make()
// gives (its index) when there is none yet. The weld keeps the first edge of
// each pair, in the order they come, so edges shared as read are the edges
// it would keep. Edges of a pair are chained from their lower vertex through
// the work marks (index + 1), which start at 0. Only the newest links are
// searched, so a vertex that many faces share (a fan's apex) costs no more
// than others; an edge not found there is made again, `*repeat` tells so,
// and the weld's edge pass merges it into the first.
template <class VertexAt, class EdgeAt, class Make>
int Mesh_Shared_Edge(const VertexAt& V, const EdgeAt& E, int a, int b, bool* repeat, Make make) {
  constexpr int kLinksSearched = 32;
  const int lo = std::min(a, b), hi = std::max(a, b);
  tag_FVECTOR* head = V(lo);
  int link = head->work - 1;
  for (int links = 0; link >= 0 && links++ < kLinksSearched; link = E(link)->work - 1) {
    const tag_EDGE* x = E(link);
    if (std::min(x->startVertex, x->endVertex) == lo && std::max(x->startVertex, x->endVertex) == hi) return link;
  }
  *repeat = *repeat || link >= 0;
  const int made = make();
  tag_EDGE* e = E(made);
  e->startVertex = a;
  e->endVertex = b;
  e->work = head->work;
  head->work = made + 1;
  return made;
}
