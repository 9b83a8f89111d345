// The regions of one palette index traced into closed outlines. The caller's
// cell grid holds the picture at twice its resolution plus a border, so a
// pixel corner, a pixel edge and a pixel centre each have a cell, and a
// boundary is a chain of cells walked from corner to corner.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/rttf.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

namespace {
enum : signed char { kEmpty = 0, kBoundary = 2, kCounted = 3, kRecorded = 4, kDeadStart = 15 };
enum Dir { kDown, kRight, kUp, kLeft };
constexpr int kDr[4] = {1, 0, -1, 0};
constexpr int kDc[4] = {0, 1, 0, -1};
// Pens of the wireframe view for the 8-bit indexes, in turn.
constexpr int16_t kIndexPens[11] = {1, 2, 4, 6, 7, 9, 10, 12, 14, 15, 0};

bool Walkable(signed char cell) { return cell == kBoundary || cell == kCounted; }

TBitmapBox Empty_Box(tag_DXF_DATA* chunk, size_t order, bool outer) {
  return {1e300, -1e300, 1e300, -1e300, chunk, uint32_t(order), outer, false};
}
void Box_Take(TBitmapBox& b, const tag_FVECTOR* p) {
  b.minX = std::min(b.minX, p->x), b.maxX = std::max(b.maxX, p->x);
  b.minY = std::min(b.minY, p->y), b.maxY = std::max(b.maxY, p->y);
}

// The chunk, made at the head of the main list, goes to its end behind the
// outlines already traced; `tail` is that end.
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
}
}  // namespace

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
    layer = v.Layers().Find_Layer(0);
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

