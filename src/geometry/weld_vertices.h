// The vertex merge of the weld.
#pragma once

#include <cstdint>

#include "geometry/position_hash.h"

class TVexaBase;
struct Chunk_Face_Facts;
struct Split_Sound;
struct tag_DXF_DATA;
struct tag_CONNECTS;
struct tag_EDGES;
struct tag_FVECTORS;

// The per-axis distance within which the weld after a read merges vertices.
constexpr double kWeldTolerance = 1.0e-8;

// Marks every work vertex that lies within `tolerance` (per axis) of the
// representative of its run with that representative's index; every other
// vertex gets -1. The result is the one the tolerant comparison sort and
// walk give: each vertex is compared with its run's representative, never
// with its neighbour. Returns false when scratch memory could not be had;
// then every vertex is marked -1 and `bytesWanted` says how much was asked.
// `allPresent` tells whether every vertex up to the count exists;
// `noneMerged`, when true, that every vertex is marked -1.
// With `ownMarks`, a caller that would mark each vertex with its own index
// next when none merged may have that done here instead: `*ownMarks` is
// left true when it was (every vertex then its own index, none merged).
bool Weld_Merge_Vertices(TVexaBase& core, const double tolerance[3], uint64_t* bytesWanted, bool* allPresent,
                         bool* noneMerged, bool* ownMarks = nullptr);

// Whether merging these vertices within `tolerance` finds every run by exact
// position alone: all are finite and no two different positions lie within
// the tolerance on every axis. Then the merge result depends only on the
// order in which positions first appear. False also when scratch memory
// could not be had.
bool Weld_Exact_Positions(tag_FVECTORS* vertices, int count, const double tolerance[3]);

// Whether the weld would settle these vertices without its full sort: then
// each merges into the lowest index among the positions it joins, so the
// result depends only on the order in which positions first appear, not on
// how often each repeats. The vertices' work marks are left at 0.
// `noMemory` tells a false that came from scratch memory running out.
// `allDistinct`: the caller knows no two vertices share a position. Vertices
// found all apart are remembered, so that the next merge of the same
// positions needs no tables; `apart`, when given, tells whether they were:
// then the merge joins none of them.
bool Weld_Settles_By_Position(tag_FVECTORS* vertices, int count, const double tolerance[3], bool* noMemory,
                              bool allDistinct = false, bool* apart = nullptr);
// Whether a word that these vertices lie apart waits for their weld.
bool Weld_Apart_Told(const tag_FVECTORS* vertices, int count);

// Edge i's share of the sum that tells a reader's edges unchanged: the
// shares of all edges are added, so the walk that takes them need not wait
// on the one before.
inline uint64_t Edge_Ends_Share(int i, int32_t start, int32_t end) {
  return Position_Mix((uint64_t(uint32_t(start)) << 32 | uint32_t(end)) ^ (uint64_t(uint32_t(i)) * 0x9E3779B97F4A7C15ull));
}

// A reader's edges that join different vertices in range, no two the same
// pair either way round. The next weld of edges with this sum of shares
// (over `count` edges and `vertexCount` vertices) in which no vertex merges
// keeps them all without looking for duplicates.
void Weld_Remember_Distinct_Edges(const tag_EDGES* edges, int count, int vertexCount, uint64_t sum);

// Face i's share of the sum that tells a reader's faces unchanged: its
// corners and its quad mate, the fields the weld's face pass compares.
inline uint64_t Face_Corners_Share(int i, const int32_t verts[3], int32_t quadMate) {
  return Position_Mix((uint64_t(uint32_t(verts[0])) << 32 | uint32_t(verts[1])) ^
                      uint64_t(uint32_t(verts[2])) * 0xC2B2AE3D27D4EB4Full ^
                      uint64_t(uint32_t(quadMate)) * 0x165667B19E3779F9ull ^ uint64_t(uint32_t(i)) * 0x9E3779B97F4A7C15ull);
}

// A reader's triangles with three different corners each, none of them
// another's corners in the same turn, none paired into a quad. The next weld
// of these faces (`count` of them, this sum of shares) in which no vertex
// merges and no edge goes keeps them all without looking for duplicates.
void Weld_Remember_Distinct_Faces(const tag_CONNECTS* faces, int count, uint64_t sum);

// Remove_Duplicates (exact, no distance) of a chunk that is to be welded
// again soon with the same settings: a weld that changes nothing is
// remembered with a sum of all that a weld reads, and the next weld of the
// chunk as it was left passes it by.
void Weld_Chunk_To_Weld_Again(TVexaBase& core, tag_DXF_DATA* chunk, int dropFreeEdges);

// The weld of a chunk after a read: Remove_Duplicates (exact, no distance),
// or with `weldAgain` Weld_Chunk_To_Weld_Again. `split`, when given, is
// what Split_Free_Edges found of the chunk's arrays as they still are.
// `facts` gets what the weld's last walk of the faces found (its chunk left
// null when the weld did not end in a compaction that left the chunk as
// Check_Range_Edges_Faces leaves one).
void Weld_Chunk_After_Read(TVexaBase& core, tag_DXF_DATA* chunk, int dropFreeEdges, bool weldAgain,
                           const Split_Sound* split, Chunk_Face_Facts* facts);

// Whether a reader's word waits for the weld of these edges (with this
// many vertices) and of these faces, so that a walk before it should take
// the sums it is checked by.
void Weld_Told(const tag_EDGES* edges, int edgeCount, int vertexCount, const tag_CONNECTS* faces, int faceCount,
               bool* edgesTold, bool* facesTold);
