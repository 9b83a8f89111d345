// A traced picture's chains found: its corners marked, each chain walked
// from a junction to the next and each loop round from its top-left corner,
// and reduced in the turn of the region of the lower index beside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "extrude/bitmap_chain_work.h"
#include "extrude/tmold.h"

namespace {
// The least corners of a path that is reduced: a chain between two
// junctions has something to cut with one corner between them; a closed
// one is an outline, and small ones stay as they are.
constexpr size_t kMinChain = 3, kMinClosed = 6;
// A region of fewer turns (a pixel, a block) keeps its corners, as a small
// outline of its own does: its chains are not reduced past their straight runs.
constexpr int32_t kMinTurns = 5;
// The pixel left and right of a unit edge from a corner, by direction.
constexpr int kLeftX[4] = {0, -1, -1, 0}, kLeftY[4] = {0, 0, -1, -1};
constexpr int kRightX[4] = {0, 0, -1, -1}, kRightY[4] = {-1, 0, 0, -1};
}  // namespace

TChainWork::TChainWork(int width, int height, bool decodeZero) : W(width), H(height), decode0(decodeZero) {}

void TChainWork::Take_Values(TExtrude& tracer) {
  values.assign(size_t(W + 2) * size_t(H + 2), -1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      values[size_t(H - y) * size_t(W + 2) + size_t(x + 1)] = tracer.Get_inputMap8_Color(x, y);
}

void TChainWork::Sides(TCorner p, int d, int32_t* left, int32_t* right) const {
  *left = Value(p.x + kLeftX[d], p.y + kLeftY[d]);
  *right = Value(p.x + kRightX[d], p.y + kRightY[d]);
}

uint8_t& TChainWork::Edge(TCorner p, int d) {
  const int x = p.x, y = p.y;
  switch (d) {
    case 0: return x < W && y >= 0 && y <= H ? edgesH[size_t(y) * size_t(W) + size_t(x)] : off[0];
    case 2: return x > 0 && x <= W && y >= 0 && y <= H ? edgesH[size_t(y) * size_t(W) + size_t(x - 1)] : off[0];
    case 1: return y < H && x >= 0 && x <= W ? edgesV[size_t(y) * size_t(W + 1) + size_t(x)] : off[0];
    default: return y > 0 && y <= H && x >= 0 && x <= W ? edgesV[size_t(y - 1) * size_t(W + 1) + size_t(x)] : off[0];
  }
}

void TChainWork::Mark_Corners() {
  corners.assign((size_t(W) + 1) * (size_t(H) + 1), 0);
  edgesH.assign(size_t(W) * (size_t(H) + 1), 0);
  edgesV.assign((size_t(W) + 1) * size_t(H), 0);
  off.assign(1, 0);
  auto flags = [&](int32_t a, int32_t b) {
    return uint8_t(a == b ? 0 : kEdgeBoundary | (Traced(a) || Traced(b) ? kEdgeChain : 0));
  };
  for (int y = 0; y <= H; ++y) {
    const int32_t* below = values.data() + size_t(y) * size_t(W + 2);  // pixel row y - 1, from x = -1
    const int32_t* above = below + (W + 2);                          // pixel row y
    uint8_t* corner = corners.data() + size_t(y) * size_t(W + 1);
    for (int x = 0; x <= W; ++x) {
      const int32_t a = below[x], b = below[x + 1], c = above[x], d = above[x + 1];
      if (x < W) edgesH[size_t(y) * size_t(W) + size_t(x)] = flags(b, d);
      if (y < H) edgesV[size_t(y) * size_t(W + 1) + size_t(x)] = flags(c, d);
      if (a == b && b == c && c == d) continue;
      // Two indexes meet along one line here; more, or two crosswise, meet at a junction.
      const int distinct = 1 + (b != a) + (c != a && c != b) + (d != a && d != b && d != c);
      const bool crosswise = a == d && b == c;
      const bool pictureCorner = (x == 0 || x == W) && (y == 0 || y == H);
      corner[x] = kBoundaryCorner | (distinct >= 3 || crosswise || pictureCorner ? kJunctionCorner : 0);
    }
  }
}

void TChainWork::Find_Regions() {
  // Pixels joined to the one left of them and below them when they hold
  // its index, each to the root of its set.
  regions.resize(size_t(W) * size_t(H));
  auto root = [&](int32_t i) {
    while (regions[size_t(i)] != i) i = regions[size_t(i)] = regions[size_t(regions[size_t(i)])];
    return i;
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int32_t i = y * W + x;
      regions[size_t(i)] = i;
      const int32_t v = Value(x, y);
      if (Value(x - 1, y) == v) regions[size_t(i)] = root(i - 1);
      if (Value(x, y - 1) == v) {
        const int32_t a = root(i), b = root(i - W);
        if (a != b) regions[size_t(std::max(a, b))] = std::min(a, b);
      }
    }
  // Numbered from 0 in scan order: each root before the pixels joined to it.
  for (int32_t i = 0; i < W * H; ++i) regions[size_t(i)] = root(i);
  int32_t count = 0;
  for (int32_t i = 0; i < W * H; ++i)
    regions[size_t(i)] = regions[size_t(i)] == i ? -1 - count++ : regions[size_t(regions[size_t(i)])];
  for (int32_t& r : regions) r = -1 - r;
  turns.assign(size_t(count), 0);
  perimeters.assign(size_t(count), 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int32_t r = regions[size_t(y) * size_t(W) + size_t(x)];
      perimeters[size_t(r)] += (Region(x - 1, y) != r) + (Region(x + 1, y) != r) + (Region(x, y - 1) != r) + (Region(x, y + 1) != r);
    }
  // A region turns at a corner where it holds one or three of the four
  // pixels, and twice where it holds two crosswise.
  for (int y = 0; y <= H; ++y)
    for (int x = 0; x <= W; ++x) {
      const int32_t r[4] = {Region(x - 1, y - 1), Region(x, y - 1), Region(x - 1, y), Region(x, y)};
      for (int k = 0; k < 4; ++k) {
        if (r[k] < 0 || (k > 0 && r[0] == r[k]) || (k > 1 && r[1] == r[k]) || (k > 2 && r[2] == r[k])) continue;
        const int held = (r[0] == r[k]) + (r[1] == r[k]) + (r[2] == r[k]) + (r[3] == r[k]);
        const bool crosswise = held == 2 && (r[0] == r[3] || r[1] == r[2]);
        turns[size_t(r[k])] += held == 2 ? (crosswise ? 2 : 0) : held == 4 ? 0 : 1;
      }
    }
}

void TChainWork::Walk(TCorner p, int d, bool loop) {
  const TCorner start = p;
  path.clear();
  path.push_back(p);
  for (;;) {
    Edge(p, d) |= kEdgeWalked;
    p = {p.x + kStepX[d], p.y + kStepY[d]};
    path.push_back(p);
    if (loop ? p == start : (corners[Corner_At(p)] & kJunctionCorner) != 0) return;
    // Between junctions a boundary goes on one way: straight, or turned.
    int next = -1;
    for (const int turn : {0, 1, 3})
      if (next < 0 && Boundary_Edge(p, (d + turn) % 4)) next = (d + turn) % 4;
    if (next < 0) return;
    d = next;
  }
}

void TChainWork::Find_Chains() {
  for (int y = 0; y <= H; ++y)
    for (int x = 0; x <= W; ++x) {
      const TCorner p{x, y};
      if (!(corners[Corner_At(p)] & kJunctionCorner)) continue;
      for (int d = 0; d < 4; ++d) {
        if ((Edge(p, d) & (kEdgeChain | kEdgeWalked)) != kEdgeChain) continue;
        Walk(p, d, false);
        Consider(false);
      }
    }
}

void TChainWork::Find_Loops() {
  // The first edge of a loop met from the top row down, each row from the
  // left, leaves its top-left corner to the right; it is walked down from there.
  for (int y = H; y >= 0; --y)
    for (int x = 0; x < W; ++x) {
      const TCorner p{x, y};
      if ((Edge(p, 0) & (kEdgeChain | kEdgeWalked)) != kEdgeChain) continue;
      Walk(p, 3, true);
      Consider(true);
    }
}

void TChainWork::Consider(bool loop) {
  if (path.size() < 3) return;
  // A chain is reduced the way the region of the lower traced index beside
  // it goes round it, with that region on its left; one beside a small
  // region is not reduced. Its short corners are measured against the
  // smaller perimeter of the traced regions beside it, as each region's
  // own outline would measure them.
  double perimeter = 0;
  if (!loop) {
    const TCorner p = path[0];
    const int d = Step_Direction(p, path[1]);
    int32_t left, right;
    Sides(p, d, &left, &right);
    bool small = false;
    for (const auto& [x, y, index] : {std::tuple{p.x + kLeftX[d], p.y + kLeftY[d], left},
                                     std::tuple{p.x + kRightX[d], p.y + kRightY[d], right}}) {
      const int32_t region = Region(x, y);
      if (region < 0 || !Traced(index)) continue;
      small = small || turns[size_t(region)] < kMinTurns;
      const double around = perimeters[size_t(region)];
      perimeter = perimeter > 0 ? std::min(perimeter, around) : around;
    }
    if (small) return;
    if (!(Traced(left) && (!Traced(right) || left < right))) std::reverse(path.begin(), path.end());
  }
  const size_t minimum = loop || path.front() == path.back() ? kMinClosed : kMinChain;
  cut = path;
  Reduce_Traced_Path(cut, minimum, TReduction::kFull, perimeter);
  // Straight runs alone leave the ends and the turns.
  size_t turns = 2;
  for (size_t k = 1; k + 1 < path.size(); ++k)
    turns += path[k].x - path[k - 1].x != path[k + 1].x - path[k].x || path[k].y - path[k - 1].y != path[k + 1].y - path[k].y;
  if (cut.size() >= turns) return;
  candidates.push_back({uint32_t(originals.size()), uint32_t(path.size()), uint32_t(reduced.size()), uint32_t(cut.size()),
                        minimum, perimeter, loop, TReduction::kFull});
  originals.insert(originals.end(), path.begin(), path.end());
  reduced.insert(reduced.end(), cut.begin(), cut.end());
}
