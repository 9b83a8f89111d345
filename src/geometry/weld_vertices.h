// The vertex merge of the weld.
#pragma once

#include <cstdint>

class TVexaBase;

// Marks every work vertex that lies within `tolerance` (per axis) of the
// representative of its run with that representative's index; every other
// vertex gets -1. The result is the one the tolerant comparison sort and
// walk give: each vertex is compared with its run's representative, never
// with its neighbour. Returns false when scratch memory could not be had;
// then every vertex is marked -1 and `bytesWanted` says how much was asked.
// `allPresent` tells whether every vertex up to the count exists.
bool Weld_Merge_Vertices(TVexaBase& core, const double tolerance[3], uint64_t* bytesWanted, bool* allPresent);
