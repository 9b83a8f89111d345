// The work of finding a traced picture's chains and checking them: its
// pixels' indexes, its corners and edges, and the chains reduced further
// than their straight runs with the corners they were reduced from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "extrude/bitmap_chains.h"

class TExtrude;

enum : uint8_t { kBoundaryCorner = 1, kJunctionCorner = 2 };

// Corner steps, y up: right, up, left, down.
constexpr int kStepX[4] = {1, 0, -1, 0};
constexpr int kStepY[4] = {0, 1, 0, -1};
inline int Step_Direction(TCorner from, TCorner to) {
  return to.x > from.x ? 0 : to.y > from.y ? 1 : to.x < from.x ? 2 : 3;
}

struct TChainWork {
  struct TCandidate {
    uint32_t original, originalCount;  // the chain's corners in `originals`, both ends included
    uint32_t reduced, reducedCount;    // its reduced corners in `reduced`
    size_t minimum;                    // the corners below which it is not reduced
    double perimeter;                  // its short corners' measure, 0 for its own length
    bool loop;                         // a boundary with no junction, its start again at the end
    TReduction reduction;              // how far, kStraight once it is not reduced after all
  };

  TChainWork(int width, int height, bool decode0);

  // The index of every pixel, bottom row first, in a frame of -1 for
  // outside the picture.
  void Take_Values(TExtrude& tracer);
  int32_t Value(int x, int y) const { return values[size_t(y + 1) * size_t(W + 2) + size_t(x + 1)]; }
  bool Traced(int32_t index) const { return index > 0 || (index == 0 && decode0); }
  size_t Corner_At(TCorner p) const { return size_t(p.y) * size_t(W + 1) + size_t(p.x); }
  // The indexes left and right of the unit edge from p in direction d.
  void Sides(TCorner p, int d, int32_t* left, int32_t* right) const;
  // The flags of the unit edge from p in direction d: a boundary, one with
  // a traced region on a side, walked; none for an edge off the picture.
  enum : uint8_t { kEdgeBoundary = 1, kEdgeChain = 2, kEdgeWalked = 4 };
  uint8_t& Edge(TCorner p, int d);
  uint8_t Edge(TCorner p, int d) const { return const_cast<TChainWork*>(this)->Edge(p, d); }
  bool Boundary_Edge(TCorner p, int d) const { return Edge(p, d) & kEdgeBoundary; }
  bool Chain_Edge(TCorner p, int d) const { return Edge(p, d) & kEdgeChain; }

  // Corner flags: boundary corners and junctions.
  void Mark_Corners();
  // Each pixel's region (the pixels of its index it reaches from side to
  // side), each region's turns (the corners its outlines keep past their
  // straight runs) and its perimeter in pixel edges.
  void Find_Regions();
  int32_t Region(int x, int y) const {
    return x < 0 || y < 0 || x >= W || y >= H ? -1 : regions[size_t(y) * size_t(W) + size_t(x)];
  }
  // The chains from every junction, then the loops that pass none.
  void Find_Chains();
  void Find_Loops();
  // The path from p in direction d to the next junction, or round to p
  // again when `loop`; its edges marked walked.
  void Walk(TCorner p, int d, bool loop);
  // The walked path kept as a candidate when it reduces past its straight runs.
  void Consider(bool loop);

  // Each candidate's reduced segments may neither touch a boundary edge or
  // corner but the ones they replace nor enclose a boundary corner with
  // them; one that does is reduced less, down to its straight runs.
  void Check_Sweeps();
  // Reduced segments of different chains, or of one, that cross or touch
  // but at a shared end: the later chain is not reduced.
  void Check_Crossings();

  int W, H;
  bool decode0;
  std::vector<int32_t> values;
  std::vector<int32_t> regions, turns, perimeters;  // per pixel, per region, per region
  std::vector<uint8_t> corners;              // per corner, bottom row first
  std::vector<uint8_t> edgesH, edgesV, off;  // per horizontal and vertical unit edge; off the picture
  std::vector<TCandidate> candidates;
  std::vector<TCorner> originals, reduced;
  std::vector<TCorner> path, cut;  // the chain being walked, and as reduced
};
