// The regions of one palette index traced into closed outlines. The caller's
// cell grid holds the picture at twice its resolution plus a border, so a
// pixel corner, a pixel edge and a pixel centre each have a cell, and a
// boundary is a chain of cells walked from corner to corner.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "extrude/bitmap_chains.h"
#include "extrude/bitmap_trace.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/model_part.h"
#include "model/cancel_poll.h"
#include "model/layer_chains.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

namespace {
enum : signed char { kEmpty = 0, kInside = 1, kBoundary = 2, kCounted = 3, kRecorded = 4, kDeadStart = 15 };
enum Dir { kDown, kRight, kUp, kLeft };
constexpr int kDr[4] = {1, 0, -1, 0};
constexpr int kDc[4] = {0, 1, 0, -1};
// Pens of the wireframe view for the 8-bit indexes, in turn.
constexpr int16_t kIndexPens[11] = {1, 2, 4, 6, 7, 9, 10, 12, 14, 15, 0};

bool Walkable(signed char cell) { return cell == kBoundary || cell == kCounted; }

}  // namespace

void Move_To_List_End(tag_OBJECT_DATA* m, tag_DXF_DATA* c, tag_DXF_DATA** tail) {
  if (c == *tail || !*tail) {
    *tail = c;
    return;
  }
  if (c->prev)
    c->prev->next = c->next;
  else
    m->firstDXF = c->next;
  if (c->next) c->next->prev = c->prev;
  (*tail)->next = c;
  c->prev = *tail;
  c->next = nullptr;
  *tail = c;
  Layer_Chains_Changed(m);
}

int TExtrude::Get_inputMap8_Color(int x, int y) {
  const tag_INPUTMAP8& map = vexa_->input8Picture;
  if (!map.pixels) return 0;
  const uint8_t* p = map.pixels + int64_t(y) * map.rowBytes;
  if (!map.labelled) return p[x];
  p += int64_t(x) * 4;
  const uint32_t value = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  return value > uint32_t(map.colourCount) - 1 ? 0 : int(value);
}

tag_DXF_LAYER* TExtrude::Bitmap_Outline_Layer(int index) {
  TVexaBase& v = *vexa_;
  tag_INPUTMAP8& map = v.input8Picture;
  tag_OBJECT_DATA* m = v.currentModel;
  char* name = m->dxfCommon.currentLayerName;
  const size_t nameSize = sizeof m->dxfCommon.currentLayerName;
  const bool inMap = map.colourLayers && index >= 0 && index < map.colourCount;
  const char* listed = map.labelled && map.colourNames && index >= 0 && index < map.colourNames->GetCount()
                           ? map.colourNames->GetString(index)
                           : nullptr;
  if (listed)
    my_strcpy(name, nameSize, listed);
  else
    std::snprintf(name, nameSize, "%s_%03d", v.defaultObjectName, index);
  tag_DXF_LAYER* layer = inMap ? map.colourLayers[index] : nullptr;
  if (!layer) {
    layer = v.Layers().Find_Layer(kNewLayer);
    if (!layer) return nullptr;
    if (inMap) map.colourLayers[index] = layer;
  }
  layer->origLD.colorNumber = !map.labelled && index != 0 ? index % 256 : 0;
  float rgb[3] = {1, 1, 1};
  if (map.palette && index >= 0 && index < map.colourCount)
    for (int k = 0; k < 3; ++k) rgb[k] = my_change_256_int_to_float(map.palette[index][2 - k]);
  v.Materials().Set_Layer_Attribute_diffuseRGB(&layer->origLD, rgb);
  layer->origLD.vsColor = map.labelled ? 0 : kIndexPens[uint16_t(index - 1) % 11];
  layer->display = layer->used = 1;
  return layer;
}

namespace {
// The walks of one index over the caller's cell grid.
class TBoundaryWalker {
 public:
  TBoundaryWalker(signed char* grid, int X, int Y) : grid_(grid), X_(X), Y_(Y), stepLimit_(2 * int64_t(X) * Y) {}
  signed char& Cell(int r, int c) const { return grid_[int64_t(r) * X_ + c]; }
  // Whether four boundary edges meet at corner (r, c): cells between two
  // pixels of the index are inside (1), between two others empty (0), and
  // every other edge cell lies on a boundary.
  bool Pinch(int r, int c) const {
    auto edge = [&](int rr, int cc) {
      const signed char v = Cell(rr, cc);
      return v != kEmpty && v != kInside;
    };
    return edge(r - 1, c) && edge(r + 1, c) && edge(r, c - 1) && edge(r, c + 1);
  }

