// A traced picture's boundaries as chains. A boundary between two regions
// runs from one junction to the next, where three or more regions meet
// (or two touch at a corner, or it meets the picture's edge). Both regions'
// outlines pass along it, each its own way round, and reduced outline by
// outline they would cut it apart: the tops of neighbouring layers would
// meet with cracks, overlaps and corners on each other's sides. So each
// chain is reduced once, the way the region of the lower index goes round
// it, and both outlines are built of the same reduced chains. A boundary
// with no junction is a loop round one region inside one other; both walk
// it alike, from its top-left corner down, and it is reduced as a whole
// outline. A reduced chain is checked against the boundaries near it
// (bitmap_chain_check.cpp) and reduced less when it would cross one.
#include "extrude/bitmap_chains.h"

#include <algorithm>
#include <new>

#include "app/vexabase.h"
#include "extrude/bitmap_chain_work.h"
#include "extrude/tmold.h"

TBoundaryChains::TBoundaryChains() = default;
TBoundaryChains::~TBoundaryChains() = default;

uint64_t TBoundaryChains::Key(TCorner p, TCorner next) const {
  return (uint64_t(p.y) * uint64_t(W_ + 1) + uint64_t(p.x)) * 4 + uint64_t(Step_Direction(p, next));
}

const TBoundaryChains::TEnd* TBoundaryChains::Find(TCorner p, TCorner next) const {
  if (!(Flags(p) & kLeaves)) return nullptr;
  const uint64_t key = Key(p, next);
  const auto it = std::lower_bound(ends_.begin(), ends_.end(), TEnd{key, 0, false});
  return it != ends_.end() && it->key == key ? &*it : nullptr;
}

bool TBoundaryChains::Build(TExtrude& tracer, TVexaBase& v, int width, int height, bool decode0) {
  W_ = width, H_ = height;
  try {
    TChainWork work(width, height, decode0);
    work.Take_Values(tracer);
    work.Mark_Corners();
    work.Find_Regions();
    corners_at_.assign((size_t(width) + 1) * (size_t(height) + 1), 0);
    for (size_t i = 0; i < corners_at_.size(); ++i) corners_at_[i] = work.corners[i] & kJunctionCorner ? kJunction : 0;
    work.Find_Chains();
    work.Find_Loops();
    work.Check_Sweeps();
    work.Check_Crossings();
    // What stays is each chain reduced further than its straight runs,
    // under the corner and direction of each of its ends.
    for (const TChainWork::TCandidate& c : work.candidates) {
      if (c.reduction == TReduction::kStraight) continue;
      const TCorner* p = work.reduced.data() + c.reduced;
      const uint32_t chain = uint32_t(chains_.size());
      chains_.push_back({uint32_t(corners_.size()), c.reducedCount});
      corners_.insert(corners_.end(), p, p + c.reducedCount);
      const TCorner* o = work.originals.data() + c.original;
      const TCorner last = o[c.originalCount - 1];
      ends_.push_back({Key(o[0], o[1]), chain, false});
      if (!c.loop) ends_.push_back({Key(last, o[c.originalCount - 2]), chain, true});
      corners_at_[work.Corner_At(o[0])] |= kLeaves;
      corners_at_[work.Corner_At(last)] |= kLeaves;
    }
    std::sort(ends_.begin(), ends_.end());
  } catch (const std::bad_alloc&) {
    v.Display_OutOfMemory_Msg64("Outline Chains", uint64_t(width) * uint64_t(height) * kBytesPerPixel);
    ++v.errorCount;
    return false;
  }
  return true;
}

void TBoundaryChains::Append_Piece(const TWalkCorner* walk, int n, int from, int length, std::vector<TWalkCorner>* out,
                                   std::vector<int>* at) const {
  const int lift = H_ + 6;  // outline y less picture y
  auto index = [n](int k) { return k < n ? k : k - n; };
  auto corner = [&](int k) {
    const TWalkCorner& w = walk[index(k)];
    return TCorner{w.x, w.y - lift};
  };
  auto put = [&](int k) {
    out->push_back(walk[index(k)]);
    at->push_back(index(k));
  };
  const TEnd* end = Find(corner(from), corner(from + 1));
  if (!end) {
    // Not reduced past its straight runs: its turns.
    put(from);
    for (int k = from + 1; k < from + length; ++k) {
      const TWalkCorner &a = walk[index(k - 1)], &b = walk[index(k)], &c = walk[index(k + 1)];
      if (b.x - a.x != c.x - b.x || b.y - a.y != c.y - b.y) put(k);
    }
    return;
  }
  const TChain& chain = chains_[end->chain];
  const TCorner* p = corners_.data() + chain.first;
  const int count = int(chain.count);
  // The reduced corners are some of the walk's, in its order or against it.
  int k = from;
  for (int i = 0; i + 1 < count; ++i) {
    const TCorner q = p[end->reversed ? count - 1 - i : i];
    while (k < from + length && !(corner(k) == q)) ++k;
    put(k);
  }
}

void TBoundaryChains::Outline(const TWalkCorner* from, const TWalkCorner* to, std::vector<TWalkCorner>* out) {
  out->clear();
  const int n = int(to - from) - 1;  // corners, the start not again
  if (n < 2) {
    out->assign(from, from + std::max(n, 0));
    return;
  }
  at_.clear();
  auto junction = [&](int k) { return (Flags({from[k].x, from[k].y - (H_ + 6)}) & kJunction) != 0; };
  int first = 0;
  while (first < n && !junction(first)) ++first;
  if (first == n) {
    // A loop: from its top-left corner, as the regions on both sides walk it.
    first = 0;
    for (int k = 1; k < n; ++k)
      if (from[k].y > from[first].y || (from[k].y == from[first].y && from[k].x < from[first].x)) first = k;
    Append_Piece(from, n, first, n, out, &at_);
  } else {
    for (int k = first; k < first + n;) {
      int next = k + 1;
      while (next < first + n && !junction(next < n ? next : next - n)) ++next;
      Append_Piece(from, n, k, next - k, out, &at_);
      k = next;
    }
  }
  // The outline starts where the walk started, or at the first corner after it that stays.
  const auto start = std::min_element(at_.begin(), at_.end());
  std::rotate(out->begin(), out->begin() + (start - at_.begin()), out->end());
}
