// Edges that neighbouring faces share, one per vertex pair, for readers that
// build a mesh's edges as they read its faces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "model/large_vector.h"
#include "model/memory.h"
#include "model/spare_pages.h"

// Numbered in the order first met, each running as the face that first met
// it gives it, as the after-read weld would join them. Edges are chained
// from buckets by a hash of the vertex pair (not of one vertex, so the hub of
// a fan does not make every look-up walk all its edges); heads and links
// count from 1, so that zero pages end every chain.
class Shared_Edges {
 public:
  struct Edge {
    int32_t a, b, next;
  };

  // Buckets for about `vertices` vertices and room for the edges of `faces`
  // triangles that share theirs; false when the buckets could not be had.
  // Room for meshes that share fewer edges is grown as needed (bad_alloc).
  bool Start(uint64_t vertices, uint64_t faces) {
    bits_ = 4;
    while (bits_ < 31 && (uint64_t(1) << bits_) < 2 * vertices) ++bits_;
    head_ = Model_Make_Block<int32_t>(uint64_t(1) << bits_);
    if (!head_) return false;
    // The buckets are met at random and nearly all of them are used: their
    // pages come in one call, not a fault each (two, where a read comes first).
    Model_Populate(head_.get(), (uint64_t(1) << bits_) * sizeof(int32_t));
    // About half as many edges as corners, and a sheet's rim a few more.
    edges_.clear();
    edges_.reserve(size_t(faces) + size_t(faces) / 2 + size_t(faces) / 16 + 64);
    Model_Populate(edges_.data(), uint64_t(edges_.capacity()) * sizeof(Edge));
    return true;
  }

  // The number of the edge joining a and b, made (running a to b) when
  // there is none yet.
  int Index(int a, int b) {
    const int low = std::min(a, b), high = std::max(a, b);
    int32_t& first = head_[Bucket(low, high)];
    for (int k = first; k > 0; k = edges_[size_t(k - 1)].next) {
      const Edge& e = edges_[size_t(k - 1)];
      if (std::min(e.a, e.b) == low && std::max(e.a, e.b) == high) return k - 1;
    }
    edges_.push_back({a, b, first});
    first = int32_t(edges_.size());
    return first - 1;
  }

  // Fetches the bucket of the pair a, b ahead of its look-up.
  void Fetch(int a, int b) const {
    __builtin_prefetch(&head_[Bucket(std::min(a, b), std::max(a, b))]);
  }

  size_t Count() const { return edges_.size(); }
  const Edge& operator[](size_t i) const { return edges_[i]; }
  // The buckets are not needed once every face has its edges.
  void Drop_Buckets() { head_.reset(); }

 private:
  size_t Bucket(int low, int high) const {
    const uint64_t key = uint64_t(uint32_t(low)) << 32 | uint32_t(high);
    return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
  }
  Large_Vector<Edge> edges_;
  Model_Block<int32_t> head_;
  int bits_ = 4;
};