  // Walks the boundary from (r0, c0): counting marks it 3 and counts the
  // positions, recording marks it 4 and lists them in `corners` (the start
  // first, and again at the end of a closed walk). Returns whether the walk
  // closed at its start; the cell it ended on is left in endR and endC.
  bool Walk(int r0, int c0, bool recording, int* count, int* endR, int* endC, std::vector<TWalkCorner>* corners) const;

  // Whether the closed loop [from, to) (its start again at the end) goes
  // round pixels of the index: the pixel inside its first side tells.
  bool Round_Index(const TWalkCorner* from, const TWalkCorner* to) const {
    int64_t twiceArea = 0;
    for (const TWalkCorner* p = from; p + 1 < to; ++p) twiceArea += int64_t(p->x) * p[1].y - int64_t(p[1].x) * p->y;
    const int dx = from[1].x - from[0].x, dy = from[1].y - from[0].y;
    const int side = twiceArea > 0 ? 1 : -1;  // the inside is left of a loop that turns counter-clockwise
    // In cells: a pixel centre lies half a pixel, one cell, beside its edge's middle.
    const int r = 2 * (Y_ - from[0].y) - dy - side * dx, c = 2 * (from[0].x + 1) + dx - side * dy;
    return Cell(r, c) == kInside;
  }

 private:
  void Record(int r, int c, std::vector<TWalkCorner>* corners) const {
    corners->push_back({(c - 1) / 2, Y_ - 1 - (r - 1) / 2, Pinch(r, c)});
  }

  signed char* grid_;
  int X_, Y_;
  // A walk passes each pixel edge at most twice; more steps than that is a
  // grid no fill could make, and it ends there as an open walk.
  int64_t stepLimit_;
};

bool TBoundaryWalker::Walk(int r0, int c0, bool recording, int* count, int* endR, int* endC,
                           std::vector<TWalkCorner>* corners) const {
  const signed char mark = recording ? kRecorded : kCounted;
  int r = r0, c = c0, last = kDown;
  *count = 1;
  if (recording) corners->clear(), Record(r, c, corners);
  auto around = [&](signed char value) {
    int n = 0;
    for (int d = 0; d < 4; ++d) {
      const int rr = r + kDr[d], cc = c + kDc[d];
      if ((rr != r0 || cc != c0) && Cell(rr, cc) == value) ++n;
    }
    return n;
  };
  bool closed = false;
  for (int64_t steps = 0; steps < stepLimit_; ++steps) {
    int dir = -1;
    for (int k = 0; k < 4 && dir < 0; ++k) {
      const int d = (last + 3 + k) % 4;
      if (Walkable(Cell(r + kDr[d], c + kDc[d]))) dir = d;
    }
    if (dir < 0) break;
    Cell(r + kDr[dir], c + kDc[dir]) = mark;
    r += 2 * kDr[dir];
    c += 2 * kDc[dir];
    last = dir;
    if (r == r0 && c == c0) {
      Cell(r, c) = mark;
      if (recording)
        Record(r, c, corners);
      else
        ++*count;
      closed = true;
      break;
    }
    if (!Walkable(Cell(r, c))) continue;
    Cell(r, c) = mark;
    // A corner other boundaries still pass stays open for them.
    if (recording && around(kCounted) > 1) Cell(r, c) = kCounted;
    if (around(kBoundary) > 1) Cell(r, c) = kBoundary;
    if (recording)
      Record(r, c, corners);
    else
      ++*count;
  }
  *endR = r;
  *endC = c;
  return closed;
}

// The pinch corners a walk has left open, each place's latest open pass
// found at once: a walk round a board of one-pixel squares passes hundreds
// of thousands of them. Each pass opened gets an id; a place keeps its
// latest id, and each id the one before it of its place.
class TOpenPinches {
 public:
  void Reset(size_t pinches) {
    size_t size = 16;
    while (size < 2 * pinches) size *= 2;
    if (slots_.size() < size) slots_.assign(size, {});
    mask_ = slots_.size() - 1;
    if (++generation_ == 0) std::fill(slots_.begin(), slots_.end(), TSlot{}), generation_ = 1;
    stack_.clear(), ids_.clear(), passes_.clear();
  }
  size_t Size() const { return stack_.size(); }
  // Where the latest open pass of the place went in the loops, that pass
  // and those opened after it closed; false when none is open.
  bool Close(const TWalkCorner& p, size_t* at) {
    int32_t& latest = Latest(p);
    int32_t id = latest;
    while (id >= 0 && !Open(id)) id = passes_[size_t(id)].before;
    latest = id;
    if (id < 0) return false;
    const size_t k = passes_[size_t(id)].depth;
    *at = stack_[k];
    stack_.resize(k), ids_.resize(k);
    return true;
  }
  // The place opened at `at` in the loops.
  void Open(const TWalkCorner& p, size_t at) {
    int32_t& latest = Latest(p);
    passes_.push_back({stack_.size(), latest});
    latest = int32_t(passes_.size() - 1);
    stack_.push_back(at), ids_.push_back(latest);
  }

