// The vertex merge of the weld and the element access the weld's passes share.
#pragma once

#include "model/records.h"

class TVexaBase;

// Element i of a paged work array, or null outside [0, count). Arrays made in
// one block are indexed directly; the weld's passes call this millions of times.
tag_FVECTOR* Weld_Slow_Get(TVexaBase& core, tag_FVECTORS* array, int i);
tag_EDGE* Weld_Slow_Get(TVexaBase& core, tag_EDGES* array, int i);
tag_CONNECT* Weld_Slow_Get(TVexaBase& core, tag_CONNECTS* array, int i);

template <class A>
struct Weld_At {
  using E = typename A::Element;
  TVexaBase& core;
  A* const& array;  // live: the passes release and shrink the arrays
  const int& count;
  E* operator()(int i) const {
    if (i < 0 || i >= count || !array) return nullptr;
    if (array->block) return i < array->blockCount ? static_cast<E*>(array->block) + i : nullptr;
    return Weld_Slow_Get(core, array, i);
  }
};

// Marks every work vertex that lies within `tolerance` (per axis) of the
// representative of its run with that representative's index; every other
// vertex gets -1. The result is the one the tolerant comparison sort and
// walk give: each vertex is compared with its run's representative, never
// with its neighbour. Returns false when scratch memory could not be had;
// then every vertex is marked -1 and `bytesWanted` says how much was asked.
bool Weld_Merge_Vertices(TVexaBase& core, const double tolerance[3], uint64_t* bytesWanted);