void TExtrude::Create_Bitmap_Outline(int index, signed char* grid, const std::vector<int32_t>& starts,
                                     std::vector<TBitmapBox>& boxes) {
  TVexaBase& v = *vexa_;
  const tag_INPUTMAP8& map = v.input8Picture;
  if (!map.pixels || !grid) return;
  tag_OBJECT_DATA* m = v.currentModel;
  const int X = 2 * map.width + 7, Y = 2 * map.height + 7;
  auto cell = [&](int r, int c) -> signed char& { return grid[int64_t(r) * X + c]; };
  // A walk passes each pixel edge at most twice; more steps than that is a
  // grid no fill could make, and it ends there as an open walk.
  const int64_t stepLimit = 2 * int64_t(X) * Y;
  // Each outline's box is taken as its corners are copied; chunks already in
  // the list (none, as the tracing is called) get theirs first.
  const bool joining = v.Extrude().joinOutlines != 0;
  boxes.clear();
  auto keep = [&](const TBitmapBox& b) {
    try {
      boxes.push_back(b);
      return true;
    } catch (const std::bad_alloc&) {
      v.Display_OutOfMemory_Msg64("Outline Boxes", uint64_t(boxes.size() + 1) * sizeof(TBitmapBox));
      ++v.errorCount;
      return false;
    }
  };
  tag_DXF_DATA* tail = m->firstDXF;
  size_t before = 0;  // boxes of the chunks already in the list
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next, ++before) {
    tail = c;
    if (!joining) continue;
    TBitmapBox b = Empty_Box(c, boxes.size(), c->pen == 0);
    const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    for (int i = 0; i < c->vertexCount; ++i) Box_Take(b, P(i));
    if (!keep(b)) return;
  }
  int64_t walks = 0;
  // Each boundary is recorded and cut down to its corners in one reused
  // walk, and only its corners are kept in a chunk of its own: a walk is
  // thousands of positions, its outline a few.
  struct TWalk {
    TVexaBase& v;
    tag_DXF_DATA chunk{};
    int capacity = 0;
    ~TWalk() { v.Storage().Free_Vertex_Array(chunk.vertexs); }
    bool Room(int n) {
      if (n <= capacity) return true;
      v.Storage().Free_Vertex_Array(chunk.vertexs);
      capacity = std::max(n, 2 * capacity);
      chunk.vertexs = v.Storage().Alloc_Vertex_Array(capacity);
      if (!chunk.vertexs) capacity = 0;
      return chunk.vertexs != nullptr;
    }
  } walked{v};

  // Every outline of the index goes to the same layer, set up once.
  tag_DXF_LAYER* layer = nullptr;
  // A photograph makes outlines by the hundred thousand, each a few small
  // blocks: the heap's new pages come a growth at a time.
  Model_Heap_Ahead heap;

  // A walk changes no cell above its start's row, nor left of it in that
  // row, into a start: so the starts are met in scan order, each tried
  // again while it still is one.
  for (const int32_t at : starts) {
    const int r0 = at / X;
    for (int c0 = at % X; cell(r0, c0) == kBoundary;) {
      heap.Step();
      // A picture of many regions takes a while: the user may stop it.
      if (++walks % 4096 == 0) {
        v.Model().CheckCancelAbort();
        if (v.errorCount) return;
      }
      tag_DXF_DATA* chunk = nullptr;  // the walk while it records
      int recorded = 0;
      auto record = [&](int r, int c) {
        if (!chunk || recorded >= chunk->vertexCount) return;
        tag_FVECTOR* p = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}(recorded++);
        p->x = (c - 1) / 2;
        p->y = Y - 1 - (r - 1) / 2;
        p->z = 0;
      };
      // Returns whether the walk closed at the start; counts positions.
      auto walk = [&](bool recording, int* count, int* endR, int* endC) {
        const signed char mark = recording ? kRecorded : kCounted;
        int r = r0, c = c0, last = kDown;
        *count = 1;
        if (recording) record(r, c);
        auto around = [&](signed char value) {
          int n = 0;
          for (int d = 0; d < 4; ++d) {
            const int rr = r + kDr[d], cc = c + kDc[d];
            if ((rr != r0 || cc != c0) && cell(rr, cc) == value) ++n;
          }
          return n;
        };
        bool closed = false;
        for (int64_t steps = 0; steps < stepLimit; ++steps) {
          int dir = -1;
          for (int k = 0; k < 4 && dir < 0; ++k) {
            const int d = (last + 3 + k) % 4;
            if (Walkable(cell(r + kDr[d], c + kDc[d]))) dir = d;
          }
          if (dir < 0) break;
          cell(r + kDr[dir], c + kDc[dir]) = mark;
          r += 2 * kDr[dir];
          c += 2 * kDc[dir];
          last = dir;
          if (r == r0 && c == c0) {
            cell(r, c) = mark;
            if (recording)
              record(r, c);
            else
              ++*count;
            closed = true;
            break;
          }
          if (!Walkable(cell(r, c))) continue;
          cell(r, c) = mark;
          // A corner other boundaries still pass stays open for them.
          if (recording && around(kCounted) > 1) cell(r, c) = kCounted;
          if (around(kBoundary) > 1) cell(r, c) = kBoundary;
          if (recording)
            record(r, c);
          else
            ++*count;
        }
        *endR = r;
        *endC = c;
        return closed;
      };

      int count = 0, endR = r0, endC = c0;
      walk(false, &count, &endR, &endC);
      if (count <= 1) {
        cell(endR, endC) = kDeadStart;
      } else {
        if (!layer) layer = Bitmap_Outline_Layer(index);
        if (layer) {
          if (!walked.Room(count + 1)) return;
          chunk = &walked.chunk;
          chunk->vertexCount = count + 1;
          const auto P = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
          for (int i = 0; i < chunk->vertexCount; ++i) *P(i) = tag_FVECTOR{.x = -1};
        }
        const bool closed = walk(true, &count, &endR, &endC);
        if (chunk && v.errorCount == 0) {
          if (closed) {
            Reduce_Bitmap_Outline(chunk);
          } else {
            // An open walk keeps only the positions it recorded.
            chunk->vertexCount = Reduce_Bitmap_Points(chunk, 0);
          }
          if (v.errorCount) return;
          // A picture of many small regions is weighed outline by outline.
          TModelCost outline;
          outline.vertices = outline.edges = chunk->vertexCount;
          if (!Read_Budget_Take(v, 1, outline, "The outlines of this picture")) return;
          tag_DXF_DATA* const corners = chunk;
          chunk = v.Storage().Alloc_DXF_Data(1, nullptr, layer);
          if (!chunk) return;
          Move_To_List_End(m, chunk, &tail);
          chunk->layer = layer;
          chunk->vertexCount = corners->vertexCount;
          if (chunk->vertexCount > 0) v.Storage().Alloc_Vertexs(chunk);
          if (v.errorCount) return;
          const auto From = Paged_At<tag_FVECTORS>{corners->vertexs, corners->vertexCount}.Now();
          const auto To = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
          TBitmapBox box = Empty_Box(chunk, boxes.size(), true);
          for (int i = 0; i < chunk->vertexCount; ++i) {
            const tag_FVECTOR* from = From(i);
            tag_FVECTOR* to = To(i);
            to->x = from->x, to->y = from->y, to->z = from->z;
            Box_Take(box, to);
          }
          const int n = chunk->vertexCount;
          chunk->edgeCount = closed ? n : n > 0 ? n - 1 : 0;
          if (chunk->edgeCount > 0) {
            v.Storage().Alloc_Edges(chunk);
            if (v.errorCount) return;
            for (int k = 0; k < chunk->edgeCount; ++k) {
              tag_EDGE* e = Get_Edge(chunk->edges, k);
              e->startVertex = k;
              e->endVertex = k + 1 < n ? k + 1 : 0;
            }
          }
          if (closed && n > 2) {
            chunk->entityType = kDxfExtrudeOutline;
            // Index pixels left of a start corner mean the walk went round a
            // hole. The joining keeps the mark in the box and clears the pen.
            const bool hole = cell(r0, c0 - 1) != kEmpty;
            if (joining)
              box.outer = !hole;
            else
              chunk->pen = hole ? 1 : 0;
          }
          if (joining && !keep(box)) return;
        }
      }
    }
  }

  if (!joining) return;
  if (m->firstDXF && m->firstDXF->next) {
    // The outlines that were there take their hole marks off too.
    for (size_t k = 0; k < before; ++k) boxes[k].chunk->pen = 0;
    Join_Bitmap_Holes(boxes);
  } else {
    // Nothing to join: a hole keeps its mark.
    for (size_t k = before; k < boxes.size(); ++k)
      if (!boxes[k].outer) boxes[k].chunk->pen = 1;
  }
}