 private:
  struct TSlot {
    uint64_t key = 0;
    int32_t id = -1;
    uint32_t generation = 0;
  };
  struct TPass {
    size_t depth;
    int32_t before;
  };
  bool Open(int32_t id) const {
    const size_t k = passes_[size_t(id)].depth;
    return k < ids_.size() && ids_[k] == id;
  }
  int32_t& Latest(const TWalkCorner& p) {
    const uint64_t key = uint64_t(uint32_t(p.x)) << 32 | uint32_t(p.y);
    for (size_t s = size_t((key * 0x9E3779B97F4A7C15u) >> 32) & mask_;; s = (s + 1) & mask_) {
      TSlot& slot = slots_[s];
      if (slot.generation != generation_) slot = {key, -1, generation_};
      if (slot.key == key) return slot.id;
    }
  }
  std::vector<TSlot> slots_;
  size_t mask_ = 0;
  uint32_t generation_ = 0;
  std::vector<size_t> stack_;  // where each open pass went in the loops
  std::vector<int32_t> ids_;
  std::vector<TPass> passes_;
};

// A closed walk that passes a corner twice goes round two regions that
// touch there: it is cut at that corner into loops that each go round one,
// starting and ending at the corner, so that none passes a corner twice.
// `walk` ends with its start again; `loops` gets the loops one after the
// other, the walk's own first, and `ends` where each ends.
void Split_At_Pinches(const std::vector<TWalkCorner>& walk, std::vector<TWalkCorner>* loops, std::vector<size_t>* ends,
                      std::vector<TWalkCorner>* inner, TOpenPinches* open) {
  loops->clear();
  ends->clear();
  inner->clear();
  size_t pinches = 0;
  for (const TWalkCorner& p : walk) pinches += p.pinch ? 1 : 0;
  open->Reset(pinches);
  std::vector<size_t> innerEnds;
  const size_t n = walk.size();
  for (size_t i = 0; i < n; ++i) {
    const TWalkCorner& p = walk[i];
    if (p.pinch && i > 0 && i + 1 < n) {
      // Loops nest: the corner passed last is the one met again first.
      if (size_t from = 0; open->Close(p, &from)) {
        inner->insert(inner->end(), loops->begin() + std::ptrdiff_t(from), loops->end());
        inner->push_back(p);
        innerEnds.push_back(inner->size());
        loops->resize(from + 1);
        continue;
      }
      open->Open(p, loops->size());
    }
    loops->push_back(p);
  }
  ends->push_back(loops->size());
  const size_t first = loops->size();
  loops->insert(loops->end(), inner->begin(), inner->end());
  for (size_t e : innerEnds) ends->push_back(first + e);
}
}  // namespace

namespace {
// Makes the outline chunks of one index's walks, at the end of the main
// list, with their boxes when the holes are joined afterwards.
class TOutlineMaker {
 public:
  TOutlineMaker(TExtrude& tracer, TVexaBase& v, TBoundaryChains& chains, std::vector<TBitmapBox>& boxes)
      : tracer_(tracer), v_(v), m_(v.currentModel), chains_(chains), boxes_(boxes),
        joining_(v.Extrude().joinOutlines != 0) {}

