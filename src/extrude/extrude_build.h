// The state of one outline while the extrusion engine builds its solid,
// shared by the ring and wall steps and the inset steps.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"

class TVexaBase;
class TExtrude;

struct TExtrudeBuild {
  TExtrudeBuild(TVexaBase& core, TExtrude& e) : v(core), engine(e) {}
  TVexaBase& v;
  TExtrude& engine;
  tag_DXF_DATA* outline = nullptr;
  tag_DXF_DATA* chunk = nullptr;
  tag_IFF_EXTRUSION* set = nullptr;
  std::vector<tag_FVECTOR*> in;   // the outline's V vertices in order
  std::vector<tag_FVECTOR*> out;  // the chunk's R·V vertices: ring r, vertex i at r·V + i
  int V = 0, E = 0, F = 0;
  int S = 0;  // sides that get walls: V for a faced outline, V - 1 for a line
  int R = 1, L = 0, U = 0, n = 0;
  bool faced = false, bevels = false;
  int sign = 1;  // the inner side of a line: +1 left, -1 right
  int bottomEdges = 0, topEdges = 0, bottomFaces = 0, topFaces = 0;
  // Rings with fewer sides than this are cleaned by the plain pairwise walk.
  int plainCleanupBelow = 64;
  // Whether an inset cap must be shown to face as the outline does and to
  // cover its ring once; where one does not, the ring (R - 1 the top, 0 the
  // bottom) and a place of the fold.
  bool checkCaps = false;
  int foldRing = -1;
  double foldX = 0, foldY = 0;
  // The fold is a ring swept over the cap, its bevel's faces turned over.
  bool foldSwept = false;

  // The first edge slot of ring r.
  int Ring_Edge_Start(int r) const { return r == 0 ? 0 : bottomEdges + (r - 1) * S; }
  // Edge slots of ring r that hold ring edges.
  int Ring_Edge_Count(int r) const {
    return r == 0 ? bottomEdges : r == R - 1 ? topEdges : S;
  }
  tag_FVECTOR* Out(int r, int i) const { return out[size_t(r) * size_t(V) + size_t(i)]; }
};

// What the build of one solid went through, for a caller that makes the
// next solids of the same outline from its records: each face's corners
// before the alignment and after it, whether the solid was found as the
// weld leaves it, and whether its volume turned it.
struct TBuildWitness {
  std::vector<int32_t> cornersBefore, cornersAligned;
  // Each ring's sides' ends as the cleanup of crossings met them, ring by
  // ring, `sideCount` a ring.
  std::vector<int32_t> sides;
  int sideCount = 0;
  bool keptAsWelded = false, byVolume = false;
  // As before a build, its room kept.
  void Clear() {
    cornersBefore.clear(), cornersAligned.clear(), sides.clear();
    sideCount = 0;
    keptAsWelded = byVolume = false;
  }
};

// Steps of the bevel insets, run by the engine for a set that uses bevels.
void Find_Side_Sign(TExtrudeBuild& b);
void Inset_Rings(TExtrudeBuild& b);
void Square_Line_Ends(TExtrudeBuild& b);
void Clean_Ring_Crossings(TExtrudeBuild& b);
// For the cap check: a ring of a faced outline that the cleanup of its
// crossings left swept over the cap, a face of its bevel turned over
// deeper than its step is wide, is a fold (the top when an upper step's).
void Find_Swept_Bands(TExtrudeBuild& b);
void Inset_Caps(TExtrudeBuild& b);