namespace {
bool Bitmap_Box_Inside(const TBitmapBox& in, const TBitmapBox& out) {
  return in.minX > out.minX && in.maxX < out.maxX && in.minY > out.minY && in.maxY < out.maxY;
}
}  // namespace

// The outline division's joining by hole marks, in time of the outlines
// rather than of their square: the boxes, sorted by their left edge (whole
// pixel corners, so exactly), show which can lie inside which. As there, the
// innermost outer outline of a nest takes its holes first, each the first
// in that order whose box lies inside its box; a hole that cannot be joined
// stays an outline of its own.
void TExtrude::Join_Bitmap_Holes(std::vector<TBitmapBox>& boxes) {
  TVexaBase& v = *vexa_;
  // Sorted in place: a stable sort's buffer would be as large again.
  std::sort(boxes.begin(), boxes.end(), [](const TBitmapBox& a, const TBitmapBox& b) {
    if (a.minX != b.minX) return a.minX < b.minX;
    return a.minY != b.minY ? a.minY < b.minY : a.order < b.order;
  });
  const size_t n = boxes.size();
  auto open = [&](size_t k) { return boxes[k].outer && !boxes[k].done; };
  size_t holes = 0, joined = 0;
  for (const TBitmapBox& b : boxes) holes += b.outer ? 0 : 1;
  auto shown = std::chrono::steady_clock::now();
  // The nest being walked: each outer outline lies inside the one below it.
  // A box can hold only boxes that start left of its right edge.
  std::vector<size_t> nest;
  size_t next = 0;  // where the walk goes on
  for (size_t first = 0; first < n && v.errorCount == 0;) {
    if (nest.empty()) {
      while (first < n && !open(first)) ++first;
      if (first == n) break;
      nest.push_back(first);
      next = first + 1;
    }
    for (; next < n && boxes[next].minX < boxes[nest.back()].maxX; ++next)
      if (open(next) && Bitmap_Box_Inside(boxes[next], boxes[nest.back()])) nest.push_back(next);
    // The innermost takes its holes one by one, the first in order each time.
    const size_t a = nest.back();
    for (size_t h = a + 1; h < n && boxes[h].minX < boxes[a].maxX && v.errorCount == 0; ++h) {
      TBitmapBox& hole = boxes[h];
      if (hole.outer || hole.done || !Bitmap_Box_Inside(hole, boxes[a])) continue;
      if (Join_Hole_Into_Outline(v, boxes[a].chunk, hole.chunk)) hole.chunk = nullptr;
      hole.done = true;
      ++joined;
      // Each join works through the whole outline it grows, so a region of
      // thousands of holes takes long: say how far, and let the user stop.
      if (const auto now = std::chrono::steady_clock::now(); now - shown > std::chrono::milliseconds(250)) {
        shown = now;
        char text[96];
        std::snprintf(text, sizeof text, "Joining Holes: %zu of %zu", joined, holes);
        v.Display_InMsg1(text);
        v.Model().CheckCancelAbort();
      }
    }
    boxes[a].done = true;
    // The walk goes on inside the outline below, after this one.
    nest.pop_back();
    next = a + 1;
  }
}