  bool Joining() const { return joining_; }
  tag_DXF_DATA** Tail() { return &tail_; }
  // The chunks already in the list go first, with their boxes; false when
  // memory runs out.
  bool Take_Listed(size_t* count);
  // One loop of a walk, its corners [from, to) with the start again at the
  // end when closed, becomes an outline chunk on `layer`.
  bool Emit(const TWalkCorner* from, const TWalkCorner* to, bool closed, bool hole, tag_DXF_LAYER* layer);

 private:
  bool Keep(const TBitmapBox& b) {
    try {
      boxes_.push_back(b);
      return true;
    } catch (const std::bad_alloc&) {
      v_.Display_OutOfMemory_Msg64("Outline Boxes", uint64_t(boxes_.size() + 1) * sizeof(TBitmapBox));
      ++v_.errorCount;
      return false;
    }
  }

  TExtrude& tracer_;
  TVexaBase& v_;
  tag_OBJECT_DATA* m_;
  TBoundaryChains& chains_;
  std::vector<TBitmapBox>& boxes_;
  bool joining_;
  tag_DXF_DATA* tail_ = nullptr;
  // The outline's corners, reused from walk to walk: a walk is thousands
  // of positions, its outline a few.
  std::vector<TWalkCorner> outline_;
};

bool TOutlineMaker::Take_Listed(size_t* count) {
  boxes_.clear();
  *count = 0;
  tail_ = m_->firstDXF;
  for (tag_DXF_DATA* c = m_->firstDXF; c; c = c->next, ++*count) {
    tail_ = c;
    if (!joining_) continue;
    TBitmapBox b = Empty_Box(c, boxes_.size(), c->pen == 0);
    const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    for (int i = 0; i < c->vertexCount; ++i) Box_Take(b, P(i));
    if (!Keep(b)) return false;
  }
  return true;
}

bool TOutlineMaker::Emit(const TWalkCorner* from, const TWalkCorner* to, bool closed, bool hole, tag_DXF_LAYER* layer) {
  TVexaBase& v = v_;
  if (closed) {
    // Built of the reduced chains it passes, as its neighbours' outlines are.
    chains_.Outline(from, to, &outline_);
  } else {
    // An open walk keeps the positions it recorded, each once.
    outline_.clear();
    for (const TWalkCorner* p = from; p < to; ++p)
      if (outline_.empty() || outline_.back().x != p->x || outline_.back().y != p->y) outline_.push_back(*p);
  }
  const int n = int(outline_.size());
  // A picture of many small regions is weighed outline by outline, with
  // what each will hold faced and extruded.
  // Past the budget the rest is only counted; the run is refused at its end.
  if (!tracer_.Take_Traced_Outline(n, hole, layer)) return true;
  tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!chunk) return false;
  Move_To_List_End(m_, chunk, &tail_);
  chunk->layer = layer;
  chunk->vertexCount = n;
  if (n > 0) v.Storage().Alloc_Vertexs(chunk);
  if (v.errorCount) return false;
  const auto To = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  TBitmapBox box = Empty_Box(chunk, boxes_.size(), true);
  for (int i = 0; i < n; ++i) {
    tag_FVECTOR* q = To(i);
    q->x = outline_[size_t(i)].x, q->y = outline_[size_t(i)].y, q->z = 0;
    box.pinched |= outline_[size_t(i)].pinch;
    Box_Take(box, q);
  }
  chunk->edgeCount = closed ? n : n > 0 ? n - 1 : 0;
  if (chunk->edgeCount > 0) {
    v.Storage().Alloc_Edges(chunk);
    if (v.errorCount) return false;
    for (int k = 0; k < chunk->edgeCount; ++k) {
      tag_EDGE* e = Get_Edge(chunk->edges, k);
      e->startVertex = k;
      e->endVertex = k + 1 < n ? k + 1 : 0;
    }
  }
  if (closed && n > 2) {
    chunk->entityType = kDxfExtrudeOutline;
    // The joining keeps the mark in the box and clears the pen.
    if (joining_)
      box.outer = !hole;
    else
      chunk->pen = hole ? 1 : 0;
  }
  return !joining_ || Keep(box);
}
}  // namespace

