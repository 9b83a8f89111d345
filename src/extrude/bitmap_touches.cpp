// Holes of a traced index that touch the outline around them at a corner.
// Such a hole and its outline share that corner, and no bridge can reach
// the hole without passing it or running along the outline; the outline
// and the hole together may even enclose nothing but separate pieces that
// touch each other there. So the hole is joined into the outline at the
// shared corner, turned to run the other way (the index on the same side
// as along the outline), and the ring is then cut at each corner it passes
// twice into the pieces that each enclose a part of the index: every
// outline faced afterwards goes round one region.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "extrude/bitmap_trace.h"
#include "formats/dxf/rwdxf.h"
#include "model/cancel_poll.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
using Place = std::pair<double, double>;
Place Place_Of(const tag_FVECTOR& p) { return {p.x, p.y}; }

// Twice the signed area of ring [from, to), closed back to its first corner.
double Twice_Area(const std::vector<tag_FVECTOR>& ring, size_t from, size_t to) {
  double a = 0;
  for (size_t i = from; i < to; ++i) {
    const tag_FVECTOR& p = ring[i];
    const tag_FVECTOR& q = ring[i + 1 < to ? i + 1 : from];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

bool Box_Inside(const TBitmapBox& in, const TBitmapBox& out) {
  return in.minX > out.minX && in.maxX < out.maxX && in.minY > out.minY && in.maxY < out.maxY;
}
double Box_Area(const TBitmapBox& b) { return (b.maxX - b.minX) * (b.maxY - b.minY); }

// The chunk's ring replaced by `ring` (corners in order, closed).
bool Put_Ring(TVexaBase& v, tag_DXF_DATA* c, const tag_FVECTOR* ring, int n) {
  tag_FVECTORS* vs = v.Storage().Alloc_Vertex_Array(n);
  tag_EDGES* es = vs ? v.Storage().Alloc_Edge_Array(n) : nullptr;
  if (!es) {
    v.Storage().Free_Vertex_Array(vs);
    ++v.errorCount;
    return false;
  }
  const auto P = Paged_At<tag_FVECTORS>{vs, n}.Now();
  const auto E = Paged_At<tag_EDGES>{es, n}.Now();
  for (int i = 0; i < n; ++i) {
    *P(i) = ring[i];
    E(i)->startVertex = i;
    E(i)->endVertex = i + 1 < n ? i + 1 : 0;
  }
  v.Storage().Free_Vertexs(c);
  v.Storage().Free_Edges(c);
  c->vertexs = vs, c->vertexCount = c->vertexSize = n;
  c->edges = es, c->edgeCount = c->edgeSize = n;
  v.View().aka_Set_Surface_Maximums(c);
  return true;
}

// Which outline or hole each touching hole joins, and at which corner. A
// hole joins the innermost outline around it that it touches, or else a
// hole it touches that joins one; holes that touch only each other join
// the first of them, which then joins its outline by a bridge.
struct TTouch {
  uint32_t into, hole;  // boxes: the outline or first hole the hole ends in, and the hole
  Place at;             // where it touches what it joins
};
// Sorts as std::sort does a strict order, in steps: runs of 4,096 sorted,
// then merged in pairs, `stop` asked after each 4,096 moved; false, the
// order unfinished, when it answered true. A photograph's millions of
// corners take a while to sort.
template <class T>
bool Sort_In_Steps(std::vector<T>& items, const std::function<bool()>& stop) {
  constexpr size_t kStep = size_t(1) << 12;
  const size_t n = items.size();
  for (size_t a = 0; a < n; a += kStep) {
    std::sort(items.begin() + ptrdiff_t(a), items.begin() + ptrdiff_t(std::min(n, a + kStep)));
    if (stop()) return false;
  }
  if (n <= kStep) return true;
  std::vector<T> merged(n);
  for (size_t width = kStep; width < n; width *= 2) {
    size_t out = 0;
    for (size_t a = 0; a < n; a += 2 * width) {
      size_t i = a, j = std::min(n, a + width);
      const size_t mid = j, end = std::min(n, a + 2 * width);
      while (i < mid || j < end) {
        for (const size_t piece = out + kStep; out < piece && (i < mid || j < end);)
          merged[out++] = j >= end || (i < mid && !(items[j] < items[i])) ? items[i++] : items[j++];
        if (stop()) return false;
      }
    }
    items.swap(merged);
  }
  return true;
}

// Empty, and `stop` answered true, when it was stopped on the way.
std::vector<TTouch> Find_Touches(const std::vector<TBitmapBox>& boxes, size_t first,
                                 const std::function<bool(double, double)>& pinch, const std::function<bool()>& stop) {
  struct Corner {
    Place at;
    uint32_t box;
    bool operator<(const Corner& o) const { return at != o.at ? at < o.at : box < o.box; }
  };
  std::vector<Corner> corners;
  for (size_t k = first; k < boxes.size(); ++k) {
    const tag_DXF_DATA* c = boxes[k].chunk;
    if (!boxes[k].pinched || !c || boxes[k].done) continue;
    const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    for (int i = 0; i < c->vertexCount; ++i) {
      if (pinch(P(i)->x, P(i)->y)) corners.push_back({Place_Of(*P(i)), uint32_t(k)});
      if ((i & 0xFFF) == 0xFFF && stop()) return {};
    }
    if ((k & 0xFFF) == 0 && stop()) return {};
  }
  if (!Sort_In_Steps(corners, stop)) return {};
  constexpr uint32_t kNone = UINT32_MAX;
  // Per box: the outline a hole joins (directly or through other holes).
  std::vector<uint32_t> outlineOf(boxes.size(), kNone);
  std::vector<Place> atOutline(boxes.size());
  std::vector<std::pair<uint32_t, std::pair<uint32_t, Place>>> meets;  // hole -> (hole it touches, corner)
  for (size_t a = 0, walked = 0; a < corners.size();) {
    if ((++walked & 0xFFF) == 0 && stop()) return {};
    size_t b = a;
    while (b < corners.size() && corners[b].at == corners[a].at) ++b;
    for (size_t h = a; h < b; ++h) {
      const uint32_t hole = corners[h].box;
      if (boxes[hole].outer) continue;
      for (size_t o = a; o < b; ++o) {
        const uint32_t other = corners[o].box;
        if (other == hole) continue;
        if (!boxes[other].outer) {
          meets.push_back({hole, {other, corners[a].at}});
          continue;
        }
        if (!Box_Inside(boxes[hole], boxes[other])) continue;
        uint32_t& chosen = outlineOf[hole];
        if (chosen == kNone || Box_Area(boxes[other]) < Box_Area(boxes[chosen])) chosen = other, atOutline[hole] = corners[a].at;
      }
    }
    a = b;
  }
  if (!Sort_In_Steps(meets, stop)) return {};
  std::vector<TTouch> touches;
  std::vector<uint32_t> rootOf(boxes.size(), kNone), queue;
  // Spreads from the holes in `queue` to the holes they touch, which end
  // in the same root: within the outline's box when the root is one.
  auto spread = [&](size_t from) {
    for (size_t q = from; q < queue.size(); ++q) {
      const uint32_t hole = queue[q], root = rootOf[hole];
      auto it = std::lower_bound(meets.begin(), meets.end(), hole, [](const auto& x, uint32_t y) { return x.first < y; });
      for (; it != meets.end() && it->first == hole; ++it) {
        const uint32_t next = it->second.first;
        if (rootOf[next] != kNone || (boxes[root].outer && !Box_Inside(boxes[next], boxes[root]))) continue;
        rootOf[next] = root;
        touches.push_back({hole, next, it->second.second});
        queue.push_back(next);
      }
    }
  };
  for (size_t k = first; k < boxes.size(); ++k)
    if (outlineOf[k] != kNone) {
      rootOf[k] = outlineOf[k];
      touches.push_back({outlineOf[k], uint32_t(k), atOutline[k]});
      queue.push_back(uint32_t(k));
    }
  spread(0);
  for (size_t k = first; k < boxes.size(); ++k) {
    if (rootOf[k] != kNone || boxes[k].outer || !boxes[k].pinched) continue;
    auto it = std::lower_bound(meets.begin(), meets.end(), uint32_t(k), [](const auto& x, uint32_t y) { return x.first < y; });
    if (it == meets.end() || it->first != k) continue;
    rootOf[k] = uint32_t(k);
    queue.push_back(uint32_t(k));
    spread(queue.size() - 1);
  }
  // By the root they end in, each group in the order it was reached.
  for (TTouch& t : touches) t.into = rootOf[t.hole];
  std::stable_sort(touches.begin(), touches.end(), [](const TTouch& x, const TTouch& y) { return x.into < y.into; });
  return touches;
}

// Cuts off, while there is one, a loop between two passes of a corner
// where the hole and the outline met, when it and the rest both enclose
// part of the index; the pieces are appended to `pieces`, each closed. One
// walk along the ring: a cut leaves the walk where it was at the loop's
// first pass (what the loop's corners had marked is undone), and the areas
// come from sums along the walk, exact as the corners are whole.
void Cut_Pieces(std::vector<tag_FVECTOR>& ring, const std::vector<Place>& met, std::vector<std::vector<tag_FVECTOR>>& pieces) {
  const int32_t n = int32_t(ring.size());
  if (n == 0) return;
  double total = Twice_Area(ring, 0, ring.size());
  std::vector<int32_t> next(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) next[size_t(k)] = k + 1 < n ? k + 1 : -1;
  // Per corner of `met`: its latest pass so far and the sum there.
  struct Seen {
    int32_t pass = -1;
    double sum = 0;
  };
  std::vector<Seen> seen(met.size());
  struct Undo {
    size_t at;
    Seen was;
    int32_t step;
  };
  std::vector<Undo> undo;
  auto term = [&](int32_t a, int32_t b) { return ring[size_t(a)].x * ring[size_t(b)].y - ring[size_t(b)].x * ring[size_t(a)].y; };
  double sum = 0;  // along the walk up to corner j
  for (int32_t j = 0; j >= 0;) {
    const auto found = std::lower_bound(met.begin(), met.end(), Place_Of(ring[size_t(j)]));
    if (found != met.end() && *found == Place_Of(ring[size_t(j)])) {
      const size_t at = size_t(found - met.begin());
      Seen& s = seen[at];
      const double piece = s.pass < 0 ? 0 : sum - s.sum;
      if (s.pass >= 0 && piece > 0 && total - piece > 0) {
        const int32_t i = s.pass;
        pieces.emplace_back();
        for (int32_t k = i; k != j; k = next[size_t(k)]) pieces.back().push_back(ring[size_t(k)]);
        next[size_t(i)] = next[size_t(j)];
        total -= piece;
        for (; !undo.empty() && undo.back().step > i; undo.pop_back()) seen[undo.back().at] = undo.back().was;
        sum = s.sum;
        j = i;
      } else {
        undo.push_back({at, s, j});
        s = {j, sum};
      }
    }
    const int32_t k = next[size_t(j)];
    if (k >= 0) sum += term(j, k);
    j = k;
  }
  std::vector<tag_FVECTOR> kept;
  for (int32_t k = 0; k >= 0; k = next[size_t(k)]) kept.push_back(ring[size_t(k)]);
  ring.swap(kept);
}

// The ring while holes go into it: a list whose corners compare by their
// place in it, each holding a label that grows along the list, and the
// passes of each corner where regions touch. A corner put where no label
// is free first spreads out the labels around it, over the smallest
// aligned range that is sparse enough.
class TTouchRing {
 public:
  void Start(const tag_DXF_DATA* o, bool forwards, const std::function<bool(double, double)>& pinch) {
    corners_.clear(), label_.clear(), next_.clear(), prev_.clear(), passes_.clear();
    const int n = o->vertexCount;
    const auto P = Paged_At<tag_FVECTORS>{o->vertexs, n}.Now();
    const uint64_t gap = kTop / uint64_t(n + 1);
    for (int i = 0; i < n; ++i) {
      Add(*P(forwards ? i : n - 1 - i), pinch);
      label_.back() = gap * uint64_t(i + 1);
      next_.back() = i + 1 < n ? i + 1 : -1;
      prev_.back() = i - 1;
    }
  }
  // The first pass of the ring at `at`, or -1.
  int32_t First_At(const Place& at) const {
    const auto found = passes_.find(at);
    if (found == passes_.end()) return -1;
    int32_t first = -1;
    for (int32_t k : found->second)
      if (first < 0 || label_[size_t(k)] < label_[size_t(first)]) first = k;
    return first;
  }
  // The corners put in order after corner `after`.
  void Insert_After(int32_t after, const std::vector<tag_FVECTOR>& run, const std::function<bool(double, double)>& pinch) {
    for (const tag_FVECTOR& p : run) {
      const int32_t k = Add(p, pinch);
      if (Room_After(after) < 2) Spread(after);
      const int32_t was = next_[size_t(after)];
      label_[size_t(k)] = label_[size_t(after)] + Room_After(after) / 2;
      next_[size_t(k)] = was, prev_[size_t(k)] = after;
      next_[size_t(after)] = k;
      if (was >= 0) prev_[size_t(was)] = k;
      after = k;
    }
  }
  void Take(std::vector<tag_FVECTOR>* ring) const {
    ring->clear();
    for (int32_t k = corners_.empty() ? -1 : 0; k >= 0; k = next_[size_t(k)]) ring->push_back(corners_[size_t(k)]);
  }

 private:
  static constexpr uint64_t kTop = uint64_t(1) << 62;
  struct PlaceHash {
    size_t operator()(const Place& p) const { return std::hash<double>()(p.first) * 31 + std::hash<double>()(p.second); }
  };
  int32_t Add(const tag_FVECTOR& p, const std::function<bool(double, double)>& pinch) {
    const int32_t k = int32_t(corners_.size());
    corners_.push_back(p), label_.push_back(0), next_.push_back(-1), prev_.push_back(-1);
    if (pinch(p.x, p.y)) passes_[Place_Of(p)].push_back(k);
    return k;
  }
  uint64_t Room_After(int32_t k) const {
    const int32_t n = next_[size_t(k)];
    return (n < 0 ? kTop : label_[size_t(n)]) - label_[size_t(k)];
  }
  void Spread(int32_t x) {
    int32_t lo = x, hi = x;
    uint64_t count = 1;
    double most = 1;  // corners a range of 2^i labels may hold: (2 / 1.3)^i
    for (int i = 1; i <= 62; ++i) {
      most *= 2 / 1.3;
      const uint64_t size = uint64_t(1) << i, base = label_[size_t(x)] & ~(size - 1);
      while (prev_[size_t(lo)] >= 0 && label_[size_t(prev_[size_t(lo)])] >= base) lo = prev_[size_t(lo)], ++count;
      while (next_[size_t(hi)] >= 0 && label_[size_t(next_[size_t(hi)])] < base + size) hi = next_[size_t(hi)], ++count;
      if (double(count + 1) > most || (count + 1) * 4 > size) continue;
      const uint64_t gap = size / (count + 1);
      uint64_t at = base + gap / 2;
      for (int32_t k = lo;; k = next_[size_t(k)], at += gap) {
        label_[size_t(k)] = at;
        if (k == hi) break;
      }
      return;
    }
  }

  std::vector<tag_FVECTOR> corners_;
  std::vector<uint64_t> label_;
  std::vector<int32_t> next_, prev_;
  std::unordered_map<Place, std::vector<int32_t>, PlaceHash> passes_;
};
}  // namespace

void Join_Touching_Holes(TVexaBase& v, std::vector<TBitmapBox>& boxes, size_t first,
                         const std::function<bool(double, double)>& pinch, tag_DXF_DATA** tail) {
  bool any = false;
  for (size_t k = first; k < boxes.size() && !any; ++k) any = !boxes[k].outer && boxes[k].pinched;
  if (!any) return;
  tag_OBJECT_DATA* m = v.currentModel;
  // A picture of hundreds of thousands of regions touching at corners takes
  // a while: the user may stop it on the way.
  TCancelPoll poll(v);
  const auto stopped = [&] { return poll.Stopped(); };
  const std::vector<TTouch> touches = Find_Touches(boxes, first, pinch, stopped);
  std::vector<tag_FVECTOR> ring, turned;
  std::vector<Place> met;
  std::vector<std::vector<tag_FVECTOR>> pieces;
  TTouchRing joining;
  for (size_t t = 0; t < touches.size() && !stopped();) {
    const uint32_t root = touches[t].into;
    const bool outline = boxes[root].outer;
    tag_DXF_DATA* o = boxes[root].chunk;
    met.clear();
    // A first hole turns like the holes joined into it.
    joining.Start(o, outline, pinch);
    for (; t < touches.size() && touches[t].into == root; ++t) {
      TBitmapBox& hole = boxes[touches[t].hole];
      tag_DXF_DATA* h = hole.chunk;
      const Place corner = touches[t].at;
      const auto In = Paged_At<tag_FVECTORS>{h->vertexs, h->vertexCount}.Now();
      int kh = 0;
      while (kh < h->vertexCount && Place_Of(*In(kh)) != corner) ++kh;
      const int32_t kr = joining.First_At(corner);
      if (kh == h->vertexCount || kr < 0) continue;
      // After the corner the hole backwards, round to the corner again.
      turned.clear();
      for (int s = 1; s <= h->vertexCount; ++s) turned.push_back(*In((kh - s + h->vertexCount) % h->vertexCount));
      for (const tag_FVECTOR& p : turned)
        if (pinch(p.x, p.y)) met.push_back(Place_Of(p));
      joining.Insert_After(kr, turned, pinch);
      if (*tail == h) *tail = h->prev;
      m->firstDXF = v.Storage().Free_One_DXF_Data(h, m->firstDXF);
      m->drawDXF = m->firstDXF;
      hole.chunk = nullptr;
      hole.done = true;
    }
    joining.Take(&ring);
    pieces.clear();
    if (outline) {
      std::sort(met.begin(), met.end());
      Cut_Pieces(ring, met, pieces);
    }
    if (!Put_Ring(v, o, ring.data(), int(ring.size()))) return;
    TBitmapBox& box = boxes[root];
    box = Empty_Box(o, box.order, outline);
    box.pinched = true;
    for (const tag_FVECTOR& p : ring) Box_Take(box, &p);
    for (const auto& piece : pieces) {
      tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, o->layer);
      if (!c) {
        ++v.errorCount;
        return;
      }
      Move_To_List_End(m, c, tail);
      c->layer = o->layer;
      c->entityType = kDxfExtrudeOutline;
      if (!Put_Ring(v, c, piece.data(), int(piece.size()))) return;
      TBitmapBox b = Empty_Box(c, boxes.size(), true);
      b.pinched = true;
      for (const tag_FVECTOR& p : piece) Box_Take(b, &p);
      boxes.push_back(b);
    }
  }
}
