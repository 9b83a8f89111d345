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
// Kept inline: readers call it three times a face, and a call costs about
// as much as the search.
template <class VertexAt, class EdgeAt, class Make>
[[gnu::always_inline]] inline int Mesh_Shared_Edge(const VertexAt& V, const EdgeAt& E, int a, int b, bool* repeat,
                                                   Make make) {
  constexpr int kLinksSearched = 32;
  const int lo = std::min(a, b), hi = std::max(a, b);
  tag_FVECTOR* head = V(lo);
  int link = head->work - 1;
  // A chained edge has lo for one end: its other end is hi just when the
  // two ends together tell the pair apart as lo and hi do.
  const int pair = lo ^ hi;
  for (int links = 0; link >= 0 && links++ < kLinksSearched; link = E(link)->work - 1) {
    const tag_EDGE* x = E(link);
    if ((x->startVertex ^ x->endVertex) == pair) return link;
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