void TExtrude::Create_Bitmap_Outline(int index, signed char* grid, const std::vector<int32_t>& starts,
                                     std::vector<TBitmapBox>& boxes, TBoundaryChains& chains) {
  TVexaBase& v = *vexa_;
  const tag_INPUTMAP8& map = v.input8Picture;
  if (!map.pixels || !grid) return;
  tag_OBJECT_DATA* m = v.currentModel;
  const int X = 2 * map.width + 7, Y = 2 * map.height + 7;
  const TBoundaryWalker walker(grid, X, Y);
  // Each outline's box is taken as its corners are copied; chunks already in
  // the list (none, as the tracing is called) get theirs first.
  TOutlineMaker maker(*this, v, chains, boxes);
  size_t before = 0;  // boxes of the chunks already in the list
  if (!maker.Take_Listed(&before)) return;
  std::vector<TWalkCorner> corners, loops, inner;
  std::vector<size_t> ends;
  TOpenPinches open;
  // Every outline of the index goes to the same layer, set up once.
  tag_DXF_LAYER* layer = nullptr;
  // A photograph makes outlines by the hundred thousand, each a few small
  // blocks: the heap's new pages come a growth at a time.
  Model_Heap_Ahead heap;

  // A walk changes no cell above its start's row, nor left of it in that
  // row, into a start: so the starts are met in scan order, each tried
  // again while it still is one.
  // A picture of many regions takes a while, and so does one region of a
  // million corners: the user may stop it between two steps of a walk too.
  TCancelPoll poll(v);
  for (const int32_t at : starts) {
    const int r0 = at / X;
    for (int c0 = at % X; walker.Cell(r0, c0) == kBoundary;) {
      heap.Step();
      if (poll.Stopped()) return;
      int count = 0, endR = r0, endC = c0;
      walker.Walk(r0, c0, false, &count, &endR, &endC, nullptr);
      if (count <= 1) {
        walker.Cell(endR, endC) = kDeadStart;
        continue;
      }
      if (!layer) layer = Bitmap_Outline_Layer(index);
      if (poll.Stopped()) return;
      const bool closed = walker.Walk(r0, c0, true, &count, &endR, &endC, &corners);
      if (v.errorCount || poll.Stopped()) return;
      if (!layer) continue;
      // Index pixels left of a start corner mean the walk went round a hole.
      const bool hole = walker.Cell(r0, c0 - 1) != kEmpty;
      if (!closed) {
        if (!maker.Emit(corners.data(), corners.data() + corners.size(), false, hole, layer)) return;
        continue;
      }
      Split_At_Pinches(corners, &loops, &ends, &inner, &open);
      if (poll.Stopped()) return;
      for (size_t k = 0, from = 0; k < ends.size(); from = ends[k++]) {
        // A walk that crosses itself where regions touch goes round both a
        // hole and a region inside it: each loop cut off is what it encloses.
        // So is a walk that starts where regions touch: the index left of
        // its start may be the other region's.
        const TWalkCorner *a = loops.data() + from, *b = loops.data() + ends[k];
        if (!maker.Emit(a, b, true, k == 0 && !a->pinch ? hole : !walker.Round_Index(a, b), layer) || poll.Stopped())
          return;
      }
    }
  }

  if (!maker.Joining() || traceWeigh.counting) return;
  // Outline corner (x, y) is grid corner (2 (Y - y), 2 (x + 1)).
  Join_Touching_Holes(v, boxes, before,
                      [&](double x, double y) { return walker.Pinch(2 * (Y - int(y)), 2 * (int(x) + 1)); }, maker.Tail());
  if (v.errorCount) return;
  if (m->firstDXF && m->firstDXF->next) {
    // The outlines that were there take their hole marks off too.
    for (size_t k = 0; k < before; ++k) boxes[k].chunk->pen = 0;
    Join_Bitmap_Holes(boxes);
  } else {
    // Nothing to join: a hole keeps its mark.
    for (size_t k = before; k < boxes.size(); ++k)
      if (!boxes[k].outer && boxes[k].chunk) boxes[k].chunk->pen = 1;
  }
}
