// Corners that the polygons of one Lightscape model chunk share while a file
// is read. The file lists every polygon with its own points; the weld after
// the read keeps the first vertex at each position and the first edge
// between two kept vertices. Sharing them as they come leaves the same
// vertices and edges, in the same order, without holding every copy first.
#pragma once

#include <cstdint>
#include <vector>

#include "model/memory.h"
#include "model/records.h"

class TVexaBase;

class TLpCorners {
public:
  // Room for about this many vertices before the table grows.
  void Expect(int64_t vertices);
  // A position's hash below, or kNoHash while it is not worked out.
  static constexpr uint64_t kNoHash = UINT64_MAX;
  // Unless p is among the recent vertices, works out its hash and asks for
  // its line of the table ahead of the look-up: a large table's probes
  // otherwise wait on memory one after the other.
  void Look_Ahead(const double p[3], uint64_t* hash) const;
  // The first vertex at p's position in the chunk's array, or -1; *hash is
  // worked out when the table is looked at.
  int Find_Vertex(const tag_FVECTORS* vertices, const double p[3], uint64_t* hash);
  // Vertex `index`, now at p's position in the array, becomes the one found
  // there unless another is already. False when memory ran out.
  bool Add_Vertex(const tag_FVECTORS* vertices, int index, const double p[3], uint64_t* hash);
  // The edge joining vertices a and b either way, or -1.
  int Find_Edge(const tag_EDGES* edges, int a, int b) const;
  bool Add_Edge(int index, int a, int b);

private:
  struct Slot {
    int32_t indexPlusOne;
    uint32_t hash;
  };
  bool Grow();
  static uint32_t Hash(const double p[3]);
  int Recent_Index(const double p[3]) const;
  int Find_In_Table(const tag_FVECTORS* vertices, const double p[3], uint32_t hash) const;
  void Remember(int index, const double p[3]);
  // The vertices found or added last: neighbouring polygons share most
  // corners, and these are found without a probe into the table.
  struct Recent {
    double x, y, z;
    int32_t index;
  };
  static constexpr int kRecent = 8;
  Recent recent_[kRecent] = {};
  int recentCount_ = 0, recentNext_ = 0;
  // Zero is an empty slot: a fresh table is untouched zero pages, and huge
  // ones where offered, as its look-ups jump all over it.
  Model_Block<Slot> slots_;
  size_t slotCount_ = 0, used_ = 0;
  // Edges listed by their lower vertex: the first per vertex, then the next.
  std::vector<int32_t> edgeHead_, edgeNext_;
};
